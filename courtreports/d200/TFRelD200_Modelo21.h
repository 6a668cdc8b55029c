#pragma once

#include "courtreports/d200/FormEstoque.h"

class QComboBox;

namespace kvo {

class TEvExtenso;

/// The option form of model 21 of deliberation 200: the material kind, the
/// month's lines on screen (editable; the totals and the stock value,
/// 06 = 03 - 05, follow them), and the print.
class TFRelD200_Modelo21 : public FormEstoque
{
    Q_OBJECT
public:
    explicit TFRelD200_Modelo21(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);
    ~TFRelD200_Modelo21() override;

    QComboBox *ComboTipo = nullptr;
    TEvExtenso *EvExtenso1 = nullptr;

    /// Fills the row for the chosen kind (none chosen: nothing).
    void ComboTipoChange();
    /// Stores the totals and saves the values file; false after telling
    /// "Ocorreu um erro na gravação. Tente Novamente!".
    bool GravaEstoque();

protected:
    bool imprime() override;
    bool temLinhas() const override;
    void done(int resultado) override;
};

} // namespace kvo
