// The modules this program offers, each behind its main-window button.
#include "app/Modulos.h"
#include "app/TfrmCaminhoNotas.h"
#include "registers/TFPlanoContas.h"

namespace kvo {

void registraModulosDoPrograma()
{
    registraModulo(QStringLiteral("AdvSmoothButton2"),
                   {Abertura::ModalFundo, [](QWidget *p) -> QWidget * { return new TfrmCaminhoNotas(p); }});
    registraModulo(QStringLiteral("BtnPlanoContas"),
                   {Abertura::Modal, [](QWidget *p) -> QWidget * { return new TFPlanoContas(p); }});
}

} // namespace kvo
