/*
 * Keeps the day number FDate and the masked text of the field in step. setDateValue stores a
 * number and has refreshDisplay write the text; Change and leaveField go the other way and read
 * the text back into FDate. enterField puts the input mask in place before the user types.
 */
#include "widgets/TEvDateEdit.h"

#include "core/Clock.h"
#include "widgets/TFrmDateEdCal.h"

namespace kvo {

TEvDateEdit::TEvDateEdit(QWidget *parent)
    : DateEditBase(parent)
{
    clear();
}

void TEvDateEdit::setDateValue(double date)
{
    FDate = dateedit::dateOf(date).isValid() ? dateedit::dayNumber(dateedit::dateOf(date)) : dateedit::EmptyDate;
    refreshDisplay();
}

QString TEvDateEdit::DateText() const
{
    return dateedit::dateToText(FDate, Century());
}

void TEvDateEdit::setDateText(const QString &text)
{
    setDateValue(dateedit::textToDate(dateedit::NormalizaData(text, OverCentury(), clock().today())));
}

void TEvDateEdit::ShowCalendar()
{
    TFrmDateEdCal::instance()->showFor(this);
}

void TEvDateEdit::Change()
{
    FDate = dateedit::textToDate(normalizedText());
    if (!m_settingMask)
        emit OnChange();
}

void TEvDateEdit::refreshDisplay()
{
    // Held aside and put back below, so that a Change run by clear or setText cannot replace the
    // value being shown.
    const double date = FDate;
    if (date == dateedit::EmptyDate)
        clear();
    else
        setText(dateedit::dateToText(date, Century()));
    FDate = date;
    if (hasFocus())
        selectAll();
}

void TEvDateEdit::installMask()
{
    const double date = dateedit::textToDate(normalizedText());
    clear();
    applyInputMask();
    if (date == dateedit::EmptyDate)
        clear();
    else
        setText(dateedit::dateToText(date, Century()));
}

void TEvDateEdit::maskSettingsChanged()
{
    installMask();
    refreshDisplay();
}

void TEvDateEdit::enterField()
{
    // While this flag is set Change still updates FDate but emits no OnChange, so installing the
    // mask does not count as an edit.
    m_settingMask = true;
    if (!m_focused)
        installMask();
    selectAll();
    m_focused = true;
    update();
    m_settingMask = false;
    emit OnEnter();
}

bool TEvDateEdit::leaveField()
{
    // A refused exit keeps m_focused set and emits no OnExit.
    if (!completeOnExit())
        return false;
    m_focused = false;
    FDate = dateedit::textToDate(normalizedText());
    update();
    emit OnExit();
    return true;
}

} // namespace kvo
