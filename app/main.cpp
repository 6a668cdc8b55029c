#include "app/Inicio.h"
#include "app/KvoApplication.h"
#include "app/TFrmPrincipalQZ.h"
#include "core/Encerramento.h"
#include "core/Fontes.h"

int main(int argc, char **argv)
{
    kvo::KvoApplication app(argc, argv);
    kvo::instalaEncerramentoPorSinal();
    // Before any form or report is laid out.
    kvo::registraFontes();
    kvo::TFrmPrincipalQZ *principal = kvo::iniciaPrograma(app.arguments());
    if (!principal)
        return kvo::sinalDeEncerramento() ? kvo::codigoSaidaPorSinal() : 0;
    principal->showMaximized();
    // The first showing may have found the database or a companion program
    // too old: the program then ends.
    if (principal->encerrado()) {
        delete principal;
        return 1;
    }
    // A signal before the loop ran leaves it at once.
    const int r = kvo::sinalDeEncerramento() ? kvo::codigoSaidaPorSinal() : app.exec();
    delete principal;
    return kvo::sinalDeEncerramento() ? kvo::codigoSaidaPorSinal() : r;
}
