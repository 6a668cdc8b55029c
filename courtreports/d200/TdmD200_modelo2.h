#pragma once

#include "courtreports/FrameModelo.h"

#include <QObject>

#include <memory>

class QWidget;

namespace kvo {

namespace data {
class ClientDataSet;
}

/// Model 2 of deliberation 200: the advances granted to responsible persons
/// in the period (commitments of kind "AD"), with their deadline (60 days)
/// and their rendering, one page per entity.
class TdmD200_modelo2 : public QObject
{
    Q_OBJECT
public:
    explicit TdmD200_modelo2(QObject *parent = nullptr);
    ~TdmD200_modelo2() override;

    std::unique_ptr<data::ClientDataSet> cdsAd;

    /// Opens cdsAd for the period and the entity (0: every entity).
    void abreDados(const anexos::ContextoImpressao &contexto);
    void Imprimir(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);
};

} // namespace kvo
