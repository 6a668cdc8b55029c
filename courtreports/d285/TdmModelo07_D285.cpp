/*
 * Prints credit openings by decree for two court models that share one base class. The flag handed
 * to that class picks the object name, the layout, the SQL text and the titles, and the two thin
 * subclasses only fix its value. A form's imprime builds its module and calls Imprimir, which
 * opens CdsRel through abreDados, hands it to the report as a pipeline and closes it after
 * printing. The constants at the end register the two forms.
 */
#include "courtreports/d285/TdmModelo07_D285.h"

#include "core/FiltrosSql.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "courtreports/CreditoAdicional.h"
#include "courtreports/RegistroModelos.h"
#include "courtreports/d285/Modelo285.h"
#include "reports/engine/DataSetPipeline.h"

using namespace Qt::StringLiterals;

namespace kvo {

TdmAberturaCredito285::TdmAberturaCredito285(bool convenio, QObject *parent)
    : QObject(parent)
    , m_convenio(convenio)
{
    setObjectName(convenio ? u"dmModelo08_D285"_s : u"dmModelo07_D285"_s);
    CdsRel = anexos::criaDados(this, u"CdsRel"_s);
}

TdmAberturaCredito285::~TdmAberturaCredito285() = default;

QString TdmAberturaCredito285::recursoLayout() const
{
    // The layouts differ because the queries do: model 08 delivers NUMCONV and TIPO_CONVENIO where
    // model 07 delivers FONCODIGO.
    return m_convenio ? u":/courtreports/d285/layouts/dmModelo08_D285.xml"_s
                      : u":/courtreports/d285/layouts/dmModelo07_D285.xml"_s;
}

// Builds the SQL for the model, adds the entity filter and binds the period, both ends included.
// For model 08 the agreements are grouped by link before the join, so they can't multiply the sum:
// an alteration of 1000 whose link has two agreements gives one line of 1000, not 2000.
void TdmAberturaCredito285::abreDados(const anexos::ContextoImpressao &c)
{
    const QString tipo = anexos::tipoCreditoSql(anexos::AliasFicha::X);
    // The inner joins drop an alteration that lacks its decree, sheet or entity.
    const QString base = u"FROM DESALD Z JOIN CADDECRETO D ON D.DECRETO = Z.DECRETO "
                         "JOIN DESDIS X ON X.FICHA = Z.FICHA JOIN TABEMPRESA ENT ON ENT.EMPRESA = X.EMPRESA "_s;
    QString sql;
    if (!m_convenio) {
        // TIPO_CREDITO is the sixth column here and the seventh in the other branch. The GROUP BY
        // and ORDER BY further down name it by that number, so a column put before it means
        // changing them too.
        sql = u"SELECT X.EMPRESA, D.DECRETO, D.DECRETONUM, X.FONCODIGO, ENT.NOME AS ENTIDADENOME, "_s + tipo +
              u" AS TIPO_CREDITO, SUM(Z.VALOR) AS VALOR "_s + base +
              u"WHERE Z.IE = '2' AND D.DTLAN BETWEEN :INICIO AND :FIM"_s;
    } else {
        // One line per alteration and link: the agreements that share a
        // sheet's link are named together, the sphere is the first one's.
        sql = u"SELECT X.EMPRESA, D.DECRETO, D.DECRETONUM, ENT.NOME AS ENTIDADENOME, L.NUMCONV, "
              "CAST(CASE WHEN C.LEGISLACAOTIPO IN ('1', '4') THEN 'FEDERAL' "
              "WHEN C.LEGISLACAOTIPO IN ('2', '5') THEN 'ESTADUAL' "
              "WHEN C.LEGISLACAOTIPO IN ('3', '6') THEN 'MUNICIPAL' ELSE '' END AS VARCHAR(9)) AS TIPO_CONVENIO, "_s +
              tipo + u" AS TIPO_CREDITO, SUM(Z.VALOR) AS VALOR "_s + base +
              u"JOIN (SELECT VINGRUPO, VINCODIGO, MIN(CONVENIO) AS PRIMEIRO, "
              "CAST(LIST(DISTINCT TRIM(NUMCONV), ' / ') AS VARCHAR(500)) AS NUMCONV FROM CADCONV "
              "GROUP BY VINGRUPO, VINCODIGO) L ON L.VINGRUPO = X.VINGRUPO AND L.VINCODIGO = X.VINCODIGO "
              "JOIN CADCONV C ON C.CONVENIO = L.PRIMEIRO "
              "WHERE D.DTLAN BETWEEN :INICIO AND :FIM"_s;
    }
    const FiltroSql visiveis = anexos::entidadesVisiveis(u"X."_s);
    // Both branches end inside a WHERE, so the condition can simply follow with AND.
    if (!visiveis.vazio())
        sql += u" AND "_s + visiveis.condicao;
    sql += m_convenio ? u" GROUP BY X.EMPRESA, D.DECRETO, D.DECRETONUM, ENT.NOME, L.NUMCONV, 6, 7 "
                        "ORDER BY X.EMPRESA, D.DECRETO, L.NUMCONV, 7"_s
                      : u" GROUP BY X.EMPRESA, D.DECRETO, D.DECRETONUM, X.FONCODIGO, ENT.NOME, 6 "
                        "ORDER BY X.EMPRESA, D.DECRETO, X.FONCODIGO, 6"_s;
    CdsRel->close();
    // Drops the parameters of an earlier opening, whose entity filter may have bound other values.
    CdsRel->params() = data::Params();
    CdsRel->setCommandText(sql);
    CdsRel->setParam(u"INICIO"_s, c.Inicio);
    CdsRel->setParam(u"FIM"_s, c.Fim);
    visiveis.vincula(CdsRel->params());
    CdsRel->open();
}

void TdmAberturaCredito285::Imprimir(const anexos::ContextoImpressao &c, QWidget *parent)
{
    const QString modelo = m_convenio
                               ? u"MODELO 8 - ABERTURA DE CRÉDITO POR FONTE DE RECURSO - CONVÊNIO"_s
                               : u"MODELO 7 - ABERTURA DE CRÉDITO POR FONTE DE RECURSO - EXCESSO DE ARRECADAÇÃO"_s;
    anexos::ImpressaoModelo m(anexos::Familia::D285, c, recursoLayout(), modelo);
    m.titulo285((m_convenio ? u"QUADRO A.6 - "_s : u"QUADRO A.5 - "_s) + modelo, modelo);
    abreDados(c);
    m.moldura285();
    // The pipeline wraps CdsRel and lives on the stack, so the dataset stays open until imprime
    // returns and is closed only then.
    report::DataSetPipeline rel(u"PipeRel"_s, *CdsRel);
    m.pipeline(&rel);
    m.imprime(parent);
    CdsRel->close();
}

TdmModelo07_D285::TdmModelo07_D285(QObject *parent)
    : TdmAberturaCredito285(false, parent)
{}

TdmModelo08_D285::TdmModelo08_D285(QObject *parent)
    : TdmAberturaCredito285(true, parent)
{}

TFrmModelo07_D285::TFrmModelo07_D285(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : FormModelo(u"Modelo 07 - ABERTURA DE CRÉDITO POR FONTE DE RECURSO - EXCESSO DE ARRECADAÇÃO"_s, contexto, parent)
{
    setObjectName(u"FrmModelo07_D285"_s);
}

bool TFrmModelo07_D285::imprime()
{
    // A new module for each print, destroyed on return, so no state passes from one print to the
    // next.
    TdmModelo07_D285 dm07;
    dm07.Imprimir(Contexto, this);
    return true;
}

TFrmModelo08_D285::TFrmModelo08_D285(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : FormModelo(u"Modelo 08 - ABERTURA DE CRÉDITO POR FONTE DE RECURSO - CONVÊNIO"_s, contexto, parent)
{
    setObjectName(u"FrmModelo08_D285"_s);
}

bool TFrmModelo08_D285::imprime()
{
    TdmModelo08_D285 dm08;
    dm08.Imprimir(Contexto, this);
    return true;
}

namespace {

// Constructed during static initialisation; no other code here refers to these two constants.
const anexos::RegistraModelo r07{anexos::formulario285<TFrmModelo07_D285>(u"TFrmModelo07_D285"_s)};
const anexos::RegistraModelo r08{anexos::formulario285<TFrmModelo08_D285>(u"TFrmModelo08_D285"_s)};

} // namespace

} // namespace kvo
