#pragma once

#include "courtreports/FormModelo.h"
#include "courtreports/FrameModelo.h"

#include <QObject>
#include <QString>

class QWidget;

namespace kvo {

class GrupoRadio;

namespace data {
class ClientDataSet;
}

/// Model 18 of deliberation 200: one card per asset with its movements of
/// the period, of every kind or only the write-offs.
class TdmD200_modelo18 : public QObject
{
    Q_OBJECT
public:
    explicit TdmD200_modelo18(QObject *parent = nullptr);
    ~TdmD200_modelo18() override;

    static QString recursoLayout();

    data::ClientDataSet *cdsFicha = nullptr;

    void abreDados(const anexos::ContextoImpressao &c, int RzTipo);
    void Imprimir(const anexos::ContextoImpressao &c, int RzTipo, QWidget *parent);
};

/// The option form of model 18.
class TFRelD200_Modelo18 : public anexos::FormModelo
{
    Q_OBJECT
public:
    explicit TFRelD200_Modelo18(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);

    GrupoRadio *RzTipo = nullptr;

protected:
    bool imprime() override;
};

} // namespace kvo
