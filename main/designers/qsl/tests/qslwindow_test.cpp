#include "main/designers/qsl/qsldesignerwindow.h"

#include "main/canvas/canvascontrol.h"
#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/designers/common/colourpalette.h"
#include "main/designers/common/designerbar.h"
#include "main/designers/common/tests/designerdriver.h"
#include "main/designers/common/tests/designerframe.h"
#include "main/designers/qsl/qsldesigner.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/openwindows.h"
#include "main/mainwindow/windowopener.h"
#include "testsupport/tempfolder.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QScrollBar>
#include <QTest>
#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::designers::qsl;

namespace {

// The log window as a test answers it; unset, nothing is selected and the
// system is asked for a printer.
struct TestQslDesignerServices final : QslDesignerServices
{
    struct
    {
        std::function<int()> logSelectionCount;
        std::function<QList<qint64>()> logSelectionIds;
        std::function<bool()> printerInstalled;
        std::function<QString(const QString &call)> countryAbbreviation;
    } on;
    int logSelectionCount() override { return on.logSelectionCount ? on.logSelectionCount() : 0; }
    QList<qint64> logSelectionIds() override
    {
        return on.logSelectionIds ? on.logSelectionIds() : QList<qint64>();
    }
    bool printerInstalled() override
    {
        return on.printerInstalled ? on.printerInstalled()
                                   : QslDesignerServices::printerInstalled();
    }
    QString countryAbbreviation(const QString &call) override
    {
        return on.countryAbbreviation ? on.countryAbbreviation(call) : QString();
    }
};

struct Frame : designers::testing::DesignerFrame
{
    bool printer = true;

    Frame()
    {
        auto services = std::make_shared<TestQslDesignerServices>();
        services->on.printerInstalled = [this] { return printer; };
        services->on.logSelectionCount = [] { return 1; };
        RegisterQslDesigner(*window, g, services);
        start();
    }
    // The designer opened through its opener, once its first activation ran.
    Form28 *openActivated()
    {
        if (!window->opener().open(QStringLiteral("OpenQslDesigner")))
            return nullptr;
        settle();
        Form28 *w = LoadedQslDesigner(*window);
        return w && QTest::qWaitFor([w] { return !w->bAwaitingActivate; }, 5000) ? w : nullptr;
    }
};

} // namespace

TEST(QslDesignerWindow, OneDesignerInsideTheFrameReopenedByItsOpener)
{
    Frame f;
    WindowOpener &opener = f.window->opener();
    ASSERT_TRUE(opener.isRegistered(QStringLiteral("OpenQslDesigner")));
    // Last run's open designer comes back through the same opener.
    EXPECT_STREQ(ReopenEntries()[size_t(ReopenIndex("QSLDesignerOpen"))].opener, "OpenQslDesigner");

    ASSERT_TRUE(opener.open(QStringLiteral("OpenQslDesigner")));
    f.settle();
    QWidget *host = opener.loadedForm(QStringLiteral("Form28"));
    ASSERT_TRUE(qobject_cast<QMdiSubWindow *>(host));
    Form28 *w = LoadedQslDesigner(*f.window);
    ASSERT_TRUE(w);
    EXPECT_TRUE(host->windowTitle().contains(QStringLiteral("QSL Card Design")));
    EXPECT_FALSE(w->bAwaitingActivate); // activated as the frame's active child
    EXPECT_TRUE(w->Pic1->EditObjects());
    // Opened again: the same window.
    ASSERT_TRUE(opener.open(QStringLiteral("OpenQslDesigner")));
    EXPECT_EQ(LoadedQslDesigner(*f.window), w);
    EXPECT_EQ(opener.loadedForms().count(QStringLiteral("Form28")), 1);

    // A card request keeps its contact for the designer's activation.
    EXPECT_TRUE(RequestQslCard(*f.window, QStringLiteral("K1ABC"), 42));
    EXPECT_EQ(w->cardRequest().call, QStringLiteral("K1ABC"));
    EXPECT_EQ(w->cardRequest().id, 42);
    const auto *request = f.window->findChild<QslCardRequestHolder *>();
    ASSERT_TRUE(request);
    ASSERT_TRUE(opener.closeForm(QStringLiteral("Form28")));
    EXPECT_FALSE(request->request.pending());
}

// Without a print queue the designer opens as any other window.
TEST(QslDesignerWindow, WithoutAPrinterTheWindowOpens)
{
    Frame f;
    f.printer = false;
    f.window->opener().open(QStringLiteral("OpenQslDesigner"));
    f.settle();
    EXPECT_TRUE(f.window->opener().loadedForm(QStringLiteral("Form28")));
    for (QWidget *top : QApplication::topLevelWidgets())
        if (auto *box = qobject_cast<QMessageBox *>(top); box && box->isVisible())
            ADD_FAILURE() << box->text().toStdString();
}

TEST(QslDesignerWindow, ThePhotoViewersPictureBecomesTheCard)
{
    Frame f;
    QImage picture(60, 40, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(PrintPictureInDesigner(*f.window, picture));
    f.settle();
    Form28 *w = LoadedQslDesigner(*f.window);
    ASSERT_TRUE(w);
    ASSERT_EQ(w->Pic1->ObjectCount(), 1);
    const QString name = w->Pic1->ObjectName(1);
    EXPECT_TRUE(name.startsWith(QStringLiteral("bmp")));
    EXPECT_EQ(w->Pic1->ObjectLeft(1), 0);
    EXPECT_EQ(w->Pic1->ObjectWidth(1), 60);
    EXPECT_TRUE(QFile::exists(f.home.file(QStringLiteral("bmps/") + name + ".bmp")));
    EXPECT_EQ(w->cardRequest().call, QStringLiteral("xyzzy"));
    EXPECT_EQ(w->Pic1->ObjectIndex(QStringLiteral("report")), 0);
}

// The designer's frame dragged larger, maximised and restored: the card area
// takes the room beyond the design, the card keeps its size and place, the
// field list reaches down with the card area, the palette row and the
// position read-outs follow it.
TEST(QslDesignerWindow, TheCardAreaGrowsWithItsWindow)
{
    Frame f;
    f.window->resize(1600, 1200);
    ASSERT_TRUE(f.window->opener().open(QStringLiteral("OpenQslDesigner")));
    f.settle();
    auto *sub = qobject_cast<QMdiSubWindow *>(f.window->opener().loadedForm("Form28"));
    Form28 *w = LoadedQslDesigner(*f.window);
    ASSERT_TRUE(sub && w);
    struct Layout
    {
        QSize content, card, canvas, list;
        QPoint canvasAt, palette, readout;
    };
    const auto now = [w] {
        return Layout{w->content()->size(), w->Picture3->size(), w->Pic1->size(), w->List1->size(),
                      w->Pic1->pos(),       w->Picture1->pos(),  w->Label1->pos()};
    };
    const Layout design = now();
    const auto expectGrownBy = [&](const char *how) {
        SCOPED_TRACE(how);
        const Layout l = now();
        const QSize room = l.content - design.content;
        EXPECT_EQ(l.card, design.card + room);
        EXPECT_EQ(l.canvas, design.canvas);
        EXPECT_EQ(l.canvasAt, design.canvasAt);
        EXPECT_EQ(l.list, design.list + QSize(0, room.height()));
        EXPECT_EQ(l.palette, design.palette + QPoint(0, room.height()));
        EXPECT_EQ(l.readout, design.readout + QPoint(room.width(), room.height()));
        EXPECT_TRUE(QRect(QPoint(), l.content).contains(w->Picture3->geometry()));
        return room;
    };
    sub->resize(sub->size() + QSize(300, 200));
    f.settle();
    EXPECT_EQ(expectGrownBy("dragged"), QSize(300, 200));
    sub->showMaximized();
    f.settle();
    const QSize maximised = expectGrownBy("maximised");
    EXPECT_GT(maximised.width(), 300);
    EXPECT_GT(maximised.height(), 200);
    sub->showNormal();
    f.settle();
    EXPECT_EQ(expectGrownBy("restored"), QSize(300, 200));
}

// The Text Edit dialog the text tool opens takes the main window's
// activation for a moment: the text tool stays armed for the next text, and
// the new text stays selected once a press has selected an object.
TEST(QslDesignerWindow, TheTextToolStaysArmedAcrossItsDialog)
{
    Frame f;
    Form28 *w = f.openActivated();
    ASSERT_TRUE(w);
    // A press on the report box selects it (the canvas's own selection); a
    // text selected would have the Text tool edit it instead.
    const int report = w->Pic1->ObjectIndex(QStringLiteral("report"));
    ASSERT_GT(report, 0);
    QTest::mouseClick(w->Pic1->viewport(), Qt::LeftButton, {},
                      QPoint(w->Pic1->ObjectLeft(report) + 5, w->Pic1->ObjectTop(report) + 5));
    ASSERT_EQ(w->Pic1->SelectedObject(), QStringLiteral("report"));
    ASSERT_TRUE(w->bSelectionMade);
    designers::testing::ExpectTheTextToolArmedAcrossItsDialog(*f.window, *w);
}

// Switching from the designer to another of the main window's windows ends
// the armed tool; the first time it also ends the canvas editing, which
// coming back turns on again.
TEST(QslDesignerWindow, LeavingForAnotherWindowEndsTheToolAndComingBackEditsAgain)
{
    Frame f;
    QMdiArea *area = f.window->mdiArea();
    QMdiSubWindow *other = area->addSubWindow(new QWidget);
    other->show();
    Form28 *w = f.openActivated();
    ASSERT_TRUE(w);
    auto *host = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    ASSERT_TRUE(host);
    ASSERT_EQ(area->activeSubWindow(), host);

    const QString circle = QStringLiteral("tbCircle");
    for (const bool first : {true, false}) {
        SCOPED_TRACE(first);
        ASSERT_TRUE(designers::testing::ClickTool(*w, *w->ActiveBar1, circle));
        ASSERT_TRUE(w->bCircleTool);
        ASSERT_FALSE(w->Pic1->EditObjects()); // a drawing tool draws, not edits
        area->setActiveSubWindow(other);
        ASSERT_TRUE(QTest::qWaitFor([w] { return !w->bCircleTool; }, 5000));
        EXPECT_FALSE(w->bDrawMode);
        EXPECT_FALSE(w->ActiveBar1->isChecked(circle));
        EXPECT_TRUE(w->Pic1->SelectedObject().isEmpty());
        EXPECT_EQ(w->Pic1->EditObjects(), !first);
        area->setActiveSubWindow(host);
        ASSERT_TRUE(QTest::qWaitFor([w] { return w->Pic1->EditObjects(); }, 5000));
        EXPECT_TRUE(w->ActiveBar1->isChecked(QStringLiteral("tbQSLSelect")));
    }
}

// Escape on the canvas from the zoom tool: the select tool is checked, the
// drawing tools open again, the arrange and line tools stay closed until an
// object is chosen, and the zoom and area tools keep their state; the zoom
// step stays as it was.
TEST(QslDesignerWindow, EscapeFromTheZoomToolBringsBackTheSelectTool)
{
    Frame f;
    Form28 *w = f.openActivated();
    ASSERT_TRUE(w);
    const designers::DesignerBar &bar = *w->ActiveBar1;
    ASSERT_TRUE(designers::testing::ClickTool(*w, bar, QStringLiteral("tbZoom")));
    ASSERT_TRUE(w->bZoomTool);
    for (const char *id : {"tbQSLSelect", "tbLine", "miGrid", "miColorPicker"})
        EXPECT_FALSE(bar.isEnabled(QLatin1String(id))) << id;
    w->iZoomLevel = 2;

    QWidget *canvas = w->Pic1->viewport();
    canvas->setFocus();
    QTest::keyClick(canvas, Qt::Key_Escape);
    EXPECT_FALSE(w->bZoomTool);
    EXPECT_FALSE(w->bDrawMode);
    EXPECT_FALSE(bar.isChecked(QStringLiteral("tbZoom")));
    EXPECT_TRUE(bar.isChecked(QStringLiteral("tbQSLSelect")));
    EXPECT_EQ(w->iZoomLevel, 2);
    for (const char *id :
         {"miGrid", "tbQSLSelect", "tbEllipse", "tbCircle", "tbQSLSolidRect", "tbQSLSolidCircle",
          "tbQSLSolidEllipse", "tbSquare", "tbLine", "tbQSLText", "tbQSLPicture", "tbQSLFill",
          "miColorPicker", "tbZoom", "tbQSLDrag"})
        EXPECT_TRUE(bar.isEnabled(QLatin1String(id))) << id;
    for (const char *id : {"miFront", "miBack", "miForward", "tbQSLLineColor", "tbQSLLineStyle"})
        EXPECT_FALSE(bar.isEnabled(QLatin1String(id))) << id;
    EXPECT_FALSE(w->FontsBand->isVisible());
}

// Left with a tool's pointer, the designer shows the arrow; a press on it
// then only brings it up.
TEST(QslDesignerWindow, TheLeftDesignerShowsTheArrowAndAPressOnlyActivatesIt)
{
    Frame f;
    QMdiSubWindow *other = f.otherChild();
    Form28 *w = f.openActivated();
    ASSERT_TRUE(w);
    f.leaveWithThePickersPointer(*w, *other);
    f.pressOnInactiveDesigner(*w, *other);
}

// A press on the scroll bar brings the designer up; the press on the card
// that follows is the operator's own.
TEST(QslDesignerWindow, AfterAScrollBarBroughtTheDesignerUpThePressSelects)
{
    Frame f;
    QMdiSubWindow *other = f.otherChild();
    Form28 *w = f.openActivated();
    ASSERT_TRUE(w);
    QMdiArea *area = f.window->mdiArea();
    auto *host = qobject_cast<QMdiSubWindow *>(w->parentWidget());
    ASSERT_TRUE(host);
    w->Pic1->AddObject("box", 4, 20, 20, 60, 40, "", "PenWidth=1;ForeColor=RGB(0,0,0)");
    w->Pic1->ZoomBitmap(QString(), 400);
    QScrollBar *bar = w->Pic1->horizontalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([bar] { return bar->isVisible(); }, 5000));
    area->setActiveSubWindow(other);
    other->widget()->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return area->activeSubWindow() == other; }, 5000));

    QTest::mouseClick(bar, Qt::LeftButton, {}, QPoint(bar->width() - 5, bar->height() / 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return area->activeSubWindow() == host; }, 5000));
    bar->setValue(bar->minimum());
    w->Pic1->verticalScrollBar()->setValue(w->Pic1->verticalScrollBar()->minimum());
    QWidget *view = w->Pic1->viewport();
    const QPoint at = w->Pic1->mapFromScene(QPointF(40, 40));
    // The first move readies the canvas for editing again.
    QTest::mouseMove(view, at);
    ASSERT_TRUE(QTest::qWaitFor([w] { return w->Pic1->EditObjects(); }, 5000));
    QTest::mouseMove(view, at + QPoint(1, 1));
    QTest::mousePress(view, Qt::LeftButton, {}, at);
    QTest::mouseRelease(view, Qt::LeftButton, {}, at);
    EXPECT_EQ(w->Pic1->SelectedObject(), QStringLiteral("box"));
    EXPECT_TRUE(w->bDesignChanged);
}
