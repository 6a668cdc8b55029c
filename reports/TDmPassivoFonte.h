#pragma once

#include "core/data/Params.h"
#include "reports/MoldeGerencial.h"
#include "reports/engine/Pipeline.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportOutcome.h"

#include <QDate>
#include <QObject>

class QWidget;

namespace kvo {

/// "PASSIVO FINANCEIRO POR FONTE DE RECURSO": the balances of the financial
/// liabilities (class 2, financial mark "F") up to a date, per entity,
/// fourth-level account, account, source group and source code, and a
/// warning when liabilities without a source group exist outside the
/// consignments (2188), which the accountant must adjust before the court's
/// source statements agree.
class TDmPassivoFonte : public QObject
{
    Q_OBJECT
public:
    /// The option form's choices, texts as typed.
    struct TFiltroTela
    {
        QDate DataFim;
        QString Empresa;
        int REntidade = gerencial::Entidade;
        QString edGrupo;
        QString FonGrupo;
        QString FonCodigo;
        QString ContaContabil;
    };

    explicit TDmPassivoFonte(QObject *owner = nullptr);
    ~TDmPassivoFonte() override;

    TFiltroTela Tela;

    report::Report Relatorio;
    /// One row per combination of UG, N4, TITCO_NIVEL4, BALCO,
    /// TITCO_ANALITICA, ISF, EMPRESANOME, FONGRUPO, FONCODIGO, FONGRUPONOME,
    /// FONCODIGONOME and SEMFONTE whose SALDO (credits less debits) is not 0.
    report::TablePipeline CdsRel;

    /// The statement and its values (after monta).
    QString sql;
    data::Params parametros;

    /// Checks the choices, fills CdsRel and the warning memo: the refusal
    /// message, or an empty text when the report can print.
    QString monta();
    /// monta and the print: to the preview, or straight to `arquivoPdf`. A
    /// refusal is shown and nothing prints.
    report::ReportOutcome Imprimir(const QString &arquivoPdf = QString(), QWidget *parent = nullptr);
    /// The layout manager of this report.
    void AbreGerenciador();

    /// The rows without source outside 2188 that monta found.
    int semFonte() const { return m_semFonte; }

private:
    gerencial::PipelinesCabecalho m_cabecalho;
    int m_semFonte = 0;
};

} // namespace kvo
