#include "widgets/Forms.h"

#include <QMdiSubWindow>
#include <QWidget>

namespace kvo {

QWidget *parentForm(QWidget *control)
{
    for (QWidget *w = control; w; w = w->parentWidget()) {
        if (w->isWindow() || qobject_cast<QMdiSubWindow *>(w->parentWidget()))
            return w;
    }
    return nullptr;
}

bool isMdiChild(const QWidget *form)
{
    return form && (qobject_cast<const QMdiSubWindow *>(form) || qobject_cast<QMdiSubWindow *>(form->parentWidget()));
}

} // namespace kvo
