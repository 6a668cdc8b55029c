#pragma once

#include <QString>

namespace kvo {

/// The value of one cell of a workbook, as the spreadsheet application
/// hands it over: nothing, a number, a text, or a date or time.
struct ValorCelula
{
    enum class Tipo { Vazia, Numero, Texto, Data, DataHora, Hora };
    Tipo tipo = Tipo::Vazia;
    double numero = 0;
    /// The text of a text cell; "yyyy-MM-dd", "yyyy-MM-dd hh:mm:ss" or
    /// "hh:mm:ss" for the dates and times.
    QString texto;

    /// The value as a text field receives it: a whole number without
    /// decimals ("2026", not "2026.0"), other numbers with the locale's
    /// decimal separator and up to 15 significant digits, dates as
    /// dd/mm/yyyy, an empty text for an empty cell.
    QString comoTexto() const;
};

} // namespace kvo
