#include "netservers/dunmere/packetnodeparser.h"

#include "netservers/common/clusterlines.h"

namespace velorin::netservers {

QString PacketNodeParser::cleaned(const QString &text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t code = c.unicode();
        if (code > 15 || code == 10 || code == 13)
            out.append(c);
    }
    return out;
}

QVector<NodeEvent> PacketNodeParser::hold(bool stopData)
{
    m_hold = stopData;
    if (stopData)
        return {};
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
    for (const QChar c : work) {
        if (c == QLatin1Char('\r')) {
            const QString line = m_lineBuffer + kCrLf;
            m_lineBuffer.clear();
            classify(line, events);
        } else if (c != QLatin1Char('\n')) {
            m_lineBuffer.append(c);
        }
    }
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
    if (line.size() < 71)
        return; // too short to hold a listing's spotter
    if (const auto rewritten = RewriteListingForPacket(line))
        events.append({NodeEvent::Kind::ListingSpot, *rewritten + kCrLf});
}

} // namespace velorin::netservers
