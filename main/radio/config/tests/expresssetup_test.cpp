/*
 * Drives the setup wizard Form63 through its own buttons, lists and text boxes, then checks the
 * step it shows, the records it leaves in Globals, the commands a fake server receives and the
 * hooks it calls. The Wizard fixture holds this shared state: a test first changes globals, hooks
 * or the server's models, then opens the form, walks to a step with the helpers and reads the
 * results from the same objects. The helpers click through real steps, so each one works only from
 * the step it expects. One test leaves the form out and checks the plain rule functions for Back,
 * handshaking, addresses and page names.
 */
#include <QApplication>
#include <QCheckBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTest>
#include <functional>
#include <gtest/gtest.h>

#include "fakeconfigserver.h"
#include "main/core/frequency.h"
#include "main/core/globals.h"
#include "main/core/globalsettings.h"
#include "main/core/rigwrite.h"
#include "main/core/settingsstore.h"
#include "main/radio/config/expresssetup.h"
#include "main/radio/config/radioconfigrules.h"
#include "testrigsetup.h"
#include "testsupport/contextmenuround.h"
#include "testsupport/doubleclick.h"
#include "testsupport/focusedkey.h"
#include "testsupport/modalanswer.h"
#include "testsupport/tempfolder.h"

using namespace velorin;
using namespace velorin::radio::config;

namespace {

// The hooks as a test sets them; an empty one does nothing (a frequency is
// shown as reported), and messages come up as boxes.
struct Form63On
{
    // An empty std::function throws when it is called, so the overrides below that use these
    // fields test them first.
    std::function<void(const QString &letter)> assignCurrentRig;
    std::function<int()> setUpRig;
    std::function<bool()> saveSettings;
    std::function<void(bool fault)> setRigFault;
    std::function<void(const QString &letter)> updateRigToolbar;
    std::function<qint32(qint32 frequency)> shownFrequency;
    // Unlike the hook it stands in for, this one gets no parent widget, so a test sees just the
    // text, the buttons and the icon.
    std::function<QMessageBox::StandardButton(const QString &text, QMessageBox::StandardButtons,
                                              QMessageBox::Icon)>
        message;
    QStringList serialPorts;
    QString bandPlanPath;
};

// The overrides look at `on` when they are called, not when the object is built. `on` is inherited
// from the base template, and a copy of this object carries the functions set so far.
struct TestForm63Hooks final : TestRigSetUp<Form63Hooks, Form63On>
{
    void setRigFault(bool fault) override
    {
        if (on.setRigFault)
            on.setRigFault(fault);
    }
    void updateRigToolbar(const QString &letter) override
    {
        if (on.updateRigToolbar)
            on.updateRigToolbar(letter);
    }
    qint32 shownFrequency(qint32 frequency) override
    {
        // With no function set, 702500 comes back as 702500, so a test can compare the box with
        // FormatFrequency of the number it reported.
        return on.shownFrequency ? on.shownFrequency(frequency) : frequency;
    }
    QMessageBox::StandardButton message(QWidget *parent, const QString &text,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::Icon icon) override
    {
        // The base version is called by its qualified name. A plain call to message would come
        // back to this override and recurse without end.
        return on.message ? on.message(text, buttons, icon)
                          : Form63Hooks::message(parent, text, buttons, icon);
    }
    QStringList serialPorts() override { return on.serialPorts; }
    QString bandPlanPath() override { return on.bandPlanPath; }
};

// A first start: no radios; the main window's side recorded.
struct Wizard
{
    Globals g;
    // Shared with the form, so a test can still read the recorded calls after the wizard has
    // closed.
    std::shared_ptr<FakeConfigServer> server = std::make_shared<FakeConfigServer>();
    TestForm63Hooks hooks;
    // `calls` holds what the main window was asked to do, in order, and `messages` the texts that
    // were shown. Tests clear them just before the action they check, because earlier steps may
    // have added entries.
    QStringList calls, messages;
    // Read each time a message comes up, so a test may change it between two clicks while the form
    // is open.
    QMessageBox::StandardButton answer = QMessageBox::Ok;
    // Declared last and so destroyed first: the form goes while the globals, the server and the
    // hooks still exist.
    std::unique_ptr<Form63> w;

    Wizard()
    {
        // No record has a model or a port yet. A test that needs a working station fills in its
        // records before open().
        for (RigSetup &s : g.Rigs) {
            s.CurrentRig = QStringLiteral("none");
            s.RigPort = QStringLiteral("none");
        }
        WritableRig(g).sRadioLetter = QStringLiteral("A");
        WritableRig(g).sRigModel = QStringLiteral("none");
        g.MyName = QStringLiteral("Ann");
        g.MyCall = QStringLiteral("K1ABC");
        // Also one of the serial ports listed below. The wizard leaves it out of its port list,
        // which makes that list none, COM1: and COM3:.
        g.ModemPort = QStringLiteral("COM2:");
        // The first test reports 702500 while this stands at 1402500, so the two frequencies
        // cannot be mistaken for each other.
        WritableRig(g).lFrequency = 1402500;
        hooks.on.serialPorts = {QStringLiteral("COM1:"), QStringLiteral("COM2:"),
                                QStringLiteral("COM3:")};
        // The lambdas capture this fixture by its address, so a Wizard has to stay where it was
        // built. In return the form's copy of the hooks still writes to this object's lists.
        hooks.on.message = [this](const QString &text, QMessageBox::StandardButtons,
                                  QMessageBox::Icon) {
            messages << text;
            return answer;
        };
        // Assigning copies the record's model, as the radio control does.
        hooks.on.assignCurrentRig = [this](const QString &l) {
            calls << "assign " + l;
            WritableRig(g).sRadioLetter = l;
            // The letter's place in "ABCD" is the index of its record: A gives 0 and B gives 1. A
            // letter that is not there gives -1, which leaves the model at "none" and the pitch at
            // 0.
            const int r = QStringLiteral("ABCD").indexOf(l);
            WritableRig(g).sRigModel =
                r >= 0 ? g.Rigs[size_t(r)].CurrentRig : QStringLiteral("none");
            WritableRig(g).iCWPassivePitch = r >= 0 ? g.Rigs[size_t(r)].CWPassivePitch : 0;
        };
        hooks.on.setUpRig = [this] {
            // Records the current model and not the letter, so "setup FTdx5000" also shows that
            // the record was filled and assigned before the radio was set up.
            calls << "setup " + g.Rig().sRigModel;
            return 1;
        };
        hooks.on.setRigFault = [this](bool f) { calls << QStringLiteral("fault %1").arg(f); };
    }
    // Steps as the tests meet them: 1 welcome, 2 name and call, 3 in the US or not, 4 US position,
    // 5 position elsewhere, 6 radio, 7 port, 8 Icom address, 9 serial lines, 10 test, 11 closing
    // after the radio answered, 12 closing without an answer.
    Form63 &open()
    {
        // The form gets a copy of the hooks as they are now. Replacing a function in `hooks` after
        // this call has no effect on the open form, so tests set theirs first. `answer` and
        // `messages` can still be changed, as the copied lambdas reach them through the fixture.
        w = std::make_unique<Form63>(g, server, std::make_unique<TestForm63Hooks>(hooks));
        w->show();
        return *w;
    }
    template <typename T> T *find(const char *name)
    {
        // Searches the whole form, so controls of steps that are not shown are found too. Tests
        // use this to fill in or read a box without walking to its step.
        T *t = w->findChild<T *>(QLatin1String(name));
        // An expectation and not an assertion, because gtest's ASSERT macros return without a
        // value and so do not compile in a function that returns one.
        EXPECT_NE(t, nullptr) << name;
        return t;
    }
    // Command1 is Back, Command2 Next, Command3 the closing button whose caption changes, Command4
    // Yes, Command5 No, Command6 Test and Command7 the position from the zip code.
    // QPushButton::click does nothing on a disabled button, so a click that came too early shows
    // up as a step that did not change.
    void click(const char *button) { find<QPushButton>(button)->click(); }
    // Shown on the radio step with the Yaesu FTdx5000 chosen.
    void onTheRadioStepWithAnFTdx5000()
    {
        open();
        // A failed assertion leaves this helper but not the test that called it. Callers wrap the
        // call in ASSERT_NO_FATAL_FAILURE so that they stop as well.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w.get()));
        toRadioStep();
        ASSERT_EQ(w->step(), 6);
        // The maker comes first, because the models in List2 belong to the maker chosen in List1.
        choose("List1", QStringLiteral("Yaesu"));
        choose("List2", QStringLiteral("FTdx5000"));
    }
    QString finishCaption() { return find<QPushButton>("Command3")->text(); }
    void choose(const char *list, const QString &text)
    {
        auto *l = find<QListWidget>(list);
        // Matches the whole text including its letter case. Making the item current also reaches
        // the form's handlers for a changed choice, with no mouse involved.
        const auto items = l->findItems(text, Qt::MatchExactly);
        ASSERT_FALSE(items.isEmpty()) << text.toStdString();
        l->setCurrentItem(items.first());
    }
    // Names the page on view. The frame's number is not the step's number: step 8 shows Frame7 and
    // step 9 shows Frame8.
    QString shownFrame() { return w->findChild<QStackedWidget *>()->currentWidget()->objectName(); }
    // Welcome to the US location step, the position typed into its boxes.
    void typeUsPosition(const QString &latitude, const QString &longitude)
    {
        // Two times Next leads from step 1 to step 3, where Yes opens step 4. The helper stops
        // there without Next, so a test can still set `answer` before the position is checked.
        click("Command2");
        click("Command2");
        click("Command4");
        find<QLineEdit>("Text4")->setText(latitude);
        find<QLineEdit>("Text5")->setText(longitude);
    }
    // From the radio step to the test step: a TS-2000 (of the server's
    // models of maker 2) on COM3:.
    void chooseKenwoodOnCom3()
    {
        choose("List1", QStringLiteral("Kenwood"));
        choose("List2", QStringLiteral("TS-2000"));
        // Next goes from step 6 to 7, and the Next below goes from 7 straight to 10, since the
        // steps for address and lines come up for an Icom. TS-2000 must be among the server's
        // models, or choose() fails.
        click("Command2");
        choose("List3", QStringLiteral("COM3:"));
        click("Command2");
    }
    // Welcome to the address step of an IC7300 on COM1:, on the non-US road.
    void toIcomAddressStep()
    {
        click("Command2");
        click("Command2");
        // No on step 3 leads to step 5, whose boxes are Text6 and Text7 and not the Text4 and
        // Text5 of the US step.
        click("Command5");
        find<QLineEdit>("Text6")->setText(QStringLiteral("51.5"));
        find<QLineEdit>("Text7")->setText(QStringLiteral("-0.1"));
        click("Command2");
        choose("List1", QStringLiteral("Icom"));
        choose("List2", QStringLiteral("IC7300"));
        click("Command2");
        choose("List3", QStringLiteral("COM1:"));
        click("Command2");
    }
    // Shown and active, so that keys reach the control with the focus.
    bool openActive()
    {
        open();
        // Key events and focus changes need an active window. The wait can time out, and then the
        // result is false, so callers assert it.
        QApplication::setActiveWindow(w.get());
        return QTest::qWaitForWindowActive(w.get());
    }
    // `key` on the control `name` once the focus is there.
    template <typename T = QWidget> void keyOn(const char *name, Qt::Key key)
    {
        // The default type QWidget finds a control by its name alone. A test names the type where
        // it wants a particular kind of control.
        EXPECT_TRUE(velorin::testing::PressAtFocus(find<T>(name), key)) << name;
    }
    // From the location step to the test step: outside the US, a TS-2000
    // on COM3:.
    void fromLocationToTestStep()
    {
        // Expects step 3. It may run again after a Back to that step, since it presses No and
        // types the position anew.
        click("Command5");
        find<QLineEdit>("Text6")->setText(QStringLiteral("51.5"));
        find<QLineEdit>("Text7")->setText(QStringLiteral("-0.1"));
        click("Command2");
        chooseKenwoodOnCom3();
    }
    // Welcome to the radio step, on the US road with a position typed.
    void toRadioStep()
    {
        typeUsPosition(QStringLiteral("41.7"), QStringLiteral("-72.7"));
        click("Command2");
    }
};

TEST(Form63, AUsOperatorWithAnAnsweringRadioIsSetUpByDone)
{
    Wizard t;
    t.open();
    EXPECT_EQ(t.w->step(), 1);
    EXPECT_EQ(t.finishCaption(), QStringLiteral("Set Up Later"));
    EXPECT_FALSE(t.find<QPushButton>("Command1")->isEnabled());
    // Opening the form sends this, and closing it sends "RigComm 1" as the last call, by Done as
    // well as by Cancel or the close box.
    EXPECT_TRUE(t.server->calls.contains(QStringLiteral("RigComm 0")));
    EXPECT_EQ(t.find<QLineEdit>("Text2")->text(), QStringLiteral("K1ABC"));
    t.click("Command2");
    EXPECT_EQ(t.finishCaption(), QStringLiteral("Cancel"));
    t.click("Command2");
    EXPECT_EQ(t.w->step(), 3);
    EXPECT_FALSE(t.find<QPushButton>("Command2")->isEnabled()) << "step 3 waits for Yes or No";
    t.click("Command4");
    EXPECT_EQ(t.shownFrame(), QStringLiteral("Frame4"));
    t.find<QLineEdit>("Text3")->setText(QStringLiteral("06111"));
    t.find<QLineEdit>("Text4")->setText(QStringLiteral("41.7"));
    t.find<QLineEdit>("Text5")->setText(QStringLiteral("-72.7"));
    t.click("Command2");
    EXPECT_EQ(t.w->step(), 6);

    t.choose("List1", QStringLiteral("Yaesu"));
    t.choose("List2", QStringLiteral("FTdx5000"));
    // The catalogue's serial values; 1200 is in the baud list.
    EXPECT_EQ(t.g.Rigs[0].RigBaud, QStringLiteral("1200"));
    EXPECT_EQ(t.find<QListWidget>("List4")->currentItem()->text(), QStringLiteral("1200"));
    t.click("Command2");
    EXPECT_EQ(t.w->step(), 7);
    EXPECT_EQ(t.g.Rigs[0].CurrentRig, QStringLiteral("FTdx5000"));
    auto *ports = t.find<QListWidget>("List3");
    ASSERT_EQ(ports->count(), 3) << "the modem's port is left out";
    EXPECT_EQ(ports->item(0)->text(), QStringLiteral("none"));
    EXPECT_EQ(ports->item(2)->text(), QStringLiteral("COM3:"));
    t.choose("List3", QStringLiteral("COM3:"));
    t.click("Command2");
    EXPECT_EQ(t.w->step(), 10) << "no address step for a Yaesu";

    // Turns off one of the two handshaking lines. What is sent is then "10", where the Icom test
    // leaves both on and gets "11".
    t.find<QCheckBox>("Check3")->setChecked(false);
    t.click("Command6");
    EXPECT_TRUE(t.w->testRunning());
    EXPECT_FALSE(t.find<QPushButton>("Command2")->isEnabled());
    // The lines go to the server before the radio is opened.
    const QStringList &c = t.server->calls;
    const qsizetype handshake = c.indexOf(QStringLiteral("SetRigHandshaking 10"));
    const qsizetype init = c.indexOf(QStringLiteral("RigInit 1 FTdx5000"));
    // indexOf gives -1 for a missing entry, and -1 would pass the comparison below. This check
    // makes sure that the handshaking was sent at all.
    ASSERT_GE(handshake, 0) << c.join(QLatin1Char('|')).toStdString();
    EXPECT_LT(handshake, init);
    EXPECT_TRUE(c.contains(QStringLiteral("PortNo COM3:")));
    // The baud rate together with the FTdx5000's even parity, 7 data bits and 1 stop bit.
    EXPECT_TRUE(c.contains(QStringLiteral("PortParams Baud=1200 Parity=E Data=7 Stop=1")));
    EXPECT_EQ(t.g.Rigs[0].RigPort, QStringLiteral("COM3:"));
    EXPECT_EQ(t.g.Rigs[0].RigName, QStringLiteral("FTdx5000"));
    EXPECT_EQ(t.g.Rigs[0].CurrentRigManufacturer, 1);

    // Plays the radio's answer. Any wait for a real device is avoided: the first frequency ends
    // the test, fills Text8 and lets Next go on to the closing step with a radio.
    t.w->NewFrequency(702500);
    EXPECT_FALSE(t.w->testRunning());
    EXPECT_EQ(t.find<QLineEdit>("Text8")->text(), FormatFrequency(702500, 0));
    EXPECT_TRUE(t.find<QPushButton>("Command2")->isEnabled());
    t.click("Command2");
    EXPECT_EQ(t.shownFrame(), QStringLiteral("Frame11"));
    EXPECT_EQ(t.finishCaption(), QStringLiteral("Done"));
    EXPECT_FALSE(t.find<QPushButton>("Command2")->isEnabled());

    t.calls.clear();
    t.click("Command3");
    EXPECT_FALSE(t.w->isVisible());
    EXPECT_FALSE(t.w->cancelled());
    EXPECT_EQ(t.g.MyLatitude.toString(), QStringLiteral("41.7"));
    EXPECT_EQ(t.g.MyLongitude.toString(), QStringLiteral("-72.7"));
    EXPECT_EQ(t.g.MyZip, QStringLiteral("06111"));
    EXPECT_EQ(t.g.Rigs[0].RigHandshaking, QStringLiteral("10"));
    EXPECT_EQ(t.g.Rigs[0].CWPassivePitch, 600);
    EXPECT_TRUE(t.g.Rigs[0].SignalLevelMeterOn);
    // The order matters. Assigning copies the stored model into the current radio, the fault is
    // cleared, and the setup then works with that model.
    EXPECT_EQ(t.calls, QStringList({"assign A", "fault 0", "setup FTdx5000"}));
    // The pending frequency is the one that was current before the wizard, 1402500, and not the
    // 702500 reported during the test.
    EXPECT_EQ(t.g.Rig().lPendingFrequency, 1402500);
    EXPECT_TRUE(c.contains(QStringLiteral("SetPassiveCWPitch 600")));
    EXPECT_TRUE(c.contains(QStringLiteral("SetSignalMeterOn 1")));
    EXPECT_EQ(c.last(), QStringLiteral("RigComm 1"));
    EXPECT_FALSE(t.g.bExpressSetupOpen);
}

// A context menu opened over the zip code box and closed again is no entry:
// the digits typed so far are not selected, so the next one adds to them.
TEST(Form63, AContextMenuOverTheZipCodeKeepsTheCaret)
{
    Wizard t;
    t.open();
    t.click("Command2");
    t.click("Command2");
    t.click("Command4");
    ASSERT_EQ(t.shownFrame(), QStringLiteral("Frame4"));
    t.w->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(t.w.get()));
    auto *zip = t.find<QLineEdit>("Text3");
    EXPECT_EQ(
        velorin::testing::TypedAcrossContextMenu(zip, QStringLiteral("0611"), QStringLiteral("1")),
        QStringLiteral("06111"));
}

TEST(Form63, AnIcomTakesItsAddressAndLinesAndASilentRadioAsksAboutThePort)
{
    Wizard t;
    t.open();
    // Cuts the wait for a frequency to 30 ms, so the question about the port comes up quickly. It
    // is set before Test is pressed.
    t.w->testDeadlineMs = 30;
    t.toIcomAddressStep();
    EXPECT_EQ(t.find<QLineEdit>("Text9")->text(), QStringLiteral("94"));
    EXPECT_EQ(t.shownFrame(), QStringLiteral("Frame7"));
    t.find<QLineEdit>("Text9")->setText(QStringLiteral("5e"));
    t.click("Command2");
    EXPECT_EQ(t.find<QLineEdit>("Text9")->text(), QStringLiteral("5E"));
    EXPECT_EQ(t.shownFrame(), QStringLiteral("Frame8"));
    t.click("Command2");
    EXPECT_EQ(t.w->step(), 10);
    t.click("Command6");
    // The box holds hexadecimal and the server gets decimal: 5E is 5 * 16 + 14 = 94. This is not
    // the "94" the box showed at first, which read as hexadecimal would be 148.
    EXPECT_TRUE(t.server->calls.contains(QStringLiteral("SetRigAddress 94")));
    EXPECT_TRUE(t.server->calls.contains(QStringLiteral("SetRigHandshaking 11")));
    EXPECT_EQ(t.g.Rigs[0].RigAddress, QStringLiteral("5E"));

    // No frequency: the question comes by itself; Yes goes back to the lines.
    QMessageBox *box = nullptr;
    // qWaitFor keeps the event loop running, so the deadline can pass and the box can appear. The
    // click on the box's button is made from here, as no message hook answers this question.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        box = t.w->findChild<QMessageBox *>(QStringLiteral("TestTimeOut"));
        return box && box->isVisible();
    }));
    EXPECT_EQ(box->text(), QStringLiteral("Rig Serial Port is not connecting.\n\nDo you want to "
                                          "check the port settings?"));
    box->button(QMessageBox::Yes)->click();
    EXPECT_EQ(t.w->step(), 9);
    EXPECT_EQ(t.finishCaption(), QStringLiteral("Cancel"));

    // Again, and No: the closing step without a radio, with Done.
    t.click("Command2");
    t.click("Command6");
    // Looks the box up again, because the pointer from the first round may no longer be valid.
    // Asking for visibility as well keeps a hidden earlier box from being taken for the new one.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        box = t.w->findChild<QMessageBox *>(QStringLiteral("TestTimeOut"));
        return box && box->isVisible();
    }));
    box->button(QMessageBox::No)->click();
    EXPECT_EQ(t.shownFrame(), QStringLiteral("Frame12"));
    EXPECT_EQ(t.finishCaption(), QStringLiteral("Done"));
    t.click("Command1");
    EXPECT_EQ(t.w->step(), 10);
    EXPECT_EQ(t.finishCaption(), QStringLiteral("Done")) << "Back from step 12 keeps Done";
    // Done works from step 10 too, and it stores the position and the lines although no radio has
    // answered.
    t.click("Command3");
    EXPECT_EQ(t.g.MyLatitude.toString(), QStringLiteral("51.5"));
    EXPECT_EQ(t.g.Rigs[0].RigHandshaking, QStringLiteral("11"));
}

TEST(Form63, LeavingAShortAddressWarnsEveryTimeButEnterDoesNot)
{
    Wizard t;
    t.open();
    QApplication::setActiveWindow(t.w.get());
    ASSERT_TRUE(QTest::qWaitForWindowActive(t.w.get()));
    t.toIcomAddressStep();
    ASSERT_EQ(t.w->step(), 8);
    auto *address = t.find<QLineEdit>("Text9");
    address->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return address->hasFocus(); }));
    // End puts the caret behind the last character and drops a selection, so Backspace takes one
    // digit off "94" and leaves "9".
    QTest::keyClick(address, Qt::Key_End);
    QTest::keyClick(address, Qt::Key_Backspace);
    ASSERT_EQ(address->text(), QStringLiteral("9"));
    t.messages.clear();
    QTest::keyClick(address, Qt::Key_Return);
    EXPECT_TRUE(t.messages.isEmpty()) << "Enter is no leaving";
    const QString warning = QStringLiteral("Icom rigs require a 2 digit hexadecimal address.");
    auto *back = t.find<QPushButton>("Command1");
    for (int leave = 1; leave <= 2; ++leave) {
        QTest::keyClick(address, Qt::Key_Tab);
        // Builds a list of `leave` copies of the warning: one after the first Tab and two after
        // the second. A warning that came once, or twice for one Tab, would fail here.
        EXPECT_EQ(t.messages, QStringList(leave, warning)) << "leave " << leave;
        EXPECT_TRUE(address->hasFocus()) << "leave " << leave;
    }
    // Two characters pass; so does the focus.
    QTest::keyClick(address, Qt::Key_A);
    back->setFocus();
    EXPECT_EQ(t.messages.size(), 2);
    EXPECT_TRUE(back->hasFocus());
}

// The press on Back or Next that a short address keeps back does nothing:
// the operator who answers the warning with the button still held, and lets
// go of it afterwards, has not clicked it.
TEST(Form63, APressThatAShortAddressKeepsBackDoesNothing)
{
    Wizard t;
    // Has to come before the form is opened, as the form copies its hooks then. The boxes now run
    // modally, so something must answer them while the mouse press is still being handled.
    t.hooks.on.message = nullptr; // the program's own message boxes
    ASSERT_TRUE(t.openActive());
    t.toIcomAddressStep();
    ASSERT_EQ(t.w->step(), 8);
    auto *address = t.find<QLineEdit>("Text9");
    for (const char *name : {"Command1", "Command2"}) {
        SCOPED_TRACE(name);
        auto *button = t.find<QPushButton>(name);
        address->setFocus();
        ASSERT_TRUE(QTest::qWaitFor([&] { return address->hasFocus(); }, 5000));
        address->setText(QStringLiteral("9"));
        // Made anew in each round, so its count starts at zero for Back and again for Next.
        velorin::testing::EveryMessageAccepted answer;
        QTest::mousePress(button, Qt::LeftButton);
        // Waits until the warning has been answered and its box has gone. Releasing the button
        // while a modal box is still up would not test the button, as the box would block the
        // event.
        EXPECT_TRUE(QTest::qWaitFor(
            [&] {
                return answer.count() == 1 &&
                       !qobject_cast<QMessageBox *>(QApplication::activeModalWidget());
            },
            10000));
        QApplication::setActiveWindow(t.w.get());
        EXPECT_TRUE(QTest::qWaitFor([&] { return address->hasFocus(); }, 5000));
        // The hand comes up later, once the loop has run.
        QCoreApplication::processEvents();
        QTest::mouseRelease(button, Qt::LeftButton);
        // A button still down could turn a later release into a click. The press has to be dropped
        // as a whole, with the step unchanged.
        EXPECT_FALSE(button->isDown());
        EXPECT_EQ(t.w->step(), 8);
        EXPECT_EQ(answer.count(), 1) << "one warning, no question";
    }
    // Two characters let the click act.
    address->setText(QStringLiteral("94"));
    QTest::mouseClick(t.find<QPushButton>("Command2"), Qt::LeftButton);
    EXPECT_EQ(t.w->step(), 9);
}

// Enter answers no question by itself: the location step waits for Yes or
// No, and the test step for Test.
TEST(Form63, EnterPressesNoButtonOfTheWizard)
{
    Wizard t;
    t.server->modelsOf[2] = {QStringLiteral("TS-2000")};
    ASSERT_TRUE(t.openActive());
    // A default button in a Qt dialog takes Enter even while another control has the focus. With
    // none marked as default, Enter in a check box cannot press Next or Test.
    for (const QPushButton *b : t.w->findChildren<QPushButton *>())
        EXPECT_FALSE(b->isDefault()) << b->objectName().toStdString();
    t.click("Command2");
    t.click("Command2");
    ASSERT_EQ(t.w->step(), 3);
    t.keyOn<QCheckBox>("Check1", Qt::Key_Return);
    EXPECT_EQ(t.w->step(), 3);
    t.fromLocationToTestStep();
    ASSERT_EQ(t.w->step(), 10);
    t.keyOn<QCheckBox>("Check1", Qt::Key_Return);
    EXPECT_FALSE(t.w->testRunning());
    EXPECT_FALSE(t.server->calls.contains(QStringLiteral("RigInit 2 TS-2000")));
}

// A button the keyboard reached takes Enter as it takes Space: the wizard
// can be walked without the mouse.
TEST(Form63, EnterPressesTheFocusedButton)
{
    Wizard t;
    t.server->modelsOf[2] = {QStringLiteral("TS-2000")};
    ASSERT_TRUE(t.openActive());
    t.keyOn("Command2", Qt::Key_Return);
    EXPECT_EQ(t.w->step(), 2) << "Next";
    // Qt reports the main Enter key as Key_Return and the keypad's as Key_Enter, so both are
    // tried.
    t.keyOn("Command2", Qt::Key_Enter);
    ASSERT_EQ(t.w->step(), 3) << "Next by the keypad's Enter";
    t.keyOn("Command5", Qt::Key_Return);
    EXPECT_EQ(t.w->step(), 5) << "No";
    // Back from step 5 returns to the question on step 3, not to step 4, because the answer was
    // No.
    t.keyOn("Command1", Qt::Key_Return);
    EXPECT_EQ(t.w->step(), 3) << "Back, once";
    t.fromLocationToTestStep();
    ASSERT_EQ(t.w->step(), 10);
    t.keyOn("Command6", Qt::Key_Return);
    EXPECT_TRUE(t.w->testRunning()) << "Test";
    // Counts the call and does not just look for it: one key press must open the radio one time.
    EXPECT_EQ(t.server->calls.count(QStringLiteral("RigInit 2 TS-2000")), 1);
}

TEST(Form63, DoneWithoutTestStoresTheChosenRadioAndPort)
{
    Wizard t;
    // The model list comes from the server, so the model has to be there before its maker is
    // chosen.
    t.server->modelsOf[2] = {QStringLiteral("TS-2000")};
    WritableRig(t.g).sRadioLetter = QStringLiteral("B"); // the wizard sets up radio A
    t.open();
    t.toRadioStep();
    ASSERT_EQ(t.w->step(), 6);
    t.chooseKenwoodOnCom3();
    ASSERT_EQ(t.w->step(), 10);
    // With no answer from a radio, Next leads to step 12. Frame11 is for a radio that has reported
    // a frequency.
    t.click("Command2"); // on without Test
    EXPECT_EQ(t.shownFrame(), QStringLiteral("Frame12"));
    t.calls.clear();
    t.click("Command3");
    EXPECT_FALSE(t.w->cancelled());
    const RigSetup &a = t.g.Rigs[0];
    EXPECT_EQ(a.CurrentRig, QStringLiteral("TS-2000"));
    EXPECT_EQ(a.RigName, QStringLiteral("TS-2000"));
    EXPECT_EQ(a.CurrentRigManufacturer, 2);
    EXPECT_EQ(a.RigPort, QStringLiteral("COM3:"));
    EXPECT_EQ(t.g.Rig().sRadioLetter, QStringLiteral("A"));
    EXPECT_EQ(t.calls, QStringList({"assign A", "fault 0", "setup TS-2000"}));
}

// Radio A's model saved in other letter case is still chosen on the radio
// step, and Next stores the catalogue's spelling, not "none".
// The model already chosen, clicked again, takes the catalogue's serial
// values again over a baud rate picked meanwhile.
TEST(Form63, ClickingTheChosenModelAgainTakesItsBaudRateAgain)
{
    Wizard t;
    ASSERT_NO_FATAL_FAILURE(t.onTheRadioStepWithAnFTdx5000());
    t.choose("List4", QStringLiteral("9600"));
    // Sets the record by hand as well, so both the list and the record differ from the catalogue's
    // 1200 before the click.
    t.g.Rigs[0].RigBaud = QStringLiteral("9600");
    auto *models = t.find<QListWidget>("List2");
    // The click goes to the viewport, where an item view receives its mouse events, and
    // visualItemRect is given in the viewport's coordinates. The current item does not change, so
    // Qt sends no change signal and the form has to react to the click itself.
    QTest::mouseClick(models->viewport(), Qt::LeftButton, {},
                      models->visualItemRect(models->currentItem()).center());
    EXPECT_EQ(models->currentItem()->text(), QStringLiteral("FTdx5000"));
    EXPECT_EQ(t.g.Rigs[0].RigBaud, QStringLiteral("1200"));
    EXPECT_EQ(t.find<QListWidget>("List4")->currentItem()->text(), QStringLiteral("1200"));
}

// The middle and right buttons move no list of the radio step: Next
// stores the model chosen with its catalogue values.
TEST(Form63, OnlyTheLeftButtonMovesTheRadioStepsLists)
{
    for (const Qt::MouseButton button : {Qt::MiddleButton, Qt::RightButton}) {
        SCOPED_TRACE(int(button));
        Wizard t;
        ASSERT_NO_FATAL_FAILURE(t.onTheRadioStepWithAnFTdx5000());
        for (const char *name : {"List1", "List2"}) {
            auto *list = t.find<QListWidget>(name);
            const int chosen = list->currentRow();
            // Aims at row 1 when row 0 is chosen and at row 0 otherwise. A press on the chosen row
            // would prove nothing, as the row would stay the same either way.
            const QPoint other = list->visualItemRect(list->item(chosen == 0 ? 1 : 0)).center();
            velorin::testing::DoubleClick(list->viewport(), button, other);
            EXPECT_EQ(list->currentRow(), chosen) << name;
        }
        t.click("Command2");
        EXPECT_EQ(t.w->step(), 7) << t.messages.join(QLatin1Char(',')).toStdString();
        EXPECT_EQ(t.g.Rigs[0].CurrentRig, QStringLiteral("FTdx5000"));
        EXPECT_EQ(t.g.Rigs[0].RigBaud, QStringLiteral("1200"));
    }
}

TEST(Form63, RadioAsModelInOtherLetterCaseStaysChosen)
{
    Wizard t;
    // Both the model and its maker are set before opening, so the radio step can show the right
    // model list and find "ic7300" in it without regard to letter case.
    t.g.Rigs[0].CurrentRig = QStringLiteral("ic7300");
    t.g.Rigs[0].CurrentRigManufacturer = 3;
    t.open();
    t.toRadioStep();
    ASSERT_EQ(t.w->step(), 6);
    EXPECT_EQ(t.find<QListWidget>("List2")->currentItem()->text(), QStringLiteral("IC7300"));
    t.click("Command2");
    EXPECT_EQ(t.w->step(), 7) << t.messages.join(QLatin1Char(',')).toStdString();
    EXPECT_EQ(t.g.Rigs[0].CurrentRig, QStringLiteral("IC7300"));
}

TEST(Form63, CancelAndTheCloseBoxGiveBackRadioAAndTheCurrentRadio)
{
    for (const bool closeBox : {false, true}) {
        SCOPED_TRACE(closeBox ? "close box" : "Cancel");
        Wizard t;
        // A working station: radio B current, radio A a Kenwood.
        t.g.Rigs[0].CurrentRig = QStringLiteral("TS-2000");
        t.g.Rigs[0].CurrentRigManufacturer = 2;
        t.g.Rigs[0].RigPort = QStringLiteral("COM1:");
        t.g.Rigs[0].RigBaud = QStringLiteral("9600");
        t.g.Rigs[1].CurrentRig = QStringLiteral("IC7300");
        WritableRig(t.g).sRadioLetter = QStringLiteral("B");
        t.g.ExpressSetupOff = true;
        // A copy taken before the form opens. What follows overwrites the model, port and baud
        // rate of radio A, and the closing has to bring these old values back.
        const RigSetup before = t.g.Rigs[0];
        t.open();
        // While the wizard is open the station has no current model, although radio B was in use.
        EXPECT_EQ(t.g.Rig().sRigModel, QStringLiteral("none"));
        t.toRadioStep();
        t.choose("List1", QStringLiteral("Yaesu"));
        t.choose("List2", QStringLiteral("FT1000mp"));
        t.click("Command2");
        t.choose("List3", QStringLiteral("COM3:"));
        t.click("Command2");
        // Starts the test and leaves it without an answer, so the form is closed while the test
        // may still be running.
        t.click("Command6");
        EXPECT_EQ(t.g.Rigs[0].CurrentRig, QStringLiteral("FT1000mp"));
        // Check1 is Don't Show Again. Clearing it lets Cancel store false over the true set above,
        // while the close box leaves it true.
        t.find<QCheckBox>("Check1")->setChecked(false);
        t.calls.clear();
        if (closeBox)
            t.w->close();
        else
            t.click("Command3");
        EXPECT_EQ(t.g.Rigs[0].CurrentRig, before.CurrentRig);
        EXPECT_EQ(t.g.Rigs[0].RigPort, before.RigPort);
        EXPECT_EQ(t.g.Rigs[0].RigBaud, before.RigBaud);
        EXPECT_EQ(t.g.Rig().sRadioLetter, QStringLiteral("B"));
        EXPECT_EQ(t.g.Rig().sRigModel, QStringLiteral("IC7300"));
        // The same three calls as after Done, but with the earlier letter B and with the fault
        // set. The model comes from B's record, which the wizard did not touch.
        EXPECT_EQ(t.calls, QStringList({"assign B", "fault 1", "setup IC7300"}));
        // Both ways give the radios back, yet only the Cancel button counts as cancelled.
        EXPECT_EQ(t.w->cancelled(), !closeBox);
        EXPECT_EQ(t.g.ExpressSetupOff, closeBox) << "only the buttons store Don't Show Again";
        EXPECT_EQ(t.server->calls.last(), QStringLiteral("RigComm 1"));
    }
}

TEST(Form63, LocationBoxesRefuseBadPositionsAndAskWhenEmpty)
{
    // An empty box is a question that Ok may pass, so it goes on to step 6. A number out of range
    // or a word is refused, and Ok stays on step 4. A comma is taken as the decimal point, so
    // "41,7" passes without a message.
    const struct
    {
        const char *latitude, *longitude;
        QMessageBox::StandardButton answer;
        int step;
        const char *message;
    } cases[] = {
        {"", "-72.7", QMessageBox::Cancel, 4,
         "Latitude not found.  Distance and bearing information will be incorrect."},
        {"", "-72.7", QMessageBox::Ok, 6,
         "Latitude not found.  Distance and bearing information will be incorrect."},
        {"41.7", "", QMessageBox::Cancel, 4,
         "Longitude not found.  Distance and bearing information will be incorrect."},
        {"95", "-72.7", QMessageBox::Ok, 4, "Latitude must be between -90 and 90 degrees"},
        {"41.7", "-181", QMessageBox::Ok, 4, "Longitude must be between -180 and 180 degrees"},
        {"north", "-72.7", QMessageBox::Ok, 4, "Please use Decimal Latitude."},
        {"41,7", "-72,7", QMessageBox::Ok, 6, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.latitude) + " / " + c.longitude);
        Wizard t;
        t.open();
        t.typeUsPosition(QLatin1String(c.latitude), QLatin1String(c.longitude));
        // Set after the typing and before Next, since Next is what checks the boxes.
        t.answer = c.answer;
        t.click("Command2");
        EXPECT_EQ(t.w->step(), c.step);
        if (c.message)
            EXPECT_EQ(t.messages.value(0), QLatin1String(c.message));
        else
            EXPECT_TRUE(t.messages.isEmpty());
    }
}

// Done stores the position as the numbers the boxes hold, and the settings
// file keeps those numbers' own text, not the typing.
TEST(Form63, DoneStoresThePositionAsNumbers)
{
    const struct
    {
        const char *latitude, *longitude, *storedLatitude, *storedLongitude;
    } cases[] = {{"41.50", "-072.70", "41.5", "-72.7"},
                 {"41,7", "-72,25", "41.7", "-72.25"},
                 {"41", "-72", "41", "-72"}};
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.latitude) + " / " + c.longitude);
        Wizard t;
        t.server->modelsOf[2] = {QStringLiteral("TS-2000")};
        t.open();
        t.typeUsPosition(QLatin1String(c.latitude), QLatin1String(c.longitude));
        t.click("Command2");
        ASSERT_EQ(t.w->step(), 6);
        t.chooseKenwoodOnCom3();
        t.click("Command2");
        ASSERT_EQ(t.shownFrame(), QStringLiteral("Frame12"));
        t.click("Command3");
        ASSERT_FALSE(t.w->cancelled());

        velorin::testing::TempFolder dir;
        const QString ini = dir.file(QStringLiteral("Velorin.ini"));
        {
            // The inner braces end this store before the file is opened again. The second store
            // then reads what is in the file and not what the first one held in memory.
            SettingsStore store(ini, platform::DataProtection::Backend::KeyFileOnly);
            ASSERT_TRUE(SaveGlobalSettings(store, t.g, MainWindowPlacement{}));
        }
        const SettingsStore stored(ini, platform::DataProtection::Backend::KeyFileOnly);
        EXPECT_EQ(stored.get(QStringLiteral("Settings"), QStringLiteral("MyLatitude")),
                  QLatin1String(c.storedLatitude));
        EXPECT_EQ(stored.get(QStringLiteral("Settings"), QStringLiteral("MyLongitude")),
                  QLatin1String(c.storedLongitude));
    }
}

TEST(Form63, ComputeForMeReadsTheZipCodeTable)
{
    velorin::testing::TempFolder folder;
    const QString plan = folder.file(QStringLiteral("BandPlan.db"));
    {
        // The named connection and its query live inside these braces. Qt wants every object that
        // uses a connection gone before removeDatabase is called.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("z"));
        db.setDatabaseName(plan);
        ASSERT_TRUE(db.open());
        QSqlQuery q(db);
        ASSERT_TRUE(q.exec(QStringLiteral(
            "CREATE TABLE zipcodes (zip INTEGER, latitude VARCHAR(12), longitude VARCHAR(12))")));
        // The zip column is an integer, so "06111" has to match 6111. The longitude is stored
        // without a sign and shown as "-72.73", west of Greenwich.
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO zipcodes VALUES (6111, '41.68', '72.73')")));
        ASSERT_TRUE(q.exec(QStringLiteral("INSERT INTO zipcodes VALUES (99999, '10', '')")));
    }
    QSqlDatabase::removeDatabase(QStringLiteral("z"));
    const struct
    {
        const char *zip, *message, *latitude, *longitude;
    } cases[] = {
        {"06111", nullptr, "41.68", "-72.73"},
        {"06111-1234", nullptr, "41.68", "-72.73"},
        {"0", "ZipCode not found.", "", ""},
        {"  ", "ZipCode not found.", "", ""},
        {"12345", "Longitude and Latitude not found.", "", ""},
        {"99999", "Longitude and Latitude not found.", "", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.zip);
        Wizard t;
        t.hooks.on.bandPlanPath = plan;
        t.open();
        // The form is still on its first step. The button belongs to a step that is not shown, but
        // it can be clicked, because being hidden does not disable it.
        auto *compute = t.find<QPushButton>("Command7");
        EXPECT_FALSE(compute->isEnabled()) << "until the ZIP box changes";
        t.find<QLineEdit>("Text3")->setText(QLatin1String(c.zip));
        EXPECT_TRUE(compute->isEnabled());
        compute->click();
        EXPECT_EQ(t.messages.value(0), c.message ? QLatin1String(c.message) : QString());
        EXPECT_EQ(t.find<QLineEdit>("Text4")->text(), QLatin1String(c.latitude));
        EXPECT_EQ(t.find<QLineEdit>("Text5")->text(), QLatin1String(c.longitude));
    }
}

TEST(Form63, EnteringTheZipBoxSelectsItsText)
{
    Wizard t;
    t.open();
    t.click("Command2");
    t.click("Command2");
    t.click("Command4");
    auto *zip = t.find<QLineEdit>("Text3");
    zip->setText(QStringLiteral("06111-1234"));
    t.w->activateWindow();
    zip->setFocus();
    // The event is sent by hand, so the check does not depend on the window system making the
    // window active. Tab is its reason, which counts as entering the box.
    QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
    QCoreApplication::sendEvent(zip, &in);
    // The selection may come a little later through the event loop, so the test waits for it.
    EXPECT_TRUE(QTest::qWaitFor([zip] { return zip->selectedText() == zip->text(); }));
}

TEST(Form63, RadioStepsAskAgainWhenNothingIsChosen)
{
    Wizard t;
    t.open();
    t.toRadioStep();
    // Yes means try again and keeps the step. No goes on with the choice left open, so the same
    // missing model is passed below.
    t.answer = QMessageBox::Yes;
    t.click("Command2");
    EXPECT_EQ(t.w->step(), 6);
    EXPECT_EQ(t.messages.value(0), QStringLiteral("Rig manufacturer not specified.  Velorin can't "
                                                  "initialize rig.\n\nDo you want to try again?"));
    t.choose("List1", QStringLiteral("Kenwood"));
    t.messages.clear();
    t.click("Command2");
    EXPECT_EQ(t.messages.value(0), QStringLiteral("Rig model not specified.  Velorin can't "
                                                  "initialize rig.\n\nDo you want to try again?"));
    t.answer = QMessageBox::No;
    t.click("Command2");
    EXPECT_EQ(t.w->step(), 7);
    t.messages.clear();
    // Takes away whatever port may be current. The answer is still No, so Next moves on after the
    // message.
    t.find<QListWidget>("List3")->setCurrentItem(nullptr);
    t.click("Command2");
    EXPECT_EQ(t.messages.value(0), QStringLiteral("Serial port not specified.  Velorin can't "
                                                  "initialize rig.Do you want to try again?"));
    EXPECT_EQ(t.w->step(), 10) << "No goes on";
}

// Tabbing into the port list chooses no port: Qt makes its first entry
// current when the focus arrives, which is no choice of "none".
TEST(Form63, TabbingIntoThePortListChoosesNoPort)
{
    Wizard t;
    t.server->modelsOf[2] = {QStringLiteral("TS-2000")};
    ASSERT_TRUE(t.openActive());
    t.toRadioStep();
    t.choose("List1", QStringLiteral("Kenwood"));
    t.choose("List2", QStringLiteral("TS-2000"));
    t.click("Command2");
    ASSERT_EQ(t.w->step(), 7);
    auto *ports = t.find<QListWidget>("List3");
    // Starts from a control near the list and goes backwards, so the focus arrives by the keyboard
    // as it would for an operator. The loop stops as soon as the list has it, after two keys at
    // most.
    t.find<QCheckBox>("Check1")->setFocus();
    ASSERT_TRUE(QTest::qWaitFor([&] { return t.find<QCheckBox>("Check1")->hasFocus(); }, 5000));
    for (int i = 0; i < 2 && !ports->hasFocus(); ++i)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    ASSERT_TRUE(ports->hasFocus());
    EXPECT_EQ(ports->currentItem(), nullptr);
    t.messages.clear();
    t.answer = QMessageBox::Yes;
    t.click("Command2");
    EXPECT_EQ(t.messages.value(0), QStringLiteral("Serial port not specified.  Velorin can't "
                                                  "initialize rig.Do you want to try again?"));
    EXPECT_EQ(t.w->step(), 7);
}

TEST(ExpressSetupRules, BackTargetsHandshakingAndAddresses)
{
    const struct
    {
        int step;
        bool inUs, icom;
        int target;
    } backs[] = {{2, false, false, 1}, {4, true, false, 3},   {5, true, false, 4},
                 {5, false, false, 3}, {6, true, false, 4},   {6, false, false, 5},
                 {7, true, true, 6},   {9, false, true, 8},   {9, false, false, 6},
                 {10, false, true, 9}, {10, false, false, 7}, {11, false, false, 10},
                 {12, false, true, 10}};
    for (const auto &b : backs)
        EXPECT_EQ(ExpressBackTarget(b.step, b.inUs, b.icom), b.target) << b.step;
    EXPECT_EQ(HandshakingText(true, true), QStringLiteral("11"));
    // Each argument gives one digit, in the order of the arguments.
    EXPECT_EQ(HandshakingText(true, false), QStringLiteral("10"));
    EXPECT_EQ(HandshakingText(false, true), QStringLiteral("01"));
    EXPECT_EQ(HandshakingText(false, false), QStringLiteral("00"));
    EXPECT_EQ(HexAddressValue(QStringLiteral("5E")), 94);
    EXPECT_EQ(HexAddressValue(QStringLiteral("5e")), 94);
    // Reading stops at the first character that is not hexadecimal, so "9x" is 9. With no usable
    // character at the start the value is 0.
    EXPECT_EQ(HexAddressValue(QStringLiteral("9x")), 9);
    EXPECT_EQ(HexAddressValue(QStringLiteral("zz")), 0);
    // This page name loses its "Log", an empty request leads to radio A's first page, and a name
    // with no special case comes back as it is.
    EXPECT_EQ(RequestedPage(QStringLiteral("Radio C Log Name")), QStringLiteral("Radio C Name"));
    EXPECT_EQ(RequestedPage(QString()), QStringLiteral("Radio A Radio"));
    EXPECT_EQ(RequestedPage(QStringLiteral("LPT")), QStringLiteral("LPT"));
}

} // namespace

TEST(Form63, ANewOperatorEntersTheOwnCall)
{
    Wizard t;
    // Without a stored call and name the two boxes can be typed in. The fixture fills both, so
    // they are emptied before the form opens.
    t.g.MyCall.clear();
    t.g.MyName.clear();
    int saves = 0;
    t.hooks.on.saveSettings = [&] {
        ++saves;
        return true;
    };
    t.open();
    t.click("Command2");
    auto *call = t.find<QLineEdit>("Text2");
    ASSERT_FALSE(call->isReadOnly());
    EXPECT_FALSE(t.find<QLineEdit>("Text1")->isReadOnly());

    const struct
    {
        const char *typed;
        const char *message; // empty when taken
    } cases[] = {
        {"", "Please enter your callsign."},
        {"k1 xyz", "The call K1 XYZ holds \" \": a call has only letters, digits and \"/\"."},
        {"dl/k1xyz", ""},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.typed);
        t.messages.clear();
        call->clear();
        // Typed key by key as an operator would do it. The call appears in capitals both in the
        // message and in the stored value, though it is typed in small letters.
        QTest::keyClicks(call, QLatin1String(c.typed));
        t.click("Command2");
        if (*c.message) {
            EXPECT_EQ(t.messages, QStringList{QLatin1String(c.message)});
            EXPECT_EQ(t.w->step(), 2);
            EXPECT_TRUE(t.g.MyCall.isEmpty());
        } else {
            EXPECT_TRUE(t.messages.isEmpty()) << t.messages.join('|').toStdString();
            EXPECT_EQ(t.w->step(), 3);
        }
    }
    EXPECT_EQ(t.g.MyCall, QStringLiteral("DL/K1XYZ"));
    // The refused entries saved nothing, and the accepted one saved a single time, while the
    // wizard was still open on step 3.
    EXPECT_EQ(saves, 1) << "stored at once, not only at the program's end";
}
