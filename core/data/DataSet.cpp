/*
 * Holds the field list, typed cell reads and state changes that a dataset shares. Name lookups
 * ignore case and go through findField, while the typed reads convert whatever readCell returns.
 * rebuildFields replaces the field list, and setState announces state changes by signal.
 */
#include "core/data/DataSet.h"

#include "core/data/DataErrors.h"

namespace kvo::data {

DataSet::DataSet(QObject *parent)
    : QObject(parent)
{}

DataSet::~DataSet() = default;

void DataSet::setActive(bool active)
{
    if (active)
        open();
    else
        close();
}

Field *DataSet::findField(const QString &name) const
{
    for (const auto &f : m_fields)
        if (f->fieldName().compare(name, Qt::CaseInsensitive) == 0)
            return f.get();
    return nullptr;
}

Field &DataSet::fieldByName(const QString &name) const
{
    Field *f = findField(name);
    if (!f)
        throw DataSetError(messages::fieldNotFound(messagePrefix(), name));
    return *f;
}

int DataSet::fieldIndex(const QString &name) const
{
    const Field *f = findField(name);
    // An unknown name gives -1 here, whereas fieldByName throws.
    return f ? f->index() : -1;
}

QStringList DataSet::fieldNames() const
{
    QStringList out;
    for (const auto &f : m_fields)
        out << f->fieldName();
    return out;
}

QVariantList DataSet::fieldValues(const QString &fieldList) const
{
    QVariantList out;
    // Values come out in list order; one unknown name throws, so no partial list is returned.
    for (const QString &name : splitFieldList(fieldList))
        out << fieldByName(name).value();
    return out;
}

bool DataSet::cellIsNull(int fieldIndex) const
{
    const QVariant v = readCell(fieldIndex);
    return !v.isValid() || v.isNull();
}

void DataSet::writeCell(int, const QVariant &)
{
    throw DataSetError(messages::notEditing());
}

qint64 DataSet::readInt64(int fieldIndex) const
{
    return readCell(fieldIndex).toLongLong();
}

QString DataSet::readString(int fieldIndex) const
{
    return readCell(fieldIndex).toString();
}

Decimal DataSet::readDecimal(int fieldIndex) const
{
    const QVariant v = readCell(fieldIndex);
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    // Null or unparsable text becomes a default Decimal, so only cellIsNull can tell a null apart.
    return Decimal::parse(v.toString()).value_or(Decimal());
}

void DataSet::setState(DataSetState state)
{
    if (m_state == state)
        return;
    const DataSetState old = m_state;
    m_state = state;
    // Calculating and filtering are passing states, nobody outside sees them.
    const auto passing = [](DataSetState s) { return s == DataSetState::CalcFields || s == DataSetState::Filter; };
    // The new state is already stored when slots run. Entering Filter and returning from it are
    // both silent, since one side of each change is passing.
    if (!passing(state) && !passing(old))
        emit stateChanged(state);
}

void DataSet::checkActive() const
{
    if (m_state == DataSetState::Inactive)
        throw DataSetError(messages::closedDataSet());
}

void DataSet::rebuildFields(const FieldDefs &defs)
{
    std::vector<std::unique_ptr<Field>> fresh;
    fresh.reserve(static_cast<size_t>(defs.size()));
    for (const FieldDef &def : defs) {
        std::unique_ptr<Field> reused;
        // A field whose name survives keeps its object, so pointers to it stay valid. Taken slots
        // are left null, hence the test on old; a second definition of the same name therefore
        // gets a new Field.
        for (auto &old : m_fields) {
            if (old && old->fieldName().compare(def.name, Qt::CaseInsensitive) == 0) {
                reused = std::move(old);
                break;
            }
        }
        if (reused) {
            reused->m_def = def;
        } else {
            reused = std::make_unique<Field>(this, def);
        }
        reused->m_index = static_cast<int>(fresh.size());
        fresh.push_back(std::move(reused));
    }
    // Destroys the old fields that no definition claimed, so pointers to those dangle from here
    // on.
    m_fields = std::move(fresh);
}

QString DataSet::messagePrefix() const
{
    return objectName();
}

} // namespace kvo::data
