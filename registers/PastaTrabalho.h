#pragma once

#include "registers/planilha/ValorCelula.h"

#include <QString>

#include <memory>

namespace kvo {

/// A workbook opened for reading: its worksheets by number, each with its
/// row count and its cells. Reads the court's .xls files (BIFF8 and BIFF5)
/// and .xlsx files (Office Open XML); which one a file is, is told by its
/// content, not by its name. The workbook is read whole in a process of its
/// own, so a damaged file cannot take the program with it.
class PastaTrabalho
{
public:
    PastaTrabalho();
    ~PastaTrabalho();
    PastaTrabalho(const PastaTrabalho &) = delete;
    PastaTrabalho &operator=(const PastaTrabalho &) = delete;

    /// Opens the workbook; false when the file is missing, damaged,
    /// protected by a password or not a workbook of a known kind (erro()
    /// says which).
    bool abre(const QString &caminho);
    void fecha();
    bool aberta() const;
    /// Why the last abre() failed, as a sentence for the user.
    QString erro() const;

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
