#pragma once

#include "courtreports/FrameModelo.h"
#include "courtreports/d285/Royalties285.h"

#include <QObject>
#include <QString>

class QWidget;

namespace kvo {

namespace data {
class ClientDataSet;
}

/// Model 20 of deliberation 285 (frame F.2): the budget expenses paid for by
/// royalties (classes 140, 240, 530, 540), committed, liquidated and paid in
/// the period, one line per budget function of the sheets; a function with
/// nothing in any stage has no line, one missing from TABFUNCAO prints
/// without a name. Its total equals model 19's.
class TdmModelo20_D285 : public QObject
{
    Q_OBJECT
public:
    explicit TdmModelo20_D285(QObject *parent = nullptr);
    ~TdmModelo20_D285() override;

    static QString recursoLayout();

    anexos::ContextoImpressao Contexto;
    int rgParidade = 0;
    /// FUNCAO, FUNCAONOME, VADEM, VALIQ, VAPAG, in function order.
    data::ClientDataSet *CdsRel = nullptr;
    /// The working query of the sums.
    data::ClientDataSet *CdsSoma = nullptr;

    void AbreConsulta();
    void Imprimir(QWidget *parent = nullptr);
};

class TFrmModelo20_D285 : public anexos::FrmRoyalties_D285<TdmModelo20_D285>
{
    Q_OBJECT
public:
    explicit TFrmModelo20_D285(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);
    ~TFrmModelo20_D285() override;

    TdmModelo20_D285 *_dmModelo20_D285 = nullptr;
};

} // namespace kvo
