#pragma once

#include "core/ui/PesquisaGrade.h"

namespace kvo {

/// Lookup of the destination units of one entity ("Pesquisa de Destinos da
/// Entidade"): COD, DESTI and EMPRESA of DESTINO for CodEntidade, ordered by
/// code and name. Warns when the entity has none and stays open.
class TFrmPesquisaDestino : public TFrmPesquisaGrade
{
    Q_OBJECT
public:
    explicit TFrmPesquisaDestino(QWidget *parent = nullptr);

    data::ClientDataSet *cdsLocDestino = nullptr;
    /// The entity whose destination units are listed.
    QString CodEntidade;

protected:
    void showEvent(QShowEvent *e) override;
};

} // namespace kvo
