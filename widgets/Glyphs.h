#pragma once

#include <QIcon>
#include <QPixmap>

namespace kvo {

/// The calendar button's picture: two 13 x 13 images side by side, normal
/// and disabled (the bitmaps "DATEED_CALEN" and "DBDATEED_CALEN").
QPixmap calendarGlyph();
/// The picture of the calendar's close button.
QPixmap closeGlyph();

/// Number of images in a button picture strip: width / height when the
/// width is a whole multiple of the height and that makes at most four;
/// otherwise one.
int glyphCount(const QPixmap &strip);
/// The strip as an icon: the first image for the normal state, the second
/// (when there is one) for the disabled state.
QIcon glyphIcon(const QPixmap &strip);

} // namespace kvo
