#pragma once

#include <QObject>
#include <QString>

namespace kvo::data {
class ClientDataSet;
class Connection;
} // namespace kvo::data

namespace kvo {

/// The conciliation lock of the bank accounts (TRAVA_CONCILIA of DESCON):
/// the accounts met by one conciliation generation are gathered, and after
/// the generation their lock moves forward to the month's last day. A lock
/// never moves backwards.
class TdmTravaConciliacao : public QObject
{
    Q_OBJECT
public:
    explicit TdmTravaConciliacao(data::Connection *conexao, QObject *parent = nullptr);
    ~TdmTravaConciliacao() override;

    /// The accounts of the generation: field Conta, each at most once.
    data::ClientDataSet *CdsContasBancariasTravar = nullptr;
    /// Every DESCON row (CONTA, TRAVA_CONCILIA), written back through its provider.
    data::ClientDataSet *CdsDescon = nullptr;

    /// Starts an empty set of accounts.
    void CriaTravaConciliacao();
    /// Adds a bank account to the set unless it is there already.
    void AdicionaItemTravaConciliacao(const QString &AConta);
    /// Moves the lock of every account of the set to AData ("DD/MM/YYYY")
    /// where it is empty or earlier, and tells the user how it went. False
    /// when the lock could not be written.
    bool TravaConciliacao(const QString &AData);

private:
    data::Connection *m_conexao;
};

} // namespace kvo
