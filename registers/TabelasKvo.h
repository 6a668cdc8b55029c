#pragma once

// The court's code tables as local data files: their layouts, the reading of
// a table file for one exercise, and the import of the court's workbook into
// the table files and the initial relationship list of the chart of accounts.

#include "core/data/FieldDefs.h"

#include <QString>
#include <QStringView>

#include <functional>

namespace kvo {

namespace data {
class ClientDataSet;
}

namespace tabelaskvo {
/// ESP_RECEITA_QZ_2013.XML and ESP_DESPESA_QZ_2013.XML: ANO, CODIGO,
/// DESCRICAO, TIPO ("0" synthetic, "1" analytic).
data::FieldDefs camposEspecificacao();
/// FONTE_RECURSO_QZ_2013.XML: ANO, CODIGO, DESCRICAO.
data::FieldDefs camposFonteRecurso();
/// PLANO_CONTAS_QZ.XML: ANO, CODIGO, DESCRICAO, SEQ, ATRIB, FONCODIGO1,
/// FONCODIGO2, DESCRCONTA, TIPO, IMPOSTOS.
data::FieldDefs camposPlanoContas();
/// CONFIG_PLANO_CONTAS_QZ_2013.XML as the import writes it: BALCO, TITCO,
/// CODIGO_KVO, TIPO (the chart editor's working copy adds ERRO).
data::FieldDefs camposRelacionamentoPlano();
} // namespace tabelaskvo

/// The current-account detail codes of a court chart row, from the text of
/// the workbook's detail column.
struct CodigosDetalhe
{
    QString FONCODIGO1;
    QString FONCODIGO2;
    bool IMPOSTOS = false;
};

/// The detail column reduced to its digits: exactly four digits give two
/// codes of two digits and IMPOSTOS false; any other count gives an empty
/// first code, the first two digits (or fewer) as the second code, and
/// IMPOSTOS true when there was at least one digit.
CodigosDetalhe SeparaCodigosDetalhe(QStringView texto);

/// Loads a code-table file (XML or binary packet) into `cds` and filters it
/// on the exercise (field ANO), as every reader of the tables does. Raises
/// the data layer's PacketError naming the file when it cannot be read.
void CarregaTabelaKvo(data::ClientDataSet &cds, const QString &caminho, const QString &exercicio);

enum class ResultadoImportacao {
    Sucesso,
    ArquivoNaoLocalizado, ///< no file at the workbook's path
    PlanilhaNaoAbre,      ///< the file is not a workbook the reader can open
};

/// The import of the court's code-table workbook (four sheets: revenue
/// specifications, expense specifications, resource sources, chart of
/// accounts) into the four table files and the chart's relationship list,
/// in the output folder. Without widgets: the import form and the demo set-up
/// both run it. File names come from the main data module `dm`.
///
/// Every sheet is read and checked before any file is written: its header
/// row must hold the table's titles (ANO, CODIGO, DESCRICAO...), so that a
/// sheet out of place is refused, and it must have data rows, so that a
/// blank workbook never wipes a table. A workbook that fails half-way (a
/// missing sheet, a cell that is not a whole number where one is required)
/// changes no file. The five files are then written together: all complete
/// before any is renamed, and the previous files put back when a rename
/// fails.
class ImportacaoTabelasKvo
{
public:
    /// The status text (start and end of each table; empty at the end).
    std::function<void(const QString &)> aoMudarStatus;
    /// The description of the row just read; empty when a sheet ends.
    std::function<void(const QString &)> aoLerLinha;
    /// A progress of that many parts starts at 0.
    std::function<void(int partes)> aoIniciarProgresso;
    std::function<void()> aoAvancar;
    /// Lets the window repaint between tables.
    std::function<void()> aoProcessarEventos;

    /// Runs the import. A missing workbook and one that cannot be opened are
    /// told to the user through the message door and change nothing; success
    /// is told likewise. Any other failure raises (kvo::Erro or a data-layer
    /// error) for the global exception handler.
    ResultadoImportacao executa(const QString &planilha, const QString &pastaSaida);
};

} // namespace kvo
