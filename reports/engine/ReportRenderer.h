#pragma once

#include "reports/engine/PageModel.h"

#include <memory>
#include <vector>

namespace kvo::report {

class Report;

namespace detail {
class Run;
}

/// Lays a report out into pages, one page at a time, so that a device can
/// paint and drop each page before the next is made. Reports that print the
/// page count are laid out twice: a first pass counts the pages (nothing is
/// kept), the second makes them. Handlers' exceptions pass through to the
/// caller; the renderer is then spent.
class ReportRenderer
{
public:
    explicit ReportRenderer(Report &report);
    ~ReportRenderer();
    ReportRenderer(const ReportRenderer &) = delete;
    ReportRenderer &operator=(const ReportRenderer &) = delete;

    bool needsPageCount() const { return m_twoPass; }
    /// The next page; false when the report has no more (or was cancelled).
    bool nextPage(Page &page);
    int pagesDone() const { return m_done; }
    /// Total pages when known (after the counting pass), else 0.
    int pageCount() const { return m_knownCount; }
    void cancel() { m_cancelled = true; }
    bool isCancelled() const { return m_cancelled; }

    /// Every page of the report, in memory (tests and small reports).
    static std::vector<Page> renderAll(Report &report);

private:
    Report &m_report;
    bool m_twoPass = false;
    bool m_started = false;
    bool m_cancelled = false;
    int m_knownCount = 0;
    int m_done = 0;
    std::unique_ptr<detail::Run> m_run;
};

} // namespace kvo::report
