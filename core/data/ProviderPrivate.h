#pragma once

#include "core/data/Provider.h"
#include "core/data/SqlQuery.h"

#include <QHash>

#include <vector>

namespace kvo::data::detail {

/// What the database's metadata says about one table.
struct TableMeta
{
    struct Column
    {
        QString name; // as the database spells it
        bool notNull = false;
        bool computed = false;
        int blobSubType = 0;
    };
    struct Index
    {
        QString name;
        QStringList columns;
        bool unique = false;
        bool primary = false;
        bool descending = false;
    };
    QString table;
    QHash<QString, Column> columns; // by upper-case name
    QStringList primaryKey;
    QList<Index> indexes;
};

/// What a provider derived for one result: field and index definitions,
/// the table written and, per field, its flags and its column there.
struct DerivedInfo
{
    QString table;
    FieldDefs defs;
    IndexDefs indexes;
    QString primaryKeyFields;
    std::vector<ProviderFlags> flags;
    QStringList columnNames; // column in `table` per field; empty when not written
    QString commandText;
    Params params;
};

} // namespace kvo::data::detail
