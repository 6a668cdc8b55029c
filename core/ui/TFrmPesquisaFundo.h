#pragma once

#include "core/ui/DialogoPesquisa.h"

class QPushButton;

namespace kvo {

namespace data {
class ClientDataSet;
}
class GradePesquisa;

/// Lookup of a special fund ("Pesquisa de Fundos Especiais"): after OK,
/// cdsLocFundo is on the chosen fund (every column of CADFUNDO).
class TFrmPesquisaFundo : public DialogoPesquisa
{
    Q_OBJECT
public:
    explicit TFrmPesquisaFundo(QWidget *parent = nullptr);
    ~TFrmPesquisaFundo() override;

    data::ClientDataSet *cdsLocFundo = nullptr;
    GradePesquisa *DBGrid1 = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancela = nullptr;
    /// Kept hidden: funds are kept in the accounting product.
    QPushButton *BtnIncluir = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace kvo
