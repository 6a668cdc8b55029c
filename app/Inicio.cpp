#include "app/Inicio.h"

#include "app/Modulos.h"
#include "app/TFrmPrincipalQZ.h"
#include "app/TfrmLogin.h"
#include "core/TDmPermissao.h"
#include "core/Tdm.h"
#include "core/TdmLog.h"
#include "core/TratamentoErros.h"
#include "core/data/KeyColumnRule.h"
#include "coreui/Tfrmaguarde.h"
#include "courtreports/RegistroModelos.h"
#include "filegen/TdmGeral.h"
#include "filegen/TdmGeral_2019.h"
#include "reports/comum/TdmAssinatura_KVOQZ.h"
#include "reports/comum/TdmRelatorios.h"
#include "widgets/QtMessageService.h"

#include <QApplication>

#include <functional>
#include <vector>

namespace kvo {

TFrmPrincipalQZ *iniciaPrograma(const QStringList &argumentos)
{
    QApplication::setApplicationName(QStringLiteral("KVO-QZ [versão 2015]"));
    QApplication::setApplicationDisplayName(QStringLiteral("KVO-QZ [versão 2015]"));
    installQtMessageService();
    Tfrmaguarde::instala();
    data::KeyColumnRule::applyArguments(argumentos);
    registraModulosDoPrograma();

    auto *modulo = new Tdm(qApp);
    try {
        modulo->DataModuleCreate();
    } catch (const std::exception &e) {
        trataExcecaoGlobal(modulo, e);
    }
    {
        TfrmLogin login;
        if (login.exec() != QDialog::Accepted)
            return nullptr;
    }

    // The long-lived modules in their creation order; the main window is the
    // first form and hence the main form. Modules of parts not built in this
    // program are not in the list.
    TFrmPrincipalQZ *principal = nullptr;
    const std::vector<std::function<void()>> ordem = {
        [&] { principal = new TFrmPrincipalQZ(argumentos); },
        [] { new filegen::TdmGeral(qApp); },
        [] { new filegen::TdmGeral_2019(qApp); },
        [] { DmPermissao = new TDmPermissao(qApp); },
        [] { new TdmLog(qApp); },
        [] {
            // A new installation gets its empty signatories file now.
            auto *assinaturas = new TdmAssinatura_KVOQZ(qApp);
            try {
                assinaturas->abreArquivo();
            } catch (const std::exception &e) {
                trataExcecaoGlobal(assinaturas, e);
            }
        },
        [] { new TdmRelatorios(qApp); },
        // The court models' data modules that live for the program.
        [] { anexos::RegistroModelos::programa().criaPermanentes(qApp); },
    };
    for (const auto &cria : ordem)
        cria();
    return principal;
}

} // namespace kvo
