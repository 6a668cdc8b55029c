// Writers of the commitment files: the month's commitments and their
// annulments, the liquidations, the payments with the bank accounts they
// came from, and the amounts withheld from payments.

#include "core/Erro.h"
#include "core/Formatacao.h"
#include "core/data/Params.h"
#include "core/data/SqlQuery.h"
#include "filegen/GeracaoMensal.h"
#include "filegen/LeiauteRegistro.h"
#include "filegen/TdmGeral_2019.h"
#include "filegen/escritores/Registros.h"

namespace kvo::filegen {

QString escritores::contaCorrente(const QString &alias)
{
    return QStringLiteral("COALESCE(%1.BANCO, '') || COALESCE(%1.AGENCIA, '') || COALESCE(%1.CONTA, '')").arg(alias);
}

namespace {

const QString Categoria26Fornecedor =
    QStringLiteral("INFORME NO MODULO CONTAS MENU \"CADASTRO AUXILIARES\" - \"FORNECEDORES\" ");

// The court code of the sheet's budget unit, or the first four characters
// of its location code when the unit has none (table alias U).
const QString UnidadeOrcamentaria =
    QStringLiteral("COALESCE(CAST(U.CODAUDESP AS VARCHAR(11)), SUBSTRING(U.CODLO FROM 1 FOR 4))");

// Year and month of a date as the number yyyymm.
QString anoMes(const QString &data)
{
    return QStringLiteral("EXTRACT(YEAR FROM %1) * 100 + EXTRACT(MONTH FROM %1)").arg(data);
}

data::Params parametrosDoMes(const GeracaoMensal &g)
{
    return {{QStringLiteral("EMPRESA"), escritores::entidade(g._FiltrosTela._Empresa)},
            {QStringLiteral("INICIO"), escritores::dataDoPeriodo(g.SDtIni)},
            {QStringLiteral("FIM"), escritores::dataDoPeriodo(g.SDtFim)}};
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
    const QString f = palavraLegal(fundamento).left(8);
    return f == u"DISPENSA" || f == u"INEXIGIB";
}

/// Whether the commitment carries the court's reason for having no tender.
bool semLicitacao(const QString &fundamento, Leiaute leiaute)
{
    const QString f = palavraLegal(fundamento);
    if (leiaute == Leiaute::L2019)
        return f != QStringLiteral("LICITAÇÃO");
    return f.left(5) == u"OUTRO";
}

// The commitment number the line carries: the special client's number in
// the 2019 layout (organ, unit and number), the number itself otherwise. An
// organ that is not a number breaks a rule and the line keeps the number.
QString numeroEmpenho(GeracaoMensal &g, const QString &orgao, const QString &unidade, const QString &nempg)
{
    auto *g2019 = g.leiaute() == Leiaute::L2019 ? qobject_cast<TdmGeral_2019 *>(&g) : nullptr;
    if (!g2019)
        return nempg;
    try {
        return g2019->MontaNumEmpenho(orgao, unidade, nempg);
    } catch (const ErroConversao &) {
        g.GravaErro(26, orgao,
                    QStringLiteral("ORGAO NAO NUMERICO NO NUMERO DO EMPENHO (ORGAO ") + orgao +
                        QStringLiteral(" - EMP. ") + nempg + QStringLiteral(")"),
                    QStringLiteral("INFORME NO MODULO CONTAS MENU \"DESPESA\" - \"FICHA DA DESPESA\" O CODIGO "
                                   "NUMERICO DO ORGAO"));
        return nempg;
    }
}

QString numeroEmpenho(GeracaoMensal &g, const data::DataSet &l)
{
    const QString nempg = l.fieldByName(QStringLiteral("NEMPG")).asString();
    if (g.leiaute() != Leiaute::L2019)
        return nempg;
    return numeroEmpenho(g, l.fieldByName(QStringLiteral("ORGAO2")).asString(),
                         l.fieldByName(QStringLiteral("UNIDADE")).asString(), nempg);
}

// The creditor's tax number check; false when "Exportar Apenas Registros
// CPF/CNPJ Válido" leaves the row out.
bool verificaDocumento(GeracaoMensal &g, const data::DataSet &l)
{
    if (ValidaCPFCNPJ(l.fieldByName(QStringLiteral("INSMF")).asString()))
        return true;
    const QString codif = l.fieldByName(QStringLiteral("CODIF")).asString();
    g.GravaErro(26, codif, QStringLiteral("CPF/CNPJ INVALIDO (COD. ") + codif + QStringLiteral(")"),
                Categoria26Fornecedor);
    return !g._FiltrosTela._ChCNPJ;
}

// ---- Records ----------------------------------------------------------------

CampoRegistro unidadeGestora(int posicao)
{
    return {posicao, 4, QStringLiteral("unidade gestora"), execucao(ValorExecucao::Unidade), fmt::numerosDireita};
}

CampoRegistro unidadeOrcamentaria(int posicao)
{
    return {posicao, 4, QStringLiteral("unidade orçamentária"), coluna(QStringLiteral("CD_UNIDADEORCAMENTARIA")),
            fmt::numerosDireita};
}

CampoRegistro numero(int posicao, Leiaute leiaute)
{
    return {posicao, 10, QStringLiteral("número do empenho"),
            leiaute == Leiaute::L2019 ? variavel(QStringLiteral("NUMEMP")) : coluna(QStringLiteral("NEMPG")),
            fmt::numerosDireita};
}

CampoRegistro numeros(int posicao, int largura, const QString &conteudo, const QString &nome)
{
    return {posicao, largura, conteudo, coluna(nome), fmt::numerosDireita};
}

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
    if (l2019) {
        r.campos.push_back(numeros(1055, 8, QStringLiteral("fonte de recurso"), QStringLiteral("FONCODIGO")));
        r.campos.push_back({1063, 1, QStringLiteral("emergência"), coluna(QStringLiteral("COVID"))});
    }
    return r;
}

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
    for (int i = 1; i <= 3; ++i)
        r.campos.push_back({47 + (i - 1) * 34, 34, QStringLiteral("conta %1").arg(i),
                            variavel(QStringLiteral("CONTA%1").arg(i)), fmt::soNumeros});
    r.campos.push_back({149, 41, QStringLiteral("brancos"), brancos()});
    r.campos.push_back(numeros(190, 6, QStringLiteral("ano e mês"), QStringLiteral("ANOMES")));
    r.campos.push_back(numeros(196, 4, QStringLiteral("código do órgão"), QStringLiteral("ORGAO")));
    r.campos.push_back(zeroFinal(200));
    r.campos.push_back({210, 10, QStringLiteral("brancos"), brancos()});
    for (int i = 1; i <= 3; ++i)
        r.campos.push_back({220 + (i - 1) * 30, 30, QStringLiteral("conta corrente %1").arg(i),
                            variavel(QStringLiteral("CCORRENTE%1").arg(i))});
    return r;
}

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

void geraEmpenho(GeracaoMensal &g)
{
    g.NomeARQ = QStringLiteral("Empenho.txt");
    if (!g.ControlaArquivo(QStringLiteral("0")))
        return;
    const TFiltroTela &f = g._FiltrosTela;
    const Leiaute leiaute = g.leiaute();
    const bool l2019 = leiaute == Leiaute::L2019;
    const TdmGeral_2019 *g2019 = l2019 ? qobject_cast<TdmGeral_2019 *>(&g) : nullptr;
    // Which column of the tender register is its number, and how the
    // contract is known: the two choices pick a column, never a text.
    const QString numeroLicitacao =
        f._CampoLicit == u"PROCESSO" ? QStringLiteral("L.PROCESSO") : QStringLiteral("L.PROCLIC");
    const QString numeroContrato =
        l2019 && f._CampoContrato == u"N" ? QStringLiteral("CT.CONTRATONUM") : QStringLiteral("A.CONTRATO");
    // The registered tender and contract come by the joins, so that a
    // commitment pointing at one that does not exist is seen in the same row.
    data::SqlQuery &linhas = g.AbreConsulta(
        QStringLiteral(
            "SELECT B.EMPRESA, %1 AS CD_UNIDADEORCAMENTARIA, A.NEMPG, %2 AS NUMLIC, A.NUMLIC AS COD_LICITACAO, "
            "L.NLICITACAO AS LICITACAO_CADASTRADA, B.PROJATIV, A.FUNDLEGAL, "
            "CASE WHEN TP.TIPO IN ('1', '2', '3') THEN TP.TIPO ELSE '3' END AS TIPO_PROJATIV, B.FONCODIGO, B.CATEC, "
            "A.VADEM, SUBSTRING(A.PRODU FROM 1 FOR 250) AS PRODU, A.TPEM, A.DATAE, %3 AS CONTRATO, "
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
            .arg(UnidadeOrcamentaria, numeroLicitacao, numeroContrato, anoMes(QStringLiteral("A.DATAE")),
                 l2019 ? QStringLiteral(", CASE WHEN POSITION('COVID19' IN TRIM(VC.FILTROPADRAO)) > 0 THEN '1' "
                                        "ELSE '0' END AS COVID")
                       : QString(),
                 l2019 ? QStringLiteral("LEFT JOIN VINCODIGO VC ON VC.VINGRUPO = A.VINGRUPO "
                                        "AND VC.VINCODIGO = A.VINCODIGO ")
                       : QString()),
        parametrosDoMes(g));
    auto texto = [&linhas](const char *nome) { return linhas.fieldByName(QString::fromLatin1(nome)).asString(); };
    g.EscreveRegistros(registro(leiaute, g.NomeARQ), linhas, [&](ValoresLinha &v) {
        const QString nempg = texto("NEMPG");
        const QString fundamento = texto("FUNDLEGAL");
        const QString contrato = texto("CONTRATO");
        const QString codContrato = texto("COD_CONTRATO");
        const QString codLicitacao = texto("COD_LICITACAO");
        const bool comContrato = !TextoVazio(contrato) && !(l2019 && f._ChContrato);
        v.define(QStringLiteral("CONTRATO"), comContrato ? contrato : QString());
        v.define(QStringLiteral("COD_SEMCONTRATO"), comContrato ? QString() : texto("KVOQZ_CONTRATO"));
        v.define(QStringLiteral("DESC_SEMCONTRATO"), comContrato ? QString() : texto("KVOQZ_DESC_CONTRATO"));
        const QString numlic = texto("NUMLIC");
        v.define(QStringLiteral("LICITACAO"), f._ChLicitacao ? QString() : numlic);
        QString dispensa;
        if (!l2019)
            dispensa = texto("DISPENSA");
        else if (ehDispensa(fundamento))
            dispensa = g2019 ? g2019->FormataNumLicitacao(texto("DISPENSA")) : texto("DISPENSA");
        v.define(QStringLiteral("DISPENSA"), dispensa);
        const bool motivoLicitacao = semLicitacao(fundamento, leiaute);
        v.define(QStringLiteral("COD_SEMLICITACAO"), motivoLicitacao ? texto("KVOQZ_LICITACAO") : QString());
        v.define(QStringLiteral("DESC_SEMLICITACAO"), motivoLicitacao ? texto("KVOQZ_DESC_LICITACAO") : QString());
        v.define(QStringLiteral("TIPOEMP"), tipoEmpenho(texto("TPEM")));
        v.define(QStringLiteral("TIPOPESSOA"),
                 EscolhePorDocumento(texto("INSMF"), QStringLiteral("1"), QStringLiteral("2")));

        if (!verificaDocumento(g, linhas))
            return false;
        // A contract or tender the commitment names must be in its register.
        if (!TextoVazio(codContrato) && !(l2019 && f._ChContrato) &&
            linhas.fieldByName(QStringLiteral("CONTRATO_CADASTRADO")).isNull()) {
            const QString id = QStringLiteral("COD. ") + (TextoVazio(contrato) ? codContrato : contrato) +
                               QStringLiteral(" - EMP. ") + nempg;
            g.GravaErro(26, id, QStringLiteral("NUMERO DO CONTRATO NAO ENCONTRADO (") + id + QStringLiteral(")"),
                        QStringLiteral("INFORME NO MODULO CONTAS MENU \"CADASTRO AUXILIARES\" - \"CONTRATOS\" "));
        }
        if (!TextoVazio(codLicitacao) && !f._ChLicitacao &&
            linhas.fieldByName(QStringLiteral("LICITACAO_CADASTRADA")).isNull()) {
            const QString id = QStringLiteral("COD. ") + (TextoVazio(numlic) ? codLicitacao : numlic) +
                               QStringLiteral(" - EMP. ") + nempg;
            g.GravaErro(26, id, QStringLiteral("NUMERO DA LICITACAO NAO ENCONTRADO (") + id + QStringLiteral(")"),
                        QStringLiteral("INFORME NO MODULO COMPRAS MENU \"LICITACOES\""));
        }
        if (l2019)
            v.define(QStringLiteral("NUMEMP"), numeroEmpenho(g, linhas));
        return true;
    });
}

void geraEstorEmp(GeracaoMensal &g)
{
    g.NomeARQ = QStringLiteral("EstorEmp.txt");
    if (!g.ControlaArquivo(QStringLiteral("0")))
        return;
    const Leiaute leiaute = g.leiaute();
    data::SqlQuery &linhas = g.AbreConsulta(
        QStringLiteral(
            "SELECT B.EMPRESA, %1 AS CD_UNIDADEORCAMENTARIA, E.NEMPG, EXTRACT(YEAR FROM A.DATAE) AS ANO, "
            "A.PKEMP AS NUMEST, A.DATAE, SUBSTRING(A.PRODU FROM 1 FOR 120) AS PRODU, "
            "A.VADEM * -1 AS VADEM, A.DTLIQ, %2 AS ANOMES, B.PODER || B.ORGAO AS ORGAO, "
            "B.ORGAO AS ORGAO2, B.UNIDADE, C.CODIF, C.INSMF "
            "FROM DESPES A INNER JOIN DESDIS B ON B.FICHA = A.FICHA INNER JOIN DESFOR C ON C.CODIF = A.CODIF "
            "INNER JOIN TABUNIDADE U ON U.CODLO = B.CODLO LEFT JOIN DESPES E ON E.PKEMP = A.PKEMPA "
            "WHERE A.VADEM < 0 AND (B.EMPRESA = :EMPRESA OR B.EMPRESA IS NULL) AND B.EXTRA = 'N' "
            "AND A.DATAE BETWEEN :INICIO AND :FIM")
            .arg(UnidadeOrcamentaria, anoMes(QStringLiteral("A.DATAE"))),
        parametrosDoMes(g));
    data::Field &liquidacao = linhas.fieldByName(QStringLiteral("DTLIQ"));
    g.EscreveRegistros(registro(leiaute, g.NomeARQ), linhas, [&](ValoresLinha &v) {
        if (g._FiltrosTela._ChCNPJ && !verificaDocumento(g, linhas))
            return false;
        v.define(QStringLiteral("TIPOESTORNO"),
                 DataValidaValor(liquidacao.asDate()) ? QStringLiteral("1") : QStringLiteral("2"));
        if (leiaute == Leiaute::L2019)
            v.define(QStringLiteral("NUMEMP"), numeroEmpenho(g, linhas));
        return true;
    });
}

void geraLiqEmp(GeracaoMensal &g)
{
    g.NomeARQ = QStringLiteral("LiqEmp.txt");
    if (!g.ControlaArquivo(QStringLiteral("0")))
        return;
    const Leiaute leiaute = g.leiaute();
    const bool l2019 = leiaute == Leiaute::L2019;
    // With "Exportar Apenas Registros CPF/CNPJ Válido" the creditor joins the
    // group, so that each row can be checked.
    const QString credor = g._FiltrosTela._ChCNPJ ? QStringLiteral(", C.CODIF, C.INSMF") : QString();
    const QString orgaoUnidade = l2019 ? QStringLiteral(", B.ORGAO AS ORGAO2, B.UNIDADE") : QString();
    data::SqlQuery &linhas = g.AbreConsulta(
        QStringLiteral(
            "SELECT %1 AS CD_UNIDADEORCAMENTARIA, D.NEMPG, A.DATAE, B.EMPRESA, B.PODER || B.ORGAO AS ORGAO"
            "%2, EXTRACT(YEAR FROM A.DATAE) AS ANO, %3 AS ANOMES%4, SUM(A.VADEM) AS VADEM "
            "FROM VIEWLIQ A INNER JOIN DESPES D ON D.PKEMP = A.PKEMP INNER JOIN DESDIS B ON B.FICHA = D.FICHA "
            "INNER JOIN DESFOR C ON C.CODIF = D.CODIF INNER JOIN TABUNIDADE U ON U.CODLO = B.CODLO "
            "WHERE (B.EMPRESA = :EMPRESA OR B.EMPRESA IS NULL) AND A.DATAE BETWEEN :INICIO AND :FIM "
            "AND B.EXTRA = 'N' "
            "GROUP BY %1, D.NEMPG, A.DATAE, B.EMPRESA, B.PODER || B.ORGAO%5%4")
            .arg(UnidadeOrcamentaria, orgaoUnidade, anoMes(QStringLiteral("A.DATAE")), credor,
                 l2019 ? QStringLiteral(", B.ORGAO, B.UNIDADE") : QString()),
        parametrosDoMes(g));
    g.EscreveRegistros(registro(leiaute, g.NomeARQ), linhas, [&](ValoresLinha &v) {
        if (g._FiltrosTela._ChCNPJ && !verificaDocumento(g, linhas))
            return false;
        if (l2019)
            v.define(QStringLiteral("NUMEMP"), numeroEmpenho(g, linhas));
        return true;
    });
}

// The bank accounts a payment came from: its apportionment lines of that
// commitment and day, in the order they were entered, each packed as ledger
// account, court code and current account.
QString contasDoPagamento(int salto, const QString &relacionadas)
{
    return QStringLiteral("(SELECT FIRST 1 SKIP %1 P.BALCO || ASCII_CHAR(31) || COALESCE(P.CODIGO_KVO, '') || "
                          "ASCII_CHAR(31) || %2 FROM RATEIO_PAGAMENTO R INNER JOIN DESCON E ON E.CONTA = R.CONTA "
                          "INNER JOIN CONPLA_KVO P ON P.BALCO = E.BALCO_KVO "
                          "WHERE R.PKEMP = M.PKEMP AND R.DTLAN = M.DTPAG%3 ORDER BY R.REG) AS CONTA%4")
        .arg(salto)
        .arg(escritores::contaCorrente(QStringLiteral("E")), relacionadas)
        .arg(salto + 1);
}

void geraPagEmp(GeracaoMensal &g)
{
    g.NomeARQ = QStringLiteral("PagEmp.txt");
    if (!g.ControlaArquivo(QStringLiteral("0")))
        return;
    const Leiaute leiaute = g.leiaute();
    const bool l2019 = leiaute == Leiaute::L2019;
    const QString relacionadas = g._FiltrosTela._ChRelaciona
                                     ? QStringLiteral(" AND P.CODIGO_KVO IS NOT NULL AND P.CODIGO_KVO <> ''")
                                     : QString();
    const QString orgaoUnidade = l2019 ? QStringLiteral("C.ORGAO AS ORGAO2, C.UNIDADE, ") : QString();
    const QString grupoOrgaoUnidade = l2019 ? QStringLiteral("C.ORGAO, C.UNIDADE, ") : QString();
    const QString colunas = QStringLiteral("C.EMPRESA, %1 AS CD_UNIDADEORCAMENTARIA, C.PODER || C.ORGAO AS ORGAO, %2"
                                           "B.NEMPG, B.PKEMP, C.FONCODIGO, D.CODIF, D.INSMF, ")
                                .arg(UnidadeOrcamentaria, orgaoUnidade);
    const QString grupo =
        QStringLiteral(" GROUP BY C.EMPRESA, %1, C.PODER || C.ORGAO, %2B.NEMPG, B.PKEMP, C.FONCODIGO, "
                       "D.CODIF, D.INSMF, ")
            .arg(UnidadeOrcamentaria, grupoOrgaoUnidade);
    const QString condicoes = QStringLiteral("(C.EMPRESA = :EMPRESA OR C.EMPRESA IS NULL) AND C.EXTRA = 'N' "
                                             "AND (B.VADEM > 0 OR (B.TPEM = 'DA' AND B.VADEM < 0))");
    // The discount-settled instalments: paid by a cheque of nothing, or
    // apportioned as their whole discount. One already in the payments (a
    // line apportioned in the month) is not written twice.
    const QString quitacao =
        l2019 ? QStringLiteral("(H.VALOR = 0 OR EXISTS (SELECT 1 FROM RATEIO_PAGAMENTO R WHERE R.PKEMP = A.PKEMP "
                               "AND R.NUMSUB = A.NUMSUB AND R.VALOR = A.DESCO)) AND A.VADEM <> 0 "
                               "AND (A.VADEM = A.DESCO OR A.VADEM = A.DESCO + A.ANULA)")
              : QStringLiteral("H.VALOR = 0 AND A.VADEM <> 0 AND A.VADEM = A.DESCO");
    const QString pagamentos =
        QStringLiteral("SELECT %1CAST(A.DTLAN AS DATE) AS DTPAG, SUM(A.VALOR) AS VALOR, "
                       "EXTRACT(YEAR FROM B.DATAE) AS ANO, %2 AS ANOMES "
                       "FROM RATEIO_PAGAMENTO A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP "
                       "INNER JOIN DESFOR D ON D.CODIF = B.CODIF INNER JOIN DESDIS C ON C.FICHA = B.FICHA "
                       "INNER JOIN TABUNIDADE U ON U.CODLO = C.CODLO "
                       "WHERE %3 AND A.DTLAN BETWEEN :INICIO AND :FIM "
                       "AND COALESCE(A.CHEQN, '') NOT STARTING WITH 'DESCON'%4CAST(A.DTLAN AS DATE), B.DATAE, %2")
            .arg(colunas, anoMes(QStringLiteral("A.DTLAN")), condicoes, grupo);
    const QString descontos =
        QStringLiteral("SELECT %1CAST(O.DTPAG AS DATE) AS DTPAG, CAST(0 AS NUMERIC(18, 2)) AS VALOR, "
                       "EXTRACT(YEAR FROM B.DATAE) AS ANO, %2 AS ANOMES "
                       "FROM DESSUB A INNER JOIN VIEWLIQ V ON V.PKEMP = A.PKEMP AND V.NUMSUB = A.NUMLIQ "
                       "INNER JOIN DESPES B ON B.PKEMP = V.PKEMP INNER JOIN DESFOR D ON D.CODIF = B.CODIF "
                       "INNER JOIN DESDIS C ON C.FICHA = B.FICHA INNER JOIN TABUNIDADE U ON U.CODLO = C.CODLO "
                       "INNER JOIN SUBORD S ON S.PKEMP = A.PKEMP AND S.NUMSUB = A.NUMSUB "
                       "INNER JOIN ORDPAG O ON O.ORDPG = S.ORDPG INNER JOIN CHEQORD H ON H.ORDPG = O.ORDPG "
                       "WHERE %3 AND O.DTPAG BETWEEN :INICIO AND :FIM AND O.COMP = 'S' AND %4 "
                       "AND POSITION('DESCON' IN COALESCE(H.CHEQN, '')) = 0 "
                       "AND NOT EXISTS (SELECT 1 FROM RATEIO_PAGAMENTO R WHERE R.PKEMP = A.PKEMP "
                       "AND R.NUMSUB = A.NUMSUB AND R.DTLAN BETWEEN :INICIO AND :FIM "
                       "AND COALESCE(R.CHEQN, '') NOT STARTING WITH 'DESCON')%5CAST(O.DTPAG AS DATE), B.DATAE, %2")
            .arg(colunas, anoMes(QStringLiteral("O.DTPAG")), condicoes, quitacao, grupo);
    // Each payment line takes the accounts of its own payment, up to three;
    // the count tells whether a later one lacks its court code.
    const QString sql =
        QStringLiteral("SELECT M.*, %1, %2, %3, (SELECT COUNT(*) FROM RATEIO_PAGAMENTO R "
                       "INNER JOIN DESCON E ON E.CONTA = R.CONTA INNER JOIN CONPLA_KVO P ON P.BALCO = E.BALCO_KVO "
                       "WHERE R.PKEMP = M.PKEMP AND R.DTLAN = M.DTPAG%4 "
                       "AND COALESCE(P.CODIGO_KVO, '') NOT SIMILAR TO '%[0-9]%') AS SEM_CODIGO "
                       "FROM (%5 UNION ALL %6) M")
            .arg(contasDoPagamento(0, relacionadas), contasDoPagamento(1, relacionadas),
                 contasDoPagamento(2, relacionadas), relacionadas, pagamentos, descontos);
    data::SqlQuery &linhas = g.AbreConsulta(sql, parametrosDoMes(g));
    if (!linhas.eof())
        g.CarregaTabelaXML(QStringLiteral("PLANO"));
    data::Field *contas[3] = {&linhas.fieldByName(QStringLiteral("CONTA1")),
                              &linhas.fieldByName(QStringLiteral("CONTA2")),
                              &linhas.fieldByName(QStringLiteral("CONTA3"))};
    data::Field &fonte = linhas.fieldByName(QStringLiteral("FONCODIGO"));
    data::Field &documento = linhas.fieldByName(QStringLiteral("INSMF"));
    data::Field &semCodigo = linhas.fieldByName(QStringLiteral("SEM_CODIGO"));
    g.EscreveRegistros(registro(leiaute, g.NomeARQ), linhas, [&](ValoresLinha &v) {
        if (TextoVazio(SoNumeros(documento.asString()))) {
            const QString codif = linhas.fieldByName(QStringLiteral("CODIF")).asString();
            g.GravaErro(26, codif, QStringLiteral("CPF/CNPJ INVALIDO (COD. ") + codif + QStringLiteral(")"),
                        Categoria26Fornecedor);
        }
        for (int i = 0; i < 3; ++i) {
            QString conta, corrente;
            if (!contas[i]->isNull()) {
                const QStringList partes = contas[i]->asString().split(QChar(0x1F));
                g.BuscaContaRelacionada(partes.value(0), partes.value(1), fonte.asString(), partes.value(2), QString());
                conta = SoDigitos(partes.value(1));
                corrente = g.CCorrenteKVO;
            }
            v.define(QStringLiteral("CONTA%1").arg(i + 1), conta);
            v.define(QStringLiteral("CCORRENTE%1").arg(i + 1), corrente);
        }
        // A fourth account or later fills nothing, but its missing court
        // code is still reported.
        if (semCodigo.asInteger() > 0)
            g.BuscaContaRelacionada(QString(), QString(), QString(), QString(), QString());
        if (l2019)
            v.define(QStringLiteral("NUMEMP"), numeroEmpenho(g, linhas));
        return true;
    });
}

void geraRetencao(GeracaoMensal &g)
{
    g.NomeARQ = QStringLiteral("Retencao.txt");
    if (!g.ControlaArquivo(QStringLiteral("0")))
        return;
    const Leiaute leiaute = g.leiaute();
    const bool l2019 = leiaute == Leiaute::L2019;
    data::SqlQuery &linhas = g.AbreConsulta(
        QStringLiteral(
            "SELECT C.EMPRESA, G.BALCO AS CD_CONTACONTABIL, G.CODIGO_KVO AS NU_SEQUENCIALTC, "
            "%1 AS CONTACORRENTE, P.RECUR AS DESCRCORRENTE, %2 AS CD_UNIDADEORCAMENTARIA, B.NEMPG, "
            "A.DTLAN, B.DATAE, A.DTLAN AS DTPAG, C.PODER || C.ORGAO AS ORGAO, %3B.TPEM, "
            "EXTRACT(YEAR FROM A.DTLAN) AS ANO, %4 AS ANOMES, EXTRACT(YEAR FROM B.DATAE) AS EXERCICIO, "
            "SUM(A.VAREC) AS VAREC "
            "FROM RECEIT A INNER JOIN DESPES B ON B.PKEMP = A.PKEMP INNER JOIN DESFOR E ON E.CODIF = B.CODIF "
            "INNER JOIN DESDIS C ON C.FICHA = B.FICHA INNER JOIN TABUNIDADE U ON U.CODLO = C.CODLO "
            "INNER JOIN DESCON_DETALHE DD ON DD.CONTA = A.CONTA AND DD.CONTAD = A.CONTAD "
            "LEFT JOIN DESCON P ON P.CONTA = DD.CONTA LEFT JOIN CONPLA_KVO G ON G.BALCO = P.BALCO_KVO "
            "WHERE (C.EMPRESA = :EMPRESA OR C.EMPRESA IS NULL) AND A.DTLAN BETWEEN :INICIO AND :FIM "
            "AND C.EXTRA = 'N' GROUP BY %5")
            .arg(escritores::contaCorrente(QStringLiteral("P")), UnidadeOrcamentaria,
                 l2019 ? QStringLiteral("C.ORGAO AS ORGAO2, C.UNIDADE, ") : QString(),
                 anoMes(QStringLiteral("A.DTLAN")),
                 l2019 ? QStringLiteral("1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17")
                       : QStringLiteral("1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15")),
        parametrosDoMes(g));
    if (!linhas.eof())
        g.CarregaTabelaXML(QStringLiteral("PLANO"));
    data::Field &conta = linhas.fieldByName(QStringLiteral("CD_CONTACONTABIL"));
    data::Field &codigo = linhas.fieldByName(QStringLiteral("NU_SEQUENCIALTC"));
    data::Field &corrente = linhas.fieldByName(QStringLiteral("CONTACORRENTE"));
    data::Field &descricao = linhas.fieldByName(QStringLiteral("DESCRCORRENTE"));
    g.EscreveRegistros(registro(leiaute, g.NomeARQ), linhas, [&](ValoresLinha &v) {
        g.BuscaContaRelacionada(conta.asString(), codigo.asString(), QString(), corrente.asString(),
                                descricao.asString());
        v.define(QStringLiteral("VarContaContabil"), g.VarContaContabil);
        v.define(QStringLiteral("CCorrenteKVO"), g.CCorrenteKVO);
        if (l2019)
            v.define(QStringLiteral("NUMEMP"), numeroEmpenho(g, linhas));
        return true;
    });
}

} // namespace

std::vector<LeiauteRegistro> registrosDespesas()
{
    std::vector<LeiauteRegistro> r;
    for (Leiaute l : {Leiaute::L2019, Leiaute::L2013})
        for (auto declara : {registroEmpenho, registroEstorEmp, registroLiqEmp, registroPagEmp, registroRetencao})
            r.push_back(declara(l));
    return r;
}

void registraEscritoresDespesas(GeracaoMensal &g)
{
    const std::pair<const char16_t *, void (*)(GeracaoMensal &)> escritores[] = {
        {u"Empenho.txt", geraEmpenho}, {u"EstorEmp.txt", geraEstorEmp}, {u"LiqEmp.txt", geraLiqEmp},
        {u"PagEmp.txt", geraPagEmp},   {u"Retencao.txt", geraRetencao},
    };
    for (const auto &[arquivo, escritor] : escritores)
        g.defineEscritor(QString::fromUtf16(arquivo), [&g, escritor] { escritor(g); });
}

} // namespace kvo::filegen
