/*
 * Decides which columns count as filled by the database and holds one process-wide switch for the
 * rule, atomic so that threads can read it while another sets it.
 */
#include "core/data/KeyColumnRule.h"

#include <atomic>

namespace kvo::data::KeyColumnRule {

namespace {
std::atomic<bool> g_enabled{true};
}

bool isManagedKeyColumn(const QString &columnName)
{
    // Only the DB test trims and ignores case: " db " matches, while "pk_ID" and " PK_ID" do not.
    return columnName.startsWith(QLatin1String("PK_")) ||
           columnName.trimmed().compare(QLatin1String("DB"), Qt::CaseInsensitive) == 0;
}

bool enabled()
{
    return g_enabled.load();
}

void setEnabled(bool on)
{
    g_enabled.store(on);
}

bool enabledForArguments(const QStringList &arguments)
{
    const bool design = arguments.size() > 1 && arguments.at(1) == QLatin1String("design");
    const bool ignoraPk = arguments.size() > 2 && arguments.at(2) == QLatin1String("ignorapk");
    // A second argument "design" alone turns the rule off; "design ignorapk" leaves it on.
    return !(design && !ignoraPk);
}

void applyArguments(const QStringList &arguments)
{
    setEnabled(enabledForArguments(arguments));
}

} // namespace kvo::data::KeyColumnRule
