/*
 * Shows the court's chart of accounts for one exercise and writes the chosen code into the current
 * row of a list owned by the editor. The first show runs FormShow, which writes a copy of the
 * chart without repeated codes to disk; Filtra then reloads that copy on each change of the search
 * text or check box. Choices go through Seleciona, which refuses accounts of a type other than
 * "1", and on to btnOKClick, which updates the list and saves it. The window stays open, so the
 * user can move to another row in the editor and pick again.
 */
#include "registers/ui/TFLKVO.h"

#include "core/Caminhos.h"
#include "core/Formatacao.h"
#include "core/Messages.h"
#include "core/Tdm.h"
#include "core/TratamentoErros.h"
#include "core/data/ClientDataSet.h"
#include "coreui/GradePesquisa.h"
#include "registers/PlanoKvo.h"
#include "registers/TabelasKvo.h"
#include "registers/TdmdXmlForFiles.h"
#include "registers/ui/PinturaTabelaKvo.h"
#include "widgets/Colors.h"
#include "widgets/Forms.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QPushButton>
#include <QShowEvent>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <QSet>

namespace kvo {

namespace {

const QString MsgSemPlano = QStringLiteral(
    "Plano de Contas não encontrado!!\rNecessário importa-lo através do Menu \"Utilitários\" > \"ImportarXLS\".\r\r"
    "Obs.: A importação é feita através de um arquivo xls que contem os dados do plano de conta e outras "
    "informações. Caso o exercicio não estiver presente, será necessário acessar o site do tribunal e incluir as "
    "informações manualmente o xls para depois importa-lo.");

QString campoTexto(const data::ClientDataSet &c, const char *campo)
{
    return c.fieldByName(QString::fromLatin1(campo)).asString().trimmed();
}

} // namespace

// The list may be null and is held through a QPointer, which turns null if the list is destroyed
// while this window is open; the methods that use it test for that. Since closing deletes the
// window, it has to be created with new.
TFLKVO::TFLKVO(QWidget *pai, data::ClientDataSet *lista, std::function<bool(const QString &)> erroCodigo)
    : QWidget(pai, Qt::Window)
    , m_lista(lista)
    , m_erroCodigo(std::move(erroCodigo))
{
    setObjectName(QStringLiteral("FLKVO"));
    setWindowTitle(QStringLiteral("SIGFIS - Elenco de Contas KVO - QZ"));
    setAttribute(Qt::WA_DeleteOnClose);
    CdsKVO = new data::ClientDataSet(this);
    CdsKVO->setObjectName(QStringLiteral("CdsKVO"));

    LblConta = new QLabel(this);
    LblConta->setObjectName(QStringLiteral("LblConta"));
    QFont f = LblConta->font();
    f.setBold(true);
    LblConta->setFont(f);
    // The heading follows the editor's current row: the row OK writes to.
    mostraConta();
    if (lista) {
        // The window is not modal, so the editor's row can move, be reloaded or change while it is
        // open; each of these refreshes the heading.
        connect(lista, &data::ClientDataSet::currentChanged, this, [this] { mostraConta(); });
        connect(lista, &data::ClientDataSet::recordsReset, this, [this] { mostraConta(); });
        connect(lista, &data::ClientDataSet::recordUpdated, this, [this] { mostraConta(); });
    }
    CkAnaliticas = new QCheckBox(QStringLiteral("Mostrar Somente as Analiticas"), this);
    CkAnaliticas->setObjectName(QStringLiteral("CkAnaliticas"));
    EdPesquisa = new QLineEdit(this);
    EdPesquisa->setObjectName(QStringLiteral("EdPesquisa"));
    EdPesquisa->setToolTip(QStringLiteral("Digite o Código com os pontos ou a descrição da conta para filtrar\n"
                                          "corretamente."));
    EdPesquisa->installEventFilter(this);

    auto *grade = new GradePesquisa(this);
    DBGrid1 = grade;
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    grade->setDataSet(CdsKVO);
    grade->defineColunas({{QStringLiteral("CODIGO"), QStringLiteral("CÓDIGO")},
                          {QStringLiteral("DESCRICAO"), QStringLiteral("DESCRIÇÃO")},
                          {QStringLiteral("TIPO"), QStringLiteral("TIPO")}});
    grade->setEnterEscolhe(true);
    // With false, a selected row of TIPO "0" keeps white text and looks like the other rows of
    // that type.
    DBGrid1->setItemDelegate(new PinturaTabelaKvo(CdsKVO, false, DBGrid1));
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    connect(grade, &GradePesquisa::escolhido, this, [this] { Seleciona(); });

    LblContagem = new QLabel(this);
    LblContagem->setObjectName(QStringLiteral("LblContagem"));
    btnOK = new QPushButton(QStringLiteral("&OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btncancelar = new QPushButton(QStringLiteral("&Voltar"), this);
    btncancelar->setObjectName(QStringLiteral("btncancelar"));
    connect(btnOK, &QPushButton::clicked, this, [this] { Seleciona(); });
    connect(btncancelar, &QPushButton::clicked, this, [this] { btncancelarClick(); });
    connect(CkAnaliticas, &QCheckBox::clicked, this, [this] { Filtra(); });
    connect(EdPesquisa, &QLineEdit::textChanged, this, [this] { Filtra(); });
    // Enter in the search box picks the row the grid stands on, which after each filtering is the
    // first match.
    connect(EdPesquisa, &QLineEdit::returnPressed, this, [this] { Seleciona(); });

    auto *filtros = new QHBoxLayout;
    filtros->addWidget(CkAnaliticas);
    filtros->addWidget(EdPesquisa, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(LblContagem);
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btncancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblConta);
    layout->addLayout(filtros);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(botoes);
    resize(700, 480);
}

TFLKVO::~TFLKVO() = default;

// FormShow writes and Filtra reads the copy through this one function, so the two agree on the
// name.
QString TFLKVO::arquivoCopia()
{
    return RetornaCaminho(QStringLiteral("TD")) + QStringLiteral("TEMP") + dm->ArqPlanoXML;
}

void TFLKVO::mostraConta()
{
    // Before the list is open, or with no current row, there is no BALCO or TITCO to read and the
    // heading stays blank.
    if (m_lista && m_lista->isActive() && !m_lista->isEmpty() && m_lista->currentRow() >= 0)
        LblConta->setText(campoTexto(*m_lista, "BALCO") + QStringLiteral(" - ") + campoTexto(*m_lista, "TITCO"));
    else
        LblConta->clear();
}

void TFLKVO::showEvent(QShowEvent *e)
{
    // Spontaneous show events come from the window system, for instance when a minimised window is
    // restored; they must neither move the window nor load the chart again.
    if (!e->spontaneous() && !m_mostrado)
        centerOnParent(this);
    QWidget::showEvent(e);
    if (!e->spontaneous() && !m_mostrado) {
        // Set before FormShow, so that a show event arriving while the chart loads or a message is
        // open does not start a second load.
        m_mostrado = true;
        FormShow();
    }
}

void TFLKVO::FormShow()
{
    try {
        dmdXmlForFiles = new TdmdXmlForFiles(this);
        // Kept for the life of the window: later filtering uses the exercise the copy was made
        // for, even if dm moves to another one.
        m_exercicio = dm->DMExercicio;
        // One row per court code of the exercise (the first row of a code
        // wins), kept beside the chart for the lookup.
        data::ClientDataSet plano;
        CarregaTabelaKvo(plano, arquivoNaPasta(RetornaCaminho(QStringLiteral("TD")), dm->ArqPlanoXML), m_exercicio);
        // The old copy is removed only after the chart has been read. If a later step fails,
        // Filtra should find no file rather than the rows of an earlier load.
        QFile::remove(arquivoCopia());
        data::ClientDataSet copia;
        copia.fieldDefs() = {data::FieldDef(QStringLiteral("ANO"), data::FieldType::FixedChar, 4),
                             data::FieldDef(QStringLiteral("CODIGO"), data::FieldType::FixedChar, 30),
                             data::FieldDef(QStringLiteral("DESCRICAO"), data::FieldType::FixedChar, 255),
                             data::FieldDef(QStringLiteral("TIPO"), data::FieldType::FixedChar, 1)};
        copia.createDataSet();
        copia.setLogChanges(false);
        QSet<QString> codigos;
        for (plano.first(); !plano.eof(); plano.next()) {
            const QString codigo = campoTexto(plano, "CODIGO");
            // Codes are compared without outer spaces. Rows 1.1, 1.1 and 1.2 give two records, and
            // the description and type of the second 1.1 are dropped.
            if (codigos.contains(codigo))
                continue;
            codigos.insert(codigo);
            copia.appendRecord({campoTexto(plano, "ANO"), codigo,
                                plano.fieldByName(QStringLiteral("DESCRICAO")).asString(), campoTexto(plano, "TIPO")});
        }
        copia.saveToFile(arquivoCopia(), data::PacketFormat::Binary);
        Filtra();
        // Tested after Filtra, so it also covers a chart that loaded but has no row for the
        // exercise.
        if (CdsKVO->isEmpty())
            showMessage(QStringLiteral("Atenção"), MsgSemPlano, MessageIcon::Information);
    } catch (const std::exception &ex) {
        trataExcecaoGlobal(this, ex);
    }
}

// Reloads the copy from disk and applies the exercise, the check box and the search text together.
// It relies on FormShow having written the copy and set m_exercicio.
void TFLKVO::Filtra()
{
    try {
        CdsKVO->close();
        // The previous filter is switched off before loading and the new one switched on only once
        // it is set, so that rows are not tested against the last search.
        CdsKVO->setFiltered(false);
        CdsKVO->loadFromFile(arquivoCopia());
        const QString ano = m_exercicio.trimmed();
        const bool analiticas = CkAnaliticas->isChecked();
        const QString busca = EdPesquisa->text().trimmed().toUpper();
        // The search text is a value compared with the rows, never part of
        // a filter expression.
        CdsKVO->setFilter([ano, analiticas, busca](const data::ClientDataSet &c) {
            if (campoTexto(c, "ANO") != ano)
                return false;
            if (analiticas && campoTexto(c, "TIPO") != u"1")
                return false;
            if (busca.isEmpty())
                return true;
            const QString codigo = campoTexto(c, "CODIGO");
            QString semPontos = codigo;
            semPontos.remove(u'.');
            return campoTexto(c, "DESCRICAO").toUpper().contains(busca) || codigo.startsWith(busca) ||
                   semPontos.startsWith(busca);
        });
        CdsKVO->setFiltered(true);
        CdsKVO->setIndexFieldNames(QStringLiteral("CODIGO"));
        CdsKVO->first();
        LblContagem->setText(QString::number(CdsKVO->recordCount()) + QStringLiteral(" Registro Encontrados"));
    } catch (const std::exception &ex) {
        trataExcecaoGlobal(this, ex);
    }
}

void TFLKVO::Seleciona()
{
    if (!CdsKVO->isActive() || CdsKVO->isEmpty())
        return;
    // Any type other than "1" is refused, a blank one included, not just the "0" named in the
    // message.
    if (campoTexto(*CdsKVO, "TIPO") != u"1") {
        showMessage(QStringLiteral("Atenção"), QStringLiteral("CONTAS do Tipo \"0\" não podem Receber Lançamento.!"),
                    MessageIcon::Information);
        return;
    }
    btnOKClick();
}

// Writes the picked code to the editor's current row and saves the whole list. The account type is
// not tested here, so calls should come through Seleciona; FormShow must have run, since it
// creates dmdXmlForFiles.
void TFLKVO::btnOKClick()
{
    if (!m_lista || !m_lista->isActive() || m_lista->isEmpty() || CdsKVO->isEmpty())
        return;
    try {
        data::ClientDataSet &lista = *m_lista;
        const QString codigo = campoTexto(*CdsKVO, "CODIGO");
        lista.edit();
        lista.fieldByName(QStringLiteral("CODIGO_KVO")).setAsString(codigo);
        // ERRO is worked out again for the new code, so a mark left by the previous one goes away
        // if the new code is right. Without a test function the row counts as having no error.
        lista.fieldByName(QStringLiteral("ERRO")).setAsBoolean(m_erroCodigo && m_erroCodigo(codigo));
        // Posted before saving, so that the row is out of edit state and the file receives the new
        // code and mark.
        lista.post();
        dmdXmlForFiles->SaveXmlDb(lista, PlanoKvo::arquivoLista());
    } catch (const std::exception &ex) {
        trataExcecaoGlobal(this, ex);
    }
}

void TFLKVO::btncancelarClick()
{
    close();
}

bool TFLKVO::eventFilter(QObject *objeto, QEvent *evento)
{
    if (evento->type() == QEvent::KeyPress) {
        auto *tecla = static_cast<QKeyEvent *>(evento);
        // Focus follows the order in which the widgets were created: Down goes from the search box
        // to the grid, Up to the check box. Both keys are consumed.
        if (objeto == EdPesquisa && tecla->key() == Qt::Key_Down) {
            focusNextChild();
            return true;
        }
        if (objeto == EdPesquisa && tecla->key() == Qt::Key_Up) {
            focusPreviousChild();
            return true;
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

} // namespace kvo
