#pragma once

#include "reports/FormComparativo.h"

class QCheckBox;

namespace kvo {

class TDmCompReceitaAgrupada;

/// Options of the grouped revenue comparison: sheet types, sources,
/// application, period, up to three grouping fields, scope, title, budget
/// kind and revenue code. Each print creates its own data module and frees
/// it, also when the print fails.
class TFrmCompReceitaAgrupada : public gerencial::FormComparativo
{
    Q_OBJECT
public:
    explicit TFrmCompReceitaAgrupada(QWidget *parent = nullptr);
    ~TFrmCompReceitaAgrupada() override;

    QCheckBox *ORC = nullptr;
    QCheckBox *EXTRA = nullptr;
    QLineEdit *CODRE = nullptr;

protected:
    void imprime() override;
    void abreLayout() override;
    void showEvent(QShowEvent *event) override;

private:
    /// The data module filled with the form's choices.
    void preenche(TDmCompReceitaAgrupada &dm) const;

    TDmCompReceitaAgrupada *_dmCompReceitaAgrupada = nullptr;
};

} // namespace kvo
