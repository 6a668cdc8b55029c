#pragma once

#include "core/data/Params.h"

#include <QObject>
#include <QString>
#include <QVariantList>

#include <exception>
#include <functional>
#include <optional>

namespace kvo {

namespace data {
class DatabaseError;
}

/// Shows, in Portuguese, the boxes that fit a database error text (foreign
/// and unique keys, missing values, unknown columns, deadlock, a database
/// locked for maintenance). One text can raise several boxes. Always true.
bool TrataErroBanco(const QString &texto);
/// The same for an error as the engine reported it, decided first by its
/// engine code: a save that met another user's save of the same row (an
/// update conflict or deadlock) and a row changed since it was read are
/// refused saves, told as such; an engine code that leaves the database
/// unusable ends the program; the rest goes through the text rules.
bool TrataErroBanco(const data::DatabaseError &erro);
/// Whether the engine code is a conflict with another user's save of the
/// same row (the save is refused; the caller keeps the edits pending).
bool conflitoDeGravacao(const data::DatabaseError &erro);

/// A line feed and the text from `posicao` (0-based) up to and including the
/// first double quote from there, or to its end.
QString ExtraiTrechoErro(qsizetype posicao, const QString &texto);

/// Reads one row through a throw-away connection to the exercise's database;
/// nothing on any failure. The main data module installs it.
using LeituraAvulsa = std::function<std::optional<QVariantList>(const QString &sql, const data::Params &parametros)>;
void defineLeituraAvulsa(LeituraAvulsa leitura);

/// The handler of every exception that no module catches.
class TfrmAppException : public QObject
{
    Q_OBJECT
public:
    static TfrmAppException *instancia();
    /// Classifies the exception and shows the box that suits it; after a lost
    /// connection it reconnects (through the installed reconnection step).
    void AppException(QObject *sender, const std::exception &e);

private:
    explicit TfrmAppException(QObject *parent);
    friend void InstalaTratamentoExcecao();
};

/// Creates the handler when it does not exist and makes it the program's
/// exception handler.
void InstalaTratamentoExcecao();
/// Whether the handler is installed.
bool tratamentoExcecaoInstalado();
/// Routes an exception that escaped an event to the handler (the program's
/// application object calls it); false when no handler is installed.
bool trataExcecaoGlobal(QObject *sender, const std::exception &e);

/// Step that closes and reopens the main connection after a lost connection
/// (installed by the main data module).
void defineReconexao(std::function<void()> reconecta);

} // namespace kvo
