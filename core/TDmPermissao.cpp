/*
 * Answers which modules and entities the signed-in user may use. InserePermissao turns the user's
 * stored permission text into one row per granted module, and Verifica_permissao looks modules up
 * there, so until it has run only administrators pass. The entity checks query the database on
 * each call instead. Crip_Ent is shared, so each method loads the user code into it just before
 * taking the enciphered bytes.
 */
#include "core/TDmPermissao.h"

#include "core/Sessao.h"
#include "core/TEvCriptografa.h"
#include "core/Tdm.h"
#include "core/Windows1252.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/SqlQuery.h"

namespace kvo {

TDmPermissao *DmPermissao = nullptr;

TDmPermissao::TDmPermissao(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("DmPermissao"));
    CdsPermissao = new data::ClientDataSet(this);
    CdsPermissao->setObjectName(QStringLiteral("CdsPermissao"));
    Crip = new TEvCriptografa(this);
    Crip->setObjectName(QStringLiteral("Crip"));
    Crip_Ent = new TEvCriptografa(this);
    Crip_Ent->setObjectName(QStringLiteral("Crip_Ent"));
}

TDmPermissao::~TDmPermissao()
{
    // The global may already point to another instance; it is cleared just when it still points
    // here.
    if (DmPermissao == this)
        DmPermissao = nullptr;
}

void TDmPermissao::InserePermissao()
{
    Crip_Ent->setText(SessaoCodigoUsuario);
    data::SqlQuery q(dm->Conexao);
    q.setSql(QStringLiteral("SELECT ") + expressaoBytes(QStringLiteral("PERMISSAO")) +
             QStringLiteral(" AS PERMISSAO FROM SENHA WHERE ") +
             condicaoBytes(QStringLiteral("CODIGO"), QStringLiteral("CODIGO")));
    q.setParam(QStringLiteral("CODIGO"), Crip_Ent->CriptoBytes());
    q.open();
    // A user code without a row in SENHA yields empty bytes rather than an error.
    const QByteArray permissao = q.eof() ? QByteArray() : q.fieldByName(QStringLiteral("PERMISSAO")).asBytes();
    q.close();
    Crip->setCriptoBin(DecodificaWindows1252(permissao));
    const QString direitos = Crip->Text();

    CdsPermissao->close();
    // The dataset is rebuilt from nothing, so a second call replaces the rights instead of adding
    // to them.
    CdsPermissao->fieldDefs().clear();
    CdsPermissao->fieldDefs().append(data::FieldDef(QStringLiteral("MODULO"), data::FieldType::String, 100));
    CdsPermissao->setIndexFieldNames(QStringLiteral("MODULO"));
    CdsPermissao->createDataSet();
    const char *const modulos[] = {"CONTAS", "COMPRAS", "PATRIMONIO"};
    // The position decides the module: "SNS" grants CONTAS and PATRIMONIO. A shorter text grants
    // nothing for the positions it lacks.
    for (int i = 0; i < 3; ++i)
        if (direitos.size() > i && direitos[i] == u'S')
            CdsPermissao->appendRecord({QString::fromLatin1(modulos[i])});
}

bool TDmPermissao::Verifica_permissao(const QString &modulo) const
{
    if (loginAdministrador())
        return true;
    if (!CdsPermissao->isActive() || CdsPermissao->isEmpty())
        return false;
    return CdsPermissao->lookupValue(QStringLiteral("MODULO"), {modulo}, QStringLiteral("MODULO")).isValid();
}

// True means that the user is restricted to some entities, not that access is granted. With 5
// entities in TABEMPRESA, 3 permitted give true; 0 or 5 give false, so having no entries counts as
// unrestricted.
bool TDmPermissao::Verifica_Permissao_Entidade()
{
    if (loginAdministrador())
        return false;
    Crip_Ent->setText(SessaoCodigoUsuario);
    const data::Params p{{QStringLiteral("CODIGO"), Crip_Ent->CriptoBytes()}};
    // Permissions come from two tables; taking the entity as text from both lets one that is
    // listed in each count once.
    const int permitidas =
        dm->Conexao
            ->selectValue(
                QStringLiteral("SELECT COUNT(DISTINCT X.EMPRESA) FROM (SELECT TRIM(P.OPCAO) AS EMPRESA FROM "
                               "PERMISSAO P WHERE P.MODULO = 'CONTAS_ENT' AND ") +
                    condicaoBytes(QStringLiteral("P.CODIGO"), QStringLiteral("CODIGO")) +
                    QStringLiteral(" UNION SELECT CAST(S.EMPRESA AS VARCHAR(20)) FROM SENHA_EMPRESA S WHERE ") +
                    condicaoBytes(QStringLiteral("S.CODIGO"), QStringLiteral("CODIGO")) + QStringLiteral(") X"),
                p)
            .toInt();
    const int total = dm->Conexao->selectValue(QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA"), {}).toInt();
    return permitidas > 0 && permitidas < total;
}

ConsultaSql TDmPermissao::Get_Select_Entidade(const QString &entidade)
{
    Crip_Ent->setText(SessaoCodigoUsuario);
    ConsultaSql c;
    // Both EXISTS conditions use the same CODIGO parameter, so it is set once.
    c.sql = QStringLiteral("SELECT E.* FROM TABEMPRESA E WHERE (EXISTS (SELECT 1 FROM PERMISSAO P WHERE ") +
            condicaoBytes(QStringLiteral("P.CODIGO"), QStringLiteral("CODIGO")) +
            QStringLiteral(" AND UPPER(P.MODULO) = 'CONTAS_ENT' AND TRIM(P.OPCAO) = CAST(E.EMPRESA AS VARCHAR(20))) "
                           "OR EXISTS (SELECT 1 FROM SENHA_EMPRESA S WHERE ") +
            condicaoBytes(QStringLiteral("S.CODIGO"), QStringLiteral("CODIGO")) +
            QStringLiteral(" AND S.EMPRESA = E.EMPRESA))");
    c.parametros.set(QStringLiteral("CODIGO"), Crip_Ent->CriptoBytes());
    if (!entidade.trimmed().isEmpty()) {
        c.sql += QStringLiteral(" AND E.EMPRESA = :EMPRESA");
        c.parametros.set(QStringLiteral("EMPRESA"), entidade.trimmed());
    }
    c.sql += QStringLiteral(" ORDER BY E.EMPRESA");
    return c;
}

bool TDmPermissao::entidadePermitida(const QString &entidade)
{
    if (!Verifica_Permissao_Entidade())
        return true;
    // A blank entity must stop here: Get_Select_Entidade would leave out its entity filter, and
    // any permitted entity would make the answer true.
    if (entidade.trimmed().isEmpty())
        return false;
    const ConsultaSql c = Get_Select_Entidade(entidade);
    return dm->Conexao->selectValue(c.sql, c.parametros).isValid();
}

} // namespace kvo
