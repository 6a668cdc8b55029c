/*
 * Builds the test database and hands out connections to it. The schema goes in through isql before
 * the connection object exists, and the later isql helpers close that connection before each run,
 * because the embedded engine lets one process at a time hold the file. Counting rows is built on
 * reading a single value, so both follow the same close, run and trim path.
 */
#include "tests/data/DataFixture.h"

#include <QRegularExpression>

namespace kvo::test {

namespace {
// SET TERM changes the terminator to ^ while the trigger is created, because its body contains
// semicolons that would otherwise cut the statement short. The trigger runs before the insert and
// fills in a missing key from the generator and a missing DB with -1. The quotes around "Pk_valor"
// keep its mixed case. The grants are needed because the tables belong to the user isql runs as,
// not to the one the tests connect with.
const char *kSchema = R"(
CREATE TABLE KVO_PESSOA (
  EMPRESA INTEGER NOT NULL,
  CODIGO INTEGER NOT NULL,
  NOME VARCHAR(60) NOT NULL,
  SIGLA CHAR(5),
  VALOR NUMERIC(15,2),
  GRANDE NUMERIC(18,4),
  TAXA DOUBLE PRECISION,
  NASC DATE,
  HORA TIME,
  CRIADO TIMESTAMP,
  ATIVO CHAR(1) DEFAULT 'S',
  OBS BLOB SUB_TYPE TEXT,
  FOTO BLOB SUB_TYPE 0,
  PEQ SMALLINT,
  BIG BIGINT,
  CONSTRAINT PK_KVO_PESSOA PRIMARY KEY (EMPRESA, CODIGO)
);
CREATE TABLE KVO_FILHO (
  ID INTEGER NOT NULL PRIMARY KEY,
  EMPRESA INTEGER,
  CODIGO INTEGER,
  CONSTRAINT FK_KVO_FILHO_PESSOA FOREIGN KEY (EMPRESA, CODIGO) REFERENCES KVO_PESSOA (EMPRESA, CODIGO)
);
CREATE TABLE KVO_DESPESA (
  PK_DESPESA INTEGER NOT NULL,
  DB INTEGER NOT NULL,
  HISTORICO VARCHAR(40) NOT NULL,
  "Pk_valor" INTEGER NOT NULL,
  CONSTRAINT PK_KVO_DESPESA PRIMARY KEY (PK_DESPESA)
);
CREATE UNIQUE INDEX IXU_KVO_DESPESA_DB ON KVO_DESPESA (DB, HISTORICO);
CREATE GENERATOR GEN_KVO_DESPESA;
SET TERM ^ ;
CREATE TRIGGER KVO_DESPESA_BI FOR KVO_DESPESA BEFORE INSERT AS
BEGIN
  IF (NEW.PK_DESPESA IS NULL) THEN NEW.PK_DESPESA = GEN_ID(GEN_KVO_DESPESA, 1);
  IF (NEW.DB IS NULL) THEN NEW.DB = -1;
END^
SET TERM ; ^
GRANT ALL ON KVO_PESSOA TO USER QTMQIRA8;
GRANT ALL ON KVO_FILHO TO USER QTMQIRA8;
GRANT ALL ON KVO_DESPESA TO USER QTMQIRA8;
GRANT USAGE ON GENERATOR GEN_KVO_DESPESA TO USER QTMQIRA8;
)";
} // namespace

void DataFixture::SetUp()
{
    db.execIsql(QString::fromUtf8(kSchema));
    conn = std::make_unique<data::Connection>(settings());
}

void DataFixture::TearDown()
{
    // Lets go of the database file before the members, `db` among them, are destroyed.
    conn.reset();
}

data::ConnectionSettings DataFixture::settings() const
{
    data::ConnectionSettings s;
    s.databaseName = db.path();
    s.userName = TestDatabase::user();
    s.password = TestDatabase::password();
    return s;
}

void DataFixture::isql(const QString &sql) const
{
    // Closing ends any open result or transaction of `conn`, so callers finish those first. The
    // object itself stays and can be used again.
    if (conn)
        conn->close();
    db.execIsql(sql);
}

QString DataFixture::isqlValue(const QString &sql) const
{
    if (conn)
        conn->close();
    // With headings off isql prints the value alone. Trimming removes the line breaks around it,
    // and also blanks that belong to a CHAR value.
    const QString out = db.queryIsql(QStringLiteral("SET HEADING OFF;\n") + sql);
    return out.trimmed();
}

int DataFixture::countRows(const QString &table, const QString &where) const
{
    QString sql = QStringLiteral("SELECT COUNT(*) FROM ") + table;
    // `where` is the bare condition, without the keyword; it and the table name go into the
    // statement as they are.
    if (!where.isEmpty())
        sql += QStringLiteral(" WHERE ") + where;
    return isqlValue(sql + u';').toInt();
}

} // namespace kvo::test
