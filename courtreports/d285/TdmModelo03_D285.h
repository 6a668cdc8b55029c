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

/// Model 03 of deliberation 285 (frame A.1): the decrees of the annual
/// budget law (a PARAMORC law), each with the amounts its alterations of the
/// period opened by resource, zeros when it has none; the excess revenue of
/// a sheet without FONTE_STN prints on a line of its own under its decree.
/// Every entity counts; the chosen one sets the header.
class TdmModelo03_D285 : public QObject
{
    Q_OBJECT
public:
    explicit TdmModelo03_D285(QObject *parent = nullptr);
    ~TdmModelo03_D285() override;

    static QString recursoLayout();

    anexos::ContextoImpressao Contexto;
    int rgParidade = 0;
    data::ClientDataSet *CdsRel = nullptr;
    /// Excess revenue of sheets without FONTE_STN, by decree line.
    data::ClientDataSet *CdsSemFonte = nullptr;

    void abreDados();
    /// The number of the annual budget law: the LEI of PARAMORC's first row.
    QString leiOrcamentaria() const;
    void Imprimir(QWidget *parent = nullptr);
};

/// The option form of model 03: the declaration choice.
class TFrmModelo03_D285 : public anexos::FormModelo
{
    Q_OBJECT
public:
    explicit TFrmModelo03_D285(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);
    ~TFrmModelo03_D285() override;

    TdmModelo03_D285 *_dmModelo03_D285 = nullptr;

protected:
    bool imprime() override;
};

} // namespace kvo
