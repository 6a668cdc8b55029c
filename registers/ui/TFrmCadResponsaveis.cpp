/*
 * Keeps the register of people responsible for each entity, with two datasets on the same table.
 * CdsLista holds the rows of the user's entities for searching, sorting and moving about;
 * CdsResponsavel holds the single record shown on the page, loaded by carrega with entity and
 * code. Inserting or changing turns on edit mode, and modoEdicao sets all the controls from that
 * one flag, so it has to run after each load, save or cancel. After a save or a delete the list is
 * read again, because it does not see changes made through the other dataset.
 */
#include "registers/ui/TFrmCadResponsaveis.h"

#include "core/Caminhos.h"
#include "core/FuncoesDataSet.h"
#include "core/Messages.h"
#include "core/Tdm.h"
#include "core/TratamentoErros.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/DataErrors.h"
#include "core/data/DataSetModel.h"
#include "core/data/Provider.h"
#include "coreui/GradePesquisa.h"
#include "coreui/ResultadoModal.h"
#include "coreui/TFrmPesquisaEmpresa.h"
#include "registers/EdicaoCodigos.h"
#include "registers/Responsaveis.h"
#include "registers/ui/GradeEdicao.h"
#include "registers/ui/PinturaCadastro.h"
#include "widgets/databinding/DataBinding.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace kvo {

namespace {

QLineEdit *criaEdicao(const QString &nome, QWidget *pai)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    return e;
}

// The first item is blank so that nothing is chosen until the user chooses. BTNOkClick refuses the
// blank for the kind of signature but accepts it for the kind of responsibility.
QComboBox *criaLista(const QString &nome, const QStringList &itens, QWidget *pai)
{
    auto *c = new QComboBox(pai);
    c->setObjectName(nome);
    c->addItem(QString());
    c->addItems(itens);
    return c;
}

} // namespace

// Builds datasets, pages, bindings and signals, in that order, because the bindings need both the
// dataset and the finished controls. No query is opened here; that waits for FormShow.
TFrmCadResponsaveis::TFrmCadResponsaveis(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmCadResponsaveis"));
    setWindowTitle(QStringLiteral("Cadastro de Responsáveis"));
    CdsResponsavel = criaDados(QStringLiteral("CdsResponsavel"), this);
    CdsResponsavel->setConnection(dm->Conexao);
    // Entity and code form the key, so the query gives one record or none. modoEdicao relies on
    // this: an empty result means that there is nothing to change or delete.
    CdsResponsavel->setCommandText(
        QStringLiteral("SELECT * FROM RESPONSAVEIS WHERE EMPRESA = :EMPRESA AND CODIGO = :CODIGO"));
    CdsResponsavel->provider()->setUpdateTableName(QStringLiteral("RESPONSAVEIS"));
    CdsResponsavel->provider()->setKeyFields(QStringLiteral("EMPRESA;CODIGO"));
    CdsResponsavel->provider()->setUpdateMode(data::UpdateMode::WhereChanged);
    // Hands a failed post to TrataErroBanco with the database's message, leaving the action
    // argument as it came.
    CdsResponsavel->onPostError = [](data::ClientDataSet &, const data::DataError &e, data::DataAction &) {
        TrataErroBanco(e.message());
    };
    preparaGravacao(*CdsResponsavel, QStringLiteral("RESPONSAVEIS"));
    CdsLista = criaDados(QStringLiteral("CdsLista"), this);
    CdsLista->setConnection(dm->Conexao);

    BitInserir = criaBotao(QStringLiteral("BitInserir"), QStringLiteral("&Inserir"), this);
    BitAlterar = criaBotao(QStringLiteral("BitAlterar"), QStringLiteral("&Alterar"), this);
    BitExcluir = criaBotao(QStringLiteral("BitExcluir"), QStringLiteral("&Excluir"), this);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    auto *cadastro = new QWidget(PageControl1);
    cadastro->setObjectName(QStringLiteral("TabCadastro"));
    CodResp = criaEdicao(QStringLiteral("CodResp"), cadastro);
    DBEdit17 = criaEdicao(QStringLiteral("DBEdit17"), cadastro);
    LocEmpresa = criaBotao(QStringLiteral("LocEmpresa"), QStringLiteral("..."), cadastro);
    LblEmpresa = criaRotulo(QStringLiteral("LblEmpresa"), QString(), cadastro);
    EdNome = criaEdicao(QStringLiteral("EdNome"), cadastro);
    EdMatricula = criaEdicao(QStringLiteral("EdMatricula"), cadastro);
    EdCargo = criaEdicao(QStringLiteral("EdCargo"), cadastro);
    CbTipoAssinatura = criaLista(QStringLiteral("CbTipoAssinatura"), responsaveis::tiposAssinatura(), cadastro);
    CbTipoResponsabilidade =
        criaLista(QStringLiteral("CbTipoResponsabilidade"), responsaveis::tiposResponsabilidade(), cadastro);
    auto *entidade = new QHBoxLayout;
    entidade->addWidget(DBEdit17);
    entidade->addWidget(LocEmpresa);
    entidade->addWidget(LblEmpresa, 1);
    auto *campos = new QFormLayout(cadastro);
    campos->addRow(QStringLiteral("Código:"), CodResp);
    campos->addRow(QStringLiteral("Entidade:"), entidade);
    campos->addRow(QStringLiteral("Nome do Responsável:"), EdNome);
    campos->addRow(QStringLiteral("Nº da Matricula:"), EdMatricula);
    campos->addRow(QStringLiteral("Cargo:"), EdCargo);
    campos->addRow(QStringLiteral("Tipo de Assinatura"), CbTipoAssinatura);
    campos->addRow(QStringLiteral("Tipo de Responsabilidade"), CbTipoResponsabilidade);
    PageControl1->addTab(cadastro, QStringLiteral(" Cadastro "));

    auto *visualizar = new QWidget(PageControl1);
    visualizar->setObjectName(QStringLiteral("TabVisualizar"));
    EdPesquisa = criaEdicao(QStringLiteral("EdPesquisa"), visualizar);
    m_modeloLista = new data::DataSetModel(CdsLista, this);
    auto *grade = new GradeEdicao(visualizar);
    grade->setObjectName(QStringLiteral("DBGrid1"));
    grade->liga(m_modeloLista, false);
    // The list is for finding a record; changes go through the first page, where BTNOkClick checks
    // them.
    grade->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grade->setItemDelegate(new PinturaCadastro(m_modeloLista, PinturaCadastro::coresPalha(), grade));
    DBGrid1 = grade;
    PnlContador = criaRotulo(QStringLiteral("PnlContador"), QString(), visualizar);
    auto *busca = new QHBoxLayout;
    busca->addWidget(new QLabel(QStringLiteral("Campo para Pesquisa:"), visualizar));
    busca->addWidget(EdPesquisa, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(PnlContador);
    rodape->addStretch();
    rodape->addWidget(new QLabel(QStringLiteral("Clique no título da coluna para ordenar"), visualizar));
    auto *lista = new QVBoxLayout(visualizar);
    lista->addLayout(busca);
    lista->addWidget(DBGrid1, 1);
    lista->addLayout(rodape);
    PageControl1->addTab(visualizar, QStringLiteral(" Visualizar "));

    BtnPrimeiro = criaBotao(QStringLiteral("BtnPrimeiro"), QStringLiteral("|<"), this);
    BtnAnterior = criaBotao(QStringLiteral("BtnAnterior"), QStringLiteral("<"), this);
    BtnProximo = criaBotao(QStringLiteral("BtnProximo"), QStringLiteral(">"), this);
    BtnUltimo = criaBotao(QStringLiteral("BtnUltimo"), QStringLiteral(">|"), this);
    BTNOk = criaBotao(QStringLiteral("BTNOk"), QStringLiteral("&Ok"), this);
    BtnFechar = criaBotao(QStringLiteral("BtnFechar"), QStringLiteral("Fechar"), this);

    m_ligacao = new DataBinding(CdsResponsavel, this);
    // Typing must not start an edit by itself: a record enters edit state through BitInserirClick
    // or BitAlterarClick, which also switch the buttons.
    m_ligacao->setAutoEdit(false);
    m_ligacao->bind(CodResp, QStringLiteral("CODIGO"));
    m_ligacao->bind(DBEdit17, QStringLiteral("EMPRESA"));
    m_ligacao->bind(EdNome, QStringLiteral("NOME"));
    m_ligacao->bind(EdMatricula, QStringLiteral("MATRICULA"));
    m_ligacao->bind(EdCargo, QStringLiteral("CARGO"));
    m_ligacao->bind(CbTipoAssinatura, QStringLiteral("TIPO_RELAT"));
    m_ligacao->bind(CbTipoResponsabilidade, QStringLiteral("TIPO_RESP"));
    // The controls on which Enter and the arrow keys move the focus. eventFilter looks a control
    // up here to decide whether the key is its business, so a new field must be added to this list
    // to behave like the others.
    m_ordem = {CodResp, DBEdit17, EdNome, EdMatricula, EdCargo, CbTipoAssinatura, CbTipoResponsabilidade};
    for (QWidget *w : std::as_const(m_ordem))
        w->installEventFilter(this);
    DBEdit17->installEventFilter(this);

    connect(BitInserir, &QPushButton::clicked, this, [this] { BitInserirClick(); });
    connect(BitAlterar, &QPushButton::clicked, this, [this] { BitAlterarClick(); });
    connect(BitExcluir, &QPushButton::clicked, this, [this] { BitExcluirClick(); });
    connect(BTNOk, &QPushButton::clicked, this, [this] { BTNOkClick(); });
    connect(BtnFechar, &QPushButton::clicked, this, [this] { BtnFecharClick(); });
    connect(BtnPrimeiro, &QPushButton::clicked, this, [this] { Navegar(Movimento::Primeiro); });
    connect(BtnAnterior, &QPushButton::clicked, this, [this] { Navegar(Movimento::Anterior); });
    connect(BtnProximo, &QPushButton::clicked, this, [this] { Navegar(Movimento::Proximo); });
    connect(BtnUltimo, &QPushButton::clicked, this, [this] { Navegar(Movimento::Ultimo); });
    connect(LocEmpresa, &QPushButton::clicked, this, [this] { LocEmpresaClick(); });
    // Each change of the search text reads the list again, also when the text is set by code.
    connect(EdPesquisa, &QLineEdit::textChanged, this, [this] { Pesquisar(); });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { DBGrid1DblClick(); });
    connect(DBGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) { DBGrid1TitleClick(coluna); });

    auto *topo = new QHBoxLayout;
    topo->addWidget(BitInserir);
    topo->addWidget(BitAlterar);
    topo->addWidget(BitExcluir);
    topo->addStretch();
    auto *baixo = new QHBoxLayout;
    for (QPushButton *b : {BtnPrimeiro, BtnAnterior, BtnProximo, BtnUltimo})
        baixo->addWidget(b);
    baixo->addStretch();
    baixo->addWidget(BTNOk);
    baixo->addWidget(BtnFechar);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(topo);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(baixo);
    resize(760, 480);
    // Nothing is loaded yet, so this leaves "Alterar" and "Excluir" disabled until FormShow has a
    // record.
    modoEdicao(false);
}

TFrmCadResponsaveis::~TFrmCadResponsaveis() = default;

// FormShow runs once per dialog. Spontaneous events come from the window system, for example when
// a minimized window is restored, and m_mostrado covers a later hide and show; without the two
// tests the imports would run again and the page would jump back to the first row.
void TFrmCadResponsaveis::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    if (!e->spontaneous() && !m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

int TFrmCadResponsaveis::ProximoCodigo()
{
    return responsaveis::proximoCodigo();
}

// Runs in two separate steps: the imports may fail without stopping the second step, which lists
// the register and loads its first row. If the import from the entities throws, the one from the
// ini file is skipped as well.
void TFrmCadResponsaveis::FormShow()
{
    try {
        responsaveis::importaDasEntidades();
        responsaveis::importaDoIni(ArquivoQiraIni());
    } catch (const std::exception &) {
        // A failed import leaves the table as it was; the register opens.
        if (dm->Conexao->inTransaction())
            dm->Conexao->rollback();
    }
    PageControl1->setCurrentIndex(0);
    try {
        // The list must be filled first, since the record to load is taken from its first row.
        Pesquisar();
        // Opens on the list's first row, ready for "Alterar" and "Excluir".
        if (!CdsLista->isEmpty()) {
            CdsLista->first();
            carrega(CdsLista->fieldByName(QStringLiteral("EMPRESA")).value(),
                    CdsLista->fieldByName(QStringLiteral("CODIGO")).value());
        }
    } catch (const std::exception &ex) {
        trataExcecaoGlobal(this, ex);
    }
    // Called after the load, whether it worked or not, so that the buttons match what
    // CdsResponsavel really holds.
    modoEdicao(false);
}

// The one place that decides what can be used in each mode. It reads the state of CdsResponsavel,
// so callers load, save or cancel first and call it last.
void TFrmCadResponsaveis::modoEdicao(bool editando)
{
    m_editando = editando;
    m_ligacao->setReadOnly(!editando);
    // The code stays read-only in both modes because ProximoCodigo supplies it. While editing it
    // is also disabled, which takes it out of the tab order.
    CodResp->setReadOnly(true);
    CodResp->setEnabled(!editando);
    // A combo box that cannot be typed in has no read-only state of its own, so the two lists are
    // enabled and disabled instead.
    CbTipoAssinatura->setEnabled(editando);
    CbTipoResponsabilidade->setEnabled(editando);
    LocEmpresa->setEnabled(editando);
    BTNOk->setEnabled(editando);
    // An open dataset is not enough: after a delete, or when the key was not found, it is open
    // with no row.
    const bool carregado = CdsResponsavel->isActive() && !CdsResponsavel->isEmpty();
    BitInserir->setEnabled(!editando);
    BitAlterar->setEnabled(!editando && carregado);
    BitExcluir->setEnabled(!editando && carregado);
    // Moving to another record while editing would replace the record under the user's hands.
    for (QPushButton *b : {BtnPrimeiro, BtnAnterior, BtnProximo, BtnUltimo})
        b->setEnabled(!editando);
    // The same button serves both purposes; BtnFecharClick tells them apart by m_editando, not by
    // this text.
    BtnFechar->setText(editando ? QStringLiteral("Cancelar") : QStringLiteral("Fechar"));
}

// Reads the list again with two filters of different kinds: the user's entities go into the SQL,
// and the search text is applied to the rows by the dataset. The dataset is closed first because
// its command is replaced.
void TFrmCadResponsaveis::Pesquisar()
{
    const FiltroSql filtro = filtroEntidadesDoUsuario(QStringLiteral("EMPRESA"));
    CdsLista->close();
    CdsLista->setCommandText(
        QStringLiteral("SELECT EMPRESA, CODIGO, NOME, TIPO_RELAT, TIPO_RESP, CARGO FROM RESPONSAVEIS") +
        (filtro.vazio() ? QString() : QStringLiteral(" WHERE ") + filtro.condicao) +
        QStringLiteral(" ORDER BY EMPRESA, CODIGO"));
    filtro.vincula(CdsLista->params());
    const QString texto = EdPesquisa->text();
    // The text is captured by value, as the filter is kept by the dataset after this method
    // returns. It matches inside the code or the name: "12" finds code 112, and "jo" finds "João"
    // because both sides are put in upper case. Accents still count, so "joao" does not find him.
    CdsLista->setFilter([texto](const data::ClientDataSet &c) {
        return c.fieldByName(QStringLiteral("CODIGO")).asString().contains(texto) ||
               c.fieldByName(QStringLiteral("NOME")).asString().toUpper().contains(texto.toUpper());
    });
    // With an empty search box the filter is switched off and the rows are shown as the query
    // returned them.
    CdsLista->setFiltered(!texto.isEmpty());
    CdsLista->open();
    defineTitulos(*CdsLista, {{"EMPRESA", "Empresa"},
                              {"CODIGO", "Código"},
                              {"NOME", "Nome"},
                              {"TIPO_RELAT", "Tipo de Assinatura"},
                              {"TIPO_RESP", "Tipo de Responsabilidade"},
                              {"CARGO", "Cargo"}});
    m_modeloLista->setDataSet(CdsLista);
    PnlContador->setText(QStringLiteral(".: ") + QString::number(CdsLista->recordCount()) +
                         QStringLiteral(" Registros encontrados."));
}

// Returns an empty text when the code is not a number or is not among the user's entities, and
// callers take that as "no access". The comparison is between numbers, so "007" and " 7 " both
// find entity 7.
QString TFrmCadResponsaveis::nomeEntidade(const QString &codigo) const
{
    bool ok = false;
    const int empresa = codigo.trimmed().toInt(&ok);
    if (!ok)
        return {};
    for (const EntidadePermitida &e : entidadesDoUsuario())
        if (e.codigo == empresa)
            return e.nome;
    return {};
}

// Parameters are replaced while the dataset is closed, and open runs the query with the new ones.
// A key that does not exist leaves an open but empty dataset. The buttons are not touched here, so
// modoEdicao must follow.
void TFrmCadResponsaveis::carrega(const QVariant &empresa, const QVariant &codigo)
{
    CdsResponsavel->close();
    CdsResponsavel->setParam(QStringLiteral("EMPRESA"), empresa);
    CdsResponsavel->setParam(QStringLiteral("CODIGO"), codigo);
    CdsResponsavel->open();
    LblEmpresa->setText(nomeEntidade(empresa.toString()));
}

void TFrmCadResponsaveis::BitInserirClick()
{
    try {
        // Opens the query on a key that is not meant to exist, which gives the fields to append to
        // without showing another record.
        carrega(-1, -1);
        CdsResponsavel->append();
        // The code is taken when the insert begins, so the user sees it while filling in the page.
        // It is written after append, as only then is there a new row to receive it.
        CdsResponsavel->fieldByName(QStringLiteral("CODIGO")).setAsInteger(ProximoCodigo());
        LblEmpresa->clear();
        PageControl1->setCurrentIndex(0);
        modoEdicao(true);
        DBEdit17->setFocus();
    } catch (const std::exception &ex) {
        trataExcecaoGlobal(this, ex);
    }
}

void TFrmCadResponsaveis::BitAlterarClick()
{
    // Without a loaded row there is nothing to edit; the button is normally disabled then, and
    // this covers a direct call.
    if (!CdsResponsavel->isActive() || CdsResponsavel->isEmpty())
        return;
    CdsResponsavel->edit();
    PageControl1->setCurrentIndex(0);
    modoEdicao(true);
    EdNome->setFocus();
}

// Moves the page into the dataset, checks the required fields, checks the entity and then saves.
// On each false after the first test the form stays in edit mode, so the user can correct the page
// or cancel.
bool TFrmCadResponsaveis::BTNOkClick()
{
    if (!m_editando)
        return false;
    // Brings in what the focused control still holds; the save works on the dataset and would miss
    // it.
    m_ligacao->updateRecord();
    // The kind lists hold only their own items: what they show is stored.
    if (CdsResponsavel->state() != data::DataSetState::Browse) {
        // Read both first: writing a field shows the record again.
        const QString assinatura = CbTipoAssinatura->currentText();
        const QString responsabilidade = CbTipoResponsabilidade->currentText();
        CdsResponsavel->fieldByName(QStringLiteral("TIPO_RELAT")).setAsString(assinatura);
        CdsResponsavel->fieldByName(QStringLiteral("TIPO_RESP")).setAsString(responsabilidade);
    }
    // The first blank field in this order gives the message and receives the focus. Number of
    // registration and kind of responsibility are not listed and may stay blank.
    const struct
    {
        QWidget *campo;
        QString texto;
        const char *mensagem;
    } obrigatorios[] = {
        {DBEdit17, DBEdit17->text(), "Código da Empresa do Responsável precisa ser Informado!"},
        {EdNome, EdNome->text(), "O Nome do Responsável precisa ser Informado!"},
        {CbTipoAssinatura, CbTipoAssinatura->currentText(), "O Tipo de Assinatura precisa ser informado!"},
        {EdCargo, EdCargo->text(), "O Cargo precisa ser informado!"},
    };
    for (const auto &o : obrigatorios)
        if (o.texto.trimmed().isEmpty()) {
            showMessage(QStringLiteral("Atenção"), QString::fromUtf8(o.mensagem), MessageIcon::Warning);
            o.campo->setFocus();
            return false;
        }
    const QString empresa = DBEdit17->text().trimmed();
    // Checked again here, since the text may have been typed without choosing from the lookup. An
    // entity outside the user's access is refused in the same way as one that does not exist.
    const QString nome = nomeEntidade(empresa);
    if (nome.isEmpty()) {
        showMessage(QStringLiteral("Atenção"),
                    QStringLiteral("A entidade \"") + empresa +
                        QStringLiteral("\" não existe ou o usuário não tem acesso a ela.\rEscolha uma entidade da "
                                       "lista."),
                    MessageIcon::Warning);
        DBEdit17->setFocus();
        return false;
    }
    bool ok = false;
    try {
        ok = salvaRegistro(*CdsResponsavel);
    } catch (const std::exception &ex) {
        // Closes a transaction the failed save may have left open on the shared connection, before
        // the error is shown.
        if (dm->Conexao->inTransaction())
            dm->Conexao->rollback();
        trataExcecaoGlobal(this, ex);
    }
    if (!ok)
        return false; // the edits stay on the page, pending, for another try
    // Copied before carrega, which closes this dataset. The entity is converted without a check
    // because nomeEntidade has just read the same text as a number.
    const QVariant codigo = CdsResponsavel->fieldByName(QStringLiteral("CODIGO")).value();
    carrega(empresa.toInt(), codigo);
    modoEdicao(false);
    Pesquisar();
    return true;
}

// Returns true only when the deletion reached the database. Refused while editing, so that a
// half-filled record is not deleted by mistake.
bool TFrmCadResponsaveis::BitExcluirClick()
{
    if (m_editando || !CdsResponsavel->isActive() || CdsResponsavel->isEmpty())
        return false;
    // Read before the question and the delete, since the row is gone from the dataset afterwards.
    const QString nome = CdsResponsavel->fieldByName(QStringLiteral("NOME")).asString().trimmed();
    // "No" is the default button, and any answer other than "Yes" leaves the record alone.
    if (showMessage(QStringLiteral("Excluir?"),
                    QStringLiteral("Deseja realmente excluir o responsável \"") + nome + QStringLiteral("\"?"),
                    MessageIcon::Question, MessageButton::Yes | MessageButton::No,
                    MessageButton::No) != MessageButton::Yes)
        return false;
    bool ok = false;
    try {
        // Removes the row from the dataset; salvaRegistro then sends the deletion to the table. A
        // failure in either step ends in the same branch below.
        CdsResponsavel->deleteRecord();
        ok = salvaRegistro(*CdsResponsavel);
    } catch (const std::exception &) {
        if (dm->Conexao->inTransaction())
            dm->Conexao->rollback();
    }
    if (ok) {
        LblEmpresa->clear();
        showMessage(QStringLiteral("Atenção"), QStringLiteral("Exclusão efetuada com Sucesso!"),
                    MessageIcon::Information);
    } else {
        // Drops the pending deletion, so the row returns to the page and a later save does not try
        // to delete it again.
        CdsResponsavel->cancelUpdates();
        showMessage(QStringLiteral("Erro"), QStringLiteral("Erro ao Excluir o Registro!"), MessageIcon::Error);
    }
    // After a successful delete the dataset is empty, and this disables "Alterar" and "Excluir"
    // until another record is loaded.
    modoEdicao(false);
    Pesquisar();
    return ok;
}

// Outside edit mode it closes both datasets and the dialog. In edit mode it only discards the edit
// and stays open, so a second click is needed to leave.
void TFrmCadResponsaveis::BtnFecharClick()
{
    if (!m_editando) {
        CdsResponsavel->close();
        CdsLista->close();
        reject();
        return;
    }
    // The open edit is cancelled first, then cancelUpdates drops changes that were already posted
    // to the dataset but not stored, such as those kept after a failed save.
    if (CdsResponsavel->state() != data::DataSetState::Browse)
        CdsResponsavel->cancel();
    CdsResponsavel->cancelUpdates();
    if (dm->Conexao->inTransaction())
        dm->Conexao->rollback();
    LblEmpresa->clear();
    modoEdicao(false);
}

// Moves through the list as it is filtered and sorted now, and then loads the record it lands on.
void TFrmCadResponsaveis::Navegar(Movimento movimento)
{
    try {
        if (!CdsLista->isActive())
            Pesquisar();
        if (CdsLista->isEmpty())
            return;
        // Starts from the record on the page, not from the row last clicked in the list. If the
        // search has hidden that record, the result of locate is not checked and the move starts
        // from the list's own position.
        if (CdsResponsavel->isActive() && !CdsResponsavel->isEmpty())
            CdsLista->locate(QStringLiteral("EMPRESA;CODIGO"),
                             {CdsResponsavel->fieldByName(QStringLiteral("EMPRESA")).value(),
                              CdsResponsavel->fieldByName(QStringLiteral("CODIGO")).value()});
        switch (movimento) {
        case Movimento::Primeiro:
            CdsLista->first();
            break;
        case Movimento::Anterior:
            CdsLista->prior();
            break;
        case Movimento::Proximo:
            CdsLista->next();
            // Past the last row the dataset reports eof; going back to the last one keeps a valid
            // row to load, so ">" on the last record shows it again.
            if (CdsLista->eof())
                CdsLista->last();
            break;
        case Movimento::Ultimo:
            CdsLista->last();
            break;
        }
        carrega(CdsLista->fieldByName(QStringLiteral("EMPRESA")).value(),
                CdsLista->fieldByName(QStringLiteral("CODIGO")).value());
        modoEdicao(false);
    } catch (const std::exception &) {
        showMessage(QStringLiteral("Erro"), QStringLiteral("Erro ao Abrir o Registro!"), MessageIcon::Error);
    }
}

// Opens the chosen row on the first page. While editing it does nothing, because loading another
// record would drop the changes.
void TFrmCadResponsaveis::DBGrid1DblClick()
{
    if (m_editando || !CdsLista->isActive() || CdsLista->isEmpty())
        return;
    try {
        carrega(CdsLista->fieldByName(QStringLiteral("EMPRESA")).value(),
                CdsLista->fieldByName(QStringLiteral("CODIGO")).value());
        modoEdicao(false);
        PageControl1->setCurrentIndex(0);
    } catch (const std::exception &) {
        showMessage(QStringLiteral("Erro"), QStringLiteral("Erro ao Abrir o Registro!"), MessageIcon::Error);
    }
}

// Runs when the focus leaves the entity field. A known code just shows its name and an unknown one
// opens the lookup; a blank field is let through, as BTNOkClick will ask for it.
void TFrmCadResponsaveis::DBEdit17Exit()
{
    if (!m_editando || DBEdit17->text().trimmed().isEmpty())
        return;
    const QString nome = nomeEntidade(DBEdit17->text());
    if (!nome.isEmpty())
        LblEmpresa->setText(nome);
    else
        LocEmpresaClick();
}

void TFrmCadResponsaveis::LocEmpresaClick()
{
    if (!m_editando)
        return;
    TFrmPesquisaEmpresa pesquisa(this);
    const FiltroSql filtro = filtroEntidadesDoUsuario(QStringLiteral("EMPRESA"));
    // The lookup offers the same entities that nomeEntidade accepts, so a choice made here passes
    // the check at the save. The command and its parameters must be in place before exec.
    pesquisa.cdsLocEmpresa->setCommandText(QStringLiteral("SELECT EMPRESA, NOME, CODAUDESP FROM TABEMPRESA") +
                                           (filtro.vazio() ? QString() : QStringLiteral(" WHERE ") + filtro.condicao) +
                                           QStringLiteral(" ORDER BY NOME"));
    filtro.vincula(pesquisa.cdsLocEmpresa->params());
    // The choice is used only when the lookup was confirmed and its query is open with a row;
    // otherwise the entity stays as it was.
    if (pesquisa.exec() == mrOk && pesquisa.cdsLocEmpresa->isActive() && !pesquisa.cdsLocEmpresa->isEmpty()) {
        // Written to the dataset and not to the edit, so the bound control and the record agree.
        CdsResponsavel->fieldByName(QStringLiteral("EMPRESA"))
            .setValue(pesquisa.cdsLocEmpresa->fieldByName(QStringLiteral("EMPRESA")).value());
        LblEmpresa->setText(pesquisa.cdsLocEmpresa->fieldByName(QStringLiteral("NOME")).asString());
    }
    if (DBEdit17->isEnabled())
        DBEdit17->setFocus();
}

void TFrmCadResponsaveis::DBGrid1TitleClick(int coluna)
{
    // Translates the clicked column into a field, as the two numberings can differ. A negative
    // result means that no field belongs to the column.
    const int fi = m_modeloLista->fieldIndexOfColumn(coluna);
    if (fi < 0 || !CdsLista->isActive() || CdsLista->isEmpty())
        return;
    OrdenaGrid(CdsLista, CdsLista->field(fi).fieldName());
}

// Gives the fields of the page Enter and arrow navigation and notices when the focus leaves the
// entity field. Events not used up here go on to QDialog.
bool TFrmCadResponsaveis::eventFilter(QObject *objeto, QEvent *evento)
{
    // Does not return: the line edit still has to receive its FocusOut to finish its own work.
    if (objeto == DBEdit17 && evento->type() == QEvent::FocusOut)
        DBEdit17Exit();
    if (evento->type() == QEvent::KeyPress) {
        auto *w = qobject_cast<QWidget *>(objeto);
        const int i = m_ordem.indexOf(w);
        const int tecla = static_cast<QKeyEvent *>(evento)->key();
        if (i >= 0 &&
            (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Down || tecla == Qt::Key_Up)) {
            // On a list, Up and Down choose the item, so they are passed on; Enter still moves to
            // the next field.
            if (qobject_cast<QComboBox *>(w) && tecla != Qt::Key_Return && tecla != Qt::Key_Enter)
                return QDialog::eventFilter(objeto, evento);
            // Up goes back and the other keys go forward. The step follows the dialog's tab order,
            // not the positions in m_ordem.
            const int passo = tecla == Qt::Key_Up ? -1 : 1;
            focusNextPrevChild(passo > 0);
            // Stops the key here; otherwise Enter would travel up to the dialog and could press
            // its default button.
            return true;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

} // namespace kvo
