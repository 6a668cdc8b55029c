#include "filegen/RelatoriosGerador.h"

#include "core/data/ClientDataSet.h"
#include "reports/engine/DataSetPipeline.h"
#include "reports/engine/LayoutXml.h"
#include "reports/engine/Pipeline.h"

#include <stdexcept>

namespace kvo::filegen {

namespace {

const char *const LayoutErros = R"(<?xml version="1.0" encoding="UTF-8"?>
<kvoReport version="1" name="Relatorio" masterPipeline="dsXML_Erros">
 <page paper="A4" orientation="portrait" marginLeft="6.35" marginTop="6.35" marginRight="6.35" marginBottom="6.35"/>
 <band kind="pageHeader" name="Cabecalho" height="30">
  <label name="lblCliente" left="0" top="0" width="150" height="5" text="">
   <font family="Arial" size="10" bold="true"/></label>
  <label name="lblEndereco" left="0" top="5" width="150" height="4" text=""/>
  <label name="lblCgc" left="0" top="9" width="150" height="4" text=""/>
  <label name="lblExercicio" left="0" top="13" width="60" height="4" text="Exercício: "/>
  <label name="lblTitulo" left="0" top="20" width="150" height="6" text="RELATORIO DE ERROS EXPORTAÇÃO SIGFIS">
   <font family="Arial" size="11" bold="true"/></label>
  <systemVariable name="svPagina" left="150" top="0" width="47" height="5" hAlign="right"
                  variable="pageSetDescription"/>
 </band>
 <band kind="detail" name="Detalhe" height="11">
  <label name="lblErro" left="2" top="1" width="15" height="4" text="Erro:"/>
  <memo name="memoErro" left="18" top="1" width="179" height="4" field="ERRO" stretch="true"/>
  <label name="lblSolucao" left="2" top="6" width="15" height="4" text="Solução:"/>
  <memo name="memoSolucao" left="18" top="6" width="179" height="4" field="SOLUCAO" stretch="true"/>
 </band>
 <band kind="pageFooter" name="Rodape" height="5">
  <line name="linhaRodape" left="0" top="1" width="197" height="1" position="top"/>
 </band>
 <group name="GrupoTipo" breakField="TIPO" keepTogether="true"/>
 <group name="GrupoID" breakField="ID" keepTogether="true">
  <header name="CabID" height="8">
   <shape name="fundoID" left="0" top="0" width="197" height="8" fillColor="#d8d8d8" penWidth="0"/>
   <line name="linhaSup" left="0" top="0" width="197" height="1" position="top"/>
   <label name="lblTipo" left="2" top="2" width="12" height="4" text="Tipo:"/>
   <dbText name="txtTipo" left="14" top="2" width="60" height="4" field="TIPO"/>
   <label name="lblID" left="80" top="2" width="10" height="4" text="ID:"/>
   <dbText name="txtID" left="90" top="2" width="105" height="4" field="ID"/>
   <line name="linhaInf" left="0" top="7" width="197" height="1" position="bottom"/>
  </header>
 </group>
</kvoReport>
)";

const char *const LayoutTexto = R"(<?xml version="1.0" encoding="UTF-8"?>
<kvoReport version="1" name="relatorio" masterPipeline="Texto">
 <page paper="Letter" orientation="portrait" marginLeft="6.35" marginTop="6.35" marginRight="6.35" marginBottom="6.35"/>
 <band kind="pageHeader" name="Cabecalho" height="24">
  <line name="linhaSup" left="0" top="0" width="203" height="1" position="top" doubleLine="true" penStyle="dot"/>
  <label name="ppCliente" left="0" top="2" width="140" height="4" text=""/>
  <systemVariable name="svPagina" left="150" top="2" width="53" height="4" hAlign="right"
                  variable="pageSetDescription" displayFormat="'Pag. '00' de '00"/>
  <label name="ppTitulo" left="0" top="8" width="203" height="6" hAlign="center" text="">
   <font family="Arial" size="11" bold="true"/></label>
  <label name="ppSubTitulo" left="0" top="14" width="203" height="5" hAlign="center" text=""/>
  <line name="linhaInf" left="0" top="21" width="203" height="1" position="top" doubleLine="true" penStyle="dot"/>
 </band>
 <band kind="detail" name="Detalhe" height="5">
  <memo name="ppMemo1" left="0" top="0" width="203" height="4" field="TEXTO" stretch="true">
   <font family="Courier New" size="9"/></memo>
 </band>
 <band kind="summary" name="Sumario" height="14">
  <line name="linhaFim1" left="0" top="1" width="203" height="1" position="top" doubleLine="true" penStyle="dot"/>
  <label name="lblFim" left="0" top="4" width="203" height="5" hAlign="center" text="F I M"/>
  <line name="linhaFim2" left="0" top="11" width="203" height="1" position="top" doubleLine="true" penStyle="dot"/>
 </band>
 <band kind="pageFooter" name="Rodape" height="4">
  <line name="linhaRodape" left="0" top="1" width="203" height="1" position="top" doubleLine="true" penStyle="dot"/>
 </band>
</kvoReport>
)";

report::ReportLayout leLayout(const char *xml)
{
    report::LayoutReadResult r = report::readLayout(QByteArray(xml));
    if (!r.ok())
        throw std::runtime_error("built-in layout: " + r.error.toStdString());
    return r.layout;
}

} // namespace

RelatorioErros::RelatorioErros(data::ClientDataSet &erros)
    : m_report(leLayout(LayoutErros))
    , m_erros(std::make_unique<report::DataSetPipeline>(QStringLiteral("dsXML_Erros"), erros))
{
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
    : m_report(leLayout(LayoutTexto))
    , m_linha(std::make_unique<report::TablePipeline>(QStringLiteral("Texto"), QStringList{QStringLiteral("TEXTO")}))
{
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
