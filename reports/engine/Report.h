#pragma once

#include "reports/engine/ReportLayout.h"

#include <QByteArray>
#include <QHash>
#include <QString>

#include <functional>

namespace kvo::report {

class Pipeline;
class PrintContext;

namespace detail {
class Run;
}

/// A handler run before a band or a component prints. Layouts name handlers
/// (their "beforePrint" property); the program supplies them as C++ code.
using PrintHandler = std::function<void(PrintContext &)>;

enum class OutputDevice { Screen, Printer, PdfFile };

/// What a report prints when its master pipeline has no record.
enum class NoDataBehaviour {
    BlankReport, ///< the report's frame: headers, footers and summary without detail
    BlankPage,   ///< one empty page
};

struct PdfSettings
{
    QString title = QStringLiteral("Impressão");
    QString author;
    QString creator = QStringLiteral("KVO-QZ");
    bool pdfA = true;
};

/// The preview's export of a report to a workbook (.xlsx): the texts and
/// images of the pages in cells placed by their positions; lines and shapes
/// are left out.
struct SpreadsheetSettings
{
    bool enabled = false;
    QString application = QStringLiteral("KVO-QZ");
    QString author;
    /// Open the workbook with the desktop's program afterwards.
    bool openAfterExport = true;
};

/// Where and how a report is printed, and the screen preview's settings.
struct OutputSettings
{
    OutputDevice device = OutputDevice::Screen;
    /// With the PDF device: the file written straight away, without any dialog.
    QString outputFileName;
    /// Suggested file name when the user saves; "($MyDocuments)" stands for
    /// the user's documents folder.
    QString defaultFileName = QStringLiteral("($MyDocuments)\\Report.pdf");
    bool allowPrintToFile = true;
    int zoomPercent = 100;
    bool continuousPages = true;
    bool showThumbnails = true;
    bool textSearch = true;
    bool maximised = true;
    PdfSettings pdf;
    SpreadsheetSettings spreadsheet;
    NoDataBehaviour noData = NoDataBehaviour::BlankReport;
};

/// A file name with "($MyDocuments)" replaced by the user's documents folder
/// as an absolute path (made when missing, else the home folder) and
/// backslashes turned into the local separator.
QString resolveFileName(const QString &name);

/// A report ready to print: the designed layout (kept untouched, so that a
/// reset restores it), the working layout that prints and that the program
/// may change at run time, the pipelines bound by user name, the handlers and
/// the output settings. Pipelines are not owned.
class Report
{
public:
    Report();
    explicit Report(ReportLayout designed);

    /// A report whose design is a layout file built into the program. A broken
    /// built-in layout is a programming error: throws std::runtime_error.
    static Report fromResource(const QString &path);

    const ReportLayout &designedLayout() const { return m_designed; }
    ReportLayout &layout() { return m_layout; }
    const ReportLayout &layout() const { return m_layout; }
    /// Replaces the design and the working layout.
    void setDesignedLayout(ReportLayout designed);
    /// Throws the working layout away and prints the design again.
    void resetLayout();

    enum class StoredLayout { Loaded, Unreadable };
    struct StoredLayoutOutcome
    {
        StoredLayout status = StoredLayout::Loaded;
        /// Why the stored layout did not load, as the sentence the caller
        /// shows the user (empty when it loaded).
        QString message;
        bool loaded() const { return status == StoredLayout::Loaded; }
    };
    /// Replaces the working layout by one stored in the database or a file.
    /// A layout this engine cannot read (one saved by the program this system
    /// replaces, or a damaged one) leaves the design in place; the outcome says
    /// why, naming the layout key, and the caller tells the user. The stored
    /// bytes are never changed here.
    StoredLayoutOutcome loadStoredLayout(const QByteArray &bytes, const QString &key);
    /// The working layout as layout-file bytes.
    QByteArray layoutBytes() const;

    void addPipeline(Pipeline *pipeline);
    void removePipeline(const QString &userName);
    Pipeline *pipeline(const QString &userName) const;
    QList<Pipeline *> pipelines() const { return m_pipelines.values(); }
    /// The pipeline named by the layout as master, if bound.
    Pipeline *masterPipeline() const;

    /// Runs `handler` before the band or component of that name prints.
    void setBeforePrint(const QString &objectName, PrintHandler handler);
    /// Supplies the handler a layout names in a "beforePrint" property.
    void registerHandler(const QString &handlerName, PrintHandler handler);
    const PrintHandler *objectHandler(const QString &objectName) const;
    const PrintHandler *namedHandler(const QString &handlerName) const;
    bool hasHandlers() const { return !m_objectHandlers.isEmpty() || !m_namedHandlers.isEmpty(); }

    // Run-time changes of the working layout. Pointers stay valid until
    // components, bands or groups are added or removed. Adding, loading or
    // resetting while the report is being laid out (from a handler) throws
    // std::logic_error: the layout's structure is fixed for a run.
    Component *component(const QString &name) { return m_layout.findComponent(name); }
    Band *band(const QString &name) { return m_layout.findBand(name); }
    Band *band(BandKind kind) { return m_layout.band(kind); }
    Group *group(const QString &name) { return m_layout.findGroup(name); }
    /// Adds a group at `position` (outermost is 0; -1 innermost).
    Group &addGroup(Group group, int position = -1);
    /// Adds a component to the named band; returns it, or nullptr without such band.
    Component *addComponent(const QString &bandName, Component component);
    bool setText(const QString &componentName, const QString &text);
    /// Shows or hides a component, a region (with its children) or a band.
    bool setVisible(const QString &name, bool visible);
    bool setBandHeight(const QString &bandName, Unit height);

    OutputSettings &output() { return m_output; }
    const OutputSettings &output() const { return m_output; }

    /// Lays the report out twice so that pages can show the page count. On
    /// by itself when the layout prints the page count.
    void setTwoPass(bool on) { m_twoPass = on; }
    bool needsPageCount() const;

private:
    friend class detail::Run;
    void checkNotRunning() const;

    ReportLayout m_designed;
    ReportLayout m_layout;
    QHash<QString, Pipeline *> m_pipelines;
    QHash<QString, PrintHandler> m_objectHandlers;
    QHash<QString, PrintHandler> m_namedHandlers;
    OutputSettings m_output;
    bool m_twoPass = false;
    int m_runs = 0;
};

} // namespace kvo::report
