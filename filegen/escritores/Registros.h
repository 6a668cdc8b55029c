#pragma once

// The groups of court-file writers: each group's file registers its writers
// by one call, and escritoresDoPrograma() calls every group once.

#include <QString>

namespace kvo {
class Decimal;
}

namespace kvo::filegen {

class RegistroEscritores;

/// Budget files (Orgao.txt, UnidOrca.txt, ...), both layouts.
void registraOrcamento(RegistroEscritores &registro);
/// Registration and planning files (ContaCont.txt, Programappa.txt,
/// IndProg.txt), both layouts.
void registraCadastros(RegistroEscritores &registro);
/// Budget change and revenue files (AltOrc.txt, RecLanc.txt, APrevRec.txt),
/// both layouts.
void registraReceitas(RegistroEscritores &registro);
/// Commitment files (Empenho.txt, EstorEmp.txt, LiqEmp.txt, PagEmp.txt,
/// Retencao.txt), both layouts.
void registraDespesas(RegistroEscritores &registro);

namespace escritores {
/// The court's change type of a budget change: from the change's source
/// indicator IE, its value (an increase when above zero) and whether the
/// sheet is a special credit; empty when the indicator maps to no type.
QString codigoAlteracao(const QString &ie, const Decimal &valor, bool creditoEspecial);
/// The current-account code of the bank account of table `alias` (SQL): its
/// bank, agency and number joined, each null part taken as empty, so that
/// an account without agency keeps its code.
QString contaCorrente(const QString &alias);
} // namespace escritores

} // namespace kvo::filegen
