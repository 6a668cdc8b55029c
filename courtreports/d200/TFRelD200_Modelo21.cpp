/*
 * Picking a kind in the combo makes the shared TdmD200_modelo21 instance generate its row, which
 * the base form then shows for editing. Printing first saves that row and stops if saving fails,
 * so the report matches the screen. The instance belongs to no single form, and its data set is
 * handed to the base constructor, so closing the form also closes the model.
 */
#include "courtreports/d200/TFRelD200_Modelo21.h"

#include "core/Messages.h"
#include "courtreports/RegistroModelos.h"
#include "courtreports/d200/TdmD200_modelo21.h"
#include "widgets/TEvExtenso.h"
#include "widgets/TEvNumEdit.h"
#include "widgets/databinding/DataBinding.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kvo {

namespace {

anexos::MaterialEstoque material(const QComboBox *c)
{
    // The combo position is cast straight to the enumeration, so the items must stay in the
    // enumerators' order. With no choice the index is -1, which is why ComboTipoChange and imprime
    // test temLinhas beforehand.
    return anexos::MaterialEstoque(c->currentIndex());
}

} // namespace

TFRelD200_Modelo21::TFRelD200_Modelo21(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : FormEstoque(u"BENS EM ALMOXARIFADO - Demonst. Mensal das Operações  (Modelo 21)"_s, contexto,
                  TdmD200_modelo21::instancia().cdsEstoque, u"Doações"_s, parent)
{
    setObjectName(u"FRelD200_Modelo21"_s);
    auto *tipo = new QHBoxLayout;
    tipo->addWidget(new QLabel(u"Tipo:"_s, corpo()));
    ComboTipo = new QComboBox(corpo());
    ComboTipo->setObjectName(u"ComboTipo"_s);
    ComboTipo->addItems({u"Material de Consumo (3311xx)"_s, u"Material Permanente (123xx)"_s,
                         u"Ambos (Consumo e Permanente) (3311xx e 123xx)"_s});
    // Adding items to an empty combo selects the first one. Clearing that before the signal is
    // connected avoids generating a row during construction, and lets a later pick of the first
    // item count as a change.
    ComboTipo->setCurrentIndex(-1);
    tipo->addWidget(ComboTipo, 1);
    layoutCorpo()->addLayout(tipo);
    layoutCorpo()->addWidget(painelValores());

    EvExtenso1 = new TEvExtenso(this);
    EvExtenso1->setObjectName(u"EvExtenso1"_s);
    connect(ComboTipo, &QComboBox::currentIndexChanged, this, &TFRelD200_Modelo21::ComboTipoChange);
}

TFRelD200_Modelo21::~TFRelD200_Modelo21() = default;

bool TFRelD200_Modelo21::temLinhas() const
{
    return ComboTipo && ComboTipo->currentIndex() >= 0;
}

void TFRelD200_Modelo21::ComboTipoChange()
{
    if (!temLinhas())
        return;
    TdmD200_modelo21::instancia().gera(Contexto, material(ComboTipo), *EvExtenso1);
    mostraLinhas();
}

bool TFRelD200_Modelo21::GravaEstoque()
{
    // Pending edits reach the record first, then the totals are recomputed, and after that they
    // are read for grava. In another order the stored totals could lag behind the screen.
    binding()->updateRecord();
    SomaValores();
    const QString erro = TdmD200_modelo21::instancia().grava(ValorSaldoENT->Value(), ValorSaldoSAI->Value(),
                                                             material(ComboTipo), *EvExtenso1);
    // An empty string from grava means success. Its error text is not shown; the user gets a
    // general message.
    if (erro.isEmpty())
        return true;
    showMessage(u"Atenção"_s, u"Ocorreu um erro na gravação. Tente Novamente!"_s, MessageIcon::Error);
    return false;
}

bool TFRelD200_Modelo21::imprime()
{
    if (!temLinhas()) {
        recusa(u"Escolha um Tipo antes de Prosseguir!"_s);
        ComboTipo->setFocus();
        return false;
    }
    // A row that could not be stored is not printed: it would not be the one on screen.
    if (!GravaEstoque())
        return false;
    TdmD200_modelo21::instancia().Imprimir(Contexto, material(ComboTipo), this);
    return true;
}

void TFRelD200_Modelo21::done(int resultado)
{
    // Runs for accepted and rejected closes alike, before the base class finishes the dialog.
    TdmD200_modelo21::instancia().fecha();
    FormEstoque::done(resultado);
}

namespace {

const anexos::RegistraModelo registro{{
    u"TFRelD200_Modelo21"_s,
    anexos::Familia::D200,
    [](const anexos::Despacho &d) {
        TFRelD200_Modelo21 f(d.contexto, d.parent);
        f.exec();
    },
    {},
}};

} // namespace

} // namespace kvo
