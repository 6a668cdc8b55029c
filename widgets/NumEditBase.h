#pragma once

#include "core/Decimal.h"

#include <QLineEdit>
#include <QToolButton>

#include <functional>

namespace kvo {

/// What the numeric edit and its data-aware twin share: the number in the
/// text (with thousands separators while the field is not being edited,
/// without them while it is), the key rules of the numeric field, paste as
/// a number, the calculator button and the 'C' key, Enter and Esc handed to
/// the form, and the range check.
class NumEditBase : public QLineEdit
{
    Q_OBJECT
public:
    explicit NumEditBase(QWidget *parent = nullptr);
    ~NumEditBase() override;

    bool AutoHideCalculator() const { return m_autoHideCalculator; }
    void setAutoHideCalculator(bool on) { m_autoHideCalculator = on; }
    int Decimals() const { return m_decimals; }
    void setDecimals(int decimals);
    virtual bool EnabledBtn() const;
    virtual void setEnabledBtn(bool on);
    QString HintBtn() const { return m_hintBtn; }
    void setHintBtn(const QString &hint);
    /// The range checked on leaving; a bound of 0 leaves that side open, so
    /// both 0 means no range.
    const Decimal &MinValue() const { return m_minValue; }
    void setMinValue(const Decimal &v) { m_minValue = v; }
    const Decimal &MaxValue() const { return m_maxValue; }
    void setMaxValue(const Decimal &v) { m_maxValue = v; }
    bool ShowButton() const { return m_showButton; }
    void setShowButton(bool on);
    bool ShowSeparator() const { return m_showSeparator; }
    void setShowSeparator(bool on);

    /// The number of the current text.
    Decimal Value() const;
    /// Whether a value is inside MinValue..MaxValue (an open side passes).
    bool dentroDaFaixa(const Decimal &v) const;

    /// Opens the calculator for this edit.
    virtual void ShowCalculator() = 0;
    /// The calculator's OK: its display becomes the edit's value.
    virtual void aplicaCalculadora(const QString &visor) = 0;
    /// Pastes a text as a number (rounded to Decimals, sign kept); a text
    /// that is no number changes nothing.
    void colaTexto(const QString &texto);

    QToolButton *button() const { return m_button; }
    bool isEditing() const { return m_focused; }

    /// Replaces the calculator when the button (or the 'C' key) is pressed.
    std::function<void(QObject *sender)> OnBtnClick;
    /// Called instead of the beep when the range check fails.
    std::function<void(QObject *sender)> OnOutOfRange;

signals:
    void OnChange();
    void OnExit();

protected:
    /// The text while the field is not being edited.
    QString textoExibido(const Decimal &v) const;
    /// The range check of leaving: OnOutOfRange or a beep, the text selected
    /// and the focus taken back.
    bool verificaFaixa();
    void clickButton();
    /// The record may change (the data-aware edit puts it into edit mode).
    virtual bool podeAlterar() { return !isReadOnly(); }
    /// Esc, after the form had it: the data-aware edit shows the field again.
    virtual bool teclaEsc() { return false; }
    virtual void enterField() = 0;
    virtual bool leaveField() = 0;

    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

    bool m_focused = false;

private:
    void layoutButton();
    bool cabeNaLargura(QChar c) const;

    bool m_autoHideCalculator = true;
    int m_decimals = 2;
    QToolButton *m_button = nullptr;
    QString m_hintBtn;
    Decimal m_minValue, m_maxValue;
    bool m_showButton = false;
    bool m_showSeparator = true;
    bool m_enabledBtn = true;
};

} // namespace kvo
