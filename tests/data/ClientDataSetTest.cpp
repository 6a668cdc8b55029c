/*
 * Checks the in-memory dataset through its public calls: cursor, searches, indexes, filters,
 * change log, events and error texts. Each test owns its dataset. Several start from `makeTable`,
 * which leaves four rows in a deliberately unsorted order, no pending changes and the cursor on
 * the first row; their expected positions and counts depend on that state. `walk` reads one field
 * down the current view, so it shows the effect of the active index and filter together. The
 * remaining tests declare small tables of their own, where the order of declaring fields, creating
 * the dataset and editing matters.
 */
#include "core/data/ClientDataSet.h"
#include "core/data/DataErrors.h"

#include <gtest/gtest.h>

using namespace kvo::data;
using kvo::Decimal;
using namespace Qt::StringLiterals;

namespace {

// The result of parse is dereferenced unchecked, so `t` must be a valid number. It is written with
// a point, while the dataset's own texts use a comma.
Decimal dec(const char *t)
{
    return *Decimal::parse(QString::fromLatin1(t));
}

// A table made at run time, as the registers make their working tables.
void makeTable(ClientDataSet &cds)
{
    // The definitions must be in place before createDataSet builds the fields from them. The size
    // of 10 for NOME is what the change log test relies on to see a long name cut.
    cds.fieldDefs() = {
        FieldDef(QStringLiteral("CODIGO"), FieldType::Integer, 0, true),
        FieldDef(QStringLiteral("NOME"), FieldType::String, 10), FieldDef::decimal(QStringLiteral("VALOR"), 15, 2),
        FieldDef(QStringLiteral("DATA"), FieldType::Date), FieldDef(QStringLiteral("ATIVO"), FieldType::Boolean)};
    cds.createDataSet();
    // The codes run 3, 1, 2, 4 so that insertion order differs from every index order tested.
    // "Ana" and "ana maria" differ in case and share a prefix, the last value fills all 15 digits
    // of VALOR, and the last row has no date.
    const struct
    {
        int code;
        const char *name;
        const char *value;
        QDate date;
    } rows[] = {
        {3, "carlos", "30.00", QDate(2024, 3, 1)},
        {1, "Ana", "10.50", QDate(2024, 1, 1)},
        {2, "Beto", "-0.01", QDate(2024, 2, 1)},
        {4, "ana maria", "9999999999999.99", QDate()},
    };
    for (const auto &r : rows)
        cds.appendRecord({r.code, QString::fromLatin1(r.name), QVariant::fromValue(dec(r.value)),
                          r.date.isValid() ? QVariant(r.date) : QVariant(), true});
    // Without the merge the four appended rows would count as pending inserts, and cancelUpdates
    // in the change log test would drop them.
    cds.mergeChangeLog();
    cds.first();
}

// Moves the cursor and leaves it at the end, so a test that goes on with a given record has to
// position itself again.
QStringList walk(ClientDataSet &cds, const char *field = "NOME")
{
    QStringList out;
    for (cds.first(); !cds.eof(); cds.next())
        out << cds.fieldByName(QString::fromLatin1(field)).asString();
    return out;
}

} // namespace

TEST(ClientDataSet, CursorAndBookmarks)
{
    ClientDataSet cds;
    makeTable(cds);
    EXPECT_EQ(cds.recordCount(), 4);
    EXPECT_TRUE(cds.bof());
    EXPECT_EQ(cds.recNo(), 1);
    cds.prior();
    EXPECT_TRUE(cds.bof());
    cds.last();
    EXPECT_EQ(cds.fieldByName(QStringLiteral("CODIGO")).asInteger(), 4);
    // Stepping past the last row sets eof, but the cursor stays on that row, so recNo is still 4.
    cds.next();
    EXPECT_TRUE(cds.eof());
    EXPECT_EQ(cds.recNo(), 4);
    // Record 2 in insertion order is "Ana", the row the bookmark must bring back after the cursor
    // has moved.
    cds.setRecNo(2);
    const Bookmark b = cds.bookmark();
    cds.first();
    cds.gotoBookmark(b);
    EXPECT_EQ(cds.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Ana"));
    // Only records 3 and 4 lie ahead of record 2, so a request for 5 steps returns the 2 really
    // made and ends at eof.
    EXPECT_EQ(cds.moveBy(5), 2);
    EXPECT_TRUE(cds.eof());
    cds.gotoBookmark(b);
    // Deleting the row invalidates its bookmark: bookmarkValid reports it quietly, whereas
    // gotoBookmark throws.
    cds.deleteRecord();
    EXPECT_FALSE(cds.bookmarkValid(b));
    try {
        cds.gotoBookmark(b);
        FAIL();
    } catch (const DataSetError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Record/Key deleted"));
    }
}

TEST(ClientDataSet, LocateAndLookup)
{
    ClientDataSet cds;
    makeTable(cds);
    // A plain locate compares the whole value and its case, so "ana" matches neither "Ana" nor
    // "ana maria".
    EXPECT_FALSE(cds.locate(QStringLiteral("NOME"), QStringLiteral("ana")));
    EXPECT_TRUE(cds.locate(QStringLiteral("NOME"), QStringLiteral("ana"), LocateOption::CaseInsensitive));
    EXPECT_EQ(cds.fieldByName(QStringLiteral("CODIGO")).asInteger(), 1);
    // PartialKey accepts a prefix but still respects case; "ana m" fits only "ana maria".
    EXPECT_TRUE(cds.locate(QStringLiteral("NOME"), QStringLiteral("ana m"), LocateOption::PartialKey));
    EXPECT_EQ(cds.fieldByName(QStringLiteral("CODIGO")).asInteger(), 4);
    // Several fields are separated by semicolons and need one value each, in the same order. The
    // decimal may be given as text with a comma.
    EXPECT_TRUE(cds.locate(QStringLiteral("CODIGO;VALOR"), {2, QStringLiteral("-0,01")}));
    EXPECT_EQ(cds.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Beto"));
    // A text that cannot become an integer is simply not found; no exception is raised. The cursor
    // also stays on "Beto", which the last check of this test depends on.
    EXPECT_FALSE(cds.locate(QStringLiteral("CODIGO"), QStringLiteral("x")));
    EXPECT_EQ(cds.lookupValue(QStringLiteral("CODIGO"), {3}, QStringLiteral("NOME")).toString(),
              QStringLiteral("carlos"));
    EXPECT_FALSE(cds.lookupValue(QStringLiteral("CODIGO"), {99}, QStringLiteral("NOME")).isValid());
    EXPECT_EQ(cds.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Beto")) << "lookup does not move";
}

TEST(ClientDataSet, IndexesOrderTheCursor)
{
    ClientDataSet cds;
    makeTable(cds);
    // This order respects case, so capitals come first: "Ana" and "Beto" precede "ana maria".
    cds.setIndexFieldNames(QStringLiteral("NOME"));
    EXPECT_EQ(walk(cds), (QStringList{u"Ana"_s, u"Beto"_s, u"ana maria"_s, u"carlos"_s}));
    // addIndex only declares the index; the order changes once setIndexName selects it. Ignoring
    // case and descending, "ana maria" comes before "Ana" because the longer of two texts with the
    // same start is the greater.
    cds.addIndex({QStringLiteral("IX_NOME_CI_DESC"), QStringLiteral("NOME"),
                  IndexOption::CaseInsensitive | IndexOption::Descending, QString(), QString()});
    cds.setIndexName(QStringLiteral("IX_NOME_CI_DESC"));
    EXPECT_EQ(walk(cds), (QStringList{u"carlos"_s, u"Beto"_s, u"ana maria"_s, u"Ana"_s}));
    // The fourth value lists the fields that run downwards, here VALOR alone. ATIVO is true in all
    // four rows, so VALOR decides the order, from 9999999999999,99 down to -0,01. As text, 30.00
    // loses its trailing zeros.
    cds.addIndex(
        {QStringLiteral("IX_ATIVO_VALOR"), QStringLiteral("ATIVO;VALOR"), {}, QStringLiteral("VALOR"), QString()});
    cds.setIndexName(QStringLiteral("IX_ATIVO_VALOR"));
    EXPECT_EQ(walk(cds, "VALOR"), (QStringList{u"9999999999999,99"_s, u"30"_s, u"10,5"_s, u"-0,01"_s}));
    // A posted record takes its place in the active order.
    cds.setIndexFieldNames(QStringLiteral("CODIGO"));
    // Code 0 sorts before 1, so the new row is record 1 and the cursor follows it there. Fields
    // without a value in the list, such as ATIVO, are not given one.
    cds.appendRecord({0, QStringLiteral("Zero")});
    EXPECT_EQ(cds.recNo(), 1);
    // The last row by code is 4, "ana maria". Changing its key to -1 moves it ahead of 0 on post,
    // again with the cursor on it.
    cds.last();
    cds.edit();
    cds.fieldByName(QStringLiteral("CODIGO")).setAsInteger(-1);
    cds.post();
    EXPECT_EQ(cds.recNo(), 1);
    EXPECT_EQ(cds.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("ana maria"));
    // An empty field list returns to insertion order. The edited row keeps its fourth place, now
    // with code -1, and "Zero" stays at the end.
    cds.setIndexFieldNames(QString());
    EXPECT_EQ(walk(cds, "CODIGO"), (QStringList{u"3"_s, u"1"_s, u"2"_s, u"-1"_s, u"0"_s}));
}

TEST(ClientDataSet, UniqueIndexRefusesADuplicate)
{
    ClientDataSet cds;
    makeTable(cds);
    // The key is enforced on post even though this index is never selected as the active order.
    cds.addIndex({QStringLiteral("PK"), QStringLiteral("CODIGO"), IndexOption::Primary, QString(), QString()});
    cds.append();
    cds.fieldByName(QStringLiteral("CODIGO")).setAsInteger(2);
    try {
        cds.post();
        FAIL();
    } catch (const DataSetError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Key violation"));
    }
    // The refused post leaves the record in insert mode, so correcting the key from 2 to 5 and
    // posting again is enough; a second append is not needed.
    cds.fieldByName(QStringLiteral("CODIGO")).setAsInteger(5);
    cds.post();
    // Editing a record keeps its own key.
    cds.edit();
    cds.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("x"));
    cds.post();
    EXPECT_EQ(cds.recordCount(), 5);
}

// A filter is a predicate: a search text holding a quote is just a value.
TEST(ClientDataSet, FilterPredicateWithAQuote)
{
    ClientDataSet cds;
    makeTable(cds);
    cds.appendRecord({5, QStringLiteral("D'Ávila")});
    // Both predicates capture `search` by reference, so it must outlive the filter, and a
    // predicate sees whatever text it holds when it runs.
    QString search = QStringLiteral("d'á");
    // Both sides are upper-cased, accents included: "D'ÁVILA" contains "D'Á". The predicate has no
    // effect until setFiltered turns it on.
    cds.setFilter([&search](const ClientDataSet &ds) {
        return ds.fieldByName(QStringLiteral("NOME")).asString().toUpper().contains(search.toUpper());
    });
    cds.setFiltered(true);
    EXPECT_EQ(walk(cds), QStringList{u"D'Ávila"_s});
    EXPECT_EQ(cds.recordCount(), 1);
    search = QStringLiteral("ana");
    // Replacing the predicate while the filter is on takes effect at once: "Ana" and "ana maria"
    // remain. The std::function is spelled out because a lambda and nullptr have no common type
    // for the conditional.
    cds.setFilter(cds.filtered() ? std::function<bool(const ClientDataSet &)>([&search](const ClientDataSet &ds) {
        return ds.fieldByName(QStringLiteral("NOME")).asString().toUpper().startsWith(search.toUpper());
    })
                                 : nullptr);
    EXPECT_EQ(cds.recordCount(), 2);
    // A record edited out of the filter leaves the view.
    cds.first();
    cds.edit();
    cds.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("Outra"));
    cds.post();
    EXPECT_EQ(cds.recordCount(), 1);
    // The edited record was hidden, not removed, so all five rows are back.
    cds.setFiltered(false);
    EXPECT_EQ(cds.recordCount(), 5);
}

TEST(ClientDataSet, ChangeLogOldAndNewValues)
{
    ClientDataSet cds;
    makeTable(cds);
    EXPECT_EQ(cds.changeCount(), 0);
    cds.edit();
    // NOME holds 10 characters, so the assignment keeps "Carlos Alb" and raises no error. oldValue
    // still gives the text from before the edit, even after the post.
    cds.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("Carlos Alberto longo demais"));
    EXPECT_TRUE(cds.modified());
    cds.post();
    EXPECT_EQ(cds.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Carlos Alb")) << "cut to its size";
    EXPECT_EQ(cds.fieldByName(QStringLiteral("NOME")).oldValue().toString(), QStringLiteral("carlos"));
    EXPECT_EQ(cds.updateStatus(), UpdateStatus::Modified);
    cds.appendRecord({9, QStringLiteral("Nova")});
    EXPECT_EQ(cds.updateStatus(), UpdateStatus::Inserted);
    // The second row, "Ana", is deleted. Together with the modified "carlos" and the inserted
    // "Nova" that makes 3 pending changes.
    cds.first();
    cds.next();
    cds.deleteRecord();
    EXPECT_EQ(cds.changeCount(), 3);
    // Undoes all three kinds at once: the name returns, "Nova" goes, and "Ana" reappears in its
    // old second place.
    cds.cancelUpdates();
    EXPECT_EQ(cds.changeCount(), 0);
    EXPECT_EQ(walk(cds), (QStringList{u"carlos"_s, u"Ana"_s, u"Beto"_s, u"ana maria"_s}));
    cds.first();
    cds.edit();
    cds.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("X"));
    cds.post();
    // Works on posted changes too, but only for the current record, unlike cancelUpdates.
    cds.revertRecord();
    EXPECT_EQ(cds.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("carlos"));
    cds.edit();
    cds.fieldByName(QStringLiteral("NOME")).setAsString(QStringLiteral("Y"));
    cds.post();
    // Merging makes the current values the new baseline, so oldValue now answers "Y" and "carlos"
    // can no longer be restored.
    cds.mergeChangeLog();
    EXPECT_EQ(cds.changeCount(), 0);
    EXPECT_EQ(cds.fieldByName(QStringLiteral("NOME")).oldValue().toString(), QStringLiteral("Y"));
}

TEST(ClientDataSet, EventsDefaultsAndCalculatedAndLookupFields)
{
    // Declared before `cds` so that it is destroyed after it; the lookup field below keeps a
    // pointer to this dataset.
    ClientDataSet nomes;
    nomes.fieldDefs() = {FieldDef(QStringLiteral("ID"), FieldType::Integer),
                         FieldDef(QStringLiteral("DESCR"), FieldType::String, 20)};
    nomes.createDataSet();
    nomes.appendRecord({1, QStringLiteral("Um")});
    nomes.appendRecord({2, QStringLiteral("Dois")});

    ClientDataSet cds;
    cds.fieldDefs() = {FieldDef(QStringLiteral("ID"), FieldType::Integer),
                       FieldDef::decimal(QStringLiteral("VALOR"), 15, 2)};
    FieldDef dobro = FieldDef::decimal(QStringLiteral("DOBRO"), 15, 2);
    dobro.kind = FieldKind::Calculated;
    cds.addField(dobro);
    FieldDef descr(QStringLiteral("DESCR"), FieldType::String, 20);
    descr.kind = FieldKind::Lookup;
    Field &lk = cds.addField(descr);
    // Reads as: take ID of the current record, find it in ID of `nomes`, and show DESCR from the
    // row found.
    lk.lookup = {QStringLiteral("ID"), &nomes, QStringLiteral("ID"), QStringLiteral("DESCR")};
    QStringList events;
    // Runs when a record starts, before the caller assigns anything, so values set here are
    // defaults that later assignments replace.
    cds.onNewRecord = [&](ClientDataSet &ds) {
        events << u"new"_s;
        ds.fieldByName(QStringLiteral("VALOR")).setAsDecimal(dec("1.25"));
    };
    cds.onCalcFields = [](ClientDataSet &ds) {
        ds.fieldByName(QStringLiteral("DOBRO"))
            .setAsDecimal(ds.fieldByName(QStringLiteral("VALOR")).asDecimal() * Decimal(2));
    };
    cds.beforePost = [&](ClientDataSet &) { events << u"beforePost"_s; };
    cds.afterPost = [&](ClientDataSet &) { events << u"afterPost"_s; };
    cds.afterScroll = [&](ClientDataSet &) { events << u"scroll"_s; };
    cds.createDataSet();
    cds.append();
    EXPECT_EQ(cds.fieldByName(QStringLiteral("VALOR")).asDecimal(), dec("1.25"));
    cds.fieldByName(QStringLiteral("ID")).setAsInteger(2);
    // The record is in insert mode, so the refusal comes from the field's kind and not from the
    // dataset's state.
    EXPECT_THROW(cds.fieldByName(QStringLiteral("DOBRO")).setAsInteger(1), DataSetError)
        << "calculated fields are set by the calc handler only";
    // With VALOR at its default 1.25, DOBRO becomes 2.50, and ID 2 finds "Dois" in `nomes`.
    cds.post();
    EXPECT_EQ(cds.fieldByName(QStringLiteral("DOBRO")).asDecimal(), dec("2.50"));
    EXPECT_EQ(cds.fieldByName(QStringLiteral("DESCR")).asString(), QStringLiteral("Dois"));
    // The explicit 3 replaces the default 1.25 that onNewRecord has just set, which is why the sum
    // below is 1.25 + 3 = 4.25.
    cds.appendRecord({1, QVariant::fromValue(dec("3"))});
    cds.first();
    // Appending and posting fire no scroll event; the single one comes from the call to first.
    EXPECT_EQ(events, (QStringList{u"new"_s, u"beforePost"_s, u"afterPost"_s, u"new"_s, u"beforePost"_s, u"afterPost"_s,
                                   u"scroll"_s}));
    EXPECT_EQ(cds.sumDecimal(QStringLiteral("VALOR")), dec("4.25"));
    EXPECT_EQ(cds.aggregate(Aggregate::Count, QStringLiteral("VALOR")).toInt(), 2);
    EXPECT_EQ(cds.aggregate(Aggregate::Max, QStringLiteral("ID")).toInt(), 2);
    // Declared fields survive a close and a reopen.
    cds.close();
    cds.createDataSet();
    // Two fields from fieldDefs plus the two added by hand, the calculated and the lookup one.
    EXPECT_EQ(cds.fieldCount(), 4);
    EXPECT_NE(cds.findField(QStringLiteral("DESCR")), nullptr);
}

// The layer's messages, in the shapes the exception handler matches.
TEST(ClientDataSet, ErrorTexts)
{
    ClientDataSet cds;
    cds.fieldDefs() = {FieldDef(QStringLiteral("N"), FieldType::SmallInt),
                       FieldDef(QStringLiteral("D"), FieldType::Date), FieldDef(QStringLiteral("F"), FieldType::Float),
                       FieldDef::decimal(QStringLiteral("V"), 4, 2), FieldDef(QStringLiteral("I"), FieldType::Integer)};
    // Turns a call into its error text. A call that does not throw gives "(no error)", so the
    // comparison fails with a readable value; exceptions of other types pass through and fail the
    // test.
    auto message = [](auto &&f) {
        try {
            f();
        } catch (const DataSetError &e) {
            return e.message();
        }
        return QStringLiteral("(no error)");
    };
    EXPECT_EQ(message([&] { cds.first(); }), QStringLiteral("Cannot perform this operation on a closed dataset"));
    cds.createDataSet();
    EXPECT_EQ(message([&] { cds.deleteRecord(); }),
              QStringLiteral("Cannot perform this operation on an empty dataset"));
    // appendRecord also posts, so the dataset is back in browse mode and the assignment below is
    // refused.
    cds.appendRecord({1});
    EXPECT_EQ(message([&] { cds.fieldByName(QStringLiteral("N")).setAsInteger(2); }),
              QStringLiteral("Dataset not in edit or insert mode"));
    cds.edit();
    // The label replaces the field name in the range message, hence 'PercConsumo' and not 'I' in
    // the cases below. The range of 0 to 100 is narrower than what the integer type allows.
    Field &pc = cds.fieldByName(QStringLiteral("I"));
    pc.setDisplayLabel(QStringLiteral("PercConsumo"));
    pc.setRange(0, 100);
    const struct
    {
        const char *field;
        const char *text;
        const char *message;
    } cases[] = {
        {"N", "70000", "'70000' is not a valid value for field 'N'. The allowed range is -32768 to 32767"},
        {"I", "150", "'150' is not a valid value for field 'PercConsumo'. The allowed range is 0 to 100"},
        {"D", "31/02/2024", "'31/02/2024' is not a valid date"},
        {"F", "1,2,3", "'1,2,3' is not a valid floating point value"},
        {"N", "abc", "'abc' is not a valid integer value"},
        {"V", "123,45", "'123,45' is not a valid value for field 'V'. The allowed range is -99,99 to 99,99"},
    };
    // A refused value leaves the dataset in edit mode, so one edit serves all the cases. V has 4
    // digits, 2 of them decimal, which gives the limit of 99,99, and "abc" fails as an integer
    // before any range applies.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(
            message([&] { cds.fieldByName(QString::fromLatin1(c.field)).setAsString(QString::fromLatin1(c.text)); }),
            QString::fromLatin1(c.message));
    }
    // Dates are read day first, and 2024 is a leap year, so this day exists where 31/02 did not.
    cds.fieldByName(QStringLiteral("D")).setAsString(QStringLiteral("29/02/2024"));
    EXPECT_EQ(cds.fieldByName(QStringLiteral("D")).asDate(), QDate(2024, 2, 29));
    // The limit itself is accepted; only values beyond it are refused.
    cds.fieldByName(QStringLiteral("V")).setAsString(QStringLiteral("99,99"));
    EXPECT_EQ(cds.fieldByName(QStringLiteral("V")).asDecimal(), dec("99.99"));
    cds.post();
    cds.close();
    ClientDataSet typed;
    // The declared string field clashes with the integer definition of the same name, and
    // createDataSet is the call that notices it.
    typed.addField(FieldDef(QStringLiteral("N"), FieldType::String, 5));
    typed.fieldDefs() = {FieldDef(QStringLiteral("N"), FieldType::Integer)};
    EXPECT_EQ(message([&] { typed.createDataSet(); }), QStringLiteral("Field 'N' is not of the expected type"));
}

TEST(ClientDataSet, EditOnEmptyDataSetStartsARecordAndCancelDropsIt)
{
    ClientDataSet cds;
    cds.fieldDefs() = {FieldDef(QStringLiteral("A"), FieldType::String, 3)};
    cds.createDataSet();
    // There is no record to edit, so the dataset goes to Insert instead of raising the empty
    // dataset error that deleteRecord gives. Cancelling leaves no blank row behind.
    cds.edit();
    EXPECT_EQ(cds.state(), DataSetState::Insert);
    cds.cancel();
    EXPECT_TRUE(cds.isEmpty());
    EXPECT_EQ(cds.state(), DataSetState::Browse);
}
