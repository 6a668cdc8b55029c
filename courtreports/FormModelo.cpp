/*
 * Lays out the option dialog shared by the court models and runs their print. A derived form adds
 * its controls to the body and implements imprime; the button click, or imprimeAgora without
 * showing the dialog, calls it through executaImpressao, and m_impresso keeps the outcome.
 */
#include "courtreports/FormModelo.h"

#include "core/Messages.h"
#include "widgets/Forms.h"
#include "widgets/GrupoRadio.h"

#include <QFont>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kvo::anexos {

FormModelo::FormModelo(const QString &titulo, const ContextoImpressao &contexto, QWidget *parent)
    : FormModelo(titulo, contexto, Botoes{}, parent)
{}

FormModelo::FormModelo(const QString &titulo, const ContextoImpressao &contexto, const Botoes &botoes, QWidget *parent)
    : QDialog(parent)
    , Contexto(contexto)
    , m_aguarde(botoes.aguarde)
{
    setWindowTitle(titulo);
    auto *raiz = new QVBoxLayout(this);
    PnTitulo = componente<QFrame>(u"PnTitulo"_s, this);
    PnTitulo->setFrameShape(QFrame::StyledPanel);
    auto *lt = new QHBoxLayout(PnTitulo);
    LblTitulo = new QLabel(titulo, PnTitulo);
    QFont negrito = LblTitulo->font();
    negrito.setBold(true);
    LblTitulo->setFont(negrito);
    LblTitulo->setWordWrap(true);
    lt->addWidget(LblTitulo);
    raiz->addWidget(PnTitulo);

    m_corpo = new QWidget(this);
    m_layoutCorpo = new QVBoxLayout(m_corpo);
    m_layoutCorpo->setContentsMargins(0, 0, 0, 0);
    raiz->addWidget(m_corpo, 1);

    auto *linha = new QHBoxLayout;
    linha->addStretch(1);
    BtnImprimir = componente<QPushButton>(botoes.imprimir, this, botoes.textoImprimir);
    btncancelar = componente<QPushButton>(botoes.voltar, this, u"&Voltar"_s);
    linha->addWidget(BtnImprimir);
    linha->addWidget(btncancelar);
    raiz->addLayout(linha);
    // Enter triggers the print.
    BtnImprimir->setDefault(true);

    connect(BtnImprimir, &QPushButton::clicked, this, [this] { BtnImprimirClick(); });
    // Result 2 differs from QDialog's own Accepted (1) and Rejected (0), so callers must compare
    // with 2.
    connect(btncancelar, &QPushButton::clicked, this, [this] { done(2); });
}

FormModelo::~FormModelo() = default;

GrupoRadio *FormModelo::adicionaParidade(const QString &titulo)
{
    RgParidade = new GrupoRadio(titulo, itensParidade(), m_corpo);
    RgParidade->setObjectName(u"RgParidade"_s);
    RgParidade->setItemIndex(0);
    m_layoutCorpo->addWidget(RgParidade);
    return RgParidade;
}

int FormModelo::paridade() const
{
    // With no item chosen the index is -1, which is raised to 0, the same answer as a form without
    // the radio.
    return RgParidade ? std::max(0, RgParidade->itemIndex()) : 0;
}

bool FormModelo::imprimeAgora()
{
    BtnImprimirClick();
    return m_impresso;
}

void FormModelo::recusa(const QString &mensagem)
{
    showMessage(u"Atenção"_s, mensagem, MessageIcon::Information);
}

void FormModelo::BtnImprimirClick()
{
    // Cleared first so that a failed attempt does not keep the success of an earlier one.
    m_impresso = false;
    // The wait window is declared outside the guarded call so that it exists for the whole print.
    std::unique_ptr<AguardeModelo> aguarde;
    if (m_aguarde)
        aguarde = std::make_unique<AguardeModelo>();
    bool ok = false;
    const bool correu = executaImpressao(this, windowTitle(), [this, &ok] { ok = imprime(); });
    // Both are needed: correu is true when no exception stopped the step, even if imprime refused
    // the choices and returned false.
    m_impresso = correu && ok;
}

} // namespace kvo::anexos
