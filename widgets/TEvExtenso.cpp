/*
 * Spells an amount of money in Portuguese words. GetExtensoFmt rounds to cents, cuts the whole
 * part into billions, millions, thousands and units, has grupoExtenso spell each group of three
 * digits, and then chooses the joining words by which groups are present. The object keeps FText
 * in step: setValue and setCurrency both spell the stored amount again.
 */
#include "widgets/TEvExtenso.h"

namespace kvo {

namespace {

// These tables are indexed by the digit itself. Entry 0 is empty, so a zero digit adds no word.
const char *const Unidades[] = {"", "um", "dois", "três", "quatro", "cinco", "seis", "sete", "oito", "nove"};
const char *const Dezenas[] = {"",          "dez",      "vinte",   "trinta",  "quarenta",
                               "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
const char *const Centenas[] = {"",           "cento",      "duzentos",   "trezentos",  "quatrocentos",
                                "quinhentos", "seiscentos", "setecentos", "oitocentos", "novecentos"};
const char *const DezADezenove[] = {"",       "onze",      "doze",      "treze",   "quatorze",
                                    "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};

QString palavra(const char *const tabela[], int i)
{
    return QString::fromUtf8(tabela[i]);
}

// The words of a group of three digits followed by its scale word; nothing
// for a zero group.
QString grupoExtenso(int v, const QString &singular, const QString &plural)
{
    if (v == 0)
        return {};
    const int c = v / 100, d = v / 10 % 10, u = v % 10;
    const QString centena = v == 100 ? QStringLiteral("cem") : palavra(Centenas, c);
    QString dezena, unidade;
    // 11 to 19 are single words, so the units digit is used up here. 10 itself comes from Dezenas.
    if (d == 1 && u != 0) {
        dezena = palavra(DezADezenove, u);
    } else {
        dezena = palavra(Dezenas, d);
        unidade = palavra(Unidades, u);
    }
    QString r = centena;
    if (!r.isEmpty() && !dezena.isEmpty())
        r += QStringLiteral(" e ");
    r += dezena;
    if (!r.isEmpty() && !unidade.isEmpty())
        r += QStringLiteral(" e ");
    r += unidade;
    // 1 takes the singular scale word and 2 to 999 the plural: "um milhão", "dois milhões".
    return r + (v < 2 ? singular : plural);
}

// True for a group with hundreds and something after them, such as 120 but not 100 or 20. Such a
// group already holds an " e ", so it is joined with a comma.
bool centenaQuebrada(qint64 v)
{
    return v >= 100 && v % 100 != 0;
}

} // namespace

TEvExtenso::TEvExtenso(QObject *parent)
    : QObject(parent)
    , FCurrency{QStringLiteral("real"), QStringLiteral("reais"), QStringLiteral("centavo"), QStringLiteral("centavos")}
{}

void TEvExtenso::setCurrency(const QStringList &nomes)
{
    for (int i = 0; i < 4 && i < nomes.size(); ++i)
        FCurrency[i] = nomes[i];
    FText = GetExtenso(FValue);
}

void TEvExtenso::setValue(const Decimal &valor)
{
    if (Decimal::compare(valor, FValue) == 0)
        return;
    FValue = valor;
    FText = GetExtenso(valor);
}

QString TEvExtenso::GetExtenso(const Decimal &valor) const
{
    return GetExtensoFmt(valor, FCurrency[0], FCurrency[1], FCurrency[2], FCurrency[3]);
}

QString TEvExtenso::GetExtensoFmt(const Decimal &valor, const QString &unidade, const QString &unidades,
                                  const QString &fracao, const QString &fracoes)
{
    // Cents first: the words follow the amount as it is written, so 0,999
    // is "um real" and 1,999 "dois reais".
    const Decimal arredondado = valor.rescaled(2);
    const std::int64_t centavosTotais = arredondado.units();
    // The upper limit is 10^14 cents, which keeps the billions at 999 or less, a single group for
    // grupoExtenso.
    if (centavosTotais <= 0 || centavosTotais >= std::int64_t(100'000'000'000'000))
        return {};
    const std::int64_t inteiro = centavosTotais / 100;
    const int centavos = int(centavosTotais % 100);
    const int bilhoes = int(inteiro / 1'000'000'000);
    // 1234567,89 gives 1, 234 and 567 here, with 89 cents: "um milhão, duzentos e trinta e quatro
    // mil, quinhentos e sessenta e sete reais e oitenta e nove centavos".
    const qint64 a = inteiro / 1'000'000 % 1000, b = inteiro / 1000 % 1000, c = inteiro % 1000;

    const QString w1 = grupoExtenso(bilhoes, QStringLiteral(" bilhão"), QStringLiteral(" bilhões"));
    const QString w2 = grupoExtenso(int(a), QStringLiteral(" milhão"), QStringLiteral(" milhões"));
    const QString w3 = grupoExtenso(int(b), QStringLiteral(" mil"), QStringLiteral(" mil"));
    const QString w4 = grupoExtenso(int(c), QString(), QString());
    const QString wc = grupoExtenso(centavos, u' ' + fracao, u' ' + fracoes);

    QString r = w1;
    if (!r.isEmpty() && !w2.isEmpty()) {
        // 2005000000 gives "dois bilhões e cinco milhões de reais"; with 120 million, or with
        // thousands or units to follow, a comma takes the place of the " e ".
        if (centenaQuebrada(a))
            r += QStringLiteral(", ");
        else
            r += (w3 + w4).isEmpty() ? QStringLiteral(" e ") : QStringLiteral(", ");
    }
    r += w2;
    if (!r.isEmpty()) {
        // A round number of millions or billions needs "de" before the unit: "dois milhões de
        // reais".
        if ((w3 + w4).isEmpty())
            r += QStringLiteral(" de");
        else if (b * c != 0)
            r += QStringLiteral(", ");
        else if (!w3.isEmpty())
            r += centenaQuebrada(b) ? QStringLiteral(", ") : QStringLiteral(" e ");
    }
    r += w3;
    if (!r.isEmpty() && !w4.isEmpty())
        r += centenaQuebrada(c) ? QStringLiteral(", ") : QStringLiteral(" e ");
    r += w4;
    // Below one whole unit no unit word is added, so 0,05 is just "cinco centavos".
    if (inteiro >= 2)
        r += u' ' + unidades;
    else if (inteiro >= 1)
        r += u' ' + unidade;
    if (!r.isEmpty() && !wc.isEmpty())
        r += QStringLiteral(" e ");
    return r + wc;
}

} // namespace kvo
