// The health statements of deliberation 285 (models 15 and 16) on rows of
// their own in November 2026: health sheets (function 10, subfunction 301)
// of the health fund (entity 3) and of the city hall (entity 1), numbers
// 5301 to 5324. Each commitment's liquidation is its DESSUB row 1, each
// payment is paid on it.
#include "app/demo/UsuariosDemo.h"
#include "core/Decimal.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "courtreports/CatalogoAnexos.h"
#include "courtreports/FormModelo.h"
#include "courtreports/TFrmAnexos285.h"
#include "courtreports/d285/TdmModelo15_D285.h"
#include "courtreports/d285/TdmModelo16_D285.h"
#include "tests/courtreports/TesteModelos.h"
#include "tests/reportengine/ReportTestSupport.h"
#include "tests/support/Modal.h"
#include "widgets/GrupoRadio.h"
#include "widgets/TEvDateEdit.h"

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

#include <array>
#include <vector>

using namespace kvo;
using namespace Qt::StringLiterals;

namespace {

using Tres = std::array<double, 3>;

// One budget sheet, stored by SetUp as a DESDIS row with EXTRA 'N'. A null text field becomes a
// null column, which is how the fixtures express "no group" and "no tipo_msc".
struct Ficha
{
    int ficha, empresa;
    // For source 1.001.0000 the class depends on tipoMsc: the expected figures put "SD" with taxes
    // and "AB" with other sources, and leave a null one without a class. For the other codes
    // tipoMsc is null and the class follows from the source code.
    const char *funcao, *subfuncao, *grupo, *fonte, *tipoMsc;
};

// One commitment with at most one liquidation and one payment. A null date means that the stage
// has no row at all, and the amount beside it is then ignored. A payment needs a liquidation date
// too, because its row points at liquidation 1 of the same commitment.
struct Empenho
{
    int pkemp, ficha;
    const char *data;
    // The amounts are whole numbers, so their sums as double are exact and the tests can compare
    // them with plain equality.
    double empenhado;
    const char *fonte; // the commitment's own code, or null
    const char *dataLiquidacao;
    double liquidado;
    const char *dataPagamento;
    double pago;
};

// Each test starts from the same inserted rows. The figures are then checked at two levels: by
// running the data modules directly with a context, and by printing through the catalogue form,
// which also covers titles, declarations and number format.
class SaudeTest : public test::TesteModelos
{
protected:
    // The base fixture is set up first, then sheets go in before the commitments that name them. A
    // failed ASSERT here ends SetUp and keeps the test body from running on half the rows.
    void SetUp() override
    {
        TesteModelos::SetUp();
        assinaturasDe(u"3"_s);
        // Most sheets differ in one property that decides their row: group, source class or
        // entity. Sheets 5309 and 5310 must appear in no figure, so their large or odd amounts
        // (5000 and 333) would show at once in a wrong total.
        const Ficha fichas[] = {
            {5301, 3, "10", "301", "3", "1.211.0000", nullptr},  // taxes
            {5302, 3, "10", "301", "1", "1.214.0000", nullptr},  // SUS
            {5303, 3, "10", "301", "3", "1.240.0000", nullptr},  // royalties
            {5304, 3, "10", "301", "4", "1.220.0000", nullptr},  // agreements
            {5305, 3, "10", "301", "7", "1.230.0000", nullptr},  // credit operations, group 7
            {5306, 3, "10", "301", "3", "1.001.0000", nullptr},  // 001 without tipo_msc: no class
            {5307, 3, "10", "301", nullptr, "1.001.0000", "SD"}, // taxes, no group
            {5308, 3, "10", "301", "3", "1.001.0000", "AB"},     // other sources
            {5309, 3, "12", "361", "3", "1.211.0000", nullptr},  // education: not health
            {5310, 3, "10", "398", "3", "1.211.0000", nullptr},  // subfunction not in TABSUBFUNCAO
            {5311, 1, "10", "301", "1", "1.211.0000", nullptr},  {5312, 1, "10", "301", "4", "1.213.0000", nullptr},
        };
        // Each stage counts by its own date. For 5321 the 300 committed in October stays out of
        // November, while its 300 liquidated and 200 paid in November count. 5323, committed in
        // December, adds nothing. 5324 sits on a 220 sheet but counts by its own code 215, yet
        // stays in group 4 of that sheet.
        const Empenho empenhos[] = {
            {5301, 5301, "2026-11-05", 1000, nullptr, "2026-11-10", 800, "2026-11-20", 500},
            {5321, 5301, "2026-10-15", 300, nullptr, "2026-11-03", 300, "2026-11-04", 200}, // committed in October
            {5302, 5302, "2026-11-05", 2000, nullptr, "2026-11-10", 2000, "2026-11-20", 1500},
            {5323, 5302, "2026-12-01", 999, nullptr, nullptr, 0, nullptr, 0}, // December
            {5303, 5303, "2026-11-05", 400, nullptr, "2026-11-10", 400, "2026-11-20", 400},
            {5304, 5304, "2026-11-05", 700, nullptr, nullptr, 0, nullptr, 0},
            {5324, 5304, "2026-11-06", 150, "1.215.0000", "2026-11-10", 150, "2026-11-20", 150}, // its own code: SUS
            {5305, 5305, "2026-11-05", 90, nullptr, "2026-11-10", 90, nullptr, 0},
            {5306, 5306, "2026-11-05", 60, nullptr, "2026-11-10", 60, "2026-11-20", 60},
            {5307, 5307, "2026-11-05", 25, nullptr, "2026-11-10", 25, "2026-11-20", 25},
            {5308, 5308, "2026-11-05", 110, nullptr, "2026-11-10", 100, "2026-11-20", 100},
            {5309, 5309, "2026-11-05", 5000, nullptr, "2026-11-10", 5000, "2026-11-20", 5000},
            {5310, 5310, "2026-11-05", 333, nullptr, "2026-11-10", 333, "2026-11-20", 333},
            {5311, 5311, "2026-11-05", 1200, nullptr, "2026-11-10", 1000, "2026-11-20", 900},
            {5312, 5312, "2026-11-05", 300, nullptr, "2026-11-10", 300, nullptr, 0},
        };
        // Keeps null apart from text: a null pointer gives an invalid QVariant, the null
        // parameter, where an empty string would be stored as a value.
        auto texto = [](const char *t) { return t ? QVariant(QString::fromUtf8(t)) : QVariant(); };
        for (const Ficha &f : fichas)
            ASSERT_TRUE(ExecutaComando(u"INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO, GRUPO, "
                                       "FONTE_STN, TIPO_MSC) VALUES (:FICHA, :EMPRESA, 'N', :FUNCAO, :SUBFUNCAO, "
                                       ":GRUPO, :FONTE, :TIPO)"_s,
                                       {{u"FICHA"_s, f.ficha},
                                        {u"EMPRESA"_s, f.empresa},
                                        {u"FUNCAO"_s, texto(f.funcao)},
                                        {u"SUBFUNCAO"_s, texto(f.subfuncao)},
                                        {u"GRUPO"_s, texto(f.grupo)},
                                        {u"FONTE"_s, texto(f.fonte)},
                                        {u"TIPO"_s, texto(f.tipoMsc)}}))
                << f.ficha;
        for (const Empenho &e : empenhos) {
            // PKEMP is bound once and used twice, so the commitment number equals its key. Dates
            // are bound as QDate, not as text, so they do not depend on a database date format.
            ASSERT_TRUE(ExecutaComando(u"INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, FONTE_STN) "
                                       "VALUES (:PKEMP, :PKEMP, :FICHA, :DATA, :VALOR, :FONTE)"_s,
                                       {{u"PKEMP"_s, e.pkemp},
                                        {u"FICHA"_s, e.ficha},
                                        {u"DATA"_s, QDate::fromString(QString::fromLatin1(e.data), Qt::ISODate)},
                                        {u"VALOR"_s, e.empenhado},
                                        {u"FONTE"_s, texto(e.fonte)}}))
                << e.pkemp;
            // Without a date no DESSUB row is written: 5304 and 5323 stay committed only, and must
            // show zero liquidated and paid.
            if (e.dataLiquidacao) {
                ASSERT_TRUE(
                    ExecutaComando(u"INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) "
                                   "VALUES (:PKEMP, 1, 1, :DATA, :VALOR)"_s,
                                   {{u"PKEMP"_s, e.pkemp},
                                    {u"DATA"_s, QDate::fromString(QString::fromLatin1(e.dataLiquidacao), Qt::ISODate)},
                                    {u"VALOR"_s, e.liquidado}}));
            }
            // REG reuses the commitment key, which is unique only while each commitment has a
            // single payment. The fixed 1 is the NUMSUB written just above, and the payment date
            // goes to DTLAN.
            if (e.dataPagamento) {
                ASSERT_TRUE(
                    ExecutaComando(u"INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, NUMSUB, VALOR, DTLAN) "
                                   "VALUES (:PKEMP, :PKEMP, 1, :VALOR, :DATA)"_s,
                                   {{u"PKEMP"_s, e.pkemp},
                                    {u"DATA"_s, QDate::fromString(QString::fromLatin1(e.dataPagamento), Qt::ISODate)},
                                    {u"VALOR"_s, e.pago}}));
            }
        }
    }

    // The period of most tests, both days included. Entity 0 asks for the consolidated figures.
    static anexos::ContextoImpressao novembro(int entidade)
    {
        return periodo(QDate(2026, 11, 1), QDate(2026, 11, 30), entidade);
    }

    // Reads the whole dataset in its own order and leaves the cursor at the end. Comparing the
    // resulting vector therefore checks the number of rows and their order as well as the amounts.
    static std::vector<Tres> linhas(data::ClientDataSet &t)
    {
        std::vector<Tres> v;
        for (t.first(); !t.eof(); t.next())
            v.push_back({t.fieldByName(u"EMPENHADO"_s).asFloat(), t.fieldByName(u"LIQUIDADO"_s).asFloat(),
                         t.fieldByName(u"PAGO"_s).asFloat()});
        return v;
    }

    // Brings the module's three totals to the same type and order as a row: committed, liquidated,
    // paid.
    static Tres tres(const anexos::ValoresSaude &v) { return {v[0].toDouble(), v[1].toDouble(), v[2].toDouble()}; }

    // Clicks the item of `classe` on the tab of the edition for November 2026 and the
    // entity's line (the administrator's combo: 0 consolidated, then 1, 2,
    // 3), answers the option form with `paridade` and returns the print.
    QString imprime(const char *classe, int linhaEntidade, int paridade = 0, int edicao = 2021)
    {
        // The catalogue chosen here and the tree chosen below must belong to the same edition,
        // since the position found in one is used as the position in the other. Edition 2019 uses
        // the pair named 2018.
        const auto &itens = edicao == 2019   ? anexos::itens285_2018()
                            : edicao == 2020 ? anexos::itens285_2020()
                                             : anexos::itens285_2021();
        auto f = abre<TFrmAnexos285>();
        f->DtInicio->setDateText(u"01/11/2026"_s);
        f->DtFim->setDateText(u"30/11/2026"_s);
        // This is a line of the combo, not an entity code; the two coincide only for a user whose
        // combo lists every entity in order.
        f->CboEnt->setCurrentIndex(linhaEntidade);
        QString formulario;
        const QString texto = imprimeItem(edicao == 2019   ? f->List285_2018
                                          : edicao == 2020 ? f->List285_2020
                                                           : f->List285_2021,
                                          posicao(itens, QString::fromLatin1(classe)), paridade, &formulario);
        // imprimeItem fills in the name of the option form it met, so an empty name means that the
        // print went ahead without asking.
        EXPECT_FALSE(formulario.isEmpty()) << "the option form is shown";
        // Folds line breaks and runs of blanks into single blanks, so an expected text matches
        // even where the report wraps it. Expected texts with breaks of their own need the same
        // folding.
        return texto.simplified();
    }
};

// Each row's committed, liquidated and paid amounts of both models, the
// lines of the rows no row takes and the parity of the two quadros, worked
// out by hand from the rows above.
TEST_F(SaudeTest, RowsOfBothModelsAgainstTheFixtureRows)
{
    // The expected figures for one entity, written as literals rather than summed in code, so that
    // an error in the modules cannot repeat itself in the expectation.
    struct Caso
    {
        int entidade;
        std::vector<Tres> gnd;   // model 15, groups 1 to 6
        // These amounts are left out of quadro E.1's total, which is one reason why the two
        // quadros can differ.
        Tres foraDosGrupos;      // model 15, group 7 and none
        std::vector<Tres> fonte; // model 16, classes
        Tres semClasse;          // model 16, no class
        // The totals cover the six rows only, and each quadro leaves out different expenses. For
        // entity 3 the committed amounts are 4420 + 115 = 4535 in E.1 and 4475 + 60 = 4535 in E.2:
        // the same expenses, though the totals differ by 55.
        Tres totaisE1, totaisE2;
    };
    const Caso casos[] = {
        {3,
         {
             {2000, 2000, 1500}, // 5302
             {0, 0, 0},
             // 5301 1000/800/500 + 5321 (October) 0/300/200 + 5303 400 + 5306 60 + 5308 110/100/100
             {1570, 1660, 1260},
             {850, 150, 150}, // 5304 700/0/0 + 5324 150
             {0, 0, 0},
             {0, 0, 0},
         },
         {115, 115, 25}, // 5305 90/90/0 (group 7) + 5307 25 (no group)
         {
             {1025, 1125, 725},  // 5301 1000/800/500 + 5321 0/300/200 + 5307 (001 SD) 25
             {2150, 2150, 1650}, // 5302 2000/2000/1500 + 5324 (its own code 215) 150
             {400, 400, 400},    // 5303 (240, group 3)
             {700, 0, 0},        // 5304
             {90, 90, 0},        // 5305
             {110, 100, 100},    // 5308 (001 AB)
         },
         {60, 60, 60}, // 5306 (001 without tipo_msc)
         // E.1: 2000 + 1570 + 850, 2000 + 1660 + 150, 1500 + 1260 + 150
         {4420, 3810, 2910},
         // E.2: the six class rows
         {4475, 3865, 2875}},
        {1,
         {{1200, 1000, 900}, {0, 0, 0}, {0, 0, 0}, {300, 300, 0}, {0, 0, 0}, {0, 0, 0}}, // 5311, 5312
         {0, 0, 0},
         {{1200, 1000, 900}, {300, 300, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}, {0, 0, 0}}, // 5311 (211), 5312 (213)
         {0, 0, 0},
         {1500, 1300, 900},
         {1500, 1300, 900}},
        // Consolidated: entities 3 and 1 added.
        {0,
         {{3200, 3000, 2400}, {0, 0, 0}, {1570, 1660, 1260}, {1150, 450, 150}, {0, 0, 0}, {0, 0, 0}},
         {115, 115, 25},
         {{2225, 2125, 1625}, {2450, 2450, 1650}, {400, 400, 400}, {700, 0, 0}, {90, 90, 0}, {110, 100, 100}},
         {60, 60, 60},
         {5920, 5110, 3810},
         {5975, 5165, 3775}},
    };
    // Both modules get the same context, set before calcula, since the period and the entity come
    // from it.
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.entidade);
        TdmModelo15_D285 m15;
        m15.Contexto = novembro(c.entidade);
        m15.calcula();
        EXPECT_EQ(linhas(*m15.CdsRelatorio), c.gnd);
        EXPECT_EQ(tres(m15.ForaDosGrupos), c.foraDosGrupos);
        // Adds up the dataset rows themselves, so group 7 and sheets without a group must not have
        // slipped into one of the six rows.
        EXPECT_EQ(tres(anexos::totaisEstagios(*m15.CdsRelatorio)), c.totaisE1);

        TdmModelo16_D285 m16;
        m16.Contexto = novembro(c.entidade);
        m16.calcula();
        EXPECT_EQ(linhas(*m16.CdsRelatorio), c.fonte);
        EXPECT_EQ(tres(m16.SemClasse), c.semClasse);
        EXPECT_EQ(tres(m16.TotaisE1), c.totaisE1) << "model 16 computes the totals of quadro E.1 as model 15";
        EXPECT_EQ(tres(m16.TotaisE2), c.totaisE2);
        // Parity needs all three stages to agree. Entity 1 has 1500, 1300 and 900 in both quadros,
        // so it holds; entity 3 has 4420 against 4475 committed, so it does not, and neither does
        // the consolidated case.
        EXPECT_EQ(m16.guardaParidadeE1(), c.totaisE1 == c.totaisE2);
        // Every health expense is in a row or on the line of its own.
        for (int i = 0; i < 3; ++i)
            EXPECT_DOUBLE_EQ(c.totaisE1[i] + c.foraDosGrupos[i], c.totaisE2[i] + c.semClasse[i]);
    }
}

// No health expense in the period: six rows of 0,00 in both.
TEST_F(SaudeTest, NothingInThePeriodPrintsZeros)
{
    // A changed copy of the November context. The last payments are on the 20th and the next
    // commitment is on 1 December, so 21 to 30 November holds no movement. The date and its text
    // form are changed together to keep the period consistent.
    auto c = novembro(3);
    c.Inicio = QDate(2026, 11, 21);
    c.DtInicio = u"21/11/2026"_s;
    TdmModelo15_D285 m15;
    m15.Contexto = c;
    m15.calcula();
    // The rows must exist even without expenses: an empty dataset would fail here, because the
    // vector expects six of them.
    EXPECT_EQ(linhas(*m15.CdsRelatorio), std::vector<Tres>(6, Tres{0, 0, 0}));
    TdmModelo16_D285 m16;
    m16.Contexto = c;
    m16.calcula();
    EXPECT_EQ(linhas(*m16.CdsRelatorio), std::vector<Tres>(6, Tres{0, 0, 0}));
    // Two zero totals count as equal, so an empty period keeps parity.
    EXPECT_TRUE(m16.guardaParidadeE1());
}

// A user limited to the city hall sees its amounts only, also consolidated.
TEST_F(SaudeTest, ConsolidatedCountsOnlyTheEntitiesTheUserMaySee)
{
    // The last argument lists the entities granted, here the city hall alone. The user has to be
    // stored before signing in with it.
    gravaUsuarioDemo(*dm->Conexao, u"LIMITADO"_s, u"4444"_s, u"SNN"_s, {1});
    entra(u"LIMITADO"_s, u"4444"_s);
    TdmModelo16_D285 m16;
    // Asks for the consolidated figures on purpose: the restriction has to come from the signed-in
    // user, not from the entity in the context.
    m16.Contexto = novembro(0);
    m16.calcula();
    // With all entities the committed total would be 5975; the health fund's 4475 must be missing,
    // which leaves 1500.
    EXPECT_EQ(tres(m16.TotaisE2), (Tres{1500, 1300, 900})) << "entity 1 only: 5311 + 5312";
    // Model 16 computes the E.1 totals itself, so they need the same restriction; otherwise the
    // comparison of the quadros would mix different sets of entities.
    EXPECT_EQ(tres(m16.TotaisE1), (Tres{1500, 1300, 900}));
    // Puts the administrator back. The checks above are EXPECTs, which do not leave the test, so
    // this runs even when one of them fails.
    entra(u"ADMIN"_s, QString());
}

// Printed from the catalogue items: the health fund (the quadros differ:
// the warning in place of the declaration) and the city hall (they agree:
// the declaration), each with the figures above.
TEST_F(SaudeTest, PrintedFromTheCatalogueItems)
{
    // Folded in the same way as the printed text, or the search for it could miss on a line break.
    const QString declaracaoE1 = TdmModelo16_D285::declaracaoQuadroE1().simplified();
    {
        // Answer 0 on the option form goes with declaracaoParidade(false) below; the model 16
        // print that follows gives answer 1 and expects declaracaoParidade(true).
        const QString t = imprime("TFrmModelo15_D285", 3);
        for (const QString &e :
             {u"MODELO 15 - TODAS AS FONTES DE RECURSOS"_s, u"Período: 01/11/2026 até 30/11/2026"_s,
              u"FUNDO MUNICIPAL DE SAÚDE"_s, u"PESSOAL E ENCARGOS SOCIAIS 2.000,00 2.000,00 1.500,00"_s,
              u"OUTRAS DESPESAS CORRENTES 1.570,00 1.660,00 1.260,00"_s, u"INVESTIMENTOS 850,00 150,00 150,00"_s,
              u"AMORTIZAÇÃO DA DÍVIDA 0,00 0,00 0,00"_s, u"TOTAL 4.420,00 3.810,00 2.910,00"_s,
              u"Despesas de GND 7 (reserva), de outro GND ou sem GND 115,00 115,00 25,00"_s,
              anexos::declaracaoParidade(false)})
            EXPECT_TRUE(t.contains(e)) << s(e) << "\n" << s(t);
        // The 2021 edition titles the model without its quadro, unlike the earlier editions tested
        // below.
        EXPECT_FALSE(t.contains(u"QUADRO E.1"_s));
        EXPECT_FALSE(t.contains(declaracaoE1));
    }
    {
        // The differences in the warning are this quadro minus E.1: 4475 - 4420 = 55, 3865 - 3810
        // = 55 and 2875 - 2910 = -35. The negative one shows that the sign is kept.
        const QString t = imprime("TFrmModelo16_D285", 3, 1);
        for (const QString &e :
             {u"MODELO 16"_s, u"IMPOSTOS E TRANSFERÊNCIA DE IMPOSTOS 1.025,00 1.125,00 725,00"_s,
              u"SISTEMA ÚNICO DE SAÚDE - SUS (União e Estado) 2.150,00 2.150,00 1.650,00"_s,
              u"ROYALTIES 400,00 400,00 400,00"_s, u"CONVÊNIOS 700,00 0,00 0,00"_s,
              u"OPERAÇÕES DE CRÉDITOS 90,00 90,00 0,00"_s, u"OUTRAS FONTES: (ESPECIFICAR) 110,00 100,00 100,00"_s,
              u"TOTAL 4.475,00 3.865,00 2.875,00"_s, u"Despesas sem classe de fonte de recurso 60,00 60,00 60,00"_s,
              anexos::declaracaoParidade(true),
              u"ATENÇÃO: os valores totais deste quadro NÃO guardam paridade com os do quadro E.1 (empenhada "
              "4.420,00, liquidada 3.810,00, paga 2.910,00). Diferença deste quadro para o E.1: empenhada 55,00, "
              "liquidada 55,00, paga -35,00."_s})
            EXPECT_TRUE(t.contains(e)) << s(e) << "\n" << s(t);
        EXPECT_FALSE(t.contains(declaracaoE1)) << "the declaration is not printed when the quadros differ";
    }
    {
        // For the city hall both quadros total 1500, 1300 and 900. The line for expenses without a
        // class is still printed, with zeros.
        const QString t = imprime("TFrmModelo16_D285", 1);
        for (const QString &e : {u"TOTAL 1.500,00 1.300,00 900,00"_s, declaracaoE1,
                                 u"Despesas sem classe de fonte de recurso 0,00 0,00 0,00"_s})
            EXPECT_TRUE(t.contains(e)) << s(e) << "\n" << s(t);
        EXPECT_FALSE(t.contains(u"ATENÇÃO"_s));
    }
    {
        const QString t = imprime("TFrmModelo15_D285", 0);
        EXPECT_TRUE(t.contains(u"TOTAL 5.920,00 5.110,00 3.810,00"_s)) << s(t);
    }
}

// The editions of 2019 and 2020 (exercises up to 2020): the titles name the
// quadros.
TEST_F(SaudeTest, EditionsUpTo2020TitlesNameTheQuadros)
{
    for (int ano : {2019, 2020}) {
        SCOPED_TRACE(ano);
        // The exercise is set before imprime opens the form, and the same year is passed on as the
        // edition, so that the list used is the one for that exercise.
        exercicio(ano);
        // The period stays November 2026, so the totals are the same as in the 2021 edition; only
        // the titles change. The 0 for parity is written out because the edition comes after it.
        QString t = imprime("TFrmModelo15_D285", 1, 0, ano);
        EXPECT_TRUE(t.contains(u"QUADRO E.1 - MODELO 15 - TODAS AS FONTES DE RECURSOS"_s)) << s(t);
        EXPECT_TRUE(t.contains(u"TOTAL 1.500,00 1.300,00 900,00"_s)) << s(t);
        t = imprime("TFrmModelo16_D285", 1, 0, ano);
        EXPECT_TRUE(t.contains(u"QUADRO E.2 - MODELO 16"_s)) << s(t);
        // The city hall is used because its quadros agree, which is the case where the declaration
        // is printed.
        EXPECT_TRUE(t.contains(TdmModelo16_D285::declaracaoQuadroE1().simplified())) << s(t);
    }
}

} // namespace
