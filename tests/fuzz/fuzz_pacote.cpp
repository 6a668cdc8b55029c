// Fuzz target of the data-packet reader: any bytes either read or give the
// packet error (no other error, no crash), and what was read is written in
// both forms and reads back (or, for the XML form of fields whose names XML
// cannot carry, is refused).

#include "core/data/DataErrors.h"
#include "core/data/DataPacket.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

using namespace kvo::data;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *dados, std::size_t tamanho)
{
    const QByteArray bytes(reinterpret_cast<const char *>(dados), qsizetype(tamanho));
    DataPacket p;
    try {
        p = readDataPacket(bytes, QStringLiteral("fuzz"));
    } catch (const PacketError &) {
        return 0;
    }
    for (const PacketFormat forma : {PacketFormat::Binary, PacketFormat::Xml}) {
        QByteArray escrito;
        try {
            escrito = writeDataPacket(p, forma);
        } catch (const PacketError &) {
            // Field names XML cannot carry: refused, never written unreadable.
            if (forma == PacketFormat::Xml)
                continue;
            throw;
        }
        const DataPacket lido = readDataPacket(escrito, QStringLiteral("fuzz-escrito"));
        if (lido.rows.size() != p.rows.size() || lido.fields.size() != p.fields.size())
            std::abort();
    }
    return 0;
}
