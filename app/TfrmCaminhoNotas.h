#pragma once

#include <QDialog>

class QLineEdit;
class QPushButton;

namespace kvo {

/// Stores the text-viewer program that opens a generated court file when
/// the user double-clicks it (key BLOCO_NOTAS of section KVOQZ of QIRA.INI).
class TfrmCaminhoNotas : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmCaminhoNotas(QWidget *parent = nullptr);

    QLineEdit *edCaminho = nullptr;
    QPushButton *btnAbrir = nullptr;
    QPushButton *btnOK = nullptr;

protected:
    void showEvent(QShowEvent *e) override;

private:
    void btnAbrirClick();
    void btnOKClick();
};

} // namespace kvo
