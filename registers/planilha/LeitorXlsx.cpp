// Reader of Office Open XML workbooks (.xlsx): a zip archive of XML parts.
// Only what the court's tables need is read: the worksheets in workbook
// order, the shared strings, inline strings, cached formula results, dates
// stored as ISO text, and the number formats that make a number a date.

#include "registers/planilha/FormatosPlanilha.h"
#include "registers/planilha/LivroPlanilha.h"

#include <QByteArray>
#include <QDate>
#include <QFile>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QXmlStreamReader>

#include <zlib.h>

#include <cmath>
#include <cstring>
#include <optional>

namespace kvo::planilha {
namespace {

// Limits against damaged or hostile archives.
constexpr qint64 TamanhoMaximoArquivo = 256LL * 1024 * 1024;
// Caps the unpacked size a member declares; `le` tests it before reserving the output buffer, so a
// tiny archive cannot request a huge allocation.
constexpr qint64 TamanhoMaximoParte = 512LL * 1024 * 1024;

// Little-endian, so bytes 34 12 give 0x1234. The casts to quint8 stop a byte above 0x7F from being
// sign-extended over the high bits. Callers must make sure that p + 1 lies inside the array.
quint16 le16(const QByteArray &b, qint64 p)
{
    return static_cast<quint16>(static_cast<quint8>(b[p]) | (static_cast<quint8>(b[p + 1]) << 8));
}

quint32 le32(const QByteArray &b, qint64 p)
{
    return static_cast<quint32>(le16(b, p)) | (static_cast<quint32>(le16(b, p + 2)) << 16);
}

/// The members of a zip archive held in memory.
class Zip
{
public:
    // Indexes the central directory only; a member's own header and data are checked later, when
    // `le` asks for it. The first entry that does not fit rejects the whole archive.
    bool abre(QByteArray dados)
    {
        m_dados = std::move(dados);
        const qint64 n = m_dados.size();
        if (n < 22)
            return false;
        // End of central directory: the last signature within the comment's reach.
        qint64 fim = -1;
        // Searches backwards from the last place where the 22-byte end record fits. Its comment
        // length is a 16-bit field, so the record can start at most 65535 bytes earlier.
        for (qint64 p = n - 22; p >= 0 && p >= n - 22 - 65535; --p)
            if (le32(m_dados, p) == 0x06054b50) {
                fim = p;
                break;
            }
        if (fim < 0)
            return false;
        const quint16 entradas = le16(m_dados, fim + 10);
        const quint32 tamanhoDir = le32(m_dados, fim + 12);
        const quint32 inicioDir = le32(m_dados, fim + 16);
        // Added in 64 bits, so two large 32-bit fields cannot wrap round and pass. The directory
        // must end before the end record starts.
        if (qint64(inicioDir) + qint64(tamanhoDir) > fim)
            return false;
        qint64 p = inicioDir;
        for (int i = 0; i < entradas; ++i) {
            // The fixed 46 bytes of an entry must fit before its fields are read; this also covers
            // an offset pushed too far by the previous entry's lengths.
            if (p + 46 > fim || le32(m_dados, p) != 0x02014b50)
                return false;
            Membro m;
            m.metodo = le16(m_dados, p + 10);
            // Sizes are taken from the directory because a local header may leave them at zero
            // when they follow the data.
            m.comprimido = le32(m_dados, p + 20);
            m.tamanho = le32(m_dados, p + 24);
            const quint16 nNome = le16(m_dados, p + 28);
            const quint16 nExtra = le16(m_dados, p + 30);
            const quint16 nComentario = le16(m_dados, p + 32);
            m.local = le32(m_dados, p + 42);
            if (p + 46 + nNome > fim)
                return false;
            const QString nome = QString::fromUtf8(m_dados.constData() + p + 46, nNome);
            // Keys are lower-cased here and in `le`, so lookups ignore case. If two names differ
            // only in case, the later entry replaces the earlier one.
            m_membros.insert(nome.toLower(), m);
            p += 46 + nNome + nExtra + nComentario;
        }
        return true;
    }

    // Returns the unpacked bytes, or nothing when the member is absent, lies outside the archive,
    // uses a method other than stored (0) or deflate (8), or does not unpack to its declared size.
    std::optional<QByteArray> le(const QString &nome) const
    {
        const auto it = m_membros.constFind(nome.toLower());
        if (it == m_membros.constEnd())
            return std::nullopt;
        const Membro &m = *it;
        const qint64 p = m.local;
        if (p + 30 > m_dados.size() || le32(m_dados, p) != 0x04034b50)
            return std::nullopt;
        // The name and extra lengths are read again from the local header, since its extra field
        // may differ in length from the directory's. With a 15-byte name and no extra field, data
        // starts 45 bytes after the header.
        const qint64 inicio = p + 30 + le16(m_dados, p + 26) + le16(m_dados, p + 28);
        if (inicio + qint64(m.comprimido) > m_dados.size() || qint64(m.tamanho) > TamanhoMaximoParte)
            return std::nullopt;
        if (m.metodo == 0)
            return m_dados.mid(inicio, m.comprimido);
        if (m.metodo != 8)
            return std::nullopt;
        QByteArray saida;
        saida.resize(qsizetype(m.tamanho));
        z_stream z;
        std::memset(&z, 0, sizeof z);
        // Negative window bits select raw deflate: zip members carry no zlib header or trailer.
        if (inflateInit2(&z, -MAX_WBITS) != Z_OK)
            return std::nullopt;
        z.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(m_dados.constData() + inicio));
        z.avail_in = m.comprimido;
        z.next_out = reinterpret_cast<Bytef *>(saida.data());
        z.avail_out = m.tamanho;
        // One call with Z_FINISH is enough because the buffer already has the full declared size.
        // A stream that would need more room does not reach Z_STREAM_END and is refused below.
        const int rc = inflate(&z, Z_FINISH);
        const uLong produzido = z.total_out;
        inflateEnd(&z);
        if (rc != Z_STREAM_END || produzido != m.tamanho)
            return std::nullopt;
        return saida;
    }

private:
    struct Membro
    {
        quint16 metodo = 0;
        quint32 comprimido = 0;
        quint32 tamanho = 0;
        quint32 local = 0;
    };
    QByteArray m_dados;
    QHash<QString, Membro> m_membros;
};

/// The attribute of that local name, whatever its prefix.
QString atributo(const QXmlStreamReader &x, QStringView nome)
{
    // Comparing local names lets "id" find `r:id` whatever prefix the file chose. A missing
    // attribute and an empty one both give an empty string.
    for (const QXmlStreamAttribute &a : x.attributes())
        if (a.name() == nome)
            return a.value().toString();
    return QString();
}

/// Joins a relationship target to the folder of the part that names it.
QString resolve(const QString &pastaBase, const QString &alvo)
{
    // A leading slash means the archive root; it is dropped because member names are stored
    // without it.
    if (alvo.startsWith(u'/'))
        return alvo.mid(1);
    QStringList partes = pastaBase.isEmpty() ? QStringList() : pastaBase.split(u'/');
    for (const QString &p : alvo.split(u'/')) {
        if (p == u"..") {
            // A ".." at the root is ignored. From "xl", "worksheets/sheet1.xml" gives
            // "xl/worksheets/sheet1.xml" and "../a.xml" gives "a.xml".
            if (!partes.isEmpty())
                partes.removeLast();
        } else if (p != u"." && !p.isEmpty()) {
            partes << p;
        }
    }
    return partes.join(u'/');
}

QString pastaDe(const QString &parte)
{
    const qsizetype i = parte.lastIndexOf(u'/');
    return i < 0 ? QString() : parte.left(i);
}

struct Relacao
{
    QString alvo;
    QString tipo;
};

/// Id -> target and type of a relationships part.
QHash<QString, Relacao> leRelacoes(const QByteArray &xml)
{
    QHash<QString, Relacao> r;
    QXmlStreamReader x(xml);
    // Malformed XML ends the loop, and the relationships read so far are kept. A repeated Id keeps
    // its last entry.
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement() && x.name() == u"Relationship")
            r.insert(atributo(x, u"Id"), {atributo(x, u"Target"), atributo(x, u"Type")});
    }
    return r;
}

/// Column number (from 0) of a cell reference such as "AB12"; -1 when none.
int colunaDaReferencia(QStringView ref)
{
    int c = 0;
    qsizetype i = 0;
    for (; i < ref.size() && ref[i].isLetter(); ++i) {
        const char16_t u = ref[i].toUpper().unicode();
        // `isLetter` also accepts letters of other alphabets, which are no column names.
        if (u < u'A' || u > u'Z')
            return -1;
        // Base 26 with digits from 1 to 26: "AB" is 1 * 26 + 2 = 28, returned as 27. The limit is
        // tested inside the loop, so a long run of letters cannot overflow the integer.
        c = c * 26 + (u - u'A' + 1);
        if (c > 16384)
            return -1;
    }
    return i == 0 ? -1 : c - 1;
}

/// A text of the format with its escapes decoded: "_xHHHH_" stands for the
/// character HHHH (so "_x000D_" is a carriage return, "_x005F_" an
/// underscore).
QString semEscapes(const QString &t)
{
    if (!t.contains(QLatin1String("_x")))
        return t;
    QString out;
    out.reserve(t.size());
    for (qsizetype i = 0; i < t.size(); ++i) {
        // An escape takes seven characters; `i` advances by six here and once more in the loop.
        // Decoded output is not scanned again, so "_x005F_x000D_" becomes the literal "_x000D_".
        // Without four valid hex digits the underscore is copied as it stands.
        if (t[i] == u'_' && i + 6 < t.size() && t[i + 1] == u'x' && t[i + 6] == u'_') {
            bool ok = false;
            const uint c = QStringView(t).mid(i + 2, 4).toUInt(&ok, 16);
            if (ok) {
                out += QChar(char16_t(c));
                i += 6;
                continue;
            }
        }
        out += t[i];
    }
    return out;
}

/// A date, date and time, or time stored as ISO 8601 text (t="d").
ValorCelula dataIso(const QString &texto)
{
    // Still empty at this point, and returned so whenever the date or the time does not parse.
    ValorCelula c;
    const QString t = texto.trimmed();
    const qsizetype sep = t.indexOf(u'T');
    // A time alone comes as "T10:10:10" or as "10:10:10".
    const qsizetype doisPontos = t.indexOf(u':');
    const bool soHora = sep < 0 && (doisPontos == 1 || doisPontos == 2);
    const QString parteData = soHora ? QString() : sep < 0 ? t : t.left(sep);
    QString parteHora = soHora ? t : sep < 0 ? QString() : t.mid(sep + 1);
    // The clock time only: fractions of a second and a zone are left out.
    const qsizetype corte = parteHora.indexOf(QRegularExpression(QStringLiteral("[.,Z+-]")));
    // Only the time part is cut, so the hyphens of the date are untouched. "10:10:10.5Z" becomes
    // "10:10:10"; the zone is dropped, not applied.
    if (corte >= 0)
        parteHora.truncate(corte);
    const QDate dia = QDate::fromString(parteData, QStringLiteral("yyyy-MM-dd"));
    QTime hora;
    if (!parteHora.isEmpty()) {
        hora =
            QTime::fromString(parteHora, parteHora.size() == 5 ? QStringLiteral("HH:mm") : QStringLiteral("HH:mm:ss"));
        if (!hora.isValid())
            return c;
    }
    // A missing date is allowed, since it means a time alone; a date that is present but invalid
    // empties the cell.
    if (!parteData.isEmpty() && !dia.isValid())
        return c;
    return valorDeData(dia, hora);
}

/// The text of an element holding runs (<si>, <is>): every <t>, phonetic
/// guides left out.
QString textoComposto(QXmlStreamReader &x)
{
    // The reader must stand on the start tag of the element; it is left on the matching end tag,
    // so the caller's loop goes on after it.
    QString t;
    const QString fim = x.name().toString();
    // Counts open <rPh> elements, so that a <t> inside a phonetic guide is not added to the text.
    int fonetico = 0;
    while (!x.atEnd()) {
        x.readNext();
        if (x.isStartElement()) {
            if (x.name() == u"rPh")
                ++fonetico;
            else if (x.name() == u"t" && fonetico == 0)
                t += x.readElementText();
        } else if (x.isEndElement()) {
            if (x.name() == u"rPh")
                --fonetico;
            else if (x.name() == fim)
                break;
        }
    }
    return semEscapes(t);
}

// `abre` must succeed before `carrega` is called: it fills the sheet list, shared strings, date
// styles and epoch that decoding a cell relies on. Each sheet is then parsed on demand from the
// archive in memory.
class LeitorXlsx
{
public:
    bool abre(const QByteArray &bytes)
    {
        if (bytes.size() > TamanhoMaximoArquivo || !m_zip.abre(bytes))
            return false;
        // The usual location, kept when the package has no root relationships or they name no main
        // document.
        QString livro = QStringLiteral("xl/workbook.xml");
        if (const auto rels = m_zip.le(QStringLiteral("_rels/.rels"))) {
            QXmlStreamReader x(*rels);
            while (!x.atEnd()) {
                x.readNext();
                if (x.isStartElement() && x.name() == u"Relationship" &&
                    atributo(x, u"Type").endsWith(QStringLiteral("/officeDocument")))
                    livro = resolve(QString(), atributo(x, u"Target"));
            }
        }
        const auto xmlLivro = m_zip.le(livro);
        if (!xmlLivro)
            return false;
        const QString pasta = pastaDe(livro);
        QHash<QString, Relacao> relacoes;
        // For "xl/workbook.xml" this is "workbook.xml", which leads to the relationships part
        // "xl/_rels/workbook.xml.rels".
        const QString nomeLivro = livro.mid(pasta.isEmpty() ? 0 : pasta.size() + 1);
        if (const auto r = m_zip.le((pasta.isEmpty() ? QString() : pasta + u'/') + QStringLiteral("_rels/") +
                                    nomeLivro + QStringLiteral(".rels")))
            relacoes = leRelacoes(*r);
        QString estilos, textos;
        for (auto it = relacoes.cbegin(); it != relacoes.cend(); ++it) {
            // The type is matched by its ending because Transitional and Strict files use
            // different URI prefixes. The file name decides only when the type is absent.
            if (it->tipo.endsWith(QStringLiteral("/styles")) ||
                (it->tipo.isEmpty() && it->alvo.endsWith(QStringLiteral("styles.xml"), Qt::CaseInsensitive)))
                estilos = resolve(pasta, it->alvo);
            else if (it->tipo.endsWith(QStringLiteral("/sharedStrings")) ||
                     (it->tipo.isEmpty() &&
                      it->alvo.endsWith(QStringLiteral("sharedStrings.xml"), Qt::CaseInsensitive)))
                textos = resolve(pasta, it->alvo);
        }
        QXmlStreamReader x(*xmlLivro);
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement())
                continue;
            if (x.name() == u"workbookPr") {
                const QString v = atributo(x, u"date1904");
                m_base1904 = v == u"1" || v == u"true";
            } else if (x.name() == u"sheet") {
                // Only worksheets: chart sheets, dialog and macro sheets are
                // not among the workbook's worksheets.
                const auto rel = relacoes.value(atributo(x, u"id"));
                if (!rel.tipo.isEmpty() && !rel.tipo.endsWith(QStringLiteral("/worksheet")))
                    continue;
                // Paths and names are appended together, so one index serves both lists.
                m_planilhas << (rel.alvo.isEmpty() ? QString() : resolve(pasta, rel.alvo));
                m_nomes << atributo(x, u"name");
            }
        }
        if (x.hasError())
            return false;
        // Unreadable shared strings fail the whole workbook, because text cells would otherwise
        // come out empty. Unreadable styles are tolerated: date cells then stay plain numbers.
        if (!textos.isEmpty() && !leTextos(textos))
            return false;
        if (!estilos.isEmpty())
            leEstilos(estilos);
        return true;
    }

    int planilhas() const { return static_cast<int>(m_planilhas.size()); }
    QString nome(int indice) const { return m_nomes.value(indice); }

    // On failure `folha` may already hold the cells read before the problem; the caller has to
    // discard them.
    bool carrega(int indice, Folha &folha, QString &erro)
    {
        const QString parte = m_planilhas.value(indice);
        const auto xml = parte.isEmpty() ? std::nullopt : m_zip.le(parte);
        if (!xml) {
            erro = QStringLiteral("planilha ilegível");
            return false;
        }
        QXmlStreamReader x(*xml);
        int linha = -1;
        int coluna = -1;
        while (!x.atEnd()) {
            x.readNext();
            if (!x.isStartElement())
                continue;
            if (x.name() == u"row") {
                const QString r = atributo(x, u"r");
                // Rows are numbered from 1 in the file, so r="5" is row 4 here; without `r` the
                // row follows the previous one. Text that is no number converts to 0, gives -1 and
                // is refused.
                linha = r.isEmpty() ? linha + 1 : r.toInt() - 1;
                coluna = -1;
                if (linha < 0 || linha > 1048575) {
                    erro = QStringLiteral("linha inválida");
                    return false;
                }
            } else if (x.name() == u"c") {
                const QString ref = atributo(x, u"r");
                // Only the letters of the reference count; the row comes from the enclosing <row>.
                // A cell without a reference takes the column after the previous one.
                coluna = ref.isEmpty() ? coluna + 1 : colunaDaReferencia(ref);
                if (coluna < 0 || linha < 0) {
                    erro = QStringLiteral("referência de célula inválida");
                    return false;
                }
                ValorCelula v = leCelula(x);
                // Leaves before storing a cell that was only half read; the test after the loop
                // reports the error.
                if (x.hasError())
                    break;
                // Cells counted past the last column, possible when they carry no reference, are
                // dropped by `poe`.
                folha.poe(linha, coluna, std::move(v));
            }
        }
        if (x.hasError()) {
            erro = QStringLiteral("XML malformado (%1)").arg(x.errorString());
            return false;
        }
        return true;
    }

private:
    bool leTextos(const QString &parte)
    {
        const auto xml = m_zip.le(parte);
        if (!xml)
            return false;
        QXmlStreamReader x(*xml);
        while (!x.atEnd()) {
            x.readNext();
            // Cells refer to a string by its position, so an empty <si> must be appended too.
            if (x.isStartElement() && x.name() == u"si")
                m_textos << textoComposto(x);
        }
        return !x.hasError();
    }

    void leEstilos(const QString &parte)
    {
        const auto xml = m_zip.le(parte);
        if (!xml)
            return;
        // Custom formats precede <cellXfs> in a style sheet, so this set is complete when the <xf>
        // entries are tested.
        QSet<int> formatosData;
        QXmlStreamReader x(*xml);
        // <xf> also occurs inside <cellStyleXfs>; counting those would shift the indexes that
        // cells use in their `s` attribute.
        bool emCellXfs = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isEndElement() && x.name() == u"cellXfs")
                emCellXfs = false;
            if (!x.isStartElement())
                continue;
            if (x.name() == u"numFmt") {
                if (formatoDeData(atributo(x, u"formatCode")))
                    formatosData.insert(atributo(x, u"numFmtId").toInt());
            } else if (x.name() == u"cellXfs") {
                emCellXfs = true;
            } else if (emCellXfs && x.name() == u"xf") {
                const int id = atributo(x, u"numFmtId").toInt();
                m_estiloData << (formatosData.contains(id) || formatoEmbutidoDeData(id));
            }
        }
    }

    // Gathers <v> and <is> up to the end of the cell and interprets them afterwards by the cell's
    // type. Formula text is skipped, so a formula cell yields its cached result.
    ValorCelula leCelula(QXmlStreamReader &x)
    {
        const QString tipo = atributo(x, u"t");
        const int estilo = atributo(x, u"s").toInt();
        QString valor;
        bool temValor = false;
        ValorCelula inline_;
        bool temInline = false;
        while (!x.atEnd()) {
            x.readNext();
            if (x.isEndElement() && x.name() == u"c")
                break;
            if (!x.isStartElement())
                continue;
            if (x.name() == u"v") {
                valor = x.readElementText();
                temValor = true;
            } else if (x.name() == u"is") {
                inline_.tipo = ValorCelula::Tipo::Texto;
                inline_.texto = textoComposto(x);
                temInline = true;
            }
        }
        if (tipo == u"inlineStr")
            return temInline ? inline_ : ValorCelula();
        // A formatted blank: the empty value still reaches `poe`, which counts its row as used.
        if (!temValor)
            return {};
        ValorCelula c;
        if (tipo == u"s") {
            // An index that is not one (an empty <v>) is an empty text,
            // never the first string of the table.
            bool ok = false;
            const int i = valor.trimmed().toInt(&ok);
            c.tipo = ValorCelula::Tipo::Texto;
            // An index past the end of the table also gives an empty text.
            c.texto = ok && i >= 0 ? m_textos.value(i) : QString();
        } else if (tipo == u"str" || tipo == u"e") {
            c.tipo = ValorCelula::Tipo::Texto;
            c.texto = semEscapes(valor);
        } else if (tipo == u"d") {
            c = dataIso(valor);
        } else if (tipo == u"b") {
            c.tipo = ValorCelula::Tipo::Texto;
            c.texto = valor.trimmed() == u"1" ? QStringLiteral("True") : QStringLiteral("False");
        } else {
            bool ok = false;
            const double v = valor.trimmed().toDouble(&ok);
            if (!ok)
                return {};
            // A style index outside the list means no date format, so the value remains a number.
            const bool data = estilo >= 0 && estilo < m_estiloData.size() && m_estiloData[estilo];
            c = numeroOuData(v, data, m_base1904);
        }
        return c;
    }

    Zip m_zip;
    QStringList m_planilhas;
    QStringList m_nomes;
    QStringList m_textos;
    QList<bool> m_estiloData;
    bool m_base1904 = false;
};

} // namespace

// A damaged archive or workbook part fails the call, whereas a damaged sheet only gets its own
// `erro` and the remaining sheets are still read.
bool leXlsx(const QByteArray &bytes, Livro &livro, QString &erro)
{
    livro = Livro();
    LeitorXlsx leitor;
    if (!leitor.abre(bytes)) {
        erro = QStringLiteral("a pasta de trabalho está danificada ou incompleta");
        return false;
    }
    for (int i = 0; i < leitor.planilhas(); ++i) {
        Folha f;
        f.nome = leitor.nome(i);
        QString problema;
        if (!leitor.carrega(i, f, problema)) {
            // Drops the cells read before the failure, so a sheet with `erro` set holds none.
            f = Folha();
            f.nome = leitor.nome(i);
            f.erro = problema;
        }
        livro.folhas.push_back(std::move(f));
    }
    // Reached when the workbook lists no worksheets, for example only chart sheets.
    if (livro.folhas.empty()) {
        erro = QStringLiteral("a pasta de trabalho não tem planilhas");
        return false;
    }
    return true;
}

} // namespace kvo::planilha
