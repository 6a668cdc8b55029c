#pragma once

#include "reports/engine/PageModel.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportOutcome.h"

#include <vector>

class QPrinter;

namespace kvo::report {

/// Sets the printer's paper and orientation to the report's and makes it
/// print on the whole sheet (the pages carry their own margins).
void preparePrinter(QPrinter &printer, const PageSetup &page);

/// Runs the report onto a printer already chosen (the engine never opens a
/// print dialog), page by page, within the printer's page range.
ReportOutcome printReport(Report &report, QPrinter &printer);
/// Pages already laid out (the preview's) onto a printer.
ReportOutcome printPages(const std::vector<Page> &pages, QPrinter &printer);

} // namespace kvo::report
