/*
 * Edits the relationship between the local chart of accounts and the court's codes, kept in a list
 * file beside the database table CONPLA_KVO. CarregaCache merges the table and an imported list
 * into that file, and FiltraLista loads the file into CdsCache, which the grid shows under the
 * chosen filters. BtnOKClick writes the file back and sends accepted codes to the table through
 * CdsPlano; AutomaticoClick updates the table directly and closes the form. m_plano, the court
 * chart, judges the codes for the colours, the ERRO mark and the save. Since a filter change
 * reloads the file, pending edits are settled before it.
 */
#include "registers/ui/TFPlanoContas.h"

#include "registers/PlanoKvo.h"

#include "core/Aguarde.h"
#include "core/Caminhos.h"
#include "core/Formatacao.h"
#include "core/Messages.h"
#include "core/Tdm.h"
#include "core/TratamentoErros.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/DataErrors.h"
#include "core/data/DataSetModel.h"
#include "core/data/SqlQuery.h"
#include "coreui/GradePesquisa.h"
#include "registers/TabelasKvo.h"
#include "registers/TdmdXmlForFiles.h"
#include "registers/ui/GradeEdicao.h"
#include "registers/ui/TFLKVO.h"
#include "widgets/Colors.h"
#include "widgets/FileChoice.h"
#include "widgets/Grades.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QStatusBar>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace kvo {

namespace {

const QString Atencao = QStringLiteral("Atenção");
const QString MsgSintetica = QStringLiteral("CONTAS do Tipo \"0\" não podem Receber Lançamento.!");
const QString MsgErroSalvar = QStringLiteral(
    "Ocorreu erro ao tentar salvar. Verifique se o sistema está travado ou entre em contato com o suporte!");
const QString MsgPerguntaFiltro = QStringLiteral("Deseja Salvar Alterações da Lista Antes de Alterar a Exibição?");
const QString MsgPerguntaFechar = QStringLiteral("Deseja Salvar Alterações da Lista Antes de Fechar?");

// A missing field reads as an empty text, so a list or exchange file lacking a column can be read
// without an error.
QString texto(const data::ClientDataSet &c, const QString &campo)
{
    const data::Field *f = c.findField(campo);
    return f ? f->asString() : QString();
}

// The colours of the list: the legend's three for the code cell, teal for
// synthetic rows and two light grey-green shades alternating by record.
const QColor CorInvalida = colorFromBgr(0x0000FF);  // red
// The numbers are in blue, green, red order: 0xCBC0FF is blue CB, green C0 and red FF, which gives
// pink. Reading them as the usual RGB would give another colour.
const QColor CorSintetica = colorFromBgr(0xCBC0FF); // pink
const QColor CorSemCodigo = colorFromBgr(0x00A5FF); // orange
const QColor CorLinhaSintetica = colorFromBgr(0x808000);
const QColor CorTextoSintetica = colorFromBgr(0xC0FFFF);
const QColor CorLinhaAtual = Qt::black;

// Paints the list and decides where it can be edited. It keeps no colours per row but asks the
// form's CdsCache and court chart at each call, so both must outlive the grid that uses it.
class DelegatePlano : public QStyledItemDelegate
{
public:
    DelegatePlano(TFPlanoContas *form, data::DataSetModel *modelo)
        : QStyledItemDelegate(form)
        , m_form(form)
        , m_modelo(modelo)
    {}

    QWidget *createEditor(QWidget *pai, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override
    {
        // Only the code of an analytic account takes a court code.
        const data::ClientDataSet &c = *m_form->CdsCache;
        // Fields are compared rather than column numbers, so the test does not depend on how the
        // model maps its columns. Returning no editor makes the cell read-only, whichever key or
        // click asked for it.
        if (tipo(indice.row()) != u"1" ||
            m_modelo->fieldIndexOfColumn(indice.column()) != c.fieldIndex(QStringLiteral("CODIGO_KVO")))
            return nullptr;
        return QStyledItemDelegate::createEditor(pai, opcao, indice);
    }

    // The current row is framed and bold, so that it shows on every colour
    // of the list (teal, orange, red, pink and the two greys).
    void paint(QPainter *painter, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override
    {
        // The base paints first, with the colours of initStyleOption, and the frame goes over it;
        // the other way round the background would cover the lines.
        QStyledItemDelegate::paint(painter, opcao, indice);
        if (indice.row() != m_modelo->currentRow())
            return;
        painter->save();
        painter->setPen(QPen(CorLinhaAtual, 2));
        // The pen is two pixels wide, so the lines move one pixel inwards to stay within the cell:
        // in a cell spanning y 0 to 19 they run at 1 and 18. Drawn on the edge, half of them would
        // fall on the neighbouring row.
        const QRect r = opcao.rect.adjusted(0, 1, 0, -1);
        painter->drawLine(r.topLeft(), r.topRight());
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        const QHeaderView *h = m_form->DBGrid1->horizontalHeader();
        // The frame belongs to the row, so a cell draws its side line just when it is the first or
        // last one shown. Visual positions are used because configuraColunas moves sections.
        if (h->visualIndex(indice.column()) == 0)
            painter->drawLine(r.topLeft(), r.bottomLeft());
        // Hidden sections are taken off the count: five sections with one hidden make 3 the last
        // visible position. This relies on configuraColunas having moved the shown columns to the
        // front.
        if (h->visualIndex(indice.column()) == h->count() - 1 - h->hiddenSectionCount())
            painter->drawLine(r.topRight(), r.bottomRight());
        painter->restore();
    }

protected:
    // Sets colours and font for both painting and measuring, since Qt also calls this for the size
    // hint; the bold of the current row therefore counts in the width of columns fitted to their
    // content.
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        if (indice.row() == m_modelo->currentRow())
            opcao->font.setBold(true);
        // The selection is read before its flag is cleared. The flag has to go, because the style
        // would otherwise paint its highlight over the colour that tells the state of the code.
        const bool selecionada = opcao->state & (QStyle::State_Selected | QStyle::State_HasFocus);
        opcao->state &= ~QStyle::State_Selected;
        QColor fundo = PinturaGradePesquisa::corFundo(indice.row() + 1, selecionada);
        QColor letra = Qt::black;
        const data::ClientDataSet &c = *m_form->CdsCache;
        // The account type comes first: a synthetic row takes its own colours in each column, and
        // the code states below are considered just for the code cell of the other rows.
        if (tipo(indice.row()) == u"0") {
            fundo = CorLinhaSintetica;
            letra = CorTextoSintetica;
        } else if (m_modelo->fieldIndexOfColumn(indice.column()) == c.fieldIndex(QStringLiteral("CODIGO_KVO"))) {
            // Read by row number rather than from the current record, so painting does not move
            // the dataset the user is working on.
            const QString codigo = c.valueAt(indice.row(), c.fieldIndex(QStringLiteral("CODIGO_KVO"))).toString();
            switch (m_form->planoKvo().situacao(codigo)) {
            case PlanoKvo::Situacao::Vazio:
                fundo = CorSemCodigo;
                break;
            case PlanoKvo::Situacao::Ausente:
                fundo = CorInvalida;
                break;
            case PlanoKvo::Situacao::Sintetico:
                fundo = CorSintetica;
                break;
            // A valid code keeps the alternating shade chosen above.
            case PlanoKvo::Situacao::Valido:
                break;
            }
        }
        opcao->backgroundBrush = fundo;
        opcao->palette.setColor(QPalette::Text, letra);
        // Both text roles get the same colour, so the text stays readable whichever of them the
        // style picks.
        opcao->palette.setColor(QPalette::HighlightedText, letra);
    }

private:
    // A negative row or a list without TIPO gives an empty text, which is neither "0" nor "1": the
    // row is then painted as ordinary and cannot be edited.
    QString tipo(int linha) const
    {
        const data::ClientDataSet &c = *m_form->CdsCache;
        const int i = c.fieldIndex(QStringLiteral("TIPO"));
        return i < 0 || linha < 0 ? QString() : c.valueAt(linha, i).toString();
    }

    TFPlanoContas *m_form;
    data::DataSetModel *m_modelo;
};

// A legend in the very colour of the cells it names (a style sheet, so that
// no style paints it otherwise).
QLabel *legenda(const QString &textoLegenda, const QColor &cor, QWidget *pai)
{
    auto *l = new QLabel(textoLegenda, pai);
    l->setStyleSheet(
        QStringLiteral("QLabel { background-color: %1; color: black; padding: 2px 4px; }").arg(cor.name()));
    return l;
}

} // namespace

// ---------------------------------------------------------------------------
// The form

TFPlanoContas::TFPlanoContas(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FPlanoContas"));
    setWindowTitle(QStringLiteral("(QIRA - SIGFIS)"));
    setModal(true);
    CdsCache = new data::ClientDataSet(this);
    CdsCache->setObjectName(QStringLiteral("CdsCache"));
    // Rows come from the body's chart only: the user never adds one.
    CdsCache->beforeInsert = [this](data::ClientDataSet &) {
        if (!m_construindo)
            throw data::DataSetError(QString());
    };
    CdsPlano = new data::ClientDataSet(this);
    CdsPlano->setObjectName(QStringLiteral("CdsPlano"));
    CdsPlano->onReconcileError = [](data::ClientDataSet &, const data::DatabaseError &e, data::UpdateKind,
                                    const data::DeltaRecord &, data::ReconcileAction &acao) {
        TrataErroBanco(e);
        acao = data::ReconcileAction::Skip;
    };
    montaTela();
    FormCreate();
}

TFPlanoContas::~TFPlanoContas()
{
    // The grid goes first: its columns sized to their content ask the
    // delegate, which reads the court chart this form holds.
    delete DBGrid1;
    // Guards against a later use of the deleted grid during the rest of the destruction.
    DBGrid1 = nullptr;
    // The search windows call back into ErroCodKVO, which needs m_plano, so they must go before
    // the members do. One that is already destroyed left a null pointer, and deleting null does
    // nothing.
    for (const QPointer<TFLKVO> &p : m_pesquisas)
        delete p.data();
}

// Builds the widgets and joins the grid to CdsCache in both directions. The grid needs its model
// before its selection model is connected, since setModel is what creates the latter.
void TFPlanoContas::montaTela()
{
    LblTitulo =
        new QLabel(QStringLiteral("  Relacionamento dos Códigos do \n  Plano de Contas QIRA com o SIGFIS"), this);
    LblTitulo->setObjectName(QStringLiteral("LblTitulo"));
    QFont f = LblTitulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 3);
    LblTitulo->setFont(f);
    Label1 = new QLabel(QStringLiteral("KVO-QZ: "), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    LblDescricao = new QLabel(this);
    LblDescricao->setObjectName(QStringLiteral("LblDescricao"));

    m_modelo = new data::DataSetModel(CdsCache, this);
    DBGrid1 = new GradeEdicao(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_modelo);
    DBGrid1->setItemDelegate(new DelegatePlano(this, m_modelo));
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    // Generous triggers are fine here because the delegate still refuses an editor outside the
    // code cell of an analytic account.
    DBGrid1->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                             QAbstractItemView::AnyKeyPressed);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->verticalHeader()->setDefaultSectionSize(DBGrid1->fontMetrics().height() + 8);
    DBGrid1->setWordWrap(false);
    DBGrid1->horizontalHeader()->setHighlightSections(false);
    DBGrid1->horizontalHeader()->setStretchLastSection(false);
    mostraTextoCortado(DBGrid1);
    // FiltraLista closes and reloads CdsCache, and a reset of the model can rebuild the header
    // sections, so order and widths are set again each time.
    connect(m_modelo, &QAbstractItemModel::modelReset, this, [this] { configuraColunas(); });
    DBGrid1->installEventFilter(this);
    // Moving in the grid moves the dataset with it, so that code reading the current record of
    // CdsCache sees the row the user is on. The whole viewport is repainted because the frame and
    // the bold span the row, while Qt would refresh little more than the two cells concerned.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this](const QModelIndex &atual) {
        if (atual.isValid())
            m_modelo->setCurrentRow(atual.row());
        DBGrid1->viewport()->update();
        mostraCodigoAtual();
    });
    // The other direction: when the dataset moves, as in a loop or a locate, the frame has to
    // follow it.
    connect(m_modelo, &data::DataSetModel::currentRowChanged, DBGrid1->viewport(), qOverload<>(&QWidget::update));
    // Explains why no editor opened. An empty list has no analytic row either, so it is excluded
    // to avoid a message about an account that is not there.
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] {
        if (!linhaAnalitica() && !CdsCache->isEmpty())
            showMessage(Atencao, MsgSintetica, MessageIcon::Information);
    });
    connect(m_modelo, &QAbstractItemModel::dataChanged, this, [this] { mostraCodigoAtual(); });

    CkSemRelacionamento = new QCheckBox(QStringLiteral("Mostrar Itens sem Relacionamento"), this);
    CkSemRelacionamento->setObjectName(QStringLiteral("CkSemRelacionamento"));
    CkInvalidas = new QCheckBox(QStringLiteral("Mostrar Somente Contas Inválidas"), this);
    CkInvalidas->setObjectName(QStringLiteral("CkInvalidas"));
    CkAnaliticas = new QCheckBox(QStringLiteral("Somente Contas Analiticas"), this);
    CkAnaliticas->setObjectName(QStringLiteral("CkAnaliticas"));
    // The clicked signal is sent for the user's action and not for setChecked, so setting a box
    // from code does not reload the list.
    for (QCheckBox *c : {CkSemRelacionamento, CkInvalidas, CkAnaliticas})
        connect(c, &QCheckBox::clicked, this, [this] { aoMudarFiltro(); });
    EdPesquisa = new QLineEdit(this);
    EdPesquisa->setObjectName(QStringLiteral("EdPesquisa"));
    EdPesquisa->setPlaceholderText(QStringLiteral("< Digite aqui para Pesquisar > "));
    EdPesquisa->setMinimumWidth(EdPesquisa->fontMetrics().horizontalAdvance(EdPesquisa->placeholderText()) + 16);
    // The search runs in capitals. Typing "1a" calls setText with "1A", which sends this signal
    // again, and that inner call does the filtering; the outer one restores the cursor, which
    // setText moved to the end, and returns so the list is not filtered twice.
    connect(EdPesquisa, &QLineEdit::textChanged, this, [this](const QString &t) {
        const QString maiusculo = t.toUpper();
        if (maiusculo != t) {
            const int cursor = EdPesquisa->cursorPosition();
            EdPesquisa->setText(maiusculo);
            EdPesquisa->setCursorPosition(cursor);
            return;
        }
        aoMudarFiltro();
    });

    BtnOK = new QPushButton(QStringLiteral("&Salvar"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    Btncancelar = new QPushButton(QStringLiteral("&Fechar"), this);
    Btncancelar->setObjectName(QStringLiteral("Btncancelar"));
    Automatico = new QPushButton(QStringLiteral("Correlacionar Automatico"), this);
    Automatico->setObjectName(QStringLiteral("Automatico"));
    Automatico->setToolTip(
        QStringLiteral("Somente irá correlacionar os códigos que estiverem correspondencia única.\nOs registros que "
                       "tiverem várias correspondencias, terão que ser feitos manualmente."));
    SpExporta = new QPushButton(QStringLiteral("Exportar\nRelacionamento"), this);
    SpExporta->setObjectName(QStringLiteral("SpExporta"));
    SpImportar = new QPushButton(QStringLiteral("Importar\nRelacionamento"), this);
    SpImportar->setObjectName(QStringLiteral("SpImportar"));
    // Without this a QPushButton in a dialog may become the default one, and Enter in the search
    // field would press it.
    for (QPushButton *b : {BtnOK, Btncancelar, Automatico, SpExporta, SpImportar})
        b->setAutoDefault(false);
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(Btncancelar, &QPushButton::clicked, this, [this] { BtncancelarClick(); });
    connect(Automatico, &QPushButton::clicked, this, [this] { AutomaticoClick(); });
    connect(SpExporta, &QPushButton::clicked, this, [this] { SpExportaClick(); });
    connect(SpImportar, &QPushButton::clicked, this, [this] { SpImportarClick(); });

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);
    Painel1 = new QLabel(this);
    Painel1->setObjectName(QStringLiteral("Painel1"));
    Painel2 = new QLabel(QStringLiteral("  F2 - Localizar Plano de Contas KVO"), this);
    Painel2->setObjectName(QStringLiteral("Painel2"));
    StatusBar1->addWidget(Painel1, 1);
    StatusBar1->addWidget(Painel2, 1);

    auto *titulo = new QHBoxLayout;
    titulo->addWidget(LblTitulo);
    titulo->addStretch();
    auto *codigo = new QHBoxLayout;
    codigo->addWidget(Label1);
    codigo->addWidget(LblDescricao, 1);
    auto *filtros = new QHBoxLayout;
    filtros->addWidget(CkSemRelacionamento);
    filtros->addWidget(CkInvalidas);
    filtros->addWidget(CkAnaliticas);
    filtros->addWidget(EdPesquisa, 1);
    auto *legendas = new QHBoxLayout;
    legendas->addWidget(legenda(QStringLiteral("Contas Inválidas"), CorInvalida, this));
    legendas->addWidget(legenda(QStringLiteral("Contas Sintéticas"), CorSintetica, this));
    legendas->addWidget(legenda(QStringLiteral("Contas sem parametrização"), CorSemCodigo, this));
    legendas->addStretch();
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(SpExporta);
    botoes->addWidget(SpImportar);
    botoes->addWidget(Automatico);
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    botoes->addWidget(Btncancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(titulo);
    layout->addLayout(codigo);
    layout->addLayout(filtros);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(legendas);
    layout->addLayout(botoes);
    layout->addWidget(StatusBar1);
    resize(800, 560);
}

// The columns in the list's order (code, court code, title, type), each as
// wide as its content, the title taking the room left.
void TFPlanoContas::configuraColunas()
{
    // Places the columns from left to right, so a later move does not disturb those already
    // placed. A field without a column is skipped and leaves no gap: without CODIGO_KVO the title
    // takes position 1 instead of 2.
    QHeaderView *h = DBGrid1->horizontalHeader();
    int visual = 0;
    for (const char *campo : {"BALCO", "CODIGO_KVO", "TITCO", "TIPO"}) {
        const int coluna = m_modelo->columnOfField(QString::fromLatin1(campo));
        if (coluna < 0)
            continue;
        if (h->visualIndex(coluna) != visual)
            h->moveSection(h->visualIndex(coluna), visual);
        ++visual;
        h->setSectionResizeMode(coluna,
                                qstrcmp(campo, "TITCO") == 0 ? QHeaderView::Stretch : QHeaderView::ResizeToContents);
    }
}

QString TFPlanoContas::arquivoLista()
{
    return PlanoKvo::arquivoLista();
}

QString TFPlanoContas::FormataCodigoPCASP(const QString &codigo)
{
    // The namespace is named because the plain name would find this very method and call it
    // without end.
    return kvo::FormataCodigoPCASP(codigo);
}

void TFPlanoContas::FormCreate()
{
    // The relationship forms start from a fresh attachment: the first query
    // opens it again.
    if (dm && dm->Conexao)
        dm->Conexao->close();
}

// FormShow must run once. Spontaneous events come from the window system, for instance when a
// minimised window returns, and m_mostrado covers a later show from the program; either would
// otherwise reload the list over the user's edits.
void TFPlanoContas::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous() && !m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

// The empty cache is prepared first, so the grid has its columns even when the court chart is
// missing. In that case the method leaves before creating dmdXmlForFiles, and the methods that
// filter, save or correlate test that pointer before doing anything.
void TFPlanoContas::FormShow()
{
    preparaCache(*CdsCache);
    atualizaContagem();
    try {
        const QString plano = arquivoNaPasta(RetornaCaminho(QStringLiteral("TD")), dm->ArqPlanoXML);
        if (!QFileInfo::exists(plano)) {
            habilita(false);
            showMessage(Atencao,
                        QStringLiteral("Plano de Contas do KVO não encontrado.\rNecessário Importa-lo novamente ou "
                                       "digita-lo manualmente!"),
                        MessageIcon::Information);
            return;
        }
        dmdXmlForFiles = new TdmdXmlForFiles(this);
        CarregaCache();
    } catch (const std::exception &ex) {
        trataExcecaoGlobal(this, ex);
    }
}

// The close button is not in the list, so the user can leave the form even when nothing else
// works.
void TFPlanoContas::habilita(bool ativo)
{
    for (QWidget *w : std::initializer_list<QWidget *>{BtnOK, Automatico, SpExporta, SpImportar, CkSemRelacionamento,
                                                       CkInvalidas, CkAnaliticas, EdPesquisa})
        w->setEnabled(ativo);
}

// Gives a closed dataset the fields of the relationship list plus ERRO, and leaves an open one
// with its rows and fields. FiltraLista relies on this by calling it after the load: it creates an
// empty list just when the load opened none.
void TFPlanoContas::preparaCache(data::ClientDataSet &cds) const
{
    if (!cds.isActive()) {
        cds.close();
        cds.clearDeclaredFields();
        cds.fieldDefs() = tabelaskvo::camposRelacionamentoPlano();
        cds.fieldDefs() << data::FieldDef(QStringLiteral("ERRO"), data::FieldType::Boolean);
        cds.createDataSet();
    }
    // Labels and visibility matter for the dataset the grid shows; working copies end here.
    if (&cds != CdsCache)
        return;
    // The grid edits the code column alone (its delegate); the fields stay
    // writable, as the stored packet keeps their flags.
    const struct
    {
        const char *campo;
        const char *titulo;
    } colunas[] = {{"BALCO", "BALCO"}, {"CODIGO_KVO", "KVO - SIGFIS"}, {"TITCO", "DESCRIÇÃO"}, {"TIPO", "TIPO"}};
    for (const auto &c : colunas)
        if (data::Field *f = cds.findField(QString::fromLatin1(c.campo)))
            f->setDisplayLabel(QString::fromUtf8(c.titulo));
    // ERRO serves the filter and the save, and the user sees its effect as a colour, so it gets no
    // column.
    if (data::Field *f = cds.findField(QStringLiteral("ERRO")))
        f->setVisible(false);
}

void TFPlanoContas::CriaCacheVazio()
{
    data::ClientDataSet vazio;
    preparaCache(vazio);
    dmdXmlForFiles->SaveXmlDbVazio(vazio, arquivoLista());
}

// The chart is read once and then kept, so methods can call this freely before using m_plano.
void TFPlanoContas::CarregaPlanoKVO()
{
    if (m_plano.carregado())
        return;
    m_plano.carrega(arquivoNaPasta(RetornaCaminho(QStringLiteral("TD")), dm->ArqPlanoXML), dm->DMExercicio);
}

// An empty code is no error here: it counts as an account without relationship, which has its own
// filter and colour. A filled code needs the chart, which is loaded on first use.
bool TFPlanoContas::ErroCodKVO(const QString &CodPlanoKVO)
{
    if (TextoVazio(CodPlanoKVO))
        return false;
    CarregaPlanoKVO();
    return m_plano.erroCodigo(CodPlanoKVO);
}

// The list the import of the court's workbook writes in the Morvix folder is
// where the editor starts from: its rows join the list (a row whose account
// is there already is left as it is), so a new import never takes away the
// codes the accountant proposed.
void TFPlanoContas::juntaListaImportada(data::ClientDataSet &lista)
{
    const QString importada = arquivoNaPasta(RetornaCaminho(QStringLiteral("TD")), dm->ArqConfPlanoXML);
    if (!QFileInfo(importada).isFile())
        return;
    data::ClientDataSet inicial;
    try {
        inicial.loadFromFile(importada);
    } catch (const data::PacketError &) {
        return; // a damaged file: the list is built from the chart alone
    }
    for (inicial.first(); !inicial.eof(); inicial.next()) {
        const QString balco = texto(inicial, QStringLiteral("BALCO")).trimmed();
        // The test also covers repeats within the imported file: its first row for an account is
        // appended, and a second one then finds it and is skipped.
        if (balco.isEmpty() || lista.locate(QStringLiteral("BALCO"), balco))
            continue;
        const QString codigo = texto(inicial, QStringLiteral("CODIGO_KVO")).trimmed();
        lista.append();
        lista.fieldByName(QStringLiteral("BALCO")).setAsString(balco);
        lista.fieldByName(QStringLiteral("TITCO")).setAsString(texto(inicial, QStringLiteral("TITCO")));
        // With no code the field stays unset rather than receiving an empty text.
        if (!codigo.isEmpty())
            lista.fieldByName(QStringLiteral("CODIGO_KVO")).setAsString(codigo);
        lista.fieldByName(QStringLiteral("TIPO")).setAsString(texto(inicial, QStringLiteral("TIPO")));
        lista.fieldByName(QStringLiteral("ERRO")).setAsBoolean(ErroCodKVO(codigo));
        lista.post();
    }
}

// Brings the list file up to date and then shows it. The order gives the precedence: the stored
// list comes first, the imported list adds accounts it lacks, and the local chart adds accounts
// and corrects title, type and code. When the chart query returns no rows the file is left alone,
// and FiltraLista shows whatever it holds.
void TFPlanoContas::CarregaCache()
{
    const auto aguarde = abreAguarde(QStringLiteral("Carregando o Plano de Contas..."));
    // The local accounts; from 2019 on the court receives no account of the
    // 795/796 and 895/896 groups.
    QString sql = QStringLiteral("SELECT DISTINCT BALCO, TITCO, CODIGO_KVO, TIPO FROM CONPLA_KVO");
    if (dm->DMExercicio.toInt() >= 2019)
        sql += QStringLiteral(" WHERE BALCO NOT STARTING WITH '795' AND BALCO NOT STARTING WITH '796' "
                              "AND BALCO NOT STARTING WITH '895' AND BALCO NOT STARTING WITH '896'");
    data::ClientDataSet contas;
    contas.setConnection(dm->Conexao);
    contas.setCommandText(sql);
    contas.open();
    // Needed before the merge, since the ERRO of appended rows is judged against the court chart.
    CarregaPlanoKVO();
    if (!contas.isEmpty()) {
        data::ClientDataSet lista;
        bool existe = dmdXmlForFiles->XmlDbExiste(arquivoLista());
        if (existe) {
            dmdXmlForFiles->LoadXmlDb(lista, arquivoLista());
            // A list stored by an older release has no ERRO: it keeps its
            // rows and gets the field.
            if (!lista.findField(QStringLiteral("ERRO"))) {
                // The rows are copied aside by way of a packet because lista has to be closed and
                // created anew with the extra field. Values are then copied as they are, so a null
                // stays null, and ERRO is worked out from each code.
                data::ClientDataSet antiga;
                antiga.loadPacket(lista.toPacket());
                lista.close();
                preparaCache(lista);
                for (antiga.first(); !antiga.eof(); antiga.next()) {
                    const QString codigo = texto(antiga, QStringLiteral("CODIGO_KVO")).trimmed();
                    lista.append();
                    for (const char *c : {"BALCO", "TITCO", "CODIGO_KVO", "TIPO"})
                        lista.fieldByName(QString::fromLatin1(c))
                            .setValue(antiga.fieldByName(QString::fromLatin1(c)).value());
                    lista.fieldByName(QStringLiteral("ERRO")).setAsBoolean(ErroCodKVO(codigo));
                    lista.post();
                }
            }
        } else {
            preparaCache(lista);
        }
        m_construindo = true;
        const auto fim = qScopeGuard([this] { m_construindo = false; });
        // The merge is not the user's edit, so its rows are not logged as changes of the list.
        lista.setLogChanges(false);
        // Keeps the list in account order for the searches by BALCO that follow, and for the file
        // written at the end.
        lista.setIndexFieldNames(QStringLiteral("BALCO"));
        juntaListaImportada(lista);
        aguarde->inicioProgresso(contas.recordCount());
        for (contas.first(); !contas.eof(); contas.next()) {
            aguarde->avanca();
            const QString balco = texto(contas, QStringLiteral("BALCO"));
            const QString titco = texto(contas, QStringLiteral("TITCO"));
            const QString codigo = texto(contas, QStringLiteral("CODIGO_KVO")).trimmed();
            // The table marks a synthetic account with "S" and the list with "0"; any other value
            // becomes "1", the type whose code can be edited.
            const QString tipo =
                texto(contas, QStringLiteral("TIPO")) == u"S" ? QStringLiteral("0") : QStringLiteral("1");
            if (lista.locate(QStringLiteral("BALCO"), balco)) {
                // An empty code in the table does not count as a difference. With the list holding
                // "2.1.1" and the table nothing, the row is unchanged if title and type agree;
                // with "2.1.2" in the table it is rewritten.
                const bool muda = texto(lista, QStringLiteral("TITCO")) != titco ||
                                  texto(lista, QStringLiteral("TIPO")) != tipo ||
                                  (!codigo.isEmpty() && texto(lista, QStringLiteral("CODIGO_KVO")).trimmed() != codigo);
                if (!muda)
                    continue;
                lista.edit();
                lista.fieldByName(QStringLiteral("TITCO")).setAsString(titco);
                lista.fieldByName(QStringLiteral("TIPO")).setAsString(tipo);
                // The account's stored code wins over the list; a code only
                // proposed in the list stays while the account has none.
                if (!codigo.isEmpty())
                    lista.fieldByName(QStringLiteral("CODIGO_KVO")).setAsString(codigo);
                lista.post();
            } else {
                lista.append();
                lista.fieldByName(QStringLiteral("BALCO")).setAsString(balco);
                lista.fieldByName(QStringLiteral("TITCO")).setAsString(titco);
                // As in the imported list, an account without a code leaves the field unset.
                if (!codigo.isEmpty())
                    lista.fieldByName(QStringLiteral("CODIGO_KVO")).setAsString(codigo);
                lista.fieldByName(QStringLiteral("TIPO")).setAsString(tipo);
                lista.fieldByName(QStringLiteral("ERRO")).setAsBoolean(ErroCodKVO(codigo));
                lista.post();
            }
        }
        // Must come before FiltraLista, which reads the rows back from this file and not from
        // lista.
        dmdXmlForFiles->SaveXmlDb(lista, arquivoLista());
    }
    contas.close();
    FiltraLista();
    resize(800, height());
}

// Reloads the file into CdsCache and applies the boxes and the search. Edits not written to the
// file are lost by this, so aoMudarFiltro settles them first. m_filtrando stays set for the whole
// run, exceptions included, and turns away filter changes raised meanwhile.
void TFPlanoContas::FiltraLista()
{
    m_filtrando = true;
    const auto fim = qScopeGuard([this] { m_filtrando = false; });
    CdsCache->close();
    if (dmdXmlForFiles)
        dmdXmlForFiles->LoadXmlDb(*CdsCache, arquivoLista());
    preparaCache(*CdsCache);
    CdsCache->setIndexFieldNames(QStringLiteral("BALCO"));
    const bool semCodigo = CkSemRelacionamento->isChecked();
    const bool invalidas = CkInvalidas->isChecked();
    const bool analiticas = CkAnaliticas->isChecked();
    const QString busca = EdPesquisa->text();
    if (semCodigo || invalidas || analiticas || !TextoVazio(busca)) {
        // The choices are copied into the filter because it runs again whenever the dataset checks
        // a row, long after this method ended; edits made to the boxes later must not change it
        // midway.
        CdsCache->setFilter([semCodigo, invalidas, analiticas, busca](const data::ClientDataSet &c) {
            const QString codigo = texto(c, QStringLiteral("CODIGO_KVO"));
            // The two boxes widen each other: with both ticked a row passes if its code is empty
            // or its ERRO is set. The analytic box and the search then narrow that result, as each
            // must also hold.
            if (semCodigo || invalidas) {
                const bool passa = (semCodigo && TextoVazio(codigo)) ||
                                   (invalidas && c.fieldByName(QStringLiteral("ERRO")).asBoolean());
                if (!passa)
                    return false;
            }
            if (analiticas && texto(c, QStringLiteral("TIPO")) != u"1")
                return false;
            // A code may contain the text anywhere, while an account must start with it: "211"
            // finds the code "12110" and the account "2110", but not the account "1211" unless its
            // code matches.
            if (!TextoVazio(busca) && !codigo.contains(busca) && !texto(c, QStringLiteral("BALCO")).startsWith(busca))
                return false;
            return true;
        });
        CdsCache->setFiltered(true);
    } else {
        // Every box unchecked and the search empty: the whole list again.
        CdsCache->setFiltered(false);
    }
    CdsCache->first();
    atualizaContagem();
    mostraCodigoAtual();
}

void TFPlanoContas::atualizaContagem()
{
    Painel1->setText(QString::number(CdsCache->isActive() ? CdsCache->recordCount() : 0) +
                     QStringLiteral(" Registro Encontrados..."));
}

// The description comes from the court chart; a code without one there blanks the label, so no
// code shows without its meaning.
void TFPlanoContas::mostraCodigoAtual()
{
    if (!CdsCache->isActive() || CdsCache->isEmpty()) {
        LblDescricao->clear();
        return;
    }
    const QString codigo = texto(*CdsCache, QStringLiteral("CODIGO_KVO")).trimmed();
    const QString descricao = m_plano.descricao(codigo);
    LblDescricao->setText(descricao.isEmpty() ? QString()
                                              : QString(17, u' ') + codigo + QStringLiteral("  ") + descricao);
}

bool TFPlanoContas::linhaAnalitica() const
{
    return CdsCache->isActive() && !CdsCache->isEmpty() && texto(*CdsCache, QStringLiteral("TIPO")) == u"1";
}

// A row still being edited is not in the change count yet, so the state is tested as well.
bool TFPlanoContas::temAlteracoesPendentes() const
{
    if (!CdsCache->isActive())
        return false;
    return CdsCache->state() == data::DataSetState::Edit || CdsCache->changeCount() > 0;
}

// A change of the view reloads the stored list: edits not stored yet are
// saved first, or dropped, as the user answers.
void TFPlanoContas::aoMudarFiltro()
{
    // Without dmdXmlForFiles there is no stored list to reload, and during FiltraLista a second
    // reload would start inside the first.
    if (m_filtrando || !dmdXmlForFiles)
        return;
    // Text still in the cell editor has to reach the dataset before pending changes are looked
    // for, or it would be lost without a question.
    static_cast<GradeEdicao *>(DBGrid1)->gravaEdicao();
    try {
        CdsCache->checkBrowseMode();
        // Asked only when there is something to lose.
        if (temAlteracoesPendentes() &&
            showMessage(QStringLiteral("Confirmação"), MsgPerguntaFiltro, MessageIcon::Question,
                        MessageButton::Yes | MessageButton::No, MessageButton::No) == MessageButton::Yes)
            BtnOKClick();
        // Runs after either answer. After No, this reload is what drops the edits; after Yes, it
        // brings back the saved list under the new filter.
        FiltraLista();
    } catch (const std::exception &ex) {
        trataExcecaoGlobal(this, ex);
    }
}

// Saves in two stages: the list file with the edited codes, then the table, with the file written
// again in between because the pass over the rows may change the ERRO marks. If the database
// refuses, the file keeps the proposed codes and the table stays as it was.
void TFPlanoContas::BtnOKClick()
{
    if (!dmdXmlForFiles)
        return;
    try {
        auto aguarde = abreAguarde(QStringLiteral("Salvando..."));
        CdsCache->checkBrowseMode();
        dmdXmlForFiles->SaveXmlDb(*CdsCache, arquivoLista());
        // The filter of the view gives way to one on the type, so the pass below meets analytic
        // accounts alone.
        CdsCache->setFilter([](const data::ClientDataSet &c) { return texto(c, QStringLiteral("TIPO")) == u"1"; });
        CdsCache->setFiltered(true);
        bool sucesso = true;
        if (!CdsCache->isEmpty()) {
            CdsPlano->close();
            CdsPlano->setConnection(dm->Conexao);
            CdsPlano->setCommandText(QStringLiteral("SELECT BALCO, TITCO, CODIGO_KVO, TIPO FROM CONPLA_KVO"));
            CdsPlano->open();
            CdsPlano->setIndexFieldNames(QStringLiteral("BALCO"));
            aguarde->inicioProgresso(CdsCache->recordCount());
            for (CdsCache->first(); !CdsCache->eof(); CdsCache->next()) {
                aguarde->avanca();
                const QString codigo = texto(*CdsCache, QStringLiteral("CODIGO_KVO")).trimmed();
                // A code goes to the table when it is filled, its account exists there, the court
                // chart knows it and it differs from the stored one. An unknown code therefore
                // stays in the list with its ERRO mark, and equal codes cause no update.
                if (!codigo.isEmpty() &&
                    CdsPlano->locate(QStringLiteral("BALCO"), texto(*CdsCache, QStringLiteral("BALCO"))) &&
                    m_plano.situacao(codigo) != PlanoKvo::Situacao::Ausente &&
                    texto(*CdsPlano, QStringLiteral("CODIGO_KVO")) != codigo) {
                    CdsPlano->edit();
                    CdsPlano->fieldByName(QStringLiteral("CODIGO_KVO")).setAsString(codigo);
                    CdsPlano->post();
                }
                const bool erro = ErroCodKVO(codigo);
                // Writing just the marks that changed spares needless edits. The loop stays steady
                // because neither BALCO, which orders the rows, nor TIPO, which filters them, is
                // touched.
                if (CdsCache->fieldByName(QStringLiteral("ERRO")).asBoolean() != erro) {
                    CdsCache->edit();
                    CdsCache->fieldByName(QStringLiteral("ERRO")).setAsBoolean(erro);
                    CdsCache->post();
                }
            }
            // The marks of the invalid codes are kept with the list.
            dmdXmlForFiles->SaveXmlDb(*CdsCache, arquivoLista());
            // The -1 sets no limit on errors, so the remaining rows are tried after a failure, and
            // any error makes the function return false and the save fail as a whole. The pending
            // updates are then dropped so that the next save starts afresh.
            if (!dm->Conexao->withTransaction([this] { return CdsPlano->applyUpdates(-1) == 0; })) {
                CdsPlano->cancelUpdates();
                sucesso = false;
            }
        }
        // The wait window goes before the answer shows.
        aguarde.reset();
        if (sucesso)
            showMessage(Atencao, QStringLiteral("Alteração Salva Com Sucesso!"), MessageIcon::Information);
        else
            showMessage(Atencao, MsgErroSalvar, MessageIcon::Error);
    } catch (const std::exception &ex) {
        trataExcecaoGlobal(this, ex);
    }
    CdsCache->setFiltered(false);
    CdsCache->first();
    // The filter was just lifted, so the number of records shown has changed.
    atualizaContagem();
}

// Decides whether the form may close, saving first if the user wants it. Cancel is the one answer
// that returns false. m_fechando remembers the consent, so a second call while closing does not
// ask again.
bool TFPlanoContas::fecha()
{
    if (m_fechando)
        return true;
    try {
        static_cast<GradeEdicao *>(DBGrid1)->gravaEdicao();
        CdsCache->checkBrowseMode();
        if (temAlteracoesPendentes()) {
            const MessageButton r =
                showMessage(QStringLiteral("Confirmação"), MsgPerguntaFechar, MessageIcon::Question,
                            MessageButton::Yes | MessageButton::No | MessageButton::Cancel, MessageButton::Yes);
            if (r == MessageButton::Cancel)
                return false;
            // With No the edits simply go with the form: the file still holds the last saved list.
            if (r == MessageButton::Yes)
                BtnOKClick();
        }
    } catch (const std::exception &ex) {
        // A failure here is reported but does not hold the form open; the user could otherwise be
        // unable to leave it.
        trataExcecaoGlobal(this, ex);
    }
    if (CdsPlano->isActive())
        CdsPlano->cancelUpdates();
    m_fechando = true;
    return true;
}

void TFPlanoContas::BtncancelarClick()
{
    // The base class is called by name because reject() of this class leads back to this method.
    if (fecha())
        QDialog::reject();
}

// Escape and the window's close button come through here, so they also get the question about
// unsaved changes.
void TFPlanoContas::reject()
{
    BtncancelarClick();
}

// Finds codes for the analytic accounts of the table and saves them there, leaving CdsCache and
// the list file alone. The list catches up when the form is next opened, as CarregaCache lets a
// code stored in the table win over the list.
void TFPlanoContas::AutomaticoClick()
{
    if (!dmdXmlForFiles)
        return;
    bool sucesso = false;
    try {
        const auto aguarde = abreAguarde(QStringLiteral("Correlacionando..."));
        CarregaPlanoKVO();
        CdsPlano->close();
        CdsPlano->setConnection(dm->Conexao);
        CdsPlano->setCommandText(QStringLiteral("SELECT BALCO, TITCO, CODIGO_KVO, TIPO FROM CONPLA_KVO "
                                                "WHERE TIPO = 'A'"));
        CdsPlano->open();
        aguarde->inicioProgresso(CdsPlano->recordCount());
        for (CdsPlano->first(); !CdsPlano->eof(); CdsPlano->next()) {
            aguarde->avanca();
            const QString codigo = m_plano.correlaciona(texto(*CdsPlano, QStringLiteral("BALCO")));
            // No match keeps what the account has, and an equal code needs no update. A different
            // one replaces the stored code without asking.
            if (codigo.isEmpty() || codigo == texto(*CdsPlano, QStringLiteral("CODIGO_KVO")))
                continue;
            CdsPlano->edit();
            CdsPlano->fieldByName(QStringLiteral("CODIGO_KVO")).setAsString(codigo);
            CdsPlano->post();
        }
        try {
            sucesso = dm->Conexao->withTransaction([this] { return CdsPlano->applyUpdates(-1) == 0; });
        } catch (...) {
            // The pending updates are cleared before the error travels on to the outer handler,
            // which reports it and leaves the form open; a later run then does not meet the
            // leftovers.
            CdsPlano->cancelUpdates();
            throw;
        }
        if (!sucesso)
            CdsPlano->cancelUpdates();
    } catch (const std::exception &ex) {
        trataExcecaoGlobal(this, ex);
        return;
    }
    if (!sucesso) {
        // Nothing reached the chart: the form stays open as it was.
        showMessage(Atencao, MsgErroSalvar, MessageIcon::Error);
        return;
    }
    showMessage(Atencao, QStringLiteral("Correlação Efetuada com Sucesso. O Sistema irá fechar a janela!"),
                MessageIcon::Information);
    // Closes by the ordinary way, so codes edited in the list and not saved still raise the
    // question.
    BtncancelarClick();
}

// Writes the accounts that have a code to an exchange file of the user's choice, in the form
// SpImportarClick reads. It takes the rows as they stand in CdsCache, so edits not saved yet go
// out too.
void TFPlanoContas::SpExportaClick()
{
    if (!CdsCache->isActive())
        return;
    FileChoiceRequest pedido;
    pedido.kind = FileChoiceKind::SaveFile;
    pedido.caption = QStringLiteral("Salvando Arquivo XML");
    pedido.filter = QStringLiteral("Arquivo XML|*.xml");
    pedido.fileName = QStringLiteral("plano.xml");
    pedido.defaultExt = QStringLiteral("xml");
    const QString arquivo = chooseFile(pedido, this);
    // A cancelled choice gives an empty name and ends quietly, as does a folder that does not
    // exist.
    if (arquivo.isEmpty() || !QFileInfo(arquivo).absoluteDir().exists())
        return;
    try {
        CdsCache->checkBrowseMode();
        data::ClientDataSet troca;
        troca.fieldDefs() = {data::FieldDef(QStringLiteral("BALCO"), data::FieldType::String, 20),
                             data::FieldDef(QStringLiteral("SIGFIS"), data::FieldType::String, 30),
                             data::FieldDef(QStringLiteral("SEQKVO"), data::FieldType::String, 10)};
        troca.createDataSet();
        troca.setLogChanges(false);
        // The whole relationship goes out, whatever the view shows: the
        // filter is set aside while the rows are read.
        const data::Bookmark marca = CdsCache->bookmark();
        const bool filtrada = CdsCache->filtered();
        {
            // The guard restores the view on every way out, an exception included. The filter
            // returns before the bookmark, because changing the filter could move the current row
            // again.
            const auto volta = qScopeGuard([this, filtrada, marca] {
                CdsCache->setFiltered(filtrada);
                if (CdsCache->bookmarkValid(marca))
                    CdsCache->gotoBookmark(marca);
            });
            CdsCache->setFiltered(false);
            for (CdsCache->first(); !CdsCache->eof(); CdsCache->next()) {
                const QString codigo = texto(*CdsCache, QStringLiteral("CODIGO_KVO"));
                // Accounts without a code are left out, so a file for three accounts of which one
                // has no code holds two rows. The third column stays null.
                if (!TextoVazio(codigo))
                    troca.appendRecord({texto(*CdsCache, QStringLiteral("BALCO")), codigo, QVariant()});
            }
        }
        // Written whole: an older file of that name is replaced only by the
        // complete new one.
        troca.saveToFile(arquivo, data::PacketFormat::Xml);
        showMessage(QString(),
                    QStringLiteral("Arquivo:\r\n\r\n") + arquivo + QStringLiteral("\r\n\r\nSalvo com Sucesso!"),
                    MessageIcon::Information);
    } catch (const std::exception &ex) {
        trataExcecaoGlobal(this, ex);
    }
}

// Takes codes from an exchange file into the accounts found in CdsCache; the file adds no account.
// The changes remain pending like typed ones until BtnOKClick saves them. An empty file, or an
// empty list, ends it without a message.
void TFPlanoContas::SpImportarClick()
{
    if (!CdsCache->isActive())
        return;
    FileChoiceRequest pedido;
    pedido.kind = FileChoiceKind::OpenFile;
    pedido.filter = QStringLiteral("Arquivo XML|*.xml");
    pedido.fileName = QStringLiteral("plano.xml");
    const QString arquivo = chooseFile(pedido, this);
    if (arquivo.isEmpty() || !QFileInfo(arquivo).isFile())
        return;
    try {
        data::ClientDataSet troca;
        troca.loadFromFile(arquivo);
        if (troca.isEmpty() || CdsCache->isEmpty())
            return;
        CdsCache->checkBrowseMode();
        const data::Bookmark marca = CdsCache->bookmark();
        for (troca.first(); !troca.eof(); troca.next()) {
            const QString balco = texto(troca, QStringLiteral("BALCO")).trimmed();
            if (balco.isEmpty() || !CdsCache->locate(QStringLiteral("BALCO"), balco))
                continue;
            const QString codigo = texto(troca, QStringLiteral("SIGFIS"));
            // Skipping equal codes keeps them out of the change count, so importing a file that
            // changes nothing does not cause a question on closing.
            if (texto(*CdsCache, QStringLiteral("CODIGO_KVO")) == codigo)
                continue;
            CdsCache->edit();
            CdsCache->fieldByName(QStringLiteral("CODIGO_KVO")).setAsString(codigo);
            CdsCache->post();
        }
        // The searches moved the current row, so the user is taken back to where the import began.
        if (CdsCache->bookmarkValid(marca))
            CdsCache->gotoBookmark(marca);
        showMessage(QString(), QStringLiteral("Operação Concluída com Sucesso!"), MessageIcon::Information);
    } catch (const std::exception &ex) {
        trataExcecaoGlobal(this, ex);
    }
}

bool TFPlanoContas::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == DBGrid1 && evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        if (tecla->key() == Qt::Key_F2) {
            // F2 is consumed even when the row takes no code. It is also the usual edit key in Qt,
            // so passing it on would ask the grid for an editor.
            if (linhaAnalitica())
                abrePesquisa();
            return true;
        }
    }
    // Refreshes the description and lets the release go on to the grid.
    if (objeto == DBGrid1 && evento->type() == QEvent::KeyRelease)
        mostraCodigoAtual();
    return QDialog::eventFilter(objeto, evento);
}

// Opens a search window beside the form without blocking it, so several can be open at once. It
// receives CdsCache itself, so the row being edited is settled first, and ErroCodKVO as a
// callback, so codes are judged by the chart loaded here. The window is remembered so the
// destructor can remove it in time.
void TFPlanoContas::abrePesquisa()
{
    try {
        CdsCache->checkBrowseMode();
        auto *p = new TFLKVO(this, CdsCache, [this](const QString &c) { return ErroCodKVO(c); });
        m_pesquisas << p;
        p->show();
    } catch (const std::exception &ex) {
        trataExcecaoGlobal(this, ex);
    }
}

// Entries stay in m_pesquisas after their window is gone, so those destroyed, now null, and those
// merely hidden are passed over.
QList<TFLKVO *> TFPlanoContas::pesquisasAbertas() const
{
    QList<TFLKVO *> r;
    for (const QPointer<TFLKVO> &p : m_pesquisas)
        if (p && p->isVisible())
            r << p.data();
    return r;
}

} // namespace kvo
