#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class QFile;
class QIODevice;

namespace kvo {

/// The cause of a failed file operation, as Portuguese text: `codigo` is the
/// system's error number taken right after the operation (0 when none was
/// left, as after a short write). A disk with no room left under `caminho`
/// is named as full even then.
QString causaErroArquivo(int codigo, const QString &caminho = {});

/// The one writer of whole files (court files, packets, INI files, layouts,
/// PDFs, workbooks). The bytes go to a temporary file in the target's folder;
/// conclui() checks that every write, the flush and the sync to disk went
/// through, closes the file, checks again and only then renames it over the
/// target. Any failure leaves the target as it was (the previous file, or no
/// file), removes the temporary file and keeps a Portuguese error naming the
/// target. A writer destroyed before conclui() discards what was written.
///
/// Two ways to use it:
/// \code
///   // Streaming: the program writes the bytes.
///   ArquivoSeguro a(caminho);
///   if (!a.abre() || !a.escreve(linha) || !a.conclui())
///       throw Erro(a.erro());
///
///   // A library that writes to a path itself (libxlsxwriter, QPdfWriter on
///   // a file name): it writes the temporary path; conclui() verifies,
///   // syncs and renames.
///   ArquivoSeguro a(caminho);
///   if (!a.reservaTemporario()) ...
///   lxw_workbook *livro = workbook_new(QFile::encodeName(a.caminhoTemporario()));
///   ...
///   if (workbook_close(livro) != LXW_NO_ERROR) { a.descarta(); ... }
///   if (!a.conclui()) ...
/// \endcode
class ArquivoSeguro
{
public:
    explicit ArquivoSeguro(QString destino);
    ~ArquivoSeguro();
    ArquivoSeguro(const ArquivoSeguro &) = delete;
    ArquivoSeguro &operator=(const ArquivoSeguro &) = delete;

    /// Writes `bytes` as the whole file at `destino`. On failure returns
    /// false and, when `erro` is given, sets it to the error naming the file.
    static bool grava(const QString &destino, QByteArrayView bytes, QString *erro = nullptr);

    /// The file being written, as given.
    const QString &destino() const { return m_destino; }

    /// Creates the temporary file for streaming writes.
    bool abre();
    /// Creates the temporary file empty and closed, for a library that
    /// writes the path itself (caminhoTemporario()).
    bool reservaTemporario();
    /// The temporary file (empty before abre() or reservaTemporario()).
    const QString &caminhoTemporario() const { return m_temporario; }

    /// Writes bytes to the temporary file; false once any write failed.
    bool escreve(QByteArrayView bytes);
    /// A device whose writes go to escreve(), for writers that take a
    /// QIODevice; valid after abre() until conclui() or descarta().
    QIODevice *dispositivo();

    /// Completes the file: the pending bytes written, flushed, synced to
    /// disk, closed, checked, renamed over the target. False (and erro())
    /// when anything failed; the target is then untouched.
    bool conclui();
    /// Drops what was written and removes the temporary file.
    void descarta();

    /// Completes several files as one: each is written and synced first,
    /// and only when all are complete are they renamed over their targets.
    /// When a rename fails, the targets already replaced get their previous
    /// files back (or are removed when there was none). False with the first
    /// error (also in each writer's erro()) when any file failed; every
    /// target is then as it was, unless a previous file could not be put
    /// back: `intactos` is then false and the error says where it stayed.
    static bool concluiJuntos(const std::vector<ArquivoSeguro *> &arquivos, QString *erro = nullptr,
                              bool *intactos = nullptr);

    /// Removes from `pasta` the temporary files that writers of the files
    /// named `nomes` left behind (a run killed before conclui()): those not
    /// written to for `idadeSegundos`, so that a writer at work keeps its
    /// own. Returns how many were removed.
    static int removeAbandonados(const QString &pasta, const QStringList &nomes, int idadeSegundos = 600);

    bool concluido() const { return m_concluido; }
    /// The error naming the file, or empty.
    const QString &erro() const { return m_erro; }

private:
    bool criaTemporario();
    bool falha(const QString &acao, const QString &causa);
    /// falha() with the cause the system's errno gives.
    bool falhaSistema(const QString &acao);
    bool escreveNoArquivo(QByteArrayView bytes);
    bool preparaTroca();
    bool sincronizaEFecha();
    bool substituiDestino();
    void finaliza();

    class Dispositivo;

    QString m_destino;
    QString m_destinoReal; // the target with a symbolic link resolved
    QString m_temporario;
    std::unique_ptr<QFile> m_arquivo;
    std::unique_ptr<Dispositivo> m_dispositivo;
    QByteArray m_pendente;
    qint64 m_escritos = -1; // bytes handed to escreve(); -1 for a library's file
    QString m_erro;
    bool m_falhou = false;
    bool m_concluido = false;
};

} // namespace kvo
