// The invoice, payroll and ticket files of the demo, line by line against
// reviewed reference files in both layouts, and their rules: the invoice
// number's characters, the twelve zeros, the invoice without amount, the
// object on one line; personnel commitments only in the payroll file.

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
