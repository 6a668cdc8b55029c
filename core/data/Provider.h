#pragma once

#include "core/data/FieldDefs.h"
#include "core/data/Params.h"

#include <QFlags>
#include <QHash>
#include <QObject>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>

namespace kvo::data {

class ClientDataSet;
class Connection;
struct ColumnInfo;
namespace detail {
struct DerivedInfo;
struct TableMeta;
} // namespace detail
class DatabaseError;
class SqlQuery;

/// How the rows to update or delete are found.
enum class UpdateMode {
    WhereAll,     ///< key and the old values of every field
    WhereChanged, ///< key and the old values of the changed fields
    WhereKeyOnly, ///< key fields only
};

/// Kind of a change (numbered as the audit log numbers them).
enum class UpdateKind { Modify = 0, Insert = 1, Delete = 2 };

/// Per-field flags of a provider.
enum class ProviderFlag : unsigned {
    None = 0,
    InUpdate = 0x1, ///< written by INSERT and UPDATE
    InWhere = 0x2,  ///< compared in WHERE under WhereAll / WhereChanged
    InKey = 0x4,    ///< part of the key that finds the row
    Hidden = 0x8,   ///< not sent to the client dataset
};
Q_DECLARE_FLAGS(ProviderFlags, ProviderFlag)
Q_DECLARE_OPERATORS_FOR_FLAGS(ProviderFlags)

/// One change as the provider applies it: its kind, and for each field the
/// old value (before the change) and the new value. A field's new value is
/// "assigned" when the change set it: every non-null field of an inserted
/// record, the changed fields of a modified one, none of a deleted one.
class DeltaRecord
{
public:
    UpdateKind kind() const { return m_kind; }
    int fieldCount() const { return static_cast<int>(m_names.size()); }
    const QString &fieldName(int i) const { return m_names.at(i); }
    FieldType fieldType(int i) const { return m_types.at(i); }
    int indexOf(const QString &name) const;
    QVariant oldValue(int i) const { return m_old.at(i); }
    QVariant newValue(int i) const { return m_new.at(i); }
    bool isAssigned(int i) const { return m_assigned.at(i); }
    QVariant oldValue(const QString &name) const;
    QVariant newValue(const QString &name) const;
    bool isAssigned(const QString &name) const;
    /// The value the row has after the change (new when assigned, else old).
    QVariant currentValue(int i) const { return m_assigned.at(i) ? m_new.at(i) : m_old.at(i); }
    /// The table the change goes to.
    const QString &tableName() const { return m_table; }

private:
    friend class Provider;
    friend class ClientDataSet;
    UpdateKind m_kind = UpdateKind::Modify;
    QString m_table;
    QStringList m_names;
    QList<FieldType> m_types;
    QVariantList m_old;
    QVariantList m_new;
    QList<bool> m_assigned;
};

/// Reads the rows of a SqlQuery into a client dataset and writes the
/// dataset's changes back as INSERT, UPDATE and DELETE statements with bound
/// values. The table to write and its key come from the database's metadata
/// (primary key, else the first unique index) unless set here; the field
/// and index definitions it derives follow KeyColumnRule.
class Provider : public QObject
{
    Q_OBJECT
public:
    explicit Provider(SqlQuery *query, QObject *parent = nullptr);
    ~Provider() override;

    SqlQuery *query() const { return m_query; }
    Connection *connection() const;

    UpdateMode updateMode() const { return m_updateMode; }
    void setUpdateMode(UpdateMode mode) { m_updateMode = mode; }

    /// The table written by apply; derived from the query's columns when empty.
    QString updateTableName() const { return m_updateTable; }
    void setUpdateTableName(const QString &table) { m_updateTable = table; }
    /// Key fields ("A;B") that find a row; derived from the database when empty.
    QString keyFields() const { return m_keyFields; }
    void setKeyFields(const QString &fields) { m_keyFields = fields; }
    /// Overrides the flags the provider derives for one field.
    void setFieldFlags(const QString &fieldName, ProviderFlags flags);

    /// Whether a client dataset may send its own statement (CommandText).
    bool allowCommandText() const { return m_allowCommandText; }
    void setAllowCommandText(bool on) { m_allowCommandText = on; }
    /// Whether applied inserts and updates read back the row the database
    /// stored (values filled by defaults and triggers).
    bool refreshAfterUpdate() const { return m_refreshAfterUpdate; }
    void setRefreshAfterUpdate(bool on) { m_refreshAfterUpdate = on; }

    /// Before a change is written; setting `applied` to true means the
    /// handler wrote it itself.
    std::function<void(DeltaRecord &, bool &applied)> beforeUpdateRecord;
    /// After a change was written (inside the apply transaction); an
    /// exception fails that change like a database error.
    std::function<void(const DeltaRecord &)> afterUpdateRecord;

private:
    friend class ClientDataSet;
    struct Cache;
    const detail::TableMeta &tableMeta(const QString &table);
    detail::DerivedInfo derive(const QList<ColumnInfo> &columns);
    /// Writes one change; fills `refreshed` (values per field, invalid =
    /// keep) when the row was read back. Throws DatabaseError.
    void applyChange(DeltaRecord &delta, const detail::DerivedInfo &info, QVariantList *refreshed);
    /// The row of the result whose key fields hold these values.
    QVariantList refetch(const detail::DerivedInfo &info, const QStringList &keyFields, const QVariantList &keyValues,
                         bool *found);
    std::unique_ptr<Cache> m_cache;

    SqlQuery *m_query;
    UpdateMode m_updateMode = UpdateMode::WhereKeyOnly;
    QString m_updateTable;
    QString m_keyFields;
    QHash<QString, ProviderFlags> m_fieldFlags;
    bool m_allowCommandText = true;
    bool m_refreshAfterUpdate = true;
};

} // namespace kvo::data
