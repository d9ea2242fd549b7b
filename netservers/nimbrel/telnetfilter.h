#pragma once

#include <QByteArray>

namespace velorin::netservers {

// Takes telnet option negotiation out of the byte stream of a cluster node.
// Every option the node offers or asks for is refused, which leaves the
// connection a plain line-mode text stream. Sequences may be split across
// reads.
class TelnetFilter
{
public:
    struct Output
    {
        QByteArray text;  // the bytes to show, with IAC IAC as one 255
        QByteArray reply; // negotiation answers to send back
    };

    // A subnegotiation longer than this, or one a line end reaches before
    // its IAC SE, is no real one: the filter gives up on it and hands its
    // bytes on as text, so no line after a broken one is lost.
    static constexpr int kMaxSubnegotiation = 512;

    Output filter(const QByteArray &bytes);

    // `text` as it goes on the wire (255 doubled).
    static QByteArray escape(const QByteArray &text);

private:
    enum class State { Data, Command, Option, Sub, SubCommand };
    State m_state = State::Data;
    unsigned char m_verb = 0;
    QByteArray m_sub; // the bytes of a subnegotiation after its option byte
    bool m_subOption = false;
};

} // namespace velorin::netservers
