#pragma once

#include <QJsonArray>
#include <QString>

#include <ostream>

/// Texts in test failures as text.
inline void PrintTo(const QString &s, std::ostream *os)
{
    *os << '"' << s.toStdString() << '"';
}

namespace kvo::test {

enum class FormatoPlanilha { Xls, Xlsx };

/// Writes a real workbook for a test: .xls through python3-xlwt (the script
/// tests/registers/data/make_workbook.py), .xlsx through libxlsxwriter.
/// `folhas` is a list of sheets {"name": ..., "rows": [[cell, ...], ...]},
/// row 1 first; a cell is null (left empty), a string or a number. Fails
/// the test when the workbook cannot be written.
void escrevePlanilha(const QString &caminho, const QJsonArray &folhas, FormatoPlanilha formato);

/// The whole file, for comparisons.
QByteArray conteudo(const QString &caminho);

} // namespace kvo::test
