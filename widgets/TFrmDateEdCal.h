#pragma once

#include <QPointer>
#include <QWidget>

class QFrame;
class QLabel;
class QToolButton;

namespace kvo {

class DateEditBase;

/// The drop-down calendar that every plain date edit shares: a month panel
/// with month arrows and a close button over a grid of six weeks, Sunday
/// first. A double click or Enter on a day writes it into the edit that
/// opened the calendar; Esc and the close button leave the edit as it was.
class TFrmDateEdCal : public QWidget
{
    Q_OBJECT
public:
    static constexpr int ClientWidth = 179;
    static constexpr int ClientHeight = 131;
    static constexpr int ColWidth = 25;
    static constexpr int RowHeight = 15;

    explicit TFrmDateEdCal(QWidget *parent = nullptr);
    ~TFrmDateEdCal() override;

    /// The shared calendar of the plain date edits, created on first use
    /// and kept for the rest of the run.
    static TFrmDateEdCal *instance();
    /// The shared calendar when it has been created, else nullptr.
    static TFrmDateEdCal *existing();

    /// Places the calendar under (or above, or right-aligned with) the
    /// edit, shows the edit's month with its date as the current day
    /// (today when the edit is empty) and opens it.
    void showFor(DateEditBase *edit);

    double activeDate() const { return FActiveDate; }
    /// Makes `date` the current day and fills the grid for its month.
    void setActiveDate(double date);
    /// The edit that opened the calendar (not owned).
    DateEditBase *ownerEdit() const { return FOnwerEdt; }

    /// The month arrows: `step` +1 or -1; with Shift the year moves, with
    /// Ctrl ten years, otherwise the month. The day is kept within the new
    /// month.
    void moveMonth(int step, Qt::KeyboardModifiers modifiers);
    /// Selects the day cell (column 0..6, row 1..6) as a click would.
    void selectCell(int col, int row);
    /// Writes the current day into the owning edit and closes.
    void pickActiveDate();
    /// The date shown in a day cell (row 1..6).
    double cellDate(int col, int row) const;
    /// The text of the month panel ("Janeiro/2000").
    QString monthCaption() const;

protected:
    /// How a picked day reaches the edit.
    virtual void pick();
    /// True when the calendar blocks the rest of the program while open.
    virtual bool modal() const { return true; }

    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class CalendarGrid;
    void fill();
    void paintGrid(QWidget *grid);
    void setMonthPanelColors(const QColor &back, const QColor &text);

    double FActiveDate;
    QColor FBackColor;
    QColor FTextColor;
    bool FChangingCel = false;
    int FLastX = 0;
    int FLastY = 0;
    QPointer<DateEditBase> FOnwerEdt;
    double m_cells[42] = {};
    int m_selected = 0;

    QFrame *PanBack;
    QLabel *PanMonth;
    QWidget *StrGrid;
    QWidget *UpDownMonth;
    QToolButton *BtnClose;
};

} // namespace kvo
