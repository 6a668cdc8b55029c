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

/// Model 12 of deliberation 200: per patrimony account the opening balance,
/// entries, exits and closing balance of the period, per unit and sector
/// (`Relatorio`, analytic) or for the whole entity (`RelatorioResumo`).
class TdmD200_modelo12 : public QObject
{
    Q_OBJECT
public:
    explicit TdmD200_modelo12(QObject *parent = nullptr);
    ~TdmD200_modelo12() override;

    static QString recursoLayout(bool sintetico);

    data::ClientDataSet *cdsBENS = nullptr;
    data::ClientDataSet *cdsResumo = nullptr;

    /// Opens cdsResumo (synthetic) or cdsBENS (analytic).
    void abreDados(const anexos::ContextoImpressao &c, bool CkTipo, int cbOpcao, int RadioGroup1);
    void Imprimir(const anexos::ContextoImpressao &c, QWidget *parent, bool CkTipo, bool ChPag, int cbOpcao,
                  int RadioGroup1);
};

/// The option form of model 12.
class TFRelD200_Modelo12 : public anexos::FormModelo
{
    Q_OBJECT
public:
    explicit TFRelD200_Modelo12(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);

    GrupoRadio *RadioGroup1 = nullptr;
    QCheckBox *chPag = nullptr;
    QCheckBox *CkTipo = nullptr;
    GrupoRadio *cbOpcao = nullptr;

protected:
    bool imprime() override;

private:
    void habilitaPagina();
};

} // namespace kvo
