#pragma once

// What the writers of the legal acts (contracts, agreements) and of the
// works and expense documents share: the first day of the legal acts'
// selections, the allocation a contract or an agreement is charged to, and a
// few of their fields.

#include "filegen/LeiauteRegistro.h"

#include <QString>
#include <QVariant>

namespace kvo::data {
class Params;
}

namespace kvo::filegen {

struct ContextoGeracao;
class LinhaGeracao;

namespace atos {

/// :DATAINICIAL, the first day the legal acts select: 1 January of the
/// exercise with the form's switch "Gerar Atos Jurídicos a partir de 01/01"
/// (2019 layout), else the pass's first day.
void parametroInicio(const ContextoGeracao &contexto, data::Params &parametros);

/// The allocation's columns (ORGAO_DOT: power and organ, UNIDADE_DOT: the
/// unit's court code or the first four characters of its location,
/// PROGRAMA_DOT, PROJATIV_DOT, CATEC_DOT, FONTE_DOT, FUNCAO_DOT,
/// SUBFUNCAO_DOT, and TIPO_PROJATIV: the project's kind "1", "2" or "3",
/// any other "3"), read through juncaoDotacao.
QString colunasDotacao();
/// The joins that read the allocation of the ficha `ficha` (a column
/// expression): DESDIS DD, TABUNIDADE U, TABPROJATIV PA; all empty when there
/// is none.
QString juncaoDotacao(const QString &ficha);

/// The run's management unit, four positions from `posicao`.
CampoRegistro unidadeGestora(int posicao = 1);
/// The year and month of the row's ANO and MES columns, "yyyymm".
QString anoMes(const LinhaGeracao &linha);
/// The court's person type of a tax number: "2" for 14 digits, else "1".
QString tipoPessoa(const QVariant &valor, int largura);
/// The commitment number a line carries (2019 layout) from the row's NEMPG,
/// ORGAO2 and UNIDADE: the special client's number joins organ, unit and
/// number. An organ that is not a number breaks a rule of the row and the
/// line keeps the number itself.
QString numeroEmpenho(LinhaGeracao &linha);
/// The first eight digits of an expense classification, right-aligned.
QString naturezaOitoDigitos(const QVariant &valor, int largura);

} // namespace atos
} // namespace kvo::filegen
