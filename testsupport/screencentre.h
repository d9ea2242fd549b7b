#pragma once

#include <QRect>
#include <QScreen>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace velorin::testing {

// A window in the lower right corner of the screen: a dialog centred over
// it would stand in that corner.
inline std::unique_ptr<QWidget> CornerWindow()
{
    auto w = std::make_unique<QWidget>();
    w->resize(200, 150);
    w->show();
    w->move(w->screen()->availableGeometry().bottomRight() - QPoint(100, 100));
    return w;
}

// The window, shown, stands in the middle of its screen, within the frame
// the window system adds (not known before the first showing).
inline ::testing::AssertionResult ShownInTheScreenCentre(QWidget &window)
{
    window.show();
    const QRect screen = window.screen()->availableGeometry();
    const QPoint centre = window.frameGeometry().center();
    if ((centre - screen.center()).manhattanLength() <= 8)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure()
           << window.objectName().toStdString() << " centred at " << centre.x() << "," << centre.y()
           << " on a screen of " << screen.width() << "x" << screen.height();
}

} // namespace velorin::testing
