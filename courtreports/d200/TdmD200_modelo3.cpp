/*
 * Lists the renderings of accounts whose sub-commitment was paid in the period, with the amount
 * paid. Imprimir prepares the frame, opens the data and lends it to the report, and the module
 * registers itself under its class name at load time.
 */
#include "courtreports/d200/TdmD200_modelo3.h"

#include "core/data/ClientDataSet.h"
#include "core/data/Params.h"
#include "courtreports/d200/ComumD200.h"
#include "reports/engine/DataSetPipeline.h"

using namespace Qt::StringLiterals;

namespace kvo {

TdmD200_modelo3::TdmD200_modelo3(QObject *parent)
    : QObject(parent)
{
    setObjectName(u"dmD200_modelo3"_s);
}

TdmD200_modelo3::~TdmD200_modelo3() = default;

// The query starts from the renderings, so a payment without one is not listed. The beneficiary is
// a left join: a missing one leaves the name null but keeps the line.
void TdmD200_modelo3::abreDados(const anexos::ContextoImpressao &c)
{
    // The amount granted is what the sub-commitment paid, not the rendering's total.
    QString sql = u"SELECT E.EMPRESA, E.NOME AS NOME, D.CODIF, "
                  "F.NOME AS FORNECEDOR, P.DTPAG, D.PROC, G.DTPRESTACAO, "
                  "COALESCE(P.VAPAG, 0) AS VAPAG "
                  "FROM DESPESPRESTACAO G JOIN DESSUB P ON P.PKEMP = G.PKEMP AND P.NUMSUB = G.NUMSUB "
                  "JOIN DESPES D ON D.PKEMP = P.PKEMP JOIN DESDIS B ON B.FICHA = D.FICHA "
                  "JOIN TABEMPRESA E ON E.EMPRESA = B.EMPRESA LEFT JOIN DESFOR F ON F.CODIF = D.CODIF "
                  "WHERE P.DTPAG BETWEEN :INICIO AND :FIM"_s;
    data::Params p{{u"INICIO"_s, c.Inicio}, {u"FIM"_s, c.Fim}};
    // Adds to both the text and the parameters, hence its place between the WHERE and the ORDER
    // BY.
    anexos::condicaoEntidade(c, u"E.EMPRESA"_s, sql, p);
    sql += u" ORDER BY E.EMPRESA, P.DTPAG, G.CODIGO"_s;
    cdsSub = d200::abre(sql, p);
}

void TdmD200_modelo3::Imprimir(const anexos::ContextoImpressao &c, QWidget *parent)
{
    anexos::ImpressaoModelo m(anexos::Familia::D200, c, d200::recurso(u"dmD200_modelo3"_s),
                              u"DEMONSTRATIVO DAS SUBVENÇÕES E AUXÍLIOS"_s);
    d200::moldura(m, c.CODEMP, true);
    m.periodo(false);
    abreDados(c);
    // Needs the dataset that abreDados has just created; cdsSub is null before.
    report::DataSetPipeline rel(u"PipeRel"_s, *cdsSub);
    m.pipeline(&rel);
    m.imprime(parent);
}

namespace {
const anexos::RegistraModelo registro{d200::direto<TdmD200_modelo3>(u"TdmD200_modelo3"_s)};
} // namespace

} // namespace kvo
