/*
 * Keeps a numeric text and a dataset field in step through m_campo, whose callbacks reload the
 * text, follow the edit mode and write pending changes. Two text signals set FModified, while
 * m_refreshing masks the edit's own reloads. Both leaving the field and the link's update request
 * write through updateRecord, which refuses a value out of range. The calculator's result enters
 * as text and is written the same way.
 */
#include "widgets/TEvDBNumEdit.h"

#include "core/Messages.h"
#include "widgets/NumEditTexto.h"
#include "widgets/TFrmNumEdCalc.h"

#include <QTimer>

namespace kvo {

namespace {

Decimal decimalDoCampo(const QVariant &v)
{
    // A null field is shown as zero, and so is a text that cannot be parsed.
    if (!v.isValid() || v.isNull())
        return {};
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    if (v.typeId() == QMetaType::Double)
        return Decimal::fromDouble(v.toDouble(), 8).normalized();
    return Decimal::parse(v.toString().trimmed()).value_or(Decimal());
}

} // namespace

TEvDBNumEdit::TEvDBNumEdit(QWidget *parent)
    : NumEditBase(parent)
{
    setAutoHideCalculator(false);
    QLineEdit::setReadOnly(true);
    connect(this, &QLineEdit::textEdited, this, [this] {
        if (!m_refreshing)
            FModified = true;
    });
    // textEdited reports only the user's own editing. This one also catches text set by code, but
    // counts it only while the edit is in use.
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!m_refreshing && m_focused)
            FModified = true;
    });
    dataChange();
}

TEvDBNumEdit::~TEvDBNumEdit()
{
    // The callbacks hold this edit and must be released before it is gone.
    m_campo.desvincula(this);
}

void TEvDBNumEdit::setDataSource(DataSourceLink *source)
{
    m_campo.vincula(
        this, source, [this] { dataChange(); }, [this] { editingChange(); }, [this] { return updateRecord(); });
    dataChange();
    editingChange();
}

void TEvDBNumEdit::setDataField(const QString &field)
{
    m_campo.campo = field;
    dataChange();
    editingChange();
}

void TEvDBNumEdit::setReadOnly(bool on)
{
    m_campo.somenteLeitura = on;
    editingChange();
}

void TEvDBNumEdit::setDecimals(int decimals)
{
    // The base goes first because dataChange formats with Decimals(). The reload also drops text
    // not yet written.
    NumEditBase::setDecimals(decimals);
    dataChange();
}

void TEvDBNumEdit::setEnabledBtn(bool on)
{
    FEnabledBtn = on;
    updateButton();
}

bool TEvDBNumEdit::hasField() const
{
    return m_campo.temCampo();
}

bool TEvDBNumEdit::ensureEditing()
{
    return m_campo.garanteEdicao();
}

void TEvDBNumEdit::updateButton()
{
    button()->setEnabled(FEnabledBtn && hasField());
}

void TEvDBNumEdit::dataChange()
{
    m_refreshing = true;
    if (hasField()) {
        const Decimal v = decimalDoCampo(m_campo.valor());
        // While being edited the number has no thousands separators: 1234.5 with two decimals
        // shows as "1234,50". Otherwise it takes its display form.
        setText(m_focused && m_campo.editando() ? numedit::textoFixo(v, Decimals()) : textoExibido(v));
    } else {
        clear();
    }
    FModified = false;
    m_refreshing = false;
    // A record not in edit mode leaves the whole text selected, so the first typed key replaces
    // it.
    if (hasFocus() && !m_campo.editando())
        selectAll();
    updateButton();
}

void TEvDBNumEdit::editingChange()
{
    QLineEdit::setReadOnly(!m_campo.editando());
    updateButton();
}

bool TEvDBNumEdit::podeAlterar()
{
    // More than a question: it puts the record into edit mode when that is possible.
    return ensureEditing();
}

bool TEvDBNumEdit::teclaEsc()
{
    // The reload brings back the field's value and clears FModified, so the cancelled text is not
    // written later.
    dataChange();
    selectAll();
    return true;
}

void TEvDBNumEdit::enterField()
{
    dataChange();
}

QString TEvDBNumEdit::mensagemFaixa() const
{
    // A zero bound is not named: 0 and 100 give only "no máximo 100,00", 10 and 0 only "no mínimo
    // 10,00". The last return takes for granted that some limit was broken.
    if (!MinValue().isZero() && !MaxValue().isZero())
        return QStringLiteral("O valor deve estar entre %1 e %2.")
            .arg(numedit::textoComMilhar(MinValue(), Decimals()), numedit::textoComMilhar(MaxValue(), Decimals()));
    if (!MinValue().isZero())
        return QStringLiteral("O valor deve ser no mínimo %1.").arg(numedit::textoComMilhar(MinValue(), Decimals()));
    return QStringLiteral("O valor deve ser no máximo %1.").arg(numedit::textoComMilhar(MaxValue(), Decimals()));
}

bool TEvDBNumEdit::leaveField()
{
    if (hasField() && !verificaFaixa())
        return false;
    try {
        if (!updateRecord())
            return false;
    } catch (const std::exception &e) {
        selectAll();
        // Runs after the present focus change has finished, so the focus stays here.
        QTimer::singleShot(0, this, [this] {
            setFocus(Qt::OtherFocusReason);
            selectAll();
        });
        handleDataError(e);
        return false;
    }
    // Cleared before the reload, because dataChange picks the editing form of the text while
    // m_focused is set.
    m_focused = false;
    dataChange();
    return true;
}

bool TEvDBNumEdit::updateRecord()
{
    if (!FModified)
        return true;
    // When the record cannot be changed, its value is shown again and the caller may go on.
    if (!m_campo.editando() && !ensureEditing()) {
        dataChange();
        return true;
    }
    // Rounded to the field's decimals before the range test, so the value tested is exactly the
    // one stored.
    const Decimal v = Value().rescaled(Decimals());
    // A value out of range never reaches the record: the post stops with a
    // message instead of dropping the change unseen.
    if (!dentroDaFaixa(v)) {
        showMessage(QStringLiteral("Atenção"), mensagemFaixa(), MessageIcon::Warning);
        return false;
    }
    m_campo.fonte()->setFieldValue(m_campo.campo, QVariant::fromValue(v));
    // Reached only when the write did not throw, so a failed change stays pending.
    FModified = false;
    return true;
}

void TEvDBNumEdit::ShowCalculator()
{
    // Looking at the calculator does not start an edit; the record is switched only when a result
    // is applied.
    if (!m_campo.fonte() || !(m_campo.fonte()->autoEdit() || m_campo.fonte()->isEditing()))
        return;
    TFrmNumEdCalc::instanceDB()->showFor(this);
}

void TEvDBNumEdit::aplicaCalculadora(const QString &visor)
{
    // Comes before setText, since switching the record to edit mode may reload the field's text.
    if (!ensureEditing())
        return;
    setText(visor);
    // Set by hand because the textChanged handler ignores text that arrives while m_focused is
    // false.
    FModified = true;
}

} // namespace kvo
