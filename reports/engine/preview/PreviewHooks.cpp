#include "reports/engine/preview/PreviewHooks.h"

#include "reports/engine/preview/ReportPreviewDialog.h"
#include "widgets/FileChoice.h"

#include "reports/engine/Report.h"

#include <QDir>
#include <QFileInfo>
#include <QPrintDialog>
#include <QPrinter>

namespace kvo::report {

namespace {

PreviewHooks standardHooks()
{
    PreviewHooks h;
    // Through the program's file-choice door, like every other file dialog.
    h.chooseSaveFile = [](QWidget *parent, const QString &suggested) {
        FileChoiceRequest r;
        r.kind = FileChoiceKind::SaveFile;
        r.caption = QStringLiteral("Salvar como PDF");
        r.filter = QStringLiteral("Arquivos PDF|*.pdf");
        r.fileName = suggested;
        r.defaultExt = QStringLiteral("pdf");
        r.confirmOverwrite = true;
        return chooseFile(r, parent);
    };
    h.choosePrinter = [](QWidget *parent, QPrinter &printer) {
        QPrintDialog dialog(&printer, parent);
        return dialog.exec() == QDialog::Accepted;
    };
    h.runPreview = [](ReportPreviewDialog &dialog) {
        if (dialog.startsMaximised())
            dialog.setWindowState(dialog.windowState() | Qt::WindowMaximized);
        dialog.exec();
    };
    return h;
}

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
    PreviewHooks merged = standardHooks();
    if (hooks.chooseSaveFile)
        merged.chooseSaveFile = hooks.chooseSaveFile;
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

QString suggestedPdfPath(const QString &defaultFileName)
{
    const QString proposed = resolveFileName(defaultFileName);
    const QString folder = pdfFolder();
    if (folder.isEmpty() || !QFileInfo(folder).isDir())
        return proposed;
    return QDir::toNativeSeparators(QDir(folder).filePath(QFileInfo(QDir::fromNativeSeparators(proposed)).fileName()));
}

} // namespace kvo::report
