#pragma once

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

} // namespace kvo
