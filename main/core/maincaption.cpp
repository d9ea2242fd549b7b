/*
 * Builds the window title from the logbook path, log name, focus call and entity, and refreshes
 * the focus call's bearing on the same pass. UpdateMainCaption asks the lookup for the country,
 * hands the text work to MainCaptionText, then stores the heading in the globals; the caption is
 * returned for the caller to show.
 */
#include "main/core/maincaption.h"

#include "main/core/globals.h"
#include "main/core/tracelog.h"

#include <QRegularExpression>
#include <cmath>

namespace velorin {

QString MainCaptionText(const QString &logbookPath, const QString &logName,
                        const QString &focusCall, const QString &entity)
{
    // Either slash ends the folder part. With no separator lastIndexOf gives -1, so mid(0) keeps
    // the whole text.
    QString file =
        logbookPath.mid(logbookPath.lastIndexOf(QRegularExpression(QStringLiteral("[/\\\\]"))) + 1);
    const qsizetype dot = file.indexOf(QLatin1Char('.'));
    // Cuts at the first dot: "my.log.db" shows as "MY", and a name without a dot shows as nothing.
    file = dot < 0 ? QString() : file.left(dot).toUpper();
    QString shown = entity;
    if (shown.contains(QLatin1String("US: ")) || shown.contains(QLatin1String("United States")))
        shown = QStringLiteral("US");
    // The blanks stand also without a call or an entity: the title keeps one form.
    return QStringLiteral("Velorin (") + file + QStringLiteral(": ") + logName +
           QStringLiteral(") ") + focusCall + QLatin1Char(' ') + shown;
}

QString UpdateMainCaption(Globals &g, const QString &logbookPath, const QString &logName,
                          double myLatitude, double myLongitude, CaptionLookup *lookup)
{
    DebugTrace(QStringLiteral("UpdateMainCaption enter"));
    DebugTrace(QStringLiteral("DX Call: ") + g.focus().call());
    QString entity;
    if (lookup) {
        if (const auto country = lookup->country(g.focus().call()))
            entity = *country;
        else
            DebugTrace(QStringLiteral("Error: the callsign control did not place ") +
                       g.focus().call());
    }
    const QString caption = MainCaptionText(logbookPath, logName, g.focus().call(), entity);
    DebugTrace(QStringLiteral("Caption: ") + caption);

    if (lookup) {
        const double lat = lookup->latitude(g.focus().call());
        const double lon = lookup->longitude(g.focus().call());
        // Whole degrees, cut towards zero: 47.9 is kept as 47.
        const double heading = std::trunc(lookup->bearing(myLatitude, myLongitude, lat, lon));
        g.focus().setBearing(heading);
        DebugTrace(QStringLiteral("Bearing: ") + QString::number(heading));
    }
    return caption;
}

} // namespace velorin
