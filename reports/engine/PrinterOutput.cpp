/*
 * Paints report pages onto a printer through one sink that starts the job, adds pages and ends it.
 * printReport draws pages from the renderer one at a time, reusing a single Page, while printPages
 * takes a finished list. Both stop at the first refused page and still end the painter before they
 * report the failure.
 */
#include "reports/engine/PrinterOutput.h"

#include "reports/engine/ReportRenderer.h"

#include <QPageRanges>
#include <QPainter>
#include <QPrinter>

namespace kvo::report {

namespace {

class PrinterSink
{
public:
    explicit PrinterSink(QPrinter &printer)
        : m_printer(printer)
    {}

    ReportOutcome begin()
    {
        if (!m_painter.begin(&m_printer))
            return ReportOutcome::failure(QStringLiteral("Não foi possível iniciar a impressão na impressora ") +
                                          m_printer.printerName() + u'.');
        return ReportOutcome::success();
    }

    bool add(const Page &page)
    {
        const QPageRanges ranges = m_printer.pageRanges();
        // An empty range means the whole report. A page outside the range counts as handled, so
        // the caller goes on to the next one.
        if (!ranges.isEmpty() && !ranges.contains(page.number))
            return true;
        // Starting the painter already opens the first sheet, so the test counts printed pages,
        // not page numbers. With the range 3-4, page 3 goes onto the open sheet and only page 4
        // asks for a new one.
        if (m_printed > 0 && !m_printer.newPage())
            return false;
        const QRectF target = m_printer.paperRect(QPrinter::DevicePixel);
        paintPage(m_painter, page, QRectF(0, 0, target.width(), target.height()));
        ++m_printed;
        return true;
    }

    ReportOutcome finish()
    {
        const bool ended = m_painter.end();
        // The printer can be in its error state even when the painter ended normally, so both are
        // checked.
        if (!ended || m_printer.printerState() == QPrinter::Error)
            return ReportOutcome::failure(QStringLiteral("A impressão falhou na impressora ") +
                                          m_printer.printerName() + u'.');
        return ReportOutcome::success();
    }

private:
    QPrinter &m_printer;
    QPainter m_painter;
    int m_printed = 0;
};

} // namespace

void preparePrinter(QPrinter &printer, const PageSetup &page)
{
    printer.setFullPage(true);
    printer.setPageSize(QPageSize(page.paper == PaperSize::A4 ? QPageSize::A4 : QPageSize::Letter));
    printer.setPageOrientation(page.orientation == Orientation::Portrait ? QPageLayout::Portrait
                                                                         : QPageLayout::Landscape);
    printer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
}

ReportOutcome printReport(Report &report, QPrinter &printer)
{
    // The paper is set before the painter starts, so that the first sheet already has the right
    // size and orientation.
    preparePrinter(printer, report.layout().page);
    PrinterSink sink(printer);
    ReportOutcome r = sink.begin();
    if (!r)
        return r;
    ReportRenderer renderer(report);
    Page page;
    while (renderer.nextPage(page)) {
        if (!sink.add(page)) {
            sink.finish();
            return ReportOutcome::failure(QStringLiteral("A impressora recusou uma nova página."));
        }
    }
    return sink.finish();
}

ReportOutcome printPages(const std::vector<Page> &pages, QPrinter &printer)
{
    // The printer's paper, orientation and margins are used as the caller left them; unlike
    // printReport, nothing here prepares them.
    PrinterSink sink(printer);
    ReportOutcome r = sink.begin();
    if (!r)
        return r;
    for (const Page &p : pages) {
        if (!sink.add(p)) {
            sink.finish();
            return ReportOutcome::failure(QStringLiteral("A impressora recusou uma nova página."));
        }
    }
    return sink.finish();
}

} // namespace kvo::report
