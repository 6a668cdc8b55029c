/*
 * Runs the generator form used from exercise 2019 on, where the file list is put together from six
 * group boxes instead of a fixed list. Toggling a box rebuilds the list, and the user's module
 * rights decide which boxes can be used at all. The constructor also ties each switch to a stored
 * key and, where needed, to a field of the filter. The spreadsheet button validates the choices,
 * passes the filter on, locks the choice panels, calls the data module and then picks one closing
 * message from the result, the error flag and the file states.
 */
#include "filegen/ui/TfrmGeraArquivoTXT2019.h"

#include "core/Messages.h"
#include "core/Sessao.h"
#include "core/TDmPermissao.h"
#include "filegen/Catalogo.h"
#include "filegen/TdmGeral_2019.h"

#include <algorithm>

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QVBoxLayout>

#include <memory>

namespace kvo::filegen {

TfrmGeraArquivoTXT2019 *frmGeraArquivoTXT2019 = nullptr;

TfrmGeraArquivoTXT2019::TfrmGeraArquivoTXT2019(TdmGeral_2019 *dados, QWidget *parent)
    : FormGerador(dados ? dados : dmGeral_2019, QStringLiteral("frmGeraArquivoTXT2019"), parent)
    , m_dados(dados ? dados : dmGeral_2019)
{
    frmGeraArquivoTXT2019 = this;
    BtnGeraArq->setText(QStringLiteral("Gerar Arquivos TXT"));
    BtnGeraXLS = new QPushButton(QStringLiteral("Gerar Arquivos XLS"), this);
    BtnGeraXLS->setObjectName(QStringLiteral("BtnGeraXLS"));
    // Inserting at the index of an existing widget places the new one just before it, so the
    // spreadsheet button precedes the text button. The switches and the group box below are placed
    // in the same way.
    m_botoes->insertWidget(m_botoes->indexOf(BtnGeraArq), BtnGeraXLS);
    connect(BtnGeraXLS, &QPushButton::clicked, this, &TfrmGeraArquivoTXT2019::BtnGeraXLSClick);

    ChContrato =
        caixa(QStringLiteral("ChContrato"), QStringLiteral("Não Exportar Nº de Contrato nos Empenhos"), PEscolhas);
    m_chaves->insertWidget(m_chaves->indexOf(ChCheio), ChContrato);
    CkPartir01 =
        caixa(QStringLiteral("CkPartir01"), QStringLiteral("Gerar Atos Jurídicos a partir de 01/01"), PEscolhas);
    CkPartir01->setToolTip(QStringLiteral("Se marcado, os arquivos de Atos Jurídicos serão gerados a partir da data "
                                          "01/01 até o final do mês de referência."));
    m_chaves->insertWidget(m_chaves->indexOf(RgLicit), CkPartir01);

    auto *grupos = new QGroupBox(QStringLiteral("Grupos de Arquivos"), TabEscolha);
    CkContab = caixa(QStringLiteral("CkContab"), QStringLiteral("Contábil"), grupos);
    CkFinan = caixa(QStringLiteral("CkFinan"), QStringLiteral("Financeiro"), grupos);
    CkObra = caixa(QStringLiteral("CkObra"), QStringLiteral("Obras"), grupos);
    CkRAP = caixa(QStringLiteral("CkRAP"), QStringLiteral("Restos a Pagar"), grupos);
    CkAtosJuri = caixa(QStringLiteral("CkAtosJuri"), QStringLiteral("Atos Jurídicos"), grupos);
    CkAd = caixa(QStringLiteral("CkAd"), QStringLiteral("Adjudicações"), grupos);
    auto *lg = new QHBoxLayout(grupos);
    // Each box is checked before its signal is connected, so the constructor triggers no list
    // rebuild while the other boxes are still being set up.
    for (QCheckBox *c : {CkContab, CkFinan, CkObra, CkRAP, CkAtosJuri, CkAd}) {
        c->setChecked(true);
        lg->addWidget(c);
        connect(c, &QCheckBox::toggled, this, [this] { MontaListaArquivos(); });
    }
    m_paginaEscolha->insertWidget(m_paginaEscolha->indexOf(CheckBoxTXT), grupos);
    // Before any group changes the list holds every group's names and the
    // payroll file of the positions.
    for (Grupo2019 g : gruposEmOrdem())
        CheckTXT->addItems(listaDoGrupo(g));
    CheckTXT->addItem(itemCargo2019());
    CheckBoxTXTClick();

    auto logico = [](QCheckBox *c, const char *chave, const char *padrao, std::function<void(TFiltroTela &)> passa) {
        return LigacaoControle{
            c, QString::fromLatin1(chave), QString::fromLatin1(padrao), false, false, std::move(passa)};
    };
    // The group boxes carry an empty function because they set no filter field. They act through
    // the file list, which MontaListaArquivos builds from their state.
    auto grupo = [&](QCheckBox *c, const char *chave) { return logico(c, chave, "TRUE", {}); };
    LigacaoControle partir =
        logico(CkPartir01, "CKPARTIR01", "FALSE", [this](TFiltroTela &f) { f._CkPartir01 = CkPartir01->isChecked(); });
    partir.logicoNumerico = true;
    montaLigacoes({logico(ChLicitacao, "CHLICITACAO", "FALSE",
                          [this](TFiltroTela &f) { f._ChLicitacao = ChLicitacao->isChecked(); }),
                   logico(ChContrato, "CHCONTRATO", "FALSE",
                          [this](TFiltroTela &f) { f._ChContrato = ChContrato->isChecked(); })},
                  {{RgContrItens, QStringLiteral("RGCONTR"), QStringLiteral("0"), false, false,
                    [this](TFiltroTela &f) {
                        // Id 1 chooses the contract number; any other id, also -1 for no checked
                        // button, chooses Contrato. The tender choice below follows the same
                        // pattern.
                        f._CampoContrato =
                            RgContrItens->checkedId() == 1 ? CampoContrato::Numero : CampoContrato::Contrato;
                    }},
                   {RgLicitItens, QStringLiteral("RGLICIT"), QStringLiteral("0"), false, false,
                    [this](TFiltroTela &f) {
                        f._CampoLicit =
                            RgLicitItens->checkedId() == 1 ? CampoLicitacao::Processo : CampoLicitacao::Proclic;
                    }},
                   grupo(CkContab, "CKCONTAB"),
                   grupo(CkFinan, "CKFINAN"),
                   grupo(CkObra, "CKOBRA"),
                   grupo(CkRAP, "CKRAP"),
                   grupo(CkAtosJuri, "CKATOSJURI"),
                   grupo(CkAd, "CKAD"),
                   partir});
}

TfrmGeraArquivoTXT2019::~TfrmGeraArquivoTXT2019()
{
    if (frmGeraArquivoTXT2019 == this)
        frmGeraArquivoTXT2019 = nullptr;
}

void TfrmGeraArquivoTXT2019::MontaListaArquivos()
{
    // The list is rebuilt from nothing, so check marks set on the old rows are lost. The
    // itemCargo2019 row that the constructor appended is not appended again here.
    CheckTXT->clear();
    const std::pair<QCheckBox *, Grupo2019> grupos[] = {
        {CkContab, Grupo2019::Contabil},  {CkFinan, Grupo2019::Financeiro},       {CkObra, Grupo2019::Obras},
        {CkRAP, Grupo2019::RestosAPagar}, {CkAtosJuri, Grupo2019::AtosJuridicos}, {CkAd, Grupo2019::Adjudicacoes}};
    // The order of the table above fixes the order of the names in the list. With no group checked
    // the list stays empty.
    for (const auto &[caixaGrupo, grupo] : grupos)
        if (caixaGrupo->isChecked())
            CheckTXT->addItems(listaDoGrupo(grupo));
    CheckBoxTXTClick();
}

void TfrmGeraArquivoTXT2019::AplicaPermissoes()
{
    // MASTER skips the rights check, and the boxes keep the state they already have.
    if (SessaoLogin == u"MASTER") {
        MontaListaArquivos();
        return;
    }
    QCheckBox *todas[] = {CkContab, CkFinan, CkObra, CkRAP, CkAtosJuri, CkAd};
    // The blockers live in this vector until it is cleared. Without them each setChecked below
    // could fire toggled and rebuild the list from a half-applied state.
    std::vector<std::unique_ptr<QSignalBlocker>> bloqueios;
    // Every group is first switched off and disabled, so a group that no right releases below ends
    // unchecked and locked.
    for (QCheckBox *c : todas) {
        bloqueios.push_back(std::make_unique<QSignalBlocker>(c));
        c->setChecked(false);
        c->setEnabled(false);
    }
    auto libera = [](QCheckBox *c) {
        c->setEnabled(true);
        c->setChecked(true);
    };
    if (_DmPermissao->Verifica_permissao(QStringLiteral("CONTAS")))
        for (QCheckBox *c : {CkContab, CkFinan, CkObra, CkRAP, CkAtosJuri})
            libera(c);
    // The legal-acts box appears in both lists because either right is enough for it. A user with
    // just COMPRAS ends with CkAtosJuri and CkAd on and the other four off.
    if (_DmPermissao->Verifica_permissao(QStringLiteral("COMPRAS")))
        for (QCheckBox *c : {CkAtosJuri, CkAd})
            libera(c);
    // Signals are released before the rebuild. The rebuild is called by hand because the changes
    // above were silent.
    bloqueios.clear();
    MontaListaArquivos();
}

void TfrmGeraArquivoTXT2019::BtnGeraXLSClick()
{
    // A second click during a run leaves before anything on the screen is touched.
    if (m_dados->emExecucao())
        return;
    const QString atencao = QStringLiteral("Atenção");
    PageGeral->setCurrentWidget(TabGeracao);
    // Import is switched off before the checks, so a refused start also leaves it off. The end of
    // this method turns it on again after a run without errors.
    BtnImportar->setEnabled(false);
    if (CboMes->currentText().isEmpty()) {
        showMessage(atencao, QStringLiteral("Escolha o Mês de Referência!"), MessageIcon::Information);
        CboMes->setFocus();
        return;
    }
    if (!confereSaidaEEntidade())
        return;
    // The choices go to the filter before the run starts. The two panels are then locked so that
    // they cannot be changed on screen until the run returns.
    PassaFiltros();
    PEscolhas->setEnabled(false);
    TabEscolha->setEnabled(false);
    // As the text run: from zero, and full at the end of a complete run.
    ZeraProgresso();
    const ResultadoGeracao resultado = m_dados->GeraArquivosXLS(*_DmPermissao);
    PEscolhas->setEnabled(true);
    TabEscolha->setEnabled(true);
    AtualizaProgresso();
    // The bar is shown as complete for Sucesso and ComErros; a stopped, refused or failed run
    // passes false.
    mostraFimProgresso(resultado == ResultadoGeracao::Sucesso || resultado == ResultadoGeracao::ComErros);
    TabErros->configuraGrade();
    // A refused right or a failure was already shown; a stop ends as a run.
    if (resultado == ResultadoGeracao::Falhou || resultado == ResultadoGeracao::SemDireito) {
        fimDaExecucao(m_dados->ComErro);
        return;
    }
    if (m_dados->ComErro) {
        showMessage(atencao,
                    QStringLiteral("Arquivos .XLS (EXCEL) Gerados Com Erro, Clique em Visualizar Erros para Conferir!"),
                    MessageIcon::Warning);
        fimDaExecucao(true);
        // Set after fimDaExecucao so that the value given here is the one that remains.
        BtnImportar->setEnabled(false);
        return;
    }
    // Looks for at least one file row in the state GeradoComSucesso, since a run can end without
    // errors and still have had nothing to write.
    const bool escreveu = std::any_of(m_dados->ListaArquivos.cbegin(), m_dados->ListaArquivos.cend(),
                                      [](const LinhaArquivo &l) { return l.estado == GeradoComSucesso; });
    // An empty month gets its own message and returns before the import button is enabled.
    if (!escreveu && resultado != ResultadoGeracao::Cancelado) {
        showMessage(atencao,
                    QStringLiteral("O mês de referência não tem licitação nem dispensa a gerar: nenhum arquivo .XLS "
                                   "(EXCEL) foi gerado."),
                    MessageIcon::Information);
        fimDaExecucao(false);
        return;
    }
    showMessage(atencao,
                QStringLiteral("Arquivos .XLS (EXCEL) Gerados Com Sucesso!\r\rArquivos Gerados em: ") +
                    EdCaminho->text(),
                MessageIcon::Information);
    fimDaExecucao(false);
    BtnImportar->setEnabled(true);
}

} // namespace kvo::filegen
