/*
 * Asks for a file or folder and returns the path, or an empty text on cancel. The short forms fill
 * in a request and pass it to chooseFile, which first looks at the file-wide pointer to a living
 * FileChoiceAnswers; if there is one, its queue supplies the path and no dialog is built.
 * Otherwise prepareFileDialog carries the request over to a QFileDialog, with qtFileFilter
 * translating the filter, and the dialog is run.
 */
#include "widgets/FileChoice.h"

#include <QApplication>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>

namespace kvo {

namespace {

// The object that answers in place of dialogs, or null while real dialogs are shown. It is not
// owned: the constructor of FileChoiceAnswers sets it and the destructor clears it.
FileChoiceAnswers *answers = nullptr;

/// The description without a pattern list of its own at the end:
/// "Excel (*.xls)" gives "Excel".
QString bareDescription(QString description)
{
    description = description.trimmed();
    if (description.endsWith(u')')) {
        // Only a closing bracket that holds an asterisk is cut, so "Planilhas (antigas)" stays
        // whole. A text that is nothing but "(*.xls)" also stays, because the bracket must not be
        // at position 0.
        const qsizetype open = description.lastIndexOf(u'(');
        if (open > 0 && description.mid(open).contains(u'*'))
            description = description.left(open).trimmed();
    }
    return description;
}

QString kindName(FileChoiceKind kind)
{
    switch (kind) {
    case FileChoiceKind::OpenFile:
        return QStringLiteral("abrir arquivo");
    case FileChoiceKind::SaveFile:
        return QStringLiteral("salvar arquivo");
    case FileChoiceKind::Folder:
        return QStringLiteral("escolher pasta");
    }
    return {};
}

} // namespace

QString qtFileFilter(const QString &platformFilter)
{
    const QStringList parts = platformFilter.split(u'|');
    QStringList filters;
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns = parts.at(i + 1).split(u';', Qt::SkipEmptyParts);
        for (QString &p : patterns)
            p = p.trimmed();
        const QString description = bareDescription(parts.at(i));
        filters << (description.isEmpty() ? QString() : description + u' ') + u'(' + patterns.join(u' ') + u')';
    }
    return filters.join(QStringLiteral(";;"));
}

FileChoiceAnswers::FileChoiceAnswers()
{
    answers = this;
}

FileChoiceAnswers::~FileChoiceAnswers()
{
    // If a newer object has taken over in the meantime, it stays in force when the older one goes.
    if (answers == this)
        answers = nullptr;
}

QString FileChoiceAnswers::answer(const FileChoiceRequest &request)
{
    // Recorded before the queue is looked at, so requests() also holds the choices that found no
    // answer.
    m_requests.append(request);
    if (!m_answers.empty()) {
        QString a = m_answers.front();
        m_answers.pop_front();
        // As the save dialog does: a name typed without an extension gets
        // the default one.
        if (request.kind == FileChoiceKind::SaveFile && !a.isEmpty() && !request.defaultExt.isEmpty() &&
            QFileInfo(a).suffix().isEmpty())
            a += u'.' + request.defaultExt;
        return a;
    }
    // A handler that returns makes the choice look cancelled to the caller; without a handler
    // qFatal ends the program.
    const QString message =
        QStringLiteral("unexpected file choice (%1): \"%2\"").arg(kindName(request.kind), request.caption);
    if (onUnexpected)
        onUnexpected(message);
    else
        qFatal("%s", qPrintable(message));
    return {};
}

void prepareFileDialog(QFileDialog &dialog, const FileChoiceRequest &request)
{
    QString folder = request.initialDir;
    QString name = request.fileName;
    if (!name.isEmpty()) {
        const QFileInfo proposed(QDir::fromNativeSeparators(name));
        // An absolute name overrides initialDir: "/tmp" with "/home/ana/Lista.pdf" opens
        // "/home/ana" and proposes "Lista.pdf". A relative name with a folder part sets the folder
        // only when initialDir is empty; in either case the bare name is what remains.
        if (proposed.isAbsolute() || name.contains(u'/') || name.contains(u'\\')) {
            if (folder.isEmpty() || proposed.isAbsolute())
                folder = proposed.absolutePath();
            name = proposed.fileName();
        }
    }
    if (!folder.isEmpty() && !QFileInfo(folder).isDir())
        folder = QDir::homePath();
    if (!folder.isEmpty())
        dialog.setDirectory(QFileInfo(folder).absoluteFilePath());
    switch (request.kind) {
    case FileChoiceKind::OpenFile:
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        break;
    case FileChoiceKind::SaveFile:
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
        if (!request.defaultExt.isEmpty())
            dialog.setDefaultSuffix(request.defaultExt);
        break;
    case FileChoiceKind::Folder:
        dialog.setFileMode(QFileDialog::Directory);
        dialog.setOption(QFileDialog::ShowDirsOnly, true);
        break;
    }
    if (request.kind != FileChoiceKind::Folder && !request.filter.isEmpty()) {
        const QStringList filters = qtFileFilter(request.filter).split(QStringLiteral(";;"));
        dialog.setNameFilters(filters);
        // The index counts from 1 and is held within the list: with two filters, 0 selects the
        // first and 5 the second.
        dialog.selectNameFilter(filters.value(qBound(1, request.filterIndex, int(filters.size())) - 1));
    }
    if (!name.isEmpty())
        dialog.selectFile(name);
}

QString chooseFile(const FileChoiceRequest &request, QWidget *parent)
{
    if (answers)
        return answers->answer(request);
    // An open modal form comes before the active window as owner, so the dialog belongs to the
    // form that is blocking the others. With neither, the dialog has no owner.
    if (!parent)
        parent = QApplication::activeModalWidget() ? QApplication::activeModalWidget() : QApplication::activeWindow();
    QFileDialog dialog(parent, request.caption);
    prepareFileDialog(dialog, request);
    if (dialog.exec() != QDialog::Accepted)
        return {};
    return dialog.selectedFiles().value(0);
}

QString chooseOpenFile(const QString &caption, const QString &filter, const QString &initialDir,
                       const QString &fileName)
{
    FileChoiceRequest r;
    r.kind = FileChoiceKind::OpenFile;
    r.caption = caption;
    r.filter = filter;
    r.initialDir = initialDir;
    r.fileName = fileName;
    return chooseFile(r);
}

QString chooseSaveFile(const QString &caption, const QString &filter, const QString &initialDir,
                       const QString &fileName, const QString &defaultExt)
{
    FileChoiceRequest r;
    r.kind = FileChoiceKind::SaveFile;
    r.caption = caption;
    r.filter = filter;
    r.initialDir = initialDir;
    r.fileName = fileName;
    r.defaultExt = defaultExt;
    return chooseFile(r);
}

QString chooseFolder(const QString &caption, const QString &initialDir)
{
    FileChoiceRequest r;
    r.kind = FileChoiceKind::Folder;
    r.caption = caption;
    r.initialDir = initialDir;
    return chooseFile(r);
}

} // namespace kvo
