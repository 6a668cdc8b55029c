/*
 * Hands the day picked in one shared, modeless calendar to the data-aware edit that opened it.
 */
#include "widgets/TFrmDBDateEdCal.h"

#include "widgets/TEvDBDateEdit.h"

namespace kvo {

namespace {

TFrmDBDateEdCal *sharedCalendar = nullptr;

} // namespace

TFrmDBDateEdCal::TFrmDBDateEdCal(QWidget *parent)
    : TFrmDateEdCal(parent)
{
    setObjectName(QStringLiteral("FrmDBDateEdCal"));
}

TFrmDBDateEdCal::~TFrmDBDateEdCal()
{
    if (sharedCalendar == this)
        sharedCalendar = nullptr;
}

TFrmDBDateEdCal *TFrmDBDateEdCal::instance()
{
    if (!sharedCalendar)
        sharedCalendar = new TFrmDBDateEdCal;
    return sharedCalendar;
}

TFrmDBDateEdCal *TFrmDBDateEdCal::existing()
{
    return sharedCalendar;
}

void TFrmDBDateEdCal::pick()
{
    auto *edit = qobject_cast<TEvDBDateEdit *>(ownerEdit());
    // The date is taken before the window closes, and is passed on only if the owner still exists
    // as a TEvDBDateEdit.
    const double date = activeDate();
    close();
    if (edit)
        edit->pickFromCalendar(date);
}

} // namespace kvo
