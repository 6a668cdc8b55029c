#pragma once

#include <QColor>
#include <QList>
#include <QObject>
#include <QPointer>

class QStyle;
class QWidget;

namespace kvo {

class XPLookStyle;

/// Gives the standard controls and the menus of the program's forms a flat,
/// light look without changing the controls themselves: each control of a
/// kind it knows gets a style that draws borders, faces, boxes, arrows,
/// tabs, headers and menu items from one table of named colours. It treats
/// every form open when it is created and every form shown while it lives;
/// controls whose tag equals SkipTag (and everything inside them) keep the
/// standard look. Destroying it gives every control its own style back.
class TEvXPStyle : public QObject
{
    Q_OBJECT
    Q_PROPERTY(bool Active READ Active WRITE setActive)
    Q_PROPERTY(int SkipTag READ SkipTag WRITE setSkipTag)

public:
    /// Treats the forms on the screen once the event loop runs (the owner
    /// form is built by then); call InitAllForms() to do it at once.
    explicit TEvXPStyle(QObject *owner = nullptr);
    ~TEvXPStyle() override;

    bool Active() const { return FActive; }
    /// Switching on treats every form on the screen; switching off undoes
    /// nothing already done.
    void setActive(bool on);
    int SkipTag() const { return FSkipTag; }
    void setSkipTag(int tag) { FSkipTag = tag; }

    /// Gives the flat look to the controls inside `winCtl`.
    void InitControls(QWidget *winCtl);
    /// Gives the flat look to the menu bar and menus of a form.
    void InitMenus(QWidget *form);
    void InitAllForms();

    /// Changes a named colour of the table ("clEditBorder", ...) for the
    /// whole program; an unknown name changes nothing.
    static void ChangeColor(const QString &id, const QColor &color);
    /// A named colour of the table (invalid for an unknown name).
    static QColor NamedColor(const QString &id);
    /// Puts every named colour back to its first value.
    static void ResetColors();

    /// True when the control has the flat look of this component.
    bool isHooked(const QWidget *control) const;
    QStyle *style() const;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void hookControl(QWidget *control);
    void treatForm(QWidget *form);

    bool FActive = true;
    int FSkipTag = 0;
    XPLookStyle *m_style;
    struct Hook
    {
        QPointer<QWidget> control;
        QPointer<QStyle> ownStyle; ///< the style the control had set, if any
    };
    QList<Hook> m_hooks;
    QList<QPointer<QWidget>> m_treated;
    bool m_loaded = false;
};

} // namespace kvo
