// Writers of the expense document files: the invoices of the payments
// (NotaFiscal.txt), the payroll payments (FolhaPgt.txt), the travel
// allowances (Diaria.txt), the other payment documents (DocDiver.txt), the
// payment processes (Processo.txt) and, in the 2013 layout, the travel
// tickets (Bilhete.txt).

#include "core/Formatacao.h"
#include "core/data/Params.h"
#include "core/data/SqlQuery.h"
#include "filegen/Escritor.h"
#include "filegen/GeracaoMensal.h"
#include "filegen/LeiauteRegistro.h"
#include "filegen/escritores/AtosJuridicos.h"
#include "filegen/escritores/Registros.h"

#include <memory>
#include <stdexcept>

namespace kvo::filegen {

using atos::anoMes;
using atos::tipoPessoa;

namespace {

// The budget unit of the payment's allocation: its court code, or the first
// four characters of its location when it has none.
const QString ExpressaoUnidade =
    QStringLiteral("COALESCE(CAST(U.CODAUDESP AS VARCHAR(12)), SUBSTRING(S.CODLO FROM 1 FOR 4))");
// The bare expression goes wherever an alias is not allowed, as in GROUP BY; this aliased form is
// for the select list, where the records and the ORDER BY clauses find it by name. Both need a
// query that joins the allocation as S and the budget unit as U. It must stay below
// ExpressaoUnidade, since globals of one source are initialised from top to bottom.
const QString UnidadeOrcamentaria = ExpressaoUnidade + QStringLiteral(" AS CD_UNIDADEORCAMENTARIA");

// The court's invoice number: characters 3 to 12 of the twelve of NOTA.
QString numeroNota(const QVariant &valor, int)
{
    // mid counts from zero, so 2 skips the first two characters: "000000012345" gives
    // "0000012345". A text of two characters or fewer gives an empty number.
    return LimpaTextoArquivo(textoDoValor(valor).mid(2, 10));
}

// Formatter for a tax number that may be stored with punctuation: a CNPJ of 18 characters with its
// dots, slash and dash comes down to the 14 digits that the field holds. The width argument is not
// used.
QString soNumerosLimpo(const QVariant &valor, int)
{
    return LimpaTextoArquivo(SoNumeros(textoDoValor(valor)));
}

// The commitment number: the 2019 layout's (MontaNumEmpenho of the
// allocation's organ and unit, an organ that is not a number said), the 2013
// layout's NEMPG as it is.
QString numeroEmpenho(LinhaGeracao &linha)
{
    // In the 2013 layout the queries of the invoices, allowances and processes do not select
    // ORGAO2 and UNIDADE, so the number is taken straight from the row and those columns are not
    // needed.
    if (linha.contexto().leiaute != Leiaute::L2019)
        return linha.texto(QStringLiteral("NEMPG"));
    return atos::numeroEmpenho(linha);
}

// Positions count from 1 and each field starts where the one before it ends, the last one closing
// the record: 282 + 10 - 1 = 291. The object of the invoice exists only in the 2019 layout; the
// 2013 one fills the same 120 characters with blanks, so what follows stays at the same position
// in both. A change of one width moves all the later starts and the total.
LeiauteRegistro registroNotaFiscal(Leiaute l)
{
    return {
        QStringLiteral("NotaFiscal.txt"),
        l,
        291,
        {
            atos::unidadeGestora(),
            {5, 4, QStringLiteral("unidade orçamentária"), coluna(QStringLiteral("CD_UNIDADEORCAMENTARIA")),
             fmt::numerosDireita},
            {9, 10, QStringLiteral("número do empenho"), variavel(QStringLiteral("EMPENHO")), fmt::numerosDireita},
            {19, 8, QStringLiteral("data do pagamento"), coluna(QStringLiteral("DTPAG")), fmt::data},
            {27, 10, QStringLiteral("número da nota"), coluna(QStringLiteral("NOTA")), numeroNota},
            {37, 4, QStringLiteral("ano do pagamento"), coluna(QStringLiteral("ANO")), fmt::numerosDireita},
            {41, 3, QStringLiteral("série"), coluna(QStringLiteral("SERIE")), fmt::limpo},
            {44, 3, QStringLiteral("brancos"), brancos()},
            {47, 14, QStringLiteral("CPF/CNPJ do credor"), coluna(QStringLiteral("INSMF")), soNumerosLimpo},
            {61, 50, QStringLiteral("nome do credor"), coluna(QStringLiteral("NOME")), fmt::quebrasEmBrancoLimpo},
            {111, 1, QStringLiteral("tipo de pessoa"), coluna(QStringLiteral("INSMF")), tipoPessoa},
            {112, 8, QStringLiteral("data da nota"), coluna(QStringLiteral("DTLAN")), fmt::data},
            {120, 16, QStringLiteral("valor da nota"), coluna(QStringLiteral("VALOR")), fmt::valor},
            {136, 16, QStringLiteral("brancos"), brancos()},
            l == Leiaute::L2019 ? CampoRegistro{152, 120, QStringLiteral("objeto da nota"),
                                                coluna(QStringLiteral("OBJETO_NOTA")), fmt::quebrasEmBrancoLimpo}
                                : CampoRegistro{152, 120, QStringLiteral("brancos"), brancos()},
            {272, 6, QStringLiteral("ano e mês do pagamento"), variavel(QStringLiteral("ANOMES")), fmt::numerosDireita},
            {278, 4, QStringLiteral("órgão"), coluna(QStringLiteral("ORGAO")), fmt::numerosDireita},
            {282, 10, QStringLiteral("\"0\""), fixo(QStringLiteral("0")), fmt::numerosDireita},
        }};
}

// The query and the row step are only stored here and run later, at generation. The query supplies
// the plain columns of the record, and porLinha fills the two fields that need computing, EMPENHO
// and ANOMES.
Escritor escritorNotaFiscal(Leiaute l)
{
    Escritor e{registroNotaFiscal(l)};
    // Built from the context at generation, because the text depends on the _ChCNPJ filter as well
    // as on the layout. With the filter on, invoices of creditors without a tax number are left
    // out.
    e.consulta = [](const ContextoGeracao &c) {
        const bool l2019 = c.leiaute == Leiaute::L2019;
        // Invoices meet payments through the commitment, so an invoice comes once for each payment
        // of its commitment. Two payments on the same day and allocation give equal rows, which
        // DISTINCT folds into one in the 2019 layout. Both the payment and the invoice must be
        // dated in the period. The test against twelve zeros also drops a null NOTA, as a
        // comparison with null is not true.
        return QStringLiteral("SELECT ") + (l2019 ? QStringLiteral("DISTINCT ") : QString()) + UnidadeOrcamentaria +
               QStringLiteral(", E.NEMPG, P.DTPAG, N.NOTA, EXTRACT(YEAR FROM P.DTPAG) AS ANO, "
                              "EXTRACT(MONTH FROM P.DTPAG) AS MES, N.SERIE, F.INSMF, F.NOME, N.DTLAN, N.VALOR, "
                              "S.PODER || S.ORGAO AS ORGAO") +
               (l2019 ? QStringLiteral(", SUBSTRING(N.OBJETO_NOTA FROM 1 FOR 120) AS OBJETO_NOTA, S.ORGAO AS ORGAO2, "
                                       "S.UNIDADE")
                      : QString()) +
               QStringLiteral(" FROM NOTA N JOIN VIEWVAPAG P ON P.PKEMP = N.PKEMP "
                              "JOIN DESPES E ON E.PKEMP = N.PKEMP JOIN DESDIS S ON S.FICHA = P.FICHA "
                              "JOIN DESFOR F ON F.CODIF = E.CODIF LEFT JOIN TABUNIDADE U ON U.CODLO = S.CODLO "
                              "WHERE (S.EMPRESA = :EMPRESA OR S.EMPRESA IS NULL) AND P.DTPAG IS NOT NULL "
                              "AND P.DTPAG BETWEEN :INICIO AND :FIM AND N.DTLAN BETWEEN :INICIO AND :FIM "
                              "AND S.EXTRA = 'N' AND N.NOTA <> '000000000000'") +
               (c.filtro._ChCNPJ ? QStringLiteral(" AND F.INSMF IS NOT NULL") : QString()) +
               QStringLiteral(" ORDER BY E.NEMPG, P.DTPAG, N.NOTA");
    };
    // The name is what ties this handle to the variavel("EMPENHO") field of the record, so the two
    // texts must be the same. The handle is captured by value in porLinha, which outlives this
    // function.
    const Variavel empenho = e.variavel(QStringLiteral("EMPENHO"));
    const Variavel anoMesVar = e.variavel(QStringLiteral("ANOMES"));
    e.porLinha = [=](LinhaGeracao &linha) {
        // The message quotes the commitment number as the database keeps it, which is how the user
        // can look it up, and not the composed number that the 2019 layout writes.
        const QString nempg = linha.texto(QStringLiteral("NEMPG"));
        linha.define(empenho, numeroEmpenho(linha));
        linha.define(anoMesVar, anoMes(linha));
        // Written with "0", and said.
        if (linha.valor(QStringLiteral("VALOR")).isNull())
            linha.erro(37, nempg, QStringLiteral("O VALOR DA NOTA FISCAL ESTA VÁZIO PARA O EMPRENHO \"%1\"").arg(nempg),
                       QStringLiteral("INFORME NO MODULO CONTAS MENU \"DESPESA\", \"EMPENHOS\", NA ABA \"NOTA\""));
        return true;
    };
    return e;
}

// ---------------------------------------------------------------------------
// FolhaPgt.txt

LeiauteRegistro registroFolhaPgt(Leiaute l)
{
    // The year of the commitment is written twice, at 27 and 33, with the month of the payment
    // between them. A commitment of December 2018 paid in January 2019 gives "2018", "01", "2018"
    // and then "201901" at 173. The last field ends at 183 + 10 - 1 = 192.
    return {
        QStringLiteral("FolhaPgt.txt"),
        l,
        192,
        {
            atos::unidadeGestora(),
            {5, 4, QStringLiteral("unidade orçamentária"), coluna(QStringLiteral("CD_UNIDADEORCAMENTARIA")),
             fmt::numerosDireita},
            {9, 10, QStringLiteral("número do empenho"), variavel(QStringLiteral("EMPENHO")), fmt::numerosDireita},
            {19, 8, QStringLiteral("data do pagamento"), coluna(QStringLiteral("DTPAG")), fmt::data},
            {27, 4, QStringLiteral("ano do empenho"), coluna(QStringLiteral("ANO")), fmt::numerosDireita},
            {31, 2, QStringLiteral("mês do pagamento"), coluna(QStringLiteral("MES")), fmt::numerosDireita},
            {33, 4, QStringLiteral("ano do empenho"), coluna(QStringLiteral("ANO")), fmt::numerosDireita},
            {37, 120, QStringLiteral("descrição do empenho"), coluna(QStringLiteral("PRODU")),
             fmt::quebrasEmBrancoLimpo},
            {157, 16, QStringLiteral("valor pago"), coluna(QStringLiteral("VAPAG")), fmt::valor},
            {173, 6, QStringLiteral("ano e mês do pagamento"), variavel(QStringLiteral("ANOMES")), fmt::numerosDireita},
            {179, 4, QStringLiteral("órgão"), coluna(QStringLiteral("ORGAO")), fmt::numerosDireita},
            {183, 10, QStringLiteral("\"0\""), fixo(QStringLiteral("0")), fmt::numerosDireita},
        }};
}

// One query serves both layouts here: it selects ORGAO2 and UNIDADE even for 2013, where
// numeroEmpenho returns NEMPG without needing them. The layout counts only for the record and for
// that number.
Escritor escritorFolhaPgt(Leiaute l)
{
    Escritor e{registroFolhaPgt(l)};
    // ANO is the year of the commitment and COMP the year of the payment, unlike the invoices,
    // where ANO is the payment's. Removing the dots lets one prefix serve both spellings: "3.1.90"
    // becomes "3190" and passes, "3.3.90" becomes "3390" and does not. The join to the creditor
    // supplies no column; it serves the tax number filter, and a commitment without a matching
    // creditor is dropped by it. Payments of zero or less are left out.
    e.consulta = [](const ContextoGeracao &c) {
        // Personnel: economic category 3.1, with its dots or kept as digits.
        return QStringLiteral("SELECT ") + UnidadeOrcamentaria +
               QStringLiteral(", E.NEMPG, P.DTPAG, EXTRACT(YEAR FROM E.DATAE) AS ANO, EXTRACT(YEAR FROM P.DTPAG) AS "
                              "COMP, EXTRACT(MONTH FROM P.DTPAG) AS MES, SUBSTRING(E.PRODU FROM 1 FOR 120) AS PRODU, "
                              "P.VAPAG, S.PODER || S.ORGAO AS ORGAO, S.ORGAO AS ORGAO2, S.UNIDADE "
                              "FROM VIEWVAPAG P JOIN DESPES E ON E.PKEMP = P.PKEMP JOIN DESDIS S ON S.FICHA = P.FICHA "
                              "JOIN DESFOR F ON F.CODIF = E.CODIF LEFT JOIN TABUNIDADE U ON U.CODLO = S.CODLO "
                              "WHERE (S.EMPRESA = :EMPRESA OR S.EMPRESA IS NULL) AND P.VAPAG > 0 AND S.EXTRA = 'N' "
                              "AND P.DTPAG BETWEEN :INICIO AND :FIM AND REPLACE(E.CATEC, '.', '') STARTING WITH '31'") +
               (c.filtro._ChCNPJ ? QStringLiteral(" AND F.INSMF IS NOT NULL") : QString()) +
               QStringLiteral(" ORDER BY E.NEMPG, P.DTPAG");
    };
    const Variavel empenho = e.variavel(QStringLiteral("EMPENHO"));
    const Variavel anoMesVar = e.variavel(QStringLiteral("ANOMES"));
    e.porLinha = [=](LinhaGeracao &linha) {
        linha.define(empenho, numeroEmpenho(linha));
        // Put together from COMP because ANO holds the commitment's year in this query, and would
        // give the wrong period for a commitment paid in a later year. The month is padded to two
        // digits: COMP 2019 and MES 3 give "201903".
        linha.define(anoMesVar,
                     linha.texto(QStringLiteral("COMP")) + ZerosEsquerda(linha.texto(QStringLiteral("MES")), 2));
        return true;
    };
    return e;
}

// ---------------------------------------------------------------------------
// Bilhete.txt (2013 layout)

// The first five characters of a time of day ("07:30").
QString horaMinuto(const QVariant &valor, int)
{
    // Cuts off the seconds when the column has them: "07:30:00" becomes "07:30", which fills the
    // five characters of the field.
    return LimpaTextoArquivo(textoDoValor(valor).left(5));
}

// The commitment number comes directly from the NEMPG column, as this writer serves only the 2013
// layout, so ANOMES is the only variable to define. The fields are contiguous up to 580 + 10 - 1 =
// 589.
Escritor escritorBilhete()
{
    Escritor e{LeiauteRegistro{
        QStringLiteral("Bilhete.txt"),
        Leiaute::L2013,
        589,
        {
            atos::unidadeGestora(),
            {5, 4, QStringLiteral("unidade orçamentária"), coluna(QStringLiteral("CD_UNIDADEORCAMENTARIA")),
             fmt::numerosDireita},
            {9, 4, QStringLiteral("ano do bilhete"), coluna(QStringLiteral("ANO")), fmt::numerosDireita},
            {13, 10, QStringLiteral("número do empenho"), coluna(QStringLiteral("NEMPG")), fmt::numerosDireita},
            {23, 8, QStringLiteral("data do pagamento"), coluna(QStringLiteral("DTPAG")), fmt::data},
            {31, 15, QStringLiteral("número do bilhete"), coluna(QStringLiteral("NUMBILH")), fmt::limpo},
            // Digits only: a tax number with its dots would not fit the field.
            {46, 14, QStringLiteral("CNPJ do emissor"), coluna(QStringLiteral("CNPJEMI")), fmt::soNumeros},
            {60, 100, QStringLiteral("nome do emissor"), coluna(QStringLiteral("NOMEEMI")), fmt::quebrasEmBrancoLimpo},
            {160, 8, QStringLiteral("data do bilhete"), coluna(QStringLiteral("DATABILH")), fmt::data},
            {168, 200, QStringLiteral("motivo"), coluna(QStringLiteral("MOTIVO")), fmt::quebrasEmBrancoLimpo},
            {368, 100, QStringLiteral("destino"), coluna(QStringLiteral("DESTINO")), fmt::quebrasEmBrancoLimpo},
            {468, 8, QStringLiteral("data de saída"), coluna(QStringLiteral("DATASAI")), fmt::data},
            {476, 5, QStringLiteral("hora de saída"), coluna(QStringLiteral("HORASAI")), horaMinuto},
            {481, 8, QStringLiteral("data de chegada"), coluna(QStringLiteral("DATACHE")), fmt::data},
            {489, 5, QStringLiteral("hora de chegada"), coluna(QStringLiteral("HORACHE")), horaMinuto},
            {494, 10, QStringLiteral("matrícula"), coluna(QStringLiteral("MATRICULA")), fmt::limpo},
            {504, 50, QStringLiteral("nome do viajante"), coluna(QStringLiteral("NOMESERV")),
             fmt::quebrasEmBrancoLimpo},
            {554, 16, QStringLiteral("valor do bilhete"), coluna(QStringLiteral("VALORBILH")), fmt::valor},
            {570, 6, QStringLiteral("ano e mês do bilhete"), variavel(QStringLiteral("ANOMES")), fmt::numerosDireita},
            {576, 4, QStringLiteral("órgão"), coluna(QStringLiteral("ORGAO")), fmt::numerosDireita},
            {580, 10, QStringLiteral("\"0\""), fixo(QStringLiteral("0")), fmt::numerosDireita},
        }}};
    // The date of the ticket decides the month, not the date of the payment, but the join to the
    // payments is an inner one: a ticket whose commitment has no payment gives no line. DESPESAD
    // also holds the allowance documents, under TIPO 'D', so the test for 'V' is what keeps the
    // two files apart. An allocation without a company is not accepted here, while the invoice and
    // payroll queries take it.
    e.consulta = [](const ContextoGeracao &c) {
        return QStringLiteral("SELECT ") + UnidadeOrcamentaria +
               QStringLiteral(", EXTRACT(YEAR FROM B.DATABILH) AS ANO, EXTRACT(MONTH FROM B.DATABILH) AS MES, E.NEMPG, "
                              "P.DTPAG, B.NUMBILH, B.CNPJEMI, B.NOMEEMI, B.DATABILH, B.MOTIVO, B.DESTINO, B.DATASAI, "
                              "B.HORASAI, B.DATACHE, B.HORACHE, B.MATRICULA, B.NOMESERV, B.VALORBILH, "
                              "S.PODER || S.ORGAO AS ORGAO FROM DESPESAD B JOIN VIEWVAPAG P ON P.PKEMP = B.PKEMP "
                              "JOIN DESPES E ON E.PKEMP = B.PKEMP JOIN DESDIS S ON S.FICHA = P.FICHA "
                              "JOIN DESFOR F ON F.CODIF = E.CODIF LEFT JOIN TABUNIDADE U ON U.CODLO = S.CODLO "
                              "WHERE B.TIPO = 'V' AND S.EMPRESA = :EMPRESA AND B.DATABILH BETWEEN :INICIO AND :FIM") +
               (c.filtro._ChCNPJ ? QStringLiteral(" AND F.INSMF IS NOT NULL") : QString()) +
               QStringLiteral(" ORDER BY B.NUMBILH, P.DTPAG");
    };
    const Variavel anoMesVar = e.variavel(QStringLiteral("ANOMES"));
    // ANO and MES come from DATABILH in this query, so the period written at 570 is that of the
    // ticket even when it was paid in another month.
    e.porLinha = [anoMesVar](LinhaGeracao &linha) {
        linha.define(anoMesVar, anoMes(linha));
        return true;
    };
    return e;
}

// ---------------------------------------------------------------------------
// Diaria.txt

// The reason of an allowance: its first 200 characters, or the court's
// words for none.
QString motivo(const QString &coluna)
{
    // Only null gets the default words; an empty reason is not null and stays empty. The result is
    // SQL text, so the argument must be a column name written in the code, never data. Grouped
    // queries insert the same expression in the select list and in GROUP BY, and the two must
    // match. The parameter hides the field helper of the same name inside this function.
    return QStringLiteral("COALESCE(SUBSTRING(%1 FROM 1 FOR 200), 'NAO ESPECIFICADO')").arg(coluna);
}

// The layouts differ in two fields, at 417 and 456. In 2019 they carry the quantity and the
// sequence of the allowance; in 2013 both are a constant "1", and the 2013 queries accordingly
// select neither value. Each pair has equal widths, so the record ends at 456 + 9 - 1 = 464 in
// both.
LeiauteRegistro registroDiaria(Leiaute l)
{
    const bool l2019 = l == Leiaute::L2019;
    return {QStringLiteral("Diaria.txt"),
            l,
            464,
            {
                atos::unidadeGestora(),
                {5, 4, QStringLiteral("unidade orçamentária"), coluna(QStringLiteral("CD_UNIDADEORCAMENTARIA")),
                 fmt::numerosDireita},
                {9, 10, QStringLiteral("número do empenho"), variavel(QStringLiteral("EMPENHO")), fmt::numerosDireita},
                {19, 8, QStringLiteral("data do pagamento"), coluna(QStringLiteral("DTPAG")), fmt::data},
                {27, 10, QStringLiteral("matrícula"), coluna(QStringLiteral("MATRICULA")), fmt::quebrasEmBrancoLimpo},
                {37, 4, QStringLiteral("ano"), coluna(QStringLiteral("ANO")), fmt::numerosDireita},
                {41, 50, QStringLiteral("nome do beneficiário"), coluna(QStringLiteral("NOMESERV")),
                 fmt::quebrasEmBrancoLimpo},
                {91, 100, QStringLiteral("brancos"), brancos()},
                {191, 200, QStringLiteral("motivo"), coluna(QStringLiteral("MOTIVO")), fmt::quebrasEmBrancoLimpo},
                {391, 8, QStringLiteral("data de saída"), coluna(QStringLiteral("DATASAI")), fmt::data},
                {399, 5, QStringLiteral("brancos"), brancos()},
                {404, 8, QStringLiteral("data de chegada"), coluna(QStringLiteral("DATACHE")), fmt::data},
                {412, 5, QStringLiteral("brancos"), brancos()},
                l2019 ? CampoRegistro{417, 3, QStringLiteral("quantidade de diárias"),
                                      coluna(QStringLiteral("QTD_DIARIAS")), fmt::numerosDireita}
                      : CampoRegistro{417, 3, QStringLiteral("\"1\""), fixo(QStringLiteral("1")), fmt::numerosDireita},
                {420, 16, QStringLiteral("valor pago"), coluna(QStringLiteral("VAPAG")), fmt::valor},
                {436, 6, QStringLiteral("ano e mês"), variavel(QStringLiteral("ANOMES")), fmt::numerosDireita},
                {442, 4, QStringLiteral("órgão"), coluna(QStringLiteral("ORGAO")), fmt::numerosDireita},
                {446, 10, QStringLiteral("\"0\""), fixo(QStringLiteral("0")), fmt::numerosDireita},
                // At 456, where the field before it ends, in both layouts.
                l2019 ? CampoRegistro{456, 9, QStringLiteral("sequência da diária"),
                                      variavel(QStringLiteral("SEQUENCIA")), fmt::numerosDireita}
                      : CampoRegistro{456, 9, QStringLiteral("\"1\""), fixo(QStringLiteral("1")), fmt::numerosDireita},
            }};
}

// Where the accounting database keeps its allowances.
enum class FonteDiarias { Adiantamentos, Liquidacao, Documentos };

// The allowance's key within its group: budget unit, year, commitment,
// payment date, registration and organ, trimmed.
QStringList chaveDiaria(const LinhaGeracao &l)
{
    // Works on the texts of the row, so it can be used only with queries that give these aliases.
    QStringList chave;
    // The same six columns as in ChaveOrdem. If one list changes, the other must follow, or rows
    // of one group could arrive apart and the numbering would start again at 1 in the middle.
    // Trimming keeps the padding of fixed-width columns from making equal keys look different.
    for (const char *c : {"CD_UNIDADEORCAMENTARIA", "ANO", "NEMPG", "DTPAG", "MATRICULA", "ORGAO"})
        chave << l.texto(QString::fromLatin1(c)).trimmed();
    return chave;
}

// Numbers the allowances of a group 1, 2, 3...; any change of the key opens
// a new group at 1. The rows come ordered by the key, so a group is never
// split.
class SequenciaDiarias
{
public:
    // The object lives as long as the writer, across generations. Without this call, a new file
    // whose first key equals the last one of the file before would go on from the old count, for
    // instance at 4 instead of 1.
    void reinicia()
    {
        m_chave.clear();
        m_numero = 0;
    }
    // Has to be called once for each row, in the order of the query, because the call itself
    // advances the count. Keys A, A, B give 1, 2, 1. Only the last key is remembered, so an A
    // coming back after B would start at 1 again.
    int proximo(const QStringList &chave)
    {
        // A count of zero means that no group is open yet, so the first row opens one whatever its
        // key is. The count goes back to 0 and not to 1 because the return below increments it
        // before use.
        if (m_numero == 0 || chave != m_chave) {
            m_chave = chave;
            m_numero = 0;
        }
        return ++m_numero;
    }

private:
    // Key of the group being numbered, empty before the first row.
    QStringList m_chave;
    // Last number given in the group; 0 is kept for "no group yet", as proximo never returns it.
    int m_numero = 0;
};

// The joins from an instalment paid (I) to its commitment (E), allocation
// (S) and budget unit (U), through its liquidation (L).
const QString JuncaoParcela =
    QStringLiteral("JOIN DESSUB I ON I.PKEMP = L.PKEMP AND I.NUMLIQ = L.NUMSUB JOIN DESPES E ON E.PKEMP = L.PKEMP "
                   "JOIN DESDIS S ON S.FICHA = E.FICHA LEFT JOIN TABUNIDADE U ON U.CODLO = S.CODLO ");

// Sorts by the aliases of the select list, so a query that appends this must define all six. It
// brings the rows of a group together, which SequenciaDiarias depends on. Callers may add a
// further column after it to fix the order inside a group, but not put one before it.
const QString ChaveOrdem = QStringLiteral(" ORDER BY CD_UNIDADEORCAMENTARIA, ANO, NEMPG, DTPAG, MATRICULA, ORGAO");

// Whatever the source, the result has the same aliases (NOMESERV, MOTIVO, DATASAI, DATACHE, VAPAG
// and so on), so one record and one porLinha serve them all. The 2019 queries add QTD_DIARIAS, and
// the document one also NU_DIARIA. The texts are filled with the arg overload that takes several
// values at once, which replaces all the markers in a single pass.
QString consultaDiaria(Leiaute l, FonteDiarias fonte)
{
    const bool l2019 = l == Leiaute::L2019;
    // ORGAO is already taken by the power and the organ joined together, so the organ alone goes
    // out as ORGAO2. The 2019 commitment number needs it with the unit.
    const QString orgao = QStringLiteral("S.PODER || S.ORGAO AS ORGAO") +
                          (l2019 ? QStringLiteral(", S.ORGAO AS ORGAO2, S.UNIDADE") : QString());
    switch (fonte) {
    // Reached only with the 2019 layout, as fonteDiarias does not choose it for 2013. A request
    // without expense lines gets the quantity 0 through COALESCE instead of null.
    // NUMSUB_SOLICITACAO is in no field of the record: it keeps requests with different numbers
    // from being merged by DISTINCT, and it has to be selected because DISTINCT allows sorting
    // only by selected columns.
    case FonteDiarias::Adiantamentos:
        // The request's journeys give the first departure and the last
        // arrival; its expense lines the number of allowances.
        return QStringLiteral(
                   "SELECT DISTINCT %1, EXTRACT(YEAR FROM I.DTPAG) AS ANO, EXTRACT(MONTH FROM I.DTPAG) AS MES, "
                   "E.NEMPG, I.DTPAG, A.MATRICULAFOLHA AS MATRICULA, F.NOME AS NOMESERV, %2 AS MOTIVO, "
                   "(SELECT MIN(V.DTSAIDA) FROM ADIANT_SOLIC_VIAGEM V WHERE V.IDSOLIC = A.IDSOLIC) AS DATASAI, "
                   "(SELECT MAX(V.DTCHEGADA) FROM ADIANT_SOLIC_VIAGEM V WHERE V.IDSOLIC = A.IDSOLIC) AS DATACHE, "
                   "(SELECT COALESCE(SUM(D.QUANT), 0) FROM ADIANT_SOLIC_DESPESA D WHERE D.IDSOLIC = A.IDSOLIC) "
                   "AS QTD_DIARIAS, I.VAPAG, %3, A.NUMSUB AS NUMSUB_SOLICITACAO "
                   "FROM ADIANT_SOLICITACAO A JOIN VIEWLIQ L ON L.IDSOLIC = A.IDSOLIC %4"
                   "JOIN DESFOR F ON F.CODIF = E.CODIF JOIN TABEMPRESA T ON T.EMPRESA = S.EMPRESA "
                   "WHERE A.TIPOSOLIC IN ('DM', 'DS') AND S.EMPRESA = :EMPRESA AND I.DTPAG BETWEEN :INICIO AND :FIM")
                   .arg(UnidadeOrcamentaria, motivo(QStringLiteral("A.FINALIDADE")), orgao, JuncaoParcela) +
               ChaveOrdem + QStringLiteral(", NUMSUB_SOLICITACAO");
    // An allowance is found through the liquidation that recorded it, and is dated by the payment
    // of the instalment. The 2019 layout gets a row for each allowance and instalment, to be
    // numbered; the 2013 layout gets them summed.
    case FonteDiarias::Liquidacao:
        // The subquery counts the rows that share the key of chaveDiaria, so a group of three is
        // written with sequences 1, 2, 3 and the quantity 3 on each line. Its joins and conditions
        // must therefore follow those of the main query, and the unit expression spelled with U2
        // and S2 must follow ExpressaoUnidade. IS NOT DISTINCT FROM treats two nulls as equal;
        // with "=", an allowance without registration would not even count itself.
        if (l2019) {
            // The allowances of the same key paid in the period.
            const QString quantidade =
                QStringLiteral(
                    "(SELECT COUNT(*) FROM TCMCE_DIARIA D2 JOIN VIEWLIQ L2 ON L2.PKEMP = D2.PKEMP "
                    "AND L2.NUMSUB = D2.NUMSUB JOIN DESSUB I2 ON I2.PKEMP = L2.PKEMP AND I2.NUMLIQ = L2.NUMSUB "
                    "JOIN DESPES E2 ON E2.PKEMP = L2.PKEMP JOIN DESDIS S2 ON S2.FICHA = E2.FICHA "
                    "LEFT JOIN TABUNIDADE U2 ON U2.CODLO = S2.CODLO WHERE S2.EMPRESA = S.EMPRESA "
                    "AND I2.DTPAG BETWEEN :INICIO AND :FIM "
                    "AND COALESCE(CAST(U2.CODAUDESP AS VARCHAR(12)), SUBSTRING(S2.CODLO FROM 1 FOR 4)) "
                    "IS NOT DISTINCT FROM %1 AND E2.NEMPG = E.NEMPG AND I2.DTPAG = I.DTPAG "
                    "AND D2.MATRICULA IS NOT DISTINCT FROM D.MATRICULA "
                    "AND S2.PODER || S2.ORGAO IS NOT DISTINCT FROM S.PODER || S.ORGAO) AS QTD_DIARIAS")
                    .arg(ExpressaoUnidade);
            // D.ID comes last in the order so that rows with the same key keep a fixed order, and
            // each allowance gets the same number when the file is generated again from the same
            // data.
            return QStringLiteral("SELECT %1, EXTRACT(YEAR FROM I.DTPAG) AS ANO, EXTRACT(MONTH FROM I.DTPAG) AS MES, "
                                  "E.NEMPG, I.DTPAG, D.MATRICULA, D.NOME AS NOMESERV, %2 AS MOTIVO, "
                                  "D.DT_SAIDA AS DATASAI, D.DT_CHEGADA AS DATACHE, I.VAPAG, %3, %4 "
                                  "FROM TCMCE_DIARIA D JOIN VIEWLIQ L ON L.PKEMP = D.PKEMP AND L.NUMSUB = D.NUMSUB "
                                  "%5WHERE S.EMPRESA = :EMPRESA AND I.DTPAG BETWEEN :INICIO AND :FIM")
                       .arg(UnidadeOrcamentaria, motivo(QStringLiteral("D.MOTIVO")), orgao, quantidade, JuncaoParcela) +
                   ChaveOrdem + QStringLiteral(", D.ID");
        }
        // Rows that agree in person, journey, reason and payment date become one line with their
        // sum: 100 and 50 paid on the same day give 150. In this layout orgao adds only the joined
        // ORGAO; a further plain column in it would have to be added to GROUP BY too. The unit is
        // repeated there as ExpressaoUnidade, since an "AS" alias is not valid in that clause.
        return QStringLiteral(
                   "SELECT S.EMPRESA, %1, EXTRACT(YEAR FROM I.DTPAG) AS ANO, EXTRACT(MONTH FROM I.DTPAG) AS MES, "
                   "E.NEMPG, I.DTPAG, D.MATRICULA, D.NOME AS NOMESERV, %2 AS MOTIVO, D.DT_SAIDA AS DATASAI, "
                   "D.DT_CHEGADA AS DATACHE, %3, E.TPEM, SUM(I.VAPAG) AS VAPAG "
                   "FROM TCMCE_DIARIA D JOIN VIEWLIQ L ON L.PKEMP = D.PKEMP AND L.NUMSUB = D.NUMSUB "
                   "%4WHERE S.EMPRESA = :EMPRESA AND I.DTPAG BETWEEN :INICIO AND :FIM "
                   "GROUP BY S.EMPRESA, %5, EXTRACT(YEAR FROM I.DTPAG), EXTRACT(MONTH FROM I.DTPAG), E.NEMPG, I.DTPAG, "
                   "D.MATRICULA, D.NOME, %2, D.DT_SAIDA, D.DT_CHEGADA, S.PODER || S.ORGAO, E.TPEM")
                   .arg(UnidadeOrcamentaria, motivo(QStringLiteral("D.MOTIVO")), orgao, JuncaoParcela,
                        ExpressaoUnidade) +
               ChaveOrdem + QStringLiteral(", DATASAI");
    // Leaves the switch for the two document queries below. As there is no default, a new source
    // without its own case would end up in them as well.
    case FonteDiarias::Documentos:
        break;
    }
    // Common part of both document queries, with one marker for an extra join. It must be filled
    // by its own arg call before the text goes into the outer query, whose single pass would leave
    // that inner marker in the SQL. The month is chosen by DTPRESTACAO, so payments of other
    // months are joined too.
    const QString juncao =
        QStringLiteral("FROM DESPESAD D JOIN VIEWVAPAG P ON P.PKEMP = D.PKEMP %1JOIN DESPES E ON E.PKEMP = D.PKEMP "
                       "JOIN DESDIS S ON S.FICHA = P.FICHA JOIN DESFOR F ON F.CODIF = E.CODIF "
                       "LEFT JOIN TABUNIDADE U ON U.CODLO = S.CODLO "
                       "WHERE D.TIPO = 'D' AND S.EMPRESA = :EMPRESA AND D.DTPRESTACAO BETWEEN :INICIO AND :FIM ");
    // The year and month again without aliases, as GROUP BY needs them. ANO and MES, and with them
    // ANOMES, follow DTPRESTACAO here and not the payment date used by the other two sources.
    const QString periodo = QStringLiteral("EXTRACT(YEAR FROM D.DTPRESTACAO), EXTRACT(MONTH FROM D.DTPRESTACAO)");
    // The number comes from the database as NU_DIARIA, so SequenciaDiarias is not used and the
    // order need not follow its key. The quantity is the highest item of the document: items 1, 2
    // and 3 give the quantity 3 on each line. Person, reason and journey are those of the item,
    // and payments of the same date are added together.
    if (l2019)
        // One line per allowance line of the document, numbered by its item.
        return QStringLiteral(
                   "SELECT %1, EXTRACT(YEAR FROM D.DTPRESTACAO) AS ANO, EXTRACT(MONTH FROM D.DTPRESTACAO) AS MES, "
                   "E.NEMPG, P.DTPAG, B.MATRICULA, B.NOMESERV, %2 AS MOTIVO, B.DATASAI, B.DATACHE, %3, "
                   "(SELECT MAX(B2.ITEM) FROM DESPESADBIL B2 WHERE B2.PKEMP = B.PKEMP AND B2.NUMSUB = B.NUMSUB) "
                   "AS QTD_DIARIAS, B.ITEM AS NU_DIARIA, SUM(P.VAPAG) AS VAPAG %4"
                   "GROUP BY %5, %6, E.NEMPG, P.DTPAG, B.MATRICULA, B.NOMESERV, %2, B.DATASAI, B.DATACHE, "
                   "S.PODER || S.ORGAO, S.ORGAO, S.UNIDADE, B.PKEMP, B.NUMSUB, B.ITEM "
                   "ORDER BY E.NEMPG, P.DTPAG, B.MATRICULA, B.PKEMP, B.NUMSUB, B.ITEM")
            .arg(UnidadeOrcamentaria, motivo(QStringLiteral("B.MOTIVO")), orgao,
                 juncao.arg(QStringLiteral("JOIN DESPESADBIL B ON B.PKEMP = D.PKEMP AND B.NUMSUB = D.CODIGO ")),
                 ExpressaoUnidade, periodo);
    // Here the person, reason and journey are those of the document itself, so the extra join is
    // left empty. Documents that agree in all the grouped columns come out as one line with the
    // sum of their payments.
    return QStringLiteral("SELECT S.EMPRESA, %1, EXTRACT(YEAR FROM D.DTPRESTACAO) AS ANO, "
                          "EXTRACT(MONTH FROM D.DTPRESTACAO) AS MES, E.NEMPG, P.DTPAG, D.MATRICULA, D.NOMESERV, "
                          "%2 AS MOTIVO, D.DATASAI, D.DATACHE, %3, E.TPEM, SUM(P.VAPAG) AS VAPAG %4"
                          "GROUP BY S.EMPRESA, %5, %6, E.NEMPG, P.DTPAG, D.MATRICULA, D.NOMESERV, %2, D.DATASAI, "
                          "D.DATACHE, S.PODER || S.ORGAO, E.TPEM")
               .arg(UnidadeOrcamentaria, motivo(QStringLiteral("D.MOTIVO")), orgao, juncao.arg(QString()),
                    ExpressaoUnidade, periodo) +
           ChaveOrdem;
}

// The database's choice: advance requests (2019 layout, when the product
// keeps its allowances that way), allowances recorded at the liquidation
// (OBRIG_DIARIA_LIQ "S"), or allowance documents.
FonteDiarias fonteDiarias(ArquivoEmGeracao &a)
{
    // Only an exact capital "S" counts, once trimmed; with another value the allowance documents
    // are used. It is read for both layouts because it also decides for 2019 when advance requests
    // are not in use.
    const bool liquidacao = a.abre(QStringLiteral("SELECT OBRIG_DIARIA_LIQ FROM CADCLI"), {})
                                .fieldByName(QStringLiteral("OBRIG_DIARIA_LIQ"))
                                .asString()
                                .trimmed() == u"S";
    // The test of the layout comes first, so the second table is queried only for 2019. When both
    // settings are "S", 2019 takes the advance requests and 2013 the liquidation.
    if (a.contexto().leiaute == Leiaute::L2019 && a.abre(QStringLiteral("SELECT VALOR FROM GETNOVOADIANTAMENTO"), {})
                                                          .fieldByName(QStringLiteral("VALOR"))
                                                          .asString()
                                                          .trimmed() == u"S")
        return FonteDiarias::Adiantamentos;
    return liquidacao ? FonteDiarias::Liquidacao : FonteDiarias::Documentos;
}

// Unlike the other writers, this one has to ask the database where the data is before it can build
// its query. gera chooses the source, restarts the numbering and starts the writing; porLinha then
// handles the rows and reads the choice that gera left in the shared state.
Escritor escritorDiaria(Leiaute l)
{
    const bool l2019 = l == Leiaute::L2019;
    // Shared pointers, because both lambdas capture by value and run after this function has
    // returned. With plain objects each lambda would hold its own copy, and the source and the
    // restart set by gera would not reach porLinha.
    auto sequencia = std::make_shared<SequenciaDiarias>();
    // The initial value only holds until gera replaces it at the start of each generation.
    auto fonte = std::make_shared<FonteDiarias>(FonteDiarias::Documentos);
    Escritor e{registroDiaria(l)};
    const Variavel empenho = e.variavel(QStringLiteral("EMPENHO"));
    const Variavel anoMesVar = e.variavel(QStringLiteral("ANOMES"));
    // The 2013 record has a constant at that position and no SEQUENCIA field, so the handle stays
    // empty there; porLinha uses it only under the same l2019 test.
    const Variavel numero = l2019 ? e.variavel(QStringLiteral("SEQUENCIA")) : Variavel{};
    e.porLinha = [=](LinhaGeracao &linha) {
        linha.define(empenho, numeroEmpenho(linha));
        linha.define(anoMesVar, anoMes(linha));
        // Allowance documents bring their number in NU_DIARIA, a column that the other sources do
        // not select. For those the number is counted, and since proximo changes the count, it
        // must not be called a second time for the same row.
        if (l2019)
            linha.define(numero, *fonte == FonteDiarias::Documentos ? linha.valor(QStringLiteral("NU_DIARIA"))
                                                                    : QVariant(sequencia->proximo(chaveDiaria(linha))));
        return true;
    };
    // Used in place of consulta because the choice needs queries of its own, which
    // ArquivoEmGeracao can open while consulta receives only the context. The order matters: the
    // source is set before the query is built from it, and the numbering restarts before the first
    // row is written.
    e.gera = [sequencia, fonte, l](ArquivoEmGeracao &a) {
        *fonte = fonteDiarias(a);
        sequencia->reinicia();
        // The local writer no longer exists when this runs, so the lambda cannot refer to it. It
        // looks up the registered one by the name of the file being generated, and escreve takes
        // the record and porLinha from there. A missing entry is an error of registration, hence
        // logic_error rather than a message to the user.
        const Escritor *registrado = a.geracao().escritor(a.geracao().NomeARQ);
        if (!registrado)
            throw std::logic_error("writer of Diaria.txt not registered");
        a.escreve(*registrado, a.abre(consultaDiaria(l, *fonte), {}));
    };
    return e;
}

// ---------------------------------------------------------------------------
// DocDiver.txt and Processo.txt

// The payment apportionments of the month with their instalment (I), its
// liquidation (L), the commitment (E), its creditor and allocation, grouped
// per apportionment; `agrupa` is the liquidation's or instalment's column
// that the file keeps apart (the description, the process). The payment
// order is the instalment's (its first, when it has several).
QString consultaRateios(Leiaute l, const QString &coluna, const QString &agrupa, const QString &condicao)
{
    const bool l2019 = l == Leiaute::L2019;
    // In 2019 the joins are inner ones, so an apportionment without its instalment or liquidation
    // gives no line. In 2013 the commitment is reached directly and those two are not required.
    const QString juncao = l2019 ? QStringLiteral("JOIN DESSUB I ON I.PKEMP = R.PKEMP AND I.NUMSUB = R.NUMSUB "
                                                  "JOIN VIEWLIQ L ON L.PKEMP = I.PKEMP AND L.NUMSUB = I.NUMLIQ "
                                                  "JOIN DESPES E ON E.PKEMP = L.PKEMP ")
                                 : QStringLiteral("JOIN DESPES E ON E.PKEMP = R.PKEMP ");
    // The form for GROUP BY, without aliases; the select list names the same two columns with
    // ORGAO2 for the first. The two lists must be changed together.
    const QString orgao = l2019 ? QStringLiteral(", S.ORGAO, S.UNIDADE") : QString();
    // R.CONTA is not grouped, so an instalment paid on one day from two accounts, 60 and 40, gives
    // one line of 100. The subquery leaves one order for each instalment; joining SUBORD directly
    // would repeat the apportionment for each order, and the left join keeps those without an
    // order. The column and its grouping form bring their own comma, so that empty ones leave
    // valid lists; both must be given or both left out. An extra condition has to begin with "
    // AND".
    return QStringLiteral(
               "SELECT S.EMPRESA, E.NEMPG, %1, %2E.DATAE, O.ORDPG, F.INSMF, F.NOME, R.NUMSUB, R.DTLAN, E.TPEM, "
               "S.PODER || S.ORGAO AS ORGAO%3, SUM(R.VALOR) AS VALOR, EXTRACT(YEAR FROM R.DTLAN) AS ANO, "
               "EXTRACT(MONTH FROM R.DTLAN) AS MES FROM RATEIO_PAGAMENTO R %4"
               "JOIN DESFOR F ON F.CODIF = E.CODIF JOIN DESDIS S ON S.FICHA = E.FICHA "
               "JOIN DESCON C ON C.CONTA = R.CONTA LEFT JOIN TABUNIDADE U ON U.CODLO = S.CODLO "
               "LEFT JOIN (SELECT PKEMP, NUMSUB, MIN(ORDPG) AS ORDPG FROM SUBORD GROUP BY PKEMP, NUMSUB) O "
               "ON O.PKEMP = R.PKEMP AND O.NUMSUB = R.NUMSUB "
               "WHERE (S.EMPRESA = :EMPRESA OR S.EMPRESA IS NULL) AND R.DTLAN BETWEEN :INICIO AND :FIM "
               "AND S.EXTRA = 'N' AND E.VADEM > 0%5 "
               "GROUP BY S.EMPRESA, E.NEMPG, %6, %7E.DATAE, O.ORDPG, F.INSMF, F.NOME, R.NUMSUB, R.DTLAN, E.TPEM, "
               "S.PODER || S.ORGAO%8 ORDER BY E.NEMPG, R.DTLAN, R.NUMSUB")
        .arg(UnidadeOrcamentaria, coluna.isEmpty() ? QString() : coluna + QStringLiteral(", "),
             l2019 ? QStringLiteral(", S.ORGAO AS ORGAO2, S.UNIDADE") : QString(), juncao, condicao, ExpressaoUnidade,
             agrupa.isEmpty() ? QString() : agrupa + QStringLiteral(", "), orgao);
}

// Common end of the two writers below. The query is finished text in sql, since nothing in it
// depends on the filter of the generation. The record given must have the fields EMPENHO and
// ANOMES, which are defined here, and the query must supply NEMPG, ANO and MES.
Escritor escritorRateios(LeiauteRegistro registro, QString sql)
{
    Escritor e{std::move(registro)};
    e.sql = std::move(sql);
    const Variavel empenho = e.variavel(QStringLiteral("EMPENHO"));
    const Variavel anoMesVar = e.variavel(QStringLiteral("ANOMES"));
    // In these queries ANO and MES come from R.DTLAN, so the period is that of the apportionment
    // and not of the commitment.
    e.porLinha = [=](LinhaGeracao &linha) {
        linha.define(empenho, numeroEmpenho(linha));
        linha.define(anoMesVar, anoMes(linha));
        return true;
    };
    return e;
}

// The person type of the tax number's digits.
QString tipoPessoaDigitos(const QVariant &valor, int largura)
{
    // Punctuation is removed first because it blurs the lengths: a CPF with its dots and dash has
    // 14 characters, as many as the digits of a CNPJ. With digits only they are 11 and 14.
    return tipoPessoa(SoNumeros(textoDoValor(valor)), largura);
}

// Exists only for 2019, and its query needs that layout: the description comes from the instalment
// (I) and the kind of document from the liquidation (L). The date of the apportionment is written
// twice, at 19 and at 406, and the tax number is read for two fields, the person type and the
// number itself. The fields end at 440 + 10 - 1 = 449.
Escritor escritorDocDiver()
{
    LeiauteRegistro r{
        QStringLiteral("DocDiver.txt"),
        Leiaute::L2019,
        449,
        {
            atos::unidadeGestora(),
            {5, 4, QStringLiteral("unidade orçamentária"), coluna(QStringLiteral("CD_UNIDADEORCAMENTARIA")),
             fmt::numerosDireita},
            {9, 10, QStringLiteral("número do empenho"), variavel(QStringLiteral("EMPENHO")), fmt::numerosDireita},
            {19, 8, QStringLiteral("data do pagamento"), coluna(QStringLiteral("DTLAN")), fmt::data},
            {27, 10, QStringLiteral("ordem de pagamento"), coluna(QStringLiteral("ORDPG")), fmt::limpo},
            {37, 4, QStringLiteral("ano do pagamento"), coluna(QStringLiteral("ANO")), fmt::numerosDireita},
            {41, 1, QStringLiteral("tipo de pessoa"), coluna(QStringLiteral("INSMF")), tipoPessoaDigitos},
            {42, 14, QStringLiteral("CPF/CNPJ do credor"), coluna(QStringLiteral("INSMF")), fmt::soNumeros},
            {56, 100, QStringLiteral("nome do credor"), coluna(QStringLiteral("NOME")), fmt::quebrasEmBrancoLimpo},
            {156, 200, QStringLiteral("descrição"), coluna(QStringLiteral("PRODU")), fmt::quebrasEmBrancoLimpo},
            {356, 50, QStringLiteral("brancos"), brancos()},
            {406, 8, QStringLiteral("data do pagamento"), coluna(QStringLiteral("DTLAN")), fmt::data},
            {414, 16, QStringLiteral("valor pago"), coluna(QStringLiteral("VALOR")), fmt::valor},
            {430, 6, QStringLiteral("ano e mês do pagamento"), variavel(QStringLiteral("ANOMES"))},
            {436, 4, QStringLiteral("órgão"), coluna(QStringLiteral("ORGAO")), fmt::numerosDireita},
            {440, 10, QStringLiteral("\"0\""), fixo(QStringLiteral("0")), fmt::numerosDireita},
        }};
    // Kept in a variable because it is needed twice, with the alias in the select list and bare in
    // GROUP BY. The cut at 200 is the width of the field at 156.
    const QString descricao = QStringLiteral("SUBSTRING(I.PRODU FROM 1 FOR 200)");
    // The list keeps only liquidations whose document is of these two kinds; one with a null DOC
    // is left out as well, since IN is not true for null.
    return escritorRateios(std::move(r),
                           consultaRateios(Leiaute::L2019, descricao + QStringLiteral(" AS PRODU"), descricao,
                                           QStringLiteral(" AND L.DOC IN ('OUTROS', 'RECIBO')")));
}

// Much the same fields as in DocDiver.txt but with other widths, 20 characters for the payment
// order and for the tax number and 50 for the name, and without a description. The positions are
// therefore its own, ending at 206 + 10 - 1 = 215, the same for both layouts.
Escritor escritorProcesso(Leiaute l)
{
    LeiauteRegistro r{
        QStringLiteral("Processo.txt"),
        l,
        215,
        {
            atos::unidadeGestora(),
            {5, 4, QStringLiteral("unidade orçamentária"), coluna(QStringLiteral("CD_UNIDADEORCAMENTARIA")),
             fmt::numerosDireita},
            {9, 10, QStringLiteral("número do empenho"), variavel(QStringLiteral("EMPENHO")), fmt::numerosDireita},
            {19, 8, QStringLiteral("data do pagamento"), coluna(QStringLiteral("DTLAN")), fmt::data},
            {27, 20, QStringLiteral("ordem de pagamento"), coluna(QStringLiteral("ORDPG")), fmt::limpo},
            {47, 4, QStringLiteral("ano do pagamento"), coluna(QStringLiteral("ANO")), fmt::numerosDireita},
            {51, 1, QStringLiteral("tipo de pessoa"), coluna(QStringLiteral("INSMF")), tipoPessoaDigitos},
            {52, 20, QStringLiteral("CPF/CNPJ do credor"), coluna(QStringLiteral("INSMF")), fmt::soNumeros},
            {72, 50, QStringLiteral("nome do credor"), coluna(QStringLiteral("NOME")), fmt::quebrasEmBrancoLimpo},
            {122, 50, QStringLiteral("brancos"), brancos()},
            {172, 8, QStringLiteral("data do pagamento"), coluna(QStringLiteral("DTLAN")), fmt::data},
            {180, 16, QStringLiteral("valor pago"), coluna(QStringLiteral("VALOR")), fmt::valor},
            {196, 6, QStringLiteral("ano e mês do pagamento"), variavel(QStringLiteral("ANOMES"))},
            {202, 4, QStringLiteral("órgão"), coluna(QStringLiteral("ORGAO")), fmt::numerosDireita},
            {206, 10, QStringLiteral("\"0\""), fixo(QStringLiteral("0")), fmt::numerosDireita},
        }};
    // The 2019 layout keeps the payments of different processes apart.
    const bool l2019 = l == Leiaute::L2019;
    // L.PROC goes to no field of the record; it is selected and grouped only to separate rows. It
    // is a plain column, so the same text serves as select item and as grouping. For 2013 both are
    // empty, because that query does not join the liquidation. No extra condition is passed, so
    // payments with every kind of document are taken.
    return escritorRateios(std::move(r), consultaRateios(l, l2019 ? QStringLiteral("L.PROC") : QString(),
                                                         l2019 ? QStringLiteral("L.PROC") : QString(), QString()));
}

} // namespace

// Registration has to come before generation, since the allowance writer looks itself up by file
// name while it runs.
void registraDocumentos(RegistroEscritores &registro)
{
    // Four files exist in both layouts and get a separate writer for each, because the layout is
    // fixed in the record when the writer is built. The other two are added once, outside the
    // loop: DocDiver.txt for 2019 and Bilhete.txt for 2013.
    for (Leiaute l : {Leiaute::L2019, Leiaute::L2013}) {
        registro.adiciona(escritorNotaFiscal(l));
        registro.adiciona(escritorFolhaPgt(l));
        registro.adiciona(escritorDiaria(l));
        registro.adiciona(escritorProcesso(l));
    }
    registro.adiciona(escritorDocDiver());
    registro.adiciona(escritorBilhete());
}

} // namespace kvo::filegen
