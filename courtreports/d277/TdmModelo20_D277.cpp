/*
 * Sums the amounts received from granting bodies and prints them as one report. Imprimir loads the
 * layout, fills the header texts, opens CDSCONV through abreDados and feeds it to the report
 * through a pipeline. The registered handler builds a new module for each print and must set DELIB
 * before calling Imprimir, since the footer depends on it.
 */
#include "courtreports/d277/TdmModelo20_D277.h"

#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "courtreports/RegistroModelos.h"
#include "reports/comum/TdmAssinatura_KVOQZ.h"
#include "reports/engine/DataSetPipeline.h"
#include "reports/engine/Report.h"

using namespace Qt::StringLiterals;

namespace kvo {

const QString TdmModelo20_D277::ChaveLayout = u"dmModelo20_D277"_s;

QString TdmModelo20_D277::recursoLayout()
{
    return u":/courtreports/d277/layouts/dmModelo20_D277.xml"_s;
}

TdmModelo20_D277::TdmModelo20_D277(QObject *parent)
    : QObject(parent)
{
    setObjectName(u"dmModelo20_D277"_s);
    CDSCONV = anexos::criaDados(this, u"CDSCONV"_s);
    // The signature module is optional; without it the report module is still built.
    if (dmAssinatura_KVOQZ)
        dmAssinatura_KVOQZ->CriaCdsAlteraLayout();
}

TdmModelo20_D277::~TdmModelo20_D277() = default;

// Receipts of 100 and 50 from one grantor with the same kind, sphere and date give one line of
// 150. TIPO 4 and 7 both fall to the ELSE and read Auxílio. A LEGISLACAOTIPO outside 1 to 6 leaves
// ESFERA null.
void TdmModelo20_D277::abreDados(int empresa)
{
    // One line per grantor, kind, sphere and date of receipt: receipts of the
    // same day are summed.
    QString sql = u"SELECT A.CODIF_CONC, B.NOME AS CONCNOME, B.INSMF AS CNPJ_CONC, "
                  "CAST(CASE A.TIPO WHEN '5' THEN 'Subvenção' WHEN '6' THEN 'Contribuição' ELSE 'Auxílio' END "
                  "AS VARCHAR(12)) AS TIPO, "
                  "CAST(CASE WHEN A.LEGISLACAOTIPO IN ('1', '4') THEN 'Federal' "
                  "WHEN A.LEGISLACAOTIPO IN ('2', '5') THEN 'Estadual' "
                  "WHEN A.LEGISLACAOTIPO IN ('3', '6') THEN 'Municipal' END AS VARCHAR(9)) AS ESFERA, "
                  "A.DATA AS DATARECEBIMENTO, SUM(A.VALOR) AS VALORRECEBIDO "
                  "FROM CADCONV A JOIN DESFOR B ON B.CODIF = A.CODIF_CONC "
                  "JOIN TABEMPRESA C ON C.EMPRESA = A.EMPRESA "
                  "WHERE A.TIPO IN ('4', '5', '6', '7')"_s;
    CDSCONV->close();
    // Clears the parameters of an earlier call, so an EMPRESA value does not linger when the new
    // query has no such marker.
    CDSCONV->params() = data::Params();
    if (empresa != 0) {
        sql += u" AND C.EMPRESA = :EMPRESA"_s;
        CDSCONV->setParam(u"EMPRESA"_s, empresa);
    }
    // The ordinals follow the column list: 1 to 6 are the columns that are not summed, 2 is the
    // grantor's name and 6 the date. Reordering the SELECT changes both clauses.
    sql += u" GROUP BY 1, 2, 3, 4, 5, 6 ORDER BY 2, 6"_s;
    CDSCONV->setCommandText(sql);
    CDSCONV->open();
}

void TdmModelo20_D277::Imprimir(const anexos::ContextoImpressao &c, QWidget *parent)
{
    anexos::ImpressaoModelo m(anexos::Familia::D277, c, recursoLayout(), u"DEMONSTRATIVO DAS SUBVENÇÕES E AUXÍLIOS"_s);
    // A false result ends the print before any query is run.
    if (!m.carregaLayout(ChaveLayout, true))
        return;
    m.texto(u"lblDelib277"_s, DELIB == u"277_2018" ? u"Modelo 16 da Deliberação KVO-QZ nº 277/17"_s
                                                   : u"Modelo 20 da Deliberação KVO-QZ nº 277/17"_s);
    m.assinaturasPorRadio({});
    m.cabecalho(c.CODEMP);
    m.periodo(false);
    m.texto(u"ppEntidade1"_s, dm->Retorna_Entidade(u"NOME"_s, c.CODEMP));
    m.texto(u"ppMunicipio"_s, dm->Retorna_Entidade(u"CIDADE"_s, c.CODEMP));

    abreDados(c.CODEMP);
    // The pipeline reads from CDSCONV, so the data set stays open until imprime returns.
    report::DataSetPipeline convenios(u"PipeConvenios"_s, *CDSCONV);
    m.pipeline(&convenios);
    m.imprime(parent);
    CDSCONV->close();
}

namespace {

const anexos::RegistraModelo registro{{
    u"TdmModelo20_D277"_s,
    anexos::Familia::D277,
    [](const anexos::Despacho &d) {
        TdmModelo20_D277 modelo;
        modelo.DELIB = d.contexto.Delib;
        modelo.Imprimir(d.contexto, d.parent);
    },
    [](const anexos::ItemCatalogo &) -> std::optional<anexos::LayoutDoModelo> {
        // Pairs the storage key with the same designed layout that Imprimir starts from.
        return anexos::LayoutDoModelo{TdmModelo20_D277::ChaveLayout,
                                      [] { return report::Report::fromResource(TdmModelo20_D277::recursoLayout()); }};
    },
}};

} // namespace

} // namespace kvo
