#pragma once

#include "reports/engine/ReportLayout.h"

#include <QFont>
#include <QStringList>

namespace kvo::report::detail {

/// The font of a layout font description, sized in layout units, and the
/// measures the layout needs from it. Fonts are measured without hinting so
/// that sizes are the same on every device.
struct FontInfo
{
    QFont font;
    Unit lineHeight = 0;
};

const FontInfo &fontInfo(const FontSpec &fs);

/// Splits a text at its line breaks ("\r\n", "\r" or "\n").
QStringList splitLines(const QString &text);
/// Word-wraps a text into lines no wider than `width`.
QStringList wrapText(const QString &text, const QFont &font, Unit width);

} // namespace kvo::report::detail
