/*
 * Reads the spot table for the spectrum window in two separate ways: the labels beside the
 * display, and the one spot offered by a search near a frequency. For labels, SpotLabelsOf works
 * out a frequency window, has ReadSpotsInRange fetch the rows in it and passes them on with a test
 * of their folders. For the offer, FindNearbySpot picks one row, which WhoIsHereQuestion and
 * WhoIsHereOffset turn into a text and a tuning step. Frequencies are in 10-Hz units, and nothing
 * is kept from one call to the next.
 */
#include "main/modes/analyzer/analyzerspots.h"

#include "main/spots/rules/spotfolders.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace velorin::modes::analyzer {

namespace {

// Searches of 2 kHz and 5 kHz either side, in 10-Hz units.
constexpr qint32 NearSearch = 200;
constexpr qint32 WideSearch = 500;

// A null column gives 0. A stored value above the signed 32-bit range wraps, so 4294967295 becomes
// -1.
qint32 ColourOf(const QVariant &v)
{
    return v.isNull() ? 0 : qint32(v.toLongLong());
}

} // namespace

bool ReadSpotsInRange(const QSqlDatabase &db, qint32 low, qint32 high, QList<SpectrumSpot> &spots,
                      QString *error)
{
    // Emptied before anything can fail, so a caller that ignores the result does not see rows of
    // an earlier read.
    spots.clear();
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // A spot whose hide mark was never written is shown, as in the spot list.
    if (!q.prepare(QStringLiteral(
            "SELECT frequency, dx, dxcc, webtime, note, foldername, forecolor, color FROM spots "
            "WHERE coalesce(hide, 0) = 0 AND frequency >= ? AND frequency <= ? ORDER BY id ASC"))) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    q.addBindValue(low);
    q.addBindValue(high);
    if (!q.exec()) {
        if (error)
            *error = q.lastError().text();
        return false;
    }
    while (q.next()) {
        SpectrumSpot s;
        s.frequency = q.value(0).toInt();
        s.dx = q.value(1).toString();
        s.dxcc = q.value(2).toString();
        s.webtime = q.value(3).toString();
        s.note = q.value(4).toString();
        s.folder = q.value(5).toString();
        s.foreColor = ColourOf(q.value(6));
        s.color = ColourOf(q.value(7));
        spots.append(s);
    }
    return true;
}

QList<SpotLabel> SpotLabelsOf(const QSqlDatabase &db, const QString &mode, bool reversed,
                              const RadioView &radio, double canvasHeightTwips, QString *error)
{
    const SpotWindow w = SpotQueryWindow(mode, radio);
    if (!w.drawn)
        return {};
    QList<SpectrumSpot> spots;
    if (!ReadSpotsInRange(db, w.low, w.high, spots, error))
        return {};
    // Each folder's place in the tree is looked up once a drawing.
    QHash<QString, bool> shown;
    // The cache lives for this call, so the next drawing asks about each folder afresh. A "no" is
    // kept as well as a "yes".
    auto folderShown = [&db, &shown](const QString &folder) {
        const auto known = shown.constFind(folder);
        if (known != shown.constEnd())
            return *known;
        const bool in =
            spots::IsUnderInboxFolder(db, folder) || spots::IsUnderBandEdgesFolder(db, folder);
        shown.insert(folder, in);
        return in;
    };
    return SpotLabels(spots, mode, reversed, w, radio.rttyOffset, canvasHeightTwips, folderShown);
}

std::optional<NearbySpot> FindNearbySpot(const QSqlDatabase &db, qint32 frequency)
{
    if (frequency <= 0)
        return std::nullopt;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(QStringLiteral("SELECT frequency, dx, webtime FROM spots WHERE frequency > ? "
                                  "AND frequency < ? ORDER BY id DESC LIMIT 1")))
        return std::nullopt;
    // The bounds are exclusive: at 1402500 the first pass takes 1402301 to 1402699, the second
    // 1402001 to 1402999. Within a pass the highest id wins, not the nearest spot.
    for (const qint32 reach : {NearSearch, WideSearch}) {
        q.addBindValue(frequency - reach);
        q.addBindValue(frequency + reach);
        if (!q.exec())
            return std::nullopt;
        if (q.next())
            return NearbySpot{q.value(0).toInt(), q.value(1).toString(), q.value(2).toString()};
        // Releases the finished result so that the same prepared statement can be bound and run
        // again with the wider bounds.
        q.finish();
    }
    return std::nullopt;
}

QString WhoIsHereQuestion(const NearbySpot &spot, qint32 frequency)
{
    // A spot at 1402550 asked about from 1402500 gives 500 and reads "up 500", in hertz. Equal
    // frequencies read "down 0".
    const qint64 diff = (qint64(spot.frequency) - frequency) * 10;
    return spot.dx.trimmed() + u' ' + (diff > 0 ? QStringLiteral("up") : QStringLiteral("down")) +
           u' ' + QString::number(qAbs(diff)) + QStringLiteral(" at ") + spot.webtime +
           QStringLiteral(" UTC\n\nTune there now?");
}

qint32 WhoIsHereOffset(const NearbySpot &spot, qint32 frequency)
{
    // The two tens cancel, so the result stays in 10-Hz units: 50 in the same case, positive for
    // upwards.
    return RoundHalfEven((double(spot.frequency) - frequency) * 10 / 10);
}

} // namespace velorin::modes::analyzer
