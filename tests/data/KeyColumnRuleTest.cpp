/*
 * Exercises a switchable rule that relaxes the constraints on key columns the database fills in.
 * The first test checks the rule's two pure decisions: which column names it covers, and which
 * command lines leave it on. The fixture tests then open the same table with the rule on and off
 * and compare required flags, index options and what post() accepts. The switch is static and
 * shared by the whole process, so the fixture turns it back on after each test.
 */
#include "core/data/KeyColumnRule.h"
#include "core/data/ClientDataSet.h"
#include "core/data/DataErrors.h"
#include "tests/data/DataFixture.h"

#include <gtest/gtest.h>

using namespace kvo::data;
using kvo::test::DataFixture;

TEST(KeyColumnRuleNames, ManagedColumnsAndCommandLine)
{
    // The PK_ prefix must match in case, so Pk_valor is an ordinary column. DB is matched as a
    // whole name, ignoring case and surrounding spaces, so DBX is not covered.
    EXPECT_TRUE(KeyColumnRule::isManagedKeyColumn(QStringLiteral("PK_DESPES")));
    EXPECT_FALSE(KeyColumnRule::isManagedKeyColumn(QStringLiteral("Pk_valor")));
    EXPECT_TRUE(KeyColumnRule::isManagedKeyColumn(QStringLiteral("db")));
    EXPECT_TRUE(KeyColumnRule::isManagedKeyColumn(QStringLiteral(" DB ")));
    EXPECT_FALSE(KeyColumnRule::isManagedKeyColumn(QStringLiteral("DBX")));
    struct Case
    {
        QStringList args;
        bool on;
    };
    const QString exe = QStringLiteral("kvoqz");
    // Only a lower-case design directly after the program name turns the rule off, and ignorapk
    // after it turns the rule back on. In "kvoqz x design" the word comes second, so the rule
    // stays on.
    const Case cases[] = {
        {{exe}, true},
        {{exe, QStringLiteral("x")}, true},
        {{exe, QStringLiteral("x"), QStringLiteral("design")}, true},
        {{exe, QStringLiteral("design")}, false},
        {{exe, QStringLiteral("design"), QStringLiteral("outro")}, false},
        {{exe, QStringLiteral("design"), QStringLiteral("ignorapk")}, true},
        {{exe, QStringLiteral("DESIGN")}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.args.join(u' ').toStdString());
        EXPECT_EQ(KeyColumnRule::enabledForArguments(c.args), c.on);
    }
}

class KeyColumnRuleTest : public DataFixture
{
protected:
    void TearDown() override
    {
        // Without this, a test that switched the rule off would change how later tests in the same
        // process open their datasets.
        KeyColumnRule::setEnabled(true);
        DataFixture::TearDown();
    }
    const IndexDef *index(ClientDataSet &cds, const QString &fields)
    {
        // The whole field list is compared as text, so column order and the semicolon separator
        // must match; nullptr means no such index.
        for (const IndexDef &ix : cds.indexDefs())
            if (ix.fields == fields)
                return &ix;
        return nullptr;
    }
};

// With the rule on, the columns the database fills itself are neither
// required nor unique keys: a new record without them posts, and the
// database fills them when it is applied.
TEST_F(KeyColumnRuleTest, ManagedKeysAreNotRequiredNorUnique)
{
    KeyColumnRule::setEnabled(true);
    ClientDataSet cds;
    cds.setConnection(conn.get());
    cds.setCommandText(QStringLiteral("SELECT * FROM KVO_DESPESA"));
    cds.open();
    EXPECT_FALSE(cds.fieldByName(QStringLiteral("PK_DESPESA")).required());
    EXPECT_FALSE(cds.fieldByName(QStringLiteral("DB")).required());
    EXPECT_TRUE(cds.fieldByName(QStringLiteral("Pk_valor")).required()) << "the prefix is case-sensitive";
    EXPECT_TRUE(cds.fieldByName(QStringLiteral("HISTORICO")).required());
    const IndexDef *pk = index(cds, QStringLiteral("PK_DESPESA"));
    ASSERT_NE(pk, nullptr) << "the index is still defined";
    EXPECT_FALSE(pk->options.testFlag(IndexOption::Primary));
    EXPECT_FALSE(pk->isUnique());
    // This index loses its uniqueness because one of its columns, DB, is managed, even though
    // HISTORICO is not.
    const IndexDef *ixu = index(cds, QStringLiteral("DB;HISTORICO"));
    ASSERT_NE(ixu, nullptr);
    EXPECT_FALSE(ixu->isUnique());

    for (int i = 1; i <= 2; ++i) {
        cds.append();
        cds.fieldByName(QStringLiteral("HISTORICO")).setAsString(QStringLiteral("H%1").arg(i));
        cds.fieldByName(QStringLiteral("Pk_valor")).setAsInteger(i);
        cds.post(); // two records without PK_DESPESA: no key violation
    }
    EXPECT_EQ(cds.applyUpdates(-1), 0);
    // Counting in the table itself proves that both inserts arrived, not just that no errors were
    // reported.
    EXPECT_EQ(countRows(QStringLiteral("KVO_DESPESA")), 2);
    cds.first();
    EXPECT_FALSE(cds.fieldByName(QStringLiteral("PK_DESPESA")).isNull()) << "read back from the database";
    EXPECT_EQ(cds.fieldByName(QStringLiteral("DB")).asInteger(), -1);
    // Updates still find the row by the database's key.
    cds.edit();
    cds.fieldByName(QStringLiteral("HISTORICO")).setAsString(QStringLiteral("ALTERADO"));
    cds.post();
    EXPECT_EQ(cds.applyUpdates(-1), 0);
    // Only the first record was edited, so exactly one match shows that the update reached its row
    // and left the other alone.
    EXPECT_EQ(countRows(QStringLiteral("KVO_DESPESA"), QStringLiteral("HISTORICO = 'ALTERADO'")), 1);
}

TEST_F(KeyColumnRuleTest, OffInDesignModeTakesTheDatabaseUnchanged)
{
    KeyColumnRule::applyArguments({QStringLiteral("kvoqz"), QStringLiteral("design")});
    ASSERT_FALSE(KeyColumnRule::enabled());
    ClientDataSet cds;
    cds.setConnection(conn.get());
    cds.setCommandText(QStringLiteral("SELECT * FROM KVO_DESPESA"));
    cds.open();
    EXPECT_TRUE(cds.fieldByName(QStringLiteral("PK_DESPESA")).required());
    EXPECT_TRUE(cds.fieldByName(QStringLiteral("DB")).required());
    const IndexDef *pk = index(cds, QStringLiteral("PK_DESPESA"));
    ASSERT_NE(pk, nullptr);
    EXPECT_TRUE(pk->options.testFlag(IndexOption::Primary));
    EXPECT_TRUE(index(cds, QStringLiteral("DB;HISTORICO"))->isUnique());
    cds.append();
    // The two required columns outside the rule get values, so only the managed ones, PK_DESPESA
    // and DB, are left empty; the error names PK_DESPESA.
    cds.fieldByName(QStringLiteral("HISTORICO")).setAsString(QStringLiteral("H"));
    cds.fieldByName(QStringLiteral("Pk_valor")).setAsInteger(1);
    try {
        cds.post();
        // Reached only if post() accepts the record, which would mean the required check did not
        // run.
        FAIL();
    } catch (const DataSetError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Field 'PK_DESPESA' must have a value"));
    }
}
