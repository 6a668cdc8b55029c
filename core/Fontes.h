#pragma once

// The fonts that print. Layouts and forms name the fonts of the office's
// machines ("Courier New", "Arial", "Times New Roman"); the program ships free
// fonts with the same metrics (Liberation) and, where none has them, DejaVu,
// built into the program, so that a report has the same pages on every machine.
// Every font name goes through one table to a shipped family; nothing falls
// back to the fonts the machine happens to have.

#include <QFont>
#include <QString>
#include <QStringList>

namespace kvo {

/// Loads the shipped fonts into the application's font database. Needs the
/// QGuiApplication; later calls do nothing. A font missing from the program's
/// resources is a defect of the build: throws std::runtime_error.
void registraFontes();

/// The shipped family that prints for a font name of a layout or a form
/// (case and surrounding blanks ignored). Registers the fonts if needed.
QString familiaFonte(const QString &nome);

/// The shipped families, in the order a font list shows them.
QStringList familiasFontes();

/// A font of the shipped family for `nome`, at `pontos` points, that never
/// borrows glyphs from the machine's fonts.
QFont fonteDoPrograma(const QString &nome, double pontos);

} // namespace kvo
