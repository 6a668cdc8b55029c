/*
 * Exercises a client dataset and its provider against a real database: records are loaded, edited
 * in memory as pending changes, and written back with applyUpdates. The fixture seeds three parent
 * rows and one child row, points the dataset at them, and installs a reconcile handler that notes
 * the refused rows in a list shared with the tests. A test then opens the dataset, posts its
 * edits, applies them, and compares two views: what the dataset still holds as pending, and what
 * the isql helpers read from the tables. Who owns the transaction matters throughout, because
 * applyUpdates behaves differently inside one that the caller has already started.
 */
#include "core/data/Provider.h"
#include "core/data/ClientDataSet.h"
#include "core/data/DataErrors.h"
#include "core/data/SqlQuery.h"
#include "tests/data/DataFixture.h"

#include <gtest/gtest.h>

using namespace kvo::data;
using kvo::Decimal;
using kvo::test::DataFixture;

namespace {

// Holds what the tests need from a refused row, copied out of the handler's arguments so that it
// can be checked after applyUpdates has returned.
struct Reported
{
    QString message;
    UpdateKind kind;
};

} // namespace

// GoogleTest builds a new fixture object for each test, so an update mode, a handler or a pending
// change left behind by one test does not reach the next.
class ProviderTest : public DataFixture
{
protected:
    void SetUp() override
    {
        // The base fixture goes first: the seeding and the connection handed to the dataset below
        // both rely on what it prepares.
        DataFixture::SetUp();
        // The single child row names parent (1, 2), so deleting that parent breaks the foreign
        // key, while (1, 1) and (2, 1) have no child and can be deleted.
        isql(QStringLiteral("INSERT INTO KVO_PESSOA (EMPRESA, CODIGO, NOME, VALOR) VALUES (1, 1, 'ANA', 10.50);\n"
                            "INSERT INTO KVO_PESSOA (EMPRESA, CODIGO, NOME, VALOR) VALUES (1, 2, 'BIA', 20);\n"
                            "INSERT INTO KVO_PESSOA (EMPRESA, CODIGO, NOME, VALOR) VALUES (2, 1, 'CAIO', 30);\n"
                            "INSERT INTO KVO_FILHO (ID, EMPRESA, CODIGO) VALUES (1, 1, 2);"));
        cds.setObjectName(QStringLiteral("CdsPessoa"));
        cds.setConnection(conn.get());
        cds.setCommandText(
            QStringLiteral("SELECT * FROM KVO_PESSOA WHERE EMPRESA >= :EMPRESA ORDER BY EMPRESA, CODIGO"));
        // With 1 as the lower bound the filter keeps all three seeded rows, which the record
        // counts in the tests rely on.
        cds.setParam(QStringLiteral("EMPRESA"), 1);
        // The answer decides what stays pending. A refused deletion is cancelled, so its record
        // comes back and the change is dropped; a refused insertion or update is answered with
        // Correct and stays in the change count for a later attempt.
        cds.onReconcileError = [this](ClientDataSet &, const DatabaseError &e, UpdateKind kind, const DeltaRecord &,
                                      ReconcileAction &action) {
            reported.push_back({e.message(), kind});
            action = kind == UpdateKind::Delete ? ReconcileAction::Cancel : ReconcileAction::Correct;
        };
    }

    // The register's save: begin, apply everything, roll back when a row failed.
    bool saveRegister()
    {
        // A transaction already open is joined rather than nested, and it is also ended here, by
        // the commit or by the rollback.
        if (!conn->inTransaction())
            conn->startTransaction();
        // The argument -1 sets no error limit, so a refused row does not stop the others from
        // being tried, and the result is the number of rows that failed.
        const int failed = cds.applyUpdates(-1);
        if (failed > 0) {
            conn->rollback();
            return false;
        }
        conn->commit();
        return true;
    }

    ClientDataSet cds;
    // The handler only appends, so a test that counts failures over two applies must clear the
    // list in between.
    std::vector<Reported> reported;
};

TEST_F(ProviderTest, OpensWithTheDerivedDefinitions)
{
    cds.open();
    EXPECT_EQ(cds.recordCount(), 3);
    EXPECT_TRUE(cds.fieldByName(QStringLiteral("NOME")).required());
    EXPECT_TRUE(cds.fieldByName(QStringLiteral("EMPRESA")).required());
    EXPECT_FALSE(cds.fieldByName(QStringLiteral("OBS")).required());
    EXPECT_EQ(cds.fieldByName(QStringLiteral("OBS")).dataType(), FieldType::Memo);
    EXPECT_EQ(cds.fieldByName(QStringLiteral("FOTO")).dataType(), FieldType::Blob);
    bool primary = false;
    // The primary index is recognised by its columns and its flag, not by its name; the columns
    // are one text joined with semicolons, in key order.
    for (const IndexDef &ix : cds.indexDefs())
        if (ix.fields == QStringLiteral("EMPRESA;CODIGO") && ix.options.testFlag(IndexOption::Primary))
            primary = true;
    EXPECT_TRUE(primary);
    // parse gives an optional value. It can be dereferenced directly here because the literal is a
    // well-formed number.
    EXPECT_EQ(cds.fieldByName(QStringLiteral("VALOR")).asDecimal(), *Decimal::parse(u"10.50"));
    // Another statement on the same dataset brings its own indexes only.
    cds.close();
    cds.setCommandText(QStringLiteral("SELECT * FROM KVO_FILHO"));
    cds.open();
    for (const IndexDef &ix : cds.indexDefs())
        EXPECT_NE(ix.name, QStringLiteral("PK_KVO_PESSOA"));
    cds.close();
    // The key check below needs record (1, 1) loaded, so the value 1 given to EMPRESA in SetUp has
    // to outlast both changes of command text.
    cds.setCommandText(QStringLiteral("SELECT * FROM KVO_PESSOA WHERE EMPRESA >= :EMPRESA ORDER BY EMPRESA, CODIGO"));
    cds.open();
    // The client dataset keeps the primary key: a second record with the
    // same key is refused before it reaches the database.
    cds.append();
    cds.fieldByName(QStringLiteral("EMPRESA")).setAsInteger(1);
    cds.fieldByName(QStringLiteral("CODIGO")).setAsInteger(1);
    cds.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("DUP"));
    try {
        cds.post();
        // Without this line a post that wrongly succeeds would end the test with no check made.
        FAIL();
    } catch (const DataSetError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Key violation"));
    }
}

TEST_F(ProviderTest, AppliesInsertsUpdatesAndDeletesByKey)
{
    cds.open();
    ASSERT_TRUE(cds.locate(QStringLiteral("EMPRESA;CODIGO"), {1, 1}));
    cds.edit();
    // The apostrophe would end a quoted SQL text too early, so this name shows that the value
    // reaches the statement intact.
    cds.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("ANA D'ARC"));
    cds.fieldByName(QStringLiteral("VALOR")).setAsDecimal(*Decimal::parse(u"9999999999999.99"));
    cds.post();
    // Posting only stores the change in the dataset. Until it is applied, the old value remains
    // the one loaded from the database.
    EXPECT_EQ(cds.fieldByName(QStringLiteral("NOME")).oldValue().toString(), QStringLiteral("ANA"));
    EXPECT_EQ(cds.updateStatus(), UpdateStatus::Modified);
    cds.append();
    cds.fieldByName(QStringLiteral("EMPRESA")).setAsInteger(3);
    cds.fieldByName(QStringLiteral("CODIGO")).setAsInteger(1);
    cds.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("NOVO"));
    cds.fieldByName(QStringLiteral("VALOR")).setAsDecimal(*Decimal::parse(u"-0.01"));
    cds.post();
    // The locate must succeed before the deletion, since deleteRecord works on the current record,
    // which at this point is the new one just posted.
    ASSERT_TRUE(cds.locate(QStringLiteral("NOME"), QStringLiteral("CAIO")));
    cds.deleteRecord();
    // Changes are counted by record, not by field: the update of ANA touches two fields but counts
    // once, and with one insertion and one deletion that makes 3.
    EXPECT_EQ(cds.changeCount(), 3);
    // No transaction is open, so this call uses its own; the result 0 means that no row failed,
    // and the checks below read the tables through the isql helpers.
    EXPECT_EQ(cds.applyUpdates(0), 0);
    EXPECT_EQ(cds.changeCount(), 0);
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(isqlValue(QStringLiteral("SELECT NOME || '|' || VALOR FROM KVO_PESSOA WHERE EMPRESA=1 AND CODIGO=1;")),
              QStringLiteral("ANA D'ARC|9999999999999.99"));
    EXPECT_EQ(isqlValue(QStringLiteral("SELECT VALOR FROM KVO_PESSOA WHERE EMPRESA=3;")), QStringLiteral("-0.01"));
    EXPECT_EQ(countRows(QStringLiteral("KVO_PESSOA"), QStringLiteral("EMPRESA = 2")), 0);
    // Values the database filled itself come back into the record.
    ASSERT_TRUE(cds.locate(QStringLiteral("EMPRESA"), 3));
    EXPECT_EQ(cds.fieldByName(QStringLiteral("ATIVO")).asString(), QStringLiteral("S"));
}

// The register convention: one failing row (a foreign key) rolls the whole
// save back; the handler receives the database's own text; the rows that
// did go through stay pending, so that the next save sends them again.
TEST_F(ProviderTest, FailingRowRollsBackTheSaveAndKeepsEveryChange)
{
    cds.open();
    ASSERT_TRUE(cds.locate(QStringLiteral("EMPRESA;CODIGO"), {1, 1}));
    cds.edit();
    cds.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("ALTERADA"));
    cds.post();
    ASSERT_TRUE(cds.locate(QStringLiteral("EMPRESA;CODIGO"), {1, 2})); // has a child row
    cds.deleteRecord();
    cds.append();
    cds.fieldByName(QStringLiteral("EMPRESA")).setAsInteger(9);
    cds.fieldByName(QStringLiteral("CODIGO")).setAsInteger(9);
    cds.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("NOVA"));
    cds.post();

    // Three changes are sent and the deletion of (1, 2) is refused, so applyUpdates returns 1 and
    // saveRegister rolls back, taking the accepted update and insertion with it.
    EXPECT_FALSE(saveRegister());
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].kind, UpdateKind::Delete);
    EXPECT_TRUE(
        reported[0].message.contains(QStringLiteral("violation of FOREIGN KEY constraint \"FK_KVO_FILHO_PESSOA\"")))
        << reported[0].message.toStdString();
    // The update itself was accepted, so finding ANA here proves the rollback and not a refusal of
    // this row.
    EXPECT_EQ(isqlValue(QStringLiteral("SELECT NOME FROM KVO_PESSOA WHERE EMPRESA=1 AND CODIGO=1;")),
              QStringLiteral("ANA"));
    EXPECT_EQ(countRows(QStringLiteral("KVO_PESSOA"), QStringLiteral("EMPRESA = 9")), 0);
    // The handler cancelled the refused deletion; the other two wait.
    EXPECT_EQ(cds.changeCount(), 2);
    // Cancelling the refused deletion put the record back into the dataset, so it can be located
    // again.
    EXPECT_TRUE(cds.locate(QStringLiteral("EMPRESA;CODIGO"), {1, 2}));

    reported.clear();
    // The rollback ended the first transaction, so this save starts a new one. Only the update and
    // the insertion are left to send, and with no refused row among them the commit is reached.
    EXPECT_TRUE(saveRegister());
    EXPECT_TRUE(reported.empty());
    EXPECT_EQ(cds.changeCount(), 0);
    EXPECT_EQ(isqlValue(QStringLiteral("SELECT NOME FROM KVO_PESSOA WHERE EMPRESA=1 AND CODIGO=1;")),
              QStringLiteral("ALTERADA"));
    EXPECT_EQ(countRows(QStringLiteral("KVO_PESSOA"), QStringLiteral("EMPRESA = 9")), 1);
}

TEST_F(ProviderTest, PrimaryKeyViolationAndMaxErrors)
{
    // The dataset is opened before the other program's insertion, so (5, 5) is not among its
    // records. Its own key check lets the duplicate through on post, and the refusal has to come
    // from the database.
    cds.open();
    // Another program inserts the same key meanwhile.
    isql(QStringLiteral("INSERT INTO KVO_PESSOA (EMPRESA, CODIGO, NOME) VALUES (5, 5, 'OUTRO');"));
    cds.append();
    cds.fieldByName(QStringLiteral("EMPRESA")).setAsInteger(4);
    cds.fieldByName(QStringLiteral("CODIGO")).setAsInteger(4);
    cds.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("BOA"));
    cds.post();
    cds.append();
    cds.fieldByName(QStringLiteral("EMPRESA")).setAsInteger(5);
    cds.fieldByName(QStringLiteral("CODIGO")).setAsInteger(5);
    cds.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("DUPLICADA"));
    cds.post();
    // maxErrors 0 in its own transaction: everything rolled back.
    EXPECT_EQ(cds.applyUpdates(0), 1);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_TRUE(
        reported[0].message.contains(QStringLiteral("violation of PRIMARY or UNIQUE KEY constraint \"PK_KVO_PESSOA\"")))
        << reported[0].message.toStdString();
    EXPECT_EQ(countRows(QStringLiteral("KVO_PESSOA"), QStringLiteral("EMPRESA = 4")), 0);
    // Both insertions are still pending: (4, 4) because the rollback undid it, and (5, 5) because
    // the handler answers a refused insertion with Correct.
    EXPECT_EQ(cds.changeCount(), 2);
    // No limit in its own transaction: the good row is committed.
    reported.clear();
    EXPECT_EQ(cds.applyUpdates(-1), 1);
    EXPECT_EQ(countRows(QStringLiteral("KVO_PESSOA"), QStringLiteral("EMPRESA = 4")), 1);
    // The committed (4, 4) has left the pending changes, so of the 2 only the duplicate (5, 5)
    // remains.
    EXPECT_EQ(cds.changeCount(), 1);
    cds.cancelUpdates();
    EXPECT_EQ(cds.changeCount(), 0);
    // Cancelling a pending insertion removes the record itself, since there is no earlier state to
    // go back to.
    EXPECT_FALSE(cds.locate(QStringLiteral("NOME"), QStringLiteral("DUPLICADA")));
}

// Located by the changed fields' old values, a row another user changed in
// the meantime is not overwritten.
TEST_F(ProviderTest, WhereChangedRefusesARowChangedByAnotherUser)
{
    Provider *provider = cds.provider();
    // Traced with the values below: the dataset loaded 'BIA', the database now holds 'BEATRIZ',
    // and the edit writes 'BIANCA'. The update looks for a row whose NOME is still 'BIA', finds
    // none, and is reported as a failure.
    provider->setUpdateMode(UpdateMode::WhereChanged);
    cds.open();
    ASSERT_TRUE(cds.locate(QStringLiteral("NOME"), QStringLiteral("BIA")));
    // The outside change must come after the load; otherwise the dataset would already hold
    // 'BEATRIZ' as its old value and the update would match.
    isql(QStringLiteral("UPDATE KVO_PESSOA SET NOME = 'BEATRIZ' WHERE EMPRESA = 1 AND CODIGO = 2;"));
    cds.edit();
    cds.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("BIANCA"));
    cds.post();
    EXPECT_EQ(cds.applyUpdates(-1), 1);
    ASSERT_EQ(reported.size(), 1u);
    EXPECT_EQ(reported[0].message, QStringLiteral("Record not found or changed by another user"));
    EXPECT_EQ(isqlValue(QStringLiteral("SELECT NOME FROM KVO_PESSOA WHERE EMPRESA=1 AND CODIGO=2;")),
              QStringLiteral("BEATRIZ"));
}

TEST_F(ProviderTest, RequiredFieldLeftEmptyIsRefusedOnPost)
{
    cds.open();
    cds.append();
    cds.fieldByName(QStringLiteral("EMPRESA")).setAsInteger(7);
    cds.fieldByName(QStringLiteral("CODIGO")).setAsInteger(7);
    cds.fieldByName(QStringLiteral("NOME")).setAsString(QString());
    try {
        cds.post();
        FAIL();
    } catch (const DataSetError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Field 'NOME' must have a value"));
    }
    // A refused post leaves the insertion open with its values, which is why post can simply be
    // called again below.
    EXPECT_EQ(cds.state(), DataSetState::Insert);
    // The post-error handler sees it and may let the error through.
    QString seen;
    cds.onPostError = [&](ClientDataSet &, const DataError &e, DataAction &action) {
        seen = e.message();
        action = DataAction::Fail;
    };
    EXPECT_THROW(cds.post(), DataSetError);
    EXPECT_EQ(seen, QStringLiteral("Field 'NOME' must have a value"));
}

TEST_F(ProviderTest, AfterUpdateRecordSeesTheChangeAndItsFailureFailsTheRow)
{
    std::vector<QString> lines;
    // The handler runs while a record is being applied. Fields that were not assigned are skipped,
    // so an edit of NOME alone gives a single line.
    cds.provider()->afterUpdateRecord = [&](const DeltaRecord &d) {
        for (int i = 0; i < d.fieldCount(); ++i)
            if (d.isAssigned(i))
                lines.push_back(d.fieldName(i) + QStringLiteral(" -> Old=") + d.oldValue(i).toString() +
                                QStringLiteral(" -> New=") + d.newValue(i).toString());
        // Throwing here counts as a failure of this row, just like an error from the database.
        if (d.currentValue(d.indexOf(QStringLiteral("NOME"))).toString() == QStringLiteral("FALHA"))
            throw DataSetError(QStringLiteral("log failed"));
    };
    cds.open();
    ASSERT_TRUE(cds.locate(QStringLiteral("NOME"), QStringLiteral("ANA")));
    cds.edit();
    cds.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("ANINHA"));
    cds.post();
    EXPECT_EQ(cds.applyUpdates(-1), 0);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], QStringLiteral("NOME -> Old=ANA -> New=ANINHA"));
    cds.edit();
    cds.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("FALHA"));
    cds.post();
    // The first apply has already stored 'ANINHA', so undoing this row must lead back to that name
    // and not to the seeded 'ANA'.
    EXPECT_EQ(cds.applyUpdates(-1), 1);
    EXPECT_EQ(isqlValue(QStringLiteral("SELECT NOME FROM KVO_PESSOA WHERE EMPRESA=1 AND CODIGO=1;")),
              QStringLiteral("ANINHA"))
        << "the row whose after-update handler failed must not stay written";
}

TEST_F(ProviderTest, RefreshRecordAndRefresh)
{
    cds.open();
    ASSERT_TRUE(cds.locate(QStringLiteral("NOME"), QStringLiteral("BIA")));
    isql(QStringLiteral("UPDATE KVO_PESSOA SET VALOR = 21.25 WHERE EMPRESA = 1 AND CODIGO = 2;"));
    cds.refreshRecord();
    // asString writes the decimal separator as a comma, unlike the dot used in the SQL statement
    // above.
    EXPECT_EQ(cds.fieldByName(QStringLiteral("VALOR")).asString(), QStringLiteral("21,25"));
    isql(QStringLiteral("INSERT INTO KVO_PESSOA (EMPRESA, CODIGO, NOME) VALUES (1, 3, 'DORA');"));
    cds.refresh();
    EXPECT_EQ(cds.recordCount(), 4);
    EXPECT_EQ(cds.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("BIA")) << "stays on its record";
}

// A record applied inside the caller's transaction and edited again before
// that transaction ends keeps its newest values as a change against what
// the database holds, whether the transaction commits or rolls back.
TEST_F(ProviderTest, EditAfterApplyInsideTheCallersTransaction)
{
    cds.open();
    ASSERT_TRUE(cds.locate(QStringLiteral("NOME"), QStringLiteral("ANA")));
    // The test owns this transaction, so applyUpdates writes into it without ending it, and the
    // rollback further down can still undo the applied row.
    conn->startTransaction();
    cds.edit();
    cds.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("PRIMEIRA"));
    cds.post();
    EXPECT_EQ(cds.applyUpdates(-1), 0);
    // An applied change stops being pending at once, although the transaction has not been
    // committed.
    EXPECT_EQ(cds.changeCount(), 0);
    cds.edit();
    cds.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("SEGUNDA"));
    cds.post();
    EXPECT_EQ(cds.changeCount(), 1);
    conn->rollback();
    // The rollback removes PRIMEIRA from the database, yet the later edit to SEGUNDA survives as a
    // single pending change instead of reappearing as two.
    EXPECT_EQ(cds.changeCount(), 1);
    EXPECT_EQ(cds.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("SEGUNDA"));
    // The old value has to go back from the undone PRIMEIRA to ANA; keeping PRIMEIRA would
    // describe a state that the database no longer holds.
    EXPECT_EQ(cds.fieldByName(QStringLiteral("NOME")).oldValue().toString(), QStringLiteral("ANA"));
    EXPECT_TRUE(saveRegister());
    EXPECT_EQ(isqlValue(QStringLiteral("SELECT NOME FROM KVO_PESSOA WHERE EMPRESA=1 AND CODIGO=1;")),
              QStringLiteral("SEGUNDA"));
}
