// The program itself, started offscreen on a server installation, ended by
// a signal while its sign-in window is open.

#include "core/data/Connection.h"
#include "core/data/Params.h"
#include "tests/support/TestDatabase.h"
#include "tests/support/TestInstalacao.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QThread>

#include <csignal>

#include <unistd.h>

#include <gtest/gtest.h>

using namespace kvo;
using namespace Qt::StringLiterals;

namespace {

// The attachments the process `pid` holds on the installation's database,
// seen through the server.
int anexosDoProcesso(const test::TestInstalacao &inst, qint64 pid)
{
    data::ConnectionSettings s;
    s.databaseName = u"localhost:"_s + inst.arquivoBanco();
    s.userName = u"QTMQIRA8"_s;
    s.password = test::TestDatabase::password();
    data::Connection c(s);
    return c
        .selectValue(u"SELECT COUNT(*) FROM MON$ATTACHMENTS WHERE MON$REMOTE_PID = :PID"_s,
                     data::Params{{u"PID"_s, QVariant(pid)}})
        .toInt();
}

bool espera(const std::function<bool()> &condicao, int ms)
{
    QDeadlineTimer prazo(ms);
    while (!prazo.hasExpired()) {
        if (condicao())
            return true;
        QThread::msleep(200);
    }
    return condicao();
}

} // namespace

TEST(EncerramentoPorSinal, SignInWindowEndsCleanlyOnSigtermAndSigint)
{
    test::TestInstalacao::Opcoes o;
    o.servidor = true;
    test::TestInstalacao inst(o);
    // The program looks for its settings beside its own file: a hard link
    // where the file system allows, else a copy.
    const QString programa = inst.pastaPrograma() + u"kvoqz"_s;
    if (::link(KVO_PROGRAMA, programa.toLocal8Bit().constData()) != 0) {
        ASSERT_TRUE(QFile::copy(QStringLiteral(KVO_PROGRAMA), programa));
    }

    for (const auto &[sinal, codigo] : {std::pair(SIGTERM, 143), std::pair(SIGINT, 130)}) {
        SCOPED_TRACE(sinal);
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(programa, {});
        ASSERT_TRUE(p.waitForStarted(30000));
        const qint64 pid = p.processId();
        // Connected: the sign-in window comes next.
        ASSERT_TRUE(espera([&] { return anexosDoProcesso(inst, pid) > 0; }, 120000)) << p.readAll().toStdString();
        QThread::msleep(1500);
        ASSERT_EQ(p.state(), QProcess::Running) << p.readAll().toStdString();
        ::kill(pid_t(pid), sinal);
        ASSERT_TRUE(p.waitForFinished(60000)) << "the program went on after the signal";
        EXPECT_EQ(p.exitStatus(), QProcess::NormalExit) << p.readAll().toStdString();
        EXPECT_EQ(p.exitCode(), codigo) << p.readAll().toStdString();
        EXPECT_TRUE(espera([&] { return anexosDoProcesso(inst, pid) == 0; }, 10000)) << "the connection stayed";
    }
}
