#pragma once

#include "core/Decimal.h"
#include "courtreports/FormModelo.h"
#include "courtreports/FrameModelo.h"

#include <QObject>
#include <QString>

#include <array>

class QWidget;

namespace kvo {

namespace data {
class ClientDataSet;
}

/// Model 12 of deliberation 285 (quadro D.1): the FUNDEB expenses of
/// function 12, one row per subfunction, committed, liquidated and paid,
/// each split into the remuneration share (a) and the other-expenses share
/// (b). The FUNDEB expenses of neither share print on a line of their own.
/// The chosen entity, or every entity the user may see when it is 0.
class TdmModelo12_D285 : public QObject
{
    Q_OBJECT
public:
    explicit TdmModelo12_D285(QObject *parent = nullptr);
    ~TdmModelo12_D285() override;

    static QString recursoLayout();

    /// The captions of the two shares by exercise: 60/40 up to 2020, 70/30
    /// from 2021 (the same two source conditions in every exercise).
    struct Rotulos
    {
        QString remuneracao, outras;
    };
    static Rotulos rotulos(int exercicio);

    anexos::ContextoImpressao Contexto;
    int rgParidade = 0;
    /// GRUPO, DESCRICAO, EMPENHADO_REMU, EMPENHADO_OUTRAS, LIQUIDADO_REMU,
    /// LIQUIDADO_OUTRAS, PAGO_REMU, PAGO_OUTRAS: the seven rows.
    data::ClientDataSet *CdsRelatorio = nullptr;
    /// The working query of the stage sums.
    data::ClientDataSet *CdsRel = nullptr;
    /// Committed, liquidated and paid of the FUNDEB expenses of neither share.
    std::array<Decimal, 3> SemParcela{};

    /// The seven rows, amounts empty.
    void CriaLinhas();
    /// The six amounts of the current row of `linhas`, row `grupo`.
    void CalculaLinha(data::ClientDataSet &linhas, int grupo);
    /// Builds and fills the rows and the line of neither share.
    void abreDados();
    void Imprimir(QWidget *parent = nullptr);

private:
    void AjustaRotulos(anexos::ImpressaoModelo &m) const;
};

/// The option form of model 12: the declaration choice.
class TFrmModelo12_D285 : public anexos::FormModelo
{
    Q_OBJECT
public:
    explicit TFrmModelo12_D285(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);
    ~TFrmModelo12_D285() override;

    TdmModelo12_D285 *_dmModelo12_D285 = nullptr;

protected:
    bool imprime() override;
};

} // namespace kvo
