/*
 * Checks the lookups the generator relies on rather than its monthly output: run order, titles and
 * groups of the file catalogue, legal-basis codes, number formatting for one specially configured
 * client, and code table searches. The catalogue and legal-basis tests call plain functions and
 * need no setup. The others share a fixture that creates a test installation, where the code
 * tables are written. In those, order counts: a table has to be loaded into CdsXML before a lookup
 * can search it.
 */
#include "filegen/Catalogo.h"
#include "core/Erro.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/platform/IniFile.h"
#include "filegen/ConfiguracaoGerador.h"
#include "filegen/TabelaCodigos.h"
#include "filegen/TdmGeral_2019.h"
#include "tests/filegen/FilegenTestSupport.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestInstalacao.h"

#include <gtest/gtest.h>

using namespace kvo;
using namespace kvo::filegen;
using namespace Qt::StringLiterals;

TEST(Catalogo, RunOrderTitlesAndGroups)
{
    const auto ordem19 = ordemDeGeracao(Leiaute::L2019);
    const auto ordem13 = ordemDeGeracao(Leiaute::L2013);
    ASSERT_EQ(ordem19.size(), 55u);
    ASSERT_EQ(ordem13.size(), 66u);
    // The stored position is one-based, so it must equal the index plus one; this rules out gaps
    // and repeated numbers as well as a wrong order.
    for (size_t i = 0; i < ordem19.size(); ++i)
        EXPECT_EQ(ordem19[i]->ordem2019, int(i) + 1);
    for (size_t i = 0; i < ordem13.size(); ++i)
        EXPECT_EQ(ordem13[i]->ordem2013, int(i) + 1);
    EXPECT_EQ(ordem19.front()->nome, u"Cargo.txt");
    EXPECT_EQ(ordem19[4]->nome, u"Orgao.txt");
    EXPECT_EQ(ordem19.back()->nome, u"Restosap.txt");
    EXPECT_EQ(ordem13[18]->nome, u"CpartLic.txt");
    // Gives -1 for a name that is not in the run. The comparisons below then fail if a dependent
    // file is missing, since no position is less than -1.
    auto posicao = [](const std::vector<const ArquivoCatalogo *> &o, QStringView n) {
        for (size_t i = 0; i < o.size(); ++i)
            if (o[i]->nome == n)
                return int(i);
        return -1;
    };
    for (const auto *o : {&ordem19, &ordem13}) {
        const int termoparc = posicao(*o, u"Termoparc.txt");
        EXPECT_LT(termoparc, posicao(*o, u"TermoCont.txt"));
        EXPECT_LT(termoparc, posicao(*o, u"Prorrogparc.txt"));
        EXPECT_LT(termoparc, posicao(*o, u"Restosap.txt"));
    }

    // Titles are found whatever the case of the name, two files may share one title, and a name
    // outside the catalogue gives an empty string.
    EXPECT_EQ(PegaTituloARQ(u"orgao.txt"), u"01. Orçamento/Órgão"_s);
    EXPECT_EQ(PegaTituloARQ(u"DISPENSA.TXT"), u"08. Informes/Dispensas-Inexigibilidades"_s);
    EXPECT_EQ(PegaTituloARQ(u"Contrato.txt"), PegaTituloARQ(u"ResCont.txt"));
    EXPECT_EQ(PegaTituloARQ(u"CertCont.txt"), u"99. Informes Mensais/Contratos/Certidoes"_s);
    EXPECT_EQ(PegaTituloARQ(u"Outro.txt"), QString());

    // Placeholders of the 2019 run.
    QStringList vazios;
    for (const ArquivoCatalogo *a : ordem19)
        if (a->vazio2019)
            vazios << a->nome.toString();
    EXPECT_EQ(vazios,
              (QStringList{u"Cargo.txt"_s, u"MaoObra.txt"_s, u"DivFunda.txt"_s, u"MovDivid.txt"_s, u"Contratamdo.txt"_s,
                           u"Termoparc.txt"_s, u"TermoCont.txt"_s, u"Prorrogparc.txt"_s}));

    // Every group name is a file of the 2019 run in that group; the six lists
    // hold 52 names.
    int nomes = 0;
    for (Grupo2019 g : gruposEmOrdem()) {
        for (const QString &item : listaDoGrupo(g)) {
            ++nomes;
            // An item may carry a note after the file name, so only the text before the first
            // space is looked up: "cargo.txt (folha pagto)" would give "cargo.txt".
            const QString nome = item.section(u' ', 0, 0);
            const ArquivoCatalogo *a = arquivoDoCatalogo(nome);
            ASSERT_NE(a, nullptr) << item.toStdString();
            EXPECT_EQ(a->grupo2019, g) << item.toStdString();
            EXPECT_GT(a->ordem2019, 0);
        }
    }
    EXPECT_EQ(nomes, 52);
    EXPECT_EQ(listaDoGrupo(Grupo2019::AtosJuridicos).size() + listaDoGrupo(Grupo2019::Adjudicacoes).size(), 15);
    EXPECT_EQ(listaArquivos2013().size(), 65);
    EXPECT_TRUE(itemDesabilitado(u"OBRA.TXT (VETADO)"));
    EXPECT_TRUE(itemDesabilitado(u"cargo.txt (folha pagto)"));
    EXPECT_FALSE(itemDesabilitado(u"OBRA.TXT"));
    EXPECT_EQ(pastaDoMes(u"03 - Março"), u"MENSAL (03 - Março)"_s);
}

// Codes 01 to 24 in the table take their own number in Roman numerals after 24, and the series
// resumes at 39 with XXV. Codes 28 to 31 move to 25, and 42 gives 141. A code must match exactly:
// "1" and " 1" are not read as "01" and give an empty basis, as unlisted codes do.
TEST(Catalogo, LegalBasisOfWaivers)
{
    const std::pair<const char *, const char *> casos[] = {
        {"01", "24I"},  {"04", "24IV"},  {"09", "24IX"},   {"11", "24XI"},   {"14", "24XIV"},
        {"15", "24XV"}, {"19", "24XIX"}, {"24", "24XXIV"}, {"28", "25"},     {"29", "25I"},
        {"30", "25II"}, {"31", "25III"}, {"39", "24XXV"},  {"40", "24XXVI"}, {"41", "24XXVII"},
        {"42", "141"},  {"25", ""},      {"27", ""},       {"32", ""},       {"38", ""},
        {"1", ""},      {"  ", ""},      {"", ""},         {" 1", ""},       {"1a", ""},
    };
    for (const auto &[codigo, base] : casos) {
        SCOPED_TRACE(codigo);
        EXPECT_EQ(GeracaoMensal::CodigoBaseLegal(QString::fromLatin1(codigo)), QString::fromLatin1(base));
    }
}

class AuxiliaresTest : public ::testing::Test
{
protected:
    test::MessageRecorder caixas;
    test::TestInstalacao inst;
    void SetUp() override { inst.criaTdm(); }
};

TEST_F(AuxiliaresTest, SpecialClientNumbers)
{
    TdmGeral_2019 g;
    EXPECT_EQ(dmGeral_2019, &g);
    ContextoGeracao c;
    c.cnpjCliente = u"12345678000195"_s;
    c.filtro._CampoLicit = CampoLicitacao::Processo;
    // No special client configured: numbers unchanged.
    EXPECT_EQ(c.MontaNumEmpenho(u"02"_s, u"0301"_s, u"123"_s), u"123"_s);
    EXPECT_EQ(c.FormataNumLicitacao(u"12/2026-1.0"_s), u"12/2026-1.0"_s);
    c.clienteEspecial = u"12345678000195"_s;
    // The first part is read as a number and loses its leading zero, while the second keeps it: 2,
    // 0301 and 123 give 20301123. That is why "0A" throws on the next line.
    EXPECT_EQ(c.MontaNumEmpenho(u"02"_s, u"0301"_s, u"123"_s), u"20301123"_s);
    EXPECT_THROW(c.MontaNumEmpenho(u"0A"_s, u"0301"_s, u"123"_s), std::exception);
    // For the special client the slash, dash and dot are dropped, so 12/2026-1.0 becomes 12202610.
    // This holds only while the filter uses Processo; with Proclic the number stays as typed.
    EXPECT_EQ(c.FormataNumLicitacao(u"12/2026-1.0"_s), u"1220261"_s + u"0"_s);
    c.filtro._CampoLicit = CampoLicitacao::Proclic;
    EXPECT_EQ(c.FormataNumLicitacao(u"12/2026-1"_s), u"12/2026-1"_s);
    c.cnpjCliente = u"11222333000181"_s;
    c.filtro._CampoLicit = CampoLicitacao::Processo;
    EXPECT_EQ(c.FormataNumLicitacao(u"12/2026-1"_s), u"12/2026-1"_s);
    EXPECT_EQ(c.MontaNumEmpenho(u"02"_s, u"0301"_s, u"123"_s), u"123"_s);

    // The special client's number is a setting of the generator.
    IniFile::write(ConfiguracaoGerador::arquivo(), u"ZOLQA", u"CLIENTE_ESPECIAL", u"12.345.678/0001-95"_s);
    // The setting may be stored with punctuation; it is read back as digits only, the form
    // cnpjCliente is compared in.
    EXPECT_EQ(cnpjClienteEspecial(), u"12345678000195"_s);
}

TEST_F(AuxiliaresTest, RelatedCodesAndChartAccounts)
{
    test::criaTabelasCodigo(inst.pastaMorvix(), u"2026"_s, {u"1.1.1.1.1.01.00"_s, u"2.1.1.0.0.00.00"_s});
    TdmGeral_2019 g;
    g.NomeARQ = u"EspDesp.txt"_s;
    g.CarregaTabelaXML(u"ESPDES"_s);
    ASSERT_NE(g.CdsXML, nullptr);
    EXPECT_EQ(g.CdsXML->recordCount(), 3);
    // The whole code is a row; else the nearest analytic row found by
    // zeroing from the tenth digit leftwards; a heading is never reported.
    EXPECT_EQ(g.CodigoRelacionado(u"3.3.90.39.00"_s), u"33903900"_s);
    // 33903016 gives way to 33903000 once its last digits are zeroed, while 33909301 below is
    // returned whole.
    EXPECT_EQ(g.CodigoRelacionado(u"3.3.90.30.16"_s), u"33903000"_s);
    EXPECT_EQ(g.CodigoRelacionado(u"3.3.90.93.01"_s), u"33909301"_s);
    EXPECT_EQ(g.CodigoRelacionado(u"3.3.90.39.99.01.02"_s), u"3390399901"_s);
    EXPECT_EQ(g.CodigoRelacionado(u"4.4.90.51.00"_s), u"44905100"_s);

    g.CarregaTabelaXML(u"PLANO"_s);
    EXPECT_EQ(g.CdsXML->recordCount(), 2) << "only analytic rows of the chart";
    g.NomeARQ = u"ContaCont.txt"_s;
    // Account codes and the current account are reduced to digits, so 001-1234/56 becomes
    // 001123456. The description is passed through unchanged.
    const ContaRelacionada r = g.BuscaContaRelacionada(u"1.1.1.1.1.01.00"_s, u"1.1.1.1.1.01.00"_s, u"07"_s,
                                                       u"001-1234/56"_s, u"BANCO DO BRASIL"_s);
    EXPECT_TRUE(r.encontrada);
    EXPECT_EQ(r.contaContabil, u"111110100"_s);
    EXPECT_EQ(r.sequencia, u"1"_s);
    EXPECT_EQ(r.sequencial, u"1"_s);
    EXPECT_EQ(r.contaCorrente, u"001123456"_s);
    EXPECT_EQ(r.descricaoCorrente, u"BANCO DO BRASIL"_s);
    // With no matching row the sequence and current account stay empty, but contaContabil is still
    // filled with the digits of the first argument, so callers must test encontrada and not the
    // account.
    const ContaRelacionada nenhuma = g.BuscaContaRelacionada(u"1.1.1"_s, u"9.9.9"_s, QString(), u"X"_s, u"Y"_s);
    EXPECT_FALSE(nenhuma.encontrada);
    EXPECT_TRUE(nenhuma.sequencia.isEmpty());
    EXPECT_TRUE(nenhuma.contaCorrente.isEmpty());
    EXPECT_EQ(nenhuma.contaContabil, u"111"_s);
}

// A code table without a column its lookups need is refused, naming the
// file and the column, instead of reading every code as invalid.
TEST_F(AuxiliaresTest, CodeTableWithoutAColumnItNeedsIsAnError)
{
    const QString arquivo = inst.pastaMorvix() + u"SEM_CODIGO.XML"_s;
    data::FieldDefs campos{data::FieldDef(u"ANO"_s, data::FieldType::String, 4),
                           data::FieldDef(u"DESCRICAO"_s, data::FieldType::String, 60)};
    test::gravaTabelaCodigo(arquivo, campos, {{u"2026"_s, u"X"_s}});
    try {
        TabelaCodigos t(arquivo, false);
        // Reached only if the constructor accepts the table, so a missing exception counts as a
        // failure.
        FAIL() << "no error";
    } catch (const Erro &e) {
        EXPECT_TRUE(e.mensagem().contains(arquivo)) << e.mensagem().toStdString();
        EXPECT_TRUE(e.mensagem().contains(u"CODIGO"_s)) << e.mensagem().toStdString();
    }
}
