#pragma once

#include <QObject>
#include <QVariant>

namespace kvo {

/// The forms mark components with a whole number, the component's tag: 99
/// keeps a control out of the focus colour, the flat look and the form
/// locking, 66 keeps a command button enabled while a register edits. It is
/// the dynamic property "Tag", which the .ui files set as well.
inline int tag(const QObject *o)
{
    return o ? o->property("Tag").toInt() : 0;
}
inline void setTag(QObject *o, int value)
{
    o->setProperty("Tag", value);
}

} // namespace kvo
