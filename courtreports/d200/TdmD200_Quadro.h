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

/// The education payments list of deliberation 200: the payments of the
/// period on sheets of function 12, optionally FUNDEB's only, with each
/// commitment's value counted once.
class TdmD200_Quadro : public QObject
{
    Q_OBJECT
public:
    TdmD200_Quadro(const anexos::ContextoImpressao &contexto, const QDate &inicio, const QDate &fim,
                   QObject *parent = nullptr);
    ~TdmD200_Quadro() override;

    std::unique_ptr<data::ClientDataSet> cdsPagamentos;

    void abreDados(bool ch12, bool chFUNDEB, bool ckExtra, bool ckOrca);
    void Imprime(bool ch12, bool chFUNDEB, bool ckExtra, bool ckOrca, QWidget *parent = nullptr);

private:
    anexos::ContextoImpressao m_contexto;
    QDate m_inicio, m_fim;
};

} // namespace kvo
