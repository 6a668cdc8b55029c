// Writers of the agreement files: the agreements (Convenio.txt), their
// participants (PartConv.txt) and their amendments (AdConv.txt). Agreements
// carry no sent mark: with the switch "from 1 January" every month's file
// sends the exercise's agreements again.

#include "core/Formatacao.h"
#include "filegen/Escritor.h"
#include "filegen/LeiauteRegistro.h"
#include "filegen/escritores/AtosJuridicos.h"
#include "filegen/escritores/Registros.h"

namespace kvo::filegen {

using atos::anoMes;
using atos::naturezaOitoDigitos;
using atos::parametroInicio;
using atos::tipoPessoa;

namespace {

// Shared by the agreements and the participants, which both need a creditor. The amendments do not
// ask for one.
const QString SemCredor = QStringLiteral("Convênio sem credor cadastrado: não foi enviado ao Tribunal.");
const QString SolucaoCredor =
    QStringLiteral("Informe o credor (concedente ou convenente) no cadastro de convênios do módulo Contas.");

// An allocation field of the 2013 layout; blank in the 2019 layout.
CampoRegistro dotacao(Leiaute leiaute, int posicao, int largura, const QString &conteudo, const QString &coluna_,
                      Formatador formato = fmt::numerosDireita)
{
    // The blank field keeps the position and width of the 2013 one, so the record length is the
    // same in both layouts. As no column is named, the 2019 queries need not select any
    // allocation.
    if (leiaute == Leiaute::L2019)
        return {posicao, largura, QStringLiteral("brancos"), brancos()};
    return {posicao, largura, conteudo, coluna(coluna_), formato};
}

// Rows of an agreement without a registered creditor are left out and said.
bool temCredor(LinhaGeracao &l, int categoria)
{
    // CODIF_CREDOR is the code read from DESFOR, not the one in the agreement. It is null both
    // when the agreement names no creditor and when the code it names has no row there. The query
    // of each caller must therefore use a LEFT JOIN and select this column together with NUMCONV.
    if (!l.valor(QStringLiteral("CODIF_CREDOR")).isNull())
        return true;
    l.erro(categoria, l.texto(QStringLiteral("NUMCONV")), SemCredor, SolucaoCredor);
    return false;
}

// ---------------------------------------------------------------------------
// Convenio.txt

LeiauteRegistro registroConvenio(Leiaute l)
{
    // The fields follow each other without gaps up to position 354, a blank. The date of the
    // agreement is printed twice, at 147 and at 309. The fields made by dotacao() are the only
    // ones that differ between the layouts.
    return {
        QStringLiteral("Convenio.txt"),
        l,
        354,
        {
            atos::unidadeGestora(1),
            {5, 16, QStringLiteral("número do convênio"), coluna(QStringLiteral("NUMCONV")), fmt::limpo},
            {21, 16, QStringLiteral("brancos"), brancos()},
            {37, 60, QStringLiteral("especificação"), coluna(QStringLiteral("ESPECIF")), fmt::quebrasEmBrancoLimpo},
            {97, 50, QStringLiteral("brancos"), brancos()},
            {147, 8, QStringLiteral("data do convênio"), coluna(QStringLiteral("DATA")), fmt::data},
            {155, 8, QStringLiteral("vencimento"), coluna(QStringLiteral("DTVENC")), fmt::data},
            {163, 26, QStringLiteral("número da lei"), coluna(QStringLiteral("LEGISLACAONUM")),
             fmt::quebrasEmBrancoLimpo},
            {189, 8, QStringLiteral("brancos"), brancos()},
            {197, 50, QStringLiteral("brancos"), brancos()},
            {247, 8, QStringLiteral("data de publicação"), coluna(QStringLiteral("DTPUB")), fmt::data},
            {255, 16, QStringLiteral("valor"), coluna(QStringLiteral("VALOR")), fmt::valor},
            {271, 2, QStringLiteral("\"1\""), fixo(QStringLiteral("1"))},
            {273, 30, QStringLiteral("brancos"), brancos()},
            {303, 6, QStringLiteral("ano e mês do convênio"), variavel(QStringLiteral("ANOMES")), fmt::numerosDireita},
            {309, 8, QStringLiteral("data do convênio"), coluna(QStringLiteral("DATA")), fmt::data},
            dotacao(l, 317, 4, QStringLiteral("órgão da dotação"), QStringLiteral("ORGAO_DOT")),
            dotacao(l, 321, 4, QStringLiteral("unidade da dotação"), QStringLiteral("UNIDADE_DOT")),
            dotacao(l, 325, 4, QStringLiteral("programa"), QStringLiteral("PROGRAMA_DOT")),
            dotacao(l, 329, 1, QStringLiteral("tipo do projeto/atividade"), QStringLiteral("TIPO_PROJATIV")),
            dotacao(l, 330, 4, QStringLiteral("projeto/atividade"), QStringLiteral("PROJATIV_DOT")),
            dotacao(l, 334, 8, QStringLiteral("natureza da despesa"), QStringLiteral("CATEC_DOT")),
            dotacao(l, 342, 4, QStringLiteral("fonte de recurso"), QStringLiteral("FONTE_DOT")),
            // The court's field has two positions: a year keeps its first two digits.
            {346, 2, QStringLiteral("ano do convênio"), coluna(QStringLiteral("ANO")), fmt::numerosDireita},
            dotacao(l, 348, 2, QStringLiteral("função"), QStringLiteral("FUNCAO_DOT")),
            dotacao(l, 350, 4, QStringLiteral("subfunção"), QStringLiteral("SUBFUNCAO_DOT")),
            {354, 1, QStringLiteral("brancos"), brancos()},
        }};
}

// Both layouts share the column list and the origin, so they select the same agreements; they
// differ only in the allocation.
QString consultaConvenio(const ContextoGeracao &c)
{
    const QString colunas = QStringLiteral(
        "CV.CONVENIO, CV.NUMCONV, CV.ESPECIF, CV.DATA, CV.DTVENC, CV.LEGISLACAONUM, CV.VALOR, CV.DTPUB, "
        "EXTRACT(YEAR FROM CV.DATA) AS ANO, EXTRACT(MONTH FROM CV.DATA) AS MES, F.CODIF AS CODIF_CREDOR");
    // An agreement without an entity is taken for whichever entity is being generated. The LEFT
    // JOIN keeps the agreements without a creditor in the result, so that temCredor() can report
    // them; an inner join would drop them with no word to the user.
    const QString origem = QStringLiteral(" FROM CADCONV CV LEFT JOIN DESFOR F ON F.CODIF = CV.CODIF "
                                          "WHERE (CV.EMPRESA = :EMPRESA OR CV.EMPRESA IS NULL) "
                                          "AND CV.DATA BETWEEN :DATAINICIAL AND :FIM");
    // With the allocation fields blank, the plain select is enough. The other branch wraps it in
    // X, because FICHA_DOT is a subquery's result and must first be a column before
    // juncaoDotacao() can join on it. Taking one commitment only gives each agreement a single
    // ficha, even when it has several.
    if (c.leiaute == Leiaute::L2019)
        return QStringLiteral("SELECT ") + colunas + origem + QStringLiteral(" ORDER BY CV.NUMCONV");
    // The 2013 layout adds the allocation of the agreement's first commitment.
    return QStringLiteral("SELECT X.*, ") + atos::colunasDotacao() + QStringLiteral(" FROM (SELECT ") + colunas +
           QStringLiteral(", (SELECT FIRST 1 D.FICHA FROM DESPES D WHERE D.CONVENIO = CV.CONVENIO ORDER BY D.PKEMP) "
                          "AS FICHA_DOT") +
           origem + QStringLiteral(") X") + atos::juncaoDotacao(QStringLiteral("X.FICHA_DOT")) +
           QStringLiteral(" ORDER BY X.NUMCONV");
}

Escritor escritorConvenio(Leiaute l)
{
    Escritor e{registroConvenio(l)};
    e.consulta = consultaConvenio;
    e.parametros = parametroInicio;
    const Variavel anoMesVar = e.variavel(QStringLiteral("ANOMES"));
    e.porLinha = [anoMesVar](LinhaGeracao &linha) {
        // The check comes first, so a row that is left out defines nothing. The number is the
        // category under which the error is listed; the participants use another one.
        if (!temCredor(linha, 28))
            return false;
        linha.define(anoMesVar, anoMes(linha));
        return true;
    };
    return e;
}

// ---------------------------------------------------------------------------
// PartConv.txt

LeiauteRegistro registroPartConv(Leiaute l)
{
    // Here the agreement number comes first and the managing unit follows at 17, the reverse of
    // the other two records. Nothing depends on the layout except the tag passed on. The last
    // field starts at 268 with width 8, which closes the 275 positions.
    return {
        QStringLiteral("PartConv.txt"),
        l,
        275,
        {
            {1, 16, QStringLiteral("número do convênio"), coluna(QStringLiteral("NUMCONV")), fmt::limpo},
            atos::unidadeGestora(17),
            {21, 1, QStringLiteral("tipo de pessoa"), coluna(QStringLiteral("INSMF")), tipoPessoa},
            {22, 14, QStringLiteral("CPF/CNPJ do participante"), coluna(QStringLiteral("INSMF")), fmt::soNumeros},
            {36, 50, QStringLiteral("nome do participante"), coluna(QStringLiteral("NOME")), fmt::quebrasEmBrancoLimpo},
            {86, 16, QStringLiteral("valor"), coluna(QStringLiteral("VALOR")), fmt::valor},
            {102, 112, QStringLiteral("brancos"), brancos()},
            {214, 6, QStringLiteral("ano e mês do convênio"), variavel(QStringLiteral("ANOMES")), fmt::numerosDireita},
            {220, 40, QStringLiteral("função do participante"), coluna(QStringLiteral("FUNCAO")),
             fmt::quebrasEmBrancoLimpo},
            {260, 8, QStringLiteral("data do convênio"), coluna(QStringLiteral("DATA")), fmt::data},
            {268, 8, QStringLiteral("vencimento"), coluna(QStringLiteral("DTVENC")), fmt::data},
        }};
}

Escritor escritorPartConv(Leiaute l)
{
    // The query is a fixed text because both layouts read the same data. The revenue sheets are
    // tested with EXISTS and not joined: an agreement whose link has three sheets still gives one
    // line. The entity is tested on those sheets, not on the agreement itself. FUNCAO is the
    // agreement's NOME under another name, as the creditor's name already uses NOME.
    Escritor e{registroPartConv(l)};
    // One line per participant: the agreement's creditor, when the
    // agreement's resource link has a revenue sheet of the entity.
    e.sql = QStringLiteral(
        "SELECT CV.NUMCONV, F.INSMF, F.NOME, CV.VALOR, CV.DATA, EXTRACT(YEAR FROM CV.DATA) AS ANO, "
        "EXTRACT(MONTH FROM CV.DATA) AS MES, CV.DTVENC, CV.NOME AS FUNCAO, F.CODIF AS CODIF_CREDOR "
        "FROM CADCONV CV LEFT JOIN DESFOR F ON F.CODIF = CV.CODIF "
        "WHERE EXISTS (SELECT 1 FROM RECDIS R WHERE R.VINGRUPO = CV.VINGRUPO AND R.VINCODIGO = CV.VINCODIGO "
        "AND R.EMPRESA = :EMPRESA) AND CV.DATA BETWEEN :DATAINICIAL AND :FIM ORDER BY CV.NUMCONV");
    e.parametros = parametroInicio;
    const Variavel anoMesVar = e.variavel(QStringLiteral("ANOMES"));
    e.porLinha = [anoMesVar](LinhaGeracao &linha) {
        // An agreement without a creditor is reported here on its own account, so it can appear in
        // the messages of this file as well as in those of Convenio.txt.
        if (!temCredor(linha, 29))
            return false;
        linha.define(anoMesVar, anoMes(linha));
        return true;
    };
    return e;
}

// ---------------------------------------------------------------------------
// AdConv.txt

LeiauteRegistro registroAdConv(Leiaute l)
{
    // The closing date at 411 is a variable and not a column, since it has a substitute when it is
    // missing. The resource source comes from the agreement (FONTE_CONVENIO), unlike the other
    // allocation fields. The last field starts at 802 with width 4 and closes the 805 positions.
    return {
        QStringLiteral("AdConv.txt"),
        l,
        805,
        {
            atos::unidadeGestora(1),
            {5, 16, QStringLiteral("convênio"), coluna(QStringLiteral("CONVENIO")), fmt::limpo},
            {21, 16, QStringLiteral("termo"), coluna(QStringLiteral("TERMO")), fmt::limpo},
            {37, 16, QStringLiteral("brancos"), brancos()},
            {53, 300, QStringLiteral("descrição"), coluna(QStringLiteral("DESCRICAO")), fmt::quebrasEmBrancoLimpo},
            {353, 50, QStringLiteral("brancos"), brancos()},
            {403, 8, QStringLiteral("data do termo"), coluna(QStringLiteral("DTLAN")), fmt::data},
            {411, 8, QStringLiteral("data de encerramento"), variavel(QStringLiteral("ENCERRAMENTO"))},
            {419, 100, QStringLiteral("número da lei"), coluna(QStringLiteral("LEGISLACAONUM")),
             fmt::quebrasEmBrancoLimpo},
            {519, 8, QStringLiteral("brancos"), brancos()},
            {527, 50, QStringLiteral("brancos"), brancos()},
            {577, 8, QStringLiteral("data de publicação"), coluna(QStringLiteral("DTPUB")), fmt::data},
            {585, 16, QStringLiteral("valor"), coluna(QStringLiteral("VALOR")), fmt::valor},
            {601, 2, QStringLiteral("\"1\""), fixo(QStringLiteral("1"))},
            {603, 30, QStringLiteral("brancos"), brancos()},
            {633, 6, QStringLiteral("ano e mês do termo"), variavel(QStringLiteral("ANOMES")), fmt::numerosDireita},
            {639, 8, QStringLiteral("data do termo"), coluna(QStringLiteral("DTLAN")), fmt::data},
            {647, 120, QStringLiteral("brancos"), brancos()},
            dotacao(l, 767, 4, QStringLiteral("órgão da dotação"), QStringLiteral("ORGAO_DOT")),
            dotacao(l, 771, 4, QStringLiteral("unidade da dotação"), QStringLiteral("UNIDADE_DOT")),
            dotacao(l, 775, 4, QStringLiteral("programa"), QStringLiteral("PROGRAMA_DOT")),
            dotacao(l, 779, 1, QStringLiteral("tipo do projeto/atividade"), QStringLiteral("TIPO_PROJATIV")),
            dotacao(l, 780, 4, QStringLiteral("projeto/atividade"), QStringLiteral("PROJATIV_DOT")),
            dotacao(l, 784, 8, QStringLiteral("natureza da despesa"), QStringLiteral("CATEC_DOT"), naturezaOitoDigitos),
            dotacao(l, 792, 4, QStringLiteral("fonte de recurso"), QStringLiteral("FONTE_CONVENIO")),
            {796, 4, QStringLiteral("ano do termo"), coluna(QStringLiteral("ANO")), fmt::numerosDireita},
            dotacao(l, 800, 2, QStringLiteral("função"), QStringLiteral("FUNCAO_DOT")),
            dotacao(l, 802, 4, QStringLiteral("subfunção"), QStringLiteral("SUBFUNCAO_DOT")),
        }};
}

// An amendment belongs to the entity through the commitments of its agreement's resource link,
// whose allocation must be of that entity or of none. The agreement's own entity is not tested. An
// amendment whose link has no commitment is therefore in neither layout.
QString consultaAdConv(const ContextoGeracao &c)
{
    // Used by both layouts. The description is cut at 300, the width of its field, and the law
    // number and the publication date are the agreement's, not the amendment's.
    const QString colunas = QStringLiteral(
        "A.CONVENIO, A.TERMO, SUBSTRING(A.DESCRICAO FROM 1 FOR 300) AS DESCRICAO, A.DTLAN, A.DATAENCERRAMENTO, "
        "CV.LEGISLACAONUM, CV.DTPUB, A.VALOR, EXTRACT(YEAR FROM A.DTLAN) AS ANO, EXTRACT(MONTH FROM A.DTLAN) AS MES");
    // Begins with AND because each branch appends it to a finished WHERE. The date that counts is
    // the amendment's, not the agreement's.
    const QString periodo = QStringLiteral(" AND A.DTLAN BETWEEN :DATAINICIAL AND :FIM");
    // EXISTS keeps an amendment on one line however many commitments its link has. The 2013 branch
    // joins them instead and relies on DISTINCT: three commitments on two allocations give two
    // lines, as the columns selected are equal for commitments on the same allocation.
    if (c.leiaute == Leiaute::L2019)
        // The record shows no allocation: one line per amendment whose
        // resource link has a commitment of the entity.
        return QStringLiteral("SELECT ") + colunas +
               QStringLiteral(" FROM CADCONVADITAMENTO A JOIN CADCONV CV ON CV.CONVENIO = A.CONVENIO "
                              "WHERE EXISTS (SELECT 1 FROM DESPES D JOIN DESDIS DD ON DD.FICHA = D.FICHA "
                              "WHERE D.VINGRUPO = CV.VINGRUPO AND D.VINCODIGO = CV.VINCODIGO "
                              "AND (DD.EMPRESA = :EMPRESA OR DD.EMPRESA IS NULL))") +
               periodo + QStringLiteral(" ORDER BY A.CONVENIO, A.TERMO");
    // One line per allocation among the commitments of the resource link.
    return QStringLiteral("SELECT DISTINCT ") + colunas + QStringLiteral(", ") + atos::colunasDotacao() +
           QStringLiteral(", CV.FONCODIGO AS FONTE_CONVENIO FROM CADCONVADITAMENTO A "
                          "JOIN CADCONV CV ON CV.CONVENIO = A.CONVENIO "
                          "JOIN DESPES D ON D.VINGRUPO = CV.VINGRUPO AND D.VINCODIGO = CV.VINCODIGO "
                          "JOIN DESDIS DD ON DD.FICHA = D.FICHA "
                          "LEFT JOIN TABUNIDADE U ON U.CODLO = DD.CODLO "
                          "LEFT JOIN TABPROJATIV PA ON PA.PROJATIV = DD.PROJATIV "
                          "WHERE (DD.EMPRESA = :EMPRESA OR DD.EMPRESA IS NULL)") +
           periodo;
}

Escritor escritorAdConv(Leiaute l)
{
    // There is no creditor check: the query reads no creditor, and the row function accepts every
    // row.
    Escritor e{registroAdConv(l)};
    e.consulta = consultaAdConv;
    e.parametros = parametroInicio;
    const Variavel anoMesVar = e.variavel(QStringLiteral("ANOMES"));
    const Variavel encerramento = e.variavel(QStringLiteral("ENCERRAMENTO"));
    e.porLinha = [anoMesVar, encerramento](LinhaGeracao &linha) {
        linha.define(anoMesVar, anoMes(linha));
        // Day and month of the closing date and its own year, as the court
        // reads them; without a closing date, the exercise's year.
        const QDate fim = linha.valor(QStringLiteral("DATAENCERRAMENTO")).toDate();
        // A null closing date converts to an invalid QDate and takes the second branch. The four
        // blanks stand where day and month would be, so the exercise 2026 gives four blanks and
        // "2026", which fills the eight positions of the field.
        linha.define(encerramento, fim.isValid()
                                       ? FormataData(fim)
                                       : QStringLiteral("    ") + QString::number(linha.contexto().exercicio));
        return true;
    };
    return e;
}

} // namespace

void registraConvenios(RegistroEscritores &registro)
{
    // The layout is given to each writer when it is built, because dotacao() decides at that
    // moment between a column and blanks. The queries look at the layout of the context instead,
    // so a writer has to run under the layout it was built for: the 2013 record needs columns that
    // the 2019 queries do not select.
    for (Leiaute l : {Leiaute::L2019, Leiaute::L2013}) {
        registro.adiciona(escritorConvenio(l));
        registro.adiciona(escritorPartConv(l));
        registro.adiciona(escritorAdConv(l));
    }
}

} // namespace kvo::filegen
