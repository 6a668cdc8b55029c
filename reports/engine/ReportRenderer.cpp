/*
 * Turns a report into finished pages, one per call, by passing bands through two cooperating
 * stages. A Generator walks the pipeline row by row and queues laid-out blocks and group markers;
 * a Paginator pulls that queue, looks ahead where a decision needs it, and places or cuts blocks
 * into pages. A Run ties the two together for one pass and holds what they share: the page totals,
 * the handler and image caches, and the cancel flag. When the page count is needed, a first
 * counting Run goes through the whole report without collecting drawing, and a second Run then
 * draws with the count known. Bands are evaluated while the pipelines stand on a particular row,
 * so values must be read before the cursor moves, and the row's snapshot serves footers printed
 * afterwards.
 */
#include "reports/engine/ReportRenderer.h"

#include "core/Clock.h"
#include "reports/engine/DisplayFormat.h"
#include "reports/engine/Pipeline.h"
#include "reports/engine/PrintContext.h"
#include "reports/engine/Report.h"
#include "reports/engine/TextMetrics.h"

#include <QHash>

#include <algorithm>
#include <deque>
#include <map>
#include <optional>

namespace kvo::report {

namespace detail {

namespace {

// ------------------------------------------------------------ blocks

struct Span
{
    // Measured from the block's top, like the item rectangles, so split() must shift both together
    // when a block is cut.
    Unit top = 0;
    Unit bottom = 0;
};

/// One printed band: its drawing relative to its top, and what the page
/// filler needs to place it.
struct Block
{
    BandKind kind = BandKind::Detail;
    // Index into the layout's groups, and the key under which a repeated header is remembered; -1
    // for bands outside any group.
    int groupLevel = -1;
    // Includes empty space under the last element, so it can be larger than the extent of the
    // items.
    Unit height = 0;
    std::vector<PageItem> items; ///< never cut: a page break goes above or below each
    std::vector<PageItem> soft;  ///< frames and vertical lines, clipped at a page break
    std::vector<Span> atoms;     ///< further spans that must not be cut (whole sub-report bands)
    bool splittable = true;
    // Honoured only when the current page already has body content, so it cannot leave an empty
    // page behind.
    bool newPageBefore = false;
    // Makes place() measure what follows before the block is put on the page; split() clears it on
    // the remainder.
    bool keepWithNext = false;
    bool reprint = false;
    /// Row values for the page totals, counted on the page where the row prints.
    std::vector<std::pair<int, QVariant>> contributions;
};

struct QueueItem
{
    // Group markers take no space. They travel in the queue with the blocks so that the paginator
    // meets the start and end of a group at exactly the right point between bands.
    enum class Type { Block, GroupBegin, GroupEnd };
    Type type = Type::Block;
    Block block;
    int level = -1;
    bool keepTogether = false;
};

Unit top(const PageItem &i)
{
    return i.rect.y();
}
Unit bottom(const PageItem &i)
{
    return i.rect.y() + i.rect.height();
}
// Both comparisons are strict: a cut exactly on an edge does not go through the item, and a
// zero-height item such as a horizontal line can never be straddled.
bool straddles(Unit t, Unit b, Unit c)
{
    return t < c && c < b;
}
// Moves the items `dy` down onto the end of `to`.
void moveItems(std::vector<PageItem> &from, Unit dy, std::vector<PageItem> &to)
{
    for (auto &it : from) {
        it.rect.translate(0, dy);
        to.push_back(std::move(it));
    }
}

// Moves the cut `c` off every item and atom it would go through: up to
// their top (`up`, stopping at 0) or down to their bottom, until it goes
// through none.
Unit moveCutOff(const Block &b, Unit c, bool up)
{
    bool moved = true;
    // One pass is not enough because leaving one item can land inside another. With items 0-300
    // and 200-500, an upward cut from 450 first moves to 200, which lies inside the first item, so
    // the next pass moves it to 0. The cut moves in one direction only, so the loop ends.
    while (moved && (!up || c > 0)) {
        moved = false;
        auto moveOff = [&](Unit t, Unit bt) {
            if (straddles(t, bt, c)) {
                c = up ? t : bt;
                moved = true;
            }
        };
        for (const auto &i : b.items)
            moveOff(top(i), bottom(i));
        for (const auto &s : b.atoms)
            moveOff(s.top, s.bottom);
    }
    return c;
}

// The lowest point at or above `limit` where the block can be cut without
// cutting any of its atoms; 0 when there is none.
Unit validCut(const Block &b, Unit limit)
{
    if (!b.splittable || limit <= 0)
        return 0;
    // The limit is clamped to the block's height first, so a generous limit cannot yield a cut
    // below the block.
    return moveCutOff(b, std::min(limit, b.height), true);
}

// Height of the block's first part that cannot be cut.
Unit firstPiece(const Block &b)
{
    if (!b.splittable)
        return b.height;
    // Starts from the highest bottom edge of any item or atom, then moves down until nothing is
    // cut. Side-by-side texts 0-350 and 0-400 start at 350, which goes through the second, so the
    // piece is 400 high.
    Unit c = b.height;
    for (const auto &i : b.items)
        if (bottom(i) > 0)
            c = std::min(c, bottom(i));
    for (const auto &s : b.atoms)
        if (s.bottom > 0)
            c = std::min(c, s.bottom);
    // Items may hang below their band, so the result is limited to the band's own height.
    return std::min(moveCutOff(b, c, false), b.height);
}

// Cuts the block at `c`: returns the part above, leaves the rest in `b`.
// A forced cut puts atoms that straddle the cut into the part above.
Block split(Block &b, Unit c)
{
    Block head;
    head.kind = b.kind;
    head.groupLevel = b.groupLevel;
    head.height = c;
    head.splittable = b.splittable;
    head.newPageBefore = b.newPageBefore;
    head.reprint = b.reprint;
    // The row's values go with the upper part, so a row that continues on another page is counted
    // once, on the page where it begins.
    head.contributions = std::move(b.contributions);
    b.contributions.clear();
    // The flags for placing a block apply to its start. Left set on the remainder, they would ask
    // for another page break or register the tail as a header to repeat.
    b.newPageBefore = false;
    b.keepWithNext = false;
    b.reprint = false;

    std::vector<PageItem> rest;
    for (auto &i : b.items) {
        // Items are assigned by their top edge alone and never shortened. With a cut at 500, an
        // item at 500-850 moves to the remainder as 0-350, while one at 499 stays above.
        if (top(i) < c) {
            head.items.push_back(std::move(i));
        } else {
            i.rect.translate(0, -c);
            rest.push_back(std::move(i));
        }
    }
    b.items = std::move(rest);

    std::vector<PageItem> softRest;
    for (auto &i : b.soft) {
        const Unit t = top(i);
        const Unit bt = bottom(i);
        // A soft item of zero height needs its own case: exactly at the cut it satisfies neither
        // test below and would vanish from both parts. It stays with the upper part.
        if (bt == t) {
            if (t <= c) {
                head.soft.push_back(i);
            } else {
                i.rect.translate(0, -c);
                softRest.push_back(i);
            }
            continue;
        }
        // A soft item crossing the cut is drawn in both parts. For one at 200-900 cut at 500, the
        // upper part keeps 200-500 and the remainder gets 0-400.
        if (t < c) {
            PageItem h = i;
            h.rect.setHeight(std::min(bt, c) - t);
            head.soft.push_back(std::move(h));
        }
        if (bt > c) {
            const Unit nt = std::max(t, c);
            i.rect = QRect(i.rect.x(), nt - c, i.rect.width(), bt - nt);
            softRest.push_back(std::move(i));
        }
    }
    b.soft = std::move(softRest);

    std::vector<Span> atomRest;
    for (const auto &s : b.atoms) {
        // An atom is crossed only by a forced cut. Its lower portion stays an atom in the
        // remainder, which also tells place() that there is still something to print.
        if (s.top < c)
            head.atoms.push_back({s.top, std::min(s.bottom, c)});
        if (s.bottom > c)
            atomRest.push_back({std::max(s.top, c) - c, s.bottom - c});
    }
    b.atoms = std::move(atomRest);
    // A cut at or below the block's end leaves a height of 0 rather than a negative one.
    b.height = std::max<Unit>(0, b.height - c);
    return head;
}

// ------------------------------------------------------------ calculations

/// Running sum, count, minimum, maximum or average. Exact while every value
/// is a Decimal or an integer; floating point values are added apart.
class Accumulator
{
public:
    explicit Accumulator(CalcKind kind = CalcKind::Sum)
        : m_kind(kind)
    {}

    // Starts over with the same kind; everything else, including the floating point flag, returns
    // to its initial state.
    void reset() { *this = Accumulator(m_kind); }

    void add(const QVariant &v)
    {
        // Counting comes before the null test on purpose: it counts calls, so rows whose field is
        // null or missing are included.
        if (m_kind == CalcKind::Count) {
            ++m_count;
            return;
        }
        // For the other kinds a null is as if the row did not exist; in particular it does not
        // enlarge the divisor of an average.
        if (!v.isValid() || v.isNull())
            return;
        if (m_kind == CalcKind::Min || m_kind == CalcKind::Max) {
            // An equal value does not replace the current one, so the first of several ties is
            // kept, with its original type.
            if (!m_extreme.isValid() || better(v, m_extreme))
                m_extreme = v;
            ++m_count;
            return;
        }
        const int type = v.metaType().id();
        if (type == QMetaType::Double || type == QMetaType::Float) {
            m_double += v.toDouble();
            m_anyDouble = true;
        } else if (auto d = toDecimal(v)) {
            m_decimal += *d;
        } else {
            // A value that cannot be read as a number is left out of the sum and, by returning
            // before the increment, out of the average's count too.
            return;
        }
        ++m_count;
    }

    QVariant value() const
    {
        switch (m_kind) {
        case CalcKind::Count:
            return QVariant::fromValue<qlonglong>(m_count);
        case CalcKind::Min:
        case CalcKind::Max:
            // Stays an invalid variant until a value has been seen, unlike a sum, which starts
            // from a default Decimal.
            return m_extreme;
        case CalcKind::Sum:
            // One floating point value turns the whole result into a double; until then the sum
            // stays a Decimal and keeps its exactness.
            if (m_anyDouble)
                return m_decimal.toDouble() + m_double;
            return QVariant::fromValue(m_decimal);
        case CalcKind::Average:
            // Avoids dividing by zero when every row was null or there were no rows.
            if (m_count == 0)
                return QVariant::fromValue(Decimal());
            if (m_anyDouble)
                return (m_decimal.toDouble() + m_double) / double(m_count);
            // The second argument follows the scale of the sum, with a floor: a scale of 0 or 2
            // gives 4, and a scale of 3 gives 5.
            return QVariant::fromValue(
                m_decimal.divided(Decimal::fromInt(m_count), std::max(m_decimal.scale(), 2) + 2));
        }
        return {};
    }

private:
    bool better(const QVariant &v, const QVariant &current) const
    {
        // Compares as decimals when both values convert, so an integer and a Decimal can be ranked
        // together. Otherwise it falls back to the variant comparison, where values with no order
        // count as equal and leave the current one in place.
        int cmp = 0;
        auto a = toDecimal(v);
        auto b = toDecimal(current);
        if (a && b)
            cmp = Decimal::compare(*a, *b);
        else
            cmp = QVariant::compare(v, current) == QPartialOrdering::Less      ? -1
                  : QVariant::compare(v, current) == QPartialOrdering::Greater ? 1
                                                                               : 0;
        return m_kind == CalcKind::Min ? cmp < 0 : cmp > 0;
    }

    CalcKind m_kind;
    Decimal m_decimal;
    double m_double = 0;
    bool m_anyDouble = false;
    qlonglong m_count = 0;
    QVariant m_extreme;
};

// The text by which a group compares a break field's values.
QString valueKey(const QVariant &v)
{
    // A null and an empty text give equal keys, so they fall into the same group, and a null link
    // value matches both.
    if (!v.isValid() || v.isNull())
        return {};
    if (isNumber(v)) {
        // Goes through the normalized Decimal instead of the variant's own text, so that how a
        // number is stored does not start a new group.
        if (auto d = toDecimal(v))
            return d->normalized().toString();
    }
    if (v.metaType().id() == QMetaType::QDate)
        return v.toDate().toString(Qt::ISODate);
    // Milliseconds are kept: two moments within the same second are different keys.
    if (v.metaType().id() == QMetaType::QDateTime)
        return v.toDateTime().toString(Qt::ISODateWithMs);
    return v.toString();
}

// Fills a format with the page and the page count: the first run of 0 or # takes the page, the
// second the count, and later runs are copied as they are. Quoted text is literal and loses its
// quotes, so 0 "of" 0 on page 3 of 12 gives "3 of 12". An empty format uses the default sentence.
QString pageSetText(const QString &format, int page, int count)
{
    if (format.isEmpty())
        return QStringLiteral("Página %1 de %2").arg(page).arg(count);
    QString out;
    int run = 0;
    QChar quote;
    for (qsizetype i = 0; i < format.size();) {
        const QChar c = format[i];
        // Inside quotes only the same mark closes, so the other kind can appear as text, and
        // digits are not replaced. An unclosed quote makes the rest of the format literal.
        if (!quote.isNull()) {
            if (c == quote)
                quote = QChar();
            else
                out += c;
            ++i;
            continue;
        }
        if (c == u'"' || c == u'\'') {
            quote = c;
            ++i;
            continue;
        }
        if (c == u'0' || c == u'#') {
            qsizetype j = i;
            // The whole run is taken as one picture; reading it character by character would use
            // up the count's place on a format such as 00.
            while (j < format.size() && (format[j] == u'0' || format[j] == u'#'))
                ++j;
            const QString digits = format.mid(i, j - i);
            if (run == 0)
                out += formatNumber(Decimal(page), digits);
            else if (run == 1)
                out += formatNumber(Decimal(count), digits);
            else
                out += digits;
            ++run;
            i = j;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// Until the page closes, a deferred item's text holds its display format, not something to print.
// This turns that format into the final text.
QString deferredText(const PageItem &item, int page, int count)
{
    switch (item.deferred) {
    case PageItem::Deferred::PageNumber:
        return item.text.isEmpty() ? QString::number(page) : formatNumber(Decimal(page), item.text);
    case PageItem::Deferred::PageCount:
        return item.text.isEmpty() ? QString::number(count) : formatNumber(Decimal(count), item.text);
    case PageItem::Deferred::PageSetDescription:
        return pageSetText(item.text, page, count);
    case PageItem::Deferred::None:
        break;
    }
    return item.text;
}

int hFlag(HAlign a)
{
    switch (a) {
    case HAlign::Center:
        return Qt::AlignHCenter;
    case HAlign::Right:
        return Qt::AlignRight;
    case HAlign::Left:
        break;
    }
    return Qt::AlignLeft;
}

// Calculations in these bands belong to the paginator, because what they show depends on where
// pages break and not on the row being generated.
bool isPageBand(BandKind k)
{
    return k == BandKind::PageHeader || k == BandKind::PageFooter;
}

} // namespace

class Generator;
class Paginator;

// Three views of one calculation, all fed when a row is placed: `page` restarts on each page,
// `running` covers everything placed so far, and `carried` is `running` as it stood when the
// current page opened.
struct PageCalc
{
    const Component *calc = nullptr;
    Accumulator page;
    Accumulator running;
    QVariant carried;
};

/// One layout pass over a report: the shared state of its generators and
/// page filler.
class Run
{
public:
    Run(Report &report, int pass, int pageCount, bool counting, const bool *cancelled);
    ~Run();

    bool nextPage(Page &page);
    int pagesMade() const;

    Report &report;
    ReportLayout &layout;
    const int pass;
    // Zero during the counting pass, when the total is still being found out; handlers that read
    // it then must cope with that.
    const int pageCount;
    const bool counting;
    // Borrowed from the renderer and allowed to be null; it is polled between rows and between
    // pages.
    const bool *cancelled;
    Paginator *paginator = nullptr;
    // Indexed in step with the main generator's m_pageRefs. Only a generator without a parent adds
    // entries, so the contribution index of a row is valid in both.
    std::vector<PageCalc> pageCalcs;
    QHash<const Component *, int> pageCalcIndex;

    // Lookup ignores case, and gives null for an unknown name.
    Component *component(const QString &name) const { return m_names.value(name.toLower(), nullptr); }
    void runHandlers(const void *object, const QString &objectName, const QString &handlerName, PrintContext &ctx);
    QImage image(const QByteArray &data);
    int currentPage() const;

private:
    // Either pointer may be null. They are looked up at an object's first evaluation and kept for
    // the rest of the run.
    struct Handlers
    {
        const PrintHandler *object = nullptr;
        const PrintHandler *named = nullptr;
    };
    // These pointers, like the other maps keyed by address, lead into the layout's own vectors;
    // adding or removing bands or components during a run would leave them dangling.
    QHash<QString, Component *> m_names;
    QHash<const void *, Handlers> m_handlers;
    QHash<QByteArray, QImage> m_images;
    // Declared before the paginator, which holds a reference to it, so that it is destroyed after
    // it.
    std::unique_ptr<Generator> m_main;
    std::unique_ptr<Paginator> m_pages;
};

struct FieldRef
{
    Pipeline *pipeline = nullptr;
    // Negative when there is no such field; value() then returns an invalid variant instead of
    // asking the pipeline.
    int index = -1;
};

/// Walks one layout over its master pipeline and turns its bands into
/// blocks: the report itself, or a sub-report inside a band.
class Generator
{
public:
    Generator(Run &run, ReportLayout &layout, Pipeline *master, Unit originX, Unit width, Generator *parent);

    /// Produces the next blocks and markers; false when finished.
    bool step(std::deque<QueueItem> &out);
    /// Every block at once (sub-reports).
    std::vector<Block> runAll();
    /// Runs the band's handlers and lays it out; nullopt when it is hidden.
    std::optional<Block> evaluate(Band &band);

    // The key must come from valueKey(), because rows are compared by that same text. It has to be
    // set before the first step, since look-ahead totals are computed there.
    void setLink(const QString &key, int detailField)
    {
        m_linkKey = key;
        m_linkField = detailField;
    }
    bool hasNoRecords();

    QVariant value(const FieldRef &ref) const;
    QVariant fieldValue(const QString &pipeline, const QString &field) const;
    QVariant calcValue(const Component &c) const;
    Run &run() { return m_run; }
    Pipeline *master() const { return m_master; }

private:
    struct CalcState
    {
        const Component *calc = nullptr;
        FieldRef field;
        // The group whose opening resets the value; -1 lets it run over all the generator's rows.
        int groupLevel = -1;
        Accumulator acc;
        // Totals found by prescan(): one per occurrence of the group in row order, or a single one
        // when there is no group.
        std::vector<Accumulator> ahead;
    };

    // One visible element on its way into a block. Its items are placed relative to its own top,
    // because how far it moves down is known only after every element of the band has been
    // measured.
    struct Piece
    {
        Component *c = nullptr;
        Unit top = 0;
        Unit height = 0;
        // Height after stretching; equal to the designed height for elements that do not grow.
        Unit grown = 0;
        // Horizontal extent on the page, used to decide which elements a growing one pushes down.
        Unit left = 0;
        Unit right = 0;
        Unit shift = 0;
        bool stretcher = false;
        bool deferred = false; ///< built once the band's height is known
        size_t regionEnd = 0;  ///< region frames: one past the last child piece
        // Becomes the block's uncuttable items; `soft` becomes the parts that are clipped at a
        // page break.
        std::vector<PageItem> hard;
        std::vector<PageItem> soft;
        std::vector<Span> atoms;
    };

    enum class State { Start, Records, Finish, Done };

    void registerCalcs(std::vector<Component> &list, bool pageBand);
    FieldRef resolve(const Component &c) const;
    void prescan();
    std::vector<QString> keys() const;
    int breakLevel(const std::vector<QString> &a, const std::vector<QString> &b) const;
    bool advance();
    bool matchesLink() const;
    void moveNext();
    void processRecord(std::deque<QueueItem> &out);
    void openGroup(int g, std::deque<QueueItem> &out);
    void closeGroups(int level, std::deque<QueueItem> &out);
    void push(std::deque<QueueItem> &out, Block b);

    void collect(std::vector<Component> &list, std::vector<Piece> &pieces, PrintContext &ctx);
    Piece makePiece(Component &c);
    void textPiece(Piece &p, const Component &c, const QString &text, PageItem::Deferred deferred);
    void imagePiece(Piece &p, const Component &c);
    void subReportPiece(Piece &p, Component &c);
    void deferredPiece(Piece &p, Unit bandHeight);
    void frameItems(Piece &p, const Component &c, Unit height);
    QString textOf(const Component &c) const;

    Run &m_run;
    ReportLayout &m_layout;
    Pipeline *m_master;
    Unit m_originX;
    Unit m_width;
    Generator *m_parent;
    bool m_child;

    State m_state = State::Start;
    std::vector<CalcState> m_calcs;
    QHash<const Component *, int> m_calcIndex;
    std::vector<FieldRef> m_pageRefs;
    std::vector<FieldRef> m_groupRefs;
    // How many times each group has opened, less one, so it can serve directly as the index into
    // `ahead`.
    std::vector<int> m_occurrence;
    std::vector<QString> m_prevKeys;
    // Filled lazily by the const resolve(), hence mutable; it spares a name lookup for every
    // element on every row.
    mutable QHash<const Component *, FieldRef> m_refs;
    // The field values of the last processed row, needed once the pipeline has moved past it.
    QVariantList m_snapshot;
    bool m_useSnapshot = false;
    qlonglong m_records = 0;
    // A generator without a pipeline prints exactly one detail row; this records that it has been
    // used.
    bool m_virtualDone = false;
    QString m_linkKey;
    int m_linkField = -1;
};

/// Fills pages with the generator's blocks: page header and footer, column
/// header, page breaks, keep-together groups, repeated group headers and the
/// page totals.
class Paginator
{
public:
    Paginator(Run &run, Generator &gen, bool blankPage)
        : m_run(run)
        , m_gen(gen)
        , m_blankPage(blankPage)
    {}

    bool nextPage(Page &out);
    int pageNumber() const { return m_pageNo; }
    int pagesMade() const { return m_pageNo; }
    QVariant pageCalcValue(int i, const Component &c) const;

private:
    bool fill(size_t n);
    bool fetch(QueueItem &item);
    void handle(QueueItem &&item);
    void keepTogether(int level);
    void place(Block b);
    void put(Block &b, bool body);
    void openPage(bool titleNext);
    void closePage();
    void placeColumnHeader();
    Unit chainHeight(const Block &first);

    Run &m_run;
    Generator &m_gen;
    bool m_blankPage;
    // Blocks and markers generated but not yet placed. Keep-together checks can make it hold a
    // whole group.
    std::deque<QueueItem> m_queue;
    bool m_genDone = false;
    // Placing one block can complete several pages, while the caller takes them one at a time.
    std::deque<Page> m_ready;
    Page m_page;
    bool m_open = false;
    bool m_finished = false;
    // Next free position, measured from the top edge of the sheet and not from the margin.
    Unit m_y = 0;
    // Where the body starts below headers and repeated group headers. With the bottom it tells how
    // much an otherwise empty page can hold.
    Unit m_bodyTop = 0;
    Unit m_bodyBottom = 0;
    Unit m_footerReserve = 0;
    // Counts only body blocks with height, so headers alone do not make a page look used.
    int m_bodyBlocks = 0;
    int m_pageNo = 0;
    bool m_columnHeaderPending = false;
    // Group headers to repeat, keyed by level; the map's order puts outer headers above inner
    // ones.
    std::map<int, Block> m_reprint;
};

// ------------------------------------------------------------ band scope

namespace {

// What a handler can see and reach while one band is evaluated. It holds references only and lives
// on the stack of evaluate(), so a handler must not keep it.
class BandScope final : public EvalScope
{
public:
    BandScope(Generator &gen, Band &band)
        : m_gen(gen)
        , m_band(band)
    {}
    Report &report() override { return m_gen.run().report; }
    Band &band() override { return m_band; }
    Component *component(const QString &name) override { return m_gen.run().component(name); }
    QVariant fieldValue(const QString &pipeline, const QString &field) override
    {
        return m_gen.fieldValue(pipeline, field);
    }
    QVariant calcValue(const Component &calc) override { return m_gen.calcValue(calc); }
    int pageNumber() override { return m_gen.run().currentPage(); }
    int pageCount() override { return m_gen.run().pageCount; }
    int pass() override { return m_gen.run().pass; }
    bool countingPass() override { return m_gen.run().counting; }

private:
    Generator &m_gen;
    Band &m_band;
};

} // namespace

// ------------------------------------------------------------ run

Run::Run(Report &r, int passNo, int knownCount, bool countingPass, const bool *cancelFlag)
    : report(r)
    , layout(r.layout())
    , pass(passNo)
    , pageCount(knownCount)
    , counting(countingPass)
    , cancelled(cancelFlag)
{
    // When several components share a name, the first one visited is the one handlers will find.
    layout.forEachComponent([this](Component &c) {
        if (!c.name.isEmpty() && !m_names.contains(c.name.toLower()))
            m_names.insert(c.name.toLower(), &c);
    });
    // Every pass has to begin on the same rows: after a counting pass the pipelines would
    // otherwise stand at their end.
    for (Pipeline *p : report.pipelines())
        p->first();
    const PageSetup &page = layout.page;
    m_main = std::make_unique<Generator>(*this, layout, report.masterPipeline(), page.marginLeft, page.printableWidth(),
                                         nullptr);
    // The test moves the master pipeline, which is harmless here because the generator rewinds it
    // again in its first step.
    const bool blank = report.output().noData == NoDataBehaviour::BlankPage && m_main->hasNoRecords();
    m_pages = std::make_unique<Paginator>(*this, *m_main, blank);
    paginator = m_pages.get();
    ++report.m_runs; // last: a constructor that throws leaves no run counted
}

Run::~Run()
{
    // Runs only for a fully constructed object, which is why the matching increment is the
    // constructor's last statement.
    --report.m_runs;
}

bool Run::nextPage(Page &page)
{
    return m_pages->nextPage(page);
}

int Run::pagesMade() const
{
    return m_pages->pagesMade();
}

int Run::currentPage() const
{
    // Evaluation can happen before there is a paginator or an open page; the page number is then
    // 0.
    return paginator ? paginator->pageNumber() : 0;
}

void Run::runHandlers(const void *object, const QString &objectName, const QString &handlerName, PrintContext &ctx)
{
    if (!report.hasHandlers())
        return;
    // Keyed by the object's address, so names are resolved once and not for every row. A handler
    // name changed during the run is therefore not picked up after the first lookup.
    auto it = m_handlers.find(object);
    if (it == m_handlers.end())
        it = m_handlers.insert(object, Handlers{report.objectHandler(objectName), report.namedHandler(handlerName)});
    if (it->object)
        (*it->object)(ctx);
    // A handler found both ways would otherwise run twice for one element.
    if (it->named && it->named != it->object)
        (*it->named)(ctx);
}

QImage Run::image(const QByteArray &data)
{
    if (data.isEmpty())
        return {};
    // Keyed by the bytes themselves, so a logo repeated on every page is decoded once. Data that
    // cannot be decoded is remembered as a null image and not tried again.
    auto it = m_images.constFind(data);
    if (it != m_images.constEnd())
        return *it;
    QImage img = QImage::fromData(data);
    m_images.insert(data, img);
    return img;
}

// ------------------------------------------------------------ generator

Generator::Generator(Run &run, ReportLayout &layout, Pipeline *master, Unit originX, Unit width, Generator *parent)
    : m_run(run)
    , m_layout(layout)
    , m_master(master)
    , m_originX(originX)
    , m_width(width)
    , m_parent(parent)
    , m_child(parent != nullptr)
{
    // Page bands of a sub-report are left out, because the paginator takes headers and footers
    // from the report's own layout.
    m_layout.forEachBand([this](Band &b) {
        if (m_child && isPageBand(b.kind))
            return;
        registerCalcs(b.components, isPageBand(b.kind));
    });
    for (const Group &g : m_layout.groups) {
        FieldRef ref;
        // A group without a break field keeps an empty reference. Its key is the same for every
        // row, so it opens at the first row and closes at the end.
        if (m_master && !g.breakField.isEmpty())
            ref = FieldRef{m_master, m_master->fieldIndex(g.breakField)};
        m_groupRefs.push_back(ref);
    }
    m_occurrence.assign(m_layout.groups.size(), -1);
}

void Generator::registerCalcs(std::vector<Component> &list, bool pageBand)
{
    for (Component &c : list) {
        if (c.kind == ComponentKind::Calc) {
            // Whatever depends on page breaks goes to the paginator. Inside a sub-report a page
            // reset has no page to follow, so such a calculation runs over all the sub-report's
            // rows.
            if (!m_child && (pageBand || c.reset == ResetScope::Page)) {
                m_run.pageCalcIndex.insert(&c, int(m_run.pageCalcs.size()));
                m_run.pageCalcs.push_back(PageCalc{&c, Accumulator(c.calc), Accumulator(c.calc), {}});
                m_pageRefs.push_back(resolve(c));
            } else {
                CalcState s;
                s.calc = &c;
                s.field = resolve(c);
                s.groupLevel = c.reset == ResetScope::Group ? m_layout.groupIndex(c.resetGroup) : -1;
                s.acc = Accumulator(c.calc);
                m_calcIndex.insert(&c, int(m_calcs.size()));
                m_calcs.push_back(std::move(s));
            }
        }
        // Descends into regions only; calculations inside a sub-report are registered by the
        // generator created for it.
        registerCalcs(c.children, pageBand);
    }
}

FieldRef Generator::resolve(const Component &c) const
{
    auto it = m_refs.constFind(&c);
    if (it != m_refs.constEnd())
        return *it;
    FieldRef ref;
    ref.pipeline = c.pipeline.isEmpty() ? m_master : m_run.report.pipeline(c.pipeline);
    if (ref.pipeline && !c.field.isEmpty())
        ref.index = ref.pipeline->fieldIndex(c.field);
    m_refs.insert(&c, ref);
    return ref;
}

QVariant Generator::value(const FieldRef &ref) const
{
    // A missing pipeline or field reads as null, which prints according to the element's format
    // settings.
    if (!ref.pipeline || ref.index < 0)
        return {};
    // A group footer is printed after the cursor has reached the next group's first row, and a
    // closing page footer after the last row. Both must show the last processed row, so the
    // snapshot replaces the live value. The size test covers the time before any row was
    // processed.
    if (ref.pipeline == m_master && (m_useSnapshot || m_master->eof()) && ref.index < m_snapshot.size())
        return m_snapshot[ref.index];
    return ref.pipeline->value(ref.index);
}

QVariant Generator::fieldValue(const QString &pipeline, const QString &field) const
{
    Pipeline *p = pipeline.isEmpty() ? m_master : m_run.report.pipeline(pipeline);
    if (!p)
        return {};
    return value(FieldRef{p, p->fieldIndex(field)});
}

// Looks in three places in turn: page calculations held by the paginator, this generator's own,
// then the parent's. The last step lets a sub-report show a total of the report around it.
QVariant Generator::calcValue(const Component &c) const
{
    auto pi = m_run.pageCalcIndex.constFind(&c);
    if (pi != m_run.pageCalcIndex.constEnd() && m_run.paginator)
        return m_run.paginator->pageCalcValue(*pi, c);
    auto ci = m_calcIndex.constFind(&c);
    if (ci != m_calcIndex.constEnd()) {
        const CalcState &s = m_calcs[size_t(*ci)];
        // The header asks before its rows are processed, so it takes the total prepared for the
        // current occurrence of the group. Outside any occurrence the ordinary running value is
        // returned.
        if (c.lookAhead && !s.ahead.empty()) {
            const int idx = s.groupLevel < 0 ? 0 : m_occurrence[size_t(s.groupLevel)];
            if (idx >= 0 && idx < int(s.ahead.size()))
                return s.ahead[size_t(idx)].value();
        }
        return s.acc.value();
    }
    return m_parent ? m_parent->calcValue(c) : QVariant();
}

bool Generator::hasNoRecords()
{
    // A report without a pipeline still has its single row, so it does not count as empty.
    if (!m_master)
        return false;
    m_master->first();
    return !advance();
}

bool Generator::matchesLink() const
{
    if (m_linkField < 0)
        return true;
    return valueKey(m_master->value(m_linkField)) == m_linkKey;
}

// Moves to the next row that satisfies the link, staying put if the current one does. It can
// therefore be called repeatedly; moveNext() is what leaves the row.
bool Generator::advance()
{
    if (!m_master)
        return !m_virtualDone;
    while (!m_master->eof()) {
        if (matchesLink())
            return true;
        m_master->next();
    }
    return false;
}

void Generator::moveNext()
{
    if (m_master)
        m_master->next();
    else
        m_virtualDone = true;
}

std::vector<QString> Generator::keys() const
{
    std::vector<QString> k;
    k.reserve(m_groupRefs.size());
    for (const FieldRef &r : m_groupRefs)
        k.push_back(r.pipeline && r.index >= 0 ? valueKey(r.pipeline->value(r.index)) : QString());
    return k;
}

int Generator::breakLevel(const std::vector<QString> &a, const std::vector<QString> &b) const
{
    // The outermost difference decides. From keys A,1 to A,2 the result is 1 and only the inner
    // group breaks; from A,1 to B,1 it is 0 and both break, even though the inner key is
    // unchanged. With no difference the result is the number of groups.
    for (size_t g = 0; g < a.size() && g < b.size(); ++g)
        if (a[g] != b[g])
            return int(g);
    return int(m_groupRefs.size());
}

// Goes through all rows once before printing to fill the look-ahead totals. It leaves the pipeline
// at its end, so the caller must rewind. Occurrences are counted exactly as processRecord() will
// count them; if the two differed, headers would show another group's total.
void Generator::prescan()
{
    bool any = false;
    for (auto &s : m_calcs) {
        s.ahead.clear();
        if (s.calc->lookAhead) {
            // A report-wide total needs its accumulator before the first row, so that it has a
            // value even when there are no rows.
            any = true;
            if (s.groupLevel < 0)
                s.ahead.emplace_back(s.calc->calc);
        }
    }
    if (!any || !m_master)
        return;
    m_master->first();
    std::vector<QString> prev;
    std::vector<int> occ(m_groupRefs.size(), -1);
    bool first = true;
    while (advance()) {
        const auto k = keys();
        const int level = first ? 0 : breakLevel(prev, k);
        // For a group-level total over keys A, A, B, the first row creates entry 0, the second
        // adds to it, and the third creates entry 1.
        for (size_t g = size_t(level); g < m_groupRefs.size(); ++g) {
            ++occ[g];
            for (auto &s : m_calcs)
                if (s.calc->lookAhead && s.groupLevel == int(g))
                    s.ahead.emplace_back(s.calc->calc);
        }
        for (auto &s : m_calcs) {
            if (!s.calc->lookAhead)
                continue;
            const int idx = s.groupLevel < 0 ? 0 : occ[size_t(s.groupLevel)];
            if (idx >= 0 && idx < int(s.ahead.size()))
                s.ahead[size_t(idx)].add(value(s.field));
        }
        prev = k;
        first = false;
        m_master->next();
    }
}

void Generator::push(std::deque<QueueItem> &out, Block b)
{
    QueueItem q;
    q.type = QueueItem::Type::Block;
    q.block = std::move(b);
    out.push_back(std::move(q));
}

// Does one small unit of work and may add nothing to the queue while still returning true, for
// example when a band is hidden. Callers must loop on the return value and not on the queue's
// growth.
bool Generator::step(std::deque<QueueItem> &out)
{
    switch (m_state) {
    case State::Start:
        // Has to come before the rewind and before the title, which may itself show a look-ahead
        // total.
        prescan();
        if (m_master)
            m_master->first();
        if (Band *t = m_layout.band(BandKind::Title)) {
            if (auto b = evaluate(*t)) {
                b->kind = BandKind::Title;
                push(out, std::move(*b));
            }
        }
        m_state = State::Records;
        return true;
    case State::Records:
        // Cancelling goes straight to the end: open groups get no footers and the summary is
        // skipped.
        if (m_run.cancelled && *m_run.cancelled) {
            m_state = State::Done;
            return false;
        }
        if (!advance()) {
            m_state = State::Finish;
            return true;
        }
        processRecord(out);
        return true;
    case State::Finish:
        // Without rows no group was ever opened, so there is nothing to close.
        if (m_records > 0)
            closeGroups(0, out);
        if (Band *s = m_layout.band(BandKind::Summary)) {
            // The pipeline is past its end here; the summary reads the fields of the last row.
            m_useSnapshot = true;
            auto b = evaluate(*s);
            m_useSnapshot = false;
            if (b) {
                b->kind = BandKind::Summary;
                push(out, std::move(*b));
            }
        }
        m_state = State::Done;
        return true;
    case State::Done:
        break;
    }
    return false;
}

std::vector<Block> Generator::runAll()
{
    std::deque<QueueItem> queue;
    while (step(queue)) {
    }
    std::vector<Block> blocks;
    // Group markers are dropped and the host ignores page-break flags: inside a band a sub-report
    // is simply a stack of blocks.
    for (auto &q : queue)
        if (q.type == QueueItem::Type::Block)
            blocks.push_back(std::move(q.block));
    return blocks;
}

// The order of the steps fixes what each band shows. Old groups close before the new row is added,
// so their footers exclude it; new headers come before it as well; the detail comes after, so a
// running total printed in it includes its own row.
void Generator::processRecord(std::deque<QueueItem> &out)
{
    const auto k = keys();
    const int groups = int(m_groupRefs.size());
    // The first row counts as a break at the outermost level, so every group opens.
    const int level = m_records == 0 ? 0 : breakLevel(m_prevKeys, k);
    if (m_records > 0 && level < groups)
        closeGroups(level, out);
    for (int g = level; g < groups; ++g)
        openGroup(g, out);

    for (auto &s : m_calcs)
        s.acc.add(value(s.field));
    std::vector<std::pair<int, QVariant>> contributions;
    if (!m_child) {
        contributions.reserve(m_pageRefs.size());
        // The values are copied now because the row is placed later, possibly after the generator
        // has moved on several rows; the paginator adds them to the page where the row lands.
        for (size_t i = 0; i < m_pageRefs.size(); ++i)
            contributions.emplace_back(int(i), value(m_pageRefs[i]));
    }

    std::optional<Block> detail;
    if (Band *d = m_layout.band(BandKind::Detail))
        detail = evaluate(*d);
    if (detail) {
        detail->kind = BandKind::Detail;
        detail->contributions = std::move(contributions);
        push(out, std::move(*detail));
    } else if (!contributions.empty()) {
        // A hidden detail still has to count in the page totals, so an empty block of zero height
        // carries its values.
        Block b;
        b.contributions = std::move(contributions);
        push(out, std::move(b));
    }

    if (m_master) {
        // Must be taken before moveNext(), as the footers of this row's groups are evaluated only
        // when the following row has been seen.
        const int n = int(m_master->fieldNames().size());
        m_snapshot.resize(n);
        for (int i = 0; i < n; ++i)
            m_snapshot[i] = m_master->value(i);
    }
    m_prevKeys = k;
    ++m_records;
    moveNext();
}

void Generator::openGroup(int g, std::deque<QueueItem> &out)
{
    Group &group = m_layout.groups[size_t(g)];
    ++m_occurrence[size_t(g)];
    // Resetting happens on opening and not on closing, so the group's footer can still read the
    // finished total.
    for (auto &s : m_calcs)
        if (s.groupLevel == g)
            s.acc.reset();
    // Queued ahead of the header so that a keep-together measurement includes the header's height.
    QueueItem begin;
    begin.type = QueueItem::Type::GroupBegin;
    begin.level = g;
    begin.keepTogether = group.keepTogether;
    out.push_back(std::move(begin));

    std::optional<Block> header = evaluate(group.header);
    // A hidden header must still be able to start a new page, so an empty block carries the flag.
    if (!header && group.newPage)
        header = Block();
    if (header) {
        header->kind = BandKind::GroupHeader;
        header->groupLevel = g;
        header->keepWithNext = header->height > 0;
        header->reprint = group.reprintHeader && header->height > 0;
        // The first occurrence does not break, or the report would leave its title alone on a
        // page.
        header->newPageBefore = group.newPage && m_occurrence[size_t(g)] > 0;
        push(out, std::move(*header));
    }
}

void Generator::closeGroups(int level, std::deque<QueueItem> &out)
{
    m_useSnapshot = true;
    // Inner groups close first. Each end marker follows its footer, so if the footer moves to a
    // new page the group's header is still repeated above it.
    for (int g = int(m_groupRefs.size()) - 1; g >= level; --g) {
        if (auto footer = evaluate(m_layout.groups[size_t(g)].footer)) {
            footer->kind = BandKind::GroupFooter;
            footer->groupLevel = g;
            push(out, std::move(*footer));
        }
        QueueItem end;
        end.type = QueueItem::Type::GroupEnd;
        end.level = g;
        out.push_back(std::move(end));
    }
    m_useSnapshot = false;
}

// ------------------------------------------------------------ band layout

std::optional<Block> Generator::evaluate(Band &band)
{
    BandScope scope(*this, band);
    PrintContext ctx(scope);
    // The handler runs before visibility is tested because it may change it, and before layout
    // because it may change texts and sizes.
    m_run.runHandlers(&band, band.name, band.beforePrint, ctx);
    if (!band.visible)
        return std::nullopt;

    std::vector<Piece> pieces;
    pieces.reserve(band.components.size());
    collect(band.components, pieces, ctx);

    // Elements below a stretching one (and beside it) move down by its growth.
    bool anyGrowth = false;
    for (const auto &p : pieces)
        anyGrowth = anyGrowth || (p.stretcher && p.grown > p.height);
    Unit growth = 0;
    if (anyGrowth) {
        std::vector<size_t> order(pieces.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        // Sorted from top to bottom so that every element's own shift is final before it is used
        // to push those below it. Equal tops keep their design order.
        std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return pieces[a].top < pieces[b].top; });
        std::vector<size_t> growers;
        for (size_t i : order) {
            Piece &p = pieces[i];
            for (size_t gi : growers) {
                const Piece &s = pieces[gi];
                // Only elements wholly below the designed box and overlapping it sideways are
                // pushed. A memo at 0, 400 high and grown to 1000, moves a label at 500 down to
                // 1100. Stacked growth adds up through the upper one's shift, while growth side by
                // side counts once, at the larger value.
                if (s.top + s.height <= p.top && s.left < p.right && p.left < s.right)
                    p.shift = std::max(p.shift, s.shift + s.grown - s.height);
            }
            if (p.stretcher && p.grown > p.height)
                growers.push_back(i);
        }
    }
    for (const auto &p : pieces)
        growth = std::max(growth, p.shift + p.grown - p.height);
    // The band grows by the largest displacement of any bottom edge, which keeps the designed
    // space below the elements: a 600 band around a memo grown from 400 to 1000 becomes 1200.
    const Unit height = band.height + std::max<Unit>(0, growth);

    Block block;
    block.kind = band.kind;
    block.height = height;
    // Only a band that stretched may split across pages; a band of fixed
    // height moves whole to the next page.
    block.splittable = !band.keepTogether && anyGrowth;
    for (size_t i = 0; i < pieces.size(); ++i) {
        Piece &p = pieces[i];
        if (p.c->kind == ComponentKind::Region) {
            // A region's frame must reach around its children after they have grown and shifted,
            // so it is built here from the pieces that follow it, up to regionEnd.
            Unit regionBottom = p.top + p.shift + p.height;
            for (size_t j = i + 1; j < p.regionEnd; ++j)
                regionBottom = std::max(regionBottom, pieces[j].top + pieces[j].shift + pieces[j].grown);
            frameItems(p, *p.c, regionBottom - (p.top + p.shift));
        } else if (p.deferred) {
            deferredPiece(p, height);
        }
        const Unit dy = p.top + p.shift;
        moveItems(p.hard, dy, block.items);
        moveItems(p.soft, dy, block.soft);
        for (const auto &s : p.atoms)
            block.atoms.push_back({s.top + dy, s.bottom + dy});
    }
    return block;
}

void Generator::collect(std::vector<Component> &list, std::vector<Piece> &pieces, PrintContext &ctx)
{
    for (Component &c : list) {
        // Handlers run for hidden elements too, since one may make its element visible. The
        // children of a region that stays hidden are skipped, handlers included.
        m_run.runHandlers(&c, c.name, c.beforePrint, ctx);
        if (!c.visible)
            continue;
        if (c.kind == ComponentKind::Region) {
            // Remembered as an index because adding the children can reallocate the vector.
            const size_t at = pieces.size();
            Piece frame;
            frame.c = &c;
            frame.top = c.top;
            frame.height = frame.grown = c.height;
            frame.left = m_originX + c.left;
            frame.right = frame.left + c.width;
            pieces.push_back(std::move(frame));
            collect(c.children, pieces, ctx);
            pieces[at].regionEnd = pieces.size();
            continue;
        }
        pieces.push_back(makePiece(c));
    }
}

QString Generator::textOf(const Component &c) const
{
    switch (c.kind) {
    case ComponentKind::Label:
        return c.text;
    case ComponentKind::DbText: {
        QVariant v = value(resolve(c));
        // Only an absent value is replaced, and it then goes through the same display format as a
        // real zero.
        if ((!v.isValid() || v.isNull()) && c.nullAsZero)
            v = QVariant::fromValue(Decimal());
        return formatValue(v, c.displayFormat);
    }
    case ComponentKind::Memo: {
        if (c.field.isEmpty())
            return c.text;
        const QVariant v = value(resolve(c));
        // Text stored as raw bytes is decoded as UTF-8, and the display format does not apply to
        // it.
        if (v.metaType().id() == QMetaType::QByteArray)
            return QString::fromUtf8(v.toByteArray());
        return formatValue(v, c.displayFormat);
    }
    case ComponentKind::Calc:
        return formatValue(calcValue(c), c.displayFormat);
    case ComponentKind::Variable:
        return formatValue(c.value, c.displayFormat);
    case ComponentKind::SystemVariable: {
        const QDateTime now = kvo::clock().now();
        switch (c.systemVariable) {
        case SystemVariableKind::Date:
            return formatDateTime(now, c.displayFormat.isEmpty() ? u"dd/mm/yyyy" : QStringView(c.displayFormat));
        case SystemVariableKind::Time:
            return formatDateTime(now, c.displayFormat.isEmpty() ? u"hh:nn" : QStringView(c.displayFormat));
        case SystemVariableKind::DateTime:
            return formatDateTime(now, c.displayFormat.isEmpty() ? u"dd/mm/yyyy hh:nn" : QStringView(c.displayFormat));
        default:
            // The page number kinds return their format; textPiece() stores it in a deferred item,
            // to be resolved when the page closes.
            return c.displayFormat;
        }
    }
    default:
        return {};
    }
}

Generator::Piece Generator::makePiece(Component &c)
{
    Piece p;
    p.c = &c;
    p.top = c.top;
    p.height = p.grown = c.height;
    p.left = m_originX + c.left;
    p.right = p.left + c.width;
    switch (c.kind) {
    case ComponentKind::Label:
    case ComponentKind::DbText:
    case ComponentKind::Memo:
    case ComponentKind::Calc:
    case ComponentKind::Variable:
        textPiece(p, c, textOf(c), PageItem::Deferred::None);
        break;
    case ComponentKind::SystemVariable: {
        PageItem::Deferred d = PageItem::Deferred::None;
        if (c.systemVariable == SystemVariableKind::PageNumber)
            d = PageItem::Deferred::PageNumber;
        else if (c.systemVariable == SystemVariableKind::PageCount)
            d = PageItem::Deferred::PageCount;
        else if (c.systemVariable == SystemVariableKind::PageSetDescription)
            d = PageItem::Deferred::PageSetDescription;
        textPiece(p, c, textOf(c), d);
        break;
    }
    case ComponentKind::Image:
        imagePiece(p, c);
        break;
    case ComponentKind::Line:
    case ComponentKind::Shape:
        // A line or shape may reach to the bottom of its band, whose height is not known yet, so
        // only its box is recorded now.
        p.deferred = true;
        break;
    case ComponentKind::SubReport:
        subReportPiece(p, c);
        break;
    case ComponentKind::Region:
        break;
    }
    return p;
}

// Builds fill and borders relative to the piece's top. Horizontal borders are hard items, so each
// stays on one side of a page break; the fill and vertical borders are soft and continue on both
// sides of it.
void Generator::frameItems(Piece &p, const Component &c, Unit height)
{
    const Unit x = m_originX + c.left;
    const bool fill = c.kind == ComponentKind::Region ? c.fillColor.isValid() : c.background.isValid();
    const QColor fillColor = c.kind == ComponentKind::Region ? c.fillColor : c.background;
    if (fill) {
        PageItem r;
        r.kind = PageItem::Kind::Rect;
        r.rect = QRect(x, 0, c.width, height);
        r.fill = fillColor;
        r.penWidth = 0;
        p.soft.push_back(std::move(r));
    }
    if (c.borders == NoBorder)
        return;
    auto line = [&](int x1, int y1, int w, int h) {
        PageItem l;
        l.kind = PageItem::Kind::Line;
        l.rect = QRect(x1, y1, w, h);
        l.color = c.penColor;
        l.penWidth = c.penWidth;
        l.penStyle = c.penStyle;
        if (h == 0)
            p.hard.push_back(std::move(l));
        else
            p.soft.push_back(std::move(l));
    };
    if (c.borders & BorderTop)
        line(x, 0, c.width, 0);
    if (c.borders & BorderBottom)
        line(x, height, c.width, 0);
    if (c.borders & BorderLeft)
        line(x, 0, 0, height);
    if (c.borders & BorderRight)
        line(x + c.width, 0, 0, height);
}

void Generator::textPiece(Piece &p, const Component &c, const QString &text, PageItem::Deferred deferred)
{
    const FontInfo &fi = fontInfo(c.font);
    // Keeps the division below from failing on a font that reports no height.
    const Unit lh = std::max<Unit>(1, fi.lineHeight);
    QStringList lines;
    // The final text is not known until the page closes, so it cannot be wrapped or measured: it
    // is given one line whatever its format.
    if (deferred != PageItem::Deferred::None)
        lines << text;
    else if (!text.isEmpty())
        lines = (c.kind == ComponentKind::Memo || c.wordWrap) ? wrapText(text, fi.font, c.width) : splitLines(text);
    const bool stretching = c.isStretching();
    const Unit content = Unit(lines.size()) * lh;
    // Five lines of 350 make a stretching box of 1000 grow to 1750. The same text in a fixed box
    // keeps 1000 / 350 = 2 lines, and a box lower than a line still shows one.
    if (stretching) {
        p.grown = std::max(c.height, content);
        p.stretcher = true;
    } else {
        const qsizetype maxLines = std::max<Unit>(1, c.height / lh);
        if (lines.size() > maxLines)
            lines = lines.mid(0, maxLines);
    }
    Unit voff = 0;
    if (!stretching) {
        // Limited to the box height so that the offset cannot become negative. Two lines of 350 in
        // a box of 1000 use 700, giving an offset of 150 when centred and 300 at the bottom.
        const Unit used = std::min(Unit(lines.size()) * lh, c.height);
        if (c.vAlign == VAlign::Center)
            voff = (c.height - used) / 2;
        else if (c.vAlign == VAlign::Bottom)
            voff = c.height - used;
    }
    frameItems(p, c, p.grown);
    const Unit x = m_originX + c.left;
    const int flags = hFlag(c.hAlign) | Qt::AlignTop;
    // Each line is an item of its own, which is what lets a long text break between two pages
    // without cutting a line.
    for (qsizetype i = 0; i < lines.size(); ++i) {
        PageItem t;
        t.kind = PageItem::Kind::Text;
        t.deferred = deferred;
        t.rect = QRect(x, voff + Unit(i) * lh, c.width, lh);
        t.text = lines[i];
        t.font = fi.font;
        t.color = c.textColor;
        t.flags = flags;
        p.hard.push_back(std::move(t));
    }
}

void Generator::imagePiece(Piece &p, const Component &c)
{
    QImage img;
    if (c.field.isEmpty()) {
        img = m_run.image(c.imageData);
    } else {
        const QVariant v = value(resolve(c));
        if (v.metaType().id() == QMetaType::QImage)
            img = v.value<QImage>();
        else
            img = m_run.image(v.toByteArray());
    }
    // An empty blob or unreadable data prints nothing, and the element still keeps its place in
    // the band.
    if (img.isNull() || c.width <= 0 || c.height <= 0)
        return;
    const Unit x = m_originX + c.left;
    QRect r(x, 0, c.width, c.height);
    if (!c.stretchImage || c.keepAspect) {
        QSizeF size;
        if (c.stretchImage) {
            size = QSizeF(img.size()).scaled(QSizeF(c.width, c.height), Qt::KeepAspectRatio);
        } else {
            // Images that state no density are taken as 3780 dots per metre. With 100000 units to
            // a metre, 378 pixels then measure 10000 units, or 100 mm. Each side is limited to the
            // box separately.
            const double dpmX = img.dotsPerMeterX() > 0 ? img.dotsPerMeterX() : 3780;
            const double dpmY = img.dotsPerMeterY() > 0 ? img.dotsPerMeterY() : 3780;
            size = QSizeF(std::min<double>(c.width, img.width() * 100000.0 / dpmX),
                          std::min<double>(c.height, img.height() * 100000.0 / dpmY));
        }
        const int w = int(size.width());
        const int h = int(size.height());
        // A fitted image is centred, one at natural size sits at the top left. A 200 x 100 image
        // fitted into a 1000 x 1000 box becomes 1000 x 500 with 250 above it.
        r = c.stretchImage ? QRect(x + (c.width - w) / 2, (c.height - h) / 2, w, h) : QRect(x, 0, w, h);
    }
    PageItem item;
    item.kind = PageItem::Kind::Image;
    item.rect = r;
    item.image = img;
    p.hard.push_back(std::move(item));
}

void Generator::deferredPiece(Piece &p, Unit bandHeight)
{
    const Component &c = *p.c;
    // Measured from the element's shifted position, so that it ends at the band's bottom and not
    // beyond; it is 0 if the element starts below that.
    const Unit h = c.parentHeight ? std::max<Unit>(0, bandHeight - (p.top + p.shift)) : c.height;
    const Unit x = m_originX + c.left;
    if (c.kind == ComponentKind::Shape) {
        PageItem s;
        s.kind = c.shape == ShapeKind::Ellipse     ? PageItem::Kind::Ellipse
                 : c.shape == ShapeKind::RoundRect ? PageItem::Kind::RoundRect
                                                   : PageItem::Kind::Rect;
        s.rect = QRect(x, 0, c.width, h);
        s.color = c.penColor;
        s.penWidth = c.penWidth;
        s.penStyle = c.penStyle;
        s.fill = c.fillColor;
        p.soft.push_back(std::move(s));
        return;
    }
    // Distance between the two strokes of a double line: 40 for a pen of 20, and never less than
    // 30 so that thin pens stay apart. The second stroke goes towards the inside of the box.
    const Unit gap = std::max<Unit>(30, 2 * c.penWidth);
    auto add = [&](QRect r) {
        PageItem l;
        l.kind = PageItem::Kind::Line;
        l.rect = r;
        l.color = c.penColor;
        l.penWidth = c.penWidth;
        l.penStyle = c.penStyle;
        // A horizontal line must not be lost or doubled at a page break, so it is a hard item; a
        // vertical one is clipped and continues on the next page.
        if (r.height() == 0)
            p.hard.push_back(std::move(l));
        else
            p.soft.push_back(std::move(l));
    };
    switch (c.linePosition) {
    case LinePosition::Top:
        add(QRect(x, 0, c.width, 0));
        if (c.doubleLine)
            add(QRect(x, gap, c.width, 0));
        break;
    case LinePosition::Bottom:
        add(QRect(x, h, c.width, 0));
        if (c.doubleLine)
            add(QRect(x, std::max<Unit>(0, h - gap), c.width, 0));
        break;
    case LinePosition::Left:
        add(QRect(x, 0, 0, h));
        if (c.doubleLine)
            add(QRect(x + gap, 0, 0, h));
        break;
    case LinePosition::Right:
        add(QRect(x + c.width, 0, 0, h));
        if (c.doubleLine)
            add(QRect(x + c.width - gap, 0, 0, h));
        break;
    }
}

// Runs the sub-report completely, within the row of the outer band, and stacks its blocks into
// this one piece. The result counts as stretching, so elements below move down and the outer band
// may split.
void Generator::subReportPiece(Piece &p, Component &c)
{
    p.stretcher = true;
    if (!c.subReport)
        return;
    // A pipeline named on the element takes precedence over the one in the sub-report's layout.
    Pipeline *pipe = m_run.report.pipeline(c.pipeline.isEmpty() ? c.subReport->masterPipeline : c.pipeline);
    // Gets the absolute left edge, so its items already have page coordinates sideways and need
    // moving only vertically.
    Generator child(m_run, *c.subReport, pipe, m_originX + c.left, c.width, this);
    // The link applies only when both fields are named; the master's value is read through this
    // generator, so in a footer it is the last processed row's.
    if (pipe && !c.masterLinkField.isEmpty() && !c.detailLinkField.isEmpty())
        child.setLink(valueKey(fieldValue(QString(), c.masterLinkField)), pipe->fieldIndex(c.detailLinkField));
    Unit y = 0;
    for (Block &b : child.runAll()) {
        moveItems(b.items, y, p.hard);
        moveItems(b.soft, y, p.soft);
        for (const auto &s : b.atoms)
            p.atoms.push_back({s.top + y, s.bottom + y});
        // A band that must stay whole would lose that property once merged, so its full extent is
        // recorded as an atom; page breaks then fall between such bands.
        if (!b.splittable)
            p.atoms.push_back({y, y + b.height});
        y += b.height;
    }
    p.grown = std::max(c.height, y);
}

// ------------------------------------------------------------ paginator

QVariant Paginator::pageCalcValue(int i, const Component &c) const
{
    const PageCalc &pc = m_run.pageCalcs[size_t(i)];
    // Before a page has opened nothing has been carried, and the value of an empty accumulator is
    // used.
    if (c.carried)
        return pc.carried.isValid() ? pc.carried : Accumulator(c.calc).value();
    if (c.reset == ResetScope::Page)
        return pc.page.value();
    return pc.running.value();
}

bool Paginator::fill(size_t n)
{
    // Repeats because a step may queue nothing or several entries. Looking ahead runs handlers and
    // moves the pipelines, so callers should ask for no more than they need.
    while (m_queue.size() < n && !m_genDone) {
        if (!m_gen.step(m_queue))
            m_genDone = true;
    }
    return m_queue.size() >= n;
}

bool Paginator::fetch(QueueItem &item)
{
    if (!fill(1))
        return false;
    item = std::move(m_queue.front());
    m_queue.pop_front();
    return true;
}

bool Paginator::nextPage(Page &out)
{
    if (m_blankPage) {
        if (m_finished)
            return false;
        m_finished = true;
        // A report set to give a blank page gets just that: one page without headers, footers or
        // any other item.
        const PageSetup &ps = m_run.layout.page;
        out = Page{1, ps.pageWidth(), ps.pageHeight(), {}};
        m_pageNo = 1;
        return true;
    }
    while (m_ready.empty()) {
        if (m_finished || (m_run.cancelled && *m_run.cancelled))
            return false;
        QueueItem item;
        if (!fetch(item)) {
            // A report that produced no blocks still yields one page, with its header and footer.
            if (!m_open && m_pageNo == 0)
                openPage(false);
            if (m_open)
                closePage();
            m_finished = true;
            continue;
        }
        handle(std::move(item));
    }
    out = std::move(m_ready.front());
    m_ready.pop_front();
    return true;
}

void Paginator::handle(QueueItem &&item)
{
    switch (item.type) {
    case QueueItem::Type::GroupBegin:
        if (item.keepTogether)
            keepTogether(item.level);
        break;
    case QueueItem::Type::GroupEnd:
        // Removes the closed level and everything inside it, so later pages no longer repeat those
        // headers.
        m_reprint.erase(m_reprint.lower_bound(item.level), m_reprint.end());
        break;
    case QueueItem::Type::Block:
        place(std::move(item.block));
        break;
    }
}

void Paginator::keepTogether(int level)
{
    // At the top of a body there is nothing to gain from moving on.
    if (!m_open || m_bodyBlocks == 0)
        return;
    Unit total = 0;
    // Generates ahead to the end of this group, inner groups included, and sums the block heights.
    // With the body at 3000-19000 and 15000 reached, a group of 5000 does not fit but would on a
    // fresh page, so the page closes; place() opens the next one.
    for (size_t i = 0; fill(i + 1); ++i) {
        const QueueItem &q = m_queue[i];
        if (q.type == QueueItem::Type::GroupEnd && q.level == level)
            break;
        if (q.type == QueueItem::Type::Block)
            total += q.block.height;
    }
    // A group taller than a whole page cannot be kept together: it starts here.
    if (m_y + total > m_bodyBottom && total <= m_bodyBottom - m_bodyTop)
        closePage();
}

// Expects `first` to be already out of the queue. It adds any headers directly following and the
// smallest part of the next band that can be printed, which is the least that must stay together.
Unit Paginator::chainHeight(const Block &first)
{
    Unit total = first.height;
    for (size_t i = 0; fill(i + 1); ++i) {
        const QueueItem &q = m_queue[i];
        if (q.type != QueueItem::Type::Block)
            continue;
        if (q.block.keepWithNext) {
            total += q.block.height;
            continue;
        }
        total += firstPiece(q.block);
        break;
    }
    return total;
}

void Paginator::place(Block b)
{
    // Closing without opening is enough, as the next statement opens a page whenever there is
    // none.
    if (b.newPageBefore && m_open && m_bodyBlocks > 0)
        closePage();
    if (!m_open)
        openPage(b.kind == BandKind::Title);
    // A group header never stays alone at the foot of a page.
    if (b.keepWithNext && m_bodyBlocks > 0) {
        const Unit chain = chainHeight(b);
        // A chain taller than an empty page is not moved, since it would not fit there either.
        if (m_y + chain > m_bodyBottom && chain <= m_bodyBottom - m_bodyTop) {
            closePage();
            openPage(false);
        }
    }
    // Each turn finishes the block, prints a part of it, or moves to an empty page. On an empty
    // page a cut is forced if need be, so the block always gets shorter.
    for (;;) {
        const Unit avail = m_bodyBottom - m_y;
        if (b.height <= avail) {
            put(b, true);
            return;
        }
        // With 500 left and lines of 350, the cut at 500 would go through the second line, so it
        // moves up to 350: one line prints here and the rest continues on the next page.
        Unit cut = validCut(b, avail);
        if (cut <= 0 && m_bodyBlocks > 0) {
            closePage();
            openPage(false);
            continue;
        }
        if (cut <= 0) {
            // Not even the first part fits on an empty page: cut it where the
            // page ends, or print it whole when the page has no room at all.
            if (avail <= 0) {
                put(b, true);
                return;
            }
            cut = avail;
        }
        Block head = split(b, cut);
        put(head, true);
        // What is left may be only the band's bottom space: that does not
        // open a page of its own.
        if (b.items.empty() && b.atoms.empty())
            return;
        closePage();
        openPage(false);
    }
}

void Paginator::put(Block &b, bool body)
{
    const Unit y = m_y;
    // The copy is taken before the items are moved out below. It carries neither contributions nor
    // the reprint flag, so repeating it adds nothing to the totals.
    if (b.reprint && b.groupLevel >= 0) {
        Block copy;
        copy.kind = b.kind;
        copy.groupLevel = b.groupLevel;
        copy.height = b.height;
        copy.items = b.items;
        copy.soft = b.soft;
        copy.atoms = b.atoms;
        copy.splittable = b.splittable;
        m_reprint[b.groupLevel] = std::move(copy);
    }
    // The counting pass skips only the drawing. Heights, totals and page breaks are worked out as
    // in the drawing pass, which the page count depends on.
    if (!m_run.counting) {
        // Soft items go first, so fills and frames lie beneath the text.
        moveItems(b.soft, y, m_page.items);
        moveItems(b.items, y, m_page.items);
    }
    for (const auto &[i, v] : b.contributions) {
        m_run.pageCalcs[size_t(i)].page.add(v);
        m_run.pageCalcs[size_t(i)].running.add(v);
    }
    b.contributions.clear();
    if (body && b.height > 0)
        ++m_bodyBlocks;
    m_y += b.height;
    // On the first page the column header waits for the title and is printed under it. The flag is
    // cleared before the call, which comes back through put().
    if (b.kind == BandKind::Title && m_columnHeaderPending) {
        m_columnHeaderPending = false;
        placeColumnHeader();
    }
}

void Paginator::placeColumnHeader()
{
    if (Band *ch = m_run.layout.band(BandKind::ColumnHeader)) {
        if (auto b = m_gen.evaluate(*ch)) {
            b->kind = BandKind::ColumnHeader;
            put(*b, false);
        }
    }
}

void Paginator::openPage(bool titleNext)
{
    const PageSetup &ps = m_run.layout.page;
    // Numbered before any band is evaluated, so that handlers of the page header see the new page.
    ++m_pageNo;
    m_page = Page{m_pageNo, ps.pageWidth(), ps.pageHeight(), {}};
    m_open = true;
    m_bodyBlocks = 0;
    for (auto &pc : m_run.pageCalcs) {
        // Taken before the page header is evaluated, because that is where a total carried forward
        // is usually shown.
        pc.carried = pc.running.value();
        pc.page.reset();
    }
    m_y = ps.marginTop;
    const Band *footer = m_run.layout.band(BandKind::PageFooter);
    // The room is reserved from the footer's height and visibility as they stand now; its handlers
    // run only when the page closes.
    m_footerReserve = footer && footer->visible ? footer->height : 0;
    m_bodyBottom = ps.pageHeight() - ps.marginBottom - m_footerReserve;
    if (Band *ph = m_run.layout.band(BandKind::PageHeader)) {
        if (auto b = m_gen.evaluate(*ph)) {
            b->kind = BandKind::PageHeader;
            put(*b, false);
        }
    }
    m_columnHeaderPending = m_pageNo == 1 && titleNext;
    if (!m_columnHeaderPending)
        placeColumnHeader();
    if (m_pageNo > 1) {
        for (auto &[level, blk] : m_reprint) {
            Block copy = blk;
            // Without this, put() would write to m_reprint while it is being iterated.
            copy.reprint = false;
            put(copy, false);
        }
    }
    // Set last, after everything repeated at the top, so that the fit tests compare against the
    // room really left for the body.
    m_bodyTop = m_y;
}

void Paginator::closePage()
{
    const PageSetup &ps = m_run.layout.page;
    if (Band *pf = m_run.layout.band(BandKind::PageFooter)) {
        // Evaluated at closing, when every row of the page has been added to its totals.
        if (auto b = m_gen.evaluate(*pf)) {
            b->kind = BandKind::PageFooter;
            // Anchored to the bottom margin. If the footer grew beyond the reserve it starts
            // higher: on a page of 21000 with a margin of 635, a footer of 800 starts at 19565
            // even if only 500 was reserved.
            m_y = ps.pageHeight() - ps.marginBottom - std::max(m_footerReserve, b->height);
            put(*b, false);
        }
    }
    if (!m_run.counting) {
        // Items keep their place and only get their text, so a long page number cannot change the
        // layout.
        for (auto &it : m_page.items)
            if (it.deferred != PageItem::Deferred::None) {
                it.text = deferredText(it, m_page.number, m_run.pageCount);
                it.deferred = PageItem::Deferred::None;
            }
    }
    // Queued in the counting pass as well, without items, since the caller advances page by page
    // there too.
    m_ready.push_back(std::move(m_page));
    m_page = Page();
    m_open = false;
}

} // namespace detail

// ------------------------------------------------------------ renderer

ReportRenderer::ReportRenderer(Report &report)
    : m_report(report)
    , m_twoPass(report.needsPageCount())
{}

// Defined here, where Run is a complete type, as destroying the pointer to it requires.
ReportRenderer::~ReportRenderer() = default;

bool ReportRenderer::nextPage(Page &page)
{
    if (m_cancelled)
        return false;
    // The work starts at the first request, not at construction.
    if (!m_started) {
        m_started = true;
        if (m_twoPass) {
            // Confined to this block so that the counting run is gone before the drawing run is
            // created.
            detail::Run counting(m_report, 1, 0, true, &m_cancelled);
            Page scratch;
            while (counting.nextPage(scratch)) {
            }
            // A count from an interrupted pass would be too low to print.
            if (m_cancelled)
                return false;
            m_knownCount = counting.pagesMade();
        }
        m_run = std::make_unique<detail::Run>(m_report, m_twoPass ? 2 : 1, m_knownCount, false, &m_cancelled);
    }
    // There is no run to ask if counting was interrupted.
    if (!m_run || !m_run->nextPage(page))
        return false;
    ++m_done;
    return true;
}

std::vector<Page> ReportRenderer::renderAll(Report &report)
{
    ReportRenderer r(report);
    std::vector<Page> pages;
    Page p;
    // Reusing the moved-from page is fine, because each successful call assigns it a complete new
    // value.
    while (r.nextPage(p))
        pages.push_back(std::move(p));
    return pages;
}

} // namespace kvo::report
