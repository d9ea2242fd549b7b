#pragma once

#include "calldata/lookup/pellumcontrol.h"
#include "calldata/lookup/webjob.h"
#include "calldata/tests/serviceserver.h"
#include "testsupport/tempfolder.h"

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

// The look-ups the web callbook has answered.
inline int CallbookQueries(const calldata::testing::ServiceServer &server)
{
    return int(server.requests(QStringLiteral("/xml/current/")).size());
}

} // namespace velorin::testing
