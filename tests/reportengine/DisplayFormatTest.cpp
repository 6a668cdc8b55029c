/*
 * Checks how values become Brazilian report text through formatNumber, formatDateTime and
 * formatValue. Two tests walk a table that pairs an input and a format with the expected text, and
 * SCOPED_TRACE names the row that fails. The remaining checks call the functions directly, for
 * doubles, plain variants and missing values.
 */
#include "reports/engine/DisplayFormat.h"

#include <gtest/gtest.h>

using kvo::Decimal;
using namespace kvo::report;

namespace {

Decimal dec(const char *text)
{
    // The parse result is dereferenced at once, so text must be a valid number written with a dot.
    return *Decimal::parse(QString::fromLatin1(text));
}

} // namespace

TEST(DisplayFormat, NumbersInBrazilianSeparators)
{
    struct Case
    {
        const char *value;
        const char *format;
        const char *expected;
    } cases[] = {
        {"1234567.891", "#,0.00;-#,0.00", "1.234.567,89"},
        {"-1234.5", "#,0.00;-#,0.00", "-1.234,50"},
        {"0", "#,0.00;-#,0.00", "0,00"},
        {"-0.004", "#,0.00;-#,0.00", "0,00"}, // rounds to zero: no minus sign
        {"0.005", "#,0.00;-#,0.00", "0,01"},  // half away from zero
        {"-0.005", "#,0.00;-#,0.00", "-0,01"},
        {"-1234.5", "#,0.00;(#,0.00)", "(1.234,50)"},
        {"999.995", "#,0.00;(#,0.00)", "1.000,00"},
        {"-12", "#,0.00;-$#,0.00", "-$12,00"},
        {"7", "000", "007"},
        {"1234", "000", "1234"},
        {"5", "pag 00", "pag 05"},
        {"-3.5", "#,0.00", "-3,50"}, // no negative section: minus in front
        {"0", "#,0.00;-#,0.00;\"zero\"", "zero"},
        {"1.5", "0.##", "1,5"},
        {"2", "0.##", "2"},
        {"1234.5678", "#,0.000;(#,0.000)", "1.234,568"},
        {"123456789012.34", "#,0.00", "123.456.789.012,34"},
        {"0.5", "#,##0.00", "0,50"},
        {"12.3", "'R$ '#,0.00", "R$ 12,30"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.value) + " with " + c.format);
        EXPECT_EQ(formatNumber(dec(c.value), QString::fromUtf8(c.format)), QString::fromUtf8(c.expected));
    }
}

TEST(DisplayFormat, DoublesAndPlainValues)
{
    EXPECT_EQ(formatNumber(0.1 + 0.2, u"#,0.00;-#,0.00"), QStringLiteral("0,30"));
    // 2.675 has no exact binary form and is stored slightly below that value. Rounding the stored
    // value as it is would give 2,67, so 2,68 needs its short decimal form.
    EXPECT_EQ(formatNumber(2.675, u"0.00"), QStringLiteral("2,68"));
    // An empty format keeps the value's own two decimals and adds no thousands separator.
    EXPECT_EQ(formatValue(QVariant::fromValue(dec("1234.50")), u""), QStringLiteral("1234,50"));
    EXPECT_EQ(formatValue(QVariant(42), u"000"), QStringLiteral("042"));
    // Text that reads as a number is formatted as one, other text passes through unchanged, and a
    // null variant gives an empty string.
    EXPECT_EQ(formatValue(QVariant(QStringLiteral("1500.5")), u"#,0.00"), QStringLiteral("1.500,50"));
    EXPECT_EQ(formatValue(QVariant(QStringLiteral("texto")), u"#,0.00"), QStringLiteral("texto"));
    EXPECT_EQ(formatValue(QVariant(), u"#,0.00"), QString());
}

TEST(DisplayFormat, Dates)
{
    // Month 12 and minute 5 differ, so a wrong reading of mm shows up: 12 after a day, 05 after an
    // hour.
    const QDateTime at(QDate(2021, 12, 31), QTime(9, 5, 7));
    struct Case
    {
        const char *format;
        const char *expected;
    } cases[] = {
        {"dd/mm/yyyy", "31/12/2021"},
        {"d/m/yy", "31/12/21"},
        {"hh:nn:ss", "09:05:07"},
        {"hh:mm", "09:05"}, // minutes right after an hour
        {"dd \"de\" mmmm \"de\" yyyy", "31 de dezembro de 2021"},
        {"mmm/yyyy", "dez./2021"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        EXPECT_EQ(formatDateTime(at, QString::fromUtf8(c.format)), QString::fromUtf8(c.expected));
    }
    // With no format a date prints as day, month and year. An invalid date gives an empty string
    // even when a format is set.
    EXPECT_EQ(formatValue(QVariant(QDate(2019, 1, 2)), u""), QStringLiteral("02/01/2019"));
    EXPECT_EQ(formatValue(QVariant(QDate()), u"dd/mm/yyyy"), QString());
}
