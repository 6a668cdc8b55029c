#pragma once

#include "core/data/DataSet.h"
#include "core/data/Params.h"

#include <QSqlQuery>
#include <QString>

#include <memory>
#include <optional>

namespace kvo::data {

class Connection;

/// Description of one result column as the driver and the database give it.
struct ColumnInfo
{
    QString name;      ///< the column's name in the result (its alias)
    QString tableName; ///< the table it comes from; empty for an expression
    FieldDef def;      ///< type, size (characters), precision, scale; required = NOT NULL
};

/// A SQL statement on a connection: a forward-only cursor over a query
/// (open, next, fields by name) or a statement to execute. ":NAME"
/// parameters are bound from params(), never spliced into the text.
/// Numbers of NUMERIC/DECIMAL columns come as exact kvo::Decimal; CHAR
/// values stay blank-padded to their length; text blobs are QString.
/// Opening runs the statement inside the connection's transaction, or in one
/// of its own that ends when the last row has been read or the query closed.
class SqlQuery : public DataSet
{
    Q_OBJECT
public:
    explicit SqlQuery(Connection *connection = nullptr, QObject *parent = nullptr);
    SqlQuery(Connection *connection, const QString &sql, QObject *parent = nullptr);
    ~SqlQuery() override;

    Connection *connection() const { return m_connection; }
    void setConnection(Connection *connection);

    /// The statement (with ":NAME" parameters). Changing it closes the query.
    const QString &sql() const { return m_sql; }
    void setSql(const QString &sql);
    Params &params() { return m_params; }
    const Params &params() const { return m_params; }
    /// Shorthand for params().set(name, value).
    SqlQuery &setParam(const QString &name, const QVariant &value);
    /// Whether ":NAME" in the text marks parameters (on by default; off for
    /// PSQL blocks whose ":VAR" are the block's own variables).
    void setParamCheck(bool on) { m_paramCheck = on; }

    /// Runs the query and sits on its first row. Throws DatabaseError.
    void open() override;
    void close() override;
    /// Moves to the next row.
    void next() override;
    /// Not supported after the first next(): a forward-only cursor. Reopens
    /// the query when it already moved.
    void first() override;
    bool eof() const override { return m_eof; }
    bool isEmpty() const override { return !isActive() || (m_eof && m_rowsRead == 0); }

    /// Runs a statement that returns no rows (or one row of RETURNING values,
    /// readable through the fields afterwards); returns the rows affected.
    int execute();
    /// Rows affected by the last execute().
    int rowsAffected() const { return m_rowsAffected; }

    /// The result columns of the open query.
    const QList<ColumnInfo> &columns() const { return m_columns; }

    /// The value of a column of the current row by name (shorthand for
    /// fieldByName(name).value()).
    QVariant value(const QString &name) const;
    QVariant value(int index) const;

    /// Fetches the next row's values in their storage form (see
    /// Field::convert) without going through Field; false at the end. For
    /// the provider's fast fetch.
    bool fetchRow(std::vector<QVariant> &values);

protected:
    QVariant readCell(int fieldIndex) const override;
    bool cellIsNull(int fieldIndex) const override;

private:
    friend class Connection;
    bool prepareAndBind(QSqlQuery &q, bool forSelect);
    void describeColumns();
    QVariant columnValue(int index) const;
    void releaseStatement();
    void checkFetchError();

    Connection *m_connection = nullptr;
    QString m_sql;
    Params m_params;
    bool m_paramCheck = true;
    QString m_preparedSql;
    std::unique_ptr<QSqlQuery> m_query;
    QList<ColumnInfo> m_columns;
    std::vector<int> m_charLength;     // CHAR columns: characters to keep, else -1
    std::vector<QVariant> m_returning; // the row of an executed RETURNING statement
    bool m_eof = true;
    int m_rowsRead = 0;
    int m_rowsAffected = 0;
};

} // namespace kvo::data
