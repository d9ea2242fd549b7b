#pragma once

// What the tests of both modem windows set up around a window: a scratch
// home, a recording fldigi, the globals with a real logbook and band plan,
// and links that record what the window asks of the program.

#include <QDate>
#include <QStringList>
#include <QWidget>
#include <memory>

#include "main/core/globals.h"
#include "main/core/settingsstore.h"
#include "main/logbook/createlogrecord.h"
#include "main/logbook/logbookschema.h"
#include "main/logbook/tests/dbtestutil.h"
#include "main/modes/digital/modemlinks.h"
#include "testsupport/tempfolder.h"
#include "testsupport/xmlrpcpeer.h"

namespace velorin::modes::testing {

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
        g.FocusCall = QStringLiteral("QB2XY");
        g.CurrentLogName = QStringLiteral("Main");
        g.LogbookPath = logbook;
        EXPECT_TRUE(CreateEmptyLogbook(logbook));
        EXPECT_TRUE(velorin::testing::Exec(
            bandPlan,
            {QStringLiteral("CREATE TABLE modes (short VARCHAR(20), adifmode VARCHAR(20), "
                            "modes VARCHAR(50), notes VARCHAR(50), awardname VARCHAR(20))")}));
    }

    // Links to fldigi at `fldigiPort` (the recording peer's when 0) that
    // record the PTT, hand-overs and contacts and answer the file choice.
    ModemLinks links(int fldigiPort = 0)
    {
        ModemLinks l;
        l.fldigiPort = fldigiPort ? fldigiPort : peer.serverPort();
        l.setPTT = [this](bool on) { pttCalls << (on ? "on" : "off"); };
        l.confirm = [this](const QString &q) {
            questions << q;
            return answerYes;
        };
        l.createLogRecord = [this](LogRecordRequest &r) {
            QString failure;
            return CreateLogRecord(r, LogRecordContext{g, logbook, bandPlan, {}, {}}, &failure);
        };
        l.prefixHoursOffset = [](const QString &) { return 0.0; };
        l.chooseTextFile = [this](QWidget *, const QString &) { return chosenFile; };
        l.handOver = [this] { ++handOvers; };
        return l;
    }

    // The radio and the clock for a contact: frequencies in 10 Hz, the
    // audio offset in hertz, 09:05 UTC today.
    void tuneForContact(qint32 offsetHz, qint32 frequency, qint32 splitFrequency)
    {
        g.RTTYOffset = offsetHz;
        g.PSKOffset = offsetHz;
        g.Rig.lFrequency = frequency;
        g.Rig.lSplitFrequency = splitFrequency;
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

} // namespace velorin::modes::testing
