#pragma once

#include "courtreports/FormModelo.h"
#include "courtreports/FrameModelo.h"

#include <QObject>
#include <QString>

class QWidget;

namespace kvo {

namespace data {
class ClientDataSet;
}

/// Model 05 of deliberation 285 (frame A.3): the initial budget, the credits
/// of the period by kind, the annulments and the final budget, in one row.
/// Each alteration counts in one column, by the sheet's credit kind (the
/// shared rule): special and extraordinary with their sign, supplementary
/// when positive, annulment when negative. Every entity counts; the chosen
/// one sets the header.
class TdmModelo05_D285 : public QObject
{
    Q_OBJECT
public:
    explicit TdmModelo05_D285(QObject *parent = nullptr);
    ~TdmModelo05_D285() override;

    static QString recursoLayout();

    anexos::ContextoImpressao Contexto;
    int rgParidade = 0;
    data::ClientDataSet *CdsRel = nullptr;

    void abreDados();
    void Imprimir(QWidget *parent = nullptr);
};

/// The option form of model 05, printed at once: no declaration choice.
class TFrmModelo05_D285 : public anexos::FormModelo
{
    Q_OBJECT
public:
    explicit TFrmModelo05_D285(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);
    ~TFrmModelo05_D285() override;

    TdmModelo05_D285 *_dmModelo05_D285 = nullptr;

protected:
    bool imprime() override;
};

} // namespace kvo
