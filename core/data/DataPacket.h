#pragma once

#include "core/data/FieldDefs.h"

#include <QByteArray>
#include <QString>
#include <QVariant>

#include <vector>

namespace kvo::data {

/// The two forms of a client-dataset data packet.
enum class PacketFormat { Binary, Xml };

/// The content of a data packet: the table description and the rows, with
/// any change log it carried already merged (inserted and modified rows as
/// they are now, deleted rows gone). Values are in the storage form of
/// Field::convert (null = invalid QVariant).
struct DataPacket
{
    FieldDefs fields;
    std::vector<QVariantList> rows;
    /// Fields of the primary key ("A;B"), when the packet names them.
    QString primaryKey;
};

/// Reads a packet in either form, whatever its name ends in (the binary
/// form is told by its signature). Throws PacketError naming `sourceName`
/// for malformed, truncated or foreign content.
DataPacket readDataPacket(const QByteArray &bytes, const QString &sourceName);
/// Writes a packet as the accounting product's client datasets write it.
/// Text fields are cut to their size. Throws PacketError for the XML form
/// when a field's name is not a name XML can carry.
QByteArray writeDataPacket(const DataPacket &packet, PacketFormat format);

/// Whether the bytes start like a binary packet.
bool isBinaryPacket(const QByteArray &bytes);

/// Reads a whole file; throws PacketError naming the file when it cannot.
QByteArray readPacketFile(const QString &path);
/// Writes a file whole or not at all (temporary file and rename); throws
/// PacketError naming the file.
void writePacketFile(const QString &path, const QByteArray &bytes);

} // namespace kvo::data
