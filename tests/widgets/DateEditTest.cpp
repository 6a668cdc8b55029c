/*
 * Drives a date edit with simulated keys and mouse inside a small dialog, then compares the text,
 * date value and signals that result. The fixture pins the clock to 31 March 2025, so the
 * completion of partial dates and the calendar's starting day don't depend on the real date.
 * Typing alone settles nothing: completion, clearing and refusal happen when focus moves on to the
 * second edit, so many tests type and then leave. The calendar tests reuse the same form, open the
 * calendar with the C key and fetch it through a static lookup, hiding it again after each test.
 */
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/TEvDateEdit.h"
#include "widgets/TFrmDateEdCal.h"

#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace kvo;
using kvo::test::child;

namespace {

/// A form with a date edit and a plain edit to move the focus to.
class DateForm : public ::testing::Test
{
protected:
    // Focus moves depend on an active window, so a form that fails to activate stops the test here
    // instead of producing misleading failures later.
    void SetUp() override
    {
        form.setObjectName(QStringLiteral("DateForm"));
        auto *layout = new QVBoxLayout(&form);
        edit = new TEvDateEdit(&form);
        edit->setObjectName(QStringLiteral("EdtData"));
        edit->setShowButton(true);
        other = new QLineEdit(&form);
        other->setObjectName(QStringLiteral("EdtOutro"));
        layout->addWidget(edit);
        layout->addWidget(other);
        ASSERT_TRUE(kvo::test::showActive(&form));
    }

    void enter() { kvo::test::focusByTab(edit); }
    void leave() { kvo::test::focusByTab(other); }
    /// Types into the (fully selected) field and leaves it.
    void typeAndLeave(const QString &keys)
    {
        // Entering by Tab makes the first key replace the old date; keys typed without that
        // selection would mix with the digits already there.
        enter();
        QTest::keyClicks(edit, keys);
        leave();
    }

    // Declared before the form, so it is constructed first and destroyed last: the widgets exist
    // only while the date is pinned.
    kvo::test::ScopedClock clock{QDate(2025, 3, 31)};
    QDialog form;
    // Owned by the form through Qt parenting, as is the plain edit; the fixture must not delete
    // either one.
    TEvDateEdit *edit = nullptr;
    QLineEdit *other = nullptr;
};

// The empty state reads differently by accessor: zeros from DateText, bare separators from Text,
// underscores from displayText under focus. Passing through the field without typing must not let
// completion turn it into today's date.
TEST_F(DateForm, NewEditHoldsTheEmptyDate)
{
    EXPECT_EQ(edit->DateValue(), dateedit::EmptyDate);
    EXPECT_TRUE(edit->DateEmpty());
    EXPECT_EQ(edit->DateText(), QStringLiteral("00/00/0000"));
    EXPECT_EQ(edit->EditMask(), QStringLiteral("!99/99/9999;1;_"));
    // What the forms test for "no date typed".
    EXPECT_EQ(edit->Text().trimmed(), QStringLiteral("/  /"));
    enter();
    EXPECT_EQ(edit->displayText(), QStringLiteral("__/__/____"));
    leave();
    EXPECT_EQ(edit->Text().trimmed(), QStringLiteral("/  /"));
    EXPECT_TRUE(edit->DateEmpty());
}

// Missing parts come from the pinned day, and a day too large for its month is cut. "00022024" has
// no day, so it takes 31 from today and is cut to 29/02/2024; "15132024" has month 13, which
// becomes 12.
TEST_F(DateForm, PartialDatesAreCompletedWhenTheFieldIsLeft)
{
    struct Case
    {
        const char *typed;
        // Decides the century of two-digit years. With 0, "98" becomes 2098; with 50 it goes back
        // to 1998, while "50" still gives 2050.
        int overCentury;
        const char *text;
    };
    const Case cases[] = {
        {"5", 0, "05/03/2025"},        {"29022024", 0, "29/02/2024"}, {"29022023", 0, "28/02/2023"},
        {"31042024", 0, "30/04/2024"}, {"15132024", 0, "15/12/2024"}, {"00022024", 0, "29/02/2024"},
        {"0505", 0, "05/05/2025"},     {"050598", 0, "05/05/2098"},   {"050598", 50, "05/05/1998"},
        {"050550", 50, "05/05/2050"},  {"0505123", 50, "05/05/2123"}, {"5/7", 0, "05/07/2025"},
        {"5.7.24", 0, "05/07/2024"},   {"1/1/1", 0, "01/01/2021"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        // Clears the date completed by the previous case, so a field that ignored the typing can't
        // pass with an old value.
        edit->setDateValue(dateedit::EmptyDate);
        // Must be set before typing, because the short year is expanded when the field is left.
        edit->setOverCentury(c.overCentury);
        typeAndLeave(QString::fromLatin1(c.typed));
        EXPECT_EQ(edit->Text(), QString::fromLatin1(c.text));
        EXPECT_EQ(edit->DateText(), QString::fromLatin1(c.text));
        EXPECT_FALSE(edit->DateEmpty());
    }
}

TEST_F(DateForm, TypingZerosLeavesAnEmptyField)
{
    // Starts from a real date to show that zeros clear it. All-zero input counts as empty and is
    // not completed from today, unlike a zero in just one part.
    edit->setDate(QDate(2024, 5, 1));
    typeAndLeave(QStringLiteral("00000000"));
    EXPECT_TRUE(edit->DateEmpty());
    EXPECT_EQ(edit->Text().trimmed(), QStringLiteral("/  /"));
}

TEST_F(DateForm, ValueAndTextWritesShowTheDate)
{
    QSignalSpy changes(edit, &DateEditBase::OnChange);
    // Day numbers count from 30 December 1899, which puts 45000 on 15 March 2023.
    edit->setDateValue(45000);
    EXPECT_EQ(edit->Text(), QStringLiteral("15/03/2023"));
    // Asks for at least one signal, so a write that notifies more than once also passes.
    EXPECT_GE(changes.count(), 1);
    edit->setDateText(QStringLiteral("1/2/24"));
    EXPECT_EQ(edit->date(), QDate(2024, 2, 1));
    // A write by text isn't completed the way typing is: the nonexistent 31 February empties the
    // field instead of being cut to the 29th.
    edit->setDateText(QStringLiteral("31/02/2024"));
    EXPECT_TRUE(edit->DateEmpty());
    // A form presets the year by text, as "01/01/" followed by the year.
    edit->setText(QStringLiteral("01/01/2026"));
    EXPECT_EQ(edit->date(), QDate(2026, 1, 1));
    // Switching to two-digit years changes the text only. The date has to stay in 2026 and not be
    // read back from the shortened "26".
    edit->setCentury(false);
    EXPECT_EQ(edit->Text(), QStringLiteral("01/01/26"));
    EXPECT_EQ(edit->DateText(), QStringLiteral("01/01/26"));
    EXPECT_EQ(edit->date(), QDate(2026, 1, 1));
}

// A refused date stays visible and selected for correction, while the date value already counts as
// empty. The error handler runs once and the exit isn't reported.
TEST_F(DateForm, AnInvalidDateIsRefusedWithoutAssumeDefault)
{
    edit->setAssumeDefault(false);
    int errors = 0;
    edit->OnDateError = [&](QObject *sender) {
        EXPECT_EQ(sender, edit);
        ++errors;
    };
    QSignalSpy exits(edit, &DateEditBase::OnExit);
    typeAndLeave(QStringLiteral("31022024"));
    // Lets pending events run first, so the selection and editing state are checked after the
    // refusal has settled.
    QCoreApplication::processEvents();
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(exits.count(), 0);
    EXPECT_EQ(edit->Text(), QStringLiteral("31/02/2024"));
    EXPECT_EQ(edit->selectedText(), QStringLiteral("31/02/2024"));
    EXPECT_TRUE(edit->isEditing());
    EXPECT_TRUE(edit->DateEmpty());

    // With AssumeDefault the same text is completed instead.
    edit->setAssumeDefault(true);
    enter();
    leave();
    EXPECT_EQ(edit->Text(), QStringLiteral("29/02/2024"));
    // The spy has been counting since before the refusal, so the single exit belongs to the
    // second, accepted leave.
    EXPECT_EQ(exits.count(), 1);
}

TEST_F(DateForm, EnterAndEscReachTheFormsButtonsAndAreNotTyped)
{
    auto *ok = new QPushButton(QStringLiteral("OK"), &form);
    ok->setObjectName(QStringLiteral("BtnOk"));
    ok->setDefault(true);
    ok->show();
    QSignalSpy clicks(ok, &QPushButton::clicked);
    QList<QChar> pressed;
    // Takes the key by reference and records what the edit passes on at that moment, including
    // keys already blanked.
    edit->OnKeyPress = [&](QChar &key) { pressed << key; };
    int keyDowns = 0;
    // The key-down handler still sees the real key code for Enter, unlike the key-press handler
    // below.
    edit->OnKeyDown = [&](int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return)
            ++keyDowns;
    };
    enter();
    QTest::keyClicks(edit, QStringLiteral("12"));
    QTest::keyClick(edit, Qt::Key_Return);
    QCoreApplication::processEvents();
    EXPECT_EQ(clicks.count(), 1);
    EXPECT_EQ(keyDowns, 1);
    // Two digits and Enter make three calls. Enter arrives as a null character, so nothing is left
    // to go into the mask.
    ASSERT_EQ(pressed.size(), 3);
    EXPECT_EQ(pressed.at(2), QChar());
    // Enter pressed the default button without the field being left, so the partial date hasn't
    // been completed.
    EXPECT_EQ(edit->displayText(), QStringLiteral("12/__/____"));

    QSignalSpy rejected(&form, &QDialog::rejected);
    QTest::keyClick(edit, Qt::Key_Escape);
    QCoreApplication::processEvents();
    EXPECT_EQ(rejected.count(), 1);
    EXPECT_EQ(pressed.last(), QChar());
}

TEST_F(DateForm, DotTypesTheSeparatorAndOnKeyPressMayDropKeys)
{
    // Setting the key to a null character makes the edit drop it.
    edit->OnKeyPress = [](QChar &key) {
        if (key == u'9')
            key = QChar();
    };
    enter();
    // The 1 goes into the day, the dot jumps to the month, the 2 goes there, the next dot jumps to
    // the year, and the 9 is dropped by the handler.
    QTest::keyClicks(edit, QStringLiteral("1.2.9"));
    EXPECT_EQ(edit->displayText(), QStringLiteral("1_/2_/____"));
}

TEST_F(DateForm, TheCalendarKeyOpensTheCalendarUnlessTheButtonIsDisabled)
{
    int clicks = 0;
    edit->OnBtnClick = [&](QObject *) { ++clicks; };
    // Hiding the button must not turn off the key; only disabling it does, as the next step shows.
    edit->setShowButton(false);
    enter();
    QTest::keyClick(edit, Qt::Key_C);
    EXPECT_EQ(clicks, 1);
    edit->setEnabledBtn(false);
    QTest::keyClick(edit, Qt::Key_C);
    EXPECT_EQ(clicks, 1);
    // The letter C is consumed as a command both times and doesn't reach the text, even when the
    // disabled button makes it do nothing.
    EXPECT_EQ(edit->displayText(), QStringLiteral("__/__/____"));
    edit->setEnabledBtn(true);
    edit->setShowButton(true);
    QTest::mouseClick(edit->button(), Qt::LeftButton);
    EXPECT_EQ(clicks, 2);
}

TEST_F(DateForm, TheFirstClickSelectsTheWholeText)
{
    edit->setDate(QDate(2024, 6, 10));
    // Moves the focus away first, so that the next click is the one that brings it in.
    leave();
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(20, edit->height() / 2));
    QCoreApplication::processEvents();
    EXPECT_EQ(edit->selectedText(), QStringLiteral("10/06/2024"));
    // With the focus already inside, a click only places the cursor and drops the selection.
    QTest::mouseClick(edit, Qt::LeftButton, {}, QPoint(20, edit->height() / 2));
    EXPECT_TRUE(edit->selectedText().isEmpty());
}

// --- the calendar

class Calendar : public DateForm
{
protected:
    // Opens the calendar by key and returns it, or null after recording a failure. The checks are
    // EXPECTs because gtest's ASSERT macros can't return from a function with a result, so callers
    // have to test the pointer themselves.
    TFrmDateEdCal *open()
    {
        enter();
        QTest::keyClick(edit, Qt::Key_C);
        TFrmDateEdCal *cal = TFrmDateEdCal::existing();
        EXPECT_NE(cal, nullptr);
        if (cal) {
            EXPECT_TRUE(cal->isVisible());
        }
        return cal;
    }
    // The calendar is found through a static lookup and isn't a member of the fixture, so one left
    // open could carry over into the next test.
    void TearDown() override
    {
        if (TFrmDateEdCal *cal = TFrmDateEdCal::existing())
            cal->hide();
    }
};

TEST_F(Calendar, PickingADayWritesItAndCloses)
{
    edit->setDate(QDate(2024, 9, 10));
    TFrmDateEdCal *cal = open();
    ASSERT_NE(cal, nullptr);
    EXPECT_EQ(cal->ownerEdit(), edit);
    EXPECT_EQ(cal->activeDate(), dateedit::dayNumber(QDate(2024, 9, 10)));
    // September 2024 begins on a Sunday: the first row starts with the 1st.
    EXPECT_EQ(cal->cellDate(0, 1), dateedit::dayNumber(QDate(2024, 9, 1)));
    EXPECT_EQ(cal->monthCaption(), QStringLiteral("Setembro/2024"));

    QWidget *grid = child<QWidget>(cal, "StrGrid");
    ASSERT_NE(grid, nullptr);
    // Row 0 holds no dates and column 0 is Sunday, so column 3 of row 3 is 1 + 2 * 7 + 3 = 18
    // September. The added pixels move the point off the cell's border.
    const QPoint cell(3 * TFrmDateEdCal::ColWidth + 10, 3 * TFrmDateEdCal::RowHeight + 7); // Wednesday, third week
    // A single click only moves the active day; the double click after it writes the day to the
    // edit and closes the calendar.
    QTest::mouseClick(grid, Qt::LeftButton, {}, cell);
    EXPECT_EQ(cal->activeDate(), dateedit::dayNumber(QDate(2024, 9, 18)));
    QTest::mouseDClick(grid, Qt::LeftButton, {}, cell);
    EXPECT_FALSE(cal->isVisible());
    EXPECT_EQ(edit->date(), QDate(2024, 9, 18));
    EXPECT_EQ(edit->Text(), QStringLiteral("18/09/2024"));
}

TEST_F(Calendar, AnEmptyEditOpensOnTodayAndEscLeavesItAlone)
{
    TFrmDateEdCal *cal = open();
    ASSERT_NE(cal, nullptr);
    EXPECT_EQ(cal->activeDate(), dateedit::dayNumber(QDate(2025, 3, 31)));
    // The calendar starts on the Sunday before the 1st: 23 February 2025.
    EXPECT_EQ(cal->cellDate(0, 1), dateedit::dayNumber(QDate(2025, 2, 23)));
    QWidget *grid = child<QWidget>(cal, "StrGrid");
    ASSERT_NE(grid, nullptr);
    // Moves off today first, so that Esc has a changed day to discard.
    QTest::keyClick(grid, Qt::Key_Left);
    EXPECT_EQ(cal->activeDate(), dateedit::dayNumber(QDate(2025, 3, 30)));
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_FALSE(cal->isVisible());
    EXPECT_TRUE(edit->DateEmpty());

    // The edit is still empty, so the calendar opens on 31 March again and not on the 30th reached
    // before. The earlier cal and grid pointers are used again, which relies on the same calendar
    // object being shown.
    open();
    QTest::keyClick(grid, Qt::Key_Return);
    EXPECT_FALSE(cal->isVisible());
    EXPECT_EQ(edit->date(), QDate(2025, 3, 31));
}

TEST_F(Calendar, ClickingADayOfAnotherMonthTurnsTheMonth)
{
    edit->setDate(QDate(2025, 3, 31));
    TFrmDateEdCal *cal = open();
    ASSERT_NE(cal, nullptr);
    cal->selectCell(0, 1); // 23 February
    EXPECT_EQ(cal->monthCaption(), QStringLiteral("Fevereiro/2025"));
    EXPECT_EQ(cal->activeDate(), dateedit::dayNumber(QDate(2025, 2, 23)));
    // 1 February 2025 is a Saturday, so its first row begins on Sunday 26 January.
    EXPECT_EQ(cal->cellDate(0, 1), dateedit::dayNumber(QDate(2025, 1, 26)));
}

// A plain click moves one month, Shift one year and Ctrl ten years. The day is kept where the
// target month has it and otherwise cut to the last one: 31 January 2024 goes to 29 February, and
// 29 February 2024 plus a year goes to 28 February 2025.
TEST_F(Calendar, MonthArrowsKeepTheDayInsideTheMonth)
{
    struct Case
    {
        QDate from;
        bool right;
        Qt::KeyboardModifiers modifiers;
        QDate to;
    };
    const Case cases[] = {
        {QDate(2024, 1, 31), true, {}, QDate(2024, 2, 29)},
        {QDate(2023, 1, 31), true, {}, QDate(2023, 2, 28)},
        {QDate(2024, 12, 15), true, {}, QDate(2025, 1, 15)},
        {QDate(2024, 1, 15), false, {}, QDate(2023, 12, 15)},
        {QDate(2024, 1, 31), false, Qt::ControlModifier, QDate(2014, 1, 31)},
        {QDate(2024, 2, 29), true, Qt::ShiftModifier, QDate(2025, 2, 28)},
    };
    edit->setDate(QDate(2024, 1, 1));
    TFrmDateEdCal *cal = open();
    ASSERT_NE(cal, nullptr);
    QWidget *arrows = child<QWidget>(cal, "UpDownMonth");
    ASSERT_NE(arrows, nullptr);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.from.toString(Qt::ISODate).toStdString());
        cal->setActiveDate(dateedit::dayNumber(c.from));
        // The arrows share one widget, and the side clicked picks the direction: 3 pixels in from
        // the right edge goes forward, 3 from the left goes back.
        QTest::mouseClick(arrows, Qt::LeftButton, c.modifiers,
                          QPoint(c.right ? arrows->width() - 3 : 3, arrows->height() / 2));
        EXPECT_EQ(dateedit::dateOf(cal->activeDate()), c.to);
    }
    QToolButton *close = child<QToolButton>(cal, "BtnClose");
    ASSERT_NE(close, nullptr);
    QTest::mouseClick(close, Qt::LeftButton);
    EXPECT_FALSE(cal->isVisible());
    // The last case left the calendar on 28 February 2025; closing by the button discards that,
    // and the edit keeps its date.
    EXPECT_EQ(edit->date(), QDate(2024, 1, 1));
}

TEST_F(Calendar, NearTheScreenEdgesItAlignsRightOrOpensAbove)
{
    const QRect screen = form.screen()->geometry();
    // Leaves 120 pixels to the right of the form's left edge and about 5 below the form, too
    // little room for the normal position.
    form.move(screen.right() - 120, screen.bottom() - form.height() - 5);
    QCoreApplication::processEvents();
    TFrmDateEdCal *cal = open();
    ASSERT_NE(cal, nullptr);
    const QPoint p = edit->mapToGlobal(QPoint(0, 0));
    // Confirms that the calendar really would overflow, or the alignment check would prove
    // nothing. QRect::right() is the last column inside the screen, hence the + 1.
    ASSERT_GT(p.x() + TFrmDateEdCal::ClientWidth, screen.right() + 1);
    EXPECT_EQ(cal->x(), p.x() + edit->width() - cal->width() - 2);
    EXPECT_EQ(cal->y(), p.y() - cal->height() - 2);

    // Hidden before the form moves, so that the next open has to work out a new position.
    cal->hide();
    form.move(screen.topLeft() + QPoint(10, 10));
    QCoreApplication::processEvents();
    cal = open();
    const QPoint q = edit->mapToGlobal(QPoint(0, 0));
    // With room on both sides it opens below, 2 pixels to the left of the edit and overlapping its
    // bottom by 3.
    EXPECT_EQ(cal->pos(), QPoint(q.x() - 2, q.y() + edit->height() - 3));
}

} // namespace
