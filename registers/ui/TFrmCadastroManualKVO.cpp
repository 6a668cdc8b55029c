/*
 * Edits the rows of a chart-of-accounts file in a grid and writes them back through m_arquivo. The
 * first show runs FormShow, which opens the file, fills CdsPlano and points the model at it; grid
 * edits, insertions and deletions then change CdsPlano in memory. Deleting and saving both end in
 * gravaArquivo, which checks the file, the rows and changes made elsewhere before writing. If
 * loading throws, m_arquivo is dropped and the buttons go off, so a plan that did not load cannot
 * be written.
 */
#include "registers/ui/TFrmCadastroManualKVO.h"

#include "core/Caminhos.h"
#include "core/FuncoesDataSet.h"
#include "core/Messages.h"
#include "core/Tdm.h"
#include "core/TratamentoErros.h"
#include "core/data/ClientDataSet.h"
#include "core/data/DataSetModel.h"
#include "registers/ui/GradeEdicao.h"
#include "registers/ui/PinturaCadastro.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kvo {

TFrmCadastroManualKVO::TFrmCadastroManualKVO(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("FrmCadastroManualKVO"));
    setWindowTitle(QStringLiteral("Cadastro Manual de Códigos do KVO-QZ"));
    CdsPlano = criaDados(QStringLiteral("CdsPlano"), this);
    CdsPlano->setLogChanges(false);
    // Every appended row starts with the exercise in use as its year, the same value FormShow
    // loads the plan with, so the user does not have to type it.
    CdsPlano->onNewRecord = [](data::ClientDataSet &c) {
        // IMPOSTOS is not shown: a row typed by hand has none.
        c.fieldByName(QStringLiteral("ANO")).setAsString(dm->DMExercicio);
        c.fieldByName(QStringLiteral("IMPOSTOS")).setValue(false);
    };
    LblTitulo = criaRotulo(QStringLiteral("LblTitulo"), QStringLiteral("Plano de Contas do KVO-QZ"), this, true, 2);
    LblNota = criaRotulo(
        QStringLiteral("LblNota"),
        QStringLiteral("Esta lista de contas é importada pelo usuário. Caso o mesmo esteja desatualizado, será "
                       "necessário inserir manualmente as contas ou fazer uma nova importação das contas sempre "
                       "seguindo as orientações do Importador e a lista disponivel no site do kvo."),
        this);
    LblNota->setWordWrap(true);
    m_modelo = new data::DataSetModel(CdsPlano, this);
    auto *grade = new GradeEdicao(this);
    grade->setObjectName(QStringLiteral("DBGrid1"));
    grade->liga(m_modelo, true);
    grade->setItemDelegate(new PinturaCadastro(m_modelo, PinturaCadastro::coresClaras(), grade));
    connect(grade->horizontalHeader(), &QHeaderView::sectionClicked, this,
            [this](int coluna) { DBGrid1TitleClick(coluna); });
    // DBGrid1 is declared as a plain QTableView, but the click handlers cast it back to
    // GradeEdicao with static_cast. That is valid only while the object assigned here is a
    // GradeEdicao.
    DBGrid1 = grade;
    connect(CdsPlano, &data::ClientDataSet::currentChanged, this, [this] { mostraLinha(); });

    BtnInserir = criaBotao(QStringLiteral("BtnInserir"), QStringLiteral("Inserir"), this);
    BtnExcluir = criaBotao(QStringLiteral("BtnExcluir"), QStringLiteral("Excluir"), this);
    BtnConfirma = criaBotao(QStringLiteral("BtnConfirma"), QStringLiteral("Salvar"), this);
    connect(BtnInserir, &QPushButton::clicked, this, [this] { BtnInserirClick(); });
    connect(BtnExcluir, &QPushButton::clicked, this, [this] { BtnExcluirClick(); });
    connect(BtnConfirma, &QPushButton::clicked, this, [this] { BtnConfirmaClick(); });
    StatusLinha = criaRotulo(QStringLiteral("StatusLinha"), QString(), this);

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BtnInserir);
    botoes->addWidget(BtnExcluir);
    botoes->addWidget(BtnConfirma);
    botoes->addStretch();
    botoes->addWidget(StatusLinha);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblTitulo);
    layout->addWidget(LblNota);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(botoes);
}

TFrmCadastroManualKVO::~TFrmCadastroManualKVO() = default;

// Loads once, on the first show that the program itself asks for. Shows sent by the window system,
// such as a restore after minimising, are spontaneous and skipped; a reload there would throw away
// rows not yet saved.
void TFrmCadastroManualKVO::showEvent(QShowEvent *e)
{
    QWidget::showEvent(e);
    if (!e->spontaneous() && !m_mostrado) {
        m_mostrado = true;
        FormShow();
    }
}

// Also called by gravaArquivo to reload after another workstation changed the file. Each call
// builds a new PlanoManualKvo and fills CdsPlano again, so whatever was typed and not saved is
// replaced by the file's content.
void TFrmCadastroManualKVO::FormShow()
{
    try {
        m_arquivo =
            std::make_unique<PlanoManualKvo>(arquivoNaPasta(RetornaCaminho(QStringLiteral("TD")), dm->ArqPlanoXML));
        m_arquivo->carrega(*CdsPlano, dm->DMExercicio);
        const struct
        {
            const char *campo;
            const char *titulo;
        } colunas[] = {{"ANO", "Ano"},
                       {"CODIGO", "Código"},
                       {"DESCRICAO", "Descrição"},
                       {"SEQ", "Seq."},
                       {"ATRIB", "Atrib."},
                       {"FONCODIGO1", "C.Corr. 1"},
                       {"FONCODIGO2", "C.Corr. 2"},
                       {"DESCRCONTA", "Descrição da Conta Corrente"},
                       {"TIPO", "Sint.=(0) / Anal.=(1)"}};
        // A field missing from the loaded dataset is skipped, not treated as an error. The titles
        // go through fromUtf8 because they hold accented letters; the field names are plain ASCII.
        for (const auto &c : colunas)
            if (data::Field *f = CdsPlano->findField(QString::fromLatin1(c.campo)))
                f->setDisplayLabel(QString::fromUtf8(c.titulo));
        if (data::Field *f = CdsPlano->findField(QStringLiteral("IMPOSTOS")))
            f->setVisible(false);
        m_modelo->setDataSet(CdsPlano);
        CdsPlano->first();
        mostraLinha();
    } catch (const std::exception &ex) {
        // With m_arquivo empty, gravaArquivo refuses to write even if it is reached by another
        // path than the disabled buttons.
        m_arquivo.reset();
        BtnInserir->setEnabled(false);
        BtnExcluir->setEnabled(false);
        BtnConfirma->setEnabled(false);
        trataExcecaoGlobal(this, ex);
    }
}

// Pads the row number to six digits: row 12 shows as 000012, and a closed dataset shows 000000. It
// runs on each currentChanged and once after loading.
void TFrmCadastroManualKVO::mostraLinha()
{
    StatusLinha->setText(QStringLiteral(" Nº da Linha Atual: ") +
                         QStringLiteral("%1").arg(CdsPlano->isActive() ? CdsPlano->recNo() : 0, 6, 10, QChar(u'0')));
}

// The order matters: the open cell hands over its text, checkBrowseMode posts the row being
// edited, and only then is the new row appended. The cursor ends on CODIGO of the new row, ready
// for typing.
void TFrmCadastroManualKVO::BtnInserirClick()
{
    if (!CdsPlano->isActive())
        return;
    static_cast<GradeEdicao *>(DBGrid1)->gravaEdicao();
    CdsPlano->checkBrowseMode();
    CdsPlano->append();
    DBGrid1->setCurrentIndex(
        m_modelo->index(CdsPlano->currentRow(), m_modelo->columnOfField(QStringLiteral("CODIGO"))));
}

// Shared end of deleting and saving; the two texts are the caller's success and failure messages.
// Returns true only after the file was written. Each earlier exit has already shown its own
// message, so callers need not add one.
bool TFrmCadastroManualKVO::gravaArquivo(const QString &sucesso, const QString &falha)
{
    if (!m_arquivo || !m_arquivo->existe()) {
        showMessage(QStringLiteral("Atenção"),
                    QStringLiteral("Arquivo ou Pasta não Encontrada ou não foi Selecionada."), MessageIcon::Warning,
                    MessageButton::Yes, MessageButton::Yes);
        return false;
    }
    try {
        // valida returns the text of the broken rule, or an empty string when the rows pass. It
        // comes before grava so that rows breaking a rule never reach the file.
        const QString regra = PlanoManualKvo::valida(*CdsPlano);
        if (!regra.isEmpty()) {
            showMessage(QStringLiteral("Atenção"), regra + QStringLiteral("\rO arquivo não foi salvo."),
                        MessageIcon::Warning);
            return false;
        }
        if (m_arquivo->alteradoPorOutro()) {
            const MessageButton r = showMessage(
                QStringLiteral("Atenção"),
                QStringLiteral("O arquivo do plano de contas foi alterado em outra estação depois de aberto aqui, e "
                               "não foi salvo para não perder essas alterações.\rDeseja recarregar o arquivo? As "
                               "alterações feitas nesta janela serão descartadas."),
                MessageIcon::Warning, MessageButton::Yes | MessageButton::No, MessageButton::No);
            // Even after a reload the result is false, since nothing was written. No is the
            // default answer, which keeps the typed rows in the window.
            if (r == MessageButton::Yes)
                FormShow();
            return false;
        }
        QString erro;
        if (!m_arquivo->grava(*CdsPlano, &erro)) {
            showMessage(QStringLiteral("Erro"), falha + u'\r' + erro, MessageIcon::Error, MessageButton::Yes,
                        MessageButton::Yes);
            return false;
        }
    } catch (const std::exception &ex) {
        showMessage(QStringLiteral("Erro"), falha + u'\r' + QString::fromUtf8(ex.what()), MessageIcon::Error,
                    MessageButton::Yes, MessageButton::Yes);
        return false;
    }
    showMessage(QStringLiteral("Atenção"), sucesso, MessageIcon::Information);
    return true;
}

// Removes the current row after a confirmation and writes the file at once. As the whole dataset
// is written, other changes still pending in the window are saved along with the deletion.
bool TFrmCadastroManualKVO::BtnExcluirClick()
{
    if (!CdsPlano->isActive() || CdsPlano->isEmpty())
        return false;
    static_cast<GradeEdicao *>(DBGrid1)->gravaEdicao();
    const QString codigo = CdsPlano->fieldByName(QStringLiteral("CODIGO")).asString().trimmed();
    if (showMessage(
            QStringLiteral("Excluir?"),
            QStringLiteral("Deseja realmente excluir o registro: \"") + codigo + QStringLiteral("\" \rConfirma?"),
            MessageIcon::Question, MessageButton::Yes | MessageButton::No, MessageButton::No) != MessageButton::Yes)
        return false;
    try {
        if (CdsPlano->state() != data::DataSetState::Browse)
            CdsPlano->cancel();
        CdsPlano->deleteRecord();
    } catch (const std::exception &ex) {
        showMessage(QStringLiteral("Erro"),
                    QStringLiteral("Erro ao Excluir o Registro. Processo Cancelado!\r") + QString::fromUtf8(ex.what()),
                    MessageIcon::Error, MessageButton::Yes, MessageButton::Yes);
        return false;
    }
    return gravaArquivo(QStringLiteral("REgistro Excluido com Sucesso!"),
                        QStringLiteral("Erro ao Excluir o Registro. Processo Cancelado!"));
}

bool TFrmCadastroManualKVO::BtnConfirmaClick()
{
    static_cast<GradeEdicao *>(DBGrid1)->gravaEdicao();
    return gravaArquivo(QStringLiteral("Arquivo Salvo com Sucesso!"),
                        QStringLiteral("Erro ao salvar o Arquivo. Processo Cancelado!"));
}

// A column without a field gives a negative index and is ignored, as is a click while no plan is
// loaded.
void TFrmCadastroManualKVO::DBGrid1TitleClick(int coluna)
{
    const int fi = m_modelo->fieldIndexOfColumn(coluna);
    if (fi < 0 || !CdsPlano->isActive())
        return;
    OrdenaGrid(CdsPlano, CdsPlano->field(fi).fieldName());
}

} // namespace kvo
