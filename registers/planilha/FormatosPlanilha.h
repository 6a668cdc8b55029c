#pragma once

// What both workbook readers share: which number formats show dates, and a
// serial number turned into the date or time it shows.

#include "registers/planilha/ValorCelula.h"

#include <QDate>
#include <QString>
#include <QTime>

namespace kvo::planilha {

/// Why a workbook encrypted with a password cannot be read.
QString motivoProtegida();
/// Why a workbook of Excel 2 to 4 cannot be read.
QString motivoFormatoAntigo();

/// Whether a number-format code shows dates or times.
bool formatoDeData(const QString &codigo);
/// Whether a built-in number format (by its number) shows dates or times.
bool formatoEmbutidoDeData(int id);
/// A date cell (no time or midnight), a date-and-time cell, or a time cell
/// (no date); empty when neither is valid.
ValorCelula valorDeData(const QDate &dia, const QTime &hora);
/// A number cell, or the date or time it shows when its format is one.
ValorCelula numeroOuData(double v, bool data, bool base1904);

} // namespace kvo::planilha
