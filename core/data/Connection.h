#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QVariant>

#include <functional>
#include <vector>

namespace kvo::data {

class Params;
class SqlQuery;

/// What a connection needs to reach the accounting database.
struct ConnectionSettings
{
    /// A local file path (embedded engine) or "host:path" / "host/port:path"
    /// (server).
    QString databaseName;
    QString userName;
    QString password;
    /// SQL role; empty for none.
    QString roleName;
    /// The Firebird client library of the accounting product's configuration
    /// (key DLL). Kept for the record only: Qt's Firebird driver is linked to
    /// the system's client library, which cannot be swapped at run time here.
    QString clientLibrary;
    /// Character set of the database's texts. Qt's driver always attaches in
    /// UTF8 and the server converts to and from the columns' WIN1252; the
    /// setting documents the database's set and is checked at connect.
    QString charset = QStringLiteral("WIN1252");
    int sqlDialect = 3;
};

/// One attachment to the accounting database, with explicit transactions.
/// Statements run while no transaction is open are committed one by one.
/// Several connections to one database may live in one process (the audit
/// log keeps its own). A connection opens itself on first use (open() may
/// also be called directly) and can be closed and reopened at any time: the
/// statements of its SqlQuery objects are released before it closes.
class Connection : public QObject
{
    Q_OBJECT
public:
    explicit Connection(QObject *parent = nullptr);
    explicit Connection(const ConnectionSettings &settings, QObject *parent = nullptr);
    ~Connection() override;

    const ConnectionSettings &settings() const { return m_settings; }
    /// Takes effect at the next open.
    void setSettings(const ConnectionSettings &settings);

    /// Called before every connect (also reconnects): the place where the
    /// main data module reads the configuration and fills the settings.
    std::function<void(Connection &)> beforeConnect;
    /// Called after every successful connect.
    std::function<void(Connection &)> afterConnect;

    /// Opens the attachment; throws DatabaseError when it cannot.
    void open();
    /// Releases every statement and closes the attachment. An open
    /// transaction is rolled back.
    void close();
    /// close() then open(): what the exception handler does after a lost
    /// connection.
    void reconnect();
    bool isOpen() const;
    /// Opens when closed.
    void ensureOpen();

    void startTransaction();
    void commit();
    void rollback();
    bool inTransaction() const { return m_inTransaction; }
    /// Runs `work` as one whole: in a transaction of its own unless one is
    /// open already (the caller's stays the caller's to end). Its own
    /// transaction is committed when `work` returns true and rolled back when
    /// it returns false or raises (the error goes on). Returns what `work`
    /// returned.
    bool withTransaction(const std::function<bool()> &work);

    /// Runs one statement with bound parameters and returns the rows it
    /// affected. Outside a transaction it is committed at once.
    int execute(const QString &sql, const Params &params);
    int execute(const QString &sql);
    /// The first column of the first row of a query (an invalid QVariant when
    /// there is no row).
    QVariant selectValue(const QString &sql, const Params &params);

    /// The Qt connection behind this object (for the layer's own use).
    QSqlDatabase database() const;
    QString connectionName() const { return m_name; }

    /// Developer mode: every statement run through this connection is handed
    /// to this observer before it runs (for SQL diagnostics).
    std::function<void(const QString &sql)> statementObserver;

signals:
    void connected();
    void disconnected();
    /// After a commit or rollback of an explicit transaction.
    void transactionCommitted();
    void transactionRolledBack();

private:
    friend class SqlQuery;
    void registerQuery(SqlQuery *query);
    void unregisterQuery(SqlQuery *query);
    void notifyStatement(const QString &sql) const;

    ConnectionSettings m_settings;
    QString m_name;
    bool m_inTransaction = false;
    std::vector<SqlQuery *> m_queries;
};

} // namespace kvo::data
