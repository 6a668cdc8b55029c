#pragma once

#include "widgets/Colors.h"

#include <QList>
#include <QStyledItemDelegate>
#include <QTableView>

namespace kvo {

namespace data {
class ClientDataSet;
class DataSetModel;
} // namespace data

/// Colours of the lookup grids and trees.
inline constexpr QRgb corLinhaImpar = bgr(0x00E6EFEF);
inline constexpr QRgb corLinhaPar = bgr(0x00EFF7F7);
inline constexpr QRgb corSelecionada = bgr(0x009CDEF7);
inline constexpr QRgb corGrupo = bgr(0x00736233);

/// Paints the cells of a lookup grid: black text on a background that
/// alternates by record number (odd and even records), and the selected or
/// focused cell on its own background.
class PinturaGradePesquisa : public QStyledItemDelegate
{
    Q_OBJECT
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    /// Background of a cell: the record number counts from 1.
    static QColor corFundo(int recNo, bool selecionada);
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

/// The data grid of the lookup dialogs over a client dataset: read only,
/// one row per record, the row of the dataset's current record selected
/// (moving the selection moves the dataset), painted by
/// PinturaGradePesquisa. A double click, and Enter when asked, chooses the
/// current record.
class GradePesquisa : public QTableView
{
    Q_OBJECT
public:
    /// A column shown: the field and its title (empty = the field's label).
    struct Coluna
    {
        QString campo;
        QString titulo;
    };

    explicit GradePesquisa(QWidget *parent = nullptr);
    ~GradePesquisa() override;

    void setDataSet(data::ClientDataSet *dados);
    data::ClientDataSet *dataSet() const;

    /// Shows only these fields, in this order; without a list every visible
    /// field of the dataset is shown in its own order.
    void defineColunas(const QList<Coluna> &colunas);
    /// The field shown in a column of the grid (empty when none).
    QString campoDaColuna(int coluna) const;
    /// The grid column of a field, -1 when it is not shown.
    int colunaDoCampo(const QString &campo) const;

    /// Enter on the grid chooses the record (off by default).
    void setEnterEscolhe(bool on) { m_enterEscolhe = on; }
    /// A click on a column title orders the rows by that column (OrdenaGrid).
    void setTituloOrdena(bool on) { m_tituloOrdena = on; }

signals:
    /// A double click on a record, or Enter when asked.
    void escolhido();

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    void sincronizaSelecao();
    void tituloClicado(int coluna);

    class Colunas;
    data::DataSetModel *m_modeloDados = nullptr;
    Colunas *m_colunas = nullptr;
    bool m_enterEscolhe = false;
    bool m_tituloOrdena = false;
    bool m_sincronizando = false;
};

} // namespace kvo
