#include "spotmanagerfixture.h"

#include "main/core/rigwrite.h"
#include "main/spots/manager/spotmanagerdialogs.h"
#include "main/spots/manager/spotmanagerkeys.h"
#include "testsupport/doubleclick.h"

#include <QAction>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSet>
#include <QStatusBar>
#include <QTableView>
#include <QTest>
#include <QTextEdit>
#include <map>

// The spot manager's menus as the operator opens them: each item is found in
// the window's menu bar, its menu is opened first (its ticks and greyed
// states are due then) and the item is chosen there.

namespace {

// The menus of `bar`, their sub-menus too.
QList<QMenu *> BarMenus(const QMenuBar &bar)
{
    QList<QMenu *> menus;
    for (QAction *a : bar.actions())
        if (a->menu())
            menus << a->menu();
    for (int i = 0; i < menus.size(); ++i)
        for (QAction *a : menus.at(i)->actions())
            if (a->menu())
                menus << a->menu();
    return menus;
}

// The item of command `id` in the window's menus, after its menu opened.
QAction *OpenedItem(QWidget &window, int id)
{
    auto *bar = window.findChild<QMenuBar *>();
    if (!bar)
        return nullptr;
    for (QMenu *m : BarMenus(*bar))
        for (QAction *a : m->actions())
            if (!a->isSeparator() && a->data().toInt() == id) {
                emit m->aboutToShow();
                return a;
            }
    return nullptr;
}

} // namespace

// Stop Web Spots stops and resumes the web server by its own tick; Get Web
// Spots Now, a web source and the dupe rules' reload fetch again but leave
// the stop and its tick as they were.
TEST_F(Form6Test, StopWebSpotsKeepsItsTickUntilItIsGivenAgain)
{
    g.WebClusterEnable = true;
    Form6 &f = open();
    struct Road
    {
        const char *name;
        std::function<void()> go;
    };
    const std::vector<Road> roads = {
        {"Get Web Spots Now", [&] { OpenedItem(f, 1030)->trigger(); }},
        {"a web source", [&] { OpenedItem(f, 1052)->trigger(); }},
        {"the dupe rules' reload", [&] { emit f.dialogs().spotsReloadAsked(); }},
        {"Alt+S", [&] { f.keys().keyDown('S', 4); }},
    };
    for (const Road &r : roads) {
        SCOPED_TRACE(r.name);
        calls.clear();
        QAction *stop = OpenedItem(f, 1031);
        ASSERT_TRUE(stop);
        ASSERT_FALSE(stop->isChecked());
        stop->trigger();
        EXPECT_TRUE(OpenedItem(f, 1031)->isChecked());
        EXPECT_EQ(calls, QStringList{QStringLiteral("WebOperations(0)")});
        r.go();
        EXPECT_TRUE(OpenedItem(f, 1031)->isChecked()) << "the stop holds";
        EXPECT_FALSE(calls.contains(QStringLiteral("WebOperations(1)")));
        OpenedItem(f, 1031)->trigger();
        EXPECT_FALSE(OpenedItem(f, 1031)->isChecked());
        EXPECT_TRUE(calls.endsWith(QStringLiteral("WebOperations(1)"))) << "the next one resumes";
        EXPECT_FALSE(f.webStopped());
    }
}

// Every command the window's actions carry sits in its menu bar or its
// context menu, so what the window greys or ticks is what the operator sees.
TEST_F(Form6Test, EveryCommandSitsWhereTheOperatorSeesIt)
{
    Form6 &f = open();
    QSet<QAction *> shown;
    for (QMenu *m : BarMenus(*f.findChild<QMenuBar *>()))
        for (QAction *a : m->actions())
            shown.insert(a);
    QMenu *context = f.contextMenu();
    for (QAction *a : context->actions())
        shown.insert(a);
    delete context;
    int commands = 0;
    for (int id = 1000; id < 1300; ++id) {
        QAction *a = f.command(id);
        if (!a)
            continue;
        ++commands;
        EXPECT_TRUE(shown.contains(a)) << a->data().toInt() << " " << a->text().toStdString();
    }
    EXPECT_GT(commands, 80);
    // Tune History, greyed while it holds nothing, and open once it does.
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    f.RefreshSpotGrid();
    QAction *history = OpenedItem(f, 1029);
    ASSERT_TRUE(history && history->menu());
    EXPECT_FALSE(history->isEnabled());
    f.selectRow(0);
    f.TuneToSelectedSpot(false);
    EXPECT_TRUE(OpenedItem(f, 1029)->isEnabled());
    EXPECT_EQ(OpenedItem(f, 1029)->menu()->actions().size(), 1);
}

// Back to Previous Spot: the spot chosen last is tuned again, and the
// command waits for the next choice of a spot.
TEST_F(Form6Test, BackToPreviousSpotTunesTheChosenSpotAndWaits)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    addSpot(QStringLiteral("ZS6XY"), 702300, QStringLiteral("cq"));
    Form6 &f = open();
    WritableRig(g).lFrequency = 350000;
    WritableRig(g).sMode = QStringLiteral("LSB");
    QTableView *grid = f.grid();
    const int row = f.model()->findRow(QStringLiteral("dx"), QStringLiteral("ZS6XY"));
    const QRect cell = grid->visualRect(f.model()->index(row, 0));
    velorin::testing::DoubleClick(grid->viewport(), Qt::LeftButton, cell.center());
    ASSERT_EQ(calls.value(0), QStringLiteral("SetFrequencyDirect(702300)"));
    ASSERT_TRUE(OpenedItem(f, 1038)->isEnabled());
    calls.clear();
    OpenedItem(f, 1038)->trigger();
    EXPECT_EQ(calls.value(0), QStringLiteral("SetFrequencyDirect(702300)"));
    EXPECT_EQ(f.currentField(QStringLiteral("dx")), QStringLiteral("ZS6XY"));
    EXPECT_EQ(f.selectedSpot(), 0);
    EXPECT_FALSE(OpenedItem(f, 1038)->isEnabled());
    calls.clear();
    OpenedItem(f, 1038)->trigger(); // greyed: nothing is tuned
    EXPECT_TRUE(calls.isEmpty());
}

// Sunrise and sunset in the header are each station's own: nothing while its
// look-up is out, its times once the look-up answers, and an answer for a
// spot no longer chosen changes nothing.
TEST_F(Form6Test, TheHeadersSunTimesComeWithEachStationsLookUp)
{
    addSpot(QStringLiteral("OH2BH"), 1402500, QStringLiteral("cq"),
            {{QStringLiteral("dxcc"), QStringLiteral("Finland")}});
    addSpot(QStringLiteral("ZL1ABC"), 1402600, QStringLiteral("cq"),
            {{QStringLiteral("dxcc"), QStringLiteral("New Zealand")}});
    TestServices s = services();
    s.on.callbook.text = [](const QString &, const QString &) { return QString(); };
    std::map<QString, std::function<void(const QString &, const QString &)>> asked;
    s.on.callbook.sunTimesLater = [&](const QString &call,
                                      std::function<void(const QString &, const QString &)> done) {
        asked[call] = std::move(done);
    };
    g.ShowSunriseSunset = true;
    Form6 &f = open(s);
    auto *country = f.findChild<QLabel *>(QStringLiteral("CountryLabel"));
    const auto choose = [&](const char *call) {
        f.selectRow(f.model()->findRow(QStringLiteral("dx"), QLatin1String(call)));
        return country->text();
    };
    const QString finland = choose("OH2BH");
    EXPECT_TRUE(finland.startsWith(QLatin1String("Finland"))) << finland.toStdString();
    EXPECT_FALSE(finland.contains(QLatin1String("Rise"))) << "nothing while the look-up is out";
    asked.at(QStringLiteral("OH2BH"))(QStringLiteral("9:44"), QStringLiteral("15:14"));
    EXPECT_EQ(country->text(), finland + QStringLiteral("; Rise 9:44; Set 15:14"));

    const QString zealand = choose("ZL1ABC");
    asked.at(QStringLiteral("OH2BH"))(QStringLiteral("9:44"), QStringLiteral("15:14"));
    EXPECT_EQ(country->text(), zealand) << "another spot's answer";
    asked.at(QStringLiteral("ZL1ABC"))(QStringLiteral("5:58"), QStringLiteral("20:41"));
    EXPECT_EQ(country->text(), zealand + QStringLiteral("; Rise 5:58; Set 20:41"));
    // A station whose place is unknown: no times at all.
    choose("OH2BH");
    asked.at(QStringLiteral("OH2BH"))(QString(), QString());
    EXPECT_FALSE(country->text().contains(QLatin1String("Rise")));
}

// The last spot deleted while its look-up is out: the emptied header keeps
// its entity line empty when the sun times come.
TEST_F(Form6Test, SunTimesOfADeletedLastSpotLeaveTheEmptyHeaderEmpty)
{
    addSpot(QStringLiteral("OH2BH"), 1402500, QStringLiteral("cq"),
            {{QStringLiteral("dxcc"), QStringLiteral("Finland")}});
    TestServices s = services();
    s.on.callbook.text = [](const QString &, const QString &) { return QString(); };
    std::function<void(const QString &, const QString &)> sunTimes;
    s.on.callbook.sunTimesLater = [&](const QString &,
                                      std::function<void(const QString &, const QString &)> done) {
        sunTimes = std::move(done);
    };
    g.ShowSunriseSunset = true;
    Form6 &f = open(s);
    f.selectRow(0);
    auto *country = f.findChild<QLabel *>(QStringLiteral("CountryLabel"));
    auto *announce = f.findChild<QLabel *>(QStringLiteral("Announce"));
    ASSERT_TRUE(country && announce);
    ASSERT_TRUE(country->text().startsWith(QLatin1String("Finland")));
    ASSERT_TRUE(sunTimes);
    QTest::keyClick(f.grid(), Qt::Key_Delete);
    ASSERT_EQ(f.model()->rowCount(), 0);
    EXPECT_EQ(announce->text(), QStringLiteral("waiting for spots..."));
    EXPECT_EQ(country->text(), QString());
    sunTimes(QStringLiteral("9:44"), QStringLiteral("15:14"));
    EXPECT_EQ(country->text(), QString());
}

// The entity line's distance is the great circle map's, in whole miles, from
// the station's position as stored (its leading number).
TEST_F(Form6Test, TheEntityLinesDistanceIsTheMapsWholeMiles)
{
    addSpot(QStringLiteral("VK2ABC"), 1402500, QStringLiteral("cq"),
            {{QStringLiteral("dxcc"), QStringLiteral("Australia")},
             {QStringLiteral("latitude"), QStringLiteral("-33.9")},
             {QStringLiteral("longitude"), QStringLiteral("151.2")}});
    addSpot(QStringLiteral("W1AW"), 1402600, QStringLiteral("cq"));
    TestServices s = services();
    s.on.callbook.text = [](const QString &, const QString &) { return QString(); };
    Form6 &f = open(s);
    auto *country = f.findChild<QLabel *>(QStringLiteral("CountryLabel"));
    ASSERT_TRUE(country);
    const std::pair<const char *, const char *> homes[] = {{"40", "-75"}, {"40N", "-75 W"}};
    for (const auto &[lat, lon] : homes) {
        SCOPED_TRACE(lat);
        g.MyLatitude = QLatin1String(lat);
        g.MyLongitude = QLatin1String(lon);
        ASSERT_TRUE(f.selectRow(f.model()->findRow(QStringLiteral("dx"), QStringLiteral("W1AW"))));
        ASSERT_TRUE(
            f.selectRow(f.model()->findRow(QStringLiteral("dx"), QStringLiteral("VK2ABC"))));
        EXPECT_TRUE(country->text().contains(QLatin1String("  9872 mi  ")))
            << country->text().toStdString();
    }
}

// Inside the main window's area at the size it opens at (its default place,
// 9180 x 5640 twips), the entity line shows whole once sunrise and sunset
// come, and stays clear of the clock beside it.
TEST_F(Form6Test, TheEntityLineShowsWholeAtTheOpeningWidth)
{
    addSpot(QStringLiteral("UA3ABC"), 1402500, QStringLiteral("cq"),
            {{QStringLiteral("dxcc"), QStringLiteral("European Russia")},
             {QStringLiteral("latitude"), QStringLiteral("55.75")},
             {QStringLiteral("longitude"), QStringLiteral("37.62")}});
    TestServices s = services();
    s.on.callbook.text = [](const QString &, const QString &what) {
        const QHash<QString, QString> answers{{QStringLiteral("QuickPrefixContinent"), "EU"},
                                              {QStringLiteral("QuickPrefixCQZone"), "16"},
                                              {QStringLiteral("QuickPrefixITUZone"), "29"},
                                              {QStringLiteral("PrefixBearingToDX"), "34"}};
        return answers.value(what);
    };
    std::function<void(const QString &, const QString &)> sunTimes;
    s.on.callbook.sunTimesLater = [&](const QString &,
                                      std::function<void(const QString &, const QString &)> done) {
        sunTimes = std::move(done);
    };
    g.ShowSunriseSunset = true;
    g.KM = true;
    g.MyLatitude = QStringLiteral("-33.9");
    g.MyLongitude = QStringLiteral("151.2");
    QMdiArea area;
    area.resize(1200, 800);
    area.show();
    Form6 &f = open(s);
    QMdiSubWindow *frame = area.addSubWindow(&f);
    frame->resize(9180 / 15, 5640 / 15);
    frame->show();
    f.selectRow(f.model()->findRow(QStringLiteral("dx"), QStringLiteral("UA3ABC")));
    QCoreApplication::sendPostedEvents();
    // The look-up answers once the line without the times is shown.
    ASSERT_TRUE(sunTimes);
    sunTimes(QStringLiteral("10:55"), QStringLiteral("20:41"));
    QCoreApplication::sendPostedEvents();
    auto *country = f.findChild<QLabel *>(QStringLiteral("CountryLabel"));
    const QWidget *clock = f.findChild<QWidget *>(QStringLiteral("Label6"));
    ASSERT_TRUE(country && clock);
    ASSERT_TRUE(country->text().endsWith(QLatin1String("; Rise 10:55; Set 20:41")))
        << country->text().toStdString();
    EXPECT_GE(country->width(), country->sizeHint().width())
        << country->text().toStdString() << " in " << f.width() << ", clock at "
        << clock->geometry().left();
    EXPECT_LE(country->geometry().right(), clock->geometry().left())
        << country->text().toStdString();
}

// The three incoming-text panes are in Courier New 8.5 point and start with
// the word of their source.
TEST_F(Form6Test, TheIncomingPanesStartInTheirFontWithTheirWord)
{
    Form6 &f = open();
    const struct
    {
        const char *pane, *word;
    } cases[] = {{"TNCText", "Packet"}, {"TelnetText", "Telnet"}, {"WebText", "Internet"}};
    for (const auto &c : cases) {
        const auto *pane = f.findChild<QTextEdit *>(QLatin1String(c.pane));
        ASSERT_TRUE(pane) << c.pane;
        EXPECT_EQ(pane->font().family(), QStringLiteral("Courier New")) << c.pane;
        EXPECT_EQ(pane->font().pointSizeF(), 8.5) << c.pane;
        EXPECT_EQ(pane->toPlainText(), QLatin1String(c.word)) << c.pane;
    }
}

// The words of the header strip are in Arial, in every colour scheme; the
// second scheme makes the headline bold, the first plain again.
TEST_F(Form6Test, TheHeaderStripsWordsAreInArial)
{
    Form6 &f = open();
    for (const auto &[command, bold] : {std::pair{1070, true}, std::pair{1068, false}}) {
        OpenedItem(f, command)->trigger();
        for (const char *name :
             {"Announce", "Announce1", "CountryLabel", "elapsed", "Label1", "Label5"}) {
            const auto *l = f.findChild<QLabel *>(QLatin1String(name));
            ASSERT_TRUE(l) << name;
            EXPECT_EQ(l->font().family(), QStringLiteral("Arial")) << name << " " << command;
        }
        EXPECT_EQ(f.findChild<QLabel *>(QStringLiteral("Announce"))->font().bold(), bold)
            << command;
    }
}

// The clock takes the colour the header strip holds behind its picture:
// black for the grey picture of the second scheme, white for the pale one of
// the fourth; on black it shows yellow.
TEST_F(Form6Test, TheClockTakesTheColourBehindTheStripsPicture)
{
    Form6 &f = open();
    const struct
    {
        int command;
        QColor behind;
    } cases[] = {{1068, Qt::black}, {1070, Qt::black}, {1069, Qt::white}, {1071, Qt::white}};
    for (const auto &c : cases) {
        OpenedItem(f, c.command)->trigger();
        auto *clock = f.findChild<QWidget *>(QStringLiteral("Label6"));
        ASSERT_TRUE(clock);
        const QImage face = clock->grab().toImage();
        EXPECT_EQ(face.pixelColor(2, 2), c.behind) << c.command;
    }
}

// The caption names the web source in use by its page: the old HF page of
// another web-cluster site is "Old DX Summit", not a custom source.
TEST_F(Form6Test, TheCaptionNamesTheOldHfPageAsItsSource)
{
    g.AutoWebUpdate = true;
    g.SpotManager.chooseWebCluster(QStringLiteral("http://www.dxcluster.example/dxs/hfdx25.html?"));
    Form6 &f = open();
    EXPECT_TRUE(f.windowTitle().endsWith(QStringLiteral("Spot Source: Old DX Summit)")))
        << f.windowTitle().toStdString();
    OpenedItem(f, 1049)->trigger(); // HF
    EXPECT_TRUE(f.windowTitle().endsWith(QStringLiteral("Spot Source: HF)")))
        << f.windowTitle().toStdString();
    // A custom address without a list number is named "Custom", also when a
    // number follows a blank at its fifth character.
    g.WebClusterURLCustom = QStringLiteral("dxc: 2");
    OpenedItem(f, 1061)->trigger();
    EXPECT_EQ(g.SpotManager.WebClusterURL(), QStringLiteral("dxc: 2"));
    EXPECT_TRUE(f.windowTitle().endsWith(QStringLiteral("Spot Source: Custom)")))
        << f.windowTitle().toStdString();
}

// The swap's tick counts the stored arrangement by its number, so a "1"
// written with a fraction shows ticked as "1" does.
TEST_F(Form6Test, SwapHeaderLabelsIsTickedForAStoredOneWhateverItsForm)
{
    const struct
    {
        const char *stored;
        bool ticked;
    } cases[] = {{"1", true}, {"1.0", true}, {"0", false}, {"0.0", false}, {"", false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        g.Settings->save(QStringLiteral("Settings"), QStringLiteral("Reverse"),
                         QLatin1String(c.stored));
        Form6 &f = open();
        QAction *swap = OpenedItem(f, 1072);
        ASSERT_TRUE(swap);
        EXPECT_EQ(swap->isChecked(), c.ticked);
        delete w.data();
    }
}

// Swap Header Labels changes which of the two the header strip shows first:
// as stored at first ("0") the spot's age leads and the bearings follow it;
// swapped, the bearings lead and the age follows. The reciprocal bearing
// stays right behind the bearing either way, and a window opened with the
// swap stored starts swapped.
TEST_F(Form6Test, SwapHeaderLabelsSwapsTheAgeAndTheBearingsOnTheStrip)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    const auto arrangement = [](Form6 &f) {
        f.layout()->activate();
        for (QLayout *l : f.findChildren<QLayout *>())
            l->activate();
        const auto x = [&f](const char *name) {
            const auto *l = f.findChild<QLabel *>(QLatin1String(name));
            return l ? l->mapTo(&f, QPoint(0, 0)).x() : -1;
        };
        const auto *bearing = f.findChild<QLabel *>(QStringLiteral("Label1"));
        const int afterBearing = bearing ? bearing->mapTo(&f, QPoint(bearing->width(), 0)).x() : -1;
        EXPECT_EQ(x("Label5"), afterBearing) << "the reciprocal right behind the bearing";
        const auto bottom = [&f](const char *name) {
            const auto *l = f.findChild<QLabel *>(QLatin1String(name));
            return l ? l->mapTo(&f, QPoint(0, l->height())).y() : -1;
        };
        EXPECT_EQ(bottom("Label5"), bottom("Label1")) << "their bottom edges aligned";
        return x("elapsed") < x("Label1") ? QStringLiteral("age first")
                                          : QStringLiteral("bearings first");
    };
    {
        Form6 &f = open();
        f.resize(900, 600);
        f.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        f.selectRow(0);
        EXPECT_EQ(arrangement(f), QStringLiteral("age first"));
        QAction *swap = OpenedItem(f, 1072);
        ASSERT_TRUE(swap);
        swap->trigger();
        EXPECT_EQ(arrangement(f), QStringLiteral("bearings first"));
        OpenedItem(f, 1072)->trigger();
        EXPECT_EQ(arrangement(f), QStringLiteral("age first"));
        OpenedItem(f, 1072)->trigger();
        EXPECT_TRUE(f.close());
    }
    EXPECT_TRUE(QTest::qWaitFor([this] { return !w; }));
    Form6 &again = open();
    again.resize(900, 600);
    again.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&again));
    EXPECT_EQ(arrangement(again), QStringLiteral("bearings first"));
}

// The middle button's press moves the grid to no other spot: the spot the
// commands act on and 1038 goes back to stay the one chosen before.
TEST_F(Form6Test, TheMiddleButtonMovesTheGridToNoOtherSpot)
{
    addSpot(QStringLiteral("ZS6XY"), 702300, QStringLiteral("cq"));
    addSpot(QStringLiteral("VK9AA"), 1402500, QStringLiteral("up"));
    Form6 &f = open();
    QTableView *grid = f.grid();
    ASSERT_EQ(f.model()->rowCount(), 2);
    grid->setCurrentIndex(f.model()->index(0, 0));
    const QString chosen = f.currentField(QStringLiteral("dx"));
    const QRect other = grid->visualRect(f.model()->index(1, 0));
    velorin::testing::DoubleClick(grid->viewport(), Qt::MiddleButton, other.center());
    EXPECT_EQ(grid->currentIndex().row(), 0);
    EXPECT_EQ(f.currentField(QStringLiteral("dx")), chosen);
    // The left and the right buttons still move to their row.
    for (const auto &[button, row] :
         {std::pair{Qt::LeftButton, 1}, std::pair{Qt::RightButton, 0}}) {
        QTest::mouseClick(grid->viewport(), button, {},
                          grid->visualRect(f.model()->index(row, 0)).center());
        if (QMenu *menu = QApplication::activePopupWidget()
                              ? qobject_cast<QMenu *>(QApplication::activePopupWidget())
                              : nullptr)
            menu->close();
        EXPECT_EQ(grid->currentIndex().row(), row) << int(button);
    }
}

// Only the left button's double click tunes a spot: a double click of the
// middle button (the wheel) leaves the radio where it is.
TEST_F(Form6Test, OnlyTheLeftButtonsDoubleClickTunesASpot)
{
    addSpot(QStringLiteral("ZS6XY"), 702300, QStringLiteral("cq"));
    Form6 &f = open();
    WritableRig(g).lFrequency = 350000;
    WritableRig(g).sMode = QStringLiteral("LSB");
    QTableView *grid = f.grid();
    const QRect cell = grid->visualRect(f.model()->index(0, 0));
    for (const auto &[button, tunes] :
         {std::pair{Qt::MiddleButton, false}, std::pair{Qt::LeftButton, true}}) {
        calls.clear();
        velorin::testing::DoubleClick(grid->viewport(), button, cell.center());
        EXPECT_EQ(calls.contains(QStringLiteral("SetFrequencyDirect(702300)")), tunes) << button;
    }
}

// A press of the middle button (or a side one) on another spot moves nothing:
// with AutoTune on, a row change there would tune the radio to a spot never
// picked.
TEST_F(Form6Test, AMiddlePressOnAnotherSpotLeavesTheRowAndTheRadio)
{
    addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    addSpot(QStringLiteral("ZS6XY"), 702300, QStringLiteral("cq"));
    g.SpotManager.setAutoTune(true);
    Form6 &f = open();
    f.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    QTableView *grid = f.grid();
    const auto at = [&f, grid](const char *call) {
        const int row = f.model()->findRow(QStringLiteral("dx"), QLatin1String(call));
        return grid->visualRect(f.model()->index(row, 0)).center();
    };
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at("JA1ABC"));
    ASSERT_EQ(f.currentField(QStringLiteral("dx")), QStringLiteral("JA1ABC"));
    for (const Qt::MouseButton other : {Qt::MiddleButton, Qt::BackButton, Qt::ForwardButton}) {
        calls.clear();
        velorin::testing::DoubleClick(grid->viewport(), other, at("ZS6XY"));
        EXPECT_EQ(f.currentField(QStringLiteral("dx")), QStringLiteral("JA1ABC")) << other;
        EXPECT_FALSE(calls.contains(QStringLiteral("SetFrequencyDirect(702300)")))
            << other << " " << calls.join(QLatin1Char('|')).toStdString();
    }
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at("ZS6XY"));
    EXPECT_EQ(f.currentField(QStringLiteral("dx")), QStringLiteral("ZS6XY"));
    EXPECT_TRUE(calls.contains(QStringLiteral("SetFrequencyDirect(702300)")))
        << calls.join(QLatin1Char('|')).toStdString();
}
