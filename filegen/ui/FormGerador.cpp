/*
 * Builds the generator window, checks what the user entered and starts the monthly run, whose
 * progress and result it then shows. The choices are tied to settings keys by a list of bindings:
 * they are read when the window shows, saved when it closes or the run asks for it, and copied
 * into the run's filters just before the start. The run works inside the button's click and
 * reports back through the observer calls, which update the file list, bars and error page.
 * Progress updates let window events through, so clicks can arrive in mid-run and the handlers ask
 * whether a run is active.
 */
#include "filegen/ui/FormGerador.h"

#include "core/Aguarde.h"
#include "core/ArquivosEstacao.h"
#include "core/Caminhos.h"
#include "core/Formatacao.h"
#include "core/Funcoes.h"
#include "core/Instalacao.h"
#include "core/Messages.h"
#include "core/Sessao.h"
#include "core/TDmPermissao.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/platform/IniFile.h"
#include "coreui/ResultadoModal.h"
#include "coreui/TFrmPesquisaDestino.h"
#include "coreui/TFrmPesquisaEmpresa.h"
#include "filegen/Catalogo.h"
#include "filegen/ConfiguracaoGerador.h"
#include "filegen/ui/PaginaErros.h"
#include "filegen/ui/TFrmErros.h"
#include "widgets/FileChoice.h"
#include "widgets/Forms.h"
#include "widgets/Grades.h"
#include "widgets/TEvDateEdit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPen>
#include <QPlainTextEdit>
#include <QPolygonF>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvo::filegen {

// Hook for opening the account plan relation screen. It stays empty until someone assigns it, so
// it is tested before it is called.
std::function<void(QWidget *)> FormGerador::abreRelacionamentoPlano;

namespace {

const QString Atencao = QStringLiteral("Atenção");

QLineEdit *edicao(const QString &nome, QWidget *pai)
{
    return componente<QLineEdit>(nome, pai);
}

QLabel *rotulo(const QString &nome, const QString &texto, QWidget *pai)
{
    return componente<QLabel>(nome, pai, texto);
}

QToolButton *botaoPesquisa(const QString &nome, QWidget *pai)
{
    auto *b = componente<QToolButton>(nome, pai);
    b->setText(QStringLiteral("..."));
    return b;
}

// Hints are written on one line with "/" marking the breaks, so such a text cannot contain an
// ordinary slash.
QString quebrasDeDica(const QString &texto)
{
    return QString(texto).replace(u'/', u'\n');
}

// Binding without a default. The function that copies the control into the run's filters may be
// left out, as for the destination's name, which is then saved and restored but not passed to the
// run.
LigacaoControle texto(QObject *controle, const QString &chave, std::function<void(TFiltroTela &)> passa = {})
{
    return {controle, chave, QString(), false, false, std::move(passa)};
}

// The default is given as text, "TRUE" or "FALSE", the form in which check boxes are bound here.
LigacaoControle logico(QCheckBox *controle, const QString &chave, const char *padrao,
                       std::function<void(TFiltroTela &)> passa)
{
    return {controle, chave, QString::fromLatin1(padrao), false, false, std::move(passa)};
}

} // namespace

QCheckBox *FormGerador::caixa(const QString &nome, const QString &texto, QWidget *pai)
{
    return componente<QCheckBox>(nome, pai, texto);
}

// Drawn in code at 16 by 16. The file rows and the legend both take their pictures from here, so
// the two cannot drift apart.
QIcon FormGerador::iconeEstado(int estado)
{
    // 0 being filled (blue), 1 generated (green), 2 wrong data: the amber
    // warning sign, 3 nothing found (grey), 4 not generated: the red stop
    // sign. The error list shows 4 for an error and 2 for a warning.
    estado = std::clamp(estado, 0, 4);
    // Indexed by the state, so the colours must keep the order of the state numbers. The clamp
    // above keeps the index inside the array: -1 is drawn as 0 and 9 as 4.
    static const QColor cores[] = {QColor(50, 110, 200), QColor(40, 160, 60), QColor(240, 160, 20),
                                   QColor(140, 140, 140), QColor(200, 30, 30)};
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(cores[estado]);
    // The shapes are filled without an outline; a pen is set again later just for the marks drawn
    // on top, which would not show without one.
    p.setPen(Qt::NoPen);
    // States 2 and 4 also differ by shape, a triangle with an exclamation mark and a disc with a
    // cross, so they can be told apart without relying on colour.
    if (estado == 2) {
        p.drawPolygon(QPolygonF({QPointF(8, 1), QPointF(15.5, 14.5), QPointF(0.5, 14.5)}));
        p.setPen(QPen(Qt::black, 1.6));
        p.drawLine(QPointF(8, 5.5), QPointF(8, 10));
        p.drawPoint(QPointF(8, 12.5));
    } else {
        p.drawEllipse(1, 1, 14, 14);
        if (estado == 4) {
            p.setPen(QPen(Qt::white, 2));
            p.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
            p.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
        }
    }
    return QIcon(pm);
}

FormGerador::FormGerador(GeracaoMensal *geracao, const QString &nome, QWidget *parent)
    : QWidget(parent)
    , m_geracao(geracao)
{
    setObjectName(nome);
    // Closing the form also deletes it, so it has to be created on the heap and pointers to it end
    // with the close.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Gerar Arquivos para o SIGFIS"));
    // Tested before the window is built, because the error page and later steps use the pointer
    // without asking again.
    if (!m_geracao)
        throw std::logic_error("generator form without its data module");
    montaTela();
    _DmPermissao = new TDmPermissao(this);
    // Set last: the observer calls write to widgets, which exist only after montaTela.
    m_geracao->setObservador(this);
}

FormGerador::~FormGerador()
{
    soltaControles(this);
    // The run object outlives this call and must not keep a pointer to a dead form. It is cleared
    // only while this form is still the observer, so another form that has taken its place stays
    // connected.
    if (m_geracao && m_geracao->observador() == this)
        m_geracao->setObservador(nullptr);
}

// ---------------------------------------------------------------------------
// Building the window

void FormGerador::montaTela()
{
    PTitulo = rotulo(QStringLiteral("PTitulo"), QStringLiteral("S I G F I S  -  "), this);
    QFont titulo = PTitulo->font();
    titulo.setPointSize(titulo.pointSize() + 6);
    titulo.setBold(true);
    PTitulo->setFont(titulo);

    PageGeral = new QTabWidget(this);
    PageGeral->setObjectName(QStringLiteral("PageGeral"));
    TabGeracao = montaPaginaGeracao();
    // The error page creates its own controls. The form's fields assigned below point to those
    // same widgets, so a change through either is seen by both, and the page remains their owner.
    TabErros = new PaginaErros(m_geracao);
    ComboFiltroErro = TabErros->ComboFiltroErro;
    ComboXML = TabErros->ComboXML;
    DBGridLog = TabErros->DBGridLog;
    Memo3 = TabErros->Memo3;
    BtnVisualizar = TabErros->BtnVisualizar;
    TabEscolha = montaPaginaEscolha();
    TabSQL = new QWidget;
    TabSQL->setObjectName(QStringLiteral("TabSQL"));
    Memo1 = new QPlainTextEdit(TabSQL);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    (new QVBoxLayout(TabSQL))->addWidget(Memo1);
    // The pages made without a parent are owned by the tab widget from here on. They are later
    // found by their pointer and not by a fixed number, so their order can change.
    PageGeral->addTab(TabGeracao, QStringLiteral("Geração de Arquivos"));
    PageGeral->addTab(TabErros, QStringLiteral("Log de Erros"));
    PageGeral->addTab(TabEscolha, QStringLiteral("Escolha os TXTs"));
    PageGeral->addTab(TabSQL, QStringLiteral("SQL dos Arquivos"));

    BtnImportar = new QPushButton(QStringLiteral("Lista de Arquivos Gerados"), this);
    BtnImportar->setObjectName(QStringLiteral("BtnImportar"));
    BtnImportar->setToolTip(QStringLiteral("Aqui lista os arquivos gerados pelo sistema."));
    // Stays off until a run ends in full success; the other endings switch it off again.
    BtnImportar->setEnabled(false);
    BtnGeraArq = new QPushButton(QStringLiteral("Gerar Arquivos"), this);
    BtnGeraArq->setObjectName(QStringLiteral("BtnGeraArq"));
    // One button for two jobs: the run changes its caption, and BitPararClick decides by that
    // caption between stopping and closing.
    BitParar = new QPushButton(QStringLiteral("Fechar"), this);
    BitParar->setObjectName(QStringLiteral("BitParar"));
    connect(BtnImportar, &QPushButton::clicked, this, &FormGerador::BtnImportarClick);
    connect(BtnGeraArq, &QPushButton::clicked, this, &FormGerador::BtnGeraArqClick);
    connect(BitParar, &QPushButton::clicked, this, &FormGerador::BitPararClick);

    m_botoes = new QHBoxLayout;
    m_botoes->addWidget(BtnImportar);
    m_botoes->addStretch();
    m_botoes->addWidget(BtnGeraArq);
    m_botoes->addWidget(BitParar);
    m_titulo = new QHBoxLayout;
    m_titulo->addWidget(PTitulo, 1);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(m_titulo);
    layout->addWidget(PageGeral, 1);
    layout->addLayout(m_botoes);
}

void FormGerador::montaLigacoes(const std::vector<LigacaoControle> &depoisCheio,
                                const std::vector<LigacaoControle> &fim)
{
    // Starts from an empty list, so a second call does not bind a control twice. The copying
    // functions read the controls when the filters are passed and not now. The callers' extra
    // bindings go in at two fixed places, after CHEIO and at the end, which keeps the order of the
    // list predictable.
    Ligacoes = LigacoesGerador();
    LigacaoControle nome =
        texto(EdNome, QStringLiteral("NOME"), [this](TFiltroTela &f) { f._EdNome = EdNome->text(); });
    nome.vazioMantem = true;
    Ligacoes.adiciona(nome);
    Ligacoes.adiciona(texto(EdCPF, QStringLiteral("CPF"), [this](TFiltroTela &f) { f._EdCPF = EdCPF->text(); }));
    Ligacoes.adiciona(
        texto(EvDtInicio, QStringLiteral("DATA"), [this](TFiltroTela &f) { f._EvDtInicio = EvDtInicio->date(); }));
    Ligacoes.adiciona(
        texto(EdCaminho, QStringLiteral("CAMINHO"), [this](TFiltroTela &f) { f._EdCaminho = EdCaminho->text(); }));
    Ligacoes.adiciona(
        texto(EdUnidade, QStringLiteral("UNIDADE"), [this](TFiltroTela &f) { f._EdUnidade = EdUnidade->text(); }));
    // A code that is not a number reaches the filters as 0.
    Ligacoes.adiciona(texto(EdEmpresa, QStringLiteral("COD_ENT"),
                            [this](TFiltroTela &f) { f._Empresa = EdEmpresa->text().trimmed().toInt(); }));
    Ligacoes.adiciona(
        texto(LblNome, QStringLiteral("NOME_ENT"), [this](TFiltroTela &f) { f._LblNome = LblNome->text(); }));
    // The default "-1" means no month chosen. The filter counts from 1 while the list counts from
    // 0: the first item gives 1, the second 2, and no choice gives 0.
    Ligacoes.adiciona({CboMes, QStringLiteral("COMBOMES"), QStringLiteral("-1"), false, false,
                       [this](TFiltroTela &f) { f._CboMes = CboMes->currentIndex() + 1; }});
    Ligacoes.adiciona(
        texto(EdDestino, QStringLiteral("COD_DESTINO"), [this](TFiltroTela &f) { f._EdDestino = EdDestino->text(); }));
    Ligacoes.adiciona(texto(LabNomeDestino, QStringLiteral("NOME_DESTINO")));
    Ligacoes.adiciona(logico(ChCheio, QStringLiteral("CHEIO"), "FALSE",
                             [this](TFiltroTela &f) { f._ChCheio = ChCheio->isChecked(); }));
    for (const LigacaoControle &l : depoisCheio)
        Ligacoes.adiciona(l);
    // Checked by default, like CONTACONTMES below, while CHEIO starts unchecked.
    Ligacoes.adiciona(logico(ChRelaciona, QStringLiteral("RELACIONA"), "TRUE",
                             [this](TFiltroTela &f) { f._ChRelaciona = ChRelaciona->isChecked(); }));
    Ligacoes.adiciona(logico(CheckFazFiltroDataDiario, QStringLiteral("CONTACONTMES"), "TRUE", [this](TFiltroTela &f) {
        f._CheckFazFiltroDataDiario = CheckFazFiltroDataDiario->isChecked();
    }));
    for (const LigacaoControle &l : fim)
        Ligacoes.adiciona(l);
}

QWidget *FormGerador::montaPaginaGeracao()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabGeracao"));
    // The choices share one panel so that a run can lock them with a single call; the file list
    // and the bars lie outside it and stay live.
    PEscolhas = new QWidget(pagina);
    PEscolhas->setObjectName(QStringLiteral("PEscolhas"));

    EdNome = edicao(QStringLiteral("EdNome"), PEscolhas);
    EdCPF = edicao(QStringLiteral("EdCPF"), PEscolhas);
    EdCPF->setToolTip(QStringLiteral("Informe um CPF válido."));
    EvDtInicio = new TEvDateEdit(PEscolhas);
    EvDtInicio->setObjectName(QStringLiteral("EvDtInicio"));
    EvDtInicio->setToolTip(QStringLiteral("Informar a Data de Inicio do Mandato do Ordenador/Responsável"));
    // The date editor is not in the event filter list below, so it moves the focus through its own
    // hook. Setting the key to zero marks it as handled.
    EvDtInicio->OnKeyDown = [this](int &key, Qt::KeyboardModifiers) {
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Down) {
            moveFoco(true);
            key = 0;
        } else if (key == Qt::Key_Up) {
            moveFoco(false);
            key = 0;
        }
    };
    CboMes = new QComboBox(PEscolhas);
    CboMes->setObjectName(QStringLiteral("CboMes"));
    CboMes->addItems(itensMes());
    CboMes->setMaxVisibleItems(12);
    // Filling an empty combo box selects its first item. Without this line January would look
    // chosen, and the check for a missing month could not catch a user who picked none.
    CboMes->setCurrentIndex(-1);
    // The activated signal comes from a choice by the user, not from setting the index in code as
    // the line above does.
    connect(CboMes, &QComboBox::activated, this, [this] { CboMesChange(); });
    EdCaminho = edicao(QStringLiteral("EdCaminho"), PEscolhas);
    EdCaminho->setToolTip(QStringLiteral("Local onde os arquivos serão salvos"));
    BtnAbrir = botaoPesquisa(QStringLiteral("BtnAbrir"), PEscolhas);
    connect(BtnAbrir, &QToolButton::clicked, this, &FormGerador::BtnAbrirClick);
    EdUnidade = edicao(QStringLiteral("EdUnidade"), PEscolhas);
    EdUnidade->setToolTip(QStringLiteral("Informe a Unidade Gestora desta geração.\n\nObs.: Esta informação é "
                                         "parametrizada em \nRelacionamentos > Entidades Contábeis"));
    EdEmpresa = edicao(QStringLiteral("EdEmpresa"), PEscolhas);
    LblNome = rotulo(QStringLiteral("LblNome"), QString(), PEscolhas);
    BtnEntidade = botaoPesquisa(QStringLiteral("BtnEntidade"), PEscolhas);
    connect(BtnEntidade, &QToolButton::clicked, this, &FormGerador::BtnEntidadeClick);
    // Enter is taken by the event filter, which moves the focus, so the field is finished by
    // losing the focus. Setting its text in code does not raise this signal, which lets
    // preencheEntidade write the code without starting another lookup.
    connect(EdEmpresa, &QLineEdit::editingFinished, this, &FormGerador::EdEmpresaExit);
    EdDestino = edicao(QStringLiteral("EdDestino"), PEscolhas);
    EdDestino->setToolTip(QStringLiteral("Informe a Unidade Destino para as licitações quando a Entidade contabil\n"
                                         "for diferente de \"1\"."));
    LabNomeDestino = rotulo(QStringLiteral("LabNomeDestino"), QString(), PEscolhas);
    BtnDestino = botaoPesquisa(QStringLiteral("BtnDestino"), PEscolhas);
    connect(BtnDestino, &QToolButton::clicked, this, &FormGerador::BtnDestinoClick);
    connect(EdDestino, &QLineEdit::editingFinished, this, &FormGerador::EdDestinoExit);
    // With the filter on the month list too, Up and Down leave it for the neighbouring field
    // instead of changing the month.
    for (QWidget *w :
         std::initializer_list<QWidget *>{EdNome, EdCPF, CboMes, EdCaminho, EdUnidade, EdEmpresa, EdDestino})
        w->installEventFilter(this);

    ChRelaciona =
        caixa(QStringLiteral("ChRelaciona"), QStringLiteral("Não Exportar Contas sem Relacionamento"), PEscolhas);
    ChRelaciona->setToolTip(quebrasDeDica(QStringLiteral("Se checado, exporta somente as contas correlacionadas "
                                                         "neste sistema./As contas sem relacionamento, serão "
                                                         "ignoradas.")));
    ChLicitacao =
        caixa(QStringLiteral("ChLicitacao"), QStringLiteral("Não Exportar Nº de Licitação nos Empenhos"), PEscolhas);
    ChLicitacao->setToolTip(QStringLiteral("Se checado, ignora as licitações informadas nos empenhos \ne os demais "
                                           "arquivos vinculados a esta licitação."));
    ChCheio = caixa(QStringLiteral("ChCheio"), QStringLiteral("Mostrar Somente os Arquivos Preenchidos"), PEscolhas);
    ChCheio->setToolTip(QStringLiteral("Se checado, determina que só mostre na tela os arquivos realmente gerados \n"
                                       "com registros. Os arquivos vazios ou não utilizados na geração, serão "
                                       "ocultados \nda tela."));
    CheckFazFiltroDataDiario = caixa(QStringLiteral("CheckFazFiltroDataDiario"),
                                     QStringLiteral("Gerar somente registro do Mês (ContaCont)"), PEscolhas);
    ChCNPJ = caixa(QStringLiteral("ChCNPJ"), QStringLiteral("Exportar Apenas Registros CPF/CNPJ Válido"), PEscolhas);
    // Hidden and not placed in a layout; PassaFiltros passes this filter as off whatever the box
    // holds.
    ChCNPJ->hide();

    // The button ids are the positions in the item list, so the checked id tells the chosen item
    // directly. The first item is checked at once, which requires a list with at least one entry.
    // The button group is handed back through the reference parameter.
    auto grupoRadio = [this](const QString &nome, const QString &titulo, const QStringList &itens,
                             QButtonGroup *&botoes) {
        auto *g = new QGroupBox(titulo, PEscolhas);
        g->setObjectName(nome);
        botoes = new QButtonGroup(g);
        auto *l = new QVBoxLayout(g);
        for (int i = 0; i < itens.size(); ++i) {
            auto *r = new QRadioButton(itens[i], g);
            botoes->addButton(r, i);
            l->addWidget(r);
        }
        botoes->button(0)->setChecked(true);
        return g;
    };
    RgLicit = grupoRadio(
        QStringLiteral("RgLicit"), QStringLiteral("Gerar Número de Licitação pelo Campo:"),
        {QStringLiteral("Número do Processo Licitatório"), QStringLiteral("Número do Processo Administrativo")},
        RgLicitItens);
    RgContr = grupoRadio(QStringLiteral("RgContr"), QStringLiteral("Gerar Número de Contrato pelo Campo:"),
                         {QStringLiteral("Código do Contrato"), QStringLiteral("Número Detalhado do Contrato")},
                         RgContrItens);

    // Puts up to three widgets on one form row, and the last of two or three takes the room left.
    // For code, button and name, the name stretches and the first two keep their natural width.
    auto linhaCom = [this](QWidget *a, QWidget *b = nullptr, QWidget *c = nullptr) {
        auto *w = new QWidget(PEscolhas);
        auto *h = new QHBoxLayout(w);
        h->setContentsMargins(0, 0, 0, 0);
        for (QWidget *x : {a, b, c})
            if (x)
                h->addWidget(x, x == c || (x == b && !c) ? 1 : 0);
        return w;
    };
    auto *form = new QFormLayout;
    form->addRow(QStringLiteral("Nome do Secretário Municipal Responsável:"), EdNome);
    form->addRow(QStringLiteral("CPF: (99999999999)"),
                 linhaCom(EdCPF, new QLabel(QStringLiteral("Dt Ini. Mandato:")), EvDtInicio));
    form->addRow(QStringLiteral("Selecione a Referência"), CboMes);
    form->addRow(QStringLiteral("  Salvo Arquivos em:  "), linhaCom(EdCaminho, BtnAbrir));
    form->addRow(QStringLiteral("  Unidade Gestora:  "), EdUnidade);
    form->addRow(QStringLiteral("  Entidade Contábil:  "), linhaCom(EdEmpresa, BtnEntidade, LblNome));
    form->addRow(QStringLiteral("  Unidade Destino:  "), linhaCom(EdDestino, BtnDestino, LabNomeDestino));
    m_chaves = new QVBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{ChRelaciona, ChLicitacao, ChCheio, CheckFazFiltroDataDiario,
                                                       RgLicit, RgContr})
        m_chaves->addWidget(w);
    auto *escolhas = new QHBoxLayout(PEscolhas);
    escolhas->addLayout(form, 2);
    escolhas->addLayout(m_chaves, 1);

    // A flat list whose row numbers equal the positions in ListaArquivos. The observer calls find
    // a row by that number alone, so sorting this widget would break them.
    LstArqs = new QTreeWidget(pagina);
    LstArqs->setObjectName(QStringLiteral("LstArqs"));
    LstArqs->setRootIsDecorated(false);
    LstArqs->setHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Tipo de Arquivo"), QStringLiteral("Registros"),
                              QStringLiteral("Data"), QStringLiteral("Tamanho"), QStringLiteral("Status")});
    connect(LstArqs, &QTreeWidget::itemDoubleClicked, this, [this] { LstArqsDblClick(); });
    // Each column as wide as its texts; the status takes the room left.
    LstArqs->header()->setSectionResizeMode(QHeaderView::ResizeToContents);
    LstArqs->header()->setStretchLastSection(true);
    mostraTextoCortado(LstArqs);

    auto *legenda = new QHBoxLayout;
    const QStringList palavras{QStringLiteral("Sendo Preenchido"), QStringLiteral("Gerado com Sucesso"),
                               QStringLiteral("Dados incorretos no arquivo"),
                               QStringLiteral("Nenhuma Informação Encontrada"), QStringLiteral("Não Gerado")};
    // The words stand in the order of the state numbers, so the loop counter serves as the state
    // for the icon.
    for (int i = 0; i < palavras.size(); ++i) {
        auto *icone = new QLabel(pagina);
        icone->setPixmap(iconeEstado(i).pixmap(16, 16));
        legenda->addWidget(icone);
        legenda->addWidget(new QLabel(palavras[i], pagina));
    }
    legenda->addStretch();

    // The first bar follows the run as a whole and the second its current part, which may have no
    // known length.
    GTodos = new QProgressBar(pagina);
    GTodos->setObjectName(QStringLiteral("GTodos"));
    GParte = new QProgressBar(pagina);
    GParte->setObjectName(QStringLiteral("GParte"));
    LblStatus = rotulo(QStringLiteral("LblStatus"), QString(), pagina);
    LabContaErros = rotulo(QStringLiteral("LabContaErros"), QString(), pagina);
    LabUsuario = rotulo(QStringLiteral("LabUsuario"), QString(), pagina);

    auto *rodape = new QHBoxLayout;
    rodape->addWidget(LblStatus, 1);
    rodape->addWidget(LabContaErros);
    rodape->addWidget(LabUsuario);
    LblCabecalho = rotulo(QStringLiteral("LblCabecalho"), QString(), pagina);
    QFont cabecalho = LblCabecalho->font();
    cabecalho.setBold(true);
    LblCabecalho->setFont(cabecalho);
    LblCabecalho->hide();
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(LblCabecalho);
    layout->addWidget(PEscolhas);
    layout->addWidget(LstArqs, 1);
    layout->addLayout(legenda);
    layout->addWidget(GTodos);
    layout->addWidget(GParte);
    layout->addLayout(rodape);
    return pagina;
}

QWidget *FormGerador::montaPaginaEscolha()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabEscolha"));
    auto *titulo = new QLabel(QStringLiteral("Escolha de Arquivos TXT a serem gerados."), pagina);
    CheckTXT = new QListWidget(pagina);
    CheckTXT->setObjectName(QStringLiteral("CheckTXT"));
    CheckTXT->setFlow(QListView::TopToBottom);
    CheckTXT->setWrapping(true);
    CheckTXT->setResizeMode(QListView::Adjust);
    // Items of their own widths: each column of names is as wide as its
    // longest name, none cut to the first one's width.
    CheckTXT->setUniformItemSizes(false);
    CheckTXT->setSpacing(1);
    mostraTextoCortado(CheckTXT);
    CheckBoxTXT = caixa(QStringLiteral("CheckBoxTXT"), QStringLiteral("Marcar/Desmarcar Todos."), pagina);
    CheckBoxTXT->setChecked(true);
    // The clicked signal is not raised by the setChecked call above, so building the page does not
    // touch the items.
    connect(CheckBoxTXT, &QCheckBox::clicked, this, [this] { CheckBoxTXTClick(); });

    m_paginaEscolha = new QVBoxLayout(pagina);
    m_paginaEscolha->addWidget(titulo);
    m_paginaEscolha->addWidget(CheckTXT, 1);
    m_paginaEscolha->addWidget(CheckBoxTXT);
    return pagina;
}

void FormGerador::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    // Spontaneous show events come from the window system, for example when a minimized window is
    // restored. Running FormShow for them would reload the saved settings over what the user has
    // typed since.
    if (!e->spontaneous())
        FormShow();
}

void FormGerador::closeEvent(QCloseEvent *e)
{
    // The run processes window events while it works: closing the form
    // under it is refused.
    if (m_geracao->emExecucao()) {
        e->ignore();
        return;
    }
    // Reached only when the close goes ahead. A failed save brings a warning but does not keep the
    // window open.
    GravaINI();
    e->accept();
}

bool FormGerador::modoDesenvolvedor() const
{
    // One of three signs is enough: the flag in dm, which is tested for null first, or a marker
    // file in either folder. FormShow then shows the SQL page.
    return (dm && dm->AbreDesenv) || QFile::exists(pastaPrograma() + QStringLiteral("kvo_debug.config")) ||
           QFile::exists(QStringLiteral("C:\\BRAMONTE\\QIRA_8\\kvo_debug.config"));
}

void FormGerador::FormShow()
{
    // The first three characters of the Windows folder are the drive root, as in "C:\" from
    // "C:\Windows". Its volume serial number is cut to three characters and put after the user
    // name.
    LabUsuario->setText(UsuarioWindows().toLower() + u'-' + NumeroSerieVolume(DiretorioWindows().left(3)).left(3));
    PageGeral->setCurrentWidget(TabGeracao);
    // Both pages start hidden. The error page comes back when a run ends with errors, the SQL page
    // at the end of this method in developer mode.
    PageGeral->setTabVisible(PageGeral->indexOf(TabSQL), false);
    PageGeral->setTabVisible(PageGeral->indexOf(TabErros), false);

    Mexer = m_geracao->exercicioCliente();
    PTitulo->setText(QStringLiteral("S I G F I S  -  ") + Mexer);

    // Has to come before the entity check, which judges the code that was just loaded, and before
    // the developer folder below, which would otherwise be overwritten by the saved one.
    Ligacoes.le(ConfiguracaoGerador::arquivo());
    // The settings are the workstation's: an entity saved by another user
    // that this user may not see is dropped with what it filled.
    if (!EdEmpresa->text().trimmed().isEmpty() && !_DmPermissao->entidadePermitida(EdEmpresa->text()))
        esqueceEntidade();
    _DmPermissao->InserePermissao();
    aplicaPermissoes();

    if (modoDesenvolvedor()) {
#ifdef Q_OS_WIN
        // Replaces the folder just read from the settings, and is itself saved by the next
        // GravaINI.
        EdCaminho->setText(QStringLiteral("C:\\KVO_QZ\\"));
#endif
        PageGeral->setTabVisible(PageGeral->indexOf(TabSQL), true);
    }
}

void FormGerador::GravaINI()
{
    if (!Ligacoes.grava(ConfiguracaoGerador::arquivo()))
        showMessage(Atencao,
                    QStringLiteral("Não foi possível gravar as escolhas no arquivo \"%1\".")
                        .arg(ConfiguracaoGerador::arquivo()),
                    MessageIcon::Warning);
}

// ---------------------------------------------------------------------------
// File choice

void FormGerador::CheckBoxTXTClick()
{
    // Each item is set afresh from the master box. One that is disabled or that the user has no
    // right to is unchecked and locked even when the box is on, so PassaFiltros hands it on as not
    // wanted.
    for (int i = 0; i < CheckTXT->count(); ++i) {
        QListWidgetItem *item = CheckTXT->item(i);
        if (itemDesabilitado(item->text()) || item->data(SemDireito).toBool()) {
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable));
            item->setCheckState(Qt::Unchecked);
        } else {
            item->setFlags(item->flags() | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(CheckBoxTXT->isChecked() ? Qt::Checked : Qt::Unchecked);
        }
    }
}

void FormGerador::CboMesChange()
{
    // The period follows the month item when the run's context is built.
}

void FormGerador::avisoUnidadeGestora()
{
    showMessage(Atencao,
                QStringLiteral("Antes de Gerar os Arquivos Certifique-se que os Relacionamentos da \"Unidade "
                               "Gestora\"\rEstão Corretos e de Acordo Com os Códigos do S I G F I S!\r\rPara isso "
                               "Utilize o Menu:\r   > Relacionamento\r   >> Entidades Contábeis (QIRA - SIGFIS)"),
                MessageIcon::Warning);
}

void FormGerador::preencheEntidade(const data::DataSet &linha)
{
    // A column the query did not return reads as empty text. Rows from the lookup window and from
    // leEntidade can therefore both be used here, even if their columns differ.
    auto texto = [&linha](const char *campo) {
        const data::Field *f = linha.findField(QString::fromLatin1(campo));
        return f ? f->asString() : QString();
    };
    EdEmpresa->setText(texto("EMPRESA"));
    LblNome->setText(texto("NOME"));
    // Name and CPF replace what is on the screen only when the entity has them; blank ones leave
    // the typed values alone.
    if (!texto("NOME_AUTORID").trimmed().isEmpty())
        EdNome->setText(texto("NOME_AUTORID"));
    // Cut down to digits, the form that the field's label asks for.
    if (!texto("CPF_AUTORID").trimmed().isEmpty())
        EdCPF->setText(SoNumeros(texto("CPF_AUTORID")));
    // The date is filled in when the form wants it, the column exists and it is not null. The
    // order of the tests matters, as the pointer is checked before it is used.
    if (const data::Field *f = linha.findField(QStringLiteral("INIMANDATO_AUTORIDADE"));
        m_preencheMandato && f && !f->isNull())
        EvDtInicio->setDate(f->asDate());
    const QString unidade = texto("CODAUDESP").trimmed();
    // An entity without a unit code leaves the unit field as it was and warns the user, who has to
    // set the relation or type the unit.
    if (!unidade.isEmpty())
        EdUnidade->setText(unidade);
    else
        avisoUnidadeGestora();
}

void FormGerador::esqueceEntidade()
{
    // Clears what an entity fills in, and the destination as well, since destinations are looked
    // up per entity. Used when the user may not see the entity.
    for (QLineEdit *e : {EdEmpresa, EdUnidade, EdDestino, EdNome, EdCPF})
        e->clear();
    LblNome->clear();
    LabNomeDestino->clear();
    EvDtInicio->setDateValue(dateedit::EmptyDate);
}

void FormGerador::BtnEntidadeClick()
{
    TFrmPesquisaEmpresa pesquisa(this);
    data::ClientDataSet *cds = pesquisa.cdsLocEmpresa;
    // The statement has to be chosen before the window opens. A user with entity limits gets the
    // permission query, others the full table by name.
    if (_DmPermissao->Verifica_Permissao_Entidade())
        pesquisa.restringe(_DmPermissao->Get_Select_Entidade(QString()));
    else
        cds->setCommandText(QStringLiteral("SELECT EMPRESA, NOME, CODAUDESP, NOME_AUTORID, CPF_AUTORID, "
                                           "INIMANDATO_AUTORIDADE FROM TABEMPRESA ORDER BY NOME"));
    // Accepting the window is not enough: the set must be open and hold a row, because the row it
    // stands on is what gets copied.
    if (pesquisa.exec() == mrOk && cds->isActive() && !cds->isEmpty())
        preencheEntidade(*cds);
    EdEmpresa->setFocus();
}

void FormGerador::EdEmpresaExit()
{
    // The destination belongs to the entity, so it is dropped first, also when the same code is
    // merely left again.
    EdDestino->clear();
    LabNomeDestino->clear();
    const QString entidade = EdEmpresa->text().trimmed();
    if (entidade.isEmpty()) {
        LblNome->clear();
        return;
    }
    bool ok = false;
    const int codigo = entidade.toInt(&ok);
    bool achou = false;
    // Text that is not a number skips the database and ends like an unknown code, in the lookup
    // window.
    if (ok) {
        const auto preenche = [this](const data::DataSet &linha) { preencheEntidade(linha); };
        // The limit applies to typed codes as well: an entity outside the permission query is
        // treated as not found.
        if (_DmPermissao->Verifica_Permissao_Entidade()) {
            // The statement and parameters are passed by address, so this object has to live until
            // leEntidade returns.
            const ConsultaSql c = _DmPermissao->Get_Select_Entidade(entidade);
            achou = m_geracao->leEntidade(codigo, &c.sql, &c.parametros, preenche);
        } else {
            achou = m_geracao->leEntidade(codigo, nullptr, nullptr, preenche);
        }
    }
    if (!achou) {
        // What the previous entity filled goes with it, also when the user
        // leaves the lookup without choosing.
        EdEmpresa->clear();
        LblNome->clear();
        EdUnidade->clear();
        BtnEntidadeClick();
    }
}

void FormGerador::BtnDestinoClick()
{
    // The destination window searches within one entity and needs its code beforehand.
    if (EdEmpresa->text().trimmed().isEmpty()) {
        showMessage(Atencao, QStringLiteral("Escolha uma Entidade Contábil!"), MessageIcon::Information);
        EdEmpresa->setFocus();
        return;
    }
    TFrmPesquisaDestino pesquisa(this);
    pesquisa.CodEntidade = EdEmpresa->text().trimmed();
    if (pesquisa.exec() == mrOk && pesquisa.cdsLocDestino->isActive() && !pesquisa.cdsLocDestino->isEmpty()) {
        EdDestino->setText(pesquisa.cdsLocDestino->fieldByName(QStringLiteral("COD")).asString());
        LabNomeDestino->setText(pesquisa.cdsLocDestino->fieldByName(QStringLiteral("DESTI")).asString());
    }
    EdDestino->setFocus();
}

void FormGerador::EdDestinoExit()
{
    const QString destino = EdDestino->text().trimmed();
    if (destino.isEmpty()) {
        LabNomeDestino->clear();
        return;
    }
    bool ok = false;
    const int empresa = EdEmpresa->text().trimmed().toInt(&ok);
    // An entity that is not a number and a destination that is not found both leave this empty,
    // and both lead to the lookup window.
    const std::optional<QString> nome = ok ? m_geracao->nomeDestino(empresa, destino) : std::nullopt;
    if (nome)
        LabNomeDestino->setText(*nome);
    else
        BtnDestinoClick();
}

void FormGerador::BtnAbrirClick()
{
    QString pasta = chooseFolder(QStringLiteral("Salvo Arquivos em"), EdCaminho->text());
    // An empty answer means no folder was chosen, and the field keeps its old text.
    if (pasta.isEmpty())
        return;
    // The month folder is later joined to this text without a separator in between, so the text
    // must end with one: "C:\txt" becomes "C:\txt\". A folder that already ends with either kind
    // of slash is left as it is.
    if (!pasta.endsWith(QDir::separator()) && !pasta.endsWith(u'/'))
        pasta += QDir::separator();
    EdCaminho->setText(pasta);
}

bool FormGerador::eventFilter(QObject *objeto, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        // Returning true keeps the key from the control, so Enter or an arrow does just one thing,
        // moving the focus. All other keys and events go on to the base class.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Down) {
            moveFoco(true);
            return true;
        }
        if (k->key() == Qt::Key_Up) {
            moveFoco(false);
            return true;
        }
    }
    return QWidget::eventFilter(objeto, e);
}

void FormGerador::moveFoco(bool avancar)
{
    focusNextPrevChild(avancar);
}

// ---------------------------------------------------------------------------
// The run

void FormGerador::PassaFiltros()
{
    TFiltroTela &f = m_geracao->_FiltrosTela;
    // Reset first, so that nothing from an earlier run survives in a filter without a binding. The
    // bindings then fill in the screen's values, and the file choices are added in list order.
    f = TFiltroTela();
    f._ChCNPJ = false;
    Ligacoes.passa(f);
    for (int i = 0; i < CheckTXT->count(); ++i)
        f._CheckTXT.append({CheckTXT->item(i)->text(), CheckTXT->item(i)->checkState() == Qt::Checked});
}

void FormGerador::BtnGeraArqClick()
{
    // Progress updates process window events, so a second click can arrive while the first run is
    // still working.
    if (m_geracao->emExecucao())
        return;
    PageGeral->setCurrentWidget(TabGeracao);
    // Switched off before the checks, so a start that is refused also leaves the list of generated
    // files unavailable until the next success.
    BtnImportar->setEnabled(false);

    if (CboMes->currentText().isEmpty()) {
        showMessage(Atencao, QStringLiteral("Escolha o Mês de Referência!"), MessageIcon::Information);
        CboMes->setFocus();
        return;
    }
    if (EdNome->text().isEmpty()) {
        showMessage(Atencao, QStringLiteral("O Campo Nome do Responsável não pode Ficar em Branco!"),
                    MessageIcon::Information);
        EdNome->setFocus();
        return;
    }
    if (EdCPF->text().isEmpty()) {
        showMessage(Atencao, QStringLiteral("O Campo CPF do Responsável não pode Ficar em Branco!"),
                    MessageIcon::Information);
        EdCPF->setFocus();
        return;
    }
    // The responsible person's CPF reaches every organ's record: its check
    // digits are checked before anything is written.
    if (!ValidaCPF(SoNumeros(EdCPF->text()))) {
        showMessage(Atencao, QStringLiteral("O CPF do Responsável é inválido! Informe um CPF válido."),
                    MessageIcon::Information);
        EdCPF->setFocus();
        return;
    }
    // Explains a failure to the user where a message is due and moves to the field concerned, so
    // nothing is left to do here but stop.
    if (!confereSaidaEEntidade())
        return;
    if (EdUnidade->text().isEmpty()) {
        avisoUnidadeGestora();
        EdUnidade->setFocus();
        return;
    }
    // The run's context reads the client record and the entity's journal
    // lock once; the run works on the same reading.
    PassaFiltros();
    // Built from the filters, so PassaFiltros has to come first. What the user changes on the
    // screen after this point does not reach the run.
    const ContextoGeracao contexto = montaContexto(*dm->Conexao, m_geracao->leiaute(), m_geracao->_FiltrosTela);
    const QDate trava = contexto.travaDiario;
    // An entity without a lock date passes. One locked in an earlier year stops here: with year
    // 2024, a lock of 31/12/2023 is refused and one of 31/01/2024 goes on. Whether the month
    // itself is closed comes back as a result of the run.
    if (trava.isValid() && trava.year() < contexto.exercicio) {
        Mensagem(QStringLiteral("A Data da Trava do Diário está fora do exercício atual.") + QuebraLinha() +
                     QStringLiteral("Data da Trava Diário: ") + QLocale().toString(trava, QLocale::ShortFormat),
                 TipoDialogo::Aviso);
        return;
    }
    const QString morvix = RetornaCaminho(QStringLiteral("TD"));
    const QString atualize =
        QStringLiteral("\rFaça uma Atualização do Módulo \"Arquivos Auxiliares - Morvix\", antes de Continuar!");
    // Pairs of a file name and the message for its absence. The loop reports the first missing
    // file and stops, so several missing files are learned of one start at a time.
    const std::pair<QString, QString> tabelas[] = {
        {dm->ArqFontRecXML,
         QStringLiteral("Não Foi Localizado o Arquivo de Parâmetros \"FONTE DE RECURSO\"!") + atualize},
        {dm->ArqEspDesXML,
         QStringLiteral("Não Foi Localizado o Arquivo de Parâmetros \"ESPECIFICAÇÃO DA DESPESA\"!") + atualize},
        {dm->ArqEspRecXML,
         QStringLiteral("Não Foi Localizado o Arquivo de Parâmetros \"ESPECIFICAÇÃO DA RECEITA\"!") + atualize},
        {dm->ArqPlanoXML, QStringLiteral("Não Foi Localizado o Arquivo de Parâmetros \"ELENCO DE CONTA CONTÁBIL\"!\r"
                                         "Necessário Importa-lo ou digita-lo manualmente, antes de Continuar!")},
    };
    for (const auto &[arquivo, mensagem] : tabelas)
        if (!QFile::exists(arquivoNaPasta(morvix, arquivo))) {
            showMessage(Atencao, mensagem, MessageIcon::Information);
            return;
        }
    // A warning and not a stop: the relation screen is opened if the hook is set, and the run
    // starts afterwards in either case.
    if (!m_geracao->temRelacionamentoPlano()) {
        showMessage(Atencao,
                    QStringLiteral("Correlação do Plano de Contas desatualizado!\rO sistema tentará atualizar "
                                   "automaticamente.\rClique em SALVAR ao final da correlação."),
                    MessageIcon::Warning);
        if (abreRelacionamentoPlano)
            abreRelacionamentoPlano(this);
    }

    // Locked while the run works, so the screen keeps showing the choices the run was started
    // with. Both have to be unlocked as soon as it returns.
    PEscolhas->setEnabled(false);
    TabEscolha->setEnabled(false);
    // The bars start from zero; when the run ends they stay where it got
    // to (full after a complete run), not back at 0%.
    ZeraProgresso();
    // Does not return until the run is over; the observer calls below arrive during this call.
    const ResultadoGeracao resultado = m_geracao->GERAR_ARQUIVOS(contexto);
    PEscolhas->setEnabled(true);
    TabEscolha->setEnabled(true);
    AtualizaProgresso();
    // A run with errors still went through to its end, so its bars are filled as after a success.
    // A cancelled or failed run leaves them where it stopped.
    mostraFimProgresso(resultado == ResultadoGeracao::Sucesso || resultado == ResultadoGeracao::ComErros);
    TabErros->configuraGrade();
    mostraResultado(resultado);
}

bool FormGerador::confereSaidaEEntidade()
{
    // The folder comes first, then the entity, the user's right to it and the destination.
    // Choosing a folder in the dialog opened here does not resume the start; the user clicks the
    // button again.
    if (TextoVazio(RemoveEspacos(EdCaminho->text()))) {
        showMessage(Atencao, QStringLiteral("Informe o caminho onde os arquivos seräo gerados!"), MessageIcon::Warning);
        BtnAbrirClick();
        return false;
    }
    // The folder has to exist already; a path that names a file is refused as well.
    if (!QFileInfo(EdCaminho->text()).isDir()) {
        showMessage(Atencao, QStringLiteral("Local onde o Arquivo será gerado Inexistente!"), MessageIcon::Warning);
        BtnAbrirClick();
        return false;
    }
    if (EdEmpresa->text().isEmpty()) {
        showMessage(Atencao, QStringLiteral("Escolha uma Entidade Contábil!"), MessageIcon::Information);
        EdEmpresa->setFocus();
        return false;
    }
    // Asked again at the start, although the window checked it on opening, because the code may
    // have been changed since. Without the right, the entity and what it filled in are wiped.
    if (!m_geracao->direitoEntidade(EdEmpresa->text().trimmed().toInt())) {
        esqueceEntidade();
        EdEmpresa->setFocus();
        return false;
    }
    if (!todosOsDestinos(EdEmpresa->text().trimmed().toInt()) && TextoVazio(EdDestino->text())) {
        showMessage(Atencao, QStringLiteral("Escolha uma Unidade de Destino!"), MessageIcon::Information);
        EdDestino->setFocus();
        return false;
    }
    return true;
}

void FormGerador::fimDaExecucao(bool comErro)
{
    // Undoes inicioPasse, which had switched these buttons off. Each ending in mostraResultado
    // comes through here, cancelled and failed runs included, or the buttons would stay dead.
    for (QPushButton *b : botoesDeGeracao())
        b->setEnabled(true);
    const int erros = PageGeral->indexOf(TabErros);
    if (comErro) {
        PageGeral->setTabVisible(erros, true);
        PageGeral->setCurrentWidget(TabErros);
        BtnVisualizar->setEnabled(true);
        BtnVisualizar->show();
    } else {
        // The page is changed before the error tab is hidden; hiding the current tab would leave
        // it to the tab widget to pick another.
        PageGeral->setCurrentWidget(TabGeracao);
        PageGeral->setTabVisible(erros, false);
        BtnVisualizar->hide();
    }
}

void FormGerador::mostraResultado(ResultadoGeracao resultado)
{
    // The two complete endings return from their own branches. The others show their message, if
    // they have one, and meet at the end of the method.
    switch (resultado) {
    case ResultadoGeracao::ComErros:
        showMessage(Atencao, QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"),
                    MessageIcon::Warning);
        fimDaExecucao(true);
        BtnImportar->setEnabled(false);
        return;
    case ResultadoGeracao::Sucesso: {
        QString texto = QStringLiteral("Operação Concluida com Sucesso!\r\rArquivos Gerados em: ") + EdCaminho->text();
        // Added only when the count is above zero, so a normal success does not mention it.
        if (m_geracao->arquivosSemGerador() > 0)
            texto += QStringLiteral("\r\rArquivos não gerados (gerador ainda não disponível): ") +
                     QString::number(m_geracao->arquivosSemGerador());
        showMessage(Atencao, texto, MessageIcon::Information);
        fimDaExecucao(false);
        BtnImportar->setEnabled(true);
        return;
    }
    case ResultadoGeracao::Cancelado:
        showMessage(Atencao,
                    QStringLiteral("Geração dos arquivos cancelada!\rO arquivo que estava sendo gerado não foi gravado "
                                   "e nenhum arquivo seguinte foi gerado."),
                    MessageIcon::Information);
        break;
    case ResultadoGeracao::MesAberto:
        showMessage(Atencao,
                    QStringLiteral("Nenhum arquivo foi gerado: o mês de referência ainda não foi fechado no Diário da "
                                   "entidade.\rData da Trava Diário: ") +
                        QLocale().toString(m_geracao->dataTrava(), QLocale::ShortFormat),
                    MessageIcon::Warning);
        break;
    case ResultadoGeracao::SemDireito:
        break;
    case ResultadoGeracao::PastaOcupada:
        showMessage(Atencao,
                    QStringLiteral("A geração foi interrompida: a pasta \"%1\" continua com os arquivos da outra "
                                   "entidade.\rEscolha outra pasta para esta entidade.")
                        .arg(QDir::toNativeSeparators(m_geracao->PathTXT)),
                    MessageIcon::Information);
        break;
    case ResultadoGeracao::Falhou:
        showMessage(Atencao,
                    QStringLiteral("A geração dos arquivos foi interrompida por um erro no arquivo \"%1\", que não foi "
                                   "gravado.")
                        .arg(m_geracao->arquivoComFalha()),
                    MessageIcon::Warning);
        break;
    }
    // A stopped run may already have recorded errors, so its own flag decides whether the error
    // page opens, not the result value.
    fimDaExecucao(m_geracao->ComErro);
    BtnImportar->setEnabled(false);
}

void FormGerador::AtualizaProgresso()
{
    // The maximum is at least 1, because a range of 0 to 0 turns a Qt progress bar into a busy
    // bar. The value is held to the maximum because setValue ignores numbers outside the range,
    // and the bar would stand still: position 12 of 10 is shown as 10.
    GTodos->setRange(0, std::max(1, m_geracao->_GTodosMaximum));
    GTodos->setValue(std::min(m_geracao->_GtodosPosition, GTodos->maximum()));
    // With a known count the bar shows the share done. Without one it is set to busy while the run
    // is active, and once the run is over it is left alone.
    if (m_geracao->_GPartesMaximum > 0) {
        GParte->setRange(0, m_geracao->_GPartesMaximum);
        GParte->setValue(std::min(m_geracao->_GPartesPosition, m_geracao->_GPartesMaximum));
    } else if (m_geracao->emExecucao()) {
        GParte->setRange(0, 0); // rows are streamed: their count is not known ahead
    }
    repaint();
    // Lets the cancel click and window events through while the run holds the thread. Other
    // handlers can therefore run in the middle of a file, which is why starting and closing check
    // for an active run.
    QCoreApplication::processEvents();
}

void FormGerador::mostraFimProgresso(bool completa)
{
    // No bar is left running as busy once the run is over.
    if (GParte->maximum() == 0)
        GParte->setRange(0, 1);
    if (completa) {
        GTodos->setValue(GTodos->maximum());
        GParte->setValue(GParte->maximum());
    }
    repaint();
}

void FormGerador::ZeraProgresso()
{
    // The range of 0 to 1 gives an empty bar at rest, and also takes away the full bar that a
    // previous run left behind.
    GTodos->setRange(0, 1);
    GTodos->setValue(0);
    GParte->setRange(0, 1);
    GParte->setValue(0);
    repaint();
    QCoreApplication::processEvents();
}

void FormGerador::BitPararClick()
{
    // Both the caption and the run's state must say that it is working. Stopping is a request: the
    // run ends by itself and reports through its result. In other cases the window closes, and
    // closeEvent still refuses that while a run is active.
    if (BitParar->text() == u"Cancelar" && m_geracao->emExecucao())
        m_geracao->solicitaParada();
    else
        close();
}

// ---------------------------------------------------------------------------
// The list of files

void FormGerador::limpaSql()
{
    Memo1->clear();
}

void FormGerador::acrescentaSql(const QString &texto)
{
    // Inserted at the end and not appended, because appending would start a new paragraph and
    // split a statement that arrives in pieces. Moving the cursor first also undoes a click by the
    // user in the middle of the text.
    Memo1->moveCursor(QTextCursor::End);
    Memo1->insertPlainText(texto);
}

void FormGerador::legendaParar(const QString &legenda)
{
    BitParar->setText(legenda);
}

void FormGerador::inicioPasse()
{
    // Clears the error text of the previous run and locks the buttons until fimDaExecucao, its
    // counterpart, frees them.
    TabErros->limpaTexto();
    for (QPushButton *b : botoesDeGeracao())
        b->setEnabled(false);
    BtnVisualizar->setEnabled(false);
    BtnVisualizar->hide();
}

void FormGerador::status(const QString &texto)
{
    LblStatus->setText(texto);
}

void FormGerador::arquivosLimpos()
{
    LstArqs->clear();
}

void FormGerador::arquivoAlterado(int linha)
{
    const LinhaArquivo &l = m_geracao->ListaArquivos.at(linha);
    // A number past the last row means a new file, and the item goes to the end whatever the
    // number is. New files must therefore be reported in order: with three rows, 3 adds the fourth
    // and 1 updates the second.
    const bool nova = linha >= LstArqs->topLevelItemCount();
    QTreeWidgetItem *item = nova ? new QTreeWidgetItem(LstArqs) : LstArqs->topLevelItem(linha);
    const QStringList textos{l.nome, l.titulo, l.registros, l.data, l.tamanho, l.status};
    for (int c = 0; c < textos.size(); ++c)
        item->setText(c, textos[c]);
    item->setIcon(0, iconeEstado(l.estado));
    // The state is kept with the item so that a double click can tell an empty file without
    // reading its text.
    item->setData(0, Qt::UserRole, l.estado);
    // The empty brush is needed as well: it takes the red tint off a row whose status no longer
    // ends with the error text.
    const QBrush fundo = l.status.endsWith(u"COM ERROS!") ? QBrush(QColor(255, 230, 230)) : QBrush();
    for (int c = 0; c < textos.size(); ++c)
        item->setBackground(c, fundo);
    // Later updates of a row do not scroll or select, so the user can look at other rows while the
    // run goes on.
    if (nova) {
        LstArqs->scrollToItem(item);
        LstArqs->setCurrentItem(item);
    }
}

void FormGerador::arquivoRemovido(int linha)
{
    // Taking the item out passes its ownership to the caller, so it is deleted here. The rows
    // after it move up by one, as they must in ListaArquivos for the numbers to keep matching.
    delete LstArqs->takeTopLevelItem(linha);
}

void FormGerador::contadorErros(const QString &texto)
{
    LabContaErros->setText(texto);
}

void FormGerador::arquivoComErro(const QString &nome)
{
    TabErros->acrescentaArquivo(nome);
}

void FormGerador::progresso()
{
    AtualizaProgresso();
}

void FormGerador::gravaConfiguracao()
{
    // Lets the run save the choices itself, so they are kept even if the window is not closed
    // normally afterwards.
    GravaINI();
}

void FormGerador::LstArqsDblClick()
{
    try {
        QTreeWidgetItem *item = LstArqs->currentItem();
        // Files in which nothing was found are not opened.
        if (!item || item->data(0, Qt::UserRole).toInt() == NenhumaInformacao)
            return;
        // Built from the folder and month now on the screen, which may have been changed since the
        // run; if no such file exists there, the double click does nothing. The folder text must
        // end with a separator, as BtnAbrirClick leaves it.
        const QString caminho =
            EdCaminho->text() + pastaDoMes(CboMes->currentText()) + QDir::separator() + item->text(0);
        if (!QFile::exists(caminho))
            return;
        const QString editor = IniFile::read(ArquivoQiraIni(), u"KVOQZ", u"BLOCO_NOTAS").trimmed();
        // Only a missing setting is explained to the user; an editor path that no longer exists is
        // passed over silently.
        if (editor.isEmpty()) {
            showMessage(Atencao,
                        QStringLiteral("Aplicativo para abrir o Arquivo ainda não foi definido.\r\rObs.: Para "
                                       "Defini-lo entre no menu \"Utilitários\" e escolha a opção \r\"Caminho do "
                                       "Editor de Textos\"."),
                        MessageIcon::Information);
            return;
        }
        if (QFile::exists(editor))
            ExecutaPrograma(editor, {caminho});
    } catch (...) {
        // Opening a listed file is a convenience: its failures are ignored.
    }
}

void FormGerador::BtnImportarClick()
{
    const QString pasta = m_geracao->PathTXT;
    QString texto = QStringLiteral("====================== ARQUIVOS ENCONTRADOS NO DIRETORIO  "
                                   "========================================\n");
    texto += QStringLiteral("=> Local da Geração: ") + pasta + u'\n';
    texto += QString(98, u'=') + u'\n';
    texto += u'\n';
    // Lists the folder the run object holds, not the one in the path field. The order is the one
    // the file system gives, and files left there earlier appear too.
    const QFileInfoList arquivos = QDir(pasta).entryInfoList(QDir::Files, QDir::NoSort);
    for (const QFileInfo &f : arquivos) {
        // Compared in lower case, because names such as "Dispensa.TXT" carry the extension in
        // capitals.
        if (f.suffix().toLower() != u"txt")
            continue;
        texto += AlinhaDireita(f.fileName(), 20) + u'|' + PegaTituloARQ(f.fileName()) + u'\n';
        texto += QString(98, u'-') + u'\n';
    }
    TFrmErros viewer(this);
    viewer.setWindowTitle(QStringLiteral("Relação de Arquivos para Importar"));
    viewer.Label1->setText(QStringLiteral("SEQUENCIA DE ARQUIVOS PARA IMPORTAR NO SIGFIS"));
    viewer.MEMO1->setPlainText(texto);
    viewer.exec();
}

// ---------------------------------------------------------------------------
// The error page

void FormGerador::ComboFiltroErroChange()
{
    // The page owns the filter logic; this slot and the next pass the form's events on to it.
    TabErros->ComboFiltroErroChange();
}

void FormGerador::BtnVisualizarClick()
{
    TabErros->BtnVisualizarClick();
}

} // namespace kvo::filegen
