/*
 * Option form of the carried-over commitments report. The constructor builds the widgets in code
 * and fills the check lists from the database; showEvent adds what depends on a parameter and
 * reloads the expense groups. The widgets themselves hold the state: opcoes() and niveis() read
 * them at print time, and the lookup dialogs write the chosen codes back into the edits. Imprime
 * settles the entity scope and its permission first, then runs AnaliseRestos with the options and
 * hands its rows to a RelatorioRestos. A kvo::Erro raised on the way ends as a refusal message
 * instead of a report.
 */
#include "reports/restos/TFRMEMPRESTOS.h"

#include "core/Aguarde.h"
#include "core/Erro.h"
#include "core/Messages.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/Field.h"
#include "coreui/ResultadoModal.h"
#include "coreui/TFrmPesquisaFundo.h"
#include "coreui/TFrmPesquisaVinculo.h"
#include "coreui/TFrmpesqconta.h"
#include "coreui/Tfrmpesquisa.h"
#include "widgets/TEvCheckBox.h"
#include "widgets/TEvDateEdit.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kvo {

namespace {

// Returns unticked items too, each with its state, so the result has as many entries as the list.
// With three items and only the second ticked, the flags are false, true, false.
QList<ItemMarcado> marcados(const QListWidget *lista)
{
    QList<ItemMarcado> r;
    for (int i = 0; i < lista->count(); ++i)
        r.append({lista->item(i)->text(), lista->item(i)->checkState() == Qt::Checked});
    return r;
}

// Replaces the whole content, so ticks made before a refill are lost and each item starts
// unticked.
void preencheLista(QListWidget *lista, const QStringList &itens)
{
    lista->clear();
    for (const QString &t : itens) {
        // Giving the list as parent already appends the item and makes the list its owner; an
        // addItem call as well is not needed, and clear() deletes the items.
        auto *item = new QListWidgetItem(t, lista);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        // Qt draws the check box only when the item has a check state; the checkable flag alone
        // would show plain text.
        item->setCheckState(Qt::Unchecked);
    }
}

// Runs the query and keeps only its first column, trimmed, in the order the rows come. The column
// to list must therefore stand first in the SELECT. Uses dm->Conexao, which has to be set before
// the form is constructed.
QStringList valores(const QString &sql)
{
    data::ClientDataSet cds;
    cds.setConnection(dm->Conexao);
    cds.setCommandText(sql);
    cds.open();
    QStringList r;
    for (cds.first(); !cds.eof(); cds.next())
        r << cds.field(0).asString().trimmed();
    return r;
}

// A grouping list that tells when it drops down.
class ComboAgrupa : public QComboBox
{
public:
    using QComboBox::QComboBox;
    std::function<void()> aoAbrir;
    // The hook runs before the base class opens the list, so the items it puts in are the ones the
    // popup shows.
    void showPopup() override
    {
        if (aoAbrir)
            aoAbrir();
        QComboBox::showPopup();
    }
};

} // namespace

// Builds the form row by row with the small lambdas below, then runs the list queries and makes
// the connections. The object names matter: the grouping labels are found again by name.
TFRMEMPRESTOS::TFRMEMPRESTOS(QWidget *parent)
    : FormGerencial(u"   ANÁLISE DE PGTOS./INSCR. DE RESTOS À PAGAR"_s, true, parent)
{
    setObjectName(u"TFRMEMPRESTOS"_s);
    auto *grade = new QGridLayout(areaOpcoes());
    grade->setContentsMargins(0, 0, 0, 0);
    // Current grid row. The lambda caixa captures it by reference, so after each ++linha the next
    // boxes land one row lower.
    int linha = 0;
    auto caixa = [&](const QString &titulo, int col = 0, int span = 1) {
        auto *g = new QGroupBox(titulo, areaOpcoes());
        grade->addWidget(g, linha, col, 1, span);
        auto *h = new QHBoxLayout(g);
        h->setContentsMargins(4, 2, 4, 2);
        return h;
    };
    // A tamanho of 0 sets no length limit, as used for the masked edits, the fund and the title.
    // An empty rotulo adds no label. The edit gets its parent from the layout it is added to.
    auto edit = [&](QHBoxLayout *h, const QString &rotulo, const QString &nome, int tamanho, bool digitos = true) {
        if (!rotulo.isEmpty())
            h->addWidget(new QLabel(rotulo));
        auto *e = new QLineEdit;
        e->setObjectName(nome);
        if (tamanho > 0)
            e->setMaxLength(tamanho);
        h->addWidget(e);
        navegacao(e, digitos);
        return e;
    };
    auto botao = [&](QHBoxLayout *h, const QString &nome, const QString &dica = QString()) {
        auto *b = new QToolButton;
        b->setObjectName(nome);
        b->setText(u"..."_s);
        b->setToolTip(dica);
        h->addWidget(b);
        return b;
    };
    auto data = [&](QHBoxLayout *h, const QString &rotulo, const QString &nome) {
        if (!rotulo.isEmpty())
            h->addWidget(new QLabel(rotulo));
        auto *d = new TEvDateEdit;
        d->setObjectName(nome);
        h->addWidget(d);
        navegacao(d, false);
        return d;
    };

    auto *h = caixa(u"Empenhos do Período"_s);
    DATAINICIAL = data(h, u"De:"_s, u"DATAINICIAL"_s);
    DATAFINAL = data(h, u"Até:"_s, u"DATAFINAL"_s);
    h = caixa(u"Posição em:"_s, 1);
    evdata = data(h, QString(), u"evdata"_s);
    ++linha;

    auto lista = [&](const QString &titulo, const QString &nome, int col) {
        auto *hh = caixa(titulo, col);
        auto *l = new QListWidget;
        l->setObjectName(nome);
        l->setMaximumHeight(70);
        hh->addWidget(l);
        return l;
    };
    ENS = lista(u"Tipo Ficha"_s, u"ENS"_s, 0);
    TPEM = lista(u"Tipo Emp."_s, u"TPEM"_s, 1);
    ListGrupos = lista(u"Grupo Desp."_s, u"ListGrupos"_s, 2);
    ++linha;

    h = caixa(u"Fonte de Recurso da Ficha de Despesa"_s);
    Edit1 = edit(h, u"Idu:"_s, u"Edit1"_s, 1);
    btnInduso = botao(h, u"btnInduso"_s);
    Edit2 = edit(h, u"Gru:"_s, u"Edit2"_s, 2);
    btnfongrupo = botao(h, u"btnfongrupo"_s);
    Edit3 = edit(h, u"Cód:"_s, u"Edit3"_s, 4);
    btnfoncodigo = botao(h, u"btnfoncodigo"_s);
    // The detail edit and its button share one frame so that showEvent can show or hide them
    // together. It stays hidden until then, and opcoes() ignores the edit's text while the frame
    // is not visible.
    PnFonro = new QFrame;
    PnFonro->setObjectName(u"PnFonro"_s);
    auto *hf = new QHBoxLayout(PnFonro);
    hf->setContentsMargins(0, 0, 0, 0);
    EdFonRO = edit(hf, u"Det:"_s, u"EdFonRO"_s, 2, false);
    BtnFonRO = botao(hf, u"BtnFonRO"_s);
    h->addWidget(PnFonro);
    PnFonro->hide();

    h = caixa(u"Fonte de Recurso da Conta Corrente"_s, 1);
    EdIndusoCONTA = edit(h, u"Idu:"_s, u"EdIndusoCONTA"_s, 1);
    btnfonindusoCONTA = botao(h, u"btnfonindusoCONTA"_s);
    Edit5 = edit(h, u"Gru:"_s, u"Edit5"_s, 2);
    SpeedButton2 = botao(h, u"SpeedButton2"_s);
    // Four characters like every source code.
    Edit6 = edit(h, u"Cód:"_s, u"Edit6"_s, 4);
    SpeedButton3 = botao(h, u"SpeedButton3"_s);
    pnfonroCONTA = new QFrame;
    pnfonroCONTA->setObjectName(u"pnfonroCONTA"_s);
    hf = new QHBoxLayout(pnfonroCONTA);
    hf->setContentsMargins(0, 0, 0, 0);
    edfonroCONTA = edit(hf, u"Det:"_s, u"edfonroCONTA"_s, 2, false);
    btnfonroCONTA = botao(hf, u"btnfonroCONTA"_s);
    h->addWidget(pnfonroCONTA);
    pnfonroCONTA->hide();
    ++linha;

    h = caixa(u"Cód.Aplicação Emp."_s);
    edVingrupo = edit(h, u"Grupo"_s, u"edVingrupo"_s, 3);
    edVinCodigo = edit(h, u"Código"_s, u"edVinCodigo"_s, 3);
    btnconsultaPre = botao(h, u"btnconsultaPre"_s, u"Consulta tabela de Vinculos"_s);
    h = caixa(u"Cód.Aplicação Conta"_s, 1);
    Edit7 = edit(h, u"Grupo"_s, u"Edit7"_s, 3);
    Edit8 = edit(h, u"Código"_s, u"Edit8"_s, 3);
    SpeedButton5 = botao(h, u"SpeedButton5"_s);
    ++linha;

    h = caixa(u"Local/Funcional/Categoria"_s, 0, 2);
    Editlocal = edit(h, u"Local"_s, u"Editlocal"_s, 0, false);
    // In these masks 9 is a required digit and the underscore marks an empty place. text() drops
    // the empty places but keeps the separators, so an untouched editfuncional gives "...." and
    // not an empty text, while Editlocal, having no separators, gives an empty one.
    Editlocal->setInputMask(u"9999999;_"_s);
    editfuncional = edit(h, u"Funcional"_s, u"editfuncional"_s, 0, false);
    editfuncional->setInputMask(u"99.999.9999.9999.9999;_"_s);
    editcategoria = edit(h, u"Categoria"_s, u"editcategoria"_s, 0, false);
    editcategoria->setInputMask(u"9.9.99.99.99;_"_s);
    ++linha;

    h = caixa(u"Fundo"_s);
    editfundo = edit(h, QString(), u"editfundo"_s, 0);
    btnpesquisafundo = botao(h, u"btnpesquisafundo"_s, u"Consulta tabela de Fundo"_s);
    labelfundo = new QLabel(u"???"_s);
    labelfundo->setObjectName(u"labelfundo"_s);
    h->addWidget(labelfundo, 1);
    h = caixa(u"Conta Corrente"_s, 1);
    edtConta = edit(h, QString(), u"edtConta"_s, 12, false);
    btnConta = botao(h, u"btnConta"_s, u"Consulta tabela de Contas Bancárias"_s);
    ++linha;

    auto *marcas = new QHBoxLayout;
    auto marca = [&](const QString &nome, const QString &texto) {
        // The box has no parent yet; it gets one when marcas is added to the grid further down.
        auto *c = new TEvCheckBox;
        c->setText(texto);
        c->setObjectName(nome);
        marcas->addWidget(c);
        return c;
    };
    chanulacao = marca(u"chanulacao"_s, u"Exibir só Anulações"_s);
    chpago = marca(u"chpago"_s, u"Exibir só Pagamentos"_s);
    ORC = marca(u"ORC"_s, u"ORÇAMENTÁRIA (Mostrar só Inscrições)"_s);
    RESTOS = marca(u"RESTOS"_s, u"RESTOS À PAGAR"_s);
    grade->addLayout(marcas, linha++, 0, 1, 3);

    rgIntraOnc = new QGroupBox(areaOpcoes());
    rgIntraOnc->setObjectName(u"rgIntraOnc"_s);
    auto *hi = new QHBoxLayout(rgIntraOnc);
    m_intra = new QButtonGroup(rgIntraOnc);
    const QStringList itens{u"Todos"_s, u"Somente Intraorçamentários"_s, u"Exceto Intraorçamentários"_s};
    for (int i = 0; i < itens.size(); ++i) {
        auto *r = new QRadioButton(itens[i], rgIntraOnc);
        r->setObjectName(u"rgIntraOnc%1"_s.arg(i));
        // The button id is the value that goes into OpcoesRestos::intraOrcamentario: 0 all, 1 only
        // intra-budgetary, 2 all but them. The texts must keep this order, or the choice would
        // select another filter.
        m_intra->addButton(r, i);
        hi->addWidget(r);
    }
    // The button group is exclusive, so from here on one button is always checked.
    m_intra->button(0)->setChecked(true);
    grade->addWidget(rgIntraOnc, linha, 0, 1, 1);
    h = caixa(u"Título do Relatório"_s, 1, 2);
    edtit = edit(h, QString(), u"edtit"_s, 0, false);
    edtit->setText(u"Restos a Pagar Inscritos e Pagos no Exercício"_s);
    // The whole title shows, with room for a longer one.
    edtit->setMinimumWidth(edtit->fontMetrics().horizontalAdvance(edtit->text()) + 40);
    ++linha;

    PnAgrupa = new QFrame(areaOpcoes());
    PnAgrupa->setObjectName(u"PnAgrupa"_s);
    auto *ha = new QHBoxLayout(PnAgrupa);
    ha->addWidget(new QLabel(u"Agrupar por"_s));
    // Six grouping levels forming a chain: only the first is shown at the start, and each of the
    // others appears once the level before it gets a value.
    for (int k = 0; k < 6; ++k) {
        auto *rotulo = new QLabel(u"%1- "_s.arg(k + 1));
        rotulo->setObjectName(u"LblAgrupa%1"_s.arg(k));
        auto *c = new ComboAgrupa;
        c->setObjectName(u"CboAgrupa%1"_s.arg(k));
        // The choices are rebuilt each time the list drops down, because what a level may offer
        // depends on what the other levels hold at that moment.
        c->aoAbrir = [this, k] { CarregaCombosAgrupamento(k); };
        CboAgrupa[size_t(k)] = c;
        ha->addWidget(rotulo);
        ha->addWidget(c);
        if (k > 0) {
            c->hide();
            rotulo->hide();
        }
        // The last level has no successor: with k = 5 the handler would reach for CboAgrupa[6],
        // past the end of the six.
        if (k < 5)
            connect(c, &QComboBox::currentTextChanged, this, [this, k, c](const QString &t) {
                if (c->signalsBlocked())
                    return;
                // A blank choice empties and hides the levels after k. Any other choice reveals
                // the next one: a value at k = 0 shows CboAgrupa1 and LblAgrupa1, whose caption is
                // "2- ".
                if (t.trimmed().isEmpty()) {
                    LimpaCombosAgrupamento(k);
                } else {
                    CboAgrupa[size_t(k + 1)]->show();
                    findChild<QLabel *>(u"LblAgrupa%1"_s.arg(k + 1))->show();
                }
            });
    }
    btngrupo = new QPushButton(u"Limpar Agrupamento"_s);
    btngrupo->setObjectName(u"btngrupo"_s);
    ha->addWidget(btngrupo);
    grade->addWidget(PnAgrupa, linha, 0, 1, 3);
    PnAgrupa->hide();

    // Kinds of sheet and of commitment, as the database has them.
    preencheLista(ENS, valores(u"SELECT DISTINCT COALESCE(DESPES.TIPO,DESDIS.TIPO) TIPO FROM DESPES INNER JOIN DESDIS "
                               "ON DESDIS.FICHA=DESPES.FICHA WHERE COALESCE(DESPES.TIPO,DESDIS.TIPO)<>''"_s));
    preencheLista(TPEM, valores(u"SELECT DISTINCT TPEM FROM DESPES"_s));

    connect(btngrupo, &QPushButton::clicked, this, [this] { LimpaCombosAgrupamento(0); });
    // editingFinished comes from Return or from leaving the edit, not from setText. The lookups
    // that write a code into an edit must therefore update whatever depends on it themselves.
    connect(editfundo, &QLineEdit::editingFinished, this, &TFRMEMPRESTOS::editfundoExit);
    connect(edtConta, &QLineEdit::editingFinished, this, &TFRMEMPRESTOS::edtContaExit);
    connect(EdFonRO, &QLineEdit::editingFinished, this, [this] { fonroExit(EdFonRO); });
    connect(edfonroCONTA, &QLineEdit::editingFinished, this, [this] { fonroExit(edfonroCONTA); });
    connect(btnInduso, &QToolButton::clicked, this, [this] { pesquisaTabela(u"foninduso"_s, u"foninduso"_s, Edit1); });
    connect(btnfonindusoCONTA, &QToolButton::clicked, this,
            [this] { pesquisaTabela(u"foninduso"_s, u"foninduso"_s, EdIndusoCONTA); });
    connect(btnfongrupo, &QToolButton::clicked, this, [this] { pesquisaTabela(u"fongrupo"_s, u"fongrupo"_s, Edit2); });
    connect(SpeedButton2, &QToolButton::clicked, this, [this] { pesquisaTabela(u"fongrupo"_s, u"fongrupo"_s, Edit5); });
    connect(btnfoncodigo, &QToolButton::clicked, this,
            [this] { pesquisaTabela(u"foncodigo"_s, u"Foncodigo"_s, Edit3); });
    connect(SpeedButton3, &QToolButton::clicked, this,
            [this] { pesquisaTabela(u"foncodigo"_s, u"Foncodigo"_s, Edit6); });
    connect(BtnFonRO, &QToolButton::clicked, this, [this] { pesquisaTabela(u"FONRO"_s, u"FonRO"_s, EdFonRO); });
    connect(btnfonroCONTA, &QToolButton::clicked, this,
            [this] { pesquisaTabela(u"FONRO"_s, u"FonRO"_s, edfonroCONTA); });
    connect(btnconsultaPre, &QToolButton::clicked, this, [this] { pesquisaVinculo(edVingrupo, edVinCodigo); });
    connect(SpeedButton5, &QToolButton::clicked, this, [this] { pesquisaVinculo(Edit7, Edit8); });
    connect(btnpesquisafundo, &QToolButton::clicked, this, &TFRMEMPRESTOS::pesquisaFundo);
    connect(btnConta, &QToolButton::clicked, this, &TFRMEMPRESTOS::pesquisaConta);
    defineEscopo(gerencial::Consolidado);
}

TFRMEMPRESTOS::~TFRMEMPRESTOS() = default;

// Runs on each show event, also when the window is restored after being minimized. CarregaGrupos
// rebuilds its list every time, so the ticks in ListGrupos do not survive a new show.
void TFRMEMPRESTOS::showEvent(QShowEvent *event)
{
    FormGerencial::showEvent(event);
    // The parameter is read again on each show, so a change to it takes effect without recreating
    // the form. Only the exact value S shows the detail frames.
    const bool detalhe = dm->RETORNA_PARAMETRO(u"CONTAS"_s, u"HABIL_FONRO"_s) == u"S"_s;
    PnFonro->setVisible(detalhe);
    pnfonroCONTA->setVisible(detalhe);
    PnAgrupa->show();
    resize(1102, height());
    CarregaGrupos();
}

// Only GRUPO reaches the list, since valores() reads the first column; it is also the text
// marcados() later passes on to the analysis.
void TFRMEMPRESTOS::CarregaGrupos()
{
    preencheLista(ListGrupos, valores(u"SELECT DISTINCT GRUPO, NOME FROM TABGRUPO WHERE VALIDO = 'S'"_s));
    ListGrupos->show();
}

int TFRMEMPRESTOS::intraOrcamentario() const
{
    return m_intra->checkedId();
}

// An item outside 0 to 2 has no button and is ignored, leaving the current choice. Checking one
// button unchecks the others through the group.
void TFRMEMPRESTOS::defineIntraOrcamentario(int item)
{
    if (auto *b = m_intra->button(item))
        b->setChecked(true);
}

// Returns six texts, first level first, with an empty text for each unused level; hidden combos
// are included.
QStringList TFRMEMPRESTOS::niveis() const
{
    QStringList r;
    for (QComboBox *c : CboAgrupa)
        r << c->currentText();
    return r;
}

// Refills one level with the captions not chosen in the other five, so a grouping cannot be picked
// twice. If level 0 holds a caption, level 1 no longer offers it. The level's own previous choice
// is dropped, as the list opens with nothing selected.
void TFRMEMPRESTOS::CarregaCombosAgrupamento(int nivel)
{
    QComboBox *c = CboAgrupa[size_t(nivel)];
    QStringList outros;
    for (int k = 0; k < 6; ++k)
        if (k != nivel)
            outros << CboAgrupa[size_t(k)]->currentText();
    // Without the block, clearing the combo would emit an empty text, and the handler in the
    // constructor would take it for a blank choice and wipe the levels below.
    c->blockSignals(true);
    c->clear();
    c->addItem(QString());
    for (const QString &caption : restos::captionsAgrupamento())
        if (!outros.contains(caption))
            c->addItem(caption);
    // Qt selects the first item added to an empty combo. Going back to -1 makes a pick of the
    // blank entry a real index change, so currentTextChanged still fires and clears the lower
    // levels.
    c->setCurrentIndex(-1);
    c->blockSignals(false);
}

// Empties level nivel and those after it, but hides only those after it. With 2, levels 2 to 5 are
// cleared and 3 to 5 disappear; with 0, as the clear button uses it, all are cleared and the first
// stays visible.
void TFRMEMPRESTOS::LimpaCombosAgrupamento(int nivel)
{
    for (int k = nivel; k < 6; ++k) {
        QComboBox *c = CboAgrupa[size_t(k)];
        // Blocked so that clearing a level does not start the handler, which would call this
        // method again for each level.
        c->blockSignals(true);
        c->clear();
        c->blockSignals(false);
        if (k > nivel || nivel == 0) {
            if (k > 0) {
                c->hide();
                findChild<QLabel *>(u"LblAgrupa%1"_s.arg(k))->hide();
            }
        }
    }
}

// Copies the widgets as they stand, without checking anything; a bad date is only refused once the
// analysis runs. The entidade condition is not filled here, so the caller must set it from the
// scope before running the analysis.
restos::OpcoesRestos TFRMEMPRESTOS::opcoes() const
{
    restos::OpcoesRestos o;
    o.dataInicial = DATAINICIAL->text();
    o.dataFinal = DATAFINAL->text();
    o.posicao = evdata->text();
    o.tiposFicha = marcados(ENS);
    o.tiposEmpenho = marcados(TPEM);
    o.gruposDespesa = marcados(ListGrupos);
    o.fonteIduso = Edit1->text();
    o.fonteGrupo = Edit2->text();
    o.fonteCodigo = Edit3->text();
    // isVisible() is true only when the parents are shown as well. With the form itself not on
    // screen, a typed detail is left out even if the parameter enables it. The account detail
    // below works the same way.
    o.fonteDetalhe = PnFonro->isVisible() ? EdFonRO->text() : QString();
    o.contaIduso = EdIndusoCONTA->text();
    o.contaGrupo = Edit5->text();
    o.contaCodigo = Edit6->text();
    o.contaDetalhe = pnfonroCONTA->isVisible() ? edfonroCONTA->text() : QString();
    o.vinGrupo = edVingrupo->text();
    o.vinCodigo = edVinCodigo->text();
    o.contaVinGrupo = Edit7->text();
    o.contaVinCodigo = Edit8->text();
    o.local = Editlocal->text();
    o.funcional = editfuncional->text();
    o.categoria = editcategoria->text();
    o.fundo = editfundo->text();
    o.conta = edtConta->text();
    o.orcamentaria = ORC->isChecked();
    o.restos = RESTOS->isChecked();
    o.soAnulacoes = chanulacao->isChecked();
    o.soPagamentos = chpago->isChecked();
    o.intraOrcamentario = intraOrcamentario();
    return o;
}

void TFRMEMPRESTOS::imprime()
{
    Imprime();
}

// Prints in a fixed order: permission, entity condition, options, analysis, report. Each way out
// before the report closes the wait notice first, so that it does not stay up beside a message.
void TFRMEMPRESTOS::Imprime(const QString &arquivoPdf)
{
    // Declared outside the try so that the catch block can close it too.
    auto aguarde = abreAguarde(u"  Aguarde..."_s);
    try {
        gerencial::EscolhaEscopo e = escolha();
        if (const QString r = gerencial::VerificaPermissaoEscopo(e); !r.isEmpty()) {
            aguarde.reset();
            recusa(r);
            return;
        }
        if (e.escopo == gerencial::Grupo) {
            // Counts the group's members before anything is filtered by it. A group text that is
            // not a number becomes 0 through toInt and is looked up as group 0.
            const int membros = dm->Conexao
                                    ->selectValue(u"SELECT COUNT(*) FROM TABEMPREL WHERE GRUPO = :G"_s,
                                                  data::Params{{u"G"_s, e.grupo.trimmed().toInt()}})
                                    .toInt();
            if (membros == 0) {
                // Printed as consolidated, for a user who may see all entities.
                aguarde.reset();
                showMessage(u"Atenção"_s, u"Nenhuma Empresa foi Encontrada Nesse Grupo(\"Consolidado\") !"_s,
                            MessageIcon::Information);
                e.escopo = gerencial::Consolidado;
                // The first check was made for the group. The scope has now become the
                // consolidated one, so the permission must be asked for again before going on.
                if (const QString r = gerencial::VerificaPermissaoEscopo(e); !r.isEmpty()) {
                    recusa(r);
                    return;
                }
                aguarde = abreAguarde(u"  Aguarde..."_s);
            }
        }
        // Built only now because the fallback above may have changed e; the condition has to match
        // the scope that is finally printed.
        const gerencial::CondicaoEscopo condicao = gerencial::FiltroEntidade(e, u"DESDIS.EMPRESA"_s);
        if (!condicao.recusa.isEmpty()) {
            aguarde.reset();
            recusa(condicao.recusa);
            return;
        }
        restos::OpcoesRestos o = opcoes();
        o.entidade = condicao.filtro;

        const QString estado = dm->Conexao->selectValue(u"SELECT FIRST 1 EST FROM CADCLI"_s, {}).toString();
        restos::RelatorioRestos relatorio(estado);
        relatorio.MontaAgrupamento(restos::montaAgrupamento(niveis()));
        // Kept in this block so that its rows, passed below by const reference and not taken over,
        // still exist while the report prints.
        restos::AnaliseRestos analise(dm->Conexao);
        analise.executa(o);
        relatorio.defineTitulo(edtit->text());
        relatorio.defineLinhas(analise.linhas());
        // Uses the final scope, so an empty group printed as consolidated also gets the
        // consolidated heading.
        relatorio.preparaCabecalho(gerencial::CodigoCabecalho(e));
        aguarde.reset();
        relatorio.imprime(arquivoPdf, this);
    } catch (const Erro &erro) {
        aguarde.reset();
        recusa(erro.mensagem());
    }
}

void TFRMEMPRESTOS::abreLayout()
{
    showMessage(u"Importante"_s,
                u"Por motivos técnicos este modelo de relatório não está diponível para alteração de layout."_s,
                MessageIcon::Information);
}

// Shows the name of the typed fund. An empty edit clears the name and asks nothing; a code for
// which the query gives null opens the lookup. Cancelling that lookup leaves the typed code in
// place with an empty name.
void TFRMEMPRESTOS::editfundoExit()
{
    const QString t = editfundo->text().trimmed();
    if (t.isEmpty()) {
        labelfundo->clear();
        return;
    }
    const QVariant nome = dm->Conexao->selectValue(u"SELECT NOMEABREVIADO FROM CADFUNDO WHERE FUNDO = :F"_s,
                                                   data::Params{{u"F"_s, t.toInt()}});
    labelfundo->setText(nome.isNull() ? QString() : nome.toString());
    if (nome.isNull())
        pesquisaFundo();
}

// An account restricts the analysis to what it paid, so the payments-only box follows the edit:
// filled ticks it, empty unticks it, overriding what the user set by hand.
void TFRMEMPRESTOS::edtContaExit()
{
    chpago->setChecked(!edtConta->text().trimmed().isEmpty());
}

// Shared by the commitment's and the account's detail edits. An empty text is accepted as no
// filter; an unknown code opens the lookup for that same edit.
void TFRMEMPRESTOS::fonroExit(QLineEdit *edit)
{
    const QString t = edit->text().trimmed();
    if (t.isEmpty())
        return;
    bool ok = false;
    const int codigo = t.toInt(&ok);
    // The test of ok comes first, so a text like "5A" goes straight to the lookup without a query.
    // "05" is searched as 5.
    const bool existe =
        ok && dm->Conexao->selectValue(u"SELECT COUNT(*) FROM FONRO WHERE FONRO = :F"_s, data::Params{{u"F"_s, codigo}})
                      .toInt() > 0;
    if (!existe)
        pesquisaTabela(u"FONRO"_s, u"FonRO"_s, edit);
}

// Generic lookup that copies one field of the chosen record into destino. A table name cannot be a
// bound parameter, so it is joined to the statement; callers must pass a fixed name, as the
// constructor and fonroExit do.
void TFRMEMPRESTOS::pesquisaTabela(const QString &tabela, const QString &campo, QLineEdit *destino)
{
    Tfrmpesquisa p(this);
    p.query1->setCommandText(u"select * from "_s + tabela);
    p.query1->open();
    // On cancel or with an empty table the edit keeps its text.
    if (p.exec() != mrOk || !p.query1->isActive() || p.query1->isEmpty())
        return;
    // The field is looked up in upper case, so "Foncodigo" is read as FONCODIGO.
    destino->setText(p.query1->fieldByName(campo.toUpper()).asString().trimmed());
}

// Group and code are written together from one record, so the pair stays consistent. Focus returns
// to the edit only for the commitment's pair, not for the account's.
void TFRMEMPRESTOS::pesquisaVinculo(QLineEdit *grupo, QLineEdit *codigo)
{
    TFrmPesquisaVinculo p(this);
    if (p.exec() != mrOk || !p.cdsLocVinculo->isActive() || p.cdsLocVinculo->isEmpty())
        return;
    grupo->setText(p.cdsLocVinculo->fieldByName(u"VINGRUPO"_s).asString());
    codigo->setText(p.cdsLocVinculo->fieldByName(u"VINCODIGO"_s).asString());
    if (grupo == edVingrupo)
        edVingrupo->setFocus();
}

void TFRMEMPRESTOS::pesquisaFundo()
{
    TFrmPesquisaFundo p(this);
    if (p.exec() != mrOk || !p.cdsLocFundo->isActive() || p.cdsLocFundo->isEmpty())
        return;
    editfundo->setText(p.cdsLocFundo->fieldByName(u"FUNDO"_s).asString());
    // Written here because setText on the fund edit does not run editfundoExit.
    labelfundo->setText(p.cdsLocFundo->fieldByName(u"NOMEABREVIADO"_s).asString());
    if (editfundo->isEnabled())
        editfundo->setFocus();
}

void TFRMEMPRESTOS::pesquisaConta()
{
    TFrmpesqconta p(this);
    if (p.exec() == mrOk && p.cdsLocDescon->isActive() && !p.cdsLocDescon->isEmpty())
        edtConta->setText(p.cdsLocDescon->fieldByName(u"CONTA"_s).asString());
    // Repeats the rule of edtContaExit, which setText does not trigger. It also runs after a
    // cancel, when it follows the text already in the edit.
    chpago->setChecked(!edtConta->text().trimmed().isEmpty());
}

} // namespace kvo
