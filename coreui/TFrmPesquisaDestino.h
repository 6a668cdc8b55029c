#pragma once

#include "coreui/DialogoGrade.h"

namespace kvo {

/// Lookup of the destination units of one entity ("Pesquisa de Destinos da
/// Entidade"): COD, DESTI and EMPRESA of DESTINO for CodEntidade (a bound
/// value), ordered by code and name. Warns when the entity has none and
/// stays open. OK is the default button.
class TFrmPesquisaDestino : public DialogoGrade
{
    Q_OBJECT
public:
    explicit TFrmPesquisaDestino(QWidget *parent = nullptr);
    ~TFrmPesquisaDestino() override;

    data::ClientDataSet *cdsLocDestino = nullptr;
    QPushButton *BtnVoltar = nullptr;
    /// The entity whose destination units are listed.
    QString CodEntidade;

protected:
    void abreDados() override;
    void dadosAbertos() override;
};

} // namespace kvo
