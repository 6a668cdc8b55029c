/*
 * Feeds database error texts and exceptions to TrataErroBanco and trataExcecaoGlobal and checks
 * the message boxes that come out: their number, text, caption and icon. The fixture's recorder
 * collects the boxes, and the program's exit is replaced by a throw, so that a test can see an end
 * without losing the process. Two further hooks, one reading a single row and one reconnecting,
 * are set by the tests that need them. All three hooks are global state, so the fixture resets
 * them after each test.
 */
#include "core/TratamentoErros.h"
#include "core/Encerramento.h"
#include "core/Erro.h"
#include "core/data/DataErrors.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestDatabase.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include <gtest/gtest.h>

using namespace kvo;
using kvo::test::MessageRecorder;

namespace {

// Thrown by the exit hook of the fixture in place of ending the process. Catching it proves that
// the handler asked for the program to end.
struct ProgramaEncerrado
{
    int codigo;
};

class TratamentoErrosTest : public ::testing::Test
{
protected:
    // Collects boxes from before SetUp until after TearDown, because it is a member of the
    // fixture. Boxes add up within a test, so a test that counts them after a second step calls
    // clear() first.
    MessageRecorder caixas;
    void SetUp() override
    {
        InstalaTratamentoExcecao();
        // The lambda must not return: the code that ends the program expects nothing to run after
        // it. Throwing unwinds from the handler straight back to the test.
        defineSaidaDoPrograma([](int c) { throw ProgramaEncerrado{c}; });
    }
    void TearDown() override
    {
        // The hooks outlive the fixture object, and one test installs a lambda that captures its
        // own local by reference. Resetting them here keeps the next test from calling into a
        // finished one.
        defineSaidaDoPrograma(nullptr);
        defineLeituraAvulsa(nullptr);
        defineReconexao(nullptr);
    }
};

// Reads through a real connection to a test database.
LeituraAvulsa leituraReal(const QString &caminho)
{
    // Captures the path by value, since the reader is called long after this function has
    // returned. The result is empty when the database does not open, the statement fails or no row
    // is found; otherwise it holds the first row's columns in select order.
    return [caminho](const QString &sql, const data::Params &parametros) -> std::optional<QVariantList> {
        // Declared outside the inner block so that the row survives it. The connection handle and
        // the query must be destroyed before removeDatabase, and the closing brace does that.
        std::optional<QVariantList> linha;
        {
            // A named connection of its own, apart from any default one. The name is free again
            // after each call because the connection is removed at the end.
            auto c = QSqlDatabase::addDatabase(QStringLiteral("QIBASE"), QStringLiteral("avulsa"));
            c.setDatabaseName(caminho);
            c.setUserName(kvo::test::TestDatabase::user());
            c.setPassword(kvo::test::TestDatabase::password());
            if (c.open()) {
                QSqlQuery q(c);
                q.prepare(sql);
                // The colon is added here to form the :NAME placeholders that the prepared
                // statement uses.
                for (const QString &nome : parametros.names())
                    q.bindValue(u':' + nome, parametros.value(nome));
                // A statement that runs but finds nothing also leaves the result empty, so the
                // caller cannot tell it from a failed one.
                if (q.exec() && q.next()) {
                    QVariantList l;
                    for (int i = 0; i < q.record().count(); ++i)
                        l << q.value(i);
                    linha = l;
                }
            }
            c.close();
        }
        // Qt requires that no QSqlDatabase or QSqlQuery still uses the connection at this point; c
        // and q ended with the block above.
        QSqlDatabase::removeDatabase(QStringLiteral("avulsa"));
        return linha;
    };
}

} // namespace

TEST_F(TratamentoErrosTest, ForeignKeyBoxEndsWithTheConstraintName)
{
    const QString t = QStringLiteral("violation of FOREIGN KEY constraint \"FK_DESPES_1\" on table \"DESPES\"");
    EXPECT_TRUE(TrataErroBanco(t));
    ASSERT_EQ(caixas.boxes().size(), 1);
    const auto &b = caixas.boxes()[0];
    EXPECT_EQ(b.caption, QStringLiteral("Erro"));
    EXPECT_EQ(b.icon, MessageIcon::Error);
    EXPECT_FALSE(b.ownedByApplication);
    EXPECT_TRUE(b.text.startsWith(QStringLiteral("Atenção!!! \r\rExistem Registros que dependem")));
    // The excerpt starts at the constraint's prefix and stops just after the next quote. From
    // constraint \"FK_DESPES_1\" on table it keeps FK_DESPES_1 and the closing quote, while the
    // table name is dropped.
    EXPECT_TRUE(b.text.endsWith(QStringLiteral(" Erro de chave estrangeira:\nFK_DESPES_1\""))) << b.text.toStdString();
}

// One text can match several rules, and each match shows its own box: "FK_A and PK_B" gives the
// foreign key box and then the primary key box. A text that matches no rule gets one general box
// with the text itself.
TEST_F(TratamentoErrosTest, RulesAreIndependentAndTheLastCatchesTheRest)
{
    struct Caso
    {
        QString texto;
        // Expected beginnings of the boxes, in the order shown. The length of the list is also the
        // expected number of boxes.
        QStringList inicios;
    };
    // The duplicate value case shows that the box quotes the error in capitals: "attempt to store"
    // comes back as ATTEMPT TO STORE.
    const QList<Caso> casos = {
        {QStringLiteral("FK_A and PK_B"),
         {QStringLiteral("Atenção!!! \r\rExistem"), QStringLiteral("Atenção!!! \r\rViolação de Chave Primária")}},
        {QStringLiteral("algo estranho"), {QStringLiteral("Ocorreram Problemas...\ralgo estranho")}},
        {QStringLiteral("Field NOME must have a value"), {QStringLiteral("Atenção!!! \r\rCampo de Preenchimento")}},
        {QStringLiteral("attempt to store duplicate value (visible to active transactions) in unique index \"X\""),
         {QStringLiteral("Atenção!!! \r\rViolação de Chave Primária! Registro já Existe...\r\rA Operação será "
                         "cancelada.\rATTEMPT TO STORE")}},
        {QStringLiteral("Column unknown - X"), {QStringLiteral("Atenção!!! \r\rCampo não encontrado")}},
        {QStringLiteral("erro VALOR_MENOR_ANULADO \"X\" fim"), {QStringLiteral("Atenção!!! \r\rErro de checagem!")}},
        // Upper-case accented letters are not what the upper-casing produces.
        {QStringLiteral("OPERAÇÃO NÃO PERMITIDA, BANCO DE DADOS BLOQUEADO!"), {QStringLiteral("Ocorreram Problemas")}},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto.toStdString());
        caixas.clear();
        TrataErroBanco(c.texto);
        // Stops the test on a wrong count, so that the loop below never indexes past the recorded
        // boxes.
        ASSERT_EQ(caixas.boxes().size(), c.inicios.size());
        for (int i = 0; i < c.inicios.size(); ++i)
            EXPECT_TRUE(caixas.boxes()[i].text.startsWith(c.inicios[i])) << caixas.boxes()[i].text.toStdString();
    }
    caixas.clear();
    TrataErroBanco(QStringLiteral("erro VALOR_MENOR_ANULADO \"X\" fim"));
    // Same cut as for foreign keys: from the constraint's name up to and including the next quote.
    // Here the quote opens "X", so X and the rest of the text are left out.
    EXPECT_TRUE(caixas.boxes()[0].text.endsWith(QStringLiteral("Checagem:\nVALOR_MENOR_ANULADO \"")));
}

// Words inside a message never end the program; the engine's code decides:
// a conflict with another user's save is a refused save, a database the
// engine can no longer use ends the program after its clean-up steps.
TEST_F(TratamentoErrosTest, EngineCodesDecideTheEndNotWordsInTheMessage)
{
    // Counts runs of the registered clean-up step. While it stays 0, the handler has not begun to
    // end the program.
    int passos = 0;
    aoEncerrar([&] { ++passos; });
    // A plain string carries no engine code, so "lock conflict" and "deadlock" cannot end the
    // program. FK_X still matches a rule, which is why at least one box is expected.
    TrataErroBanco(QStringLiteral("lock conflict on no wait transaction - deadlock - FK_X"));
    EXPECT_EQ(passos, 0);
    ASSERT_FALSE(caixas.boxes().isEmpty());
    EXPECT_FALSE(caixas.texts().join(u'|').contains(QStringLiteral("finalizado")));

    caixas.clear();
    // The second argument is the engine's code. With -913 the user gets a single warning about the
    // other user's change, and the program goes on.
    TrataErroBanco(data::DatabaseError(QStringLiteral("deadlock\nupdate conflicts with concurrent update"),
                                       QStringLiteral("-913")));
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_TRUE(caixas.boxes()[0].text.contains(QStringLiteral("alterado por outro usuário")));
    EXPECT_EQ(caixas.boxes()[0].icon, MessageIcon::Warning);
    EXPECT_EQ(passos, 0);

    caixas.clear();
    try {
        TrataErroBanco(data::DatabaseError(QStringLiteral("database file appears corrupt ()"), QStringLiteral("-902")));
        // Reached only if the handler returns normally; with -902 the exit hook throws before this
        // line.
        FAIL() << "the program should end";
    } catch (const ProgramaEncerrado &) {
    }
    EXPECT_EQ(passos, 1) << "clean-up steps (rollback) run before the end";
    // The box was recorded before the exit hook threw, so the user is told the reason before the
    // program ends.
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_TRUE(caixas.boxes()[0].text.startsWith(QStringLiteral("Ocorreram Problemas e o sistema será finalizado!")));
    EXPECT_EQ(caixas.boxes()[0].caption, QStringLiteral("Atenção"));
}

// Runs the same error text twice, first with a reader on a real database and then with one that
// cannot connect. The first box names the user and the message stored in CADCLI; the second falls
// back to the general text.
TEST_F(TratamentoErrosTest, LockedDatabaseReadsWhoLockedIt)
{
    kvo::test::TestDatabase db;
    // BLOQNOME and BLOQMSG are the values expected in the box below, JOÃO and Fechamento.
    db.execIsql(QStringLiteral("UPDATE CADCLI SET BLOQBANCO = 'S', BLOQNOME = 'JOÃO', BLOQMSG = 'Fechamento';"));
    defineLeituraAvulsa(leituraReal(db.path()));
    const QString t = QStringLiteral("exception 1 - Operação não permitida, banco de dados bloqueado!");
    TrataErroBanco(t);
    ASSERT_EQ(caixas.boxes().size(), 1);
    // The whole text is compared, including the original error after "Erro:", so a lost accent or
    // line break also fails the test.
    EXPECT_EQ(caixas.boxes()[0].text,
              QStringLiteral("Atenção!!! \r\rOperação não permitida, banco de dados bloqueado para manutenção!\r\rA "
                             "Operação será cancelada.\r\rUsuário responsável pelo bloqueio: JOÃO\rMensagem do "
                             "usuário: Fechamento\r\rErro:") +
                  t);
    // Without a reachable database the rule does not succeed.
    caixas.clear();
    // The path cannot be opened, so the reader returns an empty result and the rule has nobody to
    // name. The general box then appears in its place.
    defineLeituraAvulsa(leituraReal(QStringLiteral("/no/such.fdb")));
    TrataErroBanco(t);
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes()[0].text, QStringLiteral("Ocorreram Problemas...\r") + t);
}

TEST_F(TratamentoErrosTest, PaymentDiscountRuleFollowsTheParameters)
{
    kvo::test::TestDatabase db;
    // The module's rows are deleted first, so the two inserted parameters are its only ones.
    // RECEITA_DETALHE is stored with blanks around ME, and the rule is still expected to apply.
    db.execIsql(QStringLiteral("DELETE FROM CONFIG_QIRA WHERE MODULO = 'CONTAS';"
                               "INSERT INTO CONFIG_QIRA (MODULO, PARAMETRO, VALOR) VALUES ('CONTAS', "
                               "'RECEITA_DETALHE', ' ME ');"
                               "INSERT INTO CONFIG_QIRA (MODULO, PARAMETRO, VALOR) VALUES ('CONTAS', 'CTA_PAG_DESCO', "
                               "'S');"));
    defineLeituraAvulsa(leituraReal(db.path()));
    const QString t = QStringLiteral("UNQ1_DESCON_DETALHE x_RECEIT_DESCON_DETALHE _DESCSUB _SUBORD");
    TrataErroBanco(t);
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_TRUE(caixas.boxes()[0].text.startsWith(QStringLiteral("Violação de Chave Única de Detalhamento")));
    // The original text closes the box unchanged, in its own mixed case.
    EXPECT_TRUE(caixas.boxes()[0].text.endsWith(QStringLiteral("Descrição do problema: \r") + t));
}

TEST_F(TratamentoErrosTest, GlobalHandlerClassifiesDatasetErrors)
{
    struct Caso
    {
        QString mensagem, texto, titulo;
        MessageIcon icone;
    };
    // Small differences choose another box. "Key violation" alone is a warning, while the same
    // words with more text give an information box that quotes the message. In "CdsX: Field
    // 'VALOR' not found" the part before the colon becomes the table name. The range error yields
    // '150', 0 and 100, and PercPerda is shown as a readable label.
    const QList<Caso> casos = {
        {QStringLiteral("Key violation"), QStringLiteral("Não foi possível inserir este Registro. Violação de Chave!!"),
         QStringLiteral("Atenção"), MessageIcon::Warning},
        {QStringLiteral("Key violation on index X"),
         QStringLiteral("Violação de chave primária! Código já existe! Verifique! \rKey violation on index X"),
         QStringLiteral("Atenção"), MessageIcon::Information},
        {QStringLiteral("Field 'NOME' must have a value"), QStringLiteral("O Campo 'NOME' deve ser preenchido!!"),
         QStringLiteral("Atenção"), MessageIcon::Information},
        {QStringLiteral("CdsX: Field 'VALOR' not found"),
         QStringLiteral("O Campo \"VALOR\" não foi encontrado na tabela CdsX!! \rAtualize a estrutura dos arquivos!!!"),
         QStringLiteral("ERRO DE ESTRUTURA"), MessageIcon::Information},
        {QStringLiteral("Cannot perform this operation on a closed dataset"),
         QStringLiteral("Um Arquivo utilizado por esta janela não está Aberto!!"), QStringLiteral("Atenção"),
         MessageIcon::Information},
        {QStringLiteral("'150' is not a valid value for field 'PercPerda'. The allowed range is 0 to 100"),
         QStringLiteral("O Valor Informado de: <'150'%> é Inválido!!  O Valor do Campo  <Percentual da Perda>  deve "
                        "estar entre  <0>  e  <100%>"),
         QStringLiteral("Atenção"), MessageIcon::Information},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.mensagem.toStdString());
        caixas.clear();
        // A true result means that the handler took the exception. ASSERT is used because the box
        // checks below make no sense otherwise.
        ASSERT_TRUE(trataExcecaoGlobal(nullptr, data::DataSetError(c.mensagem)));
        ASSERT_EQ(caixas.boxes().size(), 1);
        // Compared from the start only, so an ending added to the box does not fail the case;
        // caption and icon must match exactly.
        EXPECT_TRUE(caixas.boxes()[0].text.startsWith(c.texto)) << caixas.boxes()[0].text.toStdString();
        EXPECT_EQ(caixas.boxes()[0].caption, c.titulo);
        EXPECT_EQ(caixas.boxes()[0].icon, c.icone);
    }
}

TEST_F(TratamentoErrosTest, AnOperationStoppedOnPurposeShowsNothing)
{
    // The handler returns true although it shows nothing: the result says that the exception was
    // dealt with, not that the user saw a box.
    ASSERT_TRUE(trataExcecaoGlobal(nullptr, data::DataSetError(QString())));
    EXPECT_TRUE(caixas.boxes().isEmpty());
}

TEST_F(TratamentoErrosTest, GlobalHandlerNamesUnknownColumnsAndTables)
{
    // The name is the piece that follows "Column unknown", here NOME_X between two dashes. The
    // engine's message names no table, so the expected text has a gap before the exclamation
    // marks.
    trataExcecaoGlobal(
        nullptr, data::DatabaseError(QStringLiteral("Dynamic SQL Error - SQL error code = -206 - Column unknown - "
                                                    "NOME_X - At line 1, column 8")));
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes()[0].caption, QStringLiteral("ERRO DE ESTRUTURA"));
    EXPECT_TRUE(
        caixas.boxes()[0].text.startsWith(QStringLiteral("O Campo \"NOME_X\" não foi encontrado na tabela !! ")))
        << caixas.boxes()[0].text.toStdString();
    caixas.clear();
    // The same error with line breaks in place of dashes; the name must be found in this form too.
    trataExcecaoGlobal(nullptr, data::DatabaseError(QStringLiteral("Column unknown\nNOME\nAt line 1")));
    EXPECT_TRUE(caixas.boxes()[0].text.startsWith(QStringLiteral("O Campo \"NOME\" não")));
    caixas.clear();
    // An unknown table is read the same way, but has a sentence of its own: DESPES_X is the piece
    // after "Table unknown".
    trataExcecaoGlobal(nullptr,
                       data::DatabaseError(QStringLiteral("Dynamic SQL Error - SQL error code = -204 - Table unknown - "
                                                          "DESPES_X - At line 1, column 15")));
    EXPECT_TRUE(caixas.boxes()[0].text.startsWith(QStringLiteral("A Tabela \"DESPES_X\" não foi encontrada")))
        << caixas.boxes()[0].text.toStdString();
    caixas.clear();
    // A letter typed in a numeric field.
    trataExcecaoGlobal(nullptr, data::DataSetError(QStringLiteral("'abc' is not a valid integer value")));
    EXPECT_EQ(caixas.boxes()[0].text,
              QStringLiteral("Número inválido: 'abc' não é um número inteiro. Digite apenas algarismos."));
    caixas.clear();
    // The wording matches the previous case, yet the box differs: the exception's type decides
    // here, not its text.
    trataExcecaoGlobal(nullptr, ErroConversao(QStringLiteral("'x' is not a valid integer value")));
    EXPECT_TRUE(caixas.boxes()[0].text.startsWith(QStringLiteral("Data ou Número Inválido.")));
    caixas.clear();
    // An exception outside the program's own types gets the general sentence followed by its
    // what() text.
    trataExcecaoGlobal(nullptr, std::runtime_error("boom"));
    EXPECT_EQ(caixas.boxes()[0].text, QStringLiteral("O seguinte erro ocorreu...\rErro:boom"));
}

// A run that loses the server: the cause in Portuguese, not the engine's text.
TEST_F(TratamentoErrosTest, LostServerDuringARunIsToldInPortuguese)
{
    // The host is taken from between the quotes, so "srv" appears as (srv) in the box.
    TrataErroBanco(QStringLiteral("Unable to complete network request to host \"srv\".\nError reading data from the "
                                  "connection."));
    ASSERT_EQ(caixas.boxes().size(), 1);
    // An exact comparison, which also proves that neither English sentence of the engine is left
    // in the box.
    EXPECT_EQ(caixas.boxes()[0].text,
              QStringLiteral("Ocorreram Problemas...\rA conexão com o servidor do banco de dados (srv) foi perdida."));
}

TEST_F(TratamentoErrosTest, LostConnectionReconnectsOnceAndReportsOnce)
{
    int tentativas = 0;
    // The hook fails with the very error that triggered it. If the handler treated this second
    // failure as a new loss of connection, it would call the hook again and never finish.
    defineReconexao([&] {
        ++tentativas;
        // The reconnect fails with another connection failure.
        throw data::DatabaseError(QStringLiteral("Unable to complete network request to host \"srv\""));
    });
    trataExcecaoGlobal(nullptr,
                       data::DatabaseError(QStringLiteral("Unable to complete network request to host \"srv\"")));
    EXPECT_EQ(tentativas, 1);
    // One box reports the lost connection and one the failed reconnect; the second uses the
    // general sentence and starts no further attempt.
    ASSERT_EQ(caixas.boxes().size(), 2);
    EXPECT_EQ(caixas.boxes()[0].text, QStringLiteral("FALHA DE CONEXÃO. TENTE NOVAMENTE!!\rA conexão com o servidor do "
                                                     "banco de dados (srv) foi perdida."));
    EXPECT_TRUE(caixas.boxes()[1].text.startsWith(QStringLiteral("O seguinte erro ocorreu...")));
}
