#pragma once

#include "core/Decimal.h"

#include <QString>
#include <QStringList>

namespace kvo {

class TEvExtenso;

namespace anexos {

struct ContextoImpressao;

/// The storeroom's material kinds of the stock statements.
enum class MaterialEstoque { Consumo = 0, Permanente = 1, Ambos = 2 };

/// "Material de Consumo", "Material Permanente", "Material de Consumo e Permanente".
QString nomeMaterial(MaterialEstoque material);

/// The declaration of a stock statement: "Declaro que o estoque em <data> de
/// <material>, importa em R$ 1.350,00 ( UM MIL, ... REAIS )", the words upper
/// cased with their accents. A zero stock says there is none ("( ZERO ),
/// não havendo material em estoque."); a negative one gives the signed
/// figure, the words of its absolute value after "MENOS" and says the
/// balance is negative. `extenso` receives the absolute value.
QString declaracaoEstoque(const QString &data, MaterialEstoque material, const Decimal &valor, TEvExtenso &extenso);

/// The donations (requisitions "DOAÇÃO") of the context's period and entity
/// (every entity when 0) of the products whose exit account begins with one
/// of `contas`; of one product when `produto` is given; `soBens` leaves out
/// services (TIPOPRO 'S') and requisitions of another storeroom (COMP 'T').
/// 0 when none.
Decimal doacoesEstoque(const ContextoImpressao &contexto, const QStringList &contas, const QString &produto = {},
                       bool soBens = false);

/// "d/mm/yyyy" of the last day of the month: the statements' stock date.
QString dataEstoque(int mes, const QString &ano);

} // namespace anexos
} // namespace kvo
