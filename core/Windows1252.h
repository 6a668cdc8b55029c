#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace kvo {

/// Windows-1252, the code page of the accounting product's files and of the
/// court files. One byte per character, so fixed widths stay fixed.
/// Bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D map to the C1 controls of the same
/// value, as Windows does, so every byte round-trips.
QString fromWindows1252(QByteArrayView bytes);

/// Encodes `text`; a character the code page cannot hold becomes
/// `replacement`.
QByteArray toWindows1252(QStringView text, char replacement = '?');

/// True when every character of `text` exists in Windows-1252.
bool fitsWindows1252(QStringView text);

/// The byte of `c` in Windows-1252, or -1 when there is none.
int windows1252Byte(char32_t c);

} // namespace kvo
