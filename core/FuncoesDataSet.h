#pragma once

// Helpers over client datasets shared by the forms: sorting a grid by the
// clicked column and copying the records of one dataset into another.

#include <QString>

namespace kvo::data {
class ClientDataSet;
class DataSet;
} // namespace kvo::data

namespace kvo {

/// Sorts the dataset of a grid by the clicked column's field: the first
/// click sorts ascending, a second click on the same column descending, and
/// so on; a click on another column sorts ascending by it. The sorting
/// indexes are "idx" + field + "Asc" and "idx" + field + "Dec". Nothing
/// happens for a closed or missing dataset, an unknown field, or a memo or
/// blob field. The cursor ends on the first record.
void OrdenaGrid(data::ClientDataSet *dados, const QString &campo);

/// Replaces the dataset's indexes by the two sorting indexes of the field
/// and activates the ascending one.
void CriaIndicesOrdenacao(data::ClientDataSet &dados, const QString &campo);

/// Appends to `destino` one record per record of `origem`, from its current
/// record to its end, copying every source field whose value is not null and
/// whose text is not empty into the stored field of the same name (names
/// compared without case); fields found on one side only are left alone.
/// When a record cannot be posted, that record is cancelled and the error
/// goes on to the caller; the records copied before it stay.
void CopiaRegistros(data::DataSet &origem, data::ClientDataSet &destino);

} // namespace kvo
