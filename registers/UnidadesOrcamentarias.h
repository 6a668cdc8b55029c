#pragma once

// The budget units the court files name, and the carried-over commitments
// whose former unit no longer exists.

#include <QString>
#include <QStringList>

namespace kvo {

namespace data {
class ClientDataSet;
class Connection;
} // namespace data

/// The unit codes (CODLO) in use in the exercise, distinct and ordered:
/// those of the budget allocations of existing entities, the former units of
/// commitments that still exist in TABUNIDADE, and the former units of the
/// commitments carried over at 1 January (account 3211..., value above 0).
QStringList unidadesEmUso(data::Connection &conexao, int exercicio);

/// The SELECT of the TABUNIDADE rows in use in the exercise (parameter
/// :DATA, 1 January of it), ordered by CODLO.
QString sqlUnidadesEmUso();

/// Fills `problemas` (created here: EMPRESA, TIPO, CHAVE, VALOR, ERRO,
/// SOLUCAO) with one row per commitment carried over at 1 January of the
/// exercise whose former unit is no unit of TABUNIDADE, ordered by entity
/// and commitment number.
void restosSemUnidade(data::Connection &conexao, int exercicio, data::ClientDataSet &problemas);

} // namespace kvo
