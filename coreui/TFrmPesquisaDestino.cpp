/*
 * Lists the destination units of the entity in CodEntidade. The constructor describes the grid and
 * its query to DialogoGrade; abreDados binds the entity and opens the dataset, and dadosAbertos
 * then looks at the result. The caller must set CodEntidade before the data are opened.
 */
#include "coreui/TFrmPesquisaDestino.h"

#include "core/Messages.h"
#include "core/data/ClientDataSet.h"

namespace kvo {

TFrmPesquisaDestino::TFrmPesquisaDestino(QWidget *parent)
    : DialogoGrade({.nome = QStringLiteral("FrmPesquisaDestino"),
                    .titulo = QStringLiteral("Pesquisa de Destinos da Entidade"),
                    .largura = 560,
                    .dados = QStringLiteral("cdsLocDestino"),
                    .sql = QStringLiteral(
                        "SELECT COD, DESTI, EMPRESA FROM DESTINO WHERE EMPRESA = :EMPRESA ORDER BY COD, DESTI"),
                    .colunas = {{QStringLiteral("COD"), QStringLiteral("Código")},
                                {QStringLiteral("DESTI"), QStringLiteral("Nome da Unidade")},
                                {QStringLiteral("EMPRESA"), QStringLiteral("Entidade")}},
                    .volta = {QStringLiteral("BtnVoltar"), QStringLiteral("&Voltar")},
                    .okPadrao = true},
                   parent)
{
    cdsLocDestino = dados();
    BtnVoltar = botaoVolta();
}

TFrmPesquisaDestino::~TFrmPesquisaDestino() = default;

void TFrmPesquisaDestino::abreDados()
{
    cdsLocDestino->close();
    bool ok = false;
    // A code that reads as a whole number is bound as an integer, another one as trimmed text: "
    // 12 " becomes the number 12, while "A1" fails the conversion and stays "A1".
    const int entidade = CodEntidade.trimmed().toInt(&ok);
    cdsLocDestino->setParam(QStringLiteral("EMPRESA"), ok ? QVariant(entidade) : QVariant(CodEntidade.trimmed()));
    cdsLocDestino->open();
}

void TFrmPesquisaDestino::dadosAbertos()
{
    // An empty list only brings up the warning; nothing here closes the dialog.
    if (cdsLocDestino->isEmpty())
        showMessage(QStringLiteral("Atenção"),
                    QStringLiteral("Entidade não contêm Unidade Destino cadastrada.\r\rVá até o Compras > 05.Cadastro "
                                   "Auxiliares > 0504.Cadastro de Unidades e Setores e insira uma UNIDADE para esta "
                                   "Empresa!!"),
                    MessageIcon::Warning);
}

} // namespace kvo
