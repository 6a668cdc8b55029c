#pragma once

#include <QString>

namespace kvo {

/// The program's version: major, minor, release and build joined by ".".
QString VersaoSistema();
/// With a prefix that is not blank: prefix, " (", the version, ")"; with a
/// blank prefix the version alone.
QString VersaoExecutavel(const QString &prefixo = QString());
/// The four version numbers of a Windows executable written one after the
/// other ("800183" for 8.0.0.183); "0" when the file has none.
QString VersaoArquivo(const QString &caminho);

} // namespace kvo
