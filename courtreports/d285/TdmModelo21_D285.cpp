/*
 * Sets royalties received in the period against the expenses they paid for, in a pre-salt part and
 * an onerous-assignment part. calcula fills two one-row receipt tables and two two-row expense
 * tables, and Imprimir gives each table its own pipeline. The exercise read from cdsCli steers the
 * split: up to 2019 the onerous conditions are taken out of the pre-salt ones, so the two sets of
 * conditions must change together. The expense rows are numbered 1 to 4 across both tables, which
 * lets CalculaLinha serve them with a single switch.
 */
#include "courtreports/d285/TdmModelo21_D285.h"

#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "core/data/SqlQuery.h"
#include "courtreports/d285/EstagiosDespesa.h"
#include "reports/engine/DataSetPipeline.h"

using namespace Qt::StringLiterals;

namespace kvo {

namespace {

// The onerous assignment's resource link of a commitment A on its sheet B,
// and its two applications by the sheet's economic category.
const QString vinculoCessao = u"COALESCE(A.VINGRUPO, B.VINGRUPO, '') = '009' AND "
                              "COALESCE(A.VINCODIGO, B.VINCODIGO, '') = '009'"_s;
// LIKE with the trailing % takes every category that begins with this code. The COALESCE matters
// because CalculaLinha negates this text: with a NULL category the NOT could yield NULL, and the
// commitment would drop out of rows 1 and 2 as well.
const QString investimentos = u"COALESCE(B.CATEC, '') LIKE '3.1.91.13%'"_s;
const QString previdencia = u"COALESCE(B.CATEC, '') LIKE '3.1.90.13%'"_s;
// A revenue sheet B of the onerous assignment.
const QString receitaCessao = u"COALESCE(B.VINGRUPO, '') = '009' AND COALESCE(B.VINCODIGO, '') = '009'"_s;

} // namespace

QString TdmModelo21_D285::recursoLayout()
{
    return u":/courtreports/d285/layouts/dmModelo21_D285.xml"_s;
}

TdmModelo21_D285::TdmModelo21_D285(QObject *parent)
    : QObject(parent)
{
    setObjectName(u"dmModelo21_D285"_s);
    cdsCli = anexos::criaDados(this, u"cdsCli"_s);
    cdsCli->setCommandText(u"SELECT * FROM CADCLI"_s);
    cdsCli->open();
    // The loop goes over the addresses of the member pointers, so the assignment sets the members
    // themselves. Each dataset has this module as its QObject parent and is deleted with it.
    for (data::ClientDataSet **c :
         {&CdsReceitaPreSal, &CdsReceitaCessaoOnerosa, &CdsDespesaPreSal, &CdsDespesaCessaoOnerosa, &CdsRel})
        *c = new data::ClientDataSet(this);
    CdsReceitaPreSal->setObjectName(u"CdsReceitaPreSal"_s);
    CdsReceitaCessaoOnerosa->setObjectName(u"CdsReceitaCessaoOnerosa"_s);
    CdsDespesaPreSal->setObjectName(u"CdsDespesaPreSal"_s);
    CdsDespesaCessaoOnerosa->setObjectName(u"CdsDespesaCessaoOnerosa"_s);
    CdsRel->setObjectName(u"CdsRel"_s);
    CdsRel->setConnection(dm->Conexao);
}

TdmModelo21_D285::~TdmModelo21_D285() = default;

int TdmModelo21_D285::exercicio() const
{
    // An empty client table, or a MEXER that is not a whole number, gives 0. comCessaoOnerosa then
    // answers true, as for any exercise up to 2019.
    return cdsCli->isEmpty() ? 0 : cdsCli->fieldByName(u"MEXER"_s).asString().trimmed().toInt();
}

bool TdmModelo21_D285::comCessaoOnerosa() const
{
    return exercicio() <= 2019;
}

void TdmModelo21_D285::AbreReceitas()
{
    const FiltroSql entidade = anexos::entidadeDaImpressao(Contexto, u"B.EMPRESA"_s);
    // SUM without GROUP BY returns one row even when no receipt matches, and COALESCE makes its
    // NULL a 0, so the receipt line prints with zero rather than staying empty. The entity
    // condition is added only when there is one, and its parameters are bound after the period's.
    auto recebido = [&](const QString &condicao) {
        data::SqlQuery q(dm->Conexao,
                         u"SELECT CAST(COALESCE(SUM(A.VAREC), 0) AS NUMERIC(18, 2)) AS VAREC FROM RECEIT A "
                         "JOIN RECDIS B ON B.FICHA = A.FICHA WHERE B.EXTRA = 'N' AND A.DTREC BETWEEN :INICIO AND :FIM "
                         "AND %1%2"_s.arg(condicao, entidade.vazio() ? QString() : u" AND "_s + entidade.condicao));
        q.setParam(u"INICIO"_s, Contexto.Inicio).setParam(u"FIM"_s, Contexto.Fim);
        entidade.vincula(q.params());
        q.open();
        return q.eof() ? QVariant::fromValue(Decimal()) : q.value(u"VAREC"_s);
    };
    // The size passed is the exact length of the caption, 83 and 89 characters, so a longer
    // caption needs a larger size with it.
    auto cria = [](data::ClientDataSet &c, int tamanho, const QString &nome, const QVariant &valor) {
        c.close();
        c.fieldDefs() = {data::FieldDef(u"NOME"_s, data::FieldType::FixedChar, tamanho),
                         data::FieldDef::decimal(u"VAREC"_s, 18, 2)};
        c.createDataSet();
        c.appendRecord({nome, valor});
        c.first();
    };
    // Characters 3 to 5 of the source hold the class: in a code such as '15400000' they read
    // '400', which is not taken, while 'xx240' is. A NULL source matches neither class.
    QString preSal = u"SUBSTRING(B.FONTE_STN FROM 3 FOR 3) IN ('140', '240')"_s;
    // Without this a receipt of class 140 or 240 that also carries link 009/009 would count in
    // both receipt tables.
    if (comCessaoOnerosa())
        preSal += u" AND NOT ("_s + receitaCessao + u')';
    cria(*CdsReceitaPreSal, 83,
         u"RECURSOS RECEBIDOS DOS ROYALTIES PREVISTOS NA LEI FEDERAL n.º 12.858/2013 (PRÉ-SAL)"_s, recebido(preSal));
    cria(*CdsReceitaCessaoOnerosa, 89,
         u"RECURSOS RECEBIDOS DOS ROYALTIES A TÍTULO DE CESSÃO ONEROSA (LEI FEDERAL n.º 13.885/2019)"_s,
         recebido(receitaCessao));
}

void TdmModelo21_D285::CriaLinhasPreSal()
{
    anexos::criaTabelaEstagios(*CdsDespesaPreSal, {{1, u"Aplicação de Recursos (Royalties Pré-Sal) na Saúde"_s},
                                                   {2, u"Aplicação de Recursos (Royalties Pré-Sal) na Educação"_s}});
}

void TdmModelo21_D285::CriaLinhasCessaoOnerosa()
{
    // Numbering goes on from the pre-salt table, since CalculaLinha receives just the number and 1
    // or 2 would select the pre-salt conditions.
    anexos::criaTabelaEstagios(*CdsDespesaCessaoOnerosa,
                               {{3, u"Aplicação de Recursos (Cessão Onerosa) em Investimentos"_s},
                                {4, u"Aplicação de Recursos (Cessão Onerosa) na Previdência"_s}});
}

void TdmModelo21_D285::CalculaLinha(data::ClientDataSet &tabela, int linha)
{
    // Class 140 is the royalties applied in education, 240 in health.
    QString condicao;
    switch (linha) {
    case 1:
    case 2:
        condicao = u"%1 = '%2'"_s.arg(anexos::classeDespesaSql(), linha == 1 ? u"240"_s : u"140"_s);
        if (comCessaoOnerosa())
            condicao += u" AND NOT (%1 AND (%2 OR %3))"_s.arg(vinculoCessao, investimentos, previdencia);
        break;
    case 3:
        // Both texts go into one arg call, which replaces the markers in a single pass, so the %
        // of the LIKE pattern is not read as a marker. In the link, the commitment's own value
        // comes first and the sheet's counts only where that is NULL.
        condicao = u"%1 AND %2"_s.arg(vinculoCessao, investimentos);
        break;
    case 4:
        condicao = u"%1 AND %2"_s.arg(vinculoCessao, previdencia);
        break;
    default:
        break;
    }
    const anexos::SomasEstagio somas(*CdsRel, Contexto, anexos::EscopoDespesa::Orcamento);
    anexos::gravaEstagios(tabela, somas.tres(condicao));
}

void TdmModelo21_D285::calcula()
{
    AbreReceitas();
    CriaLinhasPreSal();
    CriaLinhasCessaoOnerosa();
    for (data::ClientDataSet *t : {CdsDespesaPreSal, CdsDespesaCessaoOnerosa}) {
        for (t->first(); !t->eof(); t->next())
            CalculaLinha(*t, t->fieldByName(u"GRUPO"_s).asInteger());
        t->first();
    }
}

void TdmModelo21_D285::Imprimir(QWidget *parent)
{
    anexos::ImpressaoModelo m(anexos::Familia::D285, Contexto, recursoLayout(),
                              u"MODELO 21 - APLICAÇÃO DE RECURSOS DOS ROYALTIES PRE-SAL"_s);
    m.titulo285(u"QUADRO F.3 - MODELO 21"_s, u"MODELO 21"_s);
    m.declaracao(u"ppMemo3"_s, rgParidade == 1);
    calcula();
    // Only the visibility depends on the exercise; the onerous tables are computed either way, so
    // their pipelines have open data behind them.
    m.visivel(u"sbDespesaOnerosa"_s, comCessaoOnerosa());
    m.moldura285();
    report::DataSetPipeline receitaPreSal(u"PipeReceitaPreSal"_s, *CdsReceitaPreSal);
    report::DataSetPipeline receitaCessao(u"PipeReceitaCessaoOnerosa"_s, *CdsReceitaCessaoOnerosa);
    report::DataSetPipeline despesaPreSal(u"PipeDespesaPreSal"_s, *CdsDespesaPreSal);
    report::DataSetPipeline despesaCessao(u"PipeDespesaCessaoOnerosa"_s, *CdsDespesaCessaoOnerosa);
    for (report::Pipeline *p :
         {static_cast<report::Pipeline *>(&receitaPreSal), static_cast<report::Pipeline *>(&receitaCessao),
          static_cast<report::Pipeline *>(&despesaPreSal), static_cast<report::Pipeline *>(&despesaCessao)})
        m.pipeline(p);
    m.imprime(parent);
    // cdsCli is left out on purpose of this list: it is opened once, in the constructor, and
    // exercicio needs it again at the next print.
    for (data::ClientDataSet *c :
         {CdsRel, CdsReceitaPreSal, CdsReceitaCessaoOnerosa, CdsDespesaPreSal, CdsDespesaCessaoOnerosa})
        c->close();
}

TFrmModelo21_D285::TFrmModelo21_D285(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : FrmRoyalties_D285(u"Modelo 21"_s, u"FrmModelo21_D285"_s, _dmModelo21_D285, contexto, parent)
{}

TFrmModelo21_D285::~TFrmModelo21_D285() = default;

namespace {

const anexos::RegistraModelo registro{anexos::formulario285<TFrmModelo21_D285>(u"TFrmModelo21_D285"_s)};

} // namespace

} // namespace kvo
