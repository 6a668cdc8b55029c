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
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FLFonte"));
    setWindowTitle(QStringLiteral("SIGFIS - Fonte de Recurso"));
    CdsXML = new data::ClientDataSet(this);
    CdsXML->setObjectName(QStringLiteral("CdsXML"));
    LblTitulo = new QLabel(QStringLiteral(" FONTE DE RECURSO KVO - QZ"), this);
    LblTitulo->setObjectName(QStringLiteral("LblTitulo"));
    QFont negrito = LblTitulo->font();
    negrito.setBold(true);
    LblTitulo->setFont(negrito);
    DBGrid1 = new GradePesquisa(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(CdsXML);
    DBGrid1->defineColunas({{QStringLiteral("CODIGO"), QStringLiteral("CÓDIGO")},
                            {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO")}});
    DBGrid1->setEnterEscolhe(true);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    StatusBar1 = new QLabel(this);
    StatusBar1->setObjectName(QStringLiteral("StatusBar1"));
    BtnOK = new QPushButton(QStringLiteral("&OK"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    Btncancelar = new QPushButton(QStringLiteral("&Voltar"), this);
    Btncancelar->setObjectName(QStringLiteral("Btncancelar"));
    BtnOK->setAutoDefault(false);
    Btncancelar->setAutoDefault(false);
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

void TFLFonte::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous() && !m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

void TFLFonte::FormShow()
{
    try {
        const QString arquivo = arquivoNaPasta(RetornaCaminho(QStringLiteral("TD")), dm->ArqFontRecXML);
        if (QFileInfo(arquivo).isFile()) {
            CarregaTabelaKvo(*CdsXML, arquivo, dm->DMExercicio);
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
    StatusBar1->setText(QString::number(CdsXML->isActive() ? CdsXML->recordCount() : 0) +
                        QStringLiteral(" Registro Encontrados"));
}

QString TFLFonte::codigoAtual() const
{
    if (!CdsXML->isActive() || CdsXML->isEmpty())
        return QString();
    return CdsXML->fieldByName(QStringLiteral("CODIGO")).asString().trimmed();
}

} // namespace kvo
