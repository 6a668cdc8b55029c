/*
 * Collects the options for the report of financial liabilities by source of funds: a closing date,
 * source code and group, an account prefix and the entity scope of the base form. The account can
 * be typed or fetched through TFrmLocalizaPCASP, which starts from what was typed. Printing
 * validates the date, then the permission for the scope, and only then fills a data module's Tela
 * and calls Imprimir. The other options are passed on without a check here.
 */
#include "reports/TFrmPassivoFonte.h"

#include "core/Messages.h"
#include "core/data/ClientDataSet.h"
#include "coreui/ResultadoModal.h"
#include "reports/TDmPassivoFonte.h"
#include "reports/TFrmLocalizaPCASP.h"
#include "widgets/TEvDateEdit.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvo {

namespace {

QString texto(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

TFrmPassivoFonte::TFrmPassivoFonte(QWidget *parent)
    : gerencial::FormGerencial(QStringLiteral("  PASSIVO FINANCEIRO POR FONTE DE RECURSO"), true, parent)
{
    setObjectName(QStringLiteral("FrmPassivoFonte"));
    auto *v = new QVBoxLayout(areaOpcoes());
    v->setContentsMargins(0, 0, 0, 0);

    auto *periodo = new QGroupBox(texto("Período Até"), areaOpcoes());
    DataFim = new TEvDateEdit(periodo);
    DataFim->setObjectName(QStringLiteral("DataFim"));
    (new QHBoxLayout(periodo))->addWidget(DataFim);
    v->addWidget(periodo);

    auto *fontes = new QGroupBox(QStringLiteral("Fontes de Recurso"), areaOpcoes());
    auto *hf = new QHBoxLayout(fontes);
    // The code is compared as text, so it takes any character; the group digits only.
    EdFRC = editFonte(fontes, hf, texto("Código"), QStringLiteral("EdFRC"), 4, QStringLiteral("FONCODIGO"),
                      QStringLiteral("FONCODIGODESC"), false);
    EdFRG = editFonte(fontes, hf, QStringLiteral("Grupo"), QStringLiteral("EdFRG"), 2, QStringLiteral("FONGRUPO"),
                      QStringLiteral("FONGRUPODESC"), true);
    v->addWidget(fontes);

    auto *conta = new QGroupBox(texto("Código Conta Contábil Iniciada Com:"), areaOpcoes());
    auto *hc = new QHBoxLayout(conta);
    EdContaContabil = new QLineEdit(conta);
    EdContaContabil->setObjectName(QStringLiteral("EdContaContabil"));
    EdContaContabil->setMaxLength(30);
    hc->addWidget(EdContaContabil);
    spContaContabil = new QToolButton(conta);
    spContaContabil->setObjectName(QStringLiteral("spContaContabil"));
    spContaContabil->setText(QStringLiteral("..."));
    spContaContabil->setToolTip(QStringLiteral("Consulta o plano de contas"));
    hc->addWidget(spContaContabil);
    v->addWidget(conta);
    navegacao(EdContaContabil, true);
    connect(spContaContabil, &QToolButton::clicked, this, &TFrmPassivoFonte::spContaContabilClick);
}

TFrmPassivoFonte::~TFrmPassivoFonte() = default;

// The text is set before exec because the dialog searches by it as it opens. Its edit has a digit
// mask, so the typed account acts as a prefix there. The dialog lives on the stack, which keeps
// its dataset readable after it closes.
void TFrmPassivoFonte::spContaContabilClick()
{
    TFrmLocalizaPCASP pesquisa(this);
    if (!EdContaContabil->text().trimmed().isEmpty())
        pesquisa.editcodigo->setText(EdContaContabil->text().trimmed());
    // Confirming over an empty list writes nothing, and cancelling keeps the typed account. The
    // focus returns to the edit in either case.
    if (pesquisa.exec() == mrOk && pesquisa.cdsPlano->isActive() && !pesquisa.cdsPlano->isEmpty())
        EdContaContabil->setText(pesquisa.cdsPlano->fieldByName(QStringLiteral("BALCO")).asString());
    EdContaContabil->setFocus();
}

void TFrmPassivoFonte::imprime()
{
    const QString data = DataFim->Text();
    // A text without digits counts as blank, so separators alone bring the request for a date and
    // not the invalid-date message.
    if (!std::any_of(data.cbegin(), data.cend(), [](QChar c) { return c.isDigit(); })) {
        showMessage(QStringLiteral("Informação"), texto("Informe a Data do Período!"), MessageIcon::Information);
        return;
    }
    // A complete but impossible date, such as 31/02/2023, gives an invalid QDate and is refused
    // with the typed text in the message.
    const QDate fim = QDate::fromString(data.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!fim.isValid())
        return recusa(texto("Data do Período inválida: ") + data.trimmed() + u'!');
    // Checked before the module is created, so a refused scope runs no report.
    const QString negado = gerencial::VerificaPermissaoEscopo(escolha());
    if (!negado.isEmpty())
        return recusa(negado);

    // The lambda captures fim by reference, so it has to run before imprime returns.
    gerencial::ComModulo(this, FdmPassivoFonte, [&](TDmPassivoFonte &m) {
        auto &t = m.Tela;
        t.REntidade = escopo();
        t.Empresa = editempresa->text().trimmed();
        t.edGrupo = edgrupo->text().trimmed();
        t.DataFim = fim;
        t.FonGrupo = EdFRG->text();
        t.FonCodigo = EdFRC->text();
        t.ContaContabil = EdContaContabil->text();
        m.Imprimir(QString(), this);
    });
}

void TFrmPassivoFonte::abreLayout()
{
    // The layout manager needs no date or scope, so none of the checks in imprime apply.
    gerencial::ComModulo<TDmPassivoFonte>(this, [](TDmPassivoFonte &m) { m.AbreGerenciador(); });
}

} // namespace kvo
