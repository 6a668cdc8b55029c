/*
 * Shows the DIS1 and INE9 rows of CADLIC in a read-only grid and lets the user set the INCISO_KVO
 * of the current row from a pick list. The first show runs FormShow, which builds the query, opens
 * the dataset and hands it to the grid's model. From then on mostraLinha keeps the memo and the
 * pick list in step with the current row, whether the row changed in the grid or through the
 * filter of RzBitBtn1Click. A choice in the list goes through defineBaseLegal, which edits, posts
 * and saves that one row immediately.
 */
#include "registers/ui/TFrmLicitacaoDispensa.h"

#include "core/FiltrosSql.h"
#include "core/Formatacao.h"
#include "core/Funcoes.h"
#include "core/Sessao.h"
#include "core/Tdm.h"
#include "core/TratamentoErros.h"
#include "core/data/ClientDataSet.h"
#include "core/data/DataErrors.h"
#include "core/data/DataSetModel.h"
#include "core/data/Provider.h"
#include "registers/Dispensas.h"
#include "registers/EdicaoCodigos.h"
#include "registers/ui/GradeEdicao.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QTableView>
#include <QVBoxLayout>

namespace kvo {

TFrmLicitacaoDispensa::TFrmLicitacaoDispensa(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmLicitacaoDispensa"));
    setWindowTitle(QStringLiteral("DISPENSA / INEXIGIBILIDADE (MÓDULO COMPRAS)"));
    setModal(true);
    cdsLicitacaoDispensa = criaDados(QStringLiteral("cdsLicitacaoDispensa"), this);
    cdsLicitacaoDispensa->setConnection(dm->Conexao);
    // Only the legal basis is written, by the tender's key and the basis as
    // it was read (the tender's own columns, its date among them, are left
    // as they are).
    data::Provider *p = cdsLicitacaoDispensa->provider();
    p->setUpdateTableName(QStringLiteral("CADLIC"));
    p->setKeyFields(QStringLiteral("NUMLIC"));
    p->setUpdateMode(data::UpdateMode::WhereChanged);
    // Without flags these columns take part in neither the SET nor the WHERE of the update.
    // MODALIDADE and MES are expressions of the SELECT in FormShow, so the update could not write
    // them back in any case.
    for (const char *c : {"PROCLIC", "DATAE", "NUMPRO", "ANO", "MODALIDADE", "EMPRESA", "DISCR", "MES"})
        p->setFieldFlags(QString::fromLatin1(c), {});
    // Called for a record the database refuses. The error is shown here, and Skip passes over that
    // record, so the edit is not thrown away.
    cdsLicitacaoDispensa->onReconcileError = [](data::ClientDataSet &, const data::DatabaseError &e, data::UpdateKind,
                                                const data::DeltaRecord &, data::ReconcileAction &acao) {
        TrataErroBanco(e);
        acao = data::ReconcileAction::Skip;
    };
    // Each update that reaches the database is logged under the logged-in user, with the kind of
    // change and the delta itself.
    p->afterUpdateRecord = [](const data::DeltaRecord &d) {
        dm->Contas_Log(SessaoLogin, QStringLiteral("CADLIC"), d.kind(), d);
    };

    EdNumLicit = new QLineEdit(this);
    EdNumLicit->setObjectName(QStringLiteral("EdNumLicit"));
    EdNumLicit->setInputMask(QStringLiteral("999999/99;_"));
    CbModalidade = new QComboBox(this);
    CbModalidade->setObjectName(QStringLiteral("CbModalidade"));
    // The blank first entry means no condition. The other two texts must stay equal to the
    // literals of the CASE in FormShow, because RzBitBtn1Click compares them as text.
    CbModalidade->addItems({QString(), QStringLiteral("DISPENSA"), QStringLiteral("INEXIGIBILIDADE")});
    CbMes = new QComboBox(this);
    CbMes->setObjectName(QStringLiteral("CbMes"));
    CbMes->addItem(QString());
    // The month is padded to two digits because the search takes the first two characters and
    // compares them with MES: for March, "03" from the item matches LPAD's "03".
    for (int m = 1; m <= 12; ++m)
        CbMes->addItem(QStringLiteral("%1 - %2").arg(m, 2, 10, QLatin1Char('0')).arg(NomeMes(m)));
    EdNumModalidade = new QLineEdit(this);
    EdNumModalidade->setObjectName(QStringLiteral("EdNumModalidade"));
    RzBitBtn1 = new QPushButton(QStringLiteral("&Pesquisar"), this);
    RzBitBtn1->setObjectName(QStringLiteral("RzBitBtn1"));
    connect(RzBitBtn1, &QPushButton::clicked, this, &TFrmLicitacaoDispensa::RzBitBtn1Click);

    m_modelo = new data::DataSetModel(cdsLicitacaoDispensa, this);
    // The grid only displays; INCISO_KVO changes through CbBaseLegal alone, so each change passes
    // through defineBaseLegal.
    m_modelo->setEditable(false);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_modelo);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->setSortingEnabled(true);
    connect(m_modelo, &data::DataSetModel::currentRowChanged, this, [this] { mostraLinha(); });
    CbBaseLegal = new QComboBox(this);
    CbBaseLegal->setObjectName(QStringLiteral("CbBaseLegal"));
    CbBaseLegal->addItems(dispensas::itensBaseLegal(false));
    // The activated signal comes only from a choice by the user. The setCurrentIndex calls in
    // mostraLinha do not raise it, so moving through the grid never writes to the database.
    connect(CbBaseLegal, &QComboBox::activated, this, [this](int i) { defineBaseLegal(i); });
    DBMemo1 = new QPlainTextEdit(this);
    DBMemo1->setObjectName(QStringLiteral("DBMemo1"));
    DBMemo1->setReadOnly(true);
    DBMemo1->setMaximumHeight(80);
    btncancelar = new QPushButton(QStringLiteral("Fechar"), this);
    btncancelar->setObjectName(QStringLiteral("btncancelar"));
    connect(btncancelar, &QPushButton::clicked, this, &QDialog::accept);

    auto *filtros = new QHBoxLayout;
    for (auto [rotulo, w] :
         std::initializer_list<std::pair<const char *, QWidget *>>{{"Num. Licit.", EdNumLicit},
                                                                   {"Modalidade", CbModalidade},
                                                                   {"Mês", CbMes},
                                                                   {"Núm. Modalidade", EdNumModalidade}}) {
        auto *f = new QFormLayout;
        f->addRow(QString::fromUtf8(rotulo), w);
        filtros->addLayout(f);
    }
    filtros->addWidget(RzBitBtn1);
    auto *base = new QFormLayout;
    base->addRow(QStringLiteral("Artigo/Inciso"), CbBaseLegal);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(filtros);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(base);
    layout->addWidget(DBMemo1);
    auto *barra = new QHBoxLayout;
    barra->addStretch();
    barra->addWidget(btncancelar);
    layout->addLayout(barra);
    resize(900, 600);
}

TFrmLicitacaoDispensa::~TFrmLicitacaoDispensa() = default;

void TFrmLicitacaoDispensa::showEvent(QShowEvent *e)
{
    QDialog::showEvent(e);
    // Spontaneous show events come from the window system, for example on restoring a minimized
    // window. Together with m_mostrado this runs the query once per dialog and keeps the user's
    // row and filter afterwards.
    if (!m_mostrado && !e->spontaneous()) {
        m_mostrado = true;
        FormShow();
    }
}

void TFrmLicitacaoDispensa::FormShow()
{
    const FiltroSql f = filtroEntidadesDoUsuario(QStringLiteral("L.EMPRESA"));
    cdsLicitacaoDispensa->close();
    // Position 7 in the ORDER BY is the MODALIDADE expression, so adding or moving a column before
    // it changes the sort. The ELSE branch can only mean INE9, since the WHERE admits just DIS1
    // and INE9. The year limit is MEXER from CADCLI, with the limit year itself included.
    cdsLicitacaoDispensa->setCommandText(
        QStringLiteral("SELECT L.INCISO_KVO, L.PROCLIC, L.NUMLIC, L.DATAE, L.NUMPRO, L.ANO, "
                       "CASE L.MODLIC WHEN 'DIS1' THEN 'DISPENSA' ELSE 'INEXIGIBILIDADE' END AS MODALIDADE, "
                       "L.EMPRESA, L.DISCR, LPAD(EXTRACT(MONTH FROM L.DATAE), 2, '0') AS MES FROM CADLIC L "
                       "WHERE L.COMP = '3' AND L.MODLIC IN ('DIS1', 'INE9') "
                       "AND EXTRACT(YEAR FROM L.DATAE) <= (SELECT CAST(MEXER AS INTEGER) FROM CADCLI)") +
        (f.vazio() ? QString() : QStringLiteral(" AND ") + f.condicao) +
        QStringLiteral(" ORDER BY 7, L.NUMPRO, L.ANO"));
    // Old parameters are dropped before the entity filter binds its own, and both steps must come
    // before open, which runs the command with them.
    cdsLicitacaoDispensa->params().clear();
    f.vincula(cdsLicitacaoDispensa->params());
    cdsLicitacaoDispensa->open();
    const std::pair<const char *, const char *> titulos[] = {
        {"INCISO_KVO", "Artigo/Inciso"}, {"PROCLIC", "Num. Licit."},    {"NUMLIC", "Cód.Licit."},
        {"DATAE", "Data Edital"},        {"NUMPRO", "Núm. Modalidade"}, {"ANO", "Ano Licit."},
        {"MODALIDADE", "Modalidade"},    {"EMPRESA", "Empresa"}};
    // All fields are hidden first, then the titled ones are shown. DISCR and MES stay out of the
    // grid but must remain in the SELECT: mostraLinha reads the first and the search filter the
    // second.
    for (int i = 0; i < cdsLicitacaoDispensa->fieldCount(); ++i)
        cdsLicitacaoDispensa->field(i).setVisible(false);
    for (const auto &[campo, titulo] : titulos)
        if (data::Field *c = cdsLicitacaoDispensa->findField(QString::fromLatin1(campo))) {
            c->setVisible(true);
            c->setDisplayLabel(QString::fromUtf8(titulo));
        }
    m_modelo->setDataSet(cdsLicitacaoDispensa);
    mostraLinha();
}

void TFrmLicitacaoDispensa::RzBitBtn1Click()
{
    // Each filled condition is matched literally; none: every row.
    const QString numero = SoNumeros(EdNumLicit->text()).isEmpty() ? QString() : EdNumLicit->text().trimmed();
    const QString modalidade = CbModalidade->currentText();
    const QString mes = CbMes->currentIndex() > 0 ? CbMes->currentText().left(2) : QString();
    const QString numPro = EdNumModalidade->text().trimmed();
    // The conditions are captured by value because the dataset keeps calling this filter after the
    // click handler has returned. A row must meet every filled condition to stay.
    cdsLicitacaoDispensa->setFilter([=](const data::ClientDataSet &d) {
        if (!numero.isEmpty() && !d.fieldByName(QStringLiteral("PROCLIC")).asString().startsWith(numero))
            return false;
        // The CASE has literals of different lengths, so the shorter one may arrive padded with
        // blanks; trimming makes it comparable with the combo text.
        if (!modalidade.isEmpty() && d.fieldByName(QStringLiteral("MODALIDADE")).asString().trimmed() != modalidade)
            return false;
        if (!mes.isEmpty() && d.fieldByName(QStringLiteral("MES")).asString() != mes)
            return false;
        return numPro.isEmpty() || d.fieldByName(QStringLiteral("NUMPRO")).asString() == numPro;
    });
    cdsLicitacaoDispensa->setFiltered(!numero.isEmpty() || !modalidade.isEmpty() || !mes.isEmpty() ||
                                      !numPro.isEmpty());
    // Filtering can move the current row or leave none, so the memo and the pick list are
    // refreshed explicitly.
    mostraLinha();
}

void TFrmLicitacaoDispensa::mostraLinha()
{
    const bool vazio = !cdsLicitacaoDispensa->isActive() || cdsLicitacaoDispensa->isEmpty();
    DBMemo1->setPlainText(vazio ? QString() : cdsLicitacaoDispensa->fieldByName(QStringLiteral("DISCR")).asString());
    CbBaseLegal->setEnabled(!vazio);
    if (vazio) {
        // Index -1 clears the shown choice, so an empty result does not keep the legal basis of
        // the previous row.
        CbBaseLegal->setCurrentIndex(-1);
        return;
    }
    // The index is looked up in the combo's own items, so it refers to the list as it is really
    // filled.
    QStringList itens;
    for (int i = 0; i < CbBaseLegal->count(); ++i)
        itens << CbBaseLegal->itemText(i);
    CbBaseLegal->setCurrentIndex(
        dispensas::indiceDoCodigo(itens, cdsLicitacaoDispensa->fieldByName(QStringLiteral("INCISO_KVO")).asString()));
}

bool TFrmLicitacaoDispensa::defineBaseLegal(int item)
{
    // Rejects "no item" and the case without a current row, since edit needs an open dataset with
    // a record.
    if (item < 0 || !cdsLicitacaoDispensa->isActive() || cdsLicitacaoDispensa->isEmpty())
        return false;
    cdsLicitacaoDispensa->edit();
    cdsLicitacaoDispensa->fieldByName(QStringLiteral("INCISO_KVO"))
        .setAsString(dispensas::semTabulacoes(CbBaseLegal->itemText(item)));
    cdsLicitacaoDispensa->post();
    // The post only changes the local dataset; this call sends it to the database, and its result
    // becomes the method's.
    return salvaRegistro(*cdsLicitacaoDispensa);
}

} // namespace kvo
