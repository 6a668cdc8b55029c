#pragma once

#include "core/Decimal.h"
#include "core/data/FieldDefs.h"

#include <QString>
#include <QVariant>

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

namespace kvo::data::detail {

/// Marks a record that lives in an arena (freed with the arena).
constexpr std::uint32_t kArenaBit = 0x80000000u;

struct RowFree
{
    void operator()(std::uint8_t *p) const
    {
        std::uint32_t size;
        std::memcpy(&size, p, sizeof size);
        if (!(size & kArenaBit))
            std::free(p);
    }
};
/// One record packed into one block: a null bitmap, a bitmap of texts
/// stored as UTF-16 (the others are one byte a character), fixed-size
/// slots and then the bytes of the texts and blobs. Blocks come from the
/// heap, or, for the records read in bulk, from an arena of large chunks.
using RowPtr = std::unique_ptr<std::uint8_t, RowFree>;

/// Large chunks that the records read in bulk are cut from; a record
/// replaced later simply stays unused until the arena goes.
class RowArena
{
public:
    std::uint8_t *allocate(std::size_t bytes);
    void clear();

private:
    std::vector<std::unique_ptr<std::uint8_t[]>> m_chunks;
    std::size_t m_used = 0;
    std::size_t m_capacity = 0;
};

/// Where each field lives in a packed record.
class RowLayout
{
public:
    void build(const std::vector<FieldType> &types, const std::vector<int> &scales);
    int columnCount() const { return int(m_cols.size()); }
    FieldType type(int col) const { return m_cols[size_t(col)].type; }
    int scale(int col) const { return m_cols[size_t(col)].scale; }

    /// Packs values in storage form (see Field::convert), on the heap or
    /// in an arena.
    RowPtr encode(const QVariant *values, RowArena *arena = nullptr) const;
    bool isNull(const std::uint8_t *row, int col) const;
    QVariant value(const std::uint8_t *row, int col) const;
    qint64 int64(const std::uint8_t *row, int col) const;
    double float64(const std::uint8_t *row, int col) const;
    QString string(const std::uint8_t *row, int col) const;
    Decimal decimal(const std::uint8_t *row, int col) const;
    /// Bytes held by a record.
    static std::uint32_t sizeOf(const std::uint8_t *row);
    /// Orders two records by one field: nulls first.
    int compare(const std::uint8_t *a, const std::uint8_t *b, int col, bool caseInsensitive) const;
    /// Orders a record's field against a value in storage form.
    int compareValue(const std::uint8_t *row, int col, const QVariant &value, bool caseInsensitive, bool partial) const;
    std::size_t hash(const std::uint8_t *row, int col, bool caseInsensitive) const;

private:
    struct Col
    {
        FieldType type;
        std::uint32_t offset; // of the fixed slot
        int scale;
        bool variable;
        int prevVariable; // the variable field before this one, -1 for none
    };
    const std::uint8_t *varData(const std::uint8_t *row, int col, std::uint32_t &length) const;
    bool isWide(const std::uint8_t *row, int col) const;

    std::vector<Col> m_cols;
    std::uint32_t m_bitmapBytes = 0;
    std::uint32_t m_fixedEnd = 0; // end of the fixed slots = start of the variable bytes
};

} // namespace kvo::data::detail
