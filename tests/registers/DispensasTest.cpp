// The bidding waiver registers on the test database: the fixed lists, a
// waiver saved with its items and certificates, the refusals before saving,
// the cascade delete, the numbering of two workstations, the dates edited
// through the data-aware date edits, and the legal basis of the purchasing
// module's waivers.

#include "registers/Dispensas.h"
#include "app/demo/UsuariosDemo.h"
#include "core/Sessao.h"
#include "core/TEvCriptografa.h"
#include "core/Tdm.h"
#include "core/TdmLog.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/DataErrors.h"
#include "core/data/SqlQuery.h"
#include "registers/ui/TFrmDispensaInexig.h"
#include "registers/ui/TFrmLicitacaoDispensa.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestInstalacao.h"
#include "widgets/FormLocking.h"
#include "widgets/TEvDBDateEdit.h"
#include "widgets/TEvXPStyle.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace kvo;
using namespace Qt::StringLiterals;

namespace {

// Gives each test its own installation and database module. SetUp creates dm through inst and then
// the log, and TearDown drops the log while dm still exists. The members are destroyed in reverse
// order of declaration, so caixas, declared first, outlives inst and still records messages raised
// while inst is torn down.
class DispensasTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SessaoLogin = u"MASTER"_s;
        inst.criaTdm();
        log = std::make_unique<TdmLog>();
        // Drops messages recorded while the modules were being created, so that a test asserting
        // an empty list sees just its own.
        caixas.clear();
    }
    void TearDown() override
    {
        log.reset();
        // The login is shared session state that outlives the fixture, so it is cleared to keep it
        // from reaching the next test.
        SessaoLogin.clear();
    }

    // Looks dm up on each call, so the helper goes on working after a test has destroyed and
    // recreated the module.
    QVariant valor(const QString &sql) { return dm->Conexao->selectValue(sql, {}); }
    // A null result converts to 0, the same as a real zero.
    int conta(const QString &sql) { return valor(sql).toInt(); }

    // Fills the waiver's required fields on the open form.
    void preenche(TFrmDispensaInexig &f)
    {
        // The form must already be inserting or editing, so callers press the insert button first.
        // The publication, cancellation and ratification dates are left alone, which makes this
        // the smallest set of values that the tests expect to be accepted.
        f.DBEdit1->setText(u"0007/26"_s);
        // Position 0 is the modality that the save test finds stored as "05".
        f.DBComboBox1->setCurrentIndex(0);
        f.DBComboBox2->setCurrentIndex(5);  // 09 - OUTROS
        f.DBComboBox3->setCurrentIndex(24); // 26 - DISPENSAVEL, ART. 17, PARAGRAFO 2º
        // The line break is deliberate: the save test expects it to be stored as a space.
        f.EdObjeto->setText(u"MANUTENÇÃO DO\nGERADOR DO HOSPITAL"_s);
        // Brazilian notation, with a point for thousands and a comma for decimals: this is
        // 12345.67.
        f.EdValor->setText(u"12.345,67"_s);
        f.EdDataDispensa->setText(u"15/01/2026"_s);
        // The check digits are right: the first weighted sum is 210, giving 0, and the second is
        // 255, giving 9, hence the ending 09.
        f.EdCpfResp->setText(u"123.456.789-09"_s);
        // Selects the entity by its data value 1 and not by its position, so the order of the list
        // does not matter.
        f.CbEntidade->setCurrentIndex(f.CbEntidade->findData(1));
    }

    // Reads the date from the database and not from the form, so it proves what was really
    // written. The column name is joined into the SQL because an identifier cannot be a bound
    // parameter, while the code is bound as C. A null column gives an invalid QDate.
    QDate dataGravada(const char *coluna, int codigo)
    {
        return dm->Conexao
            ->selectValue(u"SELECT "_s + QLatin1StringView(coluna) + u" FROM DISPINEX WHERE CODIGO = :C"_s,
                          {{u"C"_s, codigo}})
            .toDate();
    }
    // Types into a date edit as the user does, over its whole text; with
    // `saindo` the field is entered first and left afterwards.
    static void digita(TEvDBDateEdit *e, const QString &teclas, bool saindo = false)
    {
        // The focus events are sent straight to the widget, so entering and leaving do not depend
        // on the window system giving the window real focus.
        if (saindo) {
            QFocusEvent entra(QEvent::FocusIn, Qt::TabFocusReason);
            QApplication::sendEvent(e, &entra);
        }
        // With the whole text selected, the first key replaces the old date. Digits are enough:
        // "10042026" ends up shown as 10/04/2026. An empty string stands for clearing the field,
        // done with one Backspace.
        e->selectAll();
        if (teclas.isEmpty())
            QTest::keyClick(e, Qt::Key_Backspace);
        else
            QTest::keyClicks(e, teclas);
        if (saindo) {
            QFocusEvent sai(QEvent::FocusOut, Qt::TabFocusReason);
            QApplication::sendEvent(e, &sai);
        }
    }
    // Shows the register on a waiver of the seed.
    static bool abreNa(TFrmDispensaInexig &f, int codigo)
    {
        f.show();
        // False when no row has the code, so callers assert the result before they use the current
        // record.
        return f.CdsDispensa->locate(u"CODIGO"_s, QVariant(codigo));
    }
    static QList<TEvDBDateEdit *> datas(const TFrmDispensaInexig &f)
    {
        return {f.EdDataDispensa, f.EdDataPubl, f.EdDataPublCanc, f.EdDataRatif};
    }

    test::MessageRecorder caixas;
    test::TestInstalacao inst;
    std::unique_ptr<TdmLog> log;
};

} // namespace

// A plain TEST without the fixture, as the lists are read here without a database module.
TEST(DispensasListas, LegalBasesAndTheirTabs)
{
    const QStringList cadastro = dispensas::itensBaseLegal(true);
    const QStringList compras = dispensas::itensBaseLegal(false);
    // Asserted before the indexing below, which reaches position 40. The codes run from 01 to 42
    // with 25 left out, hence 41 entries. Up to code 24 the position is the code minus 1, and from
    // 26 on it is the code minus 2, so 26 sits at 24 and 42 at 40.
    ASSERT_EQ(cadastro.size(), 41);
    EXPECT_EQ(cadastro[0], u"01 - DISPENSAVEL, ART. 24, INCISO I, LEI 8.666/93"_s);
    // The tabs belong to the item's text and differ from entry to entry: none, one or two at the
    // end, and one inside the text of code 32. Comparing with an unstripped item therefore has to
    // include them.
    EXPECT_EQ(cadastro[1], u"02 - DISPENSAVEL, ART. 24, INCISO II, LEI 8.666/93\t"_s);
    EXPECT_EQ(cadastro[3], u"04 - DISPENSAVEL, ART. 24, INCISO IV, LEI 8.666/93\t\t"_s);
    EXPECT_EQ(cadastro[24], u"26 - DISPENSAVEL, ART. 17, PARAGRAFO 2º, LEI 8.666/93\t"_s);
    EXPECT_EQ(cadastro[30], u"32 - DISPENSADO\t2000\t"_s);
    EXPECT_EQ(cadastro[37], u"39 - DISPENSAVEL, ART. 24, INCISO XXV, LEI 8.666/93"_s);
    EXPECT_EQ(cadastro[40], u"42 - DACAO EM PAGAMENTO, ARTIGO 14, LEI 5666/05\t"_s);
    EXPECT_EQ(compras[40], u"42 - DACAO EM PAGAMENTO, ARTIGO 14, LEI 5666/05"_s) << "its tab in the register only";
    for (const QString &i : cadastro)
        EXPECT_FALSE(i.startsWith(u"25")) << "there is no code 25";
    // Both trailing tabs go, and the rest of the text stays as it was.
    EXPECT_EQ(dispensas::semTabulacoes(cadastro[3]), u"04 - DISPENSAVEL, ART. 24, INCISO IV, LEI 8.666/93"_s);
    // The beginning of an item is enough to find it. That matters because the stored legal basis
    // is cut to its column and could not equal the full list text.
    EXPECT_EQ(dispensas::indiceDoCodigo(cadastro, u"26 - DISPENSAVEL, ART. 17"_s), 24);
    EXPECT_EQ(dispensas::indiceDoCodigo(dispensas::itensTipoFundamento(), u"09 - OUTROS"_s), 5);
    // Codes are written with two digits, so "7" matches no entry and gives -1 instead of the
    // position of 07.
    EXPECT_EQ(dispensas::indiceDoCodigo(cadastro, u"7"_s), -1);
}

// A new waiver with an item and a certificate is saved whole: the code from
// the database, the items and certificates with that code, the legal basis
// without the list's tabs and cut to its column, the object on one line; and
// it shows its lists' items again when reopened.
TEST_F(DispensasTest, NewWaiverIsSavedWithItsItemsAndCertificates)
{
    // COALESCE makes an empty table give 0, so the later comparison works with or without earlier
    // waivers.
    const int maior = conta(u"SELECT COALESCE(MAX(CODIGO), 0) FROM DISPINEX"_s);
    TFrmDispensaInexig f;
    f.show();
    // The register carries the flat look, skipping tag 99.
    ASSERT_NE(f.EvXPStyle1, nullptr);
    EXPECT_EQ(f.EvXPStyle1->SkipTag(), 99);
    f.EvXPStyle1->InitAllForms();
    EXPECT_TRUE(f.EvXPStyle1->isHooked(f.EdObjeto));
    f.BTNINCLUIR->click();
    ASSERT_TRUE(f.emEdicao());
    // While editing, the close button doubles as the cancel button, and its caption shows which of
    // the two it will do.
    EXPECT_EQ(f.Fechar->text(), u"Cancela&r"_s);
    preenche(f);
    // Neither the item nor the certificate is given a CODIGO here. The save has to fill it in,
    // which the two counts by CODIGO further down confirm.
    f.CdsItens->append();
    f.CdsItens->fieldByName(u"ITEM"_s).setAsInteger(1);
    f.CdsItens->fieldByName(u"CODIF"_s).setAsInteger(8);
    f.CdsItens->fieldByName(u"CADPRO"_s).setAsString(u"002.001.001"_s);
    f.CdsItens->post();
    f.CdsCertidoes->append();
    f.CdsCertidoes->fieldByName(u"CODIF"_s).setAsInteger(8);
    f.CdsCertidoes->fieldByName(u"NCERT"_s).setAsString(u"C-1"_s);
    f.CdsCertidoes->fieldByName(u"TIPO"_s).setAsString(u"05 - FGTS"_s);
    f.CdsCertidoes->post();
    // On failure the recorded message boxes are printed, since they carry the form's reason for
    // refusing.
    ASSERT_TRUE(f.ConfirmarClick()) << caixas.texts().join(u'|').toStdString();
    EXPECT_FALSE(f.emEdicao());

    // The new row is found as the highest code. The comparison with maior proves that it is new
    // and not the previous last waiver.
    const int codigo = conta(u"SELECT MAX(CODIGO) FROM DISPINEX"_s);
    EXPECT_GT(codigo, maior);
    data::SqlQuery q(dm->Conexao, u"SELECT * FROM DISPINEX WHERE CODIGO = :C"_s);
    q.setParam(u"C"_s, codigo);
    q.open();
    ASSERT_FALSE(q.eof());
    EXPECT_EQ(q.fieldByName(u"NUMDISP"_s).asString(), u"0007/26"_s);
    EXPECT_EQ(q.fieldByName(u"MODALIDADE"_s).asString(), u"05"_s);
    EXPECT_EQ(q.fieldByName(u"TIPO_FUNDAM"_s).asString(), u"09 - OUTROS"_s);
    // Cut to 35 characters the text ends in "PARAGRAF", so the law's number is not stored.
    // Reopening must still find the right list entry from this shortened text.
    EXPECT_EQ(q.fieldByName(u"BALSE_LEGAL"_s).asString(),
              u"26 - DISPENSAVEL, ART. 17, PARAGRAFO 2º, LEI 8.666/93"_s.left(35));
    EXPECT_FALSE(q.fieldByName(u"BALSE_LEGAL"_s).asString().contains(u'\t'));
    EXPECT_EQ(q.fieldByName(u"OBJETO"_s).asString(), u"MANUTENÇÃO DO GERADOR DO HOSPITAL"_s);
    EXPECT_EQ(q.fieldByName(u"DT_INICIO"_s).asDate(), QDate(2026, 1, 15));
    // 1234567 units with two decimals are 12345.67. Comparing as decimals avoids both rounding and
    // differences in how the number is written.
    EXPECT_EQ(Decimal::compare(q.fieldByName(u"VALOR"_s).asDecimal(), Decimal::fromUnits(1234567, 2)), 0);
    EXPECT_EQ(q.fieldByName(u"CANCELADO"_s).asString(), u"N"_s);
    q.close();
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PARTDISP WHERE CODIGO = "_s + QString::number(codigo)), 1);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CERTDISP WHERE CODIGO = "_s + QString::number(codigo)), 1);
    EXPECT_GE(conta(u"SELECT COUNT(*) FROM LOG_DB WHERE TABELA = 'DISPINEX'"_s), 1) << "an audit-log row";

    // A second form reads the waiver back from the database, so the checks below cannot pass on
    // values left in the first form's controls.
    TFrmDispensaInexig reaberto;
    reaberto.show();
    ASSERT_TRUE(reaberto.CdsDispensa->locate(u"CODIGO"_s, QVariant(codigo)));
    reaberto.mostraDispensa();
    // The shortened text still leads back to position 24, code 26.
    EXPECT_EQ(reaberto.DBComboBox3->currentIndex(), 24);
    EXPECT_EQ(reaberto.DBComboBox2->currentText(), u"09 - OUTROS"_s);
    EXPECT_EQ(reaberto.CdsItens->recordCount(), 1);
}

TEST_F(DispensasTest, RefusalsBeforeAnythingIsWritten)
{
    // One refusal: a name for the trace, the single change made to a correctly filled form, and
    // the message expected as the last box. Starting from valid values ensures that the message
    // comes from that change.
    struct Caso
    {
        const char *nome;
        std::function<void(TFrmDispensaInexig &)> altera;
        const char *mensagem;
    };
    // The publication date may stay blank, as a waiver filled by preenche alone is saved, but the
    // text "1" is refused. In the CPF 111.222.333-44 the weighted sum is 90, which requires 9 as
    // the first check digit, not 4.
    const Caso casos[] = {
        {"empty object", [](TFrmDispensaInexig &f) { f.EdObjeto->clear(); }, "Campo Objeto Inválido!"},
        {"empty value", [](TFrmDispensaInexig &f) { f.EdValor->clear(); }, "Campo Valor Previsto Inválido!"},
        {"no waiver date", [](TFrmDispensaInexig &f) { f.EdDataDispensa->clear(); }, "Campo Data Dispensa Inválida!"},
        {"half-typed date", [](TFrmDispensaInexig &f) { f.EdDataDispensa->setText(u"31/02/2026"_s); },
         "Campo Data Dispensa Inválida!"},
        {"impossible publication date", [](TFrmDispensaInexig &f) { f.EdDataPubl->setText(u"1"_s); },
         "Campo Data Public. Inválida!"},
        {"invalid CPF", [](TFrmDispensaInexig &f) { f.EdCpfResp->setText(u"111.222.333-44"_s); },
         "Campo CPF Responsável Inválido!"},
        {"no modality", [](TFrmDispensaInexig &f) { f.DBComboBox1->setCurrentIndex(-1); },
         "Campo Modalidade Inválido!"},
    };
    // Compared once at the very end, so a row written by any of the refused saves would show up
    // there.
    const int antes = conta(u"SELECT COUNT(*) FROM DISPINEX"_s);
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.nome);
        // Keeps the last box from being one left by the previous case.
        caixas.clear();
        TFrmDispensaInexig f;
        f.show();
        f.BTNINCLUIR->click();
        preenche(f);
        c.altera(f);
        EXPECT_FALSE(f.ConfirmarClick());
        ASSERT_FALSE(caixas.boxes().isEmpty());
        EXPECT_EQ(caixas.boxes().last().text, QString::fromUtf8(c.mensagem));
        EXPECT_TRUE(f.emEdicao()) << "the edits stay";
    }
    // A repeated item number is refused before the database refuses it.
    caixas.clear();
    TFrmDispensaInexig f;
    f.show();
    f.BTNINCLUIR->click();
    preenche(f);
    // The first pass posts item 3 normally and the second repeats the number, which makes its post
    // fail.
    for (int i = 0; i < 2; ++i) {
        f.CdsItens->append();
        f.CdsItens->fieldByName(u"ITEM"_s).setAsInteger(3);
        f.CdsItens->fieldByName(u"CODIF"_s).setAsInteger(8);
        f.CdsItens->fieldByName(u"CADPRO"_s).setAsString(u"002.001.001"_s);
        try {
            f.CdsItens->post();
        } catch (const data::DataSetError &) {
            // The refused row is still pending after the failed post. Cancelling discards it,
            // which leaves the one good item counted below.
            f.CdsItens->cancel(); // the grid's post stops with the message
        }
    }
    ASSERT_FALSE(caixas.boxes().isEmpty());
    EXPECT_EQ(caixas.boxes().last().text, u"O Item 3 está repetido em Itens/Participantes!"_s);
    EXPECT_EQ(f.CdsItens->recordCount(), 1);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM DISPINEX"_s), antes);
}

// The cascade delete is one transaction: a delete the database refuses
// leaves the waiver, its items and its certificates as they were.
TEST_F(DispensasTest, CascadeDeleteIsWholeOrNothing)
{
    const int codigo = conta(u"SELECT MIN(CODIGO) FROM DISPINEX"_s);
    const int itens = conta(u"SELECT COUNT(*) FROM PARTDISP WHERE CODIGO = "_s + QString::number(codigo));
    // Without items the later count would prove nothing about undoing their deletion.
    ASSERT_GT(itens, 0);
    // The extra table is created while dm is down. Anything taken from the old dm is invalid after
    // criaTdm, which is why the helpers fetch the connection anew.
    inst.destroiTdm();
    // The foreign key has no delete rule, so the database refuses to delete a waiver that this
    // table refers to. The table is committed before the grant and the insert use it.
    inst.execIsql(u"CREATE TABLE TRAVA_DISP (C INTEGER REFERENCES DISPINEX (CODIGO)); COMMIT; "_s
                  u"GRANT ALL ON TRAVA_DISP TO PUBLIC; INSERT INTO TRAVA_DISP VALUES ("_s +
                  QString::number(codigo) + u"); COMMIT;"_s);
    inst.criaTdm();
    QString erro;
    EXPECT_FALSE(dispensas::exclui(*dm->Conexao, codigo, &erro));
    EXPECT_FALSE(erro.isEmpty());
    // The same item count as before shows that no partial deletion was left behind by the refused
    // one.
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PARTDISP WHERE CODIGO = "_s + QString::number(codigo)), itens);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM DISPINEX WHERE CODIGO = "_s + QString::number(codigo)), 1);

    // With the referring row gone nothing blocks the delete, and the same waiver can now be
    // removed through the form.
    dm->Conexao->execute(u"DELETE FROM TRAVA_DISP"_s);
    TFrmDispensaInexig f;
    f.show();
    ASSERT_TRUE(f.CdsDispensa->locate(u"CODIGO"_s, QVariant(codigo)));
    // The answer has to be queued first, because the confirmation is asked and answered inside the
    // click handler.
    caixas.queueAnswer(MessageButton::Yes);
    f.BtnexcluirClick();
    EXPECT_EQ(caixas.boxes().last().text, u"Registro Excuído com Sucesso!"_s);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM PARTDISP WHERE CODIGO = "_s + QString::number(codigo)), 0);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM CERTDISP WHERE CODIGO = "_s + QString::number(codigo)), 0);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM DISPINEX WHERE CODIGO = "_s + QString::number(codigo)), 0);
}

// Two workstations numbering at once never take the same code, and a code
// is never below one stored already.
TEST_F(DispensasTest, TwoWorkstationsNeverTakeTheSameCode)
{
    // A second connection to the same database file plays the other workstation.
    data::Connection outra(configuracaoBanco(QStringLiteral("QIRA"), inst.arquivoBanco()));
    outra.open();
    // Five rounds on two connections give ten codes. The set drops duplicates, so a size below 10
    // would mean that a code was handed out twice.
    QSet<int> codigos;
    for (int i = 0; i < 5; ++i) {
        codigos.insert(dispensas::proximoCodigo(*dm->Conexao));
        codigos.insert(dispensas::proximoCodigo(outra));
    }
    EXPECT_EQ(codigos.size(), 10);
    // Tries to raise the highest stored code by hand, without going through proximoCodigo. The two
    // conditions spare a waiver that has items or certificates, as those rows are tied to it by
    // CODIGO. The maximum is read afterwards, so the check holds whether or not a row was changed.
    dm->Conexao->execute(u"UPDATE DISPINEX SET CODIGO = 5000 WHERE CODIGO = (SELECT MIN(CODIGO) FROM DISPINEX) "_s
                         u"AND NOT EXISTS (SELECT 1 FROM PARTDISP P WHERE P.CODIGO = DISPINEX.CODIGO) "_s
                         u"AND NOT EXISTS (SELECT 1 FROM CERTDISP C WHERE C.CODIGO = DISPINEX.CODIGO)"_s);
    const int maior = conta(u"SELECT MAX(CODIGO) FROM DISPINEX"_s);
    EXPECT_GT(dispensas::proximoCodigo(outra), maior);
}

// The purchasing module's waivers take the legal basis from the shared list,
// stored without its tabs; nothing but INCISO_KVO is written.
TEST_F(DispensasTest, PurchasingWaiversTakeTheLegalBasisAlone)
{
    // Kept for comparison after the save, to show that a column other than the legal basis stays
    // untouched.
    const QVariant dataAntes = valor(u"SELECT DATAE FROM CADLIC WHERE NUMLIC = 102"_s);
    TFrmLicitacaoDispensa f;
    f.show();
    ASSERT_TRUE(f.cdsLicitacaoDispensa->locate(u"NUMLIC"_s, QVariant(102)));
    EXPECT_TRUE(f.cdsLicitacaoDispensa->locate(u"NUMLIC"_s, QVariant(101)));
    EXPECT_FALSE(f.cdsLicitacaoDispensa->locate(u"NUMLIC"_s, QVariant(103))) << "a tender is not a waiver";
    // The lookups above moved the current record, and defineBaseLegal works on the current one, so
    // 102 has to be selected again.
    ASSERT_TRUE(f.cdsLicitacaoDispensa->locate(u"NUMLIC"_s, QVariant(102)));
    ASSERT_TRUE(f.defineBaseLegal(28)) << caixas.texts().join(u'|').toStdString(); // 30 - INEXIGIVEL, INCISO II
    // All 49 characters are stored, while the same kind of text in DISPINEX is cut to 35.
    EXPECT_EQ(valor(u"SELECT INCISO_KVO FROM CADLIC WHERE NUMLIC = 102"_s).toString(),
              u"30 - INEXIGIVEL, ART. 25, INCISO II, LEI 8.666/93"_s);
    EXPECT_EQ(valor(u"SELECT DATAE FROM CADLIC WHERE NUMLIC = 102"_s), dataAntes);

    // The chosen modality takes effect when the button's handler runs. The field is trimmed before
    // comparing, so padding does not count as a difference.
    f.CbModalidade->setCurrentText(u"DISPENSA"_s);
    f.RzBitBtn1Click();
    for (f.cdsLicitacaoDispensa->first(); !f.cdsLicitacaoDispensa->eof(); f.cdsLicitacaoDispensa->next())
        EXPECT_EQ(f.cdsLicitacaoDispensa->fieldByName(u"MODALIDADE"_s).asString().trimmed(), u"DISPENSA"_s);
}

// A user limited to some entities: both lists bind every entity of the user,
// a waiver is saved, and cancelling an edit always works.
TEST_F(DispensasTest, LimitedUserListsTheirEntitiesSavesAndCancels)
{
    gravaUsuarioDemo(*dm->Conexao, u"JOAO"_s, u"1357"_s, u"SSN"_s, {1, 3});
    // The session is switched before either form is created, so that their lists open as this
    // user.
    SessaoLogin = SessaoNomeUsuario = u"JOAO"_s;
    SessaoCodigoUsuario = u"1357"_s;
    dm->Crip->setText(SessaoCodigoUsuario);
    // Accepts a row without an entity as well as entities 1 and 3. It leaves the list at its end,
    // so a test that needs a certain record must locate it afterwards.
    const auto entidadesDoJoao = [](data::ClientDataSet &c) {
        for (c.first(); !c.eof(); c.next()) {
            const data::Field &e = c.fieldByName(u"EMPRESA"_s);
            EXPECT_TRUE(e.isNull() || e.asInteger() == 1 || e.asInteger() == 3) << e.asInteger();
        }
    };
    {
        // The inner block destroys this form before the second register is opened.
        TFrmDispensaInexig f;
        f.show();
        // A list that failed to open would have shown a message, so an empty recorder is part of
        // the check.
        EXPECT_TRUE(caixas.boxes().isEmpty()) << caixas.texts().join(u'|').toStdString();
        ASSERT_TRUE(f.CdsDispensa->isActive());
        EXPECT_GT(f.CdsDispensa->recordCount(), 0);
        entidadesDoJoao(*f.CdsDispensa);
        const int antes = conta(u"SELECT COUNT(*) FROM DISPINEX"_s);
        f.BTNINCLUIRClick();
        // preenche picks entity 1, which is one of the two this user has.
        preenche(f);
        EXPECT_TRUE(f.ConfirmarClick()) << caixas.texts().join(u'|').toStdString();
        EXPECT_EQ(conta(u"SELECT COUNT(*) FROM DISPINEX"_s), antes + 1);
        caixas.clear();
        // Starts an edit of an existing waiver that is then abandoned through the close button's
        // handler. The confirm button and the caption must both return to their browsing state.
        f.BtnAlterarClick();
        f.EdObjeto->setText(u"OUTRO OBJETO"_s);
        f.FecharClick();
        EXPECT_TRUE(caixas.boxes().isEmpty()) << caixas.texts().join(u'|').toStdString();
        EXPECT_FALSE(f.Confirmar->isEnabled());
        EXPECT_EQ(f.Fechar->text(), u"Fecha&r"_s);
        // Even with its list closed under it, cancelling leaves the edit.
        f.BTNINCLUIRClick();
        f.CdsDispensa->close();
        f.FecharClick();
        EXPECT_FALSE(f.Confirmar->isEnabled());
    }
    caixas.clear();
    TFrmLicitacaoDispensa g;
    g.show();
    EXPECT_TRUE(caixas.boxes().isEmpty()) << caixas.texts().join(u'|').toStdString();
    ASSERT_TRUE(g.cdsLicitacaoDispensa->isActive());
    EXPECT_TRUE(g.cdsLicitacaoDispensa->locate(u"NUMLIC"_s, QVariant(112)));
    entidadesDoJoao(*g.cdsLicitacaoDispensa);
}

// A legal basis another workstation changed since it was read is not
// overwritten: the save is refused with its reason.
TEST_F(DispensasTest, LegalBasisChangedMeanwhileIsNotOverwritten)
{
    TFrmLicitacaoDispensa f;
    f.show();
    ASSERT_TRUE(f.cdsLicitacaoDispensa->locate(u"NUMLIC"_s, QVariant(102)));
    // Opened after the form has read its list, so the form still holds the old legal basis when
    // the other workstation changes it.
    data::Connection outra(configuracaoBanco(QStringLiteral("QIRA"), inst.arquivoBanco()));
    outra.open();
    outra.execute(u"UPDATE CADLIC SET INCISO_KVO = 'DA OUTRA ESTAÇÃO' WHERE NUMLIC = 102"_s);
    caixas.clear();
    EXPECT_FALSE(f.defineBaseLegal(28));
    EXPECT_TRUE(caixas.texts().join(u'|').contains(u"alterado por outro usuário"_s))
        << caixas.texts().join(u'|').toStdString();
    // The other workstation's text must survive the refused save.
    EXPECT_EQ(valor(u"SELECT INCISO_KVO FROM CADLIC WHERE NUMLIC = 102"_s).toString(), u"DA OUTRA ESTAÇÃO"_s);
}

// The dates are data-aware edits on the waiver's record: shown from the row,
// locked while browsing, typed (or cleared to null) while editing and
// written by "&Confirmar".
TEST_F(DispensasTest, DatesAreEditedOnTheRecordAndSaved)
{
    TFrmDispensaInexig f;
    ASSERT_TRUE(abreNa(f, 1));
    f.mostraDispensa();
    // Waiver 1 of the seed holds these dates. EdDataRatif shows the column DT_RETIF, as the check
    // for null after saving relies on.
    EXPECT_EQ(f.EdDataDispensa->Text(), u"02/03/2026"_s);
    EXPECT_EQ(f.EdDataPubl->Text(), u"03/03/2026"_s);
    EXPECT_TRUE(f.EdDataPublCanc->DateEmpty()) << "a null date shows blank";
    EXPECT_EQ(f.EdDataRatif->Text(), u"02/03/2026"_s);
    for (TEvDBDateEdit *e : datas(f)) {
        SCOPED_TRACE(e->objectName().toStdString());
        EXPECT_FALSE(e->DataField().isEmpty());
        EXPECT_TRUE(e->ShowButton());
        EXPECT_FALSE(e->isEnabled()) << "locked while browsing";
        EXPECT_TRUE(controlReadOnly(e));
    }
    // Typing in browse mode changes nothing.
    digita(f.EdDataPubl, u"01012020"_s);
    // The keys must neither change the text nor put the dataset into edit state.
    EXPECT_EQ(f.CdsDispensa->state(), data::DataSetState::Browse);
    EXPECT_EQ(f.EdDataPubl->Text(), u"03/03/2026"_s);

    f.BtnAlterar->click();
    ASSERT_TRUE(f.emEdicao());
    EXPECT_EQ(f.CdsDispensa->state(), data::DataSetState::Edit);
    for (TEvDBDateEdit *e : datas(f)) {
        SCOPED_TRACE(e->objectName().toStdString());
        EXPECT_TRUE(e->isEnabled());
        EXPECT_FALSE(controlReadOnly(e));
        EXPECT_FALSE(e->isReadOnly());
    }
    // Leaving the field moves the typed date into the record, so it can be read there before
    // anything is saved.
    digita(f.EdDataPubl, u"10042026"_s, true);
    EXPECT_EQ(f.CdsDispensa->fieldByName(u"DT_PUBL"_s).asDate(), QDate(2026, 4, 10)) << "written on leaving";
    // These two are not left before saving, so ConfirmarClick itself has to take over text still
    // pending in an edit.
    digita(f.EdDataPublCanc, u"05052026"_s);
    digita(f.EdDataRatif, QString());
    ASSERT_TRUE(f.ConfirmarClick()) << caixas.texts().join(u'|').toStdString();

    // The waiver date was not typed over and keeps its seed value.
    EXPECT_EQ(dataGravada("DT_INICIO", 1), QDate(2026, 3, 2));
    EXPECT_EQ(dataGravada("DT_PUBL", 1), QDate(2026, 4, 10));
    EXPECT_EQ(dataGravada("DT_PUBL_CANC", 1), QDate(2026, 5, 5));
    EXPECT_TRUE(valor(u"SELECT DT_RETIF FROM DISPINEX WHERE CODIGO = 1"_s).isNull()) << "a cleared date is null";
    // Saving must leave the form on the same waiver and not jump to another row.
    EXPECT_EQ(f.CdsDispensa->fieldByName(u"CODIGO"_s).asInteger(), 1);
    EXPECT_EQ(f.EdDataPubl->Text(), u"10/04/2026"_s);
    EXPECT_TRUE(f.EdDataRatif->DateEmpty());
    EXPECT_FALSE(f.EdDataPubl->isEnabled()) << "locked again after saving";

    // A new waiver takes its dates from the edits too; an empty one stays null.
    f.BTNINCLUIR->click();
    // The dates of the waiver shown before must not carry over into the new one.
    for (TEvDBDateEdit *e : datas(f))
        EXPECT_TRUE(e->DateEmpty()) << e->objectName().toStdString();
    preenche(f);
    // Replaces the 15/01/2026 set by preenche, so finding the 20th in the database proves that the
    // typed date won.
    digita(f.EdDataDispensa, u"20012026"_s);
    ASSERT_TRUE(f.ConfirmarClick()) << caixas.texts().join(u'|').toStdString();
    const int codigo = conta(u"SELECT MAX(CODIGO) FROM DISPINEX"_s);
    EXPECT_EQ(dataGravada("DT_INICIO", codigo), QDate(2026, 1, 20));
    EXPECT_TRUE(valor(u"SELECT DT_PUBL FROM DISPINEX WHERE CODIGO = "_s + QString::number(codigo)).isNull());
}

// "Cancela&r" drops what was typed, of an edited waiver as of a new one.
TEST_F(DispensasTest, CancellingRestoresTheDates)
{
    const int antes = conta(u"SELECT COUNT(*) FROM DISPINEX"_s);
    TFrmDispensaInexig f;
    ASSERT_TRUE(abreNa(f, 1));
    f.BtnAlterarClick();
    // Both fields are left after typing, so the changes are already in the record. Cancelling has
    // to undo them there and not just in the controls.
    digita(f.EdDataDispensa, u"20032026"_s, true);
    digita(f.EdDataPubl, QString(), true);
    f.Fechar->click();
    EXPECT_FALSE(f.emEdicao());
    EXPECT_TRUE(f.isVisible()) << "cancelling does not close the register";
    // No change may remain pending, or a later save could still write the cancelled dates.
    EXPECT_EQ(f.CdsDispensa->changeCount(), 0);
    // Selects waiver 1 again, whichever row cancelling left current.
    ASSERT_TRUE(f.CdsDispensa->locate(u"CODIGO"_s, QVariant(1)));
    EXPECT_EQ(f.EdDataDispensa->Text(), u"02/03/2026"_s);
    EXPECT_EQ(f.EdDataPubl->Text(), u"03/03/2026"_s);
    EXPECT_EQ(dataGravada("DT_INICIO", 1), QDate(2026, 3, 2));

    const int linhas = f.CdsDispensa->recordCount();
    f.BTNINCLUIRClick();
    preenche(f);
    f.FecharClick();
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM DISPINEX"_s), antes);
    // The abandoned new row must be gone from the list in memory as well as absent from the
    // database.
    EXPECT_EQ(f.CdsDispensa->recordCount(), linhas);
    EXPECT_TRUE(caixas.boxes().isEmpty()) << caixas.texts().join(u'|').toStdString();
}

// A typed date that is no date is refused with its message, on leaving the
// field and on saving, and nothing typed is lost: corrected, it is saved.
TEST_F(DispensasTest, InvalidDateIsRefusedAndKept)
{
    TFrmDispensaInexig f;
    ASSERT_TRUE(abreNa(f, 1));
    f.BtnAlterarClick();
    // A second, valid change that must survive the refusal of the date.
    f.EdObjeto->setText(u"OBJETO CORRIGIDO"_s);
    digita(f.EdDataPubl, u"31022026"_s, true);
    ASSERT_FALSE(caixas.boxes().isEmpty());
    EXPECT_EQ(caixas.boxes().last().text, u"Campo Data Public. Inválida!"_s);
    EXPECT_EQ(caixas.boxes().last().caption, u"Atenção"_s);
    // Emptied so that the next count covers the save alone: the message must appear exactly once,
    // not once for the field and again for the form.
    caixas.clear();
    EXPECT_FALSE(f.ConfirmarClick());
    ASSERT_EQ(caixas.boxes().size(), 1) << caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(caixas.boxes().last().text, u"Campo Data Public. Inválida!"_s);
    EXPECT_TRUE(f.emEdicao());
    EXPECT_EQ(f.CdsDispensa->state(), data::DataSetState::Edit);
    EXPECT_EQ(f.EdDataPubl->Text(), u"31/02/2026"_s);
    EXPECT_EQ(f.EdObjeto->text(), u"OBJETO CORRIGIDO"_s);
    // The database still has the seed's date, since the refused text never reached it.
    EXPECT_EQ(dataGravada("DT_PUBL", 1), QDate(2026, 3, 3));

    // 2026 is not a leap year, so 28 February is its last valid day. The field is not left here,
    // and saving has to pick the correction up.
    digita(f.EdDataPubl, u"28022026"_s);
    ASSERT_TRUE(f.ConfirmarClick()) << caixas.texts().join(u'|').toStdString();
    EXPECT_EQ(dataGravada("DT_PUBL", 1), QDate(2026, 2, 28));
    EXPECT_EQ(valor(u"SELECT OBJETO FROM DISPINEX WHERE CODIGO = 1"_s).toString(), u"OBJETO CORRIGIDO"_s);
}

// A waiver another workstation changed since it was read is not
// overwritten: the save is refused with its reason, the edit stays pending
// and "Cancela&r" shows the other workstation's date.
TEST_F(DispensasTest, WaiverChangedMeanwhileIsNotOverwritten)
{
    TFrmDispensaInexig f;
    ASSERT_TRUE(abreNa(f, 1));
    // Editing starts before the other workstation writes, so the form works from a row that is out
    // of date by the time it saves.
    f.BtnAlterarClick();
    data::Connection outra(configuracaoBanco(QStringLiteral("QIRA"), inst.arquivoBanco()));
    outra.open();
    outra.execute(u"UPDATE DISPINEX SET DT_PUBL = '2026-03-09' WHERE CODIGO = 1"_s);
    digita(f.EdDataPubl, u"10042026"_s, true);
    EXPECT_FALSE(f.ConfirmarClick());
    const QString textos = caixas.texts().join(u'|');
    // Both the reason and the general failure message must appear. Their texts are joined, so the
    // order does not matter.
    EXPECT_TRUE(textos.contains(u"alterado por outro usuário"_s)) << textos.toStdString();
    EXPECT_TRUE(textos.contains(u"Erro ao Gravar os Dados!"_s)) << textos.toStdString();
    EXPECT_TRUE(f.emEdicao());
    EXPECT_EQ(f.CdsDispensa->state(), data::DataSetState::Edit);
    EXPECT_TRUE(f.EdDataPubl->isEnabled());
    // Three dates are in play: 03/03 as first read, 10/04 as typed and 09/03 as stored by the
    // other workstation. The edit keeps the typed one and the database the other workstation's.
    EXPECT_EQ(f.EdDataPubl->Text(), u"10/04/2026"_s);
    EXPECT_EQ(dataGravada("DT_PUBL", 1), QDate(2026, 3, 9));

    f.FecharClick();
    ASSERT_TRUE(f.CdsDispensa->locate(u"CODIGO"_s, QVariant(1)));
    // Restoring the values first read would show 03/03, so this proves that cancelling brings in
    // the current row.
    EXPECT_EQ(f.EdDataPubl->Text(), u"09/03/2026"_s);
    EXPECT_EQ(f.CdsDispensa->changeCount(), 0);
}

// A new waiver the database refuses stays pending in edit mode, its dates
// kept; corrected, it is saved once.
TEST_F(DispensasTest, RefusedNewWaiverIsSavedOnceWhenCorrected)
{
    inst.destroiTdm();
    // The object "RECUSADO" is not empty and passes the form's own checks, so the refusal comes
    // from the database during the save.
    inst.execIsql(u"ALTER TABLE DISPINEX ADD CONSTRAINT CK_DISP_TESTE CHECK (OBJETO <> 'RECUSADO'); COMMIT;"_s);
    inst.criaTdm();
    const int antes = conta(u"SELECT COUNT(*) FROM DISPINEX"_s);
    TFrmDispensaInexig f;
    f.show();
    f.BTNINCLUIRClick();
    preenche(f);
    f.EdObjeto->setText(u"RECUSADO"_s);
    digita(f.EdDataPubl, u"16012026"_s, true);
    EXPECT_FALSE(f.ConfirmarClick());
    EXPECT_TRUE(caixas.texts().contains(u"Erro ao Gravar os Dados!"_s)) << caixas.texts().join(u'|').toStdString();
    EXPECT_TRUE(f.emEdicao());
    EXPECT_TRUE(f.EdDataPubl->isEnabled());
    EXPECT_EQ(f.EdDataPubl->Text(), u"16/01/2026"_s);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM DISPINEX"_s), antes);

    // Just the object is corrected. The publication date is not typed again and has to come from
    // what was kept after the refusal.
    f.EdObjeto->setText(u"ACEITO"_s);
    ASSERT_TRUE(f.ConfirmarClick()) << caixas.texts().join(u'|').toStdString();
    // Exactly one row more after two attempts: the refused insert must not be sent again beside
    // the corrected one.
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM DISPINEX"_s), antes + 1);
    EXPECT_EQ(conta(u"SELECT COUNT(*) FROM DISPINEX WHERE OBJETO = 'ACEITO' AND DT_PUBL = '2026-01-16'"_s), 1);
}
