#pragma once

#include <QWidget>

class QComboBox;
class QModelIndex;
class QPlainTextEdit;
class QPushButton;
class QTableView;

namespace kvo::data {
class ClientDataSet;
class DataSetModel;
} // namespace kvo::data

namespace kvo::filegen {

class GeracaoMensal;

/// "Log de Erros": the run's error list in a grid with its level icon, the
/// filters by level and by file, the sort by a column header, the whole
/// text of the chosen cell, and the print of the list.
class PaginaErros : public QWidget
{
    Q_OBJECT
public:
    explicit PaginaErros(GeracaoMensal *dados, QWidget *parent = nullptr);

    QComboBox *ComboFiltroErro = nullptr;
    QComboBox *ComboXML = nullptr;
    QTableView *DBGridLog = nullptr;
    QPlainTextEdit *Memo3 = nullptr;
    QPushButton *BtnVisualizar = nullptr;

    /// Applies the level and file filters to the error list.
    void ComboFiltroErroChange();
    /// Prints the list (header from the client record).
    void BtnVisualizarClick();
    /// A file received its first error: it joins the file filter.
    void acrescentaArquivo(const QString &nome);
    /// Titles, the level column first, the solution's column.
    void configuraGrade();
    /// A new run: the cell text of the last one goes.
    void limpaTexto();

protected:
    bool eventFilter(QObject *objeto, QEvent *e) override;
    void showEvent(QShowEvent *e) override;

private:
    void mostraTextoCelula(const QModelIndex &indice);

    GeracaoMensal *m_dados;
    data::DataSetModel *m_modelo = nullptr;
    bool m_ajustarAoMostrar = false;
};

} // namespace kvo::filegen
