/*
 * Relates the budget units in use in the exercise to the court's codes and prints the carried-over
 * commitments whose unit is not found. FormShow first asks whether the exercise has units at all,
 * then opens CdsUnidade for 1 January of that year; edits wait there until BtnOKClick passes them
 * to salvaGrade. BitVerificacaoClick works apart from the grid: it refills CdsProblemas and, if
 * rows came back, feeds them to a report built from an XML layout. Both paths take the year from
 * exercicio() and use the shared connection of dm.
 */
#include "registers/ui/TFSigfisUnidade.h"

#include "core/Messages.h"
#include "core/Tdm.h"
#include "core/TratamentoErros.h"
#include "core/data/ClientDataSet.h"
#include "core/data/Connection.h"
#include "core/data/DataErrors.h"
#include "core/data/DataSetModel.h"
#include "core/data/Provider.h"
#include "registers/EdicaoCodigos.h"
#include "registers/UnidadesOrcamentarias.h"
#include "registers/ui/PinturaCadastro.h"
#include "reports/engine/DataSetPipeline.h"
#include "reports/engine/preview/ReportPreviewDialog.h"

#include <QDate>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

// Q_INIT_RESOURCE must be used outside any namespace, so this function stands before kvo opens. It
// registers the resource that holds the report layouts, which the linker may otherwise leave out
// when the resource sits in a static library.
static void iniciaLayoutsUnidades()
{
    Q_INIT_RESOURCE(registers_layouts);
}

namespace kvo {

TFSigfisUnidade::TFSigfisUnidade(QWidget *parent)
    : DialogoRelacionamento(parent)
{
    setObjectName(QStringLiteral("FSigfisUnidade"));
    setWindowTitle(QStringLiteral("Relacionamento das Unidades Orçamentárias (QIRA - SIGIFS)"));
    CdsUnidade = criaDados(QStringLiteral("CdsUnidade"), this);
    CdsUnidade->setConnection(dm->Conexao);
    CdsUnidade->setCommandText(sqlUnidadesEmUso());
    CdsUnidade->provider()->setUpdateTableName(QStringLiteral("TABUNIDADE"));
    // A unit is identified by the three columns together; with fewer of them an update could reach
    // several units.
    CdsUnidade->provider()->setKeyFields(QStringLiteral("PODER;ORGAO;UNIDADE"));
    CdsUnidade->provider()->setUpdateMode(data::UpdateMode::WhereChanged);
    // Units are not created here: throwing stops the insert, so the grid can only change rows the
    // query returned.
    CdsUnidade->beforeInsert = [](data::ClientDataSet &) { throw data::DataSetError(QString()); };
    preparaGravacao(*CdsUnidade, QStringLiteral("TABUNIDADE"));
    // Gets no connection or command of its own, because restosSemUnidade fills it on each check.
    CdsProblemas = criaDados(QStringLiteral("CdsProblemas"), this);

    LblTitulo =
        criaRotulo(QStringLiteral("LblTitulo"),
                   QStringLiteral("  Relacionamento das Unidades Orçamentárias [Númeração Livre]"), this, true, 2);
    m_modelo = new data::DataSetModel(CdsUnidade, this);
    DBGrid1 = new GradeEdicao(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->liga(m_modelo, true);
    DBGrid1->setItemDelegate(new PinturaCadastro(m_modelo, PinturaCadastro::coresPalha(), DBGrid1));

    BitVerificacao = criaBotao(QStringLiteral("BitVerificacao"),
                               QStringLiteral("Verificar Unidade Orçam. dos Restos a Pagar"), this);
    BitVerificacao->setToolTip(QStringLiteral("Verifica se no empenho de Restos a Pagar foi informado uma \n"
                                              "Unidade Orçamentária Existente no Cadastro de Unidades."));
    BtnOK = criaBotao(QStringLiteral("BtnOK"), QStringLiteral("&OK"), this);
    Btncancelar = criaBotao(QStringLiteral("Btncancelar"), QStringLiteral("&Voltar"), this);
    connect(BitVerificacao, &QPushButton::clicked, this, [this] { BitVerificacaoClick(); });
    connect(BtnOK, &QPushButton::clicked, this, [this] { BtnOKClick(); });
    connect(Btncancelar, &QPushButton::clicked, this, [this] { BtncancelarClick(); });

    auto *botoes = new QHBoxLayout;
    botoes->addWidget(BitVerificacao);
    botoes->addStretch();
    botoes->addWidget(BtnOK);
    botoes->addWidget(Btncancelar);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(LblTitulo);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(botoes);
    resize(760, 520);
}

TFSigfisUnidade::~TFSigfisUnidade() = default;

// The exercise comes from the client record as text; toInt gives 0 when that text is not a number.
int TFSigfisUnidade::exercicio() const
{
    return dm->QrCliente->fieldByName(QStringLiteral("MEXER")).asString().toInt();
}

void TFSigfisUnidade::FormShow()
{
    try {
        // Without units the user is told and the method returns before the query is opened, so the
        // dialog stays up with an empty grid.
        if (unidadesEmUso(*dm->Conexao, exercicio()).isEmpty()) {
            showMessage(QStringLiteral("Atenção"),
                        QStringLiteral("Nenhuma Unidade Orçamentária foi Encontrada Nessa Base de Dados!"),
                        MessageIcon::Information);
            return;
        }
        // The query takes a date, not a year: exercise 2013 is passed as 2013-01-01. It must be
        // set before open, which runs the query with it.
        CdsUnidade->setParam(QStringLiteral("DATA"), QDate(exercicio(), 1, 1));
        CdsUnidade->open();
        defineTitulos(
            *CdsUnidade,
            {{"CODLO", "Unidade"}, {"NOME", "Descrição da Unidade Orçamentária"}, {"CODAUDESP", "Código KVO"}});
        // Hidden from the grid but still needed in the dataset, since they are the key the
        // provider updates by.
        for (const char *c : {"PODER", "ORGAO", "UNIDADE"})
            CdsUnidade->fieldByName(QString::fromLatin1(c)).setVisible(false);
        m_modelo->setDataSet(CdsUnidade);
        CdsUnidade->first();
    } catch (const std::exception &ex) {
        trataExcecaoGlobal(this, ex);
    }
}

bool TFSigfisUnidade::BtnOKClick()
{
    return salvaGrade(DBGrid1, *CdsUnidade);
}

void TFSigfisUnidade::BitVerificacaoClick()
{
    try {
        const int ano = exercicio();
        // The result replaces what the last check left in CdsProblemas. No rows means no
        // inconsistency, and no report is opened.
        restosSemUnidade(*dm->Conexao, ano, *CdsProblemas);
        if (CdsProblemas->isEmpty()) {
            showMessage(QStringLiteral("Atenção"),
                        QStringLiteral("Nenhuma Inconsistência Referente as Unidades Orçamentárias Encontrada!"),
                        MessageIcon::Information);
            return;
        }
        // Must come before fromResource, which looks the layout up by its resource path.
        iniciaLayoutsUnidades();
        report::Report relatorio =
            report::Report::fromResource(QStringLiteral(":/registers/layouts/TFSigfisUnidade.xml"));
        // The report is given the address of this local object, so the report must not be used
        // after this block ends.
        report::DataSetPipeline linhas(QStringLiteral("PipeProblemas"), *CdsProblemas);
        relatorio.addPipeline(&linhas);
        // Copies the form's settings into the report. The title set further down therefore changes
        // this report alone and leaves Impressao as the caller set it; set before this line, it
        // would be overwritten.
        relatorio.output() = Impressao;
        const data::ClientDataSet &cli = *dm->QrCliente;
        relatorio.setText(QStringLiteral("LblCliente"), cli.fieldByName(QStringLiteral("CLNT1")).asString().trimmed());
        relatorio.setText(QStringLiteral("LblEndereco"),
                          cli.fieldByName(QStringLiteral("ENDERE")).asString().trimmed());
        relatorio.setText(QStringLiteral("LblCnpj"), cli.fieldByName(QStringLiteral("CGC")).asString().trimmed());
        relatorio.setText(QStringLiteral("LblExercicio"), QStringLiteral("Exercício: ") + QString::number(ano));
        relatorio.output().pdf.title = QStringLiteral("RELAÇÃO DE PROBLEMAS ENCONTRADOS");
        report::printToDevice(relatorio, this);
    } catch (const std::exception &ex) {
        trataExcecaoGlobal(this, ex);
    }
}

} // namespace kvo
