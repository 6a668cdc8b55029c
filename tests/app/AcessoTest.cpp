/*
 * These GoogleTest cases pin down sign-in, rights and audit logging against a test installation's
 * database. Most follow one path: a user row is written with an enciphered code, the session
 * globals are filled by the login dialog or directly by the fixture, and the rights queries are
 * then read back through the data modules. Message boxes are recorded instead of answered, so a
 * refusal is checked by its text. The session values, the clock and the application's display name
 * are process-wide, so each test that changes one puts it back. The last two tests cover the text
 * written to the log table.
 */
#include "core/Acesso.h"
#include "app/TfrmLogin.h"
#include "app/demo/UsuariosDemo.h"
#include "core/Clock.h"
#include "core/Sessao.h"
#include "core/TDmPermissao.h"
#include "core/TEvCriptografa.h"
#include "core/Tdm.h"
#include "core/TdmLog.h"
#include "core/Windows1252.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/SqlQuery.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInstalacao.h"
#include "widgets/Forms.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kvo;
using kvo::test::MessageRecorder;
using kvo::test::TestInstalacao;

namespace {

class AcessoTest : public ::testing::Test
{
protected:
    // Declared before the installation, so it is built first and destroyed last, and outlives
    // everything the installation owns.
    MessageRecorder caixas;
    TestInstalacao inst;
    Tdm *m = nullptr;
    void SetUp() override
    {
        m = inst.criaTdm();
        // Drops any box recorded while the data module was created, so that a later count of
        // exactly one box refers to the test's own action.
        caixas.clear();
    }
    // The session values are globals and would otherwise carry one test's user into the next.
    void TearDown() override
    {
        SessaoLogin.clear();
        SessaoNomeUsuario.clear();
        SessaoCodigoUsuario.clear();
    }
    // Signs a user in without the dialog and without checking the code. The rights code works from
    // these globals, so the code must be the plain one the user was stored with. Call it before
    // InserePermissao, which loads the rights of the current session.
    void entra(const QString &login, const QString &codigo)
    {
        SessaoLogin = login;
        SessaoNomeUsuario = login;
        SessaoCodigoUsuario = codigo;
    }
};

} // namespace

// The sign-in window is wide enough for its caption and the program's name
// as the title bar shows them.
TEST_F(AcessoTest, LoginCaptionFitsItsTitleBar)
{
    // The display name belongs to the whole application, so it is saved here and restored at the
    // end.
    const QString nome = QGuiApplication::applicationDisplayName();
    QGuiApplication::setApplicationDisplayName(QStringLiteral("KVO-QZ [versão 2015]"));
    TfrmLogin login;
    login.show();
    QFont negrito = login.font();
    negrito.setBold(true);
    EXPECT_EQ(shownCaption(&login), QStringLiteral("KVO-QZ - Acesso \u2014 KVO-QZ [versão 2015]"));
    // Measured in bold, the wider case for a title bar, with at least 100 pixels left over beside
    // the text.
    EXPECT_GE(login.width(), QFontMetrics(negrito).horizontalAdvance(shownCaption(&login)) + 100);
    QGuiApplication::setApplicationDisplayName(nome);
}

TEST_F(AcessoTest, LoginNeedsTheRightCode)
{
    // The letters are module rights by position, S granted and N refused: CONTAS, COMPRAS,
    // PATRIMONIO. "NSN" therefore grants only COMPRAS. The last argument lists the entities
    // granted to the user.
    gravaUsuarioDemo(*m->Conexao, QStringLiteral("MARIA"), QStringLiteral("2468"), QStringLiteral("NSN"), {2});
    gravaUsuarioDemo(*m->Conexao, QStringLiteral("MASTER"), QStringLiteral("1234"), QStringLiteral("SSS"), {});
    // Spaces around the name and its case are ignored, and the result is the name as stored, not
    // as typed. A refusal gives an empty result that tests as false.
    EXPECT_EQ(confirmaUsuario(QStringLiteral(" maria "), QStringLiteral("2468")), QStringLiteral("MARIA"));
    EXPECT_FALSE(confirmaUsuario(QStringLiteral("MARIA"), QStringLiteral("2469")));
    EXPECT_FALSE(confirmaUsuario(QStringLiteral("MASTER"), QStringLiteral("2468")))
        << "an administrator is checked too";
    EXPECT_FALSE(confirmaUsuario(QStringLiteral("NINGUEM"), QStringLiteral("2468")));
    EXPECT_FALSE(confirmaUsuario(QStringLiteral("MARIA' OR '1'='1"), QStringLiteral("x")));

    TfrmLogin login;
    login.EdLogin->setText(QStringLiteral("maria"));
    login.EdCodigo->setText(QStringLiteral("0000"));
    login.BtnOK->click();
    // 0 is the value a QDialog's result starts with, so it shows that the dialog was not accepted.
    EXPECT_EQ(login.result(), 0) << "a wrong code keeps the dialog open";
    ASSERT_EQ(caixas.boxes().size(), 1);
    // Only the code is emptied after a failure. The login name stays, which is why the second try
    // below sets the code alone.
    EXPECT_TRUE(login.EdCodigo->text().isEmpty());
    login.EdCodigo->setText(QStringLiteral("2468"));
    login.BtnOK->click();
    EXPECT_EQ(login.result(), int(QDialog::Accepted));
    // The session receives the stored spelling, although "maria" was typed.
    EXPECT_EQ(SessaoLogin, QStringLiteral("MARIA"));
    EXPECT_EQ(SessaoNomeUsuario, QStringLiteral("MARIA"));
    EXPECT_EQ(SessaoCodigoUsuario, QStringLiteral("2468"));
}

// After three wrong codes each try waits longer; the fixed clock stands in
// for the waiting.
TEST_F(AcessoTest, WrongCodesMakeTheNextTriesWaitLonger)
{
    gravaUsuarioDemo(*m->Conexao, QStringLiteral("MARIA"), QStringLiteral("2468"), QStringLiteral("NSN"), {2});
    FixedClock relogio(QDateTime(QDate(2026, 3, 2), QTime(9, 0)));
    // The global clock now points at a local object, so it must be reset before this function
    // returns. The checks here are all EXPECT, which do not return early, so the reset is reached
    // even when one fails.
    setClock(&relogio);
    TfrmLogin login;
    login.EdLogin->setText(QStringLiteral("maria"));
    // One try at signing in. The recorder is cleared first so that the returned text belongs to
    // this try alone, and the code is set again because a failed try empties the field. An empty
    // result means no box was shown.
    auto tenta = [&](const char *codigo) {
        caixas.clear();
        login.EdCodigo->setText(QString::fromUtf8(codigo));
        login.BtnOK->click();
        return caixas.texts().join(u'|');
    };
    const QString invalido = QStringLiteral("Usuário ou código inválido. Verifique e tente novamente.");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(tenta("0000"), invalido);
    // The third failure started a 5 second wait, so even the right code is turned away. This
    // refused try does not count as a failure: if it did, the wait would already be longer and the
    // try at 09:00:05 would not reach the code check.
    EXPECT_TRUE(tenta("2468").contains(QStringLiteral("Aguarde 5 segundo(s)")));
    EXPECT_EQ(login.result(), 0) << "the right code is not even checked while waiting";
    // At exactly 5 seconds the wait is over. The wrong code that follows is the fourth failure and
    // doubles the wait to 10 seconds.
    relogio.set(relogio.now().addSecs(5));
    EXPECT_EQ(tenta("1111"), invalido);
    EXPECT_TRUE(tenta("2468").contains(QStringLiteral("Aguarde 10 segundo(s)")));
    // 9 of the 10 seconds have passed, so the message counts down to 1. One more second, at
    // 09:00:15, lets the right code in.
    relogio.set(relogio.now().addSecs(9));
    EXPECT_TRUE(tenta("2468").contains(QStringLiteral("Aguarde 1 segundo(s)")));
    relogio.set(relogio.now().addSecs(1));
    EXPECT_EQ(tenta("2468"), QString());
    EXPECT_EQ(login.result(), int(QDialog::Accepted));
    setClock(nullptr);

    // The wait doubles up to five minutes.
    TentativasAcesso t;
    setClock(&relogio);
    // The clock stands still, so failures are counted even during a wait. From the third on the
    // wait runs 5, 10, 20, 40, 80, 160, and the next doubling, 320, is cut to 300.
    for (int i = 0; i < 20; ++i)
        t.registraFalha();
    EXPECT_EQ(t.segundosDeEspera(), 300);
    // A success clears the count and the wait together.
    t.registraSucesso();
    EXPECT_EQ(t.segundosDeEspera(), 0);
    setClock(nullptr);
}

// Windows-1252 turns every character it lacks into "?": such characters are
// refused, so "Ж1" never opens the account whose code is "?1".
TEST_F(AcessoTest, CodeCharactersWindows1252CannotHoldAreRefused)
{
    gravaUsuarioDemo(*m->Conexao, QStringLiteral("ANA"), QStringLiteral("?1"), QStringLiteral("NSN"), {2});
    EXPECT_EQ(confirmaUsuario(QStringLiteral("ANA"), QStringLiteral("?1")), QStringLiteral("ANA"));
    // The third code mixes characters Windows-1252 does have, the euro sign and ç, with an emoji
    // it lacks: a single unsupported character is enough to refuse the whole code.
    for (const char *codigo : {"Ж1", "Щ1", "€ç1😀"}) {
        SCOPED_TRACE(codigo);
        EXPECT_FALSE(confirmaUsuario(QStringLiteral("ANA"), QString::fromUtf8(codigo)));
    }
    EXPECT_TRUE(codigoCabeNoProduto(u"Ção€1"));
    EXPECT_FALSE(codigoCabeNoProduto(u"€ç1😀"));

    TfrmLogin login;
    login.EdLogin->setText(QStringLiteral("ana"));
    login.EdCodigo->setText(QStringLiteral("Ж1"));
    login.BtnOK->click();
    EXPECT_EQ(login.result(), 0);
    ASSERT_EQ(caixas.boxes().size(), 1);
    // The dialog gives this case its own message instead of the general one for an invalid user or
    // code, and still empties the field.
    EXPECT_TRUE(caixas.boxes()[0].text.startsWith(QStringLiteral("O código tem caracteres que o sistema não consegue "
                                                                 "guardar")));
    EXPECT_TRUE(login.EdCodigo->text().isEmpty());
}

TEST_F(AcessoTest, EncipheredBytesRoundTripThroughTheUserTable)
{
    // Codes chosen so that their enciphered forms hold every byte from 0x80
    // to 0x9F, which no character set would pass unchanged.
    const QByteArray chave("QZ42"); // the test installation's key
    // Two users share the range, 16 bytes each: 0x80 to 0x8F, then 0x90 to 0x9F.
    for (int parte = 0; parte < 2; ++parte) {
        QByteArray cifrado;
        for (int b = 0x80 + parte * 16; b < 0x90 + parte * 16; ++b)
            cifrado.append(char(b));
        // Works backwards: deciphering the wanted bytes gives the code whose enciphered form is
        // exactly those bytes. This holds only while the key here equals the one the installation
        // enciphers with.
        const QString codigo = DecodificaWindows1252(TEvCriptografa::decifra(cifrado, chave));
        const QString nome = QStringLiteral("USUARIO%1").arg(parte);
        gravaUsuarioDemo(*m->Conexao, nome, codigo, QStringLiteral("SNS"), {1});
        // The column is read through a bytes expression so that the comparison sees the raw stored
        // bytes, not text converted by a character set.
        data::SqlQuery q(m->Conexao, QStringLiteral("SELECT ") + expressaoBytes(QStringLiteral("CODIGO")) +
                                         QStringLiteral(" FROM SENHA WHERE NOME = :N"));
        q.setParam(QStringLiteral("N"), nome);
        q.open();
        EXPECT_EQ(q.field(0).asBytes(), cifrado) << "stored byte for byte";
        q.close();
        EXPECT_EQ(confirmaUsuario(nome, codigo), nome);
        entra(nome, codigo);
        // Rights are found from the same enciphered code, so a single altered byte would lose them
        // as well as the sign-in.
        TDmPermissao p;
        p.InserePermissao();
        EXPECT_EQ(p.Crip->Text(), QStringLiteral("SNS"));
        EXPECT_TRUE(p.Verifica_permissao(QStringLiteral("CONTAS")));
        EXPECT_FALSE(p.Verifica_permissao(QStringLiteral("COMPRAS")));
        EXPECT_TRUE(p.Verifica_permissao(QStringLiteral("PATRIMONIO")));
    }
}

TEST_F(AcessoTest, ModuleAndEntityRights)
{
    gravaUsuarioDemo(*m->Conexao, QStringLiteral("MARIA"), QStringLiteral("2468"), QStringLiteral("NSN"), {2});
    gravaUsuarioDemo(*m->Conexao, QStringLiteral("TODAS"), QStringLiteral("1111"), QStringLiteral("SSS"), {1, 2, 3});
    gravaUsuarioDemo(*m->Conexao, QStringLiteral("NENHUMA"), QStringLiteral("2222"), QStringLiteral("SNN"), {});
    // One rights object serves several users in turn, so module rights are loaded again after a
    // change of session.
    TDmPermissao p;

    entra(QStringLiteral("MARIA"), QStringLiteral("2468"));
    p.InserePermissao();
    EXPECT_FALSE(p.Verifica_permissao(QStringLiteral("CONTAS")));
    EXPECT_TRUE(p.Verifica_permissao(QStringLiteral("COMPRAS")));
    // True means the user is limited to some entities. It is false both for none and for all
    // three, so false alone does not tell full access from no access.
    EXPECT_TRUE(p.Verifica_Permissao_Entidade()) << "one of three entities";
    EXPECT_EQ(m->entidadesPermitidas(), QStringList{QStringLiteral("2")});
    EXPECT_FALSE(m->permissaoConsolidado());
    {
        // An empty argument asks for every entity the user may see; a number narrows the query to
        // that entity and yields no row when it is not granted. The SQL carries placeholders, so
        // its parameters must be copied to the query before it is opened.
        const ConsultaSql c = p.Get_Select_Entidade(QString());
        data::SqlQuery q(m->Conexao, c.sql);
        q.params() = c.parametros;
        q.open();
        ASSERT_FALSE(q.eof());
        EXPECT_EQ(q.fieldByName(QStringLiteral("EMPRESA")).asInteger(), 2);
        q.next();
        EXPECT_TRUE(q.eof());
        q.close();
        const ConsultaSql outra = p.Get_Select_Entidade(QStringLiteral("1"));
        data::SqlQuery q1(m->Conexao, outra.sql);
        q1.params() = outra.parametros;
        q1.open();
        EXPECT_TRUE(q1.eof()) << "entity 1 is not granted";
        q1.close();
    }
    // An entity granted only through SENHA_EMPRESA counts for the rights
    // module, not for the main data module's lists.
    TEvCriptografa c;
    // Rows in SENHA_EMPRESA are tied to a user by the enciphered code, not by the name, so the
    // plain code is enciphered here and bound as bytes.
    c.setText(QStringLiteral("2468"));
    m->Conexao->execute(QStringLiteral("INSERT INTO SENHA_EMPRESA (CODIGO, EMPRESA) VALUES (") +
                            parametroBytes(QStringLiteral("C")) + QStringLiteral(", 3)"),
                        data::Params{{QStringLiteral("C"), c.CriptoBytes()}});
    EXPECT_TRUE(p.Verifica_Permissao_Entidade()) << "two of three";
    EXPECT_EQ(m->entidadesPermitidas(), QStringList{QStringLiteral("2")});

    entra(QStringLiteral("TODAS"), QStringLiteral("1111"));
    p.InserePermissao();
    EXPECT_FALSE(p.Verifica_Permissao_Entidade()) << "all entities: not limited";
    // The consolidated view needs a right to each of the three entities.
    EXPECT_TRUE(m->permissaoConsolidado());

    entra(QStringLiteral("NENHUMA"), QStringLiteral("2222"));
    EXPECT_FALSE(p.Verifica_Permissao_Entidade()) << "no entity at all: not limited either";
    EXPECT_FALSE(m->permissaoConsolidado());
    EXPECT_TRUE(m->entidadesPermitidas().isEmpty());

    // No user row is written here for ADMIN. The rights module still grants it a module name that
    // no other user here is given.
    entra(QStringLiteral("ADMIN"), QStringLiteral("9"));
    p.InserePermissao();
    EXPECT_TRUE(p.Verifica_permissao(QStringLiteral("QUALQUER")));
    EXPECT_FALSE(p.Verifica_Permissao_Entidade());
    EXPECT_FALSE(m->permissaoConsolidado()) << "only the user name MASTER passes the main data module's lists";
    // Only the user name changes while the login stays ADMIN, which shows that the main data
    // module goes by the user name. MASTER then gets all three entities without any rights row.
    SessaoNomeUsuario = QStringLiteral("MASTER");
    EXPECT_TRUE(m->permissaoConsolidado());
    EXPECT_EQ(m->entidadesPermitidas().size(), 3);
}

TEST_F(AcessoTest, GroupsNeedEveryMemberPermitted)
{
    gravaUsuarioDemo(*m->Conexao, QStringLiteral("JOAO"), QStringLiteral("1357"), QStringLiteral("SNN"), {1, 3});
    // Empties the existing memberships so that only groups 81 and 82 have members.
    m->Conexao->execute(QStringLiteral("DELETE FROM TABEMPREL"));
    m->Conexao->execute(QStringLiteral("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (81, 'UM E TRES')"));
    m->Conexao->execute(QStringLiteral("INSERT INTO TABEMPGRUPO (GRUPO, DESCRICAO) VALUES (82, 'UM E DOIS')"));
    m->Conexao->execute(QStringLiteral("INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (81, 1)"));
    m->Conexao->execute(QStringLiteral("INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (81, 3)"));
    m->Conexao->execute(QStringLiteral("INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (82, 1)"));
    m->Conexao->execute(QStringLiteral("INSERT INTO TABEMPREL (GRUPO, EMPRESA) VALUES (82, 2)"));
    entra(QStringLiteral("JOAO"), QStringLiteral("1357"));
    // The user holds entities 1 and 3. Group 82 also contains entity 2, so holding one of its
    // members is not enough.
    EXPECT_EQ(m->grupoEntPermitidas(), QStringList{QStringLiteral("81")});
}

TEST(AcessoSemChave, RepeatedRightsRowsDoNotGrantTheConsolidatedView)
{
    MessageRecorder caixas;
    TestInstalacao inst;
    // The key would reject the repeated rows written below. It is dropped before the data module
    // is created, which is why this test does not use the fixture, whose SetUp creates it first.
    inst.execIsql(QStringLiteral("ALTER TABLE PERMISSAO DROP CONSTRAINT PK_PERMISSAO;"));
    Tdm *m = inst.criaTdm();
    // Three rows for entity 1 match the number of entities, yet cover only one of them. Counting
    // rows instead of distinct entities would wrongly open the consolidated view.
    gravaUsuarioDemo(*m->Conexao, QStringLiteral("DUPLO"), QStringLiteral("3333"), QStringLiteral("SNN"), {1, 1, 1});
    SessaoNomeUsuario = QStringLiteral("DUPLO");
    SessaoCodigoUsuario = QStringLiteral("3333");
    EXPECT_FALSE(m->permissaoConsolidado());
    // There is no fixture to clear the session here, so the two values set above are cleared by
    // hand.
    SessaoNomeUsuario.clear();
    SessaoCodigoUsuario.clear();
}

TEST_F(AcessoTest, AuditLogOfARegisterChange)
{
    TdmLog log;
    data::ClientDataSet cds;
    cds.setConnection(m->Conexao);
    // Gives the address a known old value, so that the log line for it can be compared in full.
    m->Conexao->execute(QStringLiteral("UPDATE TABEMPRESA SET ENDERECO = 'RUA A' WHERE EMPRESA = 3"));
    cds.setCommandText(QStringLiteral("SELECT EMPRESA, NOME, ENDERECO FROM TABEMPRESA WHERE EMPRESA = 3"));
    // Runs for the changed record while the updates are applied. The padded user name and the
    // lower-case table name are deliberate: the log must hold them trimmed and in capitals.
    cds.provider()->afterUpdateRecord = [&](const data::DeltaRecord &d) {
        m->Contas_Log(QStringLiteral("  MARIA  "), QStringLiteral("tabempresa"), d.kind(), d);
    };
    cds.open();
    // Read before the edit, since the old name comes from the installation's data and is needed
    // for the expected log line.
    const QString antigo = cds.fieldByName(QStringLiteral("NOME")).asString();
    cds.edit();
    cds.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("FUNDO NOVO"));
    cds.fieldByName(QStringLiteral("ENDERECO")).clear();
    cds.post();
    // Post only keeps the change in the data set; this call sends it to the database and fires the
    // handler above. 0 means no record failed.
    ASSERT_EQ(cds.applyUpdates(-1), 0);
    data::SqlQuery q(m->Conexao, QStringLiteral("SELECT USUARIO, CPF, ACAO, TABELA, LOG, VERSAOARQ FROM LOG_DB"));
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.value(QStringLiteral("USUARIO")).toString(), QStringLiteral("MARIA"));
    EXPECT_TRUE(q.fieldByName(QStringLiteral("CPF")).isNull()) << "no CPF known";
    EXPECT_EQ(q.value(QStringLiteral("ACAO")).toString(), QStringLiteral("ALTEROU"));
    EXPECT_EQ(q.value(QStringLiteral("TABELA")).toString(), QStringLiteral("TABEMPRESA"));
    const QStringList linhas = q.value(QStringLiteral("LOG")).toString().split(QStringLiteral("\r\n"));
    // Stops the test before the list is indexed past its end. The text holds the key, a blank
    // line, a heading, another blank line, then one line per changed field. EMPRESA did not
    // change, so NOME comes first.
    ASSERT_GE(linhas.size(), 5);
    EXPECT_EQ(linhas[0], QStringLiteral("Old PK: EMPRESA=3"));
    EXPECT_EQ(linhas[1], QString());
    EXPECT_EQ(linhas[2], QStringLiteral("---[ Campo(s) Alterado(s) ]---"));
    EXPECT_EQ(linhas[3], QString());
    EXPECT_EQ(linhas[4], QStringLiteral("NOME -> Old=") + antigo + QStringLiteral(" -> New=FUNDO NOVO"));
    ASSERT_GE(linhas.size(), 6);
    // A field set to null is logged as "Apagou" rather than as an empty new value.
    EXPECT_EQ(linhas[5], QStringLiteral("ENDERECO -> Old=RUA A -> New=Apagou"));
    q.close();
}

TEST(FormataValorLog, ValuesAsTheLogWritesThem)
{
    using data::FieldType;
    // Decimals are written with two places, a point and no thousands separator, so 1234.5 becomes
    // 1234.50.
    EXPECT_EQ(FormataValorLog(FieldType::Decimal, QVariant::fromValue(*Decimal::parse(u"1234.5"))),
              QStringLiteral("1234.50"));
    EXPECT_EQ(FormataValorLog(FieldType::Boolean, true), QStringLiteral("True"));
    EXPECT_EQ(FormataValorLog(FieldType::Date, QDate(2026, 3, 9)), QStringLiteral("09/03/2026"));
    EXPECT_EQ(FormataValorLog(FieldType::DateTime, QDateTime(QDate(2026, 3, 9), QTime(8, 5, 1))),
              QStringLiteral("09/03/2026 08:05:01"));
    EXPECT_EQ(FormataValorLog(FieldType::Integer, 42), QStringLiteral("42"));
    // An empty string and a null value give the same text, so the log does not tell them apart
    // here.
    EXPECT_EQ(FormataValorLog(FieldType::String, QString()), QStringLiteral("Em branco"));
    EXPECT_EQ(FormataValorLog(FieldType::String, QVariant()), QStringLiteral("Em branco"));
}
