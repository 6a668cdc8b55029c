#pragma once

#include "courtreports/FrameModelo.h"

#include <QObject>
#include <QString>

class QWidget;

namespace kvo {

namespace data {
class ClientDataSet;
}

/// Model 16 of deliberation 277 (model 20 in the 2017 numbering): the aids,
/// subsidies and contributions the body received (agreements of TIPO 4 to 7),
/// one page per granting body, under "DEMONSTRATIVO DAS SUBVENÇÕES E
/// AUXÍLIOS". The exercise's database holds one year: the period is printed,
/// it does not restrict the rows. Stored layout "dmModelo20_D277" in every
/// numbering.
class TdmModelo20_D277 : public QObject
{
    Q_OBJECT
public:
    explicit TdmModelo20_D277(QObject *parent = nullptr);
    ~TdmModelo20_D277() override;

    static const QString ChaveLayout;
    /// The designed layout of report `Relatorio`.
    static QString recursoLayout();

    QString DELIB;
    data::ClientDataSet *CDSCONV = nullptr;

    /// Opens CDSCONV for the entity (0: every entity).
    void abreDados(int empresa);
    /// Prints the model for the catalogue's context into the preview.
    void Imprimir(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);
};

} // namespace kvo
