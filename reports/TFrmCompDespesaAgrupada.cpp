/*
 * Builds the options form for the grouped expense comparison on top of gerencial::FormComparativo,
 * which takes the captions and the grouping fields and supplies the shared controls. The
 * constructor adds the sheet-kind boxes and the masked code edits to its grid. Printing checks the
 * permission for the chosen scope, then the grouping list, and only then lets preenche copy the
 * widgets into a data module and calls Imprimir on it. The layout manager runs through the same
 * ComModulo helper, with no options copied.
 */
#include "reports/TFrmCompDespesaAgrupada.h"

#include "core/Messages.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "reports/TDmCompDespesaAgrupada.h"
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

TFrmCompDespesaAgrupada::TFrmCompDespesaAgrupada(QWidget *parent)
    : gerencial::FormComparativo(
          {QStringLiteral("  COMPARATIVO DA DESPESA"), QStringLiteral("DESDIS"), texto("Período"), 4,
           QStringLiteral("Comparativo Anual da despesa por "), QStringLiteral("Comparativo Anual da despesa por "),
           QStringLiteral("Comparativo Anual da despesa"), TDmCompDespesaAgrupada::camposAgrupamento()},
          parent)
{
    setObjectName(QStringLiteral("FrmCompDespesaAgrupada"));
    auto *tipos = gerencial::painel(areaOpcoes(), QStringLiteral("Tipo"));
    auto *ht = new QHBoxLayout(tipos);
    auto caixa = [&](QCheckBox *&b, const QString &nome, const char *rotulo, bool marcada) {
        b = new QCheckBox(texto(rotulo), tipos);
        b->setObjectName(nome);
        b->setChecked(marcada);
        ht->addWidget(b);
    };
    caixa(ORC, QStringLiteral("ORC"), "ORÇAMENTÁRIO", true);
    caixa(EXTRA, QStringLiteral("EXTRA"), "EXTRA ORÇAMENTÁRIO", false);
    caixa(RESTOS, QStringLiteral("RESTOS"), "RESTOS A PAGAR", false);
    grade()->addWidget(tipos, 4, 1);

    auto *codigos = gerencial::painel(areaOpcoes(), QStringLiteral("Local/Funcional/Categoria"));
    auto *hc = new QHBoxLayout(codigos);
    // In these masks a 9 stands for a digit and ";_" shows each blank position as an underscore.
    // The edit is returned through the reference, so the member is set before its mask is applied.
    auto mascara = [&](QLineEdit *&e, const QString &nome, const char *rotulo, const QString &m) {
        hc->addWidget(new QLabel(texto(rotulo), codigos));
        e = gerencial::edit(codigos, nome);
        e->setInputMask(m);
        hc->addWidget(e);
    };
    mascara(Editlocal, QStringLiteral("Editlocal"), "Local", QStringLiteral("9999999;_"));
    mascara(editfuncional, QStringLiteral("editfuncional"), "Funcional", QStringLiteral("99.999.9999.9999.9999;_"));
    mascara(editcategoria, QStringLiteral("editcategoria"), "Categoria", QStringLiteral("9.9.99.99.99;_"));
    mascara(edtCategoriaStn, QStringLiteral("edtCategoriaStn"), "Categoria STN", QStringLiteral("9.9.99.99.99;_"));
    grade()->addWidget(codigos, 2, 1);
}

TFrmCompDespesaAgrupada::~TFrmCompDespesaAgrupada() = default;

void TFrmCompDespesaAgrupada::preenche(TDmCompDespesaAgrupada &m) const
{
    preencheComuns(m);
    // displayText keeps the blanks that text() drops, so a partial code keeps its positions: a
    // local typed as 12 arrives as "12_____".
    m.editlocal = Editlocal->displayText();
    m.EditFuncional = editfuncional->displayText();
    m.EditCategoria = editcategoria->displayText();
    m.edtCategoriaSTN = edtCategoriaStn->displayText();
    m.Orc = ORC->isChecked();
    m.Extra = EXTRA->isChecked();
    m.Restos = RESTOS->isChecked();
}

void TFrmCompDespesaAgrupada::imprime()
{
    // An empty answer means the scope is allowed; any other text is the reason shown to the user,
    // and no data module is created.
    const QString recusa = gerencial::VerificaPermissaoEscopo(escolha());
    if (!recusa.isEmpty()) {
        showMessage(texto("Sem permissão de entidade!"), recusa, MessageIcon::Warning);
        return;
    }
    if (List_Destino->count() == 0)
        return gerencial::FormGerencial::recusa(texto("Necessário informar pelo menos um campo para o agrupamento!"));
    gerencial::ComModulo(this, _dmCompDespesaAgrupada, [this](TDmCompDespesaAgrupada &m) {
        preenche(m);
        m.Imprimir(QString(), this);
    });
}

void TFrmCompDespesaAgrupada::abreLayout()
{
    // With no member pointer to deduce it from, the module type is named explicitly.
    gerencial::ComModulo<TDmCompDespesaAgrupada>(this, [](TDmCompDespesaAgrupada &m) { m.AbreGerenciador(); });
}

} // namespace kvo
