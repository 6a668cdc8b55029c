#pragma once

// The record declarations of the court files, one function per group of
// files; registrosDeclarados() joins them.

#include "filegen/LeiauteRegistro.h"

#include <vector>

namespace kvo::filegen {

/// Budget files (Orgao.txt, UnidOrca.txt, ...), both layouts.
std::vector<LeiauteRegistro> registrosOrcamento();

} // namespace kvo::filegen
