/*
 * Supplies version texts: the program's own comes from KVO_VERSAO, a string literal fixed at build
 * time, while another file's is asked of readFileVersion at each call and falls back to "0".
 */
#include "core/Versao.h"

#include "core/platform/PeVersion.h"

namespace kvo {

QString VersaoSistema()
{
    return QStringLiteral(KVO_VERSAO);
}

QString VersaoExecutavel(const QString &prefixo)
{
    if (prefixo.trimmed().isEmpty())
        return VersaoSistema();
    return prefixo + QStringLiteral(" (") + VersaoSistema() + u')';
}

QString VersaoArquivo(const QString &caminho)
{
    const auto v = readFileVersion(caminho);
    if (!v)
        return QStringLiteral("0");
    return QString::number(v->major()) + QString::number(v->minor()) + QString::number(v->release()) +
           QString::number(v->build());
}

} // namespace kvo
