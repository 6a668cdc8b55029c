#pragma once

#include <QDialog>
#include <QStyledItemDelegate>

class QPushButton;
class QTableView;

namespace kvo {

namespace data {
class ClientDataSet;
class DataSetModel;
} // namespace data

/// Paints the rows of the lookup grids: black text on a background that
/// alternates by record number, the selected or focused cell on light blue.
class DelegatePesquisa : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    /// The background of a row (from 0) and its selection state.
    static QColor corDeFundo(int linha, bool selecionada);

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override;
};

/// The frame of the lookup dialogs with a grid: a client dataset on the main
/// connection, its grid, OK (the default button: Enter anywhere presses it,
/// as does a double click on the grid) closing with result 1 and the cancel
/// button closing with 2. The caller reads the chosen row from the dataset.
class TFrmPesquisaGrade : public QDialog
{
    Q_OBJECT
public:
    TFrmPesquisaGrade(const QString &nomeDataSet, QWidget *parent = nullptr);
    ~TFrmPesquisaGrade() override;

    data::ClientDataSet *dados() const { return m_dados; }
    QTableView *grade() const { return m_grade; }
    QPushButton *btnOk() const { return m_ok; }
    QPushButton *btnVoltar() const { return m_voltar; }

protected:
    /// Shows only these fields, with these titles (empty: the field's name).
    void defineColunas(const QList<std::pair<QString, QString>> &colunas);
    /// Opens the dataset; a database error goes to the global handler and
    /// the dialog stays open with an empty grid.
    bool abreDados();

private:
    data::ClientDataSet *m_dados = nullptr;
    data::DataSetModel *m_modelo = nullptr;
    QTableView *m_grade = nullptr;
    QPushButton *m_ok = nullptr;
    QPushButton *m_voltar = nullptr;
};

} // namespace kvo
