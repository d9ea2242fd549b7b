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

// The same for a caption already made as text.
template <typename Child, typename Parent>
Child *NamedChild(const char *name, const QString &caption, Parent *parent)
{
    auto *child = new Child(caption, parent);
    child->setObjectName(QLatin1String(name));
    return child;
}

// The same for a child without a caption.
template <typename Child, typename Parent> Child *NamedChild(const char *name, Parent *parent)
{
    auto *child = new Child(parent);
    child->setObjectName(QLatin1String(name));
    return child;
}

} // namespace velorin
