/*
 * Deletes files by mask, counts the lines of a text file and reads the workstation's folder, user
 * and volume serial through the Windows API or its nearest counterpart elsewhere. The functions
 * share no state but fail differently: deletion carries on silently, counting throws ErroArquivo,
 * and the workstation readers return an empty text or eight zeros. NumeroSerieVolume passes the
 * single read of leSerieVolume to the vote in SerieVolumePorMaioria, where a failed read counts as
 * one more vote.
 */
#include "core/ArquivosEstacao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStorageInfo>

#ifdef Q_OS_WIN
#include <windows.h>
#else
#include <pwd.h>
#include <unistd.h>
#endif

namespace kvo {

void ApagaArquivos(const QString &mascara)
{
    // Without a separator the index is -1, so the folder becomes "." and mid(0) takes the whole
    // mask as the name.
    const qsizetype barra = std::max(mascara.lastIndexOf(u'/'), mascara.lastIndexOf(u'\\'));
    QString pasta = barra < 0 ? QStringLiteral(".") : mascara.left(barra + 1);
    pasta.replace(u'\\', u'/');
    QString nome = mascara.mid(barra + 1);
    // On Windows "*.*" also matches names without a dot.
    if (nome == u"*.*")
        nome = QStringLiteral("*");
    // A mask that ends in a separator names no file, so nothing is deleted.
    if (nome.isEmpty())
        return;
    QDir dir(pasta);
    const QFileInfoList arquivos = dir.entryInfoList({nome}, QDir::Files | QDir::NoDotAndDotDot);
    for (const QFileInfo &info : arquivos) {
#ifdef Q_OS_WIN
        // The QDir filter already leaves out hidden files, but the system attribute has to be
        // asked of Windows itself.
        const DWORD atributos = GetFileAttributesW(
            reinterpret_cast<const wchar_t *>(QDir::toNativeSeparators(info.absoluteFilePath()).utf16()));
        if (atributos != INVALID_FILE_ATTRIBUTES && (atributos & FILE_ATTRIBUTE_SYSTEM))
            continue;
#endif
        QFile::remove(info.absoluteFilePath());
    }
}

int ContaLinhasArquivo(const QString &caminho)
{
    QFile f(caminho);
    if (!f.open(QIODevice::ReadOnly))
        throw ErroArquivo(QString(QStringLiteral("Não foi possível abrir o arquivo ") + caminho + QStringLiteral(": ") +
                                  f.errorString())
                              .toStdString());
    qint64 quebras = 0;
    bool restoSemQuebra = false;
    char buf[64 * 1024];
    for (;;) {
        const qint64 lidos = f.read(buf, sizeof buf);
        if (lidos < 0)
            throw ErroArquivo(QString(QStringLiteral("Não foi possível ler o arquivo ") + caminho +
                                      QStringLiteral(": ") + f.errorString())
                                  .toStdString());
        if (lidos == 0)
            break;
        for (qint64 i = 0; i < lidos; ++i)
            quebras += buf[i] == '\n' ? 1 : 0;
        // Overwritten at each block, so after the loop it tells whether the file's very last byte
        // was something other than a line end.
        restoSemQuebra = buf[lidos - 1] != '\n';
    }
    const qint64 linhas = quebras + (restoSemQuebra ? 1 : 0);
    // The first line is left out: "a\nb\nc" has 2 breaks and an open last line, so 3 lines, and
    // gives 2.
    return linhas > 1 ? int(linhas - 1) : 0;
}

QString DiretorioWindows()
{
#ifdef Q_OS_WIN
    wchar_t buf[MAX_PATH + 1];
    const UINT n = GetWindowsDirectoryW(buf, MAX_PATH + 1);
    // A value above MAX_PATH is the buffer size needed, not a length, and the buffer then holds no
    // usable path.
    if (n == 0 || n > MAX_PATH)
        return {};
    return QString::fromWCharArray(buf, int(n));
#else
    return QStringLiteral("/");
#endif
}

QString UsuarioWindows()
{
    QString nome;
#ifdef Q_OS_WIN
    wchar_t buf[257];
    DWORD n = 257;
    // On success n includes the terminating null, hence n - 1.
    if (GetUserNameW(buf, &n) && n > 0)
        nome = QString::fromWCharArray(buf, int(n - 1));
#else
    if (const passwd *pw = getpwuid(geteuid()); pw && pw->pw_name)
        nome = QString::fromLocal8Bit(pw->pw_name);
    if (nome.isEmpty())
        nome = qEnvironmentVariable("USER", qEnvironmentVariable("LOGNAME"));
#endif
    return nome.left(20);
}

namespace {

const QString serieNula = QStringLiteral("00000000");

QString leSerieVolume(const QString &raiz)
{
#ifdef Q_OS_WIN
    DWORD serie = 0;
    const QString nativa = QDir::toNativeSeparators(raiz);
    if (!GetVolumeInformationW(reinterpret_cast<const wchar_t *>(nativa.utf16()), nullptr, 0, &serie, nullptr, nullptr,
                               nullptr, 0))
        return serieNula;
    return QStringLiteral("%1").arg(qulonglong(serie), 8, 16, QLatin1Char('0')).toUpper();
#else
    const QStorageInfo volume(raiz);
    if (!volume.isValid())
        return serieNula;
    const QString dispositivo = QFileInfo(QString::fromLocal8Bit(volume.device())).canonicalFilePath();
    if (dispositivo.isEmpty())
        return serieNula;
    const QDir porUuid(QStringLiteral("/dev/disk/by-uuid"));
    for (const QFileInfo &link : porUuid.entryInfoList(QDir::System | QDir::Files | QDir::NoDotAndDotDot)) {
        if (link.canonicalFilePath() != dispositivo)
            continue;
        // "1A2B-3C4D" becomes "1A2B3C4D"; a name left with fewer than 8 digits ends as the zeros
        // below.
        QString hex = link.fileName().remove(u'-').toUpper();
        // FAT shows its 32-bit serial, NTFS its 64-bit one of which Windows
        // reports the low half; other file systems give a UUID.
        hex = hex.size() == 16 ? hex.right(8) : hex.left(8);
        return hex.size() == 8 ? hex : serieNula;
    }
    return serieNula;
#endif
}

} // namespace

QString SerieVolumePorMaioria(const std::function<QString()> &le)
{
    // An empty answer becomes the zeros too, so two failed reads agree with each other and settle
    // the result.
    auto leitura = [&le] {
        const QString s = le();
        return s.isEmpty() ? serieNula : s;
    };
    const QString a = leitura();
    const QString b = leitura();
    if (a == b)
        return a;
    const QString c = leitura();
    if (c == a)
        return a;
    if (c == b)
        return b;
    // Here a, b and c all differ, so d wins only by repeating one of them.
    const QString d = leitura();
    if (d == a || d == b || d == c)
        return d;
    return a;
}

QString NumeroSerieVolume(const QString &raiz)
{
#ifdef Q_OS_WIN
    // A drive without medium must not raise the system's critical-error box.
    const UINT anterior = SetErrorMode(SEM_FAILCRITICALERRORS);
    const QString serie = SerieVolumePorMaioria([&raiz] { return leSerieVolume(raiz); });
    SetErrorMode(anterior);
    return serie;
#else
    return SerieVolumePorMaioria([&raiz] { return leSerieVolume(raiz); });
#endif
}

} // namespace kvo
