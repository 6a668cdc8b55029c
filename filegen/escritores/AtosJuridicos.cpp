/*
 * Supplies shared pieces for several record writers: a start-date parameter, SQL fragments for the
 * budget allocation, and field formatters. The column list and the joins are a pair, tied by the
 * aliases DD, U and PA, and a query needs both.
 */
#include "filegen/escritores/AtosJuridicos.h"

#include "core/Erro.h"
#include "core/Formatacao.h"
#include "core/data/Params.h"
#include "filegen/ContextoGeracao.h"
#include "filegen/Escritor.h"

namespace kvo::filegen::atos {

void parametroInicio(const ContextoGeracao &c, data::Params &p)
{
    // For exercise 2023 and a pass starting on 1 May, the 2019 layout with the switch on selects
    // from 1 January; the 2013 layout ignores the switch and selects from 1 May.
    const bool desdeJaneiro = c.leiaute == Leiaute::L2019 && c.filtro._CkPartir01;
    p.set(QStringLiteral("DATAINICIAL"), desdeJaneiro ? QDate(c.exercicio, 1, 1) : c.inicio);
}

QString colunasDotacao()
{
    // The CASE tests DD.FICHA first so that a row without an allocation keeps a null kind;
    // otherwise the ELSE would give it '3'.
    return QStringLiteral(
        "DD.PODER || DD.ORGAO AS ORGAO_DOT, "
        "COALESCE(CAST(U.CODAUDESP AS VARCHAR(12)), SUBSTRING(DD.CODLO FROM 1 FOR 4)) AS UNIDADE_DOT, "
        "DD.PROGRAMA AS PROGRAMA_DOT, DD.PROJATIV AS PROJATIV_DOT, DD.CATEC AS CATEC_DOT, "
        "DD.FONCODIGO AS FONTE_DOT, DD.FUNCAO AS FUNCAO_DOT, DD.SUBFUNCAO AS SUBFUNCAO_DOT, "
        "CASE WHEN DD.FICHA IS NULL THEN NULL WHEN PA.TIPO IN ('1', '2', '3') THEN PA.TIPO ELSE '3' END "
        "AS TIPO_PROJATIV");
}

QString juncaoDotacao(const QString &ficha)
{
    // DD must be joined first, since the other two joins use its columns. The text of ficha goes
    // into the SQL as it stands.
    return QStringLiteral(" LEFT JOIN DESDIS DD ON DD.FICHA = %1 LEFT JOIN TABUNIDADE U ON U.CODLO = DD.CODLO "
                          "LEFT JOIN TABPROJATIV PA ON PA.PROJATIV = DD.PROJATIV")
        .arg(ficha);
}

CampoRegistro unidadeGestora(int posicao)
{
    return {posicao, 4, QStringLiteral("unidade gestora"), execucao(ValorExecucao::Unidade), fmt::numerosDireita};
}

QString anoMes(const LinhaGeracao &l)
{
    return l.texto(QStringLiteral("ANO")) + ZerosEsquerda(l.texto(QStringLiteral("MES")), 2);
}

QString tipoPessoa(const QVariant &valor, int)
{
    return EscolhePorDocumento(textoDoValor(valor), u"1", u"2");
}

QString naturezaOitoDigitos(const QVariant &valor, int largura)
{
    // Cutting comes before aligning: "3.3.90.39.00.01" becomes "3390390001" and then "33903900".
    return NumerosAlinhadosDireita(SoNumeros(textoDoValor(valor)).left(8), largura);
}

QString numeroEmpenho(LinhaGeracao &l)
{
    // Read outside the try because the handler needs both values for its message and its fallback.
    const QString nempg = l.texto(QStringLiteral("NEMPG"));
    const QString orgao = l.texto(QStringLiteral("ORGAO2"));
    try {
        return l.contexto().MontaNumEmpenho(orgao, l.texto(QStringLiteral("UNIDADE")), nempg);
    } catch (const ErroConversao &) {
        l.erro(26, orgao,
               QStringLiteral("ORGAO NAO NUMERICO NO NUMERO DO EMPENHO (ORGAO ") + orgao + QStringLiteral(" - EMP. ") +
                   nempg + QStringLiteral(")"),
               QStringLiteral("INFORME NO MODULO CONTAS MENU \"DESPESA\" - \"FICHA DA DESPESA\" O CODIGO "
                              "NUMERICO DO ORGAO"));
        return nempg;
    }
}

} // namespace kvo::filegen::atos
