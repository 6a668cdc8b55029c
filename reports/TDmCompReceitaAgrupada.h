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

/// "COMPARATIVO DA RECEITA": budgeted revenue (initial and updated), the
/// revenue of a period and up to its end and the balance still to collect,
/// grouped by up to three fields of the revenue sheets. The option form
/// fills the fields as typed; Imprimir checks them, runs the grouped query
/// over RECEITA_NIVEL, fills CdsRelatorio and prints.
class TDmCompReceitaAgrupada : public QObject
{
    Q_OBJECT
public:
    explicit TDmCompReceitaAgrupada(QObject *owner = nullptr);
    ~TDmCompReceitaAgrupada() override;

    /// The grouping fields, in the order the form offers them.
    static QStringList camposAgrupamento();

    int REntidade = 1;
    QString EdTit, EditEmpresa, EdGrupo, DaFicha, AteFicha, EdVingrupo, EdVincodigo, EdIduso, EdFRG, EdFRC, CodRe,
        DataInicial, DataFinal;
    FiltroSql ENS;
    bool Orc = true;
    bool Extra = true;
    QStringList List_Destino;

    report::Report Relatorio;
    /// The result, one row per group: GRUPO, NOME, ORCADA_INICIAL,
    /// ORCADA_ATUAL, MES, ACUMULADO, TOTAL (the balance).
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
