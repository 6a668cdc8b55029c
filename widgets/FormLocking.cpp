/*
 * Switches a form between browsing, with its fields locked, and editing, with them free.
 * BloqueiaCampos and LiberaCampos both go through switchForm, which locks or frees the data
 * controls and then turns either to the main window's commands, for an MDI child, or to the form's
 * remaining controls. dataControlKind decides how a control is treated, from its class or from the
 * mark set by markDataControl, so marks must be in place before a form is switched. The main
 * window is shared state, registered through setJanelaPrincipal.
 */
#include "widgets/FormLocking.h"

#include "widgets/Colors.h"
#include "widgets/ComponentTag.h"
#include "widgets/DateEditBase.h"
#include "widgets/Forms.h"
#include "widgets/TEvDBDateEdit.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QAction>
#include <QCalendarWidget>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTextBrowser>
#include <QTextEdit>
#include <QToolButton>

namespace kvo {

namespace {

// Not owned; the guarded pointer turns null when the window is destroyed, and switchMainWindow
// then does nothing.
QPointer<QWidget> mainWindow;

const char *const markProperty = "kvoDataControl";
const char *const comboReadOnlyProperty = "kvoReadOnly";

constexpr QRgb lockedColor = bgr(0x00E8E8E8);

// Ties a kind to the text stored in the mark. markDataControl writes these texts and
// dataControlKind reads them back, so both follow this one table.
struct KindName
{
    DataControlKind kind;
    const char *name;
};
const KindName kindNames[] = {
    {DataControlKind::DBEdit, "DBEdit"},         {DataControlKind::DBCheckBox, "DBCheckBox"},
    {DataControlKind::DBComboBox, "DBComboBox"}, {DataControlKind::DBLookupComboBox, "DBLookupComboBox"},
    {DataControlKind::DBMemo, "DBMemo"},         {DataControlKind::DBDateEdit, "DBDateEdit"},
};

/// Swallows what would change a combo box that is read-only.
class ComboReadOnlyFilter final : public QObject
{
public:
    using QObject::QObject;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The property is read at each event, so the filter can stay installed and the combo box
        // is freed by changing the property alone.
        if (!watched->property(comboReadOnlyProperty).toBool())
            return false;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick:
        case QEvent::Wheel:
            return true;
        case QEvent::KeyPress:
        case QEvent::KeyRelease: {
            const int key = static_cast<QKeyEvent *>(event)->key();
            // Tab and Backtab get through so that the focus can still leave the control; other
            // keys, the arrows among them, would change the choice or open the list.
            return key != Qt::Key_Tab && key != Qt::Key_Backtab;
        }
        default:
            return false;
        }
    }
};

bool ownComponent(const QObject *o)
{
    // Compares the first 8 characters of the object's own class name, the length of "kvo::TEv". A
    // base class is not looked at, so a subclass named otherwise does not match.
    return qstrncmp(o->metaObject()->className(), "kvo::TEv", 8) == 0;
}

/// Parts that Qt or our own components build inside a control (the line
/// edit of a combo or spin box, the button of a date edit, a tab bar's
/// arrows): they are not components of the form.
bool innerPart(const QObject *o, const QObject *root)
{
    if (o->objectName().startsWith(QStringLiteral("qt_")))
        return true;
    // The walk starts at the parent, so a combo box is a component while its line edit is not, and
    // it stops at the root, so whatever holds the form has no say. Because QMdiArea counts, the
    // buttons of child forms are left alone when the main window is the root.
    for (const QObject *p = o->parent(); p && p != root; p = p->parent()) {
        if (qobject_cast<const QComboBox *>(p) || qobject_cast<const QAbstractSpinBox *>(p) ||
            qobject_cast<const QTabBar *>(p) || qobject_cast<const QCalendarWidget *>(p) ||
            qobject_cast<const QAbstractItemView *>(p) || qobject_cast<const QMdiArea *>(p) || ownComponent(p))
            return true;
    }
    return false;
}

QList<QWidget *> components(QWidget *form)
{
    QList<QWidget *> list;
    for (QWidget *w : form->findChildren<QWidget *>()) {
        if (!innerPart(w, form))
            list << w;
    }
    return list;
}

// Disables or enables a control, and with `recolour` greys it or gives its colour back. `empty`
// clears the text in both directions, on locking and on freeing, so it must not be passed for a
// control whose content has to survive.
void setLocked(QWidget *w, bool locked, bool recolour, bool empty = false)
{
    w->setEnabled(!locked);
    if (recolour) {
        if (locked)
            setControlColor(w, QColor(lockedColor));
        else
            resetControlColor(w);
    }
    if (empty) {
        if (auto *edit = qobject_cast<QLineEdit *>(w))
            edit->clear();
        else if (auto *plain = qobject_cast<QPlainTextEdit *>(w))
            plain->clear();
        else if (auto *text = qobject_cast<QTextEdit *>(w))
            text->clear();
    }
}

void lockDataControls(const QList<QWidget *> &list, bool locked)
{
    for (QWidget *w : list) {
        // Memos and lookup combo boxes fall to the default; lockOtherControls deals with them, and
        // switchForm calls it only for forms that are not MDI children.
        switch (dataControlKind(w)) {
        case DataControlKind::DBEdit:
            setLocked(w, locked, true);
            break;
        case DataControlKind::DBCheckBox:
            setLocked(w, locked, false);
            break;
        case DataControlKind::DBComboBox:
        case DataControlKind::DBDateEdit:
            setLocked(w, locked, true);
            setControlReadOnly(w, locked);
            break;
        default:
            break;
        }
    }
}

// Sets the actions and buttons of the main window to one state, whatever state they had before.
// switchForm passes its `locked` here: the commands are on while the child form is browsed and off
// while it is edited.
void switchMainWindow(bool enabled)
{
    QWidget *main = mainWindow.data();
    if (!main)
        return;
    for (QAction *a : main->findChildren<QAction *>()) {
        if (!innerPart(a, main))
            a->setEnabled(enabled);
    }
    for (QAbstractButton *b : main->findChildren<QAbstractButton *>()) {
        if (!innerPart(b, main))
            b->setEnabled(enabled);
    }
}

// Upper-casing makes the match independent of case. The object name alone decides, so renaming one
// of these buttons changes how it is switched.
bool isOkOrCancel(const QWidget *w)
{
    const QString name = w->objectName().toUpper();
    return name == QStringLiteral("BTNOK") || name == QStringLiteral("BTNCANCELAR");
}

void lockOtherControls(const QList<QWidget *> &list, bool locked)
{
    for (QWidget *w : list) {
        const DataControlKind kind = dataControlKind(w);
        if (kind == DataControlKind::DBMemo || kind == DataControlKind::DBLookupComboBox) {
            setLocked(w, locked, true);
            continue;
        }
        // lockDataControls has just disabled this combo box, so this pass has to run after it; in
        // the other order the control would end up disabled.
        if (kind == DataControlKind::DBComboBox) {
            // Stays read-only and grey while browsing, but can be reached.
            w->setEnabled(true);
            continue;
        }
        if (kind != DataControlKind::None || ownComponent(w))
            continue;
        // QTextBrowser is itself a QTextEdit and must be tested first, or the next branch would
        // lock and empty it.
        if (qobject_cast<QTextBrowser *>(w)) {
            continue;
        } else if (qobject_cast<QPlainTextEdit *>(w) || qobject_cast<QTextEdit *>(w)) {
            setLocked(w, locked, true, true);
        } else if (auto *edit = qobject_cast<QLineEdit *>(w)) {
            // A masked edit tagged 99 is a search field that stays usable.
            if (locked && !edit->inputMask().isEmpty() && tag(w) == 99)
                continue;
            // The exception above holds for locking only: on freeing, a field tagged 99 comes
            // through here as well and is emptied.
            setLocked(w, locked, true, true);
        } else if (qobject_cast<QComboBox *>(w)) {
            setLocked(w, locked, true);
        } else if (qobject_cast<QCheckBox *>(w) || qobject_cast<QToolButton *>(w)) {
            setLocked(w, locked, false);
        } else if (qobject_cast<QPushButton *>(w)) {
            // OK and Cancel work only while editing, the other push buttons only while browsing. A
            // button tagged 66 works in both states.
            if (isOkOrCancel(w))
                w->setEnabled(!locked);
            else
                w->setEnabled(locked || tag(w) == 66);
        }
    }
}

void switchForm(QWidget *form, bool locked)
{
    if (!form)
        return;
    const QList<QWidget *> list = components(form);
    lockDataControls(list, locked);
    if (isMdiChild(form))
        switchMainWindow(locked);
    else
        lockOtherControls(list, locked);
}

} // namespace

void setJanelaPrincipal(QWidget *w)
{
    mainWindow = w;
}

QWidget *janelaPrincipal()
{
    return mainWindow.data();
}

// A kind missing from the table, such as None, removes the mark, since an invalid QVariant deletes
// a dynamic property.
void markDataControl(QWidget *control, DataControlKind kind)
{
    for (const KindName &k : kindNames) {
        if (k.kind == kind) {
            control->setProperty(markProperty, QString::fromLatin1(k.name));
            return;
        }
    }
    control->setProperty(markProperty, QVariant());
}

DataControlKind dataControlKind(const QWidget *control)
{
    // Recognised by class, so this date edit needs no mark and a different mark on it has no
    // effect.
    if (qobject_cast<const TEvDBDateEdit *>(control))
        return DataControlKind::DBDateEdit;
    const QVariant mark = control->property(markProperty);
    if (!mark.isValid())
        return DataControlKind::None;
    // A text mark names the kind outright, and an unknown name counts as None. Any other true
    // value, such as a plain `true`, leaves the kind to the widget's class below: a QComboBox
    // becomes DBComboBox, so DBLookupComboBox can only be had by name.
    if (mark.typeId() == QMetaType::QString) {
        const QByteArray name = mark.toString().toLatin1();
        for (const KindName &k : kindNames) {
            if (name == k.name)
                return k.kind;
        }
        return DataControlKind::None;
    }
    if (!mark.toBool())
        return DataControlKind::None;
    if (qobject_cast<const QCheckBox *>(control))
        return DataControlKind::DBCheckBox;
    if (qobject_cast<const QComboBox *>(control))
        return DataControlKind::DBComboBox;
    if (qobject_cast<const QPlainTextEdit *>(control) || qobject_cast<const QTextEdit *>(control))
        return DataControlKind::DBMemo;
    if (qobject_cast<const QLineEdit *>(control))
        return DataControlKind::DBEdit;
    return DataControlKind::None;
}

void setControlReadOnly(QWidget *control, bool readOnly)
{
    // Tested before QLineEdit so that the date edit goes through its own setReadOnly.
    if (auto *date = qobject_cast<TEvDBDateEdit *>(control)) {
        date->setReadOnly(readOnly);
    } else if (auto *edit = qobject_cast<QLineEdit *>(control)) {
        edit->setReadOnly(readOnly);
    } else if (auto *plain = qobject_cast<QPlainTextEdit *>(control)) {
        plain->setReadOnly(readOnly);
    } else if (auto *text = qobject_cast<QTextEdit *>(control)) {
        text->setReadOnly(readOnly);
    } else if (auto *spin = qobject_cast<QAbstractSpinBox *>(control)) {
        spin->setReadOnly(readOnly);
    } else if (auto *combo = qobject_cast<QComboBox *>(control)) {
        // The property also tells whether the filter is installed, so it must be checked before it
        // is set; otherwise the filter would never be added. The combo box owns the filter.
        if (!combo->property(comboReadOnlyProperty).isValid())
            combo->installEventFilter(new ComboReadOnlyFilter(combo));
        combo->setProperty(comboReadOnlyProperty, readOnly);
        // Events of an editable combo box's line edit do not pass through the filter on the combo
        // box, so it is made read-only by itself.
        if (combo->lineEdit())
            combo->lineEdit()->setReadOnly(readOnly);
    } else if (control->metaObject()->indexOfProperty("readOnly") >= 0) {
        // Reached only if the class declares the property; setProperty would otherwise just add a
        // dynamic one without effect.
        control->setProperty("readOnly", readOnly);
    }
}

bool controlReadOnly(const QWidget *control)
{
    if (auto *date = qobject_cast<const TEvDBDateEdit *>(control))
        return date->ReadOnly();
    if (qobject_cast<const QComboBox *>(control))
        return control->property(comboReadOnlyProperty).toBool();
    // A control without such a property yields an invalid value, which reads as false.
    return control->property("readOnly").toBool();
}

void BloqueiaCampos(QWidget *form)
{
    switchForm(form, true);
}

void LiberaCampos(QWidget *form)
{
    switchForm(form, false);
}

// Leaves the main window and the form's other controls as they are; a null form is ignored.
void travaControlesDeDados(QWidget *form, bool trava)
{
    if (form)
        lockDataControls(components(form), trava);
}

} // namespace kvo
