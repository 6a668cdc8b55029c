/*
 * Builds a condition and its values side by side: a placeholder made of prefix and number goes
 * into the text, and the same name with its value goes into the parameter list. The builders put
 * their conditions in parentheses, so junta() can combine them without changing their grouping,
 * and vincula() hands the values to either kind of statement. The search text has a separate
 * check, which the builder does not call itself.
 */
#include "core/FiltrosSql.h"

#include "core/data/Params.h"

#include "core/Formatacao.h"
#include "core/Messages.h"
#include "core/Windows1252.h"

#include <QSqlQuery>

namespace kvo {

namespace {

QString nomeParametro(const QString &prefixo, qsizetype indice)
{
    return QLatin1Char(':') + prefixo + QString::number(indice);
}

} // namespace

void FiltroSql::junta(const FiltroSql &outro, const QString &conector)
{
    if (outro.vazio())
        return;
    // The connector goes in only between two conditions; an empty filter simply takes over the
    // other one.
    if (!vazio())
        condicao += conector;
    condicao += outro.condicao;
    parametros += outro.parametros;
}

void FiltroSql::vincula(data::Params &p) const
{
    // The names are stored with their colon, as the SQL text has them; here they are passed on
    // without it.
    for (const auto &par : parametros)
        p.set(par.first.startsWith(u':') ? par.first.mid(1) : par.first, par.second);
}

void FiltroSql::vincula(QSqlQuery &consulta) const
{
    for (const auto &[nome, valor] : parametros)
        consulta.bindValue(nome, valor);
}

FiltroSql MontaFiltroLike(const QString &coluna, const QString &texto, const QString &prefixo)
{
    // With column NOME, "jos; silva" gives :like0 = "JOS%" and :like1 = "% SILVA%", and the
    // condition reads (UPPER(NOME) LIKE CAST(:like0 AS VARCHAR(4)) AND UPPER(NOME) LIKE
    // CAST(:like1 AS VARCHAR(8))).
    FiltroSql f;
    const QList<QStringView> partes = QStringView(texto).split(u';');
    const QString comparacao = QStringLiteral("UPPER(") + coluna + QStringLiteral(") LIKE ");
    f.condicao = QStringLiteral("(");
    for (qsizetype i = 0; i < partes.size(); ++i) {
        // The last part is taken as typed: a blank after the last ";" is part
        // of what the user looks for.
        const QStringView parte = i + 1 < partes.size() ? AparaControles(partes[i]) : partes[i];
        const QString nome = nomeParametro(prefixo, i);
        if (i > 0)
            f.condicao += QStringLiteral(" AND ");
        // Even an empty part gives a pattern of one character, so the VARCHAR length is never 0.
        const QString padrao = (i == 0 ? QString() : QStringLiteral("%")) + Maiusculas(parte) + u'%';
        // The database takes the pattern's type from the column; a pattern
        // longer than the column would fail as a truncation, so it gets a type
        // of its own length.
        f.condicao += comparacao + QStringLiteral("CAST(") + nome + QStringLiteral(" AS VARCHAR(") +
                      QString::number(padrao.size()) + QStringLiteral("))");
        f.parametros.append({nome, padrao});
    }
    f.condicao += u')';
    return f;
}

QString problemaTextoPesquisa(const QString &texto, qsizetype tamanhoMaximo)
{
    if (tamanhoMaximo > 0 && texto.size() > tamanhoMaximo)
        return QStringLiteral("O texto da pesquisa é longo demais: tem %1 caracteres e o campo pesquisado aceita no "
                              "máximo %2.")
            .arg(texto.size())
            .arg(tamanhoMaximo);
    if (!CabeEmWindows1252(texto)) {
        QString fora;
        // Collects each offending character once, for the message.
        for (const QChar c : texto)
            if (!CabeEmWindows1252(QStringView(&c, 1)) && !fora.contains(c))
                fora += c;
        return QStringLiteral("O texto da pesquisa tem caracteres que o banco de dados não guarda (%1): "
                              "retire-os e pesquise de novo.")
            .arg(fora);
    }
    return {};
}

bool aceitaTextoPesquisa(const QString &texto, qsizetype tamanhoMaximo)
{
    const QString problema = problemaTextoPesquisa(texto, tamanhoMaximo);
    if (problema.isEmpty())
        return true;
    showMessage(QStringLiteral("Pesquisa"), problema, MessageIcon::Warning);
    return false;
}

FiltroSql FiltroCheckListBox(const QList<ItemMarcado> &itens, const QString &coluna, const QString &prefixo)
{
    FiltroSql f;
    qsizetype n = 0;
    for (const ItemMarcado &item : itens) {
        if (!item.marcado)
            continue;
        f.condicao += f.condicao.isEmpty() ? QStringLiteral("(") : QStringLiteral(" or ");
        // An equality with NULL is never true in SQL, so the empty item needs its own test. It
        // uses no parameter, and n counts just the bound items: "A", "" and "B" checked give
        // lista0 and lista1.
        if (item.texto.isEmpty()) {
            f.condicao += coluna + QStringLiteral(" IS NULL");
        } else {
            const QString nome = nomeParametro(prefixo, n++);
            f.condicao += coluna + QStringLiteral(" = ") + nome;
            f.parametros.append({nome, item.texto});
        }
    }
    if (!f.condicao.isEmpty())
        f.condicao += u')';
    return f;
}

FiltroSql FiltroGrupoEntidades(const QString &prefixo, const QVariantList &entidades, const QString &prefixoParametro)
{
    FiltroSql f;
    if (entidades.isEmpty())
        return f;
    // "E." gives E.EMPRESA and an empty prefix gives EMPRESA, while "CODIGO" is used as the column
    // itself.
    const QString coluna =
        (prefixo.isEmpty() || prefixo.endsWith(u'.')) ? prefixo + QStringLiteral("EMPRESA") : prefixo;
    f.condicao = QStringLiteral("(");
    for (qsizetype i = 0; i < entidades.size(); ++i) {
        const QString nome = nomeParametro(prefixoParametro, i);
        if (i > 0)
            f.condicao += QStringLiteral(" OR ");
        f.condicao += coluna + QStringLiteral(" = ") + nome;
        f.parametros.append({nome, entidades[i]});
    }
    f.condicao += u')';
    return f;
}

} // namespace kvo
