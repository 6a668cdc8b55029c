// Lays the fonts report out and writes its pages as text, with the font
// families the machine's font database lists. The fonts test runs it with the
// machine's fonts and with none, and compares.

#include "core/Fontes.h"
#include "reports/engine/Pipeline.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportRenderer.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QTextStream>

#include <cstdio>
#include <exception>

using namespace kvo::report;

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while the application object is built, so this has to be set
    // first. The offscreen plugin needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    try {
        kvo::registraFontes();
        Report report = Report::fromResource(QStringLiteral(":/reportengine/Fontes.xml"));
        // The sentence is repeated 1 + i % 3 times, so row 1 holds it twice, row 2 three times and
        // row 3 once.
        TablePipeline linhas(QStringLiteral("Linhas"), {QStringLiteral("TEXTO")});
        for (int i = 1; i <= 60; ++i)
            linhas.addRow({QStringLiteral("Linha %1: empenho liquidado e pago ao fornecedor, com retenção de ISS "
                                          "e INSS sobre o valor bruto da nota fiscal")
                               .arg(i)
                               .repeated(1 + i % 3)});
        report.addPipeline(&linhas);
        const std::vector<Page> pages = ReportRenderer::renderAll(report);
        QTextStream out(stdout);
        // The families stay on a line of their own because the test drops the first line before it
        // compares pages.
        out << "families " << QFontDatabase::families().join(u'|') << '\n';
        for (const Page &p : pages) {
            out << "page " << p.number << ' ' << p.width << 'x' << p.height << '\n';
            for (const PageItem &i : p.items) {
                // QFontInfo describes the font Qt really matched, while i.font holds the request.
                const QFontInfo fi(i.font);
                out << int(i.kind) << ' ' << i.rect.x() << ',' << i.rect.y() << ',' << i.rect.width() << ','
                    << i.rect.height();
                // Family, style and pixel size are joined by slashes, and the test searches for
                // pieces such as " Liberation Sans/Bold/".
                if (i.kind == PageItem::Kind::Text)
                    out << ' ' << fi.family() << '/' << fi.styleName() << '/' << fi.pixelSize() << ' ' << i.text;
                out << '\n';
            }
        }
    } catch (const std::exception &e) {
        // The test expects exit code 0 and prints this text when it gets another.
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    return 0;
}
