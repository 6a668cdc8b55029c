/*
 * Turns the columns of a query into field and index definitions and writes changed records back as
 * INSERT, UPDATE or DELETE statements. derive combines the columns with table metadata from
 * tableMeta into a DerivedInfo, which applyChange needs to write one change and refetch to read
 * one record again by key. In it, flags and columnNames have one entry per query column, while
 * defs leaves hidden columns out, so positions in the two must not be mixed. Metadata is shared
 * between calls through a cache tied to the connection.
 */
#include "core/data/Provider.h"

#include "core/data/Connection.h"
#include "core/data/DataErrors.h"
#include "core/data/KeyColumnRule.h"
#include "core/data/ProviderPrivate.h"
#include "core/data/SqlQuery.h"

#include <QPointer>

namespace kvo::data {

using detail::DerivedInfo;
using detail::TableMeta;

struct Provider::Cache
{
    QHash<QString, TableMeta> tables;
    // A QPointer turns null when its connection is destroyed, so a new connection at the same
    // address is not taken for the old one and given its metadata.
    QPointer<Connection> connection;
};

namespace {

// Doubles inner quotes, so A"B becomes "A""B". The database compares a quoted name with its case,
// so callers must pass it spelt as the system tables have it.
QString quoteName(const QString &name)
{
    QString n = name;
    n.replace(u'"', QLatin1String("\"\""));
    return u'"' + n + u'"';
}

// Types whose old value may stand in a WHERE clause by default. A double can differ in its last
// bits after a conversion, and an equality test would then miss an unchanged record.
bool comparable(FieldType t)
{
    return t != FieldType::Memo && t != FieldType::Blob && t != FieldType::Float;
}

} // namespace

Provider::Provider(SqlQuery *query, QObject *parent)
    : QObject(parent)
    , m_cache(std::make_unique<Cache>())
    , m_query(query)
{}

Provider::~Provider() = default;

Connection *Provider::connection() const
{
    return m_query ? m_query->connection() : nullptr;
}

void Provider::setFieldFlags(const QString &fieldName, ProviderFlags flags)
{
    m_fieldFlags.insert(fieldName.toUpper(), flags);
}

// Reads the columns and active indexes of a table from the system tables once and then serves them
// from the cache until the connection changes. A table that yields no columns is cached too. The
// reference points into the hash, so it must be used before the next call, which may move or clear
// the entries.
const TableMeta &Provider::tableMeta(const QString &table)
{
    Connection *conn = connection();
    if (m_cache->connection != conn) {
        m_cache->tables.clear();
        m_cache->connection = conn;
    }
    const QString key = table.toUpper();
    auto it = m_cache->tables.find(key);
    if (it != m_cache->tables.end())
        return *it;
    TableMeta meta;
    meta.table = table;
    {
        SqlQuery q(conn, QStringLiteral(
                             "SELECT TRIM(RF.RDB$FIELD_NAME), COALESCE(RF.RDB$NULL_FLAG, F.RDB$NULL_FLAG, 0), "
                             "F.RDB$COMPUTED_BLR, COALESCE(F.RDB$FIELD_SUB_TYPE, 0) "
                             "FROM RDB$RELATION_FIELDS RF JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                             "WHERE RF.RDB$RELATION_NAME = :TABELA ORDER BY RF.RDB$FIELD_POSITION"));
        q.setParam(QStringLiteral("TABELA"), table);
        for (q.open(); !q.eof(); q.next()) {
            TableMeta::Column c;
            c.name = q.value(0).toString();
            c.notNull = q.value(1).toLongLong() != 0;
            c.computed = q.value(2).isValid();
            c.blobSubType = int(q.value(3).toLongLong());
            meta.columns.insert(c.name.toUpper(), c);
        }
    }
    {
        // The LEFT JOIN keeps indexes that belong to no constraint. The sort order matters,
        // because the loop below compares only with the last index: rows IX1/A, IX1/B, IX2/C give
        // IX1 with A and B, and IX2 with C.
        SqlQuery q(conn,
                   QStringLiteral(
                       "SELECT TRIM(I.RDB$INDEX_NAME), COALESCE(I.RDB$UNIQUE_FLAG, 0), COALESCE(I.RDB$INDEX_TYPE, 0), "
                       "TRIM(S.RDB$FIELD_NAME), TRIM(C.RDB$CONSTRAINT_TYPE) "
                       "FROM RDB$INDICES I JOIN RDB$INDEX_SEGMENTS S ON S.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                       "LEFT JOIN RDB$RELATION_CONSTRAINTS C ON C.RDB$INDEX_NAME = I.RDB$INDEX_NAME "
                       "WHERE I.RDB$RELATION_NAME = :TABELA AND COALESCE(I.RDB$INDEX_INACTIVE, 0) = 0 "
                       "ORDER BY I.RDB$INDEX_NAME, S.RDB$FIELD_POSITION"));
        q.setParam(QStringLiteral("TABELA"), table);
        for (q.open(); !q.eof(); q.next()) {
            const QString name = q.value(0).toString();
            if (meta.indexes.isEmpty() || meta.indexes.last().name != name) {
                TableMeta::Index ix;
                ix.name = name;
                const QString type = q.value(4).toString();
                ix.primary = type == QLatin1String("PRIMARY KEY");
                ix.unique = q.value(1).toLongLong() != 0 || ix.primary || type == QLatin1String("UNIQUE");
                ix.descending = q.value(2).toLongLong() == 1;
                meta.indexes << ix;
            }
            meta.indexes.last().columns << q.value(3).toString();
        }
    }
    for (const TableMeta::Index &ix : meta.indexes)
        if (ix.primary)
            meta.primaryKey = ix.columns;
    return *m_cache->tables.insert(key, meta);
}

// Picks the table first, then the key, then a definition and flags per column, and last the
// indexes. In a join, a column that reports another table gets an empty column name, which keeps
// applyChange from writing it. commandText and params, which refetch reads, are not set here.
DerivedInfo Provider::derive(const QList<ColumnInfo> &columns)
{
    DerivedInfo info;
    info.table = m_updateTable;
    if (info.table.isEmpty()) {
        for (const ColumnInfo &c : columns) {
            if (!c.tableName.isEmpty()) {
                info.table = c.tableName;
                break;
            }
        }
    }
    const TableMeta *meta = info.table.isEmpty() ? nullptr : &tableMeta(info.table);
    if (meta && meta->columns.isEmpty())
        meta = nullptr; // a view or procedure without columns we can write
    const bool rule = KeyColumnRule::enabled();

    // Key fields set on the provider are taken as they are. Otherwise the primary key is tried,
    // then the first unique index, each only if the query has all its columns: with a key of DB
    // and CODE, CODE alone could match several records.
    QStringList keyNames = splitFieldList(m_keyFields);
    if (keyNames.isEmpty() && meta) {
        auto allPresent = [&](const QStringList &cols) {
            for (const QString &col : cols) {
                bool found = false;
                for (const ColumnInfo &c : columns)
                    found = found || c.name.compare(col, Qt::CaseInsensitive) == 0;
                if (!found)
                    return false;
            }
            // An empty list does not count as present; otherwise a table without a primary key
            // would end up with no key although a unique index fits.
            return !cols.isEmpty();
        };
        if (allPresent(meta->primaryKey)) {
            keyNames = meta->primaryKey;
        } else {
            for (const TableMeta::Index &ix : meta->indexes) {
                if (ix.unique && allPresent(ix.columns)) {
                    keyNames = ix.columns;
                    break;
                }
            }
        }
    }
    info.primaryKeyFields = keyNames.join(u';');

    for (const ColumnInfo &c : columns) {
        FieldDef def = c.def;
        QString column;
        const bool fromTable =
            meta && (c.tableName.isEmpty() || c.tableName.compare(info.table, Qt::CaseInsensitive) == 0);
        if (fromTable) {
            auto it = meta->columns.constFind(c.name.toUpper());
            if (it != meta->columns.constEnd()) {
                column = it->name;
                def.required = it->notNull;
                if (it->computed) {
                    def.readOnly = true;
                    // The empty name keeps a computed column out of the statements even when
                    // setFieldFlags gives it InUpdate.
                    column.clear();
                }
                if (def.type == FieldType::Memo || def.type == FieldType::Blob)
                    def.type = it->blobSubType == 1 ? FieldType::Memo : FieldType::Blob;
            }
        }
        if (column.isEmpty() && !def.readOnly)
            def.required = false; // not written here: nothing to require
        if (rule && KeyColumnRule::isManagedKeyColumn(def.name))
            def.required = false;

        ProviderFlags flags;
        if (!column.isEmpty()) {
            flags = ProviderFlag::InUpdate;
            if (comparable(def.type))
                flags |= ProviderFlag::InWhere;
        }
        if (keyNames.contains(c.name, Qt::CaseInsensitive))
            flags |= ProviderFlag::InKey;
        // An override replaces the derived flags whole: giving a key field just InUpdate also
        // takes it out of the key.
        auto over = m_fieldFlags.constFind(c.name.toUpper());
        if (over != m_fieldFlags.constEnd())
            flags = *over;
        info.flags.push_back(flags);
        info.columnNames << column;
        if (!flags.testFlag(ProviderFlag::Hidden))
            info.defs << def;
    }

    if (meta) {
        for (const TableMeta::Index &ix : meta->indexes) {
            QStringList fields;
            for (const QString &col : ix.columns) {
                for (const ColumnInfo &c : columns)
                    if (c.name.compare(col, Qt::CaseInsensitive) == 0)
                        fields << c.name;
            }
            // Skips an index when the query lacks one of its columns, as the dataset could not
            // sort by it.
            if (fields.size() != ix.columns.size())
                continue;
            IndexDef def;
            def.name = ix.name;
            def.fields = fields.join(u';');
            bool managed = false;
            for (const QString &f : fields)
                managed = managed || KeyColumnRule::isManagedKeyColumn(f);
            // With the rule on, an index over DB and CODE is still listed as an order, but it
            // carries neither option and so does not refuse duplicates.
            if (!(rule && managed)) {
                if (ix.primary)
                    def.options |= IndexOption::Primary;
                if (ix.unique)
                    def.options |= IndexOption::Unique;
            }
            if (ix.descending)
                def.options |= IndexOption::Descending;
            info.indexes << def;
        }
    }
    return info;
}

// Builds one statement from the change and runs it within a savepoint. It writes the assigned
// fields that have a table column and InUpdate, and finds the record by its old values. An
// exception undoes the work done since the savepoint and goes on to the caller, who also decides
// about the transaction.
void Provider::applyChange(DeltaRecord &delta, const DerivedInfo &info, QVariantList *refreshed)
{
    Connection *conn = connection();
    if (info.table.isEmpty())
        throw DatabaseError(QStringLiteral("Unable to resolve the table to update"));
    delta.m_table = info.table;

    // Per delta field: its position among the query's columns.
    std::vector<int> colOf;
    // visible is the position in defs and k the position in flags. With columns A, hidden H and B,
    // field B is found at visible 1 and k 2, and 2 is stored. A field the query does not have gets
    // -1, hence no flags and an empty column name.
    for (int i = 0; i < delta.fieldCount(); ++i) {
        int found = -1;
        int visible = 0;
        for (size_t k = 0; k < info.flags.size(); ++k) {
            if (info.flags[k].testFlag(ProviderFlag::Hidden))
                continue;
            if (info.defs.at(visible).name.compare(delta.fieldName(i), Qt::CaseInsensitive) == 0) {
                found = int(k);
                break;
            }
            ++visible;
        }
        colOf.push_back(found);
    }
    auto flagsOf = [&](int i) { return colOf[size_t(i)] < 0 ? ProviderFlags() : info.flags[size_t(colOf[size_t(i)])]; };
    auto columnOf = [&](int i) { return colOf[size_t(i)] < 0 ? QString() : info.columnNames.at(colOf[size_t(i)]); };

    bool applied = false;
    // Runs before the statement is built, so values the handler changes in delta go into it.
    // Setting applied skips the statement but not afterUpdateRecord.
    if (beforeUpdateRecord)
        beforeUpdateRecord(delta, applied);

    Params params;
    QString sql;
    QStringList returning;
    std::vector<int> returningField;
    // Key fields with a table column take part in each mode. WhereAll adds the InWhere fields,
    // WhereChanged just the assigned ones of a modification, so a deletion then compares the key
    // alone.
    auto addWhere = [&](QStringList &conds) {
        bool anyKey = false;
        for (int i = 0; i < delta.fieldCount(); ++i) {
            const ProviderFlags f = flagsOf(i);
            const QString col = columnOf(i);
            if (col.isEmpty())
                continue;
            bool use = f.testFlag(ProviderFlag::InKey);
            anyKey = anyKey || use;
            if (!use && f.testFlag(ProviderFlag::InWhere)) {
                if (m_updateMode == UpdateMode::WhereAll)
                    use = true;
                else if (m_updateMode == UpdateMode::WhereChanged)
                    use = delta.kind() == UpdateKind::Modify && delta.isAssigned(i);
            }
            if (!use)
                continue;
            const QVariant old = delta.oldValue(i);
            // In SQL a comparison "= NULL" is never true, so a null old value needs IS NULL to
            // find its record.
            if (!old.isValid()) {
                conds << quoteName(col) + QStringLiteral(" IS NULL");
            } else {
                // Old and new values need separate names: a key changed from 5 to 7 gives SET "ID"
                // = :KVO_N0 WHERE "ID" = :KVO_O0, bound to 7 and 5.
                const QString p = QStringLiteral("KVO_O%1").arg(i);
                conds << quoteName(col) + QStringLiteral(" = :") + p;
                params.set(p, old);
            }
        }
        if (!anyKey && m_updateMode == UpdateMode::WhereKeyOnly)
            throw DatabaseError(QStringLiteral("Unable to find record. No key specified"));
        if (conds.isEmpty())
            throw DatabaseError(QStringLiteral("Unable to find record. No key specified"));
    };
    // Asks for the writable fields whether assigned or not, as triggers and defaults may fill
    // others. returningField tells which delta field each returned column belongs to.
    if (m_refreshAfterUpdate && delta.kind() != UpdateKind::Delete) {
        for (int i = 0; i < delta.fieldCount(); ++i) {
            const QString col = columnOf(i);
            if (!col.isEmpty() && flagsOf(i).testFlag(ProviderFlag::InUpdate)) {
                returning << quoteName(col);
                returningField.push_back(i);
            }
        }
    }

    switch (delta.kind()) {
    case UpdateKind::Insert: {
        QStringList cols;
        QStringList values;
        for (int i = 0; i < delta.fieldCount(); ++i) {
            const QString col = columnOf(i);
            if (col.isEmpty() || !flagsOf(i).testFlag(ProviderFlag::InUpdate) || !delta.isAssigned(i))
                continue;
            const QString p = QStringLiteral("KVO_N%1").arg(i);
            cols << quoteName(col);
            values << u':' + p;
            params.set(p, delta.newValue(i));
        }
        if (cols.isEmpty())
            sql = QStringLiteral("INSERT INTO %1 DEFAULT VALUES").arg(quoteName(info.table));
        else
            sql = QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                      .arg(quoteName(info.table), cols.join(QLatin1String(", ")), values.join(QLatin1String(", ")));
        break;
    }
    case UpdateKind::Modify: {
        QStringList sets;
        for (int i = 0; i < delta.fieldCount(); ++i) {
            const QString col = columnOf(i);
            if (col.isEmpty() || !flagsOf(i).testFlag(ProviderFlag::InUpdate) || !delta.isAssigned(i))
                continue;
            const QString p = QStringLiteral("KVO_N%1").arg(i);
            sets << quoteName(col) + QStringLiteral(" = :") + p;
            params.set(p, delta.newValue(i));
        }
        if (sets.isEmpty())
            applied = true; // nothing the table holds was changed
        QStringList conds;
        addWhere(conds);
        sql = QStringLiteral("UPDATE %1 SET %2 WHERE %3")
                  .arg(quoteName(info.table), sets.join(QLatin1String(", ")), conds.join(QLatin1String(" AND ")));
        break;
    }
    case UpdateKind::Delete: {
        QStringList conds;
        addWhere(conds);
        sql = QStringLiteral("DELETE FROM %1 WHERE %2").arg(quoteName(info.table), conds.join(QLatin1String(" AND ")));
        break;
    }
    }
    if (!returning.isEmpty())
        sql += QStringLiteral(" RETURNING ") + returning.join(QLatin1String(", "));

    // One savepoint per change, so that a change that fails half-way (or
    // whose after-update handler fails) leaves nothing behind.
    conn->execute(QStringLiteral("SAVEPOINT KVO_APPLY"));
    try {
        if (!applied) {
            SqlQuery q(conn, sql);
            q.params() = params;
            const int rows = q.execute();
            // No row means the record is gone or a compared field no longer has its old value. An
            // insert has no such condition and is left out of the test.
            if (delta.kind() != UpdateKind::Insert && rows == 0)
                throw DatabaseError(messages::recordChanged(), QString(), sql);
            // Thrown while the savepoint is open, so the rows already changed are put back.
            if (rows > 1)
                throw DatabaseError(QStringLiteral("Update affected more than one record"), QString(), sql);
            if (refreshed && !returning.isEmpty() && q.isActive() && !q.eof()) {
                // One value per data field: what the database returned, or
                // the value the change left.
                refreshed->clear();
                // Starting from the current values fills the fields that RETURNING does not cover
                // and keeps one entry per delta field.
                for (int i = 0; i < delta.fieldCount(); ++i)
                    *refreshed << delta.currentValue(i);
                for (size_t k = 0; k < returningField.size(); ++k)
                    (*refreshed)[returningField[k]] = q.value(int(k));
            }
        }
        if (afterUpdateRecord)
            afterUpdateRecord(delta);
        conn->execute(QStringLiteral("RELEASE SAVEPOINT KVO_APPLY ONLY"));
    } catch (...) {
        try {
            // Rolling back to a savepoint leaves it in place, so it is released as well; ONLY
            // limits the release to this one.
            conn->execute(QStringLiteral("ROLLBACK TO SAVEPOINT KVO_APPLY"));
            conn->execute(QStringLiteral("RELEASE SAVEPOINT KVO_APPLY ONLY"));
        } catch (const DataError &) {
            // The original error is the one to report.
        }
        throw;
    }
}

// Reads one record by key, using the original command as a derived table so that its joins and
// expressions give the same columns again. When the key matches nothing, found is false and the
// list empty.
QVariantList Provider::refetch(const DerivedInfo &info, const QStringList &keyFields, const QVariantList &keyValues,
                               bool *found)
{
    QStringList conds;
    // The wrapped command still needs its own parameters, so the key values are added to a copy of
    // them.
    Params params = info.params;
    for (int i = 0; i < keyFields.size(); ++i) {
        const QString p = QStringLiteral("KVO_K%1").arg(i);
        // Firebird stores names created without quotes in upper case and compares quoted ones
        // exactly, hence toUpper.
        conds << QStringLiteral("KVO_R.") + quoteName(keyFields[i].toUpper()) + QStringLiteral(" = :") + p;
        params.set(p, keyValues.value(i));
    }
    SqlQuery q(
        connection(),
        QStringLiteral("SELECT * FROM (%1) KVO_R WHERE %2").arg(info.commandText, conds.join(QLatin1String(" AND "))));
    q.params() = params;
    q.open();
    QVariantList out;
    *found = !q.eof();
    if (*found)
        for (int i = 0; i < q.fieldCount(); ++i)
            out << q.value(i);
    q.close();
    return out;
}

} // namespace kvo::data
