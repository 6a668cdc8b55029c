#include "widgets/TEvDBNumEdit.h"

#include "core/Messages.h"
#include "widgets/NumEditTexto.h"
#include "widgets/TFrmNumEdCalc.h"

#include <QTimer>

namespace kvo {

namespace {

Decimal decimalDoCampo(const QVariant &v)
{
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
    connect(this, &QLineEdit::textChanged, this, [this] {
        if (!m_refreshing && m_focused)
            FModified = true;
    });
    dataChange();
}

TEvDBNumEdit::~TEvDBNumEdit()
{
    if (FDataSource)
        FDataSource->removeUpdater(this);
}

void TEvDBNumEdit::setDataSource(DataSourceLink *source)
{
    if (source == FDataSource)
        return;
    if (FDataSource) {
        FDataSource->removeUpdater(this);
        disconnect(FDataSource, nullptr, this, nullptr);
    }
    FDataSource = source;
    if (source) {
        connect(source, &DataSourceLink::dataChanged, this, &TEvDBNumEdit::dataChange);
        connect(source, &DataSourceLink::stateChanged, this, &TEvDBNumEdit::editingChange);
        connect(source, &QObject::destroyed, this, [this] {
            dataChange();
            editingChange();
        });
        source->addUpdater(this, [this] { return updateRecord(); });
    }
    dataChange();
    editingChange();
}

void TEvDBNumEdit::setDataField(const QString &field)
{
    FDataField = field;
    dataChange();
    editingChange();
}

void TEvDBNumEdit::setReadOnly(bool on)
{
    FReadOnly = on;
    editingChange();
}

void TEvDBNumEdit::setDecimals(int decimals)
{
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
    return FDataSource && FDataSource->isActive() && !FDataField.isEmpty() && FDataSource->hasField(FDataField);
}

bool TEvDBNumEdit::linkEditing() const
{
    return hasField() && FDataSource->isEditing() && !FReadOnly && !FDataSource->fieldReadOnly(FDataField);
}

bool TEvDBNumEdit::canEdit() const
{
    return hasField() && !FReadOnly && !FDataSource->fieldReadOnly(FDataField) &&
           (FDataSource->isEditing() || FDataSource->autoEdit());
}

bool TEvDBNumEdit::ensureEditing()
{
    if (!canEdit())
        return false;
    if (!FDataSource->isEditing())
        FDataSource->edit();
    return linkEditing();
}

void TEvDBNumEdit::updateButton()
{
    button()->setEnabled(FEnabledBtn && hasField());
}

void TEvDBNumEdit::dataChange()
{
    m_refreshing = true;
    if (hasField()) {
        const Decimal v = decimalDoCampo(FDataSource->fieldValue(FDataField));
        setText(m_focused && linkEditing() ? numedit::textoFixo(v, Decimals()) : textoExibido(v));
    } else {
        clear();
    }
    FModified = false;
    m_refreshing = false;
    if (hasFocus() && !linkEditing())
        selectAll();
    updateButton();
}

void TEvDBNumEdit::editingChange()
{
    QLineEdit::setReadOnly(!linkEditing());
    updateButton();
}

bool TEvDBNumEdit::podeAlterar()
{
    return ensureEditing();
}

bool TEvDBNumEdit::teclaEsc()
{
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
        QTimer::singleShot(0, this, [this] {
            setFocus(Qt::OtherFocusReason);
            selectAll();
        });
        handleDataError(e);
        return false;
    }
    m_focused = false;
    dataChange();
    return true;
}

bool TEvDBNumEdit::updateRecord()
{
    if (!FModified)
        return true;
    if (!linkEditing() && !ensureEditing()) {
        dataChange();
        return true;
    }
    const Decimal v = Value().rescaled(Decimals());
    // A value out of range never reaches the record: the post stops with a
    // message instead of dropping the change unseen.
    if (!dentroDaFaixa(v)) {
        showMessage(QStringLiteral("Atenção"), mensagemFaixa(), MessageIcon::Warning);
        return false;
    }
    FDataSource->setFieldValue(FDataField, QVariant::fromValue(v));
    FModified = false;
    return true;
}

void TEvDBNumEdit::ShowCalculator()
{
    if (!FDataSource || !(FDataSource->autoEdit() || FDataSource->isEditing()))
        return;
    TFrmNumEdCalc::instanceDB()->showFor(this);
}

void TEvDBNumEdit::aplicaCalculadora(const QString &visor)
{
    if (!ensureEditing())
        return;
    setText(visor);
    FModified = true;
}

} // namespace kvo
