#pragma once

// The report of the carried-over commitments analysis: up to six grouping
// levels chosen by caption, month sums in every group header (computed
// over the whole group) and the totals at the end. No commitment line
// prints. Two layouts: Relatorio_Agrup, and Relatorio_Agrup_SIGFISQZ for
// the clients of the "QZ" state.

#include "reports/MoldeGerencial.h"
#include "reports/engine/Pipeline.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportOutcome.h"
#include "reports/restos/RestosAPagar.h"

#include <QStringList>

#include <array>

class QWidget;

namespace kvo::restos {

/// The grouping captions in the order the lists offer them.
const QStringList &captionsAgrupamento();
/// The report field of a caption; empty for any other text.
QString RetornaCampoAgrupamento(const QString &caption);

/// The levels chosen (fields, blank where none) and the print order: the
/// chosen fields in level order followed by NEMPG; empty when no level is
/// chosen (the rows keep their natural order).
struct Agrupamento
{
    std::array<QString, 6> campos;
    std::array<QString, 6> captions;
    QStringList indice;
};
Agrupamento montaAgrupamento(const QStringList &captions);

/// Sorts the rows stably by the index fields (numbers as numbers).
void ordena(std::vector<LinhaResto> &linhas, const QStringList &indice);

/// The layout of a client's state.
QString nomeLayout(const QString &estado);

/// The report's rows: the analysis' rows themselves, each field read when
/// the report asks for it (no copy of the rows as lists of values).
class PipelineRestos final : public report::Pipeline
{
public:
    explicit PipelineRestos(QString userName);

    void defineLinhas(std::vector<LinhaResto> linhas);
    const std::vector<LinhaResto> &linhas() const { return m_linhas; }

    QStringList fieldNames() const override { return AnaliseRestos::camposRelatorio(); }
    int fieldIndex(const QString &name) const override;
    QVariant value(int fieldIndex) const override;
    using Pipeline::value;
    void first() override { m_pos = 0; }
    void next() override
    {
        if (m_pos < m_linhas.size())
            ++m_pos;
    }
    bool eof() const override { return m_pos >= m_linhas.size(); }
    int recordCount() const override { return int(m_linhas.size()); }

private:
    std::vector<LinhaResto> m_linhas;
    std::vector<AnaliseRestos::Leitor> m_leitores; // by field position
    QHash<QString, int> m_indice;
    size_t m_pos = 0;
};

class RelatorioRestos
{
public:
    explicit RelatorioRestos(const QString &estado);

    /// Sets the groups of the chosen levels on the layout (a level without
    /// a field has none), the title and the rows, sorted for the groups.
    void MontaAgrupamento(const Agrupamento &agrupamento);
    void defineTitulo(const QString &titulo);
    void defineLinhas(std::vector<LinhaResto> linhas);
    /// Header of the entity (0 for consolidated and group prints) and the
    /// logo, read from the main data module.
    void preparaCabecalho(int empresa);

    /// To the preview, or straight to `arquivoPdf`.
    report::ReportOutcome imprime(const QString &arquivoPdf = QString(), QWidget *parent = nullptr);

    report::Report Relatorio;
    PipelineRestos PipeRel;
    bool qz() const { return m_qz; }

private:
    bool m_qz;
    Agrupamento m_agrupamento;
    gerencial::PipelinesCabecalho m_cabecalho;
};

} // namespace kvo::restos
