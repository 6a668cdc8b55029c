/*
 * Computes and prints the royalties-funded budget expenses, one line per budget function.
 * AbreConsulta first asks the database which functions the entity's royalties commitments use,
 * then sums the three stages of each one through CdsSoma and appends the result to CdsRel, an
 * in-memory table it rebuilds on each call. Imprimir runs it before wrapping CdsRel in a pipeline,
 * and closes the table once the report is done.
 */
#include "courtreports/d285/TdmModelo20_D285.h"

#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "core/data/SqlQuery.h"
#include "courtreports/d285/EstagiosDespesa.h"
#include "reports/engine/DataSetPipeline.h"

#include <QList>
#include <QPair>

using namespace Qt::StringLiterals;

namespace kvo {

QString TdmModelo20_D285::recursoLayout()
{
    return u":/courtreports/d285/layouts/dmModelo20_D285.xml"_s;
}

TdmModelo20_D285::TdmModelo20_D285(QObject *parent)
    : QObject(parent)
{
    setObjectName(u"dmModelo20_D285"_s);
    CdsRel = new data::ClientDataSet(this);
    CdsRel->setObjectName(u"CdsRel"_s);
    CdsSoma = anexos::criaDados(this, u"CdsSoma"_s);
}

TdmModelo20_D285::~TdmModelo20_D285() = default;

void TdmModelo20_D285::AbreConsulta()
{
    CdsRel->close();
    CdsRel->fieldDefs() = {data::FieldDef(u"FUNCAO"_s, data::FieldType::String, 2),
                           data::FieldDef(u"FUNCAONOME"_s, data::FieldType::String, 60),
                           data::FieldDef::decimal(u"VADEM"_s, 18, 2), data::FieldDef::decimal(u"VALIQ"_s, 18, 2),
                           data::FieldDef::decimal(u"VAPAG"_s, 18, 2)};
    CdsRel->createDataSet();

    // The functions of the royalties commitments of the entity; each one's
    // stages in the period.
    const FiltroSql entidade = anexos::entidadeDaImpressao(Contexto, u"B.EMPRESA"_s);
    // No period test here: a function used only outside the period is listed too, and the zero
    // test below drops it. The LEFT JOIN keeps functions that TABFUNCAO lacks. DISTINCT works on
    // the pair of code and name, so one line per function relies on TABFUNCAO giving one name per
    // code.
    data::SqlQuery funcoes(
        dm->Conexao,
        u"SELECT DISTINCT B.FUNCAO, FC.NOME FROM DESPES A JOIN DESDIS B ON B.FICHA = A.FICHA "
        "LEFT JOIN TABFUNCAO FC ON FC.FUNCAO = B.FUNCAO WHERE B.EXTRA = 'N' AND %1%2 "
        "ORDER BY 1"_s.arg(anexos::condicaoRoyalties(), entidade.vazio() ? QString() : u" AND "_s + entidade.condicao));
    entidade.vincula(funcoes.params());
    QList<QPair<QVariant, QVariant>> lista;
    // The pairs are copied out so that this query is closed before the sums run queries of their
    // own.
    for (funcoes.open(); !funcoes.eof(); funcoes.next())
        lista.append({funcoes.value(u"FUNCAO"_s), funcoes.value(u"NOME"_s)});
    funcoes.close();
    const anexos::SomasEstagio somas(*CdsSoma, Contexto, anexos::EscopoDespesa::Orcamento);
    for (const auto &[funcao, nome] : lista) {
        // In SQL, B.FUNCAO = NULL is not true for any row, so sheets without a function need the
        // IS NULL form; with the parameter their expenses would vanish from the total.
        const std::array<Decimal, 3> v = funcao.isNull()
                                             ? somas.tres(anexos::condicaoRoyalties() + u" AND B.FUNCAO IS NULL"_s)
                                             : somas.tres(anexos::condicaoRoyalties() + u" AND B.FUNCAO = :FUNCAO"_s,
                                                          {QString(), {{u"FUNCAO"_s, funcao}}});
        // One stage other than zero is enough to keep the line: 100.00 committed with nothing
        // liquidated or paid still prints. The values go in the order of the field definitions:
        // VADEM, VALIQ, VAPAG.
        if (v[0].isZero() && v[1].isZero() && v[2].isZero())
            continue;
        CdsRel->appendRecord(
            {funcao, nome, QVariant::fromValue(v[0]), QVariant::fromValue(v[1]), QVariant::fromValue(v[2])});
    }
    CdsRel->first();
}

void TdmModelo20_D285::Imprimir(QWidget *parent)
{
    anexos::ImpressaoModelo m(anexos::Familia::D285, Contexto, recursoLayout(),
                              u"MODELO 20 - DESPESAS CUSTEADAS COM RECURSOS DOS ROYALTIES POR FUNÇÃO"_s);
    m.titulo285(u"QUADRO F.2 - MODELO 20"_s, u"MODELO 20"_s);
    m.declaracao(u"ppMemo3"_s, rgParidade == 1);
    AbreConsulta();
    m.moldura285();
    report::DataSetPipeline rel(u"PipeRel"_s, *CdsRel);
    m.pipeline(&rel);
    m.imprime(parent);
    CdsRel->close();
}

TFrmModelo20_D285::TFrmModelo20_D285(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : FrmRoyalties_D285(u"Modelo 20"_s, u"FrmModelo20_D285"_s, _dmModelo20_D285, contexto, parent)
{}

TFrmModelo20_D285::~TFrmModelo20_D285() = default;

namespace {

const anexos::RegistraModelo registro{anexos::formulario285<TFrmModelo20_D285>(u"TFrmModelo20_D285"_s)};

} // namespace

} // namespace kvo
