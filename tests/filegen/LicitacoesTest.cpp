// The tender group's files of the demo city hall's January, line by line
// against reviewed reference files in both layouts, with their broken
// rules; the rows each file leaves to the destination, the waiver sources
// that meet, and the codes the rows work out.

#include "filegen/escritores/Licitacoes.h"
#include "core/data/ClientDataSet.h"
#include "filegen/Catalogo.h"
#include "filegen/LeiauteRegistro.h"
#include "tests/filegen/EscritoresTestSupport.h"

#include <gtest/gtest.h>

using namespace kvo;
using namespace kvo::filegen;
using namespace Qt::StringLiterals;

namespace {

const QString SolucaoFornecedores = u"INFORME NO MODULO CONTAS MENU \"CADASTRO AUXILIARES\" - \"FORNECEDORES"_s;
const QString SolucaoResponsavel = u"INFORME NO MODULO CONTAS MENU \"CADASTRO AUXILIARES\" - \"FORNECEDORES OU INFORME "
                                   u"O CPF DO PARECER PARA A LICITAÇÃO."_s;

using test::CasoLeiaute;
using test::erro;

QStringList errosEsperados(const QString &arquivo, Leiaute leiaute)
{
    if (arquivo == u"Licitaca.txt")
        return {erro(19, u"000005/26"_s,
                     u"REGIME DE EXECUÇÃO SEM CÓDIGO DE UM CARACTERE NO LEIAUTE DO TRIBUNAL (Contratação Integrada "
                     u"(RDC))"_s,
                     u"INFORME NO MODULO COMPRAS OUTRO REGIME DE EXECUÇÃO OU ENVIE A LICITAÇÃO DIRETAMENTE AO "
                     u"TRIBUNAL"_s),
                erro(19, u"000006/26"_s, u"TIPO DE JULGAMENTO NÃO PREVISTO PELO TRIBUNAL (Maior Desconto)"_s,
                     u"INFORME NO MODULO COMPRAS O TIPO DE JULGAMENTO DA LICITAÇÃO"_s)};
    if (arquivo == u"ConvLict.txt")
        return {erro(19, u"112"_s, u"CPF/CNPJ INVALIDO (COD. 112)"_s, SolucaoFornecedores)};
    if (arquivo == u"PartLic.txt")
        return {erro(45, u"112"_s, u"CPF/CNPJ INVALIDO (COD. 112)"_s,
                     u"INFORME NO MODULO CONTAS MENU \"CADASTRO AUXILIARES\" - \"FORNECEDORES\" "_s)};
    if (arquivo == u"Dispensa.TXT")
        return {erro(19, u"0001/26"_s, u"CPF/CNPJ INVALIDO (COD. 112)"_s, SolucaoFornecedores),
                erro(19, u"0001/26"_s, u"CPF DO RESPONSÁVEL INVALIDO (111.222.333-44)"_s, SolucaoResponsavel),
                erro(19, u"0004/26"_s,
                     leiaute == Leiaute::L2019
                         ? u"CPF/CNPJ VAZIO OU FORNECEDOR NÃO INFORMADO NA LICITAÇÃO (COD. FORNECEDOR )"_s
                         : u"CPF/CNPJ VAZIO OU FORNECEDOR NÃO INFORMADO NA LICITAÇÃO (COD. )"_s,
                     u"INFORME NO MODULO CONTAS MENU \"CADASTRO AUXILIARES\" - \"FORNECEDORES OU INFORME FORNECEDOR "
                     u"PARA A LICITAÇÃO."_s)};
    return {};
}

class LicitacoesTest : public ::testing::TestWithParam<CasoLeiaute>
{};

// A tender of the city hall, a bid on the administration's cost centre and
// its publication: the fixture of the edge cases below.
QString licitacao(int numlic, const QString &proclic, const QString &modlic, const QString &julgamento,
                  const QString &discr, int codccusto = 1101)
{
    return QStringLiteral("INSERT INTO CADLIC (NUMLIC, PROCLIC, PROCESSO, NUMPRO, ANO, MODLIC, COMP, DATAE, EMPRESA, "
                          "DISCR, DTADJ, DTHOM, DTENC, DISCR7) VALUES (%1, '%2', 'PA %1', %1, '2026', '%3', '3', "
                          "'2026-01-10', 1, %5, '2026-01-20', '2026-01-21', '2026-01-20', '%4');"
                          "INSERT INTO CADPRO (NUMLIC, CODIF, ITEM, CADPRO, ITEMP, CODCCUSTO, FICHA, QUAN1, SUBEM, "
                          "STATUS) VALUES (%1, 2, 1, '110.002.001', 1, %6, 5, 1, 1, 'C');")
        .arg(numlic)
        .arg(proclic, modlic, julgamento, discr)
        .arg(codccusto);
}

} // namespace

// The city hall's January: every file of the group against its reference,
// the broken rules with their texts, and the list of files: a file that
// recorded errors is never listed as generated with success.
TEST_P(LicitacoesTest, DemoJanuaryMatchesTheReferences)
{
    const CasoLeiaute caso = GetParam();
    test::ExecucaoEscritores e(caso.leiaute, QString(), caso.exercicio);
    e.gera(u"01 - Janeiro"_s);
    EXPECT_TRUE(e.caixas.boxes().isEmpty()) << e.caixas.texts().join(u'|').toStdString();

    QStringList arquivos{u"Licitaca.txt"_s, u"ConvLict.txt"_s, u"PubLic.txt"_s,  u"ItemLic.txt"_s,
                         u"PartLic.txt"_s,  u"Cotacao.txt"_s,  u"Dispensa.TXT"_s};
    if (caso.leiaute == Leiaute::L2013)
        arquivos << u"CpartLic.txt"_s;
    else
        EXPECT_EQ(e.linhaLista(u"CpartLic.txt"_s), nullptr);
    for (const QString &arquivo : arquivos) {
        SCOPED_TRACE(arquivo.toStdString());
        const QStringList linhas = test::linhasConferidas(e, caso, arquivo);
        ASSERT_FALSE(linhas.isEmpty());
        const LinhaArquivo *lista = e.linhaLista(arquivo);
        ASSERT_NE(lista, nullptr);
        const QStringList esperados = errosEsperados(arquivo, caso.leiaute);
        EXPECT_EQ(e.erros(arquivo), esperados);
        EXPECT_EQ(lista->estado, esperados.isEmpty() ? GeradoComSucesso : DadosIncorretos);
        int consultas = 0;
        for (const GeracaoMensal::ConsultaExecutada &c : e.g->consultasExecutadas()) {
            if (c.arquivo != arquivo)
                continue;
            ++consultas;
            EXPECT_TRUE(c.sql.contains(u":EMPRESA"_s));
            EXPECT_FALSE(c.sql.contains(u":DESTINO"_s)); // the city hall takes every destination
        }
        EXPECT_EQ(consultas, 1);
    }

    // A month without purchases leaves no file.
    e.gera(u"02 - Fevereiro"_s);
    for (const QString &arquivo : arquivos) {
        SCOPED_TRACE(arquivo.toStdString());
        EXPECT_FALSE(e.existe(arquivo));
        ASSERT_NE(e.linhaLista(arquivo), nullptr);
        EXPECT_EQ(e.linhaLista(arquivo)->estado, NenhumaInformacao);
    }
}

INSTANTIATE_TEST_SUITE_P(Leiautes, LicitacoesTest, test::leiautes(), test::nomeDoCaso);

// A modality the court does not list, after tenders with known codes: its
// field is left blank with its error, never the previous tender's code. An
// object of more than 300 characters with line feeds stays on its line, cut
// at 300. A commitment of a waiver tender gives the tender its clause
// ("24I" unchanged) and is not sent a second time as a commitment.
TEST(Licitacoes, RowCodesAreTheRowsOwnAndWaiversMeetOnce)
{
    const QString objeto = u"'LEILÃO DE VEÍCULOS' || ASCII_CHAR(10) || 'INSERVÍVEIS' || ASCII_CHAR(13) || "
                           u"ASCII_CHAR(10) || '"_s +
                           QString(300, u'x') + u"'"_s;
    test::ExecucaoEscritores e(Leiaute::L2019,
                               licitacao(120, u"000020/26"_s, u"LEI1"_s, u"Menor Preco Global"_s, objeto) +
                                   u"UPDATE DESPES SET NUMLIC = 112, INCISO = '24I' WHERE PKEMP = 2;"_s);
    e.gera(u"01 - Janeiro"_s);

    const QStringList licitacoes = e.linhas(u"Licitaca.txt"_s);
    ASSERT_EQ(licitacoes.size(), 4);
    EXPECT_EQ(test::campo(licitacoes[2], 463, 2), u"24"_s);
    EXPECT_EQ(test::campo(licitacoes[3], 5, 9), u"000020/26"_s);
    EXPECT_EQ(test::campo(licitacoes[3], 463, 2), u"  "_s);
    EXPECT_EQ(test::campo(licitacoes[3], 521, 1), u"2"_s);
    EXPECT_EQ(test::campo(licitacoes[3], 147, 300), u"LEILÃO DE VEÍCULOS INSERVÍVEIS "_s + QString(300 - 31, u'x'));
    // Its lot has no description row: "LOTE " and the number.
    EXPECT_TRUE(e.linhas(u"ItemLic.txt"_s)
                    .contains(u"4101000020/26                                1"_s + (u"LOTE 1"_s).leftJustified(60) +
                              u"200120260000000000000100202601   "_s));
    EXPECT_TRUE(e.erros(u"Licitaca.txt"_s)
                    .contains(erro(19, u"000020/26"_s, u"MODALIDADE DA LICITAÇÃO NÃO PREVISTA PELO TRIBUNAL (LEI1)"_s,
                                   u"INFORME NO MODULO COMPRAS A MODALIDADE DA LICITAÇÃO"_s)));

    const QStringList dispensas = e.linhas(u"Dispensa.TXT"_s);
    ASSERT_EQ(dispensas.size(), 3);
    EXPECT_EQ(test::campo(dispensas[0], 5, 16), u"000007/26       "_s);
    EXPECT_EQ(test::campo(dispensas[0], 329, 16), u"24I             "_s);
    for (const QString &l : dispensas)
        EXPECT_NE(test::campo(l, 5, 9), u"000004/26"_s);
}

// Any entity but the city hall sends only the rows of the chosen
// destination's cost centres; the destination is a bound value, so a
// quote in it finds nothing and breaks nothing.
TEST(Licitacoes, OtherEntitiesSendOnlyTheirDestination)
{
    test::ExecucaoEscritores e(
        Leiaute::L2019,
        u"INSERT INTO CENTROCUSTO (CODCCUSTO, EMPRESA, DESTINO, DESCR) VALUES (1104, 3, '0002', 'VIGILÂNCIA');"
        u"INSERT INTO CADLIC (NUMLIC, PROCLIC, NUMPRO, ANO, MODLIC, COMP, DATAE, EMPRESA, DISCR, DTADJ, DTHOM, "
        u"DTENC, DISCR7) VALUES (130, '000030/26', 30, '2026', 'PE01', '3', '2026-01-10', 3, 'LUVAS E MÁSCARAS', "
        u"'2026-01-20', '2026-01-21', '2026-01-20', 'Menor Preco Unitario');"
        u"INSERT INTO CADPRO (NUMLIC, CODIF, ITEM, CADPRO, ITEMP, CODCCUSTO, QUAN1, SUBEM, STATUS) VALUES "
        u"(130, 5, 1, '002.001.001', 1, 1103, 10, 1, 'C');"
        u"INSERT INTO CADPRO (NUMLIC, CODIF, ITEM, CADPRO, ITEMP, CODCCUSTO, QUAN1, SUBEM, STATUS) VALUES "
        u"(130, 5, 2, '110.004.001', 2, 1104, 20, 1, 'C');"_s);
    e.prepara(u"01 - Janeiro"_s, u"3"_s);
    e.g->_FiltrosTela._EdDestino = u"0001"_s;
    e.g->GERAR_ARQUIVOS();
    const QStringList itens = e.linhas(u"ItemLic.txt"_s);
    ASSERT_EQ(itens.size(), 1);
    EXPECT_EQ(test::campo(itens[0], 41, 6), u"     1"_s);
    EXPECT_EQ(e.linhas(u"Licitaca.txt"_s).size(), 1);
    bool destinoLigado = false;
    for (const GeracaoMensal::ConsultaExecutada &c : e.g->consultasExecutadas())
        if (c.arquivo == u"ItemLic.txt")
            for (const auto &[nome, valor] : c.parametros)
                destinoLigado = destinoLigado || (nome == u"DESTINO" && valor.toString() == u"0001");
    EXPECT_TRUE(destinoLigado);

    e.g->_FiltrosTela._EdDestino = u"0001' OR '1' = '1"_s;
    EXPECT_NE(e.g->GERAR_ARQUIVOS(), ResultadoGeracao::Falhou) << e.caixas.texts().join(u'|').toStdString();
    EXPECT_FALSE(e.existe(u"ItemLic.txt"_s));
}

// "Número do Processo Administrativo" numbers the tenders by their process.
TEST(Licitacoes, TenderNumberFromTheAdministrativeProcess)
{
    test::ExecucaoEscritores e(Leiaute::L2019);
    e.prepara(u"01 - Janeiro"_s);
    e.g->_FiltrosTela._CampoLicit = CampoLicitacao::Processo;
    e.g->GERAR_ARQUIVOS();
    const QStringList licitacoes = e.linhas(u"Licitaca.txt"_s);
    ASSERT_FALSE(licitacoes.isEmpty());
    EXPECT_EQ(test::campo(licitacoes[0], 5, 36), u"PA 0021/2026"_s + QString(24, u' '));
    EXPECT_EQ(test::campo(e.linhas(u"Dispensa.TXT"_s).value(0), 5, 16), u"PA 0051/2026    "_s);
}

TEST(Licitacoes, CodesOfTheRows)
{
    using namespace licitacoes;
    EXPECT_EQ(codigoModalidade(u"TOM6"_s, Leiaute::L2019), u"24"_s);
    EXPECT_EQ(codigoModalidade(u"TOM6"_s, Leiaute::L2013), u"12"_s);
    EXPECT_EQ(codigoModalidade(u"tom6"_s, Leiaute::L2019), QString());
    EXPECT_EQ(codigoJulgamento(u"Tecnica e Preco"_s), u"7"_s);
    EXPECT_EQ(codigoJulgamento(u"Menor Preço"_s), QString());
    EXPECT_EQ(codigoRegime(u"Tarefa"_s), u"6"_s);
    EXPECT_EQ(codigoRegime(QString()), u"9"_s);
    EXPECT_EQ(codigoRegime(u"Contratação Integrada (RDC)"_s), u"10"_s);

    const struct
    {
        const char16_t *fonte, *base, *codigo;
    } bases[] = {
        {u"DESPES", u"24II", u"24II"},
        {u"DESPES  ", u"02", u"02"},
        {u"CADLIC", u"24I", u"24I"},
        {u"CADLIC", u"24XXVI", u"24XXVI"},
        {u"CADLIC", u"141", u"141"},
        {u"CADLIC", u"25", u"25"},
        {u"DISPINEX", u"01 - DISPENSAVEL, ART. 24, INCISO I", u"24I"},
        {u"DISPINEX", u"28 - INEXIGIVEL", u"25"},
        {u"DISPINEX", u"24", u"24XXIV"},
        {u"DISPINEX", u"1", u""},
    };
    for (const auto &b : bases)
        EXPECT_EQ(baseLegalDispensa(QString::fromUtf16(b.fonte), QString::fromUtf16(b.base)),
                  QString::fromUtf16(b.codigo))
            << QString::fromUtf16(b.base).toStdString();

    EXPECT_EQ(modalidadeDispensa(u"05"_s, Leiaute::L2019), u"5"_s);
    EXPECT_EQ(modalidadeDispensa(u"6"_s, Leiaute::L2013), u"6"_s);
    EXPECT_EQ(modalidadeDispensa(u"X"_s, Leiaute::L2019), QString());
    EXPECT_EQ(anoMes(u"2026"_s, u"1"_s), u"202601"_s);
    EXPECT_EQ(anoMes(QString(), QString()), QString());
}
