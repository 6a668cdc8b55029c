/*
 * Lays a report out page by page on the GUI thread and shows the pages one under the other beside
 * a list of thumbnails. setReport() creates the renderer and starts a timer; each tick runs
 * renderSlice(), which appends pages to m_pages, and pagesAdded() then brings thumbnails, canvas
 * and listeners up to date. Canvas and thumbnail model read m_pages directly, so each change to it
 * must be followed by their update. While a layout is running m_complete is false and m_renderer
 * is set; finishing, failing, cancelling and clearing all end that state.
 */
#include "reports/engine/preview/ReportViewer.h"

#include "core/Messages.h"
#include "reports/engine/Report.h"
#include "reports/engine/ReportRenderer.h"

#include <QAbstractListModel>
#include <QElapsedTimer>
#include <QHBoxLayout>
#include <QHash>
#include <QListView>
#include <QPaintEvent>
#include <QPainter>
#include <QPixmap>
#include <QScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <exception>

namespace kvo::report {

namespace {

constexpr int Margin = 12;
constexpr int Gap = 12;
// Time budget of one slice, checked between pages: a single slow page can exceed it, but no new
// page is begun afterwards.
constexpr int SliceMs = 40;
constexpr int ThumbWidth = 110;

} // namespace

/// The drawing surface inside the scroll area: every page at the viewer's zoom.
class PageCanvas final : public QWidget
{
public:
    explicit PageCanvas(ReportViewer *viewer)
        : m_viewer(viewer)
    {
        setObjectName(QStringLiteral("canvasPaginas"));
    }

    // The first page's size stands for all of them, which is what lets positions be computed from
    // an index alone. It is at least 1 pixel each way, and empty without pages.
    QSize pageSize() const
    {
        if (m_viewer->m_pages.empty())
            return {};
        const Page &p = m_viewer->m_pages.front();
        const double s = m_viewer->unitsToPixels();
        return QSize(std::max(1, int(p.width * s)), std::max(1, int(p.height * s)));
    }

    // Must run after each change of pages, zoom or viewport, as the scroll area does not resize
    // the canvas. Three pages 1000 pixels high need 2 * 12 + 3000 + 2 * 12 = 3048 pixels.
    void updateSize()
    {
        const QSize ps = pageSize();
        const int n = int(m_viewer->m_pages.size());
        const int viewportWidth = m_viewer->m_scroll->viewport()->width();
        resize(std::max(viewportWidth, ps.width() + 2 * Margin),
               n == 0 ? 0 : 2 * Margin + n * ps.height() + (n - 1) * Gap);
        update();
    }

    int pageX() const { return std::max(Margin, (width() - pageSize().width()) / 2); }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        painter.fillRect(event->rect(), QColor(128, 128, 128));
        const auto &pages = m_viewer->m_pages;
        if (pages.empty())
            return;
        const QSize ps = pageSize();
        const int stride = ps.height() + Gap;
        const int x = pageX();
        // Skips the pages above the exposed area. With pages 1000 high the stride is 1012, so an
        // area starting at 2100 gives (2100 - 12) / 1012 = 2, the page whose top is at 2036.
        int first = std::max(0, (event->rect().top() - Margin) / stride);
        for (int i = first; i < int(pages.size()); ++i) {
            const int top = Margin + i * stride;
            if (top > event->rect().bottom())
                break;
            const QRect r(x, top, ps.width(), ps.height());
            painter.fillRect(r.translated(3, 3), QColor(60, 60, 60));
            painter.fillRect(r, Qt::white);
            PaintOptions options;
            // The last search hit is marked only on its own page, since item indexes start again
            // on each page.
            if (m_viewer->m_hit.page == i)
                options.highlightItem = m_viewer->m_hit.item;
            paintPage(painter, pages[size_t(i)], QRectF(r), options);
        }
    }

private:
    ReportViewer *m_viewer;
};

/// Page thumbnails, drawn when the list first shows them.
class ThumbnailModel final : public QAbstractListModel
{
public:
    explicit ThumbnailModel(const std::vector<Page> *pages)
        : m_pages(pages)
    {}

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : m_count; }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_count)
            return {};
        if (role == Qt::DisplayRole)
            return QString::number(index.row() + 1);
        if (role != Qt::DecorationRole)
            return {};
        // Each thumbnail is painted once and kept by row; this is valid because pages are only
        // appended until setCount() resets the model.
        auto it = m_cache.constFind(index.row());
        if (it != m_cache.constEnd())
            return *it;
        const Page &page = (*m_pages)[size_t(index.row())];
        // Keeps the page's proportions: 21000 by 29700 gives 110 by 155 pixels. A page without
        // width falls back to a square.
        const int h = page.width > 0 ? int(double(ThumbWidth) * page.height / page.width) : ThumbWidth;
        QImage img(ThumbWidth, std::max(1, h), QImage::Format_RGB32);
        // The inner block ends the painter before the image is converted, as the image must not be
        // in use by a painter then.
        img.fill(Qt::white);
        {
            QPainter p(&img);
            paintPage(p, page, QRectF(0, 0, img.width(), img.height()));
            p.setPen(Qt::gray);
            p.drawRect(0, 0, img.width() - 1, img.height() - 1);
        }
        const QPixmap pm = QPixmap::fromImage(img);
        m_cache.insert(index.row(), pm);
        return pm;
    }

    // Growing inserts rows and keeps the thumbnails already drawn. Shrinking, or a count of zero,
    // resets the model and empties the cache, because the rows may then stand for other pages.
    void setCount(int count)
    {
        if (count < m_count || count == 0) {
            beginResetModel();
            m_count = count;
            m_cache.clear();
            endResetModel();
            return;
        }
        if (count > m_count) {
            beginInsertRows({}, m_count, count - 1);
            m_count = count;
            endInsertRows();
        }
    }

private:
    const std::vector<Page> *m_pages;
    int m_count = 0;
    mutable QHash<int, QPixmap> m_cache;
};

ReportViewer::ReportViewer(QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("ReportViewer"));
    m_timer = new QTimer(this);
    // A single shot with no delay: the next slice runs after the pending events are handled, so
    // the window stays responsive and the slices never queue up.
    m_timer->setSingleShot(true);
    m_timer->setInterval(0);
    connect(m_timer, &QTimer::timeout, this, &ReportViewer::renderSlice);

    // The model gets the address of the vector, not of its elements, so it stays valid when the
    // vector grows.
    m_thumbModel = new ThumbnailModel(&m_pages);
    m_thumbModel->setParent(this);
    m_thumbnails = new QListView(this);
    m_thumbnails->setObjectName(QStringLiteral("lstMiniaturas"));
    m_thumbnails->setModel(m_thumbModel);
    m_thumbnails->setViewMode(QListView::IconMode);
    m_thumbnails->setFlow(QListView::TopToBottom);
    m_thumbnails->setWrapping(false);
    m_thumbnails->setMovement(QListView::Static);
    m_thumbnails->setIconSize(QSize(ThumbWidth, ThumbWidth * 3 / 2));
    m_thumbnails->setSpacing(6);
    m_thumbnails->setUniformItemSizes(true);
    m_thumbnails->setFixedWidth(ThumbWidth + 40);
    connect(m_thumbnails, &QListView::clicked, this, [this](const QModelIndex &i) { goToPage(i.row() + 1); });

    m_scroll = new QScrollArea(this);
    m_scroll->setObjectName(QStringLiteral("scrollPaginas"));
    m_scroll->setWidgetResizable(false);
    m_scroll->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    m_canvas = new PageCanvas(this);
    m_scroll->setWidget(m_canvas);
    connect(m_scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
            [this] { emit currentPageChanged(currentPage()); });

    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(2);
    layout->addWidget(m_thumbnails);
    layout->addWidget(m_scroll, 1);
}

ReportViewer::~ReportViewer() = default;

// Stops the work first and empties the pages before model and canvas are told. Setting m_complete
// makes cancel() and finishNow() do nothing until another report is set.
void ReportViewer::clear()
{
    m_timer->stop();
    m_renderer.reset();
    m_report = nullptr;
    m_pages.clear();
    m_hit = {};
    m_error.clear();
    m_complete = true;
    m_cancelled = false;
    m_thumbModel->setCount(0);
    m_canvas->updateSize();
    emit pagesChanged(0);
}

// The report is kept by pointer and read in later slices, so it must stay alive until the layout
// ends. Null just leaves the viewer empty.
void ReportViewer::setReport(Report *report)
{
    clear();
    if (!report)
        return;
    m_report = report;
    m_renderer = std::make_unique<ReportRenderer>(*report);
    m_complete = false;
    emit statusMessage(m_renderer->needsPageCount() ? QStringLiteral("Contando as páginas...")
                                                    : QStringLiteral("Gerando as páginas..."));
    m_timer->start();
}

void ReportViewer::setPages(std::vector<Page> pages)
{
    clear();
    m_pages = std::move(pages);
    pagesAdded(0);
    emit completed();
}

// Pages already laid out stay on view. m_cancelled tells a renderSlice() further up the call stack
// to stop, since m_renderer is gone when control returns to it.
void ReportViewer::cancel()
{
    if (m_complete)
        return;
    m_timer->stop();
    if (m_renderer)
        m_renderer->cancel();
    m_renderer.reset();
    m_complete = true;
    m_cancelled = true;
    emit statusMessage(QStringLiteral("Visualização Cancelada"));
    emit completed();
}

// Runs the remaining slices in this call without returning to the event loop. It ends because a
// slice sets m_complete when the pages run out or the layout throws, and a cancel from a connected
// slot sets it too.
void ReportViewer::finishNow()
{
    while (!m_complete)
        renderSlice();
}

void ReportViewer::renderSlice()
{
    // After finishNow() a tick started by an earlier slice may still be pending; it finds no
    // renderer and ends here.
    if (!m_renderer)
        return;
    const int from = int(m_pages.size());
    bool done = false;
    QElapsedTimer clock;
    clock.start();
    try {
        Page page;
        while (clock.elapsed() < SliceMs) {
            if (!m_renderer->nextPage(page)) {
                done = true;
                break;
            }
            m_pages.push_back(std::move(page));
            // The first page goes on screen at once; the rest follow in slices.
            if (from == 0)
                break;
        }
    } catch (const std::exception &e) {
        // A failure ends the layout like the last page does, but the pages made before it are kept
        // and shown.
        done = true;
        m_error = QString::fromUtf8(e.what());
        showMessage(QStringLiteral("Relatório"), QStringLiteral("Não foi possível gerar o relatório.\r") + m_error,
                    MessageIcon::Error);
    }
    if (int(m_pages.size()) > from)
        pagesAdded(from);
    // A slot of pagesChanged may have cancelled the preview.
    if (m_cancelled || !m_renderer)
        return;
    if (done) {
        m_renderer.reset();
        m_complete = true;
        emit statusMessage(m_error.isEmpty() ? QStringLiteral("%1 página(s)").arg(m_pages.size())
                                             : QStringLiteral("Erro ao gerar o relatório"));
        emit completed();
    } else {
        emit statusMessage(QStringLiteral("Gerando página %1...").arg(m_pages.size() + 1));
        m_timer->start();
    }
}

void ReportViewer::pagesAdded(int from)
{
    const bool first = from == 0;
    m_thumbModel->setCount(int(m_pages.size()));
    // A fitted zoom depends on the size of the first page, so it can be computed only now, and
    // before the canvas is sized.
    if (first && m_zoomMode != ZoomMode::Percent)
        applyZoom();
    m_canvas->updateSize();
    emit pagesChanged(int(m_pages.size()));
}

// Page units are hundredths of a millimetre, 2540 to the inch. At 120 % and 96 dpi the factor is
// 1.2 * 96 / 2540, about 0.0454, so a width of 21000 becomes 952 pixels.
double ReportViewer::unitsToPixels() const
{
    return m_zoom / 100.0 * logicalDpiX() / 2540.0;
}

void ReportViewer::setZoomPercent(int percent)
{
    // Set before the early return: asking for the percentage already shown still leaves a fitted
    // mode.
    m_zoomMode = ZoomMode::Percent;
    const int z = std::clamp(percent, 10, 800);
    if (z == m_zoom)
        return;
    // Read before the zoom changes, because the scroll position is in pixels and would point at
    // another page at the new scale.
    const int page = currentPage();
    m_zoom = z;
    m_canvas->updateSize();
    if (page > 0)
        goToPage(page);
    emit zoomChanged(m_zoom);
}

void ReportViewer::setZoomMode(ZoomMode mode)
{
    m_zoomMode = mode;
    applyZoom();
}

void ReportViewer::zoomIn(int step)
{
    setZoomPercent(m_zoom + step);
}

void ReportViewer::zoomOut(int step)
{
    setZoomPercent(m_zoom - step);
}

// Fits the first page into the viewport, less the margins and 20 more pixels of width. At 96 dpi a
// page 21000 wide takes about 7.94 pixels per percent, so a viewport of 1000 leaves 956 and gives
// 120 %. The fraction is cut off, so rounding never makes the page wider than the room.
void ReportViewer::applyZoom()
{
    if (m_zoomMode == ZoomMode::Percent || m_pages.empty())
        return;
    const Page &p = m_pages.front();
    const double perPercent = logicalDpiX() / 2540.0 / 100.0;
    const QSize area = m_scroll->viewport()->size() - QSize(2 * Margin + 20, 2 * Margin);
    double z = area.width() / (p.width * perPercent);
    if (m_zoomMode == ZoomMode::WholePage)
        z = std::min(z, area.height() / (p.height * perPercent));
    m_zoom = std::clamp(int(z), 10, 800);
    m_canvas->updateSize();
    emit zoomChanged(m_zoom);
}

void ReportViewer::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // A fitted mode needs a new zoom at each size; a fixed percentage only needs the canvas to
    // fill the new viewport.
    if (m_zoomMode != ZoomMode::Percent)
        applyZoom();
    else
        m_canvas->updateSize();
}

void ReportViewer::setThumbnailsVisible(bool visible)
{
    m_thumbnails->setVisible(visible);
}

bool ReportViewer::thumbnailsVisible() const
{
    // isHidden() reflects the explicit setting, so the answer is right even before the window is
    // shown, when isVisible() would be false.
    return !m_thumbnails->isHidden();
}

int ReportViewer::pageTop(int index) const
{
    return Margin + index * (m_canvas->pageSize().height() + Gap);
}

int ReportViewer::currentPage() const
{
    if (m_pages.empty())
        return 0;
    const int stride = m_canvas->pageSize().height() + Gap;
    const int value = m_scroll->verticalScrollBar()->value();
    // A page becomes current when its top comes within a third of a stride of the viewport's top.
    // With a stride of 1012, scroll value 674 is still page 1 and 675 is page 2. The result counts
    // from 1; 0 means no pages.
    const int index = stride > 0 ? (value + stride / 3) / stride : 0;
    return std::clamp(index, 0, int(m_pages.size()) - 1) + 1;
}

// A negative itemY shows the page from its top with the margin above it; otherwise the item is
// placed a third of the way down the viewport, so that its surroundings are visible.
void ReportViewer::scrollToPage(int index, int itemY)
{
    int y = pageTop(index) - Margin;
    if (itemY >= 0)
        y = pageTop(index) + int(itemY * unitsToPixels()) - m_scroll->viewport()->height() / 3;
    m_scroll->verticalScrollBar()->setValue(std::max(0, y));
}

void ReportViewer::goToPage(int number)
{
    if (m_pages.empty())
        return;
    // Numbers outside the range go to the nearest page, so stepping back from page 1 or on from
    // the last one needs no check by the caller.
    const int index = std::clamp(number, 1, int(m_pages.size())) - 1;
    scrollToPage(index);
    m_thumbnails->setCurrentIndex(m_thumbModel->index(index));
    // Emitted explicitly because the scroll bar signals only when its value changes, which it does
    // not when the page is already in place.
    emit currentPageChanged(index + 1);
}

bool ReportViewer::findText(const QString &text)
{
    if (text.isEmpty() || m_pages.empty())
        return false;
    int page = 0;
    int item = -1;
    // The same text again, ignoring case, continues after the last hit; another text starts at the
    // top of the page on view.
    if (text.compare(m_lastSearch, Qt::CaseInsensitive) == 0 && m_hit.page >= 0) {
        page = m_hit.page;
        item = m_hit.item;
    } else {
        page = std::max(0, currentPage() - 1);
    }
    m_lastSearch = text;
    const int n = int(m_pages.size());
    // One step more than there are pages, so the starting page is visited again from its first
    // item. With 3 pages and a hit at item 4 of page 2, the order is page 2 from item 5, page 3,
    // page 1, then page 2 from item 0, so a single match is found again.
    for (int step = 0; step <= n; ++step) {
        const int p = (page + step) % n;
        const auto &items = m_pages[size_t(p)].items;
        const int start = step == 0 ? item + 1 : 0;
        for (int i = start; i < int(items.size()); ++i) {
            const PageItem &it = items[size_t(i)];
            if (it.kind == PageItem::Kind::Text && it.text.contains(text, Qt::CaseInsensitive)) {
                m_hit = {p, i};
                scrollToPage(p, it.rect.y());
                m_canvas->update();
                emit statusMessage(QStringLiteral("Encontrado na página %1").arg(p + 1));
                return true;
            }
        }
    }
    // Drops the old highlight, and makes the next search for this text start from the current page
    // again.
    m_hit = {};
    m_canvas->update();
    emit statusMessage(QStringLiteral("Texto não encontrado: ") + text);
    return false;
}

} // namespace kvo::report
