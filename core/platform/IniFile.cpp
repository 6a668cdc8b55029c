/*
 * Keeps an INI file in memory as an ordered list of lines, so that a save can give back the lines
 * nobody touched. The constructor reads and decodes the bytes, and parse() tags each line with its
 * section and key. Lookups go through findHeader() and findKey(), which return line indexes or -1;
 * an index goes stale once a line is inserted or erased. setValue() and remove() change the list
 * in memory, and nothing reaches the disk before save().
 */
#include "core/platform/IniFile.h"

#include "core/Windows1252.h"
#include "core/platform/ArquivoSeguro.h"

#include <QFile>

namespace kvo {

namespace {

bool sameName(QStringView a, QStringView b)
{
    return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0;
}

} // namespace

IniFile::IniFile(QString path)
    : m_path(std::move(path))
{
    QFile f(m_path);
    if (!f.exists())
        return;
    // A file that exists but cannot be opened leaves m_error set, which write() checks; a missing
    // file leaves it empty.
    if (!f.open(QIODevice::ReadOnly)) {
        m_error = f.errorString();
        return;
    }
    QByteArray bytes = f.readAll();
    if (bytes.startsWith("\xEF\xBB\xBF")) {
        m_utf8 = m_bom = true;
        bytes.remove(0, 3);
    }
    parse(m_utf8 ? QString::fromUtf8(bytes) : DecodificaWindows1252(bytes));
    m_loaded = true;
}

void IniFile::parse(const QString &text)
{
    // The first line break decides the one save() puts after every line. Text without a line break
    // keeps the CRLF default.
    const qsizetype firstLf = text.indexOf(u'\n');
    if (firstLf > 0 && text[firstLf - 1] != u'\r')
        m_newline = QStringLiteral("\n");
    QString body = text;
    body.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    m_finalNewline = body.isEmpty() || body.endsWith(u'\n');
    // Without this, split() would add an empty last line for the closing line break;
    // m_finalNewline remembers it for save().
    if (body.endsWith(u'\n'))
        body.chop(1);
    if (text.isEmpty())
        return;
    QString section;
    for (const QString &raw : body.split(u'\n')) {
        Line l;
        l.text = raw;
        const QString t = raw.trimmed();
        if (t.startsWith(u'[')) {
            // A header without "]" takes the rest of the line as its name; text after "]" is
            // ignored here but stays in l.text.
            const qsizetype close = t.indexOf(u']');
            section = (close > 0 ? t.mid(1, close - 1) : t.mid(1)).trimmed();
            l.isHeader = true;
        } else if (!t.startsWith(u';') && t.contains(u'=')) {
            // The first "=" ends the key: "a = b=c" gives key "a", and value() returns "b=c".
            l.key = t.left(t.indexOf(u'=')).trimmed();
        }
        l.section = section;
        m_lines.push_back(std::move(l));
    }
}

int IniFile::findHeader(QStringView section) const
{
    for (size_t i = 0; i < m_lines.size(); ++i)
        if (m_lines[i].isHeader && sameName(m_lines[i].section, section))
            return static_cast<int>(i);
    return -1;
}

int IniFile::findKey(QStringView section, QStringView key) const
{
    // Windows answers with the first occurrence of a key in the first
    // section of that name.
    const int header = findHeader(section);
    if (header < 0)
        return -1;
    // Stops at the next header, so a later section of the same name is not searched, nor are lines
    // above the first header.
    for (size_t i = header + 1; i < m_lines.size() && !m_lines[i].isHeader; ++i)
        if (!m_lines[i].key.isEmpty() && sameName(m_lines[i].key, key))
            return static_cast<int>(i);
    return -1;
}

bool IniFile::hasSection(QStringView section) const
{
    return findHeader(section) >= 0;
}

bool IniFile::contains(QStringView section, QStringView key) const
{
    return findKey(section, key) >= 0;
}

QString IniFile::value(QStringView section, QStringView key, const QString &defaultValue) const
{
    const int i = findKey(section, key);
    if (i < 0)
        return defaultValue;
    const QString &t = m_lines[i].text;
    return t.mid(t.indexOf(u'=') + 1).trimmed();
}

QStringList IniFile::sections() const
{
    QStringList out;
    for (const auto &l : m_lines)
        if (l.isHeader)
            out << l.section;
    return out;
}

QStringList IniFile::keys(QStringView section) const
{
    QStringList out;
    const int header = findHeader(section);
    if (header < 0)
        return out;
    for (size_t i = header + 1; i < m_lines.size() && !m_lines[i].isHeader; ++i)
        if (!m_lines[i].key.isEmpty())
            out << m_lines[i].key;
    return out;
}

void IniFile::setValue(QStringView section, QStringView key, const QString &value)
{
    const int i = findKey(section, key);
    if (i >= 0) {
        Line &l = m_lines[i];
        // Keeps the key's spelling from the file but not the blanks around "=": "Porta = 1" set to
        // 2 becomes "Porta=2".
        l.text = l.key + u'=' + value;
        return;
    }
    int header = findHeader(section);
    if (header < 0) {
        Line h;
        h.isHeader = true;
        h.section = section.toString();
        h.text = u'[' + h.section + u']';
        m_lines.push_back(h);
        header = static_cast<int>(m_lines.size()) - 1;
    }
    // After the section's last key (blank lines that close the section stay
    // after the new key).
    size_t at = header + 1;
    // Comments count as content here. With the header at 0, a key at 1 and a blank line at 2, the
    // new key goes in at 2.
    for (size_t j = header + 1; j < m_lines.size() && !m_lines[j].isHeader; ++j)
        if (!m_lines[j].text.trimmed().isEmpty())
            at = j + 1;
    Line l;
    l.section = m_lines[header].section;
    l.key = key.toString();
    l.text = l.key + u'=' + value;
    m_lines.insert(m_lines.begin() + static_cast<std::ptrdiff_t>(at), l);
}

void IniFile::remove(QStringView section, QStringView key)
{
    // Takes out the first occurrence; a repeated key further down the section then becomes the one
    // value() finds.
    const int i = findKey(section, key);
    if (i >= 0)
        m_lines.erase(m_lines.begin() + i);
}

bool IniFile::save()
{
    QString text;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        text += m_lines[i].text;
        if (i + 1 < m_lines.size() || m_finalNewline)
            text += m_newline;
    }
    QByteArray bytes = m_bom ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    bytes += m_utf8 ? text.toUtf8() : CodificaWindows1252(text);
    return ArquivoSeguro::grava(m_path, bytes, &m_error);
}

QString IniFile::read(const QString &path, QStringView section, QStringView key, const QString &defaultValue)
{
    return IniFile(path).value(section, key, defaultValue);
}

bool IniFile::write(const QString &path, QStringView section, QStringView key, const QString &value)
{
    IniFile ini(path);
    // After a failed read the list is empty, and saving it would replace the whole file with this
    // one key.
    if (!ini.errorString().isEmpty())
        return false;
    ini.setValue(section, key, value);
    return ini.save();
}

} // namespace kvo
