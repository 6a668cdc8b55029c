#pragma once

#include "coreui/ArvorePesquisa.h"
#include "coreui/DialogoPesquisa.h"

class QPushButton;

namespace kvo {

namespace data {
class ClientDataSet;
}

/// Base of the lookup dialogs that show a tree of groups and codes: the
/// tree, its building from the dialog's client dataset (CARREGA), the choice
/// that positions the dataset on the selected code (PEGA) and the
/// confirmation, which closes with OK only once a code is chosen.
class DialogoArvore : public DialogoPesquisa
{
    Q_OBJECT
public:
    /// `aviso`: the hint shown when no code is chosen.
    DialogoArvore(const CamposArvore &campos, const QString &aviso, QWidget *parent = nullptr);
    ~DialogoArvore() override;

    /// Builds the tree from the rows of the dataset, in their order.
    void CARREGA();
    /// Positions the dataset on the code of the selected node; with no node
    /// selected it tells the user how to choose.
    void PEGA();
    /// Closes with OK once a code is chosen; a selected group gives its first
    /// code.
    void confirma() override;
    /// True when the dataset stands on the code of the selected node.
    bool escolhido() const { return m_escolhido; }

    ArvorePesquisa *TreeView1 = nullptr;
    QPushButton *BtnConfirmar = nullptr;
    QPushButton *BtnCancela = nullptr;

protected:
    void defineDados(data::ClientDataSet *dados) { m_dados = dados; }

private:
    void noSelecionado(QTreeWidgetItem *no);
    void avisa();

    CamposArvore m_campos;
    QString m_aviso;
    data::ClientDataSet *m_dados = nullptr;
    bool m_escolhido = false;
};

} // namespace kvo
