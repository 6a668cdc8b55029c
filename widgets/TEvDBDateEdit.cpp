/*
 * Keeps a masked date text and a dataset field in step through m_campo. The callbacks given to
 * vincula reload the text when the data changes, switch the line edit's read-only state with the
 * edit mode, and write pending text on request. FModified marks text not yet written, and
 * m_refreshing keeps the edit's own reloads from setting it. Leaving the field checks the text,
 * writes it and reloads it from the record.
 */
#include "widgets/TEvDBDateEdit.h"

#include "core/Clock.h"
#include "widgets/DataSourceLink.h"
#include "widgets/DateEditText.h"
#include "widgets/TFrmDBDateEdCal.h"

#include <QDateTime>
#include <QKeyEvent>
#include <QTimer>

namespace kvo {

namespace {

QDate dateOfValue(const QVariant &v)
{
    // An invalid QDate stands for no date, and dataChange shows it as an empty edit.
    if (v.isNull() || !v.isValid())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    // Only this layout is read from a string; "2024-03-05" gives an invalid date and so an empty
    // edit.
    if (v.typeId() == QMetaType::QString)
        return QDate::fromString(v.toString(), QStringLiteral("dd/MM/yyyy"));
    return v.toDate();
}

} // namespace

TEvDBDateEdit::TEvDBDateEdit(QWidget *parent)
    : DateEditBase(parent)
{
    // Nothing can be typed until editingChange finds the record in edit mode.
    QLineEdit::setReadOnly(true);
    dataChange();
}

TEvDBDateEdit::~TEvDBDateEdit()
{
    // The callbacks capture this edit, so they must not outlive it.
    m_campo.desvincula(this);
}

void TEvDBDateEdit::setDataSource(DataSourceLink *source)
{
    m_campo.vincula(
        this, source, [this] { dataChange(); }, [this] { editingChange(); }, [this] { return updateRecord(); });
    dataChange();
    editingChange();
}

void TEvDBDateEdit::setDataField(const QString &field)
{
    m_campo.campo = field;
    dataChange();
    editingChange();
}

void TEvDBDateEdit::setReadOnly(bool on)
{
    m_campo.somenteLeitura = on;
    editingChange();
}

bool TEvDBDateEdit::hasField() const
{
    return m_campo.temCampo();
}

double TEvDBDateEdit::DateValue() const
{
    return dateedit::textToDate(normalizedText());
}

QDate TEvDBDateEdit::date() const
{
    return dateedit::dateOf(DateValue());
}

void TEvDBDateEdit::setEnabledBtn(bool on)
{
    FEnabledBtn = on;
    updateButton();
}

void TEvDBDateEdit::updateButton()
{
    button()->setEnabled(FEnabledBtn && hasField());
}

bool TEvDBDateEdit::ensureEditing()
{
    return m_campo.garanteEdicao();
}

void TEvDBDateEdit::dataChange()
{
    // The clear and setText calls below are not the user's changes and must not mark the text as
    // modified.
    m_refreshing = true;
    if (hasField()) {
        // Only the horizontal part is compared, since the edit adds vertical centring itself.
        const Qt::Alignment align = m_campo.fonte()->fieldAlignment(m_campo.campo) & Qt::AlignHorizontal_Mask;
        if (align != (alignment() & Qt::AlignHorizontal_Mask)) {
            clear();
            setAlignment(align | Qt::AlignVCenter);
        }
        if (inputMask() != dateedit::qtInputMask(Century(), BaseChar()))
            applyInputMask();
        const QDate d = dateOfValue(m_campo.valor());
        if (d.isValid())
            setText(dateedit::dateToText(dateedit::dayNumber(d), Century()));
        else
            clear();
    } else {
        clear();
    }
    // The text now shows the record, so anything typed but not yet written has been dropped by
    // this reload.
    FModified = false;
    m_refreshing = false;
    if (hasFocus() && !m_campo.editando())
        selectAll();
    updateButton();
}

void TEvDBDateEdit::editingChange()
{
    QLineEdit::setReadOnly(!m_campo.editando());
    updateButton();
}

void TEvDBDateEdit::resetLink()
{
    dataChange();
}

void TEvDBDateEdit::Change()
{
    // OnChange is emitted for reloads too; only the modified mark is held back.
    if (!m_refreshing)
        FModified = true;
    emit OnChange();
}

void TEvDBDateEdit::maskSettingsChanged()
{
    // The mask goes first, so that the reloaded date is set under the new layout.
    applyInputMask();
    dataChange();
}

void TEvDBDateEdit::enterField()
{
    // After a refused leaveField m_focused is still true, so coming back keeps the faulty text for
    // correction instead of reloading the field.
    if (!m_focused) {
        m_focused = true;
        resetLink();
    }
    selectAll();
    update();
    emit OnEnter();
}

bool TEvDBDateEdit::leaveField()
{
    if (!completeOnExit())
        return false;
    try {
        if (!updateRecord())
            return false;
    } catch (const std::exception &e) {
        selectAll();
        // The focus is still moving at this point, so it is taken back once the event loop runs
        // again. With this edit as context, the call is dropped if the edit is destroyed first.
        QTimer::singleShot(0, this, [this] {
            setFocus(Qt::OtherFocusReason);
            selectAll();
        });
        handleDataError(e);
        return false;
    }
    m_focused = false;
    resetLink();
    emit OnExit();
    return true;
}

bool TEvDBDateEdit::updateRecord()
{
    // Unchanged text is not written, so passing through the field leaves the record as it is.
    if (!FModified)
        return true;
    return writeField();
}

bool TEvDBDateEdit::writeField()
{
    if (!m_campo.editando() && !ensureEditing()) {
        // The record cannot take the change (read-only, or the dataset
        // stopped editing): the field's value is shown again.
        resetLink();
        // Counts as success, so that leaving the field is not blocked.
        return true;
    }
    const QString t = normalizedText();
    if (dateedit::isEmptyText(t)) {
        // An empty text stores null, not a date.
        m_campo.fonte()->setFieldValue(m_campo.campo, QVariant());
    } else if (dateedit::ValidaData(t) || AssumeDefault()) {
        const QDate d = dateedit::dateOf(dateedit::textToDate(dateedit::CompletaData(t, true, clock().today())));
        m_campo.fonte()->setFieldValue(m_campo.campo, d);
    } else {
        DoDateError();
        return false;
    }
    // Cleared only after the write: if setFieldValue throws, the text still counts as changed and
    // the next leave tries again.
    FModified = false;
    return true;
}

void TEvDBDateEdit::keyDownExtra(QKeyEvent *event)
{
    // These keys change the text without any of the characters that keyAfterPress looks for.
    if (event->key() == Qt::Key_Delete || (event->key() == Qt::Key_Insert && event->modifiers() & Qt::ShiftModifier))
        ensureEditing();
}

bool TEvDBDateEdit::keyAfterPress(QChar key)
{
    if (key.isNull())
        return true;
    if (key == QChar(13))
        return true; // handed to the form, never typed
    if (key == QChar(27)) {
        resetLink();
        selectAll();
        return true;
    }
    // The line edit is read-only outside edit mode, so the record has to be switched before the
    // key takes effect. The codes are Backspace, Ctrl+V and Ctrl+X; Ctrl+C changes nothing and is
    // left out.
    if (key.isDigit() || key == dateedit::Separator || key == QChar(8) || key == QChar(22) || key == QChar(24))
        ensureEditing();
    return false;
}

void TEvDBDateEdit::ShowCalendar()
{
    if (!m_campo.podeEditar())
        return;
    TFrmDBDateEdCal::instance()->showFor(this);
}

void TEvDBDateEdit::pickFromCalendar(double date)
{
    if (!ensureEditing())
        return;
    // Entering for the first time reloads the field, so it must happen before setText or the
    // picked day would be overwritten.
    if (!m_focused)
        enterField();
    setText(dateedit::dateToText(date, Century()));
    window()->activateWindow();
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

} // namespace kvo
