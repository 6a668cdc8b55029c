/*
 * Builds the exceptions of the data layer and the message texts they carry. An error keeps its
 * text twice, as a QString for message() and as UTF-8 bytes for what(), and DatabaseError adds the
 * native code, the statement and the connection flag. The functions in messages only return text
 * and throw nothing, so a caller picks the text and raises the exception itself. The exception
 * handler recognises errors by these texts, so a changed wording changes behaviour too.
 */
#include "core/data/DataErrors.h"

namespace kvo::data {

// m_message has to be initialised before m_what, which is converted from it; that order comes from
// the member declarations in the class, not from this list. Holding the bytes as a member keeps
// the pointer from what() valid as long as the exception lives.
DataError::DataError(QString message)
    : m_message(std::move(message))
    , m_what(m_message.toUtf8())
{}

// m_databaseText stays empty here, so databaseText() returns message() until setDatabaseText()
// supplies a text.
DatabaseError::DatabaseError(QString message, QString nativeCode, QString statement, bool connectionLost)
    : DataError(std::move(message))
    , m_nativeCode(std::move(nativeCode))
    , m_statement(std::move(statement))
    , m_connectionLost(connectionLost)
{}

namespace messages {

namespace {
QString quoted(const QString &s)
{
    return u'\'' + s + u'\'';
}
} // namespace

QString notEditing()
{
    return QStringLiteral("Dataset not in edit or insert mode");
}
QString closedDataSet()
{
    return QStringLiteral("Cannot perform this operation on a closed dataset");
}
QString keyViolation()
{
    return QStringLiteral("Key violation");
}
QString recordDeleted()
{
    return QStringLiteral("Record/Key deleted");
}
QString emptyDataSet()
{
    return QStringLiteral("Cannot perform this operation on an empty dataset");
}
QString masterHasDetails()
{
    return QStringLiteral("Master has detail records. Cannot delete or modify.");
}
QString recordChanged()
{
    return QStringLiteral("Record not found or changed by another user");
}
QString fieldRequired(const QString &displayName)
{
    return QStringLiteral("Field ") + quoted(displayName) + QStringLiteral(" must have a value");
}
// With "Orders" and "ID" the text is Orders: Field 'ID' not found; an empty dataset name drops the
// prefix and its colon.
QString fieldNotFound(const QString &dataSetName, const QString &fieldName)
{
    const QString text = QStringLiteral("Field ") + quoted(fieldName) + QStringLiteral(" not found");
    return dataSetName.isEmpty() ? text : dataSetName + QStringLiteral(": ") + text;
}
QString fieldWrongType(const QString &fieldName)
{
    return QStringLiteral("Field ") + quoted(fieldName) + QStringLiteral(" is not of the expected type");
}
QString outOfRange(const QString &value, const QString &fieldName, const QString &low, const QString &high)
{
    return quoted(value) + QStringLiteral(" is not a valid value for field ") + quoted(fieldName) +
           QStringLiteral(". The allowed range is ") + low + QStringLiteral(" to ") + high;
}
QString invalidDate(const QString &value)
{
    return quoted(value) + QStringLiteral(" is not a valid date");
}
QString invalidTime(const QString &value)
{
    return quoted(value) + QStringLiteral(" is not a valid time");
}
QString invalidDateTime(const QString &value)
{
    return quoted(value) + QStringLiteral(" is not a valid date and time");
}
QString invalidFloat(const QString &value)
{
    return quoted(value) + QStringLiteral(" is not a valid floating point value");
}
QString invalidInteger(const QString &value)
{
    return quoted(value) + QStringLiteral(" is not a valid integer value");
}
QString invalidBoolean(const QString &value)
{
    return quoted(value) + QStringLiteral(" is not a valid boolean value");
}
QString fieldReadOnly(const QString &displayName)
{
    return QStringLiteral("Field ") + quoted(displayName) + QStringLiteral(" cannot be modified");
}

} // namespace messages

} // namespace kvo::data
