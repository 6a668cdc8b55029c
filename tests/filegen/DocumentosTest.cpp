// The invoice, payroll, allowance, miscellaneous-document, process and
// ticket files of the demo, line by line against reviewed reference files in
// both layouts, and their rules: the invoice number's characters, the twelve
// zeros, the invoice without amount, the object on one line; personnel
// commitments only in the payroll file; the allowances of each of the
// database's three ways, numbered within their key.

#include "core/platform/IniFile.h"
#include "filegen/ConfiguracaoGerador.h"
#include "filegen/Escritor.h"
#include "filegen/LeiauteRegistro.h"
#include "tests/filegen/EscritoresTestSupport.h"

#include <gtest/gtest.h>

using namespace kvo;
using namespace kvo::filegen;
using namespace Qt::StringLiterals;

namespace {

const QString ErroSemValor =
    u"37|2|O VALOR DA NOTA FISCAL ESTA VÁZIO PARA O EMPRENHO \"2\"|INFORME NO MODULO CONTAS MENU "
    u"\"DESPESA\", \"EMPENHOS\", NA ABA \"NOTA\""_s;

} // namespace

// February: the office material's invoices paid in the month (the one
// without amount is written with zeros and said; the one numbered with
// zeros only is never sent). The 2013 layout (the body's exercise 2018)
// writes the commitment number as it is and no object.
TEST(NotaFiscal, DemoFebruaryMatchesTheReferences)
{
    for (auto [leiaute, exercicio, referencias] :
         {std::tuple{Leiaute::L2019, 2026, "fevereiro-2019"}, std::tuple{Leiaute::L2013, 2018, "fevereiro-2018"}}) {
        SCOPED_TRACE(referencias);
        test::ExecucaoEscritores e(leiaute, QString(), exercicio);
        e.gera(u"02 - Fevereiro"_s);
        EXPECT_TRUE(e.caixas.boxes().isEmpty()) << e.caixas.texts().join(u'|').toStdString();
        test::confereArquivo(e, QString::fromLatin1(referencias), u"NotaFiscal.txt"_s, {ErroSemValor}, DadosIncorretos);
    }
}

// March: an invoice number shorter than three characters gives a blank
// field; only the invoices dated and paid in the month go; January has
// none.
TEST(NotaFiscal, ShortNumberAndMonthsWithoutInvoices)
{
    test::ExecucaoEscritores e(Leiaute::L2019);
    e.gera(u"03 - Março"_s);
    const QStringList linhas = e.linhas(u"NotaFiscal.txt"_s);
    ASSERT_EQ(linhas.size(), 2);
    EXPECT_EQ(test::campo(linhas[0], 27, 10), u"0000001301"_s);
    EXPECT_EQ(test::campo(linhas[1], 27, 10), u"          "_s);
    EXPECT_EQ(test::campo(linhas[1], 111, 1), u"2"_s);
    EXPECT_TRUE(e.erros(u"NotaFiscal.txt"_s).isEmpty());

    e.gera(u"01 - Janeiro"_s);
    EXPECT_FALSE(e.existe(u"NotaFiscal.txt"_s));
    EXPECT_EQ(e.linhaLista(u"NotaFiscal.txt"_s)->estado, NenhumaInformacao);
}

// January: the city hall's payroll, in both layouts (the 2013 layout on the
// body's exercise 2018, with the commitment number as it is).
TEST(FolhaPgt, DemoJanuaryMatchesTheReferences)
{
    for (auto [leiaute, exercicio, referencias] :
         {std::tuple{Leiaute::L2019, 2026, "janeiro-2019"}, std::tuple{Leiaute::L2013, 2018, "janeiro-2018"}}) {
        SCOPED_TRACE(referencias);
        test::ExecucaoEscritores e(leiaute, QString(), exercicio);
        e.gera(u"01 - Janeiro"_s);
        test::confereArquivo(e, QString::fromLatin1(referencias), u"FolhaPgt.txt"_s, {}, GeradoComSucesso);
    }
}

// Only personnel commitments (category 3.1, also kept as digits "319011")
// go; the office material paid in February does not. The month at 31 is
// right-aligned, the year and month at 173 has two digits.
TEST(FolhaPgt, PersonnelOnlyAndTheMonthFields)
{
    test::ExecucaoEscritores e(Leiaute::L2019);
    e.gera(u"02 - Fevereiro"_s);
    const QStringList fevereiro = e.linhas(u"FolhaPgt.txt"_s);
    ASSERT_EQ(fevereiro.size(), 1);
    EXPECT_EQ(test::campo(fevereiro[0], 9, 10).trimmed(), u"6"_s) << "the payroll of category 319011";
    e.gera(u"03 - Março"_s);
    const QStringList marco = e.linhas(u"FolhaPgt.txt"_s);
    ASSERT_EQ(marco.size(), 1);
    EXPECT_EQ(test::campo(marco[0], 31, 2), u" 3"_s);
    EXPECT_EQ(test::campo(marco[0], 173, 6), u"202603"_s);
    EXPECT_EQ(test::campo(marco[0], 157, 16), u"0000000021480000"_s);
}

// The 2013 layout's tickets (the body's exercise 2018): February's bus
// tickets of the allowance commitment, the issuer's tax number as digits,
// the reason on one line, the times as hours and minutes. The 2019 layout
// has no such file.
TEST(Bilhete, DemoFebruaryMatchesTheReference)
{
    test::ExecucaoEscritores e(Leiaute::L2013, QString(), 2018);
    e.gera(u"02 - Fevereiro"_s);
    test::confereArquivo(e, u"fevereiro-2018"_s, u"Bilhete.txt"_s, {}, GeradoComSucesso);
    e.gera(u"01 - Janeiro"_s);
    EXPECT_FALSE(e.existe(u"Bilhete.txt"_s));
    EXPECT_EQ(escritoresDoPrograma().escritor(Leiaute::L2019, u"Bilhete.txt"), nullptr);
}

namespace {

const QString SemAdiantamentos = u"UPDATE CONFIG_QIRA SET VALOR = 'N' WHERE PARAMETRO = 'NOVO_ADIANTAMENTO';"_s;
const QString NaLiquidacao = u"UPDATE CADCLI SET OBRIG_DIARIA_LIQ = 'S';"_s;

// The allowance's number of allowances and its sequence, per line.
QStringList numeracao(const QStringList &linhas)
{
    QStringList r;
    for (const QString &l : linhas)
        r << test::campo(l, 417, 3).trimmed() + u'/' + test::campo(l, 456, 9).trimmed();
    return r;
}

} // namespace

// May of the health fund: the allowances of each way the database keeps
// them, their rows keyed between those of other registrations. The 2019
// layout numbers each registration's allowances of a commitment and payment
// day 1, 2, 3... (advance requests and allowances at the liquidation) or by
// the document's line (allowance documents); the 2013 layout has no advance
// requests and writes "1" in both fields.
TEST(Diaria, EachSourceMatchesItsReference)
{
    struct Caso
    {
        Leiaute leiaute;
        int exercicio;
        QString fixture;
        const char *referencias;
        QStringList numeros;
    };
    const Caso casos[] = {
        {Leiaute::L2019, 2026, QString(), "maio-2019", {u"5/1"_s, u"0/2"_s, u"3/1"_s}},
        {Leiaute::L2019,
         2026,
         SemAdiantamentos + NaLiquidacao,
         "maio-2019-liquidacao",
         {u"3/1"_s, u"3/2"_s, u"3/3"_s, u"1/1"_s, u"1/1"_s}},
        {Leiaute::L2019, 2026, SemAdiantamentos, "maio-2019-documentos", {u"3/1"_s, u"3/2"_s, u"3/3"_s, u"1/1"_s}},
        {Leiaute::L2013,
         2018,
         NaLiquidacao,
         "maio-2018-liquidacao",
         {u"1/1"_s, u"1/1"_s, u"1/1"_s, u"1/1"_s, u"1/1"_s}},
        {Leiaute::L2013, 2018, QString(), "maio-2018", {u"1/1"_s, u"1/1"_s}},
    };
    for (const Caso &c : casos) {
        SCOPED_TRACE(c.referencias);
        test::ExecucaoEscritores e(c.leiaute, c.fixture, c.exercicio);
        e.gera(u"05 - Maio"_s, u"3"_s);
        test::confereArquivo(e, QString::fromLatin1(c.referencias), u"Diaria.txt"_s, {}, GeradoComSucesso);
        EXPECT_EQ(numeracao(e.linhas(u"Diaria.txt"_s)), c.numeros);
    }
}

// A reason on two lines stays on one; none is "NAO ESPECIFICADO"; the
// request's first departure and last arrival of its journeys; an advance of
// another kind is not an allowance. April has none.
TEST(Diaria, ReasonsAndJourneys)
{
    test::ExecucaoEscritores e(Leiaute::L2019);
    e.gera(u"05 - Maio"_s, u"3"_s);
    const QStringList linhas = e.linhas(u"Diaria.txt"_s);
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(test::campo(linhas[0], 191, 200).trimmed(), u"REUNIAO NA SECRETARIA DE ESTADO DA SAUDE"_s);
    EXPECT_EQ(test::campo(linhas[0], 391, 21), u"05052026     09052026"_s);
    EXPECT_EQ(test::campo(linhas[1], 191, 200).trimmed(), u"NAO ESPECIFICADO"_s);
    e.gera(u"04 - Abril"_s, u"3"_s);
    EXPECT_FALSE(e.existe(u"Diaria.txt"_s));
    EXPECT_EQ(e.linhaLista(u"Diaria.txt"_s)->estado, NenhumaInformacao);
}

// The special client's commitment number of an organ that is not a number:
// the allowance records its rule, keeps the number itself, and the run goes
// on with the other files.
TEST(Diaria, OrganNotANumberIsARuleOfItsRow)
{
    test::ExecucaoEscritores e(Leiaute::L2019, u"UPDATE DESDIS SET ORGAO = '0A' WHERE FICHA = 15;"_s);
    IniFile::write(ConfiguracaoGerador::arquivo(), u"ZOLQA", u"CLIENTE_ESPECIAL", u"12.345.678/0001-95"_s);
    EXPECT_EQ(e.gera(u"05 - Maio"_s, u"3"_s), ResultadoGeracao::ComErros);
    const QStringList linhas = e.linhas(u"Diaria.txt"_s);
    ASSERT_EQ(linhas.size(), 3);
    EXPECT_EQ(test::campo(linhas[0], 9, 10), u"       250"_s);
    const QStringList erros = e.erros(u"Diaria.txt"_s);
    ASSERT_EQ(erros.size(), 2) << "one per commitment";
    EXPECT_EQ(erros[0], u"26|0A|ORGAO NAO NUMERICO NO NUMERO DO EMPENHO (ORGAO 0A - EMP. 250)|INFORME NO MODULO "
                        u"CONTAS MENU \"DESPESA\" - \"FICHA DA DESPESA\" O CODIGO NUMERICO DO ORGAO"_s);
    EXPECT_TRUE(erros[1].contains(u"EMP. 251)"_s));
    EXPECT_EQ(e.linhaLista(u"Diaria.txt"_s)->estado, DadosIncorretos);
    EXPECT_EQ(test::campo(e.linhas(u"DocDiver.txt"_s).value(0), 9, 10), u"    501252"_s);
}

// May's payments by receipt and by another document (the description on
// one line, two apportionments of a day summed); the invoice and allowance
// payments are not miscellaneous documents. The 2013 layout has no such file.
TEST(DocDiver, DemoMayMatchesTheReference)
{
    test::ExecucaoEscritores e(Leiaute::L2019);
    e.gera(u"05 - Maio"_s, u"3"_s);
    test::confereArquivo(e, u"maio-2019"_s, u"DocDiver.txt"_s, {}, GeradoComSucesso);
    test::ExecucaoEscritores e2013(Leiaute::L2013, QString(), 2018);
    e2013.gera(u"05 - Maio"_s, u"3"_s);
    EXPECT_FALSE(e2013.existe(u"DocDiver.txt"_s));
    EXPECT_EQ(e2013.linhaLista(u"DocDiver.txt"_s)->estado, NenhumaInformacao);
}

// Every payment of May by apportionment, whatever its document: one line per
// instalment (its process kept apart in the 2019 layout), the payment order,
// the person type of the creditor's digits.
TEST(Processo, DemoMayMatchesTheReferences)
{
    for (auto [leiaute, exercicio, referencias] :
         {std::tuple{Leiaute::L2019, 2026, "maio-2019"}, std::tuple{Leiaute::L2013, 2018, "maio-2018"}}) {
        SCOPED_TRACE(referencias);
        test::ExecucaoEscritores e(leiaute, QString(), exercicio);
        e.gera(u"05 - Maio"_s, u"3"_s);
        const QStringList linhas = test::confereArquivo(e, QString::fromLatin1(referencias), u"Processo.txt"_s);
        ASSERT_EQ(linhas.size(), 7);
        EXPECT_EQ(test::campo(linhas[3], 27, 20).trimmed(), u"2502"_s);
        EXPECT_EQ(test::campo(linhas[3], 51, 21), u"211222333000181      "_s);
        EXPECT_EQ(test::campo(linhas[6], 51, 1), u"1"_s);
    }
}
