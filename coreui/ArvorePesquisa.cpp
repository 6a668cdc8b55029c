/*
 * Shows the rows of a dataset as a two-level tree and finds the way back from a tree node to its
 * row. carrega builds the nodes from the row texts; posiciona later cuts the codes out of those
 * texts and locates the row, so the text layout of textoGrupo and textoCodigo and the cutting
 * positions must change together. The nodes hold no other link to the dataset. A delegate paints
 * the nodes, and Enter or a double click is passed on as the confirmacao signal.
 */
#include "coreui/ArvorePesquisa.h"

#include "core/Fontes.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "coreui/GradePesquisa.h"

#include <QApplication>
#include <QKeyEvent>
#include <QPainter>

namespace kvo {

void PinturaArvorePesquisa::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    QStyleOptionViewItem o(option);
    initStyleOption(&o, index);
    // Read before the state flags are cleared below. A selected group takes the selection branch,
    // so it has black text but keeps its bold font.
    const bool selecionado = o.state & (QStyle::State_Selected | QStyle::State_HasFocus);
    const bool grupo = !index.parent().isValid();
    QColor texto = Qt::black;
    if (selecionado) {
        painter->fillRect(o.rect, QColor(corSelecionada));
    } else if (grupo) {
        painter->fillRect(o.rect, QColor(corGrupo));
        texto = Qt::white;
    }
    if (grupo) {
        // pointSizeF is not positive for a font sized in pixels; 9 points is used then.
        QFont f = fonteDoPrograma(QStringLiteral("Arial"), o.font.pointSizeF() > 0 ? o.font.pointSizeF() : 9);
        f.setBold(true);
        o.font = f;
        o.fontMetrics = QFontMetrics(f);
    }
    // Without these flags the style does not draw its own highlight and focus frame over the
    // background filled above; the empty brush does the same for an item background.
    o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
    o.backgroundBrush = Qt::NoBrush;
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        o.palette.setColor(g, QPalette::Text, texto);
        o.palette.setColor(g, QPalette::WindowText, texto);
    }
    const QWidget *w = o.widget;
    QStyle *estilo = w ? w->style() : QApplication::style();
    estilo->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
}

ArvorePesquisa::ArvorePesquisa(QWidget *parent)
    : QTreeWidget(parent)
{
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    // A double click means confirmation here, so it must not fold the group as well.
    setExpandsOnDoubleClick(false);
    setItemDelegate(new PinturaArvorePesquisa(this));
    // What the view paints around the items (the tree's branch area) takes
    // the same selection colour.
    QPalette paleta = palette();
    for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive}) {
        paleta.setColor(g, QPalette::Highlight, QColor(corSelecionada));
        paleta.setColor(g, QPalette::HighlightedText, Qt::black);
    }
    setPalette(paleta);
}

ArvorePesquisa::~ArvorePesquisa() = default;

QString ArvorePesquisa::textoGrupo(const QString &grupo, const QString &nomeGrupo)
{
    return grupo + QStringLiteral("   ") + nomeGrupo;
}

QString ArvorePesquisa::textoCodigo(const QString &grupo, const QString &codigo, const QString &nome)
{
    return grupo + u' ' + codigo + QStringLiteral("   ") + nome;
}

void ArvorePesquisa::carrega(data::ClientDataSet &dados, const CamposArvore &campos)
{
    // Clearing and filling the tree can change the current item; the flag lets a listener ignore
    // those signals through carregando.
    m_carregando = true;
    setUpdatesEnabled(false);
    clear();
    QTreeWidgetItem *grupoAtual = nullptr;
    QString textoAnterior;
    dados.first();
    while (!dados.eof()) {
        const QString grupo = dados.fieldByName(campos.grupo).asString();
        const QString texto = textoGrupo(grupo, dados.fieldByName(campos.nomeGrupo).asString());
        // Only neighbouring rows are compared, so the rows should come sorted by group: the order
        // A, B, A gives two nodes for A.
        if (!grupoAtual || texto != textoAnterior) {
            grupoAtual = new QTreeWidgetItem(this, QStringList{texto});
            textoAnterior = texto;
        }
        new QTreeWidgetItem(grupoAtual, QStringList{textoCodigo(grupo, dados.fieldByName(campos.codigo).asString(),
                                                                dados.fieldByName(campos.nome).asString())});
        dados.next();
    }
    expandAll();
    setUpdatesEnabled(true);
    m_carregando = false;
}

bool ArvorePesquisa::posiciona(const QTreeWidgetItem *no, const QTreeWidgetItem *acima, data::ClientDataSet &dados,
                               const CamposArvore &campos)
{
    if (!no || ehGrupo(no) || !acima)
        return false;
    // The node above is the group for its first code and the previous code for the others; both
    // texts start with the group code. With "001   Obras" above "001 015   Ponte", left(3) gives
    // "001" and mid(4, 3) gives "015".
    const QString grupo = acima->text(0).left(3).trimmed();
    const QString codigo = no->text(0).mid(4, 3).trimmed();
    if (grupo.isEmpty() || codigo.isEmpty())
        return false;
    // Taken before locate moves the dataset, so that both failure paths below can return to the
    // starting row.
    const data::Bookmark antes = dados.bookmark();
    if (!dados.locate(campos.grupo + u';' + campos.codigo, {grupo, codigo})) {
        if (dados.bookmarkValid(antes))
            dados.gotoBookmark(antes);
        return false;
    }
    // A group or code of another width reads as a shorter code that may
    // belong to another row: the node must be that row's own text.
    const QString esperado =
        textoCodigo(dados.fieldByName(campos.grupo).asString(), dados.fieldByName(campos.codigo).asString(),
                    dados.fieldByName(campos.nome).asString());
    // A code "0155" would be cut to "015" and could find the row of that shorter code; its rebuilt
    // text then differs from the node's, and the node is refused.
    if (esperado != no->text(0)) {
        if (dados.bookmarkValid(antes))
            dados.gotoBookmark(antes);
        return false;
    }
    return true;
}

void ArvorePesquisa::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        // Accepted and not passed to the base class, so that the key does not travel on to the
        // dialog and press a default button there.
        event->accept();
        emit confirmacao();
        return;
    }
    QTreeWidget::keyPressEvent(event);
}

void ArvorePesquisa::mouseDoubleClickEvent(QMouseEvent *event)
{
    QTreeWidget::mouseDoubleClickEvent(event);
    emit confirmacao();
}

} // namespace kvo
