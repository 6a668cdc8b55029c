/*
 * Packs a record's field values into one contiguous byte block and reads, compares and hashes
 * single fields straight from that block. RowLayout::build fixes the slot offsets first; encode
 * then writes a block with them, and the readers use the same offsets, so a block can only be read
 * through a layout built from the same types and scales. A text or blob slot holds just the end of
 * its bytes, and the start comes from the previous variable field. Blocks come from malloc or from
 * a RowArena, and the top bit of the leading size word tells RowFree which, so an arena has to
 * outlive the records cut from it.
 */
#include "core/data/RowStore.h"

#include <QDate>
#include <QDateTime>
#include <QHash>
#include <QTime>

#include <algorithm>
#include <cstring>
#include <stdexcept>

namespace kvo::data::detail {

namespace {

// RowFree reads this word from the very start of the block, so it has to stay first, ahead of the
// bitmaps.
constexpr std::uint32_t kHeader = 4; // total size of the block

// Slot widths must match the type that encode stores and the readers load: SmallInt takes four
// bytes because it is written as an int32, and Decimal takes eight for its int64 units.
std::uint32_t fixedWidth(FieldType t)
{
    switch (t) {
    case FieldType::Boolean:
        return 1;
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Date:
    case FieldType::Time:
        return 4;
    case FieldType::LargeInt:
    case FieldType::Float:
    case FieldType::Decimal:
    case FieldType::DateTime:
        return 8;
    default:
        return 4; // end offset of a variable value
    }
}

bool isVariable(FieldType t)
{
    return isTextType(t) || isBlobType(t) || t == FieldType::Unknown;
}

// Slots are packed without padding, so an Integer after a Boolean sits at an odd address; copying
// with memcpy avoids a misaligned access.
template <typename T> T load(const std::uint8_t *p)
{
    T v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <typename T> void store(std::uint8_t *p, T v)
{
    std::memcpy(p, &v, sizeof v);
}

constexpr qint64 kMsPerDay = 86400000;

// ORs all the code units together, so the result stays below 0x100 only if no unit has a high bit
// set. U+00E9 fits in one byte; a single U+20AC makes the whole text wide. An empty text fits.
bool fitsOneByte(const QString &s)
{
    const char16_t *p = reinterpret_cast<const char16_t *>(s.constData());
    const qsizetype n = s.size();
    char16_t acc = 0;
    for (qsizetype i = 0; i < n; ++i)
        acc |= p[i];
    return acc < 0x100;
}

// The text or bytes a value holds, without copying it.
const QString *textOf(const QVariant &v, QString &scratch)
{
    if (v.metaType().id() == QMetaType::QString)
        return static_cast<const QString *>(v.constData());
    scratch = v.toString();
    return &scratch;
}

const QByteArray *bytesOf(const QVariant &v, QByteArray &scratch)
{
    if (v.metaType().id() == QMetaType::QByteArray)
        return static_cast<const QByteArray *>(v.constData());
    scratch = v.toByteArray();
    return &scratch;
}

// Reads the value in place when the variant holds exactly T, and falls back to a QVariant
// conversion otherwise.
template <typename T> T as(const QVariant &v)
{
    if (v.metaType() == QMetaType::fromType<T>())
        return *static_cast<const T *>(v.constData());
    return v.value<T>();
}

int cmp(qint64 a, qint64 b)
{
    return a < b ? -1 : (a > b ? 1 : 0);
}

} // namespace

// Cuts the next piece from the newest chunk. When it doesn't fit, a new chunk is started and the
// tail of the old one stays unused; a request above 1 MiB gets a chunk of its own size. Existing
// chunks never move, so pointers handed out earlier stay valid.
std::uint8_t *RowArena::allocate(std::size_t bytes)
{
    // Rounds up to a multiple of 8 so that blocks start at 8-byte steps: 13 becomes 16, and 16
    // stays 16.
    bytes = (bytes + 7) & ~std::size_t(7);
    if (m_used + bytes > m_capacity) {
        const std::size_t chunk = std::max<std::size_t>(bytes, 1u << 20);
        m_chunks.push_back(std::make_unique<std::uint8_t[]>(chunk));
        m_used = 0;
        m_capacity = chunk;
    }
    std::uint8_t *p = m_chunks.back().get() + m_used;
    m_used += bytes;
    return p;
}

// Frees the memory under the arena's records. RowFree reads the size word even of an arena record,
// so the RowPtr objects pointing here must be destroyed before this call.
void RowArena::clear()
{
    m_chunks.clear();
    m_used = 0;
    m_capacity = 0;
}

// Lays out the size word, two bitmaps, then the slots in column order. Boolean, Integer, String
// gives one byte per bitmap, slots at 6, 7 and 11, and a fixed end of 15, where the variable bytes
// begin. A column without an entry in scales gets scale 0. Records encoded before a rebuild with
// other types can no longer be read.
void RowLayout::build(const std::vector<FieldType> &types, const std::vector<int> &scales)
{
    m_cols.clear();
    const auto n = std::uint32_t(types.size());
    m_bitmapBytes = (n + 7) / 8;
    std::uint32_t offset = kHeader + 2 * m_bitmapBytes;
    int lastVariable = -1;
    for (size_t i = 0; i < types.size(); ++i) {
        Col c{types[i], offset, i < scales.size() ? scales[i] : 0, isVariable(types[i]), lastVariable};
        if (c.variable)
            lastVariable = int(i);
        offset += fixedWidth(types[i]);
        m_cols.push_back(c);
    }
    m_fixedEnd = offset;
}

// Works in two passes: the first measures the variable bytes and notes which texts are wide, the
// second writes into a block of exactly that size. Both passes must treat a value alike, or the
// second would write past the end. The values array needs columnCount() entries, and the result
// owns its block unless an arena does.
RowPtr RowLayout::encode(const QVariant *values, RowArena *arena) const
{
    // First pass: the size of the variable part.
    std::uint32_t varBytes = 0;
    const int n = columnCount();
    // Up to 64 columns the flags live on the stack, which spares a heap allocation per record.
    std::uint8_t wideSmall[64];
    std::vector<std::uint8_t> wideLarge;
    std::uint8_t *wide = wideSmall;
    if (n > 64) {
        wideLarge.assign(size_t(n), 0);
        wide = wideLarge.data();
    }
    QString scratchText;
    QByteArray scratchBytes;
    for (int i = 0; i < n; ++i) {
        const Col &c = m_cols[size_t(i)];
        const QVariant &v = values[i];
        wide[i] = 0;
        if (!c.variable || !v.isValid())
            continue;
        if (c.type == FieldType::Blob) {
            varBytes += std::uint32_t(bytesOf(v, scratchBytes)->size());
        } else {
            const QString &s = *textOf(v, scratchText);
            if (fitsOneByte(s)) {
                varBytes += std::uint32_t(s.size());
            } else {
                wide[i] = 1;
                varBytes += std::uint32_t(s.size() * 2);
            }
        }
    }
    const std::uint32_t total = m_fixedEnd + varBytes;
    // The top bit of the size word is the arena flag, so a size that reaches it could not be told
    // apart from an arena record.
    if (total & kArenaBit)
        throw std::length_error("record too large");
    auto *row = arena ? arena->allocate(total) : static_cast<std::uint8_t *>(std::malloc(total));
    if (!row)
        throw std::bad_alloc();
    // Clears the bitmaps, which are only ever ORed into below, and leaves zero in the fixed-size
    // slots of null fields. The variable bytes need no clearing because the second pass fills
    // them.
    std::memset(row, 0, m_fixedEnd);
    store<std::uint32_t>(row, arena ? (total | kArenaBit) : total);
    std::uint8_t *nulls = row + kHeader;
    std::uint8_t *wides = nulls + m_bitmapBytes;
    std::uint32_t varPos = 0;
    std::uint8_t *var = row + m_fixedEnd;
    for (int i = 0; i < n; ++i) {
        const Col &c = m_cols[size_t(i)];
        const QVariant &v = values[i];
        std::uint8_t *slot = row + c.offset;
        // Storage-form values carry null as an invalid QVariant.
        if (!v.isValid()) {
            nulls[i / 8] |= std::uint8_t(1u << (i % 8));
            // A null text or blob still records the current end, since the next variable field
            // takes its start from here. For "ab", null, "c" the ends are 2, 2 and 3, so the third
            // field starts at 2 with length 1.
            if (c.variable)
                store<std::uint32_t>(slot, varPos);
            continue;
        }
        switch (c.type) {
        case FieldType::Boolean:
            *slot = v.toBool() ? 1 : 0;
            break;
        case FieldType::SmallInt:
        case FieldType::Integer:
            store<std::int32_t>(
                slot, std::int32_t(v.metaType().id() == QMetaType::LongLong ? as<qint64>(v) : v.toLongLong()));
            break;
        case FieldType::LargeInt:
            store<std::int64_t>(slot, v.metaType().id() == QMetaType::LongLong ? as<qint64>(v) : v.toLongLong());
            break;
        case FieldType::Float:
            store<double>(slot, v.metaType().id() == QMetaType::Double ? as<double>(v) : v.toDouble());
            break;
        case FieldType::Decimal: {
            const Decimal d = v.metaType() == QMetaType::fromType<Decimal>()
                                  ? as<Decimal>(v)
                                  : Decimal::parse(v.toString()).value_or(Decimal());
            // Only the units are stored and the scale is the column's, so a value with another
            // scale is rescaled first. This also lets compare order two records by their units
            // alone.
            store<std::int64_t>(slot, d.scale() == c.scale ? d.units() : d.rescaled(c.scale).units());
            break;
        }
        case FieldType::Date:
            store<std::int32_t>(slot, std::int32_t(as<QDate>(v).toJulianDay()));
            break;
        case FieldType::Time:
            store<std::int32_t>(slot, as<QTime>(v).msecsSinceStartOfDay());
            break;
        case FieldType::DateTime: {
            const QDateTime dt = as<QDateTime>(v);
            // Date and time become one count of milliseconds from Julian day 0, which orders
            // chronologically as a plain integer. No time zone or offset is stored.
            store<std::int64_t>(slot, dt.date().toJulianDay() * kMsPerDay + dt.time().msecsSinceStartOfDay());
            break;
        }
        case FieldType::Blob: {
            const QByteArray &b = *bytesOf(v, scratchBytes);
            std::memcpy(var + varPos, b.constData(), size_t(b.size()));
            varPos += std::uint32_t(b.size());
            store<std::uint32_t>(slot, varPos);
            break;
        }
        default: {
            const QString &s = *textOf(v, scratchText);
            if (wide[i]) {
                wides[i / 8] |= std::uint8_t(1u << (i % 8));
                std::memcpy(var + varPos, s.constData(), size_t(s.size()) * 2);
                varPos += std::uint32_t(s.size() * 2);
            } else {
                const char16_t *src = reinterpret_cast<const char16_t *>(s.constData());
                std::uint8_t *dst = var + varPos;
                for (qsizetype k = 0; k < s.size(); ++k)
                    dst[k] = std::uint8_t(src[k]);
                varPos += std::uint32_t(s.size());
            }
            store<std::uint32_t>(slot, varPos);
            break;
        }
        }
    }
    return RowPtr(row);
}

// Masks out the arena flag. The result is the encoded size, without the bytes the arena adds by
// rounding up.
std::uint32_t RowLayout::sizeOf(const std::uint8_t *row)
{
    return load<std::uint32_t>(row) & ~kArenaBit;
}

// Column 10 is bit 2 of byte 1 in the null bitmap.
bool RowLayout::isNull(const std::uint8_t *row, int col) const
{
    return (row[kHeader + std::uint32_t(col / 8)] >> (col % 8)) & 1;
}

bool RowLayout::isWide(const std::uint8_t *row, int col) const
{
    return (row[kHeader + m_bitmapBytes + std::uint32_t(col / 8)] >> (col % 8)) & 1;
}

// Returns the field's bytes inside the record, not a copy and without a terminator, so they last
// only as long as the record. The length is in bytes, twice the number of code units for a wide
// text, and 0 for a null field.
const std::uint8_t *RowLayout::varData(const std::uint8_t *row, int col, std::uint32_t &length) const
{
    const Col &c = m_cols[size_t(col)];
    const std::uint32_t end = load<std::uint32_t>(row + c.offset);
    const std::uint32_t start =
        c.prevVariable < 0 ? 0 : load<std::uint32_t>(row + m_cols[size_t(c.prevVariable)].offset);
    length = end - start;
    return row + m_fixedEnd + start;
}

// A null field gives a null QString, so callers that must tell null from empty text can check
// isNull on the record.
QString RowLayout::string(const std::uint8_t *row, int col) const
{
    if (isNull(row, col))
        return QString();
    std::uint32_t len = 0;
    const std::uint8_t *p = varData(row, col, len);
    if (isWide(row, col)) {
        QString s(qsizetype(len / 2), Qt::Uninitialized);
        std::memcpy(s.data(), p, len);
        return s;
    }
    return QString::fromLatin1(reinterpret_cast<const char *>(p), qsizetype(len));
}

// Returns the stored number as it is: the Julian day for Date, milliseconds since midnight for
// Time, unscaled units for Decimal. A Float is truncated toward zero. Null, text and blob fields
// give 0, so 0 alone doesn't prove a stored zero.
qint64 RowLayout::int64(const std::uint8_t *row, int col) const
{
    if (isNull(row, col))
        return 0;
    const Col &c = m_cols[size_t(col)];
    switch (c.type) {
    case FieldType::Boolean:
        return row[c.offset];
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::Date:
    case FieldType::Time:
        return load<std::int32_t>(row + c.offset);
    case FieldType::LargeInt:
    case FieldType::Decimal:
    case FieldType::DateTime:
        return load<std::int64_t>(row + c.offset);
    case FieldType::Float:
        return qint64(load<double>(row + c.offset));
    default:
        return 0;
    }
}

// Reads the slot as a double without looking at the column type, so it is meant for Float columns
// only; other slots hold different bit patterns or are narrower.
double RowLayout::float64(const std::uint8_t *row, int col) const
{
    if (isNull(row, col))
        return 0;
    return load<double>(row + m_cols[size_t(col)].offset);
}

// Takes the slot as int64 units at the column's scale without checking the type, so the column
// must be a Decimal.
Decimal RowLayout::decimal(const std::uint8_t *row, int col) const
{
    if (isNull(row, col))
        return Decimal();
    const Col &c = m_cols[size_t(col)];
    return Decimal::fromUnits(load<std::int64_t>(row + c.offset), c.scale);
}

// Gives back the form that encode accepts: null is an invalid QVariant and all integer types come
// out as qint64, so values can be read, changed and encoded again.
QVariant RowLayout::value(const std::uint8_t *row, int col) const
{
    if (isNull(row, col))
        return QVariant();
    const Col &c = m_cols[size_t(col)];
    const std::uint8_t *slot = row + c.offset;
    switch (c.type) {
    case FieldType::Boolean:
        return QVariant(bool(*slot));
    case FieldType::SmallInt:
    case FieldType::Integer:
        return QVariant(qint64(load<std::int32_t>(slot)));
    case FieldType::LargeInt:
        return QVariant(qint64(load<std::int64_t>(slot)));
    case FieldType::Float:
        return QVariant(load<double>(slot));
    case FieldType::Decimal:
        return QVariant::fromValue(Decimal::fromUnits(load<std::int64_t>(slot), c.scale));
    case FieldType::Date:
        return QVariant(QDate::fromJulianDay(load<std::int32_t>(slot)));
    case FieldType::Time:
        return QVariant(QTime::fromMSecsSinceStartOfDay(load<std::int32_t>(slot)));
    case FieldType::DateTime: {
        const qint64 v = load<std::int64_t>(slot);
        qint64 day = v / kMsPerDay;
        qint64 ms = v % kMsPerDay;
        // Division truncates toward zero, so moments before Julian day 0 need a correction. For -1
        // the quotient is 0 and the remainder -1, which becomes day -1 and 86399999 ms.
        if (ms < 0) {
            ms += kMsPerDay;
            --day;
        }
        return QVariant(wallClock(QDate::fromJulianDay(day), QTime::fromMSecsSinceStartOfDay(int(ms))));
    }
    case FieldType::Blob: {
        std::uint32_t len = 0;
        const std::uint8_t *p = varData(row, col, len);
        return QVariant(QByteArray(reinterpret_cast<const char *>(p), qsizetype(len)));
    }
    default:
        return QVariant(string(row, col));
    }
}

// Both records must have been encoded with this layout. Two nulls count as equal, which keeps the
// order consistent for sorting.
int RowLayout::compare(const std::uint8_t *a, const std::uint8_t *b, int col, bool caseInsensitive) const
{
    const bool na = isNull(a, col);
    const bool nb = isNull(b, col);
    if (na || nb)
        return na == nb ? 0 : (na ? -1 : 1);
    const Col &c = m_cols[size_t(col)];
    switch (c.type) {
    case FieldType::Float: {
        const double x = load<double>(a + c.offset);
        const double y = load<double>(b + c.offset);
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::Memo: {
        // When both texts are stored one byte a character, the bytes are the code units
        // themselves, so memcmp gives the same order as a case-sensitive QString comparison
        // without building strings.
        if (!caseInsensitive && !isWide(a, col) && !isWide(b, col)) {
            std::uint32_t la = 0;
            std::uint32_t lb = 0;
            const std::uint8_t *pa = varData(a, col, la);
            const std::uint8_t *pb = varData(b, col, lb);
            const int r = std::memcmp(pa, pb, std::min(la, lb));
            if (r != 0)
                return r < 0 ? -1 : 1;
            // With a common prefix the shorter text comes first: "ab" and "abc" agree on two
            // bytes, then 2 against 3 gives -1.
            return cmp(la, lb);
        }
        const int r =
            QString::compare(string(a, col), string(b, col), caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive);
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    case FieldType::Blob: {
        const QByteArray x = value(a, col).toByteArray();
        const QByteArray y = value(b, col).toByteArray();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    // The remaining fixed-size types order by their stored integers; decimals can because both
    // records share the column's scale.
    default:
        return cmp(int64(a, col), int64(b, col));
    }
}

// Uses the same null rule and the same sign convention as compare, with the record on the left: -1
// means the record's field sorts before the value.
int RowLayout::compareValue(const std::uint8_t *row, int col, const QVariant &value, bool caseInsensitive,
                            bool partial) const
{
    const bool nr = isNull(row, col);
    const bool nv = !value.isValid() || value.isNull();
    if (nr || nv)
        return nr == nv ? 0 : (nr ? -1 : 1);
    const Col &c = m_cols[size_t(col)];
    switch (c.type) {
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::Memo: {
        const QString s = string(row, col);
        const QString v = value.toString();
        const Qt::CaseSensitivity cs = caseInsensitive ? Qt::CaseInsensitive : Qt::CaseSensitive;
        // A partial match makes any text that begins with the value equal to it, so "Smith"
        // against "Smi" gives 0 while "Small" gives -1. Only text fields look at this flag.
        if (partial)
            return s.startsWith(v, cs) ? 0 : (QString::compare(s, v, cs) < 0 ? -1 : 1);
        const int r = QString::compare(s, v, cs);
        return r < 0 ? -1 : (r > 0 ? 1 : 0);
    }
    case FieldType::Float: {
        const double x = float64(row, col);
        const double y = value.toDouble();
        return x < y ? -1 : (x > y ? 1 : 0);
    }
    // The value may have a different scale from the column, so whole decimals are compared here
    // rather than units.
    case FieldType::Decimal:
        return Decimal::compare(decimal(row, col), value.value<Decimal>());
    case FieldType::Date:
        return cmp(int64(row, col), value.toDate().toJulianDay());
    case FieldType::Time:
        return cmp(int64(row, col), value.toTime().msecsSinceStartOfDay());
    case FieldType::DateTime: {
        const QDateTime dt = value.toDateTime();
        // Must stay the same formula as in encode, or equal moments would no longer compare as
        // equal.
        return cmp(int64(row, col), dt.date().toJulianDay() * kMsPerDay + dt.time().msecsSinceStartOfDay());
    }
    case FieldType::Boolean:
        return cmp(int64(row, col), value.toBool() ? 1 : 0);
    case FieldType::Blob: {
        const QByteArray x = this->value(row, col).toByteArray();
        const QByteArray y = value.toByteArray();
        return x < y ? -1 : (y < x ? 1 : 0);
    }
    default:
        return cmp(int64(row, col), value.toLongLong());
    }
}

// Hashes of two records can be matched only when both were made with the same caseInsensitive
// setting. A null field gets a fixed hash, so nulls fall together as they do in compare.
std::size_t RowLayout::hash(const std::uint8_t *row, int col, bool caseInsensitive) const
{
    if (isNull(row, col))
        return 0x9e3779b9u;
    const Col &c = m_cols[size_t(col)];
    if (c.variable) {
        if (c.type == FieldType::Blob)
            return qHash(value(row, col).toByteArray());
        const QString s = string(row, col);
        // Folding case first makes texts that differ only in case hash alike, in line with a
        // case-insensitive compare.
        return qHash(caseInsensitive ? s.toCaseFolded() : s);
    }
    if (c.type == FieldType::Float)
        return qHash(float64(row, col));
    // Hashes the stored integer, so a Decimal is hashed by its units; equal amounts agree because
    // the column has a single scale.
    return qHash(int64(row, col));
}

} // namespace kvo::data::detail
