/*
 * Moves a highlight of colour and font to the widget that has the keyboard focus. A focus change
 * in the application runs ActiveControlChange, which first undoes the last highlight from the
 * restore slot, then tests the new widget by kind, tag and callback, saves its look in the slot
 * and recolours it. The slot and the pointer to the acting instance are shared by the whole
 * program. The setters for colour, font, switches and special names run the same path, so their
 * effect shows at once.
 */
#include "widgets/TEvFocusColor.h"

#include "widgets/Colors.h"
#include "widgets/ComponentTag.h"

#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QListView>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTextEdit>
#include <QTreeView>

namespace kvo {

namespace {

/// The one restore slot of the program: the control recoloured last, with
/// the colour and font it had before.
struct RestoreSlot
{
    // Becomes null when the control is destroyed, and restoreControl then skips it.
    QPointer<QWidget> control;
    QPalette palette;
    bool ownPalette = false;
    QFont font;
    bool ownFont = false;
};

RestoreSlot restoreSlot;
TEvFocusColor *activeInstance = nullptr;

void restoreControl()
{
    if (QWidget *w = restoreSlot.control.data()) {
        // A control without a palette or font of its own gets a default-constructed one, which
        // makes it inherit from its parent again. Setting the saved copy would pin the inherited
        // look to it.
        w->setPalette(restoreSlot.ownPalette ? restoreSlot.palette : QPalette());
        w->setFont(restoreSlot.ownFont ? restoreSlot.font : QFont());
        w->update();
    }
    restoreSlot = RestoreSlot();
}

// Cuts the namespace, so "kvo::TEvDateEdit" also matches a special name given as "TEvDateEdit".
QString unqualified(const QString &className)
{
    const qsizetype colons = className.lastIndexOf(QStringLiteral("::"));
    return colons < 0 ? className : className.mid(colons + 2);
}

} // namespace

TEvFocusColor::TEvFocusColor(QObject *owner)
    : QObject(owner)
    , FColor(clInfoBk)
    , FControls(TEvFocusControl::fcEdit | TEvFocusControl::fcMemo | TEvFocusControl::fcComboBox |
                TEvFocusControl::fcListBox | TEvFocusControl::fcRichEdit)
{
    auto *ownerWidget = qobject_cast<QWidget *>(owner);
    FFont = ownerWidget ? ownerWidget->font() : QApplication::font();
    // A newer instance takes over here. Older ones stay connected to the signal, but the test in
    // the handler makes them ignore it.
    activeInstance = this;
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (activeInstance == this)
            ActiveControlChange();
    });
}

TEvFocusColor::~TEvFocusColor()
{
    // Only the acting instance clears the slot; the end of an older one leaves the present
    // highlight alone.
    if (activeInstance == this) {
        activeInstance = nullptr;
        restoreControl();
    }
}

void TEvFocusColor::setChangeColor(bool on)
{
    if (on == FChangeColor)
        return;
    FChangeColor = on;
    ActiveControlChange();
}

void TEvFocusColor::setChangeFont(bool on)
{
    if (on == FChangeFont)
        return;
    FChangeFont = on;
    ActiveControlChange();
}

void TEvFocusColor::setColor(const QColor &color)
{
    if (color == FColor)
        return;
    FColor = color;
    ActiveControlChange();
}

void TEvFocusColor::setFont(const QFont &font)
{
    FFont = font;
    ActiveControlChange();
}

void TEvFocusColor::setSpecialControls(const QStringList &classNames)
{
    FSpecialControls = classNames;
    ActiveControlChange();
}

QWidget *TEvFocusColor::recoloured()
{
    return restoreSlot.control.data();
}

bool TEvFocusColor::IsFocusControl(const QWidget *c) const
{
    if (!c)
        return false;
    if (qobject_cast<const QLineEdit *>(c) || qobject_cast<const QAbstractSpinBox *>(c))
        return FControls.testFlag(TEvFocusControl::fcEdit);
    // Rich and plain text editors are the same Qt class, so acceptRichText decides which flag
    // applies.
    if (auto *text = qobject_cast<const QTextEdit *>(c))
        return FControls.testFlag(text->acceptRichText() ? TEvFocusControl::fcRichEdit : TEvFocusControl::fcMemo);
    if (qobject_cast<const QPlainTextEdit *>(c))
        return FControls.testFlag(TEvFocusControl::fcMemo);
    if (qobject_cast<const QComboBox *>(c))
        return FControls.testFlag(TEvFocusControl::fcComboBox);
    if (auto *list = qobject_cast<const QListView *>(c)) {
        return FControls.testFlag(list->viewMode() == QListView::IconMode ? TEvFocusControl::fcListView
                                                                          : TEvFocusControl::fcListBox);
    }
    if (auto *tree = qobject_cast<const QTreeView *>(c)) {
        // A flat tree with columns is the report-style list view.
        return FControls.testFlag(tree->rootIsDecorated() ? TEvFocusControl::fcTreeView : TEvFocusControl::fcListView);
    }
    const QString name = QString::fromLatin1(c->metaObject()->className());
    return FSpecialControls.contains(name, Qt::CaseInsensitive) ||
           FSpecialControls.contains(unqualified(name), Qt::CaseInsensitive);
}

void TEvFocusColor::ActiveControlChange()
{
    // Runs before any of the tests below, so the old control gets its look back even when the new
    // one is not recoloured.
    restoreControl();
    QWidget *c = QApplication::focusWidget();
    if (!IsFocusControl(c))
        return;
    if (!FChangeColor && !FChangeFont)
        return;
    // A skip tag of 0 means no control is skipped. The callback is asked only about controls that
    // passed this test.
    bool change = !(FSkipTag != 0 && tag(c) == FSkipTag);
    if (change && OnChangeControl)
        OnChangeControl(this, c, change);
    if (!change)
        return;
    // The slot must be filled before the recolouring below: setFont itself sets WA_SetFont, and
    // the control's own look would be lost.
    restoreSlot.control = c;
    restoreSlot.ownPalette = c->testAttribute(Qt::WA_SetPalette);
    restoreSlot.palette = c->palette();
    restoreSlot.ownFont = c->testAttribute(Qt::WA_SetFont);
    restoreSlot.font = c->font();
    if (FChangeColor)
        setControlColor(c, FColor);
    if (FChangeFont)
        c->setFont(FFont);
    c->update();
}

} // namespace kvo
