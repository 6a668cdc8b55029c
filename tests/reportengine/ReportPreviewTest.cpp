/*
 * Checks the report preview from laying out pages to saving, printing and choosing an output
 * device. The viewer makes its pages while events are processed, so a test sets the report, waits
 * for isComplete() or a signal, and then reads pages, hits or errors. File choosers, the printer
 * choice and the preview itself are replaced by hooks, which let the tests run without a user.
 * Hooks, the last PDF folder and the environment are shared by the whole process, so tests that
 * change them put them back.
 */
#include "reports/engine/Pipeline.h"
#include "reports/engine/PrintContext.h"
#include "reports/engine/ReportRenderer.h"
#include "reports/engine/preview/PreviewHooks.h"
#include "reports/engine/preview/ReportPreviewDialog.h"
#include "reports/engine/preview/ReportViewer.h"
#include "tests/reportengine/ReportTestSupport.h"
#include "tests/support/MessageRecorder.h"

#include <QAbstractItemModel>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListView>
#include <QPrinter>
#include <QScopeGuard>
#include <QScrollArea>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace kvo::report;
using kvo::test::pdfPageCount;
using kvo::test::pdfText;
using kvo::test::reportFromXml;
using kvo::test::scratchPath;

namespace {

// The footer prints the page number through the format "pag 00", so page 5 reads "pag 05"; the
// print test looks for that text.
const char *const ListLayout = R"(<kvoReport version="1" name="Lista" masterPipeline="Linhas">
 <page paper="A4" orientation="portrait"/>
 <band kind="pageHeader" height="10">
  <label name="lblTitulo" left="0" top="0" width="100" height="5" text="LISTA DE CONTAS"/>
 </band>
 <band kind="detail" height="6">
  <dbText name="txtDesc" left="0" top="0" width="100" height="5" field="DESC"/>
 </band>
 <band kind="pageFooter" height="6">
  <systemVariable name="svPagina" left="0" top="0" width="60" height="5" variable="pageNumber" displayFormat="pag 00"/>
 </band>
</kvoReport>)";

// A report with `count` numbered rows. `rows` is declared before `report` and so is destroyed
// after it, because the report is given only its address.
struct Fixture
{
    TablePipeline rows{QStringLiteral("Linhas"), {QStringLiteral("DESC")}};
    Report report = reportFromXml(ListLayout);

    explicit Fixture(int count)
    {
        for (int i = 1; i <= count; ++i)
            rows.addRow({QStringLiteral("Conta bancária %1").arg(i)});
        report.addPipeline(&rows);
    }
};

// Resets the hooks when the test ends. A failed ASSERT returns from the test function at once, and
// a plain call on the last line would then be skipped, leaving the next test with hooks that refer
// to dead locals.
struct HookGuard
{
    ~HookGuard() { resetPreviewHooks(); }
};

// Finds a widget by type and object name at any depth below `parent`. EXPECT is used because
// ASSERT cannot stand in a function that returns a value, so a missing widget is recorded as a
// failure and nullptr is still returned.
template <typename T> T *child(QWidget &parent, const char *name)
{
    T *w = parent.findChild<T *>(QString::fromLatin1(name));
    EXPECT_TRUE(w) << "no " << name << " in " << parent.objectName().toStdString();
    return w;
}

} // namespace

TEST(ReportPreview, ShowsZoomsSearchesSavesAndPrints)
{
    HookGuard guard;
    kvo::test::MessageRecorder messages;
    // 200 / 46 is 4.3, hence 5 pages. Page 4 holds rows 139 to 184, which is why row 150 is looked
    // for there.
    Fixture fx(200); // 46 rows a page: 5 pages
    // The renderer lays out everything in one call and gives the count that the viewer, working
    // page by page, has to match.
    const size_t expectedPages = ReportRenderer::renderAll(fx.report).size();
    ASSERT_EQ(expectedPages, 5u);

    ReportPreviewDialog dialog(fx.report);
    dialog.show();
    ReportViewer &viewer = dialog.viewer();
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer.isComplete(); }, 10000));
    EXPECT_EQ(size_t(viewer.pageCount()), expectedPages);
    EXPECT_TRUE(viewer.errorText().isEmpty());

    // Thumbnails: one per page, drawn on demand.
    auto *thumbs = child<QListView>(viewer, "lstMiniaturas");
    ASSERT_TRUE(thumbs);
    EXPECT_EQ(thumbs->model()->rowCount(), int(expectedPages));
    // Asks the model for the fifth thumbnail directly, so it is drawn even if the list has not
    // scrolled to it.
    EXPECT_FALSE(thumbs->model()->data(thumbs->model()->index(4, 0), Qt::DecorationRole).value<QPixmap>().isNull());

    // Zoom by percentage through the spin box, then to the page width.
    auto *canvas = child<QWidget>(viewer, "canvasPaginas");
    const int width100 = canvas->width();
    // Goes from the spin box to the viewer; the check after the page width mode goes the other
    // way, from the viewer to the spin box.
    child<QSpinBox>(dialog, "spinZoom")->setValue(200);
    EXPECT_EQ(viewer.zoomPercent(), 200);
    EXPECT_GT(canvas->width(), width100);
    viewer.setZoomMode(ReportViewer::ZoomMode::PageWidth);
    EXPECT_NE(viewer.zoomPercent(), 200);
    EXPECT_EQ(child<QSpinBox>(dialog, "spinZoom")->value(), viewer.zoomPercent());

    // Search finds the text on its page and moves on to the next hit.
    EXPECT_TRUE(dialog.find(QStringLiteral("conta bancária 150")));
    EXPECT_EQ(viewer.lastHit().page, 3);
    EXPECT_EQ(viewer.currentPage(), 4);
    // The title is in the header of each page, so a second search for it still has somewhere to
    // go.
    EXPECT_TRUE(dialog.find(QStringLiteral("LISTA DE CONTAS")));
    EXPECT_TRUE(dialog.find(QStringLiteral("LISTA DE CONTAS")));
    EXPECT_FALSE(dialog.find(QStringLiteral("não existe")));

    // Save as PDF: the file chooser is a test hook; it is offered the documents folder.
    const QString pdf = scratchPath(QStringLiteral("preview.pdf"));
    QString suggested;
    PreviewHooks hooks;
    hooks.chooseSaveFile = [&](QWidget *, const QString &s) {
        suggested = s;
        return pdf.left(pdf.size() - 4); // without ".pdf": the suffix is added
    };
    QString printed = scratchPath(QStringLiteral("impresso.pdf"));
    // Turns the printer into a PDF writer, so that printing needs no device and its result can be
    // read back. Returning true stands for confirming the dialog.
    hooks.choosePrinter = [&](QWidget *, QPrinter &printer) {
        printer.setOutputFormat(QPrinter::PdfFormat);
        printer.setOutputFileName(printed);
        return true;
    };
    setPreviewHooks(hooks);
    ASSERT_TRUE(dialog.saveAsPdf().ok);
    EXPECT_TRUE(suggested.endsWith(QStringLiteral("Report.pdf")));
    EXPECT_TRUE(suggested.startsWith(QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation)));
    EXPECT_EQ(pdfPageCount(pdf), 5);
    // Pages 4 to 4 only: the row must be on the same page in the file as in the viewer.
    EXPECT_TRUE(pdfText(pdf, false, 4, 4).contains(QStringLiteral("Conta bancária 150")));

    ASSERT_TRUE(dialog.print().ok);
    EXPECT_EQ(pdfPageCount(printed), 5);
    EXPECT_TRUE(pdfText(printed, false, 5, 5).contains(QStringLiteral("pag 05")));

    // A file that cannot be written is told to the user, not taken for done.
    hooks.chooseSaveFile = [&](QWidget *, const QString &) { return scratchPath(QStringLiteral("falta/pasta.pdf")); };
    setPreviewHooks(hooks);
    EXPECT_FALSE(dialog.saveAsPdf().ok);
    // The recorder has been listening since the start, so a count of one also means that the
    // successful save and print showed no message.
    ASSERT_EQ(messages.boxes().size(), 1);
    EXPECT_TRUE(messages.boxes()[0].text.startsWith(QStringLiteral("O arquivo PDF não foi salvo.")));
}

// The save proposes the documents folder as an absolute path, made when the
// account has none (the home folder where it cannot be made), then the
// folder the last PDF went to.
TEST(ReportPreview, SaveProposesTheDocumentsFolderThenTheLastFolderUsed)
{
    HookGuard guard;
    const QByteArray home = qgetenv("HOME");
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    // Puts the environment back however the test ends, a failed ASSERT included. An empty
    // XDG_CONFIG_HOME is unset instead of restored, as qgetenv gives an empty value for a variable
    // that did not exist.
    const auto volta = qScopeGuard([&] {
        qputenv("HOME", home);
        if (xdg.isEmpty())
            qunsetenv("XDG_CONFIG_HOME");
        else
            qputenv("XDG_CONFIG_HOME", xdg);
        setLastPdfFolder({});
    });
    // Qt looks up the user's folders in the configuration under XDG_CONFIG_HOME, or under HOME
    // when that is not set. Without this line the real account's settings could decide the result.
    qunsetenv("XDG_CONFIG_HOME");
    // A remembered folder would take precedence over the documents folder, so the test starts with
    // none.
    setLastPdfFolder({});
    const QString nome = QStringLiteral("($MyDocuments)\\Relatorio de Erros.pdf");

    QTemporaryDir semDocumentos;
    // A new, empty home: the documents folder does not exist, and resolving the name has to create
    // it.
    qputenv("HOME", semDocumentos.path().toLocal8Bit());
    const QString documentos = QDir(semDocumentos.path()).filePath(QStringLiteral("Documents"));
    EXPECT_EQ(resolveFileName(nome), documentos + QStringLiteral("/Relatorio de Erros.pdf"));
    EXPECT_TRUE(QFileInfo(documentos).isDir());

    QTemporaryDir bloqueada;
    QFile arquivo(QDir(bloqueada.path()).filePath(QStringLiteral("Documents")));
    // With a plain file under that name the folder cannot be created, so the home folder itself
    // has to be proposed.
    ASSERT_TRUE(arquivo.open(QIODevice::WriteOnly)); // a file where the folder should be
    arquivo.close();
    qputenv("HOME", bloqueada.path().toLocal8Bit());
    EXPECT_EQ(resolveFileName(nome), QDir(bloqueada.path()).filePath(QStringLiteral("Relatorio de Erros.pdf")));

    Fixture fx(3);
    fx.report.output().defaultFileName = nome;
    ReportPreviewDialog dialog(fx.report);
    dialog.show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.viewer().isComplete(); }, 10000));
    QTemporaryDir saida;
    QStringList propostas;
    PreviewHooks hooks;
    // Records each proposal and answers with a file in another folder, which the next save must
    // then propose.
    hooks.chooseSaveFile = [&](QWidget *, const QString &s) {
        propostas << s;
        return QDir(saida.path()).filePath(QStringLiteral("erros.pdf"));
    };
    setPreviewHooks(hooks);
    ASSERT_TRUE(dialog.saveAsPdf().ok);
    ASSERT_TRUE(dialog.saveAsPdf().ok);
    ASSERT_EQ(propostas.size(), 2);
    EXPECT_EQ(propostas[0], QDir(bloqueada.path()).filePath(QStringLiteral("Relatorio de Erros.pdf")));
    // Only the folder is remembered. The name still comes from defaultFileName, not from the
    // "erros.pdf" chosen the first time.
    EXPECT_EQ(propostas[1], QDir(saida.path()).filePath(QStringLiteral("Relatorio de Erros.pdf")));
}

TEST(ReportPreview, DevicesOfTheOutputSettings)
{
    HookGuard guard;
    Fixture fx(10);
    int previews = 0;
    int fileChoices = 0;
    PreviewHooks hooks;
    hooks.runPreview = [&](ReportPreviewDialog &dialog) {
        ++previews;
        EXPECT_TRUE(dialog.startsMaximised());
        EXPECT_TRUE(QTest::qWaitFor([&] { return dialog.viewer().isComplete(); }, 10000));
        EXPECT_EQ(dialog.viewer().pageCount(), 1);
    };
    hooks.chooseSaveFile = [&](QWidget *, const QString &) {
        ++fileChoices;
        // An empty name stands for a user who closes the file chooser without choosing.
        return QString();
    };
    setPreviewHooks(hooks);

    // No device has been set so far, and the preview is what a report goes to by default.
    EXPECT_TRUE(printToDevice(fx.report).ok);
    EXPECT_EQ(previews, 1);

    // A named PDF file is written without any dialog.
    fx.report.output().device = OutputDevice::PdfFile;
    fx.report.output().outputFileName = scratchPath(QStringLiteral("direto.pdf"));
    // Removes a file left by an earlier run, which could otherwise satisfy the text check below.
    QFile::remove(fx.report.output().outputFileName);
    EXPECT_TRUE(printToDevice(fx.report).ok);
    EXPECT_EQ(fileChoices, 0);
    EXPECT_TRUE(pdfText(fx.report.output().outputFileName).contains(QStringLiteral("Conta bancária 10")));

    // Without a name the user is asked; giving up writes nothing and is no error.
    fx.report.output().outputFileName.clear();
    EXPECT_TRUE(printToDevice(fx.report).ok);
    EXPECT_EQ(fileChoices, 1);
}

TEST(ReportPreview, FirstPageShowsBeforeTheLastIsMadeAndCancelKeepsWhatIsShown)
{
    Fixture fx(20000); // about 435 pages
    ReportViewer viewer;
    viewer.resize(800, 600);
    viewer.show();
    // Cancel as soon as the first pages are there, whatever the machine's
    // speed: the last page must not have been laid out by then.
    int firstShown = 0;
    bool completeAtFirst = true;
    // Connected before setReport, so the first signal cannot be missed. The lambda runs directly
    // inside the signal, which lets it cancel between two pages; the test on firstShown makes it
    // do so only once.
    QObject::connect(&viewer, &ReportViewer::pagesChanged, [&](int n) {
        if (firstShown == 0 && n > 0) {
            firstShown = n;
            completeAtFirst = viewer.isComplete();
            viewer.cancel();
        }
    });
    QString status;
    QObject::connect(&viewer, &ReportViewer::statusMessage, [&](const QString &s) { status = s; });
    viewer.setReport(&fx.report);
    ASSERT_TRUE(QTest::qWaitFor([&] { return firstShown > 0; }, 10000));
    EXPECT_FALSE(completeAtFirst);
    EXPECT_TRUE(viewer.wasCancelled());
    EXPECT_EQ(status, QStringLiteral("Visualização Cancelada"));
    const int shown = viewer.pageCount();
    EXPECT_GT(shown, 0);
    // 20000 rows at 46 a page make 435 pages, so fewer than 400 shows that cancelling really cut
    // the work short.
    EXPECT_LT(shown, 400);
    // Gives any laying out still queued the time to run; the count must not grow after a cancel.
    QTest::qWait(50);
    EXPECT_EQ(viewer.pageCount(), shown);
}

TEST(ReportPreview, AnErrorWhileLayingOutIsShownNotSwallowed)
{
    kvo::test::MessageRecorder messages;
    Fixture fx(100);
    // Throws in the middle of the data: row 60 is on the second page, so the first has been laid
    // out by then.
    fx.report.setBeforePrint(QStringLiteral("txtDesc"), [](kvo::report::PrintContext &ctx) {
        if (ctx.fieldValue(QStringLiteral("DESC")).toString() == u"Conta bancária 60")
            throw std::runtime_error("conexão perdida");
    });
    ReportViewer viewer;
    viewer.setReport(&fx.report);
    // The viewer has to count as complete after an error too, or this wait would run into its time
    // limit.
    ASSERT_TRUE(QTest::qWaitFor([&] { return viewer.isComplete(); }, 10000));
    EXPECT_EQ(viewer.errorText(), QStringLiteral("conexão perdida"));
    ASSERT_EQ(messages.boxes().size(), 1);
    EXPECT_EQ(messages.boxes()[0].icon, kvo::MessageIcon::Error);
    EXPECT_TRUE(messages.boxes()[0].text.contains(QStringLiteral("conexão perdida")));
}

// Every button of the toolbar has its own place: "Planilha" stands after
// "Salvar PDF", not over "Imprimir".
TEST(ReportPreview, ToolbarButtonsStandSideBySide)
{
    Fixture fx(1);
    // The "Planilha" button is shown only for reports with the spreadsheet export switched on.
    fx.report.output().spreadsheet.enabled = true;
    ReportPreviewDialog dialog(fx.report);
    dialog.show();
    // Lets the window lay out its toolbar, so that the positions read below are final.
    QCoreApplication::processEvents();
    QList<QToolButton *> buttons;
    for (QToolButton *b : dialog.findChildren<QToolButton *>())
        if (b->isVisible())
            buttons << b;
    auto *xlsx = child<QToolButton>(dialog, "btnPlanilha");
    ASSERT_TRUE(xlsx && xlsx->isVisible());
    EXPECT_GT(xlsx->x(), child<QToolButton>(dialog, "btnSalvarPdf")->x());
    for (QToolButton *a : buttons) {
        // A button narrower than its caption would cut the text off.
        EXPECT_GE(a->width(), a->fontMetrics().horizontalAdvance(a->text())) << a->objectName().toStdString();
        for (QToolButton *b : buttons) {
            // geometry() is relative to the parent widget, so only buttons with the same parent
            // can be compared.
            if (a != b && a->parentWidget() == b->parentWidget()) {
                EXPECT_FALSE(a->geometry().intersects(b->geometry()))
                    << a->objectName().toStdString() << " over " << b->objectName().toStdString();
            }
        }
    }
}
