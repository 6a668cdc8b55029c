#pragma once

#include <QString>

namespace kvo {

/// The session of the signed-in user, set once at start by the main window.
/// The user code is kept in clear; the rights module enciphers it before
/// every comparison with the rights tables.
extern QString SessaoCodigoUsuario;
extern QString SessaoLogin;
extern QString SessaoNomeUsuario;

/// The accounting product's single-entity selection (registry values MULT
/// and EMPRESA), set once by the main window, read by report forms.
extern bool EntidadeUnica;
extern QString CodigoEntidadeUnica;

/// True for the logins that pass the module and entity checks.
bool loginAdministrador();

} // namespace kvo
