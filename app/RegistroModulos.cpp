// The modules this program offers, each behind its main-window button.
#include "app/Modulos.h"
#include "app/TfrmCaminhoNotas.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "courtreports/TFrmAnexos285.h"
#include "courtreports/TfrmQZ_ANEXOS.h"
#include "filegen/GeracaoMensal.h"
#include "filegen/TdmGeral.h"
#include "filegen/TdmGeral_2019.h"
#include "filegen/ui/TFrmContratosEnvio.h"
#include "filegen/ui/TfrmGeraArquivoTXT.h"
#include "filegen/ui/TfrmGeraArquivoTXT2019.h"
#include "registers/Dispensas.h"
#include "registers/EdicaoCodigos.h"
#include "registers/ui/TFFonte.h"
#include "registers/ui/TFLReceita.h"
#include "registers/ui/TFM9.h"
#include "registers/ui/TFPlanoContas.h"
#include "registers/ui/TFSIGFISEntidade.h"
#include "registers/ui/TFSigfisUnidade.h"
#include "registers/ui/TFUnidadeMedida.h"
#include "registers/ui/TFrmCadResponsaveis.h"
#include "registers/ui/TFrmCadastroManualKVO.h"
#include "registers/ui/TFrmConcilia_Novo.h"
#include "registers/ui/TFrmDispensaInexig.h"
#include "registers/ui/TFrmLicitacaoDispensa.h"
#include "registers/ui/TfrmDateDesdis.h"
#include "registers/ui/TfrmImportaXLS.h"
#include "reports/TFrmCompDespesaAgrupada.h"
#include "reports/TFrmCompReceitaAgrupada.h"
#include "reports/TFrmDespesasEducacao.h"
#include "reports/TFrmPassivoFonte.h"
#include "reports/restos/TFRMEMPRESTOS.h"

#include <QLabel>

namespace kvo {

namespace {

// The court's specifications, consulted in revenue (1) or expense (2) mode.
QWidget *consultaEspecificacoes(QWidget *p, int modo)
{
    // One form class serves both consultations; Tag carries the mode into it and the two titles
    // follow the same number. A value other than 1 gets the expense texts, so a third mode would
    // need its own case here.
    auto *f = new TFLReceita(p);
    f->Tag = modo;
    f->setWindowTitle(modo == 1 ? QStringLiteral("SIGFIS - Especificação Receita")
                                : QStringLiteral("SIGFIS - Especificação Despesa"));
    f->LblTitulo->setText(modo == 1 ? QStringLiteral("ITENS DE RECEITA KVO - QZ")
                                    : QStringLiteral("ITENS DE DESPESA KVO - QZ"));
    return f;
}

} // namespace

// The strings must equal the object names given in criaBotoes, including case: btnPlanoKVO starts
// with a small letter, BtnPlanoContas does not. The main window looks for an entry while it builds
// each button, so this has to run before the window is constructed. The factories run only on a
// click, and one that returns nullptr makes abreModulo open nothing.
void registraModulosDoPrograma()
{
    // With ModalFundo, abreModulo hands the dialog to AbreFormComFundo instead of calling exec().
    // In both modal modes the factory must return a QDialog, since another widget would be
    // destroyed without being shown.
    registraModulo(QStringLiteral("AdvSmoothButton2"),
                   {Abertura::ModalFundo, [](QWidget *p) -> QWidget * { return new TfrmCaminhoNotas(p); }});
    // The editors of the court codes every later file reads: the accounting
    // module's right guards them.
    registraModulo(QStringLiteral("BtnFonteRecurso"), {Abertura::Modal, [](QWidget *p) -> QWidget * {
                                                           // The right is tested on each click, before the form
                                                           // is built, so a refusal leaves nothing to free.
                                                           return exigeDireitoContas() ? new TFFonte(p) : nullptr;
                                                       }});
    registraModulo(QStringLiteral("BtnReceitaOrc"),
                   {Abertura::Modal, [](QWidget *p) -> QWidget * {
                        if (!exigeDireitoContas())
                            return nullptr;
                        auto *f = new TFM9(p);
                        f->setWindowTitle(QStringLiteral("   Relacionamento da Receita Orçamentária"));
                        return f;
                    }});
    registraModulo(QStringLiteral("BtnEntidades"), {Abertura::Modal, [](QWidget *p) -> QWidget * {
                                                        return exigeDireitoContas() ? new TFSIGFISEntidade(p) : nullptr;
                                                    }});
    registraModulo(QStringLiteral("BtnUnidadeOrc"), {Abertura::Modal, [](QWidget *p) -> QWidget * {
                                                         return exigeDireitoContas() ? new TFSigfisUnidade(p) : nullptr;
                                                     }});
    registraModulo(QStringLiteral("sbUnidadeMedida"),
                   {Abertura::Modal,
                    [](QWidget *p) -> QWidget * { return exigeDireitoContas() ? new TFUnidadeMedida(p) : nullptr; }});
    // The MDI factories ignore the parent they are given, because QMdiArea::addSubWindow puts the
    // form into a frame that becomes its parent. When the right is tested here, abreModulo has
    // already closed the active child.
    registraModulo(QStringLiteral("btnPlanoKVO"),
                   {Abertura::Mdi,
                    [](QWidget *) -> QWidget * { return exigeDireitoContas() ? new TFrmCadastroManualKVO : nullptr; }});
    // The signatories of the court's statements.
    registraModulo(QStringLiteral("BtnResponsaveis"), {Abertura::Modal, [](QWidget *p) -> QWidget * {
                                                           return exigeDireitoContas() ? new TFrmCadResponsaveis(p)
                                                                                       : nullptr;
                                                       }});
    registraModulo(QStringLiteral("BtnDotacaoOrca"), {Abertura::Modal, [](QWidget *p) -> QWidget * {
                                                          return exigeDireitoContas() ? new TfrmDateDesdis(p) : nullptr;
                                                      }});
    registraModulo(QStringLiteral("BtnConsultaDespesas"),
                   {Abertura::Modal, [](QWidget *p) { return consultaEspecificacoes(p, 2); }});
    registraModulo(QStringLiteral("BtnConsultaReceitas"),
                   {Abertura::Modal, [](QWidget *p) { return consultaEspecificacoes(p, 1); }});
    registraModulo(QStringLiteral("BtnPlanoContas"),
                   {Abertura::Modal, [](QWidget *p) -> QWidget * { return new TFPlanoContas(p); }});
    // The generator opens the chart relationship when no account has a court code yet.
    filegen::FormGerador::abreRelacionamentoPlano = [](QWidget *p) {
        // The editor lives on the stack: exec() blocks until it is closed, so the generator goes
        // on only after the user has finished. The result code is dropped, so the caller is not
        // told whether anything was changed.
        TFPlanoContas editor(p);
        editor.exec();
    };
    // The generator of the exercise's layout: 2019 on, or the 2013 layout of
    // earlier exercises.
    registraModulo(QStringLiteral("BtnGerar"),
                   {Abertura::Mdi, [](QWidget *) -> QWidget * {
                        // The year is read on the click because dm does not exist yet when
                        // iniciaPrograma calls this function; abreModulo opens QrCliente
                        // beforehand for this button. Text that is not a whole number becomes 0,
                        // which selects the earlier layout, as 2018 does, while 2019 gets the
                        // newer form.
                        const int exercicio = dm->QrCliente->fieldByName(QStringLiteral("MEXER")).asString().toInt();
                        if (exercicio >= 2019)
                            return new filegen::TfrmGeraArquivoTXT2019(filegen::dmGeral_2019);
                        // The two filegen data modules are also read on the click, since
                        // iniciaPrograma creates them after the main window.
                        return new filegen::TfrmGeraArquivoTXT(filegen::dmGeral);
                    }});
    // algumModuloOcupado runs this test whichever button is clicked, so a running generation holds
    // back the other modules too, not just the generator.
    registraOcupacao(QStringLiteral("BtnGerar"), [] { return filegen::geracaoEmAndamento(); });
    // FormShow shows this button only for exercises from 2019 on, so the factory does not look at
    // the year.
    registraModulo(QStringLiteral("SbContratos"),
                   {Abertura::Modal, [](QWidget *p) -> QWidget * { return filegen::TFrmContratosEnvio::cria(p); }});
    // The right is applied to the button here: AjustaBotoesPermissao hides it from logins other
    // than MASTER that lack CONTAS. The same goes for SbRAP below.
    registraModulo(QStringLiteral("btnConciliacao"),
                   {Abertura::Mdi, [](QWidget *) -> QWidget * { return new TFrmConcilia_Novo; }});
    // The waiver registers change what the waiver file sends: the purchasing right guards them.
    registraModulo(QStringLiteral("BtnCompras"),
                   {Abertura::Modal, [](QWidget *p) -> QWidget * {
                        return dispensas::exigeDireitoCompras() ? new TFrmDispensaInexig(p) : nullptr;
                    }});
    registraModulo(QStringLiteral("BtnLicitacaoDispensa"),
                   {Abertura::Modal, [](QWidget *p) -> QWidget * {
                        return dispensas::exigeDireitoCompras() ? new TFrmLicitacaoDispensa(p) : nullptr;
                    }});
    // The court model catalogues: each item checks its own right when picked.
    registraModulo(QStringLiteral("BtnImpAnexos"),
                   {Abertura::Mdi, [](QWidget *) -> QWidget * { return new TfrmQZ_ANEXOS; }});
    registraModulo(QStringLiteral("sbAnexos285"),
                   {Abertura::Mdi, [](QWidget *) -> QWidget * { return new TFrmAnexos285; }});
    // FormCreate hides this button unless the argument at index 2 is the word design.
    registraModulo(QStringLiteral("BtnImportar"),
                   {Abertura::Modal, [](QWidget *p) -> QWidget * { return new TfrmImportaXLS(p); }});
    // The management reports check the scope's rights on every print.
    registraModulo(QStringLiteral("SbCompReceitas"),
                   {Abertura::Modal, [](QWidget *p) -> QWidget * { return new TFrmCompReceitaAgrupada(p); }});
    registraModulo(QStringLiteral("sbCompDespesas"),
                   {Abertura::Modal, [](QWidget *p) -> QWidget * { return new TFrmCompDespesaAgrupada(p); }});
    registraModulo(QStringLiteral("sbDespesasEducacao"),
                   {Abertura::Modal, [](QWidget *p) -> QWidget * { return new TFrmDespesasEducacao(p); }});
    registraModulo(QStringLiteral("sbPassivoFonte"),
                   {Abertura::Modal, [](QWidget *p) -> QWidget * { return new TFrmPassivoFonte(p); }});
    registraModulo(QStringLiteral("SbRAP"),
                   {Abertura::Modal, [](QWidget *p) -> QWidget * { return new TFRMEMPRESTOS(p); }});
}

} // namespace kvo
