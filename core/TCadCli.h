#pragma once

#include <QString>

#include <memory>

namespace kvo {

namespace data {
class Connection;
class SqlQuery;
} // namespace data

/// The client record: the single row of CADCLI, where the accounting
/// database describes its installation (the body, its exercise year, state,
/// tax number, switches). Also knows whether the database has the multi-base
/// structure and tells the database which base this program works with
/// (always -1, no particular base, so its base conditions are empty).
class TCadCli
{
public:
    /// Loads the record when the connection is (or, for a base number of 0
    /// or more, can be) open.
    TCadCli(data::Connection *conexao, int db);
    ~TCadCli();

    QString Exercicio;
    QString Estado;
    QString CNPJ;
    bool SEMXML = false;
    QString CLNT1;
    int CICLO_PPA = 0;
    bool CONTROLE_RESERVA = false;
    QString CIDADE;
    QString ENDERECO;
    bool PCASP = false;
    QString Cidade_IBGE;

    void refreshConnection(int db);
    /// Tells the database the base number ("_DB" context); errors ignored.
    void setContextoDB(data::Connection *conexao);
    /// Whether the database has the multi-base structure (NROSCRIPT > 15343).
    bool EstruturaDB();
    /// The base number when the structure exists, else -1.
    int DB();
    int NROSCRIPT() const { return m_nroscript; }
    /// The base-number condition of a statement; empty for base -1.
    QString FiltraDB(const QString &alias, const QString &palavra);

private:
    void CarregaCadastro();
    QString colunasExistentes();

    data::Connection *m_conexao;
    std::unique_ptr<data::SqlQuery> m_query;
    int m_db = -1;
    int m_nroscript = -1;
    bool m_estruturaDB = false;
};

/// FiltraDB of the main data module's client record; empty while that
/// record does not exist yet.
QString FiltraDBCadCli(const QString &alias, const QString &palavra);

} // namespace kvo
