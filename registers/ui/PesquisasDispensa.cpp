/*
 * Runs modal pickers that hand back one chosen value as text. PesquisaCadastro turns a Forma
 * (table, columns, order, return column) into a SELECT, runs it once from the constructor and
 * again at each change of the search box, and shows the rows through a read-only model. The
 * supplier, product and agreement pickers add just their own Forma; TFrmPesCert offers a list of
 * certificate types and needs no query. Callers go through the static escolhe methods, which give
 * an empty text when the dialog is cancelled or nothing can be chosen.
 */
#include "registers/ui/PesquisasDispensa.h"

#include "core/FiltrosSql.h"
#include "core/Tdm.h"
#include "core/Windows1252.h"
#include "core/data/ClientDataSet.h"
#include "core/data/DataSetModel.h"
#include "coreui/ResultadoModal.h"
#include "registers/Dispensas.h"
#include "registers/ui/GradeEdicao.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace kvo {

namespace {

// The columns are compared as texts of this length.
constexpr int TamanhoTextoPesquisa = 255;

// Adds the button row shared by both kinds of picker. The confirm button is returned and the close
// button goes out through `fechar`, which must not be null; the dialog owns both. Their clicks end
// exec() with Accepted or Rejected, the result the escolhe methods test.
QPushButton *botoes(QDialog *d, QVBoxLayout *layout, QPushButton **fechar)
{
    auto *confirmar = new QPushButton(QStringLiteral("&Confirmar"), d);
    confirmar->setObjectName(QStringLiteral("BtnConfirmar"));
    *fechar = new QPushButton(QStringLiteral("Fecha&r"), d);
    (*fechar)->setObjectName(QStringLiteral("BtnFechar"));
    QObject::connect(confirmar, &QPushButton::clicked, d, &QDialog::accept);
    QObject::connect(*fechar, &QPushButton::clicked, d, &QDialog::reject);
    auto *barra = new QHBoxLayout;
    barra->addStretch();
    barra->addWidget(confirmar);
    barra->addWidget(*fechar);
    layout->addLayout(barra);
    return confirmar;
}

} // namespace

PesquisaCadastro::PesquisaCadastro(const Forma &forma, QWidget *parent)
    : QDialog(parent)
    , m_forma(forma)
{
    setObjectName(forma.nome);
    setWindowTitle(forma.titulo);
    setModal(true);
    CdsPesquisa = criaDados(QStringLiteral("CdsPesquisa"), this);
    CdsPesquisa->setConnection(dm->Conexao);
    m_modelo = new data::DataSetModel(CdsPesquisa, this);
    // Keeps a double click free to choose the row instead of opening a cell editor.
    m_modelo->setEditable(false);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(new QLabel(QStringLiteral("Digite para Pesquisar"), this));
    EdPesquisa = new QLineEdit(this);
    EdPesquisa->setObjectName(QStringLiteral("EdPesquisa"));
    layout->addWidget(EdPesquisa);
    DBGrid1 = new QTableView(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setModel(m_modelo);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->verticalHeader()->hide();
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    layout->addWidget(DBGrid1, 1);
    BtnConfirmar = botoes(this, layout, &BtnFechar);
    connect(EdPesquisa, &QLineEdit::textChanged, this, &PesquisaCadastro::pesquisa);
    connect(DBGrid1, &QTableView::doubleClicked, this, &QDialog::accept);
    resize(560, 420);
    // The box starts empty and no textChanged has been emitted, so the first, full listing has to
    // be asked for here.
    pesquisa();
}

void PesquisaCadastro::pesquisa()
{
    // The search text is a bound value matched as plain text: "%" or a quote
    // is just a character.
    const QString texto = EdPesquisa->text().trimmed().toUpper();
    if (!aceitaTextoPesquisa(texto, TamanhoTextoPesquisa)) {
        // The search runs as the user types: what the database cannot take
        // goes, and the search runs again on what is left.
        QString resto;
        // Filters the text as typed, not the trimmed upper-case copy, so what stays in the box
        // keeps the user's case and spaces.
        for (const QChar c : EdPesquisa->text())
            if (CabeEmWindows1252(QStringView(&c, 1)))
                resto += c;
        // setText emits textChanged when the text differs, which calls this method again with the
        // shortened text; that inner call does the search, and this one stops. A pasted text of
        // 300 accepted characters is cut to its first 255.
        EdPesquisa->setText(resto.left(TamanhoTextoPesquisa));
        return;
    }
    // Table and column names cannot be bound as parameters, so they are spliced in from the Forma;
    // the user's text never becomes part of this string.
    QString sql = QStringLiteral("SELECT %1 FROM %2").arg(m_forma.colunas.join(QStringLiteral(", ")), m_forma.tabela);
    if (!texto.isEmpty()) {
        QStringList condicoes;
        // The cast lets columns of other types be searched as text. For suppliers and "abc" the
        // filter is CAST(CODIF AS VARCHAR(255)) CONTAINING :TEXTO, the same for NOME and INSMF,
        // joined by OR, with the one parameter TEXTO set to "ABC".
        for (const QString &c : m_forma.colunas)
            condicoes << QStringLiteral("CAST(%1 AS VARCHAR(%2)) CONTAINING :TEXTO").arg(c).arg(TamanhoTextoPesquisa);
        sql += QStringLiteral(" WHERE ") + condicoes.join(QStringLiteral(" OR "));
    }
    sql += QStringLiteral(" ORDER BY ") + m_forma.ordem;
    CdsPesquisa->close();
    CdsPesquisa->setCommandText(sql);
    // With an empty box the statement has no :TEXTO, so the value of the previous search must not
    // stay behind.
    CdsPesquisa->params().clear();
    if (!texto.isEmpty())
        CdsPesquisa->params().set(QStringLiteral("TEXTO"), texto);
    CdsPesquisa->open();
    // Headings are paired with columns by position, up to the end of the shorter list, and are set
    // again after each reopening. A column not found in the dataset is passed over.
    for (int i = 0; i < m_forma.colunas.size() && i < m_forma.titulos.size(); ++i)
        if (data::Field *f = CdsPesquisa->findField(m_forma.colunas[i]))
            f->setDisplayLabel(m_forma.titulos[i]);
    // Comes last, when both the rows and the headings are in place.
    m_modelo->setDataSet(CdsPesquisa);
}

QString PesquisaCadastro::escolhido() const
{
    // Confirming is possible even when the search found no rows; the caller then gets an empty
    // text, as after a cancel.
    if (!CdsPesquisa->isActive() || CdsPesquisa->isEmpty())
        return {};
    // `retorno` has to be one of `colunas`, because the SELECT fetches no other columns.
    return CdsPesquisa->fieldByName(m_forma.retorno).asString().trimmed();
}

// The value is read while the dialog still exists, since its dataset is destroyed with it.
// `Pesquisa` needs a constructor taking just the parent.
template <typename Pesquisa> QString escolheEm(QWidget *parent)
{
    Pesquisa p(parent);
    return p.exec() == QDialog::Accepted ? p.escolhido() : QString();
}

// The Forma is filled by position: name, title, table, order, return column, columns, headings.
// This one lists with SELECT CODIF, NOME, INSMF FROM DESFOR ORDER BY NOME and returns CODIF.
TFrmPesFornec::TFrmPesFornec(QWidget *parent)
    : PesquisaCadastro({QStringLiteral("FrmPesFornec"),
                        QStringLiteral("Pesquisa de Fornecedores"),
                        QStringLiteral("DESFOR"),
                        QStringLiteral("NOME"),
                        QStringLiteral("CODIF"),
                        {QStringLiteral("CODIF"), QStringLiteral("NOME"), QStringLiteral("INSMF")},
                        {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("CPF/CNPJ")}},
                       parent)
{}

QString TFrmPesFornec::escolhe(QWidget *parent)
{
    return escolheEm<TFrmPesFornec>(parent);
}

// Sorted by the description in DISC1, while the value returned is the code in CADPRO.
TFrmPesprod::TFrmPesprod(QWidget *parent)
    : PesquisaCadastro({QStringLiteral("FrmPesprod"),
                        QStringLiteral("Consulta Produtos"),
                        QStringLiteral("CADEST"),
                        QStringLiteral("DISC1"),
                        QStringLiteral("CADPRO"),
                        {QStringLiteral("CADPRO"), QStringLiteral("DISC1"), QStringLiteral("UNID1")},
                        {QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Unidade")}},
                       parent)
{}

QString TFrmPesprod::escolhe(QWidget *parent)
{
    return escolheEm<TFrmPesprod>(parent);
}

// CONVENIO serves as both the sort column and the value returned.
TFrmPesConv::TFrmPesConv(QWidget *parent)
    : PesquisaCadastro({QStringLiteral("FrmPesConv"),
                        QStringLiteral("Consulta Convênios"),
                        QStringLiteral("CADCONV"),
                        QStringLiteral("CONVENIO"),
                        QStringLiteral("CONVENIO"),
                        {QStringLiteral("CONVENIO"), QStringLiteral("NOME"), QStringLiteral("NUMCONV")},
                        {QStringLiteral("Código"), QStringLiteral("Nome"), QStringLiteral("Núm.Convênio")}},
                       parent)
{}

QString TFrmPesConv::escolhe(QWidget *parent)
{
    return escolheEm<TFrmPesConv>(parent);
}

TFrmPesCert::TFrmPesCert(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("FrmPesCert"));
    setWindowTitle(QStringLiteral("Opções de Certidão"));
    setModal(true);
    auto *layout = new QVBoxLayout(this);
    LstCertidoes = new QListWidget(this);
    LstCertidoes->setObjectName(QStringLiteral("LstCertidoes"));
    LstCertidoes->addItems(dispensas::itensTipoCertidao());
    // Preselects the first type, so confirming at once returns it.
    LstCertidoes->setCurrentRow(0);
    layout->addWidget(LstCertidoes);
    BtnConfirmar = botoes(this, layout, &BtnFechar);
    connect(LstCertidoes, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
}

QString TFrmPesCert::escolhe(QWidget *parent)
{
    TFrmPesCert p(parent);
    // There is no current item when the list is empty, so that case ends like a cancel.
    if (p.exec() != QDialog::Accepted || !p.LstCertidoes->currentItem())
        return {};
    return p.LstCertidoes->currentItem()->text();
}

} // namespace kvo
