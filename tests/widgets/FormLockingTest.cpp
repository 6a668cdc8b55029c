/*
 * Builds forms holding many kinds of control, switches them between browsing and editing, and
 * compares each listed control with a table of expected states. In a stand-alone dialog, locking
 * disables data controls and plain fields and leaves the command buttons usable; unlocking
 * reverses that, and plain text is emptied on the way. A narrower call switches the data controls
 * alone. For an MDI child the main window's menus and buttons are switched instead, so that window
 * has to be registered first.
 */
#include "widgets/FormLocking.h"
#include "tests/widgets/MemoryDataSource.h"
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/Colors.h"
#include "widgets/ComponentTag.h"
#include "widgets/TEvDBDateEdit.h"
#include "widgets/TEvDateEdit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

using namespace kvo;
using kvo::test::child;

namespace {

// The constant is in blue-green-red order; its three bytes are equal, so the grey reads the same
// either way.
const QColor grey = colorFromBgr(0x00E8E8E8);

// Creates a named control owned by the form. The form must already have a layout, since it is used
// without a check.
template <typename T> T *add(QWidget *form, const char *name)
{
    auto *w = new T(form);
    w->setObjectName(QString::fromLatin1(name));
    form->layout()->addWidget(w);
    return w;
}

/// A register form with one control of every kind the locking knows.
void buildRegister(QWidget *form, kvo::test::MemoryDataSource *source)
{
    new QVBoxLayout(form);
    auto *name = add<QLineEdit>(form, "DBEdtNome");
    name->setText(QStringLiteral("Fulano"));
    markDataControl(name, DataControlKind::DBEdit);
    markDataControl(add<QCheckBox>(form, "DBChkAtivo"), DataControlKind::DBCheckBox);
    auto *dbCombo = add<QComboBox>(form, "DBCmbTipo");
    dbCombo->addItems({QStringLiteral("A"), QStringLiteral("B")});
    markDataControl(dbCombo, DataControlKind::DBComboBox);
    dbCombo->setProperty("kvoDataControl", true); // the plain mark: the kind follows the class
    auto *obs = add<QPlainTextEdit>(form, "DBMemObs");
    obs->setPlainText(QStringLiteral("observação"));
    markDataControl(obs, DataControlKind::DBMemo);
    markDataControl(add<QComboBox>(form, "DBLookupResp"), DataControlKind::DBLookupComboBox);
    // Gets no mark, unlike the controls above, yet the locking has to treat it as a data control.
    auto *date = add<TEvDBDateEdit>(form, "DBEdtData");
    date->setDataSource(source);
    date->setDataField(QStringLiteral("DATA"));
    add<QPlainTextEdit>(form, "MemNotas")->setPlainText(QStringLiteral("notas"));
    auto *masked = add<QLineEdit>(form, "MskCpf");
    masked->setInputMask(QStringLiteral("000.000.000-00"));
    masked->setText(QStringLiteral("12345678901"));
    auto *search = add<QLineEdit>(form, "MskPesquisa");
    search->setInputMask(QStringLiteral("0000"));
    search->setText(QStringLiteral("2024"));
    // Tag 99 spares this field when the form is locked, but not when it is unlocked.
    setTag(search, 99);
    add<QLineEdit>(form, "EdtDescricao")->setText(QStringLiteral("texto"));
    add<QComboBox>(form, "CmbFiltro");
    add<QCheckBox>(form, "ChkTodos");
    add<QToolButton>(form, "SbPesquisa");
    add<QPushButton>(form, "BtnOk");
    add<QPushButton>(form, "BtnCancelar");
    add<QPushButton>(form, "BtnIncluir");
    // Tag 66 keeps this button usable while editing, when BtnIncluir is disabled.
    setTag(add<QPushButton>(form, "BtnImprimir"), 66);
    add<TEvDateEdit>(form, "EdtDataIni")->setDate(QDate(2024, 1, 1));
    auto *year = add<QSpinBox>(form, "SpnAno");
    year->setRange(2000, 2100);
    year->setValue(2024);
}

// One row of expectations for a control, found by its object name.
struct Expected
{
    const char *name;
    bool enabled;
    int colour; // 1 grey, 0 window, -1 not looked at
    // Compared only for line edits and plain text edits; for other controls the value is ignored.
    bool emptied;
};

// An empty masked field still returns its separators, for example "..-" for the mask
// 000.000.000-00, so these are removed before the test.
bool emptied(const QString &text)
{
    QString t = text;
    t.remove(u'.').remove(u'-').remove(u'/');
    return t.trimmed().isEmpty();
}

// A missing control ends this function only. The calling test carries on with its later checks,
// and the remaining rows of the table go unchecked.
void check(QWidget *form, const QList<Expected> &table)
{
    // Read from the application palette, so the comparison holds under whatever style the tests
    // run with.
    const QColor window = QApplication::palette().color(QPalette::Base);
    for (const Expected &e : table) {
        SCOPED_TRACE(e.name);
        QWidget *w = child<QWidget>(form, e.name);
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->isEnabled(), e.enabled);
        if (e.colour >= 0) {
            EXPECT_EQ(controlColor(w), e.colour ? grey : window);
        }
        QString text;
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            text = edit->text();
        else if (auto *memo = qobject_cast<QPlainTextEdit *>(w))
            text = memo->toPlainText();
        else
            continue;
        EXPECT_EQ(emptied(text), e.emptied) << qPrintable(text);
    }
}

class RegisterForm : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Loaded before the form is built, so the data-aware date edit already has a record to
        // show when it is connected.
        source.load({{QStringLiteral("DATA"), QDate(2024, 3, 1)}});
        buildRegister(&form, &source);
        ASSERT_TRUE(kvo::test::showActive(&form));
    }
    // Declared before the form, so it outlives the date edit that points to it.
    kvo::test::MemoryDataSource source;
    QDialog form;
};

// Data controls are disabled and greyed but keep their text, because it belongs to the record.
// Plain edits and memos are emptied as well, while CmbFiltro is only disabled. DBCmbTipo is the
// exception: it stays enabled and is guarded by being read-only.
TEST_F(RegisterForm, BrowsingLocksTheFieldsAndLeavesOnlyTheCommandButtons)
{
    BloqueiaCampos(&form);
    check(&form, {
                     {"DBEdtNome", false, 1, false},   {"DBChkAtivo", false, -1, false},
                     {"DBCmbTipo", true, 1, false}, // reachable, but read-only and grey
                     {"DBMemObs", false, 1, false},    {"DBLookupResp", false, 1, false},
                     {"DBEdtData", false, 1, false},   {"MemNotas", false, 1, true},
                     {"MskCpf", false, 1, true},       {"MskPesquisa", true, 0, false}, // tag 99: a search field
                     {"EdtDescricao", false, 1, true}, {"CmbFiltro", false, 1, false},
                     {"ChkTodos", false, -1, false},   {"SbPesquisa", false, -1, false},
                     {"BtnOk", false, -1, false},      {"BtnCancelar", false, -1, false},
                     {"BtnIncluir", true, -1, false},  {"BtnImprimir", true, -1, false},
                     {"EdtDataIni", true, 0, false}, // own components are not the locking's
                     {"SpnAno", true, -1, false},
                 });
    EXPECT_TRUE(controlReadOnly(child<QWidget>(&form, "DBCmbTipo")));
    EXPECT_TRUE(child<TEvDBDateEdit>(&form, "DBEdtData")->ReadOnly());
    // The spin box is left alone altogether: enabled, and with its year unchanged.
    EXPECT_EQ(child<QSpinBox>(&form, "SpnAno")->value(), 2024);

    // A read-only combo box refuses the mouse and the keys.
    auto *combo = child<QComboBox>(&form, "DBCmbTipo");
    QTest::keyClick(combo, Qt::Key_Down);
    // Two items were added, so an unguarded Down key would have moved the index to 1.
    EXPECT_EQ(combo->currentIndex(), 0);
}

TEST_F(RegisterForm, EditingUnlocksTheFieldsAndOnlyOkAndCancel)
{
    // Locks first, so the release is checked from the browsing state in which a form would
    // normally be. The texts emptied here stay empty afterwards.
    BloqueiaCampos(&form);
    LiberaCampos(&form);
    // MskPesquisa kept "2024" through the lock and loses it now, since unlocking empties it in
    // spite of its tag. Buttons swap roles: BtnOk and BtnCancelar become usable and BtnIncluir
    // doesn't.
    check(&form, {
                     {"DBEdtNome", true, 0, false},
                     {"DBChkAtivo", true, -1, false},
                     {"DBCmbTipo", true, 0, false},
                     {"DBMemObs", true, 0, false},
                     {"DBLookupResp", true, 0, false},
                     {"DBEdtData", true, 0, false},
                     {"MemNotas", true, 0, true},
                     {"MskCpf", true, 0, true},
                     {"MskPesquisa", true, 0, true},
                     {"EdtDescricao", true, 0, true},
                     {"CmbFiltro", true, 0, false},
                     {"ChkTodos", true, -1, false},
                     {"SbPesquisa", true, -1, false},
                     {"BtnOk", true, -1, false},
                     {"BtnCancelar", true, -1, false},
                     {"BtnIncluir", false, -1, false},
                     {"BtnImprimir", true, -1, false}, // tag 66 stays usable
                 });
    EXPECT_FALSE(controlReadOnly(child<QWidget>(&form, "DBCmbTipo")));
    auto *date = child<TEvDBDateEdit>(&form, "DBEdtData");
    EXPECT_FALSE(date->ReadOnly());
    // The unlocked date edit writes its field once the record is edited.
    source.startEdit();
    // The edit needs focus before the keys are sent, as they are entered through its mask.
    date->setFocus();
    QTest::keyClicks(date, QStringLiteral("02042024"));
    // Posted while the edit still has the focus, so the typed date has to reach the record without
    // the field being left.
    ASSERT_TRUE(source.post());
    EXPECT_EQ(source.saved.value(QStringLiteral("DATA")).toDate(), QDate(2024, 4, 2));
}

// A dialog that fills its plain fields itself locks only its data-aware
// controls: the plain fields keep their text and the buttons their state.
TEST_F(RegisterForm, OnlyTheDataControlsAreSwitchedWhenAsked)
{
    // True locks and false unlocks. Here DBCmbTipo is disabled outright, whereas the full lock
    // leaves it enabled and read-only.
    travaControlesDeDados(&form, true);
    check(&form, {
                     {"DBEdtNome", false, 1, false},
                     {"DBCmbTipo", false, 1, false},
                     {"DBEdtData", false, 1, false},
                     {"MskCpf", true, 0, false},
                     {"EdtDescricao", true, 0, false},
                     {"MemNotas", true, 0, false},
                     {"CmbFiltro", true, 0, false},
                     {"BtnOk", true, -1, false},
                     {"BtnIncluir", true, -1, false},
                 });
    EXPECT_TRUE(child<TEvDBDateEdit>(&form, "DBEdtData")->ReadOnly());
    travaControlesDeDados(&form, false);
    // Going back needs no reloading: EdtDescricao still holds its text, because neither call
    // touches plain fields.
    check(&form, {{"DBEdtData", true, 0, false}, {"EdtDescricao", true, 0, false}, {"BtnOk", true, -1, false}});
    EXPECT_FALSE(child<TEvDBDateEdit>(&form, "DBEdtData")->ReadOnly());
}

// The direction is reversed for the main window: freeing the child's fields disables the menus,
// toolbar actions and buttons around it, and locking them enables these again. The child's plain
// fields and buttons stay as they are in both directions.
TEST(FormLockingMdi, AnMdiChildSwitchesTheMainWindowAndOnlyItsDataControls)
{
    QMainWindow main;
    main.setObjectName(QStringLiteral("FrmPrincipalQZ"));
    QMenu *menu = main.menuBar()->addMenu(QStringLiteral("&Utilitários"));
    QAction *sair = menu->addAction(QStringLiteral("Sair"));
    QToolBar *bar = main.addToolBar(QStringLiteral("Grupos"));
    QAction *gerar = bar->addAction(QStringLiteral("Gerar"));
    // A direct child of the main window, to show that buttons outside the menu and toolbar are
    // switched too.
    auto *speed = new QToolButton(&main);
    speed->setObjectName(QStringLiteral("SbContratos"));
    auto *area = new QMdiArea(&main);
    main.setCentralWidget(area);
    // Makes the main window known to the locking, which receives only the child form in the calls
    // below.
    setJanelaPrincipal(&main);

    // Created without a parent; addSubWindow places it in the MDI area, which then owns it through
    // its subwindow.
    auto *childForm = new QWidget;
    childForm->setObjectName(QStringLiteral("FrmConciliacao"));
    new QVBoxLayout(childForm);
    markDataControl(add<QLineEdit>(childForm, "DBEdtValor"), DataControlKind::DBEdit);
    add<QLineEdit>(childForm, "EdtFiltro")->setText(QStringLiteral("banco"));
    add<QPushButton>(childForm, "BtnOk");
    // Belongs to the child form although it sits inside the main window's object tree, so a search
    // for the main window's actions must leave it out.
    QAction *childAction = new QAction(QStringLiteral("Local"), childForm);
    area->addSubWindow(childForm);
    ASSERT_TRUE(kvo::test::showActive(&main));

    LiberaCampos(childForm);
    EXPECT_FALSE(sair->isEnabled());
    EXPECT_FALSE(menu->menuAction()->isEnabled());
    EXPECT_FALSE(gerar->isEnabled());
    EXPECT_FALSE(speed->isEnabled());
    // The child's own controls and actions are not the main window's.
    EXPECT_TRUE(childAction->isEnabled());
    QWidget *ok = child<QWidget>(childForm, "BtnOk");
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(child<QWidget>(childForm, "DBEdtValor")->isEnabled());
    // The text survives, whereas the same call on a stand-alone dialog would have emptied this
    // field.
    EXPECT_EQ(child<QLineEdit>(childForm, "EdtFiltro")->text(), QStringLiteral("banco"));

    BloqueiaCampos(childForm);
    EXPECT_TRUE(sair->isEnabled());
    EXPECT_TRUE(gerar->isEnabled());
    EXPECT_TRUE(speed->isEnabled());
    EXPECT_FALSE(child<QWidget>(childForm, "DBEdtValor")->isEnabled());
    EXPECT_EQ(controlColor(child<QWidget>(childForm, "DBEdtValor")), grey);
    // In a stand-alone dialog locking disables BtnOk; in an MDI child it stays usable.
    EXPECT_TRUE(ok->isEnabled());
    EXPECT_TRUE(child<QWidget>(childForm, "EdtFiltro")->isEnabled());
    // The registered window is a local variable, so the pointer has to be cleared before it goes
    // out of scope, or later tests would reach a destroyed window.
    setJanelaPrincipal(nullptr);
}

} // namespace
