// Writers of the registration and planning files: the chart of accounts and
// the multi-year plan's programmes and goals.

#include "core/Formatacao.h"
#include "core/data/Params.h"
#include "core/data/SqlQuery.h"
#include "filegen/GeracaoMensal.h"
#include "filegen/LeiauteRegistro.h"
#include "filegen/escritores/Registros.h"

namespace kvo::filegen {

namespace {

// The account's title: line feeds become blanks before the cleaning, so
// that the words on both sides stay apart.
QString tituloConta(const QVariant &valor, int)
{
    QString t = textoDoValor(valor);
    t.replace(u'\n', u' ');
    return LimpaTextoArquivo(t);
}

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
            {92, 50, QStringLiteral("título da conta"), coluna(QStringLiteral("TITCO")), tituloConta},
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
    if (l2019)
        r.campos.push_back(
            {315, 8, QStringLiteral("fonte de recurso"), coluna(QStringLiteral("FONCODIGO")), fmt::numerosDireita});
    return r;
}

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
    return QStringLiteral("A.BALCO AS CD_CONTACONTABIL, A.CODIGO_KVO AS NU_SEQUENCIALTC, %1 AS FONCODIGO, "
                          "%2 AS CONTACORRENTE, %3 AS DESCRCORRENTE, %4 AS BALCO2, %5 AS BANCO, %6 AS AGENCIA, "
                          "%7 AS CONTA, A.TITCO, A.D_C, CASE WHEN A.TIPO = 'A' THEN 1 ELSE 2 END AS CD_RECEBELANC")
        .arg(fonte, contaCorrente, descricao, balco2, banco, agencia, conta);
}

} // namespace

std::vector<LeiauteRegistro> registrosCadastros()
{
    std::vector<LeiauteRegistro> r;
    for (Leiaute l : {Leiaute::L2019, Leiaute::L2013})
        for (auto declara : {registroContaCont, registroProgramappa, registroIndProg})
            r.push_back(declara(l));
    return r;
}

void GeracaoMensal::GeraContaCont()
{
    NomeARQ = QStringLiteral("ContaCont.txt");
    if (!ControlaArquivo(QStringLiteral("0")))
        return;
    data::Params p{{QStringLiteral("EMPRESA"), escritores::entidade(_FiltrosTela._Empresa)}};
    const QString FILTRO_CONTA =
        _FiltrosTela._ChRelaciona ? QStringLiteral(" AND A.CODIGO_KVO IS NOT NULL AND A.CODIGO_KVO <> ''") : QString();
    QString periodo;
    if (_FiltrosTela._CheckFazFiltroDataDiario) {
        periodo = QStringLiteral(" AND B.DATAE BETWEEN :INICIO AND :FIM");
        p.set(QStringLiteral("INICIO"), escritores::dataDoPeriodo(SDtIni));
        p.set(QStringLiteral("FIM"), escritores::dataDoPeriodo(SDtFim));
    }
    const QString contaCorrente =
        QStringLiteral("COALESCE(C.BANCO, '') || COALESCE(C.AGENCIA, '') || COALESCE(C.CONTA, '')");
    QString sql;
    if (leiaute() == Leiaute::L2019) {
        // Only the entity's own movements bring an account in; the bank
        // accounts come once per bank account detail of the entity.
        const QString movimento = _FiltrosTela._CheckFazFiltroDataDiario
                                      ? QStringLiteral("INNER JOIN CONDIA_KVO B ON B.BALCO = A.BALCO ")
                                      : QStringLiteral("LEFT JOIN CONDIA_KVO B ON B.BALCO = A.BALCO ");
        sql = QStringLiteral("SELECT DISTINCT ") +
              colunasContaCont(QStringLiteral("CAST('' AS VARCHAR(4))"), QStringLiteral("CAST('' AS VARCHAR(60))"),
                               QStringLiteral("CAST('' AS VARCHAR(60))"), QStringLiteral("A.BALCO"),
                               QStringLiteral("CAST('  0' AS VARCHAR(3))"), QStringLiteral("CAST('0' AS VARCHAR(12))"),
                               QStringLiteral("CAST('0' AS VARCHAR(12))")) +
              QStringLiteral(" FROM CONPLA_KVO A ") + movimento +
              QStringLiteral("INNER JOIN TABEMPRESA E ON E.EMPRESA = B.UG "
                             "WHERE (E.EMPRESA = :EMPRESA OR E.EMPRESA IS NULL) "
                             "AND SUBSTRING(A.BALCO FROM 1 FOR 5) <> '11111'") +
              periodo + FILTRO_CONTA + QStringLiteral(" UNION ALL SELECT DISTINCT ") +
              colunasContaCont(QStringLiteral("DD.FONCODIGO"), contaCorrente, QStringLiteral("C.RECUR"),
                               QStringLiteral("A.BALCO"), QStringLiteral("COALESCE(C.BANCO, '  0')"),
                               QStringLiteral("COALESCE(C.AGENCIA, '0')"), QStringLiteral("COALESCE(C.CONTA, '0')")) +
              QStringLiteral(" FROM CONPLA_KVO A ") + movimento +
              QStringLiteral("INNER JOIN TABEMPRESA E ON E.EMPRESA = B.UG "
                             "INNER JOIN DESCON_DETALHE DD ON DD.BALCO_KVO = A.BALCO "
                             "INNER JOIN DESCON C ON C.CONTA = DD.CONTA "
                             "WHERE (E.EMPRESA = :EMPRESA OR E.EMPRESA IS NULL) "
                             "AND SUBSTRING(A.BALCO FROM 1 FOR 5) = '11111' AND C.EMPRESA = :EMPRESA") +
              periodo + FILTRO_CONTA + QStringLiteral(" ORDER BY 1");
    } else {
        sql = QStringLiteral("SELECT DISTINCT ") +
              colunasContaCont(QStringLiteral("DD.FONCODIGO"), contaCorrente, QStringLiteral("C.RECUR"),
                               QStringLiteral("C.BALCO"), QStringLiteral("COALESCE(C.BANCO, '  0')"),
                               QStringLiteral("COALESCE(C.AGENCIA, '0')"), QStringLiteral("COALESCE(C.CONTA, '0')")) +
              QStringLiteral(" FROM CONPLA_KVO A LEFT JOIN CONDIA_KVO B ON B.BALCO = A.BALCO "
                             "LEFT JOIN DESCON_DETALHE DD ON DD.BALCO_KVO = A.BALCO "
                             "LEFT JOIN DESCON C ON C.CONTA = DD.CONTA "
                             "LEFT JOIN TABEMPRESA E ON E.EMPRESA = B.UG "
                             "WHERE (E.EMPRESA = :EMPRESA OR E.EMPRESA IS NULL)") +
              FILTRO_CONTA + periodo + QStringLiteral(" ORDER BY 1");
    }
    data::SqlQuery &linhas = AbreConsulta(sql, p);
    if (!linhas.eof())
        CarregaTabelaXML(QStringLiteral("PLANO"));
    EscreveRegistros(registro(leiaute(), NomeARQ), linhas, [this, &linhas](ValoresLinha &v) {
        const QString conta = linhas.fieldByName(QStringLiteral("CD_CONTACONTABIL")).asString();
        const QString codigoKvo = linhas.fieldByName(QStringLiteral("NU_SEQUENCIALTC")).asString();
        const QString dc = linhas.fieldByName(QStringLiteral("D_C")).asString();
        CACHE = dc == u"C" || dc == u"D" ? dc : QStringLiteral("M");
        BuscaContaRelacionada(conta, codigoKvo, linhas.fieldByName(QStringLiteral("FONCODIGO")).asString(),
                              linhas.fieldByName(QStringLiteral("CONTACORRENTE")).asString(),
                              linhas.fieldByName(QStringLiteral("DESCRCORRENTE")).asString());
        // An account without a court code still goes with its own code, so
        // that the line and the error name it.
        if (VarContaContabil.isEmpty())
            VarContaContabil = SoDigitos(conta);
        if (SequenciaKVO.isEmpty()) {
            // An analytic account without a court code is named by its own
            // code, so that each one to relate shows in the error list.
            const bool analitica = linhas.fieldByName(QStringLiteral("CD_RECEBELANC")).asInteger() == 1;
            GravaErro(15, TextoVazio(codigoKvo) && analitica ? conta : codigoKvo,
                      QStringLiteral("Informação de Relacionamento de Código inválido."),
                      QStringLiteral("Menu Relacionamento > Plano de Contas"));
            STATUS_TXT = QStringLiteral("2");
        }
        v.define(QStringLiteral("CACHE"), CACHE);
        v.define(QStringLiteral("VarContaContabil"), VarContaContabil);
        v.define(QStringLiteral("SequenciaKVO"), SequenciaKVO);
        v.define(QStringLiteral("SequencialKVO"), SequencialKVO);
        v.define(QStringLiteral("CCorrenteKVO"), CCorrenteKVO);
        v.define(QStringLiteral("DescrCorrenteKVO"), DescrCorrenteKVO);
        v.define(QStringLiteral("TemContaCorrente"),
                 TextoVazio(CCorrenteKVO) ? QStringLiteral("0") : QStringLiteral("1"));
        return true;
    });
}

void GeracaoMensal::GeraProgramappa()
{
    NomeARQ = QStringLiteral("Programappa.txt");
    if (!ControlaArquivo(QStringLiteral("0")))
        return;
    // One record per programme and plan: a programme of two plans comes
    // once for each, with the four yearly values of that plan's actions.
    const QString objetivo = QStringLiteral("SUBSTRING(C.OBJETIVO FROM 1 FOR 120)");
    data::SqlQuery &linhas = AbreConsulta(
        QStringLiteral("SELECT A.PROGRAMA AS COD_PROG, C.NOME AS DESCRICAO, %1 AS OBJETIVO, D.ANOINI AS ANO_INICIAL, "
                       "D.ANOFIM AS ANO_FINAL, COALESCE(SUM(B.ANO1), 0) + COALESCE(SUM(B.ANO2), 0) + "
                       "COALESCE(SUM(B.ANO3), 0) + COALESCE(SUM(B.ANO4), 0) AS VALOR "
                       "FROM PPA_PROGRAMA A INNER JOIN PPA_ACOES B ON B.CODPROG = A.CODPROG "
                       "INNER JOIN TABPROGRAMA C ON C.PROGRAMA = A.PROGRAMA "
                       "INNER JOIN PPA_CADASTRO D ON D.CODLEI = A.CODLEI "
                       "GROUP BY A.PROGRAMA, C.NOME, %1, D.ANOINI, D.ANOFIM")
            .arg(objetivo),
        {});
    EscreveRegistros(registro(leiaute(), NomeARQ), linhas);
}

void GeracaoMensal::GeraIndProg()
{
    NomeARQ = QStringLiteral("IndProg.txt");
    if (!ControlaArquivo(QStringLiteral("0")))
        return;
    data::SqlQuery &linhas = AbreConsulta(
        QStringLiteral("SELECT DISTINCT C.CODMETA AS NUM_SEQ, A.PROGRAMA AS COD_PROG, C.DESCRICAO, "
                       "D.ANOINI AS ANO_INICIAL, D.ANOFIM AS ANO_FINAL, COALESCE(C.INDICER, 0) AS SIT_INI, "
                       "COALESCE(C.INDICEF, 0) AS SIT_FIM "
                       "FROM PPA_PROGRAMA A INNER JOIN PPA_ACOES B ON B.CODPROG = A.CODPROG "
                       "INNER JOIN PPA_METAS C ON C.CODPROG = A.CODPROG "
                       "INNER JOIN PPA_CADASTRO D ON D.CODLEI = A.CODLEI"),
        {});
    EscreveRegistros(registro(leiaute(), NomeARQ), linhas);
}

} // namespace kvo::filegen
