#pragma once

#include "reports/engine/ReportOutcome.h"

#include <QString>

class QWidget;

namespace kvo {

namespace report {
class Report;
}

/// The program's common set-up of a report, then its print: continuous
/// preview with text search, at the zoom of key ZOOM of section
/// PARAMINDIVIDUAL of QIRA.INI when that section exists (default 120; a
/// value that is not a number raises kvo::ErroConversao); PDF as the file
/// device, titled "Impressão", PDF/A, authored by the supplier's line;
/// printing to a file allowed; a report without data prints blank. With
/// `arquivoPdf` the report goes straight to that PDF file without any
/// dialog; otherwise to the screen preview.
report::ReportOutcome ConfiguraRelatorio(report::Report &relatorio, const QString &arquivoPdf = QString(),
                                         QWidget *parent = nullptr);

} // namespace kvo
