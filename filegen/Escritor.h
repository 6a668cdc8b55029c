#pragma once

// A court file's writer as a declaration: its record, its statement and what
// it works out for each row. The run opens the statement with the run's
// values bound, forms each row's line from the record and writes the file
// whole; the writer only says what is particular to its file.
//
// Each group of files registers its writers from its own file by one call
// (registraOrcamento, registraCadastros, ...): see filegen/README.md.

#include "filegen/ContextoGeracao.h"
#include "filegen/LeiauteRegistro.h"

#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

namespace kvo::data {
class DataSet;
class Params;
class SqlQuery;
} // namespace kvo::data

namespace kvo::filegen {

class GeracaoMensal;
struct Escritor;

/// One row of a writer's statement as its row function sees it: the row's
/// columns, the run's context, the record's variables to set, and the error
/// list.
class LinhaGeracao
{
public:
    LinhaGeracao(GeracaoMensal &geracao, const data::DataSet &linha, ValoresLinha &valores);

    const ContextoGeracao &contexto() const;
    const data::DataSet &linha() const { return m_linha; }
    /// A column of the row (a column the statement lacks is a fault of the writer).
    QVariant valor(const QString &coluna) const;
    /// The column's value as text ("" for null).
    QString texto(const QString &coluna) const;
    /// Sets a variable of the record for this row. Variables start each row
    /// as null.
    void define(Variavel variavel, const QVariant &valor);

    /// Records a broken court rule of this file: the file ends with errors.
    void erro(int categoria, const QString &id, const QString &erro, const QString &solucao);
    /// Records a warning: listed, but the file keeps its state.
    void advertencia(int categoria, const QString &id, const QString &erro, const QString &solucao);

    /// The run, for the shared helpers (code tables, related codes).
    GeracaoMensal &geracao() const { return m_geracao; }

private:
    GeracaoMensal &m_geracao;
    const data::DataSet &m_linha;
    ValoresLinha &m_valores;
};

/// A writer that opens its statements itself (several sources, a statement
/// per part): the run hands it the file being written.
class ArquivoEmGeracao
{
public:
    explicit ArquivoEmGeracao(GeracaoMensal &geracao);

    const ContextoGeracao &contexto() const;
    /// Opens a statement with the run's values it names bound (see
    /// ContextoGeracao::parametrosPadrao) and `extras`; shown on the SQL
    /// page. The query is the run's: opening another closes it.
    data::SqlQuery &abre(const QString &sql, const data::Params &extras);
    /// Writes a line of the record for each row of `linhas` (the default loop,
    /// with `porLinha` as in Escritor). May be called more than once: the rows
    /// of every call go to the same file.
    void escreve(const Escritor &escritor, data::DataSet &linhas);
    /// Records a broken rule, or a warning, as LinhaGeracao does.
    void erro(int categoria, const QString &id, const QString &erro, const QString &solucao);
    void advertencia(int categoria, const QString &id, const QString &erro, const QString &solucao);
    GeracaoMensal &geracao() const { return m_geracao; }

private:
    GeracaoMensal &m_geracao;
};

/// The writer of one court file in one layout.
struct Escritor
{
    explicit Escritor(LeiauteRegistro r)
        : registro(std::move(r))
    {}

    /// The record; its file name and layout name the writer.
    LeiauteRegistro registro;
    /// The statement, or a function of the context that gives it (when the
    /// switches change it). The run's values it names are bound by
    /// themselves; `parametros` gives the others.
    QString sql;
    std::function<QString(const ContextoGeracao &)> consulta;
    std::function<void(const ContextoGeracao &, data::Params &)> parametros;
    /// Court code tables the row function reads ("ESPDES", "ESPREC",
    /// "FONTREC", "PLANO"), loaded once per run when the statement has rows.
    QStringList tabelas;
    /// Works out the row's variables and broken rules; false leaves the row
    /// out of the file. None: every row is written as it comes.
    std::function<bool(LinhaGeracao &)> porLinha;
    /// Instead of one statement, a writer may open its statements itself.
    std::function<void(ArquivoEmGeracao &)> gera;
    /// Runs before the statement (warnings about the rows it leaves out).
    std::function<void(ArquivoEmGeracao &)> antes;

    const QString &arquivo() const { return registro.arquivo; }
    Leiaute leiaute() const { return registro.leiaute; }

    /// Declares a variable of the record (a field whose source is
    /// variavel(nome)); the handle sets it in the row function.
    Variavel variavel(const QString &nome);
    const QStringList &variaveis() const { return m_variaveis; }

    /// The statement for a context.
    QString sqlPara(const ContextoGeracao &contexto) const { return consulta ? consulta(contexto) : sql; }

    /// The faults of the declaration (empty when it holds): the record's own
    /// (verifica), a variable field not declared or a declared variable no
    /// field shows, a column field the statement does not name, no statement.
    QStringList verifica() const;

    /// Gives each variable field its handle (done when it is registered).
    void resolveVariaveis();

private:
    QStringList m_variaveis;
};

/// The writers of the program, by layout and file name.
class RegistroEscritores
{
public:
    /// Adds a writer; throws ErroLeiaute when its declaration does not hold or
    /// the file already has a writer in that layout.
    void adiciona(Escritor novo);
    /// The writer of a file (names compared upper-cased), or nullptr.
    const Escritor *escritor(Leiaute leiaute, QStringView arquivo) const;
    const std::vector<Escritor> &todos() const { return m_escritores; }

private:
    std::vector<Escritor> m_escritores;
};

/// Every writer of the program: each group's registration called once.
const RegistroEscritores &escritoresDoPrograma();

} // namespace kvo::filegen
