/*
 * Lists the DESDIS rows with EXTRA = 'N' for the user's entities and lets only their DT_INSERIR be
 * changed, cell by cell or for all rows at once. FormShow loads the rows; edits from the grid and
 * from BitAlterarClick gather in the dataset CdsFichas as pending changes. BtnOKClick sends them
 * to the database, while BtncancelarClick drops them, rolls back an open transaction and closes
 * the dialog. Any other way of rejecting the dialog ends in that same discard.
 */
#include "registers/ui/TfrmDateDesdis.h"

#include "core/Messages.h"
#include "core/Tdm.h"
#include "core/TratamentoErros.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/DataErrors.h"
#include "core/data/DataSetModel.h"
#include "core/data/Provider.h"
#include "registers/EdicaoCodigos.h"
#include "registers/ui/GradeEdicao.h"
#include "widgets/TEvDateEdit.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

namespace kvo {

TfrmDateDesdis::TfrmDateDesdis(QWidget *parent)
    : DialogoRelacionamento(parent)
{
    setObjectName(QStringLiteral("frmDateDesdis"));
    setWindowTitle(QStringLiteral("Fichas de Despesa"));
    CdsFichas = criaDados(QStringLiteral("CdsFichas"), this);
    CdsFichas->setConnection(dm->Conexao);
    // The date goes to the ficha of its entity (FICHA alone is the table's
    // key, so a ficha number belongs to one entity; the entity in the key
    // makes sure no other entity's row is ever touched). An update also
    // checks the date it had, so one another workstation changed is
    // reported.
    CdsFichas->provider()->setUpdateTableName(QStringLiteral("DESDIS"));
    CdsFichas->provider()->setKeyFields(QStringLiteral("FICHA;EMPRESA"));
    CdsFichas->provider()->setUpdateMode(data::UpdateMode::WhereChanged);
    // The query returns PODER || ORGAO under the name ORGAO. That joined text must not be written
    // to, or compared with, the table's own ORGAO column, so the field has no flags.
    CdsFichas->provider()->setFieldFlags(QStringLiteral("ORGAO"), data::ProviderFlag::None);
    // Throwing before the insert keeps the grid from adding a row; the dialog changes existing
    // fichas only.
    CdsFichas->beforeInsert = [](data::ClientDataSet &) { throw data::DataSetError(QString()); };
    preparaGravacao(*CdsFichas, QStringLiteral("DESDIS"));

    LblTitulo = criaRotulo(
        QStringLiteral("LblTitulo"),
        QStringLiteral("   Relação de Fichas de Despesa [Dotação Orçamentária] (Referente ao arquivo Dotacao.txt)"),
        this, true);
    m_modelo = new data::DataSetModel(CdsFichas, this);
    DBGrid1 = new GradeEdicao(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->liga(m_modelo, true);
    // The delegate is told which column is editable and gets a test that is true while the row has
    // no date yet.
    DBGrid1->setItemDelegate(new PinturaColunaEditavel(
        m_modelo, QStringLiteral("DT_INSERIR"), [](const QVariant &v) { return v.isNull() || !v.isValid(); }, DBGrid1));

    auto *rotulo = new QLabel(QStringLiteral("Selecione a Referência que Deseja Importar no SIGFIS"), this);
    auto *nota =
        new QLabel(QStringLiteral("Altere a Coluna Data de Acordo com a Referência que deseja que a Ficha seja "
                                  "Exportada para o SIGFIS."),
                   this);
    nota->setObjectName(QStringLiteral("LblNota"));
    EvDateEdit1 = new TEvDateEdit(this);
    EvDateEdit1->setObjectName(QStringLiteral("EvDateEdit1"));
    BitAlterar = criaBotao(QStringLiteral("BitAlterar"), QStringLiteral("Alterar Todas"), this);
    BtnOK = criaBotao(QStringLiteral("BtnOK"), QStringLiteral("&Salvar"), this);
    Btncancelar = criaBotao(QStringLiteral("Btncancelar"), QStringLiteral("&Voltar"), this);
    connect(BitAlterar, &QPushButton::clicked, this, [this] { BitAlterarClick(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(Btncancelar, &QPushButton::clicked, this, [this] { BtncancelarClick(); });

    auto *data = new QHBoxLayout;
    data->addWidget(rotulo);
    data->addWidget(EvDateEdit1);
    data->addWidget(BitAlterar);
    data->addStretch();
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    botoes->addWidget(Btncancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblTitulo);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(data);
    layout->addWidget(nota);
    layout->addLayout(botoes);
    resize(900, 560);
}

TfrmDateDesdis::~TfrmDateDesdis() = default;

void TfrmDateDesdis::FormShow()
{
    try {
        QString sql = QStringLiteral("SELECT DISTINCT FICHA, DT_INSERIR, EMPRESA, CATEC, CODLO, PROJATIV, FONCODIGO, "
                                     "FUNCAO, SUBFUNCAO, PROGRAMA, PODER || ORGAO AS ORGAO FROM DESDIS "
                                     "WHERE EXTRA = 'N'");
        data::Params p;
        const FiltroSql permitidas = filtroEntidadesDoUsuario(QString());
        // An empty filter means no entity restriction, so nothing is appended. Otherwise the
        // condition and its parameters must be added together.
        if (!permitidas.vazio()) {
            sql += QStringLiteral(" AND ") + permitidas.condicao;
            permitidas.vincula(p);
        }
        CdsFichas->close();
        CdsFichas->setCommandText(sql);
        CdsFichas->params() = p;
        CdsFichas->open();
        // Done after open, when the result's fields are there to walk through. Locking everything
        // except DT_INSERIR also protects FICHA and EMPRESA, the key by which the update finds its
        // row.
        for (const QString &campo : CdsFichas->fieldNames())
            if (campo != u"DT_INSERIR")
                CdsFichas->fieldByName(campo).setReadOnly(true);
        CdsFichas->first();
    } catch (const std::exception &ex) {
        trataExcecaoGlobal(this, ex);
    }
}

void TfrmDateDesdis::BitAlterarClick()
{
    if (EvDateEdit1->DateEmpty()) {
        showMessage(QStringLiteral("Atenção"), QStringLiteral("Data Inválida!"), MessageIcon::Warning);
        EvDateEdit1->setFocus();
        return;
    }
    if (!CdsFichas->isActive() || CdsFichas->isEmpty())
        return;
    try {
        // A date still being typed in a cell is stored first, and then a row left in edit state is
        // settled, so the loop starts from a dataset in browse mode.
        DBGrid1->gravaEdicao();
        CdsFichas->checkBrowseMode();
        const QDate data = EvDateEdit1->date();
        // Every listed row receives the date, including rows that already had one. The posts stay
        // in the dataset: nothing reaches the database until BtnOKClick, and BtncancelarClick can
        // still undo them all.
        for (CdsFichas->first(); !CdsFichas->eof(); CdsFichas->next()) {
            CdsFichas->edit();
            CdsFichas->fieldByName(QStringLiteral("DT_INSERIR")).setValue(data);
            CdsFichas->post();
        }
        CdsFichas->first();
    } catch (const std::exception &ex) {
        trataExcecaoGlobal(this, ex);
    }
}

bool TfrmDateDesdis::BtnOKClick()
{
    try {
        // Stores the cell still open in the grid, so that the last typed date is part of what is
        // saved.
        DBGrid1->gravaEdicao();
        // On a refusal the method leaves without the success message, and the dialog stays open
        // with the rows still loaded.
        if (!salvaRegistro(*CdsFichas))
            return false;
        showMessage(QStringLiteral("Atenção"), QStringLiteral("Informações Salvas Com Sucesso!"),
                    MessageIcon::Information);
        return true;
    } catch (const std::exception &ex) {
        trataExcecaoGlobal(this, ex);
        return false;
    }
}

void TfrmDateDesdis::BtncancelarClick()
{
    if (CdsFichas->isActive()) {
        // The order matters: cancel drops the row being edited, then cancelUpdates drops the
        // changes already posted but not saved.
        CdsFichas->cancel();
        CdsFichas->cancelUpdates();
    }
    if (dm->Conexao->inTransaction())
        dm->Conexao->rollback();
    CdsFichas->close();
    // The base version is called directly because this class's own reject() calls this method;
    // calling that one here would recurse without end.
    QDialog::reject();
}

void TfrmDateDesdis::reject()
{
    // Qt calls reject() for the Esc key and for the window's close button, so both discard pending
    // dates just as the "Voltar" button does.
    BtncancelarClick();
}

} // namespace kvo
