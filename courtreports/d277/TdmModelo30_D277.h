#pragma once

#include "core/Decimal.h"
#include "courtreports/FrameModelo.h"
#include "courtreports/d200/EstoqueAlmoxarifado.h"

#include <QObject>
#include <QString>

class QWidget;

namespace kvo {

class TEvExtenso;

namespace data {
class ClientDataSet;
}

/// Model 27 of deliberation 277 (model 30 in the 2017 numbering),
/// "DEMONSTRATIVO DA MOVIMENTAÇÃO DOS BENS EM ALMOXARIFADO NO EXERCÍCIO": the
/// storeroom's movement of the period in one line (synthetic) or by product
/// (analytic), kept whole in MODELO30_D277_QZ.XML of the data folder. Lives
/// from the program's start to its end.
class TdmModelo30_D277 : public QObject
{
    Q_OBJECT
public:
    explicit TdmModelo30_D277(QObject *parent = nullptr);
    ~TdmModelo30_D277() override;

    /// The program's instance (created on first use when the start-up did not).
    static TdmModelo30_D277 &instancia();
    static const QString NomeArquivo; ///< "MODELO30_D277_QZ.XML"
    static const QString ChaveSintetico, ChaveAnalitico;
    static QString recursoSintetico();
    static QString recursoAnalitico();

    data::ClientDataSet *cdsEstoque = nullptr;
    TEvExtenso *EvExtenso1 = nullptr;
    int Ultimodia = 0;
    QString PathARQ;
    QString DATA_SALDO; ///< "29/02/2028"
    QString Delib;
    /// The catalogue's context and the material kind of the runs.
    anexos::ContextoImpressao Contexto;
    anexos::MaterialEstoque Tipo = anexos::MaterialEstoque::Ambos;

    /// One line for the storeroom, exercises from 2019 on.
    void Gera_Sintetico_2019();
    /// One line per product, exercises from 2019 on.
    void Gera_Analitico_2019();
    /// The same from the older balance by product, exercises up to 2018.
    void Gera_Sintetico();
    void Gera_Analitico();

    /// Stores the entries and exits on screen, the stock value F = A + B + C
    /// - D - E with its declaration, and saves the file; the error's text
    /// when it failed.
    QString grava(const Decimal &entradas, const Decimal &saidas);

    /// Prints the synthetic line; `naoGuardam` the declaration choice.
    void ImprimirSintetico(bool naoGuardam, QWidget *parent);
    /// Generates the product lines (`de2019`: the 2019 routine) and prints
    /// them; `ocultar` leaves out products whose six amounts are all 0.
    void ImprimirAnalitico(bool naoGuardam, bool ocultar, bool de2019, QWidget *parent);
    void fecha();

private:
    void gera(bool analitico, bool de2019);
    void salva();
};

extern TdmModelo30_D277 *dmModelo30_D277;

} // namespace kvo
