/*
 * Switches the text between the display form and the form for editing. enterField notes the value
 * and shows the editing form; leaveField compares with that value, checks the range and returns to
 * the display form.
 */
#include "widgets/TEvNumEdit.h"

#include "widgets/NumEditTexto.h"
#include "widgets/TFrmNumEdCalc.h"

namespace kvo {

TEvNumEdit::TEvNumEdit(QWidget *parent)
    : NumEditBase(parent)
{
    setText(textoExibido(Decimal()));
}

void TEvNumEdit::setValue(const Decimal &valor)
{
    setText(m_focused ? numedit::textoFixo(valor, Decimals()) : textoExibido(valor));
    if (hasFocus())
        selectAll();
}

void TEvNumEdit::setDecimals(int decimals)
{
    // Read before the number of places changes, then written back to format the text anew.
    const Decimal v = Value();
    NumEditBase::setDecimals(decimals);
    setValue(v);
}

void TEvNumEdit::enterField()
{
    FOriginalValue = Value();
    setText(numedit::textoFixo(FOriginalValue, Decimals()));
}

bool TEvNumEdit::leaveField()
{
    const Decimal v = Value();
    setText(numedit::textoFixo(v, Decimals()));
    m_modified = Decimal::compare(v, FOriginalValue) != 0;
    // On refusal the text stays in the editing form.
    if (!verificaFaixa())
        return false;
    setText(textoExibido(v));
    return true;
}

void TEvNumEdit::ShowCalculator()
{
    TFrmNumEdCalc::instance()->showFor(this);
}

void TEvNumEdit::aplicaCalculadora(const QString &visor)
{
    setText(visor);
}

} // namespace kvo
