#pragma once

// The readers behind PastaTrabalho, one per kind of workbook file.

#include "registers/PastaTrabalho.h"

#include <QString>

#include <memory>
#include <vector>

namespace kvo::planilha {

/// The cells of one worksheet, row by row from row 1; rows may be shorter
/// than others (missing cells are empty).
using Grade = std::vector<std::vector<ValorCelula>>;

/// A workbook file opened by one reader.
class Leitor
{
public:
    virtual ~Leitor() = default;
    virtual int planilhas() const = 0;
    /// Reads the sheet `indice` (from 0); false with `erro` set when it
    /// cannot be read.
    virtual bool carrega(int indice, Grade &grade, QString &erro) = 0;
};

/// A legacy .xls workbook (BIFF); nullptr when the file is not one.
std::unique_ptr<Leitor> abreXls(const QString &caminho);
/// An Office Open XML workbook (.xlsx); nullptr when the file is not one.
std::unique_ptr<Leitor> abreXlsx(const QString &caminho);

} // namespace kvo::planilha
