/*
 * Builds a complete grid lookup from a Forma: dataset, grid, buttons and their connections. The
 * constructor runs no query; showEvent calls abreDados under protegido and, if that succeeds,
 * dadosAbertos. Both are virtual and run only after construction, so a derived dialog can set
 * parameters in the first and react to the rows in the second.
 */
#include "coreui/DialogoGrade.h"

#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kvo {

DialogoGrade::DialogoGrade(const Forma &forma, QWidget *parent)
    : DialogoPesquisa(parent)
    , m_focoNaGrade(forma.focoNaGrade)
{
    setObjectName(forma.nome);
    setWindowTitle(forma.titulo);
    resize(forma.largura, 360);

    m_dados = new data::ClientDataSet(this);
    m_dados->setObjectName(forma.dados);
    m_dados->setConnection(dm->Conexao);
    m_dados->setCommandText(forma.sql);

    DBGrid1 = new GradePesquisa(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(m_dados);
    DBGrid1->defineColunas(forma.colunas);

    auto *botoes = new QHBoxLayout;
    // With an empty name m_extra stays null, so botaoExtra must be checked by a dialog that does
    // not define the button.
    if (!forma.extra.nome.isEmpty()) {
        m_extra = new QPushButton(forma.extra.texto, this);
        m_extra->setObjectName(forma.extra.nome);
        m_extra->hide();
        botoes->addWidget(m_extra);
    }
    BtnOk = new QPushButton(QStringLiteral("&Ok"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    m_volta = new QPushButton(forma.volta.texto, this);
    m_volta->setObjectName(forma.volta.nome);
    botoes->addStretch();
    botoes->addWidget(BtnOk);
    botoes->addWidget(m_volta);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1);
    layout->addLayout(botoes);
    // Runs once all buttons exist, as it reaches only those already created, and before OK may
    // become the default.
    semBotaoPadrao();
    if (forma.okPadrao)
        BtnOk->setDefault(true);

    connect(BtnOk, &QPushButton::clicked, this, &DialogoGrade::confirma);
    connect(m_volta, &QPushButton::clicked, this, &DialogoGrade::reject);
    connect(DBGrid1, &GradePesquisa::escolhido, this, &DialogoGrade::confirma);
}

DialogoGrade::~DialogoGrade()
{
    // Closed here while the grid and the dataset, both children of the dialog, still exist; Qt
    // deletes them later.
    m_dados->close();
}

void DialogoGrade::abreDados()
{
    m_dados->open();
}

void DialogoGrade::showEvent(QShowEvent *event)
{
    DialogoPesquisa::showEvent(event);
    if (event->spontaneous())
        return;
    // A failed opening has been reported by protegido and skips dadosAbertos, but the dialog stays
    // open and the grid can still take the focus.
    if (protegido([this] { abreDados(); }))
        dadosAbertos();
    if (m_focoNaGrade)
        DBGrid1->setFocus();
}

} // namespace kvo
