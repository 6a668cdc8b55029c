#pragma once

#include "core/data/Provider.h"
#include "filegen/ContratosEnvio.h"

#include <QDialog>
#include <QHash>
#include <QList>
#include <QSet>

#include <functional>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;

namespace kvo {

class GradePesquisa;
class TDmPermissao;
class TEvDateEdit;

namespace data {
class ClientDataSet;
}

namespace filegen {

/// "CONTRATOS": the register of the contracts, amendments and apostilles
/// already sent to the court. The 2019 court files send each of them once
/// and set its flag; here the accountant clears a flag so that the row is
/// sent again, or sets it so that it is not. A flag change is written at
/// once (a change of every listed row in one transaction, all or nothing)
/// and logged; a change the database refuses stays pending, shown on the
/// list, until it is written or dropped. Guarded by the right CONTAS or
/// COMPRAS; a user limited to some entities sees only their contracts.
/// Modal; freed when it closes.
class TFrmContratosEnvio : public QDialog
{
    Q_OBJECT
public:
    explicit TFrmContratosEnvio(QWidget *parent = nullptr);
    ~TFrmContratosEnvio() override;

    /// The register for the main window: nullptr, after telling the user,
    /// when the user has neither right.
    static TFrmContratosEnvio *cria(QWidget *parent);
    /// Whether the session's user may use the register.
    bool permitido() const;

    // Filters.
    QLineEdit *EdCodigo = nullptr; ///< "Codigo Contr./Ano": mask 9999/99
    QLineEdit *EdAno = nullptr;
    QLineEdit *EdCodFornecedor = nullptr;
    QLineEdit *EdNomeFornecedor = nullptr;
    QLineEdit *EdObjeto = nullptr;
    QLineEdit *EdNumDetalhado = nullptr;
    QLineEdit *EdEntidade = nullptr;
    QPushButton *BtnEntidade = nullptr;
    TEvDateEdit *EvDtInicial = nullptr;
    TEvDateEdit *EvDtFinal = nullptr;
    QCheckBox *CkAditamentos = nullptr;
    QPushButton *BtnLoc = nullptr;
    QPushButton *BtnFechar = nullptr;
    /// Writes the changes the database refused before (shown while there are).
    QPushButton *BtnGravarPendentes = nullptr;
    QLabel *LblPendentes = nullptr;

    // Lists.
    GradePesquisa *DBGridContratos = nullptr;
    QCheckBox *CkMarcaContratos = nullptr;
    QCheckBox *CkMarcaAditamentos = nullptr;
    QCheckBox *CkMarcaApostilamentos = nullptr;
    QTabWidget *PageControl = nullptr;
    QWidget *TabAditamentos = nullptr;
    QWidget *TabApostilamentos = nullptr;
    QCheckBox *CkAditContrato = nullptr;
    QCheckBox *CkApostContrato = nullptr;
    GradePesquisa *DBGridAditamentos = nullptr;
    GradePesquisa *DBGridApostilamentos = nullptr;
    QPlainTextEdit *MemoAditamento = nullptr;
    QPlainTextEdit *MemoApostilamento = nullptr;

    data::ClientDataSet *CdsContratos = nullptr;
    /// Amendments and apostilles of every listed contract; the grids show
    /// those of the current contract.
    data::ClientDataSet *CdsAditamentos = nullptr;
    data::ClientDataSet *CdsApostilamentos = nullptr;
    TDmPermissao *_DmPermissao = nullptr;

    void FormShow();
    /// The search; with changes still pending the user is asked first.
    void BtnLocClick();
    /// Turns the flag of a row ("S" unless it was "S", then "N") and writes it.
    void alternaContrato(int linha);
    void alternaAditamento(int linha);
    void alternaApostilamento(int linha);
    /// The boxes above the amendments and the apostilles: every one of the
    /// current contract gets the box's state.
    void CkAditContratoClick();
    void CkApostContratoClick();
    /// The boxes of every listed row, after the user confirms.
    void CkMarcaContratosClick();
    void CkMarcaAditamentosClick();
    void CkMarcaApostilamentosClick();
    void BtnGravarPendentesClick();
    void EdEntidadeExit();
    void BtnEntidadeClick();

    /// The filters as typed.
    FiltroContratosEnvio filtro() const;
    /// Rows whose change is not written yet.
    int pendentes() const;

protected:
    void showEvent(QShowEvent *e) override;
    void reject() override;
    bool eventFilter(QObject *objeto, QEvent *evento) override;

private:
    void montaTela();
    void preparaDados();
    void pesquisa();
    void filtraAlteracoes();
    void mostraDescricoes();
    void alterna(data::ClientDataSet &cds, int linha);
    /// Sets the flag of the rows `incluir` accepts (all when empty), then
    /// writes them in one transaction.
    void marcaTodos(data::ClientDataSet &cds, bool marcado, const std::function<bool()> &incluir);
    bool aplica(data::ClientDataSet &cds);
    QString chave(const data::ClientDataSet &cds) const;
    void atualizaPendentes();
    bool confirma(const QString &pergunta);

    QString m_contratoAtual;
    QHash<const data::ClientDataSet *, QSet<QString>> m_alterados;
    QList<data::DeltaRecord> m_aplicados;
    QString m_tabelaAplicada;
    bool m_erroMostrado = false;
    bool m_mostrado = false;
    bool m_emMassa = false;
    bool m_permitido = false;
};

} // namespace filegen
} // namespace kvo
