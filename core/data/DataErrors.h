#pragma once

#include <QString>

#include <exception>

namespace kvo::data {

/// Base of every error of the data-access layer: carries the message text
/// that the global exception handler and the database-error translator read.
class DataError : public std::exception
{
public:
    explicit DataError(QString message);
    const QString &message() const { return m_message; }
    const char *what() const noexcept override { return m_what.constData(); }

private:
    QString m_message;
    QByteArray m_what;
};

/// Errors the layer itself raises for fields, records and datasets (the
/// texts the exception handler recognises: "Dataset not in edit or insert
/// mode", "Key violation", "Field 'X' must have a value", ...). An empty
/// message marks an operation that a handler aborted on purpose; the
/// exception handler shows nothing for it.
class DataSetError : public DataError
{
public:
    using DataError::DataError;
};

/// A data packet that cannot be read or written (malformed, truncated or
/// foreign content, a file that cannot be opened). The message names the
/// file (or the source given by the caller). A dataset-level error, as the
/// client datasets raise it.
class PacketError : public DataSetError
{
public:
    using DataSetError::DataSetError;
};

/// An error reported by the database driver or the database itself. The
/// message is the database's own text (for example
/// `violation of FOREIGN KEY constraint "FK_X" on table "T"`), so that the
/// error translator can match the constraint names in it.
class DatabaseError : public DataError
{
public:
    DatabaseError(QString message, QString nativeCode = {}, QString statement = {}, bool connectionLost = false);

    /// Every line of the database's status, also the generic first lines
    /// ("Dynamic SQL Error", "SQL error code = -204") that message() leaves out.
    const QString &databaseText() const { return m_databaseText.isEmpty() ? message() : m_databaseText; }
    void setDatabaseText(const QString &text) { m_databaseText = text; }
    /// Firebird's SQLCODE as text ("-803"), when the driver gave one.
    const QString &nativeCode() const { return m_nativeCode; }
    /// The SQL text that failed (for the developer's details; never shown to
    /// users as the main message).
    const QString &statement() const { return m_statement; }
    /// True when the link to the database was lost: the message then always
    /// contains "Unable to complete network request", the wording that the
    /// exception handler takes for a connection failure.
    bool connectionLost() const { return m_connectionLost; }

private:
    QString m_nativeCode;
    QString m_statement;
    QString m_databaseText;
    bool m_connectionLost = false;
};

/// The texts of the layer's own errors, in one place.
namespace messages {
QString notEditing();                              // "Dataset not in edit or insert mode"
QString closedDataSet();                           // "Cannot perform this operation on a closed dataset"
QString keyViolation();                            // "Key violation"
QString recordDeleted();                           // "Record/Key deleted"
QString emptyDataSet();                            // "Cannot perform this operation on an empty dataset"
QString masterHasDetails();                        // "Master has detail records. Cannot delete or modify."
QString recordChanged();                           // "Record not found or changed by another user"
QString fieldRequired(const QString &displayName); // "Field 'X' must have a value"
QString fieldNotFound(const QString &dataSetName, const QString &fieldName); // "<ds>: Field 'X' not found"
QString fieldWrongType(const QString &fieldName);                            // "Field 'X' is not of the expected type"
QString outOfRange(const QString &value, const QString &fieldName, const QString &low, const QString &high);
QString invalidDate(const QString &value);         // "'x' is not a valid date"
QString invalidTime(const QString &value);         // "'x' is not a valid time"
QString invalidDateTime(const QString &value);     // "'x' is not a valid date and time"
QString invalidFloat(const QString &value);        // "'x' is not a valid floating point value"
QString invalidInteger(const QString &value);      // "'x' is not a valid integer value"
QString invalidBoolean(const QString &value);      // "'x' is not a valid boolean value"
QString fieldReadOnly(const QString &displayName); // "Field 'X' cannot be modified"
} // namespace messages

} // namespace kvo::data
