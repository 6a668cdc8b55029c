#pragma once

#include "courtreports/FormModelo.h"
#include "courtreports/FrameModelo.h"

#include <QDate>
#include <QObject>
#include <QString>

class QWidget;

namespace kvo {

namespace data {
class ClientDataSet;
}

/// Model 14 of deliberation 285 (frame D.3): the financial movement of the
/// FUNDEB bank accounts in the period, from the conciliated balance before
/// its first day to the one at its last, with the receipts and payments of
/// the FUNDEB sheets between them. Every entity the user may see counts; the
/// chosen one sets the header.
class TdmModelo14_D285 : public QObject
{
    Q_OBJECT
public:
    explicit TdmModelo14_D285(QObject *parent = nullptr);
    ~TdmModelo14_D285() override;

    static QString recursoLayout();
    /// The message of a print without any FUNDEB bank account.
    static QString semContas(const QDate &fim);

    anexos::ContextoImpressao Contexto;
    int rgParidade = 0;

    /// One row, CONTAS: the FUNDEB bank accounts, every one of them.
    data::ClientDataSet *CdsContas = nullptr;
    /// The working query of one value.
    data::ClientDataSet *CdsLinhas = nullptr;
    /// ID, NIVEL, GRUPO, GRUPONOME, CAMPO_NUMERO, CAMPO, VALOR: the fourteen
    /// lines.
    data::ClientDataSet *CdsRelatorio = nullptr;

    /// The fourteen lines, values empty; the captions name the period's dates.
    void CriaLinhas();
    /// Fills the values of the lines for the period; false, with every value
    /// left empty, when no FUNDEB bank account moved up to `fim`.
    bool CalculaValores(const QDate &ini, const QDate &fim);
    /// Fails (kvo::Erro) without any FUNDEB bank account: nothing prints.
    void Imprimir(QWidget *parent = nullptr);

    /// The total and result lines, printed bold in their frame.
    static bool destacada(int id);
};

/// The option form of model 14: the declaration choice.
class TFrmModelo14_D285 : public anexos::FormModelo
{
    Q_OBJECT
public:
    explicit TFrmModelo14_D285(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);
    ~TFrmModelo14_D285() override;

    TdmModelo14_D285 *_dmModelo14_D285 = nullptr;

protected:
    bool imprime() override;
};

} // namespace kvo
