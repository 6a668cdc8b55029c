// The budget, chart-of-accounts and multi-year plan files of the demo
// database, line by line against reviewed reference files, and the court's
// rules that their rows break.

#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Params.h"
#include "core/data/SqlQuery.h"
#include "filegen/Catalogo.h"
#include "filegen/Escritor.h"
#include "filegen/LeiauteRegistro.h"
#include "tests/filegen/EscritoresTestSupport.h"
#include "tests/filegen/FilegenTestSupport.h"

#include <gtest/gtest.h>

using namespace kvo;
using namespace kvo::filegen;
using namespace Qt::StringLiterals;

namespace {

const QStringList ArquivosDosEscritores{u"ContaCont.txt"_s, u"Programappa.txt"_s, u"IndProg.txt"_s, u"Orgao.txt"_s,
                                        u"UnidOrca.txt"_s,  u"Programa.txt"_s,    u"ProjAtv.txt"_s, u"EspRec.txt"_s,
                                        u"EspDesp.txt"_s,   u"Fonte.txt"_s,       u"PrevRec.txt"_s, u"Dotacao.txt"_s};

const QString SolucaoPlano = u"Menu Relacionamento > Plano de Contas"_s;
const QString SolucaoReceita = u"Menu Relacionamento > Receita Orçamentária"_s;
const QString ErroRelacionamento = u"Informação de Relacionamento de Código inválido."_s;

using test::CasoLeiaute;
using test::erro;

// The rules the demo entity's January breaks, per file (2019 layout).
QStringList errosEsperados(const QString &arquivo)
{
    if (arquivo == u"ContaCont.txt")
        return {erro(3, u"VAZIO"_s, u"Código do Plano não foi Parametrizado, Verifique!"_s, SolucaoPlano),
                erro(15, u"41121020100"_s, ErroRelacionamento, SolucaoPlano),
                erro(15, u"44521010100"_s, ErroRelacionamento, SolucaoPlano),
                erro(15, u"9.9.9.9.9.99.99"_s, ErroRelacionamento, SolucaoPlano)};
    if (arquivo == u"EspRec.txt")
        return {erro(28, u"1.7.2.1.50.0.1"_s, u"O Código não foi parametrizado."_s, SolucaoReceita),
                erro(28, u"9171151100"_s, u"Código inválido (Item da Receita QIRA: 9.1.7.1.51.1.1)"_s, SolucaoReceita)};
    if (arquivo == u"EspDesp.txt")
        return {erro(27, u"4.4.90.52.00"_s, u"CODIGO INVALIDO (4.4.90.52.00)"_s,
                     u"INFORME NO MODULO CONTAS MENU \"DESPESA\" - \"FICHA DA DESPESA\" - \"MANUTENCAO DAS FICHAS\", "
                     u"ORCAMENTARIO"_s)};
    if (arquivo == u"Fonte.txt")
        return {erro(32, u"0190"_s,
                     u"Não existe Relacionamento entre codigos do \"QIRA\" com o \"SIGFIS\" (Código: \"0190\")"_s,
                     u"Menu Relacionamento > Fontes de Recursos"_s)};
    return {};
}

class EscritoresTest : public ::testing::TestWithParam<CasoLeiaute>
{};

} // namespace

// The demo city hall's January: every file of these writers against its
// reference (the 2019 layout on the 2026 database, the 2013 layout on the
// same body's 2018 exercise), the broken rules with the court's texts, the
// list of files, and one query per file whatever its rows.
TEST_P(EscritoresTest, DemoJanuaryMatchesTheReferences)
{
    const CasoLeiaute caso = GetParam();
    test::ExecucaoEscritores e(caso.leiaute, QString(), caso.exercicio);
    ASSERT_EQ(e.gera(u"01 - Janeiro"_s), ResultadoGeracao::ComErros) << e.caixas.texts().join(u'|').toStdString();
    EXPECT_TRUE(e.caixas.boxes().isEmpty()) << e.caixas.texts().join(u'|').toStdString();

    for (const QString &arquivo : ArquivosDosEscritores) {
        SCOPED_TRACE(arquivo.toStdString());
        const QStringList linhas = test::linhasConferidas(e, caso, arquivo);
        const LinhaArquivo *lista = e.linhaLista(arquivo);
        ASSERT_NE(lista, nullptr);
        int consultas = 0;
        for (const GeracaoMensal::ConsultaExecutada &c : e.g->consultasExecutadas())
            consultas += c.arquivo == arquivo;
        EXPECT_EQ(consultas, 1);

        QStringList esperados = errosEsperados(arquivo);
        if (caso.leiaute == Leiaute::L2013 && arquivo == u"ContaCont.txt") {
            // Every account of the chart goes in this layout: the analytic
            // accounts nobody related are named, the synthetic ones share the
            // empty court code.
            esperados = {esperados[0],
                         erro(15, QString(), ErroRelacionamento, SolucaoPlano),
                         erro(15, u"12311010200"_s, ErroRelacionamento, SolucaoPlano),
                         esperados[1],
                         esperados[2],
                         esperados[3],
                         erro(15, u"79511010000"_s, ErroRelacionamento, SolucaoPlano),
                         erro(15, u"89511010000"_s, ErroRelacionamento, SolucaoPlano)};
        }
        EXPECT_EQ(e.erros(arquivo), esperados);
        if (esperados.isEmpty()) {
            EXPECT_EQ(lista->estado, GeradoComSucesso);
            EXPECT_EQ(lista->status, QString());
        } else {
            EXPECT_EQ(lista->estado, DadosIncorretos);
            EXPECT_EQ(lista->status, QString::number(esperados.size()) + u" REGISTROS COM ERROS!"_s);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Leiautes, EscritoresTest, test::leiautes(), test::nomeDoCaso);

// Later months send only the allocations entered within the month; a month
// without one deletes the file. A negative allocation keeps its sign in the
// first position.
TEST(EscritoresOrcamento, AllocationsOfLaterMonthsAndANegativeAmount)
{
    test::ExecucaoEscritores e(
        Leiaute::L2019, u"INSERT INTO DESDIS (FICHA, EMPRESA, EXTRA, PODER, ORGAO, UNIDADE, CODLO, FUNCAO, SUBFUNCAO, "
                        u"PROGRAMA, PROJATIV, CATEC, FONCODIGO, DOTAC, CREDITO, DT_INSERIR) VALUES (20, 1, 'N', '02', "
                        u"'03', '01', '0301', '04', '123', '0002', '2003', '3.3.90.36.00', '0100', -2500.50, 'OR', "
                        u"'2026-02-28');"_s);
    e.gera(u"02 - Fevereiro"_s);
    const QStringList linhas = e.linhas(u"Dotacao.txt"_s);
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(linhas[0], u"410133903600 301202622003    04 1230002-00000000025005010000000000000203    0100"_s);
    EXPECT_EQ(linhas[1], u"410144905200 401202611002    12 3610003000000000000000010000000000000204    0101"_s);
    EXPECT_EQ(test::campo(linhas[0], 40, 16), u"-000000000250050"_s);

    e.gera(u"03 - Março"_s);
    EXPECT_FALSE(e.existe(u"Dotacao.txt"_s));
    ASSERT_NE(e.linhaLista(u"Dotacao.txt"_s), nullptr);
    EXPECT_EQ(e.linhaLista(u"Dotacao.txt"_s)->estado, NenhumaInformacao);
}

TEST(EscritoresOrcamento, MandateStartLeftEmptyGoesAsBlanks)
{
    test::ExecucaoEscritores e(Leiaute::L2019);
    e.prepara(u"03 - Março"_s);
    e.g->_FiltrosTela._EvDtInicio = QDate();
    e.g->GERAR_ARQUIVOS();
    const QStringList linhas = e.linhas(u"Orgao.txt"_s);
    ASSERT_FALSE(linhas.isEmpty());
    for (const QString &l : linhas) {
        EXPECT_EQ(test::campo(l, 69, 11), u"12345678909"_s);
        EXPECT_EQ(test::campo(l, 80, 1), u"1"_s);
        EXPECT_EQ(test::campo(l, 81, 8), u"        "_s);
        EXPECT_EQ(test::campo(l, 89, 1), u"1"_s);
    }
}

// The forecast: a revenue whose entries add up to zero is left out, a
// negative total goes as its positive value, and an entry without revenue
// code breaks the rule and writes no line.
TEST(EscritoresOrcamento, ForecastLeavesOutZeroSumsAndEntriesWithoutCode)
{
    test::ExecucaoEscritores e(Leiaute::L2019,
                               u"INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, FONCODIGO, TOTOR) VALUES "
                               u"(20, 1, 'N', '1.3.2.1.00.1.1', '0100', -36000.00);"
                               u"INSERT INTO RECDIS (FICHA, EMPRESA, EXTRA, CODRE, FONCODIGO, TOTOR) VALUES "
                               u"(21, 1, 'N', NULL, '0100', 700.00);"_s);
    e.gera(u"03 - Março"_s);
    const QStringList linhas = e.linhas(u"PrevRec.txt"_s);
    EXPECT_EQ(linhas,
              (QStringList{u"2026410111125001     0000000085000000"_s, u"2026410111125301     0000000024000000"_s,
                           u"2026410111145111     0000000120000000"_s, u"2026410117115111     0000000960000000"_s,
                           u"2026410117215001     0000000430000000"_s, u"2026410117515001     0000000315000000"_s,
                           u"2026410191715111     0000000192000000"_s}));
    EXPECT_EQ(e.erros(u"PrevRec.txt"_s),
              QStringList{erro(28, QString(), u"O Código não foi parametrizado."_s, SolucaoReceita)});
    ASSERT_NE(e.linhaLista(u"PrevRec.txt"_s), nullptr);
    EXPECT_EQ(e.linhaLista(u"PrevRec.txt"_s)->estado, DadosIncorretos);
    EXPECT_EQ(e.linhaLista(u"PrevRec.txt"_s)->registros, u"7"_s);
}

// The chart file's switches: "Não Exportar Contas sem Relacionamento" leaves
// the accounts without court code out, "Gerar somente registro do Mês" the
// accounts not moved in the month. A title with a line feed stays on one
// line, its words apart, cut to its 50 positions.
TEST(EscritoresCadastros, ChartSwitchesAndTitleOnOneLine)
{
    test::ExecucaoEscritores e(Leiaute::L2019,
                               u"UPDATE CONPLA_KVO SET TITCO = 'CONSUMO DE MATERIAL' || ASCII_CHAR(10) || "
                               u"'DE EXPEDIENTE, LIMPEZA E COPA DAS SECRETARIAS' WHERE BALCO = '33111010100';"_s);
    auto contas = [&] {
        QStringList c;
        for (const QString &l : e.linhas(u"ContaCont.txt"_s))
            c << test::campo(l, 9, 34).trimmed();
        return c;
    };

    e.gera(u"03 - Março"_s);
    QStringList todas = contas();
    EXPECT_TRUE(todas.contains(u"44521010100"_s));
    EXPECT_TRUE(todas.contains(u"23711010100"_s)); // moved only on 2 January
    int consumo = 0;
    for (const QString &l : e.linhas(u"ContaCont.txt"_s)) {
        if (test::campo(l, 9, 34).trimmed() != u"33111010100")
            continue;
        ++consumo;
        EXPECT_EQ(test::campo(l, 92, 50), u"CONSUMO DE MATERIAL DE EXPEDIENTE, LIMPEZA E COPA "_s);
    }
    EXPECT_EQ(consumo, 1);
    for (const QString &l : e.linhas(u"ContaCont.txt"_s))
        EXPECT_EQ(test::campo(l, 44, 6), u"202603"_s);

    e.prepara(u"03 - Março"_s);
    e.g->_FiltrosTela._ChRelaciona = true;
    e.g->GERAR_ARQUIVOS();
    QStringList relacionadas = contas();
    EXPECT_FALSE(relacionadas.contains(u"44521010100"_s));
    EXPECT_FALSE(relacionadas.contains(u"41121020100"_s));
    EXPECT_TRUE(relacionadas.contains(u"45213990100"_s)); // a code the court's chart lacks is still a code
    EXPECT_EQ(relacionadas.size(), todas.size() - 2);

    e.g->_FiltrosTela._ChRelaciona = false;
    e.g->_FiltrosTela._CheckFazFiltroDataDiario = true;
    e.g->GERAR_ARQUIVOS();
    const QStringList doMes = contas();
    EXPECT_FALSE(doMes.contains(u"23711010100"_s));
    EXPECT_TRUE(doMes.contains(u"11111060100"_s));
    EXPECT_LT(doMes.size(), todas.size());
}

// Every registered writer's statement runs on the demo database with the
// run's values bound, and has every column its record reads.
TEST(Escritores, EveryStatementRunsAndHasTheColumnsOfItsRecord)
{
    test::ExecucaoEscritores e(Leiaute::L2019);
    for (const Escritor &escritor : escritoresDoPrograma().todos()) {
        if (escritor.gera)
            continue;
        SCOPED_TRACE(escritor.arquivo().toStdString() + (escritor.leiaute() == Leiaute::L2019 ? " 2019" : " 2013"));
        TFiltroTela f = test::filtrosDemo(e.saida, u"01 - Janeiro"_s);
        for (bool chave : {false, true}) {
            f._ChRelaciona = f._CheckFazFiltroDataDiario = chave;
            const ContextoGeracao c = montaContexto(*dm->Conexao, escritor.leiaute(), f);
            data::Params p;
            if (escritor.parametros)
                escritor.parametros(c, p);
            const QString sql = escritor.sqlPara(c);
            c.parametrosPadrao(sql, p);
            data::SqlQuery q(dm->Conexao, sql);
            q.params() = p;
            ASSERT_NO_THROW(q.open());
            for (const CampoRegistro &campo : escritor.registro.campos) {
                if (campo.fonte.tipo != Fonte::Tipo::Coluna)
                    continue;
                EXPECT_GE(q.fieldIndex(campo.fonte.nome), 0) << campo.fonte.nome.toStdString();
            }
        }
    }
}
