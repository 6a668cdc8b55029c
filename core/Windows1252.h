#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringView>

namespace kvo {

// The court files are written in the workstation's ANSI code page of the
// offices, Windows-1252, on every system. The conversion is one byte per
// character (QChar), so a line of n characters is n bytes and the fixed
// widths of the court's layouts hold in the file: a character that
// Windows-1252 cannot hold, each half of a surrogate pair included, becomes
// one "?".

/// The text in Windows-1252, one byte per character.
QByteArray CodificaWindows1252(QStringView texto);
/// Appends the text in Windows-1252 to `destino`.
void AcrescentaWindows1252(QByteArray &destino, QStringView texto);
/// Whether every character of the text survives the conversion (no "?"
/// stands for a character the code page lacks).
bool CabeEmWindows1252(QStringView texto);
/// Windows-1252 bytes as text. The five bytes the code page leaves undefined
/// (0x81, 0x8D, 0x8F, 0x90, 0x9D) come back as the control characters of the
/// same number, as Windows reads them.
QString DecodificaWindows1252(QByteArrayView bytes);

} // namespace kvo
