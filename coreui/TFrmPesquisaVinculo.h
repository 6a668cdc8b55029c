#pragma once

#include "coreui/DialogoArvore.h"

class QCheckBox;
class QLineEdit;

namespace kvo {

/// Lookup of an application code ("Pesquisa de Vínculos") in a tree of
/// groups and codes. After OK, cdsLocVinculo is on the chosen code
/// (VINGRUPO, VINGRUPONOME, VINCODIGO, VINCODIGONOME).
class TFrmPesquisaVinculo : public DialogoArvore
{
    Q_OBJECT
public:
    explicit TFrmPesquisaVinculo(QWidget *parent = nullptr);
    ~TFrmPesquisaVinculo() override;

    /// Reads the codes (those whose name matches the typed text; else, when
    /// the check box asks for it, only the codes in use; else every code)
    /// and builds the tree.
    void Pesquisar();

    data::ClientDataSet *cdsLocVinculo = nullptr;
    QLineEdit *EditPesquisa = nullptr;
    QCheckBox *ChkSomenteUsados = nullptr;
    QPushButton *BtnPesquisar = nullptr;

protected:
    bool event(QEvent *event) override;
};

} // namespace kvo
