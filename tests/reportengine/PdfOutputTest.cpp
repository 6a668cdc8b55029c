/*
 * Prints small reports to real PDF files and reads the result back, so the checks cover what a
 * reader of the file would find. A layout in XML and one or more TablePipeline row sources make up
 * a Report; writePdf or printReport turns it into a file and a ReportOutcome, and pdfText,
 * pdfPageCount, pdfInfo or a command-line tool then inspects that file. All tests but the one on
 * amounts start from ErrorFixture. Each test writes to its own path, and where a PDF is expected
 * the success of the print is asserted before the file is opened.
 */
#include "reports/engine/PdfOutput.h"
#include "core/Clock.h"
#include "core/Decimal.h"
#include "reports/engine/Pipeline.h"
#include "reports/engine/PrintContext.h"
#include "reports/engine/PrinterOutput.h"
#include "reports/engine/ReportRenderer.h"
#include "tests/reportengine/ReportTestSupport.h"
#include "tests/support/DiscoPequeno.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPageRanges>
#include <QPrinter>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>

#include <gtest/gtest.h>

#include <stdexcept>

using kvo::Decimal;
using namespace kvo::report;
using kvo::test::pdfInfo;
using kvo::test::pdfPageCount;
using kvo::test::pdfText;
using kvo::test::reportFromXml;
using kvo::test::scratchPath;

namespace {

// The generator's error list: groups by file and key kept together, a grey
// key header between two lines, a solution text that grows, "page n of m".
const char *const ErrorListLayout = R"(<?xml version="1.0" encoding="UTF-8"?>
<kvoReport version="1" name="Relatorio" masterPipeline="Erros">
 <page paper="A4" orientation="portrait" marginLeft="6.35" marginTop="6.35" marginRight="6.35" marginBottom="6.35"/>
 <band kind="pageHeader" name="Cabecalho" height="26">
  <dbText name="txtCliente" left="0" top="0" width="150" height="5" pipeline="Cliente" field="CLNT1">
   <font family="Arial" size="10" bold="true"/></dbText>
  <dbText name="txtEndereco" left="0" top="5" width="150" height="4" pipeline="Cliente" field="ENDERE"/>
  <label name="lblExercicio" left="0" top="10" width="60" height="4" text="Exercício: "/>
  <label name="lblTitulo" left="0" top="16" width="150" height="6" text="RELATORIO DE ERROS EXPORTAÇÃO SIGFIS">
   <font family="Arial" size="11" bold="true"/></label>
  <systemVariable name="svPagina" left="160" top="0" width="37" height="5" hAlign="right"
                  variable="pageSetDescription" displayFormat="Pag. 00 de 00"/>
 </band>
 <band kind="detail" name="Detalhe" height="11">
  <label name="lblErro" left="2" top="1" width="15" height="4" text="Erro:"/>
  <dbText name="txtErro" left="18" top="1" width="175" height="4" field="ERRO"/>
  <label name="lblSolucao" left="2" top="6" width="15" height="4" text="Solução:"/>
  <memo name="memoSolucao" left="18" top="6" width="175" height="4" field="SOLUCAO" stretch="true"/>
 </band>
 <band kind="pageFooter" name="Rodape" height="5">
  <line name="linhaRodape" left="0" top="1" width="197" height="1" position="top"/>
 </band>
 <group name="GrupoTipo" breakField="TIPO"/>
 <group name="GrupoID" breakField="ID" keepTogether="true">
  <header name="CabID" height="8">
   <shape name="fundoID" left="0" top="0" width="197" height="8" fillColor="#d8d8d8" penWidth="0"/>
   <line name="linhaSup" left="0" top="0" width="197" height="1" position="top"/>
   <label name="lblTipo" left="2" top="2" width="12" height="4" text="Tipo:"/>
   <dbText name="txtTipo" left="14" top="2" width="60" height="4" field="TIPO"/>
   <label name="lblID" left="80" top="2" width="10" height="4" text="ID:"/>
   <dbText name="txtID" left="90" top="2" width="60" height="4" field="ID"/>
   <line name="linhaInf" left="0" top="7" width="197" height="1" position="bottom"/>
  </header>
 </group>
</kvoReport>
)";

// Ready-to-print error list: the two pipelines, the report parsed from ErrorListLayout, and the
// texts set at run time. The report is handed the addresses of the pipelines, which are declared
// before it and so are destroyed after it. Tests may still change the report, its output settings
// or its handlers before printing.
struct ErrorFixture
{
    TablePipeline cliente{QStringLiteral("Cliente"), {QStringLiteral("CLNT1"), QStringLiteral("ENDERE")}};
    TablePipeline erros{
        QStringLiteral("Erros"),
        {QStringLiteral("TIPO"), QStringLiteral("ID"), QStringLiteral("ERRO"), QStringLiteral("SOLUCAO")}};
    Report report = reportFromXml(ErrorListLayout);

    // Produces files x keys x 2 rows: the defaults give 3 x 6 x 2 = 36 rows in 18 key groups. With
    // 0, 0 the error list stays empty, while the client row is still added.
    explicit ErrorFixture(int files = 3, int keys = 6)
    {
        cliente.addRow({QStringLiteral("PREFEITURA MUNICIPAL DE CIDADE"), QStringLiteral("Rua Principal, 100")});
        // The nesting order matters: rows come out ordered by TIPO and then ID, so the rows of one
        // group are adjacent and each key forms a single break group.
        for (int f = 1; f <= files; ++f)
            for (int k = 1; k <= keys; ++k)
                for (int e = 1; e <= 2; ++e) {
                    QString solution = QStringLiteral("Corrija o cadastro %1-%2-%3.").arg(f).arg(k).arg(e);
                    // Only the second error of a key gets the long text, so every group mixes a
                    // row of normal height with one whose memo must stretch beyond its 4 mm. The
                    // sentence is repeated three times, a number the first test counts on.
                    if (e == 2)
                        solution += QStringLiteral(" Verifique também os lançamentos do mês, o cadastro do "
                                                   "responsável e a fonte de recurso informada no empenho.")
                                        .repeated(3);
                    erros.addRow({QStringLiteral("ARQ%1.TXT").arg(f), QStringLiteral("CHAVE-%1-%2").arg(f).arg(k),
                                  QStringLiteral("Erro número %1-%2-%3").arg(f).arg(k).arg(e), solution});
                }
        report.addPipeline(&cliente);
        report.addPipeline(&erros);
        // Replaces the text given in the layout, which ends after the colon; the tests look for
        // the completed "Exercício: 2021".
        report.setText(QStringLiteral("lblExercicio"), QStringLiteral("Exercício: 2021"));
        report.output().pdf.author = QStringLiteral("Fornecedor de Sistemas Ltda.");
    }
};

// Write-only device that runs out of room after a set number of bytes, used to see whether an
// error during output reaches the caller.
class FailingDevice final : public QIODevice
{
public:
    explicit FailingDevice(qint64 limit)
        : m_limit(limit)
    {
        open(QIODevice::WriteOnly);
    }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *, qint64 len) override
    {
        // A write that would pass the limit is refused whole and not counted. With a limit of 4000
        // and 3900 bytes taken, a block of 200 fails and the total stays at 3900; a block of
        // exactly 100 would still fit.
        if (m_written + len > m_limit) {
            // The text has to be set before returning -1, since the failure test expects to find
            // it in the outcome's error.
            setErrorString(QStringLiteral("disco cheio"));
            return -1;
        }
        m_written += len;
        return len;
    }

private:
    qint64 m_limit;
    qint64 m_written = 0;
};

} // namespace

TEST(PdfOutput, ErrorListWithPageCountGroupsAndGrowingTexts)
{
    ErrorFixture fx;
    const QString path = scratchPath(QStringLiteral("erros.pdf"));
    const ReportOutcome r = writePdf(fx.report, path);
    ASSERT_TRUE(r.ok) << r.error.toStdString();

    const int pages = pdfPageCount(path);
    // At least two pages are needed for the checks on repeated headers and unbroken groups to mean
    // anything; the upper bound catches a layout that spreads the 36 rows far too thinly.
    ASSERT_GE(pages, 2);
    ASSERT_LT(pages, 10);
    QStringList pageText;
    for (int p = 1; p <= pages; ++p) {
        SCOPED_TRACE("page " + std::to_string(p));
        const QString text = pdfText(path, false, p, p);
        pageText << text;
        // Both numbers are padded to two digits, so page 1 of 4 must read "Pag. 01 de 04". The
        // total has to be right on the first page already, although it depends on how all later
        // pages break.
        EXPECT_TRUE(
            text.contains(QStringLiteral("Pag. %1 de %2").arg(p, 2, 10, QChar(u'0')).arg(pages, 2, 10, QChar(u'0'))));
        EXPECT_TRUE(text.contains(QStringLiteral("PREFEITURA MUNICIPAL DE CIDADE")));
        EXPECT_TRUE(text.contains(QStringLiteral("RELATORIO DE ERROS EXPORTAÇÃO SIGFIS")));
        EXPECT_TRUE(text.contains(QStringLiteral("Exercício: 2021")));
    }
    // Every error once; each key group whole on one page.
    const QString all = pageText.join(QString());
    for (int f = 1; f <= 3; ++f)
        for (int k = 1; k <= 6; ++k) {
            const QString key = QStringLiteral("CHAVE-%1-%2").arg(f).arg(k);
            // The key is printed only in the group header, so a count of 1 also shows that the
            // header is not repeated on another page. Counting by substring works because file and
            // key numbers have one digit here; with ten keys, "CHAVE-1-1" would also match inside
            // "CHAVE-1-10".
            EXPECT_EQ(all.count(key), 1) << key.toStdString();
            for (const QString &text : pageText) {
                if (text.contains(key)) {
                    // The header and the last error of the key must share a page. That is the
                    // second error, the one with the long solution, so a group split by its
                    // growing memo would fail here.
                    EXPECT_TRUE(text.contains(QStringLiteral("Erro número %1-%2-2").arg(f).arg(k)))
                        << key.toStdString();
                }
            }
        }
    // "informada" occurs once in the repeated sentence: 3 files x 6 keys x 3 repetitions = 54. A
    // smaller count means that part of a stretched memo was cut off or lost at a page break.
    EXPECT_EQ(all.count(QStringLiteral("informada")), 3 * 6 * 3);
}

// Checks display formats and the running total across a page break. The footer calc accumulates
// from the start of the report, and the header calc marked as carried shows what had accumulated
// before the page began.
TEST(PdfOutput, AmountsCodesDatesAndCarriedTotal)
{
    // The raw string needs its X delimiter: the display formats contain a closing parenthesis
    // followed by a quote, which would end a plain R"( literal early.
    const char *xml = R"X(<kvoReport version="1" masterPipeline="Restos">
 <page paper="A4" orientation="landscape" marginLeft="6.35" marginTop="6.35" marginRight="6.35" marginBottom="6.35"/>
 <band kind="pageHeader" height="10">
  <label name="lblTit" left="0" top="0" width="120" height="5" text="RELAÇÃO DE RESTOS A PAGAR"/>
  <label name="lblTransp" left="150" top="0" width="40" height="5" text="TRANSPORTE"/>
  <calc name="calcVeio" left="200" top="0" width="60" height="5" hAlign="right" field="VADEM" carried="true"
        displayFormat="#,0.00;(#,0.00)"/>
 </band>
 <band kind="detail" height="8">
  <dbText name="txtCodigo" left="0" top="0" width="20" height="5" field="CODIGO" displayFormat="000"/>
  <dbText name="txtData" left="30" top="0" width="30" height="5" field="DATA" displayFormat="dd/mm/yyyy"/>
  <dbText name="txtNome" left="70" top="0" width="100" height="5" field="NOME"/>
  <dbText name="txtValor" left="200" top="0" width="60" height="5" hAlign="right" field="VADEM"
          displayFormat="#,0.00;(#,0.00)"/>
 </band>
 <band kind="pageFooter" height="10">
  <label name="lblTotal" left="150" top="2" width="45" height="5" text="TOTAL / TRANSPORTE"/>
  <calc name="calcAte" left="200" top="2" width="60" height="5" hAlign="right" field="VADEM"
        displayFormat="#,0.00;(#,0.00)"/>
 </band>
</kvoReport>)X";
    Report report = reportFromXml(xml);
    // Row i has code i, so code 3 must print as "003". Row 3 also holds the only negative amount,
    // which the second half of the display format puts in parentheses.
    TablePipeline rows(QStringLiteral("Restos"), {QStringLiteral("CODIGO"), QStringLiteral("DATA"),
                                                  QStringLiteral("NOME"), QStringLiteral("VADEM")});
    // 30 rows of 8 mm: 22 fit on the first landscape page.
    for (int i = 1; i <= 30; ++i)
        rows.addRow({i, QDate(2021, 12, 31), QStringLiteral("Fornecedor %1").arg(i),
                     QVariant::fromValue(i == 3 ? *Decimal::parse(u"-1234.5") : Decimal::fromUnits(123456, 2))});
    report.addPipeline(&rows);
    const QString path = scratchPath(QStringLiteral("restos.pdf"));
    ASSERT_TRUE(writePdf(report, path).ok);
    // A landscape page is 210 mm high; less 12.7 mm of margins and 20 mm for header and footer,
    // 177.3 mm remain, enough for 22 rows of 8 mm. The other 8 rows go to page 2, and the totals
    // below depend on this split.
    ASSERT_EQ(pdfPageCount(path), 2);

    const QString first = pdfText(path, true, 1, 1);
    EXPECT_TRUE(
        first.contains(QRegularExpression(QStringLiteral("003\\s+31/12/2021\\s+Fornecedor 3\\s+\\(1\\.234,50\\)"))));
    EXPECT_TRUE(first.contains(QRegularExpression(QStringLiteral("001\\s+31/12/2021\\s+Fornecedor 1\\s+1\\.234,56"))));
    // 21 rows of 1.234,56 and one of -1.234,50 on page 1.
    EXPECT_TRUE(first.contains(QRegularExpression(QStringLiteral("TRANSPORTE\\s+0,00"))));
    // 21 x 1.234,56 = 25.925,76, less 1.234,50 gives 24.691,26.
    EXPECT_TRUE(first.contains(QRegularExpression(QStringLiteral("TOTAL / TRANSPORTE\\s+24.691,26"))))
        << first.toStdString();
    const QString second = pdfText(path, true, 2, 2);
    // Only the header can match here, because the footer of this page shows a different amount. It
    // must repeat the closing total of page 1.
    EXPECT_TRUE(second.contains(QRegularExpression(QStringLiteral("TRANSPORTE\\s+24.691,26"))));
    // The 8 remaining rows add 9.876,48 to the 24.691,26 brought over, which gives 34.567,74; a
    // total restarted on each page would show only 9.876,48.
    EXPECT_TRUE(second.contains(QRegularExpression(QStringLiteral("TOTAL / TRANSPORTE\\s+34.567,74"))));
}

TEST(PdfOutput, DocumentTextsAndPdfA)
{
    const QDateTime at(QDate(2021, 12, 31), QTime(15, 30, 0), Qt::UTC);
    kvo::FixedClock fixed(at);
    // The clock is shared by the whole process, and fixing it makes the creation date in the file
    // predictable.
    kvo::setClock(&fixed);
    ErrorFixture fx(1, 1);
    fx.report.output().pdf.title = QStringLiteral("Impressão");
    fx.report.output().pdf.creator = QStringLiteral("KVO-QZ");
    const QString path = scratchPath(QStringLiteral("metadados.pdf"));
    const ReportOutcome r = writePdf(fx.report, path);
    // Must come before the first assertion: a failed ASSERT returns from the test at once and
    // would leave the global clock pointing at a destroyed local.
    kvo::setClock(nullptr);
    ASSERT_TRUE(r.ok) << r.error.toStdString();

    EXPECT_EQ(pdfInfo(path, QStringLiteral("Title")), QStringLiteral("Impressão"));
    EXPECT_EQ(pdfInfo(path, QStringLiteral("Author")), QStringLiteral("Fornecedor de Sistemas Ltda."));
    EXPECT_EQ(pdfInfo(path, QStringLiteral("Creator")), QStringLiteral("KVO-QZ"));
    EXPECT_TRUE(pdfInfo(path, QStringLiteral("Page size")).endsWith(QStringLiteral("(A4)")));
    // The -meta option prints the XMP packet, which is stored apart from the document information
    // read above. Author and title live in both places, and PDF/A expects them to agree.
    QProcess meta;
    meta.start(QStringLiteral("pdfinfo"), {QStringLiteral("-meta"), path});
    ASSERT_TRUE(meta.waitForFinished(30000));
    const QString xmp = QString::fromUtf8(meta.readAllStandardOutput());
    EXPECT_TRUE(xmp.contains(QStringLiteral("pdfaid:part=\"1\"")));
    EXPECT_TRUE(xmp.contains(QStringLiteral("<rdf:li>Fornecedor de Sistemas Ltda.</rdf:li>")));
    EXPECT_TRUE(xmp.contains(QStringLiteral("xmp:CreateDate=\"2021-12-31T15:30:00Z\"")));
    EXPECT_TRUE(QString::fromUtf8(meta.readAllStandardError()).isEmpty()); // no repair of the cross-reference
}

TEST(PdfOutput, FailuresAreNeverReportedAsSuccess)
{
    ErrorFixture fx(1, 2);
    // The folders in this path do not exist, so the file cannot be opened; the message must name
    // the path so that the user knows which file was meant.
    const QString missingFolder = scratchPath(QStringLiteral("nao/existe/erros.pdf"));
    ReportOutcome r = writePdf(fx.report, missingFolder);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(missingFolder));
    EXPECT_FALSE(writePdf(fx.report, QString()).ok);

    // This goes through the overload that writes to a device. The output is larger than 4000
    // bytes, so the error strikes midway, after some writes have succeeded.
    FailingDevice full(4000);
    r = writePdf(fx.report, &full);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(QStringLiteral("disco cheio"))) << r.error.toStdString();

    // A handler's error stops the print and leaves no file behind, not even a partial one.
    const QString path = scratchPath(QStringLiteral("interrompido.pdf"));
    // A file left by an earlier run would make the final existence check fail for the wrong
    // reason.
    QFile::remove(path);
    // The fixture has two keys with two rows each, so the handler lets the rows of CHAVE-1-1 pass
    // and throws at the first row of CHAVE-1-2. It stays installed on the report, which is why
    // this case comes last.
    fx.report.setBeforePrint(QStringLiteral("Detalhe"), [](PrintContext &ctx) {
        if (ctx.fieldValue(QStringLiteral("ID")).toString() == u"CHAVE-1-2")
            throw std::runtime_error("falha na consulta");
    });
    // An exception from a handler passes through writePdf to the caller unchanged; it is not
    // turned into a ReportOutcome with ok set to false.
    EXPECT_THROW(writePdf(fx.report, path), std::runtime_error);
    EXPECT_FALSE(QFile::exists(path));
}

// Printing over an existing file must replace it only once the new one is complete. The old
// content is a short marker, compared byte by byte and never parsed as a PDF.
TEST(PdfOutput, FullDiskKeepsThePreviousPdf)
{
    kvo::test::DiscoPequeno disco;
    KVO_EXIGE_DISCO_PEQUENO(disco);
    const QString path = disco.pasta() + QStringLiteral("erros.pdf");
    QFile antigo(path);
    ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
    antigo.write("%PDF-1.4 antigo");
    // Closing flushes QFile's buffer, so the old content is on the disk before the space runs out.
    antigo.close();
    disco.enche();
    ErrorFixture fx(1, 2);
    const ReportOutcome r = writePdf(fx.report, path);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.error.contains(path)) << r.error.toStdString();
    disco.esvazia();
    QFile lido(path);
    ASSERT_TRUE(lido.open(QIODevice::ReadOnly));
    EXPECT_EQ(lido.readAll(), QByteArray("%PDF-1.4 antigo"));
    // A temporary output file left behind by the failed print would show up here as a second name.
    EXPECT_EQ(QDir(disco.pasta()).entryList(QDir::Files), QStringList{QStringLiteral("erros.pdf")});
}

// Selecting a range must not renumber anything: the single printed page still calls itself page 2
// and gives the total of the whole report. The default fixture is used because the report needs a
// second page.
TEST(PdfOutput, PrinterGetsThePagesOfItsRange)
{
    ErrorFixture fx;
    const QString path = scratchPath(QStringLiteral("impressora.pdf"));
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    QPageRanges range;
    range.addPage(2);
    printer.setPageRanges(range);
    const ReportOutcome r = printReport(fx.report, printer);
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    ASSERT_EQ(pdfPageCount(path), 1);
    EXPECT_TRUE(pdfText(path).contains(QRegularExpression(QStringLiteral("Pag\\. 02 de 0\\d"))));
    EXPECT_TRUE(pdfInfo(path, QStringLiteral("Page size")).endsWith(QStringLiteral("(A4)")));
}

// With no master rows the page header still prints once, with a valid page count, and the detail
// band does not. "Erro:" is a label of that band alone, so its absence proves no empty detail was
// printed.
TEST(PdfOutput, ReportWithoutDataIsABlankReport)
{
    ErrorFixture fx(0, 0);
    const QString path = scratchPath(QStringLiteral("vazio.pdf"));
    ASSERT_TRUE(writePdf(fx.report, path).ok);
    EXPECT_EQ(pdfPageCount(path), 1);
    const QString text = pdfText(path);
    EXPECT_TRUE(text.contains(QStringLiteral("Pag. 01 de 01")));
    EXPECT_FALSE(text.contains(QStringLiteral("Erro:")));
}

TEST(PdfOutput, LogoFromABlobIsStoredOnceForEveryPage)
{
    // The 64 x 32 size gives a 2:1 ratio that differs from the 3:2 box below, so stretching and
    // scaling in proportion lead to different rectangles.
    QImage logo(64, 32, QImage::Format_RGB32);
    logo.fill(QColor(0, 80, 160));
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    ASSERT_TRUE(logo.save(&buffer, "PNG"));

    ErrorFixture fx;
    TablePipeline logos(QStringLiteral("Logotipo"), {QStringLiteral("LOGO"), QStringLiteral("MOSTRA")});
    logos.addRow({png, QStringLiteral("S")});
    fx.report.addPipeline(&logos);
    Component image;
    image.kind = ComponentKind::Image;
    image.name = QStringLiteral("imgLogo");
    image.left = fromMm(120);
    image.width = fromMm(30);
    image.height = fromMm(20);
    image.pipeline = QStringLiteral("Logotipo");
    image.field = QStringLiteral("LOGO");
    image.keepAspect = true;
    // The page header repeats on every page, so the same picture is drawn once per page.
    ASSERT_TRUE(fx.report.addComponent(QStringLiteral("Cabecalho"), image));

    // Kept in proportion: 30 x 15 mm, centred in its 30 x 20 mm box.
    const auto pages = ReportRenderer::renderAll(fx.report);
    const auto it = std::find_if(pages[0].items.begin(), pages[0].items.end(),
                                 [](const PageItem &i) { return i.kind == PageItem::Kind::Image; });
    ASSERT_NE(it, pages[0].items.end());
    // At 2:1 the width of 30 mm allows a height of 15 mm, leaving 5 mm of the 20 mm box, half of
    // it above: hence the 2.5 mm. Page coordinates include the 6.35 mm margins.
    EXPECT_EQ(it->rect, QRect(fromMm(6.35 + 120), fromMm(6.35 + 2.5), fromMm(30), fromMm(15)));

    const QString path = scratchPath(QStringLiteral("logo.pdf"));
    ASSERT_TRUE(writePdf(fx.report, path).ok);
    const int pageCount = pdfPageCount(path);
    QProcess list;
    list.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), path});
    ASSERT_TRUE(list.waitForFinished(30000));
    // pdfimages prints two heading lines, skipped here, and then one row for each use of an image
    // on a page.
    const QStringList lines = QString::fromUtf8(list.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_EQ(lines.size(), pageCount);
    // Field 10, counting from zero, is the object number of the image. Equal numbers on every row
    // mean that the pages refer to one stored copy; simplified() first collapses the column
    // padding so that fields can be counted by single spaces.
    QSet<QString> objects;
    for (const QString &line : lines)
        objects.insert(line.simplified().section(u' ', 10, 10));
    EXPECT_EQ(objects.size(), 1) << lines.join(u'\n').toStdString();
}
