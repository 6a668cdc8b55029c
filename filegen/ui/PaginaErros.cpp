/*
 * Shows the run's error dataset in a grid that can be filtered, sorted and printed. The page keeps
 * no copy of the rows: the two combos, the header click and the print button all work on the
 * cdsXML_Erros that m_dados holds, so a filter or order set here is seen by other readers of that
 * dataset. A reset of the model leads back to configuraGrade, which lays the columns out again; a
 * layout made while the page is hidden is repeated at the next showing. Text cut in a cell can be
 * read whole in Memo3.
 */
#include "filegen/ui/PaginaErros.h"

#include "core/Aguarde.h"
#include "core/FuncoesDataSet.h"
#include "core/data/ClientDataSet.h"
#include "core/data/DataSetModel.h"
#include "filegen/GeracaoMensal.h"
#include "filegen/RelatoriosGerador.h"
#include "filegen/ui/FormGerador.h"
#include "reports/engine/preview/ReportPreviewDialog.h"
#include "widgets/Grades.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

namespace kvo::filegen {

namespace {

/// Draws the level of an error row as the status icon.
class DelegateNivel : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // The base class is not called, so neither the level's letter nor the selection colour is
    // drawn in this column. "E" gets icon 4; any other value, an empty one included, gets icon 2.
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        p->fillRect(option.rect, option.palette.base());
        const QIcon icone = FormGerador::iconeEstado(index.data().toString().trimmed() == u"E" ? 4 : 2);
        // A row 30 pixels high gives an icon of 16 placed 7 below the top; a row of 14 gives an
        // icon of 12 placed 1 below.
        const int lado = std::min(16, option.rect.height() - 2);
        icone.paint(p,
                    QRect(option.rect.left() + 3, option.rect.top() + (option.rect.height() - lado) / 2, lado, lado));
    }
};

} // namespace

PaginaErros::PaginaErros(GeracaoMensal *dados, QWidget *parent)
    : QWidget(parent)
    , m_dados(dados)
{
    setObjectName(QStringLiteral("TabErros"));
    auto *titulo = new QLabel(QStringLiteral("Log de Erros"), this);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    ComboFiltroErro = new QComboBox(this);
    ComboFiltroErro->setObjectName(QStringLiteral("ComboFiltroErro"));
    ComboFiltroErro->addItems(
        {QStringLiteral("Erros"), QStringLiteral("Advertências"), QStringLiteral("Erros e Advertências")});
    ComboFiltroErro->setCurrentIndex(2);
    ComboXML = new QComboBox(this);
    ComboXML->setObjectName(QStringLiteral("ComboXML"));
    ComboXML->addItem(QStringLiteral("TODOS"));
    connect(ComboFiltroErro, &QComboBox::currentIndexChanged, this, [this] { ComboFiltroErroChange(); });
    connect(ComboXML, &QComboBox::currentIndexChanged, this, [this] { ComboFiltroErroChange(); });

    m_modelo = new data::DataSetModel(m_dados->cdsXML_Erros, this);
    m_modelo->setEditable(false);
    DBGridLog = new QTableView(this);
    DBGridLog->setObjectName(QStringLiteral("DBGridLog"));
    DBGridLog->setModel(m_modelo);
    DBGridLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridLog->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGridLog->verticalHeader()->hide();
    DBGridLog->horizontalHeader()->setSectionsClickable(true);
    DBGridLog->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { color: white; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                       "stop:0 #2a9d9d, stop:1 #136e6e); }"));
    // The selected column's title keeps the header's colours, so it stays
    // readable.
    DBGridLog->horizontalHeader()->setHighlightSections(false);
    DBGridLog->setWordWrap(false);
    DBGridLog->verticalHeader()->setDefaultSectionSize(DBGridLog->fontMetrics().height() + 8);
    DBGridLog->horizontalHeader()->setStretchLastSection(true);
    mostraTextoCortado(DBGridLog);
    DBGridLog->installEventFilter(this);
    // The header reports the logical column, which stays the same after the status column is moved
    // to the front. The model turns it into a field index, and a column without a field is
    // ignored.
    connect(DBGridLog->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        const int campo = m_modelo->fieldIndexOfColumn(coluna);
        if (campo >= 0)
            OrdenaGrid(m_dados->cdsXML_Erros, m_dados->cdsXML_Erros->field(campo).fieldName());
    });
    connect(DBGridLog, &QTableView::clicked, this, [this](const QModelIndex &i) { mostraTextoCelula(i); });
    connect(m_modelo, &QAbstractItemModel::modelReset, this, [this] { configuraGrade(); });
    Memo3 = new QPlainTextEdit(this);
    Memo3->setObjectName(QStringLiteral("Memo3"));
    Memo3->setReadOnly(true);
    Memo3->setMaximumHeight(90);
    BtnVisualizar = new QPushButton(QStringLiteral("Imprimir"), this);
    BtnVisualizar->setObjectName(QStringLiteral("BtnVisualizar"));
    connect(BtnVisualizar, &QPushButton::clicked, this, &PaginaErros::BtnVisualizarClick);

    auto *filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Filtrar por: "), this));
    filtros->addWidget(ComboFiltroErro);
    filtros->addWidget(new QLabel(QStringLiteral("Arquivos:"), this));
    filtros->addWidget(ComboXML);
    filtros->addStretch();
    auto *barra = new QHBoxLayout;
    barra->addStretch();
    barra->addWidget(BtnVisualizar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addLayout(filtros);
    layout->addWidget(DBGridLog, 1);
    layout->addWidget(Memo3);
    layout->addLayout(barra);
    // The model received its dataset before modelReset was connected, so the first layout has to
    // be asked for here.
    configuraGrade();
}

void PaginaErros::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Widths fitted while the page was hidden had no room to go by: fitted
    // again once the page has its size.
    if (m_ajustarAoMostrar)
        QTimer::singleShot(0, this, [this] {
            // The timer fires after the pending events, when the page may have been hidden again.
            // A pass made while visible clears m_ajustarAoMostrar, so later showings keep the
            // widths the user has set.
            if (isVisible())
                configuraGrade();
        });
}

void PaginaErros::limpaTexto()
{
    Memo3->clear();
}

void PaginaErros::configuraGrade()
{
    m_ajustarAoMostrar = !isVisible();
    data::ClientDataSet *erros = m_dados->cdsXML_Erros;
    // A field the dataset does not have is passed over, so the titles can be set whatever columns
    // are present.
    auto titulo = [erros](const QString &campo, const QString &texto) {
        if (data::Field *f = erros->findField(campo))
            f->setDisplayLabel(texto);
    };
    // The solution is shown in the grid as the printed list shows it; the
    // grid's own correction column has nothing to show.
    if (data::Field *f = erros->findField(QStringLiteral("CORRIGIR")); f && f->visible()) {
        f->setVisible(false);
        // Setting the dataset again makes the model drop the hidden column and raises modelReset.
        // In that nested call visible() is already false, so it runs past this block and does the
        // whole layout instead of looping.
        m_modelo->setDataSet(erros);
        return; // the reset calls back here
    }
    titulo(QStringLiteral("STATUS"), QStringLiteral("..."));
    titulo(QStringLiteral("ID"), QStringLiteral("CHAVE"));
    titulo(QStringLiteral("SOLUCAO"), QStringLiteral("SOLUÇÃO"));
    const int status = m_modelo->columnOfField(QStringLiteral("STATUS"));
    if (status >= 0) {
        DBGridLog->setItemDelegateForColumn(status, new DelegateNivel(DBGridLog));
        QHeaderView *h = DBGridLog->horizontalHeader();
        // Only the position on screen changes; the logical index stays, so the comparisons with
        // status below still hold.
        if (h->visualIndex(status) != 0)
            h->moveSection(h->visualIndex(status), 0);
        h->resizeSection(status, 28);
    }
    // Every other column as wide as its content, up to a third of the grid:
    // the rest of a long text is in its tooltip and in the box below.
    const int limite = std::max(120, DBGridLog->viewport()->width() / 3);
    for (int c = 0; c < m_modelo->columnCount(); ++c) {
        if (c == status || DBGridLog->isColumnHidden(c))
            continue;
        DBGridLog->resizeColumnToContents(c);
        if (DBGridLog->columnWidth(c) > limite)
            DBGridLog->setColumnWidth(c, limite);
    }
    // The error's text may take what the other columns leave, the last one
    // (stretched) keeping some room of its own.
    const int erro = m_modelo->columnOfField(QStringLiteral("ERRO"));
    // This is the column last on screen, which can differ from the model's last one once the
    // status column has been moved. Without columns both indexes are -1 and the method ends here.
    const int ultima = DBGridLog->horizontalHeader()->logicalIndex(m_modelo->columnCount() - 1);
    if (erro < 0 || erro == ultima)
        return;
    int outras = 0;
    for (int c = 0; c < m_modelo->columnCount(); ++c)
        if (c != erro && c != ultima && !DBGridLog->isColumnHidden(c))
            outras += DBGridLog->columnWidth(c);
    // With a viewport of 1200 and 350 taken by the others, the error text may use 700; if the
    // others take 700, the 350 left is below the limit and 400 is allowed. The column is fitted to
    // its content again because the loop above may have cut it.
    const int livre = std::max(limite, DBGridLog->viewport()->width() - outras - 150);
    DBGridLog->resizeColumnToContents(erro);
    DBGridLog->setColumnWidth(erro, std::min(DBGridLog->columnWidth(erro), livre));
}

void PaginaErros::ComboFiltroErroChange()
{
    const QString nivel = ComboFiltroErro->currentText();
    const QString status = nivel == u"Erros"          ? QStringLiteral("E")
                           : nivel == u"Advertências" ? QStringLiteral("A")
                                                      : QString();
    // An empty string means no restriction, for the level as for the file. The filter captures
    // both by value, so it keeps the choices of this moment until a combo changes and this method
    // runs again.
    const QString arquivo = ComboXML->currentText() == u"TODOS" ? QString() : ComboXML->currentText();
    m_dados->cdsXML_Erros->setFilter([status, arquivo](const data::ClientDataSet &d) {
        if (!status.isEmpty() && d.fieldByName(QStringLiteral("STATUS")).asString() != status)
            return false;
        return arquivo.isEmpty() || d.fieldByName(QStringLiteral("TIPO")).asString() == arquivo;
    });
    m_dados->cdsXML_Erros->setFiltered(true);
}

void PaginaErros::acrescentaArquivo(const QString &nome)
{
    // No check for duplicates is made, so a name passed twice would be listed twice.
    ComboXML->addItem(nome);
}

void PaginaErros::mostraTextoCelula(const QModelIndex &indice)
{
    if (indice.isValid())
        Memo3->setPlainText(indice.data().toString());
}

bool PaginaErros::eventFilter(QObject *objeto, QEvent *e)
{
    // On key release the grid has already moved to the new cell, so currentIndex is the one the
    // user sees. The event still goes on to the grid.
    if (e->type() == QEvent::KeyRelease && objeto == DBGridLog)
        mostraTextoCelula(DBGridLog->currentIndex());
    return QWidget::eventFilter(objeto, e);
}

void PaginaErros::BtnVisualizarClick()
{
    RelatorioErros relatorio(*m_dados->cdsXML_Erros);
    {
        // The inner block ends the wait notice before the print dialog opens.
        const auto aguarde = abreAguarde();
        const GeracaoMensal::CabecalhoCliente c = m_dados->cabecalhoCliente();
        relatorio.defineCabecalho(c.nome, c.endereco, c.cnpj, c.exercicio);
    }
    report::printToDevice(relatorio.report(), this);
}

} // namespace kvo::filegen
