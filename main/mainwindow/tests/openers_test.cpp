/*
 * Checks how the main window opens its child windows and how it brings them back at the next
 * start. A WindowKind registered with the opener says how to build the content; open() puts that
 * content in a host frame, in the MDI area or as a window of its own according to the outside set
 * in Globals, and loadedForm() finds the host by its form name. Placements pass through the
 * settings store in fifteenths of a pixel. The Reopen tests follow the open windows through a
 * close, which records them as flags, into a second start, which opens them one by one.
 */
#include "fixture.h"

#include "main/core/globalsettings.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/openwindows.h"
#include "main/mainwindow/windowopener.h"

#include <QAction>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPointer>
#include <QScreen>
#include <functional>
#include <gtest/gtest.h>
#include <tuple>
#include <utility>

using namespace velorin;
using velorin::testing::MainWindowFixture;

namespace {

// One text for the outside set and the side the map must take with it: false stands for Form8 in
// the MDI area, true for Form84 as a window of its own.
struct SideCase
{
    const char *moveOutside;
    bool outside;
};

} // namespace

// Carries the SideCase for the TEST_P bodies of this suite. GoogleTest also applies the one
// instantiation to the bodies that come after it, so a new TEST_P here runs with the same seven
// texts.
class OpenerSide : public ::testing::TestWithParam<SideCase>
{};

TEST_P(OpenerSide, WindowOpensInsideOrOutsideByTheOutsideWindowSet)
{
    MainWindowFixture f;
    auto w = f.makeWindow();
    f.start(*w, 0);
    // Set after the start, because the start takes the set from the MoveOutside setting, as the
    // Reopen tests rely on, and could replace a text given earlier.
    f.g.outside().setText(QString::fromLatin1(GetParam().moveOutside));
    ASSERT_TRUE(w->OpenMap());
    // Both form names are looked up, so that a map loaded on both sides, or on the wrong one,
    // fails; loadedForm() gives null for a form that is not loaded.
    QWidget *inside = w->opener().loadedForm(QStringLiteral("Form8"));
    QWidget *outside = w->opener().loadedForm(QStringLiteral("Form84"));
    if (GetParam().outside) {
        ASSERT_NE(outside, nullptr);
        EXPECT_EQ(inside, nullptr);
        EXPECT_TRUE(outside->isWindow());
        EXPECT_TRUE(outside->isVisible());
        EXPECT_TRUE(w->mdiArea()->subWindowList().isEmpty());
        // On a screen the operator can see.
        EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().intersects(
            outside->frameGeometry()));
    } else {
        ASSERT_NE(inside, nullptr);
        EXPECT_EQ(outside, nullptr);
        EXPECT_NE(qobject_cast<QMdiSubWindow *>(inside), nullptr);
        EXPECT_EQ(w->mdiArea()->subWindowList().size(), 1);
    }
    // The search from the main window finds content inside the frame. An outside host has no
    // parent and is not reached that way, so it is searched by itself, once it is known not to be
    // null.
    EXPECT_NE(w->findChild<QWidget *>(QStringLiteral("TestMap")) ||
                  (outside && outside->findChild<QWidget *>(QStringLiteral("TestMap"))),
              false);
}

// A token counts only between two bars. "|88|18|" holds the digit 8 but not "|8|", and "8" has no
// bars, so both stay inside; unknown entries around "|8|" do no harm. The escape \x01 ends before
// zz, as z is no hex digit.
INSTANTIATE_TEST_SUITE_P(Sets, OpenerSide,
                         ::testing::Values(SideCase{"||", false}, SideCase{"|8|", true},
                                           SideCase{"|1|6|8|62|", true},
                                           SideCase{"junk|8|\x01zz|", true},
                                           SideCase{"|88|18|", false}, SideCase{"8", false},
                                           SideCase{"", false}));

// A window opened outside the frame goes with the frame: nothing else owns
// it, and its timers read the program state that goes with the frame.
TEST(Opener, AnOutsideWindowGoesWithTheMainWindow)
{
    MainWindowFixture f;
    auto w = f.makeWindow();
    f.start(*w, 0);
    f.g.outside().setText(QStringLiteral("|8|"));
    ASSERT_TRUE(w->OpenMap());
    // QPointer turns null when the widget is destroyed, so it can be asked after the main window
    // has gone, where a plain pointer would dangle.
    QPointer<QWidget> outside = w->opener().loadedForm(QStringLiteral("Form84"));
    ASSERT_TRUE(outside);
    // Without a parent the host is not deleted by Qt along with the main window's children, so its
    // end below has to come from the opener.
    ASSERT_EQ(outside->parent(), nullptr);
    w.reset();
    EXPECT_TRUE(outside.isNull());
}

TEST(Opener, OpeningAgainRaisesAndChangingTheSetMovesTheWindow)
{
    MainWindowFixture f;
    auto w = f.makeWindow();
    f.start(*w, 0);
    ASSERT_TRUE(w->OpenMap());
    QWidget *first = w->opener().loadedForm(QStringLiteral("Form8"));
    // The same host pointer after a second OpenMap() shows that the loaded window was brought up
    // again and not built anew.
    ASSERT_TRUE(w->OpenMap());
    EXPECT_EQ(w->opener().loadedForm(QStringLiteral("Form8")), first) << "not reloaded";

    // The set is read at each opening. The next OpenMap() finds the map on the wrong side, so
    // Form8 goes and Form84 comes; the events are run before the lookups so that the old window's
    // closing can finish.
    f.g.outside().setText(QStringLiteral("|8|"));
    ASSERT_TRUE(w->OpenMap());
    QCoreApplication::processEvents();
    EXPECT_EQ(w->opener().loadedForm(QStringLiteral("Form8")), nullptr);
    EXPECT_NE(w->opener().loadedForm(QStringLiteral("Form84")), nullptr);

    f.g.outside().setText(QStringLiteral("||"));
    ASSERT_TRUE(w->OpenMap());
    QCoreApplication::processEvents();
    EXPECT_EQ(w->opener().loadedForm(QStringLiteral("Form84")), nullptr);
    EXPECT_NE(w->opener().loadedForm(QStringLiteral("Form8")), nullptr);
}

// A window that closes itself (its OK button) takes its frame with it, inside
// and outside, and its place is kept as when the frame is closed.
TEST_P(OpenerSide, AWindowClosingItselfClosesItsFrame)
{
    MainWindowFixture f;
    auto w = f.makeWindow();
    f.start(*w, 0);
    f.g.outside().setText(QString::fromLatin1(GetParam().moveOutside));
    ASSERT_TRUE(w->OpenMap());
    const QString form = GetParam().outside ? QStringLiteral("Form84") : QStringLiteral("Form8");
    QPointer<QWidget> host = w->opener().loadedForm(form);
    ASSERT_NE(host, nullptr);
    QWidget *content = host->findChild<QWidget *>(QStringLiteral("TestMap"));
    ASSERT_NE(content, nullptr);
    host->move(60, 45);
    // The stored edge is the pixel position times 15, so x = 60 gives "900". The position is read
    // back from the host instead of taken as 60, since the window system may place a window of its
    // own elsewhere.
    const QString left = QString::number(host->geometry().x() * 15);
    // Closes the content and not the host: the host has to notice and follow.
    content->close();
    QCoreApplication::processEvents();
    // Outside a running event loop processEvents() does not carry out deleteLater(), so the
    // deferred deletions are sent explicitly. Without this the host could still exist at the next
    // check although its deletion was already due.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(host.isNull()) << "an empty frame stays behind";
    EXPECT_EQ(w->opener().loadedForm(form), nullptr);
    // The stored left edge is compared only for the inside window. Outside, the stored place is
    // that of the frame around the window, which geometry() leaves out; the placement test further
    // down compares it by frameGeometry().
    if (!GetParam().outside)
        EXPECT_EQ(f.g.Settings->get(QStringLiteral("Settings"), QStringLiteral("MapLeft")), left);

    // Opened again, the window shows its content, not a blank frame.
    ASSERT_TRUE(w->OpenMap());
    QWidget *again = w->opener().loadedForm(form);
    ASSERT_NE(again, nullptr);
    QWidget *shown = again->findChild<QWidget *>(QStringLiteral("TestMap"));
    ASSERT_NE(shown, nullptr);
    EXPECT_TRUE(shown->isVisible());
}

// A window outside the frame reads the program's state on timers of its
// own: it goes with the main window and never outlives it.
TEST_P(OpenerSide, AWindowGoesWithTheMainWindowInsideOrOutside)
{
    MainWindowFixture f;
    auto w = f.makeWindow();
    f.start(*w, 0);
    f.g.outside().setText(QString::fromLatin1(GetParam().moveOutside));
    ASSERT_TRUE(w->OpenMap());
    QPointer<QWidget> host = w->opener().loadedForm(GetParam().outside ? QStringLiteral("Form84")
                                                                       : QStringLiteral("Form8"));
    ASSERT_NE(host, nullptr);
    // The content is watched as well as its host, because a content widget taken out of its host
    // would survive the host's deletion.
    QPointer<QWidget> content = host->findChild<QWidget *>(QStringLiteral("TestMap"));
    ASSERT_NE(content, nullptr);
    w.reset();
    EXPECT_TRUE(host.isNull()) << "its frame outlives the main window";
    EXPECT_TRUE(content.isNull()) << "the window outlives the main window";
}

// A window the closing closed is deleted at the event loop's next turn; a
// main window that goes before that turn takes it along all the same.
TEST_P(OpenerSide, AClosedWindowNotYetDeletedGoesWithTheMainWindow)
{
    MainWindowFixture f;
    auto w = f.makeWindow();
    f.start(*w, 0);
    f.g.outside().setText(QString::fromLatin1(GetParam().moveOutside));
    ASSERT_TRUE(w->OpenMap());
    QPointer<QWidget> host = w->opener().loadedForm(GetParam().outside ? QStringLiteral("Form84")
                                                                       : QStringLiteral("Form8"));
    ASSERT_NE(host, nullptr);
    // closeAll() drops the window from loadedForms() at once, while the widget itself waits for
    // its deferred deletion. No events may be run between this call and w.reset(), or the state
    // under test would be gone; the ASSERT after it confirms that the host still exists.
    w->opener().closeAll();
    ASSERT_FALSE(host.isNull()) << "deleted later, as a closed window is";
    EXPECT_TRUE(w->opener().loadedForms().isEmpty());
    w.reset();
    EXPECT_TRUE(host.isNull()) << "the closed window outlives the main window";
}

// A window that captions itself shows its caption on its frame, inside or
// outside the main window.
TEST_P(OpenerSide, AWindowsOwnCaptionShowsOnItsFrame)
{
    MainWindowFixture f;
    auto w = f.makeWindow();
    f.start(*w, 0);
    f.g.outside().setText(QString::fromLatin1(GetParam().moveOutside));
    ASSERT_TRUE(w->OpenMap());
    QWidget *host = w->opener().loadedForm(GetParam().outside ? QStringLiteral("Form84")
                                                              : QStringLiteral("Form8"));
    ASSERT_NE(host, nullptr);
    // Taken before the content names itself, when the frame still shows the caption that came with
    // its kind.
    const QString kindCaption = host->windowTitle();
    QWidget *content = host->findChild<QWidget *>(QStringLiteral("TestMap"));
    ASSERT_NE(content, nullptr);
    content->setWindowTitle(QStringLiteral("Map (centred on JA1ABC)"));
    EXPECT_EQ(host->windowTitle(), QStringLiteral("Map (centred on JA1ABC)"));
    // An empty caption is passed over: the frame neither goes blank nor falls back to kindCaption,
    // but keeps the last caption the content gave it.
    content->setWindowTitle(QString());
    EXPECT_EQ(host->windowTitle(), QStringLiteral("Map (centred on JA1ABC)"))
        << "an empty caption leaves the frame's";
    EXPECT_FALSE(kindCaption.isEmpty());
}

// Minimizing a frame hides its content; that is no closing.
TEST(Opener, MinimizingAFrameKeepsIt)
{
    MainWindowFixture f;
    auto w = f.makeWindow();
    f.start(*w, 0);
    ASSERT_TRUE(w->OpenMap());
    QPointer<QWidget> host = w->opener().loadedForm(QStringLiteral("Form8"));
    ASSERT_NE(host, nullptr);
    host->showMinimized();
    QCoreApplication::processEvents();
    host->showNormal();
    QCoreApplication::processEvents();
    ASSERT_FALSE(host.isNull());
    EXPECT_TRUE(host->isVisible());
    // Compares with the pointer taken before minimising, so a frame that was closed and built
    // again in between would not pass.
    EXPECT_EQ(w->opener().loadedForm(QStringLiteral("Form8")), host.data());
}

TEST(Opener, AWindowThatIsNotBuiltYetOpensNothing)
{
    MainWindowFixture f;
    auto w = f.makeWindow();
    f.start(*w, 0);
    // The refusal is reported as false, and no empty subwindow may be left in the MDI area.
    EXPECT_FALSE(w->OpenTuner());
    EXPECT_TRUE(w->mdiArea()->subWindowList().isEmpty());
}

TEST(Opener, PlacementIsKeptInTheWindowsKeysAndASavedPlaceOffScreenIsMended)
{
    MainWindowFixture f;
    f.g.outside().setText(QStringLiteral("|8|"));
    // About 133333 pixels left of and above the origin, so no screen shows it. The size is sound:
    // 6000 / 15 = 400 and 4500 / 15 = 300. The settings are written before the window is made, so
    // that the start loads them.
    f.setSetting("MapLeft", QStringLiteral("-2000000"));
    f.setSetting("MapTop", QStringLiteral("-2000000"));
    f.setSetting("MapWidth", QStringLiteral("6000"));
    f.setSetting("MapHeight", QStringLiteral("4500"));
    auto w = f.makeWindow();
    f.start(*w, 0);
    f.g.outside().setText(QStringLiteral("|8|"));
    ASSERT_TRUE(w->OpenMap());
    QWidget *map = w->opener().loadedForm(QStringLiteral("Form84"));
    ASSERT_NE(map, nullptr);
    // Only the position is mended. The whole window has to lie within the usable screen, while the
    // stored size of 400 x 300 is kept.
    EXPECT_TRUE(QGuiApplication::primaryScreen()->availableGeometry().contains(map->geometry()));
    EXPECT_EQ(map->size(), QSize(400, 300));
    map->move(120, 90);
    // For a window outside, the stored edge is the left edge of its frame, title bar and borders
    // included; a frame at x = 120 is stored as "1800".
    const QString left = QString::number(map->frameGeometry().x() * 15);
    map->close();
    QCoreApplication::processEvents();
    // The size goes back as it came, 400 * 15 = 6000, so opening and closing does not make the
    // stored window grow or shrink.
    EXPECT_EQ(f.g.Settings->get(QStringLiteral("Settings"), QStringLiteral("MapWidth")),
              QStringLiteral("6000"));
    EXPECT_EQ(f.g.Settings->get(QStringLiteral("Settings"), QStringLiteral("MapLeft")), left);

    // The map's keys are station settings too: writing them at exit keeps
    // the place the window was closed at.
    ASSERT_TRUE(SaveGlobalSettings(*f.g.Settings, f.g, MainWindowPlacement{}));
    // SaveGlobalSettings() is handed f.g, so the close must have put the new place there as well
    // as in the store. Otherwise the -2000000 loaded at the start would be written over it here.
    EXPECT_EQ(f.g.Settings->get(QStringLiteral("Settings"), QStringLiteral("MapLeft")), left);
    EXPECT_EQ(f.g.Settings->get(QStringLiteral("Settings"), QStringLiteral("MapWidth")),
              QStringLiteral("6000"));
}

// A window that gives itself a size opens at that size the first time (no
// stored placement), inside and outside, its frame around it.
TEST(Opener, AWindowsOwnSizeStandsWithoutAStoredPlacement)
{
    for (const bool outside : {false, true}) {
        MainWindowFixture f;
        auto w = f.makeWindow();
        f.start(*w, 0);
        // Leaves room in the MDI area for the 640 x 480 content and its frame.
        w->resize(1400, 900);
        // The opener name is what open() is called with, and the form names are what loadedForm()
        // finds the host by. The tokens are the entries of the outside set that send the window
        // outside, and placementKey is the stem of its stored keys, as in SizedLeft or SizedWidth.
        WindowKind k;
        k.opener = QStringLiteral("OpenSized");
        k.insideForm = QStringLiteral("Form97");
        k.outsideForm = QStringLiteral("Form98");
        k.tokens = {QStringLiteral("97")};
        k.placementKey = QStringLiteral("Sized");
        k.create = [] {
            auto *content = new QWidget;
            content->setObjectName(QStringLiteral("SizedContent"));
            content->resize(640, 480);
            return content;
        };
        w->opener().registerWindow(k);
        f.g.outside().setText(outside ? QStringLiteral("|97|") : QStringLiteral("||"));
        ASSERT_TRUE(w->opener().open(QStringLiteral("OpenSized")));
        QWidget *host =
            w->opener().loadedForm(outside ? QStringLiteral("Form98") : QStringLiteral("Form97"));
        ASSERT_TRUE(host);
        auto *content = host->findChild<QWidget *>(QStringLiteral("SizedContent"));
        ASSERT_TRUE(content);
        // A lower bound, since the frame may stretch the content but must put its borders around
        // the 640 x 480 and not take them out of it.
        EXPECT_GE(content->width(), 640) << outside;
        EXPECT_GE(content->height(), 480) << outside;
        host->close();
    }
}

// A window kind "Placed" with a default placement, in a main window of
// 1400 x 900.
static void RegisterPlacedKind(MDIForm1 &w)
{
    // The default place below reaches to 148 + 612 = 760 across and 100 + 376 = 476 down, which
    // fits in a main window of this size.
    w.resize(1400, 900);
    WindowKind k;
    k.opener = QStringLiteral("OpenPlaced");
    k.insideForm = QStringLiteral("Form97");
    k.placementKey = QStringLiteral("Placed");
    // Left, top, width and height in fifteenths of a pixel, with the fraction dropped: 2232 / 15 =
    // 148.8 gives 148, 1506 / 15 = 100.4 gives 100, 9180 / 15 = 612 and 5640 / 15 = 376.
    k.defaultPlacement = QRect(2232, 1506, 9180, 5640);
    k.create = [] { return new QWidget; };
    w.opener().registerWindow(k);
}

// A kind's default placement stands until a placement is stored; a stored
// left edge of 0 is a place, not a missing one.
TEST(Opener, AKindsDefaultPlacementStandsUntilOneIsStored)
{
    MainWindowFixture f;
    auto w = f.makeWindow();
    f.start(*w, 0);
    RegisterPlacedKind(*w);
    ASSERT_TRUE(w->opener().open(QStringLiteral("OpenPlaced")));
    QWidget *host = w->opener().loadedForm(QStringLiteral("Form97"));
    ASSERT_TRUE(host);
    EXPECT_EQ(host->geometry(), QRect(148, 100, 612, 376));
    // The close stores a left edge of 0. As this kind leaves zeroPlaceIsDefault alone, the next
    // opening must use that 0 and not go back to 148.
    host->setGeometry(0, 20, 500, 300);
    host->close();
    QCoreApplication::processEvents();
    ASSERT_TRUE(w->opener().open(QStringLiteral("OpenPlaced")));
    // Looked up again, because the earlier pointer belongs to the closed frame.
    host = w->opener().loadedForm(QStringLiteral("Form97"));
    ASSERT_TRUE(host);
    EXPECT_EQ(host->geometry(), QRect(0, 20, 500, 300));
    host->close();
}

// A stored placement written with a fraction or blanks is read as the
// settings loader reads a number.
TEST(Opener, AStoredPlacementIsReadAsEveryStoredNumber)
{
    MainWindowFixture f;
    auto w = f.makeWindow();
    f.start(*w, 0);
    RegisterPlacedKind(*w);
    // Both rows come to the same rectangle: 1500 / 15 = 100, 300 / 15 = 20, 7500 / 15 = 500 and
    // 4500 / 15 = 300. Blanks around a number are dropped, and the .4 of 300.4 is too small to
    // move the edge by a pixel. A reader that took whole numbers only would lose these values and
    // show the default place.
    const struct
    {
        const char *left, *top, *width, *height;
        QRect shown;
    } cases[] = {
        {"1500.0", " 300 ", "7500.0", "4500", QRect(100, 20, 500, 300)},
        {"1500", "300.4", " 7500 ", "4500.0", QRect(100, 20, 500, 300)},
    };
    for (const auto &c : cases) {
        // A window that closes stores its place under these same keys, so each case writes all
        // four again before it opens.
        StoreSetting(*f.g.Settings, QStringLiteral("PlacedLeft"), QString::fromLatin1(c.left));
        StoreSetting(*f.g.Settings, QStringLiteral("PlacedTop"), QString::fromLatin1(c.top));
        StoreSetting(*f.g.Settings, QStringLiteral("PlacedWidth"), QString::fromLatin1(c.width));
        StoreSetting(*f.g.Settings, QStringLiteral("PlacedHeight"), QString::fromLatin1(c.height));
        ASSERT_TRUE(w->opener().open(QStringLiteral("OpenPlaced"))) << c.left;
        QWidget *host = w->opener().loadedForm(QStringLiteral("Form97"));
        ASSERT_TRUE(host);
        EXPECT_EQ(host->geometry(), c.shown) << c.left;
        w->opener().closeAll();
        QCoreApplication::processEvents();
    }
}

// Windows whose settings keep 0 until they first close: a stored edge of 0
// is the default edge, and a window closed minimised or maximised leaves the
// stored place as it was.
TEST(Opener, ZeroEdgesStandForTheDefaultAndOnlyANormalWindowStoresItsPlace)
{
    MainWindowFixture f;
    auto w = f.makeWindow();
    f.start(*w, 0);
    w->resize(1400, 900);
    WindowKind k;
    k.opener = QStringLiteral("OpenZeroPlaced");
    k.insideForm = QStringLiteral("Form97");
    k.placementKey = QStringLiteral("ZeroPlaced");
    k.defaultPlacement = QRect(2232, 1506, 9180, 5640);
    // With this flag a stored 0 means that no place has been kept yet. RegisterPlacedKind leaves
    // it out, and there 0 is a real edge.
    k.zeroPlaceIsDefault = true;
    k.create = [] { return new QWidget; };
    w->opener().registerWindow(k);
    for (const char *edge :
         {"ZeroPlacedLeft", "ZeroPlacedTop", "ZeroPlacedWidth", "ZeroPlacedHeight"})
        f.g.Settings->save(QStringLiteral("Settings"), QLatin1String(edge), 0);
    ASSERT_TRUE(w->opener().open(QStringLiteral("OpenZeroPlaced")));
    QWidget *host = w->opener().loadedForm(QStringLiteral("Form97"));
    ASSERT_TRUE(host);
    EXPECT_EQ(host->geometry(), QRect(148, 100, 612, 376));
    host->setGeometry(30, 40, 500, 300);
    // The normal geometry has just been changed to (30, 40), yet a close in the maximised state
    // must store neither that nor the maximised rectangle. The keys stay 0, so the next opening
    // shows the default place again.
    host->showMaximized();
    host->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(
        f.g.Settings->get(QStringLiteral("Settings"), QStringLiteral("ZeroPlacedLeft")).toInt(), 0);
    ASSERT_TRUE(w->opener().open(QStringLiteral("OpenZeroPlaced")));
    host = w->opener().loadedForm(QStringLiteral("Form97"));
    ASSERT_TRUE(host);
    EXPECT_EQ(host->geometry(), QRect(148, 100, 612, 376));
    // The same geometry as before, this time closed as a normal window, so it is stored: 30 * 15 =
    // 450.
    host->setGeometry(30, 40, 500, 300);
    host->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(
        f.g.Settings->get(QStringLiteral("Settings"), QStringLiteral("ZeroPlacedLeft")).toInt(),
        30 * 15);

    // A default that names a place only: the window keeps the size it gave itself.
    WindowKind own;
    own.opener = QStringLiteral("OpenOwnSized");
    own.insideForm = QStringLiteral("Form96");
    own.placementKey = QStringLiteral("OwnSized");
    // Here the default comes from a function. 1500 / 15 = 100 and 900 / 15 = 60 give the position,
    // while the zero width and height say that there is no size to apply, which leaves the 480 x
    // 440 of the content.
    own.defaultPlacementNow = [] { return QRect(1500, 900, 0, 0); };
    own.zeroPlaceIsDefault = true;
    own.create = [] {
        auto *content = new QWidget;
        content->resize(480, 440);
        return content;
    };
    w->opener().registerWindow(own);
    for (const char *edge : {"OwnSizedLeft", "OwnSizedTop", "OwnSizedWidth", "OwnSizedHeight"})
        f.g.Settings->save(QStringLiteral("Settings"), QLatin1String(edge), 0);
    ASSERT_TRUE(w->opener().open(QStringLiteral("OpenOwnSized")));
    host = w->opener().loadedForm(QStringLiteral("Form96"));
    ASSERT_TRUE(host);
    EXPECT_EQ(host->pos(), QPoint(100, 60));
    // Measured on the content and not on the host, whose size includes the frame.
    EXPECT_GE(ContentOf(host)->width(), 480);
    EXPECT_GE(ContentOf(host)->height(), 440);
    host->close();
}

TEST(PlaceOnVisibleArea, KeepsAVisiblePlaceAndCentresOneOutsideEveryArea)
{
    // Two screens side by side, the second starting at x = 1000 and less high than the first. The
    // fallback is the size for a rectangle that has none.
    const QList<QRect> areas = {QRect(0, 0, 1000, 800), QRect(1000, 0, 800, 600)};
    const QSize fallback(300, 200);
    EXPECT_EQ(PlaceOnVisibleArea(QRect(10, 10, 300, 200), areas, fallback),
              QRect(10, 10, 300, 200));
    // Lies wholly on the second screen, its right side ending exactly at 1500 + 300 = 1800, so it
    // must not be pulled over to the first.
    EXPECT_EQ(PlaceOnVisibleArea(QRect(1500, 100, 300, 200), areas, fallback),
              QRect(1500, 100, 300, 200));
    // Touches neither screen, so it is centred on the first: a 300 x 200 window in 1000 x 800
    // starts at (350, 300).
    EXPECT_EQ(PlaceOnVisibleArea(QRect(-5000, -5000, 300, 200), areas, fallback).center(),
              QRect(0, 0, 1000, 800).center());
    // Title bar above the screen: moved down where it can be grabbed.
    EXPECT_GE(PlaceOnVisibleArea(QRect(10, -150, 300, 200), areas, fallback).top(), 0);
    // Larger than the screen: cut to it.
    EXPECT_EQ(PlaceOnVisibleArea(QRect(-9000, 0, 5000, 5000), areas, fallback).size(),
              QSize(1000, 800));
    // The position is visible, but an empty size would show nothing, so the fallback size of 300 x
    // 200 is used.
    EXPECT_EQ(PlaceOnVisibleArea(QRect(20, 20, 0, 0), areas, fallback).size(), fallback);
}

namespace {

// name becomes the last part of the test's name, the two settings are given as stored text, and
// form is the one host expected after the second start. It is not looked at when reopened is
// false.
struct ReopenCase
{
    const char *name;
    const char *openWindowsOnStart;
    const char *moveOutside;
    bool reopened;
    const char *form;
};

} // namespace

// Holds the ReopenCase for the TEST_P below. The plain TEST(Reopen, ...) cases do not use this
// class; GoogleTest lists the parameterised ones apart from them, under Settings/Reopen.
class Reopen : public ::testing::TestWithParam<ReopenCase>
{};

TEST_P(Reopen, WindowsOpenAtCloseComeBackWhenOpenWindowsOnStartSaysSo)
{
    MainWindowFixture f;
    // Without a station call the close would save nothing, and there would be no record to reopen
    // from.
    f.setSetting("MyCall", QStringLiteral("K1ABC"));
    f.setSetting("OpenWindowsOnStart", QString::fromLatin1(GetParam().openWindowsOnStart));
    f.setSetting("MoveOutside", QString::fromLatin1(GetParam().moveOutside));
    {
        // The inner block ends the first run: the window is destroyed before f.g, which it works
        // on, is replaced further down.
        auto w = f.makeWindow();
        f.start(*w);
        ASSERT_TRUE(w->OpenMap());
        w->close();
        EXPECT_EQ(w->opener().loadedForms(), QStringList());
    }
    // The close writes a flag for windows that were not open too. SpotsOpen is stored as "False"
    // and not left out, so a "True" from an earlier run cannot linger.
    EXPECT_EQ(f.g.Settings->get(QStringLiteral("Settings"), QStringLiteral("MapOpen")),
              QStringLiteral("True"));
    EXPECT_EQ(f.g.Settings->get(QStringLiteral("Settings"), QStringLiteral("SpotsOpen")),
              QStringLiteral("False"));

    // Stands for a new process: only the data folder, the splash switch and the store are carried
    // over. Whatever comes back after the second start must therefore have passed through the
    // stored settings.
    Globals fresh;
    fresh.DataPath = f.g.DataPath;
    fresh.NoSplash = true;
    fresh.Settings = f.g.Settings;
    f.g = std::move(fresh);
    auto w = f.makeWindow();
    f.start(*w, 8);
    const QStringList loaded = w->opener().loadedForms();
    if (GetParam().reopened)
        EXPECT_EQ(loaded, QStringList{QString::fromLatin1(GetParam().form)});
    else
        EXPECT_TRUE(loaded.isEmpty()) << loaded.join(QLatin1Char(',')).toStdString();
}

INSTANTIATE_TEST_SUITE_P(Settings, Reopen,
                         ::testing::Values(ReopenCase{"InsideOn", "True", "||", true, "Form8"},
                                           ReopenCase{"OutsideOn", "True", "|8|", true, "Form84"},
                                           ReopenCase{"Off", "False", "|8|", false, ""}),
                         [](const ::testing::TestParamInfo<ReopenCase> &i) {
                             // Replaces the running number that GoogleTest would use, so a failure
                             // names its case. Such a name may hold only letters, digits and
                             // underscores.
                             return std::string(i.param.name);
                         });

// An open-at-exit flag is read as every stored flag: "-1.0" and blanks count.
TEST(Reopen, AnOpenFlagIsReadAsEveryStoredFlag)
{
    // A number other than zero counts as set, so "-1.0" and "2" reopen the map, and " True " does
    // so once its blanks are dropped. "0.0" is zero and leaves it closed.
    for (const auto &[stored, reopened] :
         {std::pair{"-1.0", true}, {" True ", true}, {"2", true}, {"0.0", false}}) {
        SCOPED_TRACE(stored);
        MainWindowFixture f;
        f.setSetting("MyCall", QStringLiteral("K1ABC"));
        f.setSetting("OpenWindowsOnStart", QStringLiteral("True"));
        f.setSetting("MoveOutside", QStringLiteral("||"));
        f.setSetting("MapOpen", QString::fromLatin1(stored));
        auto w = f.makeWindow();
        f.start(*w, 8);
        EXPECT_EQ(w->opener().loadedForms().contains(QStringLiteral("Form8")), reopened);
    }
}

// The log window open at the last exit comes back as the preferred one,
// "LogPreferred" read as the settings loader reads it.
TEST(Reopen, TheLogWindowComesBackAsTheOneTheSettingsPrefer)
{
    // A value that reads as 1 picks Form23, and so does "many", which is no number and falls back
    // to the default. "0" picks Form65, and so does "1.5", which must not be cut down to 1.
    for (const auto &[stored, form] :
         {std::pair{"1", "Form23"}, std::pair{"1.0", "Form23"}, std::pair{"many", "Form23"},
          std::pair{"0", "Form65"}, std::pair{"1.5", "Form65"}}) {
        SCOPED_TRACE(stored);
        MainWindowFixture f;
        f.setSetting("MyCall", QStringLiteral("K1ABC"));
        f.setSetting("OpenWindowsOnStart", QStringLiteral("True"));
        f.setSetting("LogOpen", QStringLiteral("True"));
        f.setSetting("LogPreferred", QString::fromLatin1(stored));
        auto w = f.makeWindow();
        // Both log kinds are registered before the start, because the start is what reopens them.
        // With both on offer, the form that appears shows which opener was chosen.
        for (const auto &[opener, inside] :
             {std::pair{"OpenAdvancedLog", "Form23"}, std::pair{"OpenBasicLog", "Form65"}}) {
            WindowKind k;
            k.opener = QLatin1String(opener);
            k.caption = QLatin1String(opener);
            k.insideForm = QLatin1String(inside);
            k.create = [] { return new QLabel(QStringLiteral("log")); };
            w->opener().registerWindow(k);
        }
        f.start(*w, 8);
        EXPECT_EQ(w->opener().loadedForms(), QStringList{QLatin1String(form)});
        // The log command opens the same one.
        w->opener().closeAll();
        // The list must be empty before the command runs, or the window left from the start would
        // satisfy the check after it.
        ASSERT_EQ(w->opener().loadedForms(), QStringList());
        QAction *log = w->commandBars().action(1030);
        ASSERT_NE(log, nullptr);
        log->trigger();
        EXPECT_EQ(w->opener().loadedForms(), QStringList{QLatin1String(form)});
    }
}

// The system tray hides the main window with the windows in its frame; the
// exit from the tray's menu closes it so. The windows open then are the
// windows open at the exit, in the frame or outside it.
TEST(Reopen, WindowsInAMainWindowHiddenInTheTrayAreKeptAsOpen)
{
    for (const char *moveOutside : {"||", "|8|"}) {
        MainWindowFixture f;
        f.setSetting("MyCall", QStringLiteral("K1ABC"));
        f.setSetting("OpenWindowsOnStart", QStringLiteral("True"));
        f.setSetting("MoveOutside", QString::fromLatin1(moveOutside));
        auto w = f.makeWindow();
        f.start(*w);
        ASSERT_TRUE(w->OpenMap());
        w->hide(); // what the tray does with the minimised window
        // While the main window is hidden, a window inside it reports isVisible() as false too. A
        // record made from what is visible would miss the map and store it as closed.
        w->close();
        EXPECT_EQ(f.g.Settings->get(QStringLiteral("Settings"), QStringLiteral("MapOpen")),
                  QStringLiteral("True"))
            << moveOutside;
    }
}

// Stand-ins for the station web site window and the waiting list window,
// under their openers and forms; `whileBuilt` runs inside each building.
void RegisterSiteWindows(MDIForm1 &w, const std::function<void()> &whileBuilt = {})
{
    for (const auto &[opener, inside, outside] :
         {std::tuple{"OpenLiveWindow", "Form20", "Form45"},
          std::tuple{"OpenListManager", "vlListManager", "Form100"}}) {
        WindowKind k;
        k.opener = QLatin1String(opener);
        k.caption = QLatin1String(opener);
        k.insideForm = QLatin1String(inside);
        k.outsideForm = QLatin1String(outside);
        // Takes its own copy of whileBuilt, since the lambda runs at a later opening, when the
        // argument, by default a temporary, no longer exists.
        k.create = [whileBuilt] {
            // By default the function is empty, and calling an empty std::function throws.
            if (whileBuilt)
                whileBuilt();
            return new QLabel(QStringLiteral("site"));
        };
        w.opener().registerWindow(k);
    }
}

TEST(Reopen, TheLiveAndWaitingListWindowsComeBackWithTheOthers)
{
    MainWindowFixture f;
    f.setSetting("MyCall", QStringLiteral("K1ABC"));
    f.setSetting("OpenWindowsOnStart", QStringLiteral("True"));
    {
        auto w = f.makeWindow();
        RegisterSiteWindows(*w);
        f.start(*w);
        ASSERT_TRUE(w->opener().open(QStringLiteral("OpenLiveWindow")));
        ASSERT_TRUE(w->opener().open(QStringLiteral("OpenListManager")));
        ASSERT_TRUE(w->OpenMap());
        w->close();
    }
    for (const char *key : {"LiveOpen", "ListManagerOpen", "MapOpen"})
        EXPECT_EQ(f.g.Settings->get(QStringLiteral("Settings"), QLatin1String(key)),
                  QStringLiteral("True"))
            << key;

    Globals fresh;
    fresh.DataPath = f.g.DataPath;
    fresh.NoSplash = true;
    fresh.Settings = f.g.Settings;
    f.g = std::move(fresh);
    auto w = f.makeWindow();
    RegisterSiteWindows(*w);
    f.start(*w, 10);
    QStringList loaded = w->opener().loadedForms();
    // Sorted so that the order of opening does not matter here. The order is that of text, which
    // puts Form20 before Form8 and the lower-case name last.
    loaded.sort();
    EXPECT_EQ(loaded, (QStringList{"Form20", "Form8", "vlListManager"}));
}

// A window whose building lets the tick run (a dialog, a wait on a
// server) does not have the next recorded window opened under it.
TEST(Reopen, ATickWhileAWindowIsBuiltOpensNoOther)
{
    MainWindowFixture f;
    f.setSetting("MyCall", QStringLiteral("K1ABC"));
    f.setSetting("OpenWindowsOnStart", QStringLiteral("True"));
    f.setSetting("LiveOpen", QStringLiteral("True"));
    f.setSetting("ListManagerOpen", QStringLiteral("True"));
    auto w = f.makeWindow();
    QList<QStringList> openDuringBuild;
    // Runs while a window is being created, in the middle of the tick that opens it. It forces
    // another tick and then notes which forms are loaded at that moment.
    RegisterSiteWindows(*w, [&w, &openDuringBuild] {
        MainWindowFixture::tick(*w);
        openDuringBuild << w->opener().loadedForms();
    });
    f.start(*w, 10);
    QStringList loaded = w->opener().loadedForms();
    loaded.sort();
    EXPECT_EQ(loaded, (QStringList{"Form20", "vlListManager"}));
    // The first build sees no form loaded: the forced tick did not open the second window, and a
    // window still being built is not yet listed. The second build sees Form20 alone. Had the
    // forced tick opened the next window, its build would have run inside the first one.
    EXPECT_EQ(openDuringBuild, (QList<QStringList>{{}, {"Form20"}}));
}

// A spot manager still processing spots refuses to close: the exit records
// nothing and leaves every window open; once it is done the next exit
// records it with the others.
TEST(Reopen, ASpotManagerStillProcessingKeepsTheRecordAndTheWindows)
{
    MainWindowFixture f;
    f.setSetting("MyCall", QStringLiteral("K1ABC"));
    auto w = f.makeWindow();
    bool processing = true;
    struct Manager : QLabel
    {
        // Keeps a reference to the test's flag and not its value, so that changing processing
        // later changes how the open window answers a close.
        explicit Manager(const bool &busy) : QLabel(QStringLiteral("spots")), busy(busy) {}
        // A close event that is not accepted makes close() return false and leaves the widget
        // open.
        void closeEvent(QCloseEvent *event) override { event->setAccepted(!busy); }
        const bool &busy;
    };
    WindowKind manager =
        NamedWindowKind(QStringLiteral("OpenSpotManager"), QStringLiteral("DX Spot Manager"),
                        QStringLiteral("Form6"));
    manager.create = [&processing] { return new Manager(processing); };
    w->opener().registerWindow(manager);
    f.start(*w);
    ASSERT_TRUE(w->OpenMap());
    ASSERT_TRUE(w->opener().open(QStringLiteral("OpenSpotManager")));
    const auto stored = [&f](const char *key) {
        return f.g.Settings->get(QStringLiteral("Settings"), QLatin1String(key));
    };

    // The refusal of one child has to stop the exit of the whole main window, which stays visible.
    EXPECT_FALSE(w->close());
    EXPECT_TRUE(w->isVisible());
    QStringList loaded = w->opener().loadedForms();
    loaded.sort();
    // The map is still loaded as well, so the spot manager is given its say before another window
    // is closed.
    EXPECT_EQ(loaded, (QStringList{"Form6", "Form8"}));
    // The keys are still empty, not "False": the record is written only once the close goes
    // through. Written earlier, it would be out of date as soon as the operator went on working.
    for (const char *key : {"MapOpen", "SpotsOpen", "WebOpen"})
        EXPECT_TRUE(stored(key).isEmpty()) << key;

    // The second close takes the normal way: the windows go, and the record names both. WebOpen,
    // whose window was not open, is now written as "False".
    processing = false;
    EXPECT_TRUE(w->close());
    EXPECT_EQ(w->opener().loadedForms(), QStringList());
    EXPECT_EQ(stored("MapOpen"), QStringLiteral("True"));
    EXPECT_EQ(stored("SpotsOpen"), QStringLiteral("True"));
    EXPECT_EQ(stored("WebOpen"), QStringLiteral("False"));
}

TEST(Reopen, NoWindowsSwitchKeepsTheRecordedWindowsClosed)
{
    MainWindowFixture f;
    f.setSetting("MapOpen", QStringLiteral("True"));
    // Set in Globals before the start, since it is during the start that the recorded window would
    // be opened.
    f.g.NoWindows = true;
    auto w = f.makeWindow();
    f.start(*w, 8);
    EXPECT_TRUE(w->opener().loadedForms().isEmpty());
}

TEST(ReopenOrder, NotepadFirstThenTheTableOrderOneAtATime)
{
    // The braces set each flag to false, so only the four named below are asked for. They are
    // raised in another order than the one expected, which shows that the order comes from the
    // table.
    ReopenFlags flags{};
    flags[ReopenIndex("SpotsOpen")] = true;
    flags[ReopenIndex("MapOpen")] = true;
    flags[ReopenIndex("LogOpen")] = true;
    flags[ReopenIndex("ClockOpenOnStart")] = true;
    QString notepad = QStringLiteral("1|Y|2");
    QStringList order;
    QList<bool> pending;
    for (;;) {
        // Each call gives out one window and clears its mark in flags or notepad, which is what
        // brings the loop to its end: five windows, then Done. The 0 is the log preference, which
        // makes the log come back through OpenBasicLog.
        const ReopenChoice c = NextReopen(flags, notepad, 0, QStringLiteral("||"));
        if (c.kind == ReopenChoice::Kind::Done)
            break;
        order << c.opener;
        pending << c.setsLoadPending;
    }
    EXPECT_EQ(order, (QStringList{QStringLiteral("Form74"), QStringLiteral("OpenBasicLog"),
                                  QStringLiteral("OpenClock"), QStringLiteral("OpenMap"),
                                  QStringLiteral("OpenSpotManager")}));
    // Goes pair by pair with the order above: the log, the map and the spot manager set load
    // pending, while Form74 and the clock do not.
    EXPECT_EQ(pending, (QList<bool>{false, true, false, true, true}));
    // The Y in the middle marked the notepad as open. It is turned to N when Form74 is given out,
    // and the fields on either side stay as they were.
    EXPECT_EQ(notepad, QStringLiteral("1|N|2"));
}

TEST(ReopenOrder, RecordingMarksEveryFormOfAWindowButLeavesTheSpotManagerToTheCaller)
{
    // Form999 belongs to no entry and is passed over without harm to the others.
    const ReopenFlags flags =
        RecordOpenForms({QStringLiteral("Form85"), QStringLiteral("Form79"),
                         QStringLiteral("Form76"), QStringLiteral("Form999")});
    EXPECT_TRUE(flags[ReopenIndex("LogOpen")]);
    EXPECT_TRUE(flags[ReopenIndex("BandSpotterOpen")]);
    // Stays false here, although a close with the spot manager open does store SpotsOpen as
    // "True": that flag is added by the code that calls RecordOpenForms().
    EXPECT_FALSE(flags[ReopenIndex("SpotsOpen")]);
    EXPECT_FALSE(flags[ReopenIndex("MapOpen")]);
}

TEST(ReopenOrder, EitherModemWindowInsideOrOutsideIsReopenedByOpenRtty)
{
    // Each form is recorded by itself, so that every one of the four has to raise the shared flag
    // without help from another.
    for (const char *form : {"Form400", "Form104", "Form401", "Form402"})
        EXPECT_TRUE(RecordOpenForms({QString::fromLatin1(form)})[ReopenIndex("MMTTYOpenOnStart")])
            << form;
    EXPECT_EQ(QString::fromLatin1(ReopenEntries()[ReopenIndex("MMTTYOpenOnStart")].opener),
              QStringLiteral("OpenRTTY"));
}

// A window of its own without a stored place opens over the main window's
// client area, not over its menu bar.
TEST(Opener, ATopLevelWindowWithoutAPlaceOpensBelowTheMenuBar)
{
    MainWindowFixture f;
    auto w = f.makeWindow();
    f.start(*w, 0);
    w->setGeometry(40, 40, 1000, 700);
    WindowKind k;
    k.opener = QStringLiteral("OpenOwn");
    k.insideForm = QStringLiteral("Form97");
    // Makes the host a window of its own although no outside form is named; it is still found
    // under insideForm.
    k.topLevel = true;
    k.create = [] { return new QWidget; };
    w->opener().registerWindow(k);
    ASSERT_TRUE(w->opener().open(QStringLiteral("OpenOwn")));
    QWidget *host = w->opener().loadedForm(QStringLiteral("Form97"));
    ASSERT_TRUE(host);
    // The menu bar's rectangle is turned into screen coordinates, because the frame geometry of a
    // window of its own is measured on the screen.
    const QRect menu(w->menuBar()->mapToGlobal(QPoint(0, 0)), w->menuBar()->size());
    // QRect::bottom() is the last row inside the rectangle, so a greater top means that the frame
    // starts below the menu bar without covering any of it.
    EXPECT_GT(host->frameGeometry().top(), menu.bottom());
    EXPECT_GE(host->frameGeometry().left(), w->geometry().left());
    host->close();
}
