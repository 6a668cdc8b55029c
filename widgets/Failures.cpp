/*
 * Builds an error box from a Failure and sends it to the message service, and turns a database
 * error into labelled lines fit for its details. Both forms of showFailure end in failureRequest,
 * which alone decides text, icon and button.
 */
#include "widgets/Failures.h"

#include <QSqlError>
#include <QStringList>

namespace kvo {

MessageRequest failureRequest(const Failure &failure)
{
    MessageRequest r;
    r.caption = failure.caption;
    QString text = failure.what.trimmed();
    const QString next = failure.nextStep.trimmed();
    // The separator is added only with a next step, so a lone sentence is not followed by blank
    // lines.
    if (!next.isEmpty())
        text += QStringLiteral("\r\r") + next;
    r.text = text;
    r.icon = MessageIcon::Error;
    r.buttons = MessageButton::Ok;
    r.defaultButton = MessageButton::Ok;
    r.details = failure.details.trimmed();
    return r;
}

void showFailure(const Failure &failure)
{
    messageService().show(failureRequest(failure));
}

void showFailure(const QString &what, const QString &nextStep, const QString &details)
{
    showFailure(Failure{what, nextStep, details, {}});
}

QString sqlErrorDetails(const QSqlError &error, const QString &statement)
{
    // Parts without text are left out with their labels; if all are empty the result is empty too.
    QStringList lines;
    if (!error.databaseText().isEmpty())
        lines << QStringLiteral("Banco de dados: ") + error.databaseText();
    if (!error.driverText().isEmpty())
        lines << QStringLiteral("Driver: ") + error.driverText();
    if (!error.nativeErrorCode().isEmpty())
        lines << QStringLiteral("Código: ") + error.nativeErrorCode();
    if (!statement.isEmpty())
        lines << QStringLiteral("SQL: ") + statement;
    return lines.join(u'\n');
}

} // namespace kvo
