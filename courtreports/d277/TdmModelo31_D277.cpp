/*
 * Prints the statement of assets definitively written off, one row per write-off movement.
 * Imprimir loads the layout, fills its labels, has abreDados run the period query into cdsCADPAT,
 * feeds that dataset to the report and closes it afterwards. The registration at the end ties the
 * class to the model catalogue: a print request builds a temporary instance, copies Delib into it
 * and calls Imprimir, so Delib must be set before printing.
 */
#include "courtreports/d277/TdmModelo31_D277.h"

#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "courtreports/RegistroModelos.h"
#include "courtreports/d200/PatrimonioD200.h"
#include "reports/comum/TdmAssinatura_KVOQZ.h"
#include "reports/engine/DataSetPipeline.h"
#include "reports/engine/Report.h"

using namespace Qt::StringLiterals;

namespace kvo {

const QString TdmModelo31_D277::ChaveLayout = u"dmModelo28_D277"_s;

QString TdmModelo31_D277::recursoLayout()
{
    return u":/courtreports/d277/layouts/dmModelo28_D277.xml"_s;
}

QString TdmModelo31_D277::titulo(int exercicio)
{
    return exercicio <= 2020 ? u"TERMO DE BAIXA DEFINITIVA"_s
                             : u"MODELO 28 - TERMO DE BAIXA DEFINITIVA DE BENS PATRIMONIAIS"_s;
}

TdmModelo31_D277::TdmModelo31_D277(QObject *parent)
    : QObject(parent)
{
    setObjectName(u"dmModelo31_D277"_s);
    cdsCADPAT = anexos::criaDados(this, u"cdsCADPAT"_s);
    if (dmAssinatura_KVOQZ)
        dmAssinatura_KVOQZ->CriaCdsAlteraLayout();
}

TdmModelo31_D277::~TdmModelo31_D277() = default;

// Movements of type 'B' dated from Inicio to Fim, both days included, are read. ABS drops the
// movement's sign, so -150.00 prints as 150.00. The reason comes from the movement and, when that
// is missing or blank, from the asset itself. The left joins keep an asset without sector or
// entity, but such a row has a null EP.EMPRESA and drops out once the entity filter is applied.
void TdmModelo31_D277::abreDados(const anexos::ContextoImpressao &c)
{
    // One line per write-off movement with its own value; the entity that
    // groups the lines (the sector's) is the one the choice filters.
    const QString sql =
        u"SELECT CAST(EP.EMPRESA AS VARCHAR(10)) AS UNIDADE, CAST(EP.NOME AS VARCHAR(100)) AS DESCR_UNIDADE, "
        "SP.NOSET_SET AS DESCR_SUBUNIDADE, P.DISCR_PAT, M.DATA_MOV, P.CODIGO_CPL_PAT AS BALCO_PAT, "
        "P.CODIGO_GRU_PAT, P.CHAPA_PAT, P.QUAN_PAT, P.OBS_PAT, "
        "CAST(COALESCE(NULLIF(TRIM(CB.DESCRICAO_BAI), ''), CB2.DESCRICAO_BAI) AS VARCHAR(60)) "
        "AS MOTIVO_BAIXA, ABS(M.VALOR_MOV) AS VALOR "
        "FROM PT_MOVBEM M JOIN PT_CADPAT P ON P.CODIGO_PAT = M.CODIGO_PAT_MOV "
        "LEFT JOIN PT_CADPATS SP ON SP.CODIGO_SET = P.CODIGO_SET_ATU_PAT "
        "LEFT JOIN TABEMPRESA EP ON EP.EMPRESA = SP.EMPRESA_SET "
        "LEFT JOIN PT_CADBAI CB ON CB.CODIGO_BAI = M.CODIGO_BAI_MOV "
        "LEFT JOIN PT_CADBAI CB2 ON CB2.CODIGO_BAI = P.CODIGO_BAI_PAT "
        "WHERE M.TIPO_MOV = 'B' AND M.DATA_MOV BETWEEN :INICIO AND :FIM"_s;
    anexos::d200::abrePeriodo(*cdsCADPAT, sql, c, u" AND EP.EMPRESA = :EMPRESA"_s,
                              u" ORDER BY EP.EMPRESA, SP.NOSET_SET, M.DATA_MOV, M.CODIGO_MOV"_s);
}

void TdmModelo31_D277::Imprimir(const anexos::ContextoImpressao &c, QWidget *parent)
{
    anexos::ImpressaoModelo m(anexos::Familia::D277, c, recursoLayout(), titulo(c.exercicio()));
    // A layout that does not load ends the print here, before the query runs.
    if (!m.carregaLayout(ChaveLayout, true))
        return;
    m.cabecalho(c.CODEMP);
    m.assinaturasPorRadio({});
    m.periodo(true);
    // Just the exact value "277_2018" selects number 28; an empty or different Delib prints 31.
    m.texto(u"lblDelib_277"_s, Delib == u"277_2018" ? u"Modelo 28 da Deliberação KVO-QZ nº 277/17"_s
                                                    : u"Modelo 31 da Deliberação KVO-QZ nº 277/17"_s);
    m.texto(u"ppLBLTITULO"_s, titulo(c.exercicio()));
    m.texto(u"ppMes"_s, anexos::rotuloMes(c.MesRef.toInt(), c.AnoATUAL));
    // The page's entity follows its lines (the whole code in consolidated prints).
    anexos::d200::entidadeDoGrupo(m, u"CabecalhoUnidade"_s, u"ppEntidadeResumo"_s, u"UNIDADE"_s);

    abreDados(c);
    // The pipeline is built over cdsCADPAT, so the dataset is closed after imprime and not before.
    report::DataSetPipeline bens(u"PipeCadPat"_s, *cdsCADPAT);
    m.pipeline(&bens);
    m.imprime(parent);
    cdsCADPAT->close();
}

namespace {

const anexos::RegistraModelo registro{{
    u"TdmModelo31_D277"_s,
    anexos::Familia::D277,
    [](const anexos::Despacho &d) {
        TdmModelo31_D277 modelo;
        modelo.Delib = d.contexto.Delib;
        modelo.Imprimir(d.contexto, d.parent);
    },
    [](const anexos::ItemCatalogo &) -> std::optional<anexos::LayoutDoModelo> {
        return anexos::LayoutDoModelo{TdmModelo31_D277::ChaveLayout,
                                      [] { return report::Report::fromResource(TdmModelo31_D277::recursoLayout()); }};
    },
}};

} // namespace

} // namespace kvo
