#pragma once

#include "main/website/instantpages.h"

#include <QDateTime>
#include <QString>
#include <functional>

namespace velorin::website {

// Which answers a call data source gives later, through its *Later calls,
// rather than at once.
struct LateAnswers
{
    bool news = false;
    bool spotComments = false;
    bool weather = false;
};

// Where the call data comes from: the callsign control's per-call getters
// by name ("GetFullName", call), its data source, the DX news and the
// site's clip count.
class CallDataSource
{
public:
    virtual ~CallDataSource() = default;
    virtual QString get(const char *getter, const QString &call) const = 0;
    virtual QString dataSource() const = 0;
    // The DX news at once, where it does not come later.
    virtual QString dxNews() const = 0;
    virtual LateAnswers answersLater() const = 0;
    // `done` gets the answer later.
    virtual void dxNewsLater(std::function<void(const QString &news)> done) const = 0;
    virtual void spotCommentsLater(const QString &call,
                                   std::function<void(const QString &comments)> done) const = 0;
    // Asks the weather of the call; `done` once the weather getters answer
    // for it.
    virtual void weatherLater(const QString &call, std::function<void()> done) const = 0;
    virtual void clearQuickCheckCall() const = 0;
    virtual qint32 clipCount(const QString &call) const = 0;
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
// (dx.txt was too old) and the spot comments; and the status bar's third
// pane ("Map Key: *K", empty for a call that is not the focus call).
struct LateCallData
{
    bool news = false;
    bool spotComments = false;
    QString mapKey;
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
