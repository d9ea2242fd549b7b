#pragma once

#include "main/canvas/pic.h"
#include "main/designers/common/designerbar.h"
#include "main/designers/common/fieldpicker.h"

#include <QAction>
#include <QTest>

namespace velorin::designers::testing {

// What the designer tests do alike on either designer window (`Fixture::w`):
// the operator's mouse on the canvas, in canvas pixels, the toolbar, the
// canvas objects in one line each and the picker's ticks.
template <class Fixture> struct DesignerDriver
{
    auto &window() { return *static_cast<Fixture *>(this)->w; }
    canvas::Pic &pic() { return *window().Pic1; }
    QWidget *canvasView() { return window().Pic1->viewport(); }
    DesignerBar &bar() { return *window().ActiveBar1; }
    void tool(const char *id) { bar().tool(QLatin1String(id))->trigger(); }
    bool checked(const char *id) { return bar().isChecked(QLatin1String(id)); }
    bool enabled(const char *id) { return bar().isEnabled(QLatin1String(id)); }
    // A command of the bar as its handler gets it, enabled or not.
    void command(const char *id) { window().DesignerToolClick(QLatin1String(id)); }

    void press(QPoint at, Qt::KeyboardModifiers keys = {})
    {
        QTest::mousePress(canvasView(), Qt::LeftButton, keys, at);
    }
    void release(QPoint at, Qt::KeyboardModifiers keys = {})
    {
        QTest::mouseRelease(canvasView(), Qt::LeftButton, keys, at);
    }
    void drag(QPoint from, QPoint to, Qt::KeyboardModifiers keys = {})
    {
        press(from, keys);
        QTest::mouseMove(canvasView(), (from + to) / 2);
        QTest::mouseMove(canvasView(), to);
        release(to, keys);
    }
    void click(QPoint at) { drag(at, at); }

    // "kind left top width height "text" [attributes]", or "(none)".
    QString object(const QString &name)
    {
        const int i = pic().ObjectIndex(name);
        if (i < 1)
            return QStringLiteral("(none)");
        return QStringLiteral("%1 %2 %3 %4 %5 \"%6\" [%7]")
            .arg(pic().ObjectKind(i))
            .arg(pic().ObjectLeft(i))
            .arg(pic().ObjectTop(i))
            .arg(pic().ObjectWidth(i))
            .arg(pic().ObjectHeight(i))
            .arg(pic().ObjectText(i), pic().ObjectAttributes(i));
    }
    QStringList names()
    {
        QStringList n;
        for (int i = 1; i <= pic().ObjectCount(); ++i)
            n << pic().ObjectName(i);
        return n;
    }
    QList<int> ticked()
    {
        QList<int> t;
        for (int i = 0; i < window().List1->count(); ++i)
            if (window().List1->isTicked(i))
                t << i;
        return t;
    }
};

} // namespace velorin::designers::testing
