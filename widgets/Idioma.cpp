/*
 * Sets the default locale, then loads at most one Qt translation file, trying both folders for the
 * first name before turning to the second name.
 */
#include "widgets/Idioma.h"

#include <QCoreApplication>
#include <QDir>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

namespace kvo {

bool instalaIdiomaPortugues(QCoreApplication &app)
{
    const QLocale brasil(QLocale::Portuguese, QLocale::Brazil);
    QLocale::setDefault(brasil);
    const QStringList pastas = {QLibraryInfo::path(QLibraryInfo::TranslationsPath),
                                QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("translations"))};
    bool carregou = false;
    // "qtbase" holds the widgets' texts; "qt" is the whole set where the
    // modules' files were merged into one.
    for (const QString &nome : {QStringLiteral("qtbase"), QStringLiteral("qt")}) {
        for (const QString &pasta : pastas) {
            // An installed translator must outlive its use, so the application owns it; one that
            // failed to load is deleted at once.
            auto *t = new QTranslator(&app);
            if (t->load(brasil, nome, QStringLiteral("_"), pasta)) {
                QCoreApplication::installTranslator(t);
                carregou = true;
                break;
            }
            delete t;
        }
        // Ends the outer loop as well, so the merged file is not installed on top of the widgets'
        // own.
        if (carregou)
            break;
    }
    return carregou;
}

} // namespace kvo
