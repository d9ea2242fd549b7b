#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <QToolTip>
#include <limits>
#include <optional>
#include <vector>

#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/core/settingsstore.h"
#include "main/core/widgets/heldkeys.h"
#include "main/logbook/createlogrecord.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/tests/dbtestutil.h"
#include "main/mainwindow/fldigi/fldigixmlrpc.h"
#include "main/modes/digital/colorsandfonts.h"
#include "main/modes/digital/mmttylink.h"
#include "main/modes/digital/modemframe.h"
#include "main/modes/digital/modemmacrostore.h"
#include "main/modes/digital/tests/modemkeyrows.h"
#include "main/modes/digital/tests/modemtyping.h"
#include "main/modes/digital/tests/modemwindowhome.h"
#include "main/modes/rtty/rttydisplays.h"
#include "main/modes/rtty/rttywindow.h"
#include "testsupport/composedcharacter.h"
#include "testsupport/dialogescape.h"
#include "testsupport/escapemenu.h"
#include "testsupport/heldkey.h"
#include "testsupport/modalanswer.h"
#include "testsupport/realfldigi.h"
#include "testsupport/refusedport.h"
#include "testsupport/tempfolder.h"
#include "testsupport/unwritablefile.h"
#include "testsupport/waitfor.h"
#include "testsupport/xmlrpcpeer.h"

namespace velorin::modes::rtty {
namespace {

using velorin::modes::testing::TestModemLinks;
using velorin::testing::TempFolder;

// The RTTY window on a recording fldigi, with a real logbook behind the
// contact writer.
struct RttyWindowOnPeer : modes::testing::ModemWindowHome
{
    std::unique_ptr<Form400> w;
    QStringList messages;
    QString lookedUpName = QStringLiteral("not found"), lookedUpQth = QStringLiteral("not found");
    // Held, the callbook answers when the test says so.
    bool holdLookUps = false;
    QStringList heldLookUps;
    std::vector<std::function<void(const QString &, const QString &)>> heldAnswers;

    // fldigi's port; the recording peer's when none is given.
    // `starter` starts fldigi when it does not answer; without one a real
    // fldigi is started by the test and the window waits for it.
    explicit RttyWindowOnPeer(int fldigiPort = 0,
                              std::function<void(std::function<void(bool)>)> starter = {})
    {
        TestModemLinks l = links(fldigiPort);
        l.on.startEngine =
            starter ? std::move(starter)
                    : [fldigiPort](std::function<void(bool)> done) { done(fldigiPort != 0); };
        l.on.message = [this](const QString &t) { messages << t; };
        l.on.createLogRecord = [store = l.on.createLogRecord](LogRecordRequest &r) {
            const qint32 stage = store(r);
            EXPECT_EQ(stage, LogRecordStored);
            return stage;
        };
        l.on.lookUp = [this](const QString &call,
                             std::function<void(const QString &, const QString &)> d) {
            if (!holdLookUps) {
                d(lookedUpName, lookedUpQth);
                return;
            }
            heldLookUps << call;
            heldAnswers.push_back(std::move(d));
        };
        m_links = l;
        open();
    }

    // Opens the window (again, once closed), as the program's opener does.
    void open()
    {
        w = std::make_unique<Form400>(g, std::make_unique<TestModemLinks>(m_links));
        w->resize(900, 600);
        w->show();
    }
    TestModemLinks m_links;

    ModemMacroStore store() const { return ModemMacroStore(ModemEngine::Rtty, w->sMMTTYPath); }

    bool settled()
    {
        return QTest::qWaitFor([this] { return w->link().idle(); }, 10000);
    }
    // The window's waits before handing on more (the second before a
    // return to receive) have run out.
    bool waitsRunOut()
    {
        return QTest::qWaitFor(
            [this] {
                for (QTimer *t : w->findChildren<QTimer *>(Qt::FindDirectChildrenOnly))
                    if (t->isSingleShot() && t->isActive())
                        return false;
                return true;
            },
            30000);
    }
    bool linked()
    {
        return QTest::qWaitFor([this] { return w->link().state() == MmttyLink::State::Linked; },
                               10000) &&
               settled();
    }
    template <typename T> T *child(const char *name) const
    {
        return modes::testing::ChildOf<T>(*w, name);
    }
    // The menu of a received word, opened by a right click on it; null
    // when it did not open.
    QMenu *openWordMenu(const QString &word)
    {
        auto *menu = w->findChild<QMenu *>(QStringLiteral("Popup1089"));
        if (!menu || !modes::testing::RightClickWord(*child<QTextEdit>("Text"), word) ||
            !QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000))
            return nullptr;
        return menu;
    }
    // Characters as the engine reports them, one by one.
    void receive(const QByteArray &text)
    {
        for (const char c : text) {
            w->link().incomingChar = c;
            w->CheckIncomingChar();
        }
    }
    void sendMacro(int macro, const QString &text)
    {
        EXPECT_TRUE(store().setText(macro, text));
        peer.calls.clear();
        w->lMacro = macro;
        w->SendMacro();
    }
};

// Whether a panel of the window's status bar shows `text`.
bool PanelSays(const QStatusBar &status, const QString &text)
{
    for (const QLabel *l : status.findChildren<QLabel *>())
        if (l->text() == text)
            return true;
    return false;
}

TEST(RttyWindow, OpeningSelectsRttyAndMarksTheWindowOpen)
{
    RttyWindowOnPeer f;
    ASSERT_TRUE(f.linked());
    const auto selected = f.peer.callsOf(QStringLiteral("modem.set_by_name"));
    ASSERT_EQ(selected.size(), 1);
    EXPECT_EQ(selected[0].params, QStringList{QStringLiteral("RTTY")});
    EXPECT_EQ(f.g.DigitalMode->openWindow(), 1);
    EXPECT_EQ(f.g.Rig().iModemWindow, 1);
    EXPECT_EQ(f.w->sMMTTYPath, f.g.DataPath + QStringLiteral("/MMTTY/"))
        << "no engine program: the data folder's MMTTY";
    EXPECT_EQ(f.child<QGroupBox>("GroupBox1")->title(), QStringLiteral("Macros (S = Shift))"));
    // Activated, the window holds the keyboard and takes over the tuning.
    QWidget other;
    other.show();
    other.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
    EXPECT_FALSE(f.g.DigitalMode->windowActive());
    WritableRig(f.g).bModemTuning = false;
    f.w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.w.get()));
    EXPECT_TRUE(f.g.DigitalMode->windowActive());
    EXPECT_TRUE(f.g.Rig().bModemTuning);

    // Told to unload by the station settings: it closes on its next tick.
    f.w->setProperty("bUnloadMe", true);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !f.w->isVisible(); }, 5000));
    EXPECT_EQ(f.g.DigitalMode->openWindow(), 0);
    EXPECT_EQ(f.g.Rig().iModemWindow, 0);
}

TEST(RttyWindow, AMacroGoesOutExpandedInCapitalsAndKeys)
{
    RttyWindowOnPeer f;
    ASSERT_TRUE(f.linked());
    f.sendMacro(1, QStringLiteral("cq de %m %m k #"));
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(f.handed(), QByteArray("CQ DE QA1BC QA1BC K ")) << "'#' keys, it is no text";
    EXPECT_EQ(f.peer.callsOf(QStringLiteral("main.tx")).size(), 1);
    EXPECT_EQ(f.child<QTextEdit>("Text1")->toPlainText(), QStringLiteral("CQ DE QA1BC QA1BC K "));

    // "%M" is no keyword; a line break goes as one new line.
    f.sendMacro(2, QStringLiteral("%M\r\nTU"));
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(f.handed(), QByteArray("%M\nTU"));
    EXPECT_TRUE(f.peer.callsOf(QStringLiteral("main.tx")).isEmpty());

    // T&X still down: "#" shows the request and asks fldigi for nothing.
    auto *tx = f.child<QPushButton>("Btn1Tx");
    tx->setText(QStringLiteral("T&X"));
    ASSERT_TRUE(tx->isChecked());
    f.sendMacro(3, QStringLiteral("# tu"));
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(f.handed(), QByteArray(" TU"));
    EXPECT_TRUE(f.peer.callsOf(QStringLiteral("main.tx")).isEmpty());
    EXPECT_EQ(tx->text(), QStringLiteral("Req"));
}

// Alt+X held down asks for transmit once: its repeats, still coming when
// the engine has gone over to transmit, do not ask for receive (the radio
// let go).
TEST(RttyWindow, AHeldAltXAsksForTransmitOnce)
{
    const velorin::HeldKeyGuard heldKeys; // as the program runs
    RttyWindowOnPeer f;
    ASSERT_TRUE(f.linked());
    f.pttCalls.clear();
    auto *tx = f.child<QPushButton>("Btn1Tx");
    auto *text1 = f.child<QTextEdit>("Text1");
    QApplication::setActiveWindow(f.w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.w.get()));
    text1->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([text1] { return QApplication::focusWidget() == text1; }));
    QTest::simulateEvent(text1, true, Qt::Key_X, Qt::AltModifier, QString(), false);
    ASSERT_TRUE(QTest::qWaitFor([&f] { return !f.pttCalls.isEmpty(); }));
    ASSERT_FALSE(tx->isDown());
    // The engine goes over to transmit while the key is still down: the
    // caption is "T&X" again.
    f.w->link().transmitState = 1;
    f.w->CheckPTT();
    ASSERT_EQ(tx->text(), QStringLiteral("T&X"));
    for (int i = 0; i < 3; ++i) {
        velorin::testing::RepeatHeldKey(text1, Qt::Key_X, Qt::AltModifier);
        EXPECT_FALSE(tx->isDown()); // a click starts with the button down
    }
    QTest::simulateEvent(text1, false, Qt::Key_X, Qt::AltModifier, QString(), false);
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(f.pttCalls, (QStringList{QStringLiteral("on"), QStringLiteral("on")}));
    EXPECT_EQ(tx->text(), QStringLiteral("T&X"));
    EXPECT_TRUE(tx->isChecked());
    EXPECT_TRUE(text1->toPlainText().isEmpty());
}

TEST(RttyWindow, TypedTextGoesOutInCapitalsAsItIsTyped)
{
    RttyWindowOnPeer f;
    ASSERT_TRUE(f.linked());
    f.peer.calls.clear();
    auto *tx = f.child<QTextEdit>("Text1");
    tx->setFocus();
    QTest::keyClicks(tx, QStringLiteral("cq de"));
    QTest::keyClick(tx, Qt::Key_Return);
    QTest::keyClicks(tx, QStringLiteral("qa1bc"));
    // A composed character and a tab go out as they show.
    velorin::testing::ComposeCharacter(tx, u'\'');
    QTest::keyClick(tx, Qt::Key_Tab);
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(tx->toPlainText(), QStringLiteral("CQ DE\nQA1BC'\t"));
    EXPECT_EQ(f.handed(), QByteArray("CQ DE\nQA1BC'\t"));
}

TEST(RttyWindow, BackspaceTakesBackOnlyWhatFldigiStillHolds)
{
    RttyWindowOnPeer f;
    ASSERT_TRUE(f.linked());
    auto *tx = f.child<QTextEdit>("Text1");
    tx->setFocus();
    // Nothing waits at fldigi: the text stays and nothing goes out.
    tx->setPlainText(QStringLiteral("CQ"));
    f.peer.calls.clear();
    QTest::keyClick(tx, Qt::Key_Backspace);
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(tx->toPlainText(), QStringLiteral("CQ"));
    EXPECT_EQ(f.handed(), QByteArray());
    // Typed and not yet echoed: the last character goes, and so does a
    // backspace to fldigi.
    QTest::keyClicks(tx, QStringLiteral("de"));
    auto *status = f.child<QStatusBar>("StatusBar1");
    ASSERT_TRUE(
        QTest::qWaitFor([status] { return PanelSays(*status, QStringLiteral("2")); }, 5000));
    QTest::keyClick(tx, Qt::Key_Backspace);
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(tx->toPlainText(), QStringLiteral("CQD"));
    EXPECT_EQ(f.handed(), QByteArray("DE\b"));
}

TEST(RttyWindow, KeysWithAltOrControlTypeNothingOnTheAir)
{
    RttyWindowOnPeer f;
    ASSERT_TRUE(f.linked());
    f.peer.calls.clear();
    auto *tx = f.child<QTextEdit>("Text1");
    modes::testing::TypeAroundAltKeys(tx, true);
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(tx->toPlainText(), QStringLiteral("CQ DE"));
    EXPECT_EQ(f.handed(), QByteArray("CQ DE"));
}

TEST(RttyWindow, TypingLandsAtTheEndWhereverTheCaretWas)
{
    RttyWindowOnPeer f;
    ASSERT_TRUE(f.linked());
    f.peer.calls.clear();
    auto *tx = f.child<QTextEdit>("Text1");
    modes::testing::TypeAfterMovingTheCaretHome(tx);
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(tx->toPlainText(), QStringLiteral("CQX\n"));
    EXPECT_EQ(f.handed(), QByteArray("CQX\n"));
}

TEST(RttyWindow, FunctionKeysSendTheirMacros)
{
    RttyWindowOnPeer f;
    ASSERT_TRUE(f.linked());
    ASSERT_TRUE(f.store().setText(1, QStringLiteral("one ")));
    ASSERT_TRUE(f.store().setText(8, QStringLiteral("eight ")));
    ASSERT_TRUE(f.store().setText(9, QStringLiteral("nine ")));
    ASSERT_TRUE(f.store().setText(16, QStringLiteral("sixteen")));
    f.peer.calls.clear();
    auto *tx = f.child<QTextEdit>("Text1");
    tx->setFocus();
    QTest::keyClick(tx, Qt::Key_F2);
    QTest::keyClick(tx, Qt::Key_F9);
    QTest::keyClick(tx, Qt::Key_F2, Qt::ShiftModifier);
    QTest::keyClick(tx, Qt::Key_F9, Qt::ShiftModifier);
    ASSERT_TRUE(f.settled());
    // The blanks at a macro's end go out with it.
    EXPECT_EQ(f.handed(), QByteArray("ONE EIGHT NINE SIXTEEN"));
    EXPECT_EQ(f.w->lMacro, 16);

    // A held key sends its macro once, whatever the repeats.
    f.peer.calls.clear();
    velorin::testing::HoldKey(tx, Qt::Key_F2, Qt::NoModifier, 3);
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(f.handed(), QByteArray("ONE "));
    EXPECT_EQ(tx->toPlainText().count(QStringLiteral("ONE")), 2);
}

// Macros go out in the order pressed: one waiting for the callbook keeps
// the one pressed after it behind it, on the air and in the pane.
TEST(RttyWindow, MacrosGoOutInTheOrderPressedWhileTheCallbookAnswers)
{
    RttyWindowOnPeer f;
    ASSERT_TRUE(f.linked());
    ASSERT_TRUE(f.store().setText(1, QStringLiteral("TNX %n ")));
    ASSERT_TRUE(f.store().setText(2, QStringLiteral("BK")));
    f.holdLookUps = true;
    f.peer.calls.clear();
    auto *tx = f.child<QTextEdit>("Text1");
    tx->setFocus();
    QTest::keyClick(tx, Qt::Key_F2);
    QTest::keyClick(tx, Qt::Key_F3);
    ASSERT_TRUE(f.settled());
    ASSERT_EQ(f.heldAnswers.size(), 1u);
    EXPECT_EQ(f.handed(), QByteArray());
    f.heldAnswers.front()(QStringLiteral("Ann"), QStringLiteral("Paris"));
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(f.handed(), QByteArray("TNX ANN BK"));
    EXPECT_EQ(tx->toPlainText(), QStringLiteral("TNX ANN BK"));
}

// A function key whose macro is not set sends nothing and, as after any
// macro, leaves the keyboard in the transmit pane.
TEST(RttyWindow, AMacroNotSetSendsNothingAndGivesTheFocusBack)
{
    RttyWindowOnPeer f;
    ASSERT_TRUE(f.linked());
    auto *name = f.child<QLineEdit>("FlatEdit1");
    name->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == name; }, 2000));
    f.peer.calls.clear();
    QTest::keyClick(name, Qt::Key_F6);
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(f.w->lMacro, 5);
    EXPECT_TRUE(f.handed().isEmpty());
    EXPECT_EQ(QApplication::focusWidget(), f.child<QTextEdit>("Text1"));
}

// "\\" asks fldigi back to receive once the text before it has gone out.
// In receive there is nothing to return from: no mark is left in fldigi's
// text, where it would end the next transmission before the text after it.
TEST(RttyWindow, BackslashWaitsThenAsksForReceive)
{
    const struct
    {
        const char *macro;
        QByteArray handed;
    } cases[] = {{"#TU SK \\", "TU SK ^r"}, {"TU SK \\", "TU SK "}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.macro);
        RttyWindowOnPeer f;
        ASSERT_TRUE(f.linked());
        f.sendMacro(3, QString::fromLatin1(c.macro));
        ASSERT_TRUE(f.waitsRunOut());
        ASSERT_TRUE(f.settled());
        EXPECT_EQ(f.handed(), c.handed);
        EXPECT_TRUE(f.child<QTextEdit>("Text1")->toPlainText().endsWith(QStringLiteral("\\")))
            << "the echo shows the mark";
    }
    // Typed in receive, then the next text: nothing ahead of that text.
    RttyWindowOnPeer f;
    ASSERT_TRUE(f.linked());
    auto *tx = f.child<QTextEdit>("Text1");
    tx->setFocus();
    QTest::keyClicks(tx, QStringLiteral("\\"));
    ASSERT_TRUE(f.waitsRunOut());
    QTest::keyClicks(tx, QStringLiteral("test"));
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(f.handed(), QByteArray("TEST"));
}

// "^" waits on the air: the text after it is handed to fldigi a second
// after what came before it has gone out.
TEST(RttyWindow, CaretWaitsBeforeTheRestOfTheMacro)
{
    RttyWindowOnPeer f;
    ASSERT_TRUE(f.linked());
    f.sendMacro(4, QStringLiteral("ry^de %m"));
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(f.handed(), QByteArray("RY"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.handed() == "RYDE QA1BC"; }, 10000))
        << f.handed().constData();
}

// TXOFF and Clear All cut the transmission off: the rest of a macro that
// waits in the window ("^" on the air, "\" before receive) is dropped with
// what fldigi holds, and comes out neither now nor at the next transmission.
TEST(RttyWindow, ReceiveAtOnceDropsTheRestOfAWaitingMacro)
{
    const struct
    {
        const char *button;
        const char *macro;
        QByteArray before;
    } cases[] = {{"Btn1TxOff", "ry^de %m", "RY"},
                 {"Btn1ClearAll", "ry^de %m", "RY"},
                 {"Btn1TxOff", "tu sk \\ de %m", "TU SK "},
                 {"Btn1ClearAll", "tu sk \\ de %m", "TU SK "}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.button) + " " + c.macro);
        RttyWindowOnPeer f;
        ASSERT_TRUE(f.linked());
        ASSERT_TRUE(f.store().setText(4, QString::fromLatin1(c.macro)));
        f.peer.calls.clear();
        QTest::mouseClick(f.child<QPushButton>("Btn1M4"), Qt::LeftButton);
        ASSERT_TRUE(f.settled());
        ASSERT_EQ(f.handed(), c.before);
        QTest::mouseClick(f.child<QPushButton>(c.button), Qt::LeftButton);
        ASSERT_TRUE(f.waitsRunOut());
        ASSERT_TRUE(f.settled());
        EXPECT_EQ(f.handed(), c.before) << "nothing after the cut-off";
        EXPECT_EQ(f.pttCalls.value(f.pttCalls.size() - 1), QStringLiteral("off"));
    }
}

// OK in Colors and Fonts applies the looks; the switches the operator set in
// this session stay as the buttons show them and as fldigi has them.
TEST(RttyWindow, ColoursAndFontsOkKeepsTheSessionsSwitches)
{
    RttyWindowOnPeer f;
    ASSERT_TRUE(f.linked());
    QTest::mouseClick(f.child<QPushButton>("Btn1AFC"), Qt::LeftButton);
    ASSERT_TRUE(f.settled());
    const qint32 before = f.w->switchWord();
    ASSERT_NE(before & MmttySwitch::Afc, 0);
    QAction *colours = nullptr;
    for (QAction *a : f.w->findChildren<QAction *>())
        if (a->property("commandId").toInt() == 1070)
            colours = a;
    ASSERT_TRUE(colours);
    {
        const velorin::testing::ModalAnswer<Form103> answer([](Form103 &d) {
            QTest::mouseClick(modes::testing::ChildOf<QPushButton>(d, "PushButton2"),
                              Qt::LeftButton);
        });
        colours->trigger();
        ASSERT_TRUE(answer.answered());
    }
    EXPECT_EQ(f.w->switchWord(), before);
    EXPECT_TRUE(f.child<QPushButton>("Btn1AFC")->isChecked());
    // The next switch changes only its own bit at fldigi.
    f.peer.calls.clear();
    QTest::mouseClick(f.child<QPushButton>("Btn1SQ"), Qt::LeftButton);
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(f.w->switchWord(), before | MmttySwitch::Squelch);
    EXPECT_TRUE(f.peer.callsOf(QStringLiteral("main.set_afc")).isEmpty());
}

TEST(RttyWindow, ValuesFromTheAirOrTheCallbookNeverAct)
{
    RttyWindowOnPeer f;
    ASSERT_TRUE(f.linked());
    // A name box filled from received text, a QTH from the callbook.
    f.child<QLineEdit>("FlatEdit1")->setText(QStringLiteral("JOE # %l \\"));
    f.lookedUpQth = QStringLiteral("boston^r");
    f.sendMacro(4, QStringLiteral("NAME %n QTH %q K"));
    ASSERT_TRUE(f.settled());
    ASSERT_TRUE(f.waitsRunOut()); // past a receive wait, were one started
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(f.handed(), QByteArray("NAME JOE  %L \\ QTH BOSTONR K"))
        << "'#' is fldigi's no text; '\\' of a value is plain text";
    EXPECT_TRUE(f.peer.callsOf(QStringLiteral("main.tx")).isEmpty());
    EXPECT_FALSE(f.handed().contains("^")) << "no receive, no fldigi stop";
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("v"));
    db.setDatabaseName(f.logbook);
    ASSERT_TRUE(db.open());
    QSqlQuery q(QStringLiteral("SELECT COUNT(*) FROM MainLog"), db);
    ASSERT_TRUE(q.next());
    EXPECT_EQ(q.value(0).toInt(), 0) << "'%l' in a value logs nothing";
    q = QSqlQuery();
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("v"));
}

TEST(RttyWindow, OnlyALowerCaseLOfTheMacroLogs)
{
    RttyWindowOnPeer f;
    f.tuneForContact(2125, 1408000, 1408500);
    ASSERT_TRUE(f.linked());
    const auto rows = [&f] {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("l"));
        db.setDatabaseName(f.logbook);
        int n = -1;
        if (db.open()) {
            QSqlQuery q(QStringLiteral("SELECT COUNT(*) FROM MainLog"), db);
            if (q.next())
                n = q.value(0).toInt();
        }
        db = QSqlDatabase();
        QSqlDatabase::removeDatabase(QStringLiteral("l"));
        return n;
    };
    f.sendMacro(5, QStringLiteral("tu %L"));
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(rows(), 0);
    f.sendMacro(5, QStringLiteral("tu %l"));
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(rows(), 1);
}

TEST(RttyWindow, ALookUpThatFailsSendsNothingOnTheAir)
{
    RttyWindowOnPeer f; // the callbook answers "not found"
    ASSERT_TRUE(f.linked());
    f.sendMacro(4, QStringLiteral("TU %n FROM %q 73"));
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(f.handed(), QByteArray("TU  FROM  73"));
    EXPECT_EQ(f.child<QTextEdit>("Text1")->toPlainText(), QStringLiteral("TU  FROM  73"));
    // The Look Up button still tells the operator.
    f.child<QPushButton>("PushButton3")->click();
    EXPECT_EQ(f.child<QLineEdit>("FlatEdit1")->text(), QStringLiteral("NOT FOUND"));
}

// The callbook answers Look Up later: an answer for a call that is no
// longer the focus call fills nothing, so the next contact is not logged
// with the last station's name and QTH; nor does it fill a box typed in
// meanwhile.
TEST(RttyWindow, ALateLookUpAnswerForAnotherCallFillsNothing)
{
    RttyWindowOnPeer f;
    f.holdLookUps = true;
    f.g.focus().setCall(QStringLiteral("QB2XY"));
    auto *name = f.child<QLineEdit>("FlatEdit1");
    auto *qth = f.child<QLineEdit>("FlatEdit2");
    QPushButton *lookUp = f.child<QPushButton>("PushButton3");
    ASSERT_TRUE(name && qth && lookUp);
    QTest::mouseClick(lookUp, Qt::LeftButton);
    ASSERT_EQ(f.heldLookUps, QStringList{QStringLiteral("QB2XY")});
    f.g.focus().setCall(QStringLiteral("QC3ZZ"));
    f.heldAnswers.front()(QStringLiteral("joe"), QStringLiteral("boston"));
    EXPECT_EQ(name->text(), QString());
    EXPECT_EQ(qth->text(), QString());
    // The answer for the call still in focus fills both boxes.
    QTest::mouseClick(lookUp, Qt::LeftButton);
    ASSERT_EQ(f.heldAnswers.size(), 2u);
    f.heldAnswers.back()(QStringLiteral("ann"), QStringLiteral("paris"));
    EXPECT_EQ(name->text(), QStringLiteral("ANN"));
    EXPECT_EQ(qth->text(), QStringLiteral("PARIS"));
    // A name the operator types while the callbook answers stays.
    QTest::mouseClick(lookUp, Qt::LeftButton);
    ASSERT_EQ(f.heldAnswers.size(), 3u);
    QTest::mouseClick(name, Qt::LeftButton);
    QTest::keyClicks(name, QStringLiteral("IE"));
    f.heldAnswers.back()(QStringLiteral("robert"), QStringLiteral("rome"));
    EXPECT_EQ(name->text(), QStringLiteral("ANNIE"));
    EXPECT_EQ(qth->text(), QStringLiteral("ROME"));
}

TEST(RttyWindow, LogWritesTheMainLogRowLessTheOffset)
{
    RttyWindowOnPeer f;
    f.tuneForContact(2125, 1408000, 1408500); // 14.080 MHz in 10 Hz
    f.child<QLineEdit>("FlatEdit2")->setText(QStringLiteral("NEW YORK"));
    f.child<QLineEdit>("FlatEdit1")->setText(QStringLiteral("JOE"));
    f.child<QComboBox>("ComboBox3")->setEditText(QStringLiteral("579"));
    QPushButton *log = f.child<QPushButton>("PushButton4");
    ASSERT_TRUE(log);
    WritableRig(f.g).bSplitOn = false;
    log->click();
    WritableRig(f.g).bSplitOn = true;
    log->click();

    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("r"));
    db.setDatabaseName(f.logbook);
    ASSERT_TRUE(db.open());
    {
        QSqlQuery q(QStringLiteral("SELECT call, tx_frequency, rx_frequency, mode, his_rst, "
                                   "his_name, qth FROM MainLog ORDER BY tx_frequency"),
                    db);
        ASSERT_TRUE(q.next()) << "split off";
        EXPECT_EQ(q.value(0).toString(), QStringLiteral("QB2XY"));
        EXPECT_EQ(q.value(1).toLongLong(), 1407787) << "10 Hz units";
        EXPECT_EQ(q.value(2).toLongLong(), 1407787);
        EXPECT_EQ(q.value(3).toString(), QStringLiteral("RTTY"));
        EXPECT_EQ(q.value(4).toString(), QStringLiteral("579"));
        EXPECT_EQ(q.value(5).toString(), QStringLiteral("Joe"));
        EXPECT_EQ(q.value(6).toString(), QStringLiteral("New York"));
        ASSERT_TRUE(q.next()) << "split on";
        EXPECT_EQ(q.value(1).toLongLong(), 1408287);
        EXPECT_EQ(q.value(2).toLongLong(), 1407787);
        EXPECT_FALSE(q.next());
    }
    db.close();
    db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("r"));
}

// The reports are logged as typed, not as the listed report they begin.
TEST(RttyWindow, ReportsAreLoggedAsTyped)
{
    RttyWindowOnPeer f;
    f.tuneForContact(2125, 1408000, 1408500);
    ASSERT_TRUE(velorin::modes::testing::LogTypedReports(f.w.get(), "PushButton4"));
    EXPECT_EQ(velorin::modes::testing::LoggedReports(f.logbook), QStringList{"57 44"});
}

// Before a call is heard the grab box shows its name; Grab then takes nothing.
TEST(RttyWindow, TheGrabBoxShowsItsNameWithoutHoldingIt)
{
    RttyWindowOnPeer f;
    auto *grab = f.child<QComboBox>("ComboBox1");
    EXPECT_EQ(grab->lineEdit()->placeholderText(), QStringLiteral("Grab List"));
    EXPECT_TRUE(grab->currentText().isEmpty());
    f.g.focus().choose(QStringLiteral("W1AW"));
    f.child<QPushButton>("PushButton1")->click();
    EXPECT_EQ(f.g.focus().call(), QStringLiteral("W1AW"));
}

// Grab takes the call typed into the grab box, not a heard call it begins.
TEST(RttyWindow, GrabTakesTheCallAsTyped)
{
    RttyWindowOnPeer f;
    f.receive("DE QC3ABC QC3ABC \r\n");
    auto *grab = f.child<QComboBox>("ComboBox1");
    ASSERT_TRUE(QTest::qWaitFor([grab] { return grab->findText("QC3ABC") >= 0; }, 5000));
    ASSERT_TRUE(velorin::modes::testing::TypeInto(f.w.get(), "ComboBox1", "QC3AB"));
    f.child<QPushButton>("PushButton1")->click();
    EXPECT_EQ(f.g.focus().call(), QStringLiteral("QC3AB"));
}

TEST(RttyWindow, LogSaysWhatWasStoredAndAsksBeforeTheSameContactAgain)
{
    RttyWindowOnPeer f;
    f.tuneForContact(2125, 1408000, 1408500);
    WritableRig(f.g).bSplitOn = false;
    QPushButton *log = f.child<QPushButton>("PushButton4");
    auto *status = f.child<QStatusBar>("StatusBar1");
    const auto said = [status](const QString &text) { return PanelSays(*status, text); };
    const auto rows = [&f] {
        return velorin::testing::Column(f.logbook, QStringLiteral("SELECT call FROM MainLog"));
    };
    log->click();
    EXPECT_TRUE(said(QStringLiteral("Logged QB2XY 14077.87 RTTY 09:05")));
    // The transmit-buffer count and the link stay in sight.
    EXPECT_TRUE(status->currentMessage().isEmpty()) << status->currentMessage().toStdString();
    for (QLabel *l : status->findChildren<QLabel *>())
        EXPECT_FALSE(l->isHidden()) << l->text().toStdString();
    EXPECT_TRUE(f.questions.isEmpty());
    log->click(); // declined
    EXPECT_EQ(f.questions, QStringList{QStringLiteral(
                               "QB2XY 14077.87 RTTY 09:05 is logged already. Log it again?")});
    EXPECT_EQ(rows().size(), 1);
    EXPECT_TRUE(said(QStringLiteral("Not logged again: QB2XY 14077.87 RTTY 09:05")));
    f.answerYes = true;
    log->click();
    EXPECT_EQ(rows().size(), 2);
    // Another contact is not asked about.
    f.questions.clear();
    f.g.focus().setCall(QStringLiteral("QC3ZZ"));
    log->click();
    EXPECT_TRUE(f.questions.isEmpty());
    EXPECT_EQ(rows().size(), 3);
}

TEST(RttyWindow, TheContactRowShowsWholeCaptionsAndReports)
{
    RttyWindowOnPeer f;
    QWidget *previous = nullptr;
    for (const char *name : {"PushButton3", "Label1", "FlatEdit1", "Label2", "FlatEdit2", "Label3",
                             "ComboBox2", "Label4", "ComboBox3", "PushButton4"}) {
        SCOPED_TRACE(name);
        QWidget *w = f.child<QWidget>(name);
        ASSERT_TRUE(w);
        EXPECT_GE(w->width(), w->minimumSizeHint().width()) << "cut";
        if (previous) {
            EXPECT_GE(w->x(), previous->geometry().right()) << "over its neighbour";
        }
        previous = w;
    }
    auto *label = f.child<QLabel>("Label3");
    EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(QStringLiteral("My RST")));
    auto *report = f.child<QComboBox>("ComboBox2");
    EXPECT_GE(report->width(),
              report->fontMetrics().horizontalAdvance(QStringLiteral("599")) + report->height());
}

TEST(RttyWindow, SendFileSendsTextAndRefusesABinaryFile)
{
    RttyWindowOnPeer f;
    ASSERT_TRUE(f.linked());
    auto *status = f.child<QStatusBar>("StatusBar1");
    const auto said = [status](const QString &text) { return PanelSays(*status, text); };
    f.home.writeFile(QStringLiteral("photo.bin"), QByteArray("GIF89a\0\x01\x02", 9));
    f.chosenFile = f.home.file(QStringLiteral("photo.bin"));
    f.peer.calls.clear();
    f.w->SendTextFile();
    ASSERT_TRUE(f.settled());
    EXPECT_TRUE(said(QStringLiteral("Not a text file: photo.bin")));
    EXPECT_TRUE(f.handed().isEmpty());

    // Windows-1252 text with a line break and an accent.
    f.home.writeFile(QStringLiteral("brag.txt"), "de %m: caf\xE9\r\nrig 100w");
    f.chosenFile = f.home.file(QStringLiteral("brag.txt"));
    f.w->SendTextFile();
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(f.handed(), QByteArray("DE QA1BC: CAF\xC9\nRIG 100W"));
    EXPECT_FALSE(f.peer.callsOf(QStringLiteral("text.add_tx_bytes")).isEmpty());
    f.chosenFile = f.home.file(QStringLiteral("gone.txt"));
    f.w->SendTextFile();
    EXPECT_TRUE(said(QStringLiteral("Cannot read gone.txt")));
}

TEST(RttyWindow, ASentFileShowsAtTheCaretAndLeavesTheCaretAtTheEnd)
{
    RttyWindowOnPeer f;
    ASSERT_TRUE(f.linked());
    auto *tx = f.child<QTextEdit>("Text1");
    tx->setFocus();
    QTest::keyClicks(tx, QStringLiteral("cq"));
    QTest::keyClick(tx, Qt::Key_Home);
    f.home.writeFile(QStringLiteral("tu.txt"), "tu ");
    f.chosenFile = f.home.file(QStringLiteral("tu.txt"));
    const QList<QAction *> command = CommandActionsOf(*f.w, 1056);
    ASSERT_FALSE(command.isEmpty());
    command.first()->trigger();
    ASSERT_TRUE(f.settled());
    EXPECT_EQ(tx->toPlainText(), QStringLiteral("TU CQ"));
    EXPECT_EQ(tx->textCursor().position(), 5);
}

TEST(RttyWindow, PopupCommandsTakeTheSelectedReceivedWord)
{
    RttyWindowOnPeer f;
    auto *text = f.child<QTextEdit>("Text");
    f.receive("DE QC3AB NAME JOE QTH ROME 99 \r\n");
    const auto select = [&](const QString &word) {
        QTextCursor c = text->document()->find(word);
        ASSERT_FALSE(c.isNull()) << word.toStdString();
        text->setTextCursor(c);
    };
    auto *rst = f.child<QComboBox>("ComboBox2");
    struct Case
    {
        QString word;
        int id;
        std::function<QString()> result;
        QString expected;
    };
    const QList<Case> cases = {
        {"JOE", 1088, [&] { return f.child<QLineEdit>("FlatEdit1")->text(); }, "JOE"},
        {"ROME", 1090, [&] { return f.child<QLineEdit>("FlatEdit2")->text(); }, "ROME"},
        {"ROME", 1095, [&] { return f.child<QLineEdit>("FlatEdit2")->text(); }, "ROMEROME"},
        {"JOE", 1091, [&] { return f.w->comment(); }, "JOE"},
        {"99", 1094, [&] { return rst->currentText(); }, "59999"},
        {"QC3AB", 1092, [&] { return f.g.focus().call(); }, "QC3AB"},
        {"ROME", 1096, [] { return QApplication::clipboard()->text(); }, "ROME"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.id);
        select(c.word);
        f.w->runCommand(c.id, 1089);
        EXPECT_EQ(c.result(), c.expected);
    }
    rst->setEditText(QStringLiteral("5"));
    select(QStringLiteral("99"));
    f.w->runCommand(1094, 1089);
    EXPECT_EQ(rst->currentText(), QStringLiteral("599"));
}

// A received character and the echo of a sent one go in at the end with
// the caret there: the reader's selection ends.
TEST(RttyWindow, NewTextTakesTheCaretToTheEndAndEndsTheReadersSelection)
{
    for (const qint32 state : {0, 1}) {
        SCOPED_TRACE(state);
        RttyWindowOnPeer f;
        auto *text = f.child<QTextEdit>("Text");
        f.receive("DE QC3AB NAME JOE ");
        const QTextCursor joe = text->document()->find(QStringLiteral("JOE"));
        ASSERT_FALSE(joe.isNull());
        text->setTextCursor(joe);
        f.w->link().transmitState = state;
        f.receive("X");
        EXPECT_FALSE(text->textCursor().hasSelection());
        EXPECT_EQ(text->textCursor().position(), int(text->toPlainText().size()));
        EXPECT_TRUE(text->toPlainText().endsWith(QStringLiteral("JOE X")));
    }
}

// The menu of a word holds the received text while it is open, the word
// selected; the text follows once the menu closes.
TEST(RttyWindow, AWordsMenuHoldsTheTextUntilItCloses)
{
    RttyWindowOnPeer f;
    auto *text = f.child<QTextEdit>("Text");
    f.receive("NAME JOE QTH ");
    QMenu *menu = f.openWordMenu(QStringLiteral("JOE"));
    ASSERT_TRUE(menu);
    f.receive("ROME ");
    EXPECT_TRUE(f.w->paused());
    EXPECT_EQ(text->textCursor().selectedText(), QStringLiteral("JOE"));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("NAME JOE QTH "));
    QTest::keyClick(menu, Qt::Key_Escape);
    ASSERT_TRUE(QTest::qWaitFor([&f] { return !f.w->paused(); }, 5000));
    EXPECT_EQ(text->toPlainText(), QStringLiteral("NAME JOE QTH ROME "));
    EXPECT_EQ(text->textCursor().position(), int(text->toPlainText().size()));
}

// The operator's roads: a right click on a received word and a choice in
// the menu it opens; the Edit menu's Paste and the View menu's XY Scope.
TEST(RttyWindow, ThePopupOfAReceivedWordAndTheMenusRunTheirCommands)
{
    RttyWindowOnPeer f;
    ASSERT_TRUE(f.linked());
    auto *text = f.child<QTextEdit>("Text");
    f.receive("NAME JOE QTH ROME \r\n");
    QMenu *popup = f.openWordMenu(QStringLiteral("JOE"));
    ASSERT_TRUE(popup);
    QAction *name = nullptr;
    for (QAction *a : popup->actions())
        if (a->property("commandId").toInt() == 1088)
            name = a;
    ASSERT_TRUE(name);
    QTest::mouseClick(popup, Qt::LeftButton, {}, popup->actionGeometry(name).center());
    EXPECT_TRUE(QTest::qWaitFor([popup] { return !popup->isVisible(); }, 5000));
    EXPECT_EQ(f.child<QLineEdit>("FlatEdit1")->text(), QStringLiteral("JOE"));

    // Paste from the Edit menu.
    f.peer.calls.clear();
    QApplication::clipboard()->setText(QStringLiteral("tu 73"));
    auto *bar = f.w->findChild<QMenuBar *>(QStringLiteral("CommandBars1"));
    ASSERT_TRUE(bar);
    const auto choose = [&](const QString &menuTitle, int id) {
        QMenu *menu = nullptr;
        for (QAction *a : bar->actions())
            if (a->menu() && a->text().remove(QLatin1Char('&')) == menuTitle)
                menu = a->menu();
        ASSERT_TRUE(menu) << menuTitle.toStdString();
        bar->setActiveAction(menu->menuAction());
        ASSERT_TRUE(QTest::qWaitFor([menu] { return menu->isVisible(); }, 5000));
        QAction *item = nullptr;
        for (QAction *a : menu->actions())
            if (a->property("commandId").toInt() == id)
                item = a;
        ASSERT_TRUE(item);
        QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
        EXPECT_TRUE(QTest::qWaitFor([menu] { return !menu->isVisible(); }, 5000));
    };
    choose(QStringLiteral("Edit"), 1064);
    EXPECT_TRUE(f.child<QTextEdit>("Text1")->toPlainText().endsWith(QStringLiteral("TU 73")));
    ASSERT_TRUE(f.settled());
    EXPECT_TRUE(f.handed().isEmpty()) << "pasted, not sent";

    const bool scope = f.w->xyScope();
    choose(QStringLiteral("View"), 1051);
    EXPECT_NE(f.w->xyScope(), scope);
}

TEST(RttyWindow, PasteInCapitalsScopeTwiceAndHandOver)
{
    RttyWindowOnPeer f;
    ASSERT_TRUE(f.linked());
    f.peer.calls.clear();
    QApplication::clipboard()->setText(QStringLiteral("tu 73"));
    f.w->runCommand(1064);
    EXPECT_EQ(f.child<QTextEdit>("Text1")->toPlainText(), QStringLiteral("TU 73"));
    ASSERT_TRUE(f.settled());
    EXPECT_TRUE(f.handed().isEmpty()) << "pasted, not sent";

    const int width = f.w->window()->width();
    const bool scope = f.w->xyScope();
    f.w->runCommand(1051);
    EXPECT_NE(f.w->xyScope(), scope);
    f.w->runCommand(1051);
    EXPECT_EQ(f.w->xyScope(), scope);
    EXPECT_EQ(f.w->window()->width(), width);

    f.w->runCommand(1086); // to the PSK window
    EXPECT_EQ(f.handOvers, 1);
    EXPECT_FALSE(f.w->isVisible());
}

TEST(RttyWindow, HeldCharactersAreKeptAndAnyReleaseEndsThePause)
{
    RttyWindowOnPeer f;
    auto *text = f.child<QTextEdit>("Text");
    ASSERT_TRUE(text);
    QTest::mousePress(text->viewport(), Qt::LeftButton, {}, QPoint(5, 5));
    ASSERT_TRUE(f.w->paused());
    for (const char c : QByteArray("RYRY")) {
        f.w->link().incomingChar = c;
        f.w->CheckIncomingChar();
    }
    EXPECT_EQ(text->toPlainText(), QString()) << "nothing moves while held";
    // Released far outside the pane.
    QTest::mouseRelease(text->viewport(), Qt::LeftButton, {}, QPoint(-500, 900));
    EXPECT_FALSE(f.w->paused());
    EXPECT_EQ(text->toPlainText(), QStringLiteral("RYRY"));
}

// A double click in the receive pane leaves the keyboard in the grab box; a
// single click gives it to the transmit pane. The release that ends the
// double click ends the pause all the same.
TEST(RttyWindow, DoubleClickInTheReceivePaneGoesToTheGrabBox)
{
    RttyWindowOnPeer f;
    auto *text = f.child<QTextEdit>("Text");
    auto *grab = f.child<QComboBox>("ComboBox1");
    auto *tx = f.child<QTextEdit>("Text1");
    ASSERT_TRUE(text && grab && tx);
    QWidget *top = text->window();
    ASSERT_TRUE(top->windowHandle());
    const QPoint at = text->viewport()->mapTo(top, QPoint(5, 5));
    // Through the window, as the window system delivers them: a double
    // click is press, release, press (with its double click), release.
    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, at);
    ASSERT_TRUE(QTest::qWaitFor([&] { return tx->hasFocus(); }, 2000));
    QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_FALSE(f.w->paused());
    EXPECT_TRUE(grab->hasFocus());
    f.w->link().incomingChar = 'K';
    f.w->CheckIncomingChar();
    EXPECT_EQ(text->toPlainText(), QStringLiteral("K"));

    QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, at);
    EXPECT_TRUE(tx->hasFocus());
}

TEST(RttyWindow, FldigiGoneIsAStatusAndTheWindowWorksOn)
{
    RttyWindowOnPeer f;
    ASSERT_TRUE(f.linked());
    f.w->link().timeoutMs = 500;
    const int port = f.peer.serverPort();
    f.peer.close();
    auto *status = f.child<QStatusBar>("StatusBar1");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QLabel *l : status->findChildren<QLabel *>())
                if (l->text() == QStringLiteral("fldigi does not answer on 127.0.0.1:%1").arg(port))
                    return true;
            return false;
        },
        10000));
    // Typing and macros still work in the window.
    f.sendMacro(5, QStringLiteral("73"));
    EXPECT_EQ(f.child<QTextEdit>("Text1")->toPlainText(), QStringLiteral("73"));
}

TEST(RttyWindow, ARadioKeyedForFldigiIsLetGoWhenFldigiFallsSilent)
{
    RttyWindowOnPeer f;
    ASSERT_TRUE(f.linked());
    f.w->link().timeoutMs = 500;
    auto *tx = f.child<QPushButton>("Btn1Tx");
    // Keyed on the operator's click, before fldigi reported anything.
    tx->click();
    ASSERT_EQ(f.pttCalls, QStringList{QStringLiteral("on")});
    f.peer.close();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.pttCalls.size() == 2; }, 10000));
    EXPECT_EQ(f.pttCalls.last(), QStringLiteral("off"));
    EXPECT_FALSE(tx->isChecked());
    EXPECT_EQ(tx->text(), QStringLiteral("T&X"));
    // While fldigi does not answer, T&X and a macro's "#" key nothing.
    tx->click();
    f.sendMacro(3, QStringLiteral("# cq"));
    ASSERT_TRUE(velorin::testing::DrainPostedEvents());
    EXPECT_EQ(f.pttCalls.size(), 2);
}

// The RTTY window linked to Debian's fldigi.
struct RttyWindowOnFldigi
{
    TempFolder cfg;
    velorin::testing::RealFldigi fldigi;
    std::unique_ptr<RttyWindowOnPeer> window; // ends before fldigi

    bool start()
    {
        if (!fldigi.start(cfg.file(QStringLiteral("fldigi"))))
            return false;
        window = std::make_unique<RttyWindowOnPeer>(fldigi.port);
        return QTest::qWaitFor(
                   [&] { return window->w->link().state() == MmttyLink::State::Linked; }, 60000) &&
               window->settled();
    }
    QString ask(const QString &method)
    {
        return ReadFldigiReply(fldigi.ask(FldigiRequest(method))).value_or(QStringLiteral("-"));
    }
    QString status() { return ask(QStringLiteral("main.get_trx_status")); }
    bool inState(const char *state, int ms)
    {
        return QTest::qWaitFor([&] { return status() == QLatin1String(state); }, ms);
    }
};

TEST(RttyWindowOnRealFldigi, SwitchesMacrosAndTxOffReachFldigi)
{
    if (!velorin::testing::RealFldigi::Installed())
        GTEST_SKIP() << "fldigi or Xvfb is not installed";
    RttyWindowOnFldigi real;
    ASSERT_TRUE(real.start());
    RttyWindowOnPeer &f = *real.window;
    velorin::testing::RealFldigi &fldigi = real.fldigi;
    const auto ask = [&real](const QString &method) { return real.ask(method); };
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return ask(QStringLiteral("modem.get_name")) == "RTTY"; }, 10000));

    // The switches as the window has them, read back from fldigi.
    for (const char *name : {"Btn1AFC", "Btn1SQ", "Btn1Rev"})
        f.child<QPushButton>(name)->click();
    f.w->link().post(MmttyKind::SquelchLevel, 512);
    ASSERT_TRUE(f.settled());
    const qint32 word = f.w->switchWord();
    const auto on = [](qint32 word, qint32 bit) { return QString::number((word & bit) ? 1 : 0); };
    EXPECT_EQ(ask(QStringLiteral("main.get_afc")), on(word, MmttySwitch::Afc));
    EXPECT_EQ(ask(QStringLiteral("main.get_squelch")), on(word, MmttySwitch::Squelch));
    EXPECT_EQ(ask(QStringLiteral("main.get_reverse")), on(word, MmttySwitch::Reverse));
    EXPECT_EQ(ask(QStringLiteral("main.get_lock")), on(~word, MmttySwitch::Net));
    EXPECT_DOUBLE_EQ(ask(QStringLiteral("main.get_squelch_level")).toDouble(), 50.0);

    // A macro that keys: fldigi sends its expanded text, whose echo comes
    // back into the receive pane.
    f.sendMacro(1, QStringLiteral("# ryry de %m"));
    auto *received = f.child<QTextEdit>("Text");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return received->toPlainText().contains(QStringLiteral("RYRY DE QA1BC")); }, 30000))
        << received->toPlainText().toStdString();
    EXPECT_EQ(ask(QStringLiteral("main.get_trx_status")), QStringLiteral("tx"));
    f.child<QPushButton>("Btn1TxOff")->click();
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return ask(QStringLiteral("main.get_trx_status")) == QLatin1String("rx"); }, 20000));

    // fldigi killed: a status, and the window goes on.
    fldigi.killFldigi();
    f.w->link().timeoutMs = 1000;
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QLabel *l : f.child<QStatusBar>("StatusBar1")->findChildren<QLabel *>())
                if (l->text() ==
                    QStringLiteral("fldigi does not answer on 127.0.0.1:%1").arg(fldigi.port))
                    return true;
            return false;
        },
        20000));
    f.child<QTextEdit>("Text1")->clear();
    f.sendMacro(2, QStringLiteral("73"));
    EXPECT_EQ(f.child<QTextEdit>("Text1")->toPlainText(), QStringLiteral("73"));
}

TEST(RttyWindowOnRealFldigi, EveryMacroThatReturnsToReceiveLeavesFldigiInReceive)
{
    if (!velorin::testing::RealFldigi::Installed())
        GTEST_SKIP() << "fldigi or Xvfb is not installed";
    RttyWindowOnFldigi real;
    ASSERT_TRUE(real.start());
    RttyWindowOnPeer &f = *real.window;
    struct Case
    {
        const char *macro;
        bool keyedBefore;
    };
    const Case cases[] = {
        {"# ryry de %m \\", false},
        {"# ryry de %m \\", true},
        {"tu %c \\", true},
        {"#\\", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.macro) + (c.keyedBefore ? " keyed before" : " in receive"));
        if (c.keyedBefore) {
            real.fldigi.ask(FldigiRequest(QStringLiteral("main.tx")));
            ASSERT_TRUE(real.inState("tx", 10000));
            ASSERT_TRUE(QTest::qWaitFor([&] { return f.w->link().transmitState == 1; }, 10000));
        }
        f.sendMacro(1, QString::fromLatin1(c.macro));
        // The return to receive is handed over a second after the text.
        ASSERT_TRUE(f.waitsRunOut());
        ASSERT_TRUE(f.settled());
        ASSERT_TRUE(real.inState("rx", 60000))
            << "fldigi left keyed: " << real.status().toStdString();
        ASSERT_TRUE(QTest::qWaitFor([&] { return f.w->link().transmitState == 0; }, 10000));
        QTest::qWait(1500); // a late key, were one to come: the window in receive marks nothing
        EXPECT_EQ(real.status(), QStringLiteral("rx"));
        real.fldigi.ask(FldigiRequest(QStringLiteral("text.clear_tx")));
    }
}

TEST(RttyWindowOnRealFldigi, TheRadioIsLetGoWhenTheWindowClosesOrFldigiHangs)
{
    if (!velorin::testing::RealFldigi::Installed())
        GTEST_SKIP() << "fldigi or Xvfb is not installed";
    RttyWindowOnFldigi real;
    // fldigi found running: it stays when the window closes.
    ASSERT_TRUE(real.fldigi.start(real.cfg.file(QStringLiteral("fldigi"))));
    ASSERT_TRUE(real.inState("rx", 60000));
    real.window = std::make_unique<RttyWindowOnPeer>(real.fldigi.port);
    ASSERT_TRUE(real.window->linked());
    ASSERT_FALSE(real.window->w->link().ownsEngine());
    const auto keyed = [&real](RttyWindowOnPeer &f) {
        f.child<QPushButton>("Btn1Tx")->click();
        return real.inState("tx", 20000) && f.pttCalls.value(f.pttCalls.size() - 1) == "on";
    };
    {
        // Closed right after the transmission began: the radio and fldigi
        // go back to receive.
        RttyWindowOnPeer &f = *real.window;
        ASSERT_TRUE(keyed(f));
        QStringList &ptt = f.pttCalls;
        f.w->close();
        EXPECT_EQ(ptt.value(ptt.size() - 1), QStringLiteral("off"));
        EXPECT_TRUE(real.inState("rx", 20000)) << "fldigi left keyed";
    }
    real.window.reset();
    real.window = std::make_unique<RttyWindowOnPeer>(real.fldigi.port);
    RttyWindowOnPeer &f = *real.window;
    ASSERT_TRUE(f.linked());
    ASSERT_TRUE(keyed(f));
    // fldigi hangs mid-transmission: the radio is let go once it does not
    // answer; when it answers again its transmission is cut off.
    real.fldigi.pause();
    ASSERT_TRUE(QTest::qWaitFor([&] { return f.pttCalls.last() == QLatin1String("off"); }, 15000));
    EXPECT_FALSE(f.child<QPushButton>("Btn1Tx")->isChecked());
    real.fldigi.resume();
    EXPECT_TRUE(real.inState("rx", 30000)) << "fldigi went on transmitting";
    QTest::qWait(1000); // a late key, were one to come: the window in receive marks nothing
    EXPECT_EQ(f.pttCalls.last(), QStringLiteral("off"));
}

TEST(RttyWindowOnRealFldigi, AWrongPortIsSaidAtOnceNamingIt)
{
    if (!velorin::testing::RealFldigi::Installed())
        GTEST_SKIP() << "fldigi or Xvfb is not installed";
    // fldigi runs, but not where the window asks.
    RttyWindowOnFldigi real;
    ASSERT_TRUE(real.fldigi.start(real.cfg.file(QStringLiteral("fldigi"))));
    const velorin::testing::RefusedPort nobody;
    const int wrong = nobody.port();
    int starts = 0;
    RttyWindowOnPeer f(wrong, [&starts](std::function<void(bool)> done) {
        ++starts;
        done(true);
    });
    const QString said = QStringLiteral("fldigi does not answer on 127.0.0.1:%1").arg(wrong);
    auto *status = f.child<QStatusBar>("StatusBar1");
    ASSERT_TRUE(QTest::qWaitFor(
        [&] {
            for (QLabel *l : status->findChildren<QLabel *>())
                if (l->text() == said)
                    return true;
            return false;
        },
        5000));
    // Before the start's wait is out, and the running fldigi did not count.
    EXPECT_EQ(f.w->link().state(), MmttyLink::State::Starting);
    EXPECT_EQ(starts, 1);
    EXPECT_TRUE(f.messages.isEmpty());
}

TEST(RttyWindowOnRealFldigi, AnFldigiStartedForTheWindowEndsWithIt)
{
    if (!velorin::testing::RealFldigi::Installed())
        GTEST_SKIP() << "fldigi or Xvfb is not installed";
    TempFolder cfg;
    velorin::testing::RealFldigi fldigi;
    const int port = velorin::testing::FreeLoopbackPort();
    RttyWindowOnPeer f(port, [&](std::function<void(bool)> done) {
        done(fldigi.start(cfg.file(QStringLiteral("fldigi")), port));
    });
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return f.w->link().state() == MmttyLink::State::Linked; }, 60000));
    EXPECT_TRUE(f.w->link().ownsEngine());
    f.w.reset(); // the window closes
    EXPECT_TRUE(fldigi.fldigi.waitForFinished(30000)) << "fldigi.terminate ends it";
}

// Every function key with each modifier sends its own macro or none.
TEST(RttyWindow, EachFunctionKeyWithEachModifierSendsOnlyItsMacro)
{
    using velorin::modes::testing::ModemMacroText;
    RttyWindowOnPeer f;
    ASSERT_TRUE(f.linked());
    for (int n = 1; n <= 16; ++n)
        ASSERT_TRUE(f.store().setText(n, ModemMacroText(n)));
    auto *tx = f.child<QTextEdit>("Text1");
    tx->setFocus();
    for (const auto &row : velorin::modes::testing::ModemFunctionKeyRows()) {
        SCOPED_TRACE(row.name());
        f.w->lMacro = 0;
        f.peer.calls.clear();
        QTest::keyClick(tx, row.key, row.modifiers);
        ASSERT_TRUE(f.settled());
        EXPECT_EQ(f.w->lMacro, row.macro);
        EXPECT_EQ(f.handed(), row.macro ? ModemMacroText(row.macro).toLatin1() : QByteArray());
    }
}

} // namespace
} // namespace velorin::modes::rtty

namespace velorin::modes::rtty {

// The window opened on its peer, each frequency it tunes to gathered.
void OpenGatheringTunes(RttyWindowOnPeer &f, QList<qint32> &tuned)
{
    f.w.reset();
    f.m_links.on.setFrequencyDirect = [&tuned](qint32 frequency) { tuned << frequency; };
    f.open();
}

// A double click on the spectrum tunes once and one on the level meter sets
// the squelch once: the window system gives the double click in place of
// the second press.
TEST(RttyWindow, ADoubleClickOnADisplayActsOnce)
{
    RttyWindowOnPeer f;
    QList<qint32> tuned;
    OpenGatheringTunes(f, tuned);
    ASSERT_TRUE(f.linked());
    WritableRig(f.g).lFrequency = 1408000;
    const struct
    {
        const char *display;
        std::function<int()> acts;
    } cases[] = {
        {"Picture1", [&tuned] { return int(tuned.size()); }},
        {"Pic1",
         [&f] { return int(f.peer.callsOf(QStringLiteral("main.set_squelch_level")).size()); }},
    };
    for (const auto &c : cases) {
        auto *display = f.child<QWidget>(c.display);
        ASSERT_TRUE(display) << c.display;
        QWidget *top = display->window();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
        tuned.clear();
        f.peer.calls.clear();
        QTest::mouseDClick(top->windowHandle(), Qt::LeftButton, {},
                           display->mapTo(top, display->rect().center()));
        ASSERT_TRUE(f.settled());
        EXPECT_EQ(c.acts(), 1) << c.display;
    }
}

// A click on the spectrum tunes by its offset from the radio's frequency;
// from the top of the frequency range a click above it tunes nothing rather
// than a frequency wrapped below zero.
TEST(RttyWindow, AClickOnTheSpectrumTunesOnlyInsideTheFrequencyRange)
{
    RttyWindowOnPeer f;
    QList<qint32> tuned;
    OpenGatheringTunes(f, tuned);
    ASSERT_TRUE(f.linked());
    auto *display = f.child<QWidget>("Picture1");
    ASSERT_TRUE(display);
    QWidget *top = display->window();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(top));
    const QPoint right = display->mapTo(top, QPoint(display->width() - 2, display->height() / 2));
    const struct
    {
        qint32 radio;
        bool tunes;
    } cases[] = {{1408000, true}, {std::numeric_limits<qint32>::max() - 5, false}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.radio);
        WritableRig(f.g).lFrequency = c.radio;
        tuned.clear();
        QTest::mouseClick(top->windowHandle(), Qt::LeftButton, {}, right);
        ASSERT_TRUE(f.settled());
        if (c.tunes) {
            ASSERT_EQ(tuned.size(), 1);
            EXPECT_GT(tuned.first(), c.radio);
        } else {
            EXPECT_TRUE(tuned.isEmpty()) << tuned.value(0);
        }
    }
}

// The switches and commands fldigi has no counterpart for are greyed, each
// tip saying why; a click on them changes nothing, and a right click on the
// spectrum sets no notch mark but says there is no notch.
TEST(RttyWindow, ControlsFldigiCannotCarryAreGreyedAndSaySo)
{
    RttyWindowOnPeer f;
    ASSERT_TRUE(f.linked());
    const qint32 word = f.w->switchWord();
    for (const char *name : {"Btn1ATC", "BTN1BPF", "Btn1LMS", "Btn1Type", "PushButton5"}) {
        auto *b = f.child<QPushButton>(name);
        ASSERT_TRUE(b) << name;
        EXPECT_FALSE(b->isEnabled()) << name;
        EXPECT_TRUE(b->toolTip().contains(QStringLiteral("fldigi has no counterpart"))) << name;
        QTest::mouseClick(b, Qt::LeftButton);
        EXPECT_FALSE(b->isChecked()) << name;
    }
    EXPECT_EQ(f.w->switchWord(), word);

    // The engine menu and UOS, as the operator opens their menus.
    for (QMenu *m : f.w->findChildren<QMenu *>())
        emit m->aboutToShow();
    QList<int> ids{1036, 1047, 1049, 1066};
    for (int id = 1039; id <= 1046; ++id)
        ids << id;
    for (int id : ids) {
        const QList<QAction *> actions = CommandActionsOf(*f.w, id);
        ASSERT_FALSE(actions.isEmpty()) << id;
        for (QAction *a : actions) {
            EXPECT_FALSE(a->isEnabled()) << id;
            EXPECT_TRUE(a->toolTip().contains(QStringLiteral("fldigi has no counterpart"))) << id;
        }
    }

    auto *spectrum = f.child<QWidget>("Picture1");
    ASSERT_TRUE(spectrum);
    QTest::mouseClick(spectrum, Qt::RightButton, {}, spectrum->rect().center());
    EXPECT_EQ(f.w->switchWord() & (MmttySwitch::Notch | MmttySwitch::NotchOn), 0);
    EXPECT_TRUE(QToolTip::text().startsWith(QStringLiteral("Notch: fldigi has no counterpart")))
        << QToolTip::text().toStdString();
    EXPECT_FALSE(f.child<QPushButton>("Btn1LMS")->isChecked());
}

// A notch switch stored by an earlier engine is kept, but the spectrum draws
// no notch mark: fldigi has no notch to mark.
TEST(RttyWindow, AStoredNotchSwitchDrawsNoNotchMark)
{
    RttyWindowOnPeer f;
    ASSERT_TRUE(f.linked());
    const qint32 stored = f.w->switchWord() | MmttySwitch::Notch | MmttySwitch::NotchOn;
    f.w.reset();
    // The window opens with the word stored when it last closed.
    SaveModemSetting(f.g, QStringLiteral("MMTTYSwitch"), stored);
    f.open();
    ASSERT_TRUE(f.linked());
    ASSERT_NE(f.w->switchWord() & MmttySwitch::Notch, 0);
    f.w->DrawTriangle(2200); // a notch frequency inside the spectrum
    f.w->DrawSpectrum();
    const QImage image = f.child<PictureBox>("Picture1")->image;
    ASSERT_FALSE(image.isNull());
    int white = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            white += image.pixelColor(x, y) == QColor(Qt::white);
    EXPECT_EQ(white, 0) << "the notch mark's white lines";
}

// The switch word stored as text the settings loader takes as a number
// (blanks around it, a zero fraction) opens with its switches.
TEST(RttyWindow, TheStoredSwitchWordReadsAsTheLoaderReadsANumber)
{
    RttyWindowOnPeer f;
    ASSERT_TRUE(f.linked());
    const qint32 word = f.w->switchWord() ^ 0x200;
    f.w.reset();
    for (const QString &stored :
         {QString::number(word) + QStringLiteral(".0"), QLatin1Char(' ') + QString::number(word)}) {
        SCOPED_TRACE(stored.toStdString());
        SaveModemSetting(f.g, QStringLiteral("MMTTYSwitch"), stored);
        f.open();
        ASSERT_TRUE(f.linked());
        EXPECT_EQ(f.w->switchWord(), word);
        f.w.reset();
    }
}

// The window dragged to the design width lays the macro row out by it; one
// too narrow for the spectrum leaves the spectrum, the waterfall under it
// and the scope beside it as they were, and places the rest.
TEST(RttyWindow, AWindowTooNarrowForTheSpectrumKeepsItsWidth)
{
    RttyWindowOnPeer f;
    ASSERT_TRUE(f.linked());
    const int twips = 15;
    f.w->resize(13380 / twips, 600);
    ASSERT_TRUE(QTest::qWaitFor([&f] { return f.w->width() == 13380 / 15; }, 5000));
    const auto *m1 = f.child<QPushButton>("Btn1M1");
    const auto *m9 = f.child<QPushButton>("Btn1M9");
    EXPECT_EQ(m1->width(), 96); // 1445 twips
    EXPECT_EQ(m9->x(), 398);    // 5965 twips
    auto *spectrum = f.child<PictureBox>("Picture1");
    auto *waterfall = f.child<PictureBox>("Pic2");
    auto *scope = f.child<PictureBox>("Picture2");
    const int spectrumWidth = spectrum->width();
    ASSERT_EQ(spectrumWidth, (13380 - 3300) / twips);
    const QRect waterfallBefore = waterfall->geometry();
    const int scopeLeft = scope->x();
    const int groupTop = f.child<QGroupBox>("GroupBox1")->y();

    f.w->resize(3000 / twips, 700);
    ASSERT_TRUE(QTest::qWaitFor([&f] { return f.w->width() == 200; }, 5000));
    EXPECT_EQ(spectrum->width(), spectrumWidth);
    EXPECT_EQ(waterfall->geometry(), waterfallBefore);
    EXPECT_EQ(scope->x(), scopeLeft);
    // The other rules still ran: the macros follow the new size.
    EXPECT_EQ(f.child<QPushButton>("Btn1M1")->width(), 22); // 1445 x 3000 / 13380 twips
    EXPECT_GT(f.child<QGroupBox>("GroupBox1")->y(), groupTop);
}

// Below the panes the clear buttons move to the left edge; the hidden
// Throttle and Wrap buttons follow them down but keep their own left edge.
TEST(RttyWindow, TheButtonsBelowThePanesFollowTheSplitter)
{
    RttyWindowOnPeer f;
    ASSERT_TRUE(f.linked());
    for (const int height : {600, 700}) {
        f.w->resize(13380 / 15, height);
        ASSERT_TRUE(QTest::qWaitFor([&f, height] { return f.w->height() == height; }, 5000));
        const int top = f.child<QGroupBox>("GroupBox1")->y();
        struct Case
        {
            const char *name;
            int left, top;
        };
        const Case cases[] = {
            {"Btn1CLR", 3, top},           // 50 twips
            {"Btn1ClearAll", 3, top + 26}, // 375 + 20 twips below
            {"PushButton2", 8, top},       // 120 twips, as designed
            {"Btn1PRE", 8, top},
        };
        for (const Case &c : cases) {
            const auto *b = f.child<QPushButton>(c.name);
            EXPECT_EQ(b->pos(), QPoint(c.left, c.top)) << c.name << " at height " << height;
        }
    }
}

// The engine's files are copied before fldigi is stopped and put back after;
// a copy the closing could not take, or had nothing to take from, puts no
// older copy back over them.
TEST(RttyWindow, ClosingPutsBackOnlyTheCopiesItTook)
{
    struct Case
    {
        const char *what;
        bool filesThere, copyRefused;
    };
    const Case cases[] = {{"copies taken", true, false},
                          {"copies refused", true, true},
                          {"no engine files to copy", false, false},
                          {"nothing to copy, older copies stay", false, true}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        RttyWindowOnPeer f;
        ASSERT_TRUE(f.linked());
        const QString folder = f.w->sMMTTYPath;
        const auto read = [&folder](const char *name) {
            QFile file(folder + QLatin1String(name));
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        };
        const auto write = [&folder](const char *name, const QByteArray &bytes) {
            QFile file(folder + QLatin1String(name));
            return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
        };
        const QByteArray userNew = c.filesThere ? "[Define]\r\nKey=NEW\r\n" : "";
        QFile::remove(f.store().file());
        QFile::remove(folder + QStringLiteral("USERPARA.ini"));
        if (c.filesThere) {
            ASSERT_TRUE(f.store().setText(1, QStringLiteral("NEW")));
            ASSERT_TRUE(write("USERPARA.ini", userNew));
        }
        // Copies left by an earlier closing.
        ASSERT_TRUE(write("Mmtty.tmp", "[Macro]\r\nM1=OLD\r\n"));
        ASSERT_TRUE(write("USERPARA.tmp", "[Define]\r\nKey=OLD\r\n"));
        std::optional<velorin::testing::UnwritableFile> macroCopy, userCopy;
        if (c.copyRefused) {
            macroCopy.emplace(folder + QStringLiteral("Mmtty.tmp"));
            userCopy.emplace(folder + QStringLiteral("USERPARA.tmp"));
            if (!macroCopy->ok() || !userCopy->ok())
                GTEST_SKIP() << "no file here can be made unwritable";
        }
        f.w->close();
        macroCopy.reset();
        userCopy.reset();
        const bool copied = c.filesThere && !c.copyRefused;
        EXPECT_EQ(f.store().text(1), c.filesThere ? QStringLiteral("NEW") : QString());
        EXPECT_EQ(read("USERPARA.ini"), userNew);
        EXPECT_EQ(read("USERPARA.tmp").contains("NEW"), copied);
        EXPECT_EQ(read("USERPARA.tmp").contains("OLD"), c.copyRefused);
        EXPECT_EQ(read("Mmtty.tmp").contains("NEW"), copied);
    }
}

TEST(RttyWindow, ARightClickOnAMacroButtonEditsItAndRenamesTheButton)
{
    RttyWindowOnPeer f;
    f.g.UseMMTTY.choose(1);
    QString title;
    int shown = 0;
    f.m_links.on.showDialog = [&](QDialog &d) {
        ++shown;
        title = d.windowTitle();
        d.findChild<QLineEdit *>(QStringLiteral("FlatEdit1"))->setText(QStringLiteral("Reply"));
        d.findChild<QPushButton *>(QStringLiteral("PushButton1"))->click();
    };
    f.open();
    auto *b = f.child<QPushButton>("Btn1M10");
    QTest::mouseClick(b, Qt::RightButton, {}, b->rect().center());
    EXPECT_EQ(shown, 1);
    EXPECT_EQ(title,
              QStringLiteral("Shift + F3 Macro Edit (") + f.store().file() + QLatin1Char(')'));
    EXPECT_EQ(b->text(), QStringLiteral("S+F3: Reply"));
    EXPECT_EQ(f.store().name(10), QStringLiteral("Reply"));
}

// Esc closes a dialog over the window as the key comes up, so its release
// stays in the dialog: no Esc reaches the program-wide keys, which would stop
// the CW being sent. The window's own Esc still reaches them.
TEST(RttyWindow, EscClosingItsDialogsGivesTheProgramNoEsc)
{
    RttyWindowOnPeer f;
    f.g.UseMMTTY.choose(1);
    int escapes = 0;
    f.m_links.on.globalKey = [&escapes](QKeyEvent &e) {
        escapes += e.key() == Qt::Key_Escape;
        return false;
    };
    f.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.w.get()));
    auto *button = f.child<QPushButton>("Btn1M10");
    const struct
    {
        const char *dialog;
        std::function<void()> open;
    } cases[] = {
        {"Form101",
         [&] { QTest::mouseClick(button, Qt::RightButton, {}, button->rect().center()); }},
        {"Form103", [&] { f.w->runCommand(1070); }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.dialog);
        escapes = 0;
        EXPECT_TRUE(velorin::testing::EscClosesTheDialogOpenedBy(
            *f.w, QString::fromLatin1(c.dialog), c.open));
        EXPECT_EQ(escapes, 0);
    }
    QApplication::setActiveWindow(f.w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.w.get()));
    auto *tx = f.child<QTextEdit>("Text1");
    tx->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return QApplication::focusWidget() == tx; }, 5000));
    QTest::keyClick(tx, Qt::Key_Escape);
    EXPECT_EQ(escapes, 1);
}

// Esc closing the keyword list over the macro editor comes up in the list:
// the editor below stays open.
TEST(RttyWindow, EscClosingTheKeywordListLeavesTheMacroEditorOpen)
{
    RttyWindowOnPeer f;
    f.g.UseMMTTY.choose(1);
    f.open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.w.get()));
    bool editorShown = false, listClosed = false, editorStayed = false;
    QTimer inEditor;
    inEditor.setSingleShot(true);
    QObject::connect(&inEditor, &QTimer::timeout, f.w.get(), [&] {
        QDialog *editor = nullptr;
        editorShown = QTest::qWaitFor(
            [&] {
                editor = f.w->findChild<QDialog *>(QStringLiteral("Form101"));
                return editor && QApplication::activeWindow() == editor;
            },
            10000);
        if (!editorShown)
            return;
        auto *commands = editor->findChild<QPushButton *>(QStringLiteral("PushButton4"));
        listClosed =
            velorin::testing::EscClosesTheDialogOpenedBy(*editor, QStringLiteral("Form102"), [&] {
                QTest::mouseClick(commands, Qt::LeftButton);
            });
        editorStayed = editor->isVisible();
        editor->reject();
    });
    inEditor.start(0);
    auto *button = f.child<QPushButton>("Btn1M3");
    QTest::mouseClick(button, Qt::RightButton, {}, button->rect().center());
    EXPECT_TRUE(editorShown);
    EXPECT_TRUE(listClosed);
    EXPECT_TRUE(editorStayed);
}

// The profile commands are captioned with the engine's profile names as
// their menus open; a profile without a name keeps its layout caption
// outside the Load Profile menu.
TEST(RttyWindow, ProfileCommandsTakeTheEnginesProfileNames)
{
    RttyWindowOnPeer f;
    const auto writeProfiles = [&f](const QByteArray &bytes) {
        QFile file(f.w->sMMTTYPath + QStringLiteral("UserPara.ini"));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    const auto captions = [&f](int id) {
        for (QMenu *m : f.w->findChildren<QMenu *>())
            emit m->aboutToShow();
        QMap<int, QString> out;
        for (QAction *a : CommandActionsOf(*f.w, id))
            out.insert(a->property("barId").toInt(), a->text());
        return out;
    };
    ASSERT_TRUE(writeProfiles("[Define0]\r\nName=Contest\r\n[Define2]\r\nName=\r\n"));
    const QMap<int, QString> contest{
        {ProfileBarA, "Contest"}, {ProfileBarB, "Contest"}, {ProfileBarC, "Contest"}};
    EXPECT_EQ(captions(1039), contest);
    const QMap<int, QString> third{
        {ProfileBarA, "Profile 3"}, {ProfileBarB, "Profile 3"}, {ProfileBarC, "Profile 3"}};
    EXPECT_EQ(captions(1041), third);
    // A renamed profile shows its new name; a name taken away gives the
    // layout caption back.
    ASSERT_TRUE(writeProfiles("[Define0]\r\nName=\r\n[Define7]\r\nName=DX\r\n"));
    const QMap<int, QString> first = captions(1039);
    EXPECT_EQ(first.value(ProfileBarB), QStringLiteral("Profile 1"));
    EXPECT_EQ(first.value(ProfileBarC), QStringLiteral("Profile 1"));
    EXPECT_EQ(captions(1046).value(ProfileBarB), QStringLiteral("DX"));
}

// Esc closing one of the window's pop-up menus comes up in the window: the
// program-wide keys, which take Esc as the end of the CW being sent, never
// hear it; the window's own Esc still reaches them.
TEST(RttyWindow, EscClosingAPopUpMenuIsNoEscOfTheWindow)
{
    RttyWindowOnPeer f;
    QList<int> released;
    f.m_links.on.globalKey = [&released](QKeyEvent &e) {
        released << e.key();
        return false;
    };
    f.open();
    ASSERT_TRUE(f.linked());
    QApplication::setActiveWindow(f.w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.w.get()));
    f.child<QTextEdit>("Text1")->setFocus();
    auto *menu = f.w->findChild<QMenu *>(QStringLiteral("Popup1089"));
    ASSERT_TRUE(menu);
    menu->popup(f.w->mapToGlobal(QPoint(20, 20)));
    ASSERT_TRUE(velorin::testing::EscapeClosesMenu(*menu));
    EXPECT_FALSE(released.contains(Qt::Key_Escape));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_TRUE(released.contains(Qt::Key_Escape));
}

} // namespace velorin::modes::rtty
