/*
 * Gives the lookup dialogs their shared modal results, default-button handling and error reporting
 * for steps run from event handlers.
 */
#include "coreui/DialogoPesquisa.h"

#include "core/TratamentoErros.h"
#include "coreui/ResultadoModal.h"
#include "widgets/Failures.h"

#include <QPushButton>

namespace kvo {

DialogoPesquisa::DialogoPesquisa(QWidget *parent)
    : QDialog(parent)
{
    setModal(true);
}

DialogoPesquisa::~DialogoPesquisa() = default;

void DialogoPesquisa::confirma()
{
    done(mrOk);
}

void DialogoPesquisa::reject()
{
    // The cancel result is 2, not the 0 of QDialog::Rejected, so a caller has to compare with
    // mrOk; testing exec() for non-zero would take a cancel for OK.
    done(mrCancel);
}

void DialogoPesquisa::semBotaoPadrao()
{
    // Finds only the buttons that exist at this moment, so it belongs after their creation.
    const auto botoes = findChildren<QPushButton *>();
    for (QPushButton *b : botoes) {
        b->setAutoDefault(false);
        b->setDefault(false);
    }
}

bool DialogoPesquisa::protegido(const std::function<void()> &passo)
{
    // Catches only what derives from std::exception. The message box below is the fallback for an
    // error that trataExcecaoGlobal reports as not handled.
    try {
        passo();
        return true;
    } catch (const std::exception &e) {
        if (!trataExcecaoGlobal(this, e))
            showFailure(QStringLiteral("Não foi possível concluir a pesquisa."),
                        QStringLiteral("Verifique a conexão com a base de dados e tente de novo."),
                        QString::fromUtf8(e.what()));
    }
    return false;
}

} // namespace kvo
