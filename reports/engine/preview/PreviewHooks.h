#pragma once

#include <QString>

#include <functional>

class QPrinter;
class QWidget;

namespace kvo::report {

class ReportPreviewDialog;

/// The modal steps of printing from the screen: choosing a file, choosing a
/// printer and showing the preview. The program uses the standard dialogs;
/// tests install their own answers so that nothing waits for a user.
struct PreviewHooks
{
    /// The file to save to, or an empty text when the user gave up.
    std::function<QString(QWidget *parent, const QString &suggestedPath)> chooseSaveFile;
    /// Lets the user choose and set up the printer; false when cancelled.
    std::function<bool(QWidget *parent, QPrinter &printer)> choosePrinter;
    /// The workbook to export to, or an empty text when the user gave up.
    std::function<QString(QWidget *parent, const QString &suggestedPath)> chooseSpreadsheetFile;
    /// Opens a file with the desktop's program for its kind.
    std::function<void(const QString &path)> openFile;
    /// Shows the preview and returns when it is closed.
    std::function<void(ReportPreviewDialog &dialog)> runPreview;
};

/// The hooks in use; every member is set.
const PreviewHooks &previewHooks();
/// Installs hooks; members left empty keep the standard behaviour.
void setPreviewHooks(const PreviewHooks &hooks);
void resetPreviewHooks();

/// The folder the user last saved a PDF to in this run of the program, which
/// the next save proposes (empty before the first save).
QString lastPdfFolder();
void setLastPdfFolder(const QString &folder);
/// Where a save proposes the file: the report's name in the last folder
/// used, or its default file name (the documents folder) before any save.
QString suggestedPdfPath(const QString &defaultFileName);

} // namespace kvo::report
