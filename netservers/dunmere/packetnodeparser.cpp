/*
 * Turns the chunks a packet node sends into events. Each chunk is cleaned and reported raw, then
 * either added to the hold buffer or cut at CR into lines that are classified one by one. An
 * unfinished line stays in the line buffer until a later chunk ends it, so chunks must be fed in
 * the order received. Releasing a hold runs the kept text through the same path, continuing
 * whatever partial line was there before the hold.
 */
#include "netservers/dunmere/packetnodeparser.h"

#include "netservers/common/clusterlines.h"

#include <algorithm>
#include <utility>

namespace velorin::netservers {

namespace {

bool Kept(char16_t code)
{
    return code > 15 || code == 10 || code == 13;
}

// Appends the characters of [from, to) without line feeds, run by run.
void AppendWithoutLineFeeds(QString &to, const QChar *from, const QChar *end)
{
    // The test is "<" because the last run ends at the end itself, which leaves the start one past
    // it.
    while (from < end) {
        const QChar *run = from;
        while (run < end && *run != QLatin1Char('\n'))
            ++run;
        to.append(from, run - from);
        from = run + 1;
    }
}

} // namespace

QString PacketNodeParser::cleaned(const QString &text)
{
    const QChar *begin = text.constData();
    const QChar *end = begin + text.size();
    const QChar *first = std::find_if(begin, end, [](QChar c) { return !Kept(c.unicode()); });
    if (first == end)
        return text; // the usual case: nothing to drop, nothing copied
    // The clean front part is copied in one piece; only the rest is tested character by character,
    // so "ab", code 7, "c" gives "abc".
    QString out(begin, first - begin);
    out.reserve(text.size());
    for (const QChar *c = first; c < end; ++c)
        if (Kept(c->unicode()))
            out.append(*c);
    return out;
}

QVector<NodeEvent> PacketNodeParser::hold(bool stopData)
{
    m_hold = stopData;
    if (stopData)
        return {};
    // The flag is already cleared here; were it still set, parse() would return before reaching
    // the held text. Even with nothing held, the result carries one empty RawData event.
    return parse(QString(), true);
}

QVector<NodeEvent> PacketNodeParser::parse(const QString &text, bool replay)
{
    QVector<NodeEvent> events;
    const QString clean = cleaned(text);
    events.append({NodeEvent::Kind::RawData, clean});
    if (m_hold) {
        m_holdBuffer += clean;
        if (m_holdBuffer.size() > kHoldLimit) {
            // The oldest text goes first: with the buffer full, a chunk of 100 characters pushes
            // out the first 100 and adds 100 to the dropped count.
            const qsizetype excess = m_holdBuffer.size() - kHoldLimit;
            m_holdBuffer.remove(0, excess);
            m_dropped += excess;
        }
        return events;
    }
    QString work;
    if (replay) {
        work = m_holdBuffer;
        m_holdBuffer.clear();
    } else {
        work = clean;
    }
    const QChar *from = work.constData();
    const QChar *end = from + work.size();
    // With "ab", CR, LF, "cd" the first pass completes the line "ab" plus CR LF; the LF after the
    // CR is skipped with the rest, and "cd" waits in the line buffer.
    for (const QChar *cr; (cr = std::find(from, end, QLatin1Char('\r'))) != end; from = cr + 1) {
        AppendWithoutLineFeeds(m_lineBuffer, from, cr);
        m_lineBuffer += kCrLf;
        classify(std::exchange(m_lineBuffer, QString()), events);
    }
    AppendWithoutLineFeeds(m_lineBuffer, from, end);
    // The limit applies to the unfinished remainder, which is dropped whole and counted; the text
    // that follows then starts a new line.
    if (m_lineBuffer.size() > kLineLimit) {
        m_dropped += m_lineBuffer.size();
        m_lineBuffer.clear();
    }
    return events;
}

void PacketNodeParser::classify(const QString &line, QVector<NodeEvent> &events)
{
    // A spot line first: its comment may say anything ("DISCONN", "WWV de ",
    // the own call followed by " de ").
    if (IsClusterSpotLine(line)) {
        // A repeat of the last spot is not reported, but it still returns, so its comment is not
        // taken for another kind of line.
        if (line != m_lastDx) {
            events.append({NodeEvent::Kind::Spot, line});
            m_lastDx = line;
        }
        return;
    }
    if (IsDisconnectMessage(line)) {
        events.append({NodeEvent::Kind::Disconnected, QString()});
        return;
    }
    // With an empty call the search text would be just " de ", which many ordinary lines contain.
    if (!m_myCall.isEmpty() && line.contains(m_myCall + QLatin1String(" de "))) {
        if (ClassifyPrivateNote(line, m_myCall) == PrivateNoteKind::Note)
            events.append({NodeEvent::Kind::PrivateNote, line});
        return;
    }
    if (IsWwvReport(line) && line != m_lastWwv) {
        events.append({NodeEvent::Kind::WwvReport, line});
        m_lastWwv = line;
        return;
    }
    if (const auto connected = ConnectedToNodeText(line)) {
        events.append({NodeEvent::Kind::ConnectedToNode, *connected});
        return;
    }
    // The line still carries CR LF, so 71 means at least 69 characters of text.
    if (line.size() < 71)
        return; // too short to hold a listing's spotter
    if (const auto rewritten = RewriteListingForPacket(line))
        events.append({NodeEvent::Kind::ListingSpot, *rewritten + kCrLf});
}

} // namespace velorin::netservers
