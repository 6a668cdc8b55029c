#pragma once

#include "core/Acesso.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kvo {

/// Sign-in at start: the login (proposed from QIRA.INI) and the user's code,
/// confirmed against the accounting product's user table. Accepting fills
/// the session strings; cancelling ends the program. After three wrong codes
/// each further try waits longer (TentativasAcesso).
class TfrmLogin : public QDialog
{
    Q_OBJECT
public:
    explicit TfrmLogin(QWidget *parent = nullptr);

    QLineEdit *EdLogin = nullptr;
    QLineEdit *EdCodigo = nullptr;
    QPushButton *BtnOK = nullptr;
    QPushButton *BtnCancelar = nullptr;

private:
    void BtnOKClick();
    void recusaCodigo(const QString &texto);

    TentativasAcesso m_tentativas;
};

} // namespace kvo
