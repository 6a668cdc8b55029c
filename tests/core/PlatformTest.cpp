#include "core/platform/IniFile.h"
#include "core/platform/PeVersion.h"
#include "core/platform/Registry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kvo;

namespace {

// EXPECT is used since ASSERT cannot return from a function with a result; a file that does not
// open gives empty bytes.
QByteArray readAll(const QString &path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

void writeAll(const QString &path, const QByteArray &bytes)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

// path() names a file that does not exist until a test writes it, which the missing-file test
// relies on.
class IniFileTest : public ::testing::Test
{
protected:
    QTemporaryDir dir;
    QString path() const { return dir.filePath(QStringLiteral("QIRA.INI")); }
};

TEST_F(IniFileTest, ReadsLikeWindowsWithoutRegardToCase)
{
    writeAll(path(), "; comment\r\n[QIRA]\r\nAno = 2021 \r\nDLL=\r\nServidor=SRV\r\n\r\n[qira]\r\nANO=1999\r\n"
                     "[LOGIN]\r\nUsuario=JOS\xC9\r\n");
    IniFile ini(path());
    EXPECT_TRUE(ini.loaded());
    EXPECT_EQ(ini.value(u"qira", u"ANO"), QStringLiteral("2021")); // first section of the name wins
    // A key present with nothing after the equals sign gives an empty text; the default serves
    // only for an absent key.
    EXPECT_EQ(ini.value(u"QIRA", u"dll", QStringLiteral("x")), QString());
    EXPECT_TRUE(ini.contains(u"QIRA", u"DLL"));
    EXPECT_EQ(ini.value(u"QIRA", u"Caminho_Base_Dados", QStringLiteral("def")), QStringLiteral("def"));
    EXPECT_EQ(ini.value(u"Login", u"usuario"), QStringLiteral("JOSÉ"));
    EXPECT_TRUE(ini.hasSection(u"login"));
    EXPECT_FALSE(ini.hasSection(u"KVOQZ"));
}

TEST_F(IniFileTest, WritingKeepsEveryOtherLineAsItWas)
{
    // The byte C9 is É in WIN1252, and it must survive a save that does not touch its line.
    const QByteArray before = "; comment\r\n[QIRA]\r\nANO=2021\r\nx=1\r\n\r\n[LOGIN]\r\nUsuario=JOS\xC9\r\n";
    writeAll(path(), before);
    IniFile ini(path());
    // The existing line keeps its spelling ANO and only the value changes. A new key goes after
    // the last entry of its section, ahead of the blank line, and a new section goes to the end of
    // the file. Removing X then takes out x=1, which leaves Novo right below ANO.
    ini.setValue(u"qira", u"ano", QStringLiteral("2022"));
    ini.setValue(u"QIRA", u"Novo", QStringLiteral("São"));
    ini.setValue(u"KVOQZ", u"BLOCO_NOTAS", QStringLiteral("C:\\Windows\\notepad.exe"));
    ini.remove(u"qira", u"X");
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readAll(path()), QByteArray("; comment\r\n[QIRA]\r\nANO=2022\r\nNovo=S\xE3o\r\n\r\n[LOGIN]\r\n"
                                          "Usuario=JOS\xC9\r\n[KVOQZ]\r\nBLOCO_NOTAS=C:\\Windows\\notepad.exe\r\n"));
    // The static form loads, changes and saves in one call.
    EXPECT_TRUE(IniFile::write(path(), u"LOGIN", u"USUARIO", QStringLiteral("ANA")));
    EXPECT_EQ(IniFile::read(path(), u"login", u"usuario"), QStringLiteral("ANA"));
}

TEST_F(IniFileTest, MissingFileIsEmptyAndSaveCreatesIt)
{
    // A file that is absent counts as empty, so defaults apply and the first save creates it.
    IniFile ini(path());
    EXPECT_FALSE(ini.loaded());
    EXPECT_EQ(ini.value(u"QIRA", u"ANO", QStringLiteral("d")), QStringLiteral("d"));
    ini.setValue(u"ZOLQA", u"MES", QStringLiteral("03"));
    ASSERT_TRUE(ini.save());
    EXPECT_EQ(readAll(path()), QByteArray("[ZOLQA]\r\nMES=03\r\n"));
    // A folder that does not exist: nothing written, an error text given.
    IniFile bad(dir.filePath(QStringLiteral("no/such/dir/X.INI")));
    bad.setValue(u"A", u"B", QStringLiteral("C"));
    EXPECT_FALSE(bad.save());
    EXPECT_FALSE(bad.errorString().isEmpty());
}

TEST(PeVersion, ReadsTheFixedVersionOfAnImage)
{
    const QByteArray img = makeVersionedPeImage({{8, 0, 0, 183}});
    auto v = readFileVersion(img);
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ(v->major(), 8);
    EXPECT_EQ(v->minor(), 0);
    EXPECT_EQ(v->release(), 0);
    EXPECT_EQ(v->build(), 183);
    QTemporaryDir dir;
    const QString p = dir.filePath(QStringLiteral("Aux.exe"));
    writeAll(p, makeVersionedPeImage({{8, 2, 1, 16445}}));
    // A QString is taken as a path, a QByteArray as the image itself. 16445 shows that a part can
    // exceed one byte.
    auto w = readFileVersion(p);
    ASSERT_TRUE(w.has_value());
    EXPECT_EQ(w->parts, (std::array<quint16, 4>{8, 2, 1, 16445}));
}

TEST(PeVersion, RejectsFilesWithoutVersion)
{
    QByteArray img = makeVersionedPeImage({{1, 2, 3, 4}});
    // 0x250 is 592 bytes, which ends before the signature at 0x200 + 0x58 + 40 = 0x280.
    EXPECT_FALSE(readFileVersion(img.left(0x250)).has_value()) << "truncated";
    EXPECT_FALSE(readFileVersion(QByteArray("#!/bin/sh\necho hi\n")).has_value());
    EXPECT_FALSE(readFileVersion(QByteArray()).has_value());
    QByteArray noSig = img;
    noSig[0x200 + 0x58 + 40] = 0; // break the fixed-info signature
    EXPECT_FALSE(readFileVersion(noSig).has_value());
    EXPECT_FALSE(readFileVersion(QStringLiteral("/no/such/file.exe")).has_value());
}

TEST(Registry, ReadsTheUserFileAndNeverCreatesAKey)
{
    QTemporaryDir dir;
    // Set before the first lookup, so that the registry file is sought in the temporary folder and
    // not in the user's own configuration.
    qputenv("XDG_CONFIG_HOME", dir.path().toUtf8());
    EXPECT_FALSE(RegistryKey::openCurrentUser(QStringLiteral("Software\\QIRA8")).has_value());
    // Looking up a missing key must not create the file as a side effect.
    EXPECT_FALSE(QFile::exists(RegistryKey::registryFilePath()));
    QDir().mkpath(QFileInfo(RegistryKey::registryFilePath()).path());
    writeAll(RegistryKey::registryFilePath(), "[Software\\QIRA8]\r\nMULT=SIM\r\nEMPRESA=2\r\n");
    auto key = RegistryKey::openCurrentUser(QStringLiteral("Software\\QIRA8"));
    ASSERT_TRUE(key.has_value());
    EXPECT_EQ(key->value(QStringLiteral("MULT")), QStringLiteral("SIM"));
    EXPECT_EQ(key->value(QStringLiteral("EMPRESA")), QStringLiteral("2"));
    // An absent value reads as empty text, even though the key exists.
    EXPECT_EQ(key->value(QStringLiteral("OUTRO")), QString());
    qunsetenv("XDG_CONFIG_HOME");
}
