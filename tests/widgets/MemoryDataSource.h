#pragma once

#include "widgets/DataSourceLink.h"

#include <QMap>
#include <QSet>

#include <stdexcept>

namespace kvo::test {

/// One record held in memory behind the data-source interface, with the
/// edit, post and cancel of a dataset, for the data-aware controls' tests.
class MemoryDataSource final : public DataSourceLink
{
public:
    bool isActive() const override { return active; }
    bool isEditing() const override { return editing; }
    bool autoEdit() const override { return autoEditOn; }
    bool edit() override
    {
        if (active && !editing && autoEditOn)
            startEdit();
        return editing;
    }
    bool hasField(const QString &field) const override { return record.contains(field); }
    QVariant fieldValue(const QString &field) const override { return record.value(field); }
    bool fieldReadOnly(const QString &field) const override { return readOnlyFields.contains(field); }
    void setFieldValue(const QString &field, const QVariant &value) override
    {
        if (!editing)
            throw std::runtime_error("Dataset not in edit or insert mode");
        if (!refusal.isEmpty())
            throw std::runtime_error(refusal.toStdString());
        record[field] = value;
        ++writes;
        emit dataChanged();
    }

    /// The form's own Edit: ignores the automatic edit switch.
    void startEdit()
    {
        editing = true;
        emit stateChanged();
    }
    /// Post: the controls write their changes first; false when one refused.
    bool post()
    {
        if (!updateControls())
            return false;
        saved = record;
        editing = false;
        emit stateChanged();
        emit dataChanged();
        return true;
    }
    void cancel()
    {
        record = saved;
        editing = false;
        emit stateChanged();
        emit dataChanged();
    }
    void load(const QMap<QString, QVariant> &values)
    {
        record = saved = values;
        emit dataChanged();
    }

    QMap<QString, QVariant> record;
    QMap<QString, QVariant> saved;
    QSet<QString> readOnlyFields;
    bool active = true;
    bool editing = false;
    bool autoEditOn = true;
    QString refusal;
    int writes = 0;
};

} // namespace kvo::test
