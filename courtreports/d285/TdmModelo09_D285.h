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

/// Model 09 of deliberation 285 (frame B): the accounting balance by local
/// resource source, one page per source: its linked accounts, its financial
/// asset and liability accounts with their balances in the period, and the
/// surplus. Movements without a source make the page of source "-1". Every
/// entity counts; the chosen one sets the header.
class TdmModelo09_D285 : public QObject
{
    Q_OBJECT
public:
    explicit TdmModelo09_D285(QObject *parent = nullptr);
    ~TdmModelo09_D285() override;

    static QString recursoLayout();

    anexos::ContextoImpressao Contexto;
    int rgParidade = 0;
    /// One row per source: FONCODIGO, CONTAS (every linked account, or
    /// "NÃO DEFINIDO").
    data::ClientDataSet *CdsRel = nullptr;
    data::ClientDataSet *CdsAtivo = nullptr;
    data::ClientDataSet *CdsPassivo = nullptr;
    data::ClientDataSet *CdsSuperavit = nullptr;

    void abreDados();
    /// Reloads the asset, liability and surplus datasets for the source.
    void carregaFonte(const QString &fonte);
    void Imprimir(QWidget *parent = nullptr);
};

/// The option form of model 09: the declaration choice.
class TFrmModelo09_D285 : public anexos::FormModelo
{
    Q_OBJECT
public:
    explicit TFrmModelo09_D285(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);
    ~TFrmModelo09_D285() override;

    TdmModelo09_D285 *_dmModelo09_D285 = nullptr;

protected:
    bool imprime() override;
};

} // namespace kvo
