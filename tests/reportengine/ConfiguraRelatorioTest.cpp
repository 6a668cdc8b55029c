/*
 * Applies the common settings to a small report, writes it straight to a PDF and reads the text
 * and document properties back. The ini files steer the outcome: one supplies the author, the
 * other may override the zoom. The same report object is used throughout, so each step starts from
 * the settings left by the one before.
 */
#include "reports/engine/preview/ConfiguraRelatorio.h"
#include "core/Erro.h"
#include "core/Instalacao.h"
#include "core/platform/IniFile.h"
#include "reports/engine/Report.h"
#include "tests/reportengine/ReportTestSupport.h"
#include "tests/support/TestInstalacao.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace kvo;
using namespace kvo::test;

namespace {

const QByteArray Simples = R"X(<kvoReport version="1">
 <band kind="title" height="10">
  <label name="lblTit" left="0" top="0" width="120" height="5" text="RELATÓRIO DE TESTE"/>
 </band>
</kvoReport>)X";

} // namespace

TEST(ConfiguraRelatorio, CommonSettingsAndTheDirectPdf)
{
    TestInstalacao inst;
    IniFile::write(inst.pastaPrograma() + QStringLiteral("kvoqz.ini"), u"KVOQZ", instalacao::LinhaFornecedor,
                   QStringLiteral("Fornecedor Ltda"));
    report::Report r = reportFromXml(Simples);
    r.output().zoomPercent = 90;
    const QString pdf = scratchPath(QStringLiteral("configura.pdf"));
    // Removes the result of an earlier run, which could otherwise satisfy the checks on the PDF.
    QFile::remove(pdf);
    ASSERT_TRUE(ConfiguraRelatorio(r, pdf).ok);
    EXPECT_EQ(r.output().zoomPercent, 90) << "without PARAMINDIVIDUAL the report keeps its zoom";
    EXPECT_TRUE(r.output().textSearch);
    EXPECT_TRUE(pdfText(pdf).contains(QStringLiteral("RELATÓRIO DE TESTE")));
    EXPECT_EQ(pdfInfo(pdf, QStringLiteral("Title")), QStringLiteral("Impressão"));
    EXPECT_EQ(pdfInfo(pdf, QStringLiteral("Author")), QStringLiteral("Fornecedor Ltda"));

    inst.defineIni(QStringLiteral("PARAMINDIVIDUAL"), QStringLiteral("ZOOM"), QStringLiteral("150"));
    ASSERT_TRUE(ConfiguraRelatorio(r, pdf).ok);
    // The configured 150 replaces the 90 set on the report.
    EXPECT_EQ(r.output().zoomPercent, 150);

    inst.defineIni(QStringLiteral("PARAMINDIVIDUAL"), QStringLiteral("ZOOM"), QStringLiteral("grande"));
    // A zoom that is not a number raises an error instead of falling back to the current value.
    EXPECT_THROW(ConfiguraRelatorio(r, pdf), ErroConversao);
}
