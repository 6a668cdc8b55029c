/*
 * Checks how messages, failures and file choices reach the user. The QtMessages tests run the real
 * Qt service: each one first arms a timer through answerBox, then opens a box, and the timer
 * answers it from inside the box's event loop. The failure test without that fixture reads the
 * request from a recorder, so no window opens. The file-choice tests either take their answers
 * from a preset queue or prepare a QFileDialog and inspect it without running it.
 */
#include "tests/support/MessageRecorder.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/Failures.h"
#include "widgets/FileChoice.h"
#include "widgets/QtMessageService.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSqlError>
#include <QTemporaryDir>
#include <QTimer>

using namespace kvo;

namespace {

/// Waits for the message box to appear among the top-level widgets, hands
/// it to `answer` and lets that click one of its buttons.
void answerBox(std::function<void(QMessageBox *)> answer)
{
    // Call this before the code that opens the box, since that call returns only after the box is
    // answered. The function itself returns at once, so the timer lives on the heap and the
    // counter is shared with the lambda, which outlives this scope.
    auto *timer = new QTimer;
    auto tries = std::make_shared<int>(0);
    QObject::connect(timer, &QTimer::timeout, [timer, tries, answer] {
        for (QWidget *w : QApplication::topLevelWidgets()) {
            auto *box = qobject_cast<QMessageBox *>(w);
            if (box && box->isVisible()) {
                // Stopped before the answer runs, so no further tick can answer a second time. The
                // deletion is deferred because this code runs inside the timer's own signal.
                timer->stop();
                timer->deleteLater();
                answer(box);
                return;
            }
        }
        // With a tick each 10 ms, the 501st unsuccessful try gives up after about five seconds and
        // fails the test.
        if (++*tries > 500) {
            timer->stop();
            timer->deleteLater();
            ADD_FAILURE() << "no message box appeared";
        }
    });
    timer->start(10);
}

// Installs the real Qt service for one test. TearDown takes the pointer back before the member it
// refers to is destroyed with the fixture.
class QtMessages : public ::testing::Test
{
protected:
    void SetUp() override { setMessageService(&service); }
    void TearDown() override { setMessageService(nullptr); }
    QtMessageService service;
};

TEST_F(QtMessages, ShowsCaptionLinesIconAndButtonsAndReturnsTheClickedOne)
{
    QWidget owner;
    owner.setObjectName(QStringLiteral("FrmDono"));
    // The owner is not passed to showMessage; the box is expected to find it as the active window,
    // so the window must really be active first.
    ASSERT_TRUE(kvo::test::showActive(&owner));
    QString text, title, yesCaption, defaultCaption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QWidget *parent = nullptr;
    // Everything to be checked is copied out while the box is open, because the click at the end
    // closes it.
    answerBox([&](QMessageBox *box) {
        text = box->text();
        title = box->windowTitle();
        icon = box->icon();
        parent = box->parentWidget();
        yesCaption = box->button(QMessageBox::Yes)->text();
        defaultCaption = box->defaultButton() ? box->defaultButton()->text() : QString();
        // Yes is clicked while No is the default, so a result of Yes cannot come from the default
        // button.
        box->button(QMessageBox::Yes)->click();
    });
    const MessageButton chosen =
        showMessage(QStringLiteral("Confirmação"),
                    QStringLiteral("Deseja excluir o registro?\rEsta operação não pode ser desfeita."),
                    MessageIcon::Question, MessageButton::Yes | MessageButton::No, MessageButton::No);
    // The "\r" in the request arrives in the box as "\n".
    EXPECT_EQ(chosen, MessageButton::Yes);
    EXPECT_EQ(text, QStringLiteral("Deseja excluir o registro?\nEsta operação não pode ser desfeita."));
    EXPECT_EQ(title, QStringLiteral("Confirmação"));
    EXPECT_EQ(icon, QMessageBox::Question);
    EXPECT_EQ(parent, &owner);
    EXPECT_EQ(yesCaption, QStringLiteral("&Sim"));
    EXPECT_EQ(defaultCaption, QStringLiteral("&Não"));
}

TEST_F(QtMessages, AnOwnerlessBoxHasNoParentAndEscGivesTheEscapeButton)
{
    QWidget owner;
    ASSERT_TRUE(kvo::test::showActive(&owner));
    // Starts as the owner, not as null, so the null expected at the end proves that the callback
    // ran and found no parent.
    QWidget *parent = &owner;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    answerBox([&](QMessageBox *box) {
        parent = box->parentWidget();
        icon = box->icon();
        // Esc has to give Cancel even though Ok is the default button.
        QTest::keyClick(box, Qt::Key_Escape);
    });
    MessageRequest r;
    r.caption = QStringLiteral("Erro");
    r.text = QStringLiteral("Violação de chave primária.");
    r.icon = MessageIcon::Error;
    r.buttons = MessageButton::Ok | MessageButton::Cancel;
    r.defaultButton = MessageButton::Ok;
    // Without this flag set the box must have no parent, although an active window is there to be
    // used.
    r.ownedByApplication = false;
    EXPECT_EQ(messageService().show(r), MessageButton::Cancel);
    EXPECT_EQ(parent, nullptr);
    EXPECT_EQ(icon, QMessageBox::Critical);
}

TEST_F(QtMessages, AFailureShowsTwoSentencesAndFoldsTheDetails)
{
    QString text, details, detailsButton;
    answerBox([&](QMessageBox *box) {
        text = box->text();
        details = box->detailedText();
        // The button that unfolds the details is added by Qt and has no standard button code, so
        // it is found by its action role.
        for (QAbstractButton *b : box->buttons()) {
            if (box->buttonRole(b) == QMessageBox::ActionRole)
                detailsButton = b->text();
        }
        box->button(QMessageBox::Ok)->click();
    });
    // The arguments are the driver's text, the database's text, the error type and the native
    // code; the last one must turn up in the details as "Código: -204".
    const QSqlError error(QStringLiteral("unsuccessful metadata update"), QStringLiteral("Table unknown CADLIC"),
                          QSqlError::StatementError, QStringLiteral("-204"));
    showFailure(QStringLiteral("Não foi possível ler as licitações."),
                QStringLiteral("Verifique se o banco de dados está atualizado e tente de novo."),
                sqlErrorDetails(error, QStringLiteral("select * from CADLIC where ANO = ?")));
    EXPECT_EQ(text, QStringLiteral("Não foi possível ler as licitações.\n\nVerifique se o banco de dados está "
                                   "atualizado e tente de novo."));
    EXPECT_TRUE(details.contains(QStringLiteral("Código: -204"))) << qPrintable(details);
    EXPECT_TRUE(details.contains(QStringLiteral("SQL: select * from CADLIC where ANO = ?")));
    EXPECT_TRUE(details.contains(QStringLiteral("Table unknown CADLIC")));
    EXPECT_EQ(detailsButton, QStringLiteral("Mostrar detalhes..."));
}

TEST(Failures, GoThroughTheMessageService)
{
    // No service is installed here by hand: the recorder receives the request in its place.
    kvo::test::MessageRecorder recorder;
    showFailure(Failure{QStringLiteral("Não foi possível gravar o arquivo."), QStringLiteral("Verifique a pasta."),
                        QStringLiteral("EACCES"), QStringLiteral("KVO-QZ")});
    ASSERT_EQ(recorder.boxes().size(), 1);
    const MessageRequest &r = recorder.boxes().first();
    // The request still carries "\r\r" between the two sentences; the line feeds are seen only in
    // the box of the Qt service.
    EXPECT_EQ(r.text, QStringLiteral("Não foi possível gravar o arquivo.\r\rVerifique a pasta."));
    EXPECT_EQ(r.icon, MessageIcon::Error);
    EXPECT_EQ(r.details, QStringLiteral("EACCES"));
    EXPECT_EQ(r.caption, QStringLiteral("KVO-QZ"));
}

// --- the file-choice door

TEST(FileChoice, PlatformFiltersBecomeQtFilters)
{
    struct Case
    {
        const char *platform;
        const char *qt;
    };
    // A platform filter is a chain of description and pattern pairs split by "|". Patterns change
    // their ";" to a space and pairs are joined by ";;", as the second row shows. In the third row
    // the description already ends with its pattern, which must not be added twice. An empty
    // filter stays empty.
    const Case cases[] = {
        {"Aplicativos|*.exe", "Aplicativos (*.exe)"},
        {"Planilhas|*.xls;*.xlsx|Todos|*.*", "Planilhas (*.xls *.xlsx);;Todos (*.*)"},
        {"Relatórios (*.rtm)|*.rtm", "Relatórios (*.rtm)"},
        {"", ""},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.platform);
        EXPECT_EQ(qtFileFilter(QString::fromUtf8(c.platform)), QString::fromUtf8(c.qt));
    }
}

TEST(FileChoice, PresetAnswersReplaceTheDialogs)
{
    // Answers are used up in the order they were queued, one for each choose call, so the four
    // calls below must keep the order of the four entries here.
    FileChoiceAnswers answers;
    answers.queueAnswer(QStringLiteral("/tmp/notepad.exe"));
    answers.queueAnswer(QStringLiteral("/tmp/saida/relatorio"));
    answers.queueCancel();
    answers.queueAnswer(QStringLiteral("/tmp/saida"));
    EXPECT_EQ(chooseSaveFile(QStringLiteral("Bloco de notas"), QStringLiteral("Aplicativos|*.exe")),
              QStringLiteral("/tmp/notepad.exe"));
    // The queued path has no extension, so the default suffix "txt" is added and "relatorio" comes
    // back as "relatorio.txt".
    EXPECT_EQ(chooseSaveFile(QStringLiteral("Salvar"), QStringLiteral("Texto|*.txt"), {}, {}, QStringLiteral("txt")),
              QStringLiteral("/tmp/saida/relatorio.txt"));
    // Takes the queued cancel, which the caller sees as an empty path.
    EXPECT_TRUE(chooseOpenFile(QStringLiteral("Abrir"), QStringLiteral("Planilhas|*.xls")).isEmpty());
    EXPECT_EQ(chooseFolder(QStringLiteral("Pasta dos arquivos"), QStringLiteral("/tmp")), QStringLiteral("/tmp/saida"));
    EXPECT_TRUE(answers.allAnswered());
    ASSERT_EQ(answers.requests().size(), 4);
    EXPECT_EQ(answers.requests().at(0).kind, FileChoiceKind::SaveFile);
    EXPECT_EQ(answers.requests().at(0).filter, QStringLiteral("Aplicativos|*.exe"));
    EXPECT_FALSE(answers.requests().at(0).confirmOverwrite);
    EXPECT_EQ(answers.requests().at(2).kind, FileChoiceKind::OpenFile);
    EXPECT_EQ(answers.requests().at(3).initialDir, QStringLiteral("/tmp"));
}

// A proposed path opens the dialog in its folder with the bare name typed
// in (not the whole path, read against the program's folder); a missing
// folder gives way to the home folder.
TEST(FileChoice, DialogOpensInTheProposedFolderWithTheBareName)
{
    // A folder that really exists, so the first half of the test has no reason to fall back to the
    // home folder.
    QTemporaryDir pasta;
    FileChoiceRequest r;
    r.kind = FileChoiceKind::SaveFile;
    r.filter = QStringLiteral("Arquivos PDF|*.pdf");
    r.fileName = pasta.path() + QStringLiteral("/Relatorio de Erros.pdf");
    {
        QFileDialog d;
        // The line edit looked up by name below belongs to Qt's own dialog, so the native one must
        // be turned off.
        d.setOption(QFileDialog::DontUseNativeDialog);
        prepareFileDialog(d, r);
        EXPECT_EQ(d.directory().absolutePath(), QDir(pasta.path()).absolutePath());
        auto *nome = d.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(nome);
        EXPECT_EQ(nome->text(), QStringLiteral("Relatorio de Erros.pdf"));
    }
    // Neither "nao" nor "existe" is created, so the folder part is dropped while the bare name is
    // still proposed.
    r.fileName = pasta.path() + QStringLiteral("/nao/existe/Lista.pdf");
    QFileDialog d;
    d.setOption(QFileDialog::DontUseNativeDialog);
    prepareFileDialog(d, r);
    EXPECT_EQ(d.directory().absolutePath(), QDir::home().absolutePath());
    EXPECT_EQ(d.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"))->text(), QStringLiteral("Lista.pdf"));
}

TEST(FileChoice, AnUnexpectedChoiceIsReported)
{
    FileChoiceAnswers answers;
    QStringList reported;
    // Nothing has been queued, so the choice must come here with its title in the message and then
    // return an empty path, just like a cancel.
    answers.onUnexpected = [&](const QString &message) { reported << message; };
    EXPECT_TRUE(chooseOpenFile(QStringLiteral("Importar planilha"), QStringLiteral("Planilhas|*.xls")).isEmpty());
    ASSERT_EQ(reported.size(), 1);
    EXPECT_TRUE(reported.first().contains(QStringLiteral("Importar planilha")));
}

} // namespace
