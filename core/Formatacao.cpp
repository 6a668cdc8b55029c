/*
 * Turns database values and free text into fixed-width fields that do not depend on the locale,
 * and tests tax numbers and account codes by their digits. Most field builders allocate the final
 * length first and fill it from the left, with contaDigitos to measure and copiaDigitos to write,
 * so these two must agree on what a digit is. Both numeric types are reduced to a sign and a run
 * of digits with implied decimals, which montaValor turns into text. Free text goes through
 * limpaTexto, driven by a table built at compile time. No state is kept between calls.
 */
#include "core/Formatacao.h"

#include <QLocale>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <initializer_list>

namespace kvo {

namespace {

// The other digits of Unicode do not count, so a character that passes can be turned into its
// value by subtracting '0'.
constexpr bool digito(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

constexpr bool letraAscii(char16_t c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}

constexpr char16_t maiuscula(char16_t c)
{
    return (c >= u'a' && c <= u'z') ? char16_t(c - (u'a' - u'A')) : c;
}

// Plain letters of U+00C0..U+00FF; 0 keeps the character (Æ, Ð, ×, Ø, Þ, ß,
// æ, ð, ÷, ø, þ have no plain letter in the court's table).
constexpr std::array<char16_t, 64> semAcento = {
    u'A', u'A', u'A', u'A', u'A', u'A', 0,    u'C', u'E', u'E', u'E', u'E', u'I', u'I', u'I', u'I', // C0-CF
    0,    u'N', u'O', u'O', u'O', u'O', u'O', 0,    0,    u'U', u'U', u'U', u'U', u'Y', 0,    0,    // D0-DF
    u'a', u'a', u'a', u'a', u'a', u'a', 0,    u'c', u'e', u'e', u'e', u'e', u'i', u'i', u'i', u'i', // E0-EF
    0,    u'n', u'o', u'o', u'o', u'o', u'o', 0,    0,    u'u', u'u', u'u', u'u', u'y', 0,    u'y', // F0-FF
};

constexpr char16_t removeAcento(char16_t c)
{
    // The range test keeps the table index between 0 and 63. For example ã (U+00E3) reads entry
    // 35, a plain "a", while ß reads a 0 and comes back unchanged.
    if (c < 0xC0 || c > 0xFF)
        return c;
    const char16_t plano = semAcento[c - 0xC0];
    return plano ? plano : c;
}

qsizetype contaDigitos(QStringView texto)
{
    qsizetype n = 0;
    for (const QChar c : texto)
        n += digito(c.unicode()) ? 1 : 0;
    return n;
}

// Writes the digits of `texto` into `out`, skipping the first `pular` digits.
QChar *copiaDigitos(QStringView texto, qsizetype pular, qsizetype quantos, QChar *out)
{
    // The buffer must have room for `quantos` characters. A text with fewer digits writes fewer,
    // and the returned pointer, one past the last character written, lets a caller carry on from
    // there.
    for (const QChar c : texto) {
        if (quantos == 0)
            break;
        if (!digito(c.unicode()))
            continue;
        if (pular > 0) {
            --pular;
            continue;
        }
        *out++ = c;
        --quantos;
    }
    return out;
}

// Digits with zeros on the left to n characters; more digits keep the last n.
QString zerosEsquerda(QStringView texto, int n)
{
    if (n <= 0)
        return {};
    const qsizetype d = contaDigitos(texto);
    QString r(n, Qt::Uninitialized);
    QChar *out = r.data();
    // Both branches fill exactly n characters, which the uninitialized string needs. "1.234,56"
    // has 6 digits: at n = 8 it becomes "00123456", and at n = 4 the first 2 digits are skipped,
    // leaving "3456".
    if (d >= n) {
        copiaDigitos(texto, d - n, n, out);
    } else {
        out = std::fill_n(out, n - d, QChar(u'0'));
        copiaDigitos(texto, 0, d, out);
    }
    return r;
}

template <typename Keep> QString filtra(QStringView texto, Keep keep)
{
    QString r;
    r.reserve(texto.size());
    for (const QChar c : texto) {
        if (keep(c.unicode()))
            r.append(c);
    }
    return r;
}

template <typename Map> QString mapeia(QStringView texto, Map map)
{
    QString r(texto.size(), Qt::Uninitialized);
    QChar *out = r.data();
    for (const QChar c : texto)
        *out++ = QChar(map(c.unicode()));
    return r;
}

bool comecaPor(QStringView codigo, std::initializer_list<QStringView> prefixos)
{
    for (QStringView p : prefixos) {
        if (codigo.startsWith(p))
            return true;
    }
    return false;
}

// Sign, integer part, "," and `decimais` decimals of the integer `digitos`
// (a text of digits without sign) read with `decimais` implied places.
QString montaValor(bool negativo, const char *digitos, int tamanho, int decimais)
{
    // Leading zeros are not significant; keep at least one integer digit.
    while (tamanho > 1 && *digitos == '0' && tamanho > decimais + 1) {
        ++digitos;
        --tamanho;
    }
    // A magnitude of zero loses its sign, so -0.001 at two decimals prints as "0,00" and not
    // "-0,00".
    bool zero = true;
    for (int i = 0; i < tamanho; ++i)
        zero = zero && digitos[i] == '0';
    negativo = negativo && !zero;
    // An amount below one still gets one integer digit. The digits "5" with 2 decimals give
    // inteiros = 1 and faltam = 1 + 2 - 1 = 2, so two zeros come before the 5 and the text is
    // "0,05".
    const int inteiros = std::max(1, tamanho - decimais);
    const int tam = (negativo ? 1 : 0) + inteiros + (decimais > 0 ? 1 + decimais : 0);
    QString r(tam, Qt::Uninitialized);
    QChar *out = r.data();
    if (negativo)
        *out++ = u'-';
    // Digits missing on the left of the text (an amount below one) are zeros.
    const int faltam = inteiros + decimais - tamanho;
    int i = 0;
    for (int pos = 0; pos < inteiros + decimais; ++pos) {
        if (pos == inteiros)
            *out++ = u',';
        *out++ = QChar(char16_t(pos < faltam ? u'0' : char16_t(digitos[i++])));
    }
    return r;
}

// Decimal digits of a magnitude into `buf` (at least 20 bytes); returns
// their count.
int escreveDigitos(std::uint64_t mag, char *buf)
{
    char tmp[24];
    int n = 0;
    do {
        tmp[n++] = char('0' + int(mag % 10));
        mag /= 10;
    } while (mag != 0);
    for (int i = 0; i < n; ++i)
        buf[i] = tmp[n - 1 - i];
    return n;
}

// The text of a floating value written with 18 significant digits and then
// rounded to `decimais` places, half away from zero, as digits with implied
// decimals. Returns false for a value that is not finite.
bool digitosDouble(double valor, int decimais, bool &negativo, std::string &digitos)
{
    if (!std::isfinite(valor))
        return false;
    char buf[64];
    std::snprintf(buf, sizeof buf, "%.17e", valor);
    const char *p = buf;
    negativo = *p == '-';
    if (negativo)
        ++p;
    std::string mantissa;
    // Collects the 18 significant digits and skips the decimal separator, whatever character the C
    // locale makes snprintf print there.
    for (; *p && *p != 'e'; ++p) {
        if (*p >= '0' && *p <= '9')
            mantissa.push_back(*p);
    }
    const int expoente = (*p == 'e') ? std::atoi(p + 1) : 0;
    // Digits to keep: the integer digits (expoente + 1) and the decimals.
    const long corte = long(expoente) + 1 + decimais;
    // The first significant digit lies at least two places after the last one kept, so the value
    // is under a tenth of a unit there and rounds to zero: 0.0001 at 2 decimals has expoente -4
    // and corte -1.
    if (corte < 0) {
        digitos = "0";
        return true;
    }
    const auto tamanho = static_cast<std::size_t>(corte);
    if (tamanho >= mantissa.size()) {
        digitos = mantissa + std::string(tamanho - mantissa.size(), '0');
        return true;
    }
    // The first dropped digit alone decides. 1.005 is stored slightly low and printed as
    // 1.00499999999999989, so at 2 decimals the digit after "100" is 4 and the result is "1,00".
    const bool sobe = mantissa[tamanho] >= '5';
    digitos = mantissa.substr(0, tamanho);
    if (sobe) {
        std::size_t i = digitos.size();
        while (i > 0 && digitos[i - 1] == '9') {
            digitos[i - 1] = '0';
            --i;
        }
        // The carry ran through all the digits, so a new one goes in front: 9.996 at 2 decimals
        // keeps "999", turns it into "000" and ends as "1000", printed "10,00".
        if (i == 0)
            digitos.insert(digitos.begin(), '1');
        else
            ++digitos[i - 1];
    }
    if (digitos.empty())
        digitos = "0";
    return true;
}

} // namespace

// ---------------------------------------------------------------------------

QString AlinhaEsquerdaTexto(int n, QStringView texto)
{
    if (n <= 0)
        return {};
    QString r(n, Qt::Uninitialized);
    QChar *out = r.data();
    const qsizetype k = std::min<qsizetype>(n, texto.size());
    out = std::copy_n(texto.data(), k, out);
    std::fill_n(out, n - k, QChar(u' '));
    return r;
}

void AcrescentaCampo(QString &linha, int largura, QStringView texto)
{
    if (largura <= 0)
        return;
    const qsizetype k = std::min<qsizetype>(largura, texto.size());
    // The old length is read before the resize and data() after it, because resizing may move the
    // text. For the same reason `texto` must not be a view into `linha`.
    const qsizetype inicio = linha.size();
    linha.resize(inicio + largura);
    QChar *out = linha.data() + inicio;
    out = std::copy_n(texto.data(), k, out);
    std::fill_n(out, largura - k, QChar(u' '));
}

QString AlinhaDireitaTexto(int n, QStringView texto)
{
    if (n <= 0)
        return {};
    QString r(n, Qt::Uninitialized);
    const qsizetype k = std::min<qsizetype>(n, texto.size());
    QChar *out = std::fill_n(r.data(), n - k, QChar(u' '));
    std::copy_n(texto.data(), k, out);
    return r;
}

QString NumerosAlinhadosDireita(QStringView texto, int n)
{
    if (n <= 0)
        return {};
    const qsizetype k = std::min<qsizetype>(n, contaDigitos(texto));
    QString r(n, Qt::Uninitialized);
    QChar *out = std::fill_n(r.data(), n - k, QChar(u' '));
    copiaDigitos(texto, 0, k, out);
    return r;
}

QString ZerosEsquerda(QStringView texto, int n)
{
    return zerosEsquerda(texto, n);
}

QString ValorZerosEsquerda(QStringView texto, int n)
{
    // The separators and blanks do not count; the sign is the first of what
    // remains.
    qsizetype i = 0;
    while (i < texto.size() && (texto[i] == u'.' || texto[i] == u',' || texto[i] == u' '))
        ++i;
    // The sign takes the first position and the zeros go between it and the digits: "-1.234,56" at
    // n = 10 leaves largura = 9 for 6 digits and gives "-000123456".
    if (i < texto.size() && texto[i] == u'-') {
        const QStringView resto = texto.mid(i + 1);
        const int largura = n - 1;
        QString r(1 + std::max(0, largura), Qt::Uninitialized);
        QChar *out = r.data();
        *out++ = u'-';
        if (largura > 0) {
            const qsizetype d = contaDigitos(resto);
            if (d >= largura) {
                copiaDigitos(resto, d - largura, largura, out);
            } else {
                out = std::fill_n(out, largura - d, QChar(u'0'));
                copiaDigitos(resto, 0, d, out);
            }
        }
        return r;
    }
    return zerosEsquerda(texto, n);
}

QString StrZero(qint64 numero, int n)
{
    if (n <= 0)
        return {};
    char buf[32];
    const int tam = std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(numero));
    QString r(n, Qt::Uninitialized);
    QChar *out = r.data();
    // The sign counts as a character of the text here, unlike in ValorZerosEsquerda: -5 at n = 4
    // becomes "00-5", and 12345 at n = 3 becomes "345".
    if (tam >= n) {
        for (int i = tam - n; i < tam; ++i)
            *out++ = QChar(char16_t(buf[i]));
    } else {
        out = std::fill_n(out, n - tam, QChar(u'0'));
        for (int i = 0; i < tam; ++i)
            *out++ = QChar(char16_t(buf[i]));
    }
    return r;
}

QString AlinhaDireita(QStringView texto, int n)
{
    if (n <= 0)
        return {};
    // Cuts on the opposite side from AlinhaDireitaTexto: "ABCDE" at 3 gives "CDE" here and "ABC"
    // there, so the two cannot be swapped.
    if (texto.size() >= n)
        return texto.right(n).toString();
    QString r(n, Qt::Uninitialized);
    QChar *out = std::fill_n(r.data(), n - texto.size(), QChar(u' '));
    std::copy_n(texto.data(), texto.size(), out);
    return r;
}

QString Direita(QStringView texto, int n)
{
    if (n <= 0)
        return {};
    return texto.right(n).toString();
}

QString Espacos(int n)
{
    return n > 0 ? QString(n, u' ') : QString();
}

QString RepeteCaractere(int quantidade, QChar caractere)
{
    return quantidade > 0 ? QString(quantidade, caractere) : QString();
}

// ---------------------------------------------------------------------------

QString FormataValor(const Decimal &valor, int decimais)
{
    decimais = std::max(0, decimais);
    Decimal v = valor;
    int extras = 0;
    if (decimais < v.scale())
        v = v.rescaled(decimais);
    else
        extras = decimais - v.scale();
    const std::int64_t u = v.units();
    // Negating the lowest 64-bit integer overflows in 64 bits, so the magnitude is taken in 128
    // bits; the result, at most 2^63, fits the unsigned parameter of escreveDigitos.
    const unsigned __int128 mag =
        u < 0 ? static_cast<unsigned __int128>(-static_cast<__int128>(u)) : static_cast<unsigned __int128>(u);
    char buf[64];
    int tam = escreveDigitos(mag, buf);
    // Places the value lacks are zeros written as text, so no rescaling can
    // overflow.
    std::fill_n(buf + tam, extras, '0');
    tam += extras;
    return montaValor(u < 0, buf, tam, decimais);
}

QString FormataValor(double valor, int decimais)
{
    decimais = std::max(0, decimais);
    bool negativo = false;
    std::string digitos;
    // NaN is tested first because its comparison with 0 is false and would otherwise name it
    // "INF".
    if (!digitosDouble(valor, decimais, negativo, digitos))
        return std::isnan(valor) ? QStringLiteral("NAN") : (valor < 0 ? QStringLiteral("-INF") : QStringLiteral("INF"));
    return montaValor(negativo, digitos.data(), int(digitos.size()), decimais);
}

Decimal Arredonda(const Decimal &valor, int decimais)
{
    decimais = std::max(0, decimais);
    return decimais < valor.scale() ? valor.rescaled(decimais) : valor;
}

double Arredonda(double valor, int decimais)
{
    if (!std::isfinite(valor))
        return valor;
    // Rounding through the printed text keeps this in step with FormataValor: 2.675 is stored just
    // below the half and gives 2.67. The C locale reads a point, not a comma, as the decimal
    // separator.
    QString texto = FormataValor(valor, decimais);
    texto.replace(u',', u'.');
    return QLocale::c().toDouble(texto);
}

QString FormataData(const QDate &data)
{
    if (!DataValidaValor(data))
        return {};
    int a = 0;
    int m = 0;
    int d = 0;
    data.getDate(&a, &m, &d);
    // The check above limits the year to four digits, so each division yields a single digit: 5
    // March 2024 becomes "05032024". The array has no terminating null, hence the explicit length.
    const char16_t t[8] = {char16_t(u'0' + d / 10),        char16_t(u'0' + d % 10),   char16_t(u'0' + m / 10),
                           char16_t(u'0' + m % 10),        char16_t(u'0' + a / 1000), char16_t(u'0' + (a / 100) % 10),
                           char16_t(u'0' + (a / 10) % 10), char16_t(u'0' + a % 10)};
    return QString(reinterpret_cast<const QChar *>(t), 8);
}

QString FormataData(const QDateTime &data)
{
    return FormataData(data.date());
}

bool DataValidaValor(const QDate &data)
{
    // The accounting product's zero date, day 0 of its calendar.
    constexpr qint64 diaZero = 2415019;  // Julian day of 30/12/1899
    constexpr qint64 primeiro = 1721426; // 01/01/0001
    constexpr qint64 ultimo = 5373484;   // 31/12/9999
    const qint64 jd = data.toJulianDay();
    return data.isValid() && jd >= primeiro && jd <= ultimo && jd != diaZero;
}

int UltimoDiaMes(int mes, int ano)
{
    if (mes < 1 || mes > 12 || ano < 1 || ano > 9999)
        return 0;
    return QDate(ano, mes, 1).daysInMonth();
}

// ---------------------------------------------------------------------------

namespace {

constexpr char16_t apagar = 0xFFFF;

// What the court's cleaning makes of each character below U+0100: deleted,
// or the character without accent and upper-cased. Characters above stay.
constexpr std::array<char16_t, 256> tabelaLimpeza = [] {
    std::array<char16_t, 256> t{};
    // Accents go first, because maiuscula changes plain letters alone: ç becomes c and then C,
    // while the other order would leave a lower-case c.
    for (int c = 0; c < 256; ++c)
        t[c] = maiuscula(removeAcento(char16_t(c)));
    for (const char16_t c : {u'\'', u'"', u'\\', u'/', u'\r', u'-'})
        t[c] = apagar;
    return t;
}();

} // namespace

namespace {

// The court's cleaning of free text: each character that stays, in order,
// to `emite`. Blanks that follow one another, once the deleted characters
// are gone, are halved pair by pair (a run of k blanks keeps k/2 rounded
// up); leading blanks and control characters are trimmed.
template <typename Emite> void limpaTexto(QStringView texto, Emite emite)
{
    bool vazio = true;
    int brancos = 0;
    for (const QChar qc : texto) {
        const char16_t c = qc.unicode() < 256 ? tabelaLimpeza[qc.unicode()] : qc.unicode();
        // Skipping before the blank count is touched lets blanks on both sides of a deleted
        // character form one run: "A - B" has two and gives "A B".
        if (c == apagar)
            continue;
        if (c == u' ') {
            // Blanks at even positions of a run, counted from 0, are kept: four in a row leave the
            // first and the third.
            if (brancos++ % 2 != 0)
                continue;
        } else {
            brancos = 0;
        }
        if (vazio && c <= 32)
            continue;
        vazio = false;
        emite(c);
    }
}

} // namespace

QString LimpaTextoArquivo(QStringView texto)
{
    // Cleaning never lengthens a text, so the input size is enough. As a whole, " d'água - 1/2 "
    // becomes "DAGUA 12".
    QString r(texto.size(), Qt::Uninitialized);
    QChar *const inicio = r.data();
    QChar *out = inicio;
    limpaTexto(texto, [&out](char16_t c) { *out++ = QChar(c); });
    // Trailing blanks and control characters are trimmed too.
    while (out != inicio && (out - 1)->unicode() <= 32)
        --out;
    r.truncate(out - inicio);
    return r;
}

void EscreveTextoLimpo(QStringView texto, QChar *saida, int largura)
{
    // A line feed belongs to the cleaned text (it parts runs of blanks, and
    // trailing ones are trimmed) but is not written.
    int escritos = 0;
    int significativos = 0; // written up to the last character above 32
    limpaTexto(texto, [&](char16_t c) {
        if (c == u'\n')
            return;
        if (escritos < largura)
            saida[escritos] = QChar(c);
        ++escritos;
        if (c > 32)
            significativos = escritos;
    });
    // Filling from the last significant character both pads a short text and overwrites trailing
    // blanks or control characters already stored. `saida` must have room for `largura`
    // characters.
    const int k = std::min(largura, significativos);
    std::fill_n(saida + k, largura - k, QChar(u' '));
}

QStringView AparaControles(QStringView texto)
{
    qsizetype i = 0;
    qsizetype f = texto.size();
    while (i < f && texto[i].unicode() <= 32)
        ++i;
    while (f > i && texto[f - 1].unicode() <= 32)
        --f;
    // The result is a view into the caller's text and must not outlive it. If all characters were
    // trimmed, i equals f and the view is empty.
    return texto.sliced(i, f - i);
}

QString RemoveAcentos(QStringView texto)
{
    return mapeia(texto, removeAcento);
}

QString RemoveQuebrasLinha(QStringView texto)
{
    const auto quebra = [](QChar c) { return c == u'\r' || c == u'\n'; };
    QString r;
    r.reserve(texto.size());
    // The blank is owed, not written, until another character arrives, so breaks at the end leave
    // nothing: "Rua A", two CR LF pairs, "Centro" and a final LF give "Rua A Centro".
    bool pendente = false;
    for (const QChar c : texto) {
        if (quebra(c)) {
            // A break (or a run of them) between two characters is one
            // blank, so the words on both sides stay apart.
            pendente = !r.isEmpty();
            continue;
        }
        if (pendente)
            r.append(u' ');
        pendente = false;
        r.append(c);
    }
    return r;
}

QString Maiusculas(QStringView texto)
{
    return mapeia(texto, maiuscula);
}

QString SoNumeros(QStringView texto)
{
    QString r(contaDigitos(texto), Qt::Uninitialized);
    copiaDigitos(texto, 0, r.size(), r.data());
    return r;
}

QString SoDigitos(QStringView texto)
{
    return SoNumeros(texto);
}

QString ExtraiNumeros(QStringView texto)
{
    return SoNumeros(texto);
}

QString SoLetrasNumeros(QStringView texto)
{
    return filtra(texto, [](char16_t c) { return letraAscii(c) || digito(c); });
}

QString RemoveEspacos(QStringView texto)
{
    return filtra(texto, [](char16_t c) { return c != u' '; });
}

QString TrocaEspacoPorSublinhado(QStringView texto)
{
    return mapeia(texto, [](char16_t c) { return c == u' ' ? u'_' : c; });
}

bool TextoVazio(QStringView texto)
{
    return std::all_of(texto.begin(), texto.end(), [](QChar c) { return c == u' '; });
}

bool EhDigito(QChar c)
{
    return digito(c.unicode());
}

bool EhDigito(QStringView texto)
{
    return texto.size() == 1 && digito(texto[0].unicode());
}

bool EhLetra(QChar c)
{
    return c == u' ' || letraAscii(c.unicode());
}

bool EhLetra(QStringView texto)
{
    return texto.size() == 1 && EhLetra(texto[0]);
}

// ---------------------------------------------------------------------------

namespace {

bool soDigitos(QStringView texto, qsizetype tamanho)
{
    return texto.size() == tamanho && contaDigitos(texto) == tamanho;
}

// The text must hold at least `quantos` digits, which the callers ensure through soDigitos. The
// first check digit comes in as `extra` when the second is computed; -1 means none, since 0 is a
// real digit.
int digitoVerificador(QStringView digitos, const int *pesos, int quantos, int extra = -1, int pesoExtra = 0)
{
    int soma = 0;
    for (int i = 0; i < quantos; ++i)
        soma += (digitos[i].unicode() - u'0') * pesos[i];
    if (extra >= 0)
        soma += extra * pesoExtra;
    // Remainders 0 and 1 would give 11 and 10, which are not single digits, and become 0. A sum of
    // 210 leaves 1 and gives 0; 255 leaves 2 and gives 9.
    const int c = 11 - soma % 11;
    return c >= 10 ? 0 : c;
}

} // namespace

bool ValidaCPF(QStringView digitos)
{
    if (!soDigitos(digitos, 11))
        return false;
    static const int p1[] = {10, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int p2[] = {11, 10, 9, 8, 7, 6, 5, 4, 3};
    // The second digit depends on the first, as computed here and not as read from the text. For
    // 123456789 the sums are 210 and 255, so the check digits are 0 and 9 and "12345678909"
    // passes.
    const int c1 = digitoVerificador(digitos, p1, 9);
    const int c2 = digitoVerificador(digitos, p2, 9, c1, 2);
    return digitos[9].unicode() - u'0' == c1 && digitos[10].unicode() - u'0' == c2;
}

bool ValidaCNPJ(QStringView digitos)
{
    if (!soDigitos(digitos, 14))
        return false;
    static const int p1[] = {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2};
    static const int p2[] = {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3};
    // For 112223330001 the sums are 102 and 120, the second including the first check digit as 8 x
    // 2, so the check digits are 8 and 1.
    const int c1 = digitoVerificador(digitos, p1, 12);
    const int c2 = digitoVerificador(digitos, p2, 12, c1, 2);
    return digitos[12].unicode() - u'0' == c1 && digitos[13].unicode() - u'0' == c2;
}

bool ValidaCPFCNPJ(QStringView texto)
{
    const QString digitos = SoNumeros(texto);
    if (digitos.size() == 11)
        return ValidaCPF(digitos);
    if (digitos.size() == 14)
        return ValidaCNPJ(digitos);
    return false;
}

QString EscolhePorDocumento(QStringView documento, QStringView seOutro, QStringView seCnpj)
{
    return (contaDigitos(documento) == 14 ? seCnpj : seOutro).toString();
}

// ---------------------------------------------------------------------------

QString TipoContaPorCodigo(QStringView codigo)
{
    // Must come before the "111" test, which also matches these codes and would give "1".
    if (codigo.startsWith(u"1111101"))
        return QStringLiteral("4");
    if (comecaPor(codigo, {u"111", u"114"}))
        return QStringLiteral("1");
    if (comecaPor(codigo, {u"5221", u"7532", u"8532", u"3322", u"1198"}))
        return QStringLiteral("2");
    if (comecaPor(codigo, {u"5211", u"6211", u"6212", u"5212"}))
        return QStringLiteral("3");
    return QStringLiteral("9");
}

QString NaturezaContaPorCodigo(QStringView codigo)
{
    // No prefix of one group begins a prefix of another here, so the order of the tests does not
    // change the result.
    if (comecaPor(codigo, {u"311", u"3121"}))
        return QStringLiteral("1");
    if (comecaPor(codigo, {u"1111", u"1112", u"153", u"1411", u"1412", u"2211", u"2212", u"4111", u"4112", u"162"}))
        return QStringLiteral("3");
    if (comecaPor(codigo, {u"121", u"163", u"151", u"152"}))
        return QStringLiteral("2");
    return QStringLiteral("9");
}

} // namespace kvo
