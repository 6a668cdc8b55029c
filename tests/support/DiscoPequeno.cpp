/*
 * Mounts a tmpfs of a chosen size on a temporary folder and fills it, so that a test can meet a
 * full disk. The constructor either sets m_montado or leaves a reason in m_motivo, and the
 * destructor unmounts only in the first case. Call enche() only once montado() is true, since
 * otherwise the filler grows on the ordinary disk.
 */
#include "DiscoPequeno.h"

#include <QFile>

#include <cerrno>
#include <cstring>

#ifdef Q_OS_LINUX
#include <sys/mount.h>
#include <sys/statvfs.h>
#endif

namespace kvo::test {

namespace {
const char *const Enchimento = "enchimento.bin";
}

DiscoPequeno::DiscoPequeno(int kilobytes)
{
#ifdef Q_OS_LINUX
    if (!m_ponto.isValid()) {
        m_motivo = QStringLiteral("pasta temporária não criada");
        return;
    }
    const QByteArray opcoes = "size=" + QByteArray::number(kilobytes) + "k,mode=0777";
    if (::mount("tmpfs", QFile::encodeName(m_ponto.path()).constData(), "tmpfs", 0, opcoes.constData()) != 0) {
        m_motivo = QString::fromLocal8Bit(std::strerror(errno));
        return;
    }
    m_montado = true;
#else
    Q_UNUSED(kilobytes);
    m_motivo = QStringLiteral("só no Linux");
#endif
}

DiscoPequeno::~DiscoPequeno()
{
#ifdef Q_OS_LINUX
    // This runs before the member m_ponto removes its folder, which could not be deleted while
    // still a mount point. MNT_DETACH lets the unmount succeed even with a file open there.
    if (m_montado)
        ::umount2(QFile::encodeName(m_ponto.path()).constData(), MNT_DETACH);
#endif
}

QString DiscoPequeno::pasta() const
{
    return m_ponto.path() + u'/';
}

qint64 DiscoPequeno::enche(qint64 sobra)
{
    QFile f(pasta() + QLatin1StringView(Enchimento));
    // Unbuffered, so that a full disk shows in the result of write() itself and not at a later
    // flush.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Unbuffered))
        return 0;
    qint64 escritos = 0;
#ifdef Q_OS_LINUX
    struct statvfs info
    {};
    if (::statvfs(QFile::encodeName(m_ponto.path()).constData(), &info) == 0) {
        const qint64 livre = qint64(info.f_bavail) * qint64(info.f_frsize);
        const QByteArray bloco(4096, 'x');
        // Whole blocks only: with 98304 bytes free and sobra 5000, 22 blocks are written and 8192
        // bytes stay free.
        while (livre - escritos - qint64(bloco.size()) >= sobra && f.write(bloco) == bloco.size())
            escritos += bloco.size();
        if (sobra == 0)
            while (f.write("x", 1) == 1)
                ++escritos;
    }
#endif
    return escritos;
}

void DiscoPequeno::esvazia()
{
    QFile::remove(pasta() + QLatin1StringView(Enchimento));
}

} // namespace kvo::test
