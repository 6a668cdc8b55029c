#pragma once

#include "reports/engine/PageModel.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportOutcome.h"

#include <QString>

#include <vector>

namespace kvo::report {

/// Laid-out pages as a one-sheet workbook (.xlsx): every text item goes to
/// the cell of its row and column, rows and columns being the distinct top
/// and left positions of the texts (the pages one under the other); amounts
/// written "1.234,56" become numbers with that format; images are placed at
/// their cell. The file is written whole or not at all (a temporary file
/// renamed at the end).
ReportOutcome writeXlsx(const std::vector<Page> &pages, const SpreadsheetSettings &settings, const QString &title,
                        const QString &path);

/// Closes a libxlsxwriter workbook (`lxw_workbook *`) that writes into the
/// folder of `path`; empty when it went through, or else why it did not, as
/// Portuguese text (the disk is full, no permission...).
QString closeWorkbook(void *workbook, const QString &path);

} // namespace kvo::report
