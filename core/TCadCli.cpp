/*
 * Loads the client record from CADCLI and builds the base-number condition for SQL statements.
 * Construction and refreshConnection share one path: set the base, open the connection if the base
 * allows it, announce the base to the database, then load the row. The load itself calls FiltraDB,
 * which through DB and EstruturaDB may first query VERSAO. A failed load has two fallbacks: adding
 * columns, then selecting just the columns that exist.
 */
#include "core/TCadCli.h"

#include "core/Tdm.h"
#include "core/data/Connection.h"
#include "core/data/DataErrors.h"
#include "core/data/SqlQuery.h"

namespace kvo {

TCadCli::TCadCli(data::Connection *conexao, int db)
    : m_conexao(conexao)
    , m_query(std::make_unique<data::SqlQuery>(conexao))
{
    refreshConnection(db);
}

TCadCli::~TCadCli()
{
    m_query->close();
}

void TCadCli::refreshConnection(int db)
{
    m_db = db;
    // A negative base never opens the connection itself, and resetting the script number makes
    // EstruturaDB ask the database again.
    if (db < 0)
        m_nroscript = -1;
    else if (!m_conexao->isOpen())
        m_conexao->open();
    if (m_conexao->isOpen()) {
        setContextoDB(m_conexao);
        CarregaCadastro();
    }
}

void TCadCli::setContextoDB(data::Connection *conexao)
{
    if (!conexao || !conexao->isOpen())
        return;
    try {
        conexao->execute(QStringLiteral("EXECUTE PROCEDURE SET_CONTEXTO(:NOME, :VALOR)"),
                         data::Params{{QStringLiteral("NOME"), QStringLiteral("_DB")},
                                      {QStringLiteral("VALOR"), QString::number(m_db)}});
    } catch (const std::exception &) {
        // An accounting database without the procedure works without it.
    }
}

// Fills the public fields from the first row; with a closed connection or no row they keep their
// former values.
void TCadCli::CarregaCadastro()
{
    if (!m_conexao->isOpen())
        return;
    const QString sql =
        QStringLiteral("SELECT EST, MEXER, CGC, SEMXML, CLNT1, CICLO_PPA, CONTROLE_RESERVA, CID, ENDERE, "
                       "PCASP, CIDADE_IBGE FROM CADCLI") +
        FiltraDB(QString(), QStringLiteral("WHERE"));
    m_query->setSql(sql);
    try {
        m_query->open();
    } catch (const data::DatabaseError &) {
        // An older database lacks a column: add them and try once more.
        static const char *const alteracoes[] = {
            "ALTER TABLE CADCLI ADD SEMXML VARCHAR(1);", "ALTER TABLE CADCLI ADD CICLO_PPA INTEGER;",
            "ALTER TABLE CADCLI ADD PCASP VARCHAR(1);", "ALTER TABLE CADCLI ADD CIDADE_IBGE VARCHAR(7);"};
        // Each statement has its own try block, so a column that already exists does not keep the
        // others from being added.
        for (const char *a : alteracoes) {
            m_query->close();
            try {
                m_conexao->execute(QString::fromLatin1(a));
            } catch (const std::exception &) {
                // Already there, or no right to alter the table.
            }
        }
        m_query->close();
        m_query->setSql(sql);
        try {
            m_query->open();
        } catch (const data::DatabaseError &) {
            // Without the right to alter the table the program goes on with
            // the columns it has; the missing ones read as empty.
            m_query->close();
            m_query->setSql(QStringLiteral("SELECT ") + colunasExistentes() + QStringLiteral(" FROM CADCLI") +
                            FiltraDB(QString(), QStringLiteral("WHERE")));
            // A failure here is no longer caught and reaches the caller.
            m_query->open();
        }
    }
    if (!m_query->eof()) {
        // A column left out of the reduced SELECT reads as empty text, which becomes false for the
        // switches and 0 for CICLO_PPA.
        auto s = [&](const char *c) {
            const data::Field *f = m_query->findField(QString::fromLatin1(c));
            return f ? f->asString() : QString();
        };
        Estado = s("EST");
        Exercicio = s("MEXER");
        CNPJ = s("CGC");
        SEMXML = s("SEMXML") == u"S";
        CLNT1 = s("CLNT1");
        CICLO_PPA = s("CICLO_PPA").toInt();
        CONTROLE_RESERVA = s("CONTROLE_RESERVA") == u"S";
        CIDADE = s("CID");
        ENDERECO = s("ENDERE");
        PCASP = s("PCASP") == u"S";
        Cidade_IBGE = s("CIDADE_IBGE");
    }
    m_query->close();
}

// Lists the wanted columns that the system catalogue knows, in the order of the array.
QString TCadCli::colunasExistentes()
{
    static const char *const colunas[] = {
        "EST", "MEXER",  "CGC",   "SEMXML",     "CLNT1", "CICLO_PPA", "CONTROLE_RESERVA",
        "CID", "ENDERE", "PCASP", "CIDADE_IBGE"};
    QStringList existentes;
    // Firebird pads catalogue names with blanks; TRIM makes them comparable with the plain names.
    data::SqlQuery q(m_conexao, QStringLiteral("SELECT TRIM(RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS WHERE "
                                               "RDB$RELATION_NAME = 'CADCLI'"));
    for (q.open(); !q.eof(); q.next())
        existentes << q.field(0).asString();
    q.close();
    QStringList lista;
    for (const char *c : colunas)
        if (existentes.contains(QString::fromLatin1(c)))
            lista << QString::fromLatin1(c);
    // With no known column, a constant keeps the SELECT valid.
    return lista.isEmpty() ? QStringLiteral("1 AS NADA") : lista.join(QStringLiteral(", "));
}

bool TCadCli::EstruturaDB()
{
    // Asks just while no script number is known; afterwards the stored answer serves. 15343 gives
    // false, 15344 true.
    if (m_conexao->isOpen() && m_nroscript < 0) {
        data::SqlQuery q(m_conexao, QStringLiteral("SELECT NROSCRIPT FROM VERSAO"));
        q.open();
        if (!q.eof()) {
            m_nroscript = q.fieldByName(QStringLiteral("NROSCRIPT")).asInteger();
            m_estruturaDB = m_nroscript > 15343;
        }
        q.close();
    }
    return m_estruturaDB;
}

int TCadCli::DB()
{
    return EstruturaDB() ? m_db : -1;
}

// For base 2 with the structure present, alias "C" and word "WHERE" give "WHERE C.DB = 2" with
// blanks around it. An empty word leaves the bare condition, for a caller that writes its own
// keyword.
QString TCadCli::FiltraDB(const QString &alias, const QString &palavra)
{
    // Base -1 never filters; the structure is not even asked for.
    if (m_db < 0 || DB() < 0)
        return QString();
    QString prefixo;
    if (!palavra.trimmed().isEmpty())
        prefixo = u' ' + palavra.trimmed() + u' ';
    if (!alias.trimmed().isEmpty())
        prefixo += alias.trimmed() + u'.';
    return u' ' + prefixo + QStringLiteral("DB = ") + QString::number(m_db) + u' ';
}

QString FiltraDBCadCli(const QString &alias, const QString &palavra)
{
    if (!dm || !dm->CadCli)
        return QString();
    return dm->CadCli->FiltraDB(alias, palavra);
}

} // namespace kvo
