/*
 * Locates the program's folder and reads the installation settings from the ini file in it. The
 * getters go through valor, which rebuilds the path on each call, so a folder set with
 * definePastaPrograma applies from the next read.
 */
#include "core/Instalacao.h"

#include "core/platform/IniFile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace kvo {

namespace {

QString &pastaDefinida()
{
    static QString pasta;
    return pasta;
}

QString comSeparador(QString p)
{
    // An empty path stays empty, so defining an empty folder brings back the executable's own
    // directory.
    if (!p.isEmpty() && !p.endsWith(u'/') && !p.endsWith(u'\\'))
        p += QDir::separator();
    return p;
}

} // namespace

QString pastaPrograma()
{
    if (!pastaDefinida().isEmpty())
        return pastaDefinida();
    return comSeparador(QDir::toNativeSeparators(QCoreApplication::applicationDirPath()));
}

void definePastaPrograma(const QString &pasta)
{
    pastaDefinida() = comSeparador(pasta);
}

QString nomePrograma()
{
    // Drops just the last suffix: "a.b.exe" gives "a.b".
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName();
}

namespace instalacao {

QString arquivo()
{
    return pastaPrograma() + QStringLiteral("kvoqz.ini");
}

QString valor(QStringView chave, const QString &padrao)
{
    return IniFile::read(arquivo(), u"KVOQZ", chave, padrao);
}

QString usuarioBanco()
{
    return valor(UsuarioBanco, QStringLiteral("QTMQIRA8"));
}

QString papelBanco()
{
    return valor(PapelBanco, QStringLiteral("RoleName"));
}

QString senhaBanco()
{
    return valor(SenhaBanco);
}

} // namespace instalacao

} // namespace kvo
