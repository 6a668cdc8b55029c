/*
 * Prepares a report layout with its texts, visibility and data, and sends it to the screen
 * preview. Setters that do not find a required component note its name instead of failing, and
 * imprime throws one error with the whole list before anything is printed. executaImpressao is the
 * outer guard that turns such errors into messages. Wait windows form a chain through
 * aguardeAtual, so the print can close them without knowing who opened them.
 */
#include "courtreports/FrameModelo.h"

#include "core/Aguarde.h"
#include "core/Erro.h"
#include "core/Messages.h"
#include "core/Tdm.h"
#include "core/TratamentoErros.h"
#include "core/data/ClientDataSet.h"
#include "core/data/SqlQuery.h"
#include "reports/comum/TdmAssinatura_KVOQZ.h"
#include "reports/comum/TdmRelatorios.h"
#include "reports/engine/DataSetPipeline.h"
#include "reports/engine/preview/ReportPreviewDialog.h"

using namespace Qt::StringLiterals;

namespace kvo::anexos {

namespace {

const QStringList Meses = {u"Janeiro"_s, u"Fevereiro"_s, u"Março"_s,    u"Abril"_s,   u"Maio"_s,     u"Junho"_s,
                           u"Julho"_s,   u"Agosto"_s,    u"Setembro"_s, u"Outubro"_s, u"Novembro"_s, u"Dezembro"_s};

// Head of the chain of live wait windows, the innermost first; each one points to the one before
// it.
AguardeModelo *aguardeAtual = nullptr;

} // namespace

QString nomeMes(int mes)
{
    // Months outside 1 to 12 give an empty text instead of an invalid index.
    return mes >= 1 && mes <= 12 ? Meses.at(mes - 1) : QString();
}

// The text starts with AND, so `sql` must already hold a WHERE condition. The column name is
// inserted as text and must come from the code, while the entity is bound: CODEMP 3 with column
// D.EMPRESA adds "AND D.EMPRESA = :EMPRESA" and sets the parameter to 3.
void condicaoEntidade(const ContextoImpressao &c, const QString &coluna, QString &sql, data::Params &p)
{
    // Entity 0 is the consolidated choice: no condition and no parameter are added, so the rows of
    // every entity remain.
    if (c.CODEMP == 0)
        return;
    sql += u" AND %1 = :EMPRESA"_s.arg(coluna);
    p.set(u"EMPRESA"_s, c.CODEMP);
}

data::ClientDataSet *criaDados(QObject *dono, const QString &nome)
{
    auto *cds = new data::ClientDataSet(dono);
    cds->setObjectName(nome);
    cds->setConnection(dm->Conexao);
    return cds;
}

QString rotuloMes(int mes, const QString &ano)
{
    return u"Mês de "_s + nomeMes(mes) + u" de "_s + ano;
}

QString declaracaoParidade(bool naoGuardam)
{
    return naoGuardam ? u"Declaro que os valores acima descrito não guardam paridade com o constante nos registros "
                        "contábeis, conforme apontado em Notas Explicativas."_s
                      : u"Declaro que os valores acima descritos guardam paridade com o constante nos registros "
                        "contábeis."_s;
}

QString declaracaoBens(bool naoGuardam, bool imoveis)
{
    const QString bens = imoveis ? u"bens imóveis"_s : u"bens móveis"_s;
    return naoGuardam ? u"Declaro que os valores acima descritos não guardam paridade com os valores de aquisição dos "
                        "%1, sendo que as diferenças não se referem as reavaliações realizadas, conforme apontado em "
                        "Notas Explicativas."_s.arg(bens)
                      : u"Declaro que os valores acima descritos guardam paridade com os valores de aquisição dos %1, "
                        "não considerando as reavaliações realizadas."_s.arg(bens);
}

QStringList itensParidade()
{
    return {u"Os valores guardam paridade com os registros contábeis."_s,
            u"Os valores NÃO guardam paridade com os registros contábeis."_s};
}

// A chosen entity wins over the row's own. In a consolidated print (0) the code comes from the
// row, so each group shows its own name: " 7 " is trimmed to 7, and a null or non-numeric value
// becomes 0.
QString entidadeDoGrupo(int escolhida, const QVariant &codigoDaLinha)
{
    int codigo = escolhida;
    if (codigo == 0) {
        bool ok = false;
        codigo = codigoDaLinha.toString().trimmed().toInt(&ok);
        if (!ok)
            codigo = 0;
    }
    return dm->Retorna_Entidade(u"NOME"_s, codigo);
}

// Returns a reference to the stored function, so assigning to it replaces the output step for all
// later prints.
Impressao &impressaoModelos()
{
    static Impressao impressao = [](report::Report &relatorio, QWidget *parent) {
        report::printToDevice(relatorio, parent);
    };
    return impressao;
}

AguardeModelo::AguardeModelo()
    : m_janela(abreAguarde(u"  Aguarde..."_s))
    , m_anterior(aguardeAtual)
{
    aguardeAtual = this;
}

AguardeModelo::~AguardeModelo()
{
    // Only the innermost object restores the previous head, which suits the nested scopes these
    // objects live in.
    if (aguardeAtual == this)
        aguardeAtual = m_anterior;
}

void AguardeModelo::fecha()
{
    // Only the windows are closed; the objects stay in the chain until their destructors run, and
    // closing twice does nothing.
    for (AguardeModelo *a = aguardeAtual; a; a = a->m_anterior)
        a->m_janela.reset();
}

ImpressaoModelo::ImpressaoModelo(Familia familia, const ContextoImpressao &contexto, const QString &recurso,
                                 const QString &titulo)
    : m_familia(familia)
    , m_contexto(contexto)
    , m_relatorio(report::Report::fromResource(recurso))
    , m_logo(u"DBLogo"_s, {u"LOGO"_s, u"MOSTRA"_s})
{
    auto &o = m_relatorio.output();
    // Output goes to the preview, with printing to a file allowed from there.
    o.device = report::OutputDevice::Screen;
    o.allowPrintToFile = true;
    o.defaultFileName = u"($MyDocuments)\\Report.pdf"_s;
    o.zoomPercent = 100;
    o.maximised = true;
    o.showThumbnails = true;
    o.pdf.title = titulo;
    // Only this family loads its layout-change data up front, for the entity and the end of the
    // period.
    if (familia == Familia::D277 && dmAssinatura_KVOQZ)
        dmAssinatura_KVOQZ->PreencheCdsAlteraLayout(QString::number(contexto.CODEMP), contexto.DtFim);
}

ImpressaoModelo::~ImpressaoModelo() = default;

bool ImpressaoModelo::carregaLayout(const QString &chave, bool ambasEdicoes)
{
    // Models of this family load a stored layout only under the 2018 numbering, unless the caller
    // says both editions have one. True here means the print goes on with the layout from the
    // resource.
    if (m_familia == Familia::D277 && !ambasEdicoes && !m_contexto.numeracao2018())
        return true;
    if (!dmRelatorios)
        return true;
    // Only a cancelled load stops the print; any other outcome lets it continue.
    return dmRelatorios->CarregarLayoutPadrao(chave, m_relatorio) != TdmRelatorios::Carga::Cancelada;
}

void ImpressaoModelo::texto(const QString &componente, const QString &valor)
{
    // Each missing name is kept once, however often the model sets it, so the final message lists
    // it a single time.
    if (!m_relatorio.setText(componente, valor) && !m_faltando.contains(componente))
        m_faltando << componente;
}

void ImpressaoModelo::visivel(const QString &nome, bool mostra)
{
    if (!m_relatorio.setVisible(nome, mostra) && !m_faltando.contains(nome))
        m_faltando << nome;
}

report::Component *ImpressaoModelo::componente(const QString &nome)
{
    report::Component *c = m_relatorio.component(nome);
    if (!c && !m_faltando.contains(nome))
        m_faltando << nome;
    return c;
}

// For components that some layouts lack: unlike texto, a missing name is ignored and does not
// block the print.
void ImpressaoModelo::textoSeHouver(const QString &componente, const QString &valor)
{
    m_relatorio.setText(componente, valor);
}

void ImpressaoModelo::cabecalho(int entidade)
{
    const bool d285 = m_familia == Familia::D285;
    // Header components of the D285 layouts end in "2", so ppEntidade becomes ppEntidade2; the
    // year is written for the other families only.
    const QString sufixo = d285 ? u"2"_s : QString();
    texto(u"ppEntidade"_s + sufixo, dm->Retorna_Entidade(u"NOME"_s, entidade));
    texto(u"ppEndereco"_s + sufixo, dm->Retorna_Entidade(u"ENDERECO"_s, entidade));
    texto(u"ppCNPJ"_s + sufixo, dm->Retorna_Entidade(u"CNPJ"_s, entidade));
    if (!d285)
        textoSeHouver(u"ppANO"_s, m_contexto.AnoATUAL);
    texto(u"DtFinal"_s + sufixo, m_contexto.DataRef);
}

void ImpressaoModelo::periodo(bool comPrefixo)
{
    const QString periodo = m_contexto.DtInicio + u" até "_s + m_contexto.DtFim;
    // D285 uses its own component name and has the prefix in every case, so comPrefixo matters
    // only to the other families.
    if (m_familia == Familia::D285)
        texto(u"LReferencia1"_s, u"Período: "_s + periodo);
    else
        texto(u"LReferencia"_s, comPrefixo ? u"Período: "_s + periodo : periodo);
}

void ImpressaoModelo::moldura285()
{
    cabecalho(m_contexto.CODEMP);
    blocosPorEntidade(u"2"_s);
    periodo(true);
}

void ImpressaoModelo::blocosPorEntidade(const QString &sufixo)
{
    visivel(u"ppRegionESQ"_s + sufixo, m_contexto.RegiaoESQ);
    visivel(u"ppRegionCEN"_s + sufixo, m_contexto.RegiaoCEN);
    visivel(u"ppRegionDIR"_s + sufixo, m_contexto.RegiaoDIR);
}

// The signature table and the three region blocks exclude each other: a nonzero RgAssinaturas
// hides the table and applies the region flags, zero does the reverse.
void ImpressaoModelo::assinaturasPorRadio(const AssinaturasRadio &o)
{
    // In centre-and-right models the left block is still looked up, so a layout without it is
    // reported as incomplete.
    if (m_contexto.RgAssinaturas != 0) {
        visivel(o.tabela, false);
        // The left block of the centre-and-right models keeps the layout's own visibility.
        if (!o.centroDireita)
            visivel(u"ppRegionESQ"_s + o.sufixo, m_contexto.RegiaoESQ);
        else
            componente(u"ppRegionESQ"_s + o.sufixo);
        visivel(u"ppRegionCEN"_s + o.sufixo, m_contexto.RegiaoCEN);
        visivel(u"ppRegionDIR"_s + o.sufixo, m_contexto.RegiaoDIR);
        return;
    }
    visivel(o.tabela, true);
    if (!o.memo.isEmpty() && !o.memoTabela.isEmpty()) {
        // The memo's text is copied to its counterpart beside the table before the original is
        // hidden, so the wording edited in the layout is kept.
        report::Component *origem = componente(o.memo);
        if (origem)
            texto(o.memoTabela, origem->text);
        visivel(o.memo, false);
    }
    for (const char16_t *lado : {u"ESQ", u"CEN", u"DIR"})
        visivel(u"ppRegion"_s + QString::fromUtf16(lado) + o.sufixo, false);
}

void ImpressaoModelo::assinaturasPadrao277(int modo, const QString &tabela, const QString &sufixo)
{
    // The table starts hidden and only mode 0 can bring it back, when the responsible persons'
    // dataset is open and has rows. Mode 1 applies the region flags; in other modes the blocks
    // keep the layout's visibility.
    visivel(tabela, false);
    if (modo == 0) {
        const data::ClientDataSet *resp = dmAssinatura_KVOQZ ? dmAssinatura_KVOQZ->CdsResponsavel : nullptr;
        visivel(tabela, resp && resp->isActive() && !resp->isEmpty());
    } else if (modo == 1) {
        visivel(u"ppRegionESQ"_s + sufixo, m_contexto.RegiaoESQ);
        visivel(u"ppRegionCEN"_s + sufixo, m_contexto.RegiaoCEN);
        visivel(u"ppRegionDIR"_s + sufixo, m_contexto.RegiaoDIR);
    }
}

void ImpressaoModelo::titulo285(const QString &comQuadro, const QString &semQuadro, const QString &componente)
{
    // The wording changes with the exercise: 2020 still takes comQuadro, 2021 takes semQuadro.
    texto(componente, m_contexto.exercicio() < 2021 ? comQuadro : semQuadro);
}

void ImpressaoModelo::declaracao(const QString &memo, bool naoGuardam)
{
    texto(memo, declaracaoParidade(naoGuardam));
}

void ImpressaoModelo::pipeline(report::Pipeline *p)
{
    m_relatorio.addPipeline(p);
}

void ImpressaoModelo::pipelinesPadrao()
{
    // Cleared first so that printing the same object again does not add a second logo row.
    m_logo.clear();
    data::SqlQuery q(dm->Conexao, u"SELECT FIRST 1 LOGO, MOSTRA FROM LOGO ORDER BY CODIGO"_s);
    q.open();
    // Stays false when the table has no row, which hides the logo images as well.
    bool mostra = false;
    if (!q.eof()) {
        mostra = q.value(u"MOSTRA"_s).toString().trimmed() == u"S";
        m_logo.addRow({q.value(u"LOGO"_s), q.value(u"MOSTRA"_s)});
    }
    m_relatorio.addPipeline(&m_logo);
    // The logo's images follow the logo switch.
    m_relatorio.layout().forEachComponent([mostra](report::Component &c) {
        if (c.kind == report::ComponentKind::Image && c.pipeline == u"DBLogo")
            c.visible = mostra;
    });

    if (dm->CdsCli) {
        if (!dm->CdsCli->isActive())
            dm->CdsCli->open();
        // The pipeline is held by a member because the report receives only its address and needs
        // it while printing.
        m_cliente = std::make_unique<report::DataSetPipeline>(u"Empresa"_s, *dm->CdsCli);
        m_relatorio.addPipeline(m_cliente.get());
    }
    if (dmAssinatura_KVOQZ) {
        m_relatorio.addPipeline(dmAssinatura_KVOQZ->DBPAssinatura);
        m_relatorio.addPipeline(dmAssinatura_KVOQZ->ppAlteraLayout);
        m_relatorio.addPipeline(dmAssinatura_KVOQZ->PipeResponsavel);
    }
}

void ImpressaoModelo::imprime(QWidget *parent)
{
    // Checked before any data is attached or window closed, so an incomplete layout never reaches
    // the printer or the preview.
    if (!m_faltando.isEmpty())
        throw Erro(u"O layout do relatório \"%1\" não tem o componente: %2. Nada foi impresso."_s.arg(
            m_relatorio.layout().name, m_faltando.join(u", "_s)));
    pipelinesPadrao();
    // The wait windows must go before the output step, which may open a preview and would
    // otherwise run behind them.
    AguardeModelo::fecha();
    impressaoModelos()(m_relatorio, parent);
}

// True means the step ended without an exception, not that something was printed. Exceptions not
// derived from Erro or std::exception pass through to the caller.
bool executaImpressao(QWidget *parent, const QString &modelo, const std::function<void()> &passo)
{
    try {
        passo();
        return true;
    } catch (const Erro &e) {
        // The wait window is closed first so that it does not cover the message.
        AguardeModelo::fecha();
        showMessage(u"ATENÇÃO"_s, u"Não foi possível imprimir \"%1\": %2"_s.arg(modelo, e.mensagem()),
                    MessageIcon::Warning);
    } catch (const std::exception &e) {
        // Database errors are translated by the program's handler.
        AguardeModelo::fecha();
        // A false answer means the handler did not deal with the exception, so its text is shown
        // here and no failure goes unreported.
        if (!trataExcecaoGlobal(parent, e))
            showMessage(u"ATENÇÃO"_s,
                        u"Não foi possível imprimir \"%1\": %2"_s.arg(modelo, QString::fromUtf8(e.what())),
                        MessageIcon::Warning);
    }
    return false;
}

} // namespace kvo::anexos
