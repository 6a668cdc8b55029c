/*
 * Shows one month of bank reconciliations and their regularizations, and lets the user generate,
 * edit, save or delete them. CarregaDados turns the month and entity combos into m_periodo and
 * refills the three datasets through m_conciliacao; generation, lock checks and deletion then work
 * on that same m_periodo. The grids and buttons share the mode m_edicao: 0 while viewing, 1 while
 * the first page is edited, 2 for the second, moved by entraEdicao and saiEdicao. Editing ends in
 * BtnConfirmaClick, which writes both datasets, or in BtnFecharClick, which drops the changes and
 * reloads.
 */
#include "registers/ui/TFrmConcilia_Novo.h"

#include "core/Caminhos.h"
#include "core/Formatacao.h"
#include "core/Funcoes.h"
#include "core/FuncoesDataSet.h"
#include "core/Messages.h"
#include "core/TDmPermissao.h"
#include "core/Tdm.h"
#include "core/TratamentoErros.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/DataErrors.h"
#include "core/data/DataSetModel.h"
#include "core/data/SqlQuery.h"
#include "registers/TdmTravaConciliacao.h"
#include "widgets/FormLocking.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QScopeGuard>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace kvo {

namespace {

const QString MsgPerguntaGerar = QStringLiteral("Deseja realmente gerar os registros.");
const QString MsgErroGerar = QStringLiteral("Erro ao Gravar os Dados da Conciliação. Contate o Suporte!");
const QString Informacao = QStringLiteral("Informação");
const QString DicaRelaciona = QStringLiteral("Se checado, exporta somente as contas correlacionadas neste sistema.") +
                              QuebraLinha() + QStringLiteral("As contas sem relacionamento, serão ignoradas.");

const QColor CorAlternada(0xEA, 0xF4, 0xEA);
const QColor CorAtual(0xF7, 0xDE, 0x9C);

// Alternating light green rows, the current row pale orange, black text;
// cells open an editor only where `editavel` allows.
class PinturaConciliacao : public QStyledItemDelegate
{
public:
    PinturaConciliacao(QTableView *grade, bool fundoBranco, std::function<bool(const QModelIndex &)> editavel)
        : QStyledItemDelegate(grade)
        , m_grade(grade)
        , m_fundoBranco(fundoBranco)
        , m_editavel(std::move(editavel))
    {}

    // Returning null keeps the cell closed. An empty m_editavel counts as "nothing may be edited",
    // which is how GridVinculada gets a grid that is read-only throughout.
    QWidget *createEditor(QWidget *pai, const QStyleOptionViewItem &opcao, const QModelIndex &indice) const override
    {
        if (!m_editavel || !m_editavel(indice))
            return nullptr;
        return QStyledItemDelegate::createEditor(pai, opcao, indice);
    }

protected:
    void initStyleOption(QStyleOptionViewItem *opcao, const QModelIndex &indice) const override
    {
        QStyledItemDelegate::initStyleOption(opcao, indice);
        // The row counts as current when any of its cells is the current index, so the whole line
        // is painted, not just one cell. The selected flag is then cleared, because the style
        // would otherwise draw its own highlight over the chosen background.
        const bool atual = m_grade->currentIndex().row() == indice.row() || (opcao->state & QStyle::State_Selected);
        opcao->state &= ~QStyle::State_Selected;
        QColor fundo = indice.row() % 2 == 0 ? CorAlternada
                                             : (m_fundoBranco ? QColor(Qt::white) : m_grade->palette().base().color());
        if (atual)
            fundo = CorAtual;
        opcao->backgroundBrush = fundo;
        opcao->palette.setColor(QPalette::Text, Qt::black);
        opcao->palette.setColor(QPalette::HighlightedText, Qt::black);
    }

private:
    QTableView *m_grade;
    bool m_fundoBranco;
    std::function<bool(const QModelIndex &)> m_editavel;
};

// Starts from every field hidden and read-only, then shows only the listed ones. A caller that
// wants an editable field must therefore lift its read-only flag after this call, not before.
// Listed fields that the dataset does not have are skipped.
void rotula(data::ClientDataSet &c, const QList<std::pair<const char *, QString>> &colunas)
{
    for (int i = 0; i < c.fieldCount(); ++i) {
        c.field(i).setVisible(false);
        c.field(i).setReadOnly(true);
    }
    for (const auto &[campo, titulo] : colunas) {
        data::Field *f = c.findField(QLatin1String(campo));
        if (!f)
            continue;
        f->setVisible(true);
        f->setDisplayLabel(titulo);
    }
    // Two decimals in the default locale: 1234.5 shows as 1.234,50 under Brazilian settings. A
    // null stays blank instead of showing as zero. The conversion to double serves the display
    // only; the stored decimal is untouched.
    if (data::Field *v = c.findField(QStringLiteral("VALOR")))
        v->displayFormatter = [](const data::Field &f) {
            return f.isNull() ? QString() : QLocale().toString(f.asDecimal().toDouble(), 'f', 2);
        };
}

QTableView *grade(const QString &nome, QWidget *pai)
{
    auto *g = new QTableView(pai);
    g->setObjectName(nome);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed |
                       QAbstractItemView::AnyKeyPressed);
    g->verticalHeader()->setVisible(false);
    return g;
}

QPushButton *botao(const QString &nome, const QString &texto, QWidget *pai)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    return b;
}

// "Não Exportar Contas sem Relacionamento" of a page.
QCheckBox *relaciona(const QString &nome, QWidget *pai)
{
    auto *c = new QCheckBox(QStringLiteral("Não Exportar Contas sem Relacionamento"), pai);
    c->setObjectName(nome);
    c->setToolTip(displayText(DicaRelaciona));
    return c;
}

QHBoxLayout *linha(std::initializer_list<QWidget *> componentes)
{
    auto *h = new QHBoxLayout;
    for (QWidget *w : componentes)
        h->addWidget(w);
    h->addStretch();
    return h;
}

// Plain case-sensitive search anywhere in the text, so "123" finds 0012345. A dataset without the
// field never matches, which as a filter hides all its rows.
bool contem(const data::ClientDataSet &c, const QString &campo, const QString &texto)
{
    const data::Field *f = c.findField(campo);
    return f && f->asString().contains(texto);
}

} // namespace

// Needs no data to build the screen; the combos of entities and the grids are filled later, by
// FormShow. The connection is passed to m_conciliacao as null when dm does not exist. An open
// transaction keeps the connection from being closed here.
TFrmConcilia_Novo::TFrmConcilia_Novo(QWidget *parent)
    : QWidget(parent)
    , m_conciliacao(dm ? dm->Conexao : nullptr)
{
    setObjectName(QStringLiteral("FrmConcilia_Novo"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Conciliações Bancárias e Regularizações"));
    CdsConciliacao = new data::ClientDataSet(this);
    CdsConciliacao->setObjectName(QStringLiteral("CdsConciliacao"));
    CdsVinculada = new data::ClientDataSet(this);
    CdsVinculada->setObjectName(QStringLiteral("CdsVinculada"));
    CdsRegularizacao = new data::ClientDataSet(this);
    CdsRegularizacao->setObjectName(QStringLiteral("CdsRegularizacao"));
    montaTela();
    // The register forms close the main connection when they are created;
    // the first query opens it again.
    if (dm && dm->Conexao && !dm->Conexao->inTransaction())
        dm->Conexao->close();
}

// Destroying the form in the middle of an edit skips saiEdicao, so the BloqueiaCampos that answers
// entraEdicao's LiberaCampos is made here. After a normal end m_edicao is 0 and it is not called
// twice.
TFrmConcilia_Novo::~TFrmConcilia_Novo()
{
    if (m_edicao != 0 && filhaMdi())
        BloqueiaCampos(this);
}

// True once the form sits inside a sub-window of the MDI area. Opened any other way, it leaves the
// main window's controls alone.
bool TFrmConcilia_Novo::filhaMdi() const
{
    return qobject_cast<QMdiSubWindow *>(parentWidget()) != nullptr;
}

// Builds the widgets first and connects the signals last. The items added to the combos here
// therefore trigger neither CarregaDados nor EdContaChange before the models exist.
void TFrmConcilia_Novo::montaTela()
{
    auto *raiz = new QVBoxLayout(this);

    auto *topo = new QHBoxLayout;
    auto *lMes = new QLabel(QStringLiteral("Mês"), this);
    ComboMES = new QComboBox(this);
    ComboMES->setObjectName(QStringLiteral("ComboMES"));
    // CarregaDados reads the month back from the first two characters of the item, so the zero
    // padding is needed: month 3 gives "03 - ", and left(2) gives 3. A changed format must be
    // changed there too.
    for (int m = 1; m <= 12; ++m)
        ComboMES->addItem(QStringLiteral("%1 - ").arg(m, 2, 10, QLatin1Char('0')) + NomeMes(m));
    auto *lEnt = new QLabel(QStringLiteral("Entidade"), this);
    ComboENT = new QComboBox(this);
    ComboENT->setObjectName(QStringLiteral("ComboENT"));
    ComboENT->setMinimumWidth(320);
    auto *lCampo = new QLabel(QStringLiteral("Campo de Filtro"), this);
    CBCampo = new QComboBox(this);
    CBCampo->setObjectName(QStringLiteral("CBCampo"));
    CBCampo->addItems({QStringLiteral("Conta Bancária QIRA"), QStringLiteral("Conta Bancária KVO")});
    auto *lValor = new QLabel(QStringLiteral("Valor de Filtro"), this);
    EdConta = new QLineEdit(this);
    EdConta->setObjectName(QStringLiteral("EdConta"));
    for (QWidget *w :
         std::initializer_list<QWidget *>{lMes, ComboMES, lEnt, ComboENT, lCampo, CBCampo, lValor, EdConta})
        topo->addWidget(w);
    topo->addStretch();
    raiz->addLayout(topo);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    TabConciliacao = new QWidget(PageControl);
    TabConciliacao->setObjectName(QStringLiteral("TabConciliacao"));
    TabRegularizacao = new QWidget(PageControl);
    TabRegularizacao->setObjectName(QStringLiteral("TabRegularizacao"));
    PageControl->addTab(TabConciliacao, QStringLiteral("Conciliação"));
    PageControl->addTab(TabRegularizacao, QStringLiteral("Regularização"));
    raiz->addWidget(PageControl, 1);

    {
        auto *v = new QVBoxLayout(TabConciliacao);
        v->addWidget(new QLabel(QStringLiteral("Conciliações Bancárias"), TabConciliacao));
        DbgFichas = grade(QStringLiteral("DbgFichas"), TabConciliacao);
        v->addWidget(DbgFichas, 1);
        BtnAlterar = botao(QStringLiteral("BtnAlterar"), QStringLiteral("Alterar"), TabConciliacao);
        BtnGerar = botao(QStringLiteral("BtnGerar"), QStringLiteral("Gerar Dados"), TabConciliacao);
        ChRelaciona = relaciona(QStringLiteral("ChRelaciona"), TabConciliacao);
        v->addLayout(linha({BtnAlterar, BtnGerar, ChRelaciona}));
    }
    {
        auto *v = new QVBoxLayout(TabRegularizacao);
        v->addWidget(new QLabel(QStringLiteral("Regularizações"), TabRegularizacao));
        GridReg = grade(QStringLiteral("GridReg"), TabRegularizacao);
        v->addWidget(GridReg, 2);
        BtnGerarReg = botao(QStringLiteral("BtnGerarReg"), QStringLiteral("Gerar Dados"), TabRegularizacao);
        BtnAlterarReg = botao(QStringLiteral("BtnAlterarReg"), QStringLiteral("Alterar"), TabRegularizacao);
        ChRelacionaReg = relaciona(QStringLiteral("ChRelacionaReg"), TabRegularizacao);
        v->addLayout(linha({BtnGerarReg, BtnAlterarReg, ChRelacionaReg}));
        v->addWidget(new QLabel(QStringLiteral("Vinculada com a conciliação abaixo."), TabRegularizacao));
        GridVinculada = grade(QStringLiteral("GridVinculada"), TabRegularizacao);
        GridVinculada->setEditTriggers(QAbstractItemView::NoEditTriggers);
        v->addWidget(GridVinculada, 1);
    }

    auto *rodape = new QHBoxLayout;
    Limpar = botao(QStringLiteral("Limpar"), QStringLiteral("Excluir Registros"), this);
    BtnConfirma = botao(QStringLiteral("BtnConfirma"), QStringLiteral("Confirmar"), this);
    BtnConfirma->setEnabled(false);
    BtnFechar = botao(QStringLiteral("BtnFechar"), QStringLiteral("Fechar"), this);
    rodape->addWidget(Limpar);
    rodape->addStretch();
    rodape->addWidget(BtnConfirma);
    rodape->addWidget(BtnFechar);
    raiz->addLayout(rodape);

    m_modeloConciliacao = new data::DataSetModel(CdsConciliacao, this);
    m_modeloVinculada = new data::DataSetModel(CdsVinculada, this);
    m_modeloRegularizacao = new data::DataSetModel(CdsRegularizacao, this);
    DbgFichas->setModel(m_modeloConciliacao);
    GridVinculada->setModel(m_modeloVinculada);
    GridReg->setModel(m_modeloRegularizacao);

    // SEQUENCIAL is the one column open to typing here, and only in mode 1. Three gates must agree
    // for an edit: this test, the field's read-only flag cleared in preparaConciliacao, and the
    // model's setEditable from entraEdicao.
    DbgFichas->setItemDelegate(new PinturaConciliacao(DbgFichas, false, [this](const QModelIndex &i) {
        return m_edicao == 1 &&
               m_modeloConciliacao->fieldIndexOfColumn(i.column()) == CdsConciliacao->fieldIndex(u"SEQUENCIAL"_qs);
    }));
    GridVinculada->setItemDelegate(new PinturaConciliacao(GridVinculada, true, {}));
    // In mode 2 the explanatory note is open on every row. SEQ_CONCILIA and TIPO are open only
    // while SEQ_VINCULADA is null: a row already linked to a reconciliation keeps the number and
    // type of that link. The value is read by view row, since the cell asked about need not be in
    // the dataset's current row.
    GridReg->setItemDelegate(new PinturaConciliacao(GridReg, true, [this](const QModelIndex &i) {
        if (m_edicao != 2)
            return false;
        const data::ClientDataSet &c = *CdsRegularizacao;
        const int campo = m_modeloRegularizacao->fieldIndexOfColumn(i.column());
        if (campo == c.fieldIndex(u"NOTA_EXPLICATIVA"_qs))
            return true;
        if (campo != c.fieldIndex(u"SEQ_CONCILIA"_qs) && campo != c.fieldIndex(u"TIPO"_qs))
            return false;
        return c.valueAt(i.row(), c.fieldIndex(u"SEQ_VINCULADA"_qs)).isNull();
    }));

    // Carries the grid's cursor over to the dataset, so code that reads "the current row" sees the
    // line the user chose. The comparison avoids setting a row that is already current. It must
    // run after setModel, because setModel gives the view a new selection model and connections to
    // the old one would be lost.
    auto sincroniza = [](QTableView *g, data::DataSetModel *m) {
        connect(g->selectionModel(), &QItemSelectionModel::currentRowChanged, g, [m](const QModelIndex &atual) {
            if (atual.isValid() && atual.row() != m->currentRow())
                m->setCurrentRow(atual.row());
        });
    };
    sincroniza(DbgFichas, m_modeloConciliacao);
    sincroniza(GridReg, m_modeloRegularizacao);
    // Connected after sincroniza on purpose to be kept: slots run in connection order, so the
    // dataset has already moved to the new row when mostraVinculada reads it. Swapped, the lower
    // grid would follow the previous row.
    connect(GridReg->selectionModel(), &QItemSelectionModel::currentRowChanged, this, [this] { mostraVinculada(); });
    connect(DbgFichas->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { ordenaConciliacao(m_modeloConciliacao->fieldIndexOfColumn(c)); });
    // ordenaConciliacao expects a field index of CdsConciliacao. The clicked column is therefore
    // taken to its field in CdsVinculada, and that field's name to its index in the other dataset,
    // as the two need not number their fields alike.
    connect(GridVinculada->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) {
        const int f = m_modeloVinculada->fieldIndexOfColumn(c);
        if (f >= 0)
            ordenaConciliacao(CdsConciliacao->fieldIndex(CdsVinculada->field(f).fieldName()));
    });
    connect(GridReg->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int c) { ordenaRegularizacao(m_modeloRegularizacao->fieldIndexOfColumn(c)); });

    // m_carregando is set while FormShow fills the combos; without it each change of index there
    // would run a full load with half-filled lists.
    connect(ComboMES, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_carregando)
            CarregaDados();
    });
    connect(ComboENT, &QComboBox::currentIndexChanged, this, [this] {
        if (!m_carregando)
            CarregaDados();
    });
    connect(EdConta, &QLineEdit::textChanged, this, [this] { EdContaChange(); });
    connect(CBCampo, &QComboBox::currentIndexChanged, this, [this] { EdContaChange(); });
    connect(BtnGerar, &QPushButton::clicked, this, [this] { BtnGerarClick(); });
    connect(BtnGerarReg, &QPushButton::clicked, this, [this] { BtnGerarRegClick(); });
    connect(BtnAlterar, &QPushButton::clicked, this, [this] { BtnAlterarClick(); });
    connect(BtnAlterarReg, &QPushButton::clicked, this, [this] { BtnAlterarRegClick(); });
    connect(BtnConfirma, &QPushButton::clicked, this, [this] { BtnConfirmaClick(); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { BtnFecharClick(); });
    connect(Limpar, &QPushButton::clicked, this, [this] { LimparClick(); });
}

// Loads only on the first show. A later one, such as after minimising, must not run FormShow
// again, as it would reset the combos and replace rows under edit.
void TFrmConcilia_Novo::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

// Fills the entity combo, with the entity's code as item data, and collects the codes in
// m_entidades. The signals are muted meanwhile, and one CarregaDados at the end loads the first
// month of the first entity.
void TFrmConcilia_Novo::FormShow()
{
    m_carregando = true;
    ComboENT->clear();
    m_entidades.clear();
    data::SqlQuery q(dm->Conexao);
    // With entity permissions in force, the list comes from the user's own query. The ORDER BY is
    // appended to its text, so that query must end without one and must name the entity table E.
    // Its parameters are assigned after the SQL is set.
    if (DmPermissao && DmPermissao->Verifica_Permissao_Entidade()) {
        const ConsultaSql c = DmPermissao->Get_Select_Entidade(QString());
        q.setSql(c.sql + QStringLiteral(" ORDER BY E.EMPRESA"));
        q.params() = c.parametros;
    } else {
        q.setSql(QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY EMPRESA"));
    }
    for (q.open(); !q.eof(); q.next()) {
        const int codigo = q.fieldByName(QStringLiteral("EMPRESA")).asInteger();
        ComboENT->addItem(
            QString::number(codigo) + QStringLiteral(" - ") + q.fieldByName(QStringLiteral("NOME")).asString(), codigo);
        // Code 0 stands for all entities in this form, so it is never collected as an entity of
        // its own.
        if (codigo != 0)
            m_entidades << codigo;
    }
    q.close();
    // Every entity at once covers only the entities listed for the user.
    if (m_entidades.size() > 1 && ComboENT->findData(0) < 0)
        ComboENT->addItem(QStringLiteral("0 - TODAS AS ENTIDADES"), 0);
    ComboENT->setCurrentIndex(ComboENT->count() > 0 ? 0 : -1);
    ComboMES->setCurrentIndex(0);
    m_carregando = false;
    CarregaDados();
}

// Reloads everything for the chosen month and entity. Each dataset is loaded before its prepara
// step, which needs the fields to exist. The filter by account and the linked row come last,
// because they work on the loaded rows.
void TFrmConcilia_Novo::CarregaDados()
{
    const int mes = ComboMES->currentText().left(2).toInt();
    const int ano = dm->DMExercicio.toInt();
    const int empresa = ComboENT->currentIndex() >= 0 ? ComboENT->currentData().toInt() : -1;
    // With nothing selected empresa is -1, and the period is built with entity 0 and an empty
    // list, which tells it apart from the choice of all entities, where the list is m_entidades. A
    // month that cannot be read falls back to 1.
    m_periodo = PeriodoConciliacao::doMes(mes < 1 ? 1 : mes, ano, empresa < 0 ? 0 : empresa,
                                          empresa < 0 ? QList<int>{} : m_entidades);
    // The unit code belongs to a single entity, so it is looked up only when one is chosen. No row
    // or a null code gives an empty text.
    if (empresa > 0) {
        const QVariant u =
            dm->Conexao->selectValue(QStringLiteral("SELECT CODAUDESP FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"),
                                     {{QStringLiteral("EMPRESA"), empresa}});
        m_periodo.unidade = u.isValid() && !u.isNull() ? u.toString() : QString();
    }
    m_conciliacao.carregaConciliacao(*CdsConciliacao, m_periodo);
    preparaConciliacao(*CdsConciliacao, false);
    m_conciliacao.carregaVinculadas(*CdsVinculada);
    preparaConciliacao(*CdsVinculada, true);
    m_conciliacao.carregaRegularizacao(*CdsRegularizacao, m_periodo);
    preparaRegularizacao();
    EdContaChange();
    mostraVinculada();
    for (QTableView *g : {DbgFichas, GridReg, GridVinculada})
        g->resizeColumnsToContents();
}

// Serves both grids of reconciliations, with two captions that differ. In the main one SEQUENCIAL
// is made writable again after rotula has locked every field; the linked list stays locked.
void TFrmConcilia_Novo::preparaConciliacao(data::ClientDataSet &cds, bool vinculada)
{
    rotula(cds,
           {{"SEQUENCIAL", QStringLiteral("Sequencial")},
            {"EMPRESA", QStringLiteral("Empresa")},
            {"DATALANC", QStringLiteral("Data Lançto.")},
            {"DATACONC", QStringLiteral("Data Banco")},
            {"CONTA", vinculada ? QStringLiteral("Conta") : QStringLiteral("Conta Bancária QIRA")},
            {"CHEQN", QStringLiteral("Nº Doc. (CHEQN)")},
            {"UNIDADE", QStringLiteral("Unidade")},
            {"CONTA_CONTABIL", QStringLiteral("Conta Contábil")},
            {"TIPO", QStringLiteral("Tipo Conc.")},
            {"CONTA_CORRENTE", vinculada ? QStringLiteral("Conta Corrente") : QStringLiteral("Conta Bancária KVO")},
            {"DESCRICAO", QStringLiteral("Descrição da Conciliação")},
            {"VALOR", QStringLiteral("Valor Conciliação")}});
    if (!vinculada)
        cds.fieldByName(QStringLiteral("SEQUENCIAL")).setReadOnly(false);
    (vinculada ? m_modeloVinculada : m_modeloConciliacao)->setDataSet(&cds);
}

// Three fields are unlocked after rotula; whether a given row accepts typing in them is decided
// further by the grid's delegate.
void TFrmConcilia_Novo::preparaRegularizacao()
{
    data::ClientDataSet &c = *CdsRegularizacao;
    rotula(c, {{"SEQ_CONCILIA", QStringLiteral("Cód. Conciliação")},
               {"TIPO", QStringLiteral("Tipo Conc.")},
               {"EMPRESA", QStringLiteral("Empresa")},
               {"DATALANC", QStringLiteral("Data Conc.")},
               {"CONTA_CONTABIL", QStringLiteral("Conta Contábil")},
               {"CONTA_CORRENTE", QStringLiteral("Conta Corrente KVO")},
               {"CONTA_CONCILIACAO", QStringLiteral("Conta Conciliação")},
               {"CONTA", QStringLiteral("Conta Regularização")},
               {"CHEQN", QStringLiteral("Nº Doc. (CHEQN)")},
               {"COMPETREG", QStringLiteral("Compet. Reg.")},
               {"DATAREG", QStringLiteral("Data Regulariza")},
               {"DESCRICAO", QStringLiteral("Descrição da Regularização")},
               {"VALOR", QStringLiteral("Valor Regularização")},
               {"NOTA_EXPLICATIVA", QStringLiteral("Nota Explicativa")}});
    for (const char *campo : {"SEQ_CONCILIA", "TIPO", "NOTA_EXPLICATIVA"})
        c.fieldByName(QLatin1String(campo)).setReadOnly(false);
    // The competence is kept as text in the database's form (yyyy-mm-dd).
    c.fieldByName(QStringLiteral("COMPETREG")).displayFormatter = [](const data::Field &f) {
        // Only the first ten characters are read, so a time after the date does no harm:
        // 2024-03-01 shows as 01/03/2024. Text that is not a valid date is shown as it is stored.
        const QDate d = QDate::fromString(f.asString().trimmed().left(10), Qt::ISODate);
        return d.isValid() ? d.toString(QStringLiteral("dd/MM/yyyy")) : f.asString();
    };
    m_modeloRegularizacao->setDataSet(&c);
}

// Narrows the lower grid to the reconciliation that the current regularization is linked to.
// Sequence, entity and reference date must all match, since the same sequence number can occur in
// another entity or month. With no current row, or a row without a link, seq is null and the
// filter hides everything.
void TFrmConcilia_Novo::mostraVinculada()
{
    data::ClientDataSet &r = *CdsRegularizacao;
    QVariant seq, empresa, referencia;
    if (r.isActive() && !r.isEmpty()) {
        seq = r.fieldByName(QStringLiteral("SEQ_VINCULADA")).value();
        empresa = r.fieldByName(QStringLiteral("EMPRESA")).value();
        referencia = r.fieldByName(QStringLiteral("DATAREF_VINCULADA")).value();
    }
    if (!CdsVinculada->isActive())
        return;
    // The three values are captured by copy, so the filter keeps testing against the row that was
    // current when it was set, however the cursor of CdsRegularizacao moves meanwhile.
    CdsVinculada->setFilter([seq, empresa, referencia](const data::ClientDataSet &c) {
        return !seq.isNull() && c.fieldByName(QStringLiteral("SEQUENCIAL")).value().toInt() == seq.toInt() &&
               c.fieldByName(QStringLiteral("EMPRESA")).value().toInt() == empresa.toInt() &&
               c.fieldByName(QStringLiteral("DATAREF")).value() == referencia;
    });
    CdsVinculada->setFiltered(true);
}

// Applies the typed account to both main datasets; the linked list has its own filter. Text made
// only of blanks removes the filter, while any other text is searched exactly as typed. It is also
// called to put the filter back after a reload or after BtnConfirmaClick has lifted it.
void TFrmConcilia_Novo::EdContaChange()
{
    const QString texto = EdConta->text();
    const bool qira = CBCampo->currentIndex() == 0;
    for (data::ClientDataSet *c : {CdsConciliacao, CdsRegularizacao}) {
        if (!c->isActive())
            continue;
        if (texto.trimmed().isEmpty()) {
            c->setFiltered(false);
            continue;
        }
        const QString campo = qira ? QStringLiteral("CONTA") : QStringLiteral("CONTA_CORRENTE");
        c->setFilter([campo, texto](const data::ClientDataSet &d) { return contem(d, campo, texto); });
        c->setFiltered(true);
    }
}

// A negative index, from a column without a field, is ignored. After sorting, the cursor goes to
// the first row of the new order.
void TFrmConcilia_Novo::ordenaConciliacao(int campo)
{
    if (campo < 0 || !CdsConciliacao->isActive())
        return;
    CriaIndicesOrdenacao(*CdsConciliacao, CdsConciliacao->field(campo).fieldName());
    CdsConciliacao->first();
}

void TFrmConcilia_Novo::ordenaRegularizacao(int campo)
{
    if (campo < 0 || !CdsRegularizacao->isActive())
        return;
    OrdenaGrid(CdsRegularizacao, CdsRegularizacao->field(campo).fieldName());
}

// Asks for each entity of the loaded period and stops at the first locked one, so a single lock
// blocks the operation for all: with entities 1, 2 and 3 and a lock on 2, entity 3 is not asked.
// Callers return without a message of their own.
bool TFrmConcilia_Novo::mesTravado()
{
    for (int e : m_periodo.entidades)
        if (dm->TRAVA_ENTIDADE(QString::number(e), QString::number(m_periodo.mes)))
            return true;
    return false;
}

// Returns false after showing the error, so the caller just stops. DataError derives from
// std::exception and has to be caught first, or its own message() would never be used.
bool TFrmConcilia_Novo::carregaPlano(PlanoContasTribunal &plano)
{
    try {
        plano.carrega(arquivoNaPasta(RetornaCaminho(QStringLiteral("TD")), dm->ArqPlanoXML));
        return true;
    } catch (const data::DataError &e) {
        showMessage(QStringLiteral("Erro"), e.message(), MessageIcon::Error);
    } catch (const std::exception &e) {
        showMessage(QStringLiteral("Erro"), QString::fromUtf8(e.what()), MessageIcon::Error);
    }
    return false;
}

// The reload runs whether or not the generation succeeded, so the grids show what the database
// really holds.
void TFrmConcilia_Novo::BtnGerarClick()
{
    // A closed month is told before the question.
    if (mesTravado())
        return;
    if (showMessage(QStringLiteral("AVISO!"), MsgPerguntaGerar, MessageIcon::Question,
                    MessageButton::Yes | MessageButton::No, MessageButton::No) != MessageButton::Yes)
        return;
    GeraConciliacao();
    CarregaDados();
}

void TFrmConcilia_Novo::BtnGerarRegClick()
{
    // A closed month is told before the question.
    if (mesTravado())
        return;
    if (showMessage(QStringLiteral("AVISO!"), MsgPerguntaGerar, MessageIcon::Question,
                    MessageButton::Yes | MessageButton::No, MessageButton::No) != MessageButton::Yes)
        return;
    GeraRegularizacao();
    CarregaDados();
}

namespace {

// Keeps the plain sentence for the user as the text and puts the technical message in the details.
// The cast picks message() for data errors; other exceptions give their what().
void mostraFalha(const QString &texto, const std::exception &e)
{
    MessageRequest r;
    r.caption = QStringLiteral("Erro");
    r.text = texto;
    r.icon = MessageIcon::Error;
    if (const auto *d = dynamic_cast<const data::DataError *>(&e))
        r.details = d->message();
    else
        r.details = QString::fromUtf8(e.what());
    messageService().show(r);
}

} // namespace

// Common frame of both generations: lock check, chart of accounts, then the work itself. Returns
// true only when gera ended without an exception, and the caller may show success or lock accounts
// only then. The lock is tested again although the buttons test it, so a direct call is covered
// and a lock set while the question was open is noticed.
bool TFrmConcilia_Novo::executaGeracao(const std::function<void()> &gera)
{
    // A month the journal lock has closed was sent to the court as it stands.
    if (mesTravado())
        return false;
    PlanoContasTribunal plano;
    if (!carregaPlano(plano))
        return false;
    m_conciliacao.definePlano(&plano, dm->DMExercicio);
    // m_conciliacao keeps a pointer to the local plano. The guard is declared after plano and so
    // runs before it is destroyed, on every way out, including an exception; otherwise the pointer
    // would outlive the chart.
    const auto solta = qScopeGuard([this] { m_conciliacao.definePlano(nullptr, QString()); });
    try {
        gera();
    } catch (const std::exception &e) {
        mostraFalha(MsgErroGerar, e);
        return false;
    }
    return true;
}

// geraConciliacao fills contas with accounts as it works. When it fails, the method returns before
// the lock object is even created; after success each account is added and locked with the last
// day of the period.
void TFrmConcilia_Novo::GeraConciliacao()
{
    QStringList contas;
    if (!executaGeracao([&] { m_conciliacao.geraConciliacao(m_periodo, ChRelaciona->isChecked(), contas); }))
        return;
    showMessage(Informacao, QStringLiteral("Dados da Conciliação Gerados com Sucesso!"), MessageIcon::Information);
    // Only a committed generation locks its accounts.
    TdmTravaConciliacao trava(dm->Conexao);
    trava.CriaTravaConciliacao();
    for (const QString &c : contas)
        trava.AdicionaItemTravaConciliacao(c);
    trava.TravaConciliacao(m_periodo.ultimoDia());
}

void TFrmConcilia_Novo::GeraRegularizacao()
{
    if (executaGeracao([this] { m_conciliacao.geraRegularizacao(m_periodo, ChRelacionaReg->isChecked()); }))
        showMessage(Informacao, QStringLiteral("Dados da Regularização Gerados com Sucesso!"),
                    MessageIcon::Information);
}

// Takes page 1 or 2 and turns off whatever could disturb the edit. The month and entity combos
// matter most: a change there would run CarregaDados and replace the rows being edited. The other
// page is disabled too, so only one dataset is edited at a time. BtnFechar becomes the cancel
// button.
void TFrmConcilia_Novo::entraEdicao(int pagina)
{
    m_edicao = pagina;
    // The main window's buttons stay off while the child edits.
    if (filhaMdi())
        LiberaCampos(this);
    BtnFechar->setText(QStringLiteral("Cancelar"));
    BtnConfirma->setEnabled(true);
    Limpar->setEnabled(false);
    const bool conciliacao = pagina == 1;
    BtnAlterar->setEnabled(false);
    BtnGerar->setEnabled(false);
    BtnAlterarReg->setEnabled(false);
    BtnGerarReg->setEnabled(false);
    (conciliacao ? TabRegularizacao : TabConciliacao)->setEnabled(false);
    ComboMES->setEnabled(false);
    ComboENT->setEnabled(false);
    (conciliacao ? m_modeloConciliacao : m_modeloRegularizacao)->setEditable(true);
    // Regularizations start at the first row, in both the dataset and the grid. An empty list is
    // left alone, as it has no row to select.
    if (!conciliacao && CdsRegularizacao->isActive() && !CdsRegularizacao->isEmpty()) {
        CdsRegularizacao->first();
        GridReg->setCurrentIndex(m_modeloRegularizacao->index(0, 0));
    }
}

// Undoes entraEdicao for either page, enabling both sets of controls without asking which was in
// use. m_edicao returns to 0 first, so the delegates refuse new editors from then on.
void TFrmConcilia_Novo::saiEdicao()
{
    m_edicao = 0;
    BtnFechar->setText(QStringLiteral("Fechar"));
    BtnConfirma->setEnabled(false);
    Limpar->setEnabled(true);
    for (QWidget *w : std::initializer_list<QWidget *>{BtnAlterar, BtnGerar, BtnAlterarReg, BtnGerarReg, TabConciliacao,
                                                       TabRegularizacao, ComboMES, ComboENT})
        w->setEnabled(true);
    m_modeloConciliacao->setEditable(false);
    m_modeloRegularizacao->setEditable(false);
    if (filhaMdi())
        BloqueiaCampos(this);
}

void TFrmConcilia_Novo::BtnAlterarClick()
{
    PageControl->setCurrentWidget(TabConciliacao);
    entraEdicao(1);
}

void TFrmConcilia_Novo::BtnAlterarRegClick()
{
    PageControl->setCurrentWidget(TabRegularizacao);
    entraEdicao(2);
}

// Three outcomes: an exception leaves the form in edit mode with the typed values; nothing to save
// ends the edit with a warning; a successful save ends it and reloads the rows from the database.
void TFrmConcilia_Novo::BtnConfirmaClick()
{
    for (QTableView *g : {DbgFichas, GridReg}) {
        // Leaving the cell makes an open editor write its text.
        const QModelIndex i = g->currentIndex();
        g->setCurrentIndex(QModelIndex());
        g->setCurrentIndex(i);
    }
    // checkBrowseMode posts the row still being edited, and the account filter is lifted so that
    // it does not stand between grava and changed rows that it would hide. This is done for both
    // datasets, as grava receives both.
    try {
        for (data::ClientDataSet *c : {CdsConciliacao, CdsRegularizacao})
            if (c->isActive()) {
                c->checkBrowseMode();
                c->setFiltered(false);
            }
    } catch (const data::DataError &e) {
        showMessage(QStringLiteral("Erro"), e.message(), MessageIcon::Error);
        return;
    }
    bool gravou = false;
    try {
        // False means there was nothing to write; failures arrive as exceptions.
        gravou = m_conciliacao.grava(*CdsConciliacao, *CdsRegularizacao);
    } catch (const std::exception &e) {
        if (const auto *db = dynamic_cast<const data::DatabaseError *>(&e))
            TrataErroBanco(*db);
        MessageRequest r;
        r.caption = QStringLiteral("Erro");
        r.text = QStringLiteral("Erro ao Gravar o Registro!") + QuebraLinha() + QuebraLinha() +
                 QStringLiteral("Obs.: Verifique a trava do Diário. Pode ser ela o bloqueio da gravação!");
        r.icon = MessageIcon::Error;
        r.details = dynamic_cast<const data::DataError *>(&e) ? static_cast<const data::DataError &>(e).message()
                                                              : QString::fromUtf8(e.what());
        messageService().show(r);
        // The edits stay on the grids, to be corrected and saved again.
        EdContaChange();
        return;
    }
    if (!gravou) {
        showMessage(QString(), QStringLiteral("Nenhum registro a ser salvo!"), MessageIcon::Warning);
        EdContaChange();
        saiEdicao();
        return;
    }
    // The edit mode ends before the reload, so the fresh rows are shown read-only. CarregaDados
    // also puts the account filter back, which is why EdContaChange is not called on this path.
    saiEdicao();
    CarregaDados();
    showMessage(Informacao, QStringLiteral("Salvo com sucesso!"), MessageIcon::Information);
}

// One button with two roles, told apart by m_edicao: while viewing it closes the form, which
// deletes it; while editing it cancels. A transaction still open is rolled back first in either
// case.
void TFrmConcilia_Novo::BtnFecharClick()
{
    if (dm && dm->Conexao && dm->Conexao->inTransaction())
        dm->Conexao->rollback();
    if (m_edicao == 0) {
        close();
        return;
    }
    // cancel drops only the row being typed. Rows already posted to the datasets in this edit are
    // discarded by the CarregaDados below, which reads them again.
    for (data::ClientDataSet *c : {CdsConciliacao, CdsRegularizacao})
        if (c->isActive())
            c->cancel();
    saiEdicao();
    CarregaDados();
}

// Deletes what belongs to m_periodo, the month and entity last loaded and so the ones on screen.
// Entity 0 covers several entities at once and gets its own, wider question. No is the default
// answer to both. After a failure the grids are left as they were; after success they are
// reloaded.
void TFrmConcilia_Novo::LimparClick()
{
    if (mesTravado())
        return;
    if (m_periodo.empresa != 0) {
        if (showMessage(QStringLiteral("Excluir Sequência?"),
                        QStringLiteral("Deseja realmente excluir a sequencia do mês e entidade selecionados?"),
                        MessageIcon::Question, MessageButton::Yes | MessageButton::No,
                        MessageButton::No) != MessageButton::Yes)
            return;
    } else if (showMessage(QStringLiteral("AVISO!"),
                           QStringLiteral("Deseja realmente excluir os registros de todas as entidades."),
                           MessageIcon::Question, MessageButton::Yes | MessageButton::No,
                           MessageButton::No) != MessageButton::Yes) {
        return;
    }
    try {
        m_conciliacao.excluiMes(m_periodo);
    } catch (const std::exception &e) {
        mostraFalha(QStringLiteral("Erro ao excluir os registros do mês."), e);
        return;
    }
    showMessage(Informacao,
                QStringLiteral("Sequencial dos Registros de Eliminados com Sucesso!") + QuebraLinha() +
                    QStringLiteral("Gere novamente a Conciliação e Regularização para criar um novo sequencial."),
                MessageIcon::Information);
    CarregaDados();
}

} // namespace kvo
