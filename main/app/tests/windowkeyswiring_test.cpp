// The keys of a whole window on the wired program: a key pressed while the
// focus is on any control of the window reaches the window's own keys, not
// only while it is in the box that once watched them.
#include "main/app/stationservices.h"
#include "main/app/tests/wiredstart.h"
#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/designers/common/designerbar.h"
#include "main/mainwindow/commandbars.h"
#include "main/mainwindow/mainwindow.h"
#include "main/mainwindow/windowopener.h"
#include "main/radio/radiocontrol.h"
#include "main/radio/radiorules.h"
#include "main/radio/tests/busspy.h"
#include "main/website/listmanager.h"
#include "tavrixproxy.h"
#include "testsupport/heldkey.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QKeySequence>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMediaPlayer>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTabWidget>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace velorin;

namespace {

// A window with keys of its own: the control that gets the focus (not the
// box the key belongs to), the key, and whether the window acted on it.
struct WindowKeyCase
{
    const char *opener;
    const char *form;
    const char *child;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    std::function<bool(QWidget &form)> acted;
    // What the window is set to before the key, when anything.
    std::function<void(QWidget &form)> prepare = {};
};

// A designer's tool bar.
designers::DesignerBar *BarOf(QWidget &form)
{
    return form.findChild<designers::DesignerBar *>();
}

bool HasFocus(QWidget &form, const char *box)
{
    auto *w = form.findChild<QWidget *>(QLatin1String(box));
    return w && w->hasFocus();
}

// A designer with a drawing tool armed: Escape in its field list.
WindowKeyCase DesignerEscape(const char *opener, const char *form)
{
    return {
        opener,
        form,
        "List1",
        Qt::Key_Escape,
        {},
        [](QWidget &f) { return BarOf(f) && BarOf(f)->isChecked(QStringLiteral("tbQSLSelect")); },
        [](QWidget &f) {
            if (BarOf(f))
                BarOf(f)->tool(QStringLiteral("tbCircle"))->trigger();
        }};
}

// The Internet Cluster holds its pages.
bool WebClusterHolds(QWidget &form)
{
    auto *hold = form.findChild<QAction *>(QStringLiteral("tbWebHold"));
    return hold && hold->isChecked();
}

// A pane of a window emptied, with no menu of the main window opened by
// the same Alt letter.
std::function<bool(QWidget &)> PaneEmptied(MDIForm1 &window, const char *pane)
{
    return [&window, pane](QWidget &f) {
        auto *text = f.findChild<QTextEdit *>(QLatin1String(pane));
        return text && text->toPlainText().isEmpty() && !window.menuBar()->activeAction();
    };
}

std::function<void(QWidget &)> PaneFilled(const char *pane)
{
    return [pane](QWidget &f) {
        if (auto *text = f.findChild<QTextEdit *>(QLatin1String(pane)))
            text->setPlainText(QStringLiteral("sh/dx"));
    };
}

bool CallBoxHasFocus(QWidget &form)
{
    return HasFocus(form, "Calltext");
}

bool CallBoxKeepsItsText(QWidget &form)
{
    // The log window's call box holds its letters in capitals, however the
    // call was put in.
    auto *call = form.findChild<QLineEdit *>(QStringLiteral("Calltext"));
    return call && call->text().compare(QLatin1String("w1aw"), Qt::CaseInsensitive) == 0;
}

} // namespace

TEST(WindowKeysWiring, AWindowsKeysActWhereverItsFocusIs)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyWithoutExpressSetup());
    MDIForm1 &window = *start.window;
    WritableRig(start.g).lFrequency = 14025000;
    // The terminals neither reach a node nor say that no TNC is there.
    start.g.TelnetAutoStart = false;
    start.g.TNCPort.choose(QStringLiteral("/dev/null"));
    const WindowKeyCase cases[] = {
        // Alt+C takes the focus to the call box, from a grid, a box, a
        // combo box or a button.
        {"OpenAdvancedLog", "Form23", "TDBGrid1", Qt::Key_C, Qt::AltModifier, CallBoxHasFocus},
        {"OpenAdvancedLog", "Form23", "Text1", Qt::Key_C, Qt::AltModifier, CallBoxHasFocus},
        {"OpenAdvancedLog", "Form23", "Modetext", Qt::Key_C, Qt::AltModifier, CallBoxHasFocus},
        {"OpenBasicLog", "Form65", "Command1", Qt::Key_C, Qt::AltModifier, CallBoxHasFocus},
        {"OpenBasicLog", "Form65", "BandCombo", Qt::Key_C, Qt::AltModifier, CallBoxHasFocus},
        {"OpenBasicLog", "Form65", "Modetext", Qt::Key_C, Qt::AltModifier, CallBoxHasFocus},
        {"OpenBasicLog", "Form65", "Text2", Qt::Key_C, Qt::AltModifier, CallBoxHasFocus},
        // An Alt key no command takes types nothing into the box.
        {"OpenAdvancedLog", "Form23", "Calltext", Qt::Key_P, Qt::AltModifier, CallBoxKeepsItsText},
        {"OpenBasicLog", "Form65", "Calltext", Qt::Key_P, Qt::AltModifier, CallBoxKeepsItsText},
        // Alt+D holds the spot list, the focus in the Folders panel.
        {"OpenSpotManager", "Form6", "TreeV", Qt::Key_D, Qt::AltModifier,
         [&start](QWidget &) { return start.g.SpotList->hold(); }},
        // Alt+O holds the Internet Cluster's pages, from a page or its tabs.
        {"OpenInternetCluster", "Form5", "RemoteText", Qt::Key_O, Qt::AltModifier, WebClusterHolds},
        {"OpenInternetCluster", "Form5", "SSTab1", Qt::Key_O, Qt::AltModifier, WebClusterHolds},
        // The terminals' Alt letters that the main window's menus also
        // carry (Live, View) are the terminals' own, from the typing pane.
        {"OpenPacketCluster", "Form3", "LocalText", Qt::Key_L, Qt::AltModifier,
         PaneEmptied(window, "LocalText"), PaneFilled("LocalText")},
        {"OpenTelnet", "Form64", "LocalText", Qt::Key_L, Qt::AltModifier,
         PaneEmptied(window, "RemoteText"), PaneFilled("RemoteText")},
        {"OpenPacketCluster", "Form3", "LocalText", Qt::Key_V, Qt::AltModifier,
         [&window](QWidget &) { return !window.menuBar()->activeAction(); }},
        {"OpenInternetCluster", "Form5", "RemoteText", Qt::Key_L, Qt::AltModifier,
         [&window](QWidget &) { return !window.menuBar()->activeAction(); }},
        // Ctrl+A is the page's select-all: the keyboard sink types nothing
        // and selects nothing of its own.
        {"OpenInstantWebPage", "Form7", "Text1", Qt::Key_A, Qt::ControlModifier,
         [](QWidget &f) {
             auto *sink = f.findChild<QLineEdit *>(QStringLiteral("Text1"));
             return sink && !sink->hasSelectedText();
         }},
        // Esc closes the Import Editor from its entity grid as from its
        // buttons.
        {"Form60", "Form60", "TDBGrid1", Qt::Key_Escape, Qt::NoModifier,
         [](QWidget &f) { return !f.isVisible(); }},
        // Escape takes the designers back from any tool to the select tool,
        // from the field list as well.
        DesignerEscape("OpenQslDesigner", "Form28"),
        DesignerEscape("OpenLabelDesigner", "Form32"),
        // The right arrow tunes up 100 Hz, though the map's canvas would
        // scroll with it.
        {"OpenMap", "Form8", "Pic1", Qt::Key_Right, Qt::NoModifier,
         [&start](QWidget &) { return start.g.Rig().lPendingFrequency == 14025100; }},
        // Alt+V opens the map's View menu, not the main window's.
        {"OpenMap", "Form8", "Pic1", Qt::Key_V, Qt::AltModifier,
         [&window](QWidget &f) {
             auto *menu = f.findChild<QMenu *>(QStringLiteral("puView"));
             return menu && menu->isVisible() && !window.menuBar()->activeAction();
         }},
    };
    for (const WindowKeyCase &c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.child);
        ASSERT_TRUE(window.opener().open(QLatin1String(c.opener)));
        // A frame inside the main window, or a window of its own.
        const QPointer<QWidget> host = window.opener().loadedForm(QLatin1String(c.form));
        ASSERT_TRUE(host);
        ASSERT_TRUE(ContentOf(host));
        QWidget &form = *ContentOf(host);
        if (auto *frame = qobject_cast<QMdiSubWindow *>(host.data())) {
            QApplication::setActiveWindow(&window);
            window.mdiArea()->setActiveSubWindow(frame);
        } else {
            QApplication::setActiveWindow(host);
        }
        auto *child = form.findChild<QWidget *>(QLatin1String(c.child));
        ASSERT_TRUE(child);
        if (auto *edit = qobject_cast<QLineEdit *>(child))
            edit->setText(QStringLiteral("w1aw"));
        if (c.prepare) {
            c.prepare(form);
            ASSERT_FALSE(c.acted(form));
        }
        child->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return child->hasFocus(); }, 2000));
        QTest::keyClick(child, c.key, c.modifiers);
        EXPECT_TRUE(c.acted(form));
        if (host)
            host->close();
    }
    window.close();
}

// The program-wide keys pressed in the main window: each opens the window
// it names, and only that one (the two log files' dialogs come up modal).
TEST(WindowKeysWiring, TheProgramWideKeysOpenTheirWindowsOnly)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyWithoutWindows());
    MDIForm1 &window = *start.window;
    window.show();
    struct ProgramKey
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *form;
    };
    const ProgramKey keys[] = {
        {Qt::Key_K, Qt::ControlModifier, "Form2"},    {Qt::Key_P, Qt::ControlModifier, "Form74"},
        {Qt::Key_I, Qt::ControlModifier, "Form49"},   {Qt::Key_O, Qt::ControlModifier, "Form25"},
        {Qt::Key_N, Qt::ControlModifier, "Form24"},   {Qt::Key_F12, Qt::ShiftModifier, "Form1"},
        {Qt::Key_F12, Qt::ControlModifier, "Form65"}, {Qt::Key_F12, Qt::AltModifier, "Form95"},
    };
    QStringList modals;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&modals] {
        if (QWidget *m = QApplication::activeModalWidget()) {
            modals << m->objectName();
            m->close();
        }
    });
    closer.start();
    for (const ProgramKey &k : keys) {
        SCOPED_TRACE(QKeySequence(k.key | k.modifiers.toInt()).toString().toStdString());
        modals.clear();
        QApplication::setActiveWindow(&window);
        QTest::keyClick(&window, k.key, k.modifiers);
        const auto shown = [&] {
            QStringList forms = window.opener().loadedForms() + modals;
            forms.removeDuplicates();
            return forms;
        };
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return shown().contains(QLatin1String(k.form)); }, kWaitMs));
        EXPECT_EQ(shown(), QStringList{QLatin1String(k.form)});
        velorin::testing::CloseFrameWindows(&window);
        window.opener().closeAll();
    }
    window.close();
}

// A program-wide key pressed in a window that hands its key releases to the
// shared handler itself acts once: the main window does not handle the
// release again when it comes up, though the dialog the key opened took the
// activation away meanwhile.
TEST(WindowKeysWiring, AProgramWideKeyInAWindowThatPassesItsKeysActsOnce)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyWithoutWindows());
    start.g.TelnetAutoStart = false;
    MDIForm1 &window = *start.window;
    window.show();
    QStringList modals;
    QTimer closer;
    closer.setInterval(20);
    QObject::connect(&closer, &QTimer::timeout, [&modals] {
        if (QWidget *m = QApplication::activeModalWidget()) {
            modals << m->objectName();
            m->close();
        }
    });
    struct KeyPlace
    {
        const char *opener;
        const char *form;
        const char *child;
    };
    // The waiting list's note box shows over a row's Note cell. The other
    // places are controls whose windows hand the release on and let it go
    // up to the main window unaccepted.
    const KeyPlace places[] = {
        {"OpenListManager", "vlListManager", "ListView1"},
        {"OpenListManager", "vlListManager", "Text1"},
        {"OpenListManager", "vlListManager", "Text2"},
        {"OpenListManager", "vlListManager", "Button5"},
        {"OpenSpotManager", "Form6", "WebBrowser1"},
        {"OpenAdvancedLog", "Form23", "VSViewPort1"},
        {"OpenAdvancedLog", "Form23", "TDBGrid1"},
        {"OpenPacketCluster", "Form3", "LocalText"},
        {"OpenPacketCluster", "Form3", "RemoteText"},
        {"OpenTelnet", "Form64", "LocalText"},
        {"OpenTelnet", "Form64", "RemoteText"},
        {"OpenMap", "Form8", "Pic1"},
        {"OpenMorseCode", "Form2", "sendmex"},
        {"OpenMorseCode", "Form2", "sendmex2"},
        {"OpenNotepad", "Form74", "RichTextBox1"},
        {"OpenNotepad", "Form74", "SSTab1"},
        {"OpenRTTY", "Form400", "Text1"},
        {"OpenPSK", "Form401", "TXWindow"},
        {"OpenPSK", "Form401", "RXWindow"},
        {"OpenBasicLog", "Form65", "Command1"},
        {"OpenInstantWebPage", "Form7", "WebBrowser1"},
        {"OpenInstantWebPage", "Form7", "Text1"},
    };
    for (const KeyPlace &p : places) {
        SCOPED_TRACE(std::string(p.form) + " " + p.child);
        ASSERT_TRUE(window.opener().open(QLatin1String(p.opener)));
        const QPointer<QWidget> host = window.opener().loadedForm(QLatin1String(p.form));
        ASSERT_TRUE(host && ContentOf(host));
        QApplication::setActiveWindow(&window);
        if (auto *frame = qobject_cast<QMdiSubWindow *>(host.data()))
            window.mdiArea()->setActiveSubWindow(frame);
        if (auto *list = qobject_cast<website::vlListManager *>(ContentOf(host))) {
            list->AddEndingMessage();
            list->editNote(0);
        }
        auto *focus = ContentOf(host)->findChild<QWidget *>(QLatin1String(p.child));
        ASSERT_TRUE(focus);
        focus->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([&] { return focus->hasFocus(); }, 2000));
        modals.clear();
        closer.start();
        QTest::keyClick(focus, Qt::Key_O, Qt::ControlModifier);
        EXPECT_TRUE(
            QTest::qWaitFor([&] { return modals.contains(QStringLiteral("Form25")); }, kWaitMs));
        closer.stop();
        EXPECT_EQ(modals.count(QStringLiteral("Form25")), 1) << modals.join(u'|').toStdString();
        velorin::testing::CloseFrameWindows(&window);
        window.opener().closeAll();
    }
    window.close();
}

namespace {

// What a function key is expected to do, and nothing besides.
struct FKeyEffect
{
    enum Kind { Nothing, CwMessage, Voice, Window, Box, SlowerMessages, FasterMessages };
    Kind kind = Nothing;
    int message = 0;            // the CW or voice message
    int speed = 0;              // the shift state the radio server is asked to key at
    const char *what = nullptr; // the window that opens, the box's first words
};

FKeyEffect Cw(int message, int speed)
{
    return {FKeyEffect::CwMessage, message, speed};
}
FKeyEffect VoiceMessage(int message)
{
    return {FKeyEffect::Voice, message};
}

struct FKeyCase
{
    const char *mode;   // the radio's mode
    const char *opener; // the window the key is pressed in; the main window when null
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    FKeyEffect effect;
};

// The window each opener brings up.
const char *FormOf(const char *opener)
{
    if (qstrcmp(opener, "OpenAdvancedLog") == 0)
        return "Form23";
    if (qstrcmp(opener, "OpenBandSpotter") == 0)
        return "Form62";
    return qstrcmp(opener, "OpenBasicLog") == 0 ? "Form65" : "Form6";
}

const char *const kModeDigits[][2] = {{"CW", "3"}, {"USB", "2"}, {"FM", "4"}};

// The ten stored CW messages, each its own text.
void GiveEachMessageItsText(Globals &g)
{
    QString *texts[] = {&g.CWMessageHK1, &g.CWMessageHK2, &g.CWMessage1, &g.CWMessage2,
                        &g.CWMessage3,   &g.CWMessage4,   &g.CWMessage5, &g.CWMessage6,
                        &g.CWMessage7,   &g.CWMessage8};
    for (int n = 0; n < 10; ++n)
        *texts[n] = QStringLiteral("msg%1").arg(n + 1);
}

} // namespace

// The function keys pressed in the program's windows, on a radio in CW, in
// USB and in FM: each reaches the handler it names (a CW message keyed at
// its speed, a voice message played, the message speed changed, a window
// or a box shown), and nothing else acts. One run per window the keys are
// pressed in.
class EachFunctionKey : public ::testing::TestWithParam<const char *>
{};

TEST_P(EachFunctionKey, ReachesItsOwnHandlerInEachMode)
{
    REQUIRE_CLEAN_SESSION_BUS();
    // The spy hears the radio server's calls on the session bus only.
    const radio::RadioRoad road(radio::RadioRoad::Bus);
    WiredStart start;
    // A recording for every voice message.
    QDir().mkpath(start.data("audio"));
    for (int n = 1; n <= 10; ++n) {
        QFile file(start.data("audio") + QStringLiteral("/F%1.mp3").arg(n));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    SimulatedKenwood sim(start.home.path());
    ASSERT_TRUE(sim.ready());
    start.radioA(sim.rigEnd());
    ASSERT_TRUE(start.loadsReadyWithoutWindows());
    BusSpy spy;
    ASSERT_TRUE(spy.ready());
    Globals &g = start.g;
    GiveEachMessageItsText(g);
    MDIForm1 &window = *start.window;
    window.show();

    using E = FKeyEffect;
    const Qt::KeyboardModifiers none = Qt::NoModifier, shift = Qt::ShiftModifier,
                                ctrl = Qt::ControlModifier, alt = Qt::AltModifier;
    const char *in = GetParam();
    std::vector<FKeyCase> cases;
    for (int n = 2; n <= 9; ++n) {
        const auto key = Qt::Key(Qt::Key_F1 + n - 1);
        cases.push_back({"CW", in, key, none, Cw(n, 0)});
        cases.push_back({"CW", in, key, shift, Cw(n, 1)});
        cases.push_back({"USB", in, key, none, VoiceMessage(n)});
        cases.push_back({"USB", in, key, shift, VoiceMessage(n)});
        cases.push_back({"FM", in, key, none, {}});
        if (n != 9)
            cases.push_back({"CW", in, key, alt, {}});
    }
    for (const char *mode : {"CW", "USB"}) {
        cases.push_back({mode, in, Qt::Key_F10, none, Cw(10, 0)});
        cases.push_back({mode, in, Qt::Key_F10, shift, Cw(10, 1)});
    }
    for (Qt::Key key : {Qt::Key_F4, Qt::Key_F7, Qt::Key_F8, Qt::Key_F9})
        cases.push_back({"CW", in, key, ctrl, {}});
    cases.push_back({"CW", in, Qt::Key_F9, alt, {E::SlowerMessages}});
    cases.push_back({"CW", in, Qt::Key_F10, alt, {E::FasterMessages}});
    cases.push_back({"CW", in, Qt::Key_F11, none, {E::Box, 0, 0, "Rotor not found. "}});
    cases.push_back({"CW", in, Qt::Key_F11, alt, {E::Box, 0, 0, "Rotor not found.  STOP"}});
    if (!in)
        cases.push_back({"CW", nullptr, Qt::Key_F12, none, {E::Window, 0, 0, "Form23"}});

    QString mode;
    for (const FKeyCase &c : cases) {
        SCOPED_TRACE(QKeySequence(c.key | c.modifiers.toInt()).toString().toStdString());
        SCOPED_TRACE(std::string(c.mode) + " in " + (c.opener ? c.opener : "the main window"));
        if (mode != QLatin1String(c.mode)) {
            mode = QLatin1String(c.mode);
            for (const auto &m : kModeDigits)
                if (mode == QLatin1String(m[0]))
                    sim.radio().modeDigit = m[1][0] - '0';
            ASSERT_TRUE(start.ticksUntil([&] {
                return g.Rig().bRadioOK && g.Rig().sMode.compare(mode, Qt::CaseInsensitive) == 0;
            })) << g.Rig().sMode.toStdString();
        }
        QWidget *at = &window;
        if (c.opener) {
            ASSERT_TRUE(window.opener().open(QLatin1String(c.opener)));
            auto *frame = qobject_cast<QMdiSubWindow *>(
                window.opener().loadedForm(QLatin1String(FormOf(c.opener))));
            ASSERT_TRUE(frame);
            QApplication::setActiveWindow(&window);
            window.mdiArea()->setActiveSubWindow(frame);
            at = frame->widget()->focusWidget() ? frame->widget()->focusWidget() : frame->widget();
            at->setFocus(Qt::OtherFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([at] { return at->hasFocus(); }, kWaitMs));
        } else {
            QApplication::setActiveWindow(&window);
        }
        const QStringList formsBefore = window.opener().loadedForms();
        const qint16 interval = g.Keying.fKeyCodeSlowInterval();
        if (QMediaPlayer *player = window.voicePlayer())
            player->setSource({});
        start.warnings.clear();
        spy.clear();

        QTest::keyClick(at, c.key, c.modifiers);
        const E &e = c.effect;
        const QString cw = QStringLiteral("SendCW(msg%1 ,%2)").arg(e.message).arg(e.speed);
        if (e.kind == E::CwMessage)
            EXPECT_TRUE(spy.waitForCall(cw, kWaitMs));
        // What the key asked of the radio server is on the bus before a call
        // made after it on the same connection; the boxes it queued have
        // shown by the time that call is heard.
        QCoreApplication::sendPostedEvents();
        ASSERT_TRUE(start.services->radio && start.services->radio->server());
        start.services->radio->server()->GetMode();
        ASSERT_TRUE(spy.waitFor(QStringLiteral("GetMode"), kWaitMs));

        QStringList sent = spy.calls(QStringLiteral("SendCW"));
        EXPECT_EQ(sent, e.kind == E::CwMessage ? QStringList{cw} : QStringList{});
        const QUrl played = window.voicePlayer() ? window.voicePlayer()->source() : QUrl();
        EXPECT_EQ(played.fileName(),
                  e.kind == E::Voice ? QStringLiteral("F%1.mp3").arg(e.message) : QString());
        QStringList opened = window.opener().loadedForms();
        for (const QString &f : formsBefore)
            opened.removeAll(f);
        EXPECT_EQ(opened, e.kind == E::Window ? QStringList{QLatin1String(e.what)} : QStringList{});
        EXPECT_EQ(start.warnings.size(), e.kind == E::Box ? 1 : 0)
            << start.warnings.join(u'|').toStdString();
        if (e.kind == E::Box && !start.warnings.isEmpty())
            EXPECT_TRUE(start.warnings[0].startsWith(QLatin1String(e.what)))
                << start.warnings[0].toStdString();
        // One step of the message speed, or none.
        const qint16 step = e.kind == E::SlowerMessages   ? radio::LoweredMessageInterval(interval)
                            : e.kind == E::FasterMessages ? radio::RaisedMessageInterval(interval)
                                                          : interval;
        EXPECT_EQ(g.Keying.fKeyCodeSlowInterval(), step);
        velorin::testing::CloseFrameWindows(&window);
        window.opener().closeAll();
    }
    window.close();
}

INSTANTIATE_TEST_SUITE_P(WindowKeysWiring, EachFunctionKey,
                         ::testing::Values(nullptr, "OpenAdvancedLog", "OpenBasicLog",
                                           "OpenSpotManager", "OpenBandSpotter"),
                         [](const ::testing::TestParamInfo<const char *> &info) {
                             return std::string(info.param ? info.param + 4 : "MainWindow");
                         });

// A program-wide key released in any window inside the main window acts
// once: a window that hands its key releases to the radio control itself is
// not handed over again by the main window, where each release goes on to.
TEST(WindowKeysWiring, AProgramWideKeyReleasedInAnyWindowActsOnce)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyWithoutWindows());
    start.g.TelnetAutoStart = false;
    MDIForm1 &window = *start.window;
    window.show();
    int windows = 0;
    start.openEachWindow([&](const QString &opener, bool opened) {
        if (!opened)
            return;
        SCOPED_TRACE(opener.toStdString());
        for (const QString &form : window.opener().loadedForms()) {
            auto *frame = qobject_cast<QMdiSubWindow *>(window.opener().loadedForm(form));
            if (!frame || !frame->widget())
                continue;
            SCOPED_TRACE(form.toStdString());
            QApplication::setActiveWindow(&window);
            window.mdiArea()->setActiveSubWindow(frame);
            QWidget *at =
                frame->widget()->focusWidget() ? frame->widget()->focusWidget() : frame->widget();
            at->setFocus(Qt::OtherFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([at] { return at->hasFocus(); }, kWaitMs));
            start.warnings.clear();
            // The window system delivers the press and the release at once;
            // every handler has run when the click returns.
            QTest::keyClick(at, Qt::Key_F11);
            EXPECT_EQ(start.warnings.filter(QStringLiteral("Rotor not found.")).size(), 1)
                << start.warnings.join(u'|').toStdString();
            // Held down, the key comes up once, whatever releases the window
            // system sends with its repeats.
            start.warnings.clear();
            velorin::testing::HoldKey(at, Qt::Key_F11, Qt::NoModifier, 3);
            EXPECT_EQ(start.warnings.filter(QStringLiteral("Rotor not found.")).size(), 1)
                << "held: " << start.warnings.join(u'|').toStdString();
            // A key that went down in a dialog over the window (the one
            // that closed it) comes up here alone: no key of the window's.
            start.warnings.clear();
            QTest::keyRelease(at, Qt::Key_F11);
            EXPECT_EQ(start.warnings.filter(QStringLiteral("Rotor not found.")).size(), 0)
                << "released alone: " << start.warnings.join(u'|').toStdString();
            ++windows;
        }
    });
    EXPECT_GE(windows, 30) << "the windows inside the main window were all tried";
    window.close();
}

namespace {

// The menus of the window's own bars whose captions give them an Alt letter.
QList<QAction *> OwnLetteredMenus(const QWidget &form)
{
    QList<QAction *> menus;
    for (const QMenuBar *bar : form.findChildren<QMenuBar *>())
        for (QAction *a : bar->actions())
            if (a->menu() && a->isVisible() && a->isEnabled() &&
                !QKeySequence::mnemonic(a->text()).isEmpty())
                menus << a;
    return menus;
}

// Where the operator may have left the focus in the window: its focus
// widget and the first shown control of each kind (a text pane, a box, a
// list, a button).
QList<QWidget *> FocusPlaces(QWidget &form)
{
    QList<QWidget *> places{form.focusWidget() ? form.focusWidget() : &form};
    const auto firstOf = [&form, &places](const char *kind) {
        for (QWidget *w : form.findChildren<QWidget *>())
            if (w->inherits(kind) && w->isVisible() && w->isEnabled() &&
                w->focusPolicy() != Qt::NoFocus) {
                if (!places.contains(w))
                    places << w;
                return;
            }
    };
    for (const char *kind : {"QTextEdit", "QPlainTextEdit", "QLineEdit", "QComboBox",
                             "QAbstractItemView", "QAbstractButton"})
        firstOf(kind);
    return places;
}

// The popup menu open now, closed; true when it was `menu`.
bool WasOpenAndIsClosed(const QMenu *menu)
{
    QWidget *popup = QApplication::activePopupWidget();
    if (!popup)
        return false;
    popup->close();
    return popup == menu && QTest::qWaitFor([] { return !QApplication::activePopupWidget(); });
}

// The Alt letter of `menu` pressed twice with the focus on `at` (in `frame`
// when it is in one): each press opens that menu and no other; `mainOpen`,
// it is one of the main window's.
void PressLetterTwice(MDIForm1 &window, QMdiSubWindow *frame, QWidget *at, const QAction &menu,
                      bool mainOpen)
{
    for (int press = 0; press < 2; ++press) {
        QApplication::setActiveWindow(&window);
        if (frame)
            window.mdiArea()->setActiveSubWindow(frame);
        at->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([at] { return at->hasFocus(); }, kWaitMs));
        // Where the window system sends the key (a combo box's box has the
        // combo box take its focus).
        QTest::keyClick(QApplication::focusWidget(), QKeySequence::mnemonic(menu.text())[0].key(),
                        Qt::AltModifier);
        EXPECT_EQ(window.menuBar()->activeAction(), mainOpen ? &menu : nullptr);
        EXPECT_TRUE(WasOpenAndIsClosed(menu.menu())) << "press " << press + 1;
    }
}

} // namespace

// Each window inside the main window whose menu bar gives its menus Alt
// letters: each letter, pressed where the window's focus is, opens the
// window's own menu, though the main window's menus carry the same letters,
// and again at the next press.
TEST(WindowKeysWiring, EachWindowsMenuLettersOpenItsOwnMenus)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyWithoutWindows());
    start.g.TelnetAutoStart = false;
    start.g.TNCPort.choose(QStringLiteral("/dev/null"));
    MDIForm1 &window = *start.window;
    window.show();
    QStringList tried;
    start.openEachWindow([&](const QString &opener, bool opened) {
        if (!opened)
            return;
        SCOPED_TRACE(opener.toStdString());
        for (const QString &form : window.opener().loadedForms()) {
            auto *frame = qobject_cast<QMdiSubWindow *>(window.opener().loadedForm(form));
            if (!frame || !frame->widget())
                continue;
            SCOPED_TRACE(form.toStdString());
            const QList<QAction *> menus = OwnLetteredMenus(*frame->widget());
            if (menus.isEmpty())
                continue;
            QApplication::setActiveWindow(&window);
            window.mdiArea()->setActiveSubWindow(frame);
            for (QWidget *at : FocusPlaces(*frame->widget())) {
                SCOPED_TRACE(at->objectName().toStdString() + " " + at->metaObject()->className());
                for (QAction *menu : menus) {
                    const QKeySequence letter = QKeySequence::mnemonic(menu->text());
                    SCOPED_TRACE(letter.toString().toStdString());
                    PressLetterTwice(window, frame, at, *menu, false);
                    tried << form + u' ' + letter.toString();
                }
            }
        }
    });
    for (const char *each : {"Form400 Alt+F", "Form400 Alt+E", "Form400 Alt+V", "Form401 Alt+F",
                             "Form401 Alt+V", "Form62 Alt+V", "Form6 Alt+F", "Form6 Alt+W"})
        EXPECT_TRUE(tried.contains(QLatin1String(each)))
            << each << " in " << tried.join(u'|').toStdString();
    window.close();
}

// With the focus away from the windows with menu bars of their own, the
// main window's menus keep their Alt letters, press after press; in the RTTY
// window the letters its bar does not carry are the main window's still.
TEST(WindowKeysWiring, TheMainWindowsMenuLettersOpenItsMenusWithTheFocusElsewhere)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyWithoutWindows());
    MDIForm1 &window = *start.window;
    window.show();
    for (const char *opener : {"OpenRTTY", "OpenPSK", "OpenBandSpotter"})
        ASSERT_TRUE(window.opener().open(QLatin1String(opener))) << opener;
    // The log window's boxes or the main window itself hold the focus.
    ASSERT_TRUE(window.opener().open(QStringLiteral("OpenAdvancedLog")));
    auto *log = qobject_cast<QMdiSubWindow *>(window.opener().loadedForm(QStringLiteral("Form23")));
    ASSERT_TRUE(log && log->widget());
    QWidget *box = log->widget()->findChild<QWidget *>(QStringLiteral("Calltext"));
    ASSERT_TRUE(box);
    auto *rtty =
        qobject_cast<QMdiSubWindow *>(window.opener().loadedForm(QStringLiteral("Form400")));
    ASSERT_TRUE(rtty && rtty->widget());
    QWidget *pane = rtty->widget()->findChild<QWidget *>(QStringLiteral("Text1"));
    ASSERT_TRUE(pane);
    const auto mainMenus = [&window](std::initializer_list<const char *> captions) {
        QList<QAction *> menus;
        for (QAction *a : window.menuBar()->actions())
            for (const char *caption : captions)
                if (a->menu() && a->isVisible() && a->isEnabled() &&
                    a->text() == QLatin1String(caption))
                    menus << a;
        return menus;
    };
    const QList<QAction *> shared = mainMenus({"&File", "&View", "&Edit"});
    const QList<QAction *> mainOnly = mainMenus({"&Awards", "&Tools", "&Help"});
    ASSERT_EQ(shared.size(), 3);
    ASSERT_EQ(mainOnly.size(), 3);
    const struct
    {
        QWidget *at;
        QMdiSubWindow *frame;
        QList<QAction *> menus;
    } places[] = {{window.mdiArea(), nullptr, shared + mainOnly},
                  {box, log, shared + mainOnly},
                  {pane, rtty, mainOnly}};
    for (const auto &[at, frame, menus] : places) {
        SCOPED_TRACE(at->objectName().toStdString());
        for (QAction *menu : menus) {
            SCOPED_TRACE(menu->text().toStdString());
            PressLetterTwice(window, frame, at, *menu, true);
        }
    }
    velorin::testing::CloseFrameWindows(&window);
    window.close();
}

// Edit > Undo in the log window gives the box with the focus back what it
// held when the focus came to it: a text box or a list box; with the focus
// in the YL box nothing changes, and the box left before keeps its typing.
TEST(WindowKeysWiring, EditUndoRevertsTheBoxThatHasTheFocus)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyWithoutExpressSetup());
    MDIForm1 &window = *start.window;
    ASSERT_TRUE(window.opener().open(QStringLiteral("OpenAdvancedLog")));
    auto *frame =
        qobject_cast<QMdiSubWindow *>(window.opener().loadedForm(QStringLiteral("Form23")));
    ASSERT_TRUE(frame);
    QWidget &log = *frame->widget();
    QApplication::setActiveWindow(&window);
    window.mdiArea()->setActiveSubWindow(frame);
    QAction *undo = window.commandBars().action(57643);
    ASSERT_TRUE(undo);
    const auto text = [&log](const char *box) {
        QWidget *w = log.findChild<QWidget *>(QLatin1String(box));
        if (auto *c = qobject_cast<QComboBox *>(w))
            return c->currentText();
        auto *e = qobject_cast<QLineEdit *>(w);
        return e ? e->text() : QString();
    };
    // The focus moved as Tab moves it, or as a screen reader does, through
    // the box's accessible focus action.
    bool reader = false;
    const auto enter = [&log, &reader](const char *box) {
        QWidget *w = log.findChild<QWidget *>(QLatin1String(box));
        EXPECT_TRUE(w) << box;
        if (!w)
            return;
        if (reader) {
            QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
            ASSERT_TRUE(a && a->actionInterface()) << box;
            EXPECT_TRUE(a->actionInterface()->actionNames().contains(
                QAccessibleActionInterface::setFocusAction()))
                << box;
            a->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
        } else {
            w->setFocus(Qt::TabFocusReason);
        }
        EXPECT_TRUE(QTest::qWaitFor([w] { return w->hasFocus(); }, 2000)) << box;
    };
    struct Case
    {
        const char *then;  // the box the operator goes on to
        const char *typed; // typed there, or nothing
    } cases[] = {
        {"YLCheck", nullptr},   {"Modetext", "XYZ"},      {"Countytext", "Kent"},
        {"Eventtext", "Visit"}, {"His_Nametext", "Hans"},
    };
    for (const bool byReader : {false, true})
        for (const Case &c : cases) {
            reader = byReader;
            SCOPED_TRACE(std::string(c.then) + (reader ? " by the screen reader" : " by Tab"));
            log.findChild<QLineEdit *>(QStringLiteral("QTHtext"))->clear();
            enter("QTHtext");
            QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Berlin"));
            enter(c.then);
            const QString held = text(c.then);
            if (c.typed) {
                QTest::keyClicks(QApplication::focusWidget(), QLatin1String(c.typed));
                ASSERT_NE(text(c.then), held);
            }
            undo->trigger();
            EXPECT_EQ(text("QTHtext"), QStringLiteral("Berlin"));
            EXPECT_EQ(text(c.then), held);
        }
    // In the box typed in, Undo empties it again.
    reader = false;
    enter("QTHtext");
    log.findChild<QLineEdit *>(QStringLiteral("QTHtext"))->clear();
    enter("His_Nametext");
    enter("QTHtext");
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("Berlin"));
    undo->trigger();
    EXPECT_EQ(text("QTHtext"), QString());
    window.close();
}

namespace {

// A text control of a window as the test reads and selects it: a line edit,
// an editable list box's text, a plain or rich text box.
struct TextKind
{
    QWidget *w;

    QLineEdit *line() const
    {
        if (auto *c = qobject_cast<QComboBox *>(w))
            return c->lineEdit();
        return qobject_cast<QLineEdit *>(w);
    }
    QString text() const
    {
        if (QLineEdit *e = line())
            return e->text();
        if (auto *p = qobject_cast<QPlainTextEdit *>(w))
            return p->toPlainText();
        return qobject_cast<QTextEdit *>(w)->toPlainText();
    }
    void setText(const QString &t) const
    {
        if (auto *c = qobject_cast<QComboBox *>(w))
            c->setEditText(t);
        else if (QLineEdit *e = line())
            e->setText(t);
        else if (auto *p = qobject_cast<QPlainTextEdit *>(w))
            p->setPlainText(t);
        else
            qobject_cast<QTextEdit *>(w)->setPlainText(t);
    }
    QTextCursor cursor() const
    {
        if (auto *p = qobject_cast<QPlainTextEdit *>(w))
            return p->textCursor();
        return qobject_cast<QTextEdit *>(w)->textCursor();
    }
    void setCursor(const QTextCursor &c) const
    {
        if (auto *p = qobject_cast<QPlainTextEdit *>(w))
            p->setTextCursor(c);
        else
            qobject_cast<QTextEdit *>(w)->setTextCursor(c);
    }
    void select(int start, int length) const
    {
        if (QLineEdit *e = line())
            return e->setSelection(start, length);
        QTextCursor c = cursor();
        c.setPosition(start);
        c.setPosition(start + length, QTextCursor::KeepAnchor);
        setCursor(c);
    }
    QString selected() const
    {
        if (QLineEdit *e = line())
            return e->selectedText();
        return cursor().selectedText();
    }
    int caret() const
    {
        if (QLineEdit *e = line())
            return e->cursorPosition();
        return cursor().position();
    }
};

} // namespace

// Edit > Copy, Cut, Paste, Select All and Undo from the main window's menu
// act on the control with the focus whatever its kind: the log window's text
// boxes, its list boxes that take typing (Mode, County, Event), its comment
// box and its grid comment box (read only: copied from, never changed); the
// Notepad's page and the Morse window's text.
TEST(WindowKeysWiring, EditCommandsActOnEveryKindOfTextControl)
{
    REQUIRE_CLEAN_SESSION_BUS();
    WiredStart start;
    ASSERT_TRUE(start.loadsReadyWithoutExpressSetup());
    MDIForm1 &window = *start.window;
    const struct
    {
        const char *opener, *form, *control;
        bool editable, cut, undo, selectAll; // cut and undo: offered there
    } cases[] = {
        {"OpenAdvancedLog", "Form23", "Calltext", true, true, true, true},
        {"OpenAdvancedLog", "Form23", "Modetext", true, true, true, false},
        {"OpenAdvancedLog", "Form23", "Countytext", true, true, true, true},
        {"OpenAdvancedLog", "Form23", "Eventtext", true, true, true, true},
        {"OpenAdvancedLog", "Form23", "Text1", true, true, true, true},
        {"OpenAdvancedLog", "Form23", "mK1", false, true, false, true},
        {"OpenNotepad", "Form74", "", true, true, false, true},
        {"OpenMorseCode", "Form2", "sendmex", true, false, false, true},
    };
    QClipboard *board = QApplication::clipboard();
    // The Edit menu opened (its states refreshed), then the command chosen.
    auto *edit = window.findChild<QMenu *>(QStringLiteral("mnuEdit"));
    ASSERT_TRUE(edit);
    const auto run = [&window, edit](int id) {
        QAction *a = window.commandBars().action(id);
        ASSERT_TRUE(a) << id;
        emit edit->aboutToShow();
        ASSERT_TRUE(a->isEnabled()) << id;
        a->trigger();
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.form) + " " + c.control);
        ASSERT_TRUE(window.opener().open(QLatin1String(c.opener)));
        auto *frame =
            qobject_cast<QMdiSubWindow *>(window.opener().loadedForm(QLatin1String(c.form)));
        ASSERT_TRUE(frame);
        QApplication::setActiveWindow(&window);
        window.mdiArea()->setActiveSubWindow(frame);
        // The Notepad's shown page.
        auto *pages = frame->widget()->findChild<QTabWidget *>(QStringLiteral("SSTab1"));
        QWidget *w = *c.control ? frame->widget()->findChild<QWidget *>(QLatin1String(c.control))
                     : pages    ? pages->currentWidget()->findChild<QTextEdit *>()
                                : nullptr;
        if (pages && !qobject_cast<QTextEdit *>(w))
            w = qobject_cast<QTextEdit *>(pages->currentWidget());
        ASSERT_TRUE(w);
        // The grid comment box shows while the style asks for it.
        w->show();
        const TextKind box{w};
        box.setText(QStringLiteral("ABCD"));
        w->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(QTest::qWaitFor([w] { return w->hasFocus(); }, 5000));
        ASSERT_EQ(box.text(), QStringLiteral("ABCD"));

        // Copy: the selection on the clipboard, the text as it was.
        board->setText(QStringLiteral("old"));
        box.select(1, 2);
        run(57634);
        EXPECT_EQ(board->text(), QStringLiteral("BC"));
        EXPECT_EQ(box.text(), QStringLiteral("ABCD"));

        // Cut: the selection on the clipboard and out of the text.
        if (c.cut) {
            board->setText(QStringLiteral("old"));
            box.select(1, 2);
            run(57635);
            EXPECT_EQ(board->text(), c.editable ? QStringLiteral("BC") : QStringLiteral("old"));
            EXPECT_EQ(box.text(), c.editable ? QStringLiteral("AD") : QStringLiteral("ABCD"));
        }

        // Paste: the clipboard's text in place of the selection, the caret
        // behind it.
        box.setText(QStringLiteral("ABCD"));
        board->setText(QStringLiteral("XY"));
        box.select(1, 2);
        run(57637);
        EXPECT_EQ(box.text(), c.editable ? QStringLiteral("AXYD") : QStringLiteral("ABCD"));
        if (c.editable)
            EXPECT_EQ(box.caret(), 3);

        // Select All: the whole text (the mode box keeps its text unselected).
        box.setText(QStringLiteral("ABCD"));
        box.select(0, 0);
        run(CommandId::SelectAll);
        EXPECT_EQ(box.selected(), c.selectAll ? QStringLiteral("ABCD") : QString());

        // Undo in the log window's boxes: the text the box held when the
        // focus came to it.
        if (c.undo) {
            w->clearFocus();
            box.setText(QStringLiteral("ABCD"));
            w->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([w] { return w->hasFocus(); }, 5000));
            box.setText(QStringLiteral("ABXY"));
            run(57643);
            EXPECT_EQ(box.text(), QStringLiteral("ABCD"));
        }
        box.setText(QString());
    }
    window.close();
}

// The RTTY window inside the main window hands its key presses to the
// function-key handler alone, and with Ctrl or Alt to nothing: "-", "="
// and the arrows are typed into the transmit pane, and no split key or
// radio set-up key acts from it, in the window or in the main window.
namespace {

// A window inside the main window, its control `child` holding the focus,
// on a radio at 14.025 MHz.
struct KeysInWindow
{
    WiredStart start;
    QPointer<QWidget> at;
    QString letter;

    ::testing::AssertionResult open(const char *opener, const char *form, const char *child)
    {
        if (!start.loadsReadyWithoutWindows())
            return ::testing::AssertionFailure() << "no start";
        MDIForm1 &window = *start.window;
        window.show();
        if (!window.opener().open(QLatin1String(opener)))
            return ::testing::AssertionFailure() << opener << " opened nothing";
        auto *frame =
            qobject_cast<QMdiSubWindow *>(window.opener().loadedForm(QLatin1String(form)));
        if (!frame || !frame->widget())
            return ::testing::AssertionFailure() << form << " is not inside the main window";
        QApplication::setActiveWindow(&window);
        window.mdiArea()->setActiveSubWindow(frame);
        at = frame->widget()->findChild<QWidget *>(QLatin1String(child));
        if (!at)
            return ::testing::AssertionFailure() << "no " << child;
        at->setFocus(Qt::OtherFocusReason);
        if (!QTest::qWaitFor([this] { return at->hasFocus(); }, kWaitMs))
            return ::testing::AssertionFailure() << child << " took no focus";
        WritableRig(start.g).lFrequency = 1402500;
        letter = start.g.Rig().sRadioLetter;
        return ::testing::AssertionSuccess();
    }

    // No key tuned, split or switched the radio.
    bool radioUntouched() const
    {
        const CurrentRadio &r = start.g.Rig();
        return r.sRadioLetter == letter && r.lFrequency == 1402500 && r.lPendingFrequency == 0 &&
               r.lSplitFrequency == 0 && r.lPendingSplit == 0 && !r.bEndSplitPending;
    }
};

} // namespace

TEST(WindowKeysWiring, TheRttyWindowsKeysNeitherTuneNorSwitchTheRadio)
{
    REQUIRE_CLEAN_SESSION_BUS();
    KeysInWindow in;
    ASSERT_TRUE(in.open("OpenRTTY", "Form400", "Text1"));
    MDIForm1 &window = *in.start.window;
    auto *pane = qobject_cast<QTextEdit *>(in.at.data());
    ASSERT_TRUE(pane);
    const auto radioUntouched = [&in] { return in.radioUntouched(); };

    QTest::keyClicks(pane, QStringLiteral("599-001=K"));
    EXPECT_EQ(pane->toPlainText(), QStringLiteral("599-001=K"));
    QTest::keyClick(pane, Qt::Key_Left);
    EXPECT_EQ(pane->textCursor().position(), 8) << "the caret moves instead";
    EXPECT_TRUE(radioUntouched());

    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_F2, Qt::ControlModifier},       {Qt::Key_F6, Qt::ControlModifier},
                {Qt::Key_F3, Qt::ControlModifier},       {Qt::Key_PageUp, Qt::ControlModifier},
                {Qt::Key_PageDown, Qt::ControlModifier}, {Qt::Key_End, Qt::ControlModifier},
                {Qt::Key_Right, Qt::AltModifier},        {Qt::Key_Minus, Qt::AltModifier}};
    for (const auto &k : keys) {
        SCOPED_TRACE(QKeySequence(k.key | k.modifiers.toInt()).toString().toStdString());
        QTest::keyClick(pane, k.key, k.modifiers);
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(radioUntouched()) << in.start.g.Rig().sRadioLetter.toStdString();
        EXPECT_EQ(window.opener().loadedForms(), QStringList{QStringLiteral("Form400")});
    }
    window.close();
}

// The waiting list hands its key presses to the function-key handler alone:
// the arrows, "-" and "=" move in the list or do nothing, and no split key
// acts from it.
TEST(WindowKeysWiring, TheWaitingListsKeysNeitherTuneNorSplit)
{
    REQUIRE_CLEAN_SESSION_BUS();
    KeysInWindow in;
    ASSERT_TRUE(in.open("OpenListManager", "vlListManager", "ListView1"));
    const struct
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } keys[] = {{Qt::Key_Right, Qt::NoModifier},    {Qt::Key_Left, Qt::ShiftModifier},
                {Qt::Key_Minus, Qt::NoModifier},    {Qt::Key_Equal, Qt::NoModifier},
                {Qt::Key_Right, Qt::AltModifier},   {Qt::Key_PageUp, Qt::ControlModifier},
                {Qt::Key_End, Qt::ControlModifier}, {Qt::Key_Right, Qt::ControlModifier}};
    for (const auto &k : keys) {
        SCOPED_TRACE(QKeySequence(k.key | k.modifiers.toInt()).toString().toStdString());
        QTest::keyClick(in.at, k.key, k.modifiers);
        QCoreApplication::sendPostedEvents();
        EXPECT_TRUE(in.radioUntouched());
    }
    in.start.window->close();
}
