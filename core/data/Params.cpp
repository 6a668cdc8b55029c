/*
 * Keeps named values in a list in the order they were added, and scans SQL text once to put "?" in
 * place of each ":NAME". Lookups go through indexOf, so they share one rule for matching names.
 * parseParameters knows no Params object: it gives the names in the order of their marks, for a
 * caller to look up the values.
 */
#include "core/data/Params.h"

namespace kvo::data {

Params::Params(std::initializer_list<std::pair<QString, QVariant>> values)
{
    // Going through set makes a repeated name overwrite the earlier value instead of adding a
    // second entry.
    for (const auto &v : values)
        set(v.first, v.second);
}

qsizetype Params::indexOf(const QString &name) const
{
    for (qsizetype i = 0; i < m_items.size(); ++i)
        if (m_items[i].first.compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

Params &Params::set(const QString &name, const QVariant &value)
{
    const qsizetype i = indexOf(name);
    if (i < 0)
        m_items.append({name, value});
    else
        m_items[i].second = value;
    return *this;
}

Params &Params::setNull(const QString &name)
{
    // The name stays in the list, so contains is true although value gives an invalid QVariant, as
    // it does for an unknown name.
    return set(name, QVariant());
}

QVariant Params::value(const QString &name) const
{
    const qsizetype i = indexOf(name);
    return i < 0 ? QVariant() : m_items[i].second;
}

bool Params::contains(const QString &name) const
{
    return indexOf(name) >= 0;
}

QStringList Params::names() const
{
    QStringList out;
    for (const auto &item : m_items)
        out << item.first;
    return out;
}

namespace {
bool isNameStart(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z') || c == u'_';
}
bool isNameChar(QChar c)
{
    return isNameStart(c) || (c >= u'0' && c <= u'9') || c == u'$';
}
} // namespace

ParsedStatement parseParameters(const QString &sql)
{
    ParsedStatement out;
    out.sql.reserve(sql.size());
    const qsizetype n = sql.size();
    qsizetype i = 0;
    while (i < n) {
        const QChar c = sql[i];
        if (c == u'\'' || c == u'"') {
            // Quoted text or identifier, with doubled quotes inside.
            qsizetype j = i + 1;
            while (j < n) {
                if (sql[j] == c) {
                    if (j + 1 < n && sql[j + 1] == c) {
                        // A doubled quote is part of the text: in 'it''s :X' the scan goes on and
                        // :X is not taken.
                        j += 2;
                        continue;
                    }
                    break;
                }
                ++j;
            }
            const qsizetype end = j < n ? j + 1 : n;
            out.sql += QStringView(sql).mid(i, end - i);
            i = end;
        } else if (c == u'-' && i + 1 < n && sql[i + 1] == u'-') {
            // Comments are dropped: Qt's driver would take a ":WORD" inside
            // one for a parameter of its own.
            qsizetype j = sql.indexOf(u'\n', i);
            if (j < 0)
                j = n;
            // The space keeps the words on both sides apart; the line break itself is copied by
            // the next pass.
            out.sql += u' ';
            i = j;
        } else if (c == u'/' && i + 1 < n && sql[i + 1] == u'*') {
            qsizetype j = sql.indexOf(QLatin1String("*/"), i + 2);
            j = j < 0 ? n : j + 2;
            out.sql += u' ';
            i = j;
        } else if (c == u':' && i + 1 < n && isNameStart(sql[i + 1])) {
            qsizetype j = i + 1;
            while (j < n && isNameChar(sql[j]))
                ++j;
            out.names << sql.mid(i + 1, j - i - 1);
            // Taken before the "?" is added, so it is the index of that mark: "A=:X AND B=:Y"
            // becomes "A=? AND B=?" with positions 2 and 10. A repeated name gets a new entry each
            // time.
            out.positions << out.sql.size();
            out.sql += u'?';
            i = j;
        } else {
            out.sql += c;
            ++i;
        }
    }
    return out;
}

} // namespace kvo::data
