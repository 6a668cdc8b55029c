#pragma once

#include "widgets/DataSourceLink.h"

#include <QPointer>
#include <QVariantMap>

namespace kvo::data {
class ClientDataSet;
} // namespace kvo::data

namespace kvo {

class DataBinding;
class TEvDBDateEdit;

/// The data-source side of the data-aware date and numeric edits over a client dataset
/// and the form's data binding: the dataset's state and fields, its edit
/// mode (automatic when the binding edits automatically), the binding's
/// read-only switch, and the edits' pending text written before each post.
class DataBindingLink final : public DataSourceLink
{
public:
    explicit DataBindingLink(data::ClientDataSet *dataSet, DataBinding *binding = nullptr, QObject *parent = nullptr);
    ~DataBindingLink() override;

    /// The one link of a form's binding, created on first use as its child.
    static DataBindingLink *forBinding(DataBinding *binding);

    bool isActive() const override;
    bool isEditing() const override;
    bool autoEdit() const override;
    bool edit() override;
    bool hasField(const QString &field) const override;
    QVariant fieldValue(const QString &field) const override;
    bool fieldReadOnly(const QString &field) const override;
    Qt::Alignment fieldAlignment(const QString &field) const override;
    void setFieldValue(const QString &field, const QVariant &value) override;

private:
    void recordUpdated();

    QPointer<data::ClientDataSet> m_dataSet;
    QPointer<DataBinding> m_binding;
    /// The last value the edits were shown of each field asked for, so that
    /// a change to one field of the record leaves a date typed into another
    /// edit alone.
    mutable QVariantMap m_shown;
};

/// Binds a data-aware date edit to a field of the form's data binding.
void bindDateEdit(TEvDBDateEdit *edit, DataBinding *binding, const QString &field);

} // namespace kvo
