/*
 * Asks for processed or unprocessed, a year and whether to filter by it, then prints through a
 * TdmD200_modelo5. The year field follows the filter box: it is editable while the box is ticked
 * and returns to the context's current year when it is cleared. Both leaving the field and
 * printing normalise the year through ExercAnoExit.
 */
#include "courtreports/d200/TFRelD200_Modelo5.h"

#include "core/Formatacao.h"
#include "core/Funcoes.h"
#include "courtreports/d200/ComumD200.h"
#include "courtreports/d200/TdmD200_modelo5.h"
#include "widgets/GrupoRadio.h"

#include <QCheckBox>
#include <QFormLayout>
#include <QLineEdit>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kvo {

TFRelD200_Modelo5::TFRelD200_Modelo5(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : FormModelo(u" RELAÇÃO DE RESTOS A PAGAR  (Modelo 5)"_s, contexto, d200::botoes(u"&OK"_s, false), parent)
{
    setObjectName(u"FRelD200_Modelo5"_s);
    RadioGroup1 = new GrupoRadio(u"  ..:: Processados ::..  "_s, {u"SIM"_s, u"NÃO"_s}, corpo(), 2);
    RadioGroup1->setObjectName(u"RadioGroup1"_s);
    RadioGroup1->setItemIndex(0);
    layoutCorpo()->addWidget(RadioGroup1);
    auto *linha = new QFormLayout;
    ExercAno = new QLineEdit(corpo());
    ExercAno->setObjectName(u"ExercAno"_s);
    ExercAno->setMaxLength(4);
    ExercAno->setAlignment(Qt::AlignCenter);
    ExercAno->setEnabled(false);
    linha->addRow(u"Exercicio a ser Impresso: "_s, ExercAno);
    layoutCorpo()->addLayout(linha);
    CheckExercicio = new QCheckBox(u"Fazer Filtro por Exercicio"_s, corpo());
    CheckExercicio->setObjectName(u"CheckExercicio"_s);
    layoutCorpo()->addWidget(CheckExercicio);
    // The field is enabled before it is given focus, because a disabled widget cannot take it.
    connect(CheckExercicio, &QCheckBox::toggled, this, [this](bool marcado) {
        ExercAno->setEnabled(marcado);
        if (marcado)
            ExercAno->setFocus();
        else
            ExercAno->setText(Contexto.AnoATUAL);
    });
    connect(ExercAno, &QLineEdit::editingFinished, this, &TFRelD200_Modelo5::ExercAnoExit);
}

void TFRelD200_Modelo5::showEvent(QShowEvent *event)
{
    FormModelo::showEvent(event);
    ExercAno->setText(Contexto.AnoATUAL);
}

void TFRelD200_Modelo5::ExercAnoExit()
{
    const QString digitos = SoDigitos(ExercAno->text());
    if (digitos.isEmpty())
        return;
    // The digits are treated as the year of 1 January: "24" becomes "010124", and if CompletaData
    // returns "01/01/2024" the field shows "2024". A result that is not ten characters long leaves
    // the text alone, for imprime to judge.
    const QString data = CompletaData(u"0101"_s + digitos);
    if (data.size() == 10)
        ExercAno->setText(data.right(4));
}

bool TFRelD200_Modelo5::imprime()
{
    // A keyboard shortcut can start the print without the field losing focus, so the year is
    // expanded here as well before it is checked.
    ExercAnoExit();
    if (SoDigitos(ExercAno->text()).isEmpty()) {
        ExercAno->setFocus();
        recusa(u"Informe um Ano de Exercicio antes de Prosseguir!"_s);
        return false;
    }
    if (!AnoValido(ExercAno->text())) {
        ExercAno->setFocus();
        recusa(u"Informe um Ano de Exercicio Válido antes de Prosseguir!"_s);
        return false;
    }
    TdmD200_modelo5 modelo(Contexto);
    modelo.Imprimir(ExercAno->text(), CheckExercicio->isChecked(), RadioGroup1->itemIndex(), this);
    return true;
}

namespace {
const anexos::RegistraModelo registro{d200::comFormulario<TFRelD200_Modelo5>(u"TFRelD200_Modelo5"_s)};
} // namespace

} // namespace kvo
