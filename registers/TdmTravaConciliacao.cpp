/*
 * Gathers account numbers in an in-memory dataset and later writes one lock date to their DESCON
 * rows. The set is created by the first add if it does not exist yet; the closing call compares
 * each account's stored date, edits only the rows that lie behind and applies them together.
 * Locking does not empty the set, so a new generation has to create it again.
 */
#include "registers/TdmTravaConciliacao.h"

#include "core/Funcoes.h"
#include "core/TratamentoErros.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/DataErrors.h"
#include "core/data/Provider.h"

#include <QDate>

namespace kvo {

TdmTravaConciliacao::TdmTravaConciliacao(data::Connection *conexao, QObject *parent)
    : QObject(parent)
    , m_conexao(conexao)
{
    CdsContasBancariasTravar = new data::ClientDataSet(this);
    CdsContasBancariasTravar->setObjectName(QStringLiteral("CdsContasBancariasTravar"));
    CdsDescon = new data::ClientDataSet(this);
    CdsDescon->setObjectName(QStringLiteral("CdsDescon"));
}

TdmTravaConciliacao::~TdmTravaConciliacao() = default;

void TdmTravaConciliacao::CriaTravaConciliacao()
{
    data::ClientDataSet &c = *CdsContasBancariasTravar;
    // Closing first allows a restart on a set already in use, whose accounts are dropped.
    c.close();
    c.clearDeclaredFields();
    c.fieldDefs() = {data::FieldDef(QStringLiteral("Conta"), data::FieldType::String, 12)};
    data::IndexDef indice;
    indice.name = QStringLiteral("idxConta");
    indice.fields = QStringLiteral("Conta");
    c.indexDefs().clear();
    c.addIndex(indice);
    c.createDataSet();
    c.setIndexName(indice.name);
    c.setLogChanges(false);
}

void TdmTravaConciliacao::AdicionaItemTravaConciliacao(const QString &AConta)
{
    data::ClientDataSet &c = *CdsContasBancariasTravar;
    if (!c.isActive())
        CriaTravaConciliacao();
    if (c.locate(QStringLiteral("Conta"), AConta))
        return;
    c.append();
    c.fieldByName(QStringLiteral("Conta")).setAsString(AConta);
    c.post();
}

bool TdmTravaConciliacao::TravaConciliacao(const QString &AData)
{
    data::ClientDataSet &contas = *CdsContasBancariasTravar;
    // With no accounts gathered this counts as success: DESCON is not read and the user gets no
    // message.
    if (!contas.isActive() || contas.isEmpty())
        return true;
    const QDate trava = QDate::fromString(AData, QStringLiteral("dd/MM/yyyy"));
    if (!trava.isValid())
        throw std::invalid_argument("TravaConciliacao: not a dd/MM/yyyy date");

    data::ClientDataSet &descon = *CdsDescon;
    descon.close();
    descon.setConnection(m_conexao);
    descon.setCommandText(QStringLiteral("SELECT CONTA, TRAVA_CONCILIA FROM DESCON ORDER BY CONTA"));
    descon.provider()->setUpdateMode(data::UpdateMode::WhereKeyOnly);
    descon.provider()->setUpdateTableName(QStringLiteral("DESCON"));
    descon.provider()->setKeyFields(QStringLiteral("CONTA"));
    descon.open();
    for (contas.first(); !contas.eof(); contas.next()) {
        // An account without a DESCON row is passed over; no row is created for it.
        if (!descon.locate(QStringLiteral("CONTA"), contas.fieldByName(QStringLiteral("Conta")).asString()))
            continue;
        data::Field &atual = descon.fieldByName(QStringLiteral("TRAVA_CONCILIA"));
        // With a stored lock of 31/03/2013, a call for 28/02/2013 leaves the row alone and one for
        // 30/04/2013 moves it.
        if (!atual.isNull() && atual.asDate().isValid() && atual.asDate() >= trava)
            continue;
        descon.edit();
        atual.setAsDate(trava);
        descon.post();
    }

    // A transaction already opened by the caller is neither committed nor rolled back here; that
    // stays with the caller.
    const bool propria = !m_conexao->inTransaction();
    if (propria)
        m_conexao->startTransaction();
    bool falhou = false;
    // Skip passes over the refused row, so falhou is what makes the refusal count as a failure of
    // the whole call.
    descon.onReconcileError = [&falhou](auto &, const data::DatabaseError &erro, auto, const auto &, auto &acao) {
        falhou = true;
        TrataErroBanco(erro);
        acao = data::ReconcileAction::Skip;
    };
    try {
        // Without changes nothing is sent, and the call still ends in success.
        if (descon.changeCount() > 0 && descon.applyUpdates(-1) > 0)
            falhou = true;
    } catch (const data::DataError &) {
        falhou = true;
    }
    if (falhou) {
        if (propria)
            m_conexao->rollback();
        Mensagem(QStringLiteral("Erro ao Gravar Trava da Conciliação."), TipoDialogo::Aviso);
        return false;
    }
    if (propria)
        m_conexao->commit();
    Mensagem(QStringLiteral("Conciliação Travada com Sucesso!"), TipoDialogo::Aviso);
    return true;
}

} // namespace kvo
