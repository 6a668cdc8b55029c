/*
 * Edits the court code of each row of FONCODIGO in a grid and writes the changes back on OK.
 * FormShow opens the query, locks the columns that are not to be typed in and loads the court's
 * table into a hash of descriptions keyed by digits. That hash and m_comTabela then drive both the
 * marking of codes in the grid and the description shown above it. F2 opens TFLFonte and posts the
 * code picked there to the current row; posted rows reach the database only through BtnOKClick.
 */
#include "registers/ui/TFFonte.h"

#include "core/Caminhos.h"
#include "core/Formatacao.h"
#include "core/Messages.h"
#include "core/Tdm.h"
#include "core/TratamentoErros.h"
#include "core/data/ClientDataSet.h"
#include "core/data/DataErrors.h"
#include "core/data/DataSetModel.h"
#include "core/data/Provider.h"
#include "coreui/ResultadoModal.h"
#include "registers/EdicaoCodigos.h"
#include "registers/TabelasKvo.h"
#include "registers/ui/GradeEdicao.h"
#include "registers/ui/TFLFonte.h"

#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kvo {

TFFonte::TFFonte(QWidget *parent)
    : DialogoRelacionamento(parent)
{
    setObjectName(QStringLiteral("FFonte"));
    setWindowTitle(QStringLiteral("(QIRA - SIGFIS)"));
    CdsFonte = criaDados(QStringLiteral("CdsFonte"), this);
    CdsFonte->setConnection(dm->Conexao);
    CdsFonte->setCommandText(
        QStringLiteral("SELECT FONCODIGO, FONCODIGODESC, TIPO, FONCODIGOKVO FROM FONCODIGO ORDER BY FONCODIGO"));
    // An update finds its row by the key and the court code it had: a code
    // another workstation changed meanwhile is reported, not overwritten.
    CdsFonte->provider()->setUpdateTableName(QStringLiteral("FONCODIGO"));
    CdsFonte->provider()->setKeyFields(QStringLiteral("FONCODIGO"));
    CdsFonte->provider()->setUpdateMode(data::UpdateMode::WhereChanged);
    // Rows come from the query alone: throwing here refuses an insert, such as one started by
    // moving past the last row. The message is empty.
    CdsFonte->beforeInsert = [](data::ClientDataSet &) { throw data::DataSetError(QString()); };
    preparaGravacao(*CdsFonte, QStringLiteral("FONCODIGO"));

    LblTitulo = criaRotulo(QStringLiteral("LblTitulo"),
                           QStringLiteral("  Relacionamento dos Códigos da Fonte de Recurso com os Códigos SIGFIS"),
                           this, true, 2);
    Label1 = criaRotulo(QStringLiteral("Label1"), QStringLiteral("KVO-QZ: "), this);
    LblDescricao = criaRotulo(QStringLiteral("LblDescricao"), QString(), this);

    m_modelo = new data::DataSetModel(CdsFonte, this);
    DBGrid1 = new GradeEdicao(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->liga(m_modelo, true);
    // The delegate asks codigoMarcado about the value of the cell it paints, so the marking
    // follows the hash as last loaded by carregaTribunal.
    auto *pintura = new PinturaColunaEditavel(
        m_modelo, QStringLiteral("FONCODIGOKVO"), [this](const QVariant &v) { return codigoMarcado(v.toString()); },
        DBGrid1);
    pintura->setTamanhoMaximo(TamanhoCodigo);
    DBGrid1->setItemDelegate(pintura);
    DBGrid1->installEventFilter(this);
    // Connected after liga, because a Qt view has a selection model only once it has a model;
    // giving the view another model later would replace it and lose this connection.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { DBGrid1CellClick(); });
    auto *rodape = new QLabel(QStringLiteral("F2 - Localizar o Código da Fonte de Recurso"), this);
    rodape->setObjectName(QStringLiteral("LblRodape"));

    BtnOK = criaBotao(QStringLiteral("BtnOK"), QStringLiteral("&OK"), this);
    Btncancelar = criaBotao(QStringLiteral("Btncancelar"), QStringLiteral("&Voltar"), this);
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(Btncancelar, &QPushButton::clicked, this, [this] { BtncancelarClick(); });

    auto *titulo = new QHBoxLayout;
    titulo->addWidget(Label1);
    titulo->addWidget(LblDescricao, 1);
    auto *botoes = new QHBoxLayout;
    botoes->addWidget(rodape);
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    botoes->addWidget(Btncancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblTitulo);
    layout->addLayout(titulo);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(botoes);
    resize(760, 520);
}

TFFonte::~TFFonte() = default;

// Rebuilds the hash from the court's file for the current exercise. Keys are reduced to digits, so
// a code written as 1.500 and one written as 1500 meet under the same key; if two rows share a
// key, the later description replaces the earlier.
void TFFonte::carregaTribunal()
{
    m_descricoes.clear();
    // Goes back to true only after the whole table has been read. With no file, or when loading
    // throws, it stays false and codes are not judged against a partial table.
    m_comTabela = false;
    const QString arquivo = arquivoNaPasta(RetornaCaminho(QStringLiteral("TD")), dm->ArqFontRecXML);
    if (!QFileInfo(arquivo).isFile())
        return;
    data::ClientDataSet fontes;
    CarregaTabelaKvo(fontes, arquivo, dm->DMExercicio);
    for (fontes.first(); !fontes.eof(); fontes.next())
        m_descricoes.insert(SoDigitos(fontes.fieldByName(QStringLiteral("CODIGO")).asString()),
                            fontes.fieldByName(QStringLiteral("DESCRICAO")).asString());
    m_comTabela = true;
}

void TFFonte::FormShow()
{
    try {
        CdsFonte->open();
        // These fields are locked after open, when the fields exist; FONCODIGOKVO stays open to
        // typing.
        for (const char *c : {"FONCODIGO", "FONCODIGODESC", "TIPO"})
            if (data::Field *f = CdsFonte->findField(QString::fromLatin1(c)))
                f->setReadOnly(true);
        m_modelo->setDataSet(CdsFonte);
        const struct
        {
            const char *campo;
            const char *titulo;
        } colunas[] = {{"FONCODIGO", "Código"}, {"FONCODIGODESC", "Descrição"}, {"FONCODIGOKVO", "Código do KVO"}};
        for (const auto &c : colunas)
            CdsFonte->fieldByName(QString::fromLatin1(c.campo)).setDisplayLabel(QString::fromUtf8(c.titulo));
        CdsFonte->fieldByName(QStringLiteral("TIPO")).setVisible(false);
        CdsFonte->first();
        // Must come before DBGrid1CellClick, which looks the first row's code up in the hash
        // filled here.
        carregaTribunal();
        DBGrid1CellClick();
    } catch (const std::exception &ex) {
        trataExcecaoGlobal(this, ex);
    }
}

// An empty code is marked with or without the table. A filled one is marked only when the table
// was loaded and lacks its digits, so a missing court file does not mark the filled codes as
// wrong.
bool TFFonte::codigoMarcado(const QString &codigo) const
{
    if (TextoVazio(codigo))
        return true;
    return m_comTabela && !m_descricoes.contains(SoDigitos(codigo));
}

void TFFonte::DBGrid1CellClick()
{
    // Cleared first, so that each early return, and a code not found in the table, leaves no
    // description from the previous row.
    LblDescricao->clear();
    if (!m_comTabela || !CdsFonte->isActive() || CdsFonte->isEmpty())
        return;
    const QString digitos = SoDigitos(CdsFonte->fieldByName(QStringLiteral("FONCODIGOKVO")).asString());
    const auto i = m_descricoes.constFind(digitos);
    // A code without digits reduces to an empty key; the test keeps it from matching a table row
    // whose code has no digits either.
    if (!digitos.isEmpty() && i != m_descricoes.constEnd())
        LblDescricao->setText(QString(17, u' ') + *i);
}

void TFFonte::DBGrid1KeyDown()
{
    try {
        // Commits what is being typed in the cell before the picker opens, so that the picked code
        // is set on a row with no pending editor text.
        DBGrid1->gravaEdicao();
        TFLFonte picker(this);
        if (picker.exec() != mrOk)
            return;
        // The picker has just read the file itself; reading it again here keeps the descriptions
        // and the marking in step with the list the code was picked from.
        carregaTribunal();
        const QString codigo = picker.codigoAtual();
        if (!CdsFonte->isActive() || CdsFonte->isEmpty() || codigo.isEmpty())
            return;
        // A longer code is refused whole rather than cut: 10 characters pass, 11 give the warning
        // and leave the row as it was. Dots count towards the length.
        if (codigo.size() > TamanhoCodigo) {
            avisaCodigoLongo(codigo, TamanhoCodigo);
            return;
        }
        if (CdsFonte->state() != data::DataSetState::Edit)
            CdsFonte->edit();
        CdsFonte->fieldByName(QStringLiteral("FONCODIGOKVO")).setAsString(codigo);
        CdsFonte->post();
        DBGrid1CellClick();
    } catch (const std::exception &ex) {
        trataExcecaoGlobal(this, ex);
    }
}

// Returns true only when the changes were saved, and leaves the dialog open either way. The text
// still in the cell editor is committed first, or it would be left out of the save.
bool TFFonte::BtnOKClick()
{
    try {
        DBGrid1->gravaEdicao();
        if (!salvaRegistro(*CdsFonte))
            return false;
        showMessage(QStringLiteral("Atenção"), QStringLiteral("Alteração Salva Com Sucesso!"),
                    MessageIcon::Information);
        return true;
    } catch (const std::exception &ex) {
        trataExcecaoGlobal(this, ex);
        return false;
    }
}

void TFFonte::BtncancelarClick()
{
    reject();
}

bool TFFonte::eventFilter(QObject *objeto, QEvent *evento)
{
    if (objeto == DBGrid1 && evento->type() == QEvent::KeyPress &&
        static_cast<QKeyEvent *>(evento)->key() == Qt::Key_F2) {
        // F2 is consumed here, since it is also the key with which a Qt view opens its cell
        // editor.
        DBGrid1KeyDown();
        return true;
    }
    // On release the grid has already handled the key, so the description matches the row and code
    // now shown. The event goes on to the base class.
    if (objeto == DBGrid1 && evento->type() == QEvent::KeyRelease)
        DBGrid1CellClick();
    return QDialog::eventFilter(objeto, evento);
}

} // namespace kvo
