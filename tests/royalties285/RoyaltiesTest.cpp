// The royalties statements of deliberation 285 (models 19, 20 and 21) on
// rows of their own, keys 5400 to 5499: the commitments of 2021 by group of
// nature of expense and by function (models 19 and 20), and the pre-salt and
// onerous-assignment receipts and applications of 2019 (model 21). Entity 1
// is the city hall, 2 the chamber, 3 the health fund.
#include "app/demo/UsuariosDemo.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "courtreports/CatalogoAnexos.h"
#include "courtreports/FormModelo.h"
#include "courtreports/TFrmAnexos285.h"
#include "courtreports/d285/TdmModelo19_D285.h"
#include "courtreports/d285/TdmModelo20_D285.h"
#include "courtreports/d285/TdmModelo21_D285.h"
#include "tests/courtreports/TesteModelos.h"
#include "tests/reportengine/ReportTestSupport.h"
#include "tests/support/Modal.h"
#include "widgets/GrupoRadio.h"
#include "widgets/TEvDateEdit.h"

#include <QComboBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QTreeWidget>

using namespace kvo;
using namespace Qt::StringLiterals;

namespace {

// A budget sheet: entity, function, group of nature of expense, source.
#define FICHA(ficha, empresa, extra, funcao, grupo, catec, fonte, vingrupo, vincodigo)                                 \
    "INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, FUNCAO, GRUPO, CATEC, FONTE_STN, VINGRUPO, VINCODIGO) VALUES (" #ficha \
    ", " #empresa ", '" extra "', " funcao ", " grupo ", " catec ", " fonte ", " vingrupo ", " vincodigo ")"
// A commitment on its sheet, with its own source code and resource link.
#define EMPENHO(pkemp, ficha, data, valor, fonte, frc, vingrupo, vincodigo)                                            \
    "INSERT INTO DESPES (PKEMP, NEMPG, FICHA, DATAE, VADEM, FONTE_STN, FRC, VINGRUPO, VINCODIGO) VALUES (" #pkemp      \
    ", " #pkemp ", " #ficha ", '" data "', " #valor ", " fonte ", " frc ", " vingrupo ", " vincodigo ")"
#define LIQUIDACAO(pkemp, data, valor)                                                                                 \
    "INSERT INTO DESSUB (PKEMP, NUMSUB, NUMLIQ, DATAE, VADEM, DESCO, ANULA) VALUES (" #pkemp ", 1, 1, '" data          \
    "', " #valor ", 0, 0)"
#define PAGAMENTO(pkemp, data, valor)                                                                                  \
    "INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, NEMPG, NUMSUB, CONTA, CONTAD, CHEQN, VALOR, DESCO, DTLAN) VALUES "      \
    "(" #pkemp ", " #pkemp ", " #pkemp ", 1, '23456', 1, 'OB', " #valor ", 0, '" data "')"
// A revenue sheet and a receipt of it: entered on DTLAN, received on DTREC.
#define FICHA_RECEITA(ficha, empresa, extra, fonte, vingrupo, vincodigo)                                               \
    "INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, FONTE_STN, VINGRUPO, VINCODIGO) VALUES (" #ficha ", " #empresa         \
    ", '" extra "', " fonte ", " vingrupo ", " vincodigo ")"
#define RECEBIMENTO(reg, ficha, dtlan, dtrec, valor)                                                                   \
    "INSERT INTO RECEIT (REG, FICHA, DTLAN, DTREC, VAREC) VALUES (" #reg ", " #ficha ", '" dtlan "', '" dtrec          \
    "', " #valor ")"

// 2021, models 19 and 20.
const char *const Despesas2021[] = {
    "INSERT INTO TABFUNCAO (FUNCAO, NOME) VALUES ('15', 'URBANISMO')",
    // Education royalties (140): group 3, function 12.
    FICHA(5401, 1, "N", "'12'", "'3'", "NULL", "'1.140.0000'", "NULL", "NULL"),
    EMPENHO(5401, 5401, "2021-03-01", 1000, "NULL", "NULL", "NULL", "NULL"),
    LIQUIDACAO(5401, "2021-03-10", 1000),
    PAGAMENTO(5401, "2021-03-20", 700),
    // Health royalties (240) of the health fund: group 3, function 10.
    FICHA(5402, 3, "N", "'10'", "'3'", "NULL", "'1.240.0000'", "NULL", "NULL"),
    EMPENHO(5402, 5402, "2021-04-01", 500, "NULL", "NULL", "NULL", "NULL"),
    LIQUIDACAO(5402, "2021-04-10", 300),
    PAGAMENTO(5402, "2021-04-20", 300),
    // 530: investments (group 4), function 04.
    FICHA(5403, 1, "N", "'04'", "'4'", "NULL", "'1.530.0000'", "NULL", "NULL"),
    EMPENHO(5403, 5403, "2021-05-01", 2000, "NULL", "NULL", "NULL", "NULL"),
    LIQUIDACAO(5403, "2021-05-10", 1500),
    PAGAMENTO(5403, "2021-05-20", 1000),
    // 540: debt amortization (group 6), function 28.
    FICHA(5404, 1, "N", "'28'", "'6'", "NULL", "'1.540.0000'", "NULL", "NULL"),
    EMPENHO(5404, 5404, "2021-06-01", 800, "NULL", "NULL", "NULL", "NULL"),
    LIQUIDACAO(5404, "2021-06-10", 800),
    PAGAMENTO(5404, "2021-06-20", 800),
    // 530, financial investments (group 5): row 6.
    FICHA(5405, 1, "N", "'04'", "'5'", "NULL", "'1.530.0000'", "NULL", "NULL"),
    EMPENHO(5405, 5405, "2021-07-01", 250, "NULL", "NULL", "NULL", "NULL"),
    // Class 111 and an extra-budget 530 sheet: never.
    FICHA(5406, 1, "N", "'04'", "'3'", "NULL", "'1.111.0000'", "NULL", "NULL"),
    EMPENHO(5406, 5406, "2021-07-01", 9000, "NULL", "NULL", "NULL", "NULL"),
    FICHA(5407, 1, "S", "'04'", "'3'", "NULL", "'1.530.0000'", "NULL", "NULL"),
    EMPENHO(5407, 5407, "2021-07-01", 9100, "NULL", "NULL", "NULL", "NULL"),
    // A 111 sheet of function 12 (group 1): the commitment's own 140 counts;
    // another one with the local source "04" and no code of its own does not.
    FICHA(5408, 1, "N", "'12'", "'1'", "NULL", "'1.111.0000'", "NULL", "NULL"),
    EMPENHO(5408, 5408, "2021-08-01", 400, "'1.140.0000'", "NULL", "NULL", "NULL"),
    LIQUIDACAO(5408, "2021-08-10", 400),
    PAGAMENTO(5408, "2021-08-20", 400),
    EMPENHO(5411, 5408, "2021-08-01", 9200, "NULL", "'04'", "NULL", "NULL"),
    // 540 on a function missing from TABFUNCAO (26).
    FICHA(5409, 1, "N", "'26'", "'3'", "NULL", "'1.540.0000'", "NULL", "NULL"),
    EMPENHO(5409, 5409, "2021-09-01", 150, "NULL", "NULL", "NULL", "NULL"),
    LIQUIDACAO(5409, "2021-09-10", 150),
    // Committed and liquidated in December 2020, paid in January 2021.
    FICHA(5410, 1, "N", "'15'", "'4'", "NULL", "'1.530.0000'", "NULL", "NULL"),
    EMPENHO(5410, 5410, "2020-12-10", 600, "NULL", "NULL", "NULL", "NULL"),
    LIQUIDACAO(5410, "2020-12-20", 600),
    PAGAMENTO(5410, "2021-01-15", 600),
    // A sheet without group: row 6.
    FICHA(5412, 1, "N", "'04'", "NULL", "NULL", "'1.530.0000'", "NULL", "NULL"),
    EMPENHO(5412, 5412, "2021-10-01", 50, "NULL", "NULL", "NULL", "NULL"),
    // The chamber's 240 (function 01, group 3).
    FICHA(5413, 2, "N", "'01'", "'3'", "NULL", "'1.240.0000'", "NULL", "NULL"),
    EMPENHO(5413, 5413, "2021-10-01", 90, "NULL", "NULL", "NULL", "NULL"),
    LIQUIDACAO(5413, "2021-10-05", 90),
    PAGAMENTO(5413, "2021-10-06", 90),
};

// 2019, model 21.
const char *const PreSal2019[] = {
    "INSERT INTO TABCATEC (CATEC, NOME) VALUES ('3.1.91.13.00', 'OBRIGAÇÕES PATRONAIS - INTRA')",
    // Health (240) of the health fund.
    FICHA(5420, 3, "N", "'10'", "'3'", "NULL", "'1.240.0000'", "NULL", "NULL"),
    EMPENHO(5420, 5420, "2019-02-01", 1000, "NULL", "NULL", "NULL", "NULL"),
    LIQUIDACAO(5420, "2019-02-10", 800),
    PAGAMENTO(5420, "2019-02-20", 500),
    // Education (140) of the city hall.
    FICHA(5421, 1, "N", "'12'", "'3'", "NULL", "'1.140.0000'", "NULL", "NULL"),
    EMPENHO(5421, 5421, "2019-03-01", 2000, "NULL", "NULL", "NULL", "NULL"),
    LIQUIDACAO(5421, "2019-03-10", 2000),
    PAGAMENTO(5421, "2019-03-20", 1500),
    // Onerous assignment by the commitment's own link, on 3.1.91.13.
    FICHA(5422, 1, "N", "'09'", "'3'", "'3.1.91.13.00'", "'1.530.0000'", "NULL", "NULL"),
    EMPENHO(5422, 5422, "2019-04-01", 3000, "NULL", "NULL", "'009'", "'009'"),
    LIQUIDACAO(5422, "2019-04-10", 3000),
    PAGAMENTO(5422, "2019-04-20", 3000),
    // Onerous assignment by the sheet's link, on 3.1.90.13, no source code.
    FICHA(5423, 1, "N", "'09'", "'1'", "'3.1.90.13.00'", "NULL", "'009'", "'009'"),
    EMPENHO(5423, 5423, "2019-05-01", 400, "NULL", "NULL", "NULL", "NULL"),
    LIQUIDACAO(5423, "2019-05-10", 400),
    // Class 140 with the onerous link on 3.1.90.13: one line only.
    FICHA(5424, 1, "N", "'09'", "'1'", "'3.1.90.13.00'", "'1.140.0000'", "'009'", "'009'"),
    EMPENHO(5424, 5424, "2019-06-01", 600, "NULL", "NULL", "NULL", "NULL"),
    LIQUIDACAO(5424, "2019-06-10", 600),
    PAGAMENTO(5424, "2019-06-20", 600),
    // The chamber's 240, committed only.
    FICHA(5425, 2, "N", "'01'", "'3'", "NULL", "'1.240.0000'", "NULL", "NULL"),
    EMPENHO(5425, 5425, "2019-07-01", 70, "NULL", "NULL", "NULL", "NULL"),
    // Receipts: 140 of the city hall, one received in 2019 though entered
    // in 2018, one entered in 2019 though received in 2018.
    FICHA_RECEITA(5430, 1, "N", "'1.140.0000'", "NULL", "NULL"),
    RECEBIMENTO(5430, 5430, "2019-03-10", "2019-03-10", 1000),
    RECEBIMENTO(5436, 5430, "2018-12-28", "2019-01-02", 200),
    RECEBIMENTO(5437, 5430, "2019-01-05", "2018-12-30", 999),
    FICHA_RECEITA(5431, 3, "N", "'1.240.0000'", "NULL", "NULL"),
    RECEBIMENTO(5431, 5431, "2019-04-10", "2019-04-10", 500),
    FICHA_RECEITA(5432, 1, "N", "'1.530.0000'", "'009'", "'009'"),
    RECEBIMENTO(5432, 5432, "2019-12-30", "2019-12-30", 2000),
    FICHA_RECEITA(5433, 1, "S", "'1.140.0000'", "NULL", "NULL"),
    RECEBIMENTO(5433, 5433, "2019-05-10", "2019-05-10", 700),
    FICHA_RECEITA(5434, 1, "N", "'1.140.0000'", "'009'", "'009'"),
    RECEBIMENTO(5434, 5434, "2019-12-30", "2019-12-30", 300),
    FICHA_RECEITA(5435, 2, "N", "'1.240.0000'", "NULL", "NULL"),
    RECEBIMENTO(5435, 5435, "2019-06-10", "2019-06-10", 50),
};

class RoyaltiesTest : public test::TesteModelos
{
protected:
    void SetUp() override
    {
        TesteModelos::SetUp();
        assinaturasDe(u"0"_s);
        assinaturasDe(u"1"_s);
        for (const char *l : Despesas2021)
            ASSERT_TRUE(ExecutaComando(QString::fromUtf8(l))) << l;
        for (const char *l : PreSal2019)
            ASSERT_TRUE(ExecutaComando(QString::fromUtf8(l))) << l;
    }

    static anexos::ContextoImpressao contexto(int ano, int empresa)
    {
        anexos::ContextoImpressao c;
        c.Inicio = QDate(ano, 1, 1);
        c.Fim = QDate(ano, 12, 31);
        c.DtInicio = u"01/01/%1"_s.arg(ano);
        c.DtFim = u"31/12/%1"_s.arg(ano);
        c.AnoATUAL = QString::number(ano);
        c.CODEMP = empresa;
        return c;
    }

    // Prints the item of `classe` from the catalogue tab of the exercise
    // (2019 and 2020 the first edition's tab, 2021 its own) for the year and
    // entity, answering the option form with the declaration; the printed
    // text, one line per printed line, blanks folded.
    QStringList imprime(const QString &classe, int exercicioCliente, int ano, int empresa, int paridade = 0)
    {
        exercicio(exercicioCliente);
        auto f = abre<TFrmAnexos285>();
        f->DtInicio->setDateText(u"01/01/%1"_s.arg(ano));
        f->DtFim->setDateText(u"31/12/%1"_s.arg(ano));
        for (int i = 0; i < f->CboEnt->count(); ++i)
            if (anexos::codigoDoItem(f->CboEnt->itemText(i)) == empresa)
                f->CboEnt->setCurrentIndex(i);
        const bool de2021 = exercicioCliente >= 2021;
        QString formulario;
        const QString texto =
            de2021 ? imprimeItem(f->List285_2021, posicao(anexos::itens285_2021(), classe), paridade, &formulario)
                   : imprimeItem(f->List285_2018, posicao(anexos::itens285_2018(), classe), paridade, &formulario);
        EXPECT_EQ(formulario, classe.mid(1)) << "the modal option form";
        QStringList linhas;
        for (const QString &l : texto.split(u'\n'))
            if (!l.simplified().isEmpty())
                linhas << l.simplified();
        return linhas;
    }

    // The printed line that begins with `inicio`.
    static QString linha(const QStringList &linhas, const QString &inicio)
    {
        for (const QString &l : linhas)
            if (l.startsWith(inicio))
                return l;
        return QString();
    }
};

// Model 19: each group's committed, liquidated and paid royalties, one
// entity and consolidated.
TEST_F(RoyaltiesTest, Model19ByGroupOfNatureOfExpense)
{
    const struct
    {
        int exercicio, empresa;
        const char *titulo;
        const char *linhas[7];
    } casos[] = {
        {2020,
         1,
         "QUADRO F.1 - MODELO 19",
         {
             "PESSOAL E ENCARGOS SOCIAIS 400,00 400,00 400,00", // 5408: its own 140 on a 111 sheet (5411's "04" not)
             "JUROS E ENCARGOS DA DÍVIDA 0,00 0,00 0,00",
             // 5401 1000/1000/700 + 5409 150/150/0 (class 111 5406 and extra 5407 never)
             "OUTRAS DESPESAS CORRENTES 1.150,00 1.150,00 700,00",
             "INVESTIMENTOS 2.000,00 1.500,00 1.600,00",    // 5403 2000/1500/1000 + 5410 paid in 2021 600
             "AMORTIZAÇÃO DA DÍVIDA 800,00 800,00 800,00",  // 5404, group 6
             "OUTRAS DESPESAS DE CAPITAL 300,00 0,00 0,00", // 5405 group 5 250 + 5412 without group 50
             "TOTAL 4.650,00 3.850,00 3.500,00",
         }},
        {2021,
         0,
         "MODELO 19",
         {
             "PESSOAL E ENCARGOS SOCIAIS 400,00 400,00 400,00",
             "JUROS E ENCARGOS DA DÍVIDA 0,00 0,00 0,00",
             // + the health fund's 5402 500/300/300 + the chamber's 5413 90/90/90
             "OUTRAS DESPESAS CORRENTES 1.740,00 1.540,00 1.090,00",
             "INVESTIMENTOS 2.000,00 1.500,00 1.600,00",
             "AMORTIZAÇÃO DA DÍVIDA 800,00 800,00 800,00",
             "OUTRAS DESPESAS DE CAPITAL 300,00 0,00 0,00",
             "TOTAL 5.240,00 4.240,00 3.890,00",
         }},
    };
    for (const auto &c : casos) {
        const QStringList t = imprime(u"TFrmModelo19_D285"_s, c.exercicio, 2021, c.empresa);
        for (const char *esperado : c.linhas) {
            const QString e = QString::fromUtf8(esperado);
            EXPECT_EQ(s(linha(t, e.left(e.indexOf(QRegularExpression(u" [-0-9]"_s))))), s(e)) << c.empresa;
        }
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.titulo))) << s(t.join(u'\n'));
        EXPECT_TRUE(
            t.contains(u"DESPESAS CUSTEADAS COM RECURSOS DOS ROYALTIES POR GRUPO DE NATUREZA DE DESPESA - GND"_s));
        EXPECT_TRUE(linha(t, u"Obs. 3:"_s).startsWith(u"Obs. 3: Na ocorrência de despesas com dívida"_s));
        EXPECT_TRUE(t.contains(u"Declaro que os valores acima descritos guardam paridade com o constante nos "
                               "registros contábeis."_s))
            << s(t.join(u'\n'));
    }
}

// Model 20: one line per function; its total is model 19's.
TEST_F(RoyaltiesTest, Model20ByFunctionMatchesModel19)
{
    const struct
    {
        int exercicio, empresa;
        const char *titulo;
        QStringList linhas;
    } casos[] = {
        {2020,
         1,
         "QUADRO F.2 - MODELO 20",
         {
             u"04 ADMINISTRAÇÃO 2.300,00 1.500,00 1.000,00"_s, // 5403 2000/1500/1000 + 5405 250 + 5412 50
             u"12 EDUCAÇÃO 1.400,00 1.400,00 1.100,00"_s,      // 5401 1000/1000/700 + 5408 400/400/400
             u"15 URBANISMO 0,00 0,00 600,00"_s,               // 5410: paid in 2021 only
             u"26 150,00 150,00 0,00"_s,                       // 5409: a function TABFUNCAO lacks
             u"28 ENCARGOS ESPECIAIS 800,00 800,00 800,00"_s,  // 5404
             u"TOTAL 4.650,00 3.850,00 3.500,00"_s,
         }},
        {2021,
         0,
         "MODELO 20",
         {
             u"01 LEGISLATIVA 90,00 90,00 90,00"_s, // the chamber's 5413
             u"04 ADMINISTRAÇÃO 2.300,00 1.500,00 1.000,00"_s,
             u"10 SAÚDE 500,00 300,00 300,00"_s, // the health fund's 5402
             u"12 EDUCAÇÃO 1.400,00 1.400,00 1.100,00"_s,
             u"15 URBANISMO 0,00 0,00 600,00"_s,
             u"26 150,00 150,00 0,00"_s,
             u"28 ENCARGOS ESPECIAIS 800,00 800,00 800,00"_s,
             u"TOTAL 5.240,00 4.240,00 3.890,00"_s,
         }},
    };
    for (const auto &c : casos) {
        const QStringList t = imprime(u"TFrmModelo20_D285"_s, c.exercicio, 2021, c.empresa, 1);
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.titulo))) << s(t.join(u'\n'));
        QStringList impressas;
        for (const QString &l : t)
            if (l.size() > 3 && l[0].isDigit() && l[1].isDigit() && l[2] == u' ')
                impressas << l;
        impressas << linha(t, u"TOTAL "_s);
        EXPECT_EQ(impressas, c.linhas) << c.empresa << "\n" << s(t.join(u'\n'));
        EXPECT_TRUE(t.contains(u"DESPESAS CUSTEADAS COM RECURSOS DOS ROYALTIES POR FUNÇÃO"_s));
        EXPECT_TRUE(linha(t, u"Obs. 2:"_s).startsWith(u"Obs. 2: O total das despesas informado no quadro F.1"_s));
        EXPECT_TRUE(linha(t, u"Declaro"_s).startsWith(u"Declaro que os valores acima descrito não guardam"_s));
    }
}

// Model 21, exercise 2019: both sections; the class-140 expense and receipt
// with the onerous link count in the onerous section only. From 2020 the
// onerous section is gone and they count as pre-salt education.
TEST_F(RoyaltiesTest, Model21ReceiptsAgainstApplicationByExercise)
{
    const struct
    {
        int exercicio, empresa;
        const char *titulo;
        QStringList linhas;
    } casos[] = {
        {2019,
         1,
         "QUADRO F.3 - MODELO 21",
         {
             // 5430: 1000 + 200 received in 2019 (999 received in 2018 not; extra 5433 not; 5434 is onerous)
             u"RECURSOS RECEBIDOS DOS ROYALTIES PREVISTOS NA LEI FEDERAL n.º 12.858/2013 (PRÉ-SAL) 1.200,00"_s,
             u"Aplicação de Recursos (Royalties Pré-Sal) na Saúde 0,00 0,00 0,00"_s, // 240 only the health fund's
             u"Aplicação de Recursos (Royalties Pré-Sal) na Educação 2.000,00 2.000,00 1.500,00"_s, // 5421
             u"TOTAL 2.000,00 2.000,00 1.500,00"_s,
             // 5432 2000 + 5434 300
             u"RECURSOS RECEBIDOS DOS ROYALTIES A TÍTULO DE CESSÃO ONEROSA (LEI FEDERAL n.º 13.885/2019) 2.300,00"_s,
             u"Aplicação de Recursos (Cessão Onerosa) em Investimentos 3.000,00 3.000,00 3.000,00"_s, // 5422
                                                                                                      // 5423 400/400/0
                                                                                                      // + 5424
                                                                                                      // 600/600/600
             u"Aplicação de Recursos (Cessão Onerosa) na Previdência 1.000,00 1.000,00 600,00"_s,
             u"TOTAL 4.000,00 4.000,00 3.600,00"_s,
         }},
        {2019,
         0,
         "QUADRO F.3 - MODELO 21",
         {
             // + the health fund's 500 and the chamber's 50
             u"RECURSOS RECEBIDOS DOS ROYALTIES PREVISTOS NA LEI FEDERAL n.º 12.858/2013 (PRÉ-SAL) 1.750,00"_s,
             // 5420 1000/800/500 + the chamber's 5425 70
             u"Aplicação de Recursos (Royalties Pré-Sal) na Saúde 1.070,00 800,00 500,00"_s,
             u"Aplicação de Recursos (Royalties Pré-Sal) na Educação 2.000,00 2.000,00 1.500,00"_s,
             u"TOTAL 3.070,00 2.800,00 2.000,00"_s,
             u"RECURSOS RECEBIDOS DOS ROYALTIES A TÍTULO DE CESSÃO ONEROSA (LEI FEDERAL n.º 13.885/2019) 2.300,00"_s,
             u"Aplicação de Recursos (Cessão Onerosa) em Investimentos 3.000,00 3.000,00 3.000,00"_s,
             u"Aplicação de Recursos (Cessão Onerosa) na Previdência 1.000,00 1.000,00 600,00"_s,
             u"TOTAL 4.000,00 4.000,00 3.600,00"_s,
         }},
        {2021,
         0,
         "MODELO 21",
         {
             // 1750 + 5434 300, no onerous section
             u"RECURSOS RECEBIDOS DOS ROYALTIES PREVISTOS NA LEI FEDERAL n.º 12.858/2013 (PRÉ-SAL) 2.050,00"_s,
             u"Aplicação de Recursos (Royalties Pré-Sal) na Saúde 1.070,00 800,00 500,00"_s,
             // 5421 2000/2000/1500 + 5424 600/600/600
             u"Aplicação de Recursos (Royalties Pré-Sal) na Educação 2.600,00 2.600,00 2.100,00"_s,
             u"TOTAL 3.670,00 3.400,00 2.600,00"_s,
         }},
        {2020,
         1,
         "QUADRO F.3 - MODELO 21",
         {
             u"RECURSOS RECEBIDOS DOS ROYALTIES PREVISTOS NA LEI FEDERAL n.º 12.858/2013 (PRÉ-SAL) 1.500,00"_s,
             u"Aplicação de Recursos (Royalties Pré-Sal) na Saúde 0,00 0,00 0,00"_s,
             u"Aplicação de Recursos (Royalties Pré-Sal) na Educação 2.600,00 2.600,00 2.100,00"_s,
             u"TOTAL 2.600,00 2.600,00 2.100,00"_s,
         }},
    };
    for (const auto &c : casos) {
        const QStringList t = imprime(u"TFrmModelo21_D285"_s, c.exercicio, 2019, c.empresa);
        QStringList impressas;
        for (const QString &l : t)
            if (l.startsWith(u"RECURSOS RECEBIDOS"_s) || l.startsWith(u"Aplicação de Recursos"_s) ||
                l.startsWith(u"TOTAL "_s))
                impressas << l;
        EXPECT_EQ(impressas, c.linhas) << c.exercicio << " " << c.empresa << "\n" << s(t.join(u'\n'));
        EXPECT_TRUE(t.contains(QString::fromUtf8(c.titulo))) << s(t.join(u'\n'));
        EXPECT_TRUE(t.contains(u"APLICAÇÃO DE RECURSOS DOS ROYALTIES PRE-SAL"_s));
        EXPECT_EQ(t.contains(u"APLICAÇÃO DE RECURSOS DOS ROYALTIES - CESSÃO ONEROSA"_s), c.exercicio <= 2019);
        EXPECT_TRUE(linha(t, u"Período:"_s).endsWith(u"Período: 01/01/2019 até 31/12/2019"_s) ||
                    t.join(u' ').contains(u"Período: 01/01/2019 até 31/12/2019"_s));
    }
}

// Nothing received or applied in 2017: the receipt lines show 0,00.
TEST_F(RoyaltiesTest, Model21WithoutReceiptsShowsZero)
{
    const QStringList t = imprime(u"TFrmModelo21_D285"_s, 2019, 2017, 1);
    EXPECT_EQ(s(linha(t, u"RECURSOS RECEBIDOS DOS ROYALTIES PREVISTOS"_s)),
              "RECURSOS RECEBIDOS DOS ROYALTIES PREVISTOS NA LEI FEDERAL n.º 12.858/2013 (PRÉ-SAL) 0,00");
    EXPECT_EQ(s(linha(t, u"RECURSOS RECEBIDOS DOS ROYALTIES A TÍTULO"_s)),
              "RECURSOS RECEBIDOS DOS ROYALTIES A TÍTULO DE CESSÃO ONEROSA (LEI FEDERAL n.º 13.885/2019) 0,00");
}

// A user who may see the chamber only: consolidated, none of the city
// hall's or the health fund's amounts.
TEST_F(RoyaltiesTest, ConsolidatedSumsOnlyTheEntitiesTheUserMaySee)
{
    gravaUsuarioDemo(*dm->Conexao, u"LIMITADO"_s, u"4444"_s, u"SNN"_s, {2});
    entra(u"LIMITADO"_s, u"4444"_s);
    TdmModelo19_D285 m19;
    m19.Contexto = contexto(2021, 0);
    m19.calcula();
    Decimal empenhado;
    for (m19.CdsRelatorio->first(); !m19.CdsRelatorio->eof(); m19.CdsRelatorio->next())
        empenhado += m19.CdsRelatorio->fieldByName(u"EMPENHADO"_s).asDecimal();
    EXPECT_EQ(empenhado, Decimal::fromInt(90)); // the chamber's 5413

    TdmModelo20_D285 m20;
    m20.Contexto = contexto(2021, 0);
    m20.AbreConsulta();
    ASSERT_EQ(m20.CdsRel->recordCount(), 1);
    EXPECT_EQ(s(m20.CdsRel->fieldByName(u"FUNCAO"_s).asString()), "01");

    exercicio(2019);
    TdmModelo21_D285 m21;
    m21.Contexto = contexto(2019, 0);
    m21.calcula();
    EXPECT_EQ(m21.CdsReceitaPreSal->fieldByName(u"VAREC"_s).asDecimal(), Decimal::fromInt(50));
    EXPECT_TRUE(m21.CdsReceitaCessaoOnerosa->fieldByName(u"VAREC"_s).asDecimal().isZero());
    EXPECT_EQ(m21.CdsDespesaPreSal->fieldByName(u"EMPENHADO"_s).asDecimal(), Decimal::fromInt(70));
    entra(u"ADMIN"_s, QString());
}

} // namespace
