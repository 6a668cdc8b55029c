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

namespace escritores {
/// The court's change type of a budget change: from the change's source
/// indicator IE, its value (an increase when above zero) and whether the
/// sheet is a special credit; empty when the indicator maps to no type.
QString codigoAlteracao(const QString &ie, const Decimal &valor, bool creditoEspecial);
} // namespace escritores
/// Tender files (Licitaca.txt ... Dispensa.TXT; CpartLic.txt in 2013 only).
void registraLicitacoes(RegistroEscritores &registro);

} // namespace kvo::filegen
