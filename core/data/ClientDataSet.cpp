/*
 * Keeps a table of records in memory, moves a cursor over it, logs edits against the values as
 * read and sends them to the database through a provider. Records stay in `recs` until all are
 * cleared, so an index into it is a stable identity; `view` lists the indexes of the live records
 * that pass the filter, in sort order, and `cur` is a position in `view`. An edit works on a
 * decoded copy in `buffer`, which post checks, packs and places in the view. applyUpdates sends
 * the logged changes in order and settles them, and a rollback of the caller's transaction
 * restores them from `backups`.
 */
#include "core/data/ClientDataSet.h"

#include "core/data/Connection.h"
#include "core/data/DataErrors.h"
#include "core/data/ProviderPrivate.h"
#include "core/data/RowStore.h"
#include "core/data/SqlQuery.h"

#include <QFileInfo>
#include <QPointer>

#include <algorithm>
#include <numeric>
#include <unordered_map>

namespace kvo::data {

using detail::RowPtr;

namespace {

// Deleted still has a deletion to send. Dead is an empty slot, kept so that the indexes in the
// view, bookmarks and backups go on meaning the same records; a rollback can revive it from its
// backup.
enum class RecStatus : std::uint8_t { Unmodified, Modified, Inserted, Deleted, Dead };

// `original` is filled at the first logged change and left alone by later ones. A value read as 1
// and posted as 2 and then 3 still has 1 as its old value when the change is sent.
struct Rec
{
    RowPtr data;
    RowPtr original; // the values as read, for a modified or deleted record
    // Taken from the dataset's counter at each post and each logged deletion. applyUpdates sorts
    // by it, and a rollback compares it with the backup's to learn whether the record changed
    // after it was applied.
    std::uint32_t changeSeq = 0;
    RecStatus status = RecStatus::Unmodified;
    // While set, changeCount, applyUpdates and cancelUpdates pass the record over. A later post or
    // deletion clears it, so that the newer change is sent too.
    bool pending = false; // applied inside a caller's transaction, not yet committed
};

// A record's state just before applyUpdates settled it inside a caller's transaction. The rows are
// copies of their own, because settling releases or replaces those of the record.
struct Backup
{
    RowPtr data;
    RowPtr original;
    RecStatus status;
    std::uint32_t changeSeq;
};

// `col` is a field index, good only for the fields of the current opening; finishOpen drops the
// keys and resolves the names again.
struct SortKey
{
    int col;
    bool descending;
    bool caseInsensitive;
};

// Needed wherever one record must own two separate rows, as a deleted one does, or where a row
// must outlive the record's own. A null row gives a null copy, which is how a backup keeps a
// missing `original`.
RowPtr copyRow(const RowPtr &row)
{
    if (!row)
        return RowPtr();
    const std::uint32_t n = detail::RowLayout::sizeOf(row.get());
    auto *p = static_cast<std::uint8_t *>(std::malloc(n));
    if (!p)
        throw std::bad_alloc();
    std::memcpy(p, row.get(), n);
    std::memcpy(p, &n, sizeof n); // a heap copy, even of an arena record
    return RowPtr(p);
}

bool equalCase(const QString &a, const QString &b)
{
    return a.compare(b, Qt::CaseInsensitive) == 0;
}

} // namespace

// The view, the unique caches and the backups all hold indexes into `recs`, so replacing the
// records in bulk has to go through clearData, which empties these together.
struct ClientDataSet::Private
{
    ClientDataSet *q;
    // A QPointer becomes null when the provider is destroyed, so open and applyUpdates then see no
    // provider instead of a dangling one.
    QPointer<Provider> provider;
    std::unique_ptr<SqlQuery> ownQuery;
    // Declared after `ownQuery` so that it is destroyed first, while the query it was built on
    // still exists.
    std::unique_ptr<Provider> ownProvider;
    QString commandText;
    Params params;
    QString fileName;

    FieldDefs fieldDefs;      // for createDataSet
    // Survives closing. mergeDeclared checks the data fields against each new source and appends
    // the calculated and lookup fields to it.
    QList<FieldDef> declared; // declared fields (persistent), in order
    IndexDefs indexDefs;
    // The setters of this and of `indexName` clear each other, so one sort order is in force at a
    // time. Both can be set while the dataset is closed; finishOpen applies them.
    QString indexFieldNames;
    QString indexName;
    std::vector<SortKey> sortKeys;

    detail::RowLayout layout;
    detail::RowArena arena; // declared before recs: records go first
    std::vector<Rec> recs;
    std::vector<std::uint32_t> view;
    // -1 when the view is empty. During an insert it still points at the record that was current
    // before, since the new one has no place in the view until post.
    int cur = -1; // view position
    // Flags, not tests of `cur`. Reaching the last record through next leaves `eof` false and one
    // further call sets it, so a loop that runs until eof still handles the last record.
    bool bof = true;
    bool eof = true;
    std::uint32_t changeSeq = 0;
    bool logChanges = true;

    // Edit buffer (all fields) while editing, inserting or calculating.
    std::vector<QVariant> buffer;
    // Serves modified() alone. What is sent to the database comes from comparing the packed rows,
    // so a value set back to the original is not sent although its flag here is set.
    std::vector<bool> changed;
    int insertAt = -1;                      // view position for insert; -1 = append
    const std::uint8_t *probeRow = nullptr; // record under a filter test

    std::function<bool(const ClientDataSet &)> filter;
    bool filtered = false;

    detail::DerivedInfo derived;
    // True from an opening through the provider until close. Records loaded from a packet or made
    // by createDataSet have no statement behind them, and applyUpdates refuses them.
    bool haveDerived = false;
    // The names open itself added to `indexDefs`, so that the next opening can take exactly those
    // out again and leave the caller's definitions alone.
    QStringList derivedIndexNames;

    // Keyed by record index. emplace keeps the first entry, so a record applied twice in one
    // transaction is still measured against its row from before the first apply.
    std::unordered_map<std::uint32_t, Backup> backups;
    QMetaObject::Connection commitLink;
    QMetaObject::Connection rollbackLink;

    // Counts nested disableControls calls. While it is above zero the signals are only noted in
    // `resetPending`, and enableControls sends one reset and one cursor change for them all.
    int controlsDisabled = 0;
    bool resetPending = false;

    // Unique indexes: cache of key hash -> records, built on demand.
    struct UniqueCache
    {
        std::vector<int> cols;
        std::vector<bool> caseIns;
        bool primary = false;
        bool built = false;
        // Keyed by hash alone. Different keys can share a hash, so each hit has to be confirmed
        // with sameKey.
        std::unordered_multimap<std::size_t, std::uint32_t> map;
    };
    std::vector<UniqueCache> uniques;

    explicit Private(ClientDataSet *owner)
        : q(owner)
    {}

    int fieldCount() const { return q->fieldCount(); }
    const std::uint8_t *currentRow() const
    {
        if (cur < 0 || cur >= int(view.size()))
            return nullptr;
        return recs[view[size_t(cur)]].data.get();
    }
    bool isLive(const Rec &r) const { return r.status != RecStatus::Deleted && r.status != RecStatus::Dead; }

    // Has to run after rebuildFields and before any row is encoded. Rows packed with an earlier
    // layout cannot be read with the new one, which is why the openings clear the data right after
    // it.
    void buildLayout()
    {
        std::vector<FieldType> types;
        std::vector<int> scales;
        for (int i = 0; i < fieldCount(); ++i) {
            types.push_back(q->field(i).dataType());
            scales.push_back(q->field(i).scale());
        }
        layout.build(types, scales);
    }

    // A null row gives one invalid value per field, so the result can be indexed by field in
    // either case.
    std::vector<QVariant> decodeAll(const std::uint8_t *row) const
    {
        std::vector<QVariant> out(static_cast<size_t>(fieldCount()));
        if (row)
            for (int i = 0; i < fieldCount(); ++i)
                out[size_t(i)] = layout.value(row, i);
        return out;
    }

    // ---- order and view -------------------------------------------------
    int compareRows(const std::uint8_t *a, const std::uint8_t *b) const
    {
        for (const SortKey &k : sortKeys) {
            int r = layout.compare(a, b, k.col, k.caseInsensitive);
            // A later key counts only when the earlier ones tie, and the sign is turned for this
            // key alone: with A ascending and B descending, (1, 5) comes before (1, 3).
            if (r != 0)
                return k.descending ? -r : r;
        }
        return 0;
    }

    // Lets the predicate read a record that is not current. In the Filter state readCell and
    // cellIsNull take their values from `probeRow`, so ordinary field access works inside it. The
    // state is restored when the predicate throws as well.
    bool passesFilter(const std::uint8_t *row)
    {
        if (!filtered || !filter)
            return true;
        const DataSetState saved = q->state();
        probeRow = row;
        q->setState(DataSetState::Filter);
        bool ok = false;
        try {
            ok = filter(*q);
        } catch (...) {
            probeRow = nullptr;
            q->setState(saved);
            throw;
        }
        probeRow = nullptr;
        q->setState(saved);
        return ok;
    }

    // Without keys the view stays in the storage order in which rebuildView filled it. With keys,
    // ties fall back to the record index, so repeated sorts give the same order.
    void sortView()
    {
        if (sortKeys.empty())
            return;
        std::stable_sort(view.begin(), view.end(), [this](std::uint32_t a, std::uint32_t b) {
            const int r = compareRows(recs[a].data.get(), recs[b].data.get());
            return r != 0 ? r < 0 : a < b;
        });
    }

    // Leaves `cur` untouched although positions may have shifted, so each caller has to set the
    // cursor afterwards, by looking up a record index saved before or by choosing a position.
    void rebuildView()
    {
        view.clear();
        view.reserve(recs.size());
        for (std::uint32_t i = 0; i < recs.size(); ++i)
            if (isLive(recs[i]) && passesFilter(recs[i].data.get()))
                view.push_back(i);
        sortView();
    }

    // Scans the whole view, since nothing maps records back to positions. Gives -1 for a record
    // that is filtered out, deleted or dead.
    int viewPosOf(std::uint32_t rec) const
    {
        for (size_t i = 0; i < view.size(); ++i)
            if (view[i] == rec)
                return int(i);
        return -1;
    }

    /// The view position of the first record whose columns hold the values
    /// (texts compared without case and as prefixes when asked); -1 when
    /// none does.
    int findInView(const std::vector<int> &cols, const QVariantList &values, bool caseInsensitive, bool partial) const
    {
        // Ignoring case and matching prefixes apply to text columns alone; a number or date has to
        // be equal whatever options were passed.
        std::vector<bool> text;
        for (int c : cols) {
            const FieldType t = q->field(c).dataType();
            text.push_back(isTextType(t) || t == FieldType::Memo);
        }
        for (size_t p = 0; p < view.size(); ++p) {
            const std::uint8_t *row = recs[view[p]].data.get();
            bool match = true;
            for (size_t k = 0; k < cols.size() && match; ++k)
                match = layout.compareValue(row, cols[k], values[qsizetype(k)], caseInsensitive && text[k],
                                            partial && text[k]) == 0;
            if (match)
                return int(p);
        }
        return -1;
    }

    /// Puts a record into the view at its place (index order, or `at`).
    int placeInView(std::uint32_t rec, int at)
    {
        // A record the filter rejects stays in `recs` with its change logged; it is merely not
        // shown, and applyUpdates still sends it.
        if (!passesFilter(recs[rec].data.get()))
            return -1;
        size_t pos;
        if (!sortKeys.empty()) {
            const std::uint8_t *row = recs[rec].data.get();
            // Finds the first record that belongs after this one, with the same tie rule as
            // sortView, so placing one record gives the order a full sort would. The record must
            // not be in the view already, which is why postOnce takes an edited one out first.
            auto it = std::upper_bound(view.begin(), view.end(), rec, [&](std::uint32_t a, std::uint32_t b) {
                const int r = compareRows(a == rec ? row : recs[a].data.get(), recs[b].data.get());
                return r != 0 ? r < 0 : a < b;
            });
            pos = size_t(it - view.begin());
        } else {
            pos = at < 0 || at > int(view.size()) ? view.size() : size_t(at);
        }
        view.insert(view.begin() + std::ptrdiff_t(pos), rec);
        return int(pos);
    }

    /// The cursor after a post placed the record at `pos` of the view (-1:
    /// the record left the view).
    void cursorAfterPost(int pos)
    {
        // When the record left the view, `cur` keeps its number and so points at the record that
        // followed. If the last of five went, `cur` is 4 and the size is 4, so it steps back to 3.
        if (pos >= 0)
            cur = pos;
        else if (cur >= int(view.size()))
            cur = int(view.size()) - 1;
        bof = eof = view.empty();
        reset();
        moved();
    }

    void setSortKeys(const std::vector<SortKey> &keys)
    {
        // Remembers the record, not the position, so the cursor stays on the same record after
        // sorting. UINT32_MAX stands for no record, as index 0 is a real one.
        const std::uint32_t keep = cur >= 0 && cur < int(view.size()) ? view[size_t(cur)] : UINT32_MAX;
        sortKeys = keys;
        rebuildView();
        cur = keep == UINT32_MAX ? (view.empty() ? -1 : 0) : viewPosOf(keep);
        if (cur < 0 && !view.empty())
            cur = 0;
        bof = eof = view.empty();
        reset();
    }

    std::vector<SortKey> keysFor(const QString &fields, const QString &desc, const QString &caseIns, bool allDesc,
                                 bool allCaseIns) const
    {
        std::vector<SortKey> keys;
        const QStringList d = splitFieldList(desc);
        const QStringList c = splitFieldList(caseIns);
        for (const QString &name : splitFieldList(fields)) {
            const Field &f = q->fieldByName(name);
            // An index-wide flag applies to every field, while the lists pick single ones: fields
            // A and B with B in `desc` sort A upwards and B downwards.
            SortKey k{f.index(), allDesc || d.contains(name, Qt::CaseInsensitive),
                      allCaseIns || c.contains(name, Qt::CaseInsensitive)};
            keys.push_back(k);
        }
        return keys;
    }

    void applyIndexSettings()
    {
        // A setting made while closed is only stored at this point; finishOpen calls this again
        // once the fields exist.
        if (!q->isActive())
            return;
        if (!indexName.isEmpty()) {
            for (const IndexDef &ix : indexDefs) {
                if (equalCase(ix.name, indexName)) {
                    setSortKeys(keysFor(ix.fields, ix.descFields, ix.caseInsFields,
                                        ix.options.testFlag(IndexOption::Descending),
                                        ix.options.testFlag(IndexOption::CaseInsensitive)));
                    return;
                }
            }
            throw DataSetError(QStringLiteral("Index '%1' not found").arg(indexName));
        }
        // With no field names the key list is empty, which removes an earlier sort and returns the
        // view to storage order.
        setSortKeys(keysFor(indexFieldNames, QString(), QString(), false, false));
    }

    void buildUniques()
    {
        uniques.clear();
        for (const IndexDef &ix : indexDefs) {
            if (!ix.isUnique())
                continue;
            UniqueCache u;
            const QStringList ci = splitFieldList(ix.caseInsFields);
            bool ok = true;
            for (const QString &name : splitFieldList(ix.fields)) {
                const Field *f = q->findField(name);
                if (!f) {
                    // An index with a column the dataset lacks is left out altogether. Checked on
                    // the remaining columns alone, rows that differ only in the absent one would
                    // be taken for duplicates.
                    ok = false;
                    break;
                }
                u.cols.push_back(f->index());
                u.caseIns.push_back(ix.options.testFlag(IndexOption::CaseInsensitive) ||
                                    ci.contains(name, Qt::CaseInsensitive));
            }
            u.primary = ix.options.testFlag(IndexOption::Primary);
            if (ok && !u.cols.empty())
                uniques.push_back(std::move(u));
        }
    }

    // Multiplying before each column makes the order count: column hashes 5 and 7 give 5 * 31 + 7
    // = 162, while 7 and 5 give 222. The case setting of each column has to match the one sameKey
    // uses, or equal keys would land under different hashes.
    std::size_t keyHash(const UniqueCache &u, const std::uint8_t *row) const
    {
        std::size_t h = 0;
        for (size_t i = 0; i < u.cols.size(); ++i)
            h = h * 31 + layout.hash(row, u.cols[i], u.caseIns[i]);
        return h;
    }

    bool keyHasNull(const UniqueCache &u, const std::uint8_t *row) const
    {
        for (int c : u.cols)
            if (layout.isNull(row, c))
                return true;
        return false;
    }

    bool sameKey(const UniqueCache &u, const std::uint8_t *a, const std::uint8_t *b) const
    {
        for (size_t i = 0; i < u.cols.size(); ++i)
            if (layout.compare(a, b, u.cols[i], u.caseIns[i]) != 0)
                return false;
        return true;
    }

    // Drops the maps but keeps the column lists, so the next checkUnique rebuilds each map from
    // the live records.
    void invalidateUniques()
    {
        for (auto &u : uniques) {
            u.built = false;
            u.map.clear();
        }
    }

    // Runs at the first check of a key, so loading a dataset that is never edited does not pay for
    // the maps. Once built, a map is right only if each change of a record goes through
    // uniqueRemove and uniqueAdd.
    void ensureUnique(UniqueCache &u)
    {
        if (u.built)
            return;
        u.map.clear();
        for (std::uint32_t i = 0; i < recs.size(); ++i)
            if (isLive(recs[i]))
                u.map.emplace(keyHash(u, recs[i].data.get()), i);
        u.built = true;
    }

    /// Key violation check of a record about to be stored (`self` = its
    /// record, or UINT32_MAX for a new one).
    void checkUnique(const std::uint8_t *row, std::uint32_t self)
    {
        for (auto &u : uniques) {
            // The database lets several rows share a key with a null part in
            // a unique index; only a primary key counts nulls as equal.
            if (!u.primary && keyHasNull(u, row))
                continue;
            ensureUnique(u);
            const auto range = u.map.equal_range(keyHash(u, row));
            for (auto it = range.first; it != range.second; ++it) {
                // During an edit the record is still in the map with its stored key, so without
                // this test saving it with the key unchanged would collide with itself.
                if (it->second == self || !isLive(recs[it->second]))
                    continue;
                if (sameKey(u, row, recs[it->second].data.get()))
                    throw DataSetError(messages::keyViolation());
            }
        }
    }

    // Has to run while the record still holds its old row. The entry is looked up by the hash of
    // that row and could not be found once the row is replaced.
    void uniqueRemove(std::uint32_t rec)
    {
        for (auto &u : uniques) {
            if (!u.built)
                continue;
            const auto range = u.map.equal_range(keyHash(u, recs[rec].data.get()));
            for (auto it = range.first; it != range.second; ++it) {
                if (it->second == rec) {
                    u.map.erase(it);
                    break;
                }
            }
        }
    }

    // The other half of uniqueRemove, called once the new row is in place. A map not yet built is
    // passed over, because ensureUnique will read the record itself.
    void uniqueAdd(std::uint32_t rec)
    {
        for (auto &u : uniques)
            if (u.built)
                u.map.emplace(keyHash(u, recs[rec].data.get()), rec);
    }

    // ---- notifications ------------------------------------------------
    void reset()
    {
        if (controlsDisabled > 0) {
            resetPending = true;
            return;
        }
        emit q->recordsReset();
    }
    void updated(int row)
    {
        if (controlsDisabled > 0) {
            resetPending = true;
            return;
        }
        emit q->recordUpdated(row);
    }
    void moved()
    {
        if (controlsDisabled > 0) {
            resetPending = true;
            return;
        }
        emit q->currentChanged(cur);
    }

    void fire(const Handler &h)
    {
        if (h)
            h(*q);
    }

    /// Appends a record of the values read (the calculated fields filled
    /// first when `calc`).
    void appendFetched(std::vector<QVariant> &values, bool calc)
    {
        Rec r;
        if (calc)
            calculate(values);
        // Rows read in bulk are packed into the arena; encodeWithCalc passes no arena, so the rows
        // that edits produce are allocated one by one.
        r.data = layout.encode(values.data(), &arena);
        recs.push_back(std::move(r));
    }

    // ---- calculated fields ----------------------------------------------
    bool hasCalcFields() const
    {
        for (int i = 0; i < fieldCount(); ++i)
            if (q->field(i).kind() != FieldKind::Data)
                return true;
        return false;
    }

    /// Fills the calculated and lookup fields of `buf` (state CalcFields).
    void calculate(std::vector<QVariant> &buf)
    {
        bool any = false;
        for (int i = 0; i < fieldCount(); ++i) {
            Field &f = q->field(i);
            // open uses one vector for all rows, so without this a calculated field the handler
            // leaves alone would keep the value of the previous record.
            if (f.kind() == FieldKind::Calculated)
                buf[size_t(i)] = QVariant();
            if (f.kind() != FieldKind::Data)
                any = true;
        }
        if (!any)
            return;
        // The swap puts the values where readCell and writeCell look in the CalcFields state, and
        // parks the caller's edit buffer in `buf` meanwhile. Both ways out have to swap back, or a
        // record being edited would lose its values.
        std::swap(buffer, buf);
        const DataSetState saved = q->state();
        q->setState(DataSetState::CalcFields);
        try {
            // Lookups are filled before the handler runs, so onCalcFields can compute with their
            // results. A lookup without a match ends up holding what the field makes of an invalid
            // value.
            for (int i = 0; i < fieldCount(); ++i) {
                Field &f = q->field(i);
                if (f.kind() != FieldKind::Lookup || !f.lookup.lookupDataSet)
                    continue;
                QVariantList key;
                for (const QString &k : splitFieldList(f.lookup.keyFields))
                    key << buffer[size_t(q->fieldByName(k).index())];
                const QVariant v =
                    f.lookup.lookupDataSet->lookupValue(f.lookup.lookupKeyFields, key, f.lookup.resultField);
                buffer[size_t(i)] = f.convert(v);
            }
            if (q->onCalcFields)
                q->onCalcFields(*q);
        } catch (...) {
            q->setState(saved);
            std::swap(buffer, buf);
            throw;
        }
        q->setState(saved);
        std::swap(buffer, buf);
    }

    RowPtr encodeWithCalc(std::vector<QVariant> &values)
    {
        calculate(values);
        return layout.encode(values.data());
    }

    // ---- structure ------------------------------------------------------
    /// Fields for a source's definitions plus the declared calculated and
    /// lookup fields; declared data fields must match the source.
    FieldDefs mergeDeclared(const FieldDefs &source) const
    {
        FieldDefs out = source;
        for (const FieldDef &d : declared) {
            if (d.kind != FieldKind::Data)
                continue;
            bool found = false;
            for (FieldDef &s : out) {
                if (!equalCase(s.name, d.name))
                    continue;
                found = true;
                // Text types may stand in for each other, and so may the integer widths: SmallInt
                // declared over an Integer column gives 2 on both sides and passes. The remaining
                // types have to match exactly, so Float over Integer throws.
                auto family = [](FieldType t) {
                    switch (t) {
                    case FieldType::String:
                    case FieldType::FixedChar:
                        return 1;
                    case FieldType::SmallInt:
                    case FieldType::Integer:
                    case FieldType::LargeInt:
                        return 2;
                    default:
                        return 10 + int(t);
                    }
                };
                if (d.type != FieldType::Unknown && family(d.type) != family(s.type))
                    throw DataSetError(messages::fieldWrongType(d.name));
                // A declaration can add these restrictions but cannot lift one the source sets.
                // The field's type also stays that of the source.
                s.required = s.required || d.required;
                s.readOnly = s.readOnly || d.readOnly;
            }
            if (!found)
                throw DataSetError(messages::fieldNotFound(q->objectName(), d.name));
        }
        // Appended last, so the source's columns keep their order at the front.
        for (const FieldDef &d : declared)
            if (d.kind != FieldKind::Data)
                out << d;
        return out;
    }

    void clearData()
    {
        // The records go before the arena because their rows may lie in it, the same order the
        // member declarations give on destruction.
        recs.clear();
        arena.clear();
        view.clear();
        backups.clear();
        cur = -1;
        bof = eof = true;
        buffer.clear();
        changed.clear();
        invalidateUniques();
        disconnectTransaction();
    }

    void disconnectTransaction()
    {
        if (commitLink)
            QObject::disconnect(commitLink);
        if (rollbackLink)
            QObject::disconnect(rollbackLink);
        // An empty link is what tells applyUpdates to connect again for the next transaction.
        commitLink = {};
        rollbackLink = {};
    }

    /// Installs fields and records (already encoded with this layout) and
    /// opens the dataset on the first record.
    void install(const FieldDefs &defs, std::vector<std::vector<QVariant>> &&rows, bool calc)
    {
        q->rebuildFields(defs);
        buildLayout();
        clearData();
        recs.reserve(rows.size());
        for (auto &values : rows) {
            values.resize(size_t(fieldCount()));
            Rec r;
            r.data = calc ? encodeWithCalc(values) : layout.encode(values.data());
            recs.push_back(std::move(r));
        }
        finishOpen();
    }

    void finishOpen()
    {
        // Has to come before the index settings, which do nothing on an inactive dataset. If they
        // throw, the dataset goes back to Inactive.
        q->setState(DataSetState::Browse);
        buildUniques();
        sortKeys.clear();
        try {
            applyIndexSettings();
        } catch (...) {
            q->setState(DataSetState::Inactive);
            throw;
        }
        if (sortKeys.empty())
            rebuildView();
        cur = view.empty() ? -1 : 0;
        bof = true;
        eof = view.empty();
    }

    // ---- change log -------------------------------------------------------
    void revert(std::uint32_t index)
    {
        // Undoes one logged change: an inserted record was never in the database and dies, while a
        // modified or deleted one gets its row as read back. The view is not touched, so callers
        // rebuild it.
        Rec &r = recs[index];
        switch (r.status) {
        case RecStatus::Inserted:
            uniqueRemove(index);
            r.data.reset();
            r.status = RecStatus::Dead;
            break;
        case RecStatus::Modified:
        case RecStatus::Deleted:
            // A deleted record left the unique maps when it was deleted, so only a modified one
            // has an entry to take out.
            if (r.status == RecStatus::Modified)
                uniqueRemove(index);
            r.data = std::move(r.original);
            r.status = RecStatus::Unmodified;
            uniqueAdd(index);
            break;
        default:
            break;
        }
        r.pending = false;
    }

    // Takes the present state as what the database holds: the old values go, a sent deletion
    // becomes an empty slot and other live records count as unmodified.
    void settle(std::uint32_t index)
    {
        Rec &r = recs[index];
        if (r.status == RecStatus::Deleted) {
            r.data.reset();
            r.status = RecStatus::Dead;
        } else if (r.status != RecStatus::Dead) {
            r.status = RecStatus::Unmodified;
        }
        r.original.reset();
        r.pending = false;
    }

    // The records were settled when they were applied, so the commit just lifts the pending flags
    // and frees the copies.
    void onCommitted()
    {
        for (auto &[index, b] : backups)
            if (index < recs.size())
                recs[index].pending = false;
        backups.clear();
        disconnectTransaction();
    }

    // The database has dropped what was applied, so the settled records become changes to send
    // again. For a field read as 1, applied as 2 and then edited to 3, the backup's original 1
    // replaces the 2 as old value, and the next apply sends 1 to 3.
    void onRolledBack()
    {
        for (auto &[index, b] : backups) {
            if (index >= recs.size())
                continue;
            Rec &r = recs[index];
            // Taken out under the present key, before a backup can bring another key back; it is
            // added again at the end if the record is live.
            if (isLive(r))
                uniqueRemove(index);
            if (r.changeSeq == b.changeSeq) {
                // Untouched since it was applied: back to the pending change.
                r.data = std::move(b.data);
                r.original = std::move(b.original);
                r.status = b.status;
            } else if (r.status == RecStatus::Deleted || r.status == RecStatus::Dead) {
                // Deleted after it was applied: the database never had an
                // inserted record; otherwise the deletion is of the old row.
                if (b.status == RecStatus::Inserted) {
                    r.data.reset();
                    r.original.reset();
                    r.status = RecStatus::Dead;
                } else {
                    if (!r.data)
                        r.data = std::move(b.data);
                    r.original = std::move(b.original);
                    r.status = RecStatus::Deleted;
                }
            } else {
                // Edited again after it was applied: the newest values are
                // a change against what the database still holds.
                r.original = b.status == RecStatus::Inserted ? RowPtr() : std::move(b.original);
                r.status = b.status == RecStatus::Inserted ? RecStatus::Inserted : RecStatus::Modified;
            }
            r.pending = false;
            if (isLive(r))
                uniqueAdd(index);
        }
        backups.clear();
        disconnectTransaction();
        const std::uint32_t keep = cur >= 0 && cur < int(view.size()) ? view[size_t(cur)] : UINT32_MAX;
        rebuildView();
        cur = keep == UINT32_MAX ? (view.empty() ? -1 : 0) : viewPosOf(keep);
        if (cur < 0 && !view.empty())
            cur = 0;
        reset();
    }

    // Describes one logged record for the provider. Fields of other kinds than Data are left out,
    // so positions in the lists are not field indexes, and lookups in the record go by name.
    DeltaRecord makeDelta(std::uint32_t index) const
    {
        const Rec &r = recs[index];
        DeltaRecord d;
        d.m_table = haveDerived ? derived.table : QString();
        d.m_kind = r.status == RecStatus::Inserted
                       ? UpdateKind::Insert
                       : (r.status == RecStatus::Deleted ? UpdateKind::Delete : UpdateKind::Modify);
        for (int i = 0; i < fieldCount(); ++i) {
            const Field &f = q->field(i);
            if (f.kind() != FieldKind::Data)
                continue;
            d.m_names << f.fieldName();
            d.m_types << f.dataType();
            const std::uint8_t *now = r.data.get();
            const std::uint8_t *old = r.original.get();
            switch (d.m_kind) {
            case UpdateKind::Insert: {
                const QVariant v = layout.value(now, i);
                d.m_old << QVariant();
                d.m_new << v;
                // A field without a value counts as not assigned in an insert, unlike a
                // modification, where a field emptied by the user is assigned with an invalid new
                // value.
                d.m_assigned << v.isValid();
                break;
            }
            case UpdateKind::Delete:
                d.m_old << layout.value(old ? old : now, i);
                d.m_new << QVariant();
                d.m_assigned << false;
                break;
            case UpdateKind::Modify: {
                d.m_old << layout.value(old, i);
                // Compares the stored rows with case respected, so "a" changed to "A" is sent,
                // while a value typed again unchanged is not.
                const bool diff = layout.compare(old, now, i, false) != 0;
                d.m_new << (diff ? layout.value(now, i) : QVariant());
                d.m_assigned << diff;
                break;
            }
            }
        }
        return d;
    }
};

// ---- DeltaRecord --------------------------------------------------------

int DeltaRecord::indexOf(const QString &name) const
{
    for (int i = 0; i < m_names.size(); ++i)
        if (equalCase(m_names[i], name))
            return i;
    return -1;
}

QVariant DeltaRecord::oldValue(const QString &name) const
{
    const int i = indexOf(name);
    return i < 0 ? QVariant() : m_old.at(i);
}

// An invalid result has several meanings: an unknown name, a field that did not change or one that
// became null. isAssigned tells the last from the others in a modification.
QVariant DeltaRecord::newValue(const QString &name) const
{
    const int i = indexOf(name);
    return i < 0 ? QVariant() : m_new.at(i);
}

bool DeltaRecord::isAssigned(const QString &name) const
{
    const int i = indexOf(name);
    return i >= 0 && m_assigned.at(i);
}

// ---- ClientDataSet ----------------------------------------------------------

ClientDataSet::ClientDataSet(QObject *parent)
    : DataSet(parent)
    , d(std::make_unique<Private>(this))
{}

ClientDataSet::~ClientDataSet()
{
    // The transaction links call into `d`, which is destroyed before the QObject base would cut
    // them, so they are cut here.
    d->disconnectTransaction();
}

void ClientDataSet::setProvider(Provider *provider)
{
    // Ownership stays with the caller, in contrast to setConnection, which builds a query and a
    // provider that live and die with this dataset.
    d->provider = provider;
}

Provider *ClientDataSet::provider() const
{
    return d->provider;
}

void ClientDataSet::setConnection(Connection *connection)
{
    d->ownQuery = std::make_unique<SqlQuery>(connection);
    d->ownProvider = std::make_unique<Provider>(d->ownQuery.get());
    d->provider = d->ownProvider.get();
}

QString ClientDataSet::commandText() const
{
    return d->commandText;
}

void ClientDataSet::setCommandText(const QString &sql)
{
    d->commandText = sql;
}

Params &ClientDataSet::params()
{
    return d->params;
}

ClientDataSet &ClientDataSet::setParam(const QString &name, const QVariant &value)
{
    d->params.set(name, value);
    return *this;
}

QString ClientDataSet::fileName() const
{
    return d->fileName;
}

void ClientDataSet::setFileName(const QString &path)
{
    d->fileName = path;
}

FieldDefs &ClientDataSet::fieldDefs()
{
    return d->fieldDefs;
}

Field &ClientDataSet::addField(const FieldDef &def)
{
    if (isActive())
        throw DataSetError(QStringLiteral("Cannot perform this operation on an open dataset"));
    for (FieldDef &existing : d->declared)
        if (equalCase(existing.name, def.name))
            existing = def;
    bool known = false;
    for (const FieldDef &existing : d->declared)
        known = known || equalCase(existing.name, def.name);
    if (!known)
        d->declared << def;
    // The Field object exists from now on, so settings can be made at once.
    FieldDefs defs;
    // The other fields keep their order and this one goes last, also when it replaces an earlier
    // field of the same name.
    for (int i = 0; i < fieldCount(); ++i)
        if (!equalCase(field(i).fieldName(), def.name))
            defs << field(i).def();
    defs << def;
    rebuildFields(defs);
    return fieldByName(def.name);
}

void ClientDataSet::clearDeclaredFields()
{
    if (isActive())
        throw DataSetError(QStringLiteral("Cannot perform this operation on an open dataset"));
    d->declared.clear();
    rebuildFields({});
}

IndexDefs &ClientDataSet::indexDefs()
{
    return d->indexDefs;
}

void ClientDataSet::addIndex(const IndexDef &index)
{
    for (IndexDef &ix : d->indexDefs) {
        if (equalCase(ix.name, index.name)) {
            ix = index;
            d->buildUniques();
            // A changed definition of the index in use has to sort the view anew; for another
            // index, rebuilding the unique checks is enough.
            if (isActive() && equalCase(d->indexName, index.name))
                d->applyIndexSettings();
            return;
        }
    }
    d->indexDefs << index;
    if (isActive())
        d->buildUniques();
}

void ClientDataSet::setIndexFieldNames(const QString &fields)
{
    // Posts a pending edit before the view is reordered. Should the post throw, the old sort order
    // stays in force.
    checkBrowseModeIfActive();
    d->indexFieldNames = fields;
    d->indexName.clear();
    d->applyIndexSettings();
}

QString ClientDataSet::indexFieldNames() const
{
    return d->indexFieldNames;
}

void ClientDataSet::setIndexName(const QString &name)
{
    checkBrowseModeIfActive();
    d->indexName = name;
    d->indexFieldNames.clear();
    d->applyIndexSettings();
}

QString ClientDataSet::indexName() const
{
    return d->indexName;
}

void ClientDataSet::checkBrowseModeIfActive()
{
    if (isActive())
        checkBrowseMode();
}

// ---- opening ------------------------------------------------------------

void ClientDataSet::createDataSet()
{
    if (isActive())
        close();
    // The caller's `fieldDefs` win; the declared data fields are used only when that list is
    // empty. mergeDeclared adds the calculated and lookup fields in both cases.
    FieldDefs defs = d->fieldDefs;
    if (defs.isEmpty()) {
        for (const FieldDef &decl : d->declared)
            if (decl.kind == FieldKind::Data)
                defs << decl;
    }
    if (defs.isEmpty())
        throw DataSetError(QStringLiteral("Field definitions are missing"));
    d->install(d->mergeDeclared(defs), {}, false);
    d->reset();
    d->moved();
}

void ClientDataSet::open()
{
    if (isActive())
        return;
    d->fire(beforeOpen);
    if (d->provider) {
        SqlQuery *query = d->provider->query();
        // The query belongs to the provider and is only borrowed with this dataset's text and
        // parameters, so both are put back after success and after failure alike.
        const QString savedSql = query->sql();
        const Params savedParams = query->params();
        if (!d->commandText.isEmpty()) {
            if (!d->provider->allowCommandText())
                throw DataSetError(QStringLiteral("Remote data module does not allow command text"));
            query->setSql(d->commandText);
        }
        if (!d->params.isEmpty())
            query->params() = d->params;
        try {
            query->open();
            d->derived = d->provider->derive(query->columns());
            // Records the statement that really ran, because the query gets its former text back
            // below while applyChange and refetch go on working from `derived`.
            d->derived.commandText = query->sql();
            d->derived.params = query->params();
            d->haveDerived = true;
            // Derived index definitions join the dataset's own (those of an
            // earlier statement go first).
            for (const QString &name : std::as_const(d->derivedIndexNames))
                d->indexDefs.removeIf([&](const IndexDef &ix) { return equalCase(ix.name, name); });
            d->derivedIndexNames.clear();
            for (const IndexDef &ix : d->derived.indexes) {
                bool known = false;
                for (const IndexDef &own : d->indexDefs)
                    known = known || equalCase(own.name, ix.name);
                if (!known) {
                    d->indexDefs << ix;
                    d->derivedIndexNames << ix.name;
                }
            }
            // Rows go straight from the statement into packed records.
            rebuildFields(d->mergeDeclared(d->derived.defs));
            // Order matters here: the fields exist first, then the layout built from them, and the
            // old records go before the first new row is packed.
            d->buildLayout();
            d->clearData();
            const bool calc = d->hasCalcFields();
            const size_t n = size_t(fieldCount());
            const int sourceCount = query->fieldCount();
            std::vector<int> target; // dataset field of each source column, -1 when hidden
            for (int i = 0; i < sourceCount; ++i) {
                // A hidden column is still fetched, but with target -1 its value is dropped and no
                // field of the dataset shows it.
                const bool hidden = d->derived.flags[size_t(i)].testFlag(ProviderFlag::Hidden);
                target.push_back(hidden ? -1 : fieldIndex(query->field(i).fieldName()));
            }
            std::vector<QVariant> source;
            std::vector<QVariant> values(n);
            d->recs.reserve(4096);
            while (query->fetchRow(source)) {
                for (int i = 0; i < sourceCount; ++i)
                    if (target[size_t(i)] >= 0)
                        values[size_t(target[size_t(i)])] = std::move(source[size_t(i)]);
                d->appendFetched(values, calc);
            }
            query->close();
        } catch (...) {
            // A failure part way leaves no records and a closed dataset, not a partly filled one.
            query->close();
            query->setSql(savedSql);
            query->params() = savedParams;
            d->clearData();
            d->haveDerived = false;
            throw;
        }
        query->setSql(savedSql);
        query->params() = savedParams;
        d->finishOpen();
    } else if (!d->fileName.isEmpty()) {
        loadFromFile(d->fileName);
        // loadPacket has already sent the signals and fired afterOpen, hence the early return.
        return;
    } else {
        throw DataSetError(QStringLiteral("Missing data provider or data packet"));
    }
    d->reset();
    d->moved();
    d->fire(afterOpen);
}

void ClientDataSet::installRows(const FieldDefs &defs, std::vector<std::vector<QVariant>> &rows)
{
    // Fast path: the source's values go straight into packed records.
    rebuildFields(defs);
    d->buildLayout();
    d->clearData();
    const bool calc = d->hasCalcFields();
    const size_t n = size_t(fieldCount());
    d->recs.reserve(rows.size());
    for (auto &values : rows) {
        values.resize(n);
        d->appendFetched(values, calc);
        // Frees each source row as soon as it is packed, so a large table does not exist twice in
        // full.
        std::vector<QVariant>().swap(values);
    }
    d->finishOpen();
}

void ClientDataSet::close()
{
    if (!isActive())
        return;
    d->fire(beforeClose);
    if (state() == DataSetState::Edit || state() == DataSetState::Insert) {
        // A record being edited is discarded, not posted, and unsent changes go with the records
        // below.
        d->buffer.clear();
        d->changed.clear();
    }
    d->clearData();
    // clear() keeps the vector's capacity; swapping with an empty one gives the memory back.
    std::vector<Rec>().swap(d->recs);
    setState(DataSetState::Inactive);
    d->haveDerived = false;
    d->reset();
    d->fire(afterClose);
}

// Closing drops the unsent changes, so everything shown afterwards is as read. The cursor returns
// to the row with the same primary key or, when there is no key or the row is gone, to the same
// record number if that still exists.
void ClientDataSet::refresh()
{
    checkActive();
    if (!d->provider)
        throw DataSetError(QStringLiteral("Missing data provider or data packet"));
    cancel();
    QVariantList key;
    QString keyFields = d->haveDerived ? d->derived.primaryKeyFields : QString();
    const bool hadRecord = !isEmpty();
    if (hadRecord && !keyFields.isEmpty())
        key = fieldValues(keyFields);
    const int oldRecNo = recNo();
    close();
    open();
    if (hadRecord && !keyFields.isEmpty() && locate(keyFields, key))
        return;
    if (oldRecNo > 0 && oldRecNo <= recordCount())
        setRecNo(oldRecNo);
}

void ClientDataSet::emptyDataSet()
{
    checkActive();
    if (state() == DataSetState::Edit || state() == DataSetState::Insert)
        cancel();
    // Nothing is logged as deleted, so a later apply does not remove these rows from the database;
    // deleteRecord is the way to do that.
    d->clearData();
    d->reset();
    d->moved();
}

// ---- cursor ---------------------------------------------------------------

bool ClientDataSet::eof() const
{
    // A closed dataset is at both ends at once, so a loop until eof ends without reading a field.
    return !isActive() || d->eof;
}

bool ClientDataSet::bof() const
{
    return !isActive() || d->bof;
}

bool ClientDataSet::isEmpty() const
{
    if (!isActive())
        return true;
    // The record being entered counts, although recordCount does not include it until it is
    // posted.
    if (state() == DataSetState::Insert)
        return false;
    return d->view.empty();
}

int ClientDataSet::recordCount() const
{
    return isActive() ? int(d->view.size()) : 0;
}

int ClientDataSet::recNo() const
{
    if (!isActive() || state() == DataSetState::Insert)
        return 0;
    // Counts from 1, and gives 0 for an empty view because `cur` is -1 there.
    return d->cur + 1;
}

int ClientDataSet::currentRow() const
{
    return isActive() ? d->cur : -1;
}

void ClientDataSet::setRecNo(int recNo)
{
    checkActive();
    checkBrowseMode();
    if (d->view.empty())
        return;
    // Numbers outside the range go to the nearest record: among 10 records, 0 leads to the first
    // and 99 to the tenth.
    const int target = std::clamp(recNo - 1, 0, int(d->view.size()) - 1);
    if (target == d->cur)
        return;
    d->fire(beforeScroll);
    d->cur = target;
    d->bof = d->eof = false;
    d->moved();
    d->fire(afterScroll);
}

void ClientDataSet::first()
{
    checkActive();
    checkBrowseMode();
    d->fire(beforeScroll);
    d->cur = d->view.empty() ? -1 : 0;
    d->bof = true;
    d->eof = d->view.empty();
    d->moved();
    d->fire(afterScroll);
}

void ClientDataSet::last()
{
    checkActive();
    checkBrowseMode();
    d->fire(beforeScroll);
    // For an empty view this gives -1, the value that stands for no record.
    d->cur = int(d->view.size()) - 1;
    d->eof = true;
    d->bof = d->view.empty();
    d->moved();
    d->fire(afterScroll);
}

void ClientDataSet::next()
{
    checkActive();
    checkBrowseMode();
    if (d->cur + 1 < int(d->view.size())) {
        d->fire(beforeScroll);
        ++d->cur;
        d->bof = false;
        d->eof = false;
        d->moved();
        d->fire(afterScroll);
    } else {
        // Nothing moves, so neither scroll events nor signals are sent; just the flag changes.
        d->eof = true;
    }
}

void ClientDataSet::prior()
{
    checkActive();
    checkBrowseMode();
    if (d->cur > 0) {
        d->fire(beforeScroll);
        --d->cur;
        d->bof = false;
        d->eof = false;
        d->moved();
        d->fire(afterScroll);
    } else {
        d->bof = true;
    }
}

// Gives the records really passed, with sign. From the eighth of ten, moveBy(5) reaches the ninth
// and tenth; the third step only sets eof, which ends the loop, and the result is 2.
int ClientDataSet::moveBy(int distance)
{
    int moved = 0;
    while (distance > 0 && !eof()) {
        const int before = d->cur;
        next();
        if (d->cur != before)
            ++moved;
        --distance;
    }
    while (distance < 0 && !bof()) {
        const int before = d->cur;
        prior();
        if (d->cur != before)
            --moved;
        ++distance;
    }
    return moved;
}

bool ClientDataSet::locate(const QString &fields, const QVariantList &values, LocateOptions options)
{
    checkActive();
    checkBrowseMode();
    const QStringList names = splitFieldList(fields);
    if (names.size() != values.size())
        throw DataSetError(QStringLiteral("Locate needs one value per field"));
    std::vector<int> cols;
    QVariantList converted;
    for (int i = 0; i < names.size(); ++i) {
        const Field &f = fieldByName(names[i]);
        cols.push_back(f.index());
        QVariant v = values[i];
        // Text columns are searched with the text form of the value, so a number can be given for
        // them, and the value skips the field's own conversion.
        if (isTextType(f.dataType()) || f.dataType() == FieldType::Memo) {
            v = v.isValid() ? QVariant(v.toString()) : QVariant();
        } else {
            try {
                v = f.convert(v);
            } catch (const DataError &) {
                // A value the field's type cannot hold is in no record, so the answer is "not
                // found" and not an error.
                return false;
            }
        }
        converted << v;
    }
    const int p = d->findInView(cols, converted, options.testFlag(LocateOption::CaseInsensitive),
                                options.testFlag(LocateOption::PartialKey));
    if (p < 0)
        return false;
    // Finding the record that is already current fires no scroll events. A search that finds
    // nothing leaves the cursor where it was.
    if (p != d->cur) {
        d->fire(beforeScroll);
        d->cur = p;
        d->moved();
        d->fire(afterScroll);
    }
    d->bof = d->eof = false;
    return true;
}

bool ClientDataSet::locate(const QString &field, const QVariant &value, LocateOptions options)
{
    return locate(field, QVariantList{value}, options);
}

// Reads without moving the cursor or firing events, so calculate can use it on another dataset. It
// searches the view, so records the filter hides are not found. A closed dataset, a wrong number
// of values or one that cannot be converted gives an invalid value.
QVariant ClientDataSet::lookupValue(const QString &keyFields, const QVariantList &keyValues,
                                    const QString &resultFields) const
{
    if (!isActive())
        return QVariant();
    const QStringList names = splitFieldList(keyFields);
    if (names.size() != keyValues.size())
        return QVariant();
    std::vector<int> cols;
    QVariantList converted;
    for (int i = 0; i < names.size(); ++i) {
        const Field &f = fieldByName(names[i]);
        cols.push_back(f.index());
        try {
            converted << f.convert(keyValues[i]);
        } catch (const DataError &) {
            return QVariant();
        }
    }
    const int p = d->findInView(cols, converted, false, false);
    if (p < 0)
        return QVariant();
    const std::uint8_t *row = d->recs[d->view[size_t(p)]].data.get();
    const QStringList results = splitFieldList(resultFields);
    // One result field gives the value itself, several give a list in the order asked for.
    if (results.size() == 1)
        return d->layout.value(row, fieldByName(results[0]).index());
    QVariantList out;
    for (const QString &r : results)
        out << d->layout.value(row, fieldByName(r).index());
    return out;
}

Bookmark ClientDataSet::bookmark() const
{
    if (!isActive() || d->cur < 0 || d->cur >= int(d->view.size()))
        return -1;
    // The index into `recs`, not the position, so a bookmark outlasts sorting and filtering. It
    // does not outlast closing, after which the same number means another record.
    return Bookmark(d->view[size_t(d->cur)]);
}

bool ClientDataSet::bookmarkValid(Bookmark bookmark) const
{
    return isActive() && bookmark >= 0 && bookmark < Bookmark(d->recs.size()) && d->isLive(d->recs[size_t(bookmark)]) &&
           d->viewPosOf(std::uint32_t(bookmark)) >= 0;
}

void ClientDataSet::gotoBookmark(Bookmark bookmark)
{
    checkActive();
    checkBrowseMode();
    // Tested after the pending edit was posted, because that post can take the marked record out
    // of the view.
    if (!bookmarkValid(bookmark))
        throw DataSetError(messages::recordDeleted());
    d->fire(beforeScroll);
    d->cur = d->viewPosOf(std::uint32_t(bookmark));
    d->bof = d->eof = false;
    d->moved();
    d->fire(afterScroll);
}

void ClientDataSet::disableControls()
{
    ++d->controlsDisabled;
}

void ClientDataSet::enableControls()
{
    // Calls beyond the matching disableControls are ignored, so the counter cannot become
    // negative. Only the outermost call sends the signals, and only if something was held back.
    if (d->controlsDisabled > 0 && --d->controlsDisabled == 0 && d->resetPending) {
        d->resetPending = false;
        emit recordsReset();
        emit currentChanged(d->cur);
    }
}

bool ClientDataSet::controlsDisabled() const
{
    return d->controlsDisabled > 0;
}

// ---- editing --------------------------------------------------------------

void ClientDataSet::append()
{
    insertRecordAt(-1);
}

void ClientDataSet::insert()
{
    // The new record goes in front of the current one, or at the end when there is none. With sort
    // keys the position is ignored and the index decides.
    insertRecordAt(d->cur < 0 ? -1 : d->cur);
}

void ClientDataSet::insertRecordAt(int position)
{
    checkActive();
    checkBrowseMode();
    d->fire(beforeInsert);
    // The new record exists only in this buffer until post, so cancel has nothing to undo in
    // `recs` or the view.
    d->buffer.assign(size_t(fieldCount()), QVariant());
    d->changed.assign(size_t(fieldCount()), false);
    d->insertAt = position;
    setState(DataSetState::Insert);
    try {
        // Runs after the change to Insert, since writeCell refuses the handler's default values in
        // Browse.
        d->fire(onNewRecord);
    } catch (...) {
        d->buffer.clear();
        setState(DataSetState::Browse);
        throw;
    }
    d->reset();
    d->fire(afterInsert);
}

void ClientDataSet::edit()
{
    checkActive();
    if (state() == DataSetState::Edit || state() == DataSetState::Insert)
        return;
    if (d->view.empty()) {
        // Editing an empty dataset starts a new record, as the platform does.
        insert();
        return;
    }
    d->fire(beforeEdit);
    // The stored row is not touched before post, so cancelling needs just the buffer dropped, and
    // readOldCell can still read the former values.
    d->buffer = d->decodeAll(d->currentRow());
    d->changed.assign(size_t(fieldCount()), false);
    setState(DataSetState::Edit);
    d->fire(afterEdit);
}

bool ClientDataSet::modified() const
{
    return std::any_of(d->changed.begin(), d->changed.end(), [](bool b) { return b; });
}

void ClientDataSet::post()
{
    checkActive();
    if (state() != DataSetState::Edit && state() != DataSetState::Insert)
        throw DataSetError(messages::notEditing());
    // Retry goes through postOnce from the start, beforePost included. Until its checks have
    // passed postOnce stores nothing, so a failed attempt leaves the dataset editing with the
    // buffer intact.
    for (;;) {
        try {
            postOnce();
            return;
        } catch (const DataError &e) {
            if (!onPostError)
                throw;
            DataAction action = DataAction::Fail;
            onPostError(*this, e, action);
            if (action == DataAction::Retry)
                continue;
            // Stops the caller as a failure does, but with an error that carries no text in place
            // of the original one.
            if (action == DataAction::Abort)
                throw DataSetError(QString());
            throw;
        }
    }
}

void ClientDataSet::postOnce()
{
    emit aboutToPost();
    d->fire(beforePost);
    // Checked after beforePost, which may still fill required fields. Fields of other kinds are
    // computed later and are not asked for.
    for (int i = 0; i < fieldCount(); ++i) {
        const Field &f = field(i);
        if (f.kind() != FieldKind::Data || !f.required())
            continue;
        const QVariant &v = d->buffer[size_t(i)];
        if (!v.isValid() || v.isNull())
            throw DataSetError(messages::fieldRequired(f.displayName()));
    }
    // The calculated fields are filled in a copy, so if a handler throws the edit buffer is as it
    // was.
    std::vector<QVariant> values = d->buffer;
    RowPtr row = d->encodeWithCalc(values);
    const bool inserting = state() == DataSetState::Insert;
    std::uint32_t index = UINT32_MAX;
    if (!inserting)
        index = d->view[size_t(d->cur)];
    // The last step that can refuse the record, placed before any store changes. For a new record
    // `index` is UINT32_MAX, which excludes no stored record from the check.
    d->checkUnique(row.get(), index);
    if (inserting) {
        Rec r;
        r.data = std::move(row);
        // With logging off the record counts as already in the database and is not sent. An
        // Inserted one keeps that status through later edits, so it goes out as a single insert
        // with the newest values.
        r.status = d->logChanges ? RecStatus::Inserted : RecStatus::Unmodified;
        r.changeSeq = ++d->changeSeq;
        d->recs.push_back(std::move(r));
        index = std::uint32_t(d->recs.size() - 1);
        d->uniqueAdd(index);
        const int pos = d->placeInView(index, d->insertAt);
        d->buffer.clear();
        d->changed.clear();
        // Back to Browse before any signal goes out, since listeners that read fields in Insert
        // would reach for the buffer just emptied.
        setState(DataSetState::Browse);
        d->cursorAfterPost(pos);
    } else {
        Rec &r = d->recs[index];
        d->uniqueRemove(index);
        r.pending = false; // a new change, sent by the next apply
        // Only the first change moves the row into `original`; later ones just replace `data`, so
        // the old values remain those the database holds.
        if (d->logChanges && r.status == RecStatus::Unmodified) {
            r.original = std::move(r.data);
            r.status = RecStatus::Modified;
        }
        r.data = std::move(row);
        r.changeSeq = ++d->changeSeq;
        d->uniqueAdd(index);
        d->buffer.clear();
        d->changed.clear();
        setState(DataSetState::Browse);
        // Without sort keys or a filter the record can neither move nor vanish, so repainting one
        // row is enough.
        const bool reorder = !d->sortKeys.empty() || d->filtered;
        if (reorder) {
            // Out before in: the changed record may no longer fit its old place, and placeInView
            // needs the rest of the view in order. With a filter but no sort keys it returns to
            // the same position.
            d->view.erase(d->view.begin() + d->cur);
            d->cursorAfterPost(d->placeInView(index, d->cur));
        } else {
            d->updated(d->cur);
        }
    }
    d->fire(afterPost);
}

void ClientDataSet::cancel()
{
    if (state() != DataSetState::Edit && state() != DataSetState::Insert)
        return;
    d->fire(beforeCancel);
    const bool inserting = state() == DataSetState::Insert;
    d->buffer.clear();
    d->changed.clear();
    setState(DataSetState::Browse);
    // A cancelled insert takes a row away from the display, which needs a full reset; a cancelled
    // edit changes the contents of one.
    if (inserting)
        d->reset();
    else
        d->updated(d->cur);
    d->fire(afterCancel);
}

// Every cursor move starts here, so leaving a record saves it. If the post throws, the move does
// not happen and the user stays on the record.
void ClientDataSet::checkBrowseMode()
{
    checkActive();
    if (state() == DataSetState::Edit || state() == DataSetState::Insert)
        post();
}

void ClientDataSet::deleteRecord()
{
    checkActive();
    if (state() == DataSetState::Insert) {
        cancel();
        return;
    }
    if (state() == DataSetState::Edit)
        cancel();
    if (d->view.empty())
        throw DataSetError(messages::emptyDataSet());
    d->fire(beforeDelete);
    const std::uint32_t index = d->view[size_t(d->cur)];
    Rec &r = d->recs[index];
    d->uniqueRemove(index);
    r.pending = false;
    // An insert that was never sent needs no deletion in the database, so both just disappear.
    if (!d->logChanges || r.status == RecStatus::Inserted) {
        r.data.reset();
        r.original.reset();
        r.status = RecStatus::Dead;
    } else {
        // For an unmodified record the present row is also the old one. A modified record already
        // has its row as read in `original`, and that is the one the database still holds.
        if (r.status == RecStatus::Unmodified)
            r.original = copyRow(r.data);
        r.status = RecStatus::Deleted;
        r.changeSeq = ++d->changeSeq;
    }
    d->view.erase(d->view.begin() + d->cur);
    // The number stays, so the cursor lands on the record that followed; after deleting the last
    // it steps back, and after the only one it becomes -1.
    if (d->cur >= int(d->view.size()))
        d->cur = int(d->view.size()) - 1;
    d->bof = d->view.empty();
    d->eof = d->view.empty();
    d->reset();
    d->moved();
    d->fire(afterDelete);
    d->fire(afterScroll);
}

void ClientDataSet::appendRecord(const QVariantList &values)
{
    append();
    try {
        int k = 0;
        // Values go to the data fields in order, passing over the others. Surplus values are
        // ignored, and fields without one keep what onNewRecord gave them.
        for (int i = 0; i < fieldCount() && k < values.size(); ++i) {
            if (field(i).kind() != FieldKind::Data)
                continue;
            field(i).setValue(values[k++]);
        }
        post();
    } catch (...) {
        cancel();
        throw;
    }
}

// ---- filter ----------------------------------------------------------------

void ClientDataSet::setFilter(std::function<bool(const ClientDataSet &)> predicate)
{
    d->filter = std::move(predicate);
    if (d->filtered && isActive())
        refilter();
}

void ClientDataSet::setFiltered(bool on)
{
    if (d->filtered == on)
        return;
    d->filtered = on;
    if (isActive())
        refilter();
}

bool ClientDataSet::filtered() const
{
    return d->filtered;
}

void ClientDataSet::refilter()
{
    checkBrowseMode();
    d->rebuildView();
    // After filtering the cursor goes to the first record, even if the former one is still in the
    // view.
    d->cur = d->view.empty() ? -1 : 0;
    d->bof = true;
    d->eof = d->view.empty();
    d->reset();
    d->moved();
    d->fire(afterScroll);
}

// ---- change log --------------------------------------------------------------

bool ClientDataSet::logChanges() const
{
    return d->logChanges;
}

void ClientDataSet::setLogChanges(bool on)
{
    d->logChanges = on;
}

int ClientDataSet::changeCount() const
{
    // Changes applied in a caller's open transaction are not counted; they count again if it rolls
    // back.
    int n = 0;
    for (const Rec &r : d->recs)
        if (!r.pending &&
            (r.status == RecStatus::Modified || r.status == RecStatus::Inserted || r.status == RecStatus::Deleted))
            ++n;
    return n;
}

void ClientDataSet::mergeChangeLog()
{
    checkActive();
    // Accepts all changes without sending them: deletions become final, the rest counts as read,
    // and a later apply has nothing to send for them.
    for (std::uint32_t i = 0; i < d->recs.size(); ++i)
        d->settle(i);
    d->backups.clear();
    d->disconnectTransaction();
}

void ClientDataSet::cancelUpdates()
{
    checkActive();
    cancel();
    // Records applied in a transaction still open are left alone, as its commit or rollback
    // decides about them.
    for (std::uint32_t i = 0; i < d->recs.size(); ++i)
        if (!d->recs[i].pending)
            d->revert(i);
    d->invalidateUniques();
    const std::uint32_t keep = d->cur >= 0 && d->cur < int(d->view.size()) ? d->view[size_t(d->cur)] : UINT32_MAX;
    d->rebuildView();
    d->cur = keep == UINT32_MAX ? -1 : d->viewPosOf(keep);
    if (d->cur < 0 && !d->view.empty())
        d->cur = 0;
    d->bof = d->eof = d->view.empty();
    d->reset();
    d->moved();
}

void ClientDataSet::revertRecord()
{
    checkActive();
    cancel();
    if (d->cur < 0)
        return;
    // Works on the record under the cursor, so a deletion cannot be taken back this way, its
    // record having left the view; cancelUpdates does that.
    const std::uint32_t index = d->view[size_t(d->cur)];
    d->revert(index);
    d->rebuildView();
    d->cur = std::min(d->cur, int(d->view.size()) - 1);
    d->bof = d->eof = d->view.empty();
    d->reset();
    d->moved();
}

UpdateStatus ClientDataSet::updateStatus() const
{
    if (!isActive())
        return UpdateStatus::Unmodified;
    if (state() == DataSetState::Insert)
        return UpdateStatus::Inserted;
    if (d->cur < 0)
        return UpdateStatus::Unmodified;
    switch (d->recs[d->view[size_t(d->cur)]].status) {
    case RecStatus::Modified:
        return UpdateStatus::Modified;
    case RecStatus::Inserted:
        return UpdateStatus::Inserted;
    case RecStatus::Deleted:
        return UpdateStatus::Deleted;
    default:
        return UpdateStatus::Unmodified;
    }
}

int ClientDataSet::applyUpdates(int maxErrors)
{
    checkActive();
    checkBrowseMode();
    if (!d->provider || !d->haveDerived)
        throw DataSetError(QStringLiteral("Missing data provider or data packet"));
    std::vector<std::uint32_t> order;
    for (std::uint32_t i = 0; i < d->recs.size(); ++i) {
        const Rec &r = d->recs[i];
        if (!r.pending &&
            (r.status == RecStatus::Modified || r.status == RecStatus::Inserted || r.status == RecStatus::Deleted))
            order.push_back(i);
    }
    if (order.empty())
        return 0;
    // Sends the changes in the order in which each record was last changed, so a row entered first
    // is in the database before a later row that refers to it.
    std::sort(order.begin(), order.end(),
              [this](std::uint32_t a, std::uint32_t b) { return d->recs[a].changeSeq < d->recs[b].changeSeq; });

    Connection *conn = d->provider->connection();
    if (!conn)
        throw DataSetError(QStringLiteral("Missing connection"));
    conn->ensureOpen();
    // Only a transaction started here is committed or rolled back here; one that was already open
    // stays in the caller's hands, whatever fails.
    const bool own = !conn->inTransaction();
    if (own)
        conn->startTransaction();

    struct Failure
    {
        std::uint32_t rec;
        DatabaseError error;
        DeltaRecord delta;
    };
    struct Applied
    {
        std::uint32_t rec;
        QVariantList refreshed;
    };
    std::vector<Failure> failures;
    std::vector<Applied> applied;
    for (std::uint32_t index : order) {
        DeltaRecord delta = d->makeDelta(index);
        QVariantList refreshed;
        try {
            d->provider->applyChange(delta, d->derived, &refreshed);
            applied.push_back({index, refreshed});
        } catch (const DatabaseError &e) {
            failures.push_back({index, e, delta});
        } catch (const DataError &e) {
            // Errors of other types are wrapped too, so onReconcileError always receives a
            // DatabaseError.
            failures.push_back({index, DatabaseError(e.message()), delta});
        } catch (const std::exception &e) {
            failures.push_back({index, DatabaseError(QString::fromUtf8(e.what())), delta});
        }
        // A negative limit means none. With 0 the first failure stops the loop, with 2 the third
        // does.
        if (maxErrors >= 0 && int(failures.size()) > maxErrors)
            break;
    }
    const bool tooMany = maxErrors >= 0 && int(failures.size()) > maxErrors;
    if (own) {
        if (tooMany) {
            conn->rollback();
            // The rollback undid them all, so none is settled and each record keeps its change for
            // the next attempt.
            applied.clear();
        } else {
            try {
                // Committed before any record is settled: if this throws, the whole change log is
                // still there to be sent again.
                conn->commit();
            } catch (...) {
                d->reset();
                throw;
            }
        }
    }

    // Settle what was written; inside a caller's transaction keep a copy to
    // restore should that transaction roll back.
    for (Applied &a : applied) {
        Rec &r = d->recs[a.rec];
        if (!own) {
            // Taken before the values are refreshed and settled, which replace `data` and drop
            // `original`; a rollback needs both as they were.
            Backup b{copyRow(r.data), copyRow(r.original), r.status, r.changeSeq};
            d->backups.emplace(a.rec, std::move(b));
        }
        if (!a.refreshed.isEmpty() && d->isLive(r)) {
            std::vector<QVariant> values = d->decodeAll(r.data.get());
            for (int i = 0; i < fieldCount() && i < a.refreshed.size(); ++i)
                values[size_t(i)] = field(i).convert(a.refreshed[i]);
            // Refreshed values can include key columns, so the old entry leaves the unique maps
            // before the row is replaced.
            d->uniqueRemove(a.rec);
            r.data = d->encodeWithCalc(values);
            d->uniqueAdd(a.rec);
        }
        d->settle(a.rec);
        if (!own)
            r.pending = true;
    }
    // One pair of links serves all applies of a transaction; the handlers cut them when it ends.
    if (!own && !applied.empty() && !d->commitLink) {
        d->commitLink = connect(conn, &Connection::transactionCommitted, this, [this] { d->onCommitted(); });
        d->rollbackLink = connect(conn, &Connection::transactionRolledBack, this, [this] { d->onRolledBack(); });
    }
    d->rebuildView();
    if (d->cur >= int(d->view.size()))
        d->cur = int(d->view.size()) - 1;
    if (d->cur < 0 && !d->view.empty())
        d->cur = 0;
    d->bof = d->eof = d->view.empty();
    d->reset();

    for (Failure &f : failures) {
        // The failures are reported after the view is rebuilt, so the handler sees settled
        // records. Skip is the default and leaves the change logged, to be tried again by the next
        // apply.
        ReconcileAction action = ReconcileAction::Skip;
        const int pos = d->viewPosOf(f.rec);
        // Puts the cursor on the failed record so that the handler can read its fields. A failed
        // deletion has no place in the view and leaves the cursor alone; its values are in the
        // delta.
        if (pos >= 0 && pos != d->cur) {
            d->cur = pos;
            d->moved();
        }
        if (onReconcileError)
            onReconcileError(*this, f.error, f.delta.kind(), f.delta, action);
        if (action == ReconcileAction::Cancel) {
            // Gives up this change and brings back the row as read; the view follows at once
            // because the next failure looks up its position in it.
            d->revert(f.rec);
            d->rebuildView();
            d->cur = std::min(std::max(d->cur, 0), int(d->view.size()) - 1);
            d->bof = d->eof = d->view.empty();
            d->reset();
        } else if (action == ReconcileAction::Abort) {
            // Ends the questions only: the failures not yet shown keep their changes.
            break;
        }
    }
    d->moved();
    // Counts the failures met, including those the handler cancelled, so a result above 0 does not
    // mean that as many changes are left.
    return int(failures.size());
}

void ClientDataSet::refreshRecord()
{
    checkActive();
    checkBrowseMode();
    if (!d->provider || !d->haveDerived || d->cur < 0)
        return;
    const QString keyFields = d->derived.primaryKeyFields;
    if (keyFields.isEmpty())
        throw DataSetError(QStringLiteral("Unable to find record. No key specified"));
    const QStringList keys = splitFieldList(keyFields);
    bool found = false;
    const QVariantList values = d->provider->refetch(d->derived, keys, fieldValues(keyFields), &found);
    if (!found)
        throw DataSetError(messages::recordDeleted());
    const std::uint32_t index = d->view[size_t(d->cur)];
    Rec &r = d->recs[index];
    std::vector<QVariant> row = d->decodeAll(r.data.get());
    int k = 0;
    // `values` holds the data fields only, so `k` advances on those while `i` passes over the
    // rest, which encodeWithCalc then computes from the new values.
    for (int i = 0; i < fieldCount() && k < values.size(); ++i)
        if (field(i).kind() == FieldKind::Data)
            row[size_t(i)] = field(i).convert(values[k++]);
    d->uniqueRemove(index);
    r.data = d->encodeWithCalc(row);
    d->uniqueAdd(index);
    d->updated(d->cur);
}

// ---- packets ------------------------------------------------------------------

DataPacket ClientDataSet::toPacket() const
{
    checkActive();
    DataPacket p;
    std::vector<int> cols;
    for (int i = 0; i < fieldCount(); ++i) {
        const Field &f = field(i);
        if (f.kind() == FieldKind::Calculated || f.kind() == FieldKind::Lookup)
            continue;
        FieldDef def = f.def();
        // Stored values of any remaining kind travel as plain data, so the reader takes them as
        // they are and does not compute them.
        def.kind = FieldKind::Data;
        p.fields << def;
        cols.push_back(i);
    }
    for (const IndexDef &ix : d->indexDefs)
        if (ix.options.testFlag(IndexOption::Primary)) {
            p.primaryKey = ix.fields;
            break;
        }
    // Every live record in storage order, the pending changes merged.
    p.rows.reserve(d->recs.size());
    for (const Rec &r : d->recs) {
        // The test is whether the record lives, not whether it is in the view, so records the
        // filter hides are part of the packet.
        if (!d->isLive(r))
            continue;
        QVariantList row;
        row.reserve(qsizetype(cols.size()));
        for (int c : cols)
            row << d->layout.value(r.data.get(), c);
        p.rows.push_back(std::move(row));
    }
    return p;
}

void ClientDataSet::loadPacket(const DataPacket &packet)
{
    // Build everything aside first, so that a failure leaves the dataset as it was.
    FieldDefs defs = packet.fields;
    // Calculated and lookup fields are not in the packet, so the declared ones are added for the
    // handler to fill. If the packet has a field of that name, the packet's is used.
    for (const FieldDef &decl : d->declared)
        if (decl.kind != FieldKind::Data) {
            bool present = false;
            for (const FieldDef &f : defs)
                present = present || equalCase(f.name, decl.name);
            if (!present)
                defs << decl;
        }
    if (isActive())
        close();
    d->fire(beforeOpen);
    std::vector<std::vector<QVariant>> rows;
    rows.reserve(packet.rows.size());
    for (const QVariantList &r : packet.rows)
        rows.emplace_back(r.begin(), r.end());
    // Makes the packet's key a primary unique index, so posts on the loaded records are checked
    // for duplicates. A definition of that name already present is kept.
    if (!packet.primaryKey.isEmpty()) {
        bool known = false;
        for (const IndexDef &ix : d->indexDefs)
            known = known || equalCase(ix.name, QStringLiteral("DEFAULT_ORDER"));
        if (!known)
            d->indexDefs << IndexDef{QStringLiteral("DEFAULT_ORDER"), packet.primaryKey,
                                     IndexOption::Primary | IndexOption::Unique, QString(), QString()};
    }
    d->haveDerived = false;
    installRows(defs, rows);
    d->reset();
    d->moved();
    d->fire(afterOpen);
}

QByteArray ClientDataSet::saveToBytes(PacketFormat format) const
{
    return writeDataPacket(toPacket(), format);
}

void ClientDataSet::saveToFile(const QString &path, PacketFormat format) const
{
    writePacketFile(path, saveToBytes(format));
}

void ClientDataSet::loadFromBytes(const QByteArray &bytes, const QString &sourceName)
{
    // The bytes are read completely before loadPacket closes the dataset, so a failure in the
    // reading leaves the present records in place.
    const DataPacket packet = readDataPacket(bytes, sourceName);
    loadPacket(packet);
}

void ClientDataSet::loadFromFile(const QString &path)
{
    const QByteArray bytes = readPacketFile(path);
    loadFromBytes(bytes, path);
}

// ---- aggregates and random access ------------------------------------------------

QVariant ClientDataSet::aggregate(Aggregate kind, const QString &fieldName) const
{
    checkActive();
    const Field &f = fieldByName(fieldName);
    const int col = f.index();
    int count = 0;
    QVariant best;
    const std::uint8_t *bestRow = nullptr;
    // Starts with the field's own scale, or 0 for other types, so an empty sum of a Decimal field
    // with scale 2 still has two places.
    Decimal sum = Decimal::fromUnits(0, f.dataType() == FieldType::Decimal ? f.scale() : 0);
    double fsum = 0;
    // Goes over the view, so records the filter hides do not count, and an edit in progress enters
    // with its stored value.
    for (std::uint32_t index : d->view) {
        const std::uint8_t *row = d->recs[index].data.get();
        // Nulls are skipped before counting: of 10, null and 20 the count is 2 and the average 15,
        // not 10.
        if (d->layout.isNull(row, col))
            continue;
        ++count;
        if (kind == Aggregate::Min || kind == Aggregate::Max) {
            if (!bestRow) {
                // Only the row is remembered and compared in packed form; the value is decoded
                // once at the end.
                bestRow = row;
            } else {
                const int r = d->layout.compare(row, bestRow, col, false);
                if ((kind == Aggregate::Min && r < 0) || (kind == Aggregate::Max && r > 0))
                    bestRow = row;
            }
        } else if (kind == Aggregate::Sum || kind == Aggregate::Avg) {
            // Decimal and integer values are added exactly; Float has its own double total. Any
            // other type goes through int64.
            if (f.dataType() == FieldType::Decimal)
                sum += d->layout.decimal(row, col);
            else if (f.dataType() == FieldType::Float)
                fsum += d->layout.float64(row, col);
            else
                sum += Decimal::fromInt(d->layout.int64(row, col));
        }
    }
    switch (kind) {
    case Aggregate::Count:
        return count;
    case Aggregate::Min:
    case Aggregate::Max:
        // Without a single value there is no minimum or maximum and the result is invalid, whereas
        // a sum gives 0.
        return bestRow ? d->layout.value(bestRow, col) : QVariant();
    case Aggregate::Sum:
        if (f.dataType() == FieldType::Float)
            return fsum;
        return QVariant::fromValue(sum);
    case Aggregate::Avg:
        if (count == 0)
            return QVariant();
        if (f.dataType() == FieldType::Float)
            return fsum / count;
        // Keeps at least four places so that whole numbers do not lose the fraction: 1 and 2 sum
        // to 3 with scale 0, and 3 / 2 is taken with scale 4, giving 1.5.
        return QVariant::fromValue(sum.divided(Decimal(count), std::max(sum.scale(), 4)));
    }
    return best;
}

Decimal ClientDataSet::sumDecimal(const QString &fieldName) const
{
    const QVariant v = aggregate(Aggregate::Sum, fieldName);
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    // The sum of a Float field arrives as a double and is turned into a Decimal with six places.
    return Decimal::fromDouble(v.toDouble(), 6);
}

qint64 ClientDataSet::recordBytes() const
{
    // Adds up the packed rows of the records alone; the view, the unique maps and the backups are
    // not included.
    qint64 total = 0;
    for (const Rec &r : d->recs) {
        if (r.data)
            total += detail::RowLayout::sizeOf(r.data.get());
        if (r.original)
            total += detail::RowLayout::sizeOf(r.original.get());
    }
    return total;
}

QVariant ClientDataSet::valueAt(int row, int fieldIndex) const
{
    if (!isActive() || row < 0 || row >= int(d->view.size()))
        return QVariant();
    // The edited record shows what has been typed so far. Insert is left out because `cur` then
    // points at another, stored record, whose values must not be replaced by those of the new one.
    if (row == d->cur && (state() == DataSetState::Edit))
        return d->buffer[size_t(fieldIndex)];
    return d->layout.value(d->recs[d->view[size_t(row)]].data.get(), fieldIndex);
}

QString ClientDataSet::displayTextAt(int row, int fieldIndex) const
{
    const Field &f = field(fieldIndex);
    if (!f.displayFormatter)
        return valueToText(f.dataType(), valueAt(row, fieldIndex));
    // The formatter reads the field: show it the record at that row.
    if (row == d->cur || !isActive() || row < 0 || row >= int(d->view.size()))
        return f.displayText();
    // The formatter takes no row, so the record is shown to it as passesFilter does, through
    // `probeRow` and the Filter state. Both are put back before returning, also on an exception,
    // so callers see no change despite the const_cast.
    auto *self = const_cast<ClientDataSet *>(this);
    const DataSetState saved = state();
    // Changing the state during an edit or a calculation would hide the buffer in use, so then the
    // other rows are shown as plain text, without the formatter.
    if (saved != DataSetState::Browse)
        return valueToText(f.dataType(), valueAt(row, fieldIndex));
    self->d->probeRow = d->recs[d->view[size_t(row)]].data.get();
    self->setState(DataSetState::Filter);
    QString text;
    try {
        text = f.displayText();
    } catch (...) {
        self->d->probeRow = nullptr;
        self->setState(saved);
        throw;
    }
    self->d->probeRow = nullptr;
    self->setState(saved);
    return text;
}

// ---- cells -------------------------------------------------------------------------

QVariant ClientDataSet::readCell(int fieldIndex) const
{
    // The state decides where a value lives: in the buffer while a record is edited or calculated,
    // in the probed row during a filter test, and otherwise in the packed row under the cursor.
    switch (state()) {
    case DataSetState::Inactive:
        throw DataSetError(messages::closedDataSet());
    case DataSetState::Edit:
    case DataSetState::Insert:
    case DataSetState::CalcFields:
        return d->buffer[size_t(fieldIndex)];
    case DataSetState::Filter:
        return d->probeRow ? d->layout.value(d->probeRow, fieldIndex) : QVariant();
    case DataSetState::Browse: {
        const std::uint8_t *row = d->currentRow();
        return row ? d->layout.value(row, fieldIndex) : QVariant();
    }
    }
    return QVariant();
}

bool ClientDataSet::cellIsNull(int fieldIndex) const
{
    switch (state()) {
    case DataSetState::Inactive:
        throw DataSetError(messages::closedDataSet());
    case DataSetState::Browse: {
        const std::uint8_t *row = d->currentRow();
        // Asks the layout for the null mark alone, so no value is decoded. Having no current
        // record counts as null.
        return !row || d->layout.isNull(row, fieldIndex);
    }
    case DataSetState::Filter:
        return !d->probeRow || d->layout.isNull(d->probeRow, fieldIndex);
    default: {
        const QVariant &v = d->buffer[size_t(fieldIndex)];
        return !v.isValid() || v.isNull();
    }
    }
}

qint64 ClientDataSet::readInt64(int fieldIndex) const
{
    // In Browse the number is taken straight from the packed row, without a QVariant in between;
    // readString and readDecimal do the same. The other states need readCell to choose the source.
    if (state() == DataSetState::Browse) {
        const std::uint8_t *row = d->currentRow();
        return row ? d->layout.int64(row, fieldIndex) : 0;
    }
    return readCell(fieldIndex).toLongLong();
}

QString ClientDataSet::readString(int fieldIndex) const
{
    if (state() == DataSetState::Browse) {
        const std::uint8_t *row = d->currentRow();
        return row ? d->layout.string(row, fieldIndex) : QString();
    }
    return readCell(fieldIndex).toString();
}

Decimal ClientDataSet::readDecimal(int fieldIndex) const
{
    if (state() == DataSetState::Browse) {
        const std::uint8_t *row = d->currentRow();
        return row ? d->layout.decimal(row, fieldIndex) : Decimal();
    }
    return DataSet::readDecimal(fieldIndex);
}

QVariant ClientDataSet::readOldCell(int fieldIndex) const
{
    checkActive();
    if (state() == DataSetState::Insert)
        return QVariant();
    if (d->cur < 0)
        return QVariant();
    const Rec &r = d->recs[d->view[size_t(d->cur)]];
    // A record without `original` has not changed, so its stored row is the old one. This also
    // holds during its first edit, as the new values are still in the buffer.
    const std::uint8_t *row = r.original ? r.original.get() : r.data.get();
    return d->layout.value(row, fieldIndex);
}

void ClientDataSet::writeCell(int fieldIndex, const QVariant &storageValue)
{
    const DataSetState st = state();
    // While calculating, only fields that are not Data may be set; while editing, the calculated
    // and lookup fields are closed instead. In any other state there is no buffer to write to.
    if (st == DataSetState::CalcFields) {
        if (field(fieldIndex).kind() == FieldKind::Data)
            throw DataSetError(messages::notEditing());
    } else if (st != DataSetState::Edit && st != DataSetState::Insert) {
        throw DataSetError(messages::notEditing());
    } else if (field(fieldIndex).kind() == FieldKind::Calculated || field(fieldIndex).kind() == FieldKind::Lookup) {
        // Only the calc handler sets these.
        throw DataSetError(messages::fieldReadOnly(field(fieldIndex).displayName()));
    }
    QVariant &cell = d->buffer[size_t(fieldIndex)];
    if (st != DataSetState::CalcFields) {
        // Validity is compared first, so that giving a value to an empty field counts as a change,
        // as does emptying one. Writing the same value again leaves the flag alone.
        const bool same = (cell.isValid() == storageValue.isValid()) && cell == storageValue;
        if (!same)
            d->changed[size_t(fieldIndex)] = true;
    }
    cell = storageValue;
    // Values set during a calculation are not announced, as their record is not stored yet; the
    // step that stores it sends the signal.
    if (st != DataSetState::CalcFields)
        d->updated(d->cur);
}

} // namespace kvo::data
