// The whole text of a cut cell as its tooltip.

#include "widgets/Grades.h"

#include <QApplication>
#include <QHeaderView>
#include <QHelpEvent>
#include <QStandardItemModel>
#include <QTableView>
#include <QToolTip>

#include <gtest/gtest.h>

using namespace kvo;

namespace {

// Sends a help event for the centre of the cell straight to the viewport, so the result needs no
// real mouse and no hover delay. An empty string means that no tooltip is visible.
QString dicaEm(QTableView &grade, int linha, int coluna)
{
    QToolTip::hideText();
    const QRect area = grade.visualRect(grade.model()->index(linha, coluna));
    QHelpEvent ajuda(QEvent::ToolTip, area.center(), grade.viewport()->mapToGlobal(area.center()));
    QApplication::sendEvent(grade.viewport(), &ajuda);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

} // namespace

TEST(Grades, CutTextShowsWholeAsTooltip)
{
    const QString longo =
        QStringLiteral("TRANSFERÊNCIAS E DELEGAÇÕES CONCEDIDAS A ENTIDADES DA ADMINISTRAÇÃO INDIRETA");
    QStandardItemModel modelo(2, 2);
    modelo.setItem(0, 0, new QStandardItem(longo));
    modelo.setItem(0, 1, new QStandardItem(QStringLiteral("1")));
    // Same long text as in row 0, so only the item's own tooltip can explain a different result
    // for this row.
    auto *comDica = new QStandardItem(longo);
    comDica->setToolTip(QStringLiteral("dica própria"));
    modelo.setItem(1, 0, comDica);
    QTableView grade;
    grade.setWordWrap(false);
    grade.setModel(&modelo);
    // Too narrow for the long text; with word wrap off the cell cannot take a second line, so the
    // text is cut.
    grade.horizontalHeader()->resizeSection(0, 80);
    grade.resize(400, 200);
    grade.show();
    mostraTextoCortado(&grade);
    mostraTextoCortado(&grade); // once per view

    EXPECT_EQ(dicaEm(grade, 0, 0), longo);
    EXPECT_EQ(textoCortado(&grade, modelo.index(0, 0)), longo);
    EXPECT_EQ(textoCortado(&grade, modelo.index(0, 1)), QString()) << "a text that fits has no tooltip";
    EXPECT_EQ(textoCortado(&grade, modelo.index(1, 0)), QString()) << "an item's own tooltip stays";
    // With the column as wide as its contents nothing is cut any more, so the same index now gives
    // an empty string.
    grade.resizeColumnToContents(0);
    EXPECT_EQ(textoCortado(&grade, modelo.index(0, 0)), QString());
}
