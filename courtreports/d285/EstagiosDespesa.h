#pragma once

#include "core/Decimal.h"
#include "core/FiltrosSql.h"

#include <QDate>
#include <QString>

#include <array>
#include <vector>

namespace kvo::data {
class ClientDataSet;
}

namespace kvo::anexos {

struct ContextoImpressao;

/// Committed, liquidated and paid, in that order.
using ValoresEstagio = std::array<Decimal, 3>;

/// The stage of execution an expense statement adds up.
enum class Estagio {
    Empenhado, ///< SUM(A.VADEM) of the commitments, by A.DATAE
    Liquidado, ///< SUM(V.VADEM) of the liquidations, by V.DATAE
    Pago,      ///< SUM(VP.VAPAG) of the payments, by VP.DTPAG
};

/// The budget sheets a statement reads.
enum class EscopoDespesa {
    Educacao,  ///< function 12, subfunction listed in TABSUBFUNCAO
    Saude,     ///< function 10, subfunction listed in TABSUBFUNCAO
    Orcamento, ///< every budget sheet (EXTRA = 'N'), any function
};

/// The statement of one stage sum: the commitment DESPES A, its sheet DESDIS
/// B, the liquidation VIEWLIQ V (liquidated and paid), the payment VIEWVAPAG
/// VP with its DESSUB P (paid), TABSUBFUNCAO SF (education and health).
/// `condicao` is joined with AND after the scope and the period (:INICIO,
/// :FIM on the stage's date); it holds the entity, row and source
/// conditions, texts of the program's own. One row, VALOR, 0 over no rows.
QString somaEstagioSql(Estagio estagio, EscopoDespesa escopo, const QString &condicao);

/// The stage sums of one print: the context's period and entity (the chosen
/// entity, or every entity the user may see when it is 0), run in `cds`
/// (the model's working query, its text replaced at every sum).
class SomasEstagio
{
public:
    SomasEstagio(data::ClientDataSet &cds, const ContextoImpressao &contexto, EscopoDespesa escopo);

    /// One stage under `condicao` (see somaEstagioSql); `parametros` binds
    /// the placeholders the condition holds.
    Decimal soma(Estagio estagio, const QString &condicao, const FiltroSql &parametros = {}) const;
    /// Committed, liquidated and paid, in that order.
    ValoresEstagio tres(const QString &condicao, const FiltroSql &parametros = {}) const;

private:
    data::ClientDataSet &m_cds;
    QDate m_inicio, m_fim;
    EscopoDespesa m_escopo;
    FiltroSql m_entidade;
};

/// The entity of a print in `coluna` (an alias' column): the chosen entity
/// (:EMPRESA), or, consolidated, the entities the user may see.
FiltroSql entidadeDaImpressao(const ContextoImpressao &contexto, const QString &coluna);

/// One fixed row of a statement of the three stages.
struct LinhaEstagios
{
    int grupo;
    QString descricao;
};

/// The row table of the statements of the three stages: GRUPO, DESCRICAO
/// (100), EMPENHADO, LIQUIDADO, PAGO, created empty with `linhas` (amounts
/// 0), indexed on GRUPO, on its first row.
void criaTabelaEstagios(data::ClientDataSet &tabela, const std::vector<LinhaEstagios> &linhas);
/// Writes the three amounts into the current row and posts it.
void gravaEstagios(data::ClientDataSet &tabela, const ValoresEstagio &valores);
/// The three columns summed over the rows.
ValoresEstagio totaisEstagios(data::ClientDataSet &tabela);

} // namespace kvo::anexos
