// Reader of legacy Excel workbooks (.xls): a compound file holding the
// "Workbook" stream (BIFF8, Excel 97 and later) or the "Book" stream (BIFF5,
// Excel 5 and 95). Only what the court's tables need is read: the worksheets
// in workbook order, their cell values (numbers, texts, booleans, errors and
// the cached result of each formula) and the number formats that make a
// number a date. Every length and offset is checked against the bytes.

#include "core/Windows1252.h"
#include "registers/planilha/FormatosPlanilha.h"
#include "registers/planilha/LivroPlanilha.h"

#include <QSet>
#include <QtEndian>

#include <cmath>
#include <cstring>
#include <optional>

namespace kvo::planilha {
namespace {

quint16 u16(const char *p)
{
    return qFromLittleEndian<quint16>(p);
}

quint32 u32(const char *p)
{
    return qFromLittleEndian<quint32>(p);
}

/// Thrown inside the reader; becomes the reader's error text.
struct Falha
{
    QString texto;
};

[[noreturn]] void falha(const QString &texto)
{
    throw Falha{texto};
}

[[noreturn]] void danificado()
{
    falha(QStringLiteral("a pasta de trabalho está danificada ou incompleta"));
}

// ---- compound file -------------------------------------------------------

constexpr quint32 FimDaCadeia = 0xFFFFFFFE;
constexpr quint32 MaiorSetor = 0xFFFFFFFA;

/// The streams of a compound file held in memory.
class ArquivoComposto
{
public:
    explicit ArquivoComposto(const QByteArray &b)
        : m_b(b)
    {
        if (b.size() < 512)
            danificado();
        const char *h = b.constData();
        const quint16 deslocamento = u16(h + 0x1E);
        if ((deslocamento != 9 && deslocamento != 12) || u16(h + 0x1C) != 0xFFFE || u16(h + 0x20) != 6)
            danificado();
        m_setor = qsizetype(1) << deslocamento;
        m_corteMini = u32(h + 0x38);
        const qsizetype setores = (b.size() + m_setor - 1) / m_setor; // upper bound of sector numbers
        m_setores = setores;

        // The allocation table: its sectors listed in the header and in
        // the chain of extra list sectors.
        QList<quint32> setoresTabela;
        for (int i = 0; i < 109; ++i) {
            const quint32 s = u32(h + 0x4C + 4 * i);
            if (s <= MaiorSetor)
                setoresTabela << s;
        }
        quint32 lista = u32(h + 0x44);
        QSet<quint32> vistos;
        while (lista <= MaiorSetor) {
            if (vistos.contains(lista) || vistos.size() > setores)
                danificado();
            vistos.insert(lista);
            const char *p = setor(lista);
            const qsizetype n = m_setor / 4 - 1;
            for (qsizetype i = 0; i < n; ++i) {
                const quint32 s = u32(p + 4 * i);
                if (s <= MaiorSetor)
                    setoresTabela << s;
            }
            lista = u32(p + 4 * n);
        }
        if (setoresTabela.size() > setores)
            danificado();
        for (quint32 s : setoresTabela) {
            const char *p = setor(s);
            for (qsizetype i = 0; i < m_setor / 4; ++i)
                m_tabela.push_back(u32(p + 4 * i));
        }

        // The directory, then the mini stream and its table.
        const QByteArray dir = cadeia(u32(h + 0x30), -1);
        for (qsizetype p = 0; p + 128 <= dir.size(); p += 128)
            m_entradas.push_back(entrada(dir.constData() + p));
        if (m_entradas.empty() || m_entradas[0].tipo != 5)
            danificado();
        m_mini = cadeia(m_entradas[0].inicio, m_entradas[0].tamanho);
        const QByteArray tabelaMini = cadeia(u32(h + 0x3C), -1);
        for (qsizetype p = 0; p + 4 <= tabelaMini.size(); p += 4)
            m_tabelaMini.push_back(u32(tabelaMini.constData() + p));
    }

    /// A stream directly under the root, by name (any case).
    std::optional<QByteArray> fluxo(const QString &nome) const
    {
        // The root's children form a tree through their siblings.
        std::vector<quint32> pendentes{m_entradas[0].filho};
        QSet<quint32> vistos;
        while (!pendentes.empty()) {
            const quint32 i = pendentes.back();
            pendentes.pop_back();
            if (i >= m_entradas.size() || vistos.contains(i))
                continue;
            vistos.insert(i);
            const Entrada &e = m_entradas[i];
            if (e.tipo == 2 && e.nome.compare(nome, Qt::CaseInsensitive) == 0)
                return e.tamanho < m_corteMini ? cadeiaMini(e.inicio, e.tamanho) : cadeia(e.inicio, e.tamanho);
            pendentes.push_back(e.esquerda);
            pendentes.push_back(e.direita);
        }
        return std::nullopt;
    }

private:
    struct Entrada
    {
        QString nome;
        int tipo = 0;
        quint32 esquerda = 0xFFFFFFFF;
        quint32 direita = 0xFFFFFFFF;
        quint32 filho = 0xFFFFFFFF;
        quint32 inicio = 0;
        qint64 tamanho = 0;
    };

    Entrada entrada(const char *p) const
    {
        Entrada e;
        const int letras = qMax(0, qMin<int>(u16(p + 0x40), 64) / 2 - 1);
        for (int i = 0; i < letras; ++i)
            e.nome += QChar(u16(p + 2 * i));
        e.tipo = static_cast<unsigned char>(p[0x42]);
        e.esquerda = u32(p + 0x44);
        e.direita = u32(p + 0x48);
        e.filho = u32(p + 0x4C);
        e.inicio = u32(p + 0x74);
        // Version 3 files keep only the low half of the size.
        e.tamanho = m_setor == 512 ? qint64(u32(p + 0x78)) : qFromLittleEndian<qint64>(p + 0x78);
        return e;
    }

    const char *setor(quint32 s) const
    {
        const qsizetype inicio = (qsizetype(s) + 1) * m_setor;
        if (s > MaiorSetor || inicio + m_setor > m_b.size()) {
            // The last sector may be cut short by writers; what is missing reads as zeros.
            if (s <= MaiorSetor && inicio < m_b.size()) {
                m_ultimo = m_b.mid(inicio);
                m_ultimo.resize(m_setor, '\0');
                return m_ultimo.constData();
            }
            danificado();
        }
        return m_b.constData() + inicio;
    }

    /// The bytes of a chain of sectors; `tamanho` < 0 takes the whole chain.
    QByteArray cadeia(quint32 s, qint64 tamanho) const
    {
        if (tamanho > m_b.size())
            danificado();
        QByteArray out;
        qsizetype passos = 0;
        while (s != FimDaCadeia && (tamanho < 0 || out.size() < tamanho)) {
            if (s >= m_tabela.size() || ++passos > m_setores)
                danificado();
            out.append(setor(s), m_setor);
            s = m_tabela[s];
        }
        if (tamanho >= 0) {
            if (out.size() < tamanho)
                danificado();
            out.truncate(tamanho);
        }
        return out;
    }

    QByteArray cadeiaMini(quint32 s, qint64 tamanho) const
    {
        QByteArray out;
        qsizetype passos = 0;
        while (out.size() < tamanho) {
            const qsizetype inicio = qsizetype(s) * 64;
            if (s >= m_tabelaMini.size() || ++passos > qsizetype(m_tabelaMini.size()) || inicio + 64 > m_mini.size())
                danificado();
            out.append(m_mini.constData() + inicio, 64);
            s = m_tabelaMini[s];
        }
        out.truncate(tamanho);
        return out;
    }

    const QByteArray &m_b;
    qsizetype m_setor = 512;
    qsizetype m_setores = 0;
    quint32 m_corteMini = 4096;
    std::vector<quint32> m_tabela;
    std::vector<quint32> m_tabelaMini;
    std::vector<Entrada> m_entradas;
    QByteArray m_mini;
    mutable QByteArray m_ultimo;
};

// ---- BIFF records --------------------------------------------------------

enum Registro : quint16 {
    RegFormula = 0x0006,
    RegEof = 0x000A,
    RegFilepass = 0x002F,
    RegDatemode = 0x0022,
    RegContinue = 0x003C,
    RegCodepage = 0x0042,
    RegBoundsheet = 0x0085,
    RegMulrk = 0x00BD,
    RegMulblank = 0x00BE,
    RegRstring = 0x00D6,
    RegXf = 0x00E0,
    RegSst = 0x00FC,
    RegLabelsst = 0x00FD,
    RegBlank = 0x0201,
    RegNumber = 0x0203,
    RegLabel = 0x0204,
    RegBoolerr = 0x0205,
    RegString = 0x0207,
    RegRk = 0x027E,
    RegFormat = 0x041E,
    RegBof = 0x0809,
};

struct RegistroBiff
{
    quint16 tipo = 0;
    qsizetype inicio = 0; // of the data
    quint16 tamanho = 0;
};

/// The records of a BIFF stream, one after the other from a position.
class Registros
{
public:
    Registros(const QByteArray &fluxo, qsizetype pos)
        : m_f(fluxo)
        , m_pos(pos)
    {}

    bool proximo(RegistroBiff &r)
    {
        if (m_pos + 4 > m_f.size())
            return false;
        r.tipo = u16(m_f.constData() + m_pos);
        r.tamanho = u16(m_f.constData() + m_pos + 2);
        r.inicio = m_pos + 4;
        if (r.inicio + r.tamanho > m_f.size())
            danificado();
        m_pos = r.inicio + r.tamanho;
        return true;
    }

    /// The type of the next record, without taking it.
    quint16 espia() const { return m_pos + 4 <= m_f.size() ? u16(m_f.constData() + m_pos) : 0; }
    const char *dados(const RegistroBiff &r) const { return m_f.constData() + r.inicio; }

private:
    const QByteArray &m_f;
    qsizetype m_pos;
};

/// The bytes of a record and of the CONTINUE records after it, read across
/// their borders as the format says: a text's characters that go on in the
/// next record start there with a new flags byte.
class Continuado
{
public:
    void acrescenta(const char *p, qsizetype n)
    {
        m_partes.push_back({m_bytes.size(), n});
        m_bytes.append(p, n);
    }

    bool fim() const { return m_pos >= m_bytes.size(); }
    quint8 u8()
    {
        precisa(1);
        return static_cast<quint8>(m_bytes[m_pos++]);
    }
    quint16 u16v()
    {
        precisa(2);
        const quint16 v = u16(m_bytes.constData() + m_pos);
        m_pos += 2;
        return v;
    }
    quint32 u32v()
    {
        precisa(4);
        const quint32 v = u32(m_bytes.constData() + m_pos);
        m_pos += 4;
        return v;
    }
    void pula(qint64 n)
    {
        if (n < 0 || n > m_bytes.size() - m_pos)
            danificado();
        m_pos += n;
    }

    /// `n` characters, one or two bytes each as `flags` says, crossing
    /// record borders.
    QString caracteres(qsizetype n, quint8 flags)
    {
        QString s;
        s.reserve(qMin<qsizetype>(n, m_bytes.size()));
        bool largos = flags & 0x01;
        // Characters that go on in a new record start there with a byte
        // that says their width.
        bool novoRegistro = n > 0 && inicioDeParte();
        while (s.size() < n) {
            if (novoRegistro)
                largos = u8() & 0x01;
            const qsizetype fimParte = fimDaParte();
            const qsizetype cabem = (fimParte - m_pos) / (largos ? 2 : 1);
            const qsizetype k = qMin(n - s.size(), cabem);
            if (k == 0)
                danificado(); // half a character at a record's end
            const char *p = m_bytes.constData() + m_pos;
            for (qsizetype i = 0; i < k; ++i)
                s += largos ? QChar(u16(p + 2 * i)) : QChar(char16_t(static_cast<quint8>(p[i])));
            m_pos += k * (largos ? 2 : 1);
            novoRegistro = true;
        }
        return s;
    }

private:
    void precisa(qsizetype n) const
    {
        if (m_pos + n > m_bytes.size())
            danificado();
    }

    /// Whether the position is the start of a record after the first.
    bool inicioDeParte()
    {
        fimDaParte();
        return m_parte > 0 && m_parte < m_partes.size() && m_pos == m_partes[m_parte].first;
    }

    qsizetype fimDaParte()
    {
        // Positions only grow: the current record is found from the last one.
        while (m_parte < m_partes.size() && m_pos >= m_partes[m_parte].first + m_partes[m_parte].second)
            ++m_parte;
        return m_parte < m_partes.size() ? m_partes[m_parte].first + m_partes[m_parte].second : m_bytes.size();
    }

    QByteArray m_bytes;
    std::vector<std::pair<qsizetype, qsizetype>> m_partes;
    qsizetype m_pos = 0;
    size_t m_parte = 0;
};

class LeitorBiff
{
public:
    LeitorBiff(const QByteArray &fluxo, bool biff8)
        : m_f(fluxo)
        , m_biff8(biff8)
    {}

    void le(Livro &livro)
    {
        struct Aba
        {
            quint32 posicao;
            QString nome;
        };
        std::vector<Aba> abas;
        QHash<int, bool> formatosData;
        Registros regs(m_f, 0);
        RegistroBiff r;
        if (!regs.proximo(r) || r.tipo != RegBof || r.tamanho < 4)
            danificado();
        while (regs.proximo(r)) {
            const char *p = regs.dados(r);
            switch (r.tipo) {
            case RegFilepass:
                falha(motivoProtegida());
            case RegCodepage:
                if (r.tamanho >= 2)
                    m_paginaCodigo = u16(p);
                break;
            case RegDatemode:
                if (r.tamanho >= 2)
                    m_base1904 = u16(p) == 1;
                break;
            case RegFormat: {
                if (r.tamanho < 3)
                    danificado();
                Continuado c;
                c.acrescenta(p, r.tamanho);
                const int id = c.u16v();
                formatosData.insert(id, formatoDeData(textoCurto(c, m_biff8 ? 2 : 1)));
                break;
            }
            case RegXf:
                if (r.tamanho < 4)
                    danificado();
                m_formatoDoXf.push_back(u16(p + 2));
                break;
            case RegBoundsheet: {
                if (r.tamanho < 7)
                    danificado();
                // Only worksheets (type 0) count; chart sheets, macro
                // sheets and modules are not the workbook's worksheets.
                const auto tipo = static_cast<quint8>(p[5]);
                Continuado c;
                c.acrescenta(p + 6, r.tamanho - 6);
                const QString nome = textoCurto(c, 1);
                if (tipo == 0)
                    abas.push_back({u32(p), nome});
                break;
            }
            case RegSst:
                leTextos(regs, r);
                break;
            default:
                break;
            }
            if (r.tipo == RegEof)
                break;
        }
        m_estiloData.reserve(m_formatoDoXf.size());
        for (quint16 id : m_formatoDoXf)
            m_estiloData.push_back(formatosData.contains(id) ? formatosData.value(id) : formatoEmbutidoDeData(id));
        for (const Aba &a : abas) {
            Folha f;
            f.nome = a.nome;
            try {
                leFolha(a.posicao, f);
            } catch (const Falha &e) {
                f = Folha();
                f.nome = a.nome;
                f.erro = e.texto;
            }
            livro.folhas.push_back(std::move(f));
        }
    }

private:
    /// A text with a length of `largura` bytes (1 or 2): in BIFF8 followed
    /// by a flags byte and the characters; in BIFF5 bytes of the code page.
    QString textoCurto(Continuado &c, int largura)
    {
        const qsizetype n = largura == 1 ? c.u8() : c.u16v();
        if (n == 0 && c.fim())
            return QString(); // some writers leave out the flags of an empty text
        if (!m_biff8) {
            QByteArray bytes;
            for (qsizetype i = 0; i < n; ++i)
                bytes.append(char(c.u8()));
            return textoDaPagina(bytes);
        }
        const quint8 flags = c.u8();
        qsizetype runs = 0;
        qint64 extra = 0;
        if (flags & 0x08)
            runs = c.u16v();
        if (flags & 0x04)
            extra = c.u32v();
        const QString s = c.caracteres(n, flags);
        if (!c.fim()) {
            c.pula(qint64(runs) * 4);
            c.pula(extra);
        }
        return s;
    }

    QString textoDaPagina(const QByteArray &bytes) const
    {
        // 1200 is UTF-16; everything else is read as the offices' Windows-1252.
        return m_paginaCodigo == 1200 ? QString::fromLatin1(bytes) : DecodificaWindows1252(bytes);
    }

    void leTextos(Registros &regs, const RegistroBiff &sst)
    {
        Continuado c;
        c.acrescenta(regs.dados(sst), sst.tamanho);
        while (regs.espia() == RegContinue) {
            RegistroBiff r;
            regs.proximo(r);
            c.acrescenta(regs.dados(r), r.tamanho);
        }
        c.u32v();
        const quint32 unicos = c.u32v();
        for (quint32 i = 0; i < unicos && !c.fim(); ++i) {
            const qsizetype n = c.u16v();
            const quint8 flags = c.u8();
            const qsizetype runs = (flags & 0x08) ? c.u16v() : 0;
            const qint64 extra = (flags & 0x04) ? c.u32v() : 0;
            m_textos << c.caracteres(n, flags);
            c.pula(qint64(runs) * 4);
            c.pula(extra);
        }
    }

    ValorCelula numero(double v, quint16 xf) const
    {
        const bool data = xf < m_estiloData.size() && m_estiloData[xf];
        return numeroOuData(v, data, m_base1904);
    }

    static double rk(quint32 v)
    {
        double d = 0;
        if (v & 0x02) {
            d = double(qint32(v) >> 2);
        } else {
            const quint64 bits = quint64(v & 0xFFFFFFFC) << 32;
            std::memcpy(&d, &bits, 8);
        }
        return (v & 0x01) ? d / 100 : d;
    }

    static QString erroDeCelula(quint8 codigo)
    {
        switch (codigo) {
        case 0x00:
            return QStringLiteral("#NULL!");
        case 0x07:
            return QStringLiteral("#DIV/0!");
        case 0x0F:
            return QStringLiteral("#VALUE!");
        case 0x17:
            return QStringLiteral("#REF!");
        case 0x1D:
            return QStringLiteral("#NAME?");
        case 0x24:
            return QStringLiteral("#NUM!");
        default:
            return QStringLiteral("#N/A");
        }
    }

    static ValorCelula texto(const QString &t)
    {
        ValorCelula v;
        v.tipo = ValorCelula::Tipo::Texto;
        v.texto = t;
        return v;
    }

    void leFolha(quint32 posicao, Folha &folha)
    {
        Registros regs(m_f, posicao);
        RegistroBiff r;
        if (!regs.proximo(r) || r.tipo != RegBof || r.tamanho < 4)
            danificado();
        if (u16(regs.dados(r) + 2) != 0x0010)
            return; // not a worksheet substream: no cells
        // Charts embedded in the sheet are substreams of their own inside
        // it: their cached numbers are not the sheet's cells.
        int profundidade = 1;
        while (profundidade > 0 && regs.proximo(r)) {
            const char *p = regs.dados(r);
            if (r.tipo == RegBof) {
                ++profundidade;
                continue;
            }
            if (r.tipo == RegEof) {
                --profundidade;
                continue;
            }
            if (profundidade > 1)
                continue;
            auto poe = [&](quint16 linha, quint16 coluna, ValorCelula v) { folha.poe(linha, coluna, std::move(v)); };
            auto exige = [&](int n) {
                if (r.tamanho < n)
                    danificado();
            };
            switch (r.tipo) {
            case RegNumber: {
                exige(14);
                poe(u16(p), u16(p + 2), numero(qFromLittleEndian<double>(p + 6), u16(p + 4)));
                break;
            }
            case RegRk:
                exige(10);
                poe(u16(p), u16(p + 2), numero(rk(u32(p + 6)), u16(p + 4)));
                break;
            case RegMulrk: {
                exige(6);
                const int n = (r.tamanho - 6) / 6;
                for (int i = 0; i < n; ++i)
                    poe(u16(p), quint16(u16(p + 2) + i), numero(rk(u32(p + 6 + 6 * i)), u16(p + 4 + 6 * i)));
                break;
            }
            case RegLabelsst: {
                exige(10);
                const quint32 i = u32(p + 6);
                if (i >= quint32(m_textos.size()))
                    danificado();
                poe(u16(p), u16(p + 2), texto(m_textos[i]));
                break;
            }
            case RegLabel:
            case RegRstring: {
                exige(8);
                Continuado c;
                c.acrescenta(p + 6, r.tamanho - 6);
                if (m_biff8 && r.tipo == RegLabel) {
                    poe(u16(p), u16(p + 2), texto(textoCurto(c, 2)));
                } else {
                    const qsizetype n = c.u16v();
                    QByteArray bytes;
                    if (m_biff8) {
                        poe(u16(p), u16(p + 2), texto(c.caracteres(n, c.u8())));
                        break;
                    }
                    for (qsizetype i = 0; i < n; ++i)
                        bytes.append(char(c.u8()));
                    poe(u16(p), u16(p + 2), texto(textoDaPagina(bytes)));
                }
                break;
            }
            case RegBoolerr: {
                exige(8);
                const auto v = static_cast<quint8>(p[6]);
                poe(u16(p), u16(p + 2),
                    texto(p[7] ? erroDeCelula(v) : (v ? QStringLiteral("True") : QStringLiteral("False"))));
                break;
            }
            case RegBlank:
                exige(6);
                poe(u16(p), u16(p + 2), ValorCelula());
                break;
            case RegMulblank:
                exige(6);
                for (int i = 0; i < (r.tamanho - 6) / 2; ++i)
                    poe(u16(p), quint16(u16(p + 2) + i), ValorCelula());
                break;
            case RegFormula: {
                exige(20);
                // The cached result: a number, or (when the top two bytes
                // are FFFF) a text in the next STRING record, a boolean,
                // an error or an empty text.
                if (u16(p + 12) != 0xFFFF) {
                    poe(u16(p), u16(p + 2), numero(qFromLittleEndian<double>(p + 6), u16(p + 4)));
                    break;
                }
                const auto tipo = static_cast<quint8>(p[6]);
                const auto v = static_cast<quint8>(p[8]);
                if (tipo == 0) {
                    poe(u16(p), u16(p + 2), texto(resultadoTexto(regs)));
                } else if (tipo == 1) {
                    poe(u16(p), u16(p + 2), texto(v ? QStringLiteral("True") : QStringLiteral("False")));
                } else if (tipo == 2) {
                    poe(u16(p), u16(p + 2), texto(erroDeCelula(v)));
                } else {
                    poe(u16(p), u16(p + 2), texto(QString()));
                }
                break;
            }
            default:
                break;
            }
        }
    }

    /// The text result of a formula: the STRING record after it (shared
    /// and array formula records may come between).
    QString resultadoTexto(Registros &regs)
    {
        RegistroBiff r;
        while (regs.espia() == 0x04BC || regs.espia() == 0x0221 || regs.espia() == 0x0236)
            regs.proximo(r);
        if (regs.espia() != RegString)
            return QString();
        regs.proximo(r);
        Continuado c;
        c.acrescenta(regs.dados(r), r.tamanho);
        while (regs.espia() == RegContinue) {
            RegistroBiff k;
            regs.proximo(k);
            c.acrescenta(regs.dados(k), k.tamanho);
        }
        return textoCurto(c, 2);
    }

    const QByteArray &m_f;
    bool m_biff8;
    int m_paginaCodigo = 1252;
    bool m_base1904 = false;
    QStringList m_textos;
    std::vector<quint16> m_formatoDoXf;
    std::vector<bool> m_estiloData;
};

} // namespace

bool leXls(const QByteArray &bytes, Livro &livro, QString &erro)
{
    livro = Livro();
    try {
        const ArquivoComposto arquivo(bytes);
        if (arquivo.fluxo(QStringLiteral("EncryptedPackage")))
            falha(motivoProtegida());
        bool biff8 = true;
        auto fluxo = arquivo.fluxo(QStringLiteral("Workbook"));
        if (!fluxo) {
            fluxo = arquivo.fluxo(QStringLiteral("Book"));
            biff8 = false;
        }
        if (!fluxo)
            falha(QStringLiteral("o arquivo não é uma pasta de trabalho do Excel"));
        if (fluxo->size() < 8 || u16(fluxo->constData()) != RegBof)
            danificado();
        const quint16 versao = u16(fluxo->constData() + 4);
        if (biff8 && versao != 0x0600)
            biff8 = versao != 0x0500;
        if (!biff8 && versao != 0x0500)
            falha(motivoFormatoAntigo());
        LeitorBiff(*fluxo, biff8).le(livro);
        if (livro.folhas.empty())
            falha(QStringLiteral("a pasta de trabalho não tem planilhas"));
        return true;
    } catch (const Falha &f) {
        livro = Livro();
        erro = f.texto;
        return false;
    }
}

} // namespace kvo::planilha
