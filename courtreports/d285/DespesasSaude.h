#pragma once

#include "core/Decimal.h"

#include <QString>
#include <QStringList>

#include <array>

namespace kvo::data {
class ClientDataSet;
}

namespace kvo::anexos {

class ImpressaoModelo;

/// The three stage amounts of a health statement's line: committed,
/// liquidated, paid.
using ValoresSaude = std::array<Decimal, 3>;

/// Creates the row table of the health statements empty, indexed on GRUPO:
/// GRUPO (1..), DESCRICAO, EMPENHADO, LIQUIDADO, PAGO; one row per caption,
/// amounts empty.
void criaLinhasSaude(data::ClientDataSet &tabela, const QStringList &descricoes);
/// Writes the three amounts into the current row and posts it.
void gravaLinhaSaude(data::ClientDataSet &tabela, const ValoresSaude &valores);
/// The amounts of the rows, column by column.
ValoresSaude totaisSaude(data::ClientDataSet &tabela);
/// The line under the totals of the rows no row takes (TxtForaEMPENHADO,
/// TxtForaLIQUIDADO, TxtForaPAGO).
void linhaForaDasLinhas(ImpressaoModelo &m, const ValoresSaude &valores);

} // namespace kvo::anexos
