/*
 * Lists the rows of CADFUNDO in a grid and leaves the dataset on the fund the user picks. The
 * constructor only prepares the query; it runs when the dialog is shown, after which the grid
 * takes the focus. OK and the grid's escolhido signal both end in confirma, the cancel button in
 * reject.
 */
#include "core/ui/TFrmPesquisaFundo.h"

#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/ui/GradePesquisa.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kvo {

TFrmPesquisaFundo::TFrmPesquisaFundo(QWidget *parent)
    : DialogoPesquisa(parent)
{
    setObjectName(QStringLiteral("FrmPesquisaFundo"));
    setWindowTitle(QStringLiteral("Pesquisa de Fundos Especiais"));
    resize(480, 360);

    cdsLocFundo = new data::ClientDataSet(this);
    cdsLocFundo->setObjectName(QStringLiteral("cdsLocFundo"));
    cdsLocFundo->setConnection(dm->Conexao);
    cdsLocFundo->setCommandText(QStringLiteral("SELECT * FROM CADFUNDO"));

    DBGrid1 = new GradePesquisa(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(cdsLocFundo);
    DBGrid1->defineColunas({{QStringLiteral("FUNDO"), QString()}, {QStringLiteral("NOMEABREVIADO"), QString()}});

    BtnIncluir = new QPushButton(QStringLiteral("&Incluir"), this);
    BtnIncluir->setObjectName(QStringLiteral("BtnIncluir"));
    // An explicit hide keeps the button hidden when the dialog shows its children; no click
    // handler is connected to it here.
    BtnIncluir->hide();
    BtnOk = new QPushButton(QStringLiteral("&Ok"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancela = new QPushButton(QStringLiteral("Cancela&r"), this);
    BtnCancela->setObjectName(QStringLiteral("BtnCancela"));

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BtnIncluir);
    botoes->addStretch();
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancela);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addLayout(botoes);
    // No button is made the default afterwards, so Enter does not press OK from elsewhere in the
    // dialog.
    semBotaoPadrao();

    connect(BtnOk, &QPushButton::clicked, this, &TFrmPesquisaFundo::confirma);
    connect(BtnCancela, &QPushButton::clicked, this, &TFrmPesquisaFundo::reject);
    connect(DBGrid1, &GradePesquisa::escolhido, this, &TFrmPesquisaFundo::confirma);
}

TFrmPesquisaFundo::~TFrmPesquisaFundo()
{
    cdsLocFundo->close();
}

void TFrmPesquisaFundo::showEvent(QShowEvent *event)
{
    DialogoPesquisa::showEvent(event);
    // A show event sent by the window system, such as a restore from minimised, neither opens the
    // dataset nor moves the focus.
    if (event->spontaneous())
        return;
    // The result is not needed: a failure has already been reported inside protegido, and the grid
    // gets the focus either way.
    protegido([this] { cdsLocFundo->open(); });
    DBGrid1->setFocus();
}

} // namespace kvo
