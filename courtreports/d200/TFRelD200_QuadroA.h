#pragma once

#include "courtreports/FormModelo.h"

class QComboBox;

namespace kvo {

class TEvDateEdit;

/// The option form of Quadro A: a period, or the reference month (the
/// catalogue's month until the user picks another).
class TFRelD200_QuadroA : public anexos::FormModelo
{
    Q_OBJECT
public:
    explicit TFRelD200_QuadroA(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);

    TEvDateEdit *evDataIni = nullptr;
    TEvDateEdit *evDataFim = nullptr;
    QComboBox *cbMes = nullptr;

protected:
    bool imprime() override;
};

} // namespace kvo
