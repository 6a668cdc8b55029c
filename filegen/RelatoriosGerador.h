#pragma once

#include "reports/engine/Report.h"

#include <QString>

#include <memory>

namespace kvo::data {
class ClientDataSet;
}
namespace kvo::report {
class DataSetPipeline;
class TablePipeline;
} // namespace kvo::report

namespace kvo::filegen {

/// The printed error list of a generation run ("RELATORIO DE ERROS
/// EXPORTAÇÃO SIGFIS", A4 portrait): the client in the page header, the rows
/// grouped by file and, inside, by key (a grey header kept together with its
/// rows), each row's error and its solution growing to its full height, and
/// "page n of m". It prints the list's rows in the list's current filter and
/// order, so a group breaks wherever the value changes.
class RelatorioErros
{
public:
    explicit RelatorioErros(data::ClientDataSet &erros);
    ~RelatorioErros();

    /// The client record's name, address and tax number, and the exercise.
    void defineCabecalho(const QString &cliente, const QString &endereco, const QString &cgc, const QString &exercicio);
    report::Report &report() { return m_report; }

private:
    report::Report m_report;
    std::unique_ptr<report::DataSetPipeline> m_erros;
};

/// The print of the text viewer (Letter): the title and subtitle between
/// dotted double lines with "Pag. 00 de 00", the whole text in Courier New 9
/// over as many pages as it needs, and "F I M" at the end.
class RelatorioTexto
{
public:
    RelatorioTexto();
    ~RelatorioTexto();

    void defineTitulos(const QString &titulo, const QString &subtitulo);
    void defineTexto(const QString &texto);
    report::Report &report() { return m_report; }

private:
    report::Report m_report;
    std::unique_ptr<report::TablePipeline> m_linha;
};

} // namespace kvo::filegen
