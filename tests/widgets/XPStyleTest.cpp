/*
 * Checks a component that gives known controls and menus a flat look by hooking their style. The
 * fixture builds a form with one control of several kinds and a tagged group to be skipped; each
 * test then creates the component, starts the treatment and asks which widgets are hooked. The
 * colours belong to the class and not to one component, so they are reset around each test.
 */
#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/ComponentTag.h"
#include "widgets/TEvXPStyle.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QProgressBar>
#include <QPushButton>
#include <QStyleFactory>
#include <QVBoxLayout>

using namespace kvo;
using kvo::test::child;

namespace {

class FlatLook : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TEvXPStyle::ResetColors();
        form.setObjectName(QStringLiteral("FrmLicitacaoDispensa"));
        auto *layout = new QVBoxLayout(&form);
        auto add = [](QLayout *l, QWidget *w, const char *name) {
            w->setObjectName(QString::fromLatin1(name));
            l->addWidget(w);
            return w;
        };
        add(layout, new QLineEdit, "EdtNumero");
        add(layout, new QPushButton(QStringLiteral("Gravar")), "BtnGravar");
        add(layout, new QCheckBox(QStringLiteral("Ativo")), "ChkAtivo");
        add(layout, new QComboBox, "CmbTipo");
        add(layout, new QProgressBar, "PbGeracao");
        add(layout, new QLabel(QStringLiteral("Número")), "LblNumero");
        // The group carries the skip tag but the line edit inside it does not, so that edit shows
        // whether skipping reaches down to the children.
        auto *skipped = static_cast<QGroupBox *>(add(layout, new QGroupBox(QStringLiteral("Padrão")), "GbPadrao"));
        setTag(skipped, 99);
        add(new QVBoxLayout(skipped), new QLineEdit, "EdtPadrao");
        form.resize(300, 300);
        ASSERT_TRUE(kvo::test::showActive(&form));
    }
    void TearDown() override { TEvXPStyle::ResetColors(); }

    QWidget *named(const char *name) { return child<QWidget>(&form, name); }

    QWidget form;
};

TEST_F(FlatLook, TreatsTheKnownControlsAndLeavesTheSkippedOnesAlone)
{
    TEvXPStyle xp(&form);
    xp.setSkipTag(99);
    xp.InitAllForms();
    for (const char *name : {"EdtNumero", "BtnGravar", "ChkAtivo", "CmbTipo", "PbGeracao"}) {
        SCOPED_TRACE(name);
        EXPECT_TRUE(xp.isHooked(named(name)));
    }
    // Three reasons to be left alone: a label is no treated kind, the group has the skip tag, and
    // the last edit sits inside that group.
    EXPECT_FALSE(xp.isHooked(named("LblNumero")));
    EXPECT_FALSE(xp.isHooked(named("GbPadrao")));
    EXPECT_FALSE(xp.isHooked(named("EdtPadrao")));
    EXPECT_EQ(named("PbGeracao")->palette().color(QPalette::Highlight),
              TEvXPStyle::NamedColor(QStringLiteral("clProgressBar")));
    EXPECT_EQ(TEvXPStyle::NamedColor(QStringLiteral("clProgressBar")), QColor(0x16, 0xAB, 0x0B));
}

TEST_F(FlatLook, TheColourTableDrawsTheEditBorders)
{
    TEvXPStyle xp(&form);
    xp.InitAllForms();
    QWidget *edit = named("EdtNumero");
    // Reads the pixel at the left edge, halfway down, where the frame is drawn and no text or
    // rounded corner can disturb the colour.
    auto borderAt = [edit] {
        const QImage img = edit->grab().toImage();
        return QColor(img.pixel(0, img.height() / 2));
    };
    // The value in the note has blue first and red last: C3 is blue, 9D green and 75 red.
    EXPECT_EQ(borderAt(), QColor(0x75, 0x9D, 0xC3)); // $00C39D75
    TEvXPStyle::ChangeColor(QStringLiteral("clEditBorder"), Qt::red);
    edit->repaint();
    EXPECT_EQ(borderAt(), QColor(Qt::red));
    // An unknown name and a name in the wrong case must both be ignored, so the border stays red.
    TEvXPStyle::ChangeColor(QStringLiteral("clNaoExiste"), Qt::blue);
    TEvXPStyle::ChangeColor(QStringLiteral("cleditborder"), Qt::blue); // names are exact
    EXPECT_EQ(borderAt(), QColor(Qt::red));
}

TEST_F(FlatLook, AFormShownLaterIsTreatedToo)
{
    TEvXPStyle xp(&form);
    xp.InitAllForms();
    QWidget later;
    auto *layout = new QVBoxLayout(&later);
    auto *edit = new QLineEdit;
    layout->addWidget(edit);
    // The window was made after InitAllForms and has not been shown, so nothing is hooked yet;
    // showing it is what triggers the treatment.
    EXPECT_FALSE(xp.isHooked(edit));
    later.show();
    EXPECT_TRUE(xp.isHooked(edit));
}

TEST_F(FlatLook, MenusGetTheFlatLookAndWiderItems)
{
    QMainWindow main;
    QMenu *menu = main.menuBar()->addMenu(QStringLiteral("&Utilitários"));
    menu->addAction(QStringLiteral("Bloco de notas"));
    QMenu *other = main.menuBar()->addMenu(QStringLiteral("Outros"));
    other->addAction(QStringLiteral("Sobre"));
    setTag(other, 99);
    // Measured before the treatment, as the basis for the minimum gain of 74 pixels checked at the
    // end.
    const int plainWidth = menu->sizeHint().width();
    TEvXPStyle xp;
    xp.setSkipTag(99);
    xp.InitMenus(&main);
    EXPECT_TRUE(xp.isHooked(main.menuBar()));
    EXPECT_TRUE(xp.isHooked(menu));
    EXPECT_FALSE(xp.isHooked(other));
    EXPECT_GE(menu->sizeHint().width(), plainWidth + 74);
}

TEST_F(FlatLook, DestroyingTheComponentGivesEveryControlItsOwnStyleBack)
{
    QStyle *own = QStyleFactory::create(QStringLiteral("Fusion"));
    // QWidget::setStyle does not take ownership, so the form is made the owner of the style.
    own->setParent(&form);
    named("BtnGravar")->setStyle(own);
    auto xp = std::make_unique<TEvXPStyle>(&form);
    xp->InitAllForms();
    EXPECT_TRUE(xp->isHooked(named("BtnGravar")));
    // The component must notice that this control is gone, or its destruction would touch a
    // deleted widget.
    delete named("ChkAtivo"); // a hooked control that goes first
    xp.reset();
    EXPECT_EQ(named("BtnGravar")->style(), own);
    // This edit had no style of its own, so it must follow the application's again. The cleared
    // attribute shows that the style was really unset and not just replaced by an equal one.
    EXPECT_EQ(named("EdtNumero")->style(), QApplication::style());
    EXPECT_FALSE(named("EdtNumero")->testAttribute(Qt::WA_SetStyle));
}

} // namespace
