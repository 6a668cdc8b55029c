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

/// Model 21 of deliberation 200, "BENS EM ALMOXARIFADO - DEMONSTRATIVO
/// MENSAL DAS OPERAÇÕES": the storeroom's month of consumption material,
/// permanent material or both, in one row (`cdsEstoque`) filled from the
/// stock balance and the donations, kept whole in MODELO21_QZ.XML of the
/// data folder. Lives from the program's start to its end.
class TdmD200_modelo21 : public QObject
{
    Q_OBJECT
public:
    explicit TdmD200_modelo21(QObject *parent = nullptr);
    ~TdmD200_modelo21() override;

    /// The program's instance (created on first use when the start-up did not).
    static TdmD200_modelo21 &instancia();
    static QString recursoLayout();
    static const QString NomeArquivo; ///< "MODELO21_QZ.XML"

    data::ClientDataSet *cdsEstoque = nullptr;
    QString DataEm;  ///< "29/02/2028", the last day of the reference month
    QString PathARQ; ///< the values file

    /// Fills the row for the material kind from the database and saves the file.
    void gera(const anexos::ContextoImpressao &contexto, anexos::MaterialEstoque tipo, TEvExtenso &extenso);
    /// Stores the line totals and the stock value (03 - 05) with its
    /// declaration and saves the file; the error's text when it failed.
    QString grava(const Decimal &entradas, const Decimal &saidas, anexos::MaterialEstoque tipo, TEvExtenso &extenso);
    /// Prints the row (the file's content) for the context.
    void Imprimir(const anexos::ContextoImpressao &contexto, anexos::MaterialEstoque tipo, QWidget *parent);
    /// Closes the row (the form closed).
    void fecha();

private:
    void criaEstoque();
    void salva();
};

/// The program's instance, when created.
extern TdmD200_modelo21 *dmD200_modelo21;

} // namespace kvo
