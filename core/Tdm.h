#pragma once

#include "core/FiltrosSql.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

namespace kvo {

namespace data {
class ClientDataSet;
class Connection;
class DeltaRecord;
class Params;
class SqlQuery;
struct ConnectionSettings;
enum class UpdateKind;
} // namespace data

class TCadCli;
class TEvCriptografa;

/// The main data module: the connection to the accounting database of the
/// exercise, the client record, the datasets many modules share, scratch
/// datasets, the names of the court code-table files, and helpers on
/// entities, configuration parameters and the simple log table. Created
/// first, lives until the program ends; reachable through `dm`.
class Tdm : public QObject
{
    Q_OBJECT
public:
    explicit Tdm(QObject *parent = nullptr);
    ~Tdm() override;

    /// Opens the client row (the first connect), creates the client record
    /// and builds the chart-of-accounts cache when it is missing.
    void DataModuleCreate();

    data::Connection *Conexao = nullptr;
    std::unique_ptr<TCadCli> CadCli;
    bool AbreDesenv = false;
    QString DMExercicio;

    const QString ArqConfPlanoXML = QStringLiteral("CONFIG_PLANO_CONTAS_QZ_2013.XML");
    const QString ArqPlanoPadraoXML = QStringLiteral("PLANO_PADRAO_QZ.XML");
    const QString ArqPlanoXML = QStringLiteral("PLANO_CONTAS_QZ.XML");
    const QString ArqEspRecXML = QStringLiteral("ESP_RECEITA_QZ_2013.XML");
    const QString ArqEspDesXML = QStringLiteral("ESP_DESPESA_QZ_2013.XML");
    const QString ArqFontRecXML = QStringLiteral("FONTE_RECURSO_QZ_2013.XML");

    // Shared datasets.
    data::ClientDataSet *QrCliente = nullptr;      ///< every column of CADCLI
    data::ClientDataSet *CdsCli = nullptr;         ///< the same, for report models and editors
    data::ClientDataSet *cdscliente = nullptr;     ///< CADCLI with its entity's name and address
    data::ClientDataSet *CdsLogo = nullptr;        ///< every row of LOGO
    data::SqlQuery *QrLogo = nullptr;              ///< "select * from logo"
    data::ClientDataSet *QrEntidade = nullptr;     ///< EMPRESA, NOME of the entity of parameter EMPRESA
    data::ClientDataSet *CdsResponsavel = nullptr; ///< RESPONSAVEIS row of EMPRESA and CODIGO
    data::ClientDataSet *CdsConfig_QIRA = nullptr; ///< rows of CONFIG_QIRA
    data::ClientDataSet *CdsXML = nullptr;         ///< loaded from code-table files
    data::SqlQuery *QRLOG = nullptr;               ///< the insert of GravaLog

    // Scratch datasets: whoever uses one last owns its content.
    data::SqlQuery *QrAtualiza = nullptr;
    data::SqlQuery *QRAUX4 = nullptr;

    /// Cipher of the entity methods (the session's user code).
    TEvCriptografa *Crip = nullptr;

    /// VALOR of the CONFIG_QIRA row of that module and parameter, trimmed;
    /// empty when there is none.
    QString RETORNA_PARAMETRO(const QString &modulo, const QString &parametro);
    /// True, after telling the user, when the entity's journal is locked for
    /// that month (only the month of TRAVADIARIO is compared).
    bool TRAVA_ENTIDADE(const QString &empresa, const QString &mes);
    /// The entity header of every report: "NOME", "ENDERECO", "CNPJ" of the
    /// entity when its TABEMPRESA row has MNOME exactly "T", else the
    /// client's name and address and an empty CNPJ (a consolidated header
    /// never carries one body's tax number); "CIDADE" is always the client's
    /// city. Any other field gives an empty text.
    QString Retorna_Entidade(const QString &campo, int empresa);

    /// Hands a change applied by a register to the audit log.
    void Contas_Log(const QString &usuario, const QString &tabela, data::UpdateKind tipo,
                    const data::DeltaRecord &registro);

    /// Whether the user may choose all entities together.
    bool permissaoConsolidado();
    /// Entity codes the user may choose.
    QStringList entidadesPermitidas();
    /// Entity groups the user may choose.
    QStringList grupoEntPermitidas();

private:
    void preparaConexao(data::Connection &c);
    data::ClientDataSet *novoCds(const QString &nome, const QString &sql);

    int m_passoEncerrar = 0; // the clean-up step run when the program ends at once
};

/// The main data module.
extern Tdm *dm;

/// What every connection to the exercise's database shares: the folder of
/// `tipo` followed by the file name, the installation's user, password and
/// role, the configured client library.
data::ConnectionSettings configuracaoBanco(const QString &tipo, const QString &arquivo);

/// Whether a connection to that database file can be opened. The folder is
/// that of `tipo` with its first "D" read as "B". Never raises.
bool TestaConexaoBanco(const QString &arquivo, const QString &tipo);

/// The condition over the entities of a group (TABEMPREL), with the codes as
/// bound parameters: "(EMPRESA = :grupo0 OR EMPRESA = :grupo1)". The column
/// is `prefixo` + "EMPRESA" for an empty prefix or a table alias ending in
/// ".", else the prefix itself. A group without entities gives an empty
/// condition.
FiltroSql FiltroGrupoEntidades(const QString &prefixo, const QString &grupo);

/// Runs one statement of the program (never user text: values go as bound
/// parameters) on the main connection, connecting it first when closed;
/// true when it ran, false on any error, which is not shown.
bool ExecutaComando(const QString &sql, const data::Params &parametros);
bool ExecutaComando(const QString &sql);

/// One row in LOG (action "I", "A" or "E") through `query` (QRLOG).
void GravaLog(data::SqlQuery *query, const QString &acao, const QString &tipo, const QString &codigo);

} // namespace kvo
