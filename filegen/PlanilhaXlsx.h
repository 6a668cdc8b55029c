#pragma once

// A one-sheet .xlsx workbook written whole: cells by row and column (from
// 1) with the number format of their column's kind. The workbook is written
// to a temporary file beside its target and takes the target's name only
// when complete, so an existing workbook is replaced by a whole new one or
// left as it was.

#include <QDate>
#include <QString>

#include <memory>

namespace kvo::filegen {

/// The number formats of the court's spreadsheets, by their type letter.
enum class FormatoCelula {
    Data,    ///< "D": dd/mm/yyyy
    Valor,   ///< "V": 0.00
    Inteiro, ///< "I": 0
    Texto,   ///< "T": @
};

class PlanilhaXlsx
{
public:
    /// Starts the workbook of `caminho`; throws kvo::Erro naming the file
    /// when it cannot be created.
    explicit PlanilhaXlsx(const QString &caminho);
    /// A workbook not concluded leaves no file behind.
    ~PlanilhaXlsx();
    PlanilhaXlsx(const PlanilhaXlsx &) = delete;
    PlanilhaXlsx &operator=(const PlanilhaXlsx &) = delete;

    void texto(int linha, int coluna, const QString &valor, FormatoCelula formato = FormatoCelula::Texto);
    void inteiro(int linha, int coluna, qint64 valor);
    void numero(int linha, int coluna, double valor);
    /// An invalid date leaves the cell blank in the date format.
    void data(int linha, int coluna, const QDate &valor);

    /// Writes the workbook and gives it its name, replacing a previous one;
    /// throws kvo::Erro when the disk refuses (the previous file survives).
    void conclui();

private:
    struct Dados;
    std::unique_ptr<Dados> d;
};

} // namespace kvo::filegen
