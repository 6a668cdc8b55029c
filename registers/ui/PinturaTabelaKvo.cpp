/*
 * Paints a grid row itself when the row's TIPO is "0" and hands other rows to the base painting.
 */
#include "registers/ui/PinturaTabelaKvo.h"

#include "core/data/ClientDataSet.h"

#include <QApplication>
#include <QPainter>

namespace kvo {

PinturaTabelaKvo::PinturaTabelaKvo(data::ClientDataSet *dados, bool textoSelecionadoClaro, QObject *pai)
    : PinturaGradePesquisa(pai)
    , m_dados(dados)
    , m_textoSelecionadoClaro(textoSelecionadoClaro)
{}

void PinturaTabelaKvo::paint(QPainter *painter, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const
{
    // The column is looked up by name for each cell; a dataset without TIPO gives a negative index
    // and falls back to the base painting.
    const int tipo = m_dados->fieldIndex(QStringLiteral("TIPO"));
    if (tipo < 0 || m_dados->valueAt(indice.row(), tipo).toString().trimmed() != u"0") {
        PinturaGradePesquisa::paint(painter, opcao, indice);
        return;
    }
    QStyleOptionViewItem o(opcao);
    initStyleOption(&o, indice);
    // Read before the two flags are cleared below: with them still set, the style would draw its
    // own highlight over the teal.
    const bool selecionada = o.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    painter->fillRect(o.rect, colorFromBgr(0x808000));
    o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    o.backgroundBrush = Qt::NoBrush;
    const QColor letra = selecionada && m_textoSelecionadoClaro ? QColor(corSelecionada) : QColor(Qt::white);
    // The style picks the colour group from the cell's state, so the text colour goes into all
    // three.
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        o.palette.setColor(g, QPalette::Text, letra);
    const QWidget *w = o.widget;
    (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
}

} // namespace kvo
