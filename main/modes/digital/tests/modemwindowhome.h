#pragma once

// What the tests of both modem windows set up around a window: a scratch
// home, a recording fldigi, the globals with a real logbook and band plan,
// and links that record what the window asks of the program.

#include <QDate>
#include <QStringList>
#include <QTest>
#include <QTextEdit>
#include <QWidget>
#include <functional>
#include <memory>

#include "main/core/globals.h"
#include "main/core/rigwrite.h"
#include "main/core/settingsstore.h"
#include "main/logbook/createlogrecord.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/tests/dbtestutil.h"
#include "main/modes/digital/modemlinks.h"
#include "testsupport/tempfolder.h"
#include "testsupport/xmlrpcpeer.h"

namespace velorin::modes::testing {

// A modem window's links as a test sets them; an empty one does nothing,
// answers no, no key taken and nothing stored, never starts fldigi and
// never answers a look-up.
struct TestModemLinks final : ModemLinks
{
    struct
    {
        QString fldigiHost = QStringLiteral("127.0.0.1");
        int fldigiPort = 7362;
        std::function<void(std::function<void(bool started)> done)> startEngine;
        std::function<void(const QString &text)> message;
        std::function<bool(const QString &question)> confirm;
        std::function<void(qint32 frequency10Hz)> setFrequencyDirect;
        std::function<void(bool transmit)> setPTT;
        std::function<bool(QKeyEvent &event)> functionKey;
        std::function<bool(QKeyEvent &event)> globalKey;
        std::function<qint32(LogRecordRequest &request)> createLogRecord;
        std::function<void(const QString &call,
                           std::function<void(const QString &name, const QString &qth)> done)>
            lookUp;
        std::function<double(const QString &call)> prefixHoursOffset;
        std::function<void()> stationSettings;
        std::function<void()> handOver;
        std::function<QString(QWidget *parent, const QString &folder)> chooseTextFile;
        std::function<void(QDialog &dialog)> showDialog;
    } on;
    QString fldigiHost() override { return on.fldigiHost; }
    int fldigiPort() override { return on.fldigiPort; }
    void startEngine(std::function<void(bool started)> done) override
    {
        if (on.startEngine)
            on.startEngine(std::move(done));
    }
    void message(const QString &text) override
    {
        if (on.message)
            on.message(text);
    }
    bool confirm(const QString &question) override
    {
        return on.confirm ? on.confirm(question) : false;
    }
    void setFrequencyDirect(qint32 frequency10Hz) override
    {
        if (on.setFrequencyDirect)
            on.setFrequencyDirect(frequency10Hz);
    }
    void setPTT(bool transmit) override
    {
        if (on.setPTT)
            on.setPTT(transmit);
    }
    bool functionKey(QKeyEvent &event) override
    {
        return on.functionKey ? on.functionKey(event) : false;
    }
    bool globalKey(QKeyEvent &event) override { return on.globalKey ? on.globalKey(event) : false; }
    qint32 createLogRecord(LogRecordRequest &request) override
    {
        return on.createLogRecord ? on.createLogRecord(request) : CallTooShort;
    }
    void lookUp(const QString &call,
                std::function<void(const QString &name, const QString &qth)> done) override
    {
        if (on.lookUp)
            on.lookUp(call, std::move(done));
    }
    double prefixHoursOffset(const QString &call) override
    {
        return on.prefixHoursOffset ? on.prefixHoursOffset(call) : 0.0;
    }
    void stationSettings() override
    {
        if (on.stationSettings)
            on.stationSettings();
    }
    void handOver() override
    {
        if (on.handOver)
            on.handOver();
    }
    QString chooseTextFile(QWidget *parent, const QString &folder) override
    {
        return on.chooseTextFile ? on.chooseTextFile(parent, folder) : QString();
    }
    void showDialog(QDialog &dialog) override
    {
        if (on.showDialog)
            on.showDialog(dialog);
        else
            ModemLinks::showDialog(dialog);
    }
};

struct ModemWindowHome
{
    velorin::testing::TempFolder home;
    velorin::testing::XmlRpcPeer peer;
    Globals g;
    QString logbook = home.file(QStringLiteral("Logbook.db"));
    QString bandPlan = home.file(QStringLiteral("BandPlan.db"));
    QStringList pttCalls;
    QStringList questions; // asked of the operator, answered with `answerYes`
    bool answerYes = false;
    QString chosenFile;
    int handOvers = 0;

    ModemWindowHome()
    {
        velorin::testing::UseScratchHome(home);
        peer.faultUnknown = false;
        peer.values[QStringLiteral("fldigi.name")] = "fldigi";
        g.DataPath = home.makeFolder(QStringLiteral("data"));
        g.Settings =
            std::make_shared<SettingsStore>(home.file(QStringLiteral("Velorin.ini")),
                                            platform::DataProtection::Backend::KeyFileOnly);
        g.MyCall = QStringLiteral("QA1BC");
        g.focus().setCall(QStringLiteral("QB2XY"));
        g.Log.setLogName(QStringLiteral("Main"));
        g.Log.setPath(logbook);
        EXPECT_TRUE(CreateEmptyLogbook(logbook));
        EXPECT_TRUE(velorin::testing::Exec(
            bandPlan,
            {QStringLiteral("CREATE TABLE modes (short VARCHAR(20), adifmode VARCHAR(20), "
                            "modes VARCHAR(50), notes VARCHAR(50), awardname VARCHAR(20))")}));
    }

    // Links to fldigi at `fldigiPort` (the recording peer's when 0) that
    // record the PTT, hand-overs and contacts and answer the file choice.
    TestModemLinks links(int fldigiPort = 0)
    {
        TestModemLinks l;
        l.on.fldigiPort = fldigiPort ? fldigiPort : peer.serverPort();
        l.on.setPTT = [this](bool on) { pttCalls << (on ? "on" : "off"); };
        l.on.confirm = [this](const QString &q) {
            questions << q;
            return answerYes;
        };
        l.on.createLogRecord = [this](LogRecordRequest &r) {
            QString failure;
            return CreateLogRecord(r, LogRecordContext{g, logbook, bandPlan, {}, {}}, &failure);
        };
        l.on.prefixHoursOffset = [](const QString &) { return 0.0; };
        l.on.chooseTextFile = [this](QWidget *, const QString &) { return chosenFile; };
        l.on.handOver = [this] { ++handOvers; };
        return l;
    }

    // The radio and the clock for a contact: frequencies in 10 Hz, the
    // audio offset in hertz, 09:05 UTC today.
    void tuneForContact(qint32 offsetHz, qint32 frequency, qint32 splitFrequency)
    {
        g.RTTYOffset = offsetHz;
        g.Psk.tuneCarrier(offsetHz);
        WritableRig(g).lFrequency = frequency;
        WritableRig(g).lSplitFrequency = splitFrequency;
        g.UtcTimeText = QStringLiteral("0905");
        g.UtcDateText = QDate::currentDate().toString(QStringLiteral("yyyy-MM-dd"));
    }

    QByteArray handed() const { return peer.handedText(); }
};

// A named child of a window.
template <typename T> T *ChildOf(const QWidget &window, const char *name)
{
    return window.findChild<T *>(QString::fromLatin1(name));
}

// A right click inside a word of a pane; false when the pane holds no
// such word.
inline bool RightClickWord(QTextEdit &pane, const QString &word)
{
    QTextCursor at = pane.document()->find(word);
    if (at.isNull())
        return false;
    at.setPosition(at.selectionStart() + 1);
    const QPoint inside = pane.cursorRect(at).center();
    QTest::mousePress(pane.viewport(), Qt::RightButton, {}, inside);
    QTest::mouseRelease(pane.viewport(), Qt::RightButton, {}, inside);
    return true;
}

} // namespace velorin::modes::testing
