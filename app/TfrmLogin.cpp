#include "app/TfrmLogin.h"

#include "core/Acesso.h"
#include "core/Caminhos.h"
#include "core/Messages.h"
#include "core/Sessao.h"
#include "core/platform/IniFile.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvo {

TfrmLogin::TfrmLogin(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmLogin"));
    setWindowTitle(QStringLiteral("KVO-QZ - Acesso"));
    auto *layout = new QVBoxLayout(this);
    auto *form = new QFormLayout();
    EdLogin = new QLineEdit(this);
    EdLogin->setObjectName(QStringLiteral("EdLogin"));
    EdLogin->setText(IniFile::read(ArquivoQiraIni(), u"LOGIN", u"Usuario"));
    EdCodigo = new QLineEdit(this);
    EdCodigo->setObjectName(QStringLiteral("EdCodigo"));
    EdCodigo->setEchoMode(QLineEdit::Password);
    form->addRow(QStringLiteral("Usuário:"), EdLogin);
    form->addRow(QStringLiteral("Código:"), EdCodigo);
    layout->addLayout(form);
    auto *botoes = new QHBoxLayout();
    botoes->addStretch();
    BtnOK = new QPushButton(QStringLiteral("&Entrar"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setDefault(true);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    layout->addLayout(botoes);
    connect(BtnOK, &QPushButton::clicked, this, &TfrmLogin::BtnOKClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    if (!EdLogin->text().isEmpty())
        EdCodigo->setFocus();
}

void TfrmLogin::BtnOKClick()
{
    if (!chaveCifraConfigurada()) {
        showMessage(QStringLiteral("Atenção"),
                    QStringLiteral("A chave de cifra desta instalação não está configurada.\rInforme-a no arquivo de "
                                   "configuração do programa (kvoqz.ini) antes de entrar."),
                    MessageIcon::Warning);
        return;
    }
    const auto nome = confirmaUsuario(EdLogin->text(), EdCodigo->text());
    if (!nome) {
        showMessage(QStringLiteral("Atenção"),
                    QStringLiteral("Usuário ou código inválido. Verifique e tente novamente."), MessageIcon::Warning);
        EdCodigo->clear();
        EdCodigo->setFocus();
        return;
    }
    SessaoLogin = EdLogin->text().trimmed().toUpper();
    SessaoNomeUsuario = *nome;
    SessaoCodigoUsuario = EdCodigo->text();
    accept();
}

} // namespace kvo
