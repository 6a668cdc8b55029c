#include "app/Modulos.h"

#include <QHash>

#include <vector>

namespace kvo {

namespace {

QHash<QString, Modulo> &modulos()
{
    static QHash<QString, Modulo> m;
    return m;
}

std::vector<std::function<bool()>> &ocupacoes()
{
    static std::vector<std::function<bool()>> o;
    return o;
}

} // namespace

void registraModulo(const QString &botao, Modulo modulo)
{
    modulos().insert(botao, std::move(modulo));
}

const Modulo *moduloDoBotao(const QString &botao)
{
    const auto it = modulos().constFind(botao);
    return it == modulos().constEnd() ? nullptr : &it.value();
}

void registraOcupacao(std::function<bool()> ocupado)
{
    ocupacoes().push_back(std::move(ocupado));
}

bool algumModuloOcupado()
{
    for (const auto &o : ocupacoes())
        if (o && o())
            return true;
    return false;
}

} // namespace kvo
