/*
 * Runs the reader program on a workbook and turns what it writes on standard output into a Livro.
 * leEmProcessoSeparado() starts the child, collects its output under a time and a size limit, and
 * decodes it only after a normal exit with code 0. The waits block the calling thread until the
 * child ends or is killed.
 */
#include "registers/ProcessoLeitor.h"

#include "registers/planilha/ProtocoloPlanilha.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>

namespace kvo::planilha {

namespace {

const char *const NomePrograma = "kvoqz-leitor-planilha";
/// More than any court workbook's cells take on the pipe.
constexpr qsizetype MaximoSaida = 512LL * 1024 * 1024;

} // namespace

QString programaLeitor()
{
    // applicationDirPath() needs an application object; without one the compiled-in path is used.
    if (QCoreApplication::instance()) {
        const QString aoLado = QCoreApplication::applicationDirPath() + u'/' + QLatin1String(NomePrograma);
        if (QFileInfo(aoLado).isExecutable())
            return aoLado;
    }
    return QStringLiteral(KVO_LEITOR_PLANILHA_COMPILADO);
}

bool leEmProcessoSeparado(const QString &caminho, Livro &livro, QString &erro, const QString &programa,
                          const LimitesLeitor &limites)
{
    livro = Livro();
    const QString ilegivel = QStringLiteral("a pasta de trabalho não pode ser lida (arquivo danificado ou grande "
                                            "demais para ser lido)");
    if (!QFileInfo(programa).isExecutable()) {
        erro = QStringLiteral("o leitor de pastas de trabalho (%1) não foi encontrado junto do programa")
                   .arg(QLatin1String(NomePrograma));
        return false;
    }
    QProcess p;
    p.setProgram(programa);
    p.setArguments({caminho, QString::number(limites.memoriaMiB), QString::number(limites.segundos)});
    // Discarded at the source, because nothing here reads it and QProcess would keep it in memory.
    p.setStandardErrorFile(QProcess::nullDevice());
    p.setStandardInputFile(QProcess::nullDevice());
    p.start();
    if (!p.waitForStarted(30000)) {
        erro = QStringLiteral("o leitor de pastas de trabalho não pôde ser iniciado (%1)").arg(p.errorString());
        return false;
    }
    QByteArray saida;
    QElapsedTimer relogio;
    relogio.start();
    // The wall-clock limit leaves the process its CPU time and a margin.
    const qint64 prazo = qint64(limites.segundos) * 1000 + 5000;
    // With the default 60 seconds prazo is 65000 ms, counted from the moment the child has
    // started.
    while (p.state() != QProcess::NotRunning) {
        const qint64 resta = prazo - relogio.elapsed();
        if (resta <= 0 || saida.size() > MaximoSaida) {
            p.kill();
            p.waitForFinished(-1);
            erro = resta <= 0 ? QStringLiteral("a leitura da pasta de trabalho passou do tempo limite de %1 "
                                               "segundos (arquivo danificado ou grande demais)")
                                    .arg(limites.segundos)
                              : ilegivel;
            return false;
        }
        // Waits at most half a second at a time, so both limits are checked again even while the
        // child is silent.
        p.waitForReadyRead(int(qMin<qint64>(resta, 500)));
        saida += p.readAllStandardOutput();
    }
    // Takes what arrived between the last read and the exit.
    saida += p.readAllStandardOutput();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        erro = ilegivel;
        return false;
    }
    switch (desserializa(saida, livro, erro)) {
    case Mensagem::Livro:
        return true;
    case Mensagem::Recusa:
        return false;
    case Mensagem::Invalida:
        break;
    }
    // Reached only for Invalida; a Recusa has already returned with the erro that desserializa()
    // left. The book is emptied in case decoding filled part of it.
    livro = Livro();
    erro = ilegivel;
    return false;
}

} // namespace kvo::planilha
