#pragma once

#include "reports/MoldeGerencial.h"
#include "reports/engine/Pipeline.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportOutcome.h"

#include <QDate>
#include <QObject>
#include <QString>

class QWidget;

namespace kvo {

/// "LRF - DESPESAS EDUCAÇÃO (A PARTIR 2021)": the education expenses of one
/// month over all entities, in the fixed lines of the fiscal-responsibility
/// annex on education. Imprimir builds the line table, runs one query per
/// computed line, sums the heading lines and prints.
class TDmDespesasEducacao : public QObject
{
    Q_OBJECT
public:
    explicit TDmDespesasEducacao(QObject *owner = nullptr);
    ~TDmDespesasEducacao() override;

    /// The choices of the option form.
    struct TFiltroTela
    {
        QString Mes; ///< "01" to "12"
        QDate DataIni;
        QDate DataFim;
        QString PeriodoRel; ///< the month as chosen, printed in the title
    };
    TFiltroTela Tela;

    /// Every line, in the order it was built; CdsRel is its copy ordered by
    /// codigo, the one the report reads.
    report::TablePipeline cdsGeral;
    report::TablePipeline CdsRel;
    report::Report Relatorio;

    /// The line table, every line computed, the heading sums, the stored
    /// layout and the header: the refusal (a blank one silent) or an empty
    /// text when the report can print. A database error is thrown.
    QString monta();
    /// monta and the print: to the preview, or straight to `arquivoPdf`.
    report::ReportOutcome Imprimir(const QString &arquivoPdf = QString(), QWidget *parent = nullptr);

private:
    void criaLinhas();
    void calculaLinhas();
    void somaTitulos();

    gerencial::PipelinesCabecalho m_cabecalho;
};

} // namespace kvo
