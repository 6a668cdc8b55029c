#pragma once

// The court's monthly files as the generators know them: the order in which
// each layout's run produces them, their names and titles, how the 2019 form
// groups them and how the 2013 form lists them, and which writers are
// placeholders that always report an empty file.

#include <QString>
#include <QStringList>
#include <QStringView>

#include <vector>

namespace kvo::filegen {

/// The court's record layouts: the one used from exercise 2019 on and the
/// 2013 layout used for earlier exercises.
enum class Leiaute { L2019, L2013 };

/// Group check box of the 2019 form whose list offers the file.
enum class Grupo2019 { Nenhum, Contabil, Financeiro, Obras, RestosAPagar, AtosJuridicos, Adjudicacoes };

/// How the 2013 form's check list offers the file.
enum class Item2013 {
    Nenhum,       ///< not listed
    Selecionavel, ///< its plain upper-case name, checkable
    Desabilitado, ///< only the name with a disabled note ("(FOLHA PAGTO)", "(VETADO)")
};

/// One court file of the catalogue.
struct ArquivoCatalogo
{
    int ordem2019;      ///< position in the 2019 run; 0 when that layout has no writer for it
    int ordem2013;      ///< position in the 2013 run; 0 when that layout has no writer for it
    QStringView nome;   ///< the file name exactly as written to disk ("Orgao.txt", "Dispensa.TXT")
    QStringView titulo; ///< the court's number and subject
    Grupo2019 grupo2019;
    Item2013 item2013;
    bool vazio2019; ///< placeholder in the 2019 layout: always ends as "Nenhuma Informação Encontrada"
    bool vazio2013; ///< placeholder in the 2013 layout

    int ordem(Leiaute l) const { return l == Leiaute::L2019 ? ordem2019 : ordem2013; }
    bool vazio(Leiaute l) const { return l == Leiaute::L2019 ? vazio2019 : vazio2013; }
};

/// Every file of the catalogue, in the 2019 order followed by the files only
/// the 2013 layout has (66 rows).
const std::vector<ArquivoCatalogo> &catalogo();
/// The files one layout's run produces, in its run order (55 for 2019, 66
/// for 2013).
std::vector<const ArquivoCatalogo *> ordemDeGeracao(Leiaute leiaute);
/// The catalogue row of a file name (compared upper-cased), or nullptr.
const ArquivoCatalogo *arquivoDoCatalogo(QStringView nome);

/// The workbooks of the tender and waiver spreadsheets, by the start of
/// their names (the tender's process follows).
namespace planilhas {
inline constexpr QStringView ItensLicitacao = u"LicLoteItem_";
inline constexpr QStringView Participantes = u"LicParticipantes_";
inline constexpr QStringView Cotacao = u"LicCotacao_";
inline constexpr QStringView ItensDispensa = u"DisLoteItem_";
} // namespace planilhas

/// The title of a court file: the name is upper-cased (a to z) and looked up
/// in the catalogue; a workbook of the spreadsheet run gets its sheet's
/// title; any other name gives an empty text. Serves both layouts.
QString PegaTituloARQ(QStringView nome);

/// The hidden list of names of a group box of the 2019 form, in the form's
/// order.
QStringList listaDoGrupo(Grupo2019 grupo);
/// The 2019 group boxes in the order their lists are added to the file list.
const std::vector<Grupo2019> &gruposEmOrdem();
/// The item the 2019 file list holds before any group box changes, besides
/// the six groups' names.
QString itemCargo2019();
/// The fixed check list of the 2013 form, in its order (65 items).
const QStringList &listaArquivos2013();

/// True for an item of a file list that can never be chosen: its name ends
/// with "(VETADO)" or "(FOLHA PAGTO)".
bool itemDesabilitado(QStringView item);

/// The folder name of a month's files: "MENSAL (" + the month item + ")".
QString pastaDoMes(QStringView itemMes);
/// The month items of the form, "01 - Janeiro" to "12 - Dezembro", and the
/// thirteenth "13 - Até o mês finalizado".
const QStringList &itensMes();

} // namespace kvo::filegen
