#pragma once

#include "reports/engine/ReportLayout.h"

#include <QString>
#include <QVariant>

namespace kvo::report {

class Report;

namespace detail {
class EvalScope;
}

/// What a print handler sees and may change while its band prints: the
/// report's working layout, the current record of every pipeline (a footer
/// sees the last record of its group), calculated values and page numbers.
/// Reports that show the page count are laid out twice; handlers then run in
/// both passes and must not count on running once.
class PrintContext
{
public:
    explicit PrintContext(detail::EvalScope &scope)
        : m_scope(scope)
    {}

    Report &report() const;
    /// The band being printed; its height and visibility may be changed.
    Band &band() const;
    Component *component(const QString &name) const;

    /// A field of the band's master pipeline.
    QVariant fieldValue(const QString &field) const;
    /// A field of the named pipeline's current record.
    QVariant fieldValue(const QString &pipeline, const QString &field) const;
    /// The current value of a calculated component.
    QVariant calcValue(const QString &name) const;

    bool setText(const QString &componentName, const QString &text) const;
    bool setVisible(const QString &name, bool visible) const;
    /// Sets the value a variable component prints.
    bool setValue(const QString &variableName, const QVariant &value) const;

    int pageNumber() const;
    /// The page count; 0 while it is not known (reports laid out once).
    int pageCount() const;
    /// 1 for the first layout pass, 2 for the printing pass of a two-pass report.
    int pass() const;
    /// True while a two-pass report is laid out only to count its pages.
    bool isCountingPass() const;

private:
    detail::EvalScope &m_scope;
};

namespace detail {

/// The engine's side of a PrintContext.
class EvalScope
{
public:
    virtual ~EvalScope() = default;
    virtual Report &report() = 0;
    virtual Band &band() = 0;
    virtual Component *component(const QString &name) = 0;
    virtual QVariant fieldValue(const QString &pipeline, const QString &field) = 0;
    virtual QVariant calcValue(const Component &calc) = 0;
    virtual int pageNumber() = 0;
    virtual int pageCount() = 0;
    virtual int pass() = 0;
    virtual bool countingPass() = 0;
};

} // namespace detail

} // namespace kvo::report
