/*
 * Lists the court's resource sources of the exercise and lets the user pick one. FormShow fills
 * CdsXML from the court's file, which the grid shows directly. Closing with mrOk tells the caller
 * to read codigoAtual, which must happen while the dialog object still exists.
 */
#include "registers/ui/TFLFonte.h"

#include "core/Caminhos.h"
#include "core/Messages.h"
#include "core/Tdm.h"
#include "core/TratamentoErros.h"
#include "core/data/ClientDataSet.h"
#include "coreui/GradePesquisa.h"
#include "coreui/ResultadoModal.h"
#include "registers/TabelasKvo.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kvo {

TFLFonte::TFLFonte(QWidget *parent)
    : DialogoRelacionamento(parent)
{
    setObjectName(QStringLiteral("FLFonte"));
    setWindowTitle(QStringLiteral("SIGFIS - Fonte de Recurso"));
    CdsXML = criaDados(QStringLiteral("CdsXML"), this);
    LblTitulo = criaRotulo(QStringLiteral("LblTitulo"), QStringLiteral(" FONTE DE RECURSO KVO - QZ"), this, true);
    DBGrid1 = new GradePesquisa(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(CdsXML);
    DBGrid1->defineColunas({{QStringLiteral("CODIGO"), QStringLiteral("CÓDIGO")},
                            {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO")}});
    DBGrid1->setEnterEscolhe(true);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    StatusBar1 = criaRotulo(QStringLiteral("StatusBar1"), QString(), this);
    BtnOK = criaBotao(QStringLiteral("BtnOK"), QStringLiteral("&OK"), this);
    Btncancelar = criaBotao(QStringLiteral("Btncancelar"), QStringLiteral("&Voltar"), this);
    // Choosing in the grid and pressing OK end the same way, with the mrOk that TFFonte compares
    // the result of exec with. Neither checks that a row exists; an empty list shows up as an
    // empty codigoAtual.
    connect(DBGrid1, &GradePesquisa::escolhido, this, [this] { done(mrOk); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { done(mrOk); });
    connect(Btncancelar, &QPushButton::clicked, this, [this] { done(mrCancel); });
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(StatusBar1);
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    botoes->addWidget(Btncancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblTitulo);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(botoes);
    resize(620, 460);
}

TFLFonte::~TFLFonte() = default;

void TFLFonte::FormShow()
{
    try {
        const QString arquivo = arquivoNaPasta(RetornaCaminho(QStringLiteral("TD")), dm->ArqFontRecXML);
        // Without the file CdsXML is not loaded, so after the message the dialog stays open with
        // nothing to pick.
        if (QFileInfo(arquivo).isFile()) {
            CarregaTabelaKvo(*CdsXML, arquivo, dm->DMExercicio);
            // Orders the list by code, whatever the order in the file; first then puts the cursor
            // on the lowest code.
            CdsXML->setIndexFieldNames(QStringLiteral("CODIGO"));
            CdsXML->first();
        } else {
            showMessage(QStringLiteral("ATENÇÃO"),
                        QStringLiteral("Arquivo XML não encontrado, faça o Download do Módulo:\r\rArquivos Auxiliares "
                                       "(Morvix)\r\rInstale a Atualização "),
                        MessageIcon::Information);
        }
    } catch (const std::exception &ex) {
        trataExcecaoGlobal(this, ex);
    }
    // Placed after the catch so that the count is also set when the file is missing or loading
    // failed; a dataset that is not active counts as 0.
    StatusBar1->setText(QString::number(CdsXML->isActive() ? CdsXML->recordCount() : 0) +
                        QStringLiteral(" Registro Encontrados"));
}

// Returns an empty string when there is no row, which callers must treat as nothing picked. Only
// the outer spaces are removed: dots inside the code stay, and they count towards the length
// TFFonte accepts.
QString TFLFonte::codigoAtual() const
{
    if (!CdsXML->isActive() || CdsXML->isEmpty())
        return QString();
    return CdsXML->fieldByName(QStringLiteral("CODIGO")).asString().trimmed();
}

} // namespace kvo
