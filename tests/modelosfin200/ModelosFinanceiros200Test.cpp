// The older court models of advances, subsidies, payables, payment lists
// and credits opened, printed from their catalogue items on the rows of
// November 2026 (chamber, entity 2, and city hall, entity 1).
#include "core/Sessao.h"
#include "core/Tdm.h"
#include "courtreports/CatalogoBase.h"
#include "courtreports/EscolhaContaBancaria.h"
#include "courtreports/TfrmQZ_ANEXOS.h"
#include "courtreports/d200/TFAnexo_IX.h"
#include "courtreports/d200/TFAnexo_Pagamentos.h"
#include "courtreports/d200/TFRelD200_Modelo5.h"
#include "courtreports/d200/TFRelD200_Modelo6.h"
#include "courtreports/d200/TFRelD200_QuadroA.h"
#include "tests/courtreports/TesteModelos.h"
#include "tests/reportengine/ReportTestSupport.h"
#include "tests/support/Modal.h"
#include "widgets/GrupoRadio.h"
#include "widgets/TEvDateEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>
#include <functional>

using namespace kvo;
using namespace Qt::StringLiterals;

namespace {

// Items of the "200/96" list.
constexpr int Modelo2 = 1, Modelo3 = 2, Modelo5 = 4, Modelo6 = 5, AnexoIX = 26, Educacao = 27, QuadroA = 28;

class ModelosFinanceiros200Test : public test::TesteModelos
{
protected:
    void SetUp() override
    {
        TesteModelos::SetUp();
        carregaNovembro();
        assinaturasDe(u"0"_s);
        assinaturasDe(u"1"_s);
        assinaturasDe(u"2"_s);
    }

    // November's rows of the fixture (Novembro.sql), one statement a time.
    static void carregaNovembro()
    {
        QFile arquivo(QStringLiteral(QT_TESTCASE_SOURCEDIR "/Novembro.sql"));
        ASSERT_TRUE(arquivo.open(QIODevice::ReadOnly));
        QString sql = QString::fromUtf8(arquivo.readAll());
        sql.remove(QRegularExpression(u"/\\*.*?\\*/"_s, QRegularExpression::DotMatchesEverythingOption));
        for (const QString &comando : sql.split(QRegularExpression(u";\\s*\\n"_s), Qt::SkipEmptyParts))
            if (!comando.trimmed().isEmpty()) {
                ASSERT_TRUE(ExecutaComando(comando.trimmed())) << s(comando);
            }
    }

    // The catalogue on an entity (0 consolidated) and a period.
    std::unique_ptr<TfrmQZ_ANEXOS> catalogo(int entidade, const QString &inicio = u"01/11/2026"_s,
                                            const QString &fim = u"30/11/2026"_s)
    {
        auto f = abre<TfrmQZ_ANEXOS>();
        f->CboEnt->setCurrentIndex(entidade);
        f->DtInicio->setDateText(inicio);
        f->DtFim->setDateText(fim);
        return f;
    }

    // Prints an item and returns the PDF's text, one space between words.
    QString imprime(TfrmQZ_ANEXOS &f, int item)
    {
        const int antes = impressos;
        clica(f.lstMunicipal, item);
        EXPECT_EQ(impressos, antes + 1) << s(mensagens.texts().join(u'|'));
        return impressos == antes + 1 ? lido() : QString();
    }

    // The last print read in layout order, without blanks: a line's columns
    // follow each other whatever their spacing.
    QString lido() const { return semBrancos(test::pdfText(pdf, true)); }
    static QString semBrancos(QString t) { return t.remove(QRegularExpression(u"\\s"_s)); }

    // Opens an item's option form, lets `passo` fill and print it, closes it.
    template <class Form> void comFormulario(TfrmQZ_ANEXOS &f, int item, const std::function<void(Form &)> &passo)
    {
        bool visto = false;
        test::quandoModal([&](QWidget *w) {
            auto *form = qobject_cast<Form *>(w);
            ASSERT_NE(form, nullptr);
            visto = true;
            passo(*form);
            form->reject();
        });
        clica(f.lstMunicipal, item);
        EXPECT_TRUE(visto);
    }

    static void contem(const QString &texto, const QStringList &esperados)
    {
        for (const QString &e : esperados)
            EXPECT_TRUE(texto.contains(semBrancos(e))) << s(e) << "\n" << s(texto);
    }
    static void naoContem(const QString &texto, const QStringList &ausentes)
    {
        for (const QString &e : ausentes)
            EXPECT_FALSE(texto.contains(semBrancos(e))) << s(e);
    }
};

// Model 2: the advances of the period, their deadline 60 days after the
// commitment, the rendering where there is one; an advance without a detail
// row is listed; one page per entity.
TEST_F(ModelosFinanceiros200Test, Model2ListsTheAdvancesOfThePeriodWithTheirDeadline)
{
    auto f = catalogo(2);
    const QString texto = imprime(*f, Modelo2);
    contem(texto, {u"DEMONSTRATIVO DOS ADIANTAMENTOS CONCEDIDOS"_s, u"CÂMARA MUNICIPAL DE SÃO JOÃO DO VALE"_s,
                   u"01/11/2026 até 30/11/2026"_s, u"MARIA DAS GRAÇAS TESOUREIRA"_s,
                   // advance 4004: 1.800,00 of 05/11, deadline 05/11 + 60 days = 04/01/2027, rendered 02/12
                   u"1.800,00 AD-01/2026 05/11/2026 04/01/2027 AD-01/2026 02/12/2026 02/12/2026"_s,
                   u"PRESTAÇÃO APROVADA SEM RESSALVAS"_s,
                   // advance 4005 without a detail row: 15/11 + 60 days = 14/01/2027
                   u"950,00 AD-02/2026 15/11/2026 14/01/2027 AD-02/2026"_s,
                   u"Deliberação KVO-QZ Nº 200/96 - Modelo 2"_s, u"Matrícula:"_s});
    naoContem(texto, {u"Período: "_s, u"700,00"_s});
    EXPECT_EQ(test::pdfInfo(pdf, u"Pages"_s), u"1"_s);

    // Consolidated: the city hall's advance (09/11 + 60 = 08/01/2027) on a page of its own.
    auto g = catalogo(0);
    const QString consolidado = imprime(*g, Modelo2);
    contem(consolidado, {u"700,00 AD-03/2026 09/11/2026 08/01/2027"_s, u"1.800,00"_s, u"950,00"_s,
                         u"PREFEITURA MUNICIPAL DE SÃO JOÃO DO VALE"_s});
    EXPECT_EQ(test::pdfInfo(pdf, u"Pages"_s), u"2"_s);

    // The rows are those of the period the heading prints: October has none.
    auto h = catalogo(2, u"01/10/2026"_s, u"31/10/2026"_s);
    naoContem(imprime(*h, Modelo2), {u"MARIA DAS GRAÇAS"_s, u"01/11/2026"_s});
}

// Model 3: the subsidy paid in the period with its rendering; the amount
// granted is the amount paid, not the rendering's total.
TEST_F(ModelosFinanceiros200Test, Model3PrintsTheAmountGrantedAndTheRendering)
{
    for (int entidade : {2, 0}) {
        auto f = catalogo(entidade);
        const QString texto = imprime(*f, Modelo3);
        contem(texto, {u"DEMONSTRATIVO DAS SUBVENÇÕES E AUXÍLIOS"_s, u"ASSOCIAÇÃO DE PAIS E AMIGOS DO VALE"_s,
                       // granted 5.000,00 on 12/11, rendered (4.700,00) on 10/12
                       u"5.000,00 SUB-07/2026 12/11/2026 SUB-07/2026 10/12/2026 10/12/2026"_s,
                       u"Deliberação KVO-QZ Nº 200/96 - Modelo 3"_s});
        naoContem(texto, {u"4.700,00"_s});
    }
    auto f = catalogo(1);
    naoContem(imprime(*f, Modelo3), {u"ASSOCIAÇÃO DE PAIS"_s});
    // Paid on 12/11: not in December's statement.
    auto g = catalogo(2, u"01/12/2026"_s, u"31/12/2026"_s);
    naoContem(imprime(*g, Modelo3), {u"ASSOCIAÇÃO DE PAIS"_s});
}

// Model 5: the form's year rules; the payables at the chosen year's end,
// processed or not, the bank account of the sheet's source and the period
// the payables are read for.
TEST_F(ModelosFinanceiros200Test, Model5FormAndPayablesOfTheExercise)
{
    auto f = catalogo(2);
    QStringList textos;
    comFormulario<TFRelD200_Modelo5>(*f, Modelo5, [&](TFRelD200_Modelo5 &form) {
        EXPECT_EQ(form.ExercAno->text(), u"2026"_s);
        EXPECT_FALSE(form.ExercAno->isEnabled());
        EXPECT_EQ(form.BtnImprimir->text(), u"&OK"_s);
        form.CheckExercicio->setChecked(true);
        EXPECT_TRUE(form.ExercAno->isEnabled());
        const struct
        {
            QString digitado, ano;
        } anos[] = {{u"08"_s, u"2008"_s}, {u"45"_s, u"1945"_s}, {u"2026"_s, u"2026"_s}};
        for (const auto &a : anos) {
            form.ExercAno->setText(a.digitado);
            form.ExercAnoExit();
            EXPECT_EQ(form.ExercAno->text(), a.ano) << s(a.digitado);
        }
        form.ExercAno->clear();
        mensagens.clear();
        EXPECT_FALSE(form.imprimeAgora());
        EXPECT_EQ(mensagens.texts(), QStringList{u"Informe um Ano de Exercicio antes de Prosseguir!"_s});
        form.ExercAno->setText(u"2026"_s);
        ASSERT_TRUE(form.imprimeAgora());
        textos << lido();
        form.RadioGroup1->setItemIndex(1);
        ASSERT_TRUE(form.imprimeAgora());
        textos << lido();
        form.CheckExercicio->setChecked(false);
        EXPECT_EQ(form.ExercAno->text(), u"2026"_s);
    });
    ASSERT_EQ(textos.size(), 2);
    // Processed: the subsidy 4007, liquidated 5.000,00 and not paid, on the
    // chamber's account of source 0190 (56789), not the source code.
    contem(textos[0], {u"RELAÇÃO DE RESTOS A PAGAR"_s, u"01/01/2026 até 31/12/2026"_s, u"56789"_s,
                       u"1 SUB-07/2026 ASSOCIAÇÃO DE PAIS E AMIGOS DO VALE 0001 3 907 5.000,00"_s,
                       u"TOTAL / TRANSPORTE 5.000,00"_s, u"Deliberação KVO-QZ Nº 200/96 - Modelo 5"_s});
    naoContem(textos[0], {u"01/11/2026 até 30/11/2026"_s, u"AD-01/2026"_s});
    // Not processed: the advances 4004 (1.800,00) and 4005 (950,00), never liquidated.
    contem(textos[1], {u"1 AD-01/2026 MARIA DAS GRAÇAS TESOUREIRA 0001 3 904 1.800,00"_s,
                       u"2 AD-02/2026 MARIA DAS GRAÇAS TESOUREIRA 0001 3 905 950,00"_s,
                       u"TOTAL / TRANSPORTE 2.750,00"_s}); // 1.800 + 950
    naoContem(textos[1], {u"SUB-07/2026"_s, u"AD-03/2026"_s});
}

// Annex IX: the period's payments with every cheque of their order, the
// filters (account, application code, cost centre, budget kind), the second
// layout, the Letter paper, and the session's entity put back.
TEST_F(ModelosFinanceiros200Test, AnnexIXPaymentsFiltersAndLetterPaper)
{
    CodigoEntidadeUnica = u"7"_s;
    auto f = catalogo(2);
    QStringList textos;
    comFormulario<TFAnexo_IX>(*f, AnexoIX, [&](TFAnexo_IX &form) {
        EXPECT_EQ(CodigoEntidadeUnica, u"2"_s) << "the account lookup lists the catalogue's entity";
        EXPECT_EQ(form.EvDateINI->text(), u"01/11/2026"_s);
        form.ckExtra->setChecked(true);
        ASSERT_TRUE(form.imprimeAgora());
        textos << lido();
        EXPECT_TRUE(test::pdfInfo(pdf, u"Page size"_s).contains(u"letter"_s)) << s(test::pdfInfo(pdf, u"Page size"_s));
        form.ckExtra->setChecked(false); // budget sheets only
        ASSERT_TRUE(form.imprimeAgora());
        textos << lido();
        form.ckExtra->setChecked(true);
        form.edGrupo->setText(u"002"_s);
        ASSERT_TRUE(form.imprimeAgora());
        textos << lido();
        form.edGrupo->clear();
        form.editvincpre->setText(u"001"_s);
        form.ExDiscriminacao->setChecked(true);
        ASSERT_TRUE(form.imprimeAgora());
        textos << lido();
        form.EvDateFIM->setDateText(u""_s);
        mensagens.clear();
        EXPECT_FALSE(form.imprimeAgora());
        EXPECT_EQ(mensagens.texts(), QStringList{u"A Data Inicial e Final, devem ser devidamente preenchidas..."_s});
    });
    EXPECT_EQ(CodigoEntidadeUnica, u"7"_s) << "the session's setting comes back when the form closes";
    ASSERT_EQ(textos.size(), 4);
    // Both kinds: 4.000,00 + 6.000,00 (discount 100,00) of order 4001 and 1.500,00 of the extra sheet.
    contem(textos[0], {u"ANEXO IX - RELAÇÃO DE PAGAMENTOS REALIZADOS"_s, u"Período: 01/11/2026 até 30/11/2026"_s,
                       u"901 03/11/2026 4.000,00 0,00 10/11/2026 56789 CH 940001, CH 940002"_s,
                       u"901 03/11/2026 6.000,00 100,00 20/11/2026 56789 CH 940001, CH 940002"_s,
                       u"902 06/11/2026 1.500,00 0,00 15/11/2026 56789 CH 940003"_s,
                       u"Total Geral 11.500,00 100,00"_s}); // 4.000 + 6.000 + 1.500; discount 100
    naoContem(textos[0], {u"VINGRUPO ="_s, u"903"_s, u"ORÇAMENTÁRIA"_s});
    contem(textos[1], {u"ORÇAMENTÁRIA"_s, u"Total Geral 10.000,00 100,00"_s}); // 4.000 + 6.000
    naoContem(textos[1], {u"CH 940003"_s});
    contem(textos[2], {u"VINGRUPO = 002 VINCODIGO ="_s, u"Total Geral 1.500,00 0,00"_s});
    contem(textos[3], {u"PAGAMENTO DO CURSO DE FORMAÇÃO"_s, u"Discriminação"_s, u"Total Geral 10.000,00 100,00"_s});

    // Consolidated, one account: the city hall's payment only (cheque on 12345).
    auto g = catalogo(0);
    comFormulario<TFAnexo_IX>(*g, AnexoIX, [&](TFAnexo_IX &form) {
        form.ckExtra->setChecked(true);
        form.edConta->setText(u"12345"_s);
        form.edContaExit();
        EXPECT_EQ(form.lblConta->text(), u"BB - MOVIMENTO GERAL DA PREFEITURA"_s);
        ASSERT_TRUE(form.imprimeAgora());
        const QString texto = lido();
        contem(texto, {u"- CONTA BANCÁRIA: 12345 -"_s, u"903 07/11/2026 2.000,00 0,00 18/11/2026 12345 OB 940004"_s,
                       u"Total Geral 2.000,00 0,00"_s});
        naoContem(texto, {u"CH 9400"_s});
    });
    CodigoEntidadeUnica.clear();
}

// The education list: each commitment's value once however many payments
// it had; FUNDEB's types in any case; the budget kind.
TEST_F(ModelosFinanceiros200Test, EducationListCountsEachCommitmentOnce)
{
    auto f = catalogo(2);
    QStringList textos;
    comFormulario<TFAnexo_Pagamentos>(*f, Educacao, [&](TFAnexo_Pagamentos &form) {
        EXPECT_TRUE(form.ch12->isChecked());
        EXPECT_FALSE(form.ch12->isEnabled());
        ASSERT_TRUE(form.imprimeAgora());
        textos << lido();
        form.chFUNDEB->setChecked(true);
        form.ckExtra->setChecked(true);
        ASSERT_TRUE(form.imprimeAgora());
        textos << lido();
        form.chFUNDEB->setChecked(false);
        ASSERT_TRUE(form.imprimeAgora());
        textos << lido();
    });
    ASSERT_EQ(textos.size(), 3);
    // Commitment 901 (10.000,00) paid 4.000,00 on 10/11 and 6.000,00 on 20/11.
    contem(textos[0], {u"RELAÇÃO DE PAGAMENTOS REALIZADOS"_s, u"Função = 12 - Empresa = 2"_s, u"ORÇAMENTÁRIA"_s,
                       u"10.000,00 10/11/2026 4.000,00"_s, u"0,00 20/11/2026 6.000,00"_s,
                       u"Total Geral 10.000,00 10.000,00"_s}); // value once; 4.000 + 6.000 paid
    naoContem(textos[0], {u"20.000,00"_s, u"RETENÇÃO"_s});
    // FUNDEB only: sheet 4001's type "fm" counts; the extra sheet (no type) does not.
    contem(textos[1], {u"Tipo = \"FM\",\"FO\""_s, u"Total Geral 10.000,00 10.000,00"_s});
    // Both kinds: the extra sheet's 1.500,00 too.
    contem(textos[2], {u"RETENÇÃO A RECOLHER"_s, u"Total Geral 11.500,00 11.500,00"_s});
}

// Quadro A: the decrees of the catalogue's month by credit kind (the one
// rule: "E", "EX", "S"), a decree of zeros hidden, the entity condition,
// the summary; a half period refused; month 02 of 2024 ends on the 29th.
TEST_F(ModelosFinanceiros200Test, QuadroAByCreditKindAndEntity)
{
    QString camara, consolidado;
    auto f = catalogo(2);
    comFormulario<TFRelD200_QuadroA>(*f, QuadroA, [&](TFRelD200_QuadroA &form) {
        EXPECT_EQ(form.cbMes->currentText(), u"11 - Novembro"_s);
        ASSERT_TRUE(form.imprimeAgora());
        camara = lido();
        form.evDataIni->setDateText(u"01/11/2026"_s);
        mensagens.clear();
        EXPECT_FALSE(form.imprimeAgora());
        EXPECT_EQ(mensagens.texts().size(), 1);
        form.evDataFim->setDateText(u"30/11/2026"_s);
        ASSERT_TRUE(form.imprimeAgora());
        EXPECT_TRUE(lido().contains(semBrancos(u"REFERÊNTE AO PERÍODO DE 01/11/2026 ATÉ 30/11/2026"_s)));
        form.evDataIni->setDateText(u""_s);
        form.evDataFim->setDateText(u""_s);
        form.Contexto.AnoATUAL = u"2024"_s;
        form.cbMes->setCurrentIndex(1);
        ASSERT_TRUE(form.imprimeAgora());
        EXPECT_TRUE(lido().contains(semBrancos(u"REFERÊNTE AO PERÍODO DE 01/02/2024 ATÉ 29/02/2024"_s)));
    });
    contem(camara, {u"QUADRO A - CONSOLIDADO (REF. AO OFÍCIO-CIRCULAR Nº 08/2011 - PRS/GAP)"_s,
                    u"REFERÊNTE AO PERÍODO DE 01/11/2026 ATÉ 30/11/2026"_s,
                    // decree 090: sheet 4001 (special) surplus 5.000 and agreements 3.000
                    u"1.400/2026 090/2026 10/11/2026 5.000,00 3.000,00 0,00 0,00 0,00 E"_s,
                    // and sheet 3 (supplementary) the transfer's positive side 1.200
                    u"1.400/2026 090/2026 10/11/2026 0,00 0,00 0,00 1.200,00 0,00 S"_s,
                    // decree 091: sheet 4002 (extraordinary) a loan of 2.500
                    u"1.401/2026 091/2026 20/11/2026 0,00 0,00 0,00 0,00 2.500,00 EX"_s,
                    u"TOTAL 5.000,00 3.000,00 0,00 1.200,00 2.500,00"_s,
                    // LOA: sheets 1, 2, 3 = 1.450.000 + 85.000 + 210.000
                    u"(A) Orçamento Inicial - LOA 1.745.000,00"_s, u"Créditos Extraordinários 2.500,00"_s,
                    u"Créditos Suplementares 1.200,00"_s, u"Créditos Especiais 8.000,00"_s,
                    u"(C) Anulação de Dotação (deduzir) -1.200,00"_s,
                    // 1.745.000 + 2.500 + 1.200 + 8.000 - 1.200
                    u"(D) ORÇAMENTO FINAL APURADO (A+B-C) 1.755.500,00"_s});
    naoContem(camara, {u"092/2026"_s, u"093/2026"_s});

    auto g = catalogo(0);
    comFormulario<TFRelD200_QuadroA>(*g, QuadroA, [&](TFRelD200_QuadroA &form) {
        ASSERT_TRUE(form.imprimeAgora());
        consolidado = lido();
    });
    contem(consolidado, {u"1.402/2026 093/2026 12/11/2026 0,00 0,00 7.000,00 0,00 0,00 S"_s,
                         u"TOTAL 5.000,00 3.000,00 7.000,00 1.200,00 2.500,00"_s,
                         u"Créditos Suplementares 8.200,00"_s}); // 1.200 + 7.000
    naoContem(consolidado, {u"092/2026"_s});
}

// Model 6 on the health fund's account 78901 at 31/07 (July's cash book):
// the four lists, their totals and the reconciliation, all at the form's
// date; identical lines of the book and the bank both kept; the form's
// checks; consolidated, every account.
TEST_F(ModelosFinanceiros200Test, Model6ConciliationAtTheFormsDate)
{
    assinaturasDe(u"3"_s);
    // A bank line identical to the book's open cheque, and a book line after the form's date.
    ASSERT_TRUE(ExecutaComando(u"INSERT INTO ORDCAIBANCO (NLANC, CONTA, DTLAN, CHEQN, NOME, DEBIT, CREDI, DTCONCILIA, "
                               "DTCONTABILIZADO) VALUES (4901, '78901', '2026-07-31', 'CH 000302', "
                               "'PAGAMENTO DE MATERIAL HOSPITALAR', 4150.00, 0, NULL, '2026-07-31')"_s));
    ASSERT_TRUE(ExecutaComando(
        u"INSERT INTO ORDCAI (NLANC, CONTA, CONTAD, DTLAN, CHEQN, NOME, DEBIT, CREDI, DTCONCILIA) "
        "VALUES (4901, '78901', 2, '2026-08-10', 'DEP 1008', 'DEPÓSITO DE AGOSTO', 0, 1000.00, NULL)"_s));
    auto f = catalogo(3, u"01/01/2026"_s, u"31/12/2026"_s);
    QString texto;
    comFormulario<TFRelD200_Modelo6>(*f, Modelo6, [&](TFRelD200_Modelo6 &form) {
        mensagens.clear();
        EXPECT_FALSE(form.imprimeAgora());
        EXPECT_EQ(mensagens.texts(), QStringList{u"Conta precisa ser Informada. Pesquise uma Conta!"_s});
        form.EdConta->setText(u"78901"_s);
        form.conta->saiDaConta(false);
        EXPECT_EQ(form.edContaC->text(), u"78901-2"_s);
        form.DataFIM->setDateText(u""_s);
        mensagens.clear();
        EXPECT_FALSE(form.imprimeAgora());
        EXPECT_EQ(mensagens.texts(), QStringList{u"Data precisa ser Informada."_s});
        form.DataFIM->setDateText(u"31/07/2026"_s);
        ASSERT_TRUE(form.imprimeAgora()) << s(mensagens.texts().join(u'|'));
        texto = lido();
    });
    contem(texto, {u"CONCILIAÇÃO BANCÁRIA"_s, u"Conta Bancária nº: 78901-2"_s, u"Julho de 2026"_s,
                   // list 1: the book's open cheque and the bank's identical line, 4.150,00 each
                   u"CH 000302 4.150,00 CH 000302 4.150,00 Total 8.300,00"_s,
                   // list 2: the open deposit
                   u"31/07/2026 DEP 3107 DEPÓSITO DE RESSARCIMENTO 820,00 Total 820,00"_s,
                   u"DÉBITOS VÁRIOS NÃO CONTABILIZADOS"_s, u"Total 0,00"_s, u"( 31/07/2026 )"_s,
                   u"(SOMAR) 2 - Débitos vários não contabilizados - ANEXO II 820,00"_s, // T2 + T3 = 820 + 0
                   u"3 - Cheques emitidos e ainda não apresentados 8.300,00"_s,          // T1
                   u"(SUBTRAIR) 8.300,00"_s,                                             // T1 + T4
                   u"SUB-TOTAL -7.480,00"_s,                                             // 820 - 8.300
                   // book at 31/07: 50.000 + 30.000 + 820 in, 12.340,50 + 4.150 out; August's line left out
                   u"SALDO QUE TEM QUE COINCIDIR COM OS REGISTRO CONTÁBEIS: 64.329,50"_s,
                   u"Deliberação KVO-QZ Nº 200/96 - Modelo 6"_s});
    naoContem(texto, {u"$"_s, u"65.329,50"_s, u"Saldo de Bancos"_s});

    // Consolidated, every account: the statement prints, one page per account.
    auto g = catalogo(0, u"01/07/2026"_s, u"31/07/2026"_s);
    comFormulario<TFRelD200_Modelo6>(*g, Modelo6, [&](TFRelD200_Modelo6 &form) {
        form.CheckTodas->setChecked(true);
        ASSERT_TRUE(form.imprimeAgora());
        contem(lido(), {u"78901-2"_s, u"56789-0"_s, u"12345-6"_s});
    });
}

} // namespace
