/*
 * Moves focus between the controls of a small form and checks which one carries the highlight
 * colour. A control is coloured on gaining focus and restored on losing it, with a static pointer
 * naming the one currently coloured. Whether it qualifies depends on its tag, its kind, the list
 * of class names and a handler that can veto the change.
 */
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/Colors.h"
#include "widgets/ComponentTag.h"
#include "widgets/TEvDateEdit.h"
#include "widgets/TEvFocusColor.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

using namespace kvo;
using kvo::test::child;

namespace {

class FocusColor : public ::testing::Test
{
protected:
    void SetUp() override
    {
        form.setObjectName(QStringLiteral("FrmCadastro"));
        auto *layout = new QVBoxLayout(&form);
        auto add = [&](QWidget *w, const char *name) {
            w->setObjectName(QString::fromLatin1(name));
            layout->addWidget(w);
            return w;
        };
        add(new QLineEdit, "EdtNome");
        // Matches the skip tag set below, so this edit is left out of the colouring.
        setTag(add(new QLineEdit, "EdtCodigo"), 99);
        add(new TEvDateEdit, "EdtData");
        add(new QComboBox, "CmbTipo");
        add(new QPushButton(QStringLiteral("Gravar")), "BtnGravar");
        ASSERT_TRUE(kvo::test::showActive(&form));
        focus.setColor(clMoneyGreen);
        focus.setChangeFont(false);
        focus.setSkipTag(99);
    }
    void focusOn(const char *name)
    {
        QWidget *w = child<QWidget>(&form, name);
        ASSERT_NE(w, nullptr);
        kvo::test::focusByTab(w);
    }
    QColor base(const char *name) { return controlColor(child<QWidget>(&form, name)); }

    QWidget form;
    // Declared after the form it watches, so it is destroyed first.
    TEvFocusColor focus{&form};
    const QColor window = QApplication::palette().color(QPalette::Base);
};

TEST_F(FocusColor, TheFocusedEditTakesTheColourAndGivesItBack)
{
    focusOn("EdtNome");
    EXPECT_EQ(base("EdtNome"), QColor(clMoneyGreen));
    EXPECT_EQ(TEvFocusColor::recoloured(), child<QWidget>(&form, "EdtNome"));
    // The colour is what the edit paints.
    QWidget *edit = child<QWidget>(&form, "EdtNome");
    const QImage painted = edit->grab().toImage();
    // The edit is empty, so a pixel at mid-width near the bottom shows pure background.
    EXPECT_EQ(QColor(painted.pixel(painted.width() / 2, painted.height() - 4)), QColor(clMoneyGreen));

    focusOn("EdtData");
    EXPECT_EQ(base("EdtNome"), window);
    // Restoring has to remove the palette, not just set the old colour over it; otherwise the edit
    // would stop following palette changes from its parents.
    EXPECT_FALSE(edit->testAttribute(Qt::WA_SetPalette));
    EXPECT_EQ(base("EdtData"), QColor(clMoneyGreen));

    focusOn("BtnGravar");
    EXPECT_EQ(base("EdtData"), window);
    EXPECT_EQ(TEvFocusColor::recoloured(), nullptr);
}

TEST_F(FocusColor, SkippedAndVetoedControlsKeepTheirColour)
{
    QStringList asked;
    focus.OnChangeControl = [&](QObject *, QWidget *c, bool &change) {
        asked << c->objectName();
        change = c->objectName() != QStringLiteral("EdtData");
    };
    focusOn("EdtCodigo");
    EXPECT_EQ(base("EdtCodigo"), window);
    focusOn("EdtData");
    EXPECT_EQ(base("EdtData"), window);
    focusOn("EdtNome");
    EXPECT_EQ(base("EdtNome"), QColor(clMoneyGreen));
    // EdtCodigo is missing from the list: the skip tag is decided before the handler is asked.
    EXPECT_EQ(asked, QStringList({QStringLiteral("EdtData"), QStringLiteral("EdtNome")}));
}

TEST_F(FocusColor, TheControlKindDecidesBeforeTheClassNames)
{
    focus.setControls(TEvFocusControl::fcEdit);
    // The name is in lower case and the combo box still stays uncoloured, because its kind isn't
    // among the enabled controls.
    focus.setSpecialControls({QStringLiteral("qcombobox")});
    focusOn("CmbTipo");
    EXPECT_EQ(base("CmbTipo"), window);
    focus.setControls(focus.Controls() | TEvFocusControl::fcComboBox);
    // Takes the focus away and back, so the combo box is judged again under the new setting.
    focusOn("EdtNome");
    focusOn("CmbTipo");
    EXPECT_EQ(base("CmbTipo"), QColor(clMoneyGreen));
}

TEST_F(FocusColor, ChangingTheColourRecoloursTheFocusedControlAtOnce)
{
    focusOn("EdtNome");
    focus.setColor(Qt::yellow);
    EXPECT_EQ(base("EdtNome"), QColor(Qt::yellow));
    focus.setChangeFont(true);
    QFont bold = form.font();
    bold.setBold(true);
    focus.setFont(bold);
    EXPECT_TRUE(child<QWidget>(&form, "EdtNome")->font().bold());
    focusOn("BtnGravar");
    // The font is handed back along with the colour once focus leaves.
    EXPECT_FALSE(child<QWidget>(&form, "EdtNome")->font().bold());
}

TEST_F(FocusColor, AClosedControlLeavesNoReferenceBehind)
{
    focusOn("EdtNome");
    // Deletes the edit while it is coloured. The static pointer has to be cleared, or the next
    // focus change would try to restore a destroyed widget.
    delete child<QWidget>(&form, "EdtNome");
    EXPECT_EQ(TEvFocusColor::recoloured(), nullptr);
    focusOn("EdtData");
    EXPECT_EQ(base("EdtData"), QColor(clMoneyGreen));
}

} // namespace
