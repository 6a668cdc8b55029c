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
/// Commitment files (Empenho.txt, EstorEmp.txt, LiqEmp.txt, PagEmp.txt,
/// Retencao.txt), both layouts.
std::vector<LeiauteRegistro> registrosDespesas();

class GeracaoMensal;
/// Gives a generator the writers of the commitment files.
void registraEscritoresDespesas(GeracaoMensal &g);

namespace escritores {
/// A bound of the pass's period ('dd.mm.yyyy', apostrophes included) as a
/// date; an invalid date when the text is no such bound.
QDate dataDoPeriodo(const QString &limite);
/// The chosen entity as the value of an INTEGER column.
QVariant entidade(const QString &empresa);
/// The current-account code of the bank account of table `alias` (SQL): its
/// bank, agency and number joined, each null part taken as empty, so that
/// an account without agency keeps its code.
QString contaCorrente(const QString &alias);
} // namespace escritores

} // namespace kvo::filegen
