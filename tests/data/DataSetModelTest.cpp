/*
 * Checks that a table model laid over a ClientDataSet stays in step with it. Each test fills three
 * records without a database, puts a DataSetModel on top, acts on one side and reads the result
 * from the other. The dataset's state and change count then show what an edit made through the
 * model did.
 */
#include "core/data/DataSetModel.h"
#include "core/data/ClientDataSet.h"

#include <gtest/gtest.h>

using namespace kvo::data;

namespace {
void fill(ClientDataSet &cds)
{
    cds.fieldDefs() = {FieldDef(QStringLiteral("CODIGO"), FieldType::Integer),
                       FieldDef(QStringLiteral("NOME"), FieldType::String, 20),
                       FieldDef(QStringLiteral("OBS"), FieldType::Memo)};
    cds.createDataSet();
    // Rows 0, 1 and 2 are Beto, Ana and Caio, so neither codes nor names start out sorted.
    cds.appendRecord({2, QStringLiteral("Beto")});
    cds.appendRecord({1, QStringLiteral("Ana")});
    cds.appendRecord({3, QStringLiteral("Caio")});
    // Merging makes the three inserts the baseline, so a later changeCount() counts only what the
    // test itself edits.
    cds.mergeChangeLog();
    cds.first();
}
} // namespace

// The grid's current row and the dataset's cursor move together, both ways.
TEST(DataSetModel, CurrentRowFollowsTheCursorBothWays)
{
    ClientDataSet cds;
    fill(cds);
    cds.fieldByName(QStringLiteral("CODIGO")).setDisplayLabel(QStringLiteral("Código"));
    DataSetModel model(&cds);
    QList<int> moved;
    QObject::connect(&model, &DataSetModel::currentRowChanged, [&moved](int row) { moved << row; });
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_EQ(model.columnCount(), 3);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Código"));
    EXPECT_EQ(model.data(model.index(1, 1)).toString(), QStringLiteral("Ana"));
    cds.last();
    EXPECT_EQ(model.currentRow(), 2);
    ASSERT_FALSE(moved.isEmpty());
    EXPECT_EQ(moved.last(), 2);
    model.setCurrentRow(1);
    EXPECT_EQ(cds.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Ana"));
    cds.fieldByName(QStringLiteral("NOME")).setVisible(false);
    // The hidden flag must outlast closing and creating the dataset again, which leaves columns
    // for CODIGO and OBS.
    cds.close();
    cds.createDataSet();
    EXPECT_EQ(model.columnCount(), 2) << "hidden fields have no column";
}

TEST(DataSetModel, SortAndEditThroughTheModel)
{
    ClientDataSet cds;
    fill(cds);
    DataSetModel model(&cds);
    // Descending names give Caio, Beto, Ana; the ascending codes below give Ana (1), Beto (2),
    // Caio (3).
    model.sort(1, Qt::DescendingOrder);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("Caio"));
    model.sort(0, Qt::AscendingOrder);
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("Ana"));
    model.sort(2, Qt::AscendingOrder); // a memo column is not sorted
    EXPECT_EQ(model.data(model.index(0, 1)).toString(), QStringLiteral("Ana"));

    cds.fieldByName(QStringLiteral("CODIGO")).setReadOnly(true);
    EXPECT_FALSE(model.flags(model.index(0, 0)) & Qt::ItemIsEditable);
    ASSERT_TRUE(model.flags(model.index(2, 1)) & Qt::ItemIsEditable);
    // Row 2 is Caio after the sort by code. Writing to it moves the cursor there and starts an
    // edit, which stays unposted.
    EXPECT_TRUE(model.setData(model.index(2, 1), QStringLiteral("Caetano")));
    EXPECT_EQ(cds.state(), DataSetState::Edit);
    EXPECT_EQ(model.currentRow(), 2);
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), QStringLiteral("Caetano"));
    model.setCurrentRow(0); // leaving the row posts it
    EXPECT_EQ(cds.state(), DataSetState::Browse);
    EXPECT_EQ(cds.changeCount(), 1);
    EXPECT_EQ(model.data(model.index(2, 1)).toString(), QStringLiteral("Caetano"));
}
