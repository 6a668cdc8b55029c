/*
 * Sizes table columns to their content up to a limit and makes up for the limit with tooltips that
 * show the whole text. An event filter on the view's viewport catches the tooltip request, finds
 * the item under the mouse and asks textoCortado whether its text is cut. Nothing is cached, so a
 * column resized by the user is judged by its current width.
 */
#include "widgets/Grades.h"

#include <algorithm>

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QHeaderView>
#include <QHelpEvent>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QToolTip>

namespace kvo {

namespace {

// The view is its parent, so the filter lives exactly as long as the view needs it. Its object
// name is the mark by which mostraTextoCortado sees that a view already has one.
class DicaTextoCortado final : public QObject
{
public:
    explicit DicaTextoCortado(QAbstractItemView *vista)
        : QObject(vista)
        , m_vista(vista)
    {
        setObjectName(nome());
        vista->viewport()->installEventFilter(this);
    }

    static QString nome() { return QStringLiteral("DicaTextoCortado"); }

    bool eventFilter(QObject *objeto, QEvent *evento) override
    {
        // Tooltip events of an item view arrive at the viewport, and their position is in viewport
        // coordinates, as indexAt expects.
        if (evento->type() != QEvent::ToolTip || objeto != m_vista->viewport())
            return false;
        auto *ajuda = static_cast<QHelpEvent *>(evento);
        const QModelIndex indice = m_vista->indexAt(ajuda->pos());
        // Returning false lets the view show the item's own tooltip.
        if (!indice.isValid() || !indice.data(Qt::ToolTipRole).toString().isEmpty())
            return false;
        const QString texto = textoCortado(m_vista, indice);
        if (!texto.isEmpty())
            QToolTip::showText(ajuda->globalPos(), texto, m_vista->viewport(), m_vista->visualRect(indice));
        else
            QToolTip::hideText();
        // The event is consumed even when nothing is cut, after any tooltip left from a
        // neighbouring item has been hidden.
        return true;
    }

private:
    QAbstractItemView *m_vista;
};

} // namespace

QString textoCortado(const QAbstractItemView *vista, const QModelIndex &indice)
{
    if (!vista || !indice.isValid() || !indice.data(Qt::ToolTipRole).toString().isEmpty())
        return {};
    const QString texto = indice.data(Qt::DisplayRole).toString();
    QAbstractItemDelegate *d = vista->itemDelegateForIndex(indice);
    if (texto.isEmpty() || !d)
        return {};
    QStyleOptionViewItem opcao;
    opcao.initFrom(vista);
    opcao.font = vista->font();
    opcao.fontMetrics = vista->fontMetrics();
    opcao.rect = vista->visualRect(indice);
    // The delegate's size hint is the width the item wants, margins included: a hint of 180 in a
    // column of 120 returns the text, in one of 200 an empty string.
    return d->sizeHint(opcao, indice).width() > opcao.rect.width() ? texto : QString();
}

void ajustaColunas(QTableView *grade)
{
    if (!grade || !grade->model())
        return;
    // In a window 1200 wide a column may take 600; in one 400 wide the floor of 250 applies
    // instead of 200.
    const int limite = std::max(250, grade->window()->width() / 2);
    for (int c = 0; c < grade->model()->columnCount(); ++c) {
        if (grade->isColumnHidden(c))
            continue;
        grade->resizeColumnToContents(c);
        if (grade->columnWidth(c) > limite)
            grade->setColumnWidth(c, limite);
    }
}

void mostraTextoCortado(QAbstractItemView *vista)
{
    if (vista && !vista->findChild<QObject *>(DicaTextoCortado::nome(), Qt::FindDirectChildrenOnly))
        new DicaTextoCortado(vista);
}

} // namespace kvo
