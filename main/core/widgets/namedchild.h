#pragma once

#include <QString>

namespace velorin {

// A new child of `parent` with its caption and the object name that the
// settings, the help and the tests find it by.
template <typename Child, typename Parent>
Child *NamedChild(const char *name, const char *caption, Parent *parent)
{
    auto *child = new Child(QLatin1String(caption), parent);
    child->setObjectName(QLatin1String(name));
    return child;
}

} // namespace velorin
