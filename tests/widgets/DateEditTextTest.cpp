/*
 * Checks the text functions behind the date edit without creating a widget. Typed text is first
 * normalised into padded day, month and year fields, then either validated or completed, and
 * finally converted to and from a day number. The current day is passed in as an argument, so a
 * constant replaces the clock and expected values stay fixed.
 */
#include "widgets/DateEditText.h"

#include <gtest/gtest.h>

using namespace kvo::dateedit;

namespace {

const QDate today(2025, 3, 31);

TEST(DateEditText, MaskAndEmptyTextFollowTheCentury)
{
    EXPECT_EQ(editMask(true, u'_'), QStringLiteral("!99/99/9999;1;_"));
    EXPECT_EQ(editMask(false, u'_'), QStringLiteral("!99/99/99;1;_"));
    // In a Qt input mask 0 permits a digit without requiring it, so a partly typed date can stay
    // in the field.
    EXPECT_EQ(qtInputMask(true, u'_'), QStringLiteral("00/00/0000;_"));
    EXPECT_EQ(displayFormat(true), QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(emptyDateText(true), QStringLiteral("00/00/0000"));
    EXPECT_EQ(emptyDateText(false), QStringLiteral("00/00/00"));
}

// Overlong day fields keep their last two digits and letters are dropped: "123/4/5" becomes day
// 23, month 04. Short years borrow leading digits from 2025, so 5 gives 2025 and 123 gives 2123.
// Missing parts stay zero here, to be filled by completion.
TEST(DateEditText, NormalisationPadsFieldsAndCompletesShortYears)
{
    struct Case
    {
        const char *text;
        int overCentury;
        const char *normalized;
    };
    const Case cases[] = {
        {"5", 0, "05/00/0000"},          {"5 /  /    ", 0, "05/00/0000"},     {"123/4/5", 0, "23/04/2025"},
        {"01/02/98", 0, "01/02/2098"},   {"01/02/98", 50, "01/02/1998"},      {"01/02/50", 50, "01/02/2050"},
        {"01/02/123", 50, "01/02/2123"}, // three digits never go back a century
        {"01/02/7", 50, "01/02/2027"},   {"ab01x/0y2/2024", 0, "01/02/2024"}, {"", 0, "00/00/0000"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(NormalizaData(QString::fromLatin1(c.text), c.overCentury, today), QString::fromLatin1(c.normalized));
    }
}

TEST(DateEditText, ValidationAndEmptiness)
{
    EXPECT_TRUE(ValidaData(QStringLiteral("29/02/2024")));
    EXPECT_FALSE(ValidaData(QStringLiteral("29/02/2023")));
    // 2000 is a leap year because 400 divides it; 1900, divisible by 100 only, is not.
    EXPECT_TRUE(ValidaData(QStringLiteral("29/02/2000")));
    EXPECT_FALSE(ValidaData(QStringLiteral("29/02/1900")));
    EXPECT_FALSE(ValidaData(QStringLiteral("31/04/2024")));
    EXPECT_FALSE(ValidaData(QStringLiteral("15/13/2024")));
    EXPECT_FALSE(ValidaData(QStringLiteral("00/01/2024")));
    EXPECT_TRUE(isEmptyText(QStringLiteral("00/00/0000")));
    EXPECT_TRUE(isEmptyText(QStringLiteral("  /  /    ")));
    EXPECT_FALSE(isEmptyText(QStringLiteral("00/00/2000")));
    // Conversion doesn't repair a date: a day that doesn't exist gives the empty value.
    EXPECT_EQ(textToDate(QStringLiteral("31/02/2024")), EmptyDate);
}

// A zero part is taken from today before the day is cut: "00/02/2024" first gets day 31, then 29.
// Oversized parts go to the nearest limit, so month 13 becomes 12 and day 45 becomes 31.
TEST(DateEditText, CompletionFillsFromTodayAndCutsTheDay)
{
    struct Case
    {
        const char *normalized;
        const char *completed;
    };
    const Case cases[] = {
        {"05/00/0000", "05/03/2025"}, {"29/02/2024", "29/02/2024"}, {"29/02/2023", "28/02/2023"},
        {"31/04/2024", "30/04/2024"}, {"15/13/2024", "15/12/2024"}, {"00/02/2024", "29/02/2024"},
        {"00/00/2023", "31/03/2023"}, {"45/01/2024", "31/01/2024"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.normalized);
        EXPECT_EQ(CompletaData(QString::fromLatin1(c.normalized), true, today), QString::fromLatin1(c.completed));
    }
    EXPECT_EQ(CompletaData(QStringLiteral("05/00/0000"), false, today), QStringLiteral("05/03/25"));
}

TEST(DateEditText, DayNumbersCountFromTheAccountingProductsDayZero)
{
    EXPECT_EQ(dayNumber(QDate(1899, 12, 30)), 0.0);
    EXPECT_EQ(dayNumber(QDate(2023, 3, 15)), 45000.0);
    // The empty value is the day before 1 January of year 1, which keeps it apart from day number
    // 0, a real date.
    EXPECT_EQ(dayNumber(QDate(1, 1, 1)), EmptyDate + 1);
    // The fraction is ignored, so 45000.75 is still the same day.
    EXPECT_EQ(dateOf(45000.75), QDate(2023, 3, 15));
    EXPECT_FALSE(dateOf(EmptyDate).isValid());
    EXPECT_EQ(dateToText(EmptyDate, true), QStringLiteral("00/00/0000"));
    EXPECT_EQ(dateToText(45000, true), QStringLiteral("15/03/2023"));
    EXPECT_EQ(dateToText(45000, false), QStringLiteral("15/03/23"));
}

} // namespace
