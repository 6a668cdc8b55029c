/*
 * Imports generated workbooks of four sheets (revenue, expense, source and chart) and checks the
 * five XML table files that come out. Small builders describe the sheets as JSON, escrevePlanilha
 * turns them into a real workbook, and the fixture runs ImportacaoTabelasKvo on it while
 * collecting its status texts, progress and message boxes. The results are read back either as
 * joined text rows or as raw bytes; the failure tests compare bytes taken before and after a run,
 * since an import that fails must leave the earlier files untouched. The remaining tests cover the
 * splitting of detail codes and the loading of one exercise from a table file.
 */
#include "registers/TabelasKvo.h"
#include "core/Erro.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/DataPacket.h"
#include "tests/registers/PlanilhaTeste.h"
#include "tests/support/DiscoPequeno.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvo;
using kvo::test::FormatoPlanilha;
using kvo::test::MessageRecorder;

namespace {

const QString Sucesso = QStringLiteral("Arquivos Gerados Com Sucesso!");
const QString NaoLocalizado = QStringLiteral("Arquivo Não Localizado, Importação Cancelada!!!");
// The two-argument arg() fills both places in one pass, so a percent sign in the file name is not
// taken for a placeholder. The line break before the last sentence is a bare carriage return, and
// the comparison with the box is exact.
QString naoAbre(const QString &arquivo, const char *motivo)
{
    return QStringLiteral("Não foi possível ler a pasta de trabalho \"%1\": %2.\rImportação Cancelada!!!")
        .arg(arquivo, QString::fromUtf8(motivo));
}

QJsonObject folha(const QString &nome, const QJsonArray &linhas)
{
    return QJsonObject{{QStringLiteral("name"), nome}, {QStringLiteral("rows"), linhas}};
}

// Read as UTF-8 because a heading may carry accents: the expense sheet says DESCRIÇÃO where the
// others say DESCRICAO, and the import has to accept both.
QJsonArray cabecalho(std::initializer_list<const char *> nomes)
{
    QJsonArray a;
    for (const char *n : nomes)
        a << QString::fromUtf8(n);
    return a;
}

// Longer than both limits it meets: the chart file keeps 255 characters of it and the relationship
// list 120.
const QString DescricaoLonga = QStringLiteral("CONTA DE DESCRIÇÃO MUITO LONGA ").repeated(10); // 310 characters

// Years and types come both as numbers and as text, and must give the same stored text. The type
// "analítica" is stored as "A". Three rows are taken; the row after the blank one has a valid
// year, which shows that reading stops there instead of skipping the blank.
QJsonObject folhaReceita()
{
    return folha(
        QStringLiteral("Receita"),
        {cabecalho({"ANO", "CODIGO", "DESCRICAO", "TIPO"}),
         QJsonArray{2026, QStringLiteral("1.0.0.0.00.0.0.00"), QStringLiteral("RECEITAS CORRENTES"), 0},
         QJsonArray{QStringLiteral("2026"), QStringLiteral("1.1.1.2.50.0.1.00"),
                    QStringLiteral("IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL URBANA"), QStringLiteral("1")},
         QJsonArray{2025, QStringLiteral("1.1.1.2.50.0.1.00"), QStringLiteral("IPTU"), QStringLiteral("analítica")},
         // A column-1 cell of blanks ends the sheet.
         QJsonArray{QStringLiteral("   "), QStringLiteral("9.9"), QStringLiteral("NAO LIDA"), 1},
         QJsonArray{2026, QStringLiteral("8.8"), QStringLiteral("NAO LIDA DEPOIS"), 1}});
}

QJsonObject folhaDespesa()
{
    // The third row has no year: the table ends there.
    return folha(QStringLiteral("Despesa"),
                 {cabecalho({"ANO", "CODIGO", "DESCRIÇÃO", "TIPO"}),
                  QJsonArray{2026, QStringLiteral("3.1.90.11.00"), QStringLiteral("VENCIMENTOS"), 1},
                  QJsonArray{QJsonValue(), QStringLiteral("3.1.90.13.00"), QStringLiteral("SEM ANO"), 1}});
}

// The first code is a numeric cell and must come out as "15000000", with no decimals or exponent;
// the second is text and keeps its dots.
QJsonObject folhaFonte()
{
    return folha(QStringLiteral("Fonte"),
                 {cabecalho({"ANO", "CODIGO", "DESCRICAO"}),
                  QJsonArray{2026, 15000000, QStringLiteral("RECURSOS NÃO VINCULADOS DE IMPOSTOS")},
                  QJsonArray{2026, QStringLiteral("1.500.1001"), QStringLiteral("EDUCAÇÃO - MÍNIMO 25%")}});
}

QJsonObject folhaPlano(const QJsonValue &seqDaTerceira = 3)
{
    // The detail cells cover an empty cell, four digits with blanks, with a dot and with nothing
    // between them, and a single digit. The last row repeats the code of the second one in another
    // exercise, so code alone is not a key.
    return folha(QStringLiteral("Plano"),
                 {cabecalho({"ANO", "CODIGO", "DESCRICAO", "SEQ", "ATRIB", "DETALHE", "DESCRCONTA", "TIPO"}),
                  QJsonArray{2026, QStringLiteral("1.1.1.1.1.00.00"), QStringLiteral("CAIXA E EQUIVALENTES"), 1, 0,
                             QJsonValue(), QJsonValue(), QStringLiteral("0")},
                  QJsonArray{2026, QStringLiteral("1.1.1.1.1.01.01"), QStringLiteral("CAIXA"), 2, 1,
                             QStringLiteral("0 1 0 2"), QStringLiteral("FONTE E VÍNCULO"), QStringLiteral("1")},
                  QJsonArray{2026, QStringLiteral("2.1.8.8.1.01.02"), QStringLiteral("IRRF"), seqDaTerceira,
                             QStringLiteral("2"), QStringLiteral("7"), QStringLiteral("RETENÇÃO"), QStringLiteral("1")},
                  QJsonArray{2026, QStringLiteral("2.1.8.8.1.01.03"), DescricaoLonga, 4, 3, QStringLiteral("01.02"),
                             QJsonValue(), 1},
                  QJsonArray{2025, QStringLiteral("1.1.1.1.1.01.01"), QStringLiteral("CAIXA 2025"), 2, 1,
                             QStringLiteral("0102"), QJsonValue(), QStringLiteral("1")}});
}

QJsonArray planilhaCompleta()
{
    // The order is part of the format: the import takes each sheet by its position and then checks
    // its headings, so swapping two of them is an error whatever their names are.
    return {folhaReceita(), folhaDespesa(), folhaFonte(), folhaPlano()};
}

// Every row of a table file, fields joined by "|" (booleans as T/F).
QStringList linhas(const QString &caminho)
{
    data::ClientDataSet c;
    c.loadFromFile(caminho);
    QStringList r;
    for (c.first(); !c.eof(); c.next()) {
        QStringList campos;
        for (int i = 0; i < c.fieldCount(); ++i) {
            // A null boolean gives an empty text, so it can be told from a stored false, which
            // gives F.
            const data::Field &f = c.field(i);
            if (f.dataType() == data::FieldType::Boolean)
                campos << (f.isNull() ? QString() : f.asBoolean() ? QStringLiteral("T") : QStringLiteral("F"));
            else
                campos << f.asString();
        }
        // Empty fields show as neighbouring bars. In "1|0||||0|F" SEQ is 1 and ATRIB 0, then both
        // source codes and DESCRCONTA are empty, TIPO is 0 and IMPOSTOS is false.
        r << campos.join(u'|');
    }
    return r;
}

QStringList nomesDosCampos(const QString &caminho)
{
    data::ClientDataSet c;
    c.loadFromFile(caminho);
    return c.fieldNames();
}

// Shared ground of the import tests. Each test gets its own fixture object, hence fresh folders
// and empty records; within one test the records of status, progress and steps add up over the
// runs unless the test clears them.
class ImportacaoTest : public ::testing::Test
{
protected:
    // Without a valid folder path() is empty and the table files would be addressed at the root of
    // the disk. A fatal failure here keeps the test body from running.
    void SetUp() override { ASSERT_TRUE(saida.isValid()); }

    QString arquivo(const QString &nome) const { return saida.path() + u'/' + nome; }
    // The fixed order lets two snapshots be compared position by position.
    QStringList cincoArquivos() const
    {
        return {arquivo(modulo.ArqEspRecXML), arquivo(modulo.ArqEspDesXML), arquivo(modulo.ArqFontRecXML),
                arquivo(modulo.ArqPlanoXML), arquivo(modulo.ArqConfPlanoXML)};
    }
    // Compares content only: a file rewritten with the same bytes looks untouched. A test that
    // wants to notice a replacement must therefore import a workbook with different data.
    QList<QByteArray> instantaneo() const
    {
        QList<QByteArray> r;
        for (const QString &a : cincoArquivos())
            r << kvo::test::conteudo(a);
        return r;
    }
    ResultadoImportacao importa(const QString &planilha) { return importaEm(planilha, saida.path()); }
    ResultadoImportacao importaEm(const QString &planilha, const QString &pasta)
    {
        // A new importer for each run, so nothing is carried over from the previous one except
        // what the callbacks add to the fixture.
        ImportacaoTabelasKvo imp;
        imp.aoMudarStatus = [this](const QString &t) { status << t; };
        imp.aoIniciarProgresso = [this](int partes) { progressos << partes; };
        imp.aoAvancar = [this] { ++avancos; };
        return imp.executa(planilha, pasta);
    }

    MessageRecorder caixas;
    Tdm modulo; // the file names
    // Workbooks and results live in separate folders, so a count of the files in the result folder
    // sees only the tables and whatever temporary files were left behind.
    QTemporaryDir pastaPlanilhas{kvo::test::testTempRoot() + QStringLiteral("/planilhas-XXXXXX")};
    QTemporaryDir saida{kvo::test::testTempRoot() + QStringLiteral("/morvix-XXXXXX")};
    QStringList status;
    QList<int> progressos;
    int avancos = 0;
};

class ImportacaoFormatoTest : public ImportacaoTest, public ::testing::WithParamInterface<FormatoPlanilha>
{};

} // namespace

// Runs once per workbook format with the same sheets and the same expected rows, so both readers
// must agree on numbers, text, empty cells and accents.
TEST_P(ImportacaoFormatoTest, ImportsTheFourSheetsAndTheRelationshipList)
{
    const QString planilha = pastaPlanilhas.filePath(QStringLiteral("Plano_de_Contas_PCASP_QZ.xls"));
    kvo::test::escrevePlanilha(planilha, planilhaCompleta(), GetParam());
    ASSERT_EQ(importa(planilha), ResultadoImportacao::Sucesso);
    EXPECT_EQ(caixas.texts(), QStringList{Sucesso});
    // The comparison is exact: some closing messages end in a blank, and the last, empty text
    // clears the status once the work is done.
    EXPECT_EQ(
        status,
        (QStringList{QStringLiteral("Inicio da ESPECIFICAÇÃO DA RECEITA"),
                     QStringLiteral("Fim da ESPECIFICAÇÃO DA RECEITA"),
                     QStringLiteral("Inicio da ESPECIFICAÇÃO DA DESPESAS"),
                     QStringLiteral("Fim da ESPECIFICAÇÃO DA DESPESAS "), QStringLiteral("Inicio do FONTE DE RECURSO"),
                     QStringLiteral("Fim do FONTE DE RECURSO "), QStringLiteral("Inicio do PLANO DE CONTAS"),
                     QStringLiteral("Fim do PLANO DE CONTAS"), QStringLiteral("Inicio do CONFIG PLANO DE CONTAS"),
                     QStringLiteral("Fim do CONFIG PLANO DE CONTAS"), QString()}));
    // Used rows + 1 per sheet, chart rows + 1 for the list; one step per row taken.
    EXPECT_EQ(progressos, (QList<int>{7, 4, 4, 7, 6}));
    // Steps may stay below the announced total: the revenue sheet announces 6 used rows + 1 = 7
    // but advances 3 times, because the blank year ends it. With 1 expense, 2 source, 5 chart and
    // 5 list rows the sum is 16.
    EXPECT_EQ(avancos, 3 + 1 + 2 + 5 + 5);

    // The tables must be written in the XML form of the packet, not the binary one, which the
    // loader would read just as well.
    for (const QString &a : cincoArquivos()) {
        SCOPED_TRACE(a.toStdString());
        const QByteArray bytes = kvo::test::conteudo(a);
        EXPECT_FALSE(data::isBinaryPacket(bytes));
        EXPECT_TRUE(bytes.contains("<DATAPACKET"));
    }
    EXPECT_EQ(nomesDosCampos(arquivo(modulo.ArqEspRecXML)),
              (QStringList{QStringLiteral("ANO"), QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"),
                           QStringLiteral("TIPO")}));
    EXPECT_EQ(linhas(arquivo(modulo.ArqEspRecXML)),
              (QStringList{QStringLiteral("2026|1.0.0.0.00.0.0.00|RECEITAS CORRENTES|0"),
                           QStringLiteral("2026|1.1.1.2.50.0.1.00|IMPOSTO SOBRE A PROPRIEDADE PREDIAL E TERRITORIAL "
                                          "URBANA|1"),
                           QStringLiteral("2025|1.1.1.2.50.0.1.00|IPTU|A")}));
    EXPECT_EQ(nomesDosCampos(arquivo(modulo.ArqEspDesXML)).size(), 4);
    EXPECT_EQ(linhas(arquivo(modulo.ArqEspDesXML)), QStringList{QStringLiteral("2026|3.1.90.11.00|VENCIMENTOS|1")});
    EXPECT_EQ(linhas(arquivo(modulo.ArqFontRecXML)),
              (QStringList{QStringLiteral("2026|15000000|RECURSOS NÃO VINCULADOS DE IMPOSTOS"),
                           QStringLiteral("2026|1.500.1001|EDUCAÇÃO - MÍNIMO 25%")}));
    EXPECT_EQ(nomesDosCampos(arquivo(modulo.ArqPlanoXML)),
              (QStringList{QStringLiteral("ANO"), QStringLiteral("CODIGO"), QStringLiteral("DESCRICAO"),
                           QStringLiteral("SEQ"), QStringLiteral("ATRIB"), QStringLiteral("FONCODIGO1"),
                           QStringLiteral("FONCODIGO2"), QStringLiteral("DESCRCONTA"), QStringLiteral("TIPO"),
                           QStringLiteral("IMPOSTOS")}));
    const QString longa255 = DescricaoLonga.left(255);
    // The detail column is split in two: "0 1 0 2" gives 01 and 02, while the lone "7" of IRRF
    // leaves the first code empty, goes to the second and sets IMPOSTOS. The long description is
    // cut at 255 characters without an error.
    EXPECT_EQ(linhas(arquivo(modulo.ArqPlanoXML)),
              (QStringList{QStringLiteral("2026|1.1.1.1.1.00.00|CAIXA E EQUIVALENTES|1|0||||0|F"),
                           QStringLiteral("2026|1.1.1.1.1.01.01|CAIXA|2|1|01|02|FONTE E VÍNCULO|1|F"),
                           QStringLiteral("2026|2.1.8.8.1.01.02|IRRF|3|2||7|RETENÇÃO|1|T"),
                           QStringLiteral("2026|2.1.8.8.1.01.03|") + longa255 + QStringLiteral("|4|3|01|02||1|F"),
                           QStringLiteral("2025|1.1.1.1.1.01.01|CAIXA 2025|2|1|01|02||1|F")}));
    // One list row per chart row of every exercise: the code of two
    // exercises gives two rows with the same BALCO.
    EXPECT_EQ(nomesDosCampos(arquivo(modulo.ArqConfPlanoXML)),
              (QStringList{QStringLiteral("BALCO"), QStringLiteral("TITCO"), QStringLiteral("CODIGO_KVO"),
                           QStringLiteral("TIPO")}));
    // BALCO is the chart code without its dots, so 1.1.1.1.1.01.01 becomes 111110101. CODIGO_KVO
    // stays empty in the imported list.
    EXPECT_EQ(linhas(arquivo(modulo.ArqConfPlanoXML)),
              (QStringList{QStringLiteral("111110000|CAIXA E EQUIVALENTES||0"), QStringLiteral("111110101|CAIXA||1"),
                           QStringLiteral("218810102|IRRF||1"),
                           QStringLiteral("218810103|") + DescricaoLonga.left(120) + QStringLiteral("||1"),
                           QStringLiteral("111110101|CAIXA 2025||1")}));
}

// The lambda names each instance; GoogleTest accepts only letters, digits and underscores in such
// a name.
INSTANTIATE_TEST_SUITE_P(Formatos, ImportacaoFormatoTest,
                         ::testing::Values(FormatoPlanilha::Xls, FormatoPlanilha::Xlsx), [](const auto &info) {
                             return std::string(info.param == FormatoPlanilha::Xls ? "Xls" : "Xlsx");
                         });

// Only digits count. Exactly four split into two pairs and leave IMPOSTOS false. Another non-zero
// number of digits puts the first two, or the only one, in FONCODIGO2 and sets IMPOSTOS: "1234 5"
// has five digits and gives "12". With no digit at all both codes are empty and IMPOSTOS is false.
TEST(TabelasKvo, DetailCodeColumnSplits)
{
    const struct
    {
        const char *texto;
        const char *codigo1;
        const char *codigo2;
        bool impostos;
    } casos[] = {{"0 1 0 2", "01", "02", false}, {"01.02", "01", "02", false}, {"0102", "01", "02", false},
                 {"7", "", "7", true},           {"", "", "", false},          {"1234 5", "", "12", true},
                 {"abc", "", "", false},         {"123", "", "12", true}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        const CodigosDetalhe d = SeparaCodigosDetalhe(QString::fromUtf8(c.texto));
        EXPECT_EQ(d.FONCODIGO1, QString::fromLatin1(c.codigo1));
        EXPECT_EQ(d.FONCODIGO2, QString::fromLatin1(c.codigo2));
        EXPECT_EQ(d.IMPOSTOS, c.impostos);
    }
}

// A good import first puts real files in place; then each faulty workbook must raise an error and
// leave those files byte for byte the same. The faults in the fourth sheet matter most, because
// three good sheets have been read by then.
TEST_F(ImportacaoTest, AWorkbookThatFailsHalfWayChangesNoFile)
{
    const QString boa = pastaPlanilhas.filePath(QStringLiteral("boa.xls"));
    kvo::test::escrevePlanilha(boa, planilhaCompleta(), FormatoPlanilha::Xls);
    ASSERT_EQ(importa(boa), ResultadoImportacao::Sucesso);
    // The check below keeps the later comparisons meaningful: five empty contents would equal five
    // empty contents even if nothing had ever been written.
    const QList<QByteArray> antes = instantaneo();
    for (const QByteArray &b : antes)
        ASSERT_FALSE(b.isEmpty());

    // With sources and chart swapped, the error names sheet 4, not 3: the chart's first three
    // headings are those of the source table, so it passes there, and the source sheet then lacks
    // SEQ in column 4. A first data row with a blank year leaves the table without rows, which is
    // refused. The fraction is quoted with a decimal comma, "2,5".
    const struct
    {
        const char *nome;
        QJsonArray folhas;
        const char *trecho;
    } casos[] = {
        {"SEQ com texto",
         {folhaReceita(), folhaDespesa(), folhaFonte(), folhaPlano(QStringLiteral("x3"))},
         "Planilha 4, linha 4, coluna 4 (SEQ): o valor \"x3\" não é um número inteiro"},
        {"SEQ fracionário",
         {folhaReceita(), folhaDespesa(), folhaFonte(), folhaPlano(2.5)},
         "Planilha 4, linha 4, coluna 4 (SEQ): o valor \"2,5\" não é um número inteiro"},
        {"sem a planilha do plano",
         {folhaReceita(), folhaDespesa(), folhaFonte()},
         "A pasta de trabalho não tem a planilha 4."},
        {"pasta em branco",
         {folha(QStringLiteral("A"), {}), folha(QStringLiteral("B"), {}), folha(QStringLiteral("C"), {}),
          folha(QStringLiteral("D"), {})},
         "A planilha 1 deveria trazer a tabela ESPECIFICAÇÃO DA RECEITA: na linha 1, a coluna 1 deveria ter o título "
         "\"ANO\" e "
         "tem \"\""},
        {"só os cabeçalhos",
         {folha(QStringLiteral("Receita"), QJsonArray{QJsonValue(cabecalho({"ANO", "CODIGO", "DESCRICAO", "TIPO"}))}),
          folhaDespesa(), folhaFonte(), folhaPlano()},
         "A planilha 1 (ESPECIFICAÇÃO DA RECEITA) não tem linhas de dados"},
        {"primeira linha sem ano",
         {folhaReceita(), folhaDespesa(),
          folha(QStringLiteral("Fonte"), {cabecalho({"ANO", "CODIGO", "DESCRICAO"}),
                                          QJsonArray{QStringLiteral(" "), 15000000, QStringLiteral("LIVRES")}}),
          folhaPlano()},
         "A planilha 3 (FONTE DE RECURSO) não tem linhas de dados"},
        {"fonte e plano trocados",
         {folhaReceita(), folhaDespesa(), folhaPlano(), folhaFonte()},
         "A planilha 4 deveria trazer a tabela PLANO DE CONTAS: na linha 1, a coluna 4 deveria ter o título \"SEQ\" e "
         "tem \"\""},
        {"plano no lugar da receita",
         {folhaPlano(), folhaDespesa(), folhaFonte(), folhaReceita()},
         "A planilha 1 deveria trazer a tabela ESPECIFICAÇÃO DA RECEITA: na linha 1, a coluna 4 deveria ter o título "
         "\"TIPO\" e "
         "tem \"SEQ\""},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        caixas.clear();
        const QString ruim = pastaPlanilhas.filePath(QStringLiteral("ruim.xls"));
        kvo::test::escrevePlanilha(ruim, c.folhas, FormatoPlanilha::Xls);
        // Faulty content is raised as Erro, without a message box, while a workbook that can't be
        // found or opened shows a box and returns a result. Callers have to handle both ways.
        try {
            importa(ruim);
            ADD_FAILURE() << "the import did not fail";
        } catch (const Erro &e) {
            EXPECT_TRUE(e.mensagem().contains(QString::fromUtf8(c.trecho))) << e.mensagem().toStdString();
        }
        EXPECT_TRUE(caixas.texts().isEmpty());
        EXPECT_EQ(instantaneo(), antes);
    }
}

// The five files are replaced together: a full disk, or a rename that fails
// after others went through, leaves every previous file as it was (a full
// disk used to leave empty tables and the import said it had succeeded).
TEST_F(ImportacaoTest, FullDiskOrAFailedRenameKeepsEveryPreviousFile)
{
    const QString boa = pastaPlanilhas.filePath(QStringLiteral("boa.xls"));
    kvo::test::escrevePlanilha(boa, planilhaCompleta(), FormatoPlanilha::Xls);
    // Its SEQ of 7 changes the chart file, so a replacement that was not undone shows in the
    // bytes. Importing the first workbook again could hide it.
    const QString outra = pastaPlanilhas.filePath(QStringLiteral("outra.xls"));
    kvo::test::escrevePlanilha(outra, {folhaReceita(), folhaDespesa(), folhaFonte(), folhaPlano(7)},
                               FormatoPlanilha::Xls);
    // Runs the import that must fail and checks that the error names the given path, tells the
    // user no file was altered and comes without a box. Comparing the files is left to the caller.
    auto falha = [&](const QString &pasta, const QString &trecho) {
        caixas.clear();
        try {
            importaEm(outra, pasta);
            ADD_FAILURE() << "the import did not fail";
        } catch (const Erro &e) {
            EXPECT_TRUE(e.mensagem().contains(trecho)) << e.mensagem().toStdString();
            EXPECT_TRUE(e.mensagem().contains(QStringLiteral("Nenhum arquivo foi alterado.")));
        }
        EXPECT_TRUE(caixas.texts().isEmpty()) << caixas.texts().join(u'|').toStdString();
    };

    {
        SCOPED_TRACE("the last rename fails");
        ASSERT_EQ(importa(boa), ResultadoImportacao::Sucesso);
        const QString lista = arquivo(modulo.ArqConfPlanoXML);
        ASSERT_TRUE(QFile::remove(lista));
        // A folder with something in it now stands where the list file belongs, so no file can be
        // renamed over it. The failure comes after the other files were replaced, and these must
        // be put back.
        ASSERT_TRUE(QDir().mkpath(lista + QStringLiteral("/ocupado")));
        const QList<QByteArray> antes = instantaneo();
        falha(saida.path(), lista);
        EXPECT_EQ(instantaneo(), antes);
        // Four and not five, because the list's name now belongs to a folder, which QDir::Files
        // leaves out.
        EXPECT_EQ(QDir(saida.path()).entryList(QDir::Files).size(), 4) << "a temporary file stayed";
    }
    {
        SCOPED_TRACE("full disk");
        kvo::test::DiscoPequeno disco;
        KVO_EXIGE_DISCO_PEQUENO(disco);
        ASSERT_EQ(importaEm(boa, disco.pasta()), ResultadoImportacao::Sucesso);
        QList<QByteArray> antes;
        for (const QString &a : cincoArquivos())
            antes << kvo::test::conteudo(disco.pasta() + QFileInfo(a).fileName());
        // The disk is filled only after the good import, so there are previous files to lose when
        // the second one runs out of room.
        disco.enche();
        falha(disco.pasta(), disco.pasta());
        disco.esvazia();
        QList<QByteArray> depois;
        for (const QString &a : cincoArquivos())
            depois << kvo::test::conteudo(disco.pasta() + QFileInfo(a).fileName());
        EXPECT_EQ(depois, antes);
        EXPECT_EQ(QDir(disco.pasta()).entryList(QDir::Files).size(), 5) << "a temporary file stayed";
    }
}

TEST_F(ImportacaoTest, MissingOrUnreadableWorkbookIsToldAndChangesNoFile)
{
    // The previous chart file holds plain text that is no table at all; it must survive as it is,
    // which also shows that a refused import does not touch the old files.
    QFile velho(arquivo(modulo.ArqPlanoXML));
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    velho.write("conteúdo anterior");
    velho.close();
    const QString lixo = pastaPlanilhas.filePath(QStringLiteral("Plano_de_Contas_PCASP_QZ.xls"));
    QFile f(lixo);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    // Semicolon text under an .xls name: the format is judged by the content, not by the
    // extension.
    f.write("ANO;CODIGO;DESCRICAO\r\n2026;1.1;CAIXA\r\n");
    f.close();
    const QString cortada = pastaPlanilhas.filePath(QStringLiteral("cortada.xls"));
    kvo::test::escrevePlanilha(cortada, planilhaCompleta(), FormatoPlanilha::Xls);
    const QByteArray inteira = kvo::test::conteudo(cortada);
    QFile fc(cortada);
    ASSERT_TRUE(fc.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Keeping the first third leaves the beginning of a real workbook, so the file is still
    // recognised as one and reported as damaged, not as something other than Excel.
    fc.write(inteira.left(inteira.size() / 3));
    fc.close();

    // A folder given as the workbook counts as not found. The two messages about unreadable files
    // quote the file name without its folder.
    const struct
    {
        QString planilha;
        ResultadoImportacao resultado;
        QString mensagem;
    } casos[] = {{pastaPlanilhas.filePath(QStringLiteral("nao-existe.xls")), ResultadoImportacao::ArquivoNaoLocalizado,
                  NaoLocalizado},
                 {pastaPlanilhas.path(), ResultadoImportacao::ArquivoNaoLocalizado, NaoLocalizado},
                 {lixo, ResultadoImportacao::PlanilhaNaoAbre,
                  naoAbre(QStringLiteral("Plano_de_Contas_PCASP_QZ.xls"),
                          "o arquivo não é uma pasta de trabalho do Excel (.xls ou .xlsx)")},
                 {cortada, ResultadoImportacao::PlanilhaNaoAbre,
                  naoAbre(QStringLiteral("cortada.xls"), "a pasta de trabalho está danificada ou incompleta")}};
    const QList<QByteArray> antes = instantaneo();
    for (const auto &c : casos) {
        SCOPED_TRACE(c.planilha.toStdString());
        caixas.clear();
        status.clear();
        EXPECT_EQ(importa(c.planilha), c.resultado);
        EXPECT_EQ(caixas.texts(), QStringList{c.mensagem});
        // No phase may be announced before the workbook has been opened.
        EXPECT_TRUE(status.isEmpty());
        EXPECT_EQ(instantaneo(), antes);
    }
}

TEST_F(ImportacaoTest, TableFilesAreReadInBothPacketFormsForOneExercise)
{
    const QString planilha = pastaPlanilhas.filePath(QStringLiteral("p.xls"));
    kvo::test::escrevePlanilha(planilha, planilhaCompleta(), FormatoPlanilha::Xls);
    ASSERT_EQ(importa(planilha), ResultadoImportacao::Sucesso);
    const QString xml = arquivo(modulo.ArqEspRecXML);
    // The binary copy keeps the XML extension on purpose, so the loader has to recognise the form
    // from the bytes.
    const QString binario = arquivo(QStringLiteral("BINARIO.XML"));
    {
        data::ClientDataSet c;
        c.loadFromFile(xml);
        c.saveToFile(binario, data::PacketFormat::Binary);
    }
    ASSERT_TRUE(data::isBinaryPacket(kvo::test::conteudo(binario)));
    for (const QString &caminho : {xml, binario}) {
        SCOPED_TRACE(caminho.toStdString());
        data::ClientDataSet c;
        // The same data set is loaded three times in a row: each load must replace the rows of the
        // one before, leaving 2 for 2026, 1 for 2025 and 0 for 2019. An exercise without rows is
        // an empty table, not an error.
        CarregaTabelaKvo(c, caminho, QStringLiteral("2026"));
        QStringList codigos;
        for (c.first(); !c.eof(); c.next())
            codigos << c.fieldByName(QStringLiteral("CODIGO")).asString();
        EXPECT_EQ(codigos, (QStringList{QStringLiteral("1.0.0.0.00.0.0.00"), QStringLiteral("1.1.1.2.50.0.1.00")}));
        CarregaTabelaKvo(c, caminho, QStringLiteral("2025"));
        EXPECT_EQ(c.recordCount(), 1);
        // Read without moving the cursor first, so the load must leave it on the first row.
        EXPECT_EQ(c.fieldByName(QStringLiteral("DESCRICAO")).asString(), QStringLiteral("IPTU"));
        CarregaTabelaKvo(c, caminho, QStringLiteral("2019"));
        EXPECT_EQ(c.recordCount(), 0);
    }
}
