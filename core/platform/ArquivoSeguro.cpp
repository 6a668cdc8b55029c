/*
 * Replaces a file in one step, so that the target keeps its old content until the new one is
 * complete. Data goes to a temporary file in the target's folder, which is synced, closed and
 * checked for size before it is renamed over the target. A writer goes through abre(), escreve()
 * or the device, and conclui(); with reservaTemporario() other code fills the temporary file by
 * name instead. The first failure is kept in m_erro and blocks later steps, and a writer destroyed
 * before it concluded removes its temporary file. concluiJuntos() does the same for several files,
 * putting back those already replaced when one fails.
 */
#include "core/platform/ArquivoSeguro.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QStorageInfo>

#include <cerrno>

#ifdef Q_OS_WIN
#define NOMINMAX
#include <io.h>
#include <windows.h>
#else
#include <fcntl.h>
#include <unistd.h>
#endif

namespace kvo {

namespace {

// Bytes kept before they go to the file: court files are written line by
// line, PDFs in small chunks.
constexpr qsizetype TamanhoBloco = 64 * 1024;

// Less than this left on the disk after a write that fell short: full.
constexpr qint64 QuaseCheio = 2 * TamanhoBloco;

// Looks at the free space of the disk that holds the path; for a file its folder is asked, since
// the file itself may not exist. An empty path answers false, so a caller with no path gets no
// guess.
bool discoCheio(const QString &caminho)
{
    if (caminho.isEmpty())
        return false;
    QFileInfo info(caminho);
    const QStorageInfo disco(info.isDir() ? caminho : info.absolutePath());
    return disco.isValid() && disco.isReady() && disco.bytesAvailable() < QuaseCheio;
}

// A free-looking name beside the target: the target's name, six random
// characters and the ending.
QString nomeTemporario(const QString &destino, QStringView final = u".tmp")
{
    // "nota.pdf" may become "nota.pdf.k3x9ab.tmp". removeAbandonados() finds leftovers by this
    // alphabet, length and ending, so a change here has to be made there too. Nothing is checked
    // on disk: the caller must cope with a name already taken.
    static const char letras[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString sufixo;
    for (int i = 0; i < 6; ++i)
        sufixo += QLatin1Char(letras[QRandomGenerator::global()->bounded(int(sizeof letras - 1))]);
    return destino + u'.' + sufixo + final.toString();
}

// Keeps a second name for the file at `caminho`, so that it can be put back
// after the name was given to a new file.
bool guardaAnterior(const QString &caminho, const QString &copia)
{
#ifdef Q_OS_WIN
    // A hard link is quick and needs no room for a second copy of the data; where the file system
    // has none, the file is copied. Both ways refuse a name that already exists.
    return CreateHardLinkW(QDir::toNativeSeparators(copia).toStdWString().c_str(),
                           QDir::toNativeSeparators(caminho).toStdWString().c_str(), nullptr) ||
           QFile::copy(caminho, copia);
#else
    return ::link(QFile::encodeName(caminho).constData(), QFile::encodeName(copia).constData()) == 0 ||
           QFile::copy(caminho, copia);
#endif
}

bool renomeiaPorCima(const QString &de, const QString &para)
{
#ifdef Q_OS_WIN
    // Write-through makes the call wait until the move has reached the disk.
    return MoveFileExW(QDir::toNativeSeparators(de).toStdWString().c_str(),
                       QDir::toNativeSeparators(para).toStdWString().c_str(),
                       MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
#else
    return ::rename(QFile::encodeName(de).constData(), QFile::encodeName(para).constData()) == 0;
#endif
}

} // namespace

// Turns an errno value into the words that end the message built by falha(). The path is optional
// and is used only to check for free space when the code is not one of those listed.
QString causaErroArquivo(int codigo, const QString &caminho)
{
    switch (codigo) {
    case ENOSPC:
#ifdef EDQUOT
    case EDQUOT:
#endif
        return QStringLiteral("o disco está cheio");
    case ENOENT:
        return QStringLiteral("o arquivo ou a pasta não existe");
    case ENOTDIR:
        return QStringLiteral("uma parte do caminho não é uma pasta");
    case EACCES:
    case EPERM:
        return QStringLiteral("sem permissão de acesso");
    case EROFS:
        return QStringLiteral("o disco está protegido contra gravação");
    case EFBIG:
        return QStringLiteral("o arquivo passou do tamanho máximo permitido");
    case EISDIR:
        return QStringLiteral("o caminho é uma pasta");
    case ENAMETOOLONG:
        return QStringLiteral("o nome do arquivo é longo demais");
    case EIO:
        return QStringLiteral("erro de leitura ou gravação no disco");
    case EBUSY:
    case ETXTBSY:
        return QStringLiteral("o arquivo está em uso");
    case EMFILE:
    case ENFILE:
        return QStringLiteral("há arquivos abertos demais");
    default:
        break;
    }
    // A write that fell short may leave a code that says nothing about space, so the disk is
    // measured before a vaguer cause is given. With code 0 and 100 KiB free, below the 128 KiB
    // limit, the answer is a full disk.
    if (discoCheio(caminho))
        return QStringLiteral("o disco está cheio");
    if (codigo == 0)
        return QStringLiteral("a gravação não se completou");
    return QStringLiteral("erro %1 do sistema").arg(codigo);
}

/// Passes a device's writes on to the writer, so that QIODevice writers get
/// the same checks as streaming ones.
class ArquivoSeguro::Dispositivo final : public QIODevice
{
public:
    // Keeps a reference to the writer, which owns this device through m_dispositivo, so the device
    // must not be used after the writer is gone.
    explicit Dispositivo(ArquivoSeguro &dono)
        : m_dono(dono)
    {}
    // Sequential, so a library writing to it can't seek back to change bytes already handed over.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *dados, qint64 tamanho) override
    {
        // All or nothing: the full size is reported once escreve() accepts the bytes, even if they
        // still wait in memory. On failure the device shows the writer's own message.
        if (!m_dono.escreve(QByteArrayView(dados, tamanho))) {
            setErrorString(m_dono.erro());
            return -1;
        }
        return tamanho;
    }

private:
    ArquivoSeguro &m_dono;
};

ArquivoSeguro::ArquivoSeguro(QString destino)
    : m_destino(std::move(destino))
{
    const QFileInfo info(m_destino);
    // For a symbolic link the file it points to is replaced and the link stays. Messages keep
    // showing m_destino, the name the caller gave.
    m_destinoReal = info.isSymLink() ? info.symLinkTarget() : m_destino;
}

ArquivoSeguro::~ArquivoSeguro()
{
    if (!m_concluido)
        descarta();
}

// The whole sequence for content already in memory. When a step fails the later ones are skipped,
// and the local writer removes its temporary file on leaving.
bool ArquivoSeguro::grava(const QString &destino, QByteArrayView bytes, QString *erro)
{
    ArquivoSeguro a(destino);
    if (a.abre() && a.escreve(bytes) && a.conclui())
        return true;
    if (erro)
        *erro = a.erro();
    return false;
}

// Keeps the first message, because later failures are often just results of it. Returns false so
// that callers can report and leave in one statement.
bool ArquivoSeguro::falha(const QString &acao, const QString &causa)
{
    if (m_erro.isEmpty())
        m_erro = QStringLiteral("Não foi possível %1 o arquivo \"%2\": %3").arg(acao, m_destino, causa);
    m_falhou = true;
    return false;
}

// Reads errno, so it must come straight after the failed call; callers set errno to 0 before that
// call so that an old code is not reported.
bool ArquivoSeguro::falhaSistema(const QString &acao)
{
    return falha(acao, causaErroArquivo(errno, m_destinoReal));
}

bool ArquivoSeguro::criaTemporario()
{
    // A writer serves for one file, once. A second call on an open writer marks it as failed, and
    // its conclui() will then discard the data.
    if (m_arquivo || m_concluido || m_falhou)
        return falha(QStringLiteral("criar"), QStringLiteral("o arquivo já foi aberto"));
    if (m_destino.trimmed().isEmpty())
        return falha(QStringLiteral("criar"), QStringLiteral("nome do arquivo não informado"));
    // The target's folder, so that the rename never crosses file systems.
    for (int tentativa = 0; tentativa < 20; ++tentativa) {
        const QString nome = nomeTemporario(m_destinoReal);
        auto f = std::make_unique<QFile>(nome);
        errno = 0;
        // NewOnly makes creation fail if the name exists, so another file is never overwritten.
        // Unbuffered because m_pendente already gathers the small writes.
        if (f->open(QIODevice::WriteOnly | QIODevice::NewOnly | QIODevice::Unbuffered)) {
            m_temporario = nome;
            m_arquivo = std::move(f);
            return true;
        }
        // Saved at once, since the check for the file's existence may change errno.
        const int codigo = errno;
        // If the name exists it was merely taken, and another is tried. If not, the cause lies
        // elsewhere, such as missing permission, and more tries would not help.
        if (!QFileInfo::exists(nome))
            return falha(QStringLiteral("criar"), causaErroArquivo(codigo, m_destinoReal));
    }
    return falha(QStringLiteral("criar"), QStringLiteral("não há nome livre para o arquivo temporário"));
}

bool ArquivoSeguro::abre()
{
    if (!criaTemporario())
        return false;
    m_dispositivo = std::make_unique<Dispositivo>(*this);
    m_dispositivo->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    m_pendente.reserve(TamanhoBloco);
    // A count of zero or more tells sincronizaEFecha() that the bytes came through escreve(), and
    // is what the final size is checked against.
    m_escritos = 0;
    return true;
}

// For libraries that write to a path by themselves. The empty file stays on disk to hold the name,
// while its handle is closed so that others can open it. m_arquivo remains set but closed, which
// makes escreve() refuse and sincronizaEFecha() reopen the file.
bool ArquivoSeguro::reservaTemporario()
{
    if (!criaTemporario())
        return false;
    m_arquivo->close();
    if (m_arquivo->error() != QFileDevice::NoError)
        return falha(QStringLiteral("criar"), causaErroArquivo(errno, m_destinoReal));
    return true;
}

QIODevice *ArquivoSeguro::dispositivo()
{
    // Null before abre() and again once the writer has concluded or been discarded. The writer
    // keeps ownership.
    return m_dispositivo.get();
}

bool ArquivoSeguro::escreve(QByteArrayView bytes)
{
    if (m_falhou)
        return false;
    if (!m_arquivo || !m_arquivo->isOpen() || m_concluido)
        return falha(QStringLiteral("gravar"), QStringLiteral("o arquivo não está aberto"));
    // Counts bytes accepted, not bytes on disk, so it includes those still waiting in m_pendente.
    m_escritos += bytes.size();
    // With 60,000 bytes waiting, 5,000 more are just added, as 65,000 is below 65,536. Another
    // 10,000 instead would send the 60,000 to the file and then the 10,000 directly, without
    // copying them into the buffer.
    if (m_pendente.size() + bytes.size() < TamanhoBloco) {
        m_pendente.append(bytes);
        return true;
    }
    // What was waiting goes first, or the bytes would land out of order.
    if (!m_pendente.isEmpty()) {
        if (!escreveNoArquivo(m_pendente))
            return false;
        m_pendente.clear();
    }
    return escreveNoArquivo(bytes);
}

bool ArquivoSeguro::escreveNoArquivo(QByteArrayView bytes)
{
    errno = 0;
    // A short write counts as a failure even when the system gives no error code.
    if (m_arquivo->write(bytes.data(), bytes.size()) != bytes.size())
        return falhaSistema(QStringLiteral("gravar"));
    return true;
}

// Brings the temporary file to its final state: complete, on disk, closed, and with the right
// permissions. It has to succeed before the rename, otherwise a power cut could leave the target's
// name on a file whose data never arrived.
bool ArquivoSeguro::sincronizaEFecha()
{
    if (!m_arquivo->isOpen()) {
        // Written by a library: open it again to sync what it wrote.
        if (!QFileInfo(m_temporario).isFile())
            return falha(QStringLiteral("gravar"), QStringLiteral("o arquivo temporário não foi gravado"));
        errno = 0;
        // ReadWrite, because WriteOnly alone would empty the file; ExistingOnly, so that a missing
        // file is an error and not created anew.
        if (!m_arquivo->open(QIODevice::ReadWrite | QIODevice::ExistingOnly | QIODevice::Unbuffered))
            return falhaSistema(QStringLiteral("gravar"));
    }
    if (!m_pendente.isEmpty()) {
        if (!escreveNoArquivo(m_pendente))
            return false;
        m_pendente.clear();
    }
    errno = 0;
    if (!m_arquivo->flush())
        return falhaSistema(QStringLiteral("gravar"));
    // Streaming: every byte handed over; a library's file: what it wrote.
    const qint64 tamanho = m_escritos >= 0 ? m_escritos : m_arquivo->size();
#ifdef Q_OS_WIN
    // FlushFileBuffers wants the system handle, while QFile gives a C runtime descriptor.
    const HANDLE h = reinterpret_cast<HANDLE>(_get_osfhandle(m_arquivo->handle()));
    if (h == INVALID_HANDLE_VALUE || !FlushFileBuffers(h))
        return falha(QStringLiteral("gravar"), QStringLiteral("falha ao descarregar o arquivo no disco"));
#else
    if (::fsync(m_arquivo->handle()) != 0)
        return falhaSistema(QStringLiteral("gravar"));
#endif
    errno = 0;
    // Some write errors show up only at closing, so the file's error state is checked afterwards.
    m_arquivo->close();
    if (m_arquivo->error() != QFileDevice::NoError)
        return falhaSistema(QStringLiteral("gravar"));
    // What the disk holds must be what was written.
    if (QFileInfo(m_temporario).size() != tamanho)
        return falha(QStringLiteral("gravar"), discoCheio(m_destinoReal)
                                                   ? causaErroArquivo(ENOSPC)
                                                   : QStringLiteral("o arquivo gravado está incompleto"));
    // The new file keeps the rights of the one it replaces.
    const QFileInfo anterior(m_destinoReal);
    // Done before the rename, so the target never appears with the temporary file's rights. A
    // failure to set them does not stop the save.
    if (anterior.exists())
        QFile::setPermissions(m_temporario, anterior.permissions());
    return true;
}

// Gives the temporary file the target's name. If the rename fails, the target is still the
// previous file.
bool ArquivoSeguro::substituiDestino()
{
    if (!renomeiaPorCima(m_temporario, m_destinoReal)) {
#ifdef Q_OS_WIN
        return falha(QStringLiteral("gravar"),
                     QStringLiteral("o arquivo não pôde ser substituído (erro %1)").arg(qulonglong(GetLastError())));
#else
        return falhaSistema(QStringLiteral("gravar"));
#endif
    }
#ifndef Q_OS_WIN
    // The new name must survive a power cut as well.
    const QString pasta = QFileInfo(m_destinoReal).absolutePath();
    // A rename is a change to the folder, so the folder itself is synced. If it can't be opened
    // the result is still true, because the target has already been replaced.
    const int fd = ::open(QFile::encodeName(pasta).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd >= 0) {
        ::fsync(fd);
        ::close(fd);
    }
#endif
    return true;
}

bool ArquivoSeguro::preparaTroca()
{
    // A writer that failed earlier keeps its own message; one that was never opened gets one here.
    if (m_falhou || !m_arquivo) {
        if (!m_arquivo)
            falha(QStringLiteral("gravar"), QStringLiteral("o arquivo não foi aberto"));
        return false;
    }
    // Closed first so that nothing more can come in through the device while the file is being
    // finished.
    if (m_dispositivo)
        m_dispositivo->close();
    return sincronizaEFecha();
}

void ArquivoSeguro::finaliza()
{
    // After the rename the temporary name no longer exists, so it is forgotten along with the
    // handles. m_concluido then keeps the destructor from discarding.
    m_arquivo.reset();
    m_dispositivo.reset();
    m_pendente.clear();
    m_temporario.clear();
    m_concluido = true;
}

bool ArquivoSeguro::conclui()
{
    // Calling it again after success does no harm and reports success.
    if (m_concluido)
        return true;
    if (!preparaTroca() || !substituiDestino()) {
        descarta();
        return false;
    }
    finaliza();
    return true;
}

// Works in stages: finish every temporary file, keep every previous file, then rename. The first
// two stages leave the targets alone, so a full disk is normally found while nothing needs
// undoing. `intactos` turns false only when a replaced file could not be put back.
bool ArquivoSeguro::concluiJuntos(const std::vector<ArquivoSeguro *> &arquivos, QString *erro, bool *intactos)
{
    if (intactos)
        *intactos = true;
    auto desiste = [&](ArquivoSeguro *culpado) {
        if (erro)
            *erro = culpado->erro();
        for (ArquivoSeguro *a : arquivos)
            if (!a->m_concluido) {
                // The others take the culprit's message before descarta() runs, which would
                // otherwise record a plain cancellation for them.
                if (a != culpado && a->m_erro.isEmpty())
                    a->m_erro = culpado->erro();
                a->descarta();
            }
        return false;
    };
    for (ArquivoSeguro *a : arquivos)
        if (!a->preparaTroca())
            return desiste(a);

    // The previous files keep a second name until every rename went through.
    // (A copy that could not be put back stays, so nothing is lost.)
    std::vector<QString> anteriores(arquivos.size()); // empty when the target did not exist
    auto removeCopias = [&] {
        for (const QString &copia : anteriores)
            if (!copia.isEmpty())
                QFile::remove(copia);
    };
    for (size_t i = 0; i < arquivos.size(); ++i) {
        ArquivoSeguro *a = arquivos[i];
        // The entry stays empty, which tells the undo step to delete the new file rather than
        // restore an old one.
        if (!QFileInfo::exists(a->m_destinoReal))
            continue;
        const QString copia = nomeTemporario(a->m_destinoReal, u".ant");
        if (!guardaAnterior(a->m_destinoReal, copia)) {
            a->falha(QStringLiteral("gravar"), QStringLiteral("o arquivo anterior não pôde ser guardado"));
            // No target has been replaced yet, so the copies made so far are simply dropped.
            removeCopias();
            return desiste(a);
        }
        anteriores[i] = copia;
    }
    for (size_t i = 0; i < arquivos.size(); ++i) {
        if (arquivos[i]->substituiDestino())
            continue;
        // Puts back what was already replaced.
        for (size_t j = 0; j < i; ++j) {
            const QString &destino = arquivos[j]->m_destinoReal;
            if (anteriores[j].isEmpty())
                QFile::remove(destino);
            else if (!renomeiaPorCima(anteriores[j], destino)) {
                arquivos[i]->m_erro += QStringLiteral(". O arquivo anterior de \"%1\" não pôde ser reposto e "
                                                      "ficou em \"%2\"")
                                           .arg(arquivos[j]->m_destino, anteriores[j]);
                if (intactos)
                    *intactos = false;
            }
            // An emptied entry is skipped by removeCopias(), which would otherwise delete a copy
            // that is now the only one left of the old file.
            anteriores[j].clear(); // put back, or left where the message says
            // The rename used up the temporary name, so descarta() has nothing to remove for this
            // writer.
            arquivos[j]->m_temporario.clear();
            arquivos[j]->m_concluido = false;
        }
        removeCopias();
        return desiste(arquivos[i]);
    }
    // The old contents are given up only now that every target has its new file.
    removeCopias();
    for (ArquivoSeguro *a : arquivos)
        a->finaliza();
    return true;
}

// Clears temporary files left by runs that ended before a writer could clean up, and returns how
// many were removed; one that can't be deleted is skipped and not counted. The ".ant" copies don't
// match the pattern, so they stay.
int ArquivoSeguro::removeAbandonados(const QString &pasta, const QStringList &nomes, int idadeSegundos)
{
    QDir dir(pasta);
    if (nomes.isEmpty() || !dir.exists())
        return 0;
    QStringList escapados;
    // Escaped so that the dot in "nota.pdf" matches only a dot.
    for (const QString &n : nomes)
        escapados << QRegularExpression::escape(n);
    // The names nomeTemporario() gives.
    const QRegularExpression temporario(QStringLiteral("^(?:%1)\\.[a-z0-9]{6}\\.tmp$").arg(escapados.join(u'|')),
                                        QRegularExpression::CaseInsensitiveOption);
    // Recent files may belong to a writer still at work, so only those last changed before this
    // moment go. An age of 3600 spares anything touched in the last hour.
    const QDateTime limite = QDateTime::currentDateTimeUtc().addSecs(-idadeSegundos);
    int removidos = 0;
    const QFileInfoList arquivos = dir.entryInfoList(QDir::Files | QDir::Hidden);
    for (const QFileInfo &f : arquivos)
        if (temporario.match(f.fileName()).hasMatch() && f.lastModified().toUTC() < limite &&
            QFile::remove(f.absoluteFilePath()))
            ++removidos;
    return removidos;
}

// Gives up the write: the temporary file is deleted and the writer stays failed, so later calls to
// escreve() return false. The target is not touched.
void ArquivoSeguro::descarta()
{
    if (m_dispositivo)
        m_dispositivo->close();
    m_dispositivo.reset();
    m_pendente.clear();
    if (m_arquivo) {
        // Closed before the removal below, since Windows does not normally delete a file that is
        // still open.
        m_arquivo->close();
        m_arquivo.reset();
    }
    // Empty when no file was created or when it already took the target's name.
    if (!m_temporario.isEmpty())
        QFile::remove(m_temporario);
    m_temporario.clear();
    if (m_erro.isEmpty())
        m_erro = QStringLiteral("A gravação do arquivo \"%1\" foi cancelada.").arg(m_destino);
    m_falhou = true;
}

} // namespace kvo
