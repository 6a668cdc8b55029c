#pragma once

#include "courtreports/FrameModelo.h"
#include "courtreports/RegistroModelos.h"
#include "courtreports/d200/ComumD200.h"

#include <QString>

namespace kvo::data {
class ClientDataSet;
}

namespace kvo::anexos::d200 {

/// The footer caption of the deliberation-200 models.
QString rodape(int modelo);

/// The group's entity (the chosen one, or the row's whole code in
/// consolidated prints) written into `componente` before band `banda`
/// prints, from the row's column `campo`. The layout must have both.
void entidadeDoGrupo(ImpressaoModelo &m, const QString &banda, const QString &componente, const QString &campo);

/// The deliberation-200 print every patrimony model starts with: the header
/// of the entity, the blocks its signatories fill and the footer caption.
void quadroPadrao(ImpressaoModelo &m, int modelo);

/// The select of the assets `X` with VALOR_UNITARIO, the value VALOR
/// divided by the quantity QUAN_PAT (the value itself without one).
QString comValorUnitario();

/// Opens `cds` on `sql` + `resto` for the context's period (`:INICIO`,
/// `:FIM`) and, when an entity is chosen, `condicaoEmpresa` (on `:EMPRESA`)
/// before `resto` (the grouping and order).
void abrePeriodo(data::ClientDataSet &cds, QString sql, const ContextoImpressao &c, const QString &condicaoEmpresa,
                 const QString &resto);

} // namespace kvo::anexos::d200
