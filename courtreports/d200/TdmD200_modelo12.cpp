/*
 * Totals asset movements per account over a period and prints opening balance, entries, exits and
 * closing balance. One builder serves two views: the analytic one fills cdsBENS with rows per
 * company, sector and account, and the synthetic one fills cdsResumo with one row per account.
 * Imprimir sets the texts, calls abreDados and then prints the dataset of the same view, so both
 * must read RadioGroup1 alike, with 1 meaning synthetic. The form supplies the option positions
 * and enables the page break option for the analytic view.
 */
#include "courtreports/d200/TdmD200_modelo12.h"

#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "courtreports/d200/ComumD200.h"
#include "courtreports/d200/PatrimonioD200.h"
#include "reports/engine/DataSetPipeline.h"
#include "reports/engine/Report.h"
#include "widgets/Forms.h"
#include "widgets/GrupoRadio.h"

#include <QCheckBox>
#include <QVBoxLayout>

using namespace Qt::StringLiterals;

namespace kvo {

namespace {

// The accounts of the assets themselves (movable 1231, immovable 1232).
const QString ContaDoBem = u"(M.CODIGO_CPL_MOV STARTING WITH '1231' OR M.CODIGO_CPL_MOV STARTING WITH '1232')"_s;

// The account's title, the title of its heading (the first seven digits and
// "00") and the heading's code.
const QString Titulos =
    u"COALESCE((SELECT K.TITCO FROM CONPLA_KVO K WHERE K.BALCO = X.BALCO), 'SEM DENOMINAÇÃO') AS TITCO, "
    "CAST(SUBSTRING(X.BALCO FROM 1 FOR 7) || '00' AS VARCHAR(9)) AS BALCOTITULO, "
    "COALESCE((SELECT FIRST 1 K.TITCO FROM CONPLA_KVO K WHERE SUBSTRING(K.BALCO FROM 1 FOR 7) = "
    "SUBSTRING(X.BALCO FROM 1 FOR 7) AND SUBSTRING(K.BALCO FROM 8 FOR 2) = '00' ORDER BY K.BALCO), "
    "'SEM DENOMINAÇÃO') AS TITULO, "
    "X.SALDO_ANTERIOR, X.ENTRADAS0, X.SAIDAS, X.SALDO_ATUAL"_s;

// A row is dropped when all four amounts are zero. An account that gained and lost 500 within the
// period keeps its row although both balances are zero.
const QString SoComValor = u" WHERE X.SALDO_ANTERIOR <> 0 OR X.ENTRADAS0 <> 0 OR X.SAIDAS <> 0 OR X.SALDO_ATUAL <> 0"_s;

} // namespace

TdmD200_modelo12::TdmD200_modelo12(QObject *parent)
    : QObject(parent)
{
    setObjectName(u"dmD200_modelo12"_s);
    cdsBENS = anexos::criaDados(this, u"cdsBENS"_s);
    cdsResumo = anexos::criaDados(this, u"cdsResumo"_s);
}

TdmD200_modelo12::~TdmD200_modelo12() = default;

// Each layout goes with its own dataset and pipeline name, chosen by the same flag in Imprimir.
QString TdmD200_modelo12::recursoLayout(bool sintetico)
{
    return sintetico ? u":/courtreports/d200/layouts/dmD200_modelo12_Resumo.xml"_s
                     : u":/courtreports/d200/layouts/dmD200_modelo12.xml"_s;
}

// Builds an inner select that sums the movements with conditional SUMs, then wraps it as X to add
// titles, drop empty rows and sort. The chosen dataset is left open, and Imprimir closes it after
// printing.
void TdmD200_modelo12::abreDados(const anexos::ContextoImpressao &c, bool CkTipo, int cbOpcao, int RadioGroup1)
{
    const bool sintetico = RadioGroup1 == 1;
    // "Contábil" dates the movements and the assets by the books.
    const QString dataMov = cbOpcao == 1 ? u"M.DT_CONTABIL"_s : u"M.DATA_MOV"_s;
    // The asset's own date follows the same choice as the movement's, so both upper limits of the
    // WHERE clause use one kind of date.
    const QString dataBem = cbOpcao == 1 ? u"P.DT_CONTABIL"_s : u"P.DATAE_PAT"_s;
    // With CkTipo on, entries of any account count; with it off, they must be posted to the
    // asset's own accounts.
    const QString entrada = CkTipo ? QString() : u" AND "_s + ContaDoBem;
    // The neutral "1 = 1" keeps the IIF below valid when there is nothing to restrict.
    const QString saldo = CkTipo ? u"1 = 1"_s : u"(M.TIPO_MOV = 'B' OR "_s + ContaDoBem + u')';

    data::ClientDataSet *cds = sintetico ? cdsResumo : cdsBENS;
    cds->close();
    // Clearing comes before the branch below, which already sets a parameter for the analytic
    // view.
    cds->params() = data::Params();
    // The closing balance of both views under the balance condition.
    const QString colunas = u"SUM(IIF("_s + saldo + u", M.VALOR_MOV, 0)) AS SALDO_ATUAL"_s;
    QString grupo, juncoes, condicoes;
    if (sintetico) {
        // With no grouping columns, the account is the first column of the select, which is why
        // this view groups by 1.
        condicoes = u" AND M.VALOR_MOV <> 0"_s;
    } else {
        // These four columns precede the account in the select and fill positions 1 to 4 of the
        // GROUP BY; adding or removing one means changing that list and the outer select.
        grupo = u"D.EMPRESA_DES AS EMPRESA, E.NOME AS DESCR_UNIDADE, M.CODIGO_SET_MOV, "
                "S.NOSET_SET AS DESCR_SUBUNIDADE, "_s;
        // The inner join leaves out movements whose sector is not registered, while the left joins
        // keep those whose sector lacks a unit or company.
        juncoes = u" JOIN PT_CADPATS S ON S.CODIGO_SET = M.CODIGO_SET_MOV "
                  "LEFT JOIN PT_CADPATD D ON D.CODIGO_DES = S.CODIGO_DES_SET "
                  "LEFT JOIN TABEMPRESA E ON E.EMPRESA = S.EMPRESA_SET"_s;
        condicoes = u" AND M.TIPO_MOV IN ('A', 'P', 'R') AND (P.DTPAG_PAT IS NULL OR P.DTPAG_PAT > :BAIXA)"_s;
        // Bound here because :BAIXA exists in the analytic text alone. An asset whose DTPAG_PAT
        // falls on the last day of the period is already left out, since the comparison is strict.
        cds->setParam(u"BAIXA"_s, c.Fim);
    }
    // The start day belongs to the period: "<" feeds the opening balance and ">=" the movements,
    // so none counts in both. On an own account, an acquisition of 1000 before the start and one
    // of 200 after it give opening 1000, entries 200 and closing 1200. The upper limit sits in the
    // WHERE clause and so holds for each sum. Movements without an account gather under
    // '000000000'.
    QString sql = u"SELECT "_s + grupo + u"CAST(COALESCE(M.CODIGO_CPL_MOV, '000000000') AS VARCHAR(18)) AS BALCO, "_s +
                  u"SUM(IIF("_s + dataMov + u" < :INICIO1, M.VALOR_MOV, 0)) AS SALDO_ANTERIOR, "_s +
                  u"SUM(IIF(M.TIPO_MOV IN ('A', 'R') AND "_s + dataMov + u" >= :INICIO2"_s + entrada +
                  u", M.VALOR_MOV, 0)) AS ENTRADAS0, SUM(IIF(M.TIPO_MOV = 'B' AND "_s + dataMov +
                  u" >= :INICIO3, M.VALOR_MOV, 0)) AS SAIDAS, "_s + colunas +
                  u" FROM PT_MOVBEM M JOIN PT_CADPAT P ON P.CODIGO_PAT = M.CODIGO_PAT_MOV"_s + juncoes + u" WHERE "_s +
                  dataBem + u" <= :FIM1 AND "_s + dataMov + u" <= :FIM2"_s + condicoes;
    // The start date is bound under three names and the end date under two, one per place in the
    // text; they must stay equal or the columns would cover different periods.
    cds->setParam(u"INICIO1"_s, c.Inicio);
    cds->setParam(u"INICIO2"_s, c.Inicio);
    cds->setParam(u"INICIO3"_s, c.Inicio);
    cds->setParam(u"FIM1"_s, c.Fim);
    cds->setParam(u"FIM2"_s, c.Fim);
    // Adds to the WHERE clause, so it has to come before the GROUP BY is appended.
    anexos::condicaoEntidade(c, u"P.EMPRESA_PAT"_s, sql, cds->params());
    // Titulos and SoComValor refer to the alias X, so both wrappers must keep that name. The
    // synthetic rows share a constant EMPRESA, as they are not divided by company.
    if (sintetico) {
        sql = u"SELECT 1 AS EMPRESA, X.BALCO, "_s + Titulos + u" FROM ("_s + sql + u" GROUP BY 1) X"_s + SoComValor +
              u" ORDER BY X.BALCO"_s;
    } else {
        sql = u"SELECT X.EMPRESA, X.DESCR_UNIDADE, X.CODIGO_SET_MOV, X.DESCR_SUBUNIDADE, X.BALCO, "_s + Titulos +
              u" FROM ("_s + sql + u" GROUP BY 1, 2, 3, 4, 5) X"_s + SoComValor +
              u" ORDER BY X.EMPRESA, X.DESCR_UNIDADE, X.DESCR_SUBUNIDADE, X.CODIGO_SET_MOV, X.BALCO"_s;
    }
    cds->setCommandText(sql);
    cds->open();
}

// The opening balance is labelled with the day before the period starts, matching the strict "<"
// in the query. ChPag has no effect on the synthetic view.
void TdmD200_modelo12::Imprimir(const anexos::ContextoImpressao &c, QWidget *parent, bool CkTipo, bool ChPag,
                                int cbOpcao, int RadioGroup1)
{
    const bool sintetico = RadioGroup1 == 1;
    anexos::ImpressaoModelo m(anexos::Familia::D200, c, recursoLayout(sintetico),
                              u"BENS PATRIMONIAS - Dem. de Movimentação"_s);
    anexos::d200::quadroPadrao(m, 12);
    const QString inicio = c.Inicio.toString(u"dd/MM/yyyy"_s), fim = c.Fim.toString(u"dd/MM/yyyy"_s);
    m.texto(u"ppLBLTITULO"_s, u"BENS PATRIMONIAS - DEMONSTRATIVO DA MOVIMENTAÇÃO "_s +
                                  (sintetico ? u"(RESUMO) "_s : QString()) + u"DE "_s + inicio + u" A "_s + fim);
    // Both balances' dates print as dd/mm/yyyy.
    m.texto(u"ppDataAnterior"_s, c.Inicio.addDays(-1).toString(u"dd/MM/yyyy"_s));
    m.texto(u"ppDataSaldo"_s, fim);
    if (sintetico) {
        m.texto(u"LReferencia1"_s, u"Período: "_s + c.DtInicio + u" até "_s + c.DtFim);
    } else {
        m.periodo(true);
        if (auto *g = m.relatorio().group(u"GrupoSetor"_s))
            g->newPage = ChPag;
        else
            m.texto(u"GrupoSetor"_s, QString());
    }
    // The synthetic view is the chosen entity's whole (the client's when consolidated).
    if (sintetico)
        m.texto(u"ppEntidadeResumo2"_s, dm->Retorna_Entidade(u"NOME"_s, c.CODEMP));
    else
        anexos::d200::entidadeDoGrupo(m, u"CabecalhoUnidade"_s, u"ppEntidadeResumo"_s, u"EMPRESA"_s);

    abreDados(c, CkTipo, cbOpcao, RadioGroup1);
    data::ClientDataSet *cds = sintetico ? cdsResumo : cdsBENS;
    // The pipeline is a local object passed by address, so printing must finish in this scope.
    report::DataSetPipeline bens(sintetico ? u"PipeResumo"_s : u"PipeBens"_s, *cds);
    m.pipeline(&bens);
    m.imprime(parent);
    cds->close();
}

TFRelD200_Modelo12::TFRelD200_Modelo12(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : FormModelo(u"BENS PATRIMONIAS - Dem. de Movimentação (Modelo 12)"_s, contexto, parent)
{
    // Item positions matter: 1 means synthetic here, and 1 in cbOpcao switches to the accounting
    // dates.
    RadioGroup1 = componente<GrupoRadio>(
        u"RadioGroup1"_s, corpo(), u" Opções de Impressão "_s,
        QStringList{u"Imprimir Relatório Analitico por Unidade/Setor Agrupado por Plano de Contas"_s,
                    u"Imprimir Relatório Sintético Agrupado por Plano de Contas"_s});
    RadioGroup1->setItemIndex(0);
    chPag = componente<QCheckBox>(u"chPag"_s, corpo(), u"Iniciar Nova Página por Órgão/Unidade"_s);
    chPag->setChecked(true);
    CkTipo = componente<QCheckBox>(u"CkTipo"_s, corpo(), u"Depreciações calcula no Valor de Entrada?"_s);
    cbOpcao = componente<GrupoRadio>(u"cbOpcao"_s, corpo(), u" Opções"_s, QStringList{u"Movimento"_s, u"Contábil"_s});
    cbOpcao->setItemIndex(0);
    layoutCorpo()->addWidget(RadioGroup1);
    layoutCorpo()->addWidget(chPag);
    layoutCorpo()->addWidget(CkTipo);
    layoutCorpo()->addWidget(cbOpcao);
    connect(RadioGroup1, &GrupoRadio::itemIndexChanged, this, [this] { habilitaPagina(); });
    connect(cbOpcao, &GrupoRadio::itemIndexChanged, this, [this] { habilitaPagina(); });
    // The initial selection was made before the signals were connected, so the check box state is
    // set once by hand.
    habilitaPagina();
}

// Disabling keeps the check mark, so the choice is still there when the user returns to the
// analytic view.
void TFRelD200_Modelo12::habilitaPagina()
{
    chPag->setEnabled(RadioGroup1->itemIndex() == 0);
}

// An index of -1, no selection, becomes 0: analytic view and movement dates.
bool TFRelD200_Modelo12::imprime()
{
    TdmD200_modelo12 modulo;
    modulo.Imprimir(Contexto, this, CkTipo->isChecked(), chPag->isChecked(), std::max(0, cbOpcao->itemIndex()),
                    std::max(0, RadioGroup1->itemIndex()));
    return true;
}

namespace {
// Its construction at program start links the form to its name; nothing here reads the constant
// afterwards.
const anexos::RegistraModelo registro{d200::comFormulario<TFRelD200_Modelo12>(u"TFRelD200_Modelo12"_s)};
} // namespace

} // namespace kvo
