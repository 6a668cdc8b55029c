/*
 * Reconciles the FUNDEB bank accounts over a period on fourteen lines: opening balance, receipts,
 * payments, computed balance, closing balance and difference. Imprimir calls CriaLinhas for the
 * captions and then CalculaValores, which collects the accounts, runs the sums through the shared
 * query CdsLinhas and writes the results into CdsRelatorio. The line number links everything: it
 * is the ID of a row, the index in the array of sums and the key for bold printing. CriaLinhas
 * must run first, since CalculaValores only fills rows that exist. Without any account the print
 * stops with an error.
 */
#include "courtreports/d285/TdmModelo14_D285.h"

#include "core/Decimal.h"
#include "core/Erro.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "courtreports/d285/FiltrosFontes.h"
#include "courtreports/d285/Modelo285.h"
#include "reports/engine/DataSetPipeline.h"
#include "reports/engine/PrintContext.h"

#include <QScopeGuard>
#include <QStringList>

#include <array>

using namespace Qt::StringLiterals;

namespace kvo {

namespace {

const QString Titulo = u"QUADRO  D.3   -   MODELO 14 - FUNDEB"_s;

// An invalid date gives an empty text.
QString textoData(const QDate &d)
{
    return d.toString(u"dd/MM/yyyy"_s);
}

struct Linha
{
    int nivel, grupo;
    // UTF-8 text, decoded in CriaLinhas; `campo` may hold a %1 for a date.
    const char *grupoNome, *numero, *campo;
};

// The fourteen lines in ID order; the captions of I and XIII take the dates.
const std::array<Linha, 14> Linhas{{
    {1, 1, "", "I", "Saldo Financeiro Conciliado (contábil) do Exercício Anterior (%1)"},
    {2, 2, "ENTRADAS", "II", "Recursos Recebidos do FUNDEB"},
    {2, 2, "ENTRADAS", "III", "Receitas de Aplicações Financeiras"},
    {2, 2, "ENTRADAS", "IV", "Créditos Referentes a Consignações (se for o caso)"},
    {2, 2, "ENTRADAS", "V", "Outros Créditos (especificar em Nota Explicativa)"},
    {2, 2, "ENTRADAS", "VI", "Total dos Recursos Financeiros (I+II+III+IV+V)"},
    {2, 3, "SAÍDAS", "VII", "Despesa Orçamentária Paga Exclusivamente com Recursos do FUNDEB"},
    {2, 3, "SAÍDAS", "VIII", "Restos a Pagar pagos Exclusivamente com Recursos do FUNDEB"},
    {2, 3, "SAÍDAS", "IX", "Consignações Pagas Exclusivamente com Recursos do FUNDEB (se for o caso)"},
    {2, 3, "SAÍDAS", "X", "Outros Débitos (especificar em Nota Explicativa)"},
    {2, 3, "SAÍDAS", "XI", "Total de Despesas Pagas (VII+VIII+IX+X)"},
    {2, 3, "SAÍDAS", "XII", "Saldo Financeiro Apurado (VI-XI)"},
    {3, 0, "", "XIII", "Saldo Financeiro Conciliado (contábil) registrado em %1 "},
    {4, 0, "", "XIV", "Diferença Apurada (caso ocorra apresentar razões em Nota Explicativa) (XII-XIII)"},
}};

// The FUNDEB bank accounts of the entities the user may see that moved up
// to :FIM, as a subquery of D.CONTA (aliases C, D, O).
QString contasFundebSql(const FiltroSql &visiveis)
{
    return u"SELECT D.CONTA FROM DESCON_DETALHE D JOIN DESCON C ON C.CONTA = D.CONTA "
           "JOIN ORDCAI O ON O.CONTA = D.CONTA AND O.CONTAD = D.CONTAD WHERE O.DTLAN <= :FIM AND %1%2"_s.arg(
               TFiltrosFontes::Fundeb(Apelido::D, Apelido::D),
               visiveis.vazio() ? QString() : u" AND "_s + visiveis.condicao);
}

} // namespace

QString TdmModelo14_D285::recursoLayout()
{
    return u":/courtreports/d285/layouts/dmModelo14_D285.xml"_s;
}

QString TdmModelo14_D285::semContas(const QDate &fim)
{
    return u"Nenhuma conta bancária do FUNDEB com movimento até %1 nas entidades que o usuário pode ver."_s.arg(
        textoData(fim));
}

// These are VI, XI, XII and XIV, the lines CalculaValores derives by formula. XIII is absent
// because it is queried, not computed.
bool TdmModelo14_D285::destacada(int id)
{
    return id == 6 || id == 11 || id == 12 || id == 14;
}

TdmModelo14_D285::TdmModelo14_D285(QObject *parent)
    : QObject(parent)
{
    setObjectName(u"dmModelo14_D285"_s);
    CdsContas = new data::ClientDataSet(this);
    CdsContas->setObjectName(u"CdsContas"_s);
    // A memo, because the joined list of accounts has no fixed maximum length.
    CdsContas->fieldDefs() = {data::FieldDef(u"CONTAS"_s, data::FieldType::Memo)};
    CdsLinhas = anexos::criaDados(this, u"CdsLinhas"_s);
    CdsRelatorio = new data::ClientDataSet(this);
    CdsRelatorio->setObjectName(u"CdsRelatorio"_s);
    CdsRelatorio->fieldDefs() = {data::FieldDef(u"ID"_s, data::FieldType::Integer),
                                 data::FieldDef(u"NIVEL"_s, data::FieldType::Integer),
                                 data::FieldDef(u"GRUPO"_s, data::FieldType::Integer),
                                 data::FieldDef(u"GRUPONOME"_s, data::FieldType::String, 60),
                                 data::FieldDef(u"CAMPO_NUMERO"_s, data::FieldType::String, 5),
                                 data::FieldDef(u"CAMPO"_s, data::FieldType::String, 250),
                                 data::FieldDef::decimal(u"VALOR"_s, 18, 2)};
}

TdmModelo14_D285::~TdmModelo14_D285() = default;

void TdmModelo14_D285::CriaLinhas()
{
    CdsRelatorio->close();
    // An earlier CalculaValores leaves the index on NIVEL;GRUPO;ID, so it is cleared before the
    // table is built again.
    CdsRelatorio->setIndexFieldNames(QString());
    CdsRelatorio->createDataSet();
    for (int i = 0; i < int(Linhas.size()); ++i) {
        const Linha &l = Linhas[std::size_t(i)];
        QString campo = QString::fromUtf8(l.campo);
        if (i == 0)
            campo = campo.arg(textoData(Contexto.Inicio.addDays(-1)));
        else if (i == 12)
            campo = campo.arg(textoData(Contexto.Fim));
        // The ID is i + 1, which makes it the index into the sums later. VALOR starts null, and
        // stays so if no account is found.
        CdsRelatorio->appendRecord(
            {i + 1, l.nivel, l.grupo, QString::fromUtf8(l.grupoNome), QString::fromUtf8(l.numero), campo, QVariant()});
    }
    CdsRelatorio->setIndexFieldNames(u"ID"_s);
}

// Works in three steps: list the accounts, gather the sums by line number, then write them to the
// rows. The captions come from Contexto but the amounts from `ini` and `fim`, so a caller must
// pass the same period to keep them in agreement.
bool TdmModelo14_D285::CalculaValores(const QDate &ini, const QDate &fim)
{
    // This one filter supplies both the SQL condition inside `contas` and, through vincula, its
    // parameter values; the two must come from the same object.
    const FiltroSql visiveis = anexos::entidadesVisiveis(u"C.EMPRESA"_s);
    const QString contas = contasFundebSql(visiveis);
    // Runs `sql` in the working query with the period, the accounts'
    // parameters and `extra`; `linha` reads each row.
    auto consulta = [&](const QString &sql, const QList<QPair<QString, QVariant>> &extra, auto linha) {
        CdsLinhas->close();
        // Starts from an empty list, so that INICIO, DATA or GRUPO of the previous statement is
        // not carried into one that does not use it.
        CdsLinhas->params() = data::Params();
        CdsLinhas->setCommandText(sql);
        CdsLinhas->setParam(u"FIM"_s, fim);
        for (const auto &[nome, valor] : extra)
            CdsLinhas->setParam(nome, valor);
        // Needed on every run, because each statement passed here embeds `contas`.
        visiveis.vincula(CdsLinhas->params());
        for (CdsLinhas->open(); !CdsLinhas->eof(); CdsLinhas->next())
            linha();
        CdsLinhas->close();
    };

    QStringList lista;
    // The subquery yields an account once per movement, so DISTINCT is what keeps it from being
    // repeated in the printed list.
    consulta(u"SELECT DISTINCT TRIM(X.CONTA) AS CONTA FROM (%1) X ORDER BY 1"_s.arg(contas), {},
             [&] { lista << CdsLinhas->fieldByName(u"CONTA"_s).asString(); });
    CdsContas->close();
    CdsContas->createDataSet();
    CdsContas->appendRecord({lista.join(u", "_s)});
    CdsContas->first();
    // Leaves before any sum is run, with VALOR still null, which keeps "no account" distinct from
    // accounts whose amounts are zero. The final sort order is set here too.
    if (lista.isEmpty()) {
        CdsRelatorio->setIndexFieldNames(u"NIVEL;GRUPO;ID"_s);
        CdsRelatorio->first();
        return false;
    }

    // Slot 0 is unused so that line numbers index directly. A line that no query feeds keeps its
    // initial value and enters the totals with it.
    std::array<Decimal, 15> v{}; // by line number, 1 to 14
    auto soma = [&](int linha) { v[std::size_t(linha)] += CdsLinhas->fieldByName(u"VALOR"_s).asDecimal(); };
    const QString conciliacao = u"SELECT CAST(COALESCE(SUM(A.SALDO), 0) AS NUMERIC(18, 2)) AS VALOR "
                                "FROM CONCILIA(:DATA) A WHERE A.GRUPO = :GRUPO AND A.CONTA IN (%1)"_s.arg(contas);
    // I: the balance at the end of the day before the period, so that its
    // first day's movements count once, in the lines below.
    consulta(conciliacao, {{u"DATA"_s, ini.addDays(-1)}, {u"GRUPO"_s, 0}}, [&] { soma(1); });
    // II to IV: each receipt on one line; an extra-budget 2188 sheet's only
    // on IV, a code without its 1325/1328 prefix (or none) on II.
    consulta(u"SELECT CASE WHEN B.EXTRA = 'S' AND B.BALCO_KVO LIKE '2188%' THEN 4 "
             "WHEN SUBSTRING(REPLACE(B.CODRE, '.', '') FROM 1 FOR 4) IN ('1325', '1328') THEN 3 ELSE 2 END AS LINHA, "
             "CAST(COALESCE(SUM(A.VAREC), 0) AS NUMERIC(18, 2)) AS VALOR "
             "FROM RECEIT A JOIN RECDIS B ON B.FICHA = A.FICHA "
             "WHERE A.DTLAN BETWEEN :INICIO AND :FIM AND %1 AND A.CONTA IN (%2) GROUP BY 1"_s.arg(
                 TFiltrosFontes::Fundeb(Apelido::B, Apelido::B), contas),
             {{u"INICIO"_s, ini}}, [&] { soma(CdsLinhas->fieldByName(u"LINHA"_s).asInteger()); });
    // VII to IX: budget sheets, carried-over commitments, consignments.
    consulta(u"SELECT CASE WHEN B.EXTRA = 'N' THEN 7 WHEN B.EXTRA = 'S' AND B.BALCO LIKE '3211%' THEN 8 "
             "WHEN B.EXTRA = 'S' AND B.BALCO_KVO LIKE '2188%' THEN 9 END AS LINHA, "
             "CAST(COALESCE(SUM(A.VALOR), 0) AS NUMERIC(18, 2)) AS VALOR "
             "FROM RATEIO_PAGAMENTO A JOIN DESPES E ON E.PKEMP = A.PKEMP JOIN DESDIS B ON B.FICHA = E.FICHA "
             "WHERE A.DTLAN BETWEEN :INICIO AND :FIM AND %1 AND A.CONTA IN (%2) GROUP BY 1"_s.arg(
                 TFiltrosFontes::Fundeb(Apelido::E, Apelido::B), contas),
             {{u"INICIO"_s, ini}}, [&] {
                 // The CASE has no ELSE, so extra-budget sheets that are neither 3211 nor 2188
                 // come back as a group with a null LINHA. That sum belongs to none of VII to IX
                 // and is dropped.
                 if (!CdsLinhas->fieldByName(u"LINHA"_s).isNull())
                     soma(CdsLinhas->fieldByName(u"LINHA"_s).asInteger());
             });
    // XIII is the balance at the end of the period itself, read from the bank side and not from
    // the movements, which is what makes XIV a real comparison.
    consulta(conciliacao, {{u"DATA"_s, fim}, {u"GRUPO"_s, 5}}, [&] { soma(13); });
    // The order matters, as each result feeds a later one. With I = 100, II = 50, III = 5 and IV =
    // 10, VI is 165; with VII = 80, VIII = 20 and IX = 10, XI is 110; so XII is 55, and a XIII of
    // 50 leaves XIV = 5.
    v[6] = v[1] + v[2] + v[3] + v[4] + v[5];
    v[11] = v[7] + v[8] + v[9] + v[10];
    v[12] = v[6] - v[11];
    v[14] = v[12] - v[13];

    for (CdsRelatorio->first(); !CdsRelatorio->eof(); CdsRelatorio->next()) {
        CdsRelatorio->edit();
        CdsRelatorio->fieldByName(u"VALOR"_s)
            .setAsDecimal(v[std::size_t(CdsRelatorio->fieldByName(u"ID"_s).asInteger())]);
        CdsRelatorio->post();
    }
    // Keeps the rows of one NIVEL and GRUPO together for the layout; with the table above this is
    // also the ID order.
    CdsRelatorio->setIndexFieldNames(u"NIVEL;GRUPO;ID"_s);
    CdsRelatorio->first();
    return true;
}

void TdmModelo14_D285::Imprimir(QWidget *parent)
{
    // Declared first so that it runs last, after the pipelines and the print object are gone, and
    // also when the error below is thrown.
    const auto fecha = qScopeGuard([this] {
        for (data::ClientDataSet *cds : {CdsContas, CdsRelatorio, CdsLinhas})
            cds->close();
    });
    anexos::ImpressaoModelo m(anexos::Familia::D285, Contexto, recursoLayout(), u"MODELO 14 - FUNDEB"_s);
    m.texto(u"lblTit"_s, Titulo);
    m.declaracao(u"ppMemo3"_s, rgParidade == 1);
    CriaLinhas();
    // Thrown before imprime, so no form with empty values comes out.
    if (!CalculaValores(Contexto.Inicio, Contexto.Fim))
        throw Erro(semContas(Contexto.Fim));
    m.moldura285();
    const QStringList textos{u"CAMPO_NUMERO"_s, u"CAMPO"_s, u"VALOR"_s};
    for (const QString &c : textos + QStringList{u"ppShape3"_s})
        m.componente(c);
    // The totals and results bold in their frame.
    m.relatorio().setBeforePrint(u"ppDetailBand1"_s, [textos](report::PrintContext &ctx) {
        // Bold is written for every row, false included; otherwise the bold of line VI would carry
        // over to VII.
        const bool destaque = destacada(ctx.fieldValue(u"ID"_s).toInt());
        ctx.setVisible(u"ppShape3"_s, destaque);
        for (const QString &nome : textos)
            if (report::Component *c = ctx.component(nome))
                c->font.bold = destaque;
    });
    // Both pipelines are locals handed over by address and must outlive imprime.
    report::DataSetPipeline relatorio(u"PipeRelatorio"_s, *CdsRelatorio);
    report::DataSetPipeline contas(u"PipeContas"_s, *CdsContas);
    m.pipeline(&relatorio);
    m.pipeline(&contas);
    m.imprime(parent);
}

TFrmModelo14_D285::TFrmModelo14_D285(const anexos::ContextoImpressao &contexto, QWidget *parent)
    : FormModelo(u"Modelo 14 Quadro D.3"_s, contexto, parent)
{
    setObjectName(u"FrmModelo14_D285"_s);
    adicionaParidade();
}

TFrmModelo14_D285::~TFrmModelo14_D285() = default;

bool TFrmModelo14_D285::imprime()
{
    return anexos::imprimeComDeclaracao(this, _dmModelo14_D285);
}

namespace {

const anexos::RegistraModelo registro{anexos::formulario285<TFrmModelo14_D285>(u"TFrmModelo14_D285"_s)};

} // namespace

} // namespace kvo
