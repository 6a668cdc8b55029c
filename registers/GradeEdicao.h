#pragma once

#include <QTableView>

namespace kvo {

/// The grid of an editor over a client dataset that can be told to write
/// the cell being edited before the editor saves or reloads.
class GradeEdicao : public QTableView
{
    Q_OBJECT
public:
    using QTableView::QTableView;
    void gravaEdicao()
    {
        if (state() != EditingState)
            return;
        // Leaving the cell makes the editor write its text.
        const QModelIndex i = currentIndex();
        setCurrentIndex(QModelIndex());
        setCurrentIndex(i);
    }
};

} // namespace kvo
