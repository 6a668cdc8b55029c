/*
 * Opens a QIBASE connection to a fresh copy of the template database by host name, reads one row,
 * then tries again with a wrong password.
 */
#include "tests/support/TestDatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

using kvo::test::TestDatabase;

// The server on localhost answers with the program's user, and refuses a
// wrong password.
TEST(ServerConnection, ProgramUserConnectsThroughLocalhost)
{
    TestDatabase db(TestDatabase::Place::Server);
    {
        // The connection and its query live in inner blocks because Qt wants both gone before
        // removeDatabase() drops the name at the end.
        auto c = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("srv"));
        c.setHostName(QStringLiteral("localhost"));
        c.setDatabaseName(db.path());
        c.setUserName(TestDatabase::user());
        c.setPassword(TestDatabase::password());
        ASSERT_TRUE(c.open()) << c.lastError().text().toStdString();
        {
            QSqlQuery q(c);
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT MEXER FROM CADCLI")));
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(0).toString(), QStringLiteral("2026"));
        }
        c.close();
        // A new password only counts at the next open(), hence the close() before it.
        c.setPassword(QStringLiteral("not-the-password"));
        EXPECT_FALSE(c.open());
    }
    QSqlDatabase::removeDatabase(QStringLiteral("srv"));
}
