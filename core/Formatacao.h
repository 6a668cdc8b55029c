#pragma once

// Field formatters of the court files, the cleaning of free text, the check
// digits of CPF and CNPJ and the classifications of account codes.
//
// Every line of a court file is a run of fixed-width fields. The writers turn
// each database value into its field with these functions, always finishing
// with AlinhaEsquerdaTexto (or AcrescentaCampo) at the field's width. Widths
// and positions count characters (QChar); the court file is written in
// Windows-1252 (core/Windows1252.h) one byte per character, so a field of n
// characters is n bytes in the file.
//
// Numbers and dates follow the court's convention, never the machine's
// locale: "," separates decimals, dates are ddmmyyyy.

#include "core/Decimal.h"

#include <QDate>
#include <QString>
#include <QStringView>

namespace kvo {

// ---------------------------------------------------------------------------
// Fixed-width fields. AlinhaEsquerdaTexto and AlinhaDireitaTexto take the
// width first, all others the text first.

/// The first n characters of the text; a shorter text gets blanks on the
/// right up to n. n of 0 or less gives an empty text.
QString AlinhaEsquerdaTexto(int n, QStringView texto);
/// The first n characters of the text; a shorter text gets blanks on the left
/// up to n. A longer text is cut on the right (its left part is kept).
QString AlinhaDireitaTexto(int n, QStringView texto);
/// The digits "0" to "9" of the text, aligned as AlinhaDireitaTexto does:
/// blanks on the left; more than n digits keep the first n.
QString NumerosAlinhadosDireita(QStringView texto, int n);
/// The digits of the text with zeros on the left up to n; more than n digits
/// keep the last n.
QString ZerosEsquerda(QStringView texto, int n);
/// An amount text ("-1.234,56") as a field of n characters with implied
/// decimals: ".", "," and blanks removed, zeros on the left, a leading "-"
/// in the first position for a negative amount.
QString ValorZerosEsquerda(QStringView texto, int n);
/// The integer's decimal text with zeros on the left up to n; a longer text
/// keeps its last n characters. A negative number keeps its "-" inside the
/// text, after the added zeros.
QString StrZero(qint64 numero, int n);
/// Blanks on the left up to n; a longer text keeps its last n characters.
QString AlinhaDireita(QStringView texto, int n);
/// The last n characters; the whole text when it is not longer than n.
QString Direita(QStringView texto, int n);
/// n blanks; empty when n is 0 or less.
QString Espacos(int n);
/// The character repeated `quantidade` times; empty when it is 0 or less.
QString RepeteCaractere(int quantidade, QChar caractere);

/// Appends the text to the line as a field of `largura` characters, cut or
/// padded with blanks on the right (AlinhaEsquerdaTexto without a temporary).
void AcrescentaCampo(QString &linha, int largura, QStringView texto);

// ---------------------------------------------------------------------------
// Amounts and dates.

/// Fixed-point text with exactly `decimais` decimals, "," as the decimal
/// separator, no thousands separators and a leading "-" for a negative amount
/// (an amount that rounds to zero has no sign). Rounds half away from zero.
QString FormataValor(const Decimal &valor, int decimais);
/// The same for a floating value: it is first written with 18 significant
/// digits and that text is rounded, so a binary value just below a half rounds
/// down. Only for values that really are floating (ratios, indicators).
QString FormataValor(double valor, int decimais);
/// The amount rounded to `decimais` places half away from zero.
Decimal Arredonda(const Decimal &valor, int decimais);
/// The floating value rounded as FormataValor(double) rounds it.
double Arredonda(double valor, int decimais);

/// The date as "ddmmyyyy"; an empty text for the null date (a null QDate or
/// 30/12/1899, the accounting product's zero date).
QString FormataData(const QDate &data);
/// FormataData of the calendar day; the time of day is ignored.
QString FormataData(const QDateTime &data);
/// True for a valid date of the years 1 to 9999 other than the zero date
/// 30/12/1899.
bool DataValidaValor(const QDate &data);
/// The last day of the month (28 to 31); 0 for a month outside 1 to 12 or a
/// year outside 1 to 9999.
int UltimoDiaMes(int mes, int ano);

// ---------------------------------------------------------------------------
// Text cleaning.

/// The court's cleaning of free text: quotes, backslashes, "/", carriage
/// returns and "-" deleted, double blanks halved, accents removed, "a" to "z"
/// upper-cased, and control characters and blanks trimmed at both ends.
QString LimpaTextoArquivo(QStringView texto);
/// LimpaTextoArquivo of the text with its line feeds dropped, cut or
/// blank-padded to `largura` characters at `saida`: a cleaned field of a
/// court record, written in place.
void EscreveTextoLimpo(QStringView texto, QChar *saida, int largura);
/// The text without the blanks and control characters (code 32 and below)
/// at both ends.
QStringView AparaControles(QStringView texto);
/// Each accented Portuguese (and a few other Latin) letter by its plain
/// letter; every other character is kept.
QString RemoveAcentos(QStringView texto);
/// Each line break (CR, LF, a CR LF pair or a run of breaks) between two
/// characters becomes one blank; breaks at either end are dropped.
QString RemoveQuebrasLinha(QStringView texto);
/// "a" to "z" upper-cased; every other character, accented letters included,
/// is kept.
QString Maiusculas(QStringView texto);
/// The characters "0" to "9" of the text, in order.
QString SoNumeros(QStringView texto);
/// Same as SoNumeros (the name the run control uses).
QString SoDigitos(QStringView texto);
/// Same as SoNumeros (the name the run control uses).
QString ExtraiNumeros(QStringView texto);
/// Only "A" to "Z", "a" to "z" and "0" to "9": blanks, punctuation and
/// accented letters are removed ("Água Doce-1" gives "guaDoce1").
QString SoLetrasNumeros(QStringView texto);
/// Deletes every blank (U+0020); other white space stays.
QString RemoveEspacos(QStringView texto);
/// Every blank replaced by "_".
QString TrocaEspacoPorSublinhado(QStringView texto);
/// True when the text is empty or holds blanks only (a tab makes it false).
bool TextoVazio(QStringView texto);
/// True for "0" to "9".
bool EhDigito(QChar c);
/// True when the text is one character "0" to "9"; false for an empty text.
bool EhDigito(QStringView texto);
/// True for "A" to "Z", "a" to "z" and the blank (the blank counts as a
/// letter in the court's cleaning).
bool EhLetra(QChar c);
/// True when the text is one such character.
bool EhLetra(QStringView texto);

// ---------------------------------------------------------------------------
// Tax numbers.

/// The digits of the text: 11 are checked as a CPF, 14 as a CNPJ; any other
/// count is invalid. A number whose digits are all equal is not rejected
/// specially: it passes when its check digits fit.
bool ValidaCPFCNPJ(QStringView texto);
/// CPF check digits of a text of 11 digits (false for anything else).
bool ValidaCPF(QStringView digitos);
/// CNPJ check digits of a text of 14 digits (false for anything else).
bool ValidaCNPJ(QStringView digitos);
/// `seCnpj` when the document has exactly 14 digits, else `seOutro`. With
/// "1" and "2" it gives the court's person type: 1 individual, 2 legal entity.
QString EscolhePorDocumento(QStringView documento, QStringView seOutro, QStringView seCnpj);

// ---------------------------------------------------------------------------
// Account codes (texts of digits, classified by prefix).

/// Classification digit of an account for the chart-of-accounts file of the
/// 2019 layout: "4" cash accounts 1111101, "1" 111/114, "2", "3" or "9".
QString TipoContaPorCodigo(QStringView codigo);
/// Nature digit of an account for the chart-of-accounts file of the 2013
/// layout: "1", "3", "2" or "9".
QString NaturezaContaPorCodigo(QStringView codigo);

} // namespace kvo
