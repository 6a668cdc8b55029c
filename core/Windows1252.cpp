/*
 * Converts between text and Windows-1252 with one table, `faixa80`: decoding indexes it by byte,
 * encoding searches it, and both pass other code page values through unchanged.
 */
#include "core/Windows1252.h"

#include <array>

namespace kvo {

namespace {

// Characters of the bytes 0x80 to 0x9F; the undefined bytes map to the C1
// control of the same number.
constexpr std::array<char16_t, 32> faixa80 = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char byteDe(char16_t c)
{
    // These codes equal their byte. U+20AC is not among them and is found at index 0, giving 0x80.
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return char(c);
    for (std::size_t i = 0; i < faixa80.size(); ++i) {
        if (faixa80[i] == c)
            return char(0x80 + i);
    }
    return '?';
}

} // namespace

void AcrescentaWindows1252(QByteArray &destino, QStringView texto)
{
    const qsizetype inicio = destino.size();
    destino.resize(inicio + texto.size());
    char *out = destino.data() + inicio;
    for (const QChar c : texto)
        *out++ = byteDe(c.unicode());
}

QByteArray CodificaWindows1252(QStringView texto)
{
    QByteArray r;
    AcrescentaWindows1252(r, texto);
    return r;
}

bool CabeEmWindows1252(QStringView texto)
{
    // Comparing the round trip, rather than looking for "?", lets a text with a real question mark
    // pass.
    return DecodificaWindows1252(CodificaWindows1252(texto)) == texto;
}

QString DecodificaWindows1252(QByteArrayView bytes)
{
    QString r(bytes.size(), Qt::Uninitialized);
    QChar *out = r.data();
    for (const char b : bytes) {
        // Where char is signed, bytes from 0x80 up are negative and would miss the table range.
        const auto u = static_cast<unsigned char>(b);
        *out++ = QChar(char16_t(u >= 0x80 && u < 0xA0 ? faixa80[u - 0x80] : u));
    }
    return r;
}

} // namespace kvo
