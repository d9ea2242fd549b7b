#include "gridfixture.h"
#include "logwindowfixture.h"
#include "main/core/focuscall.h"
#include "main/core/griddrag.h"
#include "main/core/rigwrite.h"
#include "main/core/widgets/modepictures.h"
#include "main/core/widgets/shortcutbar.h"
#include "main/core/widgets/sightclock.h"
#include "main/logwindow/grid/calltree.h"
#include "main/logwindow/grid/loggrid.h"
#include "main/logwindow/panels/filterpanel.h"
#include "main/logwindow/panels/historypanel.h"
#include "main/logwindow/panels/notespanels.h"
#include "main/logwindow/panels/sidepanelhost.h"
#include "main/logwindow/splitterpos.h"
#include "main/mainwindow/sidebar/outsidesidebar.h"
#include "testsupport/doubleclick.h"
#include "testsupport/waitfor.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCalendarWidget>
#include <QDropEvent>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QSignalSpy>
#include <QSplitter>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolBox>
#include <QToolButton>
#include <QToolTip>
#include <QTreeWidget>

namespace velorin::testing {
namespace {

class SidePanelsTest : public LogWindowTest
{
protected:
    void SetUp() override
    {
        LogWindowTest::SetUp();
        for (const Contact &c :
             {Contact{"K1MID", "Main", "2024-03-03T00:00:00Z", "160M", "CW"},
              Contact{"DL1ABC", "Main", "2024-03-04T12:00:00Z", "40M", "CW"},
              Contact{"G3USB", "Main", "2024-03-07T23:59:59Z", "20M", "USB"},
              Contact{"JA1RTY", "Main", "2024-03-08T00:00:00Z", "30M", "RTTY"},
              Contact{"DL1XYZ", "Main", "2024-03-10T08:00:00Z", "17M", "FT8"},
              Contact{"VE3FD", "Field Day", "2024-03-05T10:00:00Z", "12M", "SSB"},
              Contact{"W1VHF", "Main", "2024-04-01T10:00:00Z", "2M", "FM"}})
            ids << InsertContact(g.Log.path(), c);
        logView.setSidePanel(1);
        // The panels in the window's own pane, left open at the last close.
        g.LogSidebarAttached = true;
        g.Settings->save("Settings", "ALFolderShows", QStringLiteral("True"));
    }

    SidePanelHost &pane() { return *window->sidePane(); }

    // The grid lists the call, whose current contact gets a 40 x 120 picture.
    void listWithPicture(QString call, qint64 *id)
    {
        window->MakeQuery(g.Log.logName(), true, call);
        *id = window->grid()->currentId();
        QImage picture(40, 120, QImage::Format_RGB32);
        picture.fill(Qt::red);
        ASSERT_TRUE(StoreContactPicture(g.Log.path(), *id, picture).isEmpty());
    }
    FilterPanel &filter() { return *pane().filter(); }

    // The window shown wide, its Splitter1 laid out.
    QSplitter *shownSplitter1()
    {
        window->resize(2400, 700);
        window->show();
        if (!QTest::qWaitForWindowExposed(window.get()))
            return nullptr;
        return window->findChild<QSplitter *>(QStringLiteral("Splitter1"));
    }

    // The operator drags Splitter1's handle by dx pixels.
    static void dragHandle(QSplitter &splitter, int dx)
    {
        QSplitterHandle *handle = splitter.handle(1);
        const QPoint grip = handle->rect().center();
        const QPoint to = grip + QPoint(dx, 0);
        QTest::mousePress(handle, Qt::LeftButton, {}, grip);
        QMouseEvent move(QEvent::MouseMove, QPointF(to), handle->mapToGlobal(QPointF(to)),
                         Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(handle, &move);
        QTest::mouseRelease(handle, Qt::LeftButton, {}, to);
    }

    // The calls the grid shows, in its order.
    QStringList gridCalls() const
    {
        QStringList calls;
        LogGridModel &m = window->grid()->model();
        for (int r = 0; r < m.rowCount(); ++r)
            calls << m.value(r, QStringLiteral("call")).toString();
        calls.sort();
        return calls;
    }

    QList<qint64> ids;
};

TEST_F(SidePanelsTest, HostBuildsTheSevenItemsAndKeepsTheChoice)
{
    logView.setSidePanel(4);
    open();
    ASSERT_TRUE(window->sidePane());
    EXPECT_EQ(pane().objectName(), QStringLiteral("ShortcutBar1"));
    EXPECT_EQ(pane().selectedId(), 411); // ID Timer
    QStringList names;
    for (const ShortcutItem &s : ShortcutItems())
        names << pane().panel(s.id)->objectName();
    EXPECT_EQ(names,
              QStringList({"alPanelHistory", "alPanelFilter", "alPanelPicture", "alPanelFlag",
                           "alPanelTimer", "alPanelNotes", "alPanelConvert"}));
    pane().itemButton(401)->click();
    EXPECT_EQ(logView.sidePanel(), 5);
    EXPECT_EQ(pane().selectedId(), 401);
}

// The Flag panel shows its picture area, stretched over the panel, and its
// label, both empty.
TEST_F(SidePanelsTest, FlagPanelShowsItsEmptyPictureAndLabel)
{
    open();
    pane().itemButton(416)->click();
    ASSERT_EQ(pane().selectedId(), 416);
    QWidget *flag = pane().panel(416);
    auto *picture = flag->findChild<QLabel *>(QStringLiteral("Image2"));
    auto *label = flag->findChild<QLabel *>(QStringLiteral("Label2"));
    ASSERT_TRUE(picture && label);
    ASSERT_TRUE(QTest::qWaitFor([&] { return picture->isVisible() && label->isVisible(); }, 5000));
    EXPECT_TRUE(picture->hasScaledContents());
    EXPECT_TRUE(picture->pixmap().isNull());
    EXPECT_TRUE(label->text().isEmpty());
    EXPECT_GT(picture->height(), label->height());
}

TEST_F(SidePanelsTest, ExpandMenuShowsHidesAndCountsButtons)
{
    open();
    const auto entry = [](QMenu *menu, int id) -> QAction * {
        for (QAction *a : menu->findChildren<QAction *>())
            if (a->data().toInt() == id)
                return a;
        return nullptr;
    };
    pane().setExpandedCount(6);
    std::unique_ptr<QMenu> menu(pane().buildExpandMenu(nullptr));
    EXPECT_FALSE(entry(menu.get(), 308)->isEnabled()); // more
    EXPECT_TRUE(entry(menu.get(), 309)->isEnabled());
    pane().setExpandedCount(1);
    menu.reset(pane().buildExpandMenu(nullptr));
    EXPECT_TRUE(entry(menu.get(), 308)->isEnabled());
    EXPECT_FALSE(entry(menu.get(), 309)->isEnabled()); // fewer
    EXPECT_TRUE(entry(menu.get(), 815)->isChecked());

    pane().applyExpandChoice(815); // hide Image
    EXPECT_FALSE(pane().isItemShown(415));
    menu.reset(pane().buildExpandMenu(nullptr));
    EXPECT_FALSE(entry(menu.get(), 815)->isChecked());
    pane().applyExpandChoice(815);
    EXPECT_TRUE(pane().isItemShown(415));
    pane().applyExpandChoice(308);
    EXPECT_EQ(pane().expandedCount(), 2);
}

TEST_F(SidePanelsTest, ShortcutStatusSurvivesTheWindowAndJunkFallsBack)
{
    open();
    pane().applyExpandChoice(815);
    pane().applyExpandChoice(816);
    pane().setExpandedCount(3);
    closeWindow();
    EXPECT_EQ(g.Settings->get("Settings", "ALShortcutStatus"),
              QStringLiteral("|400|414|411|401|410|"));
    open();
    EXPECT_FALSE(pane().isItemShown(415));
    EXPECT_FALSE(pane().isItemShown(416));
    EXPECT_TRUE(pane().isItemShown(400));
    EXPECT_EQ(pane().expandedCount(), 3);
    closeWindow();

    // Junk shows every item and the default count.
    g.Settings->save("Settings", "ALShortcutStatus", QStringLiteral("garbage"));
    g.Settings->save("Settings", "ALShortcutCount", QStringLiteral("x9"));
    open();
    for (const ShortcutItem &s : ShortcutItems())
        EXPECT_TRUE(pane().isItemShown(s.id)) << s.id;
    EXPECT_EQ(pane().expandedCount(), 1);

    // Every item taken off the bar stays off at the next opening.
    for (const ShortcutItem &s : ShortcutItems())
        pane().applyExpandChoice(s.id + ShortcutShowHideBase);
    closeWindow();
    EXPECT_EQ(g.Settings->get("Settings", "ALShortcutStatus"), QStringLiteral("|"));
    open();
    for (const ShortcutItem &s : ShortcutItems())
        EXPECT_FALSE(pane().isItemShown(s.id)) << s.id;
}

TEST_F(SidePanelsTest, PanelCloseButtonClosesThePane)
{
    open();
    ASSERT_TRUE(pane().filter());
    filter().findChild<QToolButton *>(QStringLiteral("cmdClose"))->click();
    EXPECT_FALSE(window->grid()->sidePanelsShown());
    // The side-pane command opens it again with the panels.
    window->grid()->Execute(1038);
    EXPECT_TRUE(window->grid()->sidePanelsShown());
    EXPECT_TRUE(pane().filter());
}

// Return and the keypad's Enter press a panel's focused button as Space
// does: the partial check's toggle, and the close button.
TEST_F(SidePanelsTest, EnterPressesTheFocusedButtonOfAPanel)
{
    const Qt::Key keys[] = {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Space};
    const auto press = [this](QWidget *button, Qt::Key key) {
        window->activateWindow();
        button->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return button->hasFocus(); }));
        QTest::keyClick(button, key, key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
    };
    open();
    for (const Qt::Key key : keys) {
        SCOPED_TRACE(int(key));
        ASSERT_TRUE(pane().filter());
        auto *close = filter().findChild<QToolButton *>(QStringLiteral("cmdClose"));
        ASSERT_TRUE(close);
        ASSERT_TRUE(QTest::qWaitFor([&] { return close->isVisible(); }));
        press(close, key);
        EXPECT_FALSE(window->grid()->sidePanelsShown());
        window->grid()->Execute(1038);
        ASSERT_TRUE(window->grid()->sidePanelsShown());
    }
    closeWindow();
    logView.setSidePanel(0);
    open();
    for (const Qt::Key key : keys) {
        SCOPED_TRACE(int(key));
        HistoryPanel *h = pane().history();
        ASSERT_TRUE(h);
        const bool partial = window->grid()->partialCheck();
        ASSERT_TRUE(QTest::qWaitFor([&] { return h->spcButton()->isVisible(); }));
        press(h->spcButton(), key);
        EXPECT_EQ(window->grid()->partialCheck(), !partial);
    }
}

// The operator drags the pane shut: the Sidebar command, shown unchecked,
// opens it again at its first press, and a resize of the window leaves it
// shut.
TEST_F(SidePanelsTest, APaneDraggedShutOpensAtTheFirstPressOfSidebar)
{
    open();
    QSplitter *splitter = shownSplitter1();
    ASSERT_TRUE(splitter);
    ASSERT_LT(SplitterPos(splitter), 100);
    // The handle dragged to the window's right edge.
    dragHandle(*splitter, splitter->width());
    ASSERT_EQ(SplitterPos(splitter), 100);
    window->grid()->updateCommands();
    QAction *sidebar = window->grid()->command(1038);
    EXPECT_FALSE(sidebar->isChecked());
    // A resize lays the window out again: the pane stays as the operator left it.
    window->resize(2450, 700);
    ASSERT_TRUE(QTest::qWaitFor([&] { return window->width() == 2450; }));
    EXPECT_EQ(SplitterPos(splitter), 100);
    QWidget *button = window->grid()->commandBar()->widgetForAction(sidebar);
    ASSERT_TRUE(button && button->isVisible());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_LT(SplitterPos(splitter), 100) << "one press opens the pane";
    EXPECT_TRUE(sidebar->isChecked());
    EXPECT_TRUE(pane().filter());
}

// The operator drags a shut pane open from the window's edge: its panels
// are there, whether the command or a panel's close button shut it.
TEST_F(SidePanelsTest, APaneDraggedOpenShowsItsPanels)
{
    const struct
    {
        const char *shutBy;
        bool command;
    } cases[] = {{"command", true}, {"close button", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.shutBy);
        open();
        QSplitter *splitter = shownSplitter1();
        ASSERT_TRUE(splitter);
        ASSERT_TRUE(pane().filter());
        if (c.command)
            window->grid()->Execute(1038);
        else
            filter().findChild<QToolButton *>(QStringLiteral("cmdClose"))->click();
        ASSERT_EQ(SplitterPos(splitter), 100);
        ASSERT_FALSE(window->grid()->sidePanelsShown());
        dragHandle(*splitter, -splitter->width() / 3);
        ASSERT_LT(SplitterPos(splitter), 100);
        EXPECT_TRUE(pane().filter());
        EXPECT_TRUE(window->grid()->sidePanelsShown());
        window->grid()->updateCommands();
        EXPECT_TRUE(window->grid()->command(1038)->isChecked());
        closeWindow();
    }
}

// With the panels in the outside side bar the window's pane holds none: a
// drag does not open it.
TEST_F(SidePanelsTest, APaneWithItsPanelsOutsideStaysShutWhenDragged)
{
    g.LogSidebarAttached = false;
    g.Settings->save("Settings", "ALFolderShows", QStringLiteral("False"));
    open();
    QSplitter *splitter = shownSplitter1();
    ASSERT_TRUE(splitter);
    ASSERT_EQ(SplitterPos(splitter), 100);
    dragHandle(*splitter, -splitter->width() / 3);
    EXPECT_EQ(SplitterPos(splitter), 100);
    EXPECT_FALSE(window->grid()->sidePanelsShown());
}

// The mode buttons carry the phone, digital and CW pictures of the shared
// set, each its own.
TEST_F(SidePanelsTest, FilterModeButtonsCarryTheirPictures)
{
    open();
    const struct
    {
        const char *caption;
        ModePicture picture;
    } buttons[] = {
        {"SSB", ModePicture::Phone}, {"Digital", ModePicture::Digital}, {"CW", ModePicture::Cw}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(buttons[i].caption);
        QPushButton *b = filter().modeButton(i);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->text(), QString::fromLatin1(buttons[i].caption));
        ASSERT_FALSE(b->icon().isNull());
        EXPECT_EQ(b->icon().pixmap(32, 32).toImage(),
                  ModePictureIcon(buttons[i].picture).pixmap(32, 32).toImage());
    }
    EXPECT_NE(ModePictureIcon(ModePicture::Phone).pixmap(32, 32).toImage(),
              ModePictureIcon(ModePicture::Cw).pixmap(32, 32).toImage());
}

// One operator action on the Filter panel and the calls the grid then shows.
struct FilterCase
{
    const char *what;
    std::function<void()> act;
    QStringList calls;
};

TEST_F(SidePanelsTest, FilterButtonsAndDaysAgainstTheLog)
{
    open();
    WritableRig(g).sBand = QStringLiteral("20M");
    FilterPanel &f = filter();
    const QStringList all{"DL1ABC", "DL1XYZ", "G3USB", "JA1RTY", "K1MID", "W1VHF"};
    const QList<FilterCase> cases{
        {"HF",
         [&] { f.quickButton("HF")->click(); },
         {"DL1ABC", "DL1XYZ", "G3USB", "JA1RTY", "K1MID"}},
        {"WARC", [&] { f.quickButton("WARC")->click(); }, {"DL1XYZ", "JA1RTY"}},
        {"VHF/UHF", [&] { f.quickButton("VHF/UHF")->click(); }, {"W1VHF"}},
        {"Select All", [&] { f.quickButton("Select All")->click(); }, all},
        {"then plain 40", [&] { f.SelectBand(3, Qt::NoModifier); }, {"DL1ABC"}},
        {"Ctrl 17", [&] { f.SelectBand(6, Qt::ControlModifier); }, {"DL1ABC", "DL1XYZ"}},
        {"Shift 20 changes nothing",
         [&] { f.SelectBand(5, Qt::ShiftModifier); },
         {"DL1ABC", "DL1XYZ"}},
        {"plain 40 twice",
         [&] {
             f.SelectBand(3, Qt::NoModifier);
             f.SelectBand(3, Qt::NoModifier);
         },
         all},
        {"CW", [&] { f.ModeButtonUp(2, Qt::NoModifier); }, {"DL1ABC", "K1MID"}},
        {"Ctrl Digital",
         [&] { f.ModeButtonUp(1, Qt::ControlModifier); },
         {"DL1ABC", "DL1XYZ", "JA1RTY", "K1MID"}},
        {"Clear All", [&] { f.quickButton("Clear All")->click(); }, all},
        {"SSB", [&] { f.ModeButtonUp(0, Qt::NoModifier); }, {"G3USB", "W1VHF"}},
        {"Clear All again", [&] { f.ClearAll(); }, all},
        {"3 to 7 March",
         [&] { f.ChooseDays(QDate(2024, 3, 3), QDate(2024, 3, 7)); },
         {"DL1ABC", "G3USB", "K1MID"}},
        {"8 March from midnight",
         [&] { f.ChooseDays(QDate(2024, 3, 8), QDate(2024, 3, 8)); },
         {"JA1RTY"}},
        {"Follow Rig ignores days", [&] { f.quickButton("Follow Rig")->click(); }, {"G3USB"}},
        {"Follow Rig again", [&] { f.quickButton("Follow Rig")->click(); }, all},
        {"None", [&] { f.NoDays(); }, all},
    };
    for (const FilterCase &c : cases) {
        c.act();
        EXPECT_EQ(gridCalls(), c.calls) << c.what;
    }
    EXPECT_FALSE(f.bandButton(3)->isChecked());
    EXPECT_FALSE(f.quickButton("Follow Rig")->isChecked());
}

// A contact stored with its band and mode in lower case (an imported or
// hand-edited log) is found by the band, mode and Follow Rig choices.
TEST_F(SidePanelsTest, FilterFindsBandAndModeWhateverTheirCase)
{
    InsertContact(g.Log.path(), Contact{"K2LOW", "Main", "2024-03-12T10:00:00Z", "20m", "cw"});
    open();
    WritableRig(g).sBand = QStringLiteral("20M");
    FilterPanel &f = filter();
    const QList<FilterCase> cases{
        {"mouse on 20",
         [&] { QTest::mouseClick(f.bandButton(5), Qt::LeftButton); },
         {"G3USB", "K2LOW"}},
        {"Clear All",
         [&] { QTest::mouseClick(f.quickButton("Clear All"), Qt::LeftButton); },
         {"DL1ABC", "DL1XYZ", "G3USB", "JA1RTY", "K1MID", "K2LOW", "W1VHF"}},
        {"mouse on CW",
         [&] { QTest::mouseClick(f.modeButton(2), Qt::LeftButton); },
         {"DL1ABC", "K1MID", "K2LOW"}},
        {"Follow Rig on 20M",
         [&] { QTest::mouseClick(f.quickButton("Follow Rig"), Qt::LeftButton); },
         {"G3USB", "K2LOW"}},
    };
    for (const FilterCase &c : cases) {
        c.act();
        EXPECT_EQ(gridCalls(), c.calls) << c.what;
    }
}

// The band, mode and day choices as the operator makes them: the mouse on a
// button, the keyboard on a button in focus, a day clicked or reached with
// the arrow keys. Each choice filters the grid once, and a button shows
// pressed exactly when its choice filters.
TEST_F(SidePanelsTest, FilterChoicesByMouseAndKeyboardFilterOnceAsTheyShow)
{
    open();
    FilterPanel &f = filter();
    const QStringList all{"DL1ABC", "DL1XYZ", "G3USB", "JA1RTY", "K1MID", "W1VHF"};
    int queries = 0;
    QObject::connect(&window->grid()->model(), &QAbstractItemModel::modelReset, &f,
                     [&queries] { ++queries; });
    const auto key = [](QWidget *w, Qt::Key k) {
        w->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([w] { return w->hasFocus(); }, 5000));
        QTest::keyClick(w, k);
    };
    struct Case
    {
        const char *what;
        std::function<void()> act;
        QStringList calls;
        int band40; // -1: not looked at
        int modeCw;
    };
    QPushButton *band40 = f.bandButton(3);
    QPushButton *cw = f.modeButton(2);
    QCalendarWidget *days = f.calendar();
    const QList<Case> cases{
        {"mouse on 40", [&] { QTest::mouseClick(band40, Qt::LeftButton); }, {"DL1ABC"}, 1, 0},
        {"Space on 40", [&] { key(band40, Qt::Key_Space); }, all, 0, 0},
        {"Space on 40 again", [&] { key(band40, Qt::Key_Space); }, {"DL1ABC"}, 1, 0},
        {"mouse on 40 again", [&] { QTest::mouseClick(band40, Qt::LeftButton); }, all, 0, 0},
        {"Space on CW", [&] { key(cw, Qt::Key_Space); }, {"DL1ABC", "K1MID"}, 0, 1},
        {"mouse on CW", [&] { QTest::mouseClick(cw, Qt::LeftButton); }, all, 0, 0},
        {"Return on 40", [&] { key(band40, Qt::Key_Return); }, {"DL1ABC"}, 1, 0},
        {"Return on 40 again", [&] { key(band40, Qt::Key_Return); }, all, 0, 0},
        {"Return on CW", [&] { key(cw, Qt::Key_Return); }, {"DL1ABC", "K1MID"}, 0, 1},
        {"Return on CW again", [&] { key(cw, Qt::Key_Return); }, all, 0, 0},
        {"Clear All", [&] { f.quickButton("Clear All")->click(); }, all, 0, 0},
        {"4 March clicked",
         [&] {
             days->setCurrentPage(2024, 3);
             auto *view = days->findChild<QAbstractItemView *>();
             ASSERT_TRUE(view);
             // The first cell of the month's weeks that shows 4.
             const QAbstractItemModel *m = view->model();
             QModelIndex cell;
             for (int r = 1; r < m->rowCount() && !cell.isValid(); ++r)
                 for (int col = 0; col < m->columnCount() && !cell.isValid(); ++col)
                     if (m->index(r, col).data().toString() == QLatin1String("4"))
                         cell = m->index(r, col);
             ASSERT_TRUE(cell.isValid());
             QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                               view->visualRect(cell).center());
             ASSERT_EQ(days->selectedDate(), QDate(2024, 3, 4));
         },
         {"DL1ABC"},
         0,
         0},
        {"the next day by the arrow key",
         [&] {
             QWidget *view = days->findChild<QAbstractItemView *>();
             ASSERT_TRUE(view);
             key(view, Qt::Key_Right);
         },
         {},
         0,
         0},
        {"6 March by the arrow key",
         [&] { QTest::keyClick(days->findChild<QAbstractItemView *>(), Qt::Key_Right); },
         {},
         0,
         0},
        {"7 March by the arrow key",
         [&] { QTest::keyClick(days->findChild<QAbstractItemView *>(), Qt::Key_Right); },
         {"G3USB"},
         0,
         0},
        {"Clear All again", [&] { f.quickButton("Clear All")->click(); }, all, 0, 0},
        {"7 March, chosen still, clicked again",
         [&] {
             auto *view = days->findChild<QAbstractItemView *>();
             const QModelIndex at = view->currentIndex();
             ASSERT_TRUE(at.isValid());
             QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(at).center());
             ASSERT_EQ(days->selectedDate(), QDate(2024, 3, 7));
         },
         {"G3USB"},
         0,
         0},
        {"Today",
         [&] { f.findChild<QPushButton *>(QStringLiteral("cmdToday"))->click(); },
         {},
         0,
         0},
    };
    for (const Case &c : cases) {
        const int before = queries;
        c.act();
        EXPECT_EQ(gridCalls(), c.calls) << c.what;
        EXPECT_EQ(queries - before, 1) << c.what;
        if (c.band40 >= 0)
            EXPECT_EQ(band40->isChecked(), c.band40 == 1) << c.what;
        if (c.modeCw >= 0)
            EXPECT_EQ(cw->isChecked(), c.modeCw == 1) << c.what;
    }
}

// The right and middle buttons choose no band and no mode group: the filter
// and the buttons stay as the left button left them.
TEST_F(SidePanelsTest, FilterButtonsTakeOnlyTheLeftButton)
{
    open();
    FilterPanel &f = filter();
    int queries = 0;
    QObject::connect(&window->grid()->model(), &QAbstractItemModel::modelReset, &f,
                     [&queries] { ++queries; });
    QPushButton *band40 = f.bandButton(3);
    QPushButton *band20 = f.bandButton(5);
    QPushButton *cw = f.modeButton(2);
    QPushButton *ssb = f.modeButton(0);
    QTest::mouseClick(band40, Qt::LeftButton);
    QTest::mouseClick(cw, Qt::LeftButton);
    ASSERT_EQ(queries, 2);
    const QStringList shown = gridCalls();
    for (const Qt::MouseButton button : {Qt::RightButton, Qt::MiddleButton}) {
        for (QPushButton *b : {band40, band20, cw, ssb}) {
            QTest::mouseClick(b, button);
            velorin::testing::DoubleClick(b, button);
        }
        EXPECT_EQ(queries, 2) << button;
        EXPECT_EQ(gridCalls(), shown) << button;
        EXPECT_TRUE(band40->isChecked() && cw->isChecked()) << button;
        EXPECT_FALSE(band20->isChecked() || ssb->isChecked()) << button;
        EXPECT_TRUE(f.selection().bands[3] && f.selection().cw) << button;
        EXPECT_FALSE(f.selection().bands[5] || f.selection().phone) << button;
    }
}

// Days chosen in blocks as on the calendar: Shift extends the block from the
// day it began at, either way, Ctrl adds a block (the days between count
// too), a plain choice starts afresh; each choice filters once.
TEST_F(SidePanelsTest, FilterDaysInBlocksByShiftAndCtrlFilterOnce)
{
    open();
    FilterPanel &f = filter();
    int queries = 0;
    QObject::connect(&window->grid()->model(), &QAbstractItemModel::modelReset, &f,
                     [&queries] { ++queries; });
    QCalendarWidget *days = f.calendar();
    days->setCurrentPage(2024, 3);
    auto *view = days->findChild<QAbstractItemView *>();
    ASSERT_TRUE(view);
    // The first cell of the month's weeks that shows the day.
    const auto cellOf = [view](int day) {
        const QAbstractItemModel *m = view->model();
        bool inMonth = false;
        for (int r = 1; r < m->rowCount(); ++r)
            for (int col = 0; col < m->columnCount(); ++col) {
                const int shown = m->index(r, col).data().toInt();
                inMonth = inMonth || shown == 1;
                if (inMonth && shown == day)
                    return m->index(r, col);
            }
        return QModelIndex();
    };
    const auto click = [&](int day, Qt::KeyboardModifiers mods) {
        const QModelIndex cell = cellOf(day);
        ASSERT_TRUE(cell.isValid());
        QTest::mouseClick(view->viewport(), Qt::LeftButton, mods, view->visualRect(cell).center());
    };
    const auto march = [](int d) { return QDate(2024, 3, d); };
    const struct
    {
        const char *what;
        int day;
        Qt::KeyboardModifiers mods;
        int first, last;
    } cases[] = {
        {"7 March", 7, Qt::NoModifier, 7, 7},
        {"Shift back to 4 March", 4, Qt::ShiftModifier, 4, 7},
        {"Shift on to 10 March, from 7", 10, Qt::ShiftModifier, 7, 10},
        {"Ctrl adds 3 March", 3, Qt::ControlModifier, 3, 10},
        {"8 March afresh", 8, Qt::NoModifier, 8, 8},
    };
    for (const auto &c : cases) {
        const int before = queries;
        click(c.day, c.mods);
        EXPECT_EQ(f.selection().firstDay, march(c.first)) << c.what;
        EXPECT_EQ(f.selection().lastDay, march(c.last)) << c.what;
        EXPECT_EQ(queries - before, 1) << c.what;
    }
    // The arrow keys with Shift grow the block from 8 March back.
    view->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([view] { return view->hasFocus(); }, 5000));
    for (const int first : {7, 6}) {
        const int before = queries;
        QTest::keyClick(view, Qt::Key_Left, Qt::ShiftModifier);
        EXPECT_EQ(f.selection().firstDay, march(first));
        EXPECT_EQ(f.selection().lastDay, march(8));
        EXPECT_EQ(queries - before, 1);
    }
}

TEST_F(SidePanelsTest, CalendarMarksTheDaysOfTheLogIncludingMidnight)
{
    open();
    filter().calendar()->setCurrentPage(2024, 3);
    EXPECT_EQ(filter().markedDays(),
              QSet<QDate>({QDate(2024, 3, 3), QDate(2024, 3, 4), QDate(2024, 3, 7),
                           QDate(2024, 3, 8), QDate(2024, 3, 10)}));
    // A log whose name holds an apostrophe is marked like any other.
    InsertContact(g.Log.path(), Contact{"EI7O", "O'Brien's", "2024-03-20T11:00:00Z"});
    g.Log.setLogName(QStringLiteral("O'Brien's"));
    filter().markMonth(2024, 3);
    EXPECT_EQ(filter().markedDays(), QSet<QDate>({QDate(2024, 3, 20)}));
}

TEST(FilterConditions, ModeGroupWithoutModesIsLeftOut)
{
    FilterSelection s;
    s.phone = true;
    s.bands[5] = true;
    const QList<QueryCondition> c = FilterConditions(s, {}, {QStringLiteral("RTTY")});
    ASSERT_EQ(c.size(), 1);
    EXPECT_EQ(c.first().column, QStringLiteral("band"));
    s.digital = true;
    EXPECT_EQ(FilterConditions(s, {}, {QStringLiteral("RTTY")}).last().values,
              QVariantList({QStringLiteral("RTTY")}));
}

TEST_F(SidePanelsTest, HistoryPartialCheckAndPressTakesTheCall)
{
    logView.setSidePanel(0);
    open();
    HistoryPanel *h = pane().history();
    ASSERT_TRUE(h);
    EXPECT_FALSE(h->spcButton()->isChecked());
    h->spcButton()->click();
    EXPECT_TRUE(window->grid()->partialCheck());
    QTest::keyClicks(window->entryBox(QStringLiteral("Calltext")), QStringLiteral("DL1"));
    QStringList nodes;
    for (int i = 0; i < h->tree()->topLevelItemCount(); ++i)
        nodes << h->tree()->topLevelItem(i)->text(0);
    nodes.sort();
    ASSERT_EQ(nodes, QStringList({"DL1ABC", "DL1XYZ"}));
    EXPECT_EQ(h->tree()->topLevelItem(0)->data(0, CallTreeIconRole).toInt(), 7);

    QTreeWidgetItem *node = h->tree()->topLevelItem(0);
    const QString call = node->text(0);
    node->setText(0, QStringLiteral("Main ") + call); // a prefixed node is cut
    h->TreePressed(node);
    EXPECT_EQ(node->text(0), call);
    EXPECT_EQ(window->boxText(QStringLiteral("Calltext")), call);
    EXPECT_EQ(GetFocusCallSign(g), call);
    EXPECT_EQ(gridCalls(), QStringList({call}));

    // A press while the tree fills does nothing.
    window->grid()->setHistoryHeld(true);
    h->TreePressed(h->tree()->topLevelItem(1));
    EXPECT_EQ(window->boxText(QStringLiteral("Calltext")), call);
    window->grid()->setHistoryHeld(false);

    // The partial-check choice survives the panel.
    closeWindow();
    EXPECT_EQ(g.Settings->get("Settings", "ALUseSPC"), QStringLiteral("True"));
    open();
    EXPECT_TRUE(pane().history()->spcButton()->isChecked());
}

// The stored choice is read as the program reads every flag; a text that is
// no flag leaves partial checking off.
TEST_F(SidePanelsTest, HistoryPartialCheckStartsFromTheStoredFlag)
{
    const struct
    {
        const char *stored;
        bool on;
    } cases[] = {{"True", true},   {"true", true}, {"-1", true},     {"1", true},
                 {"False", false}, {"0", false},   {"maybe", false}, {"", false}};
    logView.setSidePanel(0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        g.Settings->save("Settings", "ALUseSPC", QString::fromLatin1(c.stored));
        open();
        HistoryPanel *h = pane().history();
        ASSERT_TRUE(h);
        EXPECT_EQ(h->spcButton()->isChecked(), c.on);
        EXPECT_EQ(window->grid()->partialCheck(), c.on);
        closeWindow();
    }
}

// The operator's own road into the tree: a mouse press on a node takes its
// call into the entry, and hovering a node shows how it was worked.
TEST_F(SidePanelsTest, HistoryNodePressedAndHoveredByTheMouse)
{
    logView.setSidePanel(0);
    open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    HistoryPanel *h = pane().history();
    ASSERT_TRUE(h);
    h->spcButton()->click();
    QTest::keyClicks(window->entryBox(QStringLiteral("Calltext")), QStringLiteral("DL1"));
    ASSERT_EQ(h->tree()->topLevelItemCount(), 2);
    window->grid()->view()->setFocus();
    // The tree may be filled again while events run: nodes are found afresh.
    const QString call = h->tree()->topLevelItem(1)->text(0);
    const auto where = [&] {
        const QList<QTreeWidgetItem *> found = h->tree()->findItems(call, Qt::MatchExactly);
        return found.isEmpty() ? QPoint() : h->tree()->visualItemRect(found.first()).center();
    };
    ASSERT_FALSE(where().isNull());
    // Below the nodes there is no hover text.
    const QPoint empty(2, h->tree()->viewport()->height() - 2);
    ASSERT_FALSE(h->tree()->itemAt(empty));
    h->tree()->setToolTip(QStringLiteral("stale"));
    QTest::mouseMove(h->tree()->viewport(), empty);
    EXPECT_TRUE(QTest::qWaitFor([&] { return h->tree()->toolTip().isEmpty(); }, 5000));
    QTest::mouseMove(h->tree()->viewport(), where());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return h->tree()->toolTip() == QStringLiteral("Worked on Digital, current band"); },
        5000))
        << h->tree()->toolTip().toStdString();
    QTest::mousePress(h->tree()->viewport(), Qt::LeftButton, {}, where());
    QTest::mouseRelease(h->tree()->viewport(), Qt::LeftButton, {}, where());
    EXPECT_EQ(window->boxText(QStringLiteral("Calltext")), call);
    EXPECT_EQ(GetFocusCallSign(g), call);
    EXPECT_EQ(gridCalls(), QStringList({call}));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return QApplication::focusWidget() == window->entryBox(QStringLiteral("Calltext")); },
        5000));
}

// The hover text the operator sees over the partial-check list: how a call
// of the current log was worked, and nothing over a call of another log.
TEST_F(SidePanelsTest, HistoryHoverShowsTheWorkedHintOnlyForCallsOfTheCurrentLog)
{
    InsertContact(g.Log.path(), Contact{"VE3AB", "Main", "2024-03-06T10:00:00Z", "20M", "CW"});
    g.Log.setAllLogSelected(QStringLiteral("Main|Field Day"));
    logView.setSidePanel(0);
    open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
    window->activateWindow();
    HistoryPanel *h = pane().history();
    ASSERT_TRUE(h);
    h->spcButton()->click();
    QTest::keyClicks(window->entryBox(QStringLiteral("Calltext")), QStringLiteral("VE3"));
    ASSERT_EQ(h->tree()->topLevelItemCount(), 2);
    QWidget *viewport = h->tree()->viewport();
    const auto where = [&](const char *call) {
        const QList<QTreeWidgetItem *> found =
            h->tree()->findItems(QLatin1String(call), Qt::MatchExactly);
        return found.isEmpty() ? QPoint() : h->tree()->visualItemRect(found.first()).center();
    };
    // The pointer rests on a node: the application asks the view for its tip.
    const auto tipShownAt = [&](const QPoint &at) {
        QTest::mouseMove(viewport, at);
        QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
        QApplication::sendEvent(viewport, &help);
        return QToolTip::isVisible() ? QToolTip::text() : QString();
    };
    ASSERT_FALSE(where("VE3FD").isNull());
    EXPECT_EQ(tipShownAt(where("VE3FD")), QString());
    ASSERT_FALSE(where("VE3AB").isNull());
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return tipShownAt(where("VE3AB")) == QStringLiteral("Worked on Digital, current band");
        },
        5000))
        << QToolTip::text().toStdString();
    QToolTip::hideText();
}

// Calls of another log take that log's style colours in the partial-call
// list; a style that stores no grid colours gives the default ones, black on
// white, as the log grid draws it.
TEST_F(SidePanelsTest, HistoryDrawsCallsOfAnotherLogInItsStylesColoursOrTheDefaults)
{
    exec(g.Log.path(),
         QStringLiteral(
             "INSERT INTO LogList (Log_Name, log_style) VALUES ('Field Day', 'Portable')"));
    exec(g.Log.path(), QStringLiteral("INSERT INTO LogConfig (style_name) VALUES ('Portable')"));
    // The partial check covers the logs chosen for "All Logs".
    g.Log.setAllLogSelected(QStringLiteral("Main|Field Day"));
    const struct
    {
        QVariant fore, back;
        QColor shownFore, shownBack;
    } cases[] = {
        {QVariant(), QVariant(), Qt::black, Qt::white},
        {QStringLiteral(""), QStringLiteral(" "), Qt::black, Qt::white},
        {255, 65280, Qt::red, Qt::green},
        {0, 16777215, Qt::black, Qt::white},
    };
    logView.setSidePanel(0);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.fore.toString().toStdString() + "/" + c.back.toString().toStdString());
        exec(g.Log.path(),
             QStringLiteral("UPDATE LogConfig SET GridFore = ?, GridBack = ? WHERE style_name = "
                            "'Portable'"),
             {c.fore, c.back});
        open();
        HistoryPanel *h = pane().history();
        ASSERT_TRUE(h);
        if (!h->spcButton()->isChecked())
            h->spcButton()->click();
        auto *call = qobject_cast<QLineEdit *>(window->entryBox(QStringLiteral("Calltext")));
        ASSERT_TRUE(call);
        call->clear();
        QTest::keyClicks(call, QStringLiteral("VE3"));
        ASSERT_EQ(h->tree()->topLevelItemCount(), 1);
        QTreeWidgetItem *node = h->tree()->topLevelItem(0);
        ASSERT_EQ(node->text(0), QStringLiteral("VE3FD"));
        EXPECT_EQ(node->foreground(0).color(), c.shownFore);
        EXPECT_EQ(node->background(0).color(), c.shownBack);
        closeWindow();
    }
}

// The style editor's hot tracking: with it on the node under the pointer
// is drawn otherwise (underlined); with it off hovering changes nothing.
TEST_F(SidePanelsTest, HistoryHotTrackingFollowsTheStyleChoice)
{
    logView.setSidePanel(0);
    for (const bool on : {true, false}) {
        SCOPED_TRACE(on);
        g.Settings->save("Settings", "ALHotTracking", on ? 1 : 0);
        open();
        QTreeWidget *tree = pane().history()->tree();
        tree->resize(200, 300);
        tree->show();
        ASSERT_GT(tree->topLevelItemCount(), 0);
        const QPoint over = tree->visualItemRect(tree->topLevelItem(0)).center();
        const auto shot = [tree] { return tree->viewport()->grab().toImage(); };
        QHoverEvent leave(QEvent::HoverLeave, QPointF(-1, -1), QPointF(-1, -1), QPointF(over));
        QApplication::sendEvent(tree->viewport(), &leave);
        const QImage plain = shot();
        QHoverEvent move(QEvent::HoverMove, QPointF(over), QPointF(over), QPointF(-1, -1));
        QApplication::sendEvent(tree->viewport(), &move);
        EXPECT_EQ(shot() != plain, on);
        EXPECT_EQ(tree->viewport()->testAttribute(Qt::WA_Hover), on);
        closeWindow();
    }
}

TEST(HistoryPanelText, HintsAndNodeCalls)
{
    EXPECT_EQ(HistoryIconHint(3), QStringLiteral("Worked on CW, another band."));
    EXPECT_EQ(HistoryIconHint(-1), QStringLiteral("From SPC, status unknown"));
    EXPECT_EQ(HistoryIconHint(1), QString());
    EXPECT_EQ(HistoryNodeCall(QStringLiteral("K1ABC")), QStringLiteral("K1ABC"));
    EXPECT_EQ(HistoryNodeCall(QStringLiteral("a b c")), QStringLiteral("b c"));
}

// A query that lists no contact leaves nothing of the contact shown before:
// the Image panel's caption and the comments box follow it.
TEST_F(SidePanelsTest, AQueryWithoutContactsLeavesNoContactShown)
{
    logView.setSidePanel(2);
    open();
    ImagePanel *image = pane().image();
    ASSERT_TRUE(image);
    auto *comments = window->findChild<QPlainTextEdit *>(QStringLiteral("mK1"));
    ASSERT_TRUE(comments);
    QString call = QStringLiteral("G3USB");
    window->MakeQuery(g.Log.logName(), true, call);
    ASSERT_GT(window->grid()->model().rowCount(), 0);
    // The query leaves the text of the row's Call column.
    EXPECT_EQ(image->captionBar()->text(), QStringLiteral("G3USB"));
    window->ShowCallComments(call);
    ASSERT_FALSE(comments->toPlainText().isEmpty());

    logView.setAllContacts(false);
    QString none = QStringLiteral("K9NONE");
    window->MakeQuery(g.Log.logName(), true, none);
    ASSERT_EQ(window->grid()->model().rowCount(), 0);
    EXPECT_EQ(image->captionBar()->text(), QStringLiteral("Image"));
    EXPECT_EQ(comments->toPlainText(), QString());
}

TEST_F(SidePanelsTest, PictureGoesToTheGridsContactByIdAndBadDropsAreRefused)
{
    logView.setSidePanel(2);
    open();
    ImagePanel *image = pane().image();
    ASSERT_TRUE(image);
    QImage picture(40, 120, QImage::Format_RGB32);
    picture.fill(Qt::red);
    QMimeData drop;
    drop.setImageData(picture);

    // No contact selected: refused, nothing written.
    window->grid()->view()->setCurrentIndex({});
    image->showContact(-1, {});
    EXPECT_FALSE(image->dropPicture(&drop));

    QString call = QStringLiteral("G3USB");
    window->MakeQuery(g.Log.logName(), true, call);
    const qint64 id = window->grid()->currentId();
    ASSERT_EQ(id, ids.at(2));
    EXPECT_EQ(image->captionBar()->text(), QStringLiteral("G3USB"));
    boxes.clear();
    ASSERT_TRUE(image->dropPicture(&drop)) << boxes.join(' ').toStdString();
    EXPECT_EQ(ReadContactPicture(g.Log.path(), id).size(), QSize(40, 120));
    EXPECT_TRUE(ReadContactPicture(g.Log.path(), ids.at(0)).isNull()); // the first row untouched

    // Text, files and a 50 MB picture are refused; the stored one stays.
    QMimeData text;
    text.setText(QStringLiteral("not a picture"));
    text.setUrls({QUrl::fromLocalFile(QStringLiteral("/etc/hostname"))});
    EXPECT_FALSE(image->canAccept(&text));
    EXPECT_FALSE(image->dropPicture(&text));
    QImage huge(3700, 3700, QImage::Format_ARGB32);
    huge.fill(Qt::blue);
    QMimeData big;
    big.setImageData(huge);
    boxes.clear();
    EXPECT_FALSE(image->dropPicture(&big));
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().contains(QStringLiteral("too large")));
    EXPECT_EQ(ReadContactPicture(g.Log.path(), id).size(), QSize(40, 120));
}

// Only the left button's double click on the picture opens the viewer.
TEST_F(SidePanelsTest, OnlyTheLeftButtonsDoubleClickOpensThePhotoViewer)
{
    logView.setSidePanel(2);
    TestLogWindowServices s = services();
    QList<bool> opened;
    s.on.showPhoto = [&opened](const QImage &, bool open) { opened.append(open); };
    open(std::move(s));
    ImagePanel *image = pane().image();
    ASSERT_TRUE(image);
    const QString call = QStringLiteral("G3USB");
    qint64 id = -1;
    ASSERT_NO_FATAL_FAILURE(listWithPicture(call, &id));
    image->showContact(id, call);
    for (const auto &[button, opens] :
         {std::pair{Qt::MiddleButton, false}, std::pair{Qt::LeftButton, true}}) {
        opened.clear();
        velorin::testing::DoubleClick(image->pictureArea(), button, QPoint());
        EXPECT_EQ(opened.contains(true), opens) << button;
    }
}

// The picture goes to the Photo Viewer by hand: a double-click opens it, a
// change of contact only refreshes it.
TEST_F(SidePanelsTest, PictureHandedToThePhotoViewer)
{
    logView.setSidePanel(2);
    TestLogWindowServices s = services();
    QList<std::pair<QSize, bool>> handed;
    s.on.showPhoto = [&handed](const QImage &picture, bool open) {
        handed.append({picture.size(), open});
    };
    open(std::move(s));
    ImagePanel *image = pane().image();
    ASSERT_TRUE(image);
    const QString call = QStringLiteral("G3USB");
    qint64 id = -1;
    ASSERT_NO_FATAL_FAILURE(listWithPicture(call, &id));
    handed.clear();
    image->showContact(id, call);
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed.first(), std::make_pair(QSize(40, 120), false));
    velorin::testing::DoubleClick(image->pictureArea(), Qt::LeftButton, QPoint());
    ASSERT_EQ(handed.size(), 2);
    EXPECT_EQ(handed.last(), std::make_pair(QSize(40, 120), true));
    // A contact without a picture hands nothing over.
    image->showContact(ids.at(0), QStringLiteral("K1ABC"));
    velorin::testing::DoubleClick(image->pictureArea(), Qt::LeftButton, QPoint());
    EXPECT_EQ(handed.size(), 2);
    // A picture dropped on the panel refreshes an open viewer.
    QImage dropped(60, 30, QImage::Format_RGB32);
    dropped.fill(Qt::green);
    QMimeData drop;
    drop.setImageData(dropped);
    ASSERT_TRUE(image->dropPicture(&drop));
    ASSERT_EQ(handed.size(), 3);
    EXPECT_EQ(handed.last(), std::make_pair(QSize(60, 30), false));
}

// An open Photo Viewer keeps its picture while the log window loads: the
// rows the load passes through hand it nothing; the operator's next row does.
TEST_F(SidePanelsTest, PhotoViewerUntouchedWhileTheWindowLoads)
{
    logView.setSidePanel(2);
    QImage picture(40, 120, QImage::Format_RGB32);
    picture.fill(Qt::red);
    for (const qint64 id : ids)
        ASSERT_TRUE(StoreContactPicture(g.Log.path(), id, picture).isEmpty());
    TestLogWindowServices s = services();
    int handed = 0;
    s.on.showPhoto = [&handed](const QImage &, bool) { ++handed; };
    open(std::move(s));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !window->loading(); }, 5000));
    LogGrid *grid = window->grid();
    ASSERT_GT(grid->model().rowCount(), 1);
    ASSERT_GE(grid->currentRow(), 0);
    EXPECT_EQ(handed, 0);
    grid->setCurrentRow(grid->currentRow() == 0 ? 1 : 0);
    EXPECT_EQ(handed, 1);
}

TEST_F(SidePanelsTest, NotesKeptPerLogAndAFailedSaveIsReported)
{
    logView.setSidePanel(5);
    open();
    NotesPanel *notes = pane().notes();
    ASSERT_TRUE(notes);
    EXPECT_TRUE(notes->editor()->document()->isEmpty());
    notes->editor()->setHtml(QStringLiteral("<b>QRV</b> on 40"));
    // A dropped log row adds its line at the end.
    DraggedRow row;
    row.cells.insert(QStringLiteral("call"), QStringLiteral("DL1ABC"));
    row.cells.insert(QStringLiteral("tx_frequency"), QStringLiteral("7.012.00"));
    std::unique_ptr<QMimeData> mime(GridRowMimeData(row));
    ASSERT_TRUE(notes->dropRow(mime.get()));
    EXPECT_EQ(notes->editor()->toPlainText(), QStringLiteral("QRV on 40\nLog: DL1ABC 7.012.00"));
    closeWindow();
    EXPECT_TRUE(ReadLogNote(g.Log.path(), QStringLiteral("Main")).contains(QStringLiteral("QRV")));

    open();
    EXPECT_EQ(pane().notes()->editor()->toPlainText(),
              QStringLiteral("QRV on 40\nLog: DL1ABC 7.012.00"));
    EXPECT_TRUE(pane().notes()->editor()->document()->toHtml().contains(QStringLiteral("700")));
    // The log vanished meanwhile: the save fails and says so.
    pane().notes()->editor()->append(QStringLiteral("more"));
    exec(g.Log.path(), QStringLiteral("DELETE FROM LogList WHERE Log_name = 'Main'"));
    boxes.clear();
    EXPECT_FALSE(pane().notes()->save());
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes.first().contains(QStringLiteral("could not be saved")));
}

// A logbook opened while the window shows a note: the window closes after the
// switch, and the note goes back to the logbook it was read from.
TEST_F(SidePanelsTest, NoteGoesBackToItsLogbookAfterTheLogbookIsSwitched)
{
    logView.setSidePanel(5);
    open();
    NotesPanel *notes = pane().notes();
    ASSERT_TRUE(notes);
    const QString first = g.Log.path();
    const QString other = tmp.file(QStringLiteral("Quorvane/Velorin/Databases/Other.db"));
    ASSERT_TRUE(CreateEmptyLogbook(other));
    ASSERT_FALSE(ReadLogNote(other, QStringLiteral("Main")).contains(QStringLiteral("QRV")));
    QTest::keyClicks(notes->editor(), QStringLiteral("QRV on 40"));
    g.Log.setPath(other);
    closeWindow();
    EXPECT_TRUE(ReadLogNote(first, QStringLiteral("Main")).contains(QStringLiteral("QRV")));
    EXPECT_FALSE(ReadLogNote(other, QStringLiteral("Main")).contains(QStringLiteral("QRV")));
}

// The side panels are windows of their own: a key typed into one is the
// panel's, not a command of the log window. Enter makes a new line of the
// note, Escape leaves the entry as it is, and no contact is logged.
TEST_F(SidePanelsTest, KeysTypedInAPanelStayThePanels)
{
    logView.setSidePanel(5);
    TestLogWindowServices s = services();
    QList<int> global;
    s.on.handleGlobalKey = [&global](qint16 &key, qint16) {
        global << key;
        return qint16(1);
    };
    open(std::move(s));
    NotesPanel *notes = pane().notes();
    ASSERT_TRUE(notes);
    auto *call = qobject_cast<QLineEdit *>(window->entryBox(QStringLiteral("Calltext")));
    ASSERT_TRUE(call);
    call->setText(QStringLiteral("DL1ABC"));
    const int contacts = window->grid()->model().rowCount();
    QTextEdit *editor = notes->editor();
    editor->setFocus(Qt::MouseFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([editor] { return editor->hasFocus(); }, 5000));
    QTest::keyClicks(editor, QStringLiteral("QRV"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("40"));
    QTest::keyClick(editor, Qt::Key_Escape);
    EXPECT_EQ(editor->toPlainText(), QStringLiteral("QRV\n40"));
    EXPECT_EQ(call->text(), QStringLiteral("DL1ABC"));
    EXPECT_EQ(rows().size(), 7);
    EXPECT_EQ(window->grid()->model().rowCount(), contacts);
    EXPECT_TRUE(boxes.isEmpty()) << boxes.join(u' ').toStdString();
    // Escape still reaches the keys shared by all windows (it stops the
    // sending), once.
    EXPECT_EQ(global.count(27), 1);
}

// The panels in the outside side bar ("LogSidebarAttached" off), shown and
// unloaded the way the program's opener does it.
class OutsideSidebarTest : public SidePanelsTest
{
protected:
    void TearDown() override
    {
        SidePanelsTest::TearDown();
        delete bar.data();
    }

    TestLogWindowServices outside()
    {
        TestLogWindowServices s = services();
        s.on.showOutsideSidebar = [this](std::function<QWidget *(const QString &)> panels) {
            bar = new vlExternalSidebar(g, logView, std::move(panels));
            bar->setAttribute(Qt::WA_DeleteOnClose);
            bar->show();
            return bar.data();
        };
        s.on.unloadOutsideSidebar = [this] {
            if (bar)
                bar->close();
        };
        return s;
    }

    int splitter1() const
    {
        return SplitterPos(window->findChild<QSplitter *>(QStringLiteral("Splitter1")));
    }
    bool sidePaneChecked() const
    {
        window->grid()->updateCommands();
        return window->grid()->command(1038)->isChecked();
    }
    // Whether the QSO History panel, bound to the window, sits in `host`.
    bool historyIn(const QWidget *host)
    {
        return pane().history() && host->isAncestorOf(pane().history());
    }

    QPointer<vlExternalSidebar> bar;
};

// The operator presses a call in the history tree of the outside bar: the
// call goes into the entry, and the keyboard with it, into the log window.
TEST_F(OutsideSidebarTest, APressInTheBarsHistoryTakesTheKeyboardToTheCallBox)
{
    g.LogSidebarAttached = false;
    logView.setSidePanel(0);
    open(outside());
    ASSERT_TRUE(bar);
    HistoryPanel *h = pane().history();
    ASSERT_TRUE(h);
    ASSERT_TRUE(bar->isAncestorOf(h));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(bar.data()));
    bar->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::activeWindow() == bar.data(); }, 5000));
    ASSERT_GT(h->tree()->topLevelItemCount(), 0);
    const QString call = h->tree()->topLevelItem(0)->text(0);
    const QPoint at = h->tree()->visualItemRect(h->tree()->topLevelItem(0)).center();
    QTest::mousePress(h->tree()->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseRelease(h->tree()->viewport(), Qt::LeftButton, {}, at);
    QWidget *callBox = window->entryBox(QStringLiteral("Calltext"));
    EXPECT_EQ(window->boxText(QStringLiteral("Calltext")), call);
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return QApplication::activeWindow() == window.get() &&
                   QApplication::focusWidget() == callBox;
        },
        5000));
}

TEST_F(OutsideSidebarTest, PanelsLiveInTheBarAndTheCommandOpensAndClosesIt)
{
    g.LogSidebarAttached = false;
    open(outside());
    ASSERT_TRUE(bar);
    EXPECT_TRUE(logView.outsideBarOpen());
    EXPECT_TRUE(historyIn(bar));
    EXPECT_EQ(bar->findChild<ShortcutBar *>(QStringLiteral("ShortcutBar1"))->shownPanes().size(),
              7);
    // The window's pane stays closed; the history tree shows in the bar.
    EXPECT_FALSE(window->isAncestorOf(pane().history()));
    EXPECT_EQ(splitter1(), 100);
    EXPECT_TRUE(bar->isAncestorOf(window->grid()->historyTree()));
    EXPECT_GT(window->grid()->historyTree()->topLevelItemCount(), 0);
    EXPECT_TRUE(sidePaneChecked());

    window->grid()->Execute(1038);
    EXPECT_FALSE(logView.outsideBarOpen());
    EXPECT_FALSE(pane().history());
    EXPECT_FALSE(window->sidePaneOpen());
    EXPECT_FALSE(sidePaneChecked());
    EXPECT_EQ(splitter1(), 100);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bar; }));

    window->grid()->Execute(1038);
    ASSERT_TRUE(bar);
    EXPECT_TRUE(logView.outsideBarOpen());
    EXPECT_TRUE(historyIn(bar));
    EXPECT_TRUE(sidePaneChecked());
    EXPECT_EQ(splitter1(), 100);

    // A panel's close button closes the bar.
    ASSERT_TRUE(pane().filter());
    filter().findChild<QToolButton *>(QStringLiteral("cmdClose"))->click();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bar; }));
    EXPECT_FALSE(logView.outsideBarOpen());
    EXPECT_FALSE(pane().filter());
    EXPECT_FALSE(window->sidePaneOpen());
}

TEST_F(OutsideSidebarTest, SwitchingTheSettingMovesThePanelsOnTheNextTick)
{
    open(outside());
    ASSERT_TRUE(historyIn(window.get()));
    const int openAt = splitter1();
    EXPECT_LT(openAt, 100);
    ASSERT_TRUE(window->Timer1()->isActive());
    QSignalSpy tick(window->clock(), &velorin::SightClock::beat);

    g.LogSidebarAttached = false;
    EXPECT_FALSE(bar); // nothing before the tick
    ASSERT_TRUE(QTest::qWaitFor([&] { return bool(bar); }));
    EXPECT_TRUE(logView.outsideBarOpen());
    EXPECT_GE(tick.size(), 1);
    EXPECT_TRUE(historyIn(bar));
    EXPECT_FALSE(window->isAncestorOf(pane().history()));
    EXPECT_EQ(splitter1(), 100);
    EXPECT_TRUE(window->grid()->sidePanelsShown());

    g.LogSidebarAttached = true;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !logView.outsideBarOpen(); }));
    EXPECT_TRUE(historyIn(window.get()));
    EXPECT_EQ(splitter1(), openAt);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bar; }));

    // With the pane closed, detaching only keeps it closed.
    pane().closePane();
    EXPECT_EQ(splitter1(), 100);
    g.LogSidebarAttached = false;
    tick.clear();
    ASSERT_TRUE(QTest::qWaitFor([&] { return tick.size() >= 2; })) << tick.size();
    EXPECT_FALSE(bar);
    EXPECT_FALSE(logView.outsideBarOpen());
    EXPECT_FALSE(pane().history());
}

TEST_F(OutsideSidebarTest, AClosedWindowsClockNoLongerMovesThePanels)
{
    open(outside());
    ASSERT_TRUE(historyIn(window.get()));
    // The setting changes and the window closes before its next tick; the
    // window is deleted only later.
    g.LogSidebarAttached = false;
    window->close();
    // An activation the window system queued before the close comes after it.
    QEvent activate(QEvent::WindowActivate);
    QApplication::sendEvent(window.get(), &activate);
    EXPECT_FALSE(window->Timer1()->isActive());
    ASSERT_TRUE(velorin::testing::DrainPostedEvents());
    EXPECT_FALSE(bar);
    EXPECT_FALSE(logView.outsideBarOpen());
    EXPECT_FALSE(pane().history());
    window.reset();
}

TEST_F(OutsideSidebarTest, ClosingTheWindowUnloadsThePanelsAndTheBarComesBack)
{
    g.LogSidebarAttached = false;
    logView.setSidePanel(5);
    open(outside());
    ASSERT_TRUE(bar);
    ASSERT_TRUE(pane().notes());
    EXPECT_TRUE(bar->isAncestorOf(pane().notes()));
    pane().notes()->editor()->setPlainText(QStringLiteral("QRV on 40 after 2200"));
    bar->setPaneOn(415, false); // Image off in the bar

    closeWindow();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !bar; }));
    EXPECT_FALSE(logView.outsideBarOpen());
    EXPECT_TRUE(ReadLogNote(g.Log.path(), QStringLiteral("Main")).contains(QStringLiteral("QRV")));
    // The bar went with the window, not by the operator: it comes back.
    EXPECT_EQ(g.Settings->get("Settings", "ALFolderShows"), QStringLiteral("True"));
    EXPECT_FALSE(g.Settings->get("Settings", "ALShortcutStatus").contains(QStringLiteral("415")));

    open(outside());
    ASSERT_TRUE(bar);
    EXPECT_TRUE(historyIn(bar));
    EXPECT_FALSE(bar->paneOn(415));
    EXPECT_EQ(pane().notes()->editor()->toPlainText(), QStringLiteral("QRV on 40 after 2200"));
    // Closed by the operator, it stays closed at the next open.
    bar->close();
    EXPECT_FALSE(pane().notes());
    closeWindow();
    EXPECT_EQ(g.Settings->get("Settings", "ALFolderShows"), QStringLiteral("False"));
}

} // namespace
} // namespace velorin::testing
