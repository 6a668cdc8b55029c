/*
 * Draws a laid-out page on a painter, whatever the device behind it. paintPage maps layout units
 * to the target rectangle and draws the items in list order, so later ones cover earlier ones;
 * penFor and qtStyle turn an item's line data into a Qt pen. The painter's state is saved first
 * and restored last, so the caller's own settings survive.
 */
#include "reports/engine/PageModel.h"

#include <QPainter>
#include <QPen>

namespace kvo::report {

namespace {

Qt::PenStyle qtStyle(PenStyle s)
{
    switch (s) {
    case PenStyle::Dash:
        return Qt::DashLine;
    case PenStyle::Dot:
        return Qt::DotLine;
    case PenStyle::Solid:
        break;
    }
    return Qt::SolidLine;
}

QPen penFor(const PageItem &item)
{
    // Width 0 has to be caught here: Qt would draw such a pen as a one-pixel hairline, not as no
    // line.
    if (item.penWidth <= 0 || !item.color.isValid())
        return Qt::NoPen;
    QPen pen(item.color, item.penWidth, qtStyle(item.penStyle), Qt::FlatCap, Qt::MiterJoin);
    return pen;
}

} // namespace

void paintPage(QPainter &painter, const Page &page, const QRectF &target, const PaintOptions &options)
{
    if (page.width <= 0 || page.height <= 0)
        return;
    painter.save();
    painter.translate(target.topLeft());
    painter.scale(target.width() / page.width, target.height() / page.height);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setRenderHint(QPainter::TextAntialiasing, true);
    painter.setRenderHint(QPainter::SmoothPixmapTransform, true);

    for (size_t i = 0; i < page.items.size(); ++i) {
        const PageItem &item = page.items[i];
        const QRectF r(item.rect);
        switch (item.kind) {
        case PageItem::Kind::Text:
            // The index counts items of every kind, but only a text is marked; the default -1
            // matches none. The fill comes first so that the text stays on top.
            if (int(i) == options.highlightItem)
                painter.fillRect(r, options.highlightColor);
            painter.setFont(item.font);
            painter.setPen(item.color);
            painter.drawText(r, item.flags | Qt::TextSingleLine | Qt::TextDontClip, item.text);
            break;
        case PageItem::Kind::Line:
            painter.setPen(penFor(item));
            // Adds the width itself because QRect::right() is one unit short: x 100 and width 50
            // end at 150, not 149.
            painter.drawLine(QPointF(item.rect.x(), item.rect.y()),
                             QPointF(item.rect.x() + item.rect.width(), item.rect.y() + item.rect.height()));
            break;
        case PageItem::Kind::Rect:
        case PageItem::Kind::RoundRect:
        case PageItem::Kind::Ellipse: {
            painter.setPen(penFor(item));
            painter.setBrush(item.fill.isValid() ? QBrush(item.fill) : QBrush(Qt::NoBrush));
            // The radii are percentages of half the sides: a box of 800 by 400 gets corners of 50
            // by 25.
            if (item.kind == PageItem::Kind::Rect)
                painter.drawRect(r);
            else if (item.kind == PageItem::Kind::Ellipse)
                painter.drawEllipse(r);
            else
                painter.drawRoundedRect(r, 12.5, 12.5, Qt::RelativeSize);
            painter.setBrush(Qt::NoBrush);
            break;
        }
        case PageItem::Kind::Image:
            if (!item.image.isNull())
                painter.drawImage(r, item.image);
            break;
        }
    }
    painter.restore();
}

} // namespace kvo::report
