/*
 * Defines a grid lookup of CADFUNDO through the description given to DialogoGrade. The grid shows
 * two fields, but the query fetches every column so that callers can read the others from the
 * chosen row.
 */
#include "coreui/TFrmPesquisaFundo.h"

namespace kvo {

TFrmPesquisaFundo::TFrmPesquisaFundo(QWidget *parent)
    : DialogoGrade({.nome = QStringLiteral("FrmPesquisaFundo"),
                    .titulo = QStringLiteral("Pesquisa de Fundos Especiais"),
                    .largura = 480,
                    .dados = QStringLiteral("cdsLocFundo"),
                    .sql = QStringLiteral("SELECT * FROM CADFUNDO"),
                    .colunas = {{QStringLiteral("FUNDO"), QString()}, {QStringLiteral("NOMEABREVIADO"), QString()}},
                    .volta = {QStringLiteral("BtnCancela"), QStringLiteral("Cancela&r")},
                    .extra = {QStringLiteral("BtnIncluir"), QStringLiteral("&Incluir")},
                    .focoNaGrade = true},
                   parent)
{
    // The base keeps working with these same objects; the members only give callers named access
    // to them.
    cdsLocFundo = dados();
    BtnCancela = botaoVolta();
    BtnIncluir = botaoExtra();
}

TFrmPesquisaFundo::~TFrmPesquisaFundo() = default;

} // namespace kvo
