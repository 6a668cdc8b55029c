/*
 * Connects a tree of groups and codes to the dataset that a derived dialog supplies. A selection
 * change runs noSelecionado, which sends a group on to its first code and lets PEGA position the
 * dataset for a code; m_escolhido records whether that worked, and confirma closes only when it
 * did. defineDados must come before CARREGA, which otherwise builds nothing. The constructor makes
 * no layout, so the derived dialog has to place the tree and buttons.
 */
#include "coreui/DialogoArvore.h"

#include "core/Messages.h"
#include "core/data/ClientDataSet.h"

#include <QPushButton>
#include <QTimer>

namespace kvo {

DialogoArvore::DialogoArvore(const CamposArvore &campos, const QString &aviso, QWidget *parent)
    : DialogoPesquisa(parent)
    , m_campos(campos)
    , m_aviso(aviso)
{
    TreeView1 = new ArvorePesquisa(this);
    TreeView1->setObjectName(QStringLiteral("TreeView1"));
    BtnConfirmar = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnConfirmar->setObjectName(QStringLiteral("BtnConfirmar"));
    BtnCancela = new QPushButton(QStringLiteral("Cancela&r"), this);
    BtnCancela->setObjectName(QStringLiteral("BtnCancela"));

    connect(TreeView1, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem *atual) { noSelecionado(atual); });
    connect(TreeView1, &ArvorePesquisa::confirmacao, this, &DialogoArvore::confirma);
    connect(BtnConfirmar, &QPushButton::clicked, this, &DialogoArvore::confirma);
    connect(BtnCancela, &QPushButton::clicked, this, &DialogoArvore::reject);
}

DialogoArvore::~DialogoArvore() = default;

void DialogoArvore::CARREGA()
{
    // A rebuilt tree makes the earlier choice void, even when there is no dataset to load.
    m_escolhido = false;
    if (m_dados)
        TreeView1->carrega(*m_dados, m_campos);
}

void DialogoArvore::noSelecionado(QTreeWidgetItem *no)
{
    if (TreeView1->carregando())
        return;
    if (ArvorePesquisa::ehGrupo(no)) {
        // The choice is dropped at once, so the dialog does not count the previous code as chosen
        // while the group is current.
        m_escolhido = false;
        // A click on a group picks its first code, once the click is over.
        QTimer::singleShot(0, TreeView1, [this] {
            // Read again when the timer fires, since the selection may have moved to a code in the
            // meantime.
            QTreeWidgetItem *atual = TreeView1->currentItem();
            if (ArvorePesquisa::ehGrupo(atual) && atual->childCount() > 0)
                TreeView1->setCurrentItem(atual->child(0));
        });
        return;
    }
    PEGA();
}

void DialogoArvore::PEGA()
{
    QTreeWidgetItem *no = TreeView1->currentItem();
    if (!no) {
        m_escolhido = false;
        avisa();
        return;
    }
    // The flag is not checked again until the selection changes or a failed choice is retried, so
    // other code must not move the dataset in between.
    m_escolhido = m_dados && ArvorePesquisa::posiciona(no, TreeView1->itemAbove(no), *m_dados, m_campos);
}

void DialogoArvore::confirma()
{
    QTreeWidgetItem *no = TreeView1->currentItem();
    // setCurrentItem signals the change directly, so noSelecionado and PEGA have run and set
    // m_escolhido by the time it returns.
    if (ArvorePesquisa::ehGrupo(no) && no->childCount() > 0)
        TreeView1->setCurrentItem(no->child(0));
    // PEGA is skipped when no node is current, because it would show the hint itself and the user
    // would see it twice.
    if (!m_escolhido && TreeView1->currentItem())
        PEGA();
    // Without a chosen code the caller would read whatever row the dataset
    // happens to be on.
    if (!m_escolhido) {
        avisa();
        return;
    }
    DialogoPesquisa::confirma();
}

void DialogoArvore::avisa()
{
    showMessage(QStringLiteral("Atenção"), m_aviso, MessageIcon::None, MessageButton::Ok, MessageButton::Ok);
    TreeView1->setFocus();
}

} // namespace kvo
