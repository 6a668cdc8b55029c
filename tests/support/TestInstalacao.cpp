/*
 * Builds a program folder tree with its own database and settings files, then makes it the
 * program's folder. The constructor works in order of need: folders, database copy, exercise
 * script, QIRA.INI, kvoqz.ini and last definePastaPrograma(). The path methods derive from m_raiz,
 * m_base and m_opcoes.ano, so these must be set before the first of them is called. The data
 * module is created separately by criaTdm(), which leaves room to change the database or QIRA.INI
 * first.
 */
#include "tests/support/TestInstalacao.h"

#include "core/Instalacao.h"
#include "core/Tdm.h"
#include "core/platform/IniFile.h"
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

namespace kvo::test {

TestInstalacao::TestInstalacao()
    : TestInstalacao(Opcoes())
{}

TestInstalacao::TestInstalacao(const Opcoes &opcoes)
    : m_opcoes(opcoes)
{
    const QString raiz = opcoes.servidor ? QStringLiteral("/tmp/kvoqz-server-tests") : testTempRoot();
    QDir().mkpath(raiz);
    m_raiz = std::make_unique<QTemporaryDir>(raiz + QStringLiteral("/inst-XXXXXX"));
    // The server runs as its own user: it must reach the database.
    QFile::setPermissions(m_raiz->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                              QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    // The closing slash matters, as pastaDados() appends directly: for 2026 the database is
    // TESTE/ARQ2026/QIRA2026.FDB below the root.
    m_base = m_raiz->path() + QStringLiteral("/QIRA_8/CIDADES/TESTE/");
    QDir().mkpath(pastaDados());
    QDir().mkpath(pastaMorvix());
    // mkpath() creates the parents with default permissions, and another user needs the execute
    // right on every folder along the path, so each level is opened by itself.
    for (const QString &p : {QStringLiteral("/QIRA_8"), QStringLiteral("/QIRA_8/CIDADES"),
                             QStringLiteral("/QIRA_8/CIDADES/TESTE"), QStringLiteral("/QIRA_8/MORVIX")})
        QFile::setPermissions(m_raiz->path() + p, QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                      QFileDevice::WriteOther | QFileDevice::ExeOther);
    QFile::setPermissions(pastaDados(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                            QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther);
    if (!QFile::copy(qEnvironmentVariable("KVO_TEMPLATE_DB"), arquivoBanco()))
        ADD_FAILURE() << "cannot copy the template database to " << arquivoBanco().toStdString();
    // The server's user is neither the owner nor surely in the group, so it needs the rights given
    // to others.
    QFile::setPermissions(arquivoBanco(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadOther |
                                              QFileDevice::WriteOther);
    // An earlier exercise is the demo database with its dates moved back
    // (db/exercicio-<ano>.sql).
    if (opcoes.ano != u"2026") {
        // The folder and file already carry the chosen year; this script changes only the
        // contents. For ano 2025 it is db/exercicio-2025.sql in the source tree.
        QFile script(qEnvironmentVariable("KVO_SOURCE_DIR") + QStringLiteral("/db/exercicio-") + opcoes.ano +
                     QStringLiteral(".sql"));
        if (!script.open(QIODevice::ReadOnly))
            ADD_FAILURE() << "no database script for exercise " << opcoes.ano.toStdString();
        else
            execIsql(QString::fromUtf8(script.readAll()));
    }

    IniFile ini(qiraIni());
    ini.setValue(u"QIRA", u"ANO", opcoes.ano);
    ini.setValue(u"QIRA", u"DLL", QString());
    ini.setValue(u"QIRA", u"Caminho_Base_Dados", m_base);
    if (opcoes.servidor) {
        ini.setValue(u"QIRA", u"Servidor", QStringLiteral("localhost"));
        ini.setValue(u"QIRA", u"SO_Servidor", QStringLiteral("LINUX"));
        // Client and server share one machine here, so the server's folder is the same path as the
        // client's.
        ini.setValue(u"QIRA", u"Diretorio_Servidor", m_base);
        ini.setValue(u"QIRA", u"Diretorio_Servidor_MORVIX", m_raiz->path() + QStringLiteral("/QIRA_8/"));
    }
    ini.setValue(u"LOGIN", u"Usuario", QStringLiteral("ADMIN"));
    if (!ini.save())
        ADD_FAILURE() << "cannot write " << qiraIni().toStdString();
    IniFile conf(pastaPrograma() + QStringLiteral("kvoqz.ini"));
    conf.setValue(u"KVOQZ", instalacao::ChaveCifra, opcoes.chaveCifra);
    conf.setValue(u"KVOQZ", instalacao::SenhaBanco, TestDatabase::password());
    conf.save();
    // Comes last, so that the program is pointed at the folder only when both settings files are
    // written.
    definePastaPrograma(pastaPrograma());
}

TestInstalacao::~TestInstalacao()
{
    // The data module goes first, while the program folder is still defined and its database still
    // exists; m_raiz deletes the tree only after this body.
    m_tdm.reset();
    definePastaPrograma(QString());
}

QString TestInstalacao::pastaPrograma() const
{
    return m_raiz->path() + QStringLiteral("/QIRA_8/");
}

QString TestInstalacao::pastaDados() const
{
    return m_base + QStringLiteral("ARQ") + m_opcoes.ano + u'/';
}

QString TestInstalacao::pastaMorvix() const
{
    return pastaPrograma() + QStringLiteral("MORVIX/");
}

QString TestInstalacao::arquivoBanco() const
{
    return pastaDados() + QStringLiteral("QIRA") + m_opcoes.ano + QStringLiteral(".FDB");
}

QString TestInstalacao::qiraIni() const
{
    return pastaPrograma() + QStringLiteral("QIRA.INI");
}

void TestInstalacao::defineIni(const QString &secao, const QString &chave, const QString &valor)
{
    if (!IniFile::write(qiraIni(), secao, chave, valor))
        ADD_FAILURE() << "cannot write " << qiraIni().toStdString();
}

void TestInstalacao::execIsql(const QString &sql) const
{
    // isql connects from its own process and so sees only committed data; changes still open in
    // the data module do not show.
    isqlNoBanco(arquivoBanco(), sql);
}

QString TestInstalacao::queryIsql(const QString &sql) const
{
    return isqlNoBanco(arquivoBanco(), sql);
}

Tdm *TestInstalacao::criaTdm()
{
    // On a second call the new Tdm is constructed before the assignment destroys the old one. Call
    // destroiTdm() first if the two must not overlap.
    m_tdm = std::make_unique<Tdm>();
    m_tdm->DataModuleCreate();
    // The object stays owned here: the pointer dies with destroiTdm(), the next criaTdm() or this
    // installation.
    return m_tdm.get();
}

void TestInstalacao::destroiTdm()
{
    m_tdm.reset();
}

} // namespace kvo::test
