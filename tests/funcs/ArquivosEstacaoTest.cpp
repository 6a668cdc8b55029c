/*
 * Checks the workstation helpers for counting a file's lines, deleting by mask and reading a
 * volume's serial number and the Windows labels. The file tests work on real files in a temporary
 * folder of their own, so they share no state. The majority vote gets scripted readings instead of
 * a disk, while the last test asks the machine itself and can check only the form of most answers.
 */
#include "core/ArquivosEstacao.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <deque>

using namespace kvo;

namespace {

void grava(const QString &caminho, const QByteArray &conteudo)
{
    QFile f(caminho);
    // A failed assertion leaves only this helper; the calling test goes on without the file.
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(conteudo);
}

} // namespace

// The result is the index of the last line, counted from zero: a closing line break opens no
// further line, so "A, B, C" gives 2 with or without it, and an empty file gives 0 like a single
// line.
TEST(ArquivosEstacao, ContaLinhasArquivo)
{
    QTemporaryDir pasta;
    struct
    {
        const char *nome;
        QByteArray conteudo;
        int linhas;
    } const casos[] = {
        {"vazio", "", 0},
        {"uma linha", "ABC\r\n", 0},
        {"uma linha sem fim", "ABC", 0},
        {"tres linhas", "A\r\nB\r\nC\r\n", 2},
        {"ultima sem fim", "A\r\nB\r\nC", 2},
        {"linha vazia no meio", "A\r\n\r\nC\r\n", 2},
        {"grande", QByteArray(100000, 'x').append("\r\n").repeated(30), 29},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE(c.nome);
        const QString caminho = pasta.filePath(QString::fromLatin1(c.nome));
        grava(caminho, c.conteudo);
        EXPECT_EQ(ContaLinhasArquivo(caminho), c.linhas);
    }
    EXPECT_THROW(ContaLinhasArquivo(pasta.filePath(QStringLiteral("nao existe.txt"))), ErroArquivo);
}

// The mask ignores case, so EMPENHO.TXT goes too, but hidden files and folders stay even when
// their names match.
TEST(ArquivosEstacao, ApagaArquivosPelaMascara)
{
    QTemporaryDir pasta;
    for (const char *nome : {"Orgao.txt", "EMPENHO.TXT", "notas.xml", ".oculto.txt", "semponto"})
        grava(pasta.filePath(QString::fromLatin1(nome)), "x");
    QDir(pasta.path()).mkdir(QStringLiteral("sub.txt"));

    ApagaArquivos(pasta.path() + QStringLiteral("/*.txt"));
    QStringList restam =
        QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    EXPECT_EQ(restam, QStringList({QStringLiteral(".oculto.txt"), QStringLiteral("notas.xml"),
                                   QStringLiteral("semponto"), QStringLiteral("sub.txt")}));

    // The Windows form of the path and the mask that matches every name.
    ApagaArquivos(QDir::toNativeSeparators(pasta.path()) + QStringLiteral("\\*.*"));
    restam = QDir(pasta.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name);
    EXPECT_EQ(restam, QStringList({QStringLiteral(".oculto.txt"), QStringLiteral("sub.txt")}));

    // A mask without matches and a missing folder must both pass without an exception.
    ApagaArquivos(pasta.path() + QStringLiteral("/nada*.dat"));
    ApagaArquivos(QStringLiteral("/pasta/que/nao/existe/*.txt"));
}

// Reading stops at the first value seen twice, after four readings at most; a, b, c, b gives b,
// and four different values give the first.
TEST(ArquivosEstacao, SerieDoVolumePorMaioria)
{
    auto comLeituras = [](std::deque<QString> leituras) {
        int chamadas = 0;
        const QString r = SerieVolumePorMaioria([&] {
            ++chamadas;
            // The list must hold a value for every reading asked for, as front() on an empty deque
            // is undefined.
            const QString s = leituras.front();
            leituras.pop_front();
            return s;
        });
        return std::make_pair(r, chamadas);
    };
    const QString a = QStringLiteral("AAAA0001");
    const QString b = QStringLiteral("BBBB0002");
    const QString c = QStringLiteral("CCCC0003");
    const QString d = QStringLiteral("DDDD0004");
    EXPECT_EQ(comLeituras({a, a}), std::make_pair(a, 2));
    EXPECT_EQ(comLeituras({a, b, a}), std::make_pair(a, 3));
    EXPECT_EQ(comLeituras({a, b, b}), std::make_pair(b, 3));
    EXPECT_EQ(comLeituras({a, b, c, c}), std::make_pair(c, 4));
    EXPECT_EQ(comLeituras({a, b, c, b}), std::make_pair(b, 4));
    EXPECT_EQ(comLeituras({a, b, c, d}), std::make_pair(a, 4));
    EXPECT_EQ(comLeituras({QString(), QStringLiteral("00000000")}), std::make_pair(QStringLiteral("00000000"), 2));
}

TEST(ArquivosEstacao, RotuloDaEstacao)
{
    const QString serie = NumeroSerieVolume(DiretorioWindows().left(3));
    EXPECT_EQ(serie.size(), 8);
    EXPECT_EQ(serie, serie.toUpper());
    for (const QChar ch : serie)
        EXPECT_TRUE(ch.isDigit() || (ch >= u'A' && ch <= u'F')) << serie.toStdString();
    // A volume that cannot be read yields eight zeros, not an empty text.
    EXPECT_EQ(NumeroSerieVolume(QStringLiteral("Q:\\nao\\existe")), QStringLiteral("00000000"));
    EXPECT_LE(UsuarioWindows().size(), 20);
    EXPECT_FALSE(DiretorioWindows().isEmpty());
}
