/*
 * Prints the statement of subsidies, contributions and aids received by one entity or, with CODEMP
 * 0, by all of them together. Imprimir loads the layout, fills the labels, attaches the pipelines
 * for receipts, logo, accountant and signatures, and hands the report to the print hook. abreDados
 * supplies the receipts through CDSCONV, which stays open until the hook returns. The shared
 * modules dmAssinatura_KVOQZ and dmRelatorios may be null, and the steps that need them are then
 * skipped.
 */
#include "courtreports/TdmModelo20_D277.h"

#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/SqlQuery.h"
#include "courtreports/CatalogoAnexos.h"
#include "courtreports/TdmAssinatura_KVOQZ.h"
#include "courtreports/TdmRelatorios.h"
#include "reports/engine/DataSetPipeline.h"
#include "reports/engine/Pipeline.h"
#include "reports/engine/Report.h"

// Stands outside the namespace because Q_INIT_RESOURCE declares a global function; used inside
// kvo, the name would be sought there and fail to link.
static void iniciaLayoutsTribunal()
{
    Q_INIT_RESOURCE(courtreports_layouts);
}

using namespace Qt::StringLiterals;

namespace kvo {

const QString TdmModelo20_D277::ChaveLayout = u"dmModelo20_D277"_s;

QString TdmModelo20_D277::recursoLayout()
{
    iniciaLayoutsTribunal();
    return u":/courtreports/layouts/dmModelo20_D277.xml"_s;
}

TdmModelo20_D277::TdmModelo20_D277(QObject *parent)
    : QObject(parent)
{
    setObjectName(u"dmModelo20_D277"_s);
    CDSCONV = new data::ClientDataSet(this);
    CDSCONV->setObjectName(u"CDSCONV"_s);
    CDSCONV->setConnection(dm->Conexao);
    if (dmAssinatura_KVOQZ)
        dmAssinatura_KVOQZ->CriaCdsAlteraLayout();
}

TdmModelo20_D277::~TdmModelo20_D277() = default;

// Kinds 4 and 7 both print as "Auxílio" through the ELSE. A LEGISLACAOTIPO outside 1 to 6 leaves
// ESFERA null but keeps the row, while a receipt whose grantor is not in DESFOR drops out through
// the inner join.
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
    // Forgets the EMPRESA of an earlier print, since the consolidated query has no such parameter.
    CDSCONV->params() = data::Params();
    if (empresa != 0) {
        sql += u" AND C.EMPRESA = :EMPRESA"_s;
        CDSCONV->setParam(u"EMPRESA"_s, empresa);
    }
    // The numbers are positions in the select list: the six plain columns are grouped, the seventh
    // is the sum, and the order is grantor name, then date. A column inserted above shifts them
    // all.
    sql += u" GROUP BY 1, 2, 3, 4, 5, 6 ORDER BY 2, 6"_s;
    CDSCONV->setCommandText(sql);
    CDSCONV->open();
}

void TdmModelo20_D277::Imprimir(const anexos::ContextoImpressao &c, QWidget *parent)
{
    if (dmAssinatura_KVOQZ)
        dmAssinatura_KVOQZ->PreencheCdsAlteraLayout(QString::number(c.CODEMP), c.DtFim);

    report::Report relatorio = report::Report::fromResource(recursoLayout());
    // A dismissed layout choice ends the print here, before any query has been opened.
    if (dmRelatorios && dmRelatorios->CarregarLayoutPadrao(ChaveLayout, relatorio) == TdmRelatorios::Carga::Cancelada)
        return;
    relatorio.setText(u"lblDelib277"_s, DELIB == u"277_2018" ? u"Modelo 16 da Deliberação KVO-QZ nº 277/17"_s
                                                             : u"Modelo 20 da Deliberação KVO-QZ nº 277/17"_s);
    anexos::aplicaAssinaturas(relatorio, c, u"ppRgAssinaturas"_s);
    anexos::preencheCabecalho(relatorio, c);
    relatorio.setText(u"LReferencia"_s, c.DtInicio + u" até "_s + c.DtFim);
    relatorio.setText(u"ppEntidade1"_s, anexos::Retorna_Entidade(u"NOME"_s, c.CODEMP));
    relatorio.setText(u"ppMunicipio"_s, anexos::Retorna_Entidade(u"CIDADE"_s, c.CODEMP));

    abreDados(c.CODEMP);
    // This pipeline, logo and contador are locals that the report holds by address, so the print
    // hook must be done with the report when it returns.
    report::DataSetPipeline convenios(u"PipeConvenios"_s, *CDSCONV);
    relatorio.addPipeline(&convenios);
    report::TablePipeline logo(u"DBLogo"_s, {u"LOGO"_s, u"MOSTRA"_s});
    anexos::carregaLogo(relatorio, logo, u"ImgLogo"_s);

    // The accountant of the signatory table: the entity's, or the first
    // entity of type 1 for a consolidated print.
    report::TablePipeline contador(u"Contador"_s, {u"CONTADORNOME"_s, u"CONTADORMATRICULA"_s});
    data::SqlQuery q(dm->Conexao);
    if (c.CODEMP != 0) {
        q.setSql(u"SELECT NOME_CONT FROM TABEMPRESA WHERE EMPRESA = :EMPRESA"_s);
        q.setParam(u"EMPRESA"_s, c.CODEMP);
    } else {
        q.setSql(u"SELECT FIRST 1 NOME_CONT FROM TABEMPRESA WHERE TIPO = 1 ORDER BY EMPRESA"_s);
    }
    q.open();
    // Adds one row even when the query found nobody, with a null name. The registration number is
    // null in either case.
    contador.addRow({q.eof() ? QVariant() : q.value(u"NOME_CONT"_s), QVariant()});
    relatorio.addPipeline(&contador);
    if (dmAssinatura_KVOQZ) {
        relatorio.addPipeline(dmAssinatura_KVOQZ->DBPAssinatura);
        relatorio.addPipeline(dmAssinatura_KVOQZ->ppAlteraLayout);
        relatorio.addPipeline(dmAssinatura_KVOQZ->PipeResponsavel);
    }
    anexos::configuraSaida(relatorio, u"DEMONSTRATIVO DAS SUBVENÇÕES E AUXÍLIOS"_s);
    anexos::impressaoModelos()(relatorio, parent);
    CDSCONV->close();
}

} // namespace kvo
