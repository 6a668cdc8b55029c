#pragma once

#include "reports/engine/ReportLayout.h"

#include <QByteArray>
#include <QString>

namespace kvo::report {

/// Outcome of reading layout-file bytes.
struct LayoutReadResult
{
    enum class Status {
        Ok,
        Foreign,  ///< not a layout file of this engine (for instance one of the program this system replaces)
        Invalid,  ///< a layout file of this engine that is damaged or too new
        TooLarge, ///< past MaxLayoutBytes or MaxLayoutNesting (`error` names the limit)
    };
    Status status = Status::Invalid;
    ReportLayout layout;
    QString error;
    bool ok() const { return status == Status::Ok; }
};

/// A layout read holds at most this many bytes and nests regions and
/// sub-reports at most this deep: the reader, the renderer and the copies of
/// a layout go down the nesting by recursion.
constexpr qsizetype MaxLayoutBytes = 16 * 1024 * 1024;
constexpr int MaxLayoutNesting = 32;

/// Layout files: the engine's own declarative XML format, the same for the
/// layouts built into the program, the ones stored in the database and the
/// ones saved to files. A layout file holds no code; handlers are named and
/// supplied by the program. Lengths are millimetres.
LayoutReadResult readLayout(const QByteArray &bytes);
QByteArray writeLayout(const ReportLayout &layout);

/// Reads a layout from a file or a Qt resource path.
LayoutReadResult readLayoutFile(const QString &path);
/// The bytes of a layout file; false with `error` (a sentence for the user
/// that names the cause) when the file does not exist, cannot be read or
/// passes MaxLayoutBytes.
bool readLayoutFileBytes(const QString &path, QByteArray &bytes, QString &error);
/// Writes a layout file whole or not at all (a temporary file renamed at the
/// end); false with the reason in `error` when it could not.
bool writeLayoutFile(const ReportLayout &layout, const QString &path, QString *error = nullptr);

} // namespace kvo::report
