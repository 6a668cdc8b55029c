#pragma once

#include <QDate>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

namespace kvo::anexos {

/// What a catalogue item does when the user picks it.
enum class Acao {
    Impresso,  ///< a court model printed by the program
    Modelo,    ///< the court's template, copied for the entity, opened with the desktop's program
    Word,      ///< the court's document template, copied for the entity, opened in the word processor
    Documento, ///< a deliberation-200 document opened where it lies (copied for the entity first)
};

/// One line of a catalogue list, in list order.
struct ItemCatalogo
{
    QString modelo;
    QString descricao;
    int icone = 0; ///< 0 printed, 3 document, 5 spreadsheet
    Acao acao = Acao::Impresso;
    QString arquivo; ///< the template's file name
    /// Module right required first: "CONTAS", "PATRIMONIO", or
    /// "PATRIMONIO|COMPRAS" (either suffices); empty for none.
    QString direito;
    QString classe; ///< data module or option form of a printed model
    QString quadro; ///< TIPO_QUADRO of the option form
    bool aguarde = true;
    /// Deliberation 277: the option form's date stays hidden; deliberation
    /// 285: the option form prints at once, unseen.
    bool variante = false;
};

// The lists of the two catalogues.
const std::vector<ItemCatalogo> &itens277_2019();
const std::vector<ItemCatalogo> &itens277_2018();
const std::vector<ItemCatalogo> &itens277_2017();
const std::vector<ItemCatalogo> &itens200();
const std::vector<ItemCatalogo> &itensOutros();
const std::vector<ItemCatalogo> &itens285_2018();
const std::vector<ItemCatalogo> &itens285_2020();
const std::vector<ItemCatalogo> &itens285_2021();

/// The entity code of a combo line "105 - NOME": the whole number before
/// " - " (0 for "00 - CONSOLIDADO"); nothing when it is not a number.
std::optional<int> codigoDoItem(const QString &linha);
/// The per-entity folder suffix of a combo line: its code with at least two
/// digits ("00", "03", "105"); none for a line without a code of 0 or more
/// (a negative code is not the consolidated entity).
std::optional<QString> sufixoEntidade(const QString &linha);
/// A combo line for an entity: the code with at least two digits, " - ", the name.
QString linhaEntidade(int codigo, const QString &nome);

/// The period as the catalogue prepares it for the models.
struct Periodo
{
    QString inicio, fim;       ///< as typed, "dd/mm/yyyy"
    QString inicioSql, fimSql; ///< "dd.mm.yyyy"
    QString mesRef;            ///< "01".."12", of the end
    QDate dataInicio, dataFim;
};

/// The period typed in the two edits, or the message that refuses it
/// (caption "Atenção"): a missing start or end, an impossible date, a start
/// after the end.
struct ResultadoPeriodo
{
    std::optional<Periodo> periodo;
    QString mensagem;
    bool erroNoInicio = false; ///< the start edit takes the focus, else the end edit
};
ResultadoPeriodo preparaPeriodo(const QString &inicio, const QString &fim);

/// "Cidade/QZ, 31 de dezembro de 2021." for the period end.
QString linhaLocalData(const QString &cidade, const QString &estado, const QDate &fim);

/// The court's templates (below the code-table folder "qz/").
struct PastasModelo
{
    QString modelos; ///< where the court's templates lie
    QString copias;  ///< the entity's copies; empty: the template itself opens
};
PastasModelo pastas277(const QString &edicao, const QString &sufixo); ///< edicao "2019", "2018", "2017"
PastasModelo pastas200(const QString &sufixo);
PastasModelo pastas285(const QString &ano, const QString &sufixo); ///< ano "2018", "2020", "2021"

/// Opens a file with the desktop's program (or the word processor for
/// `word`); false when it could not be started. Tests replace it.
using AbridorArquivo = std::function<bool(const QString &caminho, bool word)>;
AbridorArquivo &abridorArquivo();

/// Copies the court's template once for the entity and opens the copy
/// (an existing copy, with the user's changes, is never replaced). With no
/// copy folder the template itself opens. Every failure is told to the user:
/// the missing template, a folder or copy that cannot be made, a program
/// that cannot be started. False when nothing opened.
bool abreModelo(const PastasModelo &pastas, const QString &arquivo, bool word);

/// The message of a missing template.
extern const QString MensagemSemModelo;
/// The message of an item whose model this version does not print yet.
extern const QString MensagemNaoDisponivel;

} // namespace kvo::anexos
