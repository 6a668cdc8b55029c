/*
 * Converts a ReportLayout to XML and back, and loads or saves it as a file. Writer and Reader walk
 * the same tree of page, bands, groups, components and sub-reports and share the name tables, so a
 * new property needs a line in both. Writer leaves out many values equal to their default and
 * Reader puts that default back. readLayout checks the size and the first character before
 * parsing, and failures come back as a status and a text in LayoutReadResult. Unknown elements are
 * skipped and unusable values replaced, but an XML error, an unsupported version or too deep
 * nesting yields no layout.
 */
#include "reports/engine/LayoutXml.h"

#include "core/platform/ArquivoSeguro.h"

#include <QDir>
#include <QFile>
#include <QLocale>
#include <QScopeGuard>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

#include <array>
#include <cerrno>
#include <utility>

namespace kvo::report {

namespace {

// Written to the root and the highest version read() accepts; lower ones down to 1 stay readable
// when this is raised.
constexpr int FormatVersion = 1;
constexpr QStringView RootElement = u"kvoReport";

// Pairs an enum with its XML names, for writing and reading alike. The names live in stored
// layouts: after a rename, old files no longer match and fall back to a default or lose the
// element.
template <typename E, size_t N> using NameTable = std::array<std::pair<E, QStringView>, N>;

constexpr NameTable<BandKind, 8> BandNames{{{BandKind::Title, u"title"},
                                            {BandKind::PageHeader, u"pageHeader"},
                                            {BandKind::ColumnHeader, u"columnHeader"},
                                            {BandKind::Detail, u"detail"},
                                            {BandKind::GroupHeader, u"groupHeader"},
                                            {BandKind::GroupFooter, u"groupFooter"},
                                            {BandKind::Summary, u"summary"},
                                            {BandKind::PageFooter, u"pageFooter"}}};

// These are element names, not attribute values: component() skips an element that is not listed
// here.
constexpr NameTable<ComponentKind, 11> ComponentNames{{{ComponentKind::Label, u"label"},
                                                       {ComponentKind::DbText, u"dbText"},
                                                       {ComponentKind::Memo, u"memo"},
                                                       {ComponentKind::Image, u"image"},
                                                       {ComponentKind::Line, u"line"},
                                                       {ComponentKind::Shape, u"shape"},
                                                       {ComponentKind::Region, u"region"},
                                                       {ComponentKind::Calc, u"calc"},
                                                       {ComponentKind::Variable, u"variable"},
                                                       {ComponentKind::SystemVariable, u"systemVariable"},
                                                       {ComponentKind::SubReport, u"subReport"}}};

constexpr NameTable<HAlign, 3> HAlignNames{
    {{HAlign::Left, u"left"}, {HAlign::Center, u"center"}, {HAlign::Right, u"right"}}};
constexpr NameTable<VAlign, 3> VAlignNames{
    {{VAlign::Top, u"top"}, {VAlign::Center, u"center"}, {VAlign::Bottom, u"bottom"}}};
constexpr NameTable<ShapeKind, 3> ShapeNames{
    {{ShapeKind::Rectangle, u"rectangle"}, {ShapeKind::RoundRect, u"roundRect"}, {ShapeKind::Ellipse, u"ellipse"}}};
constexpr NameTable<LinePosition, 4> LinePositionNames{{{LinePosition::Top, u"top"},
                                                        {LinePosition::Bottom, u"bottom"},
                                                        {LinePosition::Left, u"left"},
                                                        {LinePosition::Right, u"right"}}};
constexpr NameTable<PenStyle, 3> PenStyleNames{
    {{PenStyle::Solid, u"solid"}, {PenStyle::Dash, u"dash"}, {PenStyle::Dot, u"dot"}}};
constexpr NameTable<CalcKind, 5> CalcNames{{{CalcKind::Sum, u"sum"},
                                            {CalcKind::Count, u"count"},
                                            {CalcKind::Min, u"min"},
                                            {CalcKind::Max, u"max"},
                                            {CalcKind::Average, u"average"}}};
constexpr NameTable<ResetScope, 3> ResetNames{
    {{ResetScope::Report, u"report"}, {ResetScope::Page, u"page"}, {ResetScope::Group, u"group"}}};
constexpr NameTable<SystemVariableKind, 6> SystemVariableNames{
    {{SystemVariableKind::PageNumber, u"pageNumber"},
     {SystemVariableKind::PageCount, u"pageCount"},
     {SystemVariableKind::PageSetDescription, u"pageSetDescription"},
     {SystemVariableKind::Date, u"date"},
     {SystemVariableKind::Time, u"time"},
     {SystemVariableKind::DateTime, u"dateTime"}}};

// A value without a row is written under the first row's name and would be read back as that one,
// so a new enumerator needs its row.
template <typename E, size_t N> QString nameOf(const NameTable<E, N> &table, E value)
{
    for (const auto &[v, n] : table)
        if (v == value)
            return n.toString();
    return table[0].second.toString();
}

// Ignores case. An absent attribute arrives as an empty name, which no table holds, so it ends in
// the fallback like an unknown name does.
template <typename E, size_t N> E valueOf(const NameTable<E, N> &table, QStringView name, E fallback)
{
    for (const auto &[v, n] : table)
        if (n.compare(name, Qt::CaseInsensitive) == 0)
            return v;
    return fallback;
}

QString mmText(Unit u)
{
    QString t = QString::number(toMm(u), 'f', 2);
    while (t.endsWith(u'0'))
        t.chop(1);
    if (t.endsWith(u'.'))
        t.chop(1);
    return t;
}

// The alpha goes in front, as #aarrggbb, only when the colour is not opaque; QColor::fromString
// reads both forms.
QString colorText(const QColor &c)
{
    return c.alpha() == 255 ? c.name(QColor::HexRgb) : c.name(QColor::HexArgb);
}

// With no side set the text is empty and attr() then leaves the attribute out.
QString bordersText(unsigned b)
{
    QStringList parts;
    if (b & BorderLeft)
        parts << QStringLiteral("left");
    if (b & BorderTop)
        parts << QStringLiteral("top");
    if (b & BorderRight)
        parts << QStringLiteral("right");
    if (b & BorderBottom)
        parts << QStringLiteral("bottom");
    return parts.join(u' ');
}

// Unknown words are ignored and, unlike the name tables, case matters. "all" is accepted here
// although bordersText spells out the four sides.
unsigned bordersOf(QStringView text)
{
    unsigned b = NoBorder;
    for (auto part : text.split(u' ', Qt::SkipEmptyParts)) {
        if (part == u"left")
            b |= BorderLeft;
        else if (part == u"top")
            b |= BorderTop;
        else if (part == u"right")
            b |= BorderRight;
        else if (part == u"bottom")
            b |= BorderBottom;
        else if (part == u"all")
            b |= BorderAll;
    }
    return b;
}

// ---------------------------------------------------------------- writing

class Writer
{
public:
    // The stream writes straight into *out, which must outlive the Writer.
    explicit Writer(QByteArray *out)
        : m_xml(out)
    {
        m_xml.setAutoFormatting(true);
        m_xml.setAutoFormattingIndent(1);
    }

    void document(const ReportLayout &layout)
    {
        m_xml.writeStartDocument();
        m_xml.writeStartElement(RootElement.toString());
        // Written without a default check because read() refuses a root that has no version.
        m_xml.writeAttribute(QStringLiteral("version"), QString::number(FormatVersion));
        attr(u"name", layout.name);
        attr(u"masterPipeline", layout.masterPipeline);
        m_xml.writeStartElement(QStringLiteral("page"));
        m_xml.writeAttribute(QStringLiteral("paper"),
                             layout.page.paper == PaperSize::A4 ? QStringLiteral("A4") : QStringLiteral("Letter"));
        m_xml.writeAttribute(QStringLiteral("orientation"), layout.page.orientation == Orientation::Portrait
                                                                ? QStringLiteral("portrait")
                                                                : QStringLiteral("landscape"));
        m_xml.writeAttribute(QStringLiteral("marginLeft"), mmText(layout.page.marginLeft));
        m_xml.writeAttribute(QStringLiteral("marginTop"), mmText(layout.page.marginTop));
        m_xml.writeAttribute(QStringLiteral("marginRight"), mmText(layout.page.marginRight));
        m_xml.writeAttribute(QStringLiteral("marginBottom"), mmText(layout.page.marginBottom));
        m_xml.writeEndElement();
        body(layout);
        m_xml.writeEndElement();
        m_xml.writeEndDocument();
    }

private:
    // Leaving out an empty value loses nothing, since Reader::text() gives an empty string for a
    // missing attribute.
    void attr(QStringView name, const QString &value)
    {
        if (!value.isEmpty())
            m_xml.writeAttribute(name.toString(), value);
    }
    // "def" must be the same default that Reader passes to flag() for this name. If the two
    // differ, a value left out here comes back inverted.
    void attrBool(QStringView name, bool value, bool def)
    {
        if (value != def)
            m_xml.writeAttribute(name.toString(), value ? QStringLiteral("true") : QStringLiteral("false"));
    }

    // Shared by the report and its sub-reports. The page is not part of it, so a sub-report's page
    // setup is not stored.
    void body(const ReportLayout &layout)
    {
        for (const Band &b : layout.bands)
            band(b, QStringLiteral("band"));
        for (const Group &g : layout.groups) {
            m_xml.writeStartElement(QStringLiteral("group"));
            attr(u"name", g.name);
            attr(u"breakField", g.breakField);
            attrBool(u"newPage", g.newPage, false);
            attrBool(u"keepTogether", g.keepTogether, false);
            attrBool(u"reprintHeader", g.reprintHeader, false);
            band(g.header, QStringLiteral("header"));
            band(g.footer, QStringLiteral("footer"));
            m_xml.writeEndElement();
        }
    }

    void band(const Band &b, const QString &element)
    {
        m_xml.writeStartElement(element);
        // Only a plain band carries its kind; for "header" and "footer" the element name settles
        // it on reading.
        if (element == u"band")
            m_xml.writeAttribute(QStringLiteral("kind"), nameOf(BandNames, b.kind));
        attr(u"name", b.name);
        m_xml.writeAttribute(QStringLiteral("height"), mmText(b.height));
        attrBool(u"visible", b.visible, true);
        attrBool(u"keepTogether", b.keepTogether, false);
        attr(u"beforePrint", b.beforePrint);
        // The order in the file is the order in the band, as Reader appends each component it
        // finds.
        for (const Component &c : b.components)
            component(c);
        m_xml.writeEndElement();
    }

    // Writes one component and, by recursion, what is nested in it. The attributes have to come
    // before the font, image and child elements, because QXmlStreamWriter takes attributes only
    // right after the start tag.
    void component(const Component &c)
    {
        // The yardstick for what may be left out. Reader also starts from a fresh Component, so an
        // omitted value returns as its default. Changing a default in Component therefore changes
        // stored layouts that relied on it.
        static const Component def;
        m_xml.writeStartElement(nameOf(ComponentNames, c.kind));
        attr(u"name", c.name);
        m_xml.writeAttribute(QStringLiteral("left"), mmText(c.left));
        m_xml.writeAttribute(QStringLiteral("top"), mmText(c.top));
        m_xml.writeAttribute(QStringLiteral("width"), mmText(c.width));
        m_xml.writeAttribute(QStringLiteral("height"), mmText(c.height));
        attrBool(u"visible", c.visible, true);
        attr(u"beforePrint", c.beforePrint);
        attr(u"text", c.text);
        if (c.hAlign != def.hAlign)
            attr(u"hAlign", nameOf(HAlignNames, c.hAlign));
        if (c.vAlign != def.vAlign)
            attr(u"vAlign", nameOf(VAlignNames, c.vAlign));
        attrBool(u"wordWrap", c.wordWrap, false);
        attrBool(u"stretch", c.stretch, false);
        if (c.textColor != def.textColor)
            attr(u"textColor", colorText(c.textColor));
        // An invalid colour means no background; Reader uses an invalid QColor for the missing
        // attribute, so the state survives the round trip. The fill colour works the same way.
        if (c.background.isValid())
            attr(u"background", colorText(c.background));
        attr(u"borders", bordersText(c.borders));
        attr(u"displayFormat", c.displayFormat);
        attrBool(u"nullAsZero", c.nullAsZero, false);
        attr(u"pipeline", c.pipeline);
        attr(u"field", c.field);
        attrBool(u"stretchImage", c.stretchImage, true);
        attrBool(u"keepAspect", c.keepAspect, false);
        // Shape and line position are written only for the kind that uses them, but then even at
        // their default.
        if (c.kind == ComponentKind::Shape)
            attr(u"shape", nameOf(ShapeNames, c.shape));
        if (c.kind == ComponentKind::Line)
            attr(u"position", nameOf(LinePositionNames, c.linePosition));
        attrBool(u"doubleLine", c.doubleLine, false);
        if (c.penStyle != def.penStyle)
            attr(u"penStyle", nameOf(PenStyleNames, c.penStyle));
        if (c.penWidth != def.penWidth)
            attr(u"penWidth", mmText(c.penWidth));
        if (c.penColor != def.penColor)
            attr(u"penColor", colorText(c.penColor));
        if (c.fillColor.isValid())
            attr(u"fillColor", colorText(c.fillColor));
        attrBool(u"parentHeight", c.parentHeight, false);
        // For another kind these settings are dropped, even when they were changed.
        if (c.kind == ComponentKind::Calc) {
            attr(u"calc", nameOf(CalcNames, c.calc));
            attr(u"reset", nameOf(ResetNames, c.reset));
            attr(u"resetGroup", c.resetGroup);
            attrBool(u"lookAhead", c.lookAhead, false);
            attrBool(u"carried", c.carried, false);
        }
        if (c.kind == ComponentKind::SystemVariable)
            attr(u"variable", nameOf(SystemVariableNames, c.systemVariable));
        if (c.kind == ComponentKind::SubReport) {
            attr(u"masterLinkField", c.masterLinkField);
            attr(u"detailLinkField", c.detailLinkField);
        }
        // The font is compared as a whole: one changed part writes family and size too, while the
        // three styles appear only when on.
        if (c.font != def.font) {
            m_xml.writeStartElement(QStringLiteral("font"));
            m_xml.writeAttribute(QStringLiteral("family"), c.font.family);
            m_xml.writeAttribute(QStringLiteral("size"), QString::number(c.font.pointSize));
            attrBool(u"bold", c.font.bold, false);
            attrBool(u"italic", c.font.italic, false);
            attrBool(u"underline", c.font.underline, false);
            m_xml.writeEndElement();
        }
        // Base64 keeps the binary image within characters XML can hold, at about a third more
        // size.
        if (!c.imageData.isEmpty())
            m_xml.writeTextElement(QStringLiteral("imageData"), QString::fromLatin1(c.imageData.toBase64()));
        for (const Component &child : c.children)
            component(child);
        // A nested layout uses a "report" element instead of the root and has no version of its
        // own; it follows that of the document.
        if (c.subReport) {
            m_xml.writeStartElement(QStringLiteral("report"));
            attr(u"name", c.subReport->name);
            attr(u"masterPipeline", c.subReport->masterPipeline);
            body(*c.subReport);
            m_xml.writeEndElement();
        }
        m_xml.writeEndElement();
    }

    QXmlStreamWriter m_xml;
};

// ---------------------------------------------------------------- reading

class Reader
{
public:
    // Good for one read(): the stream position and the nesting state are not reset.
    explicit Reader(const QByteArray &bytes)
        : m_xml(bytes)
    {}

    // readNextStartElement() goes to the next child and returns false at the parent's end. Each
    // branch must therefore consume its element whole, through its own loop or
    // skipCurrentElement(), or the rest would be read at the wrong level. Foreign stands for
    // content that is not this format, Invalid for this format in a state that cannot be read.
    LayoutReadResult read()
    {
        LayoutReadResult r;
        // Also the way out for text that breaks before its first element, which thus counts as
        // Foreign and not Invalid.
        if (!m_xml.readNextStartElement()) {
            r.status = LayoutReadResult::Status::Foreign;
            r.error = QStringLiteral("sem elemento raiz");
            return r;
        }
        if (m_xml.name() != RootElement) {
            r.status = LayoutReadResult::Status::Foreign;
            r.error = QStringLiteral("elemento raiz desconhecido: ") + m_xml.name().toString();
            return r;
        }
        bool okVersion = false;
        const int version = m_xml.attributes().value(QStringLiteral("version")).toInt(&okVersion);
        // A missing version fails toInt(). A newer one is refused whole rather than read in part.
        if (!okVersion || version < 1 || version > FormatVersion) {
            r.status = LayoutReadResult::Status::Invalid;
            r.error = QStringLiteral("versão de layout não suportada: ") +
                      m_xml.attributes().value(QStringLiteral("version")).toString();
            return r;
        }
        ReportLayout &layout = r.layout;
        layout.name = text(u"name");
        layout.masterPipeline = text(u"masterPipeline");
        while (m_xml.readNextStartElement()) {
            // Page, bands and groups may come in any order; what is neither is skipped with its
            // content.
            if (m_xml.name() == u"page")
                page(layout.page);
            else if (!bodyElement(layout))
                m_xml.skipCurrentElement();
        }
        // Has to come before hasError(): enter() raises a stream error too, and the nesting case
        // would otherwise be reported as Invalid instead of TooLarge.
        if (m_tooDeep) {
            r.status = LayoutReadResult::Status::TooLarge;
            r.error = QStringLiteral("tem regiões e sub-relatórios aninhados em mais de %1 níveis, o limite deste "
                                     "sistema")
                          .arg(MaxLayoutNesting);
            // Drops what was read so far, so a half-read layout does not reach the caller.
            r.layout = ReportLayout();
            return r;
        }
        if (m_xml.hasError()) {
            r.status = LayoutReadResult::Status::Invalid;
            r.error = m_xml.errorString() + QStringLiteral(" (linha ") + QString::number(m_xml.lineNumber()) + u')';
            r.layout = ReportLayout();
            return r;
        }
        r.status = LayoutReadResult::Status::Ok;
        return r;
    }

private:
    QString text(QStringView name) const { return m_xml.attributes().value(name.toString()).toString(); }
    bool has(QStringView name) const { return m_xml.attributes().hasAttribute(name.toString()); }
    // A present attribute is true only as exactly "true" or "1"; other text is false even where
    // the default is true.
    bool flag(QStringView name, bool def) const
    {
        if (!has(name))
            return def;
        const auto v = m_xml.attributes().value(name.toString());
        return v == u"true" || v == u"1";
    }
    Unit length(QStringView name, Unit def, Unit min = -1000000) const
    {
        if (!has(name))
            return def;
        bool ok = false;
        const double v = m_xml.attributes().value(name.toString()).toDouble(&ok);
        if (!ok || v > 100000 || v < -100000)
            return def;
        return std::max(min, fromMm(v));
    }
    // A colour that cannot be read counts as missing and gives "def".
    QColor color(QStringView name, const QColor &def) const
    {
        if (!has(name))
            return def;
        QColor c = QColor::fromString(m_xml.attributes().value(name.toString()));
        return c.isValid() ? c : def;
    }

    void page(PageSetup &p)
    {
        // The fallbacks differ: paper other than "Letter" is read as A4, orientation other than
        // "portrait" as landscape.
        p.paper = text(u"paper").compare(u"Letter", Qt::CaseInsensitive) == 0 ? PaperSize::Letter : PaperSize::A4;
        p.orientation = text(u"orientation").compare(u"portrait", Qt::CaseInsensitive) == 0 ? Orientation::Portrait
                                                                                            : Orientation::Landscape;
        // Without an attribute the margin keeps the value PageSetup starts with; a negative one
        // becomes 0.
        p.marginLeft = length(u"marginLeft", p.marginLeft, 0);
        p.marginTop = length(u"marginTop", p.marginTop, 0);
        p.marginRight = length(u"marginRight", p.marginRight, 0);
        p.marginBottom = length(u"marginBottom", p.marginBottom, 0);
        // Goes last, as it moves the reader to the end tag, where the attributes are no longer
        // available.
        m_xml.skipCurrentElement();
    }

    // A band or group of a report or sub-report body; false when the
    // element is neither (the caller skips it).
    bool bodyElement(ReportLayout &layout)
    {
        if (m_xml.name() == u"band") {
            Band b;
            // A missing or unknown kind makes a detail band.
            b.kind = valueOf(BandNames, text(u"kind"), BandKind::Detail);
            // Read before the check below even if the band is then dropped, because band() is what
            // takes the reader past the element.
            band(b);
            if (b.kind == BandKind::GroupHeader || b.kind == BandKind::GroupFooter || layout.band(b.kind))
                return true; // group bands belong to groups; a second band of a kind is dropped
            // std::move is only a cast here; the content moves in the assignment, after
            // ensureBand() has been given the kind.
            layout.ensureBand(b.kind) = std::move(b);
            return true;
        }
        if (m_xml.name() == u"group") {
            Group g;
            g.name = text(u"name");
            g.breakField = text(u"breakField");
            g.newPage = flag(u"newPage", false);
            g.keepTogether = flag(u"keepTogether", false);
            g.reprintHeader = flag(u"reprintHeader", false);
            while (m_xml.readNextStartElement()) {
                if (m_xml.name() == u"header") {
                    // Set from the element name. A second header in the same group overwrites the
                    // attributes of the first and adds its components to it. Footers behave alike.
                    g.header.kind = BandKind::GroupHeader;
                    band(g.header);
                } else if (m_xml.name() == u"footer") {
                    g.footer.kind = BandKind::GroupFooter;
                    band(g.footer);
                } else {
                    m_xml.skipCurrentElement();
                }
            }
            layout.groups.push_back(std::move(g));
            return true;
        }
        return false;
    }

    // Attributes are read before the loop, since the first readNextStartElement() replaces them
    // with those of the child.
    void band(Band &b)
    {
        b.name = text(u"name");
        b.height = length(u"height", 0, 0);
        b.visible = flag(u"visible", true);
        b.keepTogether = flag(u"keepTogether", false);
        b.beforePrint = text(u"beforePrint");
        while (m_xml.readNextStartElement()) {
            // An empty result needs no skip here: component() has already passed an unknown
            // element, and past the nesting limit the stream is in error and the loop ends.
            if (auto c = component())
                b.components.push_back(std::move(*c));
        }
    }

    // Into a region or sub-report, one level below the ones around it;
    // false (and the reading stops) past the limit.
    bool enter()
    {
        // m_depth counts the regions and sub-reports now open, so exactly MaxLayoutNesting levels
        // are accepted and the next one is refused.
        if (m_depth < MaxLayoutNesting) {
            ++m_depth;
            return true;
        }
        m_tooDeep = true;
        // After this error readNextStartElement() returns false, so the loops of all outer levels
        // end by themselves without further checks.
        m_xml.raiseError(QStringLiteral("aninhamento acima do limite"));
        return false;
    }

    // Reads the element under the cursor, attributes first and then its content. It calls itself
    // for the children of a region and comes back through bodyElement() and band() for a
    // sub-report.
    std::optional<Component> component()
    {
        bool known = false;
        // Compared with case, unlike valueOf(): an element "Label" is unknown and skipped.
        for (const auto &[kind, n] : ComponentNames)
            if (m_xml.name() == n)
                known = true;
        if (!known) {
            // Anything else (scripts included) is not part of this format.
            m_xml.skipCurrentElement();
            return std::nullopt;
        }
        Component c;
        c.kind = valueOf(ComponentNames, m_xml.name(), ComponentKind::Label);
        const bool nests = c.kind == ComponentKind::Region || c.kind == ComponentKind::SubReport;
        if (nests && !enter())
            return std::nullopt;
        // Made only after enter() has succeeded, so a counted level is given back once however the
        // function returns, and a refused one, never counted, is not subtracted.
        const auto leave = qScopeGuard([this, nests] { m_depth -= nests ? 1 : 0; });
        c.name = text(u"name");
        // Left and top may be negative; width and height are held at 0 or more.
        c.left = length(u"left", 0);
        c.top = length(u"top", 0);
        c.width = length(u"width", 0, 0);
        c.height = length(u"height", 0, 0);
        c.visible = flag(u"visible", true);
        c.beforePrint = text(u"beforePrint");
        c.text = text(u"text");
        // The component's own default serves as fallback, the counterpart of the comparison with
        // "def" in Writer. The same goes for the other calls that pass a member of c.
        c.hAlign = valueOf(HAlignNames, text(u"hAlign"), c.hAlign);
        c.vAlign = valueOf(VAlignNames, text(u"vAlign"), c.vAlign);
        c.wordWrap = flag(u"wordWrap", false);
        c.stretch = flag(u"stretch", false);
        c.textColor = color(u"textColor", c.textColor);
        c.background = color(u"background", QColor());
        c.borders = bordersOf(text(u"borders"));
        c.displayFormat = text(u"displayFormat");
        c.nullAsZero = flag(u"nullAsZero", false);
        c.pipeline = text(u"pipeline");
        c.field = text(u"field");
        c.stretchImage = flag(u"stretchImage", true);
        c.keepAspect = flag(u"keepAspect", false);
        c.shape = valueOf(ShapeNames, text(u"shape"), c.shape);
        c.linePosition = valueOf(LinePositionNames, text(u"position"), c.linePosition);
        c.doubleLine = flag(u"doubleLine", false);
        c.penStyle = valueOf(PenStyleNames, text(u"penStyle"), c.penStyle);
        c.penWidth = length(u"penWidth", c.penWidth, 0);
        c.penColor = color(u"penColor", c.penColor);
        c.fillColor = color(u"fillColor", QColor());
        c.parentHeight = flag(u"parentHeight", false);
        // Read for any kind of component; where Writer left these out, the defaults stay.
        c.calc = valueOf(CalcNames, text(u"calc"), c.calc);
        c.reset = valueOf(ResetNames, text(u"reset"), c.reset);
        c.resetGroup = text(u"resetGroup");
        c.lookAhead = flag(u"lookAhead", false);
        c.carried = flag(u"carried", false);
        c.systemVariable = valueOf(SystemVariableNames, text(u"variable"), c.systemVariable);
        c.masterLinkField = text(u"masterLinkField");
        c.detailLinkField = text(u"detailLinkField");
        while (m_xml.readNextStartElement()) {
            if (m_xml.name() == u"font") {
                // A missing family keeps the default one, while an attribute that is present but
                // empty does replace it.
                c.font.family = has(u"family") ? text(u"family") : c.font.family;
                bool ok = false;
                const double size = m_xml.attributes().value(QStringLiteral("size")).toDouble(&ok);
                // A size outside 0 to 500, both ends excluded, or an unreadable one keeps the
                // default.
                if (ok && size > 0 && size < 500)
                    c.font.pointSize = size;
                c.font.bold = flag(u"bold", false);
                c.font.italic = flag(u"italic", false);
                c.font.underline = flag(u"underline", false);
                m_xml.skipCurrentElement();
            } else if (m_xml.name() == u"imageData") {
                // readElementText() moves past the end tag itself. An element inside the image
                // text raises a stream error, which makes the whole layout Invalid.
                c.imageData = QByteArray::fromBase64(m_xml.readElementText().toLatin1());
            } else if (m_xml.name() == u"report" && c.kind == ComponentKind::SubReport) {
                // Only bands and groups are taken inside a sub-report; a "page" there is skipped.
                // A second "report" element replaces the first.
                auto sub = std::make_unique<ReportLayout>();
                sub->name = text(u"name");
                sub->masterPipeline = text(u"masterPipeline");
                while (m_xml.readNextStartElement()) {
                    if (!bodyElement(*sub))
                        m_xml.skipCurrentElement();
                }
                c.subReport.reset(std::move(sub));
            } else if (c.kind == ComponentKind::Region) {
                // Only regions take child components. An unknown child has been consumed by the
                // call, so nothing is left to skip.
                if (auto child = component())
                    c.children.push_back(std::move(*child));
            } else {
                m_xml.skipCurrentElement();
            }
        }
        // A sub-report without a "report" element gets an empty layout, so a component of this
        // kind is returned with its pointer set.
        if (c.kind == ComponentKind::SubReport && !c.subReport)
            c.subReport.reset(std::make_unique<ReportLayout>());
        return c;
    }

    QXmlStreamReader m_xml;
    // Regions and sub-reports open around the cursor; back to 0 between the bands of the main
    // report.
    int m_depth = 0;
    // Tells the nesting stop from an ordinary XML error, as hasError() is true for both.
    bool m_tooDeep = false;
};

// Counts 1024 * 1024 bytes to the megabyte, with a decimal comma: 1572864 bytes give "1,5 MB".
QString megabytes(qint64 bytes)
{
    return QLocale(QLocale::Portuguese, QLocale::Brazil).toString(double(bytes) / (1024 * 1024), 'f', 1) +
           QStringLiteral(" MB");
}

// A sentence part without a subject, so that readLayoutFileBytes can put the file's name in front
// of it.
QString tooLargeText(qint64 bytes)
{
    return QStringLiteral("tem %1, mais que o limite de %2 deste sistema")
        .arg(megabytes(bytes), megabytes(MaxLayoutBytes));
}

// Passes over a UTF-8 byte order mark and white space and looks for "<". A cheap test that lets
// other stored formats be reported as Foreign without starting the parser.
bool looksLikeXml(const QByteArray &bytes)
{
    qsizetype i = 0;
    if (bytes.startsWith("\xEF\xBB\xBF"))
        i = 3;
    while (i < bytes.size() && (bytes[i] == ' ' || bytes[i] == '\t' || bytes[i] == '\r' || bytes[i] == '\n'))
        ++i;
    return i < bytes.size() && bytes[i] == '<';
}

} // namespace

// The size is tested first, so an oversized layout is refused before anything is parsed. Empty
// input ends as Foreign with a text of its own.
LayoutReadResult readLayout(const QByteArray &bytes)
{
    if (bytes.size() > MaxLayoutBytes) {
        LayoutReadResult r;
        r.status = LayoutReadResult::Status::TooLarge;
        r.error = tooLargeText(bytes.size());
        return r;
    }
    if (!looksLikeXml(bytes)) {
        LayoutReadResult r;
        r.status = LayoutReadResult::Status::Foreign;
        r.error = bytes.isEmpty() ? QStringLiteral("layout vazio") : QStringLiteral("formato de layout desconhecido");
        return r;
    }
    return Reader(bytes).read();
}

// The temporary Writer is gone at the end of its statement, so nothing points at the buffer any
// more when it is returned.
QByteArray writeLayout(const ReportLayout &layout)
{
    QByteArray out;
    Writer(&out).document(layout);
    return out;
}

// On failure returns false with "bytes" empty and the reason in "error"; on success "error" is
// left as it was. The content itself is not examined here.
bool readLayoutFileBytes(const QString &path, QByteArray &bytes, QString &error)
{
    bytes.clear();
    const QString nome = QDir::toNativeSeparators(path);
    QFile f(path);
    if (!f.exists()) {
        error = QStringLiteral("O arquivo %1 não existe.").arg(nome);
        return false;
    }
    // Cleared first, so that the cause given in the message is not the code of some earlier
    // failure.
    errno = 0;
    if (!f.open(QIODevice::ReadOnly)) {
        error = QStringLiteral("O arquivo %1 não pôde ser aberto: %2.").arg(nome, causaErroArquivo(errno));
        return false;
    }
    if (f.size() > MaxLayoutBytes) {
        error = QStringLiteral("O layout %1 %2.").arg(nome, tooLargeText(f.size()));
        return false;
    }
    errno = 0;
    // Asks for one byte over the limit, because size() may be outdated or 0 for something that is
    // not a regular file. Longer content then arrives with MaxLayoutBytes + 1 bytes, and
    // readLayout() refuses it as TooLarge.
    bytes = f.read(MaxLayoutBytes + 1);
    if (f.error() != QFileDevice::NoError) {
        // A failed read may have delivered a part, which must not pass for a layout.
        bytes.clear();
        error = QStringLiteral("O arquivo %1 não pôde ser lido: %2.").arg(nome, causaErroArquivo(errno));
        return false;
    }
    return true;
}

// A file that cannot be read gives Invalid. So does one whose size is over the limit on opening,
// while readLayout() calls such bytes TooLarge.
LayoutReadResult readLayoutFile(const QString &path)
{
    QByteArray bytes;
    QString error;
    if (!readLayoutFileBytes(path, bytes, error)) {
        LayoutReadResult r;
        r.status = LayoutReadResult::Status::Invalid;
        r.error = error;
        return r;
    }
    return readLayout(bytes);
}

// The whole XML is built in memory before grava() is called with the path.
bool writeLayoutFile(const ReportLayout &layout, const QString &path, QString *error)
{
    return ArquivoSeguro::grava(path, writeLayout(layout), error);
}

} // namespace kvo::report
