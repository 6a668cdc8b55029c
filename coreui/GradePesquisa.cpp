/*
 * Shows a dataset read-only in a table and keeps the table's current row and the dataset's current
 * record in step. Data passes from the dataset through DataSetModel to the Colunas proxy, which
 * picks and orders the columns, and from there to the view. Row changes travel both ways, with
 * m_sincronizando breaking the loop. A double click, or Enter where enabled, emits escolhido; by
 * then the dataset is meant to stand on the row, so the listener reads it from there.
 */
#include "coreui/GradePesquisa.h"

#include "core/FuncoesDataSet.h"
#include "core/data/ClientDataSet.h"
#include "core/data/DataSetModel.h"
#include "widgets/Grades.h"

#include <QAbstractProxyModel>
#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QPainter>

namespace kvo {

// The fields a grid shows, in the grid's order, over the model of every
// visible field of the dataset.
class GradePesquisa::Colunas : public QAbstractProxyModel
{
public:
    using QAbstractProxyModel::QAbstractProxyModel;

    // The list is kept and mapped again after each reset of the source, so it can be set before
    // the dataset is open and its fields are known.
    void defineColunas(const QList<Coluna> &colunas)
    {
        beginResetModel();
        m_colunas = colunas;
        mapeia();
        endResetModel();
    }

    void setSourceModel(QAbstractItemModel *origem) override
    {
        beginResetModel();
        // Drops the relays from the previous source; otherwise its resets would still reach this
        // proxy.
        if (sourceModel())
            disconnect(sourceModel(), nullptr, this, nullptr);
        QAbstractProxyModel::setSourceModel(origem);
        if (origem) {
            // The source's reset is wrapped in one of this proxy's own, with the column map
            // rebuilt in between, so views never see new rows with an old map. Only resets and
            // data changes are relayed, so a change in the number of rows has to arrive as a
            // reset.
            connect(origem, &QAbstractItemModel::modelAboutToBeReset, this, [this] { beginResetModel(); });
            connect(origem, &QAbstractItemModel::modelReset, this, [this] {
                mapeia();
                endResetModel();
            });
            connect(origem, &QAbstractItemModel::dataChanged, this, [this](const QModelIndex &a, const QModelIndex &b) {
                // The whole visible row range is reported, whichever source columns changed,
                // because those may be hidden or stand in another order here. An empty map has no
                // last column to name.
                if (!m_mapa.isEmpty())
                    emit dataChanged(index(a.row(), 0), index(b.row(), int(m_mapa.size()) - 1));
            });
        }
        mapeia();
        endResetModel();
    }

    // The cast holds because the grid's constructor, the one place that sets a source, passes a
    // DataSetModel.
    data::DataSetModel *dados() const { return static_cast<data::DataSetModel *>(sourceModel()); }

    // Turns a grid column into a source column, or -1 when out of range; colunaDe goes the other
    // way and gives -1 for a column that is not shown.
    int colunaOrigem(int coluna) const { return coluna >= 0 && coluna < m_mapa.size() ? m_mapa[coluna] : -1; }
    int colunaDe(int colunaOrigem) const { return int(m_mapa.indexOf(colunaOrigem)); }

    QModelIndex index(int row, int column, const QModelIndex &parent = QModelIndex()) const override
    {
        if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount())
            return QModelIndex();
        return createIndex(row, column);
    }
    QModelIndex parent(const QModelIndex &) const override { return QModelIndex(); }
    int rowCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() || !sourceModel() ? 0 : sourceModel()->rowCount();
    }
    int columnCount(const QModelIndex &parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : int(m_mapa.size());
    }
    QModelIndex mapToSource(const QModelIndex &proxy) const override
    {
        if (!proxy.isValid() || !sourceModel())
            return QModelIndex();
        // Rows are the same on both sides; only the column is translated.
        return sourceModel()->index(proxy.row(), colunaOrigem(proxy.column()));
    }
    QModelIndex mapFromSource(const QModelIndex &origem) const override
    {
        if (!origem.isValid())
            return QModelIndex();
        const int c = colunaDe(origem.column());
        return c < 0 ? QModelIndex() : index(origem.row(), c);
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override
    {
        if (!sourceModel())
            return QVariant();
        if (orientation == Qt::Vertical)
            return sourceModel()->headerData(section, orientation, role);
        // An empty title falls through to the heading that the source model gives.
        if (role == Qt::DisplayRole && section >= 0 && section < m_titulos.size() && !m_titulos[section].isEmpty())
            return m_titulos[section];
        return sourceModel()->headerData(colunaOrigem(section), orientation, role);
    }

private:
    // Rebuilds two parallel lists, source column and title per grid column. If the source has
    // EMPRESA in column 0 and NOME in column 1, asking for NOME and then EMPRESA gives the map 1,
    // 0.
    void mapeia()
    {
        m_mapa.clear();
        m_titulos.clear();
        data::DataSetModel *m = dados();
        if (!m)
            return;
        // With no columns defined, the grid shows every source column in source order, under the
        // source's headings.
        if (m_colunas.isEmpty()) {
            for (int c = 0; c < m->columnCount(); ++c) {
                m_mapa << c;
                m_titulos << QString();
            }
            return;
        }
        for (const Coluna &c : m_colunas) {
            const int origem = m->columnOfField(c.campo);
            // A field that the dataset lacks is left out of both lists together, so titles stay
            // beside their own columns.
            if (origem < 0)
                continue;
            m_mapa << origem;
            m_titulos << c.titulo;
        }
    }

    QList<Coluna> m_colunas;
    QList<int> m_mapa;
    QStringList m_titulos;
};

QColor PinturaGradePesquisa::corFundo(int recNo, bool selecionada)
{
    if (selecionada)
        return QColor(corSelecionada);
    // Record numbers count from 1: the first row, index 0, is passed as 1 and gets the odd colour,
    // the next one as 2 and gets the even colour.
    return QColor(recNo % 2 == 1 ? corLinhaImpar : corLinhaPar);
}

void PinturaGradePesquisa::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    const bool selecionada = o.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    painter->fillRect(o.rect, corFundo(index.row() + 1, selecionada));
    // The background is already filled, so the selection, focus and item brush are taken away to
    // keep the style from painting over it.
    o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    o.backgroundBrush = Qt::NoBrush;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        o.palette.setColor(g, QPalette::Text, Qt::black);
        o.palette.setColor(g, QPalette::WindowText, Qt::black);
    }
    const QWidget *w = o.widget;
    QStyle *estilo = w ? w->style() : QApplication::style();
    estilo->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
}

GradePesquisa::GradePesquisa(QWidget *parent)
    : QTableView(parent)
{
    m_modeloDados = new data::DataSetModel(nullptr, this);
    m_modeloDados->setEditable(false);
    m_colunas = new Colunas(this);
    m_colunas->setSourceModel(m_modeloDados);
    // Must come before the connections below: setModel creates the selection model they use, and
    // the view then handles a reset ahead of the grid's own handler.
    setModel(m_colunas);
    setItemDelegate(new PinturaGradePesquisa(this));
    // What the view paints around the items (the tree's branch area) takes
    // the same selection colour.
    QPalette paleta = palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        paleta.setColor(g, QPalette::Highlight, QColor(corSelecionada));
        paleta.setColor(g, QPalette::HighlightedText, Qt::black);
    }
    setPalette(paleta);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setWordWrap(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 6);
    horizontalHeader()->setSectionsClickable(true);
    horizontalHeader()->setHighlightSections(false);
    mostraTextoCortado(this);

    connect(selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &atual) {
        // Skips changes that sincronizaSelecao makes itself, which already come from the dataset,
        // and the invalid index left when no row is current.
        if (m_sincronizando || !atual.isValid())
            return;
        m_modeloDados->setCurrentRow(atual.row());
    });
    connect(m_modeloDados, &data::DataSetModel::currentRowChanged, this, &GradePesquisa::sincronizaSelecao);
    // After the view has taken the new rows.
    connect(m_colunas, &QAbstractItemModel::modelReset, this, [this] {
        // Runs after each reset, so column widths follow the new contents; the view has lost its
        // current row by then and gets it back from the dataset.
        resizeColumnsToContents();
        sincronizaSelecao();
    });
    connect(this, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &i) {
        if (i.isValid())
            emit escolhido();
    });
    connect(horizontalHeader(), &QHeaderView::sectionClicked, this, &GradePesquisa::tituloClicado);
}

GradePesquisa::~GradePesquisa() = default;

void GradePesquisa::setDataSet(data::ClientDataSet *dados)
{
    m_modeloDados->setDataSet(dados);
}

data::ClientDataSet *GradePesquisa::dataSet() const
{
    return m_modeloDados->dataSet();
}

void GradePesquisa::defineColunas(const QList<Coluna> &colunas)
{
    m_colunas->defineColunas(colunas);
}

QString GradePesquisa::campoDaColuna(int coluna) const
{
    // Goes from grid column to source column to field index. A column without a field gives an
    // empty name, which tituloClicado takes as nothing to sort by.
    const int fi = m_modeloDados->fieldIndexOfColumn(m_colunas->colunaOrigem(coluna));
    return fi < 0 ? QString() : dataSet()->field(fi).fieldName();
}

int GradePesquisa::colunaDoCampo(const QString &campo) const
{
    // Gives -1 for a field that is unknown or not shown, as the map holds no negative columns.
    return m_colunas->colunaDe(m_modeloDados->columnOfField(campo));
}

void GradePesquisa::sincronizaSelecao()
{
    const int linha = m_modeloDados->currentRow();
    const QModelIndex atual = currentIndex();
    // Nothing can be selected without a current record, before the view has that row, or while no
    // column is mapped.
    if (linha < 0 || linha >= m_colunas->rowCount() || m_colunas->columnCount() == 0)
        return;
    // Being current is not enough: the row must also be selected, or the highlight would be
    // missing.
    if (atual.isValid() && atual.row() == linha && selectionModel()->isRowSelected(linha, QModelIndex()))
        return;
    m_sincronizando = true;
    // Keeps the user's column when only the row changes, so moving through records does not jump
    // sideways; after a reset there is none and column 0 is used.
    const QModelIndex i = m_colunas->index(linha, atual.isValid() ? atual.column() : 0);
    selectionModel()->setCurrentIndex(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    scrollTo(i);
    m_sincronizando = false;
}

void GradePesquisa::tituloClicado(int coluna)
{
    if (!m_tituloOrdena)
        return;
    const QString campo = campoDaColuna(coluna);
    if (!campo.isEmpty())
        OrdenaGrid(dataSet(), campo);
}

void GradePesquisa::keyPressEvent(QKeyEvent *event)
{
    if (m_enterEscolhe && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)) {
        // With no current row the key is still accepted but chooses nothing, so it does not reach
        // the dialog and press its default button.
        if (currentIndex().isValid())
            emit escolhido();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

} // namespace kvo
