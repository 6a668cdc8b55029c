/*
 * Runs the option form of a stock report whose figures live in the shared
 * TdmModelo30_D277::instancia(). The first showEvent, or a print before it, calls prepara, which
 * reads the year into MEXER, hands the context to that module, selects Ambos and generates the
 * line. Printing stores the edited line first, prints the synthetic or analytic report, then
 * generates the line again. Closing the dialog releases the module's data through done.
 */
#include "courtreports/d277/TFrmModelo30_D277.h"

#include "core/Messages.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "courtreports/RegistroModelos.h"
#include "courtreports/d277/TdmModelo30_D277.h"
#include "reports/comum/TdmRelatorios.h"
#include "reports/engine/Report.h"
#include "widgets/GrupoRadio.h"
#include "widgets/TEvNumEdit.h"
#include "widgets/databinding/DataBinding.h"

#include <QCheckBox>
#include <QComboBox>
#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kvo {

TFrmModelo30_D277::TFrmModelo30_D277(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : FormEstoque(u"DEMONSTRATIVO DA MOVIMENTAÇÃO DOS BENS EM ALMOXARIFADO NO EXERCÍCIO"_s, contexto,
                  TdmModelo30_D277::instancia().cdsEstoque, u"Doações/Transferências"_s, parent)
{
    setObjectName(u"FrmModelo30_D277"_s);
    Delib = contexto.Delib;
    auto *forma = new QHBoxLayout;
    RbSint = new QRadioButton(u"Sintético"_s, corpo());
    RbSint->setObjectName(u"RbSint"_s);
    RbSint->setChecked(true);
    RbAnalitico = new QRadioButton(u"Analítico"_s, corpo());
    RbAnalitico->setObjectName(u"RbAnalitico"_s);
    forma->addWidget(RbSint);
    forma->addWidget(RbAnalitico);
    layoutCorpo()->addLayout(forma);
    ChOcultar = new QCheckBox(u"Ocultar produtos com valores zerados"_s, corpo());
    ChOcultar->setObjectName(u"ChOcultar"_s);
    ChOcultar->setVisible(false);
    layoutCorpo()->addWidget(ChOcultar);
    adicionaParidade();
    layoutCorpo()->addWidget(painelValores());
    ocultaLinha(ValorTransf);
    ocultaLinha(ValorDev);

    auto *pnTipo = new QWidget(corpo());
    pnTipo->setObjectName(u"PnTipo"_s);
    auto *lt = new QHBoxLayout(pnTipo);
    ComboTipo = new QComboBox(pnTipo);
    ComboTipo->setObjectName(u"ComboTipo"_s);
    ComboTipo->addItems({u"Material de Consumo (3311xx)"_s, u"Material Permanente (123xx)"_s,
                         u"Ambos (Consumo e Permanente) (3311xx e 123xx)"_s});
    // Index -1 means no type is chosen, so temLinhas stays false until prepara selects one.
    ComboTipo->setCurrentIndex(-1);
    lt->addWidget(ComboTipo);
    // The panel is hidden, yet its combo still holds the type that temLinhas and ComboTipoChange
    // read.
    pnTipo->setVisible(false);
    layoutCorpo()->addWidget(pnTipo);

    auto *linhaLayout = new QHBoxLayout;
    BtnLayout = new QPushButton(u"Layout"_s, corpo());
    BtnLayout->setObjectName(u"BtnLayout"_s);
    linhaLayout->addWidget(BtnLayout);
    linhaLayout->addStretch(1);
    layoutCorpo()->addLayout(linhaLayout);

    // Connected after the items and the index are set, so building the form generates no data.
    connect(ComboTipo, &QComboBox::currentIndexChanged, this, &TFrmModelo30_D277::ComboTipoChange);
    connect(RbSint, &QRadioButton::clicked, this, &TFrmModelo30_D277::RbSintClick);
    connect(RbAnalitico, &QRadioButton::clicked, this, &TFrmModelo30_D277::RbSintClick);
    connect(BtnLayout, &QPushButton::clicked, this, &TFrmModelo30_D277::BtnLayoutClick);
}

TFrmModelo30_D277::~TFrmModelo30_D277() = default;

void TFrmModelo30_D277::showEvent(QShowEvent *event)
{
    FormEstoque::showEvent(event);
    prepara();
}

void TFrmModelo30_D277::prepara()
{
    // Both showEvent and imprime call this; the flag keeps a second show from generating the line
    // again over edited values.
    if (m_preparado)
        return;
    m_preparado = true;
    // Closing before opening reads the client record afresh, so MEXER does not come from an
    // earlier opening.
    dm->QrCliente->close();
    dm->QrCliente->open();
    MEXER = dm->QrCliente->fieldByName(u"MEXER"_s).asInteger();
    TdmModelo30_D277 &d = TdmModelo30_D277::instancia();
    d.Delib = Delib;
    d.Contexto = Contexto;
    // Signals are blocked and the handler is called by hand, so the line is generated exactly
    // once, whether or not the index changes.
    ComboTipo->blockSignals(true);
    ComboTipo->setCurrentIndex(int(anexos::MaterialEstoque::Ambos));
    ComboTipo->blockSignals(false);
    ComboTipoChange();
}

bool TFrmModelo30_D277::temLinhas() const
{
    // The null test covers a call made before the constructor has created the combo.
    return ComboTipo && ComboTipo->currentIndex() >= 0;
}

void TFrmModelo30_D277::ComboTipoChange()
{
    if (!temLinhas())
        return;
    TdmModelo30_D277 &d = TdmModelo30_D277::instancia();
    // The index is cast straight to the enum, so the combo's items must keep the order of the
    // enumerators.
    d.Tipo = anexos::MaterialEstoque(ComboTipo->currentIndex());
    // The year picks the generator: 2018 still uses Gera_Sintetico, 2019 uses Gera_Sintetico_2019.
    if (MEXER > 2018)
        d.Gera_Sintetico_2019();
    else
        d.Gera_Sintetico();
    mostraLinhas();
}

void TFrmModelo30_D277::RbSintClick()
{
    // Serves both radio buttons and reads their state; the tick is dropped on each click, so the
    // analytic list starts with zero-valued products shown.
    ChOcultar->setChecked(false);
    ChOcultar->setVisible(RbAnalitico->isChecked());
    painelValores()->setVisible(RbSint->isChecked());
}

void TFrmModelo30_D277::BtnLayoutClick()
{
    // Layouts can be managed here just for the 2018 numbering, and dmRelatorios may be null.
    if (Delib != u"277_2018" || !dmRelatorios)
        return;
    const bool sintetico = RbSint->isChecked();
    report::Report relatorio = report::Report::fromResource(sintetico ? TdmModelo30_D277::recursoSintetico()
                                                                      : TdmModelo30_D277::recursoAnalitico());
    dmRelatorios->AbrirGerenciadorLayout(sintetico ? TdmModelo30_D277::ChaveSintetico
                                                   : TdmModelo30_D277::ChaveAnalitico,
                                         sintetico ? u"Relatorio"_s : u"Analitico"_s, relatorio, relatorio);
}

bool TFrmModelo30_D277::GravaEstoque()
{
    // Order matters: pending edits go into the record, the totals are recomputed, and then the two
    // balances are handed to grava. An empty string from grava means success; any other text leads
    // to the fixed message below.
    binding()->updateRecord();
    SomaValores();
    const QString erro = TdmModelo30_D277::instancia().grava(ValorSaldoENT->Value(), ValorSaldoSAI->Value());
    if (erro.isEmpty())
        return true;
    showMessage(u"Atenção"_s, u"Ocorreu um erro na gravação. Tente Novamente!"_s, MessageIcon::Error);
    return false;
}

bool TFrmModelo30_D277::imprime()
{
    prepara();
    if (!temLinhas()) {
        recusa(u"Escolha um Tipo antes de Prosseguir!"_s);
        ComboTipo->setFocus();
        return false;
    }
    // A line that could not be stored is not printed: it would not be the one on screen.
    if (!GravaEstoque())
        return false;
    TdmModelo30_D277 &d = TdmModelo30_D277::instancia();
    // The module is shared and outlives this form, so the context is handed over again just before
    // printing.
    d.Contexto = Contexto;
    d.Delib = Delib;
    const bool naoGuardam = paridade() == 1;
    if (RbSint->isChecked())
        d.ImprimirSintetico(naoGuardam, this);
    else
        d.ImprimirAnalitico(naoGuardam, ChOcultar->isChecked(), MEXER > 2018, this);
    // The screen shows the database's line again.
    ComboTipo->blockSignals(true);
    ComboTipo->setCurrentIndex(int(anexos::MaterialEstoque::Ambos));
    ComboTipo->blockSignals(false);
    // Called directly because the index is normally Ambos already and would emit no change.
    ComboTipoChange();
    return true;
}

void TFrmModelo30_D277::done(int resultado)
{
    // Accepting and rejecting a dialog both end in done, so the shared data is released on either
    // way out.
    TdmModelo30_D277::instancia().fecha();
    FormEstoque::done(resultado);
}

namespace {

// The static object registers the form at program start. The handler keeps the form on the stack,
// and exec blocks until it closes.
const anexos::RegistraModelo registro{{
    u"TFrmModelo30_D277"_s,
    anexos::Familia::D277,
    [](const anexos::Despacho &d) {
        TFrmModelo30_D277 f(d.contexto, d.parent);
        f.exec();
    },
    {},
    true,
}};

} // namespace

} // namespace kvo
