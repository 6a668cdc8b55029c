/*
 * Lets the user pick a month and prints the education expenses report for it. The list's index
 * drives everything: cboMesChange turns it into the first and last day held in SDtIni and SDtFim,
 * and imprime hands those dates and the month's label to a data module. Showing the form goes back
 * to January and recomputes the dates, so they are set before a print can start.
 */
#include "reports/TFrmDespesasEducacao.h"

#include "core/Formatacao.h"
#include "core/Messages.h"
#include "core/Tdm.h"
#include "core/data/ClientDataSet.h"
#include "reports/TDmDespesasEducacao.h"

#include <QComboBox>
#include <QGroupBox>
#include <QPushButton>
#include <QVBoxLayout>

namespace kvo {

namespace {

QString texto(const char *s)
{
    return QString::fromUtf8(s);
}

} // namespace

TFrmDespesasEducacao::TFrmDespesasEducacao(QWidget *parent)
    : gerencial::FormGerencial(texto("  RELATÓRIO DESPESAS COM EDUCAÇÃO"), false, parent)
{
    setObjectName(QStringLiteral("FrmDespesasEducacao"));
    auto *painel = new QGroupBox(texto("Selecione o Mês"), areaOpcoes());
    painel->setObjectName(QStringLiteral("PnMes"));
    (new QVBoxLayout(areaOpcoes()))->addWidget(painel);
    cboMes = new QComboBox(painel);
    cboMes->setObjectName(QStringLiteral("cboMes"));
    QFont negrito = cboMes->font();
    negrito.setBold(true);
    cboMes->setFont(negrito);
    cboMes->addItems({QStringLiteral("01 - Janeiro"), QStringLiteral("02 - Fevereiro"), texto("03 - Março"),
                      QStringLiteral("04 - Abril"), QStringLiteral("05 - Maio"), QStringLiteral("06 - Junho"),
                      QStringLiteral("07 - Julho"), QStringLiteral("08 - Agosto"), QStringLiteral("09 - Setembro"),
                      QStringLiteral("10 - Outubro"), QStringLiteral("11 - Novembro"),
                      QStringLiteral("12 - Dezembro")});
    cboMes->setMaxVisibleItems(12);
    (new QVBoxLayout(painel))->addWidget(cboMes);
    // abreLayout does nothing in this form, so its button is hidden.
    BtnLayout->hide();
    // Connected after the items are added: filling an empty combo selects index 0 and emits the
    // signal, which would otherwise run cboMesChange during construction.
    connect(cboMes, &QComboBox::currentIndexChanged, this, &TFrmDespesasEducacao::cboMesChange);
}

TFrmDespesasEducacao::~TFrmDespesasEducacao() = default;

void TFrmDespesasEducacao::showEvent(QShowEvent *event)
{
    gerencial::FormGerencial::showEvent(event);
    // setCurrentIndex emits nothing when the index stays the same, so with January already
    // selected the dates are computed by a direct call.
    if (cboMes->currentIndex() != 0)
        cboMes->setCurrentIndex(0);
    else
        cboMesChange();
}

void TFrmDespesasEducacao::cboMesChange()
{
    const int mes = cboMes->currentIndex() + 1;
    // With nothing selected the index is -1 and mes is 0, so both dates become null.
    if (mes < 1) {
        SDtIni = SDtFim = QDate();
        return;
    }
    // MEXER gives the exercise year: with "2023" and index 1, the period runs from the first to
    // the last day of February 2023.
    const int ano = dm->QrCliente->fieldByName(QStringLiteral("MEXER")).asString().trimmed().toInt();
    SDtIni = QDate(ano, mes, 1);
    SDtFim = QDate(ano, mes, UltimoDiaMes(mes, ano));
}

void TFrmDespesasEducacao::imprime()
{
    if (cboMes->currentIndex() < 0) {
        showMessage(texto("Atenção"), texto("Selecione o mês!"), MessageIcon::Information);
        return;
    }
    // The report covers every entity.
    const QString recusa = gerencial::VerificaPermissaoEscopo({gerencial::Consolidado, {}, {}});
    if (!recusa.isEmpty())
        return gerencial::FormGerencial::recusa(recusa);
    gerencial::ComModulo(this, FdmDespesasEducacao, [this](TDmDespesasEducacao &m) {
        m.Tela.DataIni = SDtIni;
        m.Tela.DataFim = SDtFim;
        // The first two characters of the label are the month number, "03" for "03 - Março". The
        // labels must stay in calendar order, as the dates come from the index and this value from
        // the text.
        m.Tela.Mes = cboMes->currentText().left(2);
        m.Tela.PeriodoRel = cboMes->currentText();
        m.Imprimir(QString(), this);
    });
}

} // namespace kvo
