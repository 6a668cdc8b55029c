#pragma once

#include <QDateTime>
#include <QFlags>
#include <QList>
#include <QString>
#include <QStringList>

namespace kvo::data {

/// Types of the fields of the layer's datasets and data packets.
enum class FieldType {
    Unknown,
    String,    ///< text of at most `size` characters (VARCHAR)
    FixedChar, ///< blank-padded text of `size` characters (CHAR)
    SmallInt,  ///< 16-bit integer
    Integer,   ///< 32-bit integer
    LargeInt,  ///< 64-bit integer
    Boolean,
    Float,   ///< double (DOUBLE PRECISION, FLOAT)
    Decimal, ///< exact number with `precision` digits and `scale` places (NUMERIC)
    Date,
    Time,
    DateTime, ///< date and time (TIMESTAMP)
    Memo,     ///< long text (text BLOB)
    Blob,     ///< bytes (binary BLOB)
};

/// True for String and FixedChar.
bool isTextType(FieldType type);
/// True for Memo and Blob.
bool isBlobType(FieldType type);
/// A timestamp as the wall-clock value it stores: in local time, or, for a
/// time the local clock skipped (a clock change at midnight, as Brazil had),
/// the same date and time in UTC, so that the value survives on every machine.
QDateTime wallClock(const QDate &date, const QTime &time);
/// The English name used in messages and packets' diagnostics ("String", "Integer", ...).
QString fieldTypeName(FieldType type);

/// How a field gets its value.
enum class FieldKind {
    Data,         ///< stored, read from the source
    Calculated,   ///< filled by the dataset's calc handler, not written anywhere
    InternalCalc, ///< like Calculated, but kept with the record (and in packets)
    Lookup,       ///< looked up in another dataset by key fields
};

/// Definition of one field: what a provider derives from the query and the
/// database's metadata, what a data packet carries, or what a program gives
/// to create a table at run time.
struct FieldDef
{
    QString name;
    FieldType type = FieldType::String;
    /// Characters for text fields; 0 otherwise.
    int size = 0;
    /// Digits of a Decimal field (0 = 18).
    int precision = 0;
    /// Places after the point of a Decimal field.
    int scale = 0;
    bool required = false;
    bool readOnly = false;
    bool hidden = false;
    FieldKind kind = FieldKind::Data;

    FieldDef() = default;
    FieldDef(QString name_, FieldType type_, int size_ = 0, bool required_ = false)
        : name(std::move(name_))
        , type(type_)
        , size(size_)
        , required(required_)
    {}
    static FieldDef decimal(QString name, int precision, int scale, bool required = false)
    {
        FieldDef d(std::move(name), FieldType::Decimal, 0, required);
        d.precision = precision;
        d.scale = scale;
        return d;
    }
    friend bool operator==(const FieldDef &, const FieldDef &) = default;
};

using FieldDefs = QList<FieldDef>;

enum class IndexOption : unsigned {
    None = 0,
    Primary = 0x1,
    Unique = 0x2,
    Descending = 0x4,      ///< every field descending (see also IndexDef::descFields)
    CaseInsensitive = 0x8, ///< every text field compared without case (see also IndexDef::caseInsFields)
};
Q_DECLARE_FLAGS(IndexOptions, IndexOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(IndexOptions)

/// An index of a client dataset: an order over one or more fields (field
/// lists are names separated by ';'). A unique or primary index also refuses
/// a second record with the same key ("Key violation").
struct IndexDef
{
    QString name;
    QString fields;
    IndexOptions options;
    /// Fields (a subset of `fields`) sorted descending.
    QString descFields;
    /// Fields (a subset of `fields`) compared without case.
    QString caseInsFields;

    bool isUnique() const { return options & (IndexOption::Unique | IndexOption::Primary); }
    friend bool operator==(const IndexDef &, const IndexDef &) = default;
};

using IndexDefs = QList<IndexDef>;

/// Splits a field list "A;B; C" into its names (blanks trimmed, empty parts dropped).
QStringList splitFieldList(const QString &fields);

} // namespace kvo::data
