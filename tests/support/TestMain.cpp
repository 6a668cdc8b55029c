#include "core/Fontes.h"

#include <QApplication>
#include <QDir>
#include <QLocale>

#include <gtest/gtest.h>

#include <clocale>
#include <ctime>

namespace {

void setDefault(const char *name, const char *value)
{
    if (qEnvironmentVariableIsEmpty(name))
        qputenv(name, value);
}

} // namespace

// Every test program runs inside a QApplication (offscreen) with a fixed
// locale and time zone and the program's own fonts, so that widget and
// non-widget suites share one main.
int main(int argc, char **argv)
{
    setDefault("QT_QPA_PLATFORM", "offscreen");
    setDefault("KVO_TEMPLATE_DB", KVO_DEFAULT_TEMPLATE_DB);
    setDefault("KVO_SOURCE_DIR", KVO_DEFAULT_SOURCE_DIR);
    setDefault("KVO_TEST_TMP", KVO_DEFAULT_TEST_TMP);
    // The embedded engine keeps its lock files apart from the server's.
    setDefault("FIREBIRD_LOCK", KVO_DEFAULT_TEST_TMP "/fblock");
    QDir().mkpath(qEnvironmentVariable("FIREBIRD_LOCK"));
    qputenv("LC_ALL", "C.UTF-8");
    qputenv("LANG", "C.UTF-8");
    qputenv("TZ", "America/Sao_Paulo");
    tzset();
    std::setlocale(LC_ALL, "C.UTF-8");
    QApplication app(argc, argv);
    kvo::registraFontes();
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
