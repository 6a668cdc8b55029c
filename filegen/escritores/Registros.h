#pragma once

// The record declarations of the court files, one function per group of
// files; registrosDeclarados() joins them. Also the few helpers the writers
// of several groups share.

#include "filegen/LeiauteRegistro.h"

#include <QDate>
#include <QVariant>

#include <vector>

namespace kvo::filegen {

/// Budget files (Orgao.txt, UnidOrca.txt, ...), both layouts.
std::vector<LeiauteRegistro> registrosOrcamento();
/// Registration and planning files (ContaCont.txt, Programappa.txt,
/// IndProg.txt), both layouts.
std::vector<LeiauteRegistro> registrosCadastros();
/// Tender files (Licitaca.txt ... Dispensa.TXT; CpartLic.txt in 2013 only).
std::vector<LeiauteRegistro> registrosLicitacoes();

namespace escritores {
/// A bound of the pass's period ('dd.mm.yyyy', apostrophes included) as a
/// date; an invalid date when the text is no such bound.
QDate dataDoPeriodo(const QString &limite);
/// The chosen entity as the value of an INTEGER column.
QVariant entidade(const QString &empresa);
} // namespace escritores

} // namespace kvo::filegen
