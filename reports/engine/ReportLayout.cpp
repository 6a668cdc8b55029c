/*
 * Computes page sizes and searches, extends and walks the tree of bands, groups and components
 * that forms a layout. forEachBand fixes one visiting order, on which findComponent and
 * forEachComponent build, going down through child components and into sub-report layouts. Name
 * searches ignore case, and the pointers they return lead into the layout's own vectors, so adding
 * or removing elements there can invalidate them.
 */
#include "reports/engine/ReportLayout.h"

namespace kvo::report {

namespace {

// Paper sizes in hundredths of a millimetre, portrait.
constexpr Unit A4Width = 21000;
constexpr Unit A4Height = 29700;
constexpr Unit LetterWidth = 21590;
constexpr Unit LetterHeight = 27940;

// Ranks serve only to compare positions in the bands list. Group headers and footers get the last
// rank because they live inside their Group, not in that list.
int bandOrder(BandKind k)
{
    switch (k) {
    case BandKind::Title:
        return 1;
    case BandKind::PageHeader:
        return 0;
    case BandKind::ColumnHeader:
        return 2;
    case BandKind::Detail:
        return 3;
    case BandKind::Summary:
        return 4;
    case BandKind::PageFooter:
        return 5;
    case BandKind::GroupHeader:
    case BandKind::GroupFooter:
        break;
    }
    return 6;
}

// The search goes depth first: a component, then its children, then its sub-report, all before the
// next sibling. The first match in that order wins.
Component *findIn(std::vector<Component> &list, const QString &name)
{
    for (auto &c : list) {
        if (c.name.compare(name, Qt::CaseInsensitive) == 0)
            return &c;
        if (auto *found = findIn(c.children, name))
            return found;
        if (c.subReport) {
            if (auto *found = c.subReport->findComponent(name))
                return found;
        }
    }
    return nullptr;
}

void walk(std::vector<Component> &list, const std::function<void(Component &)> &fn)
{
    for (auto &c : list) {
        // The callback sees a parent before its children. It must not add to or remove from the
        // list being walked, which would invalidate the loop.
        fn(c);
        walk(c.children, fn);
        if (c.subReport)
            c.subReport->forEachComponent(fn);
    }
}

} // namespace

Unit PageSetup::pageWidth() const
{
    const Unit w = paper == PaperSize::A4 ? A4Width : LetterWidth;
    const Unit h = paper == PaperSize::A4 ? A4Height : LetterHeight;
    // Landscape swaps the portrait sides, so A4 is then 29700 wide and pageHeight() gives 21000.
    return orientation == Orientation::Portrait ? w : h;
}

Unit PageSetup::pageHeight() const
{
    const Unit w = paper == PaperSize::A4 ? A4Width : LetterWidth;
    const Unit h = paper == PaperSize::A4 ? A4Height : LetterHeight;
    return orientation == Orientation::Portrait ? h : w;
}

bool Component::isStretching() const
{
    // A sub-report stretches whatever its flag says, while the three text kinds do so only when
    // the flag is set.
    return (stretch &&
            (kind == ComponentKind::Memo || kind == ComponentKind::DbText || kind == ComponentKind::Label)) ||
           kind == ComponentKind::SubReport;
}

Band *ReportLayout::band(BandKind kind)
{
    for (auto &b : bands)
        if (b.kind == kind)
            return &b;
    return nullptr;
}

const Band *ReportLayout::band(BandKind kind) const
{
    for (const auto &b : bands)
        if (b.kind == kind)
            return &b;
    return nullptr;
}

Band &ReportLayout::ensureBand(BandKind kind)
{
    if (auto *b = band(kind))
        return *b;
    auto pos = bands.begin();
    // Stops at the first band that does not rank lower. With Title (1) and Detail (3) present, a
    // new ColumnHeader (2) passes Title and goes in before Detail.
    while (pos != bands.end() && bandOrder(pos->kind) < bandOrder(kind))
        ++pos;
    Band b;
    b.kind = kind;
    return *bands.insert(pos, b);
}

Band *ReportLayout::findBand(const QString &name)
{
    // Without this test an empty name would match the first unnamed band.
    if (name.isEmpty())
        return nullptr;
    for (auto &b : bands)
        if (b.name.compare(name, Qt::CaseInsensitive) == 0)
            return &b;
    for (auto &g : groups) {
        if (g.header.name.compare(name, Qt::CaseInsensitive) == 0)
            return &g.header;
        if (g.footer.name.compare(name, Qt::CaseInsensitive) == 0)
            return &g.footer;
    }
    return nullptr;
}

Group *ReportLayout::findGroup(const QString &name)
{
    const int i = groupIndex(name);
    return i < 0 ? nullptr : &groups[size_t(i)];
}

int ReportLayout::groupIndex(const QString &name) const
{
    for (size_t i = 0; i < groups.size(); ++i)
        if (groups[i].name.compare(name, Qt::CaseInsensitive) == 0)
            return int(i);
    return -1;
}

Component *ReportLayout::findComponent(const QString &name)
{
    if (name.isEmpty())
        return nullptr;
    Component *found = nullptr;
    // The walk visits all bands regardless, so the test on found keeps the first match from being
    // overwritten.
    forEachBand([&](Band &b) {
        if (!found)
            found = findIn(b.components, name);
    });
    return found;
}

void ReportLayout::forEachBand(const std::function<void(Band &)> &fn)
{
    auto visit = [&](BandKind k) {
        if (auto *b = band(k))
            fn(*b);
    };
    visit(BandKind::PageHeader);
    visit(BandKind::Title);
    visit(BandKind::ColumnHeader);
    for (auto &g : groups)
        fn(g.header);
    visit(BandKind::Detail);
    // Footers run from the innermost group outwards, mirroring the headers: groups A and B give
    // header A, header B, detail, footer B, footer A.
    for (auto it = groups.rbegin(); it != groups.rend(); ++it)
        fn(it->footer);
    visit(BandKind::Summary);
    visit(BandKind::PageFooter);
}

void ReportLayout::forEachComponent(const std::function<void(Component &)> &fn)
{
    forEachBand([&](Band &b) { walk(b.components, fn); });
}

} // namespace kvo::report
