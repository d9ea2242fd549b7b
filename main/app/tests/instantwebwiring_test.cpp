// The Instant Web Page in the wired program: its personal page reads the
// log window the operator has open, inside the main window or outside it.
#include "loggingstation.h"

#include "calldata/lookup/pellumshared.h"
#include "calldata/tests/webcallbook.h"
#include "main/app/stationservices.h"
#include "main/core/globals.h"
#include "main/logwindow/logwindowopener.h"
#include "main/mainwindow/windowopener.h"
#include "main/website/instantwebwindow.h"

#include <QDBusConnection>
#include <QFile>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>
#include <gtest/gtest.h>

namespace velorin::testing {
namespace {

QString PageText(const Globals &g, const QString &name = QStringLiteral("iPersonal.htm"))
{
    QFile page(g.DataPath + QStringLiteral("/html/") + name);
    return page.open(QIODevice::ReadOnly) ? QString::fromLatin1(page.readAll()) : QString();
}

// Waits until the page set has been built for `call`.
bool BuiltFor(const QSignalSpy &built, const QString &call)
{
    return QTest::qWaitFor(
        [&] {
            for (const QList<QVariant> &b : built)
                if (b.value(0).toString() == call)
                    return true;
            return false;
        },
        kStationWaitMs);
}

// The e-mail link of the personal page carries the thanks for the contact
// chosen in the log window, whichever side of the main window the log
// window stands on.
TEST(InstantWebWiring, TheMailLinkThanksForTheContactChosenInTheLogWindowInsideOrOutside)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    for (const bool outside : {false, true}) {
        SCOPED_TRACE(outside ? "log window outside" : "log window inside");
        ModalOperator op;
        Station station;
        ASSERT_TRUE(station.start()) << station.boxes.join('|').toStdString();
        Globals &g = station.g;
        ASSERT_TRUE(station.services->Pellum);
        const auto server = StartWebCallbook(*station.home, *station.services->Pellum);
        ASSERT_TRUE(server->started());
        server->route(QStringLiteral("/xml/current/"),
                      {QStringLiteral("<QRZDatabase><Callsign><call>K1AAA</call><fname>ANN</fname>"
                                      "<name>FIRST</name><email>ann@example.org</email>"
                                      "<addr2>BOSTON</addr2><state>MA</state>"
                                      "<country>United States</country></Callsign><Session>"
                                      "<Key>k1</Key></Session></QRZDatabase>")});
        calldata::pellumShared().LastCall.clear();
        AddContacts(g.Log.path(), {QStringLiteral("K1AAA")});
        g.outside().setText(outside ? QStringLiteral("|23|") : QString());
        ASSERT_TRUE(station.window->OpenAdvancedLog());
        Form23 *log = LiveLogWindow(*station.window);
        ASSERT_TRUE(log);
        ASSERT_EQ(station.window->opener().loadedForm(QStringLiteral("Form85")) != nullptr,
                  outside);
        log->Form_Activate();

        // The operator looks the call up in the call box and chooses its
        // contact in the grid.
        g.LogLookupType = 2;
        const int before = CallbookQueries(*server);
        QApplication::setActiveWindow(log->window());
        auto *call = qobject_cast<QLineEdit *>(log->entryBox(QStringLiteral("Calltext")));
        ASSERT_TRUE(call);
        call->setFocus();
        QTest::keyClicks(call, QStringLiteral("K1AAA"));
        QTest::keyClick(call, Qt::Key_Tab);
        ASSERT_TRUE(QTest::qWaitFor(
            [&] {
                return CallbookQueries(*server) > before &&
                       !calldata::pellumShared().LookupRequestInFlight;
            },
            kStationWaitMs));
        if (!station.window->logView().allContacts())
            log->LogAllContacts();
        const int row = RowOf(*log->grid(), QStringLiteral("K1AAA"));
        ASSERT_GE(row, 0);
        ChooseRow(*log->grid(), row);
        ASSERT_EQ(call->text(), QStringLiteral("K1AAA"));

        ASSERT_TRUE(station.window->opener().open(QStringLiteral("OpenInstantWebPage")));
        auto *page = station.window->findChild<website::Form7 *>();
        ASSERT_TRUE(page);
        QSignalSpy built(page, &website::Form7::pagesBuilt);
        ASSERT_TRUE(BuiltFor(built, QStringLiteral("K1AAA")));
        const QString text = PageText(g);
        EXPECT_TRUE(text.contains(QStringLiteral("mailto:ann@example.org?subject=Tnx for QSO")))
            << text.toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("\r\nThanks for the 20M CW QSO on ")))
            << text.toStdString();
        station.window->close();
    }
}

// The maps page links to the files on the host the program's site setting
// names, not on a host of its own.
TEST(InstantWebWiring, TheMapsPageLinksToTheHostOfTheSiteSetting)
{
    if (!QDBusConnection::sessionBus().isConnected())
        GTEST_SKIP() << "no session bus (the suite runs under dbus-run-session)";
    ModalOperator op;
    Station station({}, [](SettingsStore &s) {
        s.save(QStringLiteral("Settings"), QStringLiteral("MakerSiteHost"),
               QStringLiteral("maps.example"));
    });
    ASSERT_TRUE(station.start()) << station.boxes.join('|').toStdString();
    Globals &g = station.g;
    g.FactbookMapsMissing = false; // the maps page is written with the local maps in place
    ASSERT_TRUE(station.window->opener().open(QStringLiteral("OpenInstantWebPage")));
    auto *page = station.window->findChild<website::Form7 *>();
    ASSERT_TRUE(page);
    QSignalSpy built(page, &website::Form7::pagesBuilt);
    auto *call = page->findChild<QLineEdit *>(QStringLiteral("txtCall"));
    ASSERT_TRUE(call);
    call->setFocus();
    QTest::keyClicks(call, QStringLiteral("K1AAA"));
    QTest::keyClick(call, Qt::Key_Return);
    ASSERT_TRUE(BuiltFor(built, QStringLiteral("K1AAA")));
    const QString text = PageText(g, QStringLiteral("iMaps.htm"));
    EXPECT_TRUE(text.contains(
        QStringLiteral("href=\"http://maps.example/live/maps/Political_Map_of_the_World.pdf\"")))
        << text.toStdString();
    EXPECT_FALSE(text.contains(QStringLiteral("www.quorvane.com"))) << text.toStdString();
    station.window->close();
}

} // namespace
} // namespace velorin::testing
