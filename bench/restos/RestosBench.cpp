// The carried-over commitments analysis on a big city's database, and its
// report of every commitment, against a plain fetch of the rows of the
// analysis' statements through the same driver.
//
//   bench_restos [--rodadas N] [--empenhos N] [--pasta DIR] [--uma analise|relatorio]
//
// The database is a copy of the template filled by bench/generator's
// gera_base.sql (30,000 commitments with liquidations, payments among bank
// accounts and annulments; --empenhos takes another count, as 10000 or
// 90000) and restos_base.sql (two thirds of them carried over from 2024 and
// 2025). After a warm-up round it runs, round by round in turning order, the
// analysis alone, the report (analysis, grouping and every page laid out to
// PDF) and the plain fetch, and prints their best and median times, their
// ratios to the fetch, the statements per analysis and the peak memory of a
// process that runs the analysis alone and of one that runs the report
// alone (the program itself, with --uma, as a profiler runs it too). With
// --pasta the database and the last PDF stay in DIR.

#include "bench/Rodadas.h"
#include "core/Fontes.h"
#include "core/data/Connection.h"
#include "core/data/DataErrors.h"
#include "core/data/SqlQuery.h"
#include "reports/engine/PdfOutput.h"
#include "reports/restos/RelatorioRestos.h"
#include "reports/restos/RestosAPagar.h"

#include <QApplication>
#include <QDir>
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

namespace {

// gera_base.sql with another number of commitments (50 a sheet at most).
QString scriptGerador(const QString &pasta, int empenhos)
{
    QFile f(QStringLiteral(KVO_BENCH_GERADOR_DIR) + u"/gera_base.sql"_s);
    if (!f.open(QIODevice::ReadOnly))
        falha(u"cannot read gera_base.sql"_s);
    QString sql = QString::fromUtf8(f.readAll());
    if (empenhos != 30000)
        sql.replace(u"WHILE (J < 17 AND I < 30000)"_s, u"WHILE (J < 51 AND I < %1)"_s.arg(empenhos));
    const QString caminho = pasta + u"/gera_base.sql"_s;
    QFile saida(caminho);
    if (!saida.open(QIODevice::WriteOnly | QIODevice::Truncate) || saida.write(sql.toUtf8()) < 0)
        falha(u"cannot write "_s + caminho);
    return caminho;
}

} // namespace

int corre(int argc, char **argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    registraFontes();
    int rodadas = 5;
    int empenhos = 30000;
    QString pastaDada, uma;
    const QStringList args = app.arguments();
    for (int i = 1; i + 1 < args.size(); ++i) {
        if (args[i] == u"--rodadas"_s || args[i] == u"--repeticoes"_s)
            rodadas = std::max(1, args[i + 1].toInt());
        else if (args[i] == u"--empenhos"_s)
            empenhos = std::clamp(args[i + 1].toInt(), 100, 90000);
        else if (args[i] == u"--pasta"_s)
            pastaDada = args[i + 1];
        else if (args[i] == u"--uma"_s)
            uma = args[i + 1];
    }
    QTemporaryDir temporaria(QDir::tempPath() + u"/kvoqz-bench-restos-XXXXXX"_s);
    const QString raiz = pastaDada.isEmpty() ? temporaria.path() : pastaDada;
    QDir().mkpath(raiz);
    const QString banco = raiz + (empenhos == 30000 ? u"/RESTOS2026.FDB"_s : u"/RESTOS2026_%1.FDB"_s.arg(empenhos));
    if (qEnvironmentVariableIsEmpty("FIREBIRD_LOCK"))
        qputenv("FIREBIRD_LOCK", (raiz + u"/fblock"_s).toLocal8Bit());
    QDir().mkpath(qEnvironmentVariable("FIREBIRD_LOCK"));

    QElapsedTimer relogio;
    relogio.start();
    if (!QFile::exists(banco)) {
        if (!QFile::copy(QStringLiteral(KVO_BENCH_TEMPLATE_DB), banco))
            falha(u"cannot copy the template database"_s);
        QFile::setPermissions(banco, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        isql(banco, scriptGerador(raiz, empenhos));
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
    size_t linhas = 0;
    int consultas = 0;
    std::vector<AnaliseRestos::Consulta> registro;
    auto analisa = [&] {
        AnaliseRestos analise(&conexao);
        analise.executa(opcoes);
        linhas = analise.linhas().size();
        consultas = analise.consultas();
        registro = analise.registro();
    };
    const QString pdf = raiz + u"/restos.pdf"_s;
    bench::Rodadas rodada;
    const int busca = rodada.adiciona(u"busca simples das mesmas consultas"_s, [&] {
        for (const AnaliseRestos::Consulta &c : registro) {
            data::SqlQuery q(&conexao, c.sql);
            q.params() = c.parametros;
            q.open();
            const int colunas = q.fieldCount();
            for (; !q.eof(); q.next())
                for (int i = 0; i < colunas; ++i)
                    (void)q.value(i);
        }
    });
    const int soAnalise = rodada.adiciona(u"análise"_s, analisa);
    const int comPdf = rodada.adiciona(u"relatório (análise + PDF)"_s, [&] {
        AnaliseRestos analise(&conexao);
        analise.executa(opcoes);
        RelatorioRestos relatorio(u"QV"_s);
        relatorio.MontaAgrupamento(montaAgrupamento({u"Entidade"_s, u"Ficha"_s}));
        relatorio.defineTitulo(u"Restos a Pagar Inscritos e Pagos no Exercício"_s);
        relatorio.defineLinhas(analise.tomaLinhas());
        report::TablePipeline logo(u"DBLogo"_s, {u"LOGO"_s});
        report::TablePipeline cliente(u"DBCliente"_s, {u"MEXER"_s});
        cliente.addRow({u"2026"_s});
        relatorio.Relatorio.addPipeline(&logo);
        relatorio.Relatorio.addPipeline(&cliente);
        const report::ReportOutcome saida = report::writePdf(relatorio.Relatorio, pdf);
        if (!saida.ok)
            falha(u"report: "_s + saida.error);
    });
    if (!uma.isEmpty()) {
        // One measure alone in this process, for its peak memory.
        rodada.medida(uma == u"relatorio"_s ? comPdf : soAnalise).corre();
        std::printf("pico de memória: %.1f MB\n", bench::picoMemoriaMb());
        return 0;
    }
    analisa();
    rodada.corre(rodadas);

    int paginas = 0;
    QProcess info;
    info.start(u"pdfinfo"_s, {pdf});
    info.waitForFinished(30000);
    for (const QString &l : QString::fromUtf8(info.readAllStandardOutput()).split(u'\n'))
        if (l.startsWith(u"Pages:"_s))
            paginas = l.mid(6).trimmed().toInt();
    std::printf("empenhos na análise: %zu; consultas por análise: %d; páginas do relatório: %d\n", linhas, consultas,
                paginas);
    std::printf("%d rodadas intercaladas após uma de aquecimento:\n", rodadas);
    rodada.imprime(busca);
    // The embedded engine opens the database for one process at a time.
    conexao.close();
    for (const QString &medida : {u"analise"_s, u"relatorio"_s}) {
        QProcess filho;
        filho.setProcessChannelMode(QProcess::MergedChannels);
        filho.start(QCoreApplication::applicationFilePath(),
                    {u"--pasta"_s, raiz, u"--empenhos"_s, QString::number(empenhos), u"--uma"_s, medida});
        filho.waitForFinished(30 * 60 * 1000);
        const QString saida = QString::fromUtf8(filho.readAll());
        const QString pico = saida.section(u"pico de memória: "_s, 1).trimmed();
        std::printf("processo só com %s: pico de memória %s\n", medida == u"analise"_s ? "a análise" : "o relatório",
                    (pico.isEmpty() ? saida.trimmed() : pico).toLocal8Bit().constData());
    }
    return 0;
}
