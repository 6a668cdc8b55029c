/*
 * Builds and prints a single-row summary that goes from the initial budget, through the
 * alterations of the period, to the final budget. abreDados lets the database do all the
 * arithmetic, so Imprimir just opens the dataset, prints it through one pipeline and closes it.
 * The form adds no options and goes through the shared print helper.
 */
#include "courtreports/d285/TdmModelo05_D285.h"

#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "courtreports/CreditoAdicional.h"
#include "courtreports/d285/Modelo285.h"
#include "reports/engine/DataSetPipeline.h"

#include <QScopeGuard>

#include <memory>

using namespace Qt::StringLiterals;

namespace kvo {

QString TdmModelo05_D285::recursoLayout()
{
    return u":/courtreports/d285/layouts/dmModelo05_D285.xml"_s;
}

TdmModelo05_D285::TdmModelo05_D285(QObject *parent)
    : QObject(parent)
{
    setObjectName(u"dmModelo05_D285"_s);
    CdsRel = anexos::criaDados(this, u"CdsRel"_s);
}

TdmModelo05_D285::~TdmModelo05_D285() = default;

void TdmModelo05_D285::abreDados()
{
    const QString tipo = anexos::tipoCreditoSql(anexos::AliasFicha::X);
    // CASE has no ELSE, so rows that fail the condition give null and SUM ignores them; COALESCE
    // turns a column without matches into 0, which keeps the additions below from becoming null.
    auto soma = [](const QString &condicao, const QString &nome) {
        return u"CAST(COALESCE(SUM(CASE WHEN %1 THEN Z.VALOR END), 0) AS NUMERIC(18, 2)) AS %2"_s.arg(condicao, nome);
    };
    // The conditions exclude one another, so an alteration lands in one column at most. ANULACAO
    // keeps its negative sign.
    const QString alteracoes =
        QStringList{soma(tipo + u" = 'S' AND Z.VALOR > 0"_s, u"SUPLEMENTACAO"_s),
                    soma(tipo + u" = 'E'"_s, u"ESPECIAL"_s), soma(tipo + u" = 'EX'"_s, u"EXTRAORDINARIO"_s),
                    soma(tipo + u" = 'S' AND Z.VALOR < 0"_s, u"ANULACAO"_s)}
            .join(u", "_s);
    CdsRel->close();
    CdsRel->params() = data::Params();
    // Both subqueries aggregate without GROUP BY, so each returns one row even when nothing
    // matches, and the cross join gives one row. Annulments stay out of TOTAL_ALTERACOES but are
    // added, being negative, to the final budget: 1000 initial, 200 supplementary, 50 special and
    // -80 annulled give 250 in alterations and 1170 at the end.
    CdsRel->setCommandText(
        u"SELECT O.DOTACAO, A.SUPLEMENTACAO, A.ESPECIAL, A.EXTRAORDINARIO, A.ANULACAO, "
        "A.SUPLEMENTACAO + A.ESPECIAL + A.EXTRAORDINARIO AS TOTAL_ALTERACOES, "
        "O.DOTACAO + A.SUPLEMENTACAO + A.ESPECIAL + A.EXTRAORDINARIO + A.ANULACAO AS ORCAMENTO_FINAL "
        "FROM (SELECT CAST(COALESCE(SUM(DOTAC), 0) AS NUMERIC(18, 2)) AS DOTACAO FROM DESDIS WHERE DOTAC > 0) O "
        "CROSS JOIN (SELECT %1 FROM DESALD Z JOIN CADDECRETO D ON D.DECRETO = Z.DECRETO "
        "JOIN DESDIS X ON X.FICHA = Z.FICHA WHERE D.DTLAN BETWEEN :INICIO AND :FIM) A"_s.arg(alteracoes));
    CdsRel->setParam(u"INICIO"_s, Contexto.Inicio).setParam(u"FIM"_s, Contexto.Fim);
    CdsRel->open();
}

void TdmModelo05_D285::Imprimir(QWidget *parent)
{
    anexos::ImpressaoModelo m(anexos::Familia::D285, Contexto, recursoLayout(), u"MODELO 5"_s);
    m.titulo285(u"QUADRO A.3 - MODELO 5"_s, u"MODELO 5"_s);
    abreDados();
    m.moldura285();
    report::DataSetPipeline rel(u"PipeRel"_s, *CdsRel);
    m.pipeline(&rel);
    m.imprime(parent);
    CdsRel->close();
}

TFrmModelo05_D285::TFrmModelo05_D285(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : FormModelo(u"Modelo 05"_s, contexto, parent)
{
    setObjectName(u"FrmModelo05_D285"_s);
}

TFrmModelo05_D285::~TFrmModelo05_D285() = default;

bool TFrmModelo05_D285::imprime()
{
    return anexos::imprimeModulo(this, _dmModelo05_D285);
}

namespace {

const anexos::RegistraModelo registro{anexos::formulario285<TFrmModelo05_D285>(u"TFrmModelo05_D285"_s)};

} // namespace

} // namespace kvo
