#pragma once

// What both workbook readers share: which number formats show dates, and a
// serial number turned into the date or time it shows.

#include "registers/planilha/ValorCelula.h"

#include <QString>

namespace kvo::planilha {

/// Whether a number-format code shows dates or times.
bool formatoDeData(const QString &codigo);
/// Whether a built-in number format (by its number) shows dates or times.
bool formatoEmbutidoDeData(int id);
/// A number cell, or the date or time it shows when its format is one.
ValorCelula numeroOuData(double v, bool data, bool base1904);

} // namespace kvo::planilha
