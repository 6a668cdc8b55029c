/*
 * Lets the user edit a report's layout on a drawing of its bands, with a grid for the properties
 * of the selected component. Edits go to m_layout, a working copy that reaches the report on save,
 * or for the length of a preview. A change finds its target through m_sel, stores the old layout
 * with pushUndo, alters m_layout and has the scene and grid rebuilt from it. m_sel holds indices,
 * not pointers, because undo replaces the whole layout. m_filling keeps the grid's own refills
 * from being taken for edits.
 */
#include "reports/engine/designer/ReportDesigner.h"

#include "core/Fontes.h"
#include "core/Instalacao.h"
#include "core/Messages.h"
#include "core/platform/IniFile.h"
#include "reports/engine/Pipeline.h"
#include "reports/engine/Report.h"
#include "reports/engine/preview/PreviewHooks.h"
#include "reports/engine/preview/ReportPreviewDialog.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QGraphicsRectItem>
#include <QGraphicsScene>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsSimpleTextItem>
#include <QGraphicsView>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QPen>
#include <QSplitter>
#include <QTableWidget>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kvo::report {

namespace {

// Room above each band for its caption, in layout units.
constexpr Unit BandCaption = 450;
// A press this close to an element's bottom right corner resizes it.
constexpr Unit Handle = 200;

// The labels stand in the order of enum Row: an entry's index is the row number that fillGrid and
// gridEdited use, so both lists must change together.
const char16_t *const Rows[] = {u"Nome",        u"Texto",   u"Campo",   u"Fonte",    u"Tamanho", u"Negrito", u"Itálico",
                                u"Alinhamento", u"Formato", u"Visível", u"Esquerda", u"Topo",    u"Largura", u"Altura"};
enum Row {
    RName,
    RText,
    RField,
    RFont,
    RSize,
    RBold,
    RItalic,
    RAlign,
    RFormat,
    RVisible,
    RLeft,
    RTop,
    RWidth,
    RHeight
};

// Layout units are hundredths of a millimetre: 1234 gives "12.34".
QString mm(Unit u)
{
    return QString::number(u / 100.0, 'f', 2);
}

// Takes a comma or a point, so "12,5" is 12.5 mm. When the text is not a number, out keeps its
// value.
bool parseMm(const QString &text, Unit &out)
{
    bool ok = false;
    const double v = QString(text).replace(u',', u'.').trimmed().toDouble(&ok);
    if (ok)
        out = fromMm(v);
    return ok;
}

QString yesNo(bool b)
{
    return b ? QStringLiteral("Sim") : QStringLiteral("Não");
}

QString bandCaption(const Band &b)
{
    // Indexed by the numeric value of the band's kind, so the order must follow BandKind.
    static const char16_t *const kinds[] = {u"Título",  u"Cabeçalho da Página", u"Cabeçalho das Colunas",
                                            u"Detalhe", u"Cabeçalho do Grupo",  u"Rodapé do Grupo",
                                            u"Sumário", u"Rodapé da Página"};
    return QString::fromUtf16(kinds[int(b.kind)]) + (b.name.isEmpty() ? QString() : QStringLiteral(" - ") + b.name);
}

QString itemText(const Component &c)
{
    // A field without a pipeline name shows alone; addComponent leaves that name empty for the
    // master pipeline. Lines and shapes get no text, only their frame.
    switch (c.kind) {
    case ComponentKind::DbText:
    case ComponentKind::Calc:
        return (c.pipeline.isEmpty() ? QString() : c.pipeline + u'.') + c.field;
    case ComponentKind::Memo:
        return c.field.isEmpty() ? c.text : c.field;
    case ComponentKind::Image:
        return QStringLiteral("[imagem] ") + c.field;
    case ComponentKind::Line:
    case ComponentKind::Shape:
        return QString();
    case ComponentKind::SystemVariable:
        return QStringLiteral("[sistema]");
    default:
        return c.text.isEmpty() ? c.name : c.text;
    }
}

} // namespace

/// One element on the drawing: moved by the mouse, resized from its corner.
class DesignerItem : public QGraphicsRectItem
{
public:
    // The rectangle begins at the item's own origin and the position carries left and top, so a
    // drag changes only the position and a resize only the rectangle. The scene's y is the band's
    // top plus the component's top.
    DesignerItem(ReportDesigner *designer, ReportDesigner::Ref ref, Unit bandTop, const Component &c)
        : m_designer(designer)
        , m_ref(ref)
        , m_bandTop(bandTop)
    {
        // At least 50 units (0.5 mm) each way, so that a thin line can still be grabbed. itemMoved
        // relies on the same minimum to recognise an unchanged size.
        setRect(0, 0, std::max<Unit>(c.width, 50), std::max<Unit>(c.height, 50));
        setPos(c.left, bandTop + c.top);
        // Set after setPos, so the first placement shows the stored position without passing
        // through itemChange. Qt reports position changes to itemChange only with
        // ItemSendsGeometryChanges.
        setFlags(ItemIsSelectable | ItemIsMovable | ItemSendsGeometryChanges);
        setPen(QPen(c.visible ? Qt::darkBlue : Qt::gray, 0, Qt::DashLine));
        setBrush(QColor(220, 230, 255, 90));
        auto *t = new QGraphicsSimpleTextItem(itemText(c), this);
        QFont f = fonteDoPrograma(c.font.family, 8);
        // Pixels here are scene units, so the text shrinks with the view's scale; 120 units keep
        // it at least 1.2 mm high.
        f.setPixelSize(std::max(120, fromPoints(c.font.pointSize > 0 ? c.font.pointSize : 8)));
        t->setFont(f);
    }
    const ReportDesigner::Ref &ref() const { return m_ref; }

protected:
    QVariant itemChange(GraphicsItemChange change, const QVariant &value) override
    {
        // A drag stops at the page's printable width and its band's bottom.
        if (change == ItemPositionChange && !m_resizing) {
            const QPointF p = value.toPointF();
            // The scene position is turned into one relative to the band, limited, and turned
            // back. With the band at 450, a drag to y 400 is a top of -50, which becomes 0 and
            // puts the item at 450.
            const QPoint inside =
                m_designer->insideBand(m_ref, Unit(std::lround(p.x())), Unit(std::lround(p.y())) - m_bandTop,
                                       Unit(rect().width()), Unit(rect().height()));
            return QPointF(inside.x(), m_bandTop + inside.y());
        }
        return QGraphicsRectItem::itemChange(change, value);
    }
    void mousePressEvent(QGraphicsSceneMouseEvent *e) override
    {
        const QPointF p = e->pos();
        // Both tests must hold: an element of 3000 by 500 is resized from x above 2800 and y above
        // 300. On one only 100 high the second test holds everywhere, so its right end resizes it.
        m_resizing = p.x() > rect().width() - Handle && p.y() > rect().height() - Handle;
        m_start = rect();
        QGraphicsRectItem::mousePressEvent(e);
    }
    void mouseMoveEvent(QGraphicsSceneMouseEvent *e) override
    {
        if (m_resizing) {
            // The base class is not called while resizing, or the item would move along with the
            // mouse. The size never drops below the drawn minimum of 50.
            setRect(0, 0, std::max(50.0, e->pos().x()), std::max(50.0, e->pos().y()));
            return;
        }
        QGraphicsRectItem::mouseMoveEvent(e);
    }
    void mouseReleaseEvent(QGraphicsSceneMouseEvent *e) override
    {
        // Qt finishes its own drag first; then the final geometry is reported. A click without a
        // drag comes here too, and itemMoved sorts out whether anything changed.
        QGraphicsRectItem::mouseReleaseEvent(e);
        const Unit left = Unit(std::lround(pos().x()));
        const Unit top = Unit(std::lround(pos().y())) - m_bandTop;
        m_designer->itemMoved(m_ref, left, top, Unit(std::lround(rect().width())), Unit(std::lround(rect().height())));
    }

private:
    ReportDesigner *m_designer;
    ReportDesigner::Ref m_ref;
    Unit m_bandTop;
    bool m_resizing = false;
    QRectF m_start;
};

ReportDesigner::ReportDesigner(Report &report, QWidget *parent)
    : QDialog(parent)
    , m_report(report)
    , m_layout(report.layout())
{
    setObjectName(QStringLiteral("Layout"));
    setWindowTitle(QStringLiteral("Desenho do Relatório"));
    setWindowFlags(windowFlags() | Qt::WindowMaximizeButtonHint | Qt::WindowMinimizeButtonHint);
    auto *root = new QVBoxLayout(this);
    auto *bar = new QHBoxLayout;
    // Each button joins the bar as it is created, so the order of these calls is the order on
    // screen.
    const auto button = [this, bar](const QString &name, const QString &text) {
        auto *b = new QToolButton(this);
        b->setObjectName(name);
        b->setText(text);
        bar->addWidget(b);
        return b;
    };
    QToolButton *btnLabel = button(QStringLiteral("btnRotulo"), QStringLiteral("Rótulo"));
    QToolButton *btnDbText = button(QStringLiteral("btnTextoCampo"), QStringLiteral("Texto do Campo"));
    QToolButton *btnMemo = button(QStringLiteral("btnMemo"), QStringLiteral("Memo"));
    QToolButton *btnImage = button(QStringLiteral("btnImagem"), QStringLiteral("Imagem"));
    QToolButton *btnLine = button(QStringLiteral("btnLinha"), QStringLiteral("Linha"));
    QToolButton *btnShape = button(QStringLiteral("btnForma"), QStringLiteral("Forma"));
    m_fields = new QComboBox(this);
    m_fields->setObjectName(QStringLiteral("cbCampo"));
    // Entries read "pipeline.field"; the adder below splits them at the dot again.
    for (Pipeline *p : report.pipelines())
        for (const QString &f : p->fieldNames())
            m_fields->addItem(p->userName() + u'.' + f);
    m_fields->model()->sort(0);
    bar->addWidget(m_fields);
    QToolButton *btnRemove = button(QStringLiteral("btnExcluir"), QStringLiteral("Excluir"));
    QToolButton *btnUndo = button(QStringLiteral("btnDesfazer"), QStringLiteral("Desfazer"));
    QToolButton *btnPreview = button(QStringLiteral("btnVisualizar"), QStringLiteral("Visualizar"));
    QToolButton *btnSave = button(QStringLiteral("btnSalvar"), QStringLiteral("Salvar"));
    QToolButton *btnClose = button(QStringLiteral("btnFechar"), QStringLiteral("Fechar"));
    bar->addStretch();
    root->addLayout(bar);

    auto *split = new QSplitter(this);
    m_scene = new QGraphicsScene(this);
    m_view = new QGraphicsView(m_scene, split);
    m_view->setObjectName(QStringLiteral("areaDesenho"));
    m_view->scale(0.04, 0.04); // 4 pixels a millimetre
    m_view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // eventFilter sees the arrow keys before the view can scroll with them.
    m_view->installEventFilter(this);
    m_grid = new QTableWidget(int(std::size(Rows)), 1, split);
    m_grid->setObjectName(QStringLiteral("gradePropriedades"));
    m_grid->horizontalHeader()->setStretchLastSection(true);
    m_grid->horizontalHeader()->hide();
    for (int i = 0; i < int(std::size(Rows)); ++i)
        m_grid->setVerticalHeaderItem(i, new QTableWidgetItem(QString::fromUtf16(Rows[i])));
    split->addWidget(m_view);
    split->addWidget(m_grid);
    split->setStretchFactor(0, 4);
    root->addWidget(split, 1);
    m_status = new QLabel(this);
    m_status->setObjectName(QStringLiteral("lblStatus"));
    root->addWidget(m_status);

    // Builds the slot for an add button. The field is read from the list at the click, not now,
    // and is passed on only if the entry splits into exactly two parts. The empty band name asks
    // addComponent for the selected band.
    const auto adder = [this](ComponentKind k, bool bound) {
        return [this, k, bound] {
            const QStringList pf = m_fields->currentText().split(u'.');
            addComponent(k, {}, bound && pf.size() == 2 ? pf[0] : QString(),
                         bound && pf.size() == 2 ? pf[1] : QString());
        };
    };
    connect(btnLabel, &QToolButton::clicked, this, adder(ComponentKind::Label, false));
    connect(btnDbText, &QToolButton::clicked, this, adder(ComponentKind::DbText, true));
    connect(btnMemo, &QToolButton::clicked, this, adder(ComponentKind::Memo, true));
    connect(btnImage, &QToolButton::clicked, this, adder(ComponentKind::Image, false));
    connect(btnLine, &QToolButton::clicked, this, adder(ComponentKind::Line, false));
    connect(btnShape, &QToolButton::clicked, this, adder(ComponentKind::Shape, false));
    connect(btnRemove, &QToolButton::clicked, this, &ReportDesigner::removeSelected);
    connect(btnUndo, &QToolButton::clicked, this, &ReportDesigner::undo);
    connect(btnPreview, &QToolButton::clicked, this, &ReportDesigner::preview);
    connect(btnSave, &QToolButton::clicked, this, &ReportDesigner::save);
    connect(btnClose, &QToolButton::clicked, this, &QDialog::close);
    // The signal also fires when fillGrid sets cells, which is why gridEdited checks m_filling.
    connect(m_grid, &QTableWidget::cellChanged, this, [this](int row, int) { gridEdited(row); });
    connect(m_scene, &QGraphicsScene::selectionChanged, this, [this] {
        const QList<QGraphicsItem *> sel = m_scene->selectedItems();
        // Clicking an empty spot leaves m_sel alone, so the grid and the keys go on working on the
        // last element.
        if (sel.isEmpty())
            return;
        if (auto *it = dynamic_cast<DesignerItem *>(sel.first())) {
            m_sel = it->ref();
            fillGrid();
        }
    });
    loadSettings();
    rebuild();
}

ReportDesigner::~ReportDesigner()
{
    // The scene goes with the dialog's children, after this part is gone:
    // its last selectionChanged must not reach it.
    disconnect(m_scene, nullptr, this, nullptr);
}

// Runs the designer as a modal dialog, opened maximised. The report's own layout differs
// afterwards only if save ran.
bool ReportDesigner::edit(QWidget *parent, Report &report)
{
    ReportDesigner d(report, parent);
    d.setWindowState(d.windowState() | Qt::WindowMaximized);
    d.exec();
    return d.saved();
}

QString ReportDesigner::settingsFile()
{
    return pastaPrograma() + QStringLiteral("RBuilder.ini");
}

void ReportDesigner::loadSettings()
{
    const IniFile ini(settingsFile());
    bool ok = false;
    const double grid = ini.value(u"Designer", u"Grade", QStringLiteral("1")).toDouble(&ok);
    // A missing entry counts as 1 mm, and so does one that is not a number or not above zero.
    m_gridMm = ok && grid > 0 ? grid : 1.0;
    m_lastFolder = ini.value(u"Designer", u"UltimaPasta");
    const QStringList g = ini.value(u"Designer", u"Janela").split(u',');
    // The window is stored as "x,y,width,height". With any other number of parts, as on a first
    // run, the default geometry applies; a width or height that can't be read becomes 0 and is
    // raised to the minimum.
    if (g.size() == 4)
        setGeometry(g[0].toInt(), g[1].toInt(), std::max(300, g[2].toInt()), std::max(200, g[3].toInt()));
    else
        setGeometry(100, 50, 600, 400);
}

void ReportDesigner::saveSettings()
{
    IniFile ini(settingsFile());
    // The geometry outside the maximised state, since edit opens the window maximised and its
    // current size would be that of the screen.
    const QRect r = normalGeometry();
    ini.setValue(u"Designer", u"Janela",
                 QStringLiteral("%1,%2,%3,%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height()));
    ini.setValue(u"Designer", u"Grade", QString::number(m_gridMm));
    ini.setValue(u"Designer", u"UltimaPasta", m_lastFolder);
    ini.save();
}

// The settings are written first; QDialog then rejects the dialog, which leads to done and its
// question about unsaved edits.
void ReportDesigner::closeEvent(QCloseEvent *event)
{
    saveSettings();
    QDialog::closeEvent(event);
}

void ReportDesigner::done(int result)
{
    // Asked once, and only for edits made since the last "Salvar".
    if (m_changed && showMessage(QStringLiteral("Salvar alterações"),
                                 QStringLiteral("Deseja Salvar as Alterações feitas no Relatório Selecionado?"),
                                 MessageIcon::Question, MessageButton::Yes | MessageButton::No,
                                 MessageButton::Yes) == MessageButton::Yes)
        save();
    // Cleared whatever the answer was, so a further call doesn't ask again.
    m_changed = false;
    QDialog::done(result);
}

// Pointers into m_layout in the order of forEachBand. A band's place in this list is the band
// index used by m_sel and by the items, so all users must go through here. The list is built anew
// for each use because the pointers don't outlive a replaced layout.
std::vector<Band *> ReportDesigner::bandOrder()
{
    std::vector<Band *> out;
    m_layout.forEachBand([&out](Band &b) { out.push_back(&b); });
    return out;
}

// Null when the indices don't fit the present layout: after a removal the component index is -1,
// and an undo may bring back a layout with fewer components. The pointer leads into the band's
// list, so it must not be kept across a change of that list.
Component *ReportDesigner::selected()
{
    const std::vector<Band *> bands = bandOrder();
    if (m_sel.band < 0 || m_sel.band >= int(bands.size()))
        return nullptr;
    auto &list = bands[m_sel.band]->components;
    return m_sel.component >= 0 && m_sel.component < int(list.size()) ? &list[m_sel.component] : nullptr;
}

// Looks only at the band index, so a band stays selected after its component was removed.
Band *ReportDesigner::selectedBand()
{
    const std::vector<Band *> bands = bandOrder();
    return m_sel.band >= 0 && m_sel.band < int(bands.size()) ? bands[m_sel.band] : nullptr;
}

// Never less than 100 mm, so the drawing keeps a usable width when the page settings leave little
// or none.
Unit ReportDesigner::pageWidth() const
{
    return std::max<Unit>(m_layout.page.printableWidth(), fromMm(100));
}

// Limits a position so that the element stays within the page's width and the band's height. With
// a page 19000 wide, an element of 3000 can go no further left than 0 and no further right than
// 16000. One larger than the room is put at 0, since std::clamp needs an upper limit that is not
// below the lower. An unknown band counts as having no height.
QPoint ReportDesigner::insideBand(const Ref &ref, Unit left, Unit top, Unit width, Unit height)
{
    const std::vector<Band *> bands = bandOrder();
    const Unit bandHeight = ref.band >= 0 && ref.band < int(bands.size()) ? bands[ref.band]->height : 0;
    return QPoint(std::clamp<Unit>(left, 0, std::max<Unit>(0, pageWidth() - width)),
                  std::clamp<Unit>(top, 0, std::max<Unit>(0, bandHeight - height)));
}

// Names are compared without regard to case and the first match wins; with no match the selection
// stays as it was.
bool ReportDesigner::select(const QString &name)
{
    const std::vector<Band *> bands = bandOrder();
    for (int b = 0; b < int(bands.size()); ++b)
        for (int c = 0; c < int(bands[b]->components.size()); ++c)
            if (bands[b]->components[c].name.compare(name, Qt::CaseInsensitive) == 0) {
                m_sel = {b, c};
                rebuild();
                return true;
            }
    return false;
}

QString ReportDesigner::selectedName() const
{
    // selected() isn't const because it gives out a pointer for editing; here it is only read.
    return const_cast<ReportDesigner *>(this)->selected() ? const_cast<ReportDesigner *>(this)->selected()->name
                                                          : QString();
}

// Must run before the change it protects, since it stores the layout as it is now. It keeps a
// complete copy for each step, which is what lets undo reverse any kind of edit alike.
void ReportDesigner::pushUndo()
{
    m_undo.push_back(m_layout);
    m_changed = true;
}

bool ReportDesigner::undo()
{
    if (m_undo.empty())
        return false;
    // m_sel is left as it is: selected() checks it against the restored layout and gives null if
    // it no longer fits.
    m_layout = std::move(m_undo.back());
    m_undo.pop_back();
    // Set even when stepping back, because the result may differ from what was last saved.
    m_changed = true;
    rebuild();
    return true;
}

// Moves by the exact distance without snapping to the grid, so that the fine steps of 0.1 mm take
// effect. With nothing selected it returns before pushUndo and leaves no empty undo step.
void ReportDesigner::moveSelected(Unit dx, Unit dy)
{
    Component *c = selected();
    if (!c)
        return;
    pushUndo();
    c = selected();
    const QPoint p = insideBand(m_sel, c->left + dx, c->top + dy, c->width, c->height);
    c->left = p.x();
    c->top = p.y();
    rebuild();
}

void ReportDesigner::resizeSelected(Unit dw, Unit dh)
{
    Component *c = selected();
    if (!c)
        return;
    pushUndo();
    c = selected();
    // The width stops at the page's right edge, counted from the element's left; neither side goes
    // below zero.
    c->width = std::clamp<Unit>(c->width + dw, 0, std::max<Unit>(0, pageWidth() - c->left));
    c->height = std::max<Unit>(0, c->height + dh);
    rebuild();
}

// Takes the geometry an item reports when the mouse is released and turns it into a layout change:
// snap to the grid, decide between move and resize, limit, then store if something differs.
void ReportDesigner::itemMoved(const Ref &ref, Unit left, Unit top, Unit width, Unit height)
{
    m_sel = ref;
    Component *c = selected();
    if (!c)
        return;
    const Unit grid = fromMm(m_gridMm);
    // Rounds to the nearest multiple of the grid: with 100 units, 1249 gives 1200 and 1250 gives
    // 1300.
    const auto snap = [grid](Unit v) { return grid > 0 ? Unit(std::lround(double(v) / grid) * grid) : v; };
    left = std::max<Unit>(0, snap(left));
    top = std::max<Unit>(0, snap(top));
    if (width == std::max<Unit>(c->width, 50) && height == std::max<Unit>(c->height, 50)) {
        width = c->width;
        height = c->height;
        // Snapping can push the element past the edge again: with a limit of 1260, a position of
        // 1260 snaps to 1300 and is brought back.
        const QPoint p = insideBand(ref, left, top, width, height);
        left = p.x();
        top = p.y();
    } else {
        width = std::min(snap(width), std::max<Unit>(0, pageWidth() - left));
        height = snap(height);
    }
    // A release that changes nothing leaves no undo step and doesn't mark the layout as changed.
    if (c->left == left && c->top == top && c->width == width && c->height == height)
        return;
    pushUndo();
    c = selected();
    c->left = left;
    c->top = top;
    c->width = width;
    c->height = height;
    // The item that reported the move is rebuilt after its own event ends.
    QTimer::singleShot(0, this, [this] { rebuild(); });
    fillGrid();
}

void ReportDesigner::removeSelected()
{
    if (!selected())
        return;
    pushUndo();
    auto &list = selectedBand()->components;
    list.erase(list.begin() + m_sel.component);
    // The band index stays, so the next added component goes into the same band.
    m_sel.component = -1;
    rebuild();
}

QString ReportDesigner::uniqueName(const QString &prefix)
{
    // Takes the lowest free number: with "Rotulo1" and "Rotulo3" in the layout the result is
    // "Rotulo2".
    for (int n = 1;; ++n) {
        const QString name = prefix + QString::number(n);
        if (!m_layout.findComponent(name))
            return name;
    }
}

// Adds a component to the named band, or to the selected one when no name is given; if that finds
// nothing, the detail band takes it. Without a detail band it returns an empty name and changes
// nothing. Otherwise the new component becomes the selection and its name is returned.
QString ReportDesigner::addComponent(ComponentKind kind, const QString &bandName, const QString &pipeline,
                                     const QString &field)
{
    Band *band = bandName.isEmpty() ? selectedBand() : m_layout.findBand(bandName);
    if (!band)
        band = m_layout.band(BandKind::Detail);
    if (!band)
        return {};
    pushUndo();
    band = bandName.isEmpty() ? selectedBand() : m_layout.findBand(bandName);
    if (!band)
        band = m_layout.band(BandKind::Detail);
    Component c;
    c.kind = kind;
    // 30 by 5 mm to begin with; some kinds below set their own height.
    c.width = fromMm(30);
    c.height = fromMm(5);
    switch (kind) {
    case ComponentKind::Label:
        c.name = uniqueName(QStringLiteral("Rotulo"));
        c.text = QStringLiteral("Rótulo");
        break;
    case ComponentKind::DbText:
        c.name = uniqueName(QStringLiteral("TextoCampo"));
        break;
    case ComponentKind::Memo:
        c.name = uniqueName(QStringLiteral("Memo"));
        c.stretch = true;
        c.wordWrap = true;
        break;
    case ComponentKind::Image:
        c.name = uniqueName(QStringLiteral("Imagem"));
        c.height = fromMm(15);
        break;
    case ComponentKind::Line:
        c.name = uniqueName(QStringLiteral("Linha"));
        c.height = fromMm(1);
        break;
    // Any kind without a case of its own is added as a shape.
    default:
        c.kind = ComponentKind::Shape;
        c.name = uniqueName(QStringLiteral("Forma"));
        c.height = fromMm(10);
        break;
    }
    // Only the report's own pipelines: a name it does not know is not bound.
    if ((kind == ComponentKind::DbText || kind == ComponentKind::Memo) && !field.isEmpty()) {
        Pipeline *p = m_report.pipeline(pipeline);
        // An unknown field still leaves the component in place, only without a binding.
        if (p && p->fieldNames().contains(field, Qt::CaseInsensitive)) {
            // An empty pipeline name stands for the master pipeline.
            c.pipeline =
                p->userName().compare(m_layout.masterPipeline, Qt::CaseInsensitive) == 0 ? QString() : p->userName();
            c.field = field;
        }
    }
    band->components.push_back(c);
    const std::vector<Band *> bands = bandOrder();
    // The band is found by its address, which adding to its component list doesn't change. The new
    // component is the last in that list, so this must follow the push_back.
    for (int b = 0; b < int(bands.size()); ++b)
        if (bands[b] == band)
            m_sel = {b, int(band->components.size()) - 1};
    rebuild();
    return c.name;
}

// Copies the working layout into the report object. The undo steps are kept, so undoing after a
// save is possible and marks the layout as changed again.
void ReportDesigner::save()
{
    m_report.layout() = m_layout;
    m_saved = true;
    m_changed = false;
    m_status->setText(QStringLiteral("Layout salvo no relatório."));
}

void ReportDesigner::preview()
{
    // The preview works from the report, so the edited layout is lent to it and the report's own
    // is set aside. Edits not yet saved therefore don't stay in the report.
    ReportLayout own = m_report.layout();
    m_report.layout() = m_layout;
    {
        // The inner block destroys the dialog before the report's own layout is put back beneath
        // it.
        ReportPreviewDialog d(m_report, this);
        previewHooks().runPreview(d);
    }
    m_report.layout() = std::move(own);
}

// Draws everything anew from m_layout, the bands one below the other, each under its caption. With
// a first band 500 high, its caption is at 0, the band at 450 and the next caption at 1050.
void ReportDesigner::rebuild()
{
    m_filling = true;
    // Deletes all items, so this must not run inside an item's own mouse event; itemMoved puts the
    // call off for that reason.
    m_scene->clear();
    const std::vector<Band *> bands = bandOrder();
    const Unit width = pageWidth();
    Unit y = 0;
    DesignerItem *current = nullptr;
    for (int b = 0; b < int(bands.size()); ++b) {
        const Band &band = *bands[b];
        auto *caption = m_scene->addSimpleText(bandCaption(band));
        QFont f = fonteDoPrograma(QStringLiteral("Arial"), 8);
        f.setPixelSize(300);
        caption->setFont(f);
        caption->setPos(0, y);
        y += BandCaption;
        // A band with little or no height is still drawn 100 units high. The step to the next band
        // below uses the same minimum.
        m_scene->addRect(0, y, width, std::max<Unit>(band.height, 100), QPen(Qt::gray, 0),
                         QBrush(QColor(250, 250, 245)));
        for (int c = 0; c < int(band.components.size()); ++c) {
            auto *item = new DesignerItem(this, {b, c}, y, band.components[c]);
            m_scene->addItem(item);
            if (m_sel.band == b && m_sel.component == c)
                current = item;
        }
        y += std::max<Unit>(band.height, 100) + 100;
    }
    // Selected only once all items exist. The signal sets m_sel to the same indices again, so the
    // selection survives the rebuild.
    if (current)
        current->setSelected(true);
    m_filling = false;
    // Called here as well because no selection signal comes when there is no current item, and the
    // grid would keep old values.
    fillGrid();
}

// Shows the selected component in the grid. Setting a cell emits cellChanged, so m_filling stays
// on until the last cell is set; otherwise each refill would come back through gridEdited as an
// edit.
void ReportDesigner::fillGrid()
{
    m_filling = true;
    const Component *c = selected();
    const auto set = [this](int row, const QString &text, bool editable = true) {
        auto *item = new QTableWidgetItem(text);
        if (!editable)
            item->setFlags(item->flags() & ~Qt::ItemIsEditable);
        m_grid->setItem(row, 0, item);
    };
    // With nothing selected the cells are emptied and locked, so no value can be typed without a
    // target.
    if (!c) {
        for (int i = 0; i < m_grid->rowCount(); ++i)
            set(i, QString(), false);
        m_filling = false;
        return;
    }
    set(RName, c->name, false);
    set(RText, c->text);
    set(RField, c->field);
    set(RFont, c->font.family);
    set(RSize, QString::number(c->font.pointSize));
    set(RBold, yesNo(c->font.bold));
    set(RItalic, yesNo(c->font.italic));
    set(RAlign, c->hAlign == HAlign::Center  ? QStringLiteral("Centro")
                : c->hAlign == HAlign::Right ? QStringLiteral("Direita")
                                             : QStringLiteral("Esquerda"));
    set(RFormat, c->displayFormat);
    set(RVisible, yesNo(c->visible));
    set(RLeft, mm(c->left));
    set(RTop, mm(c->top));
    set(RWidth, mm(c->width));
    set(RHeight, mm(c->height));
    m_status->setText(c->name);
    m_filling = false;
}

// Applies one edited cell to a copy of the component. Only a value that passes its check is
// stored, with an undo step before it; a refused one leaves the layout and the undo list as they
// were.
void ReportDesigner::gridEdited(int row)
{
    if (m_filling || !selected())
        return;
    const QString v = m_grid->item(row, 0) ? m_grid->item(row, 0)->text() : QString();
    Component before = *selected();
    Component after = before;
    // Any text that begins with "s" or "S" means yes, all else no.
    const bool yes = v.trimmed().startsWith(u'S', Qt::CaseInsensitive);
    bool ok = true;
    switch (row) {
    case RText:
        after.text = v;
        break;
    case RField:
        after.field = v.trimmed();
        break;
    case RFont:
        after.font.family = v.trimmed();
        break;
    case RSize: {
        // A comma or a point is accepted; zero and negative sizes are refused.
        const double s = QString(v).replace(u',', u'.').toDouble(&ok);
        ok = ok && s > 0;
        if (ok)
            after.font.pointSize = s;
        break;
    }
    case RBold:
        after.font.bold = yes;
        break;
    case RItalic:
        after.font.italic = yes;
        break;
    case RAlign:
        // The first letter decides: C for centre, D for right, anything else for left.
        after.hAlign = v.startsWith(u'C', Qt::CaseInsensitive)   ? HAlign::Center
                       : v.startsWith(u'D', Qt::CaseInsensitive) ? HAlign::Right
                                                                 : HAlign::Left;
        break;
    case RFormat:
        after.displayFormat = v;
        break;
    case RVisible:
        after.visible = yes;
        break;
    case RLeft:
        ok = parseMm(v, after.left);
        break;
    case RTop:
        ok = parseMm(v, after.top);
        break;
    case RWidth:
        ok = parseMm(v, after.width);
        break;
    case RHeight:
        ok = parseMm(v, after.height);
        break;
    // The name row ends up here, as it is not editable.
    default:
        ok = false;
    }
    if (!ok) {
        m_status->setText(QStringLiteral("Valor inválido: ") + v);
        // Delayed until the event loop runs again, because refilling replaces the very cell whose
        // change is being handled. The refill puts the stored value back.
        QTimer::singleShot(0, this, [this] { fillGrid(); });
        return;
    }
    pushUndo();
    *selected() = after;
    // Delayed like the refill above, since rebuild also fills the grid.
    QTimer::singleShot(0, this, [this] { rebuild(); });
}

// Handles the arrow and Delete keys pressed in the drawing area. Returning true ends the event
// there, so the view doesn't scroll as well, even when nothing is selected.
bool ReportDesigner::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_view && event->type() == QEvent::KeyPress) {
        auto *k = static_cast<QKeyEvent *>(event);
        // Ctrl makes steps of 0.1 mm in place of the grid's width.
        const Unit step = fromMm(k->modifiers() & Qt::ControlModifier ? 0.1 : m_gridMm);
        const bool resize = k->modifiers() & Qt::ShiftModifier;
        Unit dx = 0, dy = 0;
        switch (k->key()) {
        case Qt::Key_Left:
            dx = -step;
            break;
        case Qt::Key_Right:
            dx = step;
            break;
        case Qt::Key_Up:
            dy = -step;
            break;
        case Qt::Key_Down:
            dy = step;
            break;
        case Qt::Key_Delete:
            removeSelected();
            return true;
        default:
            return QDialog::eventFilter(watched, event);
        }
        // With Shift the arrows change the size: Right and Down enlarge, Left and Up shrink, with
        // the top left corner staying put.
        if (resize)
            resizeSelected(dx, dy);
        else
            moveSelected(dx, dy);
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

} // namespace kvo::report
