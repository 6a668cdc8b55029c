/*
 * Keeps direct-purchase waivers in a modal dialog: a list of records on top and, below it, tabs
 * for the record's fields, its items and its certificates. Moving through the list reopens the two
 * child datasets and copies the record to the controls. Incluir or Alterar switches the form to
 * edit mode, and Confirmar checks the screen, copies it back to the record and applies the three
 * datasets in one transaction. The flags m_edicao and m_nova steer this: the first says whether an
 * edit is open, the second that the record on screen has no code of its own yet. The list must be
 * open before anything can be saved, and edit mode must be on before a row is appended.
 */
#include "registers/ui/TFrmDispensaInexig.h"

#include "core/Formatacao.h"
#include "core/Funcoes.h"
#include "core/Messages.h"
#include "core/Sessao.h"
#include "core/Tdm.h"
#include "core/TdmLog.h"
#include "core/TratamentoErros.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/DataErrors.h"
#include "core/data/DataSetModel.h"
#include "core/data/Provider.h"
#include "registers/Dispensas.h"
#include "registers/EdicaoCodigos.h"
#include "registers/ui/GradeEdicao.h"
#include "registers/ui/PesquisasDispensa.h"
#include "widgets/DataBindingLink.h"
#include "widgets/DateEditText.h"
#include "widgets/FormLocking.h"
#include "widgets/TEvDBDateEdit.h"
#include "widgets/TEvXPStyle.h"
#include "widgets/databinding/DataBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvo {

namespace {

const QString Atencao = QStringLiteral("Atenção");

// Selects how a linked control is read and written. paraTela and deTela both switch on it, so a
// new value needs a branch in each of them.
enum class Tipo { Texto, Data, Valor, Inteiro, Modalidade, ItemLista, Entidade, Cancelado };

// With maximo at 0 no limit is set and the QLineEdit keeps its default maximum length.
QLineEdit *edicao(const QString &nome, QWidget *pai, int maximo = 0)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    if (maximo > 0)
        e->setMaxLength(maximo);
    return e;
}

// A date typed half or impossible is refused, never completed.
TEvDBDateEdit *edicaoData(const QString &nome, QWidget *pai)
{
    auto *e = new TEvDBDateEdit(pai);
    e->setObjectName(nome);
    e->setShowButton(true);
    e->setAssumeDefault(false);
    return e;
}

// Looks at the typed text and not at the date, so a half-typed date counts as filled. dataRecusada
// depends on that difference to tell a bad date from a missing one.
bool semData(const TEvDBDateEdit *e)
{
    return dateedit::isEmptyText(e->Text());
}

// Something typed that is no date.
bool dataRecusada(const TEvDBDateEdit *e)
{
    return !semData(e) && e->DateEmpty();
}

QString mensagemData(const QString &rotulo)
{
    return QStringLiteral("Campo %1 Inválida!").arg(rotulo);
}

// The view does not own its model. The callers create the models with the form as parent, so they
// live as long as the grids that show them.
QTableView *grade(const QString &nome, data::DataSetModel *modelo, QWidget *pai)
{
    auto *g = new QTableView(pai);
    g->setObjectName(nome);
    g->setModel(modelo);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// Shows only the listed columns, with their headings. A name the dataset does not have is skipped
// without an error.
void titulos(data::ClientDataSet &cds, std::initializer_list<std::pair<const char *, const char *>> campos)
{
    // Everything is hidden first, so a column left out of the list, such as CODIGO in the child
    // grids, stays out of sight but can still be read and written through its field.
    for (int i = 0; i < cds.fieldCount(); ++i)
        cds.field(i).setVisible(false);
    for (const auto &[campo, titulo] : campos)
        if (data::Field *f = cds.findField(QString::fromLatin1(campo))) {
            f->setVisible(true);
            f->setDisplayLabel(QString::fromUtf8(titulo));
        }
}

} // namespace

// One row of the table that ties a control to a DISPINEX field. The class of controle must agree
// with tipo, because paraTela, deTela and montaTela choose their static_cast by tipo alone.
struct TFrmDispensaInexig::Ligacao
{
    QWidget *controle;
    QString campo;
    Tipo tipo;
    QString rotulo; ///< for the refusal message of a date
};

// Prepares the datasets and the screen without reading any data; the first show does that.
// CdsDispensa gets no command text here because carregaLista composes it from the entities the
// user may see.
TFrmDispensaInexig::TFrmDispensaInexig(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmDispensaInexig"));
    setWindowTitle(QStringLiteral("Dispensas / Inexigibilidades de Licitações (Para Entidades que não Possuem o "
                                  "Sistema de Compras)"));
    setModal(true);
    EvXPStyle1 = new TEvXPStyle(this);
    EvXPStyle1->setObjectName(QStringLiteral("EvXPStyle1"));
    EvXPStyle1->setSkipTag(99);
    CdsDispensa = criaDados(QStringLiteral("CdsDispensa"), this);
    CdsItens = criaDados(QStringLiteral("CdsItens"), this);
    CdsCertidoes = criaDados(QStringLiteral("CdsCertidoes"), this);
    for (data::ClientDataSet *c : {CdsDispensa, CdsItens, CdsCertidoes})
        c->setConnection(dm->Conexao);
    // The CODIGO parameter of both child queries is set before each opening: to the current
    // waiver's code, or to -1 when there is no waiver to show.
    CdsItens->setCommandText(QStringLiteral("SELECT CODIGO, ITEM, CODIF, CADPRO, QUANT, VALOR_TOTAL FROM PARTDISP "
                                            "WHERE CODIGO = :CODIGO ORDER BY ITEM"));
    CdsCertidoes->setCommandText(QStringLiteral("SELECT CODIGO, CODIF, NCERT, TIPO, DT_CERT, DT_VALI, ESPECIF FROM "
                                                "CERTDISP WHERE CODIGO = :CODIGO ORDER BY CODIF, NCERT"));
    const std::pair<data::ClientDataSet *, const char *> tabelas[] = {
        {CdsDispensa, "DISPINEX"}, {CdsItens, "PARTDISP"}, {CdsCertidoes, "CERTDISP"}};
    for (const auto &[cds, tabela] : tabelas) {
        // The lambda below keeps its own copy of the name, because it runs during applyUpdates,
        // long after this loop has ended.
        const QString nome = QString::fromLatin1(tabela);
        cds->provider()->setUpdateTableName(nome);
        cds->provider()->setUpdateMode(data::UpdateMode::WhereChanged);
        cds->provider()->afterUpdateRecord = [this, nome](const data::DeltaRecord &d) { auditoria(nome, d); };
        // A record the database refuses is told to the user and skipped, so that the remaining
        // records are still tried. ConfirmarClick sees the refusal in the count that applyUpdates
        // returns and treats the whole save as failed.
        cds->onReconcileError = [](data::ClientDataSet &, const data::DatabaseError &e, data::UpdateKind,
                                   const data::DeltaRecord &, data::ReconcileAction &acao) {
            TrataErroBanco(e);
            acao = data::ReconcileAction::Skip;
        };
    }
    // A repeated item number is told in the register's words, before the
    // database would refuse it.
    CdsItens->onPostError = [](data::ClientDataSet &c, const data::DataError &e, data::DataAction &acao) {
        // Errors other than a repeated key leave acao as it came, so they follow the dataset's
        // usual handling.
        if (e.message() != data::messages::keyViolation())
            return;
        showMessage(Atencao,
                    QStringLiteral("O Item %1 está repetido em Itens/Participantes!")
                        .arg(c.fieldByName(QStringLiteral("ITEM")).asInteger()),
                    MessageIcon::Warning);
        acao = data::DataAction::Abort;
    };
    // New items and certificates take the waiver's code when it is saved.
    for (data::ClientDataSet *filho : {CdsItens, CdsCertidoes})
        filho->onNewRecord = [](data::ClientDataSet &c) { c.fieldByName(QStringLiteral("CODIGO")).setAsInteger(0); };
    // Comes last because the models and the date bindings built there take the datasets created
    // above.
    montaTela();
}

TFrmDispensaInexig::~TFrmDispensaInexig() = default;

// Runs for each record that a provider writes, so insertions and changes of the three tables are
// logged under the session's login. Deleting a waiver does not go through the providers;
// BtnexcluirClick writes its own log entry.
void TFrmDispensaInexig::auditoria(const QString &tabela, const data::DeltaRecord &d)
{
    dm->Contas_Log(SessaoLogin, tabela, d.kind(), d);
}

// Builds the controls, then the m_ligacoes table that refers to them, then the grids and buttons.
// The order matters: m_ligacoes stores the pointers as they are at that moment, so a control
// created after it would be recorded as null.
void TFrmDispensaInexig::montaTela()
{
    m_fonteDispensa = new DataBinding(CdsDispensa, this);
    m_fonteDispensa->setAutoEdit(false);
    m_modeloLista = new data::DataSetModel(CdsDispensa, this);
    m_modeloLista->setEditable(false);
    DBGrid1 = grade(QStringLiteral("DBGrid1"), m_modeloLista, this);
    connect(DBGrid1, &QTableView::clicked, this, [this] { mostraDispensa(); });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { BtnAlterarClick(); });
    // Covers moves made with the keyboard as well as clicks. During an edit the reload must not
    // happen, since it would reopen the child lists and overwrite what has been typed in the
    // controls.
    connect(m_modeloLista, &data::DataSetModel::currentRowChanged, this, [this] {
        if (!m_edicao)
            mostraDispensa();
    });

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabCadastro = new QWidget;
    TabCadastro->setObjectName(QStringLiteral("TabCadastro"));
    auto *f = new QFormLayout(TabCadastro);
    DBEditCodigo = edicao(QStringLiteral("DBEditCodigo"), TabCadastro);
    DBEditCodigo->setReadOnly(true);
    DBEditCodigo->setEnabled(false);
    DBEdit1 = edicao(QStringLiteral("DBEdit1"), TabCadastro);
    // With this mask an untouched field returns "/" from text(), not an empty string. That is why
    // ConfirmarClick tests the digits and not the text.
    DBEdit1->setInputMask(QStringLiteral("9999/99;_"));
    DBComboBox1 = new QComboBox(TabCadastro);
    DBComboBox1->setObjectName(QStringLiteral("DBComboBox1"));
    DBComboBox1->addItems(dispensas::itensModalidade());
    DBComboBox2 = new QComboBox(TabCadastro);
    DBComboBox2->setObjectName(QStringLiteral("DBComboBox2"));
    DBComboBox2->addItems(dispensas::itensTipoFundamento());
    DBComboBox3 = new QComboBox(TabCadastro);
    DBComboBox3->setObjectName(QStringLiteral("DBComboBox3"));
    DBComboBox3->addItems(dispensas::itensBaseLegal(true));
    CbEntidade = new QComboBox(TabCadastro);
    CbEntidade->setObjectName(QStringLiteral("CbEntidade"));
    // Each item carries the entity's code as its data. paraTela finds the entity by that code and
    // deTela stores it, so the order and wording of the names do not matter.
    for (const EntidadePermitida &e : entidadesDoUsuario())
        CbEntidade->addItem(e.nome, e.codigo);
    EdComissao = edicao(QStringLiteral("EdComissao"), TabCadastro, 12);
    EdDataDispensa = edicaoData(QStringLiteral("EdDataDispensa"), TabCadastro);
    EdObjeto = edicao(QStringLiteral("EdObjeto"), TabCadastro, 255);
    EdValor = edicao(QStringLiteral("EdValor"), TabCadastro);
    EdDataPubl = edicaoData(QStringLiteral("EdDataPubl"), TabCadastro);
    EdVeiculo = edicao(QStringLiteral("EdVeiculo"), TabCadastro, 120);
    DBEdit7 = edicao(QStringLiteral("DBEdit7"), TabCadastro);
    SpeedButton2 = new QToolButton(TabCadastro);
    SpeedButton2->setObjectName(QStringLiteral("SpeedButton2"));
    SpeedButton2->setText(QStringLiteral("..."));
    connect(SpeedButton2, &QToolButton::clicked, this, &TFrmDispensaInexig::SpeedButton2Click);
    // Return is consumed by eventFilter, which moves the focus on, so in practice this signal
    // comes from the field losing focus.
    connect(DBEdit7, &QLineEdit::editingFinished, this, &TFrmDispensaInexig::DBEdit7Exit);
    EdCpfResp = edicao(QStringLiteral("EdCpfResp"), TabCadastro, 14);
    EdNomeResp = edicao(QStringLiteral("EdNomeResp"), TabCadastro, 100);
    EdCargo = edicao(QStringLiteral("EdCargo"), TabCadastro, 120);
    EdFormacao = edicao(QStringLiteral("EdFormacao"), TabCadastro, 120);
    ChCancelado = new QCheckBox(QStringLiteral("Dispensa/Inexigibilidade Cancelada"), TabCadastro);
    ChCancelado->setObjectName(QStringLiteral("ChCancelado"));
    EdMotivo = edicao(QStringLiteral("EdMotivo"), TabCadastro, 255);
    EdDataPublCanc = edicaoData(QStringLiteral("EdDataPublCanc"), TabCadastro);
    EdDataRatif = edicaoData(QStringLiteral("EdDataRatif"), TabCadastro);
    auto *convenio = new QHBoxLayout;
    convenio->addWidget(DBEdit7);
    convenio->addWidget(SpeedButton2);
    f->addRow(QStringLiteral("Código"), DBEditCodigo);
    f->addRow(QStringLiteral("Nº Disp/Inex."), DBEdit1);
    f->addRow(QStringLiteral("Modalidade"), DBComboBox1);
    f->addRow(QStringLiteral("Tipo de Fundamento"), DBComboBox2);
    f->addRow(QStringLiteral("Ato Comissão"), EdComissao);
    f->addRow(QStringLiteral("Data Dispensa"), EdDataDispensa);
    f->addRow(QStringLiteral("Objeto"), EdObjeto);
    f->addRow(QStringLiteral("Base Legal"), DBComboBox3);
    f->addRow(QStringLiteral("Valor Previsto"), EdValor);
    f->addRow(QStringLiteral("Data Public."), EdDataPubl);
    f->addRow(QStringLiteral("Veic. Publicação"), EdVeiculo);
    f->addRow(QStringLiteral("Convênio"), convenio);
    f->addRow(QStringLiteral("CPF Responsável"), EdCpfResp);
    f->addRow(QStringLiteral("Nome Responsável"), EdNomeResp);
    f->addRow(QStringLiteral("Cargo"), EdCargo);
    f->addRow(QStringLiteral("Formação Profissional"), EdFormacao);
    f->addRow(QString(), ChCancelado);
    f->addRow(QStringLiteral("Motivo"), EdMotivo);
    f->addRow(QStringLiteral("Data Public."), EdDataPublCanc);
    f->addRow(QStringLiteral("Dt.Ratif.Ord."), EdDataRatif);
    f->addRow(QStringLiteral("Entidade"), CbEntidade);

    // The order is the one in which deTela writes and checks the fields, stopping at the first
    // refusal: a bad Data Dispensa is told before a bad Valor Previsto. Each name must be a field
    // of DISPINEX, because deTela looks it up with fieldByName.
    m_ligacoes = {
        {DBEdit1, QStringLiteral("NUMDISP"), Tipo::Texto, {}},
        {DBComboBox1, QStringLiteral("MODALIDADE"), Tipo::Modalidade, {}},
        {DBComboBox2, QStringLiteral("TIPO_FUNDAM"), Tipo::ItemLista, {}},
        {EdComissao, QStringLiteral("NUM_COMISSAO"), Tipo::Texto, {}},
        {EdDataDispensa, QStringLiteral("DT_INICIO"), Tipo::Data, QStringLiteral("Data Dispensa")},
        {EdObjeto, QStringLiteral("OBJETO"), Tipo::Texto, {}},
        {DBComboBox3, QStringLiteral("BALSE_LEGAL"), Tipo::ItemLista, {}},
        {EdValor, QStringLiteral("VALOR"), Tipo::Valor, {}},
        {EdDataPubl, QStringLiteral("DT_PUBL"), Tipo::Data, QStringLiteral("Data Public.")},
        {EdVeiculo, QStringLiteral("VEIC_PUBL"), Tipo::Texto, {}},
        {DBEdit7, QStringLiteral("NUMCONV"), Tipo::Inteiro, {}},
        {EdCpfResp, QStringLiteral("CPF_RESP"), Tipo::Texto, {}},
        {EdNomeResp, QStringLiteral("NOME_RESP"), Tipo::Texto, {}},
        {EdCargo, QStringLiteral("CARGO_RESP"), Tipo::Texto, {}},
        {EdFormacao, QStringLiteral("DESCR_RESP"), Tipo::Texto, {}},
        {ChCancelado, QStringLiteral("CANCELADO"), Tipo::Cancelado, {}},
        {EdMotivo, QStringLiteral("MOT_CANC"), Tipo::Texto, {}},
        {EdDataPublCanc, QStringLiteral("DT_PUBL_CANC"), Tipo::Data, QStringLiteral("Data Public. do Cancelamento")},
        {EdDataRatif, QStringLiteral("DT_RETIF"), Tipo::Data, QStringLiteral("Dt.Ratif.Ord.")},
        {CbEntidade, QStringLiteral("EMPRESA"), Tipo::Entidade, {}}};
    for (const Ligacao &l : m_ligacoes) {
        // Gives every linked control the Enter and arrow key navigation of eventFilter.
        l.controle->installEventFilter(this);
        if (l.tipo != Tipo::Data)
            continue;
        // The date edits are bound straight to the record, which is why paraTela has nothing to do
        // for them. The label is copied into the handler so that the message names the right date.
        auto *data = static_cast<TEvDBDateEdit *>(l.controle);
        bindDateEdit(data, m_fonteDispensa, l.campo);
        data->OnDateError = [rotulo = l.rotulo](QObject *) {
            showMessage(Atencao, mensagemData(rotulo), MessageIcon::Warning);
        };
    }

    TabItens = new QWidget;
    TabItens->setObjectName(QStringLiteral("TabItens"));
    m_modeloItens = new data::DataSetModel(CdsItens, this);
    DBGrid2 = grade(QStringLiteral("DBGrid2"), m_modeloItens, TabItens);
    // The grid needs the filter for the F2 and F3 searches; F4 belongs to the certificates grid.
    DBGrid2->installEventFilter(this);
    (new QVBoxLayout(TabItens))->addWidget(DBGrid2);
    TabCertidoes = new QWidget;
    TabCertidoes->setObjectName(QStringLiteral("TabCertidoes"));
    m_modeloCertidoes = new data::DataSetModel(CdsCertidoes, this);
    DBGrid3 = grade(QStringLiteral("DBGrid3"), m_modeloCertidoes, TabCertidoes);
    DBGrid3->installEventFilter(this);
    (new QVBoxLayout(TabCertidoes))->addWidget(DBGrid3);
    PageControl1->addTab(TabCadastro, QStringLiteral("Cadastro"));
    PageControl1->addTab(TabItens, QStringLiteral("Itens/Participantes"));
    PageControl1->addTab(TabCertidoes, QStringLiteral("Certidões"));

    auto botao = [this](const char *nome, const QString &texto) {
        auto *b = new QPushButton(texto, this);
        b->setObjectName(QString::fromLatin1(nome));
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter could then
        // press one of them. Here Enter is used to go to the next field.
        b->setAutoDefault(false);
        return b;
    };
    BTNINCLUIR = botao("BTNINCLUIR", QStringLiteral("&Incluir"));
    BtnAlterar = botao("BtnAlterar", QStringLiteral("&Alterar"));
    Btnexcluir = botao("Btnexcluir", QStringLiteral("&Excluir"));
    Confirmar = botao("Confirmar", QStringLiteral("&Confirmar"));
    Fechar = botao("Fechar", QStringLiteral("Fecha&r"));
    connect(BTNINCLUIR, &QPushButton::clicked, this, &TFrmDispensaInexig::BTNINCLUIRClick);
    connect(BtnAlterar, &QPushButton::clicked, this, &TFrmDispensaInexig::BtnAlterarClick);
    connect(Btnexcluir, &QPushButton::clicked, this, &TFrmDispensaInexig::BtnexcluirClick);
    connect(Confirmar, &QPushButton::clicked, this, [this] { ConfirmarClick(); });
    connect(Fechar, &QPushButton::clicked, this, &TFrmDispensaInexig::FecharClick);
    auto *barra = new QHBoxLayout;
    for (QPushButton *b : {BTNINCLUIR, BtnAlterar, Btnexcluir, Confirmar, Fechar})
        barra->addWidget(b);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addWidget(PageControl1, 2);
    layout->addLayout(barra);
    resize(900, 700);

    // The searches are kept as replaceable functions that return the chosen code as text. Their
    // callers take an empty text as "nothing chosen" and also cope with a function that is not
    // set.
    escolheFornecedor = [this] { return TFrmPesFornec::escolhe(this); };
    escolheProduto = [this] { return TFrmPesprod::escolhe(this); };
    escolheConvenio = [this] { return TFrmPesConv::escolhe(this); };
    escolheCertidao = [this] { return TFrmPesCert::escolhe(this); };
}

// Loads the data on the first show only. Spontaneous events come from the window system, for
// example when a minimised window is restored, and must not send the user back to the first
// record.
void TFrmDispensaInexig::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!m_mostrado && !e->spontaneous()) {
        m_mostrado = true;
        FormShow();
    }
}

// Browse mode is set before loading, so a failed query still leaves the form usable, with the list
// closed. ConfirmarClick checks for that state.
void TFrmDispensaInexig::FormShow()
{
    PageControl1->setCurrentWidget(TabCadastro);
    modoEdicao(false);
    try {
        carregaLista(0);
    } catch (const std::exception &e) {
        trataExcecaoGlobal(this, e);
    }
}

// Reopens the list and shows its current record. A positive codigo puts the list back on that
// waiver; 0 leaves it where opening put it. Errors go up to the caller.
void TFrmDispensaInexig::carregaLista(int codigo)
{
    // Only the waivers of the user's entities (or of no entity).
    const FiltroSql f = filtroEntidadesDoUsuario(QStringLiteral("EMPRESA"));
    // With a condition X from the filter, the text becomes "SELECT * FROM DISPINEX WHERE (X OR
    // EMPRESA IS NULL) ORDER BY CODIGO". The parentheses keep the OR together should another
    // condition be added.
    CdsDispensa->close();
    CdsDispensa->setCommandText(
        QStringLiteral("SELECT * FROM DISPINEX") +
        (f.vazio() ? QString() : QStringLiteral(" WHERE (") + f.condicao + QStringLiteral(" OR EMPRESA IS NULL)")) +
        QStringLiteral(" ORDER BY CODIGO"));
    // The earlier parameters are dropped first, since the filter may bring different ones this
    // time.
    CdsDispensa->params().clear();
    f.vincula(CdsDispensa->params());
    CdsDispensa->open();
    titulos(*CdsDispensa,
            {{"CODIGO", "Código"}, {"NUMDISP", "Nº Disp/Inex."}, {"DT_INICIO", "Data Dispensa"}, {"OBJETO", "Objeto"}});
    m_modeloLista->setDataSet(CdsDispensa);
    if (codigo > 0)
        CdsDispensa->locate(QStringLiteral("CODIGO"), QVariant(codigo));
    // Called directly because opening the list on its first row need not count as a change of row,
    // and the tabs would then keep the former record.
    mostraDispensa();
}

// Reopens items and certificates for the current waiver. Rows typed but not saved would be lost,
// so it must run before an edit begins and not during one.
void TFrmDispensaInexig::carregaFilhos()
{
    // With an empty list, -1 stands for "no waiver", so both child datasets are still opened and
    // the grids have columns but no rows.
    const int codigo = CdsDispensa->isEmpty() ? -1 : CdsDispensa->fieldByName(QStringLiteral("CODIGO")).asInteger();
    for (data::ClientDataSet *c : {CdsItens, CdsCertidoes}) {
        c->close();
        c->params().set(QStringLiteral("CODIGO"), codigo);
        c->open();
    }
    titulos(*CdsItens, {{"ITEM", "Item"},
                        {"CODIF", "Cód.Fornec. (F2)"},
                        {"CADPRO", "Cód.Produto (F3)"},
                        {"QUANT", "Quantidade"},
                        {"VALOR_TOTAL", "Valor Total(R$)"}});
    titulos(*CdsCertidoes, {{"CODIF", "Cód.Fornec. (F2)"},
                            {"NCERT", "Certidão"},
                            {"TIPO", "Tipo (F4)"},
                            {"DT_CERT", "Data Certidão"},
                            {"DT_VALI", "Data Validade"},
                            {"ESPECIF", "Especificação da Certidão"}});
    m_modeloItens->setDataSet(CdsItens);
    m_modeloCertidoes->setDataSet(CdsCertidoes);
}

void TFrmDispensaInexig::mostraDispensa()
{
    carregaFilhos();
    paraTela();
}

// Copies the current record to the controls. A new record is shown blank, as is an empty or closed
// list, so m_nova must be cleared before a saved record can be displayed.
void TFrmDispensaInexig::paraTela()
{
    const bool vazia = !CdsDispensa->isActive() || CdsDispensa->isEmpty() || m_nova;
    DBEditCodigo->setText(vazia ? QString() : CdsDispensa->fieldByName(QStringLiteral("CODIGO")).asString());
    for (const Ligacao &l : m_ligacoes) {
        const data::Field *campo = vazia ? nullptr : CdsDispensa->findField(l.campo);
        const QString texto = campo ? campo->asString() : QString();
        switch (l.tipo) {
        case Tipo::Texto:
        case Tipo::Inteiro:
            static_cast<QLineEdit *>(l.controle)->setText(texto);
            break;
        case Tipo::Valor:
            // A null value shows as blank and not as zero, so ConfirmarClick can still notice that
            // it was never filled in.
            static_cast<QLineEdit *>(l.controle)
                ->setText(campo && !campo->isNull() ? FormataValor(Decimal::parse(texto).value_or(Decimal()), 2)
                                                    : QString());
            break;
        case Tipo::Data:
            break; // the date edits show the record themselves
        case Tipo::Modalidade: {
            auto *c = static_cast<QComboBox *>(l.controle);
            // Positions 0 and 1 must match the order of dispensas::itensModalidade(). deTela
            // stores the first two characters of the chosen item, so "05" has to open the first
            // item and "06" the second; any other text leaves nothing selected.
            c->setCurrentIndex(texto == u"05" ? 0 : texto == u"06" ? 1 : -1);
            break;
        }
        case Tipo::ItemLista: {
            // The stored text need not equal the item's text, because deTela removes tabs and cuts
            // it to 35 characters. The position therefore comes from indiceDoCodigo and not from a
            // plain comparison.
            auto *c = static_cast<QComboBox *>(l.controle);
            QStringList itens;
            for (int i = 0; i < c->count(); ++i)
                itens << c->itemText(i);
            c->setCurrentIndex(dispensas::indiceDoCodigo(itens, texto));
            break;
        }
        case Tipo::Entidade: {
            auto *c = static_cast<QComboBox *>(l.controle);
            // A null entity, or one that is not in the user's list, leaves the combo with no
            // selection.
            c->setCurrentIndex(campo && !campo->isNull() ? c->findData(campo->asInteger()) : -1);
            break;
        }
        case Tipo::Cancelado:
            // Anything but "S", null included, counts as not cancelled.
            static_cast<QCheckBox *>(l.controle)->setChecked(texto == u"S");
            break;
        }
    }
}

// Returns false in every case so that ConfirmarClick can tell the user and leave in a single
// statement. The tab is brought forward before the focus is set, so the field in question is on
// view.
bool TFrmDispensaInexig::recusa(QWidget *campo, const QString &mensagem)
{
    showMessage(Atencao, mensagem, MessageIcon::Warning);
    PageControl1->setCurrentWidget(TabCadastro);
    campo->setFocus();
    return false;
}

// Writes the controls to the record, which must already be in an edit or insert state. The result
// is empty on success, otherwise the message for the user. On a refusal the fields handled earlier
// keep their new values in the record; the next attempt simply writes them again.
QString TFrmDispensaInexig::deTela()
{
    data::ClientDataSet &d = *CdsDispensa;
    for (const Ligacao &l : m_ligacoes) {
        data::Field &campo = d.fieldByName(l.campo);
        switch (l.tipo) {
        case Tipo::Texto: {
            const QString t = static_cast<QLineEdit *>(l.controle)->text();
            // Blank text is stored as null. Line breaks become spaces, and the pair goes first so
            // that "a\r\nb" gives "a b" with one space and not two.
            if (TextoVazio(t))
                campo.clear();
            else
                campo.setAsString(QString(t)
                                      .replace(QStringLiteral("\r\n"), QStringLiteral(" "))
                                      .replace(u'\r', u' ')
                                      .replace(u'\n', u' '));
            break;
        }
        case Tipo::Inteiro: {
            const QString t = static_cast<QLineEdit *>(l.controle)->text().trimmed();
            if (t.isEmpty())
                campo.clear();
            else
                campo.setAsInteger(t.toInt());
            break;
        }
        case Tipo::Valor: {
            const QString t = static_cast<QLineEdit *>(l.controle)->text();
            // Reads the Brazilian notation: "1.234,50" loses its dot and becomes "1234,50", then
            // "1234.50". A dot is always a thousands mark here, so "1234.50" would be read as
            // 123450.
            const std::optional<Decimal> v = Decimal::parse(QString(t).remove(u'.').replace(u',', u'.').trimmed());
            if (!v)
                return QStringLiteral("Campo Valor Previsto Inválido!");
            campo.setValue(QVariant::fromValue(*v));
            break;
        }
        case Tipo::Data: {
            auto *data = static_cast<TEvDBDateEdit *>(l.controle);
            // updateRecord writes the bound field itself, so campo is not used in this branch. An
            // empty date passes the first test; only Data Dispensa is required, and ConfirmarClick
            // checks that beforehand.
            if (dataRecusada(data) || !data->updateRecord())
                return mensagemData(l.rotulo);
            break;
        }
        case Tipo::Modalidade:
            campo.setAsString(static_cast<QComboBox *>(l.controle)->currentText().left(2));
            break;
        case Tipo::ItemLista:
            // The legal basis without the list's trailing tabs, cut to its column.
            campo.setAsString(dispensas::semTabulacoes(static_cast<QComboBox *>(l.controle)->currentText()).left(35));
            break;
        case Tipo::Entidade: {
            auto *c = static_cast<QComboBox *>(l.controle);
            // No selection is stored as null. Such a waiver stays visible to every user, because
            // carregaLista also accepts a null EMPRESA.
            if (c->currentIndex() < 0)
                campo.clear();
            else
                campo.setAsInteger(c->currentData().toInt());
            break;
        }
        case Tipo::Cancelado:
            campo.setAsString(static_cast<QCheckBox *>(l.controle)->isChecked() ? QStringLiteral("S")
                                                                                : QStringLiteral("N"));
            break;
        }
    }
    return {};
}

// Switches the whole form between browsing and editing. The general lock comes first and the lines
// after it then set the linked controls, buttons and grids one by one, so they have the last word.
void TFrmDispensaInexig::modoEdicao(bool edicao)
{
    m_edicao = edicao;
    travaControlesDeDados(this, !edicao);
    for (const Ligacao &l : m_ligacoes) {
        if (l.tipo == Tipo::Data)
            continue;
        // Line edits become read-only and not disabled, so their text can still be selected and
        // copied while browsing. The other controls have no such state and are disabled.
        if (auto *e = qobject_cast<QLineEdit *>(l.controle))
            e->setReadOnly(!edicao);
        else
            l.controle->setEnabled(edicao);
    }
    SpeedButton2->setEnabled(edicao);
    // The code is given by ConfirmarClick and is never typed, so this field stays disabled in both
    // modes.
    DBEditCodigo->setEnabled(false);
    m_modeloItens->setEditable(edicao);
    m_modeloCertidoes->setEditable(edicao);
    for (QTableView *g : {DBGrid2, DBGrid3})
        g->setEditTriggers(edicao ? QAbstractItemView::AllEditTriggers : QAbstractItemView::NoEditTriggers);
    BTNINCLUIR->setEnabled(!edicao);
    BtnAlterar->setEnabled(!edicao);
    Btnexcluir->setEnabled(!edicao);
    Confirmar->setEnabled(edicao);
    // The list is locked while editing, so the user cannot move to another record and leave the
    // open one behind.
    DBGrid1->setEnabled(!edicao);
    // The same button closes the form while browsing and cancels the edit while editing;
    // FecharClick decides by m_edicao.
    Fechar->setText(edicao ? QStringLiteral("Cancela&r") : QStringLiteral("Fecha&r"));
}

// Starts a new waiver with empty child lists. If the list could not be opened nothing is appended,
// yet the form still enters edit mode, and ConfirmarClick then refuses to save.
void TFrmDispensaInexig::BTNINCLUIRClick()
{
    m_nova = true;
    // Edit mode first, so that the list's new row does not reload the lists.
    modoEdicao(true);
    if (CdsDispensa->isActive())
        CdsDispensa->append();
    CdsItens->close();
    // No waiver is looked up under -1, so the lists open empty. Rows typed into them carry CODIGO
    // 0 until ConfirmarClick gives them the real code.
    CdsItens->params().set(QStringLiteral("CODIGO"), -1);
    CdsItens->open();
    CdsCertidoes->close();
    CdsCertidoes->params().set(QStringLiteral("CODIGO"), -1);
    CdsCertidoes->open();
    m_modeloItens->setDataSet(CdsItens);
    m_modeloCertidoes->setDataSet(CdsCertidoes);
    paraTela();
    PageControl1->setCurrentWidget(TabCadastro);
    DBEdit1->setFocus();
}

// Also reached by a double click on the list, hence the checks. The record and its children are
// reloaded before edit() is called, because a reload afterwards would overwrite the edit.
void TFrmDispensaInexig::BtnAlterarClick()
{
    if (m_edicao || CdsDispensa->isEmpty())
        return;
    m_nova = false;
    mostraDispensa();
    CdsDispensa->edit();
    modoEdicao(true);
}

// Puts the record back into editing when a post has left it in browse state. A record already
// being edited or inserted is left alone, so calling this twice does no harm.
void TFrmDispensaInexig::retomaEdicao()
{
    if (CdsDispensa->isActive() && !CdsDispensa->isEmpty() && CdsDispensa->state() == data::DataSetState::Browse)
        CdsDispensa->edit();
}

// Validates and saves the waiver with its items and certificates. Required fields are checked on
// the screen first, then the item numbers, then deTela checks the contents; only after that is a
// code assigned and anything sent to the database. Returns true only when the data was saved and
// the list reloaded; after a refusal the form stays in edit mode.
bool TFrmDispensaInexig::ConfirmarClick()
{
    if (!m_edicao)
        return false;
    if (!CdsDispensa->isActive()) {
        showMessage(Atencao, QStringLiteral("A lista de dispensas não pôde ser lida: nada foi gravado."),
                    MessageIcon::Warning);
        return false;
    }
    if (SoNumeros(DBEdit1->text()).isEmpty())
        return recusa(DBEdit1, QStringLiteral("Campo Número da Dispensa/Inexigibilidade Inválido!"));
    if (DBComboBox1->currentIndex() < 0)
        return recusa(DBComboBox1, QStringLiteral("Campo Modalidade Inválido!"));
    if (DBComboBox2->currentIndex() < 0)
        return recusa(DBComboBox2, QStringLiteral("Campo Tipo de Fundamento Inválido!"));
    if (DBComboBox3->currentIndex() < 0)
        return recusa(DBComboBox3, QStringLiteral("Campo Base Legal Inválido!"));
    if (TextoVazio(EdObjeto->text()))
        return recusa(EdObjeto, QStringLiteral("Campo Objeto Inválido!"));
    if (TextoVazio(EdValor->text()))
        return recusa(EdValor, QStringLiteral("Campo Valor Previsto Inválido!"));
    // Only a missing date is caught here. One typed half or wrong counts as filled and is refused
    // later by deTela.
    if (semData(EdDataDispensa))
        return recusa(EdDataDispensa, QStringLiteral("Campo Data Dispensa Inválida!"));
    // The responsible person's CPF goes to the court: its check digits hold.
    if (!TextoVazio(EdCpfResp->text()) && !ValidaCPF(SoNumeros(EdCpfResp->text())))
        return recusa(EdCpfResp, QStringLiteral("Campo CPF Responsável Inválido!"));

    // Ends an edit still open in either grid, so that the row being typed is included in the loops
    // below.
    CdsItens->checkBrowseMode();
    CdsCertidoes->checkBrowseMode();
    QSet<int> itens;
    for (int r = 0; r < CdsItens->recordCount(); ++r) {
        // valueAt reads by row number without moving the grid's current row. With items 1, 2 and 2
        // the third row is refused; rows without a number read as 0, so two of those also count as
        // repeated.
        const int item = CdsItens->valueAt(r, CdsItens->fieldIndex(QStringLiteral("ITEM"))).toInt();
        if (itens.contains(item)) {
            showMessage(Atencao, QStringLiteral("O Item %1 está repetido em Itens/Participantes!").arg(item),
                        MessageIcon::Warning);
            PageControl1->setCurrentWidget(TabItens);
            return false;
        }
        itens.insert(item);
    }

    // The record is being edited since "&Incluir" or "&Alterar"; a refusal
    // leaves it so, with everything typed.
    retomaEdicao();
    const QString refusa = deTela();
    if (!refusa.isEmpty()) {
        showMessage(Atencao, refusa, MessageIcon::Warning);
        PageControl1->setCurrentWidget(TabCadastro);
        return false;
    }
    int codigo = CdsDispensa->fieldByName(QStringLiteral("CODIGO")).asInteger();
    if (m_nova) {
        // The code is asked for only after every check has passed. m_nova stays true if the save
        // fails, so the next attempt asks again and the loop below corrects the children to the
        // newer code.
        codigo = dispensas::proximoCodigo(*dm->Conexao);
        CdsDispensa->fieldByName(QStringLiteral("CODIGO")).setAsInteger(codigo);
    }
    CdsDispensa->post();
    // With a new code of 15, rows still holding 0 are changed to 15. Rows that already carry the
    // right code are not touched, so they do not become changes to be written and logged.
    for (data::ClientDataSet *filho : {CdsItens, CdsCertidoes})
        for (filho->first(); !filho->eof(); filho->next())
            if (filho->fieldByName(QStringLiteral("CODIGO")).asInteger() != codigo) {
                filho->edit();
                filho->fieldByName(QStringLiteral("CODIGO")).setAsInteger(codigo);
                filho->post();
            }

    bool ok = false;
    try {
        // The waiver goes before its items and certificates, so their parent exists when they
        // arrive. The limit of -1 lets applyUpdates continue past refused records, and a single
        // refusal in any of the three datasets makes the result false.
        ok = dm->Conexao->withTransaction([this] {
            int falhas = 0;
            for (data::ClientDataSet *c : {CdsDispensa, CdsItens, CdsCertidoes})
                if (c->changeCount() > 0)
                    falhas += c->applyUpdates(-1);
            return falhas == 0;
        });
    } catch (const std::exception &e) {
        trataExcecaoGlobal(this, e);
        ok = false;
    }
    if (!ok) {
        showMessage(QStringLiteral("Erro"), QStringLiteral("Erro ao Gravar os Dados!"), MessageIcon::Error);
        retomaEdicao(); // the refused change stays pending, to be corrected or cancelled
        return false;
    }
    // Cleared before the reload, since paraTela would otherwise show the saved record as blank.
    // carregaLista then returns to the waiver just saved.
    m_nova = false;
    modoEdicao(false);
    carregaLista(codigo);
    return true;
}

// Closes the dialog while browsing. While editing it throws the changes away, returns to browse
// mode and reloads the list, leaving the dialog open.
void TFrmDispensaInexig::FecharClick()
{
    if (!m_edicao) {
        accept();
        return;
    }
    // Cancelling leaves the edit whatever state the lists are in.
    for (data::ClientDataSet *c : {CdsDispensa, CdsItens, CdsCertidoes})
        if (c->isActive()) {
            // An open edit is cancelled first; cancelUpdates then drops the rows that were already
            // posted to the dataset but not saved.
            if (c->state() != data::DataSetState::Browse)
                c->cancel();
            c->cancelUpdates();
        }
    if (dm->Conexao->inTransaction())
        dm->Conexao->rollback();
    m_nova = false;
    modoEdicao(false);
    try {
        carregaLista(0);
    } catch (const std::exception &e) {
        trataExcecaoGlobal(this, e);
    }
}

// QDialog comes here on Esc and when the window is closed. During an edit both cancel the edit and
// keep the dialog open, so a second one is needed to leave.
void TFrmDispensaInexig::reject()
{
    if (m_edicao) {
        FecharClick();
        return;
    }
    QDialog::reject();
}

// Deletes through dispensas::exclui and not through the datasets, so the providers' log handler
// does not run and the deletion is logged here. The list is reloaded only after success.
void TFrmDispensaInexig::BtnexcluirClick()
{
    if (!CdsDispensa->isActive() || CdsDispensa->isEmpty()) {
        showMessage(Atencao, QStringLiteral("Não existem registros para excluir!"), MessageIcon::Warning);
        return;
    }
    if (showMessage(Atencao, QStringLiteral("Deseja realmente excluir o Registro?"), MessageIcon::Warning,
                    MessageButton::Yes | MessageButton::No, MessageButton::No) != MessageButton::Yes)
        return;
    const int codigo = CdsDispensa->fieldByName(QStringLiteral("CODIGO")).asInteger();
    QString erro;
    if (!dispensas::exclui(*dm->Conexao, codigo, &erro)) {
        // Nothing was deleted: the database's text says why.
        TrataErroBanco(erro);
        showMessage(QStringLiteral("Erro"), QStringLiteral("O registro não foi excluído: nada foi apagado."),
                    MessageIcon::Error);
        return;
    }
    if (dmLog)
        dmLog->RegistraLogTexto(SessaoLogin, QStringLiteral("DISPINEX"), data::UpdateKind::Delete,
                                QStringLiteral("CODIGO = %1 (com itens e certidões)").arg(codigo));
    showMessage(QStringLiteral("OK"), QStringLiteral("Registro Excuído com Sucesso!"), MessageIcon::Information);
    carregaLista(0);
}

// Also called by DBEdit7Exit when the typed number is not accepted. Choosing nothing leaves the
// typed text as it was, and the focus goes back to the field either way.
void TFrmDispensaInexig::SpeedButton2Click()
{
    if (!m_edicao)
        return;
    const QString c = escolheConvenio ? escolheConvenio() : QString();
    if (!c.isEmpty())
        DBEdit7->setText(c);
    DBEdit7->setFocus();
}

// Accepts an empty field or a number found in CADCONV; anything else opens the search. Text such
// as "12x" fails the conversion and goes to the search without a query. The signal also arrives
// while browsing, where nothing must happen.
void TFrmDispensaInexig::DBEdit7Exit()
{
    const QString t = DBEdit7->text().trimmed();
    if (!m_edicao || t.isEmpty())
        return;
    bool ok = false;
    const int n = t.toInt(&ok);
    if (ok && dm->Conexao
                  ->selectValue(QStringLiteral("SELECT 1 FROM CADCONV WHERE CONVENIO = :C"), {{QStringLiteral("C"), n}})
                  .isValid())
        return;
    SpeedButton2Click();
}

// Gives the grids their search keys and the linked controls their keyboard navigation. Returning
// true consumes the key, so the control itself never receives it.
bool TFrmDispensaInexig::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() != QEvent::KeyPress)
        return QDialog::eventFilter(objeto, evento);
    const auto *k = static_cast<QKeyEvent *>(evento);
    // Writes a chosen code to the grid's current row. In browse state it first opens that row for
    // editing, or appends one if the list is empty; a row already being typed is used as it is. An
    // empty choice changes nothing, so a cancelled search adds no row.
    auto defineNaGrade = [](data::ClientDataSet *c, const char *campo, const QString &valor) {
        if (valor.isEmpty())
            return;
        if (c->state() == data::DataSetState::Browse) {
            if (c->isEmpty())
                c->append();
            else
                c->edit();
        }
        c->fieldByName(QString::fromLatin1(campo)).setAsString(valor);
    };
    // The grids always leave through this block, so Enter and the arrows keep their usual meaning
    // there and do not move the focus between fields.
    if (objeto == DBGrid2 || objeto == DBGrid3) {
        if (!m_edicao)
            return false;
        data::ClientDataSet *c = objeto == DBGrid2 ? CdsItens : CdsCertidoes;
        if (k->key() == Qt::Key_F2) {
            defineNaGrade(c, "CODIF", escolheFornecedor ? escolheFornecedor() : QString());
            return true;
        }
        if (objeto == DBGrid2 && k->key() == Qt::Key_F3) {
            defineNaGrade(c, "CADPRO", escolheProduto ? escolheProduto() : QString());
            return true;
        }
        if (objeto == DBGrid3 && k->key() == Qt::Key_F4) {
            defineNaGrade(c, "TIPO", escolheCertidao ? escolheCertidao() : QString());
            return true;
        }
        return false;
    }
    // A combo box keeps Up and Down for changing its item; only Enter moves on from it.
    const bool combo = qobject_cast<QComboBox *>(objeto) != nullptr;
    if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || (!combo && k->key() == Qt::Key_Down)) {
        focusNextChild();
        return true;
    }
    if (!combo && k->key() == Qt::Key_Up) {
        focusPreviousChild();
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace kvo
