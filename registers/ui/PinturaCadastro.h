#pragma once

#include <QColor>
#include <QStringList>
#include <QStyledItemDelegate>

#include <functional>

namespace kvo {

namespace data {
class DataSetModel;
}

/// The painting and editing of a register grid whose editable columns are
/// those the dataset lets be written: rows alternate between two shades,
/// the selected cell has its own colour, text is black; a cell `marcado`
/// says is missing or wrong is light red; `confere` may refuse (after
/// telling the user) or reformat a typed text before it reaches the field;
/// a field given a pick list is edited in a combo box that also takes typed
/// text.
class PinturaCadastro : public QStyledItemDelegate
{
    Q_OBJECT
public:
    struct Cores
    {
        QColor impar, par, selecionada;
    };
    /// The shades of the entity and chart grids, and of the unit grids.
    static Cores coresClaras();
    static Cores coresPalha();

    PinturaCadastro(data::DataSetModel *modelo, Cores cores, QObject *pai);

    std::function<bool(int linha, const QString &campo)> marcado;
    std::function<bool(const QString &campo, QString &texto)> confere;
    void setListaOpcoes(const QString &campo, const QStringList &opcoes);

    QWidget *createEditor(QWidget *pai, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override;
    void setEditorData(QWidget *editor, const QModelIndex &indice) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *modelo, const QModelIndex &indice) const override;

protected:
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const override;

private:
    QString campo(const QModelIndex &indice) const;

    data::DataSetModel *m_modelo;
    Cores m_cores;
    QString m_campoLista;
    QStringList m_opcoes;
};

} // namespace kvo
