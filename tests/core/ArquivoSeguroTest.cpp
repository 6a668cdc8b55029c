/*
 * Checks that replacing a file is all or nothing: new bytes go to a temporary beside the target,
 * and the target changes only when conclui() or concluiJuntos() succeeds. Cases on the fixture use
 * a temporary folder, some of them with the process's file size limit lowered to make writes fail;
 * the ArquivoSeguroDiscoCheio cases fill a small disk instead. The usual pattern is to write known
 * old content, provoke success or failure, then compare the target's bytes and the folder's
 * listing, so that a leftover temporary is noticed too.
 */
#include "core/platform/ArquivoSeguro.h"
#include "core/data/ClientDataSet.h"
#include "core/data/DataErrors.h"
#include "core/platform/IniFile.h"
#include "reports/engine/XlsxOutput.h"

#include "tests/support/DiscoPequeno.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>

#include <xlsxwriter.h>

#include <sys/resource.h>

using namespace kvo;
using namespace Qt::StringLiterals;

namespace {

// A file that cannot be opened yields a marker text and not empty bytes, so a comparison tells a
// missing target from one left empty.
QByteArray le(const QString &caminho)
{
    QFile f(caminho);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<ausente>");
}

// Returns void because the ASSERT macros leave the function with a plain return; a failure here
// ends this helper, not the calling test. Opening with WriteOnly cuts an existing file to zero
// first.
void grava(const QString &caminho, const QByteArray &bytes)
{
    QFile f(caminho);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    ASSERT_EQ(f.write(bytes), bytes.size());
}

// Hidden files are listed so that a temporary with a leading dot would show up. Sorting by name
// lets callers compare with a fixed list, and folders are left out.
QStringList arquivos(const QString &pasta)
{
    return QDir(pasta).entryList(QDir::Files | QDir::Hidden, QDir::Name);
}

/// A disk that refuses every byte past `limite` of a file (the process's file
/// size limit): writes fail as on a failing device, without mounting anything.
class LimiteTamanho
{
public:
    // SIGXFSZ is ignored before the limit drops, because its default action ends the process; once
    // ignored, a write past the limit just returns an error. Only the soft limit is lowered: the
    // hard one stays, so the destructor can raise the soft one again without privileges. The limit
    // holds for every file the process writes during this object's life.
    explicit LimiteTamanho(rlim_t limite)
    {
        getrlimit(RLIMIT_FSIZE, &m_antes);
        m_sinal = std::signal(SIGXFSZ, SIG_IGN);
        rlimit r = m_antes;
        r.rlim_cur = limite;
        setrlimit(RLIMIT_FSIZE, &r);
    }
    // Undoes the steps in reverse: the limit goes up while the signal is still ignored, then the
    // former handler returns.
    ~LimiteTamanho()
    {
        setrlimit(RLIMIT_FSIZE, &m_antes);
        std::signal(SIGXFSZ, m_sinal);
    }

private:
    rlimit m_antes{};
    void (*m_sinal)(int) = nullptr;
};

} // namespace

// GoogleTest builds a new fixture for each test, so each starts with an empty folder. alvo() only
// forms a path; the test itself creates the file.
class ArquivoSeguroTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString alvo() const { return dir.filePath(QStringLiteral("ContaCont.txt")); }
};

// Covers the normal path: abre(), many escreve() calls, conclui(). The old file is limited to its
// owner so that rights carried over can be told from the defaults of a new file.
TEST_F(ArquivoSeguroTest, StreamingWritesReplaceThePreviousFileWhole)
{
    grava(alvo(), "ANTIGO\r\n");
    const auto direitos = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    ASSERT_TRUE(QFile::setPermissions(alvo(), direitos));
    // Read back and not taken from the constant, since Qt may report the User flags beside the
    // Owner ones.
    const auto direitosAntes = QFile::permissions(alvo());
    ArquivoSeguro a(alvo());
    ASSERT_TRUE(a.abre());
    EXPECT_EQ(le(alvo()), QByteArray("ANTIGO\r\n")) << "the target changed before conclui()";
    QByteArray esperado;
    // Each line is 40 digits plus CR LF, 42 bytes, so 5000 lines make 210,000 bytes; for i = 7 the
    // line is 39 zeros and a 7. A lost, repeated or swapped line changes the comparison.
    for (int i = 0; i < 5000; ++i) {
        const QByteArray linha = QByteArray::number(i).rightJustified(40, '0') + "\r\n";
        ASSERT_TRUE(a.escreve(linha));
        esperado += linha;
    }
    ASSERT_TRUE(a.conclui()) << a.erro().toStdString();
    EXPECT_EQ(le(alvo()), esperado);
    EXPECT_EQ(QFile::permissions(alvo()), direitosAntes) << "the rights of the file it replaced";
    EXPECT_EQ(arquivos(dir.path()), QStringList{u"ContaCont.txt"_s});
}

TEST_F(ArquivoSeguroTest, AbandonedOrFailedWriteKeepsThePreviousFile)
{
    grava(alvo(), "ANTIGO\r\n");
    {
        // The block ends without conclui(), so the destructor alone has to drop the temporary and
        // leave the target as it was.
        ArquivoSeguro a(alvo());
        ASSERT_TRUE(a.abre());
        ASSERT_TRUE(a.escreve("NOVO"));
    }
    EXPECT_EQ(le(alvo()), QByteArray("ANTIGO\r\n"));
    EXPECT_EQ(arquivos(dir.path()), QStringList{u"ContaCont.txt"_s});

    // A folder that does not exist: the error names the file.
    QString erro;
    const QString semPasta = dir.filePath(QStringLiteral("nao/existe/Orgao.txt"));
    EXPECT_FALSE(ArquivoSeguro::grava(semPasta, "X", &erro));
    EXPECT_TRUE(erro.contains(semPasta)) << erro.toStdString();
    EXPECT_TRUE(erro.startsWith(u"Não foi possível criar o arquivo"_s)) << erro.toStdString();
}

// The sizes Qt's own save file lost on a full disk (its last flush unchecked),
// and one past the writer's block.
TEST_F(ArquivoSeguroTest, FailingDeviceNeverLeavesAnEmptyOrHalfFile)
{
    // Writes go in pieces of 100 bytes, so a size is rounded up: 16384 takes 164 writes, 16,400
    // bytes.
    for (const qsizetype tamanho : {100, 12000, 16384, 70000, 300000}) {
        SCOPED_TRACE(tamanho);
        grava(alvo(), "ANTIGO\r\n");
        bool ok = true;
        QString erro;
        {
            // 50 bytes is less than the smallest size, so every pass must fail, while the 8 bytes
            // of old content were written before the limit. Declared ahead of the writer, the
            // limit is still in force when the writer is destroyed.
            LimiteTamanho limite(50);
            ArquivoSeguro a(alvo());
            ok = a.abre();
            for (qsizetype n = 0; ok && n < tamanho; n += 100)
                ok = a.escreve(QByteArray(100, 'a'));
            // conclui() stands on the left so that it runs even after a failed write; with the
            // operands swapped, && would skip it. The failure may surface in any step, as buffered
            // bytes can meet the limit only at the end.
            ok = a.conclui() && ok;
            // Copied out here because the writer ends with this block.
            erro = a.erro();
        }
        EXPECT_FALSE(ok);
        EXPECT_TRUE(erro.contains(alvo())) << erro.toStdString();
        EXPECT_EQ(le(alvo()), QByteArray("ANTIGO\r\n"));
        EXPECT_EQ(arquivos(dir.path()), QStringList{u"ContaCont.txt"_s});
    }
}

// Covers code that writes through the QIODevice of the writer and not through escreve(). A device
// error must reach both sides: the device's text names the target, and conclui() refuses to
// replace it.
TEST_F(ArquivoSeguroTest, DeviceUseFailsWithTheWriter)
{
    grava(alvo(), "ANTIGO\r\n");
    LimiteTamanho limite(50);
    ArquivoSeguro a(alvo());
    ASSERT_TRUE(a.abre());
    QIODevice *d = a.dispositivo();
    ASSERT_NE(d, nullptr);
    qint64 r = 0;
    // Early writes may succeed if they are buffered, so the loop goes on until one fails, up to
    // 200,000 bytes against a limit of 50.
    for (int i = 0; i < 2000 && r >= 0; ++i)
        r = d->write(QByteArray(100, 'b'));
    EXPECT_EQ(r, -1);
    EXPECT_TRUE(d->errorString().contains(alvo()));
    EXPECT_FALSE(a.conclui());
    EXPECT_EQ(le(alvo()), QByteArray("ANTIGO\r\n"));
}

// For a library that wants a path and opens the file itself: reservaTemporario() takes the place
// of abre(), the library fills caminhoTemporario(), and conclui() puts the result under the
// target's name.
TEST_F(ArquivoSeguroTest, LibraryWritesTheTemporaryPath)
{
    grava(alvo(), "ANTIGO");
    ArquivoSeguro a(alvo());
    ASSERT_TRUE(a.reservaTemporario());
    ASSERT_TRUE(QFile::exists(a.caminhoTemporario()));
    // Both must share a folder, since a rename cannot cross file systems.
    EXPECT_EQ(QFileInfo(a.caminhoTemporario()).absolutePath(), QFileInfo(alvo()).absolutePath());
    grava(a.caminhoTemporario(), "DA BIBLIOTECA");
    ASSERT_TRUE(a.conclui()) << a.erro().toStdString();
    EXPECT_EQ(le(alvo()), QByteArray("DA BIBLIOTECA"));
    EXPECT_EQ(arquivos(dir.path()), QStringList{u"ContaCont.txt"_s});

    // The library removed its output after a failure of its own.
    ArquivoSeguro b(alvo());
    ASSERT_TRUE(b.reservaTemporario());
    // With the temporary gone there is nothing to put in place, so conclui() must fail and keep
    // the content the first half stored.
    QFile::remove(b.caminhoTemporario());
    EXPECT_FALSE(b.conclui());
    EXPECT_TRUE(b.erro().contains(alvo()));
    EXPECT_EQ(le(alvo()), QByteArray("DA BIBLIOTECA"));
}

// libxlsxwriter writes the reserved path itself; a workbook it could not
// complete (a full disk) is dropped and the previous one stays.
TEST(ArquivoSeguroDiscoCheio, WorkbookWrittenByTheLibrary)
{
    test::DiscoPequeno disco;
    KVO_EXIGE_DISCO_PEQUENO(disco);
    // The name is appended without a separator, so pasta() has to end with one.
    const QString alvo = disco.pasta() + u"Licitacoes.xlsx"_s;
    QString causa;
    // Runs one whole export and returns true only if the target was replaced. The text of the last
    // close stays in causa, outside the lambda, for the checks below.
    auto escreve = [&](int linhas) {
        ArquivoSeguro a(alvo);
        if (!a.reservaTemporario())
            return false;
        lxw_workbook *livro = workbook_new(QFile::encodeName(a.caminhoTemporario()).constData());
        if (!livro)
            return false;
        lxw_worksheet *folha = workbook_add_worksheet(livro, "Licitacoes");
        // Each row gets a different text of 200 characters, as equal strings would be stored once;
        // 2000 rows make 400,000 characters before compression.
        for (int l = 0; l < linhas; ++l)
            worksheet_write_string(folha, lxw_row_t(l), 0, QByteArray::number(l).rightJustified(200, 'x').constData(),
                                   nullptr);
        // libxlsxwriter assembles the package when the workbook is closed, so a full disk shows up
        // here. An empty text means success, and the final name is passed beside the workbook,
        // which knows only the temporary path.
        causa = report::closeWorkbook(livro, alvo);
        if (!causa.isEmpty()) {
            // An incomplete workbook must not reach conclui(), which would put it over the
            // previous one.
            a.descarta();
            return false;
        }
        return a.conclui();
    };
    ASSERT_TRUE(escreve(10));
    const QByteArray primeira = le(alvo);
    // An xlsx file is a ZIP archive, which starts with these two letters.
    EXPECT_TRUE(primeira.startsWith("PK"));
    disco.enche(4096);
    EXPECT_FALSE(escreve(2000));
    EXPECT_EQ(causa, u"o disco está cheio"_s) << "not the library's \"ZIP_ERRNO\"";
    disco.esvazia();
    EXPECT_EQ(le(alvo), primeira);
    EXPECT_EQ(arquivos(disco.pasta()), QStringList{u"Licitacoes.xlsx"_s});
}

// What a killed run left: its own temporaries once they are old; the
// temporaries of other files, the previous-file copies and a writer at work
// stay.
TEST_F(ArquivoSeguroTest, AbandonedTemporariesOfTheGivenFilesAreRemoved)
{
    const QString pasta = dir.path();
    // The first two names are the ones to go: a given name, whatever its case, then six characters
    // and .tmp. The others stay: novo00 is recent, .ant is another suffix, Outro.txt was not asked
    // for, Orgao.txt has no suffix, and a1b2c has five characters.
    const QStringList todos{u"Orgao.txt.a1b2c3.tmp"_s, u"ORGAO.TXT.zz99zz.tmp"_s, u"Orgao.txt.novo00.tmp"_s,
                            u"Orgao.txt.a1b2c3.ant"_s, u"Outro.txt.a1b2c3.tmp"_s, u"Orgao.txt"_s,
                            u"Orgao.txt.a1b2c.tmp"_s};
    for (const QString &n : todos)
        grava(dir.filePath(n), "x");
    const QDateTime antiga = QDateTime::currentDateTime().addSecs(-3600);
    for (const QString &n : todos)
        if (n != u"Orgao.txt.novo00.tmp"_s) {
            QFile f(dir.filePath(n));
            // setFileTime() needs an open file, and ReadWrite opens it without emptying it.
            ASSERT_TRUE(f.open(QIODevice::ReadWrite));
            ASSERT_TRUE(f.setFileTime(antiga, QFileDevice::FileModificationTime));
        }
    // Returns how many files were removed. Contrato.txt matches nothing, which is no error.
    EXPECT_EQ(ArquivoSeguro::removeAbandonados(pasta, {u"Orgao.txt"_s, u"Contrato.txt"_s}), 2);
    EXPECT_EQ(arquivos(pasta), (QStringList{u"Orgao.txt"_s, u"Orgao.txt.a1b2c.tmp"_s, u"Orgao.txt.a1b2c3.ant"_s,
                                            u"Orgao.txt.novo00.tmp"_s, u"Outro.txt.a1b2c3.tmp"_s}));
}

// Causes named in Portuguese, never the system's English text.
TEST(ArquivoSeguroCausa, NamesTheCauseInPortuguese)
{
    EXPECT_EQ(causaErroArquivo(ENOSPC), u"o disco está cheio"_s);
    EXPECT_EQ(causaErroArquivo(ENOENT), u"o arquivo ou a pasta não existe"_s);
    EXPECT_EQ(causaErroArquivo(EACCES), u"sem permissão de acesso"_s);
    // An errno of 0 carries no system cause, so a general text stands in for it.
    EXPECT_EQ(causaErroArquivo(0), u"a gravação não se completou"_s);
}

// A and C have a previous file and B has none, so going back means restoring the first kind and
// deleting the second. The lambda takes the last target as a parameter, so the same trio can be
// made to fail and then to succeed.
TEST_F(ArquivoSeguroTest, FilesCompletedTogetherAreAllReplacedOrNone)
{
    const QString a = dir.filePath(QStringLiteral("A.XML"));
    const QString b = dir.filePath(QStringLiteral("B.XML"));
    const QString c = dir.filePath(QStringLiteral("C.XML"));
    grava(a, "A antigo");
    grava(c, "C antigo");
    auto tres = [&](const QString &ultimo, QString *erro) {
        ArquivoSeguro x(a), y(b), z(ultimo);
        // EXPECT is used because ASSERT cannot return from a lambda that yields a value.
        EXPECT_TRUE(x.abre() && y.abre() && z.abre());
        x.escreve("A novo");
        y.escreve("B novo");
        z.escreve("C novo");
        return ArquivoSeguro::concluiJuntos({&x, &y, &z}, erro);
    };

    // The last rename fails (a folder holds the name): the first two go back.
    const QString pastaNoCaminho = dir.filePath(QStringLiteral("D.XML"));
    // A file cannot be renamed onto a folder, and the subfolder keeps this one from being empty.
    ASSERT_TRUE(QDir().mkpath(pastaNoCaminho + u"/dentro"_s));
    QString erro;
    EXPECT_FALSE(tres(pastaNoCaminho, &erro));
    EXPECT_TRUE(erro.contains(pastaNoCaminho)) << erro.toStdString();
    EXPECT_EQ(le(a), QByteArray("A antigo"));
    EXPECT_FALSE(QFile::exists(b)) << "a file that had no previous one stayed";
    EXPECT_EQ(arquivos(dir.path()), (QStringList{u"A.XML"_s, u"C.XML"_s}));

    // Runs after the failed attempt in the same folder, so it also shows that nothing left behind
    // blocks a new one. The folder D.XML is still there but is not listed, as arquivos() returns
    // files only.
    ASSERT_TRUE(tres(c, &erro)) << erro.toStdString();
    EXPECT_EQ(le(a), QByteArray("A novo"));
    EXPECT_EQ(le(b), QByteArray("B novo"));
    EXPECT_EQ(le(c), QByteArray("C novo"));
    EXPECT_EQ(arquivos(dir.path()), (QStringList{u"A.XML"_s, u"B.XML"_s, u"C.XML"_s}));
}

TEST(ArquivoSeguroDiscoCheio, FullDiskKeepsThePreviousFileAndSaysSo)
{
    test::DiscoPequeno disco;
    KVO_EXIGE_DISCO_PEQUENO(disco);
    const QString alvo = disco.pasta() + u"ContaCont.txt"_s;
    for (const qsizetype tamanho : {100, 12000, 16384, 200000}) {
        SCOPED_TRACE(tamanho);
        // The old content must be on the disk before it is filled; esvazia() at the end of each
        // pass makes room for the next one.
        grava(alvo, "ANTIGO\r\n");
        disco.enche();
        QString erro;
        EXPECT_FALSE(ArquivoSeguro::grava(alvo, QByteArray(tamanho, 'z'), &erro));
        EXPECT_TRUE(erro.contains(alvo)) << erro.toStdString();
        EXPECT_TRUE(erro.endsWith(u": o disco está cheio"_s)) << erro.toStdString();
        EXPECT_EQ(le(alvo), QByteArray("ANTIGO\r\n"));
        disco.esvazia();
        EXPECT_EQ(arquivos(disco.pasta()), QStringList{u"ContaCont.txt"_s});
    }
}

// The INI layer and the data packets report a full disk and keep their file.
TEST(ArquivoSeguroDiscoCheio, IniAndPacketSavesFailNamingTheFile)
{
    test::DiscoPequeno disco;
    KVO_EXIGE_DISCO_PEQUENO(disco);
    const QString ini = disco.pasta() + u"QIRA.INI"_s;
    const QString pacote = disco.pasta() + u"ESP_RECEITA_QZ_2013.XML"_s;
    grava(ini, "[QIRA]\r\nANO=2026\r\n");
    grava(pacote, "<DATAPACKET/>");
    disco.enche();

    // The new value is as long as the old one, so the file would not grow. The save still fails,
    // because keeping the old file until the new one is complete takes room for both.
    IniFile f(ini);
    f.setValue(u"QIRA", u"ANO", u"2027"_s);
    EXPECT_FALSE(f.save());
    EXPECT_TRUE(f.errorString().contains(ini)) << f.errorString().toStdString();

    data::ClientDataSet cds;
    cds.fieldDefs().append(data::FieldDef(u"ANO"_s, data::FieldType::String, 4));
    cds.createDataSet();
    cds.appendRecord({u"2026"_s});
    try {
        cds.saveToFile(pacote, data::PacketFormat::Xml);
        // ADD_FAILURE lets the test go on, so the disk is still emptied and the files are still
        // compared.
        ADD_FAILURE() << "the save did not fail";
    } catch (const data::PacketError &e) {
        EXPECT_TRUE(e.message().contains(pacote)) << e.message().toStdString();
    }
    disco.esvazia();
    EXPECT_EQ(le(ini), QByteArray("[QIRA]\r\nANO=2026\r\n"));
    EXPECT_EQ(le(pacote), QByteArray("<DATAPACKET/>"));
    EXPECT_EQ(arquivos(disco.pasta()), (QStringList{u"ESP_RECEITA_QZ_2013.XML"_s, u"QIRA.INI"_s}));
}
