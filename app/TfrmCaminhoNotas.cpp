/*
 * Lets the user view and change one value of an INI file, the path of a text-viewer program. The
 * constructor only builds the widgets and connects the buttons; the value is read when the dialog
 * is shown and written only by the save button. The browse button changes nothing but the edit
 * box, so closing the dialog without saving leaves the file as it was.
 */
#include "app/TfrmCaminhoNotas.h"

#include "core/Caminhos.h"
#include "core/Messages.h"
#include "core/platform/IniFile.h"
#include "widgets/FileChoice.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvo {

TfrmCaminhoNotas::TfrmCaminhoNotas(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("frmCaminhoNotas"));
    const QString titulo = QStringLiteral("Selecione o Aplicativo de Edição de Texto para Visualizar os Arquivos");
    setWindowTitle(titulo);
    auto *layout = new QVBoxLayout(this);
    auto *painel = new QLabel(titulo, this);
    painel->setObjectName(QStringLiteral("PTitulo"));
    painel->setAlignment(Qt::AlignCenter);
    painel->setStyleSheet(QStringLiteral("font-weight: bold; padding: 8px;"));
    layout->addWidget(painel);
    auto *grupo = new QGroupBox(QStringLiteral(" Salvo Arquivos em: "), this);
    grupo->setObjectName(QStringLiteral("GroupBox1"));
    auto *linha = new QHBoxLayout(grupo);
    edCaminho = new QLineEdit(grupo);
    edCaminho->setObjectName(QStringLiteral("edCaminho"));
    btnAbrir = new QPushButton(QStringLiteral("..."), grupo);
    btnAbrir->setObjectName(QStringLiteral("btnAbrir"));
    linha->addWidget(edCaminho);
    linha->addWidget(btnAbrir);
    layout->addWidget(grupo);
    auto *explica = new QLabel(QStringLiteral("O aplicativo escolhido abre o arquivo gerado quando se clica duas vezes "
                                              "sobre ele na lista de arquivos (por exemplo, o Bloco de Notas da pasta "
                                              "do Windows: notepad.exe)."),
                               this);
    explica->setObjectName(QStringLiteral("Label1"));
    explica->setWordWrap(true);
    layout->addWidget(explica);
    btnOK = new QPushButton(QStringLiteral("&Salvar"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    layout->addWidget(btnOK, 0, Qt::AlignRight);
    setFixedSize(560, 220);
    connect(btnAbrir, &QPushButton::clicked, this, &TfrmCaminhoNotas::btnAbrirClick);
    connect(btnOK, &QPushButton::clicked, this, &TfrmCaminhoNotas::btnOKClick);
}

// The value is read here and not in the constructor, so a dialog object that is shown again starts
// from what is stored and drops any text left unsaved.
void TfrmCaminhoNotas::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    edCaminho->setText(IniFile::read(ArquivoQiraIni(), u"KVOQZ", u"BLOCO_NOTAS"));
}

void TfrmCaminhoNotas::btnAbrirClick()
{
    const QString escolhido = chooseSaveFile(windowTitle(), QStringLiteral("Aplicativos|*.exe"));
    // An empty result means no file was chosen, and the path already in the box must survive that.
    if (!escolhido.isEmpty())
        edCaminho->setText(escolhido);
}

void TfrmCaminhoNotas::btnOKClick()
{
    // The text is written just as it stands in the box, and an emptied box stores an empty value.
    // A failed write returns before the success message, with the text still there for another
    // try.
    if (!IniFile::write(ArquivoQiraIni(), u"KVOQZ", u"BLOCO_NOTAS", edCaminho->text())) {
        showMessage(QStringLiteral("Atenção"),
                    QStringLiteral("Não foi possível gravar o arquivo de configuração ") + ArquivoQiraIni() +
                        QStringLiteral("."),
                    MessageIcon::Warning);
        return;
    }
    // Neither outcome calls accept(), so the dialog stays open until the user closes it.
    showMessage(QStringLiteral("Atenção"), QStringLiteral("Parâmetro Salvo Com Sucesso!"), MessageIcon::Information);
}

} // namespace kvo
