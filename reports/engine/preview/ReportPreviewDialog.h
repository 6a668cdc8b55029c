#pragma once

#include "reports/engine/ReportOutcome.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QSpinBox;
class QToolButton;

namespace kvo::report {

class Report;
class ReportViewer;

/// The screen preview of a report: pages one under the other, zoom by
/// percentage, thumbnails, text search, print and save as PDF. The print and
/// file dialogs come from the preview hooks.
class ReportPreviewDialog : public QDialog
{
    Q_OBJECT
public:
    /// Starts laying the report out at once; the report must outlive the dialog.
    explicit ReportPreviewDialog(Report &report, QWidget *parent = nullptr);
    ~ReportPreviewDialog() override;

    ReportViewer &viewer() const { return *m_viewer; }
    bool startsMaximised() const;

    /// Asks for a printer (hook) and prints every page.
    ReportOutcome print();
    /// Asks for a file (hook) and saves every page as PDF; an empty answer
    /// leaves things as they are.
    ReportOutcome saveAsPdf();
    /// Asks for a file (hook) and exports every page to a workbook, then
    /// opens it when the settings say so; only with the export enabled.
    ReportOutcome exportSpreadsheet();
    bool find(const QString &text);

private:
    void updatePageLabel();

    Report &m_report;
    ReportViewer *m_viewer = nullptr;
    QSpinBox *m_zoom = nullptr;
    QLineEdit *m_search = nullptr;
    QLabel *m_pageLabel = nullptr;
    QLabel *m_status = nullptr;
};

/// Prints a report to the device of its output settings: the modal screen
/// preview, the printer after the printer dialog, or a PDF file, written
/// straight to the settings' file name when there is one (no dialog at all),
/// else to the file the user chooses. Giving up in a dialog is no error.
ReportOutcome printToDevice(Report &report, QWidget *parent = nullptr);

} // namespace kvo::report
