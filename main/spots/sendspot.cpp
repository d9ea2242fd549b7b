/*
 * Sends one spot by the operator to the destinations chosen in a bit mask, and stores spots as
 * rows of the local list. SendSpot refreshes the UTC clock, builds an entry from the focus call or
 * the dialog, then tries the destinations in turn, the phone first and the local list last; one
 * that is skipped does not hold up the next. Everything finishes before it returns except the
 * station service's post, which waits in nested callbacks for two look-ups. The local row goes
 * through WriteSpotRow, which takes its values from the caller and fills in band, mode, entity and
 * dates itself.
 */
#include "main/spots/sendspot.h"

#include <QScopedValueRollback>

#include "calldata/lookup/pellumcontrol.h"
#include "main/core/globals.h"
#include "main/core/textencoders.h"
#include "main/core/timezones.h"
#include "main/core/tracelog.h"
#include "main/logbook/dbconnection.h"
#include "main/spots/dupekey.h"
#include "main/spots/spotfields.h"
#include "main/spots/spotlookups.h"
#include "main/spots/spotstore.h"
#include "main/spots/spotxml.h"
#include "main/spots/webspots.h"
#include "netservers/common/clusterlines.h"

#include <QDateTime>
#include <QPointer>
#include <QSqlError>
#include <QSqlQuery>
#include <cmath>

namespace velorin::spots {

namespace {

// The mode a stored spot carries: the one its note names, else the band
// plan's for its frequency.
QString SpotRowMode(const QString &note, RadioFrequency frequency, const BandPlanIndex *plan)
{
    const QString mode = ModeFromNote(note);
    if (!mode.isEmpty())
        return mode;
    // Without a band plan the row still gets a mode text, "UNK", so callers need not test for an
    // empty one.
    return plan ? LookupBandPlan(*plan, frequency) : QStringLiteral("UNK");
}

// The stored frequency is read from the entry's text, while the duplicate key takes the radio's
// own, so the two differ when the dialog names a frequency the radio is not on. WriteSpotRow
// answers 0 for success, turned into true here.
bool WriteLocalSpot(const Globals &g, const OwnSpotEntry &entry, const QString &hhmm,
                    const QDate &utcDate, SendSpotServices &services)
{
    SpotRowValues v;
    v.dx = entry.call.toUpper();
    v.frequency = OwnSpotFrequency(entry.frequencyText);
    v.keyFrequency = g.Rig().lFrequency;
    v.from = g.MyCall;
    v.note = entry.note;
    v.source = QStringLiteral("L");
    return WriteSpotRow(g, v, hhmm, utcDate, services) == 0;
}

} // namespace

// Opens a connection of its own for each row and gives up before any look-up when that fails. The
// caller passes time and date together, so that webdate, longdate, longtime and dow describe the
// same UTC day; only datehere is taken from the local clock.
qint32 WriteSpotRow(const Globals &g, const SpotRowValues &v, const QString &hhmm,
                    const QDate &utcDate, SendSpotServices &services)
{
    DbConnection c(services.spotListPath());
    if (!c.isOpen()) {
        TraceAlways(QStringLiteral("Local spot not stored: ") + c.errorText());
        return 1;
    }
    const QString dxu = v.dx.toUpper();
    const RadioFrequency frequency = v.frequency;
    const QString mode = SpotRowMode(v.note, frequency, services.bandPlan());
    SpotLookups::Entity entity;
    QString spotterContinent;
    QString wpx;
    // With no look-ups the entity keeps its default values and the prefix and spotter continent
    // stay empty; the row is stored all the same.
    if (SpotLookups *lookups = services.lookups()) {
        lookups->beginBatch();
        entity = lookups->entity(dxu);
        // The station for its own spots; an outside program's names its own.
        spotterContinent = lookups->continent(v.from);
        wpx = lookups->wpxPrefix(dxu);
    }
    // A time that cannot be read counts as 00:00 in longtime, while webtime keeps the text as it
    // came.
    const HourMinute hm = ReadTimeText(hhmm).value_or(HourMinute{});
    const SpotColumn fields[] = {
        {"dx", v.dx},
        {"frequency", frequency},
        {"mode", mode},
        {"freqstr", FormatFrequency(frequency, g.FrequencyFormat)},
        {"band", BandNumber(frequency)},
        {"dxcc", entity.country},
        {"dxccnumber", entity.dxccNumber},
        {"source", v.source},
        {"from", v.from},
        {"webtime", hhmm},
        {"webdate", LocalSpotDate(utcDate.day(), utcDate.month())},
        {"datehere", QDateTime::currentDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"))},
        {"longdate", LongDate(utcDate)},
        {"longtime", LongTime(utcDate, hm)},
        {"dow", WeekdayName(utcDate, false)},
        {"note", v.note},
        {"priority", v.priority},
        {"continent", entity.continent},
        {"latitude", entity.latitude},
        {"longitude", entity.longitude},
        {"zone", entity.cqZone},
        {"prefix", wpx},
        {"spottercont", spotterContinent},
        {"dxdistance", 0},
        {"index", SpotRowDupeKey(dxu, v.keyFrequency, v.from, v.note, hhmm, v.source)},
        {"foldername", QStringLiteral("Inbox")},
        {"tested", 0},
        {"keep", 0},
    };
    QString error;
    if (!InsertSpotRow(c.db(), fields, &error)) {
        TraceAlways(QStringLiteral("Local spot not stored: ") + error);
        return 1;
    }
    return 0;
}

OwnSpotEntry OwnSpotEntry::fromDialog(const QString &call, const QString &frequencyText,
                                      const QString &note, const QString &mode,
                                      const QString &longComment, const QString &myCall)
{
    OwnSpotEntry e;
    e.call = call.trimmed();
    e.frequencyText = frequencyText.trimmed();
    e.note = note.trimmed();
    e.mode = mode.trimmed();
    e.longComment = longComment;
    e.packetLine = netservers::OutgoingSpotLine(call, frequencyText, note);
    e.telnetLine = e.packetLine;
    // The query is built from the trimmed values, and the note is URL encoded so that blanks or
    // "&" in it cannot break the query apart.
    e.webClusterQuery =
        netservers::WebSpotQuery(myCall, e.call, e.frequencyText, UrlEncode(e.note));
    return e;
}

RadioFrequency OwnSpotFrequency(const QString &frequencyText)
{
    const QString text = frequencyText.trimmed();
    const double value = netservers::LeadingNumber(text);
    // Both forms end in 10 Hz units: "14025.5" is 14025.5 * 100 = 1402550, and "140255" is 140255
    // * 10 = 1402550. The point alone decides, so a kHz figure typed without one is read as 100 Hz
    // units.
    const double units = text.contains(QLatin1Char('.')) ? value * 100.0 : value * 10.0;
    // Tested before rounding, because a value outside the integer's range has no defined result
    // there. The finite test also stops a NaN, which would pass both comparisons. Refused values
    // give 0.
    if (!std::isfinite(units) || units < 0 || units > 2147483647.0)
        return 0;
    // Rounded rather than cut, as a product such as 14025.29 * 100 may land a hair below the whole
    // number and would lose one unit.
    return RadioFrequency(std::llround(units));
}

QString OwnSpotPhoneText(const OwnSpotEntry &entry, const QString &hhmm, const QString &myCall,
                         const BandPlanIndex *plan)
{
    // The phone wants Hz, so 1402550 goes out as 14025500. The value is widened to 64 bits before
    // the multiplication, since ten times a large one does not fit in 32.
    const RadioFrequency frequency = OwnSpotFrequency(entry.frequencyText);
    const QString note = entry.note.isEmpty() ? QStringLiteral(" ") : XmlNoteText(entry.note);
    const QString dxu = entry.call.toUpper();
    // No rule fired: plain colours, one alert, the station as its spotter.
    const QStringList fields = {dxu,
                                QString::number(qint64(frequency) * 10),
                                SpotRowMode(entry.note, frequency, plan),
                                hhmm,
                                note,
                                QString(),
                                QStringLiteral("0"),
                                QStringLiteral("16777215"),
                                QStringLiteral("1"),
                                QString(),
                                myCall,
                                dxu};
    // Joining puts a bar only between the twelve fields; the added one closes the last.
    return fields.join(QLatin1Char('|')) + QLatin1Char('|');
}

QString OwnSpotAnnouncement(const OwnSpotEntry &entry, const QString &hhmm, const QString &myCall)
{
    return QStringLiteral("DX Spot ") + entry.call + QStringLiteral(" on ") + entry.frequencyText +
           QStringLiteral(" at ") + hhmm + QStringLiteral("UTC from ") + myCall +
           QStringLiteral(". Note: ") + entry.note;
}

// Answers nothing in three cases: LogFromRadio is off, the dialog is cancelled, or the call is
// blank. Otherwise the entry comes back even if no destination took it, so a result is no proof of
// delivery.
std::optional<OwnSpotEntry> SendSpot(Globals &g, bool automatic, qint32 frequency100Hz,
                                     const std::shared_ptr<SendSpotServices> &shared,
                                     std::optional<qint16> destinations)
{
    Q_ASSERT(shared);
    SendSpotServices &services = *shared;
    if (!g.LogFromRadio)
        return std::nullopt;
    // Must run before the Utc fields of the globals are read, here for the time and further down
    // for the date.
    UpdateUtcTime(g);
    // The number has lost its leading zeros: 930 becomes "0000930", whose last four characters are
    // "0930".
    const QString hhmm = (QStringLiteral("0000") + QString::number(g.UtcTimeNumber)).right(4);
    // A window that sends through its own destination sets it for this call
    // only: the dialog names it and offers what it takes.
    const QScopedValueRollback<qint16> named(g.SpotDestination,
                                             destinations.value_or(g.SpotDestination));
    // Copied after the override above and before the dialog opens, so a change to the global while
    // the dialog is up does not alter this send.
    const qint16 destination = g.SpotDestination;
    OwnSpotEntry entry;
    if (automatic) {
        // The focus call kept while no contact is entered, not one waiting for the log window.
        entry.call = g.focus().call();
        // The radio's frequency is in 10 Hz units and the text needs 100 Hz units: 1402557 becomes
        // "140255", which OwnSpotFrequency later reads as 1402550. The last digit is dropped.
        const qint32 f = frequency100Hz > 0 ? frequency100Hz : g.Rig().lFrequency / 10;
        entry.frequencyText = QString::number(f);
        // The first character of the setting is not part of the note; what follows it is. A
        // setting of one character or none gives the standard text.
        entry.note = g.LogAddLocalSpot.size() > 1 ? g.LogAddLocalSpot.mid(1)
                                                  : QStringLiteral("Worked and logged");
    } else {
        const auto chosen = services.dialog();
        if (!chosen)
            return std::nullopt;
        entry = *chosen;
    }
    if (entry.call.trimmed().isEmpty())
        return std::nullopt;
    // Bits combine freely: 40 is ToLocalList (8) plus ToTelnet (32). The connection is asked about
    // anew for each destination that needs it, and only once its bit is found set.
    auto on = [destination](SpotDestinationBit bit) { return (destination & bit) != 0; };
    auto active = [&services] { return services.activeConnection(); };
    const QString announcement = OwnSpotAnnouncement(entry, hhmm, g.MyCall);

    if (on(ToPhone))
        services.pushSpotToPhone(OwnSpotPhoneText(entry, hhmm, g.MyCall, services.bandPlan()));
    if (on(ToEmail) && active())
        services.sendAlertMail(announcement);
    // Automatic mode fills in no packet line, telnet line or web query, so the empty tests here
    // and below leave those three destinations out for it.
    if (on(ToPacket) && g.Cluster->packetNodeConnected() && !entry.packetLine.isEmpty())
        services.sendTextToTnc(entry.packetLine + QChar(10) + QChar(13));
    if (on(ToTelnet) && g.Cluster->telnetConnected() && !entry.telnetLine.isEmpty())
        services.telnetSend(entry.telnetLine);
    if (on(ToWebCluster) && !entry.webClusterQuery.isEmpty() && active())
        services.postMessage(g.WebClusterSendSpot, entry.webClusterQuery);
    const QDate utcDate(g.UtcYear, g.UtcMonth, g.UtcDay);
    const QString webdate = LocalSpotDate(g.UtcDay, g.UtcMonth);
    calldata::PellumControl *control = services.pellum();
    if (on(ToStationService) && control && active()) {
        const QString band = BandFromFrequency(OwnSpotFrequency(entry.frequencyText)).band;
        // The spot goes once the callbook and then the weather near the
        // station have answered for the call; nothing waits for either on
        // the web meanwhile.
        QPointer<calldata::PellumControl> pellum(control);
        const QString site = QStringLiteral("https://") + g.StationSiteHost +
                             QStringLiteral("/programs/spot_in.php?spot=");
        const QString dxu = entry.call.toUpper();
        // The callback may run after SendSpot has returned, so it holds copies of the entry and
        // texts, and the shared pointer keeps the services alive. The globals are held by
        // reference and must outlive the look-up.
        control->LookupLater(
            dxu, true, [pellum, &g, dxu, entry, band, hhmm, webdate, site, post = shared] {
                // The pointer turns null when the control is destroyed, in which case the spot is
                // dropped. The inner callback tests again, as the control can go away during the
                // second wait too.
                if (!pellum)
                    return;
                // The callbook's values now: another window's lookup while
                // the weather is asked replaces the control's record.
                SpotXmlValues values = CollectSpotXmlValues(entry, band, hhmm, webdate, g, *pellum);
                pellum->SetWeatherSourceSite(g.WeatherSource);
                // The lambda is mutable because it writes the temperature into its own copy of the
                // values. The answer code is not looked at, so the spot is posted whatever the
                // weather query reports.
                pellum->GetWeatherLater(dxu, [pellum, dxu, values, site, post](qint16) mutable {
                    if (!pellum)
                        return;
                    values.dxtemp = pellum->GetTemperature(dxu);
                    post->postMessage(site + EncodeSpotXml(SpotXml(values)), QString());
                });
            });
    }
    if (on(ToLocalList)) {
        // The row has to be written first: the rules, run last, go over the new row.
        WriteLocalSpot(g, entry, hhmm, utcDate, services);
        g.SpotList->tell(SpotListState::SpectrumSpots | SpotListState::SpotsAddedElsewhere |
                         SpotListState::BandSpotterSpots);
        services.setFocusCall(entry.call.toUpper());
        services.applyRules();
    }
    return entry;
}

} // namespace velorin::spots
