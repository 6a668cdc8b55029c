#pragma once

#include "reports/engine/ReportLayout.h"

#include <QColor>
#include <QFont>
#include <QImage>
#include <QRect>
#include <QString>

#include <cstdint>
#include <vector>

class QPainter;
class QRectF;

namespace kvo::report {

/// One drawing instruction of a laid-out page, positioned in hundredths of a
/// millimetre from the top left corner of the paper. Texts are single lines:
/// wrapping is decided once, when the page is laid out, so that every device
/// prints the same lines.
struct PageItem
{
    PageItem() = default;
    PageItem(const PageItem &) = default;
    PageItem &operator=(const PageItem &) = default;
    // QFont has no move constructor; its copy only shares, so moving an item never throws.
    PageItem(PageItem &&) noexcept = default;
    PageItem &operator=(PageItem &&) noexcept = default;

    enum class Kind : std::uint8_t { Text, Line, Rect, RoundRect, Ellipse, Image };
    /// Page values filled in when the page is complete.
    enum class Deferred : std::uint8_t { None, PageNumber, PageCount, PageSetDescription };

    Kind kind = Kind::Text;
    Deferred deferred = Deferred::None;
    PenStyle penStyle = PenStyle::Solid;
    /// Texts: Qt alignment flags within the rectangle.
    int flags = 0;
    /// Lines run from the top left to the bottom right corner of the rectangle
    /// (a horizontal line has height 0).
    QRect rect;
    QString text; ///< Deferred items hold their display format here until resolved
    QFont font;   ///< pixel size in layout units
    QColor color = Qt::black;
    QColor fill;
    Unit penWidth = 0;
    QImage image;
};

/// A laid-out page: what every device paints.
struct Page
{
    int number = 0;
    Unit width = 0;
    Unit height = 0;
    std::vector<PageItem> items;
};

/// Extra marks of a screen page: a highlighted text found by a search.
struct PaintOptions
{
    int highlightItem = -1;
    QColor highlightColor = QColor(255, 230, 0, 160);
};

/// Paints `page` onto any painter, scaled to fill `target` (device coordinates
/// of the painter): preview, printer and PDF all go through here.
void paintPage(QPainter &painter, const Page &page, const QRectF &target, const PaintOptions &options = {});

} // namespace kvo::report
