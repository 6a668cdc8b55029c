// Writers of the tender group: tenders, invited suppliers, publications,
// items or lots, participants and (2013 layout) their certificates, the
// bidders' prices and the procurements without tender.

#include "filegen/escritores/Licitacoes.h"

#include "core/Formatacao.h"
#include "filegen/Escritor.h"
#include "filegen/GeracaoMensal.h"
#include "filegen/LeiauteRegistro.h"
#include "filegen/escritores/Registros.h"

#include <utility>

namespace kvo::filegen {

namespace licitacoes {

// Compares the stored text as it is, without trimming it or changing its case, and picks the code
// column by the layout: CON4 gives 22 in the 2019 layout and 1 in the 2013 one. A value outside
// the table gives an empty string, which escritorLicitaca takes as the sign to list an error.
QString codigoModalidade(const QString &modlic, Leiaute leiaute)
{
    // Several rows may share a code: CCO2 and CCO5 are both 23 in the 2019 layout but 5 and 6 in
    // the 2013 one, so a printed code does not lead back to one MODLIC value.
    struct Modalidade
    {
        const char16_t *modlic, *l2019, *l2013;
    };
    static const Modalidade tabela[] = {
        {u"CCO2", u"23", u"5"},  {u"TOM3", u"24", u"10"}, {u"CON4", u"22", u"1"},  {u"CCO5", u"23", u"6"},
        {u"TOM6", u"24", u"12"}, {u"CON7", u"22", u"2"},  {u"PP01", u"14", u"14"}, {u"PE01", u"15", u"15"},
    };
    for (const Modalidade &m : tabela)
        if (modlic == m.modlic)
            return QString::fromUtf16(leiaute == Leiaute::L2019 ? m.l2019 : m.l2013);
    return {};
}

// Outer blanks are dropped, but case and spelling must match exactly, and the texts compared here
// have no cedilla or accents. An unknown text gives an empty string and not a default, so that the
// caller can list it. The codes have one character, as the field at position 521 needs.
QString codigoJulgamento(const QString &discr7)
{
    const QString t = discr7.trimmed();
    if (t == u"Menor Preco Unitario")
        return QStringLiteral("3");
    if (t == u"Menor Preco Global")
        return QStringLiteral("2");
    if (t == u"Melhor Tecnica")
        return QStringLiteral("4");
    if (t == u"Tecnica e Preco")
        return QStringLiteral("7");
    return {};
}

// Compares the trimmed text with its accents and case. Unlike codigoJulgamento it has a fallback,
// so its result is not empty for any input.
QString codigoRegime(const QString &tipoExecucao)
{
    const QString t = tipoExecucao.trimmed();
    if (t == u"Empreitada Integral")
        return QStringLiteral("2");
    if (t == u"Empreitada por Preço Global")
        return QStringLiteral("4");
    if (t == u"Empreitada por Preço Unitário")
        return QStringLiteral("5");
    if (t == u"Tarefa")
        return QStringLiteral("6");
    // This is the one code here with two characters, while the record has room for one;
    // escritorLicitaca tests the length for that reason.
    if (t == u"Contratação Integrada (RDC)")
        return QStringLiteral("10");
    // A blank or unknown text ends here too, so a tender whose items give no regime goes out with
    // 9 and without an error.
    return QStringLiteral("9");
}

// Joins the year with the month padded to two digits: 2019 and 3 give 201903. The width of six
// matches the field made by anoMesCampo.
QString anoMes(const QString &ano, const QString &mes)
{
    // Without a year the month is not looked at, so a missing date leaves the field empty and not
    // a lone month in it.
    if (ano.trimmed().isEmpty())
        return {};
    return ano.trimmed() + ZerosEsquerda(mes.trimmed(), 2);
}

// Tells whether a legal basis is already in its final form, so that baseLegalDispensa does not
// convert it a second time. 24IV, 25 and 25II pass; 24, 24A and an empty text do not.
bool baseLegalFinal(const QString &base)
{
    // The codes CodigoBaseLegal gives: article 24 with its clause in Roman
    // numerals, article 25 with or without one, and article 141.
    const QString b = Maiusculas(base.trimmed());
    // Article 25 may stand without a clause, so it is accepted here, before the length test below
    // would refuse it.
    if (b == u"141" || b == u"25")
        return true;
    // A bare 24 stops here because it is shorter than three characters: article 24 needs its
    // clause.
    if (b.size() < 3 || !(b.startsWith(u"24") || b.startsWith(u"25")))
        return false;
    // Starts after the two digits of the article. It checks the letters and not whether they form
    // a proper numeral, so 24IIII passes too.
    for (qsizetype i = 2; i < b.size(); ++i)
        if (b[i] != u'I' && b[i] != u'V' && b[i] != u'X')
            return false;
    return true;
}

// Decides by the source table as well as by the text: a row from DESPES keeps its basis as stored,
// even when baseLegalFinal would refuse it. From the other sources a final code is kept, and for
// the rest the first two characters are handed to CodigoBaseLegal.
QString baseLegalDispensa(const QString &fonte, const QString &base)
{
    if (fonte.trimmed() == u"DESPES" || baseLegalFinal(base))
        return base.trimmed();
    return GeracaoMensal::CodigoBaseLegal(base.left(2));
}

// Passes the number through an integer, which drops leading zeros: in the 2019 layout both 5 and
// 05 give 5. An empty result tells escritorDispensa to list the error.
QString modalidadeDispensa(const QString &modalidade, Leiaute leiaute)
{
    const QString m = modalidade.trimmed();
    // Comparing the text with its own digits refuses mixed text such as 5A, where taking the
    // digits alone would turn it into a valid 5.
    if (m.isEmpty() || SoNumeros(m) != m)
        return {};
    return QString::number(ZerosEsquerda(m, leiaute == Leiaute::L2019 ? 2 : 1).toInt());
}

} // namespace licitacoes

namespace {

using namespace licitacoes;

// Goes with an invalid supplier number in ConvLict.txt and in Dispensa.TXT.
const QString SolucaoFornecedores =
    QStringLiteral("INFORME NO MODULO CONTAS MENU \"CADASTRO AUXILIARES\" - \"FORNECEDORES");
// Goes with an invalid participant number in PartLic.txt.
const QString SolucaoParticipantes =
    QStringLiteral("INFORME NO MODULO CONTAS MENU \"CADASTRO AUXILIARES\" - \"FORNECEDORES\" ");
// Goes with a waiver whose supplier has no digits in the tax number or has not been given at all.
const QString SolucaoFornecedorDispensa =
    QStringLiteral("INFORME NO MODULO CONTAS MENU \"CADASTRO AUXILIARES\" - \"FORNECEDORES OU INFORME FORNECEDOR "
                   "PARA A LICITAÇÃO.");
// Serves both faults of the responsible person's CPF, the empty and the invalid one.
const QString SolucaoResponsavelDispensa =
    QStringLiteral("INFORME NO MODULO CONTAS MENU \"CADASTRO AUXILIARES\" - \"FORNECEDORES OU INFORME O CPF DO "
                   "PARECER PARA A LICITAÇÃO.");

// Category of the tender group's broken rules in the error list.
constexpr int CategoriaLicitacoes = 19;
// Used for the participants' invalid tax numbers in PartLic.txt; the other errors of this group go
// under CategoriaLicitacoes.
constexpr int CategoriaParticipantes = 45;

// The value comes from the run and not from the row, so the queries need no column for it. The
// position is a parameter because the unit opens some records and follows the 36 characters of the
// tender's number, at 37, in others.
CampoRegistro unidade(int posicao)
{
    return {posicao, 4, QStringLiteral("unidade gestora"), execucao(ValorExecucao::Unidade), fmt::numerosDireita};
}

// Reads the alias NUMLIC, which the queries fill through colunaNumero, so this is the number
// chosen on the form and not the key that joins the tables.
CampoRegistro numeroLicitacao(int posicao)
{
    return {posicao, 36, QStringLiteral("número da licitação"), coluna(QStringLiteral("NUMLIC")), fmt::umaLinha};
}

// Prints the variable ANOMES and not a column: a writer using this field must define the variable
// for each row, as defineAnoMes does. The description is a parameter because the files take the
// month from different dates.
CampoRegistro anoMesCampo(int posicao, const QString &conteudo)
{
    return {posicao, 6, conteudo, variavel(QStringLiteral("ANOMES")), fmt::numerosDireita};
}

// Positions count from 1 and each field starts where the one before it ends: the object at 147 has
// 300 characters, so the next field starts at 447. The last position, 606, is also the length
// given above the fields. A change of one width must move the fields after it. CACHE, CACHE1,
// REGIME and PROCESSO are variables that escritorLicitaca looks up by these same names.
LeiauteRegistro registroLicitaca(Leiaute leiaute)
{
    // The layouts differ in the 16 characters at 483 alone: the 2019 one prints a column of the
    // query, the 2013 one a variable put together for each row.
    const bool l2019 = leiaute == Leiaute::L2019;
    return {
        QStringLiteral("Licitaca.txt"),
        leiaute,
        606,
        {
            unidade(1),
            {5, 36, QStringLiteral("número da licitação"), coluna(QStringLiteral("NUMLIC")), fmt::umaLinha},
            {41, 8, QStringLiteral("primeira publicação"), coluna(QStringLiteral("DTPUBL")), fmt::data},
            {49, 8, QStringLiteral("brancos"), brancos()},
            {57, 40, QStringLiteral("veículo de imprensa"), coluna(QStringLiteral("IMPRENSA")), fmt::umaLinha},
            {97, 50, QStringLiteral("brancos"), brancos()},
            {147, 300, QStringLiteral("objeto"), coluna(QStringLiteral("DISCR")), fmt::umaLinha},
            {447, 16, QStringLiteral("brancos"), brancos()},
            {463, 2, QStringLiteral("modalidade"), variavel(QStringLiteral("CACHE")), fmt::numerosDireita},
            {465, 18, QStringLiteral("brancos"), brancos()},
            l2019 ? CampoRegistro{483, 16, QStringLiteral("máscara da modalidade"), coluna(QStringLiteral("MASCMOD")),
                                  fmt::umaLinha}
                  : CampoRegistro{483, 16, QStringLiteral("número do processo"), variavel(QStringLiteral("PROCESSO"))},
            anoMesCampo(499, QStringLiteral("ano e mês do encerramento")),
            {505, 16, QStringLiteral("valor"), coluna(QStringLiteral("VALOR")), fmt::valor},
            {521, 1, QStringLiteral("julgamento"), variavel(QStringLiteral("CACHE1"))},
            {522, 1, QStringLiteral("regime de execução"), variavel(QStringLiteral("REGIME"))},
            {523, 1, QStringLiteral("parecer prévio"), coluna(QStringLiteral("PARECERPREVIO"))},
            {524, 16, QStringLiteral("brancos"), brancos()},
            {540, 8, QStringLiteral("homologação"), coluna(QStringLiteral("DTHOM")), fmt::data},
            {548, 50, QStringLiteral("brancos"), brancos()},
            {598, 8, QStringLiteral("realização"), coluna(QStringLiteral("DTREAL")), fmt::data},
            {606, 1, QStringLiteral("tipo de homologação"), coluna(QStringLiteral("TIPO_HOMOLOGACAO")),
             fmt::numerosDireita},
        }};
}

// INSMF feeds two neighbouring fields, first to tell the type of person and then for its digits.
// The year and month start at 114 and take six characters, which ends the line at 119.
LeiauteRegistro registroConvLict(Leiaute leiaute)
{
    return {QStringLiteral("ConvLict.txt"),
            leiaute,
            119,
            {
                numeroLicitacao(1),
                unidade(37),
                {41, 1, QStringLiteral("tipo de pessoa"), coluna(QStringLiteral("INSMF")), fmt::tipoPessoa},
                {42, 14, QStringLiteral("CPF/CNPJ do fornecedor"), coluna(QStringLiteral("INSMF")), fmt::soNumeros},
                {56, 50, QStringLiteral("nome do fornecedor"), coluna(QStringLiteral("NOME")), fmt::umaLinhaLimpo},
                {106, 8, QStringLiteral("primeira publicação"), coluna(QStringLiteral("DTPUB")), fmt::data},
                anoMesCampo(114, QStringLiteral("ano e mês da licitação")),
            }};
}

// The line number is the column SEQUENCIA, counted by the query itself, so the writer keeps no
// counter between rows. It has room for six digits.
LeiauteRegistro registroPubLic(Leiaute leiaute)
{
    return {QStringLiteral("PubLic.txt"),
            leiaute,
            110,
            {
                numeroLicitacao(1),
                unidade(37),
                {41, 8, QStringLiteral("data da publicação"), coluna(QStringLiteral("DTPUB")), fmt::data},
                {49, 6, QStringLiteral("número da linha"), coluna(QStringLiteral("SEQUENCIA")), fmt::numerosDireita},
                {55, 50, QStringLiteral("veículo"), coluna(QStringLiteral("TIPOPUBL")), fmt::umaLinhaLimpo},
                anoMesCampo(105, QStringLiteral("ano e mês da publicação")),
            }};
}

// One record serves both items and lots, and the query gives the two the same column names. For a
// lot the unit of supply comes empty. The last field starts at 137 with three characters, ending
// the line at 139.
LeiauteRegistro registroItemLic(Leiaute leiaute)
{
    return {
        QStringLiteral("ItemLic.txt"),
        leiaute,
        139,
        {
            unidade(1),
            {5, 36, QStringLiteral("número da licitação"), coluna(QStringLiteral("NUMLIC")), fmt::umaLinha},
            {41, 6, QStringLiteral("item ou lote"), coluna(QStringLiteral("ITEM")), fmt::numerosDireita},
            {47, 60, QStringLiteral("descrição"), coluna(QStringLiteral("DISC1")), fmt::umaLinhaLimpo},
            {107, 8, QStringLiteral("encerramento"), coluna(QStringLiteral("DTENC")), fmt::data},
            {115, 16, QStringLiteral("quantidade"), coluna(QStringLiteral("QUAN1")), fmt::valor},
            anoMesCampo(131, QStringLiteral("ano e mês do encerramento")),
            {137, 3, QStringLiteral("unidade de fornecimento"), coluna(QStringLiteral("UNID1")), fmt::umaLinhaLimpo},
        }};
}

// The variable CACHE holds the S or N that escritorPartLic derives from the participant's STATUS.
// The type of participation is a column, but the query gives it a constant value.
LeiauteRegistro registroPartLic(Leiaute leiaute)
{
    return {QStringLiteral("PartLic.txt"),
            leiaute,
            127,
            {
                numeroLicitacao(1),
                unidade(37),
                {41, 1, QStringLiteral("tipo de pessoa"), coluna(QStringLiteral("INSMF")), fmt::tipoPessoa},
                {42, 14, QStringLiteral("CPF/CNPJ do participante"), coluna(QStringLiteral("INSMF")), fmt::soNumeros},
                {56, 1, QStringLiteral("tipo de participação"), coluna(QStringLiteral("PARTC")), fmt::numerosDireita},
                {57, 50, QStringLiteral("nome do participante"), coluna(QStringLiteral("NOME")), fmt::umaLinhaLimpo},
                {107, 14, QStringLiteral("brancos"), brancos()},
                anoMesCampo(121, QStringLiteral("ano e mês da licitação")),
                {127, 1, QStringLiteral("habilitado"), variavel(QStringLiteral("CACHE"))},
            }};
}

// Takes no layout because the file exists in the 2013 one alone. One line describes one
// certificate, so a participant's tax number may repeat on several lines.
LeiauteRegistro registroCpartLic()
{
    return {QStringLiteral("CpartLic.txt"),
            Leiaute::L2013,
            150,
            {
                numeroLicitacao(1),
                unidade(37),
                {41, 14, QStringLiteral("CPF/CNPJ do participante"), coluna(QStringLiteral("INSMF")), fmt::soNumeros},
                {55, 2, QStringLiteral("tipo de certidão"), coluna(QStringLiteral("CODCERT")), fmt::umaLinha},
                {57, 8, QStringLiteral("emissão"), coluna(QStringLiteral("DATAEMI")), fmt::data},
                {65, 36, QStringLiteral("número da certidão"), coluna(QStringLiteral("NUMCERT")), fmt::umaLinha},
                {101, 8, QStringLiteral("validade"), coluna(QStringLiteral("DATAVALID")), fmt::data},
                anoMesCampo(109, QStringLiteral("ano e mês da licitação")),
                {115, 36, QStringLiteral("descrição da certidão"), coluna(QStringLiteral("DESCRICAO")), fmt::umaLinha},
            }};
}

// The bid's situation has no conversion of its own, since the query already reduces it to one of
// the characters 1, 2, 4 or 6. The price at 100 takes 16 characters, up to 115.
LeiauteRegistro registroCotacao(Leiaute leiaute)
{
    return {QStringLiteral("Cotacao.txt"),
            leiaute,
            115,
            {
                numeroLicitacao(1),
                unidade(37),
                {41, 14, QStringLiteral("CPF/CNPJ do licitante"), coluna(QStringLiteral("INSMF")), fmt::soNumeros},
                {55, 6, QStringLiteral("item"), coluna(QStringLiteral("ITEM")), fmt::numerosDireita},
                {61, 32, QStringLiteral("brancos"), brancos()},
                {93, 1, QStringLiteral("situação do lance"), coluna(QStringLiteral("STATUS"))},
                anoMesCampo(94, QStringLiteral("ano e mês da licitação")),
                {100, 16, QStringLiteral("preço unitário final"), coluna(QStringLiteral("VAUN1")), fmt::valor},
            }};
}

// Dispensa.TXT: the 2013 layout writes the number as stored, leaves the
// responsible person's second pair out and has a one-character modality.
LeiauteRegistro registroDispensa(Leiaute leiaute)
{
    // The record is put together in pieces because the layouts differ in two places, at 187 and at
    // 381. Both branches of each choice must fill the same width, so that the common fields after
    // them keep their positions.
    const bool l2019 = leiaute == Leiaute::L2019;
    // This field and the next are patterns with position 0, which is not a place in the line; they
    // must go through the function below before they are used.
    const CampoRegistro cpf{0, 14, QStringLiteral("CPF do responsável"), coluna(QStringLiteral("CPF_RESP")),
                            fmt::soNumeros};
    const CampoRegistro mandato{0, 8, QStringLiteral("início do mandato"), execucao(ValorExecucao::InicioMandato),
                                fmt::soNumeros};
    // Takes the field by value, so the pattern stays unchanged and can be placed again at another
    // position.
    auto em = [](CampoRegistro c, int posicao) {
        c.posicao = posicao;
        return c;
    };
    // These fields are the same in both layouts and end at position 186.
    LeiauteRegistro r{
        QStringLiteral("Dispensa.TXT"),
        leiaute,
        450,
        {
            unidade(1),
            {5, 16, QStringLiteral("número da dispensa"), variavel(QStringLiteral("NUMDISP")), fmt::umaLinha},
            {21, 8, QStringLiteral("publicação"), coluna(QStringLiteral("DT_PUBL")), fmt::data},
            {29, 14, QStringLiteral("CPF/CNPJ do fornecedor"), coluna(QStringLiteral("INSMF")), fmt::soNumeros},
            {43, 120, QStringLiteral("veículo de publicação"), coluna(QStringLiteral("VEIC_PUBL")), fmt::umaLinha},
            em(cpf, 163),
            em(mandato, 177),
            {185, 2, QStringLiteral("\"1\""), fixo(QStringLiteral("1"))},
        }};
    // The second pair takes 14 + 8 + 2 characters from 187 to 210, and two blanks complete it to
    // 212.
    if (l2019) {
        r.campos.push_back(em(cpf, 187));
        r.campos.push_back(em(mandato, 201));
        r.campos.push_back({209, 2, QStringLiteral("\"1\""), fixo(QStringLiteral("1"))});
        r.campos.push_back({211, 2, QStringLiteral("brancos"), brancos()});
    } else {
        // 26 blanks stand for the 24 characters of the pair and its two blanks, so the object
        // starts at 213 in this layout too.
        r.campos.push_back({187, 26, QStringLiteral("brancos"), brancos()});
    }
    // Here ANOMES is a column made by the query, not a variable as in the group's other records.
    // BASE_LEGAL is a variable that shares its name with the raw column it is worked out from.
    const std::vector<CampoRegistro> resto{
        {213, 100, QStringLiteral("objeto"), coluna(QStringLiteral("OBJETO")), fmt::umaLinhaLimpo},
        {313, 16, QStringLiteral("valor"), coluna(QStringLiteral("VALOR")), fmt::valor},
        {329, 16, QStringLiteral("fundamento legal"), variavel(QStringLiteral("BASE_LEGAL"))},
        {345, 30, QStringLiteral("brancos"), brancos()},
        {375, 6, QStringLiteral("ano e mês"), coluna(QStringLiteral("ANOMES")), fmt::umaLinha},
    };
    r.campos.insert(r.campos.end(), resto.begin(), resto.end());
    // Either one field of two characters or one character and a blank: both ways end at 382.
    if (l2019) {
        r.campos.push_back({381, 2, QStringLiteral("modalidade"), variavel(QStringLiteral("MODALIDADE"))});
    } else {
        r.campos.push_back({381, 1, QStringLiteral("modalidade"), variavel(QStringLiteral("MODALIDADE"))});
        r.campos.push_back({382, 1, QStringLiteral("brancos"), brancos()});
    }
    // The same rectification date fills two neighbouring fields, at 434 and 442. The type of
    // person comes last, at 450, taken from the same INSMF as the digits at 29.
    const std::vector<CampoRegistro> fim{
        {383, 50, QStringLiteral("nome do fornecedor"), coluna(QStringLiteral("NOME")), fmt::umaLinha},
        {433, 1, QStringLiteral("\"5\""), fixo(QStringLiteral("5"))},
        {434, 8, QStringLiteral("retificação"), coluna(QStringLiteral("DT_RETIF")), fmt::data},
        {442, 8, QStringLiteral("retificação"), coluna(QStringLiteral("DT_RETIF")), fmt::data},
        {450, 1, QStringLiteral("tipo de pessoa"), coluna(QStringLiteral("INSMF")), fmt::tipoPessoa},
    };
    r.campos.insert(r.campos.end(), fim.begin(), fim.end());
    return r;
}

// ---------------------------------------------------------------------------
// The writers

// The tender's column that numbers it, as the form chose.
QString colunaNumero(const ContextoGeracao &c, const QString &alias)
{
    // A choice other than Processo falls to PROCLIC. The queries select the result AS NUMLIC, so
    // NUMLIC read from a row is this printed number, while inside the joins NUMLIC is still the
    // tender's key.
    return alias + (c.filtro._CampoLicit == CampoLicitacao::Processo ? QStringLiteral(".PROCESSO")
                                                                     : QStringLiteral(".PROCLIC"));
}

// Builds a subquery for use as one column of a larger SELECT; the alias must name a table with
// NUMLIC in that query. First means the lowest SEQ, not the earliest date, and a tender without
// publications gives NULL. Asking for the date and the vehicle in two calls follows the same order
// both times.
QString primeiraPublicacao(const QString &alias, const QString &coluna)
{
    return QStringLiteral("(SELECT FIRST 1 P.%2 FROM PUBLICLIC P WHERE P.NUMLIC = %1.NUMLIC ORDER BY P.SEQ)")
        .arg(alias, coluna);
}

// Every file of the group prints the year and month of one of its dates.
struct EscritorLicitacoes
{
    // Filled by the writer functions below and then moved out of this holder, which lives no
    // longer than the building of one writer.
    Escritor e;
    // Must stay declared after the writer: members are built in the order of their declaration,
    // and this one is obtained from it.
    Variavel anoMes;

    // The record is moved into the writer first; the variable is then asked for under the name
    // that anoMesCampo uses.
    explicit EscritorLicitacoes(LeiauteRegistro r)
        : e(std::move(r))
        , anoMes(e.variavel(QStringLiteral("ANOMES")))
    {}
};

// Needs the columns ANO and MES in the row, so a query whose writer uses this must give both
// aliases, whichever date they come from.
void defineAnoMes(LinhaGeracao &l, Variavel v)
{
    l.define(v, anoMes(l.texto(QStringLiteral("ANO")), l.texto(QStringLiteral("MES"))));
}

// Finishes a writer whose rows need no other work than the year and month. The query must already
// be set, since the holder is taken over and its writer handed back.
Escritor soAnoMes(EscritorLicitacoes w)
{
    // Copied out so that the lambda holds the variable itself and not a reference to the local
    // holder, which is gone when the rows are read.
    const Variavel v = w.anoMes;
    w.e.porLinha = [v](LinhaGeracao &l) {
        defineAnoMes(l, v);
        return true;
    };
    // The move is written out because a member of a local object is not moved by a plain return.
    return std::move(w.e);
}

// Gives the tenders homologated in the period, leaving out the modalities DIS1 and INE9, which
// escritorDispensa reports. The period is tested on DTHOM, but the printed year and month come
// from DTENC, so the two may name different months.
Escritor escritorLicitaca(Leiaute leiaute)
{
    EscritorLicitacoes w{registroLicitaca(leiaute)};
    const bool l2019 = leiaute == Leiaute::L2019;
    // CADPRO has many rows for one tender, and the inner DISTINCT cuts them to one for each cost
    // centre before the sum. With three rows of one centre and two of another, each centre quoted
    // at 100, it leaves two rows and a total of 200; without it the total would be 500. The
    // company test in WHERE also drops rows that have no cost centre, in spite of the LEFT JOIN.
    w.e.consulta = [l2019](const ContextoGeracao &c) {
        // The same list serves the outer SELECT and its GROUP BY, so a column added here is
        // grouped at once but must also be given by the inner SELECT. MASCMOD is in both places
        // for the 2019 layout alone.
        const QString colunas =
            QStringLiteral("NUMLIC, MODLIC, DISCR7, DTENC, PARECERPREVIO, TIPOEXECUCAO, DTPUBL, IMPRENSA, NROPUBL, "
                           "DISCR, NUMPRO, ") +
            (l2019 ? QStringLiteral("MASCMOD, ") : QString()) +
            QStringLiteral("ANO, MES, DTHOM, DATAE, DTREAL, TIPO_HOMOLOGACAO");
        // The cost centre stays in the inner rows, so that two cost centres
        // with the same quoted total are both summed.
        return QStringLiteral("SELECT ") + colunas + QStringLiteral(", SUM(VALOR) AS VALOR FROM (SELECT DISTINCT ") +
               colunaNumero(c, QStringLiteral("A")) +
               QStringLiteral(" AS NUMLIC, A.MODLIC, A.DISCR7, A.DTENC, "
                              "CASE WHEN EXISTS (SELECT 1 FROM PARECERLIC PL WHERE PL.NUMLIC = A.NUMLIC AND "
                              "PL.PARECER IN ('E', 'J', 'O')) THEN '1' ELSE '2' END AS PARECERPREVIO, "
                              "(SELECT FIRST 1 X.TIPOEXECUCAO FROM CADPROLIC X WHERE X.NUMLIC = A.NUMLIC AND "
                              "X.TIPOEXECUCAO IS NOT NULL ORDER BY X.ITEM) AS TIPOEXECUCAO, ") +
               primeiraPublicacao(QStringLiteral("A"), QStringLiteral("DTPUB")) +
               QStringLiteral(" AS DTPUBL, (SELECT FIRST 1 SUBSTRING(F.NOMFOR_FANT FROM 1 FOR 50) FROM PUBLICLIC P "
                              "LEFT JOIN DESFOR F ON F.CODIF = P.CODIF WHERE P.NUMLIC = A.NUMLIC ORDER BY P.SEQ) AS "
                              "IMPRENSA, A.NROPUBL, A.DISCR, A.NUMPRO, ") +
               (l2019 ? QStringLiteral("A.MASCMOD, ") : QString()) +
               QStringLiteral(
                   "EXTRACT(YEAR FROM A.DTENC) AS ANO, EXTRACT(MONTH FROM A.DTENC) AS MES, A.DTHOM, "
                   "A.DATAE, A.DTREAL, CASE A.COMP WHEN '4' THEN '2' WHEN '5' THEN '3' ELSE '1' END AS "
                   "TIPO_HOMOLOGACAO, B.CODCCUSTO, COALESCE((SELECT SUM(IC.VALTOT) FROM ICADORC_COT IC "
                   "INNER JOIN ICADORC IO ON IO.ID_CADORC = IC.ID_CADORC AND IO.ITEM = IC.ITEM "
                   "INNER JOIN CADORC O ON O.ID_CADORC = IC.ID_CADORC "
                   "WHERE O.NUMLIC = B.NUMLIC AND IO.CODCCUSTO = B.CODCCUSTO AND O.LIBERADO_TELA = 'L' "
                   "AND COALESCE(IC.FLG_ACEITO, 'S') = 'S'), 0) AS VALOR "
                   "FROM CADPRO B INNER JOIN CADLIC A ON A.NUMLIC = B.NUMLIC "
                   "LEFT JOIN CENTROCUSTO C ON C.CODCCUSTO = B.CODCCUSTO "
                   "WHERE A.MODLIC NOT IN ('DIS1', 'INE9') AND A.DTADJ IS NOT NULL AND C.EMPRESA = :EMPRESA") +
               c.condicaoDestino(QStringLiteral("C")) +
               QStringLiteral(" AND A.DTHOM BETWEEN :INICIO AND :FIM) T GROUP BY ") + colunas +
               QStringLiteral(" ORDER BY 1");
    };
    // The variables are taken while the writer is being built, and the lambda below keeps copies
    // of them. The names must be those of the record.
    const Variavel modalidade = w.e.variavel(QStringLiteral("CACHE"));
    const Variavel julgamento = w.e.variavel(QStringLiteral("CACHE1"));
    const Variavel regime = w.e.variavel(QStringLiteral("REGIME"));
    // The 2019 record has no such field, so an empty variable takes its place; the test on l2019
    // further down keeps it from being defined.
    const Variavel processo = l2019 ? Variavel{} : w.e.variavel(QStringLiteral("PROCESSO"));
    const Variavel vAnoMes = w.anoMes;
    // Captures by value because the writer, with this function inside it, outlives the call that
    // builds it.
    w.e.porLinha = [=](LinhaGeracao &l) {
        // The printed number also identifies the tender in the errors below.
        const QString numero = l.texto(QStringLiteral("NUMLIC"));
        // An unknown value leaves its field empty with its error.
        const QString modlic = l.texto(QStringLiteral("MODLIC"));
        // The three codes are worked out one after the other and no error ends the row, so a
        // tender with several unknown values lists them all in one run.
        const QString codigo = codigoModalidade(modlic, leiaute);
        if (codigo.isEmpty())
            l.erro(CategoriaLicitacoes, numero,
                   QStringLiteral("MODALIDADE DA LICITAÇÃO NÃO PREVISTA PELO TRIBUNAL (") + modlic + u')',
                   QStringLiteral("INFORME NO MODULO COMPRAS A MODALIDADE DA LICITAÇÃO"));
        l.define(modalidade, codigo);
        const QString tipoJulgamento = l.texto(QStringLiteral("DISCR7"));
        const QString codigoJulg = codigoJulgamento(tipoJulgamento);
        // A blank type of judgement gives an empty code as well, so it is listed here with nothing
        // between the parentheses.
        if (codigoJulg.isEmpty())
            l.erro(CategoriaLicitacoes, numero,
                   QStringLiteral("TIPO DE JULGAMENTO NÃO PREVISTO PELO TRIBUNAL (") + tipoJulgamento.trimmed() + u')',
                   QStringLiteral("INFORME NO MODULO COMPRAS O TIPO DE JULGAMENTO DA LICITAÇÃO"));
        l.define(julgamento, codigoJulg);
        // The court's field has one character: a two-digit regime is not
        // cut to its first digit.
        const QString tipoExecucao = l.texto(QStringLiteral("TIPOEXECUCAO"));
        const QString codigoReg = codigoRegime(tipoExecucao);
        // Of the codes codigoRegime gives, 10 alone fails this test. An unknown regime has already
        // become 9 and passes without an error.
        if (codigoReg.size() > 1)
            l.erro(CategoriaLicitacoes, numero,
                   QStringLiteral("REGIME DE EXECUÇÃO SEM CÓDIGO DE UM CARACTERE NO LEIAUTE DO TRIBUNAL (") +
                       tipoExecucao.trimmed() + u')',
                   QStringLiteral("INFORME NO MODULO COMPRAS OUTRO REGIME DE EXECUÇÃO OU ENVIE A LICITAÇÃO "
                                  "DIRETAMENTE AO TRIBUNAL"));
        // The value that was refused leaves the field empty, matching the error just listed.
        l.define(regime, codigoReg.size() > 1 ? QString() : codigoReg);
        // Joins the process number with the year of DTENC: 12 and 2019 give 12/2019, within the
        // field's 16 characters.
        if (!l2019)
            l.define(processo,
                     LimpaTextoArquivo(l.texto(QStringLiteral("NUMPRO"))) + u'/' + l.texto(QStringLiteral("ANO")));
        defineAnoMes(l, vAnoMes);
        return true;
    };
    return std::move(w.e);
}

// A tax number the court refuses is listed; the line goes all the same.
Escritor validaFornecedor(EscritorLicitacoes w, int categoria, const QString &solucao)
{
    // Finishes a writer as soAnoMes does, with a check of the tax number added. The query must
    // give INSMF and CODIF besides ANO and MES.
    const Variavel v = w.anoMes;
    w.e.porLinha = [v, categoria, solucao](LinhaGeracao &l) {
        // The error is filed under the supplier's code and not the tender's number, since it is
        // the supplier's record that has to be corrected. A supplier present in several tenders is
        // checked in each of its rows.
        if (!ValidaCPFCNPJ(l.texto(QStringLiteral("INSMF")))) {
            const QString codigo = l.texto(QStringLiteral("CODIF"));
            l.erro(categoria, codigo, QStringLiteral("CPF/CNPJ INVALIDO (COD. ") + codigo + u')', solucao);
        }
        defineAnoMes(l, v);
        return true;
    };
    return std::move(w.e);
}

// Takes the invited suppliers from the CADPRO rows of adjudicated tenders, with DISTINCT folding a
// supplier's many items. The period is tested on DTENC, while the year and month come from DATAE.
Escritor escritorConvLict(Leiaute leiaute)
{
    EscritorLicitacoes w{registroConvLict(leiaute)};
    // Rows whose cost centre has no company are accepted here, unlike in the query of
    // escritorLicitaca. The final order goes by column position, 8 being CODIF, so a column put in
    // before it would change the order without an error.
    w.e.consulta = [](const ContextoGeracao &c) {
        return QStringLiteral("SELECT DISTINCT ") + colunaNumero(c, QStringLiteral("L")) +
               QStringLiteral(" AS NUMLIC, F.INSMF, F.NOME, ") +
               primeiraPublicacao(QStringLiteral("L"), QStringLiteral("DTPUB")) +
               QStringLiteral(" AS DTPUB, D.EMPRESA, EXTRACT(YEAR FROM L.DATAE) AS ANO, EXTRACT(MONTH FROM L.DATAE) "
                              "AS MES, F.CODIF FROM CADPRO B INNER JOIN CADEST E ON E.CADPRO = B.CADPRO "
                              "INNER JOIN DESFOR F ON F.CODIF = B.CODIF INNER JOIN CADLIC L ON L.NUMLIC = B.NUMLIC "
                              "LEFT JOIN DESDIS D ON D.FICHA = B.FICHA "
                              "LEFT JOIN CENTROCUSTO C ON C.CODCCUSTO = B.CODCCUSTO "
                              "WHERE (C.EMPRESA = :EMPRESA OR C.EMPRESA IS NULL)") +
               c.condicaoDestino(QStringLiteral("C")) +
               QStringLiteral(" AND L.DTADJ IS NOT NULL AND L.DTENC BETWEEN :INICIO AND :FIM ORDER BY 1, 8");
    };
    // The holder is moved in, so the query must be set before this call and the holder not used
    // after it.
    return validaFornecedor(std::move(w), CategoriaLicitacoes, SolucaoFornecedores);
}

// The lines are numbered across the whole file.
Escritor escritorPubLic(Leiaute leiaute)
{
    EscritorLicitacoes w{registroPubLic(leiaute)};
    // The join with CADPRO, made for the cost centre, repeats a publication once for each item.
    // DISTINCT removes the repeats in the inner query and the numbering comes after it: three
    // items and two publications make six rows, then two, numbered 1 and 2. Numbering in the inner
    // query would make the rows differ, and DISTINCT would remove nothing. The period here is that
    // of the publication date itself.
    w.e.consulta = [](const ContextoGeracao &c) {
        return QStringLiteral("SELECT NUMLIC, DTPUB, TIPOPUBL, ANO, MES, ROW_NUMBER() OVER (ORDER BY NUMLIC, DTPUB, "
                              "TIPOPUBL) AS SEQUENCIA FROM (SELECT DISTINCT ") +
               colunaNumero(c, QStringLiteral("A")) +
               QStringLiteral(" AS NUMLIC, P.DTPUB, P.TIPOPUBL, EXTRACT(YEAR FROM P.DTPUB) AS ANO, "
                              "EXTRACT(MONTH FROM P.DTPUB) AS MES FROM PUBLICLIC P "
                              "INNER JOIN CADLIC A ON A.NUMLIC = P.NUMLIC LEFT JOIN CADPRO B ON B.NUMLIC = P.NUMLIC "
                              "LEFT JOIN CENTROCUSTO C ON C.CODCCUSTO = B.CODCCUSTO "
                              "WHERE P.DTPUB IS NOT NULL AND C.EMPRESA = :EMPRESA") +
               c.condicaoDestino(QStringLiteral("C")) +
               QStringLiteral(" AND P.DTPUB BETWEEN :INICIO AND :FIM) T ORDER BY 6");
    };
    return soAnoMes(std::move(w));
}

// Joins two selections with UNION ALL: lots for tenders judged by a global price and single items
// for the rest. Both must keep the same columns, order and types, which is why the texts and
// quantities are cast.
Escritor escritorItemLic(Leiaute leiaute)
{
    EscritorLicitacoes w{registroItemLic(leiaute)};
    // Tenders judged by a global price report their lots; the 2019 layout
    // gives each lot the quantity 1.
    const QString quantidadeLote = leiaute == Leiaute::L2019 ? QStringLiteral("CAST(1 AS NUMERIC(18, 3))")
                                                             : QStringLiteral("CAST(SUM(A.QUAN1) AS NUMERIC(18, 3))");
    // The quantity expression is settled outside because it depends on the layout and not on the
    // run. For a lot whose rows hold 10, 5 and 5 the 2013 layout prints 20, the 2019 one 1.
    w.e.consulta = [quantidadeLote](const ContextoGeracao &c) {
        // Common tail of both halves: the first marker takes an extra join, the second the test
        // that separates them. The destination's condition is already inside when the markers are
        // replaced, so it must not contain a marker itself. GROUP BY covers the seven columns
        // before the quantity; a new column needs its place there.
        const QString origem =
            QStringLiteral(" FROM CADPRO A INNER JOIN CADEST E ON E.CADPRO = A.CADPRO INNER JOIN CADLIC L ON "
                           "L.NUMLIC = A.NUMLIC %1LEFT JOIN DESDIS D ON D.FICHA = A.FICHA LEFT JOIN CENTROCUSTO C ON "
                           "C.CODCCUSTO = A.CODCCUSTO WHERE (C.EMPRESA = :EMPRESA OR C.EMPRESA IS NULL)") +
            c.condicaoDestino(QStringLiteral("C")) +
            QStringLiteral(" AND L.DTENC IS NOT NULL AND L.DTENC BETWEEN :INICIO AND :FIM AND A.SUBEM = 1 AND %2 "
                           "GROUP BY 1, 2, 3, 4, 5, 6, 7");
        // Menor Preco Global goes to the lots, Menor Preco Unitario to the items. COALESCE turns a
        // missing DISCR7 into an empty text, so its tender falls into the half with NOT; with NULL
        // both tests would fail and the tender would be in neither half.
        const QString global = QStringLiteral("UPPER(TRIM(COALESCE(L.DISCR7, ''))) LIKE '%GLOBAL%'");
        const QString numero = colunaNumero(c, QStringLiteral("L"));
        // CADLOTELIC keeps the lot as eight digits, so ITEMP 3 is looked up as 00000003; if no
        // description is found, the line says LOTE 3. The item's own description and unit stay out
        // of this half, otherwise the grouping would split the lot back into its items.
        return QStringLiteral("SELECT ") + numero +
               QStringLiteral(" AS NUMLIC, A.ITEMP AS ITEM, CAST(COALESCE(CL.DESCR, 'LOTE ' || A.ITEMP) AS "
                              "VARCHAR(255)) AS DISC1, L.DTENC, EXTRACT(YEAR FROM L.DTENC) AS ANO, "
                              "EXTRACT(MONTH FROM L.DTENC) AS MES, CAST('' AS VARCHAR(5)) AS UNID1, ") +
               quantidadeLote + QStringLiteral(" AS QUAN1") +
               origem.arg(QStringLiteral("LEFT JOIN CADLOTELIC CL ON CL.NUMLIC = A.NUMLIC AND CL.LOTELIC = "
                                         "LPAD(CAST(A.ITEMP AS VARCHAR(8)), 8, '0') "),
                          global) +
               QStringLiteral(" UNION ALL SELECT ") + numero +
               QStringLiteral(" AS NUMLIC, A.ITEMP AS ITEM, CAST(E.DISC1 AS VARCHAR(255)) AS DISC1, L.DTENC, "
                              "EXTRACT(YEAR FROM L.DTENC) AS ANO, EXTRACT(MONTH FROM L.DTENC) AS MES, "
                              "CAST(E.UNID1 AS VARCHAR(5)) AS UNID1, CAST(SUM(A.QUAN1) AS NUMERIC(18, 3)) AS QUAN1") +
               origem.arg(QString(), QStringLiteral("NOT ") + global) + QStringLiteral(" ORDER BY 1, 2");
    };
    return soAnoMes(std::move(w));
}

// Starts from PROLIC, so it lists those who took part and not those in the CADPRO rows alone.
// CADPRO is joined to reach the cost centre, and DISTINCT removes the repetition it causes; a
// tender without CADPRO rows gives no line.
Escritor escritorPartLic(Leiaute leiaute)
{
    EscritorLicitacoes w{registroPartLic(leiaute)};
    w.e.consulta = [](const ContextoGeracao &c) {
        return QStringLiteral("SELECT DISTINCT ") + colunaNumero(c, QStringLiteral("L")) +
               QStringLiteral(" AS NUMLIC, F.INSMF, '3' AS PARTC, P.NOME, EXTRACT(YEAR FROM L.DATAE) AS ANO, "
                              "EXTRACT(MONTH FROM L.DATAE) AS MES, P.STATUS, F.CODIF FROM PROLIC P "
                              "INNER JOIN CADLIC L ON L.NUMLIC = P.NUMLIC INNER JOIN DESFOR F ON F.CODIF = P.CODIF "
                              "INNER JOIN CADPRO D ON D.NUMLIC = L.NUMLIC "
                              "LEFT JOIN CENTROCUSTO C ON C.CODCCUSTO = D.CODCCUSTO "
                              "WHERE L.DTENC IS NOT NULL AND C.EMPRESA = :EMPRESA") +
               c.condicaoDestino(QStringLiteral("C")) +
               QStringLiteral(" AND L.DTENC BETWEEN :INICIO AND :FIM ORDER BY 1, 8");
    };
    // Must be taken before the holder is moved into validaFornecedor below.
    const Variavel habilitado = w.e.variavel(QStringLiteral("CACHE"));
    // An invalid number lists the file with its errors, never as generated
    // with success.
    Escritor e = validaFornecedor(std::move(w), CategoriaParticipantes, SolucaoParticipantes);
    // Wraps the function that validaFornecedor set. The capture copies that function before the
    // assignment replaces it; reading it from the writer at run time would make the new function
    // call itself.
    e.porLinha = [valida = e.porLinha, habilitado](LinhaGeracao &l) {
        // The letter A alone means qualified; another value or a blank prints N.
        l.define(habilitado, l.texto(QStringLiteral("STATUS")) == u"A" ? QStringLiteral("S") : QStringLiteral("N"));
        return valida(l);
    };
    return e;
}

// The inner join with DESFORCRC gives one line for each certificate of the participant, and a
// participant without certificates gives none.
Escritor escritorCpartLic()
{
    EscritorLicitacoes w{registroCpartLic()};
    // The aliases differ from the neighbouring queries: C is the supplier here and F the cost
    // centre, so the destination's condition must be asked for with F. Order position 10 is CODIF,
    // followed by the certificate's type and date of issue.
    w.e.consulta = [](const ContextoGeracao &c) {
        return QStringLiteral("SELECT DISTINCT ") + colunaNumero(c, QStringLiteral("B")) +
               QStringLiteral(" AS NUMLIC, C.INSMF, D.TIPOCERT_KVO AS CODCERT, D.DATAEMICRC AS DATAEMI, "
                              "D.DOCNUMCRC AS NUMCERT, D.DATAFIM AS DATAVALID, D.DESCCERTIDAO AS DESCRICAO, "
                              "EXTRACT(YEAR FROM B.DATAE) AS ANO, EXTRACT(MONTH FROM B.DATAE) AS MES, C.CODIF "
                              "FROM PROLIC A INNER JOIN CADLIC B ON B.NUMLIC = A.NUMLIC "
                              "INNER JOIN DESFOR C ON C.CODIF = A.CODIF INNER JOIN DESFORCRC D ON D.CODIF = C.CODIF "
                              "INNER JOIN CADPRO E ON E.NUMLIC = B.NUMLIC "
                              "LEFT JOIN CENTROCUSTO F ON F.CODCCUSTO = E.CODCCUSTO "
                              "WHERE B.DTENC IS NOT NULL AND F.EMPRESA = :EMPRESA") +
               c.condicaoDestino(QStringLiteral("F")) +
               QStringLiteral(" AND B.DTENC BETWEEN :INICIO AND :FIM ORDER BY 1, 10, 3, 4");
    };
    // Tax numbers are not checked here; the participants' check belongs to escritorPartLic.
    return soAnoMes(std::move(w));
}

// Gives the bidders' final prices from CADPRO and looks up each one in CADPRO_FINAL. A bid without
// a final row still comes, with item 0 and price 0.
Escritor escritorCotacao(Leiaute leiaute)
{
    EscritorLicitacoes w{registroCotacao(leiaute)};
    w.e.consulta = [](const ContextoGeracao &c) {
        // The tail is shared by two subqueries, for the item and for the price, so that both look
        // at the same final rows: same tender, last session, supplier and item.
        const QString precoFinal = QStringLiteral("FROM CADPRO_FINAL X WHERE X.NUMLIC = B.NUMLIC AND X.ULT_SESSAO = "
                                                  "B.ULT_SESSAO AND X.CODIF = B.CODIF AND X.ITEMP = B.ITEMP");
        // The cases are tried in order, with a missing STATUS counted as C. SUBEM 1 with C gives 1
        // and SUBEM 3 with C gives 2; a row with D gives 4 if VATO1 is above zero; what is left
        // gives 6, such as D with VATO1 at zero.
        return QStringLiteral("SELECT DISTINCT ") + colunaNumero(c, QStringLiteral("L")) +
               QStringLiteral(" AS NUMLIC, F.INSMF, CASE WHEN B.SUBEM = 1 AND COALESCE(B.STATUS, 'C') = 'C' THEN "
                              "'1' WHEN B.SUBEM > 1 AND COALESCE(B.STATUS, 'C') = 'C' THEN '2' "
                              "WHEN B.VATO1 > 0 AND COALESCE(B.STATUS, 'C') = 'D' THEN '4' ELSE '6' END AS STATUS, "
                              "COALESCE((SELECT FIRST 1 X.ITEMP ") +
               precoFinal +
               QStringLiteral("), 0) AS ITEM, COALESCE(B.SUBEM, 0) AS SUBEM, EXTRACT(YEAR FROM L.DATAE) AS ANO, "
                              "EXTRACT(MONTH FROM L.DATAE) AS MES, COALESCE((SELECT SUM(COALESCE(X.VAUNF, 0)) ") +
               precoFinal +
               QStringLiteral("), 0) AS VAUN1 FROM CADPRO B INNER JOIN CADLIC L ON L.NUMLIC = B.NUMLIC "
                              "INNER JOIN CADEST E ON E.CADPRO = B.CADPRO INNER JOIN DESFOR F ON F.CODIF = B.CODIF "
                              "LEFT JOIN DESDIS D ON D.FICHA = B.FICHA "
                              "LEFT JOIN CENTROCUSTO C ON C.CODCCUSTO = B.CODCCUSTO "
                              "WHERE (C.EMPRESA = :EMPRESA OR C.EMPRESA IS NULL)") +
               c.condicaoDestino(QStringLiteral("C")) +
               QStringLiteral(" AND L.DTADJ IS NOT NULL AND L.DTENC BETWEEN :INICIO AND :FIM ORDER BY 1, 2, 3, 4");
    };
    return soAnoMes(std::move(w));
}

// Does in SQL what anoMes does for the other files: a date in March 2019 gives 201903. The one
// argument replaces both markers, and a NULL date gives NULL.
QString anoMesSql(const QString &data)
{
    return QStringLiteral("CAST(EXTRACT(YEAR FROM %1) || LPAD(EXTRACT(MONTH FROM %1), 2, '0') AS VARCHAR(6))")
        .arg(data);
}

// The columns every source of Dispensa.TXT gives, in one type each.
QString colunasDispensa(const QStringList &v)
{
    // Needs twelve entries in this order: source, number, supplier code, publication date, legal
    // basis, vehicle, CPF, modality, object, value, rectification date, year and month. The first
    // is quoted here as a literal; the others are SQL expressions and bring their own quotes. The
    // supplier's number and name are fixed as columns of D, so each source must join DESFOR under
    // that alias. The markers start again at %1 in the second part.
    return QStringLiteral("CAST('%1' AS VARCHAR(8)) AS TB, CAST(%2 AS VARCHAR(20)) AS NUMDISP, %3 AS CODIF, "
                          "CAST(%4 AS DATE) AS DT_PUBL, CAST(%5 AS VARCHAR(70)) AS BASE_LEGAL, D.INSMF, D.NOME, "
                          "CAST(%6 AS VARCHAR(120)) AS VEIC_PUBL, CAST(%7 AS VARCHAR(14)) AS CPF_RESP, "
                          "CAST(%8 AS VARCHAR(2)) AS MODALIDADE, CAST(%9 AS VARCHAR(1080)) AS OBJETO, ")
               .arg(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8]) +
           QStringLiteral("CAST(COALESCE(%1, 0) AS NUMERIC(15, 2)) AS VALOR, CAST(%2 AS DATE) AS DT_RETIF, "
                          "%3 AS ANOMES")
               .arg(v[9], v[10], v[11]);
}

// Unites three sources: the DIS1 and INE9 tenders of CADLIC, the records of DISPINEX and the
// commitments of DESPES marked as waiver or unenforceable tender. Their periods are tested on
// DTENC, DT_INICIO and DATAE in turn.
Escritor escritorDispensa(Leiaute leiaute)
{
    // Built without the EscritorLicitacoes holder, because the year and month come ready from the
    // query and this record has no ANOMES variable.
    Escritor e{registroDispensa(leiaute)};
    // The marker takes the column with the company's code, which is in A for the tenders and in B
    // for the commitments. DISPINEX has a responsible CPF of its own and does not use this.
    const QString cpfEntidade = QStringLiteral("(SELECT T.CPF_AUTORID FROM TABEMPRESA T WHERE T.EMPRESA = %1)");
    // The suppliers are left-joined: a waiver without participant or
    // supplier still comes, so that the error list names it. The chosen
    // destination does not apply.
    e.consulta = [cpfEntidade](const ContextoGeracao &c) {
        // The source's name in the first column keeps UNION from merging rows of different
        // sources, and is read again for each row to choose how the legal basis is treated. For a
        // tender the basis is the INCISO of its first commitment by PKEMP, or INCISO_KVO when that
        // is missing. A commitment gives a publication date for 24I and 24II alone.
        return QStringLiteral("SELECT DISTINCT ") +
               colunasDispensa(
                   {QStringLiteral("CADLIC"), colunaNumero(c, QStringLiteral("A")), QStringLiteral("B.CODIF"),
                    primeiraPublicacao(QStringLiteral("A"), QStringLiteral("DTPUB")),
                    QStringLiteral("COALESCE((SELECT FIRST 1 X.INCISO FROM DESPES X WHERE X.NUMLIC = "
                                   "A.NUMLIC ORDER BY X.PKEMP), A.INCISO_KVO)"),
                    primeiraPublicacao(QStringLiteral("A"), QStringLiteral("TIPOPUBL")), cpfEntidade.arg(u"A.EMPRESA"),
                    QStringLiteral("CASE WHEN A.MODLIC = 'DIS1' THEN '5' ELSE '6' END"), QStringLiteral("A.DISCR"),
                    QStringLiteral("A.VALOR"), QStringLiteral("A.DTREAL"), anoMesSql(QStringLiteral("A.DATAE"))}) +
               QStringLiteral(" FROM CADPRO B INNER JOIN CADLIC A ON A.NUMLIC = B.NUMLIC LEFT JOIN DESFOR D ON "
                              "D.CODIF = B.CODIF WHERE A.MODLIC IN ('DIS1', 'INE9') AND A.DTADJ IS NOT NULL AND "
                              "A.EMPRESA = :EMPRESA AND A.DTENC BETWEEN :INICIO AND :FIM UNION SELECT DISTINCT ") +
               colunasDispensa({QStringLiteral("DISPINEX"), QStringLiteral("A.NUMDISP"), QStringLiteral("P.CODIF"),
                                QStringLiteral("A.DT_PUBL"), QStringLiteral("A.BALSE_LEGAL"),
                                QStringLiteral("A.VEIC_PUBL"), QStringLiteral("A.CPF_RESP"),
                                QStringLiteral("A.MODALIDADE"), QStringLiteral("A.OBJETO"), QStringLiteral("A.VALOR"),
                                QStringLiteral("A.DT_RETIF"), anoMesSql(QStringLiteral("A.DT_INICIO"))}) +
               QStringLiteral(" FROM DISPINEX A LEFT JOIN PARTDISP P ON P.CODIGO = A.CODIGO LEFT JOIN DESFOR D ON "
                              "D.CODIF = P.CODIF WHERE A.EMPRESA = :EMPRESA AND A.DT_INICIO BETWEEN :INICIO AND :FIM "
                              "UNION SELECT DISTINCT ") +
               colunasDispensa({QStringLiteral("DESPES"), QStringLiteral("A.PROC"), QStringLiteral("A.CODIF"),
                                QStringLiteral("CASE WHEN A.INCISO IN ('24I', '24II') THEN A.DATAE END"),
                                QStringLiteral("A.INCISO"), QStringLiteral("''"), cpfEntidade.arg(u"B.EMPRESA"),
                                QStringLiteral("CASE WHEN A.LICIT LIKE '%INEXIG%' THEN '6' ELSE '5' END"),
                                QStringLiteral("SUBSTRING(A.PRODU FROM 1 FOR 1080)"), QStringLiteral("A.VADEM"),
                                QStringLiteral("A.DATAE"), anoMesSql(QStringLiteral("A.DATAE"))}) +
               // A commitment of a tender goes with its tender, not a second time.
               QStringLiteral(" FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA LEFT JOIN DESFOR D ON "
                              "D.CODIF = A.CODIF WHERE (A.LICIT LIKE '%INEXIGIB%' OR A.LICIT LIKE '%DISPENSA%') AND "
                              "B.EXTRA = 'N' AND A.VADEM > 0 AND B.EMPRESA = :EMPRESA AND A.DATAE BETWEEN :INICIO "
                              "AND :FIM AND A.NUMLIC IS NULL ORDER BY 1, 2, 3");
    };
    // These three variables have the same names as columns of the query: the row's raw text is
    // read under the name, and the value worked out from it is defined for the field.
    const Variavel numeroDispensa = e.variavel(QStringLiteral("NUMDISP"));
    const Variavel baseLegal = e.variavel(QStringLiteral("BASE_LEGAL"));
    const Variavel modalidade = e.variavel(QStringLiteral("MODALIDADE"));
    e.porLinha = [=](LinhaGeracao &l) {
        const QString numero = l.texto(QStringLiteral("NUMDISP"));
        // Holds references to the row and to the number, which is sound because it is used within
        // this one call.
        auto erro = [&l, &numero](const QString &texto, const QString &solucao) {
            l.erro(CategoriaLicitacoes, numero, texto, solucao);
        };
        // The 2019 layout prints the number as the run's context formats it. The errors keep the
        // number as stored, which is how the user finds it in the source.
        l.define(numeroDispensa, leiaute == Leiaute::L2019 ? l.contexto().FormataNumLicitacao(numero) : numero);
        // TB carries the name of the source table, on which baseLegalDispensa decides.
        l.define(baseLegal, baseLegalDispensa(l.texto(QStringLiteral("TB")), l.texto(QStringLiteral("BASE_LEGAL"))));
        const QString textoModalidade = l.texto(QStringLiteral("MODALIDADE"));
        // From here on this local name hides the function codigoModalidade inside the lambda.
        const QString codigoModalidade = modalidadeDispensa(textoModalidade, leiaute);
        // Reached by a blank modality or one with other characters than digits. The number itself
        // is not compared with 5 and 6, so another number passes.
        if (codigoModalidade.isEmpty())
            erro(QStringLiteral("MODALIDADE INVALIDA (") + textoModalidade + u')',
                 QStringLiteral("INFORME A MODALIDADE DA DISPENSA OU INEXIGIBILIDADE (05 OU 06)"));
        l.define(modalidade, codigoModalidade);
        // Empty when the left join found no participant; the error then shows nothing after the
        // word COD.
        const QString codigo = l.texto(QStringLiteral("CODIF"));
        const QString insmf = l.texto(QStringLiteral("INSMF"));
        // Tests the digits and not the text, so a number made of punctuation alone counts as
        // empty. The two tests exclude each other, so a supplier gives at most one error.
        if (SoNumeros(insmf).isEmpty())
            erro((leiaute == Leiaute::L2019
                      ? QStringLiteral("CPF/CNPJ VAZIO OU FORNECEDOR NÃO INFORMADO NA LICITAÇÃO (COD. FORNECEDOR ")
                      : QStringLiteral("CPF/CNPJ VAZIO OU FORNECEDOR NÃO INFORMADO NA LICITAÇÃO (COD. ")) +
                     codigo + u')',
                 SolucaoFornecedorDispensa);
        else if (!ValidaCPFCNPJ(insmf))
            erro(QStringLiteral("CPF/CNPJ INVALIDO (COD. ") + codigo + u')', SolucaoFornecedores);
        // The responsible person is checked apart, under a text of its own.
        const QString cpf = l.texto(QStringLiteral("CPF_RESP"));
        // The CPF comes from the company's table for tenders and commitments and from the record
        // itself for DISPINEX. It is tested even if the supplier has failed, so one waiver can
        // list both.
        if (SoNumeros(cpf).isEmpty())
            erro(QStringLiteral("CPF/CNPJ VAZIO OU PARECER NÃO INFORMADO NA LICITAÇÃO (COD. ") + codigo + u')',
                 SolucaoResponsavelDispensa);
        else if (!ValidaCPFCNPJ(cpf))
            erro(QStringLiteral("CPF DO RESPONSÁVEL INVALIDO (") + cpf.trimmed() + u')', SolucaoResponsavelDispensa);
        // The row is kept after errors too, with the refused modality left empty.
        return true;
    };
    return e;
}

} // namespace

// Adds fifteen writers: seven for each of the two layouts, and the certificates once.
void registraLicitacoes(RegistroEscritores &r)
{
    // The functions in the inner list must share one signature, since a single type is deduced for
    // them all; a writer with other parameters has to be added apart.
    for (Leiaute l : {Leiaute::L2019, Leiaute::L2013})
        for (auto declara : {escritorLicitaca, escritorConvLict, escritorPubLic, escritorItemLic, escritorPartLic,
                             escritorCotacao, escritorDispensa})
            r.adiciona(declara(l));
    // Stands outside the loop because it takes no layout; inside it would be added twice.
    r.adiciona(escritorCpartLic());
}

} // namespace kvo::filegen
