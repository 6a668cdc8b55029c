#pragma once

#include "widgets/CampoVinculado.h"
#include "widgets/DataSourceLink.h"
#include "widgets/DateEditBase.h"

#include <QPointer>

namespace kvo {

/// The date edit bound to a date field of a dataset: it shows the field's
/// date, edits it with the plain date edit's mask, completion and calendar,
/// and writes it back when the field is left or the record is posted. It is
/// read-only while the record is not being edited; typing into it puts the
/// record into edit mode when the data source allows. There is no stored
/// date: DateValue is read from the text.
class TEvDBDateEdit : public DateEditBase
{
    Q_OBJECT
    Q_PROPERTY(QString DataField READ DataField WRITE setDataField)
    Q_PROPERTY(bool ReadOnly READ ReadOnly WRITE setReadOnly)

public:
    explicit TEvDBDateEdit(QWidget *parent = nullptr);
    ~TEvDBDateEdit() override;

    DataSourceLink *DataSource() const { return m_campo.fonte(); }
    /// Binds the edit (not owned; a data source that goes away unbinds it).
    void setDataSource(DataSourceLink *source);
    QString DataField() const { return m_campo.campo; }
    void setDataField(const QString &field);
    /// The link's read-only flag: while set the bound field cannot be
    /// changed through the edit. (This hides QLineEdit::setReadOnly, which
    /// the edit drives itself from the record's state.)
    bool ReadOnly() const { return m_campo.somenteLeitura; }
    void setReadOnly(bool on);

    /// The date of the text when it is a valid date, else the empty date.
    double DateValue() const override;
    QDate date() const;

    /// The button is enabled while EnabledBtn is set and a field is linked.
    bool EnabledBtn() const override { return FEnabledBtn; }
    void setEnabledBtn(bool on) override;

    /// Opens the calendar when the record is being edited or can be put
    /// into edit mode.
    void ShowCalendar() override;
    /// A day picked in the calendar: the record goes into edit mode and the
    /// text shows the day; the field is written on leaving or posting.
    void pickFromCalendar(double date);

    /// True when a field is linked and its dataset is open.
    bool hasField() const;
    /// Writes the text to the field when it was changed; false when an
    /// invalid date was refused.
    bool updateRecord();

protected:
    void Change() override;
    void maskSettingsChanged() override;
    void enterField() override;
    bool leaveField() override;
    bool dropsEnterEsc() const override { return false; }
    bool keyAfterPress(QChar key) override;
    void keyDownExtra(QKeyEvent *event) override;

private:
    void dataChange();
    void editingChange();
    /// Puts the record into edit mode; true when it can be changed.
    bool ensureEditing();
    void resetLink();
    bool writeField();
    void updateButton();

    CampoVinculado m_campo;
    bool FEnabledBtn = true;
    bool FModified = false;
    bool m_refreshing = false;
};

} // namespace kvo
