#pragma once

#include "core/Decimal.h"
#include "courtreports/FrameModelo.h"
#include "reports/engine/Pipeline.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <memory>

class QWidget;

namespace kvo {

namespace data {
class ClientDataSet;
}

/// Model 6 of deliberation 200: per bank account, the pending items of the
/// conciliation at a date in four lists and the reconciliation from the
/// statement's balance to the accounting balance, all at that one date.
class TdmD200_modelo6 : public QObject
{
    Q_OBJECT
public:
    explicit TdmD200_modelo6(const anexos::ContextoImpressao &contexto, QObject *parent = nullptr);
    ~TdmD200_modelo6() override;

    std::unique_ptr<data::ClientDataSet> cdsContas;
    report::TablePipeline cdsAnx1, cdsAnx2, cdsAnx3, cdsAnx4;
    /// The lists' totals: debits of lists 1 and 3, credits of 2 and 4.
    Decimal T1, T2, T3, T4;

    /// The four lists of `conta` at `data`.
    void CarregaAnexos(const QString &conta, const QDate &data);
    /// Prints the statement; false (nothing printed, the user told) when
    /// no account is found. Entity 0 is the consolidated statement.
    bool Imprimir(int Entidade, bool CheckTodas, const QString &DATAFim, const QString &EdConta,
                  QWidget *parent = nullptr);

    /// The balances of an account at a date.
    static Decimal saldoContabil(const QString &conta, const QDate &data);
    static Decimal saldoExtrato(const QString &conta, const QDate &inicioExercicio, const QDate &data);

private:
    anexos::ContextoImpressao m_contexto;
};

} // namespace kvo
