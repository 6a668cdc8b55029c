/*
 * Forwards a print handler's questions and changes to the engine's scope, so the answers follow
 * the band and pass being laid out. The setters look an element up by name and change it in place,
 * returning false when the name is unknown.
 */
#include "reports/engine/PrintContext.h"

#include "reports/engine/Report.h"

namespace kvo::report {

Report &PrintContext::report() const
{
    return m_scope.report();
}

Band &PrintContext::band() const
{
    return m_scope.band();
}

Component *PrintContext::component(const QString &name) const
{
    return m_scope.component(name);
}

QVariant PrintContext::fieldValue(const QString &field) const
{
    // The empty pipeline name stands for the band's master pipeline.
    return m_scope.fieldValue(QString(), field);
}

QVariant PrintContext::fieldValue(const QString &pipeline, const QString &field) const
{
    return m_scope.fieldValue(pipeline, field);
}

QVariant PrintContext::calcValue(const QString &name) const
{
    const Component *c = m_scope.component(name);
    // An unknown name gives an invalid QVariant, the null check coming before the reference is
    // formed.
    return c ? m_scope.calcValue(*c) : QVariant();
}

bool PrintContext::setText(const QString &componentName, const QString &text) const
{
    Component *c = m_scope.component(componentName);
    if (!c)
        return false;
    c->text = text;
    return true;
}

bool PrintContext::setVisible(const QString &name, bool visible) const
{
    // Components are tried first, so a band that shares its name with a component cannot be
    // reached here.
    if (Component *c = m_scope.component(name)) {
        c->visible = visible;
        return true;
    }
    if (Band *b = m_scope.report().band(name)) {
        b->visible = visible;
        return true;
    }
    return false;
}

bool PrintContext::setValue(const QString &variableName, const QVariant &value) const
{
    Component *c = m_scope.component(variableName);
    if (!c)
        return false;
    c->value = value;
    return true;
}

int PrintContext::pageNumber() const
{
    return m_scope.pageNumber();
}

int PrintContext::pageCount() const
{
    return m_scope.pageCount();
}

int PrintContext::pass() const
{
    return m_scope.pass();
}

bool PrintContext::isCountingPass() const
{
    return m_scope.countingPass();
}

} // namespace kvo::report
