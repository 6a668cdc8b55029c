#pragma once

#include "core/data/Connection.h"
#include "tests/support/TestDatabase.h"

#include <gtest/gtest.h>

#include <memory>

namespace kvo::test {

/// A fresh database with the tables of the data-layer tests, and a
/// connection of the program's user to it.
class DataFixture : public ::testing::Test
{
protected:
    void SetUp() override;
    void TearDown() override;

    /// Settings of a connection to the fixture's database.
    data::ConnectionSettings settings() const;
    /// Runs SQL through isql as SYSDBA. The embedded engine lets one process
    /// at a time open a database file, so the connection is closed first
    /// (it opens again on its next use).
    void isql(const QString &sql) const;
    /// Counts rows through isql (outside the code under test).
    int countRows(const QString &table, const QString &where = QString()) const;
    /// The value of one column through isql, trimmed.
    QString isqlValue(const QString &sql) const;

    TestDatabase db;
    std::unique_ptr<data::Connection> conn;
};

} // namespace kvo::test
