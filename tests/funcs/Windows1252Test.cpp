/*
 * Checks that text and Windows-1252 bytes convert one for one in both directions, which keeps
 * fixed-width lines aligned, and that appending leaves earlier bytes alone.
 */
#include "core/Windows1252.h"
#include "core/Formatacao.h"

#include <gtest/gtest.h>

using namespace kvo;

TEST(Windows1252, LetrasDoPortuguesEUmBytePorCaractere)
{
    const QString texto = QStringLiteral("AÇÃO é €–“”");
    const QByteArray b = CodificaWindows1252(texto);
    EXPECT_EQ(b, QByteArray("A\xC7\xC3O \xE9 \x80\x96\x93\x94"));
    EXPECT_EQ(b.size(), texto.size());
}

// A character outside the code page must not widen the line: one "?" per
// character, also for each half of a surrogate pair.
TEST(Windows1252, ForaDoCodigoViraInterrogacaoSemMudarALargura)
{
    // Six UTF-16 units padded to ten. U+0080 also becomes "?", because byte 0x80 belongs to the
    // euro sign: five marks, "x" and four blanks.
    const QString campo = AlinhaEsquerdaTexto(10, QString::fromUtf8("ő\xF0\x9F\x98\x80Ā\u0080x"));
    const QByteArray b = CodificaWindows1252(campo);
    EXPECT_EQ(b.size(), 10);
    EXPECT_EQ(b, QByteArray("?????x    "));
}

TEST(Windows1252, TodosOsBytesVoltamIguais)
{
    QByteArray todos;
    for (int i = 0; i < 256; ++i)
        todos.append(char(i));
    const QString texto = DecodificaWindows1252(todos);
    ASSERT_EQ(texto.size(), 256);
    EXPECT_EQ(texto[0x80], QChar(0x20AC));
    EXPECT_EQ(texto[0x9F], QChar(0x0178));
    // Byte 0x81 has no character in the code page and maps to the same code point, so it survives
    // the round trip.
    EXPECT_EQ(texto[0x81], QChar(0x0081));
    EXPECT_EQ(CodificaWindows1252(texto), todos);
}

TEST(Windows1252, AcrescentaNoFimDaLinha)
{
    QByteArray linha("AB");
    AcrescentaWindows1252(linha, u"ç\r\n");
    EXPECT_EQ(linha, QByteArray("AB\xE7\r\n"));
}
