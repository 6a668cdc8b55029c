/*
 * Gives a test its own copy of the database named by KVO_TEMPLATE_DB and runs SQL on database
 * files through a separate isql-fb process. The constructor makes a unique folder and fills it
 * through copyAs(); execIsql() and queryIsql() both end in runIsql(). Errors are reported with
 * ADD_FAILURE, which marks the test as failed but lets it run on.
 */
#include "tests/support/TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QProcess>

#include <gtest/gtest.h>

namespace kvo::test {

QString testTempRoot()
{
    QString root = qEnvironmentVariable("KVO_TEST_TMP");
    if (root.isEmpty())
        root = QDir::tempPath() + QStringLiteral("/kvoqz-tests");
    QDir().mkpath(root);
    return root;
}

QString scratchPath(const QString &fileName)
{
    // Null when no test is running; the file then goes straight into scratch/.
    const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
    QString dir = testTempRoot() + QStringLiteral("/scratch/");
    // Parameterized tests have slashes in their names, which would make subfolders: suite "A/B"
    // and test "C/0" give the folder A_B_C_0.
    if (info)
        dir += QString::fromLatin1(info->test_suite_name()).replace(u'/', u'_') + u'_' +
               QString::fromLatin1(info->name()).replace(u'/', u'_');
    QDir().mkpath(dir);
    return dir + u'/' + fileName;
}

QString sourceDir()
{
    return qEnvironmentVariable("KVO_SOURCE_DIR");
}

TestDatabase::TestDatabase()
    : TestDatabase(Place::Embedded)
{}

TestDatabase::TestDatabase(Place place)
{
    const QString templ = qEnvironmentVariable("KVO_TEMPLATE_DB");
    // Leaving here keeps m_dir null and the path empty, which is why folder() checks the pointer.
    if (templ.isEmpty() || !QFile::exists(templ)) {
        ADD_FAILURE() << "KVO_TEMPLATE_DB does not name the template database: " << templ.toStdString();
        return;
    }
    const QString root = place == Place::Server ? QStringLiteral("/tmp/kvoqz-server-tests") : testTempRoot();
    QDir().mkpath(root);
    m_dir = std::make_unique<QTemporaryDir>(root + QStringLiteral("/db-XXXXXX"));
    // The server (running as its own user) must reach copies too.
    QFile::setPermissions(m_dir->path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                             QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther |
                                             QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup);
    // Needs m_dir in place, since copyAs() builds its target from folder().
    m_path = copyAs(QStringLiteral("QIRA_TEST.FDB"));
}

TestDatabase::~TestDatabase() = default;

QString TestDatabase::folder() const
{
    return m_dir ? m_dir->path() : QString();
}

QString TestDatabase::copyAs(const QString &fileName) const
{
    const QString target = folder() + u'/' + fileName;
    // QFile::copy() refuses to overwrite, so an earlier copy of that name has to go first.
    QFile::remove(target);
    if (!QFile::copy(qEnvironmentVariable("KVO_TEMPLATE_DB"), target))
        ADD_FAILURE() << "cannot copy the template database to " << target.toStdString();
    // The copy takes over the permissions of the template, so a read-only template would otherwise
    // give a read-only database.
    QFile::setPermissions(target, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ReadGroup |
                                      QFileDevice::WriteGroup | QFileDevice::ReadOther | QFileDevice::WriteOther);
    return target;
}

QString TestDatabase::user()
{
    return QStringLiteral("QTMQIRA8");
}

QString TestDatabase::password()
{
    const QString p = qEnvironmentVariable("KVO_TEST_DB_PASSWORD");
    return p.isEmpty() ? QStringLiteral("kvoqz") : p;
}

static QString runIsql(const QString &path, const QString &sql, bool *ok)
{
    QProcess p;
    QDir().mkpath(qEnvironmentVariable("FIREBIRD_LOCK"));
    // With -bail isql stops at the first error instead of running the remaining statements.
    p.start(QStringLiteral("isql-fb"),
            {QStringLiteral("-q"), QStringLiteral("-bail"), QStringLiteral("-ch"), QStringLiteral("UTF8"),
             QStringLiteral("-user"), QStringLiteral("SYSDBA"), path});
    p.write(sql.toUtf8());
    // The newline keeps a trailing line comment in sql from swallowing the COMMIT. The SQL must
    // end its own last statement with a semicolon, or COMMIT becomes part of it.
    p.write("\nCOMMIT;\n");
    // End of input is what makes isql exit; without it the wait below would run to its 60 seconds.
    p.closeWriteChannel();
    p.waitForFinished(60000);
    const QString out = QString::fromUtf8(p.readAllStandardOutput());
    // Text on the error stream counts as failure even when the exit code is 0.
    const QString err = QString::fromUtf8(p.readAllStandardError());
    *ok = p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0 && err.trimmed().isEmpty();
    return *ok ? out : out + err;
}

QString isqlNoBanco(const QString &path, const QString &sql)
{
    bool ok = false;
    const QString out = runIsql(path, sql, &ok);
    if (!ok)
        ADD_FAILURE() << "isql-fb failed: " << out.toStdString();
    return out;
}

void TestDatabase::execIsql(const QString &sql) const
{
    isqlNoBanco(m_path, sql);
}

QString TestDatabase::queryIsql(const QString &sql) const
{
    return isqlNoBanco(m_path, sql);
}

} // namespace kvo::test
