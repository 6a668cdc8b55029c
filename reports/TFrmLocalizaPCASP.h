#pragma once

#include "coreui/DialogoPesquisa.h"

#include <QColor>
#include <QString>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QToolButton;

namespace kvo {

namespace data {
class ClientDataSet;
}
class GradePesquisa;

/// Lookup of an account of the court chart ("Pesquisar Conta do Plano"):
/// CONPLA_KVO with each account's balance (debits less credits of the
/// journal) over the entity typed, or over all the entities the user may
/// see. The search takes the code typed as a prefix, the description in the
/// words of MontaFiltroLike and the system (GRUPO); the list can show only
/// the accounts the office added. A code typed before the dialog shows is
/// searched when it opens. After "Confirmar", cdsPlano is on the chosen
/// account.
class TFrmLocalizaPCASP : public DialogoPesquisa
{
    Q_OBJECT
public:
    explicit TFrmLocalizaPCASP(QWidget *parent = nullptr);
    ~TFrmLocalizaPCASP() override;

    QLineEdit *editcodigo = nullptr;
    QLineEdit *Editnome = nullptr;
    QComboBox *cbsistema = nullptr;
    QCheckBox *chusuario = nullptr;
    QLineEdit *editempresa = nullptr;
    QToolButton *spEmpresa = nullptr;
    QPushButton *btnProcura = nullptr;
    GradePesquisa *gridpesquisa = nullptr;
    QPlainTextEdit *MemoFuncao = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancel = nullptr;
    data::ClientDataSet *cdsPlano = nullptr;

    /// The digits of the code edit.
    QString codigo() const;
    /// Reloads the list with the search's conditions and clears the code
    /// edit. An entity the user may not see is refused with a message and
    /// leaves the list empty.
    void Procurar();
    /// Leaving the entity edit: a code that no entity has opens the entity
    /// lookup; then the balances are computed again.
    void editempresaExit();

    /// The colours of a cell: synthetic accounts red on a pale cyan; a cell
    /// either selected or focused (not both) white on dark blue. An invalid
    /// colour leaves the grid's own.
    struct Cores
    {
        QColor texto;
        QColor fundo;
    };
    static Cores coresCelula(bool sintetica, bool selecionada, bool focada);

protected:
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void aplicaFiltroUsuario();
    void spEmpresaClick();
};

} // namespace kvo
