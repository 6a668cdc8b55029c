/*
 * Builds the demo workbook with a Python script, imports it through ImportacaoTabelasKvo and
 * checks the resulting table files against the codes held by the demo database. The script writes
 * the .xls into the installation's folder, the import turns it into the files named by dm's
 * Arq...XML members, and codigos loads one of those as a set while coluna reads the matching
 * database column. Both sides pass through SoDigitos, so punctuation in a code does not affect the
 * comparison. The steps depend on their order, since each reads what the one before produced.
 */
#include "core/Formatacao.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/SqlQuery.h"
#include "registers/TabelasKvo.h"
#include "tests/support/MessageRecorder.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestInstalacao.h"

#include <QFile>
#include <QProcess>
#include <QSet>

#include <gtest/gtest.h>

using namespace kvo;

namespace {

// The digits of the codes of a table file for 2026 (analytic rows only when
// the table has TIPO).
QSet<QString> codigos(const QString &caminho)
{
    data::ClientDataSet c;
    CarregaTabelaKvo(c, caminho, QStringLiteral("2026"));
    QSet<QString> r;
    for (c.first(); !c.eof(); c.next())
        if (!c.findField(QStringLiteral("TIPO")) || c.fieldByName(QStringLiteral("TIPO")).asString() == u"1")
            r.insert(SoDigitos(c.fieldByName(QStringLiteral("CODIGO")).asString()));
    return r;
}

QStringList coluna(const QString &sql)
{
    QStringList r;
    // Reads through dm's connection, so criaTdm must have run before this is called.
    data::SqlQuery q(dm->Conexao, sql);
    for (q.open(); !q.eof(); q.next())
        r << SoDigitos(q.field(0).asString());
    q.close();
    // An empty list would let the caller's loop pass without comparing anything, so it counts as a
    // failure here.
    EXPECT_FALSE(r.isEmpty()) << sql.toStdString();
    return r;
}

} // namespace

// The demo installation's workbook holds every court code the demo database
// relates to, so the demo shows related codes as valid.
TEST(DemoWorkbook, CoversTheCourtCodesOfTheDemoDatabase)
{
    kvo::test::MessageRecorder caixas;
    kvo::test::TestInstalacao inst;
    inst.criaTdm();
    const QString planilha = inst.pastaMorvix() + QStringLiteral("Plano_de_Contas_PCASP_QZ.xls");
    QProcess p;
    // Prefers the system interpreter by its full path and otherwise leaves the lookup of python3
    // to the search path.
    p.start(QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                              : QStringLiteral("python3"),
            {kvo::test::sourceDir() + QStringLiteral("/scripts/make-demo-workbook.py"), planilha});
    // Waits up to 60000 ms, one minute. The exit code means something once the process has ended,
    // so this has to come first.
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    ImportacaoTabelasKvo imp;
    ASSERT_EQ(imp.executa(planilha, inst.pastaMorvix()), ResultadoImportacao::Sucesso);

    const QSet<QString> plano = codigos(inst.pastaMorvix() + dm->ArqPlanoXML);
    for (const QString &c : coluna(QStringLiteral("SELECT DISTINCT CODIGO_KVO FROM CONPLA_KVO WHERE CODIGO_KVO IS "
                                                  "NOT NULL AND CODIGO_KVO <> '9.9.9.9.9.99.99'")))
        EXPECT_TRUE(plano.contains(c)) << "chart " << c.toStdString();
    EXPECT_FALSE(plano.contains(QStringLiteral("99999999999")));
    const QSet<QString> receita = codigos(inst.pastaMorvix() + dm->ArqEspRecXML);
    for (const QString &c : coluna(QStringLiteral("SELECT DISTINCT COD_KVO FROM RECDIS WHERE COD_KVO IS NOT NULL")))
        EXPECT_TRUE(receita.contains(c)) << "revenue " << c.toStdString();
    const QSet<QString> despesa = codigos(inst.pastaMorvix() + dm->ArqEspDesXML);
    // A row is checked by COD_KVO, or by BALCO_KVO where COD_KVO is null.
    for (const QString &c :
         coluna(QStringLiteral("SELECT DISTINCT COALESCE(COD_KVO, BALCO_KVO) FROM DESDIS WHERE EXTRA = 'N'")))
        EXPECT_TRUE(despesa.contains(c)) << "expense " << c.toStdString();
    const QSet<QString> fontes = codigos(inst.pastaMorvix() + dm->ArqFontRecXML);
    for (const QString &c : coluna(QStringLiteral("SELECT FONCODIGOKVO FROM FONCODIGO WHERE FONCODIGOKVO IS NOT NULL")))
        EXPECT_TRUE(fontes.contains(c)) << "source " << c.toStdString();
}
