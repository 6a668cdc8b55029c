#pragma once

// Builders of SQL conditions from the user's input. The condition text holds
// only column expressions and named placeholders; every typed or listed value
// travels as a bound parameter, so no input ever changes the statement.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSqlQuery;

namespace kvo {

namespace data {
class Params;
}

/// A condition to append to a statement and the values of its placeholders.
/// Placeholder names are the caller's prefix plus a number, so two filters of
/// one statement only need different prefixes.
struct FiltroSql
{
    QString condicao;
    QList<QPair<QString, QVariant>> parametros;

    bool vazio() const { return condicao.isEmpty(); }
    /// Joins another filter to this one with `conector` (" AND ", " OR ");
    /// an empty side is left out.
    void junta(const FiltroSql &outro, const QString &conector = QStringLiteral(" AND "));
    /// Binds the parameters to a query prepared with the statement that holds
    /// the condition.
    void vincula(QSqlQuery &consulta) const;
    /// Adds the parameters to the values of a data-layer statement.
    void vincula(data::Params &parametros) const;
};

/// One item of a check list: its text and whether it is checked.
struct ItemMarcado
{
    QString texto;
    bool marcado = false;
};

/// Name search: the text is split at ";" (every part but the last trimmed);
/// the column must begin with the first part and contain each later part,
/// ignoring the case of "a" to "z" ("jos; silva" gives values beginning with
/// "JOS" and containing " SILVA"). "%" and "_" typed by the user keep their
/// meaning of LIKE wildcards. An empty text matches every non-null value.
/// `coluna` is a column expression of the program, never user input.
FiltroSql MontaFiltroLike(const QString &coluna, const QString &texto, const QString &prefixo = QStringLiteral("like"));

/// Why a text typed for a search cannot go to the database, as the sentence
/// for the user: longer than `tamanhoMaximo` characters (the column's or the
/// statement's; 0 for no limit), or holding characters that the database's
/// code page (Windows-1252) cannot hold. Empty when it can: the search dialogs
/// check the text before the query.
QString problemaTextoPesquisa(const QString &texto, qsizetype tamanhoMaximo = 0);
/// problemaTextoPesquisa() told the user ("Pesquisa", a warning): false when
/// the search must not run.
bool aceitaTextoPesquisa(const QString &texto, qsizetype tamanhoMaximo = 0);

/// One alternative per checked item, in list order: the column equals the
/// item's text, or is null for an item whose text is empty; joined by " or "
/// and put in parentheses. No item checked gives an empty filter.
FiltroSql FiltroCheckListBox(const QList<ItemMarcado> &itens, const QString &coluna,
                             const QString &prefixo = QStringLiteral("lista"));

/// The condition over the entities of a group, given the group's entity
/// codes in the database's order: "(EMPRESA = :p0 OR EMPRESA = :p1)". The
/// column is `prefixo` + "EMPRESA" when the prefix is empty or ends with "."
/// (a table alias), else the prefix itself (a column name). No entity gives
/// an empty filter.
FiltroSql FiltroGrupoEntidades(const QString &prefixo, const QVariantList &entidades,
                               const QString &prefixoParametro = QStringLiteral("grupo"));

} // namespace kvo
