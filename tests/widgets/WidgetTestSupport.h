#pragma once

#include "core/Clock.h"

#include <QApplication>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

namespace kvo::test {

/// The named child of a form, or a test failure naming what is missing.
template <typename T> T *child(QWidget *form, const char *name)
{
    T *w = form->findChild<T *>(QString::fromLatin1(name));
    if (!w)
        ADD_FAILURE() << "form " << qPrintable(form->objectName()) << " has no " << name;
    return w;
}

/// Shows the form and waits until it is the active window, so that focus
/// changes reach its controls.
inline bool showActive(QWidget *form)
{
    form->show();
    QApplication::setActiveWindow(form);
    form->activateWindow();
    return QTest::qWaitForWindowActive(form);
}

/// Moves the focus to the widget as the Tab key does and lets the focus
/// events run.
inline void focusByTab(QWidget *w)
{
    w->setFocus(Qt::TabFocusReason);
    QCoreApplication::processEvents();
}

/// Fixes "today" for the time of a test.
class ScopedClock
{
public:
    explicit ScopedClock(const QDate &today)
        : m_clock(QDateTime(today, QTime(10, 0)))
    {
        setClock(&m_clock);
    }
    ~ScopedClock() { setClock(nullptr); }

private:
    FixedClock m_clock;
};

} // namespace kvo::test
