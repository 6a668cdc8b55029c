#pragma once

#include <QDialog>
#include <QStyledItemDelegate>
#include <QTableView>

#include <functional>
#include <initializer_list>

class QLabel;
class QPushButton;

namespace kvo {

namespace data {
class ClientDataSet;
class DataSetModel;
} // namespace data

/// A label of the forms: its component name and text, bold and `aumento`
/// points larger when asked (the headings).
QLabel *criaRotulo(const QString &nome, const QString &texto, QWidget *pai, bool negrito = false, int aumento = 0);

/// A push button of the forms, its component name and text; Enter in the
/// grids never presses it.
QPushButton *criaBotao(const QString &nome, const QString &texto, QWidget *pai);
/// A client dataset owned by a form, named as its component.
data::ClientDataSet *criaDados(const QString &nome, QObject *dono);

/// Base of the relationship dialogs: FormShow runs once, at the first
/// showing.
class DialogoRelacionamento : public QDialog
{
    Q_OBJECT
public:
    using QDialog::QDialog;
    virtual void FormShow() = 0;

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool m_mostrado = false;
};

/// The grid of an editor over a client dataset that can be told to write
/// the cell being edited before the editor saves or reloads.
class GradeEdicao : public QTableView
{
    Q_OBJECT
public:
    using QTableView::QTableView;
    /// Shows the model one record per row, the dataset's cursor following
    /// the current cell; `editavel`: typing or a double click edits the
    /// cell (where the delegate gives an editor).
    void liga(data::DataSetModel *modelo, bool editavel);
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

/// A column's field and title.
struct TituloColuna
{
    const char *campo;
    const char *titulo; ///< UTF-8
};
/// Gives the fields their grid titles.
void defineTitulos(data::ClientDataSet &cds, std::initializer_list<TituloColuna> titulos);

/// The OK of a relationship grid: the cell being edited written, the
/// register saved (a refused row shown and kept pending) and "Alteração
/// Salva Com Sucesso!" shown; an error raised meanwhile rolls back and is
/// shown as a failed save with its text.
bool salvaGrade(GradeEdicao *grade, data::ClientDataSet &cds);

/// The message of a code too long for its column.
void avisaCodigoLongo(const QString &codigo, int tamanho);

} // namespace kvo
