/*
 * Builds the options form for the grouped revenue comparison, adding the budget-kind boxes and a
 * revenue code edit to gerencial::FormComparativo. The code edit gets its mask when the form is
 * shown, because the mask comes from the client record. Printing passes the permission and
 * grouping checks first, then fills a data module through preenche and calls Imprimir.
 */
#include "reports/TFrmCompReceitaAgrupada.h"

#include "core/Messages.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "reports/TDmCompReceitaAgrupada.h"
#include "widgets/TEvDateEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace kvo {

namespace {

QString texto(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

TFrmCompReceitaAgrupada::TFrmCompReceitaAgrupada(QWidget *parent)
    : gerencial::FormComparativo(
          {QStringLiteral("COMPARATIVO DA RECEITA"), QStringLiteral("RECDIS"), texto("Período Receita"), 3,
           QStringLiteral("Comparativo da Receita por "), QStringLiteral("Comparativo Anual da Receita por "),
           QStringLiteral("Comparativo Anual da Receita"), TDmCompReceitaAgrupada::camposAgrupamento()},
          parent)
{
    setObjectName(QStringLiteral("FrmCompReceitaAgrupada"));
    auto *abrangencia = gerencial::painel(areaOpcoes(), texto("Abrangência"));
    auto *hb = new QHBoxLayout(abrangencia);
    ORC = new QCheckBox(texto("ORÇAMENTÁRIA"), abrangencia);
    ORC->setObjectName(QStringLiteral("ORC"));
    ORC->setChecked(true);
    EXTRA = new QCheckBox(texto("EXTRA ORÇAMENTÁRIA"), abrangencia);
    EXTRA->setObjectName(QStringLiteral("EXTRA"));
    // Both kinds start checked, so an untouched form asks for budget and extra-budget revenue
    // together.
    EXTRA->setChecked(true);
    hb->addWidget(ORC);
    hb->addWidget(EXTRA);
    grade()->addWidget(abrangencia, 4, 1);

    auto *codigo = gerencial::painel(areaOpcoes(), texto("Código da Receita"));
    CODRE = gerencial::edit(codigo, QStringLiteral("CODRE"));
    (new QHBoxLayout(codigo))->addWidget(CODRE);
    grade()->addWidget(codigo, 2, 1);
}

TFrmCompReceitaAgrupada::~TFrmCompReceitaAgrupada() = default;

void TFrmCompReceitaAgrupada::showEvent(QShowEvent *event)
{
    // The test lets the mask be set at the first show and left alone at later ones, so reopening
    // the form does not reset the edit.
    if (CODRE->inputMask().isEmpty()) {
        // The client's revenue mask with its digits optional ("_" blanks).
        QString mascara = dm->QrCliente->fieldByName(QStringLiteral("MASCARA_RECEITA")).asString().trimmed();
        if (mascara.isEmpty())
            mascara = QStringLiteral("9999.99.99.99");
        // A 9 in a Qt mask demands a digit, while a 0 lets it stay blank. The default
        // "9999.99.99.99" thus becomes "0000.00.00.00;_", which accepts a partial code.
        mascara.replace(u'9', u'0');
        CODRE->setInputMask(mascara + QStringLiteral(";_"));
    }
    gerencial::FormComparativo::showEvent(event);
}

void TFrmCompReceitaAgrupada::preenche(TDmCompReceitaAgrupada &m) const
{
    preencheComuns(m);
    // The blanks travel with the code: 1112 typed under the default mask is passed as
    // "1112.__.__.__".
    m.CodRe = CODRE->displayText();
    m.Orc = ORC->isChecked();
    m.Extra = EXTRA->isChecked();
}

void TFrmCompReceitaAgrupada::imprime()
{
    const QString recusa = gerencial::VerificaPermissaoEscopo(escolha());
    if (!recusa.isEmpty())
        return gerencial::FormGerencial::recusa(recusa);
    // An empty destination list stops the print here, after the permission check, as the report
    // needs a field to group by.
    if (List_Destino->count() == 0)
        return gerencial::FormGerencial::recusa(texto("Necessário informar pelo menos um campo para o agrupamento!"));
    gerencial::ComModulo(this, _dmCompReceitaAgrupada, [this](TDmCompReceitaAgrupada &m) {
        preenche(m);
        m.Imprimir(QString(), this);
    });
}

void TFrmCompReceitaAgrupada::abreLayout()
{
    gerencial::ComModulo<TDmCompReceitaAgrupada>(this, [](TDmCompReceitaAgrupada &m) { m.AbreGerenciador(); });
}

} // namespace kvo
