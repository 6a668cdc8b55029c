#pragma once

#include "core/data/Field.h"
#include "core/data/FieldDefs.h"

#include <QObject>
#include <QString>
#include <QVariant>

#include <memory>
#include <vector>

namespace kvo::data {

enum class DataSetState {
    Inactive, ///< closed
    Browse,
    Edit,
    Insert,
    CalcFields, ///< inside the calc handler: only calculated and lookup fields may be set
    Filter,     ///< inside a filter predicate: read only
};

/// What both kinds of dataset share: opening, a cursor and fields by name.
/// SqlQuery is a forward-only cursor over a statement; ClientDataSet is an
/// in-memory table. The object name (QObject::objectName) is the dataset's
/// name in messages ("CdsCli: Field 'X' not found").
class DataSet : public QObject
{
    Q_OBJECT
public:
    explicit DataSet(QObject *parent = nullptr);
    ~DataSet() override;

    virtual void open() = 0;
    virtual void close() = 0;
    bool isActive() const { return m_state != DataSetState::Inactive; }
    /// open() when true, close() when false.
    void setActive(bool active);
    DataSetState state() const { return m_state; }

    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    /// True when the dataset is closed or has no record to show.
    virtual bool isEmpty() const = 0;

    int fieldCount() const { return static_cast<int>(m_fields.size()); }
    Field &field(int index) const { return *m_fields.at(static_cast<size_t>(index)); }
    /// The field of that name (case-insensitive); throws DataSetError
    /// "<name>: Field 'X' not found" when there is none.
    Field &fieldByName(const QString &name) const;
    /// The field of that name, or nullptr.
    Field *findField(const QString &name) const;
    int fieldIndex(const QString &name) const;
    QStringList fieldNames() const;
    /// The values of several fields ("A;B") as a list.
    QVariantList fieldValues(const QString &fieldList) const;

signals:
    void stateChanged(kvo::data::DataSetState state);

protected:
    friend class Field;
    // Cell access used by Field for the current record. The typed readers
    // have defaults built on readCell(); datasets may give faster ones.
    virtual QVariant readCell(int fieldIndex) const = 0;
    virtual bool cellIsNull(int fieldIndex) const;
    virtual QVariant readOldCell(int fieldIndex) const { return readCell(fieldIndex); }
    virtual void writeCell(int fieldIndex, const QVariant &storageValue);
    virtual qint64 readInt64(int fieldIndex) const;
    virtual QString readString(int fieldIndex) const;
    virtual Decimal readDecimal(int fieldIndex) const;

    void setState(DataSetState state);
    void checkActive() const;
    /// Replaces the fields by these definitions, reusing the Field objects
    /// (and their settings) of fields with the same name.
    void rebuildFields(const FieldDefs &defs);
    std::vector<std::unique_ptr<Field>> &fieldList() { return m_fields; }
    const std::vector<std::unique_ptr<Field>> &fieldList() const { return m_fields; }
    QString messagePrefix() const;

private:
    DataSetState m_state = DataSetState::Inactive;
    std::vector<std::unique_ptr<Field>> m_fields;
};

} // namespace kvo::data
