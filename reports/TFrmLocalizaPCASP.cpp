/*
 * Searches the chart of accounts and shows each account found with its balance, leaving the
 * dataset on the row the user confirms. Procurar is the centre: it turns the search fields into
 * one query, loads cdsPlano and reapplies the local filter for user-added accounts. Showing the
 * dialog, the search button, the system list, the entity edit and the Enter key all lead to it.
 * The grid, its cell painter and the function memo read that same dataset, so they follow its rows
 * and its current record. A caller that sets editcodigo must do so before exec, because the first
 * search runs on show and then clears the edit.
 */
#include "reports/TFrmLocalizaPCASP.h"

#include "core/FiltrosSql.h"
#include "core/Messages.h"
#include "core/Sessao.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "coreui/GradePesquisa.h"
#include "coreui/ResultadoModal.h"
#include "coreui/TFrmPesquisaEmpresa.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvo {

namespace {

QString texto(const char *s)
{
    return QString::fromUtf8(s);
}

// Synthetic accounts and the selection, over the lookup grids' own painting.
class PinturaPlano : public PinturaGradePesquisa
{
public:
    // The dataset is borrowed, not owned, and must outlive the painting; here it and the grid
    // belong to the same dialog.
    PinturaPlano(data::ClientDataSet *plano, QObject *pai)
        : PinturaGradePesquisa(pai)
        , m_plano(plano)
    {}
    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The grid row is used directly as the dataset row. A dataset without a TIPO field gives a
        // negative index, and the cell is then painted as an ordinary account.
        const int tipo = m_plano->fieldIndex(QStringLiteral("TIPO"));
        const bool sintetica = tipo >= 0 && m_plano->valueAt(index.row(), tipo).toString().trimmed().toUpper() == u"S";
        const auto cores = TFrmLocalizaPCASP::coresCelula(sintetica, option.state & QStyle::State_Selected,
                                                          option.state & QStyle::State_HasFocus);
        if (!cores.fundo.isValid())
            return PinturaGradePesquisa::paint(painter, option, index);
        // The option is const, so the changes go into a copy. The background is filled first, and
        // the style then draws the content over it.
        QStyleOptionViewItem o(option);
        initStyleOption(&o, index);
        painter->fillRect(o.rect, cores.fundo);
        // With these flags left in, the style would paint its own selection and focus over the
        // fill.
        o.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus);
        o.backgroundBrush = Qt::NoBrush;
        // The style picks the palette group from the enabled and active state, so the text colour
        // is set in all three to stay the same when the window loses focus.
        for (QPalette::ColorGroup g : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
            o.palette.setColor(g, QPalette::Text, cores.texto);
            o.palette.setColor(g, QPalette::WindowText, cores.texto);
        }
        const QWidget *w = o.widget;
        (w ? w->style() : QApplication::style())->drawControl(QStyle::CE_ItemViewItem, &o, painter, w);
    }

private:
    data::ClientDataSet *m_plano;
};

} // namespace

TFrmLocalizaPCASP::Cores TFrmLocalizaPCASP::coresCelula(bool sintetica, bool selecionada, bool focada)
{
    // Inequality of the two flags means exactly one is set. A cell both selected and focused fails
    // the test and keeps the synthetic or default colours, while a synthetic cell that is only
    // selected turns white on blue, since this case comes first.
    if (selecionada != focada)
        return {Qt::white, QColor(0, 64, 128)};
    if (sintetica)
        return {Qt::red, QColor(217, 236, 236)};
    // A default QColor is invalid, which sends paint back to the inherited painting.
    return {};
}

TFrmLocalizaPCASP::TFrmLocalizaPCASP(QWidget *parent)
    : DialogoPesquisa(parent)
{
    setObjectName(QStringLiteral("FrmLocalizaPCASP"));
    setWindowTitle(QStringLiteral("Pesquisar Conta do Plano"));
    resize(980, 560);

    cdsPlano = new data::ClientDataSet(this);
    cdsPlano->setObjectName(QStringLiteral("cdsPlano"));
    cdsPlano->setConnection(dm->Conexao);

    auto *titulo = new QLabel(QStringLiteral("   LOCALIZA PLANO DE CONTAS"), this);
    titulo->setObjectName(QStringLiteral("PnTitulo"));
    QFont negrito = titulo->font();
    negrito.setBold(true);
    titulo->setFont(negrito);
    titulo->setFrameShape(QFrame::Panel);

    auto *localizar = new QGroupBox(QStringLiteral("LOCALIZAR POR"), this);
    auto *g = new QGridLayout(localizar);
    editcodigo = new QLineEdit(localizar);
    editcodigo->setObjectName(QStringLiteral("editcodigo"));
    // Every digit optional, so that a prefix can be typed.
    editcodigo->setInputMask(QStringLiteral("0.0.0.0.0.00.00.00.00.00.00;_"));
    Editnome = new QLineEdit(localizar);
    Editnome->setObjectName(QStringLiteral("Editnome"));
    cbsistema = new QComboBox(localizar);
    cbsistema->setObjectName(QStringLiteral("cbsistema"));
    chusuario = new QCheckBox(texto("Filtrar contas inseridas pelo usuário"), localizar);
    chusuario->setObjectName(QStringLiteral("chusuario"));
    editempresa = new QLineEdit(localizar);
    editempresa->setObjectName(QStringLiteral("editempresa"));
    editempresa->setMaxLength(9);
    spEmpresa = new QToolButton(localizar);
    spEmpresa->setObjectName(QStringLiteral("spEmpresa"));
    spEmpresa->setText(QStringLiteral("..."));
    spEmpresa->setToolTip(QStringLiteral("Consulta tabela de Entidades"));
    btnProcura = new QPushButton(QStringLiteral("&Procurar"), localizar);
    btnProcura->setObjectName(QStringLiteral("btnProcura"));
    g->addWidget(new QLabel(texto("Código"), localizar), 0, 0);
    g->addWidget(editcodigo, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("OU"), localizar), 1, 1);
    g->addWidget(new QLabel(texto("Descrição"), localizar), 0, 2);
    g->addWidget(Editnome, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Sistema"), localizar), 0, 3);
    g->addWidget(cbsistema, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Entidade"), localizar), 0, 4);
    auto *he = new QHBoxLayout;
    he->addWidget(editempresa);
    he->addWidget(spEmpresa);
    g->addLayout(he, 1, 4);
    g->addWidget(btnProcura, 1, 5);
    g->addWidget(chusuario, 2, 0, 1, 3);
    g->setColumnStretch(2, 1);

    gridpesquisa = new GradePesquisa(this);
    gridpesquisa->setObjectName(QStringLiteral("gridpesquisa"));
    gridpesquisa->setDataSet(cdsPlano);
    gridpesquisa->setEnterEscolhe(true);
    gridpesquisa->defineColunas({{QStringLiteral("BALCO"), texto("Conta Contábil")},
                                 {QStringLiteral("TIPO"), QStringLiteral("Tipo")},
                                 {QStringLiteral("TITCO"), texto("Descrição")},
                                 {QStringLiteral("D_C"), QStringLiteral("D/C")},
                                 {QStringLiteral("IDENTIFICADOR_SUP_FINAN"), QStringLiteral("Identificador")},
                                 {QStringLiteral("GRUPO"), QStringLiteral("Grupo")},
                                 {QStringLiteral("ESPECIFIC"), QStringLiteral("Especific.")},
                                 {QStringLiteral("SALDO"), QStringLiteral("Saldo")}});
    // setItemDelegate does not take ownership, so the grid is given as the painter's parent and
    // deletes it.
    gridpesquisa->setItemDelegate(new PinturaPlano(cdsPlano, gridpesquisa));

    MemoFuncao = new QPlainTextEdit(this);
    MemoFuncao->setObjectName(QStringLiteral("MemoFuncao"));
    MemoFuncao->setReadOnly(true);
    MemoFuncao->setMaximumHeight(70);

    BtnOk = new QPushButton(QStringLiteral("&Confirmar"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancel = new QPushButton(QStringLiteral("Cancela&r"), this);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancel);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addWidget(localizar);
    layout->addWidget(gridpesquisa, 1);
    layout->addWidget(MemoFuncao);
    layout->addLayout(botoes);
    semBotaoPadrao();

    // These widgets send their keys through eventFilter first, which handles Enter and the arrows.
    for (QWidget *w : std::initializer_list<QWidget *>{editcodigo, Editnome, editempresa, cbsistema, chusuario})
        w->installEventFilter(this);
    connect(btnProcura, &QPushButton::clicked, this, [this] { protegido([this] { Procurar(); }); });
    // activated fires for a choice by the user and not for changes made in code, so filling the
    // list in showEvent starts no search.
    connect(cbsistema, &QComboBox::activated, this, [this] { protegido([this] { Procurar(); }); });
    // The box changes the filter on the rows already loaded; no new query is needed.
    connect(chusuario, &QCheckBox::toggled, this, [this] { aplicaFiltroUsuario(); });
    connect(editempresa, &QLineEdit::editingFinished, this, [this] { protegido([this] { editempresaExit(); }); });
    connect(spEmpresa, &QToolButton::clicked, this, [this] { spEmpresaClick(); });
    connect(BtnOk, &QPushButton::clicked, this, &TFrmLocalizaPCASP::confirma);
    connect(BtnCancel, &QPushButton::clicked, this, &TFrmLocalizaPCASP::reject);
    connect(gridpesquisa, &GradePesquisa::escolhido, this, &TFrmLocalizaPCASP::confirma);
    // The memo shows the function of the current account and is blanked when the dataset is closed
    // or has no rows, where there is no record to read.
    connect(cdsPlano, &data::ClientDataSet::currentChanged, this, [this] {
        MemoFuncao->setPlainText(cdsPlano->isActive() && !cdsPlano->isEmpty()
                                     ? cdsPlano->fieldByName(QStringLiteral("FUNCAO")).asString()
                                     : QString());
    });
}

TFrmLocalizaPCASP::~TFrmLocalizaPCASP()
{
    // Closed while the child widgets still exist, since the lambda on currentChanged writes to
    // MemoFuncao.
    cdsPlano->close();
}

QString TFrmLocalizaPCASP::codigo() const
{
    QString r;
    for (QChar c : editcodigo->text())
        if (c.isDigit())
            r += c;
    return r;
}

// Builds two separate conditions: entidades limits the journal entries that are summed, and filtro
// limits the accounts that are listed. With no entity typed, MASTER gets no entity condition and
// the balances cover the whole journal.
void TFrmLocalizaPCASP::Procurar()
{
    // The balances cover only the entities the user may see.
    FiltroSql entidades;
    const QString empresa = editempresa->text().trimmed();
    if (!empresa.isEmpty()) {
        if (!dm->entidadesPermitidas().contains(empresa)) {
            // Closing the dataset removes the earlier result, so balances of another entity do not
            // remain on screen beside the refusal.
            cdsPlano->close();
            showMessage(texto("Atenção"), texto("O Usuário não tem permissão de acesso à entidade ") + empresa + u'!',
                        MessageIcon::Warning);
            return;
        }
        entidades = FiltroGrupoEntidades(QStringLiteral("UG"), {empresa.toInt()}, QStringLiteral("ug"));
    } else if (SessaoNomeUsuario != u"MASTER") {
        QVariantList codigos;
        for (const QString &e : dm->entidadesPermitidas())
            codigos << e.toInt();
        // A user with no permitted entities gets a condition that is false for each entry. An
        // empty condition would drop the WHERE and sum all entities instead.
        entidades = codigos.isEmpty() ? FiltroSql{QStringLiteral("1 = 0"), {}}
                                      : FiltroGrupoEntidades(QStringLiteral("UG"), codigos, QStringLiteral("ug"));
    }

    FiltroSql filtro;
    // Index 0 is the blank entry, meaning no system filter. Accounts without a group stay in the
    // list whichever system is chosen.
    if (cbsistema->currentIndex() > 0) {
        filtro.junta({QStringLiteral("(P.GRUPO IS NULL OR P.GRUPO = '' OR P.GRUPO = :SISTEMA)"),
                      {{QStringLiteral("SISTEMA"), cbsistema->currentText()}}});
    }
    // A refused description returns before the dataset is touched, so the previous list stays.
    if (!aceitaTextoPesquisa(Editnome->text()))
        return;
    if (!Editnome->text().trimmed().isEmpty())
        filtro.junta(MontaFiltroLike(QStringLiteral("P.TITCO"), Editnome->text(), QStringLiteral("nome")));
    const QString prefixo = codigo();
    if (!prefixo.isEmpty())
        filtro.junta({QStringLiteral("P.BALCO STARTING WITH :CODIGO"), {{QStringLiteral("CODIGO"), prefixo}}});

    // The entity condition sits inside the subquery and the join is a LEFT JOIN, so an account
    // without entries in those entities is still listed, with a null SALDO. Moving the condition
    // to the outer WHERE would drop such accounts. Debits of 150.00 and credits of 200.50 give
    // -50.50, and COALESCE counts a side with no values as 0.
    const QString sql =
        QStringLiteral("SELECT P.BALCO, P.TIPO, P.TITCO, P.D_C, P.GRUPO, P.ESPECIFIC, P.USUARIO, P.FUNCAO, "
                       "P.IDENTIFICADOR_SUP_FINAN, S.SALDO FROM CONPLA_KVO P LEFT JOIN (SELECT BALCO, "
                       "ROUND(COALESCE(SUM(DEBIT), 0) - COALESCE(SUM(CREDI), 0), 2) AS SALDO FROM CONDIA_KVO") +
        (entidades.vazio() ? QString() : QStringLiteral(" WHERE ") + entidades.condicao) +
        QStringLiteral(" GROUP BY BALCO) S ON S.BALCO = P.BALCO") +
        (filtro.vazio() ? QString() : QStringLiteral(" WHERE ") + filtro.condicao) +
        QStringLiteral(" ORDER BY P.BALCO");
    cdsPlano->close();
    cdsPlano->setCommandText(sql);
    // The parameters of the previous search are removed before binding, because the set of names
    // changes with the fields filled in. Both filters must be bound before open, as their
    // conditions are in the same statement.
    cdsPlano->params().clear();
    entidades.vincula(cdsPlano->params());
    filtro.vincula(cdsPlano->params());
    cdsPlano->open();
    aplicaFiltroUsuario();
    // The code serves one search: a later change of system or entity is not narrowed by the old
    // prefix, while the other fields keep their values.
    editcodigo->clear();
}

void TFrmLocalizaPCASP::aplicaFiltroUsuario()
{
    // The box can be toggled with no list loaded, for instance after a refused entity. The next
    // Procurar applies its state.
    if (!cdsPlano->isActive())
        return;
    // A filled USUARIO marks an account added by a user, so the query has to keep selecting that
    // column. The condition is set each time but takes effect only while the box is checked.
    cdsPlano->setFilter([](const data::ClientDataSet &d) {
        return !d.fieldByName(QStringLiteral("USUARIO")).asString().trimmed().isEmpty();
    });
    cdsPlano->setFiltered(chusuario->isChecked());
    // Going to the first row puts the current record on one that passes the filter.
    cdsPlano->first();
}

void TFrmLocalizaPCASP::editempresaExit()
{
    const QString t = editempresa->text().trimmed();
    if (!t.isEmpty()) {
        bool numero = false;
        const int codigo = t.toInt(&numero);
        // Text that is not a number, such as 12a, makes numero false and skips the query; it is
        // treated like a code that no entity has.
        const bool existe = numero && dm->Conexao
                                              ->selectValue(QStringLiteral("SELECT COUNT(*) FROM TABEMPRESA "
                                                                           "WHERE EMPRESA = :E"),
                                                            data::Params{{QStringLiteral("E"), codigo}})
                                              .toInt() > 0;
        if (!existe)
            spEmpresaClick();
    }
    // Runs even if the lookup was cancelled or the edit is empty. Procurar then checks the
    // permission for whatever text remains.
    Procurar();
}

// Puts the chosen entity in the edit and starts no search itself, as setText does not emit
// editingFinished. editempresaExit calls Procurar after it.
void TFrmLocalizaPCASP::spEmpresaClick()
{
    TFrmPesquisaEmpresa pesquisa(this);
    if (pesquisa.exec() != mrOk || !pesquisa.cdsLocEmpresa->isActive() || pesquisa.cdsLocEmpresa->isEmpty())
        return;
    editempresa->setText(pesquisa.cdsLocEmpresa->fieldByName(QStringLiteral("EMPRESA")).asString());
    editempresa->setFocus();
}

void TFrmLocalizaPCASP::showEvent(QShowEvent *event)
{
    DialogoPesquisa::showEvent(event);
    // Spontaneous shows come from the window system, such as restoring a minimised window. Going
    // on would reset the system list and repeat the search.
    if (event->spontaneous())
        return;
    protegido([this] {
        cbsistema->clear();
        // The blank entry has to come first, because Procurar takes index 0 as no system.
        cbsistema->addItem(QString());
        data::ClientDataSet sistemas;
        sistemas.setConnection(dm->Conexao);
        sistemas.setCommandText(
            QStringLiteral("SELECT DISTINCT GRUPO FROM CONPLA_KVO WHERE GRUPO IS NOT NULL ORDER BY GRUPO"));
        sistemas.open();
        for (sistemas.first(); !sistemas.eof(); sistemas.next())
            cbsistema->addItem(sistemas.fieldByName(QStringLiteral("GRUPO")).asString().trimmed());
        // The prefix the caller typed is searched at once.
        Procurar();
    });
}

bool TFrmLocalizaPCASP::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent *>(event)->key();
        const bool busca = watched == editcodigo || watched == Editnome || watched == editempresa;
        if (busca && (tecla == Qt::Key_Return || tecla == Qt::Key_Enter)) {
            // Leaving the entity edit computes its balances.
            if (watched != editempresa)
                protegido([this] { Procurar(); });
            // For the entity edit, this move of focus is what emits editingFinished and so runs
            // editempresaExit. The key itself is consumed, so the line edit does not handle Enter
            // too and a second search is avoided.
            gridpesquisa->setFocus();
            return true;
        }
        // Down and Up move between the fields, except in the system list, which needs them to
        // change its own item.
        if (tecla == Qt::Key_Down && watched != cbsistema) {
            focusNextChild();
            return true;
        }
        if (tecla == Qt::Key_Up && watched != cbsistema) {
            focusPreviousChild();
            return true;
        }
    }
    return DialogoPesquisa::eventFilter(watched, event);
}

} // namespace kvo
