// The modules this program offers, each behind its main-window button.
#include "app/Modulos.h"
#include "app/TfrmCaminhoNotas.h"
#include "filegen/ui/TfrmGeraArquivoTXT2019.h"
#include "registers/TFPlanoContas.h"
#include "registers/TfrmImportaXLS.h"

namespace kvo {

void registraModulosDoPrograma()
{
    registraModulo(QStringLiteral("AdvSmoothButton2"),
                   {Abertura::ModalFundo, [](QWidget *p) -> QWidget * { return new TfrmCaminhoNotas(p); }});
    registraModulo(QStringLiteral("BtnPlanoContas"),
                   {Abertura::Modal, [](QWidget *p) -> QWidget * { return new TFPlanoContas(p); }});
    // The generator opens the chart relationship when no account has a court code yet.
    filegen::TfrmGeraArquivoTXT2019::abreRelacionamentoPlano = [](QWidget *p) {
        TFPlanoContas editor(p);
        editor.exec();
    };
    registraModulo(QStringLiteral("BtnImportar"),
                   {Abertura::Modal, [](QWidget *p) -> QWidget * { return new TfrmImportaXLS(p); }});
}

} // namespace kvo
