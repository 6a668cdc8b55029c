/*
 * Turns the scope, period and source codes typed on an option form into bound SQL conditions or
 * into a Portuguese refusal text, and supplies the dialog, page header and layout that go with
 * them. Checks report a problem by returning text, and an empty text means the print may go on.
 * The scope travels from the radio buttons through escolha() into the permission check, the entity
 * condition and the header code. Queries run on the shared connection dm->Conexao, so dm must
 * exist before a check or a lookup is used, while dmRelatorios may be null and is tested first.
 * Report subclasses provide imprime() and abreLayout(), which the form's buttons call.
 */
#include "reports/MoldeGerencial.h"

#include "core/Messages.h"
#include "core/Sessao.h"
#include "core/Tdm.h"
#include "core/Versao.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "coreui/ResultadoModal.h"
#include "coreui/TFLocalizaEmpGrupo.h"
#include "coreui/TFrmPesquisaEmpresa.h"
#include "coreui/Tfrmpesquisa.h"
#include "reports/comum/TdmRelatorios.h"
#include "reports/engine/PrintContext.h"
#include "reports/engine/Report.h"
#include "reports/engine/preview/ConfiguraRelatorio.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QFrame>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpressionValidator>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

// Q_INIT_RESOURCE declares a function at the point of use, so it cannot be expanded inside a
// namespace. That is why this wrapper stands at global scope, ahead of kvo.
static void iniciaLayoutsGerenciais()
{
    Q_INIT_RESOURCE(reports_layouts);
}

namespace kvo {

namespace gerencial {

namespace {

QString texto(const char *s)
{
    return QString::fromUtf8(s);
}

// The one row's value of a query of the main connection, as text.
QString valorDe(const QString &sql, const QString &parametro, const QVariant &valor)
{
    return dm->Conexao->selectValue(sql, data::Params{{parametro, valor}}).toString();
}

// Guards the toInt() calls below. Only the ASCII digits count, so "12" passes while "", "-1" and
// "1 2" fail. The length is not limited: toInt() gives 0 for a number beyond the int range.
bool soDigitos(const QString &t)
{
    if (t.isEmpty())
        return false;
    for (QChar c : t)
        if (c < u'0' || c > u'9')
            return false;
    return true;
}

} // namespace

// Works on the trimmed texts and looks only at the one that belongs to the chosen scope, so a
// leftover group code does not matter when Entidade is selected. The blank test comes before the
// list test so that the user is told to fill in the field rather than that access is denied.
QString VerificaPermissaoEscopo(const EscolhaEscopo &escolha)
{
    const QString empresa = escolha.empresa.trimmed();
    const QString grupo = escolha.grupo.trimmed();
    switch (escolha.escopo) {
    case Consolidado:
        if (!dm->permissaoConsolidado())
            return texto("O Usuário não tem permissão de acesso a todas as unidades!");
        return QString();
    case Entidade:
        if (empresa.isEmpty())
            return texto("Empresa deve ser informada!");
        if (!dm->entidadesPermitidas().contains(empresa))
            return texto("O Usuário não tem permissão de acesso à entidade ") + escolha.empresa + u'!';
        return QString();
    case Grupo:
        if (grupo.isEmpty())
            return texto("Grupo de Entidade deve ser informado!");
        if (!dm->grupoEntPermitidas().contains(grupo))
            return texto("O Usuário não tem permissão de acesso a uma ou mais entidades do grupo ") + escolha.grupo +
                   u'!';
        return QString();
    default:
        // Reached for a value outside the enum, such as the -1 that QButtonGroup::checkedId()
        // gives when no button is checked.
        return texto("Escolha Consolidado, Entidade ou Grupo!");
    }
}

// Leaves both the condition and the refusal empty for Consolidado, which means no restriction by
// entity. The same result comes out for a value outside the enum; such a value is refused in
// VerificaPermissaoEscopo, not here. Callers have to read recusa before using filtro, because a
// refused scope also carries an empty condition.
CondicaoEscopo FiltroEntidade(const EscolhaEscopo &escolha, const QString &coluna)
{
    CondicaoEscopo r;
    const QString empresa = escolha.empresa.trimmed();
    const QString grupo = escolha.grupo.trimmed();
    if (escolha.escopo == Entidade) {
        if (empresa.isEmpty()) {
            r.recusa = texto("Empresa deve ser informada!");
            return r;
        }
        // The digit test comes first and short-circuits, so text that is not a number never
        // reaches the database and is reported as an entity that was not found.
        const bool existe = soDigitos(empresa) &&
                            dm->Conexao
                                    ->selectValue(QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA WHERE EMPRESA = :E"),
                                                  data::Params{{QStringLiteral("E"), empresa.toInt()}})
                                    .toInt() > 0;
        if (!existe) {
            r.recusa = texto("Entidade ") + empresa + texto(" não encontrada!");
            return r;
        }
        // With coluna "B.EMPRESA" and the text " 12 " this gives "B.EMPRESA = :escopo0" with
        // escopo0 bound to the integer 12. The column goes into the SQL as it stands, so it must
        // come from the program and not from typed text.
        r.filtro.condicao = coluna + QStringLiteral(" = :escopo0");
        r.filtro.parametros.append({QStringLiteral("escopo0"), empresa.toInt()});
    } else if (escolha.escopo == Grupo) {
        if (grupo.isEmpty()) {
            r.recusa = texto("Grupo de Entidade deve ser informado!");
            return r;
        }
        QVariantList entidades;
        // A group text with other characters skips the query and leaves the list empty, so it ends
        // in the same refusal as a group without members.
        if (soDigitos(grupo)) {
            data::ClientDataSet membros;
            membros.setConnection(dm->Conexao);
            membros.setCommandText(QStringLiteral("SELECT EMPRESA FROM TABEMPREL WHERE GRUPO = :G ORDER BY EMPRESA"));
            membros.params().set(QStringLiteral("G"), grupo.toInt());
            membros.open();
            for (membros.first(); !membros.eof(); membros.next())
                entidades << membros.fieldByName(QStringLiteral("EMPRESA")).asInteger();
        }
        if (entidades.isEmpty()) {
            // Never widened to the consolidated scope.
            r.recusa = texto("Nenhuma Empresa foi Encontrada Nesse Grupo!");
            return r;
        }
        r.filtro = FiltroGrupoEntidades(coluna, entidades, QStringLiteral("escopo"));
    }
    return r;
}

// toInt() also gives 0 for text that is not a number, so such an entity gets the same header code
// as the consolidated scope.
int CodigoCabecalho(const EscolhaEscopo &escolha)
{
    return escolha.escopo == Entidade ? escolha.empresa.trimmed().toInt() : 0;
}

// Both dates must be real calendar dates in the full pattern: "31/02/2024" and a half-filled mask
// are refused. A single day is a valid period, since only inicio > fim is rejected. The first
// problem found is the one reported, and the dates are returned even then, possibly invalid, so
// recusa has to be read first.
Periodo VerificaPeriodo(const QString &inicial, const QString &final)
{
    Periodo p;
    p.inicio = QDate::fromString(inicial.trimmed(), QStringLiteral("dd/MM/yyyy"));
    p.fim = QDate::fromString(final.trimmed(), QStringLiteral("dd/MM/yyyy"));
    if (!p.inicio.isValid())
        p.recusa = texto("Informe uma data inicial válida!");
    else if (!p.fim.isValid())
        p.recusa = texto("Informe uma data final válida!");
    else if (p.inicio > p.fim)
        p.recusa = texto("A data inicial deve ser anterior ou igual à data final!");
    return p;
}

// Runs the checks that need no database first and stops at the first refusal. When it stops early,
// entidades keeps its default empty condition, which restricts nothing, so a caller must not build
// a query from it while recusa is filled. User rights are not part of this check.
ChecagemComparativo VerificaComparativo(const QStringList &campos, const QString &inicial, const QString &final,
                                        const EscolhaEscopo &escopo, const QString &coluna)
{
    ChecagemComparativo c;
    if (campos.isEmpty()) {
        c.recusa = texto("Necessário informar pelo menos um campo para o agrupamento!");
        return c;
    }
    c.periodo = VerificaPeriodo(inicial, final);
    c.recusa = c.periodo.recusa;
    if (c.recusa.isEmpty()) {
        c.entidades = FiltroEntidade(escopo, coluna);
        c.recusa = c.entidades.recusa;
    }
    return c;
}

void PreencheCabecalhoEntidade(report::Report &relatorio, int empresa)
{
    relatorio.setText(QStringLiteral("TITEMPRESA"), dm->Retorna_Entidade(QStringLiteral("NOME"), empresa));
    relatorio.setText(QStringLiteral("endereco_entidade"), dm->Retorna_Entidade(QStringLiteral("ENDERECO"), empresa));
    relatorio.setText(QStringLiteral("cnpj_entidade"), dm->Retorna_Entidade(QStringLiteral("CNPJ"), empresa));
}

// Reads the same row as the logo query in PreparaCabecalho, the lowest CODIGO; the two must keep
// the same order or the flag would belong to another logo. Any value but "S" after trimming hides
// the image.
bool MostraLogo()
{
    return dm->Conexao->selectValue(QStringLiteral("SELECT FIRST 1 MOSTRA FROM LOGO ORDER BY CODIGO"), {})
               .toString()
               .trimmed() == u"S";
}

void PreparaCabecalho(report::Report &relatorio, PipelinesCabecalho &pipelines, int empresa)
{
    // Both pipelines are emptied first, so a repeated call on the same struct still leaves exactly
    // one row in each.
    pipelines.logo.clear();
    pipelines.logo.addRow(
        {dm->Conexao->selectValue(QStringLiteral("SELECT FIRST 1 LOGO FROM LOGO ORDER BY CODIGO"), {})});
    pipelines.cliente.clear();
    pipelines.cliente.addRow({dm->Conexao->selectValue(QStringLiteral("SELECT FIRST 1 MEXER FROM CADCLI"), {})});
    for (report::Pipeline *p :
         {static_cast<report::Pipeline *>(&pipelines.logo), static_cast<report::Pipeline *>(&pipelines.cliente)}) {
        // Removing by name before adding keeps a second call, or a pipeline already registered
        // under that name, from leaving two entries. The report is handed the addresses of the
        // caller's struct members.
        relatorio.removePipeline(p->userName());
        relatorio.addPipeline(p);
    }
    relatorio.setVisible(QStringLiteral("ImgLogo"), MostraLogo());
    PreencheCabecalhoEntidade(relatorio, empresa);
    // The callback runs later, while pages print, so the entity code is captured by value; a
    // reference to the parameter would dangle by then.
    relatorio.setBeforePrint(QStringLiteral("Cabecalho"), [empresa](report::PrintContext &ctx) {
        ctx.setText(QStringLiteral("TITEMPRESA"), dm->Retorna_Entidade(QStringLiteral("NOME"), empresa));
        ctx.setText(QStringLiteral("endereco_entidade"), dm->Retorna_Entidade(QStringLiteral("ENDERECO"), empresa));
        ctx.setText(QStringLiteral("cnpj_entidade"), dm->Retorna_Entidade(QStringLiteral("CNPJ"), empresa));
    });
}

// The reset comes first so that a layout applied in an earlier run does not carry over when no
// stored default replaces it. Without dmRelatorios the built-in design is used and the result is
// true. Every outcome except Cancelada lets the print go on.
bool CarregaLayoutPadrao(const QString &chave, report::Report &relatorio)
{
    relatorio.resetLayout();
    return !dmRelatorios || dmRelatorios->CarregarLayoutPadrao(chave, relatorio) != TdmRelatorios::Carga::Cancelada;
}

report::Report LayoutGerencial(const QString &chave)
{
    // The resources must be registered before the path is opened. A chave of "Abc" is read from
    // ":/reports/layouts/Abc.xml".
    iniciaLayoutsGerenciais();
    return report::Report::fromResource(QStringLiteral(":/reports/layouts/") + chave + QStringLiteral(".xml"));
}

// Wraps the text and its value in a filter of their own and lets junta() merge it, so condition
// and parameter are added together. `nome` is written without the colon, as "escopo0" is for
// ":escopo0".
void JuntaCondicao(FiltroSql &filtro, const QString &condicao, const QString &nome, const QVariant &valor)
{
    FiltroSql f;
    f.condicao = condicao;
    f.parametros.append({nome, valor});
    filtro.junta(f);
}

// A blank value leaves the filter untouched, so an empty field on the form does not restrict the
// query. Other text is bound trimmed and as a string: " 12 " becomes "12".
void JuntaSePreenchido(FiltroSql &filtro, const QString &condicao, const QString &nome, const QString &valor)
{
    if (!valor.trimmed().isEmpty())
        JuntaCondicao(filtro, condicao, nome, valor.trimmed());
}

// "12.3 " becomes "12.3_", where "_" is the LIKE wildcard for one character; an underscore already
// in the text stays and acts the same way. An untouched mask such as "  .  " has no digit and
// gives an empty text instead of a pattern of wildcards. The parameter hides the helper texto()
// inside this function.
QString PadraoMascara(const QString &texto)
{
    if (std::none_of(texto.cbegin(), texto.cend(), [](QChar c) { return c.isDigit(); }))
        return QString();
    QString p = texto;
    return p.replace(u' ', u'_');
}

// ---------------------------------------------------------------------------

FormGerencial::FormGerencial(const QString &titulo, bool comEscopo, QWidget *parent)
    : QDialog(parent)
{
    auto *raiz = new QVBoxLayout(this);
    PnTitulo = new QLabel(titulo, this);
    PnTitulo->setObjectName(QStringLiteral("PnTitulo"));
    PnTitulo->setAlignment(Qt::AlignCenter);
    QFont f = PnTitulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 2);
    PnTitulo->setFont(f);
    PnTitulo->setFrameShape(QFrame::Panel);
    PnTitulo->setMargin(6); // the text never touches the frame
    raiz->addWidget(PnTitulo);

    m_opcoes = new QWidget(this);
    m_opcoes->setObjectName(QStringLiteral("AreaOpcoes"));
    raiz->addWidget(m_opcoes);
    // The position matters: montaEscopo() appends to the dialog's layout, so calling it here
    // places the scope panel between the options and the buttons. Without a scope its widget
    // pointers stay null, which escopo(), defineEscopo(), escolha() and showEvent() test for.
    if (comEscopo)
        montaEscopo(this);

    auto *botoes = new QHBoxLayout;
    BtnImprimir = new QPushButton(QStringLiteral("&Imprimir"), this);
    BtnImprimir->setObjectName(QStringLiteral("BtnImprimir"));
    BtnLayout = new QPushButton(QStringLiteral("&Layout "), this);
    BtnLayout->setObjectName(QStringLiteral("BtnLayout"));
    btncancel = new QPushButton(QStringLiteral("Cancela&r"), this);
    btncancel->setObjectName(QStringLiteral("btncancel"));
    botoes->addStretch();
    botoes->addWidget(BtnImprimir);
    botoes->addWidget(BtnLayout);
    botoes->addWidget(btncancel);
    raiz->addLayout(botoes);

    // imprime() and abreLayout() are pure virtual here; they are called only on a click, once the
    // derived form is fully constructed.
    connect(BtnImprimir, &QPushButton::clicked, this, [this] { imprime(); });
    connect(BtnLayout, &QPushButton::clicked, this, [this] { abreLayout(); });
    connect(btncancel, &QPushButton::clicked, this, [this] { done(mrCancel); });
}

FormGerencial::~FormGerencial() = default;

void FormGerencial::montaEscopo(QWidget *area)
{
    REntidade = new QGroupBox(texto("Consolidado ou filtrar Entidade/Grupo"), area);
    REntidade->setObjectName(QStringLiteral("REntidade"));
    QFont negrito = REntidade->font();
    negrito.setBold(true);
    REntidade->setFont(negrito);
    auto *v = new QVBoxLayout(REntidade);
    auto *itens = new QHBoxLayout;
    m_botoesEscopo = new QButtonGroup(REntidade);
    const QStringList legendas{QStringLiteral("Consolidado"), QStringLiteral("Entidade   "),
                               QStringLiteral("Grupo      ")};
    // The index doubles as the button id, and escopo() returns that id as the scope. The captions
    // must therefore stay in the order of the enum: 0 Consolidado, 1 Entidade, 2 Grupo.
    for (int i = 0; i < legendas.size(); ++i) {
        auto *b = new QRadioButton(legendas[i], REntidade);
        b->setObjectName(QStringLiteral("REntidade%1").arg(i));
        // Puts the dialog's own font back, since children would otherwise inherit the bold font of
        // the group box. The panels below do the same.
        b->setFont(font());
        m_botoesEscopo->addButton(b, i);
        itens->addWidget(b);
    }
    v->addLayout(itens);

    // Builds one code row (edit, lookup button, name label) and stores the widgets in the members
    // passed by reference. The row starts hidden, and defineEscopo() decides which of the two is
    // shown.
    auto painel = [&](const QString &nome, const QString &rotulo, QToolButton *&botao, const QString &nomeBotao,
                      const QString &dica, QLabel *&nomeLabel, const QString &nomeRotulo, QLineEdit *&edit,
                      const QString &nomeEdit) {
        auto *p = new QFrame(REntidade);
        p->setObjectName(nome);
        p->setFont(font());
        auto *h = new QHBoxLayout(p);
        h->setContentsMargins(0, 0, 0, 0);
        h->addWidget(new QLabel(rotulo, p));
        edit = new QLineEdit(p);
        edit->setObjectName(nomeEdit);
        edit->setMaximumWidth(80);
        h->addWidget(edit);
        botao = new QToolButton(p);
        botao->setObjectName(nomeBotao);
        botao->setText(QStringLiteral("..."));
        botao->setToolTip(dica);
        h->addWidget(botao);
        nomeLabel = new QLabel(QStringLiteral("???"), p);
        nomeLabel->setObjectName(nomeRotulo);
        h->addWidget(nomeLabel, 1);
        p->hide();
        v->addWidget(p);
        return p;
    };
    PAINELEMPRESA = painel(QStringLiteral("PAINELEMPRESA"), QStringLiteral("Entidade"), spEmpresa,
                           QStringLiteral("spEmpresa"), QStringLiteral("Consulta tabela de Entidades"), LABELEMPRESA,
                           QStringLiteral("LABELEMPRESA"), editempresa, QStringLiteral("editempresa"));
    PAINELGRUPO = painel(QStringLiteral("PAINELGRUPO"), QStringLiteral("Grupo de Entidade"), spGrupo,
                         QStringLiteral("spGrupo"), QStringLiteral("Consulta tabela de Grupo de Entidades"), LBLGRUPO,
                         QStringLiteral("LBLGRUPO"), edgrupo, QStringLiteral("edgrupo"));
    // The cast relies on the constructor having installed a QVBoxLayout on the dialog.
    static_cast<QVBoxLayout *>(layout())->addWidget(REntidade);

    navegacao(editempresa, true);
    navegacao(edgrupo, true);
    // idClicked is emitted for clicks and not for setChecked(), so defineEscopo() can check the
    // button itself without being called again.
    connect(m_botoesEscopo, &QButtonGroup::idClicked, this, [this](int id) { defineEscopo(id); });
    connect(editempresa, &QLineEdit::editingFinished, this, &FormGerencial::editempresaExit);
    connect(edgrupo, &QLineEdit::editingFinished, this, &FormGerencial::edgrupoExit);
    connect(spEmpresa, &QToolButton::clicked, this, &FormGerencial::spEmpresaClick);
    connect(spGrupo, &QToolButton::clicked, this, &FormGerencial::spGrupoClick);
    defineEscopo(Entidade);
}

// A form built without the scope panel counts as consolidated. With the panel, the result is the
// id of the checked button.
int FormGerencial::escopo() const
{
    return m_botoesEscopo ? m_botoesEscopo->checkedId() : Consolidado;
}

// An id without a button leaves the checked button as it was but hides both panels. Hiding a panel
// does not clear its edit, so the typed code is back when the user returns to that scope.
void FormGerencial::defineEscopo(int e)
{
    if (!m_botoesEscopo)
        return;
    if (auto *b = m_botoesEscopo->button(e))
        b->setChecked(true);
    PAINELEMPRESA->setVisible(e == Entidade);
    PAINELGRUPO->setVisible(e == Grupo);
}

// Copies both texts whatever the scope is, so the one for the hidden panel may hold an earlier
// entry. Consumers pick the field by `escopo`.
EscolhaEscopo FormGerencial::escolha() const
{
    EscolhaEscopo e;
    e.escopo = escopo();
    if (editempresa)
        e.empresa = editempresa->text();
    if (edgrupo)
        e.grupo = edgrupo->text();
    return e;
}

// Only refreshes the name beside the code; it neither refuses nor opens the lookup, unlike
// edgrupoExit(). Blank or non-numeric text clears the label without a query.
void FormGerencial::editempresaExit()
{
    const QString t = editempresa->text().trimmed();
    LABELEMPRESA->setText(soDigitos(t) ? valorDe(QStringLiteral("SELECT NOME FROM TABEMPRESA WHERE EMPRESA = :E"),
                                                 QStringLiteral("E"), t.toInt())
                                       : QString());
}

void FormGerencial::edgrupoExit()
{
    const QString t = edgrupo->text().trimmed();
    // An empty group is left alone so that the user can move past the field without the lookup
    // opening.
    if (t.isEmpty()) {
        LBLGRUPO->clear();
        return;
    }
    const QString nome = soDigitos(t) ? valorDe(QStringLiteral("SELECT DESCRICAO FROM TABEMPGRUPO WHERE GRUPO = :G"),
                                                QStringLiteral("G"), t.toInt())
                                      : QString();
    LBLGRUPO->setText(nome);
    // A blank name stands for an unknown code and opens the lookup. Cancelling it keeps the typed
    // code, which FiltroEntidade checks again.
    if (nome.isEmpty())
        spGrupoClick();
}

void FormGerencial::spEmpresaClick()
{
    TFrmPesquisaEmpresa pesquisa(this);
    // Nothing on the form changes unless the search was confirmed with a row to read; isActive()
    // is tested before isEmpty() and the field reads.
    if (pesquisa.exec() != mrOk || !pesquisa.cdsLocEmpresa->isActive() || pesquisa.cdsLocEmpresa->isEmpty())
        return;
    editempresa->setText(pesquisa.cdsLocEmpresa->fieldByName(QStringLiteral("EMPRESA")).asString());
    // Filled from the same row because setText() does not emit editingFinished, so
    // editempresaExit() does not run for the new code.
    LABELEMPRESA->setText(pesquisa.cdsLocEmpresa->fieldByName(QStringLiteral("NOME")).asString());
    if (editempresa->isEnabled())
        editempresa->setFocus();
}

void FormGerencial::spGrupoClick()
{
    TFLocalizaEmpGrupo pesquisa(this);
    if (pesquisa.exec() != mrOk || !pesquisa.cdsLocGrupo->isActive() || pesquisa.cdsLocGrupo->isEmpty())
        return;
    edgrupo->setText(pesquisa.cdsLocGrupo->fieldByName(QStringLiteral("GRUPO")).asString());
    LBLGRUPO->setText(pesquisa.cdsLocGrupo->fieldByName(QStringLiteral("DESCRICAO")).asString());
    if (edgrupo->isEnabled())
        edgrupo->setFocus();
}

void FormGerencial::recusa(const QString &mensagem)
{
    showMessage(QStringLiteral("Atenção"), mensagem, MessageIcon::Warning);
}

// The pattern accepts an empty text on purpose of the signal: QLineEdit holds back editingFinished
// while its validator finds the input unacceptable, and the exit handlers depend on it. The
// validator limits typing, not setText(), and belongs to the edit.
void FormGerencial::navegacao(QLineEdit *edit, bool digitos)
{
    edit->installEventFilter(this);
    if (digitos)
        edit->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), edit));
}

QLineEdit *FormGerencial::editFonte(QWidget *pai, QBoxLayout *linha, const QString &rotulo, const QString &nome,
                                    int maximo, const QString &tabela, const QString &campo, bool digitos)
{
    linha->addWidget(new QLabel(rotulo, pai));
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    e->setMaxLength(maximo);
    linha->addWidget(e);
    auto *b = new QToolButton(pai);
    b->setObjectName(QStringLiteral("sp") + nome);
    b->setText(QStringLiteral("..."));
    linha->addWidget(b);
    // Captures copies of the names and of the edit pointer, since it runs long after editFonte()
    // has returned. It serves both the button and the check on leaving the edit.
    auto pesquisa = [=, this] {
        Tfrmpesquisa p(this);
        p.TABELA = tabela;
        p.CAMPO = campo;
        if (p.exec() != mrOk || !p.query1->isActive() || p.query1->isEmpty())
            return;
        e->setText(p.query1->fieldByName(tabela).asString());
    };
    connect(b, &QToolButton::clicked, this, pesquisa);
    connect(e, &QLineEdit::editingFinished, this, [=] {
        const QString t = e->text().trimmed();
        if (t.isEmpty())
            return;
        // For tabela "FONTE" the query is "SELECT COUNT(*) FROM FONTE WHERE FONTE = :V". An
        // identifier cannot be bound, so tabela must be a name fixed by the program; the typed
        // code is bound as text.
        const int achados = dm->Conexao
                                ->selectValue(QStringLiteral("SELECT COUNT(*) FROM ") + tabela +
                                                  QStringLiteral(" WHERE ") + tabela + QStringLiteral(" = :V"),
                                              data::Params{{QStringLiteral("V"), t}})
                                .toInt();
        if (achados == 0)
            pesquisa();
    });
    navegacao(e, digitos);
    return e;
}

// Enter is consumed here, so the dialog does not see it and does not press its default button.
// Moving the focus makes the edit emit editingFinished, which is how Enter still leads to the name
// lookups. Keys sent to widgets other than line edits pass through.
bool FormGerencial::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && qobject_cast<QLineEdit *>(watched)) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        if (tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == Qt::Key_Down) {
            focusNextChild();
            return true;
        }
        if (tecla == Qt::Key_Up) {
            focusPreviousChild();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void FormGerencial::showEvent(QShowEvent *event)
{
    setWindowTitle(QStringLiteral("Contas (") + VersaoExecutavel(QString()) + u')');
    // The accounting product's one-entity mode, read by the main window.
    if (EntidadeUnica && REntidade) {
        // Applied on each show, so it replaces whatever entity was there before. editempresaExit()
        // is called by hand because setText() does not emit the signal that would fill in the
        // name.
        defineEscopo(Entidade);
        editempresa->setText(CodigoEntidadeUnica);
        editempresaExit();
    }
    QDialog::showEvent(event);
}

report::ReportOutcome ImprimeMontado(const QString &recusa, report::Report &relatorio, const QString &arquivoPdf,
                                     QWidget *parent)
{
    // Tells three cases apart: "" goes on to print, a message is shown and fails, and a text of
    // blanks such as " " fails without a warning. The failure carries the text unchanged in both
    // refusals.
    if (!recusa.isEmpty()) {
        if (!recusa.trimmed().isEmpty())
            showMessage(QStringLiteral("Atenção"), recusa, MessageIcon::Warning);
        return report::ReportOutcome::failure(recusa);
    }
    return ConfiguraRelatorio(relatorio, arquivoPdf, parent);
}

void AbreGerenciadorLayout(const QString &chave, report::Report &relatorio, report::TablePipeline &linhas,
                           PipelinesCabecalho &cabecalho)
{
    // The rows of an earlier print are dropped and the header is prepared for code 0, as no scope
    // is chosen here. Without dmRelatorios this preparation still happens but no manager opens.
    linhas.clear();
    PreparaCabecalho(relatorio, cabecalho, 0);
    if (dmRelatorios)
        dmRelatorios->AbrirGerenciadorLayout(chave, QString(), relatorio, relatorio);
}

} // namespace gerencial
} // namespace kvo
