#pragma once

#include <QString>
#include <QStringList>

namespace kvo::data {

/// The rule for the key columns that the accounting database manages itself
/// (the surrogate keys named PK_... and the base-number column DB): when the
/// rule is on, such a column is never a required field and never makes an
/// index primary or unique in the field and index definitions the layer
/// derives from the database's metadata.
namespace KeyColumnRule {

/// A column the database fills itself: its name starts with "PK_" (case
/// matters) or, trimmed and in upper case, is "DB".
bool isManagedKeyColumn(const QString &columnName);

/// Whether the rule is on (the default).
bool enabled();
void setEnabled(bool on);

/// The rule for a command line (argv[0] first): off only when the second
/// argument is "design" and the third is not "ignorapk".
bool enabledForArguments(const QStringList &arguments);
/// setEnabled(enabledForArguments(arguments)); the program calls it at start.
void applyArguments(const QStringList &arguments);

} // namespace KeyColumnRule

} // namespace kvo::data
