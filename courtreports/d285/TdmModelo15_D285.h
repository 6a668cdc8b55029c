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

/// Model 15 of deliberation 285 (quadro E.1): the health expenses (function
/// 10) of every resource source committed, liquidated and paid in the
/// period, one row per group of nature of expense 1 to 6. The expenses of
/// any other group (7, the reserve, or another) or of a sheet without one
/// are told on a line of their own under the totals. The chosen entity's
/// sheets count, or those of every entity the user may see when it is 0.
class TdmModelo15_D285 : public QObject
{
    Q_OBJECT
public:
    explicit TdmModelo15_D285(QObject *parent = nullptr);
    ~TdmModelo15_D285() override;

    static QString recursoLayout();
    /// The row condition of group `grupo` (1 to 6) on the sheet B.
    static QString condicaoGrupo(int grupo);
    /// The six groups of the rows together: the totals of the quadro.
    static QString condicaoGrupos();

    anexos::ContextoImpressao Contexto;
    int rgParidade = 0;
    data::ClientDataSet *CdsRel = nullptr;
    /// GRUPO, DESCRICAO, EMPENHADO, LIQUIDADO, PAGO.
    data::ClientDataSet *CdsRelatorio = nullptr;
    /// The expenses no row takes (another group or none).
    anexos::ValoresSaude ForaDosGrupos{};

    void CriaLinhas();
    void CalculaLinha(data::ClientDataSet &tabela, int linha);
    /// Builds and fills the rows and the line under the totals.
    void calcula();
    void Imprimir(QWidget *parent = nullptr);

private:
    std::unique_ptr<anexos::SomasEstagio> m_somas;
};

/// The option form of model 15, with the declaration choice.
class TFrmModelo15_D285 : public anexos::FormModelo
{
    Q_OBJECT
public:
    explicit TFrmModelo15_D285(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);
    ~TFrmModelo15_D285() override;

    TdmModelo15_D285 *_dmModelo15_D285 = nullptr;

protected:
    bool imprime() override;
};

} // namespace kvo
