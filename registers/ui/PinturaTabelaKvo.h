#pragma once

#include "coreui/GradePesquisa.h"

namespace kvo {

namespace data {
class ClientDataSet;
}

/// The grid painting of a court code table: the synthetic codes (TIPO "0",
/// which take no entries) teal with white text, the other rows as in every
/// lookup grid. With `textoSelecionadoClaro`, the selected synthetic row
/// keeps its teal with light-yellow text.
class PinturaTabelaKvo : public PinturaGradePesquisa
{
    Q_OBJECT
public:
    PinturaTabelaKvo(data::ClientDataSet *dados, bool textoSelecionadoClaro, QObject *pai);
    void paint(QPainter *painter, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override;

private:
    data::ClientDataSet *m_dados;
    bool m_textoSelecionadoClaro;
};

} // namespace kvo
