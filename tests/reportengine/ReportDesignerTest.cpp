/*
 * Drives the report designer through its window, by keys, mouse, property grid and direct calls,
 * and checks the layout that results. The designer works on a layout of its own: an edit shows in
 * layout() and in a preview at once, while the report it was opened on changes on save() or on a
 * Yes to the question asked at closing. Selecting comes first, since moving, resizing, removing
 * and the property grid act on the selected element. A small report with one row of data serves as
 * the starting point of each test.
 */
#include "reports/engine/designer/ReportDesigner.h"
#include "core/Instalacao.h"
#include "core/platform/IniFile.h"
#include "reports/engine/LayoutXml.h"
#include "reports/engine/PdfOutput.h"
#include "reports/engine/Pipeline.h"
#include "reports/engine/Report.h"
#include "reports/engine/preview/PreviewHooks.h"
#include "reports/engine/preview/ReportPreviewDialog.h"
#include "reports/engine/preview/ReportViewer.h"
#include "tests/reportengine/ReportTestSupport.h"
#include "tests/support/MessageRecorder.h"

#include <QDir>
#include <QGraphicsItem>
#include <QGraphicsView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace kvo;
using namespace kvo::report;
using namespace kvo::test;

namespace {

// A4 is 210 mm wide, so the two 10 mm margins leave 190 mm to print on, the limit the clamping
// test measures against. The detail text is as tall as its band, 5 mm in 5 mm, which leaves it no
// room to move down.
const QByteArray Lista = R"X(<kvoReport version="1" name="Lista" masterPipeline="Linhas">
 <page paper="A4" orientation="portrait" marginLeft="10" marginTop="10" marginRight="10" marginBottom="10"/>
 <band kind="pageHeader" name="Cabecalho" height="12">
  <label name="lblTitulo" left="0" top="0" width="120" height="6" text="RELAÇÃO DE EMPENHOS"/>
  <label name="lblSub" left="0" top="6" width="120" height="5" text="SUBTÍTULO A REMOVER"/>
 </band>
 <band kind="detail" name="Detalhe" height="5">
  <dbText name="txtNome" left="0" top="0" width="90" height="5" field="NOME"/>
 </band>
</kvoReport>)X";

// A report, its data and a temporary program folder. The report is given the address of `linhas`,
// so the fixture must stay in place and outlive any designer opened on it; the tests declare it
// first for that.
struct Fixture
{
    QTemporaryDir pasta;
    Report report = reportFromXml(Lista);
    TablePipeline linhas{QStringLiteral("Linhas"), {QStringLiteral("NOME"), QStringLiteral("VALOR")}};
    Fixture()
    {
        // Set before a test builds its designer. QTemporaryDir::path() ends without a slash, so
        // one is added.
        definePastaPrograma(pasta.path() + u'/');
        linhas.addRow({QStringLiteral("JOSÉ DA SILVA"), QStringLiteral("1.234,56")});
        report.addPipeline(&linhas);
    }
};

// Finds a property's value cell by the name in the vertical header; the value is in column 0. The
// grid shows the selected element, so select() must come before. Gives nullptr when no row has
// that name, for instance for a property the element's kind lacks.
QTableWidgetItem *row(ReportDesigner &d, const QString &name)
{
    auto *grid = d.findChild<QTableWidget *>(QStringLiteral("gradePropriedades"));
    for (int i = 0; i < grid->rowCount(); ++i)
        if (grid->verticalHeaderItem(i)->text() == name)
            return grid->item(i, 0);
    return nullptr;
}

// The view point of an element's top left corner, moved in by `offset` layout units.
QPoint viewPoint(QGraphicsView *view, const QString &text, QPointF offset)
{
    // Takes the first selected item in the scene, so the element must have been selected by then.
    // `text` plays no part in the search and only names the element in the failure message.
    for (QGraphicsItem *i : view->scene()->items())
        if (i->isSelected())
            return view->mapFromScene(i->scenePos() + offset);
    // ADD_FAILURE does not stop the test: the caller goes on with the point (0, 0).
    ADD_FAILURE() << "nothing selected for " << text.toStdString();
    return {};
}

} // namespace

// One long session, in which each stage builds on the last: the position, size and texts reached
// here are the ones looked for in the PDF at the end.
TEST(ReportDesigner, SelectMoveResizeEditAddRemoveUndoAndSaveShowInThePrint)
{
    Fixture f;
    ReportDesigner d(f.report);
    d.show();
    auto *view = d.findChild<QGraphicsView *>(QStringLiteral("areaDesenho"));
    ASSERT_TRUE(view);

    // Keyboard: arrows move by the grid (1 mm), Shift with arrows resizes.
    ASSERT_TRUE(d.select(QStringLiteral("lblTitulo")));
    EXPECT_EQ(row(d, QStringLiteral("Nome"))->text(), QStringLiteral("lblTitulo"));
    // Keys are sent to the view, but the mouse events further down go to its viewport, which is
    // where a scroll area receives them. From left 0, top 0 and width 120 mm, one step each gives
    // 1, 1 and 121.
    QTest::keyClick(view, Qt::Key_Right);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Right, Qt::ShiftModifier);
    // layout() hands out a const layout, hence the cast to call findComponent; the component is
    // only read.
    const Component *t = const_cast<ReportLayout &>(d.layout()).findComponent(QStringLiteral("lblTitulo"));
    EXPECT_EQ(t->left, fromMm(1));
    EXPECT_EQ(t->top, fromMm(1));
    EXPECT_EQ(t->width, fromMm(121));

    // Mouse: drag the element 20 mm to the right (snapped to the grid), then
    // pull its corner 10 mm down.
    const QPoint from = viewPoint(view, QStringLiteral("lblTitulo"), QPointF(1000, 100));
    // The press lands well inside the element, away from its corner, so that it moves instead of
    // being resized. The view shows 4 pixels to the millimetre here: 80 pixels are 20 mm, and 1 +
    // 20 = 21.
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
    QTest::mouseMove(view->viewport(), from + QPoint(40, 0));
    QTest::mouseMove(view->viewport(), from + QPoint(80, 0));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, from + QPoint(80, 0));
    // Lets anything the release left in the event queue run before the layout is read.
    QCoreApplication::processEvents();
    // Looked up again after the edit, so that the checks read the layout as it now stands and not
    // through an older pointer.
    t = const_cast<ReportLayout &>(d.layout()).findComponent(QStringLiteral("lblTitulo"));
    EXPECT_EQ(t->left, fromMm(21));
    EXPECT_EQ(t->top, fromMm(1));
    ASSERT_TRUE(d.select(QStringLiteral("lblTitulo")));
    // 50 units in from the bottom right corner, near enough to take hold of the corner. Pulling it
    // 40 pixels down is 10 mm, so the height goes from 6 to 16 mm.
    const QPoint corner = viewPoint(view, QStringLiteral("lblTitulo"), QPointF(t->width - 50, t->height - 50));
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, corner);
    QTest::mouseMove(view->viewport(), corner + QPoint(0, 20));
    QTest::mouseMove(view->viewport(), corner + QPoint(0, 40));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, corner + QPoint(0, 40));
    QCoreApplication::processEvents();
    t = const_cast<ReportLayout &>(d.layout()).findComponent(QStringLiteral("lblTitulo"));
    EXPECT_EQ(t->height, fromMm(16));
    EXPECT_EQ(t->left, fromMm(21)) << "resizing does not move";

    // The property grid: text and bold.
    ASSERT_TRUE(d.select(QStringLiteral("lblTitulo")));
    // setText raises the table's itemChanged signal, as an edit typed into the cell does, so the
    // designer takes the value over by its usual path.
    row(d, QStringLiteral("Texto"))->setText(QStringLiteral("RELAÇÃO ALTERADA NO DESENHISTA"));
    QCoreApplication::processEvents();
    row(d, QStringLiteral("Negrito"))->setText(QStringLiteral("Sim"));
    QCoreApplication::processEvents();
    t = const_cast<ReportLayout &>(d.layout()).findComponent(QStringLiteral("lblTitulo"));
    EXPECT_EQ(t->text, QStringLiteral("RELAÇÃO ALTERADA NO DESENHISTA"));
    EXPECT_TRUE(t->font.bold);
    // Not a number, so the width must stay at the 121 mm left by the keyboard step.
    row(d, QStringLiteral("Largura"))->setText(QStringLiteral("largo"));
    QCoreApplication::processEvents();
    EXPECT_EQ(const_cast<ReportLayout &>(d.layout()).findComponent(QStringLiteral("lblTitulo"))->width, fromMm(121))
        << "a value that is not a length changes nothing";

    // Add a data-bound text on the report's pipeline and a label; remove one, undo it.
    const QString valor = d.addComponent(ComponentKind::DbText, QStringLiteral("Detalhe"), QStringLiteral("Linhas"),
                                         QStringLiteral("VALOR"));
    ASSERT_FALSE(valor.isEmpty());
    // Works without a select() because a newly added element becomes the selected one. txtNome
    // fills the first 90 mm of the band, so the new text is moved 100 mm to the right, clear of
    // it.
    d.moveSelected(fromMm(100), 0);
    EXPECT_TRUE(
        d.addComponent(ComponentKind::DbText, QStringLiteral("Detalhe"), QStringLiteral("Outra"), QStringLiteral("X"))
            .startsWith(QStringLiteral("TextoCampo")));
    ASSERT_TRUE(d.select(QStringLiteral("TextoCampo2")));
    EXPECT_TRUE(row(d, QStringLiteral("Campo"))->text().isEmpty()) << "a pipeline the report lacks is not bound";
    // Takes out the unbound text, still selected from the check above, so that it is not part of
    // the saved layout.
    d.removeSelected();
    ASSERT_TRUE(d.select(QStringLiteral("lblSub")));
    QTest::keyClick(view, Qt::Key_Delete);
    EXPECT_FALSE(const_cast<ReportLayout &>(d.layout()).findComponent(QStringLiteral("lblSub")));
    // Undo must bring back the label that the Delete key removed. It is then removed for good, and
    // the PDF is checked for its absence.
    ASSERT_TRUE(d.undo());
    EXPECT_TRUE(const_cast<ReportLayout &>(d.layout()).findComponent(QStringLiteral("lblSub")));
    ASSERT_TRUE(d.select(QStringLiteral("lblSub")));
    d.removeSelected();

    // Nothing reaches the report before saving.
    EXPECT_EQ(f.report.component(QStringLiteral("lblTitulo"))->text, QStringLiteral("RELAÇÃO DE EMPENHOS"));
    int previews = 0;
    PreviewHooks h;
    // Stands in for showing the preview dialog. It runs inside d.preview(), so the counter can be
    // checked as soon as that call returns.
    h.runPreview = [&](ReportPreviewDialog &p) {
        ++previews;
        // Pages are laid out while events are processed, so the first page is read only after the
        // viewer reports that it is complete.
        EXPECT_TRUE(QTest::qWaitFor([&] { return p.viewer().isComplete(); }, 20000));
        EXPECT_TRUE(pageTexts(p.viewer().pages().at(0)).contains(QStringLiteral("RELAÇÃO ALTERADA NO DESENHISTA")));
    };
    setPreviewHooks(h);
    d.preview();
    // The hook holds references to locals of this test and must not stay installed after it.
    resetPreviewHooks();
    EXPECT_EQ(previews, 1);
    // A preview shows the edited layout but must not save it.
    EXPECT_EQ(f.report.component(QStringLiteral("lblTitulo"))->text, QStringLiteral("RELAÇÃO DE EMPENHOS"));
    d.save();
    d.close();
    EXPECT_TRUE(QFile::exists(ReportDesigner::settingsFile()));

    // The saved layout goes through the layout file and prints the change.
    Report reloaded = reportFromXml(f.report.layoutBytes());
    reloaded.addPipeline(&f.linhas);
    const QString pdf = scratchPath(QStringLiteral("desenhista.pdf"));
    ASSERT_TRUE(writePdf(reloaded, pdf).ok);
    const QString texto = pdfText(pdf, true);
    EXPECT_TRUE(texto.contains(QStringLiteral("RELAÇÃO ALTERADA NO DESENHISTA"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("1.234,56")));
    EXPECT_FALSE(texto.contains(QStringLiteral("SUBTÍTULO A REMOVER")));
    const Component *saved = reloaded.component(QStringLiteral("lblTitulo"));
    EXPECT_EQ(saved->left, fromMm(21));
    EXPECT_TRUE(saved->font.bold);
}

TEST(ReportDesigner, KeepsItsWindowAndGridInItsSettingsFile)
{
    Fixture f;
    // Written before the designer is built, because the grid step is read when it opens.
    IniFile::write(ReportDesigner::settingsFile(), u"Designer", u"Grade", QStringLiteral("2.5"));
    ReportDesigner d(f.report);
    EXPECT_DOUBLE_EQ(d.gridMm(), 2.5);
    d.show();
    ASSERT_TRUE(d.select(QStringLiteral("txtNome")));
    // One arrow press moves by one grid step, here from 0 to 2.5 mm instead of the usual 1.
    QTest::keyClick(d.findChild<QGraphicsView *>(QStringLiteral("areaDesenho")), Qt::Key_Right);
    EXPECT_EQ(const_cast<ReportLayout &>(d.layout()).findComponent(QStringLiteral("txtNome"))->left, fromMm(2.5));
    MessageRecorder caixas;
    // The move above is not saved, so closing asks about it. The answer has to be queued first, as
    // the question comes up inside close().
    caixas.queueAnswer(MessageButton::No);
    d.close();
    EXPECT_FALSE(IniFile::read(ReportDesigner::settingsFile(), u"Designer", u"Janela").isEmpty());
}

// Its caption is the program's own; an element stays inside the printable
// width and its band, by the keyboard and by the mouse.
TEST(ReportDesigner, ElementsStayInsideThePage)
{
    Fixture f;
    ReportDesigner d(f.report);
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Desenho do Relatório"));
    d.show();
    auto *view = d.findChild<QGraphicsView *>(QStringLiteral("areaDesenho"));
    const Unit largura = f.report.layout().page.printableWidth(); // 190 mm
    // Looks the component up at each call, so every check sees the state after the latest edit.
    const auto nome = [&] { return const_cast<ReportLayout &>(d.layout()).findComponent(QStringLiteral("txtNome")); };

    ASSERT_TRUE(d.select(QStringLiteral("txtNome")));
    // Both distances are far too large on purpose. The right edge allows 190 - 90 = 100 mm, and
    // the band allows 5 - 5 = 0 mm down.
    d.moveSelected(fromMm(500), fromMm(50));
    EXPECT_EQ(nome()->left, largura - fromMm(90));
    EXPECT_EQ(nome()->top, 0) << "a detail of 5 mm holds its 5 mm text at the top only";
    d.moveSelected(-fromMm(500), -fromMm(5));
    EXPECT_EQ(nome()->left, 0);
    // The text is at left 0 by now, so it can grow from 90 mm to the full 190 and no further.
    d.resizeSelected(fromMm(500), 0);
    EXPECT_EQ(nome()->width, largura);

    ASSERT_TRUE(d.select(QStringLiteral("lblSub")));
    const QPoint from = viewPoint(view, QStringLiteral("lblSub"), QPointF(1000, 100));
    QTest::mousePress(view->viewport(), Qt::LeftButton, {}, from);
    // At 4 pixels to the millimetre, 600 pixels would be 150 mm, but a label 120 mm wide has only
    // 190 - 120 = 70 mm to go.
    QTest::mouseMove(view->viewport(), from + QPoint(200, 0));
    QTest::mouseMove(view->viewport(), from + QPoint(600, 0));
    QTest::mouseRelease(view->viewport(), Qt::LeftButton, {}, from + QPoint(600, 0));
    QCoreApplication::processEvents();
    const Component *sub = const_cast<ReportLayout &>(d.layout()).findComponent(QStringLiteral("lblSub"));
    EXPECT_EQ(sub->left + sub->width, largura) << "dragged up to the page's edge, not past it";
    MessageRecorder caixas;
    caixas.queueAnswer(MessageButton::No);
    d.close();
}

// Closing right after "Salvar" asks nothing; closing with edits not saved
// asks once, and Yes saves them into the report.
TEST(ReportDesigner, AsksToSaveOnlyWhatWasNotSaved)
{
    Fixture f;
    // Shared by the three blocks and never emptied, so the single box counted in the last one also
    // shows that the first two asked nothing.
    MessageRecorder caixas;
    {
        ReportDesigner d(f.report);
        d.show();
        ASSERT_TRUE(d.select(QStringLiteral("lblTitulo")));
        d.moveSelected(fromMm(5), 0);
        d.save();
        d.close();
        EXPECT_TRUE(caixas.boxes().isEmpty()) << caixas.texts().join(u'|').toStdString();
        EXPECT_TRUE(d.saved());
    }
    // Checked after the designer is gone: the saved position belongs to the report, and the next
    // designers start from it.
    EXPECT_EQ(f.report.component(QStringLiteral("lblTitulo"))->left, fromMm(5));
    {
        ReportDesigner d(f.report);
        d.show();
        d.close();
        EXPECT_TRUE(caixas.boxes().isEmpty()) << "nothing edited, nothing asked";
    }
    {
        ReportDesigner d(f.report);
        d.show();
        ASSERT_TRUE(d.select(QStringLiteral("lblTitulo")));
        d.moveSelected(fromMm(5), 0);
        caixas.queueAnswer(MessageButton::Yes);
        // Rejecting the dialog must go through the same question as closing it. The 5 mm move
        // starts from the 5 mm saved by the first block, which makes the 10 mm expected below.
        d.reject(); // Esc
        ASSERT_EQ(caixas.boxes().size(), 1);
        EXPECT_EQ(caixas.boxes()[0].caption, QStringLiteral("Salvar alterações"));
        EXPECT_EQ(caixas.boxes()[0].text,
                  QStringLiteral("Deseja Salvar as Alterações feitas no Relatório Selecionado?"));
        EXPECT_TRUE(d.saved());
    }
    EXPECT_EQ(f.report.component(QStringLiteral("lblTitulo"))->left, fromMm(10));
}
