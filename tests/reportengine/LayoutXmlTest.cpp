/*
 * Checks the XML form of a report layout: reading, writing, refusing, and falling back to the
 * built-in design. The round-trip test reads a layout with many kinds of element, spot-checks
 * properties and then compares written bytes. The refusal tests feed foreign, damaged, too deep
 * and too large input to readLayout and expect a status for each. The stored layout tests go
 * through Report, which holds a designed layout and a working one: a good stored layout replaces
 * the working one, and an unreadable one brings the design back with a message.
 */
#include "reports/engine/LayoutXml.h"
#include "reports/engine/Report.h"
#include "tests/reportengine/ReportTestSupport.h"
#include "tests/support/MessageRecorder.h"

#include <gtest/gtest.h>

using namespace kvo::report;

namespace {

// Every kind of element with properties away from their defaults.
const char *const FullLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<kvoReport version="1" name="Completo" masterPipeline="Dados">
 <page paper="Letter" orientation="portrait" marginLeft="6.35" marginTop="7" marginRight="8.5" marginBottom="9"/>
 <band kind="title" name="Titulo" height="20" keepTogether="true" beforePrint="TituloAntes">
  <label name="lblA" left="1.3" top="2" width="50.5" height="4" text="Órgão / Entidade" hAlign="center" vAlign="bottom"
         textColor="#ff0000" background="#d8d8d8" borders="left bottom">
   <font family="Courier New" size="9" bold="true" italic="true" underline="true"/>
  </label>
  <image name="imgLogo" left="4.5" top="7.1" width="22" height="23.5" pipeline="DBLogo" field="LOGO" keepAspect="true"/>
  <line name="linha" left="0" top="1" width="100" height="1" position="bottom" doubleLine="true" penStyle="dot"
        penWidth="0.3" penColor="#0000ff" parentHeight="true"/>
  <shape name="forma" left="0" top="0" width="10" height="10" shape="roundRect" fillColor="#00ff00"/>
  <region name="rgESQ" left="0" top="10" width="90" height="10" visible="false" borders="all">
   <dbText name="txtNome" left="1" top="11" width="80" height="4" pipeline="Assinatura" field="NOME_ESQUERDA"/>
  </region>
 </band>
 <band kind="detail" name="Detalhe" height="6">
  <memo name="memo" left="0" top="0" width="98.6" height="5" field="NOME" stretch="true" wordWrap="true"/>
  <dbText name="txtValor" left="148.6" top="0" width="30" height="5" field="VALOR" displayFormat="#,0.00;-#,0.00"
          nullAsZero="true" hAlign="right"/>
  <subReport name="sub" left="0" top="6" width="90" height="5" pipeline="Anexo" masterLinkField="CONTA"
             detailLinkField="CONTA">
   <report name="SubAnexo" masterPipeline="Anexo">
    <band kind="detail" name="SubDetalhe" height="5">
     <dbText name="txtSub" left="0" top="0" width="60" height="5" field="NOME"/>
    </band>
   </report>
  </subReport>
 </band>
 <band kind="pageFooter" name="Rodape" height="10">
  <variable name="VarTotal" left="0" top="0" width="40" height="5" displayFormat="#,0.00"/>
  <systemVariable name="svPag" left="200" top="0" width="40" height="5" variable="pageNumber" displayFormat="pag 00"/>
  <calc name="calcSoma" left="50" top="0" width="40" height="5" field="VALOR" calc="average" reset="group"
        resetGroup="G1" lookAhead="true" carried="true"/>
 </band>
 <group name="G1" breakField="CONTA" newPage="true" keepTogether="true" reprintHeader="true">
  <header name="CabG1" height="8"><label name="lblG" left="0" top="0" width="10" height="4" text="G"/></header>
  <footer name="RodG1" height="3" visible="false"/>
 </group>
</kvoReport>
)";

} // namespace

TEST(LayoutXml, RoundTripKeepsEveryProperty)
{
    LayoutReadResult r = readLayout(FullLayout);
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    const ReportLayout &l = r.layout;
    EXPECT_EQ(l.page.paper, PaperSize::Letter);
    EXPECT_EQ(l.page.orientation, Orientation::Portrait);
    // Lengths are written in millimetres and held in hundredths of a millimetre: 6.35 becomes 635,
    // and the 215.9 mm width of Letter paper becomes 21590.
    EXPECT_EQ(l.page.marginLeft, 635);
    EXPECT_EQ(l.page.pageWidth(), 21590);
    ReportLayout copy = l;
    Component *lbl = copy.findComponent(QStringLiteral("LBLA")); // names compare without case
    ASSERT_TRUE(lbl);
    EXPECT_EQ(lbl->left, 130);
    // The attribute lists border names separated by spaces, and each name sets one flag.
    EXPECT_EQ(lbl->borders, unsigned(BorderLeft | BorderBottom));
    EXPECT_TRUE(lbl->font.bold && lbl->font.italic && lbl->font.underline);
    EXPECT_EQ(lbl->font.family, QStringLiteral("Courier New"));
    // The search goes down the nesting: txtNome sits inside a region, and txtSub inside the report
    // of a sub-report. RodG1 further down belongs to a group and is still found by findBand.
    EXPECT_EQ(copy.findComponent(QStringLiteral("txtNome"))->field, QStringLiteral("NOME_ESQUERDA"));
    EXPECT_EQ(copy.findComponent(QStringLiteral("txtSub"))->field, QStringLiteral("NOME"));
    EXPECT_EQ(copy.findComponent(QStringLiteral("calcSoma"))->calc, CalcKind::Average);
    EXPECT_TRUE(copy.findGroup(QStringLiteral("G1"))->reprintHeader);
    EXPECT_FALSE(copy.findBand(QStringLiteral("RodG1"))->visible);

    // Texts keep the system's line breaks and every other character.
    ReportLayout texts = l;
    // An XML parser turns a raw carriage return or tab in an attribute into a space, and quotes, <
    // and & are markup. The text survives only if the writer escapes these characters.
    const QString multiLine =
        QStringLiteral("Esse Relatório não Pode ser Excluído\rSe Desejar \"Opções\" >> \"Copiar\" <&>\ttab");
    texts.findComponent(QStringLiteral("lblA"))->text = multiLine;
    LayoutReadResult back = readLayout(writeLayout(texts));
    ASSERT_TRUE(back.ok());
    EXPECT_EQ(back.layout.findComponent(QStringLiteral("lblA"))->text, multiLine);

    // Read, write, read and write again must end in the same bytes. This covers what the writer
    // puts out for properties that have no check of their own above.
    const QByteArray once = writeLayout(l);
    LayoutReadResult again = readLayout(once);
    ASSERT_TRUE(again.ok()) << again.error.toStdString();
    EXPECT_EQ(writeLayout(again.layout), once);

    // The same bytes through a file; a file that cannot be written says so.
    const QString path = kvo::test::scratchPath(QStringLiteral("Completo.xml"));
    QString error;
    ASSERT_TRUE(writeLayoutFile(l, path, &error)) << error.toStdString();
    EXPECT_EQ(writeLayout(readLayoutFile(path).layout), once);
    // The folder falta is not created by this test, so opening the file has to fail. The message
    // must name the path, so that the user can tell which file was meant.
    EXPECT_FALSE(writeLayoutFile(l, kvo::test::scratchPath(QStringLiteral("falta/Completo.xml")), &error));
    EXPECT_TRUE(error.contains(QStringLiteral("falta/Completo.xml")));
}

TEST(LayoutXml, RecognisesWhatItCannotRead)
{
    // Foreign means the bytes are not a kvoReport document at all, which includes an empty blob.
    // Invalid means the root is a kvoReport but cannot be used, because its version is too new or
    // its elements are cut short.
    struct Case
    {
        const char *name;
        QByteArray bytes;
        LayoutReadResult::Status status;
    } cases[] = {
        {"binary template of another engine", QByteArray("TPF0\x0bTppReport\x09ppReport1", 23),
         LayoutReadResult::Status::Foreign},
        {"text template of another engine", "object ppReport1: TppReport\r\n  AutoStop = False\r\nend",
         LayoutReadResult::Status::Foreign},
        {"empty blob", QByteArray(), LayoutReadResult::Status::Foreign},
        {"other XML", "<DATAPACKET Version=\"2.0\"></DATAPACKET>", LayoutReadResult::Status::Foreign},
        {"newer version", "<kvoReport version=\"99\"/>", LayoutReadResult::Status::Invalid},
        {"damaged", "<kvoReport version=\"1\"><band kind=\"detail\" height=\"5\">", LayoutReadResult::Status::Invalid},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(readLayout(c.bytes).status, c.status);
    }
}

// A layout nested past the limit, or larger than it, is refused naming the
// limit (the reader, the renderer and the copies recurse down the nesting).
QByteArray aninhado(int niveis, bool subRelatorios)
{
    // Opening and closing tags grow side by side and are joined around the centre. Two region
    // levels give a band, two openings, two closings and the end of the band.
    QByteArray abre, fecha;
    for (int i = 0; i < niveis; ++i) {
        if (subRelatorios) {
            // A sub-report level opens three elements but counts as one level, since the test
            // below expects MaxLayoutNesting of them to be accepted.
            abre += "<subReport name=\"s\" width=\"10\" height=\"5\"><report><band kind=\"detail\" height=\"5\">";
            fecha.prepend("</band></report></subReport>");
        } else {
            abre += "<region name=\"r\" width=\"10\" height=\"5\">";
            fecha.prepend("</region>");
        }
    }
    return "<kvoReport version=\"1\"><band kind=\"detail\" height=\"5\">" + abre + fecha + "</band></kvoReport>";
}

TEST(LayoutXml, RefusesLayoutsNestedTooDeepOrTooLarge)
{
    for (const bool sub : {false, true}) {
        SCOPED_TRACE(sub ? "sub-reports" : "regions");
        EXPECT_TRUE(readLayout(aninhado(MaxLayoutNesting, sub)).ok());
        // The first count is one past the limit and checks the boundary itself. The second is far
        // past it: the refusal has to come before recursion down thousands of levels can exhaust
        // the stack.
        for (const int niveis : {MaxLayoutNesting + 1, sub ? 5000 : 10000}) {
            const LayoutReadResult r = readLayout(aninhado(niveis, sub));
            EXPECT_EQ(r.status, LayoutReadResult::Status::TooLarge);
            EXPECT_TRUE(r.error.contains(QStringLiteral("mais de 32 níveis"))) << r.error.toStdString();
            // A refused layout comes back empty, so no caller can print the part that was read
            // before the limit was met.
            EXPECT_TRUE(r.layout.bands.empty());
        }
    }
    QByteArray grande = aninhado(1, false);
    // One region level is within the nesting limit, so the size alone can cause the refusal. The
    // label's text already has MaxLayoutBytes characters, and the tags around it push the document
    // over. The region form has a single closing band tag, so the label lands inside that band.
    grande.insert(grande.indexOf("</band>"), "<label text=\"" + QByteArray(MaxLayoutBytes, 'x') + "\"/>");
    const LayoutReadResult r = readLayout(grande);
    EXPECT_EQ(r.status, LayoutReadResult::Status::TooLarge);
    EXPECT_TRUE(r.error.contains(QStringLiteral("mais que o limite de 16,0 MB"))) << r.error.toStdString();

    // A stored one prints the design and says why.
    Report report = Report::fromResource(QStringLiteral(":/reportengine/ListaSimples.xml"));
    // The second argument names the stored layout and appears in parentheses in the message.
    const Report::StoredLayoutOutcome fundo = report.loadStoredLayout(aninhado(10000, false), QStringLiteral("dmX"));
    EXPECT_FALSE(fundo.loaded());
    EXPECT_TRUE(fundo.message.startsWith(QStringLiteral("O layout gravado para este relatório (dmX) tem regiões e "
                                                        "sub-relatórios aninhados em mais de 32 níveis")))
        << fundo.message.toStdString();
}

TEST(LayoutXml, LayoutFilesCarryNoCode)
{
    // Scripts are placed both directly under the root and inside a band, so that both places are
    // checked.
    LayoutReadResult r = readLayout(R"(<kvoReport version="1">
 <script language="pascal">procedure SummaryBeforePrint; begin Halt; end;</script>
 <band kind="summary" height="5" beforePrint="SummaryBeforePrint">
  <script>x := 1;</script>
  <label name="lbl" left="0" top="0" width="10" height="5" text="ok"/>
 </band>
</kvoReport>)");
    ASSERT_TRUE(r.ok()) << r.error.toStdString();
    const Band *summary = r.layout.band(BandKind::Summary);
    ASSERT_TRUE(summary);
    // The script element inside the band must not be counted as a component, which leaves the
    // label alone.
    ASSERT_EQ(summary->components.size(), 1u);
    EXPECT_EQ(summary->beforePrint, QStringLiteral("SummaryBeforePrint")); // a name for a C++ handler
    EXPECT_FALSE(writeLayout(r.layout).contains("script"));
}

TEST(StoredLayout, UnreadableLayoutKeepsTheDesignAndSaysWhy)
{
    // The recorder is set up before any layout is loaded, so a message box raised by a later step
    // would be in its list at the end.
    kvo::test::MessageRecorder messages;
    Report report = Report::fromResource(QStringLiteral(":/reportengine/ListaSimples.xml"));
    // The design's bytes are kept as the reference. Comparing against them later shows that
    // loading touched the working layout and not the design.
    const QByteArray designed = writeLayout(report.designedLayout());

    // A stored layout of this engine replaces the working layout only.
    ReportLayout stored = report.designedLayout();
    stored.findComponent(QStringLiteral("lblTitulo"))->text = QStringLiteral("LISTA ALTERADA");
    const Report::StoredLayoutOutcome loaded = report.loadStoredLayout(writeLayout(stored), QStringLiteral("DmTeste"));
    EXPECT_TRUE(loaded.loaded());
    EXPECT_TRUE(loaded.message.isEmpty());
    EXPECT_EQ(report.component(QStringLiteral("lblTitulo"))->text, QStringLiteral("LISTA ALTERADA"));
    EXPECT_EQ(writeLayout(report.designedLayout()), designed);

    // One saved by the program this system replaces: the design prints and the
    // outcome says why; the engine itself shows nothing.
    const QByteArray legacy("TPF0\x0bTppReport\x09Relatorio", 23);
    // The working layout still holds the altered title from the load above. A failed load must
    // drop that one too, so the title goes back to LISTA SIMPLES and does not stay at the last
    // good load.
    const Report::StoredLayoutOutcome foreign = report.loadStoredLayout(legacy, QStringLiteral("dmModelo2_D277_Q0"));
    EXPECT_EQ(foreign.status, Report::StoredLayout::Unreadable);
    EXPECT_TRUE(foreign.message.contains(QStringLiteral("(dmModelo2_D277_Q0) foi gravado em um formato")));
    EXPECT_EQ(report.component(QStringLiteral("lblTitulo"))->text, QStringLiteral("LISTA SIMPLES"));
    const Report::StoredLayoutOutcome damaged =
        report.loadStoredLayout("<kvoReport version=\"1\"><band", QStringLiteral("outro"));
    EXPECT_FALSE(damaged.loaded());
    EXPECT_TRUE(damaged.message.contains(QStringLiteral("(outro) está danificado")));
    EXPECT_TRUE(messages.boxes().isEmpty());
    // After two failed loads the working layout is, byte for byte, the design again.
    EXPECT_EQ(writeLayout(report.layout()), designed);
}

TEST(StoredLayout, BrokenBuiltInLayoutIsAProgrammingError)
{
    // A missing built-in layout throws, while a bad stored layout is reported through the outcome.
    // The first comes with the program and has no design to fall back on.
    EXPECT_THROW(Report::fromResource(QStringLiteral(":/reportengine/naoexiste.xml")), std::runtime_error);
}
