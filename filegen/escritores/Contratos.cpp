// Writers of the contract files: contracts (Contrato.txt), their annulments
// (ResCont.txt) and their amendments and apostilles (AdCont.txt).
//
// From the 2019 layout on the court receives each contract, amendment and
// apostille once: the writers take only the rows whose ENVIOU_KVO is not
// "S" and mark what they wrote. The marks of a file are written together,
// and only once the file is whole and has its name, so a failed, stopped or
// repeated run never keeps a row from a later file; the register of
// contracts sent clears a mark so that the row goes again. The 2013 layout
// ignores the marks and selects by the pass's dates.

#include "core/Formatacao.h"
#include "core/data/Params.h"
#include "core/data/SqlQuery.h"
#include "filegen/Escritor.h"
#include "filegen/GeracaoMensal.h"
#include "filegen/LeiauteRegistro.h"
#include "filegen/escritores/AtosJuridicos.h"
#include "filegen/escritores/Registros.h"

#include <memory>

namespace kvo::filegen {

using atos::anoMes;
using atos::naturezaOitoDigitos;
using atos::parametroInicio;
using atos::tipoPessoa;

namespace {

const QString SolucaoContratos = QStringLiteral("Corrija o contrato no módulo Compras (Contratos).");

// The court's name of a publication medium code.
QString veiculoPublicacao(const QVariant &valor, int)
{
    // A code is the place of its name in this table counted from 1, so the order of the names is
    // part of the rule: code 1 is the first entry and code 9 the last. A name added at the end
    // needs the upper bound of the test below raised with it.
    static const char *const nomes[] = {"DOU",
                                        "Jornal de Grande Circulação Nacional",
                                        "Outros sites",
                                        "Jornal de Grande Circulação Regional/Municipal",
                                        "DOE",
                                        "Site da Administração Direta na Internet",
                                        "DOM",
                                        "Quadro ou mural de acesso público",
                                        "DJE (Diário da Justiça Eletrônico)"};
    bool ok = false;
    const int codigo = textoDoValor(valor).trimmed().toInt(&ok);
    // The code is checked before it becomes an index. An empty or non-numeric value leaves ok
    // false, and 0 or 10 falls outside the table; all of them give an empty text, so the field has
    // no medium. Code 5 passes and reads nomes[4], "DOE".
    if (!ok || codigo < 1 || codigo > 9)
        return QString();
    // The table holds raw bytes with accented letters, which must be decoded as UTF-8 before the
    // text is cleaned for the file.
    return LimpaTextoArquivo(QString::fromUtf8(nomes[codigo - 1]));
}

// Tells whether a text begins with a prefix, ignoring outer blanks and letter case. Only the text
// is put in capitals, so the prefix must be passed in capitals already; a lower-case prefix would
// not match. An empty text matches no prefix used here.
bool comeca(const QString &texto, QStringView prefixo)
{
    return Maiusculas(texto.trimmed()).startsWith(prefixo);
}

// Picks the column that holds the bidding number according to the user's filter. The query gives
// either one the alias PROCLIC, so the row code reads a single name. The result is bound to the
// alias C and fits only where CONTRATOS carries that alias.
QString colunaLicitacao(const ContextoGeracao &c)
{
    return c.filtro._CampoLicit == CampoLicitacao::Proclic ? QStringLiteral("C.PROCLIC") : QStringLiteral("C.NPROLI");
}

// Picks the contract number to be printed: CONTRATONUM when the filter asks for it, otherwise the
// key column passed in `propria`. The result is for display. Each query also selects the key under
// a name of its own, because the error messages and the updates of ENVIOU_KVO must not depend on
// this choice.
QString colunaContrato(const ContextoGeracao &c, const QString &propria)
{
    return c.filtro._CampoContrato == CampoContrato::Numero ? QStringLiteral("C.CONTRATONUM") : propria;
}

// The placeholder takes the table alias. COALESCE is needed because a row that was never marked
// has NULL, and NULL <> 'S' is not true in SQL: without it those rows would drop out of the
// selection.
const QString NaoEnviado = QStringLiteral("COALESCE(TRIM(%1.ENVIOU_KVO), '') <> 'S'");
// A NULL or any value other than 'S' falls to ELSE and gives '2', so the field always has a digit.
// The expression reads the contract through the alias C, also in the query of amendments.
const QString ExamePrevio =
    QStringLiteral("CASE WHEN C.EXAME_PREVIO_ASSESSORIA = 'S' THEN '1' ELSE '2' END AS EXAMEPREVIO");

// The allocation of a contract: the ficha of its first commitment, or the
// first of its allocation list (`contrato` is the contract's key column).
QString fichaDoContrato(const QString &contrato)
{
    // The second subquery counts only when the first gives NULL, that is, when the contract has no
    // commitment or its first one has no ficha. ORDER BY before FIRST 1 keeps the choice stable
    // between runs. With neither source FICHA_DOT is NULL. The single argument fills both places
    // of %1.
    return QStringLiteral("COALESCE((SELECT FIRST 1 D.FICHA FROM DESPES D WHERE D.CONTRATO = %1 ORDER BY D.PKEMP), "
                          "(SELECT FIRST 1 CD.FICHA FROM CONTRATOS_DOTACAO CD WHERE CD.CONTRATO = %1 "
                          "ORDER BY CD.FICHA)) AS FICHA_DOT")
        .arg(contrato);
}

// The first publication of a contract (kind and term given for amendments
// and apostilles): one of its columns.
QString publicacao(const QString &coluna, const QString &alias, const QString &filtroAlteracao = QString())
{
    // The date and the medium come from two separate calls. Both must get the same filter, so that
    // with the order by CODIGO they read the same publication row. The filter follows the WHERE
    // directly and has to begin with " AND ". With no matching publication the column is NULL. The
    // four texts go in with one arg() call, so a percent sign inside one of them is not taken as a
    // placeholder.
    return QStringLiteral("(SELECT FIRST 1 P.%1 FROM CONTRATOS_PUBLICACOES P WHERE P.CONTRATO = %2%3 "
                          "ORDER BY P.CODIGO) AS %4")
        .arg(coluna, QStringLiteral("C.CODIGO"), filtroAlteracao, alias);
}

// ---------------------------------------------------------------------------
// Contrato.txt

LeiauteRegistro registroContrato(Leiaute leiaute)
{
    const bool l2019 = leiaute == Leiaute::L2019;
    // Each entry gives start, width, description, source and, where needed, a formatter. The
    // fields touch without gaps: 5 + 36 = 41 starts the contract number, and the last one, at 719
    // with width 1, closes the record length of 719. A changed width moves every later start.
    // Position 658 is blank in 2013, so the variable NUMDISPENSA exists only in the 2019 record.
    return {
        QStringLiteral("Contrato.txt"),
        leiaute,
        719,
        {
            atos::unidadeGestora(),
            {5, 36, QStringLiteral("número da licitação"), variavel(QStringLiteral("NUMLICITACAO"))},
            {41, 16, QStringLiteral("número do contrato"), coluna(QStringLiteral("CODIGO"))},
            {57, 2, QStringLiteral("\"1\""), fixo(QStringLiteral("1")), fmt::numerosDireita},
            {59, 400, QStringLiteral("objeto"), coluna(QStringLiteral("OBJETO")), fmt::quebrasEmBrancoLimpo},
            {459, 1, QStringLiteral("tipo de pessoa"), coluna(QStringLiteral("INSMF")), tipoPessoa},
            {460, 14, QStringLiteral("CPF/CNPJ do credor"), coluna(QStringLiteral("INSMF")), fmt::soNumeros},
            {474, 50, QStringLiteral("nome do credor"), coluna(QStringLiteral("NOME")), fmt::quebrasEmBrancoLimpo},
            {524, 8, QStringLiteral("data de assinatura"), coluna(QStringLiteral("DTASSI")), fmt::data},
            {532, 8, QStringLiteral("fim da vigência"), coluna(QStringLiteral("VIGENF")), fmt::data},
            {540, 50, QStringLiteral("veículo de publicação"), coluna(QStringLiteral("CODVEICPUB")), veiculoPublicacao},
            {590, 8, QStringLiteral("data de publicação"), coluna(QStringLiteral("DTPUBL")), fmt::data},
            {598, 16, QStringLiteral("valor do contrato"), coluna(QStringLiteral("VALCON")), fmt::valor},
            {614, 6, QStringLiteral("ano e mês da assinatura"), variavel(QStringLiteral("ANOMES")),
             fmt::numerosDireita},
            {620, 30, QStringLiteral("brancos"), brancos()},
            {650, 8, QStringLiteral("início da vigência"), coluna(QStringLiteral("VIGENI")), fmt::data},
            l2019
                ? CampoRegistro{658, 16, QStringLiteral("número da dispensa"), variavel(QStringLiteral("NUMDISPENSA"))}
                : CampoRegistro{658, 16, QStringLiteral("brancos"), brancos()},
            {674, 4, QStringLiteral("órgão da dotação"), coluna(QStringLiteral("ORGAO_DOT")), fmt::numerosDireita},
            {678, 4, QStringLiteral("unidade da dotação"), coluna(QStringLiteral("UNIDADE_DOT")), fmt::numerosDireita},
            {682, 4, QStringLiteral("programa"), coluna(QStringLiteral("PROGRAMA_DOT")), fmt::numerosDireita},
            {686, 1, QStringLiteral("tipo do projeto/atividade"), coluna(QStringLiteral("TIPO_PROJATIV")),
             fmt::numerosDireita},
            {687, 1, QStringLiteral("brancos"), brancos()},
            {688, 4, QStringLiteral("projeto/atividade"), coluna(QStringLiteral("PROJATIV_DOT")), fmt::numerosDireita},
            {692, 1, QStringLiteral("exame prévio"), coluna(QStringLiteral("EXAMEPREVIO"))},
            {693, 8, QStringLiteral("natureza da despesa"), coluna(QStringLiteral("CATEC_DOT")), naturezaOitoDigitos},
            {701, 4, QStringLiteral("fonte de recurso"), coluna(QStringLiteral("FONTE_DOT")), fmt::numerosDireita},
            {705, 4, QStringLiteral("ano da assinatura"), coluna(QStringLiteral("ANO")), fmt::numerosDireita},
            {709, 2, QStringLiteral("função"), coluna(QStringLiteral("FUNCAO_DOT")), fmt::numerosDireita},
            {711, 4, QStringLiteral("subfunção"), coluna(QStringLiteral("SUBFUNCAO_DOT")), fmt::numerosDireita},
            {715, 1, QStringLiteral("\"N\""), fixo(QStringLiteral("N"))},
            {716, 2, QStringLiteral("tipo do contrato"), coluna(QStringLiteral("TIPOCO")), fmt::numerosDireita},
            {718, 1, QStringLiteral("licitação"), variavel(QStringLiteral("LICITACAO"))},
            {719, 1, QStringLiteral("dispensa"), variavel(QStringLiteral("DISPENSA"))},
        }};
}

// Builds the query in two levels. The inner select X computes one row per contract, with its
// publication and its ficha as plain columns; the outer one can then join the creditor and the
// allocation on them, which it could not do with a subquery's result on the same level.
QString consultaContrato(const ContextoGeracao &c)
{
    const bool l2019 = c.leiaute == Leiaute::L2019;
    // The 2013 layout reads the legal basis from FLEGAL and has no modality.
    const QString legal = l2019 ? QStringLiteral("C.FUNDLEGAL, C.MODALI")
                                : QStringLiteral("C.FLEGAL AS FUNDLEGAL, CAST(NULL AS VARCHAR(30)) AS MODALI");
    // A contract without an entity is taken whatever entity the pass is for. The signature date
    // decides the period, with both ends included. The warnings for 2019 repeat these two
    // conditions in their own SQL, so a change here must be made there too.
    QString condicoes =
        QStringLiteral("(C.EMPRESA = :EMPRESA OR C.EMPRESA IS NULL) AND C.DTASSI BETWEEN :DATAINICIAL AND :FIM");
    // The publication test reads the contract's own column C.DTPUBL. The DTPUBL that goes to the
    // file is another value with the same name: publicacao() takes it from CONTRATOS_PUBLICACOES.
    if (l2019)
        condicoes +=
            QStringLiteral(" AND ") + NaoEnviado.arg(QStringLiteral("C")) + QStringLiteral(" AND C.DTPUBL IS NOT NULL");
    // COD is the key and sets the order; CODIGO is the number to print, which may be CONTRATONUM.
    // The join to DESFOR is a LEFT JOIN so that a contract without a creditor still comes back and
    // can be reported by the row function instead of vanishing. OBJETO is cut at 400, the width of
    // its field.
    return QStringLiteral("SELECT DISTINCT X.PROCLIC, X.COD, X.CODIGO, X.OBJETO, X.CODIF, F.INSMF, F.NOME, "
                          "X.EXAMEPREVIO, X.DTASSI, X.VIGENF, X.DTPUBL, X.CODVEICPUB, X.VALCON, X.VIGENI, X.TIPOCO, "
                          "X.FUNDLEGAL, X.MODALI, X.ANO, X.MES, ") +
           atos::colunasDotacao() + QStringLiteral(" FROM (SELECT ") + colunaLicitacao(c) +
           QStringLiteral(" AS PROCLIC, C.CODIGO AS COD, ") + colunaContrato(c, QStringLiteral("C.CODIGO")) +
           QStringLiteral(" AS CODIGO, SUBSTRING(C.OBJETO_COMPLETO FROM 1 FOR 400) AS OBJETO, C.CODIF, ") +
           ExamePrevio + QStringLiteral(", C.DTASSI, C.VIGENF, ") +
           publicacao(QStringLiteral("DTPUB"), QStringLiteral("DTPUBL")) + QStringLiteral(", ") +
           publicacao(QStringLiteral("VEICPUB"), QStringLiteral("CODVEICPUB")) +
           QStringLiteral(", C.VALCON, C.VIGENI, C.TIPOCO, ") + legal +
           QStringLiteral(", EXTRACT(YEAR FROM C.DTASSI) AS ANO, EXTRACT(MONTH FROM C.DTASSI) AS MES, ") +
           fichaDoContrato(QStringLiteral("C.CODIGO")) + QStringLiteral(" FROM CONTRATOS C WHERE ") + condicoes +
           QStringLiteral(") X LEFT JOIN DESFOR F ON F.CODIF = X.CODIF") +
           atos::juncaoDotacao(QStringLiteral("X.FICHA_DOT")) + QStringLiteral(" ORDER BY X.COD");
}

// The contracts of the period the 2019 selection leaves out for want of
// their own publication date.
const QString ContratosSemPublicacao = QStringLiteral(
    "SELECT C.CODIGO FROM CONTRATOS C WHERE (C.EMPRESA = :EMPRESA OR C.EMPRESA IS NULL) "
    "AND C.DTASSI BETWEEN :DATAINICIAL AND :FIM AND COALESCE(TRIM(C.ENVIOU_KVO), '') <> 'S' AND C.DTPUBL IS NULL "
    "ORDER BY C.CODIGO");

// The rows of the period that an earlier run sent already, counted by `sql`
// (column N): the user is told how many were left out and why.
void avisaJaEnviados(ArquivoEmGeracao &a, const data::Params &p, int categoria, const QString &sql, const QString &oQue)
{
    // The statement must return one row with the count in N and use the same parameters as the
    // file's own query. A count of zero gives no message.
    data::SqlQuery &q = a.abre(sql, p);
    const int n = q.eof() ? 0 : q.fieldByName(QStringLiteral("N")).asInteger();
    if (n > 0)
        a.advertencia(categoria, QStringLiteral("JÁ ENVIADOS"),
                      QStringLiteral("%1 %2 do período já enviado(s) ao Tribunal em geração anterior: não foram "
                                     "gerados de novo.")
                          .arg(n)
                          .arg(oQue),
                      QStringLiteral("Para enviar um deles de novo, desmarque \"Enviado?\" no cadastro de Contratos "
                                     "enviados."));
}

// The counterpart of NaoEnviado with the same entity and period. No COALESCE is needed here, since
// a NULL mark fails the comparison with 'S', which is the wanted result.
const QString ContratosJaEnviados =
    QStringLiteral("SELECT COUNT(*) AS N FROM CONTRATOS C WHERE (C.EMPRESA = :EMPRESA OR C.EMPRESA IS NULL) "
                   "AND C.DTASSI BETWEEN :DATAINICIAL AND :FIM AND TRIM(C.ENVIOU_KVO) = 'S'");

// Puts together two writers over the same record. The inner one, `linhas`, has the query, the
// variables and the row function; the outer one, `e`, is what gets registered, and its `gera`
// issues the warnings first and then has the inner one write the lines.
Escritor escritorContrato(Leiaute leiaute)
{
    const bool l2019 = leiaute == Leiaute::L2019;
    // The lines: declared once, shared by the writer's statements.
    auto linhas = std::make_shared<Escritor>(registroContrato(leiaute));
    const Variavel licitacao = linhas->variavel(QStringLiteral("NUMLICITACAO"));
    const Variavel flagLicitacao = linhas->variavel(QStringLiteral("LICITACAO"));
    const Variavel flagDispensa = linhas->variavel(QStringLiteral("DISPENSA"));
    const Variavel anoMesVar = linhas->variavel(QStringLiteral("ANOMES"));
    // The 2013 record has no NUMDISPENSA, so the handle stays empty there. Every use of it must
    // remain behind the l2019 test.
    const Variavel dispensa = l2019 ? linhas->variavel(QStringLiteral("NUMDISPENSA")) : Variavel{};
    linhas->consulta = consultaContrato;
    linhas->parametros = parametroInicio;
    // The handles are captured by value because the function runs long after this one has
    // returned. It must not use `linhas`: the shared pointer would then be held by a function
    // stored in its own object, and the writer would never be freed.
    linhas->porLinha = [=](LinhaGeracao &l) {
        // The key, not the printed CODIGO, since the update below finds the contract by it.
        const QString contrato = l.texto(QStringLiteral("COD"));
        // CODIF is null when the contract names no creditor; NOME is null also when the code has
        // no row in DESFOR. Leaving here comes before the mark is queued, so the contract stays
        // unsent and is taken again once it is corrected.
        if (l.valor(QStringLiteral("CODIF")).isNull() || l.valor(QStringLiteral("NOME")).isNull()) {
            l.erro(23, contrato, QStringLiteral("Contrato sem fornecedor cadastrado."), SolucaoContratos);
            return false;
        }
        const QString fundamento = l.texto(QStringLiteral("FUNDLEGAL"));
        const QString numero = l.texto(QStringLiteral("PROCLIC"));
        // The legal basis decides what PROCLIC means. With "Licitação" and "12/2025" the bidding
        // flag is "S" and the bidding number is "12/2025"; with any other basis the flag is "N"
        // and that number stays empty.
        const bool ehLicitacao = comeca(fundamento, u"LICITA");
        l.define(flagLicitacao, ehLicitacao ? QStringLiteral("S") : QStringLiteral("N"));
        l.define(licitacao, ehLicitacao ? numero : QString());
        // A waiver needs both the legal basis and the modality to begin with DISPENSA, and exists
        // only in the 2019 layout; in 2013 the flag is always "N". Both flags can be "N", but
        // never both "S", as one text cannot begin with both prefixes.
        const bool ehDispensa =
            l2019 && comeca(fundamento, u"DISPENSA") && comeca(l.texto(QStringLiteral("MODALI")), u"DISPENSA");
        l.define(flagDispensa, ehDispensa ? QStringLiteral("S") : QStringLiteral("N"));
        // The same PROCLIC serves as the waiver's number, here passed through FormataNumLicitacao.
        // Otherwise the variable is defined as empty, so that nothing of the previous row can
        // remain in it.
        if (l2019)
            l.define(dispensa, ehDispensa ? l.contexto().FormataNumLicitacao(numero) : QString());
        l.define(anoMesVar, anoMes(l));
        // Queued only at this point, after the row has passed its checks. The 2013 layout does not
        // read the marks and must not set them either, or it would keep contracts out of a 2019
        // file.
        if (l2019)
            l.geracao().gravaAoConcluir(QStringLiteral("UPDATE CONTRATOS SET ENVIOU_KVO = 'S' WHERE CODIGO = :CODIGO"),
                                        data::Params{{QStringLiteral("CODIGO"), contrato}});
        return true;
    };
    // The inner writer is not handed to the register, so its variables are resolved here, once the
    // last of them has been asked for.
    linhas->resolveVariaveis();

    // The outer writer carries the same record and declares the same variable names, copied from
    // the inner one so that the two lists cannot drift apart. It gets no query and no row function
    // of its own.
    Escritor e{registroContrato(leiaute)};
    for (const QString &v : linhas->variaveis())
        e.variavel(v);
    // The lambda holds the shared pointer, which keeps the inner writer alive for as long as the
    // outer one can be run.
    e.gera = [linhas, l2019](ArquivoEmGeracao &a) {
        // One set of parameters serves the two warning queries and the main one, so all three must
        // use the same parameter names and cover the same period.
        data::Params p;
        parametroInicio(a.contexto(), p);
        if (l2019) {
            // Not sent until it is published: the user is told which.
            data::SqlQuery &sem = a.abre(ContratosSemPublicacao, p);
            for (; !sem.eof(); sem.next())
                a.advertencia(23, sem.fieldByName(QStringLiteral("CODIGO")).asString(),
                              QStringLiteral("Contrato sem data de publicação: não foi enviado ao Tribunal."),
                              QStringLiteral("Informe a data de publicação do contrato no módulo Compras "
                                             "(Contratos); ele será enviado na próxima geração."));
            // Counted before the lines are written. This run's own marks are still only queued
            // then, so its contracts do not enter the count.
            avisaJaEnviados(a, p, 23, ContratosJaEnviados, QStringLiteral("contrato(s)"));
        }
        // Hands each row to the inner writer's porLinha, which may leave it out.
        a.escreve(*linhas, a.abre(linhas->sqlPara(a.contexto()), p));
    };
    return e;
}

// ---------------------------------------------------------------------------
// ResCont.txt

LeiauteRegistro registroResCont(Leiaute leiaute)
{
    // The date of annulment fills two fields, at 87 and at 95. The medium is printed as the text
    // in VEICANU and does not go through veiculoPublicacao(), as it does in the other two records.
    // The last field starts at 200 with width 50 and closes the 249 positions.
    return {
        QStringLiteral("ResCont.txt"),
        leiaute,
        249,
        {
            atos::unidadeGestora(),
            {5, 16, QStringLiteral("número do contrato"), coluna(QStringLiteral("CODIGO"))},
            {21, 16, QStringLiteral("número da rescisão"), coluna(QStringLiteral("NUMANU"))},
            {37, 50, QStringLiteral("motivo"), coluna(QStringLiteral("MOTIANU")), fmt::quebrasEmBrancoLimpo},
            {87, 8, QStringLiteral("data da rescisão"), coluna(QStringLiteral("DTANULA")), fmt::data},
            {95, 8, QStringLiteral("data da rescisão"), coluna(QStringLiteral("DTANULA")), fmt::data},
            {103, 8, QStringLiteral("data de publicação"), coluna(QStringLiteral("DTPUBANU")), fmt::data},
            {111, 16, QStringLiteral("multa"), coluna(QStringLiteral("VALMULTA")), fmt::valor},
            {127, 16, QStringLiteral("indenização"), coluna(QStringLiteral("VALINDEN")), fmt::valor},
            {143, 6, QStringLiteral("ano e mês da rescisão"), variavel(QStringLiteral("ANOMES")), fmt::numerosDireita},
            {149, 1, QStringLiteral("exame prévio"), coluna(QStringLiteral("EXAMEPREVIO"))},
            {150, 50, QStringLiteral("artigo"), coluna(QStringLiteral("ARTIGO")), fmt::quebrasEmBrancoLimpo},
            {200, 50, QStringLiteral("veículo de publicação"), coluna(QStringLiteral("VEICANU")),
             fmt::quebrasEmBrancoLimpo},
        }};
}

// Annulments carry no mark: ENVIOU_KVO is neither tested nor set here, so a repeated run over the
// same dates writes the same rows again in both layouts.
Escritor escritorResCont(Leiaute leiaute)
{
    Escritor e{registroResCont(leiaute)};
    e.consulta = [](const ContextoGeracao &c) {
        // Only rows with TIPOANU '2' are taken, by date of annulment and not of signature. ORDER
        // BY 2 means the second column of the list, the key COD, so a column placed before it
        // would change the order of the file. For 2019 a publication date of the annulment is
        // required as well.
        return QStringLiteral("SELECT DISTINCT ") + colunaContrato(c, QStringLiteral("C.CODIGO")) +
               QStringLiteral(" AS CODIGO, C.CODIGO AS COD, C.NUMANU, C.MOTIANU, C.DTANULA, C.DTPUBANU, ") +
               ExamePrevio +
               QStringLiteral(", C.VALMULTA, C.VALINDEN, C.VEICANU, C.ARTIGO, EXTRACT(YEAR FROM C.DTANULA) AS ANO, "
                              "EXTRACT(MONTH FROM C.DTANULA) AS MES FROM CONTRATOS C WHERE C.TIPOANU = '2' "
                              "AND C.EMPRESA = :EMPRESA AND C.DTANULA BETWEEN :DATAINICIAL AND :FIM") +
               (c.leiaute == Leiaute::L2019 ? QStringLiteral(" AND C.DTPUBANU IS NOT NULL") : QString()) +
               QStringLiteral(" ORDER BY 2");
    };
    e.parametros = parametroInicio;
    const Variavel anoMesVar = e.variavel(QStringLiteral("ANOMES"));
    e.porLinha = [anoMesVar](LinhaGeracao &l) {
        l.define(anoMesVar, anoMes(l));
        return true;
    };
    return e;
}

// ---------------------------------------------------------------------------
// AdCont.txt

LeiauteRegistro registroAdCont(Leiaute leiaute)
{
    // The term at position 31 comes from the variable TERMO_NOVO in 2019 and straight from the
    // column TERMO in 2013, so only the 2019 writer may ask for that variable. The last field
    // starts at 457 with width 4, which gives the record length of 460.
    return {
        QStringLiteral("AdCont.txt"),
        leiaute,
        460,
        {
            atos::unidadeGestora(),
            {5, 26, QStringLiteral("número do contrato"), coluna(QStringLiteral("CONTR"))},
            leiaute == Leiaute::L2019
                ? CampoRegistro{31, 16, QStringLiteral("termo"), variavel(QStringLiteral("TERMO_NOVO")), fmt::limpo}
                : CampoRegistro{31, 16, QStringLiteral("termo"), coluna(QStringLiteral("TERMO")), fmt::limpo},
            {47, 50, QStringLiteral("descrição"), coluna(QStringLiteral("DESCRICAO")), fmt::quebrasEmBrancoLimpo},
            {97, 50, QStringLiteral("brancos"), brancos()},
            {147, 8, QStringLiteral("data do termo"), coluna(QStringLiteral("DTLAN")), fmt::data},
            {155, 8, QStringLiteral("data de encerramento"), coluna(QStringLiteral("DATAENCERRAMENTO")), fmt::data},
            {163, 50, QStringLiteral("veículo de publicação"), coluna(QStringLiteral("CODVEICPUB")), veiculoPublicacao},
            {213, 8, QStringLiteral("data de publicação"), coluna(QStringLiteral("DTPUBL")), fmt::data},
            {221, 16, QStringLiteral("valor"), coluna(QStringLiteral("VALOR")), fmt::valor},
            {237, 120, QStringLiteral("brancos"), brancos()},
            {357, 6, QStringLiteral("ano e mês do termo"), variavel(QStringLiteral("ANOMES"))},
            {363, 8, QStringLiteral("data de início"), coluna(QStringLiteral("DATAINI")), fmt::data},
            {371, 4, QStringLiteral("órgão da dotação"), coluna(QStringLiteral("ORGAO_DOT")), fmt::numerosDireita},
            {375, 4, QStringLiteral("unidade da dotação"), coluna(QStringLiteral("UNIDADE_DOT")), fmt::numerosDireita},
            {379, 4, QStringLiteral("programa"), coluna(QStringLiteral("PROGRAMA_DOT")), fmt::limpo},
            {383, 1, QStringLiteral("tipo do projeto/atividade"), coluna(QStringLiteral("TIPO_PROJATIV")),
             fmt::numerosDireita},
            {384, 4, QStringLiteral("projeto/atividade"), coluna(QStringLiteral("PROJATIV_DOT")), fmt::limpo},
            {388, 50, QStringLiteral("fundamento legal"), coluna(QStringLiteral("FUNDLEGAL")),
             fmt::quebrasEmBrancoLimpo},
            {438, 1, QStringLiteral("exame prévio"), coluna(QStringLiteral("EXAMEPREVIO"))},
            {439, 4, QStringLiteral("ano do termo"), coluna(QStringLiteral("ANO"))},
            {443, 4, QStringLiteral("\"00\""), fixo(QStringLiteral("00"))},
            {447, 2, QStringLiteral("função"), coluna(QStringLiteral("FUNCAO_DOT")), fmt::limpo},
            {449, 8, QStringLiteral("natureza da despesa"), coluna(QStringLiteral("CATEC_DOT")), naturezaOitoDigitos},
            {457, 4, QStringLiteral("subfunção"), coluna(QStringLiteral("SUBFUNCAO_DOT")), fmt::limpo},
        }};
}

// One half of the AdCont.txt selection: the amendments (marker "A") or the
// apostilles ("P") of the period.
QString selecaoAlteracoes(const ContextoGeracao &c, const QString &tabela, const QString &marcador)
{
    const bool l2019 = c.leiaute == Leiaute::L2019;
    // Ties a publication to one amendment or apostille by kind, date and term; the contract is
    // matched by the text around it. The same condition goes into the EXISTS test and into both
    // calls of publicacao(), so a row let in by the test also finds its date. The marker is thus
    // the value of P.TIPO too.
    const QString mesmaAlteracao =
        QStringLiteral(" AND P.TIPO = '%1' AND P.DTLAN = A.DTLAN AND P.TERMO = A.TERMO AND P.DTPUB IS NOT NULL")
            .arg(marcador);
    // The date of the amendment sets the period, whatever the date of its contract. The entity is
    // the contract's, reached through the join.
    QString condicoes =
        QStringLiteral("(C.EMPRESA = :EMPRESA OR C.EMPRESA IS NULL) AND A.DTLAN BETWEEN :DATAINICIAL AND :FIM");
    // The mark tested is the one of the amendment or apostille itself, not its contract's. A row
    // without a dated publication is left out and stays unmarked, so a later run over the same
    // dates can take it. The closing bracket at the end belongs to EXISTS.
    if (l2019)
        condicoes += QStringLiteral(" AND ") + NaoEnviado.arg(QStringLiteral("A")) +
                     QStringLiteral(" AND EXISTS (SELECT 1 FROM CONTRATOS_PUBLICACOES P WHERE P.CONTRATO = "
                                    "A.CONTRATO") +
                     mesmaAlteracao + u')';
    // An amendment starts on its opening date or, when that is NULL, on its own date; an apostille
    // always starts on its own date. The query of the apostilles does not name the column
    // DATAABERTURA at all.
    const QString inicio =
        marcador == u"A" ? QStringLiteral("COALESCE(A.DATAABERTURA, A.DTLAN)") : QStringLiteral("A.DTLAN");
    // Both halves are built from this one text because UNION ALL needs the same columns in the
    // same order. MARCADOR tells the row function which table a row came from. CONTR is the number
    // to print and CONTRATO the key. There is no ORDER BY here, as the caller may append the
    // second half.
    return QStringLiteral("SELECT DISTINCT X.MARCADOR, X.TERMO, X.CONTRATO, X.CONTR, X.DESCRICAO, X.DTLAN, "
                          "X.DATAINI, X.DATAENCERRAMENTO, X.EXAMEPREVIO, X.DTPUBL, X.CODVEICPUB, X.VALOR, "
                          "X.FUNDLEGAL, X.ANO, X.MES, ") +
           atos::colunasDotacao() + QStringLiteral(" FROM (SELECT CAST('") + marcador +
           QStringLiteral("' AS VARCHAR(1)) AS MARCADOR, A.TERMO, A.CONTRATO, ") +
           colunaContrato(c, QStringLiteral("A.CONTRATO")) +
           QStringLiteral(" AS CONTR, SUBSTRING(A.DESCRICAO FROM 1 FOR 50) AS DESCRICAO, A.DTLAN, ") + inicio +
           QStringLiteral(" AS DATAINI, A.DATAENCERRAMENTO, ") + ExamePrevio + QStringLiteral(", ") +
           publicacao(QStringLiteral("DTPUB"), QStringLiteral("DTPUBL"), mesmaAlteracao) + QStringLiteral(", ") +
           publicacao(QStringLiteral("VEICPUB"), QStringLiteral("CODVEICPUB"), mesmaAlteracao) +
           QStringLiteral(", COALESCE(A.VALOR, 0) AS VALOR, C.FUNDLEGAL, EXTRACT(YEAR FROM A.DTLAN) AS ANO, "
                          "EXTRACT(MONTH FROM A.DTLAN) AS MES, ") +
           fichaDoContrato(QStringLiteral("A.CONTRATO")) + QStringLiteral(" FROM ") + tabela +
           QStringLiteral(" A JOIN CONTRATOS C ON C.CODIGO = A.CONTRATO WHERE ") + condicoes + QStringLiteral(") X") +
           atos::juncaoDotacao(QStringLiteral("X.FICHA_DOT"));
}

// The number of a term "3/2026" as the court takes it ("3"); empty when the
// term is not a number followed by "/".
QString numeroDoTermo(const QString &termo)
{
    const qsizetype barra = termo.indexOf(u'/');
    // Covers a term without a slash, where indexOf gives -1, and one that begins with it, where it
    // gives 0.
    if (barra <= 0)
        return QString();
    bool ok = false;
    const qlonglong n = termo.left(barra).trimmed().toLongLong(&ok);
    // "003/2026" gives "3", because the text goes through a number and loses its leading zeros.
    // "12A/2026" and "-1/2026" give an empty text. What follows the slash is not checked. The cut
    // at 16 is the width of the term field.
    return ok && n >= 0 ? QString::number(n).left(16) : QString();
}

Escritor escritorAdCont(Leiaute leiaute)
{
    const bool l2019 = leiaute == Leiaute::L2019;
    Escritor e{registroAdCont(leiaute)};
    e.consulta = [](const ContextoGeracao &c) {
        // The amendments go in both layouts, the apostilles only in 2019.
        QString sql = selecaoAlteracoes(c, QStringLiteral("CONTRATOSADITAMENTO"), QStringLiteral("A"));
        if (c.leiaute == Leiaute::L2019)
            sql += QStringLiteral(" UNION ALL ") +
                   selecaoAlteracoes(c, QStringLiteral("CONTRATOSAPOSTILAMENTO"), QStringLiteral("P"));
        return sql;
    };
    e.parametros = parametroInicio;
    const Variavel anoMesVar = e.variavel(QStringLiteral("ANOMES"));
    const Variavel termoNovo = l2019 ? e.variavel(QStringLiteral("TERMO_NOVO")) : Variavel{};
    e.porLinha = [=](LinhaGeracao &l) {
        l.define(anoMesVar, anoMes(l));
        // The 2013 layout prints TERMO as it stands and keeps no marks, so every row is accepted
        // here. Beyond this point termoNovo is a real handle.
        if (!l2019)
            return true;
        const bool apostila = l.texto(QStringLiteral("MARCADOR")) == u"P";
        const QString contrato = l.texto(QStringLiteral("CONTRATO"));
        const QString termo = l.texto(QStringLiteral("TERMO"));
        const QString numero = numeroDoTermo(termo);
        // A term that cannot be turned into a number is reported under its contract and term and
        // left out. No mark is queued, so the row is selected again after the term has been
        // corrected.
        if (numero.isEmpty()) {
            l.erro(25, contrato + u' ' + termo,
                   QStringLiteral("Termo \"%1\" do %2 fora da forma número/ano: não foi enviado ao Tribunal.")
                       .arg(termo, apostila ? QStringLiteral("apostilamento") : QStringLiteral("aditamento")),
                   QStringLiteral("Corrija o termo no módulo Compras (Contratos) para a forma número/ano, por "
                                  "exemplo 3/2026."));
            return false;
        }
        // "3/2026" becomes "3" for an amendment and "3APOST" for an apostille, which keeps the two
        // apart when one contract has both under the same number.
        l.define(termoNovo, apostila ? numero + QStringLiteral("APOST") : numero);
        // The row is found by contract, term and date, with the term as registered and not the
        // shortened number. The table name is put into the text because an SQL parameter cannot
        // stand for a table.
        l.geracao().gravaAoConcluir(
            QStringLiteral("UPDATE %1 SET ENVIOU_KVO = 'S' WHERE CONTRATO = :CONTRATO AND TERMO = :TERMO AND DTLAN = "
                           ":DTLAN")
                .arg(apostila ? QStringLiteral("CONTRATOSAPOSTILAMENTO") : QStringLiteral("CONTRATOSADITAMENTO")),
            data::Params{{QStringLiteral("CONTRATO"), contrato},
                         {QStringLiteral("TERMO"), termo},
                         {QStringLiteral("DTLAN"), l.valor(QStringLiteral("DTLAN"))}});
        return true;
    };
    // Set for 2019 only, since the count rests on marks that the 2013 layout ignores.
    if (l2019)
        e.antes = [](ArquivoEmGeracao &a) {
            data::Params p;
            parametroInicio(a.contexto(), p);
            // Completed once for each of the two tables. Entity and period must stay equal to
            // those in selecaoAlteracoes(), or the number told to the user would not match the
            // rows left out.
            const QString enviados =
                QStringLiteral("SELECT COUNT(*) FROM %1 A JOIN CONTRATOS C ON C.CODIGO = A.CONTRATO WHERE "
                               "(C.EMPRESA = :EMPRESA OR C.EMPRESA IS NULL) AND A.DTLAN BETWEEN :DATAINICIAL AND "
                               ":FIM AND TRIM(A.ENVIOU_KVO) = 'S'");
            // Adds the two counts into one column N, so the user gets a single message: 2
            // amendments and 1 apostille give 3. RDB$DATABASE is Firebird's system table with one
            // row, which makes the sum come back once.
            avisaJaEnviados(a, p, 25,
                            QStringLiteral("SELECT (") + enviados.arg(QStringLiteral("CONTRATOSADITAMENTO")) +
                                QStringLiteral(") + (") + enviados.arg(QStringLiteral("CONTRATOSAPOSTILAMENTO")) +
                                QStringLiteral(") AS N FROM RDB$DATABASE"),
                            QStringLiteral("aditamento(s) ou apostilamento(s)"));
        };
    return e;
}

} // namespace

void registraContratos(RegistroEscritores &registro)
{
    // Each layout gets writers of its own, because the record and the set of variables are fixed
    // when a writer is built.
    for (Leiaute l : {Leiaute::L2019, Leiaute::L2013}) {
        registro.adiciona(escritorContrato(l));
        registro.adiciona(escritorResCont(l));
        registro.adiciona(escritorAdCont(l));
    }
}

} // namespace kvo::filegen
