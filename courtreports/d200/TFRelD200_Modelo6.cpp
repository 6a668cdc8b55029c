/*
 * Prints the bank reconciliation for one account or for all of them, up to a closing date. An
 * EscolhaContaBancaria helper works on the account fields and supplies the entity, while imprime
 * checks the input and hands it to a TdmD200_modelo6.
 */
#include "courtreports/d200/TFRelD200_Modelo6.h"

#include "core/Formatacao.h"
#include "courtreports/EscolhaContaBancaria.h"
#include "courtreports/d200/ComumD200.h"
#include "courtreports/d200/TdmD200_modelo6.h"
#include "widgets/TEvDateEdit.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace kvo {

TFRelD200_Modelo6::TFRelD200_Modelo6(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : FormModelo(u"CONCILIAÇÃO BANCÁRIA  (Modelo 6)"_s, contexto, d200::botoes(u"&OK"_s, true), parent)
{
    setObjectName(u"FRelD200_Modelo6"_s);
    auto *campos = new QFormLayout;
    auto *linhaConta = new QHBoxLayout;
    EdConta = new QLineEdit(corpo());
    EdConta->setObjectName(u"EdConta"_s);
    BitBtn2 = new QPushButton(u"..."_s, corpo());
    BitBtn2->setObjectName(u"BitBtn2"_s);
    linhaConta->addWidget(EdConta);
    linhaConta->addWidget(BitBtn2);
    campos->addRow(u"Conta:"_s, linhaConta);
    edContaC = new QLineEdit(corpo());
    edContaC->setObjectName(u"edContaC"_s);
    campos->addRow(u"Conta Compl.:"_s, edContaC);
    lblEmpresa = new QLabel(u"Cód. Entidade: "_s, corpo());
    lblEmpresa->setObjectName(u"lblEmpresa"_s);
    campos->addRow(lblEmpresa);
    DataFIM = new TEvDateEdit(corpo());
    DataFIM->setObjectName(u"DataFIM"_s);
    // The closing date starts as the context's end date, and the user can change it.
    DataFIM->setDateText(contexto.DtFim);
    campos->addRow(u"Conciliação até a data"_s, DataFIM);
    CheckTodas = new QCheckBox(u"Imprimir Todas as Contas Bancárias"_s, corpo());
    CheckTodas->setObjectName(u"CheckTodas"_s);
    campos->addRow(CheckTodas);
    layoutCorpo()->addLayout(campos);
    // The helper receives the widgets themselves, so it has to be created after all four exist.
    conta = new anexos::EscolhaContaBancaria(EdConta, edContaC, lblEmpresa, BitBtn2, contexto.CODEMP, this);
}

TFRelD200_Modelo6::~TFRelD200_Modelo6() = default;

bool TFRelD200_Modelo6::imprime()
{
    // A missing account matters only when the box for all accounts is clear; the date below is
    // required in both cases.
    if (!CheckTodas->isChecked() && !conta->temConta()) {
        EdConta->setFocus();
        recusa(u"Conta precisa ser Informada. Pesquise uma Conta!"_s);
        return false;
    }
    if (!DataFIM->date().isValid()) {
        DataFIM->setFocus();
        recusa(u"Data precisa ser Informada."_s);
        return false;
    }
    TdmD200_modelo6 modelo(Contexto);
    // The entity comes from the helper, not directly from the context. The date travels as text,
    // so 31 March 2024 is passed as "31/03/2024". The model's own result is returned, so a print
    // it reports as failed also counts as failed here.
    return modelo.Imprimir(conta->entidade(), CheckTodas->isChecked(), DataFIM->date().toString(u"dd/MM/yyyy"_s),
                           EdConta->text(), this);
}

namespace {
const anexos::RegistraModelo registro{d200::comFormulario<TFRelD200_Modelo6>(u"TFRelD200_Modelo6"_s)};
} // namespace

} // namespace kvo
