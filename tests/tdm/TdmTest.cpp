/*
 * Runs the data module and the free functions around it against a test installation with a real
 * database: start and end of the program, client record, chart cache, month lock, entity data,
 * commands, log and error handling. criaTdm builds and starts the module and makes it the global
 * dm, on which functions that take no module, such as ExecutaComando, do their work. Boxes go to a
 * recorder and the program's exit is replaced by an exception, so a test can look at both. Tests
 * that need a special file or a missing database arrange it between creating the installation and
 * starting the module.
 */
#include "core/Tdm.h"
#include "core/Encerramento.h"
#include "core/FiltrosSql.h"
#include "core/TCadCli.h"
#include "core/TratamentoErros.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/DataErrors.h"
#include "core/data/Params.h"
#include "core/data/SqlQuery.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInstalacao.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace kvo;
using kvo::test::MessageRecorder;
using kvo::test::TestInstalacao;

namespace {

// Carries the exit code out of the replaced exit, so that a test can catch the end of the program
// instead of losing the whole test process.
struct ProgramaEncerrado
{
    int codigo;
};

// The recorder is a member, so it exists before the installation that a test body creates and
// outlives it. That installation is also gone before TearDown runs, so its destruction still
// happens with the throwing exit in place.
class TdmTest : public ::testing::Test
{
protected:
    MessageRecorder caixas;
    void SetUp() override
    {
        // The replacement throws instead of returning, so the code after the exit does not run,
        // just as with a real exit.
        defineSaidaDoPrograma([](int c) { throw ProgramaEncerrado{c}; });
    }
    // The exit function is shared by the whole program, so it is cleared here or a later suite
    // would inherit the throwing one.
    void TearDown() override { defineSaidaDoPrograma(nullptr); }
};

// A court chart packet as the auxiliary tables deliver it.
void gravaPlano2013(const QString &arquivo)
{
    data::ClientDataSet c;
    c.fieldDefs().append(data::FieldDef(QStringLiteral("ANO"), data::FieldType::String, 4));
    c.fieldDefs().append(data::FieldDef(QStringLiteral("CODIGO"), data::FieldType::String, 30));
    c.fieldDefs().append(data::FieldDef(QStringLiteral("TIPO"), data::FieldType::String, 1));
    c.createDataSet();
    c.appendRecord({QStringLiteral("2026"), QStringLiteral("1.1.1.1.1.01.00"), QStringLiteral("1")});
    // The delivered table is XML while the cache made from it is binary, which lets the cache test
    // tell them apart by the first character.
    c.saveToFile(arquivo, data::PacketFormat::Xml);
}

} // namespace

TEST_F(TdmTest, StartsOnTheInstallationAndReadsTheClientRecord)
{
    TestInstalacao inst;
    Tdm *m = inst.criaTdm();
    EXPECT_EQ(dm, m);
    EXPECT_TRUE(m->Conexao->isOpen());
    EXPECT_EQ(m->DMExercicio, QStringLiteral("2026"));
    EXPECT_EQ(m->CadCli->Exercicio, QStringLiteral("2026"));
    EXPECT_TRUE(m->QrCliente->isActive());
    EXPECT_EQ(m->QrCliente->fieldByName(QStringLiteral("MEXER")).asString(), QStringLiteral("2026"));
    EXPECT_EQ(m->ArqPlanoXML, QStringLiteral("PLANO_CONTAS_QZ.XML"));
    EXPECT_EQ(m->RETORNA_PARAMETRO(QStringLiteral("NAO"), QStringLiteral("EXISTE")), QString());
    // UPDATE OR INSERT works whether or not the row is already there. The blanks around S show
    // that RETORNA_PARAMETRO trims the value, and the check before it that an unknown parameter
    // gives an empty string.
    m->Conexao->execute(QStringLiteral("UPDATE OR INSERT INTO CONFIG_QIRA (MODULO, PARAMETRO, VALOR) VALUES "
                                       "('CONTAS', 'HABIL_FONRO', '  S  ') MATCHING (MODULO, PARAMETRO)"));
    EXPECT_EQ(m->RETORNA_PARAMETRO(QStringLiteral("CONTAS"), QStringLiteral("HABIL_FONRO")), QStringLiteral("S"));
}

TEST_F(TdmTest, MissingDatabaseEndsTheProgramAfterTheBox)
{
    TestInstalacao inst;
    // The rest of the installation stays in place, so the missing database file is the one thing
    // that can stop the start.
    QFile::remove(inst.arquivoBanco());
    Tdm m;
    // The module is built by hand because its start has to fail: construction succeeds and the
    // exception comes from DataModuleCreate alone.
    EXPECT_THROW(m.DataModuleCreate(), ProgramaEncerrado);
    ASSERT_FALSE(caixas.boxes().isEmpty());
    EXPECT_EQ(caixas.boxes()[0].caption, QStringLiteral("Erro na Base de Dados"));
    EXPECT_EQ(caixas.boxes()[0].text,
              QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado."));
    EXPECT_EQ(caixas.boxes()[0].icon, MessageIcon::Error);
    // For a missing file the connection test answers false and does not throw or end the program.
    EXPECT_FALSE(TestaConexaoBanco(QStringLiteral("QIRA2026.FDB"), QStringLiteral("D")));
}

// Each module's clean-up step went with it: ending the program after several
// modules came and went touches none of them (it used to roll back a
// connection already destroyed).
TEST_F(TdmTest, EndingAfterSeveralModulesTouchesOnlyTheLiveOne)
{
    TestInstalacao inst;
    // The count is taken before a module exists, so the test does not depend on how many other
    // steps are registered.
    const int passos = passosAoEncerrar();
    for (int i = 0; i < 3; ++i) {
        inst.criaTdm();
        // A live module adds exactly one step and its destruction takes it away again. Three
        // rounds that each left one behind would end at passos + 3.
        EXPECT_EQ(passosAoEncerrar(), passos + 1);
        inst.destroiTdm();
    }
    EXPECT_EQ(passosAoEncerrar(), passos) << "a destroyed module left its clean-up step";
    QFile::remove(inst.arquivoBanco());
    Tdm m;
    EXPECT_THROW(m.DataModuleCreate(), ProgramaEncerrado);
    // The exit is asked for once more while m is alive but its start was cut short, and the call
    // still has to get through to the replaced exit.
    EXPECT_THROW(encerraPrograma(3), ProgramaEncerrado);
}

TEST_F(TdmTest, ChartCacheIsBuiltOnceFromTheDeliveredTable)
{
    TestInstalacao inst;
    // The table has to be in the folder before criaTdm, because the cache is built during the
    // start.
    gravaPlano2013(inst.pastaMorvix() + QStringLiteral("PLANO_CONTAS_QZ_2013.XML"));
    inst.criaTdm();
    const QString cache = inst.pastaMorvix() + QStringLiteral("PLANO_CONTAS_QZ.XML");
    ASSERT_TRUE(QFile::exists(cache));
    QFile f(cache);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_FALSE(f.read(5).startsWith("<")) << "the cache is written in the binary form";
    f.close();
    data::ClientDataSet lido;
    // No format is given here, so loadFromFile has to recognise the binary form by itself.
    lido.loadFromFile(cache);
    EXPECT_EQ(lido.recordCount(), 1);
    inst.destroiTdm();

    // Second start: the delivered table is not read again (even when broken).
    QFile quebrado(inst.pastaMorvix() + QStringLiteral("PLANO_CONTAS_QZ_2013.XML"));
    // Opening with WriteOnly empties the file, so just the word written below remains, which is no
    // valid packet. A start that read it again would fail to load it.
    ASSERT_TRUE(quebrado.open(QIODevice::WriteOnly));
    quebrado.write("lixo");
    quebrado.close();
    // The boxes of the first start are dropped, so the check below covers the second start alone.
    caixas.clear();
    inst.criaTdm();
    EXPECT_TRUE(caixas.boxes().isEmpty());
}

// gravaPlano2013 is not called here, so the start finds neither the delivered table nor a cache.
// The error is shown in one box that names the file, the connection stays open, and no cache is
// left that a later start could take for a finished one.
TEST_F(TdmTest, MissingDeliveredChartIsReportedAndStartGoesOn)
{
    TestInstalacao inst;
    Tdm *m = inst.criaTdm();
    EXPECT_TRUE(m->Conexao->isOpen());
    ASSERT_EQ(caixas.boxes().size(), 1) << "the load error reaches the global handler";
    EXPECT_TRUE(caixas.boxes()[0].text.contains(QStringLiteral("PLANO_CONTAS_QZ_2013.XML")))
        << caixas.boxes()[0].text.toStdString();
    EXPECT_FALSE(QFile::exists(inst.pastaMorvix() + QStringLiteral("PLANO_CONTAS_QZ.XML")));
}

TEST_F(TdmTest, JournalLockComparesOnlyTheMonth)
{
    TestInstalacao inst;
    Tdm *m = inst.criaTdm();
    struct Caso
    {
        const char *trava;
        const char *mes;
        // A month is blocked when its number is not above that of the lock date, and the year
        // plays no part. A lock of 2026-03-31 blocks 02 and 03 but not 04, and one of 2019-03-01
        // still blocks 03. Without a lock date nothing is blocked.
        bool bloqueado;
    } casos[] = {{"'2026-03-31'", "03", true},
                 {"'2026-03-31'", "04", false},
                 {"'2026-03-31'", "02", true},
                 {"'2019-03-01'", "03", true},
                 {"NULL", "01", false}};
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.trava) + " " + c.mes);
        caixas.clear();
        // The dates carry their own quotes in the table above, so that NULL can go into the same
        // statement as a keyword.
        m->Conexao->execute(QStringLiteral("UPDATE TABEMPRESA SET TRAVADIARIO = %1 WHERE EMPRESA = 1")
                                .arg(QString::fromLatin1(c.trava)));
        EXPECT_EQ(m->TRAVA_ENTIDADE(QStringLiteral("1"), QString::fromLatin1(c.mes)), c.bloqueado);
        // TRAVA_ENTIDADE tells the user itself, with one box for a blocked month and none for a
        // free one, so a caller need not show another.
        ASSERT_EQ(caixas.boxes().size(), c.bloqueado ? 1 : 0);
        if (c.bloqueado) {
            EXPECT_EQ(caixas.boxes()[0].caption, QStringLiteral("Procedimento Bloqueado"));
            EXPECT_EQ(caixas.boxes()[0].text, QStringLiteral("Mês já fechado ou enviado ao KVO!!!"));
        }
    }
}

TEST_F(TdmTest, EntityHeaderDataComeFromTheEntityOnlyWithMNomeT)
{
    TestInstalacao inst;
    Tdm *m = inst.criaTdm();
    m->Conexao->execute(QStringLiteral("UPDATE TABEMPRESA SET MNOME = 'T', NOME = 'CÂMARA X' WHERE EMPRESA = 2"));
    // Entity 1 is marked N and so gives the client's CLNT1, while entity 2, marked T, gives its
    // own NOME.
    m->Conexao->execute(QStringLiteral("UPDATE TABEMPRESA SET MNOME = 'N' WHERE EMPRESA = 1"));
    const QString cliente = m->QrCliente->fieldByName(QStringLiteral("CLNT1")).asString();
    EXPECT_EQ(m->Retorna_Entidade(QStringLiteral("NOME"), 2), QStringLiteral("CÂMARA X"));
    EXPECT_EQ(m->Retorna_Entidade(QStringLiteral("NOME"), 1), cliente);
    EXPECT_EQ(m->Retorna_Entidade(QStringLiteral("NOME"), 0), cliente) << "no row: the client's data";
    // A field name the function does not know gives an empty string, even for an entity marked T.
    EXPECT_EQ(m->Retorna_Entidade(QStringLiteral("OUTRO"), 2), QString());
    EXPECT_EQ(m->Retorna_Entidade(QStringLiteral("CNPJ"), 0), QString()) << "a consolidated header has no CNPJ";
    // A row changed since the last header shows at once.
    m->Conexao->execute(QStringLiteral("UPDATE TABEMPRESA SET NOME = 'OUTRO NOME' WHERE EMPRESA = 2"));
    EXPECT_EQ(m->Retorna_Entidade(QStringLiteral("NOME"), 2), QStringLiteral("OUTRO NOME"));
}

TEST_F(TdmTest, GroupFilterBindsTheGroupsEntities)
{
    TestInstalacao inst;
    Tdm *m = inst.criaTdm();
    m->Conexao->execute(QStringLiteral("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (77, 'TESTE')"));
    m->Conexao->execute(QStringLiteral("INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (77, 1)"));
    // The group holds entities 1 and 3 but not 2, so a condition that spanned 1 to 3 would count
    // three rows below instead of two.
    m->Conexao->execute(QStringLiteral("INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (77, 3)"));
    struct Caso
    {
        // An empty prefix gives the bare column, one that ends in a point gets EMPRESA added, and
        // one that already names a column, such as D.CODEMP, is used as it stands.
        QString prefixo, coluna;
    } casos[] = {{QString(), QStringLiteral("EMPRESA")},
                 {QStringLiteral("A."), QStringLiteral("A.EMPRESA")},
                 {QStringLiteral("D.CODEMP"), QStringLiteral("D.CODEMP")}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.prefixo.toStdString());
        const FiltroSql f = FiltroGrupoEntidades(c.prefixo, QStringLiteral("77"));
        EXPECT_TRUE(f.condicao.contains(c.coluna)) << f.condicao.toStdString();
        ASSERT_EQ(f.parametros.size(), 2);
    }
    // The condition selects exactly the group's entities.
    FiltroSql f = FiltroGrupoEntidades(QString(), QStringLiteral("77"));
    data::SqlQuery q(m->Conexao, QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA WHERE ") + f.condicao);
    // The condition holds one parameter for each entity of the group, so the values have to be
    // bound before the query is opened.
    f.vincula(q.params());
    q.open();
    EXPECT_EQ(q.field(0).asInteger(), 2);
    q.close();
    // A group without entities gives an empty filter, so code that puts the condition after a
    // WHERE has to ask vazio first.
    EXPECT_TRUE(FiltroGrupoEntidades(QString(), QStringLiteral("999")).vazio());
}

TEST_F(TdmTest, CommandsReportWhetherTheyRan)
{
    TestInstalacao inst;
    Tdm *m = inst.criaTdm();
    m->Conexao->close();
    caixas.clear();
    // The quote in the value would end the SQL text early if it were pasted in. It has to travel
    // as a bound parameter, and the accented letter has to survive the way back as well.
    EXPECT_TRUE(ExecutaComando(QStringLiteral("UPDATE CADCLI SET CID = :CID"),
                               data::Params{{QStringLiteral("CID"), QStringLiteral("D'ÁGUA")}}));
    EXPECT_TRUE(m->Conexao->isOpen()) << "connected first";
    // A failed statement comes back as false, without an exception or a box, so the caller has to
    // look at the return value.
    EXPECT_FALSE(ExecutaComando(QStringLiteral("UPDATE TABELA_QUE_NAO_EXISTE SET X = 1")));
    EXPECT_TRUE(caixas.boxes().isEmpty()) << "errors are not shown";
    data::SqlQuery q(m->Conexao, QStringLiteral("SELECT CID FROM CADCLI"));
    q.open();
    EXPECT_EQ(q.field(0).asString(), QStringLiteral("D'ÁGUA"));
    q.close();
}

TEST_F(TdmTest, SimpleLogCutsItsTexts)
{
    TestInstalacao inst;
    Tdm *m = inst.criaTdm();
    // The action code A is stored as a whole word, and the 60 characters of the code are cut to 40
    // instead of making the insert fail.
    GravaLog(m->QRLOG, QStringLiteral("A"), QStringLiteral("TIPO"), QString(60, u'9'));
    data::SqlQuery q(m->Conexao, QStringLiteral("SELECT USUARIO, ACAO, TIPO, CODIGO, DATA FROM LOG"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.value(QStringLiteral("USUARIO")).toString(), QStringLiteral("ADMIN"));
    EXPECT_EQ(q.value(QStringLiteral("ACAO")).toString(), QStringLiteral("ALTEROU "));
    EXPECT_EQ(q.value(QStringLiteral("CODIGO")).toString(), QString(40, u'9'));
    EXPECT_TRUE(q.value(QStringLiteral("DATA")).toDate().isValid());
    q.close();
}

TEST_F(TdmTest, ErrorTranslatorReadsThroughItsOwnConnection)
{
    TestInstalacao inst;
    Tdm *m = inst.criaTdm();
    m->Conexao->execute(QStringLiteral("UPDATE CADCLI SET BLOQBANCO = 'S', BLOQNOME = 'ANA', BLOQMSG = 'Fecho'"));
    caixas.clear();
    // The message passed in does not hold the name ANA, so finding it in the box shows that the
    // translator read BLOQNOME from the database.
    TrataErroBanco(QStringLiteral("Operação não permitida, banco de dados bloqueado!"));
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_TRUE(caixas.boxes()[0].text.contains(QStringLiteral("Usuário responsável pelo bloqueio: ANA")))
        << caixas.boxes()[0].text.toStdString();
}

TEST_F(TdmTest, FatalEngineErrorRollsBackTheOpenTransactionBeforeTheEnd)
{
    TestInstalacao inst;
    Tdm *m = inst.criaTdm();
    m->Conexao->startTransaction();
    m->Conexao->execute(QStringLiteral("UPDATE CADCLI SET CLNT1 = 'NÃO GRAVAR'"));
    // An error with this text and code counts as fatal: TrataErroBanco does not return but ends
    // the program through the replaced exit.
    EXPECT_THROW(
        TrataErroBanco(data::DatabaseError(QStringLiteral("database file appears corrupt"), QStringLiteral("-902"))),
        ProgramaEncerrado);
    // The replaced exit merely throws, so the transaction was closed by the steps before the exit
    // and not by the end of a process.
    EXPECT_FALSE(m->Conexao->inTransaction());
    inst.destroiTdm();
    // isql reads the database from outside after the module is gone, so the text could appear here
    // only if the change had been committed.
    EXPECT_FALSE(inst.queryIsql(QStringLiteral("SELECT CLNT1 FROM CADCLI;")).contains(QStringLiteral("NÃO GRAVAR")));
}
