/*
 * Lists the entities of TABEMPRESA in a grid and leaves the dataset on the row the user picks. The
 * constructor sets up the dataset, grid and buttons but runs no query; the rows are fetched when
 * the dialog is shown, unless cdsLocEmpresa is already open by then. OK and the grid's escolhido
 * signal both end in confirma.
 */
#include "core/ui/TFrmPesquisaEmpresa.h"

#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/ui/GradePesquisa.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kvo {

TFrmPesquisaEmpresa::TFrmPesquisaEmpresa(QWidget *parent)
    : DialogoPesquisa(parent)
{
    setObjectName(QStringLiteral("FrmPesquisaEmpresa"));
    setWindowTitle(QStringLiteral("Pesquisa de Entidades"));
    resize(560, 360);

    cdsLocEmpresa = new data::ClientDataSet(this);
    cdsLocEmpresa->setObjectName(QStringLiteral("cdsLocEmpresa"));
    cdsLocEmpresa->setConnection(dm->Conexao);
    // NOME_AUTORID and CPF_AUTORID have no grid column, but they belong to the chosen row;
    // dropping them here changes what a caller can read after OK.
    cdsLocEmpresa->setCommandText(
        QStringLiteral("SELECT EMPRESA, NOME, CODAUDESP, NOME_AUTORID, CPF_AUTORID FROM TABEMPRESA ORDER BY NOME"));

    DBGrid1 = new GradePesquisa(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(cdsLocEmpresa);
    DBGrid1->defineColunas({{QStringLiteral("EMPRESA"), QString()},
                            {QStringLiteral("NOME"), QString()},
                            {QStringLiteral("CODAUDESP"), QStringLiteral("SIGFIS")}});

    BtnOk = new QPushButton(QStringLiteral("&Ok"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnVoltar = new QPushButton(QStringLiteral("&Voltar"), this);
    BtnVoltar->setObjectName(QStringLiteral("BtnVoltar"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnVoltar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addLayout(botoes);
    semBotaoPadrao();
    // Set after semBotaoPadrao, which would clear it again in the other order.
    BtnOk->setDefault(true);

    connect(BtnOk, &QPushButton::clicked, this, &TFrmPesquisaEmpresa::confirma);
    connect(BtnVoltar, &QPushButton::clicked, this, &TFrmPesquisaEmpresa::reject);
    connect(DBGrid1, &GradePesquisa::escolhido, this, &TFrmPesquisaEmpresa::confirma);
}

TFrmPesquisaEmpresa::~TFrmPesquisaEmpresa()
{
    cdsLocEmpresa->close();
}

void TFrmPesquisaEmpresa::showEvent(QShowEvent *event)
{
    DialogoPesquisa::showEvent(event);
    // An open dataset is left alone, so a dialog shown a second time keeps the rows of the first
    // showing instead of querying again.
    if (!event->spontaneous() && !cdsLocEmpresa->isActive())
        protegido([this] { cdsLocEmpresa->open(); });
}

} // namespace kvo
