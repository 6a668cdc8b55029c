/*
 * Lists the court's revenue or expense specifications, chosen by Tag, with a search box, a pick
 * and a printed report. FormShow fixes the exercise and calls carrega, which reads the file into
 * CdsXML and filters it; each change of the search text runs carrega again. The grid, the count,
 * codigoAtual and the report all work on that one dataset. Tag and DEVOLVE have to be set before
 * the dialog is shown, as they decide which table is read and whether choosing in the grid closes
 * it.
 */
#include "registers/ui/TFLReceita.h"

#include "core/Caminhos.h"
#include "core/Messages.h"
#include "core/Tdm.h"
#include "core/TratamentoErros.h"
#include "core/data/ClientDataSet.h"
#include "core/data/DataErrors.h"
#include "coreui/GradePesquisa.h"
#include "coreui/ResultadoModal.h"
#include "registers/TabelasKvo.h"
#include "registers/ui/PinturaTabelaKvo.h"
#include "reports/engine/DataSetPipeline.h"
#include "reports/engine/Report.h"
#include "reports/engine/preview/ReportPreviewDialog.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

// Q_INIT_RESOURCE declares a function and so must be used outside any namespace, which is why this
// wrapper stands before kvo. It registers the layouts when they are linked in from a static
// library; calling it for each print does no harm.
static void iniciaLayoutsRegistros()
{
    Q_INIT_RESOURCE(registers_layouts);
}

namespace kvo {

namespace {

QString campo(const data::ClientDataSet &c, const char *nome)
{
    return c.fieldByName(QString::fromLatin1(nome)).asString().trimmed();
}

} // namespace

TFLReceita::TFLReceita(QWidget *parent)
    : DialogoRelacionamento(parent)
{
    setObjectName(QStringLiteral("FLReceita"));
    setWindowTitle(QStringLiteral("SIGFIS - Especificação Receita"));
    CdsXML = criaDados(QStringLiteral("CdsXML"), this);
    Impressao.defaultFileName = QStringLiteral("($MyDocuments)\\Especificacoes SIGFIS.pdf");

    LblTitulo = criaRotulo(QStringLiteral("LblTitulo"), QStringLiteral(" ITENS DE RECEITA KVO - QZ"), this, true, 2);
    EdPesquisa = new QLineEdit(this);
    EdPesquisa->setObjectName(QStringLiteral("EdPesquisa"));
    EdPesquisa->setToolTip(QStringLiteral("Digite o Código ou Descrição para Localizar"));
    DBGrid1 = new GradePesquisa(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setDataSet(CdsXML);
    DBGrid1->defineColunas({{QStringLiteral("CODIGO"), QStringLiteral("CÓDIGO")},
                            {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO")},
                            {QStringLiteral("TIPO"), QStringLiteral("LANÇ.")}});
    DBGrid1->setEnterEscolhe(true);
    // With true, a selected row of TIPO "0" changes its text colour, which makes the current row
    // visible on the teal.
    DBGrid1->setItemDelegate(new PinturaTabelaKvo(CdsXML, true, DBGrid1));
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    StatusBar1 = criaRotulo(QStringLiteral("StatusBar1"), QString(), this);
    Btnimprime = criaBotao(QStringLiteral("Btnimprime"), QStringLiteral("Imprimir"), this);
    BtnOK = criaBotao(QStringLiteral("BtnOK"), QStringLiteral("&OK"), this);
    Btncancelar = criaBotao(QStringLiteral("Btncancelar"), QStringLiteral("&Voltar"), this);

    connect(EdPesquisa, &QLineEdit::textChanged, this, [this] { EdPesquisaChange(); });
    connect(DBGrid1, &GradePesquisa::escolhido, this, [this] { escolhe(); });
    connect(Btnimprime, &QPushButton::clicked, this, [this] { BtnimprimeClick(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(Btncancelar, &QPushButton::clicked, this, [this] { BtncancelarClick(); });

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(StatusBar1);
    botoes->addStretch();
    botoes->addWidget(Btnimprime);
    botoes->addWidget(BtnOK);
    botoes->addWidget(Btncancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblTitulo);
    layout->addWidget(EdPesquisa);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(botoes);
    resize(760, 520);
}

TFLReceita::~TFLReceita() = default;

QString TFLReceita::arquivoTabela() const
{
    // Tag 1 reads the revenue table; any other value reads the expense table. BtnimprimeClick
    // picks the report title by the same test, so the two must change together.
    return arquivoNaPasta(RetornaCaminho(QStringLiteral("TD")), Tag == 1 ? dm->ArqEspRecXML : dm->ArqEspDesXML);
}

void TFLReceita::FormShow()
{
    // Set before loading: until then EdPesquisaChange ignores the search box, so text put there
    // before the dialog is shown does not read a table with no exercise set. The first carrega
    // picks that text up.
    m_carregado = true;
    m_exercicio = dm->DMExercicio.trimmed();
    carrega();
}

// The table is read again for every search, so the list always shows the
// file as it is now.
void TFLReceita::carrega()
{
    const QString arquivo = arquivoTabela();
    if (!QFileInfo(arquivo).isFile()) {
        // The old rows are dropped, so that a file which has disappeared since the last search
        // does not leave a list that can still be picked from. The count then shows 0.
        CdsXML->close();
        showMessage(QStringLiteral("Atenção"),
                    QStringLiteral("A tabela de especificações do SIGFIS não foi encontrada:\r\r") + arquivo +
                        QStringLiteral("\r\rImporte as tabelas do Tribunal ou instale a atualização dos Arquivos "
                                       "Auxiliares (Morvix)."),
                    MessageIcon::Warning);
        mostraContagem();
        return;
    }
    try {
        // A file that cannot be decoded raises PacketError and is treated like a missing one: list
        // closed, message shown, count 0.
        CarregaTabelaKvo(*CdsXML, arquivo, m_exercicio);
    } catch (const data::PacketError &e) {
        CdsXML->close();
        showMessage(QStringLiteral("Atenção"), e.message(), MessageIcon::Warning);
        mostraContagem();
        return;
    }
    const QString ano = m_exercicio;
    // The text is used as typed, spaces included. The upper-case form is prepared once here
    // instead of for each row.
    const QString busca = EdPesquisa->text();
    const QString buscaMaiuscula = busca.toUpper();
    // The search text is compared as a value, never part of an expression:
    // the code as typed, the description without regard to case.
    CdsXML->setFilter([ano, busca, buscaMaiuscula](const data::ClientDataSet &c) {
        if (campo(c, "ANO") != ano)
            return false;
        // The text may stand anywhere in the code or description, but dots count: 1.1 finds 2.1.1,
        // while 11 does not. For descriptions both sides are in upper case, so rec finds Receita.
        return busca.isEmpty() || c.fieldByName(QStringLiteral("CODIGO")).asString().contains(busca) ||
               c.fieldByName(QStringLiteral("DESCRICAO")).asString().toUpper().contains(buscaMaiuscula);
    });
    CdsXML->setFiltered(true);
    // Moves to the first row that passes the filter, so codigoAtual does not stay on a row from
    // before the search.
    CdsXML->first();
    mostraContagem();
}

void TFLReceita::EdPesquisaChange()
{
    if (!m_carregado)
        return;
    carrega();
}

void TFLReceita::mostraContagem()
{
    StatusBar1->setText(QString::number(CdsXML->isActive() ? CdsXML->recordCount() : 0) +
                        QStringLiteral(" Registro Encontrados"));
}

// Gives the code without outer spaces, or an empty string when the table is closed or the search
// found nothing.
QString TFLReceita::codigoAtual() const
{
    if (!CdsXML->isActive() || CdsXML->isEmpty())
        return QString();
    return campo(*CdsXML, "CODIGO");
}

void TFLReceita::escolhe()
{
    // A double click or Enter in the grid closes the dialog only when DEVOLVE is "SIM"; otherwise
    // it does nothing, which suits use as a plain list. The OK button closes it with mrOk in both
    // cases.
    if (DEVOLVE == u"SIM")
        BtnOKClick();
}

void TFLReceita::BtnOKClick()
{
    done(mrOk);
}

void TFLReceita::BtncancelarClick()
{
    done(mrCancel);
}

void TFLReceita::BtnimprimeClick()
{
    // A closed table, left so by a missing or unreadable file, prints nothing.
    if (!CdsXML->isActive())
        return;
    try {
        iniciaLayoutsRegistros();
        report::Report relatorio = report::Report::fromResource(QStringLiteral(":/registers/layouts/TFLReceita.xml"));
        // The report gets the dataset behind the grid, with the filter of the current search still
        // on. The pipeline is handed over by address, so it has to live until printToDevice
        // returns.
        report::DataSetPipeline linhas(QStringLiteral("PipeEspecificacao"), *CdsXML);
        relatorio.addPipeline(&linhas);
        // Copied before the PDF title is set, because the assignment replaces the whole output
        // block and would wipe a title set earlier.
        relatorio.output() = Impressao;
        relatorio.setText(QStringLiteral("LblTituloRel"),
                          Tag == 1 ? QStringLiteral("TABELA DA ESPECIFICAÇÃO DA RECEITA  -  KVO - QZ")
                                   : QStringLiteral("TABELA DA ESPECIFICAÇÃO DA DESPESA  -  KVO - QZ"));
        relatorio.output().pdf.title = windowTitle();
        report::printToDevice(relatorio, this);
    } catch (const std::exception &ex) {
        trataExcecaoGlobal(this, ex);
    }
}

} // namespace kvo
