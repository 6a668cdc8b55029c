/*
 * Measures and breaks text for report layouts. fontInfo turns a font description into a QFont
 * sized in layout units plus its line height, and keeps each result in a static list. wrapText
 * cuts a text at its hard breaks through splitLines, then wraps each paragraph on its own.
 */
#include "reports/engine/TextMetrics.h"

#include "core/Fontes.h"

#include <QFontMetricsF>
#include <QTextLayout>

#include <cmath>
#include <deque>

namespace kvo::report::detail {

const FontInfo &fontInfo(const FontSpec &fs)
{
    // Reports use a handful of fonts: a short list searched from the front.
    static std::deque<std::pair<FontSpec, FontInfo>> cache;
    for (const auto &[s, info] : cache)
        if (s == fs)
            return info;
    FontInfo info;
    // Only the program's own fonts print: the name goes through its table and
    // no glyph is borrowed from the machine's fonts.
    QFont f(familiaFonte(fs.family));
    f.setStyleStrategy(QFont::NoFontMerging);
    // A size of zero or less counts as 8 points; setPixelSize refuses values below 1.
    f.setPixelSize(std::max(1, fromPoints(fs.pointSize > 0 ? fs.pointSize : 8)));
    f.setBold(fs.bold);
    f.setItalic(fs.italic);
    f.setUnderline(fs.underline);
    f.setHintingPreference(QFont::PreferNoHinting);
    f.setKerning(true);
    info.font = f;
    const QFontMetricsF fm(f);
    info.lineHeight = static_cast<Unit>(std::ceil(fm.lineSpacing()));
    // A deque growing at its end leaves existing elements in place, so references returned earlier
    // stay valid.
    cache.emplace_back(fs, info);
    return cache.back().second;
}

QStringList splitLines(const QString &text)
{
    QStringList out;
    qsizetype start = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (c == u'\r' || c == u'\n') {
            out << text.mid(start, i - start);
            // "\r\n" is one break: "a\r\nb" gives "a" and "b", with no empty line between.
            if (c == u'\r' && i + 1 < text.size() && text[i + 1] == u'\n')
                ++i;
            start = i + 1;
        }
    }
    // The rest is added even when empty, so "" gives one line and "a\n" gives two.
    out << text.mid(start);
    return out;
}

QStringList wrapText(const QString &text, const QFont &font, Unit width)
{
    QStringList out;
    const QStringList paragraphs = splitLines(text);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    for (const QString &para : paragraphs) {
        // An empty paragraph still takes a line.
        if (para.isEmpty() || width <= 0) {
            out << para;
            continue;
        }
        QTextLayout layout(para, font);
        layout.setTextOption(option);
        layout.beginLayout();
        for (;;) {
            QTextLine line = layout.createLine();
            if (!line.isValid())
                break;
            line.setLineWidth(width);
            QString part = para.mid(line.textStart(), line.textLength());
            while (!part.isEmpty() && part.back().isSpace())
                part.chop(1);
            out << part;
        }
        layout.endLayout();
    }
    return out;
}

} // namespace kvo::report::detail
