/*
 * Runs a dialog over a dark backdrop and passes its result back through two nested modal loops.
 * AbreFormComFundo takes a free level and runs the backdrop; a timer then calls abreFormulario,
 * which runs the form and ends the backdrop with the form's result.
 */
#include "coreui/TFrmFundo.h"

#include "coreui/ResultadoModal.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>

namespace kvo {

namespace {

// Slot i holds the backdrop of level i + 1 while it runs; the array does not own it.
TFrmFundo *niveis[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};

} // namespace

TFrmFundo::TFrmFundo(int nivel, QWidget *parent)
    : QDialog(parent, Qt::FramelessWindowHint | Qt::Dialog)
    , m_nivel(nivel)
{
    setObjectName(nivel == 1 ? QStringLiteral("FrmFundo") : QStringLiteral("FrmFundo%1").arg(nivel));
    setWindowOpacity(200.0 / 255.0);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(83, 83, 83));
    setPalette(p);
    Timer1 = new QTimer(this);
    Timer1->setObjectName(QStringLiteral("Timer1"));
    Timer1->setSingleShot(true);
    Timer1->setInterval(nivel <= 3 ? 100 : 50);
    connect(Timer1, &QTimer::timeout, this, &TFrmFundo::abreFormulario);
    try {
        const QScreen *tela = QGuiApplication::primaryScreen();
        const QRect area = tela ? tela->availableGeometry() : QRect(0, 0, 1024, 768);
        // QRect::right() and bottom() are one less than the edge: an area of 1920 by 1040 at the
        // origin gives 1919 and 1039, hence the + 1.
        setGeometry(0, 0, area.right() + 1, area.bottom() + 1);
    } catch (...) {
        close();
    }
}

TFrmFundo::~TFrmFundo()
{
    if (m_nivel >= 1 && m_nivel <= 5 && niveis[m_nivel - 1] == this)
        niveis[m_nivel - 1] = nullptr;
}

void TFrmFundo::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (m_nivel <= 3)
        Timer1->start();
}

void TFrmFundo::changeEvent(QEvent *e)
{
    QDialog::changeEvent(e);
    // A form already visible must not be executed a second time when the backdrop is activated
    // again.
    if (e->type() == QEvent::ActivationChange && isActiveWindow() && m_nivel > 3 && X && !X->isVisible())
        Timer1->start();
}

void TFrmFundo::abreFormulario()
{
    Timer1->stop();
    try {
        const int r = X ? X->exec() : mrNone;
        if (r != mrNone)
            done(r);
        else
            done(mrCancel);
    } catch (...) {
        done(mrCancel);
    }
}

TFrmFundo *fundoDoNivel(int nivel)
{
    return nivel >= 1 && nivel <= 5 ? niveis[nivel - 1] : nullptr;
}

int AbreFormComFundo(QDialog *form)
{
    int livre = -1;
    for (int i = 0; i < 5; ++i)
        if (!niveis[i]) {
            livre = i;
            break;
        }
    if (livre < 0)
        return mrNone;
    auto *fundo = new TFrmFundo(livre + 1);
    niveis[livre] = fundo;
    // X must be set before exec, since showing or activating the backdrop starts the timer that
    // opens it.
    fundo->X = form;
    const int r = fundo->exec();
    niveis[livre] = nullptr;
    delete fundo;
    return r;
}

} // namespace kvo
