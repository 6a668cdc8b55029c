/*
 * Checks that reports print with the program's own fonts, whatever the machine has installed. One
 * test maps requested font names to shipped families and asks Qt what they resolve to. Another
 * runs the probe program twice, with the machine's font configuration and with an empty one, and
 * compares the pages it writes. The last writes a PDF and reads the embedded fonts back with the
 * pdffonts tool, which must be installed.
 */
#include "core/Fontes.h"
#include "reports/engine/PdfOutput.h"
#include "reports/engine/Pipeline.h"
#include "reports/engine/Report.h"
#include "tests/reportengine/ReportTestSupport.h"

#include <QFile>
#include <QFontInfo>
#include <QProcess>

#include <gtest/gtest.h>

using namespace kvo;
using namespace kvo::report;

namespace {

// The probe's pages; its first line lists the families it could see.
QString probe(const QProcessEnvironment &env)
{
    QProcess p;
    p.setProcessEnvironment(env);
    p.start(QStringLiteral(KVO_FONT_PROBE), {});
    // EXPECT is used because gtest's ASSERT macros return without a value and so cannot stand in a
    // function that returns a QString.
    EXPECT_TRUE(p.waitForFinished(120000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    return QString::fromUtf8(p.readAllStandardOutput());
}

// A font configuration with no font folder: the machine's fonts are gone.
QString emptyFontConfig()
{
    const QString path = test::scratchPath(QStringLiteral("sem-fontes.conf"));
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The configuration names a cache folder of its own and no font folder. f closes when the
    // function returns, so the content is on disk before the probe starts.
    f.write("<?xml version=\"1.0\"?>\n<!DOCTYPE fontconfig SYSTEM \"fonts.dtd\">\n<fontconfig><cachedir>" +
            test::scratchPath(QStringLiteral("fc-cache")).toUtf8() + "</cachedir></fontconfig>\n");
    return path;
}

} // namespace

TEST(FontesDoPrograma, NamesMapToShippedFamiliesThatResolve)
{
    const struct
    {
        const char16_t *name;
        const char16_t *family;
    } cases[] = {
        {u"Courier New", u"Liberation Mono"},       {u" ARIAL ", u"Liberation Sans"},
        {u"Times New Roman", u"Liberation Serif"},  {u"Arial Narrow", u"Liberation Sans Narrow"},
        {u"Helvetica", u"Liberation Sans"},         {u"MS Sans Serif", u"DejaVu Sans"},
        {u"Draft 10cpi", u"DejaVu Sans Mono"},      {u"Bookman Old Style Serif", u"DejaVu Serif"},
        {u"Fonte Que Ninguem Tem", u"DejaVu Sans"}, {u"", u"Liberation Sans"},
        {u"Liberation Mono", u"Liberation Mono"},   {u"Nimbus Mono PS", u"Liberation Mono"},
    };
    for (const auto &c : cases) {
        const QString name = QString::fromUtf16(c.name);
        const QString family = QString::fromUtf16(c.family);
        EXPECT_EQ(familiaFonte(name), family) << name.toStdString();
        EXPECT_TRUE(familiasFontes().contains(family));
        // The mapping alone would pass with a font that is not loaded. QFontInfo reports what Qt
        // really matched, so a fallback to another family fails here.
        EXPECT_EQ(QFontInfo(fonteDoPrograma(name, 9)).family(), family) << name.toStdString();
    }
}

TEST(FontesDoPrograma, PagesAreTheSameWithAndWithoutTheMachinesFonts)
{
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    const QString withMachine = probe(env);
    env.insert(QStringLiteral("FONTCONFIG_FILE"), emptyFontConfig());
    // These variables can also steer where fontconfig looks for its files, so they are removed to
    // leave the empty configuration in charge.
    env.remove(QStringLiteral("FONTCONFIG_PATH"));
    env.remove(QStringLiteral("FONTCONFIG_SYSROOT"));
    const QString bare = probe(env);

    // The bare run saw nothing but the program's own fonts (and the generic
    // names the font database always lists).
    const QString familiesLine = bare.section(u'\n', 0, 0);
    // The prefix must be there because mid(9) below cuts exactly the nine characters of "families
    // ".
    ASSERT_TRUE(familiesLine.startsWith(u"families "));
    const QStringList generic{QStringLiteral("Monospace"), QStringLiteral("Sans Serif"), QStringLiteral("Serif")};
    for (const QString &f : familiesLine.mid(9).split(u'|', Qt::SkipEmptyParts))
        EXPECT_TRUE(familiasFontes().contains(f) || generic.contains(f)) << f.toStdString();

    // The family lists of the two runs may differ, so the comparison starts at the second line.
    const QString pages = withMachine.section(u'\n', 1);
    EXPECT_EQ(pages, bare.section(u'\n', 1));
    // The first page line now opens the text and has no line break before it. Two matches
    // therefore mean at least three pages.
    EXPECT_GE(pages.count(QStringLiteral("\npage ")), 2);
    for (const char16_t *used : {u" Liberation Mono/Regular/", u" Liberation Sans/Bold/", u" Liberation Serif/Italic/",
                                 u" Liberation Sans Narrow/Regular/", u" DejaVu Sans/Book/"})
        EXPECT_TRUE(pages.contains(QString::fromUtf16(used))) << QString::fromUtf16(used).toStdString();
}

TEST(FontesDoPrograma, PdfEmbedsTheProgramsFonts)
{
    Report report = Report::fromResource(QStringLiteral(":/reportengine/Fontes.xml"));
    TablePipeline linhas(QStringLiteral("Linhas"), {QStringLiteral("TEXTO")});
    linhas.addRow({QStringLiteral("Empenho liquidado — R$ 1.234,56 (ação, exercício)")});
    report.addPipeline(&linhas);
    const QString path = test::scratchPath(QStringLiteral("fontes.pdf"));
    ASSERT_TRUE(writePdf(report, path).ok);

    QProcess p;
    p.start(QStringLiteral("pdffonts"), {path});
    ASSERT_TRUE(p.waitForFinished(60000));
    // The first two lines of the tool's output are the column titles and a row of dashes.
    const QStringList rows = QString::fromUtf8(p.readAllStandardOutput()).split(u'\n', Qt::SkipEmptyParts).mid(2);
    ASSERT_FALSE(rows.isEmpty());
    QStringList names;
    for (const QString &row : rows) {
        // A font type may be several words, such as "CID TrueType", so columns are counted from
        // the end. A row ending in "yes yes yes 12 0" has emb at size - 5, since the object ID
        // takes two columns.
        const QStringList cols = row.simplified().split(u' ');
        ASSERT_GE(cols.size(), 5) << row.toStdString();
        names << cols[0];
        // name type... emb sub uni object ID: "emb" is the fifth column from the end
        EXPECT_EQ(cols[cols.size() - 5], u"yes") << row.toStdString();
    }
    const QString all = names.join(u' ');
    // Embedded subsets carry a tag before the font name, so the names are searched for and not
    // compared whole.
    for (const char16_t *f : {u"LiberationMono", u"LiberationSans-Bold", u"LiberationSerif-Italic", u"DejaVuSans"})
        EXPECT_TRUE(all.contains(QString::fromUtf16(f))) << all.toStdString();
    EXPECT_FALSE(all.contains(u"Nimbus")) << all.toStdString();
}
