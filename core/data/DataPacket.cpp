/*
 * Converts a table (fields, rows and primary key) to and from a packet in a binary or an XML form.
 * readDataPacket picks the form from the first bytes, and both readers build the field list first,
 * because a row's values can only be interpreted through it. Rows then pass through ChangeMerge,
 * which folds the packet's change log into the final rows; the writers therefore emit plain rows
 * without a log. Damaged input ends in a PacketError that names the source, mostly raised by fail.
 * The two file functions move bytes only, and the caller combines them with the packet functions.
 */
#include "core/data/DataPacket.h"

#include "core/Decimal.h"
#include "core/data/DataErrors.h"
#include "core/platform/ArquivoSeguro.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QHash>
#include <QStringDecoder>
#include <QTime>
#include <QXmlStreamReader>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <limits>
#include <optional>

namespace kvo::data {

namespace {

// ---- Windows-1252, the code page of the accounting product's packets ----

const char16_t kCp1252High[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

// Bytes 0x80 to 0x9F go through the table, the others equal their Unicode code point: 0x80 becomes
// U+20AC and 0xE9 stays U+00E9. One byte gives exactly one UTF-16 unit, so the string can be sized
// beforehand and left uninitialised until the loop fills it.
QString fromCp1252(const char *p, qsizetype n)
{
    QString s(n, Qt::Uninitialized);
    char16_t *out = reinterpret_cast<char16_t *>(s.data());
    for (qsizetype i = 0; i < n; ++i) {
        const auto c = static_cast<unsigned char>(p[i]);
        out[i] = (c >= 0x80 && c < 0xA0) ? kCp1252High[c - 0x80] : char16_t(c);
    }
    return s;
}

QString fromCp1252(const QByteArray &b)
{
    return fromCp1252(b.constData(), b.size());
}

/// The byte of a character in Windows-1252, or -1 when it has none.
int cp1252Byte(char16_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return c;
    // The table is searched backwards from character to byte: U+20AC stands at index 0 and gives
    // 0x80, U+0178 at index 31 and gives 0x9F.
    for (int i = 0; i < 32; ++i)
        if (kCp1252High[i] == c && !(c >= 0x80 && c < 0xA0))
            return 0x80 + i;
    return -1;
}

// Gives one byte per UTF-16 unit, with a question mark where the code page has no byte. A
// character above U+FFFF is two units and so becomes two question marks. Because the length never
// changes, a text cut to n units beforehand takes n bytes.
QByteArray toCp1252(const QString &s)
{
    QByteArray out(s.size(), Qt::Uninitialized);
    const char16_t *p = reinterpret_cast<const char16_t *>(s.constData());
    for (qsizetype i = 0; i < s.size(); ++i) {
        const int b = cp1252Byte(p[i]);
        out[i] = char(b < 0 ? '?' : b);
    }
    return out;
}

/// Characters of a wide string, wherever in the packet they stand.
QString fromUtf16Le(const char *p, qsizetype n)
{
    // n counts characters, not bytes, so the caller must already have checked that 2 * n bytes are
    // there.
    QString s(n, Qt::Uninitialized);
    for (qsizetype i = 0; i < n; ++i)
        s[i] = QChar(qFromLittleEndian<quint16>(p + 2 * i));
    return s;
}

// Never returns, which lets functions with a result end in a call to it. Both placeholders are
// filled by a single arg() call, so a percent sign followed by a digit in a file name is not taken
// for a placeholder.
[[noreturn]] void fail(const QString &source, const QString &what)
{
    const QString name = source.isEmpty() ? QStringLiteral("(memória)") : source;
    throw PacketError(QStringLiteral("O arquivo \"%1\" não é um pacote de dados válido: %2.").arg(name, what));
}

/// A table's fields have names, each its own (as a dataset needs them).
void addField(FieldDefs &fields, const FieldDef &f, const QString &source)
{
    // Case is ignored, so ID and Id count as the same name; keyNumbers looks up key fields in the
    // same way and would find only the first of two such fields.
    if (f.name.isEmpty())
        fail(source, QStringLiteral("campo sem nome"));
    for (const FieldDef &other : fields)
        if (other.name.compare(f.name, Qt::CaseInsensitive) == 0)
            fail(source, QStringLiteral("campo %1 repetido").arg(f.name));
    fields << f;
}

/// A text as the platform stores it: a C string, so an empty text written
/// as one NUL byte is empty and nothing after a NUL belongs to it.
QString untilNul(QString s)
{
    const qsizetype z = s.indexOf(QChar(0));
    if (z >= 0)
        s.truncate(z);
    return s;
}

// Only String and FixedChar values with a positive size are cut; a Memo keeps its full length. The
// limit counts UTF-16 units, which toCp1252 turns into the same number of bytes.
QString cutText(const FieldDef &f, const QVariant &v)
{
    QString s = v.toString();
    if ((f.type == FieldType::String || f.type == FieldType::FixedChar) && f.size > 0 && s.size() > f.size)
        s.truncate(f.size);
    return s;
}

// A value already held as a Decimal is used directly, anything else goes through its text. Text
// that does not parse becomes a default-constructed Decimal. The result is brought to the
// requested scale, which writeBcd and xmlText rely on.
Decimal toDecimal(const QVariant &v, int scale)
{
    Decimal d = v.metaType() == QMetaType::fromType<Decimal>() ? v.value<Decimal>()
                                                               : Decimal::parse(v.toString()).value_or(Decimal());
    return d.rescaled(scale);
}

// Days as the binary form counts them: 1 January of year 1 is day 1.
const qint64 kDayOne = QDate(1, 1, 1).toJulianDay();
// 24 * 60 * 60 * 1000. A timestamp is the day number times this plus the milliseconds of the day,
// so division gives back the day and the remainder the time.
constexpr qint64 kMsPerDay = 86400000;
// The calendar of the platform ends on 31 December 9999 (day 3652059).
constexpr qint64 kLastDay = 3652059;

// ---- binary form ---------------------------------------------------------

const unsigned char kSignature[4] = {0x96, 0x19, 0xE0, 0xBD};

// The low six bits hold the kind and the flags lie above them, hence the mask 0x3F before a
// comparison. With BinVarying the size that goes with the type is the width of a length prefix,
// not the length of the data: BinString | BinVarying with size 2 means a two-byte length followed
// by the characters.
enum BinType : std::uint16_t {
    BinInt = 1,
    BinUInt = 2,
    BinBool = 3,
    BinFloat = 4,
    BinBcd = 5,
    BinDate = 6,
    BinTime = 7,
    BinTimestamp = 8,
    BinString = 9,
    BinWideString = 10,
    BinBytes = 11,
    BinVarying = 0x40,
    BinArray = 0x80,
};

// Single bits, so one field can combine them: hidden and required together give 0x05.
enum BinAttr : std::uint16_t { AttrHidden = 0x01, AttrReadOnly = 0x02, AttrRequired = 0x04 };

// One byte for the digit count, one for sign and places, then 32 bytes with two digits each: 1 + 1
// + 32 = 34, room for 64 digits.
constexpr int kBcdSize = 34;

// Appends to one growing buffer. Numbers are copied as they lie in memory, the counterpart of
// Reader::get, and nothing is padded or aligned; the meaning of a byte depends only on the order
// of the calls.
class Writer
{
public:
    QByteArray bytes;
    void u8(std::uint8_t v) { bytes.append(char(v)); }
    void u16(std::uint16_t v) { raw(&v, 2); }
    void i32(std::int32_t v) { raw(&v, 4); }
    void i64(std::int64_t v) { raw(&v, 8); }
    void f64(double v) { raw(&v, 8); }
    void raw(const void *p, qsizetype n) { bytes.append(static_cast<const char *>(p), n); }
    // The length is a single byte, so the text is cut to 255 bytes before its size is written;
    // otherwise the size and the bytes after it would disagree.
    void name(const QString &s)
    {
        const QByteArray b = toCp1252(s).left(255);
        u8(std::uint8_t(b.size()));
        bytes.append(b);
    }
    // The width must be the one binaryFieldType put into the field's header, because the reader
    // takes that many bytes for the length.
    void prefix(std::uint32_t len, int width)
    {
        if (width == 1)
            u8(std::uint8_t(len));
        else if (width == 2)
            u16(std::uint16_t(len));
        else
            i32(std::int32_t(len));
    }
    // Layout of a property with one value: name, size of the value in bytes, type, value. readProp
    // reads the parts in this order.
    void propU16(const char *n, std::uint16_t v)
    {
        name(QString::fromLatin1(n));
        u16(2);
        u16(BinUInt);
        u16(v);
    }
    void propText(const char *n, const QString &v)
    {
        name(QString::fromLatin1(n));
        // The type is varying, so this 1 is the width of the length prefix written by u8 below,
        // not the length of the text.
        u16(1);
        u16(BinString | BinVarying);
        const QByteArray b = toCp1252(v);
        u8(std::uint8_t(b.size()));
        bytes.append(b);
    }
};

// Walks through the packet with one cursor. Reads go through take(), which checks the remaining
// bytes first, so a truncated packet ends in a PacketError instead of a read past the buffer. The
// bytes are held by reference and the pointers from take() lead into them, so the array must
// outlive the reader and stay unchanged.
class Reader
{
public:
    Reader(const QByteArray &b, const QString &source)
        : m_b(b)
        , m_source(source)
    {}
    // Public because readBinary moves it to the end of the header, past anything it did not read.
    qsizetype pos = 0;
    void need(qsizetype n) const
    {
        // A negative count is refused like one that runs past the end, so pos can never move
        // backwards through take().
        if (n < 0 || pos + n > m_b.size())
            fail(m_source, QStringLiteral("conteúdo truncado"));
    }
    const char *take(qsizetype n)
    {
        need(n);
        const char *p = m_b.constData() + pos;
        pos += n;
        return p;
    }
    // Values stand at any offset in the packet, so they are copied out with memcpy; reading them
    // through a cast pointer could be a misaligned access.
    template <typename T> T get()
    {
        T v;
        std::memcpy(&v, take(sizeof v), sizeof v);
        return v;
    }
    QString name()
    {
        const auto n = get<std::uint8_t>();
        return fromCp1252(take(n), n);
    }
    // Accepts widths 1, 2 and 4, and fails on any other, including 0, since without a length the
    // position of the next value is unknown.
    std::uint32_t prefix(int width)
    {
        if (width == 1)
            return get<std::uint8_t>();
        if (width == 2)
            return get<std::uint16_t>();
        if (width == 4)
            return get<std::uint32_t>();
        fail(m_source, QStringLiteral("tamanho de prefixo desconhecido"));
    }
    const QString &source() const { return m_source; }

private:
    const QByteArray &m_b;
    QString m_source;
};

// def is what the packet hands on, while size and type keep the raw numbers of the header. The row
// loop needs both: a LargeInt may be stored in 4 or 8 bytes, and a String in single-byte or wide
// characters.
struct BinField
{
    FieldDef def;
    std::uint16_t size = 0;
    std::uint16_t type = 0;
};

// Chooses the stored type and size for writing, the counterpart of the type switch in readBinary.
// For varying types the size is the prefix width: a String of 300 characters gets 2, one of 100
// gets 1. The row loop of writeBinary must use the same widths, or the reader loses its place.
void binaryFieldType(const FieldDef &f, std::uint16_t &type, std::uint16_t &size)
{
    switch (f.type) {
    case FieldType::String:
        type = BinString | BinVarying;
        size = f.size > 255 ? 2 : 1;
        break;
    case FieldType::FixedChar:
        type = BinString;
        // At least one byte, and the row loop pads the value to the same qMax(1, f.size); the two
        // expressions have to stay equal.
        size = std::uint16_t(qMax(1, f.size));
        break;
    case FieldType::SmallInt:
        type = BinInt;
        size = 2;
        break;
    case FieldType::Integer:
        type = BinInt;
        size = 4;
        break;
    case FieldType::LargeInt:
        type = BinInt;
        size = 8;
        break;
    case FieldType::Boolean:
        type = BinBool;
        size = 2;
        break;
    case FieldType::Float:
        type = BinFloat;
        size = 8;
        break;
    case FieldType::Decimal:
        type = BinBcd;
        size = kBcdSize;
        break;
    case FieldType::Date:
        type = BinDate;
        size = 4;
        break;
    case FieldType::Time:
        type = BinTime;
        size = 4;
        break;
    case FieldType::DateTime:
        type = BinTimestamp;
        size = 8;
        break;
    case FieldType::Memo:
    case FieldType::Blob:
    case FieldType::Unknown:
        // Memo and Blob share this type and are told apart by the SUBTYPE property. An Unknown
        // field gets no such property and is therefore read back as a Blob.
        type = BinBytes | BinVarying;
        size = 4;
        break;
    }
}

// Stores the digit count, then a byte with the sign in 0x80 and the places in the low six bits,
// then two digits per byte with the first in the high half. For -1.50 at scale 2 the units are
// -150, the digits 150, and the bytes start 03 82 15 00; the rest stays zero.
void writeBcd(Writer &w, const Decimal &d, int scale)
{
    unsigned char bcd[kBcdSize] = {};
    const Decimal v = d.rescaled(scale);
    QString digits = QString::number(v.units() < 0 ? -(v.units() + 1) + 1ULL : quint64(v.units()));
    // The magnitude is taken as -(units + 1) and then one more as an unsigned number, because
    // negating the lowest 64-bit value directly would overflow.
    if (v.units() < 0)
        digits = QString::number(quint64(-(v.units() + 1)) + 1);
    // At least the places plus one integer digit.
    while (digits.size() < scale + 1)
        digits.prepend(u'0');
    // The count includes the zeros put in front: 0.05 at scale 2 has units 5, is padded to 005 and
    // counts 3 digits. readBcd refuses a number with more places than digits.
    bcd[0] = std::uint8_t(digits.size());
    bcd[1] = std::uint8_t((v.units() < 0 ? 0x80 : 0) | (scale & 0x3F));
    for (qsizetype i = 0; i < digits.size() && i < 64; ++i) {
        const auto n = std::uint8_t(digits[i].unicode() - u'0');
        if (i % 2 == 0)
            bcd[2 + i / 2] |= std::uint8_t(n << 4);
        else
            bcd[2 + i / 2] |= n;
    }
    w.raw(bcd, kBcdSize);
}

/// The places of a decimal field; more than the layer keeps are cut.
int decimalScale(qint64 decimals, const QString &field, const QString &source)
{
    if (decimals < 0)
        fail(source, QStringLiteral("número de casas decimais inválido no campo %1").arg(field));
    return int(qMin<qint64>(decimals, Decimal::MaxScale));
}

/// A value at its field's places; one too big for them is a damaged packet.
Decimal fitScale(const Decimal &d, const FieldDef &f, const QString &source)
{
    // Caught here rather than left to readDataPacket, because only here can the message name the
    // field.
    try {
        return d.rescaled(f.scale);
    } catch (const std::exception &) {
        fail(source, QStringLiteral("valor grande demais para as casas decimais do campo %1").arg(f.name));
    }
}

// The pointer must lead to kBcdSize bytes. The bytes 03 82 15 00 give the digits 1, 5, 0, two
// places and a set sign bit, so units -150 at scale 2. More than 64 digits would run past the 32
// digit bytes and are refused before the loop.
Decimal readBcd(const char *p, const QString &source)
{
    const auto precision = static_cast<unsigned char>(p[0]);
    const auto sign = static_cast<unsigned char>(p[1]);
    const int places = sign & 0x3F;
    if (precision > 64 || places > precision)
        fail(source, QStringLiteral("número decimal inválido"));
    std::int64_t units = 0;
    for (int i = 0; i < precision; ++i) {
        const auto byte = static_cast<unsigned char>(p[2 + i / 2]);
        const int n = i % 2 == 0 ? byte >> 4 : byte & 0x0F;
        if (n > 9)
            fail(source, QStringLiteral("número decimal inválido"));
        // Tested before the multiplication: units * 10 + n fits only while units is at most (max -
        // n) / 10.
        if (units > (std::numeric_limits<std::int64_t>::max() - n) / 10)
            fail(source, QStringLiteral("número decimal grande demais"));
        units = units * 10 + n;
    }
    int scale = places;
    // Places beyond the layer's limit are cut, not rounded: with one place too many, units 1239
    // become 123.
    while (scale > Decimal::MaxScale) {
        units /= 10;
        --scale;
    }
    return Decimal::fromUnits((sign & 0x80) ? -units : units, scale);
}

/// The records of a packet as stored, merged with its change log: a
/// modified record takes the place of its original (the order a user of the
/// file sees), a deleted one goes with its original. The log lists triples
/// (record, original record, kind) numbered from 1; without an entry, a
/// modification changes the last original before it.
class ChangeMerge
{
public:
    // Turns numbers from 1 into indexes from 0, so the triple (3, 1, 8) is kept as 2 to 0. An
    // entry counts only when its original comes before the record; this is what makes the
    // replacement chains in merged() end. The third number is not used, and an incomplete triple
    // at the end is ignored.
    explicit ChangeMerge(const QList<qint64> &log)
    {
        for (qsizetype i = 0; i + 2 < log.size(); i += 3)
            if (log[i] > 0 && log[i + 1] > 0 && log[i + 1] < log[i] && log[i] <= std::numeric_limits<int>::max())
                m_logged.insert(int(log[i] - 1), int(log[i + 1] - 1));
    }

    /// The record the next one changes, or nullptr.
    const QVariantList *originalOfNext(int status) const
    {
        // The next record's index is the number of records so far, so this has to be asked before
        // add() is called for that record. The returned pointer leads into m_rows, which add() may
        // move.
        const int o = originalIndex(int(m_rows.size()), status);
        return o >= 0 ? &m_rows[size_t(o)] : nullptr;
    }

    // Records must come in the order of the packet and without gaps, deleted ones too, because the
    // change log refers to them by position.
    void add(int status, QVariantList row)
    {
        const int k = int(m_rows.size());
        // Determined before m_lastOriginal is updated, so a record cannot become its own original.
        m_original.push_back(originalIndex(k, status));
        if (status & 0x01)
            m_lastOriginal = k;
        m_status.push_back(status);
        m_rows.push_back(std::move(row));
    }

    // Walks the records that have no original and puts out the newest version of each at the place
    // of the first. With A (status 1), B (status 0) and a modification of A (status 8), the result
    // is the modified A, then B. The rows are moved out, so this may be called only once.
    std::vector<QVariantList> merged()
    {
        const size_t n = m_rows.size();
        std::vector<int> replacement(n, -1);
        for (size_t k = 0; k < n; ++k)
            if (m_original[k] >= 0)
                replacement[size_t(m_original[k])] = int(k);
        std::vector<QVariantList> out;
        for (size_t k = 0; k < n; ++k) {
            // A record with an original shows up only through that original's chain, never at its
            // own place.
            if (m_original[k] >= 0)
                continue;
            size_t r = k;
            while (replacement[r] >= 0)
                r = size_t(replacement[r]); // always later: ends
            // The status of the chain's last record decides: with bit 0x02 set, the whole chain
            // yields no row.
            if (!(m_status[r] & 0x02))
                out.push_back(std::move(m_rows[r]));
        }
        return out;
    }

private:
    int originalIndex(int k, int status) const
    {
        // 0x0A is 0x02 (deleted) plus 0x08 (modified); a record with neither bit stands for
        // itself, even if the log mentions it.
        if (!(status & 0x0A))
            return -1;
        const auto it = m_logged.constFind(k);
        if (it != m_logged.constEnd())
            return *it;
        // Without a log entry a modification belongs to the last original. A deletion gets -1 and
        // stands for itself, so merged() drops just that record.
        return (status & 0x08) ? m_lastOriginal : -1;
    }

    // Record index to the index of its original, both from 0.
    QHash<int, int> m_logged;
    // This vector and the two after it run in parallel: the same index means the same record, and
    // add() appends to each of them.
    std::vector<QVariantList> m_rows;
    std::vector<int> m_status;
    std::vector<int> m_original;
    int m_lastOriginal = -1;
};

/// Key field names from the field numbers (from 1) or names a packet gives.
QString keyNames(const QStringList &items, const FieldDefs &fields)
{
    // A number outside 1 to fields.size() is dropped, while text that is no number is taken as a
    // name without a lookup. Items 1 and 3 on the fields A, B, C give "A;C".
    QStringList keys;
    for (const QString &p : items) {
        bool ok = false;
        const int n = p.toInt(&ok);
        if (ok && n >= 1 && n <= fields.size())
            keys << fields[n - 1].name;
        else if (!ok)
            keys << p;
    }
    return keys.join(u';');
}

/// Field numbers (from 1) of the key fields named "A;B".
QList<int> keyNumbers(const DataPacket &packet)
{
    // The numbers follow the order of the key, not of the fields: "B;A" on the fields A, B gives
    // 2, 1. Blanks around a name are ignored, and a name that matches no field adds nothing.
    QList<int> numbers;
    for (const QString &name : packet.primaryKey.split(u';', Qt::SkipEmptyParts))
        for (qsizetype i = 0; i < packet.fields.size(); ++i)
            if (packet.fields[i].name.compare(name.trimmed(), Qt::CaseInsensitive) == 0) {
                numbers << int(i + 1);
                break;
            }
    return numbers;
}

// Writes the header, the field descriptions, the dataset properties and then the rows, in exactly
// the order readBinary consumes them. A row shorter than the field list is allowed: row.value(i)
// then gives an invalid QVariant, which is stored as null.
QByteArray writeBinary(const DataPacket &packet)
{
    Writer w;
    w.raw(kSignature, 4);
    w.i32(1);
    w.i32(18);
    w.u16(std::uint16_t(packet.fields.size()));
    w.i32(std::int32_t(packet.rows.size()));
    w.i32(3);
    // The header's size is known only after the properties, so a zero holds its place. An offset
    // is kept and not a pointer, since the buffer may move as it grows.
    const qsizetype headerSizeAt = w.bytes.size();
    w.u16(0);
    for (const FieldDef &f : packet.fields) {
        std::uint16_t type = 0;
        std::uint16_t size = 0;
        binaryFieldType(f, type, size);
        w.name(f.name);
        w.u16(size);
        w.u16(type);
        std::uint16_t attrs = 0;
        if (f.hidden)
            attrs |= AttrHidden;
        if (f.readOnly)
            attrs |= AttrReadOnly;
        if (f.required)
            attrs |= AttrRequired;
        w.u16(attrs);
        // The count comes before the properties, so these conditions must match the writes below:
        // one for String, Memo and Blob, two for Decimal, none for the rest. With a wrong count
        // the reader would take the next field's bytes for a property.
        int props = 0;
        if (f.type == FieldType::String || f.type == FieldType::Decimal)
            ++props;
        if (f.type == FieldType::Decimal || f.type == FieldType::Memo || f.type == FieldType::Blob)
            ++props;
        w.u16(std::uint16_t(props));
        if (f.type == FieldType::String)
            w.propU16("WIDTH", std::uint16_t(f.size));
        if (f.type == FieldType::Decimal) {
            w.propU16("WIDTH", std::uint16_t(f.precision > 0 ? f.precision : 18));
            w.propU16("DECIMALS", std::uint16_t(f.scale));
        }
        if (f.type == FieldType::Memo)
            w.propText("SUBTYPE", QStringLiteral("Text"));
        if (f.type == FieldType::Blob)
            w.propText("SUBTYPE", QStringLiteral("Binary"));
    }
    const QList<int> key = keyNumbers(packet);
    w.u16(key.isEmpty() ? 0 : 1); // dataset properties
    if (!key.isEmpty()) {
        // The key as the platform keeps it: an array of field numbers.
        w.name(QStringLiteral("PRIMARY_KEY"));
        // The size of one array element in bytes, matching the i32 values in the loop.
        w.u16(4);
        w.u16(BinArray | BinUInt);
        w.i32(std::int32_t(key.size()));
        for (int n : key)
            w.i32(n);
    }
    // Counted from the first byte of the signature, so readBinary can use it directly as the
    // position of the first record.
    const auto headerSize = std::uint16_t(w.bytes.size());
    std::memcpy(w.bytes.data() + headerSizeAt, &headerSize, 2);

    const qsizetype n = packet.fields.size();
    // Two bits per field, four fields to a byte, rounded up: 5 fields need (5 + 3) / 4 = 2 bytes.
    const qsizetype bitmapBytes = (n + 3) / 4;
    for (const QVariantList &row : packet.rows) {
        // Status 0, neither modified nor deleted, so the merge on reading leaves the row as it is.
        w.u8(0);
        QByteArray bitmap(bitmapBytes, '\0');
        for (qsizetype i = 0; i < n; ++i) {
            const QVariant v = row.value(i);
            // Sets the lower bit of the field's pair. For index 5 that is byte 5 / 4 = 1, shifted
            // by (5 % 4) * 2 = 2, so 0x04.
            if (!v.isValid() || v.isNull())
                bitmap[i / 4] = char(bitmap[i / 4] | (1 << ((i % 4) * 2)));
        }
        w.bytes.append(bitmap);
        for (qsizetype i = 0; i < n; ++i) {
            const QVariant v = row.value(i);
            // A null takes no bytes in the record; its bit pair is the only trace, and the bitmap
            // therefore has to be complete before the values.
            if (!v.isValid() || v.isNull())
                continue;
            const FieldDef &f = packet.fields[i];
            switch (f.type) {
            case FieldType::String: {
                const QByteArray b = toCp1252(cutText(f, v));
                w.prefix(std::uint32_t(b.size()), f.size > 255 ? 2 : 1);
                w.bytes.append(b);
                break;
            }
            case FieldType::FixedChar: {
                QByteArray b = toCp1252(cutText(f, v));
                // Filled up with NUL bytes to the width given in the header, since no length is
                // stored. The reader takes the full width and ends the text at the first NUL.
                b.resize(qMax(1, f.size), '\0');
                w.bytes.append(b);
                break;
            }
            case FieldType::SmallInt:
                w.u16(std::uint16_t(std::int16_t(v.toLongLong())));
                break;
            case FieldType::Integer:
                w.i32(std::int32_t(v.toLongLong()));
                break;
            case FieldType::LargeInt:
                w.i64(v.toLongLong());
                break;
            case FieldType::Boolean:
                w.u16(v.toBool() ? 1 : 0);
                break;
            case FieldType::Float:
                w.f64(v.toDouble());
                break;
            case FieldType::Decimal:
                writeBcd(w, toDecimal(v, f.scale), f.scale);
                break;
            case FieldType::Date:
                // The + 1 makes 1 January of year 1 day 1 and not day 0; the reader refuses
                // anything below 1.
                w.i32(std::int32_t(v.toDate().toJulianDay() - kDayOne + 1));
                break;
            case FieldType::Time:
                w.i32(v.toTime().msecsSinceStartOfDay());
                break;
            case FieldType::DateTime: {
                const QDateTime dt = v.toDateTime();
                // Milliseconds with the day number included, so midnight of day 1 is 86400000 and
                // not 0. The numbers stay far below 2^53, so the double holds them exactly.
                w.f64(double((dt.date().toJulianDay() - kDayOne + 1) * kMsPerDay + dt.time().msecsSinceStartOfDay()));
                break;
            }
            case FieldType::Memo: {
                const QByteArray b = toCp1252(v.toString());
                w.i32(std::int32_t(b.size()));
                w.bytes.append(b);
                break;
            }
            case FieldType::Blob:
            case FieldType::Unknown: {
                // Bytes are written unchanged; a value of another type is stored as its text in
                // UTF-8.
                const QByteArray b =
                    v.metaType() == QMetaType::fromType<QByteArray>() ? v.toByteArray() : v.toString().toUtf8();
                w.i32(std::int32_t(b.size()));
                w.bytes.append(b);
                break;
            }
            }
        }
    }
    return w.bytes;
}

// Either value or array is filled: value stays invalid for an array property, which is how
// readBinary tells the two forms of the key apart.
struct Prop
{
    QString name;
    QVariant value;
    /// The elements of an array property (field numbers, the change log).
    QList<qint64> array;
};

// Takes all the bytes of the property even when nothing can be made of its type, so a property
// that readBinary does not know cannot shift what follows it.
Prop readProp(Reader &r)
{
    Prop p;
    p.name = r.name();
    const auto size = r.get<std::uint16_t>();
    const auto type = r.get<std::uint16_t>();
    if (type & BinArray) {
        const auto count = r.get<std::uint32_t>();
        const char *data = r.take(qsizetype(count) * size);
        // Elements of any other size have been taken from the packet already and leave the array
        // empty.
        if (size == 1 || size == 2 || size == 4 || size == 8) {
            const bool sign = (type & 0x3F) == BinInt;
            for (std::uint32_t i = 0; i < count; ++i, data += size) {
                qint64 v = 0;
                if (size == 1)
                    v = sign ? qint64(static_cast<signed char>(*data)) : qint64(static_cast<unsigned char>(*data));
                else if (size == 2)
                    v = sign ? qint64(qFromLittleEndian<qint16>(data)) : qint64(qFromLittleEndian<quint16>(data));
                else if (size == 4)
                    v = sign ? qint64(qFromLittleEndian<qint32>(data)) : qint64(qFromLittleEndian<quint32>(data));
                else
                    v = qFromLittleEndian<qint64>(data);
                p.array << v;
            }
        }
        return p;
    }
    if (type & BinVarying) {
        // For a varying value, size is the width of the prefix and len the number of bytes after
        // it.
        const std::uint32_t len = r.prefix(size);
        const char *data = r.take(len);
        p.value = fromCp1252(data, len);
        return p;
    }
    const char *data = r.take(size);
    switch (type & 0x3F) {
    case BinInt:
    case BinUInt:
    case BinBool: {
        qint64 v = 0;
        if (size == 1)
            v = static_cast<unsigned char>(data[0]);
        else if (size == 2)
            v = (type & 0x3F) == BinInt ? qint64(qFromLittleEndian<qint16>(data))
                                        : qint64(qFromLittleEndian<quint16>(data));
        else if (size == 4)
            v = (type & 0x3F) == BinInt ? qint64(qFromLittleEndian<qint32>(data))
                                        : qint64(qFromLittleEndian<quint32>(data));
        else if (size == 8)
            std::memcpy(&v, data, 8);
        p.value = v;
        break;
    }
    case BinString:
        // The text may fill the whole size without a closing NUL, so the search for one is limited
        // to size.
        p.value = fromCp1252(data, qsizetype(strnlen(data, size)));
        break;
    default:
        p.value = QByteArray(data, size);
        break;
    }
    return p;
}

// Reads what writeBinary produces and also packets with other sizes, wide strings and a change
// log. Values have no marks between them, so their positions depend entirely on the header; a
// field of unknown type therefore fails the whole packet, as skipping it would misplace the values
// after it.
DataPacket readBinary(const QByteArray &bytes, const QString &source)
{
    Reader r(bytes, source);
    r.take(4);
    // This number, the next one and the one after the record count are passed over without a
    // check.
    r.get<std::int32_t>();
    r.get<std::int32_t>();
    const auto fieldCount = r.get<std::uint16_t>();
    const auto recordCount = r.get<std::int32_t>();
    r.get<std::int32_t>();
    const auto headerSize = r.get<std::uint16_t>();
    if (recordCount < 0)
        fail(source, QStringLiteral("número de registros inválido"));
    DataPacket packet;
    std::vector<BinField> fields;
    for (int i = 0; i < fieldCount; ++i) {
        BinField bf;
        bf.def.name = r.name();
        bf.size = r.get<std::uint16_t>();
        bf.type = r.get<std::uint16_t>();
        const auto attrs = r.get<std::uint16_t>();
        const auto props = r.get<std::uint16_t>();
        bf.def.required = attrs & AttrRequired;
        bf.def.readOnly = attrs & AttrReadOnly;
        bf.def.hidden = attrs & AttrHidden;
        // Gathered from the properties first, because the type switch needs them and the
        // properties may come in any order. Missing ones leave 0 or an empty text.
        int width = 0;
        int decimals = 0;
        QString subtype;
        for (int k = 0; k < props; ++k) {
            const Prop p = readProp(r);
            if (p.name.compare(QLatin1String("WIDTH"), Qt::CaseInsensitive) == 0)
                width = int(p.value.toLongLong());
            else if (p.name.compare(QLatin1String("DECIMALS"), Qt::CaseInsensitive) == 0)
                decimals = int(p.value.toLongLong());
            else if (p.name.compare(QLatin1String("SUBTYPE"), Qt::CaseInsensitive) == 0)
                subtype = p.value.toString();
        }
        if (bf.type & BinArray)
            fail(source, QStringLiteral("campo de tipo não suportado"));
        const bool varying = bf.type & BinVarying;
        switch (bf.type & 0x3F) {
        case BinInt:
        case BinUInt:
            // An unsigned four-byte number can reach 4294967295, more than a signed 32-bit Integer
            // holds, so it becomes a LargeInt. The row loop looks at bf.size again to take 4 bytes
            // for it and not 8.
            if (bf.size == 1 || bf.size == 2)
                bf.def.type = FieldType::SmallInt;
            else if (bf.size == 4)
                bf.def.type = (bf.type & 0x3F) == BinUInt ? FieldType::LargeInt : FieldType::Integer;
            else if (bf.size == 8)
                bf.def.type = FieldType::LargeInt;
            else
                fail(source, QStringLiteral("tamanho de inteiro inválido"));
            break;
        case BinBool:
            bf.def.type = FieldType::Boolean;
            break;
        case BinFloat:
            if (bf.size != 8 && bf.size != 4)
                fail(source, QStringLiteral("tamanho de número inválido"));
            bf.def.type = FieldType::Float;
            break;
        case BinBcd:
            if (bf.size != kBcdSize)
                fail(source, QStringLiteral("tamanho de número decimal inválido"));
            bf.def.type = FieldType::Decimal;
            // A missing width and one above 18 both give 18, the precision writeBinary also
            // assumes for a field without one.
            bf.def.precision = width > 0 ? qMin(width, 18) : 18;
            bf.def.scale = decimalScale(decimals, bf.def.name, source);
            break;
        case BinDate:
            bf.def.type = FieldType::Date;
            break;
        case BinTime:
            bf.def.type = FieldType::Time;
            break;
        case BinTimestamp:
            bf.def.type = FieldType::DateTime;
            break;
        case BinString:
        case BinWideString:
            bf.def.type = varying ? FieldType::String : FieldType::FixedChar;
            // A varying string gets its length from WIDTH, or 255 without it, since its size is
            // only the prefix width. A fixed string has its size in bytes, so 40 bytes of wide
            // characters make 20.
            bf.def.size =
                varying ? (width > 0 ? width : 255) : ((bf.type & 0x3F) == BinWideString ? bf.size / 2 : bf.size);
            break;
        case BinBytes:
            bf.def.type = subtype.contains(QLatin1String("Text"), Qt::CaseInsensitive) ||
                                  subtype.compare(QLatin1String("Formatted"), Qt::CaseInsensitive) == 0
                              ? FieldType::Memo
                              : FieldType::Blob;
            break;
        default:
            fail(source, QStringLiteral("campo de tipo desconhecido (%1)").arg(bf.type));
        }
        // Checked with the header, so a bad prefix width is reported even when the packet has no
        // records.
        if (varying && bf.size != 1 && bf.size != 2 && bf.size != 4)
            fail(source, QStringLiteral("tamanho de prefixo desconhecido"));
        // Both lists grow together, so one index finds a field in either; the row loop relies on
        // it.
        addField(packet.fields, bf.def, source);
        fields.push_back(bf);
    }
    const auto dsProps = r.get<std::uint16_t>();
    QList<qint64> changeLog;
    for (int k = 0; k < dsProps; ++k) {
        const Prop p = readProp(r);
        if (p.name.compare(QLatin1String("PRIMARY_KEY"), Qt::CaseInsensitive) == 0) {
            // The key comes either as text such as "1 3" or as an array of 1 and 3. Both are
            // turned into strings for keyNames and give the same result.
            if (p.value.isValid()) {
                packet.primaryKey = keyNames(p.value.toString().split(u' ', Qt::SkipEmptyParts), packet.fields);
            } else {
                QStringList numbers;
                for (qint64 v : p.array)
                    numbers << QString::number(v);
                packet.primaryKey = keyNames(numbers, packet.fields);
            }
        } else if (p.name.compare(QLatin1String("CHANGE_LOG"), Qt::CaseInsensitive) == 0) {
            changeLog = p.array;
        }
    }
    // The stated end may lie after the properties, in which case the bytes between are skipped,
    // but not before them and not past the packet.
    if (headerSize < r.pos || headerSize > bytes.size())
        fail(source, QStringLiteral("cabeçalho inválido"));
    r.pos = headerSize;

    const qsizetype bitmapBytes = (fieldCount + 3) / 4;
    ChangeMerge merge(changeLog);
    // recordCount only limits the loop and reserves no memory, so a count larger than the data
    // ends in the truncation error at the first missing byte.
    for (int rec = 0; rec < recordCount; ++rec) {
        const auto status = r.get<std::uint8_t>();
        const char *bitmap = r.take(bitmapBytes);
        // Leads into the rows held by merge and is valid only until merge.add() below; the values
        // needed from it are copied into row before that.
        const QVariantList *original = merge.originalOfNext(status);
        QVariantList row;
        row.reserve(fieldCount);
        for (int i = 0; i < fieldCount; ++i) {
            const int bits = (static_cast<unsigned char>(bitmap[i / 4]) >> ((i % 4) * 2)) & 3;
            // With a nonzero pair no bytes follow for this field. Pair 2 takes over the original's
            // value, or null when there is no original; 1 and 3 give null.
            if (bits != 0) {
                // 1 = null; 2 = unchanged against the original record.
                row << ((bits & 2) && !(bits & 1) && original ? original->value(i) : QVariant());
                continue;
            }
            const BinField &bf = fields[size_t(i)];
            const FieldDef &f = bf.def;
            switch (f.type) {
            case FieldType::String: {
                // The prefix counts bytes for wide strings too, so 10 bytes are 5 characters.
                const std::uint32_t len = r.prefix(bf.size);
                const char *p = r.take(len);
                row << untilNul((bf.type & 0x3F) == BinWideString ? fromUtf16Le(p, qsizetype(len / 2))
                                                                  : fromCp1252(p, len));
                break;
            }
            case FieldType::FixedChar: {
                // The full width is taken even when the text ends earlier, so the next value is
                // found at its place.
                const char *p = r.take(bf.size);
                if ((bf.type & 0x3F) == BinWideString) {
                    const QString s = fromUtf16Le(p, bf.size / 2);
                    const qsizetype z = s.indexOf(QChar(0));
                    row << (z >= 0 ? s.left(z) : s);
                } else {
                    row << fromCp1252(p, qsizetype(strnlen(p, bf.size)));
                }
                break;
            }
            case FieldType::SmallInt:
                row << qint64(bf.size == 1 ? qint64(static_cast<signed char>(*r.take(1)))
                                           : qint64(r.get<std::int16_t>()));
                break;
            case FieldType::Integer:
                row << qint64(r.get<std::int32_t>());
                break;
            case FieldType::LargeInt:
                row << (bf.size == 4 ? qint64(r.get<std::uint32_t>()) : qint64(r.get<std::int64_t>()));
                break;
            case FieldType::Boolean: {
                bool v = false;
                if (bf.size == 1)
                    v = r.get<std::uint8_t>() != 0;
                else if (bf.size == 2)
                    v = r.get<std::uint16_t>() != 0;
                else
                    v = r.get<std::uint32_t>() != 0;
                row << v;
                break;
            }
            case FieldType::Float:
                row << (bf.size == 4 ? double(r.get<float>()) : r.get<double>());
                break;
            case FieldType::Decimal:
                // A stored number carries its own count of places, which may differ from the
                // field's; fitScale brings it to f.scale.
                row << QVariant::fromValue(fitScale(readBcd(r.take(kBcdSize), source), f, source));
                break;
            case FieldType::Date: {
                const auto days = r.get<std::int32_t>();
                if (days < 1 || days > kLastDay)
                    fail(source, QStringLiteral("data inválida"));
                row << QDate::fromJulianDay(kDayOne - 1 + days);
                break;
            }
            case FieldType::Time: {
                const auto ms = r.get<std::int32_t>();
                if (ms < 0 || ms >= kMsPerDay)
                    fail(source, QStringLiteral("hora inválida"));
                row << QTime::fromMSecsSinceStartOfDay(ms);
                break;
            }
            case FieldType::DateTime: {
                const double v = r.get<double>();
                // A rough check that must come before llround, whose result is undefined for NaN
                // and for values outside 64 bits. The bound 4e14 lies above the largest valid
                // total, about 3.16e14, and the exact range is tested next.
                if (!std::isfinite(v) || v < 0 || v > 4e14)
                    fail(source, QStringLiteral("data e hora inválidas"));
                const auto total = qint64(std::llround(v));
                if (total < kMsPerDay || total >= (kLastDay + 1) * kMsPerDay)
                    fail(source, QStringLiteral("data e hora inválidas"));
                // A total of 90000000 is 1 * 86400000 + 3600000: day 1, which is kDayOne, at
                // 01:00.
                row << wallClock(QDate::fromJulianDay(kDayOne - 1 + total / kMsPerDay),
                                 QTime::fromMSecsSinceStartOfDay(int(total % kMsPerDay)));
                break;
            }
            case FieldType::Memo: {
                const std::uint32_t len = r.prefix(bf.size);
                row << fromCp1252(r.take(len), len);
                break;
            }
            default: {
                const std::uint32_t len = r.prefix(bf.size);
                // Copies the bytes, so the row does not depend on the packet's buffer.
                row << QByteArray(r.take(len), len);
                break;
            }
            }
        }
        merge.add(status, std::move(row));
    }
    packet.rows = merge.merged();
    return packet;
}

// ---- XML form ------------------------------------------------------------

bool validUtf8(const QByteArray &b)
{
    QStringDecoder dec(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    // The decoder works only when its result is converted to a QString, so this otherwise unused
    // string is needed before hasError() means anything. Being stateless, the decoder counts a
    // sequence cut off at the end as an error.
    const QString s = dec(b);
    return !dec.hasError();
}

// A byte order mark decides first, then the declared encoding, then the bytes themselves. A
// declaration of UTF-8 is followed only when the bytes are valid UTF-8: a file declared so but
// holding a lone byte 0xE9 is read as Windows-1252 and keeps its letter.
QString decodeXml(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QString::fromUtf8(bytes.mid(3));
    if (bytes.startsWith("\xFF\xFE") || bytes.startsWith("\xFE\xFF")) {
        QStringDecoder dec(bytes.startsWith("\xFF\xFE") ? QStringDecoder::Utf16LE : QStringDecoder::Utf16BE);
        return dec(bytes.mid(2));
    }
    QString encoding;
    if (bytes.startsWith("<?xml")) {
        const qsizetype end = bytes.indexOf("?>");
        // The search stays within the declaration, so the word "encoding" in the data is not taken
        // for it. Lower case makes the names comparable; without a closing mark the declaration
        // counts as empty.
        const QByteArray decl = bytes.left(end < 0 ? 0 : end).toLower();
        const qsizetype at = decl.indexOf("encoding");
        if (at >= 0) {
            qsizetype q = at + 8;
            while (q < decl.size() && (decl[q] == ' ' || decl[q] == '='))
                ++q;
            if (q < decl.size() && (decl[q] == '"' || decl[q] == '\'')) {
                const char quote = decl[q];
                const qsizetype close = decl.indexOf(quote, q + 1);
                // Also false when no closing quote was found, as indexOf then gives -1; the
                // encoding stays empty.
                if (close > q)
                    encoding = QString::fromLatin1(decl.mid(q + 1, close - q - 1));
            }
        }
    }
    const bool utf8 = validUtf8(bytes);
    if (encoding == QLatin1String("utf-8") || encoding == QLatin1String("utf8"))
        return utf8 ? QString::fromUtf8(bytes) : fromCp1252(bytes);
    if (!encoding.isEmpty())
        return fromCp1252(bytes); // windows-1252, iso-8859-1 and their aliases
    // No declared encoding: the accounting product writes its code page.
    return utf8 ? QString::fromUtf8(bytes) : fromCp1252(bytes);
}

/// Character references in the C1 range stand for the Windows-1252 byte.
QString fixC1(QString s)
{
    // appendEscaped writes the euro sign as reference 128, which an XML parser delivers as U+0080;
    // the table turns it back into U+20AC.
    for (qsizetype i = 0; i < s.size(); ++i) {
        const char16_t c = s[i].unicode();
        if (c >= 0x80 && c < 0xA0)
            s[i] = QChar(kCp1252High[c - 0x80]);
    }
    return s;
}

// Maps the attributes of a FIELD element to a field definition. The type is compared in lower
// case, so the "dateTime" that xmlTypeAttrs writes matches "datetime" here.
FieldDef xmlFieldDef(const QXmlStreamAttributes &a, const QString &source)
{
    FieldDef f;
    f.name = a.value(QLatin1String("attrname")).toString();
    if (f.name.isEmpty())
        fail(source, QStringLiteral("campo sem nome"));
    const QString type = a.value(QLatin1String("fieldtype")).toString().toLower();
    const QString subtype = a.value(QLatin1String("SUBTYPE")).toString();
    const int width = a.value(QLatin1String("WIDTH")).toInt();
    const int decimals = a.value(QLatin1String("DECIMALS")).toInt();
    auto flag = [&](const char *name) {
        const auto v = a.value(QLatin1String(name));
        return v.compare(QLatin1String("true"), Qt::CaseInsensitive) == 0;
    };
    f.required = flag("required");
    f.readOnly = flag("readonly");
    f.hidden = flag("hidden");
    if (type == QLatin1String("string") || type == QLatin1String("string.uni")) {
        f.type = subtype.compare(QLatin1String("FixedChar"), Qt::CaseInsensitive) == 0 ? FieldType::FixedChar
                                                                                       : FieldType::String;
        f.size = width > 0 ? width : 255;
        // The width of a wide string counts bytes, two per character: WIDTH 40 gives size 20,
        // replacing the 40 set above.
        if (type == QLatin1String("string.uni") && width > 1)
            f.size = width / 2;
    } else if (type == QLatin1String("i1") || type == QLatin1String("i2") || type == QLatin1String("ui1")) {
        f.type = FieldType::SmallInt;
    } else if (type == QLatin1String("i4") || type == QLatin1String("ui2")) {
        // Unsigned types go one type up, because their largest values do not fit the signed type
        // of the same size: 65535 for ui2, 4294967295 for ui4. A ui1 fits a SmallInt as it is.
        f.type = FieldType::Integer;
    } else if (type == QLatin1String("i8") || type == QLatin1String("ui4")) {
        f.type = FieldType::LargeInt;
    } else if (type == QLatin1String("boolean")) {
        f.type = FieldType::Boolean;
    } else if (type == QLatin1String("r8") || type == QLatin1String("r4")) {
        f.type = FieldType::Float;
    } else if (type == QLatin1String("fixed") || type == QLatin1String("fixedfmt")) {
        f.type = FieldType::Decimal;
        f.precision = width > 0 ? qMin(width, 18) : 18;
        f.scale = decimalScale(decimals, f.name, source);
    } else if (type == QLatin1String("date")) {
        f.type = FieldType::Date;
    } else if (type == QLatin1String("time")) {
        f.type = FieldType::Time;
    } else if (type == QLatin1String("datetime") || type == QLatin1String("sqldatetime")) {
        f.type = FieldType::DateTime;
    } else if (type == QLatin1String("bin.hex")) {
        // The same rule as in readBinary, so a field becomes Memo or Blob alike in both forms.
        f.type = subtype.contains(QLatin1String("Text"), Qt::CaseInsensitive) ||
                         subtype.compare(QLatin1String("Formatted"), Qt::CaseInsensitive) == 0
                     ? FieldType::Memo
                     : FieldType::Blob;
    } else {
        fail(source, QStringLiteral("tipo de campo desconhecido \"%1\"").arg(type));
    }
    return f;
}

QTime xmlTime(QStringView t)
{
    // hh:nn:ss followed by milliseconds (three digits), both optional.
    if (t.size() < 8)
        return QTime();
    // The first eight characters are the time, the rest the milliseconds with or without a
    // separator: 14:30:15250 and 14:30:15.250 both give 14:30:15 and 250 ms. An invalid QTime
    // reports failure to the caller.
    const QTime base = QTime::fromString(t.left(8).toString(), QStringLiteral("HH:mm:ss"));
    if (!base.isValid())
        return QTime();
    int ms = 0;
    if (t.size() > 8) {
        QStringView rest = t.mid(8);
        if (rest.startsWith(u'.') || rest.startsWith(u','))
            rest = rest.mid(1);
        bool ok = false;
        ms = rest.left(3).toInt(&ok);
        if (!ok)
            return QTime();
    }
    return base.addMSecs(ms);
}

// The counterpart of xmlText: turns an attribute's text into a value of the field's type. It is
// called only for attributes that are present, so an empty text is a value here, and for numbers,
// dates and times it fails as invalid.
QVariant xmlValue(const FieldDef &f, const QString &text, const QString &source)
{
    // Never returns, because fail throws; the QVariant result type only lets the call stand in the
    // conditional expressions below.
    auto bad = [&]() -> QVariant {
        fail(source, QStringLiteral("valor inválido \"%1\" no campo %2").arg(text, f.name));
    };
    bool ok = true;
    switch (f.type) {
    case FieldType::String:
    case FieldType::FixedChar:
    case FieldType::Memo:
        return fixC1(text);
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt: {
        const qint64 v = text.trimmed().toLongLong(&ok);
        return ok ? QVariant(v) : bad();
    }
    case FieldType::Boolean: {
        const QString t = text.trimmed().toUpper();
        if (t == QLatin1String("TRUE") || t == QLatin1String("1"))
            return true;
        if (t == QLatin1String("FALSE") || t == QLatin1String("0"))
            return false;
        return bad();
    }
    case FieldType::Float: {
        QString t = text.trimmed();
        t.replace(u',', u'.');
        const double v = t.toDouble(&ok);
        return ok ? QVariant(v) : bad();
    }
    case FieldType::Decimal: {
        const auto d = Decimal::parse(text);
        if (!d)
            return bad();
        return QVariant::fromValue(fitScale(*d, f, source));
    }
    case FieldType::Date: {
        // Only the first eight characters count, so a date followed by a time, such as
        // 20240131T00:00:00, is accepted too.
        const QDate d = QDate::fromString(text.trimmed().left(8), QStringLiteral("yyyyMMdd"));
        return d.isValid() ? QVariant(d) : bad();
    }
    case FieldType::Time: {
        const QTime t = xmlTime(QStringView(text).trimmed());
        return t.isValid() ? QVariant(t) : bad();
    }
    case FieldType::DateTime: {
        const QString t = text.trimmed();
        const QDate d = QDate::fromString(t.left(8), QStringLiteral("yyyyMMdd"));
        if (!d.isValid())
            return bad();
        // The time is optional and midnight without it. The date fills positions 0 to 7 and
        // position 8 is a separator of any kind, so the time starts at 9.
        QTime tm(0, 0);
        if (t.size() > 9) {
            tm = xmlTime(QStringView(t).mid(9));
            if (!tm.isValid())
                return bad();
        }
        return wallClock(d, tm);
    }
    case FieldType::Blob:
    case FieldType::Unknown: {
        // An even number of hexadecimal digits is read as hex, the form xmlText writes, and
        // anything else as Base64. An empty text counts as hex and gives an empty array.
        const QByteArray raw = text.trimmed().toLatin1();
        bool hex = raw.size() % 2 == 0;
        for (char c : raw)
            hex = hex && std::isxdigit(static_cast<unsigned char>(c));
        return hex ? QByteArray::fromHex(raw) : QByteArray::fromBase64(raw);
    }
    }
    return QVariant();
}

// Reads the document in one pass and depends on its order: fields first, then PARAMS with the
// change log, then the rows, which are interpreted with the fields known by then. The key is
// resolved after the loop, when the field list is complete.
DataPacket readXml(const QByteArray &bytes, const QString &source)
{
    QString text = decodeXml(bytes);
    if (text.startsWith(QLatin1String("<?xml"))) {
        const qsizetype end = text.indexOf(QLatin1String("?>"));
        if (end < 0)
            fail(source, QStringLiteral("declaração XML incompleta"));
        // The text is already decoded, so the encoding named in the declaration no longer
        // describes it; the parser gets the text without it.
        text.remove(0, end + 2);
    }
    QXmlStreamReader x(text);
    DataPacket packet;
    bool root = false;
    bool inRows = false;
    bool ended = false;
    QStringList pkNames;
    std::optional<ChangeMerge> merge;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            const auto name = x.name();
            if (!root) {
                if (name != QLatin1String("DATAPACKET"))
                    fail(source, QStringLiteral("a raiz não é DATAPACKET"));
                root = true;
            } else if (name == QLatin1String("FIELD") && !inRows) {
                addField(packet.fields, xmlFieldDef(x.attributes(), source), source);
            } else if (name == QLatin1String("PARAMS") && !inRows) {
                const QString pk = x.attributes().value(QLatin1String("PRIMARY_KEY")).toString();
                if (!pk.isEmpty())
                    pkNames = pk.split(u' ', Qt::SkipEmptyParts);
                QList<qint64> log;
                for (const QString &n :
                     x.attributes().value(QLatin1String("CHANGE_LOG")).toString().split(u' ', Qt::SkipEmptyParts))
                    log << n.toLongLong();
                merge.emplace(log);
            } else if (name == QLatin1String("ROWDATA")) {
                inRows = true;
                // A packet without PARAMS still needs a merge object for its rows; with an empty
                // log, modifications attach to the last original.
                if (!merge)
                    merge.emplace(QList<qint64>());
            } else if (name == QLatin1String("ROW") && inRows) {
                const QXmlStreamAttributes a = x.attributes();
                const int state = a.value(QLatin1String("RowState")).toInt();
                // As in the binary reader, valid only until merge->add() below.
                const QVariantList *original = merge->originalOfNext(state);
                QVariantList row;
                row.reserve(packet.fields.size());
                for (qsizetype i = 0; i < packet.fields.size(); ++i) {
                    const FieldDef &f = packet.fields[i];
                    // A missing attribute means null in a plain row, but "unchanged" in a modified
                    // one, which then takes the original's value. The name has to match exactly,
                    // upper and lower case included.
                    if (a.hasAttribute(f.name))
                        row << xmlValue(f, a.value(f.name).toString(), source);
                    else
                        row << ((state & 0x08) && original ? original->value(i) : QVariant());
                }
                merge->add(state, std::move(row));
            }
        } else if (x.isEndElement() && x.name() == QLatin1String("DATAPACKET")) {
            ended = true;
        }
    }
    // atEnd() also becomes true on an error, so leaving the loop does not yet mean that the
    // document was complete.
    if (x.hasError())
        fail(source, x.error() == QXmlStreamReader::PrematureEndOfDocumentError
                         ? QStringLiteral("conteúdo truncado")
                         : QStringLiteral("XML malformado (%1)").arg(x.errorString()));
    if (!root || !ended)
        fail(source, QStringLiteral("conteúdo truncado"));
    if (merge)
        packet.rows = merge->merged();
    // PRIMARY_KEY lists field numbers (from 1) or names.
    packet.primaryKey = keyNames(pkNames, packet.fields);
    return packet;
}

void appendEscaped(QByteArray &out, const QString &s)
{
    const char16_t *p = reinterpret_cast<const char16_t *>(s.constData());
    for (qsizetype i = 0; i < s.size(); ++i) {
        // The two halves of a surrogate pair are joined, because XML needs one reference for the
        // whole character: U+1F600 becomes number 128512. A half without its partner has no valid
        // reference and is replaced.
        char32_t c = p[i];
        if (QChar::isHighSurrogate(c) && i + 1 < s.size() && QChar::isLowSurrogate(p[i + 1])) {
            c = QChar::surrogateToUcs4(char16_t(c), p[i + 1]);
            ++i;
        } else if (QChar::isSurrogate(c) || c == 0xFFFE || c == 0xFFFF) {
            c = QChar::ReplacementCharacter; // no character XML can carry
        }
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        default:
            // A NUL ends a text on the platform, and the other control
            // characters XML cannot carry even as references.
            if (c == 0)
                return;
            // Tab, line feed and carriage return pass on and become references below; written as
            // they are in an attribute value, a parser would turn them into blanks.
            if (c < 0x20 && c != '\t' && c != '\n' && c != '\r')
                break;
            if (c >= 0x20 && c < 0x7F) {
                out += char(c);
            } else {
                // Everything else as a character reference, which reads the
                // same whatever encoding the reader assumes; the code page's
                // own letters keep their code-page number.
                const int b = c <= 0xFFFF ? cp1252Byte(char16_t(c)) : -1;
                // The euro sign has byte 0x80 and gets number 128, which fixC1 reverses on
                // reading. A letter such as U+00E9 gets 233 either way, and U+0416, which the code
                // page lacks, its Unicode number 1046.
                out += "&#";
                out += QByteArray::number(b >= 0x80 ? b : int(c));
                out += ';';
            }
        }
    }
}

// Each type name has to be one that xmlFieldDef accepts. Memo and Blob differ only in SUBTYPE, and
// an Unknown field is described as a Blob, which it becomes when read back.
QByteArray xmlTypeAttrs(const FieldDef &f)
{
    switch (f.type) {
    case FieldType::String:
        return "fieldtype=\"string\" WIDTH=\"" + QByteArray::number(f.size) + '"';
    case FieldType::FixedChar:
        return "fieldtype=\"string\" SUBTYPE=\"FixedChar\" WIDTH=\"" + QByteArray::number(f.size) + '"';
    case FieldType::SmallInt:
        return "fieldtype=\"i2\"";
    case FieldType::Integer:
        return "fieldtype=\"i4\"";
    case FieldType::LargeInt:
        return "fieldtype=\"i8\"";
    case FieldType::Boolean:
        return "fieldtype=\"boolean\"";
    case FieldType::Float:
        return "fieldtype=\"r8\"";
    case FieldType::Decimal:
        return "fieldtype=\"fixed\" DECIMALS=\"" + QByteArray::number(f.scale) + "\" WIDTH=\"" +
               QByteArray::number(f.precision > 0 ? f.precision : 18) + '"';
    case FieldType::Date:
        return "fieldtype=\"date\"";
    case FieldType::Time:
        return "fieldtype=\"time\"";
    case FieldType::DateTime:
        return "fieldtype=\"dateTime\"";
    case FieldType::Memo:
        return "fieldtype=\"bin.hex\" SUBTYPE=\"Text\"";
    case FieldType::Blob:
    case FieldType::Unknown:
        return "fieldtype=\"bin.hex\" SUBTYPE=\"Binary\"";
    }
    return QByteArray();
}

// Gives the text that xmlValue turns back into the value. Null values never get here, since
// writeXml leaves out their attributes.
QString xmlText(const FieldDef &f, const QVariant &v)
{
    switch (f.type) {
    case FieldType::String:
    case FieldType::FixedChar:
        return cutText(f, v);
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
        return QString::number(v.toLongLong());
    case FieldType::Boolean:
        return v.toBool() ? QStringLiteral("TRUE") : QStringLiteral("FALSE");
    case FieldType::Float:
        // The shortest text that reads back as the same double, always with a point.
        return QString::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
    case FieldType::Decimal:
        return toDecimal(v, f.scale).toString();
    case FieldType::Date:
        return v.toDate().toString(QStringLiteral("yyyyMMdd"));
    case FieldType::Time:
        // The milliseconds follow the seconds without a separator: 14:30:15.250 becomes
        // 14:30:15250, which xmlTime splits after eight characters.
        return v.toTime().toString(QStringLiteral("HH:mm:sszzz"));
    case FieldType::DateTime:
        return v.toDateTime().toString(QStringLiteral("yyyyMMddTHH:mm:sszzz"));
    case FieldType::Memo:
        return v.toString();
    case FieldType::Blob:
    case FieldType::Unknown: {
        const QByteArray b =
            v.metaType() == QMetaType::fromType<QByteArray>() ? v.toByteArray() : v.toString().toUtf8();
        return QString::fromLatin1(b.toHex().toUpper());
    }
    }
    return QString();
}

/// Whether a field name can name a row's attribute: an XML name written as
/// it is (ASCII, as the database's column names are), and not the row
/// state's own attribute.
bool xmlName(const QString &name)
{
    auto letter = [](QChar c) { return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_'; };
    // RowState is refused in any case of letters, since readXml would take a field's value under
    // that name for the record's status.
    if (name.isEmpty() || !letter(name[0]) || name.compare(QLatin1String("RowState"), Qt::CaseInsensitive) == 0)
        return false;
    // Digits, hyphen and point are allowed only after the first character: A2 passes, 2A does not.
    for (const QChar c : name)
        if (!(letter(c) || (c >= u'0' && c <= u'9') || c == u'-' || c == u'.'))
            return false;
    return true;
}

QByteArray writeXml(const DataPacket &packet)
{
    // The rows carry each value in an attribute named after its field: a
    // name that cannot be one would give a file nobody reads back.
    for (const FieldDef &f : packet.fields)
        if (!xmlName(f.name))
            throw PacketError(
                QStringLiteral("O campo \"%1\" não pode ser gravado num pacote XML: o nome não é válido em XML.")
                    .arg(f.name));
    QByteArray out;
    // Only an estimate that saves reallocations; longer rows still fit, as the array grows.
    out.reserve(256 + qsizetype(packet.rows.size()) * 64);
    out += "<?xml version=\"1.0\" standalone=\"yes\"?>  <DATAPACKET Version=\"2.0\"><METADATA><FIELDS>";
    for (const FieldDef &f : packet.fields) {
        out += "<FIELD attrname=\"";
        appendEscaped(out, f.name);
        out += "\" ";
        out += xmlTypeAttrs(f);
        if (f.required)
            out += " required=\"true\"";
        if (f.readOnly)
            out += " readonly=\"true\"";
        if (f.hidden)
            out += " hidden=\"true\"";
        out += "/>";
    }
    out += "</FIELDS><PARAMS";
    // Key names that match no field have no number and are left out; if none remains, the
    // attribute is omitted altogether.
    const QList<int> key = keyNumbers(packet);
    if (!key.isEmpty()) {
        out += " PRIMARY_KEY=\"";
        for (qsizetype i = 0; i < key.size(); ++i)
            out += (i ? " " : "") + QByteArray::number(key[i]);
        out += '"';
    }
    out += "/></METADATA><ROWDATA>";
    for (const QVariantList &row : packet.rows) {
        out += "<ROW";
        for (qsizetype i = 0; i < packet.fields.size(); ++i) {
            const QVariant v = row.value(i);
            // A missing attribute is how null is stored. An empty text does get its attribute,
            // with nothing between the quotes, and so stays different from null.
            if (!v.isValid() || v.isNull())
                continue;
            const FieldDef &f = packet.fields[i];
            out += ' ';
            appendEscaped(out, f.name);
            out += "=\"";
            appendEscaped(out, xmlText(f, v));
            out += '"';
        }
        out += "/>";
    }
    out += "</ROWDATA></DATAPACKET>";
    return out;
}

} // namespace

// Looks at the four signature bytes only and says nothing about the rest. The size is tested
// first, so shorter input is simply not binary.
bool isBinaryPacket(const QByteArray &bytes)
{
    return bytes.size() >= 4 && std::memcmp(bytes.constData(), kSignature, 4) == 0;
}

// sourceName serves only for the messages; nothing is opened here. An empty input fails before the
// form is chosen.
DataPacket readDataPacket(const QByteArray &bytes, const QString &sourceName)
{
    if (bytes.isEmpty())
        fail(sourceName, QStringLiteral("arquivo vazio"));
    // Whatever goes wrong in reading, callers get the packet error naming
    // the file (they skip damaged files by it).
    try {
        if (isBinaryPacket(bytes))
            return readBinary(bytes, sourceName);
        // Looks for the first character after an optional mark and white space; the position
        // serves this check only, and readXml gets all the bytes.
        qsizetype i = 0;
        if (bytes.startsWith("\xEF\xBB\xBF"))
            i = 3;
        while (i < bytes.size() && std::isspace(static_cast<unsigned char>(bytes[i])))
            ++i;
        // UTF-16 text begins with its byte order mark and not with the bracket, so the two marks
        // are accepted separately.
        if (i >= bytes.size() || (bytes[i] != '<' && !bytes.startsWith("\xFF\xFE") && !bytes.startsWith("\xFE\xFF")))
            fail(sourceName, QStringLiteral("formato desconhecido"));
        return readXml(bytes, sourceName);
    } catch (const PacketError &) {
        // A PacketError is also a std::exception, so without this handler the last one would wrap
        // a finished message in a second one.
        throw;
    } catch (const std::bad_alloc &) {
        fail(sourceName, QStringLiteral("conteúdo grande demais"));
    } catch (const std::exception &e) {
        fail(sourceName, QString::fromLocal8Bit(e.what()));
    }
}

QByteArray writeDataPacket(const DataPacket &packet, PacketFormat format)
{
    return format == PacketFormat::Binary ? writeBinary(packet) : writeXml(packet);
}

// An empty file is no error here: it gives an empty array, which readDataPacket then refuses.
QByteArray readPacketFile(const QString &path)
{
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly))
        throw PacketError(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2.").arg(path, f.errorString()));
    return f.readAll();
}

void writePacketFile(const QString &path, const QByteArray &bytes)
{
    QString erro;
    // The text that grava leaves in erro becomes the message, with the full stop added here.
    if (!ArquivoSeguro::grava(path, bytes, &erro))
        throw PacketError(erro + u'.');
}

} // namespace kvo::data
