/*
 * Puts a wait window on the screen while the program works, and keeps it painted. instala
 * registers a factory whose product, AguardeNaTela, creates and shows a Tfrmaguarde and deletes it
 * when it is itself destroyed. Messages and progress steps pass through that object, which changes
 * the widgets and then calls pinta, so the window is redrawn even though the caller's work holds
 * the event loop.
 */
#include "coreui/Tfrmaguarde.h"

#include <QApplication>
#include <QFrame>
#include <QGuiApplication>
#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QProgressBar>
#include <QScreen>
#include <QStyle>

namespace kvo {

namespace {

class AguardeNaTela final : public JanelaAguarde
{
public:
    AguardeNaTela()
        : m_janela(new Tfrmaguarde(QApplication::activeWindow()))
    {
        m_janela->show();
        pinta();
    }
    ~AguardeNaTela() override { delete m_janela; }

    void mensagem(const QString &texto) override
    {
        m_janela->lblCaption->setText(texto);
        pinta();
    }
    void inicioProgresso(int passos) override
    {
        m_janela->PROGRESS->setVisible(true);
        m_janela->PROGRESS->setMaximum(passos);
        // The maximum is set first, then the count starts at 0. With 0 steps the minimum and
        // maximum are both 0, which QProgressBar shows as a busy indicator.
        m_janela->PROGRESS->setValue(0);
        pinta();
    }
    void avanca() override
    {
        // QProgressBar ignores a value above its maximum: after inicioProgresso(4), a fifth call
        // leaves the bar at 4.
        m_janela->PROGRESS->setValue(m_janela->PROGRESS->value() + 1);
        pinta();
    }

private:
    void pinta()
    {
        // repaint draws at once, where update would wait for the event loop. User input is held
        // back so that a click or key cannot start another action during the wait, but timers and
        // queued calls can still run here, inside the caller's work.
        m_janela->repaint();
        QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
    }
    Tfrmaguarde *m_janela;
};

} // namespace

Tfrmaguarde::Tfrmaguarde(QWidget *parent)
    : QWidget(parent, Qt::Window | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("frmaguarde"));
    setFixedSize(507, 104);
    setWindowOpacity(220.0 / 255.0);
    lblCaption = new QLabel(QStringLiteral("  Aguarde..."), this);
    lblCaption->setObjectName(QStringLiteral("lblCaption"));
    lblCaption->setGeometry(72, 20, 420, 40);
    QFont f = lblCaption->font();
    f.setPointSize(12);
    f.setBold(true);
    lblCaption->setFont(f);
    lblTitulo = new QLabel(QStringLiteral("  Aguarde..."), this);
    lblTitulo->setObjectName(QStringLiteral("lblTitulo"));
    lblTitulo->setGeometry(72, 4, 420, 16);
    lblTitulo->hide();
    auto *linha = new QFrame(this);
    linha->setObjectName(QStringLiteral("Linha"));
    linha->setGeometry(72, 64, 420, 1);
    linha->setStyleSheet(QStringLiteral("background: white;"));
    auto *imagem = new QLabel(this);
    imagem->setObjectName(QStringLiteral("Image1"));
    imagem->setGeometry(16, 24, 40, 40);
    imagem->setPixmap(style()->standardIcon(QStyle::SP_BrowserReload).pixmap(40, 40));
    PROGRESS = new QProgressBar(this);
    PROGRESS->setObjectName(QStringLiteral("PROGRESS"));
    // The bar fills the lowest 8 pixels: 96 + 8 is the fixed height of 104.
    PROGRESS->setGeometry(0, 96, 507, 8);
    PROGRESS->setTextVisible(false);
    PROGRESS->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: transparent; }"
                                           "QProgressBar::chunk { background: #2EB82E; }"));
    // Qt::Window makes this a top-level window even with a parent, so move takes screen
    // coordinates. On a 1920 x 1080 screen at the origin the centres are (959, 539) and (253, 51),
    // which puts the corner at (706, 488).
    if (const QScreen *s = QGuiApplication::primaryScreen())
        move(s->geometry().center() - rect().center());
}

void Tfrmaguarde::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, Qt::white);
    g.setColorAt(1, QColor(0xC0, 0xC0, 0xC0));
    p.fillRect(rect(), g);
}

void Tfrmaguarde::instala()
{
    defineFabricaAguarde([] { return std::make_unique<AguardeNaTela>(); });
}

} // namespace kvo
