/*
 * Lists contracts with their amendments and apostilles, and switches the sent flag on one row or
 * on many. A change is posted to one of three in-memory datasets, and aplica then sends that
 * dataset's changes in a transaction; refused ones stay in the dataset, are counted by pendentes
 * and are painted through the keys in m_alterados. Both child datasets hold the rows of all listed
 * contracts and are filtered by m_contratoAtual, which follows the contract cursor except while
 * m_emMassa is set. The constructor settles rights, data and widgets in that order, and the first
 * showing runs the first search.
 */
#include "filegen/ui/TFrmContratosEnvio.h"

#include "widgets/Forms.h"

#include "core/Aguarde.h"
#include "core/Funcoes.h"
#include "core/Messages.h"
#include "core/Sessao.h"
#include "core/TDmPermissao.h"
#include "core/Tdm.h"
#include "core/TratamentoErros.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/DataErrors.h"
#include "core/data/SqlQuery.h"
#include "coreui/GradePesquisa.h"
#include "coreui/ResultadoModal.h"
#include "coreui/TFrmPesquisaEmpresa.h"
#include "widgets/TEvDateEdit.h"

#include <QApplication>
#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kvo::filegen {

namespace {

const QString Atencao = QStringLiteral("Atenção");
const QString TituloConfirma = QStringLiteral("Deseja Continuar?");
const QString CampoMarca = QStringLiteral("ENVIOU_KVO");
const QString TabelaContratos = QStringLiteral("CONTRATOS");
const QString TabelaAditamentos = QStringLiteral("CONTRATOSADITAMENTO");
const QString TabelaApostilamentos = QStringLiteral("CONTRATOSAPOSTILAMENTO");
const QString MarcaContrato = QStringLiteral("Marcar/Desmarcar todos do Contrato selecionado (Enviado KVO)");
const QString MsgSemPermissao =
    QStringLiteral("Usuário sem permissão de acesso ao cadastro de contratos enviados ao Tribunal.\r"
                   "É necessária a permissão do módulo Contas ou do módulo Compras.");
const QString MsgPendentesPesquisa =
    QStringLiteral("Há alterações de \"Enviado?\" que não foram gravadas.\rDeseja descartá-las e pesquisar de novo?");
const QString MsgPendentesFechar =
    QStringLiteral("Há alterações de \"Enviado?\" que não foram gravadas.\rDeseja descartá-las e fechar?");
// Rows whose change the database has not taken yet.
const QColor CorPendente(255, 200, 200);

// Amounts as the list shows them: "#,##0.00" in the Brazilian way.
QString mascaraValor(const data::Field &f)
{
    // A null amount stays blank, so a contract without a value is not read as one worth 0,00.
    return f.isNull() ? QString() : FormataMascaraValor(u"###.###.###.###.##0,00", f.asDecimal()).trimmed();
}

QString texto(const data::DataSet &c, const QString &campo)
{
    // A field the dataset does not have reads as empty text, so the contract filter and the row
    // keys can be computed without a check at each use.
    const data::Field *f = c.findField(campo);
    return f ? f->asString() : QString();
}

// The flag column shows a check box; rows with a change not written yet
// are painted apart.
class PinturaEnviado : public QStyledItemDelegate
{
public:
    // The test runs for each painted cell with the view's row, so it has to be cheap and must not
    // move the dataset's cursor.
    PinturaEnviado(GradePesquisa *grade, std::function<bool(int linha)> pendente)
        : QStyledItemDelegate(grade)
        , m_grade(grade)
        , m_pendente(std::move(pendente))
    {}

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        const bool selecionada = o.state & (QStyle::State_Selected | QStyle::State_HasFocus);
        // corFundo takes a row counted from 1, while the model counts from 0. A pending row then
        // replaces that colour with its own, slightly darker when selected, so it stands out in
        // both states.
        QColor fundo = PinturaGradePesquisa::corFundo(index.row() + 1, selecionada);
        if (m_pendente(index.row()))
            fundo = selecionada ? CorPendente.darker(115) : CorPendente;
        painter->fillRect(o.rect, fundo);
        // The background is already painted. The selection and focus states and the item's brush
        // are removed so that the style does not draw its own highlight over it, and the text is
        // set to black in the three colour groups so that it looks the same whether or not the
        // window is active.
        o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        o.backgroundBrush = Qt::NoBrush;
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
            o.palette.setColor(g, QPalette::Text, Qt::black);
        // The stored text of the flag is replaced by a drawn check mark. It is only a picture: the
        // click is handled by the grid's clicked signal in montaTela, not by an editor of this
        // delegate.
        if (m_grade->campoDaColuna(index.column()) == CampoMarca) {
            o.features |= QStyleOptionViewItem::HasCheckIndicator;
            o.checkState = marcadoEnviado(index.data()) ? Qt::Checked : Qt::Unchecked;
            o.text.clear();
            o.displayAlignment = Qt::AlignCenter;
        }
        const QWidget *w = o.widget;
        QStyle *estilo = w ? w->style() : QApplication::style();
        estilo->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
    }

private:
    GradePesquisa *m_grade;
    std::function<bool(int)> m_pendente;
};

QLabel *rotulo(const QString &t, QWidget *pai)
{
    return new QLabel(t, pai);
}

QLineEdit *edicao(const QString &nome, QWidget *pai)
{
    return componente<QLineEdit>(nome, pai);
}

QCheckBox *caixa(const QString &nome, const QString &t, QWidget *pai)
{
    return componente<QCheckBox>(nome, pai, t);
}

GradePesquisa *grade(const QString &nome, QWidget *pai)
{
    auto *g = componente<GradePesquisa>(nome, pai);
    g->setTituloOrdena(false);
    return g;
}

} // namespace

TFrmContratosEnvio::TFrmContratosEnvio(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmContratosEnvio"));
    setWindowTitle(QStringLiteral("CONTRATOS"));
    _DmPermissao = new TDmPermissao(this);
    _DmPermissao->setObjectName(QStringLiteral("_DmPermissao"));
    // A failure here is shown and construction goes on; the two checks below then decide with
    // whatever rights the module holds.
    try {
        _DmPermissao->InserePermissao();
    } catch (const std::exception &e) {
        trataExcecaoGlobal(this, e);
    }
    // Either right is enough. The answer is taken once, so a right changed while the dialog is
    // open has no effect on it.
    m_permitido = _DmPermissao->Verifica_permissao(QStringLiteral("CONTAS")) ||
                  _DmPermissao->Verifica_permissao(QStringLiteral("COMPRAS"));
    // The datasets must exist before the widgets: montaTela hands them to the grids, to the
    // painters and to the cursor signals.
    preparaDados();
    montaTela();
}

TFrmContratosEnvio::~TFrmContratosEnvio() = default;

TFrmContratosEnvio *TFrmContratosEnvio::cria(QWidget *parent)
{
    // The dialog is built in full before the right is looked at, and is deleted again when it is
    // missing. The caller must expect a null result; the warning has then been shown already. A
    // dialog that is returned belongs to parent, or to the caller when parent is null.
    auto *f = new TFrmContratosEnvio(parent);
    if (f->permitido())
        return f;
    showMessage(Atencao, MsgSemPermissao, MessageIcon::Warning);
    delete f;
    return nullptr;
}

bool TFrmContratosEnvio::permitido() const
{
    return m_permitido;
}

void TFrmContratosEnvio::preparaDados()
{
    // Settings common to the three datasets; each one's update mode and key fields are set after
    // the call, since they differ by table.
    auto novo = [this](const QString &nome, const QString &tabela) {
        auto *c = new data::ClientDataSet(this);
        c->setObjectName(nome);
        c->setConnection(dm->Conexao);
        c->provider()->setUpdateTableName(tabela);
        // Only the flag is written; the list's other columns are read.
        c->provider()->setRefreshAfterUpdate(false);
        // The written rows are gathered here while the transaction is still open; aplica logs them
        // only once it has succeeded.
        c->provider()->afterUpdateRecord = [this](const data::DeltaRecord &d) { m_aplicados.append(d); };
        c->onReconcileError = [this](data::ClientDataSet &, const data::DatabaseError &erro, data::UpdateKind,
                                     const data::DeltaRecord &, data::ReconcileAction &acao) {
            // The first refusal of an apply is shown; the change stays pending.
            if (!m_erroMostrado) {
                // aplica clears this flag before each attempt, so a bulk change with fifty refused
                // rows shows one message and not fifty.
                m_erroMostrado = true;
                TrataErroBanco(erro);
            }
            acao = data::ReconcileAction::Skip;
        };
        return c;
    };
    // Contracts are found by their code and the flag as it was read: a change
    // of other columns made meanwhile on another workstation is kept, a flag
    // another workstation changed meanwhile refuses the save.
    CdsContratos = novo(QStringLiteral("CdsContratos"), TabelaContratos);
    CdsContratos->provider()->setUpdateMode(data::UpdateMode::WhereChanged);
    CdsContratos->provider()->setKeyFields(QStringLiteral("CODIGO"));
    CdsAditamentos = novo(QStringLiteral("CdsAditamentos"), TabelaAditamentos);
    CdsAditamentos->provider()->setUpdateMode(data::UpdateMode::WhereChanged);
    // The same three columns, in another order, identify an apostille, and chave joins them into
    // the text that marks a pending row.
    CdsAditamentos->provider()->setKeyFields(QStringLiteral("CONTRATO;DTLAN;TERMO"));
    // Apostilles have no key of their own: the row is found by the values it
    // was read with.
    CdsApostilamentos = novo(QStringLiteral("CdsApostilamentos"), TabelaApostilamentos);
    CdsApostilamentos->provider()->setUpdateMode(data::UpdateMode::WhereAll);
    CdsApostilamentos->provider()->setKeyFields(QStringLiteral("CONTRATO;TERMO;DTLAN"));

    CdsContratos->afterOpen = [](data::ClientDataSet &c) {
        const QList<std::pair<const char *, const char *>> rotulos = {
            {"ENVIOU_KVO", "Enviado?"},       {"CODIGO", "Código"},         {"CONTRATONUM", "Nº Detalh. do Contrato"},
            {"EMPRESA", "Empresa"},           {"CODIF", "Fornecedor"},      {"NOME", "Nome do Fornecedor"},
            {"DTASSI", "Data de Assinatura"}, {"VIGENF", "Vigência Final"}, {"VALCON", "Valor do Contrato"},
            {"DTPUBL", "Data de Publicação"}, {"OBJETO", "Objeto"},         {"PROCLIC", "Licitação"}};
        // The contract list is expected to bring all twelve columns. The shared handler below uses
        // findField instead, since its columns need not all be in both child lists.
        for (const auto &[campo, titulo] : rotulos)
            c.fieldByName(QString::fromLatin1(campo)).setDisplayLabel(QString::fromUtf8(titulo));
        c.fieldByName(QStringLiteral("VALCON")).displayFormatter = mascaraValor;
    };
    // One handler serves amendments and apostilles. Labels of absent columns are skipped, but
    // VALOR and DATAENCERRAMENTO are taken as present in both.
    auto rotulosAlteracao = [](data::ClientDataSet &c) {
        const QList<std::pair<const char *, const char *>> rotulos = {
            {"ENVIOU_KVO", "Enviado?"},           {"TERMO", "Termo"},
            {"DTLAN", "Data Assinatura"},         {"DATAINSC", "Data Inscrição"},
            {"DATAABERTURA", "Data de Abertura"}, {"VALOR", "Valor"},
            {"TIPOALT", "Tipo Alteração"},        {"TIPOHIST", "Tipo Histórico"},
            {"JUSTIF", "Justificativa"}};
        for (const auto &[campo, titulo] : rotulos)
            if (data::Field *f = c.findField(QString::fromLatin1(campo)))
                f->setDisplayLabel(QString::fromUtf8(titulo));
        c.fieldByName(QStringLiteral("VALOR")).displayFormatter = mascaraValor;
        // The label depends on the object name given in novo, so renaming CdsAditamentos there
        // would change this title too.
        c.fieldByName(QStringLiteral("DATAENCERRAMENTO"))
            .setDisplayLabel(c.objectName() == u"CdsAditamentos" ? QStringLiteral("Data de Encerramento")
                                                                 : QStringLiteral("Data Encerramento"));
    };
    CdsAditamentos->afterOpen = rotulosAlteracao;
    CdsApostilamentos->afterOpen = rotulosAlteracao;
    // The grids show the amendments and apostilles of the current contract.
    for (data::ClientDataSet *c : {CdsAditamentos, CdsApostilamentos})
        c->setFilter(
            [this](const data::ClientDataSet &d) { return texto(d, QStringLiteral("CONTRATO")) == m_contratoAtual; });
}

void TFrmContratosEnvio::montaTela()
{
    auto *raiz = new QVBoxLayout(this);

    auto *PnlFiltros = new QGroupBox(QStringLiteral("Filtros"), this);
    PnlFiltros->setObjectName(QStringLiteral("PnlFiltros"));
    auto *gf = new QGridLayout(PnlFiltros);
    EdCodigo = edicao(QStringLiteral("EdCodigo"), PnlFiltros);
    EdCodigo->setInputMask(QStringLiteral("9999/99"));
    EdAno = edicao(QStringLiteral("EdAno"), PnlFiltros);
    EdAno->setValidator(new QIntValidator(0, 9999, EdAno));
    EdCodFornecedor = edicao(QStringLiteral("EdCodFornecedor"), PnlFiltros);
    EdCodFornecedor->setValidator(new QIntValidator(0, 999999999, EdCodFornecedor));
    EdNomeFornecedor = edicao(QStringLiteral("EdNomeFornecedor"), PnlFiltros);
    EdObjeto = edicao(QStringLiteral("EdObjeto"), PnlFiltros);
    EdNumDetalhado = edicao(QStringLiteral("EdNumDetalhado"), PnlFiltros);
    EdEntidade = edicao(QStringLiteral("EdEntidade"), PnlFiltros);
    EdEntidade->setValidator(new QIntValidator(0, 999999, EdEntidade));
    BtnEntidade = new QPushButton(QStringLiteral("..."), PnlFiltros);
    BtnEntidade->setObjectName(QStringLiteral("BtnEntidade"));
    BtnEntidade->setToolTip(QStringLiteral("Consulta tabela de Entidades"));
    EvDtInicial = new TEvDateEdit(PnlFiltros);
    EvDtInicial->setObjectName(QStringLiteral("EvDtInicial"));
    EvDtFinal = new TEvDateEdit(PnlFiltros);
    EvDtFinal->setObjectName(QStringLiteral("EvDtFinal"));
    CkAditamentos =
        caixa(QStringLiteral("CkAditamentos"),
              QStringLiteral("Filtrar Somente Contratos que possuem Aditamentos ou Apostilamentos"), PnlFiltros);
    BtnLoc = new QPushButton(QStringLiteral("Pesquisar"), PnlFiltros);
    BtnLoc->setObjectName(QStringLiteral("BtnLoc"));

    gf->addWidget(rotulo(QStringLiteral("Codigo Contr./Ano"), PnlFiltros), 0, 0);
    auto *codigoAno = new QHBoxLayout;
    codigoAno->addWidget(EdCodigo);
    codigoAno->addWidget(EdAno);
    gf->addLayout(codigoAno, 1, 0);
    gf->addWidget(rotulo(QStringLiteral("Cod Fornecedor"), PnlFiltros), 0, 1);
    gf->addWidget(EdCodFornecedor, 1, 1);
    gf->addWidget(rotulo(QStringLiteral("Nome Fornecedor"), PnlFiltros), 0, 2);
    gf->addWidget(EdNomeFornecedor, 1, 2);
    gf->addWidget(rotulo(QStringLiteral("Objeto"), PnlFiltros), 0, 3);
    gf->addWidget(EdObjeto, 1, 3);
    gf->addWidget(rotulo(QStringLiteral("Nº Detalhado Contr."), PnlFiltros), 2, 0);
    gf->addWidget(EdNumDetalhado, 3, 0);
    gf->addWidget(rotulo(QStringLiteral("Entidade"), PnlFiltros), 2, 1);
    auto *entidade = new QHBoxLayout;
    entidade->addWidget(EdEntidade);
    entidade->addWidget(BtnEntidade);
    gf->addLayout(entidade, 3, 1);
    gf->addWidget(rotulo(QStringLiteral("Data de Assinatura"), PnlFiltros), 2, 2);
    auto *datas = new QHBoxLayout;
    datas->addWidget(rotulo(QStringLiteral("De:"), PnlFiltros));
    datas->addWidget(EvDtInicial);
    datas->addWidget(rotulo(QStringLiteral("Até:"), PnlFiltros));
    datas->addWidget(EvDtFinal);
    gf->addLayout(datas, 3, 2);
    gf->addWidget(BtnLoc, 3, 3);
    gf->addWidget(CkAditamentos, 4, 0, 1, 4);
    raiz->addWidget(PnlFiltros);

    DBGridContratos = grade(QStringLiteral("DBGridContratos"), this);
    DBGridContratos->setDataSet(CdsContratos);
    DBGridContratos->defineColunas({{QStringLiteral("ENVIOU_KVO"), {}},
                                    {QStringLiteral("CODIGO"), {}},
                                    {QStringLiteral("CONTRATONUM"), {}},
                                    {QStringLiteral("EMPRESA"), {}},
                                    {QStringLiteral("CODIF"), {}},
                                    {QStringLiteral("NOME"), {}},
                                    {QStringLiteral("DTASSI"), {}},
                                    {QStringLiteral("VIGENF"), {}},
                                    {QStringLiteral("VALCON"), {}},
                                    {QStringLiteral("DTPUBL"), {}},
                                    {QStringLiteral("OBJETO"), {}},
                                    {QStringLiteral("PROCLIC"), {}}});
    raiz->addWidget(DBGridContratos, 3);

    auto *marcas = new QHBoxLayout;
    CkMarcaContratos = caixa(QStringLiteral("CkMarcaContratos"),
                             QStringLiteral("Marcar/Desmarcar todos os Contratos listados (Enviado KVO)"), this);
    CkMarcaAditamentos =
        caixa(QStringLiteral("CkMarcaAditamentos"),
              QStringLiteral("Marcar/Desmarcar Todos Aditamentos dos Contratos Listados (Enviado KVO)"), this);
    CkMarcaApostilamentos =
        caixa(QStringLiteral("CkMarcaApostilamentos"),
              QStringLiteral("Marcar/Desmarcar Todos Apostilamentos dos Contratos Listados (Enviado KVO)"), this);
    marcas->addWidget(CkMarcaContratos);
    marcas->addWidget(CkMarcaAditamentos);
    marcas->addWidget(CkMarcaApostilamentos);
    raiz->addLayout(marcas);

    PageControl = new QTabWidget(this);
    PageControl->setObjectName(QStringLiteral("PageControl"));
    // Builds one tab and hands its check box, grid and memo back through references to the member
    // pointers. The members are therefore valid only after the two calls below, and the columns,
    // painters and signals that use them must come later.
    auto pagina = [this](const QString &nome, const QString &titulo, QCheckBox *&marca, const QString &nomeMarca,
                         GradePesquisa *&g, const QString &nomeGrade, QPlainTextEdit *&memo, const QString &nomeMemo,
                         data::ClientDataSet *cds) {
        auto *p = new QWidget(PageControl);
        p->setObjectName(nome);
        auto *l = new QVBoxLayout(p);
        marca = caixa(nomeMarca, MarcaContrato, p);
        g = grade(nomeGrade, p);
        g->setDataSet(cds);
        memo = new QPlainTextEdit(p);
        memo->setObjectName(nomeMemo);
        memo->setReadOnly(true);
        memo->setMaximumHeight(56);
        l->addWidget(marca);
        l->addWidget(g, 1);
        l->addWidget(memo);
        PageControl->addTab(p, titulo);
        return p;
    };
    TabAditamentos = pagina(QStringLiteral("TabAditamentos"), QStringLiteral("Aditamentos"), CkAditContrato,
                            QStringLiteral("CkAditContrato"), DBGridAditamentos, QStringLiteral("DBGridAditamentos"),
                            MemoAditamento, QStringLiteral("MemoAditamento"), CdsAditamentos);
    TabApostilamentos =
        pagina(QStringLiteral("TabApostilamentos"), QStringLiteral("Apostilamentos"), CkApostContrato,
               QStringLiteral("CkApostContrato"), DBGridApostilamentos, QStringLiteral("DBGridApostilamentos"),
               MemoApostilamento, QStringLiteral("MemoApostilamento"), CdsApostilamentos);
    DBGridAditamentos->defineColunas({{QStringLiteral("ENVIOU_KVO"), {}},
                                      {QStringLiteral("TERMO"), {}},
                                      {QStringLiteral("DTLAN"), {}},
                                      {QStringLiteral("DATAINSC"), {}},
                                      {QStringLiteral("DATAABERTURA"), {}},
                                      {QStringLiteral("DATAENCERRAMENTO"), {}},
                                      {QStringLiteral("VALOR"), {}},
                                      {QStringLiteral("TIPOALT"), {}},
                                      {QStringLiteral("TIPOHIST"), {}},
                                      {QStringLiteral("JUSTIF"), {}}});
    DBGridApostilamentos->defineColunas({{QStringLiteral("ENVIOU_KVO"), {}},
                                         {QStringLiteral("TERMO"), {}},
                                         {QStringLiteral("DTLAN"), {}},
                                         {QStringLiteral("DATAENCERRAMENTO"), {}},
                                         {QStringLiteral("VALOR"), {}},
                                         {QStringLiteral("TIPOHIST"), {}}});
    raiz->addWidget(PageControl, 2);

    auto *rodape = new QHBoxLayout;
    LblPendentes = new QLabel(this);
    LblPendentes->setObjectName(QStringLiteral("LblPendentes"));
    BtnGravarPendentes = new QPushButton(QStringLiteral("Gravar Pendentes"), this);
    BtnGravarPendentes->setObjectName(QStringLiteral("BtnGravarPendentes"));
    // Hidden until atualizaPendentes finds a change that was not written.
    BtnGravarPendentes->setVisible(false);
    BtnFechar = new QPushButton(QStringLiteral("Fechar"), this);
    BtnFechar->setObjectName(QStringLiteral("BtnFechar"));
    rodape->addWidget(LblPendentes, 1);
    rodape->addWidget(BtnGravarPendentes);
    rodape->addWidget(BtnFechar);
    raiz->addLayout(rodape);
    resize(1000, 680);

    // Push buttons in a dialog are default candidates by themselves, so Enter could press one of
    // them. Here Enter belongs to the search.
    for (QPushButton *b : {BtnEntidade, BtnLoc, BtnGravarPendentes, BtnFechar})
        b->setAutoDefault(false);

    // The delegates paint the flag and the pending rows.
    auto pendente = [this](data::ClientDataSet *cds) {
        return [this, cds](int linha) {
            // With nothing pending in this dataset the answer comes before any key is built, which
            // keeps normal painting cheap. The range test covers a view that paints while the
            // dataset is being reloaded.
            const QSet<QString> &alterados = m_alterados.value(cds);
            if (alterados.isEmpty() || linha < 0 || linha >= cds->recordCount())
                return false;
            // The key is put together from the painted row, because chave reads the current record
            // and the cursor must stay where it is. Both must spell the values alike: contract 15
            // with term 2 starts as "15|2|" in each, followed by the date. If they differed, a
            // refused change would not be highlighted.
            QString k;
            if (cds == CdsContratos) {
                k = cds->valueAt(linha, cds->fieldIndex(QStringLiteral("CODIGO"))).toString();
            } else {
                k = cds->valueAt(linha, cds->fieldIndex(QStringLiteral("CONTRATO"))).toString() + u'|' +
                    cds->valueAt(linha, cds->fieldIndex(QStringLiteral("TERMO"))).toString() + u'|' +
                    cds->valueAt(linha, cds->fieldIndex(QStringLiteral("DTLAN"))).toString();
            }
            return alterados.contains(k);
        };
    };
    DBGridContratos->setItemDelegate(new PinturaEnviado(DBGridContratos, pendente(CdsContratos)));
    DBGridAditamentos->setItemDelegate(new PinturaEnviado(DBGridAditamentos, pendente(CdsAditamentos)));
    DBGridApostilamentos->setItemDelegate(new PinturaEnviado(DBGridApostilamentos, pendente(CdsApostilamentos)));

    connect(BtnLoc, &QPushButton::clicked, this, &TFrmContratosEnvio::BtnLocClick);
    connect(BtnFechar, &QPushButton::clicked, this, &TFrmContratosEnvio::reject);
    connect(BtnGravarPendentes, &QPushButton::clicked, this, &TFrmContratosEnvio::BtnGravarPendentesClick);
    connect(BtnEntidade, &QPushButton::clicked, this, &TFrmContratosEnvio::BtnEntidadeClick);
    connect(EdEntidade, &QLineEdit::editingFinished, this, &TFrmContratosEnvio::EdEntidadeExit);
    connect(CkAditamentos, &QCheckBox::clicked, this, &TFrmContratosEnvio::BtnLocClick);
    // These boxes use clicked, which Qt does not send when code calls setChecked, so only the
    // user's own action can start a bulk write.
    connect(CkAditContrato, &QCheckBox::clicked, this, &TFrmContratosEnvio::CkAditContratoClick);
    connect(CkApostContrato, &QCheckBox::clicked, this, &TFrmContratosEnvio::CkApostContratoClick);
    connect(CkMarcaContratos, &QCheckBox::clicked, this, &TFrmContratosEnvio::CkMarcaContratosClick);
    connect(CkMarcaAditamentos, &QCheckBox::clicked, this, &TFrmContratosEnvio::CkMarcaAditamentosClick);
    connect(CkMarcaApostilamentos, &QCheckBox::clicked, this, &TFrmContratosEnvio::CkMarcaApostilamentosClick);
    // Ties a grid to its toggle method. Only a click in the flag column changes anything; a click
    // elsewhere merely selects. The view's row is passed on, counted from 0.
    auto cliqueMarca = [this](GradePesquisa *g, void (TFrmContratosEnvio::*alterna)(int)) {
        connect(g, &QAbstractItemView::clicked, this, [this, g, alterna](const QModelIndex &i) {
            if (i.isValid() && g->campoDaColuna(i.column()) == CampoMarca)
                (this->*alterna)(i.row());
        });
    };
    cliqueMarca(DBGridContratos, &TFrmContratosEnvio::alternaContrato);
    cliqueMarca(DBGridAditamentos, &TFrmContratosEnvio::alternaAditamento);
    cliqueMarca(DBGridApostilamentos, &TFrmContratosEnvio::alternaApostilamento);
    // A bulk change walks through the contracts one by one, and refiltering both child lists at
    // each step would be wasted work. Code that sets m_emMassa must therefore either put the
    // cursor back or call filtraAlteracoes itself.
    connect(CdsContratos, &data::ClientDataSet::currentChanged, this, [this] {
        if (!m_emMassa)
            filtraAlteracoes();
    });
    connect(CdsAditamentos, &data::ClientDataSet::currentChanged, this, [this] { mostraDescricoes(); });
    connect(CdsApostilamentos, &data::ClientDataSet::currentChanged, this, [this] { mostraDescricoes(); });

    // Enter in a filter edit runs the search; the date edits hand Enter, Esc
    // and their calendar key on as the null character.
    for (QLineEdit *e : {EdCodigo, EdAno, EdCodFornecedor, EdNomeFornecedor, EdObjeto, EdNumDetalhado, EdEntidade})
        e->installEventFilter(this);
    for (TEvDateEdit *d : {EvDtInicial, EvDtFinal})
        d->OnKeyPress = [this](QChar &tecla) {
            if (tecla.isNull())
                BtnLocClick();
        };
}

bool TFrmContratosEnvio::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(evento);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // The key is consumed below, so the edit does not emit editingFinished for it. The
            // entity is checked by hand first; otherwise the search could run with a code that
            // does not exist or is not allowed.
            if (objeto == EdEntidade)
                EdEntidadeExit();
            BtnLocClick();
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

void TFrmContratosEnvio::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // A dialog hidden and shown again gets another show event; the dates and the list the user
    // left are kept.
    if (m_mostrado)
        return;
    m_mostrado = true;
    FormShow();
}

void TFrmContratosEnvio::FormShow()
{
    // The year comes from the client record when that query is open, else from the data module's
    // own value. For 2019 the signing dates become 01/01/2019 to 31/12/2019. They are set before
    // pesquisa because the search reads its filter from the edits.
    const QString exercicio = dm->QrCliente && dm->QrCliente->isActive()
                                  ? dm->QrCliente->fieldByName(QStringLiteral("MEXER")).asString().trimmed()
                                  : dm->DMExercicio;
    EvDtInicial->setDateText(QStringLiteral("01/01/") + exercicio);
    EvDtFinal->setDateText(QStringLiteral("31/12/") + exercicio);
    pesquisa();
    PageControl->setCurrentWidget(TabAditamentos);
}

FiltroContratosEnvio TFrmContratosEnvio::filtro() const
{
    FiltroContratosEnvio f;
    // An empty date edit leaves the bound as FiltroContratosEnvio starts it.
    if (!EvDtInicial->DateEmpty())
        f.inicio = EvDtInicial->date();
    if (!EvDtFinal->DateEmpty())
        f.fim = EvDtFinal->date();
    f.entidade = EdEntidade->text().trimmed();
    // The input mask keeps its separator, so an edit left blank gives "/" here and not an empty
    // text.
    f.codigo = EdCodigo->text().trimmed();
    f.ano = EdAno->text().trimmed();
    f.fornecedor = EdCodFornecedor->text().trimmed();
    f.nomeFornecedor = EdNomeFornecedor->text();
    f.objeto = EdObjeto->text();
    f.numeroDetalhado = EdNumDetalhado->text();
    f.somenteComAlteracoes = CkAditamentos->isChecked();
    // The list is assigned only for a user whose entities are limited. When such a user has no
    // entity at all, an empty list is still assigned, while for other users the field is not
    // touched.
    if (_DmPermissao->Verifica_Permissao_Entidade()) {
        QStringList permitidas;
        const ConsultaSql c = _DmPermissao->Get_Select_Entidade(QString());
        data::SqlQuery q(dm->Conexao, c.sql);
        q.params() = c.parametros;
        for (q.open(); !q.eof(); q.next())
            permitidas << q.fieldByName(QStringLiteral("EMPRESA")).asString();
        f.entidadesPermitidas = permitidas;
    }
    return f;
}

void TFrmContratosEnvio::BtnLocClick()
{
    // pesquisa asks nothing and reopens the datasets, which drops changes not yet written, so the
    // question belongs here. A no leaves list and changes as they are.
    if (pendentes() > 0) {
        if (!confirma(MsgPendentesPesquisa))
            return;
    }
    pesquisa();
}

void TFrmContratosEnvio::pesquisa()
{
    try {
        // The filter is read once and used for the three queries, so the child rows and the
        // contracts listed come from the same choices.
        const FiltroContratosEnvio f = filtro();
        // Copied because filtraAlteracoes will overwrite the member; the copy lets the user return
        // to the same contract if it is still listed.
        const QString atual = m_contratoAtual;
        // The marks belong to rows about to be replaced; a key left here would paint a freshly
        // read row as pending.
        m_alterados.clear();
        auto abre = [](data::ClientDataSet *c, const ConsultaSql &consulta) {
            c->close();
            c->setCommandText(consulta.sql);
            c->params() = consulta.parametros;
            c->open();
        };
        // The child lists are opened and filtered before the contracts, so that filtraAlteracoes
        // finds them ready once the contract cursor is settled.
        abre(CdsAditamentos, consultaAlteracoesListadas(TabelaAditamentos, f));
        abre(CdsApostilamentos, consultaAlteracoesListadas(TabelaApostilamentos, f));
        for (data::ClientDataSet *c : {CdsAditamentos, CdsApostilamentos})
            c->setFiltered(true);
        // Opening and locating both move the contract cursor. They are muted so that the child
        // lists are filtered once, at the end, for the contract finally chosen.
        m_emMassa = true;
        abre(CdsContratos, consultaContratosEnvio(f));
        if (!atual.isEmpty())
            CdsContratos->locate(QStringLiteral("CODIGO"), atual);
        m_emMassa = false;
        filtraAlteracoes();
        for (GradePesquisa *g : {DBGridContratos, DBGridAditamentos, DBGridApostilamentos})
            g->resizeColumnsToContents();
    } catch (const std::exception &e) {
        // If the flag stayed set after a failure, moving between contracts would no longer refresh
        // the child lists.
        m_emMassa = false;
        trataExcecaoGlobal(this, e);
    }
    // Runs after a failure too, so the count and the button match what the datasets now hold.
    atualizaPendentes();
}

void TFrmContratosEnvio::filtraAlteracoes()
{
    // Without a current contract the text is empty, and the filter then passes only rows whose
    // CONTRATO is empty.
    m_contratoAtual = CdsContratos->isActive() && !CdsContratos->isEmpty()
                          ? CdsContratos->fieldByName(QStringLiteral("CODIGO")).asString()
                          : QString();
    for (data::ClientDataSet *c : {CdsAditamentos, CdsApostilamentos}) {
        if (!c->isActive())
            continue;
        // The filter function itself has not changed, only the contract it compares with.
        // Switching it off and on makes the dataset test its rows again; without that the previous
        // contract's rows would stay on show.
        c->setFiltered(false);
        c->setFiltered(true);
        c->first();
    }
    mostraDescricoes();
}

void TFrmContratosEnvio::mostraDescricoes()
{
    // A closed or empty list gives empty text, which clears the description of the contract shown
    // before.
    auto descricao = [](data::ClientDataSet *c) {
        return c->isActive() && !c->isEmpty() ? c->fieldByName(QStringLiteral("DESCRICAO")).asString() : QString();
    };
    MemoAditamento->setPlainText(descricao(CdsAditamentos));
    MemoApostilamento->setPlainText(descricao(CdsApostilamentos));
}

QString TFrmContratosEnvio::chave(const data::ClientDataSet &cds) const
{
    // Text that identifies the current record in m_alterados: the code alone for a contract,
    // contract, term and date joined by bars for a child row. The painter's lambda in montaTela
    // builds the same text by row number, so a change to one has to be made in both.
    if (&cds == CdsContratos)
        return texto(cds, QStringLiteral("CODIGO"));
    return texto(cds, QStringLiteral("CONTRATO")) + u'|' + cds.fieldByName(QStringLiteral("TERMO")).value().toString() +
           u'|' + cds.fieldByName(QStringLiteral("DTLAN")).value().toString();
}

void TFrmContratosEnvio::alterna(data::ClientDataSet &cds, int linha)
{
    // Guards against a click that arrives for a row the dataset no longer has.
    if (!cds.isActive() || linha < 0 || linha >= cds.recordCount())
        return;
    try {
        // Records are counted from 1 and view rows from 0, so a click on the first row, 0, goes to
        // record 1. The move also makes a clicked contract current.
        cds.setRecNo(linha + 1);
        const bool enviado = marcadoEnviado(cds.fieldByName(CampoMarca).value());
        cds.edit();
        cds.fieldByName(CampoMarca).setAsString(enviado ? MarcaNaoEnviado : MarcaEnviado);
        cds.post();
        // Marked before the attempt to write: aplica clears the dataset's marks when it succeeds,
        // so a key inserted afterwards would leave a written row painted as pending.
        m_alterados[&cds].insert(chave(cds));
        // The whole dataset is sent and not just this row, so changes refused earlier are tried
        // again with it.
        aplica(cds);
    } catch (const std::exception &e) {
        trataExcecaoGlobal(this, e);
    }
}

void TFrmContratosEnvio::alternaContrato(int linha)
{
    alterna(*CdsContratos, linha);
}

void TFrmContratosEnvio::alternaAditamento(int linha)
{
    alterna(*CdsAditamentos, linha);
}

void TFrmContratosEnvio::alternaApostilamento(int linha)
{
    alterna(*CdsApostilamentos, linha);
}

// An empty incluir means every row of the dataset: the contract filter is switched off for the
// walk. A given one keeps the filter, so only rows of the current contract are visited, and it may
// leave out more. With 3 amendments in the current contract and 40 in all, the tab's box reaches 3
// and the box under the contract list 40.
void TFrmContratosEnvio::marcaTodos(data::ClientDataSet &cds, bool marcado, const std::function<bool()> &incluir)
{
    if (!cds.isActive())
        return;
    const QString valor = marcado ? MarcaEnviado : MarcaNaoEnviado;
    // Filter state and position are noted so the user finds the list as it was; -1 stands for no
    // position, when no row is visible.
    const bool filtrado = cds.filtered();
    const data::Bookmark marca = cds.isEmpty() ? -1 : cds.bookmark();
    const auto aguarde = abreAguarde(QStringLiteral("Aguarde..."));
    m_emMassa = true;
    try {
        if (!incluir)
            cds.setFiltered(false);
        aguarde->inicioProgresso(CdsContratos->recordCount());
        for (cds.first(); !cds.eof(); cds.next()) {
            if (incluir && !incluir())
                continue;
            // A flag already holding the value is left as it is.
            if (cds.fieldByName(CampoMarca).isNull() || cds.fieldByName(CampoMarca).asString() != valor) {
                // The filter looks at CONTRATO only, so posting a new flag does not take the row
                // out of the filtered list while the loop is on it.
                cds.edit();
                cds.fieldByName(CampoMarca).setAsString(valor);
                cds.post();
                m_alterados[&cds].insert(chave(cds));
            }
            if (&cds == CdsContratos)
                aguarde->avanca();
        }
        // The filter comes back first and the position second, since filtering can move the
        // cursor. m_emMassa is still set: the cursor returns to the contract the child lists
        // already show, so they need no refresh.
        cds.setFiltered(filtrado);
        if (marca >= 0 && cds.bookmarkValid(marca))
            cds.gotoBookmark(marca);
    } catch (const std::exception &e) {
        // Rows posted before the failure stay changed in memory and nothing is sent to the
        // database. The count is refreshed so that they show as pending and can be saved with the
        // button.
        m_emMassa = false;
        cds.setFiltered(filtrado);
        trataExcecaoGlobal(this, e);
        atualizaPendentes();
        return;
    }
    // Cleared before the search, which sets the flag for itself. In the condition below aplica
    // stands on the left on purpose: it must run in both cases, and with the operands swapped a
    // change limited to one contract would not be written.
    m_emMassa = false;
    // Written in full, a change of every listed row reads the list again, as
    // the database holds it now; a refused one stays pending on the list.
    if (aplica(cds) && !incluir)
        pesquisa();
}

void TFrmContratosEnvio::CkAditContratoClick()
{
    // The test accepts every row. What matters is that it is not empty, which makes marcaTodos
    // keep the filter on the current contract.
    marcaTodos(*CdsAditamentos, CkAditContrato->isChecked(), [] { return true; });
}

void TFrmContratosEnvio::CkApostContratoClick()
{
    marcaTodos(*CdsApostilamentos, CkApostContrato->isChecked(), [] { return true; });
}

bool TFrmContratosEnvio::confirma(const QString &pergunta)
{
    // No is the default button, and any answer but Yes counts as a refusal.
    return showMessage(TituloConfirma, pergunta, MessageIcon::Question, MessageButton::Yes | MessageButton::No,
                       MessageButton::No) == MessageButton::Yes;
}

void TFrmContratosEnvio::CkMarcaContratosClick()
{
    if (confirma(QStringLiteral("Deseja Marcar/Desmarcar todos os contratos listados?")))
        marcaTodos(*CdsContratos, CkMarcaContratos->isChecked(), {});
}

void TFrmContratosEnvio::CkMarcaAditamentosClick()
{
    // The empty function passed here makes marcaTodos drop the contract filter, so the change
    // reaches the amendments of all listed contracts, including those the grid does not show at
    // the moment. That reach is why this box asks first and the one on the tab does not.
    if (confirma(QStringLiteral("Deseja Marcar/Desmarcar todos os aditamentos dos contratos listados?")))
        marcaTodos(*CdsAditamentos, CkMarcaAditamentos->isChecked(), {});
}

void TFrmContratosEnvio::CkMarcaApostilamentosClick()
{
    if (confirma(QStringLiteral("Deseja Marcar/Desmarcar todos os apostilamentos dos contratos listados?")))
        marcaTodos(*CdsApostilamentos, CkMarcaApostilamentos->isChecked(), {});
}

bool TFrmContratosEnvio::aplica(data::ClientDataSet &cds)
{
    // Emptied so that the log below covers only the rows of this attempt, and the first refusal is
    // shown again.
    m_aplicados.clear();
    m_erroMostrado = false;
    bool gravado = false;
    try {
        // The save counts only when applyUpdates reports zero errors. If one row in ten is
        // refused, the result is false: the ten keys stay marked and nothing is logged.
        gravado = dm->Conexao->withTransaction([&cds] { return cds.applyUpdates(-1) == 0; });
    } catch (const std::exception &e) {
        trataExcecaoGlobal(this, e);
        gravado = false;
    }
    if (gravado) {
        m_alterados[&cds].clear();
        // The display name goes into the log, or the login when there is none.
        const QString usuario = SessaoNomeUsuario.isEmpty() ? SessaoLogin : SessaoNomeUsuario;
        // The log is written after the transaction has ended. A failure here is reported, but the
        // flags stay saved and the method still returns true.
        try {
            for (const data::DeltaRecord &d : std::as_const(m_aplicados))
                dm->Contas_Log(usuario, d.tableName(), d.kind(), d);
        } catch (const std::exception &e) {
            trataExcecaoGlobal(this, e);
        }
    }
    m_aplicados.clear();
    atualizaPendentes();
    return gravado;
}

int TFrmContratosEnvio::pendentes() const
{
    // Counted from the datasets' own changes and not from m_alterados, which serves the painting.
    // A closed dataset counts as zero.
    int n = 0;
    for (const data::ClientDataSet *c : {CdsContratos, CdsAditamentos, CdsApostilamentos})
        n += c->isActive() ? c->changeCount() : 0;
    return n;
}

void TFrmContratosEnvio::atualizaPendentes()
{
    const int n = pendentes();
    LblPendentes->setText(
        n == 0   ? QString()
        : n == 1 ? QStringLiteral("1 alteração de \"Enviado?\" não gravada (destacada na lista).")
                 : QStringLiteral("%1 alterações de \"Enviado?\" não gravadas (destacadas na lista).").arg(n));
    BtnGravarPendentes->setVisible(n > 0);
    // The marks live outside the datasets, so a change in them sends no signal to the views;
    // without this repaint a written row could keep its pending colour.
    for (GradePesquisa *g : {DBGridContratos, DBGridAditamentos, DBGridApostilamentos})
        g->viewport()->update();
}

void TFrmContratosEnvio::BtnGravarPendentesClick()
{
    // Datasets without changes are skipped. The first one that is refused ends the loop, so the
    // sets after it are not tried and their changes stay pending for another press.
    for (data::ClientDataSet *c : {CdsContratos, CdsAditamentos, CdsApostilamentos})
        if (c->isActive() && c->changeCount() > 0 && !aplica(*c))
            return;
}

void TFrmContratosEnvio::reject()
{
    // Qt brings Esc and the window's close button to reject as well, so the question covers these
    // ways out along with BtnFechar.
    if (pendentes() > 0 && !confirma(MsgPendentesFechar))
        return;
    QDialog::reject();
}

void TFrmContratosEnvio::EdEntidadeExit()
{
    const QString entidade = EdEntidade->text().trimmed();
    if (entidade.isEmpty())
        return;
    // Stays false when the query fails, so after the error message the code is treated as not
    // found.
    bool achou = false;
    try {
        data::SqlQuery q(dm->Conexao);
        // For a user with limited entities the lookup goes through the rights query: a code that
        // exists but is not granted counts as not found, just like a wrong one.
        if (_DmPermissao->Verifica_Permissao_Entidade()) {
            const ConsultaSql c = _DmPermissao->Get_Select_Entidade(entidade);
            q.setSql(c.sql);
            q.params() = c.parametros;
        } else {
            q.setSql(QStringLiteral("SELECT EMPRESA FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"));
            q.setParam(QStringLiteral("EMPRESA"), entidade.toInt());
        }
        q.open();
        achou = !q.eof();
    } catch (const std::exception &e) {
        trataExcecaoGlobal(this, e);
    }
    if (!achou) {
        // Cleared before the search window opens. The edit then loses focus and can emit
        // editingFinished again; the empty text ends that second call at once instead of opening
        // another window.
        EdEntidade->clear();
        BtnEntidadeClick();
    }
}

void TFrmContratosEnvio::BtnEntidadeClick()
{
    TFrmPesquisaEmpresa pesquisa(this);
    data::ClientDataSet *cds = pesquisa.cdsLocEmpresa;
    // The search window gets the same limits as the typed code, so it cannot offer an entity that
    // EdEntidadeExit would reject.
    if (_DmPermissao->Verifica_Permissao_Entidade())
        pesquisa.restringe(_DmPermissao->Get_Select_Entidade(QString()));
    // Cancelling, or confirming with no row, leaves the edit as it was; the focus returns to it in
    // either case.
    if (pesquisa.exec() == mrOk && cds->isActive() && !cds->isEmpty())
        EdEntidade->setText(cds->fieldByName(QStringLiteral("EMPRESA")).asString());
    EdEntidade->setFocus();
}

} // namespace kvo::filegen
