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

/// Model 19 of deliberation 285 (frame F.1): the budget expenses paid for by
/// royalties (classes 140, 240, 530, 540), committed, liquidated and paid in
/// the period, by group of nature of expense of the sheet: 1, 2, 3, 4, 6
/// (row 5) and every other group, or none, in row 6. The chosen entity's
/// sheets, or every entity the user may see.
class TdmModelo19_D285 : public QObject
{
    Q_OBJECT
public:
    explicit TdmModelo19_D285(QObject *parent = nullptr);
    ~TdmModelo19_D285() override;

    static QString recursoLayout();

    anexos::ContextoImpressao Contexto;
    int rgParidade = 0;
    /// GRUPO, DESCRICAO, EMPENHADO, LIQUIDADO, PAGO: the six rows.
    data::ClientDataSet *CdsRelatorio = nullptr;
    /// The working query of the sums.
    data::ClientDataSet *CdsRel = nullptr;

    void CriaLinhas();
    /// The three stage sums of row `linha` into the current row of `tabela`.
    void CalculaLinha(data::ClientDataSet &tabela, int linha);
    /// CriaLinhas and every row computed.
    void calcula();
    void Imprimir(QWidget *parent = nullptr);
};

class TFrmModelo19_D285 : public anexos::FrmRoyalties_D285<TdmModelo19_D285>
{
    Q_OBJECT
public:
    explicit TFrmModelo19_D285(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);
    ~TFrmModelo19_D285() override;

    TdmModelo19_D285 *_dmModelo19_D285 = nullptr;
};

} // namespace kvo
