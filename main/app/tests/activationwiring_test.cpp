// The activation steps of the windows on the wired program: a switch
// between the main window's windows runs them, as the window system's
// activation of a window of its own does.
#include "main/app/stationservices.h"
#include "main/app/tests/wiredstart.h"
#include "main/awards/dxccgrid.h"
#include "main/awards/entitygrid.h"
#include "main/awards/entitymodel.h"
#include "main/awards/mapawardwindow.h"
#include "main/canvas/canvascontrol.h"
#include "main/core/bandspotterwindows.h"
#include "main/core/digitalmodestate.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/rigwrite.h"
#include "main/core/widgets/activationwatch.h"
#include "main/core/widgets/windowhelpers.h"
#include "main/designers/common/designerbar.h"
#include "main/designers/labels/labeldesigner.h"
#include "main/logwindow/logwindow.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"
#include "main/radio/radiocontrol.h"
#include "main/spots/cluster/packetcluster.h"
#include "testsupport/waitfor.h"

#include <QApplication>
#include <QDialog>
#include <QHeaderView>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>

using namespace velorin;

namespace {

// A window kind with activation steps: what the test undoes while another
// window is active, and whether the steps ran again.
struct ActivationCase
{
    const char *opener;
    const char *form;
    std::function<void(WiredStart &)> undo;
    std::function<bool(WiredStart &)> ran;
};

QMdiSubWindow *FrameOf(MDIForm1 &window, const char *form)
{
    return qobject_cast<QMdiSubWindow *>(window.opener().loadedForm(QLatin1String(form)));
}

// The Quick Log inside its own window outside the main window.
QWidget *QuickLogOf(MDIForm1 &window)
{
    QWidget *host = window.opener().loadedForm(QStringLiteral("Form81"));
    if (!host || host->objectName() == QLatin1String("Form65"))
        return host;
    return host->findChild<QWidget *>(QStringLiteral("Form65"));
}

// The Import Editor's Open button.
QPushButton *ImportEditorOpenOf(MDIForm1 &window)
{
    QWidget *host = window.opener().loadedForm(QStringLiteral("Form60"));
    return host ? host->findChild<QPushButton *>(QStringLiteral("Command2")) : nullptr;
}

// A designer's tool bar.
designers::DesignerBar *DesignerBarOf(MDIForm1 &window, const char *form)
{
    QMdiSubWindow *frame = FrameOf(window, form);
    return frame ? frame->widget()->findChild<designers::DesignerBar *>() : nullptr;
}

// A designer with a drawing tool armed, and whether its activation took it
// back to the select tool.
ActivationCase DesignerCase(const char *opener, const char *form)
{
    return {opener, form,
            [form](WiredStart &s) {
                if (designers::DesignerBar *bar = DesignerBarOf(*s.window, form))
                    bar->tool(QStringLiteral("tbCircle"))->trigger();
            },
            [form](WiredStart &s) {
                designers::DesignerBar *bar = DesignerBarOf(*s.window, form);
                return bar && bar->isChecked(QStringLiteral("tbQSLSelect"));
            }};
}

// How often a map award window has computed its map.
int MapRefreshesOf(WiredStart &s, const char *form)
{
    const auto *w =
        FormContent<awards::MapAwardWindow>(s.window->opener().loadedForm(QLatin1String(form)));
    return w ? w->refreshCount() : -1;
}

awards::Form54 *DxccGridOf(WiredStart &s)
{
    return FormContent<awards::Form54>(s.window->opener().loadedForm(QStringLiteral("Form54")));
}

// The DXCC award window's entity grid.
awards::EntityGrid *EntityGridOf(WiredStart &s)
{
    QMdiSubWindow *frame = FrameOf(*s.window, "Form70");
    return frame ? frame->widget()->findChild<awards::EntityGrid *>() : nullptr;
}

// Message boxes a window raises at its activation (no TNC set up) go away.
void CloseBoxes(QWidget &frame)
{
    for (auto *box : frame.findChildren<QMessageBox *>())
        box->close();
}

} // namespace

TEST(ActivationWiring, ASwitchInsideTheMainWindowRunsEveryWindowsActivationSteps)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyWithoutExpressSetup());
    MDIForm1 &window = *start.window;
    int refreshes = 0; // the map award window's count when it was left
    const ActivationCase cases[] = {
        {"OpenMorseCode", "Form2",
         [](WiredStart &s) {
             s.g.SpotList->setHold(false);
             s.services->radio->vCWTimer = QDateTime();
         },
         [](WiredStart &s) {
             return s.g.SpotList->hold() && s.services->radio->vCWTimer.isValid() &&
                    QDateTime::currentDateTime().secsTo(s.services->radio->vCWTimer) > 60;
         }},
        {"OpenTuner", "Form4", [](WiredStart &s) { s.g.BandSpotters.setActive(true); },
         [](WiredStart &s) { return !s.g.BandSpotters.active(); }},
        {"OpenBandSpotter", "Form62", [](WiredStart &s) { s.g.BandSpotters.setActive(false); },
         [](WiredStart &s) { return s.g.BandSpotters.active(); }},
        {"OpenDXTracker", "Form57", [](WiredStart &s) { s.g.DXTracker.deactivate(); },
         [](WiredStart &s) { return s.g.DXTracker.active(); }},
        {"OpenAdvancedLog", "Form23", [](WiredStart &) {},
         [](WiredStart &s) {
             auto *w = s.window->findChild<Form23 *>();
             return w && w->activation().hasFocus();
         }},
        {"OpenPacketCluster", "Form3", [](WiredStart &) {},
         [](WiredStart &s) {
             auto *w = s.window->findChild<cluster::Form3 *>();
             return w && w->terminalActive();
         }},
        // The caption loses its " Saved".
        {"OpenBasicLog", "Form65",
         [](WiredStart &s) {
             if (auto *frame = FrameOf(*s.window, "Form65"))
                 frame->widget()->setWindowTitle(QStringLiteral("Quick Log Saved"));
         },
         [](WiredStart &s) {
             auto *frame = FrameOf(*s.window, "Form65");
             return frame && frame->widget()->windowTitle() == QLatin1String("Quick Log");
         }},
        // A stored folder the tree does not hold falls back to the default.
        {"OpenSpotManager", "Form6", [](WiredStart &s) { s.g.SpotFolders.select(999); },
         [](WiredStart &s) { return s.g.SpotFolders.selected() == 3; }},
        DesignerCase("OpenQslDesigner", "Form28"),
        DesignerCase("OpenLabelDesigner", "Form32"),
        // The WAS and WAC maps compute anew.
        {"OpenWAS", "Form50", [&](WiredStart &s) { refreshes = MapRefreshesOf(s, "Form50"); },
         [&](WiredStart &s) { return MapRefreshesOf(s, "Form50") > refreshes; }},
        {"OpenWAC", "Form51", [&](WiredStart &s) { refreshes = MapRefreshesOf(s, "Form51"); },
         [&](WiredStart &s) { return MapRefreshesOf(s, "Form51") > refreshes; }},
        // The next click on "DXCC" sorts ascending again.
        {"OpenDXCCAward", "Form70",
         [](WiredStart &s) {
             if (awards::EntityGrid *grid = EntityGridOf(s))
                 emit grid->horizontalHeader()->sectionClicked(
                     awards::EntityTableModel::DxccColumn);
         },
         [](WiredStart &s) {
             awards::EntityGrid *grid = EntityGridOf(s);
             return grid && grid->headerToggle(awards::EntityTableModel::DxccColumn);
         }},
        // The status grid's next click on a count column sorts ascending.
        {"OpenDXCCGrid", "Form54",
         [](WiredStart &s) {
             if (awards::Form54 *w = DxccGridOf(s))
                 emit w->grid()->horizontalHeader()->sectionClicked(1);
         },
         [](WiredStart &s) {
             awards::Form54 *w = DxccGridOf(s);
             return w && w->direction(1);
         }},
    };
    ASSERT_TRUE(window.opener().open(QStringLiteral("OpenNotepad")));
    QMdiSubWindow *other = FrameOf(window, "Form74");
    ASSERT_TRUE(other);
    for (const ActivationCase &c : cases) {
        SCOPED_TRACE(c.opener);
        ASSERT_TRUE(window.opener().open(QLatin1String(c.opener)));
        QMdiSubWindow *frame = FrameOf(window, c.form);
        ASSERT_TRUE(frame);
        // The first activation's own later steps.
        ASSERT_TRUE(velorin::testing::DrainPostedEvents());
        CloseBoxes(*frame);
        window.mdiArea()->setActiveSubWindow(other);
        c.undo(start);
        window.mdiArea()->setActiveSubWindow(frame);
        EXPECT_TRUE(c.ran(start)) << "back from another window";
        // Brought forward by its own command while open.
        window.mdiArea()->setActiveSubWindow(other);
        c.undo(start);
        ASSERT_TRUE(window.opener().open(QLatin1String(c.opener)));
        EXPECT_TRUE(c.ran(start)) << "its own command";
        CloseBoxes(*frame);
        // Back from a dialog of the program: the frame stays the active one.
        c.undo(start);
        {
            QDialog dialog(&window);
            dialog.open();
            QApplication::setActiveWindow(&dialog);
            dialog.close();
        }
        QApplication::setActiveWindow(&window);
        EXPECT_TRUE(QTest::qWaitFor([&] { return c.ran(start); }, 2000)) << "after a dialog";
        CloseBoxes(*frame);
        // Restored from minimised, its steps run once.
        frame->showMinimized();
        window.mdiArea()->setActiveSubWindow(other);
        c.undo(start);
        int arrivals = 0;
        for (ActivationWatch *watch : frame->widget()->findChildren<ActivationWatch *>())
            QObject::connect(watch, &ActivationWatch::activated, frame,
                             [&arrivals] { ++arrivals; });
        const int watches = frame->widget()->findChildren<ActivationWatch *>().size();
        ASSERT_GT(watches, 0);
        frame->showNormal();
        EXPECT_TRUE(QTest::qWaitFor([&] { return c.ran(start); }, 2000)) << "restored";
        ASSERT_TRUE(velorin::testing::DrainPostedEvents());
        // A box the steps raised takes the window system's activation and
        // gives it back: that return is an arrival of its own.
        if (frame->findChildren<QMessageBox *>().isEmpty())
            EXPECT_EQ(arrivals, watches) << "restored";
        CloseBoxes(*frame);
        frame->close();
    }
    window.close();
}

// Each switch away from the Label Designer after its activation ends the
// canvas editing at once: nothing stays selected and no object takes the
// pointer until a press on the canvas.
TEST(ActivationWiring, LeavingTheLabelDesignerEndsItsCanvasEditingAtOnce)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyWithoutExpressSetup());
    MDIForm1 &window = *start.window;
    ASSERT_TRUE(window.opener().open(QStringLiteral("OpenNotepad")));
    QMdiSubWindow *other = FrameOf(window, "Form74");
    ASSERT_TRUE(other);
    ASSERT_TRUE(window.opener().open(QStringLiteral("OpenLabelDesigner")));
    QMdiSubWindow *frame = FrameOf(window, "Form32");
    ASSERT_TRUE(frame);
    auto *designer = frame->widget()->findChild<designers::labels::Form32 *>();
    if (!designer)
        designer = qobject_cast<designers::labels::Form32 *>(frame->widget());
    ASSERT_TRUE(designer);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !designer->StillLoading; }, 2000));
    CloseBoxes(*frame);
    for (int departure = 0; departure < 2; ++departure) {
        SCOPED_TRACE(departure);
        window.mdiArea()->setActiveSubWindow(frame);
        designer->Pic1->setEditObjects(true); // as a press on the canvas does
        designer->Pic1->SelectObject(QStringLiteral("report"));
        window.mdiArea()->setActiveSubWindow(other);
        EXPECT_FALSE(designer->Pic1->EditObjects());
        EXPECT_TRUE(designer->Pic1->SelectedObject().isEmpty());
    }
    window.close();
}

// Free-standing, outside the main window: the window system's activation of
// the window's own top-level window runs the same steps.
TEST(ActivationWiring, AFreeStandingWindowRunsItsActivationStepsWhenItIsActivated)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyWithoutExpressSetup());
    MDIForm1 &window = *start.window;
    const struct
    {
        const char *opener, *outsideText, *form;
        std::function<void()> undo;
        std::function<bool()> ran;
    } cases[] = {
        {"OpenMorseCode", "||2|", "Form82", [&] { start.g.SpotList->setHold(false); },
         [&] { return start.g.SpotList->hold(); }},
        {"OpenTuner", "||4|", "Form83", [&] { start.g.BandSpotters.setActive(true); },
         [&] { return !start.g.BandSpotters.active(); }},
        // The log window's deactivation clears what its activation sets.
        {"OpenAdvancedLog", "||23|", "Form85", [] {},
         [&] {
             auto *w = window.findChild<Form23 *>();
             if (!w)
                 if (QWidget *host = window.opener().loadedForm(QStringLiteral("Form85")))
                     w = host->findChild<Form23 *>();
             return w && w->activation().hasFocus();
         }},
        {"OpenSpotManager", "||6|", "Form76", [&] { start.g.SpotFolders.select(999); },
         [&] { return start.g.SpotFolders.selected() == 3; }},
        {"OpenBasicLog", "||65|", "Form81",
         [&] {
             if (QWidget *w = QuickLogOf(window))
                 w->setWindowTitle(QStringLiteral("Quick Log Saved"));
         },
         [&] {
             QWidget *w = QuickLogOf(window);
             return w && w->windowTitle() == QLatin1String("Quick Log");
         }},
        // The Import Editor is always a window of its own: Open goes grey
        // again, whatever path was typed meanwhile.
        {"Form60", "", "Form60",
         [&] {
             if (QPushButton *open = ImportEditorOpenOf(window))
                 open->setEnabled(true);
         },
         [&] {
             QPushButton *open = ImportEditorOpenOf(window);
             return open && !open->isEnabled();
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.opener);
        start.g.outside().setText(QLatin1String(c.outsideText));
        ASSERT_TRUE(window.opener().open(QLatin1String(c.opener)));
        QWidget *host = window.opener().loadedForm(QLatin1String(c.form));
        ASSERT_TRUE(host);
        ASSERT_TRUE(host->isWindow());
        QApplication::setActiveWindow(&window);
        ASSERT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }, 2000));
        c.undo();
        QApplication::setActiveWindow(host);
        EXPECT_TRUE(QTest::qWaitFor(c.ran, 2000));
        // Gone before the next case, and before the program it belongs to.
        const QPointer<QWidget> closed(host);
        host->close();
        EXPECT_TRUE(QTest::qWaitFor([&] { return closed.isNull(); }, 2000));
    }
    start.g.outside().setText(QString());
    window.close();
}

// The main window's own activation: back from a dialog of the program, from
// another window and restored from minimised, the tick runs again.
TEST(ActivationWiring, TheMainWindowsActivationRestartsItsTickOnEveryRoadBack)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyWithoutExpressSetup());
    MDIForm1 &window = *start.window;
    auto *tick = window.findChild<QTimer *>(QStringLiteral("Timer1"));
    ASSERT_TRUE(tick);
    const auto runs = [tick] { return tick->isActive() && tick->interval() == 500; };
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }, 2000));
    ASSERT_TRUE(runs());
    const struct
    {
        const char *road;
        std::function<void()> leave, back;
    } roads[] = {
        {"a dialog",
         [&] {
             auto *dialog = new QDialog(&window);
             dialog->setAttribute(Qt::WA_DeleteOnClose);
             dialog->open();
             QApplication::setActiveWindow(dialog);
             dialog->close();
         },
         [&] { QApplication::setActiveWindow(&window); }},
        {"another window", [&] { QApplication::setActiveWindow(nullptr); },
         [&] { QApplication::setActiveWindow(&window); }},
        {"minimised",
         [&] {
             window.showMinimized();
             QApplication::setActiveWindow(nullptr);
         },
         [&] {
             window.showNormal();
             QApplication::setActiveWindow(&window);
         }},
    };
    for (const auto &r : roads) {
        SCOPED_TRACE(r.road);
        r.leave();
        ASSERT_TRUE(QTest::qWaitFor([&] { return !window.isActiveWindow(); }, 2000));
        tick->stop();
        r.back();
        EXPECT_TRUE(QTest::qWaitFor(runs, 2000));
    }
    window.close();
}

// The main window's size, by which windows without a stored place are put,
// is taken again at each of its activations, not only at the first.
TEST(ActivationWiring, TheMainWindowTakesItsSizeAgainAtEachActivation)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyWithoutExpressSetup());
    MDIForm1 &window = *start.window;
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }, 2000));
    window.showNormal();
    window.resize(window.width() + 120, window.height() + 80);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return start.g.MainWindowWidth != window.width() * TwipsPerPixel; }, 2000));
    QDialog dialog(&window);
    dialog.open();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitFor([&] { return dialog.isActiveWindow(); }, 2000));
    dialog.close();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window.isActiveWindow(); }, 2000));
    EXPECT_EQ(start.g.MainWindowWidth, window.width() * TwipsPerPixel);
    EXPECT_EQ(start.g.MainWindowHeight, window.height() * TwipsPerPixel);
    window.close();
}
