#include "core/Acesso.h"

#include "core/Instalacao.h"
#include "core/TEvCriptografa.h"
#include "core/Tdm.h"
#include "core/data/SqlQuery.h"

namespace kvo {

bool chaveCifraConfigurada()
{
    return !instalacao::valor(instalacao::ChaveCifra).isEmpty();
}

std::optional<QString> confirmaUsuario(const QString &login, const QString &codigo)
{
    if (!chaveCifraConfigurada() || login.trimmed().isEmpty() || codigo.isEmpty())
        return std::nullopt;
    TEvCriptografa cifra;
    cifra.setText(codigo);
    data::SqlQuery q(dm->Conexao, QStringLiteral("SELECT NOME FROM SENHA WHERE UPPER(TRIM(NOME)) = :LOGIN AND ") +
                                      condicaoBytes(QStringLiteral("CODIGO"), QStringLiteral("CODIGO")));
    q.setParam(QStringLiteral("LOGIN"), login.trimmed().toUpper());
    q.setParam(QStringLiteral("CODIGO"), cifra.CriptoBytes());
    q.open();
    std::optional<QString> nome;
    if (!q.eof())
        nome = q.fieldByName(QStringLiteral("NOME")).asString().trimmed();
    q.close();
    return nome;
}

} // namespace kvo
