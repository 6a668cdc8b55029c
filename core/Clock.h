#pragma once

#include <QDate>
#include <QDateTime>

namespace kvo {

/// Source of "now" for everything the program stamps with a date. Tests
/// install a fixed clock.
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

/// The installed clock (the system clock unless a test set another).
const Clock &clock();
/// Installs `c` (not owned); nullptr restores the system clock.
void setClock(const Clock *c);

/// A clock that always answers the same moment.
class FixedClock final : public Clock
{
public:
    explicit FixedClock(QDateTime at)
        : m_at(std::move(at))
    {}
    QDateTime now() const override { return m_at; }
    void set(QDateTime at) { m_at = std::move(at); }

private:
    QDateTime m_at;
};

} // namespace kvo
