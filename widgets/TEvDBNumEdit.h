#pragma once

#include "widgets/CampoVinculado.h"
#include "widgets/DataSourceLink.h"
#include "widgets/NumEditBase.h"

#include <QPointer>

namespace kvo {

/// The numeric edit bound to a numeric field of a dataset: it shows the
/// field's value (0 for a null field), edits it with the numeric edit's
/// key rules and calculator, and writes it back when the field is left or
/// the record is posted. It is read-only while the record is not being
/// edited; typing puts the record into edit mode when the data source
/// allows. A value outside MinValue..MaxValue is refused with a message on
/// leaving and on posting.
class TEvDBNumEdit : public NumEditBase
{
    Q_OBJECT
public:
    explicit TEvDBNumEdit(QWidget *parent = nullptr);
    ~TEvDBNumEdit() override;

    DataSourceLink *DataSource() const { return m_campo.fonte(); }
    void setDataSource(DataSourceLink *source);
    QString DataField() const { return m_campo.campo; }
    void setDataField(const QString &field);
    bool ReadOnly() const { return m_campo.somenteLeitura; }
    void setReadOnly(bool on);
    void setDecimals(int decimals);
    bool EnabledBtn() const override { return FEnabledBtn; }
    void setEnabledBtn(bool on) override;

    bool hasField() const;
    /// Opens the calculator when the record is being edited or can be.
    void ShowCalculator() override;
    void aplicaCalculadora(const QString &visor) override;
    /// Writes the text to the field when it was changed; false when the
    /// value is out of range (the post does not go on).
    bool updateRecord();

    /// The message of a value out of range ("O valor deve estar entre ...").
    QString mensagemFaixa() const;

protected:
    bool podeAlterar() override;
    bool teclaEsc() override;
    void enterField() override;
    bool leaveField() override;

private:
    void dataChange();
    void editingChange();
    bool ensureEditing();
    void updateButton();

    CampoVinculado m_campo;
    bool FEnabledBtn = true;
    bool FModified = false;
    bool m_refreshing = false;
};

} // namespace kvo
