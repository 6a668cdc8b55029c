/*
 * Polls every 10 ms until a modal widget is active, then hands it to the callback once.
 */
#include "tests/support/Modal.h"

#include <QApplication>
#include <QTimer>
#include <QWidget>

namespace kvo::test {

void quandoModal(std::function<void(QWidget *)> acao)
{
    auto *t = new QTimer;
    t->setInterval(10);
    QObject::connect(t, &QTimer::timeout, [t, acao] {
        if (QWidget *w = QApplication::activeModalWidget()) {
            // Stopped before acao runs, because acao may start an event loop in which the timer
            // would fire again.
            t->stop();
            t->deleteLater();
            acao(w);
        }
    });
    t->start();
}

} // namespace kvo::test
