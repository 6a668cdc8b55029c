/*
 * Lists the destination units of one entity in a grid and leaves the dataset on the row the user
 * picks. CodEntidade has to be filled before the dialog is shown, since the showing itself runs
 * the query with that value. OK and the grid's escolhido signal both end in confirma, Voltar in
 * reject.
 */
#include "core/ui/TFrmPesquisaDestino.h"

#include "core/Messages.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/ui/GradePesquisa.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kvo {

TFrmPesquisaDestino::TFrmPesquisaDestino(QWidget *parent)
    : DialogoPesquisa(parent)
{
    setObjectName(QStringLiteral("FrmPesquisaDestino"));
    setWindowTitle(QStringLiteral("Pesquisa de Destinos da Entidade"));
    resize(560, 360);

    cdsLocDestino = new data::ClientDataSet(this);
    cdsLocDestino->setObjectName(QStringLiteral("cdsLocDestino"));
    cdsLocDestino->setConnection(dm->Conexao);
    cdsLocDestino->setCommandText(
        QStringLiteral("SELECT COD, DESTI, EMPRESA FROM DESTINO WHERE EMPRESA = :EMPRESA ORDER BY COD, DESTI"));

    DBGrid1 = new GradePesquisa(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(cdsLocDestino);
    DBGrid1->defineColunas({{QStringLiteral("COD"), QStringLiteral("Código")},
                            {QStringLiteral("DESTI"), QStringLiteral("Nome da Unidade")},
                            {QStringLiteral("EMPRESA"), QStringLiteral("Entidade")}});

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
    // Has to come after the buttons exist, because it clears the default flags of the buttons it
    // finds, and before setDefault, which it would otherwise undo.
    semBotaoPadrao();
    BtnOk->setDefault(true);

    connect(BtnOk, &QPushButton::clicked, this, &TFrmPesquisaDestino::confirma);
    connect(BtnVoltar, &QPushButton::clicked, this, &TFrmPesquisaDestino::reject);
    connect(DBGrid1, &GradePesquisa::escolhido, this, &TFrmPesquisaDestino::confirma);
}

TFrmPesquisaDestino::~TFrmPesquisaDestino()
{
    cdsLocDestino->close();
}

void TFrmPesquisaDestino::showEvent(QShowEvent *event)
{
    DialogoPesquisa::showEvent(event);
    // Spontaneous show events come from the window system, for example when a minimised window is
    // restored; the list is not queried again for them.
    if (event->spontaneous())
        return;
    const bool aberto = protegido([this] {
        // Closed first, so that a dialog shown again for another entity runs the query with the
        // new value.
        cdsLocDestino->close();
        bool ok = false;
        const int entidade = CodEntidade.trimmed().toInt(&ok);
        // A numeric code is bound as an integer, other text as trimmed text: " 12 " binds 12,
        // "007" binds 7 and "A1" binds "A1". An empty code does not convert either and is bound as
        // an empty string.
        cdsLocDestino->setParam(QStringLiteral("EMPRESA"), ok ? QVariant(entidade) : QVariant(CodEntidade.trimmed()));
        cdsLocDestino->open();
    });
    // After a failed query the dataset says nothing about the entity, so the warning needs both a
    // query that ran and an empty result.
    if (aberto && cdsLocDestino->isEmpty())
        showMessage(QStringLiteral("Atenção"),
                    QStringLiteral("Entidade não contêm Unidade Destino cadastrada.\r\rVá até o Compras > 05.Cadastro "
                                   "Auxiliares > 0504.Cadastro de Unidades e Setores e insira uma UNIDADE para esta "
                                   "Empresa!!"),
                    MessageIcon::Warning);
}

} // namespace kvo
