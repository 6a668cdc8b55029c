#pragma once

#include "coreui/DialogoGrade.h"

namespace kvo {

/// Lookup of a special fund ("Pesquisa de Fundos Especiais"): after OK,
/// cdsLocFundo is on the chosen fund (every column of CADFUNDO).
class TFrmPesquisaFundo : public DialogoGrade
{
    Q_OBJECT
public:
    explicit TFrmPesquisaFundo(QWidget *parent = nullptr);
    ~TFrmPesquisaFundo() override;

    data::ClientDataSet *cdsLocFundo = nullptr;
    QPushButton *BtnCancela = nullptr;
    /// Kept hidden: funds are kept in the accounting product.
    QPushButton *BtnIncluir = nullptr;
};

} // namespace kvo
