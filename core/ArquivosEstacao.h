#pragma once

// File and workstation helpers: deleting files by mask, counting the lines of
// a court file, and the Windows folder, user name and volume serial that the
// generator forms show as the workstation's label. On systems other than
// Windows each workstation helper gives its nearest meaning (see each one).

#include <QString>

#include <functional>
#include <stdexcept>

namespace kvo {

/// A file that could not be opened or read.
class ErroArquivo : public std::runtime_error
{
public:
    using std::runtime_error::runtime_error;
};

/// Deletes every ordinary file that matches the mask of the last path element
/// ("C:\\Pasta\\*.xml", "/tmp/x/ARQ?.TXT"; "\\" and "/" both separate
/// folders, "*.*" matches every name). Hidden and system files and folders
/// are not matched; the match ignores case, as on Windows. A file that cannot
/// be deleted is left in place without error.
void ApagaArquivos(const QString &mascara);

/// The number of lines after the first one of a text file (0 for an empty
/// file or one line); a last line without line end counts. Throws ErroArquivo
/// when the file is missing or cannot be read.
int ContaLinhasArquivo(const QString &caminho);

/// The Windows folder. Elsewhere the root folder "/", whose volume stands for
/// the system drive.
QString DiretorioWindows();
/// The user name of the session (at most 20 characters); an empty text when
/// it cannot be read. Elsewhere the login name of the process's user.
QString UsuarioWindows();
/// The serial number of the volume that holds `raiz` ("C:\\") as eight
/// upper-case hexadecimal digits, read by a majority of repeated reads;
/// "00000000" when it cannot be read. Elsewhere the first eight hexadecimal
/// digits of the file-system UUID of the volume that holds the path (for FAT
/// and NTFS volumes that is their serial number).
QString NumeroSerieVolume(const QString &raiz);

/// The majority rule of NumeroSerieVolume over a reader: two equal reads win;
/// otherwise a third and, if needed, a fourth read decide; when all four
/// differ the first read wins. A failed read answers "00000000".
QString SerieVolumePorMaioria(const std::function<QString()> &le);

} // namespace kvo
