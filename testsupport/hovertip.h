#pragma once

// The tip a control shows when the pointer rests on it, as the window system
// asks for it: a tool tip event at the control's centre. Empty when it shows
// none. A tip shown before is taken away at once first.
#include <QApplication>
#include <QHelpEvent>
#include <QToolTip>
#include <QWidget>

namespace velorin::testing {

inline void HideTipNow()
{
    // hideText() lets a tip fade for a while; the tip label goes at once.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->inherits("QTipLabel"))
            w->hide();
}

inline QString HoverTip(QWidget &control)
{
    HideTipNow();
    if (QToolTip::isVisible())
        return QStringLiteral("(an earlier tip stays shown)");
    const QPoint at = control.rect().center();
    QHelpEvent hover(QEvent::ToolTip, at, control.mapToGlobal(at));
    QApplication::sendEvent(&control, &hover);
    const QString shown = QToolTip::isVisible() ? QToolTip::text() : QString();
    HideTipNow();
    return shown;
}

} // namespace velorin::testing
