/*
 * Exercises the External automation object and its host against a temporary logbook, partly by
 * direct calls and partly over a private D-Bus. Port callbacks take the place of the radio, the
 * keyer and the main window, so a test can record what reaches them or decide what they answer.
 * Direct tests build a Fixture and put an External or an ExternalHost over it; bus tests publish
 * the host and call it from another connection or from a command-line client. Results are checked
 * by the returned code, by the recorded port calls and by rows read back from the database. The
 * objects under test share the fixture's globals, ports and timer, so the fixture is declared
 * before them and outlives them.
 */
#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/core/tests/tracecapture.h"
#include "main/core/timezones.h"
#include "main/logbook/createlogrecord.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/mainlogdates.h"
#include "main/website/external/external.h"
#include "main/website/external/externalcodes.h"
#include "main/website/external/externalhost.h"
#include "testsupport/privatebus.h"
#include "testsupport/tempfolder.h"
#include "testsupport/waitfor.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <gtest/gtest.h>

using namespace velorin;
using namespace velorin::external;
using velorin::testing::TempFolder;

namespace {

// The ports as a test sets them; an empty one does nothing or answers
// what a missing facility answers.
struct TestExternalPorts final : ExternalPorts
{
    // Grouping the callbacks in `on` keeps them apart from the overriding methods of the same
    // names. An override looks its callback up at the moment of the call, so a test may set, swap
    // or clear one after the External has been built.
    struct
    {
        std::function<void(qint32 frequency)> setFrequencyOnly;
        std::function<void(qint32 frequency)> setSplitFrequencyOnly;
        std::function<void(qint32 frequency)> setSplitDirect;
        std::function<bool()> radioServerRunning;
        std::function<void()> endSplit;
        std::function<void(const QString &value)> setRxDual;
        std::function<void()> sendMode;
        std::function<void(const QString &letter)> makeRadioCurrent;
        std::function<void(qint16 elementMs)> setCWInterval;
        std::function<void(const QString &text)> sendCW;
        std::function<void(bool value)> setPTT;
        std::function<bool()> ptt;
        std::function<qint32()> cwBuffer;
        std::function<void(qint16 degrees)> turnRotor;
        std::function<void(const QString &text)> telnetSend;
        std::function<void(const QString &text)> packetSend;
        std::function<bool()> packetConnected;
        std::function<bool()> speechAvailable;
        std::function<void(const QString &text)> speak;
        std::function<void()> purge;
        std::function<QWidget *()> mainWindow;
        std::function<qint32(LogRecordRequest &request)> createLogRecord;
        std::function<void(const QString &call, qint64 id)> forgetDeletedCall;
        std::function<qint32(const QString &dx, qint32 frequency, const QString &from,
                             const QString &note, qint32 priority)>
            setSpot;
    } on;
    void setFrequencyOnly(qint32 frequency) override
    {
        if (on.setFrequencyOnly)
            on.setFrequencyOnly(frequency);
    }
    void setSplitFrequencyOnly(qint32 frequency) override
    {
        if (on.setSplitFrequencyOnly)
            on.setSplitFrequencyOnly(frequency);
    }
    void setSplitDirect(qint32 frequency) override
    {
        if (on.setSplitDirect)
            on.setSplitDirect(frequency);
    }
    bool radioServerRunning() override
    {
        // Defaults to true, unlike the other yes/no ports, which default to false. Radio members
        // do nothing while the server is stopped, so with a false default a test that sets nothing
        // up would see no frequency or PTT call at all.
        return on.radioServerRunning ? on.radioServerRunning() : true;
    }
    void endSplit() override
    {
        if (on.endSplit)
            on.endSplit();
    }
    void setRxDual(const QString &value) override
    {
        if (on.setRxDual)
            on.setRxDual(value);
    }
    void sendMode() override
    {
        if (on.sendMode)
            on.sendMode();
    }
    void makeRadioCurrent(const QString &letter) override
    {
        if (on.makeRadioCurrent)
            on.makeRadioCurrent(letter);
    }
    void setCWInterval(qint16 elementMs) override
    {
        if (on.setCWInterval)
            on.setCWInterval(elementMs);
    }
    void sendCW(const QString &text) override
    {
        if (on.sendCW)
            on.sendCW(text);
    }
    void setPTT(bool value) override
    {
        if (on.setPTT)
            on.setPTT(value);
    }
    bool ptt() override { return on.ptt ? on.ptt() : false; }
    // An unset callback reports 0, the value of qint32().
    qint32 cwBuffer() override { return on.cwBuffer ? on.cwBuffer() : qint32(); }
    void turnRotor(qint16 degrees) override
    {
        if (on.turnRotor)
            on.turnRotor(degrees);
    }
    void telnetSend(const QString &text) override
    {
        if (on.telnetSend)
            on.telnetSend(text);
    }
    void packetSend(const QString &text) override
    {
        if (on.packetSend)
            on.packetSend(text);
    }
    bool packetConnected() override { return on.packetConnected && on.packetConnected(); }
    bool speechAvailable() override { return on.speechAvailable ? on.speechAvailable() : false; }
    void speak(const QString &text) override
    {
        if (on.speak)
            on.speak(text);
    }
    void purge() override
    {
        if (on.purge)
            on.purge();
    }
    QWidget *mainWindow() override { return on.mainWindow ? on.mainWindow() : nullptr; }
    qint32 createLogRecord(LogRecordRequest &request) override
    {
        // Without a callback the answer is RowBegun and nothing is written here. Tests that look
        // for rows in MainLog depend on the real CreateLogRecord, which Fixture installs.
        return on.createLogRecord ? on.createLogRecord(request) : qint32(RowBegun);
    }
    // Has no callback in `on`, so a test cannot observe this call.
    void listCallInLog(const QString &) override {}
    void forgetDeletedCall(const QString &call, qint64 id) override
    {
        if (on.forgetDeletedCall)
            on.forgetDeletedCall(call, id);
    }
    qint32 setSpot(const QString &dx, qint32 frequency, const QString &from, const QString &note,
                   qint32 priority) override
    {
        // An unset callback answers with the spot error, not with 0, so a test that expects a spot
        // to be accepted has to install one.
        return on.setSpot ? on.setSpot(dx, frequency, from, note, priority)
                          : qint32(SpotUndefinedError);
    }
};

TEST(ExternalCodes, TextsAndConversions)
{
    EXPECT_EQ(ExternalErrorDescription(0), "No error.");
    EXPECT_EQ(ExternalErrorDescription(1015), "Text-to-Speech not supported.");
    EXPECT_EQ(ExternalErrorDescription(1), "Undefined error.");
    // Units are tens of hertz, and the last digit is cut off, not rounded: 14025009 gives 1402500,
    // where rounding would give 1402501. Text without a number counts as 0, while a number too
    // large for the unit type gives nullopt, so a caller can tell an overflow from a plain zero.
    EXPECT_EQ(HzArgumentToUnits("14025009"), 1402500);
    EXPECT_EQ(HzArgumentToUnits(""), 0);
    EXPECT_EQ(HzArgumentToUnits("abc"), 0);
    EXPECT_EQ(HzArgumentToUnits("99999999999999"), std::nullopt);
    // Converting back multiplies by ten, so the digit that was cut off returns as 0.
    EXPECT_EQ(UnitsToHzText(1402500), "14025000");
    // This answer stays in units and has a leading blank, while the change event carries hertz
    // without one. A program that compares the two has to convert first.
    EXPECT_EQ(FrequencyAnswer(1402500), " 1402500");
    // The element time is 1200 / WPM.
    EXPECT_EQ(CwElementMsForWpm(16), 75);
    // 1200 / 10 = 120 and 1200 / 50 = 24 mark the two ends of the accepted range. 9 and 51 lie
    // just outside it and give nullopt, for which SetCWSpeed answers 1003.
    EXPECT_EQ(CwElementMsForWpm(10), 120);
    EXPECT_EQ(CwElementMsForWpm(50), 24);
    EXPECT_EQ(CwElementMsForWpm(9), std::nullopt);
    EXPECT_EQ(CwElementMsForWpm(51), std::nullopt);
    // States are read whatever their case. A lone letter such as c picks a radio, and a word that
    // fits no state gives Nothing, for which SetRadioState answers 0 and not an error code.
    EXPECT_EQ(ParseRadioState("YES"), RadioStateAction::SwitchOn);
    EXPECT_EQ(ParseRadioState("false"), RadioStateAction::SwitchOff);
    EXPECT_EQ(ParseRadioState("c"), RadioStateAction::SelectRadio);
    EXPECT_EQ(ParseRadioState("maybe"), RadioStateAction::Nothing);
}

// A ready environment for one test: a fresh logbook in a temporary folder, a rig at frequency 0,
// and ports that record their calls. The folder is declared first, so it is removed after the
// members that use files in it. The port callbacks capture `this`, so the fixture must stay where
// it was built for as long as an object under test can call a port.
struct Fixture
{
    TempFolder tmp;
    Globals g;
    QTimer timerForExt;
    // The objects under test receive this same pointer, so a change to `ports->on` reaches an
    // External that already exists.
    std::shared_ptr<TestExternalPorts> ports = std::make_shared<TestExternalPorts>();
    // Port calls in the order they came, as short texts such as "freq 1402500" or "ptt 1". Tests
    // clear the list before a step or look at its last entry.
    QStringList calls;
    // Counts entries into createLogRecord, not stored rows. An unchanged count therefore shows
    // that a refusal came before the logbook code was reached.
    int logRecords = 0;

    Fixture()
    {
        g.Log.setPath(tmp.file("Logbook.db"));
        // The path has to be set first, because the new logbook is created at g.Log.path().
        CreateEmptyLogbook(g.Log.path());
        g.Log.setLogName(QStringLiteral("Main"));
        // Starting from 0 makes a test's first 1402500 a change that the tick has to report.
        WritableRig(g).lFrequency = 0;
        // A tick follows one millisecond after a test starts the timer. The interval also appears
        // in the traced frequency line ("timer interval: 1"), so a different value here breaks the
        // text expected there.
        timerForExt.setInterval(1);
        timerForExt.setSingleShot(true);
        ports->on.setFrequencyOnly = [this](qint32 f) { calls << QString("freq %1").arg(f); };
        // Imitates a radio switch by changing the rig state: letter Z leaves the model "none", any
        // other letter gives a named model. SetRadioState can then be tested with the radio on and
        // off.
        ports->on.makeRadioCurrent = [this](const QString &l) {
            calls << "radio " + l;
            WritableRig(g).sRigModel = l == "Z" ? QStringLiteral("none") : QStringLiteral("TS-590");
            WritableRig(g).sRadioLetter = l;
        };
        ports->on.setPTT = [this](bool on) { calls << QString("ptt %1").arg(on); };
        // Runs the real CreateLogRecord on the fixture's logbook. The context is built anew at
        // each call, so a BandPlanDb that a test assigns after construction is the one used.
        ports->on.createLogRecord = [this](LogRecordRequest &r) {
            ++logRecords;
            LogRecordContext c{g, g.Log.path(), g.BandPlanDb};
            return CreateLogRecord(r, c);
        };
    }
    // Adds one LogList row and `contacts` rows to MainLog, with the calls K0AA, K1AA and so on.
    // Positions in a log count from 0, so position 1 of the new contacts is K1AA. The other
    // columns are not given a value, which lets a test see what its first write puts there.
    void addLog(const QString &name, int contacts)
    {
        DbConnection c(g.Log.path());
        QSqlQuery q(c.db());
        q.prepare("INSERT INTO LogList (log_name) VALUES (?)");
        q.addBindValue(name);
        q.exec();
        for (int i = 0; i < contacts; ++i) {
            q.prepare("INSERT INTO MainLog (log_name, call) VALUES (?, ?)");
            q.addBindValue(name);
            q.addBindValue(QString("K%1AA").arg(i));
            q.exec();
        }
    }
};

// An object keeps its own record of what it last reported, so a and b both get the change; neither
// takes it away from the other.
TEST(External, ChangeTickReportsEachObjectOnce)
{
    Fixture f;
    ExternalHost host(f.g, f.ports, &f.timerForExt);
    External *a = host.create();
    External *b = host.create();
    // The spies are connected before the rig changes, since a signal sent earlier would go
    // uncounted.
    QSignalSpy fa(a, &External::NewFrequencyExt), fb(b, &External::NewFrequencyExt);
    QSignalSpy modes(a, &External::NewModeExt), split(a, &External::NewSplitState);
    WritableRig(f.g).lFrequency = 1402500;
    WritableRig(f.g).sMode = "USB";
    WritableRig(f.g).bSplitOn = true;
    f.timerForExt.start();
    ASSERT_TRUE(fa.wait(2000));
    EXPECT_EQ(fa.first().first().toString(), "14025000");
    // wait leaves its loop only after the running timeout has been delivered in full, so b's event
    // from the same tick has arrived as well.
    EXPECT_EQ(fb.size(), 1);
    EXPECT_EQ(split.first().first().toString(), "ON");
    // Case alone is a change; a frequency that comes back is none.
    WritableRig(f.g).sMode = "usb";
    // The tick compares the present value with the last one reported and is not told of writes in
    // between. 1402600 is gone again before changeTick looks, so the frequency count stays at 1,
    // while USB followed by usb makes two mode events.
    WritableRig(f.g).lFrequency = 1402600;
    WritableRig(f.g).lFrequency = 1402500;
    a->changeTick();
    EXPECT_EQ(modes.size(), 2);
    EXPECT_EQ(fa.size(), 1);
}

// With tracing on, a reported frequency names the change timer's interval
// and the tick notes that the event went out; the on-demand report does not.
TEST(External, TheFrequencyReportIsTracedWithTheTimersInterval)
{
    Fixture f;
    ExternalHost host(f.g, f.ports, &f.timerForExt);
    External *a = host.create();
    QSignalSpy fa(a, &External::NewFrequencyExt);
    // The capture starts before the frequency changes, so it holds the lines of the tick that
    // reports the change.
    const velorin::testing::TraceCapture trace;
    WritableRig(f.g).lFrequency = 1402500;
    f.timerForExt.start();
    ASSERT_TRUE(fa.wait(2000));
    // Reads the capture afresh at each call. The last check can therefore cut off the earlier
    // lines with mid(lines.size()) and see just what setVPFrequency added.
    const auto frequencyLines = [&] {
        return trace.linesStartingWith({QLatin1String("VP Frequency"), QLatin1String("newf")});
    };
    // Every live object (the program's own among them) reports in turn.
    const QStringList lines = frequencyLines();
    ASSERT_FALSE(lines.isEmpty());
    // A report by the tick is a pair: the frequency line, then the line saying that the event went
    // out. Two objects, for example, give four lines. The count must be even before the loop may
    // read i + 1 without running past the end.
    ASSERT_EQ(lines.size() % 2, 0) << lines.join('\n').toStdString();
    for (int i = 0; i < lines.size(); i += 2) {
        EXPECT_EQ(lines.at(i), QStringLiteral("VP Frequency now: 1402500 timer interval: 1"));
        EXPECT_EQ(lines.at(i + 1), QStringLiteral("newf ok: & & timer"));
    }
    WritableRig(f.g).lFrequency = 1402600;
    a->setVPFrequency();
    EXPECT_EQ(frequencyLines().mid(lines.size()),
              QStringList{QStringLiteral("VP Frequency now: 1402600 timer interval: 1")});
}

// The S-meter event carries every reading of the radio, the query the one
// kept for the station web site; neither waits for a phone to connect.
TEST(External, SMeterReadingsAreTheRadiosWhetherOrNotAPhoneListens)
{
    Fixture f;
    ExternalHost host(f.g, f.ports, &f.timerForExt);
    External *a = host.create();
    QSignalSpy meter(a, &External::NewSMeter);
    // Three different values tell the sources apart: the event must carry the external meter, 150,
    // and the query the web meter, 77. The phone meter at 0 must hold back neither of them.
    f.g.RadioServer->setExternalMeter(150);
    f.g.RadioServer->setWebMeter(77);
    f.g.RadioServer->setPhoneMeter(0);
    a->runTick();
    ASSERT_EQ(meter.size(), 1);
    EXPECT_EQ(meter.first().at(0).toInt(), 150);
    EXPECT_EQ(a->GetVelorinSMeter(), QStringLiteral("77"));
}

TEST(External, SpotsReachOneHeldObjectAndAliveWhileAnyLives)
{
    Fixture f;
    ExternalHost host(f.g, f.ports, &f.timerForExt);
    // The host makes the program's own object when it is constructed, so one External is present
    // before anybody has asked for one.
    EXPECT_TRUE(f.g.Externals.present());
    External *a = host.create();
    External *b = host.create();
    QSignalSpy sa(a, &External::NewSpotExt), sb(b, &External::NewSpotExt),
        so(host.own(), &External::NewSpotExt);
    QSignalSpy ma(a, &External::NewSMeter), mo(host.own(), &External::NewSMeter);
    const QString spot = QStringLiteral("DX de W1AW: 14025.0 K1ABC\r\n");
    host.passSpotLines(spot);
    // The ticks are run by hand, so the meter counts are exact: one event for a, none for the own
    // object, which no program has called yet.
    host.own()->runTick();
    a->runTick();
    b->runTick();
    // A held object has its program; the own object has had no caller yet.
    EXPECT_EQ(ma.size(), 1);
    EXPECT_EQ(mo.size(), 0);
    EXPECT_EQ(so.size(), 0); // outside programs hold objects: they get it
    // The sum shows that the lines go to one held object and are not copied to the second; the
    // checks after it say which of the two it is.
    EXPECT_EQ(sa.size() + sb.size(), 1);
    // The oldest held object, with the lines whole.
    ASSERT_EQ(sa.size(), 1);
    EXPECT_EQ(sa.first().at(0).toString(), spot);
    // A deletion notice likewise, once.
    QSignalSpy da(a, &External::LogRecordDeleted), db(b, &External::LogRecordDeleted);
    // The notice is a global that both objects can see. One event in total means that the object
    // which reports it first uses it up, so the next tick finds nothing to send.
    f.g.DeletedContactNotice = {"Main", "K1ABC", "14025000", "1 Jan 2024", "12:00:00"};
    a->runTick();
    b->runTick();
    EXPECT_EQ(da.size() + db.size(), 1);
    host.release(a);
    EXPECT_TRUE(f.g.Externals.present()); // b and the program's own still live
    host.release(b);
    EXPECT_TRUE(f.g.Externals.present());
    // Without held objects the program's own object delivers.
    host.passSpotLines(QStringLiteral("line\r\n"));
    // No tick and no event loop runs after the hand-over, so the own object must have sent the
    // event before passSpotLines returned.
    EXPECT_EQ(so.size(), 1);
}

TEST(External, ShutdownObjectRaisesNothing)
{
    Fixture f;
    // Set before the object is built, so the External starts its life in a program that is already
    // shutting down.
    f.g.ShuttingDown = true;
    External x(f.g, f.ports, &f.timerForExt, true);
    QSignalSpy freq(&x, &External::NewFrequencyExt);
    // Watching the timer itself proves that a tick took place. Without this, a count of 0 could
    // simply mean that the timer had not fired yet.
    QSignalSpy ticked(&f.timerForExt, &QTimer::timeout);
    WritableRig(f.g).lFrequency = 1402500;
    f.timerForExt.start();
    ASSERT_TRUE(ticked.wait(10000)); // the tick came and was passed over
    // Handles queued events too, so a report that was posted by the tick instead of being sent
    // directly would still be counted.
    ASSERT_TRUE(velorin::testing::DrainPostedEvents());
    EXPECT_EQ(freq.size(), 0);
    // Answers 0, the refusal, for a frequency that is otherwise valid: shutting down stops
    // commands as well as events.
    EXPECT_EQ(x.SetFrequency("14025000"), 0);
}

TEST(External, RadioMembers)
{
    Fixture f;
    // No timer is passed, so nothing ticks in the background and the members are tested as plain
    // calls.
    External x(f.g, f.ports, nullptr, true);
    // SetFrequency answers 1 for success and 0 for refusal. That is the reverse of members such as
    // SetFocusCall, where 0 is success and 1000 is an error. The port receives units, so 14025009
    // Hz goes out as 1402500.
    EXPECT_EQ(x.SetFrequency("14025009"), 1);
    EXPECT_EQ(f.calls.last(), "freq 1402500");
    WritableRig(f.g).lFrequency = 1402500;
    // The answer comes from the rig state, not from the last SetFrequency. The port here just
    // records the call and leaves lFrequency alone, so the test sets it by hand.
    EXPECT_EQ(x.GetFrequencyA(), " 1402500");
    // Three characters are the shortest call taken: K1 is refused with 1000, while K1A passes and
    // becomes the shared focus call.
    EXPECT_EQ(x.SetFocusCall("K1"), 1000);
    EXPECT_EQ(x.SetFocusCall("K1A"), 0);
    EXPECT_EQ(f.g.focus().call(), "K1A");
    EXPECT_EQ(x.SetCWSpeed(16), 0);
    // The speed is kept as an element time: 1200 / 16 = 75 milliseconds.
    EXPECT_EQ(f.g.Keying.cwElementMs(), 75);
    EXPECT_EQ(x.SetCWSpeed(51), 1003);
    EXPECT_EQ(x.SetVelorinWindowState(3), 1004);
    // speechAvailable has no callback and so answers false. 1015 is the code whose text is
    // "Text-to-Speech not supported."
    EXPECT_EQ(x.SetVoiceSpeak("hello"), 1015);
    EXPECT_EQ(x.SetTelnetUnformattedSend("x"), 1015);
    // packetConnected has no callback and so answers false, which this member reports as 1014.
    EXPECT_EQ(x.SetPacketUnformattedSend("x"), 1014);
    // Radio state: on a fresh object "yes" selects A; off and on again
    // brings the same radio back.
    WritableRig(f.g).sRigModel = "none";
    EXPECT_EQ(x.SetRadioState("Yes"), 0);
    EXPECT_EQ(f.calls.last(), "radio A");
    // Selecting A has given the rig a named model, so a second request to switch on is refused
    // with 1001. "1" is read as on just as "Yes" is.
    EXPECT_EQ(x.SetRadioState("1"), 1001);
    // C is selected through the port, without x being asked. When the radio comes back as C, the
    // letter to return to must have come from the rig and not from x's own last selection, which
    // was A.
    f.ports->makeRadioCurrent("C");
    EXPECT_EQ(x.SetRadioState("no"), 0);
    // The radio is already off by now, so asking again is refused with 1002, the counterpart of
    // 1001 for a radio that is already on.
    EXPECT_EQ(x.SetRadioState("n"), 1002);
    EXPECT_EQ(x.SetRadioState("true"), 0);
    EXPECT_EQ(f.calls.last(), "radio C");
    EXPECT_EQ(x.SetRadioState("sometimes"), 0);
    x.SetPTT(true);
    EXPECT_EQ(f.calls.last(), "ptt 1");
}

// With the radio server stopped no radio member reaches the radio or claims
// it did: split and PTT stay as they were.
TEST(External, RadioMembersTouchNothingWithoutTheRadioServer)
{
    Fixture f;
    f.ports->on.radioServerRunning = [] { return false; };
    // Together with setFrequencyOnly and setPTT from the fixture, these callbacks record the ports
    // that the members listed below would reach. An empty `calls` then means that nothing got
    // through.
    f.ports->on.setSplitDirect = [&f](qint32 hz) { f.calls << QString("split %1").arg(hz); };
    f.ports->on.endSplit = [&f] { f.calls << "end split"; };
    f.ports->on.setRxDual = [&f](const QString &v) { f.calls << "dual " + v; };
    f.ports->on.sendCW = [&f](const QString &t) { f.calls << "cw " + t; };
    External x(f.g, f.ports, nullptr, true);
    // The names go into the failure text, since the closures could not be told apart there. The
    // SetPTT entry checks no answer, so for it the empty `calls` is the whole evidence.
    const std::pair<const char *, std::function<void()>> members[] = {
        {"SetFrequency", [&x] { EXPECT_EQ(x.SetFrequency("14025000"), 0); }},
        {"SetSplitStatus ON", [&x] { EXPECT_EQ(x.SetSplitStatus("ON"), 0); }},
        {"SetSplitStatus off", [&x] { EXPECT_EQ(x.SetSplitStatus("off"), 0); }},
        {"SetSplitStatus OFF", [&x] { EXPECT_EQ(x.SetSplitStatus("OFF"), 0); }},
        {"SetCWSend", [&x] { EXPECT_EQ(x.SetCWSend("CQ"), 0); }},
        {"SetPTT", [&x] { x.SetPTT(true); }},
    };
    for (const auto &[name, call] : members) {
        f.calls.clear();
        call();
        EXPECT_TRUE(f.calls.isEmpty()) << name << ": " << f.calls.join(", ").toStdString();
    }
    // The counter-check: with the server back, the same member reaches setSplitDirect, so the
    // silence above was due to the stopped server. SetSplitStatus answers 0 in both states, and
    // only the recorded call tells them apart.
    f.ports->on.radioServerRunning = [] { return true; };
    EXPECT_EQ(x.SetSplitStatus("on"), 0);
    EXPECT_EQ(f.calls, QStringList{"split 0"});
}

TEST(External, LogReadsWritesAndDeletes)
{
    Fixture f;
    External x(f.g, f.ports, nullptr, true);
    // A new logbook may bring logs of its own, so later counts are compared with `before` and not
    // with fixed numbers. Contest is added last and stands at index before + 1.
    const qint32 before = x.GetLogCount();
    f.addLog("Main", 3);
    f.addLog("Contest", 0);
    EXPECT_EQ(x.GetLogCount(), before + 2);
    EXPECT_EQ(x.GetLogNames(before + 1), "Contest");
    // Indexes count from 0. One past the end and -1 both give an empty name, not an error.
    EXPECT_EQ(x.GetLogNames(before + 2), "");
    EXPECT_EQ(x.GetLogNames(-1), "");
    // Log names are matched whatever their case: main finds the three contacts of Main.
    EXPECT_EQ(x.GetLogQSOCount("main"), 3);
    EXPECT_EQ(x.GetLogFieldNames(0), "id");
    // Index 0 belongs to id and is also the answer for an unknown name, so a usable result lies
    // above 0. Field names are case-sensitive: CALL gives 0.
    const qint32 call = x.GetLogFieldIndex("call");
    ASSERT_GT(call, 0);
    EXPECT_EQ(x.GetLogFieldIndex("CALL"), 0);
    EXPECT_EQ(x.GetLogQSOData("Main", 1, call), "K1AA");
    // A call is stored in capitals, so g4xyz reads back as G4XYZ.
    EXPECT_EQ(x.SetLogQSOData("Main", 1, call, "g4xyz"), 0);
    EXPECT_EQ(x.GetLogQSOData("Main", 1, call), "G4XYZ");
    // The refusals have codes of their own: 1007 for the id column, 1005 for a position past the
    // last contact, 1006 for a field index past the last column. The text of 256 characters gets
    // 1009, whereas a band of 200 characters in the bus test further down gets 1003.
    EXPECT_EQ(x.SetLogQSOData("Main", 1, 0, "x"), 1007);
    EXPECT_EQ(x.SetLogQSOData("Main", 9, call, "x"), 1005);
    EXPECT_EQ(x.SetLogQSOData("Main", 1, 9999, "x"), 1006);
    EXPECT_EQ(x.SetLogQSOData("Main", 1, call, QString(256, 'A')), 1009);
    const qint32 rx = x.GetLogFieldIndex("rx_frequency");
    EXPECT_EQ(x.SetLogQSOData("Main", 1, rx, "14025000"), 0);
    EXPECT_EQ(x.GetLogQSOData("Main", 1, rx).toDouble(), 1402500);
    QWidget mainWindow;
    mainWindow.setWindowTitle(QStringLiteral("Velorin (LOGBOOK: Main)"));
    // The callback refers to the local widget. It is cleared once the title has been checked, and
    // from then on the members find no main window.
    f.ports->on.mainWindow = [&mainWindow] { return &mainWindow; };
    // CONTEST selects Contest, and it is the stored spelling that becomes the current log name and
    // goes into the title, where it replaces the whole "LOGBOOK: Main" part.
    EXPECT_EQ(x.SetLogCurrent("CONTEST"), 0);
    EXPECT_EQ(f.g.Log.logName(), "Contest");
    EXPECT_EQ(mainWindow.windowTitle(), QStringLiteral("Velorin (Contest)"));
    f.ports->on.mainWindow = nullptr;
    EXPECT_EQ(x.SetLogCurrent("nowhere"), 1011);
    // A log without contacts answers 1013. For a log that has some, a position past the end
    // answers 1005, as the next block checks.
    EXPECT_EQ(x.SetLogDeleteRecord("Contest", 0), 1013);
    {
        // An open log grid lists its contacts again as it shows them (one
        // log or all, filtered, sorted), not switched to the log alone.
        QSignalSpy listed(&f.g.Log, &OpenLogbook::contactsChanged);
        QSignalSpy switched(&f.g.Log, &OpenLogbook::logSwitched);
        QStringList forgotten;
        f.ports->on.forgetDeletedCall = [&forgotten](const QString &c, qint64) { forgotten << c; };
        // The delete that fails runs first. Since `listed` ends at 1 after both calls, the refused
        // one cannot have sent a change notice.
        EXPECT_EQ(x.SetLogDeleteRecord("Main", 5), 1005);
        EXPECT_EQ(x.SetLogDeleteRecord("Main", 0), 0);
        EXPECT_EQ(listed.size(), 1);
        EXPECT_EQ(switched.size(), 0);
        // Only the contact that went is let go of.
        EXPECT_EQ(forgotten, QStringList{"K0AA"});
        // `forgotten` ends with this block, so the callback that refers to it has to go before
        // that.
        f.ports->on.forgetDeletedCall = nullptr;
    }
    EXPECT_EQ(x.GetLogQSOCount("Main"), 2);
    // Writing a contact: a short call, and one stored.
    f.g.Log.setLogName("Main");
    EXPECT_EQ(
        x.SetLogRecord("K1", "", "", "", "CW", "", "", "12:00", "1/2/2024", "", "", "", "", ""),
        1000);
    // Serves as the old count and as the position of the next contact: positions start at 0, so
    // after one more contact the newest one stands at `stored`.
    const qint32 stored = x.GetLogQSOCount("Main");
    EXPECT_EQ(x.SetLogRecord("k1abc", "14025000", "14025000", "", "CW", "", "", "12:00",
                             "2024-01-02", "Ann", "Newington", "CT", "", "XX9XX"),
              0);
    EXPECT_EQ(x.GetLogQSOCount("Main"), stored + 1);
    EXPECT_EQ(x.GetLogQSOData("Main", stored, x.GetLogFieldIndex("call")), "K1ABC");
    // The logbook holds the call in capitals, while the focus call keeps the spelling the caller
    // gave.
    EXPECT_EQ(f.g.focus().call(), "k1abc");
    EXPECT_EQ(x.SetLogRecord("K1ABC", "", "", "", "CW", "", "", "12:00", "not a date", "", "", "",
                             "", ""),
              1003);
    EXPECT_EQ(x.GetLogQSOCount("Main"), stored + 1);
    // Priorities 11 and -1 fall outside the accepted range and answer 1009; the tests that expect
    // a stored spot use 5.
    EXPECT_EQ(x.SetSpot("K1ABC", "14025000", "W1AW", "", 11), 1009);
    EXPECT_EQ(x.SetSpot("K1ABC", "14025000", "W1AW", "", -1), 1009);
}

// A logbook that cannot be opened answers nothing rather than stale counts.
TEST(External, LogReadsOfAnUnreadableLogbookAnswerNothing)
{
    Fixture f;
    f.addLog("Main", 2);
    External x(f.g, f.ports, nullptr, true);
    // A count above 0 comes first, so the zeros that follow are due to the missing file and not to
    // an empty logbook.
    ASSERT_GT(x.GetLogCount(), 0);
    // The path changes under a live object. The next reads have to go by the new path, so a count
    // remembered from the old logbook would show up here.
    f.g.Log.setPath(f.tmp.file("missing.db"));
    EXPECT_EQ(x.GetLogCount(), 0);
    EXPECT_EQ(x.GetLogQSOCount("Main"), 0);
    EXPECT_EQ(x.GetLogNames(0), "");
}

TEST(External, SetModeLooksUpTheBandPlan)
{
    Fixture f;
    f.g.BandPlanDb = f.tmp.file("BandPlan.db");
    {
        // CreateIfMissing is needed because the folder is fresh and holds no band plan. The
        // connection closes with the block, so the table is complete before SetMode looks into it.
        DbConnection c(f.g.BandPlanDb, DbConnection::Mode::CreateIfMissing);
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec("CREATE TABLE modes (short TEXT, awardname TEXT)"));
        ASSERT_TRUE(q.exec("INSERT INTO modes VALUES ('USB', 'Phone')"));
    }
    int sent = 0;
    f.ports->on.sendMode = [&sent] { ++sent; };
    External x(f.g, f.ports, nullptr, true);
    WritableRig(f.g).lFrequency = 1420000;
    // usb finds the row USB, so the lookup ignores case, yet sNewMode keeps the caller's spelling.
    // The present frequency, 1420000, is noted as the pending one, and sendMode is called once.
    EXPECT_EQ(x.SetMode("usb"), 1);
    EXPECT_EQ(f.g.Rig().sNewMode, "usb");
    EXPECT_EQ(f.g.Rig().lPendingFrequency, 1420000);
    EXPECT_EQ(sent, 1);
    // The text is looked up as a plain value. Pasted into a statement between quotes, its OR
    // condition would match the USB row and the answer would be 1.
    EXPECT_EQ(x.SetMode("usb' OR '1'='1"), 1012);
    EXPECT_EQ(x.SetMode("XYZ"), 1012);
    // With bModeHold set, a mode is accepted without effect: XYZ, refused a moment ago, now
    // answers 1, but sendMode is not called again and `sent` stays at 1.
    WritableRig(f.g).bModeHold = true;
    EXPECT_EQ(x.SetMode("XYZ"), 1);
    EXPECT_EQ(sent, 1);
}

// What SetLogRecord's arguments become in MainLog: what the caller gave,
// the station's own call, reports only where the mode's group has them.
TEST(External, SetLogRecordStoresWhatTheCallerGave)
{
    Fixture f;
    f.g.BandPlanDb = f.tmp.file("BandPlan.db");
    {
        DbConnection c(f.g.BandPlanDb, DbConnection::Mode::CreateIfMissing);
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec("CREATE TABLE modes (short VARCHAR(20), adifmode VARCHAR(20), "
                           "modes VARCHAR(50), notes VARCHAR(50), awardname VARCHAR(20))"));
        // The awardname group decides the report used when the caller gives none: CW gets 599,
        // PHONE gets 59, SSTV and DIGITAL stay empty.
        ASSERT_TRUE(q.exec("INSERT INTO modes VALUES ('USB','SSB','','','PHONE'), "
                           "('CW','CW','','','CW'), ('SSTV','SSTV','','','SSTV'), "
                           "('PSK','PSK31','','','DIGITAL')"));
    }
    // Expected as my_call in each stored row, also in the one where the caller passes K9XYZ as the
    // last argument.
    f.g.MyCall = "W1AW";
    External x(f.g, f.ports, nullptr, true);
    struct Row
    {
        QStringList args; // callsign .. my_call
        // `rx` is compared as text in units: 14025000 Hz is stored as 1402500, and an empty
        // frequency argument as 0.
        const char *band, *sent, *received, *rx;
        QDateTime start;
    };
    const QDate day(2024, 1, 2);
    // The rows also cover the ways to write a time: 12:00, 1200 and 12:00:33 are all taken as UTC,
    // with the seconds 0 when they are left out. Reports that the caller does give, 57 and 58, are
    // stored as they are.
    const Row rows[] = {
        {{"K1ABC", "", "", "20M", "SSTV", "", "", "12:00", "2024-01-02", "Ann", "Boston", "MA",
          "USA", ""},
         "20M",
         "",
         "",
         "0",
         QDateTime(day, QTime(12, 0), Qt::UTC)},
        {{"k1abd", "14025000", "14025000", "40M", "CW", "", "", "1200", "2024-01-02", "", "", "",
          "", "K9XYZ"},
         "40M",
         "599",
         "599",
         "1402500",
         QDateTime(day, QTime(12, 0), Qt::UTC)},
        {{"K1ABE", "", "", "", "USB", "57", "58", "12:00:33", "2024-01-02", "", "", "", "", ""},
         "",
         "57",
         "58",
         "0",
         QDateTime(day, QTime(12, 0, 33), Qt::UTC)},
        {{"K1ABF", "", "", "", "usb", "", "", "23:59", "2024-01-02", "", "", "", "", ""},
         "",
         "59",
         "59",
         "0",
         QDateTime(day, QTime(23, 59), Qt::UTC)},
        // The mode the caller gave, not the log's own spelling of it.
        {{"K1ABH", "", "", "20M", "psk", "", "", "12:00", "2024-01-02", "", "", "", "", ""},
         "20M",
         "",
         "",
         "0",
         QDateTime(day, QTime(12, 0), Qt::UTC)},
    };
    for (const Row &r : rows) {
        const QStringList &a = r.args;
        ASSERT_EQ(x.SetLogRecord(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10],
                                 a[11], a[12], a[13]),
                  0)
            << a[0].toStdString();
        DbConnection c(f.g.Log.path());
        QSqlQuery q(c.db());
        // The highest id belongs to the contact just stored, because each pass adds one row.
        ASSERT_TRUE(q.exec("SELECT call, band, his_rst, my_rst, rx_frequency, time_start, my_call, "
                           "his_name, qth, state, country, source, mode FROM MainLog "
                           "ORDER BY id DESC LIMIT 1") &&
                    q.next());
        const std::string row = a[0].toStdString();
        EXPECT_EQ(q.value(0).toString(), a[0].toUpper()) << row;
        EXPECT_EQ(q.value(1).toString(), r.band) << row;
        EXPECT_EQ(q.value(2).toString(), r.sent) << row;
        EXPECT_EQ(q.value(3).toString(), r.received) << row;
        EXPECT_EQ(q.value(4).toString(), r.rx) << row;
        // The expected start goes through MainLogDateTimeText, so the check follows the logbook's
        // own date format.
        EXPECT_EQ(q.value(5).toString(), MainLogDateTimeText(r.start)) << row;
        EXPECT_EQ(q.value(6).toString(), "W1AW") << row;
        EXPECT_EQ(q.value(7).toString(), a[9]) << row;
        EXPECT_EQ(q.value(8).toString(), a[10]) << row;
        EXPECT_EQ(q.value(9).toString(), a[11]) << row;
        EXPECT_EQ(q.value(10).toString(), a[12]) << row;
        // `source` is no argument of SetLogRecord; the member has to fill in this text by itself.
        EXPECT_EQ(q.value(11).toString(), "External") << row;
        EXPECT_EQ(q.value(12).toString(), a[4].toUpper()) << row;
    }
    // A stored contact also becomes the focus call, so the last row of the table is what remains.
    EXPECT_EQ(f.g.focus().call(), "K1ABH");
    // Refused before anything is stored: the caller hears the code at once.
    const int stored = f.logRecords;
    // Month 13 and hour 25 are refused with 1003; neither is carried over into the next year or
    // day. The short call K1 has its own code, 1000.
    EXPECT_EQ(x.SetLogRecord("K1ABC", "", "", "20M", "CW", "", "", "12:00", "2024-13-45", "", "",
                             "", "", ""),
              1003);
    EXPECT_EQ(x.SetLogRecord("K1ABC", "", "", "20M", "CW", "", "", "25:00", "2024-01-02", "", "",
                             "", "", ""),
              1003);
    EXPECT_EQ(x.SetLogRecord("K1", "", "", "20M", "CW", "", "", "12:00", "2024-01-02", "", "", "",
                             "", ""),
              1000);
    // A band, mode, report, name, QTH, state or country longer than its
    // column is refused, not stored cut; one that just fits is stored whole.
    const struct
    {
        // Positions count from 0 in SetLogRecord's argument order, so 3 is the fourth argument.
        int argument; // 3 band, 4 mode, 5 report sent, 6 received, 9 name, 10 city, 11 state,
                      // 12 country
        int column;   // the column's size in the logbook
    } columns[] = {{3, 10}, {4, 20}, {5, 10}, {6, 10}, {9, 50}, {10, 100}, {11, 3}, {12, 60}};
    for (const auto &c : columns) {
        // Built anew for each column, so one argument at a time is too long and the refusal can be
        // traced to it.
        QStringList a{"K1ABG", "",           "", "20M", "CW", "", "",
                      "12:00", "2024-01-02", "", "",    "",   "", ""};
        // One character over the width is the near miss, for example 11 for the band. A million
        // characters follow, and both must get the same code without the port being entered.
        a[c.argument] = QString(c.column + 1, 'X');
        // Refers to `a` and does not copy it, so changing an argument afterwards changes what the
        // next call() sends.
        const auto call = [&x, &a] {
            return x.SetLogRecord(a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[8], a[9], a[10],
                                  a[11], a[12], a[13]);
        };
        EXPECT_EQ(call(), 1003) << c.argument;
        a[c.argument] = QString(1000000, 'X');
        EXPECT_EQ(call(), 1003) << c.argument;
        EXPECT_EQ(f.logRecords, stored) << c.argument;
    }
    // Texts that just fit: the name has 50 characters, the city 100, the state 3, the country 60,
    // and both reports have 10, blanks included. They are read back below to show that nothing was
    // cut.
    EXPECT_EQ(x.SetLogRecord("K1ABG", "", "", "20M", "CW", "599 TU 5NN", "579 QSB 59", "12:00",
                             "2024-01-02", QString(50, 'N'), QString(100, 'Q'), "NSW",
                             QString(60, 'C'), ""),
              0);
    DbConnection c(f.g.Log.path());
    QSqlQuery q(c.db());
    ASSERT_TRUE(q.exec("SELECT his_name, qth, state, country, his_rst, my_rst FROM MainLog "
                       "WHERE call = 'K1ABG'") &&
                q.next());
    EXPECT_EQ(q.value(0).toString(), QString(50, 'N'));
    EXPECT_EQ(q.value(1).toString(), QString(100, 'Q'));
    EXPECT_EQ(q.value(2).toString(), "NSW");
    EXPECT_EQ(q.value(3).toString(), QString(60, 'C'));
    EXPECT_EQ(q.value(4).toString(), "599 TU 5NN");
    EXPECT_EQ(q.value(5).toString(), "579 QSB 59");
}

// SetLogRecord's start and a date written by SetLogQSOData are one reading:
// a text one member takes the other takes too, to the same stored time.
TEST(External, SetLogRecordReadsTheStartAsSetLogQsoDataDoes)
{
    Fixture f;
    f.g.MyCall = "W1AW";
    External x(f.g, f.ports, nullptr, true);
    const QString log = f.g.Log.logName();
    // `stored` does two jobs: its validity says whether both members must take the text, and its
    // value is the time both must store. An empty time counts as 00:00, while an empty date is
    // refused.
    const struct
    {
        const char *time, *date;
        QDateTime stored; // invalid: refused with 1003
    } cases[] = {
        {"", "2024-01-02", QDateTime(QDate(2024, 1, 2), QTime(0, 0), Qt::UTC)},
        {"12:00", "2024-01-02", QDateTime(QDate(2024, 1, 2), QTime(12, 0), Qt::UTC)},
        {"12:00:33", "2 Jan 2024", QDateTime(QDate(2024, 1, 2), QTime(12, 0, 33), Qt::UTC)},
        {"25:00", "2024-01-02", {}},
        {"12:00", "not a date", {}},
        {"", "", {}},
    };
    for (const auto &c : cases) {
        const std::string label = std::string(c.time) + " " + c.date;
        const qint32 before = x.GetLogQSOCount(log);
        const qint32 code = x.SetLogRecord("K1ABC", "", "", "20M", "CW", "", "", c.time, c.date, "",
                                           "", "", "", "");
        EXPECT_EQ(code, c.stored.isValid() ? 0 : 1003) << label;
        EXPECT_EQ(x.GetLogQSOCount(log), before + (c.stored.isValid() ? 1 : 0)) << label;
        // SetLogQSOData needs a contact to write to. The first case stores one, so this matters
        // only when that case has failed.
        if (x.GetLogQSOCount(log) == 0)
            continue;
        DbConnection db(f.g.Log.path());
        QSqlQuery q(db.db());
        const auto lastStart = [&q] {
            return q.exec("SELECT time_start FROM MainLog ORDER BY id DESC LIMIT 1") && q.next()
                       ? q.value(0).toString()
                       : QString();
        };
        if (c.stored.isValid())
            EXPECT_EQ(lastStart(), MainLogDateTimeText(c.stored)) << label;
        // What the newest contact holds before the write. A refused text has to leave it alone:
        // 25:00, for example, must leave the 12:00:33 of the case before it.
        const QString kept = lastStart();
        const qint32 field = x.GetLogFieldIndex("time_start");
        // Time first and then the date, in one text. With an empty time the text starts with a
        // blank and has to be accepted all the same.
        const QString text = QString::fromLatin1(c.time) + " " + QString::fromLatin1(c.date);
        // The newest contact stands at count - 1, as positions start at 0. The expected code is
        // the very one that SetLogRecord gave for the same time and date.
        EXPECT_EQ(x.SetLogQSOData(log, x.GetLogQSOCount(log) - 1, field, text), code) << label;
        EXPECT_EQ(lastStart(), c.stored.isValid() ? MainLogDateTimeText(c.stored) : kept) << label;
    }
}

TEST(External, BadArgumentsAreRefused)
{
    Fixture f;
    int spots = 0;
    // Answers 0, because an unset port would answer with the spot error and an accepted call could
    // not be told from a refused one.
    f.ports->on.setSpot = [&spots](const QString &, qint32, const QString &, const QString &,
                                   qint32) {
        ++spots;
        return 0;
    };
    External x(f.g, f.ports, nullptr, true);
    struct Row
    {
        const char *hz;
        qint32 answer;
    };
    // Text without a number, a negative value and 0 are refused, while "7074000 Hz" passes because
    // the number it starts with is used.
    for (const Row &r : {Row{"abc", 0}, Row{"-14025000", 0}, Row{"", 0}, Row{"0", 0},
                         Row{"14025000", 1}, Row{"7074000 Hz", 1}}) {
        f.calls.clear();
        EXPECT_EQ(x.SetFrequency(r.hz), r.answer) << r.hz;
        EXPECT_EQ(x.SetSplitFrequency(r.hz), r.answer) << r.hz;
        EXPECT_EQ(f.calls.size(), r.answer ? 1 : 0) << r.hz; // only the main setter is wired
    }
    // A call longer than the logbook's call column (20) is no call.
    EXPECT_EQ(x.SetSpot(QString(21, 'K'), "14025000", "W1AW", "", 5), 1010);
    EXPECT_EQ(x.SetSpot(QString(320000, 'K'), "14025000", "W1AW", "", 5), 1010);
    EXPECT_EQ(spots, 0);
    EXPECT_EQ(x.SetSpot(QString(20, 'K'), "14025000", "W1AW", "", 5), 0);
    EXPECT_EQ(spots, 1);
}

TEST(External, ObjectsPerCallerAreCapped)
{
    Fixture f;
    ExternalHost host(f.g, f.ports, &f.timerForExt);
    // The host has not been published here, so the caller is just a text to it, in the form of a
    // bus name. Objects are counted under that text.
    for (int i = 0; i < ExternalHost::MaxObjectsPerCaller; ++i)
        EXPECT_NE(host.create(":1.50"), nullptr);
    // At the cap the answer is nullptr, and the refused request does not add to what heldBy
    // reports.
    EXPECT_EQ(host.create(":1.50"), nullptr);
    EXPECT_EQ(host.heldBy(":1.50"), ExternalHost::MaxObjectsPerCaller);
    // Another program still gets its own; one released makes room again.
    External *other = host.create(":1.51");
    ASSERT_NE(other, nullptr);
    host.release(other);
    EXPECT_NE(host.create(":1.51"), nullptr);
    // One tick runs every object: each held one reports the S-meter once;
    // the shared object stays quiet while no program has called it.
    External *a = host.create(":1.52");
    External *b = host.create(":1.53");
    QSignalSpy meter(a, &External::NewSMeter), second(b, &External::NewSMeter),
        own(host.own(), &External::NewSMeter);
    // The test starts no timer of its own here; the tick has to come from the host's side.
    ASSERT_TRUE(meter.wait(2000));
    // Compared with a's count and not with 1, as more than one tick may have run by now.
    EXPECT_EQ(second.size(), meter.size());
    EXPECT_EQ(own.size(), 0);
}

// An outside program (gdbus) on a private bus drives External.
TEST(External, OutsideProgramOnTheBus)
{
    // Declared first, so the bus outlives the host and the connections that talk over it.
    velorin::testing::PrivateBus bus;
    ASSERT_TRUE(bus.up());
    QDBusConnection c = QDBusConnection::connectToBus(bus.address(), "external-test");
    ASSERT_TRUE(c.isConnected());
    // gdbus addresses the program by this name, so it has to be registered before the first
    // command runs.
    ASSERT_TRUE(c.registerService("org.quorvane.Velorin"));
    Fixture f;
    ExternalHost host(f.g, f.ports, &f.timerForExt);
    ASSERT_TRUE(host.publish(c));
    // Runs gdbus as a process of its own and returns its output with the error output behind it,
    // so one text serves for answers and for error names. Answers come in GVariant form, such as
    // (0,) for a single number. Arguments use that form as well, which is why an empty text is
    // passed as two quotes.
    const auto gdbus = [&bus](const QString &path, const QString &method, const QStringList &args) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // Points just the child process at the private bus; the environment of the test itself
        // stays as it is.
        env.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
        p.setProcessEnvironment(env);
        p.start("gdbus", QStringList{"call", "--session", "--dest", "org.quorvane.Velorin",
                                     "--object-path", path, "--method", method} +
                             args);
        // The answer needs this thread's event loop: wait without blocking it.
        QTest::qWaitFor([&p] { return p.state() == QProcess::NotRunning; }, 20000);
        return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError()).trimmed();
    };
    const QString ext = "org.quorvane.Velorin.External.";
    // The S-meter reading goes out once a program has called.
    QSignalSpy meter(host.own(), &External::NewSMeter);
    host.own()->runTick();
    EXPECT_EQ(meter.count(), 0);
    EXPECT_EQ(gdbus("/External", ext + "SetFocusCall", {"K1"}), "(1000,)");
    // The refused SetFocusCall counts as a call, too: the own object has now been used by a
    // program and reports the meter on this tick.
    host.own()->runTick();
    EXPECT_EQ(meter.count(), 1);
    EXPECT_EQ(gdbus("/External", ext + "SetFocusCall", {"K1ABC"}), "(0,)");
    EXPECT_EQ(f.g.focus().call(), "K1ABC");
    EXPECT_EQ(gdbus("/External", ext + "GetErrorDescription", {"1012"}),
              "('Set mode: mode not found.',)");
    EXPECT_EQ(gdbus("/External", ext + "SetFrequency", {"14074000"}), "(1,)");
    EXPECT_EQ(f.calls.last(), "freq 1407400");
    // A number too large for the units is an error reply on the bus, because there is no converted
    // value to work with.
    EXPECT_TRUE(gdbus("/External", ext + "SetFrequency", {"99999999999999999"}).contains("Error"));
    EXPECT_EQ(gdbus("/External", ext + "SetCWSpeed", {"16"}), "(0,)");
    // A stopped radio server is an error to the caller, not a split or PTT.
    f.ports->on.radioServerRunning = [] { return false; };
    f.calls.clear();
    // Called directly, SetSplitStatus answers 0 when the server is stopped. Over the bus the same
    // state has to come back as an error, and no port may be touched.
    EXPECT_TRUE(gdbus("/External", ext + "SetSplitStatus", {"'ON'"}).contains("Error"));
    EXPECT_TRUE(gdbus("/External", ext + "SetPTT", {"true"}).contains("Error"));
    EXPECT_TRUE(f.calls.isEmpty()) << f.calls.join(", ").toStdString();
    // Without a callback the port answers true again, so the calls below run with a working radio
    // server.
    f.ports->on.radioServerRunning = nullptr;
    // Refusals come back at once, with their codes.
    EXPECT_TRUE(gdbus("/External", ext + "SetFrequency", {"'abc'"}).contains("InvalidArgs"));
    EXPECT_EQ(gdbus("/External", ext + "SetLogRecord",
                    {"'K1ABC'", "''", "''", "'20M'", "'CW'", "''", "''", "'12:00'", "'2024-13-45'",
                     "''", "''", "''", "''", "''"}),
              "(1003,)");
    EXPECT_EQ(gdbus("/External", ext + "SetSpot",
                    {"'" + QString(100, 'K') + "'", "'14025000'", "'W1AW'", "''", "5"}),
              "(1010,)");
    // The factory's object ends with the program that made it.
    const QString made =
        gdbus("/ExternalFactory", "org.quorvane.Velorin.ExternalFactory.Create", {});
    EXPECT_TRUE(made.contains("/External/1")) << made.toStdString();
    // gdbus exits once it has printed the answer, so the owner of the object has left the bus. The
    // held count has to fall to 0 by itself, as nobody calls Release.
    EXPECT_TRUE(QTest::qWaitFor([&host] { return host.heldCount() == 0; }, 5000));
    EXPECT_TRUE(f.g.Externals.present()); // the program's own object lives on
    c.unregisterService("org.quorvane.Velorin");
}

// Programs that ask for an object and exit at once, before or after the
// answer: none of their objects outlives them, so the cap never fills.
TEST(External, ObjectsOfProgramsThatLeftAtOnceAreFreed)
{
    velorin::testing::PrivateBus bus;
    ASSERT_TRUE(bus.up());
    QDBusConnection c = QDBusConnection::connectToBus(bus.address(), "external-short");
    ASSERT_TRUE(c.isConnected());
    ASSERT_TRUE(c.registerService("org.quorvane.Velorin"));
    Fixture f;
    ExternalHost host(f.g, f.ports, &f.timerForExt);
    ASSERT_TRUE(host.publish(c));
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert("DBUS_SESSION_BUS_ADDRESS", bus.address());
    // Three times the overall cap. If the objects stayed behind, the host would be full long
    // before the loop ends and the later program would get none.
    const int runs = 3 * ExternalHost::MaxObjects;
    for (int i = 0; i < runs; ++i) {
        QProcess p;
        p.setProcessEnvironment(env);
        QStringList args{"--session", "--dest=org.quorvane.Velorin", "--type=method_call"};
        // One run in three waits for the reply and leaves after it. The others exit right after
        // sending, so a program may be gone before its object has been made.
        if (i % 3 == 2)
            args << "--print-reply";
        p.start("dbus-send", args << "/ExternalFactory"
                                  << "org.quorvane.Velorin.ExternalFactory.Create");
        ASSERT_TRUE(QTest::qWaitFor([&p] { return p.state() == QProcess::NotRunning; }, 20000));
        // Without --print-reply, exit code 0 only says that the request was sent, so what became
        // of the objects is checked through heldCount.
        ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    }
    EXPECT_TRUE(QTest::qWaitFor([&host] { return host.heldCount() == 0; }, 10000))
        << host.heldCount();
    // The race made certain: the caller has left the bus by the time its
    // object is made and the watcher armed.
    QString left;
    {
        // A real connection supplies the name. A bus does not hand out a unique name a second
        // time, so once this connection has closed nobody else can own it.
        QDBusConnection gone = QDBusConnection::connectToBus(bus.address(), "external-gone");
        ASSERT_TRUE(gone.isConnected());
        left = gone.baseService();
    }
    // The handle ended with the block, but Qt keeps a named connection in its own list as well.
    // Both have to go before the connection closes.
    QDBusConnection::disconnectFromBus("external-gone");
    // The bus may take a moment to drop the name. Without this wait, create could still meet a
    // caller that is present, and the case would not be tested.
    ASSERT_TRUE(
        QTest::qWaitFor([&] { return !c.interface()->isServiceRegistered(left).value(); }, 10000));
    // The object is made even though its caller is gone. The notice of the departure went out
    // before anyone was watching this name, so the host has to find out in another way.
    ASSERT_NE(host.create(left, "pid 1"), nullptr);
    EXPECT_TRUE(QTest::qWaitFor([&host] { return host.heldCount() == 0; }, 10000))
        << host.heldCount();
    // A later program still gets its object.
    QDBusConnection client = QDBusConnection::connectToBus(bus.address(), "external-later");
    // The call is asynchronous because the host answers on this same thread; the wait below keeps
    // its event loop running.
    QDBusPendingCallWatcher w(client.asyncCall(
        QDBusMessage::createMethodCall("org.quorvane.Velorin", "/ExternalFactory",
                                       "org.quorvane.Velorin.ExternalFactory", "Create")));
    ASSERT_TRUE(QTest::qWaitFor([&w] { return w.isFinished(); }, 20000));
    EXPECT_EQ(w.reply().type(), QDBusMessage::ReplyMessage)
        << w.reply().errorMessage().toStdString();
    EXPECT_EQ(host.heldCount(), 1);
    const QString name = client.name();
    client = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(name);
    c.unregisterService("org.quorvane.Velorin");
}

// A call from another connection of this process, as an outside program
// makes it; the answer comes through this thread's loop.
QDBusMessage CallOnBus(QDBusConnection &from, const QString &path, const QString &method,
                       const QVariantList &args)
{
    QDBusMessage m = QDBusMessage::createMethodCall("org.quorvane.Velorin", path,
                                                    path == "/ExternalFactory"
                                                        ? "org.quorvane.Velorin.ExternalFactory"
                                                        : "org.quorvane.Velorin.External",
                                                    method);
    m.setArguments(args);
    QDBusPendingCallWatcher w(from.asyncCall(m, 20000));
    QTest::qWaitFor([&w] { return w.isFinished(); }, 20000);
    return w.reply();
}

// Takes the first return value as a number. A message without arguments gives -1, which is none of
// the codes expected in these tests, so such a reply fails the comparison.
qint32 AnswerOf(const QDBusMessage &m)
{
    return m.arguments().isEmpty() ? -1 : m.arguments().first().toInt();
}

// One process with many bus connections: its objects are counted together,
// and all programs' together; oversized or malformed texts are refused with
// the interface's codes before anything is stored or handed on.
TEST(External, OneProgramWithManyConnectionsIsCappedAsOne)
{
    velorin::testing::PrivateBus bus;
    ASSERT_TRUE(bus.up());
    QDBusConnection c = QDBusConnection::connectToBus(bus.address(), "external-server");
    ASSERT_TRUE(c.isConnected());
    ASSERT_TRUE(c.registerService("org.quorvane.Velorin"));
    Fixture f;
    ExternalHost host(f.g, f.ports, &f.timerForExt);
    ASSERT_TRUE(host.publish(c));
    QList<QDBusConnection> clients;
    // Two connections more than one program may hold objects. They have different bus names but
    // belong to this one process, so counting by name alone would let all of them through.
    for (int i = 0; i < ExternalHost::MaxObjectsPerCaller + 2; ++i) {
        clients << QDBusConnection::connectToBus(bus.address(), QString("client%1").arg(i));
        ASSERT_TRUE(clients.last().isConnected());
    }
    int made = 0;
    for (QDBusConnection &client : clients) {
        const QDBusMessage answer = CallOnBus(client, "/ExternalFactory", "Create", {});
        // A request over the cap must be a LimitsExceeded error and not a reply with an empty
        // path, so the message type decides whether an object was made.
        if (answer.type() == QDBusMessage::ReplyMessage)
            ++made;
        else
            EXPECT_EQ(answer.errorName(), "org.freedesktop.DBus.Error.LimitsExceeded")
                << answer.errorMessage().toStdString();
    }
    EXPECT_EQ(made, ExternalHost::MaxObjectsPerCaller);
    EXPECT_EQ(host.heldCount(), ExternalHost::MaxObjectsPerCaller);
    // The program's objects end with its connections.
    QStringList names;
    // The names are collected while the handles still exist, since disconnectFromBus needs them
    // after the list has been cleared.
    for (const QDBusConnection &client : clients)
        names << client.name();
    clients.clear(); // a connection closes with its last handle
    for (const QString &name : names)
        QDBusConnection::disconnectFromBus(name);
    EXPECT_TRUE(QTest::qWaitFor([&host] { return host.heldCount() == 0; }, 5000));
    // All programs together: in process (tests) one per program.
    for (int i = 0; i < ExternalHost::MaxObjects; ++i)
        ASSERT_NE(host.create(QString(":1.%1").arg(100 + i)), nullptr);
    // The names above differ, so the cap per program does not come into play; this refusal is the
    // cap on all programs together.
    EXPECT_EQ(host.create(":1.999"), nullptr);

    QDBusConnection client = QDBusConnection::connectToBus(bus.address(), "client-long");
    const QString huge(1000002, 'K');
    // A known focus call to start with: if it still reads W1AW afterwards, the refused calls left
    // no trace.
    f.g.focus().setCall("W1AW");
    EXPECT_EQ(AnswerOf(CallOnBus(client, "/External", "SetFocusCall", {huge})), 1000);
    EXPECT_EQ(AnswerOf(CallOnBus(client, "/External", "SetFocusCall", {QString(21, 'K')})), 1000);
    EXPECT_EQ(f.g.focus().call(), "W1AW");
    EXPECT_EQ(AnswerOf(CallOnBus(client, "/External", "SetFocusCall", {QString(20, 'K')})), 0);
    // Varies just the call and the date. The other arguments stay acceptable, so a refusal has to
    // come from one of these two.
    const auto logRecord = [&](const QString &callsign, const QString &date) {
        return AnswerOf(
            CallOnBus(client, "/External", "SetLogRecord",
                      {callsign, "", "", "20M", "CW", "", "", "12:00", date, "", "", "", "", ""}));
    };
    const int stored = f.logRecords;
    EXPECT_EQ(logRecord(huge, "2024-01-02"), 1000);
    EXPECT_EQ(logRecord(QString(21, 'K'), "2024-01-02"), 1000);
    // A negative year is refused with 1003 before the port is entered, although the same text
    // without the minus sign is accepted below.
    EXPECT_EQ(logRecord("K1ABC", "1/2/-2024"), 1003);
    EXPECT_EQ(f.logRecords, stored);
    EXPECT_EQ(logRecord("K1ABC", "1/2/2024"), 0);
    DbConnection db(f.g.Log.path());
    QSqlQuery q(db.db());
    ASSERT_TRUE(q.exec("SELECT time_start FROM MainLog WHERE call = 'K1ABC'") && q.next());
    // 1/2/2024 is read with the month first: 2 January at 12:00 UTC, not 1 February.
    EXPECT_EQ(q.value(0).toString(), "2024-01-02T12:00:00Z");
    const QString name = client.name();
    client = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(name);
    c.unregisterService("org.quorvane.Velorin");
}

// Where the closing events of External objects went on the bus.
class ClosingSink : public QObject
{
    Q_OBJECT
public:
    // One entry for each signal, in the order of arrival, so an object that closed twice would
    // show up as a repeated path.
    QStringList paths;
public slots:
    // Taking the whole message gives the slot the path of the sending object, so one sink can tell
    // several objects apart.
    void closing(const QDBusMessage &m) { paths << m.path(); }
};

// The program's side of a bus test: the host published on a private bus,
// and a program beside it that makes its own objects.
struct BusFixture
{
    // The order of the members matters: the connection needs the bus address, and the host needs
    // the fixture's globals, ports and timer. They are destroyed in reverse, so the host goes
    // before what it refers to.
    velorin::testing::PrivateBus bus;
    QDBusConnection server = QDBusConnection::connectToBus(bus.address(), "external-closing");
    Fixture f;
    ExternalHost host{f.g, f.ports, &f.timerForExt};

    // Publishing waits for the service name, because programs reach the objects through it. A
    // constructor cannot end a test with ASSERT, so tests check up() before their first call.
    BusFixture()
    {
        if (server.registerService("org.quorvane.Velorin"))
            host.publish(server);
    }
    // Runs before the members are destroyed, so the name is given up while the host still exists.
    ~BusFixture()
    {
        server.unregisterService("org.quorvane.Velorin");
        QDBusConnection::disconnectFromBus(server.name());
    }
    bool up() { return bus.up() && server.isConnected() && host.own(); }
    // Asks the factory as an outside program would and returns the path of the new object. The
    // text is empty when the reply carries no object path, so tests check it before using it.
    QString create(QDBusConnection &program)
    {
        const QDBusMessage made = CallOnBus(program, "/ExternalFactory", "Create", {});
        return made.arguments().isEmpty()
                   ? QString()
                   : made.arguments().first().value<QDBusObjectPath>().path();
    }
};

// Closes a named connection. The name is read first, because the handle loses it when an empty
// connection takes its place. Qt keeps a connection open while a handle or its own list entry
// remains, so dropping just one of the two would leave the program on the bus.
void Disconnect(QDBusConnection &connection)
{
    const QString name = connection.name();
    connection = QDBusConnection(QString());
    QDBusConnection::disconnectFromBus(name);
}

// A spot's frequency that is no number (or none above 0) stores no spot at
// 0 Hz: the outside program hears the spot error.
TEST(External, SpotWithoutAFrequencyIsRefusedOnTheBus)
{
    BusFixture b;
    ASSERT_TRUE(b.up());
    QStringList stored;
    // Records the call together with the units and answers 0, since an unset port would refuse the
    // valid rows too.
    b.f.ports->on.setSpot = [&stored](const QString &dx, qint32 units, const QString &,
                                      const QString &, qint32) {
        stored << dx + QString(" %1").arg(units);
        return 0;
    };
    QDBusConnection program = QDBusConnection::connectToBus(b.bus.address(), "spot-program");
    struct Row
    {
        const char *hz;
        qint32 answer;
    };
    for (const Row &r : {Row{"abc", 1010}, Row{"", 1010}, Row{"0", 1010}, Row{"-14025000", 1010},
                         Row{"14025000", 0}, Row{"7074000 Hz", 0}}) {
        stored.clear();
        EXPECT_EQ(AnswerOf(CallOnBus(program, "/External", "SetSpot",
                                     {"K1ABC", QString(r.hz), "W1AW", "cq", 5})),
                  r.answer)
            << r.hz;
        EXPECT_EQ(stored.size(), r.answer == 0 ? 1 : 0) << r.hz;
    }
    // The list is cleared for each row, so just the last one remains: "7074000 Hz" becomes 707400
    // units, and the text after the number is ignored.
    EXPECT_EQ(stored, QStringList{"K1ABC 707400"});
    Disconnect(program);
}

// A program's object says it closes on the bus, when the program releases
// it and when the program leaves; a listener beside the program hears both.
TEST(External, ClosingReachesTheBusOnReleaseAndWhenTheProgramLeaves)
{
    BusFixture b;
    ASSERT_TRUE(b.up());
    QDBusConnection listener = QDBusConnection::connectToBus(b.bus.address(), "closing-listener");
    ClosingSink sink;
    // An empty service and an empty path match every sender and every object, so this one
    // connection hears both objects close.
    ASSERT_TRUE(listener.connect(QString(), QString(), "org.quorvane.Velorin.External",
                                 "VelorinClosing", &sink, SLOT(closing(QDBusMessage))));
    QDBusConnection program = QDBusConnection::connectToBus(b.bus.address(), "closing-program");
    const QString released = b.create(program);
    const QString left = b.create(program);
    ASSERT_FALSE(released.isEmpty());
    ASSERT_FALSE(left.isEmpty());
    // The program hears its own object's close too, on the object it called.
    ClosingSink own;
    ASSERT_TRUE(program.connect(QString(), released, "org.quorvane.Velorin.External",
                                "VelorinClosing", &own, SLOT(closing(QDBusMessage))));
    // Both connections' match rules are in place before anything closes.
    CallOnBus(program, "/External", "GetVelorinVersion", {});
    CallOnBus(listener, "/External", "GetVelorinVersion", {});

    const QDBusMessage answer = CallOnBus(program, "/ExternalFactory", "Release",
                                          {QVariant::fromValue(QDBusObjectPath(released))});
    ASSERT_EQ(answer.type(), QDBusMessage::ReplyMessage) << answer.errorMessage().toStdString();
    EXPECT_TRUE(answer.arguments().value(0).toBool());
    // The signal goes to another connection than the answer to Release and may arrive later, so it
    // is waited for.
    EXPECT_TRUE(QTest::qWaitFor([&] { return sink.paths.contains(released); }, 10000))
        << sink.paths.join(' ').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return own.paths.contains(released); }, 10000));
    // Releasing one object leaves the program's other one open.
    EXPECT_FALSE(sink.paths.contains(left));

    // Leaves without calling Release; the host has to notice the departure and close `left` by
    // itself.
    Disconnect(program);
    EXPECT_TRUE(QTest::qWaitFor([&] { return sink.paths.contains(left); }, 10000))
        << sink.paths.join(' ').toStdString();
    EXPECT_TRUE(QTest::qWaitFor([&] { return b.host.heldCount() == 0; }, 10000));
    // Each object closed once.
    EXPECT_EQ(sink.paths.count(released), 1);
    EXPECT_EQ(sink.paths.count(left), 1);
    Disconnect(listener);
}

// Line breaks, tabs and other control characters from an outside program
// are refused like over-long texts: nothing stored, and no such mode joins
// the band plan.
TEST(External, SetLogRecordRefusesControlCharacters)
{
    BusFixture b;
    ASSERT_TRUE(b.up());
    b.f.g.BandPlanDb = b.f.tmp.file("BandPlan.db");
    {
        DbConnection c(b.f.g.BandPlanDb, DbConnection::Mode::CreateIfMissing);
        QSqlQuery q(c.db());
        ASSERT_TRUE(q.exec("CREATE TABLE modes (short VARCHAR(20), adifmode VARCHAR(20), "
                           "modes VARCHAR(50), notes VARCHAR(50), awardname VARCHAR(20))"));
        // CW is the one mode at the start, so a mode that an accepted contact adds can be seen in
        // the list at the end.
        ASSERT_TRUE(q.exec("INSERT INTO modes VALUES ('CW','CW','','','CW')"));
    }
    QDBusConnection program = QDBusConnection::connectToBus(b.bus.address(), "control-program");
    struct Case
    {
        int argument; // 0 callsign .. 12 country
        QString text;
        qint32 answer;
    };
    // U+2028 breaks a line but lies far above the ASCII control codes, so a check for codes below
    // 32 would let it through.
    const QString lineSeparator(QChar(0x2028));
    // A bad call answers 1000, the other arguments 1003. The texts stay within the widths of their
    // columns, so it is the character that causes the refusal and not the length.
    const Case cases[] = {
        {4, "CW\nSSB", 1003},
        {4, "CW\tSSB", 1003},
        {3, "20M\r\n", 1003},
        {5, "59\n9", 1003},
        {6, "5\t9", 1003},
        {9, "Ann\x1b[2J", 1003},
        {10, "Boston" + lineSeparator, 1003},
        {11, QString("M") + QChar(0x85), 1003},
        {12, "USA\n", 1003},
        {0, "K1\nABC", 1000},
        // Invisible format characters: one call, band, mode or report
        // looking like another.
        {0, QString("K1") + QChar(0x202E) + "ABC", 1000},
        {0, QString("K1ABC") + QChar(0x200B), 1000},
        {3, QString("20M") + QChar(0x200B), 1003},
        {4, QString("CW") + QChar(0x202E), 1003},
        {5, QString("5") + QChar(0xFEFF) + "9", 1003},
        {6, QString("5") + QChar(0x2060) + "9", 1003},
        // Outside the first plane, two UTF-16 units each: a tag letter
        // (U+E0041) and a musical format character (U+1D173).
        {0, QString("K1ABC") + QString::fromUcs4(U"\U000E0041"), 1000},
        {3, QString("20M") + QString::fromUcs4(U"\U000E0041"), 1003},
        {4, QString("CW") + QString::fromUcs4(U"\U0001D173"), 1003},
        {5, QString("5") + QString::fromUcs4(U"\U000E0020") + "9", 1003},
        {6, QString("5") + QString::fromUcs4(U"\U0001D17A") + "9", 1003},
        {4, "PSK 31", 0}, // a blank is a character of a text
    };
    for (const Case &c : cases) {
        QVariantList args{"K1ABC", "",           "", "20M", "CW", "", "",
                          "12:00", "2024-01-02", "", "",    "",   "", ""};
        args[c.argument] = c.text;
        const int before = b.f.logRecords;
        EXPECT_EQ(AnswerOf(CallOnBus(program, "/External", "SetLogRecord", args)), c.answer)
            << c.argument << ' ' << c.text.toStdString();
        // The counter moves only for the accepted row, so the refusals come before createLogRecord
        // and not out of it.
        EXPECT_EQ(b.f.logRecords, before + (c.answer == 0 ? 1 : 0)) << c.text.toStdString();
    }
    DbConnection log(b.f.g.Log.path());
    QSqlQuery q(log.db());
    ASSERT_TRUE(q.exec("SELECT COUNT(*) FROM MainLog") && q.next());
    // The one row is the contact with mode PSK 31, the single case that answers 0.
    EXPECT_EQ(q.value(0).toInt(), 1);
    DbConnection plan(b.f.g.BandPlanDb);
    QSqlQuery modes(plan.db());
    ASSERT_TRUE(modes.exec("SELECT short FROM modes ORDER BY short"));
    QStringList shorts;
    while (modes.next())
        shorts << modes.value(0).toString();
    // The accepted contact added its unknown mode to the band plan. The refused modes would appear
    // here if they were added before the check.
    EXPECT_EQ(shorts, QStringList({"CW", "PSK 31"}));
    Disconnect(program);
}

// A focus call is refused as a contact's call is: no line break, control or
// invisible format character reaches the windows and the other programs.
TEST(External, SetFocusCallRefusesWhatNoCallCarries)
{
    BusFixture b;
    ASSERT_TRUE(b.up());
    QDBusConnection program = QDBusConnection::connectToBus(b.bus.address(), "focus-program");
    b.f.g.focus().setCall("W1AW");
    // These texts have between 3 and 20 characters, so the length rule cannot be what refuses
    // them.
    const QString refused[] = {
        "K1\nABC",
        "K1ABC\r",
        "K1\tABC",
        "K1\x1b[2J",
        QString("K1ABC") + QChar(0x2028),
        QString("K1") + QChar(0x202E) + "ABC",
        QString("K1ABC") + QChar(0x200B),
        QString("K1ABC") + QString::fromUcs4(U"\U000E0041"),
    };
    for (const QString &call : refused) {
        EXPECT_EQ(AnswerOf(CallOnBus(program, "/External", "SetFocusCall", {call})), 1000)
            << call.toStdString();
        EXPECT_EQ(b.f.g.focus().call(), "W1AW") << call.toStdString();
    }
    // A plain blank passes, so the check looks for control and format characters and does not
    // limit a call to letters and digits.
    EXPECT_EQ(AnswerOf(CallOnBus(program, "/External", "SetFocusCall", {"K1 ABC"})), 0);
    EXPECT_EQ(b.f.g.focus().call(), "K1 ABC");
    Disconnect(program);
}

// An outside program reads and writes contacts by position over the bus:
// past the end it reads an empty text, values come back by their column's
// type, and a write is checked as SetLogRecord checks and converted by the
// logbook's own column types.
// The clock members answer from the program's UTC clock, even when they are
// asked before the main tick has read it for the first time.
TEST(External, ClockMembersAnswerFromTheProgramsClockFromTheStart)
{
    BusFixture b;
    ASSERT_TRUE(b.up());
    // Puts the default locale back when the test ends, also when an ASSERT leaves it early. The
    // default belongs to the whole process and would otherwise carry over into later tests.
    // `before` is filled on construction, so `keep` has to stand ahead of setDefault.
    const struct KeepLocale
    {
        QLocale before;
        ~KeepLocale() { QLocale::setDefault(before); }
    } keep;
    // German names for months such as May and October differ from the English ones, so in those
    // months a date written in the desktop's language would fail the check below.
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    QDBusConnection program = QDBusConnection::connectToBus(b.bus.address(), "clock-program");
    const auto answer = [&](const char *method) {
        const QDBusMessage m = CallOnBus(program, "/External", method, {});
        EXPECT_EQ(m.type(), QDBusMessage::ReplyMessage) << m.errorMessage().toStdString();
        return m.arguments().value(0).toString();
    };
    // An empty text shows that no tick has set the clock yet, so the members have to get the time
    // read themselves.
    ASSERT_TRUE(b.f.g.UtcTimeText.isEmpty());
    const QDateTime before = QDateTime::currentDateTimeUtc();
    const QString time = answer("GetUTCTime");
    const QString date = answer("GetUTCDate");
    const QDateTime after = QDateTime::currentDateTimeUtc();
    // The minute may turn while the calls run, so the answer may match the reading before them or
    // the one after.
    EXPECT_TRUE(time == before.toString("HH:mm") || time == after.toString("HH:mm"))
        << time.toStdString();
    // The same text the clock keeps for every window, whatever the desktop's language.
    EXPECT_EQ(date, b.f.g.UtcDateText);
    // The month is looked for with a blank on both sides, as it stands between the day and the
    // year in a date such as 5 Jan 2024.
    const QString month = QLocale::c().monthName(after.date().month(), QLocale::ShortFormat);
    EXPECT_TRUE(date.contains(QLatin1Char(' ') + month + QLatin1Char(' '))) << date.toStdString();
    // A clock that has run is read as it stands.
    UpdateUtcTime(b.f.g, QDateTime(QDate(2024, 1, 5), QTime(7, 8), Qt::UTC));
    EXPECT_EQ(answer("GetUTCTime"), "07:08");
    EXPECT_EQ(answer("GetUTCDate"), "5 Jan 2024");
    Disconnect(program);
}

// The offset is the zone's standard one whatever the season; the season is
// told apart by the daylight answer.
TEST(External, UtcOffsetIsTheZonesStandardBiasInEverySeason)
{
    BusFixture b;
    ASSERT_TRUE(b.up());
    QDBusConnection program = QDBusConnection::connectToBus(b.bus.address(), "offset-program");
    struct Case
    {
        const char *zone;
        QDateTime now;
        const char *offset;
        bool daylight;
    };
    // The offset is in minutes to add to local standard time to get UTC, so zones east of
    // Greenwich are negative. Berlin at UTC+1 gives -60, New York at UTC-5 gives 300, Kolkata at
    // UTC+5:30 gives -330. In July the number stays as in January, and just the daylight answer
    // changes.
    const Case cases[] = {
        {"Europe/Berlin", QDateTime(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC), "-60", false},
        {"Europe/Berlin", QDateTime(QDate(2026, 7, 15), QTime(12, 0), Qt::UTC), "-60", true},
        {"America/New_York", QDateTime(QDate(2026, 1, 15), QTime(12, 0), Qt::UTC), "300", false},
        {"America/New_York", QDateTime(QDate(2026, 7, 15), QTime(12, 0), Qt::UTC), "300", true},
        {"Asia/Kolkata", QDateTime(QDate(2026, 7, 15), QTime(12, 0), Qt::UTC), "-330", false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.zone) + " " + c.now.toString(Qt::ISODate).toStdString());
        const CTimeZoneInfo zone{QTimeZone(c.zone)};
        ASSERT_TRUE(zone.isValid());
        // The season follows from the time passed in and not from the real clock, so the result
        // does not depend on the day the test runs.
        UpdateTimeData(b.f.g, zone, c.now);
        const QDBusMessage offset = CallOnBus(program, "/External", "GetUTCOffset", {});
        ASSERT_EQ(offset.type(), QDBusMessage::ReplyMessage) << offset.errorMessage().toStdString();
        EXPECT_EQ(offset.arguments().value(0).toString(), QLatin1String(c.offset));
        const QDBusMessage daylight = CallOnBus(program, "/External", "GetDaylightTimeNow", {});
        ASSERT_EQ(daylight.type(), QDBusMessage::ReplyMessage);
        EXPECT_EQ(daylight.arguments().value(0).toBool(), c.daylight);
    }
    Disconnect(program);
}

TEST(External, LogQueriesAndWritesOverTheBus)
{
    BusFixture b;
    ASSERT_TRUE(b.up());
    b.f.addLog("Main", 2);
    const QLocale before;
    // Short dates such as 3/5/24 are read by the default locale. US English makes them month
    // first: 5 March, not 3 May.
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    QDBusConnection program = QDBusConnection::connectToBus(b.bus.address(), "log-program");
    const auto call = [&](const QString &method, const QVariantList &args) {
        return CallOnBus(program, "/External", method, args);
    };
    // Looks a column up by name over the bus, so the test does not depend on the order of the
    // columns.
    const auto field = [&](const char *name) {
        return AnswerOf(call("GetLogFieldIndex", {QString(name)}));
    };
    const auto read = [&](int qso, int index) {
        const QDBusMessage m = call("GetLogQSOData", {"Main", qso, index});
        EXPECT_EQ(m.type(), QDBusMessage::ReplyMessage) << m.errorMessage().toStdString();
        return m.arguments().value(0).toString();
    };
    const auto write = [&](const char *name, const QString &text) {
        const QDBusMessage m = call("SetLogQSOData", {"Main", 1, field(name), text});
        // An error reply becomes -2, which is none of the codes in the table, so a row can ask for
        // an error as distinct from a refusal with a code.
        return m.type() == QDBusMessage::ReplyMessage ? AnswerOf(m) : -2;
    };
    // Reads the column straight from the table, past the interface, to see its stored form. The
    // row is found by its call K1AA, which holds because the table below contains no accepted
    // write to `call`.
    const auto stored = [&](const char *name) {
        DbConnection c(b.f.g.Log.path());
        QSqlQuery q(c.db());
        q.exec(QString("SELECT %1 FROM MainLog WHERE call = 'K1AA'").arg(name));
        return q.next() ? q.value(0) : QVariant();
    };
    const int fields = AnswerOf(call("GetLogFieldCount", {}));
    ASSERT_GT(fields, 10);
    EXPECT_EQ(read(1, field("call")), "K1AA");
    // With two contacts, positions 2 and -1 fall outside the log; `fields` is one past the last
    // column and -1 lies before the first. These reads give an empty text and not an error.
    for (const auto &[qso, index] : {std::pair{2, field("call")}, std::pair{-1, field("call")},
                                     std::pair{0, fields}, std::pair{0, -1}})
        EXPECT_EQ(read(qso, index), "") << qso << ' ' << index;
    // A log without contacts is no selection to read from.
    EXPECT_EQ(call("GetLogQSOData", {"Nowhere", 0, 1}).type(), QDBusMessage::ErrorMessage);

    // A yes/no column has three readings: empty while nothing is stored, then true after T and
    // false after no.
    EXPECT_EQ(read(1, field("yl")), "");
    EXPECT_EQ(write("yl", "T"), 0);
    EXPECT_EQ(read(1, field("yl")), "true");
    EXPECT_EQ(write("yl", "no"), 0);
    EXPECT_EQ(read(1, field("yl")), "false");

    // The rows run in order on the same contact. `kept` is the value after the write, so after a
    // refusal it repeats what an earlier accepted row left, or is empty when there was none.
    const struct
    {
        const char *column;
        QString text;
        // 0 for a stored value, 1000 or 1003 for a refused text, and -2 for an error reply, as
        // with 99999 in `event`. There, "12abc" is accepted and the number it starts with, 12, is
        // stored.
        qint32 answer;
        QString kept; // what the column holds afterwards, empty for nothing
    } writes[] = {
        {"time_start", "2024-01-02 12:34", 0, "2024-01-02T12:34:00Z"},
        {"time_start", "not a date", 1003, "2024-01-02T12:34:00Z"},
        {"time_end", "12:40 1/2/2024", 0, "2024-01-02T12:40:00Z"},
        {"qsl_sent_date", "2024-03-04", 0, "2024-03-04T00:00:00Z"},
        {"qsl_received_date", "4 Mar 2024", 0, "2024-03-04T00:00:00Z"},
        // The desktop's short form with two digits for the year: this century.
        {"qsl_received_date", "3/5/24", 0, "2024-03-05T00:00:00Z"},
        {"comment", QString(300, 'c'), 0, QString(300, 'c')},
        {"comment", "first\r\nsecond", 0, "first\r\nsecond"},
        {"comment", QString("tab\there"), 1003, "first\r\nsecond"},
        {"comment", QString("next") + QChar(0x85) + "line", 1003, "first\r\nsecond"},
        {"event", "12abc", 0, "12"},
        {"event", "99999", -2, "12"},
        // Hz in, whole 10 Hz units within the column's range stored.
        {"rx_frequency", "14025000", 0, "1402500"},
        {"rx_frequency", "1402.75", 0, "1403"},
        {"tx_frequency", "99999999999", -2, ""},
        {"rx_frequency", "99999999999", -2, "1403"},
        {"call", "K1ABC\nW1AW", 1000, "K1AA"},
        {"call", QString("K1") + QChar(0x202E) + "AA", 1000, "K1AA"},
        {"band", QString(200, 'M'), 1003, ""},
        {"band", "20M", 0, "20M"},
        {"band", QString("20M") + QChar(0x200B), 1003, "20M"},
        {"mode", "CW\x1b[2J", 1003, ""},
        {"his_rst", QString("5") + QChar(0x200B) + "99", 1003, ""},
        {"band", QString("20M") + QString::fromUcs4(U"\U000E0041"), 1003, "20M"},
        {"mode", QString("CW") + QString::fromUcs4(U"\U0001D173"), 1003, ""},
        {"call", QString("K1AA") + QString::fromUcs4(U"\U000E007F"), 1000, "K1AA"},
        {"my_rst", QString("5") + QString::fromUcs4(U"\U0001D175") + "9", 1003, ""},
        // A character outside the first plane that shows is a name's own.
        {"his_name", QString("Ann ") + QString::fromUcs4(U"\U0001F4FB"), 0,
         QString("Ann ") + QString::fromUcs4(U"\U0001F4FB")},
        {"his_name", QString(51, 'n'), 1003, QString("Ann ") + QString::fromUcs4(U"\U0001F4FB")},
    };
    for (const auto &w : writes) {
        EXPECT_EQ(write(w.column, w.text), w.answer) << w.column << ' ' << w.text.toStdString();
        EXPECT_EQ(stored(w.column).toString(), w.kept) << w.column << ' ' << w.text.toStdString();
    }
    // Dates read back in a date format, the way they are taken in.
    EXPECT_EQ(read(1, field("time_start")), "1/2/2024 12:34:00");
    EXPECT_EQ(read(1, field("qsl_sent_date")), "3/4/2024");
    EXPECT_EQ(read(1, field("event")), "12");
    // A year the log cannot write (its dates have four digits) is refused,
    // and the date stays; the C locale's short form reads "-2388" as a year.
    QLocale::setDefault(QLocale::c());
    for (const char *column : {"time_start", "qsl_sent_date"}) {
        // Read again for each column, since the two hold different dates and a refused year must
        // leave its own column unchanged.
        const QString kept = stored(column).toString();
        for (const char *date : {"2 Jan -2388", "2 Jan -1 12:00", "1/2/-2024"}) {
            EXPECT_EQ(write(column, date), 1003) << column << ' ' << date;
            EXPECT_EQ(stored(column).toString(), kept) << column << ' ' << date;
        }
    }
    // 9999 is the last year with four digits and is still accepted.
    EXPECT_EQ(write("time_start", "31 Dec 9999 23:59"), 0);
    EXPECT_EQ(stored("time_start").toString(), "9999-12-31T23:59:00Z");
    QLocale::setDefault(before);
    Disconnect(program);
}

// A logbook that cannot be read is an error to the outside program on every
// member that reads its fields or deletes, never an answer of no fields or
// no contacts.
TEST(External, LogFieldReadsAndDeletesOfAnUnreadableLogbookAreErrors)
{
    BusFixture b;
    ASSERT_TRUE(b.up());
    b.f.addLog("Main", 2);
    QDBusConnection program = QDBusConnection::connectToBus(b.bus.address(), "unread-program");
    const auto call = [&](const QString &method, const QVariantList &args) {
        return CallOnBus(program, "/External", method, args);
    };
    const struct
    {
        const char *method;
        QVariantList args;
    } members[] = {{"GetLogFieldCount", {}},
                   {"GetLogFieldNames", {0}},
                   {"GetLogFieldIndex", {QString("call")}},
                   {"SetLogDeleteRecord", {QString("Main"), 0}}};
    // The first round uses a good logbook, so the errors in the second are due to the logbook and
    // not to the arguments. The delete is real: it removes one of the two contacts.
    for (const auto &m : members)
        EXPECT_EQ(call(m.method, m.args).type(), QDBusMessage::ReplyMessage) << m.method;
    // One logbook that is not there, one that holds no contacts table.
    const QString withoutContacts = b.f.tmp.file("nocontacts.db");
    {
        DbConnection c(withoutContacts, DbConnection::Mode::CreateIfMissing);
        QSqlQuery q(c.db());
        // This logbook does list a log called Main, so an error can only come from the contacts
        // table that it lacks.
        ASSERT_TRUE(q.exec("CREATE TABLE LogList (log_name TEXT)"));
        ASSERT_TRUE(q.exec("INSERT INTO LogList (log_name) VALUES ('Main')"));
    }
    for (const QString &path : {b.f.tmp.file("missing.db"), withoutContacts}) {
        // The host stays published while the path changes, so the next calls must go by the new
        // path.
        b.f.g.Log.setPath(path);
        for (const auto &m : members)
            EXPECT_EQ(call(m.method, m.args).type(), QDBusMessage::ErrorMessage)
                << m.method << ' ' << path.toStdString();
    }
    Disconnect(program);
}

// The counts come from a selection's last row: a selection without rows is
// an error to the outside program, not a count of 0, while the members that
// count fields alone work on a logbook without contacts.
TEST(External, CountsOfSelectionsWithoutRowsAreErrorsOnTheBus)
{
    BusFixture b;
    ASSERT_TRUE(b.up());
    int callField = 0;
    {
        DbConnection c(b.f.g.Log.path());
        QSqlQuery q(c.db());
        // Removes the logs that a new logbook may already hold, so the first cases really have
        // none.
        ASSERT_TRUE(q.exec("DELETE FROM LogList"));
        ASSERT_TRUE(q.exec("DELETE FROM MainLog"));
        // The expected index is read from the database itself, which keeps it independent of the
        // member under test.
        callField = c.db().record("MainLog").indexOf("call");
        ASSERT_GT(callField, 0);
    }
    QDBusConnection program = QDBusConnection::connectToBus(b.bus.address(), "count-program");
    const struct
    {
        int logs; // 0: no logs and no contacts; 2: Main with two contacts, Contest with none
        const char *method;
        QVariantList args;
        // {} makes an invalid QVariant and asks for an error, while QString() makes a valid one
        // with an empty text. Index 2 of two logs therefore has to answer an empty name.
        QVariant answer; // invalid: an error
    } cases[] = {
        {0, "GetLogCount", {}, {}},
        {0, "GetLogNames", {0}, {}},
        {0, "GetLogFieldNames", {0}, {}},
        {0, "GetLogQSOCount", {QString("Main")}, {}},
        {0, "GetLogFieldIndex", {QString("call")}, callField},
        {2, "GetLogCount", {}, 2},
        {2, "GetLogNames", {1}, QString("Contest")},
        {2, "GetLogNames", {2}, QString()},
        {2, "GetLogFieldNames", {0}, QString("id")},
        {2, "GetLogQSOCount", {QString("MAIN")}, 2},
        {2, "GetLogQSOCount", {QString("Contest")}, {}},
        {2, "GetLogQSOCount", {QString("Nowhere")}, {}},
        {2, "GetLogQSOData", {QString("Contest"), 0, 1}, {}},
    };
    int logs = 0;
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.method) + " with " + std::to_string(c.logs) + " logs");
        // The logs are added once, on the step from 0 to 2, and are not taken away again, so the
        // cases with 0 logs have to stand ahead of the others.
        if (c.logs != logs) {
            b.f.addLog("Main", 2);
            b.f.addLog("Contest", 0);
            logs = c.logs;
        }
        const QDBusMessage m = CallOnBus(program, "/External", c.method, c.args);
        // The kind of `answer` chooses the check: invalid asks for an error reply, a text is
        // compared as a text, and the remaining values are numbers read through AnswerOf.
        if (!c.answer.isValid()) {
            EXPECT_EQ(m.type(), QDBusMessage::ErrorMessage);
        } else if (c.answer.typeId() == QMetaType::QString) {
            ASSERT_EQ(m.type(), QDBusMessage::ReplyMessage) << m.errorMessage().toStdString();
            EXPECT_EQ(m.arguments().value(0).toString(), c.answer.toString());
        } else {
            ASSERT_EQ(m.type(), QDBusMessage::ReplyMessage) << m.errorMessage().toStdString();
            EXPECT_EQ(AnswerOf(m), c.answer.toInt());
        }
    }
    Disconnect(program);
}

// The invisible format characters that make one text look like another,
// in every text column an outside program writes: SetLogRecord's name, QTH,
// state and country as its call, band, mode and reports, and every text and
// memo column of SetLogQSOData. Each is refused and nothing is stored.
TEST(External, EveryTextColumnRefusesFormatCharacters)
{
    BusFixture b;
    ASSERT_TRUE(b.up());
    b.f.addLog("Main", 1);
    QDBusConnection program = QDBusConnection::connectToBus(b.bus.address(), "format-program");
    // Direction controls, zero-width characters, a soft hyphen and, as the last entry, a tag
    // letter that takes two UTF-16 units. Such characters normally have no visible shape of their
    // own.
    const QList<QString> hidden = {
        QString(QChar(0x202E)),           QString(QChar(0x200B)), QString(QChar(0x2066)),
        QString(QChar(0x2067)),           QString(QChar(0x2068)), QString(QChar(0x2069)),
        QString(QChar(0xFEFF)),           QString(QChar(0x00AD)), QString(QChar(0x061C)),
        QString::fromUcs4(U"\U000E0041"),
    };
    // Positions 1, 2, 7, 8 and 13 are left out: the two frequencies, the time, the date and the
    // caller's own my_call.
    for (int argument : {0, 3, 4, 5, 6, 9, 10, 11, 12})
        for (const QString &c : hidden) {
            QVariantList args{"K1ABC", "",           "", "20M", "CW", "", "",
                              "12:00", "2024-01-02", "", "",    "",   "", ""};
            // The character stands between A and B, so trimming the ends of the text could not
            // remove it.
            args[argument] = args[argument].toString() + "A" + c + "B";
            const int before = b.f.logRecords;
            EXPECT_EQ(AnswerOf(CallOnBus(program, "/External", "SetLogRecord", args)),
                      argument == 0 ? 1000 : 1003)
                << argument << ' ' << c.toStdString();
            EXPECT_EQ(b.f.logRecords, before) << argument;
        }

    QList<ColumnInfo> texts;
    {
        DbConnection c(b.f.g.Log.path());
        // The columns come from the table's own declarations, so a text column added to the schema
        // is tested without a change here.
        for (const ColumnInfo &column : TableColumns(c.db(), "MainLog")) {
            const auto kind = TypeOfDeclaration(column.declaration).kind;
            if (kind == DeclaredType::Kind::Text || kind == DeclaredType::Kind::Memo)
                texts << column;
        }
    }
    // With an empty or misread list the loop below would do nothing and still pass, so the number
    // of columns is checked first.
    ASSERT_GT(texts.size(), 40);
    const auto stored = [&](const QString &column) {
        DbConnection c(b.f.g.Log.path());
        QSqlQuery q(c.db());
        q.exec(QString("SELECT %1 FROM MainLog").arg(column));
        // "(none)" tells a missing row from an empty column, which would otherwise both read as an
        // empty text.
        return q.next() ? q.value(0).toString() : QString("(none)");
    };
    int refused = 0, cases = 0;
    for (const ColumnInfo &column : texts) {
        const int index =
            AnswerOf(CallOnBus(program, "/External", "GetLogFieldIndex", {column.name}));
        // 0 is the answer for a name the interface does not know, so such a column has no index to
        // write to and is passed over.
        if (index <= 0)
            continue;
        const QString before = stored(column.name);
        for (const QString &c : hidden) {
            ++cases;
            const QDBusMessage m = CallOnBus(program, "/External", "SetLogQSOData",
                                             {"Main", 0, index, QString("5") + c + "9"});
            const qint32 answer = m.type() == QDBusMessage::ReplyMessage ? AnswerOf(m) : -2;
            // The call column has a code of its own, 1000, where the other text columns answer
            // 1003.
            const bool call = column.name.compare("call", Qt::CaseInsensitive) == 0;
            // The comparison adds 1 for the expected code and 0 otherwise, so `refused` reaches
            // `cases` only when each write was refused with the right code.
            refused += answer == (call ? 1000 : 1003);
            EXPECT_EQ(answer, call ? 1000 : 1003) << column.name.toStdString();
            EXPECT_EQ(stored(column.name), before) << column.name.toStdString();
        }
    }
    EXPECT_EQ(refused, cases);
    // Spots from outside programs take the same check.
    EXPECT_EQ(AnswerOf(CallOnBus(program, "/External", "SetSpot",
                                 {"K1ABC", "14025000", "W1AW", QString("up") + QChar(0x202E), 5})),
              1010);
    Disconnect(program);
}

} // namespace

#include "external_test.moc"
