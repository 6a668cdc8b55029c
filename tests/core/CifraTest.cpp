/*
 * Exercises a reversible byte cipher driven by a key: plain text, its encrypted form and the
 * hexadecimal spelling of that form are views of one object, and setting one updates the others.
 * The key has to be set first, as a new key clears the texts.
 */
#include "core/TEvCriptografa.h"

#include <gtest/gtest.h>

using kvo::TEvCriptografa;

TEST(TEvCriptografa, KnownVectorAndHex)
{
    TEvCriptografa c;
    c.setKey(QStringLiteral("ABCD"));
    c.setText(QStringLiteral("12"));
    // "21" reversed; byte 1 XOR ('B' + 1), byte 2 XOR ('C' + 2).
    EXPECT_EQ(c.CriptoBin(), QStringLiteral("qt"));
    // 0x32 XOR 0x43 is 0x71 and 0x31 XOR 0x45 is 0x74.
    EXPECT_EQ(c.CriptoHex(), QStringLiteral("7174"));
    EXPECT_EQ(c.CriptoHexToText(QStringLiteral("7174")), QStringLiteral("12"));
    EXPECT_EQ(c.CriptoHexToText(QStringLiteral("71745")), QStringLiteral("12")) << "a trailing digit is ignored";
    c.setCriptoHex(QStringLiteral("7174"));
    EXPECT_EQ(c.Text(), QStringLiteral("12"));
}

TEST(TEvCriptografa, EveryByteRoundTripsAndKeepsItsLength)
{
    TEvCriptografa c;
    c.setKey(QStringLiteral("k9#Z"));
    QByteArray all;
    // All byte values but zero, 255 in total, so the four-character key is reused many times.
    for (int i = 1; i < 256; ++i)
        all.append(char(i));
    const QByteArray enc = TEvCriptografa::cifra(all, "k9#Z");
    EXPECT_EQ(enc.size(), all.size());
    EXPECT_EQ(TEvCriptografa::decifra(enc, "k9#Z"), all);
    // The euro sign takes three bytes in UTF-8, so the equal length requires one byte per
    // character.
    for (const QString &t : {QStringLiteral("1234"), QStringLiteral("SÃO joão €"), QString()}) {
        SCOPED_TRACE(t.toStdString());
        EXPECT_EQ(c.CriptoBinToText(c.TextToCriptoBin(t)), t);
        EXPECT_EQ(c.TextToCriptoBin(t).size(), t.size());
    }
}

TEST(TEvCriptografa, NewKeyEmptiesTheTexts)
{
    TEvCriptografa c;
    c.setKey(QStringLiteral("ABCD"));
    c.setText(QStringLiteral("777"));
    const QString antes = c.CriptoBin();
    c.setKey(QStringLiteral("WXYZ"));
    EXPECT_TRUE(c.Text().isEmpty());
    EXPECT_TRUE(c.CriptoBin().isEmpty());
    EXPECT_TRUE(c.CriptoHex().isEmpty());
    c.setText(QStringLiteral("777"));
    EXPECT_NE(c.CriptoBin(), antes);
    c.setKey(QString());
    EXPECT_EQ(c.Key(), QStringLiteral("WXYZ")) << "an empty key is refused";
}
