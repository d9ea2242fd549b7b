/*
 * Tests the band spotter at three levels: its calculations as plain functions, one window on a
 * temporary spot list, and numbered windows opened through the main window's opener. Frequencies
 * count in steps of 10 Hz, so 1402000 is 14020.00 kHz, and a span of 20 shows 20 kHz either side
 * of the centre. In the window tests the spots go into the database first, a spot pass turns them
 * into labels, and the checks read those labels, the rendered pixels or the recorded tunings. The
 * radio is a set of fields in the globals plus a link that notes each frequency sent, so a sent
 * frequency does not by itself change the radio's reported one.
 */
#include "main/spots/tracker/bandspotter.h"

#include "main/canvas/canvascontrol.h"
#include "main/core/focuscallstate.h"
#include "main/core/frequency.h"
#include "main/core/widgets/itemchoice.h"
#include "main/mainwindow/wheelroute.h"
#include "main/mainwindow/windowopener.h"
#include "main/spots/tracker/bandspotterfonts.h"
#include "main/spots/tracker/tests/trackerfixture.h"
#include "main/spots/tracker/trackerwindows.h"
#include "testsupport/accessiblemenus.h"
#include "testsupport/combolist.h"
#include "testsupport/escapemenu.h"

#include "main/core/rigwrite.h"
#include "main/core/settingsstore.h"
#include "testsupport/dialogescape.h"
#include "testsupport/tempfolder.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSet>
#include <QSignalSpy>
#include <QTabBar>
#include <QTest>
#include <QToolTip>
#include <QWheelEvent>

#include <cmath>
#include <limits>

using namespace velorin;
using namespace velorin::radio::tracker;
using velorin::testing::Exec;
using velorin::testing::Settle;
using velorin::testing::TempFolder;
using velorin::testing::TurnTheWheelOver;

// --- The view, labels, tabs and wheel without a window ---------------------------------

TEST(BandSpotterLogic, DisplayCentreFollowsHoldAndLock)
{
    // The three candidates get different values, so the result names its source. Hold wins over
    // everything; lock wins over following unless its override is set; with neither in force the
    // followed frequency is the centre.
    SpotterView v;
    v.holdFrequency = 1;
    v.lockFrequency = 2;
    v.followFrequency = 3;
    EXPECT_EQ(DisplayCentre(v), 3);
    v.lock = true;
    EXPECT_EQ(DisplayCentre(v), 2);
    v.lockOverride = true;
    EXPECT_EQ(DisplayCentre(v), 3);
    v.hold = true;
    EXPECT_EQ(DisplayCentre(v), 1);
}

// Labels come from spots sorted by rising frequency. With centre 1402000, span 20 and 400 rows,
// one row is 10 units or 100 Hz, so the centre lies on row 200 and 1404000 on row 0. A repeat of
// the call just before it is dropped up to 30 units, that is 300 Hz, away.
TEST(BandSpotterLogic, LabelsOfTheSpotsInView)
{
    auto spot = [](const char *dx, RadioFrequency f, const char *folder = "Inbox") {
        SpotterSpot s;
        s.dx = QLatin1String(dx);
        s.frequency = f;
        s.webtime = QStringLiteral("1234");
        // The blanks around the note are there to be trimmed: the label of a call without a digit
        // must read "a note".
        s.note = QStringLiteral(" a note ");
        s.folder = QLatin1String(folder);
        return s;
    };
    // Stands in for the folder rule of the window: the function is handed the test as a callable,
    // so W1X is left out by its folder although its frequency is in view.
    const auto shown = [](const QString &folder) { return folder != QLatin1String("Deleted"); };
    const QList<SpotterSpot> spots = {
        spot("DL1ABC", 1402000),
        spot("DL1ABC", 1402030), // within 300 Hz: once
        spot("DL1ABC", 1402100), // 1 kHz on: again
        spot("K1AA", 1402110),
        spot("DL1ABC", 1402120), // each differs from the one before
        spot("BEACON", 1402200), // no digit: its note
        spot("W1X", 1402300, "Deleted"),
        spot("N2Y", 1404000), // row 0: the top edge is not drawn
    };
    const QList<SpotterLabel> labels = SpotterLabels(spots, 1402000, 20, 400, 0, shown);
    QStringList calls;
    for (const SpotterLabel &l : labels)
        calls << l.call;
    EXPECT_EQ(calls, (QStringList{"DL1ABC", "DL1ABC", "K1AA", "DL1ABC", "BEACON"}));
    EXPECT_EQ(labels[0].text, QStringLiteral("DL1ABC 1234 UTC on 14020.00"));
    EXPECT_EQ(labels[0].row, 200);
    EXPECT_EQ(labels[4].text, QStringLiteral("a note"));
    // BEACON was spotted at 1402200, but its label carries 1402120, the frequency of the DL1ABC
    // label before it. A click on a note therefore tunes to the station the note follows, not to
    // the note's own place.
    EXPECT_EQ(labels[4].frequency, 1402120) << "a note label tunes to the last call";
    EXPECT_TRUE(SpotterLabels(spots, 100000, 20, 400, 0, shown).isEmpty())
        << "no labels at or below 1 MHz";
    // One unit beyond the limit: 1402031 - 1402000 = 31 units, 310 Hz, so the same call appears a
    // second time.
    EXPECT_EQ(SpotterLabels({spot("DL1ABC", 1402000), spot("DL1ABC", 1402031)}, 1402000, 20, 400, 0,
                            shown)
                  .size(),
              2)
        << "310 Hz apart both show";
    // A row whose fields are missing or whose frequency is 0.
    SpotterSpot empty;
    // A default spot has no call, no note and frequency 0. With a null folder test as well, the
    // call must still return an empty list.
    EXPECT_TRUE(SpotterLabels({empty}, 1402000, 20, 400, 0, nullptr).isEmpty());
}

TEST(BandSpotterLogic, RangesScaleTextsAndColours)
{
    // Rows grow downwards as frequency falls. The upper end 1402500 is 500 units above the centre:
    // 200 - 500 / 10 = row 150. The lower end 1400000 is 2000 below: 200 + 200 = row 400, the
    // bottom edge. The pair is therefore (row of the upper end, row of the lower end).
    const auto rows = RangeRows(1400000, 1402500, 1402000, 20, 400);
    ASSERT_TRUE(rows);
    EXPECT_DOUBLE_EQ(rows->first, 150);
    EXPECT_DOUBLE_EQ(rows->second, 400);
    EXPECT_FALSE(RangeRows(1500000, 1600000, 1402000, 20, 400)) << "above the view";
    EXPECT_FALSE(RangeRows(0, 0, 1402000, 20, 400)) << "no segment";
    // Style 0 writes kHz, styles 1 and 2 write MHz. Below 10 MHz styles 0 and 1 gain one decimal,
    // so 702500 reads 7025.0 and 7.0250, while style 2 leaves that extra digit off.
    EXPECT_EQ(ScaleFrequencyText(1402500, 0), QStringLiteral("14025"));
    EXPECT_EQ(ScaleFrequencyText(1402500, 1), QStringLiteral("14.025"));
    EXPECT_EQ(ScaleFrequencyText(702500, 0), QStringLiteral("7025.0"));
    EXPECT_EQ(ScaleFrequencyText(702500, 1), QStringLiteral("7.0250"));
    EXPECT_EQ(ScaleFrequencyText(702500, 2), QStringLiteral("7.025"));
    // Green is a frequency inside a band, yellow one exactly on the band's edge, red one outside,
    // here 15.000 MHz.
    EXPECT_EQ(ScaleFrequencyColour(1402500), QColor(0, 255, 0));
    EXPECT_EQ(ScaleFrequencyColour(1400000), QColor(255, 255, 0)) << "the band's edge";
    EXPECT_EQ(ScaleFrequencyColour(1500000), QColor(255, 0, 0));
    // The inverse of the row calculation: row 0 is half the view above the centre, 1402000 + 20 *
    // 100 = 1404000.
    EXPECT_EQ(FrequencyAtSpotterRow(0, 1402000, 20, 400), 1404000);
    EXPECT_EQ(FrequencyAtSpotterRow(200, 1402000, 20, 400), 1402000);
}

// Covers the small lookups that the tabs, the wheel, the font dialog and the spot query rest on.
// They take and return plain values, so wrong input shows here as -1, 0 or an empty result without
// a window.
TEST(BandSpotterLogic, TabsWheelFontsAndTheQuery)
{
    // An array of zeros means no band has been visited yet, and a tab then leads to a fixed start,
    // 2.5 kHz above the lower band edge: 700250 for 40 m, 14400250 for 2 m.
    std::array<RadioFrequency, 28> last{};
    EXPECT_EQ(BandTabTarget(QStringLiteral("40"), last), 700250);
    EXPECT_EQ(BandTabTarget(QStringLiteral("2"), last), 14400250);
    RememberBandFrequency(last, 701500);
    RememberBandFrequency(last, 2860000);
    // A 2 m frequency is not kept: the 2 m tab still leads to its fixed start below.
    RememberBandFrequency(last, 14420000);
    EXPECT_EQ(BandTabTarget(QStringLiteral("40"), last), 701500);
    EXPECT_EQ(BandTabTarget(QStringLiteral("10"), last), 2800250) << "28.6 MHz is the other slot";
    EXPECT_EQ(BandTabTarget(QStringLiteral("2"), last), 14400250);
    // The tab index counts from 160 m as 0 to 2 m as 10. A band without a tab, such as 60 m, gives
    // -1, which callers must not use as an index.
    EXPECT_EQ(BandTabOfBand(QStringLiteral("160M")), 0);
    EXPECT_EQ(BandTabOfBand(QStringLiteral("2M")), 10);
    EXPECT_EQ(BandTabOfBand(QStringLiteral("60M")), -1);
    EXPECT_EQ(BandTabOfBand(QStringLiteral("UNK")), -1);
    // The mode is matched whatever its case; a mode without a tab gives -1.
    EXPECT_EQ(ModeTabOfMode(QStringLiteral("cwr")), 1);
    EXPECT_EQ(ModeTabOfMode(QStringLiteral("PKT")), -1);
    EXPECT_EQ(ModeOfTab(1), QStringLiteral("cwr"));
    // The argument is the key mask of a wheel message: 4 for Shift, 8 for Ctrl. The result picks
    // the step: 0 is 10 units (100 Hz), 1 is 100 units (1 kHz), 2 is 1 unit (10 Hz). An unknown
    // modifier steps by 0, so it moves nothing.
    EXPECT_EQ(WheelModifier(4), 1);
    EXPECT_EQ(WheelModifier(8), 2);
    EXPECT_EQ(WheelModifier(12), 0) << "Shift and Ctrl together";
    EXPECT_EQ(WheelStepSize(0), 10);
    EXPECT_EQ(WheelStepSize(1), 100);
    EXPECT_EQ(WheelStepSize(2), 1);
    EXPECT_EQ(WheelStepSize(7), 0);
    // Texts that are empty, no number, zero, negative, not finite or too large for a font give no
    // size at all, so the caller can keep the one it has.
    for (const char *bad : {"", "abc", "0", "-3", "1e9", "1e300", "-1e300", "nan"})
        EXPECT_FALSE(FontSizeFromText(QLatin1String(bad))) << bad;
    EXPECT_EQ(*FontSizeFromText(QStringLiteral(" 12.4 ")), 12);

    // The folder name with its quote travels as a bound value, and the SQL holds placeholders. The
    // list filter is wrapped in brackets so that an OR inside it cannot escape the frequency range
    // joined by AND. The binds must keep the order of the placeholders: the filter's own, then the
    // lower and the upper frequency.
    const SpotterQuery q =
        BandSpotterQuery(QStringLiteral(" Foldername = ? "),
                         {QStringLiteral("Inbox'; DROP TABLE spots; --")}, 1400000, 1404000);
    EXPECT_TRUE(q.sql.contains(QStringLiteral("( Foldername = ? ) AND frequency BETWEEN ? AND ?")));
    EXPECT_EQ(q.binds.size(), 3);
    EXPECT_FALSE(BandSpotterQuery(QString(), {}, 1, 2).sql.contains(QStringLiteral("1=1")));
}

// After the window tunes, the radio may still report its old frequency for a while; following that
// report would make the view jump back. The filter is handed the reported and the expected
// frequency and drops up to three that differ. Past that the radio has evidently gone elsewhere
// and is followed.
TEST(BandSpotterLogic, EchoFilterIgnoresThreeReportsAfterOwnTuning)
{
    EchoFilter e;
    EXPECT_FALSE(e.ignores(700000, 1402000)) << "not tuned by the window";
    e.tuned();
    EXPECT_TRUE(e.ignores(700000, 1402000));
    EXPECT_TRUE(e.ignores(700000, 1402000));
    EXPECT_FALSE(e.ignores(1402000, 1402000)) << "the tuned frequency resets the count";
    // Only the count starts again at the match; the filter stays armed without a new call of
    // tuned(), so three more differing reports are dropped.
    EXPECT_TRUE(e.ignores(700000, 1402000));
    EXPECT_TRUE(e.ignores(700000, 1402000));
    EXPECT_TRUE(e.ignores(700000, 1402000));
    EXPECT_FALSE(e.ignores(700000, 1402000)) << "the fourth is followed";
}

// The first label covers rows 100 to 112 and the second 105 to 117, both to the right of column
// 60. Row 108 lies in both, and the label drawn last, hence on top, wins. Row 102 lies in the
// first alone.
TEST(BandSpotterLogic, HitTestTakesTheLatestLabel)
{
    const QList<DrawnLabel> labels = {{100, 1, QStringLiteral("A"), 0, 0},
                                      {105, 2, QStringLiteral("B"), 0, 0}};
    EXPECT_EQ(HitLabel(labels, 100, 108, 60, 12), 1);
    EXPECT_EQ(HitLabel(labels, 100, 102, 60, 12), 0);
    EXPECT_EQ(HitLabel(labels, 60, 108, 60, 12), -1) << "the scale strip is no label";
    EXPECT_EQ(HitLabel(labels, 100, 130, 60, 12), -1);
}

// --- The window --------------------------------------------------------------------------

namespace {

// The links as a test sets them; an empty one does nothing (a frequency
// shows as reported, a dialog runs modally).
struct TestSpotterLinks final : SpotterLinks
{
    // The callables sit in a member of their own because the overrides below have the same names.
    // The object stays copyable, so a test fills one on the stack and hands the window a copy.
    struct
    {
        std::function<void(RadioFrequency frequency)> setFrequencyDirect;
        std::function<RadioFrequency(RadioFrequency frequency)> shownFrequency;
        std::function<bool(QKeyEvent &event)> keyPressed;
        std::function<bool(QKeyEvent &event)> keyReleased;
        std::function<void()> moveOutside;
        std::function<int(QDialog &dialog)> runDialog;
    } on;
    void setFrequencyDirect(RadioFrequency frequency) override
    {
        if (on.setFrequencyDirect)
            on.setFrequencyDirect(frequency);
    }
    RadioFrequency shownFrequency(RadioFrequency frequency) override
    {
        return on.shownFrequency ? on.shownFrequency(frequency) : frequency;
    }
    bool keyPressed(QKeyEvent &event) override
    {
        return on.keyPressed ? on.keyPressed(event) : false;
    }
    bool keyReleased(QKeyEvent &event) override
    {
        return on.keyReleased ? on.keyReleased(event) : false;
    }
    void moveOutside() override
    {
        if (on.moveOutside)
            on.moveOutside();
    }
    int runDialog(QDialog &dialog) override
    {
        // Without a callable the base class runs the dialog, which the Esc test needs, since it
        // must see a real dialog open and close.
        return on.runDialog ? on.runDialog(dialog) : SpotterLinks::runDialog(dialog);
    }
};

// Gives each test a fresh folder, globals and spot list and one open window at 14.020 MHz. The
// window is declared after the globals and the recording lists, so it is destroyed before them and
// its links do not outlive what they write to.
struct SpotterFixture : ::testing::Test
{
    TempFolder folder;
    Globals g;
    QList<RadioFrequency> tuned;
    QStringList keys;
    std::unique_ptr<Form62> w;
    QString fontSize;

    void SetUp() override
    {
        // The folder, database, radio, span and filter must be in place before the window opens at
        // the end, because it reads its starting frequency and span while being built.
        g.DataPath = folder.path();
        g.SpotListDb = velorin::testing::MakeSpotList(folder);
        WritableRig(g).lFrequency = 1402000;
        WritableRig(g).sBand = QStringLiteral("20M");
        g.BandSpotterDrawing.setSpan(20);
        g.DXSMBack = 16777215;
        g.LicenseClass = 3;
        // The spot manager's list filter: open spots of the Inbox.
        g.SpotGrid.keepBandSpotterQuery(
            QStringLiteral(" coalesce(hide, 0) = 0 AND Foldername = ? "),
            {QStringLiteral("Inbox")});
        w = open();
    }
    // Opens a window whose links record instead of acting. Tunings land in the tuned list and keys
    // in the key list. The radio's frequency in the globals stays as it was, which several later
    // checks count on.
    std::unique_ptr<Form62> open(bool outside = false)
    {
        TestSpotterLinks l;
        l.on.setFrequencyDirect = [this](RadioFrequency f) { tuned << f; };
        l.on.keyPressed = [this](QKeyEvent &e) {
            keys << QStringLiteral("down %1").arg(e.key());
            return false;
        };
        l.on.keyReleased = [this](QKeyEvent &e) {
            keys << QStringLiteral("up %1").arg(e.key());
            return false;
        };
        // Takes the place of the modal loop: it types the test's size into the dialog, presses its
        // button and reports acceptance. The cast holds because the fonts dialog is the one these
        // tests open through this link.
        l.on.runDialog = [this](QDialog &d) {
            auto &fonts = static_cast<Dialog30 &>(d);
            fonts.FlatEdit1->setText(fontSize);
            fonts.okButton->click();
            return int(QDialog::Accepted);
        };
        // The link set is copied, so the local one may go at the end of this call. The lambdas in
        // it keep pointing at the fixture, which outlives the window.
        auto s = std::make_unique<Form62>(g, std::make_unique<TestSpotterLinks>(l), outside);
        // A fixed size keeps the pixel checks repeatable, and the events are worked off before
        // returning so that the canvas has its final height.
        s->resize(300, 460);
        s->show();
        Settle();
        return s;
    }
    // Writes straight to the table and tells nobody. The labels change when SetUpSpots() runs or
    // when the spot list announces a change and a refresh tick follows.
    void spot(const QString &dx, RadioFrequency f, const QString &folder = QStringLiteral("Inbox"),
              qint32 color = 0, qint32 fore = 0, bool useColor = false, int hide = 0)
    {
        Exec(g.SpotListDb,
             QStringLiteral("INSERT INTO spots (dx, frequency, note, webtime, foldername, hide, "
                            "color, forecolor, usecolor) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?)"),
             {dx, f, QStringLiteral("note"), QStringLiteral("0912"), folder, hide, color, fore,
              useColor});
    }
    // A rule in use that colours its spots green on red.
    void neededRule()
    {
        Exec(g.SpotListDb,
             QStringLiteral("INSERT INTO response (RuleName, ColorNumber, "
                            "ForeColorNumber, RuleUsed) VALUES ('Needed', 255, 65280, 1)"));
    }
    // The calls in the order the labels were made, lowest frequency first, so the first entry lies
    // lowest on the canvas.
    QStringList drawnCalls() const
    {
        QStringList calls;
        for (const DrawnLabel &l : w->vSpotLabels)
            calls << l.call;
        return calls;
    }
    // The height of the visible canvas, which the row calculations need; it differs from the
    // height of the window.
    int height() const { return w->Pic1->viewport()->height(); }
};

} // namespace

TEST_F(SpotterFixture, TheFirstWindowFollowsTheRadioAndLaterOnesStartHeld)
{
    EXPECT_FALSE(w->bHold);
    EXPECT_EQ(w->lFollowFrequency, 1402000);
    EXPECT_EQ(w->FreqLabel1->text(), QStringLiteral("14020.00"));
    EXPECT_EQ(w->iSpan, 20);
    EXPECT_EQ(g.BandSpotters.state(), 1);
    auto second = open(true);
    EXPECT_TRUE(second->bHold && second->bUserHold);
    EXPECT_EQ(g.BandSpotters.state(), 2);
    // Both windows are closed before the next one opens, so the held state found below comes from
    // an earlier opening in this run and not from another window still being open.
    second->close();
    w->close();
    g.BandSpotterDrawing.setSpan(7);
    w = open();
    EXPECT_TRUE(w->bHold) << "reopened in the same run: held";
    EXPECT_EQ(w->iSpan, 20) << "a width the view does not offer: the default";

    // Separate globals, because the fixture's already count an opened window. A radio frequency of
    // 0 means unknown, and opening the window writes the default into the radio state itself.
    Globals fresh;
    WritableRig(fresh).lFrequency = 0;
    Form62 first(fresh, std::make_unique<TestSpotterLinks>(), false);
    EXPECT_EQ(fresh.Rig().lFrequency, 1402500) << "no frequency known: 14.025 MHz";
    // The tool bar's pop-up menus, as assistive tools find them.
    EXPECT_TRUE(velorin::testing::IsNamedToolBarMenu(w.get(), "mnuView", QStringLiteral("View")));
    EXPECT_TRUE(velorin::testing::IsNamedToolBarMenu(w.get(), "mnuFont", QStringLiteral("Font")));
}

// The bold and Tools flags are read as every stored flag is: "0" is off as
// well as "False"; a text that is no flag leaves them on.
TEST_F(SpotterFixture, StoredBoldAndToolsFlagsReadAsEveryFlag)
{
    g.Settings = std::make_shared<SettingsStore>(folder.file(QStringLiteral("Velorin.ini")),
                                                 platform::DataProtection::Backend::KeyFileOnly);
    const struct
    {
        const char *stored;
        bool on;
    } cases[] = {{"True", true},   {"-1", true}, {"1", true},
                 {"False", false}, {"0", false}, {"x", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        // The old window goes completely before the new values are saved. Whatever it stores while
        // closing can then not overwrite them.
        w->close();
        w.reset();
        for (const char *key : {"BandSpotterFontBold", "BandSpotterTools"})
            g.Settings->save(QStringLiteral("Settings"), QLatin1String(key),
                             QLatin1String(c.stored));
        w = open();
        EXPECT_EQ(g.BandSpotterDrawing.fontBold(), c.on);
        EXPECT_EQ(w->bShowTools, c.on);
        EXPECT_EQ(w->TabControl1->isVisible(), c.on);
    }
}

// The font and the stacking are numbers read as the settings loader reads
// them: blanks and a zero fraction keep the value.
TEST_F(SpotterFixture, StoredFontAndStackingReadAsEveryNumber)
{
    g.Settings = std::make_shared<SettingsStore>(folder.file(QStringLiteral("Velorin.ini")),
                                                 platform::DataProtection::Backend::KeyFileOnly);
    const struct
    {
        const char *storedFont;
        const char *storedStack;
        int font;
        // Again an unreadable text comes last: after 2 and 0 the window must show the defaults 12
        // and 1, not the values of the case before.
        int stack;
    } cases[] = {{"7.0", "1.0", 7, 1}, {" 13", " 1", 13, 1}, {"2", "0", 2, 0}, {"x", "x", 12, 1}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.storedFont);
        w->close();
        w.reset();
        g.Settings->save(QStringLiteral("Settings"), QStringLiteral("BandSpotterFont"),
                         QLatin1String(c.storedFont));
        // Both settings are stored as text, so the blanks and the ".0" reach the reading code as
        // written.
        g.Settings->save(QStringLiteral("Settings"), QStringLiteral("BandSpotterStack"),
                         QLatin1String(c.storedStack));
        w = open();
        EXPECT_EQ(w->lFontNumber, c.font);
        EXPECT_EQ(w->lStack, c.stack);
    }
}

TEST_F(SpotterFixture, SpotsOfTheListFilterShowAsLabelsInFrequencyOrder)
{
    // Each row tests one way in or out of the view: repeated call, hidden spot, other folder,
    // empty call, frequency out of range, and a row whose other columns are null. No label exists
    // until the pass below.
    spot(QStringLiteral("DL1ABC"), 1402100);
    spot(QStringLiteral("DL1ABC"), 1402120); // within 300 Hz
    spot(QStringLiteral("K1AA"), 1401000);
    spot(QStringLiteral("W2HID"), 1401500, QStringLiteral("Inbox"), 0, 0, false, 1);
    spot(QStringLiteral("N3DEL"), 1401600, QStringLiteral("Deleted Spots"));
    spot(QString(), 1401700);               // no call
    spot(QStringLiteral("JA1ZZ"), 1500000); // out of view
    Exec(g.SpotListDb, QStringLiteral("INSERT INTO spots (frequency) VALUES (0)"));
    w->SetUpSpots();
    // The empty entry is the spot without a call at 1401700. It has no digit, so it appears as a
    // note label, in its place between 1401000 and 1402100.
    EXPECT_EQ(drawnCalls(), (QStringList{"K1AA", "", "DL1ABC"}));
    EXPECT_TRUE(g.SpotGrid.bandSpotterFilter().startsWith(QStringLiteral(" coalesce")))
        << "the shared filter is left as it was";

    // An empty list filter shows every folder under the Inbox and Band Edges.
    g.SpotGrid.keepBandSpotterQuery(QString(), {});
    Exec(g.SpotListDb, QStringLiteral("INSERT INTO folders (foldername, parent) VALUES "
                                      "('Edge Sub', 'Band Edges')"));
    spot(QStringLiteral("VK9X"), 1402500, QStringLiteral("Edge Sub"));
    w->SetUpSpots();
    EXPECT_TRUE(drawnCalls().contains(QStringLiteral("W2HID")));
    EXPECT_TRUE(drawnCalls().contains(QStringLiteral("VK9X")));
    EXPECT_FALSE(drawnCalls().contains(QStringLiteral("N3DEL")));
    EXPECT_TRUE(g.SpotGrid.bandSpotterFilter().isEmpty()) << "never \"1=1\" for the whole program";
}

TEST_F(SpotterFixture, StackingLiftsLabelsAboveTheOneBelow)
{
    // At this span the whole canvas covers 200 kHz, so two spots 1 kHz apart are closer than one
    // label is high and stacking has work to do.
    w->execute(1032); // +/- 100 kHz: 1 kHz is a few pixels
    spot(QStringLiteral("DL1ABC"), 1402000);
    spot(QStringLiteral("K1AA"), 1402100);
    w->SetUpSpots();
    ASSERT_EQ(w->vSpotLabels.size(), 2);
    // A first start stacks: the labels lie one above the other.
    EXPECT_EQ(w->lStack, 1);
    // The first label has the lower frequency and therefore the larger top. Stacked, the two tops
    // differ by exactly one label height.
    EXPECT_DOUBLE_EQ(w->vSpotLabels[0].top - w->vSpotLabels[1].top, w->lLabelHeight);
    // The command switches stacking off and lays the labels out anew by itself; no further spot
    // pass is needed before the next check.
    w->execute(1022);
    EXPECT_EQ(w->lStack, 0);
    EXPECT_LT(w->vSpotLabels[0].top - w->vSpotLabels[1].top, w->lLabelHeight) << "overlapping";
}

// However tall the view and however crowded its top, stacked labels stay in
// view without covering one another, and one with room keeps its spot's row.
TEST_F(SpotterFixture, StackedLabelsStayInViewAndApartOnATallCanvas)
{
    w->resize(300, 1400);
    Settle();
    ASSERT_GT(height(), 1100);
    w->execute(1032); // +/- 100 kHz
    // The canvas spans 200 kHz. At a height of 1100 that is 5.5 rows per kHz, less than the height
    // of a label, so neighbours 1 kHz apart collide.
    const double perKHz = height() / 200.0;
    // Two spots 1 kHz apart near the bottom, below row 1000.
    spot(QStringLiteral("DL1ABC"), 1402000 - 9000);
    spot(QStringLiteral("K1AA"), 1402000 - 8900);
    // Five spots 1 kHz apart at the very top.
    const char *const top[] = {"JA1AA", "JA2BB", "JA3CC", "JA4DD", "JA5EE"};
    // These spots lie 95 to 99 kHz above the centre, the last of them 1 kHz below the top edge.
    // Five label heights do not fit into that stretch, so pushing labels upwards alone would drive
    // them out of view; some have to give way downwards.
    for (int i = 0; i < 5; ++i)
        spot(QLatin1String(top[i]), 1402000 + 9500 + 100 * i);
    w->SetUpSpots();
    ASSERT_EQ(w->vSpotLabels.size(), 7) << drawnCalls().join(' ').toStdString();
    const double h = w->lLabelHeight;
    // The lowest spot is 9000 units, 90 kHz, below the centre. At a height of 1100 its row is 550
    // + 90 * 5.5 = 1045. A label is centred on its row, hence the half height added in the check,
    // with one row of tolerance for rounding.
    const double bottomRow = height() / 2.0 + 90 * perKHz;
    EXPECT_NEAR(w->vSpotLabels[0].top + h / 2, bottomRow, 1.0) << "the lowest label is not moved";
    for (qsizetype i = 1; i < w->vSpotLabels.size(); ++i) {
        // The labels run from the bottom up, so each top must be at least one label height less
        // than the one before. The tiny allowance covers floating-point error.
        EXPECT_GE(w->vSpotLabels[i - 1].top - w->vSpotLabels[i].top, h - 1e-9)
            << w->vSpotLabels[i].call.toStdString();
        EXPECT_GE(w->vSpotLabels[i].top, 0.0) << w->vSpotLabels[i].call.toStdString();
    }
}

TEST_F(SpotterFixture, LicenceMarksShowWhereTheClassMayNotTransmit)
{
    // Counts the pure red pixels in the lower half of the label area. The margin of 5 rows below
    // the centre and the start to the right of the scale keep the red pointer and the scale's own
    // colours out of the count. It redraws first, so a changed licence class takes effect.
    const auto redInMarks = [this] {
        w->Pic1->Redraw();
        const QImage image = w->Pic1->RenderImage();
        // Rows of 14.000 to 14.020 at the centre 14.020 MHz: the lower half.
        int red = 0;
        for (int y = height() / 2 + 5; y < height() - 2; ++y)
            for (int x = w->iLabelLeft + 8; x < image.width(); ++x)
                red += image.pixelColor(x, y) == QColor(255, 0, 0);
        return red;
    };
    EXPECT_EQ(redInMarks(), 0) << "US Extra";
    g.LicenseClass = 1; // US General: 14.000 to 14.025 is not theirs
    EXPECT_GT(redInMarks(), 50);
}

// Each licence class's rows on the road: a segment of 0 to 0 marks nothing,
// and a segment's lower edge is marked from that frequency up.
TEST_F(SpotterFixture, LicenceMarksOfEmptySegmentsShowNothing)
{
    // One row is a radio frequency, its band, the licence class, and whether red is expected in
    // the upper and in the lower half of the view. The view reaches 20 kHz to either side, so
    // 28.500 MHz at the centre puts the segment's lower edge right on the middle row.
    struct Case
    {
        RadioFrequency frequency;
        const char *band;
        qint32 licence;
        bool redAbove;
        bool redBelow;
    };
    const Case cases[] = {
        {2830000, "10M", 0, false, false}, // first 10 m segment is 0 to 0
        {2850000, "10M", 0, true, false},  // second starts at 28.500
        {2830000, "10M", 1, false, false}, {5010000, "6M", 0, false, false},
        {181000, "160M", 1, false, false}, {181000, "160M", 0, true, true},
        {2494000, "12M", 0, true, true},   {1402000, "20M", 3, false, false},
    };
    // Counts red pixels between two rows in the picture as it stands; the caller has to redraw
    // beforehand.
    const auto red = [this](int top, int bottom) {
        const QImage image = w->Pic1->RenderImage();
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = w->iLabelLeft + 8; x < image.width(); ++x)
                n += image.pixelColor(x, y) == QColor(255, 0, 0);
        return n;
    };
    for (const Case &c : cases) {
        // The band and the frequency are set in the radio state, but the view moves by the report
        // below, so both have to be given for each case.
        WritableRig(g).lFrequency = c.frequency;
        WritableRig(g).sBand = QLatin1String(c.band);
        g.LicenseClass = c.licence;
        w->cmnTavrix_NewFrequency(c.frequency);
        w->Pic1->Redraw();
        const int h = height();
        const std::string what = std::string(c.band) + " class " + std::to_string(c.licence) +
                                 " at " + std::to_string(c.frequency);
        // The upper half holds the higher frequencies. The rows at the edges and around the centre
        // are left out because the pointer's red would count as a mark.
        EXPECT_EQ(red(2, h / 2 - 5) > 0, c.redAbove) << what;
        EXPECT_EQ(red(h / 2 + 5, h - 2) > 0, c.redBelow) << what;
    }
}

// The following pointer brackets the centre row, rounded as the scale's rows
// are, whatever the canvas height.
TEST_F(SpotterFixture, TheFollowingPointerBracketsTheCentreRowOnEveryHeight)
{
    const int start = w->height();
    // Four heights in a row cover each remainder by 4, which matters for halves: nearbyint()
    // rounds to the even row in the default mode, so 401 / 2 = 200.5 gives 200 and 403 / 2 = 201.5
    // gives 202. Plain truncation or rounding up would miss the pointer on some heights.
    for (int extra = 0; extra < 4; ++extra) {
        w->resize(w->width(), start + extra);
        // A resize reaches the canvas through events. Drawing is checked once the canvas and its
        // rendered image both have the viewport's height; before that the rows would belong to the
        // old size.
        ASSERT_TRUE(QTest::qWaitFor(
            [this] {
                return w->Pic1->CanvasHeight() == height() &&
                       w->Pic1->RenderImage().height() == height();
            },
            5000));
        w->Pic1->Redraw();
        const QImage image = w->Pic1->RenderImage();
        const int h = height();
        const int row = int(std::nearbyint(h / 2.0));
        const std::string what = "canvas height " + std::to_string(h);
        // Column 10 lies in the scale strip. The pointer is a bright line above the centre row and
        // a darker one below it, with the row itself left black.
        EXPECT_EQ(image.pixelColor(10, row - 1), QColor(255, 0, 0)) << what;
        EXPECT_EQ(image.pixelColor(10, row), QColor(0, 0, 0)) << what;
        EXPECT_EQ(image.pixelColor(10, row + 1), QColor(192, 0, 0)) << what;
    }
}

// Every view's pointers: the following, locked and held colours, and the
// split pointer, which a held view never draws.
TEST_F(SpotterFixture, PointersShowTheViewAndTheSplit)
{
    const QColor red(255, 0, 0), darkRed(192, 0, 0), green(0, 255, 0), darkGreen(0, 192, 0),
        white(255, 255, 255), grey(200, 200, 200);
    // The row is worked out against the frequency in the middle of the view, which is not the one
    // the pointer marks when the view is locked.
    struct Pointer
    {
        RadioFrequency reference, frequency; // row of `frequency` in a view on `reference`
        QColor above, below;
    };
    struct Case
    {
        const char *what;
        bool hold, lock, split;
        QList<Pointer> pointers;
        bool splitRowEmpty;
    };
    // Five different frequencies, all inside the view of any of the references, so a pointer drawn
    // from the wrong field lands on another row and fails the check.
    const RadioFrequency follow = 1402000, lock = 1401000, set = 1400500, held = 1401500,
                         split = 1402500;
    const Case cases[] = {
        {"following", false, false, false, {{follow, follow, red, darkRed}}, true},
        {"following, split",
         false,
         false,
         true,
         {{follow, follow, green, darkGreen}, {follow, split, red, darkRed}},
         false},
        {"locked", false, true, false, {{lock, set, green, darkGreen}}, true},
        {"locked, split",
         false,
         true,
         true,
         {{lock, set, red, darkRed}, {lock, split, red, darkRed}},
         false},
        {"held", true, false, true, {{held, held, white, grey}}, true},
        {"held and locked", true, true, true, {{held, set, white, grey}}, true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // The state is written directly into the window and drawn once. This reaches each
        // combination without going through the commands, which would change the frequencies on
        // the way.
        WritableRig(g).lSplitFrequency = split;
        w->lFollowFrequency = follow;
        w->lLockFrequency = lock;
        w->lSetFrequency = set;
        w->lHoldFrequency = held;
        w->bHold = c.hold;
        w->bFreqLock = c.lock;
        w->bSplit = c.split;
        w->Pic1->Redraw();
        const QImage image = w->Pic1->RenderImage();
        const int h = height();
        const auto rowOf = [&](RadioFrequency reference, RadioFrequency f) {
            // The same formula as the scale's. In a view 400 rows high, the split 1402500 seen
            // from 1402000 is -500 / 4000 * 400 + 200 = row 150; seen from the locked 1401000 it
            // is row 50.
            return int(std::nearbyint((double(reference) - f) / (w->iSpan * 200.0) * h + h / 2.0));
        };
        for (const Pointer &p : c.pointers) {
            const int row = rowOf(p.reference, p.frequency);
            EXPECT_EQ(image.pixelColor(10, row - 1), p.above) << "row " << row;
            EXPECT_EQ(image.pixelColor(10, row + 1), p.below) << "row " << row;
        }
        // Where a split pointer would lie: on the locked or followed view.
        if (c.splitRowEmpty) {
            const int row = rowOf(c.lock ? lock : follow, split);
            EXPECT_NE(image.pixelColor(10, row - 1), red) << "no split pointer";
        }
    }
}

TEST_F(SpotterFixture, HoldLockAndTheAutomaticHoldOfAContact)
{
    // Command 1021 switches hold on and off. Outside a contact it also records the operator's own
    // choice, and on entry the held frequency is taken over from the radio.
    w->execute(1021);
    EXPECT_TRUE(w->bHold && w->bUserHold);
    EXPECT_EQ(w->lHoldFrequency, 1402000);
    w->execute(1021);
    EXPECT_FALSE(w->bHold || w->bUserHold);

    // A contact holds the view by itself. The operator may still switch hold during it, but that
    // does not count as a lasting choice: when the contact ends, the view returns to not held
    // although the last command had held it.
    g.focus().setContactInProgress(true);
    w->automaticHold();
    EXPECT_TRUE(w->bHold && w->bAutoHold);
    w->execute(1021);
    EXPECT_FALSE(w->bHold);
    EXPECT_FALSE(w->bUserHold) << "a contact leaves the operator's choice alone";
    w->execute(1021);
    g.focus().setContactInProgress(false);
    w->automaticHold();
    EXPECT_FALSE(w->bHold) << "back to what the operator chose";

    // Lock off while not held copies the view's frequency into Hold.
    w->execute(1034);
    EXPECT_TRUE(w->bFreqLock);
    EXPECT_EQ(w->lLockFrequency, w->lSetFrequency);
    // While locked, a report moves the followed frequency and leaves the locked one. Unlocking
    // then copies 1403000, the followed frequency, into the held one.
    w->cmnTavrix_NewFrequency(1403000);
    EXPECT_EQ(w->lFollowFrequency, 1403000) << "locked: followed, the view stays";
    EXPECT_EQ(w->lLockFrequency, 1402000);
    w->execute(1034);
    EXPECT_EQ(w->lHoldFrequency, 1403000);

    // Held: reports are not followed.
    w->execute(1021);
    w->cmnTavrix_NewFrequency(1404000);
    // The result is 1402000, not the 1403000 followed before: entering hold reads the radio state,
    // which these direct reports do not touch, and the later 1404000 is ignored.
    EXPECT_EQ(w->lFollowFrequency, 1402000) << "TakeHoldFrequency took the radio's";
}

TEST_F(SpotterFixture, StepsTuneAndTheirEchoesAreIgnored)
{
    // A step is nine tenths of the half view: 20 kHz are 2000 units, 90 * 20 = 1800. The new
    // frequency goes to the radio and is remembered for its band at once, without waiting for a
    // report.
    w->execute(1036);
    EXPECT_EQ(tuned.last(), 1402000 + 90 * 20);
    EXPECT_EQ(g.LastBandFrequency[size_t(BandFrequencySlot(1403800))], 1403800);
    // The radio's old frequency arrives three times, as it may while a command is still on its
    // way, and each time the view has to stay.
    for (int i = 0; i < 3; ++i)
        w->cmnTavrix_NewFrequency(1402000);
    EXPECT_EQ(w->lFollowFrequency, 1403800) << "three echoes of the old frequency";
    w->cmnTavrix_NewFrequency(1402000);
    EXPECT_EQ(w->lFollowFrequency, 1402000) << "the fourth is followed";
    // With the spot list on hold, a report of another frequency must not move the view either.
    g.SpotList->setHold(true);
    w->cmnTavrix_NewFrequency(1405000);
    EXPECT_EQ(w->lFollowFrequency, 1402000);
}

TEST_F(SpotterFixture, BandAndModeTabs)
{
    w->execute(1021);      // held: the tabs move the view only
    w->bandTabSelected(2); // "40"
    EXPECT_EQ(w->lHoldFrequency, 700250);
    EXPECT_TRUE(tuned.isEmpty());
    w->execute(1021);
    // The tab that is left behind remembers the frequency the radio state shows, so this is set
    // before the tab is chosen. 28.6 MHz has a slot of its own, which is why the 10 m tab still
    // leads to its start 2800250.
    WritableRig(g).lFrequency = 2860000;
    WritableRig(g).bModemTuning = true;
    w->bandTabSelected(8); // "10"
    EXPECT_EQ(tuned.last(), 2800250);
    // Tuning from the tab takes the radio back from a modem window, and no pending frequency may
    // remain that would be sent afterwards.
    EXPECT_FALSE(g.Rig().bModemTuning);
    EXPECT_EQ(g.LastBandFrequency[size_t(BandFrequencySlot(2860000))], 2860000);
    EXPECT_EQ(g.Rig().lPendingFrequency, 0);
    w->bandTabSelected(10);
    EXPECT_EQ(tuned.last(), 14400250);

    w->modeTabSelected(1);
    EXPECT_EQ(g.Rig().sNewMode, QStringLiteral("cwr"));
    EXPECT_TRUE(g.Rig().bModeCommanded);
    // Choosing a tab only asks for the mode. The tab shown follows what the radio reports: the
    // reported mode is picked up on the refresh tick, whatever its case, and the band tab is set
    // by a frequency report.
    WritableRig(g).sMode = QStringLiteral("CWR");
    w->refreshTick();
    EXPECT_EQ(w->TabControl2->currentIndex(), 1);
    EXPECT_EQ(w->sBandSpotterMode, QStringLiteral("CWR"));
    w->cmnTavrix_NewFrequency(2102000);
    EXPECT_EQ(w->TabControl1->currentIndex(), 6) << "15 m";
}

// A tab strip takes the operator's left click on a tab, once per click: a
// right click, a double click's extra event or a click beside the tabs
// leaves the radio's frequency and mode alone.
TEST_F(SpotterFixture, OnlyALeftClickOnATabTunesTheRadioOrSetsItsMode)
{
    // Tall enough for every tab.
    w->resize(300, 900);
    Settle();
    WritableRig(g).sMode = QStringLiteral("USB");
    WritableRig(g).sNewMode = QStringLiteral("USB");
    // Tab 2 of the first strip is 40 m, tab 3 of the second is the LSB mode. Both points are taken
    // after the resize has settled, since the tabs move with it.
    const QPoint band40 = w->TabControl1->tabRect(2).center();
    const QPoint lsb = w->TabControl2->tabRect(3).center();
    QTest::mouseClick(w->TabControl1, Qt::RightButton, {}, band40);
    QTest::mouseClick(w->TabControl1, Qt::MiddleButton, {}, band40);
    QTest::mouseClick(w->TabControl2, Qt::RightButton, {}, lsb);
    EXPECT_TRUE(tuned.isEmpty());
    EXPECT_EQ(g.Rig().sNewMode, QStringLiteral("USB"));
    EXPECT_FALSE(g.Rig().bModeCommanded);

    QTest::mouseClick(w->TabControl1, Qt::LeftButton, {}, band40);
    EXPECT_EQ(tuned, (QList<RadioFrequency>{700250}));
    tuned.clear();
    // As the window system delivers it: press, release, press, double click.
    ASSERT_EQ(QApplication::widgetAt(w->TabControl2->mapToGlobal(lsb)), w->TabControl2);
    QTest::mouseDClick(w->windowHandle(), Qt::LeftButton, {}, w->TabControl2->mapTo(w.get(), lsb));
    EXPECT_EQ(g.Rig().sNewMode, QStringLiteral("lsb"));
    // A click on a mode tab also sends a frequency, once per click, so the count of tunings gives
    // the number of clicks that were taken.
    EXPECT_EQ(tuned.size(), 2) << "a double click is two clicks";

    // Beside the last tab of a strip taller than its tabs.
    tuned.clear();
    WritableRig(g).bModeCommanded = false;
    // Makes the strip 40 pixels taller than its tabs, so a point 20 pixels below the last tab is
    // on the strip but on no tab.
    w->TabControl2->setMinimumHeight(w->TabControl2->sizeHint().height() + 40);
    Settle();
    const QRect last = w->TabControl2->tabRect(w->TabControl2->count() - 1);
    const QPoint beside(last.center().x(), last.bottom() + 20);
    ASSERT_EQ(w->TabControl2->tabAt(beside), -1);
    QTest::mouseClick(w->TabControl2, Qt::LeftButton, {}, beside);
    EXPECT_TRUE(tuned.isEmpty());
    EXPECT_FALSE(g.Rig().bModeCommanded);
}

// The wheel over the tab strips tunes as over the canvas; it does not leaf
// through the tabs. So too with the program's rule that a tab strip not in
// focus leaves the wheel to what holds it.
TEST_F(SpotterFixture, TheWheelOverTheTabsTunesAsOverTheCanvas)
{
    // Both strips start on a tab with neighbours on either side; a wheel turn that leafed through
    // the tabs would show as a changed index.
    w->TabControl1->setCurrentIndex(4);
    w->TabControl2->setCurrentIndex(2);
    const auto turnOver = [](QTabBar *tabs) {
        const QPointF at = tabs->tabRect(tabs->currentIndex()).center();
        QWheelEvent wheel(at, tabs->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
                          Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(tabs, &wheel);
    };
    // The first round sends the event straight to the strip. The program's wheel rule is installed
    // at the end of that round, so the second one, through the shared helper, runs with it in
    // force.
    const std::function<void(QTabBar *)> roads[] = {turnOver, TurnTheWheelOver};
    for (const auto &turn : roads) {
        for (QTabBar *tabs : {w->TabControl1, w->TabControl2}) {
            const int selected = tabs->currentIndex();
            const RadioFrequency before = w->lFollowFrequency;
            turn(tabs);
            EXPECT_EQ(tabs->currentIndex(), selected) << tabs->objectName().toStdString();
            // One notch downwards is one plain step of 10 units, 100 Hz, and the same value has to
            // reach the radio.
            EXPECT_EQ(w->lFollowFrequency, before - 10) << tabs->objectName().toStdString();
            ASSERT_FALSE(tuned.isEmpty());
            EXPECT_EQ(tuned.last(), before - 10);
        }
        ComboBoxesPickOnlyOnPurpose(qApp);
    }
}

TEST_F(SpotterFixture, TheWheelStepsByWholeNotches)
{
    const struct
    {
        int delta;
        int keys; // 4 Shift, 8 Ctrl
        RadioFrequency moved;
    } cases[] = {{120, 0, 10},  {120, 4, 100},  {120, 8, 1},
                 {120, 12, 10}, {-120, 0, -10}, {240, 0, 20}};
    for (const auto &c : cases) {
        const RadioFrequency before = w->lFollowFrequency;
        // The first argument packs the turn into the upper 16 bits and the keys into the lower 16.
        // The casts go through unsigned types so that a negative turn keeps its bit pattern
        // without spilling: -120 becomes 0xFF88 and then 0xFF880000. The caption picks the window.
        Form62::MouseWheelTune(qint32(quint32(quint16(qint16(c.delta))) << 16 | quint16(c.keys)), 0,
                               QStringLiteral("Band Spotter"));
        EXPECT_EQ(w->lFollowFrequency - before, c.moved) << c.delta << " " << c.keys;
        EXPECT_EQ(tuned.last(), w->lFollowFrequency);
    }
    // Half a notch moves nothing, whichever way; two halves make one.
    const RadioFrequency before = w->lFollowFrequency;
    const int calls = int(tuned.size());
    // Turns of less than a notch add up: -60 and -60 make -120, one step down. The first half must
    // neither move the view nor send the unchanged frequency again.
    Form62::MouseWheelTune(qint32(quint32(quint16(qint16(-60))) << 16), 0,
                           QStringLiteral("Band Spotter"));
    EXPECT_EQ(w->lFollowFrequency, before);
    EXPECT_EQ(tuned.size(), calls);
    Form62::MouseWheelTune(qint32(quint32(quint16(qint16(-60))) << 16), 0,
                           QStringLiteral("Band Spotter"));
    EXPECT_EQ(w->lFollowFrequency, before - 10);
    Form62::MouseWheelTune(qint32(120 << 16), 0, QStringLiteral("Band Spotter 7"));
    EXPECT_EQ(w->lFollowFrequency, before - 10) << "no window of that caption";

    // Held: the view moves, the radio stays.
    w->execute(1021);
    const int sent = int(tuned.size());
    QWheelEvent wheel(QPointF(50, 50), QPointF(50, 50), QPoint(), QPoint(0, 120), Qt::NoButton,
                      Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(w.get(), &wheel);
    EXPECT_EQ(tuned.size(), sent);
    // In a held view the wheel moves the locked frequency along with the held one.
    EXPECT_EQ(w->lHoldFrequency, w->lLockFrequency);
}

// At the top of the frequency range a turn upwards moves nothing: no
// frequency wrapped below zero reaches the scale or the radio.
TEST_F(SpotterFixture, TheWheelStopsAtTheTopOfTheFrequencyRange)
{
    const struct
    {
        RadioFrequency from;
        // The largest value less 5 cannot take a step of 10 without overflowing, so the step is
        // refused as a whole and nothing is sent. The ordinary frequency beside it proves that the
        // same event does tune.
        bool moves;
    } cases[] = {{1402500, true}, {std::numeric_limits<RadioFrequency>::max() - 5, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.from);
        w->lFollowFrequency = c.from;
        const int sent = int(tuned.size());
        QWheelEvent wheel(QPointF(50, 50), w->mapToGlobal(QPointF(50, 50)), QPoint(),
                          QPoint(0, 120), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(w.get(), &wheel);
        EXPECT_EQ(w->lFollowFrequency, c.moves ? c.from + 10 : c.from);
        EXPECT_EQ(int(tuned.size()), sent + (c.moves ? 1 : 0));
    }
}

// The window to take the wheel as a test names it; unset, none.
struct TestWheelTarget final : WheelTarget
{
    struct
    {
        std::function<QWidget *()> target;
    } on;
    QWidget *target() override { return on.target ? on.target() : nullptr; }
};

// The main window hands the band spotter the wheel turned over another of
// its windows while the spotter is the active one: it steps and tunes as a
// wheel over the spotter itself does.
TEST_F(SpotterFixture, TheWheelTurnedOverAnotherWindowTunesTheActiveSpotter)
{
    g.BandSpotters.setActive(true);
    auto target = std::make_unique<TestWheelTarget>();
    // The target is asked at each turn of the wheel, so making the spotter inactive later in the
    // test takes effect without a new route.
    target->on.target = [this]() -> QWidget * {
        return g.BandSpotters.active() ? w.get() : nullptr;
    };
    WheelRoute route(std::move(target));
    // The route sees the events of every widget in the application. It is a local object, so it is
    // taken out again at the end of the test.
    qApp->installEventFilter(&route);
    QWidget other;
    other.resize(100, 100);
    other.show();
    const RadioFrequency before = w->lFollowFrequency;
    QWheelEvent wheel(QPointF(5, 5), other.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 240),
                      Qt::NoButton, Qt::ShiftModifier, Qt::NoScrollPhase, false);
    // The event counts as handled although the other window ignores wheels, because the route has
    // used it up. 240 is two notches, each of 100 units with Shift.
    EXPECT_TRUE(QCoreApplication::sendEvent(&other, &wheel));
    EXPECT_EQ(w->lFollowFrequency - before, 200) << "two notches of the Shift step";
    EXPECT_EQ(tuned.last(), w->lFollowFrequency);

    g.BandSpotters.setActive(false);
    QWheelEvent again(QPointF(5, 5), other.mapToGlobal(QPointF(5, 5)), QPoint(), QPoint(0, 120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QCoreApplication::sendEvent(&other, &again);
    EXPECT_EQ(w->lFollowFrequency - before, 200);
    qApp->removeEventFilter(&route);
}

// The pointer resting over a label shows the rule's name, and over the
// scale nothing, as the window system asks the canvas for its tip.
TEST_F(SpotterFixture, ThePointerOverALabelShowsTheRulesNameAsItsTip)
{
    spot(QStringLiteral("DL1ABC"), 1402100, QStringLiteral("Inbox"), 255, 65280, true);
    spot(QStringLiteral("JA1ZZ"), 1403000, QStringLiteral("Inbox"), 5, 7, true);
    // The first spot's colours match this rule and the second spot's match the nameless one, so
    // one label has a name to show and the other has none.
    neededRule();
    // A rule in use saved without a name: its spots carry no rule text.
    Exec(g.SpotListDb, QStringLiteral("INSERT INTO response (RuleName, ColorNumber, "
                                      "ForeColorNumber, RuleUsed) VALUES ('', 5, 7, 1)"));
    w->SetUpSpots();
    ASSERT_EQ(w->vSpotLabels.size(), 2);
    ASSERT_EQ(w->vSpotLabels[0].call, QStringLiteral("DL1ABC"));
    QWidget *viewport = w->Pic1->viewport();
    // Takes canvas coordinates and turns them into viewport ones. The move lets the canvas choose
    // its tip text; the help event then asks for the tip directly instead of waiting for the
    // pointer to rest.
    const auto restAt = [&](QPoint canvas) {
        const QPoint at = w->Pic1->mapFromScene(QPointF(canvas));
        QTest::mouseMove(viewport, at);
        QHelpEvent help(QEvent::ToolTip, at, viewport->mapToGlobal(at));
        QCoreApplication::sendEvent(viewport, &help);
    };
    const int middle = int(w->vSpotLabels[0].top + w->lLabelHeight / 2);
    restAt(QPoint(100, middle));
    EXPECT_TRUE(QToolTip::isVisible());
    EXPECT_EQ(QToolTip::text(), QStringLiteral("Needed"));
    restAt(QPoint(40, middle));
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000))
        << "the scale is no label";
    // The named tip is brought back first. Only then does moving on to the nameless rule's label
    // show that the old text is taken away.
    restAt(QPoint(100, middle));
    ASSERT_TRUE(QTest::qWaitFor([] { return QToolTip::isVisible(); }, 5000));
    restAt(QPoint(100, int(w->vSpotLabels[1].top + w->lLabelHeight / 2)));
    EXPECT_TRUE(w->Pic1->toolTip().isEmpty()) << "the nameless rule's colours";
    EXPECT_TRUE(QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000));

    // A click on the label tunes to its spot once and makes its call the focus.
    tuned.clear();
    QTest::mouseClick(viewport, Qt::LeftButton, {}, w->Pic1->mapFromScene(QPointF(100, middle)));
    // The whole list is compared, so a click that tuned twice, on press and again on release,
    // would fail.
    EXPECT_EQ(tuned, QList<RadioFrequency>{1402100});
    EXPECT_EQ(g.focus().call(), QStringLiteral("DL1ABC"));
}

// A new spot pass redraws the labels under a resting pointer: the tip it
// showed is gone until the pointer moves again; a pass without labels
// leaves it.
TEST_F(SpotterFixture, ASpotPassClearsTheTipOfTheLabelsItReplaces)
{
    spot(QStringLiteral("DL1ABC"), 1402100, QStringLiteral("Inbox"), 255, 65280, true);
    neededRule();
    w->SetUpSpots();
    ASSERT_EQ(w->vSpotLabels.size(), 1);
    QWidget *viewport = w->Pic1->viewport();
    const int middle = int(w->vSpotLabels[0].top + w->lLabelHeight / 2);
    QTest::mouseMove(viewport, w->Pic1->mapFromScene(QPointF(100, middle)));
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return w->Pic1->toolTip() == QLatin1String("Needed"); }, 5000));
    const int before = w->redraws;
    // The change is announced and the window redraws on a later tick, so the tick is called until
    // the redraw count has risen.
    g.SpotList->tell(SpotListState::BandSpotterSpots);
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            w->refreshTick();
            return w->redraws > before;
        },
        5000));
    EXPECT_TRUE(w->Pic1->toolTip().isEmpty());

    // The text is put back by hand because the pass before cleared it. An empty pass draws no
    // labels and so does not get as far as clearing the tip.
    w->Pic1->setToolTip(QStringLiteral("Needed"));
    Exec(g.SpotListDb, QStringLiteral("DELETE FROM spots"));
    w->SetUpSpots();
    ASSERT_TRUE(w->vSpotLabels.isEmpty());
    EXPECT_EQ(w->Pic1->toolTip(), QStringLiteral("Needed")) << "no label drawn, no change";
}

TEST_F(SpotterFixture, ClicksTuneOrParkAndHoverNamesTheRule)
{
    spot(QStringLiteral("DL1ABC"), 1402100, QStringLiteral("Inbox"), 255, 65280, true);
    spot(QStringLiteral("K1AA"), 1401000);
    spot(QStringLiteral("JA1ZZ"), 1403000, QStringLiteral("Inbox"), 5, 7, true);
    neededRule();
    w->SetUpSpots();
    // By rising frequency label 0 is K1AA at 1401000, label 1 DL1ABC at 1402100 and label 2 JA1ZZ
    // at 1403000.
    ASSERT_EQ(w->vSpotLabels.size(), 3);
    auto middleOf = [this](int i) { return int(w->vSpotLabels[i].top + w->lLabelHeight / 2); };
    // The calls with two zeros are plain pointer moves without a button; those with 1 and the left
    // key below are presses. Column 100 lies on the labels, column 40 on the scale.
    w->canvasMouse(0, 0, 100, middleOf(1));
    EXPECT_EQ(w->Pic1->toolTip(), QStringLiteral("Needed"));
    w->canvasMouse(0, 0, 100, middleOf(2));
    EXPECT_EQ(w->Pic1->toolTip(), QStringLiteral("no color based rule"));
    w->canvasMouse(0, 0, 100, middleOf(0));
    EXPECT_EQ(w->Pic1->toolTip(), QStringLiteral("no color based rule"))
        << "an uncoloured label carries the list's back colour";
    w->canvasMouse(0, 0, 40, middleOf(1));
    EXPECT_TRUE(w->Pic1->toolTip().isEmpty()) << "the scale is no label";
    // The labels take their colours during the spot pass, so the changed back colour shows after a
    // new one.
    g.DXSMBack = 0;
    w->SetUpSpots();
    w->canvasMouse(0, 0, 100, middleOf(0));
    EXPECT_TRUE(w->Pic1->toolTip().isEmpty()) << "no colour at all: no tooltip";

    WritableRig(g).bModemTuning = true; // a modem window tuned last
    // Set up before the click, since the spy records from here on. One click must hand the call
    // over once, and as a spot.
    QSignalSpy handed(&g.focus(), &FocusCallState::handedOver);
    w->canvasMouse(1, canvas::Pic::KeyLeft, 100, middleOf(1));
    EXPECT_EQ(tuned.last(), 1402100);
    EXPECT_FALSE(g.Rig().bModemTuning) << "the operator tunes here";
    EXPECT_EQ(g.focus().call(), QStringLiteral("DL1ABC"));
    // Call and frequency are kept together because the same call may be spotted on several
    // frequencies; the spot list needs both to select the right row.
    const SpotToSelect asked = g.SpotList->takeSpotToSelect();
    EXPECT_EQ(asked.call, QStringLiteral("DL1ABC"));
    EXPECT_EQ(asked.frequency, 1402100) << "the spot of that label";
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0][0].toString(), QStringLiteral("DL1ABC"));
    EXPECT_EQ(handed[0][1].value<FocusHandOver>(), FocusHandOver::Spot);

    // Held: the frequency is parked for the log window.
    w->execute(1021);
    // In a held view a click on a label leaves the radio alone. It moves the view to the spot and
    // stores the frequency for later use.
    const int sent = int(tuned.size());
    w->SetUpSpots();
    w->canvasMouse(1, canvas::Pic::KeyLeft, 100, middleOf(0));
    EXPECT_EQ(tuned.size(), sent);
    EXPECT_EQ(g.Rig().lParkedFrequency, 1401000);
    EXPECT_EQ(w->lHoldFrequency, 1401000);
    w->execute(1021);

    // On the scale: the frequency under the pointer.
    w->canvasMouse(1, canvas::Pic::KeyLeft, 20, 0);
    EXPECT_EQ(tuned.last(), w->lSetFrequency);
    // The view is still centred on 1401000 from the click before. Row 0 is half the view above it,
    // 20 kHz or 2000 units.
    EXPECT_EQ(tuned.last(), 1401000 + 2000);
}

// The dialog is answered by the fixture's link, which types the text and accepts. An unusable text
// leaves the size at 10; a usable one takes effect at once and the label height follows it, 2 more
// than the size.
TEST_F(SpotterFixture, FontsDialogKeepsAnUnusableSize)
{
    for (const char *text : {"", "abc", "0"}) {
        fontSize = QLatin1String(text);
        w->execute(1043);
        EXPECT_EQ(g.BandSpotterDrawing.fontSize(), 10) << text;
        EXPECT_EQ(w->lLabelHeight, 12) << text;
    }
    fontSize = QStringLiteral("14");
    w->execute(1043);
    EXPECT_EQ(g.BandSpotterDrawing.fontSize(), 14);
    EXPECT_EQ(w->lLabelHeight, 16);
    w->execute(1041);
    // The number behind this menu entry is held apart from the size typed in the dialog, which was
    // 14 just before.
    EXPECT_EQ(w->lFontNumber, 12);
    EXPECT_TRUE(w->command(1041)->isChecked());
}

TEST_F(SpotterFixture, ASpotListChangeRedrawsEveryWindowOnce)
{
    auto second = open();
    // A redraw count per window is the measure here: each change of the list must raise both by
    // exactly one, whichever window's tick comes first.
    const int a = w->redraws, b = second->redraws;
    w->refreshTick();
    EXPECT_EQ(w->redraws, a) << "nothing changed";
    // While the list is on hold, the tick leaves the change waiting. Once released, the first tick
    // redraws both windows and uses the change up, so the other window's own tick finds nothing
    // left to do.
    g.SpotList->setHold(true);
    g.SpotList->tell(SpotListState::BandSpotterSpots);
    QCoreApplication::processEvents();
    w->refreshTick();
    EXPECT_EQ(w->redraws, a);
    g.SpotList->setHold(false);
    w->refreshTick();
    EXPECT_EQ(w->redraws, a + 1);
    EXPECT_EQ(second->redraws, b + 1);
    second->refreshTick();
    EXPECT_EQ(second->redraws, b + 1);
    g.SpotList->tell(SpotListState::BandSpotterSpots);
    QCoreApplication::processEvents();
    second->refreshTick();
    EXPECT_EQ(w->redraws, a + 2);
    EXPECT_EQ(second->redraws, b + 2);
}

TEST_F(SpotterFixture, KeysGoToTheSharedHandlers)
{
    // The key goes to the canvas, the child that has it in practice. Its press and its release
    // must each arrive at the links once.
    QTest::keyClick(w->Pic1, Qt::Key_F3);
    EXPECT_EQ(keys, (QStringList{QStringLiteral("down %1").arg(Qt::Key_F3),
                                 QStringLiteral("up %1").arg(Qt::Key_F3)}));
}

// Esc closes the fonts dialog as the key comes up: its release stays in the
// dialog and reaches no program-wide key (which would stop the CW being sent).
TEST_F(SpotterFixture, EscClosingTheFontsDialogHandsOnNoEsc)
{
    // Deliberately without a dialog link: the fonts dialog then runs for real and has an Esc to
    // receive. Only releases are recorded, because the release is what could leak out after the
    // dialog has closed.
    TestSpotterLinks l;
    l.on.keyReleased = [this](QKeyEvent &e) {
        keys << QStringLiteral("up %1").arg(e.key());
        return false;
    };
    w = std::make_unique<Form62>(g, std::make_unique<TestSpotterLinks>(l), false);
    w->show();
    QApplication::setActiveWindow(w.get());
    // Focus and key delivery depend on the window being active, so the test stops here if it does
    // not become so.
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    w->Pic1->setFocus();
    EXPECT_TRUE(velorin::testing::EscClosesTheDialogOpenedBy(*w, QStringLiteral("Dialog30"),
                                                             [this] { w->execute(1043); }));
    EXPECT_TRUE(keys.isEmpty()) << keys.join(' ').toStdString();
    // The same key pressed with no dialog open must be heard, which shows that the empty list
    // above is not due to a link that never fires.
    QTest::keyClick(w->Pic1, Qt::Key_Escape);
    EXPECT_EQ(keys, QStringList{QStringLiteral("up %1").arg(Qt::Key_Escape)});
}

// --- Numbered band spotters ------------------------------------------------------------------

namespace {

// A main window's area of `size` whose opener knows the band spotter as the
// program registers it.
struct SpotterArea
{
    TempFolder folder;
    Globals g;
    QMdiArea area;
    // Built from the globals and the area, so it has to be declared after both; it is also
    // destroyed before them.
    WindowOpener opener{g, &area};
    bool wasOutside = false;

    explicit SpotterArea(QSize size)
    {
        g.DataPath = folder.path();
        g.SpotListDb = velorin::testing::MakeSpotList(folder);
        area.resize(size);
        area.show();
        // The description tells the opener how to build a band spotter. Its callables hold a
        // pointer to this object, so the object must stay where it is as long as the opener can
        // call them.
        WindowKind kind;
        kind.opener = QStringLiteral("OpenBandSpotter");
        kind.caption = QStringLiteral("Band Spotter");
        kind.tokens = {QStringLiteral("62")};
        kind.insideForm = QStringLiteral("Form62");
        kind.outsideForm = QStringLiteral("Form79");
        kind.placementKey = QStringLiteral("BandSpotter");
        kind.defaultPlacementNow = [this] { return SpotterDefaultPlacement(g); };
        kind.create = [this]() -> QWidget * {
            // The side is read when a window is created, not when the kind is registered, so a
            // test can change the setting between two openings.
            return new Form62(g, std::make_unique<TestSpotterLinks>(),
                              IsOutside(g.outside().text(), 62));
        };
        // Band spotters need a way of their own because opening one that is already open adds a
        // numbered window. The flag lives in this object, so it carries over from one opening to
        // the next.
        kind.openOwnWay = [this](bool outside) {
            return OpenBandSpotter(opener, g, outside, wasOutside);
        };
        opener.registerWindow(kind);
    }
};

} // namespace

// The first window opens at its designed size, a fifth across and a tenth
// down the main window; a stored size taller than the main window's area is
// cut to it, so the tabs never lie under the status bar.
TEST(BandSpotterOpener, TheWindowOpensAtItsDesignedSizeAndInsideTheArea)
{
    SpotterArea f(QSize(1600, 770));
    velorin::testing::UseScratchHome(f.folder);
    Globals &g = f.g;
    g.Settings = std::make_shared<SettingsStore>(f.folder.file(QStringLiteral("Velorin.ini")),
                                                 platform::DataProtection::Backend::KeyFileOnly);
    // Sizes are kept in units of a fifteenth of a pixel. The main window is 900 pixels high while
    // its area is 770, the rest being taken by bars, so a height that suits the one can be too
    // much for the other.
    g.MainWindowWidth = 1600 * 15;
    g.MainWindowHeight = 900 * 15;
    WindowOpener &opener = f.opener;
    QMdiArea &area = f.area;

    ASSERT_TRUE(opener.open(QStringLiteral("OpenBandSpotter")));
    QWidget *host = opener.loadedHosts().first();
    // A fifth of 1600 is 320 and a tenth of 900 is 90. The designed size 2500 by 3975 becomes 166
    // by 265 pixels by integer division.
    EXPECT_EQ(host->geometry(), QRect(320, 90, 2500 / 15, 3975 / 15));
    host->close();
    Settle();
    // Saved after the window has closed, so that closing it cannot replace the value. 849 pixels
    // are more than the area's 770, which forces the cut.
    g.Settings->save(QStringLiteral("Settings"), QStringLiteral("BandSpotterHeight"), 849 * 15);
    ASSERT_TRUE(opener.open(QStringLiteral("OpenBandSpotter")));
    host = opener.loadedHosts().first();
    EXPECT_TRUE(area.viewport()->rect().contains(host->geometry()))
        << host->y() << " " << host->height();
    opener.closeAll();
}

TEST(BandSpotterOpener, FurtherWindowsAreNumberedBesideTheFirst)
{
    SpotterArea f(QSize(1400, 800));
    Globals &g = f.g;
    WritableRig(g).lFrequency = 1402000;
    g.BandSpotterDrawing.setSpan(20);
    WindowOpener &opener = f.opener;
    QMdiArea &area = f.area;

    ASSERT_TRUE(opener.open(QStringLiteral("OpenBandSpotter")));
    EXPECT_EQ(g.BandSpotters.count(), 1);
    EXPECT_EQ(g.BandSpotters.highestNumber(), 1);
    QWidget *first = opener.loadedHosts().first();
    ASSERT_TRUE(opener.open(QStringLiteral("OpenBandSpotter")));
    ASSERT_TRUE(opener.open(QStringLiteral("OpenBandSpotter")));
    QStringList captions;
    for (QWidget *h : opener.loadedHosts())
        captions << h->windowTitle();
    EXPECT_EQ(captions, (QStringList{"Band Spotter", "Band Spotter 2", "Band Spotter 3"}));
    EXPECT_EQ(g.BandSpotters.count(), 3);
    QWidget *third = opener.loadedHosts().last();
    EXPECT_EQ(third->y(), first->y());
    // Each further window starts where the one before ends, on the same height, so the third is
    // two widths to the right.
    EXPECT_EQ(third->x(), first->x() + 2 * first->width());

    // More than fit beside each other: every one stays inside the main
    // window, and none opens on top of another.
    for (int i = 0; i < 9; ++i)
        ASSERT_TRUE(opener.open(QStringLiteral("OpenBandSpotter")));
    const QList<QWidget *> all = opener.loadedHosts();
    ASSERT_EQ(all.size(), 12);
    QSet<std::pair<int, int>> places;
    const QRect inside = area.viewport()->rect();
    for (const QWidget *h : all) {
        // Its whole width and its title bar in sight.
        EXPECT_TRUE(inside.contains(QRect(h->x(), h->y(), h->width(), SpotterRowStep)))
            << h->windowTitle().toStdString() << " at " << h->x() << "," << h->y();
        EXPECT_TRUE(places.insert({h->x(), h->y()}) != places.end());
        EXPECT_EQ(h->size(), first->size());
    }
    // The set drops equal places, so it is as large as the list only if all twelve windows have
    // different positions.
    EXPECT_EQ(places.size(), all.size());
    // Closes the nine extra windows from the last one down and leaves the first three for the
    // checks on what is kept.
    for (qsizetype i = all.size() - 1; i >= 3; --i)
        all[i]->close();
    Settle();
    ASSERT_EQ(g.BandSpotters.count(), 3);

    // Only the first window keeps its span and label mode for the next run.
    auto content = [](QWidget *host) { return FormContent<Form62>(host); };
    // The third window changes its span before closing, and the stored span stays at 20. The first
    // window does the same with another span, and there the 50 is kept.
    content(third)->execute(1024);
    third->close();
    EXPECT_EQ(g.BandSpotters.count(), 2);
    EXPECT_EQ(g.BandSpotterDrawing.span(), 20);
    content(first)->execute(1031);
    first->close();
    EXPECT_EQ(g.BandSpotterDrawing.span(), 50);
    Settle();

    // The other side: every band spotter closes, one opens there.
    g.outside().setText(QStringLiteral("|62|"));
    ASSERT_TRUE(opener.open(QStringLiteral("OpenBandSpotter")));
    const QList<QWidget *> hosts = opener.loadedHosts();
    ASSERT_EQ(hosts.size(), 1);
    EXPECT_EQ(hosts.first()->objectName(), QStringLiteral("Form79"));
    EXPECT_EQ(hosts.first()->windowTitle(), QStringLiteral("Band Spotter"));
    EXPECT_EQ(g.BandSpotters.count(), 1);
    EXPECT_EQ(g.BandSpotters.highestNumber(), 1);
    opener.closeAll();
}

// Esc closing the View menu comes up in the band spotter: the program-wide
// keys, which take Esc as the end of the CW being sent, never hear it; the
// window's own Esc still reaches them.
TEST_F(SpotterFixture, EscClosingTheViewMenuIsNoEscOfTheWindow)
{
    // A second window with the recording links, brought to the front first, since a menu's keys go
    // by the active window.
    auto s = open();
    QApplication::setActiveWindow(s.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(s.get()));
    s->setFocus();
    s->viewMenu->popup(s->mapToGlobal(QPoint(10, 10)));
    // Cleared after the menu has opened, so that only the Esc that closes it can appear in the
    // list.
    keys.clear();
    ASSERT_TRUE(velorin::testing::EscapeClosesMenu(*s->viewMenu));
    const QString escape = QStringLiteral("up %1").arg(int(Qt::Key_Escape));
    EXPECT_FALSE(keys.contains(escape)) << keys.join(u',').toStdString();
    // Sent to whatever has the focus after the menu is gone, as a real key would be. It shows that
    // holding back the menu's Esc does not swallow the next one.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(keys.contains(escape)) << keys.join(u',').toStdString();
}
