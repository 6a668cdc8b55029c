#pragma once

#include "courtreports/FrameModelo.h"

#include <QDate>
#include <QObject>
#include <QString>

#include <memory>

class QWidget;

namespace kvo {

namespace data {
class ClientDataSet;
}

/// Annex IX of deliberation 200: the payments of a period with their
/// commitment, discounts, paying account and cheques, filtered by
/// application code, cost centre, bank account and budget kind.
class TdmD200_AnexoIX : public QObject
{
    Q_OBJECT
public:
    TdmD200_AnexoIX(const anexos::ContextoImpressao &contexto, const QDate &inicio, const QDate &fim,
                    QObject *parent = nullptr);
    ~TdmD200_AnexoIX() override;

    std::unique_ptr<data::ClientDataSet> cdsPagamentos;

    void abreDados(const QString &edGrupo, const QString &edSubGr, bool ckExtra, bool ckOrca,
                   const QString &editvincCod, const QString &editvincpre, const QString &edConta);
    void Imprime(const QString &edGrupo, const QString &edSubGr, bool ExDiscriminacao, bool ckExtra, bool ckOrca,
                 const QString &editvincCod, const QString &editvincpre, const QString &edConta,
                 QWidget *parent = nullptr);

private:
    anexos::ContextoImpressao m_contexto;
    QDate m_inicio, m_fim;
};

} // namespace kvo
