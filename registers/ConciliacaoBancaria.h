#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QString>

namespace kvo::data {
class ClientDataSet;
class Connection;
class DataSet;
class Params;
} // namespace kvo::data

namespace kvo {

/// The month and entities one conciliation task works on.
struct PeriodoConciliacao
{
    int mes = 1;
    int ano = 0;
    QDate inicio;    ///< first day of the month
    QDate fim;       ///< last day of the month
    int empresa = 0; ///< the chosen entity; 0 stands for every entity of `entidades`
    QString unidade; ///< the chosen entity's court unit code (CODAUDESP)
    /// The entities in scope: the chosen one, or for 0 every entity the user may use.
    QList<int> entidades;

    static PeriodoConciliacao doMes(int mes, int ano, int empresa, const QList<int> &permitidas);
    /// The last day as the lock takes it ("DD/MM/YYYY").
    QString ultimoDia() const;
};

/// The court chart's analytic rows, for the conciliation items' current
/// accounts: looked up by exercise and code, with the resource source first
/// when the row has one.
class PlanoContasTribunal
{
public:
    /// Loads the chart data packet, keeping the rows of TIPO '1'. Raises the
    /// data layer's error (Portuguese, naming the file) when it cannot be read.
    void carrega(const QString &arquivo);
    bool contem(const QString &ano, const QString &codigo, const QString &fonte) const;

private:
    QHash<QString, bool> m_porCodigo;
    QHash<QString, bool> m_porCodigoFonte;
};

/// The register of the bank conciliation and regularisation items kept for
/// the court (CONCILIACAO_QZ, REGULARIZACAO_QZ): generating a month from
/// the accounting product's conciliation procedures, deleting a month, and
/// saving the user's renumbering and notes. No widgets: the form
/// TFrmConcilia_Novo asks the questions and shows the outcome.
class ConciliacaoBancaria
{
public:
    explicit ConciliacaoBancaria(data::Connection *conexao);

    /// The account resolution of an item: the chart account's digits and the
    /// current account's letters and digits, when the court code is in the
    /// court chart for the exercise.
    void RetornaContaCorrente(const QString &conta, const QString &codigoKvo, const QString &descricao,
                              const QString &contaCorrente, const QString &fonte);
    QString VarContaContabil;
    QString CCorrenteKVO;

    void definePlano(const PlanoContasTribunal *plano, const QString &exercicio);

    /// The entity condition on `coluna` with its values bound in `p`
    /// (FILTRO_MENSAL_ENTIDADE): one entity, or the list in scope.
    static QString filtroEntidade(const QString &coluna, const PeriodoConciliacao &periodo, data::Params &p);
    /// The condition that the chart account has a court code (FILTRO_CONTA), or nothing.
    static QString filtroConta(bool soRelacionadas, const QString &coluna);

    /// The conciliation type of a group of the product's conciliation.
    static QString tipoDoGrupo(int grupo);

    /// Replaces the month's conciliation items of the entities in scope.
    /// Runs in a transaction of its own unless one is open; the bank
    /// accounts met are added to `contas`. Throws on failure (rolled back).
    /// Returns the number of items stored.
    int geraConciliacao(const PeriodoConciliacao &periodo, bool soRelacionadas, QStringList &contas);
    /// Replaces the month's regularisation items of the entities in scope.
    int geraRegularizacao(const PeriodoConciliacao &periodo, bool soRelacionadas);
    /// Deletes the items of both tables of the month for the entities in scope.
    void excluiMes(const PeriodoConciliacao &periodo);

    /// The datasets the form shows, loaded for the period.
    void carregaConciliacao(data::ClientDataSet &cds, const PeriodoConciliacao &periodo);
    void carregaVinculadas(data::ClientDataSet &cds);
    void carregaRegularizacao(data::ClientDataSet &cds, const PeriodoConciliacao &periodo);

    /// Edits of the loaded datasets not saved yet.
    static bool temPendencias(const data::ClientDataSet &conciliacao, const data::ClientDataSet &regularizacao);
    /// Saves the new sequence numbers (relinking the regularisation items of
    /// the same entity from the old number to the new), the regularisation
    /// edits and their notes, in one transaction. Throws on failure (rolled
    /// back); returns false when nothing was pending.
    bool grava(data::ClientDataSet &conciliacao, data::ClientDataSet &regularizacao);

private:
    // The account resolution of a row with BALCO, CODIGO_KVO, RECUR, CONTA_CORRENTE and FONCODIGO.
    void resolveContas(const data::DataSet &linha);
    void abre(data::ClientDataSet &cds, const QString &sql, const data::Params &p);

    data::Connection *m_conexao;
    const PlanoContasTribunal *m_plano = nullptr;
    QString m_exercicio;
};

} // namespace kvo
