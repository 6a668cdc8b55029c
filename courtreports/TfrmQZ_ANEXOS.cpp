/*
 * Offers the models of deliberations 277 and 200 and the other reports on five tabs, and turns a
 * choice into a print, an opened template or a layout to edit. Four lists act on a click, while
 * List277_2019 is served by the two buttons above it. Handlers go through despacha277 or
 * despachaOutros, which prepare the period, take the item at the selected row and call imprime or
 * abreModeloDoItem. Rows and items are matched by position, so a list must be filled from the same
 * vector its handler passes. imprime records its choices in the inherited Contexto before
 * despachaModelo runs.
 */
#include "courtreports/TfrmQZ_ANEXOS.h"

#include "core/Messages.h"
#include "core/TratamentoErros.h"
#include "courtreports/RegistroModelos.h"
#include "reports/comum/TdmAssinatura_KVOQZ.h"
#include "reports/comum/TdmRelatorios.h"
#include "reports/engine/Report.h"

#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kvo {

namespace {

// Gives -1 without a current row and also for a nested one, as only top-level rows have an index
// here; callers must test for it before indexing.
int indiceDe(QTreeWidget *lista)
{
    QTreeWidgetItem *atual = lista->currentItem();
    return atual ? lista->indexOfTopLevelItem(atual) : -1;
}

} // namespace

TfrmQZ_ANEXOS::TfrmQZ_ANEXOS(QWidget *parent)
    : CatalogoBase(parent)
{
    setObjectName(u"frmQZ_ANEXOS"_s);
    setWindowTitle(u"Anexos - Deliberações KVO-QZ"_s);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *topo = new QWidget(this);
    auto *lt = new QHBoxLayout(topo);
    BtnLayout = new QPushButton(u"Alterar Layout"_s, topo);
    BtnLayout->setObjectName(u"BtnLayout"_s);
    BtnImprimir277_2019 = new QPushButton(u"Imprimir"_s, topo);
    BtnImprimir277_2019->setObjectName(u"BtnImprimir277_2019"_s);
    RgAssinaturas = new QGroupBox(u"Imprimir com Assinaturas:"_s, topo);
    RgAssinaturas->setObjectName(u"RgAssinaturas"_s);
    auto *lr = new QHBoxLayout(RgAssinaturas);
    RgPadraoModelo = new QRadioButton(u"Padrão Modelo Deliberação 277"_s, RgAssinaturas);
    RgDinamica = new QRadioButton(u"Padrão Assinatura Dinâmica QIRA"_s, RgAssinaturas);
    lr->addWidget(RgPadraoModelo);
    lr->addWidget(RgDinamica);
    RgDinamica->setChecked(true);
    lt->addWidget(BtnLayout);
    lt->addWidget(BtnImprimir277_2019);
    lt->addWidget(RgAssinaturas, 1);

    List277_2019 = criaLista(u"List277_2019"_s, anexos::itens277_2019(), u"DESCRIÇÃO"_s, false);
    List277 = criaLista(u"List277"_s, anexos::itens277_2017(), u"DESCRIÇÃO"_s, true);
    List277_2018 = criaLista(u"List277_2018"_s, anexos::itens277_2018(), u"DESCRICÃO"_s, true);
    ListOutros = criaLista(u"ListOutros"_s, anexos::itensOutros(), u"DESCRICAO"_s, true);
    lstMunicipal = criaLista(u"lstMunicipal"_s, anexos::itens200(), u"DESCRICAO"_s, true);
    // The one tab given the button bar. The signature radio in it still counts for the other tabs,
    // because imprime stores its state for every print.
    ts277_2019 = criaAba(u"ts277_2019"_s, u"Deliberação KVO-QZ Nº 277/17 - 2021"_s, List277_2019, topo);
    Ts277 = criaAba(u"Ts277"_s, u"Deliberação KVO-QZ Nº 277/17"_s, List277);
    Ts277_2018 = criaAba(u"Ts277_2018"_s, u"Deliberação KVO-QZ Nº 277/17 - Port. 05/2018"_s, List277_2018);
    TsOutros = criaAba(u"TsOutros"_s, u"Outros Relatórios"_s, ListOutros);
    Ts200 = criaAba(u"Ts200"_s, u"Deliberação KVO-QZ Nº 200/96"_s, lstMunicipal);

    connect(BtnImprimir277_2019, &QPushButton::clicked, this, [this] { BtnImprimir277_2019Click(); });
    connect(BtnLayout, &QPushButton::clicked, this, [this] { BtnLayoutClick(); });
    connect(List277, &QTreeWidget::itemClicked, this, [this] { List277Click(); });
    connect(List277_2018, &QTreeWidget::itemClicked, this, [this] { List277_2018Click(); });
    connect(ListOutros, &QTreeWidget::itemClicked, this, [this] { ListOutrosClick(); });
    connect(lstMunicipal, &QTreeWidget::itemClicked, this, [this] { LstMunicipalClick(); });
}

TfrmQZ_ANEXOS::~TfrmQZ_ANEXOS() = default;

int TfrmQZ_ANEXOS::indiceAssinaturas() const
{
    // The numbers are the ones ContextoImpressao::RgAssinaturas uses.
    return RgPadraoModelo->isChecked() ? 0 : 1;
}

void TfrmQZ_ANEXOS::inicializa()
{
    CatalogoBase::inicializa();
    const int exercicio = Contexto.AnoATUAL.toInt();
    const auto mostra = [this](QWidget *w, bool visivel) {
        PcPrincipal->setTabVisible(PcPrincipal->indexOf(w), visivel);
    };
    // Exercise 2018 shows Ts277, Ts277_2018 and the two permanent tabs, and opens on Ts277_2018;
    // 2016 shows Ts200 with the permanent two and opens on Ts200. From 2019 on only the permanent
    // tabs remain. A year that is not a number converts to 0 and so behaves like 2016.
    mostra(Ts200, exercicio <= 2016);
    mostra(Ts277, exercicio == 2017 || exercicio == 2018);
    mostra(Ts277_2018, exercicio == 2018);
    mostra(ts277_2019, true);
    mostra(TsOutros, true);
    PcPrincipal->setCurrentWidget(exercicio <= 2016   ? Ts200
                                  : exercicio == 2017 ? Ts277
                                  : exercicio == 2018 ? Ts277_2018
                                                      : ts277_2019);
    // Sets the state of every row in these two lists to 1; despachaOutros puts a row back to 0
    // once it has been dispatched.
    for (QTreeWidget *l : {ListOutros, lstMunicipal})
        for (int i = 0; i < l->topLevelItemCount(); ++i)
            l->topLevelItem(i)->setData(0, PapelEstado, 1);
}

// Right, model and signatures are checked in this order, and a refusal returns before the three
// fields of Contexto are written. False thus means refused or failed; the callers here do not use
// the result.
bool TfrmQZ_ANEXOS::imprime(const anexos::ItemCatalogo &item, int tipoAssinatura, const QString &delib, anexos::Aba aba)
{
    if (!verificaDireito(item.direito))
        return false;
    if (!modeloDisponivel(item)) {
        showMessage(u"ATENÇÃO"_s, anexos::MensagemNaoDisponivel, MessageIcon::Information);
        return false;
    }
    if (!verificaAssinaturas(item, tipoAssinatura))
        return false;
    Contexto.Delib = delib;
    Contexto.RgAssinaturas = indiceAssinaturas();
    Contexto.aba = aba;
    return despachaModelo(item);
}

void TfrmQZ_ANEXOS::despacha277(QTreeWidget *lista, const std::vector<anexos::ItemCatalogo> &itens,
                                const QString &edicao, const QString &delib, int tipoAssinatura, anexos::Aba aba)
{
    if (!preparaPeriodo())
        return;
    const int indice = indiceDe(lista);
    // Returns without a word when no row is selected, where despachaOutros shows a message.
    if (indice < 0 || indice >= int(itens.size()))
        return;
    const auto &item = itens[std::size_t(indice)];
    // Only printed items meet the checks in imprime; a template goes straight to the folders of
    // its edition.
    if (item.acao == anexos::Acao::Impresso)
        imprime(item, tipoAssinatura, delib, aba);
    else
        abreModeloDoItem(item, [&](const QString &sufixo) { return anexos::pastas277(edicao, sufixo); });
}

void TfrmQZ_ANEXOS::despachaOutros(QTreeWidget *lista, const std::vector<anexos::ItemCatalogo> &itens, anexos::Aba aba)
{
    if (!preparaPeriodo())
        return;
    const int indice = indiceDe(lista);
    if (indice < 0 || indice >= int(itens.size())) {
        showMessage(u"ATENÇÃO"_s, u"Relátorio Não Disponível!"_s, MessageIcon::Information);
        return;
    }
    const auto &item = itens[std::size_t(indice)];
    // The empty delib makes numeracao2018() false for these reports.
    if (item.acao == anexos::Acao::Impresso)
        imprime(item, -1, QString(), aba);
    else
        abreModeloDoItem(item, anexos::pastas200);
    // Runs whether or not the print succeeded, since the result of imprime is not looked at. The
    // earlier returns leave the state as it was.
    lista->topLevelItem(indice)->setData(0, PapelEstado, 0);
}

void TfrmQZ_ANEXOS::BtnImprimir277_2019Click()
{
    CboEntChange();
    // One tab, three labels: its templates lie under edition "2019", its numbering is "277_2018"
    // and its tab value is D277_2021. It is also the only caller that passes the radio's choice as
    // signature type; the others pass -1.
    despacha277(List277_2019, anexos::itens277_2019(), u"2019"_s, u"277_2018"_s, indiceAssinaturas(),
                anexos::Aba::D277_2021);
}

void TfrmQZ_ANEXOS::List277Click()
{
    // Without a delib the 2017 numbering applies, unlike the next handler, which passes
    // "277_2018".
    despacha277(List277, anexos::itens277_2017(), u"2017"_s, QString(), -1, anexos::Aba::D277_2017);
}

void TfrmQZ_ANEXOS::List277_2018Click()
{
    despacha277(List277_2018, anexos::itens277_2018(), u"2018"_s, u"277_2018"_s, -1, anexos::Aba::D277_2018);
}

void TfrmQZ_ANEXOS::ListOutrosClick()
{
    despachaOutros(ListOutros, anexos::itensOutros(), anexos::Aba::Outros);
}

void TfrmQZ_ANEXOS::LstMunicipalClick()
{
    despachaOutros(lstMunicipal, anexos::itens200(), anexos::Aba::D200);
}

void TfrmQZ_ANEXOS::BtnLayoutClick()
{
    const int indice = indiceDe(List277_2019);
    const auto &itens = anexos::itens277_2019();
    if (indice < 0 || indice >= int(itens.size()))
        return;
    const auto &item = itens[std::size_t(indice)];
    if (item.acao != anexos::Acao::Impresso)
        return;
    const anexos::ModeloRegistrado *modelo = anexos::RegistroModelos::programa().procura(item.classe);
    if (!modelo) {
        showMessage(u"ATENÇÃO"_s, anexos::MensagemNaoDisponivel, MessageIcon::Information);
        return;
    }
    // A model whose option form designs its own layouts: the button prints it.
    if (modelo->layoutNoFormulario) {
        // Takes the whole print path, with period, rights and signature checks, and not just the
        // opening of the form.
        BtnImprimir277_2019Click();
        return;
    }
    // Empty both when the model has no layout function and when that function offers nothing for
    // this item; either way the button does nothing more.
    const std::optional<anexos::LayoutDoModelo> layout = modelo->layout ? modelo->layout(item) : std::nullopt;
    if (!layout)
        return;
    if (dmAssinatura_KVOQZ)
        dmAssinatura_KVOQZ->VerificaAssinatura(QString::number(Contexto.CODEMP), -1);
    if (!dmRelatorios)
        return;
    // This path does not run under executaImpressao, so errors from building the design or from
    // the manager are caught here; an exception must not escape from a slot into Qt's event loop.
    try {
        report::Report relatorio = layout->relatorio();
        dmRelatorios->AbrirGerenciadorLayout(layout->chave, QString(), relatorio, relatorio);
    } catch (const std::exception &e) {
        trataExcecaoGlobal(this, e);
    }
}

} // namespace kvo
