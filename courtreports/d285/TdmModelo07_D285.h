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

/// The credit openings of deliberation 285 by decree in the period: model
/// 07 (credits opened on an excess of revenue, alterations of IE 2) and
/// model 08 (credits of sheets tied to an agreement by their resource link).
/// Every entity the user may see is listed, each line naming its own; the
/// catalogue's entity heads the page only.
class TdmAberturaCredito285 : public QObject
{
    Q_OBJECT
public:
    ~TdmAberturaCredito285() override;

    data::ClientDataSet *CdsRel = nullptr;

    bool convenio() const { return m_convenio; }
    QString recursoLayout() const;
    /// Opens CdsRel for the period.
    void abreDados(const anexos::ContextoImpressao &contexto);
    void Imprimir(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);

protected:
    TdmAberturaCredito285(bool convenio, QObject *parent);

private:
    bool m_convenio;
};

/// Model 07: "ABERTURA DE CRÉDITO POR FONTE DE RECURSO - EXCESSO DE ARRECADAÇÃO".
class TdmModelo07_D285 : public TdmAberturaCredito285
{
    Q_OBJECT
public:
    explicit TdmModelo07_D285(QObject *parent = nullptr);
};

/// Model 08: "ABERTURA DE CRÉDITO POR FONTE DE RECURSO - CONVÊNIO". An
/// alteration counts once however many agreements share its sheet's link
/// (the line names them all).
class TdmModelo08_D285 : public TdmAberturaCredito285
{
    Q_OBJECT
public:
    explicit TdmModelo08_D285(QObject *parent = nullptr);
};

/// The option form of model 07: no declaration; the catalogue presses its
/// print button at once.
class TFrmModelo07_D285 : public anexos::FormModelo
{
    Q_OBJECT
public:
    explicit TFrmModelo07_D285(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);

protected:
    bool imprime() override;
};

/// The option form of model 08, as model 07's.
class TFrmModelo08_D285 : public anexos::FormModelo
{
    Q_OBJECT
public:
    explicit TFrmModelo08_D285(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);

protected:
    bool imprime() override;
};

} // namespace kvo
