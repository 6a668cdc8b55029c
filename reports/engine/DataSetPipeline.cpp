/*
 * Feeds a report with field values from a dataset, opening it in first() when closed and giving an
 * invalid QVariant past the end or for a bad index.
 */
#include "reports/engine/DataSetPipeline.h"

namespace kvo::report {

QVariant DataSetPipeline::value(int fieldIndex) const
{
    if (eof() || fieldIndex < 0 || fieldIndex >= m_dataSet.fieldCount())
        return {};
    const data::Field &f = m_dataSet.field(fieldIndex);
    return f.isNull() ? QVariant() : f.value();
}

void DataSetPipeline::first()
{
    if (!m_dataSet.isActive())
        m_dataSet.open();
    m_dataSet.first();
}

void DataSetPipeline::next()
{
    if (m_dataSet.isActive())
        m_dataSet.next();
}

} // namespace kvo::report
