/*
 * Checks connections that go through the Firebird server: writing by one connection and reading by
 * another, and recovery after the network link breaks. For the second case a small relay in its
 * own thread passes bytes between the client and the server, so the test can cut the link on
 * demand. The relay's sockets belong to that thread, so the test starts and cuts it through
 * blocking queued calls.
 */
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/DataErrors.h"
#include "core/data/SqlQuery.h"
#include "tests/support/TestDatabase.h"

#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>

#include <gtest/gtest.h>

using namespace kvo::data;
using kvo::test::TestDatabase;

namespace {

ConnectionSettings serverSettings(const QString &databaseName)
{
    ConnectionSettings s;
    s.databaseName = databaseName;
    s.userName = TestDatabase::user();
    s.password = TestDatabase::password();
    return s;
}

// A TCP relay to the Firebird server, in a thread of its own, whose wires
// can be cut: a network failure between the program and the server.
class Relay : public QObject
{
public:
    // Must run in the relay's own thread, because the server and sockets created here are its
    // children and Qt wants a child in the thread of its parent.
    quint16 start()
    {
        m_server = new QTcpServer(this);
        // Port 0 lets the system pick a free port, which is returned at the end.
        m_server->listen(QHostAddress::LocalHost, 0);
        connect(m_server, &QTcpServer::newConnection, this, [this] {
            // One signal may stand for several waiting connections, so the queue is emptied each
            // time.
            while (QTcpSocket *in = m_server->nextPendingConnection()) {
                auto *out = new QTcpSocket(this);
                out->connectToHost(QHostAddress::LocalHost, 3050);
                connect(in, &QTcpSocket::readyRead, out, [in, out] { out->write(in->readAll()); });
                connect(out, &QTcpSocket::readyRead, in, [in, out] { in->write(out->readAll()); });
                m_sockets << in << out;
            }
        });
        return m_server->serverPort();
    }
    void cut()
    {
        // abort drops each socket at once, without flushing. The listening server is left alone,
        // so a later reconnect still finds the same port open.
        for (QTcpSocket *s : m_sockets)
            s->abort();
        m_sockets.clear();
    }

private:
    QTcpServer *m_server = nullptr;
    QList<QTcpSocket *> m_sockets;
};

} // namespace

// "host:path" reaches the database through the server.
TEST(DataServer, HostPathConnection)
{
    TestDatabase db(TestDatabase::Place::Server);
    db.execIsql(QStringLiteral("CREATE TABLE KVO_T (ID INTEGER NOT NULL PRIMARY KEY, NOME VARCHAR(20));\n"
                               "GRANT ALL ON KVO_T TO USER QTMQIRA8;"));
    ConnectionSettings s = serverSettings(db.serverName()); // "localhost:/path"
    s.roleName = QStringLiteral("RoleName");
    Connection conn(s);
    ClientDataSet cds;
    cds.setConnection(&conn);
    cds.setCommandText(QStringLiteral("SELECT * FROM KVO_T"));
    cds.open();
    cds.appendRecord({1, QStringLiteral("SERVIDOR ÇÃO")});
    EXPECT_EQ(cds.applyUpdates(-1), 0);
    // A second connection sees only committed rows, so this proves that applyUpdates ended its own
    // transaction.
    Connection other(serverSettings(db.serverName()));
    EXPECT_EQ(other.selectValue(QStringLiteral("SELECT NOME FROM KVO_T WHERE ID = 1"), {}).toString(),
              QStringLiteral("SERVIDOR ÇÃO"));
}

// A connection whose network link breaks is reported with the wording of a
// network failure and the database's own text, and comes back with a
// reconnect.
TEST(DataServer, LostConnectionIsReportedAndReconnects)
{
    TestDatabase db(TestDatabase::Place::Server);
    QThread thread;
    Relay relay;
    // The move comes before start(), so that the objects made there are created in the worker
    // thread.
    relay.moveToThread(&thread);
    thread.start();
    quint16 port = 0;
    // The blocking call returns only after the lambda has run, so the captured port is set when it
    // is read below. Called from the relay's own thread it would deadlock.
    QMetaObject::invokeMethod(
        &relay, [&] { port = relay.start(); }, Qt::BlockingQueuedConnection);
    ASSERT_NE(port, 0);

    // The port follows the host after a slash, which sends the client to the relay and not
    // straight to the server.
    Connection conn(serverSettings(QStringLiteral("localhost/%1:%2").arg(port).arg(db.path())));
    EXPECT_EQ(conn.selectValue(QStringLiteral("SELECT MEXER FROM CADCLI"), {}).toString(), QStringLiteral("2026"));
    QMetaObject::invokeMethod(
        &relay, [&] { relay.cut(); }, Qt::BlockingQueuedConnection);
    try {
        conn.selectValue(QStringLiteral("SELECT MEXER FROM CADCLI"), {});
        FAIL() << "the broken connection still answered";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.connectionLost()) << e.what();
        // Upper-casing makes the comparison independent of how the client library writes the
        // message.
        EXPECT_TRUE(e.message().toUpper().contains(QStringLiteral("UNABLE TO COMPLETE"))) << e.what();
        std::cout << "lost connection text: " << e.what() << std::endl;
    }
    conn.reconnect();
    EXPECT_EQ(conn.selectValue(QStringLiteral("SELECT MEXER FROM CADCLI"), {}).toString(), QStringLiteral("2026"));
    conn.close();
    // The sockets are closed in the thread they live in, before its event loop ends; waiting
    // afterwards matters because a QThread must not be destroyed while it runs.
    QMetaObject::invokeMethod(
        &relay, [&] { relay.cut(); }, Qt::BlockingQueuedConnection);
    thread.quit();
    thread.wait();
}
