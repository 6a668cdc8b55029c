/*
 * Sets up the shared database connection and the datasets built on it, and answers questions about
 * configuration, entity locks, report headers and user rights. The constructor only wires hooks
 * and query texts. The connection opens when DataModuleCreate opens QrCliente, and the
 * beforeConnect hook then tests the database file and fills in the settings. The rights queries
 * encipher the session's user code in Crip and compare it with PERMISSAO.CODIGO.
 * FiltroGrupoEntidades and ExecutaComando go through the global dm, so a Tdm must exist before
 * they are called.
 */
#include "core/Tdm.h"

#include "core/Caminhos.h"
#include "core/Encerramento.h"
#include "core/Instalacao.h"
#include "core/Messages.h"
#include "core/Sessao.h"
#include "core/TCadCli.h"
#include "core/TEvCriptografa.h"
#include "core/TdmLog.h"
#include "core/TratamentoErros.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/DataErrors.h"
#include "core/data/SqlQuery.h"
#include "core/platform/IniFile.h"

#include <QFile>

namespace kvo {

Tdm *dm = nullptr;

data::ConnectionSettings configuracaoBanco(const QString &tipo, const QString &arquivo)
{
    data::ConnectionSettings s;
    // The file name is appended as it is, so the folder from RetornaCaminho has to end in its
    // separator.
    s.databaseName = RetornaCaminho(tipo) + arquivo;
    s.userName = instalacao::usuarioBanco();
    s.password = instalacao::senhaBanco();
    s.roleName = instalacao::papelBanco();
    s.clientLibrary = IniFile::read(ArquivoQiraIni(), u"QIRA", u"DLL");
    return s;
}

namespace {

// With ANO set to 2024 the name is QIRA2024.FDB.
QString arquivoDoBanco()
{
    return QStringLiteral("QIRA") + IniFile::read(ArquivoQiraIni(), u"QIRA", u"ANO") + QStringLiteral(".FDB");
}

} // namespace

bool TestaConexaoBanco(const QString &arquivo, const QString &tipo)
{
    try {
        QString t = tipo;
        const qsizetype d = t.indexOf(u'D');
        if (d >= 0)
            t[d] = u'B';
        data::Connection teste(configuracaoBanco(t, arquivo));
        teste.open();
        teste.close();
        return true;
    } catch (...) {
        return false;
    }
}

Tdm::Tdm(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("dm"));
    dm = this;
    InstalaTratamentoExcecao();
    Conexao = new data::Connection(this);
    Conexao->setObjectName(QStringLiteral("Conexao"));
    Conexao->beforeConnect = [this](data::Connection &c) { preparaConexao(c); };
    // CadCli is still null at the first connect, because DataModuleCreate creates it only after
    // QrCliente is open. Later connects hand the connection over to it.
    Conexao->afterConnect = [this](data::Connection &c) {
        if (CadCli)
            CadCli->setContextoDB(&c);
    };
    // This hook lives outside the module but captures it, so the destructor has to clear it.
    defineReconexao([this] { Conexao->reconnect(); });
    // Rules of the error translator read through a connection of their own.
    defineLeituraAvulsa([](const QString &sql, const data::Params &parametros) -> std::optional<QVariantList> {
        data::Connection avulsa(configuracaoBanco(QStringLiteral("B"), arquivoDoBanco()));
        data::SqlQuery q(&avulsa, sql);
        q.params() = parametros;
        q.open();
        // Only the first row is returned. A query without rows gives an empty list, not an empty
        // optional.
        QVariantList linha;
        if (!q.eof())
            for (int i = 0; i < q.fieldCount(); ++i)
                linha << q.field(i).value();
        q.close();
        avulsa.close();
        return linha;
    });
    m_passoEncerrar = aoEncerrar([this] {
        if (Conexao && Conexao->inTransaction())
            Conexao->rollback();
    });

    QrCliente = novoCds(QStringLiteral("QrCliente"), QStringLiteral("SELECT * FROM CADCLI"));
    CdsCli = novoCds(QStringLiteral("CdsCli"), QStringLiteral("SELECT * FROM CADCLI"));
    cdscliente = novoCds(QStringLiteral("cdscliente"),
                         QStringLiteral("SELECT C.*, E.NOME AS ENTIDADENOME, E.ENDERECO, E.BAIRRO FROM CADCLI C "
                                        "LEFT JOIN TABEMPRESA E ON E.EMPRESA = C.EMPRESA"));
    QrLogo = new data::SqlQuery(Conexao, QStringLiteral("select * from logo"), this);
    QrLogo->setObjectName(QStringLiteral("QrLogo"));
    CdsLogo = novoCds(QStringLiteral("CdsLogo"), QStringLiteral("select * from logo"));
    QrEntidade = novoCds(QStringLiteral("QrEntidade"),
                         QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"));
    CdsResponsavel =
        novoCds(QStringLiteral("CdsResponsavel"),
                QStringLiteral("SELECT * FROM RESPONSAVEIS WHERE EMPRESA = :EMPRESA AND CODIGO = :CODIGO"));
    CdsResponsavel->provider()->setUpdateMode(data::UpdateMode::WhereChanged);
    CdsResponsavel->onNewRecord = [](data::ClientDataSet &c) {
        c.fieldByName(QStringLiteral("CODIGO")).setAsInteger(0);
    };
    CdsResponsavel->onPostError = [](data::ClientDataSet &, const data::DataError &e, data::DataAction &) {
        TrataErroBanco(e.message());
    };
    CdsResponsavel->onReconcileError = [](data::ClientDataSet &, const data::DatabaseError &, data::UpdateKind kind,
                                          const data::DeltaRecord &, data::ReconcileAction &acao) {
        acao = kind == data::UpdateKind::Delete ? data::ReconcileAction::Cancel : data::ReconcileAction::Correct;
    };
    CdsConfig_QIRA = novoCds(QStringLiteral("CdsConfig_QIRA"),
                             QStringLiteral("SELECT MODULO, PARAMETRO, DESCRICAO, VALOR, TIPO, VALORESVALIDOS, "
                                            "DETALHAMENTO FROM CONFIG_QIRA WHERE MODULO = :MODULO AND "
                                            "PARAMETRO = :PARAMETRO"));
    CdsXML = new data::ClientDataSet(this);
    CdsXML->setObjectName(QStringLiteral("CdsXML"));
    QRLOG = new data::SqlQuery(Conexao, this);
    QRLOG->setObjectName(QStringLiteral("QRLOG"));
    QrAtualiza = new data::SqlQuery(Conexao, this);
    QrAtualiza->setObjectName(QStringLiteral("QrAtualiza"));
    QRAUX4 = new data::SqlQuery(Conexao, this);
    QRAUX4->setObjectName(QStringLiteral("QRAUX4"));
    Crip = new TEvCriptografa(this);
    Crip->setObjectName(QStringLiteral("Crip"));
}

Tdm::~Tdm()
{
    // The clean-up step points at this module: it goes with it.
    removeAoEncerrar(m_passoEncerrar);
    // CadCli was given Conexao, so it goes first, while the connection still exists: Conexao is a
    // child object and is deleted only later, by the QObject destructor.
    CadCli.reset();
    defineReconexao(nullptr);
    defineLeituraAvulsa(nullptr);
    if (dm == this)
        dm = nullptr;
}

// The new dataset belongs to this module, which deletes it, and nothing here opens it. An empty
// sql leaves the command text unset.
data::ClientDataSet *Tdm::novoCds(const QString &nome, const QString &sql)
{
    auto *c = new data::ClientDataSet(this);
    c->setObjectName(nome);
    c->setConnection(Conexao);
    if (!sql.isEmpty())
        c->setCommandText(sql);
    return c;
}

void Tdm::preparaConexao(data::Connection &c)
{
    const QString arquivo = arquivoDoBanco();
    // The test opens a connection of its own, which has no beforeConnect hook and so cannot come
    // back into this method. It reads "D" as "B", which is the folder configured below.
    if (!TestaConexaoBanco(arquivo, QStringLiteral("D"))) {
        MessageRequest r;
        r.caption = QStringLiteral("Erro na Base de Dados");
        r.text = QStringLiteral("Base de Dados do sistema não encontrada !!! O Sistema será finalizado.");
        r.icon = MessageIcon::Error;
        messageService().show(r);
        encerraPrograma(1);
    }
    c.setSettings(configuracaoBanco(QStringLiteral("B"), arquivo));
}

void Tdm::DataModuleCreate()
{
    // This has to come first: opening the dataset makes Conexao connect, and TCadCli is then built
    // on an open connection.
    QrCliente->open();
    if (!CadCli)
        CadCli = std::make_unique<TCadCli>(Conexao, -1);
    DMExercicio = CadCli->Exercicio;

    // The court chart cache is made once per installation from the table
    // delivered with the auxiliary tables.
    const QString td = RetornaCaminho(QStringLiteral("TD"));
    // Only a missing file starts the build, so a changed source table is picked up only after the
    // cached file is deleted.
    if (!QFile::exists(td + ArqPlanoXML)) {
        try {
            CdsXML->close();
            CdsXML->setCommandText(QString());
            CdsXML->loadFromFile(td + QStringLiteral("PLANO_CONTAS_QZ_2013.XML"));
            CdsXML->saveToFile(td + ArqPlanoXML, data::PacketFormat::Binary);
            CdsXML->close();
        } catch (const std::exception &e) {
            // When loading fails, saveToFile is not reached, so the cache file stays missing and
            // the next call tries again.
            trataExcecaoGlobal(this, e);
        }
    }
}

QString Tdm::RETORNA_PARAMETRO(const QString &modulo, const QString &parametro)
{
    CdsConfig_QIRA->close();
    CdsConfig_QIRA->setParam(QStringLiteral("MODULO"), modulo);
    CdsConfig_QIRA->setParam(QStringLiteral("PARAMETRO"), parametro);
    CdsConfig_QIRA->open();
    // A missing row and a blank VALOR both come back as empty text, so callers cannot tell them
    // apart.
    const QString v = CdsConfig_QIRA->isEmpty()
                          ? QString()
                          : CdsConfig_QIRA->fieldByName(QStringLiteral("VALOR")).asString().trimmed();
    CdsConfig_QIRA->close();
    return v;
}

// The month of TRAVADIARIO and the months before it are locked. With month 3, read as "03", a mes
// of "2" or "3" is refused and "4" passes. A mes that is not a number converts to 0 and so counts
// as locked whenever a lock month is set.
bool Tdm::TRAVA_ENTIDADE(const QString &empresa, const QString &mes)
{
    QRAUX4->close();
    QRAUX4->setSql(QStringLiteral("SELECT EXTRACT(MONTH FROM TRAVADIARIO) AS MES FROM TABEMPRESA WHERE EMPRESA = "
                                  ":EMPRESA"));
    QRAUX4->setParam(QStringLiteral("EMPRESA"), empresa.trimmed());
    QRAUX4->open();
    // Stays "00", meaning no lock, when the entity is missing or its TRAVADIARIO is null.
    QString lido = QStringLiteral("00");
    if (!QRAUX4->eof() && !QRAUX4->fieldByName(QStringLiteral("MES")).isNull())
        lido = QStringLiteral("%1").arg(QRAUX4->fieldByName(QStringLiteral("MES")).asInteger(), 2, 10, QChar(u'0'));
    QRAUX4->close();
    if (lido == u"00" || lido.trimmed().isEmpty())
        return false;
    if (lido.toInt() < mes.trimmed().toInt())
        return false;
    MessageRequest r;
    r.caption = QStringLiteral("Procedimento Bloqueado");
    r.text = QStringLiteral("Mês já fechado ou enviado ao KVO!!!");
    r.icon = MessageIcon::Error;
    messageService().show(r);
    return true;
}

QString Tdm::Retorna_Entidade(const QString &campo, int empresa)
{
    // Read at every call: a header never shows a row changed since the last print.
    if (!QrCliente->isActive())
        QrCliente->open();
    if (campo == u"CIDADE")
        return QrCliente->fieldByName(QStringLiteral("CID")).asString();
    if (campo != u"NOME" && campo != u"ENDERECO" && campo != u"CNPJ")
        return QString();
    data::SqlQuery ent(Conexao,
                       QStringLiteral("SELECT NOME, ENDERECO, CGC, MNOME FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"));
    ent.setParam(QStringLiteral("EMPRESA"), empresa);
    ent.open();
    // A missing entity row counts like one whose MNOME is not "T": name and address come from the
    // client, and the CNPJ stays empty.
    const bool propria = !ent.eof() && ent.value(QStringLiteral("MNOME")).toString() == u"T";
    if (campo == u"NOME")
        return propria ? ent.value(QStringLiteral("NOME")).toString()
                       : QrCliente->fieldByName(QStringLiteral("CLNT1")).asString();
    if (campo == u"ENDERECO")
        return propria ? ent.value(QStringLiteral("ENDERECO")).toString()
                       : QrCliente->fieldByName(QStringLiteral("ENDERE")).asString();
    return propria ? ent.value(QStringLiteral("CGC")).toString() : QString();
}

void Tdm::Contas_Log(const QString &usuario, const QString &tabela, data::UpdateKind tipo,
                     const data::DeltaRecord &registro)
{
    if (dmLog)
        dmLog->GravaLogDB(usuario, tabela, tipo, registro);
}

// A user other than MASTER needs a rights row for each entity in TABEMPRESA. With entities 1, 2
// and 3 and rights rows for 1, 2 and 2 again, the distinct count is 2 against a total of 3, so the
// answer is false. An empty TABEMPRESA also gives false.
bool Tdm::permissaoConsolidado()
{
    if (SessaoNomeUsuario == u"MASTER")
        return true;
    // The bytes bound below are derived from this text. Crip is shared by the rights methods, so
    // each sets its text again before using CriptoBytes.
    Crip->setText(SessaoCodigoUsuario);
    const int total = Conexao->selectValue(QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA"), {}).toInt();
    // Distinct entities, so that repeated rights rows cannot stand for
    // entities the user lacks.
    const int permitidas =
        Conexao
            ->selectValue(
                QStringLiteral("SELECT COUNT(DISTINCT E.EMPRESA) FROM TABEMPRESA E JOIN PERMISSAO P ON "
                               "P.OPCAO = CAST(E.EMPRESA AS VARCHAR(20)) WHERE P.MODULO = 'CONTAS_ENT' AND ") +
                    condicaoBytes(QStringLiteral("P.CODIGO"), QStringLiteral("CODIGO")),
                data::Params{{QStringLiteral("CODIGO"), Crip->CriptoBytes()}})
            .toInt();
    return total != 0 && permitidas == total;
}

QStringList Tdm::entidadesPermitidas()
{
    QStringList r;
    data::SqlQuery q(Conexao);
    if (SessaoNomeUsuario == u"MASTER") {
        q.setSql(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE EMPRESA >= 0"));
    } else {
        Crip->setText(SessaoCodigoUsuario);
        // OPCAO is compared as text, so the entity number is cast first: entity 12 matches '12'
        // but not '012'.
        q.setSql(QStringLiteral("SELECT E.EMPRESA FROM TABEMPRESA E JOIN PERMISSAO P ON P.OPCAO = CAST(E.EMPRESA AS "
                                "VARCHAR(20)) WHERE P.MODULO = 'CONTAS_ENT' AND ") +
                 condicaoBytes(QStringLiteral("P.CODIGO"), QStringLiteral("CODIGO")));
        q.setParam(QStringLiteral("CODIGO"), Crip->CriptoBytes());
    }
    for (q.open(); !q.eof(); q.next())
        r << q.field(0).asString();
    q.close();
    return r;
}

// A group counts only when the user may see all its members, which the query puts as a double
// negative: there is no member for which there is no rights row. A group of entities 1 and 2 is
// listed for a user with rights to both and left out for one with rights to 1 alone. The joins
// also drop groups without members, while MASTER gets those too.
QStringList Tdm::grupoEntPermitidas()
{
    QStringList r;
    data::SqlQuery q(Conexao);
    if (SessaoNomeUsuario == u"MASTER") {
        q.setSql(QStringLiteral("SELECT GRUPO FROM TABEMPGRUPO"));
    } else {
        const QStringList permitidas = entidadesPermitidas();
        Crip->setText(SessaoCodigoUsuario);
        // Groups with a permitted member and no member outside the permitted
        // entities.
        q.setSql(QStringLiteral("SELECT DISTINCT G.GRUPO FROM TABEMPGRUPO G JOIN TABEMPREL R ON R.GRUPO = G.GRUPO "
                                "JOIN PERMISSAO P ON P.OPCAO = CAST(R.EMPRESA AS VARCHAR(20)) AND P.MODULO = "
                                "'CONTAS_ENT' AND ") +
                 condicaoBytes(QStringLiteral("P.CODIGO"), QStringLiteral("CODIGO")) +
                 QStringLiteral(" WHERE NOT EXISTS (SELECT 1 FROM TABEMPREL R2 WHERE R2.GRUPO = G.GRUPO AND NOT "
                                "EXISTS (SELECT 1 FROM PERMISSAO P2 WHERE P2.MODULO = 'CONTAS_ENT' AND P2.OPCAO = "
                                "CAST(R2.EMPRESA AS VARCHAR(20)) AND ") +
                 condicaoBytes(QStringLiteral("P2.CODIGO"), QStringLiteral("CODIGO")) + QStringLiteral("))"));
        q.setParam(QStringLiteral("CODIGO"), Crip->CriptoBytes());
        // Without a permitted entity no group can qualify, so the query is not run.
        if (permitidas.isEmpty())
            return r;
    }
    for (q.open(); !q.eof(); q.next())
        r << q.field(0).asString();
    q.close();
    return r;
}

FiltroSql FiltroGrupoEntidades(const QString &prefixo, const QString &grupo)
{
    QVariantList entidades;
    data::SqlQuery *q = dm->QRAUX4;
    q->close();
    q->setSql(QStringLiteral("SELECT EMPRESA FROM TABEMPREL WHERE GRUPO = :GRUPO"));
    // Parameters left by the previous user of this scratch query are dropped before GRUPO is set.
    q->params().clear();
    q->setParam(QStringLiteral("GRUPO"), grupo.trimmed());
    for (q->open(); !q->eof(); q->next())
        entidades << q->field(0).value();
    q->close();
    return FiltroGrupoEntidades(prefixo, entidades);
}

bool ExecutaComando(const QString &sql, const data::Params &parametros)
{
    // Connecting is inside the try as well, so a database that cannot be reached gives false just
    // like a failing statement. A caller that needs the reason cannot get it from here.
    try {
        dm->Conexao->ensureOpen();
        dm->Conexao->execute(sql, parametros);
        return true;
    } catch (const std::exception &) {
        return false;
    }
}

bool ExecutaComando(const QString &sql)
{
    return ExecutaComando(sql, data::Params());
}

// Date and time come from the database server in one select, so rows written from different
// machines share one clock. That select runs on the connection of query, which must therefore have
// one before the call. Long texts are cut: a codigo of 45 characters loses its last 5.
void GravaLog(data::SqlQuery *query, const QString &acao, const QString &tipo, const QString &codigo)
{
    data::Connection *c = query->connection();
    data::SqlQuery agora(c, QStringLiteral("SELECT CURRENT_DATE AS DATA, CURRENT_TIME AS HORA FROM RDB$DATABASE"));
    agora.open();
    const QVariant data = agora.fieldByName(QStringLiteral("DATA")).value();
    const QVariant hora = agora.fieldByName(QStringLiteral("HORA")).value();
    agora.close();
    // The user name comes from the ini file, not from the session, and falls back to ADMIN.
    const QString usuario = IniFile::read(ArquivoQiraIni(), u"LOGIN", u"Usuario", QStringLiteral("ADMIN"));
    // An acao other than I, A or E does not stop the row: it is written with an empty ACAO.
    const QString texto = acao == u"I"   ? QStringLiteral("INCLUIU ")
                          : acao == u"A" ? QStringLiteral("ALTEROU ")
                          : acao == u"E" ? QStringLiteral("EXCLUIU ")
                                         : QString();
    query->close();
    query->setSql(QStringLiteral("INSERT INTO LOG (USUARIO, DATA, HORA, ACAO, TIPO, CODIGO) VALUES (:USUARIO, :DATA, "
                                 ":HORA, :ACAO, :TIPO, :CODIGO)"));
    query->params().clear();
    query->setParam(QStringLiteral("USUARIO"), usuario.left(40));
    query->setParam(QStringLiteral("DATA"), data);
    query->setParam(QStringLiteral("HORA"), hora);
    query->setParam(QStringLiteral("ACAO"), texto);
    query->setParam(QStringLiteral("TIPO"), tipo.left(50));
    query->setParam(QStringLiteral("CODIGO"), codigo.left(40));
    query->execute();
}

} // namespace kvo
