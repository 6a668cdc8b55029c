/*
 * Checks how folders are derived from QIRA.INI, where that INI file is looked up, and how a
 * program is started. The fixture points the program folder at a temporary one; each case writes
 * an INI there and asks for a path by its type code. Several tests rewrite the INI between calls
 * and expect the new answer, so the settings must be read again and not kept from an earlier call.
 */
#include "core/Caminhos.h"
#include "core/Erro.h"
#include "core/Instalacao.h"
#include "core/platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>

using namespace kvo;

namespace {

// The program folder and APPDATA belong to the whole process, so both are reset before and after
// each test; otherwise one test's setting would reach the next. The INI lives in programa and the
// paths it names lie under dados.
class CaminhosTest : public ::testing::Test
{
protected:
    QTemporaryDir programa;
    QTemporaryDir dados;

    void SetUp() override
    {
        // QTemporaryDir gives its path without a final slash, while the program folder is expected
        // to end with one.
        definePastaPrograma(programa.path() + u'/');
        qunsetenv("APPDATA");
    }
    void TearDown() override
    {
        definePastaPrograma(QString());
        qunsetenv("APPDATA");
    }
    // Replaces the whole file, so keys of an earlier call do not remain. The text is stored one
    // byte per character.
    void ini(const QString &corpo, const QString &nome = QStringLiteral("QIRA.INI"))
    {
        QFile f(programa.filePath(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(corpo.toLatin1());
    }
    QString d(const QString &rel) const { return dados.path() + u'/' + rel; }
};

} // namespace

// In a local installation B and D both give the base folder plus ARQ and the year, so Ano=2021
// leads to X/ARQ2021/. TD cuts the path after QIRA_8 and adds MORVIX/, dropping CIDADES/X/; a
// lower-case qira_8 is found too but comes back in capitals. Without that folder in the path,
// MORVIX/ goes below the base. The code itself may be in either case.
TEST_F(CaminhosTest, LocalInstallationFolders)
{
    struct Caso
    {
        QString base, tipo, esperado;
    };
    const QList<Caso> casos = {
        {d(QStringLiteral("QIRA_8/CIDADES/X/")), QStringLiteral("D"), d(QStringLiteral("QIRA_8/CIDADES/X/ARQ2021/"))},
        {d(QStringLiteral("QIRA_8/CIDADES/X/")), QStringLiteral("B"), d(QStringLiteral("QIRA_8/CIDADES/X/ARQ2021/"))},
        {d(QStringLiteral("QIRA_8/CIDADES/X/")), QStringLiteral("TD"), d(QStringLiteral("QIRA_8/MORVIX/"))},
        {d(QStringLiteral("QIRA_8/CIDADES/X/")), QStringLiteral("td"), d(QStringLiteral("QIRA_8/MORVIX/"))},
        {d(QStringLiteral("qira_8/dados/")), QStringLiteral("TD"), d(QStringLiteral("QIRA_8/MORVIX/"))},
        {d(QStringLiteral("semnome/")), QStringLiteral("TD"), d(QStringLiteral("semnome/MORVIX/"))},
        {d(QStringLiteral("QIRA_8/CIDADES/X/")), QStringLiteral("RTM"), d(QStringLiteral("QIRA_8/CIDADES/X/RTM/"))},
    };
    for (const auto &c : casos) {
        SCOPED_TRACE((c.base + u' ' + c.tipo).toStdString());
        // Only the base is made here, so the RTM folder checked after the loop can come only from
        // RetornaCaminho.
        QDir().mkpath(c.base);
        ini(QStringLiteral("[QIRA]\r\nAno=2021\r\nCaminho_Base_Dados=") + c.base + QStringLiteral("\r\n"));
        EXPECT_EQ(RetornaCaminho(c.tipo), c.esperado);
    }
    EXPECT_TRUE(QDir(d(QStringLiteral("QIRA_8/CIDADES/X/RTM"))).exists()) << "RTM is created";
}

// With Servidor set, the codes part ways: B joins the server name, a colon and Caminho_Base_Dados
// for the database, while D and TD start from the Diretorio_Servidor keys, which are paths this
// machine can reach.
TEST_F(CaminhosTest, ServerInstallationFollowsTheServerSeparator)
{
    const QString morvix = d(QStringLiteral("share/QIRA_8/"));
    ini(QStringLiteral("[QIRA]\r\nANO=2021\r\nServidor=SRV\r\nSO_Servidor=LINUX\r\nCaminho_Base_Dados=/dados/\r\n"
                       "Diretorio_Servidor=") +
        d(QStringLiteral("share/")) + QStringLiteral("\r\nDiretorio_Servidor_MORVIX=") + morvix +
        QStringLiteral("\r\n"));
    EXPECT_EQ(RetornaCaminho(QStringLiteral("B")), QStringLiteral("SRV:/dados/ARQ2021/"));
    EXPECT_EQ(RetornaCaminho(QStringLiteral("D")), d(QStringLiteral("share/ARQ2021/")));
    EXPECT_EQ(RetornaCaminho(QStringLiteral("TD")), d(QStringLiteral("share/QIRA_8/MORVIX/")));
    EXPECT_TRUE(QDir(d(QStringLiteral("share/QIRA_8/MORVIX"))).exists()) << "TD is created with its parents";

    // "linux" in lower case is not LINUX: the server's separator stays the backslash.
    ini(QStringLiteral("[QIRA]\r\nANO=2021\r\nServidor=SRV\r\nSO_Servidor=linux\r\nCaminho_Base_Dados=/dados/\r\n"));
    // Only the separator added at the end changes; the slashes already in Caminho_Base_Dados stay.
    EXPECT_EQ(RetornaCaminho(QStringLiteral("B")), QStringLiteral("SRV:/dados/ARQ2021\\"));
}

TEST_F(CaminhosTest, FolderThatCannotBeCreatedRaisesTheMessage)
{
    // A plain file takes the name of the parent folder. Creating a folder below it fails for every
    // user, root included, which missing permissions would not ensure.
    QFile bloqueio(d(QStringLiteral("arquivo")));
    ASSERT_TRUE(bloqueio.open(QIODevice::WriteOnly));
    bloqueio.close();
    ini(QStringLiteral("[QIRA]\r\nANO=2021\r\nCaminho_Base_Dados=") + d(QStringLiteral("arquivo/")) +
        QStringLiteral("\r\n"));
    try {
        RetornaCaminho(QStringLiteral("RTM"));
        FAIL() << "expected an error";
    } catch (const Erro &e) {
        EXPECT_EQ(e.mensagem(),
                  QStringLiteral("Não é possível criar o diretório: ") + d(QStringLiteral("arquivo/RTM/")));
    }
}

TEST_F(CaminhosTest, IniNameIsMatchedWithoutRegardToCase)
{
    ini(QStringLiteral("[qira]\r\nano=2030\r\n"), QStringLiteral("qira.ini"));
    // The path keeps the spelling found on disk, not the one the program asks for.
    EXPECT_EQ(ArquivoQiraIni(), programa.filePath(QStringLiteral("qira.ini")));
    EXPECT_EQ(IniFile::read(ArquivoQiraIni(), u"QIRA", u"ANO"), QStringLiteral("2030"));
}

TEST_F(CaminhosTest, TerminalServicesGivesEachUserACopy)
{
    QTemporaryDir appdata;
    // The blanks around S are deliberate: the switch must be recognised after trimming.
    ini(QStringLiteral("[QIRA]\r\nANO=2021\r\nTERMINAL_SERVICES= S \r\n"));
    qputenv("APPDATA", appdata.path().toUtf8());
    const QString copia = appdata.path() + QStringLiteral("/Bramonte/QIRA_8/");
    EXPECT_EQ(CaminhoArquivoIni(QStringLiteral("QIRA.INI")), copia);
    ASSERT_TRUE(QFile::exists(copia + QStringLiteral("QIRA.INI")));
    // Later changes of the shared file do not reach the copy; the second call
    // returns the copy without copying again.
    IniFile::write(copia + QStringLiteral("QIRA.INI"), u"QIRA", u"ANO", QStringLiteral("2022"));
    EXPECT_EQ(CaminhoArquivoIni(QStringLiteral("QIRA.INI")), copia);
    // ArquivoQiraIni() leads to the copy as well: 2022 was written only there, and the shared file
    // still says 2021.
    EXPECT_EQ(IniFile::read(ArquivoQiraIni(), u"QIRA", u"ANO"), QStringLiteral("2022"));

    // Without the switch the program's folder holds the file.
    ini(QStringLiteral("[QIRA]\r\nANO=2021\r\nTERMINAL_SERVICES=N\r\n"));
    // APPDATA and the earlier copy still exist, so the switch in the shared file alone decides.
    EXPECT_EQ(CaminhoArquivoIni(QStringLiteral("QIRA.INI")), programa.path() + u'/');
}

TEST(ExecutaPrograma, PassesArgumentsWithoutAShell)
{
    QTemporaryDir dir;
    // A shell would split this name at the blanks and consume the quotes; the file appears under
    // the exact name only if it arrives as a single argument.
    const QString alvo = dir.filePath(QStringLiteral("nome com 'aspas' e \"duplas\".txt"));
    ASSERT_TRUE(ExecutaPrograma(QStringLiteral("touch"), {alvo}));
    // The start does not imply that the program has finished, so the test polls for up to 50 times
    // 20 ms, one second.
    for (int i = 0; i < 50 && !QFile::exists(alvo); ++i)
        QThread::msleep(20);
    EXPECT_TRUE(QFile::exists(alvo));
    EXPECT_FALSE(ExecutaPrograma(QStringLiteral("/no/such/program")));
    EXPECT_EQ(LeVariavelAmbiente(QStringLiteral("KVO_VARIAVEL_QUE_NAO_EXISTE")), QString());
}
