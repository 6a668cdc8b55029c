/*
 * Lets the user pick a company group from a grid filled by a fixed query. The constructor sets up
 * the dataset, grid and buttons without opening the query; showEvent() opens it, and the
 * destructor closes it. Ok and the grid's escolhido signal both lead to confirma, and Voltar
 * rejects the dialog.
 */
#include "core/ui/TFLocalizaEmpGrupo.h"

#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/ui/GradePesquisa.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kvo {

TFLocalizaEmpGrupo::TFLocalizaEmpGrupo(QWidget *parent)
    : DialogoPesquisa(parent)
{
    setObjectName(QStringLiteral("FLocalizaEmpGrupo"));
    setWindowTitle(QStringLiteral("Entidades Contábeis Grupo"));
    resize(480, 360);

    cdsLocGrupo = new data::ClientDataSet(this);
    cdsLocGrupo->setObjectName(QStringLiteral("cdsLocGrupo"));
    // dm is used without a test, so the data module must exist before this dialog is built.
    cdsLocGrupo->setConnection(dm->Conexao);
    cdsLocGrupo->setCommandText(QStringLiteral("SELECT GRUPO, DESCRICAO FROM TABEMPGRUPO ORDER BY GRUPO"));

    DBGrid1 = new GradePesquisa(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(cdsLocGrupo);
    DBGrid1->defineColunas({{QStringLiteral("GRUPO"), QString()}, {QStringLiteral("DESCRICAO"), QString()}});

    BtnNovo = new QPushButton(QStringLiteral("&Novo"), this);
    BtnNovo->setObjectName(QStringLiteral("BtnNovo"));
    // Hidden, it takes no room in the button row, though it stays in the layout.
    BtnNovo->hide();
    BtnOk = new QPushButton(QStringLiteral("&Ok"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancela = new QPushButton(QStringLiteral("&Voltar"), this);
    BtnCancela->setObjectName(QStringLiteral("BtnCancela"));

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BtnNovo);
    botoes->addStretch();
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancela);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addLayout(botoes);
    semBotaoPadrao();

    connect(BtnOk, &QPushButton::clicked, this, &TFLocalizaEmpGrupo::confirma);
    connect(BtnCancela, &QPushButton::clicked, this, &TFLocalizaEmpGrupo::reject);
    connect(DBGrid1, &GradePesquisa::escolhido, this, &TFLocalizaEmpGrupo::confirma);
}

TFLocalizaEmpGrupo::~TFLocalizaEmpGrupo()
{
    cdsLocGrupo->close();
}

void TFLocalizaEmpGrupo::showEvent(QShowEvent *event)
{
    DialogoPesquisa::showEvent(event);
    // Spontaneous events come from the window system, as when a minimized window is restored;
    // leaving here keeps the query from being opened again and the focus from moving.
    if (event->spontaneous())
        return;
    protegido([this] { cdsLocGrupo->open(); });
    DBGrid1->setFocus();
}

} // namespace kvo
