// Writers of the registration and planning files: the chart of accounts and
// the multi-year plan's programmes and goals.

#include "core/Formatacao.h"
#include "core/data/Params.h"
#include "filegen/Escritor.h"
#include "filegen/GeracaoMensal.h"
#include "filegen/escritores/Registros.h"

namespace kvo::filegen {

namespace {

// The digit comes from the account code itself: both layouts pass BALCO2 here or to naturezaConta,
// and registroContaCont chooses which of the two fills position 43.
QString tipoConta(const QVariant &valor, int largura)
{
    return NumerosAlinhadosDireita(TipoContaPorCodigo(textoDoValor(valor)), largura);
}

QString naturezaConta(const QVariant &valor, int largura)
{
    return NumerosAlinhadosDireita(NaturezaContaPorCodigo(textoDoValor(valor)), largura);
}

// ContaCont.txt: the 2013 layout classifies the account by its nature and
// carries the resource source in four positions after the "N"; the 2019
// layout classifies by kind and moved the source to eight positions at the
// end.
LeiauteRegistro registroContaCont(Leiaute leiaute)
{
    const bool l2019 = leiaute == Leiaute::L2019;
    // Each field gives its start, its width, a description, its source and, where needed, a
    // formatter. The fields must follow one another without gaps: the account starts at 9 and
    // takes 34 positions, so the next starts at 43. The last common field starts at 310 with width
    // 5 and ends at 314, the length of the 2013 line. Changing a width means moving each later
    // start and the total length.
    LeiauteRegistro r{
        QStringLiteral("ContaCont.txt"),
        leiaute,
        l2019 ? 322 : 314,
        {
            {1, 4, QStringLiteral("exercício"), execucao(ValorExecucao::Exercicio), fmt::numerosDireita},
            {5, 4, QStringLiteral("unidade gestora"), execucao(ValorExecucao::Unidade), fmt::numerosDireita},
            {9, 34, QStringLiteral("conta contábil"), variavel(QStringLiteral("VarContaContabil"))},
            {43, 1, l2019 ? QStringLiteral("tipo da conta") : QStringLiteral("natureza da conta"),
             coluna(QStringLiteral("BALCO2")), l2019 ? tipoConta : naturezaConta},
            {44, 6, QStringLiteral("ano e mês"), execucao(ValorExecucao::AnoMes), fmt::numerosDireita},
            {50, 34, QStringLiteral("brancos"), brancos()},
            {84, 4, QStringLiteral("sequência do plano do Tribunal"), variavel(QStringLiteral("SequenciaKVO")),
             fmt::limpo},
            {88, 4, QStringLiteral("brancos"), brancos()},
            {92, 50, QStringLiteral("título da conta"), coluna(QStringLiteral("TITCO")), fmt::limpo},
            {142, 4, QStringLiteral("brancos"), brancos()},
            {146, 1, QStringLiteral("natureza do saldo"), variavel(QStringLiteral("CACHE"))},
            {147, 1, QStringLiteral("recebe lançamento"), coluna(QStringLiteral("CD_RECEBELANC"))},
            {148, 4, QStringLiteral("banco"), coluna(QStringLiteral("BANCO"))},
            {152, 12, QStringLiteral("agência"), coluna(QStringLiteral("AGENCIA")), fmt::limpo},
            {164, 10, QStringLiteral("conta bancária"), coluna(QStringLiteral("CONTA")), fmt::limpo},
            {174, 1, QStringLiteral("\"N\""), fixo(QStringLiteral("N"))},
            l2019 ? CampoRegistro{175, 4, QStringLiteral("brancos"), brancos()}
                  : CampoRegistro{175, 4, QStringLiteral("fonte de recurso"), coluna(QStringLiteral("FONCODIGO")),
                                  fmt::numerosDireita},
            {179, 1, QStringLiteral("tem conta corrente"), variavel(QStringLiteral("TemContaCorrente"))},
            {180, 30, QStringLiteral("conta corrente"), variavel(QStringLiteral("CCorrenteKVO"))},
            {210, 100, QStringLiteral("descrição da conta corrente"), variavel(QStringLiteral("DescrCorrenteKVO")),
             fmt::limpo},
            {310, 5, QStringLiteral("sequencial do plano do Tribunal"), variavel(QStringLiteral("SequencialKVO")),
             fmt::numerosDireita},
        }};
    // The eight extra positions run from 315 to 322, which is the 2019 length declared above.
    // Positions 175 to 178 stay blank in that layout, so the fields after them keep the same
    // starts in both.
    if (l2019)
        r.campos.push_back(
            {315, 8, QStringLiteral("fonte de recurso"), coluna(QStringLiteral("FONCODIGO")), fmt::numerosDireita});
    return r;
}

// The columns named here are the aliases selected by escritorProgramappa; renaming one side alone
// breaks the link. The line ends at 205 + 4 - 1 = 208, the declared length, and is the same for
// both layouts.
LeiauteRegistro registroProgramappa(Leiaute leiaute)
{
    return {QStringLiteral("Programappa.txt"),
            leiaute,
            208,
            {
                {1, 4, QStringLiteral("programa"), coluna(QStringLiteral("COD_PROG")), fmt::numerosDireita},
                {5, 2, QStringLiteral("brancos"), brancos()},
                {7, 50, QStringLiteral("nome do programa"), coluna(QStringLiteral("DESCRICAO")), fmt::limpo},
                {57, 4, QStringLiteral("unidade gestora"), execucao(ValorExecucao::Unidade), fmt::numerosDireita},
                {61, 4, QStringLiteral("brancos"), brancos()},
                {65, 120, QStringLiteral("objetivo"), coluna(QStringLiteral("OBJETIVO")), fmt::semQuebrasLimpo},
                {185, 16, QStringLiteral("valor total"), coluna(QStringLiteral("VALOR")), fmt::valor},
                {201, 4, QStringLiteral("ano inicial"), coluna(QStringLiteral("ANO_INICIAL")), fmt::numerosDireita},
                {205, 4, QStringLiteral("ano final"), coluna(QStringLiteral("ANO_FINAL")), fmt::numerosDireita},
            }};
}

// NUM_SEQ, SIT_INI and SIT_FIM are aliases made in the query of escritorIndProg, not table
// columns. The last field covers 171 to 174, matching the declared length.
LeiauteRegistro registroIndProg(Leiaute leiaute)
{
    return {QStringLiteral("IndProg.txt"),
            leiaute,
            174,
            {
                {1, 6, QStringLiteral("meta"), coluna(QStringLiteral("NUM_SEQ")), fmt::numerosDireita},
                {7, 4, QStringLiteral("unidade gestora"), execucao(ValorExecucao::Unidade), fmt::numerosDireita},
                {11, 4, QStringLiteral("programa"), coluna(QStringLiteral("COD_PROG")), fmt::numerosDireita},
                {15, 120, QStringLiteral("descrição da meta"), coluna(QStringLiteral("DESCRICAO")), fmt::limpo},
                {135, 16, QStringLiteral("índice inicial"), coluna(QStringLiteral("SIT_INI")), fmt::valor},
                {151, 16, QStringLiteral("índice final"), coluna(QStringLiteral("SIT_FIM")), fmt::valor},
                {167, 4, QStringLiteral("ano inicial"), coluna(QStringLiteral("ANO_INICIAL")), fmt::numerosDireita},
                {171, 4, QStringLiteral("ano final"), coluna(QStringLiteral("ANO_FINAL")), fmt::numerosDireita},
            }};
}

// The columns of the chart's selections, with the bank-account part given
// as in `banco`.
QString colunasContaCont(const QString &fonte, const QString &contaCorrente, const QString &descricao,
                         const QString &balco2, const QString &banco, const QString &agencia, const QString &conta)
{
    // The seven texts are SQL expressions, filled in by a single arg call so that a percent sign
    // inside one is not taken for a later placeholder. Both halves of the 2019 union use this
    // list, which keeps their columns equal in number and order. A.BALCO must stay first because
    // the queries end in ORDER BY 1. A null TIPO falls to the ELSE and counts as 2, not receiving
    // entries.
    return QStringLiteral("A.BALCO AS CD_CONTACONTABIL, A.CODIGO_KVO AS NU_SEQUENCIALTC, %1 AS FONCODIGO, "
                          "%2 AS CONTACORRENTE, %3 AS DESCRCORRENTE, %4 AS BALCO2, %5 AS BANCO, %6 AS AGENCIA, "
                          "%7 AS CONTA, A.TITCO, A.D_C, CASE WHEN A.TIPO = 'A' THEN 1 ELSE 2 END AS CD_RECEBELANC")
        .arg(fonte, contaCorrente, descricao, balco2, banco, agencia, conta);
}

// Combines the record, a query and a row step. The query brings the account and its bank details,
// the row step looks up the court's code and fills the variables, and the record takes its fields
// from the query's columns, those variables and the run's own values.
Escritor escritorContaCont(Leiaute leiaute)
{
    Escritor e{registroContaCont(leiaute)};
    // The SQL is built from the context because the form's switches change its text, unlike the
    // fixed sql of the two other writers. The layout is captured by value since the function runs
    // after escritorContaCont has returned.
    e.consulta = [leiaute](const ContextoGeracao &c) {
        const bool doMes = c.filtro._CheckFazFiltroDataDiario;
        // With the switch on, accounts without a court code never reach the row step, so they
        // produce neither a line nor an error.
        const QString FILTRO_CONTA =
            c.filtro._ChRelaciona ? QStringLiteral(" AND A.CODIGO_KVO IS NOT NULL AND A.CODIGO_KVO <> ''") : QString();
        // Used by the 2013 query only; the 2019 query puts the same dates inside its EXISTS.
        const QString periodo = doMes ? QStringLiteral(" AND B.DATAE BETWEEN :INICIO AND :FIM") : QString();
        const QString contaCorrente = ContaCorrenteBancaria(QStringLiteral("C"));
        if (leiaute == Leiaute::L2019) {
            // Only the entity's own movements bring an account in; the bank
            // accounts come once per bank account detail of the entity. One
            // movement is enough: the journal is probed per account (by
            // entity, account and date) instead of joined whole.
            const QString movimento =
                QStringLiteral(" AND EXISTS (SELECT 1 FROM CONDIA_KVO B WHERE B.UG = :EMPRESA AND B.BALCO = A.BALCO") +
                (doMes ? QStringLiteral(" AND B.DATAE BETWEEN :INICIO AND :FIM)") : QStringLiteral(")")) +
                QStringLiteral(" AND EXISTS (SELECT 1 FROM TABEMPRESA E WHERE E.EMPRESA = :EMPRESA)");
            // The two halves are split by the first five characters of the account, so none can
            // come from both and UNION ALL needs no further duplicate removal. Account 211110100
            // takes the first half, with constants in place of the source and bank data. Account
            // 111110100 takes the second, one row for each distinct bank detail of the entity, and
            // is left out if it has none. The movement test is in both halves, so an entity
            // missing from TABEMPRESA yields no rows.
            return QStringLiteral("SELECT DISTINCT ") +
                   colunasContaCont(QStringLiteral("CAST('' AS VARCHAR(4))"), QStringLiteral("CAST('' AS VARCHAR(60))"),
                                    QStringLiteral("CAST('' AS VARCHAR(60))"), QStringLiteral("A.BALCO"),
                                    QStringLiteral("CAST('  0' AS VARCHAR(3))"),
                                    QStringLiteral("CAST('0' AS VARCHAR(12))"),
                                    QStringLiteral("CAST('0' AS VARCHAR(12))")) +
                   QStringLiteral(" FROM CONPLA_KVO A WHERE SUBSTRING(A.BALCO FROM 1 FOR 5) <> '11111'") + movimento +
                   FILTRO_CONTA + QStringLiteral(" UNION ALL SELECT DISTINCT ") +
                   colunasContaCont(QStringLiteral("DD.FONCODIGO"), contaCorrente, QStringLiteral("C.RECUR"),
                                    QStringLiteral("A.BALCO"), QStringLiteral("COALESCE(C.BANCO, '  0')"),
                                    QStringLiteral("COALESCE(C.AGENCIA, '0')"),
                                    QStringLiteral("COALESCE(C.CONTA, '0')")) +
                   QStringLiteral(" FROM CONPLA_KVO A "
                                  "INNER JOIN DESCON_DETALHE DD ON DD.BALCO_KVO = A.BALCO "
                                  "INNER JOIN DESCON C ON C.CONTA = DD.CONTA "
                                  "WHERE SUBSTRING(A.BALCO FROM 1 FOR 5) = '11111' AND C.EMPRESA = :EMPRESA") +
                   movimento + FILTRO_CONTA + QStringLiteral(" ORDER BY 1");
        }
        // Here the journal is left-joined, so an account with no movement has a null E.EMPRESA and
        // still comes in. With the month switch on, the date condition in the WHERE is not true
        // for a null B.DATAE, and those accounts drop out. DISTINCT folds the many movements of
        // one account into one row. Accounts without bank details stay, with the COALESCE defaults
        // as bank, agency and account.
        return QStringLiteral("SELECT DISTINCT ") +
               colunasContaCont(QStringLiteral("DD.FONCODIGO"), contaCorrente, QStringLiteral("C.RECUR"),
                                QStringLiteral("C.BALCO"), QStringLiteral("COALESCE(C.BANCO, '  0')"),
                                QStringLiteral("COALESCE(C.AGENCIA, '0')"), QStringLiteral("COALESCE(C.CONTA, '0')")) +
               QStringLiteral(" FROM CONPLA_KVO A LEFT JOIN CONDIA_KVO B ON B.BALCO = A.BALCO "
                              "LEFT JOIN DESCON_DETALHE DD ON DD.BALCO_KVO = A.BALCO "
                              "LEFT JOIN DESCON C ON C.CONTA = DD.CONTA "
                              "LEFT JOIN TABEMPRESA E ON E.EMPRESA = B.UG "
                              "WHERE (E.EMPRESA = :EMPRESA OR E.EMPRESA IS NULL)") +
               FILTRO_CONTA + periodo + QStringLiteral(" ORDER BY 1");
    };
    e.tabelas = {QStringLiteral("PLANO")};
    // These handles are fetched once and used for each row. Their names must equal the ones given
    // to variavel in registroContaCont, since the name is all that ties a value set in porLinha to
    // its place in the line.
    const Variavel natureza = e.variavel(QStringLiteral("CACHE"));
    const Variavel contaContabil = e.variavel(QStringLiteral("VarContaContabil"));
    const Variavel sequencia = e.variavel(QStringLiteral("SequenciaKVO"));
    const Variavel sequencial = e.variavel(QStringLiteral("SequencialKVO"));
    const Variavel contaCorrente = e.variavel(QStringLiteral("CCorrenteKVO"));
    const Variavel descricaoCorrente = e.variavel(QStringLiteral("DescrCorrenteKVO"));
    const Variavel temContaCorrente = e.variavel(QStringLiteral("TemContaCorrente"));
    // Captures by copy, because the handles are locals of a function that has already returned
    // when rows are processed.
    e.porLinha = [=](LinhaGeracao &l) {
        const QString conta = l.texto(QStringLiteral("CD_CONTACONTABIL"));
        const QString codigoKvo = l.texto(QStringLiteral("NU_SEQUENCIALTC"));
        const QString dc = l.texto(QStringLiteral("D_C"));
        // Anything other than exactly "C" or "D", an empty value included, is written as "M".
        l.define(natureza, dc == u"C" || dc == u"D" ? dc : QStringLiteral("M"));
        GeracaoMensal &g = l.geracao();
        // The table is requested before the search below, under the name declared in e.tabelas.
        g.CarregaTabelaXML(QStringLiteral("PLANO"));
        const ContaRelacionada r =
            g.BuscaContaRelacionada(conta, codigoKvo, l.texto(QStringLiteral("FONCODIGO")),
                                    l.texto(QStringLiteral("CONTACORRENTE")), l.texto(QStringLiteral("DESCRCORRENTE")));
        // An account without a court code still goes with its own code, so
        // that the line and the error name it.
        l.define(contaContabil, r.contaContabil.isEmpty() ? SoDigitos(conta) : r.contaContabil);
        // An empty sequence is the sign that no court account was found. The error is recorded and
        // processing goes on, so the row still gets its line.
        if (r.sequencia.isEmpty()) {
            // An analytic account without a court code is named by its own
            // code, so that each one to relate shows in the error list.
            const bool analitica = l.valor(QStringLiteral("CD_RECEBELANC")).toInt() == 1;
            // With a blank court code, an account that receives entries is named by its own code,
            // while a heading keeps the blank one. A court code that is filled in but not found is
            // itself named.
            l.erro(15, TextoVazio(codigoKvo) && analitica ? conta : codigoKvo,
                   QStringLiteral("Informação de Relacionamento de Código inválido."),
                   QStringLiteral("Menu Relacionamento > Plano de Contas"));
        }
        // Set for each row, found or not, so that no field relies on what an earlier row left.
        l.define(sequencia, r.sequencia);
        l.define(sequencial, r.sequencial);
        l.define(contaCorrente, r.contaCorrente);
        l.define(descricaoCorrente, r.descricaoCorrente);
        // Taken from the same value as the field at 180, so the flag at 179 cannot disagree with
        // it.
        l.define(temContaCorrente, TextoVazio(r.contaCorrente) ? QStringLiteral("0") : QStringLiteral("1"));
        return true;
    };
    return e;
}

// One record per programme and plan: a programme of two plans comes once for
// each, with the four yearly values of that plan's actions.
Escritor escritorProgramappa(Leiaute l)
{
    Escritor e{registroProgramappa(l)};
    // The same expression must stand in the SELECT and in the GROUP BY, as a grouped query
    // requires, so it is written once and inserted at both %1 marks. Its 120 characters are the
    // width of the field.
    const QString objetivo = QStringLiteral("SUBSTRING(C.OBJETIVO FROM 1 FOR 120)");
    // COALESCE wraps each yearly sum separately, because one null term would make the whole
    // addition null: sums of 100, 50, null and 25 give 175. The inner joins leave out programmes
    // without an action, a registered name or a plan. The query has no parameters, so neither the
    // entity nor the month narrows it.
    e.sql =
        QStringLiteral("SELECT A.PROGRAMA AS COD_PROG, C.NOME AS DESCRICAO, %1 AS OBJETIVO, D.ANOINI AS ANO_INICIAL, "
                       "D.ANOFIM AS ANO_FINAL, COALESCE(SUM(B.ANO1), 0) + COALESCE(SUM(B.ANO2), 0) + "
                       "COALESCE(SUM(B.ANO3), 0) + COALESCE(SUM(B.ANO4), 0) AS VALOR "
                       "FROM PPA_PROGRAMA A INNER JOIN PPA_ACOES B ON B.CODPROG = A.CODPROG "
                       "INNER JOIN TABPROGRAMA C ON C.PROGRAMA = A.PROGRAMA "
                       "INNER JOIN PPA_CADASTRO D ON D.CODLEI = A.CODLEI "
                       "GROUP BY A.PROGRAMA, C.NOME, %1, D.ANOINI, D.ANOFIM")
            .arg(objetivo);
    return e;
}

Escritor escritorIndProg(Leiaute l)
{
    Escritor e{registroIndProg(l)};
    // No column of PPA_ACOES is selected; its join only demands that the programme have an action.
    // It also repeats a goal once per action, and DISTINCT undoes that: a goal whose programme has
    // three actions comes back as three equal rows and leaves one. Null indices become 0, so the
    // value fields always get a number.
    e.sql = QStringLiteral("SELECT DISTINCT C.CODMETA AS NUM_SEQ, A.PROGRAMA AS COD_PROG, C.DESCRICAO, "
                           "D.ANOINI AS ANO_INICIAL, D.ANOFIM AS ANO_FINAL, COALESCE(C.INDICER, 0) AS SIT_INI, "
                           "COALESCE(C.INDICEF, 0) AS SIT_FIM "
                           "FROM PPA_PROGRAMA A INNER JOIN PPA_ACOES B ON B.CODPROG = A.CODPROG "
                           "INNER JOIN PPA_METAS C ON C.CODPROG = A.CODPROG "
                           "INNER JOIN PPA_CADASTRO D ON D.CODLEI = A.CODLEI");
    return e;
}

} // namespace

void registraCadastros(RegistroEscritores &r)
{
    // Registers six writers, three for each layout. The inner list works because the three
    // functions share one signature; a new writer with the same signature can simply be added to
    // it.
    for (Leiaute l : {Leiaute::L2019, Leiaute::L2013})
        for (auto declara : {escritorContaCont, escritorProgramappa, escritorIndProg})
            r.adiciona(declara(l));
}

} // namespace kvo::filegen
