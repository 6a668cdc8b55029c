// The budget change and revenue files: the demo's January against reviewed
// reference files in both layouts, the court's change types, the deductions,
// the revenue code checks and the forecast changes of sheets without entity.

#include "core/Decimal.h"
#include "filegen/LeiauteRegistro.h"
#include "filegen/escritores/Registros.h"
#include "tests/filegen/EscritoresTestSupport.h"

#include <gtest/gtest.h>

using namespace kvo;
using namespace kvo::filegen;
using namespace Qt::StringLiterals;

namespace {

const QString SolucaoReceita = u"Menu Relacionamento > Receita Orçamentária"_s;

using test::CasoLeiaute;
using test::erro;

Decimal valor(const char *texto)
{
    return *Decimal::parse(QString::fromLatin1(texto));
}

class ReceitasTest : public ::testing::TestWithParam<CasoLeiaute>
{};

} // namespace

// January of the city hall: the three files line by line (the 2013 layout
// on the exercise 2018, where AltOrc.txt has its own record), the ICMS sheet without court code
// reported, and the deduction written once with its sign turned.
TEST_P(ReceitasTest, DemoJanuaryMatchesTheReferences)
{
    const CasoLeiaute caso = GetParam();
    test::ExecucaoEscritores e(caso.leiaute, QString(), caso.exercicio);
    e.gera(u"01 - Janeiro"_s);
    for (const QString &arquivo : {u"AltOrc.txt"_s, u"RecLanc.txt"_s, u"APrevRec.txt"_s}) {
        SCOPED_TRACE(arquivo.toStdString());
        test::linhasConferidas(e, caso, arquivo);
        ASSERT_NE(e.linhaLista(arquivo), nullptr);
    }
    EXPECT_EQ(e.erros(u"RecLanc.txt"_s),
              QStringList{erro(56, u"1.7.2.1.50.0.1"_s, u"O Código não foi parametrizado."_s, SolucaoReceita)});
    EXPECT_EQ(e.linhaLista(u"RecLanc.txt"_s)->estado, DadosIncorretos);
    EXPECT_TRUE(e.erros(u"AltOrc.txt"_s).isEmpty());
    EXPECT_EQ(e.linhaLista(u"AltOrc.txt"_s)->estado, GeradoComSucesso);
    EXPECT_EQ(e.linhaLista(u"APrevRec.txt"_s)->estado, GeradoComSucesso);
}

INSTANTIATE_TEST_SUITE_P(Leiautes, ReceitasTest, test::leiautes(), test::nomeDoCaso);

TEST(EscritoresReceitas, ChangeTypesBySourceIndicatorAndCreditKind)
{
    const struct
    {
        const char *ie;
        const char *valor;
        bool especial;
        const char *tipo;
    } casos[] = {{"1", "100", false, "6"},  {"1", "-100", false, "19"}, {"1", "100", true, "4"},
                 {"1", "-100", true, "19"}, {"2", "100", false, "9"},   {"2", "100", true, "7"},
                 {"3", "100", false, "12"}, {"3", "100", true, "10"},   {"4", "100", false, "15"},
                 {"4", "100", true, "13"},  {"5", "100", false, "12"},  {"5", "100", true, "12"},
                 {"9", "100", false, "6"},  {"9", "-100", false, "19"}, {"9", "100", true, ""},
                 {"7", "100", false, "20"}, {"", "100", false, "20"},   {"7", "100", true, ""}};
    for (const auto &c : casos) {
        SCOPED_TRACE(std::string(c.ie) + " " + c.valor + (c.especial ? " special" : ""));
        EXPECT_EQ(escritores::codigoAlteracao(QString::fromLatin1(c.ie), valor(c.valor), c.especial),
                  QString::fromLatin1(c.tipo));
    }
}

// February: the special credit of ficha 12 and the annulment of the
// contingency reserve; an added special credit with source "9" has no
// change type and is reported; a zero-appropriation sheet with an empty
// credit kind is ordinary; a history with line breaks stays on one line.
TEST(EscritoresReceitas, BudgetChangesOfFebruary)
{
    test::ExecucaoEscritores e(
        Leiaute::L2019,
        u"INSERT INTO CADDECRETO (DECRETO, DECRETONUM, DTLAN, HISTORICO, LEI, DTLEI, DATAPUB) VALUES (9, '090/2026', "
        u"'2026-02-25', 'PRIMEIRA LINHA' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'SEGUNDA LINHA "
        u"% "
        u"TERCEIRA PARTE QUE PASSA DOS CEM CARACTERES DO CAMPO DE HISTORICO DO DECRETO NO ARQUIVO DO TRIBUNAL', "
        u"'77/2026', NULL, NULL);"
        u"INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, PROGRAMA, "
        u"PROJATIV, CATEC, FONCODIGO, DOTAC, CREDITO) VALUES (30, 1, 'N', '02', '04', '01', '0401', '12', '361', "
        u"'0003', '1002', '4.4.90.52.00', '0101', 0, '');"
        u"INSERT INTO DESALD (REG, FICHA, DECRETO, IE, DTLAN, VALOR) VALUES (30, 12, 9, '9', '2026-02-25', 10.00);"
        u"INSERT INTO DESALD (REG, FICHA, DECRETO, IE, DTLAN, VALOR) VALUES (31, 30, 9, '3', '2026-02-25', 20.00);"_s);
    e.gera(u"02 - Fevereiro"_s);
    const QStringList linhas = e.linhas(u"AltOrc.txt"_s);
    ASSERT_EQ(linhas.size(), 4);
    QStringList tipos;
    for (const QString &l : linhas)
        tipos << test::campo(l, 5, 4) + u':' + test::campo(l, 11, 2) + u':' + test::campo(l, 67, 16);
    tipos.sort();
    EXPECT_EQ(tipos, (QStringList{u"1002:  :0000000000001000"_s, u"1002: 4:0000000018000000"_s,
                                  u"1002:12:0000000000002000"_s, u"9999:19:0000000018000000"_s}));
    for (const QString &l : linhas) {
        if (test::campo(l, 11, 2) != u"12")
            continue;
        EXPECT_EQ(
            test::campo(l, 97, 100),
            u"PRIMEIRA LINHA SEGUNDA LINHA % TERCEIRA PARTE QUE PASSA DOS CEM CARACTERES DO CAMPO DE HISTORICO DO "_s);
        EXPECT_EQ(test::campo(l, 207, 8), u"        "_s);
    }
    EXPECT_EQ(e.erros(u"AltOrc.txt"_s),
              QStringList{erro(55, u"090/2026"_s,
                               u"TIPO DA ALTERACAO ORCAMENTARIA NAO IDENTIFICADO (ORIGEM DO CREDITO: \"9\")"_s,
                               u"INFORME NO MODULO CONTAS MENU \"DESPESA\" - \"ALTERACAO ORCAMENTARIA\" A ORIGEM DO "
                               u"CREDITO DO DECRETO"_s)});
    EXPECT_EQ(e.linhaLista(u"AltOrc.txt"_s)->estado, DadosIncorretos);
}

// Collected revenue: a deduction collected for 150.00 goes as kind "2"; a
// sheet of an own code with a court code of a deduction is written in its
// own branch and reported; a code whose digits are a heading of the court's
// table is reported once however many sheets carry it; a code whose month
// sums to zero gives no line.
TEST(EscritoresReceitas, CollectedRevenueBranchesAndCodeChecks)
{
    test::ExecucaoEscritores e(
        Leiaute::L2019, u"INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('9.1.1.1.2.50.0', 'DEDUÇÃO DO IPTU');"
                        u"INSERT INTO RECTAB (CODRE, NOMRE) VALUES ('1.1.1.2.50.0.0.00', 'IPTU');"
                        u"INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, TOTOR, COD_KVO) VALUES "
                        u"(40, 1, 'N', '9.1.1.1.2.50.0', 0, '1.1.1.2.50.0.1.00');"
                        u"INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, TOTOR, COD_KVO) VALUES "
                        u"(41, 1, 'N', '1.1.1.2.50.0.0.00', 0, '1.1.1.2.50.0.0.00');"
                        u"INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, TOTOR, COD_KVO) VALUES "
                        u"(42, 1, 'N', '1.1.1.2.50.0.0.00', 0, '9.1.1.1.2.50.0');"
                        u"INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC) VALUES (140, 40, '2026-03-20', 150.00);"
                        u"INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC) VALUES (141, 41, '2026-03-20', 10.00);"
                        u"INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC) VALUES (142, 42, '2026-03-21', 5.00);"
                        u"INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC) VALUES (143, 3, '2026-03-22', 10.00);"
                        u"INSERT INTO RECEIT (REG, FICHA, DTLAN, VAREC) VALUES (144, 3, '2026-03-23', -10.00);"_s);
    e.gera(u"03 - Março"_s);
    const QStringList linhas = e.linhas(u"RecLanc.txt"_s);
    EXPECT_TRUE(linhas.contains(u"410111112500000   2026030000000000001500"_s)) << linhas.join(u'\n').toStdString();
    EXPECT_TRUE(linhas.contains(u"4101291112500     2026030000000000015000"_s));
    EXPECT_EQ(linhas.size(), 10) << "ISSQN sums to what it had; every other code once";
    EXPECT_EQ(e.erros(u"RecLanc.txt"_s),
              (QStringList{erro(56, u"1.1.1.2.50.0.0.00"_s,
                                u"CODIGO DO SIGFIS EM DESACORDO COM A RECEITA (1.1.1.2.50.0.0.00): SOMENTE AS DEDUCOES "
                                u"DA RECEITA COMECAM POR 9"_s,
                                SolucaoReceita),
                           erro(56, u"1.1.1.2.50.0.0.00"_s, u"CODIGO INVALIDO (1.1.1.2.50.0.0.00)"_s,
                                u"INFORME NO MODULO CONTAS MENU \"RECEITA\" - \"FICHA DA RECEITA\" - \"MANUTENCAO "
                                u"DAS FICHAS\", ORCAMENTARIO"_s),
                           erro(56, u"1.7.2.1.50.0.1"_s, u"O Código não foi parametrizado."_s, SolucaoReceita),
                           erro(56, u"9.1.1.1.2.50.0"_s,
                                u"CODIGO DO SIGFIS EM DESACORDO COM A RECEITA (9.1.1.1.2.50.0): SOMENTE AS DEDUCOES "
                                u"DA RECEITA COMECAM POR 9"_s,
                                SolucaoReceita)}));
}

// Forecast changes of March: a reduction keeps its sign; a change on a
// sheet without entity is sent for every entity; a month without changes
// leaves no file.
TEST(EscritoresReceitas, ForecastChangesOfSheetsWithoutEntity)
{
    test::ExecucaoEscritores e(
        Leiaute::L2013, u"INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, TOTOR, COD_KVO) VALUES "
                        u"(60, NULL, 'N', '1.3.2.1.00.1.1', 0, '1.3.2.1.00.1.1.00');"
                        u"INSERT INTO RECALP (REG, FICHA, DTLAN, VALOR) VALUES (60, 60, '2026-03-02', -100.00);"_s);
    for (const QString &entidade : {u"1"_s, u"3"_s}) {
        SCOPED_TRACE(entidade.toStdString());
        // The second entity's set replaces the first one's in the folder.
        if (entidade != u"1")
            e.caixas.queueAnswer(MessageButton::Yes);
        e.gera(u"03 - Março"_s, entidade);
        QStringList linhas = e.linhas(u"APrevRec.txt"_s);
        EXPECT_TRUE(linhas.contains(u"202641011321001100   2-000000000010000202603"_s))
            << linhas.join(u'\n').toStdString();
        EXPECT_EQ(linhas.contains(u"202641011114511100   10000000005000000202603"_s), entidade == u"1");
    }
    e.gera(u"02 - Fevereiro"_s);
    EXPECT_FALSE(e.existe(u"APrevRec.txt"_s));
    EXPECT_EQ(e.linhaLista(u"APrevRec.txt"_s)->estado, NenhumaInformacao);
}
