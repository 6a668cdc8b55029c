/*
 * Shows a report on screen under a toolbar and sends its pages to a printer, a PDF file or a
 * workbook. The constructor wires the controls to a ReportViewer and then starts the layout, which
 * goes on in slices of the event loop while the dialog is open. Printing and saving from the
 * dialog first make the viewer finish, then use the pages it already holds. printToDevice()
 * chooses the route by output device, and only the screen route creates the dialog. A user who
 * gives up in a printer or file dialog yields a success outcome, so callers cannot tell that from
 * a finished print.
 */
#include "reports/engine/preview/ReportPreviewDialog.h"

#include "core/Messages.h"
#include "reports/engine/PdfOutput.h"
#include "reports/engine/PrinterOutput.h"
#include "reports/engine/Report.h"
#include "reports/engine/XlsxOutput.h"
#include "reports/engine/preview/PreviewHooks.h"
#include "reports/engine/preview/ReportViewer.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPrinter>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvo::report {

namespace {

QToolButton *button(QWidget *parent, const QString &name, const QString &text)
{
    auto *b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setAutoRaise(true);
    return b;
}

// Adds the suffix only when the name has none: "vendas" becomes "vendas.pdf", while a suffix the
// user typed is kept whatever it is.
QString withPdfSuffix(const QString &path)
{
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".pdf") : path;
}

} // namespace

ReportPreviewDialog::ReportPreviewDialog(Report &report, QWidget *parent)
    : QDialog(parent)
    , m_report(report)
{
    setObjectName(QStringLiteral("ReportPreviewDialog"));
    setWindowTitle(QStringLiteral("Visualização de Impressão"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    resize(1000, 700);
    const OutputSettings &out = report.output();

    auto *bar = new QWidget(this);
    auto *barLayout = new QHBoxLayout(bar);
    barLayout->setContentsMargins(4, 2, 4, 2);
    auto *btnPrint = button(bar, QStringLiteral("btnImprimir"), QStringLiteral("Imprimir"));
    auto *btnPdf = button(bar, QStringLiteral("btnSalvarPdf"), QStringLiteral("Salvar PDF"));
    btnPdf->setEnabled(out.allowPrintToFile);
    auto *btnXlsx = button(bar, QStringLiteral("btnPlanilha"), QStringLiteral("Planilha"));
    btnXlsx->setVisible(out.spreadsheet.enabled);
    auto *btnFirst = button(bar, QStringLiteral("btnPrimeira"), QStringLiteral("|<"));
    auto *btnPrev = button(bar, QStringLiteral("btnAnterior"), QStringLiteral("<"));
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setObjectName(QStringLiteral("lblPagina"));
    auto *btnNext = button(bar, QStringLiteral("btnProxima"), QStringLiteral(">"));
    auto *btnLast = button(bar, QStringLiteral("btnUltima"), QStringLiteral(">|"));
    auto *btnZoomOut = button(bar, QStringLiteral("btnMenosZoom"), QStringLiteral("-"));
    m_zoom = new QSpinBox(bar);
    m_zoom->setObjectName(QStringLiteral("spinZoom"));
    // The same limits as the viewer's own clamp, so the box can show each zoom the viewer reports.
    m_zoom->setRange(10, 800);
    m_zoom->setSingleStep(10);
    m_zoom->setSuffix(QStringLiteral(" %"));
    auto *btnZoomIn = button(bar, QStringLiteral("btnMaisZoom"), QStringLiteral("+"));
    auto *btnWidth = button(bar, QStringLiteral("btnLarguraPagina"), QStringLiteral("Largura da Página"));
    auto *btnWhole = button(bar, QStringLiteral("btnPaginaInteira"), QStringLiteral("Página Inteira"));
    auto *btnThumbs = button(bar, QStringLiteral("btnMiniaturas"), QStringLiteral("Miniaturas"));
    btnThumbs->setCheckable(true);
    m_search = new QLineEdit(bar);
    m_search->setObjectName(QStringLiteral("edPesquisa"));
    m_search->setPlaceholderText(QStringLiteral("Localizar texto"));
    auto *btnFind = button(bar, QStringLiteral("btnLocalizar"), QStringLiteral("Localizar"));
    auto *btnClose = button(bar, QStringLiteral("btnFechar"), QStringLiteral("Fechar"));
    for (QWidget *w : std::initializer_list<QWidget *>{btnPrint, btnPdf, btnXlsx, btnFirst, btnPrev, m_pageLabel,
                                                       btnNext, btnLast, btnZoomOut, m_zoom, btnZoomIn, btnWidth,
                                                       btnWhole, btnThumbs, m_search, btnFind})
        barLayout->addWidget(w);
    barLayout->addStretch(1);
    barLayout->addWidget(btnClose);
    m_search->setVisible(out.textSearch);
    btnFind->setVisible(out.textSearch);

    m_viewer = new ReportViewer(this);
    m_viewer->setThumbnailsVisible(out.showThumbnails);
    btnThumbs->setChecked(out.showThumbnails);
    // The viewer limits the percentage, so the box takes its value back from the viewer and not
    // from the settings: 1000 shows as 800. Both are set before the connections below exist, which
    // keeps them from triggering each other here.
    m_viewer->setZoomPercent(out.zoomPercent);
    m_zoom->setValue(m_viewer->zoomPercent());

    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(bar);
    layout->addWidget(m_viewer, 1);
    layout->addWidget(m_status);

    connect(btnPrint, &QToolButton::clicked, this, [this] { print(); });
    connect(btnPdf, &QToolButton::clicked, this, [this] { saveAsPdf(); });
    connect(btnXlsx, &QToolButton::clicked, this, [this] { exportSpreadsheet(); });
    connect(btnFirst, &QToolButton::clicked, this, [this] { m_viewer->goToPage(1); });
    connect(btnPrev, &QToolButton::clicked, this, [this] { m_viewer->goToPage(m_viewer->currentPage() - 1); });
    connect(btnNext, &QToolButton::clicked, this, [this] { m_viewer->goToPage(m_viewer->currentPage() + 1); });
    connect(btnLast, &QToolButton::clicked, this, [this] { m_viewer->goToPage(m_viewer->pageCount()); });
    connect(btnZoomOut, &QToolButton::clicked, this, [this] { m_viewer->zoomOut(); });
    connect(btnZoomIn, &QToolButton::clicked, this, [this] { m_viewer->zoomIn(); });
    connect(btnWidth, &QToolButton::clicked, this,
            [this] { m_viewer->setZoomMode(ReportViewer::ZoomMode::PageWidth); });
    connect(btnWhole, &QToolButton::clicked, this,
            [this] { m_viewer->setZoomMode(ReportViewer::ZoomMode::WholePage); });
    connect(btnThumbs, &QToolButton::toggled, m_viewer, &ReportViewer::setThumbnailsVisible);
    // The comparison ends the loop between box and viewer, and it also protects the fitted modes.
    // When "Largura da Página" computes a zoom, zoomChanged updates the box, which fires this
    // slot; calling setZoomPercent then would put the viewer back in Percent mode and the page
    // would stop following the window's width.
    connect(m_zoom, &QSpinBox::valueChanged, this, [this](int v) {
        if (v != m_viewer->zoomPercent())
            m_viewer->setZoomPercent(v);
    });
    connect(m_viewer, &ReportViewer::zoomChanged, m_zoom, &QSpinBox::setValue);
    connect(btnFind, &QToolButton::clicked, this, [this] { find(m_search->text()); });
    connect(m_search, &QLineEdit::returnPressed, this, [this] { find(m_search->text()); });
    connect(btnClose, &QToolButton::clicked, this, &QDialog::accept);
    connect(m_viewer, &ReportViewer::statusMessage, m_status, &QLabel::setText);
    connect(m_viewer, &ReportViewer::pagesChanged, this, &ReportPreviewDialog::updatePageLabel);
    connect(m_viewer, &ReportViewer::currentPageChanged, this, &ReportPreviewDialog::updatePageLabel);

    // Comes after the connections, because setReport emits pagesChanged and statusMessage at once
    // and the labels would miss them.
    m_viewer->setReport(&report);
    updatePageLabel();
}

ReportPreviewDialog::~ReportPreviewDialog()
{
    // Stops an unfinished layout while the labels that receive the viewer's signals still exist;
    // the child widgets are deleted later, by the base class. It does nothing when the layout is
    // already complete.
    m_viewer->cancel();
}

bool ReportPreviewDialog::startsMaximised() const
{
    return m_report.output().maximised;
}

void ReportPreviewDialog::updatePageLabel()
{
    m_pageLabel->setText(QStringLiteral("Página %1 de %2").arg(m_viewer->currentPage()).arg(m_viewer->pageCount()));
}

bool ReportPreviewDialog::find(const QString &text)
{
    return m_viewer->findText(text);
}

// Returns success both after printing and when the printer dialog is cancelled; a failure is shown
// to the user here and also returned.
ReportOutcome ReportPreviewDialog::print()
{
    // The layout runs in slices, so pages may still be pending when the button is pressed; without
    // this only those made so far would be printed.
    m_viewer->finishNow();
    QPrinter printer(QPrinter::HighResolution);
    // The report's page set-up goes in before the dialog opens, so that what the user then chooses
    // is not overwritten.
    preparePrinter(printer, m_report.layout().page);
    if (!previewHooks().choosePrinter(this, printer))
        return ReportOutcome::success();
    const ReportOutcome r = printPages(m_viewer->pages(), printer);
    if (!r)
        showMessage(QStringLiteral("Impressão"), r.error, MessageIcon::Error);
    return r;
}

// The file is chosen before the remaining pages are laid out, so giving up costs no waiting.
ReportOutcome ReportPreviewDialog::saveAsPdf()
{
    const OutputSettings &out = m_report.output();
    QString path = previewHooks().chooseSaveFile(this, suggestedPdfPath(out.defaultFileName));
    if (path.isEmpty())
        return ReportOutcome::success();
    path = withPdfSuffix(path);
    m_viewer->finishNow();
    const ReportOutcome r = writePdf(m_viewer->pages(), m_report.layout().page, out.pdf, path);
    if (!r) {
        showMessage(QStringLiteral("Salvar PDF"), QStringLiteral("O arquivo PDF não foi salvo.\r") + r.error,
                    MessageIcon::Error);
    } else {
        // Remembered only after a successful write, so a folder that could not be written to is
        // not proposed next time.
        setLastPdfFolder(QFileInfo(path).absolutePath());
        m_status->setText(QStringLiteral("Arquivo salvo: ") + path);
    }
    return r;
}

ReportOutcome ReportPreviewDialog::exportSpreadsheet()
{
    const OutputSettings &out = m_report.output();
    // The toolbar button is hidden in this case, but the method is public and can be called
    // without it.
    if (!out.spreadsheet.enabled)
        return ReportOutcome::success();
    QString suggested = resolveFileName(out.defaultFileName);
    // completeBaseName drops only the last suffix, so a resolved name "vendas.maio.pdf" is
    // proposed as "vendas.maio.xlsx".
    suggested = QFileInfo(suggested).path() + u'/' + QFileInfo(suggested).completeBaseName() + QStringLiteral(".xlsx");
    QString path = previewHooks().chooseSpreadsheetFile(this, QDir::toNativeSeparators(suggested));
    if (path.isEmpty())
        return ReportOutcome::success();
    // Unlike the PDF route, which keeps any suffix, a name with another ending gets this one
    // added: "vendas.txt" becomes "vendas.txt.xlsx".
    if (!path.endsWith(QStringLiteral(".xlsx"), Qt::CaseInsensitive))
        path += QStringLiteral(".xlsx");
    m_viewer->finishNow();
    // The workbook takes its title from the PDF settings, so both kinds of file carry the same
    // one.
    const ReportOutcome r = writeXlsx(m_viewer->pages(), out.spreadsheet, out.pdf.title, path);
    if (!r) {
        showMessage(QStringLiteral("Exportar para Planilha"), QStringLiteral("A planilha não foi salva.\r") + r.error,
                    MessageIcon::Error);
        return r;
    }
    m_status->setText(QStringLiteral("Arquivo salvo: ") + path);
    // Reached only after a successful write, since the failure branch has returned.
    if (out.spreadsheet.openAfterExport)
        previewHooks().openFile(path);
    return r;
}

// The printer and PDF routes hand over the report itself, with no viewer involved, and leave it to
// the caller to show a failure.
ReportOutcome printToDevice(Report &report, QWidget *parent)
{
    const OutputSettings &out = report.output();
    switch (out.device) {
    case OutputDevice::Screen: {
        // The dialog lives on the stack, so the hook must not return before the preview is over.
        // Errors are shown inside the dialog, hence the outcome is success whatever the user did
        // there.
        ReportPreviewDialog dialog(report, parent);
        previewHooks().runPreview(dialog);
        return ReportOutcome::success();
    }
    case OutputDevice::Printer: {
        QPrinter printer(QPrinter::HighResolution);
        preparePrinter(printer, report.layout().page);
        if (!previewHooks().choosePrinter(parent, printer))
            return ReportOutcome::success();
        return printReport(report, printer);
    }
    case OutputDevice::PdfFile: {
        QString path = out.outputFileName;
        if (path.isEmpty())
            path = previewHooks().chooseSaveFile(parent, suggestedPdfPath(out.defaultFileName));
        if (path.isEmpty())
            return ReportOutcome::success();
        path = withPdfSuffix(path);
        const ReportOutcome r = writePdf(report, path);
        // Only a folder the user picked is remembered; a file name fixed in the settings does not
        // change what later saves propose.
        if (r && out.outputFileName.isEmpty())
            setLastPdfFolder(QFileInfo(path).absolutePath());
        return r;
    }
    }
    // Reached when the device holds a value outside the cases above.
    return ReportOutcome::failure(QStringLiteral("Dispositivo de impressão desconhecido."));
}

} // namespace kvo::report
