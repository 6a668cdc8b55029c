#pragma once

#include <QDate>
#include <QString>

/// The text rules of the date edits: the mask, the display form, reading a
/// typed text and completing a partial date. Free of widgets so that the
/// rules can be checked on their own.
namespace kvo::dateedit {

/// Day number of "no date": one day before 1 January of year 1, which no
/// valid date reaches (day 0 is 30/12/1899, as the accounting product counts).
inline constexpr double EmptyDate = -693594.0;

/// The system's date separator (pt-BR).
inline constexpr QChar Separator = u'/';

/// "!99/99/9999;1;_" (or "!99/99/99;1;_" without century).
QString editMask(bool century, QChar baseChar);
/// The same mask in Qt's input-mask syntax ("00/00/0000;_").
QString qtInputMask(bool century, QChar baseChar);
/// "dd/mm/yyyy" or "dd/mm/yy".
QString displayFormat(bool century);
/// "00/00/0000" or "00/00/00": the text of the empty date.
QString emptyDateText(bool century);

/// Any text to "dd/mm/yyyy": digits and separators only, day and month to two
/// digits, a short year completed from the current year (a century back when
/// `overCentury` is set and the two-digit year lies above it).
QString NormalizaData(const QString &text, int overCentury, const QDate &today);

struct DayMonthYear
{
    int day = 0;
    int month = 0;
    int year = 0;
};
/// Day, month and year of a normalised text (0 for a blank part).
DayMonthYear parseNormalized(const QString &normalized);

/// True when the text holds none of the digits 1 to 9.
bool isEmptyText(const QString &text);
/// Days in the month (February 29 in leap years).
int monthLength(int month, int year);
/// True when the normalised text is a real date.
bool ValidaData(const QString &normalized);
/// The date of a normalised text, or EmptyDate when empty or invalid.
double textToDate(const QString &normalized);
/// The display text of a date, or the empty-date text for EmptyDate.
QString dateToText(double date, bool century);
/// A normalised partial date completed: a missing year, month or day taken
/// from today, a month above 12 read as 12, the day cut to the month's length.
QString CompletaData(const QString &normalized, bool century, const QDate &today);

/// Day numbers and dates.
double dayNumber(const QDate &date);
/// The date of a day number; an invalid date for EmptyDate or out of range.
QDate dateOf(double dayNumber);

} // namespace kvo::dateedit
