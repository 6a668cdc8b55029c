/*
 * Keeps a design and a working copy of it, and answers the lookups needed to print that copy:
 * pipelines, handlers and named layout elements. Operations that replace the working copy or add
 * to it call checkNotRunning first, while the setters for text, visibility and height do not.
 * Whether two passes are needed is found by searching the working layout, sub-reports included,
 * unless the caller has already asked for them.
 */
#include "reports/engine/Report.h"

#include "reports/engine/LayoutXml.h"
#include "reports/engine/Pipeline.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <stdexcept>

namespace kvo::report {

namespace {

QString key(const QString &name)
{
    // Names that differ only in case share one hash entry, so binding "CLIENTE" after "Cliente"
    // replaces the first.
    return name.toLower();
}

// Declared ahead because the two searches call each other: a component may hold a sub-report,
// whose bands hold components again.
bool showsPageCount(std::vector<Component> &list);

bool layoutShowsPageCount(ReportLayout &layout)
{
    bool found = false;
    // The band walker cannot be stopped early; once found is true, the short circuit skips the
    // search of the remaining bands.
    layout.forEachBand([&](Band &b) { found = found || showsPageCount(b.components); });
    return found;
}

bool showsPageCount(std::vector<Component> &list)
{
    for (auto &c : list) {
        if (c.kind == ComponentKind::SystemVariable && (c.systemVariable == SystemVariableKind::PageCount ||
                                                        c.systemVariable == SystemVariableKind::PageSetDescription))
            return true;
        if (showsPageCount(c.children))
            return true;
        if (c.subReport && layoutShowsPageCount(*c.subReport))
            return true;
    }
    return false;
}

} // namespace

QString resolveFileName(const QString &name)
{
    QString n = name;
    const QString token = QStringLiteral("($MyDocuments)");
    if (n.contains(token, Qt::CaseInsensitive)) {
        // The documents folder is made when the account has none yet; where
        // it cannot be, the home folder takes its place.
        QString docs = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (docs.isEmpty() || !QDir().mkpath(docs))
            docs = QDir::homePath();
        docs = QFileInfo(docs).absoluteFilePath();
        n.replace(token, docs, Qt::CaseInsensitive);
    }
    // Backslashes become slashes before cleanPath, which would not see them as separators on every
    // platform. With the documents folder /home/u/Documents, "($MyDocuments)\Report.pdf" ends as
    // /home/u/Documents/Report.pdf.
    n.replace(u'\\', u'/');
    return QDir::toNativeSeparators(QDir::cleanPath(n));
}

Report::Report() = default;

// The working copy is taken from m_designed, not from the parameter, which has been moved from by
// then. This relies on m_designed being declared before m_layout.
Report::Report(ReportLayout designed)
    : m_designed(std::move(designed))
    , m_layout(m_designed)
{}

Report Report::fromResource(const QString &path)
{
    LayoutReadResult r = readLayoutFile(path);
    if (!r.ok())
        throw std::runtime_error((QStringLiteral("layout ") + path + QStringLiteral(": ") + r.error).toStdString());
    return Report(std::move(r.layout));
}

void Report::checkNotRunning() const
{
    // Replacing the layout or growing its vectors would invalidate references that a run in
    // progress may hold into it.
    if (m_runs > 0)
        throw std::logic_error("the layout of a report cannot change its structure while it prints");
}

void Report::setDesignedLayout(ReportLayout designed)
{
    checkNotRunning();
    m_designed = std::move(designed);
    m_layout = m_designed;
}

void Report::resetLayout()
{
    checkNotRunning();
    m_layout = m_designed;
}

Report::StoredLayoutOutcome Report::loadStoredLayout(const QByteArray &bytes, const QString &layoutKey)
{
    checkNotRunning();
    LayoutReadResult r = readLayout(bytes);
    if (r.ok()) {
        m_layout = std::move(r.layout);
        return {};
    }
    // Falling back to the design also discards run-time changes made to the working layout before
    // this call.
    m_layout = m_designed;
    // Only the too-large case brings the reader's own text into the sentence; the foreign format
    // has a fixed phrase, and any other failure is described as damage.
    const QString what = r.status == LayoutReadResult::Status::Foreign
                             ? QStringLiteral("foi gravado em um formato que este sistema não lê")
                         : r.status == LayoutReadResult::Status::TooLarge ? r.error
                                                                          : QStringLiteral("está danificado");
    return {
        StoredLayout::Unreadable,
        QStringLiteral("O layout gravado para este relatório (") + layoutKey + QStringLiteral(") ") + what +
            QStringLiteral(".\rO layout gravado não foi alterado; o relatório será impresso com o layout original.")};
}

QByteArray Report::layoutBytes() const
{
    return writeLayout(m_layout);
}

void Report::addPipeline(Pipeline *pipeline)
{
    // A null pointer is ignored, and a second pipeline with the same user name takes the place of
    // the first.
    if (pipeline)
        m_pipelines.insert(key(pipeline->userName()), pipeline);
}

void Report::removePipeline(const QString &userName)
{
    m_pipelines.remove(key(userName));
}

Pipeline *Report::pipeline(const QString &userName) const
{
    return m_pipelines.value(key(userName), nullptr);
}

Pipeline *Report::masterPipeline() const
{
    // The master is looked up at each call, so it follows later changes to the bindings or the
    // layout. A name without a bound pipeline also gives nullptr.
    return m_layout.masterPipeline.isEmpty() ? nullptr : pipeline(m_layout.masterPipeline);
}

void Report::setBeforePrint(const QString &objectName, PrintHandler handler)
{
    // An empty function removes the entry, so the handlers stored here can be called without a
    // further check.
    if (handler)
        m_objectHandlers.insert(key(objectName), std::move(handler));
    else
        m_objectHandlers.remove(key(objectName));
}

void Report::registerHandler(const QString &handlerName, PrintHandler handler)
{
    if (handler)
        m_namedHandlers.insert(key(handlerName), std::move(handler));
    else
        m_namedHandlers.remove(key(handlerName));
}

const PrintHandler *Report::objectHandler(const QString &objectName) const
{
    if (objectName.isEmpty())
        return nullptr;
    auto it = m_objectHandlers.constFind(key(objectName));
    // The result points into the hash; setting or removing handlers afterwards may leave it
    // dangling.
    return it == m_objectHandlers.constEnd() ? nullptr : &*it;
}

const PrintHandler *Report::namedHandler(const QString &handlerName) const
{
    if (handlerName.isEmpty())
        return nullptr;
    auto it = m_namedHandlers.constFind(key(handlerName));
    return it == m_namedHandlers.constEnd() ? nullptr : &*it;
}

Group &Report::addGroup(Group group, int position)
{
    checkNotRunning();
    auto &groups = m_layout.groups;
    // Any position out of range means innermost: with two groups, both -1 and 5 become 2, which
    // appends.
    if (position < 0 || position > int(groups.size()))
        position = int(groups.size());
    return *groups.insert(groups.begin() + position, std::move(group));
}

Component *Report::addComponent(const QString &bandName, Component component)
{
    checkNotRunning();
    Band *b = m_layout.findBand(bandName);
    if (!b)
        return nullptr;
    b->components.push_back(std::move(component));
    return &b->components.back();
}

bool Report::setText(const QString &componentName, const QString &text)
{
    Component *c = component(componentName);
    if (!c)
        return false;
    // Only a value changes and no vector grows, so this may be done while the report prints.
    c->text = text;
    return true;
}

bool Report::setVisible(const QString &name, bool visible)
{
    if (Component *c = component(name)) {
        c->visible = visible;
        return true;
    }
    if (Band *b = band(name)) {
        b->visible = visible;
        return true;
    }
    return false;
}

bool Report::setBandHeight(const QString &bandName, Unit height)
{
    Band *b = band(bandName);
    if (!b)
        return false;
    // A negative height is raised to 0, so -500 gives a band of no height.
    b->height = std::max<Unit>(0, height);
    return true;
}

bool Report::needsPageCount() const
{
    if (m_twoPass)
        return true;
    // The walk only reads; the layout model offers one walker for editing and reading.
    return layoutShowsPageCount(const_cast<ReportLayout &>(m_layout));
}

} // namespace kvo::report
