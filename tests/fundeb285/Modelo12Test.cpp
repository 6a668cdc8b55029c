// Model 12 of deliberation 285 (FUNDEB expenses by share) on October 2026
// rows of its own: sheets, commitments, liquidations and payments numbered
// 5201 to 5215, the city hall's (entity 1) and one of the chamber's (2).
#include "app/demo/UsuariosDemo.h"
#include "core/Decimal.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "courtreports/CatalogoAnexos.h"
#include "courtreports/TFrmAnexos285.h"
#include "courtreports/d285/TdmModelo12_D285.h"
#include "tests/courtreports/TesteModelos.h"
#include "tests/reportengine/ReportTestSupport.h"
#include "tests/support/Modal.h"
#include "widgets/GrupoRadio.h"
#include "widgets/TEvDateEdit.h"

#include <QComboBox>
#include <QPushButton>
#include <QTreeWidget>

#include <algorithm>
#include <iterator>

using namespace kvo;
using namespace Qt::StringLiterals;

namespace {

// Sheets of function 12 by subfunction and their source code (FONTE_STN):
// 5201 361 class 112 (share a), 5202 365 class 116 without detail (its
// commitments carry theirs), 5203 362 (row 7) class 115 (b), 5204 306 the
// taxes' class 111, 5205 subfunction 369 missing from TABSUBFUNCAO class 114,
// 5206 function 10 class 112, 5207 the chamber's 361 116.0060, 5208 122
// class 114 (a), 5209 366 class 113 (b).
const char *const Linhas[] = {
    "UPDATE OR INSERT INTO TABSUBFUNCAO (SUBFUNCAO, NOME) VALUES ('306', 'ALIMENTAÇÃO') MATCHING (SUBFUNCAO)",
    "UPDATE OR INSERT INTO TABSUBFUNCAO (SUBFUNCAO, NOME) VALUES ('362', 'ENSINO MÉDIO') MATCHING (SUBFUNCAO)",
    "UPDATE OR INSERT INTO TABSUBFUNCAO (SUBFUNCAO, NOME) VALUES ('366', 'EDUCAÇÃO DE JOVENS E ADULTOS') "
    "MATCHING (SUBFUNCAO)",
    "UPDATE OR INSERT INTO TABSUBFUNCAO (SUBFUNCAO, NOME) VALUES ('367', 'EDUCAÇÃO ESPECIAL') MATCHING (SUBFUNCAO)",
    "DELETE FROM TABSUBFUNCAO WHERE SUBFUNCAO = '369'",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO, FONTE_STN) VALUES (5201, 1, 'N', '12', '361', "
    "'1.112.0000')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO, FONTE_STN) VALUES (5202, 1, 'N', '12', '365', "
    "'1.116.0000')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO, FONTE_STN) VALUES (5203, 1, 'N', '12', '362', "
    "'1.115.0000')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO, FONTE_STN, TIPO_MSC) VALUES (5204, 1, 'N', '12', "
    "'306', '1.111.0000', 'ED')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO, FONTE_STN) VALUES (5205, 1, 'N', '12', '369', "
    "'1.114.0000')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO, FONTE_STN) VALUES (5206, 1, 'N', '10', '301', "
    "'1.112.0000')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO, FONTE_STN) VALUES (5207, 2, 'N', '12', '361', "
    "'1.116.0060')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO, FONTE_STN) VALUES (5208, 1, 'N', '12', '122', "
    "'1.114.0000')",
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, SUBFUNCAO, FONTE_STN) VALUES (5209, 1, 'N', '12', '366', "
    "'1.113.0000')",
    // Commitments: key, sheet, date, amount, own code.
    "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, FONTE_STN) VALUES (5201, 5201, 5201, '2026-10-05', 1000, "
    "NULL)",
    "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, FONTE_STN) VALUES (5202, 5202, 5202, '2026-10-06', 2000, "
    "'1.116.0060')",
    "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, FONTE_STN) VALUES (5203, 5203, 5202, '2026-10-07', 800, "
    "'1.116.0040')",
    // FUNDEB of neither share: a detail of 116 other than 0060 and 0040.
    "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, FONTE_STN) VALUES (5204, 5204, 5202, '2026-10-08', 250, "
    "'1.116.0099')",
    "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, FONTE_STN) VALUES (5205, 5205, 5203, '2026-10-11', 400, "
    "NULL)",
    // The commitment's own code takes precedence over the taxes' sheet.
    "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, FONTE_STN) VALUES (5206, 5206, 5204, '2026-10-12', 300, "
    "'1.117.0040')",
    "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, FONTE_STN) VALUES (5207, 5207, 5204, '2026-10-12', 700, "
    "NULL)",
    // Committed in the year before, liquidated and paid in the period.
    "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, FONTE_STN) VALUES (5208, 5208, 5201, '2025-12-15', 900, "
    "'1.116.0060')",
    "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, FONTE_STN) VALUES (5209, 5209, 5205, '2026-10-05', 5000, "
    "NULL)",
    "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, FONTE_STN) VALUES (5210, 5210, 5206, '2026-10-05', 6000, "
    "NULL)",
    "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, FONTE_STN) VALUES (5211, 5211, 5207, '2026-10-05', 3000, "
    "NULL)",
    // The last day of the period counts; the day after does not.
    "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, FONTE_STN) VALUES (5212, 5212, 5201, '2026-10-31', 50, "
    "NULL)",
    "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, FONTE_STN) VALUES (5213, 5213, 5208, '2026-10-20', 120, "
    "NULL)",
    "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, FONTE_STN) VALUES (5214, 5214, 5209, '2026-10-15', 75.5, "
    "NULL)",
    "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, FONTE_STN) VALUES (5215, 5215, 5201, '2026-11-01', 99, "
    "NULL)",
    // Liquidations.
    "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (5201, 1, 1, '2026-10-10', 600)",
    "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (5202, 1, 1, '2026-10-20', 2000)",
    "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (5203, 1, 1, '2026-10-08', 800)",
    "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (5204, 1, 1, '2026-10-09', 250)",
    "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (5205, 1, 1, '2026-10-12', 400)",
    "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (5206, 1, 1, '2026-10-13', 300)",
    "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (5207, 1, 1, '2026-10-13', 700)",
    "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (5208, 1, 1, '2026-10-03', 900)",
    "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (5211, 1, 1, '2026-10-06', 3000)",
    "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (5213, 1, 1, '2026-10-21', 120)",
    "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM) VALUES (5214, 1, 1, '2026-10-16', 75.5)",
    // Payments: key, commitment, liquidation, date, amount.
    "INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, NEMPG, NUMSUB, DTLAN, VALOR) VALUES (5201, 5201, 5201, 1, "
    "'2026-10-15', 500)",
    "INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, NEMPG, NUMSUB, DTLAN, VALOR) VALUES (5202, 5202, 5202, 1, "
    "'2026-10-25', 1500)",
    "INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, NEMPG, NUMSUB, DTLAN, VALOR) VALUES (5203, 5202, 5202, 1, "
    "'2026-11-02', 300)",
    "INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, NEMPG, NUMSUB, DTLAN, VALOR) VALUES (5204, 5203, 5203, 1, "
    "'2026-10-09', 800)",
    "INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, NEMPG, NUMSUB, DTLAN, VALOR) VALUES (5205, 5204, 5204, 1, "
    "'2026-10-30', 100)",
    "INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, NEMPG, NUMSUB, DTLAN, VALOR) VALUES (5206, 5206, 5206, 1, "
    "'2026-10-14', 300)",
    "INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, NEMPG, NUMSUB, DTLAN, VALOR) VALUES (5207, 5208, 5208, 1, "
    "'2026-10-04', 900)",
    "INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, NEMPG, NUMSUB, DTLAN, VALOR) VALUES (5208, 5211, 5211, 1, "
    "'2026-10-07', 2000)",
    "INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, NEMPG, NUMSUB, DTLAN, VALOR) VALUES (5209, 5213, 5213, 1, "
    "'2026-10-22', 120)",
    "INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, NEMPG, NUMSUB, DTLAN, VALOR) VALUES (5210, 5207, 5207, 1, "
    "'2026-10-14', 700)",
};

// One row of the statement: committed, liquidated, paid, each (a) then (b).
struct Esperado
{
    const char *descricao;
    const char *valores[6];
};

// Entity 1, October 2026, worked out from the rows above.
const Esperado Entidade1[] = {
    // committed a: 5201 1000 + 5212 50 (the 31st); 5208 committed in 2025; 5215 in November.
    // liquidated a: 5201 600 + 5208 900; paid a: 5201 500 + 5208 900.
    {"361 - Ensino Fundamental", {"1050.00", "0.00", "1500.00", "0.00", "1400.00", "0.00"}},
    // a: 5202 (116.0060) 2000 / 2000 / 1500 (the 300 of November out); b: 5203 (116.0040) 800 each;
    // 5204 (116.0099) in neither.
    {"365 - Educação Infantil", {"2000.00", "800.00", "2000.00", "800.00", "1500.00", "800.00"}},
    // b: 5214 (class 113) 75.50 committed and liquidated, not paid.
    {"366 - Educação Jovens e Adultos", {"0.00", "75.50", "0.00", "75.50", "0.00", "0.00"}},
    {"367 - Educação Especial", {"0.00", "0.00", "0.00", "0.00", "0.00", "0.00"}},
    // a: 5213 (class 114) 120 each.
    {"122 - Administração Geral", {"120.00", "0.00", "120.00", "0.00", "120.00", "0.00"}},
    // b: 5206 (own 117.0040 over the taxes' sheet) 300 each; 5207 (class 111) nowhere.
    {"306 - Alimentação", {"0.00", "300.00", "0.00", "300.00", "0.00", "300.00"}},
    // b: 5205 (362, class 115) 400 committed and liquidated, not paid; 369 (5209) and function 10 (5210) nowhere.
    {"Outras Subfunções", {"0.00", "400.00", "0.00", "400.00", "0.00", "0.00"}},
};

const char *const Campos[] = {"EMPENHADO_REMU",   "EMPENHADO_OUTRAS", "LIQUIDADO_REMU",
                              "LIQUIDADO_OUTRAS", "PAGO_REMU",        "PAGO_OUTRAS"};

class Modelo12Test : public test::TesteModelos
{
protected:
    void SetUp() override
    {
        TesteModelos::SetUp();
        assinaturasDe(u"0"_s);
        assinaturasDe(u"1"_s);
        for (const char *l : Linhas)
            ASSERT_TRUE(ExecutaComando(QString::fromUtf8(l))) << l;
    }

    static anexos::ContextoImpressao outubro(int entidade, int ano = 2026)
    {
        anexos::ContextoImpressao c = periodo(QDate(2026, 10, 1), QDate(2026, 10, 31), entidade);
        c.AnoATUAL = QString::number(ano);
        return c;
    }

    // The rows of the module against `esperado`, one row at a time.
    static void confere(const TdmModelo12_D285 &m, const Esperado (&esperado)[7], const std::string &caso)
    {
        data::ClientDataSet &r = *m.CdsRelatorio;
        ASSERT_EQ(r.recordCount(), 7) << caso;
        r.first();
        for (const Esperado &e : esperado) {
            EXPECT_EQ(r.fieldByName(u"DESCRICAO"_s).asString(), QString::fromUtf8(e.descricao)) << caso;
            for (int i = 0; i < 6; ++i)
                EXPECT_EQ(r.fieldByName(QLatin1StringView(Campos[i])).asDecimal().toString(),
                          QLatin1StringView(e.valores[i]))
                    << caso << " " << e.descricao << " " << Campos[i];
            r.next();
        }
    }

    // The printed line that begins with `inicio`, blanks folded.
    static QString linha(const QString &texto, const QString &inicio)
    {
        for (const QString &l : texto.split(u'\n'))
            if (l.simplified().startsWith(inicio))
                return l.simplified();
        return QString();
    }

    // Prints model 12 from its item of `lista` (of `itens`) for October 2026
    // and the entity line of the catalogue, answering the option form with
    // the declaration; the printed text.
    QString imprimeDoCatalogo(QTreeWidget *TFrmAnexos285::*lista, const std::vector<anexos::ItemCatalogo> &itens,
                              int linhaEntidade, int paridade = 0)
    {
        const int indice = posicao(itens, u"TFrmModelo12_D285"_s);
        if (indice < 0)
            return {};
        auto f = abre<TFrmAnexos285>();
        f->DtInicio->setDateText(u"01/10/2026"_s);
        f->DtFim->setDateText(u"31/10/2026"_s);
        f->CboEnt->setCurrentIndex(linhaEntidade);
        QString formulario;
        const QString texto = imprimeItem((*f).*lista, indice, paridade, &formulario);
        EXPECT_EQ(formulario, u"FrmModelo12_D285"_s);
        return texto;
    }
};

// Each of the six columns per row, one entity and consolidated.
TEST_F(Modelo12Test, SixColumnsPerRowOneEntityAndConsolidated)
{
    TdmModelo12_D285 m;
    m.Contexto = outubro(1);
    m.abreDados();
    confere(m, Entidade1, "entity 1");
    // Neither share: 5204 (116.0099) 250 committed, 250 liquidated, 100 paid.
    EXPECT_EQ(m.SemParcela[0].toString(), u"250.00"_s);
    EXPECT_EQ(m.SemParcela[1].toString(), u"250.00"_s);
    EXPECT_EQ(m.SemParcela[2].toString(), u"100.00"_s);

    // Consolidated: the chamber's 5211 (116.0060 by its sheet) adds 3000 / 3000 / 2000 to row 1, share a.
    Esperado consolidado[7];
    std::copy(std::begin(Entidade1), std::end(Entidade1), consolidado);
    consolidado[0] = {"361 - Ensino Fundamental", {"4050.00", "0.00", "4500.00", "0.00", "3400.00", "0.00"}};
    TdmModelo12_D285 c;
    c.Contexto = outubro(0);
    c.abreDados();
    confere(c, consolidado, "consolidated");
    EXPECT_EQ(c.SemParcela[2].toString(), u"100.00"_s);

    // The chamber alone.
    TdmModelo12_D285 camara;
    camara.Contexto = outubro(2);
    camara.abreDados();
    camara.CdsRelatorio->first();
    EXPECT_EQ(camara.CdsRelatorio->fieldByName(u"PAGO_REMU"_s).asDecimal().toString(), u"2000.00"_s);
    EXPECT_EQ(camara.SemParcela[0].toString(), u"0.00"_s);
}

// Printed from the catalogue item: the rows, SUBTOTAL, TOTAL A + B and the
// line of neither share, one entity and consolidated.
TEST_F(Modelo12Test, PrintedFromTheCatalogueWithSubtotalsAndTotals)
{
    const QString texto = imprimeDoCatalogo(&TFrmAnexos285::List285_2021, anexos::itens285_2021(), 1, 1);
    EXPECT_EQ(s(linha(texto, u"QUADRO D.1"_s)), "QUADRO D.1 - MODELO 12 - DESPESAS REALIZADAS COM O FUNDEB");
    EXPECT_TRUE(texto.contains(u"Período: 01/10/2026 até 31/10/2026"_s));
    EXPECT_TRUE(texto.contains(u"DESPESA EMPENHADA"_s) && texto.contains(u"DESPESA LIQUIDADA"_s) &&
                texto.contains(u"DESPESA PAGA"_s));
    EXPECT_EQ(s(linha(texto, u"361 -"_s)), "361 - Ensino Fundamental 1.050,00 0,00 1.500,00 0,00 1.400,00 0,00");
    EXPECT_EQ(s(linha(texto, u"365 -"_s)), "365 - Educação Infantil 2.000,00 800,00 2.000,00 800,00 1.500,00 800,00");
    EXPECT_EQ(s(linha(texto, u"367 -"_s)), "367 - Educação Especial 0,00 0,00 0,00 0,00 0,00 0,00");
    EXPECT_EQ(s(linha(texto, u"Outras Subfunções"_s)), "Outras Subfunções 0,00 400,00 0,00 400,00 0,00 0,00");
    // a: 1050 + 2000 + 120 = 3170, b: 800 + 75.50 + 300 + 400 = 1575.50 (committed and liquidated);
    // liquidated a: 1500 + 2000 + 120 = 3620; paid a: 1400 + 1500 + 120 = 3020, b: 800 + 300 = 1100.
    EXPECT_EQ(s(linha(texto, u"SUBTOTAL"_s)), "SUBTOTAL 3.170,00 1.575,50 3.620,00 1.575,50 3.020,00 1.100,00");
    // 3170 + 1575.50 = 4745.50; 3620 + 1575.50 = 5195.50; 3020 + 1100 = 4120.
    EXPECT_EQ(s(linha(texto, u"TOTAL A + B"_s)), "TOTAL A + B 4.745,50 5.195,50 4.120,00");
    EXPECT_EQ(s(linha(texto, u"Despesas do FUNDEB sem parcela"_s)),
              "Despesas do FUNDEB sem parcela (a) ou (b) 250,00 250,00 100,00");
    EXPECT_TRUE(texto.simplified().contains(u"Declaro que os valores acima descrito não guardam paridade"_s));
    EXPECT_TRUE(texto.contains(u"Obs.: No caso de existência de gastos nas subfunções 366"_s));

    const QString todas = imprimeDoCatalogo(&TFrmAnexos285::List285_2021, anexos::itens285_2021(), 0);
    EXPECT_EQ(s(linha(todas, u"361 -"_s)), "361 - Ensino Fundamental 4.050,00 0,00 4.500,00 0,00 3.400,00 0,00");
    // a: 3170 + 3000, 3620 + 3000, 3020 + 2000.
    EXPECT_EQ(s(linha(todas, u"SUBTOTAL"_s)), "SUBTOTAL 6.170,00 1.575,50 6.620,00 1.575,50 5.020,00 1.100,00");
    EXPECT_EQ(s(linha(todas, u"TOTAL A + B"_s)), "TOTAL A + B 7.745,50 8.195,50 6.120,00");
    EXPECT_TRUE(todas.simplified().contains(u"Declaro que os valores acima descritos guardam paridade"_s));
}

// The captions give the exercise's shares (60/40 up to 2020, 70/30 from
// 2021) over the amounts of the same two conditions; the one title prints in
// both editions.
TEST_F(Modelo12Test, CaptionsFollowTheExercisesSharesOverTheSameConditions)
{
    for (int ano : {2020, 2021}) {
        exercicio(ano);
        const QString texto = ano < 2021 ? imprimeDoCatalogo(&TFrmAnexos285::List285_2020, anexos::itens285_2020(), 1)
                                         : imprimeDoCatalogo(&TFrmAnexos285::List285_2021, anexos::itens285_2021(), 1);
        // The captions wrap in their columns: the text as read, not as laid out.
        const QString t = textoImpresso().simplified();
        const QString remuneracao = ano < 2021 ? u"(60%)"_s : u"(70%)"_s;
        const QString outras = ano < 2021 ? u"(40%)"_s : u"(30%)"_s;
        const QString alheias = ano < 2021 ? u"70%"_s : u"60%"_s;
        EXPECT_EQ(t.count(u"Remuneração do Magistério %1 - (a)"_s.arg(remuneracao)), 3) << ano << s(t);
        EXPECT_EQ(t.count(u"Outras Despesas %1 (b)"_s.arg(outras)), 3) << ano;
        EXPECT_FALSE(t.contains(alheias)) << ano;
        EXPECT_EQ(s(linha(texto, u"QUADRO D.1"_s)), "QUADRO D.1 - MODELO 12 - DESPESAS REALIZADAS COM O FUNDEB") << ano;
        // The amounts under them come from the same conditions.
        EXPECT_EQ(s(linha(texto, u"365 -"_s)),
                  "365 - Educação Infantil 2.000,00 800,00 2.000,00 800,00 1.500,00 800,00")
            << ano;
    }
}

// No FUNDEB expense in the period: seven rows of 0,00, subtotals and totals 0,00.
TEST_F(Modelo12Test, NoExpenseInThePeriodPrintsZeros)
{
    TFrmModelo12_D285 form(outubro(1), nullptr);
    form.Contexto.Inicio = QDate(2026, 12, 1);
    form.Contexto.Fim = QDate(2026, 12, 31);
    form.Contexto.DtInicio = u"01/12/2026"_s;
    form.Contexto.DtFim = u"31/12/2026"_s;
    ASSERT_TRUE(form.imprimeAgora()) << s(mensagens.texts().join(u'|'));
    const QString texto = test::pdfText(pdf, true);
    EXPECT_EQ(s(linha(texto, u"361 -"_s)), "361 - Ensino Fundamental 0,00 0,00 0,00 0,00 0,00 0,00");
    EXPECT_EQ(s(linha(texto, u"SUBTOTAL"_s)), "SUBTOTAL 0,00 0,00 0,00 0,00 0,00 0,00");
    EXPECT_EQ(s(linha(texto, u"TOTAL A + B"_s)), "TOTAL A + B 0,00 0,00 0,00");
    EXPECT_EQ(s(linha(texto, u"Despesas do FUNDEB sem parcela"_s)),
              "Despesas do FUNDEB sem parcela (a) ou (b) 0,00 0,00 0,00");
}

// A user limited to the chamber sees none of the city hall's amounts in the
// consolidated statement.
TEST_F(Modelo12Test, ConsolidatedCountsOnlyTheEntitiesTheUserMaySee)
{
    gravaUsuarioDemo(*dm->Conexao, u"LIMITADO"_s, u"4444"_s, u"SNN"_s, {2});
    entra(u"LIMITADO"_s, u"4444"_s);
    TdmModelo12_D285 m;
    m.Contexto = outubro(0);
    m.abreDados();
    m.CdsRelatorio->first();
    // Only 5211: 3000 / 3000 / 2000 on row 1, share a; nothing of neither share.
    EXPECT_EQ(m.CdsRelatorio->fieldByName(u"EMPENHADO_REMU"_s).asDecimal().toString(), u"3000.00"_s);
    EXPECT_EQ(m.CdsRelatorio->fieldByName(u"PAGO_REMU"_s).asDecimal().toString(), u"2000.00"_s);
    m.CdsRelatorio->next();
    EXPECT_EQ(m.CdsRelatorio->fieldByName(u"EMPENHADO_OUTRAS"_s).asDecimal().toString(), u"0.00"_s);
    EXPECT_EQ(m.SemParcela[0].toString(), u"0.00"_s);
    entra(u"ADMIN"_s, QString());
}

} // namespace
