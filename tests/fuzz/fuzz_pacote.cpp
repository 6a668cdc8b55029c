// Fuzz target of the data-packet reader: any bytes either read or give the
// packet error (no other error, no crash), and what was read is written in
// both forms and reads back (the XML form where the field names are names
// XML can carry, as the database's column names are).

#include "core/data/DataErrors.h"
#include "core/data/DataPacket.h"

#include <QRegularExpression>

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
    static const QRegularExpression nomeXml(QStringLiteral("^[A-Za-z_][A-Za-z0-9_.-]*$"));
    bool nomesXml = true;
    for (const FieldDef &f : p.fields)
        nomesXml = nomesXml && nomeXml.match(f.name).hasMatch() &&
                   !f.name.startsWith(QLatin1String("xml"), Qt::CaseInsensitive) &&
                   f.name.compare(QLatin1String("RowState"), Qt::CaseInsensitive) != 0;
    for (const PacketFormat forma : {PacketFormat::Binary, PacketFormat::Xml}) {
        if (forma == PacketFormat::Xml && !nomesXml)
            continue;
        const DataPacket lido = readDataPacket(writeDataPacket(p, forma), QStringLiteral("fuzz-escrito"));
        if (lido.rows.size() != p.rows.size() || lido.fields.size() != p.fields.size())
            std::abort();
    }
    return 0;
}
