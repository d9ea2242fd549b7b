#pragma once

#include "main/canvas/canvascontrol.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/settingsstore.h"
#include "main/designers/common/designerform.h"
#include "main/designers/common/tests/designerdriver.h"
#include "main/mainwindow/mainwindow.h"
#include "testsupport/tempfolder.h"

#include <QApplication>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace velorin::designers::testing {

// The main window on the settings file of `home` (or of a home the test
// shares between two starts, read as a start of the program reads it), for
// the tests of a designer inside it: the designer registers its opener,
// then `start` shows the frame.
struct DesignerFrame
{
    velorin::testing::TempFolder home;
    Globals g;
    std::unique_ptr<MDIForm1> window;

    explicit DesignerFrame(const velorin::testing::TempFolder *sharedHome = nullptr)
    {
        const velorin::testing::TempFolder &h = sharedHome ? *sharedHome : home;
        g.Settings = std::make_shared<SettingsStore>(
            h.file(QStringLiteral("Velorin.ini")), platform::DataProtection::Backend::KeyFileOnly);
        MainWindowPlacement placement;
        if (sharedHome)
            LoadGlobalSettings(*g.Settings, g, placement);
        g.DataPath = h.path();
        window = std::make_unique<MDIForm1>(g);
        window->messageBox = [](const QString &, int, int) { return int(QMessageBox::No); };
    }
    void start()
    {
        window->show();
        window->activateWindow();
        settle();
    }
    // A second child of the frame, to take the activation from a designer.
    QMdiSubWindow *otherChild()
    {
        QMdiSubWindow *other = window->mdiArea()->addSubWindow(new QLineEdit);
        other->show();
        return other;
    }
    // A press on an object of the designer `w`, open inside the frame, while
    // `other` has the activation: it brings the designer up and does
    // nothing else (nothing selected, the design not changed).
    void pressOnInactiveDesigner(DesignerForm &w, QMdiSubWindow &other)
    {
        QMdiArea *area = window->mdiArea();
        auto *host = qobject_cast<QMdiSubWindow *>(w.parentWidget());
        ASSERT_TRUE(host);
        w.Pic1->AddObject("box", 4, 20, 20, 60, 40, "", "PenWidth=1;ForeColor=RGB(0,0,0)");
        QWidget *view = w.Pic1->viewport();
        const QPoint at = w.Pic1->mapFromScene(QPointF(40, 40));
        // A leaving may end the canvas editing; where the pointer over the
        // active designer brings it back, a later leaving may keep it.
        for (int i = 0; i < 3 && !(area->activeSubWindow() == &other && w.Pic1->EditObjects());
             ++i) {
            area->setActiveSubWindow(host);
            ASSERT_TRUE(QTest::qWaitFor([&] { return area->activeSubWindow() == host; }, 5000));
            QTest::mouseMove(view, at);
            if (!QTest::qWaitFor([&] { return w.Pic1->EditObjects(); }, 1000))
                break;
            area->setActiveSubWindow(&other);
            ASSERT_TRUE(QTest::qWaitFor([&] { return area->activeSubWindow() == &other; }, 5000));
        }
        area->setActiveSubWindow(&other);
        other.widget()->setFocus();
        w.bDesignChanged = false;

        QTest::mousePress(view, Qt::LeftButton, {}, at);
        QTest::mouseRelease(view, Qt::LeftButton, {}, at);
        EXPECT_TRUE(QTest::qWaitFor([&] { return area->activeSubWindow() == host; }, 5000));
        EXPECT_TRUE(w.Pic1->SelectedObject().isEmpty());
        EXPECT_FALSE(w.bDesignChanged);
        // The next press, the pointer moved first, is the operator's.
        QTest::mouseMove(view, at + QPoint(1, 1));
        QTest::mousePress(view, Qt::LeftButton, {}, at);
        QTest::mouseRelease(view, Qt::LeftButton, {}, at);
        EXPECT_EQ(w.Pic1->SelectedObject(), QStringLiteral("box"));
    }
    // The designer `w`, active inside the frame with the colour picker's pointer
    // over its canvas, left for `other`: the tool is off and the pointer
    // over the designer is the arrow again.
    void leaveWithThePickersPointer(DesignerForm &w, QMdiSubWindow &other)
    {
        QMdiArea *area = window->mdiArea();
        auto *host = qobject_cast<QMdiSubWindow *>(w.parentWidget());
        ASSERT_TRUE(host);
        area->setActiveSubWindow(host);
        ASSERT_TRUE(QTest::qWaitFor([&] { return area->activeSubWindow() == host; }, 5000));
        ASSERT_TRUE(ClickTool(w, *w.ActiveBar1, QStringLiteral("miColorPicker")));
        ASSERT_TRUE(w.bColorPicker);
        QWidget *view = w.Pic1->viewport();
        QTest::mouseMove(view, w.Pic1->mapFromScene(QPointF(40, 40)));
        ASSERT_TRUE(QTest::qWaitFor([&] { return view->testAttribute(Qt::WA_SetCursor); }, 5000));

        area->setActiveSubWindow(&other);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !w.bColorPicker; }, 5000));
        EXPECT_FALSE(w.testAttribute(Qt::WA_SetCursor));
        EXPECT_FALSE(view->testAttribute(Qt::WA_SetCursor));
    }
    void settle()
    {
        for (int i = 0; i < 3; ++i)
            QApplication::processEvents();
    }
};

} // namespace velorin::designers::testing
