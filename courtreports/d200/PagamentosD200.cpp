/*
 * Creates the dates and budget boxes that the payment forms have in common and checks the period
 * before a print. The constructor makes the fields but does not place them: a derived form lays
 * out the two boxes itself and calls adicionaPeriodo for the dates. When printing, it calls
 * periodo first and stops if that returns false.
 */
#include "courtreports/d200/PagamentosD200.h"

#include "core/Tdm.h"
#include "courtreports/d200/ComumD200.h"
#include "widgets/TEvDateEdit.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kvo {

namespace {
anexos::FormModelo::Botoes botoes()
{
    anexos::FormModelo::Botoes b = d200::botoes(u"Imprimir"_s, true);
    b.imprimir = u"BtnOk"_s;
    b.voltar = u"btnCancelar"_s;
    return b;
}
} // namespace

PagamentosD200::PagamentosD200(const QString &titulo, const anexos::ContextoImpressao &contexto, QWidget *parent)
    : FormModelo(titulo, contexto, botoes(), parent)
{
    // The dates and boxes are created without a parent and get one only on joining a layout of the
    // form, so a derived form must place all of them.
    EvDateINI = new TEvDateEdit;
    EvDateINI->setObjectName(u"EvDateINI"_s);
    EvDateFIM = new TEvDateEdit;
    EvDateFIM->setObjectName(u"EvDateFIM"_s);
    EvDateINI->setDateText(contexto.DtInicio);
    EvDateFIM->setDateText(contexto.DtFim);
    connect(EvDateINI, &QLineEdit::returnPressed, EvDateFIM, [this] { EvDateFIM->setFocus(); });
    ckOrca = new QCheckBox(u"ORÇAMENTÁRIA"_s);
    ckOrca->setObjectName(u"ckOrca"_s);
    ckOrca->setChecked(true);
    ckExtra = new QCheckBox(u"EXTRA-ORÇAMENTÁRIA"_s);
    ckExtra->setObjectName(u"ckExtra"_s);
}

void PagamentosD200::adicionaPeriodo()
{
    auto *caixa = new QGroupBox(u"Período"_s, corpo());
    auto *l = new QHBoxLayout(caixa);
    l->addWidget(new QLabel(u"Data Inicial:"_s, caixa));
    l->addWidget(EvDateINI);
    l->addWidget(new QLabel(u"Data Final:"_s, caixa));
    l->addWidget(EvDateFIM);
    layoutCorpo()->addWidget(caixa);
}

bool PagamentosD200::periodo(QDate &inicio, QDate &fim)
{
    // Both dates are written before the checks, so after a false result they hold the refused
    // values and must not be used.
    inicio = EvDateINI->date();
    fim = EvDateFIM->date();
    if (!inicio.isValid() || !fim.isValid()) {
        EvDateINI->setFocus();
        recusa(u"A Data Inicial e Final, devem ser devidamente preenchidas..."_s);
        return false;
    }
    // Equal dates pass, giving a period of one day.
    if (inicio > fim) {
        EvDateINI->setFocus();
        recusa(u"A Data Inicial não pode ser posterior à Data Final."_s);
        return false;
    }
    return true;
}

} // namespace kvo
