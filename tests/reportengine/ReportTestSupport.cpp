/*
 * Gives the report tests their common tools: building a report from XML, finding texts in laid-out
 * pages, and reading finished PDFs back. The PDF functions run poppler's command line programs
 * through one helper, so these must be installed and on the path.
 */
#include "tests/reportengine/ReportTestSupport.h"

#include "reports/engine/LayoutXml.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QProcess>

#include <gtest/gtest.h>

namespace kvo::test {

// A read error is recorded without stopping the test, which goes on with whatever layout was read.
report::Report reportFromXml(const QByteArray &xml)
{
    report::LayoutReadResult r = report::readLayout(xml);
    EXPECT_TRUE(r.ok()) << r.error.toStdString();
    return report::Report(std::move(r.layout));
}

QStringList pageTexts(const report::Page &page)
{
    QStringList out;
    for (const auto &i : page.items)
        if (i.kind == report::PageItem::Kind::Text)
            out << i.text;
    return out;
}

// The pointer leads into `page` and is good only as long as that page is neither changed nor
// destroyed.
const report::PageItem *findText(const report::Page &page, const QString &text)
{
    for (const auto &i : page.items)
        if (i.kind == report::PageItem::Kind::Text && i.text == text)
            return &i;
    return nullptr;
}

int pageWith(const std::vector<report::Page> &pages, const QString &text)
{
    for (size_t i = 0; i < pages.size(); ++i)
        if (findText(pages[i], text))
            return int(i) + 1;
    return 0;
}

namespace {

// Runs a program to its end, for at most 60 seconds. Failing to start, timing out, crashing and a
// non-zero exit code all count as a test failure and give an empty string.
QString run(const QString &program, const QStringList &args)
{
    QProcess p;
    p.start(program, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        ADD_FAILURE() << program.toStdString() << " failed: " << p.readAllStandardError().toStdString();
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

} // namespace

QString pdfText(const QString &path, bool layout, int first, int last)
{
    QStringList args;
    if (layout)
        args << QStringLiteral("-layout");
    if (first > 0)
        args << QStringLiteral("-f") << QString::number(first);
    if (last > 0)
        args << QStringLiteral("-l") << QString::number(last);
    // The final "-" makes pdftotext write to standard output, where run() reads it.
    args << path << QStringLiteral("-");
    return run(QStringLiteral("pdftotext"), args);
}

QString pdfInfo(const QString &path, const QString &field)
{
    const QString out = run(QStringLiteral("pdfinfo"), {path});
    for (const QString &line : out.split(u'\n')) {
        // The colon is part of the match, so a field name cannot match a longer one: "Pages:   5"
        // gives "5".
        if (line.startsWith(field + u':'))
            return line.mid(field.size() + 1).trimmed();
    }
    return {};
}

int pdfPageCount(const QString &path)
{
    // A missing field or a failed run gives 0.
    return pdfInfo(path, QStringLiteral("Pages")).toInt();
}

} // namespace kvo::test
