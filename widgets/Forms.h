#pragma once

class QWidget;

namespace kvo {

/// The form a control sits on: its window, or the form inside an MDI
/// sub-window when the control belongs to an MDI child.
QWidget *parentForm(QWidget *control);
/// True when the form is shown as an MDI child of the main window.
bool isMdiChild(const QWidget *form);

} // namespace kvo
