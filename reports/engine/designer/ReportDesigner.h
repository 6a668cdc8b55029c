#pragma once

#include "reports/engine/ReportLayout.h"

#include <QDialog>
#include <QPoint>
#include <QString>

#include <vector>

class QComboBox;
class QGraphicsScene;
class QGraphicsView;
class QLabel;
class QTableWidget;
class QToolButton;

namespace kvo::report {

class Report;

/// The end-user designer ("Desenho do Relatório") of a report's working layout: the
/// bands and groups as the engine prints them, their elements selected,
/// moved and resized with the mouse or the keyboard (arrows move, Shift with
/// arrows resizes), a property grid, elements added on the report's own
/// pipelines and removed, undo, a preview, and saving into the report. It
/// edits a copy: nothing reaches the report before "Salvar". It offers no
/// SQL editing. Elements stay inside the printable width and their band.
/// Closing it with edits not saved asks once whether to save them. Its
/// window, grid and last folder are kept in the program folder's
/// "RBuilder.ini".
class ReportDesigner : public QDialog
{
    Q_OBJECT
public:
    explicit ReportDesigner(Report &report, QWidget *parent = nullptr);
    ~ReportDesigner() override;

    /// Opens the designer modally and maximised on the report; true when the
    /// user saved.
    static bool edit(QWidget *parent, Report &report);

    /// The layout being edited.
    const ReportLayout &layout() const { return m_layout; }
    /// Selects an element by name (false when there is none).
    bool select(const QString &name);
    QString selectedName() const;

    // Edits of the selected element, each one step of undo.
    void moveSelected(Unit dx, Unit dy);
    void resizeSelected(Unit dw, Unit dh);
    void removeSelected();
    /// Adds an element of `kind` to the band of that name (the selected
    /// element's band, or the detail, when empty); a data-bound one reads
    /// `field` of `pipeline` (empty: the master). Returns its new name.
    QString addComponent(ComponentKind kind, const QString &bandName = {}, const QString &pipeline = {},
                         const QString &field = {});
    bool undo();
    bool canUndo() const { return !m_undo.empty(); }
    /// Writes the edited layout into the report.
    void save();
    bool saved() const { return m_saved; }
    /// Shows the edited layout in the screen preview (the report keeps its own).
    void preview();

    /// The grid size in millimetres (elements snap to it when moved by the mouse).
    double gridMm() const { return m_gridMm; }
    static QString settingsFile();

protected:
    void closeEvent(QCloseEvent *event) override;
    void done(int result) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    friend class DesignerItem;
    struct Ref
    {
        int band = -1; ///< index in bandOrder()
        int component = -1;
    };
    std::vector<Band *> bandOrder();
    Component *selected();
    Band *selectedBand();
    void pushUndo();
    void rebuild();
    void fillGrid();
    void gridEdited(int row);
    void itemMoved(const Ref &ref, Unit left, Unit top, Unit width, Unit height);
    Unit pageWidth() const;
    /// The position nearest to (left, top) that keeps the element inside the
    /// printable width and its band.
    QPoint insideBand(const Ref &ref, Unit left, Unit top, Unit width, Unit height);
    void loadSettings();
    void saveSettings();
    QString uniqueName(const QString &prefix);

    Report &m_report;
    ReportLayout m_layout;
    std::vector<ReportLayout> m_undo;
    Ref m_sel;
    bool m_saved = false;
    bool m_changed = false; ///< edits since the last save
    bool m_filling = false;
    double m_gridMm = 1.0;
    QString m_lastFolder;

    QGraphicsScene *m_scene = nullptr;
    QGraphicsView *m_view = nullptr;
    QTableWidget *m_grid = nullptr;
    QComboBox *m_fields = nullptr;
    QLabel *m_status = nullptr;
};

} // namespace kvo::report
