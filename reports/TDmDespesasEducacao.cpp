/*
 * Builds an annex of education expenses from a fixed table of lines. Each line is either computed
 * by a query of its own or is a heading that adds up computed lines; the line's code ties the
 * three tables together. monta runs criaLinhas, calculaLinhas and somaTitulos in that order over
 * cdsGeral, since each step needs the rows or amounts of the one before. It then loads the layout
 * and copies the rows, sorted by code, into CdsRel, the pipeline the report prints. Imprimir
 * prints only when monta returns an empty text.
 */
#include "reports/TDmDespesasEducacao.h"

#include "core/Decimal.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "reports/engine/PrintContext.h"

#include <algorithm>
#include <array>

namespace kvo {

namespace {

const QString Chave = QStringLiteral("DmDespesasEducacao");

// The descriptions hold accented letters in UTF-8, so they must not go through fromLatin1, which
// serves the plain ASCII names and patterns.
QString texto(const char *s)
{
    return QString::fromUtf8(s);
}

// ---------------------------------------------------------------------------
// The lines of the annex.

struct Linha
{
    // Must be unique: Somas and calculos find their row by it, and the printed rows are sorted by
    // it.
    int codigo;
    const char *secao;
    // Copied to the Nivel columns as they are; no sum is derived from them, the headings take
    // their lines from Somas.
    int nivel1, nivel2, nivel3;
    // A line marked true needs an entry in Somas and one marked false an entry in calculos;
    // otherwise its amounts stay zero.
    bool soma; ///< a heading: the sum of its lines
    const char *descricao;
};

// In print order, which is also the order they are computed in (section by
// section, by code within a section).
const Linha Linhas[] = {
    {32, "DESPESA_REC_FUNDEB", 10, 0, 0, true, "1 - DESPESAS COM RECURSOS DO FUNDEB"},
    {33, "DESPESA_REC_FUNDEB", 10, 0, 0, true, "  1.1 - DESPESAS POR ÁREA DE ATUAÇÃO"},
    {34, "DESPESA_REC_FUNDEB", 10, 0, 0, true, "    1.1.10 - PROFISSIONAIS DA EDUCAÇÃO BÁSICA"},
    {35, "DESPESA_REC_FUNDEB", 10, 1, 0, true, "      1.1.10.1 - Educação Infantil "},
    {36, "DESPESA_REC_FUNDEB", 10, 1, 1, false, "        1.1.10.1.1 - Creche"},
    {37, "DESPESA_REC_FUNDEB", 10, 1, 2, false, "        1.1.10.1.2 - Pré - Escola"},
    {38, "DESPESA_REC_FUNDEB", 10, 2, 0, false, "      1.1.10.2 - Ensino Fundamental"},
    {39, "DESPESA_REC_FUNDEB", 11, 0, 0, true, "    1.1.11. OUTRAS DESPESAS"},
    {40, "DESPESA_REC_FUNDEB", 11, 1, 0, true, "      1.1.11.1 - Educação Infantil "},
    {41, "DESPESA_REC_FUNDEB", 11, 1, 1, false, "        1.1.11.1.1 - Creche"},
    {42, "DESPESA_REC_FUNDEB", 11, 1, 2, false, "        1.1.11.1.2 - Pré - Escola"},
    {43, "DESPESA_REC_FUNDEB", 11, 2, 0, false, "      1.1.11.2 - Ensino Fundamental"},
    {44, "DESPESA_FUNDEB", 2, 0, 0, true, "2 - DESPESAS COM RECURSOS DO FUNDEB RECEBIDOS NO EXERCÍCIO"},
    {45, "DESPESA_FUNDEB", 2, 1, 0, false,
     "  2.13 - Total das Despesas do FUNDEB com Profissionais da Educação Básica "},
    {46, "DESPESA_FUNDEB", 2, 2, 0, false,
     "  2.14 - Total das Despesas custeadas com FUNDEB - Impostos e Transferências de Impostos "},
    {47, "DESPESA_FUNDEB", 2, 3, 0, false,
     "  2.15 - Total das Despesas custeadas com FUNDEB - Complementação da União - VAAF "},
    {48, "DESPESA_FUNDEB", 2, 4, 0, false,
     "  2.16 - Total das Despesas custeadas com FUNDEB - Complementação da União - VAAT "},
    {49, "DESPESA_FUNDEB", 2, 5, 0, false,
     "  2.17 - Total das Despesas custeadas com FUNDEB - Complementação da União - VAAT aplicadas na Educação "
     "Infantil "},
    {50, "DESPESA_FUNDEB", 2, 6, 0, false,
     "  2.18 - Total das Despesas custeadas com FUNDEB - Complementação da União - VAAT aplicadas em Despesa de "
     "Capital "},
    {54, "INDICADOR_FUNDEB_25", 23, 0, 0, true, "3 - APLICAÇÃO DO SUPERÁVIT DO FUNDEB NO EXERCÍCIO ANTERIOR"},
    {55, "INDICADOR_FUNDEB_25", 23, 0, 0, true, "  3.23 - Total das Despesas Custeadas com Superávit do FUNDEB "},
    {56, "INDICADOR_FUNDEB_25", 23, 1, 0, false,
     "    3.23.1 - Total das Despesas custeadas com FUNDEB - Impostos e Transferências de Impostos "},
    {57, "INDICADOR_FUNDEB_25", 23, 2, 0, false,
     "    3.23.2 - Total das Despesas custeadas com FUNDEB - Complementação da União (VAAF + VAAT) "},
    {58, "TIPICAS_MDE", 24, 0, 0, true,
     "4 - DESPESAS COM AÇÕES TÍPICAS DE MDE - RECEITAS DE IMPOSTOS - EXCETO FUNDEB(Por área de atuação)"},
    {59, "TIPICAS_MDE", 24, 0, 0, true, "  4.24. EDUCAÇÃO INFANTIL"},
    {60, "TIPICAS_MDE", 24, 1, 0, false, "    4.24.1 - Creche"},
    {61, "TIPICAS_MDE", 24, 2, 0, false, "    4.24.2 - Pré-escola"},
    {62, "TIPICAS_MDE", 25, 0, 0, false, "  4.25. ENSINO FUNDAMENTAL"},
    {84, "DESPESAS_RECEITAS", 41, 0, 0, true,
     "5 - DESPESAS CUSTEADAS COM RECEITAS ADICIONAIS PARA FINANCIAMENTO DO ENSINO(Por área de atuação)"},
    {85, "DESPESAS_RECEITAS", 41, 0, 0, true, "  5.41 - EDUCAÇÃO INFANTIL"},
    {86, "DESPESAS_RECEITAS", 41, 1, 0, false, "    5.41.1 - Creche"},
    {87, "DESPESAS_RECEITAS", 41, 2, 0, false, "    5.41.2 - Pré - Escola"},
    {88, "DESPESAS_RECEITAS", 42, 0, 0, false, "  5.42 - Ensino Fundamental"},
    {89, "DESPESAS_RECEITAS", 43, 0, 0, false, "  5.43 - Ensino Médio"},
    {90, "DESPESAS_RECEITAS", 44, 0, 0, false, "  5.44 - Ensino Superior"},
    {91, "DESPESAS_RECEITAS", 45, 0, 0, false, "  5.45 - Ensino Profissional Não Integrado ao Ensino Regular"},
    {93, "TOTAL_GERAL", 47, 0, 0, true, "6 - TOTAL GERAL DAS DESPESAS COM EDUCAÇÃO (12 + 26 + 46)"},
    {94, "TOTAL_GERAL", 47, 1, 0, true, "  6.47.1 - Despesas Correntes "},
    {95, "TOTAL_GERAL", 47, 1, 1, false, "    6.47.1.1 - Pessoal Ativo"},
    {96, "TOTAL_GERAL", 47, 1, 2, false, "    6.47.1.2 - Pessoal Inativo"},
    {97, "TOTAL_GERAL", 47, 1, 3, false,
     "    6.47.1.3 - Transferências às instituições comunitárias, confessionais ou filantrópicas sem fins "
     "lucrativos"},
    {98, "TOTAL_GERAL", 47, 1, 4, false, "    6.47.1.4 - Outras Despesas Correntes"},
    {99, "TOTAL_GERAL", 47, 2, 0, true, "  6.47.2 - Despesas de Capital"},
    {100, "TOTAL_GERAL", 47, 2, 1, false,
     "    6.47.2.1 - Transferências às instituições comunitárias, confessionais ou filantrópicas sem fins "
     "lucrativos"},
    {101, "TOTAL_GERAL", 47, 2, 2, false, "    6.47.2.2 - Outras Despesas de Capital"},
};

// The lines each heading sums, so that no amount counts twice: the FUNDEB
// expenses of the year are partitioned by their sources (taxes, VAAF,
// VAAT), of which lines 45, 49 and 50 are parts.
const struct
{
    int codigo;
    // Only computed lines, never another heading, so the headings can be added in any order. The
    // total 93 therefore lists 95 to 98, 100 and 101 instead of the subtotals 94 and 99.
    QList<int> parcelas;
} Somas[] = {
    {32, {36, 37, 38, 41, 42, 43}},
    {33, {36, 37, 38, 41, 42, 43}},
    {34, {36, 37, 38}},
    {35, {36, 37}},
    {39, {41, 42, 43}},
    {40, {41, 42}},
    {44, {46, 47, 48}},
    {54, {56, 57}},
    {55, {56, 57}},
    {58, {60, 61, 62}},
    {59, {60, 61}},
    {84, {86, 87, 88, 89, 90, 91}},
    {85, {86, 87}},
    {93, {95, 96, 97, 98, 100, 101}},
    {94, {95, 96, 97, 98}},
    {99, {100, 101}},
};

// ---------------------------------------------------------------------------
// The conditions of the computed lines.

// The function of the sheet (CFPRO begins with one of the prefixes), with
// the sheet's education class when one is named.
struct Alternativa
{
    // One matching prefix is enough.
    QStringList prefixos;
    // Asked only of the sheets found by these prefixes; when empty, any class will do.
    QString classe;
};
using Funcao = QList<Alternativa>;

// The balance mark a source pattern asks for (a null mark counts as "N").
enum class Marca { Qualquer, Educacao, OutraQueEducacao };
// One source pattern with the mark it needs; the patterns of a line are alternatives to each
// other.
struct Padrao
{
    // An SQL LIKE pattern: "_" stands for one character and a final "%" for any ending.
    QString fonte;
    Marca marca = Marca::Qualquer;
};
using Fontes = QList<Padrao>;

enum class Natureza {
    Qualquer,
    Capital,                 // begins with 4
    PessoalAtivo,            // 3.1 but none of the personnel patterns
    PessoalInativo,          // one of the personnel patterns
    TransferenciasCorrentes, // 3.3.50
    OutrasCorrentes,         // 3, neither 3.1 nor 3.3.50
    TransferenciasCapital,   // 4, non-profit institutions (4._.50)
    OutrasCapital,           // 4, not 4._.50
};

// What one computed line selects. The members narrow each other, and an empty list or Qualquer
// adds no condition.
struct Calculo
{
    int codigo;
    Funcao funcao;
    // Applies to the whole line, whichever prefix matched, unlike the class inside an Alternativa.
    QStringList classes;
    Fontes fontes;
    Natureza natureza = Natureza::Qualquer;
    /// The previous year's FUNDEB surplus: by source only, every commitment
    /// counted, no not-processed amount.
    bool superavit = false;
};

const QString Infantil = QStringLiteral("CR");
const QString PreEscola = QStringLiteral("PE");

// Names no class of its own, so each line that uses it has to give one in classes; otherwise the
// sheets of the other classes would enter too.
const Funcao F1{
    {{QStringLiteral("12.365"), QStringLiteral("12.367"), QStringLiteral("12.368"), QStringLiteral("12.122")}, {}}};
const Funcao F2{{{QStringLiteral("12.361"), QStringLiteral("12.366")}, {}},
                {{QStringLiteral("12.367"), QStringLiteral("12.368"), QStringLiteral("12.122")}, QStringLiteral("EF")}};
// The prefixes of F1 and F2 together, with no class asked.
const Funcao F3{{{QStringLiteral("12.361"), QStringLiteral("12.365"), QStringLiteral("12.366"),
                  QStringLiteral("12.367"), QStringLiteral("12.368"), QStringLiteral("12.122")},
                 {}}};
const Funcao F4{{{QStringLiteral("12.365"), QStringLiteral("12.367"), QStringLiteral("12.368"),
                  QStringLiteral("12.122"), QStringLiteral("12.306")},
                 {}}};
// F2 with 12.306 added to the prefixes that need the class.
const Funcao F5{
    {{QStringLiteral("12.361"), QStringLiteral("12.366")}, {}},
    {{QStringLiteral("12.367"), QStringLiteral("12.368"), QStringLiteral("12.122"), QStringLiteral("12.306")},
     QStringLiteral("EF")}};
// Every prefix used by the other lines, so that the grand total can take in all of them.
const Funcao F6{
    {{QStringLiteral("12.361"), QStringLiteral("12.362"), QStringLiteral("12.363"), QStringLiteral("12.364"),
      QStringLiteral("12.365"), QStringLiteral("12.366"), QStringLiteral("12.367"), QStringLiteral("12.368"),
      QStringLiteral("12.122"), QStringLiteral("12.306")},
     {}}};

// Patterns listed this way accept any balance mark; the ones that need a mark are written out in
// S7 and S8.
Fontes fontes(std::initializer_list<const char *> padroes)
{
    Fontes f;
    for (const char *p : padroes)
        f.append({QString::fromLatin1(p)});
    return f;
}

// "_" is the resource-source class digit; a pattern without a final "%"
// matches the whole code.
const Fontes S1 = fontes({"_.112%", "_.114%", "_.116.0060", "_.117.0060", "_.118%", "_.129.0060"});
const Fontes S2 = fontes({"_.113%", "_.115%", "_.116.0040", "_.117.0040", "_.119%", "_.129.0040"});
// S1 narrowed to codes whose first digit is 1.
const Fontes S3 = fontes({"1.112%", "1.114%", "1.116.0060", "1.117.0060", "1.118%", "1.129.0060"});
const Fontes S4 = fontes({"1.112%", "1.113%", "1.116%"});
const Fontes S5 = fontes({"1.114%", "1.115%", "1.117%"});
const Fontes S6 = fontes({"1.118%", "1.119%", "1.129%"});
// A 1.001 source counts here only with the mark "ED". The same source with another mark, or none,
// falls under S8, so no sheet is taken by both.
const Fontes S7{{QStringLiteral("1.111%")}, {QStringLiteral("1.001%"), Marca::Educacao}};
const Fontes S8 =
    fontes({"_.120%", "_.121%", "_.122%", "_.123%", "_.124%", "_.125%", "_.130%", "_.140%", "_.150%", "_.190%"}) +
    Fontes{{QStringLiteral("_.001%"), Marca::OutraQueEducacao}};
// The pattern "_.1%" takes in the codes of every list above except those in 001, which the second
// pattern adds.
const Fontes S9 = fontes({"_.1%", "_.001%"});

// The natures of inactive personnel and pensions (retirements, pensions and
// the court's list of their elements).
const QStringList PessoalInativo{
    QStringLiteral("3.1.__.01%"),    QStringLiteral("3.1.__.03%"),    QStringLiteral("3.1.90.91.09%"),
    QStringLiteral("3.1.90.91.10%"), QStringLiteral("3.1.90.91.12%"), QStringLiteral("3.1.90.91.13%"),
    QStringLiteral("3.1.90.91.15%"), QStringLiteral("3.1.90.91.16%"), QStringLiteral("3.1.90.91.18%"),
    QStringLiteral("3.1.90.91.19%"), QStringLiteral("3.1.90.91.23%"), QStringLiteral("3.1.90.91.24%"),
    QStringLiteral("3.1.90.91.28%"), QStringLiteral("3.1.90.91.29%"), QStringLiteral("3.1.90.91.30%"),
    QStringLiteral("3.1.90.91.31%"), QStringLiteral("3.1.90.91.36%"), QStringLiteral("3.1.90.91.37%"),
    QStringLiteral("3.1.90.92.01%"), QStringLiteral("3.1.90.92.03%"), QStringLiteral("3.1.90.92.59%"),
    QStringLiteral("3.1.90.94.03%"), QStringLiteral("3.1.90.94.04%"), QStringLiteral("3.1.90.94.06%"),
    QStringLiteral("3.1.90.94.13%")};
// Capital transfers to non-profit institutions: modality 50 of any group.
const QString TransferenciaCapital = QStringLiteral("4._.50%");

// The line's own prefix counts with any class, the shared 12.122 and 12.306 only with the given
// one. For "12.362" and "EM", a 12.122 sheet is taken only when its TIPO_QIRA is "EM".
Funcao funcaoComClasse(const char *prefixo, const char *classe)
{
    return {{{QString::fromLatin1(prefixo)}, {}},
            {{QStringLiteral("12.122"), QStringLiteral("12.306")}, QString::fromLatin1(classe)}};
}

const QList<Calculo> &calculos()
{
    static const QList<Calculo> c{
        {36, F1, {Infantil}, S1},
        {37, F1, {PreEscola}, S1},
        {38, F2, {}, S1},
        {41, F1, {Infantil}, S2},
        {42, F1, {PreEscola}, S2},
        {43, F2, {}, S2},
        {45, F3, {}, S3},
        {46, F3, {}, S4},
        {47, F3, {}, S5},
        {48, F3, {}, S6},
        {49, F1, {Infantil, PreEscola}, S6},
        {50, F3, {}, S6, Natureza::Capital},
        {56, {}, {}, fontes({"2.112%", "2.113%", "2.116%"}), Natureza::Qualquer, true},
        {57, {}, {}, fontes({"2.114%", "2.115%", "2.117%", "2.118%", "2.119%", "2.129%"}), Natureza::Qualquer, true},
        {60, F1, {Infantil}, S7},
        {61, F1, {PreEscola}, S7},
        {62, F2, {}, S7},
        {86, F4, {Infantil}, S8},
        {87, F4, {PreEscola}, S8},
        {88, F5, {}, S8},
        {89, funcaoComClasse("12.362", "EM"), {}, {}},
        {90, funcaoComClasse("12.364", "ES"), {}, {}},
        {91, funcaoComClasse("12.363", "EP"), {}, {}},
        {95, F6, {}, S9, Natureza::PessoalAtivo},
        {96, F6, {}, S9, Natureza::PessoalInativo},
        {97, F6, {}, S9, Natureza::TransferenciasCorrentes},
        {98, F6, {}, S9, Natureza::OutrasCorrentes},
        {100, F6, {}, S9, Natureza::TransferenciasCapital},
        {101, F6, {}, S9, Natureza::OutrasCapital},
    };
    return c;
}

// A line's condition on the sheet D, every code and pattern a bound value.
class Condicao
{
public:
    // Returns the text and leaves its values in parametros; the two belong together. Use a new
    // object for each line, since a second call would add to the values already there.
    QString monta(const Calculo &c)
    {
        // Always present, so the condition is never empty and consulta can place it straight after
        // WHERE.
        QStringList partes{QStringLiteral("D.EXTRA = 'N'")};
        if (!c.funcao.isEmpty()) {
            QStringList alternativas;
            for (const Alternativa &a : c.funcao) {
                QString parte = qualquer(QStringLiteral("D.CFPRO STARTING WITH "), a.prefixos);
                // The brackets tie the class to its own prefixes before the alternatives are
                // joined with OR.
                if (!a.classe.isEmpty())
                    parte = u'(' + parte + QStringLiteral(" AND D.TIPO_QIRA = ") + valor(a.classe) + u')';
                alternativas << parte;
            }
            // Bracketed as a whole, otherwise the AND of the next part would bind to the last
            // alternative only.
            partes << u'(' + alternativas.join(QStringLiteral(" OR ")) + u')';
        }
        if (!c.classes.isEmpty()) {
            QStringList v;
            for (const QString &classe : c.classes)
                v << valor(classe);
            partes << QStringLiteral("D.TIPO_QIRA IN (") + v.join(QStringLiteral(", ")) + u')';
        }
        if (!c.fontes.isEmpty()) {
            QStringList alternativas;
            for (const Padrao &p : c.fontes) {
                QString parte = QStringLiteral("D.FONTE_STN LIKE ") + valor(p.fonte);
                // Without the COALESCE a null mark would fail "<>" as well as "=", and the sheet
                // would be in neither S7 nor S8.
                if (p.marca != Marca::Qualquer)
                    parte = u'(' + parte + QStringLiteral(" AND COALESCE(D.TIPO_MSC, 'N') ") +
                            (p.marca == Marca::Educacao ? QStringLiteral("= ") : QStringLiteral("<> ")) +
                            valor(QStringLiteral("ED")) + u')';
                alternativas << parte;
            }
            partes << u'(' + alternativas.join(QStringLiteral(" OR ")) + u')';
        }
        const QString comeca = QStringLiteral("D.CATEC STARTING WITH ");
        switch (c.natureza) {
        case Natureza::Qualquer:
            break;
        case Natureza::Capital:
            partes << comeca + valor(QStringLiteral("4"));
            break;
        case Natureza::PessoalAtivo:
            partes << comeca + valor(QStringLiteral("3.1"))
                   << QStringLiteral("NOT ") + qualquer(QStringLiteral("D.CATEC LIKE "), PessoalInativo);
            break;
        case Natureza::PessoalInativo:
            // Needs no test for 3.1, as every pattern in the list begins with it.
            partes << qualquer(QStringLiteral("D.CATEC LIKE "), PessoalInativo);
            break;
        case Natureza::TransferenciasCorrentes:
            partes << comeca + valor(QStringLiteral("3.3.50"));
            break;
        case Natureza::OutrasCorrentes:
            partes << comeca + valor(QStringLiteral("3"))
                   << QStringLiteral("NOT ") + comeca + valor(QStringLiteral("3.1"))
                   << QStringLiteral("NOT ") + comeca + valor(QStringLiteral("3.3.50"));
            break;
        case Natureza::TransferenciasCapital:
            partes << QStringLiteral("D.CATEC LIKE ") + valor(TransferenciaCapital);
            break;
        case Natureza::OutrasCapital:
            partes << comeca + valor(QStringLiteral("4"))
                   << QStringLiteral("D.CATEC NOT LIKE ") + valor(TransferenciaCapital);
            break;
        }
        return partes.join(QStringLiteral(" AND "));
    }

    // Complete only after monta has returned, so read it after the call.
    data::Params parametros;

private:
    // Each call binds one more value under a new name and returns the SQL that stands for it. The
    // first gives CAST(:P1 AS VARCHAR(40)), the next :P2, even when the value is the same; values
    // longer than 40 characters do not fit.
    QString valor(const QString &v)
    {
        const QString nome = QStringLiteral("P%1").arg(++m_n);
        parametros.set(nome, v);
        // Typed by itself: a pattern may be longer than the column it tests.
        return QStringLiteral("CAST(:") + nome + QStringLiteral(" AS VARCHAR(40))");
    }
    // Joins one test per value with OR, as in (D.CFPRO STARTING WITH CAST(:P1 AS VARCHAR(40)) OR
    // ...). The list must not be empty, or the brackets would hold nothing.
    QString qualquer(const QString &teste, const QStringList &valores)
    {
        QStringList r;
        for (const QString &v : valores)
            r << teste + valor(v);
        return u'(' + r.join(QStringLiteral(" OR ")) + u')';
    }
    int m_n = 0;
};

// The amounts of one line, per sheet of the line then summed over them.
QString consulta(const QString &condicao, bool superavit)
{
    // Reservations ("RD") and the commitments that refer to them are not
    // commitments of the month; their liquidations and payments still are.
    const QString semReservas =
        superavit ? QString()
                  : QStringLiteral(" AND COALESCE(E.TPEM, '') <> 'RD' AND NOT EXISTS (SELECT 1 FROM DESPES R "
                                   "WHERE R.PKEMP = COALESCE(E.PKEMPA, 0) AND R.TPEM = 'RD')");
    // With no GROUP BY there is always exactly one row, zero in each column when no sheet matches.
    // Subselects per sheet, in place of joins, keep DOTAC from being repeated for every
    // commitment. Alterations count from any date up to DTFIM: DOTAC 1000 with alterations of 200
    // and -50 gives DOT_ATUAL 1150. Commitments, liquidations and payments count only between
    // DTINI and DTFIM.
    return QStringLiteral("SELECT COALESCE(SUM(COALESCE(D.DOTAC, 0)), 0) AS DOT_INICIAL, "
                          "COALESCE(SUM(COALESCE(D.DOTAC, 0) + COALESCE((SELECT SUM(A.VALOR) FROM DESALD A "
                          "WHERE A.FICHA = D.FICHA AND A.DTLAN <= :DTFIM), 0)), 0) AS DOT_ATUAL, "
                          "COALESCE(SUM((SELECT SUM(E.VADEM) FROM DESPES E WHERE E.FICHA = D.FICHA "
                          "AND E.DATAE BETWEEN :DTINI AND :DTFIM") +
           semReservas +
           QStringLiteral(")), 0) AS DEMP, "
                          "COALESCE(SUM((SELECT SUM(L.VADEM) FROM VIEWLIQ L JOIN DESPES E ON E.PKEMP = L.PKEMP "
                          "WHERE E.FICHA = D.FICHA AND L.DATAE BETWEEN :DTINI AND :DTFIM)), 0) AS DLIQ, "
                          "COALESCE(SUM((SELECT SUM(P.VALOR) FROM RATEIO_PAGAMENTO P JOIN DESPES E "
                          "ON E.PKEMP = P.PKEMP WHERE E.FICHA = D.FICHA AND P.DTLAN BETWEEN :DTINI AND :DTFIM)), 0) "
                          "AS DPAG FROM DESDIS D WHERE ") +
           condicao;
}

// The amount fields a line computes, in the order the query gives them,
// and the not-processed amount of December.
const std::array<QString, 6> Valores{QStringLiteral("DOT_INICIAL"),    QStringLiteral("DOT_ATUAL"),
                                     QStringLiteral("DEMP_ACUMULADA"), QStringLiteral("DLIQ_ACUMULADA"),
                                     QStringLiteral("DPAG_ACUMULADA"), QStringLiteral("RP_NAO_PROCESSADO")};

// criaLinhas fills these by position: six descriptive columns, fourteen amounts from DOT_INICIAL
// to SALARIO_EDUCACAO, then five texts. A column added here needs its value there too.
const QStringList Campos{QStringLiteral("SEQ"),
                         QStringLiteral("Nivel_1"),
                         QStringLiteral("Nivel_2"),
                         QStringLiteral("Nivel_3"),
                         QStringLiteral("codigo"),
                         QStringLiteral("Descricao"),
                         QStringLiteral("DOT_INICIAL"),
                         QStringLiteral("DOT_ATUAL"),
                         QStringLiteral("ACUMULADA"),
                         QStringLiteral("PERC1"),
                         QStringLiteral("PERC2"),
                         QStringLiteral("DEMP_ACUMULADA"),
                         QStringLiteral("DLIQ_ACUMULADA"),
                         QStringLiteral("DPAG_ACUMULADA"),
                         QStringLiteral("RP_NAO_PROCESSADO"),
                         QStringLiteral("VALOR"),
                         QStringLiteral("SALDO_BIMESTRE"),
                         QStringLiteral("CANCELADO_EXER"),
                         QStringLiteral("FUNDEB"),
                         QStringLiteral("SALARIO_EDUCACAO"),
                         QStringLiteral("Filtro"),
                         QStringLiteral("TIPO_RELATORIO"),
                         QStringLiteral("MES"),
                         QStringLiteral("LAYOUT_STN"),
                         QStringLiteral("TIPO_IMPRESSAO")};

// Names of layout components, not of fields; the constructor's print handler sets their weight.
const QStringList Montantes{QStringLiteral("DBDOT_INICIAL"), QStringLiteral("DBDOT_ATUAL"),
                            QStringLiteral("DBDEMP_ACUMULADA"), QStringLiteral("DBDLIQ_ACUMULADA"),
                            QStringLiteral("DBDPAG_ACUMULADA")};

// The position in Linhas is also the row in cdsGeral, because criaLinhas adds one row per entry in
// the same order: code 44 is row 12. The callers use the result without a test, so every code in
// Somas and calculos must exist in Linhas.
int linhaDe(int codigo)
{
    for (int i = 0; i < int(std::size(Linhas)); ++i)
        if (Linhas[i].codigo == codigo)
            return i;
    return -1;
}

// Every amount is stored with two decimals and as a Decimal, the type somaTitulos reads back.
QVariant decimal(const Decimal &d)
{
    return QVariant::fromValue(d.rescaled(2));
}

} // namespace

// Both pipelines have the same columns, but only CdsRel is given to the report; cdsGeral is the
// work table.
TDmDespesasEducacao::TDmDespesasEducacao(QObject *owner)
    : QObject(owner)
    , cdsGeral(QStringLiteral("cdsGeral"), Campos)
    , CdsRel(QStringLiteral("CdsRel"), Campos)
    , Relatorio(gerencial::LayoutGerencial(Chave))
{
    setObjectName(Chave);
    Relatorio.addPipeline(&CdsRel);
    // A heading prints bold, a computed line in the regular style.
    Relatorio.setBeforePrint(QStringLiteral("Detalhe"), [](report::PrintContext &ctx) {
        // Set on every row in both directions, since a weight left from a heading would carry on
        // to the computed line after it.
        const bool soma = ctx.fieldValue(QStringLiteral("Filtro")).toString() == u"SOMA";
        for (const QString &nome : Montantes + QStringList{QStringLiteral("DBDescricao")})
            if (report::Component *c = ctx.component(nome))
                c->font.bold = soma;
    });
}

TDmDespesasEducacao::~TDmDespesasEducacao() = default;

// Creates all rows before any amount is known, because the later steps only set values in existing
// rows.
void TDmDespesasEducacao::criaLinhas()
{
    cdsGeral.clear();
    const QVariant zero = decimal(Decimal());
    for (const Linha &l : Linhas) {
        // The first column, SEQ, stays without a value.
        QVariantList row{QVariant(), l.nivel1, l.nivel2, l.nivel3, l.codigo, texto(l.descricao)};
        // One zero per amount column. Lines and months that set no RP_NAO_PROCESSADO keep this
        // zero.
        for (int i = 0; i < 14; ++i)
            row << zero;
        // Filtro says whether the row is a heading ("SOMA") or computed ("SQL"); the print handler
        // reads it to choose the weight.
        row << (l.soma ? QStringLiteral("SOMA") : QStringLiteral("SQL")) << QString::fromLatin1(l.secao) << Tela.Mes
            << QStringLiteral("S") << QStringLiteral("1");
        cdsGeral.addRow(row);
    }
}

// Runs one query per computed line and writes the result to that line's row. Headings are left at
// zero for somaTitulos.
void TDmDespesasEducacao::calculaLinhas()
{
    // RP_NAO_PROCESSADO is set only for a period that ends in December. With 1000 committed, 800
    // liquidated and 700 paid it is (1000 - 700) - (800 - 700) = 200, the committed amount less
    // the liquidated one.
    const bool dezembro = Tela.DataFim.month() == 12;
    for (const Calculo &c : calculos()) {
        Condicao condicao;
        // Building the condition also collects its values, so this has to come before they are
        // handed to the dataset.
        const QString sql = consulta(condicao.monta(c), c.superavit);
        data::ClientDataSet cds;
        cds.setConnection(dm->Conexao);
        cds.setCommandText(sql);
        cds.params() = condicao.parametros;
        // The dates join the condition's values under names of their own, which cannot meet the
        // P1, P2 series.
        cds.params().set(QStringLiteral("DTINI"), Tela.DataIni).set(QStringLiteral("DTFIM"), Tela.DataFim);
        cds.open();
        // Reads the current row with no check for the end, which the query's single row allows.
        auto valor = [&cds](const char *campo) {
            return cds.fieldByName(QString::fromLatin1(campo)).asDecimal().rescaled(2);
        };
        const Decimal empenhado = valor("DEMP");
        const Decimal liquidado = valor("DLIQ");
        const Decimal pago = valor("DPAG");
        const int linha = linhaDe(c.codigo);
        cdsGeral.setValue(linha, Valores[0], decimal(valor("DOT_INICIAL")));
        cdsGeral.setValue(linha, Valores[1], decimal(valor("DOT_ATUAL")));
        cdsGeral.setValue(linha, Valores[2], decimal(empenhado));
        cdsGeral.setValue(linha, Valores[3], decimal(liquidado));
        cdsGeral.setValue(linha, Valores[4], decimal(pago));
        // What was committed and not yet liquidated at the year's end.
        if (dezembro && !c.superavit)
            cdsGeral.setValue(linha, Valores[5], decimal((empenhado - pago) - (liquidado - pago)));
        cds.close();
    }
}

// Has to follow calculaLinhas, since it adds the amounts stored there. All six amounts of a
// heading are summed, the not-processed one included.
void TDmDespesasEducacao::somaTitulos()
{
    // Every line's amounts as computed; headings add their lines' amounts.
    std::array<int, 6> campo{};
    for (size_t k = 0; k < Valores.size(); ++k)
        campo[k] = cdsGeral.fieldIndex(Valores[k]);
    // Moves the cursor of cdsGeral to the wanted row and leaves it there, so it must not be called
    // from within a loop over cdsGeral.
    auto montante = [this, &campo](int linha, size_t k) {
        cdsGeral.first();
        for (int i = 0; i < linha; ++i)
            cdsGeral.next();
        return cdsGeral.value(campo[k]).value<Decimal>();
    };
    for (const auto &s : Somas) {
        for (size_t k = 0; k < Valores.size(); ++k) {
            Decimal total;
            for (int parcela : s.parcelas)
                total += montante(linhaDe(parcela), k);
            cdsGeral.setValue(linhaDe(s.codigo), Valores[k], decimal(total));
        }
    }
}

// Returns a message when the period is missing or reversed, a blank when the layout does not load,
// and an empty text when the report is ready. A period of a single day is accepted.
QString TDmDespesasEducacao::monta()
{
    CdsRel.clear();
    if (!Tela.DataIni.isValid() || !Tela.DataFim.isValid() || Tela.DataIni > Tela.DataFim)
        return texto("Selecione o mês!");
    criaLinhas();
    calculaLinhas();
    somaTitulos();

    if (!gerencial::CarregaLayoutPadrao(Chave, Relatorio))
        return QStringLiteral(" ");

    // The rows are sorted in a copy; cdsGeral keeps the order of Linhas, which linhaDe depends on.
    std::vector<QVariantList> linhas;
    for (cdsGeral.first(); !cdsGeral.eof(); cdsGeral.next()) {
        QVariantList row;
        for (int i = 0; i < Campos.size(); ++i)
            row << cdsGeral.value(i);
        linhas.push_back(row);
    }
    const int codigo = cdsGeral.fieldIndex(QStringLiteral("codigo"));
    // Linhas already lists its codes in rising order, so the sort changes nothing now; a line
    // added out of place would still print by its code.
    std::stable_sort(linhas.begin(), linhas.end(), [codigo](const QVariantList &a, const QVariantList &b) {
        return a[codigo].toInt() < b[codigo].toInt();
    });
    // The rows are moved out, so linhas must not be read after this.
    for (QVariantList &row : linhas)
        CdsRel.addRow(std::move(row));

    gerencial::PreparaCabecalho(Relatorio, m_cabecalho, 0);
    // The period is appended to the title's own text; a layout without this component prints
    // without it.
    if (report::Component *titulo = Relatorio.component(QStringLiteral("TITA")))
        titulo->text += QStringLiteral("                  ") + texto("PERÍODO: ") + Tela.PeriodoRel;
    return QString();
}

// monta has finished, with CdsRel filled or a refusal in hand, before the printing helper begins.
report::ReportOutcome TDmDespesasEducacao::Imprimir(const QString &arquivoPdf, QWidget *parent)
{
    return gerencial::ImprimeMontado(monta(), Relatorio, arquivoPdf, parent);
}

} // namespace kvo
