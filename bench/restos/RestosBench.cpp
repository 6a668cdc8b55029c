// The carried-over commitments analysis on a big city's database, and its
// report of every commitment, against a plain fetch of the rows of the
// analysis' statements through the same driver.
//
//   bench_restos [--repeticoes N] [--pasta DIR]
//
// The database is a copy of the template filled by bench/generator's
// gera_base.sql (30,000 commitments with liquidations, payments among bank
// accounts and annulments) and restos_base.sql (two thirds of them carried
// over from 2024 and 2025). It prints the best wall times of the analysis,
// of the report (analysis, grouping and every page laid out to PDF) and of
// the plain fetch, their ratio and the statements per analysis.

#include "core/Fontes.h"
#include "core/data/Connection.h"
#include "core/data/DataErrors.h"
#include "core/data/SqlQuery.h"
#include "reports/engine/PdfOutput.h"
#include "reports/restos/RelatorioRestos.h"
#include "reports/restos/RestosAPagar.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>

using namespace kvo;
using namespace kvo::restos;
using namespace Qt::StringLiterals;

namespace {

void falha(const QString &texto)
{
    std::fprintf(stderr, "bench_restos: %s\n", texto.toLocal8Bit().constData());
    std::exit(1);
}

void isql(const QString &banco, const QString &script)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(u"isql-fb"_s, {u"-q"_s, u"-bail"_s, u"-ch"_s, u"UTF8"_s, u"-user"_s, u"SYSDBA"_s, u"-i"_s, script, banco});
    if (!p.waitForFinished(30 * 60 * 1000) || p.exitCode() != 0)
        falha(u"isql-fb: "_s + QString::fromUtf8(p.readAll()));
}

} // namespace

int corre(int argc, char **argv);

int main(int argc, char **argv)
{
    try {
        return corre(argc, argv);
    } catch (const data::DatabaseError &e) {
        falha(e.databaseText() + u"\n"_s + e.statement().left(300));
    }
    return 1;
}

int corre(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registraFontes();
    int repeticoes = 3;
    QString pastaDada;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"--repeticoes"_s)
            repeticoes = std::max(1, args[i + 1].toInt());
        else if (args[i] == u"--pasta"_s)
            pastaDada = args[i + 1];
    }
    QTemporaryDir temporaria(QDir::tempPath() + u"/kvoqz-bench-restos-XXXXXX"_s);
    const QString raiz = pastaDada.isEmpty() ? temporaria.path() : pastaDada;
    QDir().mkpath(raiz);
    const QString banco = raiz + u"/RESTOS2026.FDB"_s;
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        qputenv("FIREBIRD_LOCK", (raiz + u"/fblock"_s).toLocal8Bit());
    QDir().mkpath(qEnvironmentVariable("FIREBIRD_LOCK"));

    QElapsedTimer relogio;
    relogio.start();
    if (!QFile::exists(banco)) {
        if (!QFile::copy(QStringLiteral(KVO_BENCH_TEMPLATE_DB), banco))
            falha(u"cannot copy the template database"_s);
        QFile::setPermissions(banco, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        isql(banco, QStringLiteral(KVO_BENCH_GERADOR_DIR) + u"/gera_base.sql"_s);
        isql(banco, QStringLiteral(KVO_BENCH_SOURCE_DIR) + u"/restos_base.sql"_s);
    }
    std::printf("base sintética pronta em %.1f s\n", relogio.elapsed() / 1000.0);

    data::ConnectionSettings s;
    s.databaseName = banco;
    // The program's own user, as the generator's bench connects.
    s.userName = u"QTMQIRA8"_s;
    const QString senha = qEnvironmentVariable("KVO_TEST_DB_PASSWORD");
    s.password = senha.isEmpty() ? u"kvoqz"_s : senha;
    data::Connection conexao(s);

    OpcoesRestos opcoes;
    auto menor = [](qint64 atual, qint64 novo) { return atual < 0 ? novo : std::min(atual, novo); };
    qint64 melhorAnalise = -1, melhorRelatorio = -1, melhorBusca = -1;
    size_t linhas = 0;
    int consultas = 0, paginas = 0;
    std::vector<AnaliseRestos::Consulta> registro;
    const QString pdf = raiz + u"/restos.pdf"_s;
    for (int r = 0; r < repeticoes; ++r) {
        relogio.restart();
        AnaliseRestos analise(&conexao);
        analise.executa(opcoes);
        melhorAnalise = menor(melhorAnalise, relogio.nsecsElapsed());
        linhas = analise.linhas().size();
        consultas = analise.consultas();
        registro = analise.registro();

        relogio.restart();
        AnaliseRestos deNovo(&conexao);
        deNovo.executa(opcoes);
        RelatorioRestos relatorio(u"QV"_s);
        relatorio.MontaAgrupamento(montaAgrupamento({u"Entidade"_s, u"Ficha"_s}));
        relatorio.defineTitulo(u"Restos a Pagar Inscritos e Pagos no Exercício"_s);
        relatorio.defineLinhas(deNovo.linhas());
        report::TablePipeline logo(u"DBLogo"_s, {u"LOGO"_s});
        report::TablePipeline cliente(u"DBCliente"_s, {u"MEXER"_s});
        cliente.addRow({u"2026"_s});
        relatorio.Relatorio.addPipeline(&logo);
        relatorio.Relatorio.addPipeline(&cliente);
        const report::ReportOutcome saida = report::writePdf(relatorio.Relatorio, pdf);
        if (!saida.ok)
            falha(u"report: "_s + saida.error);
        melhorRelatorio = menor(melhorRelatorio, relogio.nsecsElapsed());

        relogio.restart();
        for (const AnaliseRestos::Consulta &c : registro) {
            data::SqlQuery q(&conexao, c.sql);
            q.params() = c.parametros;
            q.open();
            const int colunas = q.fieldCount();
            for (; !q.eof(); q.next())
                for (int i = 0; i < colunas; ++i)
                    (void)q.value(i);
        }
        melhorBusca = menor(melhorBusca, relogio.nsecsElapsed());
    }
    QProcess info;
    info.start(u"pdfinfo"_s, {pdf});
    info.waitForFinished(30000);
    for (const QString &l : QString::fromUtf8(info.readAllStandardOutput()).split(u'\n'))
        if (l.startsWith(u"Pages:"_s))
            paginas = l.mid(6).trimmed().toInt();

    std::printf("empenhos na análise: %zu; consultas por análise: %d; páginas do relatório: %d\n", linhas, consultas,
                paginas);
    std::printf("análise: %.3f s\n", melhorAnalise / 1e9);
    std::printf("relatório (análise + PDF): %.3f s\n", melhorRelatorio / 1e9);
    std::printf("busca simples das mesmas consultas: %.3f s\n", melhorBusca / 1e9);
    std::printf("razão relatório / busca: %.2f\n", double(melhorRelatorio) / double(melhorBusca));
    return 0;
}
