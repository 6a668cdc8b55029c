// Writers of the commitment files: the month's commitments and their
// annulments, the liquidations, the payments with the bank accounts they
// came from, and the amounts withheld from payments.

#include "core/Erro.h"
#include "core/Formatacao.h"
#include "filegen/Escritor.h"
#include "filegen/GeracaoMensal.h"
#include "filegen/escritores/AtosJuridicos.h"
#include "filegen/escritores/Registros.h"

using namespace Qt::StringLiterals;

namespace kvo::filegen {

namespace {

// The hint that goes with error 26 about a creditor's tax number. It is shared by
// verificaDocumento and by the payment writer, which makes its own test, so a change here shows in
// the messages of both.
const QString SolucaoFornecedor =
    QStringLiteral("INFORME NO MODULO CONTAS MENU \"CADASTRO AUXILIARES\" - \"FORNECEDORES\" ");

// The court code of the sheet's budget unit, or the first four characters
// of its location code when the unit has none (table alias U).
const QString UnidadeOrcamentaria =
    QStringLiteral("COALESCE(CAST(U.CODAUDESP AS VARCHAR(11)), SUBSTRING(U.CODLO FROM 1 FOR 4))");

// Year and month of a date as the number yyyymm.
QString anoMes(const QString &data)
{
    // The single argument fills both %1 markers, so the expression reads the same date twice.
    // March 2024 gives 2024 * 100 + 3 = 202403, which fits the six positions of the "ano e mês"
    // fields. A null date gives null.
    return QStringLiteral("EXTRACT(YEAR FROM %1) * 100 + EXTRACT(MONTH FROM %1)").arg(data);
}

// ---- Row logic ------------------------------------------------------------

// A legal-basis word as the court's rules compare it: trimmed and
// upper-cased with its accents ("licitação" is "LICITAÇÃO").
QString palavraLegal(const QString &texto)
{
    return texto.trimmed().toUpper();
}

/// The commitment kind of the court: ordinary 3, global 2, estimated 1.
QString tipoEmpenho(const QString &tpem)
{
    // The codes are compared exactly, without trimming or changing case. Whatever is neither OR
    // nor GL, an empty code included, falls through to 1.
    if (tpem == u"OR")
        return QStringLiteral("3");
    if (tpem == u"GL")
        return QStringLiteral("2");
    return QStringLiteral("1");
}

/// Whether the legal basis makes the commitment a waiver or an
/// unenforceability (2019 layout).
bool ehDispensa(const QString &fundamento)
{
    // Both words are compared by their first eight letters, so longer wordings still match:
    // "Dispensa de licitação" is cut to DISPENSA and "Inexigibilidade" to INEXIGIB. An empty or
    // shorter text matches neither.
    const QString f = palavraLegal(fundamento).left(8);
    return f == u"DISPENSA" || f == u"INEXIGIB";
}

/// Whether the commitment carries the court's reason for having no tender.
bool semLicitacao(const QString &fundamento, Leiaute leiaute)
{
    // The two layouts test opposite things. In 2019 the whole text must be LICITAÇÃO to escape the
    // reason, so an empty basis, a waiver or a spelling without accents all carry it. In 2013 the
    // reason is carried just by a basis that begins with OUTRO, such as "Outros", and an empty one
    // carries none.
    const QString f = palavraLegal(fundamento);
    if (leiaute == Leiaute::L2019)
        return f != QStringLiteral("LICITAÇÃO");
    return f.left(5) == u"OUTRO";
}

using atos::numeroEmpenho;

// The creditor's tax number, checked by its check digits; false when
// "Exportar Apenas Registros CPF/CNPJ Válido" leaves the row out.
bool verificaDocumento(LinhaGeracao &l)
{
    // An invalid number is reported whether or not the row is kept; the filter decides the return
    // value alone. The row must supply both INSMF and CODIF, so a query that leaves them out can't
    // be used with this check.
    if (ValidaCPFCNPJ(l.texto(u"INSMF"_s)))
        return true;
    const QString codif = l.texto(u"CODIF"_s);
    l.erro(26, codif, QStringLiteral("CPF/CNPJ INVALIDO (COD. ") + codif + QStringLiteral(")"), SolucaoFornecedor);
    return !l.contexto().filtro._ChCNPJ;
}

// ---- Records ----------------------------------------------------------------

CampoRegistro unidadeGestora(int posicao)
{
    // The value is taken from the run and not from the row, which is why the queries need no
    // column for it. The members are, in order: first position, width, description, source and
    // formatter.
    return {posicao, 4, QStringLiteral("unidade gestora"), execucao(ValorExecucao::Unidade), fmt::numerosDireita};
}

// Every query in these writers has to give its budget unit the alias CD_UNIDADEORCAMENTARIA,
// because this field looks it up by that name in all five records.
CampoRegistro unidadeOrcamentaria(int posicao)
{
    return {posicao, 4, QStringLiteral("unidade orçamentária"), coluna(QStringLiteral("CD_UNIDADEORCAMENTARIA")),
            fmt::numerosDireita};
}

// In 2013 the number is the NEMPG column as read. In 2019 it is the variable NUMEMP, so each 2019
// writer must obtain that variable and define it in its row step; selecting NEMPG does not fill
// the field by itself.
CampoRegistro numero(int posicao, Leiaute leiaute)
{
    return {posicao, 10, QStringLiteral("número do empenho"),
            leiaute == Leiaute::L2019 ? variavel(QStringLiteral("NUMEMP")) : coluna(QStringLiteral("NEMPG")),
            fmt::numerosDireita};
}

// The third argument is the description and the fourth the column name. Both are strings, so
// swapping them compiles and makes the field look for a column named after the description.
CampoRegistro numeros(int posicao, int largura, const QString &conteudo, const QString &nome)
{
    return {posicao, largura, conteudo, coluna(nome), fmt::numerosDireita};
}

// The text is already ten characters wide, nine spaces and the zero, so it needs no formatter. Its
// width has to stay equal to the field's.
CampoRegistro zeroFinal(int posicao)
{
    return {posicao, 10, QStringLiteral("\"0\""), fixo(QStringLiteral("         0"))};
}

// Empenho.txt: the 2013 layout carries the resource source in four
// positions after the action; the 2019 layout moved it to eight positions
// at the end, followed by the emergency marker.
LeiauteRegistro registroEmpenho(Leiaute leiaute)
{
    const bool l2019 = leiaute == Leiaute::L2019;
    // Positions count from 1 and each field starts where the one before it ends: 19 + 36 = 55, for
    // example. The 2013 record ends at 800 + 255 - 1 = 1054. Changing a width means moving every
    // later field and the total. CONTRATO and DISPENSA are names of both a query column and a
    // variable; the record reads the variable, so the row step must copy the value across.
    LeiauteRegistro r{
        QStringLiteral("Empenho.txt"),
        leiaute,
        l2019 ? 1063 : 1054,
        {
            unidadeGestora(1),
            unidadeOrcamentaria(5),
            numero(9, leiaute),
            {19, 36, QStringLiteral("número da licitação"), variavel(QStringLiteral("LICITACAO"))},
            numeros(55, 4, QStringLiteral("ano do empenho"), QStringLiteral("ANO")),
            numeros(59, 1, QStringLiteral("tipo da ação"), QStringLiteral("TIPO_PROJATIV")),
            numeros(60, 4, QStringLiteral("projeto/atividade"), QStringLiteral("PROJATIV")),
            l2019 ? CampoRegistro{64, 4, QStringLiteral("brancos"), brancos()}
                  : numeros(64, 4, QStringLiteral("fonte de recurso"), QStringLiteral("FONCODIGO")),
            {68, 14, QStringLiteral("brancos"), brancos()},
            numeros(82, 8, QStringLiteral("elemento de despesa"), QStringLiteral("CATEC")),
            {90, 16, QStringLiteral("valor do empenho"), coluna(QStringLiteral("VADEM")), fmt::valor},
            {106, 255, QStringLiteral("objeto"), coluna(QStringLiteral("PRODU")), fmt::umaLinhaLimpo},
            {361, 1, QStringLiteral("tipo do empenho"), variavel(QStringLiteral("TIPOEMP"))},
            {362, 8, QStringLiteral("data do empenho"), coluna(QStringLiteral("DATAE")), fmt::data},
            {370, 16, QStringLiteral("número do contrato"), variavel(QStringLiteral("CONTRATO"))},
            {386, 50, QStringLiteral("credor"), coluna(QStringLiteral("NOME")), fmt::limpo},
            numeros(436, 6, QStringLiteral("ano e mês"), QStringLiteral("ANOMES")),
            {442, 14, QStringLiteral("CPF/CNPJ do credor"), coluna(QStringLiteral("INSMF")), fmt::soNumeros},
            {456, 1, QStringLiteral("tipo de pessoa"), variavel(QStringLiteral("TIPOPESSOA"))},
            numeros(457, 4, QStringLiteral("código do órgão"), QStringLiteral("ORGAO")),
            {461, 16, QStringLiteral("processo de dispensa"), variavel(QStringLiteral("DISPENSA"))},
            {477, 1, QStringLiteral("\"0\""), fixo(QStringLiteral("0"))},
            numeros(478, 2, QStringLiteral("função"), QStringLiteral("FUNCAO")),
            numeros(480, 4, QStringLiteral("subfunção"), QStringLiteral("SUBFUNCAO")),
            numeros(484, 4, QStringLiteral("programa"), QStringLiteral("PROGRAMA")),
            {488, 2, QStringLiteral("brancos"), brancos()},
            {490, 16, QStringLiteral("número do convênio"), coluna(QStringLiteral("NU_CONVENIO")), fmt::limpo},
            {506, 16, QStringLiteral("termo de parceria"), brancos()},
            {522, 2, QStringLiteral("brancos"), brancos()},
            {524, 16, QStringLiteral("brancos"), brancos()},
            {540, 1, QStringLiteral("brancos"), brancos()},
            {541, 2, QStringLiteral("motivo sem contrato"), variavel(QStringLiteral("COD_SEMCONTRATO"))},
            {543, 255, QStringLiteral("descrição do motivo sem contrato"), variavel(QStringLiteral("DESC_SEMCONTRATO")),
             fmt::umaLinha},
            {798, 2, QStringLiteral("motivo sem licitação"), variavel(QStringLiteral("COD_SEMLICITACAO"))},
            {800, 255, QStringLiteral("descrição do motivo sem licitação"),
             variavel(QStringLiteral("DESC_SEMLICITACAO")), fmt::umaLinha},
        }};
    // The old source field at 64 stays as four blanks in 2019, so that nothing between it and
    // position 1054 moves. The two new fields take 1055 to 1062 and 1063, which gives the total of
    // 1063. COVID exists in the 2019 query alone, so the field can't be added to the other layout.
    if (l2019) {
        r.campos.push_back(numeros(1055, 8, QStringLiteral("fonte de recurso"), QStringLiteral("FONCODIGO")));
        r.campos.push_back({1063, 1, QStringLiteral("emergência"), coluna(QStringLiteral("COVID"))});
    }
    return r;
}

// The number comes from the commitment being annulled, while the year, sequence, date, text and
// value come from the annulment's own row. The fields run without gaps to 184 + 10 - 1 = 193.
LeiauteRegistro registroEstorEmp(Leiaute leiaute)
{
    return {QStringLiteral("EstorEmp.txt"),
            leiaute,
            193,
            {
                unidadeGestora(1),
                unidadeOrcamentaria(5),
                numero(9, leiaute),
                numeros(19, 4, QStringLiteral("ano da anulação"), QStringLiteral("ANO")),
                numeros(23, 6, QStringLiteral("número da anulação"), QStringLiteral("NUMEST")),
                {29, 8, QStringLiteral("data da anulação"), coluna(QStringLiteral("DATAE")), fmt::data},
                {37, 120, QStringLiteral("histórico"), coluna(QStringLiteral("PRODU")), fmt::umaLinhaLimpo},
                {157, 16, QStringLiteral("valor anulado"), coluna(QStringLiteral("VADEM")), fmt::valor},
                {173, 1, QStringLiteral("tipo da anulação"), variavel(QStringLiteral("TIPOESTORNO"))},
                numeros(174, 6, QStringLiteral("ano e mês"), QStringLiteral("ANOMES")),
                numeros(180, 4, QStringLiteral("código do órgão"), QStringLiteral("ORGAO")),
                zeroFinal(184),
            }};
}

// Here the budget unit comes first and the management unit follows the commitment number, unlike
// in the other four records. The shared field helpers take their position as an argument for this
// reason. The last field ends at 57 + 10 - 1 = 66.
LeiauteRegistro registroLiqEmp(Leiaute leiaute)
{
    return {QStringLiteral("LiqEmp.txt"),
            leiaute,
            66,
            {
                unidadeOrcamentaria(1),
                numero(5, leiaute),
                unidadeGestora(15),
                {19, 8, QStringLiteral("data da liquidação"), coluna(QStringLiteral("DATAE")), fmt::data},
                {27, 16, QStringLiteral("valor liquidado"), coluna(QStringLiteral("VADEM")), fmt::valor},
                numeros(43, 4, QStringLiteral("ano da liquidação"), QStringLiteral("ANO")),
                numeros(47, 6, QStringLiteral("ano e mês"), QStringLiteral("ANOMES")),
                numeros(53, 4, QStringLiteral("código do órgão"), QStringLiteral("ORGAO")),
                zeroFinal(57),
            }};
}

LeiauteRegistro registroPagEmp(Leiaute leiaute)
{
    LeiauteRegistro r{QStringLiteral("PagEmp.txt"),
                      leiaute,
                      309,
                      {
                          unidadeGestora(1),
                          unidadeOrcamentaria(5),
                          numero(9, leiaute),
                          {19, 8, QStringLiteral("data do pagamento"), coluna(QStringLiteral("DTPAG")), fmt::data},
                          numeros(27, 4, QStringLiteral("ano do empenho"), QStringLiteral("ANO")),
                          {31, 16, QStringLiteral("valor pago"), coluna(QStringLiteral("VALOR")), fmt::valor},
                      }};
    // The three ledger accounts start at 47, 81 and 115, so the group ends at 148 and the blanks
    // follow at 149. The names CONTA1 to CONTA3 must match the variables that escritorPagEmp asks
    // for. The formatter leaves the digits alone.
    for (int i = 1; i <= 3; ++i)
        r.campos.push_back({47 + (i - 1) * 34, 34, QStringLiteral("conta %1").arg(i),
                            variavel(QStringLiteral("CONTA%1").arg(i)), fmt::soNumeros});
    r.campos.push_back({149, 41, QStringLiteral("brancos"), brancos()});
    r.campos.push_back(numeros(190, 6, QStringLiteral("ano e mês"), QStringLiteral("ANOMES")));
    r.campos.push_back(numeros(196, 4, QStringLiteral("código do órgão"), QStringLiteral("ORGAO")));
    r.campos.push_back(zeroFinal(200));
    r.campos.push_back({210, 10, QStringLiteral("brancos"), brancos()});
    // The current accounts form a second group at 220, 250 and 280, ending at the record's last
    // position, 309. Number i here belongs to the same bank account as number i in the ledger
    // group. No formatter is given, so punctuation isn't stripped here as it is there.
    for (int i = 1; i <= 3; ++i)
        r.campos.push_back({220 + (i - 1) * 30, 30, QStringLiteral("conta corrente %1").arg(i),
                            variavel(QStringLiteral("CCORRENTE%1").arg(i))});
    return r;
}

// ANO is the year of the withholding and EXERCICIO the year of the commitment. They differ when an
// amount is withheld in January 2025 from a commitment of 2024: 2025 goes to position 19 and 2024
// to position 23.
LeiauteRegistro registroRetencao(Leiaute leiaute)
{
    return {QStringLiteral("Retencao.txt"),
            leiaute,
            134,
            {
                unidadeGestora(1),
                unidadeOrcamentaria(5),
                numero(9, leiaute),
                numeros(19, 4, QStringLiteral("ano da retenção"), QStringLiteral("ANO")),
                numeros(23, 4, QStringLiteral("ano do empenho"), QStringLiteral("EXERCICIO")),
                {27, 8, QStringLiteral("data da retenção"), coluna(QStringLiteral("DTPAG")), fmt::data},
                {35, 34, QStringLiteral("conta contábil"), variavel(QStringLiteral("VarContaContabil"))},
                {69, 16, QStringLiteral("valor retido"), coluna(QStringLiteral("VAREC")), fmt::valor},
                numeros(85, 6, QStringLiteral("ano e mês"), QStringLiteral("ANOMES")),
                numeros(91, 4, QStringLiteral("código do órgão"), QStringLiteral("ORGAO")),
                zeroFinal(95),
                {105, 30, QStringLiteral("conta corrente"), variavel(QStringLiteral("CCorrenteKVO"))},
            }};
}

// ---- Writers ----------------------------------------------------------------

// The registered tender and contract come by the joins, so that a
// commitment naming one that does not exist is seen in its own row. The
// form's choices pick a column, never a text.
QString consultaEmpenho(const ContextoGeracao &c)
{
    // The alias NUMLIC holds the number to be written, taken from the registered tender, while the
    // commitment's own reference travels as COD_LICITACAO. Contracts work alike with CONTRATO and
    // COD_CONTRATO. The choice of contract column counts in 2019 alone; 2013 writes the
    // commitment's own reference.
    const bool l2019 = c.leiaute == Leiaute::L2019;
    const QString numeroLicitacao = c.filtro._CampoLicit == CampoLicitacao::Processo ? u"L.PROCESSO"_s : u"L.PROCLIC"_s;
    const QString numeroContrato =
        l2019 && c.filtro._CampoContrato == CampoContrato::Numero ? u"CT.CONTRATONUM"_s : u"A.CONTRATO"_s;
    // Values of zero or more belong here and negative ones to the annulment query, so the two
    // files divide the rows between them. LICITACAO_CADASTRADA and CONTRATO_CADASTRADO are the
    // keys of the left-joined registers, and null in them means that no such entry exists. An
    // action type outside 1 to 3 becomes 3. In 2019 a commitment without a matching VINCODIGO row
    // gets COVID 0, since a null position fails the test.
    return QStringLiteral(
               "SELECT B.EMPRESA, %1 AS CD_UNIDADEORCAMENTARIA, A.NEMPG, %2 AS NUMLIC, A.NUMLIC AS COD_LICITACAO, "
               "L.NLICITACAO AS LICITACAO_CADASTRADA, B.PROJATIV, A.FUNDLEGAL, "
               "CASE WHEN TP.TIPO IN ('1', '2', '3') THEN TP.TIPO ELSE '3' END AS TIPO_PROJATIV, B.FONCODIGO, "
               "B.CATEC, A.VADEM, SUBSTRING(A.PRODU FROM 1 FOR 250) AS PRODU, A.TPEM, A.DATAE, %3 AS CONTRATO, "
               "A.CONTRATO AS COD_CONTRATO, CT.CODIGO AS CONTRATO_CADASTRADO, A.PROC AS DISPENSA, C.NOME, "
               "EXTRACT(YEAR FROM A.DATAE) AS ANO, %4 AS ANOMES, C.INSMF, B.PODER || B.ORGAO AS ORGAO, "
               "B.ORGAO AS ORGAO2, B.UNIDADE, B.FUNCAO, B.SUBFUNCAO, B.PROGRAMA, C.CODIF, D.NUMCONV AS NU_CONVENIO, "
               "A.KVOQZ_LICITACAO, A.KVOQZ_DESC_LICITACAO, A.KVOQZ_CONTRATO, A.KVOQZ_DESC_CONTRATO%5 "
               "FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA INNER JOIN DESFOR C ON C.CODIF = A.CODIF "
               "INNER JOIN TABUNIDADE U ON U.CODLO = B.CODLO INNER JOIN TABPROJATIV TP ON TP.PROJATIV = B.PROJATIV "
               "LEFT JOIN CADCONV D ON D.CONVENIO = A.CONVENIO LEFT JOIN CADLICITACAO L ON L.NLICITACAO = A.NUMLIC "
               "LEFT JOIN CONTRATOS CT ON CT.CODIGO = A.CONTRATO %6"
               "WHERE (B.EMPRESA = :EMPRESA OR B.EMPRESA IS NULL) AND A.VADEM >= 0 AND B.EXTRA = 'N' "
               "AND A.DATAE BETWEEN :INICIO AND :FIM ORDER BY A.NEMPG")
        .arg(UnidadeOrcamentaria, numeroLicitacao, numeroContrato, anoMes(u"A.DATAE"_s),
             l2019 ? u", CASE WHEN POSITION('COVID19' IN TRIM(VC.FILTROPADRAO)) > 0 THEN '1' ELSE '0' END AS COVID"_s
                   : QString(),
             l2019 ? u"LEFT JOIN VINCODIGO VC ON VC.VINGRUPO = A.VINGRUPO AND VC.VINCODIGO = A.VINCODIGO "_s
                   : QString());
}

Escritor escritorEmpenho(Leiaute leiaute)
{
    const bool l2019 = leiaute == Leiaute::L2019;
    Escritor e{registroEmpenho(leiaute)};
    e.consulta = consultaEmpenho;
    const Variavel licitacao = e.variavel(u"LICITACAO"_s);
    const Variavel tipo = e.variavel(u"TIPOEMP"_s);
    const Variavel contrato = e.variavel(u"CONTRATO"_s);
    const Variavel pessoa = e.variavel(u"TIPOPESSOA"_s);
    const Variavel dispensa = e.variavel(u"DISPENSA"_s);
    const Variavel codSemContrato = e.variavel(u"COD_SEMCONTRATO"_s);
    const Variavel descSemContrato = e.variavel(u"DESC_SEMCONTRATO"_s);
    const Variavel codSemLicitacao = e.variavel(u"COD_SEMLICITACAO"_s);
    const Variavel descSemLicitacao = e.variavel(u"DESC_SEMLICITACAO"_s);
    // The 2013 record has no NUMEMP field, so the variable is left empty there and the row step
    // must not define it. The same pairing with the test on l2019 is used in the other writers.
    const Variavel numero = l2019 ? e.variavel(u"NUMEMP"_s) : Variavel{};
    e.porLinha = [=](LinhaGeracao &l) {
        // This comes first, so a row left out by the filter gets the tax number error but none of
        // the contract or tender errors below.
        if (!verificaDocumento(l))
            return false;
        const TFiltroTela &f = l.contexto().filtro;
        const QString nempg = l.texto(u"NEMPG"_s);
        const QString fundamento = l.texto(u"FUNDLEGAL"_s);
        const QString numeroContrato = l.texto(u"CONTRATO"_s);
        // The option to leave out contract numbers has an effect in 2019 alone. With it on, the
        // row is handled as if it had no contract: the reason is written in place of the number,
        // and the register check below is skipped.
        const bool semNumeroContrato = l2019 && f._ChContrato;
        const bool comContrato = !TextoVazio(numeroContrato) && !semNumeroContrato;
        if (comContrato) {
            l.define(contrato, numeroContrato);
        } else {
            // The contract number and the reason for having none exclude each other, so each row
            // defines one side and leaves the other's variables unset.
            l.define(codSemContrato, l.texto(u"KVOQZ_CONTRATO"_s));
            l.define(descSemContrato, l.texto(u"KVOQZ_DESC_CONTRATO"_s));
        }
        const QString numlic = l.texto(u"NUMLIC"_s);
        // The tender number is written even when it is empty; the option leaves the variable unset
        // and also turns off the register check below. The reason for having no tender depends on
        // the legal basis instead, so it can appear with or without a number.
        if (!f._ChLicitacao)
            l.define(licitacao, numlic);
        // In 2013 the process is copied for every commitment, as it stands. In 2019 it is written
        // for waivers and unenforceabilities alone, and passes through FormataNumLicitacao first.
        if (!l2019)
            l.define(dispensa, l.texto(u"DISPENSA"_s));
        else if (ehDispensa(fundamento))
            l.define(dispensa, l.contexto().FormataNumLicitacao(l.texto(u"DISPENSA"_s)));
        if (semLicitacao(fundamento, leiaute)) {
            l.define(codSemLicitacao, l.texto(u"KVOQZ_LICITACAO"_s));
            l.define(descSemLicitacao, l.texto(u"KVOQZ_DESC_LICITACAO"_s));
        }
        l.define(tipo, tipoEmpenho(l.texto(u"TPEM"_s)));
        l.define(pessoa, EscolhePorDocumento(l.texto(u"INSMF"_s), u"1", u"2"));

        // A contract or tender the commitment names must be in its register.
        const QString codContrato = l.texto(u"COD_CONTRATO"_s);
        // A null register key with a filled reference means that the left join found nothing. The
        // number shown can then be empty too, when it was to come from CT.CONTRATONUM, so the
        // message falls back to the commitment's reference: reference 15 on commitment 230 reads
        // "COD. 15 - EMP. 230". The row is still written.
        if (!TextoVazio(codContrato) && !semNumeroContrato && l.valor(u"CONTRATO_CADASTRADO"_s).isNull()) {
            const QString id =
                u"COD. "_s + (TextoVazio(numeroContrato) ? codContrato : numeroContrato) + u" - EMP. "_s + nempg;
            l.erro(26, id, u"NUMERO DO CONTRATO NAO ENCONTRADO ("_s + id + u")"_s,
                   u"INFORME NO MODULO CONTAS MENU \"CADASTRO AUXILIARES\" - \"CONTRATOS\" "_s);
        }
        const QString codLicitacao = l.texto(u"COD_LICITACAO"_s);
        // NUMLIC comes from the same joined row as the key tested here. When the key is null there
        // is no tender number either, and the message shows the commitment's own reference.
        if (!TextoVazio(codLicitacao) && !f._ChLicitacao && l.valor(u"LICITACAO_CADASTRADA"_s).isNull()) {
            const QString id = u"COD. "_s + (TextoVazio(numlic) ? codLicitacao : numlic) + u" - EMP. "_s + nempg;
            l.erro(26, id, u"NUMERO DA LICITACAO NAO ENCONTRADO ("_s + id + u")"_s,
                   u"INFORME NO MODULO COMPRAS MENU \"LICITACOES\""_s);
        }
        if (l2019)
            l.define(numero, numeroEmpenho(l));
        return true;
    };
    return e;
}

Escritor escritorEstorEmp(Leiaute leiaute)
{
    const bool l2019 = leiaute == Leiaute::L2019;
    Escritor e{registroEstorEmp(leiaute)};
    // A is the annulment, a negative row of DESPES, and E the commitment it points to through
    // PKEMPA. The left join keeps an annulment whose commitment isn't found, with a null NEMPG.
    // The sign is turned for the file, so -150.00 is written as 150.00. No form option changes the
    // text, so it can be fixed here instead of being built for each run.
    e.sql =
        QStringLiteral("SELECT B.EMPRESA, %1 AS CD_UNIDADEORCAMENTARIA, E.NEMPG, EXTRACT(YEAR FROM A.DATAE) AS ANO, "
                       "A.PKEMP AS NUMEST, A.DATAE, SUBSTRING(A.PRODU FROM 1 FOR 120) AS PRODU, "
                       "A.VADEM * -1 AS VADEM, A.DTLIQ, %2 AS ANOMES, B.PODER || B.ORGAO AS ORGAO, "
                       "B.ORGAO AS ORGAO2, B.UNIDADE, C.CODIF, C.INSMF "
                       "FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA "
                       "INNER JOIN DESFOR C ON C.CODIF = A.CODIF INNER JOIN TABUNIDADE U ON U.CODLO = B.CODLO "
                       "LEFT JOIN DESPES E ON E.PKEMP = A.PKEMPA "
                       "WHERE A.VADEM < 0 AND (B.EMPRESA = :EMPRESA OR B.EMPRESA IS NULL) AND B.EXTRA = 'N' "
                       "AND A.DATAE BETWEEN :INICIO AND :FIM")
            .arg(UnidadeOrcamentaria, anoMes(u"A.DATAE"_s));
    const Variavel tipo = e.variavel(u"TIPOESTORNO"_s);
    const Variavel numero = l2019 ? e.variavel(u"NUMEMP"_s) : Variavel{};
    e.porLinha = [=](LinhaGeracao &l) {
        // The filter is tested first, so without it the tax number is neither checked nor reported
        // here. The commitment writer differs: it checks every row and reports even when the
        // filter is off.
        if (l.contexto().filtro._ChCNPJ && !verificaDocumento(l))
            return false;
        // The kind is 1 when the annulment has a valid liquidation date and 2 otherwise; a null
        // DTLIQ converts to an invalid date and so gives 2.
        l.define(tipo, DataValidaValor(l.valor(u"DTLIQ"_s).toDate()) ? u"1"_s : u"2"_s);
        if (l2019)
            l.define(numero, numeroEmpenho(l));
        return true;
    };
    return e;
}

Escritor escritorLiqEmp(Leiaute leiaute)
{
    const bool l2019 = leiaute == Leiaute::L2019;
    Escritor e{registroLiqEmp(leiaute)};
    // The query depends on a form option, so it is built when the context is known. The lambda
    // takes l2019 by value because it outlives this function call.
    e.consulta = [l2019](const ContextoGeracao &c) {
        // With "Exportar Apenas Registros CPF/CNPJ Válido" the creditor joins
        // the group, so that each row can be checked.
        const QString credor = c.filtro._ChCNPJ ? u", C.CODIF, C.INSMF"_s : QString();
        // Liquidations of one commitment on one day become one row: 100.00 and 50.00 give 150.00.
        // The year and month need no place in the group because they derive from DATAE. A column
        // added to the select must also join the group; %4 stands in both for that reason, while
        // %2 and %5 are the same columns with and without their aliases.
        return QStringLiteral(
                   "SELECT %1 AS CD_UNIDADEORCAMENTARIA, D.NEMPG, A.DATAE, B.EMPRESA, B.PODER || B.ORGAO AS ORGAO%2, "
                   "EXTRACT(YEAR FROM A.DATAE) AS ANO, %3 AS ANOMES%4, SUM(A.VADEM) AS VADEM "
                   "FROM VIEWLIQ A INNER JOIN DESPES D ON D.PKEMP = A.PKEMP INNER JOIN DESDIS B ON B.FICHA = D.FICHA "
                   "INNER JOIN DESFOR C ON C.CODIF = D.CODIF INNER JOIN TABUNIDADE U ON U.CODLO = B.CODLO "
                   "WHERE (B.EMPRESA = :EMPRESA OR B.EMPRESA IS NULL) AND A.DATAE BETWEEN :INICIO AND :FIM "
                   "AND B.EXTRA = 'N' GROUP BY %1, D.NEMPG, A.DATAE, B.EMPRESA, B.PODER || B.ORGAO%5%4")
            .arg(UnidadeOrcamentaria, l2019 ? u", B.ORGAO AS ORGAO2, B.UNIDADE"_s : QString(), anoMes(u"A.DATAE"_s),
                 credor, l2019 ? u", B.ORGAO, B.UNIDADE"_s : QString());
    };
    const Variavel numero = l2019 ? e.variavel(u"NUMEMP"_s) : Variavel{};
    e.porLinha = [=](LinhaGeracao &l) {
        // The order of the two tests matters. Without the filter the query returns neither CODIF
        // nor INSMF, so verificaDocumento would have no columns to read.
        if (l.contexto().filtro._ChCNPJ && !verificaDocumento(l))
            return false;
        if (l2019)
            l.define(numero, numeroEmpenho(l));
        return true;
    };
    return e;
}

// The bank accounts a payment came from: the apportionment lines of its
// commitment and day, in the order they were entered, each packed as ledger
// account, court code and current account.
QString contaDoPagamento(int salto, const QString &relacionadas)
{
    // The query skips this many lines and takes one, so 0 gives CONTA_1 and 2 gives CONTA_3. The
    // ordering by REG must be the same in the three calls, or an account could appear twice or be
    // missed. Character 31 parts the values and is what the row step splits on. The COALESCE
    // matters because joining a null would make the whole text null, which the row step takes for
    // no account.
    return QStringLiteral("(SELECT FIRST 1 SKIP %1 P.BALCO || ASCII_CHAR(31) || COALESCE(P.CODIGO_KVO, '') || "
                          "ASCII_CHAR(31) || %2 FROM RATEIO_PAGAMENTO R INNER JOIN DESCON E ON E.CONTA = R.CONTA "
                          "INNER JOIN CONPLA_KVO P ON P.BALCO = E.BALCO_KVO "
                          "WHERE R.PKEMP = M.PKEMP AND R.DTLAN = M.DTPAG%3 ORDER BY R.REG) AS CONTA_%4")
        .arg(QString::number(salto), ContaCorrenteBancaria(u"E"_s), relacionadas, QString::number(salto + 1));
}

QString consultaPagEmp(const ContextoGeracao &c)
{
    const bool l2019 = c.leiaute == Leiaute::L2019;
    // With the option on, accounts without a court code are removed before lines are skipped. If
    // the first account has no code and the second has one, the second becomes CONTA_1 instead of
    // leaving a gap. The same condition goes into the SEM_CODIGO count, so both look at the same
    // set of accounts.
    const QString relacionadas =
        c.filtro._ChRelaciona ? u" AND P.CODIGO_KVO IS NOT NULL AND P.CODIGO_KVO <> ''"_s : QString();
    // Both halves of the union start with this list, which keeps their columns equal in number and
    // order, as UNION ALL requires. The trailing comma is needed because each half goes on with
    // its own date and value.
    const QString colunas = QStringLiteral("C.EMPRESA, %1 AS CD_UNIDADEORCAMENTARIA, C.PODER || C.ORGAO AS ORGAO, %2"
                                           "B.NEMPG, B.PKEMP, C.FONCODIGO, D.CODIF, D.INSMF, ")
                                .arg(UnidadeOrcamentaria, l2019 ? u"C.ORGAO AS ORGAO2, C.UNIDADE, "_s : QString());
    // This repeats the column list without aliases and must change together with it. It also ends
    // in a comma, and each half completes it with its payment date, the commitment date and the
    // month expression.
    const QString grupo = QStringLiteral(" GROUP BY C.EMPRESA, %1, C.PODER || C.ORGAO, %2B.NEMPG, B.PKEMP, "
                                         "C.FONCODIGO, D.CODIF, D.INSMF, ")
                              .arg(UnidadeOrcamentaria, l2019 ? u"C.ORGAO, C.UNIDADE, "_s : QString());
    const QString condicoes = u"(C.EMPRESA = :EMPRESA OR C.EMPRESA IS NULL) AND C.EXTRA = 'N' "
                              u"AND (B.VADEM > 0 OR (B.TPEM = 'DA' AND B.VADEM < 0))"_s;
    // Lines of one commitment on one day are added up, so 300.00 and 200.00 give one payment of
    // 500.00. The year is that of the commitment and the month that of the payment. The COALESCE
    // keeps lines with a null CHEQN, for which the comparison would otherwise be unknown and drop
    // the row.
    const QString pagamentos =
        QStringLiteral("SELECT %1CAST(A.DTLAN AS DATE) AS DTPAG, SUM(A.VALOR) AS VALOR, "
                       "EXTRACT(YEAR FROM B.DATAE) AS ANO, %2 AS ANOMES "
                       "FROM RATEIO_PAGAMENTO A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
                       "INNER JOIN DESFOR D ON D.CODIF = B.CODIF INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
                       "INNER JOIN TABUNIDADE U ON U.CODLO = C.CODLO "
                       "WHERE %3 AND A.DTLAN BETWEEN :INICIO AND :FIM "
                       "AND COALESCE(A.CHEQN, '') NOT STARTING WITH 'DESCON'%4CAST(A.DTLAN AS DATE), B.DATAE, %2")
            .arg(colunas, anoMes(u"A.DTLAN"_s), condicoes, grupo);
    // The instalments settled by their discounts: paid by a cheque of
    // nothing, or apportioned as their whole discount. One the month's
    // payments already hold (a line apportioned in the month) is not written
    // twice. The month's paid orders come first, read by their date (the
    // derived table keeps the engine from scanning every order's
    // instalments instead).
    const QString quitacao = l2019 ? u"(H.VALOR = 0 OR EXISTS (SELECT 1 FROM RATEIO_PAGAMENTO R "
                                     u"WHERE R.PKEMP = A.PKEMP AND R.NUMSUB = A.NUMSUB AND R.VALOR = A.DESCO)) "
                                     u"AND A.VADEM <> 0 AND (A.VADEM = A.DESCO OR A.VADEM = A.DESCO + A.ANULA)"_s
                                   : u"H.VALOR = 0 AND A.VADEM <> 0 AND A.VADEM = A.DESCO"_s;
    // These rows have the value zero: an instalment of 80.00 with a discount of 80.00 moved no
    // money. The cast gives the zero a decimal type to go with the sum in the other half. Grouping
    // without a sum folds several such instalments of one commitment and day into a single row.
    // The last condition compares commitment and instalment, so a payment of another instalment
    // doesn't hide this one.
    const QString descontos =
        QStringLiteral("SELECT %1CAST(O.DTPAG AS DATE) AS DTPAG, CAST(0 AS NUMERIC(18, 2)) AS VALOR, "
                       "EXTRACT(YEAR FROM B.DATAE) AS ANO, %2 AS ANOMES "
                       "FROM (SELECT DISTINCT ORDPG, DTPAG FROM ORDPAG "
                       "WHERE DTPAG BETWEEN :INICIO AND :FIM AND COMP = 'S') O "
                       "INNER JOIN SUBORD S ON S.ORDPG = O.ORDPG "
                       "INNER JOIN DESSUB A ON A.PKEMP = S.PKEMP AND A.NUMSUB = S.NUMSUB "
                       "INNER JOIN VIEWLIQ V ON V.PKEMP = A.PKEMP AND V.NUMSUB = A.NUMLIQ "
                       "INNER JOIN DESPES B ON B.PKEMP = V.PKEMP INNER JOIN DESFOR D ON D.CODIF = B.CODIF "
                       "INNER JOIN DESDIS C ON C.FICHA = B.FICHA INNER JOIN TABUNIDADE U ON U.CODLO = C.CODLO "
                       "INNER JOIN CHEQORD H ON H.ORDPG = O.ORDPG "
                       "WHERE %3 AND %4 "
                       "AND POSITION('DESCON' IN COALESCE(H.CHEQN, '')) = 0 "
                       "AND NOT EXISTS (SELECT 1 FROM RATEIO_PAGAMENTO R WHERE R.PKEMP = A.PKEMP "
                       "AND R.NUMSUB = A.NUMSUB AND R.DTLAN BETWEEN :INICIO AND :FIM "
                       "AND COALESCE(R.CHEQN, '') NOT STARTING WITH 'DESCON')%5CAST(O.DTPAG AS DATE), B.DATAE, %2")
            .arg(colunas, anoMes(u"O.DTPAG"_s), condicoes, quitacao, grupo);
    // Each payment line takes the accounts of its own payment, up to three;
    // the count tells whether a later one lacks its court code.
    return QStringLiteral("SELECT M.*, %1, %2, %3, (SELECT COUNT(*) FROM RATEIO_PAGAMENTO R "
                          "INNER JOIN DESCON E ON E.CONTA = R.CONTA INNER JOIN CONPLA_KVO P ON P.BALCO = E.BALCO_KVO "
                          "WHERE R.PKEMP = M.PKEMP AND R.DTLAN = M.DTPAG%4 "
                          "AND COALESCE(P.CODIGO_KVO, '') NOT SIMILAR TO '%[0-9]%') AS SEM_CODIGO "
                          "FROM (%5 UNION ALL %6) M")
        .arg(contaDoPagamento(0, relacionadas), contaDoPagamento(1, relacionadas), contaDoPagamento(2, relacionadas),
             relacionadas, pagamentos, descontos);
}

Escritor escritorPagEmp(Leiaute leiaute)
{
    const bool l2019 = leiaute == Leiaute::L2019;
    Escritor e{registroPagEmp(leiaute)};
    e.consulta = consultaPagEmp;
    // This names the same table that the row step loads before its account lookups; the
    // withholding writer does likewise.
    e.tabelas = {u"PLANO"_s};
    Variavel contas[3], correntes[3];
    // The arrays count from 0 and the variable names from 1. Index 0 holds CONTA1 and CCORRENTE1,
    // and is later filled from the query column CONTA_1, which has an underscore.
    for (int i = 0; i < 3; ++i) {
        contas[i] = e.variavel(u"CONTA%1"_s.arg(i + 1));
        correntes[i] = e.variavel(u"CCORRENTE%1"_s.arg(i + 1));
    }
    const Variavel numero = l2019 ? e.variavel(u"NUMEMP"_s) : Variavel{};
    e.porLinha = [=](LinhaGeracao &l) {
        // A payment to a creditor without tax number is sent, and reported.
        if (TextoVazio(SoNumeros(l.texto(u"INSMF"_s)))) {
            // This test asks for at least one digit and doesn't verify check digits, so "123"
            // passes without a message. The row goes on whatever the tax number filter says.
            const QString codif = l.texto(u"CODIF"_s);
            l.erro(26, codif, u"CPF/CNPJ INVALIDO (COD. "_s + codif + u")"_s, SolucaoFornecedor);
        }
        GeracaoMensal &g = l.geracao();
        g.CarregaTabelaXML(u"PLANO"_s);
        const QString fonte = l.texto(u"FONCODIGO"_s);
        for (int i = 0; i < 3; ++i) {
            // A null means that the payment has fewer accounts than this. The variables of that
            // number stay undefined, and the loop goes on to the next.
            const QVariant conta = l.valor(u"CONTA_%1"_s.arg(i + 1));
            if (conta.isNull())
                continue;
            // The parts are the ledger account, the court code and the current account. The split
            // keeps empty parts, so an account without a code still has its current account in
            // third place, and value() gives an empty string if a part is absent.
            const QStringList partes = conta.toString().split(QChar(0x1F));
            const ContaRelacionada r =
                g.BuscaContaRelacionada(partes.value(0), partes.value(1), fonte, partes.value(2), QString());
            // The ledger field takes the digits of the court code straight from the query, while
            // the current account comes from the lookup. The withholding writer takes both from
            // the lookup.
            l.define(contas[i], SoDigitos(partes.value(1)));
            l.define(correntes[i], r.contaCorrente);
        }
        // A fourth account or later fills nothing, but its missing court
        // code is still reported.
        if (l.valor(u"SEM_CODIGO"_s).toInt() > 0)
            g.BuscaContaRelacionada(QString(), QString(), QString(), QString(), QString());
        if (l2019)
            l.define(numero, numeroEmpenho(l));
        return true;
    };
    return e;
}

Escritor escritorRetencao(Leiaute leiaute)
{
    const bool l2019 = leiaute == Leiaute::L2019;
    Escritor e{registroRetencao(leiaute)};
    // The group names columns by position, and the sum stands last so that it stays outside. The
    // two extra 2019 columns raise the count from 15 to 17. Adding or removing a column before the
    // sum means changing both lists. The left joins keep a withholding whose bank account has no
    // related ledger account, with nulls in its account columns. No creditor number is selected,
    // so this writer checks none.
    e.sql = QStringLiteral(
                "SELECT C.EMPRESA, G.BALCO AS CD_CONTACONTABIL, G.CODIGO_KVO AS NU_SEQUENCIALTC, "
                "%1 AS CONTACORRENTE, P.RECUR AS DESCRCORRENTE, %2 AS CD_UNIDADEORCAMENTARIA, B.NEMPG, A.DTLAN, "
                "B.DATAE, A.DTLAN AS DTPAG, C.PODER || C.ORGAO AS ORGAO, %3B.TPEM, EXTRACT(YEAR FROM A.DTLAN) AS ANO, "
                "%4 AS ANOMES, EXTRACT(YEAR FROM B.DATAE) AS EXERCICIO, SUM(A.VAREC) AS VAREC "
                "FROM RECEIT A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP INNER JOIN DESFOR E ON E.CODIF = B.CODIF "
                "INNER JOIN DESDIS C ON C.FICHA = B.FICHA INNER JOIN TABUNIDADE U ON U.CODLO = C.CODLO "
                "INNER JOIN DESCON_DETALHE DD ON DD.CONTA = A.CONTA AND DD.CONTAD = A.CONTAD "
                "LEFT JOIN DESCON P ON P.CONTA = DD.CONTA LEFT JOIN CONPLA_KVO G ON G.BALCO = P.BALCO_KVO "
                "WHERE (C.EMPRESA = :EMPRESA OR C.EMPRESA IS NULL) AND A.DTLAN BETWEEN :INICIO AND :FIM "
                "AND C.EXTRA = 'N' GROUP BY %5")
                .arg(ContaCorrenteBancaria(u"P"_s), UnidadeOrcamentaria,
                     l2019 ? u"C.ORGAO AS ORGAO2, C.UNIDADE, "_s : QString(), anoMes(u"A.DTLAN"_s),
                     l2019 ? u"1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17"_s
                           : u"1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15"_s);
    e.tabelas = {u"PLANO"_s};
    const Variavel contaContabil = e.variavel(u"VarContaContabil"_s);
    const Variavel contaCorrente = e.variavel(u"CCorrenteKVO"_s);
    const Variavel numero = l2019 ? e.variavel(u"NUMEMP"_s) : Variavel{};
    e.porLinha = [=](LinhaGeracao &l) {
        GeracaoMensal &g = l.geracao();
        g.CarregaTabelaXML(u"PLANO"_s);
        // The resource source is passed empty because this query doesn't select it, and the
        // account's description is passed instead; the payment writer does the reverse. Null
        // account columns from the left joins reach this lookup too, since the row isn't skipped.
        const ContaRelacionada r =
            g.BuscaContaRelacionada(l.texto(u"CD_CONTACONTABIL"_s), l.texto(u"NU_SEQUENCIALTC"_s), QString(),
                                    l.texto(u"CONTACORRENTE"_s), l.texto(u"DESCRCORRENTE"_s));
        l.define(contaContabil, r.contaContabil);
        l.define(contaCorrente, r.contaCorrente);
        if (l2019)
            l.define(numero, numeroEmpenho(l));
        return true;
    };
    return e;
}

} // namespace

// Registers ten writers, five for each layout, with 2019 first. Each function is called once per
// layout and returns a finished writer with its record, query and row step. A new writer needs the
// same signature to join the list, because the list's type is deduced from its members.
void registraDespesas(RegistroEscritores &registro)
{
    for (Leiaute l : {Leiaute::L2019, Leiaute::L2013})
        for (auto escritor : {escritorEmpenho, escritorEstorEmp, escritorLiqEmp, escritorPagEmp, escritorRetencao})
            registro.adiciona(escritor(l));
}

} // namespace kvo::filegen
