/*
 * Prints one consolidated line per entity, taken from a single query. abreDados stacks expense,
 * revenue and financial movements with UNION ALL and adds them up by entity; Imprimir opens that
 * query, passes it to the report and closes it afterwards. Contexto must be set first, as it
 * supplies the period and the heading.
 */
#include "courtreports/d285/TdmModelo10_D285.h"

#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "courtreports/d285/Modelo285.h"
#include "reports/engine/DataSetPipeline.h"
#include "widgets/GrupoRadio.h"

#include <QScopeGuard>

#include <memory>

using namespace Qt::StringLiterals;

namespace kvo {

QString TdmModelo10_D285::recursoLayout()
{
    return u":/courtreports/d285/layouts/dmModelo10_D285.xml"_s;
}

TdmModelo10_D285::TdmModelo10_D285(QObject *parent)
    : QObject(parent)
{
    setObjectName(u"dmModelo10_D285"_s);
    CdsRel = anexos::criaDados(this, u"CdsRel"_s);
}

TdmModelo10_D285::~TdmModelo10_D285() = default;

void TdmModelo10_D285::abreDados()
{
    // The cast gives the filler columns a numeric type with two decimals, so the parts of the
    // union agree column by column.
    const QString zero = u"CAST(0 AS NUMERIC(18, 2))"_s;
    const QString movimentos = anexos::movimentoFinanceiroSql(true);
    // The realised expense repeats the committed amount, as the model asks.
    const QString partes =
        u"SELECT X.EMPRESA, SUM(E.VADEM) AS EMPENHADO, SUM(E.VADEM) AS LIQUIDADO, %1 AS RECEITA, %1 AS ATIVO, "
        "%1 AS PASSIVO FROM DESPES E JOIN DESDIS X ON X.FICHA = E.FICHA "
        "WHERE X.EXTRA = 'N' AND E.DATAE BETWEEN :INICIO AND :FIM GROUP BY X.EMPRESA "
        "UNION ALL SELECT R.EMPRESA, %1, %1, SUM(C.VAREC), %1, %1 FROM RECEIT C JOIN RECDIS R ON R.FICHA = C.FICHA "
        "WHERE R.EXTRA = 'N' AND C.DTLAN BETWEEN :INICIO AND :FIM GROUP BY R.EMPRESA "
        "UNION ALL SELECT F.UG, %1, %1, %1, SUM(F.ATIVO), SUM(F.PASSIVO) FROM (%2) F GROUP BY F.UG"_s.arg(zero,
                                                                                                          movimentos);
    QString sql = u"SELECT T.EMPRESA, ENT.NOME AS ENTIDADENOME, SUM(T.EMPENHADO) AS EMPENHADO, "
                  "SUM(T.LIQUIDADO) AS LIQUIDADO, SUM(T.RECEITA) AS RECEITA, SUM(T.ATIVO) AS ATIVO, "
                  "SUM(T.PASSIVO) AS PASSIVO FROM (%1) T JOIN TABEMPRESA ENT ON ENT.EMPRESA = T.EMPRESA"_s.arg(partes);
    const FiltroSql visiveis = anexos::entidadesVisiveis(u"T.EMPRESA"_s);
    if (!visiveis.vazio())
        sql += u" WHERE "_s + visiveis.condicao;
    sql += u" GROUP BY T.EMPRESA, ENT.NOME ORDER BY T.EMPRESA"_s;
    CdsRel->close();
    // Starts from no parameters, as the entity filter may bind different ones at each opening.
    CdsRel->params() = data::Params();
    CdsRel->setCommandText(sql);
    CdsRel->setParam(u"INICIO"_s, Contexto.Inicio).setParam(u"FIM"_s, Contexto.Fim);
    visiveis.vincula(CdsRel->params());
    CdsRel->open();
}

void TdmModelo10_D285::Imprimir(QWidget *parent)
{
    anexos::ImpressaoModelo m(anexos::Familia::D285, Contexto, recursoLayout(),
                              u"MODELO 10 - QUADRO EVIDENCIANDO A CONSOLIDAÇÃO DOS DEMONSTRATIVOS CONTÁBEIS"_s);
    abreDados();
    m.moldura285();
    report::DataSetPipeline rel(u"PipeRel"_s, *CdsRel);
    m.pipeline(&rel);
    m.imprime(parent);
    CdsRel->close();
}

TFrmModelo10_D285::TFrmModelo10_D285(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : FormModelo(u"Modelo 10"_s, contexto, parent)
{
    setObjectName(u"FrmModelo10_D285"_s);
    adicionaParidade()->setVisible(false);
}

TFrmModelo10_D285::~TFrmModelo10_D285() = default;

bool TFrmModelo10_D285::imprime()
{
    // Uses imprimeModulo, where models 09 and 11 use imprimeComDeclaracao, because this form's
    // choice has no effect on the print.
    return anexos::imprimeModulo(this, _dmModelo10_D285);
}

namespace {

const anexos::RegistraModelo registro{anexos::formulario285<TFrmModelo10_D285>(u"TFrmModelo10_D285"_s)};

} // namespace

} // namespace kvo
