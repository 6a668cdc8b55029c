#pragma once

#include "courtreports/FormModelo.h"
#include "courtreports/FrameModelo.h"

#include <QObject>
#include <QString>

class QWidget;

namespace kvo {

namespace data {
class ClientDataSet;
}

/// Model 10 of deliberation 285: the consolidation of the accounting
/// statements, one line per entity the user may see with its budget
/// commitments, revenue collected, realised expense (the committed amount,
/// as the court's model asks), financial assets and liabilities (with every
/// movement of the accounts "6311"). The chosen entity sets the header.
class TdmModelo10_D285 : public QObject
{
    Q_OBJECT
public:
    explicit TdmModelo10_D285(QObject *parent = nullptr);
    ~TdmModelo10_D285() override;

    static QString recursoLayout();

    anexos::ContextoImpressao Contexto;
    int rgParidade = 0;
    data::ClientDataSet *CdsRel = nullptr;

    void abreDados();
    void Imprimir(QWidget *parent = nullptr);
};

/// The option form of model 10, printed at once: its declaration choice is
/// hidden and not used.
class TFrmModelo10_D285 : public anexos::FormModelo
{
    Q_OBJECT
public:
    explicit TFrmModelo10_D285(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);
    ~TFrmModelo10_D285() override;

    TdmModelo10_D285 *_dmModelo10_D285 = nullptr;

protected:
    bool imprime() override;
};

} // namespace kvo
