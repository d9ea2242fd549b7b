#include <gtest/gtest.h>

#include <vector>

#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <cmath>

#include "main/core/digitaloffset.h"
#include "main/core/focuscallstate.h"
#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/core/settingsstore.h"
#include "main/core/tests/tracecapture.h"
#include "main/core/widgets/itemchoice.h"
#include "main/logbook/createlogrecord.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/stationrules.h"
#include "main/logbook/tests/dbtestutil.h"
#include "main/mainwindow/fldigi/fldigixmlrpc.h"
#include "main/modes/digital/capturedframe.h"
#include "main/modes/digital/modemmacrostore.h"
#include "main/modes/digital/tests/modemkeyrows.h"
#include "main/modes/digital/tests/modemtyping.h"
#include "main/modes/digital/tests/modemwindowhome.h"
#include "main/modes/psk/mmvariengine.h"
#include "main/modes/psk/mmvarisettings.h"
#include "main/modes/psk/pskview.h"
#include "main/modes/psk/pskwindow.h"
#include "testsupport/combolist.h"
#include "testsupport/composedcharacter.h"
#include "testsupport/doubleclick.h"
#include "testsupport/heldkey.h"
#include "testsupport/realfldigi.h"
#include "testsupport/tempfolder.h"
#include "testsupport/xmlrpcpeer.h"

namespace velorin::modes::psk {
namespace {

using velorin::modes::testing::TestModemLinks;
using velorin::testing::TempFolder;

const QList<SoundDevice> Inputs{{-1, QStringLiteral("Default")},
                                {0, QStringLiteral("USB Audio CODEC")},
                                {1, QStringLiteral("Built-in Audio")}};
const QList<SoundDevice> Outputs{{-1, QStringLiteral("Default")},
                                 {0, QStringLiteral("USB Audio CODEC")}};

// The PSK window on a recording fldigi, with a real logbook behind the
// contact writer and a device list of the test's.
struct PskWindowOnPeer : modes::testing::ModemWindowHome
{
    std::unique_ptr<Form401> w;
    std::function<void(QDialog &)> dialogs;
    Form401::SoundDevices devices = [](bool input) { return input ? Inputs : Outputs; };

    explicit PskWindowOnPeer(int fldigiPort = 0, bool open = true)
    {
        peer.values[QStringLiteral("modem.get_names")] =
            "<array><data><value>BPSK31</value><value>BPSK63</value><value>BPSK125</value>"
            "<value>QPSK31</value><value>QPSK63</value></data></array>";
        peer.values[QStringLiteral("main.get_trx_status")] = "rx";
        g.MMVARIPath = QStringLiteral("C:\\Program Files (x86)\\MMVARI\\MMVARI.exe");
        this->fldigiPort = fldigiPort;
        if (open)
            openWindow();
    }
    int fldigiPort = 0;

    void openWindow()
    {
        TestModemLinks l = links(fldigiPort);
        l.on.lookUp = [](const QString &, std::function<void(const QString &, const QString &)> d) {
            d(QStringLiteral("joe"), QStringLiteral("boston"));
        };
        l.on.showDialog = [this](QDialog &d) {
            if (dialogs)
                dialogs(d);
        };
        w = std::make_unique<Form401>(g, std::make_unique<TestModemLinks>(l), devices);
        w->resize(900, 700);
        w->show();
    }

    ModemMacroStore store() const { return ModemMacroStore(ModemEngine::Psk, w->sVARIPath); }
    bool settled()
    {
        return QTest::qWaitFor([this] { return w->engine().idle(); }, 10000);
    }
    bool opened()
    {
        return QTest::qWaitFor(
                   [this] { return !peer.callsOf(QStringLiteral("modem.set_by_name")).isEmpty(); },
                   10000) &&
               settled();
    }
    template <typename T> T *child(const char *name) const
    {
        return modes::testing::ChildOf<T>(*w, name);
    }
    QString rx() const { return child<QTextEdit>("RXWindow")->toPlainText(); }
    // A command of the window's menus by its caption.
    QAction *menuCommand(const char *caption) const
    {
        for (QAction *a : w->findChildren<QAction *>())
            if (a->text() == QLatin1String(caption))
                return a;
        return nullptr;
    }
    void receive(const QString &text)
    {
        for (const QChar c : text)
            w->onCharacter(0, QString(c));
    }
};

TEST(PskWindow, OpeningSelectsAPskModemAndCloseRequestCloses)
{
    PskWindowOnPeer f;
    ASSERT_TRUE(f.opened());
    const auto selected = f.peer.callsOf(QStringLiteral("modem.set_by_name"));
    EXPECT_EQ(selected.last().params, QStringList{QStringLiteral("BPSK31")});
    EXPECT_EQ(f.g.DigitalMode->openWindow(), 2);
    EXPECT_EQ(f.w->sCurrentRTTYMode, QStringLiteral("PSK31"));
    EXPECT_EQ(f.g.Rig().sModemMode, QStringLiteral("PSK31")) << "the log window logs it";
    EXPECT_EQ(f.w->sVARIPath, f.g.DataPath + QStringLiteral("/MMVARI/"))
        << "the stored default program path is a Windows path: the data folder";
    EXPECT_TRUE(f.child<QPushButton>("BtnNET")->isChecked());
    EXPECT_EQ(f.child<QComboBox>("CBMode")->currentText(), QStringLiteral("BPSK"));

    // BPSK at 62.5 is BPSK63; a speed fldigi lacks leaves the modem.
    auto *speed = f.child<QComboBox>("CBSpeed");
    speed->setCurrentIndex(speed->findText(QStringLiteral("62.5")));
    f.w->chooseSpeed();
    speed->setCurrentIndex(speed->findText(QStringLiteral("45.45")));
    f.w->chooseSpeed();
    speed->setEditText(QStringLiteral("fast"));
    f.w->chooseSpeed();
    ASSERT_TRUE(f.settled());
    const auto after = f.peer.callsOf(QStringLiteral("modem.set_by_name"));
    EXPECT_EQ(after.last().params, QStringList{QStringLiteral("BPSK63")});
    EXPECT_EQ(after.size(), selected.size() + 1);

    f.w->setProperty("bMMVARIExit", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.w->isVisible(); }, 5000));
    EXPECT_EQ(f.g.DigitalMode->openWindow(), 0);
    EXPECT_TRUE(f.g.Rig().sModemMode.isEmpty());
    EXPECT_EQ(f.store().value(QStringLiteral("SoundCard"), QStringLiteral("ID")), QString())
        << "no stored device: no name, the number kept";
}

// Another modem window's deactivation clears the keyboard hold; each
// activation of this one takes it again, not only its first showing.
TEST(PskWindow, EveryActivationHoldsTheKeyboardAndTheTuning)
{
    PskWindowOnPeer f;
    ASSERT_TRUE(f.opened());
    for (int round = 0; round < 2; ++round) {
        SCOPED_TRACE(round);
        QWidget other;
        other.show();
        other.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
        f.g.DigitalMode->setWindowActive(false);
        WritableRig(f.g).bModemTuning = false;
        f.child<QComboBox>("CBTX")->setEditText(round == 0 ? QStringLiteral("1750")
                                                           : QStringLiteral("1200"));
        f.g.Psk.tuneCarrier(900);
        f.w->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(f.w.get()));
        EXPECT_TRUE(f.g.DigitalMode->windowActive());
        EXPECT_TRUE(f.g.Rig().bModemTuning);
        EXPECT_EQ(f.g.Psk.offset(), round == 0 ? 1750 : 1200) << "the transmit carrier";
    }
}

TEST(PskWindow, StoredDevicesAreFoundAndKept)
{
    PskWindowOnPeer f(0, false);
    const QString folder = f.g.DataPath + QStringLiteral("/MMVARI/");
    QDir().mkpath(folder);
    ModemMacroStore s(ModemEngine::Psk, folder);
    ASSERT_TRUE(s.setValue(QStringLiteral("SoundCard"), QStringLiteral("ID"),
                           QStringLiteral("Built-in Audio")));
    ASSERT_TRUE(s.setValue(QStringLiteral("SoundCard"), QStringLiteral("IDTX"),
                           QStringLiteral("Gone Device")));
    ASSERT_TRUE(s.setName(3, QStringLiteral("CQ")));
    f.openWindow();
    EXPECT_EQ(f.w->lMMVARIDeviceIn, 1);
    EXPECT_EQ(f.w->lMMVARIDeviceOut, 0) << "an unknown name keeps the number";
    EXPECT_EQ(f.child<QPushButton>("Btn1M3")->text(), QStringLiteral("F4: CQ"));
    f.w->close();
    EXPECT_EQ(s.value(QStringLiteral("SoundCard"), QStringLiteral("ID")),
              QStringLiteral("Built-in Audio"));
    EXPECT_EQ(s.value(QStringLiteral("SoundCard"), QStringLiteral("IDTX")),
              QStringLiteral("Gone Device"))
        << "nothing stored is lost";
}

// Every press on TX is traced with its button, the second of a double
// click too; only the left button's clicks switch the transmitter.
TEST(PskWindow, EveryPressOnTxIsTracedAndOnlyTheLeftTransmits)
{
    const velorin::testing::TraceCapture trace;
    PskWindowOnPeer f;
    ASSERT_TRUE(f.opened());
    auto *tx = f.child<QPushButton>("BtnTX1");
    const auto pressed = [&trace] {
        return trace.linesStartingWith({QLatin1String("MMVARI TX button clicked pre button=")});
    };
    const auto switched = [&f] { return f.peer.callsOf(QStringLiteral("main.tx")).size(); };
    struct Case
    {
        Qt::MouseButton button;
        const char *number;
        qsizetype switches;
    };
    for (const Case c : {Case{Qt::RightButton, "2", 0}, Case{Qt::MiddleButton, "4", 0},
                         Case{Qt::LeftButton, "1", 2}}) {
        SCOPED_TRACE(c.number);
        const qsizetype tracedBefore = pressed().size();
        const qsizetype switchesBefore = switched();
        velorin::testing::DoubleClick(tx, c.button);
        ASSERT_TRUE(f.settled());
        const QStringList traced = pressed().mid(tracedBefore);
        EXPECT_EQ(traced, QStringList(2, QStringLiteral("MMVARI TX button clicked pre button=") +
                                             QLatin1String(c.number)));
        EXPECT_EQ(switched() - switchesBefore, c.switches);
    }
}

TEST(PskWindow, TransmitStateCaptionsAndThePtt)
{
    PskWindowOnPeer f;
    auto *tx = f.child<QPushButton>("BtnTX1");
    f.child<QTextEdit>("TXWindow")->setPlainText(QStringLiteral("typed ahead"));
    struct Row
    {
        int state;
        const char *caption;
        bool down;
        QStringList ptt;
    };
    const QList<Row> rows{{1, "RX", true, {"on"}}, {2, "ReqRX", true, {}},
                          {3, "Wait", true, {}},   {4, "Tone", true, {}},
                          {7, "Tone", true, {}},   {0, "TX", false, {"off"}}};
    for (const Row &r : rows) {
        f.pttCalls.clear();
        f.w->onTransmitState(r.state);
        EXPECT_EQ(tx->text(), QString::fromLatin1(r.caption)) << r.state;
        EXPECT_EQ(tx->isChecked(), r.down) << r.state;
        EXPECT_EQ(f.pttCalls, r.ptt) << r.state;
    }
    EXPECT_TRUE(f.child<QTextEdit>("TXWindow")->toPlainText().isEmpty())
        << "receive empties the transmit pane";
}

TEST(PskWindow, SpeedModeCarrierAndNetEvents)
{
    PskWindowOnPeer f;
    f.w->onSpeed(0, 125);
    EXPECT_EQ(f.child<QComboBox>("CBSpeed")->currentText(), QStringLiteral("125"));
    EXPECT_EQ(f.g.Psk.speed(), 125);
    f.w->onMode(QStringLiteral("BPSK"));
    EXPECT_EQ(f.w->sCurrentRTTYMode, QStringLiteral("BPSK")) << "125 is not the table's 125.0";
    f.w->onSpeed(1, 31.25);
    EXPECT_EQ(f.g.Psk.speed(), 125) << "channel 1 is ignored";
    f.g.Psk.tuneCarrier(1000);
    f.g.RTTYOffset = 2125;
    f.w->onReceiveCarrier(1, 1750);
    EXPECT_EQ(f.g.Psk.offset(), 1000);
    EXPECT_NE(f.child<QComboBox>("CBRX")->currentText(), QStringLiteral("1750"));
    f.w->onReceiveCarrier(0, 1750);
    EXPECT_EQ(f.g.Psk.offset(), 1750);
    f.w->onTransmitCarrier(1600);
    EXPECT_EQ(f.child<QComboBox>("CBTX")->currentText(), QStringLiteral("1600"));
    EXPECT_EQ(f.g.Psk.offset(), 1600);
    EXPECT_EQ(f.g.RTTYOffset, 2125) << "the RTTY offset is the RTTY window's";
    f.w->onNet(false);
    EXPECT_FALSE(f.child<QPushButton>("BtnNET")->isChecked());
}

TEST(PskWindow, ReceivedTextFilterBackspaceAndCalls)
{
    PskWindowOnPeer f;
    // Dropped: below 7, 14..31, above 127; line feeds before the pane.
    for (int code : {1, 6, 14, 27, 31, 0x80, 0xE9})
        f.w->onCharacter(0, QString(QChar(code)));
    f.w->onCharacter(0, QStringLiteral("\n"));
    EXPECT_TRUE(f.rx().isEmpty());
    f.w->onCharacter(1, QStringLiteral("X"));
    EXPECT_TRUE(f.rx().isEmpty()) << "channel 1 is ignored";

    f.receive(QStringLiteral("CQ QB9ZZ QA1BC 4Q1AB 123QA qc3xyzw "));
    EXPECT_EQ(f.w->heardCalls(), (QStringList{QStringLiteral("QC3XYZW"), QStringLiteral("4Q1AB"),
                                              QStringLiteral("QB9ZZ")}))
        << "own call never in the list";
    EXPECT_EQ(f.child<QComboBox>("ComboBox1")->currentText(), QStringLiteral("QC3XYZW"));
    for (int n = 0; n < 13; ++n)
        f.receive(QStringLiteral("QD%1AB ").arg(n));
    EXPECT_EQ(f.w->heardCalls().size(), 12);
    EXPECT_EQ(f.w->heardCalls().first(), QStringLiteral("QD12AB"));
    // A full stop after a call: the space that follows tests the call.
    f.receive(QStringLiteral("QE1FG."));
    EXPECT_EQ(f.w->heardCalls().first(), QStringLiteral("QD12AB"));
    f.receive(QStringLiteral(" "));
    EXPECT_EQ(f.w->heardCalls().first(), QStringLiteral("QE1FG"));

    // A backspace after a line break removes the break whole.
    f.child<QTextEdit>("RXWindow")->clear();
    f.receive(QStringLiteral("AB"));
    f.w->onTransmitState(1);
    f.w->onCharacter(0, QStringLiteral("\r"));
    f.w->onTransmitState(0);
    ASSERT_EQ(f.rx(), QStringLiteral("AB\n"));
    f.w->onCharacter(0, QString(QChar(8)));
    EXPECT_EQ(f.rx(), QStringLiteral("AB"));
    f.child<QTextEdit>("RXWindow")->clear();
    f.w->onCharacter(0, QString(QChar(8)));
    EXPECT_TRUE(f.rx().isEmpty());
}

TEST(PskWindow, WorkedBeforeFromTheLogbook)
{
    PskWindowOnPeer f;
    ASSERT_TRUE(velorin::testing::Exec(
        f.logbook, {QStringLiteral("INSERT INTO MainLog (call, Log_Name, band, QSL_Received) "
                                   "VALUES ('QB9ZZ', 'Other', '20M', 'Y')")}));
    struct Row
    {
        int lookup;
        bool worked;
    };
    for (const Row &r : {Row{0, true}, Row{3, false}, Row{5, false}, Row{9, false}}) {
        f.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("MMTTYLookup"), r.lookup);
        f.w->runCommand(0); // nothing
        f.w->FindSoundDevices();
        // The settings are read as the window opens and by Colors and Fonts.
        f.dialogs = [](QDialog &d) { d.accept(); };
        f.w->runCommand(1070);
        EXPECT_EQ(f.w->WasWorkedBefore(QStringLiteral("QB9ZZ")), r.worked) << r.lookup;
    }
    EXPECT_FALSE(f.w->WasWorkedBefore(QStringLiteral("QX9ZZ' OR '1'='1")));
}

// OK in Colors and Fonts takes the new looks; the view the operator picked
// this session stays (the stored one is the opening's).
TEST(PskWindow, ColorsAndFontsOkKeepsTheViewPickedThisSession)
{
    PskWindowOnPeer f;
    auto *waterfall = f.child<QPushButton>("BtnFFT1");
    QTest::mouseClick(waterfall, Qt::LeftButton);
    ASSERT_EQ(f.w->GetViewIndex(), 1);
    f.g.Settings->save(QStringLiteral("Settings"), QStringLiteral("vlMMTTYRXBackColor"), 255);
    f.dialogs = [](QDialog &d) { d.accept(); };
    QAction *colours = f.menuCommand("Colors and Fonts...");
    ASSERT_NE(colours, nullptr);
    colours->trigger();
    EXPECT_EQ(f.child<QTextEdit>("RXWindow")->palette().color(QPalette::Base), QColor(Qt::red));
    EXPECT_EQ(f.w->GetViewIndex(), 1);
    EXPECT_TRUE(waterfall->isChecked());
}

// Station Settings opened from the PSK window, and every plain opening after
// it, start on the RTTY options, as from the RTTY window.
TEST(PskWindow, StationSettingsFromTheWindowStartOnTheRttyOptions)
{
    PskWindowOnPeer f(0, false);
    TestModemLinks l = f.links(0);
    QStringList firstPages;
    l.on.stationSettings = [&f, &firstPages] {
        QString none;
        firstPages << station::ChooseFirstPage(none, f.g.DigitalMode->rttyOptionsPage());
    };
    f.w = std::make_unique<Form401>(f.g, std::make_unique<TestModemLinks>(l),
                                    [](bool input) { return input ? Inputs : Outputs; });
    f.w->runCommand(1065);
    f.w->runCommand(1065);
    EXPECT_EQ(firstPages, QStringList({QStringLiteral("Modes RTTY Options"),
                                       QStringLiteral("Modes RTTY Options")}));
}

// A backspace received while the pane is held takes back the character held
// before it; what was shown before the press stays.
TEST(PskWindow, BackspaceWhileHeldTakesBackTheHeldCharacter)
{
    PskWindowOnPeer f;
    f.receive(QStringLiteral("CQ "));
    QWidget *view = f.child<QTextEdit>("RXWindow")->viewport();
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(5, 5));
    f.receive(QStringLiteral("DX"));
    f.w->onCharacter(0, QString(QChar(8)));
    f.receive(QStringLiteral("E"));
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_EQ(f.rx(), QStringLiteral("CQ DE"));
}

TEST(PskWindow, HeldMouseKeepsCharactersAndAnyReleaseEndsThePause)
{
    PskWindowOnPeer f;
    QWidget *view = f.child<QTextEdit>("RXWindow")->viewport();
    QTest::mousePress(view, Qt::LeftButton, {}, QPoint(5, 5));
    f.receive(QStringLiteral("HELLO"));
    EXPECT_TRUE(f.w->paused());
    EXPECT_TRUE(f.rx().isEmpty());
    // Released outside the pane: the release still comes to the viewport
    // that took the press.
    QTest::mouseRelease(view, Qt::LeftButton, {}, QPoint(-50, -50));
    EXPECT_FALSE(f.w->paused());
    EXPECT_EQ(f.rx(), QStringLiteral("HELLO"));

    // A right click between two blanks finds no word: no menu, and the
    // caret is back at the end.
    f.receive(QStringLiteral("  MORE"));
    auto *rx = f.child<QTextEdit>("RXWindow");
    QTextCursor between = rx->textCursor();
    between.setPosition(6);
    const QPoint blank = rx->cursorRect(between).center();
    QTest::mousePress(view, Qt::RightButton, {}, blank);
    ASSERT_EQ(rx->textCursor().position(), 6) << "the press puts the caret under the pointer";
    QTest::mouseRelease(view, Qt::RightButton, {}, blank);
    EXPECT_FALSE(f.w->popup()->isVisible());
    EXPECT_EQ(rx->textCursor().position(), int(f.rx().size()));
}

// A received character keeps the reader's selection and makes none; the
// echo of a sent one goes in at the end with the caret there, the
// selection ended.
TEST(PskWindow, AnEchoTakesTheCaretToTheEndAndEndsTheReadersSelection)
{
    PskWindowOnPeer f;
    auto *rx = f.child<QTextEdit>("RXWindow");
    f.receive(QStringLiteral("DE QA1BC NAME JOE "));
    EXPECT_FALSE(rx->textCursor().hasSelection()) << "received text selects nothing itself";
    QTextCursor at = rx->document()->find(QStringLiteral("JOE"));
    ASSERT_FALSE(at.isNull());
    at.setPosition(at.selectionStart() + 1);
    velorin::testing::DoubleClick(rx->viewport(), Qt::LeftButton, rx->cursorRect(at).center());
    ASSERT_EQ(rx->textCursor().selectedText(), QStringLiteral("JOE"));
    f.receive(QStringLiteral("K"));
    ASSERT_EQ(rx->textCursor().selectedText(), QStringLiteral("JOE"));
    f.w->onTransmitState(1);
    f.w->onCharacter(0, QStringLiteral("X"));
    EXPECT_FALSE(rx->textCursor().hasSelection());
    EXPECT_EQ(rx->textCursor().position(), int(f.rx().size()));
    EXPECT_TRUE(f.rx().endsWith(QStringLiteral("KX")));
}

// The menu of a word holds the received text while it is open, the word
// selected; the text follows once the menu closes.
TEST(PskWindow, AWordsMenuHoldsTheTextUntilItCloses)
{
    PskWindowOnPeer f;
    auto *rx = f.child<QTextEdit>("RXWindow");
    f.receive(QStringLiteral("NAME JOE QTH "));
    ASSERT_TRUE(modes::testing::RightClickWord(*rx, QStringLiteral("JOE")));
    QMenu *menu = f.w->popup();
    ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000));
    f.receive(QStringLiteral("ROME "));
    EXPECT_TRUE(f.w->paused());
    EXPECT_EQ(rx->textCursor().selectedText(), QStringLiteral("JOE"));
    EXPECT_EQ(f.rx(), QStringLiteral("NAME JOE QTH "));
    QTest::keyClick(menu, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&f] { return !f.w->paused(); }, 5000));
    EXPECT_EQ(f.rx(), QStringLiteral("NAME JOE QTH ROME "));
    EXPECT_EQ(rx->textCursor().position(), int(f.rx().size()));
}

TEST(PskWindow, TypingSendsEachCharacterButNotBackslashOrPaste)
{
    PskWindowOnPeer f;
    ASSERT_TRUE(f.opened());
    f.peer.calls.clear();
    auto *tx = f.child<QTextEdit>("TXWindow");
    tx->setFocus();
    QTest::keyClicks(tx, QStringLiteral("cq\\"));
    velorin::testing::ComposeCharacter(tx, u'~');
    QTest::keyClick(tx, Qt::Key_Tab);
    QTest::keyClick(tx, Qt::Key_Return);
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(f.handed(), QByteArray("cq~\t\n"));
    EXPECT_EQ(tx->toPlainText(), QStringLiteral("cq\\~\t\n"));
    f.peer.calls.clear();
    QApplication::clipboard()->setText(QStringLiteral("PASTED"));
    QTest::keyClick(tx, Qt::Key_V, Qt::ControlModifier);
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(tx->toPlainText(), QStringLiteral("PASTED"));
    EXPECT_TRUE(f.peer.calls.isEmpty());
}

// Paste from the File menu goes in at the start of the pane's selection,
// which stays; nothing is sent.
TEST(PskWindow, PasteCommandGoesInAtTheStartOfTheSelection)
{
    PskWindowOnPeer f;
    ASSERT_TRUE(f.opened());
    auto *tx = f.child<QTextEdit>("TXWindow");
    tx->setPlainText(QStringLiteral("CQ DE K"));
    tx->setFocus();
    QTest::keyClick(tx, Qt::Key_Home, Qt::ControlModifier);
    QTest::keyClick(tx, Qt::Key_Right);
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(tx, Qt::Key_Right, Qt::ShiftModifier);
    ASSERT_EQ(tx->textCursor().selectedText(), QStringLiteral("Q D"));
    f.peer.calls.clear();
    QApplication::clipboard()->setText(QStringLiteral("XY"));
    QAction *paste = f.menuCommand("&Paste");
    ASSERT_NE(paste, nullptr);
    paste->trigger();
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(tx->toPlainText(), QStringLiteral("CXYQ DE K"));
    EXPECT_TRUE(f.handed().isEmpty());
}

TEST(PskWindow, FunctionKeysSendMacrosAndControls)
{
    PskWindowOnPeer f;
    ASSERT_TRUE(f.opened());
    ASSERT_TRUE(f.store().setText(1, QStringLiteral("CQ DE <%MyCall> #")));
    ASSERT_TRUE(f.store().setText(9, QStringLiteral("TU \\")));
    auto *tx = f.child<QTextEdit>("TXWindow");
    tx->setFocus();
    f.peer.calls.clear();
    QTest::keyClick(tx, Qt::Key_F2);
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(f.w->lMacro, 1);
    EXPECT_EQ(f.peer.callsOf(QStringLiteral("main.tx")).size(), 1);
    EXPECT_EQ(f.pttCalls, QStringList{QStringLiteral("on")});
    EXPECT_TRUE(f.handed().startsWith("CQ DE QA1BC")) << f.handed().toStdString();
    EXPECT_FALSE(f.handed().contains('#'));

    // While transmitting, "#" keys nothing twice.
    f.w->onTransmitState(1);
    f.pttCalls.clear();
    f.peer.calls.clear();
    QTest::keyClick(tx, Qt::Key_F2);
    ASSERT_TRUE(f.settled());
    EXPECT_TRUE(f.peer.callsOf(QStringLiteral("main.tx")).isEmpty());
    EXPECT_TRUE(f.pttCalls.isEmpty());
    EXPECT_EQ(f.child<QPushButton>("BtnTX1")->text(), QStringLiteral("Req"));

    f.peer.calls.clear();
    QTest::keyClick(tx, Qt::Key_F2, Qt::ShiftModifier);
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(f.w->lMacro, 9);
    EXPECT_EQ(f.handed(), QByteArray("TU ^r"));

    // A held key sends its macro once, whatever the repeats.
    f.peer.calls.clear();
    velorin::testing::HoldKey(tx, Qt::Key_F2, Qt::ShiftModifier, 3);
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(f.handed(), QByteArray("TU ^r"));

    f.peer.calls.clear();
    QTest::keyClick(tx, Qt::Key_F2, Qt::ControlModifier);
    ASSERT_TRUE(f.settled());
    EXPECT_TRUE(f.peer.calls.isEmpty());
}

// With tracing on, a macro sent by its key leaves its number, its stored
// text and the text that goes out.
TEST(PskWindow, ASentMacroIsTracedAsStoredAndAsSent)
{
    PskWindowOnPeer f;
    ASSERT_TRUE(f.opened());
    ASSERT_TRUE(f.store().setText(1, QStringLiteral("CQ DE <%MyCall> #")));
    auto *tx = f.child<QTextEdit>("TXWindow");
    tx->setFocus();
    const velorin::testing::TraceCapture trace;
    QTest::keyClick(tx, Qt::Key_F2);
    ASSERT_TRUE(f.settled());
    QStringList lines = trace.lines().filter(QStringLiteral("Macro "));
    EXPECT_EQ(lines, (QStringList{QStringLiteral("MMVARI Macro 1"),
                                  QStringLiteral("PSK Macro in: CQ DE <%MyCall> #"),
                                  QStringLiteral("PSK Macro out: CQ DE QA1BC ")}));
}

// TX OFF is traced as clicked only where it was: the macro's "<%TXOFF>"
// cuts the transmitter by the same steps and says where they came from.
TEST(PskWindow, TransmitterOffIsTracedByItsRoad)
{
    struct Road
    {
        const char *name;
        bool byKey;
        QStringList traced;
    };
    const QString clicked = QStringLiteral("MMVARI BtnTXOFF clicked");
    const QString sent = QStringLiteral("MMVARI sent SetPTT false to MDIForm1 from BtnTXOFF");
    for (const Road &road : {Road{"button", false, {clicked, sent}}, Road{"macro", true, {sent}}}) {
        SCOPED_TRACE(road.name);
        PskWindowOnPeer f;
        ASSERT_TRUE(f.opened());
        ASSERT_TRUE(f.store().setText(1, QStringLiteral("<%TXOFF>")));
        auto *tx = f.child<QTextEdit>("TXWindow");
        tx->setFocus();
        const velorin::testing::TraceCapture trace;
        if (road.byKey)
            QTest::keyClick(tx, Qt::Key_F2);
        else
            QTest::mouseClick(f.child<QPushButton>("BtnTXOFF"), Qt::LeftButton);
        ASSERT_TRUE(f.settled());
        EXPECT_EQ(trace.lines().filter(QStringLiteral("BtnTXOFF")), road.traced);
        EXPECT_EQ(f.pttCalls, QStringList{QStringLiteral("off")});
    }
}

// A macro button edits its macro on the right button and sends it on the
// others; each press acts once.
TEST(PskWindow, MacroButtonsEditOnTheRightButtonAndSendOnTheOthers)
{
    PskWindowOnPeer f;
    ASSERT_TRUE(f.opened());
    ASSERT_TRUE(f.store().setText(12, QStringLiteral("TWELVE")));
    int editors = 0;
    f.dialogs = [&editors](QDialog &) { ++editors; };
    auto *button = f.child<QPushButton>("Btn1M12");
    f.peer.calls.clear();
    QTest::mouseClick(button, Qt::RightButton);
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(editors, 1);
    EXPECT_EQ(f.w->lMacro, 12);
    EXPECT_TRUE(f.handed().isEmpty());
    for (const Qt::MouseButton b : {Qt::LeftButton, Qt::MiddleButton}) {
        f.w->lMacro = 0;
        f.peer.calls.clear();
        QTest::mouseClick(button, b);
        ASSERT_TRUE(f.settled());
        EXPECT_EQ(f.w->lMacro, 12);
        EXPECT_EQ(f.handed(), QByteArray("TWELVE")) << b;
    }
    EXPECT_EQ(editors, 1);
}

// A function key whose macro is not set sends nothing and, as after any
// macro, leaves the keyboard in the transmit pane.
TEST(PskWindow, AMacroNotSetSendsNothingAndGivesTheFocusBack)
{
    PskWindowOnPeer f;
    ASSERT_TRUE(f.opened());
    auto *name = f.child<QLineEdit>("FlatEdit2");
    name->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == name; }, 2000));
    f.peer.calls.clear();
    const velorin::testing::TraceCapture trace;
    QTest::keyClick(name, Qt::Key_F6);
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(f.w->lMacro, 5);
    EXPECT_TRUE(f.handed().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), f.child<QTextEdit>("TXWindow"));
    EXPECT_EQ(trace.lines().filter(QStringLiteral("PSK Macro out: ")).size(), 1);
}

TEST(PskWindow, ARefusedTransmitSwitchKeysNothing)
{
    PskWindowOnPeer f;
    ASSERT_TRUE(f.opened());
    f.peer.replies[QStringLiteral("main.tx")] = "garbage";
    f.w->ToggleTransmit();
    ASSERT_TRUE(f.settled());
    EXPECT_TRUE(f.pttCalls.isEmpty());
    // TX OFF leaves fldigi in receive and unkeys.
    f.w->transmitOff();
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(f.peer.callsOf(QStringLiteral("main.abort")).size(), 1);
    EXPECT_EQ(f.pttCalls, QStringList{QStringLiteral("off")});
}

TEST(PskWindow, ARadioKeyedForFldigiIsLetGoWhenFldigiFallsSilent)
{
    PskWindowOnPeer f;
    ASSERT_TRUE(f.opened());
    f.w->engine().timeoutMs = 500;
    // fldigi took the switch but reported no transmission yet.
    f.child<QPushButton>("BtnTX1")->click();
    ASSERT_TRUE(f.settled());
    ASSERT_EQ(f.pttCalls, QStringList{QStringLiteral("on")});
    f.peer.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.pttCalls.size() == 2; }, 10000));
    EXPECT_EQ(f.pttCalls.last(), QStringLiteral("off"));
    EXPECT_FALSE(f.child<QPushButton>("BtnTX1")->isChecked());
    EXPECT_EQ(f.child<QPushButton>("BtnTX1")->text(), QStringLiteral("TX"));
}

TEST(PskWindow, KeysWithAltShowAndSendNothing)
{
    PskWindowOnPeer f;
    ASSERT_TRUE(f.opened());
    f.peer.calls.clear();
    auto *tx = f.child<QTextEdit>("TXWindow");
    modes::testing::TypeAroundAltKeys(tx, false);
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(tx->toPlainText(), QStringLiteral("cq de"));
    EXPECT_EQ(f.handed(), QByteArray("cq de"));
}

TEST(PskWindow, TypingLandsAtTheEndWhereverTheCaretWas)
{
    PskWindowOnPeer f;
    ASSERT_TRUE(f.opened());
    f.peer.calls.clear();
    auto *tx = f.child<QTextEdit>("TXWindow");
    modes::testing::TypeAfterMovingTheCaretHome(tx);
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(tx->toPlainText(), QStringLiteral("cqx\n"));
    EXPECT_EQ(f.handed(), QByteArray("cqx\n"));
}

TEST(PskWindow, TextTypedInReceiveIsSaidToWaitForTx)
{
    PskWindowOnPeer f;
    ASSERT_TRUE(f.opened());
    auto *tx = f.child<QTextEdit>("TXWindow");
    auto *count = f.child<QStatusBar>("StatusBar1")->findChildren<QLabel *>().value(0);
    ASSERT_TRUE(count);
    tx->setFocus();
    QTest::keyClicks(tx, QStringLiteral("cq cq"));
    EXPECT_EQ(count->text(), QStringLiteral("5 waiting for TX"));
    QTest::keyClick(tx, Qt::Key_Backspace);
    EXPECT_EQ(count->text(), QStringLiteral("4 waiting for TX"));
    // Clear TX drops it, at fldigi too.
    f.child<QPushButton>("Btn1CLR")->click();
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(count->text(), QStringLiteral("0"));
    EXPECT_FALSE(f.peer.callsOf(QStringLiteral("text.clear_tx")).isEmpty());
    // Typed again, it goes out with the next transmission.
    QTest::keyClicks(tx, QStringLiteral("qrz"));
    EXPECT_EQ(count->text(), QStringLiteral("3 waiting for TX"));
    f.w->onTransmitState(1);
    EXPECT_EQ(count->text(), QStringLiteral("0"));
    // A macro that transmits is not said to wait.
    f.w->onTransmitState(0);
    ASSERT_TRUE(f.store().setText(1, QStringLiteral("<%TX>tu<%RX>")));
    QTest::keyClick(tx, Qt::Key_F2);
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(count->text(), QStringLiteral("0"));
}

// "<%FREQ>" goes out in the operator's frequency style, as the window
// expands it from the radio's frequency.
TEST(PskWindow, TheFrequencyKeywordGoesOutInTheOperatorsStyle)
{
    PskWindowOnPeer f;
    ASSERT_TRUE(f.opened());
    ASSERT_TRUE(f.store().setText(1, QStringLiteral("QRG <%FREQ> 73")));
    WritableRig(f.g).lFrequency = 1407050;
    const std::pair<qint32, const char *> styles[] = {
        {0, "QRG 14070.50 73"}, {1, "QRG 14.07050 73"}, {2, "QRG 14.070.50 73"}};
    auto *tx = f.child<QTextEdit>("TXWindow");
    for (const auto &[style, sent] : styles) {
        f.g.FrequencyFormat = style;
        f.peer.calls.clear();
        tx->setFocus();
        QTest::keyClick(tx, Qt::Key_F2);
        ASSERT_TRUE(f.settled());
        EXPECT_EQ(f.handed(), QByteArray(sent)) << "style " << style;
    }
}

// "<%BAND>" and "<%MODE>" go out as the radio has them, not as the window
// names its modem.
TEST(PskWindow, TheBandAndModeKeywordsGoOutAsTheRadioHasThem)
{
    PskWindowOnPeer f;
    ASSERT_TRUE(f.opened());
    ASSERT_TRUE(f.store().setText(1, QStringLiteral("<%BAND> <%MODE> %f")));
    WritableRig(f.g).sBand = QStringLiteral("20M");
    WritableRig(f.g).sMode = QStringLiteral("USB");
    ASSERT_NE(f.w->sCurrentRTTYMode, QStringLiteral("USB"));
    auto *tx = f.child<QTextEdit>("TXWindow");
    tx->setFocus();
    f.peer.calls.clear();
    QTest::keyClick(tx, Qt::Key_F2);
    ASSERT_TRUE(f.settled());
    EXPECT_TRUE(f.handed().startsWith("20M USB ")) << f.handed().toStdString();
}

TEST(PskWindow, ALookUpThatFailsSendsNothingOnTheAir)
{
    PskWindowOnPeer f(0, false);
    TestModemLinks l = f.links();
    l.on.lookUp = [](const QString &, std::function<void(const QString &, const QString &)> d) {
        d(QStringLiteral("not found"), QStringLiteral("not found"));
    };
    f.w = std::make_unique<Form401>(f.g, std::make_unique<TestModemLinks>(l),
                                    [](bool input) { return input ? Inputs : Outputs; });
    f.w->show();
    ASSERT_TRUE(f.opened());
    f.peer.calls.clear();
    ASSERT_TRUE(f.store().setText(1, QStringLiteral("tu <%HisName> from <%HisQTH> 73")));
    auto *tx = f.child<QTextEdit>("TXWindow");
    tx->setFocus();
    QTest::keyClick(tx, Qt::Key_F2);
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(f.handed(), QByteArray("tu  from  73"));
    // The Look Up button leaves the boxes as they were.
    f.child<QLineEdit>("FlatEdit2")->setText(QStringLiteral("Joe"));
    f.child<QPushButton>("PushButton2")->click();
    EXPECT_EQ(f.child<QLineEdit>("FlatEdit2")->text(), QStringLiteral("Joe"));
}

// The window opened on a callbook that answers when the test says so.
using HeldAnswers = std::vector<std::function<void(const QString &, const QString &)>>;
void OpenWithHeldLookUps(PskWindowOnPeer &f, HeldAnswers &answers)
{
    TestModemLinks l = f.links();
    l.on.lookUp = [&answers](const QString &,
                             std::function<void(const QString &, const QString &)> d) {
        answers.push_back(std::move(d));
    };
    f.w = std::make_unique<Form401>(f.g, std::make_unique<TestModemLinks>(l),
                                    [](bool input) { return input ? Inputs : Outputs; });
    f.w->show();
}

// Macros go out in the order pressed: one waiting for the callbook keeps
// the one pressed after it behind it, its keywords' actions too.
TEST(PskWindow, MacrosGoOutInTheOrderPressedWhileTheCallbookAnswers)
{
    PskWindowOnPeer f(0, false);
    HeldAnswers answers;
    OpenWithHeldLookUps(f, answers);
    ASSERT_TRUE(f.opened());
    ASSERT_TRUE(f.store().setText(1, QStringLiteral("tnx <%HisName> ")));
    ASSERT_TRUE(f.store().setText(2, QStringLiteral("<%ClearTXW>bk")));
    auto *tx = f.child<QTextEdit>("TXWindow");
    tx->setFocus();
    f.peer.calls.clear();
    QTest::keyClick(tx, Qt::Key_F2);
    QTest::keyClick(tx, Qt::Key_F3);
    ASSERT_TRUE(f.settled());
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_EQ(f.handed(), QByteArray());
    answers.front()(QStringLiteral("ann"), QStringLiteral("paris"));
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(f.handed(), QByteArray("tnx ann bk"));
    // The second macro's clear came after the first macro's text.
    EXPECT_EQ(tx->toPlainText(), QStringLiteral("bk"));
    f.w.reset();
}

// The callbook answers Look Up later: an answer for a call that is no
// longer the focus call fills nothing, nor a box typed in meanwhile.
TEST(PskWindow, ALateLookUpAnswerForAnotherCallFillsNothing)
{
    PskWindowOnPeer f(0, false);
    HeldAnswers answers;
    OpenWithHeldLookUps(f, answers);
    f.g.focus().setCall(QStringLiteral("QB2XY"));
    auto *name = f.child<QLineEdit>("FlatEdit2");
    auto *qth = f.child<QLineEdit>("FlatEdit1");
    QPushButton *lookUp = f.child<QPushButton>("PushButton2");
    ASSERT_TRUE(name && qth && lookUp);
    QTest::mouseClick(lookUp, Qt::LeftButton);
    ASSERT_EQ(answers.size(), 1u);
    f.g.focus().setCall(QStringLiteral("QC3ZZ"));
    answers.front()(QStringLiteral("joe"), QStringLiteral("boston"));
    EXPECT_EQ(name->text(), QString());
    EXPECT_EQ(qth->text(), QString());
    QTest::mouseClick(lookUp, Qt::LeftButton);
    ASSERT_EQ(answers.size(), 2u);
    answers.back()(QStringLiteral("ann"), QStringLiteral("paris"));
    EXPECT_EQ(name->text(), QStringLiteral("Ann"));
    EXPECT_EQ(qth->text(), QStringLiteral("Paris"));
    // A name the operator types while the callbook answers stays.
    QTest::mouseClick(lookUp, Qt::LeftButton);
    ASSERT_EQ(answers.size(), 3u);
    QTest::mouseClick(name, Qt::LeftButton);
    QTest::keyClicks(name, QStringLiteral("ie"));
    answers.back()(QStringLiteral("robert"), QStringLiteral("rome"));
    EXPECT_EQ(name->text(), QStringLiteral("Annie"));
    EXPECT_EQ(qth->text(), QStringLiteral("Rome"));
    f.w.reset();
}

TEST(PskWindow, CwIdGoesOutOnFldigisCwModemWhenInReceive)
{
    PskWindowOnPeer f;
    ASSERT_TRUE(f.opened());
    f.peer.calls.clear();
    f.child<QPushButton>("BtnCW")->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !f.peer.callsOf(QStringLiteral("main.tx")).isEmpty() && f.settled(); },
        10000));
    QStringList order;
    for (const auto &c : f.peer.calls)
        if (c.method == QLatin1String("modem.set_by_name") || c.method.startsWith("text.") ||
            c.method == QLatin1String("main.tx"))
            order << c.method + QLatin1Char(' ') +
                         QString(c.params.value(0)).remove(QRegularExpression("<[^>]*>"));
    EXPECT_EQ(order,
              (QStringList{QStringLiteral("modem.set_by_name CW"),
                           QStringLiteral("text.add_tx QA1BC^r"), QStringLiteral("main.tx ")}));
}

TEST(PskWindow, ClearButtonsAndSendFile)
{
    PskWindowOnPeer f;
    ASSERT_TRUE(f.opened());
    f.receive(QStringLiteral("HELLO"));
    f.child<QTextEdit>("TXWindow")->setPlainText(QStringLiteral("X"));
    f.peer.calls.clear();
    f.child<QPushButton>("Btn1CLR")->click();
    ASSERT_TRUE(f.settled());
    EXPECT_TRUE(f.child<QTextEdit>("TXWindow")->toPlainText().isEmpty());
    EXPECT_EQ(f.rx(), QStringLiteral("HELLO"));
    f.child<QPushButton>("Btn1ClearAll")->click();
    ASSERT_TRUE(f.settled());
    EXPECT_TRUE(f.rx().isEmpty());
    EXPECT_EQ(f.peer.callsOf(QStringLiteral("text.clear_tx")).size(), 2);

    f.chosenFile = f.home.file(QStringLiteral("brag.txt"));
    QFile file(f.chosenFile);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("RIG # 100W \\ END");
    file.close();
    f.peer.calls.clear();
    f.w->runCommand(1056);
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(f.peer.callsOf(QStringLiteral("main.tx")).size(), 1);
    EXPECT_TRUE(f.handed().startsWith("RIG # 100W  END")) << f.handed().toStdString();
}

// A mode or speed typed into its box and left, or ended with Return, sets
// no modem; one picked with the arrow keys does.
TEST(PskWindow, OnlyAModeOrSpeedPickedFromTheListSetsTheModem)
{
    PskWindowOnPeer f;
    ASSERT_TRUE(f.opened());
    f.w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.w.get()));
    const auto selections = [&f] { return f.peer.callsOf(QStringLiteral("modem.set_by_name")); };
    const qsizetype before = selections().size();
    struct Case
    {
        const char *box;
        const char *typed;
    };
    for (const Case c : {Case{"CBSpeed", "62.5"}, Case{"CBMode", "QPSK"}}) {
        auto *box = f.child<QComboBox>(c.box);
        for (const Qt::Key end : {Qt::Key_Tab, Qt::Key_Return}) {
            SCOPED_TRACE(std::string(c.box) + " " + std::to_string(int(end)));
            box->setFocus(Qt::TabFocusReason);
            ASSERT_TRUE(QTest::qWaitFor([box] { return box->hasFocus(); }, 5000));
            box->lineEdit()->selectAll();
            QTest::keyClicks(box->lineEdit(), QLatin1String(c.typed));
            QTest::keyClick(box->lineEdit(), end);
            ASSERT_TRUE(f.settled());
            EXPECT_EQ(selections().size(), before);
        }
    }
    // BPSK again, then 62.5 stepped to from 45.45.
    auto *mode = f.child<QComboBox>("CBMode");
    mode->setEditText(QStringLiteral("BPSK"));
    auto *speed = f.child<QComboBox>("CBSpeed");
    speed->setCurrentIndex(speed->findText(QStringLiteral("45.45")));
    speed->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(QTest::qWaitFor([speed] { return speed->hasFocus(); }, 5000));
    QTest::keyClick(speed, Qt::Key_Down);
    ASSERT_TRUE(f.settled());
    ASSERT_EQ(selections().size(), before + 1);
    EXPECT_EQ(selections().last().params, QStringList{QStringLiteral("BPSK63")});
}

// The view's span bar moves by the wheel only while it has the focus: a
// wheel turned over it on the way elsewhere leaves the span shown.
TEST(PskWindow, TheWheelOverTheSpanBarOutOfFocusLeavesTheSpan)
{
    ComboBoxesPickOnlyOnPurpose(qApp);
    PskWindowOnPeer f;
    ASSERT_TRUE(f.opened());
    f.w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.w.get()));
    auto *span = f.child<QScrollBar>("HSW");
    span->setValue(1000);
    auto *tx = f.child<QTextEdit>("TXWindow");
    tx->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([tx] { return tx->hasFocus(); }, 5000));
    velorin::testing::TurnTheWheelOver(span);
    EXPECT_EQ(span->value(), 1000);
    EXPECT_TRUE(tx->hasFocus());
    // A click on the bar gives it the focus; the wheel then moves it.
    QTest::mouseClick(span, Qt::LeftButton);
    ASSERT_TRUE(QTest::qWaitFor([span] { return span->hasFocus(); }, 5000));
    const int clicked = span->value();
    velorin::testing::TurnTheWheelOver(span);
    EXPECT_NE(span->value(), clicked);
}

TEST(PskWindow, LogWritesTheMainLogRow)
{
    PskWindowOnPeer f;
    f.tuneForContact(1000, 1407000, 1407500); // 14.070 MHz in 10 Hz
    f.child<QLineEdit>("FlatEdit2")->setText(QStringLiteral("JOE"));
    f.child<QLineEdit>("FlatEdit1")->setText(QStringLiteral("NEW YORK"));
    auto *mode = f.child<QComboBox>("CBMode");
    auto *speed = f.child<QComboBox>("CBSpeed");
    mode->setEditText(QStringLiteral("BPSK"));
    speed->setEditText(QStringLiteral("31.25"));
    WritableRig(f.g).bSplitOn = false;
    f.child<QPushButton>("PushButton1")->click();
    speed->setEditText(QStringLiteral("125"));
    WritableRig(f.g).bSplitOn = true;
    f.child<QPushButton>("PushButton1")->click();
    mode->setEditText(QStringLiteral("QPSK"));
    f.g.focus().setCall(QStringLiteral("QB"));
    f.child<QPushButton>("PushButton1")->click(); // too short: nothing

    const QStringList rows = velorin::testing::Column(
        f.logbook, QStringLiteral("SELECT call || ' ' || tx_frequency || ' ' || rx_frequency || "
                                  "' ' || mode || ' ' || his_name || ' ' || qth FROM MainLog "
                                  "ORDER BY tx_frequency"));
    EXPECT_EQ(rows, (QStringList{QStringLiteral("QB2XY 1406900 1406900 PSK31 Joe New York"),
                                 QStringLiteral("QB2XY 1407400 1406900 PSK125 Joe New York")}));
}

// The reports are logged as typed, not as the listed report they begin.
TEST(PskWindow, ReportsAreLoggedAsTyped)
{
    PskWindowOnPeer f;
    f.tuneForContact(1000, 1407000, 1407500);
    ASSERT_TRUE(velorin::modes::testing::LogTypedReports(f.w.get(), "PushButton1"));
    EXPECT_EQ(velorin::modes::testing::LoggedReports(f.logbook), QStringList{"57 44"});
}

// The status line names the contact stored, its frequency in the
// operator's frequency style.
TEST(PskWindow, LogShowsTheFrequencyInTheOperatorsStyle)
{
    struct Case
    {
        qint32 style;
        const char *shown;
    } cases[] = {{0, "Logged QB2XY 14069.00 PSK31 "},
                 {1, "Logged QB2XY 14.06900 PSK31 "},
                 {2, "Logged QB2XY 14.069.00 PSK31 "}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.style);
        PskWindowOnPeer f;
        f.g.FrequencyFormat = c.style;
        f.tuneForContact(1000, 1407000, 1407500);
        f.child<QComboBox>("CBMode")->setEditText(QStringLiteral("BPSK"));
        f.child<QComboBox>("CBSpeed")->setEditText(QStringLiteral("31.25"));
        WritableRig(f.g).bSplitOn = false;
        f.child<QPushButton>("PushButton1")->click();
        auto *status = f.w->findChild<QStatusBar *>();
        ASSERT_TRUE(status);
        // Said beside the count and link panels, which stay in sight.
        QStringList shown;
        for (QLabel *l : status->findChildren<QLabel *>()) {
            EXPECT_FALSE(l->isHidden()) << l->text().toStdString();
            shown << l->text();
        }
        EXPECT_EQ(shown
                      .filter(QRegularExpression(QStringLiteral("^") +
                                                 QRegularExpression::escape(c.shown)))
                      .size(),
                  1)
            << shown.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(status->currentMessage().isEmpty());
    }
}

TEST(PskWindow, CommandsOnTheReceivedSelection)
{
    PskWindowOnPeer f;
    int edited = 0;
    f.dialogs = [&](QDialog &d) {
        if (d.objectName() == QLatin1String("Form101"))
            ++edited;
    };
    f.w->runCommand(1075);
    EXPECT_EQ(f.w->lMacro, 5);
    f.w->runCommand(1072);
    EXPECT_EQ(f.w->lMacro, 8);
    f.w->runCommand(1078);
    EXPECT_EQ(f.w->lMacro, 8) << "1078 does nothing";
    EXPECT_EQ(edited, 2);

    f.receive(QStringLiteral("NAME BOB"));
    auto *rx = f.child<QTextEdit>("RXWindow");
    QTextCursor c = rx->textCursor();
    c.setPosition(5);
    c.setPosition(8, QTextCursor::KeepAnchor);
    rx->setTextCursor(c);
    f.w->runCommand(1100);
    EXPECT_EQ(f.w->comment(), QStringLiteral(" BOB")) << "an empty comment starts with a space";
    f.w->runCommand(1093);
    EXPECT_EQ(f.child<QLineEdit>("FlatEdit2")->text(), QStringLiteral("BOB"));
    f.w->runCommand(1099);
    EXPECT_EQ(f.child<QLineEdit>("FlatEdit2")->text(), QStringLiteral("BOBBOB"));
    f.w->runCommand(1096);
    EXPECT_EQ(f.g.focus().call(), QStringLiteral("BOB"));
    f.w->runCommand(1102);
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("BOB"));

    f.w->runCommand(1091);
    EXPECT_EQ(f.handOvers, 1);
    EXPECT_FALSE(f.w->isVisible());
}

TEST(PskWindow, SettingsDialogMatchesAndApplies)
{
    {
        MmvariSettingsTarget t;
        t.nameIn = QStringLiteral("USB");
        t.nameOut = QStringLiteral("USB Audio CODEC Analog");
        t.uos = 0;
        vlMVARI_Settings d(t, Inputs, Outputs);
        EXPECT_EQ(d.Combo1->currentIndex(), 1);
        EXPECT_EQ(d.Combo2->currentIndex(), 1);
        EXPECT_FALSE(d.CheckBoxUOS->isChecked());
        EXPECT_TRUE(d.CheckBoxDiddle->isChecked());
        d.Combo1->setCurrentIndex(0);
        d.CheckBoxUOS->setChecked(true);
        d.apply(t);
        EXPECT_EQ(t.deviceIn, -1);
        EXPECT_EQ(t.nameIn, QStringLiteral("Default"));
        EXPECT_EQ(t.deviceOut, 0);
        EXPECT_EQ(t.uos, 1);
    }
    {
        // Empty names: every input matches (the last wins), no output does.
        vlMVARI_Settings d(MmvariSettingsTarget{}, Inputs, Outputs);
        EXPECT_EQ(d.Combo1->currentIndex(), 2);
        EXPECT_EQ(d.Combo2->currentIndex(), 0);
    }
    // From the window: cancel keeps, and the engine restarts once.
    PskWindowOnPeer f;
    ASSERT_TRUE(f.opened());
    f.dialogs = [](QDialog &d) { d.reject(); };
    const int before = int(f.peer.callsOf(QStringLiteral("fldigi.name")).size());
    f.w->runCommand(1090);
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(f.w->lMMVARIDeviceIn, 0);
    EXPECT_EQ(f.peer.callsOf(QStringLiteral("fldigi.name")).size(), before + 1);
    f.dialogs = [](QDialog &d) {
        d.findChild<QComboBox *>(QStringLiteral("Combo1"))->setCurrentIndex(2);
        d.accept();
    };
    f.w->runCommand(1090);
    EXPECT_EQ(f.w->lMMVARIDeviceIn, 1);
    EXPECT_EQ(f.w->sMMVARIDeviceIn, QStringLiteral("Built-in Audio"));
}

// A station on the system's default sound devices keeps them through the
// dialog's OK, also when the default is one of the listed devices.
TEST(PskWindow, TheDefaultSoundDevicesStayChosenThroughTheSettingsDialog)
{
    PskWindowOnPeer f(0, false);
    f.devices = [](bool input) {
        return SoundDeviceList(
            input ? QStringList{QStringLiteral("Built-in Audio"), QStringLiteral("USB Audio CODEC")}
                  : QStringList{QStringLiteral("Built-in Audio")});
    };
    const QString folder = f.g.DataPath + QStringLiteral("/MMVARI/");
    QDir().mkpath(folder);
    ModemMacroStore s(ModemEngine::Psk, folder);
    ASSERT_TRUE(
        s.setValue(QStringLiteral("SoundCard"), QStringLiteral("ID"), QStringLiteral("-1")));
    ASSERT_TRUE(
        s.setValue(QStringLiteral("SoundCard"), QStringLiteral("IDTX"), QStringLiteral("-1")));
    f.openWindow();
    ASSERT_TRUE(f.opened());
    ASSERT_EQ(f.w->lMMVARIDeviceIn, -1);
    ASSERT_EQ(f.w->lMMVARIDeviceOut, -1);
    QStringList shown;
    f.dialogs = [&](QDialog &d) {
        for (const char *name : {"Combo1", "Combo2"})
            shown << d.findChild<QComboBox *>(QLatin1String(name))->currentText();
        d.findChild<QPushButton *>(QStringLiteral("PushButtonOK"))->click();
    };
    f.w->runCommand(1090);
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(shown,
              QStringList({QStringLiteral("Default device"), QStringLiteral("Default device")}));
    EXPECT_EQ(f.w->lMMVARIDeviceIn, -1);
    EXPECT_EQ(f.w->lMMVARIDeviceOut, -1);
    f.w->close();
    EXPECT_EQ(s.value(QStringLiteral("SoundCard"), QStringLiteral("ID")), QStringLiteral("-1"));
    EXPECT_EQ(s.value(QStringLiteral("SoundCard"), QStringLiteral("IDTX")), QStringLiteral("-1"));
}

TEST(PskWindow, MacroButtonsScaleWithTheWidth)
{
    PskWindowOnPeer f;
    f.w->resize(13380 / 15, 700);
    QCoreApplication::processEvents();
    auto *m1 = f.child<QPushButton>("Btn1M1");
    auto *m2 = f.child<QPushButton>("Btn1M2");
    const int width1 = m1->width();
    const int gap1 = m2->x() - m1->x();
    const int left1 = m1->x();
    f.w->resize(2 * 13380 / 15, 700);
    QCoreApplication::processEvents();
    EXPECT_NEAR(m1->width(), 2 * width1, 2);
    EXPECT_NEAR(m2->x() - m1->x(), 2 * gap1, 2);
    EXPECT_EQ(m1->x(), left1);
    auto *m4 = f.child<QPushButton>("Btn1M4");
    auto *m9 = f.child<QPushButton>("Btn1M9");
    EXPECT_NEAR(m9->x(), m4->x() + m4->width() + 50 / 15, 2);
    EXPECT_EQ(m9->y(), m1->y());
    EXPECT_GT(f.child<QPushButton>("Btn1M5")->y(), m1->y());
}

TEST(PskWindow, GrabClearAndBoxesHoldingText)
{
    PskWindowOnPeer f;
    ASSERT_TRUE(f.opened());
    // Before a call is heard the box shows its name; Grab takes nothing.
    auto *grabList = f.child<QComboBox>("ComboBox1");
    EXPECT_EQ(grabList->lineEdit()->placeholderText(), QStringLiteral("Grab List"));
    f.g.focus().choose(QStringLiteral("W1AW"));
    f.child<QPushButton>("PushButton3")->click();
    EXPECT_EQ(f.g.focus().call(), QStringLiteral("W1AW"));
    grabList->setEditText(QStringLiteral("qc3xy"));
    QSignalSpy handed(&f.g.focus(), &FocusCallState::handedOver);
    f.child<QPushButton>("PushButton3")->click();
    EXPECT_EQ(f.g.focus().call(), QStringLiteral("QC3XY"));
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0][1].value<FocusHandOver>(), FocusHandOver::Window);
    f.child<QLineEdit>("FlatEdit2")->setText(QStringLiteral("JOE"));
    f.child<QComboBox>("ComboBox2")->setEditText(QStringLiteral("449"));
    f.child<QPushButton>("PushButton111")->click();
    EXPECT_TRUE(f.child<QLineEdit>("FlatEdit2")->text().isEmpty());
    EXPECT_EQ(f.child<QComboBox>("ComboBox2")->currentText(), QStringLiteral("449"));
    f.child<QPushButton>("PushButton2")->click();
    EXPECT_EQ(f.child<QLineEdit>("FlatEdit2")->text(), QStringLiteral("Joe"));
    EXPECT_EQ(f.child<QLineEdit>("FlatEdit1")->text(), QStringLiteral("Boston"));

    // A carrier box holding text sends nothing and keeps the offset.
    f.g.Psk.tuneCarrier(1500);
    f.peer.calls.clear();
    auto *rx = f.child<QComboBox>("CBRX");
    auto *tx = f.child<QComboBox>("CBTX");
    rx->setEditText(QStringLiteral("abc"));
    tx->setEditText(QStringLiteral("xyz"));
    emit rx->activated(0);
    emit tx->activated(0);
    ASSERT_TRUE(f.settled());
    EXPECT_TRUE(f.peer.callsOf(QStringLiteral("modem.set_carrier")).isEmpty());
    EXPECT_EQ(f.g.Psk.offset(), 1500);
    rx->setEditText(QStringLiteral("1750"));
    tx->setEditText(QStringLiteral("1600"));
    emit rx->activated(0);
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(f.peer.callsOf(QStringLiteral("modem.set_carrier")).size(), 1);
    EXPECT_EQ(f.g.Psk.offset(), 1600) << "the offset follows the transmit box";
}

// A transmit carrier typed too large for a whole number leaves the offset
// as it was, whether a receive carrier is picked or the window comes up.
TEST(PskWindow, ACarrierTooLargeForAWholeNumberKeepsTheOffset)
{
    PskWindowOnPeer f;
    ASSERT_TRUE(f.opened());
    f.g.Psk.tuneCarrier(1500);
    f.peer.calls.clear();
    auto *rx = f.child<QComboBox>("CBRX");
    auto *tx = f.child<QComboBox>("CBTX");
    tx->lineEdit()->selectAll();
    QTest::keyClicks(tx->lineEdit(), QStringLiteral("99999999999"));
    // 1750 picked from the list with the arrow key.
    rx->setCurrentIndex(rx->findText(QStringLiteral("1500")));
    rx->setFocus(Qt::TabFocusReason);
    QApplication::setActiveWindow(f.w.get());
    ASSERT_TRUE(QTest::qWaitFor([rx] { return rx->hasFocus(); }, 5000));
    QTest::keyClick(rx, Qt::Key_Down);
    ASSERT_EQ(rx->currentText(), QStringLiteral("1750"));
    ASSERT_TRUE(f.settled());
    ASSERT_EQ(f.peer.callsOf(QStringLiteral("modem.set_carrier")).size(), 1)
        << "the receive carrier picked goes out";
    EXPECT_EQ(f.g.Psk.offset(), 1500);
    f.w->hide();
    f.w->show();
    QApplication::setActiveWindow(f.w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.w.get()));
    EXPECT_EQ(f.g.Psk.offset(), 1500);
}

TEST(PskWindow, AReaderScrolledUpKeepsTheViewAndKeysWorkFromAnyControl)
{
    PskWindowOnPeer f;
    ASSERT_TRUE(f.opened());
    auto *rx = f.child<QTextEdit>("RXWindow");
    for (int i = 0; i < 200; ++i) {
        f.w->onTransmitState(1);
        f.w->onCharacter(0, QStringLiteral("\r"));
        f.w->onTransmitState(0);
    }
    QScrollBar *bar = rx->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum() / 2);
    const int kept = bar->value();
    f.receive(QStringLiteral("MORE TEXT "));
    EXPECT_EQ(bar->value(), kept);
    bar->setValue(bar->maximum());
    f.receive(QStringLiteral("END"));
    EXPECT_EQ(bar->value(), bar->maximum());
    // Within ten of the end is at the end; eleven away is scrolled up.
    for (const auto &[away, follows] : {std::pair{10, true}, std::pair{11, false}}) {
        bar->setValue(bar->maximum() - away);
        f.receive(QStringLiteral("X"));
        EXPECT_EQ(bar->value() == bar->maximum(), follows) << away;
    }

    // F3 from the Name box sends macro 2, which logs the contact ("%l").
    ASSERT_TRUE(f.store().setText(2, QStringLiteral("TU %l")));
    WritableRig(f.g).lFrequency = 1407000;
    f.g.UtcTimeText = QStringLiteral("1200");
    f.g.UtcDateText = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    auto *name = f.child<QLineEdit>("FlatEdit2");
    name->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == name; }, 2000));
    QTest::keyClick(name, Qt::Key_F3);
    EXPECT_EQ(f.w->lMacro, 2);
    EXPECT_EQ(
        velorin::testing::Scalar(f.logbook, QStringLiteral("SELECT COUNT(*) FROM MainLog")).toInt(),
        1);
}

// A reader who selected a word and then scrolled away keeps both the
// selection and the view while text arrives.
TEST(PskWindow, AReaderSelectionFarFromTheViewDoesNotPullTheViewBack)
{
    PskWindowOnPeer f;
    auto *rx = f.child<QTextEdit>("RXWindow");
    f.receive(QStringLiteral("FIRST WORD "));
    for (int i = 0; i < 200; ++i) {
        f.w->onTransmitState(1);
        f.w->onCharacter(0, QStringLiteral("\r"));
        f.w->onTransmitState(0);
    }
    QTextCursor word(rx->document());
    word.setPosition(0);
    word.setPosition(5, QTextCursor::KeepAnchor);
    rx->setTextCursor(word);
    QScrollBar *bar = rx->verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0);
    bar->setValue(bar->maximum() / 2);
    const int kept = bar->value();
    ASSERT_GT(kept, 0);
    f.receive(QStringLiteral("MORE QA1BC "));
    EXPECT_EQ(bar->value(), kept);
    EXPECT_EQ(rx->textCursor().selectedText(), QStringLiteral("FIRST"));

    // A selection up to the end of the text, made either way, keeps its
    // length and direction.
    for (const bool backwards : {true, false}) {
        f.receive(QStringLiteral("LAST"));
        QTextCursor last(rx->document());
        last.movePosition(QTextCursor::End);
        const int end = last.position();
        if (backwards) {
            last.setPosition(end - 4, QTextCursor::KeepAnchor);
        } else {
            last.setPosition(end - 4);
            last.setPosition(end, QTextCursor::KeepAnchor);
        }
        rx->setTextCursor(last);
        f.receive(QStringLiteral(" MORE "));
        EXPECT_EQ(rx->textCursor().selectedText(), QStringLiteral("LAST")) << backwards;
        EXPECT_EQ(rx->textCursor().position(), backwards ? end - 4 : end) << backwards;
    }
}

TEST(PskWindow, TheViewMenuSetsTheTransmitCarrier)
{
    PskWindowOnPeer f;
    ASSERT_TRUE(f.opened());
    QWidget *view = f.child<QLabel>("XMMVView");
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(view->width() / 2, 5));
    QMenu *menu = f.w->viewMenu();
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
    EXPECT_FALSE(menu->findChild<QAction *>(QStringLiteral("mnuDelAllNotches"))->isEnabled());
    f.peer.calls.clear();
    menu->findChild<QAction *>(QStringLiteral("mnuTxCarrier"))->trigger();
    menu->hide();
    ASSERT_TRUE(f.settled());
    const auto set = f.peer.callsOf(QStringLiteral("modem.set_carrier"));
    ASSERT_EQ(set.size(), 1);
    const int hz = QString(set[0].params.value(0)).remove(QRegularExpression("<[^>]*>")).toInt();
    EXPECT_NEAR(hz, 1500, 20) << "the middle of a 3000 Hz view";

    // The clicked frequency is marked while the menu is open, and only then.
    const auto markedAt = [view](int x) {
        const QImage shown = static_cast<QLabel *>(view)->pixmap().toImage();
        return !shown.isNull() && shown.pixel(x, shown.height() / 2) == qRgb(255, 0, 0);
    };
    const int quarter = view->width() / 4;
    EXPECT_FALSE(markedAt(quarter));
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(quarter, 5));
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->isVisible(); }, 2000));
    EXPECT_TRUE(markedAt(quarter));
    menu->hide();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !markedAt(quarter); }, 2000));
}

TEST(PskWindow, TheViewShowsTheCapturedSoundAndTheMeterFldigisQuality)
{
    // A 1000 Hz tone on the capture side, fldigi's carrier at 1500 Hz, the
    // view 0 to 3000 Hz wide.
    CapturedFrame captured;
    QByteArray pcm;
    for (int n = 0; n < 2 * CapturedFrame::FftSize; ++n) {
        const auto v =
            qint16(std::lround(8000 * std::sin(2 * M_PI * 1000.0 * n / CapturedFrame::SampleRate)));
        pcm.append(reinterpret_cast<const char *>(&v), 2);
    }
    captured.feed(pcm);
    for (const int view : {0, 1}) {
        SCOPED_TRACE(view == 0 ? "spectrum" : "waterfall");
        QImage image(300, 40, QImage::Format_RGB32);
        image.fill(Qt::black);
        DrawPskView(image, captured, view, 1500, 3000);
        // The tone: the spectrum's highest green point, or the waterfall's
        // brightest grey on its newest row.
        int at = -1, best = -1;
        for (int x = 0; x < image.width(); ++x)
            for (int y = 0; y < (view == 0 ? image.height() : 1); ++y) {
                const QRgb p = image.pixel(x, y);
                const bool green = p == qRgb(0, 255, 0);
                const bool grey = qRed(p) == qGreen(p) && qGreen(p) == qBlue(p);
                const int score =
                    view == 0 ? (green ? image.height() - y : -1) : (grey ? qGray(p) : -1);
                if (score > best) {
                    best = score;
                    at = x;
                }
            }
        EXPECT_NEAR(at, 100, 2) << "1000 Hz of 3000 across 300 pixels";
        EXPECT_EQ(image.pixel(150, 0), qRgb(255, 255, 0)) << "the carrier's mark";
    }

    PskWindowOnPeer f;
    f.peer.values[QStringLiteral("modem.get_quality")] = "<double>42.0</double>";
    auto *meter = f.child<QProgressBar>("XMMVLvl");
    ASSERT_TRUE(meter);
    EXPECT_TRUE(QTest::qWaitFor([&] { return meter->value() == 42; }, 10000));
}

TEST(PskWindow, TheEngineFolderHoldingMmvariIniIsUsed)
{
    PskWindowOnPeer f(0, false);
    const QString folder = f.home.makeFolder(QStringLiteral("MMVARI"));
    QFile ini(folder + QStringLiteral("/Mmvari.ini"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[MB1]\r\nName=CQ\xe9\r\n");
    ini.close();
    f.g.MMVARIPath = folder + QStringLiteral("/MMVARI.exe");
    f.openWindow();
    EXPECT_EQ(QDir(f.w->sVARIPath).canonicalPath(), QDir(folder).canonicalPath());
    EXPECT_EQ(f.child<QPushButton>("Btn1M1")->text(), QStringLiteral("F2: CQ\u00e9"))
        << "the engine's file is Windows-1252";
}

TEST(PskWindow, AnEngineFolderThatCannotBeMadeIsTracedByItsStage)
{
    PskWindowOnPeer f(0, false);
    // A file where the data folder should be: no folder can be made in it.
    QFile blocker(f.g.DataPath + QStringLiteral("/blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    f.g.DataPath = blocker.fileName();
    const velorin::testing::TraceCapture trace;
    f.openWindow();
    EXPECT_TRUE(trace.lines().contains(QStringLiteral("MMVARI open error at 1")))
        << trace.lines().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(f.w->isVisible()) << "the window opens all the same";
}

// The PSK window on Debian's fldigi, once it knows fldigi's modems.
struct PskWindowOnFldigi
{
    TempFolder config;
    velorin::testing::RealFldigi fldigi;
    std::unique_ptr<PskWindowOnPeer> window; // ends before fldigi

    bool start()
    {
        if (!fldigi.start(config.file(QStringLiteral("fldigi"))))
            return false;
        window = std::make_unique<PskWindowOnPeer>(fldigi.port);
        return QTest::qWaitFor(
            [&] { return window->child<QComboBox>("CBMode")->count() > 0 && window->settled(); },
            30000);
    }
    QString ask(const char *method) const
    {
        return FldigiEndpoint(QStringLiteral("127.0.0.1"), fldigi.port, 3000)
            .query(QString::fromLatin1(method))
            .value_or(QString());
    }
    bool inState(const char *state, int ms) const
    {
        return QTest::qWaitFor([&] { return ask("main.get_trx_status") == QLatin1String(state); },
                               ms);
    }
};

TEST(PskWindow, RealFldigiTakesTheModemAndSwitches)
{
    if (!velorin::testing::RealFldigi::Installed())
        GTEST_SKIP() << "fldigi or Xvfb is not installed";
    PskWindowOnFldigi real;
    ASSERT_TRUE(real.start());
    PskWindowOnPeer &f = *real.window;
    f.g.RTTYOffset = 2125;
    const auto ask = [&real](const char *method) { return real.ask(method); };
    ASSERT_TRUE(QTest::qWaitFor([&] { return ask("modem.get_name") == "BPSK31"; }, 30000))
        << ask("modem.get_name").toStdString();
    auto *speed = f.child<QComboBox>("CBSpeed");
    speed->setCurrentIndex(speed->findText(QStringLiteral("62.5")));
    f.w->chooseSpeed();
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(ask("modem.get_name"), QStringLiteral("BPSK63"));
    f.child<QPushButton>("BtnAFC")->click();
    f.child<QPushButton>("BtnNET")->click(); // NET off: fldigi's lock on
    auto *rxBox = f.child<QComboBox>("CBRX");
    rxBox->setEditText(QStringLiteral("1750"));
    emit rxBox->activated(0);
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(ask("main.get_afc"), QStringLiteral("1"));
    EXPECT_EQ(ask("main.get_lock"), QStringLiteral("1"));
    EXPECT_EQ(ask("modem.get_carrier"), QStringLiteral("1750"));
    // The carrier fldigi reports is the PSK offset; the RTTY one stays.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.g.Psk.offset() == 1750; }, 10000));
    EXPECT_EQ(DigitalOffsetHz(f.g), 1750);
    EXPECT_EQ(f.g.RTTYOffset, 2125);
    f.w->transmitOff();
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(ask("main.get_trx_status"), QStringLiteral("rx"));
    f.w.reset();
    EXPECT_EQ(DigitalOffsetHz(f.g), 2125) << "closed, the RTTY offset applies again";
}

TEST(PskWindow, RealFldigiAndTheRadioAreLetGoWhenTheWindowClosesOrFldigiHangs)
{
    if (!velorin::testing::RealFldigi::Installed())
        GTEST_SKIP() << "fldigi or Xvfb is not installed";
    PskWindowOnFldigi real;
    ASSERT_TRUE(real.start());
    PskWindowOnPeer &f = *real.window;
    ASSERT_TRUE(real.inState("rx", 30000));
    const auto keyed = [&] {
        f.child<QPushButton>("BtnTX1")->click();
        return real.inState("tx", 20000) && f.settled() &&
               f.pttCalls.value(f.pttCalls.size() - 1) == "on";
    };
    // Closed right after the transmission began: the radio and fldigi go
    // back to receive.
    ASSERT_TRUE(keyed());
    f.w->close();
    EXPECT_EQ(f.pttCalls.last(), QStringLiteral("off"));
    EXPECT_TRUE(real.inState("rx", 20000)) << "fldigi left keyed";
    f.w.reset();
    f.openWindow();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return f.child<QComboBox>("CBMode")->count() > 0 && f.settled(); }, 30000));
    // fldigi hangs mid-transmission: the radio is let go once it does not
    // answer; when it answers again its transmission is cut off.
    ASSERT_TRUE(keyed());
    real.fldigi.pause();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.pttCalls.last() == QLatin1String("off"); }, 15000));
    EXPECT_FALSE(f.child<QPushButton>("BtnTX1")->isChecked());
    real.fldigi.resume();
    EXPECT_TRUE(real.inState("rx", 30000)) << "fldigi went on transmitting";
    QTest::qWait(1000); // a late key, were one to come: the window in receive marks nothing
    EXPECT_EQ(f.pttCalls.last(), QStringLiteral("off"));
}

// A macro that changes transmit, sent in receive or while fldigi transmits.
struct TransmitMacro
{
    const char *name;
    const char *macro;
    bool keyedBefore;           // fldigi transmits when the macro is sent
    bool endsKeyed = false;     // its last keyword transmits
    const char *sent = nullptr; // what fldigi sends before receive
};

// One run per macro, each on an fldigi of its own: a slow machine takes a
// minute over the CW identifications alone.
class RealFldigiAfterTheMacro : public ::testing::TestWithParam<TransmitMacro>
{};

TEST_P(RealFldigiAfterTheMacro, IsInReceiveWhenTheMacroChangesTransmit)
{
    if (!velorin::testing::RealFldigi::Installed())
        GTEST_SKIP() << "fldigi or Xvfb is not installed";
    PskWindowOnFldigi real;
    ASSERT_TRUE(real.start());
    PskWindowOnPeer &f = *real.window;
    const auto status = [&real] { return real.ask("main.get_trx_status"); };
    ASSERT_TRUE(real.inState("rx", 30000));
    const TransmitMacro &c = GetParam();
    auto *tx = f.child<QTextEdit>("TXWindow");
    bool cwSent = false, cwDone = false;
    QObject::connect(&f.w->engine(), &MmvariEngine::trace, f.w.get(), [&](const QString &t) {
        cwSent = cwSent || t == QLatin1String("MMVARI CW ID de QA1BC");
        cwDone = cwDone || t == QLatin1String("MMVARI CW ID done, back to BPSK31");
    });
    ASSERT_TRUE(f.store().setText(1, QString::fromLatin1(c.macro)));
    if (c.keyedBefore) {
        real.fldigi.ask(FldigiRequest(QStringLiteral("main.tx")));
        ASSERT_TRUE(real.inState("tx", 10000));
        // The window has seen it, as an operator would.
        ASSERT_TRUE(
            QTest::qWaitFor([&] { return f.child<QPushButton>("BtnTX1")->isChecked(); }, 10000));
    }
    f.child<QTextEdit>("RXWindow")->clear();
    tx->setFocus();
    QTest::keyClick(tx, Qt::Key_F2);
    ASSERT_TRUE(f.settled());
    if (c.endsKeyed) {
        // The operator's choice: it stays keyed until TX OFF.
        ASSERT_TRUE(real.inState("tx", 10000));
        QTest::qWait(3000); // an unkeying, were one to come: a keyed window marks nothing
        EXPECT_EQ(status(), QStringLiteral("tx"));
        EXPECT_TRUE(f.child<QPushButton>("BtnTX1")->isChecked());
        EXPECT_EQ(f.pttCalls.value(f.pttCalls.size() - 1), QStringLiteral("on"));
        f.child<QPushButton>("BtnTXOFF")->click();
    }
    // A CW identification goes out on fldigi's CW modem after the
    // text, then fldigi is back in its PSK modem.
    const bool cwId = QByteArray(c.macro).contains("CWID");
    if (cwId) {
        ASSERT_TRUE(QTest::qWaitFor([&] { return cwDone; }, 60000)) << "no CW identification";
        EXPECT_TRUE(cwSent);
        ASSERT_TRUE(f.settled());
        EXPECT_EQ(real.ask("modem.get_name"), QStringLiteral("BPSK31"));
    }
    // The text goes out, then fldigi is back in receive and stays there.
    ASSERT_TRUE(real.inState("rx", 60000)) << "fldigi left keyed: " << status().toStdString();
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !f.child<QPushButton>("BtnTX1")->isChecked(); }, 10000));
    EXPECT_EQ(f.pttCalls.value(f.pttCalls.size() - 1), QStringLiteral("off"));
    QTest::qWait(1000); // a late key, were one to come: the window in receive marks nothing
    EXPECT_EQ(status(), QStringLiteral("rx"));
    if (c.sent) {
        EXPECT_TRUE(f.rx().contains(QString::fromLatin1(c.sent))) << f.rx().toStdString();
    }
    if (cwId) {
        EXPECT_EQ(f.w->sCurrentRTTYMode, QStringLiteral("PSK31"));
    }
}

INSTANTIATE_TEST_SUITE_P(
    PskWindow, RealFldigiAfterTheMacro,
    ::testing::Values(TransmitMacro{"TxTextRx", "<%TX>QB2XY DE <%MyCall> K<%RX>", false},
                      TransmitMacro{"TxTextRxKeyedBefore", "<%TX>QB2XY DE <%MyCall> K<%RX>", true},
                      TransmitMacro{"TxTextTxOff", "<%TX>QB2XY DE <%MyCall> K<%TXOFF>", false,
                                    false, "QB2XY DE QA1BC K"},
                      TransmitMacro{"RxTextTx", "<%RX>TU<%TX>", false, true},
                      TransmitMacro{"KeyTextReceive", "# CQ DE <%MyCall> \\", false},
                      TransmitMacro{"KeyTextReceiveKeyedBefore", "# CQ DE <%MyCall> \\", true},
                      TransmitMacro{"TextRxKeyedBefore", "QRZ <%RX>", true},
                      TransmitMacro{"TextTxOffKeyedBefore", "TU <%TXOFF>", true, false, "TU"},
                      TransmitMacro{"CwId", "<%CWID=de <%MyCall>>", false},
                      TransmitMacro{"CwIdKeyedBefore", "<%CWID=de <%MyCall>>", true},
                      TransmitMacro{"TxTextRxCwId", "<%TX>CQ<%RX><%CWID=de <%MyCall>>", false}),
    [](const ::testing::TestParamInfo<TransmitMacro> &info) {
        return std::string(info.param.name);
    });

// Every function key with each modifier sends its own macro or none.
TEST(PskWindow, EachFunctionKeyWithEachModifierSendsOnlyItsMacro)
{
    using velorin::modes::testing::ModemMacroText;
    PskWindowOnPeer f;
    ASSERT_TRUE(f.opened());
    for (int n = 1; n <= 16; ++n)
        ASSERT_TRUE(f.store().setText(n, ModemMacroText(n)));
    auto *tx = f.child<QTextEdit>("TXWindow");
    tx->setFocus();
    for (const auto &row : velorin::modes::testing::ModemFunctionKeyRows()) {
        SCOPED_TRACE(row.name());
        f.w->lMacro = 0;
        f.w->onTransmitState(0);
        f.peer.calls.clear();
        QTest::keyClick(tx, row.key, row.modifiers);
        ASSERT_TRUE(f.settled());
        EXPECT_EQ(f.w->lMacro, row.macro);
        if (row.macro)
            EXPECT_TRUE(f.handed().startsWith(ModemMacroText(row.macro).toLatin1()))
                << f.handed().toStdString();
        else
            EXPECT_TRUE(f.peer.calls.isEmpty());
    }
}

} // namespace
} // namespace velorin::modes::psk

namespace velorin::modes::psk {

// The receive filters and the MMVARI Settings choices fldigi has no
// counterpart for are greyed, each tip saying why; the choices are kept.
TEST(PskWindow, ControlsFldigiCannotCarryAreGreyedAndSaySo)
{
    PskWindowOnPeer f;
    ASSERT_TRUE(f.opened());
    for (int i = 0; i < 4; ++i) {
        auto *b = f.child<QPushButton>(QStringLiteral("BtnBPF%1").arg(i).toLatin1().constData());
        ASSERT_TRUE(b) << i;
        EXPECT_FALSE(b->isEnabled()) << i;
        EXPECT_TRUE(b->toolTip().contains(QStringLiteral("fldigi has no counterpart"))) << i;
        const bool was = b->isChecked();
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_EQ(b->isChecked(), was) << i;
    }
    QStringList greyed;
    f.dialogs = [&greyed](QDialog &d) {
        for (const char *name : {"Combo1", "Combo2", "CheckBoxUOS", "CheckBoxDiddle"}) {
            auto *control = d.findChild<QWidget *>(QLatin1String(name));
            if (control && !control->isEnabled() &&
                control->toolTip().contains(QStringLiteral("fldigi has no counterpart")))
                greyed << QLatin1String(name);
        }
        d.accept();
    };
    const int uos = f.w->lMMVARIUOS;
    f.w->runCommand(1090);
    EXPECT_EQ(greyed, (QStringList{"Combo1", "Combo2", "CheckBoxUOS", "CheckBoxDiddle"}));
    EXPECT_EQ(f.w->lMMVARIUOS, uos);
}

} // namespace velorin::modes::psk
