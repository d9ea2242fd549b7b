/*
 * Gives log window tests a throwaway data folder, a filled-in global state and a window built on
 * fake services. SetUp writes the folder and the state, open() builds the window from services(),
 * and rows() and exec() reach the database by connections of their own. What the window asks of
 * its services comes back to the fixture's members, such as the message texts in boxes. WatchSeams
 * is used on a window that is already open and lets a test replace single seams while the rest
 * keep working.
 */
#pragma once

#include "calldata/lookup/pellumcontrol.h"
#include "calldata/lookup/pellumshared.h"
#include "main/core/globals.h"
#include "main/core/internetstate.h"
#include "main/core/rigwrite.h"
#include "main/core/settingsstore.h"
#include "main/core/widgets/itemchoice.h"
#include "main/logbook/dbconnection.h"
#include "main/logbook/logbookschema.h"
#include "main/logwindow/logwindow.h"
#include "main/logwindow/tests/testlogwindowservices.h"
#include "testsupport/tempfolder.h"

#include <QApplication>
#include <QFile>
#include <QSqlQuery>
#include <QSqlRecord>
#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace velorin::testing {

// The log window's seams as a test watches them: a member set stands in for
// the window's own, the others go on to it.
struct TestLogWindowSeams final : LogWindowSeams
{
    // An empty std::function tests false, so a hook left unset means the call is forwarded. Hooks
    // can be set or cleared at any time, because each call looks at them afresh.
    struct
    {
        std::function<void(const QString &logName, bool queryMode, const QString &call)> makeQuery;
        std::function<void()> callTree;
        std::function<void(const QString &call)> typedCall;
        std::function<void(qint64 id)> moveGridToContact;
        std::function<void()> applySidebarAttachment;
        std::function<void()> applyLayout;
        std::function<void()> applyFonts;
        std::function<void(const QString &controlName)> speakFieldName;
    } on;
    // Filled by WatchSeams. It must be set before a seam without a hook is called, since
    // forwarding dereferences it unchecked.
    std::unique_ptr<LogWindowSeams> own;

    void makeQuery(const QString &logName, bool queryMode, const QString &call) override
    {
        // The return leaves after the hook, so a watched query does not reach the window's own
        // seam as well.
        if (on.makeQuery)
            return on.makeQuery(logName, queryMode, call);
        own->makeQuery(logName, queryMode, call);
    }
    void callTree() override { on.callTree ? on.callTree() : own->callTree(); }
    void typedCall(const QString &call) override
    {
        on.typedCall ? on.typedCall(call) : own->typedCall(call);
    }
    void moveGridToContact(qint64 id) override
    {
        on.moveGridToContact ? on.moveGridToContact(id) : own->moveGridToContact(id);
    }
    void applySidebarAttachment() override
    {
        on.applySidebarAttachment ? on.applySidebarAttachment() : own->applySidebarAttachment();
    }
    void applyLayout() override { on.applyLayout ? on.applyLayout() : own->applyLayout(); }
    void applyFonts() override { on.applyFonts ? on.applyFonts() : own->applyFonts(); }
    void speakFieldName(const QString &controlName) override
    {
        on.speakFieldName ? on.speakFieldName(controlName) : own->speakFieldName(controlName);
    }
};

// Puts a watching fake into the window's seams.
inline TestLogWindowSeams &WatchSeams(Form23 &w)
{
    auto fake = std::make_unique<TestLogWindowSeams>();
    // Taken before the move below, which leaves fake null. The reference stays good only as long
    // as the window keeps these seams.
    TestLogWindowSeams &watching = *fake;
    watching.own = w.replaceSeams(std::move(fake));
    return watching;
}

// A data folder with an empty logbook and the generated band plan, the
// callsign control on it and the global state a log window needs.
class LogWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // As the program's start sets them.
        ComboBoxesPickOnlyOnPurpose(QCoreApplication::instance());
        MenusTakeNoMiddleButton(QCoreApplication::instance());
        // Shared state outlives a single test in the process, so it is cleared here and again in
        // TearDown.
        calldata::ResetPellumShared();
        // The window asks for label print queues: none unless a test has its
        // own print server.
        if (qEnvironmentVariableIsEmpty("CUPS_SERVER"))
            qputenv("CUPS_SERVER", tmp.file(QStringLiteral("no-cups.sock")).toLocal8Bit());
        const QString velorin = tmp.makeFolder(QStringLiteral("Quorvane/Velorin"));
        tmp.makeFolder(QStringLiteral("Quorvane/Velorin/Databases"));
        tmp.makeFolder(QStringLiteral("Quorvane/Velorin/Logs"));
        g.DataPath = velorin;
        g.Log.setPath(velorin + QStringLiteral("/Databases/Logbook.db"));
        g.BandPlanDb = velorin + QStringLiteral("/Databases/BandPlan.db");
        // A failed ASSERT leaves SetUp at once. GoogleTest then skips the test body but still runs
        // TearDown, which copes with a window and pellum that were never made.
        ASSERT_TRUE(QFile::copy(QStringLiteral(GENERATED_BANDPLAN), g.BandPlanDb));
        // QFile::copy carries the source's permissions over, so a read-only generated file would
        // give a read-only copy.
        QFile::setPermissions(g.BandPlanDb, QFile::ReadOwner | QFile::WriteOwner);
        // Uses the path set above, so setPath has to come first.
        ASSERT_TRUE(CreateEmptyLogbook(g.Log.path()));
        ASSERT_TRUE(CreateLoTWUsers(velorin + QStringLiteral("/Databases/LoTWUsers.db")));
        g.Settings =
            std::make_shared<SettingsStore>(tmp.file(QStringLiteral("Velorin.ini")),
                                            platform::DataProtection::Backend::KeyFileOnly);
        g.NoRadio = true;
        g.Log.setLogName(QStringLiteral("Main"));
        g.Log.setStyle(QStringLiteral("All Fields"));
        WritableRig(g).sRigModel = QStringLiteral("none");
        g.LogFromRadio = true;
        g.LeaveQSOData = 1;
        g.LogLookupType = 5;
        g.TimeZone.useOffset(0);
        g.MyLatitude = 40.0;
        g.MyLongitude = -75.0;
        g.RstCwSent = g.RstCwReceived = QStringLiteral("599");
        g.RstPhoneSent = g.RstPhoneReceived = QStringLiteral("59");
        g.RstRttySent = g.RstRttyReceived = QStringLiteral("599");
        g.LogAddLocalSpot = QStringLiteral("NWorked and logged");
        pellum = std::make_unique<calldata::PellumControl>(
            calldata::PellumEnvironment{tmp.path(), tmp.file(QStringLiteral("program")), {}});
    }

    void TearDown() override
    {
        // The window's services hold a plain pointer to pellum, so the window goes first. After
        // closeWindow() this reset does nothing.
        window.reset();
        pellum.reset();
        calldata::ResetPellumShared();
    }

    // Returned by value, so a test can change single hooks and pass the result to open(). The
    // hooks point into this fixture and must not outlive it.
    TestLogWindowServices services()
    {
        TestLogWindowServices s;
        s.on.pellum = pellum.get();
        s.on.internet = &internet;
        // No dialog appears to block the test: the text is recorded and the preset answer returned
        // at once.
        s.on.messageBox = [this](const QString &text, int, int) {
            boxes << text;
            return boxAnswer;
        };
        return s;
    }

    // The services as the window owns them.
    std::unique_ptr<LogWindowServices> ownServices()
    {
        return std::make_unique<TestLogWindowServices>(services());
    }
    Form23 &open(TestLogWindowServices s)
    {
        // On a second open() the new window is built before the assignment destroys the old one,
        // and references to the old one then dangle.
        window = std::make_unique<Form23>(g, logView,
                                          std::make_unique<TestLogWindowServices>(std::move(s)));
        window->show();
        // Focus events reach only the active window.
        QApplication::setActiveWindow(window.get());
        return *window;
    }
    Form23 &open() { return open(services()); }

    // The operator's close: the window stores what it keeps, then goes.
    void closeWindow()
    {
        // Needs an open window. TearDown only destroys the window, so a test of what closing
        // stores has to come through here.
        window->close();
        window.reset();
    }

    // Rows of MainLog, oldest first, as column -> value.
    QList<QVariantMap> rows() const
    {
        QList<QVariantMap> out;
        // Follows the path g.Log holds now, so after a switch of logbook it reads the new one.
        DbConnection c(g.Log.path());
        QSqlQuery q(c.db());
        q.exec(QStringLiteral("SELECT * FROM MainLog ORDER BY id"));
        while (q.next()) {
            QVariantMap m;
            const QSqlRecord r = q.record();
            // Keys are lower-cased, so a column Call is read as "call" whatever case the schema
            // uses.
            for (int i = 0; i < r.count(); ++i)
                m.insert(r.fieldName(i).toLower(), r.value(i));
            out << m;
        }
        // Empty when the table has no rows, and also when the query fails.
        return out;
    }

    void exec(const QString &path, const QString &sql, const QVariantList &values = {})
    {
        // The path is the caller's choice, so databases other than the logbook can be changed too.
        DbConnection c(path);
        QSqlQuery q(c.db());
        q.prepare(sql);
        // Values fill the ? marks from left to right.
        for (const QVariant &v : values)
            q.addBindValue(v);
        // A failure here ends only this helper; the calling test is marked failed but runs on.
        ASSERT_TRUE(q.exec()) << sql.toStdString();
    }

    // Members are destroyed in reverse order, so the folder declared first outlives everything
    // that may still have files in it.
    TempFolder tmp;
    Globals g;
    LogViewState logView;
    InternetState internet;
    std::unique_ptr<calldata::PellumControl> pellum;
    std::unique_ptr<Form23> window;
    // Message texts in the order they were shown.
    QStringList boxes;
    int boxAnswer = 0x4000; // Yes
};

} // namespace velorin::testing
