#pragma once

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
    std::function<void()> clearQuickCheckCall;
    std::function<qint32(const QString &call)> clipCount;
    // The status bar's third pane ("Map Key: *K").
    std::function<void(const QString &)> status;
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

// Fills the record for the call, keeps dx.txt (one day) and writes
// iSpotComments.htm while the site service is on. For a call that is not
// the focus call the record keeps the call only, so no page shows the
// previous station's data.
void GatherInstantWebData(IwpCallData &d, const QString &call, const GatherInputs &in,
                          const CallDataSource &src);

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
