#pragma once

#include "courtreports/FormModelo.h"
#include "courtreports/FrameModelo.h"

#include <QObject>
#include <QString>

class QCheckBox;
class QWidget;

namespace kvo {

class GrupoRadio;

namespace data {
class ClientDataSet;
}

/// Model 20 of deliberation 200: the storeroom's stock per product at the
/// period's end, per destination unit (item 0) or for the whole entity.
class TdmD200_modelo20 : public QObject
{
    Q_OBJECT
public:
    explicit TdmD200_modelo20(QObject *parent = nullptr);
    ~TdmD200_modelo20() override;

    static QString recursoLayout();
    /// Whether the client keeps stock per sector (`CADCLI.ESTOQUE_SETOR` "1").
    static bool estoquePorSetor();

    data::ClientDataSet *cdsEstoque = nullptr;

    void abreDados(const anexos::ContextoImpressao &c, bool chOcultar, int RadioGroup1);
    void Imprimir(const anexos::ContextoImpressao &c, bool chOcultar, int RadioGroup1, QWidget *parent);
};

/// The option form of model 20: the kind of inventory follows the client's
/// setting and cannot be changed here.
class TFRelD200_Modelo20 : public anexos::FormModelo
{
    Q_OBJECT
public:
    explicit TFRelD200_Modelo20(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);

    GrupoRadio *RadioGroup1 = nullptr;
    QCheckBox *chOcultar = nullptr;

protected:
    bool imprime() override;
};

} // namespace kvo
