/*
 * Defines the session globals and recognises administrator logins by exact, case-sensitive
 * comparison with two names.
 */
#include "core/Sessao.h"

namespace kvo {

QString SessaoCodigoUsuario;
QString SessaoLogin;
QString SessaoNomeUsuario;
bool EntidadeUnica = false;
QString CodigoEntidadeUnica;

bool loginAdministrador()
{
    return SessaoLogin == u"MASTER" || SessaoLogin == u"ADMIN";
}

} // namespace kvo
