/*
 * Edits and paints the cells of a register grid. An edit passes through createEditor,
 * setEditorData and setModelData, where the optional `confere` hook can rewrite or refuse the text
 * before the model gets it. Painting asks the optional `marcado` hook about each cell; both hooks
 * know a cell's column by the field name that campo finds through the model.
 */
#include "registers/ui/PinturaCadastro.h"

#include "core/data/ClientDataSet.h"
#include "core/data/DataSetModel.h"
#include "coreui/GradePesquisa.h"

#include <QComboBox>
#include <QLineEdit>

namespace kvo {

PinturaCadastro::Cores PinturaCadastro::coresClaras()
{
    return {QColor(corLinhaImpar), QColor(corLinhaPar), QColor(corSelecionada)};
}

PinturaCadastro::Cores PinturaCadastro::coresPalha()
{
    return {QColor(0xDA, 0xDA, 0xC5), QColor(0xF9, 0xF9, 0xF7), QColor(0xFF, 0xB6, 0x6C)};
}

PinturaCadastro::PinturaCadastro(data::DataSetModel *modelo, Cores cores, QObject *pai)
    : QStyledItemDelegate(pai)
    , m_modelo(modelo)
    , m_cores(std::move(cores))
{}

void PinturaCadastro::setListaOpcoes(const QString &campo, const QStringList &opcoes)
{
    m_campoLista = campo;
    m_opcoes = opcoes;
}

QString PinturaCadastro::campo(const QModelIndex &indice) const
{
    const data::ClientDataSet *c = m_modelo->dataSet();
    const int fi = m_modelo->fieldIndexOfColumn(indice.column());
    return c && fi >= 0 ? c->field(fi).fieldName() : QString();
}

QWidget *PinturaCadastro::createEditor(QWidget *pai, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const
{
    // campo gives an empty name for a column without a field, which would match an unset pick list
    // if the first test were missing.
    if (!m_campoLista.isEmpty() && campo(indice) == m_campoLista) {
        auto *combo = new QComboBox(pai);
        combo->setObjectName(QStringLiteral("ListaOpcoes"));
        combo->setEditable(true);
        combo->addItems(m_opcoes);
        return combo;
    }
    return QStyledItemDelegate::createEditor(pai, opcao, indice);
}

void PinturaCadastro::setEditorData(QWidget *editor, const QModelIndex &indice) const
{
    if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // The combo is editable, so a stored value that is not among the options still appears
        // instead of being replaced by one.
        combo->setCurrentText(indice.data(Qt::EditRole).toString().trimmed());
        return;
    }
    QStyledItemDelegate::setEditorData(editor, indice);
}

void PinturaCadastro::setModelData(QWidget *editor, QAbstractItemModel *modelo, const QModelIndex &indice) const
{
    QString texto;
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        texto = combo->currentText().trimmed();
    else if (auto *linha = qobject_cast<QLineEdit *>(editor))
        texto = linha->text();
    else {
        // Other kinds of editor write their value directly and do not go through `confere`.
        QStyledItemDelegate::setModelData(editor, modelo, indice);
        return;
    }
    // `confere` takes the text by reference and may change it. The test for empty comes
    // afterwards, so a text it reduces to nothing is also stored as null.
    if (confere && !confere(campo(indice), texto))
        return;
    modelo->setData(indice, texto.isEmpty() ? QVariant() : QVariant(texto), Qt::EditRole);
}

void PinturaCadastro::initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const
{
    QStyledItemDelegate::initStyleOption(opcao, indice);
    const bool selecionada = opcao->state & (QStyle::State_Selected | QStyle::State_HasFocus);
    opcao->state &= ~QStyle::State_Selected;
    // Shades count rows from 1, so row 0 takes `impar`.
    QColor fundo = selecionada ? m_cores.selecionada : (indice.row() % 2 == 0 ? m_cores.impar : m_cores.par);
    // The mark replaces even the selection colour.
    if (marcado && marcado(indice.row(), campo(indice)))
        fundo = QColor(0xFF, 0x80, 0x80);
    opcao->backgroundBrush = fundo;
    opcao->palette.setColor(QPalette::Text, Qt::black);
    opcao->palette.setColor(QPalette::HighlightedText, Qt::black);
}

} // namespace kvo
