#pragma once

#include <QList>
#include <QString>

#include <deque>
#include <functional>

class QFileDialog;
class QWidget;

namespace kvo {

enum class FileChoiceKind { OpenFile, SaveFile, Folder };

/// One file or folder choice as a form asks for it.
struct FileChoiceRequest
{
    FileChoiceKind kind = FileChoiceKind::OpenFile;
    QString caption;
    /// Filter in the platform's syntax, description and patterns separated
    /// by "|": "Aplicativos|*.exe" or "Planilhas|*.xls;*.xlsx|Todos|*.*".
    QString filter;
    /// The filter shown first, counted from 1.
    int filterIndex = 1;
    QString initialDir;
    /// The file proposed (save) or preselected (open).
    QString fileName;
    /// Added to a saved name typed without an extension ("txt").
    QString defaultExt;
    /// Ask before replacing an existing file (off: the platform's save
    /// dialog does not ask unless told to).
    bool confirmOverwrite = false;
};

/// Sets a file dialog up for a request. A proposed name with a folder
/// ("/home/ana/Documents/Lista.pdf") opens the dialog in that folder with
/// the bare name typed in; a folder that does not exist gives way to the
/// home folder, so the dialog never starts from the program's own folder.
void prepareFileDialog(QFileDialog &dialog, const FileChoiceRequest &request);

/// The platform filter turned into Qt's: "Aplicativos|*.exe" gives
/// "Aplicativos (*.exe)", several pairs are joined by ";;".
QString qtFileFilter(const QString &platformFilter);

/// The one door for file and folder choices: shows the dialog (owned by the
/// active window unless a parent is given) and returns the chosen path, or
/// an empty text when the user cancelled. Under test the answer comes from
/// FileChoiceAnswers and no dialog opens.
QString chooseFile(const FileChoiceRequest &request, QWidget *parent = nullptr);
QString chooseOpenFile(const QString &caption, const QString &filter, const QString &initialDir = {},
                       const QString &fileName = {});
QString chooseSaveFile(const QString &caption, const QString &filter, const QString &initialDir = {},
                       const QString &fileName = {}, const QString &defaultExt = {});
QString chooseFolder(const QString &caption, const QString &initialDir = {});

/// Answers file choices in advance while it lives, so that a test never
/// meets a dialog: each choice takes the next queued answer. A choice with
/// no answer left is a test failure, reported through `onUnexpected`
/// (by default the test program stops with a message naming the dialog).
class FileChoiceAnswers final
{
public:
    FileChoiceAnswers();
    ~FileChoiceAnswers();
    FileChoiceAnswers(const FileChoiceAnswers &) = delete;
    FileChoiceAnswers &operator=(const FileChoiceAnswers &) = delete;

    /// The next choice returns `path`.
    void queueAnswer(const QString &path) { m_answers.push_back(path); }
    /// The next choice is cancelled.
    void queueCancel() { m_answers.push_back(QString()); }
    /// Every choice asked for so far.
    const QList<FileChoiceRequest> &requests() const { return m_requests; }
    bool allAnswered() const { return m_answers.empty(); }

    std::function<void(const QString &message)> onUnexpected;

    /// Used by the door.
    QString answer(const FileChoiceRequest &request);

private:
    std::deque<QString> m_answers;
    QList<FileChoiceRequest> m_requests;
};

} // namespace kvo
