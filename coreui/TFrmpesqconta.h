#pragma once

#include "coreui/DialogoPesquisa.h"

#include <QString>

class QLineEdit;
class QPushButton;

namespace kvo {

namespace data {
class ClientDataSet;
}
class GradePesquisa;

/// The account (CONTA) chosen the last time the bank-account lookup closed
/// with OK in this run of the program; empty at start.
extern QString UltimaContaPesquisada;

/// Lookup of a bank account ("Pesquisa de contas") in DESCON. The caller may
/// fill EDITCONTA and EDITCONTACOMPLETA first; on show the dialog searches
/// with them (and the preselected entity of the session) and moves to the
/// account chosen last time. After OK, cdsLocDescon is on the chosen
/// account (every column of DESCON).
class TFrmpesqconta : public DialogoPesquisa
{
    Q_OBJECT
public:
    explicit TFrmpesqconta(QWidget *parent = nullptr);
    ~TFrmpesqconta() override;

    /// Searches the accounts of the preselected entity (all entities when
    /// there is none) with the typed account, complete account and bank.
    void Procurar();
    /// Keeps the chosen account and closes with OK.
    void confirma() override;

    data::ClientDataSet *cdsLocDescon = nullptr;
    GradePesquisa *DBGrid1 = nullptr;
    QLineEdit *EDITCONTA = nullptr;
    QLineEdit *EDITCONTACOMPLETA = nullptr;
    QLineEdit *EDITBANCO = nullptr;
    QPushButton *BtnProcurar = nullptr;
    QPushButton *BtnOk = nullptr;
    QPushButton *BtnCancela = nullptr;

protected:
    void showEvent(QShowEvent *event) override;
};

} // namespace kvo
