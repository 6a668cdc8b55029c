/*
 * Asks for a login and a code and ends accepted only once confirmaUsuario has returned a name for
 * the pair. A click on the OK button goes through four checks in order: cipher key, waiting time,
 * characters of the code, and the user lookup. The first that fails shows its message and returns
 * with the dialog still open. Success fills the session strings before accept(), so the caller
 * finds them ready when the dialog returns.
 */
#include "app/TfrmLogin.h"

#include "core/Caminhos.h"
#include "core/Messages.h"
#include "core/Sessao.h"
#include "core/platform/IniFile.h"
#include "widgets/Forms.h"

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
    // As the default button it also answers the Enter key pressed in either field.
    BtnOK->setDefault(true);
    BtnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    BtnCancelar->setObjectName(QStringLiteral("BtnCancelar"));
    botoes->addWidget(BtnOK);
    botoes->addWidget(BtnCancelar);
    layout->addLayout(botoes);
    connect(BtnOK, &QPushButton::clicked, this, &TfrmLogin::BtnOKClick);
    connect(BtnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // With a login proposed from the INI file only the code is left to type.
    if (!EdLogin->text().isEmpty())
        EdCodigo->setFocus();
    fitsCaption(this);
}

void TfrmLogin::BtnOKClick()
{
    // This refusal leaves the typed code in place and does not count as a failed try, since the
    // code was not tested.
    if (!chaveCifraConfigurada()) {
        showMessage(QStringLiteral("Atenção"),
                    QStringLiteral("A chave de cifra desta instalação não está configurada.\rInforme-a no arquivo de "
                                   "configuração do programa (kvoqz.ini) antes de entrar."),
                    MessageIcon::Warning);
        return;
    }
    // Tested before the code is looked at: a click during the wait neither reaches the user table
    // nor registers another failure. A result of 5 shows "Aguarde 5 segundo(s)", and 0 lets the
    // try go on.
    if (const int espera = m_tentativas.segundosDeEspera(); espera > 0) {
        recusaCodigo(QStringLiteral("Código inválido informado várias vezes. Aguarde %1 segundo(s) e tente "
                                    "novamente.")
                         .arg(espera));
        return;
    }
    if (!codigoCabeNoProduto(EdCodigo->text())) {
        recusaCodigo(QStringLiteral("O código tem caracteres que o sistema não consegue guardar (letras de outros "
                                    "alfabetos, símbolos especiais).\rUse letras, números e os sinais do teclado."));
        return;
    }
    const auto nome = confirmaUsuario(EdLogin->text(), EdCodigo->text());
    if (!nome) {
        // Only a pair that was really looked up counts towards the wait; the refusals above do
        // not.
        m_tentativas.registraFalha();
        recusaCodigo(QStringLiteral("Usuário ou código inválido. Verifique e tente novamente."));
        return;
    }
    m_tentativas.registraSucesso();
    // The login is kept trimmed and in capitals, so " joao " becomes "JOAO", while the code is
    // kept exactly as typed.
    SessaoLogin = EdLogin->text().trimmed().toUpper();
    SessaoNomeUsuario = *nome;
    SessaoCodigoUsuario = EdCodigo->text();
    accept();
}

// Only the code is cleared; the login stays, so a retry needs just the code.
void TfrmLogin::recusaCodigo(const QString &texto)
{
    showMessage(QStringLiteral("Atenção"), texto, MessageIcon::Warning);
    EdCodigo->clear();
    EdCodigo->setFocus();
}

} // namespace kvo
