#pragma once

#include <QColor>
#include <QFlags>
#include <QFont>
#include <QObject>
#include <QStringList>

#include <functional>

class QWidget;

namespace kvo {

enum class TEvFocusControl : unsigned {
    fcEdit = 0x01,
    fcMemo = 0x02,
    fcComboBox = 0x04,
    fcListBox = 0x08,
    fcRichEdit = 0x10,
    fcTreeView = 0x20,
    fcListView = 0x40,
};
Q_DECLARE_FLAGS(TEvFocusControls, TEvFocusControl)
Q_DECLARE_OPERATORS_FOR_FLAGS(TEvFocusControls)

/// Gives the control that holds the keyboard focus, anywhere in the
/// program, a background colour of its own (and optionally a font), and
/// gives the control its own colour and font back when the focus moves on.
/// Controls whose tag equals SkipTag are left alone. The main window keeps
/// one with clMoneyGreen, no font change and skip tag 99. The newest
/// instance is the one that acts.
class TEvFocusColor : public QObject
{
    Q_OBJECT
public:
    /// The focus font starts as a copy of the owner's font (a widget), or
    /// of the application font.
    explicit TEvFocusColor(QObject *owner = nullptr);
    ~TEvFocusColor() override;

    bool ChangeColor() const { return FChangeColor; }
    void setChangeColor(bool on);
    bool ChangeFont() const { return FChangeFont; }
    void setChangeFont(bool on);
    QColor Color() const { return FColor; }
    void setColor(const QColor &color);
    TEvFocusControls Controls() const { return FControls; }
    void setControls(TEvFocusControls controls) { FControls = controls; }
    QFont Font() const { return FFont; }
    void setFont(const QFont &font);
    int SkipTag() const { return FSkipTag; }
    void setSkipTag(int tag) { FSkipTag = tag; }
    QStringList SpecialControls() const { return FSpecialControls; }
    /// Further class names recoloured (compared without regard to case).
    void setSpecialControls(const QStringList &classNames);

    /// May veto recolouring `newControl` by setting `change` to false.
    std::function<void(QObject *sender, QWidget *newControl, bool &change)> OnChangeControl;

    /// True when the control is of a kind this component recolours.
    bool IsFocusControl(const QWidget *control) const;
    /// The control now carrying the focus colour, if any.
    static QWidget *recoloured();

private:
    void ActiveControlChange();

    bool FChangeColor = true;
    bool FChangeFont = true;
    QColor FColor;
    TEvFocusControls FControls;
    QFont FFont;
    int FSkipTag = 0;
    QStringList FSpecialControls;
};

} // namespace kvo
