/*
 * Chooses the layout a report prints with, stamps its page footer and opens the window that
 * manages stored layouts. CarregarLayoutPadrao is the main path: abreConjunto reads the report's
 * default rows, TFRelatorioImp asks when there are several, and the chosen bytes are loaded into
 * the report, or its original layout is restored when there are none. Then carimbaRodape adds
 * company, date and user if the client's settings ask for it. abreConjunto and aplica are the
 * paired read and write of a layout dataset, and dm must exist with an open connection for them.
 */
#include "reports/comum/TdmRelatorios.h"

#include "core/Erro.h"
#include "core/Instalacao.h"
#include "core/Sessao.h"
#include "core/Tdm.h"
#include "core/TratamentoErros.h"
#include "core/Versao.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/DataErrors.h"
#include "core/data/Field.h"
#include "coreui/TFrmFundo.h"
#include "reports/comum/TFRelatorio.h"
#include "reports/comum/TFRelatorioImp.h"
#include "reports/engine/Report.h"

#include <QDateTime>
#include <QTimeZone>

#include <cmath>

namespace kvo {

TdmRelatorios *dmRelatorios = nullptr;

namespace {

// Dates are stored as a number of days from this date, with the time as the fraction: 2.75 is
// 01/01/1900 18:00.
const QDate DiaZero(1899, 12, 30);

// These names are how carimbaRodape finds its own labels again, so a layout's own components must
// not use them.
const QString CarimboEmpresa = QStringLiteral("ppCarimboEmpresa");
const QString CarimboData = QStringLiteral("ppCarimboData");
const QString CarimboUsuario = QStringLiteral("ppCarimboUsuario");

report::Component rotulo(const QString &nome, const QString &texto, double pontos, report::Unit topo,
                         report::Unit esquerda, report::Unit largura)
{
    report::Component c;
    c.kind = report::ComponentKind::Label;
    c.name = nome;
    c.text = texto;
    c.font.family = QStringLiteral("Roman 20cpi");
    c.font.pointSize = pontos;
    c.top = topo;
    c.left = esquerda;
    c.width = largura;
    // The height leaves room above the font size: 8 points give 10.4.
    c.height = report::fromPoints(pontos * 1.3);
    return c;
}

} // namespace

TdmRelatorios::TdmRelatorios(QObject *parent)
    : QObject(parent)
{
    setObjectName(QStringLiteral("dmRelatorios"));
    dmRelatorios = this;
    cdsFR_RELATORIO = new data::ClientDataSet(this);
    cdsFR_RELATORIO->setObjectName(QStringLiteral("cdsFR_RELATORIO"));
}

TdmRelatorios::~TdmRelatorios()
{
    if (dmRelatorios == this)
        dmRelatorios = nullptr;
}

QDateTime TdmRelatorios::dataHora(double dia)
{
    // Rounding down keeps the time fraction positive before day zero as well: -0.25 splits into
    // day -1 and 0.75, that is 29/12/1899 18:00. diaDe turns it back into -0.25.
    const double inteiro = std::floor(dia);
    const qint64 ms = std::llround((dia - inteiro) * 86400000.0);
    return QDateTime(DiaZero.addDays(static_cast<qint64>(inteiro)), QTime(0, 0)).addMSecs(ms);
}

double TdmRelatorios::diaDe(const QDateTime &momento)
{
    return static_cast<double>(DiaZero.daysTo(momento.date())) + momento.time().msecsSinceStartOfDay() / 86400000.0;
}

void TdmRelatorios::abreConjunto(data::ClientDataSet &cds, const QString &formulario, const QString &componente,
                                 bool soPadrao)
{
    cds.close();
    // The connection, keys and new-row defaults are set only on a dataset's first use; later calls
    // change just the command and its parameters.
    if (!cds.provider()) {
        cds.setConnection(dm->Conexao);
        cds.provider()->setKeyFields(QStringLiteral("PASTA;CODIGO"));
        cds.onNewRecord = [](data::ClientDataSet &ds) {
            ds.fieldByName(QStringLiteral("PASTA")).setAsInteger(0);
            ds.fieldByName(QStringLiteral("CODIGO")).setAsInteger(0);
            ds.fieldByName(QStringLiteral("TIPO")).setAsInteger(1);
            ds.fieldByName(QStringLiteral("MODIFICADO")).setAsFloat(diaDe(QDateTime::currentDateTime()));
        };
    }
    cds.setCommandText(
        QStringLiteral("SELECT * FROM RB_RELATORIOS WHERE PASTA = 0 AND FORMULARIO = :FORM AND COMPONENTE = :REPORT") +
        (soPadrao ? QStringLiteral(" AND PADRAO = 'S'") : QString()));
    // Both names are sought in upper case, so rows must be stored with FORMULARIO and COMPONENTE
    // in upper case to be found.
    cds.setParam(QStringLiteral("FORM"), formulario.toUpper());
    cds.setParam(QStringLiteral("REPORT"), componente.toUpper());
    cds.setIndexFieldNames(QStringLiteral("NOME"));
    cds.open();
}

bool TdmRelatorios::aplica(data::ClientDataSet &cds)
{
    QString erro;
    cds.onReconcileError = [&erro](data::ClientDataSet &, const data::DatabaseError &e, data::UpdateKind,
                                   const data::DeltaRecord &, data::ReconcileAction &acao) {
        // Only the first failure's message is kept; Skip passes over the failing row.
        if (erro.isEmpty())
            erro = e.message();
        acao = data::ReconcileAction::Skip;
    };
    // The body reports success only when no row failed. The message is shown after withTransaction
    // returns, so no transaction waits on the user.
    const bool ok = dm->Conexao->withTransaction([&cds] { return cds.applyUpdates(0) == 0; });
    if (!ok && !erro.isEmpty())
        TrataErroBanco(erro);
    return ok;
}

QString TdmRelatorios::VersaoExecutavel()
{
    return kvo::VersaoExecutavel();
}

QString TdmRelatorios::nroScript()
{
    // Read from the database once and kept for the life of this object, even when the value comes
    // back empty.
    if (!m_versaoLida) {
        m_nroScript = dm->Conexao->selectValue(QStringLiteral("SELECT NROSCRIPT FROM VERSAO"), {}).toString();
        m_versaoLida = true;
    }
    return m_nroScript;
}

void TdmRelatorios::carimbaRodape(report::Report &report)
{
    // A report without a page footer is left unstamped.
    report::Band *rodape = report.band(report::BandKind::PageFooter);
    if (!rodape)
        return;
    // A stamp left from an earlier print of this report goes first.
    auto &itens = rodape->components;
    std::erase_if(itens, [](const report::Component &c) {
        return c.name == CarimboEmpresa || c.name == CarimboData || c.name == CarimboUsuario;
    });
    // A lower footer grows to 10 mm and a taller one keeps its height. The height is read after
    // this because the labels are placed from the band's bottom: at 10 mm the company line starts
    // at 7 mm.
    rodape->height = std::max(rodape->height, report::fromMm(10));
    const report::Unit h = rodape->height;
    // The program's name is its file's name without the extension.
    const QString programa = nomePrograma().toLower();
    const QString texto1 = instalacao::valor(instalacao::TextoEmpresaRodape) + QStringLiteral(" - (") + programa +
                           QStringLiteral(" - ") + VersaoExecutavel() + QStringLiteral(" - ") + nroScript() +
                           QStringLiteral(")");
    const QDateTime agora = QDateTime::currentDateTime();
    itens.push_back(rotulo(CarimboEmpresa, texto1, 8, h - report::fromMm(3), report::fromMm(20), report::fromMm(180)));
    itens.push_back(rotulo(CarimboData, agora.toString(QStringLiteral("dd/MM/yyyy HH:mm")), 7, h, report::fromMm(20),
                           report::fromMm(60)));
    itens.push_back(rotulo(CarimboUsuario, QStringLiteral("Usuário: ") + SessaoNomeUsuario, 6, h, report::fromMm(140),
                           report::fromMm(80)));
}

TdmRelatorios::Carga TdmRelatorios::CarregarLayoutPadrao(const QString &FormName, report::Report &report)
{
    nroScript();
    // The set is found by the designed layout's name, not by that of a stored layout loaded
    // earlier.
    abreConjunto(*cdsFR_RELATORIO, FormName, report.designedLayout().name, true);
    Carga carga = Carga::Original;
    // With a single default nobody is asked, and abreConjunto's cursor is already on it.
    // Cancelling returns before the report's layout is touched.
    if (cdsFR_RELATORIO->recordCount() > 1) {
        TFRelatorioImp picker;
        picker.preenche(*cdsFR_RELATORIO);
        if (picker.exec() != QDialog::Accepted)
            return Carga::Cancelada;
        cdsFR_RELATORIO->locate(QStringLiteral("NOME"), picker.escolhido());
    }
    if (!cdsFR_RELATORIO->isEmpty()) {
        const report::Report::StoredLayoutOutcome r =
            report.loadStoredLayout(cdsFR_RELATORIO->fieldByName(QStringLiteral("LAYOUT")).asBytes(), FormName);
        // A stored layout that fails to load stops the print with its message; the original is not
        // printed in its place.
        if (!r.loaded())
            throw Erro(r.message);
        carga = Carga::Gravado;
    } else {
        // The same report object may still carry a stored layout from an earlier print, so the
        // original is restored explicitly.
        report.resetLayout();
    }
    if (!dm->QrCliente->isActive())
        dm->QrCliente->open();
    if (dm->QrCliente->fieldByName(QStringLiteral("DATAHORAREL")).asString().trimmed() == u"S")
        carimbaRodape(report);
    return carga;
}

void TdmRelatorios::AbrirGerenciadorLayout(const QString &FormName, const QString &LayoutName,
                                           report::Report &ReportDesign, report::Report &ReportPrint)
{
    // The window only borrows both reports through plain pointers, so the caller must keep them
    // alive until this call returns.
    TFRelatorio gerenciador;
    gerenciador.Formulario = FormName.toUpper();
    gerenciador.Arquivo = LayoutName;
    gerenciador.Rel_Original = &ReportDesign;
    gerenciador.Relatorio = &ReportPrint;
    AbreFormComFundo(&gerenciador);
}

} // namespace kvo
