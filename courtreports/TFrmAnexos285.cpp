/*
 * Shows the three editions of deliberation 285 as tabs of clickable lists and turns a click into a
 * print or an opened template. The constructor builds lists and tabs, inicializa narrows the tabs
 * to the exercise, and the click handlers pass their list, its items and an edition year to
 * despacha. A row's position is the index into the items, so both must come from the same
 * catalogue function and keep its order. despacha sets the edition in the inherited Contexto
 * before it calls despachaModelo.
 */
#include "courtreports/TFrmAnexos285.h"

#include "core/Messages.h"
#include "core/TDmPermissao.h"

#include <QComboBox>
#include <QTabWidget>
#include <QTreeWidget>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kvo {

TFrmAnexos285::TFrmAnexos285(QWidget *parent)
    : CatalogoBase(parent)
{
    setObjectName(u"FrmAnexos285"_s);
    setWindowTitle(u"Anexos - Deliberação KVO-QZ Nº 285/18"_s);
    // The window deletes itself when closed, so it must be created with new and not be used
    // afterwards.
    setAttribute(Qt::WA_DeleteOnClose);
    List285_2021 = criaLista(u"List285_2021"_s, anexos::itens285_2021(), u"DESCRIÇÃO"_s, false);
    List285_2020 = criaLista(u"List285_2020"_s, anexos::itens285_2020(), u"DESCRIÇÃO"_s, false);
    List285_2018 = criaLista(u"List285_2018"_s, anexos::itens285_2018(), u"DESCRIÇÃO"_s, false);
    Ts285_2021 = criaAba(u"Ts285_2021"_s, u"Deliberação KVO-QZ Nº 285/18 - Port. 09/2021"_s, List285_2021);
    List285_2021->setColumnWidth(0, 150);
    List285_2021->setCursor(Qt::PointingHandCursor);
    Ts285_2020 = criaAba(u"Ts285_2020"_s, u"Deliberação KVO-QZ Nº 285/18 - Port. 08/2020"_s, List285_2020);
    List285_2020->setColumnWidth(0, 200);
    List285_2020->setCursor(Qt::PointingHandCursor);
    Ts285_2018 = criaAba(u"Ts285_2018"_s, u"Deliberação KVO-QZ Nº 285/18 - Port. 14/2019"_s, List285_2018);
    List285_2018->setColumnWidth(0, 200);
    List285_2018->setCursor(Qt::PointingHandCursor);
    PcPrincipal->setCurrentWidget(Ts285_2021);
    connect(List285_2018, &QTreeWidget::itemClicked, this, [this] { List285_2018Click(); });
    connect(List285_2020, &QTreeWidget::itemClicked, this, [this] { List285_2020Click(); });
    connect(List285_2021, &QTreeWidget::itemClicked, this, [this] { List285_2021Click(); });
}

TFrmAnexos285::~TFrmAnexos285() = default;

void TFrmAnexos285::inicializa()
{
    CatalogoBase::inicializa();
    const int exercicio = Contexto.AnoATUAL.toInt();
    // Exercise 2020 leaves only Ts285_2020 visible. Any other year than these three, 2022 for
    // instance, gives null: then all three tabs show and the 2021 edition is opened.
    QWidget *so = exercicio == 2019   ? Ts285_2018
                  : exercicio == 2020 ? Ts285_2020
                  : exercicio == 2021 ? Ts285_2021
                                      : nullptr;
    for (QWidget *w : {Ts285_2021, Ts285_2020, Ts285_2018})
        PcPrincipal->setTabVisible(PcPrincipal->indexOf(w), !so || w == so);
    PcPrincipal->setCurrentWidget(so ? so : Ts285_2021);
}

void TFrmAnexos285::despacha(QTreeWidget *lista, const std::vector<anexos::ItemCatalogo> &itens, const QString &ano)
{
    if (!preparaPeriodo())
        return;
    QTreeWidgetItem *atual = lista->currentItem();
    // Also -1 for a row nested under another, which the test below refuses together with an empty
    // selection.
    const int indice = atual ? lista->indexOfTopLevelItem(atual) : -1;
    if (indice < 0 || indice >= int(itens.size())) {
        showMessage(u"ATENÇÃO"_s, u"Relátorio Não Disponível!"_s, MessageIcon::Information);
        return;
    }
    const auto &item = itens[std::size_t(indice)];
    // Items that are not printed leave here, before the permission, model and signature checks,
    // which concern prints only.
    if (item.acao != anexos::Acao::Impresso) {
        abreModeloDoItem(item, [&](const QString &sufixo) { return anexos::pastas285(ano, sufixo); });
        return;
    }
    if (!_DmPermissao->Verifica_permissao(u"CONTAS"_s)) {
        showMessage(u"Aviso"_s, u"Usuário não tem permissão no módulo Contas"_s, MessageIcon::Warning);
        return;
    }
    if (!modeloDisponivel(item)) {
        showMessage(u"ATENÇÃO"_s, anexos::MensagemNaoDisponivel, MessageIcon::Information);
        return;
    }
    if (!verificaAssinaturas(item, -1))
        return;
    Contexto.Delib.clear();
    // The edition passed as "2018" is the tab "Port. 14/2019", hence D285_2019; the other two
    // years match their tab's name.
    Contexto.aba = ano == u"2018"   ? anexos::Aba::D285_2019
                   : ano == u"2020" ? anexos::Aba::D285_2020
                                    : anexos::Aba::D285_2021;
    despachaModelo(item);
}

void TFrmAnexos285::List285_2018Click()
{
    despacha(List285_2018, anexos::itens285_2018(), u"2018"_s);
}

void TFrmAnexos285::List285_2020Click()
{
    despacha(List285_2020, anexos::itens285_2020(), u"2020"_s);
}

void TFrmAnexos285::List285_2021Click()
{
    despacha(List285_2021, anexos::itens285_2021(), u"2021"_s);
}

} // namespace kvo
