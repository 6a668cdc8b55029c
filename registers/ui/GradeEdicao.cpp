/*
 * Supplies the pieces the relationship dialogs share: factories for named labels, buttons and
 * datasets, a grid whose current cell moves a dataset's cursor, and a delegate that opens an
 * editor on one field's column and paints the rows. liga ties a grid to its model; from then on
 * the delegate settles, through colunaEditavel, which cells take an editor and which are tested
 * for the red mark. On OK, salvaGrade first pushes the text still in the open editor through the
 * delegate into the dataset and then saves that dataset, so the two steps cannot change places.
 */
#include "registers/ui/GradeEdicao.h"

#include "core/Messages.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/DataSetModel.h"
#include "coreui/GradePesquisa.h"
#include "registers/EdicaoCodigos.h"
#include "widgets/Grades.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>

namespace kvo {

QLabel *criaRotulo(const QString &nome, const QString &texto, QWidget *pai, bool negrito, int aumento)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(nome);
    // Without either request the label gets no font of its own. `aumento` is added to the current
    // size: a 9-point font with 2 becomes 11.
    if (negrito || aumento) {
        QFont f = l->font();
        f.setBold(negrito);
        f.setPointSize(f.pointSize() + aumento);
        l->setFont(f);
    }
    return l;
}

QPushButton *criaBotao(const QString &nome, const QString &texto, QWidget *pai)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    // Qt makes push buttons inside a QDialog auto-default, so Enter would otherwise click one of
    // them.
    b->setAutoDefault(false);
    return b;
}

data::ClientDataSet *criaDados(const QString &nome, QObject *dono)
{
    auto *c = new data::ClientDataSet(dono);
    c->setObjectName(nome);
    return c;
}

void DialogoRelacionamento::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, as when a minimized window is restored.
    // The flag is set before FormShow, so a show event raised from within it does not run it
    // again.
    if (!e->spontaneous() && !m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

void GradeEdicao::liga(data::DataSetModel *modelo, bool editavel)
{
    // Has to come before the currentChanged connection below: setModel gives the view a new
    // selection model, and a connection to the earlier one would no longer follow this grid.
    setModel(modelo);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(editavel ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                                   QAbstractItemView::AnyKeyPressed
                             : QAbstractItemView::DoubleClicked);
    verticalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    // Titles and texts whole, not cut at a fixed width.
    connect(modelo, &QAbstractItemModel::modelReset, this, [this] { ajustaColunas(this); });
    mostraTextoCortado(this);
    // An invalid index, which gravaEdicao passes through to close the editor, leaves the cursor
    // where it is, and so does a move between columns of the same row.
    connect(selectionModel(), &QItemSelectionModel::currentChanged, this, [modelo](const QModelIndex &atual) {
        if (atual.isValid() && atual.row() != modelo->currentRow())
            modelo->setCurrentRow(atual.row());
    });
}

PinturaColunaEditavel::PinturaColunaEditavel(data::DataSetModel *modelo, const QString &campo,
                                             std::function<bool(const QVariant &)> marcado, QObject *pai)
    : QStyledItemDelegate(pai)
    , m_modelo(modelo)
    , m_campo(campo)
    , m_marcado(std::move(marcado))
{}

bool PinturaColunaEditavel::colunaEditavel(const QModelIndex &indice) const
{
    const data::ClientDataSet *c = m_modelo->dataSet();
    return c && m_modelo->fieldIndexOfColumn(indice.column()) == c->fieldIndex(m_campo);
}

QWidget *PinturaColunaEditavel::createEditor(QWidget *pai, const QStyleOptionViewItem &opcao,
                                             const QModelIndex &indice) const
{
    if (!colunaEditavel(indice))
        return nullptr;
    return QStyledItemDelegate::createEditor(pai, opcao, indice);
}

void PinturaColunaEditavel::setModelData(QWidget *editor, QAbstractItemModel *modelo, const QModelIndex &indice) const
{
    // The length is counted without outer spaces: with a limit of 4, " 1234 " passes and "12345"
    // is refused. Returning before the base call leaves the old value in the model. A limit of 0
    // turns the check off.
    if (auto *linha = qobject_cast<QLineEdit *>(editor);
        linha && m_tamanhoMaximo > 0 && linha->text().trimmed().size() > m_tamanhoMaximo) {
        avisaCodigoLongo(linha->text().trimmed(), m_tamanhoMaximo);
        return;
    }
    QStyledItemDelegate::setModelData(editor, modelo, indice);
}

void PinturaColunaEditavel::initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const
{
    QStyledItemDelegate::initStyleOption(opcao, indice);
    // Read before the flag is cleared on the next line; with State_Selected still set, the style
    // would paint its own highlight over the background chosen here.
    const bool selecionada = opcao->state & (QStyle::State_Selected | QStyle::State_HasFocus);
    opcao->state &= ~QStyle::State_Selected;
    QColor fundo = PinturaGradePesquisa::corFundo(indice.row() + 1, selecionada);
    if (colunaEditavel(indice)) {
        // colunaEditavel is true only when there is a dataset, so the pointer needs no second
        // test.
        const data::ClientDataSet &c = *m_modelo->dataSet();
        if (m_marcado(c.valueAt(indice.row(), c.fieldIndex(m_campo))))
            fundo = selecionada ? QColor(0xFF, 0x00, 0x00) : QColor(0xFF, 0x80, 0x80);
    }
    opcao->backgroundBrush = fundo;
    opcao->palette.setColor(QPalette::Text, Qt::black);
    opcao->palette.setColor(QPalette::HighlightedText, Qt::black);
}

void defineTitulos(data::ClientDataSet &cds, std::initializer_list<TituloColuna> titulos)
{
    for (const TituloColuna &t : titulos)
        cds.fieldByName(QString::fromLatin1(t.campo)).setDisplayLabel(QString::fromUtf8(t.titulo));
}

bool salvaGrade(GradeEdicao *grade, data::ClientDataSet &cds)
{
    try {
        // Inside the try, so an error raised while the cell is written is also reported as a
        // failed save.
        grade->gravaEdicao();
        if (!cds.isActive() || !salvaRegistro(cds))
            return false;
        showMessage(QStringLiteral("Atenção"), QStringLiteral("Alteração Salva Com Sucesso!"),
                    MessageIcon::Information);
        return true;
    } catch (const std::exception &ex) {
        // The error may come before a transaction was started, and then there is nothing to roll
        // back.
        if (dm->Conexao->inTransaction())
            dm->Conexao->rollback();
        showMessage(QStringLiteral("Atenção"),
                    QStringLiteral("Problemas ao salvar o Arquivo! O seguinte erro ocorreu: \"") +
                        QString::fromUtf8(ex.what()) + u'"',
                    MessageIcon::Error);
        return false;
    }
}

void avisaCodigoLongo(const QString &codigo, int tamanho)
{
    showMessage(QStringLiteral("Atenção"),
                QStringLiteral("O código \"") + codigo + QStringLiteral("\" tem mais de ") + QString::number(tamanho) +
                    QStringLiteral(" caracteres e não cabe no relacionamento.\rO código não foi alterado."),
                MessageIcon::Warning);
}

} // namespace kvo
