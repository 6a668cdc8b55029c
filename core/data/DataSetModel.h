#pragma once

#include <QAbstractTableModel>
#include <QPointer>

namespace kvo::data {

class ClientDataSet;

/// A table model over a client dataset for grids: one column per visible
/// field (header = display label), one row per record in view. Sorting a
/// column orders the dataset by that field (ascending or descending; memo
/// and blob columns are not sorted). Cells of fields that are not read only
/// are editable: editing a cell moves the cursor to its record and leaves it
/// in edit mode, as a grid does; moving to another row posts it.
/// currentRow() follows the dataset's cursor, and setCurrentRow() moves it.
class DataSetModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit DataSetModel(ClientDataSet *dataSet = nullptr, QObject *parent = nullptr);
    ~DataSetModel() override;

    ClientDataSet *dataSet() const { return m_dataSet; }
    void setDataSet(ClientDataSet *dataSet);
    /// Whether cells may be edited at all (on by default).
    void setEditable(bool on) { m_editable = on; }

    /// The field shown in a column.
    int fieldIndexOfColumn(int column) const;
    int columnOfField(const QString &fieldName) const;

    int currentRow() const;
    void setCurrentRow(int row);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

signals:
    void currentRowChanged(int row);

private:
    void rebuildColumns();
    void onRecordsReset();
    void onRecordUpdated(int row);

    QPointer<ClientDataSet> m_dataSet;
    QList<int> m_columns;
    bool m_editable = true;
};

} // namespace kvo::data
