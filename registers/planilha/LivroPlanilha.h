#pragma once

// A workbook as its readers give it: the worksheets in order, each with its
// cells kept sparse (a cell far to the right or down costs one entry).

#include "registers/planilha/ValorCelula.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <vector>

namespace kvo::planilha {

/// Columns and rows a worksheet can have (the .xlsx limits; .xls has fewer).
constexpr int MaximoColunas = 16384;
constexpr int MaximoLinhas = 1048576;

/// One worksheet: its name, its cells, and the rows it uses.
class Folha
{
public:
    QString nome;
    /// Set when this sheet cannot be read (the others still can).
    QString erro;

    /// Puts a cell (from 0); false outside the sheet's limits. An empty
    /// value still counts for the used rows, as a formatted blank does.
    bool poe(int linha, int coluna, ValorCelula valor);
    /// Rows from row 1 to the last one used.
    int linhas() const { return m_linhas; }
    /// The cell at `linha` and `coluna` (from 0); empty when there is none.
    ValorCelula celula(int linha, int coluna) const;
    const QHash<quint64, ValorCelula> &celulas() const { return m_celulas; }
    static int linhaDe(quint64 chave) { return int(chave >> 14); }
    static int colunaDe(quint64 chave) { return int(chave & 0x3FFF); }

private:
    QHash<quint64, ValorCelula> m_celulas;
    int m_linhas = 0;
};

/// A workbook read whole: only its worksheets (chart and macro sheets are
/// not counted, as the spreadsheet's worksheet collection leaves them out).
struct Livro
{
    std::vector<Folha> folhas;
};

/// Reads a legacy .xls workbook (BIFF8, and BIFF5 of Excel 5/95) from its
/// bytes; false with `erro` set (a sentence for the user) when it cannot:
/// damaged, encrypted, or not such a workbook.
bool leXls(const QByteArray &bytes, Livro &livro, QString &erro);
/// Reads an Office Open XML workbook (.xlsx) from its bytes.
bool leXlsx(const QByteArray &bytes, Livro &livro, QString &erro);
/// Reads either kind, told by the content, not by the name.
bool lePastaTrabalho(const QByteArray &bytes, Livro &livro, QString &erro);

} // namespace kvo::planilha
