// The modules this program offers, each behind its main-window button.
#include "app/Modulos.h"
#include "app/TfrmCaminhoNotas.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "filegen/GeracaoMensal.h"
#include "filegen/TdmGeral.h"
#include "filegen/TdmGeral_2019.h"
#include "filegen/ui/TFrmContratosEnvio.h"
#include "filegen/ui/TfrmGeraArquivoTXT.h"
#include "filegen/ui/TfrmGeraArquivoTXT2019.h"
#include "registers/ui/TFPlanoContas.h"
#include "registers/ui/TfrmImportaXLS.h"

namespace kvo {

void registraModulosDoPrograma()
{
    registraModulo(QStringLiteral("AdvSmoothButton2"),
                   {Abertura::ModalFundo, [](QWidget *p) -> QWidget * { return new TfrmCaminhoNotas(p); }});
    registraModulo(QStringLiteral("BtnPlanoContas"),
                   {Abertura::Modal, [](QWidget *p) -> QWidget * { return new TFPlanoContas(p); }});
    // The generator opens the chart relationship when no account has a court code yet.
    filegen::FormGerador::abreRelacionamentoPlano = [](QWidget *p) {
        TFPlanoContas editor(p);
        editor.exec();
    };
    // The generator of the exercise's layout: 2019 on, or the 2013 layout of
    // earlier exercises.
    registraModulo(QStringLiteral("BtnGerar"),
                   {Abertura::Mdi, [](QWidget *) -> QWidget * {
                        const int exercicio = dm->QrCliente->fieldByName(QStringLiteral("MEXER")).asString().toInt();
                        if (exercicio >= 2019)
                            return new filegen::TfrmGeraArquivoTXT2019(filegen::dmGeral_2019);
                        return new filegen::TfrmGeraArquivoTXT(filegen::dmGeral);
                    }});
    registraOcupacao(QStringLiteral("BtnGerar"), [] { return filegen::geracaoEmAndamento(); });
    registraModulo(QStringLiteral("SbContratos"),
                   {Abertura::Modal, [](QWidget *p) -> QWidget * { return filegen::TFrmContratosEnvio::cria(p); }});
    registraModulo(QStringLiteral("BtnImportar"),
                   {Abertura::Modal, [](QWidget *p) -> QWidget * { return new TfrmImportaXLS(p); }});
}

} // namespace kvo
