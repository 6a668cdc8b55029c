// The data-aware date edit on a real client dataset.
#include "core/data/ClientDataSet.h"
#include "core/data/DataErrors.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/DataBindingLink.h"
#include "widgets/TEvDBDateEdit.h"

#include <QLineEdit>
#include <QVBoxLayout>

using namespace kvo;

namespace {

// Binds a date edit to a one-record client dataset through a DataBindingLink, with a plain line
// edit beside it to take the focus. Typing, leaving and posting then go through the same path as
// on a real form.
class DateEditOnDataSet : public ::testing::Test
{
protected:
    void SetUp() override
    {
        cds.setObjectName(QStringLiteral("CdsDispensa"));
        cds.fieldDefs().append(data::FieldDef(QStringLiteral("DATA_DISPENSA"), data::FieldType::Date));
        cds.fieldDefs().append(data::FieldDef(QStringLiteral("OBJETO"), data::FieldType::String, 60));
        cds.createDataSet();
        cds.appendRecord({QDate(2024, 1, 10), QStringLiteral("Material de expediente")});
        cds.first();
        auto *layout = new QVBoxLayout(&form);
        edit = new TEvDBDateEdit(&form);
        other = new QLineEdit(&form);
        layout->addWidget(edit);
        layout->addWidget(other);
        link = new DataBindingLink(&cds, nullptr, &form);
        edit->setDataSource(link);
        edit->setDataField(QStringLiteral("DATA_DISPENSA"));
        ASSERT_TRUE(kvo::test::showActive(&form));
        // Each test starts with the focus elsewhere, so that its own enter() is a real entry into
        // the edit.
        leave();
    }
    // A key typed after entering this way replaces the whole old date, which the tests below count
    // on.
    void enter() { kvo::test::focusByTab(edit); }
    void leave() { kvo::test::focusByTab(other); }
    QDate stored() const { return cds.fieldByName(QStringLiteral("DATA_DISPENSA")).asDate(); }

    // The fixed day supplies the parts of a date that are not typed: 5 becomes 5 March 2025.
    kvo::test::ScopedClock clock{QDate(2025, 3, 31)};
    // Declared before the form and so destroyed after it: the link and the edit, which belong to
    // the form, are gone before the dataset they point to.
    data::ClientDataSet cds;
    QWidget form;
    DataBindingLink *link = nullptr;
    TEvDBDateEdit *edit = nullptr;
    QLineEdit *other = nullptr;
};

TEST_F(DateEditOnDataSet, TypingEditsTheRecordAndLeavingWritesTheField)
{
    EXPECT_EQ(edit->Text(), QStringLiteral("10/01/2024"));
    // The edit is read-only while the dataset browses, yet a typed key still gets through, because
    // it first puts the record in edit.
    EXPECT_TRUE(edit->isReadOnly());
    enter();
    QTest::keyClicks(edit, QStringLiteral("5"));
    EXPECT_EQ(cds.state(), data::DataSetState::Edit);
    leave();
    EXPECT_EQ(stored(), QDate(2025, 3, 5));
    cds.post();
    EXPECT_EQ(stored(), QDate(2025, 3, 5));
}

TEST_F(DateEditOnDataSet, PostWritesTheTypedTextOrStopsSilentlyOnAnInvalidDate)
{
    cds.edit();
    enter();
    QTest::keyClicks(edit, QStringLiteral("15082024"));
    // Another field written meanwhile leaves the typed date alone.
    cds.fieldByName(QStringLiteral("OBJETO")).setAsString(QStringLiteral("Serviços"));
    EXPECT_EQ(edit->Text(), QStringLiteral("15/08/2024"));
    // The edit still has the focus and nothing has been written, so the post itself has to fetch
    // the typed text.
    cds.post();
    EXPECT_EQ(stored(), QDate(2024, 8, 15));

    edit->setAssumeDefault(false);
    int errors = 0;
    edit->OnDateError = [&](QObject *) { ++errors; };
    cds.edit();
    edit->selectAll();
    // These keys spell 31 February 2024, a day that does not exist. With AssumeDefault off it is
    // reported through OnDateError.
    QTest::keyClicks(edit, QStringLiteral("31022024"));
    try {
        cds.post();
        ADD_FAILURE() << "the post went on";
    } catch (const data::DataSetError &e) {
        // The post is stopped by an exception without text, so the error is not told a second
        // time. The dataset stays in edit and the date can still be corrected.
        EXPECT_TRUE(e.message().isEmpty());
    }
    EXPECT_EQ(errors, 1);
    EXPECT_EQ(cds.state(), data::DataSetState::Edit);
    cds.cancel();
    // Cancelling brings back the date posted last, 15 August, and drops the invalid text.
    EXPECT_EQ(edit->Text(), QStringLiteral("15/08/2024"));
}

TEST_F(DateEditOnDataSet, ClearingWritesNullAndReadOnlyProtectsTheField)
{
    cds.edit();
    enter();
    QTest::keyClick(edit, Qt::Key_Backspace);
    // The cleared text becomes a null in the field when the edit is left, and the cancel below can
    // still undo it.
    leave();
    EXPECT_TRUE(cds.fieldByName(QStringLiteral("DATA_DISPENSA")).isNull());
    cds.cancel();
    EXPECT_EQ(stored(), QDate(2024, 1, 10));

    edit->setReadOnly(true);
    enter();
    // With ReadOnly set by hand a key must not even start editing, otherwise the record would be
    // left in edit with nothing to change.
    QTest::keyClicks(edit, QStringLiteral("01"));
    EXPECT_EQ(cds.state(), data::DataSetState::Browse);
    EXPECT_EQ(edit->Text(), QStringLiteral("10/01/2024"));
}

} // namespace

// Writing one date field shows it again in its own edit only: a date typed
// into another edit of the record is kept until that edit writes it.
TEST(DateEditsOnOneRecord, WritingOneFieldKeepsTheOthersTypedText)
{
    kvo::test::ScopedClock clock{QDate(2025, 3, 31)};
    data::ClientDataSet cds;
    cds.fieldDefs().append(data::FieldDef(QStringLiteral("DT_INICIO"), data::FieldType::Date));
    cds.fieldDefs().append(data::FieldDef(QStringLiteral("DT_PUBL"), data::FieldType::Date));
    cds.createDataSet();
    cds.appendRecord({QDate(2024, 1, 10), QDate(2024, 1, 11)});
    // The form is never shown, so the edits do not write by losing the focus. Their texts reach
    // the fields through updateRecord or the post.
    QWidget form;
    auto *inicio = new TEvDBDateEdit(&form);
    auto *publ = new TEvDBDateEdit(&form);
    auto *link = new DataBindingLink(&cds, nullptr, &form);
    inicio->setDataSource(link);
    inicio->setDataField(QStringLiteral("DT_INICIO"));
    publ->setDataSource(link);
    publ->setDataField(QStringLiteral("DT_PUBL"));
    cds.edit();
    publ->selectAll();
    QTest::keyClick(publ, Qt::Key_Backspace);
    inicio->selectAll();
    QTest::keyClicks(inicio, QStringLiteral("20022024"));
    // This writes DT_INICIO alone. The change must not make the other edit reload 11/01/2024 over
    // its cleared text.
    ASSERT_TRUE(inicio->updateRecord());
    EXPECT_TRUE(publ->DateEmpty()) << "the cleared date is still pending";
    cds.fieldByName(QStringLiteral("DT_PUBL")).setAsDate(QDate(2024, 5, 6));
    EXPECT_EQ(publ->Text(), QStringLiteral("06/05/2024")) << "its own field written elsewhere shows";
    inicio->selectAll();
    QTest::keyClicks(inicio, QStringLiteral("21022024"));
    publ->selectAll();
    QTest::keyClick(publ, Qt::Key_Backspace);
    // Both edits hold unwritten text here, so one post has to collect from the two of them.
    // DT_PUBL ends as null although 6 May was in the field.
    cds.post();
    EXPECT_EQ(cds.fieldByName(QStringLiteral("DT_INICIO")).asDate(), QDate(2024, 2, 21));
    EXPECT_TRUE(cds.fieldByName(QStringLiteral("DT_PUBL")).isNull());
}
