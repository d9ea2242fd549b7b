#pragma once

#include "main/core/hookmembers.h"
#include "main/website/instantpages.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace velorin::website {

// Where the call data comes from: the callsign control's per-call getters
// by name ("GetFullName", call), its data source, the DX news and the
// site's clip count. Each may be empty (the step is passed over).
struct CallDataSource
{
    std::function<QString(const char *getter, const QString &call)> get;
    std::function<QString()> dataSource;
    std::function<QString()> dxNews;
    // The same without waiting, preferred when set: `done` gets the answer
    // later.
    std::function<void(std::function<void(const QString &news)> done)> dxNewsLater;
    std::function<void(const QString &call, std::function<void(const QString &comments)> done)>
        spotCommentsLater;
    // Asks the weather of the call; `done` once the weather getters answer
    // for it. Unset: the getters are asked at once.
    std::function<void(const QString &call, std::function<void()> done)> weatherLater;
    std::function<void()> clearQuickCheckCall;
    std::function<qint32(const QString &call)> clipCount;
    // The status bar's third pane ("Map Key: *K").
    std::function<void(const QString &)> status;
    using Members =
        MemberList<&CallDataSource::get, &CallDataSource::dataSource, &CallDataSource::dxNews,
                   &CallDataSource::dxNewsLater, &CallDataSource::spotCommentsLater,
                   &CallDataSource::weatherLater, &CallDataSource::clearQuickCheckCall,
                   &CallDataSource::clipCount, &CallDataSource::status>;
    using Optional = MemberList<
        // The program fetches with dxNewsLater; tests answer at once.
        &CallDataSource::dxNews,
        // Set by the Instant Web Page as it builds its pages.
        &CallDataSource::status>;
};

struct GatherInputs
{
    bool liveActive = false, orlimbActive = false;
    bool contactEntryActive = false;
    QString focusCall;
    bool showBio = true, km = false;
    double utcOffsetHours = 0;
    QDateTime nowLocal;
    QString dataFolder;
    QString qrzAddress = QStringLiteral("https://www.qrz.com");
    qint32 frequencyStyle = 0;
};

// What GatherInstantWebData leaves to answers asked for later: the DX news
// (dx.txt was too old) and the spot comments.
struct LateCallData
{
    bool news = false;
    bool spotComments = false;
};

// Fills the record for the call, keeps dx.txt (one day) and writes
// iSpotComments.htm while the site service is on. For a call that is not
// the focus call the record keeps the call only, so no page shows the
// previous station's data.
LateCallData GatherInstantWebData(IwpCallData &d, const QString &call, const GatherInputs &in,
                                  const CallDataSource &src);

// A late DX news answer: kept in dx.txt, and its item of the call.
void KeepDxNews(IwpCallData &d, const QString &dataFolder, const QString &news);
// Late spot comments: the record's page and iSpotComments.htm.
void KeepSpotComments(IwpCallData &d, const QString &dataFolder, const QString &comments);

// The activity text from the site's last-seen seconds (UTC, 1970), the
// present local moment and the station's UTC offset.
QString ActivityFromLastSeen(const QString &lastSeen, const QDateTime &nowLocal,
                             double utcOffsetHours);

} // namespace velorin::website

namespace velorin::website {

// The weather of the call's nearest station, asked of the callsign
// control ("not connected" while offline); the values treated for the page.
WeatherValues FetchWeatherValues(const QString &call, bool km, bool offline,
                                 const CallDataSource &src);

// The World Factbook row of an entity abbreviation in WorldFacts.db; the
// table `Country` is made when the file has none.
FactbookRow LookUpFactbookRow(const QString &worldFactsPath, const QString &abbreviation);

// The operator's notes on a call from the logbook's table LogText (plain
// text); none when no row holds the call.
std::optional<QString> CallNotes(const QString &logbookPath, const QString &call);

} // namespace velorin::website
