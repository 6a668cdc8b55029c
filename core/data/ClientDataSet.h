#pragma once

#include "core/data/DataPacket.h"
#include "core/data/DataSet.h"
#include "core/data/Params.h"
#include "core/data/Provider.h"

#include <QFlags>
#include <QString>
#include <QVariant>

#include <functional>
#include <memory>
#include <vector>

namespace kvo::data {

class Connection;
class DataError;
class DatabaseError;

enum class LocateOption : unsigned {
    None = 0,
    CaseInsensitive = 0x1,
    PartialKey = 0x2, ///< a text value matches the start of the field's text
};
Q_DECLARE_FLAGS(LocateOptions, LocateOption)
Q_DECLARE_OPERATORS_FOR_FLAGS(LocateOptions)

/// State of the current record against the data it was read with.
enum class UpdateStatus { Unmodified, Modified, Inserted, Deleted };

/// What a post-error handler decides.
enum class DataAction {
    Fail,  ///< the error goes on to the caller (default)
    Abort, ///< silent: the operation stops without a message (empty DataSetError)
    Retry, ///< try the post again (the handler fixed the record)
};

/// What a reconcile handler decides for a change the database refused.
enum class ReconcileAction {
    Skip,    ///< keep the change pending (default)
    Correct, ///< keep the change pending, to be corrected and applied again
    Cancel,  ///< drop the change: the record goes back to its old values
    Abort,   ///< keep the change and stop reporting further failures
};

/// Position of a record that stays valid while the record exists.
using Bookmark = qint64;

/// Aggregates over the records in view (filter applied).
enum class Aggregate { Sum, Count, Min, Max, Avg };

/// An in-memory table with typed fields, a cursor, indexes, filters, a
/// change log and data packets. Filled from a Provider (SQL dataset feeding
/// a provider feeding a client dataset), from a data packet, or created
/// empty at run time from field definitions. Pending changes go to the
/// database with applyUpdates().
///
/// Convenience for data modules:
/// \code
///   ClientDataSet cds;
///   cds.setConnection(&conn);              // own SqlQuery + Provider
///   cds.setCommandText("SELECT * FROM RESPONSAVEIS WHERE EMPRESA = :EMPRESA");
///   cds.setParam("EMPRESA", 1);
///   cds.open();
///   cds.edit(); cds.fieldByName("NOME").setAsString(u"JOSÉ"_s); cds.post();
///   if (cds.applyUpdates(-1) == 0) ...
/// \endcode
/// Rows are stored compactly (one packed byte block per record), so large
/// results cost little more than their values.
class ClientDataSet : public DataSet
{
    Q_OBJECT
public:
    explicit ClientDataSet(QObject *parent = nullptr);
    ~ClientDataSet() override;

    // ---- Source -------------------------------------------------------
    /// Reads and writes through this provider (not owned).
    void setProvider(Provider *provider);
    Provider *provider() const;
    /// Creates an own SqlQuery and Provider on this connection.
    void setConnection(Connection *connection);
    /// The statement sent through the provider (when the provider allows
    /// it); empty = the provider's query's own statement.
    QString commandText() const;
    void setCommandText(const QString &sql);
    Params &params();
    ClientDataSet &setParam(const QString &name, const QVariant &value);
    /// A packet file that open() loads when there is no provider.
    QString fileName() const;
    void setFileName(const QString &path);

    // ---- Structure ----------------------------------------------------
    /// Definitions used by createDataSet().
    FieldDefs &fieldDefs();
    /// Creates the table empty from fieldDefs() (and declared fields) and opens it.
    void createDataSet();
    /// Declares a field before opening: a calculated, internal calculated or
    /// lookup field, or a data field whose settings (label, required, read
    /// only, range) hold whatever the source. A declared data field that the
    /// source lacks raises "<name>: Field 'X' not found"; one of another type
    /// "Field 'X' is not of the expected type".
    Field &addField(const FieldDef &def);
    /// Removes every declared field (the dataset must be closed).
    void clearDeclaredFields();
    IndexDefs &indexDefs();
    void addIndex(const IndexDef &index);
    /// Orders the cursor by these fields ("A;B", ascending, case-sensitive);
    /// empty = the order the records were read or added in.
    void setIndexFieldNames(const QString &fields);
    QString indexFieldNames() const;
    /// Orders the cursor by the index of that name from indexDefs().
    void setIndexName(const QString &name);
    QString indexName() const;

    // ---- Opening --------------------------------------------------------
    void open() override;
    void close() override;
    /// Reads the data again from the provider (pending changes are
    /// dropped), keeping the current record when it is still there.
    void refresh();
    /// Deletes every record without logging (the dataset stays open).
    void emptyDataSet();

    // ---- Cursor ---------------------------------------------------------
    void first() override;
    void next() override;
    void prior();
    void last();
    /// Moves by n records (negative = backwards); returns the distance moved.
    int moveBy(int distance);
    bool eof() const override;
    bool bof() const;
    bool isEmpty() const override;
    /// Records in view (filter applied).
    int recordCount() const;
    /// Position of the current record in view, from 1 (0 when none).
    int recNo() const;
    void setRecNo(int recNo);
    /// Moves to the first record whose fields ("A;B") equal the values.
    bool locate(const QString &fields, const QVariantList &values, LocateOptions options = {});
    bool locate(const QString &field, const QVariant &value, LocateOptions options = {});
    /// The result fields' value(s) of the first record matching the key,
    /// without moving; an invalid QVariant when none matches (a list when
    /// several result fields are asked).
    QVariant lookupValue(const QString &keyFields, const QVariantList &keyValues, const QString &resultFields) const;
    Bookmark bookmark() const;
    bool bookmarkValid(Bookmark bookmark) const;
    void gotoBookmark(Bookmark bookmark);
    /// Model and binding updates are held while disabled (nested).
    void disableControls();
    void enableControls();
    bool controlsDisabled() const;

    // ---- Editing --------------------------------------------------------
    void append();
    void insert();
    void edit();
    void post();
    void cancel();
    void deleteRecord();
    /// Posts a pending edit or insert.
    void checkBrowseMode();
    /// Appends and posts one record with these values in field order.
    void appendRecord(const QVariantList &values);
    /// True when the record being edited has a changed field.
    bool modified() const;

    // ---- Filter ---------------------------------------------------------
    /// A predicate over the record under test (read its fields through the
    /// dataset). Never SQL text: a search text holding a quote is just a value.
    void setFilter(std::function<bool(const ClientDataSet &)> predicate);
    void setFiltered(bool on);
    bool filtered() const;

    // ---- Change log -----------------------------------------------------
    /// Whether changes are logged (on by default; off for local tables that
    /// are only saved to packets).
    bool logChanges() const;
    void setLogChanges(bool on);
    /// Records with a pending change.
    int changeCount() const;
    /// Pending changes become the data.
    void mergeChangeLog();
    /// Drops every pending change.
    void cancelUpdates();
    /// Drops the pending change of the current record.
    void revertRecord();
    UpdateStatus updateStatus() const;
    /// Writes the pending changes through the provider inside one
    /// transaction (the connection's open one, or one of its own) and
    /// returns the number of failed changes. maxErrors -1 = no limit; when
    /// more than maxErrors fail, an own transaction is rolled back and
    /// nothing is marked applied. Each failed change is reported to
    /// onReconcileError with the database's text. Inside a caller's
    /// transaction the applied changes are settled when that transaction
    /// commits, and come back as pending when it rolls back.
    int applyUpdates(int maxErrors = -1);
    /// Reads the current record again from the database by its key.
    void refreshRecord();

    // ---- Data packets ---------------------------------------------------
    /// Writes the records (pending changes merged into the packet) to a file
    /// whole or not at all.
    void saveToFile(const QString &path, PacketFormat format = PacketFormat::Binary) const;
    QByteArray saveToBytes(PacketFormat format = PacketFormat::Binary) const;
    /// Replaces fields and records by the packet's (either form). On error
    /// the dataset keeps what it had; PacketError names the file.
    void loadFromFile(const QString &path);
    void loadFromBytes(const QByteArray &bytes, const QString &sourceName = QString());
    /// The records in view as a packet.
    DataPacket toPacket() const;
    void loadPacket(const DataPacket &packet);

    // ---- Aggregates and random access -----------------------------------
    QVariant aggregate(Aggregate kind, const QString &fieldName) const;
    /// Sum of a Decimal field (exact), over the records in view.
    Decimal sumDecimal(const QString &fieldName) const;
    /// Value of a field of the record at a view position (from 0) without
    /// moving the cursor.
    QVariant valueAt(int row, int fieldIndex) const;
    /// displayText of a field at a view position.
    QString displayTextAt(int row, int fieldIndex) const;
    /// View position of the current record (from 0; -1 when none).
    int currentRow() const;
    /// Bytes held by the packed records (values, null marks and the block
    /// sizes; not the allocator's own bookkeeping).
    qint64 recordBytes() const;

    // ---- Events -----------------------------------------------------------
    using Handler = std::function<void(ClientDataSet &)>;
    Handler beforeOpen, afterOpen, beforeClose, afterClose;
    Handler beforeInsert, afterInsert, beforeEdit, afterEdit;
    Handler beforePost, afterPost, beforeCancel, afterCancel;
    Handler beforeDelete, afterDelete, beforeScroll, afterScroll;
    /// Sets the defaults of a new record (append/insert).
    Handler onNewRecord;
    /// Sets calculated and lookup-like fields of the record being calculated
    /// (run when records are read, added or posted).
    Handler onCalcFields;
    /// A post that failed (required field, key violation, a handler's error).
    std::function<void(ClientDataSet &, const DataError &, DataAction &)> onPostError;
    /// A change the database refused during applyUpdates(); the dataset is
    /// positioned on the record when it is in view.
    std::function<void(ClientDataSet &, const DatabaseError &, UpdateKind, const DeltaRecord &, ReconcileAction &)>
        onReconcileError;

signals:
    /// At the start of post(), before beforePost: data-aware controls write
    /// their pending text into the fields.
    void aboutToPost();
    /// The records or their order changed wholesale (open, close, filter,
    /// index, insert, delete, apply).
    void recordsReset();
    /// Values of the record at a view position changed.
    void recordUpdated(int row);
    /// The cursor moved to another record (view position, -1 when none).
    void currentChanged(int row);

protected:
    QVariant readCell(int fieldIndex) const override;
    bool cellIsNull(int fieldIndex) const override;
    QVariant readOldCell(int fieldIndex) const override;
    void writeCell(int fieldIndex, const QVariant &storageValue) override;
    qint64 readInt64(int fieldIndex) const override;
    QString readString(int fieldIndex) const override;
    Decimal readDecimal(int fieldIndex) const override;

private:
    friend class Provider;
    void checkBrowseModeIfActive();
    void installRows(const FieldDefs &defs, std::vector<std::vector<QVariant>> &rows);
    void insertRecordAt(int position);
    void postOnce();
    void refilter();
    struct Private;
    std::unique_ptr<Private> d;
};

} // namespace kvo::data
