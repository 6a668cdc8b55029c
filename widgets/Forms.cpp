/*
 * Stateless helpers that work on a window through its parent chain and its title. A form is found
 * by walking up from a control to a real window or to the content of an MDI sub-window. The
 * caption's width is measured from the title as it stands, so the title has to be set before the
 * width is fitted.
 */
#include "widgets/Forms.h"

#include <algorithm>

#include <QFontMetrics>
#include <QGuiApplication>
#include <QMdiSubWindow>
#include <QScreen>
#include <QWidget>

namespace kvo {

void soltaControles(QWidget *form)
{
    if (!form)
        return;
    const QList<QObject *> filhos = form->findChildren<QObject *>();
    // Connections that have the form as their context object go too, lambdas included; those
    // between two controls stay.
    for (QObject *c : filhos)
        QObject::disconnect(c, nullptr, form, nullptr);
}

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

QString shownCaption(const QWidget *window)
{
    const QString titulo = window->windowTitle();
    const QString programa = QGuiApplication::applicationDisplayName();
    if (titulo.isEmpty() || programa.isEmpty() || titulo == programa)
        return titulo;
    return titulo + QStringLiteral(" \u2014 ") + programa;
}

void fitsCaption(QWidget *window)
{
    QFont f = window->font();
    f.setBold(true);
    const int titulo = QFontMetrics(f).horizontalAdvance(shownCaption(window));
    // The minimum only grows: a larger one set earlier is kept.
    window->setMinimumWidth(std::max(window->minimumWidth(), titulo + 140));
}

void centerOnParent(QWidget *window)
{
    if (!window || !window->parentWidget())
        return;
    const QWidget *dono = window->parentWidget()->window();
    QRect area = window->frameGeometry();
    area.moveCenter(dono->frameGeometry().center());
    if (const QScreen *tela = dono->screen()) {
        const QRect livre = tela->availableGeometry();
        // The inner max keeps the upper bound from falling below the lower one, which std::clamp
        // requires; a window wider than the screen then starts at its left edge.
        area.moveLeft(std::clamp(area.left(), livre.left(), std::max(livre.left(), livre.right() - area.width())));
        area.moveTop(std::clamp(area.top(), livre.top(), std::max(livre.top(), livre.bottom() - area.height())));
    }
    window->move(area.topLeft());
}

} // namespace kvo
