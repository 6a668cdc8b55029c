/*
 * Looks up accounts in the DESCON table: a filter built from the session's entity and the three
 * edits fills cdsLocDescon, which the grid shows. When the program shows the dialog, Procurar runs
 * at once and the cursor then moves to the account held in UltimaContaPesquisada, so text placed
 * in the edits beforehand already narrows that first list. confirma stores the current account in
 * that variable, and since it is global, a later dialog object starts from it too. The dataset
 * belongs to the dialog, so the chosen row has to be read while the dialog object still exists.
 */
#include "coreui/TFrmpesqconta.h"

#include "core/FiltrosSql.h"
#include "core/Formatacao.h"
#include "core/Sessao.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "coreui/GradePesquisa.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kvo {

QString UltimaContaPesquisada;

TFrmpesqconta::TFrmpesqconta(QWidget *parent)
    : DialogoPesquisa(parent)
{
    setObjectName(QStringLiteral("Frmpesqconta"));
    setWindowTitle(QStringLiteral("Pesquisa de contas"));
    resize(900, 480);

    cdsLocDescon = new data::ClientDataSet(this);
    cdsLocDescon->setObjectName(QStringLiteral("cdsLocDescon"));
    cdsLocDescon->setConnection(dm->Conexao);

    auto novoEdit = [this](const char *nome, int tamanho) {
        auto *e = new QLineEdit(this);
        e->setObjectName(QString::fromLatin1(nome));
        e->setMaxLength(tamanho);
        return e;
    };
    EDITCONTA = novoEdit("EDITCONTA", 16);
    EDITCONTACOMPLETA = novoEdit("EDITCONTACOMPLETA", 16);
    EDITBANCO = novoEdit("EDITBANCO", 3);
    BtnProcurar = new QPushButton(QStringLiteral("&Procurar"), this);
    BtnProcurar->setObjectName(QStringLiteral("BtnProcurar"));

    DBGrid1 = new GradePesquisa(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(cdsLocDescon);
    DBGrid1->setEnterEscolhe(true);
    DBGrid1->setTituloOrdena(true);
    QList<GradePesquisa::Coluna> colunas;
    for (const char *campo : {"BANCO", "CONTA", "CONTAC", "EMPRESA", "RECUR", "DEBIT", "CREDI", "SALDO", "BALCO",
                              "TIPO", "VINGRUPO", "VINCODIGO"})
        colunas.append({QString::fromLatin1(campo), QString()});
    // Index 2 is CONTAC in the list above, so a column added or moved before it must change this
    // index too. The other columns are given an empty title.
    colunas[2].titulo = QStringLiteral("CONTA COMPLETA");
    DBGrid1->defineColunas(colunas);

    BtnOk = new QPushButton(QStringLiteral("&Ok"), this);
    BtnOk->setObjectName(QStringLiteral("BtnOk"));
    BtnCancela = new QPushButton(QStringLiteral("&Cancela"), this);
    BtnCancela->setObjectName(QStringLiteral("BtnCancela"));

    auto *filtros = new QGridLayout;
    filtros->addWidget(new QLabel(QStringLiteral("N Conta"), this), 0, 0);
    filtros->addWidget(new QLabel(QStringLiteral("N Conta Completa"), this), 0, 1);
    filtros->addWidget(new QLabel(QStringLiteral("N Banco"), this), 0, 2);
    filtros->addWidget(EDITCONTA, 1, 0);
    filtros->addWidget(EDITCONTACOMPLETA, 1, 1);
    filtros->addWidget(EDITBANCO, 1, 2);
    filtros->addWidget(BtnProcurar, 1, 3);
    filtros->setColumnStretch(4, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOk);
    botoes->addWidget(BtnCancela);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filtros);
    layout->addWidget(DBGrid1);
    layout->addLayout(botoes);
    semBotaoPadrao();

    connect(BtnProcurar, &QPushButton::clicked, this, [this] { protegido([this] { Procurar(); }); });
    connect(BtnOk, &QPushButton::clicked, this, &TFrmpesqconta::confirma);
    connect(BtnCancela, &QPushButton::clicked, this, &TFrmpesqconta::reject);
    // A row chosen in the grid takes the same path as Ok, so the account is remembered either way.
    connect(DBGrid1, &GradePesquisa::escolhido, this, &TFrmpesqconta::confirma);
}

TFrmpesqconta::~TFrmpesqconta()
{
    // The destructor body runs before QObject deletes the children, so the dataset is closed while
    // the grid that shows it still exists.
    cdsLocDescon->close();
}

void TFrmpesqconta::Procurar()
{
    FiltroSql filtro;
    const QString entidade = CodigoEntidadeUnica.trimmed();
    if (!entidade.isEmpty()) {
        // The entity code is compared whole: entity 1 is not 10 or 11.
        bool numero = false;
        // An entity text that is a whole number is bound as a number, so "01" is compared as 1;
        // other text is bound as it stands.
        const qlonglong codigo = entidade.toLongLong(&numero);
        filtro.junta({QStringLiteral("DESCON.EMPRESA = :empresa"),
                      {{QStringLiteral(":empresa"), numero ? QVariant(codigo) : QVariant(entidade)}}});
    }
    // A blank edit adds no condition. With no entity and three blank edits the statement has no
    // WHERE and reads the whole table.
    if (!TextoVazio(EDITCONTA->text()))
        filtro.junta(MontaFiltroLike(QStringLiteral("DESCON.CONTA"), EDITCONTA->text(), QStringLiteral("conta")));
    if (!TextoVazio(EDITCONTACOMPLETA->text()))
        filtro.junta(
            MontaFiltroLike(QStringLiteral("DESCON.CONTAC"), EDITCONTACOMPLETA->text(), QStringLiteral("contac")));
    // The bank is compared for equality, unlike the two account fields, so a typed "1" does not
    // find bank "12".
    if (!TextoVazio(EDITBANCO->text()))
        filtro.junta(
            {QStringLiteral("DESCON.BANCO = :banco"), {{QStringLiteral(":banco"), EDITBANCO->text().trimmed()}}});

    QString sql = QStringLiteral("SELECT DESCON.* FROM DESCON");
    if (!filtro.vazio())
        sql += QStringLiteral(" WHERE ") + filtro.condicao;
    // The values of the previous search are cleared before the new ones are bound, because the set
    // of conditions, and with it the set of parameters, changes with the edits that are filled in.
    cdsLocDescon->close();
    cdsLocDescon->setCommandText(sql);
    cdsLocDescon->params().clear();
    filtro.vincula(cdsLocDescon->params());
    cdsLocDescon->open();
    // The rows are ordered by RECUR and the cursor is put on the first one. A caller that wants
    // another row has to move there after this method, as showEvent does.
    cdsLocDescon->setIndexFieldNames(QStringLiteral("RECUR"));
    cdsLocDescon->first();
    DBGrid1->setFocus();
}

void TFrmpesqconta::confirma()
{
    // The account is read from the current row before the base class finishes the dialog. With a
    // closed or empty result the earlier account is kept, and the base confirma still runs.
    if (cdsLocDescon->isActive() && !cdsLocDescon->isEmpty())
        UltimaContaPesquisada = cdsLocDescon->fieldByName(QStringLiteral("CONTA")).asString();
    DialogoPesquisa::confirma();
}

void TFrmpesqconta::showEvent(QShowEvent *event)
{
    DialogoPesquisa::showEvent(event);
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored. Searching again then would lose the row the user is on.
    if (event->spontaneous())
        return;
    protegido([this] {
        Procurar();
        if (!UltimaContaPesquisada.isEmpty())
            cdsLocDescon->locate(QStringLiteral("CONTA"), UltimaContaPesquisada);
    });
    DBGrid1->setFocus();
}

} // namespace kvo
