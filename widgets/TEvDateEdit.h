#pragma once

#include "widgets/DateEditBase.h"
#include "widgets/DateEditText.h"

namespace kvo {

/// The date field of the forms: day, month and year typed into a fixed
/// mask, parts left out completed when the field is left, or a day picked
/// from the drop-down calendar. The value is a day number (DateValue); a
/// field without a date holds dateedit::EmptyDate and DateEmpty() is true.
class TEvDateEdit : public DateEditBase
{
    Q_OBJECT
    Q_PROPERTY(double DateValue READ DateValue WRITE setDateValue)
    Q_PROPERTY(QString DateText READ DateText WRITE setDateText)

public:
    explicit TEvDateEdit(QWidget *parent = nullptr);

    double DateValue() const override { return FDate; }
    /// Writes the date and shows it (blank for the empty date).
    void setDateValue(double date);
    /// The date as text, "00/00/0000" for the empty date.
    QString DateText() const;
    /// Reads the text as a date; anything that is no valid date gives the
    /// empty date.
    void setDateText(const QString &text);
    /// Convenience: the date as a QDate (invalid when empty).
    QDate date() const { return dateedit::dateOf(FDate); }
    void setDate(const QDate &d) { setDateValue(dateedit::dayNumber(d)); }

    void ShowCalendar() override;

protected:
    void Change() override;
    void maskSettingsChanged() override;
    void enterField() override;
    bool leaveField() override;

private:
    void refreshDisplay();
    void installMask();

    double FDate = dateedit::EmptyDate;
};

} // namespace kvo
