#pragma once

#include <QString>

namespace kvo::report {

/// Whether a print or export worked, and what went wrong when it did not
/// (a Portuguese sentence for the user, with the system's detail after it).
struct ReportOutcome
{
    bool ok = true;
    QString error;

    static ReportOutcome success() { return {}; }
    static ReportOutcome failure(QString text) { return ReportOutcome{false, std::move(text)}; }
    explicit operator bool() const { return ok; }
};

} // namespace kvo::report
