/*
 * Prints a bank reconciliation account by account, with the figures computed while the report
 * runs. Imprimir selects the accounts, binds them and four list pipelines to the layout and
 * registers a handler. During printing that handler takes the current account, has CarregaAnexos
 * refill the lists and the totals T1 to T4, and then sets the report variables. Lists and totals
 * are members that hold one account at a time, so the totals may be read only after the load for
 * that same account. The two balances come from queries of their own and do not use the totals.
 */
#include "courtreports/d200/TdmD200_modelo6.h"

#include "core/Decimal.h"
#include "core/Messages.h"
#include "core/TDmPermissao.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "core/data/Params.h"
#include "core/data/SqlQuery.h"
#include "courtreports/d200/ComumD200.h"
#include "reports/engine/DataSetPipeline.h"
#include "reports/engine/PrintContext.h"

using namespace Qt::StringLiterals;

namespace kvo {

namespace {

const QStringList CamposLista = {u"CONTA"_s, u"DTLAN"_s, u"CHEQN"_s, u"NOME"_s, u"CREDI"_s, u"DEBIT"_s};
const QStringList CamposBanco = {u"NLANC"_s, u"CONTA"_s, u"DTCONCILIA"_s, u"CHEQN"_s,
                                 u"NOME"_s,  u"DEBIT"_s, u"CREDI"_s,      u"DTCONTABILIZADO"_s};

// Fills a list and returns the sum of its column `campo`.
Decimal carrega(report::TablePipeline &lista, const QString &sql, const QString &conta, const QDate &data,
                const QString &campo)
{
    Decimal total;
    // The same pipelines serve one account after another; without this the previous account's rows
    // would stay in the list.
    lista.clear();
    data::SqlQuery q(dm->Conexao, sql);
    q.setParam(u"CONTA"_s, conta);
    q.setParam(u"DATA"_s, data);
    q.open();
    // Values are fetched by name in the pipeline's own field order, so the SELECT may order its
    // columns freely but must return these names. In a UNION the names come from the first SELECT.
    const QStringList campos = lista.fieldNames();
    for (; !q.eof(); q.next()) {
        QVariantList linha;
        for (const QString &c : campos)
            linha << q.value(c);
        lista.addRow(linha);
        total += q.value(campo).value<Decimal>();
    }
    return total;
}

// Gives the first column of the first row, or a default Decimal when the query returns no row.
Decimal valor(const QString &sql, const data::Params &p)
{
    data::SqlQuery q(dm->Conexao, sql);
    // This replaces the whole parameter set, so `p` has to name each placeholder of the SQL.
    q.params() = p;
    q.open();
    return q.eof() ? Decimal() : q.value(0).value<Decimal>();
}

} // namespace

TdmD200_modelo6::TdmD200_modelo6(const anexos::ContextoImpressao &contexto, QObject *parent)
    : QObject(parent)
    , cdsAnx1(u"PipeAnx1"_s, CamposLista)
    , cdsAnx2(u"PipeAnx2"_s, CamposLista)
    , cdsAnx3(u"PipeAnx3"_s, CamposBanco)
    , cdsAnx4(u"PipeAnx4"_s, CamposBanco)
    , m_contexto(contexto)
{
    setObjectName(u"dmD200_modelo6"_s);
}

TdmD200_modelo6::~TdmD200_modelo6() = default;

void TdmD200_modelo6::CarregaAnexos(const QString &conta, const QDate &data)
{
    for (int passo = 0; passo < 2; ++passo) {
        // The condition goes into both halves of the UNION, since arg() replaces each %1. Grouping
        // adds up lines of one table that share account, day, cheque and name: two debits of 50
        // print as one of 100. The bank half takes unreconciled lines, plus those accounted in an
        // earlier year and reconciled after the date: at 30/06/2021, one accounted in 12/2020 and
        // reconciled on 05/07/2021 is listed. The explicit NOME IS NULL test is needed because NOT
        // STARTING WITH is not true for a null name.
        const QString condicao = passo == 0 ? u"DEBIT <> 0"_s : u"CREDI <> 0"_s;
        // The book's open lines and the bank's, identical lines kept.
        const QString listas =
            u"SELECT CONTA, CAST(DTLAN AS DATE) AS DTLAN, CHEQN, NOME, SUM(CREDI) AS CREDI, SUM(DEBIT) AS DEBIT "
            "FROM ORDCAI WHERE CONTA = :CONTA AND (DTCONCILIA IS NULL OR DTCONCILIA > :DATA) AND DTLAN <= :DATA "
            "AND (NOME IS NULL OR NOME NOT STARTING WITH 'Saldo de B') AND %1 "
            "GROUP BY CONTA, CAST(DTLAN AS DATE), CHEQN, NOME "
            "UNION ALL "
            "SELECT CONTA, CAST(DTCONTABILIZADO AS DATE), CHEQN, NOME, SUM(CREDI), SUM(DEBIT) "
            "FROM ORDCAIBANCO WHERE CONTA = :CONTA AND (DTCONCILIA IS NULL OR "
            "(EXTRACT(YEAR FROM DTCONTABILIZADO) < EXTRACT(YEAR FROM CAST(:DATA AS DATE)) AND DTCONCILIA > :DATA)) "
            "AND %1 GROUP BY CONTA, CAST(DTCONTABILIZADO AS DATE), CHEQN, NOME ORDER BY 2, 3"_s.arg(condicao);
        // The reverse case: reconciled by the date but accounted later or not at all, such as
        // reconciled on 28/06 and accounted on 02/07 for a date of 30/06. Rows are not grouped
        // here, and NLANC settles the order within a day.
        const QString banco = u"SELECT NLANC, CONTA, DTCONCILIA, CHEQN, NOME, DEBIT, CREDI, DTCONTABILIZADO "
                              "FROM ORDCAIBANCO WHERE CONTA = :CONTA AND DTCONCILIA <= :DATA "
                              "AND (DTCONTABILIZADO IS NULL OR DTCONTABILIZADO > :DATA) AND %1 "
                              "ORDER BY DTCONTABILIZADO, NLANC"_s.arg(condicao);
        // The summed column has to be the one the condition tests, so that T1 and T3 add debits
        // and T2 and T4 credits.
        const QString campo = passo == 0 ? u"DEBIT"_s : u"CREDI"_s;
        (passo == 0 ? T1 : T2) = carrega(passo == 0 ? cdsAnx1 : cdsAnx2, listas, conta, data, campo);
        (passo == 0 ? T3 : T4) = carrega(passo == 0 ? cdsAnx3 : cdsAnx4, banco, conta, data, campo);
    }
}

Decimal TdmD200_modelo6::saldoContabil(const QString &conta, const QDate &data)
{
    // Credits minus debits, so 1000 and 300 give 700. Without matching rows both sums are null,
    // and COALESCE turns the result into 0.
    return valor(u"SELECT COALESCE(SUM(CREDI), 0) - COALESCE(SUM(DEBIT), 0) FROM ORDCAI "
                 "WHERE CONTA = :CONTA AND DTLAN <= :DATA"_s,
                 {{u"CONTA"_s, conta}, {u"DATA"_s, data}});
}

Decimal TdmD200_modelo6::saldoExtrato(const QString &conta, const QDate &inicioExercicio, const QDate &data)
{
    // Only lines reconciled between the start of the exercise and the date count, and those
    // accounted within that same span are left out. From 01/01/2021 to 30/06/2021, a line
    // reconciled in March counts if accounted in 12/2020 but not if accounted in February.
    return valor(u"SELECT COALESCE(SUM(CREDI), 0) - COALESCE(SUM(DEBIT), 0) "
                 "FROM PROCEDURE_ORDCAIBANCO(:CONTA, :INICIO, :DATA) "
                 "WHERE DTCONCILIA <= :DATA AND (DTCONTABILIZADO IS NULL OR DTCONTABILIZADO > :DATA "
                 "OR DTCONTABILIZADO < :INICIO) AND DTCONCILIA >= :INICIO"_s,
                 {{u"CONTA"_s, conta}, {u"INICIO"_s, inicioExercicio}, {u"DATA"_s, data}});
}

bool TdmD200_modelo6::Imprimir(int Entidade, bool CheckTodas, const QString &DATAFim, const QString &EdConta,
                               QWidget *parent)
{
    const anexos::ContextoImpressao &c = m_contexto;
    const QDate data = QDate::fromString(DATAFim, u"dd/MM/yyyy"_s);
    const QDate inicioExercicio(c.exercicio(), 1, 1);

    // The always-true condition lets each optional filter be appended with AND; its parameter is
    // set in the same branch, so text and parameters stay in step.
    QString sql = u"SELECT * FROM DESCON WHERE 1 = 1"_s;
    data::Params p;
    if (Entidade != 0) {
        sql += u" AND EMPRESA = :EMPRESA"_s;
        p.set(u"EMPRESA"_s, Entidade);
    }
    if (!CheckTodas) {
        sql += u" AND CONTA = :CONTA"_s;
        p.set(u"CONTA"_s, EdConta.trimmed());
    }
    sql += u" ORDER BY CONTA"_s;
    cdsContas = d200::abre(sql, p);
    // A consolidated statement lists the accounts of the entities the user may see.
    if (TDmPermissao().Verifica_Permissao_Entidade()) {
        // The list is captured by value because the filter stays with the data set after this
        // block ends.
        const QStringList permitidas = dm->entidadesPermitidas();
        cdsContas->setFilter([permitidas](const data::ClientDataSet &d) {
            return permitidas.contains(d.fieldByName(u"EMPRESA"_s).asString());
        });
    }
    if (cdsContas->isEmpty()) {
        anexos::AguardeModelo::fecha();
        showMessage(u"Informação"_s, u"Nenhuma Conta Encontrada para Essa Entidade!"_s, MessageIcon::Information);
        return false;
    }

    anexos::ImpressaoModelo m(anexos::Familia::D200, c, d200::recurso(u"dmD200_modelo6"_s), u"CONCILIAÇÃO BANCÁRIA"_s);
    // The statement's two blocks: the accountant's (centre) and the cheques' (left).
    m.cabecalho(Entidade);
    m.visivel(u"ppRegionESQ"_s, c.RegiaoESQ);
    m.visivel(u"ppRegionCEN"_s, c.RegiaoCEN);
    m.texto(u"ppMunicipio"_s, dm->Retorna_Entidade(u"CIDADE"_s, Entidade));
    m.texto(u"ppEntidade1"_s, dm->Retorna_Entidade(u"NOME"_s, Entidade));
    m.texto(u"ppMes"_s, anexos::nomeMes(data.month()) + u" de "_s + c.AnoATUAL);
    m.texto(u"ppUltimo"_s, u"( "_s + DATAFim + u" )"_s);

    // The report receives only the address of this local, so imprime() has to run before it goes
    // out of scope.
    report::DataSetPipeline contas(u"PipeContas"_s, *cdsContas);
    m.pipeline(&contas);
    m.pipeline(&cdsAnx1);
    m.pipeline(&cdsAnx2);
    m.pipeline(&cdsAnx3);
    m.pipeline(&cdsAnx4);
    // The dates are captured by value, while the account is read at each call from the record
    // being printed. CarregaAnexos must come first, as the sums below read the totals it sets.
    m.relatorio().registerHandler(u"CarregaAnexos"_s, [this, data, inicioExercicio](report::PrintContext &ctx) {
        const QString conta = ctx.fieldValue(u"CONTA"_s).toString();
        CarregaAnexos(conta, data);
        const auto dec = [](const Decimal &v) { return QVariant::fromValue(v); };
        ctx.setValue(u"VarSaldoExtrato"_s, dec(saldoExtrato(conta, inicioExercicio, data)));
        // With T1 = 100, T2 = 250, T3 = 40 and T4 = 30, VarSomar is 290, VarSubtrair 130 and
        // VarSubTotal 160.
        ctx.setValue(u"VarSomar"_s, dec(T2 + T3));
        ctx.setValue(u"VarLinha3"_s, dec(T1));
        ctx.setValue(u"VarLinha4"_s, dec(T4));
        ctx.setValue(u"VarSubtrair"_s, dec(T1 + T4));
        ctx.setValue(u"VarSubTotal"_s, dec((T2 + T3) - (T1 + T4)));
        ctx.setValue(u"VarSaldoContabil"_s, dec(saldoContabil(conta, data)));
    });
    m.imprime(parent);
    return true;
}

} // namespace kvo
