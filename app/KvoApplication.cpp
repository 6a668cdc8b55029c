/*
 * Delivers events inside a try block: an exception goes to the global handler, or to stderr when
 * that declines it, and the event is then reported as not handled.
 */
#include "app/KvoApplication.h"

#include "core/TratamentoErros.h"
#include "widgets/Idioma.h"

#include <cstdio>

namespace kvo {

KvoApplication::KvoApplication(int &argc, char **argv)
    : QApplication(argc, argv)
{
    instalaIdiomaPortugues(*this);
}

bool KvoApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const std::exception &e) {
        if (!trataExcecaoGlobal(receiver, e))
            std::fprintf(stderr, "%s\n", e.what());
    } catch (...) {
        std::fprintf(stderr, "unknown exception\n");
    }
    return false;
}

} // namespace kvo
