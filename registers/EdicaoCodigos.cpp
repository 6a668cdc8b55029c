/*
 * Guards and saves edits of the code registers. The entity functions turn the user's rights into a
 * list or an SQL condition. For saving, preparaGravacao must first hook a dataset so that applied
 * rows are collected; salvaRegistro then applies the pending changes in one transaction and writes
 * the audit rows after it succeeds.
 */
#include "registers/EdicaoCodigos.h"

#include "core/Formatacao.h"
#include "core/Messages.h"
#include "core/Sessao.h"
#include "core/TDmPermissao.h"
#include "core/Tdm.h"
#include "core/TratamentoErros.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/DataErrors.h"
#include "core/data/Provider.h"
#include "core/data/SqlQuery.h"

#include <algorithm>

namespace kvo {

namespace {

// The changes a save applied, held until its transaction commits: a rolled
// back save leaves no audit row.
class GravacaoRegistro : public QObject
{
public:
    // The parent owns the object, so it lives exactly as long as the dataset it is created for.
    GravacaoRegistro(const QString &tabela, QObject *pai)
        : QObject(pai)
        , tabela(tabela)
    {}
    QString tabela;
    QList<data::DeltaRecord> aplicadas;
};

// The rights are read at each check, so they are the user's as they stand.
bool usuarioLimitado()
{
    TDmPermissao permissao;
    return permissao.Verifica_Permissao_Entidade();
}

} // namespace

bool exigeDireitoContas()
{
    if (loginAdministrador())
        return true;
    TDmPermissao permissao;
    permissao.InserePermissao();
    if (permissao.Verifica_permissao(QStringLiteral("CONTAS")))
        return true;
    showMessage(QStringLiteral("Atenção"),
                QStringLiteral("Usuário sem permissão para o Módulo Contas.\rOs relacionamentos com os códigos do "
                               "SIGFIS só podem ser alterados por quem tem acesso a esse Módulo."),
                MessageIcon::Warning);
    return false;
}

QList<EntidadePermitida> entidadesDoUsuario(bool *todas)
{
    const bool limitado = usuarioLimitado();
    // `todas` is optional and reports the missing restriction, not the size of the list: a limited
    // user gets false even if the list holds every entity.
    if (todas)
        *todas = !limitado;
    data::SqlQuery q(dm->Conexao);
    if (limitado) {
        TDmPermissao permissao;
        const ConsultaSql c = permissao.Get_Select_Entidade(QString());
        q.setSql(c.sql);
        q.params() = c.parametros;
    } else {
        q.setSql(QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY NOME"));
    }
    QList<EntidadePermitida> r;
    for (q.open(); !q.eof(); q.next())
        r.append(
            {q.fieldByName(QStringLiteral("EMPRESA")).asInteger(), q.fieldByName(QStringLiteral("NOME")).asString()});
    q.close();
    // The unrestricted query already sorts by name in SQL; the limited one is sorted here. This
    // compares character codes, so accented initials come after Z.
    if (limitado)
        std::stable_sort(r.begin(), r.end(),
                         [](const EntidadePermitida &a, const EntidadePermitida &b) { return a.nome < b.nome; });
    return r;
}

FiltroSql filtroEntidadesDoUsuario(const QString &coluna)
{
    if (!usuarioLimitado())
        return {};
    QVariantList codigos;
    for (const EntidadePermitida &e : entidadesDoUsuario())
        codigos << e.codigo;
    // An empty filter means no restriction, so a limited user without entities needs a condition
    // that matches no row.
    if (codigos.isEmpty())
        return {QStringLiteral("1 = 0"), {}};
    return FiltroGrupoEntidades(coluna, codigos, QStringLiteral("ent"));
}

// Call it once per dataset, with its provider already set: each call adds another collector and
// points the callback at the new one.
void preparaGravacao(data::ClientDataSet &cds, const QString &tabela)
{
    auto *gravacao = new GravacaoRegistro(tabela, &cds);
    cds.onReconcileError = [](data::ClientDataSet &, const data::DatabaseError &e, data::UpdateKind,
                              const data::DeltaRecord &, data::ReconcileAction &acao) {
        // The error is shown and the row skipped, so the remaining rows are still tried and
        // salvaRegistro sees the failure in the error count.
        TrataErroBanco(e);
        acao = data::ReconcileAction::Skip;
    };
    cds.provider()->afterUpdateRecord = [gravacao](const data::DeltaRecord &d) { gravacao->aplicadas << d; };
}

bool salvaRegistro(data::ClientDataSet &cds)
{
    // Posts an edit still open in the dataset, so that it counts among the changes below.
    cds.checkBrowseMode();
    auto *gravacao = cds.findChild<GravacaoRegistro *>(QString(), Qt::FindDirectChildrenOnly);
    // Drops rows left from an earlier attempt that ended in an exception and so never reached the
    // clearing at the end.
    if (gravacao)
        gravacao->aplicadas.clear();
    data::Connection &conexao = *dm->Conexao;
    // No pending change counts as success. The -1 sets no error limit, so one run reports each
    // failing row, and a single error makes the result false.
    const bool ok = conexao.withTransaction([&cds] { return cds.changeCount() == 0 || cds.applyUpdates(-1) == 0; });
    if (gravacao) {
        if (ok)
            for (const data::DeltaRecord &d : std::as_const(gravacao->aplicadas))
                dm->Contas_Log(SessaoLogin, gravacao->tabela, d.kind(), d);
        gravacao->aplicadas.clear();
    }
    return ok;
}

bool mesmosDigitos(const QString &a, const QString &b)
{
    const QString da = SoDigitos(a);
    // Two texts without digits do not count as equal, so blank codes never match each other.
    return !da.isEmpty() && da == SoDigitos(b);
}

} // namespace kvo
