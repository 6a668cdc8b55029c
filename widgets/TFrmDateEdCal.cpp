/*
 * Shows a small calendar window and turns clicks and keys on it into a date for the edit that
 * opened it. showFor() places the window, remembers the edit and sets the active date; fill() then
 * works out the 42 dates of the grid, and paintGrid() draws from them. The grid and the month
 * arrows keep no date themselves and call back into the form. FActiveDate, m_cells and m_selected
 * have to agree, so a new date goes in through setActiveDate() or selectCell().
 */
#include "widgets/TFrmDateEdCal.h"

#include "core/Clock.h"
#include "core/Fontes.h"
#include "widgets/Colors.h"
#include "widgets/DateEditBase.h"
#include "widgets/DateEditText.h"
#include "widgets/Glyphs.h"
#include "widgets/TEvDateEdit.h"

#include <QApplication>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QScreen>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvo {

namespace {

// Set by instance() and cleared by the destructor of that same object, so a deleted calendar is
// built anew on the next call.
TFrmDateEdCal *sharedCalendar = nullptr;

const QLocale &systemLocale()
{
    // Month and day names are Brazilian Portuguese whatever the settings of the machine.
    static const QLocale locale(QLocale::Portuguese, QLocale::Brazil);
    return locale;
}

/// Weekday counted 1 = Sunday to 7 = Saturday.
int weekday(const QDate &d)
{
    // Qt counts Monday as 1 and Sunday as 7, so Sunday gives 7 % 7 + 1 = 1 and Saturday 6 % 7 + 1
    // = 7.
    return d.dayOfWeek() % 7 + 1;
}

} // namespace

/// The day grid: seven columns, a fixed row of day names and six weeks.
class CalendarGrid : public QWidget
{
public:
    explicit CalendarGrid(TFrmDateEdCal *form)
        : QWidget(form)
        , m_form(form)
    {
        setObjectName(QStringLiteral("StrGrid"));
        setFocusPolicy(Qt::StrongFocus);
    }

protected:
    void paintEvent(QPaintEvent *) override { m_form->paintGrid(this); }

    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() != Qt::LeftButton)
            return;
        // A click at x = 60, y = 40 gives column 2, row 2. Row 0 holds the day names and cannot be
        // selected; clicks beyond the cells are ignored.
        const int col = int(e->position().x()) / TFrmDateEdCal::ColWidth;
        const int row = int(e->position().y()) / TFrmDateEdCal::RowHeight;
        if (col >= 0 && col < 7 && row >= 1 && row < 7)
            m_form->selectCell(col, row);
    }

    // Picks the active date and not the cell under the mouse: the first press has already selected
    // the day, and may have refilled the grid for a neighbouring month.
    void mouseDoubleClickEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            m_form->pickActiveDate();
    }

    void keyPressEvent(QKeyEvent *e) override
    {
        // The reverse of the index formula in selectCell(): index 9 is column 2, row 2. The arrow
        // keys stop at the edges of the grid and do not run on into the next week.
        int col = m_form->m_selected % 7;
        int row = m_form->m_selected / 7 + 1;
        switch (e->key()) {
        case Qt::Key_Return:
        case Qt::Key_Enter:
            m_form->pickActiveDate();
            return;
        case Qt::Key_Escape:
            m_form->close();
            return;
        case Qt::Key_Left:
            col = qMax(0, col - 1);
            break;
        case Qt::Key_Right:
            col = qMin(6, col + 1);
            break;
        case Qt::Key_Up:
            row = qMax(1, row - 1);
            break;
        case Qt::Key_Down:
            row = qMin(6, row + 1);
            break;
        default:
            QWidget::keyPressEvent(e);
            return;
        }
        m_form->selectCell(col, row);
    }

    // Unlike the arrow keys this crosses from week to week: from index 6 it goes to 7, which is
    // column 0 of row 2. The index is held within 0 to 41, and returning true keeps the focus in
    // the grid.
    bool focusNextPrevChild(bool next) override
    {
        // Tab moves from day to day inside the grid.
        const int i = qBound(0, m_form->m_selected + (next ? 1 : -1), 41);
        m_form->selectCell(i % 7, i / 7 + 1);
        return true;
    }

private:
    TFrmDateEdCal *m_form;
};

/// The month arrows: the left half steps back, the right half forward.
class MonthArrows : public QWidget
{
public:
    explicit MonthArrows(TFrmDateEdCal *form, QWidget *parent)
        : QWidget(parent)
        , m_form(form)
    {
        setObjectName(QStringLiteral("UpDownMonth"));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const int half = width() / 2;
        for (int i = 0; i < 2; ++i) {
            const QRect r(i * half, 0, half, height());
            p.fillRect(r, palette().color(QPalette::Button));
            p.setPen(palette().color(QPalette::Dark));
            p.drawRect(r.adjusted(0, 0, -1, -1));
            p.setPen(palette().color(QPalette::ButtonText));
            const int cx = r.center().x();
            const int cy = r.center().y();
            // Four vertical lines of 1, 3, 5 and 7 pixels form the triangle. The left arrow grows
            // rightwards from its tip, the right arrow leftwards.
            for (int k = 0; k < 4; ++k) {
                const int x = i == 0 ? cx - 2 + k : cx + 1 - k;
                p.drawLine(x, cy - k, x, cy + k);
            }
        }
    }

    void mousePressEvent(QMouseEvent *e) override
    {
        if (e->button() == Qt::LeftButton)
            m_form->moveMonth(e->position().x() < width() / 2 ? -1 : 1, e->modifiers());
    }

private:
    TFrmDateEdCal *m_form;
};

TFrmDateEdCal::TFrmDateEdCal(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
    , FActiveDate(dateedit::dayNumber(clock().today()))
{
    setObjectName(QStringLiteral("FrmDateEdCal"));
    setFixedSize(ClientWidth, ClientHeight);
    QFont f = fonteDoPrograma(QStringLiteral("MS Sans Serif"), 8);
    f.setPixelSize(11);
    setFont(f);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, colorFromBgr(0x00400000));
    setPalette(pal);

    PanBack = new QFrame(this);
    PanBack->setObjectName(QStringLiteral("PanBack"));
    PanBack->setFrameStyle(QFrame::Box | QFrame::Plain);
    PanBack->setLineWidth(1);
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->addWidget(PanBack);
    auto *inner = new QVBoxLayout(PanBack);
    inner->setContentsMargins(1, 1, 1, 1);
    inner->setSpacing(0);

    PanMonth = new QLabel(PanBack);
    PanMonth->setObjectName(QStringLiteral("PanMonth"));
    PanMonth->setFixedHeight(16);
    PanMonth->setIndent(3);
    PanMonth->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    PanMonth->setAutoFillBackground(true);
    PanMonth->setText(QStringLiteral("Janeiro/2000"));
    setMonthPanelColors(systemColor(SystemColor::ActiveCaption), systemColor(SystemColor::CaptionText));
    inner->addWidget(PanMonth);

    // The arrows and the close button are children of the month panel and lie on top of it at
    // fixed places, outside the layout.
    UpDownMonth = new MonthArrows(this, PanMonth);
    UpDownMonth->setGeometry(127, 2, 30, 13);
    BtnClose = new QToolButton(PanMonth);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    BtnClose->setGeometry(159, 2, 15, 13);
    BtnClose->setIcon(QIcon(closeGlyph()));
    // The button takes no focus, so the keyboard stays with the grid after a click.
    BtnClose->setFocusPolicy(Qt::NoFocus);
    connect(BtnClose, &QToolButton::clicked, this, &QWidget::close);

    // The constructor needs the form to call back into; the grid then moves into PanBack, whose
    // layout gives it the height left under the month panel.
    StrGrid = new CalendarGrid(this);
    StrGrid->setParent(PanBack);
    inner->addWidget(StrGrid, 1);

    // The window has no title bar, so eventFilter() lets the user drag it by these two widgets.
    PanMonth->installEventFilter(this);
    StrGrid->installEventFilter(this);
    // Comes last, since it writes the caption into PanMonth and repaints StrGrid, which must both
    // exist.
    fill();
}

TFrmDateEdCal::~TFrmDateEdCal()
{
    if (sharedCalendar == this)
        sharedCalendar = nullptr;
}

TFrmDateEdCal *TFrmDateEdCal::instance()
{
    if (!sharedCalendar)
        sharedCalendar = new TFrmDateEdCal;
    return sharedCalendar;
}

TFrmDateEdCal *TFrmDateEdCal::existing()
{
    return sharedCalendar;
}

// `edit` must not be null. An edit 120 wide at x = 900 on a screen 1024 wide fails the test, as
// 900 + 179 = 1079, so the left side becomes 900 + 120 - 179 - 2 = 839. In the same way the window
// goes above the edit when it would pass the bottom.
void TFrmDateEdCal::showFor(DateEditBase *edit)
{
    const QPoint p = edit->mapToGlobal(QPoint(0, 0));
    const QRect desktop = edit->screen() ? edit->screen()->geometry() : QRect(0, 0, 800, 600);
    int left = p.x() - 2;
    if (p.x() + ClientWidth > desktop.x() + desktop.width())
        left = p.x() + edit->width() - width() - 2;
    int top = p.y() + edit->height() - 3;
    if (p.y() + ClientHeight > desktop.y() + desktop.height())
        top = p.y() - height() - 2;
    move(left, top);
    // A guarded pointer: it turns null if the edit is destroyed while the calendar is open, and
    // later uses test for that.
    FOnwerEdt = edit;
    setActiveDate(edit->DateEmpty() ? dateedit::dayNumber(clock().today()) : edit->DateValue());
    // Qt applies a change of modality only when a window is shown, so a visible calendar has to be
    // hidden first.
    if (isVisible())
        hide();
    setWindowModality(modal() ? Qt::ApplicationModal : Qt::NonModal);
    show();
    raise();
    activateWindow();
    // With the focus on the grid, the arrow keys, Enter and Esc work at once.
    StrGrid->setFocus();
}

void TFrmDateEdCal::setActiveDate(double date)
{
    FActiveDate = date;
    fill();
}

void TFrmDateEdCal::fill()
{
    const QDate active = dateedit::dateOf(FActiveDate);
    const QDate first(active.year(), active.month(), 1);
    // The grid starts on the Sunday on or before the first of the month. 1 March 2000 is a
    // Wednesday, weekday 4, so the first cell is 27 February, and 15 March gets index 17, column 3
    // of row 3. At most 6 + 31 = 37 cells are needed, so 42 always hold the month.
    const QDate start = first.addDays(-(weekday(first) - 1));
    for (int i = 0; i < 42; ++i)
        m_cells[i] = dateedit::dayNumber(start.addDays(i));
    QString caption = systemLocale().monthName(active.month(), QLocale::LongFormat) + u'/' +
                      QString::number(active.year()).rightJustified(4, u'0');
    // The locale may give the month in lower case, as in "março"; only a first letter from a to z
    // is raised.
    if (!caption.isEmpty() && caption.at(0) >= u'a' && caption.at(0) <= u'z')
        caption[0] = caption.at(0).toUpper();
    PanMonth->setText(caption);
    // selectCell() ignores calls while this flag is set, so it must be cleared again before
    // leaving.
    FChangingCel = true;
    m_selected = int(dateedit::dayNumber(active) - m_cells[0]);
    FChangingCel = false;
    StrGrid->update();
}

// The indexes are not checked here: callers must keep to columns 0 to 6 and rows 1 to 6, as row 0
// would give a negative index.
double TFrmDateEdCal::cellDate(int col, int row) const
{
    return m_cells[(row - 1) * 7 + col];
}

QString TFrmDateEdCal::monthCaption() const
{
    return PanMonth->text();
}

void TFrmDateEdCal::selectCell(int col, int row)
{
    if (FChangingCel || col < 0 || col > 6 || row < 1 || row > 6)
        return;
    const QDate previous = dateedit::dateOf(FActiveDate);
    m_selected = (row - 1) * 7 + col;
    FActiveDate = cellDate(col, row);
    // A day of a neighbouring month makes that month the one shown. In the grid of March 2000 cell
    // 0 is 27 February; fill() then lays out February and moves the selection to index 28. Within
    // the same month the cells stay and only the selection moves.
    if (dateedit::dateOf(FActiveDate).month() != previous.month())
        fill();
    StrGrid->update();
}

void TFrmDateEdCal::moveMonth(int step, Qt::KeyboardModifiers modifiers)
{
    const QDate d = dateedit::dateOf(FActiveDate);
    int year = d.year();
    int month = d.month();
    // Shift wins when Ctrl is held as well. Only the plain step carries from month to year:
    // December plus one becomes January of the next year.
    if (modifiers & Qt::ShiftModifier) {
        year += step;
    } else if (modifiers & Qt::ControlModifier) {
        year += 10 * step;
    } else {
        month += step;
        if (month > 12) {
            month = 1;
            ++year;
        } else if (month < 1) {
            month = 12;
            --year;
        }
    }
    // The year is limited before the length of the month is asked, because February depends on it.
    // From 31 January 2000 one step forward gives 29 February, and the next gives 29 March, since
    // the earlier day is not remembered.
    year = qBound(1, year, 9999);
    const int day = qMin(d.day(), dateedit::monthLength(month, year));
    setActiveDate(dateedit::dayNumber(QDate(year, month, day)));
}

void TFrmDateEdCal::pickActiveDate()
{
    pick();
}

void TFrmDateEdCal::pick()
{
    // Null when the edit is gone or is of another kind; the calendar then just closes.
    auto *edit = qobject_cast<TEvDateEdit *>(FOnwerEdt.data());
    // Closing comes first, because an open application-modal calendar keeps the edit's window from
    // taking input.
    close();
    if (!edit)
        return;
    edit->setDateValue(FActiveDate);
    edit->window()->activateWindow();
    edit->setFocus(Qt::OtherFocusReason);
    // With the whole text selected, the next typing replaces the date.
    edit->selectAll();
}

void TFrmDateEdCal::paintGrid(QWidget *grid)
{
    QPainter p(grid);
    const QPalette &pal = grid->palette();
    const QFontMetrics fm(grid->font());
    const QDate active = dateedit::dateOf(FActiveDate);
    for (int row = 0; row < 7; ++row) {
        for (int col = 0; col < 7; ++col) {
            const QRect cell(col * ColWidth, row * RowHeight, ColWidth, RowHeight);
            QString text;
            if (row == 0) {
                // Qt numbers the days from Monday (1) to Sunday (7).
                text = systemLocale().dayName(col == 0 ? 7 : col, QLocale::ShortFormat);
                FBackColor = systemColor(SystemColor::BtnFace, pal);
                FTextColor = systemColor(SystemColor::ActiveCaption, pal);
            } else {
                const int i = (row - 1) * 7 + col;
                const QDate d = dateedit::dateOf(m_cells[i]);
                text = QString::number(d.day());
                if (i == m_selected) {
                    FBackColor = systemColor(SystemColor::ActiveCaption, pal);
                    FTextColor = systemColor(SystemColor::CaptionText, pal);
                } else {
                    FBackColor = systemColor(SystemColor::Window, pal);
                    FTextColor = systemColor(SystemColor::WindowText, pal);
                }
                // Days before and after the active month stay selectable but are drawn in grey.
                if (d.month() != active.month() || d.year() != active.year())
                    FTextColor = systemColor(SystemColor::GrayText, pal);
            }
            p.fillRect(cell, FBackColor);
            p.setPen(FTextColor);
            const int x = cell.left() + (ColWidth - fm.horizontalAdvance(text)) / 2;
            const int y = cell.top() + (RowHeight - fm.height()) / 2;
            // Clipping keeps a wide text from running into the next cell; it is lifted before the
            // next cell is filled.
            p.setClipRect(cell);
            p.drawText(x, y + fm.ascent(), text);
            p.setClipping(false);
        }
    }
    // The cells cover 175 by 105 pixels; these two fills paint the strips left below and to the
    // right.
    p.fillRect(QRect(0, 7 * RowHeight, grid->width(), grid->height() - 7 * RowHeight),
               systemColor(SystemColor::Window, pal));
    p.fillRect(QRect(7 * ColWidth, 0, grid->width() - 7 * ColWidth, grid->height()),
               systemColor(SystemColor::Window, pal));
    // The fixed row's horizontal line.
    p.setPen(systemColor(SystemColor::BtnShadow, pal));
    // Drawn after the cells, whose backgrounds would otherwise cover it.
    p.drawLine(0, RowHeight - 1, 7 * ColWidth - 1, RowHeight - 1);
}

void TFrmDateEdCal::setMonthPanelColors(const QColor &back, const QColor &text)
{
    QPalette pal = PanMonth->palette();
    pal.setColor(QPalette::Window, back);
    pal.setColor(QPalette::WindowText, text);
    PanMonth->setPalette(pal);
}

void TFrmDateEdCal::changeEvent(QEvent *event)
{
    QWidget::changeEvent(event);
    if (event->type() != QEvent::ActivationChange)
        return;
    if (isActiveWindow()) {
        setMonthPanelColors(colorFromBgr(0x0053442B), colorFromBgr(0x00FFFFFF));
    } else {
        setMonthPanelColors(systemColor(SystemColor::InactiveCaption), systemColor(SystemColor::InactiveCaptionText));
        // Losing activation closes the calendar only if its edit asks for that. The visibility
        // test skips a window already hidden, for which the same event can arrive.
        if (isVisible() && FOnwerEdt && FOnwerEdt->AutoHideCalendar())
            close();
    }
}

bool TFrmDateEdCal::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == PanMonth || watched == StrGrid) {
        if (event->type() == QEvent::MouseButtonPress) {
            const auto *m = static_cast<QMouseEvent *>(event);
            FLastX = int(m->position().x());
            FLastY = int(m->position().y());
        } else if (event->type() == QEvent::MouseMove) {
            const auto *m = static_cast<QMouseEvent *>(event);
            // The positions are relative to the widget, which moves along with the window, so the
            // pressed point stays the reference. Pressed at x = 40 and now at 45, the window moves
            // by 5 and the mouse is over 40 again.
            if (m->buttons() & Qt::LeftButton)
                move(pos() + QPoint(int(m->position().x()) - FLastX, int(m->position().y()) - FLastY));
        }
    }
    // The base class returns false, so the press that may start a drag still reaches the grid and
    // selects a day.
    return QWidget::eventFilter(watched, event);
}

} // namespace kvo
