// Writers of the works files: the inspectors (Fiscal.txt), the works
// (Obra.txt), the inspectors and the measurements of each work (ObraFis.txt,
// ObraMed.txt) and the contracts of each work (ObraContrato.txt). The 2013
// layout has the inspectors only: its form cannot choose the other four.
//
// A work goes to the court in the month of its date; its inspectors and
// measurements in the month of their own start and measurement dates, so
// that the later measurements of a running work reach the court too.

#include "core/Formatacao.h"
#include "filegen/Escritor.h"
#include "filegen/LeiauteRegistro.h"
#include "filegen/escritores/AtosJuridicos.h"
#include "filegen/escritores/Registros.h"

namespace kvo::filegen {

using atos::anoMes;

namespace {

// Places the work's year and month at the position each record needs: 25 in ObraFis.txt and
// ObraMed.txt, 31 in ObraContrato.txt. It spans six positions, so a field placed at 25 ends at 30
// and the next must start at 31. The value comes from the variable ANOMES, not from a column, so a
// record that uses this field needs a writer wrapped by comAnoMes to fill it.
CampoRegistro anoMesObra(int posicao)
{
    return {posicao, 6, QStringLiteral("ano e mês da obra"), variavel(QStringLiteral("ANOMES")), fmt::numerosDireita};
}

// The year and month of the work's date, for the files that only need it.
Escritor comAnoMes(Escritor e)
{
    // The handle is looked up once here and copied into the row step, because the writer itself is
    // moved out on return and a reference to it would dangle. The wrapper assigns porLinha
    // outright, so a row step set earlier would be lost; a writer that needs more work per row has
    // to define ANOMES in its own step.
    const Variavel v = e.variavel(QStringLiteral("ANOMES"));
    e.porLinha = [v](LinhaGeracao &l) {
        l.define(v, anoMes(l));
        return true;
    };
    return e;
}

// Select-list fragment shared by the three queries whose writers go through comAnoMes. It expects
// CADOBRA under the alias O and carries no comma or space at either end, so each query supplies
// its own separators. ANO and MES are the work's date even where the query picks rows by another
// date.
const QString AnoMesDaObra = QStringLiteral("EXTRACT(YEAR FROM O.DATA) AS ANO, EXTRACT(MONTH FROM O.DATA) AS MES");

// ---------------------------------------------------------------------------
// Fiscal.txt

Escritor escritorFiscal(Leiaute l)
{
    // The layout only marks the record; the fields, the length and the query are the same for
    // both. The last field starts at 81 and takes 20 positions, which gives the declared length of
    // 100, so a change of width has to be carried into the later positions and into that total.
    Escritor e{
        LeiauteRegistro{QStringLiteral("Fiscal.txt"),
                        l,
                        100,
                        {
                            atos::unidadeGestora(),
                            {5, 10, QStringLiteral("código do fiscal"), coluna(QStringLiteral("CODIGO")), fmt::limpo},
                            {15, 50, QStringLiteral("nome"), coluna(QStringLiteral("NOME")), fmt::quebrasEmBrancoLimpo},
                            {65, 16, QStringLiteral("CREA"), coluna(QStringLiteral("CREA")), fmt::limpo},
                            {81, 20, QStringLiteral("CPF"), coluna(QStringLiteral("CPF")), fmt::soNumeros},
                        }}};
    // The register's inspectors are not tied to an entity: every run sends them all.
    e.sql = QStringLiteral("SELECT CODIGO, NOME, CREA, CPF FROM CADFISCAL ORDER BY CODIGO");
    return e;
}

// ---------------------------------------------------------------------------
// Obra.txt

// The court's code of a work's kind, from the first two characters of its TIPO.
QString codigoTipoObra(const QString &tipo)
{
    // Kinds 25 to 31 become 1 to 7 by subtracting 24, and all else becomes "8": "27 - X" gives 27
    // and then "3", while "24", "32", an empty text or one that does not start with a number gives
    // "8". The ok flag matters because toInt returns 0 on failure, and here a failure is an
    // accepted case, not an error to report.
    bool ok = false;
    const int n = tipo.left(2).toInt(&ok);
    return ok && n >= 25 && n <= 31 ? QString::number(n - 24) : QStringLiteral("8");
}

// Builds the one record here that mixes plain columns with values worked out per row. Status,
// function, kind, unit and quantity are variables, so their raw columns have to be in the query
// even though no field names them. The last field, 16 positions from 748, closes the record at
// 763.
Escritor escritorObra()
{
    Escritor e{LeiauteRegistro{
        QStringLiteral("Obra.txt"),
        Leiaute::L2019,
        763,
        {
            atos::unidadeGestora(),
            {5, 10, QStringLiteral("número da obra"), coluna(QStringLiteral("NUMERO")), fmt::limpo},
            {15, 8, QStringLiteral("data da obra"), coluna(QStringLiteral("DATA")), fmt::data},
            {23, 255, QStringLiteral("descrição"), coluna(QStringLiteral("DESCRICAO")), fmt::quebrasEmBrancoLimpo},
            {278, 6, QStringLiteral("prazo"), coluna(QStringLiteral("PRAZO")), fmt::numerosDireita},
            {284, 8, QStringLiteral("data da situação"), coluna(QStringLiteral("DTSITU")), fmt::data},
            {292, 8, QStringLiteral("data do recebimento"), coluna(QStringLiteral("DATAREC")), fmt::data},
            {300, 8, QStringLiteral("data de início"), coluna(QStringLiteral("DATAINI")), fmt::data},
            {308, 8, QStringLiteral("data de início"), coluna(QStringLiteral("DATAINI")), fmt::data},
            {316, 1, QStringLiteral("situação"), variavel(QStringLiteral("SITUACAO_OBRA")), fmt::numerosDireita},
            {317, 16, QStringLiteral("valor"), coluna(QStringLiteral("VALOR")), fmt::valor},
            {333, 16, QStringLiteral("brancos"), brancos()},
            {349, 16, QStringLiteral("número da licitação"), coluna(QStringLiteral("NUMLIC")), fmt::limpo},
            {365, 9, QStringLiteral("brancos"), brancos()},
            {374, 255, QStringLiteral("justificativa"), coluna(QStringLiteral("JUSTIFICATIVA")),
             fmt::quebrasEmBrancoLimpo},
            {629, 1, QStringLiteral("\"N\""), fixo(QStringLiteral("N"))},
            {630, 1, QStringLiteral("tem contrato"), coluna(QStringLiteral("CONTRATO")), fmt::limpo},
            {631, 50, QStringLiteral("localização"), coluna(QStringLiteral("LOCALIZACAO")), fmt::quebrasEmBrancoLimpo},
            {681, 8, QStringLiteral("CEP"), coluna(QStringLiteral("CEP")), fmt::limpo},
            {689, 50, QStringLiteral("bairro"), coluna(QStringLiteral("BAIRRO")), fmt::quebrasEmBrancoLimpo},
            {739, 6, QStringLiteral("função"), variavel(QStringLiteral("FUNCAO_OBRA")), fmt::limpo},
            {745, 1, QStringLiteral("tipo da obra"), variavel(QStringLiteral("TIPO_OBRA"))},
            {746, 2, QStringLiteral("unidade de medida"), variavel(QStringLiteral("UNIDADE_OBRA"))},
            {748, 16, QStringLiteral("quantidade"), variavel(QStringLiteral("QUANTIDADE"))},
        }}};
    // SITUACAO, FUNCAO, TIPO, UNIDADE and QUANT are selected for the row step below, not for a
    // field of the record; dropping one would break that step. A work without a date matches no
    // BETWEEN and so is in no month's file.
    e.sql = QStringLiteral("SELECT NUMERO, DATA, DESCRICAO, PRAZO, DTSITU, DATAREC, DATAINI, SITUACAO, VALOR, NUMLIC, "
                           "JUSTIFICATIVA, CONTRATO, LOCALIZACAO, CEP, BAIRRO, FUNCAO, TIPO, UNIDADE, QUANT "
                           "FROM CADOBRA WHERE EMPRESA = :EMPRESA AND DATA BETWEEN :INICIO AND :FIM ORDER BY NUMERO");
    // The handles are taken before the row step is built and captured by value, so the step does
    // not depend on the local writer after this function returns. The names must match the ones
    // given in the record above.
    const Variavel situacao = e.variavel(QStringLiteral("SITUACAO_OBRA"));
    const Variavel funcao = e.variavel(QStringLiteral("FUNCAO_OBRA"));
    const Variavel tipo = e.variavel(QStringLiteral("TIPO_OBRA"));
    const Variavel unidade = e.variavel(QStringLiteral("UNIDADE_OBRA"));
    const Variavel quantidade = e.variavel(QStringLiteral("QUANTIDADE"));
    e.porLinha = [=](LinhaGeracao &l) {
        // Trimming comes before the cut, so that a leading blank is not taken for the status: " 2
        // - X" gives "2". An empty status stays empty and raises no error.
        l.define(situacao, l.texto(QStringLiteral("SITUACAO")).trimmed().left(1));
        l.define(funcao, l.texto(QStringLiteral("FUNCAO")).left(5));
        l.define(tipo, codigoTipoObra(l.texto(QStringLiteral("TIPO"))));
        // A blank unit is accepted: the variable is left undefined and nothing is reported. Only a
        // text that is present but does not start with a code counts as an error.
        const QString unidadeTexto = l.texto(QStringLiteral("UNIDADE")).trimmed();
        if (!unidadeTexto.isEmpty()) {
            bool ok = false;
            const int codigo = unidadeTexto.left(2).toInt(&ok);
            // "05 - METRO QUADRADO" is cut to "05", read as 5 and aligned again in the two
            // positions of the field. "M2" fails the conversion and "-5" the sign test; both
            // report error 39 under the work's number, and the row still goes on because the step
            // returns true.
            if (ok && codigo >= 0)
                l.define(unidade, NumerosAlinhadosDireita(QString::number(codigo), 2));
            else
                l.erro(39, l.texto(QStringLiteral("NUMERO")),
                       QStringLiteral("Unidade de medida \"%1\" da obra não começa pelo código de dois dígitos do "
                                      "Tribunal.")
                           .arg(unidadeTexto),
                       QStringLiteral("Informe a unidade de medida da obra pelo código do Tribunal (por exemplo "
                                      "\"05 - METRO QUADRADO\") no cadastro de obras."));
        }
        const QVariant quant = l.valor(QStringLiteral("QUANT"));
        // Both tests are needed, since a value can be non-null and still be blank text. In either
        // case the quantity stays undefined, so that an absent quantity is not formatted as a
        // number. The 16 passed to valor3 has to match the width of the field at 748.
        if (!quant.isNull() && !l.texto(QStringLiteral("QUANT")).trimmed().isEmpty())
            l.define(quantidade, fmt::valor3(quant, 16));
        return true;
    };
    return e;
}

// ---------------------------------------------------------------------------
// ObraFis.txt, ObraMed.txt, ObraContrato.txt

Escritor escritorObraFis()
{
    // Writes one row per inspector of a work, so a work with no inspectors has none. Year and
    // month are those of the work, not of the inspection: for a work dated in March whose
    // inspector starts in July, the July file gets the row, and the row says March.
    Escritor e{LeiauteRegistro{
        QStringLiteral("ObraFis.txt"),
        Leiaute::L2019,
        46,
        {
            atos::unidadeGestora(),
            {5, 10, QStringLiteral("número da obra"), coluna(QStringLiteral("NUMERO")), fmt::limpo},
            {15, 10, QStringLiteral("número do fiscal"), coluna(QStringLiteral("NUMFISCAL")), fmt::limpo},
            anoMesObra(25),
            {31, 8, QStringLiteral("início da fiscalização"), coluna(QStringLiteral("DTINI")), fmt::data},
            {39, 8, QStringLiteral("fim da fiscalização"), coluna(QStringLiteral("DTFIM")), fmt::data},
        }}};
    // The month is tested on the inspector's start date, so a row without one is never selected.
    // DTFIM plays no part in the choice: an end date filled in after the start month does not
    // bring the row into a later file.
    e.sql = QStringLiteral("SELECT O.NUMERO, F.NUMFISCAL, F.DTINI, F.DTFIM, ") + AnoMesDaObra +
            QStringLiteral(" FROM CADOBRA O JOIN CADOBRAFISCAL F ON F.NUMOBRA = O.NUMERO "
                           "WHERE O.EMPRESA = :EMPRESA AND F.DTINI BETWEEN :INICIO AND :FIM "
                           "ORDER BY O.NUMERO, F.NUMFISCAL, F.DTINI");
    // This comes last, once the record and the query are in place; the local writer is moved from
    // and must not be used afterwards.
    return comAnoMes(std::move(e));
}

// Writes one row per measurement, chosen by the measurement date and not by the measured period: a
// period in May measured on 3 June belongs to June. The amount, the invoice and the person are the
// measurement's; the number, year and month are the work's.
Escritor escritorObraMed()
{
    Escritor e{LeiauteRegistro{
        QStringLiteral("ObraMed.txt"),
        Leiaute::L2019,
        229,
        {
            atos::unidadeGestora(),
            {5, 10, QStringLiteral("número da obra"), coluna(QStringLiteral("NUMERO")), fmt::limpo},
            {15, 10, QStringLiteral("número da medição"), coluna(QStringLiteral("NUMMED")), fmt::limpo},
            anoMesObra(25),
            {31, 8, QStringLiteral("início do período medido"), coluna(QStringLiteral("DTINI")), fmt::data},
            {39, 8, QStringLiteral("fim do período medido"), coluna(QStringLiteral("DTFIM")), fmt::data},
            {47, 8, QStringLiteral("data da medição"), coluna(QStringLiteral("DTMED")), fmt::data},
            {55, 16, QStringLiteral("valor medido"), coluna(QStringLiteral("VALOR")), fmt::valor},
            {71, 20, QStringLiteral("nota fiscal"), coluna(QStringLiteral("NOTA")), fmt::limpo},
            {91, 8, QStringLiteral("data da nota"), coluna(QStringLiteral("DTNOTA")), fmt::data},
            {99, 10, QStringLiteral("primeiro fiscal"), coluna(QStringLiteral("NUMFISCAL1")), fmt::limpo},
            {109, 10, QStringLiteral("segundo fiscal"), coluna(QStringLiteral("NUMFISCAL2")), fmt::limpo},
            {119, 11, QStringLiteral("CPF"), coluna(QStringLiteral("CPF")), fmt::soNumeros},
            {130, 100, QStringLiteral("nome"), coluna(QStringLiteral("NOME")), fmt::quebrasEmBrancoLimpo},
        }}};
    e.sql = QStringLiteral("SELECT O.NUMERO, M.MEDICAO AS NUMMED, ") + AnoMesDaObra +
            QStringLiteral(", M.DTINI, M.DTFIM, M.DTMED, M.VALOR, M.NOTA, M.DTNOTA, M.NUMFISCAL1, M.NUMFISCAL2, M.CPF, "
                           "M.NOME FROM CADOBRA O JOIN CADOBRAMEDICAO M ON M.NUMOBRA = O.NUMERO "
                           "WHERE O.EMPRESA = :EMPRESA AND M.DTMED BETWEEN :INICIO AND :FIM "
                           "ORDER BY O.NUMERO, M.DTMED, M.MEDICAO");
    return comAnoMes(std::move(e));
}

// Links each work to its contracts. The contract number takes 16 positions, which is why the year
// and month start at 31 here and not at 25.
Escritor escritorObraContrato()
{
    Escritor e{LeiauteRegistro{
        QStringLiteral("ObraContrato.txt"),
        Leiaute::L2019,
        36,
        {
            atos::unidadeGestora(),
            {5, 10, QStringLiteral("número da obra"), coluna(QStringLiteral("NUMERO")), fmt::limpo},
            {15, 16, QStringLiteral("número do contrato"), coluna(QStringLiteral("CODIGO")), fmt::limpo},
            anoMesObra(31),
        }}};
    // The query is built from the context because the run's filter decides which contract column
    // is sent. Both choices get the alias CODIGO, so the record needs no variant. The join and the
    // ordering stay on C.CODIGO whichever number is sent, and the month is that of the work's
    // date, since no date of the contract is tested.
    e.consulta = [](const ContextoGeracao &c) {
        const QString numero = c.filtro._CampoContrato == CampoContrato::Numero ? QStringLiteral("C.CONTRATONUM")
                                                                                : QStringLiteral("C.CODIGO");
        return QStringLiteral("SELECT O.NUMERO, ") + numero + QStringLiteral(" AS CODIGO, ") + AnoMesDaObra +
               QStringLiteral(" FROM CONTRATOS_OBRA CO JOIN CADOBRA O ON O.SEQUENCIAL = CO.CODOBRA "
                              "JOIN CONTRATOS C ON C.CODIGO = CO.CONTRATO "
                              "WHERE O.EMPRESA = :EMPRESA AND O.DATA BETWEEN :INICIO AND :FIM "
                              "ORDER BY O.NUMERO, C.CODIGO");
    };
    return comAnoMes(std::move(e));
}

} // namespace

// The inspectors are registered once per layout, the other four for 2019 alone, as their records
// name that layout themselves. A new works file is not known to the registry until it is added
// here.
void registraObras(RegistroEscritores &registro)
{
    registro.adiciona(escritorFiscal(Leiaute::L2019));
    registro.adiciona(escritorFiscal(Leiaute::L2013));
    registro.adiciona(escritorObra());
    registro.adiciona(escritorObraFis());
    registro.adiciona(escritorObraMed());
    registro.adiciona(escritorObraContrato());
}

} // namespace kvo::filegen
