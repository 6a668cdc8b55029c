#pragma once

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <vector>

namespace kvo::report {

/// A source of records for a report, known to layouts by its user name
/// ("Cliente", "Logotipo"). The master pipeline of a report drives its detail
/// band; every other pipeline prints its current record. Amounts come as
/// kvo::Decimal inside the QVariant, dates as QDate or QDateTime, blobs as
/// QByteArray. Field names compare without regard to case.
class Pipeline
{
public:
    explicit Pipeline(QString userName)
        : m_userName(std::move(userName))
    {}
    virtual ~Pipeline() = default;
    Pipeline(const Pipeline &) = delete;
    Pipeline &operator=(const Pipeline &) = delete;

    const QString &userName() const { return m_userName; }

    virtual QStringList fieldNames() const = 0;
    /// Position of a field, -1 when the pipeline has no such field.
    virtual int fieldIndex(const QString &name) const;
    /// Value of the current record; an invalid QVariant past the end.
    virtual QVariant value(int fieldIndex) const = 0;
    QVariant value(const QString &fieldName) const;

    virtual void first() = 0;
    virtual void next() = 0;
    virtual bool eof() const = 0;
    /// Number of records, -1 when the source cannot tell.
    virtual int recordCount() const = 0;

private:
    QString m_userName;
};

/// A pipeline over rows held in memory (the tests' fixtures, and result tables
/// that a report module builds before printing).
class TablePipeline final : public Pipeline
{
public:
    TablePipeline(QString userName, QStringList fields);

    /// Appends a row; missing trailing values are null.
    void addRow(QVariantList values);
    void clear();
    int rowCount() const { return int(m_rows.size()); }
    /// Changes one value of a row already added.
    void setValue(int row, const QString &field, const QVariant &value);

    QStringList fieldNames() const override { return m_fields; }
    int fieldIndex(const QString &name) const override;
    QVariant value(int fieldIndex) const override;
    using Pipeline::value;
    void first() override { m_pos = 0; }
    void next() override
    {
        if (m_pos < int(m_rows.size()))
            ++m_pos;
    }
    bool eof() const override { return m_pos >= int(m_rows.size()); }
    int recordCount() const override { return int(m_rows.size()); }

private:
    QStringList m_fields;
    QHash<QString, int> m_index;
    std::vector<QVariantList> m_rows;
    int m_pos = 0;
};

} // namespace kvo::report
