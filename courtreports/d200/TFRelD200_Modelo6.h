#pragma once

#include "courtreports/FormModelo.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kvo {

class TEvDateEdit;

namespace anexos {
class EscolhaContaBancaria;
}

/// The option form of model 6: the bank account (typed or found), the date
/// of the conciliation and whether every account of the entity prints.
class TFRelD200_Modelo6 : public anexos::FormModelo
{
    Q_OBJECT
public:
    explicit TFRelD200_Modelo6(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);
    ~TFRelD200_Modelo6() override;

    QLineEdit *EdConta = nullptr;
    QLineEdit *edContaC = nullptr;
    QLabel *lblEmpresa = nullptr;
    QPushButton *BitBtn2 = nullptr;
    TEvDateEdit *DataFIM = nullptr;
    QCheckBox *CheckTodas = nullptr;
    anexos::EscolhaContaBancaria *conta = nullptr;

protected:
    bool imprime() override;
};

} // namespace kvo
