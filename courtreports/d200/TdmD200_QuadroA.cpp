/*
 * Produces Quadro A from two queries over the same period: the decrees with their amounts split by
 * source, and a six-line summary of the budget and its changes. Imprimir writes the heading, has
 * abreDados fill both data sets and attaches each to the report through its own pipeline. Both
 * queries share the parameters, the optional entity condition and the SQL expression that
 * classifies a credit.
 */
#include "courtreports/d200/TdmD200_QuadroA.h"

#include "core/data/ClientDataSet.h"
#include "core/data/Params.h"
#include "courtreports/CreditoAdicional.h"
#include "courtreports/d200/ComumD200.h"
#include "reports/engine/DataSetPipeline.h"

using namespace Qt::StringLiterals;

namespace kvo {

TdmD200_QuadroA::TdmD200_QuadroA(const anexos::ContextoImpressao &contexto, QObject *parent)
    : QObject(parent)
    , m_contexto(contexto)
{
    setObjectName(u"dmD200_QuadroA"_s);
}

TdmD200_QuadroA::~TdmD200_QuadroA() = default;

void TdmD200_QuadroA::abreDados(const QDate &DtIni, const QDate &DtFim)
{
    data::Params p{{u"DTINI"_s, DtIni}, {u"DTFIM"_s, DtFim}};
    QString entidade;
    // Zero means no entity condition, so sheets of all entities count. The parameter is added
    // together with its clause, which keeps it from being set for a query that does not mention
    // it.
    if (m_contexto.CODEMP != 0) {
        entidade = u" AND B.EMPRESA = :EMPRESA"_s;
        p.set(u"EMPRESA"_s, m_contexto.CODEMP);
    }
    // The expression refers to the sheet by alias B, so both queries below must keep that alias
    // for DESDIS.
    const QString tipo = anexos::tipoCreditoSql(anexos::AliasFicha::B);

    // One line per decree and credit kind of its sheets; a decree whose
    // five amounts are all zero is left out.
    const QString decretos =
        u"SELECT X.LEI, X.DECRETONUM, X.DECRETO, X.DATAPUB, X.TIPO, "
        "COALESCE(SUM(CASE WHEN X.IE IN ('3', '5') THEN X.VALOR END), 0) AS SUPERAVIT, "
        "COALESCE(SUM(CASE WHEN X.IE = '2' AND X.VALOR > 0 AND X.FONGRUPO IN ('02', '05') THEN X.VALOR END), 0) "
        "AS EXCESSO_CONVENIOS, "
        "COALESCE(SUM(CASE WHEN X.IE = '2' AND X.VALOR > 0 AND (X.FONGRUPO IS NULL OR X.FONGRUPO NOT IN ('02', '05')) "
        "THEN X.VALOR END), 0) AS EXCESSO_OUTROS, "
        "COALESCE(SUM(CASE WHEN X.IE = '1' AND X.VALOR > 0 THEN X.VALOR END), 0) AS ANULACAO, "
        "COALESCE(SUM(CASE WHEN X.IE = '4' THEN X.VALOR END), 0) AS OP_CREDITO "
        "FROM (SELECT C.LEI, C.DECRETONUM, C.DECRETO, C.DATAPUB, %1 AS TIPO, A.IE, A.VALOR, B.FONGRUPO "
        "      FROM CADDECRETO C JOIN DESALD A ON A.DECRETO = C.DECRETO JOIN DESDIS B ON B.FICHA = A.FICHA "
        "      WHERE C.DATAPUB BETWEEN :DTINI AND :DTFIM AND A.DTLAN BETWEEN :DTINI AND :DTFIM%2) X "
        "GROUP BY X.LEI, X.DECRETONUM, X.DECRETO, X.DATAPUB, X.TIPO "
        "HAVING COALESCE(SUM(CASE WHEN X.IE IN ('3', '5') THEN X.VALOR END), 0) <> 0 "
        "OR COALESCE(SUM(CASE WHEN X.IE = '2' AND X.VALOR > 0 THEN X.VALOR END), 0) <> 0 "
        "OR COALESCE(SUM(CASE WHEN X.IE = '1' AND X.VALOR > 0 THEN X.VALOR END), 0) <> 0 "
        "OR COALESCE(SUM(CASE WHEN X.IE = '4' THEN X.VALOR END), 0) <> 0 "
        "ORDER BY X.DECRETONUM, X.DECRETO"_s.arg(tipo, entidade);
    // An entry counts when its own date and the decree's publication date both fall in the period.
    // For IE '2', 300 in FONGRUPO '02' and 200 with no FONGRUPO give 300 under EXCESSO_CONVENIOS
    // and 200 under EXCESSO_OUTROS. The explicit NULL test is needed because NOT IN is not true
    // for NULL, and such an amount would land in neither column. The HAVING clause tests the two
    // IE '2' columns as one sum, which is enough since they take positive values only.
    cdsDecretos = d200::abre(decretos, p);

    // The summary: the initial budget, the credits of each kind and the
    // annulments of the period, one line each, in print order.
    const QString alteracoes = u"SELECT %1 AS TIPO, A.IE, A.VALOR FROM DESALD A JOIN DESDIS B ON B.FICHA = A.FICHA "
                               "WHERE A.DTLAN BETWEEN :DTINI AND :DTFIM AND A.IE IN ('1', '2', '3', '4', '5') "
                               "AND A.VALOR > 0%2"_s.arg(tipo, entidade);
    const QString resumo =
        u"SELECT 1 AS ORDEM, CAST('(A) Orçamento Inicial - LOA' AS VARCHAR(60)) AS DESCRICAO, "
        "CAST((SELECT COALESCE(SUM(B.DOTAC), 0) FROM DESDIS B WHERE 1 = 1%2) AS NUMERIC(15,2)) AS VALOR "
        "FROM RDB$DATABASE UNION ALL "
        "SELECT 2, '(B) Alterações', NULL FROM RDB$DATABASE UNION ALL "
        "SELECT 3, '        Créditos Extraordinários', "
        "(SELECT COALESCE(SUM(Y.VALOR), 0) FROM (%1) Y WHERE Y.TIPO = 'EX') FROM RDB$DATABASE UNION ALL "
        "SELECT 4, '        Créditos Suplementares', "
        "(SELECT COALESCE(SUM(Y.VALOR), 0) FROM (%1) Y WHERE Y.TIPO = 'S') FROM RDB$DATABASE UNION ALL "
        "SELECT 5, '        Créditos Especiais', "
        "(SELECT COALESCE(SUM(Y.VALOR), 0) FROM (%1) Y WHERE Y.TIPO = 'E') FROM RDB$DATABASE UNION ALL "
        "SELECT 6, '(C) Anulação de Dotação (deduzir)', "
        "(SELECT -COALESCE(SUM(Y.VALOR), 0) FROM (%1) Y WHERE Y.IE = '1') FROM RDB$DATABASE "
        "ORDER BY 1"_s.arg(alteracoes, entidade);
    // The same parameter set serves again because this query uses the same names as the first.
    cdsResumo = d200::abre(resumo, p);
}

// The end date comes before the start date here, the reverse of abreDados, and the compiler cannot
// catch a swap.
void TdmD200_QuadroA::Imprimir(const QDate &DtFim, const QDate &DtIni, QWidget *parent)
{
    const anexos::ContextoImpressao &c = m_contexto;
    anexos::ImpressaoModelo m(anexos::Familia::D200, c, d200::recurso(u"dmD200_QuadroA"_s),
                              u"QUADRO A - CONSOLIDADO"_s);
    d200::moldura(m, c.CODEMP, false);
    m.texto(u"pplblREF"_s,
            u"REFERÊNTE AO PERÍODO DE "_s + d200::dataTexto(DtIni) + u" ATÉ "_s + d200::dataTexto(DtFim));
    // Both data sets must be filled before the pipelines dereference them. The pipelines are
    // locals whose addresses go to the report, so they must outlast the call to imprime. Their
    // names tell the decrees and the summary apart.
    abreDados(DtIni, DtFim);
    report::DataSetPipeline decretos(u"PipeRel"_s, *cdsDecretos);
    report::DataSetPipeline resumo(u"PipeResumo"_s, *cdsResumo);
    m.pipeline(&decretos);
    m.pipeline(&resumo);
    m.imprime(parent);
}

} // namespace kvo
