/*
 * Builds and runs a search over a table that the caller describes through a select text or through
 * MostraCampos, TABELA and CAMPO. Pesquisar fills in whichever of these are blank, splits the
 * table part into tables and condition, adds the typed text as a filter and reopens query1 with
 * the new statement. The splitting rests on a small scanner that finds keywords of the outer
 * statement and passes over those in quotes, comments and subqueries. Names that were worked out
 * once stay in the public fields, so later searches reuse them, and the caller should set its own
 * before the first search.
 */
#include "coreui/Tfrmpesquisa.h"

#include "core/FiltrosSql.h"
#include "core/Formatacao.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Params.h"
#include "coreui/GradePesquisa.h"
#include "widgets/ComponentTag.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kvo {

namespace {

// The underscore and the dollar sign count as parts of a name, so the FROM in DATA_FROM is not
// taken for a keyword.
bool ehLetraDePalavra(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c == u'$';
}

// Position of a keyword of the statement itself: outside quotes,
// parentheses and comments, as a whole word. -1 when absent.
qsizetype palavraChave(const QString &sql, QStringView palavra, qsizetype inicio = 0)
{
    // The scan starts with no open quote or parenthesis, so inicio must be a position outside
    // both.
    int nivel = 0;
    QChar aspas;
    for (qsizetype i = inicio; i < sql.size(); ++i) {
        const QChar c = sql[i];
        // Inside quotes only the same quote character ends the text. A doubled quote closes and
        // reopens it at once, which leaves the scan in the right state.
        if (!aspas.isNull()) {
            if (c == aspas)
                aspas = QChar();
            continue;
        }
        if (c == u'\'' || c == u'"') {
            aspas = c;
        } else if (c == u'(') {
            ++nivel;
        } else if (c == u')') {
            // The level stops at 0, so a stray closing parenthesis does not hide the keywords
            // after it.
            nivel = qMax(0, nivel - 1);
        } else if (c == u'-' && i + 1 < sql.size() && sql[i + 1] == u'-') {
            // The scan resumes after the line break. A comment that runs to the end of the text
            // leaves nothing to find.
            const qsizetype fim = sql.indexOf(u'\n', i);
            if (fim < 0)
                return -1;
            i = fim;
        } else if (c == u'/' && i + 1 < sql.size() && sql[i + 1] == u'*') {
            const qsizetype fim = sql.indexOf(QStringLiteral("*/"), i + 2);
            if (fim < 0)
                return -1;
            // This is the closing slash, and the loop's own step then moves past it.
            i = fim + 1;
        } else if (nivel == 0 && (i == 0 || !ehLetraDePalavra(sql[i - 1])) &&
                   QStringView(sql).mid(i, palavra.size()).compare(palavra, Qt::CaseInsensitive) == 0 &&
                   (i + palavra.size() >= sql.size() || !ehLetraDePalavra(sql[i + palavra.size()]))) {
            return i;
        }
    }
    return -1;
}

// The ORDER BY of the statement itself, -1 when there is none.
qsizetype ordemDaConsulta(const QString &sql)
{
    qsizetype i = palavraChave(sql, u"ORDER");
    while (i >= 0) {
        qsizetype j = i + 5;
        while (j < sql.size() && sql[j].isSpace())
            ++j;
        // At least one space must stand between the two words, and any number is accepted. An
        // ORDER without BY, such as a column of that name, is passed over and the scan goes on
        // behind it.
        if (j > i + 5 && QStringView(sql).mid(j, 2).compare(u"BY", Qt::CaseInsensitive) == 0)
            return i;
        i = palavraChave(sql, u"ORDER", i + 5);
    }
    return -1;
}

} // namespace

QString Tfrmpesquisa::tabelaDaConsulta(const QString &sql)
{
    // A FROM inside a parenthesised subquery of the column list is skipped. For "SELECT EMPRESA,
    // NOME FROM TABEMPRESA ORDER BY NOME" the result is "TABEMPRESA"; a WHERE, if present, stays
    // in the result for Pesquisar to split off.
    const qsizetype de = palavraChave(sql, u"FROM");
    if (de < 0)
        return QString();
    QString tabela = sql.mid(de + 4);
    if (!tabela.isEmpty() && tabela[0].isSpace())
        tabela.remove(0, 1);
    const qsizetype ordem = ordemDaConsulta(tabela);
    if (ordem >= 0)
        tabela.truncate(ordem);
    return tabela.trimmed();
}

Tfrmpesquisa::Tfrmpesquisa(QWidget *parent)
    : DialogoPesquisa(parent)
{
    setObjectName(QStringLiteral("frmpesquisa"));
    setWindowTitle(QStringLiteral("Pesquisa..."));
    resize(640, 420);

    query1 = new data::ClientDataSet(this);
    query1->setObjectName(QStringLiteral("query1"));
    query1->setConnection(dm->Conexao);
    // This select serves when the caller gives none: Pesquisar then takes TABEMPRESA as the table
    // and NOME as the column.
    query1->setCommandText(QStringLiteral("SELECT EMPRESA, NOME FROM TABEMPRESA ORDER BY NOME"));

    const QString dica = QStringLiteral("Digite ; (ponto e vírgula) antes de uma palavra para encontrá-la em qualquer "
                                        "parte do texto");
    Label1 = new QLabel(QStringLiteral("Texto a pesquisar (use ; antes de uma palavra para encontrá-la em qualquer "
                                       "parte do texto):"),
                        this);
    Label1->setObjectName(QStringLiteral("Label1"));
    EditPesquisa = new QLineEdit(this);
    EditPesquisa->setObjectName(QStringLiteral("EditPesquisa"));
    EditPesquisa->setToolTip(dica);
    Label1->setBuddy(EditPesquisa);
    BtnPesquisar = new QPushButton(QStringLiteral("&Pesquisar"), this);
    BtnPesquisar->setObjectName(QStringLiteral("BtnPesquisar"));

    DBGrid1 = new GradePesquisa(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(query1);
    DBGrid1->setEnterEscolhe(true);
    DBGrid1->setTituloOrdena(true);

    BtnOk = new QPushButton(QStringLiteral("&Ok"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancela = new QPushButton(QStringLiteral("&Cancela"), this);
    BtnCancela->setObjectName(QStringLiteral("BtnCancela"));

    auto *busca = new QHBoxLayout;
    busca->addWidget(EditPesquisa, 1);
    busca->addWidget(BtnPesquisar);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancela);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(busca);
    layout->addWidget(DBGrid1);
    layout->addLayout(botoes);
    semBotaoPadrao();

    auto pesquisa = [this] { protegido([this] { Pesquisar(); }); };
    connect(BtnPesquisar, &QPushButton::clicked, this, pesquisa);
    connect(EditPesquisa, &QLineEdit::returnPressed, this, pesquisa);
    connect(BtnOk, &QPushButton::clicked, this, &Tfrmpesquisa::confirma);
    connect(BtnCancela, &QPushButton::clicked, this, &Tfrmpesquisa::reject);
    connect(DBGrid1, &GradePesquisa::escolhido, this, &Tfrmpesquisa::confirma);
}

Tfrmpesquisa::~Tfrmpesquisa()
{
    query1->close();
}

void Tfrmpesquisa::Pesquisar()
{
    if (MostraCampos.trimmed().isEmpty())
        MostraCampos = QStringLiteral(" * ");
    // This must come before query1 receives the generated statement, because the table is read
    // from the caller's text.
    if (TABELA.trimmed().isEmpty())
        TABELA = tabelaDaConsulta(query1->commandText());
    if (CAMPO.trimmed().isEmpty()) {
        // The column is learnt from the caller's select.
        query1->open();
        for (const QString &nome : query1->fieldNames()) {
            const QString n = nome.toUpper();
            if (n.contains(QStringLiteral("NOME")) || n.contains(QStringLiteral("DESC"))) {
                CAMPO = nome;
                break;
            }
        }
    }

    // A table part given with its own ORDER BY or WHERE: the search orders by
    // its column and adds its condition to the caller's.
    QString tabela = TABELA;
    const qsizetype ordem = ordemDaConsulta(tabela);
    if (ordem >= 0)
        tabela.truncate(ordem);
    FiltroSql filtro;
    const qsizetype onde = palavraChave(tabela, u"WHERE");
    if (onde >= 0) {
        // The parentheses keep an OR in the caller's condition together when the search condition
        // is added. "CLIENTES WHERE A = 1 OR B = 2" gives the condition "(A = 1 OR B = 2)" and
        // leaves "CLIENTES" as the table.
        filtro.condicao = QStringLiteral("(") + tabela.mid(onde + 5).trimmed() + u')';
        tabela.truncate(onde);
    }
    const QString texto = EditPesquisa->text().trimmed();
    const QString campo = CAMPO.trimmed();
    if (!texto.isEmpty() && !campo.isEmpty()) {
        // The column's length, once the list was read.
        const data::Field *coluna = query1->isActive() ? query1->findField(campo.section(u'.', -1)) : nullptr;
        if (!aceitaTextoPesquisa(texto, coluna && data::isTextType(coluna->dataType()) ? coluna->size() : 0))
            return;
        filtro.junta(MontaFiltroLike(campo, Maiusculas(texto)));
    }

    QString sql = QStringLiteral("select ") + MostraCampos + QStringLiteral(" from ") + tabela.trimmed();
    if (!filtro.vazio())
        sql += QStringLiteral(" where ") + filtro.condicao;
    if (!campo.isEmpty())
        sql += QStringLiteral(" order by ") + campo;
    // The caller's values are saved once, before the first search adds its own. Each search then
    // starts from this copy, so values of an earlier search text do not pile up. Values the caller
    // binds after the first search are not picked up.
    if (!m_parametrosGuardados) {
        m_parametrosChamador = query1->params();
        m_parametrosGuardados = true;
    }
    query1->close();
    query1->setCommandText(sql);
    // The caller's values go back first, since its condition may still name them, and the filter's
    // values are added before the query opens.
    query1->params() = m_parametrosChamador;
    filtro.vincula(query1->params());
    query1->open();
    DBGrid1->setFocus();
}

void Tfrmpesquisa::showEvent(QShowEvent *event)
{
    DialogoPesquisa::showEvent(event);
    // A show event from the window system, such as restoring the window, must not repeat the
    // search and lose the current row.
    if (event->spontaneous())
        return;
    if (MostraCampos.trimmed().isEmpty())
        MostraCampos = QStringLiteral(" * ");
    if (tag(this) == 8)
        protegido([this] { Pesquisar(); });
}

} // namespace kvo
