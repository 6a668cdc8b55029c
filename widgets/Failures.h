#pragma once

#include "core/Messages.h"

class QSqlError;

namespace kvo {

/// Something that went wrong, told the way the user reads it: what failed
/// and what to do next, in plain Portuguese; the technical side (SQL, driver
/// codes, file and line) apart, for the details and the log.
struct Failure
{
    QString what;     ///< "Não foi possível gravar o arquivo X."
    QString nextStep; ///< "Verifique se a pasta existe e tente de novo."
    QString details;  ///< SQL, driver codes, file:line
    QString caption;  ///< the box's caption; empty for the program's title
};

/// Shows the failure as an error box through the message service: the two
/// sentences on separate lines, the details folded under "Mostrar
/// detalhes...".
void showFailure(const Failure &failure);
void showFailure(const QString &what, const QString &nextStep, const QString &details = {});

/// The request showFailure sends, for callers that need to adjust it.
MessageRequest failureRequest(const Failure &failure);

/// The technical text of a database error: the database's and the driver's
/// texts, the error code and the statement.
QString sqlErrorDetails(const QSqlError &error, const QString &statement = {});

} // namespace kvo
