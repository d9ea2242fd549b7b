/*
 * Drives the label designer window inside a real main window: opening it by name, saving a
 * template and finding it again after a restart, the preview's frame size, the filter switch, the
 * text tool and the pointer. Frame registers the designer with a services object whose answers a
 * test can replace, then starts the window. A test opens the designer through the window's opener,
 * settles, and fetches the form with LoadedLabelDesigner before it touches anything. The opener's
 * loadedForm gives the frame around that form, so titles and sizes are checked there.
 */
#include "main/designers/labels/labeldesignerwindow.h"

#include "main/canvas/canvascontrol.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/logviewstate.h"
#include "main/core/settingsstore.h"
#include "main/designers/common/designerbar.h"
#include "main/designers/common/tests/designerdriver.h"
#include "main/designers/common/tests/designerframe.h"
#include "main/designers/labels/labeldesigner.h"
#include "main/designers/labels/labelprinting.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"
#include "testsupport/tempfolder.h"

#include <QAction>
#include <QApplication>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QMessageBox>
#include <QSqlQuery>
#include <QToolBar>
#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::designers::labels;

namespace {

// The log window as a test answers it; unset, nothing is selected and the
// system is asked for a printer.
struct TestLabelDesignerServices final : LabelDesignerServices
{
    // An unset std::function tests false, so each override checks its slot first; calling an empty
    // one would throw std::bad_function_call.
    struct
    {
        std::function<bool()> printerInstalled;
        std::function<QList<qint64>()> logSelectionIds;
        std::function<QString(const QString &call)> countryAbbreviation;
    } on;
    bool printerInstalled() override
    {
        // The base class is named explicitly, since a plain call here would run this same override
        // again without end.
        return on.printerInstalled ? on.printerInstalled()
                                   : LabelDesignerServices::printerInstalled();
    }
    QList<qint64> logSelectionIds() override
    {
        return on.logSelectionIds ? on.logSelectionIds() : QList<qint64>();
    }
    QString countryAbbreviation(const QString &call) override
    {
        return on.countryAbbreviation ? on.countryAbbreviation(call) : QString();
    }
};

// The base part is built first and services next, so both are ready when the constructor's body
// registers the designer.
struct Frame : designers::testing::DesignerFrame
{
    // Shared between the frame and the designer's registration, so a test can still change an
    // answer on its side after the window has started.
    std::shared_ptr<TestLabelDesignerServices> services =
        std::make_shared<TestLabelDesignerServices>();

    // Two frames given the same folder one after the other play a restart; the folder has to be
    // declared ahead of both.
    explicit Frame(const velorin::testing::TempFolder *sharedHome = nullptr)
        : DesignerFrame(sharedHome)
    {
        // The fixed answer keeps the tests independent of the printers on the machine.
        // Registration comes before start(), so the opener already knows the designer when the
        // window starts.
        services->on.printerInstalled = [] { return true; };
        RegisterLabelDesigner(*window, g, services);
        start();
    }
    // The designer opened through its opener, loaded and active.
    Form32 *openLoaded()
    {
        // Null means the opener refused, no form was loaded, or the form was still loading or
        // inactive after five seconds. Callers therefore assert the pointer before using it.
        if (!window->opener().open(QStringLiteral("OpenLabelDesigner")))
            return nullptr;
        settle();
        Form32 *w = LoadedLabelDesigner(*window);
        return w && QTest::qWaitFor([w] { return !w->StillLoading && w->DesignerActive; }, 5000)
                   ? w
                   : nullptr;
    }
    // A logbook of these calls in the current log "Main".
    void logbook(const QStringList &calls)
    {
        // The path is set first because the file creation and the connection below both read it
        // back from g.Log.
        g.Log.setPath(home.file(QStringLiteral("Logbook.db")));
        g.Log.setLogName(QStringLiteral("Main"));
        // A fatal assertion leaves only this helper, and only because it returns void; the calling
        // test is marked failed but runs on.
        ASSERT_TRUE(CreateEmptyLogbook(g.Log.path()));
        DbConnection c(g.Log.path());
        QSqlQuery q(c.db());
        q.prepare(QStringLiteral("INSERT INTO MainLog (id, call, time_start, log_name) "
                                 "VALUES (?, ?, '2024-01-01T10:00:00Z', 'Main')"));
        // Ids count from 1 in list order, so the second call has id 2, which the selection in the
        // filter test relies on. The two values are bound by position and afresh for each exec.
        for (int i = 0; i < calls.size(); ++i) {
            q.addBindValue(i + 1);
            q.addBindValue(calls[i]);
            ASSERT_TRUE(q.exec());
        }
    }
};

} // namespace

TEST(LabelDesignerWindow, OneDesignerInsideTheFrameCalledByName)
{
    Frame f;
    WindowOpener &opener = f.window->opener();
    ASSERT_TRUE(opener.isRegistered(QStringLiteral("OpenLabelDesigner")));
    ASSERT_TRUE(opener.open(QStringLiteral("OpenLabelDesigner")));
    f.settle();
    // The opener knows the form by its class name and returns the MDI child that holds it, not the
    // form itself.
    QWidget *host = opener.loadedForm(QStringLiteral("Form32"));
    ASSERT_TRUE(qobject_cast<QMdiSubWindow *>(host));
    Form32 *w = LoadedLabelDesigner(*f.window);
    ASSERT_TRUE(w);
    EXPECT_TRUE(host->windowTitle().contains(QStringLiteral("Label Design")));
    EXPECT_FALSE(w->StillLoading); // activated as the frame's active child
    // Opening it again must lead to the same object, not to a second designer.
    ASSERT_TRUE(opener.open(QStringLiteral("OpenLabelDesigner")));
    EXPECT_EQ(LoadedLabelDesigner(*f.window), w);

    // The main window's file commands reach it by name.
    for (const char *name : {"NewQSLDesign", "SaveQslScript", "RemoteOpenQslScript",
                             "SaveAsQslScript", "DoPrint", "PrintmeLabels"})
        EXPECT_GE(w->metaObject()->indexOfMethod(QByteArray(name) + "()"), 0) << name;
    // setProperty answers true only for a declared property. An unknown name would become a
    // dynamic property and give false, leaving the member below unchanged.
    EXPECT_TRUE(w->setProperty("bJustCut", true));
    EXPECT_TRUE(w->bJustCut);
    // One object is placed first, so that the count of 0 after the command proves it was cleared.
    w->Pic1->AddObject(QStringLiteral("s1"), 4, 1, 1, 5, 5, QString(), QString());
    QMetaObject::invokeMethod(w, "NewQSLDesign");
    // New starts an empty label on the window's stock.
    EXPECT_EQ(w->Pic1->ObjectCount(), 0);
    EXPECT_TRUE(host->windowTitle().contains(QStringLiteral("(Template unnamed)")));
    // Cleared so that the close below meets a design with nothing left to save.
    w->DesignChanged = false;

    ASSERT_TRUE(opener.closeForm(QStringLiteral("Form32")));
    EXPECT_FALSE(f.g.Report.LabelDesignerLoaded());
}

TEST(LabelDesignerWindow, TheTemplateInUseReopensAfterARestart)
{
    velorin::testing::TempFolder home;
    const QString path = home.file(QStringLiteral("club.lbt"));
    {
        // The inner block destroys the first frame before the second is built, so the template can
        // come back only through what was written to the folder.
        Frame f(&home);
        f.g.MyCall = QStringLiteral("W1AW");
        ASSERT_TRUE(f.window->opener().open(QStringLiteral("OpenLabelDesigner")));
        f.settle();
        Form32 *w = LoadedLabelDesigner(*f.window);
        ASSERT_TRUE(w);
        // Saved over an existing file, the design goes there without a dialog.
        home.writeFile(QStringLiteral("club.lbt"), QByteArray());
        w->TemplateFile = path;
        w->Pic1->AddObject(QStringLiteral("s1"), 4, 10, 10, 50, 20, QString(), QString());
        w->DesignChanged = true;
        w->SaveQslScript();
        // The save itself clears the flag; were it still set, the rest of the test would look for
        // a design that was not written.
        ASSERT_FALSE(w->DesignChanged);
        f.window->close();
        f.settle();
    }
    EXPECT_TRUE(home.readFile(QStringLiteral("Velorin.ini")).contains("LabelDefaultScript"));

    Frame again(&home);
    // Checked before the designer is opened: the path has to be there from the start of the
    // window.
    EXPECT_EQ(again.g.Reports.LabelDefaultScript(), path);
    ASSERT_TRUE(again.window->opener().open(QStringLiteral("OpenLabelDesigner")));
    again.settle();
    Form32 *w = LoadedLabelDesigner(*again.window);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->TemplateFile, path);
    // Only an index above 0 counts as found here.
    EXPECT_GT(w->Pic1->ObjectIndex(QStringLiteral("s1")), 0);
    EXPECT_TRUE(again.window->opener()
                    .loadedForm(QStringLiteral("Form32"))
                    ->windowTitle()
                    .contains(QStringLiteral("(Template club.lbt)")));
}

TEST(LabelDesignerWindow, TheFrameFollowsThePreviewsSheetTools)
{
    Frame f;
    f.logbook({QStringLiteral("K1ABC")});
    ASSERT_TRUE(f.window->opener().open(QStringLiteral("OpenLabelDesigner")));
    f.settle();
    Form32 *w = LoadedLabelDesigner(*f.window);
    ASSERT_TRUE(w);
    QWidget *host = f.window->opener().loadedForm(QStringLiteral("Form32"));
    // Taken before the preview changes the frame, as the measure for the last check.
    const QSize designFrame = host->size();
    ASSERT_EQ(w->printing().QueryLabelSource(*w, false), 1);
    w->PreviewRequested = true;
    w->PrintPreview();
    // Confirms that the preview is really showing; otherwise the widths below would be those of
    // the design view.
    ASSERT_EQ(w->windowTitle(), QStringLiteral("Label Print Preview"));
    // Every sheet tool, Close included, lies inside the frame.
    EXPECT_GE(host->width(), w->width());
    // Together with the line above this gives frame >= form >= the band's wanted width, so no tool
    // is cut off.
    EXPECT_GE(w->width(), w->PrintBand->sizeHint().width());
    w->SheetToolClick(QStringLiteral("miClose"));
    EXPECT_EQ(host->size(), designFrame) << "back to the design's own size";
    w->DesignChanged = false;
}

// The filter switch takes the log window's selection only while that window
// is open; closed, the labels come from the report filter and nothing is
// said about a filter removed.
TEST(LabelDesignerWindow, TheFilterSwitchTakesASelectionOnlyFromAnOpenLogWindow)
{
    // Closed, all three calls give labels; open, the selection of id 2 leaves only W1AW, so one
    // label.
    struct Case
    {
        bool logWindowOpen;
        bool selectionInForce;
        int labels;
    } cases[] = {{false, false, 3}, {true, true, 1}};
    for (const Case &c : cases) {
        Frame f;
        f.logbook({QStringLiteral("K1ABC"), QStringLiteral("W1AW"), QStringLiteral("N1XX")});
        QStringList messages;
        // Records each text and answers No at once, so no modal box holds up the test and the
        // messages can be searched afterwards.
        f.window->messageBox = [&messages](const QString &text, int, int) {
            messages << text;
            return int(QMessageBox::No);
        };
        // The selection is offered in both cases, so the open or closed log window is the only
        // difference between them.
        f.services->on.logSelectionIds = [] { return QList<qint64>{2}; };
        f.window->logView().setWindowOpen(c.logWindowOpen);
        ASSERT_TRUE(f.window->opener().open(QStringLiteral("OpenLabelDesigner")));
        f.settle();
        Form32 *w = LoadedLabelDesigner(*f.window);
        ASSERT_TRUE(w);
        w->PreviewRequested = true;
        w->PrintPreview();
        QAction *filter = w->ActiveBar2->tool(QStringLiteral("miFilter"));
        ASSERT_TRUE(filter);
        filter->trigger();
        EXPECT_EQ(f.g.Report.useSelection(), c.selectionInForce) << c.logWindowOpen;
        // The switch shows as checked in both cases, even where no selection is in force.
        EXPECT_TRUE(w->ActiveBar2->isChecked(QStringLiteral("miFilter"))) << c.logWindowOpen;
        EXPECT_EQ(w->DBList1->count(), c.labels) << c.logWindowOpen;
        EXPECT_FALSE(
            messages.contains(QStringLiteral("No records found, filter has been removed.")))
            << c.logWindowOpen;
        w->DesignChanged = false;
        // Both flags are put back before this pass's frame is destroyed and the next case builds
        // its own.
        f.g.Report.setUseSelection(false);
    }
}

// The Text Edit dialog the text tool opens takes the main window's
// activation for a moment: the text tool stays armed for the next text.
TEST(LabelDesignerWindow, TheTextToolStaysArmedAcrossItsDialog)
{
    Frame f;
    // Waits for an active designer, since the check is about activation being lost and regained.
    Form32 *w = f.openLoaded();
    ASSERT_TRUE(w);
    designers::testing::ExpectTheTextToolArmedAcrossItsDialog(*f.window, *w);
}

// Left with a tool's pointer, the designer shows the arrow; a press on it
// then only brings it up.
TEST(LabelDesignerWindow, TheLeftDesignerShowsTheArrowAndAPressOnlyActivatesIt)
{
    Frame f;
    // Fetched before the designer is opened, so that the designer is the active child when the
    // test begins to leave it.
    QMdiSubWindow *other = f.otherChild();
    Form32 *w = f.openLoaded();
    ASSERT_TRUE(w);
    // The order matters: leaving makes the designer inactive, which is the state the press in the
    // next line needs.
    f.leaveWithThePickersPointer(*w, *other);
    f.pressOnInactiveDesigner(*w, *other);
}
