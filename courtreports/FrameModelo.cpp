#include "courtreports/FrameModelo.h"

#include "core/Tdm.h"
#include "core/data/SqlQuery.h"
#include "courtreports/CatalogoAnexos.h"
#include "reports/engine/Pipeline.h"
#include "reports/engine/Report.h"
#include "reports/engine/preview/ReportPreviewDialog.h"

using namespace Qt::StringLiterals;

namespace kvo::anexos {

void carregaLogo(report::Report &relatorio, report::TablePipeline &logo, const QString &imagem)
{
    logo.clear();
    data::SqlQuery q(dm->Conexao, u"SELECT FIRST 1 LOGO, MOSTRA FROM LOGO ORDER BY CODIGO"_s);
    q.open();
    bool mostra = false;
    if (!q.eof()) {
        mostra = q.value(u"MOSTRA"_s).toString().trimmed() == u"S";
        logo.addRow({q.value(u"LOGO"_s), q.value(u"MOSTRA"_s)});
    }
    relatorio.addPipeline(&logo);
    relatorio.setVisible(imagem, mostra);
}

void preencheCabecalho(report::Report &relatorio, const ContextoImpressao &c)
{
    relatorio.setText(u"ppEntidade"_s, Retorna_Entidade(u"NOME"_s, c.CODEMP));
    relatorio.setText(u"ppEndereco"_s, Retorna_Entidade(u"ENDERECO"_s, c.CODEMP));
    relatorio.setText(u"ppCNPJ"_s, Retorna_Entidade(u"CNPJ"_s, c.CODEMP));
    relatorio.setText(u"ppANO"_s, c.AnoATUAL);
    relatorio.setText(u"DtFinal"_s, c.DataRef);
}

void aplicaAssinaturas(report::Report &relatorio, const ContextoImpressao &c, const QString &tabela)
{
    const bool dinamica = c.RgAssinaturas != 0;
    relatorio.setVisible(tabela, !dinamica);
    relatorio.setVisible(u"ppRegionESQ"_s, dinamica && c.RegiaoESQ);
    relatorio.setVisible(u"ppRegionCEN"_s, dinamica && c.RegiaoCEN);
    relatorio.setVisible(u"ppRegionDIR"_s, dinamica && c.RegiaoDIR);
}

void configuraSaida(report::Report &relatorio, const QString &titulo)
{
    auto &o = relatorio.output();
    o.device = report::OutputDevice::Screen;
    o.allowPrintToFile = true;
    o.defaultFileName = u"($MyDocuments)\\Report.pdf"_s;
    o.zoomPercent = 100;
    o.maximised = true;
    o.showThumbnails = true;
    o.pdf.title = titulo;
}

Impressao &impressaoModelos()
{
    static Impressao impressao = [](report::Report &relatorio, QWidget *parent) {
        report::printToDevice(relatorio, parent);
    };
    return impressao;
}

} // namespace kvo::anexos
