/*
 * Manages the stored layouts of one report: it lists and previews them and lets the user add,
 * edit, rename, copy, delete, export, import or mark one as default. Formulario and Relatorio must
 * be set before the first show, when preencheLista loads their rows into cdsItem. A list item
 * carries its row's CODIGO, which posicionaSelecionado uses to move the dataset to that row before
 * an action reads it. Selecting an item loads its layout into the caller's report object, which
 * the preview shares, so the preview is detached before the report changes. Edits are posted to
 * cdsItem and then passed to TdmRelatorios::aplica, whose result decides whether the screen
 * follows.
 */
#include "reports/comum/TFRelatorio.h"

#include "core/Messages.h"
#include "core/TDmPermissao.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Field.h"
#include "core/platform/ArquivoSeguro.h"
#include "reports/comum/TdmRelatorios.h"
#include "reports/engine/LayoutXml.h"
#include "reports/engine/Report.h"
#include "reports/engine/designer/ReportDesigner.h"
#include "reports/engine/preview/ReportViewer.h"
#include "widgets/FileChoice.h"
#include "widgets/TextInput.h"

#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QStatusBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace kvo {

namespace {

const QString CaptionNome = QStringLiteral("Gerador de Relatórios");
const QString PromptNome = QStringLiteral("Nome do Relatório");
// Ends the refusals given for protected rows and points to Copiar, which accepts them because it
// leaves the source row alone.
const QString SeDesejar = QStringLiteral("Se Desejar Altera-lo Clique em \"Opções\" >> \"Copiar\"");

QPushButton *botao(QWidget *pai, const QString &nome, const QString &texto)
{
    auto *b = new QPushButton(texto, pai);
    b->setObjectName(nome);
    return b;
}

} // namespace

// Returns a reference to one function object shared by the whole process, so assigning to it
// replaces the editor for every form of this class. Alterar tests it for empty before calling it.
TFRelatorio::Designer &TFRelatorio::designer()
{
    static Designer d = [](QWidget *parent, report::Report &report) {
        return report::ReportDesigner::edit(parent, report);
    };
    return d;
}

// Only builds and connects the widgets. The report pointers are not used here, since the caller
// sets them afterwards; the rows are read on the first show.
TFRelatorio::TFRelatorio(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FRelatorio"));
    setWindowTitle(QStringLiteral("QIRA 8.0"));
    cdsItem = new data::ClientDataSet(this);
    cdsItem->setObjectName(QStringLiteral("cdsItem"));

    auto *raiz = new QVBoxLayout(this);
    auto *titulo = new QLabel(QStringLiteral("   GERENCIADOR DE RELATÓRIOS"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSizeF(f.pointSizeF() + 3);
    titulo->setFont(f);
    raiz->addWidget(titulo);
    raiz->addWidget(new QLabel(QStringLiteral("Selecione o Relatório Abaixo"), this));

    auto *topo = new QHBoxLayout;
    BtnIncluir = botao(this, QStringLiteral("BtnIncluir"), QStringLiteral("Incluir"));
    BtnAlterar = botao(this, QStringLiteral("BtnAlterar"), QStringLiteral("Alterar"));
    BtnExcluir = botao(this, QStringLiteral("BtnExcluir"), QStringLiteral("Excluir"));
    BtnOpcoes = botao(this, QStringLiteral("BtnOpcoes"), QStringLiteral("Opções"));
    BtnPadrao = botao(this, QStringLiteral("BtnPadrao"), QStringLiteral("Padrão"));
    BtnOriginal = botao(this, QStringLiteral("BtnOriginal"), QStringLiteral("Original"));
    for (QPushButton *b : {BtnIncluir, BtnAlterar, BtnExcluir, BtnOpcoes, BtnPadrao, BtnOriginal})
        topo->addWidget(b);
    topo->addStretch();
    raiz->addLayout(topo);
    MenuOpcoes = new QMenu(this);
    MenuOpcoes->setObjectName(QStringLiteral("MenuOpcoes"));
    MenuOpcoes->addAction(QStringLiteral("Renomear"), this, &TFRelatorio::Renomear);
    MenuOpcoes->addSeparator();
    MenuOpcoes->addAction(QStringLiteral("Copiar"), this, &TFRelatorio::Copiar);
    MenuOpcoes->addSeparator();
    MenuOpcoes->addAction(QStringLiteral("Salvar em Arquivo"), this, &TFRelatorio::SalvarEmArquivo);
    MenuOpcoes->addAction(QStringLiteral("Carregar de Arquivo"), this, &TFRelatorio::CarregarDeArquivo);

    auto *meio = new QHBoxLayout;
    lvRelatorios = new QTreeWidget(this);
    lvRelatorios->setObjectName(QStringLiteral("lvRelatorios"));
    lvRelatorios->setRootIsDecorated(false);
    // In-place editing is off so that a name changes only through Renomear, which checks for
    // duplicates and stores it.
    lvRelatorios->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvRelatorios->setHeaderLabels(
        {QStringLiteral("Nome do Relatório"), QStringLiteral("Data/Hora"), QStringLiteral("Padrão")});
    lvRelatorios->setColumnWidth(0, 420);
    lvRelatorios->setColumnWidth(1, 140);
    meio->addWidget(lvRelatorios, 1);
    auto *previa = new QVBoxLayout;
    ppVisualizar = new report::ReportViewer(this);
    ppVisualizar->setObjectName(QStringLiteral("ppVisualizar"));
    ppVisualizar->setZoomMode(report::ReportViewer::ZoomMode::PageWidth);
    previa->addWidget(ppVisualizar, 1);
    auto *status = new QHBoxLayout;
    barraStatus = new QStatusBar(this);
    barraStatus->setObjectName(QStringLiteral("barraStatus"));
    barraStatus->setSizeGripEnabled(false);
    BtnCancelar = botao(this, QStringLiteral("BtnCancelar"), QStringLiteral("Cancelar"));
    status->addWidget(barraStatus, 1);
    status->addWidget(BtnCancelar);
    previa->addLayout(status);
    meio->addLayout(previa, 2);
    raiz->addLayout(meio, 1);

    auto *base = new QHBoxLayout;
    BtnZoomMais = botao(this, QStringLiteral("BtnZoomMais"), QStringLiteral("+"));
    BtnZoomMenos = botao(this, QStringLiteral("BtnZoomMenos"), QStringLiteral("-"));
    BtnOk = botao(this, QStringLiteral("BtnOk"), QStringLiteral("Ok"));
    BtnSair = botao(this, QStringLiteral("BtnSair"), QStringLiteral("Sair"));
    base->addWidget(BtnZoomMais);
    base->addWidget(BtnZoomMenos);
    base->addStretch();
    base->addWidget(BtnOk);
    base->addWidget(BtnSair);
    raiz->addLayout(base);
    // OK stays disabled until defineEdicao(true) enables it.
    BtnOk->setEnabled(false);

    connect(BtnIncluir, &QPushButton::clicked, this, &TFRelatorio::Incluir);
    connect(BtnAlterar, &QPushButton::clicked, this, &TFRelatorio::Alterar);
    connect(BtnExcluir, &QPushButton::clicked, this, &TFRelatorio::Excluir);
    connect(BtnOpcoes, &QPushButton::clicked, this,
            [this] { MenuOpcoes->popup(BtnOpcoes->mapToGlobal(QPoint(0, BtnOpcoes->height()))); });
    connect(BtnPadrao, &QPushButton::clicked, this, &TFRelatorio::Padrao);
    connect(BtnOriginal, &QPushButton::clicked, this, &TFRelatorio::Original);
    connect(BtnOk, &QPushButton::clicked, this, &TFRelatorio::Ok);
    connect(BtnSair, &QPushButton::clicked, this, &QDialog::close);
    connect(BtnZoomMais, &QPushButton::clicked, this, [this] { ppVisualizar->zoomIn(5); });
    connect(BtnZoomMenos, &QPushButton::clicked, this, [this] { ppVisualizar->zoomOut(5); });
    connect(BtnCancelar, &QPushButton::clicked, this, [this] {
        ppVisualizar->cancel();
        barraStatus->showMessage(QStringLiteral("Visualização Cancelada"));
    });
    connect(ppVisualizar, &report::ReportViewer::statusMessage, barraStatus,
            [this](const QString &t) { barraStatus->showMessage(t); });
    // This signal comes from the mouse. Selecting an item from code does not raise it, so
    // seleciona() calls selecionou() itself.
    connect(lvRelatorios, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem *i) { selecionou(i); });
    // Goes through the same selection, protection and permission checks as the Alterar button.
    connect(lvRelatorios, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem *) { Alterar(); });
    resize(1100, 700);
}

TFRelatorio::~TFRelatorio()
{
    cdsItem->close();
}

// The list is loaded once; later shows keep the rows and the selection.
void TFRelatorio::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (!m_aberto) {
        m_aberto = true;
        preencheLista();
    }
}

// Tells the user about a refusal itself, so callers simply return. A null DmPermissao counts as
// permission granted.
bool TFRelatorio::podeAlterar() const
{
    if (!DmPermissao || DmPermissao->Verifica_permissao(moduloDireito))
        return true;
    showMessage(QStringLiteral("Atenção"),
                QStringLiteral("Somente o administrador ou quem tem o direito do módulo pode alterar o que todos os "
                               "usuários imprimem."),
                MessageIcon::Warning);
    return false;
}

// Rebuilds the list from the dataset. Clearing it deletes the items, so item pointers held from
// before are dangling and nothing stays selected; a caller that needs the selection must restore
// it, as Padrao does.
void TFRelatorio::preencheLista()
{
    lvRelatorios->clear();
    TdmRelatorios::abreConjunto(*cdsItem, Formulario, Relatorio->designedLayout().name, false);
    cdsItem->first();
    while (!cdsItem->eof()) {
        auto *item = new QTreeWidgetItem(lvRelatorios);
        item->setText(0, cdsItem->fieldByName(QStringLiteral("NOME")).asString());
        item->setText(1, TdmRelatorios::dataHora(cdsItem->fieldByName(QStringLiteral("MODIFICADO")).asFloat())
                             .toString(QStringLiteral("dd/MM/yyyy HH:mm")));
        item->setText(2, cdsItem->fieldByName(QStringLiteral("PADRAO")).asString());
        // The code, not the name or the position, ties the item to its row, so the link survives a
        // rename.
        item->setData(0, Qt::UserRole, cdsItem->fieldByName(QStringLiteral("CODIGO")).asInteger());
        cdsItem->next();
    }
    cdsItem->first();
}

// True only when an item is selected and its row is found; the dataset then stands on that row,
// which protegido() and the field reads in the actions depend on.
bool TFRelatorio::posicionaSelecionado()
{
    const QTreeWidgetItem *item = lvRelatorios->currentItem();
    // An item can be current without being selected, and acting on it would hit a row the user
    // does not see marked.
    if (!item || !item->isSelected())
        return false;
    return cdsItem->locate(QStringLiteral("CODIGO"), item->data(0, Qt::UserRole));
}

// Takes the first item with this name and loads its layout as a click would; false when no item
// has it.
bool TFRelatorio::seleciona(const QString &nome)
{
    const QList<QTreeWidgetItem *> itens = lvRelatorios->findItems(nome, Qt::MatchExactly, 0);
    if (itens.isEmpty())
        return false;
    lvRelatorios->setCurrentItem(itens.first());
    itens.first()->setSelected(true);
    selecionou(itens.first());
    return true;
}

// Ignores its argument and works from the list's current item, so that item has to be set before
// the call.
void TFRelatorio::selecionou(QTreeWidgetItem *)
{
    if (!posicionaSelecionado())
        return;
    // The order matters: detach the preview, load the layout, attach it again.
    soltaPrevia();
    const report::Report::StoredLayoutOutcome r =
        Relatorio->loadStoredLayout(cdsItem->fieldByName(QStringLiteral("LAYOUT")).asBytes(), Formulario);
    // A layout that fails to load is reported, and the preview still returns with whatever the
    // report then holds.
    if (!r.loaded())
        showMessage(QStringLiteral("Layout do Relatório"), r.message, MessageIcon::Warning);
    mostraPrevia();
}

void TFRelatorio::soltaPrevia()
{
    // The report cannot change while the preview lays it out.
    ppVisualizar->setReport(nullptr);
}

void TFRelatorio::mostraPrevia()
{
    ppVisualizar->setReport(Relatorio);
}

// Reads the row the dataset stands on, so the selection must have been positioned first. Only null
// or not null counts; the content is not looked at.
bool TFRelatorio::protegido() const
{
    return !cdsItem->fieldByName(QStringLiteral("CHAVE_BRAMONTE")).isNull();
}

bool TFRelatorio::exigeSelecao()
{
    if (posicionaSelecionado())
        return true;
    showMessage(QStringLiteral("Validação"), QStringLiteral("Selecione um Relatório"), MessageIcon::Warning);
    return false;
}

// Checks selection, then protection, then permission, and stops at the first refusal, so the user
// gets one message. Protection comes before permission, so a user with the right is refused a
// protected row too.
bool TFRelatorio::selecionadoAlteravel(const QString &recusa)
{
    if (!exigeSelecao())
        return false;
    if (protegido()) {
        showMessage(QStringLiteral("Atenção"), recusa);
        return false;
    }
    return podeAlterar();
}

// Compares without regard to case, so "Mapa" clashes with "MAPA". The row whose code is `exceto`
// is skipped, which lets a layout keep its own name during a rename. It searches the list, so the
// list must be up to date.
bool TFRelatorio::nomeExiste(const QString &nome, int exceto) const
{
    for (int i = 0; i < lvRelatorios->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = lvRelatorios->topLevelItem(i);
        if (item->data(0, Qt::UserRole).toInt() != exceto && item->text(0).compare(nome, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Has three results: nullopt when the user cancels, an empty string when the name was refused and
// `repete` is false, and otherwise a trimmed, unused name. With `repete` true the empty string
// never comes back.
std::optional<QString> TFRelatorio::pedeNome(const QString &prompt, const QString &inicial, bool repete)
{
    // A non-empty `inicial` means a rename and needs a current item, which is read without a test.
    // With no initial name, -1 is passed as the code to skip.
    const int atual = inicial.isEmpty() ? -1 : lvRelatorios->currentItem()->data(0, Qt::UserRole).toInt();
    for (;;) {
        // Each new attempt starts from `inicial` again, not from the refused text.
        const std::optional<QString> nome = askText(CaptionNome, prompt, inicial, this);
        if (!nome)
            return std::nullopt;
        // Trimmed before the tests, so "  Mapa " is compared and returned as "Mapa", and a name of
        // blanks alone counts as empty.
        const QString n = nome->trimmed();
        if (n.isEmpty())
            showMessage(QStringLiteral("Validação"), QStringLiteral("Nome de Relatório Inválido"),
                        MessageIcon::Warning);
        else if (nomeExiste(n, atual))
            showMessage(QStringLiteral("Validação"),
                        QStringLiteral("Já existe um layout com o nome \"") + n +
                            QStringLiteral("\" para este relatório. Escolha outro nome."),
                        MessageIcon::Warning);
        else
            return n;
        if (!repete)
            return QString();
    }
}

void TFRelatorio::avisaCancelado()
{
    showMessage(QStringLiteral("Atenção"), QStringLiteral("Você clicou em \"Cancelar\". O Relatório não foi Salvo"));
}

// Shared by Incluir, Copiar and CarregarDeArquivo. The name must already have passed pedeNome, as
// it is not checked again here. The new row is never the default, and it appears in the list only
// after aplica succeeds, when the refill also clears the selection.
void TFRelatorio::novaLinha(const QString &nome, const QByteArray &layout)
{
    cdsItem->append();
    cdsItem->fieldByName(QStringLiteral("NOME")).setAsString(nome);
    cdsItem->fieldByName(QStringLiteral("FORMULARIO")).setAsString(Formulario.toUpper());
    cdsItem->fieldByName(QStringLiteral("COMPONENTE")).setAsString(Relatorio->designedLayout().name.toUpper());
    cdsItem->fieldByName(QStringLiteral("PADRAO")).setAsString(QStringLiteral("N"));
    cdsItem->fieldByName(QStringLiteral("LAYOUT")).setAsBytes(layout);
    cdsItem->post();
    if (TdmRelatorios::aplica(*cdsItem))
        preencheLista();
}

// Cancelar, which stops the preview, is disabled while editing. OK is enabled on entry and left as
// it is on exit.
void TFRelatorio::defineEdicao(bool editando)
{
    m_editando = editando;
    BtnCancelar->setEnabled(!editando);
    if (editando)
        BtnOk->setEnabled(true);
}

void TFRelatorio::Incluir()
{
    defineEdicao(true);
    // The report's own layout at this moment: its design, or the layout of
    // the item last selected.
    const QByteArray layout = Rel_Original->layoutBytes();
    // With repetition on, the result is either nullopt or a usable name, so no test for an empty
    // one is needed.
    const std::optional<QString> nome = pedeNome(PromptNome, QString(), true);
    if (!nome) {
        avisaCancelado();
        return;
    }
    novaLinha(*nome, layout);
}

void TFRelatorio::Alterar()
{
    if (!selecionadoAlteravel(QStringLiteral("Esse Relatório não Pode Sofrer Alteração\r") + SeDesejar +
                              QStringLiteral(" e Salve com outro nome!")))
        return;
    // This copy is taken before the designer opens, so the report can be put back if the edit is
    // dropped or cannot be stored.
    const QByteArray gravado = cdsItem->fieldByName(QStringLiteral("LAYOUT")).asBytes();
    soltaPrevia();
    // Loaded from the row again because the report may hold another layout by now, and the
    // designer must start from the stored one.
    const report::Report::StoredLayoutOutcome r = Relatorio->loadStoredLayout(gravado, Formulario);
    if (!r.loaded()) {
        showMessage(QStringLiteral("Layout do Relatório"), r.message, MessageIcon::Warning);
        return;
    }
    if (!designer()) {
        showMessage(QStringLiteral("Atenção"), QStringLiteral("O editor de layouts não está disponível."),
                    MessageIcon::Warning);
        return;
    }
    // The designer asks whether to save its edits as it closes.
    if (designer()(this, *Relatorio)) {
        // The dataset still stands on the row selecionadoAlteravel positioned. If aplica fails,
        // control falls through to the lines that reload the earlier layout into the report.
        cdsItem->edit();
        cdsItem->fieldByName(QStringLiteral("LAYOUT")).setAsBytes(Relatorio->layoutBytes());
        cdsItem->post();
        if (TdmRelatorios::aplica(*cdsItem))
            return mostraPrevia();
    }
    // Not saved: the report goes back to the layout the row holds.
    Relatorio->loadStoredLayout(gravado, Formulario);
    mostraPrevia();
}

void TFRelatorio::Excluir()
{
    if (!selecionadoAlteravel(QStringLiteral("Esse Relatório não Pode ser Excluído\r") + SeDesejar))
        return;
    if (showMessage(QStringLiteral("Excluir Relatório"), QStringLiteral("Confirma Exclusão do Relatório Selecionado?"),
                    MessageIcon::Question, MessageButton::Yes | MessageButton::No,
                    MessageButton::Yes) != MessageButton::Yes)
        return;
    // The row is deleted in the dataset first and the list item only after aplica succeeds. On
    // failure cancelUpdates brings the row back, so list and dataset still agree; it also discards
    // other pending changes.
    cdsItem->deleteRecord();
    if (TdmRelatorios::aplica(*cdsItem)) {
        delete lvRelatorios->currentItem();
        // The report still holds the deleted layout, so the preview is emptied rather than left
        // showing it.
        ppVisualizar->setReport(nullptr);
    } else {
        cdsItem->cancelUpdates();
    }
}

void TFRelatorio::Renomear()
{
    if (!selecionadoAlteravel(QStringLiteral("Esse Relatório não Pode Sofre Alteração\r") + SeDesejar))
        return;
    QTreeWidgetItem *item = lvRelatorios->currentItem();
    // Asks once only. pedeNome has already explained a refused name, so a refusal and a cancel
    // both end here without another message.
    const std::optional<QString> nome = pedeNome(QStringLiteral("Novo nome do Relatório"), item->text(0), false);
    if (!nome || nome->isEmpty())
        return;
    cdsItem->edit();
    cdsItem->fieldByName(QStringLiteral("NOME")).setAsString(*nome);
    cdsItem->post();
    // The list is not rebuilt, so the item pointer stays valid; its text changes only once the new
    // name is stored.
    if (TdmRelatorios::aplica(*cdsItem))
        item->setText(0, *nome);
}

// Needs a selection but makes no protection test, since the source row is only read. The new row
// gets no CHAVE_BRAMONTE from novaLinha.
void TFRelatorio::Copiar()
{
    if (!exigeSelecao())
        return;
    // Taken before the prompt, while the dataset stands on the source row; novaLinha then moves it
    // to the appended one.
    const QByteArray layout = cdsItem->fieldByName(QStringLiteral("LAYOUT")).asBytes();
    const std::optional<QString> nome = pedeNome(PromptNome, QString(), true);
    if (!nome) {
        avisaCancelado();
        return;
    }
    novaLinha(*nome, layout);
}

// Drops forbidden and control characters instead of replacing them: "Mapa 3/4: Geral" becomes
// "Mapa 34 Geral.RTM". The ending is added after the filter, which would otherwise remove its dot.
QString TFRelatorio::nomeArquivoSugerido(const QString &nome)
{
    // The product's list (",.:/*-´\"()[]{}|") and whatever Windows or Linux
    // refuses in a file name.
    static const QString proibidos = QStringLiteral(",.:/*-´\"()[]{}|\\<>?");
    QString n;
    for (QChar c : nome)
        if (!proibidos.contains(c) && c.unicode() >= 32)
            n += c;
    return n.trimmed() + QStringLiteral(".RTM");
}

void TFRelatorio::SalvarEmArquivo()
{
    if (!exigeSelecao())
        return;
    const QString caminho =
        chooseSaveFile(QStringLiteral("Salvar em Arquivo"), QStringLiteral("Bramonte Relatorio|*.RTM"), {},
                       nomeArquivoSugerido(lvRelatorios->currentItem()->text(0)), QStringLiteral("RTM"));
    if (caminho.isEmpty())
        return;
    // The file receives the row's bytes exactly as stored. Loading them into the report below does
    // not alter what is written.
    const QByteArray bytes = cdsItem->fieldByName(QStringLiteral("LAYOUT")).asBytes();
    soltaPrevia();
    Relatorio->loadStoredLayout(bytes, Formulario);
    QString erro;
    if (!ArquivoSeguro::grava(caminho, bytes, &erro))
        showMessage(QStringLiteral("Salvar em Arquivo"), QStringLiteral("O layout não foi salvo.\r") + erro,
                    MessageIcon::Error);
}

void TFRelatorio::CarregarDeArquivo()
{
    const QString caminho = chooseOpenFile(QStringLiteral("Carregar de Arquivo"),
                                           QStringLiteral("Bramonte Relatórios (RTM,EMP)|*.RTM;*.EMP|Todos (*.*)|*.*"));
    if (caminho.isEmpty())
        return;
    // The name is settled before the file is read, so cancelling or a refused name leaves the
    // report and the preview untouched.
    const std::optional<QString> nome = pedeNome(PromptNome, QString(), false);
    if (!nome) {
        avisaCancelado();
        return;
    }
    if (nome->isEmpty())
        return;
    QByteArray bytes;
    QString erro;
    if (!report::readLayoutFileBytes(caminho, bytes, erro)) {
        showMessage(QStringLiteral("Carregar de Arquivo"), erro, MessageIcon::Error);
        return;
    }
    soltaPrevia();
    // Loading into the report doubles as the test of the file: bytes that do not load as a layout
    // end here and never become a row.
    const report::Report::StoredLayoutOutcome r = Relatorio->loadStoredLayout(bytes, QFileInfo(caminho).fileName());
    if (!r.loaded()) {
        showMessage(QStringLiteral("Carregar de Arquivo"), r.message, MessageIcon::Error);
        return;
    }
    // Stores the bytes read from the file, not a layout written out again by the report.
    novaLinha(*nome, bytes);
}

void TFRelatorio::Padrao()
{
    if (!exigeSelecao())
        return;
    if (!podeAlterar())
        return;
    cdsItem->edit();
    cdsItem->fieldByName(QStringLiteral("PADRAO")).setAsString(QStringLiteral("S"));
    cdsItem->post();
    // Kept before the refill, which clears the selection and moves the dataset to its first row;
    // seleciona() then needs the name to find the layout again.
    const QString nome = cdsItem->fieldByName(QStringLiteral("NOME")).asString();
    if (TdmRelatorios::aplica(*cdsItem)) {
        defineEdicao(false);
        preencheLista();
        seleciona(nome);
        showMessage(QStringLiteral("Atenção"),
                    QStringLiteral("O layout \"") + nome + QStringLiteral("\" foi marcado como padrão."));
    }
}

// Returns to the report's own design by taking the default mark off every row. The layouts
// themselves stay stored and can be marked again.
void TFRelatorio::Original()
{
    if (cdsItem->isEmpty()) {
        showMessage(QStringLiteral("Atenção"),
                    QStringLiteral("Nenhum layout gravado para este relatório: ele já imprime o layout original."));
        return;
    }
    if (!podeAlterar())
        return;
    if (showMessage(QStringLiteral("Atenção"), QStringLiteral("Tem certeza que deseja voltar o Layout Original ?"),
                    MessageIcon::Question, MessageButton::Yes | MessageButton::No,
                    MessageButton::Yes) != MessageButton::Yes)
        return;
    cdsItem->first();
    while (!cdsItem->eof()) {
        cdsItem->edit();
        cdsItem->fieldByName(QStringLiteral("PADRAO")).setAsString(QStringLiteral("N"));
        cdsItem->post();
        cdsItem->next();
    }
    // The report is reset only after the marks are stored, so a failure leaves both the list and
    // the loaded layout as they were.
    if (!TdmRelatorios::aplica(*cdsItem))
        return;
    defineEdicao(false);
    preencheLista();
    // Detached before resetLayout changes the report, and not attached again here: the preview
    // stays empty until another layout is selected.
    soltaPrevia();
    Relatorio->resetLayout();
    showMessage(QStringLiteral("Atenção"),
                QStringLiteral("Layout Padrão Restaurado Com Sucesso! será Necessário Fechar a Tela Anterior..."));
}

void TFRelatorio::Ok()
{
    // Most actions call aplica themselves, so there is often nothing left to send; with no pending
    // change it is not called and success is reported. The form stays open either way.
    if (cdsItem->changeCount() > 0 && !TdmRelatorios::aplica(*cdsItem)) {
        showMessage(QStringLiteral("Atenção"), QStringLiteral("Ocorreu algum erro! O layout não foi salvo!"),
                    MessageIcon::Error);
    } else {
        showMessage(QStringLiteral("Atenção"), QStringLiteral("Informações salvas com sucesso!"));
    }
    defineEdicao(false);
}

} // namespace kvo
