#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QStatusBar;

namespace kvo {

/// "Importador XLS para XML": turns the court's code-table workbook into the
/// code-table files of the Morvix folder (ImportacaoTabelasKvo). Opened
/// modally by the main window in developer mode.
class TfrmImportaXLS : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmImportaXLS(QWidget *parent = nullptr);

    QLineEdit *EdCaminho = nullptr;
    QPushButton *BitLocalizar = nullptr;
    QLineEdit *EdSalvar = nullptr;
    QLabel *LabStatus = nullptr;
    QLabel *LabInstrucao = nullptr;
    QStatusBar *StatusBar1 = nullptr;
    QProgressBar *ProgressBar1 = nullptr;
    QPushButton *BitAgis = nullptr;
    QPushButton *BitSair = nullptr;

    void FormShow();
    void BitLocalizarClick();
    void BitAgisClick();

protected:
    void showEvent(QShowEvent *e) override;

private:
    bool m_emExecucao = false;
};

} // namespace kvo
