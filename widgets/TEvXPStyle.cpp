/*
 * Draws a flat look over the platform style and puts it on the controls of the program's forms.
 * TEvXPStyle owns one XPLookStyle, finds forms through a deferred first pass and through Show
 * events seen by an application-wide event filter, and walks their children to set the style on
 * the kinds it knows. The style's draw methods take most of their colours from one table shared by
 * the whole program, which is filled on first use and can be changed by name. Each hooked control
 * is remembered, so that the destructor can give back its former style before the shared one is
 * destroyed.
 */
#include "widgets/TEvXPStyle.h"

#include "widgets/Colors.h"
#include "widgets/ComponentTag.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMenuBar>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QProxyStyle>
#include <QPushButton>
#include <QRadioButton>
#include <QStatusBar>
#include <QStyleOption>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTextEdit>
#include <QTimer>
#include <QToolButton>
#include <QTreeView>

namespace kvo {

namespace {

// --- the colour table, one for the whole program

enum ColorId {
    // The order must match namedColors: the position of an entry there is its ColorId. A new
    // colour goes at the same place in both, before NamedCount.
    EditBorder,
    BtnFaceShadow,
    BtnFaceLight,
    BtnBorder,
    BtnGrayText,
    BtnFaceSilver,
    CheckBorder,
    CheckMark,
    CheckMarkGrayed,
    GroupBoxBorder,
    GroupBoxTitle,
    ProgressBorder,
    ProgressBackground,
    ProgressBar,
    ArrowBtnBorder,
    ArrowBtnBorderShadow,
    ArrowBtnBorderDisable,
    ArrowBtnFace,
    ArrowBtnFaceLight,
    ArrowBtnFaceShadow,
    ArrowBtnFaceDisable,
    Arrow,
    ArrowDisable,
    PageControlBorder,
    PageControlFace,
    PageControlTabBorder,
    StatusBarBorder,
    GridHeaderFace,
    GridHeaderBorder,
    GridHeaderSelected,
    NamedCount
};

// A row of the table of first values: the name that ChangeColor and NamedColor look up, and the
// colour that col puts in colorTable.
struct NamedColor
{
    const char *name;
    QRgb initial;
};

const NamedColor namedColors[NamedCount] = {
    {"clEditBorder", bgr(0x00C39D75)},
    {"clBtnFaceShadow", bgr(0x00DBE3E3)},
    {"clBtnFaceLight", bgr(0x00EEF4F4)},
    {"clBtnBorder", bgr(0x00743C00)},
    {"clBtnGrayText", bgr(0x0092A1A1)},
    {"clBtnFaceSilver", bgr(0x00DFCCCD)},
    {"clCheckBorder", bgr(0x0080511C)},
    {"clCheckMark", bgr(0x0021A121)},
    {"clCheckMarkGrayed", bgr(0x0072C173)},
    {"clGroupBoxBorder", bgr(0x0099A8AC)},
    {"clGroupBoxTitle", bgr(0x00A64D28)},
    {"clProgressBorder", bgr(0x00686868)},
    {"clProgressBackground", bgr(0x00FFFFFF)},
    {"clProgressBar", bgr(0x000BAB16)},
    {"clArrowBtnBorder", bgr(0x00E7B9A5)},
    {"clArrowBtnBorderShadow", bgr(0x00D99285)},
    {"clArrowBtnBorderDisable", bgr(0x00DBE5E5)},
    {"clArrowBtnFace", bgr(0x00FBD3C1)},
    {"clArrowBtnFaceLight", bgr(0x00FEEAD2)},
    {"clArrowBtnFaceShadow", bgr(0x00F2AC93)},
    {"clArrowBtnFaceDisable", bgr(0x00E6EDED)},
    {"clArrow", bgr(0x0085644D)},
    {"clArrowDisable", bgr(0x00C2C9C9)},
    {"clPageControlBorder", bgr(0x009C9B91)},
    {"clPageControlFace", bgr(0x00F6F7F8)},
    {"clPageControlTabBorder", bgr(0x00B4A791)},
    {"clStatusBarBorder", bgr(0x00859395)},
    {"clGridHeaderFace", bgr(0x00D9E5E7)},
    {"clGridHeaderBorder", bgr(0x00A7B1B3)},
    {"clGridHeaderSelected", bgr(0x000097E5)},
};

// The colours in use now. They are valid only while tableReady is true, so they are read through
// col.
QRgb colorTable[NamedCount];
bool tableReady = false;

// Fills the table from namedColors on the first call and again after ResetColors. Code that writes
// to colorTable must call this first, or the later filling would overwrite the change.
QColor col(ColorId id)
{
    if (!tableReady) {
        for (int i = 0; i < NamedCount; ++i)
            colorTable[i] = namedColors[i].initial;
        tableReady = true;
    }
    return QColor(colorTable[id]);
}

/// Four colours of a double frame: outer top-left, inner top-left, outer
/// bottom-right, inner bottom-right.
struct FrameSet
{
    QRgb outerTopLeft, innerTopLeft, outerBottomRight, innerBottomRight;
};

// The fixed frames for the states of buttons, boxes, tabs and arrows. They are not in the named
// table, so ChangeColor does not reach them.
const FrameSet focusSet{bgr(0x00F6D4BC), bgr(0x00F6D4BC), bgr(0x00EE8269), bgr(0x00EBBB9D)};
const FrameSet hotSet{bgr(0x0095DDFE), bgr(0x0089D8FD), bgr(0x000097E5), bgr(0x003BB7F9)};
const FrameSet tabSet{bgr(0x00FFFFFF), bgr(0x00EAF5F5), bgr(0x00C4D0D5), bgr(0x00D6DFE2)};
const FrameSet flatSet{bgr(0x00FFFFFF), bgr(0x00EAF5F5), bgr(0x00D6E1E4), bgr(0x00E8F0F0)};
const FrameSet boxSet{bgr(0x00D6DFE2), bgr(0x00EAF0F0), bgr(0x00EAF5F5), bgr(0x00EAF5F5)};
const FrameSet arrowSet{bgr(0x00FCD8C9), bgr(0x00FCD8C9), bgr(0x00FBCDB2), bgr(0x00FBD1B6)};
const FrameSet arrowHotSet{bgr(0x00FEF0DD), bgr(0x00FDEDDC), bgr(0x00FCE2C2), bgr(0x00FEE8C4)};
const FrameSet arrowPressedSet{bgr(0x00F0A47C), bgr(0x00F4A683), bgr(0x00EEB2A2), bgr(0x00EEA797)};
const FrameSet arrowDisabledSet{bgr(0x00ECF1F1), bgr(0x00EAF0F0), bgr(0x00E3EBEB), bgr(0x00E4ECEC)};
const QRgb sortChevronPen = bgr(0x00C9A164);

// --- drawing operations

QColor blend(const QColor &a, const QColor &b, int percent)
{
    // 0 percent gives the first colour and 100 the second. Going from 200 to 100 at 38 percent
    // gives 200 + 38 * -100 / 100 = 162. The division comes last, so the integer arithmetic keeps
    // its precision.
    auto mix = [percent](int x, int y) { return x + percent * (y - x) / 100; };
    return QColor(mix(a.red(), b.red()), mix(a.green(), b.green()), mix(a.blue(), b.blue()));
}

void frame3d(QPainter *p, const QRect &r, const QColor &topLeft, const QColor &bottomRight)
{
    p->setPen(topLeft);
    p->drawLine(r.topLeft(), r.topRight());
    p->drawLine(r.topLeft(), r.bottomLeft());
    // Drawn second, so the bottom-left and top-right corners, which both pairs of lines share,
    // take the bottom-right colour.
    p->setPen(bottomRight);
    p->drawLine(r.bottomLeft(), r.bottomRight());
    p->drawLine(r.topRight(), r.bottomRight());
}

void doubleFrame(QPainter *p, const QRect &r, const FrameSet &set)
{
    // Two frames, the second one pixel further in. Callers pass the rectangle already moved inside
    // their own border.
    frame3d(p, r, QColor(set.outerTopLeft), QColor(set.outerBottomRight));
    frame3d(p, r.adjusted(1, 1, -1, -1), QColor(set.innerTopLeft), QColor(set.innerBottomRight));
}

void gradient(QPainter *p, const QRect &r, bool vertical, const QColor &start, const QColor &end)
{
    // The gradient line runs along one edge only, so the colour changes in one direction and is
    // constant in the other.
    QLinearGradient g(r.topLeft(), vertical ? QPointF(r.left(), r.bottom()) : QPointF(r.right(), r.top()));
    g.setColorAt(0, start);
    g.setColorAt(1, end);
    p->fillRect(r, g);
}

void roundRect(QPainter *p, const QRect &r, int radius, const QColor &pen, const QBrush &brush)
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setPen(pen);
    p->setBrush(brush);
    // A one-pixel outline covers one pixel more than the width and height of its rectangle, so the
    // rectangle is made one smaller to keep the line inside the given area.
    p->drawRoundedRect(r.adjusted(0, 0, -1, -1), radius, radius);
    p->restore();
}

/// Softens the corners: the pixels next to each corner take the half-way
/// colour between the frame and what lies behind.
void roundedCorners(QPainter *p, const QRect &r, const QColor &c, const QColor &background)
{
    const QColor m = blend(c, background, 50);
    p->setPen(m);
    const QPoint corners[4] = {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()};
    const int dx[4] = {1, -1, 1, -1};
    const int dy[4] = {1, 1, -1, -1};
    // The signs point into the rectangle from each corner. For the top-left one the points are
    // (0,1), (1,1) and (1,0); the corner pixel itself is left as it is.
    for (int i = 0; i < 4; ++i) {
        p->drawPoint(corners[i] + QPoint(0, dy[i]));
        p->drawPoint(corners[i] + QPoint(dx[i], dy[i]));
        p->drawPoint(corners[i] + QPoint(dx[i], 0));
    }
}

enum ChevronType { Down = 0, Up = 1, Right = 2, Left = 3 };

/// A chevron three pixels thick around the centre of `r`.
void chevron(QPainter *p, const QRect &r, ChevronType type, int size, const QColor &c)
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setPen(c);
    // With size 2 pointing down, this is 3: the arms start 3 pixels left and right of the centre,
    // at heights -2, -1 and 0 for the three passes, and meet 3 pixels lower, at 1, 2 and 3. The
    // shape is thus 7 pixels wide and its strokes 3 pixels thick.
    const int s = size + 1;
    const QPoint m = r.center();
    for (int i = 0; i < 3; ++i) {
        QPoint a, t, b;
        switch (type) {
        case Down:
            a = {m.x() - s, m.y() - s / 2 + i - 1};
            t = {m.x(), a.y() + s};
            b = {m.x() + s, a.y()};
            break;
        case Up:
            a = {m.x() - s, m.y() + s / 2 - i + 1};
            t = {m.x(), a.y() - s};
            b = {m.x() + s, a.y()};
            break;
        case Right:
            a = {m.x() - s / 2 + i - 1, m.y() - s};
            t = {a.x() + s, m.y()};
            b = {a.x(), m.y() + s};
            break;
        case Left:
            a = {m.x() + s / 2 - i + 1, m.y() - s};
            t = {a.x() - s, m.y()};
            b = {a.x(), m.y() + s};
            break;
        }
        const QPoint line[3] = {a, t, b};
        p->drawPolyline(line, 3);
    }
    p->restore();
}

void tick(QPainter *p, int left, int top, const QColor &c)
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setPen(c);
    // Three copies of the same check mark, each one pixel lower, make the stroke three pixels
    // thick. Together they cover columns 2 to 9 and rows 1 to 8 from the given point, which
    // callers use to place the mark in its box.
    for (int i = 1; i <= 3; ++i) {
        const QPoint line[3] = {{left + 2, top + 3 + i}, {left + 4, top + 5 + i}, {left + 9, top + i}};
        p->drawPolyline(line, 3);
    }
    p->restore();
}

void arrowButton(QPainter *p, const QRect &r, bool enabled, int size, ChevronType type, bool pressed, bool hot)
{
    // Pressed wins over hot, and the disabled colours replace both. The choice of the frame below
    // follows the same order, so face and frame agree.
    QColor face = pressed ? col(ArrowBtnFaceShadow) : hot ? col(ArrowBtnFaceLight) : col(ArrowBtnFace);
    QColor border = pressed ? col(ArrowBtnBorderShadow) : col(ArrowBtnBorder);
    if (!enabled) {
        face = col(ArrowBtnFaceDisable);
        border = col(ArrowBtnBorderDisable);
    }
    roundRect(p, r, 2, border, face);
    const QColor window = systemColor(SystemColor::Window);
    // The four corner pixels are painted over in the window colour to make the button look
    // rounded.
    p->setPen(window);
    p->drawPoint(r.topLeft());
    p->drawPoint(r.topRight());
    p->drawPoint(r.bottomLeft());
    p->drawPoint(r.bottomRight());
    const FrameSet &set = !enabled ? arrowDisabledSet : pressed ? arrowPressedSet : hot ? arrowHotSet : arrowSet;
    doubleFrame(p, r.adjusted(1, 1, -1, -1), set);
    chevron(p, r, type, size, enabled ? col(Arrow) : col(ArrowDisable));
}

/// The border of edits, lists and combo boxes: one line in the edit-border
/// colour and one in the control's own colour inside it.
void editBorder(QPainter *p, const QRect &r, const QColor &inner)
{
    p->save();
    p->setRenderHint(QPainter::Antialiasing, false);
    p->setBrush(Qt::NoBrush);
    p->setPen(col(EditBorder));
    p->drawRect(r.adjusted(0, 0, -1, -1));
    p->setPen(inner);
    p->drawRect(r.adjusted(1, 1, -2, -2));
    p->restore();
}

/// The grey of a disabled menu picture: each pixel's channel average
/// plus 20, at most 246.
QPixmap greyed(const QPixmap &pm)
{
    // This format has one QRgb for each pixel, which the direct access to the scan lines below
    // relies on.
    QImage img = pm.toImage().convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < img.height(); ++y) {
        auto *line = reinterpret_cast<QRgb *>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x) {
            const QRgb c = line[x];
            // A pixel of 200, 100, 60 becomes 360 / 3 + 20 = 140. White would give 275 and is held
            // at 246. The alpha value is kept, so transparent parts of the picture stay
            // transparent.
            const int v = qMin(246, (qRed(c) + qGreen(c) + qBlue(c)) / 3 + 20);
            line[x] = qRgba(v, v, v, qAlpha(c));
        }
    }
    return QPixmap::fromImage(img);
}

// Tells which widgets InitControls gives the style to. The casts also accept derived classes,
// while the names at the end must match exactly. Menus and menu bars are not listed, because
// InitMenus hooks them.
bool isHookable(const QWidget *w)
{
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QTextEdit *>(w) ||
        qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QAbstractButton *>(w) ||
        qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QGroupBox *>(w) ||
        qobject_cast<const QListView *>(w) || qobject_cast<const QTreeView *>(w) ||
        qobject_cast<const QTableView *>(w) || qobject_cast<const QHeaderView *>(w) ||
        qobject_cast<const QProgressBar *>(w) || qobject_cast<const QTabWidget *>(w) ||
        qobject_cast<const QTabBar *>(w) || qobject_cast<const QComboBox *>(w) || qobject_cast<const QStatusBar *>(w))
        return true;
    QString name = QString::fromLatin1(w->metaObject()->className());
    // Leaves the name after the last colon. Without a colon lastIndexOf gives -1, and the whole
    // name is kept from position 0.
    name = name.mid(name.lastIndexOf(u':') + 1);
    return name == QStringLiteral("TEvInternalUpDown") || name == QStringLiteral("TEvGauge") ||
           name == QStringLiteral("TDBLookupComboBox");
}

} // namespace

/// The style every treated control gets: the platform's own style for
/// everything, with the flat look's borders, faces, boxes, arrows, tabs,
/// headers and menu items drawn over it.
class XPLookStyle final : public QProxyStyle
{
public:
    XPLookStyle() = default;

    void polish(QWidget *w) override
    {
        QProxyStyle::polish(w);
        // With this attribute Qt repaints the widget when the mouse enters or leaves it. The
        // drawing below needs that to show and remove the hot look.
        if (qobject_cast<QAbstractButton *>(w) || qobject_cast<QComboBox *>(w) || qobject_cast<QAbstractSpinBox *>(w) ||
            qobject_cast<QTabBar *>(w) || qobject_cast<QHeaderView *>(w))
            w->setAttribute(Qt::WA_Hover, true);
    }

    int pixelMetric(PixelMetric m, const QStyleOption *opt, const QWidget *w) const override
    {
        switch (m) {
        // These sizes go with the boxes in drawCheckBox and drawRadio: a check box of 13 pixels,
        // and a circle of 13 whose outline takes one more. Change both places together.
        case PM_IndicatorWidth:
        case PM_IndicatorHeight:
            return 13;
        case PM_ExclusiveIndicatorWidth:
        case PM_ExclusiveIndicatorHeight:
            return 14;
        default:
            return QProxyStyle::pixelMetric(m, opt, w);
        }
    }

    QSize sizeFromContents(ContentsType t, const QStyleOption *opt, const QSize &size, const QWidget *w) const override
    {
        QSize s = QProxyStyle::sizeFromContents(t, opt, size, w);
        // Menu items are made wider and taller than the platform's, as drawMenuItem lays out the
        // row itself, with an icon column of 24 pixels and margins beside the text.
        if (t == CT_MenuItem)
            s += QSize(74, 5);
        return s;
    }

    QRect subControlRect(ComplexControl cc, const QStyleOptionComplex *opt, SubControl sc,
                         const QWidget *w) const override
    {
        if (cc == CC_ComboBox) {
            // For a box of 100 by 22 with a scroll bar extent of 17, the inside runs from 2 to 97,
            // the arrow takes columns 81 to 97, and the text field 3 to 79, one pixel short of the
            // arrow. drawCombo asks for the same rectangles, so the drawing and the mouse areas
            // agree.
            const QRect inner = opt->rect.adjusted(2, 2, -2, -2);
            const int arrowWidth = pixelMetric(PM_ScrollBarExtent, opt, w);
            const QRect arrow(inner.right() - arrowWidth + 1, inner.top(), arrowWidth, inner.height());
            switch (sc) {
            case SC_ComboBoxArrow:
                // Mirrors the rectangle for right-to-left layouts, where the arrow stands on the
                // left.
                return visualRect(opt->direction, opt->rect, arrow);
            case SC_ComboBoxEditField:
                return visualRect(
                    opt->direction, opt->rect,
                    QRect(inner.left() + 1, inner.top(), arrow.left() - inner.left() - 2, inner.height()));
            case SC_ComboBoxFrame:
                return opt->rect;
            default:
                break;
            }
        }
        return QProxyStyle::subControlRect(cc, opt, sc, w);
    }

    void drawPrimitive(PrimitiveElement pe, const QStyleOption *opt, QPainter *p, const QWidget *w) const override
    {
        switch (pe) {
        case PE_PanelLineEdit:
            if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(opt)) {
                p->fillRect(opt->rect, opt->palette.base());
                // A line edit without a frame reports a line width of 0 and gets only its
                // background.
                if (frame->lineWidth > 0)
                    editBorder(p, opt->rect, opt->palette.base().color());
                return;
            }
            break;
        // The inner line of the border takes the palette's base colour, so it looks like part of
        // the field.
        case PE_FrameLineEdit:
        case PE_Frame:
            editBorder(p, opt->rect, opt->palette.base().color());
            return;
        case PE_PanelButtonTool:
            drawToolPanel(opt, p, w);
            return;
        case PE_IndicatorCheckBox:
            drawCheckBox(opt, p);
            return;
        case PE_IndicatorRadioButton:
            drawRadio(opt, p);
            return;
        case PE_FrameTabWidget:
            p->fillRect(opt->rect, col(PageControlFace));
            p->setPen(col(PageControlBorder));
            p->drawRect(opt->rect.adjusted(0, 0, -1, -1));
            return;
        case PE_PanelStatusBar:
            drawStatusBar(opt, p);
            return;
        case PE_FrameStatusBarItem: {
            const QRect r = opt->rect;
            // A separator at the right end of the item: a line half-way between border and window
            // colour, with one in the window colour beside it, which gives an engraved look.
            const QColor line = blend(col(StatusBarBorder), systemColor(SystemColor::Window), 50);
            p->setPen(line);
            p->drawLine(r.right() - 1, r.top() + 2, r.right() - 1, r.bottom() - 2);
            p->setPen(systemColor(SystemColor::Window));
            p->drawLine(r.right(), r.top() + 2, r.right(), r.bottom() - 2);
            return;
        }
        case PE_PanelMenu:
            p->fillRect(opt->rect, systemColor(SystemColor::Window));
            p->setPen(blend(col(EditBorder), QColor(Qt::white), 30));
            p->drawRect(opt->rect.adjusted(0, 0, -1, -1));
            return;
        case PE_PanelMenuBar:
            p->fillRect(opt->rect, Qt::white);
            return;
        case PE_IndicatorHeaderArrow:
            if (const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(opt)) {
                // An unsorted column draws no arrow, and the platform's own is not drawn either,
                // since the case returns in both situations.
                if (header->sortIndicator != QStyleOptionHeader::None)
                    chevron(p, opt->rect, header->sortIndicator == QStyleOptionHeader::SortUp ? Up : Down, 1,
                            QColor(sortChevronPen));
                return;
            }
            break;
        default:
            break;
        }
        QProxyStyle::drawPrimitive(pe, opt, p, w);
    }

    void drawControl(ControlElement ce, const QStyleOption *opt, QPainter *p, const QWidget *w) const override
    {
        switch (ce) {
        case CE_PushButton:
            if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(opt)) {
                // Face first, caption over it. Both calls go through this class again, so
                // drawPushButton and the label case below do the work.
                drawControl(CE_PushButtonBevel, button, p, w);
                QStyleOptionButton label = *button;
                label.rect = subElementRect(SE_PushButtonContents, button, w);
                drawControl(CE_PushButtonLabel, &label, p, w);
                return;
            }
            break;
        case CE_PushButtonBevel:
            drawPushButton(opt, p, w);
            return;
        case CE_PushButtonLabel:
            if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(opt)) {
                // The option is const, so a copy carries the grey for disabled captions. Only the
                // Disabled group changes; an enabled button keeps its own text colour.
                QStyleOptionButton label = *button;
                label.palette.setColor(QPalette::Disabled, QPalette::ButtonText, col(BtnGrayText));
                QProxyStyle::drawControl(ce, &label, p, w);
                return;
            }
            break;
        case CE_ProgressBarGroove: {
            const QRect r = opt->rect;
            // The background comes from the palette, where hookControl has put the table's colour
            // for progress bars.
            const QColor brush = opt->palette.base().color();
            p->fillRect(r, brush);
            roundRect(p, r, 4, col(ProgressBorder), Qt::NoBrush);
            doubleFrame(p, r.adjusted(1, 1, -1, -1), boxSet);
            // Comes last, so that the softened corners lie over both the outline and the double
            // frame.
            roundedCorners(p, r, col(ProgressBorder), brush);
            return;
        }
        case CE_ProgressBarContents:
            drawProgress(opt, p);
            return;
        case CE_TabBarTabShape:
            drawTab(opt, p);
            return;
        case CE_HeaderSection:
            drawHeader(opt, p);
            return;
        case CE_MenuItem:
            if (drawMenuItem(opt, p, w))
                return;
            break;
        case CE_MenuBarItem:
            if (drawMenuBarItem(opt, p, w))
                return;
            break;
        case CE_MenuBarEmptyArea:
        case CE_MenuEmptyArea:
            p->fillRect(opt->rect, ce == CE_MenuBarEmptyArea ? QColor(Qt::white) : systemColor(SystemColor::Window));
            return;
        case CE_ShapedFrame:
            if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(opt)) {
                // Only frames that enclose an area get the edit border. Other shapes, such as
                // horizontal and vertical lines, go to the platform style.
                if (frame->frameShape == QFrame::StyledPanel || frame->frameShape == QFrame::Panel ||
                    frame->frameShape == QFrame::WinPanel || frame->frameShape == QFrame::Box) {
                    editBorder(p, opt->rect, opt->palette.base().color());
                    return;
                }
            }
            break;
        case CE_SizeGrip: {
            const QRect r = opt->rect;
            const QColor dark = blend(col(StatusBarBorder), systemColor(SystemColor::Window), 50);
            // Distances from the bottom-right corner, forming a triangle of three, two and one
            // dots. Each dot is a light square with a dark one drawn over it, one pixel up and to
            // the left, so the light one shows as an edge.
            const QPoint dots[6] = {{4, 4}, {8, 4}, {12, 4}, {4, 8}, {8, 8}, {4, 12}};
            for (const QPoint &d : dots) {
                const QPoint at(r.right() - d.x() + 1, r.bottom() - d.y() + 1);
                p->fillRect(QRect(at, QSize(2, 2)), systemColor(SystemColor::Window));
                p->fillRect(QRect(at - QPoint(1, 1), QSize(2, 2)), dark);
            }
            return;
        }
        default:
            break;
        }
        QProxyStyle::drawControl(ce, opt, p, w);
    }

    void drawComplexControl(ComplexControl cc, const QStyleOptionComplex *opt, QPainter *p,
                            const QWidget *w) const override
    {
        switch (cc) {
        case CC_ComboBox:
            if (const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(opt)) {
                drawCombo(combo, p, w);
                return;
            }
            break;
        case CC_SpinBox:
            if (const auto *spin = qstyleoption_cast<const QStyleOptionSpinBox *>(opt)) {
                drawSpin(spin, p, w);
                return;
            }
            break;
        case CC_GroupBox:
            if (const auto *group = qstyleoption_cast<const QStyleOptionGroupBox *>(opt)) {
                drawGroupBox(group, p, w);
                return;
            }
            break;
        default:
            break;
        }
        QProxyStyle::drawComplexControl(cc, opt, p, w);
    }

private:
    void drawPushButton(const QStyleOption *opt, QPainter *p, const QWidget *) const
    {
        const auto *button = qstyleoption_cast<const QStyleOptionButton *>(opt);
        const QRect r = opt->rect;
        const bool enabled = opt->state & State_Enabled;
        // A checked button that stays down looks the same as one held down by the mouse.
        const bool pressed = opt->state & (State_Sunken | State_On);
        const bool hot = enabled && (opt->state & State_MouseOver);
        const bool focused = opt->state & State_HasFocus;
        const bool isDefault = button && (button->features & QStyleOptionButton::DefaultButton);
        const QColor behind = opt->palette.window().color();
        p->fillRect(r, behind);
        roundRect(p, r, 4, col(BtnBorder), QColor(Qt::white));
        const QRect inner = r.adjusted(1, 1, -1, -1);
        if (pressed) {
            p->fillRect(inner, col(BtnFaceSilver));
            // The upper quarter keeps the plain pressed colour, and the gradient to white fills
            // the rest. With an inside height of 20 the gradient starts 5 rows down.
            const QRect lower(inner.left(), inner.top() + inner.height() / 4, inner.width(),
                              inner.height() - inner.height() / 4);
            gradient(p, lower, true, col(BtnFaceSilver), QColor(Qt::white));
        } else {
            // A hot button keeps its upper half white, a resting one only its upper quarter: 10
            // and 5 rows of 20.
            const int from = hot ? inner.height() / 2 : inner.height() / 4;
            const QRect lower(inner.left(), inner.top() + from, inner.width(), inner.height() - from);
            gradient(p, lower, true, col(BtnFaceLight), col(BtnFaceSilver));
            // Only one frame is drawn, and the hot one wins. A default button shows the focus
            // frame even without the focus.
            if (hot)
                doubleFrame(p, inner, hotSet);
            else if (focused || isDefault)
                doubleFrame(p, inner, focusSet);
        }
        // The outline is drawn again because the square fills above run over its rounded corners.
        roundRect(p, r, 4, col(BtnBorder), Qt::NoBrush);
        roundedCorners(p, r, col(BtnBorder), behind);
        if (focused) {
            QStyleOptionFocusRect focus;
            // Copies the fields common to all style options, such as state and palette; the
            // rectangle is then replaced by a smaller one inside the frame.
            focus.QStyleOption::operator=(*opt);
            focus.rect = r.adjusted(2, 2, -2, -2);
            QProxyStyle::drawPrimitive(PE_FrameFocusRect, &focus, p, nullptr);
        }
    }

    void drawToolPanel(const QStyleOption *opt, QPainter *p, const QWidget *w) const
    {
        const auto *tool = qobject_cast<const QToolButton *>(w);
        // Auto-raise buttons are flat: they show a face or border only while hot, pressed or
        // checked. A widget that is not a QToolButton counts as raised.
        const bool flat = tool && tool->autoRaise();
        const bool enabled = opt->state & State_Enabled;
        const bool down = opt->state & State_On;
        const bool pressed = opt->state & State_Sunken;
        const bool hot = enabled && (opt->state & State_MouseOver);
        const QRect r = opt->rect;
        QBrush face = Qt::NoBrush;
        if (down)
            face = col(BtnFaceShadow);
        else if (pressed)
            face = blend(col(BtnFaceShadow), col(BtnFaceLight), 50);
        else if (hot || !flat)
            face = col(BtnFaceLight);
        QColor border;
        if (down)
            border = col(BtnGrayText);
        else if (!flat || hot)
            border = col(BtnBorder);
        // A flat button at rest has neither face nor border, so whatever lies behind it stays
        // visible.
        if (face.style() == Qt::NoBrush && !border.isValid())
            return;
        roundRect(p, r, 4, border.isValid() ? border : QColor(Qt::transparent), face);
        if (!pressed && !down) {
            // A flat button under the mouse looks like a raised one at rest; a raised one under
            // the mouse gets the hot frame. Pressed or checked buttons have no inner frame.
            if ((hot && flat) || (!hot && !flat))
                doubleFrame(p, r.adjusted(1, 1, -1, -1), flatSet);
            else if (hot && !flat)
                doubleFrame(p, r.adjusted(1, 1, -1, -1), hotSet);
        }
        if (border.isValid())
            roundedCorners(p, r, border, opt->palette.window().color());
    }

    void drawCheckBox(const QStyleOption *opt, QPainter *p) const
    {
        const bool enabled = opt->state & State_Enabled;
        const bool hot = enabled && (opt->state & State_MouseOver);
        // The box is centred by height and stands at the left edge. A row 21 pixels high puts it
        // (21 - 13) / 2 = 4 pixels down.
        const QRect box(opt->rect.left(), opt->rect.top() + (opt->rect.height() - 13) / 2, 13, 13);
        const QColor fill = !enabled                      ? systemColor(SystemColor::Window)
                            : (opt->state & State_Sunken) ? col(BtnFaceShadow)
                                                          : col(BtnFaceLight);
        p->fillRect(box, fill);
        p->setPen(enabled ? col(CheckBorder) : systemColor(SystemColor::BtnShadow));
        p->setBrush(Qt::NoBrush);
        p->drawRect(box.adjusted(0, 0, -1, -1));
        doubleFrame(p, box.adjusted(1, 1, -1, -1), hot ? hotSet : boxSet);
        // The undecided state of a three-state box is a filled square of 7 by 7 pixels, that is 13
        // less 3 on each side. It is tested before State_On, so it is not drawn as a check mark.
        if (opt->state & State_NoChange) {
            p->fillRect(box.adjusted(3, 3, -3, -3), hot ? col(CheckMark) : col(CheckMarkGrayed));
        } else if (opt->state & State_On) {
            tick(p, box.left() + 1, box.top() + 1,
                 enabled ? QColor(bgr(0x0021A121)) : systemColor(SystemColor::BtnShadow));
        }
    }

    void drawRadio(const QStyleOption *opt, QPainter *p) const
    {
        const bool enabled = opt->state & State_Enabled;
        const bool hot = enabled && (opt->state & State_MouseOver);
        const QRect circle(opt->rect.left(), opt->rect.top() + (opt->rect.height() - 14) / 2, 13, 13);
        p->save();
        // Unlike the square shapes, the circle is drawn with antialiasing. The save and restore
        // around it keep this setting from the drawing that follows.
        p->setRenderHint(QPainter::Antialiasing, true);
        QLinearGradient g(circle.topLeft(), circle.bottomRight());
        g.setColorAt(0, QColor(Qt::white));
        g.setColorAt(1, enabled ? col(BtnFaceShadow) : systemColor(SystemColor::Window));
        p->setBrush(g);
        p->setPen(enabled ? blend(opt->palette.window().color(), QColor(bgr(0x00815421)), 50)
                          : systemColor(SystemColor::BtnShadow));
        p->drawEllipse(circle);
        if (hot) {
            p->setBrush(Qt::NoBrush);
            // The hot state adds a ring just inside the outline, in a colour of the frame that hot
            // buttons and check boxes use.
            p->setPen(QPen(QColor(hotSet.outerBottomRight), 1.5));
            p->drawEllipse(circle.adjusted(1, 1, -1, -1));
        }
        if (opt->state & State_On) {
            p->setPen(Qt::NoPen);
            p->setBrush(enabled ? col(CheckMark) : systemColor(SystemColor::BtnShadow));
            // The dot takes 4 pixels less on each side, which leaves 5 by 5 in the middle of the
            // 13.
            p->drawEllipse(circle.adjusted(4, 4, -4, -4));
        }
        p->restore();
    }

    void drawStatusBar(const QStyleOption *opt, QPainter *p) const
    {
        const QColor bar = opt->palette.window().color();
        p->fillRect(opt->rect, bar);
        // Three nested outlines fade from the border colour into the bar: the outermost is the
        // plain border colour, the innermost 76 percent of the way to the background.
        const int percents[3] = {0, 38, 76};
        for (int i = 0; i < 3; ++i) {
            p->setPen(blend(col(StatusBarBorder), bar, percents[i]));
            p->setBrush(Qt::NoBrush);
            p->drawRect(opt->rect.adjusted(i, i, -1 - i, -1 - i));
        }
    }

    void drawProgress(const QStyleOption *opt, QPainter *p) const
    {
        const auto *bar = qstyleoption_cast<const QStyleOptionProgressBar *>(opt);
        if (!bar)
            return;
        // Keeps the filling clear of the outline and the double frame that the groove case draws.
        const QRect inner = opt->rect.adjusted(3, 3, -3, -3);
        // Computed in 64 bits, as the difference between two int limits may not fit in an int.
        const qint64 range = qint64(bar->maximum) - bar->minimum;
        QRect filled = inner;
        const bool vertical = !(bar->state & State_Horizontal);
        if (range <= 0) {
            // Equal limits mean a bar without a known end, which shows as a fixed quarter of the
            // width.
            filled.setWidth(inner.width() / 4); // busy
        } else {
            // Progress 30 in a range of 0 to 120 gives 0.25, so 50 of 200 pixels are filled. A
            // vertical bar fills from the bottom: with rows 0 to 99 the filling starts at 99 - 25
            // + 1 = 75. Progress below the minimum gives an empty rectangle, and nothing is drawn.
            const double part = double(qint64(bar->progress) - bar->minimum) / double(range);
            if (vertical)
                filled.setTop(inner.bottom() - int(inner.height() * part) + 1);
            else
                filled.setWidth(int(inner.width() * part));
        }
        if (!filled.isEmpty())
            p->fillRect(filled, opt->palette.highlight());
    }

    void drawTab(const QStyleOption *opt, QPainter *p) const
    {
        const auto *tab = qstyleoption_cast<const QStyleOptionTab *>(opt);
        if (!tab)
            return;
        const bool selected = opt->state & State_Selected;
        const bool hot = (opt->state & State_Enabled) && (opt->state & State_MouseOver);
        QRect r = opt->rect;
        // Unselected tabs start two pixels lower, so the selected one stands out above them.
        if (!selected)
            r.adjust(0, 2, 0, 0);
        // The shape reaches 4 pixels below the tab, which puts its lower rounded corners outside,
        // so the sides run straight down to the page.
        roundRect(p, r.adjusted(0, 0, 0, 4), 4, col(PageControlTabBorder),
                  selected ? col(PageControlFace) : col(BtnFaceLight));
        if (!selected)
            doubleFrame(p, r.adjusted(1, 1, -1, 0), tabSet);
        if (selected || hot) {
            // The coloured strip covers the top three rows: a darker line, the fill and a lighter
            // line. Both the selected tab and one under the mouse have it.
            const QRect strip(r.left() + 1, r.top(), r.width() - 2, 3);
            p->fillRect(strip, QColor(bgr(0x003BB7F9)));
            p->setPen(QColor(bgr(0x000097E5)));
            p->drawLine(strip.topLeft(), strip.topRight());
            p->setPen(QColor(bgr(0x0089D8FD)));
            p->drawLine(strip.bottomLeft(), strip.bottomRight());
            // Uses the same lengthened rectangle as the shape above, so the lower corner points
            // also fall below the tab.
            roundedCorners(p, QRect(r.left(), r.top(), r.width(), r.height() + 4), QColor(bgr(0x000097E5)),
                           opt->palette.window().color());
        } else {
            roundedCorners(p, QRect(r.left(), r.top(), r.width(), r.height() + 4), col(PageControlTabBorder),
                           opt->palette.window().color());
        }
    }

    void drawHeader(const QStyleOption *opt, QPainter *p) const
    {
        const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(opt);
        const QRect r = opt->rect;
        const QColor window = systemColor(SystemColor::Window);
        QColor face = col(GridHeaderFace);
        if (opt->state & State_Sunken)
            face = blend(face, col(GridHeaderBorder), 50);
        // The last three rows are left for the lines drawn below. A header less than 3 pixels high
        // would give a negative height, so it is held at 0.
        const QRect body(r.left(), r.top(), r.width(), qMax(0, r.height() - 3));
        gradient(p, body, true, blend(face, window, 40), face);
        // State_On changes only the lines at the bottom, which then run towards the selection
        // colour.
        const QColor target = (opt->state & State_On) ? col(GridHeaderSelected) : col(GridHeaderBorder);
        const int percents[3] = {33, 66, 99};
        for (int i = 0; i < 3; ++i) {
            // From top to bottom the three lines go 33, 66 and 99 percent of the way to the target
            // colour, which makes a soft lower edge.
            p->setPen(blend(col(GridHeaderFace), target, percents[i]));
            const int y = r.bottom() - 2 + i;
            p->drawLine(r.left(), y, r.right(), y);
        }
        // Neighbouring sections are divided by a dark line at the right of one and a light line at
        // the left of the next. The first section has no neighbour on its left, so it gets no
        // light line.
        const bool first = header && (header->position == QStyleOptionHeader::Beginning ||
                                      header->position == QStyleOptionHeader::OnlyOneSection);
        if (!first) {
            p->setPen(blend(col(GridHeaderBorder), window, 90));
            p->drawLine(r.left(), r.top() + 2, r.left(), r.bottom() - 5);
        }
        p->setPen(col(GridHeaderBorder));
        p->drawLine(r.right(), r.top() + 2, r.right(), r.bottom() - 5);
    }

    // Paints the whole row, with background, mark or icon, caption and shortcut. False means the
    // option is of another type, and drawControl then leaves the item to the platform style.
    bool drawMenuItem(const QStyleOption *opt, QPainter *p, const QWidget *w) const
    {
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(opt);
        if (!item)
            return false;
        const QRect r = opt->rect;
        const QColor window = systemColor(SystemColor::Window);
        const int iconColumn = 24;
        p->fillRect(r, window);
        gradient(p, QRect(r.left(), r.top(), iconColumn, r.height()), false, window, QColor(bgr(0x00E4AD87)));
        const QRect text(r.left() + iconColumn, r.top(), r.width() - iconColumn, r.height());
        // Separators end here. Their line starts after the icon column, in line with the captions.
        if (item->menuItemType == QStyleOptionMenuItem::Separator) {
            p->setPen(QColor(bgr(0x00CB8C6A)));
            const int y = r.center().y();
            p->drawLine(text.left() + 6, y, text.right(), y);
            return true;
        }
        const bool enabled = item->state & State_Enabled;
        // A disabled item gets no highlight, even when the keyboard selection stands on it.
        const bool selected = (item->state & State_Selected) && enabled;
        if (selected) {
            p->setPen(QColor(bgr(0x00800000)));
            p->setBrush(QColor(bgr(0x00C2EEFF)));
            p->drawRect(r.adjusted(0, 0, -1, -1));
        }
        const QRect iconRect(r.left(), r.top(), iconColumn, r.height());
        // A checked item shows its mark in place of its icon.
        if (item->checkType != QStyleOptionMenuItem::NotCheckable && item->checked) {
            const QRect box =
                QRect(iconRect.center() - QPoint(8, 8), QSize(17, 17)).intersected(iconRect.adjusted(3, 3, -3, -3));
            p->setPen(QColor(bgr(0x00800000)));
            p->setBrush(selected ? QColor(bgr(0x003E80FE)) : QColor(bgr(0x006FC0FF)));
            p->drawRect(box.adjusted(0, 0, -1, -1));
            tick(p, box.center().x() - 5, box.center().y() - 5, Qt::black);
        } else if (!item->icon.isNull()) {
            const int size = pixelMetric(PM_SmallIconSize, opt, w);
            QPixmap pm = item->icon.pixmap(QSize(size, size));
            if (!enabled)
                pm = greyed(pm);
            p->drawPixmap(iconRect.center() - QPoint(size / 2, size / 2), pm);
        }
        QString caption = item->text;
        QString shortcut;
        // Qt passes caption and shortcut as one text with a tab between them, as in
        // "Save\tCtrl+S". Without a tab the whole text is the caption, and the shortcut stays
        // empty.
        const qsizetype tab = caption.indexOf(u'\t');
        if (tab >= 0) {
            shortcut = caption.mid(tab + 1);
            caption = caption.left(tab);
        }
        QFont font = item->font;
        if (item->menuItemType == QStyleOptionMenuItem::DefaultItem)
            font.setBold(true);
        p->setFont(font);
        p->setPen(enabled ? item->palette.color(QPalette::Text) : systemColor(SystemColor::GrayText));
        const QRect textRect = text.adjusted(6, 0, -6, 0);
        // Cuts the ampersand from the caption and underlines the letter after it. The shortcut
        // below is drawn without this flag, so an ampersand in it would show.
        p->drawText(textRect, Qt::AlignVCenter | Qt::AlignLeft | Qt::TextShowMnemonic | Qt::TextSingleLine, caption);
        if (!shortcut.isEmpty())
            p->drawText(textRect.adjusted(0, 0, -10, 0), Qt::AlignVCenter | Qt::AlignRight | Qt::TextSingleLine,
                        shortcut);
        if (item->menuItemType == QStyleOptionMenuItem::SubMenu)
            chevron(p, QRect(r.right() - 12, r.top(), 10, r.height()), Right, 2,
                    enabled ? col(Arrow) : col(ArrowDisable));
        return true;
    }

    bool drawMenuBarItem(const QStyleOption *opt, QPainter *p, const QWidget *) const
    {
        const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(opt);
        if (!item)
            return false;
        const QRect r = opt->rect;
        const QColor window = systemColor(SystemColor::Window);
        p->fillRect(r, Qt::white);
        const bool enabled = item->state & State_Enabled;
        if (enabled && (item->state & State_Selected)) {
            // An item whose menu is open counts as sunken and ends in a different colour from one
            // merely selected. The gradient starts a quarter of the way from the window colour to
            // that end colour.
            const bool open = item->state & State_Sunken;
            const QColor end = open ? QColor(bgr(0x00E4AD87)) : QColor(bgr(0x0097D4FF));
            gradient(p, r.adjusted(1, 1, -1, -1), true, blend(window, end, 25), end);
            p->setPen(QColor(bgr(0x00800000)));
            p->setBrush(Qt::NoBrush);
            p->drawRect(r.adjusted(0, 0, -1, -1));
        }
        p->setFont(item->font);
        p->setPen(enabled ? item->palette.color(QPalette::Text) : systemColor(SystemColor::GrayText));
        p->drawText(r, Qt::AlignCenter | Qt::TextShowMnemonic | Qt::TextSingleLine, item->text);
        return true;
    }

    void drawCombo(const QStyleOptionComboBox *combo, QPainter *p, const QWidget *w) const
    {
        const QRect r = combo->rect;
        const QColor base = combo->palette.base().color();
        p->fillRect(r, base);
        if (combo->frame)
            editBorder(p, r, base);
        const QRect arrow = subControlRect(CC_ComboBox, combo, SC_ComboBoxArrow, w);
        const bool enabled = combo->state & State_Enabled;
        const bool over = combo->state & State_MouseOver;
        // In an editable box the arrow turns hot only when the mouse is over the arrow itself, as
        // the rest is a text field. A plain list box reacts over its whole area.
        const bool hot = enabled && over && (!combo->editable || (combo->activeSubControls & SC_ComboBoxArrow));
        const bool pressed = combo->state & State_Sunken;
        arrowButton(p, arrow, enabled, 2, Down, pressed, hot);
        // An editable box shows the focus by the cursor in its text field, so only the other kind
        // needs a focus rectangle.
        if ((combo->state & State_HasFocus) && !combo->editable) {
            const QRect field = subControlRect(CC_ComboBox, combo, SC_ComboBoxEditField, w);
            QStyleOptionFocusRect focus;
            focus.QStyleOption::operator=(*combo);
            focus.rect = field.adjusted(0, 1, 0, -1);
            QProxyStyle::drawPrimitive(PE_FrameFocusRect, &focus, p, w);
        }
    }

    void drawSpin(const QStyleOptionSpinBox *spin, QPainter *p, const QWidget *w) const
    {
        const QColor base = spin->palette.base().color();
        p->fillRect(spin->rect, base);
        if (spin->frame)
            editBorder(p, spin->rect, base);
        // Without buttons, only the field and its border are drawn.
        if (spin->buttonSymbols == QAbstractSpinBox::NoButtons)
            return;
        const bool enabled = spin->state & State_Enabled;
        const bool over = spin->state & State_MouseOver;
        const bool sunken = spin->state & State_Sunken;
        struct Part
        {
            SubControl sc;
            ChevronType type;
            bool stepEnabled;
        };
        const Part parts[2] = {{SC_SpinBoxUp, Up, bool(spin->stepEnabled & QAbstractSpinBox::StepUpEnabled)},
                               {SC_SpinBoxDown, Down, bool(spin->stepEnabled & QAbstractSpinBox::StepDownEnabled)}};
        for (const Part &part : parts) {
            const QRect rc = subControlRect(CC_SpinBox, spin, part.sc, w);
            // Tells which of the two buttons the mouse is on, so that only that one looks pressed
            // or hot.
            const bool active = spin->activeSubControls & part.sc;
            // A button whose step is not possible, for example up at the maximum, is drawn
            // disabled although the control is enabled.
            arrowButton(p, rc, enabled && part.stepEnabled, 1, part.type, active && sunken, active && over);
        }
    }

    void drawGroupBox(const QStyleOptionGroupBox *group, QPainter *p, const QWidget *w) const
    {
        const QRect r = group->rect;
        const QFontMetrics fm(w ? w->font() : p->font());
        // The top line runs through the middle of the title: a font 16 pixels high puts it 7
        // pixels below the top.
        const int top = r.top() + fm.height() / 2 - 1;
        const QColor behind = group->palette.window().color();
        roundRect(p, QRect(r.left(), top, r.width(), r.bottom() - top + 1), 6, col(GroupBoxBorder), Qt::NoBrush);
        roundedCorners(p, QRect(r.left(), top, r.width(), r.bottom() - top + 1), col(GroupBoxBorder), behind);
        if (group->subControls & SC_GroupBoxCheckBox) {
            QStyleOptionButton box;
            box.QStyleOption::operator=(*group);
            box.rect = subControlRect(CC_GroupBox, group, SC_GroupBoxCheckBox, w);
            // Goes through this class again, so the check box in the title looks the same as a
            // separate one.
            drawPrimitive(PE_IndicatorCheckBox, &box, p, w);
        }
        if (!group->text.isEmpty()) {
            QRect label = subControlRect(CC_GroupBox, group, SC_GroupBoxLabel, w);
            // A plain title starts 8 pixels from the left. With a check box the platform's
            // position is kept, so that the text does not cover the box.
            if (!(group->subControls & SC_GroupBoxCheckBox))
                label.moveLeft(r.left() + 8);
            // Wipes out the part of the border behind the title, with two pixels of space on each
            // side.
            p->fillRect(label.adjusted(-2, 0, 2, 0), behind);
            // A group box with a font set on it keeps the text colour of its palette; the others
            // take the title colour from the table.
            const bool parentFont = !w || !w->testAttribute(Qt::WA_SetFont);
            p->setPen(parentFont ? col(GroupBoxTitle) : group->palette.color(QPalette::WindowText));
            p->drawText(label, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, group->text);
        }
    }
};

TEvXPStyle::TEvXPStyle(QObject *owner)
    : QObject(owner)
    , m_style(new XPLookStyle)
{
    // Widgets do not take ownership of a style set on them, so the style is made a child and goes
    // when this object does.
    m_style->setParent(this);
    // A filter on the application object sees the events of all its widgets, which is how forms
    // shown later are found. It needs the application object to exist already.
    qApp->installEventFilter(this);
    // The owner form is still being built; treat the screen's forms once it
    // stands, as the platform does after a form is loaded.
    QTimer::singleShot(0, this, [this] {
        // Skipped when InitAllForms has already run, for instance through setActive, or when the
        // component was switched off in the meantime.
        if (!m_loaded && FActive)
            InitAllForms();
    });
}

TEvXPStyle::~TEvXPStyle()
{
    // The application object may be gone already when this runs at the end of the program.
    if (qApp)
        qApp->removeEventFilter(this);
    // The styles are given back here because the shared style is deleted with the children, after
    // this body. Controls that have died or have since been given another style are left alone. A
    // null own style returns the control to the application's style.
    for (const Hook &h : std::as_const(m_hooks)) {
        if (h.control && h.control->style() == m_style)
            h.control->setStyle(h.ownStyle.data());
    }
    m_hooks.clear();
}

void TEvXPStyle::setActive(bool on)
{
    // Switching off leaves the hooked controls as they are and only stops the treatment of forms
    // shown later. Switching on walks all the windows again.
    FActive = on;
    if (on)
        InitAllForms();
}

void TEvXPStyle::ChangeColor(const QString &id, const QColor &color)
{
    col(EditBorder); // makes sure the table holds its first values
    for (int i = 0; i < NamedCount; ++i) {
        if (id == QLatin1String(namedColors[i].name)) {
            // rgb drops the alpha value, so the table holds opaque colours. An id that matches no
            // name exactly, including case, changes nothing.
            colorTable[i] = color.rgb();
            return;
        }
    }
}

QColor TEvXPStyle::NamedColor(const QString &id)
{
    for (int i = 0; i < NamedCount; ++i) {
        if (id == QLatin1String(namedColors[i].name))
            return col(ColorId(i));
    }
    // An unknown id gives an invalid colour, which a caller can tell with isValid.
    return {};
}

void TEvXPStyle::ResetColors()
{
    // The table is not filled here but by the next call of col, which discards all the changes
    // made with ChangeColor.
    tableReady = false;
}

QStyle *TEvXPStyle::style() const
{
    return m_style;
}

bool TEvXPStyle::isHooked(const QWidget *control) const
{
    return control && control->style() == m_style;
}

void TEvXPStyle::hookControl(QWidget *control)
{
    // Forms are walked more than once, so this test is needed: a second hook would add another
    // entry and note the shared style as the control's own.
    if (control->style() == m_style)
        return;
    Hook h;
    h.control = control;
    // Noted only when the style was set on this very control. Otherwise ownStyle stays empty, and
    // the destructor's setStyle goes back to the inherited style.
    if (control->testAttribute(Qt::WA_SetStyle))
        h.ownStyle = control->style();
    // Entries of destroyed controls are dropped on each new hook, so the list does not keep
    // growing as forms come and go.
    m_hooks.removeIf([](const Hook &old) { return !old.control; });
    m_hooks.append(h);
    control->setStyle(m_style);
    // The progress drawing takes its colours from the palette, so the table's values are copied
    // there. The copy is made once, when the control is hooked.
    if (auto *bar = qobject_cast<QProgressBar *>(control)) {
        QPalette pal = bar->palette();
        pal.setColor(QPalette::Base, col(ProgressBackground));
        pal.setColor(QPalette::Highlight, col(ProgressBar));
        bar->setPalette(pal);
    } else if (auto *pages = qobject_cast<QTabWidget *>(control)) {
        QPalette pal = pages->palette();
        pal.setColor(QPalette::Window, col(PageControlFace));
        pages->setPalette(pal);
    }
    control->update();
}

void TEvXPStyle::InitControls(QWidget *winCtl)
{
    if (!winCtl)
        return;
    const QObjectList children = winCtl->children();
    for (QObject *o : children) {
        auto *child = qobject_cast<QWidget *>(o);
        // Windows among the children, such as dialogs owned by a form, are forms in their own
        // right and are treated when they are shown.
        if (!child || child->isWindow())
            continue;
        // Leaves out the control with everything inside it, as the recursion below is not reached.
        // A skip tag of 0 turns the test off.
        if (FSkipTag != 0 && tag(child) == FSkipTag)
            continue;
        if (isHookable(child))
            hookControl(child);
        // Containers that are not hooked themselves, such as plain panels, are still searched for
        // controls.
        InitControls(child);
    }
}

void TEvXPStyle::InitMenus(QWidget *form)
{
    if (!form)
        return;
    const auto skipped = [this](const QWidget *w) { return FSkipTag != 0 && tag(w) == FSkipTag; };
    // Menus need a pass of their own: InitControls passes over them because they are windows, and
    // isHookable does not know menu bars. findChildren searches all levels, so submenus are found
    // too.
    for (QMenuBar *bar : form->findChildren<QMenuBar *>()) {
        if (!skipped(bar))
            hookControl(bar);
    }
    for (QMenu *menu : form->findChildren<QMenu *>()) {
        if (!skipped(menu))
            hookControl(menu);
    }
}

void TEvXPStyle::treatForm(QWidget *form)
{
    // Removes the entries of destroyed forms before the search, which keeps the list short.
    m_treated.removeIf([](const QPointer<QWidget> &f) { return !f; });
    if (m_treated.contains(form))
        return;
    // A form is walked only at its first Show. Controls added to it later are reached by
    // InitAllForms, which does not make this test.
    m_treated.append(form);
    InitControls(form);
    InitMenus(form);
}

void TEvXPStyle::InitAllForms()
{
    // Tells the deferred call of the constructor that the first pass is done.
    m_loaded = true;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        // Pop-ups, tool tips and the desktop are top-level widgets too, but they are not forms.
        if (w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip || w->windowType() == Qt::Desktop)
            continue;
        // A form already treated may have gained controls since.
        InitControls(w);
        InitMenus(w);
        // Noted here, so that the next Show of the form does not walk it again.
        if (!m_treated.contains(w))
            m_treated.append(w);
    }
}

bool TEvXPStyle::eventFilter(QObject *watched, QEvent *event)
{
    // isWidgetType makes the static_cast below valid, since the filter sees objects of every kind.
    if (event->type() == QEvent::Show && FActive && watched->isWidgetType()) {
        auto *w = static_cast<QWidget *>(watched);
        if (w->isWindow() && w->windowType() != Qt::Popup && w->windowType() != Qt::ToolTip)
            treatForm(w);
    }
    // The event is only observed: the base class returns false, and the form goes on to handle its
    // Show event.
    return QObject::eventFilter(watched, event);
}

} // namespace kvo
