#pragma once

// What the editors of the court codes share: the module right that guards
// them, the entities the user may choose, and the saving of a register with
// its failures shown and its audit-log rows.

#include "core/FiltrosSql.h"

#include <QList>
#include <QString>

namespace kvo {

namespace data {
class ClientDataSet;
}

/// The accounting module's right (CONTAS) guards every editor of the court
/// codes; true when the session user holds it, else the user is told and
/// false is returned.
bool exigeDireitoContas();

/// An entity the user may choose.
struct EntidadePermitida
{
    int codigo = 0;
    QString nome;
};

/// The entities of the session user, ordered by name: every entity, or only
/// those granted when the rights module limits the user. `todas` tells which.
QList<EntidadePermitida> entidadesDoUsuario(bool *todas = nullptr);

/// The condition "EMPRESA is one of the user's entities" over `coluna`
/// (bound values); empty when the user sees every entity.
FiltroSql filtroEntidadesDoUsuario(const QString &coluna);

/// Prepares a register's dataset for saving: a change the database refuses
/// is shown with the database's own text (a row another workstation changed
/// meanwhile is told so) and stays pending; the applied changes go to the
/// audit log, as table `tabela`, once they are committed.
void preparaGravacao(data::ClientDataSet &cds, const QString &tabela);

/// Saving a register: posts a pending edit and applies every pending change
/// in a transaction of the main connection (the caller's when one is open).
/// Any failure rolls back and keeps every change pending; nothing pending
/// counts as success. Database errors raised outside the apply go on.
bool salvaRegistro(data::ClientDataSet &cds);

/// Whether two codes have the same digits (the court's tables keep their
/// dots; the body's registers may not). Two codes without digits differ.
bool mesmosDigitos(const QString &a, const QString &b);

} // namespace kvo
