#include "main/awards/autoselect.h"
#include "main/awards/awardcategories.h"
#include "main/awards/awardtotals.h"
#include "main/awards/dxccaward.h"
#include "main/awards/entitygrid.h"
#include "main/awards/entitymodel.h"
#include "main/awards/logviewgrid.h"
#include "main/awards/logviewmodel.h"
#include "main/awards/tests/fixture.h"
#include "main/core/globals.h"
#include "main/core/tracelog.h"
#include "main/printing/previewpane.h"
#include "main/printing/printsurface.h"
#include "testsupport/doubleclick.h"
#include "testsupport/modalanswer.h"
#include "testsupport/pdftools.h"
#include "testsupport/tempfolder.h"
#include "testsupport/waitfor.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDialog>
#include <QDoubleSpinBox>
#include <QElapsedTimer>
#include <QFile>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMainWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPrintDialog>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QTest>
#include <QTimer>
#include <QUrl>
#include <deque>
#include <functional>
#include <gtest/gtest.h>

using namespace velorin::awards;
using velorin::awards::testing::AwardFixture;
using velorin::awards::testing::BusyPointerShown;
using velorin::awards::testing::Link;
using velorin::awards::testing::Qso;
using velorin::awards::testing::TestAwardPrompts;
using velorin::testing::TempFolder;

namespace {

// AWARDS_FORMS_DATA has to be defined by the build as a string literal, because it is joined to
// the slash at compile time. The name is read as Latin-1.
QString FormFixture(const char *name)
{
    return QStringLiteral(AWARDS_FORMS_DATA "/") + QLatin1String(name);
}

// The award window's services as a test answers them; an unset one does
// nothing and answers empty.
struct TestForm70Services final : Form70Services
{
    // The handlers sit in a nested struct so that they can carry the same names as the overrides
    // below. A test sets on.openUrl while the window calls openUrl().
    struct
    {
        std::function<bool(const QString &opener)> openWindow;
        std::function<void()> dropLogTextQuery;
        std::function<void(const QString &prefix)> editEntity;
        std::function<bool(const QUrl &url)> openUrl;
        std::function<bool(const QKeyEvent &key)> handleFunctionKey;
        std::function<QString(const QString &call)> quickDxccNumber;
        std::function<std::optional<QString>(const QString &current, AwardView view)>
            chooseCompositeAwards;
    } on;
    bool openWindow(const QString &opener) override
    {
        // Calling an empty std::function throws std::bad_function_call, so each override tests its
        // handler first and falls back to a neutral answer.
        return on.openWindow ? on.openWindow(opener) : false;
    }
    void dropLogTextQuery() override
    {
        if (on.dropLogTextQuery)
            on.dropLogTextQuery();
    }
    void editEntity(const QString &prefix) override
    {
        if (on.editEntity)
            on.editEntity(prefix);
    }
    bool openUrl(const QUrl &url) override { return on.openUrl ? on.openUrl(url) : false; }
    bool handleFunctionKey(const QKeyEvent &key) override
    {
        return on.handleFunctionKey ? on.handleFunctionKey(key) : false;
    }
    QString quickDxccNumber(const QString &call) override
    {
        return on.quickDxccNumber ? on.quickDxccNumber(call) : QString();
    }
    std::optional<QString> chooseCompositeAwards(const QString &current, AwardView view) override
    {
        // The fallback std::nullopt is the same answer as a cancelled selection; an empty string
        // would instead be a choice that marks nothing.
        return on.chooseCompositeAwards ? on.chooseCompositeAwards(current, view) : std::nullopt;
    }
};

// The award window in a main window's MDI area, as the openers host it,
// with the operator's answers queued and what it asks of the program
// recorded.
struct WindowFixture
{
    // Members are destroyed in reverse order, so the logbook, the folder and the globals declared
    // first outlive the main window that uses them. The recording lists further down go before the
    // main window does, which is why the destructor closes the award window itself.
    AwardFixture f;
    TempFolder home;
    velorin::Globals g;
    QMainWindow main;
    // Has no owner until the constructor makes it the central widget of main, which then deletes
    // it.
    QMdiArea *mdi = new QMdiArea;
    // Both window pointers are QPointers because the subwindow deletes itself on close. A test can
    // close it and still ask whether it exists.
    QPointer<QMdiSubWindow> sub;
    QPointer<Form70> form;
    QStringList messages;
    // Runs parallel to messages: entry n tells the pointer's state at message n.
    QList<bool> busyAtMessages; // the busy pointer was up when each message came
    // Taken from the front, one for each message. When the queue is empty a message is answered
    // with Ok, so a test queues answers just where another button matters.
    std::deque<QMessageBox::StandardButton> answers;
    QStringList openers;
    int logTextQueriesDropped = 0;
    QStringList editedEntities; // the Entity Editor's prefixes
    QList<QUrl> urls;
    QList<int> keys;
    QList<int> keysTaken; // keys the function-key handler acts on, as the radio's does
    // The answers of the quick entity lookup by call. The lookup is an exact match, so two
    // spellings of a call in different letter case need two entries, and an unknown call gives an
    // empty string.
    QHash<QString, QString> dxcc;
    // The Composite Award Selection's answer: none is its Cancel.
    std::optional<QString> compositeChoice;

    // Fills in the globals before a window exists. Tests that need other settings change g between
    // this constructor and open(), since the window reads them while it opens.
    WindowFixture()
    {
        g.Log.setPath(f.logbook);
        g.BandPlanDb = f.bandPlan;
        g.Log.setLogName(QStringLiteral("Main"));
        g.Log.setAllLogSelected(QStringLiteral("Main|Other|"));
        g.DisplayToolTips = true;
        g.DataPath = home.path();
        g.MyCall = QStringLiteral("W1AW");
        g.VersionText = QStringLiteral("1.2.3");
        main.setCentralWidget(mdi);
        main.resize(1400, 950);
        main.show();
        // A widget has keyboard focus just while its window is active, so the many focus checks
        // below would time out without this activation and the wait that follows.
        main.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
    }

    ~WindowFixture()
    {
        // close() handles the close event before it returns, so whatever the window stores or asks
        // at that moment still finds the logbook, the globals and the recording lists alive. A
        // window already deleted reads as null here.
        if (sub)
            sub->close();
    }

    void open()
    {
        // The handlers are set while the test still owns the services; ownership then moves into
        // the window. They capture this, so the window must not outlive the fixture.
        auto s = std::make_unique<TestForm70Services>();
        s->on.openWindow = [this](const QString &o) {
            openers << o;
            return true;
        };
        s->on.dropLogTextQuery = [this] { ++logTextQueriesDropped; };
        s->on.editEntity = [this](const QString &prefix) { editedEntities << prefix; };
        s->on.openUrl = [this](const QUrl &u) {
            urls << u;
            return true;
        };
        s->on.handleFunctionKey = [this](const QKeyEvent &k) {
            keys << k.key();
            // True tells the window that the key was acted on. Keys are recorded whichever answer
            // is given.
            return keysTaken.contains(k.key());
        };
        s->on.quickDxccNumber = [this](const QString &call) { return dxcc.value(call); };
        s->on.chooseCompositeAwards = [this](const QString &, AwardView) {
            return compositeChoice;
        };
        form = new Form70(g, std::move(s));
        auto p = std::make_shared<TestAwardPrompts>();
        // Records the text, then the pointer, then takes the answer. The pointer has to be read
        // inside the callback, since the window may restore the normal one as soon as the message
        // returns.
        p->on.message = [this](QMessageBox::Icon, const QString &text,
                               QMessageBox::StandardButtons) {
            messages << text;
            busyAtMessages << BusyPointerShown();
            if (answers.empty())
                return QMessageBox::Ok;
            const auto a = answers.front();
            answers.pop_front();
            return a;
        };
        form->setPrompts(p);
        // A fixed day makes submission dates predictable: MaintenanceCommands reads back
        // 2026-12-17 for a contact marked as submitted.
        form->setToday(QDate(2026, 12, 17));
        sub = new QMdiSubWindow;
        sub->setAttribute(Qt::WA_DeleteOnClose);
        // Ownership goes down a chain: the subwindow takes the form, and the MDI area takes the
        // subwindow. Closing the subwindow therefore deletes both.
        sub->setWidget(form);
        mdi->addSubWindow(sub);
        sub->show();
        // Showing the window starts a build of the entity table. A test that looked at the model
        // before it ended could find an empty or half-filled table.
        EXPECT_TRUE(waitIdle());
    }

    // One contact chosen for its entity in the Mixed slot, the window open on
    // that entity's row.
    void openOnOneChoice()
    {
        // Slot 70010 is Mixed for confirmed contacts of the current log. A default Qso{} reads
        // back in these tests as K1ABC in row K, entity 291, log Main, with CW slot 70030 and 20 m
        // slot 70090.
        f.addLink({70010, f.addContact(Qso{})});
        open();
        selectRow(QStringLiteral("K"));
    }

    // G4OLD (England, first in both grids) and K1ABC chosen in the current
    // log's view and the all-logs one, the window open and K1ABC's row
    // clicked; K1ABC's id.
    qint64 openOnTwoChoicesClickingTheSecond()
    {
        // The earlier start and the other entity keep the two contacts apart in both grids, so
        // that a window which falls back to its first row shows G4OLD and not the clicked contact.
        Qso old;
        old.call = QStringLiteral("G4OLD");
        old.dxcc = 223;
        old.start = QStringLiteral("2019-01-01T10:00:00Z");
        const qint64 g = f.addContact(old);
        const qint64 k = f.addContact(Qso{});
        // Four links in all: both contacts in 70010 for the current log and in 70011 for the
        // all-logs view. A switch between the two views then still finds both rows filled.
        for (const qint32 slot : {70010, 70011})
            for (const qint64 id : {g, k})
                f.addLink({slot, id});
        open();
        const QModelIndex cell = model()->index(rowOf(QStringLiteral("K")), 0);
        // visualRect gives a usable place just for a cell inside the viewport, so the row is
        // scrolled into view before its centre is clicked.
        grid1()->scrollTo(cell);
        QTest::mouseClick(grid1()->viewport(), Qt::LeftButton, {},
                          grid1()->visualRect(cell).center());
        EXPECT_EQ(grid1()->currentIndex().row(), cell.row());
        // Makes sure that the click reached the controller as well as the grid, because the tests
        // built on this helper compare that link after a rebuild.
        EXPECT_EQ(form->award().selectedCallLink(), k);
        return k;
    }

    // Returns true when the controller is idle and the window still exists. It returns false after
    // 20 seconds of work, when the posted events do not drain, or when the window has been
    // deleted.
    bool waitIdle()
    {
        // Work the showing or a change queued has started first.
        if (!velorin::testing::DrainPostedEvents())
            return false;
        // The predicate also ends on a deleted window so that the wait does not run its full time;
        // the test of form at the end then turns that case into false.
        return QTest::qWaitFor([this] { return !form || !form->award().busy(); }, 20000) && form;
    }

    // Finds a control by object name and type. A wrong name or a type that does not match gives
    // null, and most callers use the result without a test.
    template <class T> T *child(const char *name) const
    {
        return form->findChild<T *>(QLatin1String(name));
    }
    // The strings are the window's own object names, so renaming a control in the window breaks
    // these lookups at run time and not at compile time.
    EntityGrid *grid1() const { return child<EntityGrid>("TDBGrid1"); }
    LogViewGrid *grid2() const { return child<LogViewGrid>("TDBGrid2"); }
    QComboBox *combo() const { return child<QComboBox>("Combo1"); }
    QCheckBox *check1() const { return child<QCheckBox>("Check1"); }
    QAction *tool(const char *name) const { return form->tool(QLatin1String(name)); }
    EntityTableModel *model() const { return form->award().entityModel(); }
    // Opens the cell's editor in the entity grid and gives it the focus;
    // null when none opened or it took no focus.
    QLineEdit *editCell(int row, int column) const
    {
        // The order matters: the column is shown, the cell scrolled into view and made current,
        // and just then is its editor opened. A hidden cell has no place in the viewport for an
        // editor.
        const QModelIndex cell = model()->index(row, column);
        grid1()->setColumnHidden(column, false);
        grid1()->scrollTo(cell);
        grid1()->setCurrentIndex(cell);
        grid1()->edit(cell);
        // The view makes cell editors children of its viewport. This takes the first line edit
        // found there, so no other editor should be open.
        QLineEdit *editor = grid1()->viewport()->findChild<QLineEdit *>();
        if (!editor)
            return nullptr;
        editor->setFocus();
        // Focus arrives through the event loop, so it is awaited for up to five seconds. Keys sent
        // earlier could go elsewhere.
        return QTest::qWaitFor([&] { return editor->hasFocus(); }, 5000) ? editor : nullptr;
    }

    // The category as the operator picks it from the list; the build it
    // starts runs on.
    void pick(const QString &caption)
    {
        // A caption that is not in the list gives -1 and fails here. The assertion leaves this
        // helper but not its caller, so choose() would still go on to wait.
        const int index = combo()->findText(caption);
        ASSERT_GE(index, 0);
        combo()->setCurrentIndex(index);
        // QComboBox emits activated for a user's pick and not for setCurrentIndex, so the signal
        // is sent by hand. It is what stands for the operator's choice.
        emit combo()->activated(index);
    }
    void choose(const QString &caption)
    {
        // Use this where the finished table matters; tests that look at the window in the middle
        // of a build call pick() instead.
        pick(caption);
        EXPECT_TRUE(waitIdle());
    }
    void run(const char *tool)
    {
        // Goes through the window's command dispatch by tool name, without a menu. Tests of the
        // menus themselves click the actions or trigger them.
        form->runTool(QLatin1String(tool));
        EXPECT_TRUE(waitIdle());
    }
    // Searches the model as it stands now, so the number is out of date after any rebuild, sort or
    // preview. A prefix without a row gives -1.
    int rowOf(const QString &prefix) const
    {
        for (int r = 0; r < model()->rowCount(); ++r)
            if (model()->entityRow(r).prefix == prefix)
                return r;
        return -1;
    }
    void selectRow(const QString &prefix)
    {
        // The grid takes the focus too, so that a key sent next goes to the grid and not to the
        // control used before.
        grid1()->setFocus();
        grid1()->goToRow(rowOf(prefix));
    }
    // The entity's Confirmed cell's button pressed, as the operator drops
    // the contact list down; the list.
    QListWidget *dropContactList(const QString &prefix) const
    {
        // The Confirmed column is hidden at first, so tests run mnuConfirmed before they come
        // here; otherwise there is no button on screen to click.
        const QModelIndex cell = model()->index(rowOf(prefix), EntityTableModel::ConfirmedColumn);
        grid1()->scrollTo(cell);
        QTest::mouseClick(grid1()->viewport(), Qt::LeftButton, {},
                          grid1()->dropDownRect(cell).center());
        return grid1()->contactList();
    }
    // A double click on the log view's row of the contact, as the operator
    // assigns it; false when the view has no such row.
    bool doubleClickLogViewRow(qint64 callLink)
    {
        LogViewModel *m = form->award().logViewModel();
        // A contact without a row leads to an invalid index, which is reported as false before
        // anything is clicked.
        const QModelIndex cell = m->index(m->rowOfCallLink(callLink), 0);
        if (!cell.isValid())
            return false;
        grid2()->scrollTo(cell);
        velorin::testing::DoubleClick(grid2()->viewport(), Qt::LeftButton,
                                      grid2()->visualRect(cell).center());
        return waitIdle();
    }
    // A left click on the check box of a log view cell, as the operator
    // ticks or clears it.
    void clickLogViewCheck(const QModelIndex &cell) const
    {
        grid2()->scrollTo(cell);
        // Where the check box lies in a cell depends on the desktop style, so the style is asked
        // for its rectangle instead of guessing an offset from the cell's edge.
        QStyleOptionViewItem option;
        option.initFrom(grid2()->viewport());
        option.rect = grid2()->visualRect(cell);
        // Without this feature flag the style reserves no room for a check box and the rectangle
        // to click would be of no use.
        option.features = QStyleOptionViewItem::HasCheckIndicator;
        const QRect box = grid2()->style()->subElementRect(QStyle::SE_ItemViewItemCheckIndicator,
                                                           &option, grid2());
        QTest::mouseClick(grid2()->viewport(), Qt::LeftButton, {}, box.center());
    }
    // The condition is pasted into the statement as it stands, so callers build it from literals
    // and numbers. The default condition counts the whole table, other logs and slots included.
    int links(const QString &where = QStringLiteral("1 = 1")) const
    {
        return f.scalar(QStringLiteral("SELECT count(*) FROM AwardLink WHERE ") + where).toInt();
    }
    // The state as it was last kept in the globals. The window writes it on close, so a test
    // closes the window before it compares.
    QString settings() const { return g.AwardLayouts.form70Settings(); }
};

// Converts twips to pixels at 15 twips a pixel, rounded to the nearest: 12000 gives 800, and 10535
// gives 702 from 702.33.
int Px(int twips)
{
    return int(std::lround(twips / 15.0));
}

} // namespace

TEST(Form70, FirstOpeningPlacesItselfShowsMixedAndWritesItsStateOnClose)
{
    WindowFixture w;
    const qint32 k = w.f.addContact(Qso{});
    w.f.addLink({70010, k});
    w.open();
    // The default corner is a third across the screen and an eighth down. On a screen of 1920 by
    // 1080 pixels that is 9600 and 2025 twips, or pixel 640 and 135.
    const QSize screen = w.form->screen()->geometry().size();
    EXPECT_EQ(w.sub->geometry(), QRect(Px(screen.width() * 15 / 3), Px(screen.height() * 15 / 8),
                                       Px(10535), Px(AwardWindowDesignHeight)));
    EXPECT_EQ(w.combo()->currentText(), QStringLiteral("Mixed"));
    EXPECT_EQ(w.sub->windowTitle(), QStringLiteral("DXCC Award: Mixed (Current Log)"));
    EXPECT_TRUE(w.tool("mnuDXCC")->isChecked());
    EXPECT_FALSE(w.tool("mnuConfirmed")->isChecked());
    // The two contact columns start hidden, which matches the unticked mnuConfirmed above; tests
    // that click in the Confirmed column must show it first.
    EXPECT_TRUE(w.grid1()->isColumnHidden(EntityTableModel::ConfirmedColumn));
    EXPECT_TRUE(w.grid1()->isColumnHidden(EntityTableModel::MultiColumn));
    EXPECT_FALSE(w.grid2()->isVisible());
    EXPECT_EQ(w.model()->entityRow(w.rowOf("K")).call, QStringLiteral("K1ABC"));
    EXPECT_EQ(w.child<QLabel>("Panel5")->text(),
              QStringLiteral("Using Confirmed Entities from Current Log"));
    EXPECT_EQ(w.child<QPushButton>("Command2")->toolTip(), QStringLiteral("Rebuild display"));
    // The lookup timer has to be running from the first showing, because the grid follows the call
    // in focus by it.
    EXPECT_TRUE(w.child<QTimer>("Timer1")->isActive());

    // 40 and 30 pixels are 600 and 450 twips, the first two numbers of the saved state below.
    w.sub->move(40, 30);
    w.sub->close();
    // The fields are left, top, height, width, the composite choice and the view flags. The width
    // comes back as 702 times 15, or 10530, and not as the 10535 it started from, because the
    // window keeps whole pixels.
    EXPECT_EQ(w.settings(), QStringLiteral("600|450|%1|%2||1011111111110000|")
                                .arg(Px(AwardWindowDesignHeight) * 15)
                                .arg(Px(10535) * 15));
    // The corner is kept twice: in the window's own settings and in the position shared by the
    // award windows.
    EXPECT_EQ(w.g.places().of(velorin::PlacedWindow::AwardDxccSummary).left, 600);
    EXPECT_EQ(w.g.places().of(velorin::PlacedWindow::AwardDxccSummary).top, 450);

    // The shared award position when nothing of its own is saved.
    WindowFixture again;
    again.g.places().keepCorner(velorin::PlacedWindow::AwardDxccSummary, 3000, 1500);
    again.open();
    // 3000 and 1500 twips at 15 to the pixel. Only the corner is shared; the size would come from
    // the window's own state.
    EXPECT_EQ(again.sub->pos(), QPoint(200, 100));
}

TEST(Form70, LayoutFollowsTheHeightOnlyAbove3000Twips)
{
    WindowFixture w;
    w.open();
    QPushButton *refresh = w.child<QPushButton>("Command2");
    const QRect before = refresh->geometry();
    const int gridBefore = w.grid1()->height();
    // 200 pixels are exactly 3000 twips, which does not yet count as above the limit. The width is
    // applied all the same, while the heights and vertical positions stay as they were.
    w.sub->resize(Px(12000), 200); // 3000 twips
    EXPECT_EQ(refresh->y(), before.y());
    EXPECT_EQ(w.grid1()->height(), gridBefore);
    // Here the expected x is 10800 twips, or pixel 720, and the grid's width is 11850 twips, or
    // 790 pixels.
    EXPECT_EQ(refresh->x(), Px(12000 - 1200));
    EXPECT_EQ(w.grid1()->width(), Px(12000 - 150));
    // One pixel more gives 3015 twips, the smallest whole-pixel height above the limit, and the
    // vertical layout starts to follow.
    w.sub->resize(Px(12000), 201);
    const AwardWindowLayout l = w.form->layout();
    // The layout is computed in twips. From 3015 the fixed 1100 is taken off, and then the heights
    // of the status bar and the menu bar, converted from pixels because they depend on the font
    // and style.
    EXPECT_EQ(l.grid1.height(), 201 * 15 - 1100 -
                                    w.child<QWidget>("StatusBar1")->sizeHint().height() * 15 -
                                    w.child<QWidget>("ActiveBar2")->sizeHint().height() * 15);
    EXPECT_NE(refresh->y(), before.y());
    // The sheet preview lies exactly over the entity grid, so a change to the layout must move the
    // two together.
    EXPECT_EQ(w.child<QWidget>("prt1Pane")->geometry(), w.grid1()->geometry());
}

TEST(Form70, SavedStateRoundTripsAndBadStatesGiveDefaults)
{
    auto trace = std::make_shared<velorin::TraceLog>();
    TempFolder logs;
    trace->open(logs.file(QStringLiteral("vllog.txt")));
    // The trace belongs to the process-wide globals and not to the fixture's g, so it is set
    // before the windows open and taken away at the end, or later tests would write into this
    // folder.
    velorin::globals().TraceFile = trace;
    {
        WindowFixture w;
        // Left 2400, top 1500, height 7500 and width 10530 twips come out as pixel 160, 100, 500
        // and 702. The height stands before the width in this string.
        w.g.AwardLayouts.keepForm70Settings(
            QStringLiteral("2400|1500|7500|10530|10000000000000001|0000000000001111|"));
        w.open();
        EXPECT_EQ(w.sub->geometry(), QRect(160, 100, 702, 500));
        EXPECT_EQ(w.form->sActiveAwards(), QStringLiteral("10000000000000001"));
        EXPECT_TRUE(w.tool("mnuHide0")->isChecked());
        EXPECT_TRUE(w.tool("mnuDeletedEntities")->isChecked());
        EXPECT_FALSE(w.tool("mnuWorkedEntities")->isChecked()) << "always the confirmed view";
        EXPECT_TRUE(w.tool("mnuAllLogs")->isChecked());
        EXPECT_FALSE(w.tool("mnuDXCC")->isChecked());
        w.sub->close();
        // Of the four flags set at the end of the string the third comes back as 0: the worked
        // view is not restored, so closing saves it switched off. The other flags and the place
        // survive the round trip unchanged.
        EXPECT_EQ(w.settings(),
                  QStringLiteral("2400|1500|7500|10530|10000000000000001|0000000000001101|"));
    }
    // The flag field has 16 characters. The first string here is one short and the second one
    // long, and in both cases the whole field is dropped for the default flags, while the rest of
    // the state is still read.
    for (const char *flags : {"101111111111000", "10111111111100001"}) {
        WindowFixture w;
        w.g.AwardLayouts.keepForm70Settings(
            QStringLiteral("2400|1500|7500|10530||%1|").arg(QLatin1String(flags)));
        w.open();
        EXPECT_TRUE(w.tool("mnuDXCC")->isChecked()) << flags;
        EXPECT_FALSE(w.tool("mnuHide0")->isChecked()) << flags;
        w.sub->close();
        // Closing writes the defaults back, so the malformed field does not survive the session.
        EXPECT_TRUE(w.settings().endsWith(QStringLiteral("||1011111111110000|"))) << flags;
    }
    {
        // Unreadable: the default place and size, and a trace line.
        WindowFixture w;
        w.g.AwardLayouts.keepForm70Settings(QStringLiteral("garbage|x|"));
        w.open();
        const QSize screen = w.form->screen()->geometry().size();
        EXPECT_EQ(w.sub->geometry(),
                  QRect(Px(screen.width() * 15 / 3), Px(screen.height() * 15 / 8), Px(10535),
                        Px(AwardWindowDesignHeight)));
        // The trace quotes the rejected text, which is the one sign of the fallback; the operator
        // sees a window in its default place.
        QFile file(logs.file(QStringLiteral("vllog.txt")));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_TRUE(file.readAll().contains("Form70Settings \"garbage|x|\" not fully used"));
        // Closed maximized: the saved state stays, the shared position follows.
        w.sub->showMaximized();
        w.sub->close();
        EXPECT_EQ(w.settings(), QStringLiteral("garbage|x|"));
        // A maximized window has no place of its own worth keeping, so its saved state is left
        // alone even though that text is unreadable. The shared position takes the corner it has
        // now, whose left edge is 0.
        EXPECT_EQ(w.g.places().of(velorin::PlacedWindow::AwardDxccSummary).left, 0);
    }
    velorin::globals().TraceFile.reset();
}

TEST(Form70, KeysOfTheWindow)
{
    WindowFixture w;
    const qint32 k = w.f.addContact(Qso{});
    Qso ja;
    // Entity 339 is row JA, a second filled row that lets the test see which contact a Delete
    // takes.
    ja.dxcc = 339;
    ja.call = QStringLiteral("JA1XX");
    const qint32 j = w.f.addContact(ja);
    w.f.addLink({70010, k});
    w.f.addLink({70010, j});
    w.open();
    w.selectRow(QStringLiteral("JA"));
    // Alt+C without a sheet to close goes to the shared keys.
    QTest::keyClick(w.grid1(), Qt::Key_C, Qt::AltModifier);
    // Comparing the whole list proves that the key arrived once, and not once from the grid and
    // again from the window.
    EXPECT_EQ(w.keys, QList<int>{Qt::Key_C});
    QTest::keyClick(w.grid1(), Qt::Key_End);
    EXPECT_EQ(w.grid1()->currentIndex().row(), w.model()->rowCount() - 1);
    QTest::keyClick(w.grid1(), Qt::Key_Home);
    EXPECT_EQ(w.grid1()->currentIndex().row(), 0);
    // Home in the award list is the list's own.
    w.combo()->setFocus();
    w.keys.clear();
    w.grid1()->goToRow(2);
    // End moves the list to another category and so starts a build. The grid's row and the shared
    // keys must not react, which is why the record was cleared just before.
    QTest::keyClick(w.combo(), Qt::Key_End);
    EXPECT_EQ(w.grid1()->currentIndex().row(), 2);
    EXPECT_TRUE(w.keys.isEmpty());
    // The build started by that key has to end before Mixed is chosen again, or two builds would
    // run into each other.
    EXPECT_TRUE(w.waitIdle());
    w.choose(QStringLiteral("Mixed"));

    // Delete removes the current row's contact, once.
    w.selectRow(QStringLiteral("JA"));
    QTest::keyClick(w.grid1(), Qt::Key_Delete);
    EXPECT_TRUE(w.waitIdle());
    // Two links were stored and one remains. The next check shows that it is the contact of row K,
    // so Delete took the current row and did not run twice.
    EXPECT_EQ(w.links(), 1);
    EXPECT_EQ(w.links(QStringLiteral("CallLink = %1").arg(k)), 1);
    EXPECT_TRUE(w.model()->entityRow(w.rowOf("JA")).call.isEmpty());
    // The key goes on to the shared keys even after the window has acted on it.
    EXPECT_EQ(w.keys.last(), Qt::Key_Delete);
    // In the composite the key only reaches the shared keys.
    w.form->setActiveAwards(QStringLiteral("1"));
    w.choose(QStringLiteral("Composite (Multiple Awards)"));
    w.grid1()->setFocus();
    w.grid1()->goToRow(0);
    QTest::keyClick(w.grid1(), Qt::Key_Delete);
    EXPECT_TRUE(w.waitIdle());
    // A composite row may stand for links of several awards, so Delete must leave the stored links
    // as they are.
    EXPECT_EQ(w.links(), 1);

    w.choose(QStringLiteral("Mixed"));
    w.grid1()->setFocus();
    QTest::keyClick(w.grid1(), Qt::Key_V, Qt::AltModifier);
    // The menu is looked up by its own object name puView, which differs from mnuView, the action
    // in the bar that opens it.
    QMenu *view = w.form->findChild<QMenu *>(QStringLiteral("puView"));
    EXPECT_TRUE(view->isVisible());
    // An open popup takes the keyboard and the mouse, so it is closed before the fixture goes.
    view->close();
}

TEST(Form70, ToolTipsFollowTheSettingAndRefreshAlwaysHasItsOwn)
{
    for (const bool tips : {true, false}) {
        WindowFixture w;
        // Set before the window opens, so that the controls are given their tips according to it.
        w.g.DisplayToolTips = tips;
        w.openOnOneChoice();
        const auto tip = [&](const char *name) { return w.child<QWidget>(name)->toolTip(); };
        EXPECT_EQ(tip("Check1").isEmpty(), !tips);
        EXPECT_EQ(tip("Command1").isEmpty(), !tips);
        EXPECT_EQ(tip("Combo1").isEmpty(), !tips);
        // Tested in both rounds of the loop: the text is the same with the setting off.
        EXPECT_EQ(tip("Command2"), QStringLiteral("Rebuild display"));
        const QModelIndex cell = w.model()->index(w.rowOf(QStringLiteral("K")), 0);
        // Tips of cells come from the model and not from a widget, so they need a check of their
        // own.
        EXPECT_EQ(cell.data(Qt::ToolTipRole).toString().isEmpty(), !tips);
    }
}

TEST(Form70, KeysTheCellEditorLeavesReachTheWindow)
{
    WindowFixture w;
    w.openOnOneChoice();
    QLineEdit *editor = w.editCell(w.rowOf(QStringLiteral("K")), EntityTableModel::SubDateColumn);
    ASSERT_TRUE(editor);
    // Typing stays the box's: Delete takes a character, not the contact.
    editor->setText(QStringLiteral("2026-12-01"));
    // The cursor goes to the front because Delete removes the character to its right: 2026-12-01
    // becomes 026-12-01. With the cursor at the end the key would change nothing and prove
    // nothing.
    editor->setCursorPosition(0);
    QTest::keyClick(editor, Qt::Key_Delete);
    EXPECT_EQ(editor->text(), QStringLiteral("026-12-01"));
    EXPECT_EQ(w.links(), 1);
    // A key the box leaves, once, to the shared keys.
    w.keys.clear();
    QTest::keyClick(editor, Qt::Key_F5);
    // One entry, although both the editor and the grid around it could pass the key on.
    EXPECT_EQ(w.keys, QList<int>{Qt::Key_F5});
    // The window's Alt keys come before the box: Alt+V opens the View menu
    // and types nothing.
    QTest::keyClick(editor, Qt::Key_V, Qt::AltModifier);
    QMenu *view = w.form->findChild<QMenu *>(QStringLiteral("puView"));
    EXPECT_TRUE(view->isVisible());
    EXPECT_EQ(editor->text(), QStringLiteral("026-12-01"));
    view->close();
    // And a key the window's own controls leave, still once.
    w.grid1()->setFocus();
    w.keys.clear();
    QTest::keyClick(w.grid1(), Qt::Key_F5);
    EXPECT_EQ(w.keys, QList<int>{Qt::Key_F5});
}

// A date typed into a Date cell in the desktop's short form, two-digit
// year included, is the day the grid shows for it.
TEST(Form70, ADateTypedInTheDesktopsShortFormIsTheDayShown)
{
    // Puts the former default locale back in its destructor, so that it is restored when an
    // assertion leaves the test early too.
    const struct KeepLocale
    {
        QLocale before;
        ~KeepLocale() { QLocale::setDefault(before); }
    } keep;
    for (const char *name : {"en_US", "de_DE", "en_GB"}) {
        SCOPED_TRACE(name);
        const QLocale desktop{QLatin1String(name)};
        // Changed before the window is made, so that the cells and editors format and read dates
        // by this locale from the start.
        QLocale::setDefault(desktop);
        WindowFixture w;
        w.openOnOneChoice();
        const int row = w.rowOf(QStringLiteral("K"));
        const QModelIndex cell = w.model()->index(row, EntityTableModel::SubDateColumn);
        QLineEdit *editor = w.editCell(row, EntityTableModel::SubDateColumn);
        ASSERT_TRUE(editor);
        // Day and month are both below 13, so a wrong order would still read as a date: 1/3/27 in
        // American order and 03/01/2027 in British order are this same day. A short year taken as
        // 1927 fails as well.
        const QDate day(2027, 1, 3);
        const QString typed = desktop.toString(day, QLocale::ShortFormat);
        editor->selectAll();
        QTest::keyClicks(editor, typed);
        QTest::keyClick(editor, Qt::Key_Return);
        // The grid commits the typed text on its next turn.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] { return !w.model()->entityRow(row).subDate.isNull() || !w.messages.isEmpty(); },
            5000));
        EXPECT_TRUE(w.messages.isEmpty()) << w.messages.join('|').toStdString();
        EXPECT_EQ(ReadStoredDateTime(w.model()->entityRow(row).subDate).date(), day);
        // The model also keeps the date as the one last entered, so both copies have to hold the
        // same day.
        EXPECT_EQ(ReadStoredDateTime(w.model()->rememberedSubmitDate()).date(), day);
        // The cell must show the text exactly as typed, which ties the format for display to the
        // one for reading.
        EXPECT_EQ(cell.data().toString(), typed);
    }
}

TEST(Form70, FollowsAChangedLogAfterStoringTheChoicesUnderTheOldOne)
{
    WindowFixture w;
    const qint32 k = w.f.addContact(Qso{});
    Qso other;
    other.log = QStringLiteral("Other");
    const qint32 o = w.f.addContact(other);
    // The same slot as Mixed in Main, but stored under another log name. Links are told apart by
    // slot and log together.
    w.f.addLink({70010, o, QStringLiteral("Other")});
    w.open();
    // A choice made in Main and not saved yet.
    w.f.exec(QStringLiteral("UPDATE temp70 SET CallLink = ?, Call = 'K1ABC' WHERE DXCC = 291"),
             {k});
    // The direct write above does not tell the controller anything. Without this flag the window
    // would see nothing to save before it moves to the other log.
    w.form->award().setSelectionsChanged(true);
    w.g.Log.setLogName(QStringLiteral("Other"));
    // Called directly, so that the outcome does not depend on the window system delivering an
    // activation.
    w.form->Form_Activate();
    EXPECT_TRUE(w.waitIdle());
    ASSERT_EQ(w.messages.size(), 1);
    EXPECT_EQ(w.messages.first(),
              QStringLiteral("Data is shown for Main but you have opened a different "
                             "log.\r\nClick OK to update the display."));
    EXPECT_EQ(w.form->sCurrentLog(), QStringLiteral("Other"));
    // The pending choice must be saved under the log it was made in. Saving after the switch would
    // file a contact of Main under Other.
    EXPECT_EQ(w.links(QStringLiteral("log_name = 'Main' AND CallLink = %1").arg(k)), 1);
    EXPECT_EQ(w.links(QStringLiteral("log_name = 'Other' AND CallLink = %1").arg(o)), 1)
        << "the other log's links are not touched";
    EXPECT_EQ(w.form->award().tableState().scope.currentLog, QStringLiteral("Other"));
    // Row K now shows the contact of Other, so the table was rebuilt from that log's links and not
    // just relabelled.
    EXPECT_EQ(w.model()->entityRow(w.rowOf("K")).link(), o);

    // With Use All Logs a change of log is not reported.
    w.messages.clear();
    // This view reads the whole logbook, so a change of the current log does not make its table
    // out of date.
    w.run("mnuAllLogs");
    w.g.Log.setLogName(QStringLiteral("Main"));
    w.form->Form_Activate();
    EXPECT_TRUE(w.messages.isEmpty());
    // The window keeps the log name it had, since it did not switch.
    EXPECT_EQ(w.form->sCurrentLog(), QStringLiteral("Other"));
}

TEST(Form70, ReturningFromAnotherWindowAfterAChangeOfLogFollowsTheNewLog)
{
    WindowFixture w;
    w.openOnOneChoice();
    // An empty second window is enough to take the activation away; returning from it is what
    // makes the award window compare the logs.
    auto *other = w.mdi->addSubWindow(new QWidget);
    other->show();
    w.mdi->setActiveSubWindow(other);
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.mdi->activeSubWindow() == other; }, 5000));
    w.g.Log.setLogName(QStringLiteral("Other"));
    w.mdi->setActiveSubWindow(w.sub);
    // No step of the test calls the window here, so the message must come from the activation
    // itself.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !w.messages.isEmpty(); }, 5000));
    EXPECT_TRUE(w.waitIdle());
    EXPECT_EQ(w.messages,
              QStringList{QStringLiteral("Data is shown for Main but you have opened a different "
                                         "log.\r\nClick OK to update the display.")});
    EXPECT_EQ(w.form->sCurrentLog(), QStringLiteral("Other"));
    EXPECT_EQ(w.form->award().tableState().scope.currentLog, QStringLiteral("Other"));
}

TEST(Form70, AllLogsAndWorkedSwitchesSaveUnderTheViewThatWasShown)
{
    WindowFixture w;
    const qint32 k = w.f.addContact(Qso{});
    Qso other;
    other.log = QStringLiteral("Other");
    other.dxcc = 339;
    const qint32 o = w.f.addContact(other);
    // The all-logs view has a slot of its own, 70011, and this link shows whether saving the
    // current log's choices touches it.
    w.f.addLink({70011, o, QStringLiteral("Other")});
    w.open();
    w.f.exec(QStringLiteral("UPDATE temp70 SET CallLink = ?, Call = 'K1ABC' WHERE DXCC = 291"),
             {k});
    w.form->award().setSelectionsChanged(true);
    w.run("mnuAllLogs");
    // The tool has already changed the view when the save runs, so the save must use the slot of
    // the table that was on show, 70010, and not the newly chosen 70011.
    EXPECT_EQ(w.links(QStringLiteral("AwardRef = 70010 AND CallLink = %1").arg(k)), 1);
    EXPECT_EQ(w.links(QStringLiteral("AwardRef = 70011 AND CallLink = %1").arg(o)), 1)
        << "the all-logs slot keeps its links";
    // The last digit names the view: 0 for the current log confirmed, 1 for all logs, 2 for worked
    // and 3 for both. Mixed with Use All Logs is therefore 70010 plus 1.
    EXPECT_EQ(w.form->award().tableState().slot, 70011);
    EXPECT_EQ(w.child<QLabel>("Panel5")->text(),
              QStringLiteral("Using Confirmed Entities from All Logs"));

    w.run("mnuWorkedEntities");
    // With both switches on, 70010 plus 3.
    EXPECT_EQ(w.form->award().tableState().slot, 70013);
    EXPECT_EQ(w.model()->headerData(EntityTableModel::ConfirmedColumn, Qt::Horizontal),
              QStringLiteral("Worked"));
    w.run("mnuWorkedEntities");
    EXPECT_EQ(w.model()->headerData(EntityTableModel::ConfirmedColumn, Qt::Horizontal),
              QStringLiteral("Confirmed"));
}

TEST(Form70, QrpForcesWorkedAndARefreshBuildsTheViewItNames)
{
    WindowFixture w;
    w.open();
    w.choose(QStringLiteral("QRP"));
    EXPECT_TRUE(w.tool("mnuWorkedEntities")->isChecked());
    // Two numbers are compared in this test: currentAwardRef() is what the controls name now, and
    // tableState().slot is the table that was built. After a build they must agree.
    EXPECT_EQ(w.form->award().currentAwardRef(), 70172);
    EXPECT_EQ(w.form->award().tableState().slot, 70172);
    w.choose(QStringLiteral("Phone"));
    // Going straight from QRP to Phone takes the forced tick off again, so Phone is built in its
    // confirmed slot 70020.
    EXPECT_FALSE(w.tool("mnuWorkedEntities")->isChecked());
    EXPECT_EQ(w.form->award().tableState().slot, 70020);

    // In QRP with the worked view switched off, a refresh ticks it and
    // builds the worked table it says it shows.
    w.choose(QStringLiteral("QRP"));
    w.run("mnuWorkedEntities");
    // The operator may still switch the worked view off inside QRP, which builds 70170.
    EXPECT_EQ(w.form->award().tableState().slot, 70170);
    w.run("mnuRefresh");
    EXPECT_TRUE(w.tool("mnuWorkedEntities")->isChecked());
    EXPECT_EQ(w.form->award().currentAwardRef(), 70172);
    EXPECT_EQ(w.form->award().tableState().slot, 70172);
    EXPECT_EQ(w.model()->headerData(EntityTableModel::ConfirmedColumn, Qt::Horizontal),
              QStringLiteral("Worked"));
    // The tick that the refresh set is still there two categories later, unlike the direct change
    // from QRP to Phone above.
    w.choose(QStringLiteral("Millennium"));
    w.choose(QStringLiteral("Mixed"));
    EXPECT_TRUE(w.tool("mnuWorkedEntities")->isChecked()) << "the forced state was the last";
}

// Refresh reached from the keyboard takes Enter as it takes Space: in QRP
// with the worked view off it builds the worked table again.
TEST(Form70, EnterOnAFocusedRefreshRefreshes)
{
    WindowFixture w;
    w.open();
    w.choose(QStringLiteral("QRP"));
    w.run("mnuWorkedEntities");
    // The precondition that makes the result visible: the slot has to change from 70170 to 70172,
    // which would not happen if Enter did nothing.
    ASSERT_EQ(w.form->award().tableState().slot, 70170);
    w.form->activateWindow();
    auto *refresh = w.child<QPushButton>("Command2");
    refresh->setFocus();
    // Enter must reach the button, so the test does not send it before the focus has arrived.
    ASSERT_TRUE(QTest::qWaitFor([refresh] { return refresh->hasFocus(); }, 5000));
    QTest::keyClick(refresh, Qt::Key_Return);
    EXPECT_TRUE(w.waitIdle());
    EXPECT_EQ(w.form->award().tableState().slot, 70172);
}

TEST(Form70, MenuStatesPerViewAndPreview)
{
    WindowFixture w;
    const qint32 k = w.f.addContact(Qso{});
    w.f.addLink({70010, k});
    w.open();
    // Reads the enabled state of a tool when called, so one lambda serves the whole test. Some
    // states are computed just when a menu opens, which prepareBand and preparePopup stand for
    // below.
    const auto on = [&](const char *t) { return w.tool(t)->isEnabled(); };
    EXPECT_TRUE(on("mnuGetConfirmed"));
    EXPECT_FALSE(on("mnuMulti"));
    EXPECT_FALSE(on("mnuClose"));
    EXPECT_TRUE(w.child<QPushButton>("Command1")->isEnabled());

    w.form->setActiveAwards(QStringLiteral("1"));
    w.choose(QStringLiteral("Composite (Multiple Awards)"));
    EXPECT_FALSE(on("mnuConfirmed"));
    EXPECT_TRUE(on("mnuMulti"));
    EXPECT_FALSE(on("mnuGetWorked"));
    EXPECT_FALSE(w.child<QPushButton>("Command1")->isEnabled());
    EXPECT_TRUE(w.check1()->isEnabled());
    // Stands for opening the View menu. Clear Selected depends on the view at that moment, so it
    // is looked at after this call.
    w.form->prepareBand(QStringLiteral("puView"));
    EXPECT_FALSE(on("mnuClearSelected"));

    w.choose(QStringLiteral("Log View (Submitted)"));
    EXPECT_TRUE(on("mnuWorkedEntities"));
    EXPECT_TRUE(on("mnuAllLogs"));
    // The column switches belong to the entity grid, so they go off while the other grid is on
    // show.
    EXPECT_FALSE(on("mnuDXCC"));
    EXPECT_FALSE(on("mnuReports"));
    EXPECT_FALSE(w.check1()->isEnabled());
    EXPECT_TRUE(w.grid2()->isVisible());

    w.choose(QStringLiteral("Mixed"));
    w.form->prepareBand(QStringLiteral("puReports"));
    EXPECT_FALSE(on("mnuARRLApplication"));
    EXPECT_TRUE(on("mnuARRLRecordSheet"));
    EXPECT_FALSE(on("mnuQRPRecordSheet"));
    // The folder is made in small letters, while the test of the application forms uses a capital.
    // The window has to find it even on a file system that tells the two apart.
    QDir(w.home.path()).mkpath(QStringLiteral("award"));
    QFile::copy(FormFixture("DXCCQRPApp.pdf"), w.home.file(QStringLiteral("award/DXCCQRPApp.pdf")));
    w.form->prepareBand(QStringLiteral("puReports"));
    EXPECT_TRUE(on("mnuQRPApplication")) << "the folder in any letter case";
    // Each application form depends on its own file: having the QRP one does not switch on the
    // Millennium one.
    EXPECT_FALSE(on("mnuMilleniumDXCCApplication"));

    // The record sheet's preview.
    w.run("mnuARRLRecordSheet");
    EXPECT_TRUE(w.child<QWidget>("prt1Pane")->isVisible());
    EXPECT_FALSE(on("mnuView"));
    EXPECT_FALSE(on("mnuMaintenance"));
    EXPECT_TRUE(on("mnuClose"));
    EXPECT_FALSE(w.check1()->isEnabled());
    EXPECT_FALSE(w.combo()->isEnabled());
    // The submission columns are hidden while the sheet is previewed and come back when it closes.
    EXPECT_TRUE(w.grid1()->isColumnHidden(EntityTableModel::SubColumn));
    EXPECT_EQ(w.form->prt1()->PageCount(), 1);
    // FindText gives the page on which the text was found, here the sheet's one page.
    EXPECT_EQ(w.form->prt1()->FindText(QStringLiteral("K1ABC")), 1);
    // Closing asks whether to mark the contacts, so the answer must wait in the queue before the
    // key is sent.
    w.answers = {QMessageBox::No};
    w.grid1()->setFocus();
    QTest::keyClick(w.grid1(), Qt::Key_C, Qt::AltModifier);
    EXPECT_FALSE(w.child<QWidget>("prt1Pane")->isVisible());
    EXPECT_TRUE(on("mnuView"));
    EXPECT_FALSE(on("mnuClose"));
    EXPECT_FALSE(w.grid1()->isColumnHidden(EntityTableModel::SubColumn));
    EXPECT_EQ(w.links(QStringLiteral("Sub <> 0")), 0) << "No marks nothing";

    // The order preview.
    w.check1()->setChecked(true);
    EXPECT_FALSE(on("mnuClose"));
    EXPECT_TRUE(w.check1()->isEnabled());
    EXPECT_FALSE(w.combo()->isEnabled());
    EXPECT_FALSE(on("puRemoveThisContact"));

    // The pop-up menu.
    w.check1()->setChecked(false);
    // Row G has no contact, so commands that need one are off, while Edit Entity needs just the
    // entity.
    w.selectRow(QStringLiteral("G"));
    w.form->preparePopup();
    EXPECT_FALSE(on("puRemoveThisContact"));
    EXPECT_FALSE(on("mnuSeeLog"));
    // Off because it belongs to the log view, and not because the row is empty.
    EXPECT_FALSE(on("puSubmitThisContact"));
    EXPECT_TRUE(on("puEditEntity"));
    w.selectRow(QStringLiteral("K"));
    w.form->preparePopup();
    EXPECT_TRUE(on("puRemoveThisContact"));
    EXPECT_TRUE(on("mnuSeeLog"));
}

TEST(Form70, MaintenanceCommands)
{
    WindowFixture w;
    const qint32 k = w.f.addContact(Qso{});
    Qso ve;
    ve.dxcc = 1;
    const qint32 v = w.f.addContact(ve);
    Qso ja;
    ja.dxcc = 339;
    const qint32 j = w.f.addContact(ja);
    // The one submitted contact. The true and the date fill the link's Sub and SubDate, and the
    // links below leave them at their defaults.
    w.f.addLink({70010, k, QStringLiteral("Main"), true, QStringLiteral("2020-01-01")});
    w.f.addLink({70010, v});
    w.f.addLink({70010, j});
    // The same contact and slot in the other log. Commands that run on the current log must leave
    // it alone, and it makes the counts below differ if they do not.
    w.f.addLink({70010, j, QStringLiteral("Other")});
    w.open();

    w.run("mnuGetWorked");
    EXPECT_TRUE(w.tool("mnuWorkedEntities")->isChecked());
    EXPECT_EQ(w.model()->headerData(EntityTableModel::ConfirmedColumn, Qt::Horizontal),
              QStringLiteral("Worked"));
    EXPECT_FALSE(w.grid1()->isColumnHidden(EntityTableModel::ConfirmedColumn));
    w.run("mnuGetConfirmed");
    EXPECT_FALSE(w.tool("mnuWorkedEntities")->isChecked());
    EXPECT_EQ(w.model()->headerData(EntityTableModel::ConfirmedColumn, Qt::Horizontal),
              QStringLiteral("Confirmed"));

    // Checked marks are given to submitted rows, of which there is one, so the order of the two
    // mark commands matters: the other way round would check three.
    w.run("mnuMarkChks");
    EXPECT_EQ(w.links(QStringLiteral("Chk <> 0")), 1) << "only the submitted row";
    w.run("mnuMarkSubs");
    // The contacts of K, VE and JA in Main. The condition names the log, because the link in Other
    // must stay unmarked.
    EXPECT_EQ(w.links(QStringLiteral("Sub <> 0 AND log_name = 'Main'")), 3);
    // This contact had no date, so it receives the window's day, as set by the fixture.
    EXPECT_EQ(w.f.scalar(QStringLiteral("SELECT SubDate FROM AwardLink WHERE CallLink = ?"), {v})
                  .toString(),
              QStringLiteral("2026-12-17"));
    w.run("mnuClearChks");
    w.run("mnuClearSubs");
    EXPECT_EQ(w.links(QStringLiteral("Sub <> 0 OR Chk <> 0")), 0);

    // Clear All Unsubmitted keeps submitted links and other logs'.
    w.selectRow(QStringLiteral("K"));
    w.form->runPopupTool(QStringLiteral("puSubmitThisContact")); // not in this view: nothing
    // The stored link is changed behind the window's back, so the refresh that follows is needed
    // to bring the mark into the working table before the next command reads it.
    w.f.exec(QStringLiteral("UPDATE AwardLink SET Sub = 1 WHERE CallLink = ?"), {k});
    w.run("mnuRefresh");
    w.run("mnuClearAll");
    // The links of VE and JA go, and the submitted one of K stays.
    EXPECT_EQ(w.links(QStringLiteral("log_name = 'Main'")), 1);
    EXPECT_EQ(w.links(QStringLiteral("log_name = 'Other'")), 1);
    EXPECT_EQ(w.model()->entityRow(w.rowOf("K")).call, QStringLiteral("K1ABC"));
    EXPECT_TRUE(w.model()->entityRow(w.rowOf("VE")).call.isEmpty());

    // Clear Selected takes even a submitted contact out.
    w.selectRow(QStringLiteral("K"));
    w.run("mnuClearSelected");
    EXPECT_EQ(w.links(QStringLiteral("log_name = 'Main'")), 0);
    EXPECT_TRUE(w.model()->entityRow(w.rowOf("K")).call.isEmpty());

    // Edit Entity: nothing for an entity number 0, else the editor on its prefix.
    w.f.exec(QStringLiteral("UPDATE temp70 SET DXCC = 0 WHERE Prefix = 'G'"));
    w.form->award().requeryEntities();
    w.selectRow(QStringLiteral("G"));
    w.run("mnuEditEntity");
    EXPECT_TRUE(w.openers.isEmpty());
    EXPECT_TRUE(w.editedEntities.isEmpty());
    w.selectRow(QStringLiteral("JA"));
    w.run("mnuEditEntity");
    EXPECT_EQ(w.editedEntities, QStringList{QStringLiteral("JA")});

    // Entity Name twice: hidden, then shown again with its check as it was.
    const bool was = w.tool("mnuEntity")->isChecked();
    w.run("mnuEntity");
    EXPECT_TRUE(w.grid1()->isColumnHidden(EntityTableModel::EntityNameColumn));
    w.tool("mnuEntity")->trigger();
    EXPECT_FALSE(w.grid1()->isColumnHidden(EntityTableModel::EntityNameColumn));
    // One toggle through the command dispatch and one through the action come out even, so both
    // ways flip the same state once.
    EXPECT_EQ(w.tool("mnuEntity")->isChecked(), was);
}

TEST(Form70, ClosingARecordSheetMarksTheReportedContacts)
{
    WindowFixture w;
    const qint32 k = w.f.addContact(Qso{});
    Qso ve;
    ve.dxcc = 1;
    const qint32 v = w.f.addContact(ve);
    w.f.addLink({70010, k});
    // The contact of K is in two slots of Main and in one of Other, and VE adds one in Main: four
    // links, three of them in the log on show.
    w.f.addLink({70020, k});
    w.f.addLink({70010, v});
    w.f.addLink({70020, k, QStringLiteral("Other")});
    w.open();
    // Everything submitted or checked: nothing to print.
    w.f.exec(QStringLiteral("UPDATE temp70 SET Chk = 1"));
    w.run("mnuARRLRecordSheet");
    EXPECT_EQ(w.messages, QStringList{QStringLiteral("Nothing to print.")});
    EXPECT_FALSE(w.tool("mnuClose")->isEnabled());
    w.f.exec(QStringLiteral("UPDATE temp70 SET Chk = 0"));
    w.messages.clear();

    w.run("mnuARRLRecordSheet");
    EXPECT_EQ(w.form->prt1()->FindText(QStringLiteral("Canada")), 1);
    w.answers = {QMessageBox::Yes};
    w.run("mnuClose");
    EXPECT_EQ(w.messages, QStringList{QStringLiteral("Do you wish to set the reported QSO's to "
                                                     "Submitted with today's date?")});
    // Both slots of K and the one of VE are marked, although the sheet was printed from the Mixed
    // table. The operator submits contacts, and a contact counts in every slot it was chosen for.
    EXPECT_EQ(w.links(QStringLiteral("Sub <> 0 AND log_name = 'Main'")), 3)
        << "every slot of the contacts";
    EXPECT_EQ(w.links(QStringLiteral("Sub = 0")), 1) << "the other log's link";
    EXPECT_TRUE(w.model()->entityRow(w.rowOf("K")).sub);
    EXPECT_FALSE(w.child<QWidget>("prt1Pane")->isVisible());
}

namespace {

// Whether the busy pointer was up each time the watched widget was shown.
class BusyAtShow : public QObject
{
public:
    // Installing the filter in the constructor means that showings are recorded from here on, so
    // the object must exist before the step that shows the widget. Qt drops the filter by itself
    // when this object goes.
    explicit BusyAtShow(QWidget *widget) { widget->installEventFilter(this); }
    QList<bool> seen;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The show event is delivered while the widget is being shown, so the pointer is read at
        // that moment and not after the command has returned.
        if (event->type() == QEvent::Show)
            seen << BusyPointerShown();
        // False lets the event go on to the widget; true would swallow it.
        return false;
    }
};

} // namespace

// Close of a record sheet, answered either way, brings the entity grid back
// to its first row. The sheet is drawn under the busy pointer.
TEST(Form70, ClosingARecordSheetReturnsTheGridToItsFirstRow)
{
    for (const QMessageBox::StandardButton answer : {QMessageBox::No, QMessageBox::Yes}) {
        WindowFixture w;
        Qso ve;
        ve.dxcc = 1;
        w.f.addLink({70010, w.f.addContact(Qso{})});
        w.f.addLink({70010, w.f.addContact(ve)});
        w.open();
        const int last = w.model()->rowCount() - 1;
        // The grid has to start away from row 0, or its return to the first row could not be seen.
        ASSERT_GT(last, 0);
        w.grid1()->goToRow(last);
        const BusyAtShow drawing(w.child<QWidget>("prt1Pane"));
        w.run("mnuARRLRecordSheet");
        ASSERT_TRUE(w.child<QWidget>("prt1Pane")->isVisible());
        // One entry that is true: the pane was shown once, and the busy pointer was up at that
        // moment.
        EXPECT_EQ(drawing.seen, QList<bool>{true});
        EXPECT_FALSE(QApplication::overrideCursor());
        w.answers = {answer};
        w.run("mnuClose");
        EXPECT_FALSE(w.child<QWidget>("prt1Pane")->isVisible());
        EXPECT_EQ(w.grid1()->currentIndex().row(), 0)
            << (answer == QMessageBox::Yes ? "Yes" : "No");
    }
}

// The printed sheet read back: every header whole, also where a long entity
// name leaves its column narrow.
TEST(Form70, TheRecordSheetPrintsEveryHeaderWhole)
{
    // The text can be read back just with the external tool, so its absence skips the test instead
    // of failing it.
    if (!velorin::testing::HavePdfToText())
        GTEST_SKIP() << "pdftotext is not installed";
    WindowFixture w;
    // The long name makes the entity column wide and squeezes the others, which is the case in
    // which a header could be cut.
    w.f.addEntity(230, QStringLiteral("DL"), QStringLiteral("Federal Republic of Germany"));
    Qso dl;
    dl.call = QStringLiteral("DL1ABC");
    dl.dxcc = 230;
    w.f.addLink({70010, w.f.addContact(dl)});
    w.f.addLink({70010, w.f.addContact(Qso{})});
    w.open();
    w.run("mnuARRLRecordSheet");
    const QString pdf = w.home.file(QStringLiteral("sheet.pdf"));
    ASSERT_TRUE(w.form->prt1()->SavePdf(pdf));
    QStringList words;
    for (const velorin::testing::PdfWord &word : velorin::testing::ReadPdfWords(pdf))
        words << word.text;
    // Words are compared singly because the tool splits text at blanks, so a header such as QSO
    // DATE arrives as two.
    for (const char *header : {"CALL", "QSO", "DATE", "(DD/MM/YY)", "BAND", "MODE", "ENTITY",
                               "DL1ABC", "Federal", "Germany"})
        EXPECT_TRUE(words.contains(QLatin1String(header))) << header;
    // Text that does not fit is shortened with the ellipsis character U+2026, so its absence shows
    // that nothing was cut.
    for (const QString &word : words)
        EXPECT_FALSE(word.contains(QChar(0x2026))) << word.toStdString() << " is cut";
}

TEST(Form70, OrderPreviewListsEachPendingContactOnceInSheetOrder)
{
    WindowFixture w;
    Qso k;
    k.call = QStringLiteral("W9ZZ");
    const qint32 a = w.f.addContact(k);
    Qso ve;
    ve.dxcc = 1;
    ve.call = QStringLiteral("VE3AA");
    ve.band = QStringLiteral("80M");
    const qint32 v = w.f.addContact(ve);
    Qso g;
    g.dxcc = 223;
    g.call = QStringLiteral("G4AAA");
    const qint32 gg = w.f.addContact(g);
    w.f.addLink({70010, a});
    w.f.addLink({70010, v});
    // Submitted in an earlier year, so it is not pending and must not appear in the order.
    w.f.addLink({70010, gg, QStringLiteral("Main"), true, QStringLiteral("2020-01-01")});
    w.open();
    // A second row of the same contact.
    w.f.exec(QStringLiteral("INSERT INTO temp70 (Prefix, DXCC, Call, CallLink, Sub, Chk, Band, "
                            "Mode, DupeCall) VALUES ('KX', 291, 'W9ZZ', ?, 0, 0, 20, 'CW', '')"),
             {a});
    w.selectRow(QStringLiteral("VE"));
    w.check1()->setChecked(true);
    // The doubled row is removed from the working table itself and not merely hidden from the
    // list.
    EXPECT_EQ(
        w.f.scalar(QStringLiteral("SELECT count(*) FROM temp70 WHERE CallLink = ?"), {a}).toInt(),
        1);
    ASSERT_EQ(w.model()->rowCount(), 2) << "the submitted contact is left out";
    EXPECT_EQ(w.model()->entityRow(0).call, QStringLiteral("VE3AA")) << "80 m before 20 m";
    EXPECT_EQ(w.model()->entityRow(1).call, QStringLiteral("W9ZZ"));
    // The operator stood on VE before the preview. VE3AA is now row 0, so the grid followed the
    // contact and not the old row number.
    EXPECT_EQ(w.grid1()->currentIndex().row(), 0) << "back on the contact that was current";
    EXPECT_FALSE(w.combo()->isEnabled());
    // Delete takes nothing out while the preview shows part of the table.
    w.grid1()->setFocus();
    QTest::keyClick(w.grid1(), Qt::Key_Delete);
    // The preview shows a part of the table, and the three stored links stay as they are.
    EXPECT_EQ(w.links(), 3);
    w.check1()->setChecked(false);
    // The whole table again, with the submitted contact and the entities that have no contact.
    EXPECT_EQ(w.model()->rowCount(), 5);

    w.choose(QStringLiteral("QRP"));
    w.messages.clear();
    w.check1()->setChecked(true);
    // The seeded contacts have no power that qualifies, so the QRP table has nothing pending and
    // the preview says so instead of showing an empty list silently.
    EXPECT_EQ(w.messages, QStringList{QStringLiteral("No QSO's to submit.")});
    w.check1()->setChecked(false);
    // QRP lists by call: W9ZZ after VE3AA when both qualify.
    w.f.exec(QStringLiteral("UPDATE MainLog SET tx_power = '5'"));
    w.run("mnuRefresh");
    // The choices are made directly in the working table; ticking the preview box reads it again,
    // so no requery is needed in between.
    w.f.exec(QStringLiteral("UPDATE temp70 SET CallLink = ?, Call = 'W9ZZ', Band = 20 WHERE DXCC "
                            "= 291"),
             {a});
    w.f.exec(QStringLiteral("UPDATE temp70 SET CallLink = ?, Call = 'VE3AA', Band = 80, "
                            "DupeCall = 'VE3AA' WHERE DXCC = 1"),
             {v});
    w.check1()->setChecked(true);
    ASSERT_EQ(w.model()->rowCount(), 2);
    EXPECT_EQ(w.model()->entityRow(0).call, QStringLiteral("VE3AA"));
}

TEST(Form70, LookupTimerFollowsTheFocusCallOncePerCall)
{
    WindowFixture w;
    w.dxcc.insert(QStringLiteral("JA1XX"), QStringLiteral("339"));
    w.dxcc.insert(QStringLiteral("ja1xx"), QStringLiteral("339"));
    // An entity number without a row in the table, for the case in which the lookup succeeds but
    // the grid has nowhere to go.
    w.dxcc.insert(QStringLiteral("VQ9X"), QStringLiteral("999"));
    w.open();
    EXPECT_EQ(w.child<QTimer>("Timer1")->interval(), 200);
    w.grid1()->goToRow(0);
    // The tick is called directly so that the steps do not wait for the 200 ms interval.
    w.form->lookupTick(); // no call seen yet
    EXPECT_EQ(w.grid1()->currentIndex().row(), 0);
    w.g.focus().setCall(QStringLiteral("JA1XX"));
    w.form->lookupTick();
    EXPECT_EQ(w.grid1()->currentIndex().row(), w.rowOf("JA"));
    // The grid is moved away by hand, and a further tick with the same call must not pull it back;
    // otherwise the operator could not scroll while a call stands in the focus.
    w.grid1()->goToRow(0);
    w.form->lookupTick();
    EXPECT_EQ(w.grid1()->currentIndex().row(), 0) << "the same call moves the grid once";
    w.g.focus().setCall(QStringLiteral("ja1xx"));
    w.form->lookupTick();
    EXPECT_EQ(w.grid1()->currentIndex().row(), w.rowOf("JA")) << "letter case is a change";
    w.g.focus().setCall(QStringLiteral("VQ9X"));
    w.form->lookupTick();
    EXPECT_EQ(w.grid1()->currentIndex().row(), w.rowOf("JA")) << "no row: the grid stays";

    // The re-selection of the rows left the timer running: a call typed
    // elsewhere moves the grid by itself.
    w.dxcc.insert(QStringLiteral("JA2YY"), QStringLiteral("339"));
    ASSERT_TRUE(w.child<QTimer>("Timer1")->isActive());
    w.grid1()->goToRow(0);
    w.g.focus().setCall(QStringLiteral("JA2YY"));
    // Here nothing calls lookupTick, so the move has to come from the running timer.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return w.grid1()->currentIndex().row() == w.rowOf("JA"); }, 5000));
}

TEST(Form70, LogViewRemovesTheSubmittedMarksAndShowsTheLog)
{
    WindowFixture w;
    Qso q;
    // The leading blank is deliberate: the call handed to the focus below must arrive without it.
    q.call = QStringLiteral(" K1ABC");
    const qint32 k = w.f.addContact(q);
    w.f.addLink({70010, k, QStringLiteral("Main"), true, QStringLiteral("2020-01-01")});
    w.f.addLink({70090, k, QStringLiteral("Main"), true, QStringLiteral("2020-01-01")});
    // The all-logs variant of Mixed. The log view of the current log must not take this mark off.
    w.f.addLink({70011, k, QStringLiteral("Main"), true, QStringLiteral("2020-01-01")});
    w.open();
    w.choose(QStringLiteral("Log View (Submitted)"));
    LogViewModel *m = w.form->award().logViewModel();
    const int row = m->rowOfCallLink(k);
    ASSERT_GE(row, 0);
    w.grid2()->goToRow(row);
    // Of the three marks, those of 70010 and 70090 go and that of 70011 stays.
    w.form->RemoveSubmittedStatus(false);
    EXPECT_TRUE(w.waitIdle());
    EXPECT_EQ(w.links(QStringLiteral("Sub <> 0")), 1) << "the all-logs variant keeps its mark";
    // Goes through the award columns and looks the contact's row up again each time, so the check
    // does not depend on the order of the rows.
    for (int award = 0; award < LogViewAwardCount; ++award)
        EXPECT_EQ(m->index(m->rowOfCallLink(k), LogViewModel::FirstAwardColumn + award)
                      .data(Qt::CheckStateRole),
                  Qt::Unchecked);

    w.grid2()->goToRow(m->rowOfCallLink(k));
    w.form->runPopupTool(QStringLiteral("mnuSeeLog"));
    EXPECT_EQ(w.g.focus().call(), QStringLiteral("K1ABC"));
    // A text query left over from before would hide the contact in the log that opens, so it is
    // dropped once, ahead of the opener.
    EXPECT_EQ(w.logTextQueriesDropped, 1);
    EXPECT_EQ(w.openers, QStringList{QStringLiteral("OpenAdvancedLog")});

    // Submit this Contact: Mixed, its mode and its band.
    w.form->runPopupTool(QStringLiteral("puSubmitThisContact"));
    EXPECT_EQ(w.f.rows(QStringLiteral("SELECT AwardRef FROM AwardLink WHERE Sub <> 0 AND "
                                      "AwardRef % 10 = 0 ORDER BY AwardRef")),
              (QList<QVariantList>{{70010}, {70030}, {70090}}));
}

// The logbook numbers its contacts in 64 bits: a contact numbered past 32
// bits keeps its award links on every road that writes or finds them.
TEST(Form70Road, AContactNumberedPast32BitsIsTheOneItsLinksName)
{
    // In turn an ordinary number, the first one past a signed 32-bit integer, one that would turn
    // negative there, and 4294967297, whose low 32 bits are 1.
    const qint64 ids[] = {100, qint64(1) << 31, 3000000000, (qint64(1) << 32) + 1};
    for (const qint64 id : ids) {
        SCOPED_TRACE(id);
        WindowFixture w;
        w.f.numberContactsFrom(id);
        ASSERT_EQ(w.f.addContact(Qso{}), id);
        w.f.addLink({70030, id}); // its CW slot, chosen before
        w.open();
        // Reads the contact's slots and marks afresh at each call, so one lambda can follow the
        // links through the whole chain of commands.
        const auto stored = [&] {
            return w.f.rows(QStringLiteral("SELECT AwardRef, Sub FROM AwardLink WHERE CallLink = ? "
                                           "ORDER BY AwardRef"),
                            {id});
        };

        // Picked from the Confirmed cell's list and stored by a refresh.
        w.run("mnuConfirmed");
        const int k = w.rowOf(QStringLiteral("K"));
        ASSERT_GE(k, 0);
        QListWidget *list = w.dropContactList(QStringLiteral("K"));
        ASSERT_TRUE(list->isVisible());
        ASSERT_EQ(list->count(), 2);
        // The second entry is the contact; the check of the row's link right after the click
        // confirms which one was taken.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
        EXPECT_EQ(w.model()->entityRow(k).link(), id);
        w.run("mnuRefresh");
        // The picked contact is stored unsubmitted in Mixed, next to the CW link that was there
        // before.
        EXPECT_EQ(stored(), (QList<QVariantList>{{70010, 0}, {70030, 0}}));
        EXPECT_EQ(w.model()->entityRow(w.rowOf(QStringLiteral("K"))).link(), id)
            << "read back by the rebuild";

        // A record sheet closed with Yes marks every slot of the contact.
        w.run("mnuARRLRecordSheet");
        // Queued after the sheet is open and before the close that asks.
        w.answers = {QMessageBox::Yes};
        w.run("mnuClose");
        EXPECT_EQ(stored(), (QList<QVariantList>{{70010, 1}, {70030, 1}}));

        // Remove this Contact takes its link of the slot on show.
        w.selectRow(QStringLiteral("K"));
        w.form->runPopupTool(QStringLiteral("puRemoveThisContact"));
        EXPECT_TRUE(w.waitIdle());
        // Just the link of the slot on show goes; the CW link stays, with its mark.
        EXPECT_EQ(stored(), (QList<QVariantList>{{70030, 1}}));

        // Auto Select finds it again from the log.
        w.run("mnuAutoSelect");
        EXPECT_EQ(
            w.f.scalar(QStringLiteral("SELECT CallLink FROM AwardLink WHERE AwardRef = 70010"))
                .toLongLong(),
            id);

        // A double click in the log view assigns it; Remove this Contact
        // there takes the marks off again.
        w.f.exec(QStringLiteral("DELETE FROM AwardLink"));
        w.choose(QStringLiteral("Log View (Submitted)"));
        ASSERT_TRUE(w.doubleClickLogViewRow(id));
        // A double click assigns Mixed, the contact's mode and its band at once, and marks them as
        // submitted.
        EXPECT_EQ(stored(), (QList<QVariantList>{{70010, 1}, {70030, 1}, {70090, 1}}));
        // Its own submitted links are replaced without a question.
        w.messages.clear();
        ASSERT_TRUE(w.doubleClickLogViewRow(id));
        EXPECT_TRUE(w.messages.isEmpty()) << w.messages.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(stored(), (QList<QVariantList>{{70010, 1}, {70030, 1}, {70090, 1}}));
        w.form->runPopupTool(QStringLiteral("puRemoveThisContact"));
        EXPECT_TRUE(w.waitIdle());
        // The links themselves stay and just lose their marks; in the log view this command does
        // not delete rows.
        EXPECT_EQ(stored(), (QList<QVariantList>{{70010, 0}, {70030, 0}, {70090, 0}}));
    }
}

// Another contact's submitted link is no link of this contact, even where
// their numbers agree in their low 32 bits: the operator is asked before
// it is replaced.
TEST(Form70Road, AssigningAContactPast32BitsAsksBeforeReplacingAnothersSubmittedLink)
{
    const qint64 ids[] = {(qint64(1) << 32) + 1, 3000000000};
    for (const qint64 id : ids) {
        SCOPED_TRACE(id);
        WindowFixture w;
        Qso old;
        old.call = QStringLiteral("W1OLD");
        old.start = QStringLiteral("2019-01-01T10:00:00Z");
        const qint64 first = w.f.addContact(old);
        // The number 1 equals the low 32 bits of 4294967297. If a comparison were cut to 32 bits,
        // the two contacts would look like one and no question would be asked.
        ASSERT_EQ(first, 1);
        w.f.addLink({70010, first, QStringLiteral("Main"), true, QStringLiteral("2020-01-01")});
        w.f.numberContactsFrom(id);
        ASSERT_EQ(w.f.addContact(Qso{}), id);
        w.open();
        w.choose(QStringLiteral("Log View (Submitted)"));
        w.messages.clear();
        // Cancel leaves the other contact its award, so the stored row can be compared with the
        // one written above.
        w.answers = {QMessageBox::Cancel};
        ASSERT_TRUE(w.doubleClickLogViewRow(id));
        ASSERT_FALSE(w.messages.isEmpty());
        EXPECT_TRUE(w.messages.first().startsWith(
            QStringLiteral("W1OLD has already marked as submitted for the Mixed award")))
            << w.messages.first().toStdString();
        EXPECT_EQ(w.f.rows(QStringLiteral("SELECT CallLink, Sub FROM AwardLink WHERE AwardRef = "
                                          "70010")),
                  (QList<QVariantList>{{first, 1}}))
            << "cancelled: the other contact keeps the award";
    }
}

// Clear Selected QSO in the log view takes the mark off the confirmed
// variant of the logs on show, and off the worked variant when that is
// the view.
TEST(Form70, LogViewClearSelectedUnmarksTheConfirmedVariantInEveryView)
{
    // Five marked slots are seeded for each case, and the list names those that must still be
    // marked. The plain view clears 70010 and 70090; the worked view clears 70012 as well; the
    // all-logs cases clear 70011, and with worked also 70013.
    const struct
    {
        bool worked, allLogs;
        QList<QVariantList> stillSubmitted;
    } cases[] = {
        {false, false, {{70011}, {70012}, {70013}}},
        {true, false, {{70011}, {70013}}},
        {false, true, {{70010}, {70012}, {70013}, {70090}}},
        {true, true, {{70010}, {70012}, {70090}}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(::testing::Message() << "worked " << c.worked << ", all logs " << c.allLogs);
        WindowFixture w;
        const qint32 k = w.f.addContact(Qso{});
        for (const qint32 slot : {70010, 70011, 70012, 70013, 70090})
            w.f.addLink({slot, k, QStringLiteral("Main"), true, QStringLiteral("2020-01-01")});
        w.open();
        // The tools toggle, so each is run just when the present state differs from the one
        // wanted.
        if (c.worked != w.tool("mnuWorkedEntities")->isChecked())
            w.run("mnuWorkedEntities");
        if (c.allLogs != w.tool("mnuAllLogs")->isChecked())
            w.run("mnuAllLogs");
        w.choose(QStringLiteral("Log View (Submitted)"));
        LogViewModel *m = w.form->award().logViewModel();
        const int row = m->rowOfCallLink(k);
        ASSERT_GE(row, 0);
        w.grid2()->goToRow(row);
        w.run("mnuClearSelected");
        EXPECT_EQ(w.f.rows(QStringLiteral(
                      "SELECT AwardRef FROM AwardLink WHERE Sub <> 0 ORDER BY AwardRef")),
                  c.stillSubmitted);
        // A mark and its date belong together: a link without the mark must not keep the date.
        EXPECT_EQ(w.links(QStringLiteral("Sub = 0 AND SubDate IS NOT NULL")), 0);
    }
}

// The operator ticks a log view cell with the pointer and clears it with
// Space: each writes the contact's one link in the slot, once.
TEST(Form70, ALogViewCellTickedAndClearedOnTheGridWritesOneLinkEachTime)
{
    WindowFixture w;
    const qint32 k = w.f.addContact(Qso{});
    w.open();
    w.choose(QStringLiteral("Log View (Submitted)"));
    LogViewModel *m = w.form->award().logViewModel();
    LogViewGrid *grid = w.grid2();
    ASSERT_TRUE(grid->isVisible());
    // The tenth award column. The next line checks its heading, so a change in the order of the
    // columns shows up there and not as a puzzling slot number.
    const QModelIndex cell = m->index(m->rowOfCallLink(k), LogViewModel::FirstAwardColumn + 9);
    ASSERT_EQ(m->headerData(cell.column(), Qt::Horizontal).toString(), QStringLiteral("20"));
    w.clickLogViewCheck(cell);
    EXPECT_TRUE(w.messages.isEmpty()) << w.messages.join('|').toStdString();
    EXPECT_EQ(cell.data(Qt::CheckStateRole), Qt::Checked);
    EXPECT_EQ(w.links(), 1);
    // The pointer click writes the link, its mark and a date in one go.
    EXPECT_EQ(w.links(QStringLiteral("AwardRef = 70090 AND Sub <> 0 AND SubDate IS NOT NULL")), 1);

    // The cell made current from the keyboard, Space clears it again.
    grid->setFocus();
    grid->setCurrentIndex(cell);
    QTest::keyClick(grid, Qt::Key_Space);
    EXPECT_EQ(cell.data(Qt::CheckStateRole), Qt::Unchecked);
    // Still one row: clearing updates the link that is there and neither deletes it nor adds a
    // second one.
    EXPECT_EQ(w.links(), 1);
    EXPECT_EQ(w.links(QStringLiteral("AwardRef = 70090 AND Sub = 0 AND SubDate IS NULL")), 1);
}

// A band number past 32 bits is no band of the award, whatever its low 32
// bits say: the 20 m cell refuses the contact.
TEST(Form70Road, ABandNumberPast32BitsDoesNotQualifyForTheBandItsLowBitsName)
{
    // 4294967316 is 2 to the 32nd plus 20, and -4294967276 is 20 less 2 to the 32nd, so the low 32
    // bits of both read as 20. The third value does not fit 64 bits either. Shown on screen, each
    // is clamped to the nearest 32-bit limit.
    const struct
    {
        const char *band;
        qint64 shown;
    } cases[] = {
        {"4294967316M", 2147483647},
        {"-4294967276M", -2147483648LL},
        {"1E30M", 2147483647},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.band);
        WindowFixture w;
        Qso q;
        q.band = QLatin1String(c.band);
        const qint32 k = w.f.addContact(q);
        w.open();
        w.choose(QStringLiteral("Log View (Submitted)"));
        LogViewModel *m = w.form->award().logViewModel();
        const int row = m->rowOfCallLink(k);
        ASSERT_GE(row, 0);
        EXPECT_EQ(m->index(row, LogViewModel::BandColumn).data().toLongLong(), c.shown);
        const QModelIndex cell = m->index(row, LogViewModel::FirstAwardColumn + 9);
        ASSERT_EQ(m->headerData(cell.column(), Qt::Horizontal).toString(), QStringLiteral("20"));
        w.messages.clear();
        w.clickLogViewCheck(cell);
        // The refusal must come from the full number; cut to 32 bits, the first two would pass as
        // 20 m.
        EXPECT_EQ(w.messages, QStringList{QStringLiteral("QSO does not qualify for this band.")});
        EXPECT_EQ(cell.data(Qt::CheckStateRole), Qt::Unchecked);
        EXPECT_EQ(w.links(), 0);
        // A double click assigns its mode's slots but no band's.
        ASSERT_TRUE(w.doubleClickLogViewRow(k));
        EXPECT_TRUE(w.messages.contains(QStringLiteral("Band error.")))
            << w.messages.join('|').toStdString();
        // The double click still assigns what does not depend on the band, and reports the band as
        // an error without writing its slot.
        EXPECT_EQ(w.links(QStringLiteral("AwardRef = 70090")), 0);
    }
}

// A contact's entity number past 32 bits names no entity whose number its
// low bits hold: ticking it asks nothing and replaces no link of that one.
TEST(Form70Road, AnEntityNumberPast32BitsTakesNoSlotOfTheEntityItsLowBitsName)
{
    // 4294967587 and -4294967005, both of which end in the bits of 291, the entity that W1OLD
    // holds.
    const qint64 numbers[] = {(qint64(1) << 32) + 291, -(qint64(1) << 32) + 291};
    for (const qint64 number : numbers) {
        SCOPED_TRACE(number);
        WindowFixture w;
        Qso old;
        old.call = QStringLiteral("W1OLD");
        const qint64 first = w.f.addContact(old);
        // A submitted link in the Mixed slot of the real entity 291, which would bring a question
        // if the other contact were taken for the same entity.
        w.f.addLink({70010, first, QStringLiteral("Main"), true, QStringLiteral("2020-01-01")});
        Qso q;
        q.call = QStringLiteral("W1NEW");
        q.dxcc = number;
        const qint64 k = w.f.addContact(q);
        w.open();
        w.choose(QStringLiteral("Log View (Submitted)"));
        LogViewModel *m = w.form->award().logViewModel();
        const QModelIndex cell = m->index(m->rowOfCallLink(k), LogViewModel::FirstAwardColumn);
        ASSERT_TRUE(cell.isValid());
        w.messages.clear();
        w.clickLogViewCheck(cell);
        EXPECT_TRUE(w.messages.isEmpty()) << w.messages.join('|').toStdString();
        EXPECT_EQ(w.f.rows(QStringLiteral("SELECT CallLink, Sub FROM AwardLink WHERE AwardRef = "
                                          "70010 ORDER BY CallLink")),
                  (QList<QVariantList>{{first, 1}, {k, 1}}));
    }
}

// Ticking an award cell of the log view and a click on its header show the
// busy pointer while they run, and leave the normal one.
TEST(Form70, TheLogViewIsBusyWhileItAssignsAndSorts)
{
    WindowFixture w;
    Qso sstv;
    // A mode that does not qualify for the column ticked below, so that a message appears in the
    // middle of the assignment and gives a moment at which the pointer can be read.
    sstv.mode = QStringLiteral("SSTV");
    const qint32 k = w.f.addContact(sstv);
    w.f.addContact(Qso{});
    w.open();
    w.choose(QStringLiteral("Log View (Submitted)"));
    LogViewModel *m = w.form->award().logViewModel();
    ASSERT_TRUE(w.grid2()->isVisible());
    // Set through the model, which is where the assignment runs; the message handler samples the
    // pointer while this call is still working.
    m->setData(m->index(m->rowOfCallLink(k), LogViewModel::FirstAwardColumn + 1), Qt::Checked,
               Qt::CheckStateRole);
    ASSERT_EQ(w.messages, QStringList{QStringLiteral("QSO does not qualify for this mode.")});
    EXPECT_EQ(w.busyAtMessages, QList<bool>{true}) << "assigning";
    EXPECT_FALSE(QApplication::overrideCursor());

    QList<bool> busyWhileSorting;
    const QObject watch; // ends the connection before the list goes
    // The model announces its reset while the sort runs, so the pointer is read from inside it.
    // The announcement arrives once for one click.
    QObject::connect(m, &QAbstractItemModel::modelAboutToBeReset, &watch,
                     [&busyWhileSorting] { busyWhileSorting << BusyPointerShown(); });
    QHeaderView *header = w.grid2()->horizontalHeader();
    // The click lands a little inside the third section. At the very edge a header takes the press
    // as the start of a column resize and does not sort.
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                      QPoint(header->sectionViewportPosition(2) + 5, header->height() / 2));
    EXPECT_EQ(busyWhileSorting, QList<bool>{true}) << "the header click";
    EXPECT_FALSE(QApplication::overrideCursor());
}

TEST(Form70, StatusPrintoutOfTheGridOnShow)
{
    WindowFixture w;
    const qint32 k = w.f.addContact(Qso{});
    w.f.addLink({70010, k});
    w.g.Log.setLogName(QStringLiteral("Main"));
    w.open();
    w.run("mnuPrintPreview");
    // The printout lives in a window of its own, unlike the record sheet, whose pane lies over the
    // grid.
    velorin::printing::PreviewPane *pane = w.form->statusPrintout();
    ASSERT_TRUE(pane);
    EXPECT_EQ(pane->window()->windowTitle(), QStringLiteral("DXCC Award Print Preview"));
    EXPECT_EQ(pane->surface()->FindText(QStringLiteral("Mixed DXCC Status (Main Log)")), 1);
    EXPECT_EQ(pane->surface()->FindText(QStringLiteral("K1ABC")), 1);
    EXPECT_EQ(pane->surface()->PageOrientation(), 1);
    pane->window()->close();
    // Everything submitted: nothing to print from the pop-up menu.
    w.f.exec(QStringLiteral("UPDATE temp70 SET Sub = 1"));
    w.form->runPopupTool(QStringLiteral("puPrint"));
    EXPECT_EQ(w.messages, QStringList{QStringLiteral("Nothing to print.")});
}

// The top and bottom margins the operator sets in Print Settings reach the
// printout; its sides stay an inch each.
TEST(Form70, StatusPrintoutKeepsTheMarginsOfPrintSettings)
{
    WindowFixture w;
    w.f.addLink({70010, w.f.addContact(Qso{})});
    w.g.Log.setLogName(QStringLiteral("Main"));
    w.open();
    bool answered = false;
    // The dialog blocks the command that opens it, so the answer has to be in place beforehand and
    // runs from inside the dialog's own event loop.
    const velorin::testing::ModalAnswer<QDialog> answer([&answered](QDialog &shown) {
        QDialog *dialog = &shown;
        auto *units = dialog->findChild<QComboBox *>(QStringLiteral("unitCombo"));
        auto *top = dialog->findChild<QDoubleSpinBox *>(QStringLiteral("topMargin"));
        auto *bottom = dialog->findChild<QDoubleSpinBox *>(QStringLiteral("bottomMargin"));
        const int points =
            units ? units->findText(QStringLiteral("Points"), Qt::MatchStartsWith) : -1;
        if (points >= 0 && top && bottom) {
            units->setCurrentIndex(points);
            // setCurrentIndex alone does not emit activated, which is the signal for a user's
            // choice of unit.
            emit units->activated(points); // as the operator's pick tells it
            top->setValue(144);            // two inches
            bottom->setValue(108);
            answered = true;
        }
        // Accepted in any case, because a dialog left open would keep the test hanging; the flag
        // reports whether the fields were found.
        dialog->accept();
    });
    w.run("mnuPrintSettings");
    ASSERT_TRUE(answered) << "the page set-up offers its margins";
    w.run("mnuPrintPreview");
    velorin::printing::PreviewPane *pane = w.form->statusPrintout();
    ASSERT_TRUE(pane);
    velorin::printing::PrintSurface *prt = pane->surface();
    // The surface counts in twips, 1440 to the inch and 20 to the point: 144 points are 2880 and
    // 108 points are 2160.
    EXPECT_EQ(prt->MarginTop, 2880);
    EXPECT_EQ(prt->MarginBottom, 2160);
    EXPECT_EQ(prt->MarginLeft, 1440);
    EXPECT_EQ(prt->MarginRight, 1440);
    if (velorin::testing::HavePdfToText()) {
        const QString pdf = w.home.file(QStringLiteral("status.pdf"));
        ASSERT_TRUE(prt->SavePdf(pdf));
        const QList<velorin::testing::PdfWord> words = velorin::testing::ReadPdfWords(pdf);
        ASSERT_FALSE(words.isEmpty());
        // Starts above any real position, so that the first word of page one replaces it; the loop
        // keeps the topmost.
        double highest = 1e9;
        for (const velorin::testing::PdfWord &word : words)
            if (word.page == 1)
                highest = std::min(highest, word.box.top());
        // Positions in the file are in points, so the two-inch margin is 144. The upper bound
        // shows that the table starts near the margin and was not pushed down by it twice.
        EXPECT_GE(highest, 144.0) << "the table starts below the chosen top margin";
        EXPECT_LT(highest, 170.0);
    }
    pane->window()->close();
}

TEST(Form70, ApplicationFormsFilledFromTheStationAndTheCounts)
{
    if (!velorin::testing::HaveQpdf())
        GTEST_SKIP() << "qpdf is not installed";
    auto trace = std::make_shared<velorin::TraceLog>();
    TempFolder logs;
    trace->open(logs.file(QStringLiteral("vllog.txt")));
    // The window reports missing form fields to the process-wide trace, so a file is put there for
    // the test and taken away at its end.
    velorin::globals().TraceFile = trace;
    WindowFixture w;
    const QString award = w.home.makeFolder(QStringLiteral("Award"));
    QFile::copy(FormFixture("DXCCApplication.pdf"), award + QStringLiteral("/DXCCApplication.pdf"));
    // The Millennium form lacks its FullName field.
    QFile::copy(FormFixture("DXCCQRPApp.pdf"), award + QStringLiteral("/DXCCMillApp.pdf"));
    // Brackets and the backslash are special in PDF strings, so this name shows whether they are
    // escaped. The blank before the last word also tests the split into first and last name.
    w.g.MyName = QStringLiteral("Ann (Op) \\ Lee");
    w.g.MyCity = QStringLiteral("Newington");
    w.g.MyState = QStringLiteral("CT");
    w.g.MyZip = QStringLiteral("06111");
    w.g.MyCountry = QStringLiteral("USA");
    // Mixed: 100 links, none submitted, a new award.
    w.f.exec(QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                            "i < 100) INSERT INTO AwardLink (AwardRef, CallLink, Sub, log_name) "
                            "SELECT 70010, i, 0, 'Main' FROM n"));
    w.open();
    // Marks the first two categories for the application.
    w.form->setActiveAwards(QStringLiteral("11"));
    w.run("mnuARRLApplication");
    ASSERT_EQ(w.urls.size(), 1) << w.messages.join(QLatin1Char('\n')).toStdString();
    const QString filled = award + QStringLiteral("/DXCCApplication-filled.pdf");
    // The result goes into a new file beside the form, so the blank form can be filled again.
    EXPECT_EQ(w.urls.first().toLocalFile(), filled);
    const auto fields = velorin::testing::ReadPdfFormFields(filled);
    EXPECT_EQ(fields.value(QStringLiteral("MyLastName")).value, QStringLiteral("Lee"));
    // The last word became the last name, and the rest stays together, brackets and backslash
    // included.
    EXPECT_EQ(fields.value(QStringLiteral("MyFirstName")).value, QStringLiteral("Ann (Op) \\"));
    EXPECT_EQ(fields.value(QStringLiteral("CityState")).value,
              QStringLiteral("Newington, CT 06111 USA"));
    EXPECT_EQ(fields.value(QStringLiteral("chkMix.0")).appearance, QStringLiteral("/Yes"));
    // The Mixed box is ticked as a new award, because no earlier link is submitted, and so this
    // second Mixed box stays off.
    EXPECT_EQ(fields.value(QStringLiteral("MixA.0")).appearance, QStringLiteral("/Off"));
    EXPECT_EQ(fields.value(QStringLiteral("chkMix.2")).appearance, QStringLiteral("/Off"))
        << "CW has no links";
    EXPECT_EQ(fields.value(QStringLiteral("30MEndorse")).value, QStringLiteral("30M Endorse"));
    QFile fdf(award + QStringLiteral("/DXCCApplication.fdf"));
    ASSERT_TRUE(fdf.open(QIODevice::ReadOnly));
    // The C++ literal doubles each backslash. In the file the brackets have one backslash before
    // them, and the single backslash of the name is written as two.
    EXPECT_TRUE(fdf.readAll().contains("/V (Ann \\(Op\\) \\\\ Lee)"));

    // A form that lacks a field: filled all the same, the field named.
    w.urls.clear();
    w.run("mnuMilleniumDXCCApplication");
    EXPECT_EQ(w.urls.size(), 1);
    QFile file(logs.file(QStringLiteral("vllog.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    // The window still opens the filled form; the trace names the field that received nothing.
    EXPECT_TRUE(file.readAll().contains("has no field for: FullName"));

    // A missing form and links that cannot be counted open nothing.
    w.urls.clear();
    w.messages.clear();
    // The folder has no QRP form under its own name, so the command ends with a message and no
    // address is opened.
    w.run("mnuQRPApplication");
    EXPECT_TRUE(w.urls.isEmpty());
    ASSERT_EQ(w.messages.size(), 1);
    EXPECT_TRUE(w.messages.first().contains(QStringLiteral("was not found")));
    w.messages.clear();
    // A logbook that cannot be opened makes the count fail. A form filled with zeros would look
    // valid, so none is produced.
    w.g.Log.setPath(w.home.file(QStringLiteral("missing.db")));
    w.form->FillDxccApplicationForm(1);
    EXPECT_TRUE(w.urls.isEmpty());
    EXPECT_EQ(w.messages,
              QStringList{QStringLiteral("The award links cannot be counted, so the form is not "
                                         "filled.")});
    // The path is put back before the fixture closes the window, which then works on the real
    // logbook again.
    w.g.Log.setPath(w.f.logbook);
    velorin::globals().TraceFile.reset();
}

// The preview keeps the order fixed even when its selection cannot be read.
TEST(Form70, HeaderClicksSortNothingWhileTheUnreadablePreviewIsTicked)
{
    WindowFixture w;
    Qso g;
    g.call = QStringLiteral("G4AAA");
    g.dxcc = 223;
    w.f.addLink({70010, w.f.addContact(g)});
    w.f.addLink({70010, w.f.addContact(Qso{})});
    w.open();
    const auto calls = [&w] {
        QStringList out;
        for (int r = 0; r < w.model()->rowCount(); ++r)
            out << w.model()->entityRow(r).call;
        return out;
    };
    const QStringList before = calls();
    ASSERT_GE(before.size(), 2);
    // Renaming the working table makes the preview's query fail, while the model still holds the
    // rows it read earlier.
    w.f.exec(QStringLiteral("ALTER TABLE temp70 RENAME TO temp70_gone"));
    w.messages.clear();
    w.check1()->setChecked(true);
    ASSERT_TRUE(w.messages.contains(QStringLiteral("The award table cannot be read.")));
    // Emits the header's signal directly, so the handler runs even if the header would not take a
    // mouse click at this moment.
    w.grid1()->horizontalHeader()->sectionClicked(EntityTableModel::CallColumn);
    EXPECT_EQ(calls(), before);
}

TEST(Form70, RefreshKeepsTheCompositeInTheOrderOfTheLastHeaderClick)
{
    WindowFixture w;
    Qso g;
    g.call = QStringLiteral("G4AAA");
    g.dxcc = 223;
    Qso ja;
    ja.call = QStringLiteral("JA1ZZZ");
    ja.dxcc = 339;
    w.f.addLink({70010, w.f.addContact(g)});
    w.f.addLink({70010, w.f.addContact(ja)});
    w.f.addLink({70010, w.f.addContact(Qso{})});
    Qso ve;
    ve.call = QStringLiteral("VE3XYZ");
    ve.dxcc = 1;
    // Checked, not submitted: built into the composite, left out by its re-selection.
    w.f.addLink({70010, w.f.addContact(ve), QStringLiteral("Main"), false, {}, true});
    w.open();
    w.form->setActiveAwards(QStringLiteral("1"));
    w.choose(QStringLiteral("Composite (Multiple Awards)"));
    const auto calls = [&w] {
        QStringList out;
        for (int r = 0; r < w.model()->rowCount(); ++r)
            out << w.model()->entityRow(r).call;
        return out;
    };
    ASSERT_EQ(calls(), (QStringList{"G4AAA", "JA1ZZZ", "K1ABC", "VE3XYZ"}))
        << "by prefix after the build";

    // The first click on Call sorts descending.
    w.grid1()->horizontalHeader()->sectionClicked(EntityTableModel::CallColumn);
    // By call in reverse, with the checked VE3XYZ still in the list, because a sort orders the
    // rows and selects none out.
    ASSERT_EQ(calls(), (QStringList{"VE3XYZ", "K1ABC", "JA1ZZZ", "G4AAA"}));
    w.child<QPushButton>("Command2")->click();
    EXPECT_TRUE(w.waitIdle());
    // Two things happen here: the descending order is applied again, and the row that is checked
    // drops out.
    EXPECT_EQ(calls(), (QStringList{"K1ABC", "JA1ZZZ", "G4AAA"})) << "Refresh re-runs the click";

    // Ending the order preview lists the whole table by prefix again, the
    // checked contact too; only a refresh leaves it out.
    w.check1()->setChecked(true);
    // The preview leaves the checked contact out and lists by prefix, so the header click no
    // longer counts.
    ASSERT_EQ(calls(), (QStringList{"G4AAA", "JA1ZZZ", "K1ABC"}));
    w.check1()->setChecked(false);
    EXPECT_EQ(calls(), (QStringList{"G4AAA", "JA1ZZZ", "K1ABC", "VE3XYZ"}));

    // A build forgets the click: the next refresh is in the default order.
    w.choose(QStringLiteral("Composite (Multiple Awards)"));
    w.child<QPushButton>("Command2")->click();
    EXPECT_TRUE(w.waitIdle());
    EXPECT_EQ(calls(), (QStringList{"G4AAA", "JA1ZZZ", "K1ABC"}));
}

// A composite choice that selects no category empties the table with its
// one message, and the next build runs as usual.
TEST(Form70, ACompositeChoiceOfNoCategoryEmptiesTheTableWithItsMessage)
{
    // The first text goes in as the selection's answer and the second is what the window held
    // before. A cancel keeps the earlier choice, so with an empty one nothing is selected. In the
    // third case the choice 02 is not empty but holds no 1, which leads to the other message.
    const struct
    {
        const char *name;
        std::optional<QString> choice;
        QString before; // the choice the window held
        QString message;
    } cases[] = {
        {"no box checked", QStringLiteral("00000000000000000"), QStringLiteral("1"),
         QStringLiteral("No QSO's found.")},
        {"cancelled without an earlier choice", std::nullopt, QString(),
         QStringLiteral("No QSO's found.")},
        {"no category marked", std::nullopt, QStringLiteral("02"),
         QStringLiteral("Nothing to print.")},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        WindowFixture w;
        w.f.addLink({70010, w.f.addContact(Qso{})});
        w.open();
        // The table must have rows at first, or emptying it would prove nothing.
        ASSERT_GT(w.f.scalar(QStringLiteral("SELECT count(*) FROM temp70")).toInt(), 0);
        w.form->setActiveAwards(c.before);
        w.compositeChoice = c.choice;
        w.messages.clear();
        w.choose(QStringLiteral("Composite (Multiple Awards)"));
        EXPECT_EQ(w.messages, QStringList{c.message});
        EXPECT_EQ(w.model()->rowCount(), 0);
        EXPECT_EQ(w.f.scalar(QStringLiteral("SELECT count(*) FROM temp70")).toInt(), 0);
        // The early end must reset the building state too; left set, it would block or confuse the
        // next build.
        EXPECT_FALSE(w.form->award().buildingEntityTable());
        // The build is over: the next one fills the table.
        w.choose(QStringLiteral("Mixed"));
        EXPECT_GT(w.model()->rowCount(), 0);
    }
}

namespace {

// Each build of the entity table, from the category box, the refresh, the
// worked switch and the all-logs switch, runs under the wait pointer, which
// goes when the table is shown.
TEST(Form70, TheWaitPointerShowsWhileATableIsBuilt)
{
    WindowFixture w;
    w.open();
    EXPECT_FALSE(QApplication::overrideCursor());
    // These start the work without waiting for it. The helpers choose() and run() return when the
    // window is idle, when the wait pointer is already gone.
    const std::function<void()> roads[] = {
        [&w] { w.pick(QStringLiteral("Phone")); },
        [&w] { w.form->runTool(QStringLiteral("mnuRefresh")); },
        [&w] { w.form->runTool(QStringLiteral("mnuWorkedEntities")); },
        [&w] { w.form->runTool(QStringLiteral("mnuAllLogs")); },
    };
    int road = 0;
    for (const auto &go : roads) {
        go();
        // Shows that the build is still running, without which the next check of the pointer would
        // have no meaning.
        ASSERT_TRUE(w.form->award().busy()) << road;
        EXPECT_TRUE(BusyPointerShown()) << road;
        ASSERT_TRUE(w.waitIdle()) << road;
        // After each road the cursor stack must be empty. One override left behind would also make
        // the next round pass for the wrong reason.
        EXPECT_FALSE(QApplication::overrideCursor()) << road;
        ++road;
    }
}

// The window's own progress bar steps with a build, up to its end.
TEST(Form70, TheProgressBarFollowsEachBuildToItsEnd)
{
    WindowFixture w;
    w.open();
    auto *bar = w.child<QProgressBar>("Bar");
    ASSERT_TRUE(bar);
    const std::function<void()> roads[] = {
        [&w] { w.pick(QStringLiteral("Phone")); },
        [&w] { w.form->runTool(QStringLiteral("mnuAutoSelect")); },
        [&w] { w.pick(QStringLiteral("Log View (Submitted)")); },
    };
    int road = 0;
    for (const auto &go : roads) {
        QList<int> shown;
        // The connection has no context object and its lambda writes to a list local to this
        // round, so it is cut below before that list goes.
        const QMetaObject::Connection c =
            QObject::connect(bar, &QProgressBar::valueChanged, [&shown, bar](int v) {
                // Values set while the bar is hidden do not count, because the operator would not
                // see them.
                if (bar->isVisible())
                    shown << v;
            });
        go();
        ASSERT_TRUE(w.form->award().busy()) << road;
        EXPECT_TRUE(bar->isVisible()) << road;
        ASSERT_TRUE(w.waitIdle()) << road;
        QObject::disconnect(c);
        EXPECT_GT(bar->maximum(), bar->minimum()) << road;
        ASSERT_FALSE(shown.isEmpty()) << road;
        // The last visible value must be the end, so the bar may not be hidden one step short of
        // it.
        EXPECT_EQ(shown.last(), bar->maximum()) << road;
        EXPECT_FALSE(bar->isVisible()) << road;
        ++road;
    }
}

} // namespace

namespace {

// Auto Select from the window's menu runs its four passes one after another
// through the controller: each pass says what it added, the grid shows the
// chosen calls, and the choices are saved.
TEST(Form70, AutoSelectRunsItsFourPassesInTurnAndSavesTheChoices)
{
    WindowFixture w;
    Qso old;
    // Five contacts for four entities. Row K has an old contact already submitted in another slot
    // beside a newer one, VE has one with a LoTW confirmation, G one chosen in the CW slot, and JA
    // one with nothing special, so that each pass finds one contact to add.
    old.start = QStringLiteral("2010-01-01T00:00:00Z");
    const qint32 submitted = w.f.addContact(old);
    w.f.addLink({70090, submitted, QStringLiteral("Main"), true, QStringLiteral("2011-01-01"), true,
                 QStringLiteral("2011-02-02")});
    Qso lotw;
    lotw.qslType = QStringLiteral("LoTW 2021");
    lotw.start = QStringLiteral("2021-01-01T00:00:00Z");
    w.f.addContact(lotw);
    Qso ve = lotw;
    ve.dxcc = 1;
    ve.call = QStringLiteral("VE1NEW");
    w.f.addContact(ve);
    Qso g;
    g.dxcc = 223;
    g.call = QStringLiteral("G3AAA");
    w.f.addLink({70030, w.f.addContact(g)});
    Qso ja;
    ja.dxcc = 339;
    ja.call = QStringLiteral("JA1AA");
    w.f.addContact(ja);
    w.open();
    w.messages.clear();
    // The slot on show starts empty, so the four links counted at the end all come from this run.
    ASSERT_EQ(w.links(QStringLiteral("AwardRef = %1").arg(w.form->award().tableState().slot)), 0);
    w.run("mnuAutoSelect");
    QStringList said;
    for (int pass = 0; pass < 4; ++pass)
        said << AutoSelectMessage(pass, 1);
    EXPECT_EQ(w.messages, said);
    for (const auto &[prefix, call] : {std::pair{"VE", "VE1NEW"}, std::pair{"G", "G3AAA"},
                                       std::pair{"K", "K1ABC"}, std::pair{"JA", "JA1AA"}}) {
        const int row = w.rowOf(QLatin1String(prefix));
        ASSERT_GE(row, 0) << prefix;
        EXPECT_EQ(w.model()->entityRow(row).call, QLatin1String(call)) << prefix;
    }
    const qint32 slot = w.form->award().tableState().slot;
    EXPECT_EQ(w.links(QStringLiteral("AwardRef = %1").arg(slot)), 4) << "saved: " << slot;
    EXPECT_FALSE(QApplication::overrideCursor());
}

// The menus as the operator reaches them: the bar's item clicked with the
// mouse, then the item of the menu it opens.
QMenu *OpenBarMenu(WindowFixture &w, const char *tool)
{
    // The bar and the pop-up menu are separate objects: ActiveBar2 is the menu bar at the top, and
    // ActiveBar1 is the menu of the right click.
    auto *bar = w.form->findChild<QMenuBar *>(QStringLiteral("ActiveBar2"));
    QAction *item = w.tool(tool);
    // actionGeometry is in the bar's own coordinates, which is what mouseClick expects for the
    // bar.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(item).center());
    QMenu *menu = item->menu();
    EXPECT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000)) << tool;
    return menu;
}

// The menu must be on screen, as OpenBarMenu leaves it; before that its items have no geometry
// worth clicking.
void ClickMenuItem(QMenu *menu, QAction *item)
{
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
}

TEST(Form70Road, ViewChecksFromTheMenuToggleOnceAndStateTheView)
{
    WindowFixture w;
    w.f.addLink({70010, w.f.addContact(Qso{})});
    w.open();
    ASSERT_FALSE(w.tool("mnuWorkedEntities")->isChecked());
    ClickMenuItem(OpenBarMenu(w, "mnuView"), w.tool("mnuWorkedEntities"));
    EXPECT_TRUE(w.waitIdle());
    // A click already flips a checkable action. If the command flipped it once more, the tick
    // would end where it started, and this check would fail.
    EXPECT_TRUE(w.tool("mnuWorkedEntities")->isChecked());
    EXPECT_EQ(w.model()->headerData(EntityTableModel::ConfirmedColumn, Qt::Horizontal),
              QStringLiteral("Worked"));
    EXPECT_EQ(w.child<QLabel>("Panel5")->text(), AwardViewStatus(true, false));
    EXPECT_EQ(w.form->award().tableState().slot, 70012);

    const bool entity = w.tool("mnuEntity")->isChecked();
    ClickMenuItem(OpenBarMenu(w, "mnuView"), w.tool("mnuEntity"));
    // The tick and the column's visibility are opposites, so the old state of the tick is the
    // expected hidden state.
    EXPECT_EQ(w.tool("mnuEntity")->isChecked(), !entity);
    EXPECT_EQ(w.grid1()->isColumnHidden(EntityTableModel::EntityNameColumn), entity);

    ClickMenuItem(OpenBarMenu(w, "mnuView"), w.tool("mnuAllLogs"));
    EXPECT_TRUE(w.waitIdle());
    EXPECT_TRUE(w.tool("mnuAllLogs")->isChecked());
    EXPECT_EQ(w.child<QLabel>("Panel5")->text(), AwardViewStatus(true, true));
}

// Use All Logs counts and shows the contacts of every log of the logbook,
// a log left out of the All Logs selection too, and needs no selection.
TEST(Form70Road, UseAllLogsTakesEveryLogWhateverTheAllLogsSelection)
{
    for (const char *selection : {"Main|Other|", ""}) {
        SCOPED_TRACE(selection);
        WindowFixture w;
        // The second round leaves the selection empty, which must neither limit the view nor bring
        // the message about using the current log.
        w.g.Log.setAllLogSelected(QLatin1String(selection));
        qint32 t = 0;
        // Three contacts of the same entity in three logs, the last of them outside the selection.
        // t keeps the number of that last one.
        for (const auto &[log, call] : {std::pair{"Main", "K1ABC"}, std::pair{"Other", "K1ABC"},
                                        std::pair{"Third", "K3ZZZ"}}) {
            Qso q;
            q.log = QLatin1String(log);
            q.call = QLatin1String(call);
            t = w.f.addContact(q);
        }
        w.f.addLink({70011, t, QStringLiteral("Third")});
        w.open();
        ASSERT_GE(w.rowOf("K"), 0);
        // In the current log's view just the contact in Main counts.
        EXPECT_EQ(w.model()->entityRow(w.rowOf("K")).confirmed.toInt(), 1);

        ClickMenuItem(OpenBarMenu(w, "mnuView"), w.tool("mnuAllLogs"));
        EXPECT_TRUE(w.waitIdle());
        ASSERT_TRUE(w.tool("mnuAllLogs")->isChecked());
        EXPECT_EQ(w.form->award().tableState().slot, 70011);
        EXPECT_EQ(w.model()->entityRow(w.rowOf("K")).confirmed.toInt(), 3);
        // The chosen call comes from the link stored under the log Third, so links of a log left
        // out of the selection are read as well.
        EXPECT_EQ(w.model()->entityRow(w.rowOf("K")).call, QStringLiteral("K3ZZZ"));
        EXPECT_FALSE(w.messages.contains(QStringLiteral("No logs selected for All Logs, using "
                                                        "current log.")));
    }
}

TEST(Form70Road, RecordSheetFromTheReportsMenuAndClosedWithAltC)
{
    WindowFixture w;
    w.f.addLink({70010, w.f.addContact(Qso{})});
    w.open();
    QMenu *reports = OpenBarMenu(w, "mnuReports");
    QAction *forms = w.tool("mnuARRLForms");
    ClickMenuItem(reports, forms);
    QMenu *arrl = forms->menu();
    // The submenu opens after a delay that depends on the style, so it is awaited before its item
    // is clicked.
    ASSERT_TRUE(QTest::qWaitFor([arrl] { return arrl->isVisible(); }, 5000));
    ClickMenuItem(arrl, w.tool("mnuARRLRecordSheet"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return w.child<QWidget>("prt1Pane")->isVisible(); }, 5000));
    EXPECT_TRUE(w.tool("mnuClose")->isEnabled());
    EXPECT_FALSE(w.tool("mnuView")->isEnabled());
    w.answers = {QMessageBox::No};
    w.messages.clear();
    // The key goes to whatever has the focus, as a real one would; the window is the fallback when
    // nothing has it.
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : w.form.data();
    QTest::keyClick(focus, Qt::Key_C, Qt::AltModifier);
    EXPECT_EQ(w.messages.size(), 1) << "one question";
    EXPECT_FALSE(w.child<QWidget>("prt1Pane")->isVisible());
    EXPECT_TRUE(w.tool("mnuView")->isEnabled());
    EXPECT_FALSE(w.tool("mnuClose")->isEnabled());
}

// While a record sheet is previewed the Reports menu is off, so Alt+P is the
// preview's own "&Print..." button.
TEST(Form70Road, AltPInTheSheetPreviewIsItsPrintButton)
{
    WindowFixture w;
    w.f.addLink({70010, w.f.addContact(Qso{})});
    w.open();
    w.run("mnuARRLRecordSheet");
    ASSERT_TRUE(w.child<QWidget>("prt1Pane")->isVisible());
    ASSERT_FALSE(w.tool("mnuReports")->isEnabled());
    // Keys go where the window system sends them: to the focus.
    const auto focus = [&w] {
        return QApplication::focusWidget() ? QApplication::focusWidget() : w.form.data();
    };
    {
        const velorin::testing::ModalAnswer<QPrintDialog> print(
            [](QPrintDialog &dialog) { dialog.reject(); });
        QTest::keyClick(focus(), Qt::Key_P, Qt::AltModifier);
    }
    // The record of shared keys stays empty, so the button took the key before the window could
    // pass it on.
    EXPECT_TRUE(w.keys.isEmpty()) << "the window acts on no Alt+P of its own here";
    // The window system gives the main window back its activation.
    w.main.activateWindow();
    // The dialog had the activation, and without it back the main window has no focus widget for
    // the next keys.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w.main));
    // Alt+C closes the sheet; afterwards Alt+P opens the Reports menu again.
    w.answers = {QMessageBox::No};
    QTest::keyClick(focus(), Qt::Key_C, Qt::AltModifier);
    ASSERT_TRUE(w.tool("mnuReports")->isEnabled());
    // The same key as before now has another meaning, because the menu is on again and the button
    // is hidden.
    QTest::keyClick(focus(), Qt::Key_P, Qt::AltModifier);
    QMenu *reports = w.form->findChild<QMenu *>(QStringLiteral("puReports"));
    EXPECT_TRUE(QTest::qWaitFor([reports] { return reports->isVisible(); }, 5000));
    reports->close();
}

TEST(Form70Road, PopupFromARightClickOnTheGrid)
{
    WindowFixture w;
    w.openOnOneChoice();
    const int row = w.rowOf(QStringLiteral("K"));
    QWidget *viewport = w.grid1()->viewport();
    const QRect cell = w.grid1()->visualRect(w.model()->index(row, 0));
    // The row is the current one already, so the menu's commands act on the contact under the
    // pointer.
    QTest::mouseClick(viewport, Qt::RightButton, {}, cell.center());
    auto *popup = w.form->findChild<QMenu *>(QStringLiteral("ActiveBar1"));
    ASSERT_TRUE(QTest::qWaitFor([popup] { return popup->isVisible(); }, 5000));
    EXPECT_TRUE(w.tool("puRemoveThisContact")->isEnabled());
    // Submitting from the menu belongs to the log view, so the item is off in this grid.
    EXPECT_FALSE(w.tool("puSubmitThisContact")->isEnabled());
    ClickMenuItem(popup, w.tool("puRemoveThisContact"));
    EXPECT_TRUE(w.waitIdle());
    EXPECT_EQ(w.links(), 0);
    EXPECT_TRUE(w.model()->entityRow(w.rowOf("K")).call.isEmpty());
}

// The sheet on show is what goes in: while it is previewed the Delete key
// takes no contact out, as "&Remove this Contact" is off; closing it does.
TEST(Form70Road, DeleteLeavesTheContactsOfARecordSheetOnShow)
{
    WindowFixture w;
    w.f.addLink({70010, w.f.addContact(Qso{})});
    w.open();
    w.selectRow(QStringLiteral("K"));
    w.grid1()->setFocus();
    w.run("mnuARRLRecordSheet");
    ASSERT_TRUE(w.child<QWidget>("prt1Pane")->isVisible());
    // The menu item and the key must agree: both are off while the sheet is on show.
    EXPECT_FALSE(w.tool("puRemoveThisContact")->isEnabled());
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : w.form.data();
    QTest::keyClick(focus, Qt::Key_Delete);
    EXPECT_TRUE(w.waitIdle());
    // The contact is on the sheet that is about to go in, so its link has to survive the key.
    EXPECT_EQ(w.links(), 1);
    EXPECT_EQ(w.model()->entityRow(w.rowOf("K")).call, QStringLiteral("K1ABC"));

    w.answers = {QMessageBox::No};
    QTest::keyClick(focus, Qt::Key_C, Qt::AltModifier);
    ASSERT_FALSE(w.child<QWidget>("prt1Pane")->isVisible());
    w.selectRow(QStringLiteral("K"));
    QTest::keyClick(w.grid1(), Qt::Key_Delete);
    EXPECT_TRUE(w.waitIdle());
    // The same key after the close removes the link, which shows that it was the preview that held
    // it back.
    EXPECT_EQ(w.links(), 0);
}

} // namespace

// Esc typed in the grid closes the contact list, and still reaches the
// function keys (the radio's Escape) once, even where they act on it.
TEST(Form70Road, EscapeInTheGridClosesTheContactListAndReachesTheFunctionKeys)
{
    for (const bool radioTakesEscape : {false, true}) {
        SCOPED_TRACE(radioTakesEscape);
        WindowFixture w;
        // The handler then reports the key as taken, and the list has to close even so.
        if (radioTakesEscape)
            w.keysTaken << Qt::Key_Escape;
        w.f.addContact(Qso{});
        w.open();
        w.run("mnuConfirmed");
        const QModelIndex cell =
            w.model()->index(w.rowOf(QStringLiteral("K")), EntityTableModel::ConfirmedColumn);
        w.grid1()->scrollTo(cell);
        QTest::mouseClick(w.grid1()->viewport(), Qt::LeftButton, {},
                          w.grid1()->dropDownRect(cell).center());
        QListWidget *list = w.grid1()->contactList();
        ASSERT_TRUE(list->isVisible());
        // Escape is tried with the focus in the grid and then in the list itself, since either may
        // have it while the list is open.
        for (QWidget *focused : {static_cast<QWidget *>(w.grid1()), static_cast<QWidget *>(list)}) {
            SCOPED_TRACE(focused->objectName().toStdString());
            // The first round has closed the list, so it is shown again without another click.
            list->show();
            focused->setFocus();
            ASSERT_TRUE(QTest::qWaitFor([&] { return focused->hasFocus(); }, 5000));
            w.keys.clear();
            QTest::keyClick(focused, Qt::Key_Escape);
            EXPECT_FALSE(list->isVisible());
            // One entry, although the key passes both the list and the window on its way.
            EXPECT_EQ(w.keys, QList<int>{Qt::Key_Escape});
        }
    }
}

TEST(Form70Road, TheContactListClosesWhenTheTableItWasOpenedForIsRebuilt)
{
    WindowFixture w;
    Qso cw;
    const qint32 k = w.f.addContact(cw);
    w.open();
    w.run("mnuConfirmed");
    ASSERT_FALSE(w.grid1()->isColumnHidden(EntityTableModel::ConfirmedColumn));
    ASSERT_GE(w.rowOf(QStringLiteral("K")), 0);
    QListWidget *list = w.dropContactList(QStringLiteral("K"));
    ASSERT_TRUE(list->isVisible());
    ASSERT_EQ(list->count(), 2);

    // The operator leaves the list open and steps to the next category
    // with the arrow key: the CW contact listed for Mixed must not be
    // offered for Phone.
    w.combo()->setFocus();
    QTest::keyClick(w.combo(), Qt::Key_Down);
    EXPECT_TRUE(w.waitIdle());
    ASSERT_EQ(w.combo()->currentText(), QStringLiteral("Phone"));
    ASSERT_EQ(w.form->award().tableState().slot, 70020);
    EXPECT_FALSE(list->isVisible());
    // The contact is a CW one, so Phone has no choice for it and the row's link is 0.
    EXPECT_EQ(w.model()->entityRow(w.rowOf(QStringLiteral("K"))).link(), 0);

    // Auto Select re-reads the rows as well; a list opened before it goes.
    w.combo()->setFocus();
    QTest::keyClick(w.combo(), Qt::Key_Up);
    EXPECT_TRUE(w.waitIdle());
    ASSERT_EQ(w.combo()->currentText(), QStringLiteral("Mixed"));
    ASSERT_TRUE(w.dropContactList(QStringLiteral("K"))->isVisible());
    // One answer for each of the four passes of Auto Select.
    for (int i = 0; i < 4; ++i)
        w.answers.push_back(QMessageBox::Ok);
    QTest::mouseClick(w.child<QPushButton>("Command1"), Qt::LeftButton);
    // Idle alone could be true before the click's work has begun, so the wait also asks for the
    // four messages.
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !w.form->award().busy() && w.messages.size() >= 4; }, 20000));
    EXPECT_FALSE(list->isVisible());
    // Auto Select chose the contact for Mixed, which shows that the rows were really read again.
    EXPECT_EQ(w.model()->entityRow(w.rowOf(QStringLiteral("K"))).link(), k);
}

// The list drops down over the window's controls below the grid, as a
// drop-down does: opened under the last row the grid shows, its entries
// are there to be clicked.
TEST(Form70Road, TheContactListUnderTheGridsLastRowReachesOverTheControlsBelow)
{
    WindowFixture w;
    const qint32 k = w.f.addContact(Qso{});
    w.open();
    w.run("mnuConfirmed");
    const int row = w.rowOf(QStringLiteral("K"));
    ASSERT_GE(row, 0);
    EntityGrid *grid = w.grid1();
    QWidget *rows = grid->viewport();
    // Rows as high as a large font makes them: K's row the grid's last,
    // ending a little above its foot.
    grid->verticalHeader()->setDefaultSectionSize(rows->height() - 4);
    const auto rowBottom = [&] { return grid->rowViewportPosition(row) + grid->rowHeight(row); };
    // The new row height takes effect over some turns of the event loop, so the scroll is repeated
    // until the row lies wholly inside the viewport.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            grid->scrollTo(w.model()->index(row, 0), QAbstractItemView::PositionAtBottom);
            return grid->rowViewportPosition(row) >= 0 && rowBottom() <= rows->height();
        },
        5000))
        << grid->rowViewportPosition(row) << " " << rowBottom() << " " << rows->height();
    // Less than half of the list would fit under the row, so the entry clicked below cannot lie
    // inside the grid by chance.
    ASSERT_LT(rows->height() - rowBottom(), grid->contactList()->height() / 2);
    // The entry to click lies below the grid.
    const QRect gridArea(grid->mapToGlobal(QPoint(0, 0)), grid->size());
    const QModelIndex cell = w.model()->index(row, EntityTableModel::ConfirmedColumn);
    QTest::mouseClick(rows, Qt::LeftButton, {}, grid->dropDownRect(cell).center());
    QListWidget *list = grid->contactList();
    ASSERT_TRUE(list->isVisible());
    // The list's upper left corner has to meet the lower left corner of the cell. Both are
    // compared in screen coordinates, because the list and the rows have different parents.
    EXPECT_EQ(list->mapToGlobal(QPoint(0, 0)),
              rows->mapToGlobal(QPoint(grid->columnViewportPosition(cell.column()),
                                       grid->rowViewportPosition(row) + grid->rowHeight(row))));
    ASSERT_EQ(list->count(), 2);
    const QPoint entry =
        list->viewport()->mapToGlobal(list->visualItemRect(list->item(1)).center());
    ASSERT_FALSE(gridArea.contains(entry));
    // widgetAt gives the topmost widget at the point, so this shows that the list lies above the
    // controls and is not clipped or covered by them.
    QWidget *hit = QApplication::widgetAt(entry);
    ASSERT_EQ(hit, list->viewport()) << (hit ? hit->objectName().toStdString() : "nothing");
    // The click goes to the widget found on screen and not straight to the list, as the operator's
    // would.
    QTest::mouseClick(hit, Qt::LeftButton, {}, hit->mapFromGlobal(entry));
    EXPECT_FALSE(list->isVisible());
    EXPECT_EQ(w.model()->entityRow(row).link(), k);

    // Going over to the log view takes the list away with the grid.
    QTest::mouseClick(rows, Qt::LeftButton, {}, grid->dropDownRect(cell).center());
    ASSERT_TRUE(list->isVisible());
    // Hiding the grid stands for the change to the log view. The list has to follow by itself.
    grid->hide();
    EXPECT_FALSE(list->isVisible());
}

// A date typed into a cell and not yet handed over (no Enter, no other
// cell) is still the operator's: closing the window or a menu command
// stores it with the choices.
TEST(Form70, ADateStillBeingTypedIsStoredWithTheChoices)
{
    const struct Road
    {
        const char *name;
        std::function<void(WindowFixture &)> take;
    } roads[] = {
        {"closing the window", [](WindowFixture &w) { w.sub->close(); }},
        {"Refresh from the menu", [](WindowFixture &w) { w.tool("mnuRefresh")->trigger(); }},
        {"Use All Logs from the menu", [](WindowFixture &w) { w.tool("mnuAllLogs")->trigger(); }},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        WindowFixture w;
        w.openOnOneChoice();
        QLineEdit *editor =
            w.editCell(w.rowOf(QStringLiteral("K")), EntityTableModel::SubDateColumn);
        ASSERT_TRUE(editor);
        editor->selectAll();
        // No Enter follows, so the text exists just in the editor when the road is taken.
        QTest::keyClicks(editor, QStringLiteral("2026-12-01"));
        road.take(w);
        // Closing deletes the window, for which waitIdle() reports false, so a missing window
        // counts as success too.
        EXPECT_TRUE(w.waitIdle() || !w.form);
        EXPECT_EQ(w.f.scalar(QStringLiteral("SELECT SubDate FROM AwardLink")).toString(),
                  QStringLiteral("2026-12-01"));
        // A date lost or read in halves would bring a question or an error here.
        EXPECT_TRUE(w.messages.isEmpty()) << w.messages.join('|').toStdString();
    }
}

// The contact the operator clicked stays the grid's current row across the
// window's own rebuilds, and the log view opens on it.
TEST(Form70Road, TheClickedContactStaysCurrentAcrossRebuildsAndTheLogView)
{
    const struct Road
    {
        const char *name;
        std::function<void(WindowFixture &)> take;
    } roads[] = {
        {"Refresh from the menu", [](WindowFixture &w) { w.run("mnuRefresh"); }},
        {"Use All Logs from the menu", [](WindowFixture &w) { w.run("mnuAllLogs"); }},
        {"another category and back",
         [](WindowFixture &w) {
             w.choose(QStringLiteral("Phone"));
             w.choose(QStringLiteral("Mixed"));
         }},
        {"the log view and back",
         [](WindowFixture &w) {
             w.choose(QStringLiteral("Log View (Submitted)"));
             w.choose(QStringLiteral("Mixed"));
         }},
    };
    for (const Road &road : roads) {
        SCOPED_TRACE(road.name);
        WindowFixture w;
        const qint64 k = w.openOnTwoChoicesClickingTheSecond();
        road.take(w);
        // The row is looked up again after the rebuild. K is not the first filled row, so a grid
        // that merely went back to its start would fail.
        EXPECT_EQ(w.grid1()->currentIndex().row(), w.rowOf(QStringLiteral("K")));
        EXPECT_EQ(w.form->award().selectedCallLink(), k);
    }
}

TEST(Form70Road, TheLogViewOpensOnTheClickedContact)
{
    WindowFixture w;
    const qint64 k = w.openOnTwoChoicesClickingTheSecond();
    w.choose(QStringLiteral("Log View (Submitted)"));
    const LogViewModel *log = w.form->award().logViewModel();
    ASSERT_EQ(log->rowCount(), 2);
    // Guards the test itself: if the contact were the first row, the view could land on it without
    // following the click.
    ASSERT_NE(log->rowOfCallLink(k), 0) << "the contact is not the view's first row";
    EXPECT_EQ(w.grid2()->currentIndex().row(), log->rowOfCallLink(k));
    // Opening the log view must not change which contact the controller holds as selected.
    EXPECT_EQ(w.form->award().selectedCallLink(), k);
}
