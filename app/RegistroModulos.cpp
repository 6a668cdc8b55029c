// The modules this program offers, each behind its main-window button.
#include "app/Modulos.h"
#include "app/TfrmCaminhoNotas.h"
#include "registers/TfrmImportaXLS.h"

namespace kvo {

void registraModulosDoPrograma()
{
    registraModulo(QStringLiteral("AdvSmoothButton2"),
                   {Abertura::ModalFundo, [](QWidget *p) -> QWidget * { return new TfrmCaminhoNotas(p); }});
    registraModulo(QStringLiteral("BtnImportar"),
                   {Abertura::Modal, [](QWidget *p) -> QWidget * { return new TfrmImportaXLS(p); }});
}

} // namespace kvo
