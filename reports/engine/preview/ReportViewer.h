#pragma once

#include "reports/engine/PageModel.h"

#include <QWidget>

#include <memory>
#include <vector>

class QListView;
class QScrollArea;
class QTimer;

namespace kvo::report {

class Report;
class ReportRenderer;
class PageCanvas;
class ThumbnailModel;

/// Shows a report's pages on screen, one under the other, with zoom, page
/// thumbnails and text search. Pages appear as they are laid out, so the
/// first page shows before the last one is made (reports that print the page
/// count are counted first). Used by the preview window and, embedded, by the
/// layout manager.
class ReportViewer : public QWidget
{
    Q_OBJECT
public:
    enum class ZoomMode { Percent, PageWidth, WholePage };

    explicit ReportViewer(QWidget *parent = nullptr);
    ~ReportViewer() override;

    /// Lays the report out and shows it. The report must live while the
    /// viewer works on it; nullptr clears the view.
    void setReport(Report *report);
    /// Shows pages laid out elsewhere.
    void setPages(std::vector<Page> pages);
    void clear();
    /// Stops the layout; the pages made so far stay ("Visualização Cancelada").
    void cancel();
    /// Lays out every page still missing, now.
    void finishNow();

    bool isComplete() const { return m_complete; }
    bool wasCancelled() const { return m_cancelled; }
    /// The error that stopped the layout, if one did.
    QString errorText() const { return m_error; }
    const std::vector<Page> &pages() const { return m_pages; }
    int pageCount() const { return int(m_pages.size()); }
    /// Number (from 1) of the page at the top of the view.
    int currentPage() const;
    void goToPage(int number);

    int zoomPercent() const { return m_zoom; }
    ZoomMode zoomMode() const { return m_zoomMode; }
    void setZoomPercent(int percent);
    void setZoomMode(ZoomMode mode);
    void zoomIn(int step = 10);
    void zoomOut(int step = 10);

    void setThumbnailsVisible(bool visible);
    bool thumbnailsVisible() const;

    /// Finds the next text holding `text` (without regard to case) after the
    /// last one found, going round to the start; shows and marks it.
    bool findText(const QString &text);
    struct Hit
    {
        int page = -1; ///< index into pages()
        int item = -1; ///< index into the page's items
    };
    Hit lastHit() const { return m_hit; }

signals:
    void pagesChanged(int count);
    void completed();
    void currentPageChanged(int number);
    void zoomChanged(int percent);
    void statusMessage(const QString &text);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    friend class PageCanvas;
    void renderSlice();
    void pagesAdded(int from);
    void applyZoom();
    double unitsToPixels() const;
    int pageTop(int index) const;
    void scrollToPage(int index, int itemY = -1);

    Report *m_report = nullptr;
    std::unique_ptr<ReportRenderer> m_renderer;
    std::vector<Page> m_pages;
    bool m_complete = true;
    bool m_cancelled = false;
    QString m_error;
    int m_zoom = 100;
    ZoomMode m_zoomMode = ZoomMode::Percent;
    Hit m_hit;
    QString m_lastSearch;
    QTimer *m_timer = nullptr;
    QScrollArea *m_scroll = nullptr;
    PageCanvas *m_canvas = nullptr;
    QListView *m_thumbnails = nullptr;
    ThumbnailModel *m_thumbModel = nullptr;
};

} // namespace kvo::report
