// The amount in words: the cases of the court models' declarations.

#include "widgets/TEvExtenso.h"

#include <gtest/gtest.h>

using namespace kvo;
using namespace Qt::StringLiterals;

namespace {

// Parses from text so that amounts such as 0.005 stay exact, which a double couldn't promise. The
// result is dereferenced directly: pass only well-formed numbers.
Decimal dec(const char *texto)
{
    return *Decimal::parse(QString::fromLatin1(texto));
}

} // namespace

// Zero, negative amounts and those from 1000000000000 up give an empty text. Rounding comes before
// that limit, so 999999999999.995 reaches it and is empty too. Groups join with a comma or "e":
// 1100 gives "um mil e cem", 1101 "um mil, cento e um". "de" precedes the unit when the amount
// ends in whole millions or billions.
TEST(Extenso, AmountsInWords)
{
    struct Caso
    {
        const char *valor;
        const char *texto;
    };
    const Caso casos[] = {
        {"0", ""},
        {"-5", ""},
        {"1000000000000", ""},
        {"1", "um real"},
        {"1.50", "um real e cinquenta centavos"},
        {"2", "dois reais"},
        {"0.01", "um centavo"},
        {"0.50", "cinquenta centavos"},
        {"10", "dez reais"},
        {"15", "quinze reais"},
        {"21", "vinte e um reais"},
        {"100", "cem reais"},
        {"101", "cento e um reais"},
        {"110", "cento e dez reais"},
        {"999", "novecentos e noventa e nove reais"},
        {"1000", "um mil reais"},
        {"1001", "um mil e um reais"},
        {"1100", "um mil e cem reais"},
        {"1101", "um mil, cento e um reais"},
        {"2500", "dois mil e quinhentos reais"},
        {"21345.67", "vinte e um mil, trezentos e quarenta e cinco reais e sessenta e sete centavos"},
        {"1000000", "um milhão de reais"},
        {"2000000", "dois milhões de reais"},
        {"1000001", "um milhão e um reais"},
        {"1200300", "um milhão, duzentos mil e trezentos reais"},
        {"1000000000", "um bilhão de reais"},
        {"1002000000", "um bilhão e dois milhões de reais"},
        {"1101000000", "um bilhão, cento e um milhões de reais"},
        // Rounded to cents first, exactly; the unit words follow the rounded amount.
        {"0.999", "um real"},
        {"1.999", "dois reais"},
        {"0.005", "um centavo"},
        {"0.004", ""},
        {"999999999999.995", ""},
    };
    TEvExtenso e;
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.valor);
        // The amount goes in directly, without setValue. Expected texts are decoded as UTF-8
        // because of accented words such as "milhão".
        EXPECT_EQ(e.GetExtenso(dec(c.valor)), QString::fromUtf8(c.texto));
    }
}

TEST(Extenso, ValueAndCurrency)
{
    TEvExtenso e;
    EXPECT_TRUE(e.Text().isEmpty());
    e.setValue(dec("2.50"));
    EXPECT_EQ(e.Text(), u"dois reais e cinquenta centavos"_s);
    // Setting an equal value again must leave the text in place.
    e.setValue(dec("2.50"));
    EXPECT_EQ(e.Text(), u"dois reais e cinquenta centavos"_s);
    // A two-line list replaces the unit names only.
    e.setCurrency({u"dólar"_s, u"dólares"_s});
    EXPECT_EQ(e.Currency(), (QStringList{u"dólar"_s, u"dólares"_s, u"centavo"_s, u"centavos"_s}));
    // The text follows the new currency without another setValue, so the amount of 2.50 has to be
    // kept.
    EXPECT_EQ(e.Text(), u"dois dólares e cinquenta centavos"_s);
}
