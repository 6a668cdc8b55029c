/*
 * Checks PastaTrabalho against real workbook files written into temporary folders. The
 * parameterized test reads the same two JSON sheets once as .xls and once as .xlsx, expecting
 * equal answers. The plain tests cover the text of numbers without a file, contents that must be
 * refused, and dates, which go through libxlsxwriter directly because the JSON sheets carry only
 * strings and numbers.
 */
#include "registers/PastaTrabalho.h"
#include "core/Erro.h"
#include "tests/registers/PlanilhaTeste.h"
#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QJsonObject>
#include <QTemporaryDir>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

using namespace kvo;
using kvo::test::FormatoPlanilha;

namespace {

// The assertions rely on these positions. Row 3 starts with a missing cell, row 4 has no cells,
// and row 5 has only two blanks in column 3.
QJsonArray duasFolhas()
{
    QJsonArray primeira{QJsonArray{QStringLiteral("ANO"), QStringLiteral("CODIGO"), QStringLiteral("VALOR")},
                        QJsonArray{2026, QStringLiteral("1.1.1"), 1.5},
                        QJsonArray{QJsonValue(), QStringLiteral("Ação ç"), 11111010100.0}, QJsonArray{},
                        QJsonArray{QJsonValue(), QJsonValue(), QStringLiteral("  ")}};
    return QJsonArray{QJsonObject{{QStringLiteral("name"), QStringLiteral("Um")}, {QStringLiteral("rows"), primeira}},
                      QJsonObject{{QStringLiteral("name"), QStringLiteral("Dois")},
                                  {QStringLiteral("rows"), QJsonArray{QJsonArray{QStringLiteral("só")}}}}};
}

class PastaTrabalhoTest : public ::testing::TestWithParam<FormatoPlanilha>
{
protected:
    // Each test run builds its own fixture, so the two formats never share a folder.
    QTemporaryDir dir{kvo::test::testTempRoot() + QStringLiteral("/pasta-XXXXXX")};
};

} // namespace

TEST_P(PastaTrabalhoTest, ReadsSheetsCellsAndUsedRows)
{
    // The extension fits neither format, so abre has to manage without its help.
    const QString caminho = dir.filePath(QStringLiteral("livro.bin"));
    kvo::test::escrevePlanilha(caminho, duasFolhas(), GetParam());
    PastaTrabalho p;
    ASSERT_TRUE(p.abre(caminho));
    EXPECT_EQ(p.quantidadePlanilhas(), 2);
    p.selecionaPlanilha(1);
    // The blanks in row 5 count as content, and the empty row 4 before it is counted too.
    EXPECT_EQ(p.linhasUsadas(), 5);
    // Sheets, rows and columns count from 1 here, so (1, 2) is element [0][1] of the JSON rows.
    EXPECT_EQ(p.celula(1, 2).comoTexto(), QStringLiteral("CODIGO"));
    EXPECT_EQ(p.celula(2, 1).tipo, ValorCelula::Tipo::Numero);
    EXPECT_EQ(p.celula(2, 1).comoTexto(), QStringLiteral("2026"));
    EXPECT_EQ(p.celula(2, 3).comoTexto(), QStringLiteral("1,5"));
    EXPECT_EQ(p.celula(3, 1).tipo, ValorCelula::Tipo::Vazia);
    EXPECT_EQ(p.celula(3, 2).comoTexto(), QStringLiteral("Ação ç"));
    // This value exceeds 32 bits and must keep all its digits, with no exponent or decimals.
    EXPECT_EQ(p.celula(3, 3).comoTexto(), QStringLiteral("11111010100"));
    EXPECT_EQ(p.celula(5, 3).comoTexto(), QStringLiteral("  "));
    // A cell outside the used area reads as empty, whereas a sheet number past the last one
    // throws.
    EXPECT_EQ(p.celula(99, 99).tipo, ValorCelula::Tipo::Vazia);
    p.selecionaPlanilha(2);
    EXPECT_EQ(p.linhasUsadas(), 1);
    EXPECT_EQ(p.celula(1, 1).comoTexto(), QStringLiteral("só"));
    EXPECT_THROW(p.selecionaPlanilha(3), Erro);
}

INSTANTIATE_TEST_SUITE_P(Formatos, PastaTrabalhoTest, ::testing::Values(FormatoPlanilha::Xls, FormatoPlanilha::Xlsx),
                         [](const auto &info) {
                             return std::string(info.param == FormatoPlanilha::Xls ? "Xls" : "Xlsx");
                         });

TEST(PastaTrabalho, NumbersBecomeTextAsTheSpreadsheetShowsThem)
{
    // In binary, 0.1 + 0.2 is slightly above 0.3, so the text must be rounded. The exponent
    // carries no plus sign or padding zero.
    const struct
    {
        double numero;
        const char *texto;
    } casos[] = {{2026, "2026"},     {-3, "-3"},     {0, "0"},          {1.5, "1,5"},
                 {0.1 + 0.2, "0,3"}, {1e20, "1E20"}, {1.5e-5, "1,5E-5"}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.texto);
        ValorCelula v;
        v.tipo = ValorCelula::Tipo::Numero;
        v.numero = c.numero;
        EXPECT_EQ(v.comoTexto(), QString::fromLatin1(c.texto));
    }
}

TEST(PastaTrabalho, DamagedOrForeignFilesDoNotOpen)
{
    QTemporaryDir dir(kvo::test::testTempRoot() + QStringLiteral("/pasta-XXXXXX"));
    const QString bom = dir.filePath(QStringLiteral("bom.xls"));
    kvo::test::escrevePlanilha(bom, duasFolhas(), FormatoPlanilha::Xls);
    const QString bomx = dir.filePath(QStringLiteral("bom.xlsx"));
    kvo::test::escrevePlanilha(bomx, duasFolhas(), FormatoPlanilha::Xlsx);
    const QByteArray xls = kvo::test::conteudo(bom);
    const QByteArray xlsx = kvo::test::conteudo(bomx);
    // The halves begin like real workbooks, so a look at the first bytes alone would not refuse
    // them.
    const struct
    {
        const char *nome;
        QByteArray bytes;
    } casos[] = {{"texto", QByteArrayLiteral("ANO;CODIGO\n2026;1.1\n")},
                 {"vazio", QByteArray()},
                 {"xls cortado", xls.left(xls.size() / 2)},
                 {"xlsx cortado", xlsx.left(xlsx.size() / 2)},
                 {"zip sem livro", QByteArray::fromHex("504b0506000000000000000000000000000000000000")}};
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString caminho = dir.filePath(QStringLiteral("ruim.xls"));
        QFile f(caminho);
        // The cases share one path, so Truncate clears the previous case's bytes.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(c.bytes);
        // Closing flushes the bytes to disk before abre reads them.
        f.close();
        PastaTrabalho p;
        EXPECT_FALSE(p.abre(caminho));
        EXPECT_FALSE(p.aberta());
    }
    PastaTrabalho p;
    EXPECT_FALSE(p.abre(dir.filePath(QStringLiteral("nao-existe.xls"))));
}

TEST(PastaTrabalho, XlsxDateCellsComeAsDates)
{
    QTemporaryDir dir(kvo::test::testTempRoot() + QStringLiteral("/pasta-XXXXXX"));
    const QString caminho = dir.filePath(QStringLiteral("datas.xlsx"));
    lxw_workbook *livro = workbook_new(QFile::encodeName(caminho).constData());
    lxw_worksheet *folha = workbook_add_worksheet(livro, nullptr);
    lxw_format *formato = workbook_add_format(livro);
    // A date is stored as a plain day number, and only this format marks the cell as a date.
    format_set_num_format(formato, "dd/mm/yyyy");
    lxw_datetime dia = {2026, 3, 31, 0, 0, 0};
    worksheet_write_datetime(folha, 0, 0, &dia, formato);
    // 46112 is the day number of 31/03/2026, the same value as the cell beside it, but without a
    // date format it must stay a number.
    worksheet_write_number(folha, 0, 1, 46112, nullptr);
    // The file is written on closing, so this must come before abre.
    ASSERT_EQ(workbook_close(livro), LXW_NO_ERROR);
    PastaTrabalho p;
    ASSERT_TRUE(p.abre(caminho));
    p.selecionaPlanilha(1);
    EXPECT_EQ(p.celula(1, 1).tipo, ValorCelula::Tipo::Data);
    EXPECT_EQ(p.celula(1, 1).comoTexto(), QStringLiteral("31/03/2026"));
    EXPECT_EQ(p.celula(1, 2).comoTexto(), QStringLiteral("46112"));
}
