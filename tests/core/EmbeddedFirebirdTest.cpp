/*
 * Opens the test database through Qt, reads an accented name and checks its stored length.
 */
#include "tests/support/TestDatabase.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

#include <gtest/gtest.h>

// The test database is reachable through Qt's Firebird driver with the
// program's user, and its texts are stored in WIN1252.
TEST(EmbeddedFirebird, TemplateDatabaseOpensWithProgramUser)
{
    kvo::test::TestDatabase db;
    {
        // The handle and its query live in inner blocks because removeDatabase() requires that no
        // copy of the connection is still in use.
        auto c = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("smoke"));
        c.setDatabaseName(db.path());
        c.setUserName(kvo::test::TestDatabase::user());
        c.setPassword(kvo::test::TestDatabase::password());
        c.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=WIN1252"));
        ASSERT_TRUE(c.open()) << c.lastError().text().toStdString();
        {
            QSqlQuery q(c);
            ASSERT_TRUE(q.exec(QStringLiteral("SELECT CLNT1, MEXER FROM CADCLI")))
                << q.lastError().text().toStdString();
            ASSERT_TRUE(q.next());
            EXPECT_EQ(q.value(0).toString(), QStringLiteral("PREFEITURA MUNICIPAL DE SÃO JOÃO DO VALE"));
        }
        c.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("smoke"));
    // The name has 40 characters, two of them Ã; UTF-8 would need 42 bytes, so 40 proves one byte
    // per letter.
    EXPECT_NE(db.queryIsql(QStringLiteral("SELECT OCTET_LENGTH(CLNT1) FROM CADCLI;")).indexOf(QStringLiteral("40")), -1)
        << "CLNT1 must be one byte per letter in WIN1252";
}
