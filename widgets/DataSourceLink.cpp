/*
 * Keeps the list of controls that must write their text before a post, and passes data errors on
 * to a replaceable handler.
 */
#include "widgets/DataSourceLink.h"

#include "widgets/Failures.h"

namespace kvo {

namespace {

std::function<void(const std::exception &)> dataErrorHandler;

} // namespace

DataSourceLink::~DataSourceLink() = default;

void DataSourceLink::addUpdater(QObject *control, std::function<bool()> writer)
{
    // Removing first leaves one writer per control.
    removeUpdater(control);
    m_updaters.append({control, std::move(writer)});
}

void DataSourceLink::removeUpdater(QObject *control)
{
    // Entries whose control is gone are dropped on the same pass.
    m_updaters.removeIf([control](const Updater &u) { return !u.control || u.control == control; });
}

bool DataSourceLink::updateControls()
{
    // The loop runs on a copy, so a writer may add or remove updaters. It stops at the first
    // refusal; controls earlier in the list have already written by then.
    const QList<Updater> updaters = m_updaters;
    for (const Updater &u : updaters) {
        if (u.control && !u.writer())
            return false;
    }
    return true;
}

void setDataErrorHandler(std::function<void(const std::exception &)> handler)
{
    dataErrorHandler = std::move(handler);
}

void handleDataError(const std::exception &error)
{
    if (dataErrorHandler) {
        dataErrorHandler(error);
        return;
    }
    showFailure(QString::fromUtf8(error.what()), QStringLiteral("Corrija o valor e tente de novo."));
}

} // namespace kvo
