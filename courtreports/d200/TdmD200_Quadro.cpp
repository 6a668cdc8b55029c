/*
 * Lists the payments of a period by commitment and payment date and prints them with a heading
 * that states the filters. Imprime writes the heading, calls abreDados to fill cdsPagamentos and
 * then attaches that data set to the report. The dates and the context are fixed at construction,
 * while the options arrive with each call.
 */
#include "courtreports/d200/TdmD200_Quadro.h"

#include "core/data/ClientDataSet.h"
#include "core/data/Params.h"
#include "courtreports/d200/ComumD200.h"
#include "reports/engine/DataSetPipeline.h"

using namespace Qt::StringLiterals;

namespace kvo {

TdmD200_Quadro::TdmD200_Quadro(const anexos::ContextoImpressao &contexto, const QDate &inicio, const QDate &fim,
                               QObject *parent)
    : QObject(parent)
    , m_contexto(contexto)
    , m_inicio(inicio)
    , m_fim(fim)
{
    setObjectName(u"dmD200_Quadro"_s);
}

TdmD200_Quadro::~TdmD200_Quadro() = default;

// Payments of one commitment on the same date are summed into one line. The row number is computed
// after grouping, so a commitment of 1000 paid as 400 and then 600 gives VADEM 1000 and 0 beside
// VAPAG 400 and 600. The first line is the first within the requested period, not in the
// commitment's whole life.
void TdmD200_Quadro::abreDados(bool ch12, bool chFUNDEB, bool ckExtra, bool ckOrca)
{
    // A line per commitment and payment date; the commitment's value is on
    // its first line only, so that the total counts it once.
    QString sql =
        u"SELECT P.NEMPG, E.DATAE, P.DTPAG, F.NOME AS NOME, E.PRODU, D.PROGRAMA, "
        "G.NOME AS PROGRAMANOME, D.FONGRUPO, FG.FONGRUPODESC, D.FONCODIGO, FC.FONCODIGODESC, D.VINGRUPO, "
        "D.VINCODIGO, VC.VINCODIGONOME, "
        "CASE WHEN ROW_NUMBER() OVER (PARTITION BY E.PKEMP ORDER BY P.DTPAG) = 1 THEN E.VADEM ELSE 0 END "
        "AS VADEM, SUM(P.VAPAG) AS VAPAG "
        "FROM VIEWVAPAG_ORDPG(:INICIO, :FIM) P JOIN DESPES E ON E.PKEMP = P.PKEMP "
        "JOIN DESDIS D ON D.FICHA = P.FICHA LEFT JOIN DESFOR F ON F.CODIF = P.CODIF "
        "LEFT JOIN TABPROGRAMA G ON G.PROGRAMA = D.PROGRAMA LEFT JOIN FONGRUPO FG ON FG.FONGRUPO = D.FONGRUPO "
        "LEFT JOIN FONCODIGO FC ON FC.FONCODIGO = D.FONCODIGO "
        "LEFT JOIN VINCODIGO VC ON VC.VINGRUPO = D.VINGRUPO AND VC.VINCODIGO = D.VINCODIGO WHERE 1 = 1"_s;
    data::Params p{{u"INICIO"_s, m_inicio}, {u"FIM"_s, m_fim}};
    anexos::condicaoEntidade(m_contexto, u"D.EMPRESA"_s, sql, p);
    // The two options combine: with both on, a sheet must be of function 12 and have type FM or FO
    // in upper or lower case.
    if (ch12)
        sql += u" AND D.FUNCAO = '12'"_s;
    if (chFUNDEB)
        sql += u" AND UPPER(D.TIPO) IN ('FM', 'FO')"_s;
    sql += d200::tipoOrcamento(ckOrca, ckExtra, u"D"_s).condicao;
    // Firebird requires the plain columns of the select list to be grouped. PKEMP and VADEM are
    // here for the CASE expression, which uses them outside an aggregate.
    sql += u" GROUP BY E.PKEMP, P.NEMPG, E.DATAE, P.DTPAG, F.NOME, E.PRODU, D.PROGRAMA, G.NOME, D.FONGRUPO, "
           "FG.FONGRUPODESC, D.FONCODIGO, FC.FONCODIGODESC, D.VINGRUPO, D.VINCODIGO, VC.VINCODIGONOME, E.VADEM "
           "ORDER BY P.NEMPG, E.DATAE, P.DTPAG"_s;
    cdsPagamentos = d200::abre(sql, p);
}

void TdmD200_Quadro::Imprime(bool ch12, bool chFUNDEB, bool ckExtra, bool ckOrca, QWidget *parent)
{
    const anexos::ContextoImpressao &c = m_contexto;
    anexos::ImpressaoModelo m(anexos::Familia::D200, c, d200::recurso(u"dmD200_Quadro"_s),
                              u"RELAÇÃO DE PAGAMENTOS REALIZADOS"_s);
    d200::moldura(m, c.CODEMP, false);
    // Function 12 is written whatever ch12 holds, which agrees with the form because its box is
    // locked on. The entity is named only when CODEMP is not zero.
    QString filtro = u"Função = 12 "_s;
    if (c.CODEMP != 0)
        filtro += u" - Empresa = "_s + QString::number(c.CODEMP);
    if (chFUNDEB)
        filtro += u" - Tipo = \"FM\",\"FO\""_s;
    m.texto(u"ppFiltro"_s, filtro);
    if (const auto rotulo = d200::tipoOrcamento(ckOrca, ckExtra, u"D"_s).rotulo)
        m.texto(u"ppTipo"_s, *rotulo);
    m.texto(u"ppPeriodo"_s, u"Período: "_s + d200::dataTexto(m_inicio) + u" até "_s + d200::dataTexto(m_fim));
    // This fills cdsPagamentos, which the next line dereferences, so it cannot move below the
    // pipeline.
    abreDados(ch12, chFUNDEB, ckExtra, ckOrca);
    report::DataSetPipeline rel(u"PipeRel"_s, *cdsPagamentos);
    m.pipeline(&rel);
    m.imprime(parent);
}

} // namespace kvo
