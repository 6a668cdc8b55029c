#pragma once

#include <QString>
#include <QStringList>

#include <vector>

namespace kvo {

/// An INI file as the Windows accounting product writes it: sections and keys
/// compared without regard to case, values taken as written (blanks around
/// them trimmed, nothing else interpreted), Windows-1252 text (UTF-8 when the
/// file starts with a byte-order mark). Saving rewrites only the lines of the
/// keys written; every other line, comment and blank line stays as it was.
class IniFile
{
public:
    /// Reads `path` when it exists; a missing file is an empty document.
    explicit IniFile(QString path);

    QString path() const { return m_path; }
    /// True when the file existed and could be read.
    bool loaded() const { return m_loaded; }
    /// Text of the last read or write failure.
    QString errorString() const { return m_error; }

    bool hasSection(QStringView section) const;
    bool contains(QStringView section, QStringView key) const;
    QString value(QStringView section, QStringView key, const QString &defaultValue = QString()) const;
    QStringList sections() const;
    QStringList keys(QStringView section) const;

    /// Sets a key in memory (a new key goes at the end of its section; a new
    /// section at the end of the file).
    void setValue(QStringView section, QStringView key, const QString &value);
    /// Removes a key in memory; nothing happens when it is absent.
    void remove(QStringView section, QStringView key);

    /// Writes the whole file, or nothing (temporary file, then rename).
    bool save();

    /// One-shot read of a key.
    static QString read(const QString &path, QStringView section, QStringView key,
                        const QString &defaultValue = QString());
    /// One-shot write of a key; returns whether the file was written.
    static bool write(const QString &path, QStringView section, QStringView key, const QString &value);

private:
    struct Line
    {
        QString text;    // the line as read, or as rewritten
        QString section; // section the line belongs to (as written)
        QString key;     // key name for key lines, empty otherwise
        bool isHeader = false;
    };

    void parse(const QString &text);
    int findKey(QStringView section, QStringView key) const;
    int findHeader(QStringView section) const;

    QString m_path;
    std::vector<Line> m_lines;
    bool m_loaded = false;
    bool m_utf8 = false;
    bool m_bom = false;
    QString m_newline = QStringLiteral("\r\n");
    bool m_finalNewline = true;
    QString m_error;
};

} // namespace kvo
