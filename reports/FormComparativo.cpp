/*
 * Builds the options form shared by comparative reports; a Comparativo value supplies the titles,
 * the table of fichas, the grouping fields and their maximum number. The constructor creates the
 * panels and fills the list of available fields, and the first show loads the ficha types from the
 * database. Grouping fields move between List_Origem and List_Destino, and each move also rewrites
 * the report title in edtit. filtroTipos and camposEscolhidos turn the state of the lists into a
 * filter and an ordered field list.
 */
#include "reports/FormComparativo.h"

#include "core/Messages.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "coreui/ResultadoModal.h"
#include "coreui/TFrmPesquisaVinculo.h"
#include "widgets/TEvDateEdit.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace kvo::gerencial {

namespace {

QString texto(const char *s)
{
    // The source literals are UTF-8, so accented captions go through this conversion instead of
    // being read as Latin-1.
    return QString::fromUtf8(s);
}

} // namespace

QGroupBox *painel(QWidget *pai, const QString &titulo)
{
    auto *g = new QGroupBox(titulo, pai);
    return g;
}

QLineEdit *edit(QWidget *pai, const QString &nome, int maximo)
{
    auto *e = new QLineEdit(pai);
    e->setObjectName(nome);
    // A maximum of zero or less sets no limit and leaves Qt's default length in place.
    if (maximo > 0)
        e->setMaxLength(maximo);
    return e;
}

namespace {

QPushButton *botao(QWidget *pai, const QString &nome, const QString &rotulo, const QString &dica)
{
    auto *b = new QPushButton(rotulo, pai);
    b->setObjectName(nome);
    b->setToolTip(dica);
    return b;
}

} // namespace

FormComparativo::FormComparativo(Comparativo comparativo, QWidget *parent)
    : FormGerencial(comparativo.titulo, true, parent)
    , m_comparativo(std::move(comparativo))
{
    // Refers to the member, not to the constructor parameter, which has been moved from by now.
    const Comparativo &c = m_comparativo;
    m_grade = new QGridLayout(areaOpcoes());
    auto *grade = m_grade;
    grade->setContentsMargins(0, 0, 0, 0);

    auto *tipo = painel(areaOpcoes(), QStringLiteral("Tipo Ficha"));
    ENS = new QListWidget(tipo);
    ENS->setObjectName(QStringLiteral("ENS"));
    (new QVBoxLayout(tipo))->addWidget(ENS);
    // Spans two rows, to stand beside both the funding sources panel and the application code
    // panel.
    grade->addWidget(tipo, 0, 0, 2, 1);

    auto *fontes = painel(areaOpcoes(), QStringLiteral("Fontes de Recurso"));
    auto *hf = new QHBoxLayout(fontes);
    EdFRC = editFonte(fontes, hf, QStringLiteral("Cód:"), QStringLiteral("EdFRC"), 4, QStringLiteral("FONCODIGO"),
                      QStringLiteral("FONCODIGODESC"), true);
    EdFRG = editFonte(fontes, hf, QStringLiteral("Gru:"), QStringLiteral("EdFRG"), 2, QStringLiteral("FONGRUPO"),
                      QStringLiteral("FONGRUPODESC"), true);
    Ediduso = editFonte(fontes, hf, QStringLiteral("Idu:"), QStringLiteral("Ediduso"), 1, QStringLiteral("FONINDUSO"),
                        QStringLiteral("DESCRICAO"), true);
    grade->addWidget(fontes, 0, 1);

    auto *aplicacao = painel(areaOpcoes(), texto("Código de Aplicação"));
    auto *ha = new QHBoxLayout(aplicacao);
    ha->addWidget(new QLabel(QStringLiteral("Grupo"), aplicacao));
    edVingrupo = edit(aplicacao, QStringLiteral("edVingrupo"), 3);
    ha->addWidget(edVingrupo);
    ha->addWidget(new QLabel(texto("Código"), aplicacao));
    EdVinCodigo = edit(aplicacao, QStringLiteral("EdVinCodigo"), 3);
    ha->addWidget(EdVinCodigo);
    auto *spVinculo = new QToolButton(aplicacao);
    spVinculo->setObjectName(QStringLiteral("spVinculo"));
    spVinculo->setText(QStringLiteral("..."));
    spVinculo->setToolTip(QStringLiteral("Consulta tabela de Vinculos"));
    ha->addWidget(spVinculo);
    navegacao(edVingrupo, true);
    navegacao(EdVinCodigo, true);
    connect(spVinculo, &QToolButton::clicked, this, &FormComparativo::pesquisaVinculo);
    // Runs when the field loses focus or Enter is pressed. A blank group is accepted without a
    // query; otherwise at least one VINGRUPO must start with the text, so "1" passes if a group
    // such as "110" exists. When nothing matches, the search dialog opens after the message.
    connect(edVingrupo, &QLineEdit::editingFinished, this, [this] {
        const QString g = edVingrupo->text().trimmed();
        if (g.isEmpty() || dm->Conexao
                                   ->selectValue(QStringLiteral("SELECT COUNT(*) FROM VINGRUPO WHERE VINGRUPO "
                                                                "STARTING WITH :G"),
                                                 data::Params{{QStringLiteral("G"), g}})
                                   .toInt() > 0)
            return;
        showMessage(texto("Atenção"), QStringLiteral("Não existem vinculos iniciando com ") + g);
        pesquisaVinculo();
    });
    // Checks the code together with the group, both as prefixes, so a code that exists only under
    // another group is refused. The local c hides the outer reference to the comparison inside
    // this lambda.
    connect(EdVinCodigo, &QLineEdit::editingFinished, this, [this] {
        const QString g = edVingrupo->text().trimmed();
        const QString c = EdVinCodigo->text().trimmed();
        if (c.isEmpty() || dm->Conexao
                                   ->selectValue(QStringLiteral("SELECT COUNT(*) FROM VINCODIGO WHERE VINGRUPO "
                                                                "STARTING WITH :G AND VINCODIGO STARTING WITH :C"),
                                                 data::Params{{QStringLiteral("G"), g}, {QStringLiteral("C"), c}})
                                   .toInt() > 0)
            return;
        showMessage(texto("Atenção"), texto("Não existem vinculos iniciando com grupo \"") + g +
                                          texto("\" and subgrupo iniciando com \"") + c + u'"');
        pesquisaVinculo();
    });
    grade->addWidget(aplicacao, 1, 1);

    auto *periodo = painel(areaOpcoes(), c.periodo);
    auto *hp = new QHBoxLayout(periodo);
    hp->addWidget(new QLabel(QStringLiteral("De"), periodo));
    DATAINICIAL = new TEvDateEdit(periodo);
    DATAINICIAL->setObjectName(QStringLiteral("DATAINICIAL"));
    hp->addWidget(DATAINICIAL);
    hp->addWidget(new QLabel(texto("Até"), periodo));
    DATAFINAL = new TEvDateEdit(periodo);
    DATAFINAL->setObjectName(QStringLiteral("DATAFINAL"));
    hp->addWidget(DATAFINAL);
    grade->addWidget(periodo, 2, 0);

    auto *agrupamento = painel(areaOpcoes(), QStringLiteral("Campos do Agrupamento"));
    auto *vg = new QVBoxLayout(agrupamento);
    auto *listas = new QHBoxLayout;
    List_Origem = new QListWidget(agrupamento);
    List_Origem->setObjectName(QStringLiteral("List_Origem"));
    List_Origem->setToolTip(texto("Disponíveis"));
    List_Destino = new QListWidget(agrupamento);
    List_Destino->setObjectName(QStringLiteral("List_Destino"));
    List_Destino->setToolTip(QStringLiteral("Selecionados"));
    List_Destino->setStyleSheet(QStringLiteral("QListWidget { color: white; background: blue; font-weight: bold; }"));
    auto *botoes = new QVBoxLayout;
    BtnIncluir = botao(agrupamento, QStringLiteral("BtnIncluir"), QStringLiteral(">"),
                       QStringLiteral("Incluir tabela selecionada"));
    BtnIncluirTodos = botao(agrupamento, QStringLiteral("BtnIncluirTodos"), QStringLiteral(">>"),
                            QStringLiteral("Incluir todas as tabelas"));
    BtnIncluirTodos->setEnabled(false);
    BtnRemover = botao(agrupamento, QStringLiteral("BtnRemover"), QStringLiteral("<"),
                       QStringLiteral("Remover tabela selecionada"));
    BtnRemoverTodos = botao(agrupamento, QStringLiteral("BtnRemoverTodos"), QStringLiteral("<<"),
                            QStringLiteral("Remover todas as tabelas"));
    for (auto *b : {BtnIncluir, BtnIncluirTodos, BtnRemover, BtnRemoverTodos})
        botoes->addWidget(b);
    listas->addWidget(List_Origem);
    listas->addLayout(botoes);
    listas->addWidget(List_Destino);
    vg->addLayout(listas);
    // The number shown is the same c.maximo that incluiCampo enforces, so the note and the limit
    // cannot drift apart.
    vg->addWidget(new QLabel(texto("*Obs:    É permitido selecionar até ") + QString::number(c.maximo) +
                                 texto(" campos de agrupamento."),
                             agrupamento));
    vg->addWidget(new QLabel(
        texto("**Obs:  A descrição do agrupamento é conforme a descrição do último campo selecionado."), agrupamento));
    grade->addWidget(agrupamento, 3, 0, 1, 2);
    connect(BtnIncluir, &QPushButton::clicked, this, &FormComparativo::incluiCampo);
    connect(BtnRemover, &QPushButton::clicked, this, &FormComparativo::removeCampo);
    connect(BtnRemoverTodos, &QPushButton::clicked, this, &FormComparativo::removeTodos);

    auto *titulo = painel(areaOpcoes(), texto("Título do relatório"));
    edtit = edit(titulo, QStringLiteral("edtit"));
    (new QHBoxLayout(titulo))->addWidget(edtit);
    grade->addWidget(titulo, 4, 0);

    for (const QString &campo : c.campos)
        List_Origem->addItem(campo);
    // Sorted once after filling; the remove methods sort again because they append the returned
    // fields at the end.
    List_Origem->sortItems();
}

FormComparativo::~FormComparativo() = default;

void FormComparativo::showEvent(QShowEvent *event)
{
    // The types are read at the first show, not in the constructor, and only once. Reading them
    // again would add every type a second time and leave the user's ticks on the older items.
    if (!m_tiposLidos) {
        m_tiposLidos = true;
        data::ClientDataSet tipos;
        tipos.setConnection(dm->Conexao);
        tipos.setCommandText(QStringLiteral("SELECT DISTINCT TIPO FROM ") + m_comparativo.tabelaFichas +
                             QStringLiteral(" ORDER BY TIPO"));
        tipos.open();
        for (tipos.first(); !tipos.eof(); tipos.next()) {
            // Passing ENS as the parent both appends the item and makes the list its owner, so it
            // needs no delete here.
            auto *item = new QListWidgetItem(tipos.fieldByName(QStringLiteral("TIPO")).asString(), ENS);
            item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
            item->setCheckState(Qt::Unchecked);
        }
    }
    // The base class handles the event last, when the type list is already filled.
    FormGerencial::showEvent(event);
}

FiltroSql FormComparativo::filtroTipos() const
{
    // Every type is passed with its check state, not just the ticked ones, and FiltroCheckListBox
    // builds the condition from the whole set. The condition names B.TIPO, so the query that uses
    // it needs the alias B for the table holding TIPO.
    QList<ItemMarcado> tipos;
    for (int i = 0; i < ENS->count(); ++i)
        tipos.append({ENS->item(i)->text(), ENS->item(i)->checkState() == Qt::Checked});
    return FiltroCheckListBox(tipos, QStringLiteral("B.TIPO"), QStringLiteral("ens"));
}

QStringList FormComparativo::camposEscolhidos() const
{
    // The order of the list is the order in which the user included the fields, since incluiCampo
    // appends at the end and this list is never sorted.
    QStringList r;
    for (int i = 0; i < List_Destino->count(); ++i)
        r << List_Destino->item(i)->text();
    return r;
}

void FormComparativo::incluiCampo()
{
    if (List_Origem->count() == 0)
        return;
    // With a maximum of 3, the third field is still accepted because the count is 2 at this test;
    // a fourth is refused with the message and both lists stay as they are.
    if (List_Destino->count() >= m_comparativo.maximo) {
        showMessage(texto("Atenção"), texto("Quantidade máxima de campos para agrupamento já atingida!"));
        return;
    }
    List_Origem->setSortingEnabled(false);
    // Without a selection the first field is taken, so currentItem is not null in the lines below.
    if (!List_Origem->currentItem())
        List_Origem->setCurrentRow(0);
    // The text is copied before the item is deleted, because the destination list and the title
    // both need it.
    const QString item = List_Origem->currentItem()->text();
    List_Destino->addItem(item);
    // The title names the field just added, which is also the last one in the list.
    edtit->setText(m_comparativo.porItem + item);
    // takeItem only detaches the item and hands its ownership to the caller, so it has to be
    // deleted here.
    delete List_Origem->takeItem(List_Origem->currentRow());
}

void FormComparativo::removeCampo()
{
    if (List_Destino->count() == 0)
        return;
    if (!List_Destino->currentItem())
        List_Destino->setCurrentRow(0);
    // A new item is made from the text while the old one still exists; the next line destroys the
    // old one.
    List_Origem->addItem(List_Destino->currentItem()->text());
    delete List_Destino->takeItem(List_Destino->currentRow());
    if (List_Destino->count() == 0) {
        edtit->setText(m_comparativo.semCampos);
    } else {
        // The title must name the last remaining field, whichever one was removed. With A, B and C
        // chosen, removing B selects C and puts C in the title; removing C selects B.
        List_Destino->setCurrentRow(List_Destino->count() - 1);
        edtit->setText(m_comparativo.porRestante + List_Destino->currentItem()->text());
    }
    List_Origem->sortItems();
}

void FormComparativo::removeTodos()
{
    if (List_Destino->count() == 0)
        return;
    // Always takes row 0, because the remaining rows move up after each removal. The item object
    // itself passes to the other list, which becomes its owner, so nothing is deleted here.
    while (List_Destino->count() > 0)
        List_Origem->addItem(List_Destino->takeItem(0));
    edtit->setText(m_comparativo.semCampos);
    List_Origem->sortItems();
}

void FormComparativo::pesquisaVinculo()
{
    TFrmPesquisaVinculo pesquisa(this);
    // Leaves both fields untouched when the user cancels or when there is no current row to read
    // from.
    if (pesquisa.exec() != mrOk || !pesquisa.cdsLocVinculo->isActive() || pesquisa.cdsLocVinculo->isEmpty())
        return;
    // setText does not raise editingFinished, so filling the fields here does not start the prefix
    // checks or reopen this dialog. The values are read while the search dialog, and with it its
    // dataset, still exists.
    edVingrupo->setText(pesquisa.cdsLocVinculo->fieldByName(QStringLiteral("VINGRUPO")).asString());
    EdVinCodigo->setText(pesquisa.cdsLocVinculo->fieldByName(QStringLiteral("VINCODIGO")).asString());
    // Focus returns to the group field, so the user can go on from there; leaving it runs the
    // group check on the chosen value.
    edVingrupo->setFocus();
}

} // namespace kvo::gerencial
