#pragma once

#include "main/core/radiofrequency.h"

#include <QColor>
#include <QDateTime>
#include <QList>
#include <QString>
#include <array>
#include <functional>
#include <optional>

namespace velorin::spots::manager {

// What the Spot Info panel shows of one station. Texts from the callbook and
// the spot are plain text: the pages escape them.
struct SpotInfoInput
{
    QString call;
    QString spotLine;  // "dx freq tnx from note"; empty for a looked-up call
    QString rule;      // the rule behind the spot's colours
    QString qsoStatus; // worked on this band and mode, or not
    QString fullName, street, city, state, country;
    QString comments; // the station service's spot comments (its own markup)
    QString photo;    // address of the station's photo
    QString biography;
    bool showBio = true;
    // The debug switch: the first failure ends the fetch with its stage.
    bool stopAtFailure = false;
};

// The information block of the panel.
QString InfoBlockHtml(const SpotInfoInput &in);
// The biography page (wb3.htm).
QString BiographyPage(const SpotInfoInput &in);
// The spot comments page (wb.htm); larger fonts of the service shrink.
QString CommentsPage(const QString &comments);

// The bulletin of a "||"-separated news text that names the call; nothing
// when the call as given does not stand in the news in capitals.
std::optional<QString> BulletinFor(const QString &news, const QString &call);
QString BulletinPage(const QString &call, const QString &bulletin);

// A step of the news cache that failed: the stage reached (222 reading a
// fresh cache; 224, 225 opening and writing an old one; 227, 228 a new
// one) and what went wrong.
struct NewsCacheFailure
{
    int stage = 0;
    QString text;
};

// The DX news from the cache file, fetched again when the cache is missing or
// more than a day old. A failed fetch (nothing answered) keeps the cache as
// it was, so its bulletins stay shown. A cache that cannot be read or
// written gives what was fetched (or nothing) and, given `failure`, says so.
QString LoadDXNews(const QString &cachePath, const QDateTime &now,
                   const std::function<std::optional<QString>()> &fetch,
                   std::optional<NewsCacheFailure> *failure = nullptr);

// The activity records of the station service's answer: band, mode, seconds
// since 1970, in the service's order.
QList<std::array<QString, 3>> ParseSpotActivity(const QString &answer);
// "n spots since mm/dd/yyyy".
QString ActivityLabel(const QList<std::array<QString, 3>> &records);

// The Spot Info panel's band activity graph: 26 bars (CW, Dig, Voice per
// band from 160 to 10 m; 30 m has no voice bar), 10 per record, full at 100.
using ActivityRecords = QList<std::array<QString, 3>>;
std::array<int, 26> BandBarValues(const ActivityRecords &records);
// The calendar colour of a day by its records (inside the day, the first
// instant not counted); invalid when none.
QColor DayColour(const ActivityRecords &records, const QDate &day);
// The calendar's tip for a day: "(3) 20 CW; 40 RTTY".
QString DayTooltip(const ActivityRecords &records, const QDate &day);

// The spot line of the grid's row: entities decoded, then angle brackets
// escaped again, so a tag in a note stays text.
QString SpotInfoLine(const QString &dx, const QString &frequency, const QString &from,
                     const QString &note);

// The rule whose colours the spot carries, from table response.
QString RuleNameForColours(const QString &spotListPath, qint64 color, qint64 foreColor);
// Which matching contact the worked status names: the panel reads the
// log from its start, the grid's tip from its end.
enum class LogMatch { First, Last };
// The log's band name of a spot: the spot list keeps whole metres (1.25 m
// and 70 cm are both 1), so the band comes from the spot's frequency; its
// number with "M" when the frequency names none.
QString SpotLogBand(int band, RadioFrequency frequency);
// Whether the call was worked on the log band and the spot's mode, as the
// tip and the panel say it.
QString WorkedStatusText(const QString &logbookPath, const QString &dx, const QString &logBand,
                         const QString &mode, LogMatch which);

} // namespace velorin::spots::manager
