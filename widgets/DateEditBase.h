#pragma once

#include <QLineEdit>
#include <QPixmap>
#include <QToolButton>

#include <functional>

namespace kvo {

/// The calendar button of the date edits: a speed button with two 3D frames
/// drawn over it while it is up.
class TEvBtnDateEdit : public QToolButton
{
    Q_OBJECT
public:
    explicit TEvBtnDateEdit(QWidget *parent = nullptr);

protected:
    void paintEvent(QPaintEvent *event) override;
};

/// What the plain date edit and its data-aware twin share: the fixed mask,
/// the calendar button and the 'C' key, Enter and Esc handed to the form,
/// the first click selecting the text, and a blank field while there is no
/// date and the field is not being edited.
///
/// Read and write the field's whole text with Text() and setText(): Text()
/// keeps the mask's literals and shows unfilled places as blanks, so that an
/// edit without a date reads "  /  /    ". (QLineEdit::text() drops the
/// blanks and must not be used to read a date.)
class DateEditBase : public QLineEdit
{
    Q_OBJECT
    Q_PROPERTY(bool AssumeDefault READ AssumeDefault WRITE setAssumeDefault)
    Q_PROPERTY(bool AutoHideCalendar READ AutoHideCalendar WRITE setAutoHideCalendar)
    Q_PROPERTY(QChar BaseChar READ BaseChar WRITE setBaseChar)
    Q_PROPERTY(bool Century READ Century WRITE setCentury)
    Q_PROPERTY(bool EnabledBtn READ EnabledBtn WRITE setEnabledBtn)
    Q_PROPERTY(QPixmap Glyph READ Glyph WRITE setGlyph)
    Q_PROPERTY(QString HintBtn READ HintBtn WRITE setHintBtn)
    Q_PROPERTY(int OverCentury READ OverCentury WRITE setOverCentury)
    Q_PROPERTY(bool ShowButton READ ShowButton WRITE setShowButton)
    Q_PROPERTY(bool DateEmpty READ DateEmpty)

public:
    explicit DateEditBase(QWidget *parent = nullptr);
    ~DateEditBase() override;

    bool AssumeDefault() const { return m_assumeDefault; }
    void setAssumeDefault(bool on) { m_assumeDefault = on; }
    bool AutoHideCalendar() const { return m_autoHideCalendar; }
    void setAutoHideCalendar(bool on) { m_autoHideCalendar = on; }
    QChar BaseChar() const { return m_baseChar; }
    /// A null character is ignored.
    void setBaseChar(QChar c);
    bool Century() const { return m_century; }
    void setCentury(bool on);
    virtual bool EnabledBtn() const;
    virtual void setEnabledBtn(bool on);
    QPixmap Glyph() const { return m_glyph; }
    /// A null picture brings back the calendar picture.
    void setGlyph(const QPixmap &glyph);
    QString HintBtn() const { return m_hintBtn; }
    void setHintBtn(const QString &hint);
    int OverCentury() const { return m_overCentury; }
    /// Pivot of two-digit years, 0 to 99 (0: always the current century).
    void setOverCentury(int pivot) { m_overCentury = qBound(0, pivot, 99); }
    bool ShowButton() const { return m_showButton; }
    void setShowButton(bool on);

    /// The mask as the forms know it: "!99/99/9999;1;_".
    QString EditMask() const;
    /// The whole text with the mask's literals; unfilled places are blanks.
    QString Text() const;
    /// The date held, in day numbers; dateedit::EmptyDate without one.
    virtual double DateValue() const = 0;
    bool DateEmpty() const;
    /// Opens the calendar for this edit.
    virtual void ShowCalendar() = 0;

    TEvBtnDateEdit *button() const { return m_button; }
    /// True between entering the field and a completed exit.
    bool isEditing() const { return m_focused; }

    /// Replaces the calendar when the button (or the 'C' key) is pressed.
    std::function<void(QObject *sender)> OnBtnClick;
    /// Called instead of the beep when an invalid date is refused.
    std::function<void(QObject *sender)> OnDateError;
    /// The key as pressed, before the field handles it; setting it to 0
    /// stops the field's own handling.
    std::function<void(int &key, Qt::KeyboardModifiers modifiers)> OnKeyDown;
    /// The character as the field will take it; Enter, Esc and the calendar
    /// key arrive as the null character. Setting it to null drops it.
    std::function<void(QChar &key)> OnKeyPress;

signals:
    void OnChange();
    void OnEnter();
    void OnExit();

protected:
    /// The current text in the normal form "dd/mm/yyyy".
    QString normalizedText() const;
    /// The refused-date answer: OnDateError or a beep, the text selected and
    /// the focus taken back.
    void DoDateError();
    /// The button's action: OnBtnClick, or the calendar.
    void clickButton();
    /// Sets the Qt input mask for the current BaseChar and Century.
    void applyInputMask();
    /// Completes the text on leaving; false when an invalid date was
    /// refused (the exit does not go on).
    bool completeOnExit();

    /// Called for every change of the text.
    virtual void Change() = 0;
    /// BaseChar or Century changed.
    virtual void maskSettingsChanged() = 0;
    virtual void enterField() = 0;
    /// Leaves the field; false when the exit was refused.
    virtual bool leaveField() = 0;
    /// The character left after the own keys and OnKeyPress; true when the
    /// edit handled it itself.
    virtual bool keyAfterPress(QChar key);
    /// True when Enter and Esc, once handed to the form, are dropped.
    virtual bool dropsEnterEsc() const { return true; }
    virtual void keyDownExtra(QKeyEvent *) {}
    /// Hands Enter or Esc to the form, as its key-down.
    void passKeyToForm(const QKeyEvent *event);

    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void changeEvent(QEvent *event) override;

    bool m_focused = false;
    bool m_settingMask = false;

private:
    void layoutButton();

    bool m_assumeDefault = true;
    bool m_autoHideCalendar = true;
    QChar m_baseChar = u'_';
    bool m_century = true;
    TEvBtnDateEdit *m_button = nullptr;
    QPixmap m_glyph;
    QString m_hintBtn;
    int m_overCentury = 0;
    bool m_showButton = false;
    bool m_selectOnClick = false;
};

} // namespace kvo
