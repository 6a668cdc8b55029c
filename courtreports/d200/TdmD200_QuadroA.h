#pragma once

#include "courtreports/FrameModelo.h"

#include <QDate>
#include <QObject>

#include <memory>

class QWidget;

namespace kvo {

namespace data {
class ClientDataSet;
}

/// Quadro A of deliberation 200: the credits opened by decree in a period,
/// by source of funds and credit kind, and the final budget.
class TdmD200_QuadroA : public QObject
{
    Q_OBJECT
public:
    explicit TdmD200_QuadroA(const anexos::ContextoImpressao &contexto, QObject *parent = nullptr);
    ~TdmD200_QuadroA() override;

    std::unique_ptr<data::ClientDataSet> cdsDecretos;
    std::unique_ptr<data::ClientDataSet> cdsResumo;

    /// Opens the decrees and the summary of the period for the entity.
    void abreDados(const QDate &DtIni, const QDate &DtFim);
    void Imprimir(const QDate &DtFim, const QDate &DtIni, QWidget *parent = nullptr);

private:
    anexos::ContextoImpressao m_contexto;
};

} // namespace kvo
