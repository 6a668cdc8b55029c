/*
 * Keeps two tables keyed by name, one of modules and one of busy tests, which registration fills
 * and the main window consults before it opens a module.
 */
#include "app/Modulos.h"

#include <QHash>

namespace kvo {

namespace {

QHash<QString, Modulo> &modulos()
{
    static QHash<QString, Modulo> m;
    return m;
}

QHash<QString, std::function<bool()>> &ocupacoes()
{
    static QHash<QString, std::function<bool()>> o;
    return o;
}

} // namespace

void registraModulo(const QString &botao, Modulo modulo)
{
    modulos().insert(botao, std::move(modulo));
}

const Modulo *moduloDoBotao(const QString &botao)
{
    // The result points into the table, so it holds only until the next registration.
    const auto it = modulos().constFind(botao);
    return it == modulos().constEnd() ? nullptr : &it.value();
}

void registraOcupacao(const QString &modulo, std::function<bool()> ocupado)
{
    if (ocupado)
        ocupacoes().insert(modulo, std::move(ocupado));
    else
        ocupacoes().remove(modulo);
}

bool algumModuloOcupado()
{
    for (const auto &o : ocupacoes())
        if (o && o())
            return true;
    return false;
}

} // namespace kvo
