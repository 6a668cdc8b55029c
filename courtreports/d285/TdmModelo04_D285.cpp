/*
 * Builds and prints the report of decrees whose law is not in PARAMORC, split by credit kind.
 * abreDados composes the SQL for the law label, the credit kind and the line key, then opens the
 * main rows and the excess revenue without a source. Imprimir must call it before the pipelines
 * are printed, and it closes both datasets afterwards. The form skips the wait window and adds the
 * declaration choice, which reaches the printout through rgParidade.
 */
#include "courtreports/d285/TdmModelo04_D285.h"

#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "courtreports/CreditoAdicional.h"
#include "courtreports/d285/Modelo285.h"
#include "reports/engine/DataSetPipeline.h"

#include <QScopeGuard>

#include <memory>

using namespace Qt::StringLiterals;

namespace kvo {

namespace {

// Changes just the wait flag; the other button options keep their defaults.
anexos::FormModelo::Botoes semAguarde()
{
    anexos::FormModelo::Botoes b;
    b.aguarde = false;
    return b;
}

} // namespace

QString TdmModelo04_D285::recursoLayout()
{
    return u":/courtreports/d285/layouts/dmModelo04_D285.xml"_s;
}

TdmModelo04_D285::TdmModelo04_D285(QObject *parent)
    : QObject(parent)
{
    setObjectName(u"dmModelo04_D285"_s);
    CdsRel = anexos::criaDados(this, u"CdsRel"_s);
    CdsSemFonte = anexos::criaDados(this, u"CdsSemFonte"_s);
}

TdmModelo04_D285::~TdmModelo04_D285() = default;

void TdmModelo04_D285::abreDados()
{
    const QString tipo = anexos::tipoCreditoSql(anexos::AliasFicha::X);
    // The key needs the kind as well as the decree, because one decree can yield several rows:
    // decree 12 with kind 'S' gives '12-S', and with kind 'E' gives '12-E'.
    const QString linha = u"CAST(D.DECRETO || '-' || %1 AS VARCHAR(20))"_s.arg(tipo);
    // The law with the year of its date, unless it already holds a year.
    const QString lei = u"CAST(CASE WHEN D.DTLEI IS NULL OR D.LEI CONTAINING '/' OR TRIM(D.LEI) LIKE '%' || "
                        "EXTRACT(YEAR FROM D.DTLEI) THEN TRIM(D.LEI) ELSE TRIM(D.LEI) || '/' || "
                        "EXTRACT(YEAR FROM D.DTLEI) END AS VARCHAR(30))"_s;
    // With the law expression above, '1234' dated 2021 becomes '1234/2021', while '1234/20' and
    // '1234-2021' stay as they are, as does a law without a date.
    CdsRel->close();
    CdsRel->params() = data::Params();
    // GROUP BY and ORDER BY use column positions, so moving a column means renumbering them; the
    // order is law, decree number, kind. The inner joins leave out decrees without alterations. A
    // decree with a null LEI matches no PARAMORC row and therefore stays in this report.
    CdsRel->setCommandText(
        u"SELECT %1 AS LEI, D.DECRETO, D.DECRETONUM, D.DATAPUB, D.VEICPUB, %2 AS TIPO_CREDITO, "
        "%3 AS LINHA, %4 "
        "FROM DESALD Z JOIN CADDECRETO D ON D.DECRETO = Z.DECRETO "
        "JOIN DESDIS X ON X.FICHA = Z.FICHA "
        "WHERE D.DTLAN BETWEEN :INICIO AND :FIM "
        "AND NOT EXISTS (SELECT 1 FROM PARAMORC P WHERE TRIM(P.LEI) = TRIM(D.LEI)) "
        "GROUP BY 1, 2, 3, 4, 5, 6, 7 ORDER BY 1, 3, 6"_s.arg(lei, tipo, linha, anexos::somasDoDecretoSql()));
    CdsRel->setParam(u"INICIO"_s, Contexto.Inicio).setParam(u"FIM"_s, Contexto.Fim);
    anexos::parametrosExcesso(CdsRel->params());
    CdsRel->open();

    anexos::abreExcessoSemFonte(*CdsSemFonte, linha, Contexto);
}

void TdmModelo04_D285::Imprimir(QWidget *parent)
{
    anexos::ImpressaoModelo m(anexos::Familia::D285, Contexto, recursoLayout(), u"MODELO 4 - LEIS ESPECÍFICAS"_s);
    m.titulo285(u"QUADRO A.2 - MODELO 4 - LEIS ESPECÍFICAS"_s, u"MODELO 4 - LEIS ESPECÍFICAS"_s);
    m.declaracao(u"ppMemo3"_s, rgParidade == 1);
    abreDados();
    m.moldura285();
    report::DataSetPipeline rel(u"PipeRel"_s, *CdsRel);
    report::DataSetPipeline semFonte(u"PipeSemFonte"_s, *CdsSemFonte);
    m.pipeline(&rel);
    m.pipeline(&semFonte);
    m.imprime(parent);
    CdsRel->close();
    CdsSemFonte->close();
}

TFrmModelo04_D285::TFrmModelo04_D285(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : FormModelo(u"Modelo 04"_s, contexto, semAguarde(), parent)
{
    setObjectName(u"FrmModelo04_D285"_s);
    adicionaParidade();
}

TFrmModelo04_D285::~TFrmModelo04_D285() = default;

bool TFrmModelo04_D285::imprime()
{
    return anexos::imprimeComDeclaracao(this, _dmModelo04_D285);
}

namespace {

const anexos::RegistraModelo registro{anexos::formulario285<TFrmModelo04_D285>(u"TFrmModelo04_D285"_s)};

} // namespace

} // namespace kvo
