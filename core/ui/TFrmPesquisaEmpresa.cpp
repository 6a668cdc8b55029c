#include "core/ui/TFrmPesquisaEmpresa.h"

#include "core/data/ClientDataSet.h"

namespace kvo {

TFrmPesquisaEmpresa::TFrmPesquisaEmpresa(QWidget *parent)
    : TFrmPesquisaGrade(QStringLiteral("cdsLocEmpresa"), parent)
{
    setObjectName(QStringLiteral("FrmPesquisaEmpresa"));
    setWindowTitle(QStringLiteral("Pesquisa de Entidades"));
    cdsLocEmpresa = dados();
    cdsLocEmpresa->setCommandText(
        QStringLiteral("SELECT EMPRESA, NOME, CODAUDESP, NOME_AUTORID, CPF_AUTORID FROM TABEMPRESA ORDER BY NOME"));
}

void TFrmPesquisaEmpresa::showEvent(QShowEvent *e)
{
    TFrmPesquisaGrade::showEvent(e);
    if (!cdsLocEmpresa->isActive() && !abreDados())
        return;
    defineColunas({{QStringLiteral("EMPRESA"), QString()},
                   {QStringLiteral("NOME"), QString()},
                   {QStringLiteral("CODAUDESP"), QStringLiteral("SIGFIS")}});
}

} // namespace kvo
