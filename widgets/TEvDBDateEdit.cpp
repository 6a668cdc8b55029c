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
    if (v.isNull() || !v.isValid())
        return {};
    if (v.typeId() == QMetaType::QDate)
        return v.toDate();
    if (v.typeId() == QMetaType::QDateTime)
        return v.toDateTime().date();
    if (v.typeId() == QMetaType::QString)
        return QDate::fromString(v.toString(), QStringLiteral("dd/MM/yyyy"));
    return v.toDate();
}

} // namespace

TEvDBDateEdit::TEvDBDateEdit(QWidget *parent)
    : DateEditBase(parent)
{
    QLineEdit::setReadOnly(true);
    dataChange();
}

TEvDBDateEdit::~TEvDBDateEdit()
{
    if (FDataSource)
        FDataSource->removeUpdater(this);
}

void TEvDBDateEdit::setDataSource(DataSourceLink *source)
{
    if (source == FDataSource)
        return;
    if (FDataSource) {
        FDataSource->removeUpdater(this);
        disconnect(FDataSource, nullptr, this, nullptr);
    }
    FDataSource = source;
    if (source) {
        connect(source, &DataSourceLink::dataChanged, this, &TEvDBDateEdit::dataChange);
        connect(source, &DataSourceLink::stateChanged, this, &TEvDBDateEdit::editingChange);
        connect(source, &QObject::destroyed, this, [this] {
            dataChange();
            editingChange();
        });
        source->addUpdater(this, [this] { return updateRecord(); });
    }
    dataChange();
    editingChange();
}

void TEvDBDateEdit::setDataField(const QString &field)
{
    FDataField = field;
    dataChange();
    editingChange();
}

void TEvDBDateEdit::setReadOnly(bool on)
{
    FReadOnly = on;
    editingChange();
}

bool TEvDBDateEdit::hasField() const
{
    return FDataSource && FDataSource->isActive() && !FDataField.isEmpty() && FDataSource->hasField(FDataField);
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

bool TEvDBDateEdit::linkEditing() const
{
    return hasField() && FDataSource->isEditing() && !FReadOnly && !FDataSource->fieldReadOnly(FDataField);
}

bool TEvDBDateEdit::canEdit() const
{
    return hasField() && !FReadOnly && !FDataSource->fieldReadOnly(FDataField) &&
           (FDataSource->isEditing() || FDataSource->autoEdit());
}

bool TEvDBDateEdit::ensureEditing()
{
    if (!canEdit())
        return false;
    if (!FDataSource->isEditing())
        FDataSource->edit();
    return linkEditing();
}

void TEvDBDateEdit::dataChange()
{
    m_refreshing = true;
    if (hasField()) {
        const Qt::Alignment align = FDataSource->fieldAlignment(FDataField) & Qt::AlignHorizontal_Mask;
        if (align != (alignment() & Qt::AlignHorizontal_Mask)) {
            clear();
            setAlignment(align | Qt::AlignVCenter);
        }
        if (inputMask() != dateedit::qtInputMask(Century(), BaseChar()))
            applyInputMask();
        const QDate d = dateOfValue(FDataSource->fieldValue(FDataField));
        if (d.isValid())
            setText(dateedit::dateToText(dateedit::dayNumber(d), Century()));
        else
            clear();
    } else {
        clear();
    }
    FModified = false;
    m_refreshing = false;
    if (hasFocus() && !linkEditing())
        selectAll();
    updateButton();
}

void TEvDBDateEdit::editingChange()
{
    QLineEdit::setReadOnly(!linkEditing());
    updateButton();
}

void TEvDBDateEdit::resetLink()
{
    dataChange();
}

void TEvDBDateEdit::Change()
{
    if (!m_refreshing)
        FModified = true;
    emit OnChange();
}

void TEvDBDateEdit::maskSettingsChanged()
{
    applyInputMask();
    dataChange();
}

void TEvDBDateEdit::enterField()
{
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
    if (!FModified)
        return true;
    return writeField();
}

bool TEvDBDateEdit::writeField()
{
    if (!linkEditing() && !ensureEditing()) {
        // The record cannot take the change (read-only, or the dataset
        // stopped editing): the field's value is shown again.
        resetLink();
        return true;
    }
    const QString t = normalizedText();
    if (dateedit::isEmptyText(t)) {
        FDataSource->setFieldValue(FDataField, QVariant());
    } else if (dateedit::ValidaData(t) || AssumeDefault()) {
        const QDate d = dateedit::dateOf(dateedit::textToDate(dateedit::CompletaData(t, true, clock().today())));
        FDataSource->setFieldValue(FDataField, d);
    } else {
        DoDateError();
        return false;
    }
    FModified = false;
    return true;
}

void TEvDBDateEdit::keyDownExtra(QKeyEvent *event)
{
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
    if (key.isDigit() || key == dateedit::Separator || key == QChar(8) || key == QChar(22) || key == QChar(24))
        ensureEditing();
    return false;
}

void TEvDBDateEdit::ShowCalendar()
{
    if (!canEdit())
        return;
    TFrmDBDateEdCal::instance()->showFor(this);
}

void TEvDBDateEdit::pickFromCalendar(double date)
{
    if (!ensureEditing())
        return;
    if (!m_focused)
        enterField();
    setText(dateedit::dateToText(date, Century()));
    window()->activateWindow();
    setFocus(Qt::OtherFocusReason);
    selectAll();
}

} // namespace kvo
