/*
 * Gives a test a small database of prefixes and entities, a local server and a control whose
 * service hosts point at that server, and takes them down again. The base fixture is set up first
 * because the rest uses its database and folder. A look-up is asked with a callback, and the event
 * loop then runs until the callback has come.
 */
#include "webfixture.h"

#include "calldata/lookup/pellumshared.h"
#include "calldata/lookup/webjob.h"

#include <QTest>
#include <gtest/gtest.h>

namespace velorin::calldata::testing {

void WebServiceTest::SetUp()
{
    ControlTest::SetUp();
    db->exec(QStringLiteral("CREATE TABLE Weather (Location VARCHAR(10), Place VARCHAR(80), "
                            "IwinPlace VARCHAR(80), State VARCHAR(2), Country VARCHAR(60), "
                            "Stn_Lat DOUBLE, Stn_Lon DOUBLE, RBSN VARCHAR(1))"));
    db->exec(QStringLiteral(
        "CREATE TABLE zipcodes (zip INTEGER, latitude VARCHAR(12), longitude VARCHAR(12))"));
    db->addEntity(291, QStringLiteral("United States"), 37.6, -91.87);
    db->addEntity(223, QStringLiteral("England"), 51.5, 0.0);
    db->addLink(QStringLiteral("K"), 291);
    db->addLink(QStringLiteral("W"), 291);
    db->addLink(QStringLiteral("N"), 291);
    db->addLink(QStringLiteral("G"), 223);
    server = std::make_unique<ServiceServer>(tmp.makeFolder(QStringLiteral("server")));
    ASSERT_TRUE(server->started());
    control = makeControl();
    ServiceHosts hosts;
    for (QString *h : {&hosts.qrz, &hosts.qrzFiles, &hosts.site, &hosts.eqsl, &hosts.lotw,
                       &hosts.nwsXml, &hosts.noaa, &hosts.iwin, &hosts.wech})
        *h = server->base();
    hosts.eqslReplyDomain = QStringLiteral("eQSL.cc");
    // Hosts and timeouts are static settings, not this control's own, so they are set anew here
    // and a test that changed them leaves nothing to the next.
    PellumControl::setServiceHosts(hosts);
    PellumControl::setWebTimeouts(3000, 8000);
}

void WebServiceTest::TearDown()
{
    // The control goes first, while the server its requests may still be out to stands.
    control.reset();
    server.reset();
    ControlTest::TearDown();
}

QString WebServiceTest::readLog(const QString &name) const
{
    QFile f(velorinFolder() + QStringLiteral("/Logs/") + name);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

void WebServiceTest::lookUp(const QString &call, bool skipBiography)
{
    bool answered = false;
    control->LookupLater(call, skipBiography, [&answered] { answered = true; });
    EXPECT_TRUE(QTest::qWaitFor([&answered] { return answered; }, 20000)) << call.toStdString();
}

} // namespace velorin::calldata::testing
