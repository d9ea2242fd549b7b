#pragma once

#include "calldata/lookup/pellumcontrol.h"
#include "calldata/lookup/webjob.h"
#include "calldata/tests/serviceserver.h"
#include "testsupport/tempfolder.h"

#include <QFile>
#include <QJsonObject>
#include <memory>

namespace velorin::testing {

// A callbook on the web (QRZ's XML service, stood in for on 127.0.0.1) that
// knows K1AAA as Ann in Boston, MA; the callsign control asks it.
inline std::unique_ptr<calldata::testing::ServiceServer>
StartWebCallbook(const TempFolder &tmp, calldata::PellumControl &pellum)
{
    auto server = std::make_unique<calldata::testing::ServiceServer>(tmp.makeFolder("server"));
    if (!server->started())
        return server;
    calldata::ServiceHosts hosts;
    hosts.qrz = server->base();
    // The weather near a station is asked here too, never on the internet.
    for (QString *weather : {&hosts.nwsXml, &hosts.noaa, &hosts.iwin, &hosts.wech})
        *weather = server->base();
    calldata::PellumControl::setServiceHosts(hosts);
    pellum.SetCDSource(QStringLiteral("QRZ SUBSCRIPTION"));
    pellum.SetMyCall(QStringLiteral("N0CALL"));
    pellum.SetQRZPassword(QStringLiteral("pw"));
    server->route(QStringLiteral("/xml/"),
                  {QStringLiteral("<QRZDatabase><Session><Key>k1</Key></Session>"
                                  "</QRZDatabase>")});
    server->route(
        QStringLiteral("/xml/current/"),
        {QStringLiteral("<QRZDatabase><Callsign><call>K1AAA</call><fname>ANN</fname>"
                        "<name>FIRST</name><addr2>BOSTON</addr2><state>MA</state>"
                        "<country>United States</country></Callsign><Session><Key>k1</Key>"
                        "</Session></QRZDatabase>")});
    return server;
}

// A callsign control of its own data folder in `tmp` over the band plan at
// `bandPlan` (the one the build generates), so that it knows K1AAA is in the
// United States; give it a web callbook with StartWebCallbook.
inline std::unique_ptr<calldata::PellumControl> MakeBandPlanControl(const TempFolder &tmp,
                                                                    const QString &bandPlan)
{
    const QString databases = tmp.makeFolder(QStringLiteral("pellum/Quorvane/Velorin/Databases"));
    tmp.makeFolder(QStringLiteral("pellum/Quorvane/Velorin/Logs"));
    QFile::copy(bandPlan, databases + QStringLiteral("/BandPlan.db"));
    QFile::setPermissions(databases + QStringLiteral("/BandPlan.db"),
                          QFile::ReadOwner | QFile::WriteOwner);
    QFile lotwUsers(databases + QStringLiteral("/LoTWUsers.db")); // empty: no LoTW users
    lotwUsers.open(QIODevice::WriteOnly);
    lotwUsers.close();
    return std::make_unique<calldata::PellumControl>(calldata::PellumEnvironment{
        tmp.file(QStringLiteral("pellum")), tmp.file(QStringLiteral("program")), {}});
}

// The look-ups the web callbook has answered.
inline int CallbookQueries(const calldata::testing::ServiceServer &server)
{
    return int(server.requests(QStringLiteral("/xml/current/")).size());
}

// The biographies the web callbook was asked for (QRZ's "html" query).
inline int BiographyQueries(const calldata::testing::ServiceServer &server)
{
    int n = 0;
    for (const QJsonObject &r : server.requests(QStringLiteral("/xml/current/")))
        n += r.value(QStringLiteral("params")).toObject().contains(QStringLiteral("html"));
    return n;
}

} // namespace velorin::testing
