/*
 * Tests the data-aware date edit without a dataset: a MemoryDataSource stands in for it and shows
 * the record, the saved values, the edit state and the number of writes. A typed or picked date
 * first stays in the edit and puts the record in edit. It reaches the field when the focus leaves
 * or the record is posted, so the tests check the record before and after that step. The calendar
 * is a separate window found through a static call, so it can outlast the form of one test.
 */
#include "tests/widgets/MemoryDataSource.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/DateEditText.h"
#include "widgets/TEvDBDateEdit.h"
#include "widgets/TFrmDBDateEdCal.h"

#include <QLineEdit>
#include <QSignalSpy>
#include <QVBoxLayout>

using namespace kvo;

namespace {

const QString field = QStringLiteral("DATA_DISPENSA");

class DBDateForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        auto *layout = new QVBoxLayout(&form);
        edit = new TEvDBDateEdit(&form);
        edit->setObjectName(QStringLiteral("EdtDataDispensa"));
        edit->setShowButton(true);
        other = new QLineEdit(&form);
        layout->addWidget(edit);
        layout->addWidget(other);
        source.load({{field, QDate(2024, 1, 10)}});
        edit->setDataSource(&source);
        edit->setDataField(field);
        ASSERT_TRUE(kvo::test::showActive(&form));
        // The focus is moved away once the form is active, so that a later enter() really enters
        // the edit.
        leave();
    }
    void TearDown() override
    {
        // A calendar left open would still be visible to the next test, where some checks expect
        // it to be shut.
        if (TFrmDBDateEdCal *cal = TFrmDBDateEdCal::existing())
            cal->hide();
    }
    void enter() { kvo::test::focusByTab(edit); }
    void leave() { kvo::test::focusByTab(other); }

    kvo::test::ScopedClock clock{QDate(2025, 3, 31)};
    // The source stands before the form, so it is destroyed after the edit that is bound to it.
    kvo::test::MemoryDataSource source;
    QWidget form;
    TEvDBDateEdit *edit = nullptr;
    QLineEdit *other = nullptr;
};

TEST_F(DBDateForm, ShowsTheFieldAndIsReadOnlyWhileBrowsing)
{
    EXPECT_EQ(edit->Text(), QStringLiteral("10/01/2024"));
    EXPECT_EQ(edit->date(), QDate(2024, 1, 10));
    EXPECT_TRUE(edit->isReadOnly());
    source.startEdit();
    EXPECT_FALSE(edit->isReadOnly());
    source.cancel();
    source.load({{field, QVariant()}});
    EXPECT_TRUE(edit->DateEmpty());
    // An empty date may still show the slashes and blanks of its mask, so the test looks for
    // digits and not for an empty text.
    EXPECT_FALSE(edit->Text().contains(QRegularExpression(QStringLiteral("[0-9]"))));
}

TEST_F(DBDateForm, TypingPutsTheRecordInEditAndLeavingWritesTheCompletedDate)
{
    source.load({{field, QVariant()}});
    enter();
    QTest::keyClicks(edit, QStringLiteral("5"));
    EXPECT_TRUE(source.editing);
    EXPECT_EQ(source.record.value(field), QVariant()); // nothing written yet
    leave();
    // The missing month and year come from the fixed clock of 31 March 2025, so 5 is completed to
    // 05/03/2025 on leaving.
    EXPECT_EQ(source.record.value(field).toDate(), QDate(2025, 3, 5));
    EXPECT_EQ(edit->Text(), QStringLiteral("05/03/2025"));
    ASSERT_TRUE(source.post());
    EXPECT_EQ(source.saved.value(field).toDate(), QDate(2025, 3, 5));
}

TEST_F(DBDateForm, ClearingTheTextWritesNull)
{
    source.startEdit();
    enter();
    QTest::keyClick(edit, Qt::Key_Backspace);
    leave();
    EXPECT_TRUE(source.record.value(field).isNull());
    EXPECT_TRUE(edit->DateEmpty());
}

TEST_F(DBDateForm, EscBringsBackTheStoredDate)
{
    source.startEdit();
    enter();
    QTest::keyClicks(edit, QStringLiteral("2202"));
    // The mask keeps its slashes, with four blanks for the year that has not been typed.
    EXPECT_EQ(edit->Text(), QStringLiteral("22/02/    "));
    // Esc drops the typed text but leaves the record in edit. Nothing is pending afterwards, so
    // leaving the edit makes no write at all.
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->Text(), QStringLiteral("10/01/2024"));
    leave();
    EXPECT_EQ(source.record.value(field).toDate(), QDate(2024, 1, 10));
    EXPECT_EQ(source.writes, 0);
}

TEST_F(DBDateForm, PostingWritesTheTypedDateOrIsAbandonedForAnInvalidOne)
{
    source.startEdit();
    enter();
    QTest::keyClicks(edit, QStringLiteral("15082024"));
    ASSERT_TRUE(source.post()); // posted while the edit still has the focus
    EXPECT_EQ(source.saved.value(field).toDate(), QDate(2024, 8, 15));

    int errors = 0;
    edit->OnDateError = [&](QObject *) { ++errors; };
    edit->setAssumeDefault(false);
    source.startEdit();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("31022024"));
    // 31 February cannot be completed to a date, so the post is given up: the source stays in edit
    // and the record keeps 15 August from the first post.
    EXPECT_FALSE(source.post());
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(source.editing);
    EXPECT_EQ(source.record.value(field).toDate(), QDate(2024, 8, 15));
}

TEST_F(DBDateForm, ReadOnlyKeepsTheFieldUnchanged)
{
    edit->setReadOnly(true);
    enter();
    QTest::keyClicks(edit, QStringLiteral("01"));
    EXPECT_FALSE(source.editing);
    EXPECT_EQ(edit->Text(), QStringLiteral("10/01/2024"));
    QTest::keyClick(edit, Qt::Key_C);
    // The calendar may not have been created yet in this run, so no window counts as well as a
    // hidden one.
    EXPECT_TRUE(!TFrmDBDateEdCal::existing() || !TFrmDBDateEdCal::existing()->isVisible());
    source.startEdit();
    // A ReadOnly set by hand outlasts the start of editing. Once it is taken off, the edit follows
    // the state of the source again.
    EXPECT_TRUE(edit->isReadOnly());
    leave();
    EXPECT_EQ(source.writes, 0);
    edit->setReadOnly(false);
    EXPECT_FALSE(edit->isReadOnly());
}

TEST_F(DBDateForm, WithoutAutomaticEditTheCalendarStaysShut)
{
    // Without automatic editing the edit may not put the record in edit by itself, so neither the
    // C key nor the button may open the calendar while browsing.
    source.autoEditOn = false;
    enter();
    QTest::keyClick(edit, Qt::Key_C);
    QTest::mouseClick(edit->button(), Qt::LeftButton);
    EXPECT_TRUE(!TFrmDBDateEdCal::existing() || !TFrmDBDateEdCal::existing()->isVisible());
    // Without a field the button is disabled, whatever EnabledBtn says.
    EXPECT_TRUE(edit->button()->isEnabled());
    edit->setDataField(QStringLiteral("NAO_EXISTE"));
    EXPECT_FALSE(edit->button()->isEnabled());
    EXPECT_TRUE(edit->EnabledBtn());
}

TEST_F(DBDateForm, APickedDayFillsTheTextAndReachesTheFieldOnLeaving)
{
    // With this option off the calendar survives the loss of activation. The last test shows that
    // otherwise it closes.
    edit->setAutoHideCalendar(false);
    enter();
    QTest::keyClick(edit, Qt::Key_C);
    TFrmDBDateEdCal *cal = TFrmDBDateEdCal::existing();
    ASSERT_NE(cal, nullptr);
    ASSERT_TRUE(cal->isVisible());
    EXPECT_FALSE(cal->isModal());
    EXPECT_EQ(cal->activeDate(), dateedit::dayNumber(QDate(2024, 1, 10)));
    // Working elsewhere leaves it open.
    QApplication::setActiveWindow(&form);
    QCoreApplication::processEvents();
    EXPECT_TRUE(cal->isVisible());
    // Columns count from Sunday as 0 and the weeks from 1. The first week of January 2024 ends on
    // Saturday the 6th, so row 3 runs from 14 to 20 and column 4 is the 18th.
    cal->selectCell(4, 3); // Thursday of the third week: 18 January 2024
    cal->pickActiveDate();
    EXPECT_FALSE(cal->isVisible());
    EXPECT_EQ(edit->Text(), QStringLiteral("18/01/2024"));
    EXPECT_TRUE(source.editing);
    // Picking a day puts the record in edit and fills the text, but the field keeps its old date
    // until the edit is left.
    EXPECT_EQ(source.record.value(field).toDate(), QDate(2024, 1, 10));
    // The focus has to be on the edit again before leaving it can count as an exit and write the
    // date.
    enter();
    leave();
    EXPECT_EQ(source.record.value(field).toDate(), QDate(2024, 1, 18));
}

TEST_F(DBDateForm, AnErrorOfTheDatasetKeepsTheFieldOpen)
{
    QStringList errors;
    setDataErrorHandler([&](const std::exception &e) { errors << QString::fromUtf8(e.what()); });
    QSignalSpy exits(edit, &DateEditBase::OnExit);
    // The source refuses the write with this message, which stands for a rule of the dataset that
    // fails when the field is set.
    source.refusal = QStringLiteral("Data fora do exercício");
    source.startEdit();
    enter();
    QTest::keyClicks(edit, QStringLiteral("01012020"));
    leave();
    // Work queued by the refused exit is run here, before the handler that refers to the local
    // list is removed.
    QCoreApplication::processEvents();
    setDataErrorHandler(nullptr);
    EXPECT_EQ(errors, QStringList(QStringLiteral("Data fora do exercício")));
    // A refused write cancels the exit: OnExit is not sent, and the edit keeps editing with the
    // typed date so that it can be corrected.
    EXPECT_EQ(exits.count(), 0);
    EXPECT_TRUE(edit->isEditing());
    EXPECT_EQ(edit->Text(), QStringLiteral("01/01/2020"));
}

TEST_F(DBDateForm, ADataSourceThatGoesAwayUnbindsTheEdit)
{
    auto *gone = new kvo::test::MemoryDataSource;
    gone->load({{field, QDate(2023, 5, 5)}});
    edit->setDataSource(gone);
    EXPECT_EQ(edit->date(), QDate(2023, 5, 5));
    // The edit must not keep a pointer to the deleted source. It goes back to the unbound state,
    // with no date and its button disabled.
    delete gone;
    EXPECT_EQ(edit->DataSource(), nullptr);
    EXPECT_TRUE(edit->DateEmpty());
    EXPECT_FALSE(edit->button()->isEnabled());
}

} // namespace

namespace {

TEST_F(DBDateForm, TheCalendarClosesWhenItLosesActivation)
{
    enter();
    QTest::keyClick(edit, Qt::Key_C);
    TFrmDBDateEdCal *cal = TFrmDBDateEdCal::existing();
    ASSERT_NE(cal, nullptr);
    // The calendar has to be active first, or it could not lose the activation that makes it
    // close.
    ASSERT_TRUE(QTest::qWaitForWindowActive(cal));
    QApplication::setActiveWindow(&form);
    // The closing comes through window events, so the test waits up to two seconds for it instead
    // of checking at once.
    EXPECT_TRUE(QTest::qWaitFor([cal] { return !cal->isVisible(); }, 2000));
    // Closing without a pick leaves the date as it was.
    EXPECT_EQ(edit->date(), QDate(2024, 1, 10));
}

} // namespace
