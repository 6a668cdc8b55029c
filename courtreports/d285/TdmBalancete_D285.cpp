/*
 * Computes and prints a balance sheet of assets and liabilities for one group of resource sources.
 * The three models share all the logic and differ in the Membro they pass: source filter, titles
 * and the health flag. Imprimir calls abreDados, which fills three datasets and the two totals;
 * resultado then balances the totals, and pipelines hand the datasets to the layout. The totals
 * are members, so abreDados has to finish before resultado is called.
 */
#include "courtreports/d285/TdmBalancete_D285.h"

#include "core/FiltrosSql.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "core/data/SqlQuery.h"
#include "courtreports/RegistroModelos.h"
#include "courtreports/d285/FiltrosFontes.h"
#include "courtreports/d285/Modelo285.h"
#include "reports/engine/DataSetPipeline.h"
#include "reports/engine/DisplayFormat.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace kvo {

namespace {

// " AND <condition>" of a visibility filter, empty when there is none.
QString e(const FiltroSql &f)
{
    // The result begins with AND, so it can only follow a condition already in the WHERE.
    return f.vazio() ? QString() : u" AND "_s + f.condicao;
}

QString valor(double v)
{
    return report::formatValue(v, u"#,0.00;-#,0.00");
}

} // namespace

QString TdmBalancete_D285::recursoLayout()
{
    return u":/courtreports/d285/layouts/dmBalancete_D285.xml"_s;
}

// CdsPassivo and CdsRel are filled by hand, so their columns are defined here once and reused by
// each createDataSet; CdsAtivo is filled by a query. All have this object as parent, and Qt
// deletes them with it.
TdmBalancete_D285::TdmBalancete_D285(const Membro &membro, QObject *parent)
    : QObject(parent)
    , m_membro(membro)
{
    setObjectName(membro.nome);
    CdsAtivo = anexos::criaDados(this, u"CdsAtivo"_s);
    CdsPassivo = new data::ClientDataSet(this);
    CdsPassivo->setObjectName(u"CdsPassivo"_s);
    CdsPassivo->fieldDefs() = {data::FieldDef(u"GRUPO"_s, data::FieldType::Integer),
                               data::FieldDef(u"GRUPONOME"_s, data::FieldType::String, 255),
                               data::FieldDef(u"VALOR"_s, data::FieldType::Float)};
    CdsRel = new data::ClientDataSet(this);
    CdsRel->setObjectName(u"CdsRel"_s);
    CdsRel->fieldDefs() = {data::FieldDef(u"CONTAS"_s, data::FieldType::Memo)};
}

TdmBalancete_D285::~TdmBalancete_D285() = default;

// Both sides must close on the same figure, so the difference is added to the smaller one. Assets
// 100 and liabilities 130 give a deficit of 30 and 130 on both sides; assets 100 and liabilities
// 80 give a surplus of 20 and 100 on both. Equal totals give zero for both results.
TdmBalancete_D285::Resultado TdmBalancete_D285::resultado(double a, double p)
{
    if (p > a)
        return {p - a, 0, p, p};
    return {0, a - p, a, a};
}

// Amounts and captions are matched by position, and the health list has another order and length
// than the other one. A change to the captions must be repeated in the calls in abreDados.
void TdmBalancete_D285::CriaPassivo(const QList<double> &valores)
{
    const QStringList nomes =
        m_membro.saude
            ? QStringList{u"DDO/CONSIGNAÇÕES"_s,
                          u"RP PROCESSADOS - DO EXERCÍCIO"_s,
                          u"RP PROCESSADOS ANOS ANTERIORES"_s,
                          u"RP NÃO PROCESSADOS - DO EXERCÍCIO"_s,
                          u"RP NÃO PROCESSADOS ANOS ANTERIORES"_s,
                          u"OUTROS PASSIVOS FINANCEIROS"_s}
            : QStringList{u"RESTOS A PAGAR PROCESSADOS DO EXERCÍCIO"_s, u"RESTOS A PAGAR DE EXERCÍCIOS ANTERIORES"_s,
                          u"CONSIGNAÇÕES"_s, u"RP NÃO PROCESSADOS - DO EXERCÍCIO"_s, u"OUTRAS OBRIGAÇÕES"_s};
    CdsPassivo->close();
    CdsPassivo->createDataSet();
    for (qsizetype i = 0; i < nomes.size(); ++i) {
        // Every caption gets a row, with 0 where no value was passed; values beyond the last
        // caption are ignored.
        const double v = i < valores.size() ? valores[i] : 0.0;
        CdsPassivo->appendRecord({int(i + 1), nomes[i], v});
        // Adds to the member without resetting it; abreDados sets it to 0 beforehand.
        FtotalPassivo += v;
    }
    CdsPassivo->first();
}

void TdmBalancete_D285::abreDados()
{
    FtotalAtivo = 0;
    FtotalPassivo = 0;
    const auto &F = m_membro.fonte;
    // Membro's filter takes plain integers, which fonte() casts back to Apelido.
    const int D = int(Apelido::D), X = int(Apelido::DESDIS), A = int(Apelido::A);
    // Both filters end up in the assets statement, so each needs its own placeholder name.
    const FiltroSql bancos = anexos::entidadesVisiveis(u"C."_s, u"vb"_s);
    const FiltroSql fichas = anexos::entidadesVisiveis(u"DESDIS."_s, u"vf"_s);
    // %1 is the account pattern, %2 the source condition and %3 the entity filter. They are filled
    // by one arg() call, which does not scan inserted text again, so the percent sign of a pattern
    // such as 113% survives.
    const QString extra =
        u"FROM DESDIS JOIN EXTRA ON DESDIS.FICHA_EXTRA = EXTRA.EXTRA AND DESDIS.EMPRESA = EXTRA.EMPRESA "
        "WHERE EXTRA.BALCO_KVO LIKE '%1' AND DESDIS.EXTRA = 'S' AND %2%3"_s;
    // Evaluated per sheet, since it takes the sheet's own FICHA_EXTRA and EMPRESA. The COALESCE
    // makes a sheet without a balance count as 0 instead of null.
    const QString saldo = u"COALESCE((SELECT SUM(S.SALDO) FROM SALDO_EXTRA_DATA_FICHA(DESDIS.FICHA_EXTRA, "
                          "DESDIS.EMPRESA, :INICIO, :FIM) S), 0)"_s;
    // There is no lower date limit: a bank balance is built from every entry up to the end of the
    // period. The source is read from D alone, hence the same alias twice.
    const QString contasBanco = u"FROM DESCON_DETALHE D JOIN DESCON C ON C.CONTA = D.CONTA "
                                "JOIN ORDCAI O ON O.CONTA = D.CONTA AND O.CONTAD = D.CONTAD "
                                "WHERE O.DTLAN <= :FIM AND %1%2"_s.arg(F(D, D), e(bancos));

    // Assets: bank balances, less the extra-budget balances of 113 accounts.
    CdsAtivo->close();
    CdsAtivo->params() = data::Params();
    // Each half of the union fills one amount column and puts 0 in the other. The extra-budget
    // half is already negative, so the final addition subtracts it: a bank balance of 1000 and an
    // extra-budget balance of 200 give 800. An account with only the second shows a negative
    // amount. The LEFT JOIN keeps accounts that have no title in the plan.
    CdsAtivo->setCommandText(
        u"WITH FIN (BALCO_KVO, EXTRAA, SALDO) AS ("
        "SELECT D.BALCO_KVO, CAST(0 AS NUMERIC(18, 2)), CAST(SUM(O.CREDI - O.DEBIT) AS NUMERIC(18, 2)) %1 "
        "GROUP BY 1 UNION ALL "
        "SELECT DESDIS.BALCO_KVO, CAST(-SUM(%2) AS NUMERIC(18, 2)), CAST(0 AS NUMERIC(18, 2)) %3 GROUP BY 1) "
        "SELECT FIN.BALCO_KVO, P.TITCO AS PLANONOME, COALESCE(SUM(FIN.SALDO), 0) + COALESCE(SUM(FIN.EXTRAA), 0) "
        "AS ATIVO FROM FIN LEFT JOIN CONPLA_KVO P ON P.BALCO = FIN.BALCO_KVO GROUP BY 1, 2 ORDER BY 1"_s.arg(
            contasBanco, saldo, extra.arg(u"113%"_s, F(X, X), e(fichas))));
    CdsAtivo->setParam(u"INICIO"_s, Contexto.Inicio).setParam(u"FIM"_s, Contexto.Fim);
    bancos.vincula(CdsAtivo->params());
    fichas.vincula(CdsAtivo->params());
    CdsAtivo->open();
    // The total comes from the very rows that are printed, so the two agree; the cursor then goes
    // back to the start for the report.
    for (CdsAtivo->first(); !CdsAtivo->eof(); CdsAtivo->next())
        FtotalAtivo += CdsAtivo->fieldByName(u"ATIVO"_s).asFloat();
    CdsAtivo->first();

    // Consignments: every sheet of every 2188 court account.
    data::SqlQuery cons(dm->Conexao, u"SELECT CAST(COALESCE(SUM(%1), 0) AS DOUBLE PRECISION) AS EXTRAP %2"_s.arg(
                                         saldo, extra.arg(u"2188%"_s, F(X, X), e(fichas))));
    cons.setParam(u"INICIO"_s, Contexto.Inicio).setParam(u"FIM"_s, Contexto.Fim);
    fichas.vincula(cons.params());
    cons.open();
    const double extrap = cons.value(u"EXTRAP"_s).toDouble();

    // Payables at the end of the period.
    const FiltroSql empenhos = anexos::entidadesVisiveis(u"DESDIS."_s, u"ve"_s);
    // One pass over CALCULA_APAGAR gives four sums: unprocessed and processed amounts, first for
    // sheets with EXTRA = 'N', then for those whose BALCO begins with 3211. The two tests are
    // independent, so a sheet must not meet both or its amounts would enter the liabilities twice.
    // The source is the commitment's, else its sheet's.
    data::SqlQuery pag(
        dm->Conexao,
        u"SELECT CAST(CAST(COALESCE(SUM(IIF(DESDIS.EXTRA = 'N', C.NPROCESSADO, 0)), 0) AS NUMERIC(14, 2)) AS DOUBLE "
        u"PRECISION) AS A_LIQUIDAR, "
        "CAST(CAST(COALESCE(SUM(IIF(DESDIS.EXTRA = 'N', C.PROCESSADO, 0)), 0) AS NUMERIC(14, 2)) AS DOUBLE PRECISION) "
        "AS LIQUIDADO, "
        "CAST(CAST(COALESCE(SUM(IIF(DESDIS.BALCO LIKE '3211%', C.NPROCESSADO, 0)), 0) AS NUMERIC(14, 2)) AS DOUBLE "
        "PRECISION) AS RP_ALIQUIDAR, "
        "CAST(CAST(COALESCE(SUM(IIF(DESDIS.BALCO LIKE '3211%', C.PROCESSADO, 0)), 0) AS NUMERIC(14, 2)) AS DOUBLE "
        "PRECISION) AS RP_LIQUIDADO "
        "FROM CALCULA_APAGAR(:FIM) C JOIN DESPES A ON A.PKEMP = C.PKEMP JOIN DESDIS ON DESDIS.FICHA = A.FICHA "
        "WHERE %1%2"_s.arg(F(A, X), e(empenhos)));
    pag.setParam(u"FIM"_s, Contexto.Fim);
    empenhos.vincula(pag.params());
    pag.open();
    const double aLiquidar = pag.value(u"A_LIQUIDAR"_s).toDouble();
    const double liquidado = pag.value(u"LIQUIDADO"_s).toDouble();
    const double rpALiquidar = pag.value(u"RP_ALIQUIDAR"_s).toDouble();
    const double rpLiquidado = pag.value(u"RP_LIQUIDADO"_s).toDouble();
    // The order follows the captions in CriaPassivo. Health keeps earlier years' processed and
    // unprocessed amounts in separate rows; the other models add them, so 10 and 20 become a
    // single row of 30. The closing 0 belongs to the row for other liabilities, which no query
    // here feeds.
    if (m_membro.saude)
        CriaPassivo({extrap, liquidado, rpLiquidado, aLiquidar, rpALiquidar, 0});
    else
        CriaPassivo({liquidado, rpALiquidar + rpLiquidado, extrap, aLiquidar, 0});

    // The linked accounts, every one: the list grows with its text.
    CdsRel->close();
    CdsRel->createDataSet();
    QStringList contas;
    // Health models skip this query, and Imprimir hides the objects that would show the list.
    // DISTINCT on the trimmed number lists an account once even when several of its details match.
    if (!m_membro.saude) {
        data::SqlQuery q(dm->Conexao, u"SELECT DISTINCT TRIM(D.CONTA) AS CONTA %1 ORDER BY 1"_s.arg(contasBanco));
        q.setParam(u"FIM"_s, Contexto.Fim);
        bancos.vincula(q.params());
        for (q.open(); !q.eof(); q.next())
            contas << q.value(u"CONTA"_s).toString();
    }
    // One record is added even when the list is empty, so CdsRel has a row in every model.
    CdsRel->appendRecord({contas.join(u", "_s)});
    CdsRel->first();
}

void TdmBalancete_D285::Imprimir(QWidget *parent)
{
    anexos::ImpressaoModelo m(anexos::Familia::D285, Contexto, recursoLayout(), m_membro.tituloModelo);
    m.titulo285(m_membro.tituloQuadro, m_membro.tituloModelo);
    m.texto(u"lblSubTit"_s, m_membro.subtitulo);
    m.declaracao(u"ppMemo3"_s, rgParidade == 1);
    // Has to come before resultado, which reads the totals, and before the pipelines, which read
    // the datasets it fills.
    abreDados();
    for (const QString &c : {u"LblContas"_s, u"MemoCONTAS"_s})
        m.visivel(c, !m_membro.saude);
    const Resultado r = resultado(FtotalAtivo, FtotalPassivo);
    m.texto(u"varDeficit"_s, valor(r.deficit));
    m.texto(u"varSuperavit"_s, valor(r.superavit));
    m.texto(u"varAtivo"_s, valor(r.ativo));
    m.texto(u"varPassivo"_s, valor(r.passivo));
    m.moldura285();
    // The pipelines are local objects over the member datasets and have to live until imprime
    // returns.
    report::DataSetPipeline rel(u"PipeRel"_s, *CdsRel);
    report::DataSetPipeline ativo(u"PipeAtivo"_s, *CdsAtivo);
    report::DataSetPipeline passivo(u"PipePassivo"_s, *CdsPassivo);
    m.pipeline(&rel);
    m.pipeline(&ativo);
    m.pipeline(&passivo);
    m.imprime(parent);
    // Closed only after printing, since the pipelines read from them; the next abreDados opens or
    // creates them again.
    for (data::ClientDataSet *cds : {CdsRel, CdsAtivo, CdsPassivo})
        cds->close();
}

namespace {

// Adapts the typed filter operations to the integer pair that Membro expects. The numbers must
// come from Apelido values, or textoApelido stops the program.
QString fonte(QString (*f)(Apelido, Apelido), int a, int b)
{
    return f(Apelido(a), Apelido(b));
}

} // namespace

// The final false selects the five-row liabilities and the list of linked accounts.
TdmModelo11C4_D285::TdmModelo11C4_D285(QObject *parent)
    : TdmBalancete_D285({u"dmModelo11C4_D285"_s, [](int a, int b) { return fonte(&TFiltrosFontes::Impostos, a, b); },
                         u"QUADRO  C.4   -   MODELO 11 - BALANCETE CONTÁBIL"_s,
                         u"QUADRO  C.4   -   MODELO 11 - BALANCETE CONTÁBIL"_s,
                         u"MANUTENÇÃO DE DESENVOLVIMENTO DO ENSINO - MDE"_s, false},
                        parent)
{}

// Uses the whole Fundeb condition, so both shares, and the classes that belong to neither, enter
// one balance sheet.
TdmModelo13_D285::TdmModelo13_D285(QObject *parent)
    : TdmBalancete_D285({u"dmModelo13_D285"_s, [](int a, int b) { return fonte(&TFiltrosFontes::Fundeb, a, b); },
                         u"QUADRO  D.2   -   MODELO 13 - BALANCETE CONTÁBIL"_s, u"MODELO 13 - BALANCETE CONTÁBIL"_s,
                         u"FUNDEB"_s, false},
                        parent)
{}

// The health flag is true here: six liability rows and no list of accounts, with the source
// condition taken from the health class.
TdmModelo17_D285::TdmModelo17_D285(QObject *parent)
    : TdmBalancete_D285({u"dmModelo17_D285"_s, [](int a, int b) { return fonte(&TFiltrosFontesSaude::Impostos, a, b); },
                         u"QUADRO E.3 -MODELO 17 -  BALANCETE DE VERIFICAÇÃO"_s,
                         u"MODELO 17 -  BALANCETE DE VERIFICAÇÃO"_s,
                         u"RECURSOS DE IMPOSTOS E TRANSFERÊNCIA DE IMPOSTOS DO FUNDO MUNICIPAL DE SAÚDE - FMS"_s, true},
                        parent)
{}

TFrmModelo11C4_D285::TFrmModelo11C4_D285(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : FrmBalancete_D285(u"Modelo 11 Quadro C.4"_s, u"FrmModelo11C4_D285"_s, contexto, parent)
{}

TFrmModelo13_D285::TFrmModelo13_D285(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : FrmBalancete_D285(u"Modelo 13"_s, u"FrmModelo13_D285"_s, contexto, parent)
{}

TFrmModelo17_D285::TFrmModelo17_D285(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : FrmBalancete_D285(u"Modelo 17"_s, u"FrmModelo17_D285"_s, contexto, parent)
{}

namespace {

// These objects are constructed as the program loads and nothing else refers to them by name. A
// new model needs its own line here, besides its module and form.
const anexos::RegistraModelo registro11{anexos::formulario285<TFrmModelo11C4_D285>(u"TFrmModelo11C4_D285"_s)};
const anexos::RegistraModelo registro13{anexos::formulario285<TFrmModelo13_D285>(u"TFrmModelo13_D285"_s)};
const anexos::RegistraModelo registro17{anexos::formulario285<TFrmModelo17_D285>(u"TFrmModelo17_D285"_s)};

} // namespace

} // namespace kvo
