#pragma once

#include "core/Decimal.h"
#include "courtreports/FormModelo.h"
#include "courtreports/FrameModelo.h"

#include <QObject>
#include <QString>

class QWidget;

namespace kvo {

namespace data {
class ClientDataSet;
}

/// Model 06 of deliberation 285 (frame A.4): the credits opened in the
/// period with the financial surplus, decree by decree, beside the financial
/// assets, liabilities and result (opening entries of the period) of the
/// entity and source each credit used. The "TOTAL" line counts each entity
/// and source once in the balance columns. Every entity counts; the chosen
/// one sets the header.
class TdmModelo06_D285 : public QObject
{
    Q_OBJECT
public:
    explicit TdmModelo06_D285(QObject *parent = nullptr);
    ~TdmModelo06_D285() override;

    static QString recursoLayout();

    anexos::ContextoImpressao Contexto;
    int rgParidade = 0;
    /// Balances by entity and source: UG, FONCODIGO, ATIVO, PASSIVO.
    data::ClientDataSet *CdsCondia_KVO = nullptr;
    /// The decree rows, with ATIVO, PASSIVO and RESULTADO looked up.
    data::ClientDataSet *CdsRel = nullptr;

    /// The balance columns' totals, each entity and source once.
    struct Totais
    {
        Decimal ativo, passivo, resultado;
    };

    void abreDados();
    Totais totais() const;
    void Imprimir(QWidget *parent = nullptr);

private:
    void CdsRelCalcFields(data::ClientDataSet &cds);
};

/// The option form of model 06, printed at once: no declaration choice.
class TFrmModelo06_D285 : public anexos::FormModelo
{
    Q_OBJECT
public:
    explicit TFrmModelo06_D285(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);
    ~TFrmModelo06_D285() override;

    TdmModelo06_D285 *_dmModelo06_D285 = nullptr;

protected:
    bool imprime() override;
};

} // namespace kvo
