/*
 * Writes laid-out pages into one worksheet by turning positions into cells. Left edges are
 * clustered over all the pages, so the columns are common to the whole sheet, while tops are
 * clustered page by page and stacked with rowBase. The workbook is built on the temporary name
 * reserved by ArquivoSeguro, and conclui is called only once closeWorkbook has reported no error.
 * A workbook that can't be created or closed ends in descarta and a failure outcome.
 */
#include "reports/engine/XlsxOutput.h"

#include "core/platform/ArquivoSeguro.h"

#include <QBuffer>
#include <QFile>
#include <QRegularExpression>

#include <xlsxwriter.h>

#include <algorithm>
#include <cerrno>
#include <map>
#include <set>

namespace kvo::report {

namespace {

// Items whose positions differ by less than this share a row or a column.
constexpr Unit Tolerance = 150; // 1.5 mm

// The set hands out positions in ascending order, and each is compared with the start of the
// current cluster, not with its neighbour. Positions 0, 100 and 200 give the starts 0 and 200.
std::vector<Unit> clusters(std::set<Unit> positions)
{
    std::vector<Unit> out;
    for (Unit p : positions)
        if (out.empty() || p - out.back() >= Tolerance)
            out.push_back(p);
    return out;
}

int indexOf(const std::vector<Unit> &starts, Unit p)
{
    const auto it = std::upper_bound(starts.begin(), starts.end(), p + Tolerance - 1);
    // Held at 0, so an empty list or a position before the first start still gives a usable index.
    return std::max(0, int(it - starts.begin()) - 1);
}

// "1.234,56" or "-0,50": an amount as the reports print it.
bool amount(const QString &text, double &value)
{
    // Thousands need their dots and two decimals are required: "1234,56" and "12,5" stay text.
    static const QRegularExpression re(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d{2}$"));
    const QString t = text.trimmed();
    if (!re.match(t).hasMatch())
        return false;
    QString plain = t;
    plain.remove(u'.').replace(u',', u'.');
    bool ok = false;
    value = plain.toDouble(&ok);
    return ok;
}

} // namespace

ReportOutcome writeXlsx(const std::vector<Page> &pages, const SpreadsheetSettings &settings, const QString &title,
                        const QString &path)
{
    std::set<Unit> lefts;
    for (const Page &p : pages)
        for (const PageItem &i : p.items)
            if (i.kind == PageItem::Kind::Text || i.kind == PageItem::Kind::Image)
                lefts.insert(i.rect.left());
    const std::vector<Unit> columns = clusters(lefts);

    ArquivoSeguro file(path);
    if (!file.reservaTemporario())
        return ReportOutcome::failure(QStringLiteral("A planilha não foi gravada.\r") + file.erro());
    const QByteArray tmpName = QFile::encodeName(file.caminhoTemporario());
    lxw_workbook *book = workbook_new(tmpName.constData());
    if (!book) {
        file.descarta();
        return ReportOutcome::failure(QStringLiteral("A planilha ") + path + QStringLiteral(" não foi gravada."));
    }
    lxw_worksheet *sheet = workbook_add_worksheet(book, nullptr);
    lxw_format *money = workbook_add_format(book);
    format_set_num_format(money, "#,##0.00;-#,##0.00");
    // Named variables, because props holds plain pointers into these bytes until the calls below
    // have run.
    const QByteArray titleUtf8 = title.toUtf8(), authorUtf8 = settings.author.toUtf8(),
                     appUtf8 = settings.application.toUtf8();
    lxw_doc_properties props{};
    // The library's structure takes plain pointers; it only reads them.
    props.title = const_cast<char *>(titleUtf8.constData());
    props.author = const_cast<char *>(authorUtf8.constData());
    props.comments = const_cast<char *>(appUtf8.constData());
    workbook_set_properties(book, &props);
    workbook_set_custom_property_string(book, "Application", appUtf8.constData());

    std::vector<QByteArray> images; // kept alive until the workbook is closed
    int rowBase = 0;
    for (const Page &p : pages) {
        std::set<Unit> tops;
        for (const PageItem &i : p.items)
            if (i.kind == PageItem::Kind::Text || i.kind == PageItem::Kind::Image)
                tops.insert(i.rect.top());
        const std::vector<Unit> rows = clusters(tops);
        for (const PageItem &i : p.items) {
            if (i.kind != PageItem::Kind::Text && i.kind != PageItem::Kind::Image)
                continue;
            const auto r = lxw_row_t(rowBase + indexOf(rows, i.rect.top()));
            const auto c = lxw_col_t(indexOf(columns, i.rect.left()));
            if (i.kind == PageItem::Kind::Text) {
                // Blank texts write no cell, though their positions were counted when the rows and
                // columns were formed.
                if (i.text.trimmed().isEmpty())
                    continue;
                double v = 0;
                if (amount(i.text, v))
                    worksheet_write_number(sheet, r, c, v, money);
                else
                    worksheet_write_string(sheet, r, c, i.text.toUtf8().constData(), nullptr);
            } else if (!i.image.isNull()) {
                QByteArray png;
                QBuffer buf(&png);
                buf.open(QIODevice::WriteOnly);
                i.image.save(&buf, "PNG");
                // When the vector grows, the QByteArray objects move but the bytes they point to
                // do not, so pointers given out for earlier images stay good.
                images.push_back(png);
                lxw_image_options opt{};
                // Page units are hundredths of a millimetre; the sheet counts pixels at 96 dpi.
                const double px = i.rect.width() / 2540.0 * 96.0;
                // The image takes the width of its rectangle: 2540 units are 96 pixels, so a
                // picture 192 pixels wide is scaled by 0.5. The same factor serves the height,
                // which keeps the proportions.
                opt.x_scale = i.image.width() > 0 ? px / i.image.width() : 1;
                opt.y_scale = opt.x_scale;
                worksheet_insert_image_buffer_opt(sheet, r, c,
                                                  reinterpret_cast<const unsigned char *>(images.back().constData()),
                                                  size_t(images.back().size()), &opt);
            }
        }
        // Leaves one empty row between pages: after a first page of 5 rows, the next starts at row
        // index 6.
        rowBase += int(rows.size()) + 1;
    }
    // Column widths follow the distance to the next column (about 2 mm a character).
    for (size_t k = 0; k < columns.size(); ++k) {
        // The last column has no neighbour and is taken as 3000 units, 15 characters. A distance
        // of 1000 gives 5.
        const Unit next = k + 1 < columns.size() ? columns[k + 1] : columns[k] + 3000;
        worksheet_set_column(sheet, lxw_col_t(k), lxw_col_t(k), std::clamp((next - columns[k]) / 200.0, 2.0, 80.0),
                             nullptr);
    }
    // Closing writes the file and frees the workbook, so it must come before conclui, and book
    // can't be used afterwards.
    const QString cause = closeWorkbook(book, path);
    if (!cause.isEmpty()) {
        file.descarta();
        return ReportOutcome::failure(QStringLiteral("A planilha ") + path + QStringLiteral(" não foi gravada: ") +
                                      cause + u'.');
    }
    if (!file.conclui())
        return ReportOutcome::failure(QStringLiteral("A planilha não foi gravada.\r") + file.erro());
    return ReportOutcome::success();
}

QString closeWorkbook(void *workbook, const QString &path)
{
    // Cleared so that an old error isn't taken for this one, and read straight after the close,
    // before another call can change it.
    errno = 0;
    const lxw_error err = workbook_close(static_cast<lxw_workbook *>(workbook));
    const int systemError = errno;
    switch (err) {
    case LXW_NO_ERROR:
        return {};
    case LXW_ERROR_MEMORY_MALLOC_FAILED:
        return QStringLiteral("falta memória para montar a planilha");
    // These errors come from file operations, so the system's error code tells the user more than
    // the library's.
    case LXW_ERROR_CREATING_XLSX_FILE:
    case LXW_ERROR_CREATING_TMPFILE:
    case LXW_ERROR_READING_TMPFILE:
    case LXW_ERROR_ZIP_FILE_OPERATION:
    case LXW_ERROR_ZIP_FILE_ADD:
    case LXW_ERROR_ZIP_CLOSE:
        return causaErroArquivo(systemError, path);
    default:
        return QStringLiteral("a biblioteca de planilhas recusou o conteúdo (erro %1)").arg(int(err));
    }
}

} // namespace kvo::report
