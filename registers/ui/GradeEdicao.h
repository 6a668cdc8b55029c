#pragma once

#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>

namespace kvo {

namespace data {
class DataSetModel;
}

/// The grid of an editor over a client dataset that can be told to write
/// the cell being edited before the editor saves or reloads.
class GradeEdicao : public QTableView
{
    Q_OBJECT
public:
    using QTableView::QTableView;
    void gravaEdicao()
    {
        if (state() != EditingState)
            return;
        // Leaving the cell makes the editor write its text.
        const QModelIndex i = currentIndex();
        setCurrentIndex(QModelIndex());
        setCurrentIndex(i);
    }
};

/// The painting and editing of a relationship grid: the one column the user
/// types (the court code, a date) takes an editor, the others none; rows
/// alternate between two light shades, the selected cell is light orange,
/// and the typed column's cell is light red when `marcado` says its value is
/// missing or wrong (red on the selected row). A text longer than
/// `tamanhoMaximo` (when set) is refused with a message, never cut.
class PinturaColunaEditavel : public QStyledItemDelegate
{
    Q_OBJECT
public:
    PinturaColunaEditavel(data::DataSetModel *modelo, const QString &campo,
                          std::function<bool(const QVariant &valor)> marcado, QObject *pai);
    void setTamanhoMaximo(int tamanho) { m_tamanhoMaximo = tamanho; }

    QWidget *createEditor(QWidget *pai, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *modelo, const QModelIndex &indice) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const override;

private:
    bool colunaEditavel(const QModelIndex &indice) const;

    data::DataSetModel *m_modelo;
    QString m_campo;
    std::function<bool(const QVariant &)> m_marcado;
    int m_tamanhoMaximo = 0;
};

/// The message of a code too long for its column.
void avisaCodigoLongo(const QString &codigo, int tamanho);

} // namespace kvo
