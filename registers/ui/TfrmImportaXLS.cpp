/*
 * Collects a workbook path and an output folder and runs ImportacaoTabelasKvo on them, showing its
 * progress. Each show refills both paths through FormShow, and BitLocalizarClick may replace the
 * workbook path. BitAgisClick then runs the import synchronously in the GUI thread: callbacks feed
 * the labels, the status bar and the progress bar, and a further callback lets the window repaint.
 * The flag m_emExecucao, together with the disabled buttons, marks a run in progress.
 */
#include "registers/ui/TfrmImportaXLS.h"

#include "core/Caminhos.h"
#include "core/TratamentoErros.h"
#include "registers/TabelasKvo.h"
#include "widgets/FileChoice.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QShowEvent>
#include <QStatusBar>
#include <QVBoxLayout>

namespace kvo {

namespace {

// Appended directly to the folder from RetornaCaminho, so that folder has to end with a separator.
const QString NomePlanilha = QStringLiteral("Plano_de_Contas_PCASP_QZ.xls");

} // namespace

TfrmImportaXLS::TfrmImportaXLS(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImportaXLS"));
    setWindowTitle(QStringLiteral("Importador XLS para XML"));
    setModal(true);

    LabInstrucao = new QLabel(this);
    LabInstrucao->setObjectName(QStringLiteral("LabInstrucao"));
    LabInstrucao->setWordWrap(true);
    LabInstrucao->setText(QStringLiteral(
        "Copie do site do Tribunal as quatro tabelas (Fonte de Recurso, Especificação da Receita, Especificação da "
        "Despesa e Plano de Contas) para as quatro planilhas da pasta de trabalho abaixo, nesta ordem: 1 - "
        "Especificação da Receita, 2 - Especificação da Despesa, 3 - Fonte de Recurso, 4 - Plano de Contas. Na "
        "planilha do Plano de Contas, preencha a coluna TIPO com 0 (conta sintética) ou 1 (conta analítica). Salve "
        "a pasta de trabalho e clique em \"Gerar Arquivos XML\"."));

    auto *rotuloCaminho = new QLabel(QStringLiteral("Planilha do Tribunal:"), this);
    EdCaminho = new QLineEdit(this);
    EdCaminho->setObjectName(QStringLiteral("EdCaminho"));
    BitLocalizar = new QPushButton(QStringLiteral("..."), this);
    BitLocalizar->setObjectName(QStringLiteral("BitLocalizar"));
    BitLocalizar->setToolTip(QStringLiteral("Localizar a planilha"));
    auto *rotuloSalvar = new QLabel(QStringLiteral("Salvar os arquivos em:"), this);
    EdSalvar = new QLineEdit(this);
    EdSalvar->setObjectName(QStringLiteral("EdSalvar"));
    // The output folder is shown but cannot be typed; it comes from FormShow alone.
    EdSalvar->setReadOnly(true);
    LabStatus = new QLabel(this);
    LabStatus->setObjectName(QStringLiteral("LabStatus"));
    ProgressBar1 = new QProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    // A range of 0 to 0 would turn the Qt bar into a moving busy indicator, so an idle bar uses 0
    // to 1 with value 0.
    ProgressBar1->setRange(0, 1);
    ProgressBar1->setValue(0);
    BitAgis = new QPushButton(QStringLiteral("Gerar Arquivos XML"), this);
    BitAgis->setObjectName(QStringLiteral("BitAgis"));
    BitSair = new QPushButton(QStringLiteral("Sai&r"), this);
    BitSair->setObjectName(QStringLiteral("BitSair"));
    StatusBar1 = new QStatusBar(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    StatusBar1->setSizeGripEnabled(false);

    auto *campos = new QGridLayout;
    campos->addWidget(rotuloCaminho, 0, 0);
    campos->addWidget(EdCaminho, 0, 1);
    campos->addWidget(BitLocalizar, 0, 2);
    campos->addWidget(rotuloSalvar, 1, 0);
    campos->addWidget(EdSalvar, 1, 1, 1, 2);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BitAgis);
    botoes->addWidget(BitSair);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LabInstrucao);
    layout->addLayout(campos);
    layout->addWidget(LabStatus);
    layout->addWidget(ProgressBar1);
    layout->addLayout(botoes);
    layout->addWidget(StatusBar1);
    resize(620, 300);

    connect(BitLocalizar, &QPushButton::clicked, this, [this] { BitLocalizarClick(); });
    connect(BitAgis, &QPushButton::clicked, this, [this] { BitAgisClick(); });
    connect(BitSair, &QPushButton::clicked, this, [this] {
        if (!m_emExecucao)
            reject();
    });
}

void TfrmImportaXLS::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // There is no "already shown" flag here: every show by the program resets both paths to their
    // defaults, while restoring a minimized window, a spontaneous event, keeps what the user
    // chose.
    if (!e->spontaneous())
        FormShow();
}

void TfrmImportaXLS::FormShow()
{
    try {
        const QString morvix = RetornaCaminho(QStringLiteral("TD"));
        EdCaminho->setText(morvix + NomePlanilha);
        EdSalvar->setText(morvix);
    } catch (const std::exception &ex) {
        trataExcecaoGlobal(this, ex);
    }
}

void TfrmImportaXLS::BitLocalizarClick()
{
    // The file dialog starts in the folder and with the file name now in the edit, so a second
    // search continues from the last choice.
    const QFileInfo atual(EdCaminho->text());
    const QString escolhido = chooseOpenFile(QString(), QStringLiteral("Arquivos do Execel|*.xls;*.xlsx"),
                                             atual.absolutePath(), atual.fileName());
    // An empty result means the user cancelled, and the current path is kept.
    if (escolhido.isEmpty())
        return;
    EdCaminho->setText(escolhido);
    EdCaminho->setFocus();
}

void TfrmImportaXLS::BitAgisClick()
{
    if (m_emExecucao)
        return;
    m_emExecucao = true;
    // The buttons stay blocked while the import runs: the events processed
    // between tables must not start a second run or close the form.
    BitAgis->setEnabled(false);
    BitLocalizar->setEnabled(false);
    BitSair->setEnabled(false);
    ImportacaoTabelasKvo importacao;
    // The callbacks capture this dialog and live inside a local object, so they are gone before
    // the method returns.
    importacao.aoMudarStatus = [this](const QString &t) { LabStatus->setText(t); };
    // An empty text clears the status bar instead of showing a blank message.
    importacao.aoLerLinha = [this](const QString &t) {
        if (t.isEmpty())
            StatusBar1->clearMessage();
        else
            StatusBar1->showMessage(t);
    };
    importacao.aoIniciarProgresso = [this](int partes) {
        // At least one part is assumed, since a maximum of 0 would switch the bar to its busy
        // display. With 4 parts the range is 0 to 4; with 0 parts it is 0 to 1.
        ProgressBar1->setRange(0, std::max(partes, 1));
        ProgressBar1->setValue(0);
    };
    importacao.aoAvancar = [this] {
        // Advancing stops at the maximum: with a range of 0 to 4, a fifth call leaves the bar at
        // 4, where a larger value would be ignored by Qt.
        ProgressBar1->setValue(std::min(ProgressBar1->value() + 1, ProgressBar1->maximum()));
    };
    // Paint events and timers are processed so the window stays current, but clicks and keys are
    // held back and delivered later, once the normal event loop runs again.
    importacao.aoProcessarEventos = [] { QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents); };
    try {
        importacao.executa(EdCaminho->text(), EdSalvar->text());
    } catch (const std::exception &ex) {
        // The exception is handled here rather than passed on, so the lines below still run and
        // the form becomes usable again after a failed import.
        trataExcecaoGlobal(this, ex);
    }
    // Must undo everything blocked at the start; a button left out would stay disabled for as long
    // as the dialog lives.
    m_emExecucao = false;
    BitAgis->setEnabled(true);
    BitLocalizar->setEnabled(true);
    BitSair->setEnabled(true);
}

} // namespace kvo
