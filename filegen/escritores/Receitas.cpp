// Writers of the budget change and revenue files: AltOrc.txt, RecLanc.txt
// and APrevRec.txt.

#include "core/Decimal.h"
#include "core/Formatacao.h"
#include "core/data/DataSet.h"
#include "filegen/Escritor.h"
#include "filegen/GeracaoMensal.h"
#include "filegen/LeiauteRegistro.h"
#include "filegen/TabelaCodigos.h"
#include "filegen/escritores/Registros.h"

namespace kvo::filegen {

namespace escritores {

// The indicator is looked at first, then the special-credit mark, and the sign of the value counts
// for "1" and "9" alone. The match is exact, so the caller trims the indicator first; " 1" would
// miss its branch and end as "20". An ordinary change with indicator "1" gives "6" for 100 and
// "19" for -100.
QString codigoAlteracao(const QString &ie, const Decimal &valor, bool creditoEspecial)
{
    // Strictly above zero, so a change of 0 is coded like a decrease: indicator "1" with value 0
    // gives "19".
    const bool acrescimo = valor > Decimal();
    // A decrease gives "19" for special and ordinary credits alike; the special mark matters for
    // increases only, "4" against "6".
    if (ie == u"1")
        return creditoEspecial ? (acrescimo ? QStringLiteral("4") : QStringLiteral("19"))
                               : (acrescimo ? QStringLiteral("6") : QStringLiteral("19"));
    if (ie == u"2")
        return creditoEspecial ? QStringLiteral("7") : QStringLiteral("9");
    if (ie == u"3")
        return creditoEspecial ? QStringLiteral("10") : QStringLiteral("12");
    if (ie == u"4")
        return creditoEspecial ? QStringLiteral("13") : QStringLiteral("15");
    // Indicator "5" has one type for both kinds of credit, the same "12" that an ordinary credit
    // with indicator "3" gets.
    if (ie == u"5")
        return QStringLiteral("12");
    // From here on a special credit has no type. The empty text is what makes the AltOrc row
    // function report error 55, so this test has to stay above the two ordinary cases below.
    if (creditoEspecial)
        return QString();
    // For ordinary credits "9" is coded just like "1": "6" for an increase, "19" otherwise.
    if (ie == u"9")
        return acrescimo ? QStringLiteral("6") : QStringLiteral("19");
    // Catch-all for ordinary credits: an empty or unknown indicator becomes "20" and is therefore
    // not reported as unidentified.
    return QStringLiteral("20");
}

} // namespace escritores

namespace {

const QString SolucaoReceita = QStringLiteral("Menu Relacionamento > Receita Orçamentária");

// Shared by the three records because only its start differs: position 1 in AltOrc and RecLanc,
// position 5 in APrevRec, where the year comes first. The value is taken from the run and not from
// the row, so the statements need no column for it.
CampoRegistro unidadeGestora(int posicao)
{
    return {posicao, 4, QStringLiteral("unidade gestora"), execucao(ValorExecucao::Unidade), fmt::numerosDireita};
}

// The year and month of a row's date: its ANO and MES columns, the month in
// two digits.
QString anoMes(const LinhaGeracao &l)
{
    // EXTRACT gives the month without a leading zero, and the target fields are six positions
    // wide: 2019 and 3 must become "201903", not "20193". A statement whose rows come through here
    // has to name its columns ANO and MES.
    return l.texto(QStringLiteral("ANO")) + ZerosEsquerda(l.texto(QStringLiteral("MES")), 2);
}

Decimal decimal(const LinhaGeracao &l, const QString &coluna)
{
    // Amounts are read as Decimal straight from the row's field, not through its text, so signs
    // and zero can be tested on the number itself.
    return l.linha().fieldByName(coluna).asDecimal();
}

// AltOrc.txt: the 2013 layout carries the resource source in four
// positions after the economic category; the 2019 layout moved it to eight
// positions at the end.
LeiauteRegistro registroAltOrc(Leiaute leiaute)
{
    const bool l2019 = leiaute == Leiaute::L2019;
    // Positions count from 1 and each field starts where the one before it ends, for example 29
    // plus 4 gives 33. The record width is the last position used: 219 + 8 - 1 = 226 in 2013, and
    // 227 + 8 - 1 = 234 in 2019. Changing a width means moving all later fields and this total. A
    // coluna field names a column of the statement, a variavel field a value the row function
    // defines.
    LeiauteRegistro r{
        QStringLiteral("AltOrc.txt"),
        leiaute,
        l2019 ? 234 : 226,
        {
            unidadeGestora(1),
            {5, 4, QStringLiteral("projeto/atividade"), coluna(QStringLiteral("PROJATIV")), fmt::numerosDireita},
            {9, 1, QStringLiteral("tipo da ação"), coluna(QStringLiteral("TIPO")), fmt::numerosDireita},
            {10, 1, QStringLiteral("\"1\""), fixo(QStringLiteral("1"))},
            {11, 2, QStringLiteral("tipo da alteração"), variavel(QStringLiteral("TIPO_ALTERACAO")),
             fmt::numerosDireita},
            {13, 16, QStringLiteral("número do decreto"), coluna(QStringLiteral("DECRETO")), fmt::numerosDireita},
            {29, 4, QStringLiteral("unidade orçamentária"), coluna(QStringLiteral("CD_UNIDADEORCAMENTARIA")),
             fmt::numerosDireita},
            {33, 8, QStringLiteral("categoria econômica"), variavel(QStringLiteral("CATEGORIA")), fmt::numerosDireita},
            l2019 ? CampoRegistro{41, 4, QStringLiteral("brancos"), brancos()}
                  : CampoRegistro{41, 4, QStringLiteral("fonte de recurso"), coluna(QStringLiteral("FONCODIGO")),
                                  fmt::numerosDireita},
            {45, 2, QStringLiteral("função"), coluna(QStringLiteral("FUNCAO")), fmt::numerosDireita},
            {47, 4, QStringLiteral("ano da alteração"), coluna(QStringLiteral("ANO")), fmt::numerosDireita},
            {51, 4, QStringLiteral("subfunção"), coluna(QStringLiteral("SUBFUNCAO")), fmt::numerosDireita},
            {55, 4, QStringLiteral("programa"), coluna(QStringLiteral("PROGRAMA")), fmt::numerosDireita},
            {59, 8, QStringLiteral("data da alteração"), coluna(QStringLiteral("ALT")), fmt::data},
            {67, 16, QStringLiteral("valor da alteração"), variavel(QStringLiteral("VALOR_ALTERACAO")), fmt::valor},
            {83, 6, QStringLiteral("ano e mês da alteração"), variavel(QStringLiteral("ANOMES")), fmt::numerosDireita},
            {89, 8, QStringLiteral("data do decreto"), coluna(QStringLiteral("DTLAN")), fmt::data},
            {97, 100, QStringLiteral("histórico do decreto"), coluna(QStringLiteral("HISTORICO")),
             fmt::quebrasEmBrancoLimpo},
            {197, 10, QStringLiteral("número da lei"), coluna(QStringLiteral("LEI")), fmt::limpo},
            {207, 8, QStringLiteral("data da lei"), coluna(QStringLiteral("DTLEI")), fmt::data},
            {215, 4, QStringLiteral("órgão"), coluna(QStringLiteral("ORGAO")), fmt::numerosDireita},
            {219, 8, QStringLiteral("data da publicação"), coluna(QStringLiteral("PUBLICACAO")), fmt::data},
        }};
    // The four old positions at 41 stay in the 2019 record as blanks, so the fields from 45 to 226
    // are the same in both layouts and only this one is added behind them.
    if (l2019)
        r.campos.push_back(
            {227, 8, QStringLiteral("fonte de recurso"), coluna(QStringLiteral("FONCODIGO")), fmt::numerosDireita});
    return r;
}

LeiauteRegistro registroRecLanc(Leiaute leiaute)
{
    // The year and month come from the run because the statement sums the whole period per revenue
    // code and returns no date. The width is 25 + 16 - 1 = 40.
    return {
        QStringLiteral("RecLanc.txt"),
        leiaute,
        40,
        {
            unidadeGestora(1),
            {5, 1, QStringLiteral("tipo do movimento"), variavel(QStringLiteral("TIPO_MOVIMENTO"))},
            {6, 13, QStringLiteral("receita do órgão"), coluna(QStringLiteral("CD_ITEMRECEITAGESTOR")), fmt::soNumeros},
            {19, 6, QStringLiteral("ano e mês"), execucao(ValorExecucao::AnoMes), fmt::numerosDireita},
            {25, 16, QStringLiteral("valor arrecadado"), variavel(QStringLiteral("VALOR_MOVIMENTO")), fmt::valor},
        }};
}

LeiauteRegistro registroAPrevRec(Leiaute leiaute)
{
    // Here the year and month come from the row, since the statement groups by entry date. The
    // width is 39 + 6 - 1 = 44.
    return {
        QStringLiteral("APrevRec.txt"),
        leiaute,
        44,
        {
            {1, 4, QStringLiteral("exercício"), execucao(ValorExecucao::Exercicio), fmt::numerosDireita},
            unidadeGestora(5),
            {9, 13, QStringLiteral("receita do Tribunal"), coluna(QStringLiteral("CD_ITEMRECEITA")), fmt::soNumeros},
            {22, 1, QStringLiteral("tipo da alteração"), variavel(QStringLiteral("TIPO_ALTERACAO"))},
            {23, 16, QStringLiteral("valor da alteração"), coluna(QStringLiteral("VALOR")), fmt::valor},
            {39, 6, QStringLiteral("ano e mês do lançamento"), variavel(QStringLiteral("ANOMES")), fmt::numerosDireita},
        }};
}

// The changes by decree of the month: one line per change and sheet
// classification; an annulment is sent as its positive value, its type
// telling it apart.
Escritor escritorAltOrc(Leiaute l)
{
    // The layout is settled once, while the writer is built: it picks the record, the credit
    // expression in the statement and the test in the row function. These three have to agree,
    // because the row function reads the CREDITO column that the expression fills.
    Escritor e{registroAltOrc(l)};
    const bool l2019 = l == Leiaute::L2019;
    // The 2019 layout tells a special credit by the sheet's credit kind (an
    // empty kind is an ordinary credit), the 2013 layout by its ESPECIAL mark.
    const QString credito = l2019 ? QStringLiteral("CASE WHEN COALESCE(TRIM(C.CREDITO), '') = '' THEN 'OR' "
                                                   "ELSE C.CREDITO END")
                                  : QStringLiteral("C.ESPECIAL");
    // The field has one position and takes 1, 2 or 3; other types, and a null one, are sent as 3.
    const QString tipo = QStringLiteral("CASE WHEN TP.TIPO IN ('1', '2', '3') THEN TP.TIPO ELSE '3' END");
    // The first four characters of CODLO stand in when CODAUDESP is null, so the unit field has a
    // value for units without that code.
    const QString unidade =
        QStringLiteral("COALESCE(CAST(U.CODAUDESP AS VARCHAR(11)), SUBSTRING(U.CODLO FROM 1 FOR 4))");
    // Repeats each select expression that is not a sum, because SQL refuses a grouped query
    // otherwise. A column added to the select list below must be added here too.
    const QString grupo = QStringLiteral("C.PROJATIV, %1, B.IE, D.DECRETONUM, C.CATEC, C.FONCODIGO, C.FUNCAO, "
                                         "C.SUBFUNCAO, C.PROGRAMA, B.DTLAN, D.DTLAN, D.HISTORICO, D.LEI, D.DTLEI, "
                                         "D.DATAPUB, C.PODER || C.ORGAO, %2, EXTRACT(YEAR FROM B.DTLAN), "
                                         "EXTRACT(MONTH FROM B.DTLAN), %3")
                              .arg(tipo, unidade, credito);
    // Inner joins: a change without its sheet, decree, unit or project row gives no line. Changes
    // equal in all grouped columns are netted, so +500 and -200 under one decree on one day become
    // a single 300. DOTAC is added once per joined change, so two changes on a sheet of 100 give
    // 200; the sum serves only for the test against zero. The grouping text goes in as %4 with its
    // own placeholders already filled.
    e.sql = QStringLiteral("SELECT C.PROJATIV, %1 AS TIPO, B.IE, D.DECRETONUM AS DECRETO, C.CATEC, C.FONCODIGO, "
                           "C.FUNCAO, C.SUBFUNCAO, C.PROGRAMA, B.DTLAN AS ALT, D.DTLAN, D.HISTORICO, D.LEI, D.DTLEI, "
                           "D.DATAPUB AS PUBLICACAO, C.PODER || C.ORGAO AS ORGAO, %2 AS CD_UNIDADEORCAMENTARIA, "
                           "EXTRACT(YEAR FROM B.DTLAN) AS ANO, EXTRACT(MONTH FROM B.DTLAN) AS MES, %3 AS CREDITO, "
                           "SUM(B.VALOR) AS VALOR, SUM(C.DOTAC) AS DOTAC "
                           "FROM DESALD B INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
                           "INNER JOIN CADDECRETO D ON D.DECRETO = B.DECRETO "
                           "INNER JOIN TABUNIDADE U ON U.CODLO = C.CODLO "
                           "INNER JOIN TABPROJATIV TP ON TP.PROJATIV = C.PROJATIV "
                           "WHERE C.EMPRESA = :EMPRESA AND B.DTLAN BETWEEN :INICIO AND :FIM GROUP BY %4")
                .arg(tipo, unidade, credito, grupo);
    // The handles are fetched once, and their names must match the variavel fields of the record,
    // which take what the row function defines through them.
    const Variavel codigo = e.variavel(QStringLiteral("TIPO_ALTERACAO"));
    const Variavel categoria = e.variavel(QStringLiteral("CATEGORIA"));
    const Variavel valor = e.variavel(QStringLiteral("VALOR_ALTERACAO"));
    const Variavel periodo = e.variavel(QStringLiteral("ANOMES"));
    // Captured by value because the function outlives this call: it keeps its own copies of the
    // four handles and of the layout flag.
    e.porLinha = [=](LinhaGeracao &linha) {
        const Decimal v = decimal(linha, QStringLiteral("VALOR"));
        const QString marca = linha.texto(QStringLiteral("CREDITO")).trimmed();
        // A credit mark is not enough: DOTAC must be zero as well. With DOTAC 1000 and mark "ES",
        // indicator "1" and an increase give the ordinary "6" instead of "4". In 2019 the mark
        // must be "ES"; in 2013 whatever differs from "N" counts, an empty mark included.
        const bool especial =
            decimal(linha, QStringLiteral("DOTAC")).isZero() && (l2019 ? marca == u"ES" : marca != u"N");
        const QString ie = linha.texto(QStringLiteral("IE")).trimmed();
        const QString tipoAlteracao = escritores::codigoAlteracao(ie, v, especial);
        // The error is recorded against the decree, and the row is then completed with an empty
        // type instead of being left early.
        if (tipoAlteracao.isEmpty())
            linha.erro(55, linha.texto(QStringLiteral("DECRETO")),
                       QStringLiteral("TIPO DA ALTERACAO ORCAMENTARIA NAO IDENTIFICADO (ORIGEM DO CREDITO: \"") + ie +
                           QStringLiteral("\")"),
                       QStringLiteral("INFORME NO MODULO CONTAS MENU \"DESPESA\" - \"ALTERACAO ORCAMENTARIA\" A "
                                      "ORIGEM DO CREDITO DO DECRETO"));
        linha.define(codigo, tipoAlteracao);
        // Punctuation goes before the cut, otherwise the dots would use up positions:
        // "3.3.90.30.01.00" becomes "3390300100" and then "33903001".
        linha.define(categoria, SoDigitos(linha.texto(QStringLiteral("CATEC"))).left(8));
        // The type above was chosen from the signed value; taking the absolute value earlier would
        // turn each decrease into an increase.
        linha.define(valor, QVariant::fromValue(v.abs()));
        linha.define(periodo, anoMes(linha));
        return true;
    };
    return e;
}

// The revenue collected in the month per revenue code. Every sheet goes to
// the branch of its own code: a deduction (own code beginning with "9") is
// sent with its sign turned; a court code that disagrees with the own
// code, or no court code at all, is reported.
Escritor escritorRecLanc(Leiaute l)
{
    Escritor e{registroRecLanc(l)};
    // Gives 1 for an own code starting with "9" and 0 for others, to be compared with the same
    // test on COD_KVO.
    const QString deducao = QStringLiteral("CASE WHEN B.CODRE STARTING WITH '9' THEN 1 ELSE 0 END");
    // HAVING drops revenues that add up to zero, so the row function sees no zero amount. The sign
    // turn may stand outside the sum because CODRE is the grouping column. For a code starting
    // with "9", a sum of -300 arrives as 300; for another code, -50 stays -50. The two counters
    // exclude each other per sheet: one without COD_KVO counts in SEM_CODIGO and not in
    // DIVERGENTES.
    e.sql = QStringLiteral("SELECT B.CODRE AS CD_ITEMRECEITAGESTOR, "
                           "SUM(A.MES) * CASE WHEN B.CODRE STARTING WITH '9' THEN -1 ELSE 1 END AS DOTAC, "
                           "SUM(CASE WHEN COALESCE(TRIM(B.COD_KVO), '') = '' THEN 1 ELSE 0 END) AS SEM_CODIGO, "
                           "SUM(CASE WHEN COALESCE(TRIM(B.COD_KVO), '') <> '' AND %1 <> "
                           "CASE WHEN B.COD_KVO STARTING WITH '9' THEN 1 ELSE 0 END THEN 1 ELSE 0 END) AS DIVERGENTES "
                           "FROM RECEITA_NIVEL(:INICIO, :FIM) A INNER JOIN RECDIS B ON B.FICHA = A.FICHA "
                           "WHERE B.EMPRESA = :EMPRESA GROUP BY B.CODRE HAVING SUM(A.MES) <> 0")
                .arg(deducao);
    // The same code table the row function loads below; the two names belong together.
    e.tabelas = {QStringLiteral("ESPREC")};
    const Variavel tipo = e.variavel(QStringLiteral("TIPO_MOVIMENTO"));
    const Variavel valor = e.variavel(QStringLiteral("VALOR_MOVIMENTO"));
    e.porLinha = [=](LinhaGeracao &linha) {
        const QString gestor = linha.texto(QStringLiteral("CD_ITEMRECEITAGESTOR"));
        const Decimal dotac = decimal(linha, QStringLiteral("DOTAC"));
        // Zero is already filtered out, so the other branch holds negative amounts, and negating
        // them gives a positive value: -50 is sent as type "2" with 50.
        const bool entrada = dotac > Decimal();
        linha.define(tipo, entrada ? QStringLiteral("1") : QStringLiteral("2"));
        linha.define(valor, QVariant::fromValue(entrada ? dotac : -dotac));
        // One row may cover several sheets, so both errors can appear for the same revenue, one
        // for a sheet without a code and one for a sheet whose code disagrees. Each is reported
        // once per row, whatever the count.
        if (linha.valor(QStringLiteral("SEM_CODIGO")).toInt() > 0)
            linha.erro(56, gestor, QStringLiteral("O Código não foi parametrizado."), SolucaoReceita);
        if (linha.valor(QStringLiteral("DIVERGENTES")).toInt() > 0)
            linha.erro(56, gestor,
                       QStringLiteral("CODIGO DO SIGFIS EM DESACORDO COM A RECEITA (") + gestor +
                           QStringLiteral("): SOMENTE AS DEDUCOES DA RECEITA COMECAM POR 9"),
                       SolucaoReceita);
        GeracaoMensal &g = linha.geracao();
        TabelaCodigos &tabela = g.CarregaTabelaXML(QStringLiteral("ESPREC"));
        // The own code is first turned into its related code, and that one is looked up for the
        // year of the tables. A null result adds no error here; just a row that is found with a
        // type other than "1" is reported.
        const TabelaCodigos::Linha *kvo = tabela.buscaDigitos(g.exercicioTabelas(), g.CodigoRelacionado(gestor));
        if (kvo && kvo->tipo != u"1")
            linha.erro(56, gestor, QStringLiteral("CODIGO INVALIDO (") + gestor + QStringLiteral(")"),
                       QStringLiteral("INFORME NO MODULO CONTAS MENU \"RECEITA\" - \"FICHA DA RECEITA\" - "
                                      "\"MANUTENCAO DAS FICHAS\", ORCAMENTARIO"));
        return true;
    };
    return e;
}

// The changes of the revenue forecast entered in the month, per entry date
// and court code. Sheets without an entity belong to every entity.
Escritor escritorAPrevRec(Leiaute l)
{
    Escritor e{registroAPrevRec(l)};
    // The parentheses around OR are needed because AND binds tighter: without them the entity's
    // own sheets would come in from all dates. As EMPRESA is grouped too, a shared sheet and an
    // entity's sheet with the same code and date give two lines.
    e.sql = QStringLiteral("SELECT A.DTLAN, B.EMPRESA, B.COD_KVO AS CD_ITEMRECEITA, EXTRACT(YEAR FROM A.DTLAN) AS ANO, "
                           "EXTRACT(MONTH FROM A.DTLAN) AS MES, SUM(A.VALOR) AS VALOR "
                           "FROM RECALP A INNER JOIN RECDIS B ON B.FICHA = A.FICHA "
                           "WHERE (B.EMPRESA = :EMPRESA OR B.EMPRESA IS NULL) AND A.DTLAN BETWEEN :INICIO AND :FIM "
                           "GROUP BY A.DTLAN, B.EMPRESA, B.COD_KVO, EXTRACT(YEAR FROM A.DTLAN), "
                           "EXTRACT(MONTH FROM A.DTLAN)");
    const Variavel tipo = e.variavel(QStringLiteral("TIPO_ALTERACAO"));
    const Variavel periodo = e.variavel(QStringLiteral("ANOMES"));
    e.porLinha = [=](LinhaGeracao &linha) {
        // A total of exactly zero is not filtered by the statement and gets type "2".
        linha.define(tipo,
                     decimal(linha, QStringLiteral("VALOR")) > Decimal() ? QStringLiteral("1") : QStringLiteral("2"));
        linha.define(periodo, anoMes(linha));
        return true;
    };
    return e;
}

} // namespace

void registraReceitas(RegistroEscritores &r)
{
    // Each writer is built for one layout, so the three builders run twice and six writers are
    // registered.
    for (Leiaute l : {Leiaute::L2019, Leiaute::L2013}) {
        r.adiciona(escritorAltOrc(l));
        r.adiciona(escritorRecLanc(l));
        r.adiciona(escritorAPrevRec(l));
    }
}

} // namespace kvo::filegen
