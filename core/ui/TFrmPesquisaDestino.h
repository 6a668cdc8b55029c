#pragma once

#include "core/ui/DialogoPesquisa.h"

class QPushButton;

namespace kvo {

namespace data {
class ClientDataSet;
}
class GradePesquisa;

/// Lookup of the destination units of one entity ("Pesquisa de Destinos da
/// Entidade"): COD, DESTI and EMPRESA of DESTINO for CodEntidade (a bound
/// value), ordered by code and name. Warns when the entity has none and
/// stays open. OK is the default button.
class TFrmPesquisaDestino : public DialogoPesquisa
{
    Q_OBJECT
public:
    explicit TFrmPesquisaDestino(QWidget *parent = nullptr);
    ~TFrmPesquisaDestino() override;

    data::ClientDataSet *cdsLocDestino = nullptr;
    GradePesquisa *DBGrid1 = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnVoltar = nullptr;
    /// The entity whose destination units are listed.
    QString CodEntidade;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace kvo
