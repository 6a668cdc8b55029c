/*
 * Builds the SQL text and bound values that list contracts and their amendments or apostilles;
 * running the statements is left to the caller. origem turns the filters into one FROM and WHERE
 * tail, which consultaContratosEnvio puts behind its column list and consultaAlteracoesListadas
 * embeds as a subquery, so both work on the same set of contracts. A condition and the value it
 * names are added in the same branch and must be changed together.
 */
#include "filegen/ContratosEnvio.h"

#include "core/FiltrosSql.h"

#include <stdexcept>

namespace kvo::filegen {

namespace {

// A condition that holds when the column contains the typed text as it
// stands: POSITION compares characters, so "%" and "_" are no wildcards.
// The text gets a type of its own length, so a long text is no truncation.
QString contem(const QString &coluna, const QString &parametro, qsizetype tamanho, bool semCaixa = false)
{
    // The length is kept at 1 or more because VARCHAR(0) is no valid type. A code "0012/" gives
    // CAST(:CODIGO AS VARCHAR(5)).
    const QString texto = QStringLiteral("CAST(:%1 AS VARCHAR(%2))").arg(parametro).arg(qMax<qsizetype>(1, tamanho));
    if (semCaixa)
        return QStringLiteral("POSITION(UPPER(%1) IN UPPER(%2)) > 0").arg(texto, coluna);
    return QStringLiteral("POSITION(%1 IN %2) > 0").arg(texto, coluna);
}

QVariant inteiro(const QString &texto)
{
    // "007" is bound as the number 7. Text that is no number is bound trimmed, as text, which
    // leaves the comparison to the database.
    bool ok = false;
    const qlonglong n = texto.trimmed().toLongLong(&ok);
    return ok ? QVariant(n) : QVariant(texto.trimmed());
}

// "FROM ... WHERE ..." of the listed contracts.
ConsultaSql origem(const FiltroContratosEnvio &f)
{
    ConsultaSql c;
    QStringList condicoes;
    // Left joins keep contracts without a matching supplier or tender in the list. Alias F is
    // needed by the name filter and by the column list.
    c.sql = QStringLiteral(" FROM CONTRATOS C LEFT JOIN DESFOR F ON F.CODIF = C.CODIF "
                           "LEFT JOIN CADLICITACAO L ON L.NLICITACAO = C.NUMLIC");
    // Each bound works alone, so a single date gives an open-ended range. A contract with a null
    // DTASSI drops out once either is set.
    if (f.inicio.isValid()) {
        condicoes << QStringLiteral("C.DTASSI >= :INICIO");
        c.parametros.set(QStringLiteral("INICIO"), f.inicio);
    }
    if (f.fim.isValid()) {
        condicoes << QStringLiteral("C.DTASSI <= :FIM");
        c.parametros.set(QStringLiteral("FIM"), f.fim);
    }
    if (!f.entidade.trimmed().isEmpty()) {
        condicoes << QStringLiteral("C.EMPRESA = :EMPRESA");
        c.parametros.set(QStringLiteral("EMPRESA"), inteiro(f.entidade));
    }
    const QString codigo = f.codigo.trimmed();
    // The bare mask has to be skipped, as it would otherwise demand a slash in the code.
    if (!codigo.isEmpty() && codigo != u"/") {
        condicoes << contem(QStringLiteral("C.CODIGO"), QStringLiteral("CODIGO"), codigo.size());
        c.parametros.set(QStringLiteral("CODIGO"), codigo);
    }
    if (!f.ano.trimmed().isEmpty()) {
        condicoes << QStringLiteral("C.ANO = :ANO");
        c.parametros.set(QStringLiteral("ANO"), inteiro(f.ano));
    }
    if (!f.fornecedor.trimmed().isEmpty()) {
        // EXISTS instead of a join keeps a contract on one row however many members match. :CODIF
        // stands twice in the text but is set once by name.
        condicoes << QStringLiteral("(C.CODIF = :CODIF OR EXISTS (SELECT 1 FROM CONTRATOS_CONSORCIADOS CC "
                                    "WHERE CC.CONTRATO = C.CODIGO AND CC.CODIF = :CODIF))");
        c.parametros.set(QStringLiteral("CODIF"), inteiro(f.fornecedor));
    }
    const QString numero = f.numeroDetalhado.trimmed();
    if (!numero.isEmpty()) {
        condicoes << contem(QStringLiteral("C.CONTRATONUM"), QStringLiteral("CONTRATONUM"), numero.size());
        c.parametros.set(QStringLiteral("CONTRATONUM"), numero);
    }
    if (!f.nomeFornecedor.isEmpty()) {
        // The two filters end up in one statement and one parameter set, so each gets its own name
        // prefix, NOMEF and NOMEC, to keep their values apart.
        const FiltroSql proprio = MontaFiltroLike(QStringLiteral("F.NOME"), f.nomeFornecedor, QStringLiteral("NOMEF"));
        const FiltroSql consorcio =
            MontaFiltroLike(QStringLiteral("FC.NOME"), f.nomeFornecedor, QStringLiteral("NOMEC"));
        condicoes << QStringLiteral("(") + proprio.condicao +
                         QStringLiteral(" OR EXISTS (SELECT 1 FROM CONTRATOS_CONSORCIADOS CC JOIN DESFOR FC ON "
                                        "FC.CODIF = CC.CODIF WHERE CC.CONTRATO = C.CODIGO AND ") +
                         consorcio.condicao + QStringLiteral("))");
        proprio.vincula(c.parametros);
        consorcio.vincula(c.parametros);
    }
    const QString objeto = f.objeto.trimmed();
    if (!objeto.isEmpty()) {
        // Both columns are searched for the same :OBJETO, ignoring case, unlike the code and the
        // detailed number. The outer parentheses keep the OR from breaking out of the AND chain.
        condicoes << QStringLiteral("(") +
                         contem(QStringLiteral("C.OBJETO"), QStringLiteral("OBJETO"), objeto.size(), true) +
                         QStringLiteral(" OR ") +
                         contem(QStringLiteral("C.OBJETO_COMPLETO"), QStringLiteral("OBJETO"), objeto.size(), true) +
                         QStringLiteral(")");
        c.parametros.set(QStringLiteral("OBJETO"), objeto);
    }
    if (f.somenteComAlteracoes)
        condicoes << QStringLiteral("(EXISTS (SELECT 1 FROM CONTRATOSADITAMENTO AD WHERE AD.CONTRATO = C.CODIGO) OR "
                                    "EXISTS (SELECT 1 FROM CONTRATOSAPOSTILAMENTO AP WHERE AP.CONTRATO = C.CODIGO))");
    // No list at all means no restriction, while an empty list must match nothing: it becomes "1 =
    // 0", since IN () is not valid SQL and leaving the condition out would show every entity.
    if (f.entidadesPermitidas) {
        QStringList lista;
        for (const QString &e : *f.entidadesPermitidas) {
            // The size is read before the name is appended, so numbering starts at 0: two entities
            // give C.EMPRESA IN (:PERMITIDA0, :PERMITIDA1).
            const QString nome = QStringLiteral("PERMITIDA%1").arg(lista.size());
            lista << u':' + nome;
            c.parametros.set(nome, inteiro(e));
        }
        condicoes << (lista.isEmpty() ? QStringLiteral("1 = 0")
                                      : QStringLiteral("C.EMPRESA IN (") + lista.join(QStringLiteral(", ")) + u')');
    }
    if (!condicoes.isEmpty())
        c.sql += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" AND "));
    return c;
}

} // namespace

ConsultaSql consultaContratosEnvio(const FiltroContratosEnvio &filtro)
{
    ConsultaSql c = origem(filtro);
    // The latest closing date comes from a subquery, so several amendments do not repeat the
    // contract; it is null when there are none. The right side still reads the old c.sql, the tail
    // from origem, before the assignment replaces it. Within a year, rows sort by the first four
    // characters of the code as text.
    c.sql = QStringLiteral("SELECT C.ENVIOU_KVO, C.CODIGO, C.CONTRATONUM, C.EMPRESA, C.CODIF, F.NOME, C.DTASSI, "
                           "C.VIGENF, C.VALCON, C.DTPUBL, C.OBJETO, C.PROCLIC, C.ANO, "
                           "(SELECT MAX(AD.DATAENCERRAMENTO) FROM CONTRATOSADITAMENTO AD "
                           "WHERE AD.CONTRATO = C.CODIGO) AS DATAENCERRAMENTO") +
            c.sql + QStringLiteral(" ORDER BY C.ANO DESC, SUBSTRING(C.CODIGO FROM 1 FOR 4) DESC");
    return c;
}

namespace {

// The table name goes into the statement as text, since a name cannot be bound, so any name but
// these two throws. Apostilles come without DATAINSC, DATAABERTURA, TIPOALT and JUSTIF, which code
// reading either result must allow for.
QString colunasAlteracao(const QString &tabela)
{
    if (tabela == u"CONTRATOSADITAMENTO")
        return QStringLiteral("A.ENVIOU_KVO, A.TERMO, A.DTLAN, A.DATAINSC, A.DATAABERTURA, A.DATAENCERRAMENTO, "
                              "A.VALOR, A.TIPOALT, A.TIPOHIST, A.JUSTIF, A.DESCRICAO, A.CONTRATO");
    if (tabela == u"CONTRATOSAPOSTILAMENTO")
        return QStringLiteral(
            "A.ENVIOU_KVO, A.TERMO, A.DTLAN, A.DATAENCERRAMENTO, A.VALOR, A.TIPOHIST, A.DESCRICAO, A.CONTRATO");
    throw std::invalid_argument("no table of contract changes");
}

} // namespace

ConsultaSql consultaAlteracoesContrato(const QString &tabela, const QString &contrato)
{
    ConsultaSql c;
    c.sql = QStringLiteral("SELECT ") + colunasAlteracao(tabela) + QStringLiteral(" FROM ") + tabela +
            QStringLiteral(" A WHERE A.CONTRATO = :CONTRATO ORDER BY A.CONTRATO, A.TERMO");
    c.parametros.set(QStringLiteral("CONTRATO"), contrato);
    return c;
}

ConsultaSql consultaAlteracoesListadas(const QString &tabela, const FiltroContratosEnvio &filtro)
{
    ConsultaSql c = origem(filtro);
    // The filters' conditions stay inside the subquery, where C is the contract, while A outside
    // is the change row. IN returns each change once even if the joins repeat a contract. The
    // values bound by origem remain in c and serve the wrapped statement unchanged.
    c.sql = QStringLiteral("SELECT ") + colunasAlteracao(tabela) + QStringLiteral(" FROM ") + tabela +
            QStringLiteral(" A WHERE A.CONTRATO IN (SELECT C.CODIGO") + c.sql +
            QStringLiteral(") ORDER BY A.CONTRATO, A.TERMO");
    return c;
}

} // namespace kvo::filegen
