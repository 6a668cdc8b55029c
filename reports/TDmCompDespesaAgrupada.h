#pragma once

#include "core/FiltrosSql.h"
#include "core/data/Params.h"
#include "reports/MoldeGerencial.h"
#include "reports/engine/Pipeline.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportOutcome.h"

#include <QObject>
#include <QStringList>

class QWidget;

namespace kvo {

/// "COMPARATIVO DA DESPESA": the updated appropriation and the amounts
/// committed, liquidated and paid in a period and up to its end, what is
/// left to pay and the appropriation balance, grouped by up to four fields
/// of the expense sheets. The option form fills the fields as typed;
/// Imprimir checks them, runs the grouped query over DESPESA_NIVEL, fills
/// CdsRelatorio and prints.
class TDmCompDespesaAgrupada : public QObject
{
    Q_OBJECT
public:
    explicit TDmCompDespesaAgrupada(QObject *owner = nullptr);
    ~TDmCompDespesaAgrupada() override;

    /// The grouping fields, in the order the form offers them.
    static QStringList camposAgrupamento();

    int REntidade = 1;
    QString EdTit, EditEmpresa, EdGrupo, EdVingrupo, EdVincodigo, EdIduso, EdFRG, EdFRC, DataInicial, DataFinal,
        editlocal, EditFuncional, EditCategoria, edtCategoriaSTN;
    FiltroSql ENS;
    bool Orc = true;
    bool Extra = false;
    bool Restos = false;
    QStringList List_Destino;

    report::Report Relatorio;
    /// The result, one row per group: GRUPO, NOME, APAGAR, SALDO,
    /// DOTACATUAL, DOTAC, ALTDO, EMPMES, EMPATUAL, LIQMES, LIQATUAL,
    /// PAGOMES, PAGOATUAL.
    report::TablePipeline CdsRelatorio;

    /// The statement and its values (after monta).
    QString sql;
    data::Params parametros;

    /// Checks the choices and fills CdsRelatorio: the refusal message, or an
    /// empty text when the report can print.
    QString monta();
    /// monta, the stored default layout, the header, and the print: to the
    /// preview, or straight to `arquivoPdf`. A refusal is shown and nothing
    /// prints.
    report::ReportOutcome Imprimir(const QString &arquivoPdf = QString(), QWidget *parent = nullptr);
    /// The layout manager of this report's set.
    void AbreGerenciador();

private:
    gerencial::PipelinesCabecalho m_cabecalho;
};

} // namespace kvo
