#pragma once

// The codes the rows of the tender group's files work out (tenders,
// invited suppliers, publications, items, participants, certificates,
// bidders' prices and waivers).

#include "filegen/Catalogo.h"

#include <QString>

namespace kvo::filegen {

namespace licitacoes {
/// The court's modality code of a tender modality (MODLIC, exact match);
/// empty for a modality the court does not list.
QString codigoModalidade(const QString &modlic, Leiaute leiaute);
/// The judgement code of a judgement type; empty for one the court does not list.
QString codigoJulgamento(const QString &discr7);
/// The execution regime code: "2", "4", "5", "6", "10" (RDC), or "9" for
/// any other regime or none.
QString codigoRegime(const QString &tipoExecucao);
/// Year and month, yyyymm; empty without a year.
QString anoMes(const QString &ano, const QString &mes);
/// Whether a waiver's legal basis is already one of the court's codes
/// ("24I", "24XXVI", "25", "25III", "141").
bool baseLegalFinal(const QString &base);
/// The legal basis a waiver row writes: a commitment's clause or a final
/// code unchanged, otherwise the code of its two-character reason.
QString baseLegalDispensa(const QString &fonte, const QString &base);
/// A waiver's modality ("05", "6") as a number without leading zeros;
/// empty when it is no number.
QString modalidadeDispensa(const QString &modalidade, Leiaute leiaute);
} // namespace licitacoes

} // namespace kvo::filegen
