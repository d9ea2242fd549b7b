/*
 * Appends each chunk, without its carriage returns, to a buffer that outlives the call, then takes
 * every finished line out of it. Spot lines and successfully rewritten listings go into the
 * returned batch, and other lines are discarded. The unfinished tail stays behind for the next
 * call.
 */
#include "netservers/nimbrel/telnetspotbatcher.h"

#include "netservers/common/clusterlines.h"

namespace velorin::netservers {

TelnetSpotBatcher::Batch TelnetSpotBatcher::add(const QString &chunk)
{
    Batch batch;
    m_buffer.reserve(m_buffer.size() + chunk.size());
    // Carriage returns go; the text between them is taken a run at a time.
    const QChar *at = chunk.constData();
    const QChar *const end = at + chunk.size();
    while (at < end) {
        const QChar *run = at;
        while (run < end && *run != QLatin1Char('\r'))
            ++run;
        m_buffer.append(at, run - at);
        at = run + 1;
    }
    batch.spots.reserve(m_buffer.size() + m_buffer.size() / 32);

    qsizetype start = 0;
    for (;;) {
        const qsizetype lf = m_buffer.indexOf(QLatin1Char('\n'), start);
        if (lf < 0)
            break;
        batch.endedLine = true;
        // The view points into m_buffer, so the buffer must not change until the loop is over;
        // finished lines are removed in one go afterwards.
        const QStringView view = QStringView(m_buffer).mid(start, lf - start);
        start = lf + 1;
        if (view.startsWith(QLatin1String("DX de"))) {
            // Only a line with a bell character pays for a copy.
            if (!view.contains(QChar(7))) {
                batch.spots += view;
                batch.spots += kCrLf;
            } else if (QString line = view.toString().remove(QChar(7)); !line.isEmpty()) {
                batch.spots += line + kCrLf;
            }
        } else if (view.size() < 69) {
            continue; // too short to hold a listing's spotter
        } else if (const auto rewritten = RewriteListingForTelnet(view.toString());
                   rewritten && rewritten->size() > 4) {
            batch.spots += *rewritten + kCrLf;
        }
    }
    if (start > 0)
        m_buffer.remove(0, start);
    // Only the unfinished tail is measured here, so a large chunk of short lines passes.
    if (m_buffer.size() > m_limit) {
        m_buffer.clear();
        batch.droppedLongLine = true;
    }
    return batch;
}

} // namespace velorin::netservers
