#pragma once

#include <QByteArray>
#include <QColor>
#include <QString>
#include <QVariant>

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

namespace kvo::report {

/// Lengths of layouts and laid-out pages, in hundredths of a millimetre.
using Unit = int;
constexpr Unit UnitsPerMm = 100;
inline Unit fromMm(double mm)
{
    return static_cast<Unit>(std::lround(mm * UnitsPerMm));
}
inline double toMm(Unit u)
{
    return u / double(UnitsPerMm);
}
/// A font's point size in layout units (1 pt = 25.4/72 mm).
inline Unit fromPoints(double pt)
{
    return static_cast<Unit>(std::lround(pt * 2540.0 / 72.0));
}

/// A copyable owning pointer: copies of the holder copy the object, so a
/// layout copied for printing never shares parts with the designed one.
template <typename T> class DeepPtr
{
public:
    DeepPtr() = default;
    explicit DeepPtr(std::unique_ptr<T> p)
        : m_p(std::move(p))
    {}
    DeepPtr(const DeepPtr &o)
        : m_p(o.m_p ? std::make_unique<T>(*o.m_p) : nullptr)
    {}
    DeepPtr(DeepPtr &&) noexcept = default;
    DeepPtr &operator=(const DeepPtr &o)
    {
        if (this != &o)
            m_p = o.m_p ? std::make_unique<T>(*o.m_p) : nullptr;
        return *this;
    }
    DeepPtr &operator=(DeepPtr &&) noexcept = default;
    T *get() const { return m_p.get(); }
    T *operator->() const { return m_p.get(); }
    T &operator*() const { return *m_p; }
    explicit operator bool() const { return bool(m_p); }
    void reset(std::unique_ptr<T> p = {}) { m_p = std::move(p); }

private:
    std::unique_ptr<T> m_p;
};

enum class PaperSize { A4, Letter };
enum class Orientation { Portrait, Landscape };

/// Paper, orientation and margins of a report.
struct PageSetup
{
    PaperSize paper = PaperSize::A4;
    Orientation orientation = Orientation::Landscape;
    Unit marginLeft = 635;
    Unit marginTop = 635;
    Unit marginRight = 635;
    Unit marginBottom = 635;

    Unit pageWidth() const;
    Unit pageHeight() const;
    Unit printableWidth() const { return pageWidth() - marginLeft - marginRight; }
    Unit printableHeight() const { return pageHeight() - marginTop - marginBottom; }
};

struct FontSpec
{
    QString family = QStringLiteral("Arial");
    double pointSize = 8;
    bool bold = false;
    bool italic = false;
    bool underline = false;

    friend bool operator==(const FontSpec &, const FontSpec &) = default;
};

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Center, Bottom };

enum class ComponentKind {
    Label,          ///< fixed text (changeable at run time)
    DbText,         ///< one field of a pipeline, with a display format
    Memo,           ///< multi-line text, fixed or from a field, that can stretch and split across pages
    Image,          ///< an image stored in the layout or read from a blob field
    Line,           ///< a line along one edge of its box
    Shape,          ///< rectangle, rounded rectangle or ellipse
    Region,         ///< a frame whose children print only while it is visible
    Calc,           ///< sum, count, minimum, maximum or average of a field
    Variable,       ///< a value set by a handler at run time
    SystemVariable, ///< page number, page count, "page n of m", date, time
    SubReport,      ///< bands of its own over another pipeline, reprinted for every master row
};

enum class ShapeKind { Rectangle, RoundRect, Ellipse };
enum class LinePosition { Top, Bottom, Left, Right };
enum class PenStyle { Solid, Dash, Dot };
enum class CalcKind { Sum, Count, Min, Max, Average };
/// When a calculated value starts again from nothing.
enum class ResetScope { Report, Page, Group };
enum class SystemVariableKind { PageNumber, PageCount, PageSetDescription, Date, Time, DateTime };

enum Border : unsigned {
    NoBorder = 0,
    BorderLeft = 1,
    BorderTop = 2,
    BorderRight = 4,
    BorderBottom = 8,
    BorderAll = 15
};

struct ReportLayout;

/// One element of a band. A single record type serves every kind so that a
/// designer can edit any element through the same properties; each kind reads
/// only the properties it needs.
struct Component
{
    ComponentKind kind = ComponentKind::Label;
    QString name;
    Unit left = 0;
    Unit top = 0;
    Unit width = 0;
    Unit height = 0;
    bool visible = true;
    /// Name of a handler registered with the report, run before the element prints.
    QString beforePrint;

    // Texts (Label, DbText, Memo, Calc, Variable, SystemVariable).
    QString text;
    FontSpec font;
    HAlign hAlign = HAlign::Left;
    VAlign vAlign = VAlign::Top;
    bool wordWrap = false;
    /// The element grows to show all of its text (and splits across pages).
    bool stretch = false;
    QColor textColor = Qt::black;
    QColor background; ///< invalid: transparent
    unsigned borders = NoBorder;
    /// Display format in the platform's float and date format syntax.
    QString displayFormat;
    /// A field without a value prints as zero in the display format.
    bool nullAsZero = false;

    // Data binding (DbText, Memo, Image, Calc; SubReport: its pipeline).
    QString pipeline; ///< user name of the pipeline; empty: the band's master pipeline
    QString field;

    // Image.
    QByteArray imageData; ///< image stored in the layout (PNG, JPEG, BMP)
    bool stretchImage = true;
    bool keepAspect = false;

    // Lines and shapes; also the frame of a region.
    ShapeKind shape = ShapeKind::Rectangle;
    LinePosition linePosition = LinePosition::Top;
    bool doubleLine = false;
    PenStyle penStyle = PenStyle::Solid;
    Unit penWidth = 20;
    QColor penColor = Qt::black;
    QColor fillColor; ///< invalid: no fill
    /// The element reaches down to the bottom of its band, however far the band grows.
    bool parentHeight = false;

    // Calc.
    CalcKind calc = CalcKind::Sum;
    ResetScope reset = ResetScope::Report;
    QString resetGroup; ///< group name for ResetScope::Group
    /// Computed ahead over the whole group (or report) so that a header can show it.
    bool lookAhead = false;
    /// Value as at the end of the previous page (the total carried forward).
    bool carried = false;

    // Variable.
    QVariant value;

    // SystemVariable.
    SystemVariableKind systemVariable = SystemVariableKind::PageNumber;

    // Region: children positioned in band coordinates.
    std::vector<Component> children;

    // SubReport.
    DeepPtr<ReportLayout> subReport;
    QString masterLinkField; ///< optional: print only the rows whose detail link field ...
    QString detailLinkField; ///< ... equals the master's current value

    bool isStretching() const;
};

enum class BandKind { Title, PageHeader, ColumnHeader, Detail, GroupHeader, GroupFooter, Summary, PageFooter };

/// A horizontal strip of the report printed at its place in the run.
struct Band
{
    Band() = default;
    explicit Band(BandKind k)
        : kind(k)
    {}

    BandKind kind = BandKind::Detail;
    QString name;
    Unit height = 0;
    bool visible = true;
    /// The band never splits across pages; it moves whole to the next page.
    bool keepTogether = false;
    QString beforePrint;
    std::vector<Component> components;
};

/// A break on a field of the master pipeline with its header and footer.
struct Group
{
    QString name;
    QString breakField; ///< empty: one group around the whole report
    bool newPage = false;
    /// The whole group goes to the next page when it does not fit in what is
    /// left of the current one.
    bool keepTogether = false;
    /// The header prints again at the top of every page the group continues on.
    bool reprintHeader = false;
    Band header{BandKind::GroupHeader};
    Band footer{BandKind::GroupFooter};
};

/// A designed report: page set-up, bands, groups and the pipeline that drives
/// the detail. Plain data, copyable, editable by a designer; the engine never
/// changes the copy it was given as the design.
struct ReportLayout
{
    QString name;
    QString masterPipeline;
    PageSetup page;
    std::vector<Band> bands;   ///< at most one band of each kind other than the group bands
    std::vector<Group> groups; ///< outermost first

    Band *band(BandKind kind);
    const Band *band(BandKind kind) const;
    /// The band of that kind, created (empty, in its place) when missing.
    Band &ensureBand(BandKind kind);
    /// Band by name among all bands, group bands included (case-insensitive).
    Band *findBand(const QString &name);
    Group *findGroup(const QString &name);
    int groupIndex(const QString &name) const;
    /// Component by name anywhere in the layout: regions and sub-reports included.
    Component *findComponent(const QString &name);

    /// Calls `fn` for every band, group bands included, in printing order
    /// (sub-report bands not included).
    void forEachBand(const std::function<void(Band &)> &fn);
    /// Calls `fn` for every component, descending into regions and sub-reports.
    void forEachComponent(const std::function<void(Component &)> &fn);
};

} // namespace kvo::report
