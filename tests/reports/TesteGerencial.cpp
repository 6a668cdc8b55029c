/*
 * Builds and tears down the state the management report tests run in, and gives them helpers to
 * sign a user in and read results back. The session variables are global, so SetUp and TearDown
 * set them around each test. Reports are checked as text: rows joined with bars, or a PDF passed
 * through pdftotext.
 */
#include "tests/reports/TesteGerencial.h"

#include "core/Decimal.h"
#include "core/Sessao.h"

#include <QProcess>

namespace kvo::test {

TesteGerencial::TesteGerencial(QString fixture)
    : m_fixture(std::move(fixture))
{}

void TesteGerencial::SetUp()
{
    // The fixture goes in before the data module is created, and the layouts come after it;
    // TearDown goes the other way.
    inst.execIsql(m_fixture);
    inst.criaTdm();
    relatorios = std::make_unique<TdmRelatorios>();
    caixas.clear();
    entra(QStringLiteral("MASTER"));
}

void TesteGerencial::TearDown()
{
    relatorios.reset();
    inst.destroiTdm();
    SessaoNomeUsuario.clear();
    SessaoCodigoUsuario.clear();
    EntidadeUnica = false;
    CodigoEntidadeUnica.clear();
}

void TesteGerencial::entra(const QString &nome, const QString &codigo)
{
    SessaoLogin = nome;
    SessaoNomeUsuario = nome;
    SessaoCodigoUsuario = codigo;
}

QString TesteGerencial::saida(const QString &programa, const QStringList &argumentos)
{
    QProcess p;
    p.start(programa, argumentos);
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString TesteGerencial::pdfTexto(const QString &pdf, int pagina)
{
    QStringList args{QStringLiteral("-layout")};
    if (pagina > 0)
        args << QStringLiteral("-f") << QString::number(pagina) << QStringLiteral("-l") << QString::number(pagina);
    return saida(QStringLiteral("pdftotext"), args << pdf << QStringLiteral("-"));
}

QStringList TesteGerencial::linhas(report::TablePipeline &p, std::initializer_list<const char *> textos,
                                   std::initializer_list<const char *> valores)
{
    QStringList r;
    // Moves the cursor of `p` and leaves it past the last row, so callers must reposition before
    // reading fields.
    for (p.first(); !p.eof(); p.next()) {
        QStringList l;
        for (const char *c : textos)
            l << p.value(p.fieldIndex(QString::fromLatin1(c))).toString();
        for (const char *c : valores)
            l << p.value(p.fieldIndex(QString::fromLatin1(c))).value<Decimal>().toString();
        r << l.join(u'|');
    }
    return r;
}

} // namespace kvo::test
