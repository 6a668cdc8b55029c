#pragma once

#include "reports/FormComparativo.h"

class QCheckBox;

namespace kvo {

class TDmCompDespesaAgrupada;

/// Options of the grouped expense comparison: sheet types, sources,
/// application, period, up to four grouping fields, scope, title, local,
/// functional and economic codes and the kinds of sheet. Each print creates
/// its own data module and frees it, also when the print fails.
class TFrmCompDespesaAgrupada : public gerencial::FormComparativo
{
    Q_OBJECT
public:
    explicit TFrmCompDespesaAgrupada(QWidget *parent = nullptr);
    ~TFrmCompDespesaAgrupada() override;

    QLineEdit *Editlocal = nullptr;
    QLineEdit *editfuncional = nullptr;
    QLineEdit *editcategoria = nullptr;
    QLineEdit *edtCategoriaStn = nullptr;
    QCheckBox *ORC = nullptr;
    QCheckBox *EXTRA = nullptr;
    QCheckBox *RESTOS = nullptr;

protected:
    void imprime() override;
    void abreLayout() override;

private:
    /// The data module filled with the form's choices.
    void preenche(TDmCompDespesaAgrupada &dm) const;

    TDmCompDespesaAgrupada *_dmCompDespesaAgrupada = nullptr;
};

} // namespace kvo
