#pragma once

class QWidget;

namespace kvo {

/// The main window registers itself at start, so that editing in an MDI
/// child can switch off its buttons and menu items.
void setJanelaPrincipal(QWidget *mainWindow);
QWidget *janelaPrincipal();

/// The kinds of data-aware control the form locking knows.
enum class DataControlKind { None, DBEdit, DBCheckBox, DBComboBox, DBLookupComboBox, DBMemo, DBDateEdit };

/// Marks a widget as bound to a dataset field. The field bindings call it;
/// the mark is the dynamic property "kvoDataControl", which holds the kind's
/// name ("DBEdit", "DBComboBox", ...) or simply true (the kind then follows
/// the widget's class). A TEvDBDateEdit needs no mark.
void markDataControl(QWidget *control, DataControlKind kind);
DataControlKind dataControlKind(const QWidget *control);

/// Read-only as the locking sets it: edits, text boxes and spin boxes
/// through their own flag, a date edit through its field link, a combo box
/// by refusing mouse and keys.
void setControlReadOnly(QWidget *control, bool readOnly);
bool controlReadOnly(const QWidget *control);

/// Puts a register form into browsing: data fields locked (disabled, grey),
/// OK and Cancel disabled, the other command buttons enabled. On an MDI
/// child only the data-aware controls are locked and every button and menu
/// item of the main window is enabled again.
void BloqueiaCampos(QWidget *form);
/// The reverse, for inserting or editing: data fields unlocked, OK and
/// Cancel enabled, the other command buttons disabled (tag 66 keeps one
/// enabled). On an MDI child only the data-aware controls are unlocked, and
/// the main window's buttons and menu items are disabled until the edit ends.
void LiberaCampos(QWidget *form);
/// Locks (browsing) or unlocks (editing) only the form's data-aware
/// controls, as the two above do on an MDI child, leaving the form's other
/// fields and buttons to the form.
void travaControlesDeDados(QWidget *form, bool trava);

} // namespace kvo
