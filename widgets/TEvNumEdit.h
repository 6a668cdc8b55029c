#pragma once

#include "widgets/NumEditBase.h"

namespace kvo {

/// The system's field for an amount: the number right-aligned, with
/// thousands separators and Decimals places while not edited, only what
/// can form a number while edited, and the pop-up calculator.
class TEvNumEdit : public NumEditBase
{
    Q_OBJECT
public:
    explicit TEvNumEdit(QWidget *parent = nullptr);

    /// Writing formats the number into the text.
    void setValue(const Decimal &valor);
    void setDecimals(int decimals);
    void ShowCalculator() override;
    void aplicaCalculadora(const QString &visor) override;
    /// The value changed between entering and leaving the field.
    bool Modified() const { return m_modified; }

protected:
    void enterField() override;
    bool leaveField() override;

private:
    Decimal FOriginalValue;
    bool m_modified = false;
};

} // namespace kvo
