/*
 * Turns a JSON list of sheets into a workbook file, and reads files back as bytes. For .xls the
 * JSON is piped to a Python script; for .xlsx it is walked here and written through libxlsxwriter.
 * The ASSERT macros in both writers return only from the writer itself, so the calling test
 * continues after a failure.
 */
#include "tests/registers/PlanilhaTeste.h"

#include "tests/support/TestDatabase.h"

#include <QFile>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>

#include <gtest/gtest.h>
#include <xlsxwriter.h>

namespace kvo::test {

namespace {

// Debian's interpreter, where python3-xlwt is installed; another python3
// earlier on the PATH may lack the module.
QString python()
{
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}

void escreveXls(const QString &caminho, const QJsonArray &folhas)
{
    QProcess p;
    p.start(python(), {sourceDir() + QStringLiteral("/tests/registers/data/make_workbook.py"), caminho});
    ASSERT_TRUE(p.waitForStarted()) << "python3 did not start";
    p.write(QJsonDocument(folhas).toJson(QJsonDocument::Compact));
    // Signals the end of the input; a script reading up to it would otherwise wait until the
    // timeout below.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(60000));
    // The script's error output becomes the failure message.
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

void escreveXlsx(const QString &caminho, const QJsonArray &folhas)
{
    const QByteArray nome = QFile::encodeName(caminho);
    lxw_workbook *livro = workbook_new(nome.constData());
    ASSERT_NE(livro, nullptr);
    for (const QJsonValue &f : folhas) {
        const QByteArray titulo = f.toObject().value(QStringLiteral("name")).toString().toUtf8();
        lxw_worksheet *folha = workbook_add_worksheet(livro, titulo.constData());
        const QJsonArray linhas = f.toObject().value(QStringLiteral("rows")).toArray();
        // libxlsxwriter counts from 0, so index 0 is row 1. An empty row writes nothing but still
        // takes its place.
        for (qsizetype l = 0; l < linhas.size(); ++l) {
            const QJsonArray celulas = linhas[l].toArray();
            for (qsizetype c = 0; c < celulas.size(); ++c) {
                const QJsonValue v = celulas[c];
                // A null matches neither branch, so its cell is never written and later columns
                // keep their positions.
                if (v.isString())
                    worksheet_write_string(folha, lxw_row_t(l), lxw_col_t(c), v.toString().toUtf8().constData(),
                                           nullptr);
                else if (v.isDouble())
                    worksheet_write_number(folha, lxw_row_t(l), lxw_col_t(c), v.toDouble(), nullptr);
            }
        }
    }
    // Closing writes the file, so errors in saving appear here.
    ASSERT_EQ(workbook_close(livro), LXW_NO_ERROR);
}

} // namespace

void escrevePlanilha(const QString &caminho, const QJsonArray &folhas, FormatoPlanilha formato)
{
    if (formato == FormatoPlanilha::Xls)
        escreveXls(caminho, folhas);
    else
        escreveXlsx(caminho, folhas);
}

// An unreadable file and an empty one both give an empty array.
QByteArray conteudo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        return QByteArray();
    return f.readAll();
}

} // namespace kvo::test
