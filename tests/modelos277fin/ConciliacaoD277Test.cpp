// The bank conciliation statements of deliberation 277 (models 21 and 2)
// on an account of their own: the balances, the pending and regularised
// items and the totals before and after the regularisations of November.
#include "app/demo/UsuariosDemo.h"
#include "core/Decimal.h"
#include "core/Sessao.h"
#include "core/Tdm.h"
#include "core/data/SqlQuery.h"
#include "courtreports/CatalogoAnexos.h"
#include "courtreports/EscolhaContaBancaria.h"
#include "courtreports/RegistroModelos.h"
#include "courtreports/TfrmQZ_ANEXOS.h"
#include "courtreports/d277/TdmModelo25_D277.h"
#include "courtreports/d277/TdmModelo2_D277.h"
#include "reports/engine/Pipeline.h"
#include "tests/courtreports/TesteModelos.h"
#include "tests/reportengine/ReportTestSupport.h"
#include "tests/support/Modal.h"
#include "widgets/TEvDateEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>

using namespace kvo;
using namespace Qt::StringLiterals;

namespace {

// The city hall's account 99001 (opening 10,000.00, a receipt of 2,000.00
// on 10/10): a fee of 50.00 (15/10), a cheque of 300.00 of 20/12/2025 cleared
// on 10/11, a bank credit of 20.00 (20/10) and a deposit of 700.00 (31/10)
// credited on 03/11; the register's items of October and the regularisations
// of November, and a fee of 2025 regularised in 2025. Account 99002 is
// overdrawn (-500.00), 99003 holds nothing.
const QString Fixture =
    u"INSERT INTO DESCON (CONTA, EMPRESA, BANCO, AGENCIA, CONTAC, RECUR, TIPO, BALCO, BALCO_KVO, FONCODIGO, VINGRUPO, "
    "VINCODIGO, SALDOINICIAL) VALUES ('99001', 1, '001', '1234-5', '99001-1', 'BB - CONCILIAÇÃO', 'B', '11111060100', "
    "'11111060100', '0100', '001', '000', 10000);"
    "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, CONTAC, BALCO, BALCO_KVO, SALDOINICIAL) VALUES "
    "('99002', 1, '104', '99002-2', '11111060200', '11111060200', -500);"
    "INSERT INTO DESCON (CONTA, EMPRESA, BANCO, CONTAC, BALCO, BALCO_KVO, SALDOINICIAL) VALUES "
    "('99003', 1, '104', '99003-3', '11111060200', '11111060200', 0);"
    "INSERT INTO DESCON_DETALHE (CONTA, CONTAD, BALCO_KVO, FONCODIGO, VINGRUPO, VINCODIGO, BALCO_QIRA) VALUES "
    "('99001', 1, '11111060100', '0100', '001', '000', '31130100');"
    "INSERT INTO DESCON_DETALHE (CONTA, CONTAD, BALCO_KVO, BALCO_QIRA) VALUES ('99001', 2, '11111500100', '31140100');"
    "INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC, CONTA, CONTAD) VALUES (9901, 1, '2026-10-10', 2000, '99001', 1);"
    "INSERT INTO CONCBANCO (REG, GRUPO, ORIGEM, CONTA, DTLAN, CHEQN, NOME, DEBIT, CREDI, DTREGULARIZA) VALUES "
    "(9901, 1, 'B', '99001', '2026-10-15', 'TAR 1015', 'TARIFA DE OUTUBRO', 50, 0, NULL);"
    "INSERT INTO CONCBANCO (REG, GRUPO, ORIGEM, CONTA, DTLAN, CHEQN, NOME, DEBIT, CREDI, DTREGULARIZA) VALUES "
    "(9902, 3, 'P', '99001', '2025-12-20', 'CH 9902', 'CHEQUE DE DEZEMBRO', 0, 300, '2026-11-10');"
    "INSERT INTO CONCBANCO (REG, GRUPO, ORIGEM, CONTA, DTLAN, CHEQN, NOME, DEBIT, CREDI, DTREGULARIZA) VALUES "
    "(9903, 2, 'B', '99001', '2026-10-20', 'CRED 1020', 'RENDIMENTO NÃO CONTABILIZADO', 0, 20, NULL);"
    "INSERT INTO CONCBANCO (REG, GRUPO, ORIGEM, CONTA, DTLAN, CHEQN, NOME, DEBIT, CREDI, DTREGULARIZA) VALUES "
    "(9904, 4, 'R', '99001', '2026-10-31', 'DEP 1031', 'DEPÓSITO NÃO CREDITADO', 700, 0, '2026-11-03');"
    "INSERT INTO CONCILIACAO_QZ (SEQUENCIAL, EMPRESA, DATALANC, CONTA, CHEQN, TIPO, DESCRICAO, VALOR, ORIGEM, "
    "REG_ORIGEM, DATAREF) VALUES (91, 1, '2026-10-15', '99001', 'TAR 1015', '1', 'TARIFA DE OUTUBRO', 50, 'B', 9901, "
    "'2026-10-31');"
    "INSERT INTO CONCILIACAO_QZ (SEQUENCIAL, EMPRESA, DATALANC, CONTA, CHEQN, TIPO, DESCRICAO, VALOR, ORIGEM, "
    "REG_ORIGEM, DATAREF) VALUES (92, 1, '2025-12-20', '99001', 'CH 9902', '5', 'CHEQUE DE DEZEMBRO', -300, 'P', 9902, "
    "'2026-10-31');"
    "INSERT INTO CONCILIACAO_QZ (SEQUENCIAL, EMPRESA, DATALANC, CONTA, CHEQN, TIPO, DESCRICAO, VALOR, ORIGEM, "
    "REG_ORIGEM, DATAREF) VALUES (93, 1, '2026-10-20', '99001', 'CRED 1020', '4', 'RENDIMENTO NÃO CONTABILIZADO', -20, "
    "'B', 9903, '2026-10-31');"
    "INSERT INTO CONCILIACAO_QZ (SEQUENCIAL, EMPRESA, DATALANC, CONTA, CHEQN, TIPO, DESCRICAO, VALOR, ORIGEM, "
    "REG_ORIGEM, DATAREF) VALUES (94, 1, '2026-10-31', '99001', 'DEP 1031', '2', 'DEPÓSITO NÃO CREDITADO', 700, 'R', "
    "9904, '2026-10-31');"
    "INSERT INTO CONCILIACAO_QZ (SEQUENCIAL, EMPRESA, DATALANC, CONTA, CHEQN, TIPO, DESCRICAO, VALOR, ORIGEM, "
    "REG_ORIGEM, DATAREF) VALUES (95, 1, '2025-11-10', '99001', 'TAR 2025', '1', 'TARIFA DE 2025', 35, 'B', 9905, "
    "'2025-11-30');"
    "INSERT INTO REGULARIZACAO_QZ (ORIGEM, REG_ORIGEM, SEQ_CONCILIA, EMPRESA, DATALANC, TIPO, CONTA, DATAREG, "
    "DESCRICAO, CHEQN, NOTA_EXPLICATIVA, VALOR, DATAREF) VALUES ('P', 9902, 92, 1, '2025-12-20', '5', '99001', "
    "'2026-11-10', 'CHEQUE DE DEZEMBRO', 'CH 9902', 'CHEQUE COMPENSADO', 300, '2026-11-30');"
    "INSERT INTO REGULARIZACAO_QZ (ORIGEM, REG_ORIGEM, SEQ_CONCILIA, EMPRESA, DATALANC, TIPO, CONTA, DATAREG, "
    "DESCRICAO, CHEQN, NOTA_EXPLICATIVA, VALOR, DATAREF) VALUES ('R', 9904, 94, 1, '2026-10-31', '2', '99001', "
    "'2026-11-03', 'DEPÓSITO NÃO CREDITADO', 'DEP 1031', 'CREDITADO PELO BANCO', 700, '2026-11-30');"
    "INSERT INTO REGULARIZACAO_QZ (ORIGEM, REG_ORIGEM, SEQ_CONCILIA, EMPRESA, DATALANC, TIPO, CONTA, DATAREG, "
    "DESCRICAO, VALOR, DATAREF) VALUES ('B', 9905, 95, 1, '2025-11-10', '1', '99001', '2025-12-05', 'TARIFA DE 2025', "
    "35, '2025-12-31');"_s;

// Each test runs on a database that holds the base seed plus the rows of Fixture. The tests either
// call the data methods directly, turn the resulting pipeline into text rows with linha and linhas
// and compare those, or drive the catalogue form with imprimeItem and search the text of the
// printed PDF.
class ConciliacaoD277Test : public test::TesteModelos
{
protected:
    void SetUp() override
    {
        TesteModelos::SetUp();
        // The script is cut at every semicolon, so no text inside the Fixture's statements may
        // contain one. A statement that fails ends SetUp with a fatal failure, and the test body
        // is then not run.
        for (const QString &sql : Fixture.split(u';', Qt::SkipEmptyParts))
            ASSERT_TRUE(ExecutaComando(sql)) << s(sql);
        assinaturasDe(u"1"_s);
        assinaturasDe(u"3"_s);
    }

    // Builds the filter for one date. The period starts on the first of that month, so 30/11/2026
    // gives 01/11/2026 as the start. The exercise stays 2026 whatever the date, which is what
    // places the cheque of 20/12/2025 among the earlier exercises. An empty account asks for all
    // of them.
    static anexos::FiltroConciliacao filtro(const QDate &data, const QString &conta = u"99001"_s)
    {
        anexos::FiltroConciliacao f;
        f.entidade = 1;
        f.conta = conta;
        f.todas = conta.isEmpty();
        f.data = data;
        f.inicio = QDate(data.year(), data.month(), 1);
        f.exercicio = 2026;
        return f;
    }
    // Gives row i as text, the fields joined in the order of campos. It rewinds and steps forward
    // i times, so row 2 takes two calls of next(). Nothing checks the index: the caller must know
    // that the row exists. The pipeline's cursor is left on that row.
    static QString linha(const report::TablePipeline &p, int i, const QStringList &campos)
    {
        QStringList r;
        // Moving the cursor needs a pipeline that is not const. The cast holds because the callers
        // pass pipelines that were not declared const.
        auto &t = const_cast<report::TablePipeline &>(p);
        t.first();
        for (int k = 0; k < i; ++k)
            t.next();
        for (const QString &c : campos) {
            const QVariant v = t.value(c);
            // Dates lose their year, so 2026-11-10 reads 10/11, and decimals are brought to two
            // places, so 12000 reads 12000.00. Other values, nulls included, go through plain
            // text. An empty amount therefore differs from a zero, which would read 0.00, and the
            // Quadros' tests rely on this.
            if (v.typeId() == QMetaType::QDate)
                r << v.toDate().toString(u"dd/MM"_s);
            else if (v.canConvert<Decimal>() && v.typeId() == qMetaTypeId<Decimal>())
                r << v.value<Decimal>().rescaled(2).toString();
            else
                r << v.toString().trimmed();
        }
        // Empty fields keep their separators: a blank line of five fields whose group is ANT reads
        // ANT||||, so a value in the wrong column shows up.
        return r.join(u'|');
    }
    // Reads the rows from the first to the last, rewinding for each of them, and leaves the cursor
    // on the last one. A pipeline without rows gives an empty list.
    static QStringList linhas(report::TablePipeline &p, const QStringList &campos)
    {
        QStringList r;
        for (int i = 0; i < p.rowCount(); ++i)
            r << linha(p, i, campos);
        return r;
    }

    // Prints an item of a catalogue's list through the form, answered by `responde`.
    template <class Form = TFrmModelo25_D277, class Responde>
    void imprimeItem(TfrmQZ_ANEXOS &f, QTreeWidget *lista, int indice, int entidadeCombo, Responde responde,
                     const QString &fim)
    {
        // The entity is given as a line of the combo, not as its code.
        f.CboEnt->setCurrentIndex(entidadeCombo);
        // The start is taken from the end date by replacing its day: 31/10/2026 loses its first
        // three characters and becomes 01/10/2026. The end must therefore be written dd/MM/yyyy.
        f.DtInicio->setDateText(u"01/"_s + fim.mid(3));
        f.DtFim->setDateText(fim);
        // The answer is registered before the click, because a modal form holds the click until it
        // is closed and nothing after it could reply. The handler checks that the form is of the
        // expected class, lets the test fill and print it, then cancels to release the click.
        test::quandoModal([&](QWidget *w) {
            auto *form = qobject_cast<Form *>(w);
            ASSERT_NE(form, nullptr);
            responde(*form);
            form->btncancelar->click();
        });
        // The item is made current first, since the button's handler below receives no index and
        // has to find the item from the list.
        lista->setCurrentItem(lista->topLevelItem(indice));
        // The 2019 list prints through its button, while the other lists print when an item is
        // clicked, so the signal is emitted by hand for those.
        if (lista == f.List277_2019)
            f.BtnImprimir277_2019Click();
        else
            emit lista->itemClicked(lista->topLevelItem(indice), 0);
    }
    // Finds the first item whose model text is exactly the one asked for, so "MODELO 2" matches
    // neither "MODELO 21" nor "MODELO 2 - QUADRO I". The position also serves as the row of the
    // list on screen, so the two must be in the same order. The result is -1 when nothing matches.
    static int indiceDe(const std::vector<anexos::ItemCatalogo> &itens, const QString &modelo)
    {
        for (size_t i = 0; i < itens.size(); ++i)
            if (itens[i].modelo == modelo)
                return int(i);
        return -1;
    }
};

} // namespace

// The summary's figures at two dates, against CONCILIA's settled groups:
// A the statement, B the debits (fee and cheque), C the credits (bank credit
// and deposit), A + B - C the book balance.
TEST_F(ConciliacaoD277Test, SummaryBalancesBeforeAndAfterTheRegularisations)
{
    // SALDOANT carries the statement balance A, DEBITO is B, CREDITO is C and SALDO the book
    // balance. The expected strings below follow this order of fields.
    const QStringList campos = {u"CONTA"_s, u"SALDOANT"_s,        u"DEBITO"_s,          u"CREDITO"_s,
                                u"SALDO"_s, u"MARCA_MOVIMENTO"_s, u"MARCA_APLICACAO"_s, u"BANCONOME"_s};
    // An item counts while its date has been reached and its regularisation has not. Groups 1 and
    // 3 of CONCBANCO make up B, and 2 and 4 make up C, whichever column holds the amount: the
    // cheque has its 300 in CREDI and still belongs to B.
    const struct
    {
        QDate data;
        const char *esperado;
    } casos[] = {
        // book 10,000 + 2,000 = 12,000; B = 50 + 300 = 350; C = 20 + 700 = 720; A = 12,000 - 350 + 720
        {QDate(2026, 10, 31), "99001|12370.00|350.00|720.00|12000.00|X|X|BANCO DO BRASIL S.A."},
        // the cheque and the deposit settled: B = 50, C = 20, A = 12,000 - 50 + 20
        {QDate(2026, 11, 30), "99001|11970.00|50.00|20.00|12000.00|X|X|BANCO DO BRASIL S.A."},
        // before the receipt and every item but the cheque: book 10,000, B = 300, A = 9,700
        {QDate(2026, 10, 1), "99001|9700.00|300.00|0.00|10000.00|X|X|BANCO DO BRASIL S.A."},
    };
    for (const auto &c : casos) {
        report::TablePipeline p(u"PipeConcilia"_s, TdmModelo25_D277::camposResumo());
        TdmModelo25_D277::dadosResumo(filtro(c.data), false, p);
        // Fatal on purpose, since linha reads the row without checking that there is one.
        ASSERT_EQ(p.rowCount(), 1);
        EXPECT_EQ(s(linha(p, 0, campos)), c.esperado) << s(c.data.toString());
        p.first();
        const auto d = [&p](const QString &c) { return p.value(c).value<Decimal>(); };
        // The decimals are compared exactly, with no tolerance: on 31/10, 12,370 + 350 - 720 must
        // be 12,000 to the cent.
        EXPECT_EQ(d(u"SALDOANT"_s) + d(u"DEBITO"_s) - d(u"CREDITO"_s), d(u"SALDO"_s))
            << "A + B - C is the book balance";
    }

    // With the balance option the overdrawn account stays, the empty one goes.
    report::TablePipeline todas(u"PipeConcilia"_s, TdmModelo25_D277::camposResumo());
    // The empty account widens the filter to all accounts. The result may hold others beside the
    // Fixture's, so the text is searched instead of compared whole.
    TdmModelo25_D277::dadosResumo(filtro(QDate(2026, 10, 31), QString()), true, todas);
    const QString contas = linhas(todas, {u"CONTA"_s, u"SALDO"_s}).join(u' ');
    // The option drops an account for being zero, not for being negative: -500.00 has to survive
    // it.
    EXPECT_TRUE(contas.contains(u"99002|-500.00"_s)) << s(contas);
    EXPECT_FALSE(contas.contains(u"99003"_s)) << s(contas);
}

// The Quadros at the two dates: the pending items and those regularised in
// the month (no value, with note and date), blank lines under a group the
// account lacks, an item regularised in 2025 never pending again.
TEST_F(ConciliacaoD277Test, QuadrosPendingAndRegularisedItems)
{
    const QStringList campos = {u"GRUPO"_s, u"CHEQN"_s, u"VALOR"_s, u"DATAREGULARIZA"_s, u"NOTA_EXPLICATIVA"_s};
    // The items come from CONCILIACAO_QZ with their own signs, hence -300.00 for the cheque that
    // the summary adds as 300. Types 1 and 5 belong to Quadro I, 2 and 4 to Quadro II. Items
    // recorded with October's reference date still show on 30/11, either pending or with their
    // regularisation.
    const struct
    {
        QDate data;
        bool quadroI;
        QStringList esperado;
    } casos[] = {
        {QDate(2026, 10, 31), true, {u"ANT|CH 9902|-300.00||"_s, u"ATU|TAR 1015|50.00||"_s}},
        {QDate(2026, 11, 30), true, {u"ANT|CH 9902||10/11|CHEQUE COMPENSADO"_s, u"ATU|TAR 1015|50.00||"_s}},
        {QDate(2026, 10, 31),
         false,
         {u"ANT||||"_s, u"ANT||||"_s, u"ANT||||"_s, u"ATU|CRED 1020|-20.00||"_s, u"ATU|DEP 1031|700.00||"_s}},
        {QDate(2026, 11, 30),
         false,
         {u"ANT||||"_s, u"ANT||||"_s, u"ANT||||"_s, u"ATU|CRED 1020|-20.00||"_s,
          u"ATU|DEP 1031||03/11|CREDITADO PELO BANCO"_s}},
    };
    for (const auto &c : casos) {
        report::TablePipeline p(u"PipeQuadro"_s, anexos::camposQuadro());
        TdmModelo25_D277::dadosQuadro(filtro(c.data), c.quadroI, false, p);
        // Joining all the rows into one string checks their number, order and content at once, the
        // three blank lines of the empty ANT group included.
        EXPECT_EQ(s(linhas(p, campos).join(u" / "_s)), s(c.esperado.join(u" / "_s)))
            << s(c.data.toString()) << c.quadroI;
    }
    // With the balance option an account without items is left out.
    report::TablePipeline vazio(u"PipeQuadro"_s, anexos::camposQuadro());
    // Account 99003 has no items in either group, and the option must remove even the blank lines
    // that an empty group would otherwise get.
    TdmModelo25_D277::dadosQuadro(filtro(QDate(2026, 10, 31), u"99003"_s), true, true, vazio);
    EXPECT_EQ(vazio.rowCount(), 0);
}

// From the catalogue: the summary of the "2021" tab in the 2018 numbering,
// the date of the balances the form's; Quadro I with the account's entity
// although the catalogue's is another; the 2017 numbering's captions.
TEST_F(ConciliacaoD277Test, PrintsFromTheCatalogueInBothNumberings)
{
    // A value that is none of the entities printed here, set so that the check after printing can
    // tell whether the form put the session's setting back.
    CodigoEntidadeUnica = u"7"_s;
    auto f = abre<TfrmQZ_ANEXOS>();
    const int resumo = indiceDe(anexos::itens277_2019(), u"MODELO 21"_s);
    imprimeItem(
        *f, f->List277_2019, resumo, 1,
        [](TFrmModelo25_D277 &form) {
            EXPECT_TRUE(form.DataFIM->isVisibleTo(&form));
            form.EdConta->setText(u"99001"_s);
            // Setting the text alone does not choose the account. This call does the look-up that
            // leaving the field would do, and printing depends on it.
            form.Escolha->saiDaConta(false);
            // The form's date differs from the catalogue's 31/10 so that the source of each figure
            // shows: the balance must be November's 11.970,00, while the month in the heading
            // remains Outubro.
            form.DataFIM->setDateText(u"30/11/2026"_s);
            EXPECT_TRUE(form.imprimeAgora());
        },
        u"31/10/2026"_s);
    // The counter runs on through the whole test, so the later prints expect 2 and 3. It is
    // checked before the PDF is read, as otherwise the text could be that of an earlier print.
    ASSERT_EQ(impressos, 1) << s(mensagens.texts().join(u'|'));
    EXPECT_EQ(CodigoEntidadeUnica, u"7"_s) << "the session's one-entity setting is back";
    QString texto = test::pdfText(pdf);
    for (const QString &esperado :
         {u"MODELO 21 - CONCILIAÇÃO BANCÁRIA"_s, u"Modelo 21 da Deliberação KVO-QZ nº 277/17"_s, u"99001-1"_s,
          u"BANCO DO BRASIL S.A."_s, u"( 30/11/2026 )"_s, u"11.970,00"_s, u"50,00"_s, u"20,00"_s, u"12.000,00"_s,
          u"PREFEITURA MUNICIPAL DE SÃO JOÃO DO VALE"_s, u"Mês:"_s, u"Outubro"_s,
          u"guardam paridade com o constante nos registros contábeis"_s})
        EXPECT_TRUE(texto.contains(esperado)) << s(esperado) << "\n" << s(texto);

    // Quadro I dispatched with the health fund chosen in the catalogue: the
    // account's entity prints.
    const int quadroI = indiceDe(anexos::itens277_2019(), u"MODELO 21 - QUADRO I"_s);
    imprimeItem(
        *f, f->List277_2019, quadroI, 3,
        [](TFrmModelo25_D277 &form) {
            EXPECT_FALSE(form.DataFIM->isVisibleTo(&form)) << "the Quadros take the catalogue's date";
            form.EdConta->setText(u"99001"_s);
            form.Escolha->saiDaConta(false);
            EXPECT_TRUE(form.imprimeAgora());
        },
        u"30/11/2026"_s);
    ASSERT_EQ(impressos, 2) << s(mensagens.texts().join(u'|'));
    texto = test::pdfText(pdf);
    for (const QString &esperado :
         {u"MODELO 21 - QUADRO I - DÉBITOS"_s, u"Anteriores ao Exercício de Referência"_s,
          u"Relativos ao Exercício de Referência"_s, u"CHEQUE COMPENSADO"_s, u"10/11/2026"_s, u"TARIFA DE OUTUBRO"_s,
          u"Natureza/Histórico do Débito"_s, u"PREFEITURA MUNICIPAL DE SÃO JOÃO DO VALE"_s, u"Subtotal"_s})
        EXPECT_TRUE(texto.contains(esperado)) << s(esperado) << "\n" << s(texto);
    // Its regularisation is dated 05/12/2025, long before the period, so it must appear neither as
    // pending nor as settled in the month.
    EXPECT_FALSE(texto.contains(u"TARIFA DE 2025"_s)) << "regularised in 2025, not pending again";
    EXPECT_FALSE(texto.contains(u"FUNDO MUNICIPAL"_s));

    // The 2017 numbering: model 25, Quadro II.
    exercicio(2017);
    // The exercise is changed before this second form is opened, and the item is looked up in the
    // 2017 catalogue to match the form's List277.
    auto g = abre<TfrmQZ_ANEXOS>();
    imprimeItem(
        *g, g->List277, indiceDe(anexos::itens277_2017(), u"MODELO 25 - QUADRO II"_s), 1,
        [](TFrmModelo25_D277 &form) {
            form.EdConta->setText(u"99001"_s);
            form.Escolha->saiDaConta(false);
            EXPECT_TRUE(form.imprimeAgora());
        },
        u"31/10/2026"_s);
    ASSERT_EQ(impressos, 3) << s(mensagens.texts().join(u'|'));
    texto = test::pdfText(pdf);
    for (const QString &esperado :
         {u"MODELO 25 - QUADRO II - CRÉDITOS"_s, u"Modelo 25 Quadro II da Deliberação KVO-QZ nº 277/17"_s,
          u"Natureza/Histórico do Crédito"_s, u"DEPÓSITO NÃO CREDITADO"_s, u"700,00"_s})
        EXPECT_TRUE(texto.contains(esperado)) << s(esperado) << "\n" << s(texto);
    CodigoEntidadeUnica.clear();
}

// The form refuses a typed account that is not the chosen one or belongs to
// an entity the user may not see; an empty Quadro says so and prints nothing.
TEST_F(ConciliacaoD277Test, RefusedAccountsAndEmptyQuadro)
{
    auto f = abre<TfrmQZ_ANEXOS>();
    const int quadroI = indiceDe(anexos::itens277_2019(), u"MODELO 21 - QUADRO I"_s);
    imprimeItem(
        *f, f->List277_2019, quadroI, 1,
        [this](TFrmModelo25_D277 &form) {
            form.EdConta->setText(u"99001"_s);
            form.Escolha->saiDaConta(false);
            form.EdConta->setText(u"67890"_s); // typed over, never looked up
            // Emptied before each attempt, so that the message found belongs to that attempt and
            // not to the one before.
            mensagens.clear();
            EXPECT_FALSE(form.imprimeAgora());
            EXPECT_TRUE(mensagens.texts().join(u'|').contains(u"67890"_s));

            form.EdConta->setText(u"99003"_s);
            form.Escolha->saiDaConta(false);
            // Without items, and with this option on, account 99003 leaves the Quadro with no
            // rows, which is the case that must bring the message.
            form.ckContasComSaldo->setChecked(true);
            mensagens.clear();
            form.imprimeAgora();
            EXPECT_TRUE(mensagens.texts().join(u'|').contains(u"Nenhuma Informação Encontrada!"_s));
        },
        u"31/10/2026"_s);
    // Covers both attempts: neither the refused account nor the empty Quadro may reach the
    // printer.
    EXPECT_EQ(impressos, 0);
}

// Model 2: the general statement's columns at the two dates (earlier
// exercises apart), the accounts hidden only when all six amounts are 0.
TEST_F(ConciliacaoD277Test, FinancialAvailabilityColumns)
{
    const QStringList campos = {u"CONTA"_s,     u"EXTR"_s,  u"DEBIT_ANT"_s, u"DEBIT"_s,
                                u"CREDI_ANT"_s, u"CREDI"_s, u"CONTAB"_s};
    // Model 2 splits the summary's debits by exercise: the 350 of October become 300 before 2026
    // and 50 within it. The book balance is EXTR plus both debit columns less both credit columns.
    const struct
    {
        QDate data;
        const char *esperado;
    } casos[] = {
        // the cheque of 2025 (300) before the exercise, the fee (50) in it;
        // credits 20 + 700; 12,370 + 300 + 50 - 720 = 12,000
        {QDate(2026, 10, 31), "99001|12370.00|300.00|50.00|0.00|720.00|12000.00"},
        // the cheque and the deposit settled: 11,970 + 50 - 20 = 12,000
        {QDate(2026, 11, 30), "99001|11970.00|0.00|50.00|0.00|20.00|12000.00"},
    };
    for (const auto &c : casos) {
        report::TablePipeline p(u"PipeContas"_s, TdmModelo2_D277::camposGeral());
        TdmModelo2_D277::dadosGeral(filtro(c.data), false, p);
        ASSERT_EQ(p.rowCount(), 1);
        EXPECT_EQ(s(linha(p, 0, campos)), c.esperado) << s(c.data.toString());
    }
    report::TablePipeline todas(u"PipeContas"_s, TdmModelo2_D277::camposGeral());
    TdmModelo2_D277::dadosGeral(filtro(QDate(2026, 10, 31), QString()), true, todas);
    const QString contas = linhas(todas, {u"CONTA"_s, u"CONTAB"_s}).join(u' ');
    // Account 99002 has no pending items, but its balance of -500.00 is enough to keep it in the
    // list.
    EXPECT_TRUE(contas.contains(u"99002|-500.00"_s)) << s(contas);
    EXPECT_FALSE(contas.contains(u"99003"_s)) << s(contas);
}

// Model 2 from the catalogue: the general statement at the form's date in
// the "2021" tab, Quadro I of the 2018 numbering, Quadro II of 2017.
TEST_F(ConciliacaoD277Test, FinancialAvailabilityPrintsInBothNumberings)
{
    auto f = abre<TfrmQZ_ANEXOS>();
    // Shared by the three prints below. The account is typed first and then looked up, as the
    // look-up works on the text in the field.
    const auto escolhe = [](TFrmModelo2_D277 &form) {
        form.EdConta->setText(u"99001"_s);
        form.Escolha->saiDaConta(false);
    };
    // The form class is named because the helper expects the model 25 form by default, and the
    // cast in its handler would fail on this one.
    imprimeItem<TFrmModelo2_D277>(
        *f, f->List277_2019, indiceDe(anexos::itens277_2019(), u"MODELO 2"_s), 1,
        [&](TFrmModelo2_D277 &form) {
            EXPECT_TRUE(form.CkContasZeradas->isVisibleTo(&form));
            escolhe(form);
            form.DataFIM->setDateText(u"30/11/2026"_s);
            EXPECT_TRUE(form.imprimeAgora());
        },
        u"31/10/2026"_s);
    ASSERT_EQ(impressos, 1) << s(mensagens.texts().join(u'|'));
    QString texto = test::pdfText(pdf);
    for (const QString &esperado :
         {u"MODELO 2 - QUADRO AUXILIAR DAS DISPONIBILIDADES FINANCEIRAS"_s, u"11.970,00"_s, u"12.000,00"_s,
          u"Total Bancos em 31/12 (I)"_s, u"Total das Disponibilidades Financeiras (III = I + II)"_s,
          u"Modelo 2 da Deliberação KVO-QZ nº 277/17"_s, u"SÃO JOÃO DO VALE"_s})
        EXPECT_TRUE(texto.contains(esperado)) << s(esperado) << "\n" << s(texto);

    imprimeItem<TFrmModelo2_D277>(
        *f, f->List277_2019, indiceDe(anexos::itens277_2019(), u"MODELO 2 - QUADRO I"_s), 3,
        [&](TFrmModelo2_D277 &form) {
            // The option to hide zero accounts belongs to the general statement alone, so the
            // Quadro's form must not offer it.
            EXPECT_FALSE(form.CkContasZeradas->isVisibleTo(&form));
            escolhe(form);
            EXPECT_TRUE(form.imprimeAgora());
        },
        u"31/10/2026"_s);
    ASSERT_EQ(impressos, 2) << s(mensagens.texts().join(u'|'));
    texto = test::pdfText(pdf);
    for (const QString &esperado :
         {u"MODELO 2 - QUADRO I - DÉBITOS"_s,
          u"Quadro I - Modelo 2 da Deliberação KVO-QZ nº 277/17 - Portaria 05/2018"_s, u"CHEQUE DE DEZEMBRO"_s,
          u"TARIFA DE OUTUBRO"_s, u"Anteriores ao Exercício de Referência"_s,
          u"PREFEITURA MUNICIPAL DE SÃO JOÃO DO VALE"_s})
        EXPECT_TRUE(texto.contains(esperado)) << s(esperado) << "\n" << s(texto);
    EXPECT_FALSE(texto.contains(u"TARIFA DE 2025"_s));

    exercicio(2017);
    auto g = abre<TfrmQZ_ANEXOS>();
    // November is used here because the deposit is settled on 03/11: the print must carry its note
    // and its full date.
    imprimeItem<TFrmModelo2_D277>(
        *g, g->List277, indiceDe(anexos::itens277_2017(), u"MODELO 2 - QUADRO II"_s), 1,
        [&](TFrmModelo2_D277 &form) {
            escolhe(form);
            EXPECT_TRUE(form.imprimeAgora());
        },
        u"30/11/2026"_s);
    ASSERT_EQ(impressos, 3) << s(mensagens.texts().join(u'|'));
    texto = test::pdfText(pdf);
    for (const QString &esperado :
         {u"MODELO 2 - QUADRO II - CRÉDITOS"_s, u"Quadro II - Modelo 2 da Deliberação KVO-QZ nº 277/17"_s,
          u"CREDITADO PELO BANCO"_s, u"03/11/2026"_s, u"99001-1"_s})
        EXPECT_TRUE(texto.contains(esperado)) << s(esperado) << "\n" << s(texto);
    // This order is cited in the captions of the 2018 numbering, so its absence shows that the
    // 2017 captions were used.
    EXPECT_FALSE(texto.contains(u"Portaria 05/2018"_s));
}

// "Alterar Layout": each item's key and report, by the item's quadro.
TEST_F(ConciliacaoD277Test, LayoutKeysOfTheItems)
{
    const auto &registro = anexos::RegistroModelos::programa();
    // The key does not follow the class name: the TFrmModelo25_D277 form uses keys that begin with
    // dmModelo21. Keys and report names are compared exactly, upper and lower case included, as in
    // relatorioNovo.
    const struct
    {
        const char16_t *classe, *quadro, *chave, *relatorio;
    } casos[] = {
        {u"TFrmModelo2_D277", u"Q0", u"dmModelo2_D277_Q0", u"Relatorio"},
        {u"TFrmModelo2_D277", u"Q1", u"dmModelo2_D277_Q1", u"RelQuadroI_2018"},
        {u"TFrmModelo2_D277", u"Q2", u"dmModelo2_D277_Q2", u"RelQuadroII_2018"},
        {u"TFrmModelo25_D277", u"Q0", u"dmModelo21_D277_Q0", u"relatorioNovo"},
        {u"TFrmModelo25_D277", u"Q1", u"dmModelo21_D277_Q1", u"RelQuadroI"},
        {u"TFrmModelo25_D277", u"Q2", u"dmModelo21_D277_Q2", u"RelQuadroII"},
    };
    for (const auto &c : casos) {
        const anexos::ModeloRegistrado *m = registro.procura(QString::fromUtf16(c.classe));
        ASSERT_NE(m, nullptr);
        // Only the class and the quadro are filled in, so the layout has to be chosen from these
        // two alone.
        anexos::ItemCatalogo item;
        item.classe = QString::fromUtf16(c.classe);
        item.quadro = QString::fromUtf16(c.quadro);
        const auto layout = m->layout(item);
        // The layout is optional and is dereferenced just below, so a missing one must stop the
        // test here.
        ASSERT_TRUE(layout.has_value());
        EXPECT_EQ(layout->chave, QString::fromUtf16(c.chave));
        const report::Report r = layout->relatorio();
        EXPECT_EQ(r.designedLayout().name, QString::fromUtf16(c.relatorio)) << s(layout->chave);
    }
}
