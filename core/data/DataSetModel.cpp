/*
 * Shows a client dataset to Qt views as a flat table, translating view columns to dataset field
 * indexes through m_columns and rows to record positions. No cell value is kept here: reads go
 * straight to the dataset, and an edit goes through its cursor, so the edited row has to become
 * current before the field is written. In the other direction, the dataset's signals drive resets,
 * row refreshes and the relayed cursor position. The column map is rebuilt on each reset, so a
 * change of field visibility shows after the next one.
 */
#include "core/data/DataSetModel.h"

#include "core/data/ClientDataSet.h"
#include "core/data/DataErrors.h"

namespace kvo::data {

DataSetModel::DataSetModel(ClientDataSet *dataSet, QObject *parent)
    : QAbstractTableModel(parent)
{
    setDataSet(dataSet);
}

DataSetModel::~DataSetModel() = default;

void DataSetModel::setDataSet(ClientDataSet *dataSet)
{
    beginResetModel();
    // The old dataset's connections must go first, or its signals would keep resetting a model
    // that now shows another one. The lambda below is covered too, since this model is its context
    // object.
    if (m_dataSet)
        disconnect(m_dataSet, nullptr, this, nullptr);
    m_dataSet = dataSet;
    if (m_dataSet) {
        connect(m_dataSet, &ClientDataSet::recordsReset, this, &DataSetModel::onRecordsReset);
        connect(m_dataSet, &ClientDataSet::recordUpdated, this, &DataSetModel::onRecordUpdated);
        connect(m_dataSet, &ClientDataSet::currentChanged, this, &DataSetModel::currentRowChanged);
        // Closing is handled as a reset because rowCount() drops to 0 once the dataset is
        // inactive, and views must not go on using the old rows.
        connect(m_dataSet, &DataSet::stateChanged, this, [this](DataSetState s) {
            if (s == DataSetState::Inactive)
                onRecordsReset();
        });
    }
    rebuildColumns();
    endResetModel();
}

void DataSetModel::rebuildColumns()
{
    m_columns.clear();
    if (!m_dataSet)
        return;
    // Keeps field order and skips hidden fields: with fields 0, 1, 2 and field 1 hidden, the map
    // is [0, 2], so column 1 shows field 2.
    for (int i = 0; i < m_dataSet->fieldCount(); ++i)
        if (m_dataSet->field(i).visible())
            m_columns << i;
}

void DataSetModel::onRecordsReset()
{
    beginResetModel();
    rebuildColumns();
    endResetModel();
}

void DataSetModel::onRecordUpdated(int row)
{
    // A row outside the current view has no valid model index to announce, so it is ignored.
    if (row < 0 || row >= rowCount())
        return;
    emit dataChanged(index(row, 0), index(row, columnCount() - 1));
}

int DataSetModel::fieldIndexOfColumn(int column) const
{
    return column >= 0 && column < m_columns.size() ? m_columns[column] : -1;
}

// The reverse of fieldIndexOfColumn(). A hidden field has no entry in m_columns and gives -1.
int DataSetModel::columnOfField(const QString &fieldName) const
{
    if (!m_dataSet)
        return -1;
    return int(m_columns.indexOf(m_dataSet->fieldIndex(fieldName)));
}

int DataSetModel::currentRow() const
{
    return m_dataSet ? m_dataSet->currentRow() : -1;
}

// Asking for the row that is already current does nothing, which also ends the loop when a view
// answers currentRowChanged() by calling back here. Rows count from 0 and record numbers from 1,
// so row 4 becomes record 5.
void DataSetModel::setCurrentRow(int row)
{
    if (!m_dataSet || !m_dataSet->isActive() || row == currentRow())
        return;
    m_dataSet->setRecNo(row + 1);
}

int DataSetModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid() || !m_dataSet || !m_dataSet->isActive())
        return 0;
    return m_dataSet->recordCount();
}

int DataSetModel::columnCount(const QModelIndex &parent) const
{
    return parent.isValid() ? 0 : int(m_columns.size());
}

QVariant DataSetModel::data(const QModelIndex &index, int role) const
{
    if (!m_dataSet || !index.isValid() || !m_dataSet->isActive())
        return QVariant();
    const int fi = fieldIndexOfColumn(index.column());
    // The view may still hold an index to a row that has since left the dataset, so the row is
    // checked against the present count.
    if (fi < 0 || index.row() >= m_dataSet->recordCount())
        return QVariant();
    const Field &f = m_dataSet->field(fi);
    switch (role) {
    case Qt::DisplayRole:
        if (f.dataType() == FieldType::Blob)
            return QStringLiteral("(BLOB)");
        return m_dataSet->displayTextAt(index.row(), fi);
    case Qt::EditRole:
        return m_dataSet->valueAt(index.row(), fi);
    case Qt::TextAlignmentRole:
        switch (f.dataType()) {
        case FieldType::SmallInt:
        case FieldType::Integer:
        case FieldType::LargeInt:
        case FieldType::Float:
        case FieldType::Decimal:
            return int(Qt::AlignRight | Qt::AlignVCenter);
        default:
            return int(Qt::AlignLeft | Qt::AlignVCenter);
        }
    default:
        return QVariant();
    }
}

bool DataSetModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // flags() is the one place that decides what may be edited. It also returns no editable flag
    // for a null dataset or an unmapped column, which is what allows the dereference below.
    if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable))
        return false;
    const int fi = fieldIndexOfColumn(index.column());
    ClientDataSet &ds = *m_dataSet;
    // The cursor moves before edit(), because the field writes to whichever record is current. A
    // record already in Edit or Insert state stays in it.
    if (index.row() != ds.currentRow())
        setCurrentRow(index.row());
    if (ds.state() == DataSetState::Browse)
        ds.edit();
    ds.field(fi).setValue(value);
    emit dataChanged(index, index);
    return true;
}

QVariant DataSetModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (role != Qt::DisplayRole)
        return QVariant();
    if (orientation == Qt::Vertical)
        return section + 1;
    const int fi = fieldIndexOfColumn(section);
    return fi < 0 ? QVariant() : QVariant(m_dataSet->field(fi).displayLabel());
}

Qt::ItemFlags DataSetModel::flags(const QModelIndex &index) const
{
    if (!index.isValid() || !m_dataSet)
        return Qt::NoItemFlags;
    Qt::ItemFlags f = Qt::ItemIsEnabled | Qt::ItemIsSelectable;
    const int fi = fieldIndexOfColumn(index.column());
    if (m_editable && fi >= 0) {
        const Field &field = m_dataSet->field(fi);
        if (!field.readOnly() && field.kind() == FieldKind::Data && field.dataType() != FieldType::Blob)
            f |= Qt::ItemIsEditable;
    }
    return f;
}

// Orders the dataset itself, not just the view. An unmapped column such as -1 returns early and
// leaves the present order as it is.
void DataSetModel::sort(int column, Qt::SortOrder order)
{
    const int fi = fieldIndexOfColumn(column);
    if (!m_dataSet || !m_dataSet->isActive() || fi < 0)
        return;
    const Field &f = m_dataSet->field(fi);
    if (isBlobType(f.dataType()) || f.kind() == FieldKind::Calculated || f.kind() == FieldKind::Lookup)
        return;
    // One fixed index name serves whichever column is sorted, so the grid's own ordering can be
    // told apart from other indexes of the dataset.
    const QString name = QStringLiteral("KVO_GRID_SORT");
    IndexDef ix;
    ix.name = name;
    ix.fields = f.fieldName();
    if (order == Qt::DescendingOrder)
        ix.options |= IndexOption::Descending;
    m_dataSet->addIndex(ix);
    m_dataSet->setIndexName(name);
}

} // namespace kvo::data
