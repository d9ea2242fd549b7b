#pragma once

#include "main/website/siteclient.h"
#include "testsupport/sitepeer.h"
#include "testsupport/tempfolder.h"

// What the site tests share: the loopback site peer, a folder of their own,
// how long they wait for an answer and the account they sign in with.
namespace velorin::website::sitetests {

using velorin::testing::SitePeer;
using velorin::testing::TempFolder;
using Reply = SitePeer::Reply;

inline constexpr int kWaitMs = 30000;

// The W1AW account at `host`, texts and files timed out alike.
inline SiteAccess W1awAccess(const QString &host, const QString &installationId, int timeoutMs)
{
    SiteAccess a;
    a.host = host;
    a.accountCall = QStringLiteral("W1AW");
    a.myCall = QStringLiteral("W1AW");
    a.installationId = installationId;
    a.textTimeoutMs = timeoutMs;
    a.fileTimeoutMs = timeoutMs;
    return a;
}

// The peer's FTPS account of the station's folder.
inline stationweb::SiteAccount PeerFtps(const SitePeer &site)
{
    return {site.ftpsHost(), QLatin1String(SitePeer::kUser), QLatin1String(SitePeer::kPassword)};
}

} // namespace velorin::website::sitetests
