// Fetching a wide table into a client dataset and walking it, beside a
// plain QSqlQuery loop over the same statement.
//   bench_dataset [rows]   (default 300000)
// Creates a fresh database in a temporary folder with isql-fb.

#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/RowStore.h"
#include "core/data/SqlQuery.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>
#include <ctime>

using namespace kvo::data;

namespace {

// The script main() feeds to isql-fb, with %1 replaced by the row count, so the IDs run from 0 to
// count - 1. SET TERM changes the terminator to ^ because the semicolons inside the block would
// otherwise end the statement early. The values follow from the ID: row 8 gets EMPRESA 2, FICHA 24
// and VALOR 8 * 1.25 + 0.01 = 10.01. PAGAMENTO is NULL in every row, so the loops also meet nulls.
const char *kTable = R"(
CREATE TABLE WIDE (
  ID INTEGER NOT NULL PRIMARY KEY, EMPRESA INTEGER, FICHA INTEGER, CONTA VARCHAR(20), HISTORICO VARCHAR(80),
  NOME VARCHAR(60), CNPJ VARCHAR(18), FONTE VARCHAR(10), TIPO CHAR(1), SITUACAO VARCHAR(2),
  VALOR NUMERIC(15,2), ANULADO NUMERIC(15,2), PAGO NUMERIC(15,2), SALDO NUMERIC(15,2), RETIDO NUMERIC(15,2),
  DATA DATE, VENCIMENTO DATE, PAGAMENTO DATE, EXERCICIO SMALLINT, SEQ INTEGER);
COMMIT;
SET TERM ^ ;
EXECUTE BLOCK AS
  DECLARE I INTEGER = 0;
BEGIN
  WHILE (I < %1) DO BEGIN
    INSERT INTO WIDE VALUES (:I, MOD(:I, 7) + 1, :I * 3, '3.3.90.39.' || MOD(:I, 100),
      'EMPENHO DE DESPESA COM SERVIÇOS DE TERCEIROS Nº ' || :I, 'FORNECEDOR AÇÃO LTDA ' || MOD(:I, 997),
      '12.345.678/0001-' || MOD(:I, 90), '1.500.' || MOD(:I, 10), 'O', 'A', MOD(:I, 100000) * 1.25 + 0.01,
      MOD(:I, 13) * 0.5, MOD(:I, 1000) * 2.75, 12345.67, 0.01, DATEADD(MOD(:I, 365) DAY TO DATE '2024-01-01'),
      DATEADD(MOD(:I, 30) DAY TO DATE '2024-06-01'), NULL, 2024, :I);
    I = I + 1;
  END
END^
SET TERM ; ^
COMMIT;
)";

// Shared by all the loops, so that they are compared on the same statement and row order.
const char *kSelect = "SELECT * FROM WIDE ORDER BY ID";

// The shortest open seen over all calls of dataSetLoop, kept apart because Result carries only the
// total. The huge start value lets the first measure replace it.
double openSeconds = 1e9;

// CPU time of this thread: the embedded engine works in the caller's
// thread, and the figure is less disturbed by other work on the machine.
class CpuTimer
{
public:
    void start() { m_start = now(); }
    qint64 nsecsElapsed() const { return now() - m_start; }

private:
    static qint64 now()
    {
        timespec ts;
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        // Seconds and nanoseconds are joined in 64 bits: 2 s and 5 ns give 2000000005.
        return qint64(ts.tv_sec) * 1000000000 + ts.tv_nsec;
    }
    qint64 m_start = 0;
};

// One loop's time and a count of the values it read. The count makes the loop use each value and
// is no hash of the contents. The large initial time means that any real measure beats it.
struct Result
{
    double seconds = 1e9;
    qint64 checksum = 0;
};

// Counts the values that are not null. With PAGAMENTO always NULL, a row adds 19 of its 20
// columns, so 300000 rows give 5700000.
Result plainLoop(const QString &connectionName)
{
    Result best;
    {
        CpuTimer t;
        t.start();
        qint64 sum = 0;
        {
            // The inner scope destroys the query before the clock is read, so its clean-up is part
            // of the measured time.
            QSqlQuery q(QSqlDatabase::database(connectionName));
            // Must be set before exec(): the driver then need not keep rows already passed, and
            // the loop measures fetching without a cache of its own.
            q.setForwardOnly(true);
            // Keeps the digits of the NUMERIC columns exact instead of passing them through a
            // double.
            q.setNumericalPrecisionPolicy(QSql::HighPrecision);
            q.exec(QString::fromLatin1(kSelect));
            const int n = q.record().count();
            while (q.next()) {
                for (int i = 0; i < n; ++i) {
                    const QVariant v = q.value(i);
                    sum += v.isNull() ? 0 : 1;
                }
            }
        }
        const double s = t.nsecsElapsed() / 1e9;
        if (s < best.seconds)
            best = {s, sum};
    }
    return best;
}

// Walks the statement through SqlQuery and prints open and fetch apart; the time returned covers
// both together, as plainLoop's does.
double sqlQueryLoop(Connection &conn)
{
    CpuTimer t;
    t.start();
    SqlQuery q(&conn, QString::fromLatin1(kSelect));
    q.open();
    const double opened = t.nsecsElapsed() / 1e9;
    // One vector serves every row, so the loop does not build a new one each time.
    std::vector<QVariant> v;
    qint64 n = 0;
    while (q.fetchRow(v))
        ++n;
    std::printf("  SqlQuery: open %.3f s, fetch loop %.3f s (%lld rows)\n", opened, t.nsecsElapsed() / 1e9 - opened,
                static_cast<long long>(n));
    return t.nsecsElapsed() / 1e9;
}

// The layer's own cost per row, apart from the driver and the engine:
// packing one fetched row into a record, many times over.
double packingMicroseconds(Connection &conn, int rows)
{
    SqlQuery q(&conn, QString::fromLatin1(kSelect));
    q.open();
    std::vector<FieldType> types;
    std::vector<int> scales;
    // The layout is built from the type and scale of each column, in column order, and has to
    // exist before encode() is called.
    for (int i = 0; i < q.fieldCount(); ++i) {
        types.push_back(q.field(i).dataType());
        scales.push_back(q.field(i).scale());
    }
    detail::RowLayout layout;
    layout.build(types, scales);
    std::vector<QVariant> values;
    // A single row is enough: the query is closed before the clock starts, so neither the driver
    // nor the engine works during the timed loop.
    q.fetchRow(values);
    q.close();
    // Declared before `packed` and therefore destroyed after it, so the arena outlives the records
    // made with it.
    detail::RowArena arena;
    std::vector<detail::RowPtr> packed;
    // Reserving up front keeps the growth of the vector out of the timing.
    packed.reserve(size_t(rows));
    CpuTimer t;
    t.start();
    for (int i = 0; i < rows; ++i)
        packed.push_back(layout.encode(values.data(), &arena));
    // Nanoseconds over 1e3 are microseconds, then shared among the rows: 600000000 ns for 300000
    // rows is 2.00 us.
    return t.nsecsElapsed() / 1e3 / rows;
}

// Opens the dataset and walks it to the end under one clock, so the open time noted on the way is
// a part of the total. The record bytes and row count go out through the pointers, which must not
// be null.
Result dataSetLoop(Connection &conn, qint64 *bytes, int *rows)
{
    Result best;
    {
        ClientDataSet cds;
        cds.setConnection(&conn);
        cds.setCommandText(QString::fromLatin1(kSelect));
        CpuTimer t;
        t.start();
        cds.open();
        openSeconds = std::min(openSeconds, t.nsecsElapsed() / 1e9);
        qint64 sum = 0;
        const int n = cds.fieldCount();
        // The field pointers are collected once after open() and used for every record, which
        // keeps the lookup by index out of the walk.
        std::vector<Field *> fields;
        for (int i = 0; i < n; ++i)
            fields.push_back(&cds.field(i));
        for (cds.first(); !cds.eof(); cds.next()) {
            for (Field *f : fields) {
                if (f->isNull())
                    continue;
                // Each value is read through the accessor of its own type, so the conversion from
                // the packed record is measured too. A zero decimal adds nothing here, while
                // plainLoop counts it as a value that is not null, so the two checksums printed at
                // the end need not be equal.
                switch (f->dataType()) {
                case FieldType::String:
                case FieldType::FixedChar:
                    sum += f->asString().isEmpty() ? 0 : 1;
                    break;
                case FieldType::Decimal:
                    sum += f->asDecimal().isZero() ? 0 : 1;
                    break;
                case FieldType::Date:
                    sum += f->asDate().isValid() ? 1 : 0;
                    break;
                default:
                    sum += f->asLargeInt() == -1 ? 0 : 1;
                    break;
                }
            }
        }
        const double s = t.nsecsElapsed() / 1e9;
        if (s < best.seconds)
            best = {s, sum};
        *bytes = cds.recordBytes();
        *rows = cds.recordCount();
    }
    return best;
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    const int rows = argc > 1 ? QString::fromLocal8Bit(argv[1]).toInt() : 300000;
    QTemporaryDir dir(QDir::tempPath() + QStringLiteral("/kvo-bench-XXXXXX"));
    const QString lock = dir.path() + QStringLiteral("/lock");
    QDir().mkpath(lock);
    // Set before the engine is first used, so its lock files go to the temporary folder; the
    // isql-fb process started below inherits the setting.
    qputenv("FIREBIRD_LOCK", lock.toLocal8Bit());
    const QString path = dir.path() + QStringLiteral("/BENCH.FDB");

    std::printf("creating %d rows of a 20-column table...\n", rows);
    QProcess isql;
    // The script is sent as UTF-8 while the database stores WIN1252, so the engine converts the
    // accented letters and keeps each in one byte.
    isql.start(QStringLiteral("isql-fb"), {QStringLiteral("-q"), QStringLiteral("-ch"), QStringLiteral("UTF8"),
                                           QStringLiteral("-user"), QStringLiteral("SYSDBA")});
    isql.write(
        QStringLiteral("CREATE DATABASE '%1' PAGE_SIZE 8192 DEFAULT CHARACTER SET WIN1252;\n").arg(path).toUtf8());
    isql.write(QString::fromUtf8(kTable).arg(rows).toUtf8());
    // The end of input is what makes isql-fb finish; without it the wait below, which has no time
    // limit, would not return.
    isql.closeWriteChannel();
    isql.waitForFinished(-1);
    if (isql.exitCode() != 0) {
        std::fprintf(stderr, "isql-fb failed: %s\n", isql.readAllStandardError().constData());
        return 1;
    }

    ConnectionSettings s;
    s.databaseName = path;
    s.userName = QStringLiteral("SYSDBA");
    Connection conn(s);
    conn.open();

    // A second argument picks what runs: "compare", "plain", "query", or any other word for the
    // dataset loop. Each of these returns before the full report.
    const QString only = argc > 2 ? QString::fromLocal8Bit(argv[2]) : QString();
    if (!only.isEmpty()) {
        // One loop alone, for profilers.
        if (only == QLatin1String("compare")) {
            double bp = 1e9, bq = 1e9;
            for (int run = 0; run < 5; ++run) {
                bp = std::min(bp, plainLoop(conn.connectionName()).seconds);
                bq = std::min(bq, sqlQueryLoop(conn));
            }
            // Both figures are the best of five, and a ratio above 1 means SqlQuery took longer:
            // 0.60 s against 0.50 s prints 1.20.
            std::printf("plain %.3f  SqlQuery fetch %.3f  ratio %.2f\n", bp, bq, bq / bp);
            return 0;
        }
        for (int run = 0; run < 3; ++run) {
            // Needed only to receive the sizes dataSetLoop writes; they are not printed in this
            // mode.
            qint64 b = 0;
            int f = 0;
            if (only == QLatin1String("plain"))
                std::printf("plain %.3f s\n", plainLoop(conn.connectionName()).seconds);
            else if (only == QLatin1String("query"))
                sqlQueryLoop(conn);
            else
                std::printf("dataset %.3f s\n", dataSetLoop(conn, &b, &f).seconds);
        }
        return 0;
    }
    // Warm the engine's page cache once, then alternate the two loops and
    // keep the best of five runs of each (the machine is shared).
    plainLoop(conn.connectionName());
    Result plain;
    Result cds;
    qint64 bytes = 0;
    int fetched = 0;
    // Alternating the loops spreads a slow spell of the machine over both. `bytes` and `fetched`
    // are overwritten by each run, which is harmless since the table does not change.
    for (int run = 0; run < 5; ++run) {
        const Result p = plainLoop(conn.connectionName());
        if (p.seconds < plain.seconds)
            plain = p;
        const Result c = dataSetLoop(conn, &bytes, &fetched);
        if (c.seconds < cds.seconds)
            cds = c;
    }

    // The values themselves: integers 4 bytes (SMALLINT 2), NUMERIC 8,
    // dates 4, texts one byte a character.
    const qint64 valueBytes =
        conn.selectValue(QStringLiteral("SELECT SUM(4 + 4 + 4 + CHAR_LENGTH(CONTA) + CHAR_LENGTH(HISTORICO) + "
                                        "CHAR_LENGTH(NOME) + CHAR_LENGTH(CNPJ) + CHAR_LENGTH(FONTE) + 1 + "
                                        "CHAR_LENGTH(SITUACAO) + 5 * 8 + 2 * 4 + 2 + 4) FROM WIDE"),
                         {})
            .toLongLong();

    std::printf("rows fetched:             %d\n", fetched);
    std::printf("(CPU time of the fetching thread, best of five alternating runs)\n");
    // Rows per second come from the best run: 300000 rows in 0.5 s print as 600000.
    std::printf("plain QSqlQuery loop:     %.3f s  %.0f rows/s\n", plain.seconds, rows / plain.seconds);
    std::printf("client dataset open+walk: %.3f s  %.0f rows/s\n", cds.seconds, rows / cds.seconds);
    std::printf("  of which open (fetch):  %.3f s\n", openSeconds);
    std::printf("ratio dataset / plain:    %.2f\n", cds.seconds / plain.seconds);
    std::printf("plain loop per row:       %.2f us\n", plain.seconds * 1e6 / rows);
    // Runs its own query here, after the alternating runs, so it does not disturb their times.
    std::printf("packing one row alone:    %.2f us\n", packingMicroseconds(conn, rows));
    std::printf("bytes per row (packed):   %.1f\n", double(bytes) / fetched);
    // The sum counts 2 * 4 bytes for DATA and VENCIMENTO and nothing for PAGAMENTO, which holds no
    // value in any row.
    std::printf("bytes per row (values):   %.1f\n", double(valueBytes) / rows);
    std::printf("checksums:                %lld %lld\n", static_cast<long long>(plain.checksum),
                static_cast<long long>(cds.checksum));
    // Closed while the temporary folder still exists; `dir` was declared before `conn`, so the
    // folder is removed only after the connection object is gone.
    conn.close();
    return 0;
}
