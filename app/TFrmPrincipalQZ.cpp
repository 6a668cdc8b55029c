/*
 * Builds the program's main window, fills its menu from the registered modules and opens them on a
 * click. The constructor lays out the widgets and prepares the session; the first show event then
 * applies the permissions, loads entity and exercise, and checks the script number and the
 * companion programs, closing the window when a check fails. Clicks on menu buttons go through
 * abreModulo, which gives way while a module is busy. Modules must be registered before the window
 * is built, and dm must exist before it is shown. Widgets are looked up again by object name, so
 * renaming one breaks that lookup.
 */
#include "app/TFrmPrincipalQZ.h"

#include "app/Modulos.h"
#include "core/Funcoes.h"
#include "core/Instalacao.h"
#include "core/Sessao.h"
#include "core/TDmPermissao.h"
#include "core/TEvCriptografa.h"
#include "core/Tdm.h"
#include "core/Versao.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/SqlQuery.h"
#include "core/platform/Registry.h"
#include "coreui/TFrmFundo.h"
#include "widgets/Colors.h"
#include "widgets/ComponentTag.h"
#include "widgets/FormLocking.h"
#include "widgets/TEvFocusColor.h"

#include <QApplication>
#include <QDialog>
#include <QFile>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QStatusBar>
#include <QTime>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvo {

namespace {

const QString naoDisponivel = QStringLiteral("Módulo ainda não disponível nesta versão.");
const QString tribunal = QStringLiteral("Tribunal de Contas do Estado do Quervalia");

} // namespace

TFrmPrincipalQZ::TFrmPrincipalQZ(QWidget *parent)
    : TFrmPrincipalQZ(QCoreApplication::arguments(), parent)
{}

TFrmPrincipalQZ::TFrmPrincipalQZ(const QStringList &argumentos, QWidget *parent)
    : QMainWindow(parent)
{
    setObjectName(QStringLiteral("FrmPrincipalQZ"));
    setAttribute(Qt::WA_QuitOnClose, true);
    auto *central = new QWidget(this);
    auto *vertical = new QVBoxLayout(central);
    vertical->setContentsMargins(0, 0, 0, 0);
    vertical->setSpacing(0);

    // Top band: banner, entity, exercise drawn with a shadow, and "Sair".
    auto *topo = new QWidget(central);
    topo->setObjectName(QStringLiteral("PTopo"));
    topo->setFixedHeight(64);
    topo->setAutoFillBackground(true);
    QPalette pt = topo->palette();
    pt.setColor(QPalette::Window, QColor(0x1F, 0x4E, 0x79));
    topo->setPalette(pt);
    auto *banner = new QLabel(QStringLiteral("KVO-QZ"), topo);
    banner->setObjectName(QStringLiteral("ImgBanner"));
    banner->setStyleSheet(QStringLiteral("color: white; font-size: 22px; font-weight: bold;"));
    banner->setGeometry(12, 8, 180, 48);
    LBLENTIDADE = new QLabel(QStringLiteral("..."), topo);
    LBLENTIDADE->setObjectName(QStringLiteral("LBLENTIDADE"));
    LBLENTIDADE->setStyleSheet(QStringLiteral("color: white; font-size: 14px;"));
    LBLENTIDADE->setGeometry(200, 20, 520, 24);
    LabANO1 = new QLabel(topo);
    LabANO1->setObjectName(QStringLiteral("LabANO1"));
    LabANO1->setStyleSheet(QStringLiteral("color: #3C3C3C; font-size: 24px; font-weight: bold;"));
    // The exercise is drawn twice to give the shadow: this dark copy sits 3 pixels right of and 5
    // below the white one at (730, 8). It is created first, so the white label lies on top, and
    // FormShow must give both the same text.
    LabANO1->setGeometry(733, 13, 160, 40);
    LabANO2 = new QLabel(topo);
    LabANO2->setObjectName(QStringLiteral("LabANO2"));
    LabANO2->setStyleSheet(QStringLiteral("color: white; font-size: 24px; font-weight: bold;"));
    LabANO2->setGeometry(730, 8, 160, 40);
    SpeedButton1 = new QToolButton(topo);
    SpeedButton1->setObjectName(QStringLiteral("SpeedButton1"));
    SpeedButton1->setText(QStringLiteral("Sair"));
    // Tag 99 is the value EvFocusColor1 receives as its skip tag further down; the menu buttons
    // carry it too.
    setTag(SpeedButton1, 99);
    auto *linhaTopo = new QHBoxLayout(topo);
    // Only the button is in this layout, pushed to the right edge by the stretch. The labels keep
    // the fixed positions set above.
    linhaTopo->addStretch();
    linhaTopo->addWidget(SpeedButton1);
    vertical->addWidget(topo);

    auto *corpo = new QHBoxLayout();
    corpo->setSpacing(0);
    RzMenu = new QToolBox(central);
    RzMenu->setObjectName(QStringLiteral("RzMenu"));
    RzMenu->setFixedWidth(220);
    corpo->addWidget(RzMenu);
    MdiArea = new QMdiArea(central);
    MdiArea->setObjectName(QStringLiteral("MdiArea"));
    corpo->addWidget(MdiArea, 1);
    vertical->addLayout(corpo, 1);
    setCentralWidget(central);

    // The buttons must exist before FormCreate runs, because it looks up BtnImportar by name.
    criaBotoes();
    criaBarraDeStatus();
    connect(SpeedButton1, &QToolButton::clicked, this, &TFrmPrincipalQZ::SpeedButton1Click);

    EvFocusColor1 = new TEvFocusColor(this);
    EvFocusColor1->setObjectName(QStringLiteral("EvFocusColor1"));
    EvFocusColor1->setColor(QColor::fromRgb(clMoneyGreen));
    EvFocusColor1->setChangeFont(false);
    EvFocusColor1->setSkipTag(99);
    // The window is announced before FormCreate, so code called from there can already find it
    // through janelaPrincipal().
    setJanelaPrincipal(this);
    FormCreate(argumentos);
}

TFrmPrincipalQZ::~TFrmPrincipalQZ()
{
    // The pointer is cleared only while it still names this window; a window that has taken its
    // place stays registered.
    if (janelaPrincipal() == this)
        setJanelaPrincipal(nullptr);
}

// Decides once, at construction, whether the button works: a module registered later does not
// enable a button already built. The page must have its layout before the call, because the button
// is added to it at the end.
QToolButton *TFrmPrincipalQZ::novoBotao(QWidget *pagina, const QString &nome, const QString &texto, const QString &dica)
{
    auto *b = new QToolButton(pagina);
    b->setObjectName(nome);
    b->setText(texto);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    b->setMinimumHeight(30);
    setTag(b, 99);
    if (moduloDoBotao(nome)) {
        b->setToolTip(dica);
        // The handler keeps the name rather than a pointer to the module, so abreModulo looks the
        // entry up afresh on each click and does not depend on a pointer into the table.
        connect(b, &QToolButton::clicked, this, [this, nome] { abreModulo(nome); });
    } else {
        b->setEnabled(false);
        b->setToolTip(naoDisponivel);
    }
    pagina->layout()->addWidget(b);
    return b;
}

void TFrmPrincipalQZ::criaBotoes()
{
    struct Botao
    {
        // The object name, which is also the key into the module table. A spelling that differs
        // from the registration, even in case, leaves the button disabled.
        const char *nome;
        QString texto;
        QString dica;
    };
    struct Grupo
    {
        QString titulo;
        QList<Botao> botoes;
    };
    // The order here is the order on screen. SIGFIS must stay first as long as FormShow opens the
    // menu with index 0. An entry with empty braces has no tip of its own.
    const QList<Grupo> grupos = {
        {QStringLiteral("SIGFIS"),
         {{"BtnGerar", QStringLiteral("Gerador  Mensal "),
           QStringLiteral("Gerar os arquivos de remessa \"Abertura de Exercício\" e \"Movimento Mensal\"")}}},
        {QStringLiteral("Relacionamento"),
         {{"BtnEntidades", QStringLiteral("Entidades Contabeis"), {}},
          {"BtnFonteRecurso", QStringLiteral("Fontes de Recursos"), {}},
          {"BtnUnidadeOrc", QStringLiteral("Unidades Orçamentárias"), {}},
          {"BtnReceitaOrc", QStringLiteral("Receitas Orçamentárias"), {}},
          {"BtnPlanoContas", QStringLiteral("Plano de Contas"), {}},
          {"btnPlanoKVO", QStringLiteral("Códigos do KVO"), {}},
          {"btnConciliacao", QStringLiteral("Conciliação e Regularização"), {}},
          {"sbUnidadeMedida", QStringLiteral("Unidade de Medida"), {}}}},
        {QStringLiteral("Consultas"),
         {{"BtnConsultaDespesas", QStringLiteral("Despesas"), {}},
          {"BtnConsultaReceitas", QStringLiteral("Receitas"), {}}}},
        {QStringLiteral("Relatórios"),
         {{"BtnImpAnexos", QStringLiteral("Delib. 277 e Outros"), {}},
          {"SbRAP", QStringLiteral("Restos a Pagar"), {}},
          {"SbCompReceitas", QStringLiteral("Comparativo Receitas"), {}},
          {"sbCompDespesas", QStringLiteral("Comparativo Despesas"), {}},
          {"sbPassivoFonte", QStringLiteral("Passivo por Fonte"), {}},
          {"sbDespesasEducacao", QStringLiteral("Despesas com Educação"), {}},
          {"sbAnexos285", QStringLiteral("Delib. 285"), {}}}},
        {QStringLiteral("Utilitários"),
         {{"BtnResponsaveis", QStringLiteral("Responsáveis"), {}},
          {"BtnCompras", QStringLiteral("Licitações (Disp/Inexig.)"), {}},
          {"BtnDotacaoOrca", QStringLiteral("Acertar Envio Dotação Orçam."), {}},
          {"AdvSmoothButton2", QStringLiteral("Caminho do Editor de Texto"), {}},
          {"BtnImportar", QStringLiteral("Importar XLS"), {}},
          {"BtnLicitacaoDispensa", QStringLiteral("Disp./Inexig. (COMPRAS)"), {}},
          {"SbContratos", QStringLiteral("Contratos"), {}}}},
    };
    for (const Grupo &g : grupos) {
        auto *pagina = new QWidget(RzMenu);
        pagina->setObjectName(QStringLiteral("Grupo") + g.titulo);
        auto *l = new QVBoxLayout(pagina);
        l->setContentsMargins(4, 4, 4, 4);
        for (const Botao &b : g.botoes)
            novoBotao(pagina, QString::fromLatin1(b.nome), b.texto, b.dica);
        // The stretch takes the spare height, so the buttons stay together at the top of the page.
        l->addStretch();
        RzMenu->addItem(pagina, g.titulo);
    }
}

void TFrmPrincipalQZ::criaBarraDeStatus()
{
    QStatusBar *barra = statusBar();
    barra->setObjectName(QStringLiteral("RzStatusBar1"));
    // Each pane as wide as its text, the scrolling one at a fixed width (its
    // text turns inside it), and the client's name taking the rest: no pane
    // overprints another.
    auto pane = [&](const QString &nome, const QString &modelo, int esticar = 0) {
        // The minimum width comes from a sample text, so a pane such as the clock keeps its place
        // while its digits change. An empty sample gives only the 8 pixels of margin, and the
        // label then grows with its real text.
        auto *l = new QLabel(barra);
        l->setObjectName(nome);
        l->setMinimumWidth(l->fontMetrics().horizontalAdvance(modelo) + 8);
        barra->addWidget(l, esticar);
        return l;
    };
    QLabel *rolante = pane(QStringLiteral("PaneTribunal"), QString());
    // The width is measured on a shortened name, less than the full text needs, which is why the
    // text has to scroll.
    rolante->setFixedWidth(rolante->fontMetrics().horizontalAdvance(QStringLiteral("Tribunal de Contas do Estado")));
    rolante->setText(tribunal);
    pane(QStringLiteral("Exercicio"), QStringLiteral("EXERC:0000"));
    QLabel *data = pane(QStringLiteral("PaneData"), QString());
    QLabel *hora = pane(QStringLiteral("PaneHora"), QStringLiteral("00:00:00"));
    pane(QStringLiteral("Versao"), QStringLiteral("VRS: 0.0.0.0"));
    QLabel *cliente = pane(QStringLiteral("Cliente"), QString(), 1);
    // Ignored takes the text's length out of the size calculation, so a long client name is cut
    // off rather than forcing the window wider.
    cliente->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    auto *fornecedor = new QLabel(instalacao::valor(instalacao::TextoFornecedor), barra);
    fornecedor->setObjectName(QStringLiteral("SCliente"));
    fornecedor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    barra->addPermanentWidget(fornecedor);

    m_relogio = new QTimer(this);
    m_relogio->setInterval(100);
    // The counter must outlive this method, since the timer's handler goes on using it; the shared
    // pointer captured there keeps it alive.
    auto passo = std::make_shared<int>(0);
    connect(m_relogio, &QTimer::timeout, this, [data, hora, rolante, passo] {
        // The locale is fixed so that the day and month names come out in Brazilian Portuguese
        // whatever the system is set to.
        const QLocale br(QLocale::Portuguese, QLocale::Brazil);
        const QDateTime agora = QDateTime::currentDateTime();
        data->setText(br.toString(agora.date(), QStringLiteral("dddd, d 'de' MMMM 'de' yyyy")));
        hora->setText(agora.time().toString(QStringLiteral("H:mm:ss")));
        // The court's name scrolls slowly across its pane.
        if (++*passo % 3 == 0) {
            const QString t = tribunal + QStringLiteral("     ");
            // The text moves one character on every third tick, about every 300 ms. With 41
            // characters and 5 spaces, t has 46: tick 3 starts at character 1, and tick 138 gives
            // 46 % 46 = 0, the beginning again. The spaces separate the end of the name from its
            // next start.
            const int i = (*passo / 3) % t.size();
            rolante->setText(t.mid(i) + t.left(i));
        }
    });
    m_relogio->start();
}

QToolButton *TFrmPrincipalQZ::botao(const QString &nome) const
{
    // Gives nullptr for a name that criaBotoes did not create, so callers either test the result
    // or rely on a name from its list.
    return findChild<QToolButton *>(nome);
}

void TFrmPrincipalQZ::FormCreate(const QStringList &argumentos)
{
    // This object must exist before IniciaSessao, which calls InserePermissao on it, and
    // AjustaBotoesPermissao asks it again when the window is first shown.
    _DmPermissao = new TDmPermissao(this);
    _DmPermissao->setObjectName(QStringLiteral("_DmPermissao"));
    IniciaSessao();
    // value(2) gives an empty string when there are fewer than three arguments, so a normal start
    // is not in design mode. The list {program, x, design} switches it on; {program, design} does
    // not, because the word is at index 1.
    const bool desenvolvimento = argumentos.value(2) == u"design";
    if (dm)
        dm->AbreDesenv = desenvolvimento;
    if (auto *b = botao(QStringLiteral("BtnImportar")))
        b->setVisible(desenvolvimento);
}

void TFrmPrincipalQZ::IniciaSessao()
{
    // The session strings were set by the sign-in before this window.
    if (dm)
        dm->Crip->setText(SessaoCodigoUsuario);
    _DmPermissao->InserePermissao();
}

void TFrmPrincipalQZ::showEvent(QShowEvent *e)
{
    QMainWindow::showEvent(e);
    // Show events come again, for instance after the window was hidden, but FormShow must run
    // once. The flag is set before the call because FormShow processes events and shows messages,
    // during which another show event could arrive.
    if (m_mostrado)
        return;
    m_mostrado = true;
    FormShow();
}

void TFrmPrincipalQZ::AjustaBotoesPermissao()
{
    // MASTER keeps the buttons as they were built. For other logins both lists are hidden first
    // and each granted right brings back its own list: with CONTAS alone, btnConciliacao and SbRAP
    // return while the two purchasing buttons stay hidden.
    const QStringList contas = {QStringLiteral("btnConciliacao"), QStringLiteral("SbRAP")};
    const QStringList compras = {QStringLiteral("BtnCompras"), QStringLiteral("BtnLicitacaoDispensa")};
    if (SessaoLogin == u"MASTER")
        return;
    for (const QString &n : contas + compras)
        if (auto *b = botao(n))
            b->setVisible(false);
    // The names in these lists must be created by criaBotoes, because the result of botao() is
    // used here without a test.
    if (_DmPermissao->Verifica_permissao(QStringLiteral("CONTAS")))
        for (const QString &n : contas)
            botao(n)->setVisible(true);
    if (_DmPermissao->Verifica_permissao(QStringLiteral("COMPRAS")))
        for (const QString &n : compras)
            botao(n)->setVisible(true);
}

void TFrmPrincipalQZ::encerra()
{
    // Set before close(), so code that runs during the closing already sees that the program is
    // ending.
    m_encerrado = true;
    close();
}

void TFrmPrincipalQZ::FormShow()
{
    AjustaBotoesPermissao();
    RzMenu->setCurrentIndex(0);

    // The accounting product's single-entity choice (read only; a missing key
    // or value reads as empty).
    EntidadeUnica = false;
    CodigoEntidadeUnica.clear();
    if (const auto chave = RegistryKey::openCurrentUser(QStringLiteral("Software\\QIRA8"))) {
        // Only the exact text SIM switches the single-entity mode on; another value, or none,
        // leaves it off.
        EntidadeUnica = chave->value(QStringLiteral("MULT")) == u"SIM";
        CodigoEntidadeUnica = chave->value(QStringLiteral("EMPRESA"));
    }
    if (EntidadeUnica) {
        bool numero = false;
        const int codigo = CodigoEntidadeUnica.trimmed().toInt(&numero);
        if (!numero) {
            // Not a code: the product is not working on one entity.
            EntidadeUnica = false;
        } else {
            // The query is closed first so that it opens anew with this code as its parameter.
            dm->QrEntidade->close();
            dm->QrEntidade->setParam(QStringLiteral("EMPRESA"), codigo);
            dm->QrEntidade->open();
            if (!dm->QrEntidade->isEmpty()) {
                // Code 12 gives "12. " followed by the entity's name. When the code has no record,
                // the label is emptied and the single-entity mode is dropped, so EntidadeUnica
                // stays true only for an entity that was found.
                LBLENTIDADE->setText(QString::number(codigo) + QStringLiteral(". ") +
                                     dm->QrEntidade->fieldByName(QStringLiteral("NOME")).asString());
            } else {
                LBLENTIDADE->clear();
                EntidadeUnica = false;
            }
            dm->QrEntidade->close();
            // Lets the label repaint before the queries below occupy the thread.
            QCoreApplication::processEvents();
        }
    }

    if (!dm->QrCliente->isActive())
        dm->QrCliente->open();
    // Kept as text for the titles and messages; where the year is compared, toInt() turns an empty
    // or non-numeric value into 0.
    const QString exercicio = dm->QrCliente->fieldByName(QStringLiteral("MEXER")).asString();
    auto *cliente = findChild<QLabel *>(QStringLiteral("Cliente"));
    cliente->setText(dm->QrCliente->fieldByName(QStringLiteral("CLNT1")).asString());
    // Where the window is too narrow for the whole name, it is in the tip.
    cliente->setToolTip(cliente->text());
    findChild<QLabel *>(QStringLiteral("Exercicio"))->setText(QStringLiteral("EXERC:") + exercicio);
    findChild<QLabel *>(QStringLiteral("Versao"))->setText(QStringLiteral("VRS: ") + VersaoSistema());
    setWindowTitle(QStringLiteral("Tribunal de Contas do Estado do Quervalia - Versão: ") + VersaoSistema() +
                   QStringLiteral(" - SIGFIS VERSÃO ") + exercicio);
    LabANO1->setText(QStringLiteral("- ") + exercicio + u' ');
    LabANO2->setText(QStringLiteral("- ") + exercicio + u' ');
    // Shown for 2019 and later, hidden for 2018 or an empty exercise. The generator's factory uses
    // the same limit to choose its layout, so the two should change together.
    botao(QStringLiteral("SbContratos"))->setVisible(exercicio.toInt() >= 2019);

    // The definitions are checked before anything is written to them.
    dm->QrAtualiza->close();
    dm->QrAtualiza->setSql(QStringLiteral("SELECT NROSCRIPT FROM VERSAO"));
    dm->QrAtualiza->open();
    // An empty VERSAO table counts as script 0 and therefore as outdated. The first number
    // accepted is 8007, since 8006 is still refused below.
    const int script = dm->QrAtualiza->eof() ? 0 : dm->QrAtualiza->field(0).asInteger();
    dm->QrAtualiza->close();
    if (script <= 8006) {
        Mensagem(QStringLiteral("A Morvix (MORVIX) está desatualizada!!!\rEntre no Módulo Principal > Menu "
                                "Atualização e efetue a atualização do mesmo!!!"),
                 TipoDialogo::Aviso);
        // The return that follows matters as much as the close: without it the code migration
        // would go on to write to a database whose definitions are too old.
        encerra();
        return;
    }

    MigraCodigosKVO();

    // A failed first check ends here, so the user does not get a second warning on top of it. The
    // second result is not needed, as nothing follows it.
    if (!verificaCompanheiro(true, exercicio))
        return;
    verificaCompanheiro(false, exercicio);
}

// Checks one companion program, chosen by the flag, for presence and minimum version. On failure
// it warns, closes the main window and returns false, and the caller must then stop its own work.
bool TFrmPrincipalQZ::verificaCompanheiro(bool auxiliares, const QString &exercicio)
{
    try {
        const QString arquivo =
            auxiliares ? instalacao::valor(instalacao::ProgramaAuxiliares, QStringLiteral("AUXILIARES.EXE"))
                       : instalacao::valor(instalacao::ProgramaDiario, QStringLiteral("DIARIO.EXE"));
        const QString nome = auxiliares ? instalacao::valor(instalacao::NomeAuxiliares, arquivo)
                                        : instalacao::valor(instalacao::NomeDiario, arquivo);
        const qint64 minima =
            auxiliares ? instalacao::valor(instalacao::VersaoMinimaAuxiliares, QStringLiteral("800183")).toLongLong()
                       : instalacao::valor(instalacao::VersaoMinimaDiario, QStringLiteral("82116445")).toLongLong();
        const QString caminho = pastaPrograma() + arquivo;
        if (!QFile::exists(caminho)) {
            Mensagem(auxiliares ? QStringLiteral("Arquivo \"") + nome +
                                      QStringLiteral("\" (QIRA - Auxiliares(MorVix)) não foi encontrado.\r\rAtualize "
                                                     "seu sistema.")
                                : QStringLiteral("O Arquivo ") + nome +
                                      QStringLiteral(" não foi encontrado.\r\rAtualize seu sistema."),
                     TipoDialogo::Aviso);
            encerra();
            return false;
        }
        const QString versao = VersaoArquivo(caminho);
        // The version is compared as one whole number, and text that is not one, such as an empty
        // string, converts to 0 and is below a positive minimum. With a minimum of 800183, 800182
        // is refused and 800183 accepted.
        if (versao.toLongLong() < minima) {
            Mensagem(auxiliares ? QStringLiteral("Atualize e Execute o arquivo \"") + nome +
                                      QStringLiteral("\" (QIRA - Auxiliares(MorVix)) do atual exercício (") +
                                      exercicio + QStringLiteral(")") + QStringLiteral("\r\r") +
                                      QStringLiteral("Versão Atual: \"") + versao + u'"'
                                : QStringLiteral("Necessário atualizar o Módulo \"Diário\" antes de "
                                                 "continuar.\r\rVersão Atual: \"") +
                                      versao + u'"',
                     TipoDialogo::Aviso);
            encerra();
            return false;
        }
    } catch (const std::exception &) {
        // A failure of the check itself lets the program go on.
    }
    return true;
}

void TFrmPrincipalQZ::MigraCodigosKVO()
{
    // A table name cannot be bound as an SQL parameter, so it is joined into the statements; both
    // names come from this fixed list.
    for (const QString &tabela : {QStringLiteral("DESDIS"), QStringLiteral("RECDIS")}) {
        // Counts the rows that already have a code. A single one is enough to leave the table
        // alone, which keeps a later start from overwriting COD_KVO with the emptied BALCO_KVO.
        const int comCodigo = dm->Conexao
                                  ->selectValue(QStringLiteral("SELECT COUNT(*) FROM ") + tabela +
                                                    QStringLiteral(" WHERE COD_KVO IS NOT NULL AND COD_KVO <> ''"),
                                                {})
                                  .toInt();
        if (comCodigo != 0)
            continue;
        // Both statements of a table or neither.
        dm->Conexao->withTransaction([&tabela] {
            // The copy has to come before the clearing: in the other order the old codes would be
            // gone before they reached COD_KVO.
            dm->Conexao->execute(QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET COD_KVO = BALCO_KVO"));
            dm->Conexao->execute(QStringLiteral("UPDATE ") + tabela + QStringLiteral(" SET BALCO_KVO = NULL"));
            return true;
        });
    }
}

void TFrmPrincipalQZ::abreModulo(const QString &nome)
{
    // A click is dropped without a message while a module reports itself busy, whichever button it
    // came from.
    if (algumModuloOcupado())
        return;
    const Modulo *m = moduloDoBotao(nome);
    if (!m)
        return;
    // The generator's factory reads the exercise from this query to choose its form, so it must be
    // open before cria runs.
    if (nome == u"BtnGerar" && !dm->QrCliente->isActive())
        dm->QrCliente->open();
    switch (m->abertura) {
    case Abertura::Mdi: {
        if (QMdiSubWindow *ativa = MdiArea->activeSubWindow(); ativa && ativa->isVisible()) {
            ativa->close();
            // A child may refuse in its close event, for example to keep unsaved input. It is then
            // still visible, and the new module is not created.
            if (ativa->isVisible())
                return; // the child refused to close
        }
        QWidget *janela = m->cria(this);
        // A factory returns nullptr when the user lacks the right. This must be tested before
        // updates are switched off, or the window would stay frozen.
        if (!janela)
            return;
        // Painting is held back until the child is maximised, so its smaller intermediate size
        // does not flash up.
        setUpdatesEnabled(false);
        QMdiSubWindow *sub = MdiArea->addSubWindow(janela);
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // The form needs this attribute as well as its frame: closing itself must destroy it,
        // because the frame is closed by the destroyed signal connected below.
        janela->setAttribute(Qt::WA_DeleteOnClose);
        // A form that closes itself ("Fechar") takes its frame along; queued,
        // so that a frame being destroyed drops the call.
        connect(janela, &QObject::destroyed, sub, &QWidget::close, Qt::QueuedConnection);
        sub->showMaximized();
        setUpdatesEnabled(true);
        break;
    }
    case Abertura::Modal: {
        // The pointer frees the dialog as soon as exec() returns. The main window as parent does
        // not delete it a second time, since a QObject leaves its parent when destroyed. With a
        // null result the cast gives null and nothing opens.
        std::unique_ptr<QWidget> janela(m->cria(this));
        if (auto *d = qobject_cast<QDialog *>(janela.get()))
            d->exec();
        break;
    }
    case Abertura::ModalFundo: {
        std::unique_ptr<QWidget> janela(m->cria(this));
        // The same ownership applies here, so the dialog must be finished with when
        // AbreFormComFundo returns.
        if (auto *d = qobject_cast<QDialog *>(janela.get()))
            AbreFormComFundo(d);
        break;
    }
    }
}

void TFrmPrincipalQZ::SpeedButton1Click()
{
    // The first press closes only the visible child, and a further press, once no child is
    // visible, closes the main window. A child that refuses to close therefore keeps the program
    // open.
    if (QMdiSubWindow *ativa = MdiArea->activeSubWindow(); ativa && ativa->isVisible()) {
        ativa->close();
        return;
    }
    close();
}

} // namespace kvo
