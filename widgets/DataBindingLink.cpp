/*
 * Lets date and numeric edits work on the current record of a client dataset. Dataset signals are
 * turned into the link's own, a hook before each post has the edits write their text, and
 * fieldValue() and setFieldValue() convert between field types and what an edit handles. m_shown
 * ties reading to notification: fieldValue() records what was handed out, and recordUpdated()
 * reports just the fields that differ from it.
 */
#include "widgets/DataBindingLink.h"

#include "core/data/ClientDataSet.h"
#include "core/data/DataErrors.h"
#include "widgets/TEvDBDateEdit.h"
#include "widgets/databinding/DataBinding.h"

namespace kvo {

namespace {

bool ehData(const data::Field &f)
{
    return f.dataType() == data::FieldType::Date || f.dataType() == data::FieldType::DateTime;
}

// What an edit shows of a field: the date of a date field, else its value.
QVariant mostrado(const data::Field *f)
{
    if (!f || f->isNull())
        return {};
    if (!ehData(*f))
        return f->value();
    return f->dataType() == data::FieldType::DateTime ? QVariant(f->asDateTime().date()) : QVariant(f->asDate());
}

} // namespace

DataBindingLink::DataBindingLink(data::ClientDataSet *dataSet, DataBinding *binding, QObject *parent)
    : DataSourceLink(parent)
    , m_dataSet(dataSet)
    , m_binding(binding)
{
    connect(dataSet, &data::DataSet::stateChanged, this, [this](data::DataSetState state) {
        emit stateChanged();
        if (state == data::DataSetState::Browse || state == data::DataSetState::Inactive) {
            // m_shown is emptied before the signal because the edits that answer it read their
            // fields again and refill the map.
            m_shown.clear();
            emit dataChanged(); // a cancel brings the old values back
        }
    });
    connect(dataSet, &data::ClientDataSet::currentChanged, this, [this] {
        m_shown.clear();
        emit dataChanged();
    });
    connect(dataSet, &data::ClientDataSet::recordsReset, this, [this] {
        m_shown.clear();
        emit dataChanged();
    });
    connect(dataSet, &data::ClientDataSet::recordUpdated, this, &DataBindingLink::recordUpdated);
    // The edits write what is typed before the record is posted; one that
    // refuses its date stops the post without a message.
    auto previous = dataSet->beforePost;
    // The earlier hook is kept and runs after the edits have written, so it sees their values. The
    // QPointer covers a link destroyed before the dataset: the hook then just passes the call on.
    dataSet->beforePost = [self = QPointer<DataBindingLink>(this), previous](data::ClientDataSet &ds) {
        if (self && !self->updateControls())
            throw data::DataSetError(QString());
        if (previous)
            previous(ds);
    };
}

DataBindingLink::~DataBindingLink() = default;

DataBindingLink *DataBindingLink::forBinding(DataBinding *binding)
{
    // dynamic_cast is used because the class has no Q_OBJECT macro of its own, which qobject_cast
    // needs.
    for (QObject *o : binding->children()) {
        if (auto *link = dynamic_cast<DataBindingLink *>(o))
            return link;
    }
    return new DataBindingLink(binding->dataSet(), binding, binding);
}

bool DataBindingLink::isActive() const
{
    return m_dataSet && m_dataSet->isActive();
}

bool DataBindingLink::isEditing() const
{
    return m_dataSet &&
           (m_dataSet->state() == data::DataSetState::Edit || m_dataSet->state() == data::DataSetState::Insert);
}

bool DataBindingLink::autoEdit() const
{
    return !m_binding || m_binding->autoEdit();
}

bool DataBindingLink::edit()
{
    if (!isActive())
        return false;
    if (!isEditing() && autoEdit()) {
        try {
            m_dataSet->edit();
        } catch (const data::DataError &) {
            return false;
        }
    }
    return isEditing();
}

bool DataBindingLink::hasField(const QString &field) const
{
    return isActive() && m_dataSet->findField(field);
}

QVariant DataBindingLink::fieldValue(const QString &field) const
{
    const QVariant v = mostrado(m_dataSet ? m_dataSet->findField(field) : nullptr);
    m_shown.insert(field.toUpper(), v);
    return v;
}

bool DataBindingLink::fieldReadOnly(const QString &field) const
{
    data::Field *f = m_dataSet ? m_dataSet->findField(field) : nullptr;
    return !f || f->readOnly() || f->isCalculated() || f->isLookup() || (m_binding && m_binding->readOnly());
}

Qt::Alignment DataBindingLink::fieldAlignment(const QString &) const
{
    return Qt::AlignLeft;
}

void DataBindingLink::setFieldValue(const QString &field, const QVariant &value)
{
    data::Field &f = m_dataSet->fieldByName(field);
    // A null clears the field. A DateTime field gets the date at midnight, so any time it held
    // before is replaced.
    if (value.isNull())
        f.clear();
    else if (!ehData(f))
        f.setValue(value);
    else if (f.dataType() == data::FieldType::DateTime)
        f.setAsDateTime(QDateTime(value.toDate(), QTime(0, 0)));
    else
        f.setAsDate(value.toDate());
}

void DataBindingLink::recordUpdated()
{
    // The names are collected before anything is emitted, because a slot that rereads its field
    // through fieldValue() inserts into m_shown, which would disturb the iteration. With fields A
    // and B shown and just B changed, fieldChanged is sent for B alone, its name in upper case.
    QStringList mudaram;
    for (auto it = m_shown.cbegin(); it != m_shown.cend(); ++it) {
        if (mostrado(m_dataSet ? m_dataSet->findField(it.key()) : nullptr) != it.value())
            mudaram << it.key();
    }
    for (const QString &campo : mudaram)
        emit fieldChanged(campo);
}

void bindDateEdit(TEvDBDateEdit *edit, DataBinding *binding, const QString &field)
{
    edit->setDataSource(DataBindingLink::forBinding(binding));
    edit->setDataField(field);
}

} // namespace kvo
