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

/// Model 26 of deliberation 277 (29 in the 2017 numbering): the movement of
/// the patrimonial assets per account, by movement dates ("Movimento") or
/// by accounting dates with depreciation on its accumulated accounts
/// ("Contábil"). Stored layout "dmModelo26_D277".
class TdmModelo29_D277 : public QObject
{
    Q_OBJECT
public:
    explicit TdmModelo29_D277(QObject *parent = nullptr);
    ~TdmModelo29_D277() override;

    static const QString ChaveLayout;
    static QString recursoLayout();
    static QString titulo(const anexos::ContextoImpressao &c);
    /// The accumulated-depreciation account of an asset account (SQL on `conta`).
    static QString contaDepreciacao(const QString &conta);

    QString Delib;
    data::ClientDataSet *cdsResumo = nullptr;

    QString MontaSQLContabil() const;
    void abreDados(const anexos::ContextoImpressao &c, bool CkTipo, int cbOpcao);
    void Imprimir(const anexos::ContextoImpressao &c, QWidget *parent, bool CkTipo, int cbOpcao, int RgParidade);
};

class TFrmModelo29_D277 : public anexos::FormModelo
{
    Q_OBJECT
public:
    explicit TFrmModelo29_D277(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);

    QString Delib;
    GrupoRadio *cbOpcao = nullptr;
    QCheckBox *CkTipo = nullptr;

protected:
    bool imprime() override;
};

} // namespace kvo
