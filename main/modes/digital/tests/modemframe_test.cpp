/*
 * Checks the helpers behind a digital-mode window: stored settings, the split between two panes,
 * macro clicks and keys, the popup on received words, the contact form, logging, files to send and
 * the request queue. Tests that need stored settings build a SettingsHome, so a value saved
 * through its Globals is read back through the same object. The widget tests use real Qt widgets
 * and need a running QApplication, and those that wait on the event loop poll with a time limit.
 * The queue test talks to an in-process XML-RPC peer and reads back the calls it received.
 */
#include "main/modes/digital/tests/testcallwords.h"
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPushButton>
#include <QSplitter>
#include <QTest>
#include <QTextEdit>

#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/core/settingsstore.h"
#include "main/logbook/createlogrecord.h"
#include "main/mainwindow/fldigi/fldigixmlrpc.h"
#include "main/modes/digital/fldigirequestqueue.h"
#include "main/modes/digital/modemcontact.h"
#include "main/modes/digital/modemframe.h"
#include "main/modes/digital/receivedcalls.h"
#include "main/modes/digital/receivepane.h"
#include "main/modes/digital/receivepopup.h"
#include "main/modes/digital/sendfile.h"
#include "testsupport/tempfolder.h"
#include "testsupport/xmlrpcpeer.h"

namespace velorin::modes {
namespace {

using velorin::testing::TempFolder;
using velorin::testing::XmlRpcPeer;

// Gives a test its own settings store, kept in a file inside its own folder, so values saved by
// one test don't reach another.
struct SettingsHome
{
    // Declared before g so that it is destroyed after it: the folder outlives the Globals that
    // hold the store.
    TempFolder home;
    Globals g;
    SettingsHome()
    {
        g.Settings =
            std::make_shared<SettingsStore>(home.file(QStringLiteral("Velorin.ini")),
                                            platform::DataProtection::Backend::KeyFileOnly);
    }
};

TEST(ModemFrame, NumbersFallBackWhenMissingOrGarbled)
{
    SettingsHome s;
    EXPECT_EQ(ModemSettingNumber(s.g, QStringLiteral("MMTTYGain"), 2), 2) << "missing";
    SaveModemSetting(s.g, QStringLiteral("MMTTYGain"), QStringLiteral("loud"));
    EXPECT_EQ(ModemSettingNumber(s.g, QStringLiteral("MMTTYGain"), 2), 2) << "no number";
    // Saving again under the same key replaces "loud", and a whole number goes in directly,
    // without being made a string first.
    SaveModemSetting(s.g, QStringLiteral("MMTTYGain"), 7);
    EXPECT_EQ(ModemSettingNumber(s.g, QStringLiteral("MMTTYGain"), 2), 7);
    // A stored "5.0" reads as 5 and must not count as garbled, which would give the fallback 2.
    SaveModemSetting(s.g, QStringLiteral("MMTTYGain"), QStringLiteral("5.0"));
    EXPECT_EQ(ModemSettingNumber(s.g, QStringLiteral("MMTTYGain"), 2), 5) << "with a fraction";

    Globals bare; // no store: the fallback, and nothing written
    EXPECT_EQ(ModemSettingNumber(bare, QStringLiteral("MMTTYGain"), 3), 3);
    // Nothing is asserted after this: with no store set, the save just has to return.
    SaveModemSetting(bare, QStringLiteral("MMTTYGain"), 9);
}

// SplitShare turns two pane sizes into the first pane's percentage, RestoreSplit applies the
// stored one and StoreSplit writes the current one back.
TEST(ModemFrame, TheSplitIsStoredAsAShareAndRestoredWithinBounds)
{
    // With both sizes zero there is no total to divide by, so the result is empty instead of a
    // share of 0 that could replace a good stored value.
    EXPECT_EQ(SplitShare({0, 0}), std::nullopt) << "a splitter not laid out keeps the stored one";
    EXPECT_EQ(SplitShare({300, 100}), 75);
    // 1 of 8 is 12.5 percent; a tie rounds to the even number, so 12 and not 13.
    EXPECT_EQ(SplitShare({1, 7}), 12) << "12.5 goes to the even neighbour";

    SettingsHome s;
    QSplitter splitter(Qt::Vertical);
    splitter.addWidget(new QWidget);
    splitter.addWidget(new QWidget);
    splitter.resize(200, 1000);
    splitter.show();
    // Empty or unreadable text gives the default of 75, and numbers are held between 5 and 95, so
    // that neither pane can be restored to nothing: 2 becomes 5 and 99 becomes 95.
    const struct
    {
        const char *stored;
        int share;
    } rows[] = {{"", 75}, {"junk", 75}, {"60", 60}, {"60.0", 60}, {"2", 5}, {"99", 95}};
    for (const auto &row : rows) {
        SaveModemSetting(s.g, QStringLiteral("vlMMTTYSplitter"), QString::fromLatin1(row.stored));
        RestoreSplit(s.g, splitter);
        // The share is empty until the splitter has sizes, so it may be dereferenced here only
        // because the splitter was resized and shown first. One percent of slack covers whole
        // pixels and the handle's own height.
        EXPECT_NEAR(*SplitShare(splitter.sizes()), row.share, 1) << row.stored;
    }
    // QSplitter treats these as weights and stretches them to its 1000 pixels, so 100 to 300 is
    // stored as 25.
    splitter.setSizes({100, 300});
    StoreSplit(s.g, splitter);
    EXPECT_EQ(ModemSetting(s.g, QStringLiteral("vlMMTTYSplitter")), QStringLiteral("25"));
}

TEST(ModemFrame, TheStoredSplitHoldsAsTheWindowGrowsUntilTheHandleMoves)
{
    SettingsHome s;
    SaveModemSetting(s.g, QStringLiteral("vlMMTTYSplitter"), 82);
    QSplitter splitter(Qt::Vertical);
    splitter.addWidget(new QTextEdit);
    splitter.addWidget(new QTextEdit);
    // At 120 pixels a share of 82 leaves the lower pane about 21, so this height can't show
    // whether the share was kept. It is checked at 600 and 900, after the window has grown.
    splitter.resize(200, 120); // as the window opens, before it is placed
    RestoreSplit(s.g, splitter);
    splitter.show();
    for (const int height : {600, 900}) {
        splitter.resize(400, height);
        EXPECT_NEAR(*SplitShare(splitter.sizes()), 82, 1) << height;
    }

    // The operator's move stands from then on.
    QSplitterHandle *handle = splitter.handle(1);
    QTest::mousePress(handle, Qt::LeftButton, Qt::NoModifier, QPoint(10, 2));
    // Positions are relative to the handle, so this drags it 450 pixels up: from about 738 of 900
    // to about 288, a share near 32 and well under 60.
    QTest::mouseMove(handle, QPoint(10, 2 - 450));
    QTest::mouseRelease(handle, Qt::LeftButton, Qt::NoModifier, QPoint(10, 2 - 450));
    const int moved = *SplitShare(splitter.sizes());
    EXPECT_LT(moved, 60);
    // If the restored share were still applied on resize, the panes would jump back to 82 here.
    splitter.resize(400, 700);
    EXPECT_NEAR(*SplitShare(splitter.sizes()), moved, 2);
    StoreSplit(s.g, splitter);
    // The fallback of 0 lies far from the moved share, so a value that was never stored fails the
    // check instead of passing as the fallback.
    EXPECT_NEAR(ModemSettingNumber(s.g, QStringLiteral("vlMMTTYSplitter"), 0), moved, 2);
}

// A right press asks to edit and a middle release asks to send. The release counts only over the
// button, so a press can be called off by moving away before letting go.
TEST(ModemFrame, MacroButtonClicks)
{
    QPushButton button(QStringLiteral("F2: CQ"));
    button.resize(80, 20);
    // The button is 80 pixels wide, so x = 200 lies beyond its right edge.
    const QPointF inside(10, 10), outside(200, 10);
    const auto mouse = [](QEvent::Type type, Qt::MouseButton b, QPointF at) {
        return QMouseEvent(type, at, at, b, b, Qt::NoModifier);
    };
    const struct
    {
        QMouseEvent event;
        MacroClick click;
    } rows[] = {
        {mouse(QEvent::MouseButtonPress, Qt::RightButton, inside), MacroClick::Edit},
        {mouse(QEvent::MouseButtonPress, Qt::LeftButton, inside), MacroClick::None},
        {mouse(QEvent::MouseButtonPress, Qt::MiddleButton, inside), MacroClick::None},
        {mouse(QEvent::MouseButtonRelease, Qt::MiddleButton, inside), MacroClick::Send},
        {mouse(QEvent::MouseButtonRelease, Qt::MiddleButton, outside), MacroClick::None},
        {mouse(QEvent::MouseButtonRelease, Qt::RightButton, inside), MacroClick::None},
    };
    for (const auto &row : rows)
        EXPECT_EQ(MacroButtonClick(row.event, button), row.click)
            << int(row.event.type()) << ' ' << int(row.event.button());
    // Other kinds of event must give None too, before anything is read from them as a mouse event.
    const QKeyEvent key(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    EXPECT_EQ(MacroButtonClick(key, button), MacroClick::None);
}

// F2 to F9 give macros 1 to 8, and with Shift 9 to 16: Shift+F2 is 8 + 1 = 9. Zero means no macro,
// as for F1, F10 or a key held with Control or Alt; the keypad flag makes no difference.
TEST(ModemFrame, FunctionKeysNameTheirMacroAndTheHandOverHappensOnce)
{
    struct Case
    {
        int key;
        Qt::KeyboardModifiers mods;
        int macro;
    };
    const Case cases[] = {
        {Qt::Key_F2, Qt::NoModifier, 1},      {Qt::Key_F9, Qt::NoModifier, 8},
        {Qt::Key_F2, Qt::ShiftModifier, 9},   {Qt::Key_F9, Qt::ShiftModifier, 16},
        {Qt::Key_F1, Qt::NoModifier, 0},      {Qt::Key_F10, Qt::NoModifier, 0},
        {Qt::Key_F2, Qt::ControlModifier, 0}, {Qt::Key_F5, Qt::ShiftModifier | Qt::AltModifier, 0},
        {Qt::Key_F3, Qt::KeypadModifier, 2},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MacroOfFunctionKey(c.key, c.mods), c.macro) << c.key << " " << int(c.mods);

    int handed = 0;
    bool asked = true;
    // The first call clears the flag as it hands over, so the second finds nothing asked and the
    // count stays at 1.
    HandOverIfAsked(asked, [&handed] { ++handed; });
    HandOverIfAsked(asked, [&handed] { ++handed; });
    EXPECT_EQ(handed, 1);
    EXPECT_FALSE(asked);
    asked = true;
    // The request is used up even with an empty function, so it can't fire later by surprise.
    HandOverIfAsked(asked, {}); // nobody to hand over to: nothing breaks
    EXPECT_FALSE(asked);
}

TEST(ModemFrame, TheReceivePopupActsOnTheWordAtTheCaret)
{
    QTextEdit pane;
    velorin::testing::TestCallWords calls;
    ReceivePane words(&pane, calls);
    QMenu menu;
    menu.addAction(QStringLiteral("Name"));
    ReceivePopup popup(&menu, &pane, words);
    pane.setPlainText(QStringLiteral("UR RST 599 NAME JOE QTH BOSTON"));

    QTextCursor c = pane.textCursor();
    // "JOE" takes up positions 16 to 18, so 17 falls between J and O. textCursor() returns a copy,
    // and the move reaches the pane only through setTextCursor.
    c.setPosition(17); // in "JOE"
    pane.setTextCursor(c);
    ASSERT_TRUE(popup.openOnWord(QPoint(10, 10)));
    EXPECT_EQ(pane.textCursor().selectedText(), QStringLiteral("JOE"));
    EXPECT_EQ(popup.selectedText(), QStringLiteral("JOE"));
    // Selects "UR" in the pane while the menu is open; the popup must keep the word it opened on
    // and not read the pane's selection again.
    c.setPosition(0);
    c.setPosition(2, QTextCursor::KeepAnchor);
    pane.setTextCursor(c);
    EXPECT_EQ(popup.selectedText(), QStringLiteral("JOE")) << "the word stands while it is open";

    menu.hide();
    // The word may be cleared only after the menu has hidden, so the event loop is given up to two
    // seconds.
    ASSERT_TRUE(QTest::qWaitFor([&] { return popup.selectedText().isEmpty(); }, 2000));
    // characterCount includes the closing paragraph mark, so the last caret position is one less:
    // 30 for these 30 characters.
    EXPECT_EQ(pane.textCursor().position(), pane.document()->characterCount() - 1)
        << "the caret goes back to the end";

    pane.clear();
    EXPECT_FALSE(popup.openOnWord(QPoint(10, 10))) << "no word in an empty pane";
    EXPECT_FALSE(menu.isVisible());
}

// The plain commands replace a field and the AddTo ones append to it. Name, QTH and report are
// joined as they come, so "JO" and "E" make "JOE" and the space in " YORK" belongs to the word,
// while the comment puts a space in between itself.
TEST(ModemFrame, WordCommandsFillTheContactForm)
{
    QLineEdit name, qth;
    QComboBox myRst;
    myRst.setEditable(true);
    QString comment = QStringLiteral("TNX");
    // The form holds pointers, so the commands change these widgets and the string directly, and
    // all of them must outlive it.
    const ModemContactForm form{&name, &qth, &myRst, &comment};
    name.setText(QStringLiteral("JO"));
    ApplyWordCommand(form, WordCommand::AddToName, QStringLiteral("E"));
    ApplyWordCommand(form, WordCommand::Qth, QStringLiteral("NEW"));
    ApplyWordCommand(form, WordCommand::AddToQth, QStringLiteral(" YORK"));
    ApplyWordCommand(form, WordCommand::MyRst, QStringLiteral("57"));
    ApplyWordCommand(form, WordCommand::AddToMyRst, QStringLiteral("9"));
    ApplyWordCommand(form, WordCommand::AddToComment, QStringLiteral("FB"));
    EXPECT_EQ(name.text(), QStringLiteral("JOE"));
    EXPECT_EQ(qth.text(), QStringLiteral("NEW YORK"));
    EXPECT_EQ(myRst.currentText(), QStringLiteral("579"));
    EXPECT_EQ(comment, QStringLiteral("TNX FB"));
    ApplyWordCommand(form, WordCommand::Comment, QStringLiteral("QSL"));
    ApplyWordCommand(form, WordCommand::Name, QStringLiteral("BOB"));
    EXPECT_EQ(comment, QStringLiteral("QSL"));
    EXPECT_EQ(name.text(), QStringLiteral("BOB"));
    ApplyWordCommand(form, WordCommand::Copy, QStringLiteral("QB2XY"));
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("QB2XY"));
}

// The newest call comes first and is shown in the box; the own call, passed last, is skipped in
// both the list and the box.
TEST(ModemFrame, HeardCallsLeaveOutTheOwnCall)
{
    GrabList calls;
    QComboBox box;
    box.setEditable(true);
    NoteHeardCall(calls, box, QStringLiteral("QB2XY"), QStringLiteral("QA1BC"));
    NoteHeardCall(calls, box, QStringLiteral("QA1BC"), QStringLiteral("QA1BC"));
    NoteHeardCall(calls, box, QStringLiteral("QC3ZZ"), QStringLiteral("QA1BC"));
    EXPECT_EQ(calls.calls(), (QStringList{QStringLiteral("QC3ZZ"), QStringLiteral("QB2XY")}));
    EXPECT_EQ(box.count(), 2);
    EXPECT_EQ(box.currentText(), QStringLiteral("QC3ZZ"));
}

TEST(ModemFrame, AContactIsLoggedAtTheRadioLessTheAudioOffset)
{
    Globals g;
    g.focus().setCall(QStringLiteral("QB2XY"));
    g.MyCall = QStringLiteral("QA1BC");
    g.RTTYOffset = 2125;
    // 1408000 × 10 is 14080000 Hz; less the 2125 Hz offset that gives the 14077875 expected below.
    WritableRig(g).lFrequency = 1408000; // 10 Hz units
    // Set while split is still off, so the first request must ignore it and log the receive
    // frequency for both directions.
    WritableRig(g).lSplitFrequency = 1408500;
    g.UtcTimeText = QStringLiteral("0905");
    g.UtcDateText = QStringLiteral("2026-12-18");
    const ModemContact contact{QStringLiteral("RTTY"),     QStringLiteral("579"),
                               QStringLiteral("599"),      QStringLiteral("JOE"),
                               QStringLiteral("NEW YORK"), QStringLiteral("tnx")};
    LogRecordRequest r = ModemContactRequest(g, contact);
    EXPECT_EQ(r.call, QStringLiteral("QB2XY"));
    EXPECT_EQ(r.txFrequencyHz, QStringLiteral("14077875"));
    EXPECT_EQ(r.rxFrequencyHz, QStringLiteral("14077875"));
    EXPECT_EQ(r.timeHhmm, QStringLiteral("09:05"));
    // Names and places typed in capitals are logged with a capital only at the start of each word.
    EXPECT_EQ(r.name, QStringLiteral("Joe"));
    EXPECT_EQ(r.qth, QStringLiteral("New York"));
    EXPECT_EQ(r.rstSent, QStringLiteral("579"));
    EXPECT_EQ(r.rstReceived, QStringLiteral("599"));
    // With split on, transmit uses the other frequency: 14085000 − 2125 = 14082875.
    WritableRig(g).bSplitOn = true;
    EXPECT_EQ(ModemContactRequest(g, contact).txFrequencyHz, QStringLiteral("14082875"));

    EXPECT_EQ(LogModemContact(g, contact, {}, QStringLiteral("RTTY")), CallTooShort)
        << "no logbook writer: nothing stored, and said so";
    QString logged;
    // With a writer given, its return value is passed back to the caller, and the request it
    // receives already carries the call and the mode.
    EXPECT_EQ(LogModemContact(
                  g, contact,
                  [&](LogRecordRequest &req) {
                      logged = req.call + QLatin1Char(' ') + req.mode;
                      return qint32(LogRecordStored);
                  },
                  QStringLiteral("RTTY")),
              LogRecordStored);
    EXPECT_EQ(logged, QStringLiteral("QB2XY RTTY"));
}

TEST(ModemFrame, SendFileReadsTextAndRefusesTheRest)
{
    TempFolder home;
    // The file is closed when f goes out of scope, so its bytes are on disk before ReadSendFile
    // opens the path.
    const auto write = [&](const char *name, const QByteArray &bytes) {
        QFile f(home.file(QString::fromLatin1(name)));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
        return f.fileName();
    };
    // The byte E9 alone before a line end is not valid UTF-8, so it shows the single-byte reading;
    // the CR LF must come through unchanged.
    const SendFileText text = ReadSendFile(write("brag.txt", "RIG 100W caf\xe9\r\n"));
    EXPECT_TRUE(text.problem.isEmpty());
    EXPECT_EQ(text.text, QStringLiteral("RIG 100W caf\u00e9\r\n")) << "Windows-1252";

    // A missing file and a folder can't be read and are not marked binary; a file with zero bytes
    // or one byte over the limit is. The messages name the file without its path.
    const struct
    {
        QString path;
        QString problem;
        bool binary;
    } rows[] = {
        {home.file(QStringLiteral("gone.txt")), QStringLiteral("Cannot read gone.txt"), false},
        {home.path(), QStringLiteral("Cannot read ") + QFileInfo(home.path()).fileName(), false},
        {write("zero.bin", QByteArray("MZ\0\0", 4)), QStringLiteral("Not a text file: zero.bin"),
         true},
        {write("big.txt", QByteArray(LargestSendFile + 1, 'a')),
         QStringLiteral("Not a text file: big.txt"), true},
    };
    for (const auto &row : rows) {
        const SendFileText r = ReadSendFile(row.path);
        EXPECT_EQ(r.problem, row.problem) << row.path.toStdString();
        EXPECT_EQ(r.binary, row.binary) << row.path.toStdString();
        EXPECT_TRUE(r.text.isEmpty());
    }
    // Exactly LargestSendFile bytes pass, so the limit is inclusive.
    EXPECT_TRUE(ReadSendFile(write("full.txt", QByteArray(LargestSendFile, 'a'))).problem.isEmpty())
        << "the largest file still goes";
}

TEST(FldigiRequestQueue, TextQueuedMeanwhileGoesInOneBatchAndDroppedRepliesAreIgnored)
{
    XmlRpcPeer peer;
    peer.faultUnknown = false;
    peer.values[QStringLiteral("fldigi.name")] = "fldigi";
    // The queue takes two functions: one supplies the endpoint, the other turns waiting text into
    // the requests that send it.
    FldigiRequestQueue queue(
        [&] { return FldigiEndpoint(QStringLiteral("127.0.0.1"), peer.serverPort(), 2000); },
        [](const QByteArray &text) {
            return QList<QByteArray>{
                FldigiRequest(QStringLiteral("text.add_tx"), QString::fromLatin1(text))};
        });
    QStringList answers;
    // The handler gets the replies as a list; value(0) gives an empty array if there is none, and
    // an unreadable reply is recorded as "?".
    queue.enqueue({FldigiRequest(QStringLiteral("fldigi.name"))}, [&](const QList<QByteArray> &r) {
        answers << ReadFldigiReply(r.value(0)).value_or(QStringLiteral("?"));
    });
    // Queued before the test lets the event loop run again, while the name request is still ahead
    // of them, so the three pieces join into one text.add_tx call in their order.
    queue.enqueueText("CQ ");
    queue.enqueueText("DE ");
    queue.enqueueText("QA1BC");
    ASSERT_TRUE(QTest::qWaitFor([&] { return queue.idle(); }, 10000));
    EXPECT_EQ(answers, QStringList{QStringLiteral("fldigi")});
    const auto texts = peer.callsOf(QStringLiteral("text.add_tx"));
    ASSERT_EQ(texts.size(), 1);
    EXPECT_EQ(texts[0].params, QStringList{QStringLiteral("CQ DE QA1BC")});

    queue.enqueue({FldigiRequest(QStringLiteral("fldigi.name"))},
                  [&](const QList<QByteArray> &) { answers << QStringLiteral("late"); });
    queue.enqueue({FldigiRequest(QStringLiteral("main.tx"))});
    // Dropping discards the waiting main.tx and the handler of the request before it. The queue
    // must still become idle afterwards, or later requests would never go out.
    queue.drop();
    ASSERT_TRUE(QTest::qWaitFor([&] { return queue.idle(); }, 10000));
    EXPECT_EQ(answers.size(), 1) << "the reply on its way when dropped is not handled";
    EXPECT_TRUE(peer.callsOf(QStringLiteral("main.tx")).isEmpty()) << "what waited is gone";
}

} // namespace
} // namespace velorin::modes
