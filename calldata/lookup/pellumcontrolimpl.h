#pragma once

#include "calldata/entity/bandplantables.h"
#include "calldata/entity/privateconnection.h"
#include "calldata/entity/stationtables.h"
#include "calldata/lookup/callbookanswers.h"
#include "calldata/lookup/datafolders.h"
#include "calldata/lookup/fccdatabase.h"
#include "calldata/lookup/pellumcontrol.h"
#include "calldata/lookup/webjob.h"
#include "platform/httpclient.h"

#include <QTimer>
#include <deque>
#include <functional>

namespace velorin::calldata {

// What one control instance owns: its folders, table bindings, HTTP clients,
// flags and beacon timer.
struct PellumControl::Impl
{
    PellumFolders folders;
    BandPlanTables tables;
    StationTables stations;
    FccDatabase fcc;
    PrivateConnection lotw;

    WebRunner web;    // station site, weather, eQSL, file uploads
    WebRunner qrzWeb; // the QRZ XML data service
    // Once a traced callsign query has started the QRZ session trace, the
    // instance's later requests go there too.
    bool qrzSessionTrace = false;
    WebRunner lotwWeb; // the LoTW report download
    bool lookupRequestPending = false;

    bool WebStopped = false;
    bool LoTWCancelled = false;
    bool LocalFCCStatus = false;
    QString FCCDatabasePath;
    QString LoTWUsersPath;
    QString ActiveSource, RequestCall;
    bool StateTrace = false;
    QString QuickCheckedCall;
    // The tables' generation the calls checked last were answered from.
    quint64 answeredGeneration = 0;
    QString BioText;

    QTimer beaconTimer;
    int lastBaseSlot = 0;

    QString WeatherStationID, WeatherStationPlace, WeatherStationState, WeatherStationCountry;
    QString WeatherPage, WeatherPageLower;
    bool weatherQueryOut = false;
    // Queries asked for while one is out, taken in turn as each ends.
    std::deque<std::pair<QString, std::function<void(qint16 result)>>> weatherWaiting;
    // The last query failed and no getter has answered for it yet.
    bool weatherFailureUnread = false;
};

// Time limits of a request, from the shared settings.
platform::HttpClient::Options WebOptions();
// A GET on the runner's worker, asked again while the answer's body is
// empty, up to `attempts` times; `done` gets the last answer on the
// runner's thread.
void WebGetLater(WebRunner &web, const QString &url, int attempts,
                 std::function<void(const platform::HttpClient::Result &answer)> done);
// A fetch for a worker thread that gives up once `abort` is set.
FetchText TextFetcher(const std::atomic<bool> &abort, const platform::HttpClient::Options &options);

} // namespace velorin::calldata
