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

/// Model 21 of deliberation 285 (frame F.3): the pre-salt royalties
/// received in the period (revenue sheets of classes 140 and 240, by the
/// receipt's DTREC) against their application in health (class 240) and in
/// education (class 140), and, for exercises up to 2019, the onerous
/// assignment (resource link 009/009) received against its application in
/// investments and in pensions. While the onerous section prints, what it
/// takes is not in the pre-salt section: each amount counts on one line.
class TdmModelo21_D285 : public QObject
{
    Q_OBJECT
public:
    explicit TdmModelo21_D285(QObject *parent = nullptr);
    ~TdmModelo21_D285() override;

    static QString recursoLayout();

    anexos::ContextoImpressao Contexto;
    int rgParidade = 0;
    /// The client record, opened with the module: MEXER, the exercise.
    data::ClientDataSet *cdsCli = nullptr;
    /// NOME, VAREC: one row each.
    data::ClientDataSet *CdsReceitaPreSal = nullptr;
    data::ClientDataSet *CdsReceitaCessaoOnerosa = nullptr;
    /// GRUPO, DESCRICAO, EMPENHADO, LIQUIDADO, PAGO: rows 1 and 2, 3 and 4.
    data::ClientDataSet *CdsDespesaPreSal = nullptr;
    data::ClientDataSet *CdsDespesaCessaoOnerosa = nullptr;
    /// The working query of the sums.
    data::ClientDataSet *CdsRel = nullptr;

    /// The exercise of the client record.
    int exercicio() const;
    /// Whether the onerous-assignment section prints (up to 2019).
    bool comCessaoOnerosa() const;

    void AbreReceitas();
    void CriaLinhasPreSal();
    void CriaLinhasCessaoOnerosa();
    /// The three stage sums of row `linha` (1 to 4; any other has no row
    /// condition) into the current row of `tabela`.
    void CalculaLinha(data::ClientDataSet &tabela, int linha);
    /// The receipts and the four rows computed.
    void calcula();
    void Imprimir(QWidget *parent = nullptr);
};

class TFrmModelo21_D285 : public anexos::FrmRoyalties_D285<TdmModelo21_D285>
{
    Q_OBJECT
public:
    explicit TFrmModelo21_D285(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);
    ~TFrmModelo21_D285() override;

    TdmModelo21_D285 *_dmModelo21_D285 = nullptr;
};

} // namespace kvo
