/*
 * Builds two printable reports from XML layouts embedded in the library, one fed by a caller's
 * data set and the other by a one-row table in memory. Each constructor loads its layout and then
 * attaches its pipeline; the setters fill labels by name afterwards, so a label renamed in a
 * layout must be renamed here too.
 */
#include "filegen/RelatoriosGerador.h"

#include "core/data/ClientDataSet.h"
#include "reports/engine/DataSetPipeline.h"
#include "reports/engine/Pipeline.h"

// Resources of a static library are brought in by name, outside any namespace.
static void iniciaRecursoLayouts()
{
    // The macro declares a function where it is used; inside a namespace that declaration would
    // name a function that does not exist and linking would fail.
    Q_INIT_RESOURCE(RelatoriosGerador);
}

namespace kvo::filegen {

namespace {

// The layouts are resources of this library, brought in by name.
void iniciaLayouts()
{
    static const bool feito = [] {
        iniciaRecursoLayouts();
        return true;
    }();
    (void)feito;
}

report::Report leLayout(const QString &nome)
{
    // Registration has to come first, or the ":/filegen/layouts/" path would not resolve.
    iniciaLayouts();
    return report::Report::fromResource(QStringLiteral(":/filegen/layouts/") + nome);
}

} // namespace

RelatorioErros::RelatorioErros(data::ClientDataSet &erros)
    : m_report(leLayout(QStringLiteral("RelatorioErros.xml")))
    , m_erros(std::make_unique<report::DataSetPipeline>(QStringLiteral("dsXML_Erros"), erros))
{
    // The report gets a bare pointer; m_erros keeps the ownership.
    m_report.addPipeline(m_erros.get());
    m_report.output().defaultFileName = QStringLiteral("($MyDocuments)\\Relatorio de Erros.pdf");
    m_report.output().pdf.title = QStringLiteral("RELATORIO DE ERROS EXPORTAÇÃO SIGFIS");
}

RelatorioErros::~RelatorioErros() = default;

void RelatorioErros::defineCabecalho(const QString &cliente, const QString &endereco, const QString &cgc,
                                     const QString &exercicio)
{
    m_report.setText(QStringLiteral("lblCliente"), cliente);
    m_report.setText(QStringLiteral("lblEndereco"), endereco);
    m_report.setText(QStringLiteral("lblCgc"), cgc);
    m_report.setText(QStringLiteral("lblExercicio"), QStringLiteral("Exercício: ") + exercicio);
}

RelatorioTexto::RelatorioTexto()
    : m_report(leLayout(QStringLiteral("RelatorioTexto.xml")))
    , m_linha(std::make_unique<report::TablePipeline>(QStringLiteral("Texto"), QStringList{QStringLiteral("TEXTO")}))
{
    // The single row must exist before defineTexto, which writes to row 0 and so replaces the text
    // of an earlier call.
    m_linha->addRow({QString()});
    m_report.addPipeline(m_linha.get());
}

RelatorioTexto::~RelatorioTexto() = default;

void RelatorioTexto::defineTitulos(const QString &titulo, const QString &subtitulo)
{
    m_report.setText(QStringLiteral("ppTitulo"), titulo);
    m_report.setText(QStringLiteral("ppSubTitulo"), subtitulo);
    m_report.output().pdf.title = titulo;
}

void RelatorioTexto::defineTexto(const QString &texto)
{
    m_linha->setValue(0, QStringLiteral("TEXTO"), texto);
}

} // namespace kvo::filegen
