/*
 * Fills the output settings a report carries with the program's common values, then hands the
 * report to printToDevice and returns its outcome unchanged.
 */
#include "reports/engine/preview/ConfiguraRelatorio.h"

#include "core/Caminhos.h"
#include "core/Erro.h"
#include "core/Instalacao.h"
#include "core/platform/IniFile.h"
#include "reports/engine/Report.h"
#include "reports/engine/preview/ReportPreviewDialog.h"

namespace kvo {

report::ReportOutcome ConfiguraRelatorio(report::Report &relatorio, const QString &arquivoPdf, QWidget *parent)
{
    // A reference into the report itself, so the assignments below replace what the report had
    // before; settings not named here, such as maximised, stay as the caller left them.
    report::OutputSettings &saida = relatorio.output();
    saida.continuousPages = true;
    const IniFile ini(ArquivoQiraIni());
    if (ini.hasSection(u"PARAMINDIVIDUAL")) {
        const QString zoom = ini.value(u"PARAMINDIVIDUAL", u"ZOOM", QStringLiteral("120"));
        bool numero = false;
        // Blanks around the number are accepted, so " 150 " gives 150, while "12,5" throws before
        // anything is printed. No range is checked here: the viewer limits the zoom to 10..800.
        const int percentual = zoom.trimmed().toInt(&numero);
        if (!numero)
            throw ErroConversao(QStringLiteral("'%1' is not a valid integer value").arg(zoom));
        saida.zoomPercent = percentual;
    }
    saida.textSearch = true;
    saida.pdf.title = QStringLiteral("Impressão");
    saida.pdf.pdfA = true;
    saida.pdf.author = instalacao::valor(instalacao::LinhaFornecedor);
    saida.allowPrintToFile = true;
    saida.spreadsheet.enabled = true;
    saida.spreadsheet.application = QStringLiteral("QIRA 8.0");
    saida.spreadsheet.author = saida.pdf.author;
    saida.spreadsheet.openAfterExport = true;
    saida.noData = report::NoDataBehaviour::BlankReport;
    // Without a file the report keeps its own device, the screen unless it
    // names another.
    if (!arquivoPdf.isEmpty()) {
        saida.device = report::OutputDevice::PdfFile;
        saida.outputFileName = arquivoPdf;
    }
    return report::printToDevice(relatorio, parent);
}

} // namespace kvo
