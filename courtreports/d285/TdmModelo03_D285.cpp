/*
 * Builds and prints the report of decrees tied to a budget law, one row per decree, plus a second
 * dataset with excess revenue that has no source. Imprimir sets the titles, opens both datasets
 * through abreDados, hands them to the print object as pipelines, prints and then closes them.
 * Both datasets use the same line expression, which ties an excess amount to its decree. The
 * option form passes itself and its module pointer to a shared helper that does the printing.
 */
#include "courtreports/d285/TdmModelo03_D285.h"

#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/SqlQuery.h"
#include "courtreports/d285/Modelo285.h"
#include "reports/engine/DataSetPipeline.h"

#include <QScopeGuard>

#include <memory>

using namespace Qt::StringLiterals;

namespace kvo {

QString TdmModelo03_D285::recursoLayout()
{
    return u":/courtreports/d285/layouts/dmModelo03_D285.xml"_s;
}

TdmModelo03_D285::TdmModelo03_D285(QObject *parent)
    : QObject(parent)
{
    setObjectName(u"dmModelo03_D285"_s);
    CdsRel = anexos::criaDados(this, u"CdsRel"_s);
    CdsSemFonte = anexos::criaDados(this, u"CdsSemFonte"_s);
}

TdmModelo03_D285::~TdmModelo03_D285() = default;

void TdmModelo03_D285::abreDados()
{
    // One expression serves the LINHA column here and the excess query at the end, so both give
    // the same text for a decree: decree 45 becomes '45' in each.
    const QString linha = u"CAST(D.DECRETO AS VARCHAR(12))"_s;
    // In the query below the period test belongs in the ON clause: in WHERE it would remove the
    // decrees dated outside the period. EXISTS is used instead of a join so that several PARAMORC
    // rows with the same law cannot multiply the sums.
    CdsRel->close();
    CdsRel->params() = data::Params();
    // A decree without movement in the period is listed with zeros.
    CdsRel->setCommandText(u"SELECT D.DECRETO, D.DECRETONUM, D.DATAPUB, D.VEICPUB, %1 AS LINHA, %2 "
                           "FROM CADDECRETO D "
                           "LEFT JOIN DESALD Z ON Z.DECRETO = D.DECRETO AND D.DTLAN BETWEEN :INICIO AND :FIM "
                           "LEFT JOIN DESDIS X ON X.FICHA = Z.FICHA "
                           "WHERE EXISTS (SELECT 1 FROM PARAMORC P WHERE TRIM(P.LEI) = TRIM(D.LEI)) "
                           "GROUP BY D.DECRETO, D.DECRETONUM, D.DATAPUB, D.VEICPUB ORDER BY D.DECRETO, D.DATAPUB"_s.arg(
                               linha, anexos::somasDoDecretoSql()));
    CdsRel->setParam(u"INICIO"_s, Contexto.Inicio).setParam(u"FIM"_s, Contexto.Fim);
    anexos::parametrosExcesso(CdsRel->params());
    CdsRel->open();

    anexos::abreExcessoSemFonte(*CdsSemFonte, linha, Contexto);
}

// Takes the row with the lowest CODIGO; an empty PARAMORC gives an empty string.
QString TdmModelo03_D285::leiOrcamentaria() const
{
    data::SqlQuery q(dm->Conexao, u"SELECT FIRST 1 LEI FROM PARAMORC ORDER BY CODIGO"_s);
    q.open();
    return q.eof() ? QString() : q.value(u"LEI"_s).toString().trimmed();
}

void TdmModelo03_D285::Imprimir(QWidget *parent)
{
    anexos::ImpressaoModelo m(anexos::Familia::D285, Contexto, recursoLayout(), u"MODELO 3 - LEI ORÇAMENTÁRIA ANUAL"_s);
    m.titulo285(u"QUADRO A.1 - MODELO 3 - LEI ORÇAMENTÁRIA ANUAL - LOA - LEI Nº"_s,
                u"MODELO 3 - LEI ORÇAMENTÁRIA ANUAL - LOA - LEI Nº"_s);
    m.declaracao(u"ppMemo3"_s, rgParidade == 1);
    abreDados();
    m.texto(u"ppLeiNumero"_s, leiOrcamentaria());
    m.moldura285();
    // The pipelines are locals passed by address, so printing has to finish in this scope and
    // before the datasets close.
    report::DataSetPipeline rel(u"PipeRel"_s, *CdsRel);
    report::DataSetPipeline semFonte(u"PipeSemFonte"_s, *CdsSemFonte);
    m.pipeline(&rel);
    m.pipeline(&semFonte);
    m.imprime(parent);
    CdsRel->close();
    CdsSemFonte->close();
}

TFrmModelo03_D285::TFrmModelo03_D285(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : FormModelo(u"Modelo 03"_s, contexto, parent)
{
    setObjectName(u"FrmModelo03_D285"_s);
    adicionaParidade();
}

TFrmModelo03_D285::~TFrmModelo03_D285() = default;

bool TFrmModelo03_D285::imprime()
{
    return anexos::imprimeComDeclaracao(this, _dmModelo03_D285);
}

namespace {

const anexos::RegistraModelo registro{anexos::formulario285<TFrmModelo03_D285>(u"TFrmModelo03_D285"_s)};

} // namespace

} // namespace kvo
