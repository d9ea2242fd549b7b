/*
 * Drives the bulk editor window Form89 over a logbook of three contacts and checks what it writes,
 * which messages it raises and when its buttons are live. The fixture hands the window a set of
 * test services whose hooks read the fixture's own fields, so a test steers a run by changing the
 * selection, the callbook or the answer to the cancel question. A run may end after the call that
 * starts it has returned, so tests attach a spy to runFinished first, start the run, and wait only
 * if the signal has not come yet. Then they read the contacts back and compare the recorded
 * messages.
 */
#include "callbookfixture.h"
#include "editorfixture.h"
#include "main/core/globals.h"
#include "main/core/widgets/heldkeys.h"
#include "main/logbookwindows/editor/logbookeditor.h"
#include "testmodificationwatch.h"
#include "testsupport/focusedkey.h"
#include "testsupport/heldkey.h"
#include "testsupport/othercellbuttons.h"
#include "testsupport/waitfor.h"

#include <QApplication>
#include <QCheckBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QThread>

namespace velorin::testing {
namespace {

using G = CallbookGetter;

// The editor's services as a test sets them; an empty one does what the
// program does without that part.
struct TestLogbookEditorServices final : LogbookEditorServices
{
    // The hooks sit in a member of their own because a class cannot have a function and a data
    // member of the same name, and each hook bears the name of the override that calls it.
    struct
    {
        std::function<std::optional<EditorLogWindow>()> logWindow;
        std::function<EntityFacts(qint16 dxcc)> entity;
        std::function<QString(const QString &mode)> addMode;
        std::function<void(const QString &text)> speak;
        std::function<int(const QString &text, int icon, int buttons)> messageBox;
        // A hook set here takes over the duty to call answered; it may do so before it returns, as
        // the fixture's does.
        std::function<void(const QString &text, int icon, int buttons,
                           std::function<void(int answer)> answered)>
            messageLater;
    } on;

    std::optional<EditorLogWindow> logWindow() override
    {
        // Without a hook the editor is told that there is no log window at all, which is not the
        // same as a window with nothing selected.
        return on.logWindow ? on.logWindow() : std::nullopt;
    }
    EntityFacts entity(qint16 dxcc) override { return on.entity ? on.entity(dxcc) : EntityFacts(); }
    QString addMode(QWidget *, const QString &mode) override
    {
        return on.addMode ? on.addMode(mode) : QString();
    }
    void speak(const QString &text) override
    {
        if (on.speak)
            on.speak(text);
    }
    int messageBox(QWidget *parent, const QString &text, int icon, int buttons) override
    {
        // Unset, this falls back to the base class instead of an empty result, and only then is
        // the parent widget used.
        return on.messageBox ? on.messageBox(text, icon, buttons)
                             : LogbookEditorServices::messageBox(parent, text, icon, buttons);
    }
    void messageLater(QWidget *parent, const QString &text, int icon, int buttons,
                      std::function<void(int answer)> answered) override
    {
        // The callback is moved only inside this branch, so the fallback below still gets it whole
        // when no hook is set.
        if (on.messageLater)
            return on.messageLater(text, icon, buttons, std::move(answered));
        LogbookEditorServices::messageLater(parent, text, icon, buttons, std::move(answered));
    }
};

// The services as the editor owns them.
std::unique_ptr<LogbookEditorServices> Owned(TestLogbookEditorServices s)
{
    // The argument is taken by value, so a test may pass its own copy or move it in. The hooks are
    // copied with it, but what they capture by reference is not: it must live as long as the
    // window that owns the services.
    return std::make_unique<TestLogbookEditorServices>(std::move(s));
}

class EditorWindow : public EditorTest
{
protected:
    void SetUp() override
    {
        EditorTest::SetUp();
        g.Log.setPath(logbook);
        // The order of adding is what the tests index by: ids[0] is DL1ABC, ids[1] is UA3XYZ,
        // ids[2] is W1AW. The band is stored as a bare "20" on purpose: a modification that goes
        // through leaves "20M", so the band also shows whether a contact was rewritten.
        for (const char *call : {"DL1ABC", "UA3XYZ", "W1AW"})
            ids << add({{QStringLiteral("call"), QLatin1String(call)},
                        {QStringLiteral("band"), QStringLiteral("20")}});
        callbook = std::make_shared<FixtureCallbook>();
        // The names are given in capitals, while the contacts are expected to hold "Hans", "Ivan"
        // and "Hiram" after a fill.
        callbook->add(QStringLiteral("DL1ABC"), {{G::FirstName, "HANS"}});
        callbook->add(QStringLiteral("UA3XYZ"), {{G::FirstName, "IVAN"}});
        callbook->add(QStringLiteral("W1AW"), {{G::FirstName, "HIRAM"}});
        // By default all three contacts are selected; tests that want fewer change this before the
        // run.
        selected = ids;
    }

    TestLogbookEditorServices services()
    {
        TestLogbookEditorServices s;
        // The hook reads the fixture's fields when it is called, not when the services are built.
        // A test can therefore change selected or callbook after calling services(), even after
        // the window is open, and the next call sees the new value.
        s.on.logWindow = [this]() -> std::optional<EditorLogWindow> {
            EditorLogWindow w;
            // Three columns are visible and QTH is not, so the field grid shows three rows.
            w.columns = {{"Call", "call", true, 0},
                         {"Name", "his_name", true, 1},
                         {"Band", "band", true, 2},
                         {"QTH", "qth", false, 3}};
            w.selected = selected;
            w.hasQuery = true;
            w.hasRecords = true;
            w.listedIds = [this] { return ids; };
            // Records the contact the log window is asked to go to; resyncedTo stays -1 when no
            // resync is asked for.
            w.resync = [this](qint64 id) { resyncedTo = id; };
            w.callbook = callbook;
            return w;
        };
        // Answers Ok to everything, so the confirmations before a run pass unless a test replaces
        // this hook.
        s.on.messageBox = [this](const QString &text, int, int) {
            shown << text;
            return QMessageBox::Ok;
        };
        s.on.messageLater = [this](const QString &text, int, int,
                                   std::function<void(int)> answered) {
            // The answer is given before this call returns, so a test needs no event loop to get
            // past a message. Only the exact text "Cancel updating?" takes cancelAnswer; other
            // messages get Ok. The check on answered is needed because calling an empty
            // std::function throws.
            shown << text;
            if (answered)
                answered(text == QLatin1String("Cancel updating?") ? cancelAnswer
                                                                   : QMessageBox::Ok);
        };
        return s;
    }

    // Finds the row by its caption and writes column 1, the value column. A caption that has no
    // row changes nothing and reports nothing, so the column must be visible in the log window the
    // test supplies.
    void setValue(Form89 &f, const QString &caption, const QString &value)
    {
        FieldGridModel &m = f.fieldGrid();
        for (int r = 0; r < m.rowCount(); ++r)
            if (m.rows()[r].caption == caption)
                m.setData(m.index(r, 1), value);
    }

    Globals g;
    QList<qint64> ids, selected;
    std::shared_ptr<FixtureCallbook> callbook;
    QStringList shown;
    // -1 means that no resync was asked for; a finished run is expected to set the last contact it
    // worked on.
    qint64 resyncedTo = -1;
    int cancelAnswer = QMessageBox::Ok;
};

TEST_F(EditorWindow, ListsTheVisibleFieldsAndArmsOnAKey)
{
    Form89 f(g, Owned(services()));
    // Call, Name and Band; the hidden QTH column gets no row.
    ASSERT_EQ(f.fieldGrid().rowCount(), 3);
    EXPECT_EQ(f.fieldGrid().rows()[1].caption, QStringLiteral("Name"));
    auto *modify = f.findChild<QPushButton *>(QStringLiteral("cmdModify"));
    auto *cancel = f.findChild<QPushButton *>(QStringLiteral("cmdCancel"));
    EXPECT_FALSE(modify->isEnabled());
    EXPECT_TRUE(cancel->isEnabled()) << "it closes the window between runs";
    EXPECT_TRUE(f.useSelected()->isChecked());
    EXPECT_TRUE(f.useSelected()->isEnabled());
    // One typed character in the comment box is enough to arm the actions, even with the field
    // grid still empty.
    QTest::keyClick(f.comment(), Qt::Key_A);
    EXPECT_TRUE(modify->isEnabled());
    // The value goes in as "dl1abc" and is read back in capitals, so the model normalises the call
    // sign as it is set.
    f.fieldGrid().setData(f.fieldGrid().index(0, 1), QStringLiteral("dl1abc"));
    EXPECT_EQ(f.fieldGrid().rows()[0].value, QStringLiteral("DL1ABC"));
    // Clearing does two things: it empties the values and disarms the buttons again.
    f.ClearAllFields();
    EXPECT_TRUE(f.fieldGrid().rows()[0].value.isEmpty());
    EXPECT_FALSE(modify->isEnabled());
}

// Only the left button moves the field grid's current cell: a middle or
// right press on another row opens no cell there.
TEST_F(EditorWindow, OnlyTheLeftButtonMovesTheFieldGridsCurrentCell)
{
    Form89 f(g, Owned(services()));
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    auto *grid = f.findChild<QTableView *>(QStringLiteral("TDBGrid1"));
    ASSERT_NE(grid, nullptr);
    const QModelIndex first = grid->model()->index(0, 1);
    const QModelIndex other = grid->model()->index(1, 1);
    grid->setCurrentIndex(first);
    ASSERT_EQ(grid->currentIndex(), first);
    EXPECT_TRUE(velorin::testing::OtherButtonsLeaveTheCurrentCell(grid, other));
    // The left click on the same cell shows that it can be reached, so the check before it did not
    // pass just because the row was out of range.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, grid->visualRect(other).center());
    EXPECT_EQ(grid->currentIndex(), other);
}

// A key that types arms the actions; moving about the window does not.
TEST_F(EditorWindow, OnlyATypedKeyArmsTheActions)
{
    // Tab, arrows, modifiers and F2 leave the buttons off. Backspace and Return count as typing
    // although they add no visible character.
    const struct
    {
        const char *control;
        Qt::Key key;
        bool arms;
    } cases[] = {
        {"Text1", Qt::Key_Tab, false},     {"Text1", Qt::Key_Backtab, false},
        {"Text1", Qt::Key_Left, false},    {"Text1", Qt::Key_Shift, false},
        {"Text1", Qt::Key_F2, false},      {"TDBGrid1", Qt::Key_Down, false},
        {"TDBGrid1", Qt::Key_Tab, false},  {"TDBGrid1", Qt::Key_Control, false},
        {"Text1", Qt::Key_A, true},        {"Text1", Qt::Key_Backspace, true},
        {"Text1", Qt::Key_Return, true},   {"TDBGrid1", Qt::Key_A, true},
        {"TDBGrid1", Qt::Key_Space, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.control) + " " + QTest::toString(c.key));
        // Each case gets a new window, because a key that arms would leave the buttons enabled for
        // the next case.
        Form89 f(g, Owned(services()));
        f.show();
        // The key goes to whichever widget has the focus, and that needs an active window.
        QApplication::setActiveWindow(&f);
        ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
        auto *modify = f.findChild<QPushButton *>(QStringLiteral("cmdModify"));
        auto *clear = f.findChild<QPushButton *>(QStringLiteral("cmdClear"));
        ASSERT_FALSE(modify->isEnabled());
        ASSERT_TRUE(velorin::testing::PressAtFocus(f.findChild<QWidget *>(c.control), c.key));
        EXPECT_EQ(modify->isEnabled(), c.arms);
        EXPECT_EQ(clear->isEnabled(), c.arms);
    }
}

// A listing without contacts asks only its question: there is no contact
// to check the typed values for.
TEST_F(EditorWindow, AnEmptyListingAsksNothingMore)
{
    TestLogbookEditorServices s = services();
    // The original hook is copied before it is replaced. The new one calls it, and reaching it
    // through s.on.logWindow instead would make it call itself.
    const auto window = s.on.logWindow;
    s.on.logWindow = [window] {
        std::optional<EditorLogWindow> w = window();
        // Makes Mode visible so that the grid has a row to type "XYZ" into; setValue would
        // otherwise do nothing.
        w->columns.append({"Mode", "mode", true, 4});
        w->listedIds = [] { return QList<qint64>(); };
        return w;
    };
    Form89 f(g, Owned(s));
    f.useSelected()->setChecked(false);
    setValue(f, QStringLiteral("Mode"), QStringLiteral("XYZ"));
    setValue(f, QStringLiteral("Name"), QStringLiteral("Op"));
    f.ModifyLogData();
    // There is no wait here: with no contacts the whole run is over when ModifyLogData returns.
    EXPECT_FALSE(f.running());
    // Comparing the full list, not just the first entry, proves that no second question about the
    // mode followed.
    EXPECT_EQ(shown, QStringList{
                         QStringLiteral("Permanently change the designated fields in 0 records?")});
    // The log counts as changed since its backup once the operator has confirmed, even with 0
    // records.
    EXPECT_TRUE(g.Log.changedSinceBackup());
    EXPECT_FALSE(f.findChild<QPushButton *>(QStringLiteral("cmdModify"))->isEnabled());
    for (const qint64 id : ids)
        EXPECT_TRUE(contact(id)["his_name"].isNull());
}

TEST_F(EditorWindow, ModifiesTheSelectedContactsAndResyncs)
{
    // The middle contact is left out, so that it can show that a contact outside the selection
    // stays untouched.
    selected = {ids[0], ids[2]};
    Form89 f(g, Owned(services()));
    setValue(f, QStringLiteral("Name"), QStringLiteral("Op"));
    f.comment()->setText(QStringLiteral("bulk"));
    // The spy must be there before the run starts, or a signal sent during ModifyLogData would be
    // lost. wait() returns true only for a signal that comes after it is called, which is why
    // count() is looked at first.
    QSignalSpy finished(&f, &Form89::runFinished);
    f.ModifyLogData();
    ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
    EXPECT_TRUE(f.lastRunCompleted());
    EXPECT_TRUE(g.Log.changedSinceBackup());
    EXPECT_EQ(shown.first(),
              QStringLiteral("Permanently change the designated fields in 2 records?"));
    EXPECT_EQ(contact(ids[0])["his_name"], QStringLiteral("Op"));
    EXPECT_EQ(contact(ids[0])["comment"], QStringLiteral("bulk"));
    // No band was typed, yet the run turned the stored "20" into "20M".
    EXPECT_EQ(contact(ids[0])["band"], QStringLiteral("20M"));
    EXPECT_TRUE(contact(ids[1])["his_name"].isNull());
    EXPECT_EQ(contact(ids[2])["his_name"], QStringLiteral("Op"));
    // The log window is sent to the last contact of the selection, ids[2], not to the first.
    EXPECT_EQ(resyncedTo, ids[2]);
}

// A logbook another program holds for longer than the change waits is no
// bad data of the contacts: the message says what stopped it.
TEST_F(EditorWindow, ModificationOfALockedLogbookSaysWhy)
{
    DbConnection holder(logbook);
    ASSERT_TRUE(holder.isOpen());
    QSqlQuery hold(holder.db());
    // BEGIN IMMEDIATE takes SQLite's write lock at once, without needing a write, so this
    // connection blocks other writers until the ROLLBACK below.
    ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN IMMEDIATE")));
    Form89 f(g, Owned(services()));
    f.show();
    // Real keys are typed instead of setting the text, because the button is then pressed with the
    // mouse and a disabled button ignores clicks.
    QTest::keyClicks(f.comment(), QStringLiteral("bulk"));
    auto *modify = f.findChild<QPushButton *>(QStringLiteral("cmdModify"));
    ASSERT_TRUE(modify->isEnabled());
    QSignalSpy finished(&f, &Form89::runFinished);
    QTest::mouseClick(modify, Qt::LeftButton);
    // The limit is long because the run ends only after its own wait for the lock has given up.
    // The lock is kept until then, so a late retry cannot get through.
    ASSERT_TRUE(finished.count() > 0 || finished.wait(120000));
    ASSERT_TRUE(hold.exec(QStringLiteral("ROLLBACK")));
    EXPECT_FALSE(f.lastRunCompleted());
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().startsWith(QStringLiteral("The logbook cannot be changed now: ")))
        << shown.last().toStdString();
    for (const qint64 id : ids)
        EXPECT_TRUE(contact(id)["comment"].isNull());
}

// An entity number typed for the contacts takes the entity's continent and
// zones along, also where the log grid shows no column for them.
TEST_F(EditorWindow, AnEntityTypedTakesItsContinentAndZonesAlong)
{
    TestLogbookEditorServices s = services();
    const auto window = s.on.logWindow;
    s.on.logWindow = [window] {
        std::optional<EditorLogWindow> w = window();
        // Replaces the column list, leaving out continent and both zones, so those three can only
        // come from the entity's facts.
        w->columns = {{"Call", "call", true, 0},
                      {"Country", "country", true, 1},
                      {"DXCC Num", "dxcc", true, 2}};
        return w;
    };
    s.on.entity = [](qint16 dxcc) {
        // Only 291 is known; any other number gets empty facts.
        return dxcc == 291 ? EntityFacts{"United States", "NA", "05", "08"} : EntityFacts();
    };
    selected = {ids[0]};
    Form89 f(g, Owned(s));
    setValue(f, QStringLiteral("DXCC Num"), QStringLiteral("291"));
    QSignalSpy finished(&f, &Form89::runFinished);
    f.ModifyLogData();
    ASSERT_TRUE(finished.count() > 0 || finished.wait(10000)) << shown.join('|').toStdString();
    const QVariantMap c = contact(ids[0]);
    // Country was not typed either: only the number was, and the name came with it.
    EXPECT_EQ(c["country"], QStringLiteral("United States"));
    EXPECT_EQ(c["dxcc"].toInt(), 291);
    EXPECT_EQ(c["continent"], QStringLiteral("NA"));
    EXPECT_EQ(c["cqzone"], QStringLiteral("05"));
    EXPECT_EQ(c["ituzone"], QStringLiteral("08"));
    EXPECT_TRUE(contact(ids[1])["continent"].isNull() ||
                contact(ids[1])["continent"].toString().isEmpty());
}

TEST_F(EditorWindow, CancelledModificationChangesNothing)
{
    TestModificationWatch watch; // outlives the editor's run
    Form89 f(g, Owned(services()));
    // The change waits, its statements done, until the operator's cancel.
    watch.on.chunkDone = [](const ModificationRun &run, int) {
        // Holds the run open until the cancel has been requested, so it cannot finish before the
        // button is pressed. The hook must not be called on the test's own thread before the
        // press, since the loop would then keep the press from happening.
        while (!run.cancelRequested())
            QThread::msleep(1);
    };
    f.setModificationWatch(&watch);
    setValue(f, QStringLiteral("Name"), QStringLiteral("Op"));
    QSignalSpy finished(&f, &Form89::runFinished);
    f.ModifyLogData();
    ASSERT_TRUE(f.running());
    QTest::mouseClick(f.findChild<QPushButton *>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
    EXPECT_FALSE(f.lastRunCompleted());
    EXPECT_TRUE(shown.contains(QStringLiteral("Cancel updating?")));
    for (const qint64 id : ids) {
        EXPECT_TRUE(contact(id)["his_name"].isNull());
        // The statements had already been carried out when the cancel came, so a band of "20"
        // rather than "20M" shows that they were undone.
        EXPECT_EQ(contact(id)["band"], QStringLiteral("20"));
    }
}

// Return held on Cancel while contacts are being changed: its repeats do not
// answer the question the press raised, the operator does.
TEST_F(EditorWindow, AHeldReturnOnCancelLeavesItsQuestionToTheOperator)
{
    const velorin::HeldKeyGuard heldKeys; // as the program runs
    TestModificationWatch watch;          // outlives the editor's run
    TestLogbookEditorServices s = services();
    // Only this hook is emptied. The confirmation at the start still goes through messageBox and
    // is answered Ok at once, while the cancel question opens a real box.
    s.on.messageLater = {}; // the program's own boxes
    Form89 f(g, Owned(std::move(s)));
    watch.on.chunkDone = [](const ModificationRun &run, int) {
        while (!run.cancelRequested())
            QThread::msleep(1);
    };
    f.setModificationWatch(&watch);
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    setValue(f, QStringLiteral("Name"), QStringLiteral("Op"));
    QSignalSpy finished(&f, &Form89::runFinished);
    f.ModifyLogData();
    ASSERT_TRUE(f.running());
    auto *cancel = f.findChild<QPushButton *>(QStringLiteral("cmdCancel"));
    cancel->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([cancel] { return cancel->hasFocus(); }, 5000));
    // Set up before the key press, so that it is in place when the question opens.
    HeldReturnBox question(QMessageBox::Ok);
    // Sends a press that is not a repeat and has no release after it, so Return counts as still
    // held while the question is open.
    QTest::simulateEvent(cancel, true, Qt::Key_Return, {}, QString(), false);
    ASSERT_TRUE(finished.count() > 0 || finished.wait(20000));
    EXPECT_TRUE(question.answered());
    EXPECT_EQ(question.told, QStringLiteral("Cancel updating?"));
    EXPECT_TRUE(question.stayed);
    EXPECT_FALSE(f.lastRunCompleted());
    for (const qint64 id : ids)
        EXPECT_TRUE(contact(id)["his_name"].isNull());
}

TEST_F(EditorWindow, NothingSelectedChangesNothing)
{
    selected.clear();
    Form89 f(g, Owned(services()));
    EXPECT_FALSE(f.useSelected()->isEnabled());
    setValue(f, QStringLiteral("Name"), QStringLiteral("Op"));
    f.ModifyLogData();
    EXPECT_FALSE(f.running());
    // One message and no confirmation: with an empty selection the run stops before it asks how
    // many records to change.
    EXPECT_EQ(shown,
              QStringList{QStringLiteral("No log records selected in Advanced Log window.")});
    // Here too the log ends up marked as changed, though no contact was.
    EXPECT_TRUE(g.Log.changedSinceBackup());
    for (const qint64 id : ids)
        EXPECT_TRUE(contact(id)["his_name"].isNull());
}

TEST_F(EditorWindow, ContactsPickedWhileItIsOpenAreUsedAndCancelCloses)
{
    selected.clear();
    Form89 f(g, Owned(services()));
    f.show();
    EXPECT_FALSE(f.useSelected()->isEnabled());
    // The operator picks a contact in the log window, then comes back.
    selected = {ids[1]};
    QApplication::setActiveWindow(&f);
    // The box is enabled only once the window has become active again and looked at the selection
    // anew. Activation arrives as an event, so the test has to wait for it.
    EXPECT_TRUE(QTest::qWaitFor([&] { return f.useSelected()->isEnabled(); }, 5000));
    setValue(f, QStringLiteral("Name"), QStringLiteral("Op"));
    QSignalSpy finished(&f, &Form89::runFinished);
    f.ModifyLogData();
    ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
    EXPECT_EQ(contact(ids[1])["his_name"], QStringLiteral("Op"));
    EXPECT_TRUE(contact(ids[0])["his_name"].isNull());
    // The same button that cancels a run closes the window when none is going on.
    QTest::mouseClick(f.findChild<QPushButton *>(QStringLiteral("cmdCancel")), Qt::LeftButton);
    EXPECT_FALSE(f.isVisible());
}

// A button the keyboard reached takes Enter as it takes Space; Enter in a
// box presses none.
TEST_F(EditorWindow, EnterPressesTheFocusedButtonOnly)
{
    Form89 f(g, Owned(services()));
    f.show();
    QApplication::setActiveWindow(&f);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    const auto enterOn = [&f](const char *name) {
        return velorin::testing::PressAtFocus(f.findChild<QWidget *>(QLatin1String(name)));
    };
    setValue(f, QStringLiteral("Name"), QStringLiteral("Op"));
    QSignalSpy finished(&f, &Form89::runFinished);
    // Return in the comment box arms the actions, as the table of keys above shows, and so makes
    // cmdModify ready for the next press; it must not start the run itself.
    ASSERT_TRUE(enterOn("Text1"));
    EXPECT_EQ(finished.count(), 0) << "Enter in the comment box";
    ASSERT_TRUE(enterOn("cmdModify"));
    ASSERT_TRUE(finished.count() > 0 || finished.wait(10000)) << "Modify Log Data";
    EXPECT_EQ(contact(ids[0])["his_name"], QStringLiteral("Op"));
    ASSERT_TRUE(enterOn("cmdCancel"));
    EXPECT_FALSE(f.isVisible()) << "Cancel";
}

TEST_F(EditorWindow, ListedContactsWhenNotUsingTheSelection)
{
    // One contact is selected but the box is unticked; all three being changed proves that the
    // listing was used and the selection ignored.
    selected = {ids[0]};
    Form89 f(g, Owned(services()));
    f.useSelected()->setChecked(false);
    setValue(f, QStringLiteral("Name"), QStringLiteral("All"));
    QSignalSpy finished(&f, &Form89::runFinished);
    f.ModifyLogData();
    ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
    for (const qint64 id : ids)
        EXPECT_EQ(contact(id)["his_name"], QStringLiteral("All"));
}

TEST_F(EditorWindow, CallbookFillCancelledBetweenContactsKeepsThoseDone)
{
    Form89 f(g, Owned(services()));
    // Despite its name, modify holds the callbook lookup button here; it has to be off while a
    // fill runs.
    auto *modify = f.findChild<QPushButton *>(QStringLiteral("cmdLookup"));
    auto *cancel = f.findChild<QPushButton *>(QStringLiteral("cmdCancel"));
    // The press arrives while the second contact is being looked up.
    callbook->onAnswer = [&](const QString &call) {
        EXPECT_TRUE(f.running());
        EXPECT_FALSE(modify->isEnabled());
        EXPECT_TRUE(cancel->isEnabled());
        // A cancel takes effect between contacts, so the one in hand is still stored: ids[0] and
        // ids[1] are filled and ids[2] is not.
        if (call == QLatin1String("UA3XYZ"))
            QTest::mouseClick(cancel, Qt::LeftButton);
    };
    QSignalSpy finished(&f, &Form89::runFinished);
    f.LookUpCallbookData();
    ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
    EXPECT_FALSE(f.lastRunCompleted());
    EXPECT_EQ(contact(ids[0])["his_name"], QStringLiteral("Hans"));
    EXPECT_EQ(contact(ids[1])["his_name"], QStringLiteral("Ivan"));
    EXPECT_TRUE(contact(ids[2])["his_name"].isNull());
    EXPECT_TRUE(shown.contains(QStringLiteral("Cancel updating?")));
    EXPECT_FALSE(shown.contains(QStringLiteral("Velorin has updated the selected records.")));
    // Two contacts were written before the stop, so the log counts as changed although the run did
    // not complete.
    EXPECT_TRUE(g.Log.changedSinceBackup());
    EXPECT_FALSE(f.running());
    // A cancelled fill leaves the log window where it was.
    EXPECT_EQ(resyncedTo, -1);
}

TEST_F(EditorWindow, CallbookFillGoesOnWhenTheCancelIsTakenBack)
{
    // This is the answer to "Cancel updating?" and so means that the operator does not want to
    // stop.
    cancelAnswer = QMessageBox::Cancel;
    Form89 f(g, Owned(services()));
    callbook->onAnswer = [&](const QString &call) {
        if (call == QLatin1String("DL1ABC"))
            f.Cancel();
    };
    QSignalSpy finished(&f, &Form89::runFinished);
    f.LookUpCallbookData();
    ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
    EXPECT_TRUE(f.lastRunCompleted());
    for (const qint64 id : ids)
        EXPECT_FALSE(contact(id)["his_name"].toString().isEmpty());
    EXPECT_TRUE(shown.contains(QStringLiteral("Velorin has updated the selected records.")));
    EXPECT_EQ(resyncedTo, ids[2]);
    // Only the first two messages have a fixed place: the question with the count, then the
    // warning. The cancel question comes after them, raised by the first answer.
    EXPECT_EQ(shown.mid(0, 2),
              (QStringList{QStringLiteral("Look up callbook data for 3 records?"),
                           QStringLiteral("IMPORTANT: You are about to automatically modify 3 "
                                          "records.")}));
}

// A callbook that cannot be reached answers nothing: the end says so and
// which contacts got nothing, never "updated".
TEST_F(EditorWindow, CallbookFillWithoutAnswersSaysWhatFailed)
{
    // Unreachable, the callbook still places each call by its prefix.
    auto silent = std::make_shared<FixtureCallbook>();
    silent->sourceText = QStringLiteral("ERROR: Please Retry (session timeout)");
    for (const char *call : {"DL1ABC", "UA3XYZ", "W1AW"})
        silent->add(QLatin1String(call), {{G::PrefixCountry, "Somewhere"}, {G::CqZone, "14"}});
    // Replaced before the window is built; the hook made by services() reads the field when it is
    // called and so hands out this callbook.
    callbook = silent;
    TestLogbookEditorServices s = services();
    // The capture copies the old hook before the assignment overwrites it, so base() still gives
    // the usual log window.
    s.on.logWindow = [base = s.on.logWindow]() -> std::optional<EditorLogWindow> {
        std::optional<EditorLogWindow> w = base();
        w->columns << GridColumnInfo{"Country", "country", true, 4}
                   << GridColumnInfo{"CQ Zone", "cqzone", true, 5};
        return w;
    };
    Form89 f(g, Owned(s));
    QSignalSpy finished(&f, &Form89::runFinished);
    f.LookUpCallbookData();
    ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
    EXPECT_FALSE(shown.contains(QStringLiteral("Velorin has updated the selected records.")));
    // What the callbook works out from the prefix is stored but does not count as an answer, so
    // the report says none of 3 although every contact received a country.
    EXPECT_EQ(shown.last(),
              QStringLiteral("The callbook gave no data for any of the 3 records.\r\n\r\n"
                             "Callbook: ERROR: Please Retry (session timeout)"));
    for (const qint64 id : ids) {
        EXPECT_TRUE(contact(id)["his_name"].isNull());
        EXPECT_EQ(contact(id)["country"], QStringLiteral("Somewhere")); // the prefix's
    }
}

// A logbook that refuses the looked-up data keeps the contacts as they were,
// says which contact stopped it and leaves the log as it was backed up, at
// the end of the run and when it is cancelled alike.
TEST_F(EditorWindow, CallbookFillTheLogbookRefusesLeavesTheLogUnmarked)
{
    {
        // The inner block closes this connection before the window opens the logbook. The trigger
        // stays in the database, so it refuses updates to MainLog in both passes, while reading is
        // not affected.
        DbConnection c(logbook);
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON MainLog BEGIN "
                                          "SELECT RAISE(ABORT, 'refused'); END")));
    }
    for (const bool cancelled : {false, true}) {
        SCOPED_TRACE(cancelled ? "cancelled" : "to the end");
        // Emptied for each pass, so that shown.last() cannot be a message of the pass before.
        shown.clear();
        Form89 f(g, Owned(services()));
        // Set anew for each pass because it refers to that pass's window, which is destroyed at
        // the end of the loop body.
        callbook->onAnswer = [&](const QString &call) {
            if (cancelled && call == QLatin1String("UA3XYZ"))
                f.Cancel();
        };
        QSignalSpy finished(&f, &Form89::runFinished);
        f.LookUpCallbookData();
        ASSERT_TRUE(finished.count() > 0 || finished.wait(10000));
        EXPECT_FALSE(f.lastRunCompleted());
        ASSERT_FALSE(shown.isEmpty());
        // The refusal is reported last in both passes, also when the cancel question was raised
        // during the run.
        EXPECT_TRUE(shown.last().startsWith(QStringLiteral("Velorin found bad data: Record ID")))
            << shown.last().toStdString();
        // No contact was stored, so the log is not marked; compare the cancelled fill above, which
        // had stored two.
        EXPECT_FALSE(g.Log.changedSinceBackup());
        for (const qint64 id : ids)
            EXPECT_TRUE(contact(id)["his_name"].isNull());
    }
}

// With a callbook on the web the window goes on while it answers, and a
// second Callbook Lookup meanwhile starts nothing.
TEST_F(EditorWindow, ASecondCallbookLookupWhileTheCallbookIsAskedStartsNothing)
{
    Form89 f(g, Owned(services()));
    auto *lookup = f.findChild<QPushButton *>(QStringLiteral("cmdLookup"));
    // Look-ups now queue up in pending until answerNext() releases them, so the run can be caught
    // while its first one is out.
    callbook->answerLater = true;
    QSignalSpy finished(&f, &Form89::runFinished);
    f.LookUpCallbookData();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !callbook->pending.empty(); }, 5000));
    EXPECT_TRUE(f.running());
    // Tries both ways in, the direct call and the button. The posted events are then drained, so
    // that a second run put off to the event loop would show up in the count.
    f.LookUpCallbookData();
    QTest::mouseClick(lookup, Qt::LeftButton);
    ASSERT_TRUE(velorin::testing::DrainPostedEvents());
    EXPECT_EQ(callbook->lookedUp.size(), 1) << "one look-up out at a time";
    // Releases one answer at a time. When nothing is pending, the run either has ended or is about
    // to ask for the next contact, so the loop waits for whichever comes first; the time limit
    // keeps it from hanging.
    while (finished.count() == 0) {
        if (!callbook->answerNext())
            ASSERT_TRUE(QTest::qWaitFor(
                [&] { return !callbook->pending.empty() || finished.count() > 0; }, 5000));
    }
    EXPECT_TRUE(f.lastRunCompleted());
    // Each call appears once and in order, so the refused second start left no extra look-up
    // behind.
    EXPECT_EQ(callbook->lookedUp, (QStringList{QStringLiteral("DL1ABC"), QStringLiteral("UA3XYZ"),
                                               QStringLiteral("W1AW")}));
    EXPECT_EQ(contact(ids[0])["his_name"], QStringLiteral("Hans"));
    EXPECT_EQ(contact(ids[2])["his_name"], QStringLiteral("Hiram"));
}

// The answers cannot be stored while another program holds the logbook:
// the message says so and names no contact.
TEST_F(EditorWindow, CallbookFillIntoALockedLogbookSaysWhy)
{
    DbConnection holder(logbook);
    ASSERT_TRUE(holder.isOpen());
    QSqlQuery hold(holder.db());
    ASSERT_TRUE(hold.exec(QStringLiteral("BEGIN IMMEDIATE")));
    Form89 f(g, Owned(services()));
    QSignalSpy finished(&f, &Form89::runFinished);
    QTest::mouseClick(f.findChild<QPushButton *>(QStringLiteral("cmdLookup")), Qt::LeftButton);
    ASSERT_TRUE(finished.count() > 0 || finished.wait(20000));
    ASSERT_TRUE(hold.exec(QStringLiteral("ROLLBACK")));
    EXPECT_FALSE(f.lastRunCompleted());
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_TRUE(shown.last().startsWith(QStringLiteral("The logbook cannot be changed now: ")))
        << shown.last().toStdString();
    // A lock is not the fault of any contact, so the text that names a record, used when the
    // logbook refuses the data, must not appear.
    EXPECT_FALSE(shown.last().contains(QStringLiteral("Record ID")));
    for (const qint64 id : ids)
        EXPECT_TRUE(contact(id)["his_name"].isNull());
}

TEST(CallbookFillReport, SaysHowManyGotNothing)
{
    // The arguments are the records in the run, those that got data, and the callbook's own text.
    // With 3 and 1 the report names the other 2; with an empty text it leaves out the "Callbook:"
    // part.
    EXPECT_EQ(CallbookFillReport(3, 3, QString()),
              QStringLiteral("Velorin has updated the selected records."));
    EXPECT_EQ(CallbookFillReport(3, 1, QStringLiteral("No data found at QRZ")),
              QStringLiteral("Velorin has updated 1 of the 3 records; the callbook gave no data "
                             "for the other 2.\r\n\r\nCallbook: No data found at QRZ"));
    EXPECT_EQ(CallbookFillReport(2, 0, QString()),
              QStringLiteral("The callbook gave no data for any of the 2 records."));
}

TEST_F(EditorWindow, CancelAtTheQuestionLooksNothingUp)
{
    TestLogbookEditorServices s = services();
    int asked = 0;
    // The lambda is run on the spot, so the hook is replaced before the services are copied into
    // the window. The counter is declared ahead of the window because the hook refers to it.
    Form89 refusing(g, Owned([&] {
                        s.on.messageBox = [&](const QString &, int, int) {
                            ++asked;
                            // Ok to the first question and Cancel to the second, so it is the
                            // second refusal alone that stops the run before it starts.
                            return asked == 2 ? QMessageBox::Cancel : QMessageBox::Ok;
                        };
                        return s;
                    }()));
    int lookups = 0;
    callbook->onAnswer = [&](const QString &) { ++lookups; };
    refusing.LookUpCallbookData();
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(refusing.running());
    // The callbook was not asked at all, not even for the first contact.
    EXPECT_EQ(lookups, 0);
}

} // namespace
} // namespace velorin::testing
