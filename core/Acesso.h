#pragma once

#include <QString>

#include <optional>

namespace kvo {

/// Confirms a user of the accounting product: the row of SENHA whose name is
/// the login (trimmed, without regard to case) must hold the user code
/// enciphered with the installation's key. Gives the user's name as stored,
/// or nothing when login and code do not match a row.
std::optional<QString> confirmaUsuario(const QString &login, const QString &codigo);

/// Whether the installation's cipher key is set (without it no code can
/// match).
bool chaveCifraConfigurada();

} // namespace kvo
