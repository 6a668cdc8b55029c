#pragma once

// General helpers shared by the forms, reports and the generation run:
// message boxes, dates typed by the user, numeric display masks, the
// regrouping of expense codes and the advance-scheme question of the
// accounting database.

#include "core/Decimal.h"
#include "core/Messages.h"

#include <QString>
#include <QStringView>

class QSqlDatabase;

namespace kvo {

// ---------------------------------------------------------------------------
// Messages.

/// Kind of a message box; it decides the icon and the caption.
enum class TipoDialogo {
    Aviso,        ///< caption "Atenção", warning icon
    Erro,         ///< caption "Erro", error icon
    Informacao,   ///< caption "Informação", information icon
    Confirmacao,  ///< caption "Confirmação", question icon
    Personalizado ///< the application's name as caption, no icon
};

/// Shows a modal message box of that kind with a single OK button.
void Mensagem(const QString &texto, TipoDialogo tipo);
/// Shows a modal message box with the given buttons and returns the one the
/// user chose. The default button is OK when offered, else Yes, else the
/// first button offered.
MessageButton MensagemBotoes(const QString &texto, TipoDialogo tipo, MessageButtons botoes);
/// One carriage return, the line break inside message texts.
QString QuebraLinha();
/// `a` when the flag is true, else `b`.
QString Iif(bool condicao, const QString &a, const QString &b);

// ---------------------------------------------------------------------------
// Dates typed as text (masked edits "dd/mm/yyyy").

/// True for a text that holds no date: empty, an untouched mask, or one of
/// the accounting product's zero dates (30/12/1899, 00/00/0000 and their
/// other spellings). Blanks and control characters at the ends are ignored.
bool DataVazia(QStringView texto);
/// Completes a date typed with digits only: MMYY gives "MM/YYYY", DDMMYY
/// gives "DD/MM/YYYY", DDMMYYYY gives "DD/MM/YYYY"; a two-digit year below
/// 30 is 20YY, else 19YY. Any other digit count: an empty text for an
/// untouched mask, otherwise the text unchanged. The result is not validated.
QString CompletaData(QStringView texto);
/// True for a valid date "dd/mm/yyyy", and for an untouched mask.
bool DataTextoValida(QStringView texto);
/// True for a typed year of two or four digits (blanks ignored) that forms a
/// valid date 01/01/year; two digits above 50 are 19YY, else 20YY.
bool AnoValido(QStringView texto);
/// The Portuguese name of the month 1 to 12 ("Janeiro" ... "Dezembro"); an
/// empty text for any other number and for a text that is not a number.
QString NomeMes(QStringView mes);
QString NomeMes(int mes);

/// An expense code regrouped with dots after the court's layout of the year:
/// blanks become "_", dots are dropped, and the first ten characters are
/// grouped 4.2.1.1.2 from 2018 on ("3390.30.0.1.01") and 4.2.2.2 before
/// ("3390.30.01.01"). The dots are always written.
QString FormataCodigoPorAno(QStringView codigo, int ano);

// ---------------------------------------------------------------------------
// Numbers.

/// The amount laid out as a numeric display mask shows it ("999.999,99",
/// "###.###.##0,00"): the decimals of the mask, "." thousands groups where
/// the mask has them, blanks on the left to the mask's width, and a "-"
/// just before the first digit of a negative amount.
QString FormataMascaraValor(QStringView mascara, const Decimal &valor);

// ---------------------------------------------------------------------------
// Generation run.

/// True when the accounting database keeps travel allowances in its advance
/// requests: the procedure GETNOVOADIANTAMENTO answers "S" in VALOR. A
/// database error is thrown as std::runtime_error with the driver's text.
bool NovoAdiantamento(const QSqlDatabase &conexao);

} // namespace kvo
