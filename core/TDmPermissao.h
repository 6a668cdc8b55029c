#pragma once

#include "core/data/Params.h"

#include <QObject>
#include <QString>

namespace kvo {

namespace data {
class ClientDataSet;
}
class TEvCriptografa;

/// A statement and its bound values, for the caller to run.
struct ConsultaSql
{
    QString sql;
    data::Params parametros;
};

/// The session user's rights, read from the accounting product's user
/// tables: module rights (CONTAS, COMPRAS, PATRIMONIO) and the entities the
/// user may see. Administrators ("MASTER", "ADMIN") pass. The user code is
/// enciphered with the product's cipher and compared byte for byte.
class TDmPermissao : public QObject
{
    Q_OBJECT
public:
    explicit TDmPermissao(QObject *parent = nullptr);
    ~TDmPermissao() override;

    data::ClientDataSet *CdsPermissao = nullptr;
    TEvCriptografa *Crip = nullptr;
    TEvCriptografa *Crip_Ent = nullptr;

    /// Loads the session user's module rights.
    void InserePermissao();
    bool Verifica_permissao(const QString &modulo) const;
    /// Whether the user is limited to part of the entities.
    bool Verifica_Permissao_Entidade();
    /// The TABEMPRESA rows the user may see (one entity when `entidade` is not
    /// blank), ordered by EMPRESA.
    ConsultaSql Get_Select_Entidade(const QString &entidade);
    /// Whether the user may see the entity: always when the user is not
    /// limited, else only an entity granted to the user (never a blank one).
    bool entidadePermitida(const QString &entidade);
};

/// The program's rights module.
extern TDmPermissao *DmPermissao;

} // namespace kvo
