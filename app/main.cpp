#include "app/KvoApplication.h"

#include <QMainWindow>

int main(int argc, char **argv)
{
    kvo::KvoApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("KVO-QZ [versão 2015]"));
    QMainWindow w;
    w.setWindowTitle(app.applicationName());
    w.show();
    return app.exec();
}
