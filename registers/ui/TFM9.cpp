/*
 * Relates budget revenue entries of RECDIS to court codes in a modal grid form. FormShow reads the
 * court table into CdsXML and a set of its digits, then loads the entries the user may see into
 * QRRECDIS; the set decides which codes are painted as wrong, and CdsXML gives the description
 * below the grid. Codes typed, picked with F2 or flagged through the menu wait in QRRECDIS until
 * BtnOKClick saves them. The automatic relating works on its own dataset and closes the form once
 * its save was tried. The court table must load before the entries, because loading them already
 * looks up a description.
 */
#include "registers/ui/TFM9.h"

#include "core/Aguarde.h"
#include "core/Caminhos.h"
#include "core/Formatacao.h"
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
#include "registers/EdicaoCodigos.h"
#include "registers/TabelasKvo.h"
#include "registers/ui/GradeEdicao.h"
#include "registers/ui/TFLReceita.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kvo {

namespace {

const QString Atencao = QStringLiteral("Atenção");
// Shared by the grid and the automatic relating. It ends inside a WHERE, so callers may append "
// AND ..." conditions on alias A and must add the ORDER BY last. The inner join leaves out an
// entry whose CODRE has no row in RECTAB.
const QString SqlEntradas = QStringLiteral("SELECT A.COD_KVO, A.FICHA, A.CODRE, B.NOMRE, A.BALCO, A.EXP_KVO "
                                           "FROM RECDIS A INNER JOIN RECTAB B ON B.CODRE = A.CODRE "
                                           "WHERE A.EXTRA = 'N'");

// A field the dataset does not have reads as an empty text, the same as an empty value, so callers
// need no separate test for it.
QString texto(const data::ClientDataSet &c, const char *campo)
{
    const data::Field *f = c.findField(QString::fromLatin1(campo));
    return f ? f->asString() : QString();
}

// The entries go back to RECDIS by FICHA; an update also checks the old
// value of what it changes, so a code another workstation changed
// meanwhile is reported instead of overwritten.
void preparaEntradas(data::ClientDataSet &c)
{
    c.setConnection(dm->Conexao);
    c.provider()->setUpdateTableName(QStringLiteral("RECDIS"));
    c.provider()->setKeyFields(QStringLiteral("FICHA"));
    c.provider()->setUpdateMode(data::UpdateMode::WhereChanged);
    c.provider()->setFieldFlags(QStringLiteral("FICHA"),
                                data::ProviderFlag::InKey | data::ProviderFlag::InWhere | data::ProviderFlag::InUpdate);
    // NOMRE comes from the joined RECTAB; without this it could end up in an UPDATE of RECDIS,
    // which the provider names as the table to write.
    c.provider()->setFieldFlags(QStringLiteral("NOMRE"), data::ProviderFlag::None);
    // Entries come from the accounting product only: the user never adds one.
    c.beforeInsert = [](data::ClientDataSet &) { throw data::DataSetError(QString()); };
    preparaGravacao(c, QStringLiteral("RECDIS"));
}

QString semPontos(QString codigo)
{
    codigo.remove(u'.');
    return codigo;
}

} // namespace

// The datasets are created before montaTela because the grid model is built on QRRECDIS. The
// afterOpen handler writes to StatusBar1, which montaTela creates later; this works because the
// dataset is first opened in FormShow.
TFM9::TFM9(QWidget *parent)
    : DialogoRelacionamento(parent)
{
    setObjectName(QStringLiteral("FM9"));
    setWindowTitle(QStringLiteral("Relacionamento da Receita Orçamentária"));
    QRRECDIS = criaDados(QStringLiteral("QRRECDIS"), this);
    preparaEntradas(*QRRECDIS);
    QRRECDIS->afterOpen = [this](data::ClientDataSet &) { atualizaContagem(); };
    CDSRelacAutomatico = criaDados(QStringLiteral("CDSRelacAutomatico"), this);
    preparaEntradas(*CDSRelacAutomatico);
    CdsXML = criaDados(QStringLiteral("CdsXML"), this);
    montaTela();
}

TFM9::~TFM9() = default;

void TFM9::montaTela()
{
    PnTitulo = criaRotulo(QStringLiteral("PnTitulo"), QStringLiteral(" Relacionamento da Receita Orçamentária"), this,
                          true, 3);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    TabOrcamentaria = new QWidget(PageControl1);
    TabOrcamentaria->setObjectName(QStringLiteral("TabOrcamentaria"));
    TabOrcamentaria->setToolTip(QStringLiteral("Preencha a Coluna Plano KVO"));
    PageControl1->addTab(TabOrcamentaria, QStringLiteral("RECEITA ORÇAMENTÁRIA"));

    CbEmpresa = new QComboBox(TabOrcamentaria);
    CbEmpresa->setObjectName(QStringLiteral("CbEmpresa"));
    BitAplicar = criaBotao(QStringLiteral("BitAplicar"), QStringLiteral("Aplicar"), TabOrcamentaria);

    m_modelo = new data::DataSetModel(QRRECDIS, this);
    DBGrid4 = new GradeEdicao(TabOrcamentaria);
    DBGrid4->setObjectName(QStringLiteral("DBGrid4"));
    DBGrid4->liga(m_modelo, true);
    // The delegate asks codigoMarcado for the code column while painting, so a changed code
    // changes its look without any stored mark in the row.
    DBGrid4->setItemDelegate(new PinturaColunaEditavel(
        m_modelo, QStringLiteral("COD_KVO"), [this](const QVariant &v) { return codigoMarcado(v.toString()); },
        DBGrid4));
    // F2 and the key releases of the grid reach this form through eventFilter.
    DBGrid4->installEventFilter(this);
    // With this policy Qt builds the context menu from the actions added to the grid, so the two
    // marking actions need no menu object.
    DBGrid4->setContextMenuPolicy(Qt::ActionsContextMenu);
    MarcarTodososItens1 = new QAction(QStringLiteral("Marcar Todos os Itens"), DBGrid4);
    MarcarTodososItens1->setObjectName(QStringLiteral("MarcarTodososItens1"));
    DesmarcarTodososItens1 = new QAction(QStringLiteral("Desmarcar Todos os Itens"), DBGrid4);
    DesmarcarTodososItens1->setObjectName(QStringLiteral("DesmarcarTodososItens1"));
    DBGrid4->addAction(MarcarTodososItens1);
    DBGrid4->addAction(DesmarcarTodososItens1);

    Label1 = criaRotulo(QStringLiteral("Label1"), QStringLiteral("KVO-QZ: "), this);
    LblDescricao = criaRotulo(QStringLiteral("LblDescricao"), QString(), this);
    auto *dicas =
        new QLabel(QStringLiteral("Setas de Direção = Navegação     F2 - para Relacionar Receitas do KVO"), this);
    dicas->setObjectName(QStringLiteral("LblDicas"));

    BtnOK = criaBotao(QStringLiteral("BtnOK"), QStringLiteral("&Salvar"), this);
    RzBitBtn1 = criaBotao(QStringLiteral("RzBitBtn1"), QStringLiteral("Relacionamento Automático"), this);
    CkSobrescrever = new QCheckBox(QStringLiteral("Sobrescrever Receitas Preenchidas."), this);
    CkSobrescrever->setObjectName(QStringLiteral("CkSobrescrever"));
    Btncancelar = criaBotao(QStringLiteral("Btncancelar"), QStringLiteral("&Voltar"), this);
    StatusBar1 = criaRotulo(QStringLiteral("StatusBar1"), QString(), this);

    connect(BitAplicar, &QPushButton::clicked, this, [this] { BitAplicarClick(); });
    connect(MarcarTodososItens1, &QAction::triggered, this, [this] { MarcarTodososItens1Click(); });
    connect(DesmarcarTodososItens1, &QAction::triggered, this, [this] { DesmarcarTodososItens1Click(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(RzBitBtn1, &QPushButton::clicked, this, [this] { RzBitBtn1Click(); });
    connect(Btncancelar, &QPushButton::clicked, this, [this] { BtncancelarClick(); });

    auto *filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Entidade:"), TabOrcamentaria));
    filtro->addWidget(CbEmpresa, 1);
    filtro->addWidget(BitAplicar);
    auto *pagina = new QVBoxLayout(TabOrcamentaria);
    pagina->addLayout(filtro);
    pagina->addWidget(DBGrid4, 1);
    auto *rodape = new QHBoxLayout;
    rodape->addWidget(Label1);
    rodape->addWidget(LblDescricao, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(RzBitBtn1);
    botoes->addWidget(CkSobrescrever);
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    botoes->addWidget(Btncancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PnTitulo);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(rodape);
    layout->addWidget(dicas);
    layout->addLayout(botoes);
    layout->addWidget(StatusBar1);
    resize(900, 600);
}

QString TFM9::arquivoTabela() const
{
    return arquivoNaPasta(RetornaCaminho(QStringLiteral("TD")), dm->ArqEspRecXML);
}

// Resets the table state first, so that a failed or missing table leaves no digits from an earlier
// showing. The entity list comes next and the entries last, loaded without a chosen entity. An
// exception on the way goes to the global handler and leaves the later steps undone.
void TFM9::FormShow()
{
    try {
        m_tabelaCarregada = false;
        m_digitosTribunal.clear();
        const QString arquivo = arquivoTabela();
        if (QFileInfo(arquivo).isFile()) {
            CarregaTabelaKvo(*CdsXML, arquivo, dm->DMExercicio);
            // The digits are kept in a set so that codigoMarcado can answer for each painted cell
            // without walking the table. Punctuation does not count: "1112.04" and "1.1.1.2.04"
            // are the same entry.
            for (CdsXML->first(); !CdsXML->eof(); CdsXML->next())
                m_digitosTribunal.insert(SoDigitos(texto(*CdsXML, "CODIGO")));
            CdsXML->first();
            m_tabelaCarregada = true;
        } else {
            // The form stays usable without the table: the entries still load and can be edited,
            // but no description shows and codigoMarcado then marks empty codes alone.
            showMessage(QString(),
                        QStringLiteral("Morvix está desatualizado! Atualize o Modulo \"Arquivos Auxiliares "
                                       "(Morvix)\"!\rO seguinte erro ocorreu: Arquivo XML não Encontrado"),
                        MessageIcon::None);
        }
        bool todas = true;
        const QList<EntidadePermitida> entidades = entidadesDoUsuario(&todas);
        CbEmpresa->clear();
        // Everything together only for a user who sees every entity.
        if (todas)
            CbEmpresa->addItem(QStringLiteral("<CONSOLIDADO>"));
        for (const EntidadePermitida &e : entidades)
            CbEmpresa->addItem(QString::number(e.codigo).left(2) + QStringLiteral(" - ") + e.nome.left(80));
        // No entity is preselected, so the combo's text is empty and BitAplicarClick asks for a
        // choice until the user makes one.
        CbEmpresa->setCurrentIndex(-1);
        carregaEntradas(QVariant());
    } catch (const std::exception &ex) {
        trataExcecaoGlobal(this, ex);
    }
}

// Builds the query from up to two conditions: the chosen entity, when the argument is valid, and
// the entities the user is permitted. Both use bound parameters, and the parameter set is replaced
// whole, so an EMPRESA value from an earlier load cannot linger in a query that no longer names
// it.
void TFM9::carregaEntradas(const QVariant &entidade)
{
    QString sql = SqlEntradas;
    data::Params p;
    if (entidade.isValid()) {
        sql += QStringLiteral(" AND A.EMPRESA = :EMPRESA");
        p.set(QStringLiteral("EMPRESA"), entidade);
    }
    // Applied even when one entity was chosen, so the choice can narrow what the user may see but
    // not widen it.
    const FiltroSql permitidas = filtroEntidadesDoUsuario(QStringLiteral("A."));
    if (!permitidas.vazio()) {
        sql += QStringLiteral(" AND ") + permitidas.condicao;
        permitidas.vincula(p);
    }
    QRRECDIS->close();
    QRRECDIS->setCommandText(sql + QStringLiteral(" ORDER BY A.FICHA"));
    QRRECDIS->params() = p;
    QRRECDIS->open();
    // Set after the open, once the fields are there to be found, and repeated at each load.
    // COD_KVO and EXP_KVO are left out because they are the two columns this form changes.
    for (const char *c : {"FICHA", "CODRE", "NOMRE", "BALCO"})
        if (data::Field *f = QRRECDIS->findField(QString::fromLatin1(c)))
            f->setReadOnly(true);
    QRRECDIS->first();
    // Loading moves the current row without any key being released, so the description is
    // refreshed here by hand.
    DBGrid4KeyUp();
}

// Runs after each open of QRRECDIS; a closed dataset counts as 0 instead of being asked for its
// records.
void TFM9::atualizaContagem()
{
    StatusBar1->setText(QString::number(QRRECDIS->isActive() ? QRRECDIS->recordCount() : 0) +
                        QStringLiteral(" Registro Encontrados..."));
}

// Reloads the grid for the entity in the combo. The grid's edit is settled first, because the load
// closes the dataset that the cell editor belongs to.
void TFM9::BitAplicarClick()
{
    try {
        DBGrid4->gravaEdicao();
        const QString item = CbEmpresa->currentText();
        if (item == u"<CONSOLIDADO>") {
            carregaEntradas(QVariant());
            return;
        }
        if (item.isEmpty()) {
            showMessage(QStringLiteral("ATENÇÃO"), QStringLiteral("Selecione uma Entidade ..."),
                        MessageIcon::Information);
            return;
        }
        // FormShow writes the items as number, " - " and name, so the number is read back from the
        // text before the first separator: "7 - ABC - D" gives 7. Text that is no positive number
        // loads without the entity condition.
        const int codigo = item.section(QStringLiteral(" - "), 0, 0).trimmed().toInt();
        carregaEntradas(codigo > 0 ? QVariant(codigo) : QVariant());
    } catch (const std::exception &ex) {
        trataExcecaoGlobal(this, ex);
    }
}

// An empty code is marked with or without the table. Another code is marked when its digits are
// missing from the set, and that test waits for a loaded table, since otherwise the empty set
// would mark every code.
bool TFM9::codigoMarcado(const QString &codigo) const
{
    if (TextoVazio(codigo))
        return true;
    return m_tabelaCarregada && !m_digitosTribunal.contains(SoDigitos(codigo));
}

// Shows the court description of the current entry. It also serves after a load and after the
// picker, not just after a key. The label is cleared first, so each early return and a code the
// table lacks leave it blank.
void TFM9::DBGrid4KeyUp()
{
    LblDescricao->clear();
    if (!m_tabelaCarregada || !QRRECDIS->isActive() || QRRECDIS->isEmpty())
        return;
    const QString codigo = texto(*QRRECDIS, "COD_KVO").trimmed();
    const QString digitos = SoDigitos(codigo);
    if (digitos.isEmpty())
        return;
    // The search walks CdsXML itself, so its position is remembered and put back, provided the
    // bookmark is still valid.
    const data::Bookmark marca = CdsXML->bookmark();
    for (CdsXML->first(); !CdsXML->eof(); CdsXML->next())
        if (SoDigitos(texto(*CdsXML, "CODIGO")) == digitos) {
            LblDescricao->setText(QString(17, u' ') + codigo + QStringLiteral("  ") + texto(*CdsXML, "DESCRICAO"));
            break;
        }
    if (CdsXML->bookmarkValid(marca))
        CdsXML->gotoBookmark(marca);
}

// Opens the picker for the current entry and writes the chosen code into it. The row is posted to
// QRRECDIS, not to the database; BtnOKClick does that. Cancelling, or confirming over an empty
// list, leaves the entry as it was.
void TFM9::DBGrid4KeyDown()
{
    if (!QRRECDIS->isActive() || QRRECDIS->isEmpty())
        return;
    try {
        DBGrid4->gravaEdicao();
        TFLReceita picker(this);
        picker.Tag = 1;
        picker.setWindowTitle(QStringLiteral("SIGFIS - Especificação Receita"));
        const QString codre = texto(*QRRECDIS, "CODRE");
        picker.LblTitulo->setText(codre + QStringLiteral("  -  ") + texto(*QRRECDIS, "NOMRE"));
        // The search starts from the first four characters of the entry's revenue code, so
        // "1112.04.31" opens with "1112"; the user can change it in the picker.
        picker.EdPesquisa->setText(codre.left(4));
        picker.DEVOLVE = QStringLiteral("SIM");
        if (picker.exec() == mrOk && picker.CdsXML->isActive() && !picker.CdsXML->isEmpty()) {
            // The dataset may already be editing this row, and then the code joins that edit
            // instead of starting another.
            if (QRRECDIS->state() != data::DataSetState::Edit)
                QRRECDIS->edit();
            QRRECDIS->fieldByName(QStringLiteral("COD_KVO")).setAsString(picker.codigoAtual());
            QRRECDIS->post();
        }
        picker.DEVOLVE.clear();
        DBGrid4KeyUp();
    } catch (const std::exception &ex) {
        trataExcecaoGlobal(this, ex);
    }
}

// Saves the pending entries. The result tells whether the save succeeded; the success message
// shows in that case alone, and an exception counts as a failure after it is reported.
bool TFM9::BtnOKClick()
{
    try {
        DBGrid4->gravaEdicao();
        if (!salvaRegistro(*QRRECDIS))
            return false;
        showMessage(Atencao, QStringLiteral("Informações Salvas Com Sucesso!"), MessageIcon::Information);
        return true;
    } catch (const std::exception &ex) {
        trataExcecaoGlobal(this, ex);
        return false;
    }
}

// Writes the same EXP_KVO into the rows now loaded in QRRECDIS, so with one entity applied the
// others stay untouched. It then saves at once through BtnOKClick, which sends any pending codes
// as well. If a row fails, the error is reported and nothing is sent.
void TFM9::marcaTodos(const QString &valor)
{
    if (!QRRECDIS->isActive())
        return;
    try {
        DBGrid4->gravaEdicao();
        QRRECDIS->checkBrowseMode();
        for (QRRECDIS->first(); !QRRECDIS->eof(); QRRECDIS->next()) {
            QRRECDIS->edit();
            QRRECDIS->fieldByName(QStringLiteral("EXP_KVO")).setAsString(valor);
            QRRECDIS->post();
        }
        QRRECDIS->first();
    } catch (const std::exception &ex) {
        trataExcecaoGlobal(this, ex);
        return;
    }
    BtnOKClick();
}

void TFM9::MarcarTodososItens1Click()
{
    marcaTodos(QStringLiteral("S"));
}

void TFM9::DesmarcarTodososItens1Click()
{
    marcaTodos(QStringLiteral("N"));
}

// Looks for the longest prefix of the revenue code that leads to one court code. Take
// "1112.04.31.01.00", or 111204310100, when the table holds 1112.04.31.00.00 as the one code under
// 11120431: the 12 and 10 digit prefixes match nothing, the 8 digit one matches that code, and it
// is returned as the table writes it. Two different codes under a prefix also share its shorter
// prefixes, so such a case ends in an empty text rather than a guess.
QString TFM9::RelacionaCodigo(const QString &codre, const QStringList &codigosTribunal)
{
    static const struct
    {
        // Each length and its suffix add up to 12 digits: 8 plus ".00.00" is 8 + 4, and 3 plus
        // "0.00.0.0.00.00" is 3 + 9. The dots in the suffixes are dropped before comparing.
        int tamanho;
        const char *sufixo;
    } tentativas[] = {{12, ""},
                      {10, ".00"},
                      {8, ".00.00"},
                      {7, ".0.00.00"},
                      {6, ".0.0.00.00"},
                      {4, ".00.0.0.00.00"},
                      {3, "0.00.0.0.00.00"},
                      {2, "00.00.0.0.00.00"},
                      {1, "000.00.0.0.00.00"}};
    // An empty code must stop here, because an empty prefix would match the whole table.
    const QString codigo = semPontos(codre.trimmed());
    if (codigo.isEmpty())
        return QString();
    QStringList digitos;
    digitos.reserve(codigosTribunal.size());
    for (const QString &c : codigosTribunal)
        digitos << SoDigitos(c);
    for (const auto &t : tentativas) {
        const QString prefixo = codigo.left(t.tamanho);
        const QString completo = SoDigitos(prefixo + QLatin1String(t.sufixo));
        int primeiro = -1;
        int candidatos = 0;
        bool todosCompletos = true;
        for (int i = 0; i < digitos.size(); ++i) {
            if (!digitos[i].startsWith(prefixo))
                continue;
            if (primeiro < 0)
                primeiro = i;
            ++candidatos;
            todosCompletos = todosCompletos && digitos[i] == completo;
        }
        // Several matches are accepted when each equals the zero-filled prefix, which means the
        // table repeats one code; the first of them is then as good as the others.
        if (candidatos == 1 || (candidatos > 1 && todosCompletos))
            return codigosTribunal[primeiro].trimmed();
    }
    return QString();
}

// Relates the entries of the permitted entities in one go, whatever entity the grid shows, after a
// question whose default answer is No. A missing table ends it with a warning and the form open.
void TFM9::RzBitBtn1Click()
{
    if (showMessage(QStringLiteral("Aviso"), QStringLiteral("Deseja realmente fazer o relacionamento automático?"),
                    MessageIcon::Question, MessageButton::Yes | MessageButton::No,
                    MessageButton::No) != MessageButton::Yes)
        return;
    bool ok = false;
    try {
        const QString arquivo = arquivoTabela();
        if (!QFileInfo(arquivo).isFile()) {
            showMessage(Atencao,
                        QStringLiteral("A tabela de especificações da receita do SIGFIS não foi encontrada:\r\r") +
                            arquivo,
                        MessageIcon::Warning);
            return;
        }
        const auto aguarde = abreAguarde(QStringLiteral("Relacionando..."));
        QString sql = SqlEntradas;
        data::Params p;
        const FiltroSql permitidas = filtroEntidadesDoUsuario(QStringLiteral("A."));
        if (!permitidas.vazio()) {
            sql += QStringLiteral(" AND ") + permitidas.condicao;
            permitidas.vincula(p);
        }
        CDSRelacAutomatico->close();
        CDSRelacAutomatico->setCommandText(sql + QStringLiteral(" ORDER BY A.FICHA"));
        CDSRelacAutomatico->params() = p;
        CDSRelacAutomatico->open();
        // The codes are read through another dataset, so this form's own CdsXML keeps its rows and
        // position while the list is built.
        data::ClientDataSet &tribunal = *dm->CdsXML;
        CarregaTabelaKvo(tribunal, arquivo, dm->DMExercicio);
        QStringList codigos;
        for (tribunal.first(); !tribunal.eof(); tribunal.next())
            codigos << texto(tribunal, "CODIGO");
        aguarde->inicioProgresso(CDSRelacAutomatico->recordCount());
        const bool sobrescreve = CkSobrescrever->isChecked();
        for (CDSRelacAutomatico->first(); !CDSRelacAutomatico->eof(); CDSRelacAutomatico->next()) {
            aguarde->avanca();
            const QString achado = RelacionaCodigo(texto(*CDSRelacAutomatico, "CODRE"), codigos);
            const QString atual = texto(*CDSRelacAutomatico, "COD_KVO");
            // An entry is skipped when no code was found, when it already has one and overwriting
            // is not ticked, or when the code found is the one it has. The last test keeps
            // unchanged rows out of the save.
            if (achado.isEmpty() || (!sobrescreve && !TextoVazio(atual)) || achado == atual)
                continue;
            CDSRelacAutomatico->edit();
            CDSRelacAutomatico->fieldByName(QStringLiteral("COD_KVO")).setAsString(achado);
            CDSRelacAutomatico->post();
        }
        ok = salvaRegistro(*CDSRelacAutomatico);
        if (!ok)
            CDSRelacAutomatico->cancelUpdates();
    } catch (const std::exception &ex) {
        // Pending changes are dropped so that a later run does not send them, and the form stays
        // open, unlike after a save that merely returned false.
        CDSRelacAutomatico->cancelUpdates();
        trataExcecaoGlobal(this, ex);
        return;
    }
    if (ok)
        showMessage(Atencao, QStringLiteral("Correlação Efetuada com Sucesso. O Sistema irá fechar a janela!"),
                    MessageIcon::Information);
    else
        showMessage(Atencao, QStringLiteral("Ocorreu erro ao gravar na base de dados!"), MessageIcon::Error);
    BtncancelarClick();
}

// A transaction still open on the shared connection is rolled back before closing, so it does not
// outlive the form. The base class is named in the call because plain reject() would come back
// here without end.
void TFM9::BtncancelarClick()
{
    if (dm->Conexao->inTransaction())
        dm->Conexao->rollback();
    QDialog::reject();
}

// Escape and the window's close button arrive here in Qt, so they take the same path as the
// button.
void TFM9::reject()
{
    BtncancelarClick();
}

// F2 is consumed, so the grid does not also take it as its edit key. A key release is passed on
// after the description is refreshed; by then an arrow key has already moved the row.
bool TFM9::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == DBGrid4 && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(evento)->key() == Qt::Key_F2) {
        DBGrid4KeyDown();
        return true;
    }
    if (objeto == DBGrid4 && evento->type() == QEvent::KeyRelease)
        DBGrid4KeyUp();
    return QDialog::eventFilter(objeto, evento);
}

} // namespace kvo
