/*
 * Runs the connection, its transactions and its queries against a real database that the fixture
 * builds anew for each test. Work goes in through `conn`, and the outcome is checked either by
 * reading it back through a query or by isql, a path outside the code under test. The isql helpers
 * close `conn` first, so they are called only when no transaction is pending and no open result is
 * still needed; the next use of `conn` opens it again.
 */
#include "core/data/Connection.h"
#include "core/data/ClientDataSet.h"
#include "core/data/DataErrors.h"
#include "core/data/SqlQuery.h"
#include "tests/data/DataFixture.h"

#include <gtest/gtest.h>

using namespace kvo::data;
using kvo::Decimal;
using kvo::test::DataFixture;

namespace {
// The parse result is dereferenced unchecked, so the text must be a valid number. Amounts start as
// text because a double has no exact form for values such as 0.01.
Decimal dec(const char *text)
{
    return *Decimal::parse(QString::fromLatin1(text));
}
} // namespace

class ConnectionTest : public DataFixture
{};

// Outside a transaction each statement is committed at once; inside one it
// waits for the commit, and a rollback undoes it.
TEST_F(ConnectionTest, StatementsCommitOneByOneOutsideATransaction)
{
    // With no transaction open this must be committed by itself: countRows closes `conn` before
    // isql counts, and pending work would not show there.
    conn->execute(QStringLiteral("INSERT INTO KVO_PESSOA (EMPRESA, CODIGO, NOME) VALUES (1, 1, 'A')"));
    EXPECT_EQ(countRows(QStringLiteral("KVO_PESSOA")), 1);

    conn->startTransaction();
    EXPECT_TRUE(conn->inTransaction());
    conn->execute(QStringLiteral("INSERT INTO KVO_PESSOA (EMPRESA, CODIGO, NOME) VALUES (1, 2, 'B')"));
    conn->rollback();
    EXPECT_FALSE(conn->inTransaction());
    // Still 1, since row 2 went with the rollback. The count has to wait until the transaction has
    // ended, as countRows closes the connection.
    EXPECT_EQ(countRows(QStringLiteral("KVO_PESSOA")), 1);

    conn->startTransaction();
    // execute returns the number of rows changed. Row 1 is the one row left at this point, so the
    // condition on EMPRESA alone gives 1.
    const int n = conn->execute(QStringLiteral("UPDATE KVO_PESSOA SET NOME = :NOME WHERE EMPRESA = :E"),
                                Params{{QStringLiteral("NOME"), QStringLiteral("C")}, {QStringLiteral("E"), 1}});
    EXPECT_EQ(n, 1);
    conn->commit();
    EXPECT_EQ(isqlValue(QStringLiteral("SELECT NOME FROM KVO_PESSOA;")), QStringLiteral("C"));
}

// Work run as one whole: a transaction of its own, committed on success and
// rolled back on a refusal or an error; inside the caller's transaction
// nothing is ended.
TEST_F(ConnectionTest, WorkAsOneWholeInATransactionOfItsOwn)
{
    // The number completes the primary key (1, C), so inserting the same one twice is enough to
    // provoke a database error.
    auto insere = [this](int codigo) {
        conn->execute(QStringLiteral("INSERT INTO KVO_PESSOA (EMPRESA, CODIGO, NOME) VALUES (1, :C, 'A')"),
                      Params{{QStringLiteral("C"), codigo}});
    };
    EXPECT_TRUE(conn->withTransaction([&] {
        insere(1);
        EXPECT_TRUE(conn->inTransaction());
        return true;
    }));
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(countRows(QStringLiteral("KVO_PESSOA")), 1);

    // Returning false is a refusal, not an error: row 2 is rolled back, false is handed on to the
    // caller and nothing is thrown.
    EXPECT_FALSE(conn->withTransaction([&] {
        insere(2);
        return false;
    }));
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(countRows(QStringLiteral("KVO_PESSOA")), 1);

    // The first insert of 3 succeeds and the second breaks the key. A count that stays at 1
    // therefore shows that the good insert was undone too, and not just the failing statement.
    auto chaveRepetida = [&] {
        insere(3);
        insere(3); // the key is taken
        return true;
    };
    EXPECT_THROW(conn->withTransaction(chaveRepetida), DatabaseError);
    EXPECT_FALSE(conn->inTransaction());
    EXPECT_EQ(countRows(QStringLiteral("KVO_PESSOA")), 1);

    conn->startTransaction();
    // The refusal is reported, but row 4 stays pending because the transaction was open before the
    // call. The commit below then stores it, leaving rows 1 and 4.
    EXPECT_FALSE(conn->withTransaction([&] {
        insere(4);
        return false;
    }));
    EXPECT_TRUE(conn->inTransaction()) << "the caller's transaction is the caller's to end";
    conn->commit();
    EXPECT_EQ(countRows(QStringLiteral("KVO_PESSOA")), 2);
}

// A second connection to the same database (the audit log keeps its own)
// sees committed work, and a closed connection reopens on the next use.
TEST_F(ConnectionTest, SeveralConnectionsAndReconnect)
{
    // The check needs a second connection in this process: isql would first close `conn`, and the
    // open transaction with it.
    Connection other(settings());
    conn->startTransaction();
    conn->execute(QStringLiteral("INSERT INTO KVO_PESSOA (EMPRESA, CODIGO, NOME) VALUES (1, 1, 'A')"));
    // The row is still pending in `conn`, so `other` counts 0. After the commit the same
    // connection must count 1, which means its first read may not leave an old snapshot in force.
    EXPECT_EQ(other.selectValue(QStringLiteral("SELECT COUNT(*) FROM KVO_PESSOA"), {}).toInt(), 0);
    conn->commit();
    EXPECT_EQ(other.selectValue(QStringLiteral("SELECT COUNT(*) FROM KVO_PESSOA"), {}).toInt(), 1);

    SqlQuery open(conn.get(), QStringLiteral("SELECT NOME FROM KVO_PESSOA"));
    open.open();
    conn->close(); // releases the open statement first
    EXPECT_FALSE(open.isActive());
    EXPECT_FALSE(conn->isOpen());
    // Opening the query is enough to bring the closed connection back; no call on `conn` is needed
    // first.
    open.open();
    EXPECT_EQ(open.value(QStringLiteral("NOME")).toString(), QStringLiteral("A"));
    conn->reconnect();
    EXPECT_TRUE(conn->isOpen());
}

TEST_F(ConnectionTest, MissingDatabaseCarriesTheDatabaseText)
{
    auto s = settings();
    // Just the file name differs from the working settings, so a failure here can come from
    // nothing but the missing file.
    s.databaseName = db.folder() + QStringLiteral("/QIRA1999.FDB");
    Connection bad(s);
    int prepared = 0;
    // Counts the runs of the hook. It must run before the attempt even though that attempt fails,
    // and once only, so a silent second try would show as 2.
    bad.beforeConnect = [&](Connection &) { ++prepared; };
    try {
        bad.open();
        FAIL() << "opened a missing database";
    } catch (const DatabaseError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("QIRA1999.FDB"))) << e.what();
        EXPECT_FALSE(e.connectionLost());
    }
    EXPECT_EQ(prepared, 1);
    EXPECT_FALSE(bad.isOpen());
}

// Every kind of column comes back as the database holds it; amounts stay
// exact, CHAR keeps its blanks, accented texts survive, and a quote in a
// value is just a value.
TEST_F(ConnectionTest, ValuesRoundTripThroughBoundParameters)
{
    // Each letter fits in one Windows-1252 byte, which the OCTET_LENGTH check below relies on. In
    // UTF-8 the two accented capitals would make the text two bytes longer.
    const QString nome = QStringLiteral("JOÃO D'ÁVILA & Cia \"Ltda\"");
    const QString obs = QStringLiteral("Observação: ç ã õ é €\nsegunda linha");
    // The length, 4 bytes plus the 7 of " binary", is given because the data starts with a NUL,
    // where a plain C string would end.
    const QByteArray foto("\x00\x01\xFF\x80 binary", 11);
    // The values sit at the edges of their types: 9999999999999.99 fills NUMERIC(15,2), GRANDE has
    // all 18 digits of NUMERIC(18,4), and 9007199254740993 is 2^53 + 1, the first whole number a
    // double cannot hold. The times carry milliseconds, so that a loss of the fraction is noticed.
    Params p{{QStringLiteral("E"), 1},
             {QStringLiteral("C"), 2},
             {QStringLiteral("NOME"), nome},
             {QStringLiteral("SIGLA"), QStringLiteral("AB")},
             {QStringLiteral("VALOR"), QVariant::fromValue(dec("9999999999999.99"))},
             {QStringLiteral("GRANDE"), QVariant::fromValue(dec("92233720368547.7580"))},
             {QStringLiteral("TAXA"), 0.125},
             {QStringLiteral("NASC"), QDate(2024, 2, 29)},
             {QStringLiteral("HORA"), QTime(13, 14, 15, 678)},
             {QStringLiteral("CRIADO"), QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58, 123))},
             {QStringLiteral("OBS"), obs},
             {QStringLiteral("FOTO"), foto},
             {QStringLiteral("PEQ"), -7},
             {QStringLiteral("BIG"), qint64(9007199254740993LL)}};
    conn->execute(QStringLiteral("INSERT INTO KVO_PESSOA (EMPRESA, CODIGO, NOME, SIGLA, VALOR, GRANDE, TAXA, NASC, "
                                 "HORA, CRIADO, OBS, FOTO, PEQ, BIG) VALUES (:E, :C, :NOME, :SIGLA, :VALOR, :GRANDE, "
                                 ":TAXA, :NASC, :HORA, :CRIADO, :OBS, :FOTO, :PEQ, :BIG)"),
                  p);
    // A negative amount with no whole part: its sign is lost if the whole part and the fraction
    // are converted separately, since -0 is 0. The last query of this test reads it back.
    conn->execute(QStringLiteral("INSERT INTO KVO_PESSOA (EMPRESA, CODIGO, NOME, VALOR) VALUES (1, 3, 'x', :V)"),
                  Params{{QStringLiteral("V"), QVariant::fromValue(dec("-0.01"))}});
    EXPECT_EQ(isqlValue(QStringLiteral("SELECT VALOR FROM KVO_PESSOA WHERE CODIGO = 2;")),
              QStringLiteral("9999999999999.99"));
    // GRANDE of this row is compared as isql text only. Its 18 digits are more than the driver can
    // read back exactly, so the check covers the writing and not the reading.
    EXPECT_EQ(isqlValue(QStringLiteral("SELECT GRANDE FROM KVO_PESSOA WHERE CODIGO = 2;")),
              QStringLiteral("92233720368547.7580"));
    EXPECT_EQ(isqlValue(QStringLiteral("SELECT OCTET_LENGTH(NOME) FROM KVO_PESSOA WHERE CODIGO = 2;")).toInt(),
              nome.size())
        << "texts are stored one byte a character (WIN1252)";

    // Opened after the last isql call, which would have closed this result. Searching by `nome`
    // also shows that a bound text is converted the same way in a condition as in an insert.
    SqlQuery q(conn.get(), QStringLiteral("SELECT * FROM KVO_PESSOA WHERE EMPRESA = :E AND NOME = :NOME"));
    q.setParam(QStringLiteral("E"), 1).setParam(QStringLiteral("NOME"), nome);
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.fieldByName(QStringLiteral("NOME")).asString(), nome);
    // CHAR(5) fills "AB" up with three blanks, and they must not be trimmed on the way back.
    EXPECT_EQ(q.fieldByName(QStringLiteral("SIGLA")).asString(), QStringLiteral("AB   "));
    EXPECT_EQ(q.fieldByName(QStringLiteral("SIGLA")).dataType(), FieldType::FixedChar);
    EXPECT_EQ(q.fieldByName(QStringLiteral("SIGLA")).size(), 5);
    EXPECT_EQ(q.fieldByName(QStringLiteral("NOME")).size(), 60);
    EXPECT_EQ(q.fieldByName(QStringLiteral("VALOR")).asDecimal(), dec("9999999999999.99"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("VALOR")).dataType(), FieldType::Decimal);
    EXPECT_EQ(q.fieldByName(QStringLiteral("VALOR")).scale(), 2);
    // Qt's driver reads NUMERIC through a double: exact up to fifteen digits.
    conn->execute(QStringLiteral("UPDATE KVO_PESSOA SET GRANDE = :G WHERE CODIGO = 3"),
                  Params{{QStringLiteral("G"), QVariant::fromValue(dec("12345678901.2345"))}});
    // Runs while `q` is still open. Neither this query nor the update before it may disturb the
    // current record of `q`, whose fields are read further below. 12345678901.2345 has exactly
    // fifteen digits.
    SqlQuery g(conn.get(), QStringLiteral("SELECT GRANDE FROM KVO_PESSOA WHERE CODIGO = 3"));
    g.open();
    EXPECT_EQ(g.fieldByName(QStringLiteral("GRANDE")).asDecimal(), dec("12345678901.2345"));
    g.close();
    EXPECT_DOUBLE_EQ(q.fieldByName(QStringLiteral("TAXA")).asFloat(), 0.125);
    EXPECT_EQ(q.fieldByName(QStringLiteral("NASC")).asDate(), QDate(2024, 2, 29));
    EXPECT_EQ(q.fieldByName(QStringLiteral("HORA")).asTime(), QTime(13, 14, 15, 678));
    EXPECT_EQ(q.fieldByName(QStringLiteral("CRIADO")).asDateTime(),
              QDateTime(QDate(2023, 12, 31), QTime(23, 59, 58, 123)));
    // The blob's subtype decides the kind of field: SUB_TYPE TEXT gives a memo, SUB_TYPE 0 raw
    // bytes.
    EXPECT_EQ(q.fieldByName(QStringLiteral("OBS")).dataType(), FieldType::Memo);
    EXPECT_EQ(q.fieldByName(QStringLiteral("OBS")).asString(), obs);
    EXPECT_EQ(q.fieldByName(QStringLiteral("FOTO")).dataType(), FieldType::Blob);
    EXPECT_EQ(q.fieldByName(QStringLiteral("FOTO")).asBytes(), foto);
    EXPECT_EQ(q.fieldByName(QStringLiteral("PEQ")).asInteger(), -7);
    EXPECT_EQ(q.fieldByName(QStringLiteral("BIG")).asLargeInt(), 9007199254740993LL);
    // The insert does not name ATIVO, so the "S" comes from the column's default in the schema.
    EXPECT_EQ(q.fieldByName(QStringLiteral("ATIVO")).asString(), QStringLiteral("S"));
    // required follows NOT NULL in the table: NOME has it, VALOR does not.
    EXPECT_TRUE(q.fieldByName(QStringLiteral("NOME")).required());
    EXPECT_FALSE(q.fieldByName(QStringLiteral("VALOR")).required());
    q.next();
    EXPECT_TRUE(q.eof());
    q.first(); // a forward-only cursor goes back by running again
    EXPECT_FALSE(q.eof());
    EXPECT_EQ(q.fieldByName(QStringLiteral("NOME")).asString(), nome);
    q.close();

    SqlQuery small(conn.get(), QStringLiteral("SELECT VALOR FROM KVO_PESSOA WHERE VALOR < 0"));
    small.open();
    EXPECT_EQ(small.fieldByName(QStringLiteral("VALOR")).asDecimal(), dec("-0.01"));
    EXPECT_TRUE(small.fieldByName(QStringLiteral("VALOR")).asDecimal().isNegative());
}

TEST_F(ConnectionTest, ErrorsOfTheLayerAndOfTheDatabase)
{
    SqlQuery q(conn.get(), QStringLiteral("SELECT NOPE FROM KVO_PESSOA"));
    try {
        q.open();
        FAIL();
    } catch (const DatabaseError &e) {
        // The message starts with the line naming the fault, as the error
        // translator reads it; the full status is kept beside it.
        EXPECT_TRUE(e.message().startsWith(QStringLiteral("Column unknown\nNOPE\n"))) << e.what();
        EXPECT_TRUE(e.databaseText().startsWith(QStringLiteral("Dynamic SQL Error\nSQL error code = -206\n")));
        EXPECT_EQ(e.nativeCode(), QStringLiteral("-206"));
    }
    // The message begins with "Table unknown" and a line feed, 13 + 1 = 14 characters, so mid(14)
    // starts at the table's name and section cuts it at the next line feed.
    SqlQuery table(conn.get(), QStringLiteral("SELECT * FROM KVO_NOPE"));
    try {
        table.open();
        FAIL();
    } catch (const DatabaseError &e) {
        // From the 15th character up to the line feed: the table's name.
        EXPECT_EQ(e.message().mid(14).section(u'\n', 0, 0), QStringLiteral("KVO_NOPE")) << e.what();
    }
    // E is never given a value, and opening must throw instead of running the query with a null.
    SqlQuery missing(conn.get(), QStringLiteral("SELECT * FROM KVO_PESSOA WHERE EMPRESA = :E"));
    EXPECT_THROW(missing.open(), DataSetError);
    SqlQuery ok(conn.get(), QStringLiteral("SELECT EMPRESA FROM KVO_PESSOA"));
    // The object name becomes the prefix of the error message, which tells the reader which query
    // lacked the field.
    ok.setObjectName(QStringLiteral("QrPessoa"));
    ok.open();
    try {
        ok.fieldByName(QStringLiteral("XPTO"));
        FAIL();
    } catch (const DataSetError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("QrPessoa: Field 'XPTO' not found"));
    }
    // Two columns of one name in a result are both reachable.
    SqlQuery join(conn.get(), QStringLiteral("SELECT A.NOME, B.NOME FROM RDB$DATABASE R "
                                             "LEFT JOIN KVO_PESSOA A ON 1 = 0 LEFT JOIN KVO_PESSOA B ON 1 = 0"));
    // The condition 1 = 0 never matches, so the left joins give one row of nulls and the test
    // needs no data. The second NOME gets the suffix _1; without it a lookup by name could reach
    // just the first.
    join.open();
    EXPECT_EQ(join.fieldNames(), (QStringList{QStringLiteral("NOME"), QStringLiteral("NOME_1")}));
    // ":NAME" inside quotes and comments is not a parameter.
    SqlQuery quoted(conn.get(), QStringLiteral("SELECT ':X' AS A /* :Y */ FROM RDB$DATABASE -- :Z\n"));
    // No parameter is set, so this would throw if X, Y or Z were taken for one. The line feed ends
    // the "--" comment.
    quoted.open();
    EXPECT_EQ(quoted.value(QStringLiteral("A")).toString(), QStringLiteral(":X"));
}

// Smaller NUMERICs (kept by the database as scaled 16- and 32-bit integers)
// are exact too; CHAR with accented letters keeps its own length.
TEST_F(ConnectionTest, ScaledSmallNumericsAndAccentedChar)
{
    // As scaled integers A is -1 with two places, B is 123 with one and C is 123456789 with two. C
    // goes in as a bound value, the others as literals.
    SqlQuery q(conn.get(), QStringLiteral("SELECT CAST(-0.01 AS NUMERIC(9,2)) AS A, CAST(12.3 AS NUMERIC(4,1)) AS B, "
                                          "CAST(:C AS NUMERIC(9,2)) AS C, CAST('ÇÃO' AS CHAR(5)) AS D "
                                          "FROM RDB$DATABASE"));
    q.setParam(QStringLiteral("C"), QVariant::fromValue(dec("1234567.89")));
    q.open();
    EXPECT_EQ(q.fieldByName(QStringLiteral("A")).dataType(), FieldType::Decimal);
    EXPECT_EQ(q.fieldByName(QStringLiteral("A")).asDecimal(), dec("-0.01"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("B")).asDecimal(), dec("12.3"));
    EXPECT_EQ(q.fieldByName(QStringLiteral("C")).asDecimal(), dec("1234567.89"));
    // Three letters and two blanks make five characters. Counted in UTF-8 bytes "ÇÃO" is already
    // five long, and the blanks would be lost.
    EXPECT_EQ(q.fieldByName(QStringLiteral("D")).asString(), QStringLiteral("ÇÃO  "));
}

// A PSQL block's own ":VAR" is not a parameter when parameter checking is
// off, and the developer's observer sees every statement.
TEST_F(ConnectionTest, BlockVariablesAndStatementObserver)
{
    QStringList seen;
    conn->statementObserver = [&](const QString &sql) { seen << sql; };
    conn->execute(QStringLiteral("INSERT INTO KVO_PESSOA (EMPRESA, CODIGO, NOME) VALUES (1, 1, :N)"),
                  Params{{QStringLiteral("N"), QStringLiteral("A")}});
    SqlQuery block(conn.get(), QStringLiteral("EXECUTE BLOCK RETURNS (N INTEGER) AS BEGIN "
                                              "SELECT COUNT(*) FROM KVO_PESSOA INTO :N; SUSPEND; END"));
    // Must be set before opening: ":N" would otherwise count as a parameter without a value, and
    // the open would fail.
    block.setParamCheck(false);
    block.open();
    EXPECT_EQ(block.value(QStringLiteral("N")).toInt(), 1);
    // An ASSERT, because the next line indexes the list. The observer gets the text as sent to the
    // database, with ":N" already turned into "?".
    ASSERT_EQ(seen.size(), 2);
    EXPECT_EQ(seen[0], QStringLiteral("INSERT INTO KVO_PESSOA (EMPRESA, CODIGO, NOME) VALUES (1, 1, ?)"));
}
