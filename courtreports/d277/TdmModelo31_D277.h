#pragma once

#include "courtreports/FrameModelo.h"

#include <QObject>
#include <QString>

class QWidget;

namespace kvo {

namespace data {
class ClientDataSet;
}

/// Model 28 of deliberation 277 (model 31 in the 2017 numbering): the
/// assets written off in the period, one page group per holding entity,
/// with the reason and the value of each write-off. Stored layout
/// "dmModelo28_D277" in every numbering; the title follows the exercise.
class TdmModelo31_D277 : public QObject
{
    Q_OBJECT
public:
    explicit TdmModelo31_D277(QObject *parent = nullptr);
    ~TdmModelo31_D277() override;

    static const QString ChaveLayout;
    static QString recursoLayout();
    /// The title of the exercise: the short one up to 2020.
    static QString titulo(int exercicio);

    QString Delib;
    data::ClientDataSet *cdsCADPAT = nullptr;

    void abreDados(const anexos::ContextoImpressao &c);
    void Imprimir(const anexos::ContextoImpressao &c, QWidget *parent = nullptr);
};

} // namespace kvo
