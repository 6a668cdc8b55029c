#pragma once

#include "courtreports/d200/FormEstoque.h"

class QCheckBox;
class QComboBox;
class QRadioButton;

namespace kvo {

/// The option form of model 27 of deliberation 277 (model 30 in the 2017
/// numbering): the synthetic line on screen (editable; the totals and the
/// stock value F = A + B + C - D - E follow it) or the analytic list by
/// product, the declaration, the print and the stored layouts ("Layout").
class TFrmModelo30_D277 : public FormEstoque
{
    Q_OBJECT
public:
    explicit TFrmModelo30_D277(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);
    ~TFrmModelo30_D277() override;

    QRadioButton *RbSint = nullptr;
    QRadioButton *RbAnalitico = nullptr;
    QCheckBox *ChOcultar = nullptr;
    QComboBox *ComboTipo = nullptr;
    QPushButton *BtnLayout = nullptr;
    QString Delib;

    /// Generates the synthetic line by the exercise (2019 on or before).
    void ComboTipoChange();
    void RbSintClick();
    void BtnLayoutClick();
    /// Stores the totals and saves the values file; false after telling
    /// "Ocorreu um erro na gravação. Tente Novamente!".
    bool GravaEstoque();
    /// The exercise of the client record, read when the form is shown.
    int exercicio() const { return MEXER; }

protected:
    void showEvent(QShowEvent *event) override;
    bool imprime() override;
    bool temLinhas() const override;
    void done(int resultado) override;

private:
    void prepara();
    int MEXER = 0;
    bool m_preparado = false;
};

} // namespace kvo
