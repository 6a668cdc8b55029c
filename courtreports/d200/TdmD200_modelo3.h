#pragma once

#include "courtreports/FrameModelo.h"

#include <QObject>

#include <memory>

class QWidget;

namespace kvo {

namespace data {
class ClientDataSet;
}

/// Model 3 of deliberation 200: the subsidies and grants paid in the period
/// to beneficiary bodies with their rendering of accounts, one page per
/// entity.
class TdmD200_modelo3 : public QObject
{
    Q_OBJECT
public:
    explicit TdmD200_modelo3(QObject *parent = nullptr);
    ~TdmD200_modelo3() override;

    std::unique_ptr<data::ClientDataSet> cdsSub;

    /// Opens cdsSub (the renderings) for the period and the entity (0: every entity).
    void abreDados(const anexos::ContextoImpressao &contexto);
    void Imprimir(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);
};

} // namespace kvo
