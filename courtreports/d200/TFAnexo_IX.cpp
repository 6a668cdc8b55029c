/*
 * Option form of the list of payments made, filtered by cost centre, vínculo, account, period and
 * budget kind. The search buttons open modal lookups that fill the edits, and imprime checks the
 * period and hands all the filters to TdmD200_AnexoIX. When shown for a chosen entity, the form
 * puts that entity in the shared CodigoEntidadeUnica, and its destructor puts the earlier value
 * back. The object at the end registers the form by its class name.
 */
#include "courtreports/d200/TFAnexo_IX.h"

#include "core/Formatacao.h"
#include "core/Sessao.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "core/data/SqlQuery.h"
#include "coreui/ResultadoModal.h"
#include "coreui/TFRMPESQEVENTO.h"
#include "coreui/TFrmPesquisaVinculo.h"
#include "coreui/TFrmpesqconta.h"
#include "courtreports/d200/ComumD200.h"
#include "courtreports/d200/TdmD200_AnexoIX.h"
#include "widgets/TEvDateEdit.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace kvo {

namespace {
QLineEdit *edicao(const QString &nome, QWidget *pai, int digitos = 0)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    if (digitos > 0) {
        // Three digits give the mask "999;_", where the underscore marks a place not yet filled.
        // With digitos at 0 the edit takes free text.
        e->setInputMask(QString(digitos, u'9') + u";_"_s);
        e->setMaximumWidth(60);
    }
    return e;
}

QPushButton *pesquisa(const QString &nome, const QString &dica, QWidget *pai)
{
    auto *b = new QPushButton(u"..."_s, pai);
    b->setObjectName(nome);
    b->setToolTip(dica);
    return b;
}
} // namespace

// The shared entity code is saved in the initialiser list, before showEvent can change it.
TFAnexo_IX::TFAnexo_IX(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : PagamentosD200(u" Relação de Pagamentos Realizados"_s, contexto, parent)
    , m_entidadeUnica(CodigoEntidadeUnica)
{
    setObjectName(u"FAnexo_IX"_s);
    auto *tipo = new QHBoxLayout;
    ExDiscriminacao = new QCheckBox(u"EXIBIR DISCRIMINAÇÃO"_s, corpo());
    ExDiscriminacao->setObjectName(u"ExDiscriminacao"_s);
    // These two boxes come from the base class without a parent; joining this layout gives them
    // one.
    tipo->addWidget(ckOrca);
    tipo->addWidget(ckExtra);
    tipo->addWidget(ExDiscriminacao);
    layoutCorpo()->addLayout(tipo);

    auto *centro = new QGroupBox(u"Centro de Custo"_s, corpo());
    auto *lc = new QHBoxLayout(centro);
    editvincpre = edicao(u"editvincpre"_s, centro);
    editvinccod = edicao(u"editvinccod"_s, centro);
    btnCentroCusto = pesquisa(u"btnCentroCusto"_s, u"Consulta tabela de Centro de Custo"_s, centro);
    lc->addWidget(editvincpre);
    lc->addWidget(new QLabel(u"Código:"_s, centro));
    lc->addWidget(editvinccod);
    lc->addWidget(btnCentroCusto);
    layoutCorpo()->addWidget(centro);

    auto *vinculo = new QGroupBox(u"Vínculo"_s, corpo());
    auto *lv = new QHBoxLayout(vinculo);
    lv->addWidget(new QLabel(u"Selecione o Vínculo (Opcional)"_s, vinculo));
    edGrupo = edicao(u"edGrupo"_s, vinculo, 3);
    edSubGr = edicao(u"edSubGr"_s, vinculo, 3);
    btnVinculo = pesquisa(u"btnVinculo"_s, u"Pesquisa de Vínculos"_s, vinculo);
    lv->addWidget(edGrupo);
    lv->addWidget(edSubGr);
    lv->addWidget(btnVinculo);
    layoutCorpo()->addWidget(vinculo);

    auto *conta = new QGroupBox(u"Selecione a Conta"_s, corpo());
    auto *lo = new QHBoxLayout(conta);
    edConta = edicao(u"edConta"_s, conta);
    btnConta = pesquisa(u"btnConta"_s, u"Pesquisa de contas"_s, conta);
    lblConta = new QLabel(conta);
    lblConta->setObjectName(u"lblConta"_s);
    lo->addWidget(edConta);
    lo->addWidget(btnConta);
    lo->addWidget(lblConta, 1);
    layoutCorpo()->addWidget(conta);
    // The dates already exist, but the period box is added last so that it stands below the
    // filters.
    adicionaPeriodo();

    connect(btnConta, &QPushButton::clicked, this, &TFAnexo_IX::pesquisaConta);
    connect(btnVinculo, &QPushButton::clicked, this, &TFAnexo_IX::pesquisaVinculo);
    connect(btnCentroCusto, &QPushButton::clicked, this, &TFAnexo_IX::pesquisaCentroCusto);
    connect(edConta, &QLineEdit::editingFinished, this, &TFAnexo_IX::edContaExit);
    connect(edConta, &QLineEdit::returnPressed, EvDateINI, [this] { EvDateINI->setFocus(); });
}

TFAnexo_IX::~TFAnexo_IX()
{
    // comFormulario keeps the form on the stack, so this runs whether the user printed or
    // cancelled, and later screens do not inherit this form's entity.
    CodigoEntidadeUnica = m_entidadeUnica;
}

void TFAnexo_IX::showEvent(QShowEvent *event)
{
    PagamentosD200::showEvent(event);
    // With no single entity chosen (0), the code already in force stays.
    if (Contexto.CODEMP != 0)
        CodigoEntidadeUnica = QString::number(Contexto.CODEMP);
}

void TFAnexo_IX::pesquisaConta()
{
    TFrmpesqconta lookup(this);
    // All three tests are needed before a field is read: the lookup was accepted, its dataset is
    // open and it has a row. Otherwise the edits keep what they held. The other two searches
    // follow the same rule.
    if (lookup.exec() != mrOk || !lookup.cdsLocDescon->isActive() || lookup.cdsLocDescon->isEmpty())
        return;
    edConta->setText(lookup.cdsLocDescon->fieldByName(u"CONTA"_s).asString());
    // The description is set here because filling the edit by code does not emit editingFinished,
    // so edContaExit would not run.
    lblConta->setText(lookup.cdsLocDescon->fieldByName(u"RECUR"_s).asString());
}

void TFAnexo_IX::pesquisaVinculo()
{
    TFrmPesquisaVinculo lookup(this);
    if (lookup.exec() != mrOk || !lookup.cdsLocVinculo->isActive() || lookup.cdsLocVinculo->isEmpty())
        return;
    edGrupo->setText(lookup.cdsLocVinculo->fieldByName(u"VINGRUPO"_s).asString());
    edSubGr->setText(lookup.cdsLocVinculo->fieldByName(u"VINCODIGO"_s).asString());
}

void TFAnexo_IX::pesquisaCentroCusto()
{
    TFRMPESQEVENTO lookup(this);
    if (lookup.exec() != mrOk || !lookup.cdsLocEvento->isActive() || lookup.cdsLocEvento->isEmpty())
        return;
    editvincpre->setText(lookup.cdsLocEvento->fieldByName(u"EVGRUPO"_s).asString());
    editvinccod->setText(lookup.cdsLocEvento->fieldByName(u"EVCODIGO"_s).asString());
}

void TFAnexo_IX::edContaExit()
{
    if (TextoVazio(edConta->text())) {
        lblConta->clear();
        return;
    }
    data::SqlQuery q(dm->Conexao, u"SELECT RECUR FROM DESCON WHERE CONTA = :CONTA"_s);
    q.setParam(u"CONTA"_s, edConta->text().trimmed());
    q.open();
    // An unknown account only blanks the description; the typed code stays in the edit and is not
    // refused here.
    lblConta->setText(q.eof() ? QString() : q.value(u"RECUR"_s).toString());
}

bool TFAnexo_IX::imprime()
{
    QDate inicio, fim;
    // periodo has already told the user why it refused, so nothing is added here and no model is
    // built.
    if (!periodo(inicio, fim))
        return false;
    TdmD200_AnexoIX modelo(Contexto, inicio, fim);
    // Mind the order: extra comes before orçamentária and the cost centre's code before its
    // prefix, the reverse of the screen. The neighbours share a type, so the compiler would not
    // notice a swap. Removing the underscores makes an unfilled mask arrive as empty text.
    modelo.Imprime(edGrupo->text().remove(u'_'), edSubGr->text().remove(u'_'), ExDiscriminacao->isChecked(),
                   ckExtra->isChecked(), ckOrca->isChecked(), editvinccod->text(), editvincpre->text(), edConta->text(),
                   this);
    return true;
}

namespace {
// Constructing this object while the program starts is what registers the form; nothing else here
// refers to it, so it must not be removed as unused.
const anexos::RegistraModelo registro{d200::comFormulario<TFAnexo_IX>(u"TFAnexo_IX"_s)};
} // namespace

} // namespace kvo
