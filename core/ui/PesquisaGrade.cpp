/*
 * Builds the common frame of the lookup dialogs: dataset, model, grid and two buttons, wired so
 * that the grid's current row is passed on to the model. A derived dialog opens the data with
 * abreDados() and picks columns with defineColunas(), which works on the fields present at that
 * moment. OK and a double click end in the same done(mrOk).
 */
#include "core/ui/PesquisaGrade.h"

#include "core/Messages.h"
#include "core/Tdm.h"
#include "core/TratamentoErros.h"
#include "core/data/ClientDataSet.h"
#include "core/data/DataErrors.h"
#include "core/data/DataSetModel.h"
#include "core/ui/ResultadoModal.h"
#include "widgets/Colors.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace kvo {

// Row 0 is record 1 and gets 0xE6EFEF, row 1 gets 0xEFF7F7; selection wins over both.
QColor DelegatePesquisa::corDeFundo(int linha, bool selecionada)
{
    if (selecionada)
        return colorFromBgr(0x9CDEF7);
    // Record numbers count from 1: odd records on the first colour.
    return colorFromBgr((linha + 1) % 2 == 1 ? 0xE6EFEF : 0xEFF7F7);
}

void DelegatePesquisa::initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const
{
    QStyledItemDelegate::initStyleOption(option, index);
    // Read before the flag is cleared below. Without State_Selected the style does not paint its
    // own highlight over the brush set here.
    const bool selecionada = option->state & (QStyle::State_Selected | QStyle::State_HasFocus);
    option->backgroundBrush = corDeFundo(index.row(), selecionada);
    option->state &= ~QStyle::State_Selected;
    option->palette.setColor(QPalette::Text, Qt::black);
    option->palette.setColor(QPalette::HighlightedText, Qt::black);
}

TFrmPesquisaGrade::TFrmPesquisaGrade(const QString &nomeDataSet, QWidget *parent)
    : QDialog(parent)
{
    m_dados = new data::ClientDataSet(this);
    m_dados->setObjectName(nomeDataSet);
    // Without a data module the dialog can still be built, but its dataset gets no connection.
    if (dm)
        m_dados->setConnection(dm->Conexao);
    m_modelo = new data::DataSetModel(m_dados, this);
    m_modelo->setEditable(false);

    m_grade = new QTableView(this);
    m_grade->setObjectName(QStringLiteral("DBGrid1"));
    m_grade->setModel(m_modelo);
    m_grade->setItemDelegate(new DelegatePesquisa(m_grade));
    m_grade->setSelectionBehavior(QAbstractItemView::SelectRows);
    m_grade->setSelectionMode(QAbstractItemView::SingleSelection);
    m_grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    m_grade->verticalHeader()->hide();
    m_grade->horizontalHeader()->setStretchLastSection(true);
    connect(m_grade, &QTableView::doubleClicked, this, [this] { m_ok->click(); });
    // Must come after setModel(), which gives the view a new selection model. An invalid index, as
    // when the grid loses its rows, leaves the model's row alone.
    connect(m_grade->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this](const QModelIndex &atual) {
        if (atual.isValid())
            m_modelo->setCurrentRow(atual.row());
    });

    m_ok = new QPushButton(QStringLiteral("&OK"), this);
    m_ok->setObjectName(QStringLiteral("BtnOk"));
    m_ok->setDefault(true);
    m_voltar = new QPushButton(QStringLiteral("&Voltar"), this);
    m_voltar->setObjectName(QStringLiteral("BtnVoltar"));
    // An auto-default button becomes the default when it has focus; turning that off keeps Enter
    // on OK.
    m_voltar->setAutoDefault(false);
    connect(m_ok, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(m_voltar, &QPushButton::clicked, this, [this] { done(mrCancel); });

    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(m_ok);
    botoes->addWidget(m_voltar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_grade);
    layout->addLayout(botoes);
    resize(560, 360);
}

TFrmPesquisaGrade::~TFrmPesquisaGrade()
{
    // Detaches the grid first, so that it does not follow the model while the dataset closes. The
    // objects themselves go later, as children of the dialog.
    m_grade->setModel(nullptr);
    m_dados->close();
}

void TFrmPesquisaGrade::defineColunas(const QList<std::pair<QString, QString>> &colunas)
{
    // Hides every field first, so that fields not listed stay out of the grid. A listed name the
    // dataset lacks is skipped.
    for (int i = 0; i < m_dados->fieldCount(); ++i)
        m_dados->field(i).setVisible(false);
    for (const auto &[campo, titulo] : colunas)
        if (data::Field *f = m_dados->findField(campo)) {
            f->setVisible(true);
            if (!titulo.isEmpty())
                f->setDisplayLabel(titulo);
        }
    m_modelo->setDataSet(m_dados);
    // With no current row (-1) the first one is selected, so that OK has a row to return.
    if (m_modelo->rowCount() > 0)
        m_grade->selectRow(m_modelo->currentRow() >= 0 ? m_modelo->currentRow() : 0);
}

bool TFrmPesquisaGrade::abreDados()
{
    try {
        m_dados->open();
        return true;
    } catch (const data::DatabaseError &e) {
        TrataErroBanco(e.message());
    } catch (const std::exception &e) {
        // The message box is for exceptions the global handler did not take. Either way the
        // function returns false and leaves the dialog open.
        if (!trataExcecaoGlobal(this, e))
            showMessage(QStringLiteral("Erro"), QString::fromUtf8(e.what()), MessageIcon::Error);
    }
    return false;
}

} // namespace kvo
