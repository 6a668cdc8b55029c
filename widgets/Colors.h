#pragma once

#include <QColor>
#include <QPalette>

class QWidget;

namespace kvo {

/// A colour written the platform's way, $00BBGGRR (red in the low byte).
constexpr QRgb bgr(quint32 value)
{
    return qRgb(int(value & 0xFF), int((value >> 8) & 0xFF), int((value >> 16) & 0xFF));
}
inline QColor colorFromBgr(quint32 value)
{
    return QColor(bgr(value));
}

/// The named system colours the components use, taken from the palette.
enum class SystemColor {
    Window,             // clWindow: background of edits and lists
    WindowText,         // clWindowText
    WindowFrame,        // clWindowFrame
    BtnFace,            // clBtnFace
    BtnHighlight,       // clBtnHighlight
    BtnShadow,          // clBtnShadow
    GrayText,           // clGrayText
    ActiveCaption,      // clActiveCaption
    CaptionText,        // clCaptionText
    InactiveCaption,    // clInactiveCaption
    InactiveCaptionText // clInactiveCaptionText
};
QColor systemColor(SystemColor c, const QPalette &palette);
QColor systemColor(SystemColor c);

/// clMoneyGreen and clInfoBk, the fixed colours the focus colour offers.
inline constexpr QRgb clMoneyGreen = bgr(0x00C0DCC0);
inline constexpr QRgb clInfoBk = bgr(0x00E1FFFF);

/// The background colour of a control: the base of edits, lists and combo
/// boxes, the window colour of anything else.
QColor controlColor(const QWidget *w);
/// Paints the control's background `color` in every colour group, so that a
/// disabled field keeps it too.
void setControlColor(QWidget *w, const QColor &color);
/// Gives the control back the background colour of the application palette.
void resetControlColor(QWidget *w);

} // namespace kvo
