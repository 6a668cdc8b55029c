#pragma once

#include "courtreports/d200/PagamentosD200.h"

namespace kvo {

/// The option form of the education payments list: the period, function 12
/// (always), FUNDEB only, and the budget kind.
class TFAnexo_Pagamentos : public PagamentosD200
{
    Q_OBJECT
public:
    explicit TFAnexo_Pagamentos(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);

    QCheckBox *ch12 = nullptr;
    QCheckBox *chFUNDEB = nullptr;

protected:
    bool imprime() override;
};

} // namespace kvo
