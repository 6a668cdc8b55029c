/*
 * Turns numbers, dates and field values into printed text under a display format, with Brazilian
 * separators. A number goes through formatExact, which splits the format into sections, picks one
 * by sign, rounds the absolute value to that section's fraction places and lets render lay the
 * digits over the placeholders. A double with a format becomes a Decimal first and then takes the
 * same path; if that path throws, a plain text is printed instead. Dates are read one run of
 * letters at a time by formatDateTime, and formatValue chooses among these by the type held in the
 * variant.
 */
#include "reports/engine/DisplayFormat.h"

#include <QLocale>

#include <cmath>
#include <stdexcept>

namespace kvo::report {

namespace {

constexpr QChar ThousandsSeparator = u'.';
constexpr QChar DecimalSeparator = u',';

struct Section
{
    // A view into the caller's format text, so a Section must not outlive it.
    QStringView text;
    int fracPlaceholders = 0;
    // Stays false for a missing or empty section; formatExact then falls back to the first one.
    bool valid = false;
};

// Splits at semicolons outside quotes; a quote closes only on the character that opened it. The
// result holds at least one element, even for an empty format, so parts[0] can be read without a
// check. "0.00;;-" gives three sections, the middle one empty.
std::vector<QStringView> splitSections(QStringView format)
{
    std::vector<QStringView> out;
    QChar quote;
    qsizetype start = 0;
    for (qsizetype i = 0; i < format.size(); ++i) {
        const QChar c = format[i];
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
        } else if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u';') {
            out.push_back(format.mid(start, i - start));
            start = i + 1;
        }
    }
    out.push_back(format.mid(start));
    return out;
}

// Counts the "0" and "#" found after the first point and outside quotes, which is the number of
// places the value gets rounded to: "#,##0.00" gives 2.
Section analyse(QStringView text)
{
    Section s;
    s.text = text;
    s.valid = true;
    QChar quote;
    bool afterPoint = false;
    for (const QChar c : text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            continue;
        }
        if (c == u'"' || c == u'\'')
            quote = c;
        else if (c == u'.' && !afterPoint)
            afterPoint = true;
        else if ((c == u'0' || c == u'#') && afterPoint)
            ++s.fracPlaceholders;
    }
    return s;
}

// Writes one section for the digits of an absolute value already rounded to
// the section's places: `intDigits` without leading zeros ("" for zero),
// `fracDigits` exactly as many as the section has fraction placeholders.
QString render(const Section &s, const QString &intDigits, const QString &fracDigits)
{
    // Integer placeholders and the first "0" among them.
    int intPlaceholders = 0;
    // Index of the first "0" among the integer placeholders, -1 when there is none; it fixes the
    // least number of integer digits.
    int firstZero = -1;
    bool thousands = false;
    int lastFracZero = -1;
    {
        QChar quote;
        bool afterPoint = false;
        int frac = 0;
        for (const QChar c : s.text) {
            if (!quote.isNull()) {
                if (c == quote)
                    quote = QChar();
                continue;
            }
            if (c == u'"' || c == u'\'') {
                quote = c;
            } else if (c == u'.' && !afterPoint) {
                afterPoint = true;
            } else if (c == u',' && !afterPoint) {
                // One comma anywhere before the point turns grouping on for the whole integer
                // part.
                thousands = true;
            } else if (c == u'0' || c == u'#') {
                if (afterPoint) {
                    if (c == u'0')
                        lastFracZero = frac;
                    ++frac;
                } else {
                    if (c == u'0' && firstZero < 0)
                        firstZero = intPlaceholders;
                    ++intPlaceholders;
                }
            }
        }
    }
    QString digits = intDigits;
    // Each place from the first "0" rightwards must print a digit. "#,##0" has 4 places with its
    // first "0" at index 3, so the minimum is 1 and a zero, which arrives without digits, prints
    // as 0.
    const int minDigits = firstZero < 0 ? 0 : intPlaceholders - firstZero;
    while (digits.size() < minDigits)
        digits.prepend(u'0');
    const int len = int(digits.size());

    // Fraction digits shown: every "0" place, and "#" places up to the last
    // significant digit.
    int lastShown = lastFracZero;
    // With "0.0##" and the digits 250, lastFracZero is 0 and the scan stops at index 1: 25 prints
    // and the trailing 0 is dropped.
    for (int i = int(fracDigits.size()) - 1; i > lastShown; --i) {
        if (fracDigits[i] != u'0') {
            lastShown = i;
            break;
        }
    }

    QString out;
    // A separator follows a digit that has 3, 6, 9 and so on digits to its right: in 1234567,
    // after the 1 and after the 4.
    auto emitDigit = [&](int i) {
        out += digits[i];
        const int fromRight = len - 1 - i;
        if (thousands && fromRight > 0 && fromRight % 3 == 0)
            out += ThousandsSeparator;
    };
    auto emitAllIntDigits = [&] {
        for (int i = 0; i < len; ++i)
            emitDigit(i);
    };

    QChar quote;
    bool afterPoint = false;
    int placeholder = 0;
    int frac = 0;
    for (const QChar c : s.text) {
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
        } else if (c == u'.' && !afterPoint) {
            // A format such as ".00" has no integer place to take the digits, so they are written
            // just before the point.
            if (intPlaceholders == 0)
                emitAllIntDigits();
            afterPoint = true;
            // With "0.##" a whole number shows no fraction digit, and then no separator either: 5
            // prints as 5.
            if (lastShown >= 0)
                out += DecimalSeparator;
        } else if (c == u',' && !afterPoint) {
            // placement of the separators comes from the digit positions
        } else if (c == u'0' || c == u'#') {
            if (afterPoint) {
                if (frac <= lastShown)
                    out += fracDigits[frac];
                ++frac;
            } else {
                // The first placeholder also takes the digits the format has no place for.
                const int index = len - intPlaceholders + placeholder;
                // For 12345 in "#,##0" the index starts at 5 - 4 + 0 = 1, so digit 0 is written
                // here ahead of the first place's own digit, giving 12.345.
                if (placeholder == 0) {
                    for (int i = 0; i < index; ++i)
                        emitDigit(i);
                }
                // A negative index is a "#" with no digit left to show. The padding above keeps a
                // "0" place from getting one.
                if (index >= 0)
                    emitDigit(index);
                ++placeholder;
            }
        } else {
            out += c;
        }
    }
    return out;
}

// An absolute value rounded to a section's places and cut at the point, in the form render
// expects; "zero" is judged after the rounding.
struct Digits
{
    QString intPart;
    QString fracPart;
    bool zero = true;
};

Digits digitsOf(const Decimal &absValue, int places)
{
    Digits d;
    // The scale is capped at Decimal::MaxScale. A format with more places gets the rest as zeros
    // from the loop below, because render needs one digit for each fraction placeholder.
    Decimal r = absValue.rescaled(std::min(places, Decimal::MaxScale));
    d.zero = r.isZero();
    QString t = r.toString();
    const qsizetype dot = t.indexOf(u'.');
    d.intPart = dot < 0 ? t : t.left(dot);
    d.fracPart = dot < 0 ? QString() : t.mid(dot + 1);
    while (d.fracPart.size() < places)
        d.fracPart += u'0';
    // Zero is passed as no digits, so that a "#" prints nothing for it: 0.5 in "#.00" becomes
    // ",50".
    if (d.intPart == u"0")
        d.intPart.clear();
    return d;
}

// The section is chosen by sign before the rounding, and zero is tested after it: -0.004 under
// "0.00" rounds to zero and prints 0,00 without a minus.
QString formatExact(const Decimal &value, QStringView format)
{
    const auto parts = splitSections(format);
    const Section first = analyse(parts[0]);
    Section negative;
    Section zero;
    // An empty section counts as absent: under "0.00;;-" a negative value still uses the first
    // section with a minus sign.
    if (parts.size() > 1 && !parts[1].isEmpty())
        negative = analyse(parts[1]);
    if (parts.size() > 2 && !parts[2].isEmpty())
        zero = analyse(parts[2]);

    const Decimal absValue = value.abs();
    const bool isNegative = value.isNegative();
    const Section &chosen = (isNegative && negative.valid) ? negative : first;
    Digits d = digitsOf(absValue, chosen.fracPlaceholders);
    if (d.zero) {
        if (zero.valid) {
            // The digits are taken again because this section may have another number of fraction
            // places than the chosen one, and render indexes fracDigits by its own section's
            // places.
            Digits z = digitsOf(absValue, zero.fracPlaceholders);
            return render(zero, z.intPart, z.fracPart);
        }
        Digits z = digitsOf(absValue, first.fracPlaceholders);
        return render(first, z.intPart, z.fracPart);
    }
    // The minus goes before the whole section, literal text included: -5 under "R$ 0.00" prints
    // -R$ 5,00.
    if (isNegative && !negative.valid)
        return u'-' + render(first, d.intPart, d.fracPart);
    return render(chosen, d.intPart, d.fracPart);
}

QString plainDecimal(const Decimal &value)
{
    QString t = value.toString();
    t.replace(u'.', DecimalSeparator);
    return t;
}

// The section is not chosen until the value is a Decimal, so the widest one decides the precision
// of the conversion.
int maxFracPlaces(QStringView format)
{
    int m = 0;
    for (auto part : splitSections(format))
        m = std::max(m, analyse(part).fracPlaceholders);
    return m;
}

QString twoDigits(int v)
{
    return QString::number(v).rightJustified(2, u'0');
}

} // namespace

// An exception while formatting ends here and the value prints with all its places, so one bad
// format or value does not stop the report.
QString formatNumber(const Decimal &value, QStringView format)
{
    if (format.isEmpty())
        return plainDecimal(value);
    try {
        return formatExact(value, format);
    } catch (const std::exception &) {
        return plainDecimal(value);
    }
}

QString formatNumber(double value, QStringView format)
{
    // NaN and the infinities print as an empty text.
    if (!std::isfinite(value))
        return {};
    try {
        if (format.isEmpty()) {
            // Fifteen significant digits hide the binary noise of a double: 0.1 + 0.2 prints 0,3.
            // From 1e15 up this notation switches to an exponent.
            QString t = QString::number(value, 'g', 15);
            t.replace(u'.', DecimalSeparator);
            return t;
        }
        // Two places more than the format needs drop the binary noise but leave the final rounding
        // to formatExact: 2.675, stored slightly lower, is taken as 2.6750 and prints 2,68 under
        // "0.00".
        const int places = std::min(maxFracPlaces(format) + 2, 15);
        return formatExact(Decimal::fromDouble(value, places), format);
    } catch (const std::exception &) {
        return QString::number(value, 'f', 2).replace(u'.', DecimalSeparator);
    }
}

QString formatDateTime(const QDateTime &value, QStringView format)
{
    if (!value.isValid())
        return {};
    // A fixed locale, so day and month names do not follow the machine's settings.
    static const QLocale ptBR(QLocale::Portuguese, QLocale::Brazil);
    const QDate date = value.date();
    const QTime time = value.time();
    QString out;
    // Set by an hour run and cleared by the next other field, but not by separators or literal
    // text. That is why "mm" means minutes in "hh:mm" and the month in "dd/mm".
    bool lastWasHour = false;
    qsizetype i = 0;
    // Length of the run of one letter starting at i, in either case. The branches below pick the
    // form by it and then advance i by the same amount.
    auto count = [&](QChar c) {
        qsizetype n = 0;
        while (i + n < format.size() && format[i + n].toLower() == c)
            ++n;
        return n;
    };
    while (i < format.size()) {
        const QChar c = format[i];
        const QChar lc = c.toLower();
        // Quoted text is copied without its quotes. An unclosed quote runs to the end; i then
        // lands one past the size, which the loop condition accepts.
        if (c == u'"' || c == u'\'') {
            qsizetype j = i + 1;
            while (j < format.size() && format[j] != c)
                out += format[j++];
            i = j + 1;
            continue;
        }
        if (lc == u'd') {
            // Five letters give the date as dd/mm/yyyy and six or more the locale's long date.
            const qsizetype n = count(u'd');
            if (n == 1)
                out += QString::number(date.day());
            else if (n == 2)
                out += twoDigits(date.day());
            else if (n == 3)
                out += ptBR.dayName(date.dayOfWeek(), QLocale::ShortFormat);
            else if (n == 4)
                out += ptBR.dayName(date.dayOfWeek(), QLocale::LongFormat);
            else if (n == 5)
                out += twoDigits(date.day()) + u'/' + twoDigits(date.month()) + u'/' + QString::number(date.year());
            else
                out += ptBR.toString(date, QLocale::LongFormat);
            i += n;
            lastWasHour = false;
        } else if (lc == u'm') {
            const qsizetype n = count(u'm');
            // Only one or two letters can mean minutes; "mmm" is a month name even right after an
            // hour.
            if (lastWasHour && n <= 2)
                out += n == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            else if (n == 1)
                out += QString::number(date.month());
            else if (n == 2)
                out += twoDigits(date.month());
            else if (n == 3)
                out += ptBR.monthName(date.month(), QLocale::ShortFormat);
            else
                out += ptBR.monthName(date.month(), QLocale::LongFormat);
            i += n;
            lastWasHour = false;
        } else if (lc == u'y') {
            const qsizetype n = count(u'y');
            // Up to two letters give the year within its century, 2024 as 24; three or more give
            // at least four digits.
            out += n <= 2 ? twoDigits(date.year() % 100) : QString::number(date.year()).rightJustified(4, u'0');
            i += n;
            lastWasHour = false;
        } else if (lc == u'h') {
            const qsizetype n = count(u'h');
            out += n == 1 ? QString::number(time.hour()) : twoDigits(time.hour());
            i += n;
            lastWasHour = true;
        } else if (lc == u'n') {
            const qsizetype n = count(u'n');
            out += n == 1 ? QString::number(time.minute()) : twoDigits(time.minute());
            i += n;
            lastWasHour = false;
        } else if (lc == u's') {
            const qsizetype n = count(u's');
            out += n == 1 ? QString::number(time.second()) : twoDigits(time.second());
            i += n;
            lastWasHour = false;
        } else if (lc == u'z') {
            const qsizetype n = count(u'z');
            out += n == 1 ? QString::number(time.msec()) : QString::number(time.msec()).rightJustified(3, u'0');
            i += n;
            lastWasHour = false;
        } else if (c == u'/') {
            out += u'/';
            ++i;
        } else if (c == u':') {
            out += u':';
            ++i;
        } else {
            out += c;
            ++i;
        }
    }
    return out;
}

// Numeric text is not a number here, although toDecimal would parse it.
bool isNumber(const QVariant &value)
{
    const int id = value.metaType().id();
    return value.metaType() == QMetaType::fromType<Decimal>() || isIntegerMetaType(id) || id == QMetaType::Double ||
           id == QMetaType::Float;
}

std::optional<Decimal> toDecimal(const QVariant &value)
{
    if (value.isNull() || !value.isValid())
        return std::nullopt;
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return value.value<Decimal>();
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::Short:
    case QMetaType::Long:
    case QMetaType::LongLong:
        return Decimal::fromInt(value.toLongLong());
    case QMetaType::UInt:
    case QMetaType::UShort:
    case QMetaType::ULong:
    case QMetaType::ULongLong:
        return Decimal::fromInt(std::int64_t(value.toULongLong()));
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = value.toDouble();
        if (!std::isfinite(d))
            return std::nullopt;
        try {
            // Eight places drop binary noise, so 0.1 + 0.2 becomes 0.3. A value the conversion
            // refuses gives nullopt instead of an exception.
            return Decimal::fromDouble(d, 8).normalized();
        } catch (const std::exception &) {
            return std::nullopt;
        }
    }
    case QMetaType::QString:
        return Decimal::parse(value.toString().trimmed());
    default:
        return std::nullopt;
    }
}

QString formatValue(const QVariant &value, QStringView format)
{
    if (!value.isValid() || value.isNull())
        return {};
    if (value.metaType() == QMetaType::fromType<Decimal>())
        return formatNumber(value.value<Decimal>(), format);
    if (isIntegerMetaType(value.metaType().id()))
        return format.isEmpty() ? value.toString() : formatNumber(*toDecimal(value), format);
    switch (value.metaType().id()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return formatNumber(value.toDouble(), format);
    case QMetaType::QDate:
        return formatDateTime(QDateTime(value.toDate(), QTime(0, 0)), format.isEmpty() ? u"dd/mm/yyyy" : format);
    case QMetaType::QDateTime: {
        const QDateTime dt = value.toDateTime();
        // Midnight is taken as a date without a time: only the date prints unless the format asks
        // for more.
        if (format.isEmpty())
            return formatDateTime(dt, dt.time() == QTime(0, 0) ? u"dd/mm/yyyy" : u"dd/mm/yyyy hh:nn:ss");
        return formatDateTime(dt, format);
    }
    case QMetaType::QTime:
        // The date only carries the time into formatDateTime; it would show if the format had date
        // letters.
        return formatDateTime(QDateTime(QDate(2000, 1, 1), value.toTime()), format.isEmpty() ? u"hh:nn:ss" : format);
    case QMetaType::QByteArray:
        return {};
    case QMetaType::QString: {
        // Exact numeric texts (NUMERIC columns read as text) take a numeric format.
        const QString s = value.toString();
        // A "0" or "#" marks the format as numeric. Text that does not parse as a number falls
        // through and prints unchanged.
        if (!format.isEmpty() && (format.contains(u'0') || format.contains(u'#'))) {
            if (auto d = Decimal::parse(s.trimmed()))
                return formatNumber(*d, format);
        }
        return s;
    }
    default:
        return value.toString();
    }
}

} // namespace kvo::report
