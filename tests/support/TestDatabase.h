#pragma once

#include <QString>
#include <QTemporaryDir>

#include <memory>

namespace kvo::test {

/// A fresh copy of the accounting database made from db/, in a temporary
/// folder that is removed with the object. Each test takes its own copy.
class TestDatabase
{
public:
    /// A copy for the embedded engine, in the build tree.
    TestDatabase();
    enum class Place { Embedded, Server };
    /// Place::Server puts the copy where the Firebird server (running as its
    /// own user) can open it: /tmp/kvoqz-server-tests.
    explicit TestDatabase(Place place);
    ~TestDatabase();

    /// Full path of the database file.
    QString path() const { return m_path; }
    /// Folder that holds the file (ends without a separator).
    QString folder() const;
    /// Copies the template to `fileName` inside the folder and returns its path.
    QString copyAs(const QString &fileName) const;

    /// "localhost:" and the path, for the server.
    QString serverName() const { return QStringLiteral("localhost:") + m_path; }

    /// Database user and password the program uses in tests.
    static QString user();
    static QString password();

    /// Runs SQL through isql-fb as SYSDBA (for fixtures and checks that must
    /// not go through the code under test). Fails the test on error.
    void execIsql(const QString &sql) const;
    /// Runs a query through isql-fb and returns its output.
    QString queryIsql(const QString &sql) const;

private:
    std::unique_ptr<QTemporaryDir> m_dir;
    QString m_path;
};

/// Runs SQL through isql-fb as SYSDBA on the database file at `path`; fails
/// the test on error and returns the output.
QString isqlNoBanco(const QString &path, const QString &sql);

/// Folder under the build tree for scratch files of the running test.
QString testTempRoot();
/// A file of that name in a folder of the running test alone (ctest runs
/// tests as parallel processes sharing testTempRoot()).
QString scratchPath(const QString &fileName);
/// The source tree (for test data files).
QString sourceDir();

} // namespace kvo::test
