/*
 * Opens the spot manager window over a temporary spot list and records what the window asks of the
 * outside world. SetUp points the globals at the test database and a temporary folder; a test adds
 * spots or settings, takes services(), changes hooks if it needs to, and passes them to open().
 * The hooks append texts to lists in the fixture or return answers kept there, so a test acts on
 * the window and then compares the lists, the grid's cells or the stored rows. TearDown removes
 * the window before the state it refers to goes.
 */
#pragma once

#include "main/core/alertqueues.h"
#include "main/core/globals.h"
#include "main/core/internetstate.h"
#include "main/core/settingsstore.h"
#include "main/core/tests/filledalertqueues.h"
#include "main/logbook/dbconnection.h"
#include "main/spots/manager/spotlistmodel.h"
#include "main/spots/manager/spotmanager.h"
#include "main/spots/manager/spottuner.h"
#include "main/spots/manager/tests/testspotservices.h"
#include "main/spots/rules/dxtrackermeters.h"
#include "main/spots/rules/quickfilterstate.h"
#include "main/spots/rules/watchscan.h"
#include "main/spots/spotintake.h"
#include "main/spots/spotstore.h"
#include "main/spots/tests/fakelookups.h"
#include "main/spots/tests/rulefixture.h"
#include "main/spots/tests/testintakehooks.h"
#include "main/spots/tests/testrulehooks.h"
#include "testsupport/tempfolder.h"

#include <QDialog>
#include <QFileInfo>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTimer>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

using namespace velorin;
using namespace velorin::spots::manager;
using velorin::testing::SetAnnouncements;
using velorin::testing::SetMail;
using velorin::testing::SetPopups;

// The DX Tracker as the spot manager's command sees it.
struct TrackerCalls : spots::DXTrackerMeters
{
    // Entries stand in call order, so a test can compare the whole sequence. ZOrder,
    // GetScanPosition and GetLatestMeter leave no entry.
    QStringList calls;
    qint16 position = 2;
    void ZOrder(int) override {}
    qint16 GetScanPosition() override { return position; }
    void SetMe(qint16 r, qint16 g, qint16 b, bool square, RadioFrequency f, const QString &label,
               RadioFrequency split) override
    {
        // Each arg() fills the lowest-numbered marker left, so the chain must keep the parameters'
        // order. The flag is written as 1 or 0.
        calls << QStringLiteral("SetMe %1 %2 %3 %4 %5 %6 %7")
                     .arg(r)
                     .arg(g)
                     .arg(b)
                     .arg(square)
                     .arg(f)
                     .arg(label)
                     .arg(split);
    }
    void ReDoMeters() override { calls << QStringLiteral("ReDoMeters"); }
    qint16 bin = 0; // the meter GetBinFromFrequency answers
    qint16 GetBinFromFrequency(RadioFrequency f, const QString &call) override
    {
        calls << QStringLiteral("GetBinFromFrequency %1 %2").arg(f).arg(call);
        return bin;
    }
    void CurrentMeter(qint16 meter, bool alarm) override
    {
        calls << QStringLiteral("CurrentMeter %1 %2").arg(meter).arg(alarm);
    }
    qint16 GetLatestMeter() override { return 5; }
};

// A spot list with a few spots and the window over it; the radio, the
// server calls and the boxes are recorded.
class Form6Test : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The window, addSpot() and stored() must work on the same spot list, so the globals take
        // its path from the fixture's own database.
        g.SpotListDb = db.spotList();
        g.Log.setPath(db.logbook());
        g.DataPath = home.path();
        g.TimeZone.useOffset(0);
        // The stored folder as the settings give it by default: Inbox.
        g.SpotFolders.select(3);
        // One store serves all windows a test opens in turn, so what the first saves the next can
        // read.
        g.Settings =
            std::make_shared<SettingsStore>(home.file(QStringLiteral("Velorin.ini")),
                                            platform::DataProtection::Backend::KeyFileOnly);
    }
    void TearDown() override
    {
        // The window was given references to the fixture's members, so it must go before they do.
        // The pointer is already null when a test closed the window or a parent widget deleted it,
        // and then nothing is left to delete.
        if (w)
            delete w.data();
    }

    // Rotor 1 on the station, `offset` degrees off the receive antenna, and
    // the selected spot at bearing 10.
    void setUpRotor(Form6 &f, int offset)
    {
        // The bearing is kept in the window's tuner while the antenna data is in the globals, so a
        // window has to be open before this is called.
        f.tuner().setSpotBearing(10);
        g.Antennas.useRxAntenna(g.Antennas.rotorNumber(), offset, QString());
        g.Antennas.setCurrentRotorCode(1);
        g.Antennas.enableRotor(true);
    }

    // The frequency counts hundredths of a kHz: 1402500 is stored as it is, with the text
    // "14025.00" beside it. Band 20 and mode CW are fixed defaults, so a spot at 702300 also says
    // band 20 unless `more` gives another. The index joins call and frequency, as in
    // "JA1ABC1402500", so repeating both repeats the index.
    qint64 addSpot(const QString &dx, qint32 frequency, const QString &note, QVariantHash more = {})
    {
        QVariantHash v = {{QStringLiteral("dx"), dx},
                          {QStringLiteral("frequency"), frequency},
                          {QStringLiteral("freqstr"), QString::number(frequency / 100.0, 'f', 2)},
                          {QStringLiteral("note"), note},
                          {QStringLiteral("from"), QStringLiteral("W3LPL")},
                          {QStringLiteral("source"), QStringLiteral("Telnet")},
                          {QStringLiteral("band"), 20},
                          {QStringLiteral("mode"), QStringLiteral("CW")},
                          {QStringLiteral("webtime"), QStringLiteral("1200")},
                          {QStringLiteral("index"), dx + QString::number(frequency)},
                          {QStringLiteral("foldername"), QStringLiteral("Inbox")},
                          {QStringLiteral("priority"), 0},
                          {QStringLiteral("keep"), 0}};
        // Inserting under an existing key replaces its value, so `more` wins over the defaults;
        // new keys, such as "dxcc", add further columns.
        for (auto it = more.begin(); it != more.end(); ++it)
            v.insert(it.key(), it.value());
        return fakes::RuleFixture::insert(db.spotList(), QStringLiteral("spots"), v);
    }

    // Spot notification on, profile "Test" colouring JA calls with one rule,
    // and JA1ABC's spot on 20 m for it to meet.
    void notifyJaCallsWithOneSpot()
    {
        g.NotifyRules.setSpotNotify(true);
        g.NotifyRules.chooseProfile(QStringLiteral("Test"));
        db.addRule({{"Used0", 1}, {"Condition0", "JA*"}, {"Action0", 1}, {"ColorNumber", 255}});
        addSpot(QStringLiteral("JA1ABC"), 1402500, QStringLiteral("cq"));
    }

    // The hooks read the fixture's members when they are called, so a test can change
    // confirmAnswer, priorityAnswer or dialogStep after the window is open.
    TestServices services()
    {
        TestServices s;
        // Each box the window shows, its text and, in `boxes`, its kind.
        s.on.message = [this](const QString &text) {
            messages << text;
            boxes << QStringLiteral("warning, OK: ") + text;
        };
        // This copies the hook as it stands here; replacing s.on.message later leaves the notice
        // recording as before.
        s.on.warningNotice = s.on.message;
        s.on.request = [this](const QString &text) {
            messages << text;
            boxes << QStringLiteral("question, OK: ") + text;
        };
        // Yes/No and OK/Cancel boxes share confirmAnswer, and only the prefix in `boxes` tells
        // them apart. Each box adds one entry to both lists, so equal positions belong to the same
        // box.
        s.on.confirmYesNo = [this](const QString &text) {
            messages << text;
            boxes << QStringLiteral("question, Yes/No: ") + text;
            return confirmAnswer;
        };
        // Radio, rotor and web commands go into one list, which also shows their order across the
        // devices.
        s.on.radio.setFrequencyDirect = [this](qint32 f) {
            calls << QStringLiteral("SetFrequencyDirect(%1)").arg(f);
        };
        s.on.radio.setSplitFrequencyDirect = [this](qint32 f) {
            calls << QStringLiteral("SetSplitFrequencyDirect(%1)").arg(f);
        };
        s.on.radio.endSplitFreq = [this] { calls << QStringLiteral("EndSplitFreq"); };
        s.on.radio.turnRotor = [this](qint16 rotor, qint16 az) {
            calls << QStringLiteral("TurnRotor(%1,%2)").arg(rotor).arg(az);
        };
        s.on.radio.initRadioRotorAntennas = [](const QString &) -> qint16 { return 1; };
        s.on.webOperations = [this](bool on) {
            calls << QStringLiteral("WebOperations(%1)").arg(on);
        };
        // Without a value set by the test the answer is an empty optional, which differs from an
        // empty string.
        s.on.askPriority = [this](const QString &) { return priorityAnswer; };
        s.on.confirm = [this](const QString &text) {
            messages << text;
            boxes << QStringLiteral("question, OK/Cancel: ") + text;
            return confirmAnswer;
        };
        // A modal dialog: the test's step runs it, then it closes as it left.
        s.on.runDialog = [this](QDialog &dialog) {
            // The dialog never enters its own event loop. The step must call accept() or reject()
            // itself; with no step, a new dialog's result is still 0, the value of Rejected.
            dialogs << dialog.objectName();
            if (dialogStep)
                dialogStep(dialog);
            return dialog.result();
        };
        s.on.speak = [this](const QString &text) { spoken << text; };
        s.on.popMessage = [this](const QString &text) { popups << text; };
        s.on.playClip = [this](const QString &file, qint32 start, qint32 end) {
            // Only the file name is kept, since the temporary folder's path changes between runs:
            // a.wav from 0 to 500 is recorded as "a.wav:0-500".
            clips << QStringLiteral("%1:%2-%3").arg(QFileInfo(file).fileName()).arg(start).arg(end);
        };
        s.on.programPath = home.path() + QStringLiteral("/program");
        return s;
    }

    // The window gets its own copy of the services, so hooks must be set before this call. `w`
    // follows just the latest window; an earlier one has to be deleted or closed before another is
    // opened.
    Form6 &open(const TestServices &s)
    {
        w = new Form6(g, filter, queues, presence, std::make_unique<TestServices>(s));
        w->show();
        return *w;
    }
    Form6 &open() { return open(services()); }
    // The window on a spot of `call`, which the Watch panel watches with the
    // pop-up response ticked.
    Form6 &openWatching(const QString &call)
    {
        // The stored call is in upper case while the watch list keeps the case given: "ja1abc" is
        // stored as "JA1ABC" but watched as "ja1abc".
        addSpot(call.toUpper(), 702300, QStringLiteral("cq"));
        Form6 &f = open();
        g.SpotManager.setWatchResponse(spots::watch::Popup, true);
        // The filter changes last, when the window and its pop-up response are already in place to
        // meet it.
        filter.update([&call](SpotQuickFilter &q) {
            q.watchMode = true;
            q.watchCalls = call;
        });
        return f;
    }

    QString cell(int row, const char *field) const
    {
        return w->model()->text(row, QLatin1String(field));
    }
    QString label(const char *name) const
    {
        // The name must belong to a label in the open window, as the pointer found is used
        // unchecked.
        return w->findChild<QLabel *>(QLatin1String(name))->text();
    }
    // The columns go into the SELECT as written, so "dx, band" gives rows like "JA1ABC|20". This
    // reads the database itself, whereas cell() reads the window's model.
    QStringList stored(const QString &columns) const
    {
        return Rows(g.SpotListDb, QStringLiteral("SELECT %1 FROM spots ORDER BY id").arg(columns));
    }
    // The rows of a query, fields joined by "|".
    static QStringList Rows(const QString &path, const QString &sql)
    {
        QStringList out;
        // Declared before the query, so the query is destroyed while its connection still exists.
        DbConnection c(path);
        QSqlQuery q(c.db());
        // A failed query marks the test as failed but lets it go on, and the result is then an
        // empty list.
        EXPECT_TRUE(q.exec(sql)) << sql.toStdString();
        while (q.next()) {
            // NULL and empty text both become an empty field, so a, NULL, b reads "a||b".
            QStringList f;
            for (int i = 0; i < q.record().count(); ++i)
                f << q.value(i).toString();
            out << f.join(QLatin1Char('|'));
        }
        return out;
    }
    // A telnet cluster's spot line of `dx` on 14025.0.
    static QString ClusterLine(const QString &dx)
    {
        // The time starts after 70 characters. With JA1ABC the text is 32 characters long and gets
        // 38 blanks; text beyond 70 is not cut and would push the time to the right.
        return (QStringLiteral("DX de W3LPL:     14025.0  ") + dx)
                   .leftJustified(70, QLatin1Char(' ')) +
               QStringLiteral("1200Z\r\n");
    }
    // The window's services with a spot intake whose pump the test drives.
    TestServices servicesWithIntake()
    {
        auto hooks = std::make_unique<spots::fakes::TestIntakeHooks>();
        // The plain pointer is taken while `hooks` still owns the object, because the move below
        // leaves `hooks` empty.
        m_intakeHooks = hooks.get();
        m_intake = std::make_unique<spots::SpotIntake>(
            g, m_internet, std::make_unique<spots::SpotStore>(g.SpotListDb, QString()), m_lookups,
            m_loadedRules, std::move(hooks));
        TestServices s = services();
        // The services hold a plain pointer and the fixture keeps ownership. Calling this function
        // again destroys the earlier intake, so no window using it may still be open.
        s.on.intake = m_intake.get();
        return s;
    }
    // Valid only after servicesWithIntake() has built the intake.
    spots::SpotIntake &intake() { return *m_intake; }

    InternetState m_internet;
    spots::fakes::FakeLookups m_lookups;
    spots::fakes::TestLoadedRules m_loadedRules;
    std::unique_ptr<spots::SpotIntake> m_intake;
    spots::fakes::TestIntakeHooks *m_intakeHooks = nullptr; // owned by m_intake
    fakes::RuleFixture db;
    velorin::testing::TempFolder home;
    // The program's quick filter, and each change it told.
    QuickFilterState filter;
    // The spy connects to the filter when constructed, so it must be declared after it.
    QSignalSpy filterChanged{&filter, &QuickFilterState::changed};
    AlertQueues queues; // the program's alert queues
    SpotManagerPresence presence;
    Globals g;
    QPointer<Form6> w;
    QStringList messages, boxes, calls, spoken, popups, clips;
    std::optional<QString> priorityAnswer;
    bool confirmAnswer = true;
    QStringList dialogs;
    std::function<void(QDialog &)> dialogStep;
};
