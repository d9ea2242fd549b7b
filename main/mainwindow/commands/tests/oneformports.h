#pragma once

#include "main/mainwindow/commands/fileedit.h"

#include <QWidget>
#include <functional>

namespace velorin::testing {

// The file and edit ports as a test sets them; an unset one finds no window,
// does nothing and takes the time of day.
struct TestFileEditPorts final : FileEditPorts
{
    struct
    {
        std::function<ActiveWindow()> active;
        std::function<QWidget *(const QString &formName)> form;
        std::function<QString()> moveOutside;
        std::function<QString()> dataFolder;
        std::function<void(const QString &opener)> openWindow;
        std::function<QTime()> now;
        std::function<void(const QString &text)> message;
    } on;
    ActiveWindow active() const override { return on.active ? on.active() : ActiveWindow{}; }
    QWidget *form(const QString &formName) const override
    {
        return on.form ? on.form(formName) : nullptr;
    }
    QString moveOutside() const override { return on.moveOutside ? on.moveOutside() : QString(); }
    QString dataFolder() const override { return on.dataFolder ? on.dataFolder() : QString(); }
    void openWindow(const QString &opener) const override
    {
        if (on.openWindow)
            on.openWindow(opener);
    }
    QTime now() const override { return on.now ? on.now() : FileEditPorts::now(); }
    void message(const QString &text) const override
    {
        if (on.message)
            on.message(text);
    }
};

// The ports of a frame whose one loaded window, `form` named `name`, is the
// one the operator works in, under its title of the moment.
inline TestFileEditPorts OneFormPorts(QWidget *form, const QString &name)
{
    TestFileEditPorts p;
    p.on.active = [form, name] { return ActiveWindow{name, form->windowTitle(), form}; };
    p.on.form = [form, name](const QString &asked) -> QWidget * {
        return asked == name ? form : nullptr;
    };
    return p;
}

} // namespace velorin::testing
