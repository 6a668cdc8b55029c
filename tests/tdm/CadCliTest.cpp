/*
 * Checks how the CADCLI row is loaded into TCadCli and how that object builds the SQL condition
 * that limits a query to one base. Each test creates an installation, prepares its database and
 * then compares what the object reports. The module's own CadCli is filled while criaTdm runs, so
 * a change meant for it has to go through isql first. A TCadCli built by hand on the open
 * connection reads the database as it stands at that moment.
 */
#include "core/TCadCli.h"
#include "core/Tdm.h"
#include "core/data/Connection.h"
#include "core/data/SqlQuery.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInstalacao.h"

#include <gtest/gtest.h>

using namespace kvo;
using kvo::test::TestInstalacao;

TEST(TCadCli, ReadsTheRowAndItsSwitches)
{
    kvo::test::MessageRecorder caixas;
    TestInstalacao inst;
    inst.execIsql(QStringLiteral("UPDATE CADCLI SET SEMXML = 's', PCASP = 'S', CONTROLE_RESERVA = 'N';"));
    Tdm *m = inst.criaTdm();
    TCadCli &c = *m->CadCli;
    EXPECT_EQ(c.Exercicio, QStringLiteral("2026"));
    EXPECT_FALSE(c.SEMXML) << "only an upper-case S is true";
    EXPECT_TRUE(c.PCASP);
    EXPECT_FALSE(c.CONTROLE_RESERVA);
    EXPECT_FALSE(c.CLNT1.isEmpty());
    // With no base chosen the filter has to be empty for each mix of alias and joining word,
    // because a stray AND or WHERE would break the query it is appended to.
    for (const char *alias : {"", "A"})
        for (const char *palavra : {"", "AND", "WHERE"})
            EXPECT_EQ(c.FiltraDB(QString::fromLatin1(alias), QString::fromLatin1(palavra)), QString());
}

TEST(TCadCli, MultiBaseStructureStartsAfterScript15343)
{
    kvo::test::MessageRecorder caixas;
    TestInstalacao inst;
    Tdm *m = inst.criaTdm();
    struct Caso
    {
        int script;
        // The two numbers stand on either side of the limit: 15343 still means the old structure,
        // 15344 is the first that means the new one.
        bool estrutura;
    } casos[] = {{15343, false}, {15344, true}};
    for (const auto &caso : casos) {
        m->Conexao->execute(QStringLiteral("UPDATE VERSAO SET NROSCRIPT = %1").arg(caso.script));
        // A new object is built after each update, so the answer does not depend on what the
        // module's CadCli read at the start.
        TCadCli c(m->Conexao, -1);
        EXPECT_EQ(c.EstruturaDB(), caso.estrutura) << caso.script;
        EXPECT_EQ(c.DB(), -1) << "this program works with no particular base";
        EXPECT_EQ(c.FiltraDB(QStringLiteral("A"), QStringLiteral("AND")), QString());
    }
}

TEST(TCadCli, BaseConditionOfAMultiBaseDatabase)
{
    kvo::test::MessageRecorder caixas;
    TestInstalacao inst;
    // The new column is committed before the UPDATE names it, since Firebird makes a change of
    // structure usable only after the commit.
    inst.execIsql(QStringLiteral("ALTER TABLE CADCLI ADD DB INTEGER; COMMIT; UPDATE CADCLI SET DB = 5; "
                                 "UPDATE VERSAO SET NROSCRIPT = 15344;"));
    Tdm *m = inst.criaTdm();
    // The column and the new structure are not enough: without a base number the condition stays
    // empty.
    EXPECT_EQ(m->CadCli->FiltraDB(QStringLiteral("A"), QStringLiteral("AND")), QString());
    TCadCli base5(m->Conexao, 5);
    EXPECT_EQ(base5.DB(), 5);
    // The blanks belong to the result. The alias A becomes "A." before the column, and with both
    // texts empty just the bare comparison is left.
    EXPECT_EQ(base5.FiltraDB(QStringLiteral("A"), QStringLiteral("AND")), QStringLiteral("  AND A.DB = 5 "));
    EXPECT_EQ(base5.FiltraDB(QString(), QString()), QStringLiteral(" DB = 5 "));
    EXPECT_EQ(base5.Exercicio, QStringLiteral("2026"));
}

TEST(TCadCli, MissingColumnIsAddedAndReadsFalse)
{
    kvo::test::MessageRecorder caixas;
    TestInstalacao inst;
    // The grant lets the named user alter tables, which the start needs to put the dropped column
    // back. The next test leaves it out.
    inst.execIsql(QStringLiteral("ALTER TABLE CADCLI DROP PCASP; COMMIT; GRANT ALTER ANY TABLE TO USER QTMQIRA8;"));
    Tdm *m = inst.criaTdm();
    EXPECT_FALSE(m->CadCli->PCASP);
    EXPECT_EQ(m->CadCli->Exercicio, QStringLiteral("2026"));
    data::SqlQuery q(m->Conexao, QStringLiteral("SELECT PCASP FROM CADCLI"));
    // Opening the SELECT fails while the column is absent, so this shows that it was really
    // created and not merely read as false.
    EXPECT_NO_THROW(q.open());
    q.close();
    EXPECT_TRUE(caixas.boxes().isEmpty() || caixas.boxes().size() == 1) << "only the chart-cache notice";
}

TEST(TCadCli, WithoutTheRightToAlterItGoesOnQuietly)
{
    kvo::test::MessageRecorder caixas;
    TestInstalacao inst;
    inst.execIsql(QStringLiteral("ALTER TABLE CADCLI DROP PCASP;"));
    Tdm *m = inst.criaTdm();
    // A column that can be neither read nor added counts as false, and the rest of the record
    // still has to be loaded.
    EXPECT_FALSE(m->CadCli->PCASP);
    EXPECT_EQ(m->CadCli->Exercicio, QStringLiteral("2026"));
    EXPECT_FALSE(m->CadCli->CLNT1.isEmpty());
}
