#pragma once

#include "main/mainwindow/mainwindow.h"
#include "testsupport/standin.h"

#include <QUrl>
#include <functional>
#include <memory>

namespace velorin::testing {

// The desktop as a test sets it; an unset one goes to the window's own.
struct TestDesktop final : DesktopLaunch
{
    explicit TestDesktop(std::unique_ptr<DesktopLaunch> behind) : behind(std::move(behind)) {}
    std::unique_ptr<DesktopLaunch> behind;
    struct
    {
        std::function<bool(const QString &path)> startProgram;
        std::function<bool(const QString &path, const QStringList &arguments)> startProgramWith;
        std::function<bool(const QUrl &url)> openUrl;
    } on;
    bool startProgram(const QString &path) override
    {
        return on.startProgram ? on.startProgram(path) : behind->startProgram(path);
    }
    bool startProgramWith(const QString &path, const QStringList &arguments) override
    {
        return on.startProgramWith ? on.startProgramWith(path, arguments)
                                   : behind->startProgramWith(path, arguments);
    }
    bool openUrl(const QUrl &url) override
    {
        return on.openUrl ? on.openUrl(url) : behind->openUrl(url);
    }
};

// The test desktop of a window, put in front of its own on first use.
inline TestDesktop &TestDesktopOf(MDIForm1 &w)
{
    return StandInFront<TestDesktop>(
        [&w]() -> DesktopLaunch & { return w.desktop(); },
        [&w](auto desktop) { return w.replaceDesktop(std::move(desktop)); });
}

} // namespace velorin::testing
