// Writers of the accounting files: the month's movement per account
// (MovConta.txt), the open items of the bank conciliation (Concilia.txt) and
// their regularisations (Regulariza.txt), and the payments and cancellations
// of commitments carried over from earlier years (Restosap.txt).

#include "core/Decimal.h"
#include "core/Formatacao.h"
#include "core/Tdm.h"
#include "core/data/Params.h"
#include "core/data/SqlQuery.h"
#include "filegen/Escritor.h"
#include "filegen/GeracaoMensal.h"
#include "filegen/escritores/Registros.h"

#include <stdexcept>

namespace kvo::filegen {

// Builds an SQL expression that joins bank, branch and account number of the given table alias.
// Each part goes through COALESCE because in SQL a null operand of || makes the whole result null;
// with all three null the result is an empty string. The alias is pasted in as text, so it must be
// one that the surrounding FROM clause declares, such as D or T in sqlMovConta.
QString ContaCorrenteBancaria(const QString &alias)
{
    return QStringLiteral("COALESCE(%1.BANCO, '') || COALESCE(%1.AGENCIA, '') || COALESCE(%1.CONTA, '')").arg(alias);
}

namespace escritores {

// Tries three fixed forms in turn and returns the first valid date. The forms differ in their
// separators, so a text can match at most one of them: "05/03/2024" fails the first form and is
// read as 5 March by the second.
QDate dataDoTexto(const QString &texto)
{
    const QString t = texto.trimmed();
    for (const char *formato : {"yyyy-MM-dd", "dd/MM/yyyy", "dd.MM.yyyy"}) {
        // Cutting to ten characters drops a time part, so "2024-03-05 00:00:00" is still read as
        // 2024-03-05.
        const QDate d = QDate::fromString(t.left(10), QLatin1String(formato));
        if (d.isValid())
            return d;
    }
    // The null date means unreadable or empty text; callers must test isValid() before formatting
    // it, as escritorRegulariza does.
    return {};
}

// Decides which side of the record an amount goes to, from the type code that tipoMovimento
// produced. Types 1 and 2 end with at most one side filled, while type 3 keeps debit and credit
// apart as they were summed.
MovimentoConta movimentoDaConta(const QString &tipo, const QString &conta, const Decimal &debito,
                                const Decimal &credito)
{
    const Decimal zero(0);
    // For these accounts only the debit argument is looked at: the January opening query puts the
    // signed balance in DEBIT and a constant 0 in CREDI.
    if (tipo == u"1" && conta.startsWith(u"11111")) {
        // An opening balance of a cash account: a negative one goes to the credit.
        if (debito > zero)
            return {debito, zero};
        return {zero, debito};
    }
    // Other balances are netted to the larger side. Debit 30 and credit 100 give credit 70; debit
    // 100 and credit 30 give debit 70; equal amounts give zero on both sides.
    if (tipo == u"1" || tipo == u"2") {
        const Decimal liquido = credito - debito;
        if (liquido > zero)
            return {zero, liquido};
        return {debito - credito, zero};
    }
    return {debito, credito};
}

} // namespace escritores

namespace {

using escritores::dataDoTexto;

// Turns a query value into a Decimal, with null counting as zero so that the comparisons in
// movimentoDaConta have a number to work on.
Decimal decimalDe(const QVariant &v)
{
    if (v.isNull())
        return Decimal(0);
    // A value that already is a Decimal is returned as it is; only other numeric types take the
    // way through double, fixed at two decimal places.
    if (v.metaType() == QMetaType::fromType<Decimal>())
        return v.value<Decimal>();
    return Decimal::fromDouble(v.toDouble(), 2);
}

// Gives SoDigitos the signature of a field formatter. The second argument is required by that
// signature and is ignored here.
QString soDigitos(const QVariant &valor, int)
{
    return SoDigitos(textoDoValor(valor));
}

// The managing unit has the same width and source in three records but not the same place:
// position 5 in MovConta and Regulariza, position 1 in Restosap. Its value comes from the run, not
// from a query column.
CampoRegistro unidadeGestora(int posicao)
{
    return {posicao, 4, QStringLiteral("unidade gestora"), execucao(ValorExecucao::Unidade), fmt::numerosDireita};
}

// MovConta.txt: the same record in both layouts.
LeiauteRegistro registroMovConta(Leiaute leiaute)
{
    // Positions count from 1 and each field starts where the one before it ends; the last one, 82
    // plus 30 characters, closes the record at 111. Changing a width means moving the later
    // positions and the total. The names given to variavel must be the ones escritorMovConta
    // resolves, and those given to coluna must be aliases in both layouts' SQL.
    return {
        QStringLiteral("MovConta.txt"),
        leiaute,
        111,
        {
            {1, 4, QStringLiteral("ano do movimento"), coluna(QStringLiteral("ANO")), fmt::numerosDireita},
            unidadeGestora(5),
            {9, 34, QStringLiteral("conta contábil"), variavel(QStringLiteral("VarContaContabil"))},
            {43, 1, QStringLiteral("tipo do movimento"), coluna(QStringLiteral("TP_MOVCONTABIL"))},
            {44, 6, QStringLiteral("ano e mês do movimento"), variavel(QStringLiteral("ANOMES")), fmt::numerosDireita},
            {50, 16, QStringLiteral("débito"), variavel(QStringLiteral("DEBITO")), fmt::valor},
            {66, 16, QStringLiteral("crédito"), variavel(QStringLiteral("CREDITO")), fmt::valor},
            {82, 30, QStringLiteral("conta corrente"), variavel(QStringLiteral("CCorrenteKVO"))},
        }};
}

// The fields adjoin up to 183 + 30 - 1 = 212, the record length. The unit is read from the item's
// own UNIDADE column here, unlike the other records, which take it from the run.
LeiauteRegistro registroConcilia(Leiaute leiaute)
{
    return {QStringLiteral("Concilia.txt"),
            leiaute,
            212,
            {
                {1, 4, QStringLiteral("ano da referência"), coluna(QStringLiteral("ANO_REF")), fmt::numerosDireita},
                {5, 4, QStringLiteral("unidade do item"), coluna(QStringLiteral("UNIDADE")), fmt::numerosDireita},
                {9, 34, QStringLiteral("conta contábil"), coluna(QStringLiteral("CONTA_CONTABIL")), soDigitos},
                {43, 6, QStringLiteral("ano e mês da referência"), coluna(QStringLiteral("ANOMES_REF")),
                 fmt::numerosDireita},
                {49, 1, QStringLiteral("\"0\""), fixo(QStringLiteral("0"))},
                {50, 1, QStringLiteral("tipo do item"), coluna(QStringLiteral("TIPO")), fmt::numerosDireita},
                {51, 100, QStringLiteral("descrição"), coluna(QStringLiteral("DESCRICAO")), fmt::limpo},
                {151, 8, QStringLiteral("data do item"), variavel(QStringLiteral("DATA_ITEM"))},
                {159, 16, QStringLiteral("valor"), coluna(QStringLiteral("VALOR")), fmt::valor},
                {175, 8, QStringLiteral("sequência"), variavel(QStringLiteral("SEQUENCIA")), fmt::numerosDireita},
                {183, 30, QStringLiteral("conta corrente"), coluna(QStringLiteral("CONTA_CORRENTE"))},
            }};
}

// The fields adjoin up to 197 + 30 - 1 = 226. The year and the year-month of the regularisation
// carry no formatter because escritorRegulariza already defines them as text of the full width, or
// as empty text when there is no date.
LeiauteRegistro registroRegulariza(Leiaute leiaute)
{
    return {QStringLiteral("Regulariza.txt"),
            leiaute,
            226,
            {
                {1, 4, QStringLiteral("ano da regularização"), variavel(QStringLiteral("ANO_REG"))},
                unidadeGestora(5),
                {9, 34, QStringLiteral("conta contábil"), coluna(QStringLiteral("CONTA_CONTABIL")), soDigitos},
                {43, 6, QStringLiteral("competência (ano e mês)"), variavel(QStringLiteral("ANOMES_COMPETENCIA")),
                 fmt::numerosDireita},
                {49, 1, QStringLiteral("\"0\""), fixo(QStringLiteral("0"))},
                {50, 1, QStringLiteral("tipo do item"), coluna(QStringLiteral("TIPO")), fmt::numerosDireita},
                {51, 8, QStringLiteral("competência"), variavel(QStringLiteral("COMPETENCIA")), fmt::data},
                {59, 8, QStringLiteral("data da regularização"), coluna(QStringLiteral("DATAREGULARIZA")), fmt::data},
                {67, 8, QStringLiteral("sequência"), variavel(QStringLiteral("SEQUENCIA")), fmt::numerosDireita},
                {75, 6, QStringLiteral("ano e mês da regularização"), variavel(QStringLiteral("ANOMES_REG"))},
                {81, 100, QStringLiteral("descrição"), coluna(QStringLiteral("NOME")), fmt::limpo},
                {181, 16, QStringLiteral("valor"), coluna(QStringLiteral("VALOR")), fmt::valor},
                {197, 30, QStringLiteral("conta corrente"), coluna(QStringLiteral("CONTA_CORRENTE"))},
            }};
}

// The fields adjoin up to 58 + 16 - 1 = 73. Commitment number, budget unit and organ are
// variables, since escritorRestosap has to look them up or assemble them for each row.
LeiauteRegistro registroRestosap(Leiaute leiaute)
{
    return {
        QStringLiteral("Restosap.txt"),
        leiaute,
        73,
        {
            unidadeGestora(1),
            {5, 4, QStringLiteral("ano do empenho"), coluna(QStringLiteral("ANO")), fmt::numerosDireita},
            {9, 10, QStringLiteral("número do empenho"), variavel(QStringLiteral("NUMERO_EMPENHO")),
             fmt::numerosDireita},
            {19, 4, QStringLiteral("unidade orçamentária"), variavel(QStringLiteral("UNIDADE_TRIBUNAL")),
             fmt::numerosDireita},
            {23, 4, QStringLiteral("órgão"), variavel(QStringLiteral("ORGAO_TRIBUNAL")), fmt::numerosDireita},
            {27, 8, QStringLiteral("data"), coluna(QStringLiteral("DATA")), fmt::data},
            {35, 6, QStringLiteral("ano e mês de referência"), execucao(ValorExecucao::AnoMes), fmt::numerosDireita},
            {41, 1, QStringLiteral("tipo"), coluna(QStringLiteral("TIPO"))},
            {42, 16, QStringLiteral("valor processado"), coluna(QStringLiteral("PROCESSADO")), fmt::valor},
            {58, 16, QStringLiteral("valor não processado"), coluna(QStringLiteral("NAO_PROCESSADO")), fmt::valor},
        }};
}

// ---------------------------------------------------------------------------
// MovConta.txt

// The cash and bank accounts whose opening balances the court takes from
// the bank accounts (all but the petty cash, 1111101...).
QString contaDeCaixa(const QString &coluna)
{
    // The one argument fills both places of %1. The same condition is used twice in January,
    // negated on the movement and plain on the opening balances, so that a cash opening comes from
    // one source and is not counted twice.
    return QStringLiteral("(%1 STARTING WITH '11111' AND NOT (%1 STARTING WITH '1111101'))").arg(coluna);
}

// The codes '1', '2' and '3' are the ones movimentoDaConta tests. The ELSE also catches a null IE.
// As the expression is a grouped column, opening, type 2 and ordinary entries of one account stay
// on separate rows.
QString tipoMovimento()
{
    return QStringLiteral("CASE WHEN A.IE IN (1, 2) THEN '1' WHEN A.IE IN (35, 36) THEN '2' ELSE '3' END");
}

// The part of the row that only accounts of cash (111) and financial
// investments (114) carry.
QString soDeBanco(const QString &expressao, const QString &tipo)
{
    // The explicit cast gives the column a definite type and length. Accounts outside 111 and 114
    // get NULL, and since GROUP BY treats nulls as equal, their entries are added up whatever bank
    // account they name.
    return QStringLiteral("CAST(CASE WHEN SUBSTRING(A.BALCO FROM 1 FOR 3) IN ('111', '114') THEN %1 ELSE NULL END "
                          "AS %2)")
        .arg(expressao, tipo);
}

// Chooses the movement query by layout and, in January, puts the opening balances in front of it.
// All variants return the same column names, apart from the extra D_C in January of 2019, so that
// a single porLinha can read them. The parameters INICIO, FIM and EMPRESA must be bound when the
// query is opened.
QString sqlMovConta(const ContextoGeracao &c)
{
    const bool l2019 = c.leiaute == Leiaute::L2019;
    const bool janeiro = c.mes == 1;
    const QString relacionamento =
        c.filtro._ChRelaciona ? QStringLiteral(" AND B.CODIGO_KVO IS NOT NULL AND B.CODIGO_KVO <> ''") : QString();
    // Adds a ninth column ahead of the two sums. The January opening query of this layout has a
    // D_C in the same place, because both halves of a UNION need equal column counts.
    const QString dc = l2019 && janeiro ? QStringLiteral("CAST(B.D_C AS VARCHAR(1)) AS D_C, ") : QString();
    QString movimento;
    // The layouts reach the bank account differently: 2019 through DESCON_DETALHE by CONTA and
    // CONTAD, 2013 straight from DESCON by CONTA and company. They also differ on entries whose
    // text starts with ANULAÇÃO: one with credit 100 stays credit 100 in 2019, but in 2013 counts
    // as debit -100 and credit 0.
    if (l2019) {
        // Each amount is summed as entered: a negative credit stays a
        // credit, and a row's debit is never replaced by it.
        movimento = QStringLiteral("SELECT A.BALCO AS CD_CONTACONTABIL, B.CODIGO_KVO AS NU_SEQUENCIALTC, "
                                   "CAST('' AS VARCHAR(4)) AS FONCODIGO, %1 AS CONTACORRENTE, "
                                   "CAST('' AS VARCHAR(60)) AS DESCRCORRENTE, %2 AS TP_MOVCONTABIL, "
                                   "CAST(EXTRACT(YEAR FROM A.DATAE) AS INTEGER) AS ANO, "
                                   "CAST(EXTRACT(MONTH FROM A.DATAE) AS INTEGER) AS MES, %3"
                                   "CAST(SUM(COALESCE(A.DEBIT, 0)) AS NUMERIC(18, 2)) AS DEBIT, "
                                   "CAST(SUM(COALESCE(A.CREDI, 0)) AS NUMERIC(18, 2)) AS CREDI "
                                   "FROM CONDIA_KVO A INNER JOIN CONPLA_KVO B ON B.BALCO = A.BALCO "
                                   "LEFT JOIN DESCON_DETALHE DD ON DD.CONTA = A.CONTA AND DD.CONTAD = A.CONTAD "
                                   "LEFT JOIN DESCON D ON D.CONTA = DD.CONTA "
                                   "LEFT JOIN TABEMPRESA E ON E.EMPRESA = A.UG ")
                        .arg(soDeBanco(ContaCorrenteBancaria(QStringLiteral("D")), QStringLiteral("VARCHAR(60)")),
                             tipoMovimento(), dc);
    } else {
        // The 2013 layout moves an annulment's credit to the debit side.
        movimento =
            QStringLiteral("SELECT A.BALCO AS CD_CONTACONTABIL, B.CODIGO_KVO AS NU_SEQUENCIALTC, %1 AS FONCODIGO, "
                           "%2 AS CONTACORRENTE, %3 AS DESCRCORRENTE, %4 AS TP_MOVCONTABIL, "
                           "CAST(EXTRACT(YEAR FROM A.DATAE) AS INTEGER) AS ANO, "
                           "CAST(EXTRACT(MONTH FROM A.DATAE) AS INTEGER) AS MES, "
                           "CAST(SUM(CASE WHEN A.DISCRI STARTING WITH 'ANULAÇÃO' THEN -COALESCE(A.CREDI, 0) "
                           "ELSE COALESCE(A.DEBIT, 0) END) AS NUMERIC(18, 2)) AS DEBIT, "
                           "CAST(SUM(CASE WHEN A.DISCRI STARTING WITH 'ANULAÇÃO' THEN 0 "
                           "ELSE COALESCE(A.CREDI, 0) END) AS NUMERIC(18, 2)) AS CREDI "
                           "FROM CONDIA_KVO A INNER JOIN CONPLA_KVO B ON B.BALCO = A.BALCO "
                           "LEFT JOIN DESCON D ON D.CONTA = A.CONTA AND D.EMPRESA = A.UG "
                           "LEFT JOIN TABEMPRESA E ON E.EMPRESA = A.UG ")
                .arg(soDeBanco(QStringLiteral("D.FONCODIGO"), QStringLiteral("VARCHAR(4)")),
                     soDeBanco(ContaCorrenteBancaria(QStringLiteral("D")), QStringLiteral("VARCHAR(60)")),
                     soDeBanco(QStringLiteral("D.RECUR"), QStringLiteral("VARCHAR(60)")), tipoMovimento());
    }
    // TABEMPRESA is left joined, so the null test keeps entries whose UG has no company row, while
    // those of another registered company are dropped. Both ends of the period are included.
    movimento +=
        QStringLiteral("WHERE A.DATAE BETWEEN :INICIO AND :FIM AND (E.EMPRESA = :EMPRESA OR E.EMPRESA IS NULL)") +
        relacionamento;
    // Counts the columns before the sums, which are grouped by position. It must change together
    // with the SELECT lists: 8 with D_C present would leave that column ungrouped, and 9 without
    // it would point at the DEBIT sum.
    const int agrupadas = l2019 && janeiro ? 9 : 8;
    QStringList grupos;
    for (int i = 1; i <= agrupadas; ++i)
        grupos << QString::number(i);
    // From February on there is no opening part, so the movement query is complete once grouped
    // and ordered.
    if (!janeiro)
        return movimento + QStringLiteral(" GROUP BY ") + grupos.join(QStringLiteral(", ")) +
               QStringLiteral(" ORDER BY 1, 2, 3, 4");

    // January: the opening balances of the cash accounts come from the bank
    // accounts, so their opening entries are left out of the movement.
    movimento += QStringLiteral(" AND NOT (") + contaDeCaixa(QStringLiteral("A.BALCO")) +
                 QStringLiteral(" AND A.IE IN (1, 2)) GROUP BY ") + grupos.join(QStringLiteral(", "));
    // The opening rows imitate movement rows of type '1' in month 1, with the signed balance in
    // DEBIT. CADCLI is cross joined only to supply the year in MEXER, so each row it holds repeats
    // every account. The columns must keep the order of the movement query, since UNION pairs them
    // by position.
    QString abertura;
    // 2019 adds up the balances of the DESCON_DETALHE rows that share an account and bank account.
    // 2013 reads one balance per DESCON row and brings that row's own FONCODIGO and RECUR, which
    // 2019 leaves empty.
    if (l2019)
        abertura =
            QStringLiteral("SELECT T.BALCO_KVO AS CD_CONTACONTABIL, B.CODIGO_KVO AS NU_SEQUENCIALTC, "
                           "CAST('' AS VARCHAR(4)) AS FONCODIGO, CAST(%1 AS VARCHAR(60)) AS CONTACORRENTE, "
                           "CAST('' AS VARCHAR(60)) AS DESCRCORRENTE, CAST('1' AS VARCHAR(1)) AS TP_MOVCONTABIL, "
                           "CAST(CL.MEXER AS INTEGER) AS ANO, 1 AS MES, CAST('' AS VARCHAR(1)) AS D_C, "
                           "CAST(SUM(COALESCE(T.SALDOINICIAL, 0)) AS NUMERIC(18, 2)) AS DEBIT, "
                           "CAST(0 AS NUMERIC(18, 2)) AS CREDI "
                           "FROM DESCON_DETALHE T INNER JOIN DESCON D ON D.CONTA = T.CONTA "
                           "INNER JOIN CONPLA_KVO B ON B.BALCO = T.BALCO_KVO CROSS JOIN CADCLI CL "
                           "WHERE %2 AND (D.EMPRESA = :EMPRESA OR D.EMPRESA IS NULL) "
                           "GROUP BY 1, 2, 3, 4, 5, 6, 7, 8, 9")
                .arg(ContaCorrenteBancaria(QStringLiteral("D")), contaDeCaixa(QStringLiteral("T.BALCO_KVO")));
    else
        abertura =
            QStringLiteral("SELECT T.BALCO_KVO AS CD_CONTACONTABIL, B.CODIGO_KVO AS NU_SEQUENCIALTC, "
                           "CAST(T.FONCODIGO AS VARCHAR(4)) AS FONCODIGO, CAST(%1 AS VARCHAR(60)) AS "
                           "CONTACORRENTE, CAST(T.RECUR AS VARCHAR(60)) AS DESCRCORRENTE, "
                           "CAST('1' AS VARCHAR(1)) AS TP_MOVCONTABIL, CAST(CL.MEXER AS INTEGER) AS ANO, 1 AS MES, "
                           "CAST(COALESCE(T.SALDOINICIAL, 0) AS NUMERIC(18, 2)) AS DEBIT, "
                           "CAST(0 AS NUMERIC(18, 2)) AS CREDI "
                           "FROM DESCON T INNER JOIN CONPLA_KVO B ON B.BALCO = T.BALCO_KVO CROSS JOIN CADCLI CL "
                           "WHERE %2 AND (T.EMPRESA = :EMPRESA OR T.EMPRESA IS NULL)")
                .arg(ContaCorrenteBancaria(QStringLiteral("T")), contaDeCaixa(QStringLiteral("T.BALCO_KVO")));
    // The closing ORDER BY applies to the combined result, so opening and movement rows of an
    // account come out together.
    return abertura + QStringLiteral(" UNION ") + movimento + QStringLiteral(" ORDER BY 1, 2, 3, 4");
}

Escritor escritorMovConta(Leiaute leiaute)
{
    Escritor e{registroMovConta(leiaute)};
    e.consulta = sqlMovConta;
    e.tabelas = {QStringLiteral("PLANO")};
    // The variables are resolved once here and captured by value in porLinha. The lambda leaves
    // this function inside the returned writer, so a reference to these locals would dangle.
    const Variavel contaContabil = e.variavel(QStringLiteral("VarContaContabil"));
    const Variavel anoMes = e.variavel(QStringLiteral("ANOMES"));
    const Variavel debito = e.variavel(QStringLiteral("DEBITO"));
    const Variavel credito = e.variavel(QStringLiteral("CREDITO"));
    const Variavel contaCorrente = e.variavel(QStringLiteral("CCorrenteKVO"));
    e.porLinha = [=](LinhaGeracao &l) {
        const QString conta = l.texto(QStringLiteral("CD_CONTACONTABIL"));
        GeracaoMensal &g = l.geracao();
        g.CarregaTabelaXML(QStringLiteral("PLANO"));
        // The lookup receives every identifying column of the row and returns both the accounting
        // account and the current account to be written. FONCODIGO and DESCRCORRENTE are empty in
        // the 2019 layout.
        const ContaRelacionada r = g.BuscaContaRelacionada(
            conta, l.texto(QStringLiteral("NU_SEQUENCIALTC")), l.texto(QStringLiteral("FONCODIGO")),
            l.texto(QStringLiteral("CONTACORRENTE")), l.texto(QStringLiteral("DESCRCORRENTE")));
        l.define(contaContabil, r.contaContabil);
        l.define(contaCorrente, r.contaCorrente);
        // Year and month come from the row, not from the run. The month arrives as a plain number,
        // so it is padded: 2024 and 3 give "202403" instead of "20243".
        l.define(anoMes, l.texto(QStringLiteral("ANO")) + ZerosEsquerda(l.texto(QStringLiteral("MES")), 2));
        // The account passed is the one from the query, not the related one found above, because
        // the 11111 prefix test refers to the numbering used in the SQL.
        const escritores::MovimentoConta m = escritores::movimentoDaConta(
            l.texto(QStringLiteral("TP_MOVCONTABIL")), conta, decimalDe(l.valor(QStringLiteral("DEBIT"))),
            decimalDe(l.valor(QStringLiteral("CREDI"))));
        l.define(debito, QVariant::fromValue(m.debito));
        l.define(credito, QVariant::fromValue(m.credito));
        return true;
    };
    return e;
}

// ---------------------------------------------------------------------------
// Concilia.txt and Regulariza.txt

const QString SolucaoConciliacao = QStringLiteral("Menu Lateral Módulo Contas >> Conciliação e Regularização");

// The registered writer of the file being written (its variables resolved).
const Escritor &escritorEmExecucao(ArquivoEmGeracao &a)
{
    // The gera lambdas capture nothing and fetch their writer here by the current file name, so
    // NomeARQ must already name the file being written.
    const Escritor *e = a.geracao().escritor(a.geracao().NomeARQ);
    // A missing entry means the registration and the file name disagree, which no data can cause,
    // so it is raised as a logic error and not reported as a warning.
    if (!e)
        throw std::logic_error("writer of the file being written not found");
    return *e;
}

// The register's items of the month, or a warning that they were never
// generated: listed once in the error list, the run goes on and the file
// ends without information.
void escreveOuAvisa(ArquivoEmGeracao &a, int categoria, const QString &aviso)
{
    const Escritor &e = escritorEmExecucao(a);
    data::Params p;
    // Concilia supplies extra parameters this way and Regulariza has none, hence the test before
    // the call.
    if (e.parametros)
        e.parametros(a.contexto(), p);
    data::SqlQuery &linhas = a.abre(e.sqlPara(a.contexto()), p);
    // The check has to come before writing, while the cursor still stands at the first row; after
    // the rows are written, the end of the data would no longer tell an empty month from a full
    // one.
    if (linhas.eof())
        a.advertencia(categoria, a.contexto().itemMes(), aviso, SolucaoConciliacao);
    // Runs for an empty result too, after the warning.
    a.escreve(e, linhas);
}

// The items the register generated for the month; an item launched before
// the exercise was carried over and is not sent again. The launch dates
// are compared as dates in both layouts.
Escritor escritorConcilia(Leiaute leiaute)
{
    Escritor e{registroConcilia(leiaute)};
    // The COALESCE lets an item without a launch date pass by giving it the first day of the
    // exercise. For exercise 2024, an item launched on 2023-12-30 is left out and one of
    // 2024-01-01 is kept. ANOMES_REF is computed as a number: 2024 * 100 + 3 = 202403.
    e.sql = QStringLiteral("SELECT CS.DATAREF, CAST(EXTRACT(YEAR FROM CS.DATAREF) AS INTEGER) AS ANO_REF, "
                           "CAST(EXTRACT(YEAR FROM CS.DATAREF) * 100 + EXTRACT(MONTH FROM CS.DATAREF) AS INTEGER) "
                           "AS ANOMES_REF, CS.SEQUENCIAL, CS.EMPRESA, CS.DATALANC, CS.DATACONC, CS.CONTA, CS.CHEQN, "
                           "CS.UNIDADE, CS.CONTA_CONTABIL, CS.TIPO, CS.CONTA_CORRENTE, CS.DESCRICAO, CS.VALOR "
                           "FROM CONCILIACAO_QZ CS WHERE CS.EMPRESA = :EMPRESA AND CS.DATAREF BETWEEN :INICIO AND :FIM "
                           "AND COALESCE(CS.DATALANC, :PRIMEIRO_DIA) >= :PRIMEIRO_DIA");
    // Supplies only the parameter that is peculiar to this query. Binding a real date, not text,
    // is what makes the comparison with DATALANC a date comparison.
    e.parametros = [](const ContextoGeracao &c, data::Params &p) {
        p.set(QStringLiteral("PRIMEIRO_DIA"), QDate(c.exercicio, 1, 1));
    };
    const Variavel dataItem = e.variavel(QStringLiteral("DATA_ITEM"));
    const Variavel sequencia = e.variavel(QStringLiteral("SEQUENCIA"));
    e.porLinha = [=](LinhaGeracao &l) {
        const ContextoGeracao &c = l.contexto();
        // The reference date gives the month and year for type 3 items, while the day comes from
        // the run's month: a March 2024 item is dated "31032024", and February of a leap year gets
        // day 29.
        const QDate referencia = l.valor(QStringLiteral("DATAREF")).toDate();
        // A balance difference is dated at the month's end.
        if (l.texto(QStringLiteral("TIPO")) == u"3")
            l.define(dataItem, StrZero(UltimoDiaMes(c.mes, c.exercicio), 2) + StrZero(referencia.month(), 2) +
                                   StrZero(referencia.year(), 4));
        else
            l.define(dataItem, FormataData(l.valor(QStringLiteral("DATALANC")).toDate()));
        // The last two digits of the exercise precede the register's number: exercise 2024 and
        // sequence 15 give "2415". The field is 8 wide, which leaves six digits for SEQUENCIAL.
        l.define(sequencia, QString::number(c.exercicio).mid(2, 2) + l.texto(QStringLiteral("SEQUENCIAL")));
        return true;
    };
    e.gera = [](ArquivoEmGeracao &a) {
        escreveOuAvisa(a, 13, QStringLiteral("É necessário gerar as sequências de Conciliação."));
    };
    return e;
}

Escritor escritorRegulariza(Leiaute leiaute)
{
    Escritor e{registroRegulariza(leiaute)};
    // The month is chosen by DATAREF, which is not among the selected columns, so DISTINCT folds
    // rows that differ only in it into one. The aliases DATAREGULARIZA and NOME are the names
    // registroRegulariza asks for.
    e.sql = QStringLiteral("SELECT DISTINCT SEQ_CONCILIA AS SEQUENCIAL, EMPRESA, DATALANC, CONTA_CONTABIL, TIPO, "
                           "CONTA_CORRENTE, COMPETREG, DATAREG AS DATAREGULARIZA, DESCRICAO AS NOME, VALOR "
                           "FROM REGULARIZACAO_QZ WHERE EMPRESA = :EMPRESA AND DATAREF BETWEEN :INICIO AND :FIM "
                           "ORDER BY 1, 2, 3, 4, 5, 6");
    const Variavel anoReg = e.variavel(QStringLiteral("ANO_REG"));
    const Variavel anoMesCompetencia = e.variavel(QStringLiteral("ANOMES_COMPETENCIA"));
    const Variavel competencia = e.variavel(QStringLiteral("COMPETENCIA"));
    const Variavel sequencia = e.variavel(QStringLiteral("SEQUENCIA"));
    const Variavel anoMesReg = e.variavel(QStringLiteral("ANOMES_REG"));
    e.porLinha = [=](LinhaGeracao &l) {
        // The regularisation date is a date column; the competence is kept
        // as text and read in the fixed forms the register stores.
        const QDate regularizacao = l.valor(QStringLiteral("DATAREGULARIZA")).toDate();
        // Competence and regularisation date are handled independently: if one is missing or
        // unreadable, only the fields derived from it are left empty and the row is still written.
        const QDate comp = dataDoTexto(l.texto(QStringLiteral("COMPETREG")));
        // An absent date gives an empty year instead of digits from an invalid QDate. That also
        // empties the prefix of the sequence below, because mid() of an empty string is empty.
        const QString ano = regularizacao.isValid() ? StrZero(regularizacao.year(), 4) : QString();
        l.define(anoReg, ano);
        l.define(anoMesCompetencia, comp.isValid() ? comp.toString(QStringLiteral("yyyyMM")) : QString());
        // A null variant stands for a competence that could not be read, so the date formatter is
        // not handed an invalid date.
        l.define(competencia, comp.isValid() ? QVariant(comp) : QVariant());
        // The prefix is taken from the year of the regularisation, not from the exercise as in
        // Concilia: a date in 2024 and sequence 7 give "247".
        l.define(sequencia, ano.mid(2, 2) + l.texto(QStringLiteral("SEQUENCIAL")));
        l.define(anoMesReg, regularizacao.isValid() ? regularizacao.toString(QStringLiteral("yyyyMM")) : QString());
        return true;
    };
    e.gera = [](ArquivoEmGeracao &a) {
        escreveOuAvisa(a, 43, QStringLiteral("É necessário gerar as sequências de Regularização."));
    };
    return e;
}

// ---------------------------------------------------------------------------
// Restosap.txt

// One part of the carried-over movements: cancellations (a negative
// commitment) or payments, of processed ("S") or non-processed ("N")
// allocations. The budget unit is the commitment's former one when it has
// one; organ and unit of the number come from that same code.
QString parteRestos(bool pagamento, bool processado, bool l2019)
{
    // TRIM and NULLIF turn a blank former code into null, so COALESCE falls back to the
    // allocation's CODLO for blank and null alike.
    const QString unidade = QStringLiteral("COALESCE(NULLIF(TRIM(A.CODLO_ANT), ''), B.CODLO)");
    // Characters 3-4 are the organ and 5-6 the unit: code 010203 gives "02" and "03". The fragment
    // carries its own trailing comma, so in the 2013 layout it can vanish from the SELECT list
    // without leaving a gap.
    const QString orgaoUnidade = l2019 ? QStringLiteral("SUBSTRING(%1 FROM 3 FOR 2) AS ORGAO2, "
                                                        "SUBSTRING(%1 FROM 5 FOR 2) AS UNIDADE, ")
                                             .arg(unidade)
                                       : QString();
    const QString processadoSql = processado ? QStringLiteral("'S'") : QStringLiteral("'N'");
    if (!pagamento) {
        // The amount goes into the column of its kind and a typed zero into the other. This gives
        // all four parts the same shape, as the UNION ALL in sqlRestosap requires.
        const QString valores = processado ? QStringLiteral("A.VADEM AS PROCESSADO, CAST(0 AS NUMERIC(18, 2)) AS "
                                                            "NAO_PROCESSADO")
                                           : QStringLiteral("CAST(0 AS NUMERIC(18, 2)) AS PROCESSADO, A.VADEM AS "
                                                            "NAO_PROCESSADO");
        // A cancellation is a DESPES row of negative value dated within the month; its year comes
        // from ANO_RESTO, since its own DATAE is the date of the cancellation.
        return QStringLiteral("SELECT B.EMPRESA, %1 AS CODLO, %2A.NEMPG, A.DATAE AS DATA, "
                              "CAST(A.ANO_RESTO AS INTEGER) AS ANO, CAST(EXTRACT(MONTH FROM A.DATAE) AS INTEGER) "
                              "AS MES, CAST('C' AS VARCHAR(1)) AS TIPO, %3 "
                              "FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                              "WHERE B.RPROC = %4 AND (B.EMPRESA = :EMPRESA OR B.EMPRESA IS NULL) "
                              "AND B.BALCO STARTING WITH '3211' AND A.DATAE BETWEEN :INICIO AND :FIM AND A.VADEM < 0")
            .arg(unidade, orgaoUnidade, valores, processadoSql);
    }
    const QString valores = processado ? QStringLiteral("SUM(P.VAPAG) AS PROCESSADO, CAST(0 AS NUMERIC(18, 2)) AS "
                                                        "NAO_PROCESSADO")
                                       : QStringLiteral("CAST(0 AS NUMERIC(18, 2)) AS PROCESSADO, SUM(P.VAPAG) AS "
                                                        "NAO_PROCESSADO");
    // These are the positions of the columns before the two amounts: seven, or nine when organ and
    // unit are added for 2019. They must follow any change to the SELECT list below.
    const QString grupos = l2019 ? QStringLiteral("1, 2, 3, 4, 5, 6, 7, 8, 9") : QStringLiteral("1, 2, 3, 4, 5, 6, 7");
    // Payments are selected by payment date, while year and month come from the date of the
    // commitment paid. Two payments of 100 and 50 for one commitment on the same day become one
    // row of 150. The inner join with DESFOR leaves out commitments whose CODIF has no row there.
    return QStringLiteral("SELECT B.EMPRESA, %1 AS CODLO, %2A.NEMPG, P.DTPAG AS DATA, "
                          "CAST(EXTRACT(YEAR FROM A.DATAE) AS INTEGER) AS ANO, "
                          "CAST(EXTRACT(MONTH FROM A.DATAE) AS INTEGER) AS MES, CAST('P' AS VARCHAR(1)) AS TIPO, %3 "
                          "FROM VIEWVAPAG P INNER JOIN DESPES A ON A.PKEMP = P.PKEMP "
                          "INNER JOIN DESFOR F ON F.CODIF = A.CODIF INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                          "WHERE B.RPROC = %4 AND (B.EMPRESA = :EMPRESA OR B.EMPRESA IS NULL) "
                          "AND P.DTPAG BETWEEN :INICIO AND :FIM AND B.BALCO STARTING WITH '3211' AND A.VADEM > 0 "
                          "GROUP BY %5")
        .arg(unidade, orgaoUnidade, valores, processadoSql, grupos);
}

QString sqlRestosap(const ContextoGeracao &c)
{
    const bool l2019 = c.leiaute == Leiaute::L2019;
    QStringList partes;
    // Gives four parts: processed and non-processed cancellations, then processed and
    // non-processed payments.
    for (bool pagamento : {false, true})
        for (bool processado : {true, false})
            partes << parteRestos(pagamento, processado, l2019);
    // The key lists all columns of parteRestos except the amounts, and serves both as SELECT list
    // and as GROUP BY, so the two cannot drift apart.
    const QString chave = l2019 ? QStringLiteral("EMPRESA, CODLO, ORGAO2, UNIDADE, NEMPG, DATA, ANO, MES, TIPO")
                                : QStringLiteral("EMPRESA, CODLO, NEMPG, DATA, ANO, MES, TIPO");
    // UNION ALL is needed because a plain UNION would drop equal rows: two cancellations of -100
    // for one commitment on one day must add up to -200. The outer sums also join the parts, so
    // processed 100 and non-processed 40 under the same key make one record with both amounts.
    return QStringLiteral("SELECT %1, SUM(PROCESSADO) AS PROCESSADO, SUM(NAO_PROCESSADO) AS NAO_PROCESSADO FROM (")
               .arg(chave) +
           partes.join(QStringLiteral(" UNION ALL ")) + QStringLiteral(") R GROUP BY ") + chave;
}

Escritor escritorRestosap(Leiaute leiaute)
{
    Escritor e{registroRestosap(leiaute)};
    e.consulta = sqlRestosap;
    const Variavel numero = e.variavel(QStringLiteral("NUMERO_EMPENHO"));
    const Variavel unidade = e.variavel(QStringLiteral("UNIDADE_TRIBUNAL"));
    const Variavel orgao = e.variavel(QStringLiteral("ORGAO_TRIBUNAL"));
    e.porLinha = [=](LinhaGeracao &l) {
        const ContextoGeracao &c = l.contexto();
        const QString codlo = l.texto(QStringLiteral("CODLO"));
        data::SqlQuery q(dm->Conexao);
        // Uses CODAUDESP when it is filled in, otherwise the first four characters of the code. A
        // unit with no row in TABUNIDADE leaves the field empty and does not stop the record.
        q.setSql(QStringLiteral("SELECT COALESCE(CAST(CODAUDESP AS VARCHAR(11)), SUBSTRING(CODLO FROM 1 FOR 4)) "
                                "FROM TABUNIDADE WHERE CODLO = :CODLO"));
        q.setParam(QStringLiteral("CODLO"), codlo);
        q.open();
        l.define(unidade, q.eof() ? QString() : q.field(0).asString());
        q.close();
        // The value returned equals the four characters searched for, so this query serves as an
        // existence test: the organ is written only if TABORGAO has it. The query object is
        // reused, which is why it is closed before the new text is set.
        q.setSql(QStringLiteral("SELECT PODER || ORGAO FROM TABORGAO WHERE PODER || ORGAO = :ORGAO"));
        q.setParam(QStringLiteral("ORGAO"), codlo.left(4));
        q.open();
        l.define(orgao, q.eof() ? QString() : q.field(0).asString());
        q.close();
        // The 2013 layout sends the number as stored. It must return here, because its query has
        // no ORGAO2 and UNIDADE columns for the assembly below.
        if (c.leiaute == Leiaute::L2013) {
            l.define(numero, l.texto(QStringLiteral("NEMPG")));
            return true;
        }
        // MontaNumEmpenho throws when it cannot build the number. The exception is turned into an
        // error entry naming the commitment and its unit code, and the row returns false without
        // NUMERO_EMPENHO defined, so one bad unit code does not break off the run.
        try {
            l.define(numero, c.MontaNumEmpenho(l.texto(QStringLiteral("ORGAO2")), l.texto(QStringLiteral("UNIDADE")),
                                               l.texto(QStringLiteral("NEMPG"))));
        } catch (const std::exception &) {
            l.erro(46, l.texto(QStringLiteral("NEMPG")),
                   QStringLiteral("Órgão da unidade orçamentária \"%1\" não é numérico.").arg(codlo),
                   QStringLiteral("Menu Relacionamento > Unidades Orçamentárias"));
            return false;
        }
        return true;
    };
    e.gera = [](ArquivoEmGeracao &a) {
        // The court asks for these movements from exercise 2009 on.
        if (a.contexto().exercicio <= 2008) {
            // Leaves before the query is opened, so for these exercises only the notice is
            // recorded and escreve is not called.
            a.advertencia(46, QString::number(a.contexto().exercicio),
                          QStringLiteral("Arquivo não exigido para exercícios até 2008."),
                          QStringLiteral("Nenhuma providência necessária."));
            return;
        }
        const Escritor &e = escritorEmExecucao(a);
        // This writer sets no parametros, so an empty set is passed. Unlike the conciliation
        // files, a month without rows gives no warning, as having no such movements needs no
        // action by the user.
        data::SqlQuery &linhas = a.abre(e.sqlPara(a.contexto()), {});
        a.escreve(e, linhas);
    };
    return e;
}

} // namespace

void registraContas(RegistroEscritores &r)
{
    // Registers eight writers, four files in two layouts. The builders can share one brace list
    // because they have the same signature, Escritor from Leiaute; a builder with other arguments
    // would need its own call. They are local to this file, so a new one reaches the registry only
    // by being added here.
    for (Leiaute l : {Leiaute::L2019, Leiaute::L2013})
        for (auto declara : {escritorMovConta, escritorConcilia, escritorRegulariza, escritorRestosap})
            r.adiciona(declara(l));
}

} // namespace kvo::filegen
