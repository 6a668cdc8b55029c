/*
 * Keeps one process-wide set of replaceable dialog steps, plus the folder of the last saved PDF,
 * for the code that prints, saves and previews reports. Callers fetch the set through
 * previewHooks() each time they need a step, and setPreviewHooks() swaps it as a whole. The folder
 * lives in memory alone and steers what suggestedPdfPath() proposes.
 */
#include "reports/engine/preview/PreviewHooks.h"

#include "reports/engine/preview/ReportPreviewDialog.h"
#include "widgets/FileChoice.h"

#include "reports/engine/Report.h"

#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>
#include <QUrl>

namespace kvo::report {

namespace {

// Through the program's file-choice door, like every other file dialog.
QString saveChoice(QWidget *parent, const QString &suggested, const QString &caption, const QString &filter,
                   const QString &ext)
{
    FileChoiceRequest r;
    r.kind = FileChoiceKind::SaveFile;
    r.caption = caption;
    r.filter = filter;
    r.fileName = suggested;
    r.defaultExt = ext;
    r.confirmOverwrite = true;
    return chooseFile(r, parent);
}

PreviewHooks standardHooks()
{
    PreviewHooks h;
    h.chooseSaveFile = [](QWidget *parent, const QString &suggested) {
        return saveChoice(parent, suggested, QStringLiteral("Salvar como PDF"), QStringLiteral("Arquivos PDF|*.pdf"),
                          QStringLiteral("pdf"));
    };
    h.chooseSpreadsheetFile = [](QWidget *parent, const QString &suggested) {
        return saveChoice(parent, suggested, QStringLiteral("Exportar para Planilha"),
                          QStringLiteral("Planilhas do Excel|*.xlsx"), QStringLiteral("xlsx"));
    };
    h.openFile = [](const QString &path) { QDesktopServices::openUrl(QUrl::fromLocalFile(path)); };
    h.choosePrinter = [](QWidget *parent, QPrinter &printer) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    // The maximised flag is added to the window state before exec(), which blocks until the dialog
    // closes.
    h.runPreview = [](ReportPreviewDialog &dialog) {
        if (dialog.startsMaximised())
            dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
        dialog.exec();
    };
    return h;
}

// Built on first use, so it is ready even for a caller that runs during static initialisation.
PreviewHooks &current()
{
    static PreviewHooks hooks = standardHooks();
    return hooks;
}

} // namespace

const PreviewHooks &previewHooks()
{
    return current();
}

void setPreviewHooks(const PreviewHooks &hooks)
{
    // Starts from the standard hooks and not from those in use, so a second call drops what the
    // first one installed: setting openFile and later only runPreview brings the standard openFile
    // back.
    PreviewHooks merged = standardHooks();
    if (hooks.chooseSaveFile)
        merged.chooseSaveFile = hooks.chooseSaveFile;
    if (hooks.chooseSpreadsheetFile)
        merged.chooseSpreadsheetFile = hooks.chooseSpreadsheetFile;
    if (hooks.openFile)
        merged.openFile = hooks.openFile;
    if (hooks.choosePrinter)
        merged.choosePrinter = hooks.choosePrinter;
    if (hooks.runPreview)
        merged.runPreview = hooks.runPreview;
    current() = std::move(merged);
}

void resetPreviewHooks()
{
    current() = standardHooks();
}

namespace {
QString &pdfFolder()
{
    static QString folder;
    return folder;
}
} // namespace

QString lastPdfFolder()
{
    return pdfFolder();
}

void setLastPdfFolder(const QString &folder)
{
    pdfFolder() = folder;
}

// With last folder D:\Notas and default C:\Docs\vendas.pdf the result is D:\Notas\vendas.pdf. When
// the folder has been removed since, the default is proposed unchanged.
QString suggestedPdfPath(const QString &defaultFileName)
{
    const QString proposed = resolveFileName(defaultFileName);
    const QString folder = pdfFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return proposed;
    // Separators are turned to "/" first because QFileInfo splits the name on that form.
    return QDir::toNativeSeparators(QDir(folder).filePath(QFileInfo(QDir::fromNativeSeparators(proposed)).fileName()));
}

} // namespace kvo::report
