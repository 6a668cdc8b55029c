#pragma once

#include <QString>

#include <memory>

namespace kvo {

/// The value of one cell of a workbook, as the spreadsheet application
/// hands it over: nothing, a number, a text, or a date or time.
struct ValorCelula
{
    enum class Tipo { Vazia, Numero, Texto, Data, DataHora, Hora };
    Tipo tipo = Tipo::Vazia;
    double numero = 0;
    /// The text of a text cell; "yyyy-MM-dd", "yyyy-MM-dd hh:mm:ss" or
    /// "hh:mm:ss" for the dates and times.
    QString texto;

    /// The value as a text field receives it: a whole number without
    /// decimals ("2026", not "2026.0"), other numbers with the locale's
    /// decimal separator and up to 15 significant digits, dates as
    /// dd/mm/yyyy, an empty text for an empty cell.
    QString comoTexto() const;
};

/// A workbook opened for reading: its worksheets by number, each with its
/// row count and its cells. Reads the court's .xls files (BIFF through
/// freexl) and .xlsx files (Office Open XML); which one a file is, is told
/// by its content, not by its name.
class PastaTrabalho
{
public:
    PastaTrabalho();
    ~PastaTrabalho();
    PastaTrabalho(const PastaTrabalho &) = delete;
    PastaTrabalho &operator=(const PastaTrabalho &) = delete;

    /// Opens the workbook; false when the file is missing, damaged or not a
    /// workbook of a known kind.
    bool abre(const QString &caminho);
    void fecha();
    bool aberta() const;

    int quantidadePlanilhas() const;
    /// Makes worksheet `numero` (from 1) the current one; raises kvo::Erro
    /// when the workbook has no such sheet or it cannot be read.
    void selecionaPlanilha(int numero);
    /// Rows of the current sheet from row 1 to its last used row.
    int linhasUsadas() const;
    /// The cell of the current sheet at `linha` and `coluna` (from 1); empty
    /// outside the used area.
    ValorCelula celula(int linha, int coluna) const;

private:
    struct Dados;
    std::unique_ptr<Dados> d;
};

} // namespace kvo
