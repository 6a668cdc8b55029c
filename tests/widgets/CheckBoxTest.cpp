// The glyph check box: its states, drawn box, pictures and keys.

#include "tests/widgets/WidgetTestSupport.h"
#include "widgets/TEvCheckBox.h"

#include <QSignalSpy>

using namespace kvo;
using namespace Qt::StringLiterals;

namespace {

// The colour at the middle of the box's interior.
QColor corDaCaixa(TEvCheckBox &c)
{
    const QImage img = c.grab().toImage();
    const QRect g = c.areaGlifo();
    // The drawn box is 13 pixels square and centred in the glyph area: in an area 17 pixels wide
    // it starts (17 - 13) / 2 = 2 pixels in. The point read lies 3 to the right of its corner and
    // 2 below.
    const int x = g.left() + (g.width() - 13) / 2, y = g.top() + (g.height() - 13) / 2;
    return img.pixelColor(x + 3, y + 2);
}

} // namespace

TEST(EvCheckBox, DrawnBoxFollowsTheState)
{
    QWidget form;
    auto *c = new TEvCheckBox(&form);
    c->setText(u"Mostrar &Empenhos"_s);
    ASSERT_TRUE(test::showActive(&form));
    EXPECT_EQ(c->estado(), TEvCheckBox::Desmarcado);
    EXPECT_EQ(corDaCaixa(*c), c->palette().color(QPalette::Button));
    QSignalSpy cliques(c, &QAbstractButton::clicked);
    QTest::mouseClick(c, Qt::LeftButton);
    EXPECT_TRUE(c->Checked());
    EXPECT_EQ(cliques.count(), 1);
    EXPECT_EQ(corDaCaixa(*c), QColor(0x00, 0x80, 0x00));
    // Held down: the pressed look, unless ShowTranslate is off.
    QTest::mousePress(c, Qt::LeftButton);
    EXPECT_EQ(c->estado(), TEvCheckBox::Pressionado);
    // The state is worked out when asked for: with the button still down, switching the option off
    // shows the checked state at once.
    c->setShowTranslate(false);
    EXPECT_EQ(c->estado(), TEvCheckBox::Marcado);
    // The release completes the second click and unchecks the box, so the space key below makes
    // the third.
    QTest::mouseRelease(c, Qt::LeftButton);
    EXPECT_FALSE(c->Checked());
    // Space pressed and released toggles once.
    c->setFocus();
    QTest::keyClick(c, Qt::Key_Space);
    EXPECT_TRUE(c->Checked());
    EXPECT_EQ(cliques.count(), 3);
}

TEST(EvCheckBox, PicturesAndTheirIndexes)
{
    TEvCheckBox c;
    EXPECT_EQ(c.IndexChecked(), -1);
    c.setIndexChecked(0);
    EXPECT_EQ(c.IndexChecked(), -1) << "no pictures: no index";
    QPixmap verde(16, 16), cinza(16, 16);
    verde.fill(Qt::green);
    cinza.fill(Qt::gray);
    c.setGlyphs({verde, cinza});
    EXPECT_EQ(c.IndexChecked(), 0);
    EXPECT_EQ(c.IndexUnchecked(), 1);
    // Two pictures fill the indexes 0 and 1, and the pressed state keeps 2, which has no picture.
    EXPECT_EQ(c.IndexTranslate(), 2) << "out of range: the pressed state falls back to the drawn box";
    c.setIndexUnchecked(5);
    // An index set by hand past the last picture is turned into -1, unlike the 2 left above.
    EXPECT_EQ(c.IndexUnchecked(), -1);
    c.setChecked(true);
    // The box is never shown, so it gets its size by hand before it is drawn into the image.
    c.resize(120, 17);
    const QImage img = c.grab().toImage();
    const QRect g = c.areaGlifo();
    EXPECT_EQ(img.pixelColor(g.center()), QColor(Qt::green));
    c.setGlyphs({});
    EXPECT_EQ(c.IndexChecked(), -1);
}
