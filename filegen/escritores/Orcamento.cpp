// Writers of the budget files.

#include "core/data/Params.h"
#include "core/data/SqlQuery.h"
#include "filegen/GeracaoMensal.h"
#include "filegen/LeiauteRegistro.h"
#include "filegen/escritores/Registros.h"

namespace kvo::filegen {

namespace {

// Orgao.txt: the organs of the powers that have budget rows for the entity.
// The responsible person's CPF and mandate start come from the form; the
// record is the same in both layouts.
LeiauteRegistro registroOrgao(Leiaute leiaute)
{
    return {QStringLiteral("Orgao.txt"),
            leiaute,
            89,
            {
                {1, 4, QStringLiteral("exercício"), execucao(ValorExecucao::Exercicio), fmt::numerosDireita},
                {5, 4, QStringLiteral("unidade gestora"), execucao(ValorExecucao::Unidade), fmt::numerosDireita},
                {9, 4, QStringLiteral("código do órgão"), coluna(QStringLiteral("ORGAO")), fmt::numerosDireita},
                {13, 50, QStringLiteral("nome do órgão"), coluna(QStringLiteral("NOME")), fmt::limpo},
                {63, 6, QStringLiteral("zeros"), fixo(QStringLiteral("000000"))},
                {69, 11, QStringLiteral("CPF do responsável"), execucao(ValorExecucao::CpfResponsavel), fmt::soNumeros},
                {80, 1, QStringLiteral("\"1\""), fixo(QStringLiteral("1"))},
                {81, 8, QStringLiteral("início do mandato"), execucao(ValorExecucao::InicioMandato), fmt::soNumeros},
                {89, 1, QStringLiteral("\"1\""), fixo(QStringLiteral("1"))},
            }};
}

} // namespace

std::vector<LeiauteRegistro> registrosOrcamento()
{
    return {registroOrgao(Leiaute::L2019), registroOrgao(Leiaute::L2013)};
}

void GeracaoMensal::GeraOrgao()
{
    NomeARQ = QStringLiteral("Orgao.txt");
    if (!ControlaArquivo(QStringLiteral("0")))
        return;
    // The organ code is the power followed by the organ; an organ is listed
    // once for every power that has budget rows of the entity.
    data::SqlQuery &linhas =
        AbreConsulta(QStringLiteral("SELECT DISTINCT A.PODER || A.ORGAO AS ORGAO, A.NOME FROM TABORGAO A "
                                    "INNER JOIN DESORC B ON B.PODER = A.PODER WHERE B.EMPRESA = :EMPRESA"),
                     {{QStringLiteral("EMPRESA"), _FiltrosTela._Empresa.trimmed().toInt()}});
    EscreveRegistros(registro(leiaute(), NomeARQ), linhas);
}

} // namespace kvo::filegen
