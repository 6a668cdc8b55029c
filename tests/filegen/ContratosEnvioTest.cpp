// The register of contracts sent, offscreen on a whole test installation:
// the filters, flags set and cleared one at a time and for every listed
// row, a change the database refuses, the rights and the audit log.

#include "app/demo/UsuariosDemo.h"
#include "core/Sessao.h"
#include "core/Tdm.h"
#include "core/TdmLog.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/SqlQuery.h"
#include "coreui/GradePesquisa.h"
#include "coreui/TFrmPesquisaEmpresa.h"
#include "filegen/ui/TFrmContratosEnvio.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInstalacao.h"
#include "widgets/TEvDateEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>

using namespace kvo;
using namespace kvo::filegen;
using namespace Qt::StringLiterals;

namespace {

// A change of the flag of contract 0006/2026 or of the amendments of
// 0005/2026 fails while the consortium row of supplier 8 is there.
const QString GatilhosBloqueio =
    u"CREATE EXCEPTION E_CONTRATO_BLOQUEADO 'Contrato bloqueado pelo setor de compras'; "
    u"SET TERM ^ ; "
    u"CREATE TRIGGER TG_BLOQUEIA_CONTRATO FOR CONTRATOS BEFORE UPDATE AS BEGIN "
    u"IF (EXISTS (SELECT 1 FROM CONTRATOS_CONSORCIADOS WHERE CONTRATO = OLD.CODIGO AND CODIF = 8)) THEN "
    u"EXCEPTION E_CONTRATO_BLOQUEADO; END^ "
    u"CREATE TRIGGER TG_BLOQUEIA_ADITAMENTO FOR CONTRATOSADITAMENTO BEFORE UPDATE AS BEGIN "
    u"IF (EXISTS (SELECT 1 FROM CONTRATOS_CONSORCIADOS WHERE CONTRATO = OLD.CONTRATO AND CODIF = 8)) THEN "
    u"EXCEPTION E_CONTRATO_BLOQUEADO; END^ "
    u"SET TERM ; ^ "
    u"GRANT USAGE ON EXCEPTION E_CONTRATO_BLOQUEADO TO USER QTMQIRA8;"_s;

// GoogleTest builds a new fixture object for every test, so each one starts from its own
// installation and flags set in one test don't reach the next. Tests sign in through entra, open
// the form through abre, then compare the form's list (listados) with what the tables hold (flag,
// flagContrato) and with the log count (linhasLog).
class ContratosEnvioTest : public ::testing::Test
{
protected:
    test::MessageRecorder caixas;
    test::TestInstalacao inst;
    std::unique_ptr<TdmLog> log;

    void SetUp() override
    {
        // The triggers are in place for every test but refuse nothing until a test inserts a
        // consortium row with CODIF 8 for the contract being changed; deleting that row lifts the
        // block.
        inst.execIsql(GatilhosBloqueio);
        inst.criaTdm();
        log = std::make_unique<TdmLog>();
        // The login must be ADMIN before any flag changes, because linhasLog counts only the log
        // rows of that user.
        entra(u"ADMIN"_s, QString());
    }
    void TearDown() override
    {
        // The log module goes before the fixture's members are destroyed. The session values are
        // globals that outlive the fixture, so they are emptied for the next test.
        log.reset();
        entra(QString(), QString());
    }
    static void entra(const QString &login, const QString &codigo)
    {
        SessaoLogin = login;
        SessaoNomeUsuario = login;
        SessaoCodigoUsuario = codigo;
    }
    // Returns null when cria gives no form, so callers check the pointer before using it. The
    // recorder is cleared before the form is created, not after, so a box shown while opening is
    // still there for the test to read.
    std::unique_ptr<TFrmContratosEnvio> abre()
    {
        caixas.clear();
        std::unique_ptr<TFrmContratosEnvio> f(TFrmContratosEnvio::cria(nullptr));
        if (f)
            f->show();
        return f;
    }
    // The codes listed, in list order.
    static QString listados(const data::ClientDataSet &c)
    {
        // Rows are joined as they stand in the list, so a comparison checks the order as well as
        // the content. An empty list gives an empty string, which is why the tests expect
        // QString() for no match.
        QStringList r;
        const int i = c.fieldIndex(u"CODIGO"_s);
        for (int l = 0; l < c.recordCount(); ++l)
            r << c.valueAt(l, i).toString();
        return r.join(u',');
    }
    // Resets the edits and the amendments box but not the two dates; a caller that needs the whole
    // year must set them back itself.
    static void limpaFiltros(TFrmContratosEnvio &f)
    {
        for (QLineEdit *e :
             {f.EdCodigo, f.EdAno, f.EdCodFornecedor, f.EdNomeFornecedor, f.EdObjeto, f.EdNumDetalhado, f.EdEntidade})
            e->clear();
        f.CkAditamentos->setChecked(false);
    }
    // Reads the database, not the form's list, so it shows what was really written. Null comes
    // back as "-" to keep a flag never set apart from "N". Counts and LIST results pass through it
    // too, as text.
    static QString flag(const QString &sql)
    {
        const QVariant v = dm->Conexao->selectValue(sql, {});
        return v.isNull() ? u"-"_s : v.toString();
    }
    static QString flagContrato(const QString &codigo)
    {
        return flag(u"SELECT ENVIOU_KVO FROM CONTRATOS WHERE CODIGO = '%1'"_s.arg(codigo));
    }
    // The count runs from the start of the test and isn't reset between steps, so expected values
    // are totals. The table name is matched exactly: rows of CONTRATOSADITAMENTO don't count as
    // CONTRATOS.
    static int linhasLog(const QString &tabela)
    {
        return dm->Conexao
            ->selectValue(u"SELECT COUNT(*) FROM LOG_DB WHERE TABELA = :T AND USUARIO = 'ADMIN'"_s, {{u"T"_s, tabela}})
            .toInt();
    }
    // Gives the position in the current list, which is what alternaContrato takes, or -1 when the
    // code isn't listed. A new search can move a contract, so the row has to be looked up again
    // after one.
    static int linhaDe(const data::ClientDataSet &c, const QString &codigo)
    {
        const int i = c.fieldIndex(u"CODIGO"_s);
        for (int l = 0; l < c.recordCount(); ++l)
            if (c.valueAt(l, i).toString() == codigo)
                return l;
        return -1;
    }
};

} // namespace

// The exercise's year preset, every filter alone, and the order by year and
// code descending.
TEST_F(ContratosEnvioTest, FiltersFindTheContracts)
{
    auto f = abre();
    ASSERT_TRUE(f);
    EXPECT_EQ(f->EvDtInicial->DateText(), u"01/01/2026"_s);
    EXPECT_EQ(f->EvDtFinal->DateText(), u"31/12/2026"_s);
    EXPECT_EQ(listados(*f->CdsContratos), u"0006/2026,0005/2026,0004/2026,0003/2026,0002/2026,0001/2026"_s);
    EXPECT_EQ(f->PageControl->currentWidget(), f->TabAditamentos);

    // A case only fills in filters; resetting the form and searching are left to the loop, so
    // filtra must not rely on what an earlier case typed.
    struct Caso
    {
        const char *nome;
        std::function<void(TFrmContratosEnvio &)> filtra;
        QString esperado;
    };
    // The wildcard cases expect no row because the typed character must be matched literally. As a
    // LIKE pattern, "%" would match any object text, and "CT_0" would match a detailed number such
    // as "CT 001/2026-SEME", the underscore standing for the space.
    const Caso casos[] = {
        {"supplier or consortium member", [](auto &t) { t.EdCodFornecedor->setText(u"7"_s); },
         u"0004/2026,0001/2026"_s},
        {"name parts, also a consortium member's", [](auto &t) { t.EdNomeFornecedor->setText(u"inform;VISTA"_s); },
         u"0004/2026,0001/2026"_s},
        {"name not at the start", [](auto &t) { t.EdNomeFornecedor->setText(u"VERDE"_s); }, QString()},
        {"code part", [](auto &t) { t.EdCodigo->setText(u"0003/"_s); }, u"0003/2026"_s},
        {"the code edit's empty mask", [](auto &t) { t.EdCodigo->setText(u"/"_s); },
         u"0006/2026,0005/2026,0004/2026,0003/2026,0002/2026,0001/2026"_s},
        {"object in any case, short or complete", [](auto &t) { t.EdObjeto->setText(u"expediente"_s); },
         u"0003/2026"_s},
        {"a % is itself", [](auto &t) { t.EdObjeto->setText(u"%"_s); }, QString()},
        {"an _ is itself", [](auto &t) { t.EdNumDetalhado->setText(u"CT_0"_s); }, QString()},
        {"detailed number part", [](auto &t) { t.EdNumDetalhado->setText(u"SEMAF"_s); },
         u"0006/2026,0005/2026,0004/2026"_s},
        {"entity", [](auto &t) { t.EdEntidade->setText(u"3"_s); }, u"0002/2026"_s},
        {"year", [](auto &t) { t.EdAno->setText(u"2025"_s); }, QString()},
        {"signing date range",
         [](auto &t) {
             // Both ends move inside the year: 0001/2026 and 0005/2026 drop out of the full list
             // and the other four stay.
             t.EvDtInicial->setDateText(u"20/01/2026"_s);
             t.EvDtFinal->setDateText(u"05/02/2026"_s);
         },
         u"0006/2026,0004/2026,0003/2026,0002/2026"_s},
        {"with amendments or apostilles", [](auto &t) { t.CkAditamentos->setChecked(true); },
         u"0005/2026,0002/2026,0001/2026"_s},
    };
    for (const Caso &c : casos) {
        // All cases fail on the same line, so the trace is what tells which filter was wrong.
        SCOPED_TRACE(c.nome);
        // One form serves every case. Without this reset and the two dates below, a filter left by
        // the previous case would narrow the next result.
        limpaFiltros(*f);
        f->EvDtInicial->setDateText(u"01/01/2026"_s);
        f->EvDtFinal->setDateText(u"31/12/2026"_s);
        c.filtra(*f);
        f->BtnLocClick();
        EXPECT_EQ(listados(*f->CdsContratos), c.esperado);
    }
    // Covers all the searches above, so a filter that finds nothing must not raise a message
    // either.
    EXPECT_TRUE(caixas.boxes().isEmpty()) << caixas.texts().join(u'|').toStdString();

    // Enter in a filter edit searches.
    limpaFiltros(*f);
    // The list still holds the three contracts of the last case, so finding only 0002/2026 proves
    // a new search ran. Enter is pressed in a different edit from the one filled in.
    f->EdEntidade->setText(u"3"_s);
    QTest::keyClick(f->EdNumDetalhado, Qt::Key_Return);
    EXPECT_EQ(listados(*f->CdsContratos), u"0002/2026"_s);
}

// A click on "Enviado?" turns the flag and writes it at once; the
// amendments and apostilles shown are the current contract's.
TEST_F(ContratosEnvioTest, OneFlagAtATimeIsWrittenAndLogged)
{
    auto f = abre();
    ASSERT_TRUE(f);
    const int linha = linhaDe(*f->CdsContratos, u"0003/2026"_s);
    ASSERT_GE(linha, 0);
    // The column is found by field name, so moving grid columns doesn't break the test. visualRect
    // answers in viewport coordinates, which is why the click goes to the viewport and not to the
    // grid.
    const QRect celula = f->DBGridContratos->visualRect(
        f->DBGridContratos->model()->index(linha, f->DBGridContratos->colunaDoCampo(u"ENVIOU_KVO"_s)));
    QTest::mouseClick(f->DBGridContratos->viewport(), Qt::LeftButton, {}, celula.center());
    EXPECT_EQ(flagContrato(u"0003/2026"_s), u"S"_s) << "a null flag is not sent: a click sends it";
    // The second turn calls the method directly. The flag goes from null to "S" and then to "N",
    // never back to null, and each turn leaves one log row, hence the total of 2.
    f->alternaContrato(linha);
    EXPECT_EQ(flagContrato(u"0003/2026"_s), u"N"_s);
    EXPECT_EQ(linhasLog(u"CONTRATOS"_s), 2);
    EXPECT_EQ(f->pendentes(), 0);

    // Moving the current contract is what fills the two detail lists, so this must come before any
    // amendment or apostille is turned by its row number.
    f->CdsContratos->locate(u"CODIGO"_s, u"0005/2026"_s);
    ASSERT_EQ(f->CdsAditamentos->recordCount(), 3);
    ASSERT_EQ(f->CdsApostilamentos->recordCount(), 1);
    // toPlainText separates lines with a line feed alone, so carriage returns are taken out of the
    // stored text before comparing.
    EXPECT_EQ(f->MemoAditamento->toPlainText(),
              f->CdsAditamentos->fieldByName(u"DESCRICAO"_s).asString().remove(u'\r'));
    f->alternaApostilamento(0);
    EXPECT_EQ(flag(u"SELECT ENVIOU_KVO FROM CONTRATOSAPOSTILAMENTO WHERE CONTRATO = '0005/2026'"_s), u"S"_s);
    EXPECT_EQ(flag(u"SELECT ENVIOU_KVO FROM CONTRATOSADITAMENTO WHERE CONTRATO = '0005/2026' AND TERMO = '3/2026'"_s),
              u"-"_s)
        << "the amendment of the same term stays";
    EXPECT_EQ(linhasLog(u"CONTRATOSAPOSTILAMENTO"_s), 1);

    // The box above the amendments: every amendment of this contract.
    f->CkAditContrato->click();
    // LIST skips nulls, so COALESCE keeps a flag never set visible as "-". The three amendments
    // started as null, "N" and "N".
    EXPECT_EQ(flag(u"SELECT LIST(COALESCE(ENVIOU_KVO, '-'), ',') FROM (SELECT ENVIOU_KVO FROM CONTRATOSADITAMENTO "
                   u"WHERE CONTRATO = '0005/2026' ORDER BY TERMO)"_s),
              u"S,S,S"_s);
    // The box acts on the current contract only; the amendment of 0001/2026 keeps its "N".
    EXPECT_EQ(flag(u"SELECT ENVIOU_KVO FROM CONTRATOSADITAMENTO WHERE CONTRATO = '0001/2026'"_s), u"N"_s);
    EXPECT_TRUE(caixas.boxes().isEmpty()) << caixas.texts().join(u'|').toStdString();
}

// A flag another workstation changed since the list was read is not
// overwritten: the save is refused with its reason and stays pending.
TEST_F(ContratosEnvioTest, FlagChangedMeanwhileIsNotOverwritten)
{
    auto f = abre();
    ASSERT_TRUE(f);
    const int linha = linhaDe(*f->CdsContratos, u"0003/2026"_s);
    ASSERT_GE(linha, 0);
    // A second connection plays the other workstation. It writes after the form has read its list,
    // so the list holds null for 0003/2026 while the table holds "N".
    data::Connection outra(configuracaoBanco(u"QIRA"_s, inst.arquivoBanco()));
    outra.open();
    outra.execute(u"UPDATE CONTRATOS SET ENVIOU_KVO = 'N' WHERE CODIGO = '0003/2026'"_s);
    caixas.clear();
    f->alternaContrato(linha);
    EXPECT_TRUE(caixas.texts().join(u'|').contains(u"alterado por outro usuário"_s))
        << caixas.texts().join(u'|').toStdString();
    // "N" is the other workstation's value; had the form's change gone through, this would read
    // "S".
    EXPECT_EQ(flagContrato(u"0003/2026"_s), u"N"_s);
    EXPECT_EQ(f->pendentes(), 1);
}

// The boxes of every listed row ask first; No changes nothing. Marking
// keeps a flag already set, unmarking sets every one to "N", also the
// never sent.
TEST_F(ContratosEnvioTest, EveryListedRowAfterTheQuestion)
{
    auto f = abre();
    ASSERT_TRUE(f);
    f->EdEntidade->setText(u"1"_s);
    f->BtnLocClick();
    // The answer is queued before the click because the question is asked and answered while the
    // click is being handled.
    caixas.queueAnswer(MessageButton::No);
    f->CkMarcaContratos->click();
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(caixas.boxes()[0].caption, u"Deseja Continuar?"_s);
    EXPECT_EQ(caixas.boxes()[0].text, u"Deseja Marcar/Desmarcar todos os contratos listados?"_s);
    EXPECT_EQ(flagContrato(u"0001/2026"_s), u"N"_s);
    // The refused click still leaves the box checked, so the next click unchecks it and means
    // "unmark".
    EXPECT_TRUE(f->CkMarcaContratos->isChecked()) << "the box keeps its new state";

    caixas.queueAnswer(MessageButton::Yes);
    f->CkMarcaContratos->click(); // unchecked: every listed contract "N"
    EXPECT_EQ(flag(u"SELECT LIST(COALESCE(ENVIOU_KVO, '-'), ',') FROM (SELECT ENVIOU_KVO FROM CONTRATOS "
                   u"ORDER BY CODIGO)"_s),
              u"N,N,N,N,N,N"_s);
    EXPECT_EQ(flagContrato(u"0002/2026"_s), u"N"_s) << "another entity's contract is not listed";
    // 0003/2026 and 0006/2026 were null and 0005/2026 was "S", which makes three changes.
    // 0001/2026 and 0004/2026 already had "N" and add no log row.
    EXPECT_EQ(linhasLog(u"CONTRATOS"_s), 3) << "the null ones and the sent one changed";

    caixas.queueAnswer(MessageButton::Yes);
    f->CkMarcaAditamentos->click();
    EXPECT_EQ(caixas.boxes().last().text, u"Deseja Marcar/Desmarcar todos os aditamentos dos contratos listados?"_s);
    EXPECT_EQ(flag(u"SELECT LIST(COALESCE(ENVIOU_KVO, '-'), ',') FROM (SELECT ENVIOU_KVO FROM CONTRATOSADITAMENTO "
                   u"ORDER BY CONTRATO, TERMO)"_s),
              u"S,S,S,S"_s);
    caixas.queueAnswer(MessageButton::Yes);
    f->CkMarcaApostilamentos->click();
    EXPECT_EQ(flag(u"SELECT LIST(COALESCE(ENVIOU_KVO, '-'), ',') FROM (SELECT ENVIOU_KVO FROM CONTRATOSAPOSTILAMENTO "
                   u"ORDER BY CONTRATO, TERMO)"_s),
              u"N,S"_s)
        << "only the listed contracts' apostilles";
    EXPECT_EQ(f->pendentes(), 0);
}

// A change the database refuses: its text is shown, the change stays
// pending on the list and is written once the database takes it; a change
// of every listed contract is all or nothing.
TEST_F(ContratosEnvioTest, RefusedChangeStaysPending)
{
    auto f = abre();
    ASSERT_TRUE(f);
    // From here the trigger refuses any update of 0006/2026, while the other contracts can still
    // be written.
    dm->Conexao->execute(u"INSERT INTO CONTRATOS_CONSORCIADOS (CONTRATO, CODIF) VALUES ('0006/2026', 8)"_s);
    f->alternaContrato(linhaDe(*f->CdsContratos, u"0006/2026"_s));
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_TRUE(caixas.texts().join(u'|').contains(u"Contrato bloqueado pelo setor de compras"_s))
        << caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(flagContrato(u"0006/2026"_s), u"-"_s);
    EXPECT_EQ(f->pendentes(), 1);
    EXPECT_TRUE(f->BtnGravarPendentes->isVisibleTo(f.get()));
    EXPECT_FALSE(f->LblPendentes->text().isEmpty());
    // The list and the table now differ on purpose: the list shows the "S" the user chose, the
    // table still has null.
    EXPECT_EQ(f->CdsContratos->lookupValue(u"CODIGO"_s, {u"0006/2026"_s}, u"ENVIOU_KVO"_s).toString(), u"S"_s);
    EXPECT_EQ(linhasLog(u"CONTRATOS"_s), 0);

    // Every listed contract: one refusal undoes them all.
    caixas.clear();
    caixas.queueAnswer(MessageButton::Yes);
    f->CkMarcaContratos->click();
    EXPECT_EQ(flag(u"SELECT COUNT(*) FROM CONTRATOS WHERE ENVIOU_KVO = 'S'"_s), u"1"_s) << "only the one sent before";
    // 0006/2026 was pending already and 0001 to 0004 join it. 0005/2026 has "S" from the start, so
    // marking doesn't change it, and it is also the one row counted above.
    EXPECT_EQ(f->pendentes(), 5);
    EXPECT_EQ(caixas.boxes().size(), 2) << "the question and one error";

    // A search would drop what is pending: asked first.
    caixas.queueAnswer(MessageButton::No);
    f->BtnLocClick();
    EXPECT_EQ(f->pendentes(), 5);

    // With the blocking row gone the same pending changes can be written without turning any flag
    // again: five rows become "S" and, with 0005/2026, make six. The log total of 5 shows the
    // refused attempts left nothing in it.
    dm->Conexao->execute(u"DELETE FROM CONTRATOS_CONSORCIADOS WHERE CODIF = 8"_s);
    f->BtnGravarPendentesClick();
    EXPECT_EQ(f->pendentes(), 0);
    EXPECT_EQ(flag(u"SELECT COUNT(*) FROM CONTRATOS WHERE ENVIOU_KVO = 'S'"_s), u"6"_s);
    EXPECT_EQ(linhasLog(u"CONTRATOS"_s), 5);
    EXPECT_FALSE(f->BtnGravarPendentes->isVisibleTo(f.get()));

    // An amendment refused: shown too.
    dm->Conexao->execute(u"INSERT INTO CONTRATOS_CONSORCIADOS (CONTRATO, CODIF) VALUES ('0005/2026', 8)"_s);
    caixas.clear();
    // Amendment rows are numbered within the current contract, so 0005/2026 has to be current
    // before row 0 is turned.
    f->CdsContratos->locate(u"CODIGO"_s, u"0005/2026"_s);
    f->alternaAditamento(0);
    EXPECT_EQ(caixas.boxes().size(), 1);
    EXPECT_EQ(f->pendentes(), 1);
    caixas.queueAnswer(MessageButton::No);
    f->BtnFechar->click();
    EXPECT_TRUE(f->isVisible()) << "closing with a pending change asks first";
}

// CONTAS or COMPRAS opens the register; a user limited to some entities
// sees their contracts only.
TEST_F(ContratosEnvioTest, RightsGuardTheRegister)
{
    // The first user gets all three entities and is still refused, so entities alone don't open
    // the register; the second gets one entity and the right to open it.
    gravaUsuarioDemo(*dm->Conexao, u"SEMDIREITO"_s, u"1111"_s, u"NNS"_s, {1, 2, 3});
    gravaUsuarioDemo(*dm->Conexao, u"COMPRADOR"_s, u"2222"_s, u"NSN"_s, {3});
    entra(u"SEMDIREITO"_s, u"1111"_s);
    EXPECT_FALSE(abre());
    ASSERT_EQ(caixas.boxes().size(), 1);
    EXPECT_TRUE(caixas.boxes()[0].text.contains(u"permissão"_s));

    entra(u"COMPRADOR"_s, u"2222"_s);
    auto f = abre();
    ASSERT_TRUE(f);
    EXPECT_EQ(listados(*f->CdsContratos), u"0002/2026"_s);
    // The typed entity is combined with the user's own limit and doesn't replace it: entity 1 has
    // contracts, but this user may see only entity 3.
    f->EdEntidade->setText(u"1"_s);
    f->BtnLocClick();
    EXPECT_EQ(listados(*f->CdsContratos), QString()) << "another entity, even when typed";
}

// An entity code that does not exist opens the entity lookup; the entity
// chosen there is the filter.
TEST_F(ContratosEnvioTest, UnknownEntityOpensTheLookup)
{
    auto f = abre();
    ASSERT_TRUE(f);
    bool abriu = false;
    // The timer has to be set before Enter is pressed. The lookup is modal and keyClick doesn't
    // return until it closes, so only something run by the dialog's own event loop can choose a
    // row and press OK.
    QTimer::singleShot(0, [&] {
        auto *p = qobject_cast<TFrmPesquisaEmpresa *>(QApplication::activeModalWidget());
        // A failed ASSERT inside the lambda leaves the lambda only, not the test; abriu then stays
        // false and the check after the key press reports it.
        ASSERT_NE(p, nullptr);
        abriu = true;
        ASSERT_TRUE(p->cdsLocEmpresa->locate(u"EMPRESA"_s, 3));
        p->BtnOk->click();
    });
    f->EdEntidade->setText(u"9"_s);
    QTest::keyClick(f->EdEntidade, Qt::Key_Return);
    EXPECT_TRUE(abriu);
    // One Enter does both steps: the chosen code replaces the "9" in the edit and the search runs
    // with it, with no click on the search button.
    EXPECT_EQ(f->EdEntidade->text(), u"3"_s);
    EXPECT_EQ(listados(*f->CdsContratos), u"0002/2026"_s);
}
