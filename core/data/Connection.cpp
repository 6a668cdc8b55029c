/*
 * Keeps one named Firebird attachment in Qt's connection registry, opening it on demand and
 * running explicit transactions on it. The registry is looked up by name at each use, and the
 * object itself holds the name, the settings, a transaction flag and the list of registered
 * queries. Statements pass through SqlQuery objects, which must give up their statements before
 * the attachment closes. Driver failures in opening, starting, committing and rolling back are
 * turned into DatabaseError by one helper, which also marks lost connections.
 */
#include "core/data/Connection.h"

#include "core/Encerramento.h"
#include "core/data/DriverErrors.h"
#include "core/data/Params.h"
#include "core/data/SqlQuery.h"

#include <QSqlDriver>
#include <QSqlError>

#include <algorithm>
#include <atomic>

namespace kvo::data {

namespace detail {

namespace {

// Texts of the Firebird status vector that mean the attachment is gone.
bool looksLikeLostConnection(const QString &text)
{
    const QString t = text.toLower();
    // The text is lowercased before the search, so an entry holding a capital letter would match
    // nothing.
    static const char *const marks[] = {
        "unable to complete network request",
        "error reading data from the connection",
        "error writing data to the connection",
        "connection lost to database",
        "connection shutdown",
        "connection rejected by remote interface",
        "connection refused",
        "database shutdown",
    };
    for (const char *m : marks)
        if (t.contains(QLatin1String(m)))
            return true;
    return false;
}

QString hostOf(const QString &databaseName)
{
    // With "srv/3051:/data/a.fdb" the colon is at 8 and the slash at 3, giving "srv". A name
    // without a host part comes back whole.
    const qsizetype colon = databaseName.indexOf(u':');
    // "C:\..." is a local Windows path, not a host.
    if (colon > 1) {
        QString host = databaseName.left(colon);
        const qsizetype slash = host.indexOf(u'/');
        return slash >= 0 ? host.left(slash) : host;
    }
    return databaseName;
}

} // namespace

DatabaseError databaseError(const QSqlError &error, const QString &statement, const QString &databaseName)
{
    // The server's own text is preferred; the driver's text and then Qt's combined text are used
    // only when the one before is blank.
    QString text = error.databaseText().trimmed();
    if (text.isEmpty())
        text = error.driverText().trimmed();
    if (text.isEmpty())
        text = error.text().trimmed();
    // Qt joins the lines of Firebird's status vector with " - "; the
    // accounting product's tools show them one per line, starting with the
    // line that names the fault ("Table unknown", "Column unknown"): the
    // two generic lines in front of it go to the full text only.
    text.replace(QLatin1String(" - "), QLatin1String("\n"));
    const QString fullText = text;
    QStringList lines = text.split(u'\n');
    // "Dynamic SQL Error", "SQL error code = -204", "Table unknown", "X" becomes "Table unknown",
    // "X". At least three lines are required, so the message cannot end up empty when only the
    // generic pair arrived.
    if (lines.size() > 2 && lines[0] == QLatin1String("Dynamic SQL Error") &&
        lines[1].startsWith(QLatin1String("SQL error code = ")))
        text = lines.mid(2).join(u'\n');
    const bool lost = looksLikeLostConnection(text);
    if (lost && !text.contains(QLatin1String("Unable to complete network request"), Qt::CaseInsensitive)) {
        // Firebird's own wording for a broken link, so that every lost
        // connection reads alike to the exception handler.
        text = QStringLiteral("Unable to complete network request to host \"") + hostOf(databaseName) +
               QStringLiteral("\".\n") + text;
    }
    DatabaseError e(text, error.nativeErrorCode(), statement, lost);
    e.setDatabaseText(fullText);
    return e;
}

} // namespace detail

namespace {
std::atomic<int> g_connectionCounter{0};

const QString kDriver = QStringLiteral("QIBASE");
} // namespace

// The counter gives each object its own registry name, since adding a connection under an existing
// name would replace the earlier one.
Connection::Connection(QObject *parent)
    : QObject(parent)
    , m_name(QStringLiteral("kvo_data_connection_%1").arg(++g_connectionCounter))
{}

Connection::Connection(const ConnectionSettings &settings, QObject *parent)
    : Connection(parent)
{
    m_settings = settings;
}

Connection::~Connection()
{
    // Queries may outlive the connection, so each one loses its back pointer here as well as its
    // statement.
    for (SqlQuery *q : m_queries) {
        q->releaseStatement();
        q->m_connection = nullptr;
    }
    if (QSqlDatabase::contains(m_name)) {
        {
            // The inner block ends this handle's life before removeDatabase(), which requires that
            // no QSqlDatabase copy is still in use.
            QSqlDatabase db = QSqlDatabase::database(m_name, false);
            if (db.isOpen()) {
                if (m_inTransaction)
                    db.rollback();
                db.close();
            }
        }
        QSqlDatabase::removeDatabase(m_name);
    }
}

void Connection::setSettings(const ConnectionSettings &settings)
{
    m_settings = settings;
}

QSqlDatabase Connection::database() const
{
    // Registers the connection on first use. The false argument below keeps Qt from opening it
    // implicitly, before open() has filled in host, user and options.
    if (!QSqlDatabase::contains(m_name))
        QSqlDatabase::addDatabase(kDriver, m_name);
    return QSqlDatabase::database(m_name, false);
}

bool Connection::isOpen() const
{
    return QSqlDatabase::contains(m_name) && QSqlDatabase::database(m_name, false).isOpen();
}

void Connection::ensureOpen()
{
    if (!isOpen())
        open();
}

void Connection::open()
{
    if (isOpen())
        return;
    // Runs before the settings are read, so values the handler sets apply to this very attempt.
    if (beforeConnect)
        beforeConnect(*this);
    QSqlDatabase db = database();
    const QString name = m_settings.databaseName;
    const qsizetype colon = name.indexOf(u':');
    // "srv/3051:/d/a.fdb" gives host "srv", port 3051 and path "/d/a.fdb". The registered
    // connection is reused between opens, so the other branches reset host and port explicitly.
    if (colon > 1) {
        // host:path or host/port:path
        QString host = name.left(colon);
        const qsizetype slash = host.indexOf(u'/');
        if (slash >= 0) {
            db.setPort(host.mid(slash + 1).toInt());
            host.truncate(slash);
        } else {
            db.setPort(-1);
        }
        db.setHostName(host);
        db.setDatabaseName(name.mid(colon + 1));
    } else {
        db.setHostName(QString());
        db.setPort(-1);
        db.setDatabaseName(name);
    }
    db.setUserName(m_settings.userName);
    db.setPassword(m_settings.password);
    QStringList options;
    if (!m_settings.roleName.isEmpty())
        options << QStringLiteral("ISC_DPB_SQL_ROLE_NAME=") + m_settings.roleName;
    db.setConnectOptions(options.join(u';'));
    // The result is tested only after the signal handlers are restored, so a failed attempt
    // restores them too.
    const bool aberta = db.open();
    // The client library puts its own signal handlers in place on its
    // first attachment.
    reinstalaEncerramentoPorSinal();
    if (!aberta) {
        const QSqlError err = db.lastError();
        db.close();
        throw detail::databaseError(err, QString(), name);
    }
    // close() returns early if the driver already reports the link closed, so the flag may survive
    // from the previous attachment.
    m_inTransaction = false;
    if (afterConnect)
        afterConnect(*this);
    emit connected();
}

void Connection::close()
{
    for (SqlQuery *q : m_queries)
        q->releaseStatement();
    if (!isOpen())
        return;
    QSqlDatabase db = database();
    if (m_inTransaction) {
        db.rollback();
        m_inTransaction = false;
        emit transactionRolledBack();
    }
    db.close();
    emit disconnected();
}

void Connection::reconnect()
{
    close();
    open();
}

void Connection::startTransaction()
{
    // Comes before the flag test because reopening clears a stale flag.
    ensureOpen();
    if (m_inTransaction)
        throw DatabaseError(QStringLiteral("A transaction is already active"));
    QSqlDatabase db = database();
    if (!db.transaction())
        throw detail::databaseError(db.lastError(), QStringLiteral("START TRANSACTION"), m_settings.databaseName);
    m_inTransaction = true;
}

void Connection::commit()
{
    if (!m_inTransaction)
        throw DatabaseError(QStringLiteral("No transaction is active"));
    QSqlDatabase db = database();
    if (!db.commit()) {
        // The error is copied first because the rollback may overwrite it.
        const QSqlError err = db.lastError();
        // A failed commit leaves the transaction open: roll it back so the
        // connection is usable again.
        db.rollback();
        m_inTransaction = false;
        emit transactionRolledBack();
        throw detail::databaseError(err, QStringLiteral("COMMIT"), m_settings.databaseName);
    }
    m_inTransaction = false;
    emit transactionCommitted();
}

void Connection::rollback()
{
    if (!m_inTransaction)
        return;
    QSqlDatabase db = database();
    const bool ok = db.rollback();
    // Cleared even when the rollback fails, and before the signal, so slots see no active
    // transaction.
    m_inTransaction = false;
    emit transactionRolledBack();
    if (!ok)
        throw detail::databaseError(db.lastError(), QStringLiteral("ROLLBACK"), m_settings.databaseName);
}

bool Connection::withTransaction(const std::function<bool()> &work)
{
    // Decided before starting. In a nested call a false result rolls nothing back here; the outer
    // owner must act on it.
    const bool own = !m_inTransaction;
    if (own)
        startTransaction();
    try {
        const bool ok = work();
        if (own) {
            if (ok)
                commit();
            else
                rollback();
        }
        return ok;
    } catch (...) {
        // If commit() itself threw, it has already cleared the flag, and this rollback() returns
        // at once.
        if (own)
            rollback();
        throw;
    }
}

int Connection::execute(const QString &sql, const Params &params)
{
    SqlQuery q(this, sql);
    q.params() = params;
    return q.execute();
}

int Connection::execute(const QString &sql)
{
    return execute(sql, Params());
}

QVariant Connection::selectValue(const QString &sql, const Params &params)
{
    SqlQuery q(this, sql);
    q.params() = params;
    q.open();
    // The value is taken out before the query closes.
    const QVariant v = q.eof() ? QVariant() : q.value(0);
    q.close();
    return v;
}

void Connection::registerQuery(SqlQuery *query)
{
    // The list holds each query once and does not own it.
    if (std::find(m_queries.begin(), m_queries.end(), query) == m_queries.end())
        m_queries.push_back(query);
}

void Connection::unregisterQuery(SqlQuery *query)
{
    m_queries.erase(std::remove(m_queries.begin(), m_queries.end(), query), m_queries.end());
}

void Connection::notifyStatement(const QString &sql) const
{
    if (statementObserver)
        statementObserver(sql);
}

} // namespace kvo::data
