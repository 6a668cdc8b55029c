#pragma once

#include <QApplication>

namespace kvo {

/// The program's application object: every exception that escapes an event
/// handler reaches the global exception handler instead of ending the
/// program.
class KvoApplication : public QApplication
{
    Q_OBJECT
public:
    KvoApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

} // namespace kvo
