#pragma once

// The text rules of the numeric edits, apart from any widget: reading a
// number from the field's text, the texts of a value, and what a typed key
// does to the text.

#include "core/Decimal.h"

#include <QChar>
#include <QString>
#include <QStringView>

#include <optional>

namespace kvo::numedit {

/// The decimal separator of the program's locale (pt-BR).
constexpr QChar Separador = u',';
constexpr QChar SeparadorMilhar = u'.';

/// The number of a text: its digits and its first decimal separator, every
/// other character skipped; negative when the text starts with "-" and the
/// number is not zero. An empty text, or one of only "-" or the separator,
/// is 0.
Decimal valorDoTexto(QStringView texto);
/// The value with `decimais` places, without thousands separators ("1234,50").
QString textoFixo(const Decimal &valor, int decimais);
/// The same with thousands separators ("1.234,50").
QString textoComMilhar(const Decimal &valor, int decimais);
/// A pasted text read as a pt-BR number ("1.234,50", "1,5"), or as
/// "1,234.50" when that is the only reading; none when it is no number.
std::optional<Decimal> valorColado(QStringView texto);

/// The field as a key finds it.
struct Edicao
{
    QString texto;
    int cursor = 0;
    int inicioSelecao = 0;
    int tamanhoSelecao = 0;
    bool tudoSelecionado() const { return tamanhoSelecao > 0 && tamanhoSelecao == texto.size(); }
};

/// What became of a key.
enum class Resposta {
    Inserir,   ///< the field inserts the (possibly changed) key as usual
    Consumida, ///< the key changed the text or the caret itself
    Recusada,  ///< refused with a beep
};

/// Applies the numeric edits' rules to a key (Backspace, Ctrl+C/V/X, ",",
/// ".", "-" and digits; "," and "." become the decimal separator): the sign
/// key turns the number's sign with the caret on the same digit, a second
/// separator moves the caret behind the first, at most `decimais` digits
/// follow the separator, nothing goes in front of the minus sign.
Resposta teclaNumerica(Edicao &edicao, QChar &tecla, int decimais);

} // namespace kvo::numedit
