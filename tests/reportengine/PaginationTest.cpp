/*
 * Checks how the renderer cuts a report into pages and what it prints on them. Each test builds a
 * Report from XML, hands it pipelines filled in memory, renders, and then reads the texts and
 * positions back from the pages. The report is given pointers to the pipelines, so they must live
 * through rendering, and their rows may change between runs. Positions and sizes are hundredths of
 * a millimetre, while the XML uses millimetres. Handlers run before a band prints and can set
 * values, change visibility or reload pipelines.
 */
#include "core/Decimal.h"
#include "reports/engine/Pipeline.h"
#include "reports/engine/PrintContext.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportRenderer.h"
#include "tests/reportengine/ReportTestSupport.h"

#include <gtest/gtest.h>

#include <map>

using kvo::Decimal;
using namespace kvo::report;
using kvo::test::findText;
using kvo::test::pageTexts;
using kvo::test::pageWith;
using kvo::test::reportFromXml;

namespace {

// A4 portrait, 10 mm margins, 10 mm page header and footer: 257 mm of body.
const char *const RowsLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<kvoReport version="1" name="Paginas" masterPipeline="Linhas">
 <page paper="A4" orientation="portrait" marginLeft="10" marginTop="10" marginRight="10" marginBottom="10"/>
 <band kind="pageHeader" name="Cabecalho" height="10">
  <label name="lblTitulo" left="0" top="0" width="100" height="5" text="RELATÓRIO DE TESTE"/>
  <calc name="calcTransporte" left="120" top="0" width="70" height="5" hAlign="right" field="VALOR"
        carried="true" displayFormat="'TRANSP='#,0.00"/>
 </band>
 <band kind="detail" name="Detalhe" height="10">
  <dbText name="txtDesc" left="0" top="0" width="100" height="5" field="DESC"/>
  <dbText name="txtValor" left="120" top="0" width="70" height="5" hAlign="right" field="VALOR"
          displayFormat="'V='#,0.00"/>
 </band>
 <band kind="pageFooter" name="Rodape" height="10">
  <calc name="calcPagina" left="0" top="0" width="90" height="5" field="VALOR" reset="page"
        displayFormat="'PAG='#,0.00"/>
  <calc name="calcAcumulado" left="100" top="0" width="90" height="5" field="VALOR" displayFormat="'ACUM='#,0.00"/>
 </band>
 <group name="Grupo" breakField="GRUPO">
  <header name="CabGrupo" height="10">
   <dbText name="txtGrupo" left="0" top="0" width="100" height="5" field="GRUPO" displayFormat="'GRUPO '0"/>
  </header>
  <footer name="RodGrupo" height="0"/>
 </group>
</kvoReport>
)";

Decimal valueOfRow(int n)
{
    // The amount is built from whole hundredths, so row 3 is 375 units with two decimals, 3,75. No
    // binary fraction is involved and the totals can be compared for equality.
    return Decimal::fromUnits(n * 125, 2); // 1,25 per row number
}

void fillRows(TablePipeline &p, int rows, int groupEvery)
{
    // Groups are numbered from 1: with groupEvery 5, rows 1 to 5 get group 1 and row 6 gets group
    // 2. With 0 every row gets group 0. The values must follow the pipeline's field order DESC,
    // VALOR, GRUPO.
    for (int n = 1; n <= rows; ++n)
        p.addRow({QStringLiteral("Linha %1").arg(n), QVariant::fromValue(valueOfRow(n)),
                  groupEvery > 0 ? (n - 1) / groupEvery + 1 : 0});
}

Decimal amountAfter(const QStringList &texts, const QString &prefix, bool *found = nullptr)
{
    // Finds the first text with the prefix and reads the amount behind it. A missing text returns
    // the default Decimal, so a caller who must tell it from a printed zero has to pass found.
    for (const QString &t : texts) {
        if (t.startsWith(prefix)) {
            QString v = t.mid(prefix.size());
            // The thousands dots have to go before the comma becomes a dot, or the decimal point
            // would be removed with them. "1.234,50" becomes "1234,50" and then "1234.50".
            v.remove(u'.');
            v.replace(u',', u'.');
            if (found)
                *found = true;
            // What follows the prefix must be a plain number, since the result is dereferenced at
            // once.
            return *Decimal::parse(v);
        }
    }
    if (found)
        *found = false;
    return Decimal();
}

std::vector<int> rowsOn(const Page &page)
{
    std::vector<int> rows;
    for (const QString &t : pageTexts(page))
        if (t.startsWith(u"Linha "))
            rows.push_back(t.mid(6).toInt());
    return rows;
}

// Page totals must add up the rows that the pages actually show: the page
// sum in the footer, the running total, and the total carried to the next
// page's header.
void checkCarriedTotals(const std::vector<Page> &pages)
{
    // The sum is carried from page to page, so the pages must come in print order. With ten rows a
    // page, page 1 shows TRANSP 0,00, PAG 68,75 and ACUM 68,75. Page 2 then shows TRANSP 68,75,
    // PAG 193,75 and ACUM 262,50.
    Decimal running;
    for (const Page &page : pages) {
        SCOPED_TRACE("page " + std::to_string(page.number));
        const QStringList texts = pageTexts(page);
        Decimal pageSum;
        for (int n : rowsOn(page))
            pageSum += valueOfRow(n);
        // The header is compared before this page's rows are added, because it shows the total up
        // to the end of the previous page.
        EXPECT_EQ(amountAfter(texts, QStringLiteral("TRANSP=")), running);
        running += pageSum;
        EXPECT_EQ(amountAfter(texts, QStringLiteral("PAG=")), pageSum);
        EXPECT_EQ(amountAfter(texts, QStringLiteral("ACUM=")), running);
    }
}

} // namespace

TEST(Pagination, PageBreakCases)
{
    // The body is 25700 units high. Ten bands of 2570 fill it exactly, while ten of 2571 need
    // 25710, so nine fit. With 1000-unit bands there are 25 places. Four groups of a header and
    // five rows take 24, and the fifth header would stand alone in the last place, so it moves
    // with row 21.
    struct Case
    {
        const char *name;
        Unit detailHeight;
        int rows;
        int groupEvery;
        bool keepTogether;
        bool detailKeepTogether;
        // The number of entries is also the expected page count. For groups of eight kept
        // together, two groups take 18 of the 25 places and a third does not fit, so pages start
        // at rows 1, 17 and 33. A group of 30 can never fit whole: page 1 takes its header and 24
        // rows.
        std::vector<int> firstRowPerPage;
    } cases[] = {
        {"band that exactly fits", 2570, 20, 0, false, false, {1, 11}},
        {"one unit over", 2571, 20, 0, false, false, {1, 10, 19}},
        {"group header at the page foot moves with its first row", 1000, 30, 5, false, false, {1, 21}},
        {"keep-together group moves to the next page", 1000, 40, 8, true, false, {1, 17, 33}},
        {"keep-together group taller than a page starts in place", 1000, 60, 30, true, false, {1, 25, 49}},
        {"band taller than a page is cut where the page ends", 30000, 2, 0, false, true, {1, 2}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        Report report = reportFromXml(RowsLayout);
        TablePipeline rows(QStringLiteral("Linhas"),
                           {QStringLiteral("DESC"), QStringLiteral("VALOR"), QStringLiteral("GRUPO")});
        fillRows(rows, c.rows, c.groupEvery);
        report.addPipeline(&rows);
        ASSERT_TRUE(report.setBandHeight(QStringLiteral("Detalhe"), c.detailHeight));
        report.band(QStringLiteral("Detalhe"))->keepTogether = c.detailKeepTogether;
        // The cases without groups drop the group altogether. Its header would otherwise take 1000
        // units of the first page and upset the exact fit.
        if (c.groupEvery == 0)
            report.layout().groups.clear();
        else
            report.group(QStringLiteral("Grupo"))->keepTogether = c.keepTogether;

        const std::vector<Page> pages = ReportRenderer::renderAll(report);
        ASSERT_EQ(pages.size(), c.firstRowPerPage.size());
        // This counter runs on over the pages and is not reset, so a row that is lost, repeated or
        // out of order at a page break fails below.
        int expectedNext = 1;
        for (size_t i = 0; i < pages.size(); ++i) {
            SCOPED_TRACE("page " + std::to_string(i + 1));
            const auto rowsHere = rowsOn(pages[i]);
            ASSERT_FALSE(rowsHere.empty());
            EXPECT_EQ(rowsHere.front(), c.firstRowPerPage[i]);
            for (int n : rowsHere) {
                EXPECT_EQ(n, expectedNext++); // every row once, in order
            }
            // Nothing is printed into the footer's room.
            if (!c.detailKeepTogether) {
                for (const auto &item : pages[i].items) {
                    if (item.kind == PageItem::Kind::Text && item.text.startsWith(u"Linha ")) {
                        // The A4 height of 29700 less the bottom margin and the footer, 1000 each,
                        // leaves 27700 as the lowest edge. From the other side, the top margin,
                        // the page header and the 25700-unit body add up to the same value.
                        EXPECT_LE(item.rect.y() + item.rect.height(), 29700 - 1000 - 1000);
                    }
                }
            }
        }
        // The loop above cannot notice rows missing after the last page, so the counter must end
        // one past the last row.
        EXPECT_EQ(expectedNext, c.rows + 1);
        checkCarriedTotals(pages);
        if (c.groupEvery > 0) {
            // A group header always shares its page with the group's first row.
            for (int g = 1; g <= (c.rows + c.groupEvery - 1) / c.groupEvery; ++g)
                EXPECT_EQ(pageWith(pages, QStringLiteral("GRUPO %1").arg(g)),
                          pageWith(pages, QStringLiteral("Linha %1").arg((g - 1) * c.groupEvery + 1)))
                    << "group " << g;
        }
    }
}

TEST(Pagination, GroupHeaderRepeatsOnFollowingPagesAndNewPagePerGroup)
{
    Report report = reportFromXml(RowsLayout);
    TablePipeline rows(QStringLiteral("Linhas"),
                       {QStringLiteral("DESC"), QStringLiteral("VALOR"), QStringLiteral("GRUPO")});
    fillRows(rows, 60, 30); // 30 rows of 10 mm: each group spans two pages
    report.addPipeline(&rows);
    Group *g = report.group(QStringLiteral("Grupo"));
    // Without reprintHeader the second page of a group would start with a row. Without newPage,
    // group 2 would follow row 30 on the same page.
    g->reprintHeader = true;
    g->newPage = true;

    const auto pages = ReportRenderer::renderAll(report);
    ASSERT_EQ(pages.size(), 4u);
    EXPECT_TRUE(findText(pages[0], QStringLiteral("GRUPO 1")));
    EXPECT_TRUE(findText(pages[1], QStringLiteral("GRUPO 1"))); // repeated caption
    EXPECT_TRUE(findText(pages[2], QStringLiteral("GRUPO 2"))); // new page per group
    EXPECT_FALSE(findText(pages[2], QStringLiteral("GRUPO 1")));
    EXPECT_TRUE(findText(pages[3], QStringLiteral("GRUPO 2")));
    // The group header and 24 rows fill the 25 places of page 1, so page 2 begins with row 25
    // below the repeated header. It holds just six rows, because group 2 has to start a new page
    // at row 31.
    EXPECT_EQ(rowsOn(pages[1]).front(), 25);
    EXPECT_EQ(rowsOn(pages[2]).front(), 31);
    // The repeated header sits at the top of the body, above the first row.
    EXPECT_LT(findText(pages[1], QStringLiteral("GRUPO 1"))->rect.y(),
              findText(pages[1], QStringLiteral("Linha 25"))->rect.y());
}

TEST(Pagination, GroupSumsLookAheadAndRunTimeGroups)
{
    // calcAntes and calcGrupo sum the same field over the same group, one in the header and one in
    // the footer. With lookAhead the header shows the sum before the group's rows have printed, so
    // both must print the same amount.
    const char *xml = R"(<kvoReport version="1" masterPipeline="Linhas">
 <band kind="detail" name="Detalhe" height="5">
  <dbText name="txtDesc" left="0" top="0" width="60" height="5" field="DESC"/>
  <calc name="calcLinha" left="70" top="0" width="20" height="5" calc="count" reset="group" resetGroup="Grupo"
        displayFormat="'N'0"/>
 </band>
 <band kind="summary" name="Resumo" height="5" beforePrint="SummaryBeforePrint">
  <calc name="calcGeral" left="0" top="0" width="60" height="5" field="VALOR" displayFormat="'GERAL '#,0.00"/>
  <calc name="calcMaior" left="70" top="0" width="60" height="5" calc="max" field="VALOR"
        displayFormat="'MAIOR '#,0.00"/>
  <variable name="VarTotal" left="140" top="0" width="60" height="5" displayFormat="'A+B '#,0.00"/>
 </band>
 <group name="Grupo" breakField="GRUPO">
  <header name="CabGrupo" height="5">
   <dbText name="txtGrupo" left="0" top="0" width="30" height="5" field="GRUPO" displayFormat="'G'0"/>
   <calc name="calcAntes" left="40" top="0" width="60" height="5" field="VALOR" reset="group" resetGroup="Grupo"
         lookAhead="true" displayFormat="'PREVISTO '#,0.00"/>
  </header>
  <footer name="RodGrupo" height="5">
   <dbText name="txtGrupoRod" left="0" top="0" width="30" height="5" field="GRUPO" displayFormat="'FIM G'0"/>
   <calc name="calcGrupo" left="40" top="0" width="60" height="5" field="VALOR" reset="group" resetGroup="Grupo"
         displayFormat="'SOMA '#,0.00"/>
  </footer>
 </group>
</kvoReport>)";
    Report report = reportFromXml(xml);
    TablePipeline rows(QStringLiteral("Linhas"), {QStringLiteral("DESC"), QStringLiteral("VALOR"),
                                                  QStringLiteral("GRUPO"), QStringLiteral("CONTA")});
    // Group 1: 1,25 + 2,50 + 3,75; group 2: 5,00 + 6,25.
    for (int n = 1; n <= 5; ++n)
        rows.addRow({QStringLiteral("Linha %1").arg(n), QVariant::fromValue(valueOfRow(n)), n <= 3 ? 1 : 2,
                     n % 2 ? QStringLiteral("A") : QStringLiteral("B")});
    report.addPipeline(&rows);
    // A total the layout leaves to the program: the handler adds two sums.
    report.registerHandler(QStringLiteral("SummaryBeforePrint"), [](PrintContext &ctx) {
        // The handler runs just before the summary prints, when both calcs have taken in the last
        // row: 18,75 + 6,25 = 25,00. The variable has no field, so it shows what is set here.
        const Decimal a = ctx.calcValue(QStringLiteral("calcGeral")).value<Decimal>();
        const Decimal b = ctx.calcValue(QStringLiteral("calcMaior")).value<Decimal>();
        ctx.setValue(QStringLiteral("VarTotal"), QVariant::fromValue(a + b));
    });

    auto texts = pageTexts(ReportRenderer::renderAll(report).at(0));
    // The list is compared whole, so order counts as well as content. The row count starts again
    // at N1 in group 2, while the general sum and the maximum run over both groups.
    const QStringList expected = {QStringLiteral("G1"),          QStringLiteral("PREVISTO 7,50"),
                                  QStringLiteral("Linha 1"),     QStringLiteral("N1"),
                                  QStringLiteral("Linha 2"),     QStringLiteral("N2"),
                                  QStringLiteral("Linha 3"),     QStringLiteral("N3"),
                                  QStringLiteral("FIM G1"),      QStringLiteral("SOMA 7,50"),
                                  QStringLiteral("G2"),          QStringLiteral("PREVISTO 11,25"),
                                  QStringLiteral("Linha 4"),     QStringLiteral("N1"),
                                  QStringLiteral("Linha 5"),     QStringLiteral("N2"),
                                  QStringLiteral("FIM G2"),      QStringLiteral("SOMA 11,25"),
                                  QStringLiteral("GERAL 18,75"), QStringLiteral("MAIOR 6,25"),
                                  QStringLiteral("A+B 25,00")};
    EXPECT_EQ(texts, expected);

    // A group added at run time, and an empty pipeline: sums of no rows are zero.
    Group inner;
    inner.name = QStringLiteral("PorConta");
    inner.breakField = QStringLiteral("CONTA");
    // The footer needs a height for the sum to print in: 500 units, or 5 mm.
    inner.footer.height = 500;
    Component sum;
    sum.kind = ComponentKind::Calc;
    sum.name = QStringLiteral("calcConta");
    sum.width = 6000;
    sum.height = 500;
    sum.field = QStringLiteral("VALOR");
    sum.reset = ResetScope::Group;
    // The sum starts again with the group named here, so the name must match inner.name.
    sum.resetGroup = QStringLiteral("PorConta");
    sum.displayFormat = QStringLiteral("'CONTA '#,0.00");
    inner.footer.components.push_back(sum);
    report.addGroup(inner);
    // CONTA alternates between A and B, so it changes on each of the five rows and each row forms
    // a group of its own. The footers therefore repeat the row values, and 1,25 and 5,00 appear
    // once each.
    texts = pageTexts(ReportRenderer::renderAll(report).at(0));
    EXPECT_EQ(texts.count(QStringLiteral("CONTA 1,25")), 1);
    EXPECT_EQ(texts.count(QStringLiteral("CONTA 5,00")), 1);

    // The report keeps its pointer to this pipeline, so clearing it is enough and nothing has to
    // be added again. With no rows, neither details nor group bands print.
    rows.clear();
    texts = pageTexts(ReportRenderer::renderAll(report).at(0));
    EXPECT_EQ(texts, QStringList({QStringLiteral("GERAL 0,00"), QStringLiteral("A+B 0,00")})); // no maximum of no rows
}

TEST(Pagination, StretchingMemoSplitsAcrossPages)
{
    const char *xml = R"(<kvoReport version="1" masterPipeline="Erros">
 <page paper="A4" orientation="portrait" marginLeft="10" marginTop="10" marginRight="10" marginBottom="10"/>
 <band kind="detail" name="Detalhe" height="12">
  <label name="lblErro" left="0" top="0" width="20" height="5" text="Erro:"/>
  <dbText name="txtErro" left="20" top="0" width="100" height="5" field="ERRO"/>
  <label name="lblAoLado" left="150" top="6" width="30" height="5" text="AO LADO"/>
  <memo name="memoSolucao" left="20" top="6" width="100" height="5" field="SOLUCAO" stretch="true"/>
  <label name="lblAbaixo" left="20" top="11" width="60" height="1" text="ABAIXO"/>
 </band>
</kvoReport>)";
    Report report = reportFromXml(xml);
    TablePipeline rows(QStringLiteral("Erros"), {QStringLiteral("ERRO"), QStringLiteral("SOLUCAO")});
    QStringList memo;
    // The lines are joined with carriage returns, and each must come out as a text item of its
    // own. That lets the test follow single lines over the page break.
    for (int i = 1; i <= 120; ++i)
        memo << QStringLiteral("Passo %1 da solução").arg(i);
    rows.addRow({QStringLiteral("primeiro"), memo.join(u'\r')});
    rows.addRow({QStringLiteral("segundo"), QStringLiteral("curta")});
    report.addPipeline(&rows);

    const auto pages = ReportRenderer::renderAll(report);
    ASSERT_GE(pages.size(), 2u);
    // Every line once, in order, over the pages; none below the bottom margin.
    QStringList seen;
    for (const Page &p : pages)
        for (const auto &item : p.items)
            if (item.kind == PageItem::Kind::Text && item.text.startsWith(u"Passo ")) {
                seen << item.text;
                // This layout has no page footer, so text may go down to the bottom margin, 29700
                // - 1000.
                EXPECT_LE(item.rect.y() + item.rect.height(), 29700 - 1000);
            }
    // Comparing the lists finds a lost, repeated or swapped line at the page break in one step.
    EXPECT_EQ(seen, memo);
    EXPECT_EQ(pageWith(pages, QStringLiteral("Passo 1 da solução")), 1);
    EXPECT_EQ(pageWith(pages, QStringLiteral("Passo 120 da solução")), 2);
    // The label beside the memo stays with its first line; the one below moves under its last line.
    EXPECT_EQ(pageWith(pages, QStringLiteral("AO LADO")), 1);
    // In the design the memo ends at 6 + 5 = 11 mm, where this label starts, so it is pushed down
    // as the memo grows. The label beside the memo starts at the memo's own top and keeps its
    // place.
    EXPECT_EQ(pageWith(pages, QStringLiteral("ABAIXO")), 2);
    const PageItem *last = findText(pages[1], QStringLiteral("Passo 120 da solução"));
    const PageItem *below = findText(pages[1], QStringLiteral("ABAIXO"));
    EXPECT_GE(below->rect.y(), last->rect.y() + last->rect.height());
    // The label ends at 12 mm, the foot of the designed band, so the next row should follow
    // closely. The test allows less than 200 units, 2 mm, between them.
    EXPECT_LT(findText(pages[1], QStringLiteral("segundo"))->rect.y() - (below->rect.y() + below->rect.height()), 200);
}

TEST(Pagination, RegionsAndVisibilityAtRunTime)
{
    const char *xml = R"(<kvoReport version="1" masterPipeline="Linhas">
 <band kind="detail" name="Detalhe" height="10" beforePrint="DetalheAntesImprimir">
  <dbText name="txtDesc" left="0" top="0" width="60" height="5" field="DESC"/>
  <region name="rgAssinatura" left="0" top="5" width="100" height="5" borders="all">
   <label name="lblAssina" left="2" top="5" width="50" height="5" text="ASSINATURA"/>
  </region>
 </band>
 <band kind="summary" name="Resumo" height="5">
  <label name="lblFim" left="0" top="0" width="50" height="5" text="FIM"/>
 </band>
</kvoReport>)";
    Report report = reportFromXml(xml);
    TablePipeline rows(QStringLiteral("Linhas"), {QStringLiteral("DESC"), QStringLiteral("MOSTRA")});
    rows.addRow({QStringLiteral("um"), QStringLiteral("S")});
    rows.addRow({QStringLiteral("dois"), QStringLiteral("N")});
    rows.addRow({QStringLiteral("três"), QStringLiteral("S")});
    report.addPipeline(&rows);
    // The handler the layout names: the region shows only for rows marked "S".
    report.registerHandler(QStringLiteral("DetalheAntesImprimir"), [](PrintContext &ctx) {
        // Visibility is set to true or false on each row. If the handler only hid the region, the
        // second row would leave it hidden for the third.
        ctx.setVisible(QStringLiteral("rgAssinatura"), ctx.fieldValue(QStringLiteral("MOSTRA")).toString() == u"S");
    });
    auto texts = pageTexts(ReportRenderer::renderAll(report).at(0));
    // The label inside the region goes with it, so ASSINATURA is absent after "dois" and back
    // after "três".
    EXPECT_EQ(texts, QStringList({QStringLiteral("um"), QStringLiteral("ASSINATURA"), QStringLiteral("dois"),
                                  QStringLiteral("três"), QStringLiteral("ASSINATURA"), QStringLiteral("FIM")}));

    // Run-time changes of the loaded report; the design stays as it was.
    report.registerHandler(QStringLiteral("DetalheAntesImprimir"), {});
    // The handler had to be cleared first. It would otherwise run before each detail band and show
    // the region again for rows marked "S".
    report.setVisible(QStringLiteral("rgAssinatura"), false);
    report.setVisible(QStringLiteral("Resumo"), false);
    Component extra;
    extra.kind = ComponentKind::Label;
    extra.name = QStringLiteral("lblCarimbo");
    // The label starts 5 mm down and is 4 mm high, so it stays inside the 10 mm band.
    extra.top = 500;
    extra.width = 5000;
    extra.height = 400;
    extra.text = QStringLiteral("CARIMBO");
    ASSERT_TRUE(report.addComponent(QStringLiteral("Detalhe"), extra));
    texts = pageTexts(ReportRenderer::renderAll(report).at(0));
    EXPECT_EQ(texts.count(QStringLiteral("ASSINATURA")), 0);
    // The added label belongs to the detail band and prints once for each of the three rows.
    EXPECT_EQ(texts.count(QStringLiteral("CARIMBO")), 3);
    EXPECT_FALSE(texts.contains(QStringLiteral("FIM")));
    // The summary was hidden in the working layout, and the design must still have it visible.
    ASSERT_TRUE(report.designedLayout().band(BandKind::Summary)->visible);
    // Structure is fixed while the report prints: a handler adding elements is stopped.
    report.setBeforePrint(QStringLiteral("Detalhe"),
                          [&](PrintContext &ctx) { ctx.report().addComponent(QStringLiteral("Detalhe"), extra); });
    EXPECT_THROW(ReportRenderer::renderAll(report), std::logic_error);
    // The handler that throws is removed before the layout is reset, so it cannot act on the
    // restored report.
    report.setBeforePrint(QStringLiteral("Detalhe"), {});
    report.resetLayout();
    // Resetting brings back the design: the region hidden above is visible again and the added
    // label is gone.
    EXPECT_TRUE(report.component(QStringLiteral("rgAssinatura"))->visible);
    EXPECT_EQ(report.component(QStringLiteral("lblCarimbo")), nullptr);
}

TEST(Pagination, SubReportsStackedAndSideBySideReloadPerMasterRow)
{
    // The first and second sub-reports share a top edge and sit side by side, at 0 to 90 and 100
    // to 190 mm. The third lies below the first and reads the same Debitos pipeline, so its rows
    // must be read from the start a second time.
    const char *xml = R"(<kvoReport version="1" masterPipeline="Contas">
 <band kind="detail" name="Detalhe" height="30" beforePrint="CarregaAnexos">
  <dbText name="txtConta" left="0" top="0" width="60" height="5" field="CONTA" displayFormat="'CONTA '0"/>
  <subReport name="subDebitos" left="0" top="5" width="90" height="10" pipeline="Debitos">
   <report>
    <band kind="title" height="5"><label name="lblTitDeb" left="0" top="0" width="60" height="5" text="DÉBITOS"/></band>
    <band kind="detail" height="5"><dbText name="txtDeb" left="0" top="0" width="60" height="5" field="NOME"/></band>
    <band kind="summary" height="5">
     <calc name="calcDeb" left="0" top="0" width="60" height="5" field="VALOR" displayFormat="'Total '#,0.00"/>
    </band>
   </report>
  </subReport>
  <subReport name="subCreditos" left="100" top="5" width="90" height="10" pipeline="Creditos">
   <report>
    <band kind="detail" height="5"><dbText name="txtCred" left="0" top="0" width="60" height="5" field="NOME"/></band>
   </report>
  </subReport>
  <subReport name="subOutros" left="0" top="20" width="90" height="5" pipeline="Debitos">
   <report>
    <band kind="detail" height="5"><dbText name="txtOutro" left="0" top="0" width="60" height="5" field="NOME"
      displayFormat=""/></band>
   </report>
  </subReport>
 </band>
</kvoReport>)";
    Report report = reportFromXml(xml);
    TablePipeline contas(QStringLiteral("Contas"), {QStringLiteral("CONTA")});
    contas.addRow({1});
    contas.addRow({2});
    TablePipeline debitos(QStringLiteral("Debitos"), {QStringLiteral("NOME"), QStringLiteral("VALOR")});
    TablePipeline creditos(QStringLiteral("Creditos"), {QStringLiteral("NOME")});
    report.addPipeline(&contas);
    report.addPipeline(&debitos);
    report.addPipeline(&creditos);
    // Each account reloads its lists, as the data modules do before the band prints.
    report.registerHandler(QStringLiteral("CarregaAnexos"), [&](PrintContext &ctx) {
        // The lists are filled before the band's sub-reports print, and must be cleared or the
        // second account would show the first one's rows too. Account 1 gets three debits and
        // account 2 gets six, worth 1, 2, 3 and so on.
        const int conta = ctx.fieldValue(QStringLiteral("CONTA")).toInt();
        debitos.clear();
        creditos.clear();
        for (int i = 1; i <= conta * 3; ++i)
            debitos.addRow({QStringLiteral("D%1.%2").arg(conta).arg(i), QVariant::fromValue(Decimal(i))});
        creditos.addRow({QStringLiteral("C%1").arg(conta)});
    });

    const auto pages = ReportRenderer::renderAll(report);
    ASSERT_EQ(pages.size(), 1u);
    const Page &p = pages[0];
    // The title band prints once per run of the sub-report, so two accounts give two titles.
    EXPECT_EQ(pageTexts(p).count(QStringLiteral("DÉBITOS")), 2);
    EXPECT_TRUE(findText(p, QStringLiteral("Total 6,00")));  // 1+2+3
    EXPECT_TRUE(findText(p, QStringLiteral("Total 21,00"))); // 1+...+6
    // Side by side: the credits start at the debits' top.
    EXPECT_EQ(findText(p, QStringLiteral("C1"))->rect.y(), findText(p, QStringLiteral("DÉBITOS"))->rect.y());
    // Stacked: the third sub-report moves under the grown first one.
    const int d13 = findText(p, QStringLiteral("D1.3"))->rect.y();
    // D1.1 appears twice on the page, once in each sub-report that reads Debitos. The first stands
    // above D1.3, so a count of one below it means the third sub-report starts after the first
    // one's rows.
    const auto outros = std::count_if(p.items.begin(), p.items.end(),
                                      [&](const PageItem &i) { return i.text == u"D1.1" && i.rect.y() > d13; });
    EXPECT_EQ(outros, 1);
    // The second account's band starts below everything of the first.
    EXPECT_GT(findText(p, QStringLiteral("CONTA 2"))->rect.y(), findText(p, QStringLiteral("Total 6,00"))->rect.y());
}

TEST(Pagination, BlankReportPrintsItsFrame)
{
    const char *xml = R"(<kvoReport version="1" masterPipeline="Linhas">
 <band kind="title" height="5"><label name="lblTit" left="0" top="0" width="60" height="5" text="TÍTULO"/></band>
 <band kind="pageHeader" height="5"><label name="lblCab" left="0" top="0" width="60" height="5" text="CABEÇALHO"/></band>
 <band kind="columnHeader" height="5"><label name="lblCol" left="0" top="0" width="60" height="5" text="COLUNAS"/></band>
 <band kind="detail" height="5"><dbText name="txtDesc" left="0" top="0" width="60" height="5" field="DESC"/></band>
 <band kind="summary" height="5">
  <calc name="calcTotal" left="0" top="0" width="60" height="5" field="VALOR" displayFormat="'Total '#,0.00;-#,0.00"/>
 </band>
 <band kind="pageFooter" height="5">
  <systemVariable name="svPagina" left="0" top="0" width="60" height="5" variable="pageSetDescription"
                  displayFormat="Pag. 00 de 00"/>
 </band>
 <group name="G" breakField="DESC"><header height="5"><label name="lblG" left="0" top="0" width="60" height="5"
   text="GRUPO"/></header></group>
</kvoReport>)";
    Report report = reportFromXml(xml);
    TablePipeline rows(QStringLiteral("Linhas"), {QStringLiteral("DESC"), QStringLiteral("VALOR")});
    report.addPipeline(&rows);
    auto pages = ReportRenderer::renderAll(report);
    ASSERT_EQ(pages.size(), 1u);
    // With no rows the detail and the group header are left out, but the other bands still print.
    // The page header comes before the title, the sum of no rows is zero, and the page text fills
    // in both the number and the count.
    EXPECT_EQ(pageTexts(pages[0]),
              QStringList({QStringLiteral("CABEÇALHO"), QStringLiteral("TÍTULO"), QStringLiteral("COLUNAS"),
                           QStringLiteral("Total 0,00"), QStringLiteral("Pag. 01 de 01")}));
    // With this setting an empty report still gives one page, but nothing is drawn on it, not even
    // the headers.
    report.output().noData = NoDataBehaviour::BlankPage;
    pages = ReportRenderer::renderAll(report);
    ASSERT_EQ(pages.size(), 1u);
    EXPECT_TRUE(pages[0].items.empty());
}

TEST(Pagination, PagesStreamOutBeforeTheLastRowIsRead)
{
    Report report = reportFromXml(RowsLayout);
    report.layout().groups.clear();
    TablePipeline rows(QStringLiteral("Linhas"),
                       {QStringLiteral("DESC"), QStringLiteral("VALOR"), QStringLiteral("GRUPO")});
    fillRows(rows, 500, 0); // 25 rows a page: 20 pages
    report.addPipeline(&rows);
    int detailsLaidOut = 0;
    // The handler runs each time a detail band is about to print, so the counter shows how far the
    // renderer has read when a page is handed out.
    report.setBeforePrint(QStringLiteral("Detalhe"), [&](PrintContext &) { ++detailsLaidOut; });

    ReportRenderer renderer(report);
    // The layout prints no page count yet, so pages can be given out before the end is known.
    ASSERT_FALSE(renderer.needsPageCount());
    Page page;
    ASSERT_TRUE(renderer.nextPage(page));
    EXPECT_EQ(page.number, 1);
    // A renderer that laid the whole report out before returning the first page would have counted
    // 500 here.
    EXPECT_LE(detailsLaidOut, 27); // the first page's rows and the one that did not fit
    // Counting starts at 1 because the first page was already taken above.
    int pages = 1;
    while (renderer.nextPage(page))
        ++pages;
    EXPECT_EQ(pages, 20);
    // A row that did not fit is carried over to the next page, yet its handler must not run again.
    // The count therefore equals the number of rows.
    EXPECT_EQ(detailsLaidOut, 500);

    // With the page count shown, a counting pass runs first and handlers see both passes.
    report.layout().band(BandKind::PageFooter)->components.push_back([] {
        Component c;
        c.kind = ComponentKind::SystemVariable;
        c.systemVariable = SystemVariableKind::PageSetDescription;
        // The new element goes into the lower half of the footer, below the two sums. It shows the
        // page count, which is not known until the last page has been laid out.
        c.name = QStringLiteral("svPaginas");
        c.top = 500;
        c.width = 5000;
        c.height = 500;
        return c;
    }());
    detailsLaidOut = 0;
    const auto all = ReportRenderer::renderAll(report);
    // Both passes run over the 500 rows, so a handler with side effects must give the same result
    // when it runs twice. The counter was set back to zero above to count these runs alone.
    EXPECT_EQ(detailsLaidOut, 1000);
    ASSERT_EQ(all.size(), 20u);
    // The element has no displayFormat, so this is also the default wording of the page text.
    EXPECT_TRUE(findText(all[19], QStringLiteral("Página 20 de 20")));
}
