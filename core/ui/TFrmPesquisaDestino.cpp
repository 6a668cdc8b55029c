#include "core/ui/TFrmPesquisaDestino.h"

#include "core/Messages.h"
#include "core/data/ClientDataSet.h"

namespace kvo {

TFrmPesquisaDestino::TFrmPesquisaDestino(QWidget *parent)
    : TFrmPesquisaGrade(QStringLiteral("cdsLocDestino"), parent)
{
    setObjectName(QStringLiteral("FrmPesquisaDestino"));
    setWindowTitle(QStringLiteral("Pesquisa de Destinos da Entidade"));
    cdsLocDestino = dados();
}

void TFrmPesquisaDestino::showEvent(QShowEvent *e)
{
    TFrmPesquisaGrade::showEvent(e);
    cdsLocDestino->close();
    cdsLocDestino->setCommandText(
        QStringLiteral("SELECT COD, DESTI, EMPRESA FROM DESTINO WHERE EMPRESA = :EMPRESA ORDER BY COD, DESTI"));
    bool ok = false;
    const int entidade = CodEntidade.trimmed().toInt(&ok);
    cdsLocDestino->setParam(QStringLiteral("EMPRESA"), ok ? QVariant(entidade) : QVariant(CodEntidade.trimmed()));
    if (!abreDados())
        return;
    defineColunas({{QStringLiteral("COD"), QStringLiteral("Código")},
                   {QStringLiteral("DESTI"), QStringLiteral("Nome da Unidade")},
                   {QStringLiteral("EMPRESA"), QStringLiteral("Entidade")}});
    if (cdsLocDestino->isEmpty())
        showMessage(QStringLiteral("Atenção"),
                    QStringLiteral("Entidade não contêm Unidade Destino cadastrada.\r\rVá até o Compras > 05.Cadastro "
                                   "Auxiliares > 0504.Cadastro de Unidades e Setores e insira uma UNIDADE para esta "
                                   "Empresa!!"),
                    MessageIcon::Warning);
}

} // namespace kvo
