/*
 * Joins the register layouts of the registration, budget and expense groups, in that order, into
 * one vector built on first use and then shared.
 */
#include "filegen/LeiauteRegistro.h"
#include "filegen/escritores/Registros.h"

namespace kvo::filegen {

const std::vector<LeiauteRegistro> &registrosDeclarados()
{
    static const std::vector<LeiauteRegistro> todos = [] {
        std::vector<LeiauteRegistro> r;
        for (auto &&grupo : {registrosCadastros(), registrosOrcamento(), registrosDespesas()})
            r.insert(r.end(), grupo.begin(), grupo.end());
        return r;
    }();
    return todos;
}

} // namespace kvo::filegen
