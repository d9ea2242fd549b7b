#pragma once

#include "main/mainwindow/commands/fileedit.h"

#include <QWidget>

namespace velorin::testing {

// The ports of a frame whose one loaded window, `form` named `name`, is the
// one the operator works in, under its title of the moment.
inline FileEditPorts OneFormPorts(QWidget *form, const QString &name)
{
    FileEditPorts p;
    p.active = [form, name] { return ActiveWindow{name, form->windowTitle(), form}; };
    p.form = [form, name](const QString &asked) -> QWidget * {
        return asked == name ? form : nullptr;
    };
    return p;
}

} // namespace velorin::testing
