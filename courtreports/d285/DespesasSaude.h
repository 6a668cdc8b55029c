#pragma once

#include "courtreports/d285/EstagiosDespesa.h"

#include <QString>
#include <QStringList>

#include <array>

namespace kvo::data {
class ClientDataSet;
}

namespace kvo::anexos {

class ImpressaoModelo;

/// The three stage amounts of a health statement's line.
using ValoresSaude = ValoresEstagio;

/// The row table of the health statements (criaTabelaEstagios), one row per
/// caption, GRUPO from 1.
void criaLinhasSaude(data::ClientDataSet &tabela, const QStringList &descricoes);
/// The line under the totals of the rows no row takes (TxtForaEMPENHADO,
/// TxtForaLIQUIDADO, TxtForaPAGO).
void linhaForaDasLinhas(ImpressaoModelo &m, const ValoresSaude &valores);

} // namespace kvo::anexos
