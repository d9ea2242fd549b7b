#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextEdit>
#include <QTimer>
#include <gtest/gtest.h>

#include "calldata/lookup/pellumshared.h"
#include "calldata/tests/webcallbook.h"
#include "main/core/focuscall.h"
#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/core/widgets/heldkeys.h"
#include "main/spots/cluster/finddialog.h"
#include "main/spots/cluster/senddxspot.h"
#include "testsupport/activationround.h"
#include "testsupport/contextmenuround.h"
#include "testsupport/heldkey.h"
#include "testsupport/modalanswer.h"
#include "testsupport/waitfor.h"

using namespace velorin;
using namespace velorin::cluster;

namespace {
QString Box(const QWidget &w, const char *name)
{
    return w.findChild<QLineEdit *>(QString::fromLatin1(name))->text();
}
void Type(QWidget &w, const char *name, const QString &text)
{
    auto *e = w.findChild<QLineEdit *>(QString::fromLatin1(name));
    e->clear();
    QTest::keyClicks(e, text);
}
} // namespace

// Call and frequency inputs: the message, or the text each node receives.
TEST(SendSpotDialog, EntriesMessagesAndTheLinesSent)
{
    struct Case
    {
        const char *call;
        const char *freq;
        const char *note;
        const char *message; // nullptr: sent
        const char *line;
        const char *query;
    };
    const Case cases[] = {
        {"ja1abc", "14025", "", "Please include decimal after kHz.", nullptr, nullptr},
        {"JA", "14025.0", "", "Valid DX call not entered.", nullptr, nullptr},
        {"JA1ABC", "1.0", "", "Frequency must have at least 4 digits and a decimal point.", nullptr,
         nullptr},
        {"JA1ABC", "123456789.0", "", "Frequency too high.", nullptr, nullptr},
        {"JA1ABC", "14O25.0", "", "Frequency must be a number of kHz.", nullptr, nullptr},
        {"JA1ABC", "14025.", "up 2", nullptr, "DX JA1ABC 14025.0 up 2",
         "callSign=W1AW&dxCallSign=JA1ABC&frequency=14025.0&info=up+2"},
        {"JA1ABC", "14025.1", "", nullptr, "DX JA1ABC 14025.1 ", nullptr},
        // Blanks around the figures are no decimals.
        {"JA1ABC", " 14025.1 ", "", nullptr, "DX JA1ABC 14025.1 ", nullptr},
        {"JA1ABC", "14025.25 ", "", nullptr, "DX JA1ABC 14025.0 ", nullptr},
        {"JA1ABC", "14025.25", "", nullptr, "DX JA1ABC 14025.0 ", nullptr},
        {"JA1ABC", "14025.258", "", nullptr, "DX JA1ABC 14025.0 ", nullptr},
        {"JA1ABC", "14025.1234", "", "Frequency too high.", nullptr, nullptr},
        {"JA1ABC", "3525.1234", "", nullptr, "DX JA1ABC 3525.1234 ", nullptr},
        {"JA1ABC", "3525.99", "", nullptr, "DX JA1ABC 3525.0 ", nullptr},
        {"JA1ABC", "3525.04", "tnx & 73", nullptr, "DX JA1ABC 3525.0 tnx & 73",
         "callSign=W1AW&dxCallSign=JA1ABC&frequency=3525.0&info=tnx+%26+73"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + c.freq);
        Globals g;
        g.MyCall = QStringLiteral("W1AW");
        g.SpotDestination = 8 | 32;
        Form21 dialog(g, nullptr);
        QStringList told;
        dialog.tell = [&](const QString &t, QMessageBox::Icon) { told << t; };
        Type(dialog, "Text1", QString::fromLatin1(c.call).toUpper());
        Type(dialog, "Text2", QString::fromLatin1(c.freq));
        Type(dialog, "Text3", QString::fromLatin1(c.note));
        dialog.send();
        if (c.message) {
            EXPECT_EQ(told, QStringList{QString::fromLatin1(c.message)});
            EXPECT_FALSE(dialog.entry());
            continue;
        }
        EXPECT_TRUE(told.isEmpty()) << told.join('|').toStdString();
        ASSERT_TRUE(dialog.entry());
        EXPECT_EQ(dialog.entry()->telnetLine, QString::fromLatin1(c.line));
        EXPECT_EQ(dialog.entry()->packetLine, QString::fromLatin1(c.line));
        if (c.query) {
            EXPECT_EQ(dialog.entry()->webClusterQuery, QString::fromLatin1(c.query));
        }
    }
}

// A context menu opened over the call or the comment and closed again is no
// entry: what was typed so far is not selected, so the next key adds to it.
TEST(SendSpotDialog, AContextMenuOverABoxKeepsTheCaret)
{
    const struct
    {
        const char *box, *before, *after, *text;
    } rows[] = {{"Text1", "K1AB", "C", "K1ABC"}, {"Text3", "big ", "sig", "big sig"}};
    for (const auto &row : rows) {
        SCOPED_TRACE(row.box);
        Globals g;
        Form21 dialog(g, nullptr);
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        auto *box = dialog.findChild<QLineEdit *>(QLatin1String(row.box));
        ASSERT_TRUE(box);
        box->clear();
        EXPECT_EQ(velorin::testing::TypedAcrossContextMenu(box, QLatin1String(row.before),
                                                           QLatin1String(row.after)),
                  QLatin1String(row.text));
    }
}

// The grid square's boxes come without an icon; Send's with the information icon.
TEST(SendSpotDialog, EachBoxShowsItsIcon)
{
    Globals g;
    Form21 dialog(g, nullptr);
    QList<std::pair<QString, QMessageBox::Icon>> told;
    dialog.tell = [&told](const QString &text, QMessageBox::Icon icon) {
        told.append({text, icon});
    };
    dialog.addGridSquare();
    Type(dialog, "Text1", QStringLiteral("JA1ABC"));
    dialog.addGridSquare();
    Type(dialog, "Text2", QStringLiteral("abc.0"));
    dialog.send();
    const QList<std::pair<QString, QMessageBox::Icon>> expected = {
        {QStringLiteral("Please enter DX Call."), QMessageBox::NoIcon},
        {QStringLiteral("Grid square not found."), QMessageBox::NoIcon},
        {QStringLiteral("Frequency must be a number of kHz."), QMessageBox::Information},
    };
    EXPECT_EQ(told, expected);
}

// Enter on Send brings up the refusal while the key is still down: its
// repeats do not answer the box.
TEST(SendSpotDialog, AHeldEnterDoesNotAnswerTheRefusal)
{
    const velorin::HeldKeyGuard heldKeys; // as the program runs
    Globals g;
    Form21 dialog(g, nullptr);
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    Type(dialog, "Text1", QStringLiteral("JA1ABC"));
    Type(dialog, "Text2", QStringLiteral("abc.0"));
    auto *frequency = dialog.findChild<QLineEdit *>(QStringLiteral("Text2"));
    frequency->setFocus();
    velorin::testing::HeldReturnBox box(QMessageBox::Ok);
    QTest::keyClick(frequency, Qt::Key_Return);
    ASSERT_TRUE(box.answered());
    EXPECT_EQ(box.told, QStringLiteral("Frequency must be a number of kHz."));
    EXPECT_TRUE(box.stayed) << "a repeat of the held key answered the box";
    EXPECT_FALSE(dialog.entry());
}

// Return held on a button or a box runs its command once, not again with
// every repeat of the key.
TEST(SendSpotDialog, AHeldReturnRunsItsCommandOnce)
{
    const velorin::HeldKeyGuard heldKeys; // as the program runs
    struct Case
    {
        const char *focus;
        const char *told;
    };
    const Case cases[] = {
        {"PushButton1", "Grid square not found."},
        {"Text2", "Frequency must be a number of kHz."},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.focus);
        Globals g;
        Form21 dialog(g, nullptr);
        QStringList told;
        dialog.tell = [&](const QString &t, QMessageBox::Icon) { told << t; };
        dialog.show();
        QApplication::setActiveWindow(&dialog);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
        Type(dialog, "Text1", QStringLiteral("JA1ABC"));
        Type(dialog, "Text2", QStringLiteral("abc.0"));
        auto *focus = dialog.findChild<QWidget *>(QLatin1String(c.focus));
        focus->setFocus();
        ASSERT_TRUE(focus->hasFocus());
        velorin::testing::HoldKey(focus, Qt::Key_Return, {}, 3);
        EXPECT_EQ(told, QStringList{QLatin1String(c.told)});
    }
}

// A frequency that is no number leaves Send ready: pressed, it says why.
TEST(SendSpotDialog, SendSaysWhatIsWrongInsteadOfGreyingOut)
{
    Globals g;
    Form21 dialog(g, nullptr);
    QStringList told;
    dialog.tell = [&](const QString &t, QMessageBox::Icon) { told << t; };
    auto *send = dialog.findChild<QPushButton *>(QStringLiteral("Command1"));
    EXPECT_FALSE(send->isEnabled()); // nothing typed yet
    Type(dialog, "Text1", QStringLiteral("JA1ABC"));
    Type(dialog, "Text2", QStringLiteral("abc.0"));
    ASSERT_TRUE(send->isEnabled());
    send->click();
    EXPECT_EQ(told, QStringList{QStringLiteral("Frequency must be a number of kHz.")});
    EXPECT_FALSE(dialog.entry());
    Type(dialog, "Text2", QString());
    EXPECT_FALSE(send->isEnabled());
}

// A box that Send shows takes the focus from the call box without the
// operator leaving it: the call keeps its letters as typed and does not
// become the program's focus call.
TEST(SendSpotDialog, ABoxThatSendShowsIsNoLeavingOfTheCallBox)
{
    Globals g;
    SetFocusCallSign(g, QStringLiteral("W1AW"));
    Form21 dialog(g, nullptr);
    auto *call = dialog.findChild<QLineEdit *>(QStringLiteral("Text1"));
    dialog.findChild<QLineEdit *>(QStringLiteral("Text2"))->setText(QStringLiteral("14025.0"));
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    call->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(call->hasFocus());
    call->clear();
    QTest::keyClicks(call, QStringLiteral("ja"));
    QStringList said;
    velorin::testing::ModalAnswer<QMessageBox> answer([&](QMessageBox &box) {
        said << box.text();
        box.button(QMessageBox::Ok)->click();
    });
    QTest::keyClick(call, Qt::Key_Return);
    ASSERT_TRUE(answer.answered());
    EXPECT_EQ(said, QStringList{QStringLiteral("Valid DX call not entered.")});
    EXPECT_EQ(call->text(), QStringLiteral("ja"));
    EXPECT_EQ(GetFocusCallSign(g), QStringLiteral("W1AW"));
    EXPECT_FALSE(dialog.entry());
}

// The call box and the note box, taking the focus by the keyboard or the
// mouse, select their text from the start: the call's first 20 characters,
// the note's first 30.
TEST(SendSpotDialog, ABoxTakingTheFocusSelectsTheStartOfItsText)
{
    Globals g;
    Form21 dialog(g, nullptr);
    dialog.tell = [](const QString &, QMessageBox::Icon) {};
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    auto *cancel = dialog.findChild<QPushButton *>(QStringLiteral("Command2"));
    const QString longText = QStringLiteral("JA1ABC/P TNX FOR THE QSO ON 20 M CW 599");
    const struct
    {
        const char *box;
        QString text;
        int selected;
    } cases[] = {{"Text1", longText, 20},
                 {"Text1", QStringLiteral("JA1ABC"), 6},
                 {"Text3", longText, 30},
                 {"Text3", QStringLiteral("up 2"), 4}};
    for (const auto &k : cases) {
        for (const Qt::FocusReason reason : {Qt::TabFocusReason, Qt::MouseFocusReason}) {
            auto *box = dialog.findChild<QLineEdit *>(QString::fromLatin1(k.box));
            cancel->setFocus(Qt::OtherFocusReason);
            box->setText(k.text);
            box->deselect();
            box->setFocus(reason);
            ASSERT_TRUE(box->hasFocus()) << k.box;
            EXPECT_EQ(box->selectionStart(), 0) << k.box << ' ' << reason;
            EXPECT_EQ(box->selectedText(), k.text.left(k.selected)) << k.box << ' ' << reason;
        }
    }
}

TEST(SendSpotDialog, FollowsTheRadioAndNamesTheDestinations)
{
    Globals g;
    WritableRig(g).lFrequency = 1402500;
    WritableRig(g).lSplitFrequency = 1403000;
    WritableRig(g).bSplitOn = true;
    g.focus().setCall(QStringLiteral("  VP8XYZ "));
    g.SpotDestination = 8 | 32;
    Form21 dialog(g, nullptr);
    EXPECT_EQ(Box(dialog, "Text1"), QStringLiteral("VP8XYZ"));
    EXPECT_EQ(Box(dialog, "Text2"), QStringLiteral("14025.0"));
    EXPECT_EQ(Box(dialog, "Text3"), QStringLiteral("Up 5.0"));
    EXPECT_EQ(dialog.findChild<QLabel *>(QStringLiteral("Label1"))->text(),
              QStringLiteral("Spot will be sent to My Spot List,Telnet"));
    EXPECT_TRUE(dialog.findChild<QPushButton *>(QStringLiteral("Command1"))->isEnabled());
    // The radio moves: the box follows.
    WritableRig(g).lFrequency = 705000;
    WritableRig(g).lSplitFrequency = 704950;
    dialog.followRadio();
    EXPECT_EQ(Box(dialog, "Text2"), QStringLiteral("7050.0"));
    EXPECT_EQ(Box(dialog, "Text3"), QStringLiteral("Dn .5"));

    EXPECT_EQ(SpotDestinationText(0), QStringLiteral("Spot will NOT be sent (no options chosen)"));
    EXPECT_EQ(SpotDestinationText(1 | 2 | 4 | 16),
              QStringLiteral("Spot will be sent to Web, Packet, Email, Pager"));
    EXPECT_FALSE(SplitNoteText(1402500, 1407500)); // 50 kHz away
    EXPECT_FALSE(SplitNoteText(1402500, 1402500));
}

// A radio half-way between two tenths of a kHz shows the even one, when the
// dialog opens and when its timer follows the radio.
TEST(SendSpotDialog, AHalfTenthOfTheRadioRoundsToTheEvenTenth)
{
    Globals g;
    WritableRig(g).lFrequency = 1402505;
    WritableRig(g).lSplitFrequency = 1402530;
    WritableRig(g).bSplitOn = true;
    Form21 dialog(g, nullptr);
    EXPECT_EQ(Box(dialog, "Text2"), QStringLiteral("14025.0"));
    EXPECT_EQ(Box(dialog, "Text3"), QStringLiteral("Up .2"));
    WritableRig(g).lFrequency = 705025;
    WritableRig(g).lSplitFrequency = 705070;
    EXPECT_TRUE(velorin::testing::WaitForEqual([&] { return Box(dialog, "Text2"); },
                                               QStringLiteral("7050.2")));
    EXPECT_TRUE(velorin::testing::WaitForEqual([&] { return Box(dialog, "Text3"); },
                                               QStringLiteral("Up .4")));
}

// Split switched off and on again at the same transmit frequency: the note
// the operator wrote meanwhile stays; a new transmit frequency brings the hint.
TEST(SendSpotDialog, SplitBackOnAtTheSameFrequencyKeepsTheOperatorsNote)
{
    Globals g;
    WritableRig(g).lFrequency = 1402500;
    WritableRig(g).lSplitFrequency = 1403000;
    WritableRig(g).bSplitOn = true;
    Form21 dialog(g, nullptr);
    ASSERT_EQ(Box(dialog, "Text3"), QStringLiteral("Up 5.0"));
    auto *timer = dialog.findChild<QTimer *>(QStringLiteral("Timer1"));
    ASSERT_TRUE(timer);
    // The dialog's own handler was connected first: a counted tick has run it.
    QSignalSpy ticks(timer, &QTimer::timeout);
    const auto nextTick = [&ticks] {
        const qsizetype before = ticks.count();
        return QTest::qWaitFor([&] { return ticks.count() > before; }, 5000);
    };
    Type(dialog, "Text3", QStringLiteral("QSX UP 5"));
    WritableRig(g).bSplitOn = false;
    ASSERT_TRUE(nextTick());
    WritableRig(g).bSplitOn = true;
    ASSERT_TRUE(nextTick());
    ASSERT_TRUE(nextTick());
    EXPECT_EQ(Box(dialog, "Text3"), QStringLiteral("QSX UP 5"));
    WritableRig(g).lSplitFrequency = 1402600;
    EXPECT_TRUE(velorin::testing::WaitForEqual([&] { return Box(dialog, "Text3"); },
                                               QStringLiteral("Up 1.0")));
}

// The shared look-up state, fresh while a test uses it and after.
struct FreshLookups
{
    FreshLookups() { calldata::ResetPellumShared(); }
    ~FreshLookups() { calldata::ResetPellumShared(); }
};

// The web callbook on the loopback answering K1AAA with grid FN42lh, the
// station in FN31pr.
struct GridCallbook
{
    GridCallbook()
    {
        server->route(QStringLiteral("/xml/current/"),
                      {QStringLiteral("<QRZDatabase><Callsign><call>K1AAA</call><fname>ANN</fname>"
                                      "<state>MA</state><grid>FN42lh</grid></Callsign><Session>"
                                      "<Key>k1</Key></Session></QRZDatabase>")});
        g.MyGridSquare = QStringLiteral("FN31pr");
    }
    ~GridCallbook()
    {
        pellum.reset();
        server.reset();
    }
    FreshLookups fresh;
    velorin::testing::TempFolder tmp;
    std::unique_ptr<calldata::PellumControl> pellum =
        velorin::testing::MakeBandPlanControl(tmp, QStringLiteral(GENERATED_BANDPLAN));
    std::unique_ptr<calldata::testing::ServiceServer> server =
        velorin::testing::StartWebCallbook(tmp, *pellum);
    Globals g;
};

// The grid square comes from a callbook on the web: the dialog asks and goes
// on, a second click while the answer is out asks nothing more, and the pair
// goes into the note once.
TEST(SendSpotDialog, TheGridAsksTheWebCallbookOnceAndNeverWaits)
{
    GridCallbook c;
    ASSERT_TRUE(c.server->started());
    Globals &g = c.g;
    auto &pellum = c.pellum;
    auto &server = c.server;
    {
        Form21 dialog(g, pellum.get());
        QStringList told;
        dialog.tell = [&told](const QString &text, QMessageBox::Icon) { told << text; };
        Type(dialog, "Text1", QStringLiteral("K1AAA"));
        Type(dialog, "Text3", QString());
        bool timerRan = false;
        QTimer::singleShot(0, [&timerRan] { timerRan = true; });
        dialog.addGridSquare();
        EXPECT_FALSE(timerRan) << "the dialog waited";
        EXPECT_TRUE(dialog.gridAsked());
        EXPECT_TRUE(Box(dialog, "Text3").isEmpty());
        dialog.addGridSquare();
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.gridAsked(); }, 10000));
        EXPECT_TRUE(velorin::testing::WaitForEqual([&dialog] { return Box(dialog, "Text3"); },
                                                   QStringLiteral("FN31<>FN42")));
        EXPECT_TRUE(told.isEmpty()) << told.join(' ').toStdString();
        EXPECT_EQ(velorin::testing::CallbookQueries(*server), 1);

        // Closed with the answer out: the late answer finds no dialog.
        Type(dialog, "Text1", QStringLiteral("K1BBB"));
        dialog.addGridSquare();
        EXPECT_TRUE(dialog.gridAsked());
    }
    // The late answer has come and been handled.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] {
            return velorin::testing::CallbookQueries(*server) == 2 &&
                   !calldata::pellumShared().LookupRequestInFlight;
        },
        10000));
    ASSERT_TRUE(velorin::testing::DrainPostedEvents());
}

// The call changed while the callbook was asked: that call's grid stays out
// of the new call's note.
TEST(SendSpotDialog, AGridAnswerForACallNoLongerEnteredAddsNothing)
{
    GridCallbook c;
    ASSERT_TRUE(c.server->started());
    Globals &g = c.g;
    auto &pellum = c.pellum;
    {
        Form21 dialog(g, pellum.get());
        QStringList told;
        dialog.tell = [&told](const QString &text, QMessageBox::Icon) { told << text; };
        Type(dialog, "Text1", QStringLiteral("K1AAA"));
        Type(dialog, "Text3", QString());
        dialog.addGridSquare();
        ASSERT_TRUE(dialog.gridAsked());
        Type(dialog, "Text1", QStringLiteral("K1BBB"));
        ASSERT_TRUE(QTest::qWaitFor([&dialog] { return !dialog.gridAsked(); }, 10000));
        EXPECT_EQ(Box(dialog, "Text3"), QString());
        EXPECT_TRUE(told.isEmpty()) << told.join(' ').toStdString();
        // Asked again for the call now entered, the answer counts.
        Type(dialog, "Text1", QStringLiteral("K1AAA"));
        dialog.addGridSquare();
        EXPECT_TRUE(velorin::testing::WaitForEqual([&dialog] { return Box(dialog, "Text3"); },
                                                   QStringLiteral("FN31<>FN42")));
    }
    EXPECT_TRUE(
        QTest::qWaitFor([&] { return !calldata::pellumShared().LookupRequestInFlight; }, 10000));
    ASSERT_TRUE(velorin::testing::DrainPostedEvents());
}

// Find over a pane of fixture text: match case, no wrap, restart on edit.
TEST(FindDialog, FindsEachMatchAndStopsAtTheEnd)
{
    QTextEdit pane;
    pane.setPlainText(QStringLiteral("DX de W3LPL: 14025.0 JA1ABC\nDX de K1TTT: 7003.5 ja1abc\n"));
    Dialog10 find(&pane);
    auto *what = find.findChild<QLineEdit *>(QStringLiteral("Text1"));
    auto *next = find.findChild<QPushButton *>(QStringLiteral("OKButton"));
    EXPECT_TRUE(what->text().isEmpty());
    EXPECT_FALSE(next->isEnabled());
    QTest::keyClicks(what, QStringLiteral("JA1ABC"));
    EXPECT_TRUE(next->isEnabled());
    find.findNext();
    EXPECT_EQ(pane.textCursor().selectedText(), QStringLiteral("JA1ABC"));
    EXPECT_EQ(pane.textCursor().selectionStart(), 21);
    find.findNext(); // match case is ticked: the lower-case one is not found
    EXPECT_FALSE(next->isEnabled());
    EXPECT_EQ(pane.textCursor().selectionStart(), 21);

    find.findChild<QCheckBox *>(QStringLiteral("Check1"))->setChecked(false);
    what->clear();
    QTest::keyClicks(what, QStringLiteral("ja1abc"));
    find.findNext();
    find.findNext();
    EXPECT_EQ(pane.textCursor().selectedText(), QStringLiteral("ja1abc"));

    EXPECT_EQ(FindNextMatch(QStringLiteral("aaa"), QStringLiteral("aa"), 1, true), 1);
    EXPECT_EQ(FindNextMatch(QStringLiteral("aaa"), QString(), 0, true), -1);
}

// The search box's own context menu gives the focus back without a new
// entry: the operator's selection stays as it was.
TEST(FindDialog, TheContextMenuLeavesTheSearchSelection)
{
    QTextEdit pane;
    Dialog10 find(&pane);
    find.show();
    QApplication::setActiveWindow(&find);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&find));
    auto *what = find.findChild<QLineEdit *>(QStringLiteral("Text1"));
    what->setFocus();
    ASSERT_TRUE(what->hasFocus());
    what->setText(QStringLiteral("JA1ABC W3LPL"));
    what->setSelection(2, 3);
    ASSERT_TRUE(velorin::testing::ContextMenuOpenedAndClosed(what));
    EXPECT_EQ(what->selectedText(), QStringLiteral("1AB"));
}

// The dialog keeps its design size, and the search box offers its first 20
// characters whenever it takes the focus.
TEST(FindDialog, KeepsItsSizeAndSelectsTheStartOfTheSearchOnFocus)
{
    QTextEdit pane;
    pane.setPlainText(QStringLiteral("DX de W3LPL: 14025.0 JA1ABC up 2 tnx for the qso\n"));
    QTextCursor c = pane.textCursor();
    c.setPosition(6);
    c.setPosition(48, QTextCursor::KeepAnchor);
    pane.setTextCursor(c);
    Dialog10 find(&pane);
    EXPECT_EQ(find.minimumSize(), find.maximumSize());
    EXPECT_GE(find.width(), 6120 / 15);
    EXPECT_GE(find.height(), 1635 / 15);

    find.show();
    QApplication::setActiveWindow(&find);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&find));
    auto *what = find.findChild<QLineEdit *>(QStringLiteral("Text1"));
    auto *cancel = find.findChild<QPushButton *>(QStringLiteral("CancelButton"));
    ASSERT_EQ(what->text().size(), 42);
    const struct
    {
        QString text;
        QString selected;
    } cases[] = {{what->text(), what->text().left(20)},
                 {QStringLiteral("JA1ABC"), QStringLiteral("JA1ABC")}};
    for (const auto &k : cases) {
        what->setText(k.text);
        cancel->setFocus(Qt::OtherFocusReason);
        what->deselect();
        what->setFocus(Qt::MouseFocusReason);
        ASSERT_TRUE(what->hasFocus());
        EXPECT_EQ(what->selectionStart(), 0) << k.text.toStdString();
        EXPECT_EQ(what->selectedText(), k.selected);
    }
}

// Back from another window the search box has the focus again, and an
// emptied search leaves nothing to find; a search typed stays ready.
TEST(FindDialog, EachActivationPutsTheFocusInTheSearchBox)
{
    const struct
    {
        QString typed;
        bool findNext;
    } cases[] = {{QStringLiteral("JA1ABC"), true}, {QString(), false}};
    for (const auto &k : cases) {
        QTextEdit pane;
        pane.setPlainText(QStringLiteral("DX de W3LPL: 14025.0 JA1ABC\n"));
        Dialog10 find(&pane);
        find.show();
        QApplication::setActiveWindow(&find);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&find));
        auto *what = find.findChild<QLineEdit *>(QStringLiteral("Text1"));
        auto *next = find.findChild<QPushButton *>(QStringLiteral("OKButton"));
        // Typing and erasing leave Find Next on, as any change does.
        QTest::keyClicks(what, QStringLiteral("x"));
        QTest::keyClick(what, Qt::Key_Backspace);
        QTest::keyClicks(what, k.typed);
        ASSERT_TRUE(next->isEnabled());
        auto *matchCase = find.findChild<QCheckBox *>(QStringLiteral("Check1"));
        matchCase->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(matchCase->hasFocus());
        ASSERT_TRUE(velorin::testing::LeaveAndComeBack(find));
        EXPECT_TRUE(what->hasFocus()) << k.typed.toStdString();
        EXPECT_EQ(next->isEnabled(), k.findNext) << k.typed.toStdString();
    }
}

// Enter, as the keyboard delivers it, runs Find Next from the search box and
// from the check box; Escape leaves the pane's selection as it was.
TEST(FindDialog, EnterFindsNextFromTheSearchBoxAndTheCheckBox)
{
    for (const char *focus : {"Text1", "Check1"}) {
        QTextEdit pane;
        pane.setPlainText(QStringLiteral("DX de W3LPL: 14025.0 JA1ABC\nDX de K1TTT: JA1ABC\n"));
        Dialog10 find(&pane);
        find.show();
        QApplication::setActiveWindow(&find);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&find));
        auto *what = find.findChild<QLineEdit *>(QStringLiteral("Text1"));
        QTest::keyClicks(what, QStringLiteral("JA1ABC"));
        auto *target = find.findChild<QWidget *>(QLatin1String(focus));
        target->setFocus(Qt::TabFocusReason);
        ASSERT_TRUE(target->hasFocus()) << focus;
        for (int start : {21, 41}) {
            QTest::keyClick(target, Qt::Key_Return);
            EXPECT_EQ(pane.textCursor().selectionStart(), start) << focus;
            EXPECT_EQ(pane.textCursor().selectedText(), QStringLiteral("JA1ABC")) << focus;
        }
        QTest::keyClick(target, Qt::Key_Escape);
        EXPECT_FALSE(find.isVisible()) << focus;
        EXPECT_EQ(pane.textCursor().selectionStart(), 41) << focus;
    }
}
