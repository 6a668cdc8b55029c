/*
 * Turns what is typed into a date field into a day/month/year text with fixed positions, checks or
 * completes it, and converts it to and from a count of days held in a double. Typed text goes
 * through NormalizaData first; the functions that take a normalised text then cut day, month and
 * year out by position, so they rely on that layout. Nothing is remembered between calls: today's
 * date and the century pivot come in as arguments. EmptyDate stands for "no date" in both
 * directions of the conversion.
 */
#include "widgets/DateEditText.h"

#include <QStringList>

#include <cmath>

namespace kvo::dateedit {

namespace {

const QDate dayZero(1899, 12, 30);

QString lastTwo(const QString &field)
{
    return (QStringLiteral("00") + field).right(2);
}

// Blanks inside the part are dropped before reading, so "1 " gives 1. A blank part, or one that
// lies past the end of a short text, gives 0.
int partValue(const QString &normalized, qsizetype from, qsizetype count)
{
    QString part = normalized.mid(from, count);
    part.remove(u' ');
    return part.isEmpty() ? 0 : part.toInt();
}

} // namespace

QString editMask(bool century, QChar baseChar)
{
    QString mask = QStringLiteral("!99") + Separator + QStringLiteral("99") + Separator + QStringLiteral("99");
    if (century)
        mask += QStringLiteral("99");
    return mask + QStringLiteral(";1;") + baseChar;
}

QString qtInputMask(bool century, QChar baseChar)
{
    // '0' is Qt's optional digit, the counterpart of the platform's '9'.
    QString mask = QStringLiteral("00") + Separator + QStringLiteral("00") + Separator + QStringLiteral("00");
    if (century)
        mask += QStringLiteral("00");
    return mask + u';' + baseChar;
}

QString displayFormat(bool century)
{
    return QStringLiteral("dd") + Separator + QStringLiteral("mm") + Separator +
           (century ? QStringLiteral("yyyy") : QStringLiteral("yy"));
}

QString emptyDateText(bool century)
{
    return QStringLiteral("00") + Separator + QStringLiteral("00") + Separator +
           (century ? QStringLiteral("0000") : QStringLiteral("00"));
}

QString NormalizaData(const QString &text, int overCentury, const QDate &today)
{
    QString kept;
    for (QChar c : text) {
        if ((c >= u'0' && c <= u'9') || c == Separator)
            kept += c;
    }
    kept += Separator;
    kept += Separator;
    const QStringList fields = kept.split(Separator);
    const QString day = lastTwo(fields.value(0));
    const QString month = lastTwo(fields.value(1));
    QString year = fields.value(2);
    if (year.isEmpty())
        year = QStringLiteral("0000");
    // With today in 2024 and a pivot of 50, year "70" lies above the pivot, the reference becomes
    // 1924 and the result is 1970, while "30" becomes 2030. A single digit borrows three: "7"
    // gives "202" + "7". A missing year is already "0000" here and stays so, which lets
    // CompletaData recognise it.
    int reference = today.year();
    if (overCentury != 0 && year.toInt() > overCentury && year.size() < 3)
        reference -= 100;
    if (year.size() < 4)
        year = QString::number(reference).rightJustified(4, u'0').left(4 - year.size()) + year;
    return day + Separator + month + Separator + year;
}

DayMonthYear parseNormalized(const QString &normalized)
{
    return {partValue(normalized, 0, 2), partValue(normalized, 3, 2), partValue(normalized, 6, 4)};
}

bool isEmptyText(const QString &text)
{
    for (QChar c : text) {
        if (c >= u'1' && c <= u'9')
            return false;
    }
    return true;
}

int monthLength(int month, int year)
{
    // Two characters per month: April starts at index 6 and reads "30". February's 29 is settled
    // before the table is used.
    static const char lengths[] = "312831303130313130313031";
    if (month < 1 || month > 12)
        return 0;
    if (month == 2 && ((year % 4 == 0 && year % 100 != 0) || year % 400 == 0))
        return 29;
    return (lengths[(month - 1) * 2] - '0') * 10 + (lengths[(month - 1) * 2 + 1] - '0');
}

bool ValidaData(const QString &normalized)
{
    const DayMonthYear d = parseNormalized(normalized);
    return d.day >= 1 && d.month >= 1 && d.month <= 12 && d.year != 0 && d.day <= monthLength(d.month, d.year);
}

double textToDate(const QString &normalized)
{
    if (isEmptyText(normalized) || !ValidaData(normalized))
        return EmptyDate;
    const DayMonthYear d = parseNormalized(normalized);
    return dayNumber(QDate(d.year, d.month, d.day));
}

QString dateToText(double date, bool century)
{
    const QDate d = dateOf(date);
    if (!d.isValid())
        return emptyDateText(century);
    // Qt's month code is the upper-case MM, so the text of displayFormat, with its lower-case mm,
    // cannot be used here.
    return d.toString(century ? QStringLiteral("dd/MM/yyyy") : QStringLiteral("dd/MM/yy"));
}

QString CompletaData(const QString &normalized, bool century, const QDate &today)
{
    DayMonthYear d = parseNormalized(normalized);
    if (d.year == 0)
        d.year = today.year();
    if (d.month == 0)
        d.month = today.month();
    else if (d.month > 12)
        d.month = 12;
    if (d.day == 0)
        d.day = today.day();
    // Year and month must be settled before this line, as the length of February depends on both:
    // "31/02" without a year, completed in 2023, becomes 28/02/2023.
    d.day = qMin(d.day, monthLength(d.month, d.year));
    return dateToText(dayNumber(QDate(d.year, d.month, d.day)), century);
}

double dayNumber(const QDate &date)
{
    return date.isValid() ? double(dayZero.daysTo(date)) : EmptyDate;
}

QDate dateOf(double dayNumber)
{
    if (dayNumber == EmptyDate || !std::isfinite(dayNumber))
        return {};
    // The fraction is cut towards zero, so 2.75 and 2 are the same day, 01/01/1900. The range is
    // checked before the cast because a double too large for qint64 has no defined conversion.
    const double days = std::trunc(dayNumber);
    // Years 1 to 9999 only: the mask has four year digits.
    if (days < -693593.0 || days > 2958465.0)
        return {};
    const QDate d = dayZero.addDays(qint64(days));
    return d;
}

} // namespace kvo::dateedit
