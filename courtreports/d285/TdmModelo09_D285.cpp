/*
 * Prints an accounting balance by resource source. abreDados gathers the sources and their
 * accounts into the in-memory CdsRel, and carregaFonte then fills the three detail datasets for
 * one source at a time. During the print, the CarregaFonte handler calls carregaFonte again with
 * the source of the current record, so the details follow the master. Contexto and rgParidade have
 * to be set before Imprimir, which reads them for the period, the heading and the declaration.
 */
#include "courtreports/d285/TdmModelo09_D285.h"

#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "core/data/SqlQuery.h"
#include "courtreports/d285/Modelo285.h"
#include "reports/engine/DataSetPipeline.h"
#include "reports/engine/PrintContext.h"

#include <QScopeGuard>

#include <memory>

using namespace Qt::StringLiterals;

namespace kvo {

QString TdmModelo09_D285::recursoLayout()
{
    return u":/courtreports/d285/layouts/dmModelo09_D285.xml"_s;
}

TdmModelo09_D285::TdmModelo09_D285(QObject *parent)
    : QObject(parent)
{
    setObjectName(u"dmModelo09_D285"_s);
    CdsRel = new data::ClientDataSet(this);
    CdsRel->setObjectName(u"CdsRel"_s);
    // abreDados fills this dataset by hand instead of by a query. Its appendRecord passes values
    // by position, so the order of these two fields matters; the memo type lets the account list
    // grow freely.
    CdsRel->fieldDefs() = {data::FieldDef(u"FONCODIGO"_s, data::FieldType::String, 4),
                           data::FieldDef(u"CONTAS"_s, data::FieldType::Memo)};
    CdsAtivo = anexos::criaDados(this, u"CdsAtivo"_s);
    CdsPassivo = anexos::criaDados(this, u"CdsPassivo"_s);
    CdsSuperavit = anexos::criaDados(this, u"CdsSuperavit"_s);
    // The detail queries select from this shared subquery. Their own text names only :FONTE, so
    // the :INICIO and :FIM bound in carregaFonte belong to the subquery.
    const QString movimentos = anexos::movimentoFinanceiroSql();
    CdsAtivo->setCommandText(
        u"SELECT F.FONTE AS FONCODIGO, F.BALCO, SUM(F.ATIVO) AS ATIVO FROM (%1) F "
        "WHERE F.FONTE = :FONTE AND F.BALCO STARTING WITH '1' GROUP BY 1, 2 ORDER BY 2"_s.arg(movimentos));
    CdsPassivo->setCommandText(
        u"SELECT F.FONTE AS FONCODIGO, F.BALCO, SUM(F.PASSIVO) AS PASSIVO FROM (%1) F "
        "WHERE F.FONTE = :FONTE AND F.BALCO STARTING WITH '2' GROUP BY 1, 2 ORDER BY 2"_s.arg(movimentos));
    // With no GROUP BY this gives exactly one row even when the source has no movements, and
    // COALESCE then makes the amounts 0 instead of null. Assets of 1500 and liabilities of 400
    // give a surplus of 1100; the result may be negative.
    CdsSuperavit->setCommandText(u"SELECT MAX(F.FONTE) AS FONCODIGO, COALESCE(SUM(F.ATIVO), 0) AS ATIVO, "
                                 "COALESCE(SUM(F.PASSIVO), 0) AS PASSIVO, "
                                 "COALESCE(SUM(F.ATIVO), 0) - COALESCE(SUM(F.PASSIVO), 0) AS SUPERAVIT "
                                 "FROM (%1) F WHERE F.FONTE = :FONTE"_s.arg(movimentos));
}

TdmModelo09_D285::~TdmModelo09_D285() = default;

void TdmModelo09_D285::abreDados()
{
    // The sources and their linked accounts, every one of them: the list
    // grows with its text.
    data::SqlQuery q(dm->Conexao, u"SELECT F.FONTE, TRIM(F.CONTA) AS CONTA FROM (%1) F "
                                  "GROUP BY 1, 2 ORDER BY 1, 2"_s.arg(anexos::movimentoFinanceiroSql()));
    q.setParam(u"INICIO"_s, Contexto.Inicio);
    q.setParam(u"FIM"_s, Contexto.Fim);
    CdsRel->close();
    CdsRel->createDataSet();
    QString fonte;
    QStringList contas;
    // Writes the source collected so far. The empty check covers the first change of source, when
    // nothing has been collected yet.
    auto grava = [&] {
        if (fonte.isEmpty())
            return;
        CdsRel->appendRecord({fonte, contas.isEmpty() ? u"NÃO DEFINIDO"_s : contas.join(u", "_s)});
    };
    // A control break that relies on the ORDER BY: a new FONTE writes the previous one and starts
    // a new list. Rows (100, A), (100, B), (200, blank) become "A, B" for 100 and "NÃO DEFINIDO"
    // for 200.
    for (q.open(); !q.eof(); q.next()) {
        const QString f = q.value(u"FONTE"_s).toString();
        if (f != fonte) {
            grava();
            fonte = f;
            contas.clear();
        }
        const QString conta = q.value(u"CONTA"_s).toString();
        if (!conta.isEmpty())
            contas << conta;
    }
    // The last source has no change after it, so it is written here.
    grava();
    CdsRel->first();
    // Opens the details for the first source, or for "-1" when there is none, so that the three
    // datasets are open before the print starts.
    carregaFonte(CdsRel->isEmpty() ? u"-1"_s : CdsRel->fieldByName(u"FONCODIGO"_s).asString());
}

void TdmModelo09_D285::carregaFonte(const QString &fonte)
{
    // A blank source leaves the details as they were.
    if (fonte.trimmed().isEmpty())
        return;
    for (data::ClientDataSet *cds : {CdsAtivo, CdsPassivo, CdsSuperavit}) {
        // Closed first so that opening runs the query again with the new source.
        cds->close();
        cds->setParam(u"FONTE"_s, fonte.trimmed())
            .setParam(u"INICIO"_s, Contexto.Inicio)
            .setParam(u"FIM"_s, Contexto.Fim);
        cds->open();
    }
}

void TdmModelo09_D285::Imprimir(QWidget *parent)
{
    anexos::ImpressaoModelo m(anexos::Familia::D285, Contexto, recursoLayout(), u"MODELO 9 - BALANCETE CONTÁBIL"_s);
    m.titulo285(u"QUADRO B - MODELO 9 - BALANCETE CONTÁBIL"_s, u"MODELO 9 - BALANCETE CONTÁBIL"_s);
    m.declaracao(u"ppMemo3"_s, rgParidade == 1);
    abreDados();
    m.moldura285();
    // Each source's page prints its own accounts.
    m.relatorio().registerHandler(u"CarregaFonte"_s, [this](report::PrintContext &ctx) {
        // Reopens the same dataset objects that the pipelines below wrap, so nothing has to be
        // wired again between sources.
        carregaFonte(ctx.fieldValue(u"FONCODIGO"_s).toString());
    });
    report::DataSetPipeline rel(u"PipeRel"_s, *CdsRel);
    report::DataSetPipeline ativo(u"PipeAtivo"_s, *CdsAtivo);
    report::DataSetPipeline passivo(u"PipePassivo"_s, *CdsPassivo);
    report::DataSetPipeline superavit(u"PipeSuperavit"_s, *CdsSuperavit);
    for (report::Pipeline *p : {static_cast<report::Pipeline *>(&rel), static_cast<report::Pipeline *>(&ativo),
                                static_cast<report::Pipeline *>(&passivo), static_cast<report::Pipeline *>(&superavit)})
        m.pipeline(p);
    m.imprime(parent);
    for (data::ClientDataSet *cds : {CdsRel, CdsAtivo, CdsPassivo, CdsSuperavit})
        cds->close();
}

TFrmModelo09_D285::TFrmModelo09_D285(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : FormModelo(u"Modelo 09 - Quadro B"_s, contexto, parent)
{
    setObjectName(u"FrmModelo09_D285"_s);
    adicionaParidade();
}

TFrmModelo09_D285::~TFrmModelo09_D285() = default;

bool TFrmModelo09_D285::imprime()
{
    return anexos::imprimeComDeclaracao(this, _dmModelo09_D285);
}

namespace {

const anexos::RegistraModelo registro{anexos::formulario285<TFrmModelo09_D285>(u"TFrmModelo09_D285"_s)};

} // namespace

} // namespace kvo
