/*
 * Turns a Quick Log entry, the radio's state and the context the caller has resolved into one
 * MainLog row. QuickLogUncutColumns belongs with it: its names must stay the same as the row's
 * keys, or the insert would cut those texts.
 */
#include "main/logcompanions/quicklog/quicklogrow.h"

#include "main/core/conversions.h"
#include "main/core/globals.h"
#include "main/logbook/mainlogdates.h"
#include "main/logwindow/entryrules.h"

namespace velorin::quicklog {

ContactRow QuickLogRow(const Globals &g, const QuickLogEntry &e, const QuickLogRowContext &c)
{
    const RadioFrequency rx = g.Rig().lFrequency;
    // Without split the contact transmits where it receives, so the stale split frequency is not
    // read.
    const RadioFrequency tx = g.Rig().bSplitOn ? g.Rig().lSplitFrequency : rx;
    // The country is kept up to its first colon. A zone such as "14-15" becomes "See Grid" when
    // the column's size is below its five characters.
    ContactRow row{
        {QStringLiteral("call"), e.call},
        {QStringLiteral("mode"), e.mode},
        {QStringLiteral("band"), e.band},
        {QStringLiteral("log_name"), g.Log.logName()},
        {QStringLiteral("beam_heading"), double(c.bearing)},
        {QStringLiteral("event"), 1},
        {QStringLiteral("rx_frequency"), rx},
        {QStringLiteral("tx_frequency"), tx},
        {QStringLiteral("his_rst"), e.hisRst},
        {QStringLiteral("my_rst"), e.myRst},
        {QStringLiteral("time_start"), MainLogDateTimeText(e.startUtc)},
        {QStringLiteral("country"), c.entity.country.section(QLatin1Char(':'), 0, 0)},
        {QStringLiteral("continent"), c.entity.continent},
        {QStringLiteral("dxcc"), c.entity.dxcc},
        {QStringLiteral("cqzone"), ZoneOrSeeGrid(c.entity.cqZone, c.cqZoneSize)},
        {QStringLiteral("ituzone"), ZoneOrSeeGrid(c.entity.ituZone, c.ituZoneSize)},
        {QStringLiteral("wpx_prefix"), c.entity.wpxPrefix},
        {QStringLiteral("my_call"), g.MyCall},
        {QStringLiteral("qsl_sent"), g.Log.qslSent()},
        {QStringLiteral("qsl_received"), g.Log.qslReceived()},
    };
    // Returning here leaves the callbook columns out of the row altogether instead of adding them
    // empty.
    if (!c.callbook)
        return row;
    // "not found" answers were already taken as no answer.
    const CallbookRecord &b = *c.callbook;
    const QString name = g.LogLookupFullName ? b.fullName : b.firstName;
    row.append({QStringLiteral("his_name"), ToProperCase(name)});
    // City " SPRINGFIELD " becomes "Springfield" before the QTH is composed with the state and the
    // country.
    row.append({QStringLiteral("qth"),
                ComposeQth(ToProperCase(b.city.trimmed()), b.state, c.prefixCountry)});
    row.append({QStringLiteral("qsl_address"), b.postalQth});
    row.append({QStringLiteral("his_url"), b.url});
    row.append({QStringLiteral("his_email"), b.email});
    row.append({QStringLiteral("state"), b.state.trimmed()});
    row.append({QStringLiteral("qsl_manager"), b.qslManager.trimmed()});
    return row;
}

// The zones are listed because ZoneOrSeeGrid has already settled their text: "See Grid" is itself
// longer than a column that was too short for "14-15".
QStringList QuickLogUncutColumns()
{
    // Reports and the style's QSL defaults are stored as typed or set.
    return {QStringLiteral("cqzone"), QStringLiteral("ituzone"),  QStringLiteral("his_rst"),
            QStringLiteral("my_rst"), QStringLiteral("qsl_sent"), QStringLiteral("qsl_received")};
}

} // namespace velorin::quicklog
