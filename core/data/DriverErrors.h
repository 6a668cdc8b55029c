#pragma once

#include "core/data/DataErrors.h"

#include <QSqlError>

namespace kvo::data::detail {

/// Turns a driver error into the layer's DatabaseError: the database's own
/// text, its SQLCODE, and the lost-connection mark.
DatabaseError databaseError(const QSqlError &error, const QString &statement, const QString &databaseName);

} // namespace kvo::data::detail
