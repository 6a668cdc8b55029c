/*
 * Resolves field names to positions and serves the current record's values. The base class
 * searches a source's field list one by one, while the in-memory table looks names up in a hash
 * built once by its constructor. Reads past the last row or outside the field range give an
 * invalid QVariant.
 */
#include "reports/engine/Pipeline.h"

namespace kvo::report {

int Pipeline::fieldIndex(const QString &name) const
{
    const QStringList names = fieldNames();
    for (int i = 0; i < names.size(); ++i)
        if (names[i].compare(name, Qt::CaseInsensitive) == 0)
            return i;
    return -1;
}

QVariant Pipeline::value(const QString &fieldName) const
{
    const int i = fieldIndex(fieldName);
    return i < 0 ? QVariant() : value(i);
}

TablePipeline::TablePipeline(QString userName, QStringList fields)
    : Pipeline(std::move(userName))
    , m_fields(std::move(fields))
{
    for (int i = 0; i < m_fields.size(); ++i)
        m_index.insert(m_fields[i].toUpper(), i);
}

void TablePipeline::addRow(QVariantList values)
{
    // Padding here lets value() index a row by any valid field position without checking that
    // row's length.
    while (values.size() < m_fields.size())
        values.append(QVariant());
    m_rows.push_back(std::move(values));
}

void TablePipeline::clear()
{
    m_rows.clear();
    m_pos = 0;
}

void TablePipeline::setValue(int row, const QString &field, const QVariant &value)
{
    const int i = fieldIndex(field);
    if (i >= 0 && row >= 0 && row < int(m_rows.size()))
        m_rows[size_t(row)][i] = value;
}

int TablePipeline::fieldIndex(const QString &name) const
{
    return m_index.value(name.toUpper(), -1);
}

QVariant TablePipeline::value(int fieldIndex) const
{
    if (eof() || fieldIndex < 0 || fieldIndex >= m_fields.size())
        return {};
    return m_rows[size_t(m_pos)][fieldIndex];
}

} // namespace kvo::report
