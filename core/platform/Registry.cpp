/*
 * Answers registry reads from QSettings on Windows and from an INI file elsewhere. A RegistryKey
 * holds just the path, so value() opens the source again at each call and openCurrentUser() serves
 * as the check for existence.
 */
#include "core/platform/Registry.h"

#include "core/platform/IniFile.h"

#include <QSettings>
#include <QStandardPaths>

namespace kvo {

QString RegistryKey::registryFilePath()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/kvoqz/registry.ini");
}

std::optional<RegistryKey> RegistryKey::openCurrentUser(const QString &path)
{
#ifdef Q_OS_WIN
    // Opening for reading never creates the key.
    QSettings key(QStringLiteral("HKEY_CURRENT_USER\\") + path, QSettings::NativeFormat);
    // A key with neither values nor subkeys counts as missing; in the INI file a bare section
    // header is enough.
    if (key.allKeys().isEmpty() && key.childGroups().isEmpty())
        return std::nullopt;
    return RegistryKey(path);
#else
    IniFile ini(registryFilePath());
    if (!ini.hasSection(path))
        return std::nullopt;
    return RegistryKey(path);
#endif
}

QString RegistryKey::value(const QString &name) const
{
#ifdef Q_OS_WIN
    QSettings key(QStringLiteral("HKEY_CURRENT_USER\\") + m_path, QSettings::NativeFormat);
    return key.value(name).toString();
#else
    return IniFile::read(registryFilePath(), m_path, name);
#endif
}

} // namespace kvo
