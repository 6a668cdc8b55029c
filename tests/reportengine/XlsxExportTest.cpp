/*
 * Checks the spreadsheet export by writing a file from the preview and reading it back cell by
 * cell, and checks that a failed write is reported. The export runs inside the preview hook, where
 * the dialog and its laid-out pages exist; other hooks supply the file name and record what would
 * be opened. Cells are addressed by row and column, both counted from 1.
 */
#include "core/Decimal.h"
#include "core/Instalacao.h"
#include "core/platform/IniFile.h"
#include "registers/PastaTrabalho.h"
#include "reports/engine/Pipeline.h"
#include "reports/engine/Report.h"
#include "reports/engine/XlsxOutput.h"
#include "reports/engine/preview/ConfiguraRelatorio.h"
#include "reports/engine/preview/PreviewHooks.h"
#include "reports/engine/preview/ReportPreviewDialog.h"
#include "reports/engine/preview/ReportViewer.h"
#include "tests/reportengine/ReportTestSupport.h"
#include "tests/support/TestInstalacao.h"

#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

using namespace kvo;
using namespace kvo::test;

namespace {

// Left positions 0, 40 and 140 mm become columns 1, 2 and 3, and the title, also at 0, shares
// column 1 with the numbers. The drawn line holds no text and must not add a row.
const QByteArray Lista = R"X(<kvoReport version="1" name="Lista" masterPipeline="Linhas">
 <page paper="A4" orientation="portrait" marginLeft="10" marginTop="10" marginRight="10" marginBottom="10"/>
 <band kind="pageHeader" height="10">
  <label name="lblTit" left="0" top="0" width="120" height="5" text="RELAÇÃO DE EMPENHOS"/>
  <line name="linha" left="0" top="6" width="190" height="1" position="top"/>
 </band>
 <band kind="detail" height="5">
  <dbText name="txtNum" left="0" top="0" width="30" height="5" field="NUM"/>
  <dbText name="txtNome" left="40" top="0" width="90" height="5" field="NOME"/>
  <dbText name="txtValor" left="140" top="0" width="40" height="5" field="VALOR" hAlign="right"
          displayFormat="#,0.00;-#,0.00"/>
 </band>
</kvoReport>)X";

} // namespace

TEST(ExportaPlanilha, ThePreviewExportsTextsInPlaceAmountsAsNumbersAndOpensTheFile)
{
    TestInstalacao inst;
    // The supplier's name has to be in place before the report is configured, as it ends up as the
    // author of the spreadsheet.
    IniFile::write(inst.pastaPrograma() + QStringLiteral("kvoqz.ini"), u"KVOQZ", instalacao::LinhaFornecedor,
                   QStringLiteral("Fornecedor Ltda"));
    report::Report r = reportFromXml(Lista);
    report::TablePipeline linhas(QStringLiteral("Linhas"),
                                 {QStringLiteral("NUM"), QStringLiteral("NOME"), QStringLiteral("VALOR")});
    // fromUnits takes the digits and the number of decimals: 123456 with 2 is 1234.56, and -50
    // with 2 is -0.50.
    linhas.addRow(
        {QStringLiteral("00012"), QStringLiteral("JOSÉ DA SILVA"), QVariant::fromValue(Decimal::fromUnits(123456, 2))});
    // Quotes and an ampersand have a meaning of their own in XML, the format inside an xlsx file,
    // so they must be escaped on writing and come back unchanged.
    linhas.addRow({QStringLiteral("00013"), QStringLiteral("ANA \"MARIA\" & CIA"),
                   QVariant::fromValue(Decimal::fromUnits(-50, 2))});
    r.addPipeline(&linhas);

    const QString xlsx = scratchPath(QStringLiteral("exportada.xlsx"));
    // A file from an earlier run must not pass for this export.
    QFile::remove(xlsx);
    QStringList abertos;
    report::PreviewHooks h;
    h.chooseSpreadsheetFile = [&](QWidget *, const QString &) { return xlsx; };
    h.openFile = [&](const QString &p) { abertos << p; };
    // Exports only after all pages are laid out, since the rows are taken from them.
    h.runPreview = [](report::ReportPreviewDialog &d) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return d.viewer().isComplete(); }, 20000));
        EXPECT_TRUE(d.exportSpreadsheet().ok);
    };
    report::setPreviewHooks(h);
    ASSERT_TRUE(ConfiguraRelatorio(r).ok);
    report::resetPreviewHooks();
    EXPECT_EQ(r.output().spreadsheet.application, QStringLiteral("QIRA 8.0"));
    EXPECT_EQ(r.output().spreadsheet.author, QStringLiteral("Fornecedor Ltda"));
    // The file is handed over for opening once, and under the chosen name.
    EXPECT_EQ(abertos, QStringList{xlsx});

    PastaTrabalho pasta;
    ASSERT_TRUE(pasta.abre(xlsx));
    pasta.selecionaPlanilha(1);
    // One row for the title and two for the details.
    ASSERT_EQ(pasta.linhasUsadas(), 3);
    EXPECT_EQ(pasta.celula(1, 1).texto, QStringLiteral("RELAÇÃO DE EMPENHOS"));
    EXPECT_EQ(pasta.celula(2, 1).texto, QStringLiteral("00012")) << "codes stay texts";
    EXPECT_EQ(pasta.celula(2, 2).texto, QStringLiteral("JOSÉ DA SILVA"));
    // The amount must arrive as a number and not as the formatted text "1.234,56", so that it can
    // be calculated with; the code "00012" stays a text and keeps its leading zeros.
    EXPECT_EQ(pasta.celula(2, 3).tipo, ValorCelula::Tipo::Numero);
    EXPECT_DOUBLE_EQ(pasta.celula(2, 3).numero, 1234.56);
    EXPECT_EQ(pasta.celula(3, 2).texto, QStringLiteral("ANA \"MARIA\" & CIA"));
    EXPECT_DOUBLE_EQ(pasta.celula(3, 3).numero, -0.5);
}

// The folder does not exist, so the file cannot be created. The outcome has to carry an error
// message, and no temporary file may be left behind.
TEST(ExportaPlanilha, AWriteThatFailsIsNeverReportedAsSuccess)
{
    const QString pasta = scratchPath(QStringLiteral("nao-existe"));
    const report::ReportOutcome falha =
        report::writeXlsx({}, report::SpreadsheetSettings{}, QStringLiteral("t"), pasta + QStringLiteral("/x/y.xlsx"));
    EXPECT_FALSE(falha.ok);
    EXPECT_TRUE(falha.error.contains(QStringLiteral("não foi gravada"))) << falha.error.toStdString();
    EXPECT_FALSE(QFile::exists(pasta + QStringLiteral("/x/y.xlsx.tmp")));
}
