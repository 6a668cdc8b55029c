// Writers of the budget files.

#include "core/Formatacao.h"
#include "core/data/Params.h"
#include "filegen/Escritor.h"
#include "filegen/GeracaoMensal.h"
#include "filegen/TabelaCodigos.h"
#include "filegen/escritores/Registros.h"

namespace kvo::filegen {

namespace {

// The year comes from the run and not from the row, so the queries need not select it. The
// position is a parameter because the records differ: it is 1 in Orgao.txt, 61 in Programa.txt and
// 121 in EspDesp.txt.
CampoRegistro exercicio(int posicao)
{
    return {posicao, 4, QStringLiteral("exercício"), execucao(ValorExecucao::Exercicio), fmt::numerosDireita};
}

// Also a value of the run, four positions wide. The place varies from record to record, for
// example 1, 5 or 57, so the caller gives it and must leave the next three positions free.
CampoRegistro unidadeGestora(int posicao)
{
    return {posicao, 4, QStringLiteral("unidade gestora"), execucao(ValorExecucao::Unidade), fmt::numerosDireita};
}

// Orgao.txt: the organs of the powers that have budget rows for the entity.
// The responsible person's CPF and mandate start come from the form; the
// record is the same in both layouts.
LeiauteRegistro registroOrgao(Leiaute leiaute)
{
    // Three values come from the run and repeat on every row: the managing unit, the responsible
    // person's CPF and the start of the mandate. The query supplies just ORGAO and NOME. Positions
    // run without a gap up to the one-character field at 89, which is also the declared length.
    return {QStringLiteral("Orgao.txt"),
            leiaute,
            89,
            {
                exercicio(1),
                unidadeGestora(5),
                {9, 4, QStringLiteral("código do órgão"), coluna(QStringLiteral("ORGAO")), fmt::numerosDireita},
                {13, 50, QStringLiteral("nome do órgão"), coluna(QStringLiteral("NOME")), fmt::limpo},
                {63, 6, QStringLiteral("zeros"), fixo(QStringLiteral("000000"))},
                {69, 11, QStringLiteral("CPF do responsável"), execucao(ValorExecucao::CpfResponsavel), fmt::soNumeros},
                {80, 1, QStringLiteral("\"1\""), fixo(QStringLiteral("1"))},
                {81, 8, QStringLiteral("início do mandato"), execucao(ValorExecucao::InicioMandato), fmt::soNumeros},
                {89, 1, QStringLiteral("\"1\""), fixo(QStringLiteral("1"))},
            }};
}

// The organ code at 69 is the same power-and-organ text that Orgao.txt writes at 9, so the two
// files can be matched on it; a change to how one query builds it has to be made in the other. It
// ends the record at 72.
LeiauteRegistro registroUnidOrca(Leiaute leiaute)
{
    return {QStringLiteral("UnidOrca.txt"),
            leiaute,
            72,
            {
                exercicio(1),
                unidadeGestora(5),
                {9, 4, QStringLiteral("unidade orçamentária"), coluna(QStringLiteral("CD_UNIDADEORCAMENTARIA")),
                 fmt::numerosDireita},
                {13, 50, QStringLiteral("nome da unidade"), coluna(QStringLiteral("NOME")), fmt::limpo},
                {63, 6, QStringLiteral("zeros"), fixo(QStringLiteral("000000"))},
                {69, 4, QStringLiteral("código do órgão"), coluna(QStringLiteral("ORGAO")), fmt::numerosDireita},
            }};
}

// Here the managing unit comes before the year, at 57 and 61, the reverse of Orgao.txt and
// UnidOrca.txt. The amount fills 185 to 200, after 120 blanks that must stay for it to keep its
// place.
LeiauteRegistro registroPrograma(Leiaute leiaute)
{
    return {QStringLiteral("Programa.txt"),
            leiaute,
            200,
            {
                {1, 4, QStringLiteral("programa"), coluna(QStringLiteral("PROGRAMA")), fmt::numerosDireita},
                {5, 1, QStringLiteral("\"0\""), fixo(QStringLiteral("0"))},
                {6, 1, QStringLiteral("\"0\""), fixo(QStringLiteral("0"))},
                {7, 50, QStringLiteral("nome do programa"), coluna(QStringLiteral("NOME")), fmt::limpo},
                unidadeGestora(57),
                exercicio(61),
                {65, 120, QStringLiteral("brancos"), brancos()},
                {185, 16, QStringLiteral("valor"), coluna(QStringLiteral("VALOR")), fmt::valor},
            }};
}

// TIPOATIV is not a stored column but the kind worked out by the CASE in escritorProjAtv. The
// three blank stretches of 120 hold the following fields in place; the last one starts at 525 and
// brings the record to 644.
LeiauteRegistro registroProjAtv(Leiaute leiaute)
{
    return {QStringLiteral("ProjAtv.txt"),
            leiaute,
            644,
            {
                exercicio(1),
                unidadeGestora(5),
                {9, 1, QStringLiteral("tipo da ação"), coluna(QStringLiteral("TIPOATIV")), fmt::numerosDireita},
                {10, 4, QStringLiteral("projeto/atividade"), coluna(QStringLiteral("PROJATIV")), fmt::numerosDireita},
                {14, 255, QStringLiteral("nome da ação"), coluna(QStringLiteral("NOME")), fmt::limpo},
                {269, 120, QStringLiteral("brancos"), brancos()},
                {389, 6, QStringLiteral("zeros"), fixo(QStringLiteral("000000"))},
                {395, 2, QStringLiteral("função"), coluna(QStringLiteral("FUNCAO")), fmt::numerosDireita},
                {397, 4, QStringLiteral("subfunção"), coluna(QStringLiteral("SUBFUNCAO")), fmt::numerosDireita},
                {401, 4, QStringLiteral("programa"), coluna(QStringLiteral("PROGRAMA")), fmt::numerosDireita},
                {405, 120, QStringLiteral("brancos"), brancos()},
                {525, 120, QStringLiteral("brancos"), brancos()},
            }};
}

// CACHE1 and CACHE2 are filled by the row step in escritorEspRec: the first with the court's
// revenue code, the second with "1" or "2" for whether there is one. Neither has a formatter, so
// what the step defines is what reaches the field.
LeiauteRegistro registroEspRec(Leiaute leiaute)
{
    return {QStringLiteral("EspRec.txt"),
            leiaute,
            85,
            {
                unidadeGestora(1),
                {5, 13, QStringLiteral("receita do órgão"), coluna(QStringLiteral("CD_ITEMRECEITAGESTOR")),
                 fmt::soNumerosDireita},
                {18, 50, QStringLiteral("nome da receita"), coluna(QStringLiteral("NOMRE")), fmt::limpo},
                {68, 13, QStringLiteral("receita do Tribunal"), variavel(QStringLiteral("CACHE1"))},
                exercicio(81),
                {85, 1, QStringLiteral("relacionada"), variavel(QStringLiteral("CACHE2"))},
            }};
}

// CACHE1 holds the related element that escritorEspDesp looks up for each row, next to the
// entity's own at 5. The name is shared with EspRec.txt, but each writer asks its own Escritor for
// the handle, so the two do not mix.
LeiauteRegistro registroEspDesp(Leiaute leiaute)
{
    return {QStringLiteral("EspDesp.txt"),
            leiaute,
            125,
            {
                unidadeGestora(1),
                {5, 8, QStringLiteral("elemento de despesa"), coluna(QStringLiteral("CATEC")), fmt::soNumerosDireita},
                {13, 8, QStringLiteral("elemento do Tribunal"), variavel(QStringLiteral("CACHE1"))},
                {21, 100, QStringLiteral("nome do elemento"), coluna(QStringLiteral("NOME")), fmt::limpo},
                exercicio(121),
                {125, 1, QStringLiteral("\"1\""), fixo(QStringLiteral("1"))},
            }};
}

// Fonte.txt: the 2019 layout moved both source codes to eight positions at
// the end of the record; before exercise 2019 they kept the four positions
// the 2013 layout has.
LeiauteRegistro registroFonte(Leiaute leiaute)
{
    // The length follows the fields added below: the year at 93 ends the short record at 96, and
    // two sources of eight positions extend it to 112. The four-position sources stay in both
    // layouts, so that the description and the year keep their places.
    LeiauteRegistro r{
        QStringLiteral("Fonte.txt"),
        leiaute,
        leiaute == Leiaute::L2019 ? 112 : 96,
        {
            unidadeGestora(1),
            {5, 4, QStringLiteral("fonte do Tribunal"), variavel(QStringLiteral("FONTE_KVO_4")), fmt::numerosDireita},
            {9, 4, QStringLiteral("fonte do órgão"), variavel(QStringLiteral("FONTE_4")), fmt::numerosDireita},
            {13, 80, QStringLiteral("descrição da fonte"), coluna(QStringLiteral("FONCODIGODESC")), fmt::limpo},
            exercicio(93),
        }};
    // The field names FONTE_KVO_8 and FONTE_8 exist only in this branch, which is why
    // escritorFonte asks for their handles under the same condition. The two have to change
    // together.
    if (leiaute == Leiaute::L2019) {
        r.campos.push_back(
            {97, 8, QStringLiteral("fonte do Tribunal"), variavel(QStringLiteral("FONTE_KVO_8")), fmt::numerosDireita});
        r.campos.push_back(
            {105, 8, QStringLiteral("fonte do órgão"), variavel(QStringLiteral("FONTE_8")), fmt::numerosDireita});
    }
    return r;
}

// Has no variables: each field is a value of the run or a column of the query. The amount arrives
// already positive, because the query in escritorPrevRec turns negative sums round. It fills 22 to
// 37, the end of the record.
LeiauteRegistro registroPrevRec(Leiaute leiaute)
{
    return {
        QStringLiteral("PrevRec.txt"),
        leiaute,
        37,
        {
            {1, 4, QStringLiteral("exercício"), execucao(ValorExecucao::Exercicio), fmt::numerosDireita},
            unidadeGestora(5),
            {9, 13, QStringLiteral("receita do órgão"), coluna(QStringLiteral("CD_ITEMRECEITAGESTOR")), fmt::soNumeros},
            {22, 16, QStringLiteral("previsão"), coluna(QStringLiteral("TOTOR")), fmt::valor},
        }};
}

// Dotacao.txt: the 2013 layout carries the resource source in four
// positions after the action; the 2019 layout moved it to eight positions
// at the end.
LeiauteRegistro registroDotacao(Leiaute leiaute)
{
    // The layout alone decides where the source goes; the run's year has no part in it, unlike in
    // escritorFonte. The length is 72 with the organ code last and 80 with the eight-position
    // source after it.
    const bool l2019 = leiaute == Leiaute::L2019;
    LeiauteRegistro r{
        QStringLiteral("Dotacao.txt"),
        leiaute,
        l2019 ? 80 : 72,
        {
            unidadeGestora(1),
            {5, 8, QStringLiteral("elemento de despesa"), coluna(QStringLiteral("CATEC")), fmt::soNumerosDireita},
            {13, 4, QStringLiteral("unidade orçamentária"), coluna(QStringLiteral("CD_UNIDADEORCAMENTARIA")),
             fmt::numerosDireita},
            {17, 4, QStringLiteral("exercício"), execucao(ValorExecucao::Exercicio)},
            {21, 1, QStringLiteral("tipo da ação"), coluna(QStringLiteral("TIPO"))},
            {22, 4, QStringLiteral("projeto/atividade"), coluna(QStringLiteral("PROJATIV")), fmt::numerosDireita},
            l2019 ? CampoRegistro{26, 4, QStringLiteral("brancos"), brancos()}
                  : CampoRegistro{26, 4, QStringLiteral("fonte de recurso"), coluna(QStringLiteral("FONCODIGO")),
                                  fmt::numerosDireita},
            {30, 2, QStringLiteral("função"), coluna(QStringLiteral("FUNCAO")), fmt::numerosDireita},
            {32, 4, QStringLiteral("subfunção"), coluna(QStringLiteral("SUBFUNCAO")), fmt::numerosDireita},
            {36, 4, QStringLiteral("programa"), coluna(QStringLiteral("PROGRAMA")), fmt::numerosDireita},
            {40, 16, QStringLiteral("dotação"), coluna(QStringLiteral("DOTAC")), fmt::valor},
            {56, 1, QStringLiteral("\"1\""), fixo(QStringLiteral("1"))},
            {57, 6, QStringLiteral("zeros"), fixo(QStringLiteral("000000"))},
            {63, 6, QStringLiteral("zeros"), fixo(QStringLiteral("000000"))},
            {69, 4, QStringLiteral("código do órgão"), coluna(QStringLiteral("ORGAO")), fmt::numerosDireita},
        }};
    // Added last because its position, 73, follows the organ code. The blanks at 26 to 29 stand
    // where the other layout has the source, so the fields from 30 on share their positions in
    // both layouts.
    if (l2019)
        r.campos.push_back(
            {73, 8, QStringLiteral("fonte de recurso"), coluna(QStringLiteral("FONCODIGO")), fmt::numerosDireita});
    return r;
}

// Where the user can relate a revenue code, shown with the errors of both EspRec.txt and
// PrevRec.txt.
const QString SolucaoReceita = QStringLiteral("Menu Relacionamento > Receita Orçamentária");

// The organ code is the power followed by the organ; an organ is listed once
// for every power that has budget rows of the entity.
Escritor escritorOrgao(Leiaute l)
{
    // The join repeats an organ for every budget row of its power, and DISTINCT brings it back to
    // one row. Only the power is compared, so an organ is listed even when the budget rows belong
    // to another organ of that power. Power "2" and organ "31" give "231"; if either is null, so
    // is the code.
    Escritor e{registroOrgao(l)};
    e.sql = QStringLiteral("SELECT DISTINCT A.PODER || A.ORGAO AS ORGAO, A.NOME FROM TABORGAO A "
                           "INNER JOIN DESORC B ON B.PODER = A.PODER WHERE B.EMPRESA = :EMPRESA");
    return e;
}

// Lists the budget units that have at least one budget row of the entity. The join goes by CODLO,
// the internal code, while the file carries CODAUDESP; units that share that code, the name and
// the organ are merged into one row by DISTINCT.
Escritor escritorUnidOrca(Leiaute l)
{
    Escritor e{registroUnidOrca(l)};
    e.sql = QStringLiteral("SELECT DISTINCT A.CODAUDESP AS CD_UNIDADEORCAMENTARIA, A.NOME, A.PODER || A.ORGAO AS ORGAO "
                           "FROM TABUNIDADE A INNER JOIN DESORC B ON B.CODLO = A.CODLO WHERE B.EMPRESA = :EMPRESA");
    return e;
}

// The approved budget and the allocations of the year, each summed per
// programme; a programme whose two sums differ is written twice.
Escritor escritorPrograma(Leiaute l)
{
    // The single row for equal sums depends on UNION dropping identical rows: 1000 approved and
    // 1000 allocated give one row, 1000 and 1200 give two. UNION ALL would write every programme
    // found in both tables twice. Rows without an entity count towards both sums, and a programme
    // with no rows in either table is left out by the joins.
    Escritor e{registroPrograma(l)};
    e.sql = QStringLiteral("SELECT A.PROGRAMA, A.NOME, SUM(COALESCE(B.DOTAC, 0)) AS VALOR FROM TABPROGRAMA A "
                           "INNER JOIN DESORC B ON B.PROGRAMA = A.PROGRAMA "
                           "WHERE (B.EMPRESA = :EMPRESA OR B.EMPRESA IS NULL) GROUP BY A.PROGRAMA, A.NOME "
                           "UNION "
                           "SELECT A.PROGRAMA, A.NOME, SUM(B.DOTAC) AS VALOR FROM TABPROGRAMA A "
                           "INNER JOIN DESDIS B ON B.PROGRAMA = A.PROGRAMA "
                           "WHERE (B.EMPRESA = :EMPRESA OR B.EMPRESA IS NULL) GROUP BY A.PROGRAMA, A.NOME");
    return e;
}

// Special operations and the contingency reserve are both kind 3 for the
// court.
Escritor escritorProjAtv(Leiaute l)
{
    // An action used under two programmes, functions or subfunctions gives a row for each
    // combination, as these columns are part of what UNION compares. The budget and the
    // allocations are both read so that an action present in just one of them is still listed.
    Escritor e{registroProjAtv(l)};
    // The CASE has no ELSE, so a kind outside 1 to 4 comes out null. It is kept apart because the
    // text goes into three places, and arg replaces every %1 at once; the grouping has to repeat
    // exactly the expression that is selected.
    const QString tipo = QStringLiteral("CASE A.TIPO WHEN '1' THEN '1' WHEN '2' THEN '2' WHEN '3' THEN '3' "
                                        "WHEN '4' THEN '3' END");
    // The second half takes allocations without an entity under a narrower test than the first:
    // they need a zero amount and EXTRA = 'N'. Its GROUP BY sums nothing and merely removes
    // repeated rows.
    e.sql = QStringLiteral("SELECT %1 AS TIPOATIV, A.PROJATIV, A.NOME, B.FUNCAO, B.SUBFUNCAO, B.PROGRAMA "
                           "FROM TABPROJATIV A INNER JOIN DESORC B ON B.PROJATIV = A.PROJATIV "
                           "WHERE (B.EMPRESA = :EMPRESA OR B.EMPRESA IS NULL) "
                           "UNION "
                           "SELECT %1 AS TIPOATIV, A.PROJATIV, A.NOME, B.FUNCAO, B.SUBFUNCAO, B.PROGRAMA "
                           "FROM TABPROJATIV A INNER JOIN DESDIS B ON B.PROJATIV = A.PROJATIV "
                           "WHERE (B.EMPRESA = :EMPRESA OR (B.EMPRESA IS NULL AND B.DOTAC = 0 AND B.EXTRA = 'N')) "
                           "GROUP BY %1, A.PROJATIV, A.NOME, B.FUNCAO, B.SUBFUNCAO, B.PROGRAMA")
                .arg(tipo);
    return e;
}

// Writes the entity's budget revenues with the court's code for each, and checks that code against
// the court's table. DISTINCT works on the pair of codes, so a revenue related to two different
// court codes is written twice.
Escritor escritorEspRec(Leiaute l)
{
    Escritor e{registroEspRec(l)};
    e.sql = QStringLiteral("SELECT DISTINCT A.CODRE AS CD_ITEMRECEITAGESTOR, B.NOMRE, A.COD_KVO AS CD_ITEMRECEITA "
                           "FROM RECDIS A INNER JOIN RECTAB B ON B.CODRE = A.CODRE "
                           "WHERE A.EXTRA = 'N' AND A.EMPRESA = :EMPRESA");
    // The same name is used by CarregaTabelaXML in the row step, so the two have to stay in step.
    e.tabelas = {QStringLiteral("ESPREC")};
    const Variavel codigo = e.variavel(QStringLiteral("CACHE1"));
    const Variavel relacionada = e.variavel(QStringLiteral("CACHE2"));
    e.porLinha = [codigo, relacionada](LinhaGeracao &l) {
        const QString gestor = l.texto(QStringLiteral("CD_ITEMRECEITAGESTOR"));
        const QString kvo = l.texto(QStringLiteral("CD_ITEMRECEITA"));
        // A revenue with no court code is reported but still sent, marked "2". The table is not
        // searched then, so one missing code does not raise two errors.
        if (TextoVazio(kvo)) {
            l.erro(28, gestor, QStringLiteral("O Código não foi parametrizado."), SolucaoReceita);
            l.define(relacionada, QStringLiteral("2"));
        } else {
            l.define(relacionada, QStringLiteral("1"));
            // The court's table keeps the code with its dots; the entry holds
            // its digits.
            GeracaoMensal &g = l.geracao();
            // The text is cut to 13 characters, the width of the field, before its dots are
            // removed, so the dots count towards the cut. "1.1.1.2.00.0" has 12 characters, passes
            // whole and is searched as "1112000". A code not found is reported, yet the row keeps
            // its "1" and is still sent.
            if (!g.CarregaTabelaXML(QStringLiteral("ESPREC"))
                     .buscaDigitos(g.exercicioTabelas(), SoDigitos(kvo.left(13))))
                l.erro(28, kvo,
                       QStringLiteral("Código inválido (Item da Receita QIRA: ") + gestor + QStringLiteral(")"),
                       SolucaoReceita);
        }
        // Shared by both branches, so CACHE1 is defined even for a blank code. The text goes in as
        // stored; the digits were needed for the search alone.
        l.define(codigo, kvo);
        return true;
    };
    return e;
}

// Writes each expense element in the entity's allocations with its related court element. Unlike
// in escritorEspRec, that code is not in the query: the row step gets it from the generation run.
Escritor escritorEspDesp(Leiaute l)
{
    Escritor e{registroEspDesp(l)};
    e.sql = QStringLiteral("SELECT DISTINCT A.CATEC, B.NOME FROM DESDIS A "
                           "INNER JOIN TABCATEC B ON B.CATEC = A.CATEC WHERE A.EMPRESA = :EMPRESA");
    e.tabelas = {QStringLiteral("ESPDES")};
    const Variavel codigo = e.variavel(QStringLiteral("CACHE1"));
    e.porLinha = [codigo](LinhaGeracao &l) {
        GeracaoMensal &g = l.geracao();
        const QString catec = l.texto(QStringLiteral("CATEC"));
        TabelaCodigos &tabela = g.CarregaTabelaXML(QStringLiteral("ESPDES"));
        // The related code is cut to 8 characters, the width of the field at 13, and reduced to
        // digits for the search. There is no separate test for a blank one; it goes through the
        // same search. The error names the entity's own element, the one the user can look up, and
        // the row is sent all the same.
        const QString kvo = g.CodigoRelacionado(catec);
        if (!tabela.buscaDigitos(g.exercicioTabelas(), SoDigitos(kvo.left(8))))
            l.erro(27, catec, QStringLiteral("CODIGO INVALIDO (") + catec + QStringLiteral(")"),
                   QStringLiteral("INFORME NO MODULO CONTAS MENU \"DESPESA\" - \"FICHA DA DESPESA\" - "
                                  "\"MANUTENCAO DAS FICHAS\", ORCAMENTARIO"));
        l.define(codigo, kvo);
        return true;
    };
    return e;
}

// Before exercise 2019 both source codes kept their four positions; from
// 2019 on they take the eight positions at the end.
Escritor escritorFonte(Leiaute l)
{
    // The query has no entity filter, so each run reads the whole table of sources, used or not.
    Escritor e{registroFonte(l)};
    e.sql = QStringLiteral("SELECT FONCODIGO, FONCODIGODESC, FONCODIGOKVO FROM FONCODIGO");
    const Variavel kvo4 = e.variavel(QStringLiteral("FONTE_KVO_4"));
    const Variavel fonte4 = e.variavel(QStringLiteral("FONTE_4"));
    // The 2013 record has no eight-position fields, so no handle is requested for it. The empty
    // Variavel is just a placeholder: the row step defines it under the same layout test and so
    // never touches it.
    const Variavel kvo8 = l == Leiaute::L2019 ? e.variavel(QStringLiteral("FONTE_KVO_8")) : Variavel{};
    const Variavel fonte8 = l == Leiaute::L2019 ? e.variavel(QStringLiteral("FONTE_8")) : Variavel{};
    // The row is called linha here because the step also needs the layout l, which a parameter of
    // that name would hide. The capture copies the layout and the four handles.
    e.porLinha = [=](LinhaGeracao &linha) {
        const QString fonte = linha.texto(QStringLiteral("FONCODIGO"));
        const QString kvo = linha.texto(QStringLiteral("FONCODIGOKVO"));
        if (TextoVazio(kvo))
            linha.erro(
                32, fonte,
                QStringLiteral("Não existe Relacionamento entre codigos do \"QIRA\" com o \"SIGFIS\" (Código: \"") +
                    fonte + QStringLiteral("\")"),
                QStringLiteral("Menu Relacionamento > Fontes de Recursos"));
        // The layout alone is not enough, since the 2019 layout can also be run for an earlier
        // year. With it, a run starting in 2018 fills the four-position sources and blanks the
        // others, in a record still 112 long; one starting in 2019 does the reverse. With the 2013
        // layout the year is not looked at.
        const bool antes2019 = l == Leiaute::L2013 || linha.contexto().inicio.year() < 2019;
        linha.define(kvo4, antes2019 ? kvo : QString());
        linha.define(fonte4, antes2019 ? fonte : QString());
        if (l == Leiaute::L2019) {
            linha.define(kvo8, antes2019 ? QString() : kvo);
            linha.define(fonte8, antes2019 ? QString() : fonte);
        }
        return true;
    };
    return e;
}

// A forecast that adds up below zero (a deduction) is sent as its positive
// value; one that adds up to zero is not sent.
Escritor escritorPrevRec(Leiaute l)
{
    // The two halves cannot return the same revenue, as one keeps sums above zero and the other
    // sums below it. A total of -500 is sent as 500, with no sign or mark left in the row to tell
    // it from a forecast of 500. Zero or null totals fail both tests.
    Escritor e{registroPrevRec(l)};
    e.sql =
        QStringLiteral("SELECT B.EMPRESA, B.CODRE AS CD_ITEMRECEITAGESTOR, SUM(B.TOTOR) AS TOTOR FROM RECDIS B "
                       "WHERE B.EMPRESA = :EMPRESA AND B.EXTRA = 'N' GROUP BY B.EMPRESA, B.CODRE "
                       "HAVING SUM(B.TOTOR) > 0 "
                       "UNION "
                       "SELECT B.EMPRESA, B.CODRE AS CD_ITEMRECEITAGESTOR, SUM(B.TOTOR) * -1 AS TOTOR FROM RECDIS B "
                       "WHERE B.EMPRESA = :EMPRESA AND B.EXTRA = 'N' GROUP BY B.EMPRESA, B.CODRE "
                       "HAVING SUM(B.TOTOR) < 0");
    e.porLinha = [](LinhaGeracao &l) {
        const QString codigo = l.texto(QStringLiteral("CD_ITEMRECEITAGESTOR"));
        // A row without a revenue code is reported and refused by returning false. The row steps
        // of the other budget files return true even after an error.
        if (TextoVazio(codigo)) {
            l.erro(28, codigo, QStringLiteral("O Código não foi parametrizado."), SolucaoReceita);
            return false;
        }
        return true;
    };
    return e;
}

// January sends every allocation entered up to the month's end (or never
// dated); later months only those entered within the month.
Escritor escritorDotacao(Leiaute l)
{
    Escritor e{registroDotacao(l)};
    e.consulta = [](const ContextoGeracao &c) {
        // In January the lower limit is missing on purpose: an allocation entered in December, or
        // with no date, has no other month to go in. In February the same test takes just the
        // entries of that month, so what January sent is not sent again.
        const QString filtro = c.mes == 1 ? QStringLiteral("(A.DT_INSERIR <= :FIM OR A.DT_INSERIR IS NULL)")
                                          : QStringLiteral("A.DT_INSERIR BETWEEN :INICIO AND :FIM");
        // Anything but 1, 2 or 3 becomes 3, including a null kind. For kind 4 this agrees with the
        // CASE in escritorProjAtv, so an action has the same kind in both files; the two should be
        // changed together.
        const QString tipo = QStringLiteral("CASE WHEN TP.TIPO IN ('1', '2', '3') THEN TP.TIPO ELSE '3' END");
        // A unit without a court code falls back to the first four characters of CODLO, which is
        // the width of the field. The cast makes both alternatives text, so COALESCE does not have
        // to mix types.
        const QString unidade =
            QStringLiteral("COALESCE(CAST(U.CODAUDESP AS VARCHAR(11)), SUBSTRING(U.CODLO FROM 1 FOR 4))");
        // One row per combination of element, unit, action, source, function, programme and organ,
        // with the amounts summed; two sources for the same action stay two rows. The %1 and %2
        // expressions are repeated in GROUP BY and must equal the selected ones. The three texts
        // are put in by a single arg call, so none is scanned for markers itself.
        return QStringLiteral("SELECT A.EMPRESA, A.CATEC, A.CODLO, A.PROJATIV, %1 AS TIPO, A.FONCODIGO, A.FUNCAO, "
                              "A.SUBFUNCAO, A.PROGRAMA, A.PODER || A.ORGAO AS ORGAO, %2 AS CD_UNIDADEORCAMENTARIA, "
                              "SUM(A.DOTAC) AS DOTAC FROM DESDIS A "
                              "INNER JOIN TABUNIDADE U ON U.CODLO = A.CODLO "
                              "INNER JOIN TABPROJATIV TP ON TP.PROJATIV = A.PROJATIV "
                              "WHERE A.EMPRESA = :EMPRESA AND A.EXTRA = 'N' AND %3 "
                              "GROUP BY A.EMPRESA, A.CATEC, A.CODLO, A.PROJATIV, %1, A.FONCODIGO, A.FUNCAO, "
                              "A.SUBFUNCAO, A.PROGRAMA, A.PODER || A.ORGAO, %2")
            .arg(tipo, unidade, filtro);
    };
    return e;
}

} // namespace

// Registers 18 writers, nine files in each of the two layouts. The inner list holds plain function
// pointers and auto needs them to be of one type, so a new budget writer must take a Leiaute and
// return an Escritor to be added here. A file meant for one layout only would need its own call
// outside the loops.
void registraOrcamento(RegistroEscritores &r)
{
    for (Leiaute l : {Leiaute::L2019, Leiaute::L2013})
        for (auto declara : {escritorOrgao, escritorUnidOrca, escritorPrograma, escritorProjAtv, escritorEspRec,
                             escritorEspDesp, escritorFonte, escritorPrevRec, escritorDotacao})
            r.adiciona(declara(l));
}

} // namespace kvo::filegen
