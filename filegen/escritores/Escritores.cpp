/*
 * Builds the shared registry of file writers on the first call, letting each group's function add
 * its own writers, and returns that same constant object on later calls.
 */
#include "filegen/Escritor.h"
#include "filegen/escritores/Registros.h"

namespace kvo::filegen {

const RegistroEscritores &escritoresDoPrograma()
{
    static const RegistroEscritores todos = [] {
        RegistroEscritores r;
        registraCadastros(r);
        registraContas(r);
        registraOrcamento(r);
        registraReceitas(r);
        registraLicitacoes(r);
        registraDespesas(r);
        registraDocumentos(r);
        registraContratos(r);
        registraConvenios(r);
        registraObras(r);
        return r;
    }();
    return todos;
}

} // namespace kvo::filegen
