/*
 * Writes laid-out pages as a PDF to a file or an open device. The writePdf functions call begin,
 * addPage for each page and finish, in that order. Qt's PDF writer sends its bytes through
 * TailDevice, which counts them and keeps the last ones; finish reads the trailer from there and
 * appends an incremental update with the document information. The settings and one time stamp are
 * shared by the metadata packet and that update, so both say the same.
 */
#include "reports/engine/PdfOutput.h"

#include "core/Clock.h"
#include "core/Encerramento.h"
#include "core/platform/ArquivoSeguro.h"
#include "reports/engine/ReportRenderer.h"

#include <QIODevice>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>

namespace kvo::report {

namespace {

/// Passes writes on to the real device, remembers whether one failed, and
/// keeps the document's last bytes, where the trailer that the document
/// information update needs is.
class TailDevice final : public QIODevice
{
public:
    explicit TailDevice(QIODevice *target)
        : m_target(target)
    {}

    bool failed() const { return m_failed; }
    QString targetError() const { return m_target->errorString(); }
    qint64 written() const { return m_written; }
    const QByteArray &tail() const { return m_tail; }
    // Sequential means no seeking, so written() is the offset of the next byte, counted from the
    // first byte passed on.
    bool isSequential() const override { return true; }

protected:
    qint64 readData(char *, qint64) override { return -1; }
    qint64 writeData(const char *data, qint64 len) override
    {
        // A failure is final: later bytes are refused, so none can land after a gap. A short write
        // counts as a failure too.
        if (m_failed)
            return -1;
        const qint64 n = m_target->write(data, len);
        if (n != len) {
            m_failed = true;
            return -1;
        }
        m_written += len;
        m_tail.append(data, len);
        // Cuts only past twice the size, to avoid moving the buffer at each write: 16000 bytes
        // held plus 1000 new make 17000, over 16384, and the last 8192 stay.
        if (m_tail.size() > TailSize * 2)
            m_tail.remove(0, m_tail.size() - TailSize);
        return len;
    }

private:
    static constexpr qsizetype TailSize = 8192;
    QIODevice *m_target;
    bool m_failed = false;
    qint64 m_written = 0;
    QByteArray m_tail;
};

// Quotes are escaped as well, which the creator needs because it stands inside a quoted attribute.
QString xmlEscaped(const QString &s)
{
    return s.toHtmlEscaped();
}

// For example "Aé" becomes <FEFF004100E9>. Hexadecimal digits need no escaping of parentheses or
// backslashes, and characters outside the basic plane go out as their two surrogates.
QByteArray pdfText(const QString &s)
{
    // UTF-16BE with its byte-order mark, as a hexadecimal string.
    QByteArray utf16;
    utf16.append(char(0xFE));
    utf16.append(char(0xFF));
    for (const QChar c : s) {
        utf16.append(char(c.unicode() >> 8));
        utf16.append(char(c.unicode() & 0xFF));
    }
    return '<' + utf16.toHex().toUpper() + '>';
}

// Goes unescaped into XML and into a parenthesised PDF string, so it must stay plain ASCII without
// markup characters, parentheses or backslashes.
QByteArray producer()
{
    return QByteArrayLiteral("Qt " QT_VERSION_STR);
}

// The time must already be UTC, since the Z is only appended: 14:07:09 ends as T14:07:09Z here and
// as 140709Z in appendInfo.
QByteArray xmpPacket(const PdfSettings &s, const QDateTime &utc)
{
    const QString date = utc.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + u'Z';
    QString x;
    x += QStringLiteral("<?xpacket begin='' id='W5M0MpCehiHzreSzNTczkc9d'?>\n"
                        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\">\n"
                        "  <rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\">\n"
                        "    <rdf:Description xmlns:dc=\"http://purl.org/dc/elements/1.1/\" rdf:about=\"\">\n"
                        "      <dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">");
    x += xmlEscaped(s.title);
    x += QStringLiteral("</rdf:li></rdf:Alt></dc:title>\n");
    // An empty author is left out here and in appendInfo alike; change both together.
    if (!s.author.isEmpty()) {
        x += QStringLiteral("      <dc:creator><rdf:Seq><rdf:li>");
        x += xmlEscaped(s.author);
        x += QStringLiteral("</rdf:li></rdf:Seq></dc:creator>\n");
    }
    x += QStringLiteral("    </rdf:Description>\n"
                        "    <rdf:Description xmlns:xmp=\"http://ns.adobe.com/xap/1.0/\" rdf:about=\"\" "
                        "xmp:CreatorTool=\"");
    x += xmlEscaped(s.creator);
    x += QStringLiteral("\" xmp:CreateDate=\"") + date + QStringLiteral("\" xmp:ModifyDate=\"") + date +
         QStringLiteral("\"/>\n"
                        "    <rdf:Description xmlns:pdf=\"http://ns.adobe.com/pdf/1.3/\" rdf:about=\"\" "
                        "pdf:Producer=\"");
    x += QString::fromLatin1(producer());
    x += QStringLiteral("\"/>\n");
    if (s.pdfA)
        x += QStringLiteral("    <rdf:Description xmlns:pdfaid=\"http://www.aiim.org/pdfa/ns/id/\" rdf:about=\"\" "
                            "pdfaid:part=\"1\" pdfaid:conformance=\"B\"/>\n");
    x += QStringLiteral("  </rdf:RDF>\n</x:xmpmeta>\n<?xpacket end='w'?>");
    return x.toUtf8();
}

// Zero margins make the writer's paint area the whole sheet, which page items need because they
// are measured from the paper's corner. Any paper other than A4 comes out as Letter.
QPageLayout pageLayoutFor(const PageSetup &p)
{
    const QPageSize size(p.paper == PaperSize::A4 ? QPageSize::A4 : QPageSize::Letter);
    return QPageLayout(size, p.orientation == Orientation::Portrait ? QPageLayout::Portrait : QPageLayout::Landscape,
                       QMarginsF(0, 0, 0, 0));
}

} // namespace

// The declaration order matters: the painter draws on the writer, which writes to the tail, and
// members are destroyed in reverse, so each goes before what it uses.
struct PdfDocumentWriter::Private
{
    std::unique_ptr<TailDevice> tail;
    std::unique_ptr<QPdfWriter> writer;
    QPainter painter;
    PdfSettings settings;
    QDateTime stamp;
    int pages = 0;
    bool begun = false;

    // The platform's writer has no author entry; an incremental update adds a
    // complete document information dictionary that matches the metadata packet.
    ReportOutcome appendInfo()
    {
        // Latin-1 gives one character per byte, so binary data in the tail does no harm to the
        // search.
        const QString tailText = QString::fromLatin1(tail->tail());
        const qsizetype sx = tailText.lastIndexOf(QStringLiteral("startxref"));
        static const QRegularExpression sizeRe(QStringLiteral("/Size\\s+(\\d+)"));
        static const QRegularExpression rootRe(QStringLiteral("/Root\\s+(\\d+)\\s+(\\d+)\\s+R"));
        static const QRegularExpression idRe(QStringLiteral("/ID\\s*\\[[^\\]]*\\]"));
        static const QRegularExpression numRe(QStringLiteral("startxref\\s+(\\d+)"));
        const qsizetype tr = tailText.lastIndexOf(QStringLiteral("trailer"));
        if (sx < 0 || tr < 0)
            return ReportOutcome::failure(QStringLiteral("PDF gerado sem trailer"));
        const QString trailer = tailText.mid(tr);
        const auto size = sizeRe.match(trailer);
        const auto root = rootRe.match(trailer);
        const auto id = idRe.match(trailer);
        const auto start = numRe.match(tailText, sx);
        if (!size.hasMatch() || !root.hasMatch() || !start.hasMatch())
            return ReportOutcome::failure(QStringLiteral("PDF gerado com trailer inesperado"));
        // Size is one more than the highest object number, hence the first free one: with Size 42
        // the new object is 42 and the new Size 43.
        const int object = size.captured(1).toInt();
        const QByteArray date = "D:" + stamp.toString(QStringLiteral("yyyyMMddHHmmss")).toLatin1() + 'Z';

        // The line break counts in the offset: after 50000 bytes written the object starts at
        // 50001.
        QByteArray out = "\n";
        const qint64 objectOffset = tail->written() + out.size();
        out += QByteArray::number(object) + " 0 obj\n<<\n/Title " + pdfText(settings.title);
        if (!settings.author.isEmpty())
            out += "\n/Author " + pdfText(settings.author);
        out += "\n/Creator " + pdfText(settings.creator) + "\n/Producer (" + producer() + ")\n/CreationDate (" + date +
               ")\n/ModDate (" + date + ")\n>>\nendobj\n";
        const qint64 xrefOffset = tail->written() + out.size();
        // A table entry must be exactly 20 bytes: ten offset digits, a space, five generation
        // digits, a space, the n, a space and the line break. Offset 50001 is written as
        // 0000050001.
        out += "xref\n" + QByteArray::number(object) + " 1\n" +
               QByteArray::number(objectOffset).rightJustified(10, '0') + " 00000 n \n";
        // Readers start from the last trailer, so it repeats the root and the file identifier,
        // points to the new information object, and reaches all older objects through Prev, the
        // previous table's offset.
        out += "trailer\n<<\n/Size " + QByteArray::number(object + 1) + "\n/Root " + root.captured(1).toLatin1() + ' ' +
               root.captured(2).toLatin1() + " R\n/Info " + QByteArray::number(object) + " 0 R\n";
        if (id.hasMatch())
            out += id.captured(0).toLatin1() + '\n';
        out += "/Prev " + start.captured(1).toLatin1() + "\n>>\nstartxref\n" + QByteArray::number(xrefOffset) +
               "\n%%EOF\n";
        if (tail->write(out) != out.size() || tail->failed())
            return ReportOutcome::failure(QStringLiteral("Falha ao gravar o arquivo PDF: ") + tail->targetError());
        return ReportOutcome::success();
    }
};

PdfDocumentWriter::PdfDocumentWriter()
    : d(std::make_unique<Private>())
{}

// Ending an unfinished painter can still send bytes, so the device must outlive this object.
PdfDocumentWriter::~PdfDocumentWriter()
{
    if (d->painter.isActive())
        d->painter.end();
}

// The device stays the caller's and must already be open. Everything is set before the painter
// begins, because that starts the document; begun is set last, so after a failed start addPage
// does nothing and finish reports an error.
ReportOutcome PdfDocumentWriter::begin(QIODevice *device, const PageSetup &page, const PdfSettings &settings)
{
    if (!device || !device->isWritable())
        return ReportOutcome::failure(QStringLiteral("Destino do PDF não está aberto para gravação."));
    d->settings = settings;
    d->stamp = kvo::clock().now().toUTC();
    d->tail = std::make_unique<TailDevice>(device);
    // QIODevice refuses writes while it is not open, so this comes before the writer uses it.
    d->tail->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
    d->writer = std::make_unique<QPdfWriter>(d->tail.get());
    d->writer->setPdfVersion(settings.pdfA ? QPagedPaintDevice::PdfVersion_A1b : QPagedPaintDevice::PdfVersion_1_4);
    d->writer->setTitle(settings.title);
    d->writer->setCreator(settings.creator);
    d->writer->setResolution(1200);
    // At 1200 dots per inch an upright A4 sheet is about 9921 dots wide, so paintPage scales its
    // 21000 layout units by about 0.47.
    d->writer->setPageLayout(pageLayoutFor(page));
    d->writer->setDocumentXmpMetadata(xmpPacket(settings, d->stamp));
    if (!d->painter.begin(d->writer.get()))
        return ReportOutcome::failure(QStringLiteral("Não foi possível iniciar o arquivo PDF."));
    d->begun = true;
    return ReportOutcome::success();
}

void PdfDocumentWriter::addPage(const Page &page)
{
    if (!d->begun)
        return;
    // Beginning the painter already opened the first page: three pages need two calls.
    if (d->pages > 0)
        d->writer->newPage();
    paintPage(d->painter, page, QRectF(0, 0, d->writer->width(), d->writer->height()));
    ++d->pages;
}

// Ending the painter writes the rest of the document and its trailer, which appendInfo needs.
// Write errors during addPage surface here, through the flag kept by TailDevice.
ReportOutcome PdfDocumentWriter::finish()
{
    if (!d->begun)
        return ReportOutcome::failure(QStringLiteral("O arquivo PDF não foi iniciado."));
    d->begun = false;
    if (!d->painter.end() || d->tail->failed())
        return ReportOutcome::failure(QStringLiteral("Falha ao gravar o arquivo PDF: ") + d->tail->targetError());
    return d->appendInfo();
}

namespace {

// The feed adds the pages and returns false when cancelled. Only a fully written document reaches
// conclui().
template <typename Feed>
ReportOutcome writeToFile(const QString &path, const PageSetup &page, const PdfSettings &settings, Feed feed)
{
    if (path.trimmed().isEmpty())
        return ReportOutcome::failure(QStringLiteral("Nome do arquivo PDF não informado."));
    ArquivoSeguro file(path);
    if (!file.abre())
        return ReportOutcome::failure(file.erro());
    {
        // The inner block destroys the writer before the file is concluded.
        PdfDocumentWriter writer;
        ReportOutcome r = writer.begin(file.dispositivo(), page, settings);
        if (!r)
            return r;
        if (!feed(writer))
            return ReportOutcome::failure(QStringLiteral("Impressão cancelada."));
        r = writer.finish();
        if (!r)
            return r;
    }
    if (!file.conclui())
        return ReportOutcome::failure(file.erro());
    return ReportOutcome::success();
}

// Pages are drawn one by one as they are laid out, so a long report is never held whole. The loop
// ends alike on the last page and on a cancel; isCancelled() tells them apart.
bool feedReport(Report &report, PdfDocumentWriter &writer)
{
    ReportRenderer renderer(report);
    // An end asked by a signal cancels the report: its file is not written.
    const ParadaAoEncerrar parada([&renderer] { renderer.cancel(); });
    // Covers an end already asked for before the callback above was in place.
    if (sinalDeEncerramento())
        renderer.cancel();
    Page page;
    while (renderer.nextPage(page))
        writer.addPage(page);
    return !renderer.isCancelled();
}

} // namespace

ReportOutcome writePdf(Report &report, const QString &path)
{
    return writeToFile(path, report.layout().page, report.output().pdf,
                       [&](PdfDocumentWriter &w) { return feedReport(report, w); });
}

// Writes straight to the caller's device: after a cancel or an error, the bytes already sent
// remain there.
ReportOutcome writePdf(Report &report, QIODevice *device)
{
    PdfDocumentWriter writer;
    ReportOutcome r = writer.begin(device, report.layout().page, report.output().pdf);
    if (!r)
        return r;
    if (!feedReport(report, writer))
        return ReportOutcome::failure(QStringLiteral("Impressão cancelada."));
    return writer.finish();
}

// For pages laid out beforehand. The page setup fixes the sheet for all of them, and each is
// stretched to fill it, so it should be the setup they were laid out with.
ReportOutcome writePdf(const std::vector<Page> &pages, const PageSetup &page, const PdfSettings &settings,
                       const QString &path)
{
    return writeToFile(path, page, settings, [&](PdfDocumentWriter &w) {
        for (const Page &p : pages)
            w.addPage(p);
        return true;
    });
}

} // namespace kvo::report
