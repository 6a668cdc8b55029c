#pragma once

#include <QString>
#include <QTemporaryDir>

namespace kvo::test {

/// A small file system of its own (tmpfs) for the full-disk tests, mounted
/// on a temporary folder and unmounted at the end. Mounting needs the right
/// to mount; without it montado() is false and motivo() says why, so the
/// test can skip with that message.
class DiscoPequeno
{
public:
    explicit DiscoPequeno(int kilobytes = 96);
    ~DiscoPequeno();
    DiscoPequeno(const DiscoPequeno &) = delete;
    DiscoPequeno &operator=(const DiscoPequeno &) = delete;

    bool montado() const { return m_montado; }
    const QString &motivo() const { return m_motivo; }
    /// The mount point, ending in '/'.
    QString pasta() const;

    /// Fills the free space with a filler file, leaving about `sobra` bytes
    /// free. Returns the bytes the filler took.
    qint64 enche(qint64 sobra = 0);
    /// Frees the space taken by enche().
    void esvazia();

private:
    QTemporaryDir m_ponto;
    bool m_montado = false;
    QString m_motivo;
};

} // namespace kvo::test

/// Skips the current test when the small disk could not be mounted.
#define KVO_EXIGE_DISCO_PEQUENO(disco)                                                                                 \
    if (!(disco).montado())                                                                                            \
    GTEST_SKIP() << "tmpfs não montado: " << (disco).motivo().toStdString()
