/*
 * Reads, converts, checks and writes one column of a dataset's current record. A Field holds
 * settings but no value: each read goes through the owning DataSet by m_index, so the result
 * follows the cursor. The as...() readers convert from the field's type and give a neutral value
 * for null. The setters all meet in setValue(), which checks the dataset state, passes the value
 * through convert() and checkRange(), writes the cell and then runs the handlers. The text helpers
 * at the top serve both directions, so text written in one place can be parsed in another.
 */
#include "core/data/Field.h"

#include "core/data/DataErrors.h"
#include "core/data/DataSet.h"

#include <QLocale>

#include <climits>
#include <cmath>
#include <limits>

namespace kvo::data {

namespace {

// Group separators are left out so that the text can be read back: parseFloat() turns each comma
// into a point, and "1,234.5" would become "1.234.5" and be refused.
QLocale plainLocale()
{
    QLocale l;
    l.setNumberOptions(QLocale::OmitGroupSeparator);
    return l;
}

// Swaps the point for the decimal sign of the default locale, so 12.5 shows as "12,5" where a
// comma is used.
QString decimalToText(const Decimal &d)
{
    QString s = d.normalized().toString();
    const QString point = QLocale().decimalPoint();
    if (point != QLatin1String("."))
        s.replace(u'.', point);
    return s;
}

// Fifteen significant digits hide the binary tail of a double: 0.1 + 0.2 gives 0.3 and not
// 0.30000000000000004. Zero is handled apart, which also keeps negative zero from showing a sign.
QString floatToText(double v)
{
    if (v == 0)
        return QStringLiteral("0");
    return plainLocale().toString(v, 'g', 15);
}

std::optional<Decimal> parseNumber(const QString &text)
{
    return Decimal::parse(text);
}

// Takes a comma or a point as the decimal sign, whatever the locale: "1,5" and "1.5" both give
// 1.5. Grouped numbers are not understood, so "1.234,5" becomes "1.234.5" and fails, while "1,234"
// reads as 1.234. Empty text, infinities and NaN give no value, and the caller decides whether
// that is null or an error.
std::optional<double> parseFloat(const QString &text)
{
    QString t = text.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    t.replace(u',', u'.');
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// The first format that yields a valid date wins, and day comes before month in the slashed ones,
// so "05/03/2024" is 5 March. An invalid QDate means that none matched.
QDate parseDate(const QString &text)
{
    const QString t = text.trimmed();
    for (const char *fmt : {"dd/MM/yyyy", "d/M/yyyy", "yyyy-MM-dd", "dd/MM/yy", "yyyyMMdd"}) {
        QDate d = QDate::fromString(t, QLatin1String(fmt));
        if (d.isValid()) {
            // Qt reads a two-digit year as 19yy. Years below 1950 move up a century, so "24"
            // becomes 2024 and "49" becomes 2049, while "50" stays 1950.
            if (qstrcmp(fmt, "dd/MM/yy") == 0 && d.year() < 1950)
                d = d.addYears(100);
            return d;
        }
    }
    return QDate();
}

// Seconds may be left out, so "14:30" is 14:30:00. Failure is an invalid QTime, which differs from
// midnight, a valid result.
QTime parseTime(const QString &text)
{
    const QString t = text.trimmed();
    for (const char *fmt : {"hh:mm:ss", "h:mm:ss", "hh:mm", "h:mm", "hh:mm:ss.zzz"}) {
        const QTime v = QTime::fromString(t, QLatin1String(fmt));
        if (v.isValid())
            return v;
    }
    return QTime();
}

// Splits at the first space and parses both halves on their own: "05/03/2024 14:30" gives 5 March
// at 14:30:00. Text without a space is taken as a date alone and set to midnight. If either half
// fails, the whole text is tried as an ISO timestamp.
QDateTime parseDateTime(const QString &text)
{
    const QString t = text.trimmed();
    const qsizetype space = t.indexOf(u' ');
    if (space < 0) {
        const QDate d = parseDate(t);
        return d.isValid() ? wallClock(d, QTime(0, 0)) : QDateTime();
    }
    const QDate d = parseDate(t.left(space));
    const QTime tm = parseTime(t.mid(space + 1));
    if (!d.isValid() || !tm.isValid()) {
        const QDateTime iso = QDateTime::fromString(t, Qt::ISODateWithMs);
        return iso;
    }
    return wallClock(d, tm);
}

// Accepts Portuguese and English words, single letters and 1 or 0, ignoring case and outer spaces.
// Other text, including empty text, gives no value rather than false, so callers can refuse it.
std::optional<bool> parseBoolean(const QString &text)
{
    const QString t = text.trimmed().toUpper();
    if (t == QLatin1String("TRUE") || t == QLatin1String("T") || t == QLatin1String("S") || t == QLatin1String("SIM") ||
        t == QLatin1String("Y") || t == QLatin1String("YES") || t == QLatin1String("1"))
        return true;
    if (t == QLatin1String("FALSE") || t == QLatin1String("F") || t == QLatin1String("N") ||
        t == QLatin1String("NAO") || t == QString::fromUtf8("NÃO") || t == QLatin1String("NO") ||
        t == QLatin1String("0"))
        return false;
    return std::nullopt;
}

// The char types count as small integers here, not as text. A QChar is not among them, and
// convert() handles it as text.
bool isNumericMeta(int id)
{
    return isIntegerMetaType(id) || id == QMetaType::Char || id == QMetaType::SChar || id == QMetaType::UChar;
}

bool isDecimalVariant(const QVariant &v)
{
    return v.metaType() == QMetaType::fromType<Decimal>();
}

// The largest value with that many digits: precision 5 and scale 2 give 99999 units, or 999.99.
// Precision stops at 18 because 10^18 still fits in 64 bits and 10^19 does not. A precision of
// zero or less is treated as 18.
Decimal maxForPrecision(int precision, int scale)
{
    if (precision <= 0 || precision > 18)
        precision = 18;
    std::int64_t units = 1;
    for (int i = 0; i < precision; ++i)
        units *= 10;
    return Decimal::fromUnits(units - 1, scale);
}

} // namespace

// Declared ahead because variantToText() calls it before its definition.
QString valueToText(FieldType type, const QVariant &value);

namespace {
// Picks the format from the variant's own type, for values written to a field of another type.
// Without it a QDate stored in a string field would take Qt's ISO form instead of dd/MM/yyyy, and
// a bool would read "true" instead of "True".
QString variantToText(const QVariant &v)
{
    switch (v.metaType().id()) {
    case QMetaType::QDate:
        return valueToText(FieldType::Date, v);
    case QMetaType::QDateTime:
        return valueToText(FieldType::DateTime, v);
    case QMetaType::QTime:
        return valueToText(FieldType::Time, v);
    case QMetaType::Double:
    case QMetaType::Float:
        return valueToText(FieldType::Float, v);
    case QMetaType::Bool:
        return valueToText(FieldType::Boolean, v);
    case QMetaType::QByteArray:
        return QString::fromUtf8(v.toByteArray());
    default:
        return v.toString();
    }
}
} // namespace

// Formats by the field type given, not by the type inside the variant. Null gives empty text, so a
// caller that must tell null from empty has to test for it first.
QString valueToText(FieldType type, const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return QString();
    switch (type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
        return QString::number(value.toLongLong());
    case FieldType::Boolean:
        return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    case FieldType::Float:
        return floatToText(value.toDouble());
    case FieldType::Decimal:
        // A Decimal field's value may arrive as a plain number, which is then formatted as a
        // float.
        if (isDecimalVariant(value))
            return decimalToText(value.value<Decimal>());
        return floatToText(value.toDouble());
    case FieldType::Date:
        return value.toDate().toString(QStringLiteral("dd/MM/yyyy"));
    case FieldType::Time:
        return value.toTime().toString(QStringLiteral("HH:mm:ss"));
    case FieldType::DateTime: {
        const QDateTime dt = value.toDateTime();
        // Midnight is shown as a date alone. parseDateTime() reads such text back as midnight, so
        // the value survives the round trip. Milliseconds are dropped from the text in the other
        // case.
        if (dt.time() == QTime(0, 0))
            return dt.date().toString(QStringLiteral("dd/MM/yyyy"));
        return dt.toString(QStringLiteral("dd/MM/yyyy HH:mm:ss"));
    }
    case FieldType::Blob:
        // Latin-1 maps each byte to one character, so the text is as long as the data, whatever
        // the bytes are.
        if (value.metaType() == QMetaType::fromType<QByteArray>())
            return QString::fromLatin1(value.toByteArray());
        return value.toString();
    default:
        return value.toString();
    }
}

Field::Field(DataSet *dataSet, const FieldDef &def)
    : m_dataSet(dataSet)
    , m_def(def)
{}

// An invalid QVariant leaves that side without a bound of its own. The bounds apply to later
// writes through convert(); values already in the dataset are not checked again.
void Field::setRange(const QVariant &minValue, const QVariant &maxValue)
{
    m_minValue = minValue;
    m_maxValue = maxValue;
}

// Widths are in characters. Several follow from the longest text: "-32768" takes 6, "-2147483648"
// takes 11, "False" 5 and "dd/MM/yyyy" 10. A string field uses its size, but at least 1 so that
// its column does not vanish.
int Field::defaultDisplayWidth() const
{
    switch (m_def.type) {
    case FieldType::String:
    case FieldType::FixedChar:
        return qMax(1, m_def.size);
    case FieldType::SmallInt:
        return 6;
    case FieldType::Integer:
        return 11;
    case FieldType::LargeInt:
        return 15;
    case FieldType::Boolean:
        return 5;
    case FieldType::Float:
    case FieldType::Decimal:
        return 10;
    case FieldType::Date:
        return 10;
    case FieldType::Time:
        return 8;
    case FieldType::DateTime:
        return 18;
    default:
        return 10;
    }
}

bool Field::isNull() const
{
    return m_dataSet->cellIsNull(m_index);
}

QVariant Field::value() const
{
    return m_dataSet->readCell(m_index);
}

QString Field::asString() const
{
    switch (m_def.type) {
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::Memo:
        return m_dataSet->readString(m_index);
    // readDecimal() returns a plain Decimal, which cannot say "null", so null is tested first or
    // it could not be told from a number. The default branch needs no test because valueToText()
    // turns null into empty text.
    case FieldType::Decimal:
        if (isNull())
            return QString();
        return decimalToText(m_dataSet->readDecimal(m_index));
    default:
        return valueToText(m_def.type, value());
    }
}

qint64 Field::asLargeInt() const
{
    switch (m_def.type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
        return m_dataSet->readInt64(m_index);
    case FieldType::Boolean:
        return value().toBool() ? 1 : 0;
    case FieldType::Decimal:
        return isNull() ? 0 : m_dataSet->readDecimal(m_index).rescaled(0).toInt64();
    case FieldType::Float:
        // Halves round away from zero: 2.5 gives 3 and -2.5 gives -3.
        return isNull() ? 0 : std::llround(value().toDouble());
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::Memo: {
        // Blank text counts as 0, but other text must be a whole number: " 12 " gives 12, while
        // "12.5" throws.
        const QString s = asString().trimmed();
        if (s.isEmpty())
            return 0;
        bool ok = false;
        const qint64 v = s.toLongLong(&ok);
        if (!ok)
            throw DataSetError(messages::invalidInteger(s));
        return v;
    }
    default:
        // A type with no integer meaning throws when it holds a value; a null one reads as 0 like
        // the others.
        if (isNull())
            return 0;
        throw DataSetError(messages::fieldWrongType(m_def.name));
    }
}

// Narrows asLargeInt() with a check instead of a silent wrap: 3000000000 throws, since an int ends
// at 2147483647.
int Field::asInteger() const
{
    const qint64 v = asLargeInt();
    if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max())
        throw DataSetError(messages::outOfRange(QString::number(v), displayName(), QString::number(INT_MIN),
                                                QString::number(INT_MAX)));
    return static_cast<int>(v);
}

// Null is answered before the type is looked at, so a null date field gives 0.0 while a filled one
// throws. Integer, Boolean and Float fields take the default branch and use the variant's own
// conversion.
double Field::asFloat() const
{
    if (isNull())
        return 0.0;
    switch (m_def.type) {
    case FieldType::Decimal:
        return m_dataSet->readDecimal(m_index).toDouble();
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::Memo: {
        const QString s = asString();
        if (s.trimmed().isEmpty())
            return 0.0;
        const auto v = parseFloat(s);
        if (!v)
            throw DataSetError(messages::invalidFloat(s));
        return *v;
    }
    case FieldType::Date:
    case FieldType::Time:
    case FieldType::DateTime:
    case FieldType::Blob:
        throw DataSetError(messages::fieldWrongType(m_def.name));
    default:
        return value().toDouble();
    }
}

Decimal Field::asDecimal() const
{
    if (isNull())
        return Decimal();
    switch (m_def.type) {
    case FieldType::Decimal:
        return m_dataSet->readDecimal(m_index);
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
        return Decimal::fromInt(m_dataSet->readInt64(m_index));
    case FieldType::Float: {
        // Goes through 15-digit text so that a double of 0.1 becomes the decimal 0.1 and not its
        // long binary expansion. If that text does not parse, the value is converted directly with
        // a scale of 6.
        const auto d = Decimal::parse(QString::number(value().toDouble(), 'g', 15));
        if (d)
            return *d;
        return Decimal::fromDouble(value().toDouble(), 6);
    }
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::Memo: {
        const QString s = asString();
        if (s.trimmed().isEmpty())
            return Decimal();
        const auto d = parseNumber(s);
        if (!d)
            throw DataSetError(messages::invalidFloat(s));
        return *d;
    }
    case FieldType::Boolean:
        return Decimal(asBoolean() ? 1 : 0);
    default:
        throw DataSetError(messages::fieldWrongType(m_def.name));
    }
}

// Null and blank text give an invalid QDate; text that is filled but not a date throws. A DateTime
// field loses its time of day.
QDate Field::asDate() const
{
    if (isNull())
        return QDate();
    switch (m_def.type) {
    case FieldType::Date:
        return value().toDate();
    case FieldType::DateTime:
        return value().toDateTime().date();
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::Memo: {
        const QString s = asString();
        if (s.trimmed().isEmpty())
            return QDate();
        const QDate d = parseDate(s);
        if (!d.isValid())
            throw DataSetError(messages::invalidDate(s));
        return d;
    }
    default:
        throw DataSetError(messages::fieldWrongType(m_def.name));
    }
}

QTime Field::asTime() const
{
    if (isNull())
        return QTime();
    switch (m_def.type) {
    case FieldType::Time:
        return value().toTime();
    case FieldType::DateTime:
        return value().toDateTime().time();
    // A date carries no time, so it reads as midnight, matching what asDateTime() gives for the
    // same field.
    case FieldType::Date:
        return QTime(0, 0);
    case FieldType::String:
    case FieldType::FixedChar: {
        const QString s = asString();
        const QTime t = parseTime(s);
        if (!t.isValid())
            throw DataSetError(messages::invalidTime(s));
        return t;
    }
    default:
        throw DataSetError(messages::fieldWrongType(m_def.name));
    }
}

QDateTime Field::asDateTime() const
{
    if (isNull())
        return QDateTime();
    switch (m_def.type) {
    case FieldType::DateTime:
        return value().toDateTime();
    case FieldType::Date:
        return QDateTime(value().toDate(), QTime(0, 0));
    // A QDateTime needs a date to be valid, so a time alone is placed on 30/12/1899: 14:30 reads
    // as 30/12/1899 14:30. Code that compares such values must expect that day.
    case FieldType::Time:
        return QDateTime(QDate(1899, 12, 30), value().toTime());
    case FieldType::String:
    case FieldType::FixedChar: {
        const QString s = asString();
        const QDateTime dt = parseDateTime(s);
        if (!dt.isValid())
            throw DataSetError(messages::invalidDateTime(s));
        return dt;
    }
    default:
        throw DataSetError(messages::fieldWrongType(m_def.name));
    }
}

// Null reads as false, so use isNull() where the two must differ. Any non-zero integer is true.
// Float and Decimal fields are refused although the other numeric readers accept them.
bool Field::asBoolean() const
{
    if (isNull())
        return false;
    switch (m_def.type) {
    case FieldType::Boolean:
        return value().toBool();
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
        return m_dataSet->readInt64(m_index) != 0;
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::Memo: {
        const QString s = asString();
        const auto b = parseBoolean(s);
        if (!b)
            throw DataSetError(messages::invalidBoolean(s));
        return *b;
    }
    default:
        throw DataSetError(messages::fieldWrongType(m_def.name));
    }
}

// Values that are not bytes are given as the UTF-8 form of asString(), so an integer 42 yields the
// two characters "42" and not its binary form.
QByteArray Field::asBytes() const
{
    if (isNull())
        return QByteArray();
    const QVariant v = value();
    if (v.metaType() == QMetaType::fromType<QByteArray>())
        return v.toByteArray();
    return asString().toUtf8();
}

// A formatter replaces the default text completely, null included. It receives this field and
// should build on asString() or value(); calling displayText() on the same field would recurse
// without end.
QString Field::displayText() const
{
    if (displayFormatter)
        return displayFormatter(*this);
    return asString();
}

// Depends on the dataset for an earlier value: the base DataSet returns the current cell unless
// readOldCell() is overridden.
QVariant Field::oldValue() const
{
    return m_dataSet->readOldCell(m_index);
}

// Tests the converted value, while the original serves the message alone: text is quoted as it was
// typed, other values are formatted for the field's type. Null passes, since a range says nothing
// about a missing value. Throws DataSetError on failure.
void Field::checkRange(const QVariant &converted, const QVariant &original) const
{
    if (!converted.isValid())
        return;
    const QString valueText = original.metaType() == QMetaType::fromType<QString>()
                                  ? original.toString()
                                  : valueToText(m_def.type, converted);
    auto fail = [&](const QString &low, const QString &high) {
        throw DataSetError(messages::outOfRange(valueText, displayName(), low, high));
    };
    switch (m_def.type) {
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt: {
        const qint64 v = converted.toLongLong();
        // Starts from the limits of the field type, then lets a bound from setRange() take the
        // place of the limit on its side. A SmallInt with a minimum of 1 and no maximum accepts 1
        // to 32767.
        qint64 low = std::numeric_limits<qint64>::min();
        qint64 high = std::numeric_limits<qint64>::max();
        if (m_def.type == FieldType::SmallInt) {
            low = -32768;
            high = 32767;
        } else if (m_def.type == FieldType::Integer) {
            low = std::numeric_limits<int>::min();
            high = std::numeric_limits<int>::max();
        }
        if (m_minValue.isValid() || m_maxValue.isValid()) {
            if (m_minValue.isValid())
                low = m_minValue.toLongLong();
            if (m_maxValue.isValid())
                high = m_maxValue.toLongLong();
        }
        if (v < low || v > high)
            fail(QString::number(low), QString::number(high));
        break;
    }
    case FieldType::Float: {
        if (m_minValue.isValid() || m_maxValue.isValid()) {
            const double v = converted.toDouble();
            // The open lower side is minus max(), because min() of a double is the smallest
            // positive normal number and would shut out zero and all negative values.
            const double low = m_minValue.isValid() ? m_minValue.toDouble() : -std::numeric_limits<double>::max();
            const double high = m_maxValue.isValid() ? m_maxValue.toDouble() : std::numeric_limits<double>::max();
            if (v < low || v > high)
                fail(floatToText(low), floatToText(high));
        }
        break;
    }
    case FieldType::Decimal: {
        const Decimal v = converted.value<Decimal>();
        // Precision and scale set the default limits, so precision 5 with scale 2 accepts -999.99
        // to 999.99. A bound from setRange() is parsed from its text, and one that does not parse
        // leaves the default limit in force.
        Decimal high = maxForPrecision(m_def.precision, m_def.scale);
        Decimal low = -high;
        if (m_minValue.isValid())
            low = Decimal::parse(m_minValue.toString()).value_or(low);
        if (m_maxValue.isValid())
            high = Decimal::parse(m_maxValue.toString()).value_or(high);
        if (v < low || v > high)
            fail(decimalToText(low), decimalToText(high));
        break;
    }
    default:
        break;
    }
}

// Turns any incoming value into the form the field stores, with an invalid QVariant standing for
// null. Text that cannot be parsed and types with no meaning for the field throw DataSetError.
// Integer, Float and Decimal results leave the switch to pass through checkRange(); the other
// types return from inside it and have no range check.
QVariant Field::convert(const QVariant &value) const
{
    if (!value.isValid() || value.isNull())
        return QVariant();
    const int id = value.metaType().id();
    const bool isText = id == QMetaType::QString || id == QMetaType::QChar;
    const bool isDec = isDecimalVariant(value);
    QVariant out;
    switch (m_def.type) {
    case FieldType::String:
    case FieldType::FixedChar: {
        // An empty text is no value, as the platform's string fields hold it
        // (a required field left empty is refused on post).
        if (isText && value.toString().isEmpty())
            return QVariant();
        QString s = isDec ? value.value<Decimal>().toString() : variantToText(value);
        // Longer text is cut without an error: size 3 turns "ABCD" into "ABC". A size of zero or
        // less sets no limit. Text made of spaces is kept as it is, since just the empty text
        // counts as null.
        if (m_def.size > 0 && s.size() > m_def.size)
            s.truncate(m_def.size);
        return s;
    }
    case FieldType::Memo:
        // Both empty text and empty bytes become null. Unlike the string types, a memo is never
        // cut to the field's size.
        if ((isText && value.toString().isEmpty()) || (id == QMetaType::QByteArray && value.toByteArray().isEmpty()))
            return QVariant();
        if (id == QMetaType::QByteArray)
            return QString::fromUtf8(value.toByteArray());
        return isDec ? value.value<Decimal>().toString() : value.toString();
    case FieldType::Blob:
        if (id == QMetaType::QByteArray)
            return value.toByteArray().isEmpty() ? QVariant() : QVariant(value.toByteArray());
        return value.toString().toUtf8();
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
        // All integer fields store a qint64, whatever their declared width. The narrower limits of
        // SmallInt and Integer are applied by checkRange() at the end.
        if (isNumericMeta(id) || id == QMetaType::Bool) {
            out = QVariant(value.toLongLong());
        } else if (isDec) {
            out = QVariant(qint64(value.value<Decimal>().rescaled(0).toInt64()));
        } else if (id == QMetaType::Double || id == QMetaType::Float) {
            const double d = value.toDouble();
            // std::llround() has no defined result outside 64 bits, so the value is limited first.
            // The bound of 9.2e18 lies just under the true limit of about 9.22e18.
            if (!std::isfinite(d) || std::fabs(d) > 9.2e18)
                throw DataSetError(messages::invalidInteger(QString::number(d)));
            out = QVariant(static_cast<qint64>(std::llround(d)));
        } else if (isText) {
            const QString s = value.toString().trimmed();
            if (s.isEmpty())
                return QVariant();
            // Text is held to a stricter rule than numbers: a double of 12.7 is rounded to 13, but
            // the text "12.7" is refused.
            bool ok = false;
            const qint64 v = s.toLongLong(&ok);
            if (!ok)
                throw DataSetError(messages::invalidInteger(value.toString()));
            out = QVariant(v);
        } else {
            throw DataSetError(messages::fieldWrongType(m_def.name));
        }
        break;
    case FieldType::Boolean:
        // Non-zero integers become true. Float and Decimal values match neither branch and throw.
        if (id == QMetaType::Bool || isNumericMeta(id))
            return QVariant(value.toBool());
        if (isText) {
            if (value.toString().trimmed().isEmpty())
                return QVariant();
            const auto b = parseBoolean(value.toString());
            if (!b)
                throw DataSetError(messages::invalidBoolean(value.toString()));
            return QVariant(*b);
        }
        throw DataSetError(messages::fieldWrongType(m_def.name));
    case FieldType::Float:
        if (isDec) {
            out = QVariant(value.value<Decimal>().toDouble());
        } else if (isText) {
            if (value.toString().trimmed().isEmpty())
                return QVariant();
            const auto d = parseFloat(value.toString());
            if (!d)
                throw DataSetError(messages::invalidFloat(value.toString()));
            out = QVariant(*d);
        } else if (isNumericMeta(id) || id == QMetaType::Double || id == QMetaType::Float) {
            out = QVariant(value.toDouble());
        } else {
            throw DataSetError(messages::fieldWrongType(m_def.name));
        }
        break;
    case FieldType::Decimal: {
        Decimal d;
        if (isDec) {
            d = value.value<Decimal>();
        } else if (isText) {
            if (value.toString().trimmed().isEmpty())
                return QVariant();
            const auto p = parseNumber(value.toString());
            if (!p)
                throw DataSetError(messages::invalidFloat(value.toString()));
            d = *p;
        } else if (isNumericMeta(id)) {
            d = Decimal::fromInt(value.toLongLong());
        } else if (id == QMetaType::Double || id == QMetaType::Float) {
            const double v = value.toDouble();
            if (!std::isfinite(v))
                throw DataSetError(messages::invalidFloat(QString::number(v)));
            d = Decimal::fromDouble(v, m_def.scale);
        } else {
            throw DataSetError(messages::fieldWrongType(m_def.name));
        }
        // Each stored value gets the field's own scale, and this is done before checkRange() so
        // that the limits are tested against what will be stored. A failure to rescale is reported
        // as out of range, with empty limits because none have been worked out yet.
        try {
            out = QVariant::fromValue(d.rescaled(m_def.scale));
        } catch (const std::exception &) {
            throw DataSetError(messages::outOfRange(valueToText(FieldType::Decimal, QVariant::fromValue(d)),
                                                    displayName(), QString(), QString()));
        }
        break;
    }
    case FieldType::Date:
        if (id == QMetaType::QDate)
            return value.toDate().isValid() ? value : QVariant();
        // The time of day is dropped, so a Date field holds a pure date and equal days compare
        // equal.
        if (id == QMetaType::QDateTime)
            return value.toDateTime().isValid() ? QVariant(value.toDateTime().date()) : QVariant();
        if (isText) {
            if (value.toString().trimmed().isEmpty())
                return QVariant();
            const QDate d = parseDate(value.toString());
            if (!d.isValid())
                throw DataSetError(messages::invalidDate(value.toString()));
            return d;
        }
        throw DataSetError(messages::fieldWrongType(m_def.name));
    case FieldType::Time:
        if (id == QMetaType::QTime)
            return value.toTime().isValid() ? value : QVariant();
        // The date is dropped; 05/03/2024 14:30 is stored as 14:30.
        if (id == QMetaType::QDateTime)
            return QVariant(value.toDateTime().time());
        if (isText) {
            if (value.toString().trimmed().isEmpty())
                return QVariant();
            const QTime t = parseTime(value.toString());
            if (!t.isValid())
                throw DataSetError(messages::invalidTime(value.toString()));
            return t;
        }
        throw DataSetError(messages::fieldWrongType(m_def.name));
    case FieldType::DateTime:
        if (id == QMetaType::QDateTime) {
            const QDateTime dt = value.toDateTime();
            if (!dt.isValid())
                return QVariant();
            // Timestamps are kept as the wall-clock time the database holds.
            return wallClock(dt.date(), dt.time());
        }
        // A date without a time becomes midnight of that day. A QTime is not accepted, as it has
        // no date to go with it.
        if (id == QMetaType::QDate)
            return value.toDate().isValid() ? QVariant(wallClock(value.toDate(), QTime(0, 0))) : QVariant();
        if (isText) {
            if (value.toString().trimmed().isEmpty())
                return QVariant();
            const QDateTime dt = parseDateTime(value.toString());
            if (!dt.isValid())
                throw DataSetError(messages::invalidDateTime(value.toString()));
            return dt;
        }
        throw DataSetError(messages::fieldWrongType(m_def.name));
    // With no known type there is nothing to convert to or check against, so the value goes
    // through unchanged.
    case FieldType::Unknown:
        return value;
    }
    checkRange(out, value);
    return out;
}

// The single way in for all setters. The value is converted before anything is written, so a
// refused value throws with the cell untouched.
void Field::setValue(const QVariant &value)
{
    const DataSetState st = m_dataSet->state();
    if (st == DataSetState::Inactive)
        throw DataSetError(messages::closedDataSet());
    if (st != DataSetState::Edit && st != DataSetState::Insert && st != DataSetState::CalcFields)
        throw DataSetError(messages::notEditing());
    // Read-only binds ordinary edits but not the calc handler, which has to be able to fill fields
    // that users may not change.
    if (st != DataSetState::CalcFields && m_def.readOnly)
        throw DataSetError(messages::fieldReadOnly(displayName()));
    const QVariant converted = convert(value);
    // With no handler set, the read of the previous value is not needed and is skipped.
    if (!onValidate && !onChange) {
        m_dataSet->writeCell(m_index, converted);
        return;
    }
    const QVariant previous = m_dataSet->readCell(m_index);
    // The handlers get the Field and not the value, so the new value must already be in the cell
    // for them to see it. A handler that sets this same field comes back through here and is
    // called again, so it needs its own way to stop.
    m_dataSet->writeCell(m_index, converted);
    if (onValidate) {
        try {
            onValidate(*this);
        } catch (...) {
            // A throwing validator rejects the value: the previous one is put back, the same
            // exception goes on to the caller and onChange does not run. An exception from
            // onChange itself leaves the new value in place.
            m_dataSet->writeCell(m_index, convert(previous));
            throw;
        }
    }
    if (onChange)
        onChange(*this);
}

// The text is parsed by the field's type, so "1,5" sets a Float field to 1.5, and empty text sets
// a field to null for most types.
void Field::setAsString(const QString &text)
{
    setValue(QVariant(text));
}
// Takes 64 bits although asInteger() returns an int. A value too large for the field is refused by
// checkRange().
void Field::setAsInteger(qint64 value)
{
    setValue(QVariant(value));
}
void Field::setAsFloat(double value)
{
    setValue(QVariant(value));
}
void Field::setAsDecimal(const Decimal &value)
{
    setValue(QVariant::fromValue(value));
}
// An invalid date is stored as null instead of raising an error, so the result of asDate() on a
// null field can be passed on directly. The time and date-time setters do the same.
void Field::setAsDate(const QDate &value)
{
    setValue(value.isValid() ? QVariant(value) : QVariant());
}
void Field::setAsTime(const QTime &value)
{
    setValue(value.isValid() ? QVariant(value) : QVariant());
}
void Field::setAsDateTime(const QDateTime &value)
{
    setValue(value.isValid() ? QVariant(value) : QVariant());
}
void Field::setAsBoolean(bool value)
{
    setValue(QVariant(value));
}
// Meant for fields that can hold bytes or text. Numeric, Boolean and date or time fields throw
// DataSetError, as convert() has no rule for bytes there.
void Field::setAsBytes(const QByteArray &value)
{
    setValue(QVariant(value));
}
// Sets null through the normal path, so the state and read-only checks still apply and the
// handlers still run.
void Field::clear()
{
    setValue(QVariant());
}

} // namespace kvo::data
