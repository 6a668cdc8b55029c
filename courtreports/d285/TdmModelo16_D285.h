#pragma once

#include "courtreports/FormModelo.h"
#include "courtreports/FrameModelo.h"
#include "courtreports/d285/DespesasSaude.h"

#include <QObject>
#include <QString>

#include <memory>

class QWidget;

namespace kvo {

namespace data {
class ClientDataSet;
}

namespace anexos {
class SomasEstagio;
}

/// Model 16 of deliberation 285 (quadro E.2): the health expenses (function
/// 10) committed, liquidated and paid in the period, one row per class of
/// health resource source. The expenses of no class are told on a line of
/// their own under the totals. The declaration that the totals agree with
/// quadro E.1 prints only when they do (both are computed); otherwise a
/// warning names the difference. Entities as model 15.
class TdmModelo16_D285 : public QObject
{
    Q_OBJECT
public:
    explicit TdmModelo16_D285(QObject *parent = nullptr);
    ~TdmModelo16_D285() override;

    static QString recursoLayout();
    /// The row condition of row `linha` (1 to 6) on the commitment A and its
    /// sheet B.
    static QString condicaoLinha(int linha);
    /// The fixed declaration of parity with quadro E.1.
    static QString declaracaoQuadroE1();
    /// The warning printed in its place: both totals and the difference.
    static QString avisoSemParidade(const anexos::ValoresSaude &totaisE1, const anexos::ValoresSaude &totaisE2);

    anexos::ContextoImpressao Contexto;
    int rgParidade = 0;
    data::ClientDataSet *CdsRel = nullptr;
    /// GRUPO, DESCRICAO, EMPENHADO, LIQUIDADO, PAGO.
    data::ClientDataSet *CdsRelatorio = nullptr;
    /// The expenses of no health class.
    anexos::ValoresSaude SemClasse{};
    /// The totals of this quadro and of quadro E.1, stage by stage.
    anexos::ValoresSaude TotaisE2{}, TotaisE1{};

    bool guardaParidadeE1() const { return TotaisE1 == TotaisE2; }

    void CriaLinhas();
    void CalculaLinha(data::ClientDataSet &tabela, int linha);
    /// Builds and fills the rows, the line under the totals and both totals.
    void calcula();
    void Imprimir(QWidget *parent = nullptr);

private:
    std::unique_ptr<anexos::SomasEstagio> m_somas;
};

/// The option form of model 16, with the declaration choice.
class TFrmModelo16_D285 : public anexos::FormModelo
{
    Q_OBJECT
public:
    explicit TFrmModelo16_D285(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);
    ~TFrmModelo16_D285() override;

    TdmModelo16_D285 *_dmModelo16_D285 = nullptr;

protected:
    bool imprime() override;
};

} // namespace kvo
