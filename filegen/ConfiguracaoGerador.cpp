/*
 * Locates the generators' settings file, takes the special client's number from it as digits, and
 * reads stored texts as truth values.
 */
#include "filegen/ConfiguracaoGerador.h"

#include "core/Caminhos.h"
#include "core/Formatacao.h"
#include "core/platform/IniFile.h"

namespace kvo::filegen {

bool valorLogico(const QString &texto, bool padrao)
{
    const QString t = texto.trimmed();
    if (t.compare(u"true", Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(u"false", Qt::CaseInsensitive) == 0)
        return false;
    // Any non-zero number is true, so "-1" gives true; empty or non-numeric text leaves ok false
    // and gives padrao.
    bool ok = false;
    const qlonglong n = t.toLongLong(&ok);
    return ok ? n != 0 : padrao;
}

QString ConfiguracaoGerador::arquivo()
{
    return arquivoNaPasta(RetornaCaminho(QStringLiteral("D")), QStringLiteral("KVOQZPARAM.INI"));
}

QString cnpjClienteEspecial(const QString &caminho)
{
    return SoNumeros(IniFile::read(caminho, u"ZOLQA", u"CLIENTE_ESPECIAL"));
}

} // namespace kvo::filegen
