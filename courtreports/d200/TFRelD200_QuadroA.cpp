/*
 * Works out the date range for Quadro A from either a typed period or a reference month, and
 * passes it to a TdmD200_QuadroA. A complete period takes precedence over the month, which is used
 * only when both dates are missing or invalid.
 */
#include "courtreports/d200/TFRelD200_QuadroA.h"

#include "core/Formatacao.h"
#include "courtreports/d200/ComumD200.h"
#include "courtreports/d200/TdmD200_QuadroA.h"
#include "widgets/TEvDateEdit.h"

#include <QComboBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kvo {

TFRelD200_QuadroA::TFRelD200_QuadroA(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : FormModelo(u" QUADRO A - CONSOLIDADO"_s, contexto, d200::botoes(u"&Imprimir"_s, false), parent)
{
    setObjectName(u"FRelD200_QuadroA"_s);
    auto *periodo = new QGroupBox(u" Por Período "_s, corpo());
    auto *lp = new QHBoxLayout(periodo);
    evDataIni = new TEvDateEdit(periodo);
    evDataIni->setObjectName(u"evDataIni"_s);
    evDataFim = new TEvDateEdit(periodo);
    evDataFim->setObjectName(u"evDataFim"_s);
    lp->addWidget(evDataIni);
    lp->addWidget(new QLabel(u"até"_s, periodo));
    lp->addWidget(evDataFim);
    layoutCorpo()->addWidget(periodo);

    auto *referencia = new QGroupBox(u" Por Referência "_s, corpo());
    cbMes = new QComboBox(referencia);
    cbMes->setObjectName(u"cbMes"_s);
    for (int mes = 1; mes <= 12; ++mes)
        cbMes->addItem(u"%1 - %2"_s.arg(mes, 2, 10, QChar(u'0')).arg(anexos::nomeMes(mes)));
    // Months 1 to 12 map to positions 0 to 11, so month 3 selects position 2. Another value leaves
    // the combo without a selection, and imprime then asks for a month or a period.
    cbMes->setCurrentIndex(contexto.MesCatalogo >= 1 && contexto.MesCatalogo <= 12 ? contexto.MesCatalogo - 1 : -1);
    (new QVBoxLayout(referencia))->addWidget(cbMes);
    layoutCorpo()->addWidget(referencia);
}

bool TFRelD200_QuadroA::imprime()
{
    const bool temInicio = evDataIni->date().isValid();
    const bool temFim = evDataFim->date().isValid();
    QDate inicio, fim;
    if (temInicio && temFim) {
        inicio = evDataIni->date();
        fim = evDataFim->date();
    } else if (temInicio || temFim) {
        // Half a period is refused rather than silently replaced by the month.
        (temInicio ? evDataFim : evDataIni)->setFocus();
        recusa(u"Informe a Data Inicial e a Data Final do período, ou nenhuma delas para imprimir o mês de "
               "referência!"_s);
        return false;
    } else if (cbMes->currentIndex() >= 0) {
        // The month is read back from the two-digit prefix written in the constructor, so the item
        // text must keep that form. "02" with exercise 2024 gives 1 to 29 February 2024.
        const int mes = cbMes->currentText().left(2).toInt();
        const int ano = Contexto.exercicio();
        inicio = QDate(ano, mes, 1);
        fim = QDate(ano, mes, UltimoDiaMes(mes, ano));
    } else {
        cbMes->setFocus();
        recusa(u"Escolha o Mês de Referência ou Informe um Período !"_s);
        return false;
    }
    // A period of a single day passes, since only a start later than the end is refused.
    if (inicio > fim) {
        evDataIni->setFocus();
        recusa(u"A Data Inicial não pode ser posterior à Data Final."_s);
        return false;
    }
    TdmD200_QuadroA modelo(Contexto);
    // The end date goes first in this call. Both arguments are QDate, so swapping them would still
    // compile.
    modelo.Imprimir(fim, inicio, this);
    return true;
}

namespace {
const anexos::RegistraModelo registro{d200::comFormulario<TFRelD200_QuadroA>(u"TFRelD200_QuadroA"_s)};
} // namespace

} // namespace kvo
