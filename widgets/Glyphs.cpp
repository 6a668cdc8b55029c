/*
 * Draws small button pictures in code and cuts picture strips into icons. The calendar strip is
 * two square images side by side, so glyphCount finds two in it and glyphIcon uses the second for
 * the disabled state.
 */
#include "widgets/Glyphs.h"

#include <QPainter>

namespace kvo {

namespace {

void drawCalendar(QPainter &p, int x, QColor frame, QColor band, QColor dots)
{
    p.fillRect(x + 1, 2, 11, 10, Qt::white);
    p.setPen(frame);
    p.drawRect(x + 1, 2, 10, 9);
    p.fillRect(x + 2, 3, 9, 2, band);
    p.setPen(frame);
    p.drawLine(x + 3, 1, x + 3, 3);
    p.drawLine(x + 9, 1, x + 9, 3);
    p.setPen(dots);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col)
            p.drawPoint(x + 3 + col * 2, 6 + row * 2);
    }
}

} // namespace

QPixmap calendarGlyph()
{
    QPixmap strip(26, 13);
    strip.fill(Qt::transparent);
    QPainter p(&strip);
    drawCalendar(p, 0, QColor(0x30, 0x30, 0x30), QColor(0xC0, 0x20, 0x20), QColor(0x20, 0x20, 0x80));
    drawCalendar(p, 13, QColor(0x80, 0x80, 0x80), QColor(0xA0, 0xA0, 0xA0), QColor(0xA0, 0xA0, 0xA0));
    return strip;
}

QPixmap closeGlyph()
{
    QPixmap pm(9, 9);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setPen(QPen(Qt::black, 1));
    // Each diagonal is drawn twice, one pixel apart, which makes the strokes thicker.
    for (int i = 0; i < 2; ++i) {
        p.drawLine(1 + i, 1, 7 + i - 1, 7);
        p.drawLine(7 + i - 1, 1, 1 + i, 7);
    }
    return pm;
}

int glyphCount(const QPixmap &strip)
{
    // Height 0 is ruled out before the remainder is taken. A 26 x 13 strip gives 2; 65 x 13 would
    // give 5, over the limit, and counts as one image.
    if (strip.isNull() || strip.height() == 0 || strip.width() % strip.height() != 0)
        return 1;
    const int n = strip.width() / strip.height();
    return n >= 1 && n <= 4 ? n : 1;
}

QIcon glyphIcon(const QPixmap &strip)
{
    QIcon icon;
    if (strip.isNull())
        return icon;
    const int n = glyphCount(strip);
    const int w = strip.width() / n;
    icon.addPixmap(strip.copy(0, 0, w, strip.height()), QIcon::Normal);
    // With a single image the disabled look is left to Qt, which derives it from the normal one.
    if (n >= 2)
        icon.addPixmap(strip.copy(w, 0, w, strip.height()), QIcon::Disabled);
    return icon;
}

} // namespace kvo
