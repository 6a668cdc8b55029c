// The commitment files (commitments, annulments, liquidations, payments and
// retentions) of the demo database, line by line against reviewed
// reference files, the court's rules their rows break, and the run's
// switches.

#include "core/platform/IniFile.h"
#include "filegen/Catalogo.h"
#include "filegen/ConfiguracaoGerador.h"
#include "filegen/LeiauteRegistro.h"
#include "tests/filegen/EscritoresTestSupport.h"

#include <gtest/gtest.h>

using namespace kvo;
using namespace kvo::filegen;
using namespace Qt::StringLiterals;

namespace {

const QStringList ArquivosDespesa{u"Empenho.txt"_s, u"EstorEmp.txt"_s, u"LiqEmp.txt"_s, u"PagEmp.txt"_s,
                                  u"Retencao.txt"_s};

const QString SolucaoFornecedor = u"INFORME NO MODULO CONTAS MENU \"CADASTRO AUXILIARES\" - \"FORNECEDORES\" "_s;
const QString ErroVazio =
    u"3|VAZIO|Código do Plano não foi Parametrizado, Verifique!|Menu Relacionamento > Plano de Contas"_s;

QString erroDocumento(const QString &codif)
{
    return u"26|"_s + codif + u"|CPF/CNPJ INVALIDO (COD. "_s + codif + u")|"_s + SolucaoFornecedor;
}

struct CasoMes
{
    Leiaute leiaute;
    int exercicio;
    const char *nome;
    const char *mes;
    const char *entidade;
    const char *referencias;
};

class DespesasTest : public ::testing::TestWithParam<CasoMes>
{};

// The rules the reference months break, per file.
QStringList errosEsperados(const QString &mes, const QString &arquivo)
{
    if (mes.startsWith(u"03")) {
        // The payroll's creditor has no tax number.
        if (arquivo == u"Empenho.txt" || arquivo == u"PagEmp.txt")
            return {erroDocumento(u"6"_s)};
        return {};
    }
    if (arquivo == u"Empenho.txt")
        return {erroDocumento(u"1401"_s),
                u"26|COD. 9999/2026 - EMP. 22|NUMERO DO CONTRATO NAO ENCONTRADO (COD. 9999/2026 - EMP. 22)|"
                u"INFORME NO MODULO CONTAS MENU \"CADASTRO AUXILIARES\" - \"CONTRATOS\" "_s,
                u"26|COD. 99 - EMP. 22|NUMERO DA LICITACAO NAO ENCONTRADO (COD. 99 - EMP. 22)|"
                u"INFORME NO MODULO COMPRAS MENU \"LICITACOES\""_s};
    if (arquivo == u"PagEmp.txt")
        return {erroDocumento(u"1401"_s)};
    return {};
}

} // namespace

// A month of each kind: the city hall's March (an annulment, payroll paid
// and withheld, a creditor without tax number) and the health fund's April
// (tender and waiver bases keyed in lower case with blanks, reasons typed
// over two lines, a commitment of value 0 naming a contract and a tender
// nobody registered, liquidations on one day and another, a payment
// apportioned among two banks in four lines, another day's payment, a line
// paid with a discount cheque, an instalment settled by its discount, and
// a withholding of 12.34). The 2013 layout runs on the same body's 2018
// exercise; its lines differ in Empenho.txt only, and in the years.
TEST_P(DespesasTest, MonthMatchesTheReferences)
{
    const CasoMes caso = GetParam();
    test::ExecucaoEscritores e(caso.leiaute, QString(), caso.exercicio);
    const QString mes = QString::fromUtf8(caso.mes);
    e.gera(mes, QString::fromLatin1(caso.entidade));
    EXPECT_TRUE(e.caixas.boxes().isEmpty()) << e.caixas.texts().join(u'|').toStdString();

    for (const QString &arquivo : ArquivosDespesa) {
        SCOPED_TRACE(arquivo.toStdString());
        const QStringList linhas = test::confereArquivo(e, QString::fromLatin1(caso.referencias), arquivo);
        EXPECT_FALSE(linhas.isEmpty());
        const LinhaArquivo *lista = e.linhaLista(arquivo);
        ASSERT_NE(lista, nullptr);
        const QStringList esperados = errosEsperados(mes, arquivo);
        EXPECT_EQ(e.erros(arquivo), esperados);
        EXPECT_EQ(lista->estado, esperados.isEmpty() ? GeradoComSucesso : DadosIncorretos);
    }
}

INSTANTIATE_TEST_SUITE_P(Meses, DespesasTest,
                         ::testing::Values(CasoMes{Leiaute::L2019, 2026, "Marco2019", "03 - Março", "1", "marco-2019"},
                                           CasoMes{Leiaute::L2013, 2018, "Marco2013", "03 - Março", "1", "marco-2018"},
                                           CasoMes{Leiaute::L2019, 2026, "Abril2019", "04 - Abril", "3", "abril-2019"},
                                           CasoMes{Leiaute::L2013, 2018, "Abril2013", "04 - Abril", "3", "abril-2018"}),
                         [](const ::testing::TestParamInfo<CasoMes> &i) { return std::string(i.param.nome); });

// The commitment switches: without contract numbers the reasons go in their
// place and no contract is checked; without tender numbers the field is
// blank and no tender is checked; the tender may be known by its
// administrative process and the contract by its detailed number.
TEST(EscritoresDespesas, CommitmentSwitches)
{
    test::ExecucaoEscritores e(Leiaute::L2019);
    auto linha = [&](int n) { return e.linhas(u"Empenho.txt"_s).value(n); };

    e.prepara(u"04 - Abril"_s, u"3"_s);
    e.g->_FiltrosTela._ChContrato = true;
    e.g->_FiltrosTela._ChLicitacao = true;
    e.g->GERAR_ARQUIVOS();
    EXPECT_EQ(test::campo(linha(0), 19, 36).trimmed(), QString());
    EXPECT_EQ(test::campo(linha(0), 370, 16).trimmed(), QString());
    EXPECT_EQ(test::campo(linha(0), 541, 2), u"01"_s);
    EXPECT_EQ(test::campo(linha(0), 543, 255).trimmed(), u"NÃO SE APLICA"_s);
    EXPECT_EQ(test::campo(linha(2), 541, 2), u"04"_s);
    EXPECT_EQ(e.erros(u"Empenho.txt"_s), QStringList{erroDocumento(u"1401"_s)});

    e.prepara(u"04 - Abril"_s, u"3"_s);
    e.g->_FiltrosTela._CampoLicit = CampoLicitacao::Processo;
    e.g->_FiltrosTela._CampoContrato = CampoContrato::Numero;
    e.g->GERAR_ARQUIVOS();
    EXPECT_EQ(test::campo(linha(0), 19, 36).trimmed(), u"PA 0021/2026"_s);
    EXPECT_EQ(test::campo(linha(0), 370, 16), u"CT 002/2026-FMS "_s);
    EXPECT_EQ(test::campo(linha(0), 541, 2), u"  "_s);
    // The unregistered contract has no detailed number: its reasons are
    // written, and it is still reported.
    EXPECT_EQ(test::campo(linha(2), 370, 16).trimmed(), QString());
    EXPECT_EQ(test::campo(linha(2), 541, 2), u"04"_s);
    EXPECT_EQ(e.erros(u"Empenho.txt"_s).size(), 3);
}

// "Exportar Apenas Registros CPF/CNPJ Válido" leaves out the commitments,
// annulments and liquidations of a creditor whose tax number does not pass
// the check digits, saying why; payments and retentions keep them.
TEST(EscritoresDespesas, OnlyValidTaxNumbersLeavesTheirRowsOut)
{
    test::ExecucaoEscritores e(Leiaute::L2019, u"UPDATE DESFOR SET INSMF = '23.456.789/0001-96' WHERE CODIF = 1400;"_s);
    e.prepara(u"04 - Abril"_s, u"3"_s);
    e.g->_FiltrosTela._ChCNPJ = true;
    e.g->GERAR_ARQUIVOS();
    for (const QString &arquivo : {u"Empenho.txt"_s, u"EstorEmp.txt"_s, u"LiqEmp.txt"_s}) {
        SCOPED_TRACE(arquivo.toStdString());
        EXPECT_EQ(e.linhas(arquivo), QStringList());
        EXPECT_EQ(e.erros(arquivo), (QStringList{erroDocumento(u"1400"_s), erroDocumento(u"1401"_s)}));
    }
    EXPECT_EQ(e.linhas(u"PagEmp.txt"_s).size(), 3);
    EXPECT_EQ(e.linhas(u"Retencao.txt"_s).size(), 2);
}

// An account without agency keeps its current account. A fifth
// apportionment line fills no slot, but its missing court code is still
// reported, unless "Não Exportar Contas sem Relacionamento" leaves it out;
// a retention into an account without court code has a blank account.
TEST(EscritoresDespesas, PaymentAccountsAndCurrentAccounts)
{
    test::ExecucaoEscritores e(
        Leiaute::L2013, u"UPDATE DESCON SET AGENCIA = NULL WHERE CONTA = '67890';"
                        u"UPDATE CONPLA_KVO SET CODIGO_KVO = NULL WHERE BALCO = '11111010100';"
                        u"INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, VALOR, DESCO, DTLAN) "
                        u"VALUES (1406, 1400, 20, 2, '100', 'OB 000305', 100.00, 0, '2026-04-10');"
                        u"UPDATE RECEIT SET CONTA = '100' WHERE REG = 1401;"_s);
    for (const bool relacionadas : {false, true}) {
        SCOPED_TRACE(relacionadas);
        e.prepara(u"04 - Abril"_s, u"3"_s);
        e.g->_FiltrosTela._ChRelaciona = relacionadas;
        e.g->GERAR_ARQUIVOS();
        const QStringList pagamentos = e.linhas(u"PagEmp.txt"_s);
        ASSERT_EQ(pagamentos.size(), 3);
        EXPECT_EQ(test::campo(pagamentos[0], 31, 16), u"0000000000410000"_s);
        for (int p : {47, 81, 115})
            EXPECT_EQ(test::campo(pagamentos[0], p, 34).trimmed(), u"111110601"_s);
        EXPECT_EQ(test::campo(pagamentos[0], 220, 90), u"00167890"_s.leftJustified(30) +
                                                           u"104056778901"_s.leftJustified(30) +
                                                           u"00167890"_s.leftJustified(30));
        if (relacionadas)
            EXPECT_EQ(e.erros(u"PagEmp.txt"_s), QStringList{erroDocumento(u"1401"_s)});
        else
            EXPECT_EQ(e.erros(u"PagEmp.txt"_s), (QStringList{ErroVazio, erroDocumento(u"1401"_s)}));
    }
    const QStringList retencoes = e.linhas(u"Retencao.txt"_s);
    ASSERT_EQ(retencoes.size(), 2);
    EXPECT_EQ(test::campo(retencoes[0], 35, 34).trimmed(), QString());
    EXPECT_EQ(test::campo(retencoes[0], 105, 30).trimmed(), QString());
    EXPECT_EQ(test::campo(retencoes[1], 105, 30).trimmed(), u"00167890"_s);
    EXPECT_EQ(e.erros(u"Retencao.txt"_s), QStringList{ErroVazio});
}

// Commitment kinds "DA" with a negative value are paid like any other; any
// other negative commitment is left out of the payments.
TEST(EscritoresDespesas, NegativeCommitmentsInPayments)
{
    test::ExecucaoEscritores e(
        Leiaute::L2019,
        u"INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, PRODU, TPEM) VALUES "
        u"(1410, 30, 16, 1400, '2026-04-03', -80.00, 'DEVOLUÇÃO', 'DA');"
        u"INSERT INTO DESPES (PKEMP, NEMPG, FICHA, CODIF, DATAE, VADEM, PRODU, TPEM) VALUES "
        u"(1411, 31, 16, 1400, '2026-04-03', -90.00, 'ANULAÇÃO', 'OR');"
        u"INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, VALOR, DESCO, DTLAN) VALUES "
        u"(1410, 1410, 30, 1, '67890', 'OB 000400', -80.00, 0, '2026-04-22');"
        u"INSERT INTO RATEIO_PAGAMENTO (REG, PKEMP, NEMPG, NUMSUB, CONTA, CHEQN, VALOR, DESCO, DTLAN) VALUES "
        u"(1411, 1411, 31, 1, '67890', 'OB 000401', -90.00, 0, '2026-04-22');"_s);
    e.gera(u"04 - Abril"_s, u"3"_s);
    const QStringList pagamentos = e.linhas(u"PagEmp.txt"_s);
    ASSERT_EQ(pagamentos.size(), 4);
    EXPECT_EQ(test::campo(pagamentos[2], 9, 10), u"        30"_s);
    EXPECT_EQ(test::campo(pagamentos[2], 31, 16), u"-000000000008000"_s);
    EXPECT_EQ(test::campo(pagamentos[3], 9, 10), u"        21"_s);
}

// The special client's commitment number joins organ, unit and number; an
// organ that is not a number records its rule and the run goes on.
TEST(EscritoresDespesas, SpecialClientCommitmentNumbers)
{
    test::ExecucaoEscritores e(Leiaute::L2019, u"UPDATE DESDIS SET ORGAO = '0A' WHERE FICHA = 17;"_s);
    IniFile::write(ConfiguracaoGerador::arquivo(), u"ZOLQA", u"CLIENTE_ESPECIAL", u"12.345.678/0001-95"_s);
    EXPECT_EQ(e.gera(u"04 - Abril"_s, u"3"_s), ResultadoGeracao::ComErros);
    const QStringList empenhos = e.linhas(u"Empenho.txt"_s);
    ASSERT_EQ(empenhos.size(), 3);
    EXPECT_EQ(test::campo(empenhos[0], 9, 10), u"     50120"_s);
    EXPECT_EQ(test::campo(empenhos[1], 9, 10), u"        21"_s);
    EXPECT_EQ(test::campo(e.linhas(u"LiqEmp.txt"_s).value(0), 5, 10), u"     50120"_s);
    const QString erroOrgao = u"26|0A|ORGAO NAO NUMERICO NO NUMERO DO EMPENHO (ORGAO 0A - EMP. 21)|INFORME NO MODULO "
                              u"CONTAS MENU \"DESPESA\" - \"FICHA DA DESPESA\" O CODIGO NUMERICO DO ORGAO"_s;
    for (const QString &arquivo : ArquivosDespesa)
        EXPECT_TRUE(e.erros(arquivo).contains(erroOrgao)) << arquivo.toStdString();
}
