#pragma once

#include <QString>
#include <QVector>

namespace velorin::netservers {

// What the packet-node parser found in received text, in order.
struct NodeEvent
{
    enum class Kind {
        RawData,
        Disconnected,
        PrivateNote,
        WwvReport,
        ConnectedToNode,
        Spot,
        ListingSpot
    };
    Kind kind;
    QString text;
};

// Cuts the text a packet node sends into lines (ended by CR, LF dropped),
// classifies each line and reports raw text and recognised lines. While the
// client holds the data, chunks are kept and parsed on release. Partial
// lines and held text are bounded so that a node sending garbage cannot use
// up memory.
class PacketNodeParser
{
public:
    static constexpr qsizetype kLineLimit = 64 * 1024;
    static constexpr qsizetype kHoldLimit = 4 * 1024 * 1024;

    // Events for one received chunk (replay false) or for the release of a
    // hold (empty text, replay true).
    QVector<NodeEvent> parse(const QString &text, bool replay);

    // TNCHold: true holds, false releases and parses what was held.
    QVector<NodeEvent> hold(bool stopData);

    void setMyCall(const QString &call) { m_myCall = call; }
    QString myCall() const { return m_myCall; }
    bool holding() const { return m_hold; }
    qsizetype droppedCharacters() const { return m_dropped; }

    // Keeps characters above code 15, CR and LF.
    static QString cleaned(const QString &text);

private:
    void classify(const QString &line, QVector<NodeEvent> &events);

    QString m_lineBuffer;
    QString m_lastWwv;
    QString m_lastDx;
    bool m_hold = false;
    QString m_holdBuffer;
    QString m_myCall;
    qsizetype m_dropped = 0;
};

} // namespace velorin::netservers
