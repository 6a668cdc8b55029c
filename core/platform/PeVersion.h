#pragma once

#include <QByteArray>
#include <QString>

#include <array>
#include <optional>

namespace kvo {

/// File version of a Windows executable (major, minor, release, build), read
/// from the fixed part of its version resource. Read portably from the file's
/// bytes, so a companion program's version is the same on every system.
struct FileVersion
{
    std::array<quint16, 4> parts{};
    quint16 major() const { return parts[0]; }
    quint16 minor() const { return parts[1]; }
    quint16 release() const { return parts[2]; }
    quint16 build() const { return parts[3]; }
};

/// The version of the PE file at `path`; nothing when the file cannot be read,
/// is not a PE file, or has no version resource.
std::optional<FileVersion> readFileVersion(const QString &path);
/// The same from the file's bytes.
std::optional<FileVersion> readFileVersion(const QByteArray &image);

/// A minimal PE image that holds only a version resource, for installations
/// made by tests and the demo.
QByteArray makeVersionedPeImage(const FileVersion &version);

} // namespace kvo
