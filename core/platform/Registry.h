#pragma once

#include <QString>

#include <optional>

namespace kvo {

/// Read-only view of a key of the current user's registry, where the
/// accounting product keeps its workstation choices. On Windows this is the
/// real registry (HKEY_CURRENT_USER\<path>); elsewhere a settings file in the
/// user's configuration folder, `kvoqz/registry.ini`, whose section names are
/// the same key paths ("[Software\QIRA8]").
class RegistryKey
{
public:
    /// The key, or nothing when it does not exist (it is never created).
    static std::optional<RegistryKey> openCurrentUser(const QString &path);

    /// The text of a value; empty when the value is missing.
    QString value(const QString &name) const;

    /// Where the registry file lives on systems without a registry.
    static QString registryFilePath();

private:
    explicit RegistryKey(QString path)
        : m_path(std::move(path))
    {}
    QString m_path;
};

} // namespace kvo
