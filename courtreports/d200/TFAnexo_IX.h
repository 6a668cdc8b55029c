#pragma once

#include "courtreports/d200/PagamentosD200.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace kvo {

/// The option form of annex IX: the budget kind, the description layout,
/// the cost centre, the application code and the paying account (each with
/// its lookup), and the period. The bank-account lookup lists the
/// catalogue's entity while the form is open; the session's setting is put
/// back when it closes.
class TFAnexo_IX : public PagamentosD200
{
    Q_OBJECT
public:
    explicit TFAnexo_IX(const anexos::ContextoImpressao &contexto, QWidget *parent = nullptr);
    ~TFAnexo_IX() override;

    QCheckBox *ExDiscriminacao = nullptr;
    QLineEdit *editvincpre = nullptr;
    QLineEdit *editvinccod = nullptr;
    QLineEdit *edGrupo = nullptr;
    QLineEdit *edSubGr = nullptr;
    QLineEdit *edConta = nullptr;
    QLabel *lblConta = nullptr;
    QPushButton *btnCentroCusto = nullptr;
    QPushButton *btnVinculo = nullptr;
    QPushButton *btnConta = nullptr;

    void pesquisaConta();
    void pesquisaVinculo();
    void pesquisaCentroCusto();
    /// Leaving the account: its description, or nothing.
    void edContaExit();

protected:
    bool imprime() override;
    void showEvent(QShowEvent *event) override;

private:
    QString m_entidadeUnica;
};

} // namespace kvo
