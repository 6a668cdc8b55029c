#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

namespace kvo {

/// The accounting product's reversible text cipher, with which it stores
/// user codes and rights strings. Texts are handled as Windows-1252 bytes,
/// the way the product stores them, so the enciphered text of a code
/// round-trips through the product's columns byte for byte. `CriptoBin` is
/// that byte text (one character per byte, Windows-1252), `CriptoHex` its
/// bytes as upper-case hexadecimal digits.
class TEvCriptografa : public QObject
{
    Q_OBJECT
public:
    /// Starts with the installation's key (setting ChaveCifra).
    explicit TEvCriptografa(QObject *parent = nullptr);

    QString Key() const { return m_key; }
    /// A different key empties the three texts. The key needs at least one
    /// character; an empty key is refused (the texts stay as they were).
    void setKey(const QString &key);

    QString Text() const { return m_text; }
    void setText(const QString &text);
    QString CriptoBin() const { return m_bin; }
    void setCriptoBin(const QString &bin);
    QString CriptoHex() const { return m_hex; }
    /// The enciphered bytes, as the accounting product stores them.
    QByteArray CriptoBytes() const;
    void setCriptoHex(const QString &hex);

    QString TextToCriptoBin(const QString &text) const;
    QString CriptoBinToText(const QString &bin) const;
    QString TextToCriptoHex(const QString &text) const;
    QString CriptoHexToText(const QString &hex) const;

    /// The byte-level transformation: reverse, then each byte i (from 1)
    /// XOR (key byte at (i mod key length) + 1, plus i) mod 256.
    static QByteArray cifra(const QByteArray &texto, const QByteArray &chave);
    static QByteArray decifra(const QByteArray &cifrado, const QByteArray &chave);

private:
    QByteArray chave() const;

    QString m_key;
    QString m_text;
    QString m_bin;
    QString m_hex;
};

/// SQL condition that compares a column holding enciphered bytes with the
/// bytes bound to parameter `parametro` (a QByteArray). The comparison is made
/// on the bytes themselves: the driver talks UTF-8 to the database, and
/// enciphered codes hold bytes that no character set would let through.
QString condicaoBytes(const QString &coluna, const QString &parametro);
/// The bytes bound to parameter `parametro` (a QByteArray) as a text value,
/// for an insert or an update of a column that holds enciphered bytes.
QString parametroBytes(const QString &parametro);
/// Select expression that gives a column's bytes as they are stored.
QString expressaoBytes(const QString &coluna);

} // namespace kvo
