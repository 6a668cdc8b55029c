/*
 * Checks a decimal number kept as a 64-bit count of units plus a scale, the number of places after
 * the point. Values enter by text, integer, double or raw units; arithmetic stays exact, and
 * rounding happens only where a target scale is given.
 */
#include "core/Decimal.h"

#include <gtest/gtest.h>

#include <stdexcept>

using kvo::Decimal;

TEST(Decimal, ParseAndPrintKeepScale)
{
    struct Case
    {
        const char *in;
        // A comma is read as the decimal point, a missing leading zero is added, a plus sign is
        // dropped and trailing zeros stay.
        const char *out;
    } cases[] = {{"0", "0"},  {"-0.10", "-0.10"}, {"12345678901.23", "12345678901.23"}, {"1,5", "1.5"}, {".5", "0.5"},
                 {"+7", "7"}, {"-0.01", "-0.01"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.in);
        auto d = Decimal::parse(QString::fromLatin1(c.in));
        ASSERT_TRUE(d.has_value());
        EXPECT_EQ(d->toString(), QString::fromLatin1(c.out));
    }
    // Thousands separators and exponents are refused, not guessed at.
    for (const char *bad : {"", "-", "1.2.3", "1e5", "12a", "1.000,00"})
        EXPECT_FALSE(Decimal::parse(QString::fromLatin1(bad)).has_value()) << bad;
}

TEST(Decimal, ArithmeticIsExact)
{
    // Starts at zero. The same sum in doubles gives 0.9999999999999999.
    Decimal sum;
    for (int i = 0; i < 10; ++i)
        sum += *Decimal::parse(u"0.1");
    EXPECT_EQ(sum, Decimal(1));
    EXPECT_EQ((*Decimal::parse(u"10.005") - *Decimal::parse(u"0.005")).toString(), QStringLiteral("10.000"));
    // The scales add up: one place and two places make three.
    EXPECT_EQ((*Decimal::parse(u"1.5") * *Decimal::parse(u"-2.25")).toString(), QStringLiteral("-3.375"));
    EXPECT_EQ(Decimal(1).divided(Decimal(3), 2).toString(), QStringLiteral("0.33"));
    EXPECT_EQ(Decimal(2).divided(Decimal(3), 2).toString(), QStringLiteral("0.67"));
    EXPECT_THROW(Decimal(1).divided(Decimal(0), 2), std::domain_error);
}

TEST(Decimal, RoundsHalfAwayFromZero)
{
    EXPECT_EQ(Decimal::parse(u"0.005")->rescaled(2).toString(), QStringLiteral("0.01"));
    EXPECT_EQ(Decimal::parse(u"-0.005")->rescaled(2).toString(), QStringLiteral("-0.01"));
    EXPECT_EQ(Decimal::parse(u"0.0049")->rescaled(2).toString(), QStringLiteral("0.00"));
    EXPECT_EQ(Decimal::parse(u"-2.675")->truncated(2).toString(), QStringLiteral("-2.67"));
    // The double nearest to 2.675 lies slightly below it, yet the result must be 2.68.
    EXPECT_EQ(Decimal::fromDouble(2.675, 2).toString(), QStringLiteral("2.68"));
    EXPECT_EQ(Decimal::fromDouble(0.1 + 0.2, 2).toString(), QStringLiteral("0.30"));
}

TEST(Decimal, ComparesAcrossScalesAndDetectsOverflow)
{
    EXPECT_EQ(*Decimal::parse(u"1.50"), *Decimal::parse(u"1.5"));
    EXPECT_LT(*Decimal::parse(u"-1.5"), *Decimal::parse(u"-1.49"));
    EXPECT_EQ(Decimal::parse(u"1.500")->normalized().toString(), QStringLiteral("1.5"));
    const Decimal big = Decimal::fromUnits(INT64_MAX, 0);
    EXPECT_THROW(big + Decimal(1), std::overflow_error);
    // The lowest value has no positive 64-bit counterpart, so printing cannot simply negate it.
    EXPECT_EQ(Decimal::fromUnits(INT64_MIN, 2).toString(), QStringLiteral("-92233720368547758.08"));
}
