/*
 * Works out where the INI file and the data folders lie, for a local installation and for one
 * reached through a server. ArquivoQiraIni asks CaminhoArquivoIni for the folder of QIRA.INI, and
 * RetornaCaminho reads its settings from that file to build the folder asked for. Asking for a
 * path can change the disk: the first may copy an INI file to the user's folder, the last may
 * create the folder it returns.
 */
#include "core/Caminhos.h"

#include "core/Erro.h"
#include "core/Instalacao.h"
#include "core/TratamentoErros.h"
#include "core/platform/ArquivoSeguro.h"
#include "core/platform/IniFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace kvo {

namespace {

QString iniDoPrograma()
{
    return arquivoNaPasta(pastaPrograma(), QStringLiteral("QIRA.INI"));
}

// Everything up to and including the first "QIRA_8" (any case), spelled
// "QIRA_8"; a path without it stays whole.
QString cortaAposInstalacao(const QString &caminho)
{
    const qsizetype i = caminho.indexOf(QStringLiteral("QIRA_8"), 0, Qt::CaseInsensitive);
    return i < 0 ? caminho : caminho.left(i) + QStringLiteral("QIRA_8");
}

// Without comPais a missing parent folder makes mkdir fail, and the call throws Erro instead of
// creating the whole chain.
void criaPasta(const QString &pasta, bool comPais)
{
    QDir d;
    if (d.exists(pasta))
        return;
    const bool ok = comPais ? d.mkpath(pasta) : d.mkdir(pasta);
    if (!ok)
        throw Erro(QStringLiteral("Não é possível criar o diretório: ") + pasta);
}

} // namespace

// An exact match wins; otherwise the folder is searched without regard to case, so "qira.ini" is
// found for "QIRA.INI" on a case-sensitive file system. With no match the plain path comes back,
// so callers must still test that it exists. The folder must be empty or end in a separator, since
// the name is simply appended.
QString arquivoNaPasta(const QString &pasta, const QString &nome)
{
    const QString direto = pasta + nome;
    if (QFile::exists(direto))
        return direto;
    const QStringList arquivos = QDir(pasta.isEmpty() ? QStringLiteral(".") : pasta).entryList(QDir::Files);
    for (const QString &f : arquivos)
        if (f.compare(nome, Qt::CaseInsensitive) == 0)
            return pasta + f;
    return direto;
}

QString LeVariavelAmbiente(const QString &nome)
{
    return qEnvironmentVariable(nome.toUtf8().constData());
}

QString CaminhoArquivoIni(const QString &nomeArquivo)
{
    const QString servidor = instalacao::valor(instalacao::ProgramaServidor).trimmed().toLower();
    if (servidor.isEmpty() || nomePrograma().toLower() != servidor)
        InstalaTratamentoExcecao();

    const QString programa = pastaPrograma();
    QString appData = LeVariavelAmbiente(QStringLiteral("APPDATA"));
#ifndef Q_OS_WIN
    // The per-user application data folder of this system.
    if (appData.isEmpty())
        appData = QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation);
#endif
    QString porUsuario;
    if (!appData.isEmpty()) {
        const QString s = appData.contains(u'/') ? QStringLiteral("/") : QStringLiteral("\\");
        porUsuario = appData + s + QStringLiteral("Bramonte") + s;
        const QString dominio = instalacao::valor(instalacao::DominioDesenvolvedor).trimmed().toUpper();
        if (!dominio.isEmpty() && LeVariavelAmbiente(QStringLiteral("USERDOMAIN")).trimmed().toUpper() == dominio) {
            // The program folder's trailing separator leaves an empty last piece, so the third
            // from the end is the folder above the program's own: "/src/ramo/bin/" gives "ramo".
            QString p = programa;
            p.replace(u' ', u'_');
            const QStringList partes = p.split(QDir::separator());
            if (partes.size() >= 3 && !partes[partes.size() - 3].trimmed().isEmpty())
                porUsuario += partes[partes.size() - 3] + s;
        }
        porUsuario += QStringLiteral("QIRA_8") + s;
    }

    // This switch comes from the program folder's own QIRA.INI, because whether a per-user copy
    // applies is known only after reading it. Only an upper-case "S" turns it on.
    const QString ts = IniFile::read(iniDoPrograma(), u"QIRA", u"TERMINAL_SERVICES", QStringLiteral("N")).trimmed();
    if (ts != u"S" || appData.isEmpty())
        return programa;
    // The program's file is copied only when the user has none, so later changes to it do not
    // reach an existing copy. Any failure falls back to the program folder.
    if (!QFile::exists(arquivoNaPasta(porUsuario, nomeArquivo))) {
        if (!QDir().mkpath(porUsuario))
            return programa;
        const QString origem = arquivoNaPasta(programa, nomeArquivo);
        QFile f(origem);
        if (!f.open(QIODevice::ReadOnly) ||
            !ArquivoSeguro::grava(porUsuario + QFileInfo(origem).fileName(), f.readAll()))
            return programa;
    }
    return QFile::exists(arquivoNaPasta(porUsuario, nomeArquivo)) ? porUsuario : programa;
}

QString ArquivoQiraIni()
{
    return arquivoNaPasta(CaminhoArquivoIni(QStringLiteral("QIRA.INI")), QStringLiteral("QIRA.INI"));
}

QString RetornaCaminho(const QString &tipo)
{
    const IniFile ini(ArquivoQiraIni());
    const QString ano = ini.value(u"QIRA", u"Ano");
    const QString servidor = ini.value(u"QIRA", u"Servidor");
    const QString so = ini.value(u"QIRA", u"SO_Servidor", QStringLiteral("WINDOWS"));
    const QString base = ini.value(u"QIRA", u"Caminho_Base_Dados");
    const QString dirServidor = ini.value(u"QIRA", u"Diretorio_Servidor");
    QString dirMorvix = ini.value(u"QIRA", u"Diretorio_Servidor_MORVIX");
    if (dirMorvix.trimmed().isEmpty())
        dirMorvix = dirServidor;

    const QString s = so == u"LINUX" ? QStringLiteral("/") : QStringLiteral("\\");
#ifdef Q_OS_WIN
    const QString local = s;
    const QString compartilhado = QStringLiteral("\\");
#else
    // Folders this workstation opens itself use "/" here; a server
    // installation's shares follow the server's separator.
    const QString local = QStringLiteral("/");
    const QString compartilhado = s;
#endif
    const QString b = cortaAposInstalacao(base);
    // A cut path ends in "QIRA_8" without a separator, while an uncut one keeps its own ending, so
    // the TD branches test endsWith before adding one.
    const QString m = cortaAposInstalacao(dirMorvix);
    // Case is ignored, and a kind that no branch knows gives an empty text, not an error.
    const QString k = tipo.toUpper();

    if (servidor.isEmpty()) {
        if (k == u"D" || k == u"B")
            return base + QStringLiteral("ARQ") + ano + local;
        if (k == u"TD")
            return b + (b.endsWith(local) ? QString() : local) + QStringLiteral("MORVIX") + local;
        if (k == u"RTM") {
            const QString p = base + QStringLiteral("RTM") + local;
            criaPasta(p, false);
            return p;
        }
        return QString();
    }
    if (k == u"D")
        return dirServidor + QStringLiteral("ARQ") + ano + compartilhado;
    // Server name "SRV", base "C:\QIRA_8\" and year 2026 give "SRV:C:\QIRA_8\ARQ2026\", with the
    // last separator in the server's style.
    if (k == u"B")
        return servidor + u':' + base + QStringLiteral("ARQ") + ano + s;
    if (k == u"TD") {
        const QString p =
            m + (m.endsWith(compartilhado) ? QString() : compartilhado) + QStringLiteral("MORVIX") + compartilhado;
        criaPasta(p, true);
        return p;
    }
    if (k == u"RTM") {
        const QString p = dirServidor + QStringLiteral("RTM") + compartilhado;
        criaPasta(p, false);
        return p;
    }
    return QString();
}

bool ExecutaPrograma(const QString &programa, const QStringList &argumentos)
{
    // True means only that the program started; it runs on independently, and its exit code is not
    // seen here.
    return QProcess::startDetached(programa, argumentos);
}

} // namespace kvo
