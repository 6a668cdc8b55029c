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

/// Model 04 of deliberation 285 (frame A.2): the decrees of specific laws
/// (no PARAMORC law) with alterations in the period, one line per law,
/// decree and credit kind, with the amounts by resource; the excess revenue
/// of a sheet without FONTE_STN prints on a line of its own under its line.
/// Every entity counts; the chosen one sets the header.
class TdmModelo04_D285 : public QObject
{
    Q_OBJECT
public:
    explicit TdmModelo04_D285(QObject *parent = nullptr);
    ~TdmModelo04_D285() override;

    static QString recursoLayout();

    anexos::ContextoImpressao Contexto;
    int rgParidade = 0;
    data::ClientDataSet *CdsRel = nullptr;
    /// Excess revenue of sheets without FONTE_STN, by decree line.
    data::ClientDataSet *CdsSemFonte = nullptr;

    void abreDados();
    void Imprimir(QWidget *parent = nullptr);
};

/// The option form of model 04: the declaration choice; it prints without
/// the wait window.
class TFrmModelo04_D285 : public anexos::FormModelo
{
    Q_OBJECT
public:
    explicit TFrmModelo04_D285(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);
    ~TFrmModelo04_D285() override;

    TdmModelo04_D285 *_dmModelo04_D285 = nullptr;

protected:
    bool imprime() override;
};

} // namespace kvo
