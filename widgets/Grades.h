#pragma once

#include <QString>

class QAbstractItemView;
class QModelIndex;
class QTableView;

namespace kvo {

/// Shows an item's whole text as its tooltip where the column cuts it (an
/// item with a tooltip of its own keeps it). Installed once per view.
void mostraTextoCortado(QAbstractItemView *vista);
/// The tooltip of an item as mostraTextoCortado gives it: its whole text
/// when the column cuts it, else nothing.
QString textoCortado(const QAbstractItemView *vista, const QModelIndex &indice);
/// Fits every column of a table to its title and its cells, each up to half
/// the table's window (at least 250 pixels): the rest shows as the tooltip.
void ajustaColunas(QTableView *grade);

} // namespace kvo
