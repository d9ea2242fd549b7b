#include "main/canvas/canvascontrol.h"
#include "main/core/rigwrite.h"
#include "main/core/settingsstore.h"
#include "main/logbook/databaseprep.h"
#include "main/spots/map/detailmap.h"
#include "main/spots/map/tests/mapfixture.h"
#include "testsupport/accessiblemenus.h"
#include "testsupport/escapemenu.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QFileInfo>
#include <QLabel>
#include <QMainWindow>
#include <QMenu>
#include <QScrollBar>
#include <QTest>
#include <QToolBar>

using namespace velorin;
using namespace velorin::radio::map;
using velorin::testing::MapFixture;

namespace {

QColor PixelAt(const Form8 &f, const QString &surface, QPointF p)
{
    return f.Pic1->bitmap(surface).pixelColor(int(p.x()), int(p.y()));
}

} // namespace

TEST_F(MapFixture, FirstOpeningDrawsAndCachesTheSecondReadsNoCoastline)
{
    {
        auto f = open();
        EXPECT_EQ(f->coastlineReads(), 1);
        EXPECT_TRUE(QFileInfo(f->cachePath()).isFile());
        EXPECT_FALSE(g.Map.drawNewMap());
        EXPECT_EQ(f->Pic1->CanvasWidth(), 440);
        EXPECT_TRUE(messages.isEmpty());
        if (qEnvironmentVariableIsSet("VELORIN_MAP_SHOT"))
            f->Pic1->RenderImage().save(qEnvironmentVariable("VELORIN_MAP_SHOT"));
    }
    auto again = open();
    EXPECT_EQ(again->coastlineReads(), 0);
    EXPECT_FALSE(again->Pic1->bitmap(QStringLiteral("bmpRaw")).isNull());
}

TEST_F(MapFixture, AnUnreadableCacheOrOneOfAnotherSizeIsRedrawn)
{
    open();
    dir.writeFile(QStringLiteral("BMPs/circlemap.bmp"), "not a bitmap");
    EXPECT_EQ(open()->coastlineReads(), 1);
    EXPECT_FALSE(g.Map.drawNewMap());
    g.Map.setScale(120); // the cache is of scale 100
    EXPECT_EQ(open()->coastlineReads(), 1);
    EXPECT_EQ(open()->coastlineReads(), 0);
}

TEST_F(MapFixture, AMissingCoastlineFileIsReportedAndTheWindowStaysUsable)
{
    QFile::remove(dir.file(QStringLiteral("Maps/MAPPER.PNT")));
    auto f = open();
    ASSERT_EQ(messages.size(), 1);
    EXPECT_EQ(messages[0], QStringLiteral("Can't find ") + dir.path() + "/Maps/MAPPER.PNT");
    EXPECT_TRUE(g.Map.drawNewMap());
    f->execute(1026);
    f->canvasMouse(0, 0, 5, 5);
}

// A redraw that finds no coastline file leaves the canvas blank, not the
// map drawn before it (one of another centre after New Map) nor its pins.
TEST_F(MapFixture, ARedrawWithoutTheCoastlineFileLeavesTheCanvasBlank)
{
    addSpot("K1ABC", 1402500, 42, -71);
    const auto blank = [](const QImage &image) {
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if ((image.pixel(x, y) & 0xffffff) != 0xffffff)
                    return false;
        return true;
    };
    const struct
    {
        const char *road;
        std::function<QAction *(Form8 &)> action;
    } roads[] = {
        {"Home", [](Form8 &f) { return f.command(1029); }},
        {"Grayline", [](Form8 &f) { return f.command(1033); }},
        {"Go Home", [](Form8 &f) { return f.item("coMapHome"); }},
        {"New Map",
         [](Form8 &f) {
             f.canvasMouse(0, 0, 214, 212);
             return f.item("puMapRedraw");
         }},
    };
    for (const auto &r : roads) {
        SCOPED_TRACE(r.road);
        const QString mapper = dir.file(QStringLiteral("Maps/MAPPER.PNT"));
        if (!QFileInfo::exists(mapper)) {
            ASSERT_TRUE(QFile::copy(QStringLiteral(VELORIN_SHIPPED_MAPS "/MAPPER.PNT"), mapper));
        }
        g.Map.askRedraw();
        auto f = open();
        ASSERT_FALSE(blank(f->Pic1->bitmap(QString())));
        ASSERT_EQ(f->Pic1->ObjectCount(), 1);
        ASSERT_TRUE(QFile::remove(mapper));
        messages.clear();
        r.action(*f)->trigger();
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0], QStringLiteral("Can't find ") + dir.path() + "/Maps/MAPPER.PNT");
        EXPECT_TRUE(blank(f->Pic1->bitmap(QString())));
        EXPECT_EQ(f->Pic1->ObjectCount(), 0);
    }
}

TEST_F(MapFixture, ATruncatedCoastlineFileDrawsWhatItHolds)
{
    QFile file(dir.file(QStringLiteral("Maps/MAPPER.PNT")));
    ASSERT_TRUE(file.open(QIODevice::ReadWrite));
    file.resize(6 * 2000 + 3);
    file.close();
    auto f = open();
    EXPECT_EQ(f->coastlineReads(), 1);
    EXPECT_TRUE(messages.isEmpty());
    EXPECT_FALSE(g.Map.drawNewMap());
}

// A coastline file that holds no usable record is told, and no blank base
// map takes its place in the cache: the next opening reads the file again.
TEST_F(MapFixture, ACoastlineFileWithoutPointsIsToldAndNotCached)
{
    const QString mapper = dir.file(QStringLiteral("Maps/MAPPER.PNT"));
    // Empty; one record whose line code is out of range, and a part record.
    for (const QByteArray &bytes : {QByteArray(), QByteArray("\xE9\x80\x00\x00\x00\x00\x01", 7)}) {
        SCOPED_TRACE(bytes.toHex().toStdString());
        QFile::remove(dir.file(QStringLiteral("BMPs/circlemap.bmp")));
        QFile file(mapper);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes);
        file.close();
        g.Map.askRedraw();
        messages.clear();
        auto f = open();
        EXPECT_EQ(f->coastlineReads(), 1);
        ASSERT_EQ(messages.size(), 1);
        EXPECT_EQ(messages[0], "Can't read " + mapper + ": the file holds no coastline points.");
        EXPECT_FALSE(QFileInfo::exists(f->cachePath()));
        EXPECT_TRUE(g.Map.drawNewMap());
    }
}

TEST_F(MapFixture, BadStationSettingsAndScaleAreSkipped)
{
    g.MyLatitude = QStringLiteral("52,5");
    g.MyLongitude = QStringLiteral("-1,25");
    g.Map.setScale(9000);
    auto f = open();
    EXPECT_DOUBLE_EQ(f->geometry().homeLat, 52.5);
    EXPECT_DOUBLE_EQ(f->geometry().homeLon, -1.25);
    EXPECT_EQ(f->geometry().scale, 100);
    g.MyLatitude = QStringLiteral("north");
    g.MyLongitude = QStringLiteral("500");
    g.Map.askRedraw();
    auto other = open();
    EXPECT_DOUBLE_EQ(other->geometry().homeLat, 0);
    EXPECT_DOUBLE_EQ(other->geometry().homeLon, 0);
}

// The pins' folder choice as stored: a value that is no Boolean is told and
// read as all spots; the others open without a word.
TEST_F(MapFixture, TheStoredFolderChoiceIsReadAndABadOneIsTold)
{
    const struct
    {
        const char *stored;
        bool selectedOnly;
        bool told;
    } cases[] = {{"True", true, false},
                 {"false", false, false},
                 {"-1", true, false},
                 {"0", false, false},
                 {"folder", false, true}};
    g.Settings = std::make_shared<SettingsStore>(dir.file(QStringLiteral("Velorin.ini")),
                                                 platform::DataProtection::Backend::KeyFileOnly);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        messages.clear();
        g.Settings->save(QStringLiteral("Settings"), QStringLiteral("DXSMSelectedFolder"),
                         QString::fromLatin1(c.stored));
        auto f = open();
        EXPECT_EQ(f->command(1045)->isChecked(), c.selectedOnly);
        EXPECT_EQ(f->command(1044)->isChecked(), !c.selectedOnly);
        EXPECT_EQ(messages.contains(QStringLiteral("Map error Type mismatch at ")), c.told)
            << messages.join('|').toStdString();
    }
}

TEST_F(MapFixture, PinsOfTheNewestSpots)
{
    for (int i = 0; i < 40; ++i)
        addSpot(QStringLiteral("DL%1ABC").arg(i), 1402500 + i, 50 + i % 5, 10);
    addSpot(QStringLiteral("NOPOS"), 1402600, QVariant(), QVariant());
    // The walk stops once more than the maximum are taken; the operator's
    // maximum stands as set, also 0 or below.
    const std::pair<qint16, int> maxima[] = {{3, 4}, {0, 1}, {-1, 0}};
    for (const auto &[maximum, pins] : maxima) {
        SCOPED_TRACE(maximum);
        g.NumberMapPins = maximum;
        EXPECT_EQ(open()->Pic1->ObjectCount(), pins);
    }
    g.NumberMapPins = 25;
    auto f = open();
    EXPECT_EQ(f->Pic1->ObjectCount(), 26);
    // The newest first: DL39ABC is Ball1, DL14ABC the last one.
    EXPECT_EQ(f->tooltipOf("Ball1"), "DL39ABC on 14.025.39 at 1234 UTC");
    EXPECT_EQ(f->tooltipOf("Ball26"), "DL14ABC on 14.025.14 at 1234 UTC");
    EXPECT_EQ(f->Pic1->GetObjectAttribString("Ball1", "FillColor"), "RGB(240,240,240)");
    EXPECT_EQ(f->Pic1->ObjectKind(1), canvas::KindCircle);
}

TEST_F(MapFixture, PinColoursStylesFoldersAndIgnoredRanges)
{
    addSpot("K1ABC", 1402500, 42, -71, 0x0000FF);                 // red
    addSpot("K2ABC", 1402500, 41, -74, 0x00FF00, "Inbox", 20, 1); // green square
    addSpot("K3ABC", 1012000, 39, -77);                           // in the ignored segment
    addSpot("K4ABC", 1402500, 38, -78, 0, "Band Edges");          // not under the Inbox
    auto f = open();
    ASSERT_EQ(f->Pic1->ObjectCount(), 2);
    EXPECT_EQ(f->tooltipOf("Ball1"), "K2ABC on 14.025.00 at 1234 UTC");
    EXPECT_EQ(f->Pic1->ObjectKind(1), canvas::KindRectangle);
    EXPECT_EQ(f->Pic1->ObjectWidth(1), 10);
    EXPECT_EQ(f->Pic1->GetObjectAttribString("Ball1", "FillColor"), "RGB(0,255,0)");
    EXPECT_EQ(f->Pic1->GetObjectAttribString("Ball2", "FillColor"), "RGB(255,0,0)");
    EXPECT_EQ(f->Pic1->ObjectWidth(2), 12);
    // The pin's own colour stands in the composite at its place.
    const QImage shown = f->Pic1->bitmap(QStringLiteral("bmpComposite"));
    EXPECT_EQ(shown.pixelColor(f->Pic1->ObjectLeft(2) + 6, f->Pic1->ObjectTop(2) + 6),
              QColor(255, 0, 0));
}

TEST_F(MapFixture, TheBandFilterNarrowsThePins)
{
    {
        // The tool bar's pop-up menus, as assistive tools find them.
        auto map = open();
        EXPECT_TRUE(velorin::testing::IsNamedToolBarMenu(map.get(), "PopupBand1",
                                                         QStringLiteral("Band Filter")));
        EXPECT_TRUE(
            velorin::testing::IsNamedToolBarMenu(map.get(), "puView", QStringLiteral("View")));
    }
    addSpot("W1AW", 702500, 41, -72, 0, "Inbox", 40);
    addSpot("W2AW", 1402500, 41, -72, 0, "Inbox", 20);
    addSpot("W3AW", 14420000, 41, -72, 0, "Inbox", 2);
    addSpot("W4AW", 22310000, 41, -72, 0, "Inbox", 1);
    addSpot("W5AW", 43210000, 41, -72, 0, "Inbox", 1); // 70 cm also carries band 1
    auto f = open();
    EXPECT_EQ(f->Pic1->ObjectCount(), 5);
    filter.update([](SpotQuickFilter &q) {
        q.engaged = true;
        q.currentBand = true;
    });
    f->execute(1026);
    ASSERT_EQ(f->Pic1->ObjectCount(), 1);
    EXPECT_TRUE(f->tooltipOf("Ball1").startsWith("W2AW on 14.025.00"));
    // A band text without a number: the chosen bands, 1.25 m among them.
    WritableRig(g).sBand = QStringLiteral("UNK");
    // The spot manager changes its filter: the map follows on the next turn.
    filter.update([](SpotQuickFilter &q) {
        q.bands.fill(false);
        q.bands[12] = true;
        q.bands[3] = true;
    });
    QCoreApplication::processEvents();
    ASSERT_EQ(f->Pic1->ObjectCount(), 2);
    EXPECT_TRUE(f->tooltipOf("Ball1").startsWith("W4AW on 223.100.00"));
    EXPECT_TRUE(f->tooltipOf("Ball2").startsWith("W1AW on 7.025.00"));
    EXPECT_TRUE(f->item("DX125")->isChecked());
    EXPECT_TRUE(f->item("DX40")->isChecked());
    EXPECT_FALSE(f->item("DX20")->isChecked());
}

TEST_F(MapFixture, AClickOnAPinTunesToThatSpotAndSelectsIt)
{
    addSpot("O'BRIEN", 1402500, 45, -60);
    addSpot("O'BRIEN", 701000, 10, -60); // the same call, newer, elsewhere
    auto f = open();
    ASSERT_EQ(f->Pic1->ObjectCount(), 2);
    const int index = f->markerIndexByLabel("O'BRIEN on 14.025.00 at 1234 UTC");
    ASSERT_GT(index, 0);
    const int x = f->Pic1->ObjectLeft(index) + 6;
    const int y = f->Pic1->ObjectTop(index) + 6;
    f->canvasMouse(0, 0, x, y);
    EXPECT_EQ(f->Pic1->toolTip(), "O'BRIEN on 14.025.00 at 1234 UTC");
    f->canvasMouse(1, canvas::Pic::KeyLeft, x, y);
    EXPECT_EQ(g.Rig().lPendingFrequency, 1402500);
    EXPECT_EQ(g.SpotList->takeSpotToSelect().call, "O'BRIEN");
    EXPECT_EQ(g.focus().call(), "O'BRIEN");
    EXPECT_EQ(g.focus().bearingDegrees(), f->geometry().pointBearing(x, y));
}

TEST_F(MapFixture, TheGreyLineShownIsOfNowUntilTheMapIsRedrawn)
{
    g.Map.setShowGrayline(true);
    auto f = open();
    f->clock = [] { return QDateTime(QDate(2026, 6, 21), QTime(12, 0)); };
    f->execute(1026);
    const QImage noon = f->Pic1->bitmap(QStringLiteral("bmpGrayLineFilled"));
    ASSERT_FALSE(noon.isNull());
    // Spots Settings unticks the grey line while the map is open: the map
    // keeps its layer until it is redrawn, and the layer keeps moving.
    g.Map.setShowGrayline(false);
    f->clock = [] { return QDateTime(QDate(2026, 6, 21), QTime(0, 30)); };
    f->execute(1026);
    EXPECT_NE(f->Pic1->bitmap(QStringLiteral("bmpGrayLineFilled")), noon);
    f->execute(1029); // Home redraws: the switch takes the setting
    f->execute(1026);
    const QImage shown = f->Pic1->bitmap(QStringLiteral("bmpComposite"));
    EXPECT_EQ(shown, f->Pic1->bitmap(QStringLiteral("bmpRaw")));
}

TEST_F(MapFixture, PointerReadout)
{
    auto f = open();
    // The numbers carry their units: miles or km as the operator's units say.
    f->canvasMouse(0, 0, 220, 212);
    EXPECT_EQ(f->panelText(1), "0 mi");
    EXPECT_EQ(f->panelText(2), u"270\u00B0");
    f->canvasMouse(0, 0, 220, 100);
    EXPECT_EQ(f->panelText(1), QString::number(int(112 * 25 / 0.32)) + " mi");
    EXPECT_EQ(f->panelText(2), u"0\u00B0");
    g.KM = true;
    f->canvasMouse(0, 0, 220, 100);
    EXPECT_EQ(f->panelText(1), QString::number(int(int(112 * 25 / 0.32) * 1.61)) + " km");
    f->canvasMouse(0, 0, 2, 2);
    EXPECT_EQ(f->panelText(1), "Launch");
    EXPECT_EQ(f->panelText(2), "Lost");
}

TEST_F(MapFixture, OpensShowingTheWholeMapWithoutAScrollBar)
{
    auto f = open();
    f->show();
    QCoreApplication::processEvents();
    auto *pic = f->findChild<canvas::Pic *>(QStringLiteral("Pic1"));
    ASSERT_TRUE(pic);
    EXPECT_FALSE(pic->horizontalScrollBar()->isVisible());
    EXPECT_FALSE(pic->verticalScrollBar()->isVisible());
    EXPECT_GE(pic->viewport()->width(), f->geometry().canvasSize());
    EXPECT_GE(pic->viewport()->height(), f->geometry().canvasSize());
}

TEST_F(MapFixture, AClickOnEmptyMapDrawsTheBearingLineOnly)
{
    auto f = open();
    g.focus().setCall("KEEP");
    f->canvasMouse(1, canvas::Pic::KeyLeft, 300, 212);
    EXPECT_EQ(g.focus().bearingDegrees(), 90);
    EXPECT_EQ(g.focus().call(), "KEEP");
    EXPECT_EQ(PixelAt(*f, "bmpDevice", QPointF(260, 212)), QColor(255, 0, 0));
    EXPECT_NE(PixelAt(*f, "bmpComposite", QPointF(260, 212)), QColor(255, 0, 0));
}

TEST_F(MapFixture, RotorGoDxStopAndReports)
{
    auto f = open();
    g.focus().setExactBearing(271.6);
    f->execute(1022);
    ASSERT_EQ(turns.size(), 1);
    EXPECT_EQ(turns[0], std::make_pair(1, 272));
    EXPECT_EQ(f->rotorTarget(), 272);
    EXPECT_EQ(f->panelText(5), "Rotor 1 OK");
    EXPECT_TRUE(f->rotorPictureReady());
    f->execute(1023);
    EXPECT_EQ(stops, QList<int>{1});
    // A reported position moves only the needles.
    g.Antennas.useRxAntenna(g.Antennas.rotorNumber(), 20, g.Antennas.rxAntennaDescription());
    f->cmnTavrix_RotorPosition(350);
    EXPECT_EQ(turns.size(), 1);
    EXPECT_EQ(f->shownHeading(), 10);
    EXPECT_DOUBLE_EQ(f->Pic1->GaugeValue("gauMeter"), 25);
    EXPECT_DOUBLE_EQ(f->Pic1->GaugeValue("gaumeter1"), 355);
    // 5 CW from the rotor's 272 with offset 20: true 297, sent 277.
    f->execute(1036);
    ASSERT_EQ(turns.size(), 2);
    EXPECT_EQ(turns[1].second, 277);
    g.focus().setExactBearing(270);
    f->execute(1035); // long path: 450 comes back to 90 - offset
    EXPECT_EQ(turns.last().second, 70);
}

// Drawing the base map and composing its layers (grey line, spot pins)
// show the busy pointer, and leave the normal one.
TEST_F(MapFixture, RedrawingTheMapShowsTheBusyPointer)
{
    auto f = open();
    QList<bool> busy;
    const QObject watch; // ends the connection before `busy` goes
    QObject::connect(f->Pic1, &canvas::Pic::Repaint, &watch, [&busy] {
        busy << (QApplication::overrideCursor() &&
                 QApplication::overrideCursor()->shape() == Qt::WaitCursor);
    });
    f->ToggleGrayLine();
    f->ToggleGrayLine();
    ASSERT_FALSE(busy.isEmpty());
    EXPECT_FALSE(busy.contains(false));
    EXPECT_FALSE(QApplication::overrideCursor());
}

// The needles are set up from the sixteen-field text and point from the
// map centre to the compass bearing of their value: up for 0, right for 90.
TEST_F(MapFixture, RotorNeedlesPointToTheirBearings)
{
    auto f = open();
    const MapGeometry &geo = f->geometry();
    for (const int heading : {0, 90, 180, 270}) {
        f->cmnTavrix_RotorPosition(heading);
        const QImage image = f->Pic1->RenderImage();
        const double half = (f->Pic1->GaugeValue("gauMeter") - heading);
        for (const double bearing : {heading + half, heading - half}) {
            // Three quarters of the way out along the bearing, whatever the map draws there.
            const double length = 0.75 * (geo.radius - 5);
            const double rad = qDegreesToRadians(bearing);
            const QPoint p(qRound(geo.centreX + std::sin(rad) * length),
                           qRound(geo.centreY - std::cos(rad) * length));
            bool yellow = false;
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy)
                    yellow = yellow || image.pixelColor(p + QPoint(dx, dy)) == QColor(255, 255, 0);
            EXPECT_TRUE(yellow) << "heading " << heading << ", needle at " << bearing;
        }
    }
}

TEST_F(MapFixture, NoRotorDisablesTheRotorTools)
{
    g.Antennas.dropRotor();
    auto f = open();
    EXPECT_EQ(f->panelText(5), "No Rotor");
    EXPECT_FALSE(f->rotorPictureReady());
    EXPECT_FALSE(f->command(1022)->isEnabled());
    EXPECT_FALSE(f->Pic1->GaugeExists("gauMeter"));
    f->execute(1022);
    EXPECT_TRUE(turns.isEmpty());
    // The rotor keys are unavailable with the tools.
    g.focus().setExactBearing(45);
    for (Qt::Key key : {Qt::Key_G, Qt::Key_S, Qt::Key_O})
        QTest::keyClick(f.get(), key, Qt::AltModifier);
    EXPECT_TRUE(turns.isEmpty());
    EXPECT_TRUE(stops.isEmpty());
    EXPECT_FALSE(f->puRotor->isVisible());
}

// While the zoomed still is held the rotor keys leave the rotor and its
// target alone: the needles shown after the zoom are the rotor's.
// An Alt letter that runs an item of the View menu goes down in the menu
// and comes up in the map once the menu has gone: it runs the item alone,
// not the map's key of the same letter (a turn or a stop of the rotor).
TEST_F(MapFixture, AnAltLetterChosenInTheViewMenuIsNoKeyOfTheMap)
{
    auto f = open();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    QApplication::setActiveWindow(f.get());
    g.focus().setExactBearing(135);
    const struct
    {
        Qt::Key key;
        int item; // the View menu's command of that letter
    } cases[] = {{Qt::Key_S, 1031}, {Qt::Key_G, 1033}, {Qt::Key_B, 1032}};
    for (const auto &c : cases) {
        SCOPED_TRACE(int(c.key));
        const bool checked = f->command(c.item)->isChecked();
        QTest::keyClick(f.get(), Qt::Key_V, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&f] { return f->puView->isVisible(); }, 10000));
        QTest::keyPress(f->puView, c.key, Qt::AltModifier);
        ASSERT_TRUE(QTest::qWaitFor([&f] { return !f->puView->isVisible(); }, 10000));
        // The window system hands the release to the widget with the focus.
        QWidget *up = QApplication::focusWidget() ? QApplication::focusWidget() : f.get();
        QTest::keyRelease(up, c.key, Qt::AltModifier);
        EXPECT_NE(f->command(c.item)->isChecked(), checked) << "the menu's item ran";
    }
    EXPECT_TRUE(turns.isEmpty());
    EXPECT_TRUE(stops.isEmpty());
    EXPECT_FALSE(filter.filter().engaged);
    // The map's own Alt+S still stops the rotor, once.
    QWidget *at = QApplication::focusWidget() ? QApplication::focusWidget() : f.get();
    QTest::keyClick(at, Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(stops.size(), 1);
}

TEST_F(MapFixture, TheRotorKeysWaitForTheZoomedMapToBeLetGo)
{
    auto f = open();
    const int target = f->rotorTarget();
    f->execute(1028);
    ASSERT_TRUE(f->mapHeld());
    g.focus().setExactBearing(135);
    for (Qt::Key key : {Qt::Key_G, Qt::Key_S, Qt::Key_O})
        QTest::keyClick(f.get(), key, Qt::AltModifier);
    EXPECT_EQ(f->rotorTarget(), target);
    EXPECT_TRUE(stops.isEmpty());
    EXPECT_FALSE(f->puRotor->isVisible());
    f->execute(1028);
    QTest::keyClick(f.get(), Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(f->rotorTarget(), 135);
}

namespace {

// Chooses a View command as the operator does: Alt+V opens the menu, a
// click on the item runs it.
void ChooseFromView(Form8 &f, const char *item)
{
    QTest::keyClick(&f, Qt::Key_V, Qt::AltModifier);
    ASSERT_TRUE(QTest::qWaitFor([&f] { return f.puView->isVisible(); }, 10000));
    QAction *a = f.item(QLatin1String(item));
    ASSERT_TRUE(a);
    QTest::mouseClick(f.puView, Qt::LeftButton, {}, f.puView->actionGeometry(a).center());
    ASSERT_TRUE(QTest::qWaitFor([&f] { return !f.puView->isVisible(); }, 10000));
}

} // namespace

TEST_F(MapFixture, ACommandThatLetsTheZoomedMapGoShowsItAtItsNormalSizeWithItsRotorTools)
{
    auto f = open();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    for (const char *command : {"tbMapGray", "tbMapSpots", "tbMapBeacons", "tbMapClear"}) {
        SCOPED_TRACE(command);
        ChooseFromView(*f, "tbMapZoom");
        ASSERT_TRUE(f->mapHeld());
        ASSERT_EQ(f->Pic1->zoomPercent(), 200);
        ASSERT_FALSE(f->command(1022)->isEnabled());
        ChooseFromView(*f, command);
        EXPECT_FALSE(f->mapHeld());
        EXPECT_FALSE(f->command(1028)->isChecked());
        EXPECT_EQ(f->Pic1->zoomPercent(), 100);
        // The rotor is still there: its tools come back with the map.
        EXPECT_TRUE(f->command(1022)->isEnabled());
        EXPECT_TRUE(f->item(QStringLiteral("tbRotor"))->isEnabled());
    }
}

TEST_F(MapFixture, PinsSwitchedOffLeaveTheMapAndAreNoLongerPointedAt)
{
    addSpot("K1ABC", 1402500, 42, -71, 0x0000FF); // red
    auto f = open();
    f->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(f.get()));
    ASSERT_EQ(f->Pic1->ObjectCount(), 1);
    const QPoint pin(f->Pic1->ObjectLeft(1) + 6, f->Pic1->ObjectTop(1) + 6);
    const auto shownAtPin = [&f, pin] {
        return f->Pic1->viewport()->grab().toImage().pixelColor(f->Pic1->mapFromScene(pin));
    };
    ASSERT_EQ(shownAtPin(), QColor(255, 0, 0));
    // Beacons shown or not, the spots switched off take their pins along.
    for (const bool beacons : {false, true}) {
        SCOPED_TRACE(beacons);
        if (g.Map.showBeacons() != beacons)
            ChooseFromView(*f, "tbMapBeacons");
        if (!g.Map.showSpots())
            ChooseFromView(*f, "tbMapSpots");
        ASSERT_TRUE(QTest::qWaitFor([&] { return shownAtPin() == QColor(255, 0, 0); }, 10000));
        ChooseFromView(*f, "tbMapSpots");
        ASSERT_FALSE(g.Map.showSpots());
        EXPECT_TRUE(QTest::qWaitFor([&] { return shownAtPin() != QColor(255, 0, 0); }, 10000));
        EXPECT_EQ(f->markerIndexByLabel("K1ABC on 14.025.00 at 1234 UTC"), 0);
        f->canvasMouse(0, 0, pin.x(), pin.y());
        EXPECT_TRUE(f->Pic1->toolTip().isEmpty());
    }
}

TEST_F(MapFixture, ViewCommandsAndKeys)
{
    auto f = open();
    f->execute(1031);
    EXPECT_FALSE(g.Map.showSpots());
    EXPECT_FALSE(f->command(1031)->isChecked());
    f->execute(1032);
    EXPECT_TRUE(g.Map.showBeacons());
    EXPECT_GT(f->Pic1->ObjectIndex("Beacon 4U1UN"), 0);
    EXPECT_GT(f->Pic1->ObjectIndex("Beacon OH2B"), 0);
    EXPECT_EQ(f->Pic1->ObjectCount(), 2);
    f->execute(1028);
    EXPECT_TRUE(f->mapHeld());
    EXPECT_FALSE(f->command(1022)->isEnabled());
    f->execute(1028);
    EXPECT_FALSE(f->mapHeld());
    f->execute(1027);
    EXPECT_FALSE(g.Map.showBeacons());
    EXPECT_EQ(f->Pic1->ObjectCount(), 0);
    f->execute(1044);
    EXPECT_TRUE(f->command(1045)->isChecked());
    f->execute(1044);
    EXPECT_TRUE(f->command(1044)->isChecked());
    const bool track = g.Map.trackRotor();
    f->execute(1043);
    EXPECT_NE(g.Map.trackRotor(), track);
    const int reads = f->coastlineReads();
    f->execute(1034); // angles: a new base map
    EXPECT_FALSE(g.Map.showMapAngles());
    EXPECT_EQ(f->coastlineReads(), reads + 1);
    QTest::keyClick(f.get(), Qt::Key_B, Qt::AltModifier);
    EXPECT_TRUE(filter.filter().engaged);
    EXPECT_TRUE(f->command(1020)->isChecked());
    QTest::keyClick(f.get(), Qt::Key_B, Qt::AltModifier);
    EXPECT_FALSE(filter.filter().engaged);
    g.focus().setExactBearing(45);
    QTest::keyClick(f.get(), Qt::Key_G, Qt::AltModifier);
    EXPECT_EQ(turns.last().second, 45);
    QTest::keyClick(f.get(), Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(stops.size(), 1);
}

TEST_F(MapFixture, TimerStepsFollowSpotsFocusBandAndAntennas)
{
    auto f = open();
    f->resize(600, 560);
    EXPECT_EQ(f->Pic1->ObjectCount(), 0);
    addSpot("JA1XYZ", 2102500, 35.7, 139.7, 0, "Inbox", 15);
    g.SpotList->tell(SpotListState::MapSpots);
    QCoreApplication::processEvents();
    EXPECT_EQ(f->Pic1->ObjectCount(), 1) << "the pins follow the change at once";
    f->timerTick();
    EXPECT_EQ(f->Pic1->ObjectCount(), 1);
    // No focus call: a frequency change takes no pin's bearing.
    g.focus().setExactBearing(5);
    WritableRig(g).lFrequency = 2102500;
    f->timerTick();
    EXPECT_EQ(g.focus().bearing(), 5);
    g.focus().setCall("JA1XYZ");
    f->timerTick();
    EXPECT_NE(g.focus().bearing(), 5);
    // Antennas: panels and the rotor set up with the reported bearing.
    g.Antennas.useRxAntenna(g.Antennas.rotorNumber(), g.Antennas.antennaOffset(), "Yagi");
    g.Antennas.setTxAntennaDescription("Yagi");
    g.Antennas.askMapBearing(720 + 123);
    f->timerTick();
    EXPECT_EQ(f->panelText(3), "Ant: Yagi");
    EXPECT_EQ(f->panelText(4), "");
    EXPECT_EQ(f->shownHeading(), 123);
    EXPECT_TRUE(f->rotorPictureReady());
    EXPECT_EQ(g.Antennas.pendingMapBearing(), 0);
    EXPECT_TRUE(turns.isEmpty());
    g.Antennas.setTxAntennaDescription("Dipole");
    g.Antennas.dropRotor();
    f->timerTick();
    EXPECT_EQ(f->panelText(3), "Rx: Yagi");
    EXPECT_EQ(f->panelText(4), "Tx: Dipole");
    EXPECT_EQ(f->panelText(5), "No Rotor");
    EXPECT_FALSE(f->rotorPictureReady());
    // The band filter: the band of the radio rebuilds the pins.
    filter.update([](SpotQuickFilter &q) {
        q.engaged = true;
        q.currentBand = true;
    });
    WritableRig(g).sBand = "15M";
    f->timerTick();
    EXPECT_EQ(f->lastMapBand(), 15);
    EXPECT_EQ(f->Pic1->ObjectCount(), 1);
    WritableRig(g).sBand = "20M";
    f->timerTick();
    EXPECT_EQ(f->Pic1->ObjectCount(), 0);
}

TEST_F(MapFixture, AtlasItems)
{
    auto f = open();
    // 500 miles due west: 6.4 pixels left of the centre.
    f->canvasMouse(0, 0, 214, 212);
    f->itemClicked("coDetail");
    EXPECT_EQ(atlasPage, "United States.pdf");
    f->itemClicked("coTime");
    EXPECT_EQ(atlasPage, "Standard Time Zones of the World.pdf");
    f->itemClicked("coWorld");
    EXPECT_EQ(atlasPage, "Political Map of the World.pdf");
    atlasPage.clear();
    g.FactbookMapsMissing = true;
    f->itemClicked("coWorld");
    EXPECT_TRUE(atlasPage.isEmpty());
}

TEST_F(MapFixture, NewMapCentresOnThePointerAndGoHomeComesBack)
{
    auto f = open();
    const double lat = f->geometry().homeLat, lon = f->geometry().homeLon;
    // Outside the disc there is no point to centre on.
    f->canvasMouse(0, 0, 2, 2);
    f->itemClicked("puMapRedraw");
    EXPECT_EQ(f->geometry().homeLon, lon);
    // About 500 miles due west: some nine degrees of longitude at 40 N.
    f->canvasMouse(0, 0, 214, 212);
    f->itemClicked("puMapRedraw");
    EXPECT_NEAR(f->geometry().homeLat, lat, 1.0);
    EXPECT_NEAR(f->geometry().homeLon, lon - 9, 1.0);
    f->itemClicked("coMapHome");
    EXPECT_DOUBLE_EQ(f->geometry().homeLat, lat);
    EXPECT_DOUBLE_EQ(f->geometry().homeLon, lon);
    EXPECT_TRUE(f->findChild<QAction *>("puMapRedraw")->isEnabled());
}

TEST_F(MapFixture, DetailMapOpensTheRegionsShippedPageOnAFreshStart)
{
    // The start lays out the fresh data folder with the shipped pages.
    InitGlobals(g);
    DatabasePrepOptions o;
    o.shippedDatabases = QStringLiteral(VELORIN_SHIPPED_MAPS "/../Databases");
    o.programFolder = QStringLiteral(VELORIN_SHIPPED_MAPS "/..");
    ASSERT_TRUE(PrepareDatabases(g, o).ok);
    EXPECT_FALSE(g.FactbookMapsMissing);
    auto f = open();
    f->canvasMouse(0, 0, 214, 212);
    f->itemClicked("coDetail");
    ASSERT_EQ(atlasPage, "United States.pdf");
    Form19 d(g);
    g.Map.showDocument(atlasPage);
    d.activatePage();
    EXPECT_TRUE(d.pageShown()) << d.missing->text().toStdString();
}

TEST_F(MapFixture, ABarMovedIsFoundWhereItWasLeftAfterARestart)
{
    const QString ini = dir.file(QStringLiteral("Velorin.ini"));
    g.Settings =
        std::make_shared<SettingsStore>(ini, platform::DataProtection::Backend::KeyFileOnly);
    {
        auto f = open();
        auto *frame = qobject_cast<QMainWindow *>(f->CommandBars1->parentWidget());
        ASSERT_TRUE(frame);
        EXPECT_EQ(frame->toolBarArea(f->CommandBars1), Qt::TopToolBarArea);
        frame->addToolBar(Qt::RightToolBarArea, f->CommandBars1);
        f->close();
    }
    g.Settings =
        std::make_shared<SettingsStore>(ini, platform::DataProtection::Backend::KeyFileOnly);
    auto f = open();
    auto *frame = qobject_cast<QMainWindow *>(f->CommandBars1->parentWidget());
    ASSERT_TRUE(frame);
    EXPECT_EQ(frame->toolBarArea(f->CommandBars1), Qt::RightToolBarArea);
}

TEST_F(MapFixture, DetailMapSaysWhenAPageIsMissing)
{
    Form19 d(g);
    g.Map.showDocument("United States.pdf");
    d.activatePage();
    EXPECT_FALSE(d.pageShown());
    EXPECT_TRUE(d.missing->text().contains("United States.pdf"));
    EXPECT_TRUE(d.missing->text().contains("is missing"));
    EXPECT_EQ(d.lastPage(), "United States.pdf");
}

TEST_F(MapFixture, BeaconsFollowTheTransmittingOneAndAClickStopsIt)
{
    g.Map.setShowBeacons(true);
    g.Map.setShowSpots(false);
    auto f = open();
    const int index = f->Pic1->ObjectIndex("Beacon 4U1UN");
    ASSERT_GT(index, 0);
    g.focus().setExactBearing(0);
    f->BeaconChange("4U1UN"); // not followed unless the beacon watch is on
    EXPECT_EQ(g.focus().bearing(), 0);
    g.SpotList->setBeaconWatch(true);
    f->BeaconChange("4U1UN");
    const int expected =
        f->geometry().pointBearing(f->Pic1->ObjectLeft(index) + 6, f->Pic1->ObjectTop(index) + 6);
    EXPECT_EQ(g.focus().bearingDegrees(), expected);
    // A click on the beacon marker stops the following; no bearing line, no tuning.
    WritableRig(g).lPendingFrequency = 0;
    f->canvasMouse(1, canvas::Pic::KeyLeft, f->Pic1->ObjectLeft(index) + 1,
                   f->Pic1->ObjectTop(index) + 1);
    EXPECT_FALSE(g.SpotList->beaconWatch());
    EXPECT_EQ(g.Rig().lPendingFrequency, 0);
}

TEST_F(MapFixture, TheRightButtonMakesTheHoveredPinTheFocusCall)
{
    addSpot("VK2ABC", 1402500, -33.9, 151.2);
    auto f = open();
    ASSERT_EQ(f->Pic1->ObjectCount(), 1);
    const int x = f->Pic1->ObjectLeft(1) + 6;
    const int y = f->Pic1->ObjectTop(1) + 6;
    f->canvasMouse(0, 0, x, y);
    f->canvasMouse(2, canvas::Pic::KeyRight, x, y);
    EXPECT_EQ(g.focus().call(), "VK2ABC");
    EXPECT_TRUE(f->item("coInstant")->isEnabled());
    f->puMapContext->hide();
    f->canvasMouse(0, 0, 220, 212);
    f->contextMenuAbout();
    EXPECT_FALSE(f->item("coInstant")->isEnabled());
}

TEST_F(MapFixture, HomeRedrawsWithoutTheCacheAndResizeFitsTheScaleToTheWindow)
{
    auto f = open();
    const QDateTime cached = QFileInfo(f->cachePath()).lastModified();
    f->execute(1029);
    EXPECT_EQ(f->coastlineReads(), 2);
    EXPECT_EQ(QFileInfo(f->cachePath()).lastModified(), cached);
    f->resize(473, 456); // 6840 twips high
    f->execute(1030);
    EXPECT_EQ(f->geometry().scale, 80);
    EXPECT_EQ(f->Pic1->CanvasWidth(), 360);
    EXPECT_EQ(f->coastlineReads(), 3);
    f->close();
    EXPECT_EQ(g.Map.scale(), 80);
}

// Esc closing one of the map's pop-up menus (the right button's, or the View
// and Rotor menus of Alt+V and Alt+O) comes up in the map: the program-wide
// keys, which take Esc as the end of the CW being sent, never hear it; the
// map's own Esc still reaches them.
TEST_F(MapFixture, EscClosingAPopUpMenuIsNoEscOfTheWindow)
{
    QList<int> released;
    velorin::testing::TestMapLinks l = links();
    l.on.keyReleased = [&released](QKeyEvent &e) {
        released << e.key();
        return false;
    };
    Form8 f(g, filter, std::make_unique<velorin::testing::TestMapLinks>(l));
    f.Timer1->stop();
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    const std::vector<std::pair<QMenu *, std::function<void()>>> menus{
        {f.puMapContext,
         [&f] {
             QTest::mousePress(f.Pic1->viewport(), Qt::RightButton, {}, QPoint(150, 150));
             QTest::mouseRelease(f.Pic1->viewport(), Qt::RightButton, {}, QPoint(150, 150));
         }},
        {f.puView, [&f] { QTest::keyClick(&f, Qt::Key_V, Qt::AltModifier); }},
        {f.puRotor, [&f] { QTest::keyClick(&f, Qt::Key_O, Qt::AltModifier); }},
    };
    for (const auto &[menu, open] : menus) {
        SCOPED_TRACE(menu->objectName().toStdString());
        f.Pic1->setFocus();
        open();
        released.clear();
        ASSERT_TRUE(velorin::testing::EscapeClosesMenu(*menu));
        EXPECT_FALSE(released.contains(Qt::Key_Escape));
    }
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(released.contains(Qt::Key_Escape));
}
