/*
 * Checks that form widgets and a dataset held in memory stay in step in both directions: moving
 * the cursor or cancelling refills the widgets, while typing, ticking or choosing writes to the
 * current record. No window is shown; the tests change a widget and, where a program's change
 * stays silent, emit the signal a user's action would send. The error handler is shared by all
 * bindings, so a test that sets it also clears it.
 */
#include "widgets/databinding/DataBinding.h"
#include "core/data/ClientDataSet.h"
#include "core/data/DataErrors.h"
#include "core/data/DataSetModel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTableView>

#include <gtest/gtest.h>

using namespace kvo::data;

namespace {
// Field definitions come first, then the dataset, then the records. The cursor is left on "Ana";
// the two records differ in every field, so a widget that fails to follow is noticed.
void fill(ClientDataSet &cds)
{
    cds.fieldDefs() = {FieldDef(QStringLiteral("NOME"), FieldType::String, 20),
                       FieldDef(QStringLiteral("ATIVO"), FieldType::String, 1),
                       FieldDef(QStringLiteral("TIPO"), FieldType::String, 10),
                       FieldDef(QStringLiteral("OBS"), FieldType::Memo),
                       FieldDef(QStringLiteral("QTD"), FieldType::Integer)};
    cds.createDataSet();
    cds.appendRecord({QStringLiteral("Ana"), QStringLiteral("S"), QStringLiteral("VISTO"), QStringLiteral("obs 1"), 1});
    cds.appendRecord({QStringLiteral("Beto"), QStringLiteral("N"), QStringLiteral("CONFERIDO"), QString(), 2});
    cds.first();
}
} // namespace

TEST(DataBinding, WidgetsFollowTheRecordAndWriteBack)
{
    ClientDataSet cds;
    fill(cds);
    QLineEdit nome;
    QLineEdit qtd;
    QCheckBox ativo;
    QComboBox tipo;
    tipo.addItems({QStringLiteral("ELABORADO"), QStringLiteral("CONFERIDO"), QStringLiteral("VISTO")});
    QPlainTextEdit obs;
    // Declared after the dataset and the widgets it points to, so it is destroyed before them.
    kvo::DataBinding ds(&cds);
    // Binding fills the widget at once; the checks below read the first record without any
    // refresh.
    ds.bind(&nome, QStringLiteral("NOME"));
    ds.bind(&qtd, QStringLiteral("QTD"));
    // The two texts are what the field holds for ticked and for unticked.
    ds.bind(&ativo, QStringLiteral("ATIVO"), QStringLiteral("S"), QStringLiteral("N"));
    ds.bind(&tipo, QStringLiteral("TIPO"));
    ds.bind(&obs, QStringLiteral("OBS"));
    EXPECT_EQ(nome.text(), QStringLiteral("Ana"));
    EXPECT_TRUE(ativo.isChecked());
    EXPECT_EQ(tipo.currentText(), QStringLiteral("VISTO"));
    EXPECT_EQ(obs.toPlainText(), QStringLiteral("obs 1"));
    cds.next();
    EXPECT_EQ(nome.text(), QStringLiteral("Beto"));
    EXPECT_FALSE(ativo.isChecked());
    EXPECT_EQ(tipo.currentText(), QStringLiteral("CONFERIDO"));

    // Typing edits the record.
    nome.setText(QString());
    nome.insert(QStringLiteral("Roberto"));
    // Typing is told from a program's change by this signal, which setText does not send. It also
    // puts the dataset into edit state, with no call to edit().
    emit nome.textEdited(nome.text());
    EXPECT_EQ(cds.state(), DataSetState::Edit);
    EXPECT_EQ(cds.fieldByName(QStringLiteral("NOME")).asString(), QStringLiteral("Roberto"));
    ativo.setChecked(true);
    EXPECT_EQ(cds.fieldByName(QStringLiteral("ATIVO")).asString(), QStringLiteral("S"));
    tipo.setCurrentIndex(0);
    // setCurrentIndex alone does not send activated, which Qt keeps for a choice made by the user.
    emit tipo.activated(0);
    EXPECT_EQ(cds.fieldByName(QStringLiteral("TIPO")).asString(), QStringLiteral("ELABORADO"));
    obs.setPlainText(QStringLiteral("nova obs"));
    qtd.setText(QStringLiteral("12"));
    emit qtd.textEdited(qtd.text()); // a number is written when the edit is left or the record posted
    // The number field was never left, so post has to collect the typed 12 itself before it stores
    // the record.
    cds.post();
    EXPECT_EQ(cds.fieldByName(QStringLiteral("QTD")).asInteger(), 12);
    EXPECT_EQ(cds.fieldByName(QStringLiteral("OBS")).asString(), QStringLiteral("nova obs"));
    cds.first();
    EXPECT_EQ(nome.text(), QStringLiteral("Ana"));

    // Cancel puts the record's values back into the widgets.
    cds.edit();
    nome.setText(QStringLiteral("Temp"));
    emit nome.textEdited(nome.text());
    cds.cancel();
    EXPECT_EQ(nome.text(), QStringLiteral("Ana"));
}

TEST(DataBinding, ReadOnlyIsHonoured)
{
    ClientDataSet cds;
    fill(cds);
    QLineEdit nome;
    QCheckBox ativo;
    kvo::DataBinding ds(&cds);
    ds.bind(&nome, QStringLiteral("NOME"));
    ds.bind(&ativo, QStringLiteral("ATIVO"), QStringLiteral("S"), QStringLiteral("N"));
    EXPECT_FALSE(nome.isReadOnly());
    ds.setReadOnly(true);
    // A line edit can be read-only and still let its text be selected; a check box has no such
    // mode, so it is disabled.
    EXPECT_TRUE(nome.isReadOnly());
    EXPECT_FALSE(ativo.isEnabled());
    ds.setReadOnly(false);
    cds.fieldByName(QStringLiteral("NOME")).setReadOnly(true);
    // The flag was set on the field, and refresh makes the widget take it up. The binding's own
    // setReadOnly above needed no refresh.
    ds.refresh();
    EXPECT_TRUE(nome.isReadOnly());
    ds.setAutoEdit(false);
    ds.refresh();
    EXPECT_FALSE(ativo.isEnabled()) << "browse mode without auto edit";
    // Without auto edit the widgets open up only once the dataset is in edit state, and that
    // change reaches them without a refresh.
    cds.edit();
    EXPECT_TRUE(ativo.isEnabled());
}

TEST(DataBinding, TableViewAndCursorMoveTogether)
{
    ClientDataSet cds;
    fill(cds);
    DataSetModel model(&cds);
    QTableView view;
    kvo::DataBinding ds(&cds);
    ds.bind(&view, &model);
    cds.last();
    // Rows of the view count from 0 and recNo from 1: the last of two records is row 1, and
    // choosing row 0 below gives recNo 1.
    EXPECT_EQ(view.selectionModel()->currentIndex().row(), 1);
    view.selectionModel()->setCurrentIndex(model.index(0, 0), QItemSelectionModel::ClearAndSelect);
    EXPECT_EQ(cds.recNo(), 1);
}

// A value that does not convert is reported, the typed text stays, and the
// post fails until it is corrected.
TEST(DataBinding, InvalidTypedValueIsReportedAndFailsThePost)
{
    ClientDataSet cds;
    cds.fieldDefs() = {FieldDef(QStringLiteral("DATA"), FieldType::Date)};
    cds.createDataSet();
    cds.appendRecord({QDate(2024, 1, 31)});
    QLineEdit data;
    kvo::DataBinding ds(&cds);
    QStringList errors;
    // The handler is static and keeps a reference to the local `errors`, so it has to be cleared
    // before this test ends.
    kvo::DataBinding::setErrorHandler([&](const std::exception &e) { errors << QString::fromUtf8(e.what()); });
    ds.bind(&data, QStringLiteral("DATA"));
    EXPECT_EQ(data.text(), QStringLiteral("31/01/2024"));
    data.setText(QStringLiteral("31/02/2024"));
    emit data.textEdited(data.text());
    // Conversion waits until the edit is left, since a half-typed date is not yet an error.
    // February has no 31st day, so it fails here.
    emit data.editingFinished();
    EXPECT_EQ(errors, QStringList{QStringLiteral("'31/02/2024' is not a valid date")});
    EXPECT_EQ(data.text(), QStringLiteral("31/02/2024"));
    // Leaving it again with the same text (towards "Cancelar") says nothing more.
    emit data.editingFinished();
    EXPECT_EQ(errors.size(), 1);
    // The rejected text is still pending, so post tries it again and throws instead of storing the
    // old date in silence.
    EXPECT_THROW(cds.post(), DataSetError);
    data.setText(QStringLiteral("29/02/2024"));
    emit data.textEdited(data.text());
    // The corrected text is converted by post itself; 2024 is a leap year, so 29 February is
    // valid.
    cds.post();
    EXPECT_EQ(cds.fieldByName(QStringLiteral("DATA")).asDate(), QDate(2024, 2, 29));
    kvo::DataBinding::setErrorHandler(nullptr);
}
