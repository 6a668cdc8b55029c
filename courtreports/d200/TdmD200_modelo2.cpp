/*
 * Lists the commitments of type 'AD' dated in the period, with a deadline and their rendering.
 * Imprimir prepares the frame, has abreDados build the dataset, then binds it to the report, in
 * that order because the pipeline needs an existing dataset.
 */
#include "courtreports/d200/TdmD200_modelo2.h"

#include "core/data/ClientDataSet.h"
#include "core/data/Params.h"
#include "courtreports/d200/ComumD200.h"
#include "reports/engine/DataSetPipeline.h"

using namespace Qt::StringLiterals;

namespace kvo {

TdmD200_modelo2::TdmD200_modelo2(QObject *parent)
    : QObject(parent)
{
    setObjectName(u"dmD200_modelo2"_s);
}

TdmD200_modelo2::~TdmD200_modelo2() = default;

// DTLIMITE is counted by the database from the commitment's date: 10/01/2027 gives 11/03/2027.
// Both ends of the period are included.
void TdmD200_modelo2::abreDados(const anexos::ContextoImpressao &c)
{
    // An advance without its detail row is listed; with several, the first
    // one is its rendering. Lines go by entity, then by date.
    QString sql = u"SELECT E.EMPRESA, E.NOME AS NOME, D.CODIF, "
                  "F.NOME AS FORNECEDOR, D.VADEM, D.PROC AS PROC, "
                  "D.DATAE, DATEADD(60 DAY TO D.DATAE) AS DTLIMITE, D.PROC AS PROC_AD, "
                  "A.DTPRESTACAO, A.DTPRESTACAO AS DTPRESTACAO_AD, A.OBS "
                  "FROM DESPES D JOIN DESDIS B ON B.FICHA = D.FICHA "
                  "JOIN TABEMPRESA E ON E.EMPRESA = B.EMPRESA "
                  "LEFT JOIN DESPESAD A ON A.CODIGO = (SELECT MIN(X.CODIGO) FROM DESPESAD X WHERE X.PKEMP = D.PKEMP) "
                  "LEFT JOIN DESFOR F ON F.CODIF = D.CODIF "
                  "WHERE D.TPEM = 'AD' AND D.DATAE BETWEEN :INICIO AND :FIM"_s;
    data::Params p{{u"INICIO"_s, c.Inicio}, {u"FIM"_s, c.Fim}};
    // Extends both the text and the parameters, so it has to come after the WHERE and before the
    // ORDER BY.
    anexos::condicaoEntidade(c, u"E.EMPRESA"_s, sql, p);
    sql += u" ORDER BY E.EMPRESA, D.DATAE, D.NEMPG"_s;
    cdsAd = d200::abre(sql, p);
}

void TdmD200_modelo2::Imprimir(const anexos::ContextoImpressao &c, QWidget *parent)
{
    anexos::ImpressaoModelo m(anexos::Familia::D200, c, d200::recurso(u"dmD200_modelo2"_s),
                              u"DEMONSTRATIVO DOS ADIANTAMENTOS CONCEDIDOS"_s);
    d200::moldura(m, c.CODEMP, true);
    m.periodo(false);
    abreDados(c);
    // cdsAd is null until abreDados has run, so it cannot be dereferenced any earlier.
    report::DataSetPipeline rel(u"PipeRel"_s, *cdsAd);
    m.pipeline(&rel);
    m.imprime(parent);
}

namespace {
const anexos::RegistraModelo registro{d200::direto<TdmD200_modelo2>(u"TdmD200_modelo2"_s)};
} // namespace

} // namespace kvo
