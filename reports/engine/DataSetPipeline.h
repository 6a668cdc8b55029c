#pragma once

#include "core/data/DataSet.h"
#include "reports/engine/Pipeline.h"

namespace kvo::report {

/// A report pipeline over a dataset of the data layer (a client dataset or a
/// query), as the data modules hand their datasets to reports. The pipeline
/// opens a closed dataset when the report starts, as the report engine of the
/// accounting product did; amounts arrive as kvo::Decimal, null values as an
/// invalid QVariant. Does not own the dataset.
class DataSetPipeline final : public Pipeline
{
public:
    DataSetPipeline(QString userName, data::DataSet &dataSet)
        : Pipeline(std::move(userName))
        , m_dataSet(dataSet)
    {}

    data::DataSet &dataSet() const { return m_dataSet; }

    QStringList fieldNames() const override { return m_dataSet.fieldNames(); }
    int fieldIndex(const QString &name) const override { return m_dataSet.fieldIndex(name); }
    QVariant value(int fieldIndex) const override;
    using Pipeline::value;
    void first() override;
    void next() override;
    bool eof() const override { return !m_dataSet.isActive() || m_dataSet.eof(); }
    int recordCount() const override { return -1; }

private:
    data::DataSet &m_dataSet;
};

} // namespace kvo::report
