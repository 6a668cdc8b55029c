#pragma once

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kvo {

/// "Definições de Assinaturas para os Relatórios": the three signature blocks
/// of one entity's court models, each shown or not, filled by hand or from a
/// role of the entity register or of the responsible persons. The caller sets
/// `VarCodEMP` before showing it; "Confirmar" writes the whole file and the
/// form stays open. Only the administrator or a user with the right of the
/// reports' module (`moduloDireito`) may change them; the others see them.
class TFDefineAssina : public QDialog
{
    Q_OBJECT
public:
    explicit TFDefineAssina(QWidget *parent = nullptr);
    ~TFDefineAssina() override;

    QString VarCodEMP;
    /// The module whose right lets a user change the signatories.
    QString moduloDireito = QStringLiteral("CONTAS");

    /// The roles of the combos, by stored index (0 = blank).
    static const QStringList Papeis;

    QLabel *LabEMP = nullptr;
    QCheckBox *ChkFazESQ = nullptr;
    QCheckBox *ChkFazCEN = nullptr;
    QCheckBox *ChkFazDIR = nullptr;
    QComboBox *ComboTipoESQ = nullptr;
    QComboBox *ComboTipoCEN = nullptr;
    QComboBox *ComboTipoDIR = nullptr;
    QLineEdit *EdtNomeESQ = nullptr, *EdtCargoESQ = nullptr, *EdtCpfESQ = nullptr, *EdMatriculaEsq = nullptr;
    QLineEdit *EdtNomeCEN = nullptr, *EdtCargoCEN = nullptr, *EdtCpfCEN = nullptr, *EdMatriculaCen = nullptr;
    QLineEdit *EdtNomeDIR = nullptr, *EdtCargoDIR = nullptr, *EdtCpfDIR = nullptr, *EdMatriculaDir = nullptr;
    QPushButton *BtnFechar = nullptr;
    QPushButton *BtnConfirma = nullptr;

    /// Puts the stored values of one side ("ESQ", "CEN", "DIR") or, blank,
    /// of all three (and then the role combos too) into the edits.
    void CarregaAssinatura(const QString &Painel);
    /// Fills one side from the role `Papel`; a blank role or one without a
    /// source row brings the stored values back. The registration is kept.
    void PreencheAssinatura(const QString &Painel, const QString &Papel);
    /// Writes the entity's row and the whole file; false (after telling the
    /// user) when a CPF is wrong or the user may not change signatories.
    bool BtnConfirmaClick();

protected:
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    struct Lado;
    Lado lado(const QString &painel) const;
    void FormShow();
    bool podeAlterar() const;
    bool m_mostrado = false;
};

} // namespace kvo
