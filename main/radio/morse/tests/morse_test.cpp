/*
 * Checks the Morse helper functions and drives a real MorseWindow through its widgets with
 * simulated input. TestMorseLinks takes the place of the radio server: a link call runs its
 * callback if one is set and otherwise gives a neutral result, so a test sets only what it
 * examines. MorseFixture builds a window at 20 wpm and collects sent texts and intervals in lists;
 * tests that need stored settings or other links build their own window. Tests that depend on
 * focus or activation wait in ShowMorseActive first, because activation runs code that
 * construction does not.
 */
#include "main/radio/morse/morselogic.h"
#include "main/radio/morse/morsewindow.h"

#include "main/core/fontchanges.h"
#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/core/settingsstore.h"
#include "testsupport/composedcharacter.h"
#include "testsupport/tempfolder.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QImage>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSplitter>
#include <QTest>
#include <QToolBar>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <utility>
#include <vector>

using namespace velorin;
using namespace velorin::radio::morse;

// Each row pairs a Qt key and its modifiers with the text it sends. Letters come out as capitals
// with or without Shift, and an empty text means that the key sends nothing.
TEST(MorseKeys, CharactersAsTheKeyerSendsThem)
{
    struct Case
    {
        int key;
        Qt::KeyboardModifiers mods;
        const char *text;
    };
    // Shifted digits arrive with key codes of their own: Key_Dollar sends the digit 4, while
    // Key_Exclam stays "!" until Alt is held too, which makes it "1".
    const Case cases[] = {
        {Qt::Key_C, Qt::NoModifier, "C"},
        {Qt::Key_Q, Qt::ShiftModifier, "Q"},
        {Qt::Key_1, Qt::NoModifier, "1"},
        {Qt::Key_Exclam, Qt::ShiftModifier, "!"},
        {Qt::Key_Dollar, Qt::ShiftModifier, "4"},
        {Qt::Key_Equal, Qt::NoModifier, "+"},
        {Qt::Key_Comma, Qt::NoModifier, ","},
        {Qt::Key_Less, Qt::ShiftModifier, "<"},
        {Qt::Key_Question, Qt::ShiftModifier, "?"},
        {Qt::Key_Return, Qt::NoModifier, " "},
        {Qt::Key_Space, Qt::NoModifier, " "},
        {Qt::Key_Semicolon, Qt::NoModifier, ""},
        {Qt::Key_Backslash, Qt::NoModifier, ""},
        {Qt::Key_Shift, Qt::ShiftModifier, ""},
        {Qt::Key_Control, Qt::ControlModifier, ""},
        {Qt::Key_Pause, Qt::NoModifier, ""},
        {Qt::Key_Up, Qt::NoModifier, ""},
        {Qt::Key_Exclam, Qt::ShiftModifier | Qt::AltModifier, "1"},
        // The numeric pad's keys send what they type.
        {Qt::Key_Asterisk, Qt::KeypadModifier, "*"},
        {Qt::Key_Slash, Qt::KeypadModifier, "/"},
        {Qt::Key_Period, Qt::KeypadModifier, "."},
        {Qt::Key_Plus, Qt::KeypadModifier, "+"},
        {Qt::Key_Minus, Qt::KeypadModifier, "-"},
        {Qt::Key_7, Qt::KeypadModifier | Qt::ShiftModifier, "7"},
        {Qt::Key_Enter, Qt::KeypadModifier, " "},
    };
    // The rows have no names, so a failure prints the key code to find the row by.
    for (const Case &c : cases)
        EXPECT_EQ(MorseKeyCharacter(c.key, c.mods), QLatin1String(c.text)) << c.key;
    // Composed characters go as their own keys send them.
    EXPECT_EQ(MorseTextOfComposed(QStringLiteral("a1!,<\"$ ~\u00e9")), QStringLiteral("A1!,<'4 "));
}

TEST(MorseSpeed, CommandsStartAndIntervals)
{
    struct Case
    {
        int id, shown;
        std::optional<int> speed;
    };
    // 1034 to 1037 set a fixed speed whatever is shown. 1038 adds one but gives nothing at 50,
    // 1039 takes one off but gives nothing at 1, and 1041 is no speed command at all.
    const Case cases[] = {{1034, 22, 15}, {1035, 22, 20},          {1036, 22, 25},
                          {1037, 22, 30}, {1038, 22, 23},          {1038, 50, std::nullopt},
                          {1039, 22, 21}, {1039, 1, std::nullopt}, {1041, 22, std::nullopt}};
    for (const Case &c : cases)
        EXPECT_EQ(SpeedAfterCommand(c.id, c.shown), c.speed) << c.id << " " << c.shown;
    // The interval is 1200 divided by the speed in whole numbers: 1200 / 23 is 52.17 and gives 52.
    const std::pair<int, int> intervals[] = {{15, 80}, {20, 60}, {25, 48}, {30, 40}, {23, 52}};
    for (auto [wpm, ms] : intervals)
        EXPECT_EQ(DotInterval(wpm), ms) << wpm;
    // Anything below 2, negative values included, falls back to 30. 99 is kept, so the limit of 50
    // belongs to the Faster command and not to StartSpeed.
    const std::pair<int, int> starts[] = {{0, 30}, {1, 30}, {-4, 30}, {2, 2}, {20, 20}, {99, 99}};
    for (auto [stored, speed] : starts)
        EXPECT_EQ(StartSpeed(stored), speed) << stored;
}

TEST(MorseText, EchoCaptionsAndFitting)
{
    const QString five(500, u'a');
    // A text of 500 characters is kept whole and grows to 501. One of 501 loses its first
    // character before the new one is added, so single characters leave the length at 501.
    EXPECT_EQ(AppendEcho(five, QStringLiteral("B")).size(), 501);
    EXPECT_EQ(AppendEcho(five + u'c', QStringLiteral("B")), five.mid(1) + u'c' + u'B');
    // The pair \r\n comes out as a single space, so the echo stays on one line.
    EXPECT_EQ(AppendEcho(QString(), QStringLiteral("A\r\nB")), QStringLiteral("A B"));

    // With no focus call the placeholder 'x is shown as His_Call. The cases below add that 'X
    // works the same way, and that with the last argument true message 1 gets brackets around F1
    // while message 2 gets none.
    EXPECT_EQ(MessageCaption(QStringLiteral("'x"), 5, QStringLiteral("K1ABC"), QString(), false),
              QStringLiteral("F5: His_Call"));
    EXPECT_EQ(MessageCaption(QStringLiteral("cq de '*"), 1, QStringLiteral("K1ABC"),
                             QStringLiteral("DL1XYZ"), true),
              QStringLiteral("(F1): cq de K1ABC"));
    EXPECT_EQ(MessageCaption(QStringLiteral("tu 'X"), 2, QString(), QStringLiteral("DL1XYZ"), true),
              QStringLiteral("F2: tu DL1XYZ"));

    // Measuring by number of characters makes the results independent of the installed fonts.
    auto chars = [](const QString &t) { return int(t.size()); };
    EXPECT_EQ(FitButtonCaption(QStringLiteral("short"), 10, chars), QStringLiteral("short"));
    // The shortened caption has 9 characters, dots included, and so fits the limit of 10.
    EXPECT_EQ(FitButtonCaption(QStringLiteral("F1: cq cq cq de"), 10, chars),
              QStringLiteral("F1: cq..."));
    // A limit of 2 cannot be met: five characters stay in front of the dots, which makes 8.
    EXPECT_EQ(FitButtonCaption(QStringLiteral("abcdefghijkl"), 2, chars),
              QStringLiteral("abcde..."));
}

namespace {

// The links as the test sets them; an empty one does nothing.
struct TestMorseLinks final : MorseLinks
{
    // The callbacks sit in a member of their own because they have the same names as the
    // overrides.
    struct
    {
        std::function<void(const QString &text)> sendCW;
        std::function<void(qint16 interval)> setCWInterval;
        std::function<void(const QString &call)> setDXCall;
        std::function<void()> rigKeyDown;
        std::function<void()> rigKeyUp;
        std::function<bool(QKeyEvent &event)> keyPressed;
        std::function<bool(QKeyEvent &event)> keyReleased;
        std::function<void(const QDateTime &moment)> setCWTimer;
        std::function<QString()> focusCall;
        std::function<qint32()> hangCountdown;
        std::function<void()> editCWMessages;
        std::function<void(std::function<void(bool canSend)> answer)> askCanSendCw;
    } on;
    // Calling an empty std::function throws, so each override tests its callback first.
    void sendCW(const QString &text) override
    {
        if (on.sendCW)
            on.sendCW(text);
    }
    void setCWInterval(qint16 interval) override
    {
        if (on.setCWInterval)
            on.setCWInterval(interval);
    }
    void setDXCall(const QString &call) override
    {
        if (on.setDXCall)
            on.setDXCall(call);
    }
    void rigKeyDown() override
    {
        if (on.rigKeyDown)
            on.rigKeyDown();
    }
    void rigKeyUp() override
    {
        if (on.rigKeyUp)
            on.rigKeyUp();
    }
    bool keyPressed(QKeyEvent &event) override
    {
        // false means that the key was not taken, so the window lets it go on to the focused
        // widget.
        return on.keyPressed ? on.keyPressed(event) : false;
    }
    bool keyReleased(QKeyEvent &event) override
    {
        return on.keyReleased ? on.keyReleased(event) : false;
    }
    void setCWTimer(const QDateTime &moment) override
    {
        if (on.setCWTimer)
            on.setCWTimer(moment);
    }
    QString focusCall() override { return on.focusCall ? on.focusCall() : QString(); }
    qint32 hangCountdown() override { return on.hangCountdown ? on.hangCountdown() : qint32(); }
    void editCWMessages() override
    {
        if (on.editCWMessages)
            on.editCWMessages();
    }
    // Without a callback the question stays unanswered. The window then keeps waiting and its
    // keyer notice remains hidden.
    void askCanSendCw(std::function<void(bool canSend)> answer) override
    {
        if (on.askCanSendCw)
            on.askCanSendCw(std::move(answer));
    }
};

// Members are destroyed in reverse order, so the window goes before the Globals it refers to and
// before the lists its links write to.
struct MorseFixture : ::testing::Test
{
    Globals g;
    QStringList sent;
    QList<qint16> intervals;
    std::unique_ptr<MorseWindow> w;

    void SetUp() override
    {
        // Speed, messages and own call are set before the window is built, because its constructor
        // reads them for the label, the interval and the captions.
        g.Keying.setCodeSpeed(20);
        // CWMessage2 belongs to button 4, since the two HK messages take the first two places.
        g.CWMessage2 = QStringLiteral("'*");
        g.MyCall = QStringLiteral("K1ABC");
        TestMorseLinks links;
        links.on.sendCW = [this](const QString &t) { sent << t; };
        links.on.setCWInterval = [this](qint16 i) { intervals << i; };
        // The window gets its own copy of the links. The copied lambdas still hold the fixture's
        // this, so they fill the same lists.
        w = std::make_unique<MorseWindow>(g, std::make_unique<TestMorseLinks>(links));
    }
    void type(const char *keys)
    {
        // Each character becomes a key press and release of its own, delivered directly to the
        // type-ahead box.
        for (const char *k = keys; *k; ++k)
            QTest::keyClick(w->sendmex, *k);
    }
};

// Shown and made the active window, as the operator brings it up.
bool ShowMorseActive(QWidget &w)
{
    w.show();
    w.activateWindow();
    // The window system activates a window in its own time. A false after the timeout lets the
    // caller's ASSERT_TRUE stop before any check that depends on focus.
    return QTest::qWaitForWindowActive(&w);
}

} // namespace

TEST_F(MorseFixture, EveryKeyOneSendAndTheHold)
{
    type("cq");
    // A composed character takes the CommittedText branch of eventFilter instead of boxKeyDown,
    // and must still go out once and appear once.
    velorin::testing::ComposeCharacter(w->sendmex, u'\'');
    EXPECT_EQ(sent, QStringList({QStringLiteral("C"), QStringLiteral("Q"), QStringLiteral("'")}));
    EXPECT_EQ(w->sendmex->toPlainText(), QStringLiteral("cq'"));

    sent.clear();
    w->command(1032)->trigger(); // hold on
    // The window has not been shown, so isVisible() would be false here. isVisibleTo asks whether
    // the label would show along with its window.
    EXPECT_TRUE(w->PausedLabel->isVisibleTo(w.get()));
    type("ab");
    // The held text goes from " " through " AB" to " A", because the deleted character is cut off
    // before anything was sent. The release adds the closing space.
    QTest::keyClick(w->sendmex, Qt::Key_Backspace);
    EXPECT_TRUE(sent.isEmpty());
    w->command(1032)->trigger(); // hold off: one text, then the stop
    EXPECT_EQ(sent, QStringList({QStringLiteral(" A "), QStringLiteral("!")}));

    sent.clear();
    // With the hold off the character has already gone out, so the same key now sends "=".
    QTest::keyClick(w->sendmex, Qt::Key_Backspace);
    EXPECT_EQ(sent, QStringList({QStringLiteral("=")}));

    // The numeric pad's star goes out as the star the box shows.
    w->sendmex->clear();
    sent.clear();
    QTest::keyClick(w->sendmex, Qt::Key_Asterisk, Qt::KeypadModifier);
    EXPECT_EQ(w->sendmex->toPlainText(), QStringLiteral("*"));
    EXPECT_EQ(sent, QStringList({QStringLiteral("*")}));
}

// Text pasted into the type-ahead box goes to the keyer once, by every road
// the box pastes on, and waits while the hold is on: the box shows only
// what went out or is held.
TEST_F(MorseFixture, TextPastedIntoTheTypeAheadBoxGoesOutByEveryRoad)
{
    ASSERT_TRUE(ShowMorseActive(*w));
    w->sendmex->setFocus();
    const QString text = QStringLiteral("cq de k1abc");
    QClipboard *clipboard = QApplication::clipboard();
    clipboard->setText(text);
    // Returns a callable instead of pressing the key, so that the loop below can set up the hold
    // first. Key and modifiers are captured by value because they are gone once this lambda
    // returns.
    auto key = [this](Qt::Key k, Qt::KeyboardModifiers m) {
        return [this, k, m] { QTest::keyClick(w->sendmex, k, m); };
    };
    auto menuPaste = [this] {
        // The caller owns the menu that createStandardContextMenu returns, hence the unique_ptr.
        const std::unique_ptr<QMenu> menu(w->sendmex->createStandardContextMenu());
        // The entry is found by its object name, since its caption may be translated.
        QAction *paste = menu->findChild<QAction *>(QStringLiteral("edit-paste"));
        // A failed ASSERT leaves only this lambda. The comparisons in the loop then fail under the
        // road's name.
        ASSERT_NE(paste, nullptr);
        paste->trigger();
    };
    struct Road
    {
        const char *name;
        bool hold;
        std::function<void()> paste;
    };
    // Both ways of pasting run with the hold off and on. The remaining roads depend on the
    // platform and are added below where they exist.
    std::vector<Road> roads = {
        {"Ctrl+V", false, key(Qt::Key_V, Qt::ControlModifier)},
        {"the box's menu", false, menuPaste},
        {"Ctrl+V while the hold is on", true, key(Qt::Key_V, Qt::ControlModifier)},
        {"the box's menu while the hold is on", true, menuPaste},
    };
    // Shift+Insert pastes only where Qt binds it to Paste, so the road is left out elsewhere.
    if (QKeySequence::keyBindings(QKeySequence::Paste)
            .contains(QKeySequence(Qt::ShiftModifier | Qt::Key_Insert)))
        roads.push_back({"Shift+Insert", false, key(Qt::Key_Insert, Qt::ShiftModifier)});
    // Pasting with the middle button needs a mouse selection besides the clipboard, as X11 has.
    // The selection gets the same text, so one expectation serves all roads.
    if (clipboard->supportsSelection()) {
        clipboard->setText(text, QClipboard::Selection);
        roads.push_back({"the middle button", false, [this] {
                             QTest::mouseClick(w->sendmex->viewport(), Qt::MiddleButton,
                                               Qt::NoModifier, QPoint(5, 5));
                         }});
    }
    for (const Road &r : roads) {
        SCOPED_TRACE(r.name);
        w->sendmex->clear();
        if (r.hold)
            w->command(1032)->trigger();
        // Emptied after the hold is switched, so that the list holds nothing but what the paste
        // causes.
        sent.clear();
        r.paste();
        EXPECT_EQ(w->sendmex->toPlainText(), text);
        if (r.hold) {
            EXPECT_TRUE(sent.isEmpty());
            // The leading space comes from switching the hold on, the text from the paste.
            EXPECT_EQ(w->sHeldText, QStringLiteral(" ") + text);
            // Releasing the hold also restores the state the next road starts from.
            w->command(1032)->trigger();
            EXPECT_EQ(sent, QStringList({QStringLiteral(" ") + text + QStringLiteral(" "),
                                         QStringLiteral("!")}));
        } else {
            EXPECT_EQ(sent, QStringList{text});
        }
    }
    EXPECT_FALSE(w->sendmex->acceptDrops()) << "a drag inside the box would send it twice";
}

// Clear while the program closes empties the boxes and keys no abort.
TEST_F(MorseFixture, AClearWhileClosingSendsNoAbort)
{
    type("cq");
    // Puts text into the echo box, so that finding it empty afterwards proves something.
    w->cmnTavrix_CWCharacterSent(QStringLiteral("CQ"));
    g.ShuttingDown = true;
    sent.clear();
    // Command 1033 clears both boxes and then calls AbortThatCW, whose ShuttingDown check holds
    // back character 27.
    w->command(1033)->trigger();
    EXPECT_TRUE(sent.isEmpty());
    EXPECT_TRUE(w->sendmex->toPlainText().isEmpty());
    EXPECT_TRUE(w->sendmex2->toPlainText().isEmpty());
}

// A message button sends its message on the left button only and hands
// the keyboard back to the type-ahead box, caret at the end.
TEST_F(MorseFixture, AMessageButtonSendsOnTheLeftButtonAndGivesTheBoxTheKeys)
{
    ASSERT_TRUE(ShowMorseActive(*w));
    // The focus starts in the echo box, so finding it in the type-ahead box later shows that the
    // button moved it.
    w->sendmex2->setFocus();
    for (Qt::MouseButton other : {Qt::RightButton, Qt::MiddleButton})
        QTest::mouseClick(w->button(4), other);
    EXPECT_TRUE(sent.isEmpty());
    w->EditCWMessages->hide(); // the right button's menu
    QTest::mouseClick(w->button(4), Qt::LeftButton);
    // The space and the message are separate sends, and '* goes out as stored: the own call is
    // filled in for captions and tool tips, not for sending.
    EXPECT_EQ(sent, QStringList({QStringLiteral(" "), QStringLiteral("'* ")}));
    EXPECT_EQ(QApplication::focusWidget(), w->sendmex);
    EXPECT_EQ(w->sendmex->textCursor().position(), w->sendmex->toPlainText().size());
}

TEST_F(MorseFixture, MessagesAbortAndSpeed)
{
    w->ProcessCWButton(4);
    EXPECT_EQ(sent, QStringList({QStringLiteral(" "), QStringLiteral("'* ")}));
    EXPECT_TRUE(w->sendmex->toPlainText().endsWith(QStringLiteral("'* ")));
    EXPECT_TRUE(w->button(4)->toolTip().isEmpty()) << "tool tips only when asked for";
    // The flag is read on activation, so it is set before the window first becomes active.
    g.DisplayToolTips = true;
    ASSERT_TRUE(ShowMorseActive(*w));
    EXPECT_EQ(w->button(4)->toolTip(), QStringLiteral("K1ABC"));
    EXPECT_EQ(w->sendmex->toolTip(), QStringLiteral("Type ahead buffer"));

    sent.clear();
    w->command(1033)->trigger();
    // Clear sends character 27 and nothing else, in contrast to the shutdown case above.
    EXPECT_EQ(sent, QStringList({QString(QChar(27))}));
    EXPECT_TRUE(w->sendmex->toPlainText().isEmpty());

    EXPECT_EQ(w->iCWDotInterval, 60); // the stored 20 wpm keys at 20
    // Each step starts from the speed the one before left: 15, then 30, then 31, then 30 again.
    // 1200 / 31 is 38.7 and gives 38.
    const std::tuple<int, int, qint16> steps[] = {
        {1034, 15, 80}, {1037, 30, 40}, {1038, 31, 38}, {1039, 30, 40}};
    for (auto [id, speed, interval] : steps) {
        w->command(id)->trigger();
        EXPECT_EQ(w->Label1->text(), QString::number(speed)) << id;
        EXPECT_EQ(intervals.last(), interval) << id;
        // runCommand writes the displayed speed back, so the shared speed follows each click.
        EXPECT_EQ(g.Keying.codeSpeed(), speed) << id;
    }
}

// A speed set elsewhere (the radio's own speed keys, the phone link) shows
// at once, also one past the window's Faster limit; a speed below 2 is no
// speed.
TEST_F(MorseFixture, ASpeedSetElsewhereShowsAtOnce)
{
    struct Case
    {
        qint16 wpm;
        const char *shown;
        qint16 dotInterval;
    };
    // The rows build on each other. The speed 1 is ignored, so the second row still expects the 25
    // and 48 of the first. 1200 / 64 is 18.75 and gives 18.
    for (const Case &c : {Case{25, "25", 48}, Case{1, "25", 48}, Case{64, "64", 18},
                          Case{50, "50", 24}, Case{30, "30", 40}}) {
        g.Keying.setCodeSpeed(c.wpm);
        EXPECT_EQ(w->Label1->text(), QLatin1String(c.shown)) << c.wpm;
        EXPECT_EQ(w->iCWDotInterval, c.dotInterval) << c.wpm;
    }
    // A hold switched on and off and the window made active again keep a
    // fast speed set elsewhere: the keyer is not pulled back to 50.
    g.Keying.setCodeSpeed(64);
    // Each trigger makes runCommand store the number in Label1. It stays 64 because the label took
    // over the outside speed.
    w->command(1032)->trigger();
    w->command(1032)->trigger();
    EXPECT_EQ(g.Keying.codeSpeed(), 64);
    ASSERT_TRUE(ShowMorseActive(*w));
    ASSERT_FALSE(intervals.isEmpty());
    // Activation hands iCWDotInterval to the link, and it has to be the 18 that belongs to 64 wpm.
    EXPECT_EQ(intervals.last(), 18);
    // Faster has no result at 50 or above, so label and speed stay at 64, while Slower still
    // counts down from there to 63.
    w->command(1038)->trigger();
    EXPECT_EQ(w->Label1->text(), QStringLiteral("64")) << "Faster stops above 50";
    w->command(1039)->trigger();
    EXPECT_EQ(g.Keying.codeSpeed(), 63);
    EXPECT_EQ(intervals.last(), 1200 / 63);
    // The window's own speed keys store the speed and it stays shown.
    w->command(1034)->trigger();
    EXPECT_EQ(g.Keying.codeSpeed(), 15);
    EXPECT_EQ(w->Label1->text(), QStringLiteral("15"));
}

TEST_F(MorseFixture, NeverSmallerThanItsLayoutNeeds)
{
    w->show();
    // Asks for 26 by 166 pixels, below the minimum in both directions, and expects the minimum of
    // 33 by 200 instead.
    w->resize(400 / 15, 2500 / 15);
    EXPECT_EQ(w->size(), QSize(500 / 15, 3000 / 15));
}

// White rules frame the black status panel: a thick one under the toolbar,
// a thin one between the panel and the message buttons.
TEST_F(MorseFixture, TheStatusPanelHasItsWhiteRulesAboveAndBelow)
{
    w->resize(600, 400);
    w->show();
    // Positions and colours are read from the laid-out window, so the test waits until it is on
    // the screen.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    auto *bar = w->findChild<QToolBar *>(QStringLiteral("CommandBars1"));
    auto *line1 = w->findChild<QWidget *>(QStringLiteral("Line1"));
    auto *panel = w->findChild<QWidget *>(QStringLiteral("Shape1"));
    auto *line2 = w->findChild<QWidget *>(QStringLiteral("Line2"));
    ASSERT_TRUE(bar && line1 && panel && line2);
    EXPECT_EQ(line1->height(), 3);
    EXPECT_EQ(line2->height(), 1);
    // QRect::bottom() is the last row inside the rectangle, so adding 1 gives the first row below
    // it. Equality therefore proves that there is no gap.
    EXPECT_EQ(line1->y(), bar->geometry().bottom() + 1);
    EXPECT_EQ(panel->y(), line1->geometry().bottom() + 1);
    EXPECT_EQ(line2->y(), panel->geometry().bottom() + 1);
    // Only the order is checked here, because the layout leaves spacing between the rule and the
    // buttons.
    EXPECT_LT(line2->geometry().bottom(), w->button(1)->y());
    for (QWidget *line : {line1, line2})
        EXPECT_EQ(line->width(), w->width()) << line->objectName().toStdString();
    // As the window shows them.
    const QImage shown = w->grab().toImage();
    for (QWidget *line : {line1, line2})
        EXPECT_EQ(shown.pixelColor(line->geometry().center()), QColor(Qt::white))
            << line->objectName().toStdString();
    // Samples one pixel in from the panel's left edge, clear of the yellow text.
    EXPECT_EQ(shown.pixelColor(panel->geometry().left() + 1, panel->geometry().center().y()),
              QColor(Qt::black));
}

// The echo box's grey and the status panel's black colour those boxes only:
// the echo box's scroll bar looks like the type-ahead box's, and the counter's
// right-button menu like any read-only box's.
TEST_F(MorseFixture, TheGreyAndBlackStayOnTheBoxesTheyColour)
{
    w->resize(600, 700);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // 200 lines are more than either box can show, so both get a vertical scroll bar.
    const QString lines = QStringLiteral("E\n").repeated(200);
    for (QPlainTextEdit *box : {static_cast<QPlainTextEdit *>(w->sendmex), w->sendmex2}) {
        box->setPlainText(lines);
        // With the bar at the top, its handle stays clear of the lower part, where the groove
        // colour is read below.
        box->verticalScrollBar()->setValue(0);
    }
    QScrollBar *typed = w->sendmex->verticalScrollBar();
    QScrollBar *echo = w->sendmex2->verticalScrollBar();
    ASSERT_TRUE(QTest::qWaitFor([&] { return typed->isVisible() && echo->isVisible(); }, 5000));
    // Reads the bar in the middle of its width and three quarters down, away from the handle.
    const auto groove = [](QScrollBar *bar) {
        const QImage shown = bar->grab().toImage();
        return shown.pixelColor(shown.width() / 2, shown.height() * 3 / 4);
    };
    EXPECT_EQ(groove(echo), groove(typed));
    const QImage echoArea = w->sendmex2->viewport()->grab().toImage();
    // The bottom right corner lies beyond the one-letter lines, so the pixel shows plain
    // background.
    EXPECT_EQ(echoArea.pixelColor(echoArea.width() - 3, echoArea.height() - 3),
              QColor(192, 192, 192));

    // The reference box has the same text and is read-only too, so both menus offer the same
    // entries and can be compared pixel by pixel.
    QLineEdit plain(w->Text1->text());
    plain.setReadOnly(true);
    const std::unique_ptr<QMenu> reference(plain.createStandardContextMenu());
    const std::unique_ptr<QMenu> counter(w->Text1->createStandardContextMenu());
    EXPECT_EQ(counter->grab().toImage(), reference->grab().toImage());
    // The counter itself stays yellow on black.
    const QImage shownCounter = w->Text1->grab().toImage();
    EXPECT_EQ(shownCounter.pixelColor(2, shownCounter.height() / 2), QColor(Qt::black));
}

// The echo and type-ahead boxes start half and half; the divider stays
// between a fifth and four fifths.
TEST_F(MorseFixture, TheDividerStartsHalfWayAndStaysWithinItsRange)
{
    w->resize(600, 900);
    w->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    auto *splitter = w->findChild<QSplitter *>(QStringLiteral("Splitter1"));
    ASSERT_TRUE(splitter);
    const QList<int> start = splitter->sizes();
    const int both = start.value(0) + start.value(1);
    ASSERT_GT(both, 0);
    // An odd total cannot be halved exactly, so a difference of 1 is accepted.
    EXPECT_LE(std::abs(start.value(0) - start.value(1)), 1);
    splitter->setSizes({both * 19 / 20, both - both * 19 / 20});
    // setSizes does not report a move, so the signal is emitted by hand, as a drag of the divider
    // would do it.
    emit splitter->splitterMoved(both * 19 / 20, 1);
    // The echo box was given 95 percent and is put back to four fifths: of 500 pixels it asked for
    // 475 and keeps 400.
    EXPECT_EQ(splitter->sizes().value(0), both * 4 / 5);
    // The helper is also checked directly: 10 of 100 is raised to 20, 50 stays, 95 is lowered to
    // 80. With a total of 0 there is no range to apply, and the 5 comes back unchanged.
    const struct
    {
        int echo, both, kept;
    } cases[] = {{10, 100, 20}, {50, 100, 50}, {95, 100, 80}, {5, 0, 5}};
    for (const auto &c : cases)
        EXPECT_EQ(EchoPaneHeight(c.echo, c.both), c.kept) << c.echo << " of " << c.both;
}

TEST_F(MorseFixture, EchoIsCutAndStampsActivity)
{
    // The first echo fills the box to 501 characters. The second has to drop one of them to make
    // room for the T, so the length stays the same.
    w->cmnTavrix_CWCharacterSent(QString(501, u'E'));
    w->cmnTavrix_CWCharacterSent(QStringLiteral("T"));
    EXPECT_EQ(w->sendmex2->toPlainText().size(), 501);
    EXPECT_TRUE(w->sendmex2->toPlainText().endsWith(u'T'));
}

TEST_F(MorseFixture, CounterHangCountdownAndChangedMessagesFollowOnTheTick)
{
    g.contestSerial().set(0);
    g.CWTimeoutDelay = 5;
    qint32 left = 5;
    TestMorseLinks links;
    // left is captured by reference, so the test changes what the link reports by assigning to it.
    links.on.hangCountdown = [&left] { return left; };
    w = std::make_unique<MorseWindow>(g, std::make_unique<TestMorseLinks>(links));
    ASSERT_TRUE(ShowMorseActive(*w));
    // tick() is called directly, so the checks do not have to wait for the window's timer.
    w->tick();
    EXPECT_TRUE(w->Text1->text().isEmpty()) << "no counter below 1";
    EXPECT_FALSE(w->Label4->isEnabled()) << "grey while the whole hang is left";
    g.contestSerial().set(42);
    left = 3;
    // A changed countdown enables the label and writes its number in the same tick.
    w->tick();
    EXPECT_EQ(w->Text1->text(), QStringLiteral("42"));
    EXPECT_TRUE(w->Label4->isEnabled());
    EXPECT_EQ(w->Label4->text(), QStringLiteral("3"));
    left = 5;
    w->tick();
    EXPECT_FALSE(w->Label4->isEnabled());

    // New messages from the Station Settings reach captions and tool tips.
    g.CWMessage3 = QStringLiteral("test de '*");
    // CWMessage3 belongs to button 5. The notice updates the tool tips whatever DisplayToolTips
    // says, so no activation is needed.
    g.MorseNotices->tellMessagesChanged();
    EXPECT_EQ(w->button(5)->toolTip(), QStringLiteral("test de K1ABC"));
    EXPECT_TRUE(w->button(5)->text().startsWith(QStringLiteral("F5: test")));
}

TEST(MorseWindowSettings, CodeFontWindowStateAndTheMessageEditor)
{
    velorin::testing::TempFolder folder;
    Globals g;
    // The store lives in a temporary folder, so the test works on a settings file of its own.
    g.Settings = std::make_shared<SettingsStore>(folder.file(QStringLiteral("Velorin.ini")),
                                                 platform::DataProtection::Backend::KeyFileOnly);
    g.Settings->save(QStringLiteral("Settings"), QStringLiteral("CodeFontName"),
                     QStringLiteral("X"));
    g.Settings->save(QStringLiteral("Settings"), QStringLiteral("CodeFontSize"), 0);
    g.Settings->save(QStringLiteral("Settings"), QStringLiteral("CodeFontBold"),
                     QStringLiteral("True"));
    // 2 stands for maximized. The window reads it in its constructor, so it has to be stored
    // before that.
    g.Settings->save(QStringLiteral("Settings"), QStringLiteral("CodeWindowState"), 2);
    int edits = 0;
    TestMorseLinks links;
    links.on.editCWMessages = [&edits] { ++edits; };
    {
        // The inner scope destroys this window before the second one further down is built.
        MorseWindow w(g, std::make_unique<TestMorseLinks>(links));
        // At load a short name and a size of 0 are corrected.
        EXPECT_EQ(w.sendmex->font().family(), QStringLiteral("Arial"));
        EXPECT_EQ(w.sendmex->font().pointSize(), 10);
        EXPECT_TRUE(w.sendmex2->font().bold());
        EXPECT_EQ(w.iWindowState, 2);
        // A font changed in the program settings is read again as stored.
        g.Settings->save(QStringLiteral("Settings"), QStringLiteral("CodeFontName"),
                         QStringLiteral("Courier"));
        g.Settings->save(QStringLiteral("Settings"), QStringLiteral("CodeFontSize"), 14);
        g.Settings->save(QStringLiteral("Settings"), QStringLiteral("CodeFontItalic"),
                         QStringLiteral("True"));
        // The notice makes the window read the font again without correcting it, so name, size and
        // italic arrive as stored.
        g.Fonts->tell(FontUse::Code);
        EXPECT_EQ(w.sendmex->font().family(), QStringLiteral("Courier"));
        EXPECT_EQ(w.sendmex2->font().pointSize(), 14);
        EXPECT_TRUE(w.sendmex->font().italic());

        // The right button's menu opens the CW macros of the Station Settings.
        QAction *edit =
            w.EditCWMessages->findChild<QAction *>(QStringLiteral("tbCodeEditCWMessages"));
        ASSERT_NE(edit, nullptr);
        EXPECT_EQ(edit->text(), QStringLiteral("Edit CW Messages..."));
        EXPECT_EQ(w.button(1)->contextMenuPolicy(), Qt::CustomContextMenu);
        edit->trigger();
        EXPECT_EQ(edits, 1);

        // Closed in the normal state: the state read at load is written.
        g.Settings->save(QStringLiteral("Settings"), QStringLiteral("CodeWindowState"), 7);
        w.show();
        // closeEvent writes the state only when neither the minimized nor the maximized bit is
        // set, which showNormal makes sure of.
        w.showNormal();
        w.close();
        EXPECT_EQ(g.Settings->get(QStringLiteral("Settings"), QStringLiteral("CodeWindowState")),
                  QStringLiteral("2"));
    }
    // Closed maximized: nothing written.
    g.Settings->save(QStringLiteral("Settings"), QStringLiteral("CodeWindowState"), 0);
    MorseWindow w(g, std::make_unique<TestMorseLinks>(links));
    w.showMaximized();
    w.close();
    EXPECT_EQ(g.Settings->get(QStringLiteral("Settings"), QStringLiteral("CodeWindowState")),
              QStringLiteral("0"));
}

// The font size and the window state are stored as 16-bit whole numbers: a
// text with a fraction is its number, one beyond the range is none.
TEST(MorseWindowSettings, StoredSizeAndStateAreReadAsWholeNumbers)
{
    velorin::testing::TempFolder folder;
    Globals g;
    g.Settings = std::make_shared<SettingsStore>(folder.file(QStringLiteral("Velorin.ini")),
                                                 platform::DataProtection::Backend::KeyFileOnly);
    // 65538 and 65537 would become 2 and 1 if cut to 16 bits, so the expected 0 shows that they
    // are refused. 70000 and "nan" give no size, and the load correction puts 10 in its place.
    const struct
    {
        const char *size;
        int pointSize;
        const char *state;
        int windowState;
    } cases[] = {{"12.0", 12, "1.0", 1},
                 {" 14 ", 14, " 2 ", 2},
                 {"70000", 10, "65538", 0},
                 {"nan", 10, "65537", 0}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.size);
        g.Settings->save(QStringLiteral("Settings"), QStringLiteral("CodeFontSize"),
                         QLatin1String(c.size));
        g.Settings->save(QStringLiteral("Settings"), QStringLiteral("CodeWindowState"),
                         QLatin1String(c.state));
        // Font and state are read in the constructor, so each case needs a new window.
        MorseWindow w(g, std::make_unique<TestMorseLinks>());
        EXPECT_EQ(w.sendmex->font().pointSize(), c.pointSize);
        EXPECT_EQ(w.iWindowState, c.windowState);
    }
}

TEST(MorseWindowSettings, LeavingOrClosingTheWindowGivesTheRadioBack)
{
    Globals g;
    MorseWindow w(g, std::make_unique<TestMorseLinks>());
    ASSERT_TRUE(ShowMorseActive(w));
    // A server that reported a failure leaves the radio alone until then.
    WritableRig(g).bServerReady = false;
    // Activating a second window is what deactivates the first and so sets the flag.
    QWidget elsewhere;
    ASSERT_TRUE(ShowMorseActive(elsewhere));
    EXPECT_TRUE(g.Rig().bServerReady);
    // Lowered once more, so that the next check sees what closing does and not what the
    // deactivation left behind.
    WritableRig(g).bServerReady = false;
    w.close();
    EXPECT_TRUE(g.Rig().bServerReady);
}

// The code font's bold and italic are read as Program Settings' font page
// reads them: a "1.0" or "2" stored by hand is on as well.
TEST(MorseWindowSettings, TheCodeFontFlagsReadAsTheFontPageShowsThem)
{
    // Any number other than 0 counts as on, fractions and -1 included, and "True" is accepted in
    // either case. A text that is neither, such as "abc", is off.
    const struct
    {
        const char *stored;
        bool on;
    } cases[] = {{"True", true}, {"true", true},   {"1", true},  {"-1", true},  {"1.0", true},
                 {"2", true},    {"False", false}, {"0", false}, {"abc", false}};
    velorin::testing::TempFolder folder;
    Globals g;
    g.Settings = std::make_shared<SettingsStore>(folder.file(QStringLiteral("Velorin.ini")),
                                                 platform::DataProtection::Backend::KeyFileOnly);
    for (const auto &c : cases) {
        SCOPED_TRACE(c.stored);
        for (const char *key : {"CodeFontBold", "CodeFontItalic"})
            g.Settings->save(QStringLiteral("Settings"), QLatin1String(key),
                             QLatin1String(c.stored));
        MorseWindow w(g, std::make_unique<TestMorseLinks>());
        EXPECT_EQ(w.sendmex->font().bold(), c.on);
        EXPECT_EQ(w.sendmex->font().italic(), c.on);
    }
}

TEST(MorseLogic, HangSecondsFontAndCounter)
{
    // The arguments are the hang time, the seconds since the last activity and whether something
    // is being keyed. 5 - 9 stops at 0, and an age of -120 is limited to the full 5.
    EXPECT_EQ(HangSecondsLeft(5, 0, false), 5);
    EXPECT_EQ(HangSecondsLeft(5, 2, false), 3);
    EXPECT_EQ(HangSecondsLeft(5, 9, false), 0);
    EXPECT_EQ(HangSecondsLeft(5, 9, true), 5) << "keying holds the whole hang";
    EXPECT_EQ(HangSecondsLeft(5, -120, false), 5) << "activity stamped ahead";
    EXPECT_EQ(HangSecondsLeft(0, 3, false), 0);
    EXPECT_EQ(CounterText(0), QString());
    EXPECT_EQ(CounterText(-3), QString());
    EXPECT_EQ(CounterText(7), QStringLiteral("7"));
    // Without correction the short name is kept and the unreadable size is reported as 0, which
    // the window takes as a reason to leave the size alone.
    const CodeFont raw = CodeFontFrom(QStringLiteral("X"), QStringLiteral("abc"),
                                      QStringLiteral("-1"), QStringLiteral("no"), false);
    EXPECT_EQ(raw.name, QStringLiteral("X"));
    EXPECT_EQ(raw.size, 0);
    EXPECT_TRUE(raw.bold);
    EXPECT_FALSE(raw.italic);
    const CodeFont fixed = CodeFontFrom(QStringLiteral("X"), QStringLiteral("0"),
                                        QStringLiteral("False"), QStringLiteral("True"), true);
    EXPECT_EQ(fixed.name, QStringLiteral("Arial"));
    EXPECT_EQ(fixed.size, 10);
    EXPECT_TRUE(fixed.italic);
}

// Nothing keys the radio: the window says so; once the radio server can
// send (a keying line, a WinKeyer or the radio's own keyer) the notice goes
// at the next activation.
TEST(MorseWindowKeyer, SaysWhenNothingSends)
{
    Globals g;
    bool canSend = false;
    int asked = 0;
    std::function<void(bool)> pending;
    TestMorseLinks links;
    // Keeps the answer function instead of calling it, so the test decides when the reply arrives.
    links.on.askCanSendCw = [&](std::function<void(bool)> answer) {
        ++asked;
        pending = std::move(answer);
    };
    // The constructor already asks the first question, so asked is 1 before showKeyerState is
    // called below.
    MorseWindow w(g, std::make_unique<TestMorseLinks>(links));
    w.show();
    ASSERT_TRUE(pending);
    // Taking the function out empties pending, so whatever it holds later must come from a new
    // question.
    auto reply = std::exchange(pending, {});
    reply(canSend);
    EXPECT_TRUE(w.KeyerNotice->isVisible());
    EXPECT_EQ(w.KeyerNotice->text(), NoKeyerNotice());

    canSend = true;
    w.showKeyerState();
    w.showKeyerState(); // one question at a time
    // One question came from the constructor and one from the first of these two calls. The second
    // call found an answer outstanding and returned.
    EXPECT_EQ(asked, 2);
    reply = std::exchange(pending, {});
    reply(canSend);
    EXPECT_FALSE(w.KeyerNotice->isVisible());
}

// The radio's keys act wherever the focus is in the window, each key once;
// only the type-ahead box sends what is typed.
TEST(MorseWindowKeys, TheRadioKeysActWhereverTheFocusIs)
{
    Globals g;
    QStringList pressed, released, sent;
    TestMorseLinks links;
    // Takes the Left key and refuses all others, so both outcomes can be seen in one test.
    links.on.keyPressed = [&](QKeyEvent &e) {
        pressed << QKeySequence(e.key()).toString();
        return e.key() == Qt::Key_Left;
    };
    links.on.keyReleased = [&](QKeyEvent &e) {
        released << QKeySequence(e.key()).toString();
        return false;
    };
    links.on.sendCW = [&](const QString &t) { sent << t; };
    MorseWindow w(g, std::make_unique<TestMorseLinks>(links));
    ASSERT_TRUE(ShowMorseActive(w));
    // Runs once with the focus in the echo box and once in the type-ahead box. A single entry in
    // each list shows that a key is not reported twice.
    for (QWidget *focus : {static_cast<QWidget *>(w.sendmex2), static_cast<QWidget *>(w.sendmex)}) {
        SCOPED_TRACE(focus->objectName().toStdString());
        pressed.clear();
        released.clear();
        focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), focus);
        QTest::keyClick(focus, Qt::Key_Left);
        EXPECT_EQ(pressed, QStringList{QStringLiteral("Left")});
        EXPECT_EQ(released, QStringList{QStringLiteral("Left")});
    }
    EXPECT_TRUE(sent.isEmpty()) << "a key the radio took sends nothing";
    w.sendmex2->setFocus();
    // The radio link refuses E, but the event filter sits on the type-ahead box alone, so nothing
    // is sent from here.
    QTest::keyClick(w.sendmex2, Qt::Key_E);
    EXPECT_TRUE(sent.isEmpty()) << "the echo box sends nothing";
    w.sendmex->setFocus();
    QTest::keyClick(w.sendmex, Qt::Key_E);
    EXPECT_EQ(sent, QStringList{QStringLiteral("E")});
}

// The tune switch keys the transmitter until it is switched off; a window
// closed with it on lets the key up, so no carrier stays on the air.
TEST(MorseWindowTune, ClosingTheWindowLetsTheKeyUp)
{
    Globals g;
    int down = 0, up = 0;
    TestMorseLinks links;
    links.on.rigKeyDown = [&] { ++down; };
    links.on.rigKeyUp = [&] { ++up; };
    // In the first round the tune switch is turned off before closing; in the second the window
    // closes with it on.
    for (const bool tuneOff : {true, false}) {
        SCOPED_TRACE(tuneOff ? "switched off first" : "closed keyed");
        down = up = 0;
        MorseWindow w(g, std::make_unique<TestMorseLinks>(links));
        ASSERT_TRUE(ShowMorseActive(w));
        // Clicking the action's own tool button toggles it as a user would, which runs the tune
        // handler.
        QWidget *tune = w.CommandBars1->widgetForAction(w.command(1040));
        ASSERT_NE(tune, nullptr);
        QTest::mouseClick(tune, Qt::LeftButton);
        ASSERT_EQ(down, 1);
        EXPECT_EQ(up, 0);
        if (tuneOff) {
            QTest::mouseClick(tune, Qt::LeftButton);
            EXPECT_EQ(up, 1);
        }
        w.close();
        // Both rounds end with one key-up. After a manual switch-off m_keyDown is already false
        // and closing adds none; otherwise closing makes it.
        EXPECT_EQ(up, 1) << "the key is let up once";
        EXPECT_EQ(down, 1);
    }
}
// The right button on a message button, as the window system delivers it,
// opens the menu at the pointer; its entry opens the message editor.
TEST(MorseWindowMenu, TheRightButtonOnAMessageOffersTheMessageEditor)
{
    Globals g;
    int edits = 0;
    TestMorseLinks links;
    links.on.editCWMessages = [&edits] { ++edits; };
    MorseWindow w(g, std::make_unique<TestMorseLinks>(links));
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    // The events below go to the native window and not to the button, so the point has to be in
    // window coordinates.
    const QPoint at = w.button(3)->mapTo(&w, QPoint(5, 5));
    // Pressing on the window handle leaves it to Qt to find the button and to create the context
    // menu request, which a click sent straight to the widget would not test in full.
    QTest::mousePress(w.windowHandle(), Qt::RightButton, {}, at);
    ASSERT_TRUE(QTest::qWaitFor([&w] { return w.EditCWMessages->isVisible(); }, 5000));
    QTest::mouseRelease(w.windowHandle(), Qt::RightButton, {}, at);
    // The button reports the point in its own coordinates, and the window has to turn it into this
    // screen position.
    EXPECT_EQ(w.EditCWMessages->pos(), w.mapToGlobal(at));
    QAction *edit = w.EditCWMessages->actions().value(0);
    ASSERT_NE(edit, nullptr);
    // Clicks the middle of the entry itself, so the menu has to trigger the action and close on
    // its own.
    QTest::mouseClick(w.EditCWMessages, Qt::LeftButton, {},
                      w.EditCWMessages->actionGeometry(edit).center());
    EXPECT_TRUE(QTest::qWaitFor([&edits] { return edits == 1; }, 5000));
    EXPECT_FALSE(w.EditCWMessages->isVisible());
}
