#pragma once

#include "core/Decimal.h"
#include "core/data/FieldDefs.h"

#include <QByteArray>
#include <QDate>
#include <QDateTime>
#include <QString>
#include <QTime>
#include <QVariant>

#include <functional>

namespace kvo::data {

class DataSet;
class ClientDataSet;

/// Where a lookup field takes its value: the record of `lookupDataSet` whose
/// `lookupKeyFields` equal this dataset's `keyFields` gives `resultField`.
struct LookupDef
{
    QString keyFields;
    ClientDataSet *lookupDataSet = nullptr;
    QString lookupKeyFields;
    QString resultField;
};

/// One field of a dataset: typed access to the value of the current record,
/// its definition and its presentation settings. Owned by its dataset; a
/// reference stays valid while the dataset keeps the same fields (settings
/// made on a field survive closing and reopening the dataset).
///
/// Reading a null value gives an empty text, 0, an invalid date or false.
/// Writing needs the dataset in edit or insert mode; a text longer than a
/// text field's size is cut to its size; conversions that fail raise
/// DataSetError with the messages the exception handler knows
/// ("'x' is not a valid date", "'x' is not a valid floating point value",
/// "'v' is not a valid value for field 'F'. The allowed range is a to b").
class Field
{
public:
    Field(DataSet *dataSet, const FieldDef &def);

    DataSet &dataSet() const { return *m_dataSet; }
    const QString &fieldName() const { return m_def.name; }
    FieldType dataType() const { return m_def.type; }
    FieldKind kind() const { return m_def.kind; }
    int size() const { return m_def.size; }
    int precision() const { return m_def.precision; }
    int scale() const { return m_def.scale; }
    const FieldDef &def() const { return m_def; }
    /// Position among the dataset's fields, from 0.
    int index() const { return m_index; }
    bool isCalculated() const { return m_def.kind == FieldKind::Calculated || m_def.kind == FieldKind::InternalCalc; }
    bool isLookup() const { return m_def.kind == FieldKind::Lookup; }

    // Presentation and rules.
    bool required() const { return m_def.required; }
    void setRequired(bool on) { m_def.required = on; }
    bool readOnly() const { return m_def.readOnly; }
    void setReadOnly(bool on) { m_def.readOnly = on; }
    bool visible() const { return m_visible; }
    void setVisible(bool on) { m_visible = on; }
    /// The label of grids and messages; the field name when not set.
    QString displayLabel() const { return m_displayLabel.isEmpty() ? m_def.name : m_displayLabel; }
    void setDisplayLabel(const QString &label) { m_displayLabel = label; }
    /// Name used in messages (the display label).
    QString displayName() const { return displayLabel(); }
    int displayWidth() const { return m_displayWidth > 0 ? m_displayWidth : defaultDisplayWidth(); }
    void setDisplayWidth(int chars) { m_displayWidth = chars; }
    /// Allowed range of a numeric field (both invalid = no range check).
    void setRange(const QVariant &minValue, const QVariant &maxValue);
    QVariant minValue() const { return m_minValue; }
    QVariant maxValue() const { return m_maxValue; }
    /// Text shown for the value in grids and data-aware controls.
    std::function<QString(const Field &)> displayFormatter;

    /// Called before a new value is stored (may throw to refuse it) and after.
    std::function<void(Field &)> onValidate;
    std::function<void(Field &)> onChange;

    /// Set only for lookup fields.
    LookupDef lookup;

    // Reading the current record.
    bool isNull() const;
    QVariant value() const;
    QString asString() const;
    int asInteger() const;
    qint64 asLargeInt() const;
    double asFloat() const;
    Decimal asDecimal() const;
    QDate asDate() const;
    QTime asTime() const;
    QDateTime asDateTime() const;
    bool asBoolean() const;
    QByteArray asBytes() const;
    /// displayFormatter's text, or the value as text.
    QString displayText() const;

    /// The value the record had before its pending change (the current value
    /// when it has none). Client datasets only; other datasets give value().
    QVariant oldValue() const;

    // Writing the current record (edit or insert mode).
    void setValue(const QVariant &value);
    void setAsString(const QString &text);
    void setAsInteger(qint64 value);
    void setAsFloat(double value);
    void setAsDecimal(const Decimal &value);
    void setAsDate(const QDate &value);
    void setAsTime(const QTime &value);
    void setAsDateTime(const QDateTime &value);
    void setAsBoolean(bool value);
    void setAsBytes(const QByteArray &value);
    void clear();

    /// Converts a value to the field's type (the storage form: QString,
    /// qint64, double, kvo::Decimal at the field's scale, QDate, QTime,
    /// QDateTime, bool or QByteArray; a null QVariant for null). Throws
    /// DataSetError on a value that does not convert or is out of range.
    QVariant convert(const QVariant &value) const;

private:
    friend class DataSet;
    friend class ClientDataSet;
    friend class SqlQuery;
    int defaultDisplayWidth() const;
    void checkRange(const QVariant &converted, const QVariant &original) const;

    DataSet *m_dataSet;
    FieldDef m_def;
    int m_index = -1;
    bool m_visible = true;
    QString m_displayLabel;
    int m_displayWidth = 0;
    QVariant m_minValue;
    QVariant m_maxValue;
};

/// Text of a value the way a field of that type shows it in asString (dates
/// dd/MM/yyyy, numbers with the locale's decimal separator).
QString valueToText(FieldType type, const QVariant &value);

} // namespace kvo::data
