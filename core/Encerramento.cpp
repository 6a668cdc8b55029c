#include "core/Encerramento.h"

#include <cstdlib>
#include <map>

namespace kvo {

namespace {

std::map<int, std::function<void()>> &passos()
{
    static std::map<int, std::function<void()>> p;
    return p;
}

std::function<void(int)> &saida()
{
    static std::function<void(int)> s;
    return s;
}

int proximoId = 1;

} // namespace

int aoEncerrar(std::function<void()> passo)
{
    const int id = proximoId++;
    passos()[id] = std::move(passo);
    return id;
}

void removeAoEncerrar(int id)
{
    passos().erase(id);
}

int passosAoEncerrar()
{
    return int(passos().size());
}

void defineSaidaDoPrograma(std::function<void(int)> s)
{
    saida() = std::move(s);
}

void encerraPrograma(int codigo)
{
    // Each step runs once even when a step ends the program again.
    auto copia = passos();
    passos().clear();
    for (auto &[id, passo] : copia) {
        try {
            passo();
        } catch (...) {
        }
    }
    if (saida())
        saida()(codigo);
    std::exit(codigo);
}

} // namespace kvo
