/*
 * Maps named system colours onto palette roles and reads or replaces the background of a control.
 * The control functions share backgroundRole(), so reading, setting and resetting touch the same
 * role for a given widget.
 */
#include "widgets/Colors.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace kvo {

QColor systemColor(SystemColor c, const QPalette &p)
{
    // Most colours come from the Active group whatever the state of the window; the grey text and
    // the inactive captions come from the Disabled group, not from Inactive.
    switch (c) {
    case SystemColor::Window:
        return p.color(QPalette::Active, QPalette::Base);
    case SystemColor::WindowText:
        return p.color(QPalette::Active, QPalette::Text);
    case SystemColor::WindowFrame:
        return p.color(QPalette::Active, QPalette::Shadow);
    case SystemColor::BtnFace:
        return p.color(QPalette::Active, QPalette::Button);
    case SystemColor::BtnHighlight:
        return p.color(QPalette::Active, QPalette::Light);
    case SystemColor::BtnShadow:
        return p.color(QPalette::Active, QPalette::Dark);
    case SystemColor::GrayText:
        return p.color(QPalette::Disabled, QPalette::Text);
    case SystemColor::ActiveCaption:
        return p.color(QPalette::Active, QPalette::Highlight);
    case SystemColor::CaptionText:
        return p.color(QPalette::Active, QPalette::HighlightedText);
    case SystemColor::InactiveCaption:
        return p.color(QPalette::Disabled, QPalette::Highlight);
    case SystemColor::InactiveCaptionText:
        return p.color(QPalette::Disabled, QPalette::HighlightedText);
    }
    return {};
}

QColor systemColor(SystemColor c)
{
    return systemColor(c, QApplication::palette());
}

namespace {

QPalette::ColorRole backgroundRole(const QWidget *w)
{
    // These classes paint their content area with Base, so setting Window on them would leave that
    // area unchanged. qobject_cast also matches derived classes, such as tables and trees through
    // QAbstractItemView.
    if (qobject_cast<const QLineEdit *>(w) || qobject_cast<const QComboBox *>(w) ||
        qobject_cast<const QAbstractSpinBox *>(w) || qobject_cast<const QAbstractItemView *>(w) ||
        qobject_cast<const QPlainTextEdit *>(w) || qobject_cast<const QTextEdit *>(w))
        return QPalette::Base;
    return QPalette::Window;
}

} // namespace

QColor controlColor(const QWidget *w)
{
    return w->palette().color(QPalette::Active, backgroundRole(w));
}

void setControlColor(QWidget *w, const QColor &color)
{
    const QPalette::ColorRole role = backgroundRole(w);
    QPalette p = w->palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        p.setColor(group, role, color);
    w->setPalette(p);
    // A plain widget does not paint its own Window background unless this is on.
    if (role == QPalette::Window)
        w->setAutoFillBackground(true);
}

void resetControlColor(QWidget *w)
{
    // QApplication::palette(w) is the default for the widget's class. Its Active colour is written
    // into all groups, so a disabled control does not get a Disabled shade back.
    setControlColor(w, QApplication::palette(w).color(QPalette::Active, backgroundRole(w)));
}

} // namespace kvo
