/*
 * Prints a summary of asset movements by account, with previous balance, entries, exits,
 * revaluations and current balance. The form passes its options to Imprimir, which loads the
 * layout, fills the texts and calls abreDados. That method picks one of two queries, by movement
 * date or by accounting date, binds the same parameters to either and drops the rows whose amounts
 * are all zero. Both queries return the same columns, since a single layout reads them.
 */
#include "courtreports/d277/TdmModelo29_D277.h"

#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "courtreports/RegistroModelos.h"
#include "courtreports/d200/PatrimonioD200.h"
#include "reports/comum/TdmAssinatura_KVOQZ.h"
#include "reports/engine/DataSetPipeline.h"
#include "reports/engine/Report.h"
#include "widgets/Forms.h"
#include "widgets/GrupoRadio.h"

#include <QCheckBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kvo {

// One key serves both numberings; the footer text alone tells them apart.
const QString TdmModelo29_D277::ChaveLayout = u"dmModelo26_D277"_s;

TdmModelo29_D277::TdmModelo29_D277(QObject *parent)
    : QObject(parent)
{
    setObjectName(u"dmModelo29_D277"_s);
    cdsResumo = anexos::criaDados(this, u"cdsResumo"_s);
    if (dmAssinatura_KVOQZ)
        dmAssinatura_KVOQZ->CriaCdsAlteraLayout();
}

TdmModelo29_D277::~TdmModelo29_D277() = default;

QString TdmModelo29_D277::recursoLayout()
{
    return u":/courtreports/d277/layouts/dmModelo26_D277.xml"_s;
}

QString TdmModelo29_D277::titulo(const anexos::ContextoImpressao &c)
{
    // For 2020 the title carries the period's two dates; from 2021 on it is a fixed text.
    if (c.exercicio() < 2021)
        return u"DEMONSTRATIVO DA MOVIMENTAÇÃO (RESUMO) DE "_s + c.DtInicio + u" A "_s + c.DtFim;
    return u"MODELO 26 - DEMONSTRATIVO DA MOVIMENTAÇÃO DOS BENS PATRIMONIAIS NO EXERCÍCIO."_s;
}

// Builds an SQL CASE; conta is a column or expression pasted into the text, not a value.
// Characters 6 and 7 supply the ending: 1231105 becomes 1238101 plus 05, so 123810105, while
// 1232106 has 2 subtracted and padded to 04, so 123810204. There is no ELSE, so an unlisted prefix
// yields null, and the caller must handle it.
QString TdmModelo29_D277::contaDepreciacao(const QString &conta)
{
    const QString p = u"SUBSTRING("_s + conta + u" FROM 1 FOR 7)"_s;
    return u"CASE WHEN "_s + p + u" BETWEEN '1231101' AND '1231110' THEN '1238101' || SUBSTRING("_s + conta +
           u" FROM 6 FOR 2) "
           "WHEN "_s +
           p + u" = '1231199' THEN '123810199' WHEN "_s + p + u" = '1232101' THEN '123810201' WHEN "_s + p +
           u" BETWEEN '1232104' AND '1232108' THEN '1238102' || LPAD(CAST(CAST(SUBSTRING("_s + conta +
           u" FROM 6 FOR 2) AS INTEGER) - 2 AS VARCHAR(2)), 2, '0') WHEN "_s + p +
           u" = '1232199' THEN '123810299' WHEN "_s + p + u" IN ('1241101', '1241102') THEN '124810100' WHEN "_s + p +
           u" = '1241100' THEN '124810000' END"_s;
}

// Returns a query with the marker %1 in two places, one for each half of the UNION. The caller
// must fill it with arg, which replaces both at once; an empty text removes the entity filter.
QString TdmModelo29_D277::MontaSQLContabil() const
{
    // The asset's latest acquisition or transfer account booked up to the
    // limit, found in the court's chart; else the asset's own account.
    const auto conta = [](const QString &limite) {
        // The limit is a comparison such as "<= Q.D", pasted into the text. The lookup depends on
        // the aliases P and Q of the enclosing query, and on equal dates the highest CODIGO_MOV
        // wins.
        return u"COALESCE((SELECT FIRST 1 K.BALCO FROM PT_MOVBEM L JOIN CONPLA_KVO K ON K.BALCO = L.CODIGO_CPL_MOV "
               "WHERE L.CODIGO_PAT_MOV = P.CODIGO_PAT AND L.TIPO_MOV IN ('A', 'P') AND L.DT_CONTABIL "_s +
               limite + u" ORDER BY L.DATA_MOV DESC, L.CODIGO_MOV DESC), P.CODIGO_CPL_PAT)"_s;
    };
    const QString movimentos = u"SELECT P.EMPRESA_PAT AS EMPRESA, M.TIPO_MOV, M.VALOR_MOV, M.DEPRECIACAO_MOV, "_s;
    // The one-row table Q carries both dates, so the lookups can refer to Q.J and Q.D many times.
    const QString origem =
        u" FROM PT_MOVBEM M JOIN PT_CADPAT P ON P.CODIGO_PAT = M.CODIGO_PAT_MOV "
        "CROSS JOIN (SELECT CAST(:INICIO AS DATE) AS J, CAST(:FIM AS DATE) AS D FROM RDB$DATABASE) Q "
        "WHERE M.TIPO_MOV IN ('A', 'P', 'R', 'B')"_s;
    // Earlier movements use the account held before the period, those within it the account held
    // at its end. An asset moved to another account during the period therefore keeps its previous
    // balance on the old one.
    const QString antes = conta(u"< Q.J"_s), ate = conta(u"<= Q.D"_s);
    // Each movement with its account A (CONTA) and the period it belongs to.
    const QString linhas =
        movimentos + antes + u" AS CONTA, 0 AS NO_PERIODO"_s + origem + u" AND M.DT_CONTABIL < Q.J AND "_s + antes +
        u" STARTING WITH '123' %1 UNION ALL "_s + movimentos + ate + u" AS CONTA, 1 AS NO_PERIODO"_s + origem +
        u" AND M.DT_CONTABIL BETWEEN Q.J AND Q.D AND "_s + ate +
        u" STARTING WITH '123' AND EXISTS (SELECT 1 FROM CONPLA_KVO K2 WHERE K2.BALCO = "_s + ate + u") %1"_s;
    // Depreciation on its accumulated account; a prefix without one is a
    // warning line naming the asset account, never a blank account.
    const QString balco =
        u"IIF(X.DEPRECIACAO_MOV = 'S', COALESCE("_s + contaDepreciacao(u"X.CONTA"_s) + u", 'SEM CONTA'), X.CONTA)"_s;
    // Depreciation shares the revaluation columns whatever its TIPO_MOV; the sign of the amount
    // later decides between entry and exit.
    const QString reav = u"(X.DEPRECIACAO_MOV = 'S' OR X.TIPO_MOV = 'R')"_s;
    // Exits are negated into positive figures and then subtracted in SALDO_ATUAL. For an asset
    // account with 1000 before the period, an entry of 300, a B movement of -200 and R movements
    // of 50 and -20, the columns give 1000 + 300 + 50 - 200 - 20 = 1130. CONTA_BEM is part of the
    // grouping, so warning lines for different asset prefixes stay apart.
    return u"SELECT Y.EMPRESA, Y.BALCO, CAST(COALESCE(IIF(Y.BALCO = 'SEM CONTA', 'DEPRECIAÇÃO SEM CONTA "
           "ACUMULADA: ' || Y.CONTA_BEM, C.TITCO), 'SEM DENOMINAÇÃO') AS VARCHAR(100)) AS TITCO, "
           "SUM(Y.SALDO_ANTERIOR) AS SALDO_ANTERIOR, SUM(Y.ENTRADAS0) AS ENTRADAS0, SUM(Y.SAIDAS) AS SAIDAS, "
           "SUM(Y.ENTRADAS_REAV) AS ENTRADAS_REAV, SUM(Y.SAIDAS_REAV) AS SAIDAS_REAV, "
           "SUM(Y.SALDO_ANTERIOR + Y.ENTRADAS0 + Y.ENTRADAS_REAV - Y.SAIDAS - Y.SAIDAS_REAV) AS SALDO_ATUAL "
           "FROM (SELECT X.EMPRESA, CAST("_s +
           balco + u" AS VARCHAR(18)) AS BALCO, IIF("_s + balco +
           u" = 'SEM CONTA', SUBSTRING(X.CONTA FROM 1 FOR 7), '') AS CONTA_BEM, "
           "IIF(X.NO_PERIODO = 0, X.VALOR_MOV, 0) AS SALDO_ANTERIOR, "
           "IIF(X.NO_PERIODO = 1 AND X.TIPO_MOV IN ('A', 'P'), X.VALOR_MOV, 0) AS ENTRADAS0, "
           "IIF(X.NO_PERIODO = 1 AND X.TIPO_MOV = 'B', -X.VALOR_MOV, 0) AS SAIDAS, "
           "IIF(X.NO_PERIODO = 1 AND "_s +
           reav + u" AND X.VALOR_MOV > 0, X.VALOR_MOV, 0) AS ENTRADAS_REAV, IIF(X.NO_PERIODO = 1 AND "_s + reav +
           u" AND X.VALOR_MOV < 0, -X.VALOR_MOV, 0) AS SAIDAS_REAV FROM ("_s + linhas +
           u") X) Y LEFT JOIN CONPLA_KVO C ON C.BALCO = Y.BALCO "
           "GROUP BY Y.EMPRESA, Y.BALCO, Y.CONTA_BEM, C.TITCO"_s;
}

void TdmModelo29_D277::abreDados(const anexos::ContextoImpressao &c, bool CkTipo, int cbOpcao)
{
    // The same clause fits both queries, as each names the asset table P. With CODEMP 0 it is
    // empty and all entities are included.
    const QString empresa = c.CODEMP != 0 ? u"AND P.EMPRESA_PAT = :EMPRESA"_s : QString();
    QString sql;
    if (cbOpcao != 0) {
        sql = MontaSQLContabil().arg(empresa);
    } else {
        // Ticking CkTipo lets movements of any account count as entries; otherwise the account
        // must start with 1231 or 1232. The test affects the entry and revaluation columns, while
        // SALDO_ATUAL sums all movements. Accounts are grouped by their first four digits, so
        // 123110100 goes to 123100000, and a null account to 000000000.
        const QString entra =
            CkTipo ? u"1 = 1"_s : u"(M.CODIGO_CPL_MOV STARTING WITH '1231' OR M.CODIGO_CPL_MOV STARTING WITH '1232')"_s;
        // Each entity of a consolidated print on its own; revaluations
        // enter once, in their own column.
        sql = u"SELECT X.EMPRESA, X.BALCO, CAST(COALESCE(C.TITCO, 'SEM DENOMINAÇÃO') AS VARCHAR(100)) AS TITCO, "
              "SUM(IIF(X.DATA_MOV < X.J, X.VALOR_MOV, 0)) AS SALDO_ANTERIOR, "
              "SUM(IIF(X.DATA_MOV >= X.J AND X.TIPO_MOV = 'A' AND X.ENTRA = 1, X.VALOR_MOV, 0)) AS ENTRADAS0, "
              "SUM(IIF(X.DATA_MOV >= X.J AND X.TIPO_MOV = 'B', X.VALOR_MOV, 0)) AS SAIDAS, "
              "SUM(IIF(X.DATA_MOV >= X.J AND X.TIPO_MOV = 'R' AND X.ENTRA = 1 AND X.VALOR_MOV > 0, X.VALOR_MOV, 0)) "
              "AS ENTRADAS_REAV, "
              "SUM(IIF(X.DATA_MOV >= X.J AND X.TIPO_MOV = 'R' AND X.ENTRA = 1 AND X.VALOR_MOV < 0, X.VALOR_MOV, 0)) "
              "AS SAIDAS_REAV, SUM(X.VALOR_MOV) AS SALDO_ATUAL FROM ("
              "SELECT P.EMPRESA_PAT AS EMPRESA, Q.J, M.DATA_MOV, M.TIPO_MOV, M.VALOR_MOV, "
              "CAST(COALESCE(SUBSTRING(M.CODIGO_CPL_MOV FROM 1 FOR 4) || '00000', '000000000') AS VARCHAR(18)) "
              "AS BALCO, IIF("_s +
              entra +
              u", 1, 0) AS ENTRA "
              "FROM PT_MOVBEM M JOIN PT_CADPAT P ON P.CODIGO_PAT = M.CODIGO_PAT_MOV "
              "CROSS JOIN (SELECT CAST(:INICIO AS DATE) AS J, CAST(:FIM AS DATE) AS D FROM RDB$DATABASE) Q "
              "WHERE P.DATAE_PAT <= Q.D AND M.DATA_MOV <= Q.D AND M.VALOR_MOV <> 0 "_s +
              empresa +
              u") X LEFT JOIN CONPLA_KVO C ON C.BALCO = X.BALCO "
              "GROUP BY X.EMPRESA, X.BALCO, C.TITCO"_s;
    }
    // Every row with any amount is shown, a revaluation-only row too.
    sql = u"SELECT * FROM ("_s + sql +
          u") R WHERE R.SALDO_ANTERIOR <> 0 OR R.ENTRADAS0 <> 0 OR R.SAIDAS <> 0 OR R.ENTRADAS_REAV <> 0 "
          "OR R.SAIDAS_REAV <> 0 OR R.SALDO_ATUAL <> 0 ORDER BY R.EMPRESA, R.BALCO"_s;
    cdsResumo->close();
    // Drops the values of an earlier call, so no EMPRESA is left over for a query without that
    // marker.
    cdsResumo->params() = data::Params();
    cdsResumo->setParam(u"INICIO"_s, c.Inicio);
    cdsResumo->setParam(u"FIM"_s, c.Fim);
    // Same condition as the clause built above: the parameter is set just when its marker is in
    // the text.
    if (c.CODEMP != 0)
        cdsResumo->setParam(u"EMPRESA"_s, c.CODEMP);
    cdsResumo->setCommandText(sql);
    cdsResumo->open();
}

void TdmModelo29_D277::Imprimir(const anexos::ContextoImpressao &c, QWidget *parent, bool CkTipo, int cbOpcao,
                                int RgParidade)
{
    anexos::ImpressaoModelo m(anexos::Familia::D277, c, recursoLayout(), titulo(c));
    // Loading comes first: a false result ends the print before any query, and the texts below go
    // into the layout that was loaded.
    if (!m.carregaLayout(ChaveLayout, false))
        return;
    m.texto(u"lblDelib277"_s, Delib == u"277_2018" ? u"Modelo 26 da Deliberação KVO-QZ nº 277/17"_s
                                                   : u"Modelo 29 da Deliberação KVO-QZ nº 277/17"_s);
    m.texto(u"ppEntidade"_s, dm->Retorna_Entidade(u"NOME"_s, c.CODEMP));
    m.texto(u"ppEndereco"_s, dm->Retorna_Entidade(u"ENDERECO"_s, c.CODEMP));
    m.texto(u"ppCNPJ"_s, dm->Retorna_Entidade(u"CNPJ"_s, c.CODEMP));
    m.texto(u"DtFinal1"_s, c.DataRef);
    m.declaracao(u"ppMemo3"_s, RgParidade == 1);
    m.assinaturasPorRadio({u"ppRgAssinaturas"_s, u"ppMemo3"_s, u"ppMemo8"_s, false, QString()});
    m.texto(u"ppLBLTITULO"_s, titulo(c));
    m.texto(u"LReferencia1"_s, u"Período: "_s + c.DtInicio + u" até "_s + c.DtFim);
    // Shows the entity in the group header from the EMPRESA field. It relies on the query's
    // ordering by EMPRESA, which keeps an entity's rows together.
    anexos::d200::entidadeDoGrupo(m, u"CabecalhoEntidade"_s, u"ppEntidadeResumo"_s, u"EMPRESA"_s);

    abreDados(c, CkTipo, cbOpcao);
    report::DataSetPipeline resumo(u"PipeResumo"_s, *cdsResumo);
    m.pipeline(&resumo);
    m.imprime(parent);
    // Closed after imprime returns, because the pipeline reads from this data set during the
    // print.
    cdsResumo->close();
}

TFrmModelo29_D277::TFrmModelo29_D277(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : FormModelo(u"BENS PATRIMONIAS - Dem. de Movimentação "_s, contexto, parent)
{
    Delib = contexto.Delib;
    // The position of an item is the cbOpcao value given to abreDados: 0 for Movimento, 1 for
    // Contábil.
    cbOpcao = componente<GrupoRadio>(u"cbOpcao"_s, corpo(), u" Opções"_s, QStringList{u"Movimento"_s, u"Contábil"_s});
    cbOpcao->setItemIndex(0);
    layoutCorpo()->addWidget(cbOpcao);
    CkTipo = componente<QCheckBox>(u"CkTipo"_s, corpo(), u"Depreciações calcula no Valor de Entrada?"_s);
    layoutCorpo()->addWidget(CkTipo);
    adicionaParidade();
    // CkTipo has no effect on the accounting query, so it is hidden there. The tick is cleared on
    // any change, so a hidden choice does not return unnoticed.
    connect(cbOpcao, &GrupoRadio::itemIndexChanged, this, [this](int i) {
        CkTipo->setVisible(i == 0);
        CkTipo->setChecked(false);
    });
}

bool TFrmModelo29_D277::imprime()
{
    TdmModelo29_D277 modulo;
    modulo.Delib = Delib;
    // With nothing selected itemIndex is -1, which max turns into 0, the movement query; abreDados
    // would otherwise take any nonzero value as accounting.
    modulo.Imprimir(Contexto, this, CkTipo->isChecked(), std::max(0, cbOpcao->itemIndex()), paridade());
    return true;
}

namespace {

// Registers the form at program start, together with the key and built-in design of its layout.
const anexos::RegistraModelo registro{{
    u"TFrmModelo29_D277"_s,
    anexos::Familia::D277,
    [](const anexos::Despacho &d) {
        TFrmModelo29_D277 f(d.contexto, d.parent);
        f.exec();
    },
    [](const anexos::ItemCatalogo &) -> std::optional<anexos::LayoutDoModelo> {
        return anexos::LayoutDoModelo{TdmModelo29_D277::ChaveLayout,
                                      [] { return report::Report::fromResource(TdmModelo29_D277::recursoLayout()); }};
    },
}};

} // namespace

} // namespace kvo
