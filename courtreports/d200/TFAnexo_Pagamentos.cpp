/*
 * Passes the chosen period and check boxes to a TdmD200_Quadro that exists for one print, and
 * registers the form under its name at static initialisation.
 */
#include "courtreports/d200/TFAnexo_Pagamentos.h"

#include "courtreports/d200/ComumD200.h"
#include "courtreports/d200/TdmD200_Quadro.h"

#include <QCheckBox>
#include <QHBoxLayout>

using namespace Qt::StringLiterals;

namespace kvo {

TFAnexo_Pagamentos::TFAnexo_Pagamentos(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : PagamentosD200(u" Relação de Pagamentos Realizados da Educação"_s, contexto, parent)
{
    setObjectName(u"FAnexo_Pagamentos"_s);
    adicionaPeriodo();
    ch12 = new QCheckBox(u"FUNÇÃO 12 - EDUCAÇÃO"_s, corpo());
    ch12->setObjectName(u"ch12"_s);
    ch12->setChecked(true);
    // Ticked and locked, so a print started from this form has the function 12 condition on.
    ch12->setEnabled(false);
    chFUNDEB = new QCheckBox(u"SOMENTE FUNDEB"_s, corpo());
    chFUNDEB->setObjectName(u"chFUNDEB"_s);
    auto *caixas = new QHBoxLayout;
    caixas->addWidget(ch12);
    caixas->addWidget(chFUNDEB);
    caixas->addWidget(ckExtra);
    caixas->addWidget(ckOrca);
    layoutCorpo()->addLayout(caixas);
}

bool TFAnexo_Pagamentos::imprime()
{
    QDate inicio, fim;
    // No model is built unless periodo accepts the dates; it fills both variables, which the model
    // then takes in its constructor.
    if (!periodo(inicio, fim))
        return false;
    TdmD200_Quadro modelo(Contexto, inicio, fim);
    modelo.Imprime(ch12->isChecked(), chFUNDEB->isChecked(), ckExtra->isChecked(), ckOrca->isChecked(), this);
    return true;
}

namespace {
const anexos::RegistraModelo registro{d200::comFormulario<TFAnexo_Pagamentos>(u"TFAnexo_Pagamentos"_s)};
} // namespace

} // namespace kvo
