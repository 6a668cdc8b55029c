// Lays out a long report (40 detail rows a page, a group every 50 rows with
// its sum, page totals carried forward, "page n of m", a logo on every page)
// straight into a PDF, and reports pages per second and the peak memory.
//
//   bench_reportengine              runs 100 and 1,000 pages, each in a process of its own
//   bench_reportengine --pages N    one run of about N pages

#include "core/Decimal.h"
#include "reports/engine/LayoutXml.h"
#include "reports/engine/PdfOutput.h"
#include "reports/engine/Pipeline.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportRenderer.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace kvo::report;

namespace {

// Pipeline, field and group names in this text must match the tables built in runOnce. The calc
// elements over VALOR differ in where they start again: per page, per group Conta, or never, and
// calcTransp shows the sum carried over from earlier pages. Lengths fit millimetres: 197 wide plus
// two margins of 6.35 are 209.7 of the 210 of A4. The raw string has the delimiter X, so a
// parenthesis followed by a quote does not end it.
const char *const Layout = R"X(<?xml version="1.0" encoding="UTF-8"?>
<kvoReport version="1" name="Razao" masterPipeline="Lancamentos">
 <page paper="A4" orientation="portrait" marginLeft="6.35" marginTop="6.35" marginRight="6.35" marginBottom="6.35"/>
 <band kind="pageHeader" height="16">
  <image name="imgLogo" left="0" top="0" width="14" height="14" pipeline="Logotipo" field="LOGO" keepAspect="true"/>
  <label name="lblEntidade" left="16" top="0" width="140" height="6" text="PREFEITURA MUNICIPAL DE CIDADE">
   <font family="Arial" size="12" bold="true"/></label>
  <label name="lblTitulo" left="16" top="7" width="140" height="5" text="RAZÃO ANALÍTICO DAS CONTAS"/>
  <systemVariable name="svPagina" left="150" top="0" width="47" height="5" hAlign="right"
                  variable="pageSetDescription" displayFormat="Pag. 0000 de 0000"/>
  <label name="lblTransp" left="120" top="10" width="40" height="5" text="Transporte:"/>
  <calc name="calcTransp" left="160" top="10" width="37" height="5" hAlign="right" field="VALOR" carried="true"
        displayFormat="#,0.00;-#,0.00"/>
 </band>
 <band kind="columnHeader" height="6">
  <label name="lblCod" left="0" top="0" width="15" height="5" text="Código"><font family="Arial" size="8" bold="true"/></label>
  <label name="lblData" left="16" top="0" width="18" height="5" text="Data"><font family="Arial" size="8" bold="true"/></label>
  <label name="lblHist" left="36" top="0" width="90" height="5" text="Histórico"><font family="Arial" size="8" bold="true"/></label>
  <label name="lblValor" left="130" top="0" width="30" height="5" hAlign="right" text="Valor"><font family="Arial" size="8" bold="true"/></label>
  <label name="lblSaldo" left="162" top="0" width="35" height="5" hAlign="right" text="Acumulado"><font family="Arial" size="8" bold="true"/></label>
  <line name="linCab" left="0" top="5.5" width="197" height="0" position="top"/>
 </band>
 <band kind="detail" height="6">
  <dbText name="txtCod" left="0" top="0.4" width="15" height="4.5" field="CODIGO" displayFormat="000000"/>
  <dbText name="txtData" left="16" top="0.4" width="18" height="4.5" field="DATA" displayFormat="dd/mm/yyyy"/>
  <dbText name="txtHist" left="36" top="0.4" width="90" height="4.5" field="HISTORICO"/>
  <dbText name="txtValor" left="130" top="0.4" width="30" height="4.5" hAlign="right" field="VALOR"
          displayFormat="#,0.00;-#,0.00"/>
  <calc name="calcSaldo" left="162" top="0.4" width="35" height="4.5" hAlign="right" field="VALOR"
        displayFormat="#,0.00;-#,0.00"/>
 </band>
 <band kind="pageFooter" height="8">
  <line name="linRod" left="0" top="0.5" width="197" height="0" position="top"/>
  <label name="lblTotalPag" left="100" top="1" width="30" height="5" text="Total da página:"/>
  <calc name="calcPagina" left="130" top="1" width="30" height="5" hAlign="right" field="VALOR" reset="page"
        displayFormat="#,0.00;-#,0.00"/>
  <label name="lblAcum" left="0" top="1" width="40" height="5" text="TOTAL / TRANSPORTE"/>
  <calc name="calcAcum" left="162" top="1" width="35" height="5" hAlign="right" field="VALOR"
        displayFormat="#,0.00;-#,0.00"/>
 </band>
 <band kind="summary" height="8">
  <label name="lblGeral" left="0" top="1" width="40" height="5" text="TOTAL GERAL"/>
  <calc name="calcGeral" left="130" top="1" width="30" height="5" hAlign="right" field="VALOR"
        displayFormat="#,0.00;-#,0.00"/>
 </band>
 <group name="Conta" breakField="CONTA">
  <header height="6">
   <dbText name="txtConta" left="0" top="0.5" width="120" height="5" field="CONTA" displayFormat="">
    <font family="Arial" size="8" bold="true"/></dbText>
  </header>
  <footer height="6">
   <label name="lblSomaConta" left="100" top="0.5" width="30" height="5" text="Total da conta:"/>
   <calc name="calcConta" left="130" top="0.5" width="30" height="5" hAlign="right" field="VALOR" reset="group"
         resetGroup="Conta" displayFormat="#,0.00;-#,0.00"/>
  </footer>
 </group>
</kvoReport>
)X";

// A4 leaves 297 - 12.7 = 284.3 mm of height; page header, column header and page footer take 30,
// so 42 bands of 6 fit. Every 50 rows add a group header and a group footer, which brings that to
// about 40 rows.
constexpr int RowsPerPage = 40;

QByteArray logoPng()
{
    QImage img(160, 160, QImage::Format_RGB32);
    img.fill(Qt::white);
    QPainter p(&img);
    p.setBrush(QColor(0, 80, 160));
    p.drawEllipse(10, 10, 140, 140);
    // The painter has to let go of the image before it is saved.
    p.end();
    QByteArray bytes;
    QBuffer buf(&bytes);
    buf.open(QIODevice::WriteOnly);
    img.save(&buf, "PNG");
    return bytes;
}

// VmHWM is the highest resident size the process has reached, in kB; it does not go down when
// memory is freed. A line like VmHWM: 51200 kB gives 51200. Where /proc or the entry is missing
// the result is -1.
long peakKb()
{
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : f.readAll().split('\n'))
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    return -1;
}

// Returns the exit code of the child process: 0 done, 2 layout unreadable, 3 PDF not written. On
// success it prints just one line of six numbers, which main takes apart by position, so nothing
// else may go to standard output.
int runOnce(int pages)
{
    QTemporaryDir dir;
    LayoutReadResult layout = readLayout(Layout);
    if (!layout.ok()) {
        std::fprintf(stderr, "layout: %s\n", layout.error.toLocal8Bit().constData());
        return 2;
    }
    Report report(std::move(layout.layout));
    TablePipeline logo(QStringLiteral("Logotipo"), {QStringLiteral("LOGO"), QStringLiteral("MOSTRA")});
    logo.addRow({logoPng(), QStringLiteral("S")});
    TablePipeline rows(QStringLiteral("Lancamentos"),
                       {QStringLiteral("CODIGO"), QStringLiteral("DATA"), QStringLiteral("HISTORICO"),
                        QStringLiteral("CONTA"), QStringLiteral("VALOR")});
    const int count = pages * RowsPerPage;
    // Row i = 50 starts the second account, 00001, as i / 50 changes; rows come out ordered by
    // CONTA, so each account forms one unbroken group. Every seventh row is negative: i = 7 gives
    // -(1000 + 259) units, which is -12.59. Dates start again after 365 rows.
    for (int i = 0; i < count; ++i)
        rows.addRow(
            {i + 1, QDate(2021, 1, 1).addDays(i % 365),
             QStringLiteral("Pagamento do empenho %1 referente ao fornecedor %2").arg(i + 1).arg(i % 97),
             QStringLiteral("1.1.1.1.1.%1 - Banco conta movimento").arg(i / 50, 5, 10, QChar(u'0')),
             QVariant::fromValue(kvo::Decimal::fromUnits((i % 7 == 0 ? -1 : 1) * (1000 + i * 37 % 900000), 2))});
    // The report is given addresses, so both tables must stay in place until the PDF and the
    // layout pass below are done.
    report.addPipeline(&logo);
    report.addPipeline(&rows);
    // Read after the rows exist, so the later difference shows what printing adds and not the
    // data.
    const long beforeKb = peakKb();

    const QString path = dir.filePath(QStringLiteral("razao.pdf"));
    QElapsedTimer t;
    t.start();
    const ReportOutcome r = writePdf(report, path);
    const double seconds = t.nsecsElapsed() / 1e9;
    if (!r) {
        std::fprintf(stderr, "pdf: %s\n", r.error.toLocal8Bit().constData());
        return 3;
    }
    // Pages are counted by pdfinfo from the finished file, outside the timed span. Without its
    // Pages line made stays 0.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), {path});
    info.waitForFinished(60000);
    int made = 0;
    for (const QByteArray &line : info.readAllStandardOutput().split('\n'))
        if (line.startsWith("Pages:"))
            made = line.mid(6).trimmed().toInt();
    // Taken before the layout pass, so that the second renderer cannot raise it; pdfinfo is a
    // process of its own and does not count.
    const long peak = peakKb();

    // The layout alone (both passes), without painting.
    t.restart();
    {
        ReportRenderer renderer(report);
        Page page;
        while (renderer.nextPage(page)) {
        }
    }
    const double layoutSeconds = t.nsecsElapsed() / 1e9;
    std::printf("%d %.3f %ld %ld %lld %.3f\n", made, seconds, beforeKb, peak, QFileInfo(path).size(), layoutSeconds);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Has to be set before QGuiApplication is built, which picks the platform then; offscreen
    // needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    // Index 0 is the program itself, so only a later position counts as the option.
    const int at = int(args.indexOf(QStringLiteral("--pages")));
    if (at > 0 && at + 1 < args.size())
        return runOnce(args[at + 1].toInt());

    std::printf("%-7s %-7s %-9s %-9s %-15s %-9s %-14s %-8s\n", "asked", "pages", "seconds", "pages/s", "layout pages/s",
                "peak MB", "while print MB", "PDF MB");
    // A peak never falls within a process, so the 1,000 pages need a fresh one to be measured
    // apart from the 100.
    for (int pages : {100, 1000}) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--pages"), QString::number(pages)});
        // -1 waits without limit. A child that could not start also ends up in this branch.
        if (!child.waitForFinished(-1) || child.exitCode() != 0) {
            std::fprintf(stderr, "run of %d pages failed: %s\n", pages, child.readAllStandardError().constData());
            return 1;
        }
        // Order: pages, seconds, kB before, kB peak, PDF bytes, layout seconds. value() gives an
        // empty text for a missing entry, which converts to 0.
        const QList<QByteArray> f = child.readAllStandardOutput().trimmed().split(' ');
        const int made = f.value(0).toInt();
        const double secs = f.value(1).toDouble();
        const double beforeMb = f.value(2).toDouble() / 1024;
        const double peakMb = f.value(3).toDouble() / 1024;
        std::printf("%-7d %-7d %-9.2f %-9.1f %-15.1f %-9.1f %-14.1f %-8.2f\n", pages, made, secs, made / secs,
                    made / f.value(5).toDouble(), peakMb, peakMb - beforeMb, f.value(4).toDouble() / 1048576.0);
    }
    return 0;
}
