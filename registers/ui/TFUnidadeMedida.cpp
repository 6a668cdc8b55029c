/*
 * Relates each unit of measure in CADUNIMEDIDA to the court's abbreviation. The list from
 * siglasKvo feeds both the choices offered in the SIGLA_KVO column and the panel beside the grid,
 * so the two cannot differ. The constructor prepares dataset, provider and widgets, FormShow opens
 * the query and locks the local columns, and btnOKClick posts the grid's edit, saves and tells the
 * user the outcome.
 */
#include "registers/ui/TFUnidadeMedida.h"

#include "core/Messages.h"
#include "core/Tdm.h"
#include "core/TratamentoErros.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/DataErrors.h"
#include "core/data/DataSetModel.h"
#include "core/data/Provider.h"
#include "registers/EdicaoCodigos.h"
#include "registers/ui/PinturaCadastro.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvo {

// These texts are what the user picks from and what the column receives, so spelling, accents and
// mixed case ("Ha", "kg", "Serv/mês") are part of the value. A change here affects new choices and
// not the rows already stored.
QStringList TFUnidadeMedida::siglasKvo()
{
    return {QStringLiteral("Ampola"),   QStringLiteral("Capsula"), QStringLiteral("cm/col"),   QStringLiteral("cp"),
            QStringLiteral("cx"),       QStringLiteral("Desc"),    QStringLiteral("dia"),      QStringLiteral("Duzia"),
            QStringLiteral("Frasco"),   QStringLiteral("h"),       QStringLiteral("Ha"),       QStringLiteral("Jogo"),
            QStringLiteral("kg"),       QStringLiteral("kit"),     QStringLiteral("km"),       QStringLiteral("kw"),
            QStringLiteral("l"),        QStringLiteral("m"),       QStringLiteral("m2"),       QStringLiteral("m2/km"),
            QStringLiteral("m2/mês"),   QStringLiteral("m3"),      QStringLiteral("m3/mês"),   QStringLiteral("m3/s"),
            QStringLiteral("mês"),      QStringLiteral("mg"),      QStringLiteral("ml"),       QStringLiteral("pares"),
            QStringLiteral("pct"),      QStringLiteral("pop"),     QStringLiteral("rolo"),     QStringLiteral("serv"),
            QStringLiteral("Serv/mês"), QStringLiteral("ton"),     QStringLiteral("ton/dia"),  QStringLiteral("ton/km"),
            QStringLiteral("ton/m"),    QStringLiteral("TR"),      QStringLiteral("Tubo"),     QStringLiteral("unid"),
            QStringLiteral("unid/km"),  QStringLiteral("unid/m"),  QStringLiteral("unid/mês"), QStringLiteral("UR")};
}

// Order matters in two places: the dataset is configured before the model is built on it, and the
// grid is linked to the model before the delegate is set. The query is not opened here, so the
// form can be built without reading the table.
TFUnidadeMedida::TFUnidadeMedida(QWidget *parent)
    : DialogoRelacionamento(parent)
{
    setObjectName(QStringLiteral("FUnidadeMedida"));
    setWindowTitle(QStringLiteral("Unidade de Medida"));
    CdsUnidadeMedida = criaDados(QStringLiteral("CdsUnidadeMedida"), this);
    CdsUnidadeMedida->setConnection(dm->Conexao);
    CdsUnidadeMedida->setCommandText(
        QStringLiteral("SELECT SIGLA, DESCRICAO, SIGLA_KVO FROM CADUNIMEDIDA ORDER BY SIGLA"));
    CdsUnidadeMedida->provider()->setUpdateTableName(QStringLiteral("CADUNIMEDIDA"));
    // SIGLA is the sole key, so a row is found by its local abbreviation when an update is
    // written.
    CdsUnidadeMedida->provider()->setKeyFields(QStringLiteral("SIGLA"));
    // With WhereChanged the update also compares the old values of the changed columns, so a row
    // that someone else altered in those columns is not silently overwritten.
    CdsUnidadeMedida->provider()->setUpdateMode(data::UpdateMode::WhereChanged);
    // Throwing stops the insert: a unit of measure cannot be added from this form.
    CdsUnidadeMedida->beforeInsert = [](data::ClientDataSet &) { throw data::DataSetError(QString()); };
    preparaGravacao(*CdsUnidadeMedida, QStringLiteral("CADUNIMEDIDA"));

    LblTitulo = criaRotulo(QStringLiteral("LblTitulo"),
                           QStringLiteral(" Relacionamento das Unidades de Medidas - SIGFIS"), this, true, 2);
    m_modelo = new data::DataSetModel(CdsUnidadeMedida, this);
    DBGrid1 = new GradeEdicao(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->liga(m_modelo, true);
    auto *pintura = new PinturaCadastro(m_modelo, PinturaCadastro::coresPalha(), DBGrid1);
    // Offers the court's abbreviations in this column alone; the other columns get no list from
    // here.
    pintura->setListaOpcoes(QStringLiteral("SIGLA_KVO"), siglasKvo());
    DBGrid1->setItemDelegate(pintura);

    auto *painel = new QGroupBox(QStringLiteral("Opções KVO"), this);
    painel->setObjectName(QStringLiteral("GbOpcoesKvo"));
    LstOpcoesKvo = new QListWidget(painel);
    LstOpcoesKvo->setObjectName(QStringLiteral("LstOpcoesKvo"));
    LstOpcoesKvo->addItems(siglasKvo());
    // The panel is for reading: with no selection and no focus, a click on it neither marks an
    // item nor takes the focus away from the grid.
    LstOpcoesKvo->setSelectionMode(QAbstractItemView::NoSelection);
    LstOpcoesKvo->setFocusPolicy(Qt::NoFocus);
    (new QVBoxLayout(painel))->addWidget(LstOpcoesKvo);

    btnOK = criaBotao(QStringLiteral("btnOK"), QStringLiteral("&Salvar"), this);
    btncancelar = criaBotao(QStringLiteral("btncancelar"), QStringLiteral("&Voltar"), this);
    connect(btnOK, &QPushButton::clicked, this, [this] { btnOKClick(); });
    connect(btncancelar, &QPushButton::clicked, this, [this] { btncancelarClick(); });

    auto *meio = new QHBoxLayout;
    meio->addWidget(DBGrid1, 1);
    meio->addWidget(painel);
    auto *botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btnOK);
    botoes->addWidget(btncancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblTitulo);
    layout->addLayout(meio, 1);
    layout->addLayout(botoes);
    resize(760, 520);
}

TFUnidadeMedida::~TFUnidadeMedida() = default;

// The query runs before the titles and the read-only flags are set, as these act on its fields. A
// failure at any step goes to trataExcecaoGlobal, and nothing here closes the dialog.
void TFUnidadeMedida::FormShow()
{
    try {
        CdsUnidadeMedida->open();
        defineTitulos(*CdsUnidadeMedida,
                      {{"SIGLA", "Sigla"}, {"DESCRICAO", "Descrição da Unidade"}, {"SIGLA_KVO", "Sigla SIGFIS"}});
        // The purchasing tables refer to SIGLA: only the court's
        // abbreviation is related here.
        CdsUnidadeMedida->fieldByName(QStringLiteral("SIGLA")).setReadOnly(true);
        CdsUnidadeMedida->fieldByName(QStringLiteral("DESCRICAO")).setReadOnly(true);
        m_modelo->setDataSet(CdsUnidadeMedida);
        CdsUnidadeMedida->first();
    } catch (const std::exception &ex) {
        trataExcecaoGlobal(this, ex);
    }
}

// Returns true only after a completed save. A false from salvaRegistro ends the method without a
// message from here, while an exception is shown together with its text.
bool TFUnidadeMedida::btnOKClick()
{
    try {
        // Comes before the save so that what is still being typed in the grid is part of it. It is
        // inside the try because an exception from it has to reach the same handler.
        DBGrid1->gravaEdicao();
        if (!salvaRegistro(*CdsUnidadeMedida))
            return false;
        showMessage(QStringLiteral("Informação"), QStringLiteral("Informações Salvas com Sucesso!"),
                    MessageIcon::Information);
        return true;
    } catch (const std::exception &ex) {
        // The exception may have come before a transaction was started, so the rollback runs only
        // when one is open. The connection is shared through dm, and a transaction left open would
        // carry over into the next work on it.
        if (dm->Conexao->inTransaction())
            dm->Conexao->rollback();
        showMessage(QStringLiteral("Atenção"),
                    QStringLiteral("Não Foi Possivel Salvar o Relacionamento:\r") + QString::fromUtf8(ex.what()),
                    MessageIcon::Warning);
        return false;
    }
}

} // namespace kvo
