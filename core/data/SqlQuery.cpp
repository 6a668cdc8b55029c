/*
 * Runs SQL text through a QSqlQuery and presents the result as a forward-only data set with typed
 * fields. open() and execute() both go through prepareAndBind(), which rewrites the parameters and
 * tells the caller how to run the text, then describeColumns() turns the driver's types into field
 * definitions that columnValue() later uses to convert each cell. The cursor's place is held in
 * m_eof and m_rowsRead. An active data set may have no m_query: after execute() with RETURNING
 * values the row lives in m_returning, so the reading methods check for that before they touch the
 * statement.
 */
#include "core/data/SqlQuery.h"

#include "core/data/Connection.h"
#include "core/data/DataErrors.h"
#include "core/data/DriverErrors.h"

#include <QSqlDriver>
#include <QSqlField>
#include <QSqlRecord>

#include <algorithm>
#include <cmath>

namespace kvo::data {

namespace {

// Firebird SQLDA type codes, as Qt's driver reports them in QSqlField::typeID
// (odd = nullable).
enum SqlType {
    SqlVarying = 448,
    SqlText = 452,
    SqlDouble = 480,
    SqlFloat = 482,
    SqlLong = 496,
    SqlShort = 500,
    SqlTimestamp = 510,
    SqlBlob = 520,
    SqlDFloat = 530,
    SqlTime = 560,
    SqlDate = 570,
    SqlInt64 = 580,
    SqlBoolean = 32764,
};

// Qt's driver always attaches with UTF8, so a text column's length comes in
// bytes of that set (four per character).
constexpr int kBytesPerChar = 4;

// Qt's driver hands a NUMERIC over as the text of a double: rounding it to
// the column's scale gives the exact value for up to fifteen significant
// digits (every NUMERIC(15,2) amount).
Decimal parseExact(const QString &text, int scale)
{
    const QChar *p = text.constData();
    const QChar *end = p + text.size();
    bool negative = false;
    if (p < end && (*p == u'-' || *p == u'+')) {
        negative = *p == u'-';
        ++p;
    }
    // Digits gather in one integer counted in units of the last decimal place, so no binary
    // fraction enters the result. With scale 2, "12.5" gives 125 and is then padded to 1250 units,
    // that is 12.50.
    std::int64_t units = 0;
    // Stays -1 until the point is seen; from then on it counts the decimals taken.
    int places = -1;
    bool roundUp = false;
    for (; p < end; ++p) {
        const char16_t c = p->unicode();
        if (c == u'.') {
            places = 0;
            continue;
        }
        if (c < u'0' || c > u'9') {
            // Not the plain form (an exponent): take the general parser.
            const auto d = Decimal::parse(QString::number(text.toDouble(), 'f', scale));
            return d.value_or(Decimal()).rescaled(scale);
        }
        if (places >= 0) {
            // The first digit past the scale decides the rounding and ends the scan. With scale 2,
            // "12.345" stops at the 5 with 1234 units and ends as 1235. The sign is applied last,
            // so halves round away from zero: "-12.345" gives -12.35.
            if (places == scale) {
                roundUp = c >= u'5';
                break;
            }
            ++places;
        }
        units = units * 10 + (c - u'0');
    }
    for (int i = places < 0 ? 0 : places; i < scale; ++i)
        units *= 10;
    if (roundUp)
        ++units;
    return Decimal::fromUnits(negative ? -units : units, scale);
}

// Statements that change rows; for the others the driver has no count.
bool countsRows(const QString &sql)
{
    const QString head = sql.trimmed().section(u' ', 0, 0).toUpper();
    return head == QLatin1String("INSERT") || head == QLatin1String("UPDATE") || head == QLatin1String("DELETE") ||
           head == QLatin1String("MERGE") || head == QLatin1String("EXECUTE") || head == QLatin1String("SELECT");
}

QString castForDecimal(const Decimal &d)
{
    // The inner cast makes the database take the parameter as text, and the outer one turns it
    // into a number with the value's own scale: a Decimal of scale 2 is cast to NUMERIC(18,2).
    return QStringLiteral("CAST(CAST(? AS VARCHAR(40)) AS NUMERIC(18,%1))").arg(d.scale());
}

} // namespace

SqlQuery::SqlQuery(Connection *connection, QObject *parent)
    : DataSet(parent)
{
    setConnection(connection);
}

SqlQuery::SqlQuery(Connection *connection, const QString &sql, QObject *parent)
    : SqlQuery(connection, parent)
{
    // Set directly, without setSql(), because nothing can be open yet.
    m_sql = sql;
}

SqlQuery::~SqlQuery()
{
    releaseStatement();
    if (m_connection)
        m_connection->unregisterQuery(this);
}

void SqlQuery::setConnection(Connection *connection)
{
    if (connection == m_connection)
        return;
    // The open statement belongs to the old connection's database, so it has to go before the
    // pointer changes. A null connection is accepted here; open() and execute() are what refuse to
    // run without one.
    close();
    if (m_connection)
        m_connection->unregisterQuery(this);
    m_connection = connection;
    if (m_connection)
        m_connection->registerQuery(this);
}

void SqlQuery::setSql(const QString &sql)
{
    if (sql == m_sql)
        return;
    close();
    m_sql = sql;
}

SqlQuery &SqlQuery::setParam(const QString &name, const QVariant &value)
{
    m_params.set(name, value);
    return *this;
}

// Drops the statement and any kept RETURNING row, and leaves the data set inactive at its end. It
// can be called when nothing is open: the state is then left alone. The column descriptions stay
// until the next describeColumns().
void SqlQuery::releaseStatement()
{
    m_query.reset();
    m_returning.clear();
    if (state() != DataSetState::Inactive) {
        m_eof = true;
        setState(DataSetState::Inactive);
    }
}

// Returns true when `q` is prepared and bound, so the caller runs exec() without text. Returns
// false when there is nothing to bind, and the caller must then run m_preparedSql instead.
bool SqlQuery::prepareAndBind(QSqlQuery &q, bool forSelect)
{
    // Forward-only mode has to be chosen before the statement is prepared or executed.
    q.setForwardOnly(forSelect);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    QString sql = m_sql;
    QVariantList values;
    if (m_paramCheck) {
        const ParsedStatement parsed = parseParameters(m_sql);
        sql = parsed.sql;
        for (qsizetype i = 0; i < parsed.names.size(); ++i) {
            // A parameter that was never set stops the statement before anything reaches the
            // database. One that was set to an invalid QVariant passes, and is bound as NULL
            // below.
            if (!m_params.contains(parsed.names[i]))
                throw DataSetError(QStringLiteral("No value for parameter '%1'").arg(parsed.names[i]));
            values << m_params.value(parsed.names[i]);
        }
        // Qt's driver passes NUMERIC parameters through a double, which
        // loses digits past the fifteenth: exact values go as text cast by
        // the database instead.
        for (qsizetype i = parsed.positions.size() - 1; i >= 0; --i) {
            const QVariant &v = values[i];
            if (v.metaType() == QMetaType::fromType<Decimal>()) {
                const Decimal d = v.value<Decimal>();
                sql.replace(parsed.positions[i], 1, castForDecimal(d));
                values[i] = QVariant(d.toString());
            }
        }
    }
    // The connection is told the rewritten text, with its placeholders and casts but without the
    // bound values.
    if (m_connection)
        m_connection->notifyStatement(sql);
    if (values.isEmpty()) {
        // Nothing to bind: the text goes as it is (a PSQL block's ":VAR"
        // would otherwise be taken by Qt for a parameter).
        m_preparedSql = sql;
        return false;
    }
    if (!q.prepare(sql))
        throw detail::databaseError(q.lastError(), sql, m_connection->settings().databaseName);
    for (const QVariant &v : values) {
        // An invalid QVariant has no type for the driver to work with, so NULL goes as a null
        // string.
        if (!v.isValid())
            q.addBindValue(QVariant(QMetaType::fromType<QString>()));
        else
            q.addBindValue(v);
    }
    return true;
}

// Rebuilds m_columns, m_charLength and the fields from the statement's record. The three stay
// parallel, one entry per result column in order, and columnValue() relies on that when it looks
// up a type by index.
void SqlQuery::describeColumns()
{
    m_columns.clear();
    m_charLength.clear();
    const QSqlRecord rec = m_query->record();
    FieldDefs defs;
    for (int i = 0; i < rec.count(); ++i) {
        const QSqlField f = rec.field(i);
        ColumnInfo c;
        c.name = f.name();
        // A name the result already has gets a suffix (NOME, NOME_1, ...),
        // so that every field can be reached by name.
        for (int k = 1;
             std::any_of(m_columns.cbegin(), m_columns.cend(),
                         [&](const ColumnInfo &o) { return o.name.compare(c.name, Qt::CaseInsensitive) == 0; });
             ++k)
            c.name = f.name() + QStringLiteral("_%1").arg(k);
        c.tableName = f.tableName();
        const int typeId = f.typeID();
        // The lowest bit says whether the column is nullable, so it is masked off to find the
        // type: 449 is a nullable SqlVarying (448), while 448 itself gives a required field.
        const int base = typeId & ~1;
        FieldDef def;
        def.name = c.name;
        def.required = (typeId & 1) == 0;
        int charLength = -1;
        switch (base) {
        case SqlVarying:
            def.type = FieldType::String;
            // A VARCHAR(30) is reported as 120 bytes and becomes 30 characters. The size never
            // goes below 1.
            def.size = qMax(1, int(f.length()) / kBytesPerChar);
            break;
        case SqlText:
            def.type = FieldType::FixedChar;
            def.size = qMax(1, int(f.length()) / kBytesPerChar);
            charLength = def.size;
            break;
        case SqlShort:
        case SqlLong:
        case SqlInt64:
            // NUMERIC columns are stored as scaled integers, and the driver gives their scale as
            // the precision. A SqlInt64 with 2 here becomes a Decimal of scale 2; with 0 it is a
            // plain LargeInt.
            if (f.precision() > 0) {
                def.type = FieldType::Decimal;
                def.scale = f.precision();
                // A length outside 1 to 18 is no usable digit count, so the widest precision, 18,
                // is taken.
                def.precision = f.length() > 0 && f.length() <= 18 ? int(f.length()) : 18;
            } else {
                def.type = base == SqlShort ? FieldType::SmallInt
                                            : (base == SqlLong ? FieldType::Integer : FieldType::LargeInt);
            }
            break;
        case SqlDouble:
        case SqlFloat:
        case SqlDFloat:
            def.type = FieldType::Float;
            break;
        case SqlTimestamp:
            def.type = FieldType::DateTime;
            break;
        case SqlDate:
            def.type = FieldType::Date;
            break;
        case SqlTime:
            def.type = FieldType::Time;
            break;
        case SqlBlob:
            // Text blobs carry their character set where numbers carry their
            // scale; binary ones have none.
            def.type = f.precision() != 0 ? FieldType::Memo : FieldType::Blob;
            break;
        case SqlBoolean:
            def.type = FieldType::Boolean;
            break;
        default:
            def.type = FieldType::String;
            def.size = qMax(1, int(f.length()));
            break;
        }
        c.def = def;
        m_columns << c;
        m_charLength.push_back(charLength);
        defs << def;
    }
    rebuildFields(defs);
}

// Leaves the data set in Browse state on the first row, or at the end when the result is empty. An
// open query is closed first, so calling this again runs the statement anew.
void SqlQuery::open()
{
    if (isActive())
        close();
    if (!m_connection)
        throw DataSetError(QStringLiteral("%1Missing connection")
                               .arg(objectName().isEmpty() ? QString() : objectName() + QStringLiteral(": ")));
    // The connection must be up before its database handle is given to the QSqlQuery.
    m_connection->ensureOpen();
    m_query = std::make_unique<QSqlQuery>(m_connection->database());
    bool prepared = false;
    try {
        prepared = prepareAndBind(*m_query, true);
    } catch (...) {
        // Without this a failed prepare would leave a statement behind in an inactive data set.
        m_query.reset();
        throw;
    }
    if (!(prepared ? m_query->exec() : m_query->exec(m_preparedSql))) {
        // The error is copied out first, since reset() destroys the query that holds it.
        const DatabaseError err =
            detail::databaseError(m_query->lastError(), m_sql, m_connection->settings().databaseName);
        m_query.reset();
        throw err;
    }
    // The fields must exist before the state says that the data set can be read.
    describeColumns();
    setState(DataSetState::Browse);
    m_rowsRead = 0;
    m_eof = !m_query->next();
    if (!m_eof)
        m_rowsRead = 1;
    checkFetchError();
}

// QSqlQuery::next() returns false both at the end of the rows and on a failed fetch; the query's
// last error tells them apart. A failure closes the data set before throwing, so a broken read
// can't pass for a normal end.
void SqlQuery::checkFetchError()
{
    if (m_eof && m_query && m_query->lastError().isValid()) {
        const DatabaseError err =
            detail::databaseError(m_query->lastError(), m_sql, m_connection->settings().databaseName);
        releaseStatement();
        throw err;
    }
}

void SqlQuery::close()
{
    releaseStatement();
}

void SqlQuery::next()
{
    checkActive();
    if (m_eof)
        return;
    // Without a statement the current row is the one kept by execute(), and nothing follows it.
    if (!m_query) {
        m_eof = true;
        return;
    }
    m_eof = !m_query->next();
    if (!m_eof)
        ++m_rowsRead;
    checkFetchError();
}

void SqlQuery::first()
{
    checkActive();
    // Staying put is possible on the first row or in an empty result. Anywhere else the statement
    // runs again, with whatever values the parameters hold by then.
    const bool empty = m_rowsRead == 0 && m_eof;
    const bool onFirst = m_rowsRead == 1 && !m_eof;
    if (empty || onFirst)
        return;
    open();
}

int SqlQuery::execute()
{
    close();
    if (!m_connection)
        throw DataSetError(QStringLiteral("Missing connection"));
    m_connection->ensureOpen();
    // Held in a local until it succeeds, so an exception frees it and the data set stays closed.
    auto q = std::make_unique<QSqlQuery>(m_connection->database());
    const bool prepared = prepareAndBind(*q, false);
    if (!(prepared ? q->exec() : q->exec(m_preparedSql)))
        throw detail::databaseError(q->lastError(), m_sql, m_connection->settings().databaseName);
    // Read while `q` still owns the statement, because it may be moved away just below.
    m_rowsAffected = countsRows(m_sql) ? q->numRowsAffected() : 0;
    if (q->isSelect()) {
        // RETURNING values: keep the row, then let the statement go so that
        // its own transaction (outside an explicit one) is committed.
        m_query = std::move(q);
        describeColumns();
        m_returning.clear();
        if (m_query->next()) {
            for (int i = 0; i < fieldCount(); ++i)
                m_returning.push_back(columnValue(i));
            m_rowsRead = 1;
            m_eof = false;
        } else {
            m_eof = true;
        }
        std::vector<QVariant> keep = std::move(m_returning);
        m_query.reset();
        m_returning = std::move(keep);
        // The fields now read from m_returning, since m_query is already gone.
        setState(DataSetState::Browse);
    }
    return m_rowsAffected;
}

// Converts one cell of the statement's current row to the form its field type calls for. Needs a
// live m_query. NULL comes back as an invalid QVariant whatever the type, and cellIsNull() counts
// on that for kept rows.
QVariant SqlQuery::columnValue(int index) const
{
    const QVariant raw = m_query->value(index);
    if (raw.isNull())
        return QVariant();
    const FieldDef &def = m_columns.at(index).def;
    switch (def.type) {
    case FieldType::FixedChar: {
        QString s = raw.toString();
        // A CHAR(2) value "SP" arrives as eight characters and is cut back to two.
        const int n = m_charLength[size_t(index)];
        // CHAR values come padded for four bytes a character; keep the
        // column's own length, blank-padded as the database holds it.
        if (n > 0 && s.size() > n)
            s.truncate(n);
        return s;
    }
    case FieldType::String:
        return raw;
    case FieldType::Decimal:
        // The text is read in place through the variant's data pointer, which is valid only
        // because the type was just checked to be QString. Other number types are rounded from a
        // double.
        if (raw.metaType().id() == QMetaType::QString)
            return QVariant::fromValue(parseExact(*static_cast<const QString *>(raw.constData()), def.scale));
        return QVariant::fromValue(Decimal::fromDouble(raw.toDouble(), def.scale));
    case FieldType::SmallInt:
    case FieldType::Integer:
    case FieldType::LargeInt:
        // The three integer widths all come out as 64-bit values, so callers meet a single type.
        if (raw.metaType().id() == QMetaType::LongLong)
            return raw;
        return QVariant(raw.toLongLong());
    case FieldType::Memo:
        return QString::fromUtf8(raw.toByteArray());
    case FieldType::DateTime: {
        const QDateTime dt = raw.toDateTime();
        // Only the date and time parts go on; the time zone the driver attached is not passed
        // along.
        return wallClock(dt.date(), dt.time());
    }
    default:
        return raw;
    }
}

// Hands out the row the cursor is on and then moves past it, so calls in a loop visit the rows in
// order. The vector is resized to the field count and can be reused between calls. A fetch error
// on the move is thrown after the values were filled in.
bool SqlQuery::fetchRow(std::vector<QVariant> &values)
{
    if (!isActive() || m_eof)
        return false;
    const int n = fieldCount();
    values.resize(size_t(n));
    if (m_query) {
        for (int i = 0; i < n; ++i)
            values[size_t(i)] = columnValue(i);
    } else {
        for (int i = 0; i < n; ++i)
            values[size_t(i)] = readCell(i);
    }
    next();
    return true;
}

QVariant SqlQuery::readCell(int fieldIndex) const
{
    checkActive();
    if (m_eof)
        return QVariant();
    if (!m_query)
        return fieldIndex < int(m_returning.size()) ? m_returning[size_t(fieldIndex)] : QVariant();
    return columnValue(fieldIndex);
}

bool SqlQuery::cellIsNull(int fieldIndex) const
{
    checkActive();
    // Past the last row there is no cell to ask about, so it counts as NULL, in step with
    // readCell().
    if (m_eof)
        return true;
    if (!m_query)
        return fieldIndex >= int(m_returning.size()) || !m_returning[size_t(fieldIndex)].isValid();
    return m_query->isNull(fieldIndex);
}

QVariant SqlQuery::value(const QString &name) const
{
    return fieldByName(name).value();
}

QVariant SqlQuery::value(int index) const
{
    return readCell(index);
}

} // namespace kvo::data
