/*
 * Searches the codes of VINCODIGO and shows them in a tree under their groups. The button, Enter
 * in the name field, a change of the check box and the activation of the window all lead to
 * Pesquisar, which chooses the filter, reopens cdsLocVinculo and rebuilds the tree with CARREGA.
 * The constructor loads nothing: the first rows come when the window is activated.
 */
#include "coreui/TFrmPesquisaVinculo.h"

#include "core/FiltrosSql.h"
#include "core/Formatacao.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"

#include <QCheckBox>
#include <QEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvo {

TFrmPesquisaVinculo::TFrmPesquisaVinculo(QWidget *parent)
    : DialogoArvore({QStringLiteral("VINGRUPO"), QStringLiteral("VINGRUPONOME"), QStringLiteral("VINCODIGO"),
                     QStringLiteral("VINCODIGONOME")},
                    QStringLiteral("Clique duas vezes sobre o grupo e escolha o vínculo!"), parent)
{
    setObjectName(QStringLiteral("FrmPesquisaVinculo"));
    setWindowTitle(QStringLiteral("Pesquisa de Vínculos"));
    resize(560, 480);

    cdsLocVinculo = new data::ClientDataSet(this);
    cdsLocVinculo->setObjectName(QStringLiteral("cdsLocVinculo"));
    cdsLocVinculo->setConnection(dm->Conexao);
    defineDados(cdsLocVinculo);

    auto *rotulo = new QLabel(QStringLiteral("Nome do vínculo"), this);
    EditPesquisa = new QLineEdit(this);
    EditPesquisa->setObjectName(QStringLiteral("EditPesquisa"));
    rotulo->setBuddy(EditPesquisa);
    BtnPesquisar = new QPushButton(QStringLiteral("&Pesquisar"), this);
    BtnPesquisar->setObjectName(QStringLiteral("BtnPesquisar"));
    ChkSomenteUsados = new QCheckBox(QStringLiteral("Mostrar somente Vinculos com ficha ou conta"), this);
    ChkSomenteUsados->setObjectName(QStringLiteral("ChkSomenteUsados"));
    // Checked before toggled is connected further down, so that this does not start a search while
    // the dialog is still being built.
    ChkSomenteUsados->setChecked(true);

    auto *busca = new QHBoxLayout;
    busca->addWidget(EditPesquisa, 1);
    busca->addWidget(BtnPesquisar);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnConfirmar);
    botoes->addWidget(BtnCancela);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(rotulo);
    layout->addLayout(busca);
    layout->addWidget(ChkSomenteUsados);
    layout->addWidget(TreeView1);
    layout->addLayout(botoes);
    semBotaoPadrao();
    EditPesquisa->setFocus();

    auto pesquisa = [this] { protegido([this] { Pesquisar(); }); };
    connect(BtnPesquisar, &QPushButton::clicked, this, pesquisa);
    connect(EditPesquisa, &QLineEdit::returnPressed, this, pesquisa);
    connect(ChkSomenteUsados, &QCheckBox::toggled, this, pesquisa);
}

TFrmPesquisaVinculo::~TFrmPesquisaVinculo()
{
    cdsLocVinculo->close();
}

// The base handles the event first and its answer is returned unchanged. Each activation repeats
// the search with the current text and check box, so coming back from another window also rebuilds
// the tree.
bool TFrmPesquisaVinculo::event(QEvent *e)
{
    const bool r = DialogoArvore::event(e);
    if (e->type() == QEvent::WindowActivate)
        protegido([this] { Pesquisar(); });
    return r;
}

// Three cases: a typed name filters by name alone and the check box is ignored; no name with the
// box checked keeps only codes in use; no name with it unchecked lists every code. Outside the
// second case the LEFT JOIN also keeps codes whose group has no row in VINGRUPO.
void TFrmPesquisaVinculo::Pesquisar()
{
    const QString texto = EditPesquisa->text();
    FiltroSql filtro;
    QString juncao = QStringLiteral(" LEFT JOIN ");
    if (!TextoVazio(texto)) {
        filtro = MontaFiltroLike(QStringLiteral("C.VINCODIGONOME"), texto);
    } else if (ChkSomenteUsados->isChecked()) {
        // Only the codes that a revenue entry, an expense allocation or an
        // account detail uses, of groups that exist.
        juncao = QStringLiteral(" INNER JOIN ");
        // EXISTS lists a code once however many entries use it, where a join would repeat it.
        // Group and code are compared together, so code 1 of group 2 does not count as used
        // because code 1 of group 1 is.
        filtro.condicao = QStringLiteral(
            "(EXISTS (SELECT 1 FROM RECDIS R WHERE R.VINGRUPO = C.VINGRUPO AND R.VINCODIGO = C.VINCODIGO) "
            "OR EXISTS (SELECT 1 FROM DESDIS D WHERE D.VINGRUPO = C.VINGRUPO AND D.VINCODIGO = C.VINCODIGO) "
            "OR EXISTS (SELECT 1 FROM DESCON_DETALHE T WHERE T.VINGRUPO = C.VINGRUPO AND T.VINCODIGO = C.VINCODIGO))");
    }
    QString sql = QStringLiteral("SELECT C.VINGRUPO, G.VINGRUPONOME, C.VINCODIGO, C.VINCODIGONOME FROM VINCODIGO C") +
                  juncao + QStringLiteral("VINGRUPO G ON G.VINGRUPO = C.VINGRUPO");
    if (!filtro.vazio())
        sql += QStringLiteral(" WHERE ") + filtro.condicao;
    cdsLocVinculo->close();
    cdsLocVinculo->setCommandText(sql);
    cdsLocVinculo->params().clear();
    filtro.vincula(cdsLocVinculo->params());
    cdsLocVinculo->open();
    // The query has no ORDER BY; this index puts the rows in group and code order, and must be set
    // before CARREGA builds the tree from them.
    cdsLocVinculo->setIndexFieldNames(QStringLiteral("VINGRUPO;VINCODIGO"));
    CARREGA();
}

} // namespace kvo
