/*
 * Defines a grid lookup of TABEMPGRUPO as data: the constructor hands DialogoGrade the query,
 * columns, buttons and starting focus, and the base supplies the behaviour.
 */
#include "coreui/TFLocalizaEmpGrupo.h"

namespace kvo {

TFLocalizaEmpGrupo::TFLocalizaEmpGrupo(QWidget *parent)
    : DialogoGrade({.nome = QStringLiteral("FLocalizaEmpGrupo"),
                    .titulo = QStringLiteral("Entidades Contábeis Grupo"),
                    .largura = 480,
                    .dados = QStringLiteral("cdsLocGrupo"),
                    .sql = QStringLiteral("SELECT GRUPO, DESCRICAO FROM TABEMPGRUPO ORDER BY GRUPO"),
                    .colunas = {{QStringLiteral("GRUPO"), QString()}, {QStringLiteral("DESCRICAO"), QString()}},
                    .volta = {QStringLiteral("BtnCancela"), QStringLiteral("&Voltar")},
                    .extra = {QStringLiteral("BtnNovo"), QStringLiteral("&Novo")},
                    .focoNaGrade = true},
                   parent)
{
    // These public pointers refer to what the base constructor has already prepared, so they are
    // null until the body runs.
    cdsLocGrupo = dados();
    BtnCancela = botaoVolta();
    BtnNovo = botaoExtra();
}

TFLocalizaEmpGrupo::~TFLocalizaEmpGrupo() = default;

} // namespace kvo
