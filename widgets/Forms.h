#pragma once

#include <QString>

#include <utility>

class QWidget;

namespace kvo {

/// The form a control sits on: its window, or the form inside an MDI
/// sub-window when the control belongs to an MDI child.
QWidget *parentForm(QWidget *control);
/// True when the form is shown as an MDI child of the main window.
bool isMdiChild(const QWidget *form);
/// Moves a window so that it stands centred on the window of its parent
/// (kept inside that window's screen); a window without a parent is left
/// where it is.
void centerOnParent(QWidget *window);
/// Makes a window at least as wide as its caption needs in the title bar
/// (the caption followed by the program's name, as the desktop shows it,
/// in bold, and room for the title bar's icon and buttons).
void fitsCaption(QWidget *window);
/// The caption of a window as the title bar shows it.
QString shownCaption(const QWidget *window);
/// Cuts every connection from the form's controls to the form. A form's
/// destructor calls it first: the focus leaves a control while QWidget
/// takes the form apart, after the form's own part is gone, and its
/// "exit" handlers must not run then.
void soltaControles(QWidget *form);

/// A new child control named as its form names it (its objectName): the
/// arguments before the parent go to the control's constructor.
template <typename Controle, typename... Args> Controle *componente(const QString &nome, QWidget *pai, Args &&...args)
{
    auto *c = new Controle(std::forward<Args>(args)..., pai);
    c->setObjectName(nome);
    return c;
}

} // namespace kvo
