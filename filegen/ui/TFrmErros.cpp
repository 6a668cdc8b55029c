/*
 * Shows a list of inconsistencies as plain text in a dialog and prints it on request. The text box
 * is the only store of the list: printing reads it back from there, so whatever it holds at the
 * click is what goes on paper.
 */
#include "filegen/ui/TFrmErros.h"

#include "core/Fontes.h"
#include "coreui/ResultadoModal.h"
#include "filegen/RelatoriosGerador.h"
#include "reports/engine/preview/ReportPreviewDialog.h"

#include <QFont>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QTextEdit>
#include <QVBoxLayout>

namespace kvo::filegen {

// CustomizeWindowHint with only the title hint drops the default title bar buttons, so the window
// offers no close button and Voltar is the visible way out.
TFrmErros::TFrmErros(QWidget *parent)
    : QDialog(parent, Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint)
{
    setObjectName(QStringLiteral("FrmErros"));
    setWindowTitle(QStringLiteral("Relação de Erros"));
    Label1 = new QLabel(QStringLiteral("INCONSISTENCIAS ENCONTRADAS QUE PRECISAM SER CORRIGIDAS"), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    // Works on a copy of the label's font, so only the weight changes; the copy has no effect
    // until setFont.
    QFont negrito = Label1->font();
    negrito.setBold(true);
    Label1->setFont(negrito);
    MEMO1 = new QTextEdit(this);
    MEMO1->setObjectName(QStringLiteral("MEMO1"));
    MEMO1->setAcceptRichText(false);
    // Without wrapping, each line of the list stays on one row, and the fixed-pitch font below
    // keeps columns padded with spaces aligned.
    MEMO1->setLineWrapMode(QTextEdit::NoWrap);
    MEMO1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    MEMO1->setFont(fonteDoPrograma(QStringLiteral("Courier New"), 9));
    btnimprime = new QPushButton(QStringLiteral("Imprimir"), this);
    btnimprime->setObjectName(QStringLiteral("btnimprime"));
    btnverifica = new QPushButton(QStringLiteral("Verificar Novamente"), this);
    btnverifica->setObjectName(QStringLiteral("btnverifica"));
    btnVoltar = new QPushButton(QStringLiteral("Voltar"), this);
    btnVoltar->setObjectName(QStringLiteral("btnVoltar"));
    connect(btnimprime, &QPushButton::clicked, this, &TFrmErros::btnimprimeClick);
    // Closes the dialog with mrCancel as the result that exec() returns.
    connect(btnVoltar, &QPushButton::clicked, this, [this] { done(mrCancel); });

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(btnimprime);
    botoes->addWidget(btnverifica);
    // The stretch takes the spare width, keeping Voltar at the right edge, apart from the other
    // two.
    botoes->addStretch();
    botoes->addWidget(btnVoltar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(MEMO1);
    layout->addLayout(botoes);
    resize(820, 560);
}

void TFrmErros::btnimprimeClick()
{
    // The report is a local object, destroyed when this method returns, and is built anew on each
    // click.
    RelatorioTexto relatorio;
    relatorio.defineTitulos(QStringLiteral("SEQUENCIA DE IMPORTAÇÃO"), QStringLiteral("LISTA PARA IMPORTAÇÃO SIGFIS"));
    relatorio.defineTexto(MEMO1->toPlainText());
    report::printToDevice(relatorio.report(), this);
}

} // namespace kvo::filegen
