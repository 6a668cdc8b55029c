#pragma once

#include <QMainWindow>

#include <memory>

class QLabel;
class QMdiArea;
class QToolBox;
class QToolButton;
class QTimer;

namespace kvo {

class TDmPermissao;
class TEvFocusColor;

/// The main window: an MDI frame with a group bar of module buttons, the
/// exercise in its top band and a status bar. At its first showing it
/// applies the user's rights, reads the accounting product's single-entity
/// choice, moves the court codes once, and ends the program when the
/// database definitions or a companion program are too old.
class TFrmPrincipalQZ : public QMainWindow
{
    Q_OBJECT
public:
    /// `argumentos`: the program's command line (argv[0] first); "design" as
    /// the second argument turns on the developer mode.
    explicit TFrmPrincipalQZ(const QStringList &argumentos, QWidget *parent = nullptr);
    explicit TFrmPrincipalQZ(QWidget *parent = nullptr);
    ~TFrmPrincipalQZ() override;

    TDmPermissao *_DmPermissao = nullptr;
    QMdiArea *MdiArea = nullptr;
    QToolBox *RzMenu = nullptr;
    QLabel *LBLENTIDADE = nullptr;
    QLabel *LabANO1 = nullptr;
    QLabel *LabANO2 = nullptr;
    QToolButton *SpeedButton1 = nullptr;
    TEvFocusColor *EvFocusColor1 = nullptr;

    /// The button of that component name (nullptr when there is none).
    QToolButton *botao(const QString &nome) const;
    /// Opens the module of a button as the button's click does.
    void abreModulo(const QString &botao);
    /// Whether FormShow ended the program (a failed version check).
    bool encerrado() const { return m_encerrado; }

    void AjustaBotoesPermissao();
    void MigraCodigosKVO();

protected:
    void showEvent(QShowEvent *e) override;

private:
    void FormCreate(const QStringList &argumentos);
    void IniciaSessao();
    void FormShow();
    void criaBotoes();
    void criaBarraDeStatus();
    QToolButton *novoBotao(QWidget *pagina, const QString &nome, const QString &texto, const QString &dica = QString());
    void SpeedButton1Click();
    void encerra();
    bool verificaCompanheiro(bool auxiliares, const QString &exercicio);

    bool m_mostrado = false;
    bool m_encerrado = false;
    QTimer *m_relogio = nullptr;
};

} // namespace kvo
