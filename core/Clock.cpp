/*
 * Holds one process-wide pointer to the clock in use and falls back to a constant system clock
 * while it is null.
 */
#include "core/Clock.h"

namespace kvo {

namespace {

class SystemClock final : public Clock
{
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

const SystemClock systemClock;
const Clock *installed = nullptr;

} // namespace

const Clock &clock()
{
    return installed ? *installed : systemClock;
}

void setClock(const Clock *c)
{
    installed = c;
}

} // namespace kvo
