/*
 * Searches the events of EVCODIGO and shows them in a tree under their groups. CarregaTodos and
 * Pesquisar differ in filter and order; both end in abre, which runs the query on cdsLocEvento and
 * calls CARREGA to rebuild the tree. Showing the window restores the check box and loads the
 * events, and activating it loads them again. The check box takes no part in the queries: it is
 * read from the settings file on show and written back in done.
 */
#include "coreui/TFRMPESQEVENTO.h"

#include "core/Caminhos.h"
#include "core/FiltrosSql.h"
#include "core/Formatacao.h"
#include "core/Tdm.h"
#include "core/Versao.h"
#include "core/data/ClientDataSet.h"
#include "core/platform/IniFile.h"
#include "widgets/Failures.h"

#include <QCheckBox>
#include <QEvent>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kvo {

namespace {

const QString secao = QStringLiteral("LOCEVENTO");
const QString chave = QStringLiteral("CATEC");

} // namespace

// The base receives the field names in the order group code, group name, event code, event name,
// before the dataset that holds them exists. dm must already be set, because its connection is
// taken here.
TFRMPESQEVENTO::TFRMPESQEVENTO(QWidget *parent)
    : DialogoArvore({QStringLiteral("EVGRUPO"), QStringLiteral("EVGRUPONOME"), QStringLiteral("EVCODIGO"),
                     QStringLiteral("EVNOME")},
                    QStringLiteral("Clique duas vezes sobre o grupo e escolha o Evento!"), parent)
{
    setObjectName(QStringLiteral("FRMPESQEVENTO"));
    setWindowTitle(QStringLiteral("Pesquisa de Centro de Custo"));
    resize(600, 500);

    cdsLocEvento = new data::ClientDataSet(this);
    cdsLocEvento->setObjectName(QStringLiteral("cdsLocEvento"));
    cdsLocEvento->setConnection(dm->Conexao);
    defineDados(cdsLocEvento);

    EditNome = new QLineEdit(this);
    EditNome->setObjectName(QStringLiteral("EditNome"));
    EditCategoria = new QLineEdit(this);
    EditCategoria->setObjectName(QStringLiteral("EditCategoria"));
    // Digits not required, so that a category may be typed in part; the
    // blanks left stand for any digit.
    EditCategoria->setInputMask(QStringLiteral("0.0.00.00.00; "));
    BtnPesquisar = new QPushButton(QStringLiteral("&Pesquisar"), this);
    BtnPesquisar->setObjectName(QStringLiteral("BtnPesquisar"));
    ChkFiltrarFicha = new QCheckBox(QStringLiteral("Sempre Filtrar pela Ficha"), this);
    ChkFiltrarFicha->setObjectName(QStringLiteral("ChkFiltrarFicha"));

    auto *rotuloNome = new QLabel(QStringLiteral("Nome do centro de custo"), this);
    rotuloNome->setBuddy(EditNome);
    auto *rotuloCategoria = new QLabel(QStringLiteral("Categoria"), this);
    rotuloCategoria->setBuddy(EditCategoria);
    auto *busca = new QGridLayout;
    busca->addWidget(rotuloNome, 0, 0);
    busca->addWidget(rotuloCategoria, 0, 1);
    busca->addWidget(EditNome, 1, 0);
    busca->addWidget(EditCategoria, 1, 1);
    busca->addWidget(BtnPesquisar, 1, 2);
    busca->setColumnStretch(0, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(ChkFiltrarFicha);
    botoes->addStretch();
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnCancela);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(busca);
    layout->addWidget(TreeView1);
    layout->addLayout(botoes);
    // Enter in a line edit of a QDialog also reaches the dialog's default button; in this dialog
    // Enter in either field means search, through the returnPressed connections below.
    semBotaoPadrao();

    auto pesquisa = [this] { protegido([this] { Pesquisar(); }); };
    connect(BtnPesquisar, &QPushButton::clicked, this, pesquisa);
    connect(EditNome, &QLineEdit::returnPressed, this, pesquisa);
    connect(EditCategoria, &QLineEdit::returnPressed, this, pesquisa);
}

TFRMPESQEVENTO::~TFRMPESQEVENTO()
{
    cdsLocEvento->close();
}

QString TFRMPESQEVENTO::arquivoConfiguracao()
{
    const QString nome = QStringLiteral("corfoco.ini");
    return arquivoNaPasta(CaminhoArquivoIni(nome), nome);
}

// `ordem` goes into the SQL text as it is, so it must be a column list written in code; searched
// values travel as parameters. The LEFT JOIN keeps events whose group has no row in EVENTOGRUPO,
// with a null group name.
void TFRMPESQEVENTO::abre(const FiltroSql &filtro, const QString &ordem)
{
    QString sql = QStringLiteral("SELECT E.EVGRUPO, G.EVGRUPONOME, E.EVCODIGO, E.EVNOME FROM EVCODIGO E "
                                 "LEFT JOIN EVENTOGRUPO G ON G.EVGRUPO = E.EVGRUPO");
    if (!filtro.vazio())
        sql += QStringLiteral(" WHERE ") + filtro.condicao;
    sql += QStringLiteral(" ORDER BY ") + ordem;
    cdsLocEvento->close();
    cdsLocEvento->setCommandText(sql);
    // Values of the previous search must not stay bound when the new filter has fewer parameters
    // or none.
    cdsLocEvento->params().clear();
    filtro.vincula(cdsLocEvento->params());
    cdsLocEvento->open();
    CARREGA();
}

void TFRMPESQEVENTO::CarregaTodos()
{
    abre(FiltroSql(), QStringLiteral("E.EVGRUPO, E.EVCODIGO"));
}

void TFRMPESQEVENTO::Pesquisar()
{
    FiltroSql filtro;
    // A refused text ends the search here, leaving the rows and tree of the last query in place.
    if (!aceitaTextoPesquisa(EditNome->text()))
        return;
    if (!TextoVazio(EditNome->text()))
        filtro = MontaFiltroLike(QStringLiteral("E.EVNOME"), EditNome->text());
    // displayText keeps the dots of the mask even when nothing is typed, so they are removed
    // before the test for an empty field. Typing 3, 1 and 90 gives "3.1.90.  .  ", which becomes
    // the pattern "3.1.90.__.__": 12 characters, hence VARCHAR(12).
    const QString categoria = EditCategoria->displayText();
    if (!TextoVazio(QString(categoria).remove(u'.'))) {
        const QString padrao = TrocaEspacoPorSublinhado(categoria);
        filtro.junta({QStringLiteral("E.CATEC LIKE CAST(:catec AS VARCHAR(%1))").arg(padrao.size()),
                      {{QStringLiteral(":catec"), padrao}}});
    }
    // Groups of the same name stay apart: the group code decides between them.
    abre(filtro, QStringLiteral("G.EVGRUPONOME, E.EVGRUPO, E.EVNOME"));
}

void TFRMPESQEVENTO::showEvent(QShowEvent *event)
{
    DialogoArvore::showEvent(event);
    // Spontaneous show events come from the window system, as when a minimised window is restored;
    // they must not put the saved value back over a box the user has changed.
    if (event->spontaneous())
        return;
    setWindowTitle(VersaoExecutavel(QStringLiteral("Contas")));
    const QString arquivo = arquivoConfiguracao();
    // Without the file the box keeps its state; with it, a value other than exactly TRUE unchecks
    // the box.
    if (QFile::exists(arquivo))
        ChkFiltrarFicha->setChecked(IniFile::read(arquivo, secao, chave) == u"TRUE");
    protegido([this] { CarregaTodos(); });
}

bool TFRMPESQEVENTO::event(QEvent *e)
{
    const bool r = DialogoArvore::event(e);
    if (e->type() == QEvent::WindowActivate) {
        protegido([this] {
            CarregaTodos();
            EditNome->setFocus();
            if (!EditCategoria->displayText().isEmpty())
                Pesquisar();
        });
    }
    return r;
}

// Saves the box whatever the result, cancel included. A failed write is reported but does not keep
// the dialog open.
void TFRMPESQEVENTO::done(int resultado)
{
    const QString arquivo = arquivoConfiguracao();
    if (!IniFile::write(arquivo, secao, chave,
                        ChkFiltrarFicha->isChecked() ? QStringLiteral("TRUE") : QStringLiteral("FALSE")))
        showFailure(QStringLiteral("Não foi possível gravar a opção \"Sempre Filtrar pela Ficha\" em ") + arquivo +
                        u'.',
                    QStringLiteral("Verifique se a pasta de configuração permite gravação."));
    DialogoArvore::done(resultado);
}

} // namespace kvo
