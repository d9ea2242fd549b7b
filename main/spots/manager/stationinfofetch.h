#pragma once

#include "main/spots/manager/spotinfo.h"
#include "main/spots/manager/spotmanagerservices.h"

#include <QObject>
#include <QString>
#include <optional>

namespace velorin::spots::manager {

// The station page of the Spot Info panel, once all its parts are in.
struct StationInfo
{
    QString call;
    QString card;
    QString bio;
    QString comments;
    std::optional<QString> news; // the call's bulletin page, when the news has one
    ActivityRecords activity;
};

// Fetches a station's page without waiting: the site's comments on the
// call, the DX news (the cached copy while it is fresh) and the spot
// activity, each answered later. The pages are written to the html folder;
// a station asked for since wins. A page that cannot be written is left out
// (the panel shows the rest), or ends the fetch under the debug switch.
class StationInfoFetch : public QObject
{
    Q_OBJECT

public:
    StationInfoFetch(SpotManagerServices &services, QObject *parent);

    void fetch(const SpotInfoInput &in, const QString &htmlFolder);

signals:
    void fetched(const StationInfo &info);
    // With the debug switch on: "Number: " + the last stage reached + " " +
    // the failure; the panel keeps what it showed.
    void failed(const QString &text);

private:
    void withComments(SpotInfoInput in, int ask, const QString &htmlFolder);
    void withNews(const SpotInfoInput &in, const QString &news,
                  const std::optional<NewsCacheFailure> &newsFailure, int ask,
                  const QString &htmlFolder);

    SpotManagerServices &m_s;
    int m_asks = 0; // the station asked for last
};

} // namespace velorin::spots::manager
