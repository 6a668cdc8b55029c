// Writers of the expense document files: the invoices of the payments
// (NotaFiscal.txt), the payroll payments (FolhaPgt.txt) and, in the 2013
// layout, the travel tickets (Bilhete.txt).

#include "core/Formatacao.h"
#include "filegen/Escritor.h"
#include "filegen/LeiauteRegistro.h"
#include "filegen/escritores/AtosJuridicos.h"
#include "filegen/escritores/Registros.h"

namespace kvo::filegen {

using atos::anoMes;
using atos::tipoPessoa;

namespace {

// The budget unit of the payment's allocation: its court code, or the first
// four characters of its location when it has none.
const QString UnidadeOrcamentaria =
    QStringLiteral("COALESCE(CAST(U.CODAUDESP AS VARCHAR(12)), SUBSTRING(S.CODLO FROM 1 FOR 4)) "
                   "AS CD_UNIDADEORCAMENTARIA");

// The court's invoice number: characters 3 to 12 of the twelve of NOTA.
QString numeroNota(const QVariant &valor, int)
{
    return LimpaTextoArquivo(textoDoValor(valor).mid(2, 10));
}

QString soNumerosLimpo(const QVariant &valor, int)
{
    return LimpaTextoArquivo(SoNumeros(textoDoValor(valor)));
}

// The commitment number: the 2019 layout's (MontaNumEmpenho of the
// allocation's organ and unit), the 2013 layout's NEMPG as it is.
QString numeroEmpenho(const LinhaGeracao &linha)
{
    const QString nempg = linha.texto(QStringLiteral("NEMPG"));
    if (linha.contexto().leiaute != Leiaute::L2019)
        return nempg;
    return linha.contexto().MontaNumEmpenho(linha.texto(QStringLiteral("ORGAO2")),
                                            linha.texto(QStringLiteral("UNIDADE")), nempg);
}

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

Escritor escritorNotaFiscal(Leiaute l)
{
    Escritor e{registroNotaFiscal(l)};
    e.consulta = [](const ContextoGeracao &c) {
        const bool l2019 = c.leiaute == Leiaute::L2019;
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
    const Variavel empenho = e.variavel(QStringLiteral("EMPENHO"));
    const Variavel anoMesVar = e.variavel(QStringLiteral("ANOMES"));
    e.porLinha = [=](LinhaGeracao &linha) {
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

Escritor escritorFolhaPgt(Leiaute l)
{
    Escritor e{registroFolhaPgt(l)};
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
    return LimpaTextoArquivo(textoDoValor(valor).left(5));
}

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
    e.porLinha = [anoMesVar](LinhaGeracao &linha) {
        linha.define(anoMesVar, anoMes(linha));
        return true;
    };
    return e;
}

} // namespace

void registraDocumentos(RegistroEscritores &registro)
{
    for (Leiaute l : {Leiaute::L2019, Leiaute::L2013}) {
        registro.adiciona(escritorNotaFiscal(l));
        registro.adiciona(escritorFolhaPgt(l));
    }
    registro.adiciona(escritorBilhete());
}

} // namespace kvo::filegen
