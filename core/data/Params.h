#pragma once

#include "core/Decimal.h"

#include <QDate>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QTime>
#include <QVariant>

#include <initializer_list>
#include <utility>

namespace kvo::data {

/// Named values for the ":NAME" parameters of a statement. Names compare
/// without case. Values are always bound, never put into the SQL text: a
/// kvo::Decimal binds exactly, a QString binds as text, a null QVariant of
/// any type binds as NULL.
class Params
{
public:
    Params() = default;
    Params(std::initializer_list<std::pair<QString, QVariant>> values);

    /// Sets (or adds) a value.
    Params &set(const QString &name, const QVariant &value);
    Params &set(const QString &name, const Decimal &value) { return set(name, QVariant::fromValue(value)); }
    /// Sets the parameter to NULL.
    Params &setNull(const QString &name);
    /// The value, or an invalid QVariant when there is none.
    QVariant value(const QString &name) const;
    bool contains(const QString &name) const;
    QStringList names() const;
    qsizetype count() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    void clear() { m_items.clear(); }

private:
    qsizetype indexOf(const QString &name) const;
    QList<std::pair<QString, QVariant>> m_items;
};

/// The parameter names of a statement and its text with "?" in their place
/// (comments dropped). ":NAME" inside quoted strings, quoted identifiers and
/// comments is not a parameter. A name may occur more than once.
struct ParsedStatement
{
    QString sql;
    QStringList names;
    /// Where each "?" of a parameter stands in `sql`.
    QList<qsizetype> positions;
};
ParsedStatement parseParameters(const QString &sql);

} // namespace kvo::data
