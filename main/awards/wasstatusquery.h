#pragma once

#include "main/awards/awardsql.h"
#include "main/logbook/awardmodegroups.h"

#include <QHash>
#include <QSqlQuery>
#include <QString>
#include <QStringList>
#include <memory>
#include <optional>

namespace velorin {
class DbConnection;
}

namespace velorin::awards {

// Status colours of the WAS status picture (r + 256 g + 65536 b), painted
// unmixed so a click can read them back.
constexpr int WasWhite = 0xFFFFFF;
constexpr int WasRed = 0x0000FF;   // worked
constexpr int WasBlue = 0xFF0000;  // QSL sent
constexpr int WasGreen = 0x00FF00; // confirmed
// A cell the award cannot hold: a fixed grey that is no status colour.
constexpr int WasNotApplicable = 200 + 200 * 256 + 200 * 65536;
constexpr int WasHeaderGrey = 224 + 224 * 256 + 224 * 65536;

// "W", "S", "C" for red, blue and green; empty for any other colour.
QString WasStatusLetter(int colour);
// The drill-down status of a picked pixel: 1 worked (red), 2 QSL sent
// (blue), 3 confirmed (green); 0 for white, greys, black and mixed colours.
int WasPixelStatus(int red, int green, int blue);

// The status queries of one redraw: the logbook opened once, each shape of
// query prepared once, every value bound. A mode key is "PHONE", "DIGITAL"
// (the award groups given), "PACKET", "SAT", "QRP" optionally followed by
// another key, or a mode name; a band is "160", "1.25", ".7" or empty.
class WasStatusQueries
{
public:
    WasStatusQueries(const QString &logbookPath, const QStringList &phoneModes,
                     const QStringList &digitalModes, const LogScope &scope);
    ~WasStatusQueries();
    WasStatusQueries(const WasStatusQueries &) = delete;
    WasStatusQueries &operator=(const WasStatusQueries &) = delete;

    // Green, blue, red or white for the state of entity `dxcc` (291, 6, 110;
    // for 6 and 110 the entity alone names the state). White without a
    // state, and white with a trace line when the logbook cannot answer.
    int colour(const QString &band, const QString &state, const QString &modeKey, int dxcc);

    // The last failure; empty while every query answered.
    QString lastError() const { return m_error; }

private:
    std::unique_ptr<DbConnection> m_db;
    AwardModeGroups m_groups;
    LogScope m_scope;
    QHash<QString, QSqlQuery> m_prepared;
    QString m_error;
};

// Gives every Alaska (6) and Hawaii (110) contact without a state "AK" or
// "HI", in every log, in one transaction. False with `error` on failure.
bool FillMissingWasStates(const QString &logbookPath, QString *error);

// The state the logbook already knows for a call: for 291 the first
// non-empty state of the call's contacts (all logs); for 6 and 110 the state
// of the entity's first contact. Nothing when none is logged or the logbook
// cannot be read.
std::optional<QString> LoggedWasState(const QString &logbookPath, const QString &call, int dxcc);

} // namespace velorin::awards
