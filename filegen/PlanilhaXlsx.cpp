/*
 * Builds a one-sheet workbook with libxlsxwriter on a reserved temporary path. The constructor
 * opens the workbook, its sheet and the four formats; the cell methods then only add cells to that
 * sheet. `conclui` closes the workbook first and names the file second, so cells must be written
 * before it. Until `concluida` is set, the destructor discards the temporary file.
 */
#include "filegen/PlanilhaXlsx.h"

#include "core/Erro.h"
#include "core/platform/ArquivoSeguro.h"
#include "reports/engine/XlsxOutput.h"

#include <QFile>

#include <xlsxwriter.h>

namespace kvo::filegen {

struct PlanilhaXlsx::Dados
{
    explicit Dados(const QString &caminho)
        : arquivo(caminho)
    {}
    ArquivoSeguro arquivo;
    lxw_workbook *pasta = nullptr;
    // Belongs to `pasta`, as the formats do: closing the workbook frees them, so none is freed
    // here.
    lxw_worksheet *planilha = nullptr;
    lxw_format *formatos[4] = {};
    bool concluida = false;
};

namespace {

Erro erroGravacao(const QString &caminho, const QString &motivo)
{
    return Erro(QStringLiteral("Não foi possível gravar a planilha \"%1\": %2").arg(caminho, motivo));
}

} // namespace

PlanilhaXlsx::PlanilhaXlsx(const QString &caminho)
    : d(std::make_unique<Dados>(caminho))
{
    if (!d->arquivo.reservaTemporario())
        throw Erro(d->arquivo.erro());
    d->pasta = workbook_new(QFile::encodeName(d->arquivo.caminhoTemporario()).constData());
    if (d->pasta)
        d->planilha = workbook_add_worksheet(d->pasta, nullptr);
    if (!d->pasta || !d->planilha)
        throw erroGravacao(caminho, QStringLiteral("a pasta de trabalho não pôde ser criada"));
    // In the order of `FormatoCelula`, whose value is the index: `Valor` is 1 and picks "0.00".
    const char *mascaras[] = {"dd/mm/yyyy", "0.00", "0", "@"};
    for (int i = 0; i < 4; ++i) {
        d->formatos[i] = workbook_add_format(d->pasta);
        format_set_num_format(d->formatos[i], mascaras[i]);
    }
}

PlanilhaXlsx::~PlanilhaXlsx()
{
    if (d->concluida)
        return;
    // Closing is the only way to free the workbook; what it wrote goes.
    if (d->pasta)
        workbook_close(d->pasta);
    d->arquivo.descarta();
}

void PlanilhaXlsx::texto(int linha, int coluna, const QString &valor, FormatoCelula formato)
{
    lxw_format *f = d->formatos[int(formato)];
    // A blank cell still carries the format. Rows and columns drop by one because the library
    // counts from 0: cell (1, 1) goes to (0, 0).
    if (valor.isEmpty())
        worksheet_write_blank(d->planilha, lxw_row_t(linha - 1), lxw_col_t(coluna - 1), f);
    else
        worksheet_write_string(d->planilha, lxw_row_t(linha - 1), lxw_col_t(coluna - 1), valor.toUtf8().constData(), f);
}

void PlanilhaXlsx::inteiro(int linha, int coluna, qint64 valor)
{
    // The cell holds a double, so integers are exact up to 2^53.
    worksheet_write_number(d->planilha, lxw_row_t(linha - 1), lxw_col_t(coluna - 1), double(valor),
                           d->formatos[int(FormatoCelula::Inteiro)]);
}

void PlanilhaXlsx::numero(int linha, int coluna, double valor)
{
    worksheet_write_number(d->planilha, lxw_row_t(linha - 1), lxw_col_t(coluna - 1), valor,
                           d->formatos[int(FormatoCelula::Valor)]);
}

void PlanilhaXlsx::data(int linha, int coluna, const QDate &valor)
{
    lxw_format *f = d->formatos[int(FormatoCelula::Data)];
    if (!valor.isValid()) {
        worksheet_write_blank(d->planilha, lxw_row_t(linha - 1), lxw_col_t(coluna - 1), f);
        return;
    }
    lxw_datetime dt{valor.year(), uint8_t(valor.month()), uint8_t(valor.day()), 0, 0, 0};
    worksheet_write_datetime(d->planilha, lxw_row_t(linha - 1), lxw_col_t(coluna - 1), &dt, f);
}

void PlanilhaXlsx::conclui()
{
    const QString causa = report::closeWorkbook(d->pasta, d->arquivo.destino());
    // Cleared before the result is checked, so that the destructor does not close the workbook
    // again after a throw.
    d->pasta = nullptr;
    if (!causa.isEmpty()) {
        d->arquivo.descarta();
        throw erroGravacao(d->arquivo.destino(), causa);
    }
    if (!d->arquivo.conclui())
        throw Erro(d->arquivo.erro());
    // Reached only once both steps succeed.
    d->concluida = true;
}

} // namespace kvo::filegen
