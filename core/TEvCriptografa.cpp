/*
 * Converts one text between plain, enciphered and hexadecimal form, and builds the SQL expressions
 * that carry enciphered bytes to and from the database. Each setter of a form turns its input into
 * bytes, runs them through cifra or decifra with the current key, and refreshes the other two
 * cached forms. The conversion methods at the end take the same path but leave the cached forms
 * alone.
 */
#include "core/TEvCriptografa.h"

#include "core/Instalacao.h"
#include "core/Windows1252.h"

#include <algorithm>

namespace kvo {

namespace {

// The mask of a byte depends only on its position and the key, so a second pass undoes the first
// and both directions share this function. With key "ABC", i = 1 picks 'B' (66) and gives mask 67,
// and i = 3 wraps to 'A' (65) and gives 68.
QByteArray mistura(QByteArray b, const QByteArray &chave)
{
    // Without this, i % chave.size() would divide by zero.
    if (chave.isEmpty())
        return b;
    for (qsizetype i = 1; i <= b.size(); ++i) {
        const auto k = static_cast<unsigned char>(chave[i % chave.size()]);
        b[i - 1] = static_cast<char>(static_cast<unsigned char>(b[i - 1]) ^ ((k + i) % 256));
    }
    return b;
}

QString hex(const QByteArray &b)
{
    return QString::fromLatin1(b.toHex().toUpper());
}

// A pair that cannot be read as hexadecimal becomes a zero byte, which keeps later bytes in place.
// A last odd digit is dropped: "41F" gives one byte.
QByteArray deHex(const QString &h)
{
    QByteArray out;
    for (qsizetype i = 0; i + 1 < h.size(); i += 2) {
        bool ok = false;
        const int v = h.mid(i, 2).toInt(&ok, 16);
        out.append(static_cast<char>(ok ? v : 0));
    }
    return out;
}

} // namespace

TEvCriptografa::TEvCriptografa(QObject *parent)
    : QObject(parent)
    , m_key(instalacao::valor(instalacao::ChaveCifra))
{}

QByteArray TEvCriptografa::cifra(const QByteArray &texto, const QByteArray &chave)
{
    QByteArray r = texto;
    std::reverse(r.begin(), r.end());
    return mistura(r, chave);
}

QByteArray TEvCriptografa::decifra(const QByteArray &cifrado, const QByteArray &chave)
{
    // The mask comes off before the reversal, the opposite order of cifra, because it was applied
    // to the reversed text.
    QByteArray r = mistura(cifrado, chave);
    std::reverse(r.begin(), r.end());
    return r;
}

QByteArray TEvCriptografa::CriptoBytes() const
{
    return CodificaWindows1252(m_bin);
}

QString parametroBytes(const QString &parametro)
{
    return QStringLiteral("CAST(CAST(:%1 AS BLOB SUB_TYPE BINARY) AS VARCHAR(255) CHARACTER SET OCTETS)")
        .arg(parametro);
}

QString condicaoBytes(const QString &coluna, const QString &parametro)
{
    return QStringLiteral("CAST(%1 AS VARCHAR(255) CHARACTER SET OCTETS) = ").arg(coluna) + parametroBytes(parametro);
}

QString expressaoBytes(const QString &coluna)
{
    return QStringLiteral("CAST(%1 AS BLOB SUB_TYPE BINARY)").arg(coluna);
}

QByteArray TEvCriptografa::chave() const
{
    return CodificaWindows1252(m_key);
}

void TEvCriptografa::setKey(const QString &key)
{
    if (key.isEmpty() || key == m_key)
        return;
    m_key = key;
    // If the old text stayed, setText with that same text would return early and keep the cipher
    // of the old key.
    m_text.clear();
    m_bin.clear();
    m_hex.clear();
}

void TEvCriptografa::setText(const QString &text)
{
    if (text == m_text)
        return;
    m_text = text;
    const QByteArray b = cifra(CodificaWindows1252(text), chave());
    m_bin = DecodificaWindows1252(b);
    m_hex = hex(b);
}

void TEvCriptografa::setCriptoBin(const QString &bin)
{
    if (bin == m_bin)
        return;
    m_bin = bin;
    const QByteArray b = CodificaWindows1252(bin);
    m_text = DecodificaWindows1252(decifra(b, chave()));
    m_hex = hex(b);
}

void TEvCriptografa::setCriptoHex(const QString &h)
{
    if (h == m_hex)
        return;
    m_hex = h;
    const QByteArray b = deHex(h);
    m_text = DecodificaWindows1252(decifra(b, chave()));
    m_bin = DecodificaWindows1252(b);
}

QString TEvCriptografa::TextToCriptoBin(const QString &text) const
{
    return DecodificaWindows1252(cifra(CodificaWindows1252(text), chave()));
}

QString TEvCriptografa::CriptoBinToText(const QString &bin) const
{
    return DecodificaWindows1252(decifra(CodificaWindows1252(bin), chave()));
}

QString TEvCriptografa::TextToCriptoHex(const QString &text) const
{
    return hex(cifra(CodificaWindows1252(text), chave()));
}

QString TEvCriptografa::CriptoHexToText(const QString &h) const
{
    return DecodificaWindows1252(decifra(deHex(h), chave()));
}

} // namespace kvo
