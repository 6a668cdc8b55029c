#include "filegen/ui/TfrmGeraArquivoTXT2019.h"

#include "core/Aguarde.h"
#include "core/ArquivosEstacao.h"
#include "core/Caminhos.h"
#include "core/Formatacao.h"
#include "core/Funcoes.h"
#include "core/FuncoesDataSet.h"
#include "core/Instalacao.h"
#include "core/Messages.h"
#include "core/Sessao.h"
#include "core/TDmPermissao.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/DataSetModel.h"
#include "core/data/SqlQuery.h"
#include "core/platform/IniFile.h"
#include "core/ui/ResultadoModal.h"
#include "core/ui/TFrmPesquisaDestino.h"
#include "core/ui/TFrmPesquisaEmpresa.h"
#include "filegen/Catalogo.h"
#include "filegen/ConfiguracaoGerador.h"
#include "filegen/RelatoriosGerador.h"
#include "filegen/TdmGeral_2019.h"
#include "filegen/ui/TFrmErros.h"
#include "reports/engine/preview/ReportPreviewDialog.h"
#include "widgets/FileChoice.h"
#include "widgets/TEvDateEdit.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QFileInfo>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QLocale>
#include <QPainter>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvo::filegen {

TfrmGeraArquivoTXT2019 *frmGeraArquivoTXT2019 = nullptr;
std::function<void(QWidget *)> TfrmGeraArquivoTXT2019::abreRelacionamentoPlano;

namespace {

const QString Atencao = QStringLiteral("Atenção");

// Column of the "Status" text in the list of files.
constexpr int ColunaStatus = 5;

QVariant valorEntidade(const QString &texto)
{
    bool ok = false;
    const int n = texto.trimmed().toInt(&ok);
    return ok ? QVariant(n) : QVariant();
}

/// Draws the level of an error row as the status icon.
class DelegateNivel : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter *p, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        p->fillRect(option.rect, option.palette.base());
        const QIcon icone = TfrmGeraArquivoTXT2019::iconeEstado(index.data().toString().trimmed() == u"E" ? 4 : 2);
        const int lado = std::min(16, option.rect.height() - 2);
        icone.paint(p,
                    QRect(option.rect.left() + 3, option.rect.top() + (option.rect.height() - lado) / 2, lado, lado));
    }
};

QCheckBox *caixa(const QString &nome, const QString &texto, QWidget *pai)
{
    auto *c = new QCheckBox(texto, pai);
    c->setObjectName(nome);
    return c;
}

QLineEdit *edicao(const QString &nome, QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    return e;
}

QLabel *rotulo(const QString &nome, const QString &texto, QWidget *pai)
{
    auto *l = new QLabel(texto, pai);
    l->setObjectName(nome);
    return l;
}

QToolButton *botaoPesquisa(const QString &nome, QWidget *pai)
{
    auto *b = new QToolButton(pai);
    b->setObjectName(nome);
    b->setText(QStringLiteral("..."));
    return b;
}

QString quebrasDeDica(const QString &texto)
{
    return QString(texto).replace(u'/', u'\n');
}

} // namespace

QIcon TfrmGeraArquivoTXT2019::iconeEstado(int estado)
{
    static const QColor cores[] = {QColor(240, 200, 40), QColor(40, 160, 60), QColor(210, 40, 40),
                                   QColor(140, 140, 140), QColor(60, 60, 160)};
    QPixmap pm(16, 16);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(cores[std::clamp(estado, 0, 4)]);
    p.setPen(Qt::NoPen);
    p.drawEllipse(2, 2, 12, 12);
    return QIcon(pm);
}

TfrmGeraArquivoTXT2019::TfrmGeraArquivoTXT2019(TdmGeral_2019 *dados, QWidget *parent)
    : QWidget(parent)
    , m_dados(dados ? dados : dmGeral_2019)
{
    setObjectName(QStringLiteral("frmGeraArquivoTXT2019"));
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Gerar Arquivos para o SIGFIS"));
    frmGeraArquivoTXT2019 = this;
    if (!m_dados)
        throw std::logic_error("generator form without its data module");
    montaTela();
    _DmPermissao = new TDmPermissao(this);
    m_dados->setObservador(this);
}

TfrmGeraArquivoTXT2019::~TfrmGeraArquivoTXT2019()
{
    if (m_dados && m_dados->observador() == this)
        m_dados->setObservador(nullptr);
    if (frmGeraArquivoTXT2019 == this)
        frmGeraArquivoTXT2019 = nullptr;
}

// ---------------------------------------------------------------------------
// Building the window

void TfrmGeraArquivoTXT2019::montaTela()
{
    PTitulo = rotulo(QStringLiteral("PTitulo"), QStringLiteral("S I G F I S  -  "), this);
    QFont titulo = PTitulo->font();
    titulo.setPointSize(titulo.pointSize() + 6);
    titulo.setBold(true);
    PTitulo->setFont(titulo);

    PageGeral = new QTabWidget(this);
    PageGeral->setObjectName(QStringLiteral("PageGeral"));
    TabGeracao = montaPaginaGeracao();
    TabErros = montaPaginaErros();
    TabEscolha = montaPaginaEscolha();
    TabSQL = new QWidget;
    TabSQL->setObjectName(QStringLiteral("TabSQL"));
    Memo1 = new QPlainTextEdit(TabSQL);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setReadOnly(true);
    (new QVBoxLayout(TabSQL))->addWidget(Memo1);
    PageGeral->addTab(TabGeracao, QStringLiteral("Geração de Arquivos"));
    PageGeral->addTab(TabErros, QStringLiteral("Log de Erros"));
    PageGeral->addTab(TabEscolha, QStringLiteral("Escolha os TXTs"));
    PageGeral->addTab(TabSQL, QStringLiteral("SQL dos Arquivos"));

    BtnImportar = new QPushButton(QStringLiteral("Lista de Arquivos Gerados"), this);
    BtnImportar->setObjectName(QStringLiteral("BtnImportar"));
    BtnImportar->setToolTip(QStringLiteral("Aqui lista os arquivos gerados pelo sistema."));
    BtnImportar->setEnabled(false);
    BtnGeraXLS = new QPushButton(QStringLiteral("Gerar Arquivos XLS"), this);
    BtnGeraXLS->setObjectName(QStringLiteral("BtnGeraXLS"));
    BtnGeraArq = new QPushButton(QStringLiteral("Gerar Arquivos TXT"), this);
    BtnGeraArq->setObjectName(QStringLiteral("BtnGeraArq"));
    BitParar = new QPushButton(QStringLiteral("Fechar"), this);
    BitParar->setObjectName(QStringLiteral("BitParar"));
    connect(BtnImportar, &QPushButton::clicked, this, &TfrmGeraArquivoTXT2019::BtnImportarClick);
    connect(BtnGeraArq, &QPushButton::clicked, this, &TfrmGeraArquivoTXT2019::BtnGeraArqClick);
    connect(BitParar, &QPushButton::clicked, this, &TfrmGeraArquivoTXT2019::BitPararClick);
    connect(BtnGeraXLS, &QPushButton::clicked, this, [this] {
        if (aoGerarXLS)
            aoGerarXLS();
        else
            showMessage(Atencao, QStringLiteral("Gerador de planilhas ainda não disponível."),
                        MessageIcon::Information);
    });

    auto *barra = new QHBoxLayout;
    barra->addWidget(BtnImportar);
    barra->addStretch();
    barra->addWidget(BtnGeraXLS);
    barra->addWidget(BtnGeraArq);
    barra->addWidget(BitParar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PTitulo);
    layout->addWidget(PageGeral, 1);
    layout->addLayout(barra);
}

QWidget *TfrmGeraArquivoTXT2019::montaPaginaGeracao()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabGeracao"));
    PEscolhas = new QWidget(pagina);
    PEscolhas->setObjectName(QStringLiteral("PEscolhas"));

    EdNome = edicao(QStringLiteral("EdNome"), PEscolhas);
    EdCPF = edicao(QStringLiteral("EdCPF"), PEscolhas);
    EdCPF->setToolTip(QStringLiteral("Informe um CPF válido."));
    EvDtInicio = new TEvDateEdit(PEscolhas);
    EvDtInicio->setObjectName(QStringLiteral("EvDtInicio"));
    EvDtInicio->setToolTip(QStringLiteral("Informar a Data de Inicio do Mandato do Ordenador/Responsável"));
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
    CboMes->setCurrentIndex(-1);
    connect(CboMes, &QComboBox::activated, this, [this] { CboMesChange(); });
    EdCaminho = edicao(QStringLiteral("EdCaminho"), PEscolhas);
    EdCaminho->setToolTip(QStringLiteral("Local onde os arquivos serão salvos"));
    BtnAbrir = botaoPesquisa(QStringLiteral("BtnAbrir"), PEscolhas);
    connect(BtnAbrir, &QToolButton::clicked, this, &TfrmGeraArquivoTXT2019::BtnAbrirClick);
    EdUnidade = edicao(QStringLiteral("EdUnidade"), PEscolhas);
    EdUnidade->setToolTip(QStringLiteral("Informe a Unidade Gestora desta geração.\n\nObs.: Esta informação é "
                                         "parametrizada em \nRelacionamentos > Entidades Contábeis"));
    EdEmpresa = edicao(QStringLiteral("EdEmpresa"), PEscolhas);
    LblNome = rotulo(QStringLiteral("LblNome"), QString(), PEscolhas);
    BtnEntidade = botaoPesquisa(QStringLiteral("BtnEntidade"), PEscolhas);
    connect(BtnEntidade, &QToolButton::clicked, this, &TfrmGeraArquivoTXT2019::BtnEntidadeClick);
    connect(EdEmpresa, &QLineEdit::editingFinished, this, &TfrmGeraArquivoTXT2019::EdEmpresaExit);
    EdDestino = edicao(QStringLiteral("EdDestino"), PEscolhas);
    EdDestino->setToolTip(QStringLiteral("Informe a Unidade Destino para as licitações quando a Entidade contabil\n"
                                         "for diferente de \"1\"."));
    LabNomeDestino = rotulo(QStringLiteral("LabNomeDestino"), QString(), PEscolhas);
    BtnDestino = botaoPesquisa(QStringLiteral("BtnDestino"), PEscolhas);
    connect(BtnDestino, &QToolButton::clicked, this, &TfrmGeraArquivoTXT2019::BtnDestinoClick);
    connect(EdDestino, &QLineEdit::editingFinished, this, &TfrmGeraArquivoTXT2019::EdDestinoExit);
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
    ChContrato =
        caixa(QStringLiteral("ChContrato"), QStringLiteral("Não Exportar Nº de Contrato nos Empenhos"), PEscolhas);
    ChCheio = caixa(QStringLiteral("ChCheio"), QStringLiteral("Mostrar Somente os Arquivos Preenchidos"), PEscolhas);
    ChCheio->setToolTip(QStringLiteral("Se checado, determina que só mostre na tela os arquivos realmente gerados \n"
                                       "com registros. Os arquivos vazios ou não utilizados na geração, serão "
                                       "ocultados \nda tela."));
    CheckFazFiltroDataDiario = caixa(QStringLiteral("CheckFazFiltroDataDiario"),
                                     QStringLiteral("Gerar somente registro do Mês (ContaCont)"), PEscolhas);
    CkPartir01 =
        caixa(QStringLiteral("CkPartir01"), QStringLiteral("Gerar Atos Jurídicos a partir de 01/01"), PEscolhas);
    CkPartir01->setToolTip(QStringLiteral("Se marcado, os arquivos de Atos Jurídicos serão gerados a partir da data "
                                          "01/01 até o final do mês de referência."));
    ChCNPJ = caixa(QStringLiteral("ChCNPJ"), QStringLiteral("Exportar Apenas Registros CPF/CNPJ Válido"), PEscolhas);
    ChCNPJ->hide();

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
    auto *chaves = new QVBoxLayout;
    for (QWidget *w : std::initializer_list<QWidget *>{ChRelaciona, ChLicitacao, ChContrato, ChCheio,
                                                       CheckFazFiltroDataDiario, CkPartir01, RgLicit, RgContr})
        chaves->addWidget(w);
    auto *escolhas = new QHBoxLayout(PEscolhas);
    escolhas->addLayout(form, 2);
    escolhas->addLayout(chaves, 1);

    LstArqs = new QTreeWidget(pagina);
    LstArqs->setObjectName(QStringLiteral("LstArqs"));
    LstArqs->setRootIsDecorated(false);
    LstArqs->setHeaderLabels({QStringLiteral("Arquivo"), QStringLiteral("Tipo de Arquivo"), QStringLiteral("Registros"),
                              QStringLiteral("Data"), QStringLiteral("Tamanho"), QStringLiteral("Status")});
    connect(LstArqs, &QTreeWidget::itemDoubleClicked, this, [this] { LstArqsDblClick(); });

    auto *legenda = new QHBoxLayout;
    const QStringList palavras{QStringLiteral("Sendo Preenchido"), QStringLiteral("Gerado com Sucesso"),
                               QStringLiteral("Dados incorretos no arquivo"),
                               QStringLiteral("Nenhuma Informação Encontrada"), QStringLiteral("Não Gerado")};
    for (int i = 0; i < palavras.size(); ++i) {
        auto *icone = new QLabel(pagina);
        icone->setPixmap(iconeEstado(i).pixmap(16, 16));
        legenda->addWidget(icone);
        legenda->addWidget(new QLabel(palavras[i], pagina));
    }
    legenda->addStretch();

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
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(PEscolhas);
    layout->addWidget(LstArqs, 1);
    layout->addLayout(legenda);
    layout->addWidget(GTodos);
    layout->addWidget(GParte);
    layout->addLayout(rodape);
    return pagina;
}

QWidget *TfrmGeraArquivoTXT2019::montaPaginaErros()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabErros"));
    auto *titulo = new QLabel(QStringLiteral("Log de Erros"), pagina);
    QFont f = titulo->font();
    f.setBold(true);
    titulo->setFont(f);
    ComboFiltroErro = new QComboBox(pagina);
    ComboFiltroErro->setObjectName(QStringLiteral("ComboFiltroErro"));
    ComboFiltroErro->addItems(
        {QStringLiteral("Erros"), QStringLiteral("Advertências"), QStringLiteral("Erros e Advertências"), QString()});
    ComboFiltroErro->setCurrentIndex(2);
    ComboXML = new QComboBox(pagina);
    ComboXML->setObjectName(QStringLiteral("ComboXML"));
    ComboXML->addItem(QStringLiteral("TODOS"));
    connect(ComboFiltroErro, &QComboBox::currentIndexChanged, this, [this] { ComboFiltroErroChange(); });
    connect(ComboXML, &QComboBox::currentIndexChanged, this, [this] { ComboFiltroErroChange(); });

    m_modeloErros = new data::DataSetModel(m_dados->cdsXML_Erros, this);
    m_modeloErros->setEditable(false);
    DBGridLog = new QTableView(pagina);
    DBGridLog->setObjectName(QStringLiteral("DBGridLog"));
    DBGridLog->setModel(m_modeloErros);
    DBGridLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGridLog->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGridLog->verticalHeader()->hide();
    DBGridLog->horizontalHeader()->setSectionsClickable(true);
    DBGridLog->horizontalHeader()->setStyleSheet(
        QStringLiteral("QHeaderView::section { color: white; background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                       "stop:0 #2a9d9d, stop:1 #136e6e); }"));
    DBGridLog->installEventFilter(this);
    connect(DBGridLog->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int coluna) {
        const int campo = m_modeloErros->fieldIndexOfColumn(coluna);
        if (campo >= 0)
            OrdenaGrid(m_dados->cdsXML_Erros, m_dados->cdsXML_Erros->field(campo).fieldName());
    });
    connect(DBGridLog, &QTableView::clicked, this, [this](const QModelIndex &i) { mostraTextoCelula(i); });
    connect(m_modeloErros, &QAbstractItemModel::modelReset, this, [this] { configuraGradeErros(); });
    Memo3 = new QPlainTextEdit(pagina);
    Memo3->setObjectName(QStringLiteral("Memo3"));
    Memo3->setReadOnly(true);
    Memo3->setMaximumHeight(90);
    BtnVisualizar = new QPushButton(QStringLiteral("Imprimir"), pagina);
    BtnVisualizar->setObjectName(QStringLiteral("BtnVisualizar"));
    connect(BtnVisualizar, &QPushButton::clicked, this, &TfrmGeraArquivoTXT2019::BtnVisualizarClick);

    auto *filtros = new QHBoxLayout;
    filtros->addWidget(new QLabel(QStringLiteral("Filtrar por: "), pagina));
    filtros->addWidget(ComboFiltroErro);
    filtros->addWidget(new QLabel(QStringLiteral("Arquivos:"), pagina));
    filtros->addWidget(ComboXML);
    filtros->addStretch();
    auto *barra = new QHBoxLayout;
    barra->addStretch();
    barra->addWidget(BtnVisualizar);
    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(titulo);
    layout->addLayout(filtros);
    layout->addWidget(DBGridLog, 1);
    layout->addWidget(Memo3);
    layout->addLayout(barra);
    configuraGradeErros();
    return pagina;
}

QWidget *TfrmGeraArquivoTXT2019::montaPaginaEscolha()
{
    auto *pagina = new QWidget;
    pagina->setObjectName(QStringLiteral("TabEscolha"));
    auto *titulo = new QLabel(QStringLiteral("Escolha de Arquivos TXT a serem gerados."), pagina);
    CheckTXT = new QListWidget(pagina);
    CheckTXT->setObjectName(QStringLiteral("CheckTXT"));
    CheckTXT->setFlow(QListView::TopToBottom);
    CheckTXT->setWrapping(true);
    CheckTXT->setResizeMode(QListView::Adjust);
    CheckTXT->setUniformItemSizes(true);
    auto *grupos = new QGroupBox(QStringLiteral("Grupos de Arquivos"), pagina);
    CkContab = caixa(QStringLiteral("CkContab"), QStringLiteral("Contábil"), grupos);
    CkFinan = caixa(QStringLiteral("CkFinan"), QStringLiteral("Financeiro"), grupos);
    CkObra = caixa(QStringLiteral("CkObra"), QStringLiteral("Obras"), grupos);
    CkRAP = caixa(QStringLiteral("CkRAP"), QStringLiteral("Restos a Pagar"), grupos);
    CkAtosJuri = caixa(QStringLiteral("CkAtosJuri"), QStringLiteral("Atos Jurídicos"), grupos);
    CkAd = caixa(QStringLiteral("CkAd"), QStringLiteral("Adjudicações"), grupos);
    auto *lg = new QHBoxLayout(grupos);
    for (QCheckBox *c : {CkContab, CkFinan, CkObra, CkRAP, CkAtosJuri, CkAd}) {
        c->setChecked(true);
        lg->addWidget(c);
        connect(c, &QCheckBox::toggled, this, [this] { MontaListaArquivos(); });
    }
    CheckBoxTXT = caixa(QStringLiteral("CheckBoxTXT"), QStringLiteral("Marcar/Desmarcar Todos."), pagina);
    CheckBoxTXT->setChecked(true);
    connect(CheckBoxTXT, &QCheckBox::clicked, this, [this] { CheckBoxTXTClick(); });

    // Before any group changes the list holds every group's names and the
    // payroll file of the positions.
    for (Grupo2019 g : gruposEmOrdem())
        CheckTXT->addItems(listaDoGrupo(g));
    CheckTXT->addItem(itemCargo2019());
    CheckBoxTXTClick();

    auto *layout = new QVBoxLayout(pagina);
    layout->addWidget(titulo);
    layout->addWidget(CheckTXT, 1);
    layout->addWidget(grupos);
    layout->addWidget(CheckBoxTXT);
    return pagina;
}

void TfrmGeraArquivoTXT2019::configuraGradeErros()
{
    data::ClientDataSet *erros = m_dados->cdsXML_Erros;
    auto titulo = [erros](const QString &campo, const QString &texto) {
        if (data::Field *f = erros->findField(campo))
            f->setDisplayLabel(texto);
    };
    if (data::Field *f = erros->findField(QStringLiteral("SOLUCAO")); f && f->visible()) {
        f->setVisible(false);
        m_modeloErros->setDataSet(erros);
        return; // the reset calls back here
    }
    titulo(QStringLiteral("STATUS"), QStringLiteral("..."));
    titulo(QStringLiteral("ID"), QStringLiteral("CHAVE"));
    titulo(QStringLiteral("CORRIGIR"), QStringLiteral("SOLUÇÃO"));
    const int status = m_modeloErros->columnOfField(QStringLiteral("STATUS"));
    if (status >= 0) {
        DBGridLog->setItemDelegateForColumn(status, new DelegateNivel(DBGridLog));
        QHeaderView *h = DBGridLog->horizontalHeader();
        if (h->visualIndex(status) != 0)
            h->moveSection(h->visualIndex(status), 0);
        h->resizeSection(status, 28);
    }
}

// ---------------------------------------------------------------------------
// Showing and closing

void TfrmGeraArquivoTXT2019::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!e->spontaneous())
        FormShow();
}

void TfrmGeraArquivoTXT2019::closeEvent(QCloseEvent *e)
{
    // The run processes window events while it works: closing the form
    // under it is refused.
    if (m_dados->emExecucao()) {
        e->ignore();
        return;
    }
    GravaINI();
    e->accept();
}

bool TfrmGeraArquivoTXT2019::modoDesenvolvedor() const
{
    return (dm && dm->AbreDesenv) || QFile::exists(pastaPrograma() + QStringLiteral("kvo_debug.config")) ||
           QFile::exists(QStringLiteral("C:\\BRAMONTE\\QIRA_8\\kvo_debug.config"));
}

void TfrmGeraArquivoTXT2019::FormShow()
{
    LabUsuario->setText(UsuarioWindows().toLower() + u'-' + NumeroSerieVolume(DiretorioWindows().left(3)).left(3));
    PageGeral->setCurrentWidget(TabGeracao);
    PageGeral->setTabVisible(PageGeral->indexOf(TabSQL), false);
    PageGeral->setTabVisible(PageGeral->indexOf(TabErros), false);

    Mexer = dm->Conexao->selectValue(QStringLiteral("SELECT MEXER FROM CADCLI"), {}).toString().trimmed();
    PTitulo->setText(QStringLiteral("S I G F I S  -  ") + Mexer);

    const ConfiguracaoGerador c = ConfiguracaoGerador::le();
    if (!c.nome.isEmpty())
        EdNome->setText(c.nome);
    EdCPF->setText(c.cpf);
    EvDtInicio->setDateText(c.data);
    EdCaminho->setText(c.caminho);
    EdUnidade->setText(c.unidade);
    EdEmpresa->setText(c.codEntidade);
    LblNome->setText(c.nomeEntidade);
    CboMes->setCurrentIndex(c.comboMes >= -1 && c.comboMes < CboMes->count() ? c.comboMes : -1);
    EdDestino->setText(c.codDestino);
    LabNomeDestino->setText(c.nomeDestino);
    ChCheio->setChecked(c.cheio);
    ChLicitacao->setChecked(c.chLicitacao);
    ChContrato->setChecked(c.chContrato);
    ChRelaciona->setChecked(c.relaciona);
    CheckFazFiltroDataDiario->setChecked(c.contaContMes);
    if (QAbstractButton *b = RgContrItens->button(c.rgContr))
        b->setChecked(true);
    if (QAbstractButton *b = RgLicitItens->button(c.rgLicit))
        b->setChecked(true);
    const bool grupos[] = {c.ckContab, c.ckFinan, c.ckObra, c.ckRap, c.ckAtosJuri, c.ckAd};
    QCheckBox *caixas[] = {CkContab, CkFinan, CkObra, CkRAP, CkAtosJuri, CkAd};
    for (int i = 0; i < 6; ++i) {
        const QSignalBlocker b(caixas[i]);
        caixas[i]->setChecked(grupos[i]);
    }
    CkPartir01->setChecked(c.ckPartir01);
    MontaListaArquivos();

    _DmPermissao->InserePermissao();
    AplicaPermissoes();

    if (modoDesenvolvedor()) {
#ifdef Q_OS_WIN
        EdCaminho->setText(QStringLiteral("C:\\KVO_QZ\\"));
#endif
        PageGeral->setTabVisible(PageGeral->indexOf(TabSQL), true);
    }
}

void TfrmGeraArquivoTXT2019::GravaINI()
{
    ConfiguracaoGerador c;
    c.nome = EdNome->text();
    c.cpf = EdCPF->text();
    c.data = EvDtInicio->text();
    c.caminho = EdCaminho->text();
    c.unidade = EdUnidade->text();
    c.codEntidade = EdEmpresa->text();
    c.nomeEntidade = LblNome->text();
    c.comboMes = CboMes->currentIndex();
    c.codDestino = EdDestino->text();
    c.nomeDestino = LabNomeDestino->text();
    c.cheio = ChCheio->isChecked();
    c.chLicitacao = ChLicitacao->isChecked();
    c.chContrato = ChContrato->isChecked();
    c.relaciona = ChRelaciona->isChecked();
    c.contaContMes = CheckFazFiltroDataDiario->isChecked();
    c.rgContr = RgContrItens->checkedId();
    c.rgLicit = RgLicitItens->checkedId();
    c.ckContab = CkContab->isChecked();
    c.ckFinan = CkFinan->isChecked();
    c.ckObra = CkObra->isChecked();
    c.ckRap = CkRAP->isChecked();
    c.ckAtosJuri = CkAtosJuri->isChecked();
    c.ckAd = CkAd->isChecked();
    c.ckPartir01 = CkPartir01->isChecked();
    if (!c.grava())
        showMessage(Atencao,
                    QStringLiteral("Não foi possível gravar as escolhas no arquivo \"%1\".")
                        .arg(ConfiguracaoGerador::arquivo()),
                    MessageIcon::Warning);
}

// ---------------------------------------------------------------------------
// File choice and rights

void TfrmGeraArquivoTXT2019::CheckBoxTXTClick()
{
    for (int i = 0; i < CheckTXT->count(); ++i) {
        QListWidgetItem *item = CheckTXT->item(i);
        if (itemDesabilitado(item->text())) {
            item->setFlags(item->flags() & ~(Qt::ItemIsEnabled | Qt::ItemIsUserCheckable));
            item->setCheckState(Qt::Unchecked);
        } else {
            item->setFlags(item->flags() | Qt::ItemIsEnabled | Qt::ItemIsUserCheckable);
            item->setCheckState(CheckBoxTXT->isChecked() ? Qt::Checked : Qt::Unchecked);
        }
    }
}

void TfrmGeraArquivoTXT2019::MontaListaArquivos()
{
    CheckTXT->clear();
    const std::pair<QCheckBox *, Grupo2019> grupos[] = {
        {CkContab, Grupo2019::Contabil},  {CkFinan, Grupo2019::Financeiro},       {CkObra, Grupo2019::Obras},
        {CkRAP, Grupo2019::RestosAPagar}, {CkAtosJuri, Grupo2019::AtosJuridicos}, {CkAd, Grupo2019::Adjudicacoes}};
    for (const auto &[caixaGrupo, grupo] : grupos)
        if (caixaGrupo->isChecked())
            CheckTXT->addItems(listaDoGrupo(grupo));
    CheckBoxTXTClick();
}

void TfrmGeraArquivoTXT2019::AplicaPermissoes()
{
    if (SessaoLogin == u"MASTER")
        return;
    QCheckBox *todas[] = {CkContab, CkFinan, CkObra, CkRAP, CkAtosJuri, CkAd};
    std::vector<std::unique_ptr<QSignalBlocker>> bloqueios;
    for (QCheckBox *c : todas) {
        bloqueios.push_back(std::make_unique<QSignalBlocker>(c));
        c->setChecked(false);
        c->setEnabled(false);
    }
    auto libera = [](QCheckBox *c) {
        c->setEnabled(true);
        c->setChecked(true);
    };
    if (_DmPermissao->Verifica_permissao(QStringLiteral("CONTAS")))
        for (QCheckBox *c : {CkContab, CkFinan, CkObra, CkRAP, CkAtosJuri})
            libera(c);
    if (_DmPermissao->Verifica_permissao(QStringLiteral("COMPRAS")))
        for (QCheckBox *c : {CkAtosJuri, CkAd})
            libera(c);
    bloqueios.clear();
    MontaListaArquivos();
}

// ---------------------------------------------------------------------------
// Choices

void TfrmGeraArquivoTXT2019::CboMesChange()
{
    // The period follows the month item when the run's context is built.
}

void TfrmGeraArquivoTXT2019::avisoUnidadeGestora()
{
    showMessage(Atencao,
                QStringLiteral("Antes de Gerar os Arquivos Certifique-se que os Relacionamentos da \"Unidade "
                               "Gestora\"\rEstão Corretos e de Acordo Com os Códigos do S I G F I S!\r\rPara isso "
                               "Utilize o Menu:\r   > Relacionamento\r   >> Entidades Contábeis (QIRA - SIGFIS)"),
                MessageIcon::Warning);
}

void TfrmGeraArquivoTXT2019::preencheEntidade(const data::DataSet &linha)
{
    auto texto = [&linha](const char *campo) {
        const data::Field *f = linha.findField(QString::fromLatin1(campo));
        return f ? f->asString() : QString();
    };
    EdEmpresa->setText(texto("EMPRESA"));
    LblNome->setText(texto("NOME"));
    if (!texto("NOME_AUTORID").trimmed().isEmpty())
        EdNome->setText(texto("NOME_AUTORID"));
    if (!texto("CPF_AUTORID").trimmed().isEmpty())
        EdCPF->setText(SoNumeros(texto("CPF_AUTORID")));
    if (const data::Field *f = linha.findField(QStringLiteral("INIMANDATO_AUTORIDADE")); f && !f->isNull())
        EvDtInicio->setDate(f->asDate());
    const QString unidade = texto("CODAUDESP").trimmed();
    if (!unidade.isEmpty())
        EdUnidade->setText(unidade);
    else
        avisoUnidadeGestora();
}

void TfrmGeraArquivoTXT2019::BtnEntidadeClick()
{
    TFrmPesquisaEmpresa pesquisa(this);
    data::ClientDataSet *cds = pesquisa.cdsLocEmpresa;
    if (_DmPermissao->Verifica_Permissao_Entidade()) {
        const ConsultaSql c = _DmPermissao->Get_Select_Entidade(QString());
        cds->setCommandText(c.sql);
        cds->params() = c.parametros;
        cds->open();
        cds->setIndexFieldNames(QStringLiteral("NOME"));
        cds->first();
    } else {
        cds->setCommandText(QStringLiteral("SELECT EMPRESA, NOME, CODAUDESP, NOME_AUTORID, CPF_AUTORID, "
                                           "INIMANDATO_AUTORIDADE FROM TABEMPRESA ORDER BY NOME"));
    }
    if (pesquisa.exec() == mrOk && cds->isActive() && !cds->isEmpty())
        preencheEntidade(*cds);
    EdEmpresa->setFocus();
}

void TfrmGeraArquivoTXT2019::EdEmpresaExit()
{
    EdDestino->clear();
    LabNomeDestino->clear();
    const QString entidade = EdEmpresa->text().trimmed();
    if (entidade.isEmpty()) {
        LblNome->clear();
        return;
    }
    bool achou = false;
    if (valorEntidade(entidade).isValid()) {
        data::SqlQuery q(dm->Conexao);
        if (_DmPermissao->Verifica_Permissao_Entidade()) {
            const ConsultaSql c = _DmPermissao->Get_Select_Entidade(entidade);
            q.setSql(c.sql);
            q.params() = c.parametros;
        } else {
            q.setSql(QStringLiteral("SELECT * FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"));
            q.setParam(QStringLiteral("EMPRESA"), valorEntidade(entidade));
        }
        q.open();
        if (!q.eof()) {
            achou = true;
            preencheEntidade(q);
        }
        q.close();
    }
    if (!achou) {
        EdEmpresa->clear();
        BtnEntidadeClick();
    }
}

void TfrmGeraArquivoTXT2019::BtnDestinoClick()
{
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

void TfrmGeraArquivoTXT2019::EdDestinoExit()
{
    const QString destino = EdDestino->text().trimmed();
    if (destino.isEmpty()) {
        LabNomeDestino->clear();
        return;
    }
    const QVariant nome =
        valorEntidade(EdEmpresa->text()).isValid()
            ? dm->Conexao->selectValue(
                  QStringLiteral("SELECT DESTI FROM DESTINO WHERE EMPRESA = :EMPRESA AND COD = :COD"),
                  {{QStringLiteral("EMPRESA"), valorEntidade(EdEmpresa->text())}, {QStringLiteral("COD"), destino}})
            : QVariant();
    if (nome.isValid())
        LabNomeDestino->setText(nome.toString());
    else
        BtnDestinoClick();
}

void TfrmGeraArquivoTXT2019::BtnAbrirClick()
{
    QString pasta = chooseFolder(QStringLiteral("Salvo Arquivos em"), EdCaminho->text());
    if (pasta.isEmpty())
        return;
    if (!pasta.endsWith(QDir::separator()) && !pasta.endsWith(u'/'))
        pasta += QDir::separator();
    EdCaminho->setText(pasta);
}

bool TfrmGeraArquivoTXT2019::eventFilter(QObject *objeto, QEvent *e)
{
    if (e->type() == QEvent::KeyPress) {
        const auto *k = static_cast<QKeyEvent *>(e);
        if (objeto == DBGridLog)
            return QWidget::eventFilter(objeto, e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter || k->key() == Qt::Key_Down) {
            moveFoco(true);
            return true;
        }
        if (k->key() == Qt::Key_Up) {
            moveFoco(false);
            return true;
        }
    } else if (e->type() == QEvent::KeyRelease && objeto == DBGridLog) {
        mostraTextoCelula(DBGridLog->currentIndex());
    }
    return QWidget::eventFilter(objeto, e);
}

void TfrmGeraArquivoTXT2019::moveFoco(bool avancar)
{
    focusNextPrevChild(avancar);
}

// ---------------------------------------------------------------------------
// The run

void TfrmGeraArquivoTXT2019::PassaFiltros()
{
    TFiltroTela &f = m_dados->_FiltrosTela;
    f = TFiltroTela();
    f._Empresa = EdEmpresa->text().trimmed().toInt();
    f._CboMes = CboMes->currentIndex() + 1;
    f._EdCaminho = EdCaminho->text();
    f._EdNome = EdNome->text();
    f._EdCPF = EdCPF->text();
    f._EdUnidade = EdUnidade->text();
    f._EdDestino = EdDestino->text();
    f._LblNome = LblNome->text();
    f._EvDtInicio = EvDtInicio->date();
    f._ChRelaciona = ChRelaciona->isChecked();
    f._ChLicitacao = ChLicitacao->isChecked();
    f._ChContrato = ChContrato->isChecked();
    f._ChCheio = ChCheio->isChecked();
    f._CheckFazFiltroDataDiario = CheckFazFiltroDataDiario->isChecked();
    f._ChCNPJ = false;
    f._CampoLicit = RgLicitItens->checkedId() == 1 ? CampoLicitacao::Processo : CampoLicitacao::Proclic;
    f._CampoContrato = RgContrItens->checkedId() == 1 ? CampoContrato::Numero : CampoContrato::Contrato;
    for (int i = 0; i < CheckTXT->count(); ++i)
        f._CheckTXT.append({CheckTXT->item(i)->text(), CheckTXT->item(i)->checkState() == Qt::Checked});
    f._CkPartir01 = CkPartir01->isChecked();
}

void TfrmGeraArquivoTXT2019::BtnGeraArqClick()
{
    if (m_dados->emExecucao())
        return;
    PageGeral->setCurrentWidget(TabGeracao);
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
    if (TextoVazio(RemoveEspacos(EdCaminho->text()))) {
        showMessage(Atencao, QStringLiteral("Informe o caminho onde os arquivos seräo gerados!"), MessageIcon::Warning);
        BtnAbrirClick();
        return;
    }
    if (!QFileInfo(EdCaminho->text()).isDir()) {
        showMessage(Atencao, QStringLiteral("Local onde o Arquivo será gerado Inexistente!"), MessageIcon::Warning);
        BtnAbrirClick();
        return;
    }
    if (EdEmpresa->text().isEmpty()) {
        showMessage(Atencao, QStringLiteral("Escolha uma Entidade Contábil!"), MessageIcon::Information);
        EdEmpresa->setFocus();
        return;
    }
    if (EdEmpresa->text().trimmed() != u"1" && TextoVazio(EdDestino->text())) {
        showMessage(Atencao, QStringLiteral("Escolha uma Unidade de Destino!"), MessageIcon::Information);
        EdDestino->setFocus();
        return;
    }
    if (EdUnidade->text().isEmpty()) {
        avisoUnidadeGestora();
        EdUnidade->setFocus();
        return;
    }
    // The run's context reads the client record and the entity's journal
    // lock once; the run works on the same reading.
    PassaFiltros();
    const ContextoGeracao contexto = montaContexto(*dm->Conexao, Leiaute::L2019, m_dados->_FiltrosTela);
    const QDate trava = contexto.travaDiario;
    if (trava.isValid() && trava.year() < contexto.exercicio) {
        Mensagem(QStringLiteral("A Data da Trava do Diário está fora do exercício atual.") + QuebraLinha() +
                     QStringLiteral("Data da Trava Diário: ") + QLocale().toString(trava, QLocale::ShortFormat),
                 TipoDialogo::Aviso);
        return;
    }
    const QString morvix = RetornaCaminho(QStringLiteral("TD"));
    const QString atualize =
        QStringLiteral("\rFaça uma Atualização do Módulo \"Arquivos Auxiliares - Morvix\", antes de Continuar!");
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
    if (!dm->Conexao->selectValue(QStringLiteral("SELECT FIRST 1 1 FROM CONPLA_KVO WHERE CODIGO_KVO IS NOT NULL"), {})
             .isValid()) {
        showMessage(Atencao,
                    QStringLiteral("Correlação do Plano de Contas desatualizado!\rO sistema tentará atualizar "
                                   "automaticamente.\rClique em SALVAR ao final da correlação."),
                    MessageIcon::Warning);
        if (abreRelacionamentoPlano)
            abreRelacionamentoPlano(this);
    }

    PEscolhas->setEnabled(false);
    TabEscolha->setEnabled(false);
    const ResultadoGeracao resultado = m_dados->GERAR_ARQUIVOS(contexto);
    PEscolhas->setEnabled(true);
    TabEscolha->setEnabled(true);
    AtualizaProgresso();
    ZeraProgresso();
    configuraGradeErros();
    mostraResultado(resultado);
}

void TfrmGeraArquivoTXT2019::fimDaExecucao(bool comErro)
{
    BtnGeraArq->setEnabled(true);
    BtnGeraXLS->setEnabled(true);
    const int erros = PageGeral->indexOf(TabErros);
    if (comErro) {
        PageGeral->setTabVisible(erros, true);
        PageGeral->setCurrentWidget(TabErros);
        BtnVisualizar->setEnabled(true);
        BtnVisualizar->show();
    } else {
        PageGeral->setCurrentWidget(TabGeracao);
        PageGeral->setTabVisible(erros, false);
        BtnVisualizar->hide();
    }
}

void TfrmGeraArquivoTXT2019::mostraResultado(ResultadoGeracao resultado)
{
    switch (resultado) {
    case ResultadoGeracao::ComErros:
        showMessage(Atencao, QStringLiteral("Arquivos Gerados Com Erro, Clique em Visualizar Erros para Conferir!"),
                    MessageIcon::Warning);
        fimDaExecucao(true);
        BtnImportar->setEnabled(false);
        return;
    case ResultadoGeracao::Sucesso: {
        QString texto = QStringLiteral("Operação Concluida com Sucesso!\r\rArquivos Gerados em: ") + EdCaminho->text();
        if (m_dados->arquivosSemGerador() > 0)
            texto += QStringLiteral("\r\rArquivos não gerados (gerador ainda não disponível): ") +
                     QString::number(m_dados->arquivosSemGerador());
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
                        QLocale().toString(m_dados->dataTrava(), QLocale::ShortFormat),
                    MessageIcon::Warning);
        break;
    case ResultadoGeracao::Falhou:
        showMessage(Atencao,
                    QStringLiteral("A geração dos arquivos foi interrompida por um erro no arquivo \"%1\", que não foi "
                                   "gravado.")
                        .arg(m_dados->arquivoComFalha()),
                    MessageIcon::Warning);
        break;
    }
    fimDaExecucao(m_dados->ComErro);
    BtnImportar->setEnabled(false);
}

void TfrmGeraArquivoTXT2019::AtualizaProgresso()
{
    GTodos->setRange(0, std::max(1, m_dados->_GTodosMaximum));
    GTodos->setValue(std::min(m_dados->_GtodosPosition, GTodos->maximum()));
    if (m_dados->_GPartesMaximum > 0) {
        GParte->setRange(0, m_dados->_GPartesMaximum);
        GParte->setValue(std::min(m_dados->_GPartesPosition, m_dados->_GPartesMaximum));
    } else if (m_dados->emExecucao()) {
        GParte->setRange(0, 0); // rows are streamed: their count is not known ahead
    }
    repaint();
    QCoreApplication::processEvents();
}

void TfrmGeraArquivoTXT2019::ZeraProgresso()
{
    GTodos->setRange(0, 1);
    GTodos->setValue(0);
    GParte->setRange(0, 1);
    GParte->setValue(0);
    repaint();
    QCoreApplication::processEvents();
}

void TfrmGeraArquivoTXT2019::BitPararClick()
{
    if (BitParar->text() == u"Cancelar" && m_dados->emExecucao())
        m_dados->solicitaParada();
    else
        close();
}

// ---------------------------------------------------------------------------
// The list of files

void TfrmGeraArquivoTXT2019::limpaSql()
{
    Memo1->clear();
}

void TfrmGeraArquivoTXT2019::acrescentaSql(const QString &texto)
{
    Memo1->moveCursor(QTextCursor::End);
    Memo1->insertPlainText(texto);
}

void TfrmGeraArquivoTXT2019::legendaParar(const QString &legenda)
{
    BitParar->setText(legenda);
}

void TfrmGeraArquivoTXT2019::inicioPasse()
{
    BtnGeraArq->setEnabled(false);
    BtnGeraXLS->setEnabled(false);
    BtnVisualizar->setEnabled(false);
    BtnVisualizar->hide();
}

void TfrmGeraArquivoTXT2019::status(const QString &texto)
{
    LblStatus->setText(texto);
}

void TfrmGeraArquivoTXT2019::arquivosLimpos()
{
    LstArqs->clear();
}

void TfrmGeraArquivoTXT2019::arquivoAlterado(int linha)
{
    const LinhaArquivo &l = m_dados->ListaArquivos.at(linha);
    const bool nova = linha >= LstArqs->topLevelItemCount();
    QTreeWidgetItem *item = nova ? new QTreeWidgetItem(LstArqs) : LstArqs->topLevelItem(linha);
    const QStringList textos{l.nome, l.titulo, l.registros, l.data, l.tamanho, l.status};
    for (int c = 0; c < textos.size(); ++c)
        item->setText(c, textos[c]);
    item->setIcon(0, iconeEstado(l.estado));
    item->setData(0, Qt::UserRole, l.estado);
    const QBrush fundo = l.status.endsWith(u"COM ERROS!") ? QBrush(QColor(255, 230, 230)) : QBrush();
    for (int c = 0; c < textos.size(); ++c)
        item->setBackground(c, fundo);
    if (nova) {
        LstArqs->scrollToItem(item);
        LstArqs->setCurrentItem(item);
    }
}

void TfrmGeraArquivoTXT2019::arquivoRemovido(int linha)
{
    delete LstArqs->takeTopLevelItem(linha);
}

void TfrmGeraArquivoTXT2019::contadorErros(const QString &texto)
{
    LabContaErros->setText(texto);
}

void TfrmGeraArquivoTXT2019::arquivoComErro(const QString &nome)
{
    ComboXML->addItem(nome);
}

void TfrmGeraArquivoTXT2019::progresso()
{
    AtualizaProgresso();
}

void TfrmGeraArquivoTXT2019::gravaConfiguracao()
{
    GravaINI();
}

void TfrmGeraArquivoTXT2019::LstArqsDblClick()
{
    try {
        QTreeWidgetItem *item = LstArqs->currentItem();
        if (!item || item->data(0, Qt::UserRole).toInt() == NenhumaInformacao)
            return;
        const QString caminho =
            EdCaminho->text() + pastaDoMes(CboMes->currentText()) + QDir::separator() + item->text(0);
        if (!QFile::exists(caminho))
            return;
        const QString editor = IniFile::read(ArquivoQiraIni(), u"KVOQZ", u"BLOCO_NOTAS").trimmed();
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

void TfrmGeraArquivoTXT2019::BtnImportarClick()
{
    const QString pasta = m_dados->PathTXT;
    QString texto = QStringLiteral("====================== ARQUIVOS ENCONTRADOS NO DIRETORIO  "
                                   "========================================\n");
    texto += QStringLiteral("=> Local da Geração: ") + pasta + u'\n';
    texto += QString(98, u'=') + u'\n';
    texto += u'\n';
    const QFileInfoList arquivos = QDir(pasta).entryInfoList(QDir::Files, QDir::NoSort);
    for (const QFileInfo &f : arquivos) {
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

void TfrmGeraArquivoTXT2019::ComboFiltroErroChange()
{
    const QString nivel = ComboFiltroErro->currentText();
    const QString status = nivel == u"Erros"          ? QStringLiteral("E")
                           : nivel == u"Advertências" ? QStringLiteral("A")
                                                      : QString();
    const QString arquivo = ComboXML->currentText() == u"TODOS" ? QString() : ComboXML->currentText();
    m_dados->cdsXML_Erros->setFilter([status, arquivo](const data::ClientDataSet &d) {
        if (!status.isEmpty() && d.fieldByName(QStringLiteral("STATUS")).asString() != status)
            return false;
        return arquivo.isEmpty() || d.fieldByName(QStringLiteral("TIPO")).asString() == arquivo;
    });
    m_dados->cdsXML_Erros->setFiltered(true);
}

void TfrmGeraArquivoTXT2019::mostraTextoCelula(const QModelIndex &indice)
{
    if (indice.isValid())
        Memo3->setPlainText(indice.data().toString());
}

void TfrmGeraArquivoTXT2019::BtnVisualizarClick()
{
    RelatorioErros relatorio(*m_dados->cdsXML_Erros);
    {
        const auto aguarde = abreAguarde();
        data::SqlQuery cliente(dm->Conexao, QStringLiteral("SELECT CLNT1, ENDERE, CGC FROM CADCLI"));
        cliente.open();
        if (!cliente.eof())
            relatorio.defineCabecalho(cliente.fieldByName(QStringLiteral("CLNT1")).displayText(),
                                      cliente.fieldByName(QStringLiteral("ENDERE")).displayText(),
                                      cliente.fieldByName(QStringLiteral("CGC")).displayText(), Mexer);
        cliente.close();
    }
    report::printToDevice(relatorio.report(), this);
}

} // namespace kvo::filegen
