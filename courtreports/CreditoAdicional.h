#pragma once

#include <QString>

namespace kvo::anexos {

/// The budget sheet aliases the credit-kind rule is written for (fixed
/// aliases of the models' own queries, never input).
enum class AliasFicha { D, X, B, DESDIS };

/// The credit kind of a budget sheet (DESDIS) as a SQL expression, one rule
/// for every model that prints it: "E" (special) when the sheet had no
/// initial allocation and its credit is "ES", "EX" (extraordinary) when it
/// had none and its credit is "EX", "S" (supplementary) otherwise.
QString tipoCreditoSql(AliasFicha alias);

} // namespace kvo::anexos
