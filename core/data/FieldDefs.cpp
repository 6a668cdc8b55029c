/*
 * Holds small helpers for field types, timestamps and field lists. They keep no state, so they may
 * be called in any order.
 */
#include "core/data/FieldDefs.h"

namespace kvo::data {

QDateTime wallClock(const QDate &date, const QTime &time)
{
    // For a time the local clock skipped, Qt gives an invalid value or one moved out of the gap,
    // say 00:30 turned into 01:30. Comparing both parts with the input catches the second case,
    // which isValid alone would let through.
    QDateTime local(date, time);
    if (local.isValid() && local.date() == date && local.time() == time)
        return local;
    return QDateTime(date, time, Qt::UTC);
}

bool isTextType(FieldType type)
{
    return type == FieldType::String || type == FieldType::FixedChar;
}

bool isBlobType(FieldType type)
{
    return type == FieldType::Memo || type == FieldType::Blob;
}

QString fieldTypeName(FieldType type)
{
    switch (type) {
    case FieldType::Unknown:
        return QStringLiteral("Unknown");
    case FieldType::String:
        return QStringLiteral("String");
    case FieldType::FixedChar:
        return QStringLiteral("FixedChar");
    case FieldType::SmallInt:
        return QStringLiteral("SmallInt");
    case FieldType::Integer:
        return QStringLiteral("Integer");
    case FieldType::LargeInt:
        return QStringLiteral("LargeInt");
    case FieldType::Boolean:
        return QStringLiteral("Boolean");
    case FieldType::Float:
        return QStringLiteral("Float");
    case FieldType::Decimal:
        return QStringLiteral("Decimal");
    case FieldType::Date:
        return QStringLiteral("Date");
    case FieldType::Time:
        return QStringLiteral("Time");
    case FieldType::DateTime:
        return QStringLiteral("DateTime");
    case FieldType::Memo:
        return QStringLiteral("Memo");
    case FieldType::Blob:
        return QStringLiteral("Blob");
    }
    // Reached only by a value outside the enum. The switch has no default, so a compiler can warn
    // when a new type lacks its name.
    return QString();
}

QStringList splitFieldList(const QString &fields)
{
    // Order and duplicates are kept: "A;; B;A" gives A, B, A.
    QStringList out;
    for (const QString &part : fields.split(u';')) {
        const QString name = part.trimmed();
        if (!name.isEmpty())
            out << name;
    }
    return out;
}

} // namespace kvo::data
