#pragma once

#include "reports/engine/PageModel.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportOutcome.h"

#include <memory>
#include <vector>

class QIODevice;

namespace kvo::report {

/// Writes laid-out pages into a PDF document as they come, so that a long
/// report never holds more than one page's drawing. The document gets the
/// title, author and creator texts and, when asked, PDF/A-1b conformance.
class PdfDocumentWriter
{
public:
    PdfDocumentWriter();
    ~PdfDocumentWriter();
    PdfDocumentWriter(const PdfDocumentWriter &) = delete;
    PdfDocumentWriter &operator=(const PdfDocumentWriter &) = delete;

    /// Writes into an open device (not owned).
    ReportOutcome begin(QIODevice *device, const PageSetup &page, const PdfSettings &settings);
    void addPage(const Page &page);
    /// Completes the document; the device's write errors come out here.
    ReportOutcome finish();

private:
    struct Private;
    std::unique_ptr<Private> d;
};

/// Runs the report straight into a PDF file. The file is written whole or not
/// at all (a temporary file renamed at the end).
ReportOutcome writePdf(Report &report, const QString &path);
/// Runs the report into an open device.
ReportOutcome writePdf(Report &report, QIODevice *device);
/// Pages already laid out (the preview's) into a PDF file.
ReportOutcome writePdf(const std::vector<Page> &pages, const PageSetup &page, const PdfSettings &settings,
                       const QString &path);

} // namespace kvo::report
