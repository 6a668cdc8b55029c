/*
 * Lists entities by name, either with the query given to DialogoGrade or with one that a caller
 * passes to restringe. The default query also fetches NOME_AUTORID and CPF_AUTORID, which have no
 * grid column but can be read from the chosen row.
 */
#include "coreui/TFrmPesquisaEmpresa.h"

#include "core/TDmPermissao.h"
#include "core/data/ClientDataSet.h"

namespace kvo {

TFrmPesquisaEmpresa::TFrmPesquisaEmpresa(QWidget *parent)
    : DialogoGrade({.nome = QStringLiteral("FrmPesquisaEmpresa"),
                    .titulo = QStringLiteral("Pesquisa de Entidades"),
                    .largura = 560,
                    .dados = QStringLiteral("cdsLocEmpresa"),
                    .sql = QStringLiteral(
                        "SELECT EMPRESA, NOME, CODAUDESP, NOME_AUTORID, CPF_AUTORID FROM TABEMPRESA ORDER BY NOME"),
                    .colunas = {{QStringLiteral("EMPRESA"), QString()},
                                {QStringLiteral("NOME"), QString()},
                                {QStringLiteral("CODAUDESP"), QStringLiteral("SIGFIS")}},
                    .volta = {QStringLiteral("BtnVoltar"), QStringLiteral("&Voltar")},
                    .okPadrao = true},
                   parent)
{
    cdsLocEmpresa = dados();
    BtnVoltar = botaoVolta();
}

TFrmPesquisaEmpresa::~TFrmPesquisaEmpresa() = default;

void TFrmPesquisaEmpresa::restringe(const ConsultaSql &consulta)
{
    cdsLocEmpresa->setCommandText(consulta.sql);
    cdsLocEmpresa->params() = consulta.parametros;
    cdsLocEmpresa->open();
    // The index orders the rows by name whatever order the caller's query has, so that query must
    // return NOME. Moving to the first row comes afterwards, so that it is the first by name.
    cdsLocEmpresa->setIndexFieldNames(QStringLiteral("NOME"));
    cdsLocEmpresa->first();
}

} // namespace kvo
