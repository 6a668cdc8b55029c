#pragma once

#include <QString>

namespace kvo::filegen {

/// The generator's settings file KVOQZPARAM.INI of the data folder, section
/// ZOLQA: the choices of the generator forms, kept between sessions (each
/// form's table of controls reads and writes its keys).
struct ConfiguracaoGerador
{
    /// The file's path: KVOQZPARAM.INI in the data folder (kind "D").
    static QString arquivo();
};

/// The tax number (CNPJ digits) of the client whose commitment and tender
/// numbers take the special form; key CLIENTE_ESPECIAL of the settings file,
/// empty when no client is special.
QString cnpjClienteEspecial(const QString &caminho = ConfiguracaoGerador::arquivo());

/// A truth value as the settings file holds it: "true"/"false" in any case,
/// or a number (0 is false); anything else gives `padrao`.
bool valorLogico(const QString &texto, bool padrao);

} // namespace kvo::filegen
